// The termios serial table on a real pty pair: name mapping, exclusive open,
// line settings as the device reads them back, read time-outs, a flush that
// discards unread input, and a device that goes away.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <termios.h>

#include "os/serial_port.h"
#include "shell/errors.h"
#include "support/pty_pair.h"

namespace plexant {
namespace {

using Clock = std::chrono::steady_clock;
using testing::PtyPlotter;

// Each test drives the serial function table against a pseudo-terminal that answers as COM3. SetUp
// opens the port and TearDown closes it, so a test body starts with an open device_ and picks its
// own time-outs before reading. A test that closes the port itself must set device_ to null, or
// TearDown would close it a second time.
class TermiosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty_.ok());
        ASSERT_EQ(api_.Open("COM3", &device_), 0);
    }
    void TearDown() override {
        if (device_ != nullptr) api_.Close(device_);
    }
    void UseTimeouts(uint32_t readMultiplier, uint32_t readConstant) {
        const SerialTimeouts t{0, readMultiplier, readConstant, 1500, 0};
        ASSERT_EQ(api_.SetTimeouts(device_, &t), 0);
    }

    PtyPlotter pty_;
    const SerialApi& api_ = CurrentSerialApi();
    SerialDevice* device_ = nullptr;
};

TEST_F(TermiosTest, NamesMapToThePortFolderAndOpensAreExclusive) {
    SerialDevice* other = nullptr;
    // SetUp already holds COM3, so a second open is refused and must leave the out pointer null.
    EXPECT_EQ(api_.Open("COM3", &other), kWinAccessDenied);
    EXPECT_EQ(other, nullptr);
    // A malformed name (leading zero, trailing letter, lower case, empty) gets the same code as a
    // port that isn't there.
    for (const char* name : {"COM2", "COM0", "COM51", "COM03", "COM3x", "LPT1", "com3", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(api_.Open(name, &other), kWinFileNotFound);
    }
    std::string path;
    EXPECT_TRUE(SerialDevicePath("COM50", &path));
    EXPECT_EQ(path, pty_.folder() + "/COM50");
    api_.Close(device_);
    device_ = nullptr;
    ASSERT_EQ(api_.Open("COM3", &device_), 0);  // free again once closed
}

TEST_F(TermiosTest, LineSettingsReachTheDevice) {
    struct Case {
        uint32_t baud;
        speed_t speed;
        bool xonXoff;
        bool cts;
    };
    // The second case reverses both flow control flags, so SetState must clear what the first case
    // set as well as set new bits.
    for (const Case& c : {Case{38400, B38400, false, true}, Case{2400, B2400, true, false}}) {
        SerialLineState state{};
        ASSERT_EQ(api_.GetState(device_, &state), 0);
        state.baudRate = c.baud;
        state.byteSize = 8;
        state.parity = kNoParity;
        state.outX = state.inX = c.xonXoff;
        state.xonChar = 0x11;
        state.xoffChar = 0x13;
        state.outxCtsFlow = c.cts;
        state.outxDsrFlow = true;
        state.rtsControl = state.dtrControl = kLineControlHandshake;
        ASSERT_EQ(api_.SetState(device_, &state), 0);
        termios seen{};
        // Asking the terminal itself catches a SetState that merely remembers its values.
        ASSERT_EQ(::tcgetattr(pty_.slave(), &seen), 0);
        EXPECT_EQ(cfgetospeed(&seen), c.speed);
        EXPECT_EQ((seen.c_iflag & IXON) != 0, c.xonXoff);
        EXPECT_EQ((seen.c_iflag & IXOFF) != 0, c.xonXoff);
        EXPECT_EQ((seen.c_cflag & CRTSCTS) != 0, c.cts);
        EXPECT_EQ(seen.c_cc[VSTART], 0x11);
        EXPECT_EQ(seen.c_cc[VSTOP], 0x13);
        EXPECT_EQ(seen.c_lflag & (ICANON | ECHO), 0u);
        // The termios checks above don't cover DSR flow or the RTS handshake, so these are read
        // back through GetState.
        SerialLineState back{};
        ASSERT_EQ(api_.GetState(device_, &back), 0);
        EXPECT_TRUE(back.outxDsrFlow);
        EXPECT_EQ(back.rtsControl, kLineControlHandshake);
    }
    SerialLineState bad{};
    ASSERT_EQ(api_.GetState(device_, &bad), 0);
    // The baud rate is the only change to a state just read from the device, so it alone causes
    // the refusal.
    bad.baudRate = 57600;
    EXPECT_NE(api_.SetState(device_, &bad), 0);
}

TEST_F(TermiosTest, ReadsWaitForTheTimeOutAndNoLonger) {
    UseTimeouts(100, 1);
    char byte = 0;
    int32_t count = -1;
    const auto start = Clock::now();
    // A time-out counts as success with zero bytes; count starts at -1 to prove that Read wrote
    // it.
    EXPECT_EQ(api_.Read(device_, &byte, 1, &count), 0);
    const auto waited = Clock::now() - start;
    EXPECT_EQ(count, 0);
    // One byte gives 100 * 1 + 1 = 101 ms; the bound of 90 leaves some slack.
    EXPECT_GE(waited, std::chrono::milliseconds(90));
    EXPECT_LT(waited, std::chrono::milliseconds(1000));
    pty_.Send("A");
    EXPECT_EQ(api_.Read(device_, &byte, 1, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(byte, 'A');
}

TEST_F(TermiosTest, FlushDiscardsUnreadInput) {
    UseTimeouts(100, 1);
    // Without waiting for arrival, the bytes could land after the flush and be read below.
    pty_.SendAndAwaitArrival("0,0,1,1\r");
    ASSERT_EQ(api_.Flush(device_), 0);
    char byte = 0;
    int32_t count = -1;
    EXPECT_EQ(api_.Read(device_, &byte, 1, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(TermiosTest, ADeviceThatGoesAwayIsAnIoError) {
    // The time-out would be 1500 * 1 + 1 = 1501 ms, so returning within 1000 ms shows that the
    // hang-up ended the read.
    UseTimeouts(1500, 1);
    pty_.CloseMaster();
    pty_.CloseSlave();  // no other holder keeps the line up
    char byte = 0;
    int32_t count = -1;
    const auto start = Clock::now();
    EXPECT_EQ(api_.Read(device_, &byte, 1, &count), kWinIoDevice);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
    int32_t written = -1;
    EXPECT_NE(api_.Write(device_, "OH;", 3, &written), 0);
}

}  // namespace
}  // namespace plexant
