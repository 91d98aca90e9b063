// The LAN path through the project's LAN port library, loaded from the
// plug-in's folder, against a plain TCP server on 127.0.0.1 that plays the
// plotter: opening by address and by name, the area query, and buffered
// writes arriving complete and in order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/output_buffer.h"
#include "engine/plotter_queries.h"
#include "engine_fixture.h"
#include "support/loopback_plotter.h"

namespace plexant {
namespace {

using testing::EngineTest;

// Answers "OH;" with a cutting area and records every byte, over one
// connection after another.
class AreaPlotter {
public:
    int port() const { return peer_.port(); }
    std::string Received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return all_;
    }
    // Every byte, once a connection was served and every one served has closed.
    std::string ReceivedOnceClosed() {
        std::unique_lock<std::mutex> lock(mutex_);
        served_.wait(lock, [this] { return opened_ > 0 && closed_ == opened_; });
        return all_;
    }

private:
    void Serve(int client) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++opened_;
        }
        ServeUntilClosed(client);
        std::lock_guard<std::mutex> lock(mutex_);
        ++closed_;
        served_.notify_all();
    }
    void ServeUntilClosed(int client) {
        std::string pending;
        peer_.ReadUntilClosed(client, [&](std::string_view bytes) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                all_.append(bytes);
            }
            pending.append(bytes);
            if (const size_t at = pending.find("OH;"); at != std::string::npos) {
                pending.erase(0, at + 3);
                const std::string reply = "0,0,40000,20000\r";
                if (::write(client, reply.data(), reply.size()) < 0) return;
            }
        });
    }

    std::mutex mutex_;
    std::condition_variable served_;
    int opened_ = 0, closed_ = 0;
    std::string all_;
    testing::LoopbackPlotter peer_{[this](int client) { Serve(client); }};  // last: it uses the members above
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
        SetModel("<kRovaT3Series>");
        SetDialect("<Korvel-2>");
        SetText(gSettings->stepSize, "0.025mm");
        SetText(gSettings->lanPort, "LAN1");
        std::snprintf(gSettings->ipAddress, sizeof gSettings->ipAddress, "127.0.0.1:%d", plotter_.port());
        gSettings->originOnLeft = 1;
    }
    void TearDown() override {
        ResetPortLayer();
        ::unsetenv("PLEXANT_LANLINE_CONFIG");
        EngineTest::TearDown();
    }

    AreaPlotter plotter_;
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
    EXPECT_EQ(plotter_.ReceivedOnceClosed(), sent);
}

}  // namespace
}  // namespace plexant
