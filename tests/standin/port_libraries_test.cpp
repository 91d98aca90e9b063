// The stand-in port libraries, loaded with dlopen from the bin folder as the
// plug-in loads them, against a scripted plotter on TCP loopback or on a pty.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "portsdk/port_library_abi.h"
#include "support/loopback_plotter.h"

namespace {

using Clock = std::chrono::steady_clock;

long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A library loaded as the plug-in loads it.
struct Library {
    void* handle = nullptr;
    explicit Library(const char* file) {
        std::string path = std::string(PLEXANT_BIN_DIR) + "/" + file;
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~Library() {
        if (handle != nullptr) dlclose(handle);
    }
    template <typename F>
    F Get(const char* name) const {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
};

// Reads from fd until text has arrived (or two seconds passed).
std::string ReadUntil(int fd, const std::string& text) {
    std::string got;
    auto start = Clock::now();
    while (got.find(text) == std::string::npos && MillisecondsSince(start) < 2000) {
        pollfd waiter{fd, POLLIN, 0};
        if (poll(&waiter, 1, 100) <= 0) continue;
        char chunk[256];
        ssize_t count = read(fd, chunk, sizeof chunk);
        if (count <= 0) break;
        got.append(chunk, static_cast<size_t>(count));
    }
    return got;
}

void Send(int fd, const std::string& bytes) { ASSERT_EQ(write(fd, bytes.data(), bytes.size()), (ssize_t)bytes.size()); }

class PortLibraries : public testing::Test {
protected:
    Library lan{PLEXANT_LAN_LIBRARY_FILE};
    Library usb{PLEXANT_USB_LIBRARY_FILE};
    std::string configPath = testing::TempDir() + "/portlib_" + std::to_string(getpid()) + ".conf";
    std::unique_ptr<plexant::testing::LoopbackPlotter> plotter;

    // Starts a plotter on 127.0.0.1 that serves each connection with the
    // script and then reads until the library closes it; its address.
    std::string Serve(std::function<void(int)> script) {
        plotter = std::make_unique<plexant::testing::LoopbackPlotter>([script](int client) {
            script(client);
            ReadUntil(client, std::string(1, '\xff'));  // until the library closes (or time runs out)
        });
        return plotter->Address();
    }

    void SetUp() override {
        ASSERT_NE(lan.handle, nullptr) << dlerror();
        ASSERT_NE(usb.handle, nullptr) << dlerror();
        setenv("PLEXANT_PORTLIB_TIMEOUT_MS", "300", 1);
    }
    void TearDown() override {
        lan.Get<LANPortCloseFn>("LANPortClose")();
        usb.Get<USBPortCloseFn>("USBPortClose")();
        plotter.reset();  // after the close, so that its connection ends at once
        unsetenv("PLEXANT_PORTLIB_TIMEOUT_MS");
        unsetenv("PLEXANT_LANLINE_CONFIG");
        unsetenv("PLEXANT_USBLINE_CONFIG");
        std::remove(configPath.c_str());
    }
    void Configure(const char* variable, const std::string& text) {
        std::ofstream(configPath) << text;
        setenv(variable, configPath.c_str(), 1);
    }
    int LanOpen(const std::string& text) { return lan.Get<LANPortOpenFn>("LANPortOpen")(text.c_str()); }
    int LanWrite(const std::string& bytes) {
        return lan.Get<LANPortWriteFn>("LANPortWrite")(static_cast<int>(bytes.size()), bytes.data());
    }
    int LanRead(std::string* reply, int capacity = 64) {
        std::vector<char> buffer(capacity, 'x');
        int code = lan.Get<LANReadBuffFn>("LANReadBuff")(buffer.data(), capacity);
        *reply = buffer.data();
        return code;
    }
    // A pty (a cooked terminal, as created) configured as USB port
    // "Rova-N-00" and opened by the library: its master side, the device.
    int OpenUsbOnPty() {
        int master = -1, slave = -1;
        char slaveName[256];
        if (openpty(&master, &slave, slaveName, nullptr, nullptr) != 0) return -1;
        close(slave);
        Configure("PLEXANT_USBLINE_CONFIG", std::string("Rova-N-00 = ") + slaveName + "\n");
        if (usb.Get<USBPortOpenFn>("USBPortOpen")("Rova-N-00") != 0) {
            close(master);
            return -1;
        }
        return master;
    }
};

TEST_F(PortLibraries, RepliesSplitOnCrNotOnReads) {
    std::string address = Serve([](int client) {
        ReadUntil(client, "OI;");
        Send(client, "75");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Send(client, "80B\rROVA-N V2.30\r");
    });
    ASSERT_EQ(LanOpen(address), 0);
    ASSERT_EQ(LanWrite("OI;"), 0);
    std::string reply;
    EXPECT_EQ(LanRead(&reply), 0);
    EXPECT_EQ(reply, "7580B\r");
    EXPECT_EQ(LanRead(&reply), 0);
    EXPECT_EQ(reply, "ROVA-N V2.30\r");
}

TEST_F(PortLibraries, ClearDiscardsAStaleReply) {
    std::atomic<bool> staleSent{false};
    std::string address = Serve([&staleSent](int client) {
        Send(client, "STALE\r");  // on loopback it waits in the library's socket once sent
        staleSent = true;
        ReadUntil(client, "OH;");
        Send(client, "0,0,40000,20000\r");
    });
    ASSERT_EQ(LanOpen(address), 0);
    while (!staleSent) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    lan.Get<LANReadBuffClearFn>("LANReadBuffClear")();
    ASSERT_EQ(LanWrite("OH;"), 0);
    std::string reply;
    EXPECT_EQ(LanRead(&reply), 0);
    EXPECT_EQ(reply, "0,0,40000,20000\r");
}

TEST_F(PortLibraries, ReadsEndOnSilenceAndAtCapacity) {
    std::string address = Serve([](int client) {
        ReadUntil(client, "A;");
        Send(client, "7580");  // then silence
        ReadUntil(client, "B;");
        Send(client, std::string(100, 'A'));  // no CR, more than fits
    });
    ASSERT_EQ(LanOpen(address), 0);
    std::string reply;
    ASSERT_EQ(LanWrite("A;"), 0);
    auto start = Clock::now();
    EXPECT_EQ(LanRead(&reply), 0);
    EXPECT_EQ(reply, "7580");
    EXPECT_GE(MillisecondsSince(start), 250);
    EXPECT_LT(MillisecondsSince(start), 2000);

    ASSERT_EQ(LanWrite("B;"), 0);
    EXPECT_EQ(LanRead(&reply), 0);
    EXPECT_EQ(reply, std::string(63, 'A'));
}

TEST_F(PortLibraries, PeerGoneIsAnErrorNotAnEmptyReply) {
    std::string address = Serve([](int client) { shutdown(client, SHUT_RDWR); });
    ASSERT_EQ(LanOpen(address), 0);
    std::string reply;
    EXPECT_EQ(LanRead(&reply), 1117);
    EXPECT_EQ(reply, "");
}

TEST_F(PortLibraries, LanNamesAddressesAndRefusals) {
    std::string address = Serve([](int) {});
    Configure("PLEXANT_LANLINE_CONFIG", "# plotters\nLAN1 = " + address + "\n\nLAN2=127.0.0.1:1\n");
    auto name = lan.Get<GetLANPortNameFn>("GetLANPortName");
    char text[PLEXANT_PORT_NAME_CAPACITY];
    ASSERT_NE(name(1, text), 0);
    EXPECT_STREQ(text, "LAN1");
    ASSERT_NE(name(2, text), 0);
    EXPECT_STREQ(text, "LAN2");
    EXPECT_EQ(name(3, text), 0);
    EXPECT_EQ(name(0, text), 0);

    EXPECT_EQ(LanOpen("LAN1"), 0);
    EXPECT_EQ(LanOpen("10.1.2.3:9100"), 2) << "only loopback may be reached";
    EXPECT_EQ(LanWrite("OI;"), 31) << "a failed open leaves no port open";
    std::string reply;
    EXPECT_EQ(LanRead(&reply), 31);
    EXPECT_EQ(LanOpen("LAN9"), 2);
    EXPECT_EQ(LanOpen("LAN2"), 2) << "nothing listens there";
    EXPECT_EQ(LanOpen("/dev/null"), 2) << "the LAN library speaks TCP only";
}

TEST_F(PortLibraries, UsbEnumerationReportsSkipEntries) {
    Configure("PLEXANT_USBLINE_CONFIG", "Rova-N-00 = /dev/null\nHidden = /dev/zero skip\nRova-N-01 = 127.0.0.1:1\n");
    auto name = usb.Get<GetUSBPortNameFn>("GetUSBPortName");
    char device[PLEXANT_PORT_NAME_CAPACITY], text[PLEXANT_PORT_NAME_CAPACITY];
    int skip = -1;
    const char* expected[] = {"Rova-N-00", "Hidden", "Rova-N-01"};
    for (int index = 1; index <= 3; ++index) {
        ASSERT_NE(name(index, device, text, &skip), 0) << index;
        EXPECT_STREQ(device, expected[index - 1]);
        EXPECT_EQ(skip, index == 2 ? 1 : 0);
    }
    EXPECT_STREQ(text, "127.0.0.1:1");
    EXPECT_EQ(name(4, device, text, &skip), 0);
    char short_name[4];
    EXPECT_NE(usb.Get<GetDeviceNameFn>("GetDeviceName")(1, short_name, sizeof short_name), 0);
    EXPECT_STREQ(short_name, "Rov") << "cut to the capacity";
    EXPECT_EQ(usb.Get<USBPortCheckFn>("USBPortCheck")("Hidden"), 0);
    EXPECT_EQ(usb.Get<USBPortCheckFn>("USBPortCheck")("Nothing"), 2);
}

TEST_F(PortLibraries, UsbOnAPtyPassesEveryByteUnchanged) {
    const int master = OpenUsbOnPty();
    ASSERT_GE(master, 0);
    ASSERT_EQ(usb.Get<USBPortWriteFn>("USBPortWrite")(7, "OI;\r\nZ;"), 0);
    EXPECT_EQ(ReadUntil(master, "Z;"), "OI;\r\nZ;");
    Send(master, "7580B\r");
    char reply[64];
    EXPECT_EQ(usb.Get<USBReadBuffFn>("USBReadBuff")(reply, sizeof reply), 0);
    EXPECT_STREQ(reply, "7580B\r") << "CR kept, not turned into a line feed";
    pollfd waiter{master, POLLIN, 0};
    EXPECT_EQ(poll(&waiter, 1, 100), 0) << "the reply was echoed back";
    EXPECT_EQ(usb.Get<USBPortOpenFn>("USBPortOpen")("Rova-N-09"), 2);
    close(master);
}

// The device reads the whole job and only then drops the line, while the
// library closes: the close reports the bytes that may not have been used.
TEST_F(PortLibraries, UsbOnAPtyThatDropsTheLineOnceItHasReadFailsTheClose) {
    const int master = OpenUsbOnPty();
    ASSERT_GE(master, 0);
    ASSERT_EQ(usb.Get<USBPortWriteFn>("USBPortWrite")(6, "IN;PU;"), 0);
    std::thread device([master] {
        ReadUntil(master, "PU;");
        close(master);
    });
    EXPECT_EQ(usb.Get<USBPortCloseFn>("USBPortClose")(), 1117);
    device.join();
}

// The same when the device has dropped the line before the close begins: a
// hung-up terminal no longer answers as a terminal, and the close must still
// report the loss.
TEST_F(PortLibraries, UsbOnAPtyDroppedBeforeTheCloseFailsTheClose) {
    const int master = OpenUsbOnPty();
    ASSERT_GE(master, 0);
    ASSERT_EQ(usb.Get<USBPortWriteFn>("USBPortWrite")(6, "IN;PU;"), 0);
    ReadUntil(master, "PU;");
    close(master);
    EXPECT_EQ(usb.Get<USBPortCloseFn>("USBPortClose")(), 1117);
}

}  // namespace
