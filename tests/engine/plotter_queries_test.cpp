// The plotter queries against scripted replies on a recording fake port: the
// bytes sent, the framing, and every reply's reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/plotter_queries.h"
#include "engine_fixture.h"
#include "fake_port_library.h"

namespace plexant {
namespace {

using testing::EngineTest;
using testing::FakePortLibrary;
using testing::InstallFakePortLibrary;

// Drives the identity, area and pen queries through a fake USB library and compares the bytes
// written, the call order and the converted values. UsePlotter installs the fake, queues the
// replies and sets model, dialect and step size; the query under test takes the replies in order,
// and the test then reads the fake's record. Settings and port layer are shared state, so the
// loops over cases reset the port layer after each case. Both tokens carry an explicit length
// because kEnd holds a zero byte, at which a plain C string would stop.
const std::string kBegin("GT\x01\x80", 4);
const std::string kEnd("GT\x01\x00", 4);
// Points per plotter step: 0.025 mm times 2.8346 points per mm is about 0.0709, so 40000 steps are
// 1000 mm or about 2834.6 points. It has to agree with the step size UsePlotter sets.
constexpr double kStepPoints = 0.025 * 2.834645669291339;

class QueryTest : public EngineTest {
protected:
    // Result codes such as readCode or openCode go on the returned fake, so they are set after
    // this call and before the query.
    FakePortLibrary& UsePlotter(const char* plotter, int originOnLeft, std::vector<std::string> replies) {
        FakePortLibrary& port = InstallFakePortLibrary();
        port.replies.assign(replies.begin(), replies.end());
        gSettings->portType = UsbPortType;
        SetModel(plotter);
        SetDialect("<Korvel-2>");
        SetText(gSettings->stepSize, "0.025mm");
        gSettings->originOnLeft = originOnLeft;
        return port;
    }
};

TEST_F(QueryTest, IdentityAsksOiThenZiOnOneConnection) {
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        int readCode;
        int32_t expected;
        // What a read returns once the scripted replies have run out; 0 there means plain silence.
        int dryReadCode = 0;
    };
    const Case cases[] = {
        {"ours", {"7580B\r", "Rova-N\r"}, 0, 0},
        // Another answer is asked again once the line is silent ("" is a read's silence).
        {"foreign", {"7580A\r", "", "7580A\r"}, 0, ForeignPlotter},
        {"cut short", {"7580B", "", "7580B"}, 0, ForeignPlotter},
        {"a stale answer, then ours", {"0,0,40000,20000\r", "", "7580B\r", "Rova-N\r"}, 0, 0},
        {"a plotter slower than the time-out", {"0,0,40000,20000\r", "7580B\r", "", ""}, 0, ReadTimeOver},
        {"silent", {}, 0, ReadTimeOver},
        {"read fails", {"7580B\r"}, 1121, ReadTimeOver},
        // Our identity, then silence: a plotter that does not answer (in time), not a foreign one.
        {"empty ZI", {"7580B\r", ""}, 0, ReadTimeOver},
        // The line goes away before the second answer: the connection is named, not the plotter.
        {"line gone at ZI", {"7580B\r"}, 0, kWinIoDevice, kWinIoDevice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePortLibrary& port = UsePlotter("<kRovaNSeries>", 0, c.replies);
        port.readCode = c.readCode;
        port.dryReadCode = c.dryReadCode;
        EXPECT_EQ(CheckPlotterIdentity(), c.expected);
        // front() and back() on an empty vector are undefined, so the case stops here if nothing
        // was called.
        ASSERT_FALSE(port.calls.empty());
        // Holds for the failing cases too: whichever way the check ends, the connection it opened
        // is closed last.
        EXPECT_EQ(port.calls.back(), "close");
        EXPECT_EQ(port.calls.front(), std::string("open:") + gSettings->usbPort);
        // Picks out the one undisturbed exchange. Both questions share a single open and close,
        // and the input is cleared before each of them so that an old answer cannot be taken for
        // the new one.
        if (c.expected == 0 && c.replies.size() == 2) {
            EXPECT_EQ(port.calls, (std::vector<std::string>{std::string("open:") + gSettings->usbPort, "clear", "write",
                                                            "read", "clear", "write", "read", "close"}));
            EXPECT_EQ(port.AllWritten(), "OI;ZI;");
        }
        ResetPortLayer();
    }
}

// The replies are consumed across three queries: two by the identity check, one by the area, one
// by the pen position. Each of the four commands goes out as three separate writes, token,
// command, token, which makes twelve.
TEST_F(QueryTest, PrinterCuttersWrapEveryQueryInJobTokens) {
    FakePortLibrary& port = UsePlotter("<kPella-BSeries>", 0, {"7580B\r", "Pella\r", "0,0,100,200\r", "5,6\r"});
    ASSERT_EQ(CheckPlotterIdentity(), 0);
    double x1, y1, x2, y2;
    ASSERT_EQ(QueryCuttingArea(&x1, &y1, &x2, &y2), 0);
    float x, y;
    ASSERT_EQ(QueryPenPosition(&x, &y), 0);
    EXPECT_EQ(port.writes, (std::vector<std::string>{kBegin, "OI;", kEnd, kBegin, "ZI;", kEnd, kBegin, "OH;", kEnd,
                                                     kBegin, "JO;", kEnd}));
}

TEST_F(QueryTest, AreaRepliesAreReadConvertedAndTurned) {
    struct Case {
        const char* name;
        const char* plotter;
        int originOnLeft;
        int tomboState;
        std::string reply;
        int32_t expected;
        // Expected even when the query fails, since the outputs are written in that case as well.
        double x1, y1, x2, y2;  // points
    };
    const double s = kStepPoints;
    const double m = kMillingMargin;
    // With the origin on the right the axes change places: 40000,20000 steps give x2 = 20000 * s,
    // about 1417.3, and y2 = 40000 * s, about 2834.6. Empty fields between commas read as 0. An
    // unreadable reply gives PlotOutError on a printer/cutter and ReadTimeOver elsewhere. Milling
    // insets all four sides by the margin, except in mark mode; its defaults keep the upper limits
    // whole.
    const Case cases[] = {
        {"roll cutter, origin right", "<kRovaNSeries>", 0, 0, "0,0,40000,20000\r", 0, 0, 0, 20000 * s, 40000 * s},
        {"origin left", "<kTarnSeries>", 1, 0, "10,20,40000,20000\r", 0, 10 * s, 20 * s, 40000 * s, 20000 * s},
        {"two commas", "<kTarnSeries>", 1, 0, ",,40000,20000\r", 0, 0, 0, 40000 * s, 20000 * s},
        {"no media on a printer/cutter", "<kVell>", 0, 0, "0,0,0,0\r", MediaUndetectingErr, 0, 0, 0, 0},
        {"zero area elsewhere", "<kRovaNSeries>", 0, 0, "0,0,0,0\r", 0, 0, 0, 0, 0},
        {"garbage", "<kRovaNSeries>", 0, 0, "?!\r", ReadTimeOver, 0, 0, 0, 0},
        {"garbage on a printer/cutter", "<kPella-ASeries>", 0, 0, "?!\r", PlotOutError, 0, 0, 0, 0},
        {"too few values", "<kRovaNSeries>", 0, 0, "1,2,3\r", ReadTimeOver, 0, 0, 0, 0},
        // Numbers no plotter means: refused, never used as the area.
        {"not a number", "<kRovaNSeries>", 0, 0, "nan,nan,nan,nan\r", ReadTimeOver, 0, 0, 0, 0},
        {"infinite", "<kTarnSeries>", 1, 0, "0,0,inf,inf\r", ReadTimeOver, 0, 0, 0, 0},
        {"beyond any plotter", "<kTarnSeries>", 1, 0, "0,0,1e30,1e30\r", ReadTimeOver, 0, 0, 0, 0},
        {"origin 2.5 km away", "<kTarnSeries>", 1, 0, "99999999,0,40000,20000\r", ReadTimeOver, 0, 0, 0, 0},
        {"milling margins", "<kTarn3Milling>", 1, 0, "0,0,40000,20000\r", 0, m, m, 40000 * s - m, 20000 * s - m},
        {"milling in mark mode", "<kTarn3Milling>", 1, 1, "0,0,40000,20000\r", 0, 0, 0, 40000 * s, 20000 * s},
        {"milling defaults", "<kTarn3Milling>", 1, 0, "", ReadTimeOver, m, m, kDefaultCutAreaMax, kDefaultCutAreaMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePortLibrary& port = UsePlotter(c.plotter, c.originOnLeft, {c.reply});
        gSettings->tomboState = static_cast<int16_t>(c.tomboState);
        // Starting from -1 shows that the query itself writes the zeros the failing cases expect.
        double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        EXPECT_EQ(QueryCuttingArea(&x1, &y1, &x2, &y2), c.expected);
        EXPECT_NEAR(x1, c.x1, 1e-3);
        EXPECT_NEAR(y1, c.y1, 1e-3);
        EXPECT_NEAR(x2, c.x2, 1e-3);
        EXPECT_NEAR(y2, c.y2, 1e-3);
        EXPECT_EQ(port.calls.back(), "close");
        ResetPortLayer();
    }
}

TEST_F(QueryTest, Korvel1AsksTheAreaInItsOwnForm) {
    FakePortLibrary& port = UsePlotter("<kRovaSeries>", 1, {"4000,2000\r"});
    // UsePlotter has just set the other dialect and step size, so both are overridden after it.
    SetDialect("<Korvel-1>");
    SetText(gSettings->stepSize, "0.1mm");
    double x1, y1, x2, y2;
    ASSERT_EQ(QueryCuttingArea(&x1, &y1, &x2, &y2), 0);
    EXPECT_EQ(port.AllWritten(), "=\r\rU");
    // 4000 steps of 0.1 mm are 400 mm, about 1133.9 points; the origin is on the left, so x stays
    // x.
    EXPECT_NEAR(x2, 4000 * 0.1 * 2.834645669291339, 1e-3);
    EXPECT_NEAR(y2, 2000 * 0.1 * 2.834645669291339, 1e-3);
}

TEST_F(QueryTest, PenPositionIsReadAndTurned) {
    UsePlotter("<kRovaNSeries>", 0, {"100,200\r"});
    float x = -1, y = -1;
    ASSERT_EQ(QueryPenPosition(&x, &y), 0);
    // Turned like the area: the second number, 200, becomes x, about 14.17 points, and the first
    // becomes y.
    EXPECT_NEAR(x, 200 * kStepPoints, 1e-3);
    EXPECT_NEAR(y, 100 * kStepPoints, 1e-3);
    UsePlotter("<kRovaNSeries>", 0, {"?"});
    EXPECT_EQ(QueryPenPosition(&x, &y), ReadTimeOver);
    // x still held about 14.17 from the first query, so a failure clears the output rather than
    // leaving an old position.
    EXPECT_EQ(x, 0.0f);
    UsePlotter("<kRovaNSeries>", 0, {"nan,1\r"});
    EXPECT_EQ(QueryPenPosition(&x, &y), ReadTimeOver);
    EXPECT_EQ(x, 0.0f);
}

TEST_F(QueryTest, FileModeWithoutAPlotterUsesTheDefaultAreaAndNoError) {
    FakePortLibrary& port = UsePlotter("<kRovaNSeries>", 0, {});
    port.openCode = 2;
    gSettings->outputToFile = 1;
    // An origin away from zero, so that the check below proves the update puts it back.
    SetPlotOrigin(5, 5);
    EXPECT_EQ(UpdateCuttingArea(), 0);
    EXPECT_EQ(gPlotJob.cutAreaMaxX, kDefaultCutAreaMax);
    EXPECT_EQ(gPlotJob.cutAreaMaxY, kDefaultCutAreaMax);
    EXPECT_EQ(PlotOriginX(), 0.0f);
    EXPECT_EQ(gSettings->outputToFile, 1);

    // In preview mode the port is not asked at all.
    port.calls.clear();
    gSettings->previewOutput = 1;
    EXPECT_EQ(UpdateCuttingArea(), 0);
    EXPECT_TRUE(port.calls.empty());
    EXPECT_EQ(gPlotJob.cutAreaMaxX, kDefaultCutAreaMax);
}

TEST_F(QueryTest, PortModeReturnsTheQueryError) {
    FakePortLibrary& port = UsePlotter("<kRovaNSeries>", 0, {});
    port.openCode = 2;
    // The same open failure that file mode swallows comes back unchanged when the output goes to a
    // port.
    EXPECT_EQ(UpdateCuttingArea(), 2);
    UsePlotter("<kRovaNSeries>", 1, {"0,0,800,400\r"});
    EXPECT_EQ(UpdateCuttingArea(), 0);
    EXPECT_NEAR(gPlotJob.cutAreaMaxX, 800 * kStepPoints, 1e-3);
}

}  // namespace
}  // namespace plexant
