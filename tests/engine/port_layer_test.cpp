// The port layer on fakes: dispatch by port kind, library loading and its
// refusals, serial line settings, reads, writes and enumeration.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/plotter_ports.h"
#include "engine_fixture.h"
#include "fake_port_library.h"
#include "fake_serial.h"

namespace plexant {
namespace {

using testing::EngineTest;
using testing::FakePortLibrary;
using testing::FakeSerialState;
using testing::InstallFakePortLibrary;
using testing::InstallFakeSerial;

// Exercises the port functions through two fakes, one for the USB and LAN libraries and one for
// the serial line, and checks what reached them. A test installs a fake, fills in the global
// settings that choose and configure the port, calls the port functions and then reads the fake's
// counters and recorded calls. The loaded library, the open serial line and the enumeration index
// live in gPortLibraries between calls, so a loop that installs new fakes calls ResetPortLayer
// after each pass. One test goes without a fake and uses the real loader on files.
class PortLayerTest : public EngineTest {
protected:
    // Takes a reference to an array, so only fields of exactly 64 bytes compile. Longer text is
    // cut to 63 characters and the field stays terminated.
    void SetText(char (&field)[64], const char* text) { std::snprintf(field, sizeof field, "%s", text); }
};

// ---- Dispatch ------------------------------------------------------------------

TEST_F(PortLayerTest, DispatchFollowsPortTypeAndFileModeSkipsOpenAndClose) {
    struct Case {
        int32_t portType;
        int32_t outputToFile;
        std::vector<std::string> libraryCalls;
        int serialOpens;
    };
    // Type 0 is the serial line, 1 the USB library, and both 2 and 7 reach the LAN library, so an
    // unlisted value falls to LAN. File mode drops only the open and close of a library port:
    // clear, write and read still arrive there.
    const Case cases[] = {
        {0, 0, {}, 1},
        {1, 0, {"open:USB-A", "clear", "write", "read", "close"}, 0},
        {2, 0, {"open:LAN-A", "clear", "write", "read", "close"}, 0},
        {7, 0, {"open:LAN-A", "clear", "write", "read", "close"}, 0},
        {0, 1, {}, 0},
        {1, 1, {"clear", "write", "read"}, 0},
        {7, 1, {"clear", "write", "read"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.portType) + "/" + std::to_string(c.outputToFile));
        // Both fakes are in place in every case, so a call sent to the wrong kind of port shows up
        // in the other one's record.
        FakePortLibrary& library = InstallFakePortLibrary();
        FakeSerialState& serial = InstallFakeSerial();
        SetText(gSettings->usbPort, "USB-A");
        SetText(gSettings->lanPort, "LAN-A");
        gSettings->portType = c.portType;
        gSettings->outputToFile = c.outputToFile;
        char reply[64];
        EXPECT_EQ(OpenPort(), 0);
        FlushPort();
        WritePort(3, "OH;");
        ReadPort(reply, sizeof reply);
        ClosePort();
        EXPECT_EQ(library.calls, c.libraryCalls);
        EXPECT_EQ(static_cast<int>(serial.opened.size()), c.serialOpens);
        gSettings->outputToFile = 0;
        ResetPortLayer();
    }
}

TEST_F(PortLayerTest, LanOpensByAddressOrByName) {
    FakePortLibrary& library = InstallFakePortLibrary();
    gSettings->portType = LanPortType;
    SetText(gSettings->lanPort, "LAN1");
    SetText(gSettings->ipAddress, "127.0.0.1:9100");
    // The check flag alone decides: 1 opens the text of ipAddress, 0 the name in lanPort, with
    // both fields filled each time.
    gSettings->ipAddressCheck = 1;
    EXPECT_EQ(OpenPort(), 0);
    gSettings->ipAddressCheck = 0;
    EXPECT_EQ(OpenPort(), 0);
    EXPECT_EQ(library.calls, (std::vector<std::string>{"open:127.0.0.1:9100", "open:LAN1"}));
}

TEST_F(PortLayerTest, LibraryResultsPassUnchanged) {
    FakePortLibrary& library = InstallFakePortLibrary();
    gSettings->portType = UsbPortType;
    // Three different codes, so that a result handed back from the wrong call, or folded into one
    // general error, is noticed.
    library.openCode = 1121;
    library.writeCode = 1117;
    library.readCode = 31;
    char reply[64];
    EXPECT_EQ(OpenPort(), 1121);
    EXPECT_EQ(WritePort(1, ";"), 1117);
    EXPECT_EQ(ReadPort(reply, sizeof reply), 31);
}

// ---- Library loading -------------------------------------------------------------

TEST_F(PortLayerTest, LoadsOnceAndRetriesAfterAFailure) {
    FakePortLibrary& library = InstallFakePortLibrary();
    gSettings->portType = UsbPortType;
    // A failed load must leave no module behind, otherwise the next call would take the library as
    // loaded and never try again.
    library.missingFile = true;
    EXPECT_EQ(OpenPort(), FileNotFound);
    EXPECT_EQ(gPortLibraries.usbModule, nullptr);
    library.missingFile = false;
    // No OpenPort comes first: the first write loads the library on demand and the other four
    // reuse it. The failed attempt is not counted, so loads ends at 1.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(WritePort(1, ";"), 0);
    EXPECT_EQ(library.loads, 1);
    EXPECT_EQ(library.frees, 0);
}

// Removes one export at a time, eight for USB and six for LAN. Refusing the whole library at load
// time means that later calls need not test single function pointers.
TEST_F(PortLayerTest, ALibraryLackingAnyExportIsRefusedAndFreed) {
    const char* usb[] = {"GetUSBPortName", "GetDeviceName", "USBPortCheck", "USBPortOpen",
                         "USBPortClose", "USBReadBuff", "USBReadBuffClear", "USBPortWrite"};
    const char* lan[] = {"GetLANPortName", "LANPortOpen",      "LANPortClose",
                         "LANReadBuff",    "LANReadBuffClear", "LANPortWrite"};
    for (int32_t type : {UsbPortType, LanPortType}) {
        // The two name arrays differ in length and therefore in type; wrapping each in a vector
        // gives both branches of the conditional a common type. The loop keeps that temporary
        // alive until it ends.
        for (const char* missing : type == UsbPortType ? std::vector<const char*>(std::begin(usb), std::end(usb))
                                                       : std::vector<const char*>(std::begin(lan), std::end(lan))) {
            SCOPED_TRACE(missing);
            FakePortLibrary& library = InstallFakePortLibrary();
            library.missingExports = {missing};
            gSettings->portType = type;
            EXPECT_EQ(OpenPort(), FileNotFound);
            // The module was loaded before the missing export was noticed, so it has to be
            // released exactly once.
            EXPECT_EQ(library.frees, 1);
            EXPECT_EQ(gPortLibraries.usbModule, nullptr);
            EXPECT_EQ(gPortLibraries.lanModule, nullptr);
            // Closing and flushing after a refused open must reach no function of the library; the
            // empty call list proves it.
            ClosePort();  // silent
            FlushPort();
            EXPECT_TRUE(library.calls.empty());
            ResetPortLayer();
        }
    }
}

TEST_F(PortLayerTest, TheOldSystemRefusesLibraryPortsAndLoadsNothing) {
    FakePortLibrary& library = InstallFakePortLibrary();
    // From here the version test comes before any loading: each entry point answers PortNotFound,
    // enumeration answers 0, and the load counter stays at 0.
    SetOsVersionForTesting(4, 0);
    char reply[64];
    for (int32_t type : {UsbPortType, LanPortType}) {
        gSettings->portType = type;
        EXPECT_EQ(OpenPort(), PortNotFound);
        EXPECT_EQ(ReadPort(reply, sizeof reply), PortNotFound);
        EXPECT_EQ(WritePort(1, ";"), PortNotFound);
        ClosePort();
        FlushPort();
        char name[kPortNameSize];
        EXPECT_EQ(NextPortName(type, name), 0);
    }
    EXPECT_EQ(library.loads, 0);
    // The refusal covers library ports only; the serial line still opens under the same system
    // version.
    InstallFakeSerial();
    gSettings->portType = SerialPortType;
    EXPECT_EQ(OpenPort(), 0);
}

TEST_F(PortLayerTest, RealLoaderRefusesAMissingFileAndAStubLackingAnExport) {
    gSettings->portType = UsbPortType;
    testing::TempFolder empty;
    // The library is looked for beside the plug-in file, so pointing that path into an empty
    // folder makes the load fail.
    standin::SetPluginFilePath(empty.path() + "/OrventoPlexantAI.so");
    EXPECT_EQ(OpenPort(), FileNotFound);

    const std::string variant = std::string(PLEXANT_BIN_DIR) + "/portlib-variants/no-usb-port-check";
    // The variant is a build product that may be absent; the test is then skipped rather than
    // failed.
    if (!std::filesystem::exists(variant + "/" PLEXANT_USB_LIBRARY_FILE))
        GTEST_SKIP() << "no stub without USBPortCheck";
    standin::SetPluginFilePath(variant + "/OrventoPlexantAI.so");
    EXPECT_EQ(OpenPort(), FileNotFound);
    EXPECT_EQ(gPortLibraries.usbModule, nullptr);
    // A refused library leaves no pointer behind, not even for an export other than the missing
    // one. Such a pointer would lead into a module that is no longer loaded.
    EXPECT_EQ(gPortLibraries.USBPortOpen, nullptr);
}

// ---- Enumeration -------------------------------------------------------------------

std::vector<std::string> ListNames(int32_t type, int calls) {
    // Records one entry per call, with "(end)" for a result of 0. Asking for more calls than there
    // are names shows whether the list starts over after its end.
    std::vector<std::string> names;
    char name[kPortNameSize];
    for (int i = 0; i < calls; ++i) names.push_back(NextPortName(type, name) != 0 ? name : "(end)");
    return names;
}

TEST_F(PortLayerTest, SerialEnumerationListsHeldPortsAndRestoresThePort) {
    // COM2 refuses to open with code 5 but exists, so it belongs in the list. Five calls give
    // three names, the end, and COM1 again.
    FakeSerialState& serial = InstallFakeSerial({{"COM1", 0}, {"COM2", 5}, {"COM3", 0}});
    SetText(gSettings->port, "COM7");
    EXPECT_EQ(ListNames(SerialPortType, 5),
              (std::vector<std::string>{"COM1", "COM2", "COM3", "(end)", "COM1"}));
    // Enumeration may not disturb the user's choice: the port field reads as before, and no probed
    // port stays open.
    EXPECT_STREQ(gSettings->port, "COM7");
    EXPECT_FALSE(serial.open);
}

TEST_F(PortLayerTest, UsbEnumerationSkipsEntriesAndEndsAfresh) {
    FakePortLibrary& library = InstallFakePortLibrary();
    library.portNames = {"Rova-N-00", "hidden", "Rova-N-01"};
    // Indexes count from 1, so 2 is "hidden". A skipped entry is passed over within the same call
    // and does not end the list.
    library.skippedIndexes = {2};
    EXPECT_EQ(ListNames(UsbPortType, 4), (std::vector<std::string>{"Rova-N-00", "Rova-N-01", "(end)", "Rova-N-00"}));
    library.portNames = {"LAN1", "LAN2"};
    library.skippedIndexes = {};
    ResetPortLayer();
    InstallFakePortLibrary().portNames = {"LAN1", "LAN2"};
    EXPECT_EQ(ListNames(LanPortType, 3), (std::vector<std::string>{"LAN1", "LAN2", "(end)"}));
}

TEST_F(PortLayerTest, AUsbLibraryThatCannotLoadEndsTheListAndResetsTheIndex) {
    InstallFakePortLibrary().missingFile = true;
    // Pretends that an enumeration had already reached the fourth entry. The failed load must put
    // the index back to 1, or the next listing would begin in the middle.
    gPortLibraries.portNameIndex = 4;
    char name[kPortNameSize];
    EXPECT_EQ(NextPortName(UsbPortType, name), 0);
    EXPECT_EQ(gPortLibraries.portNameIndex, 1);
}

TEST_F(PortLayerTest, ALibraryThatSkipsForeverCannotHoldTheCaller) {
    FakePortLibrary& library = InstallFakePortLibrary();
    library.portNames.assign(40000, "x");
    // With all 40000 indexes skipped there is no name to give. The call still has to return, with
    // 0, and leave the index at 1 for the next listing.
    for (int i = 1; i <= 40000; ++i) library.skippedIndexes.insert(i);
    char name[kPortNameSize];
    EXPECT_EQ(NextPortName(UsbPortType, name), 0);
    EXPECT_EQ(gPortLibraries.portNameIndex, 1);
}

// ---- Serial ------------------------------------------------------------------------

TEST_F(PortLayerTest, SerialLineSettingsFollowTheSettings) {
    struct Case {
        const char* plotter;
        const char* baudrate;
        const char* datalength;
        const char* parity;
        const char* handshake;
        uint32_t baud;
        uint8_t bits;
        uint8_t parityValue;
        bool xonXoff;
        bool cts;
    };
    // The first model takes its speed from baudrate384, so 9600bps in the ordinary field still
    // yields 38400. Parity values are 0 for none, 1 for odd and 2 for even. Hard handshake turns
    // on CTS flow, Xon/Xoff turns on both directions of software flow, and any other text turns on
    // neither.
    const Case cases[] = {
        {"<kRovaT3Series>", "9600bps", "<k8bitsData>", "<kNonParity>", "<kHardHandshake>", 38400, 8, 0, false, true},
        {"<kRovaSeries>", "9600bps", "<k7bitsData>", "<kEvenParity>", "<kXonXoffHandshake>", 9600, 7, 2, true, false},
        {"<kTarnSeries>", "2400bps", "<k8bitsData>", "<kOddParity>", "<kHardHandshake>", 2400, 8, 1, false, true},
        {"<kRovaSeries>", "19200bps", "<k8bitsData>", "<kNonParity>", "none", 19200, 8, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baudrate);
        FakeSerialState& serial = InstallFakeSerial();
        gSettings->portType = SerialPortType;
        SetText(gSettings->port, "COM1");
        SetText(gSettings->plotter, c.plotter);
        SetText(gSettings->baudrate, c.baudrate);
        // Filled in for every case, so the other models also prove that they ignore it.
        SetText(gSettings->baudrate384, "38400bps");
        SetText(gSettings->datalength, c.datalength);
        SetText(gSettings->parity, c.parity);
        SetText(gSettings->handshake, c.handshake);
        ASSERT_EQ(OpenPort(), 0);
        ASSERT_EQ(serial.states.size(), 1u);
        const SerialLineState& s = serial.states[0];
        EXPECT_EQ(s.baudRate, c.baud);
        EXPECT_EQ(s.byteSize, c.bits);
        EXPECT_EQ(s.parity, c.parityValue);
        EXPECT_EQ(s.stopBits, kOneStopBit);
        EXPECT_EQ(s.outX, c.xonXoff);
        EXPECT_EQ(s.inX, c.xonXoff);
        // The control characters, DSR flow and the RTS and DTR handshakes are the same in every
        // case, whichever handshake is chosen.
        EXPECT_EQ(s.xonChar, 0x11);
        EXPECT_EQ(s.xoffChar, 0x13);
        EXPECT_EQ(s.outxCtsFlow, c.cts);
        EXPECT_TRUE(s.outxDsrFlow);
        EXPECT_EQ(s.rtsControl, kLineControlHandshake);
        EXPECT_EQ(s.dtrControl, kLineControlHandshake);
        ASSERT_EQ(serial.timeouts.size(), 1u);
        EXPECT_EQ(serial.timeouts[0].readInterval, 0u);
        // Windows counts a serial time-out as multiplier times bytes plus constant, in
        // milliseconds: a one-byte read waits up to 1501 ms, a three-byte write up to 4500 ms. An
        // interval of 0 sets no limit between bytes.
        EXPECT_EQ(serial.timeouts[0].readMultiplier, 1500u);
        EXPECT_EQ(serial.timeouts[0].readConstant, 1u);
        EXPECT_EQ(serial.timeouts[0].writeMultiplier, 1500u);
        EXPECT_EQ(serial.timeouts[0].writeConstant, 0u);
        ClosePort();
        ResetPortLayer();
    }
}

TEST_F(PortLayerTest, SerialOpenFailuresCloseThePort) {
    struct Case {
        const char* port;
        const char* baudrate;
        const char* datalength;
        int32_t setStateCode;
        int32_t expected;
    };
    // One failure per stage: the open itself gives its own code 2, an unknown speed or data length
    // gives -1, and a refused line state passes its code 31 on.
    const Case cases[] = {
        {"COM2", "9600bps", "<k8bitsData>", 0, 2},
        {"COM1", "57600bps", "<k8bitsData>", 0, -1},
        {"COM1", "9600bps", "<k9bitsData>", 0, -1},
        {"COM1", "9600bps", "<k8bitsData>", 31, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baudrate);
        FakeSerialState& serial = InstallFakeSerial();
        serial.setStateCode = c.setStateCode;
        gSettings->portType = SerialPortType;
        SetText(gSettings->port, c.port);
        SetText(gSettings->baudrate, c.baudrate);
        SetText(gSettings->datalength, c.datalength);
        EXPECT_EQ(OpenPort(), c.expected);
        // The last three cases fail after the line was opened, so the open function has to close
        // it and drop its handle before returning.
        EXPECT_FALSE(serial.open);
        EXPECT_EQ(gPortLibraries.serial, nullptr);
        ResetPortLayer();
    }
}

TEST_F(PortLayerTest, SerialReadsOneReplyWithinTheCapacity) {
    struct Case {
        std::string input;
        std::string reply;
        std::string left;
    };
    // A reply ends after its carriage return, which is kept, or at silence, which is no error. The
    // buffer holds 64 bytes: of 100 characters 63 are taken, one byte is left for the terminator,
    // and 37 stay on the line for the next read.
    const Case cases[] = {
        {"7580B\rZI\r", "7580B\r", "ZI\r"},
        {"", "", ""},
        {"12,34", "12,34", ""},
        {std::string(100, 'x'), std::string(63, 'x'), std::string(37, 'x')},
    };
    for (const Case& c : cases) {
        FakeSerialState& serial = InstallFakeSerial();
        gSettings->portType = SerialPortType;
        SetText(gSettings->port, "COM1");
        ASSERT_EQ(OpenPort(), 0);
        serial.input = c.input;
        char reply[64];
        EXPECT_EQ(ReadPort(reply, sizeof reply), 0);
        EXPECT_EQ(std::string(reply), c.reply);
        EXPECT_EQ(serial.input, c.left);
        // Bounds the work by the buffer size, so endless input cannot keep the read going.
        EXPECT_LE(serial.reads, 64);
        ResetPortLayer();
    }
}

TEST_F(PortLayerTest, FlushDiscardsAStaleReply) {
    FakeSerialState& serial = InstallFakeSerial();
    gSettings->portType = SerialPortType;
    SetText(gSettings->port, "COM1");
    ASSERT_EQ(OpenPort(), 0);
    serial.input = "0,0,100,100\r";
    FlushPort();
    char reply[64];
    EXPECT_EQ(ReadPort(reply, sizeof reply), 0);
    // Code 0 with empty text is how silence looks to the caller; the old area reply must not
    // appear here.
    EXPECT_STREQ(reply, "");
}

TEST_F(PortLayerTest, SerialReadErrorClosesThePort) {
    FakeSerialState& serial = InstallFakeSerial();
    gSettings->portType = SerialPortType;
    SetText(gSettings->port, "COM1");
    ASSERT_EQ(OpenPort(), 0);
    serial.readCode = 1117;
    char reply[64];
    EXPECT_EQ(ReadPort(reply, sizeof reply), 1117);
    // The read closes the line itself on an error, so the later ClosePort finds nothing open and
    // the count stays at 1.
    EXPECT_FALSE(serial.open);
    ClosePort();
    EXPECT_EQ(serial.closes, 1);
}

TEST_F(PortLayerTest, SerialWritesRewriteOnLineErrorsBoundedly) {
    struct Case {
        const char* name;
        int length;
        std::deque<uint32_t> flags;  // ClearErrors answers: before the first write, then after each
        int shortBy;
        int32_t expected;
        size_t writes;
    };
    // In the overflow case the answers are 0 before the first write, an overflow after it, then 0
    // after the second, hence two writes. A persistent error stops after the first write plus
    // kSerialRewriteLimit repeats. That takes limit + 2 answers, so the queue of 20 must stay at
    // least that long. A short count fails at once, without a second try.
    const Case cases[] = {
        {"plain", 3, {}, 0, 0, 1},
        {"length 0 writes nothing", 0, {}, 0, 0, 0},
        {"one overflow writes twice", 3, {0, kSerialReceiveOverflow, 0}, 0, 0, 2},
        {"framing error writes again", 3, {0, kSerialFramingError, 0}, 0, 0, 2},
        {"persistent overflow fails", 3, std::deque<uint32_t>(20, kSerialReceiveOverflow), 0, PlotOutError,
         1 + kSerialRewriteLimit},
        {"short write fails", 3, {}, 1, PlotOutError, 1},
        {"nothing written fails", 3, {}, 3, PlotOutError, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSerialState& serial = InstallFakeSerial();
        gSettings->portType = SerialPortType;
        SetText(gSettings->port, "COM1");
        ASSERT_EQ(OpenPort(), 0);
        serial.errorFlags = c.flags;
        serial.shortWriteBy = c.shortBy;
        EXPECT_EQ(WritePort(c.length, "OH;"), c.expected);
        EXPECT_EQ(serial.writes.size(), c.writes);
        // A failed write also closes the line, while a successful one leaves it open for the next
        // command.
        EXPECT_EQ(serial.open, c.expected == 0);
        ResetPortLayer();
    }
}

}  // namespace
}  // namespace plexant
