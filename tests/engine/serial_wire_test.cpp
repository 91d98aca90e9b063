// The port layer and the queries over a real pty pair, with a thread on the
// other end playing the plotter: answers, silence, garbage, a stale reply,
// a device that streams without end, and a port that is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/output_buffer.h"
#include "engine/plotter_queries.h"
#include "engine_fixture.h"
#include "support/pty_pair.h"

namespace plexant {
namespace {

using Clock = std::chrono::steady_clock;
using testing::Answers;
using testing::EngineTest;
using testing::PtyPlotter;

class SerialWireTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(pty_.ok());
        gSettings->portType = SerialPortType;
        SetText(gSettings->port, "COM3");
        SetModel("<kRovaNSeries>");
        SetDialect("<Korvel-2>");
        SetText(gSettings->stepSize, "0.025mm");
        gSettings->originOnLeft = 1;
    }
    void TearDown() override {
        ResetPortLayer();
        pty_.Stop();
        EngineTest::TearDown();
    }

    PtyPlotter pty_;
};

TEST_F(SerialWireTest, QueriesGetThePlottersAnswers) {
    pty_.Start(
        Answers({{"OI;", "7580B\r"}, {"ZI;", "ROVA-N 1.0\r"}, {"OH;", "0,0,40000,20000\r"}, {"JO;", "80,40\r"}}));
    EXPECT_EQ(CheckPlotterIdentity(), 0);
    double x1, y1, x2, y2;
    ASSERT_EQ(QueryCuttingArea(&x1, &y1, &x2, &y2), 0);
    EXPECT_NEAR(x2, 40000 * 0.025 * 2.834645669291339, 1e-3);
    EXPECT_NEAR(y2, 20000 * 0.025 * 2.834645669291339, 1e-3);
    float x, y;
    ASSERT_EQ(QueryPenPosition(&x, &y), 0);
    EXPECT_NEAR(x, 80 * 0.025 * 2.834645669291339, 1e-3);
    EXPECT_EQ(pty_.Received(), "OI;ZI;OH;JO;");
    EXPECT_EQ(gPortLibraries.serial, nullptr);
}

TEST_F(SerialWireTest, ASilentPlotterTimesOutInAboutOneAndAHalfSeconds) {
    pty_.Start([](std::string&) { return std::string(); });
    const auto start = Clock::now();
    EXPECT_EQ(CheckPlotterIdentity(), ReadTimeOver);
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(1400));
    // Near the time-out, not at the guard: room for a busy machine's scheduling.
    EXPECT_LT(waited, std::chrono::seconds(10));
}

TEST_F(SerialWireTest, AGarbageAnswerIsAForeignPlotter) {
    pty_.Start(Answers({{"OI;", "\x01\xfegarbage\r"}}));
    EXPECT_EQ(CheckPlotterIdentity(), ForeignPlotter);
    pty_.Stop();
    pty_.Start(Answers({{"OH;", "not,numbers\r"}}));
    double x1, y1, x2, y2;
    EXPECT_EQ(QueryCuttingArea(&x1, &y1, &x2, &y2), ReadTimeOver);
}

TEST_F(SerialWireTest, AStaleReplyCannotAnswerTheNextQuery) {
    pty_.SendAndAwaitArrival("9,9,9,9\r");  // a late reply already waiting in the line
    pty_.Start(Answers({{"OH;", "0,0,800,400\r"}}));
    double x1, y1, x2, y2;
    ASSERT_EQ(QueryCuttingArea(&x1, &y1, &x2, &y2), 0);
    EXPECT_NEAR(x2, 800 * 0.025 * 2.834645669291339, 1e-3);
}

