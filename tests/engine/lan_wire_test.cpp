// The LAN path through the project's LAN port library, loaded from the
// plug-in's folder, against a plain TCP server on 127.0.0.1 that plays the
// plotter: opening by address and by name, the area query, and buffered
// writes arriving complete and in order.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "engine/output_buffer.h"
#include "engine/plotter_queries.h"
#include "engine_fixture.h"

namespace plexant {
namespace {

using testing::EngineTest;

// Accepts connections one after another until stopped; answers "OH;" and
// records every byte.
class TcpPlotter {
public:
    TcpPlotter() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TcpPlotter() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }
    std::string Received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return all_;
    }
    int connections() const { return connections_; }

private:
    void Serve() {
        int client = -1;
        std::string pending;
        while (running_) {
            pollfd entries[2] = {{listener_, POLLIN, 0}, {client, POLLIN, 0}};
            if (::poll(entries, client >= 0 ? 2 : 1, 10) <= 0) continue;
            if ((entries[0].revents & POLLIN) != 0) {
                if (client >= 0) ::close(client);
                client = ::accept(listener_, nullptr, nullptr);
                ++connections_;
                pending.clear();
                continue;
            }
            char buffer[65536];
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(client);
                client = -1;
                continue;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                all_.append(buffer, static_cast<size_t>(n));
            }
            pending.append(buffer, static_cast<size_t>(n));
            if (const size_t at = pending.find("OH;"); at != std::string::npos) {
                pending.erase(0, at + 3);
                const std::string reply = "0,0,40000,20000\r";
                if (::write(client, reply.data(), reply.size()) < 0) break;
            }
        }
        if (client >= 0) ::close(client);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> running_{true};
    std::atomic<int> connections_{0};
    std::thread thread_;
    std::mutex mutex_;
    std::string all_;
};

class LanWireTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!std::filesystem::exists(std::string(PLEXANT_BIN_DIR) + "/" PLEXANT_LAN_LIBRARY_FILE))
            GTEST_SKIP() << "the LAN port library is not built";
        ASSERT_GT(plotter_.port(), 0);
        const std::string config = userData_.path() + "/lanline.conf";
        std::ofstream(config) << "LAN1 = 127.0.0.1:" << plotter_.port() << "\n";
        ::setenv("PLEXANT_LANLINE_CONFIG", config.c_str(), 1);
        gSettings->portType = LanPortType;
        std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "<kRovaT3Series>");
        std::snprintf(gSettings->command, sizeof gSettings->command, "<Korvel-2>");
        std::snprintf(gSettings->stepSize, sizeof gSettings->stepSize, "0.025mm");
        std::snprintf(gSettings->lanPort, sizeof gSettings->lanPort, "LAN1");
        std::snprintf(gSettings->ipAddress, sizeof gSettings->ipAddress, "127.0.0.1:%d", plotter_.port());
        gSettings->originOnLeft = 1;
    }
    void TearDown() override {
        ResetPortLayer();
        ::unsetenv("PLEXANT_LANLINE_CONFIG");
        EngineTest::TearDown();
    }

    TcpPlotter plotter_;
};

TEST_F(LanWireTest, AreaQueryByNameAndByAddress) {
    for (int byAddress : {0, 1}) {
        gSettings->ipAddressCheck = byAddress;
        double x1, y1, x2, y2;
        ASSERT_EQ(QueryCuttingArea(&x1, &y1, &x2, &y2), 0);
        EXPECT_NEAR(x2, 40000 * 0.025 * 2.834645669291339, 1e-3);
    }
    EXPECT_EQ(plotter_.Received(), "OH;OH;");
    char name[kPortNameSize];
    EXPECT_NE(NextPortName(LanPortType, name), 0);
    EXPECT_STREQ(name, "LAN1");
    EXPECT_EQ(NextPortName(LanPortType, name), 0);
}

TEST_F(LanWireTest, BufferedBytesArriveCompleteAndInOrder) {
    ASSERT_EQ(OpenPort(), 0);
    ResetOutputBuffer();
    std::string sent;
    for (int i = 0; i < 2000; ++i) {
        char command[64];
        const int n = std::snprintf(command, sizeof command, "PD%d.00,%d.00;", i, 2 * i);
        sent.append(command, static_cast<size_t>(n));
        ASSERT_EQ(SendBytes(n, command, 1), 0);
    }
    ASSERT_EQ(SendBytes(1, ";", 0), 0);
    sent += ";";
    ClosePort();
    for (int i = 0; i < 200 && plotter_.Received().size() < sent.size(); ++i) ::usleep(10000);
    EXPECT_EQ(plotter_.Received(), sent);
}

}  // namespace
}  // namespace plexant