TEST_F(SerialWireTest, AStreamingDeviceCannotHoldTheReader) {
    pty_.Start([](std::string&) {
        ::usleep(2000);
        return std::string(8, 'x');
    });
    ASSERT_EQ(OpenPort(), 0);
    char reply[kReplyBufferSize];
    const auto start = Clock::now();
    EXPECT_EQ(ReadPort(reply, sizeof reply), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_EQ(std::string(reply), std::string(63, 'x'));
    ClosePort();
}

TEST_F(SerialWireTest, APortThatIsGoneIsPortNotFound) {
    SetText(gSettings->port, "COM4");
    EXPECT_EQ(OpenPort(), kWinFileNotFound);
    EXPECT_STREQ(ErrorMessageKey(kWinFileNotFound), "<kPortNotFoundMsg>");
    EXPECT_EQ(CheckPlotterIdentity(), kWinFileNotFound);
}

// A line setting the device refuses (a pty keeps no parity, and the system's
// check of what it set says so) is told with the port's name and where to
// change it; the settings it takes open the port.
TEST_F(SerialWireTest, ALineSettingThePortRefusesIsNamedWithThePort) {
    const struct {
        const char* parity;
        int32_t expected;
    } cases[] = {{"<kEvenParity>", PortSettingsRefused}, {"<kOddParity>", PortSettingsRefused}, {"<kNonParity>", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parity);
        SetText(gSettings->parity, c.parity);
        const int32_t code = OpenPort();
        EXPECT_EQ(code, c.expected);
        if (code != 0) {
            char text[512];
            FormatErrorText(code, text, sizeof text);
            EXPECT_STREQ(text,
                         "The port COM3 does not take the line settings (baud rate, data bits, parity). Check "
                         "them in the set-up dialog.");
            EXPECT_EQ(gPortLibraries.serial, nullptr);
        }
        ResetPortLayer();
    }
}

TEST_F(SerialWireTest, APortThatGoesAwayMidJobFailsTheWrite) {
    ASSERT_EQ(OpenPort(), 0);
    ASSERT_EQ(SendBytes(3, "IN;", 0), 0);
    pty_.CloseMaster();
    pty_.CloseSlave();
    // The line reports the device error before the write is tried.
    const int32_t code = SendBytes(3, "PU;", 0);
    EXPECT_EQ(code, kWinIoDevice);
    EXPECT_STREQ(ErrorMessageKey(code), "<kPlotOutErrorMsg>");
    EXPECT_EQ(gPortLibraries.serial, nullptr);
}

TEST_F(SerialWireTest, ALineThatDropsAfterTheLastWriteFailsTheClose) {
    pty_.Start([](std::string&) { return std::string(); });
    ASSERT_EQ(OpenPort(), 0);
    ASSERT_EQ(SendBytes(3, "IN;", 0), 0);
    EXPECT_EQ(ClosePort(), 0) << "a plotter that stays on the line";
    ASSERT_EQ(OpenPort(), 0);
    ASSERT_EQ(SendBytes(3, "IN;", 0), 0);
    pty_.CloseMaster();  // the plotter goes away once the bytes are written
    const int32_t code = ClosePort();
    EXPECT_EQ(code, kWinIoDevice);
    EXPECT_STREQ(ErrorMessageKey(code), "<kPlotOutErrorMsg>");
    EXPECT_EQ(gPortLibraries.serial, nullptr);
}

// A pty takes the bytes at once: the plotter reads them and drops the line
// only once the port has begun to close, and the close still sees it.
TEST_F(SerialWireTest, APlotterThatDropsTheLineOnceItHasReadFailsTheClose) {
    pty_.Start([](std::string&) { return std::string(); });
    ASSERT_EQ(OpenPort(), 0);
    ASSERT_EQ(SendBytes(3, "IN;", 0), 0);
    std::thread plotter([this] {
        while (pty_.Received().size() < 3) std::this_thread::yield();
        pty_.CloseMaster();
    });
    const int32_t code = ClosePort();
    plotter.join();
    EXPECT_EQ(code, kWinIoDevice);
    EXPECT_EQ(gPortLibraries.serial, nullptr);
}

TEST_F(SerialWireTest, ThePlotFileGetsExactlyTheBytesOfThePort) {
    pty_.Start([](std::string&) { return std::string(); });
    const auto sendJob = [] {
        ResetOutputBuffer();
        ASSERT_EQ(SendBytes(13, "IN;IP0,0,1,1;", 0), 0);
        ASSERT_EQ(SendBytes(16, "PU100.00,200.00;", 1), 0);
        ASSERT_EQ(SendBytes(16, "PD400.00,200.00;", 1), 0);
        ASSERT_EQ(SendBytes(4, "PU;;", 0), 0);
    };
    ASSERT_EQ(OpenPort(), 0);
    sendJob();
    ClosePort();
    gSettings->outputToFile = 1;
    gSettings->previewOutput = 1;
    ASSERT_EQ(OpenPlotFile(), 0);
    sendJob();
    ASSERT_EQ(ClosePlotFile(), 0);
    std::ifstream file(gSettings->previewFilePath, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    // The plotter's thread may still be reading the line.
    while (pty_.Received().size() < content.str().size()) ::usleep(1000);
    EXPECT_EQ(content.str(), pty_.Received());
    EXPECT_EQ(content.str(), "IN;IP0,0,1,1;PU100.00,200.00;PD400.00,200.00;PU;;");
}

}  // namespace
}  // namespace plexant
