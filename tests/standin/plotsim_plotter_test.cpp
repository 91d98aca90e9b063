// The simulated plotter: replies as each model and dialect gives them, what
// it flags, and the cut paths it records (checked by geometric properties).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "plotter/plotter.h"
#include "support/plotsim_record.h"

namespace {

using plotsim::Dialect;
using plotsim::PlotterState;
using plotsim::SimOptions;

// Feeds wire bytes to a plotter simulated in memory and compares what comes out: the text it
// answers, the kinds of flag it raises, and the paths and commands it records. A session starts
// the plotter, opens its first connection and gathers the replies while bytes go in; finishing it
// comes last, since some flags can only be raised once the stream is over. Two tables of cases
// cover replies and flags. The other tests check jobs, geometry, the JSON and SVG records, number
// handling and raw capture. Recorded coordinates are in plotter steps, and the step size turns
// them into millimetres.
const std::string kBegin("GT\x01\x80", 4);
// The length is given because the last byte is a NUL, which would otherwise end the string. The
// two job tokens differ only in that byte.
const std::string kEnd("GT\x01\x00", 4);

// One plotter with its replies. A test that needs a further connection ends and begins it on the
// state directly.
struct Session {
    PlotterState state;
    std::string replies;

    // The plotter must be started with its options before the first connection opens, so each
    // session begins at connection 1.
    explicit Session(const SimOptions& options) {
        plotsim::StartPlotter(&state, options);
        plotsim::BeginConnection(&state);
    }
    // Takes any cut of the stream, also in the middle of a command, and passes the length along so
    // that NUL bytes get through. The replies are joined without a separator, so expected texts
    // contain the "\r" that ends each one.
    Session& Feed(const std::string& bytes) {
        for (const std::string& reply : plotsim::FeedPlotter(&state, bytes.data(), bytes.size())) replies += reply;
        return *this;
    }
    // Raises what only the end of the stream can show, such as a command without its terminator or
    // a job that was never ended. Flags are complete only after this.
    Session& Finish() {
        plotsim::FinishPlotter(&state);
        return *this;
    }
    // Joins the kinds in the order they were raised, with repeats, so two bad commands give the
    // same word twice. An empty string means no flag.
    std::string FlagKinds() const {
        std::string out;
        for (const plotsim::WireFlag& flag : state.flags) out += (out.empty() ? "" : " ") + flag.kind;
        return out;
    }
};

// The dialect is not taken from the model: a test for a Korvel-1 or HP-GL model has to name it. An
// unknown model name leaves a null model in the options.
SimOptions Options(const char* model, Dialect dialect = Dialect::Korvel2) {
    SimOptions options;
    options.model = plotsim::FindModel(model);
    options.dialect = dialect;
    return options;
}

struct ReplyCase {
    const char* name;
    const char* model;
    Dialect dialect;
    // A plain function pointer; the lambdas in the table convert to it because they capture
    // nothing.
    void (*tweak)(SimOptions*);
    std::string bytes;
    std::string replies;
    // The table gives no value for this field, so each reply case also demands that the stream
    // raises no flag.
    const char* flags = "";
};

// Lets the test call the tweak without first checking for null.
void NoTweak(SimOptions*) {}

// The area is answered in steps. At the usual 0.025 mm, 40000 by 24000 steps are 1000 by 600 mm;
// with a step of 0.01 mm the same area reads 100000 by 60000. A position is rounded to whole
// steps, so 120.40 and 80.60 are answered as 120 and 81. The Pella-A model gets its query between
// the two job tokens, because a command outside a job is flagged on a printer/cutter.
const ReplyCase kReplyCases[] = {
    {"identity then second identity", "<kRovaNSeries>", Dialect::Korvel2, NoTweak, "OI;ZI;", "7580B\rROVA-N V2.30\r"},
    {"area of a roll cutter in its own axes", "<kRovaNSeries>", Dialect::Korvel2, NoTweak, "OH;", "0,0,40000,24000\r"},
    {"area at a finer step", "<kRovaNSeries>", Dialect::Korvel2, [](SimOptions* o) { o->stepMm = 0.01; }, "OH;",
     "0,0,100000,60000\r"},
    {"area of a flatbed", "<kTarnSeries>", Dialect::Korvel2, NoTweak, "OH;", "0,0,36800,24400\r"},
    {"printer/cutter query inside job tokens", "<kPella-ASeries>", Dialect::Korvel2, NoTweak, kBegin + "OH;" + kEnd,
     "0,0,40000,20000\r"},
    {"no media on a printer/cutter", "<kPella-ASeries>", Dialect::Korvel2, [](SimOptions* o) { o->noMedia = true; },
     kBegin + "OH;" + kEnd, "0,0,0,0\r"},
    {"position after a move", "<kRovaNSeries>", Dialect::Korvel2, NoTweak, "IN;PU120.40,80.60;JO;", "120,81\r"},
    {"Korvel-1 area query", "<kRovaSeries>", Dialect::Korvel1, [](SimOptions* o) { o->stepMm = 0.1; }, "=\r\rU",
     "10000,5000\r"},
    {"Korvel-1 semicolon identity", "<kRovaSeries>", Dialect::Korvel1, NoTweak, "OI;", "7580B\r"},
    {"HP-GL plotter answers OI and, as the maker's plotters do, ZI", "<kOtherPlotterLeft>", Dialect::Hpgl, NoTweak,
     "OI;ZI;OH;", "7580B\rPLOTTER\r0,0,40000,28000\r"},
    {"silent plotter", "<kRovaNSeries>", Dialect::Korvel2, [](SimOptions* o) { o->noReply = true; }, "OI;OH;", ""},
    {"garbage reply", "<kRovaNSeries>", Dialect::Korvel2, [](SimOptions* o) { o->garbageReply = true; }, "OI;",
     "?E#!\r"},
    {"configured replies", "<kRovaNSeries>", Dialect::Korvel2,
     [](SimOptions* o) {
         o->oiReply = "7580A";
         o->areaReply = ",,40000,20000";
         // An empty reply is still an answer: the bare "\r" is sent, which is why the expected
         // text ends in two of them.
         o->ziReply = "";
     },
     "OI;OH;ZI;", "7580A\r,,40000,20000\r\r"},
    {"a command is no query", "<kRovaNSeries>", Dialect::Korvel2, NoTweak, "IN;PU0,0;PD1,1;;", ""},
};

// The test framework finds this by the type of its argument and prints the case's name in place of
// the raw bytes of the struct.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class ReplyCases : public testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyCases, AnswerAsThePlotter) {
    const ReplyCase& c = GetParam();
    // Checked before the options are used, so a misspelt model name ends the test here and no
    // plotter is started without a model.
    ASSERT_NE(plotsim::FindModel(c.model), nullptr);
    SimOptions options = Options(c.model, c.dialect);
    // Comes after the defaults, so that it overrides them, and before the session, whose
    // constructor passes the options on.
    c.tweak(&options);
    Session session(options);
    session.Feed(c.bytes);
    EXPECT_EQ(session.replies, c.replies);
    EXPECT_EQ(session.Finish().FlagKinds(), c.flags);
}

INSTANTIATE_TEST_SUITE_P(Models, ReplyCases, testing::ValuesIn(kReplyCases),
                         [](const testing::TestParamInfo<ReplyCase>& info) {
                             std::string name;
                             // Test names may not contain spaces or punctuation, so each such
                             // character becomes an underscore: "area of a flatbed" runs as
                             // area_of_a_flatbed. Two case names that differ only in punctuation
                             // would collide.
                             for (const char* p = info.param.name; *p; ++p) name += isalnum(*p) ? *p : '_';
                             return name;
                         });

TEST(PlotterReplies, QueryCompletedInALaterReadIsAnswered) {
    Session session(Options("<kRovaNSeries>"));
    // The plotter keeps an unfinished command between reads and answers once the semicolon is in.
    session.Feed("O").Feed("I").Feed(";");
    EXPECT_EQ(session.replies, "7580B\r");
}

struct FlagCase {
    const char* name;
    const char* model;
    Dialect dialect;
    std::string bytes;
    const char* flags;
};

// Flags are raised per fault: ZC with three numbers and PU with one give two, and a line break
// gives one for each of its two bytes. Korvel-1 commands end in the byte 3 and not in a semicolon,
// so "PU1,2;" is still open when the stream ends and counts as a missing terminator.
const FlagCase kFlagCases[] = {
    {"internal arc record on the wire", "<kRovaNSeries>", Dialect::Korvel2, "IN;PD;ZCAA1,0,0,1,1,2,2,3,3;",
     "internal-arc"},
    {"unknown mnemonic", "<kRovaNSeries>", Dialect::Korvel2, "IN;QQ1;", "unknown-mnemonic"},
    {"wrong parameter count", "<kRovaNSeries>", Dialect::Korvel2, "IN;ZC1,2,3;PU1;", "bad-parameters bad-parameters"},
    {"missing terminator at the close", "<kRovaNSeries>", Dialect::Korvel2, "IN;PU1.00,2.00", "missing-terminator"},
    {"job end without begin", "<kPella-BSeries>", Dialect::Korvel2, kEnd, "unbalanced-job"},
    {"job begun and never ended", "<kPella-BSeries>", Dialect::Korvel2, kBegin + "IN;", "unbalanced-job"},
    {"job begun twice", "<kPella-BSeries>", Dialect::Korvel2, kBegin + kBegin + kEnd, "unbalanced-job"},
    {"printer/cutter command outside a job", "<kPella-BSeries>", Dialect::Korvel2, "OH;", "outside-job"},
    {"line break between commands", "<kRovaNSeries>", Dialect::Korvel2, "IN;\r\nPU;",
     "unexpected-byte unexpected-byte"},
    {"Korvel-2 condition command on an HP-GL plotter", "<kOtherPlotterRight>", Dialect::Hpgl, "IN;ZF10,1;",
     "unknown-mnemonic"},
    {"semicolon command on a Korvel-1 plotter", "<kRovaSeries>", Dialect::Korvel1, "PU1,2;", "missing-terminator"},
    {"Korvel-1 internal arc record", "<kRovaSeries>", Dialect::Korvel1, "ZCAA1,0,0,0,0,0,0,0,0\x03", "internal-arc"},
    {"Korvel-1 unknown command", "<kRovaSeries>", Dialect::Korvel1, "X1,2\x03", "unknown-mnemonic"},
    // No arc turns more than once: a huge sweep is refused, not flattened into endless points.
    {"arc of a billion degrees", "<kRovaNSeries>", Dialect::Korvel2, "IN;PD;AA100,100,1000000000;PU;",
     "bad-parameters"},
    {"arc of 1e23 degrees", "<kRovaNSeries>", Dialect::Korvel2, "IN;PD;AA100,100,1e23;PU;", "bad-parameters"},
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class FlagCases : public testing::TestWithParam<FlagCase> {};

TEST_P(FlagCases, FlagWhatAPlotterWouldReject) {
    const FlagCase& c = GetParam();
    Session session(Options(c.model, c.dialect));
    // Finishing comes before the flags are read, since the cases of missing terminators and open
    // jobs are only noticed at the close.
    session.Feed(c.bytes).Finish();
    EXPECT_EQ(session.FlagKinds(), c.flags);
}

INSTANTIATE_TEST_SUITE_P(Streams, FlagCases, testing::ValuesIn(kFlagCases),
                         [](const testing::TestParamInfo<FlagCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) name += isalnum(*p) ? *p : '_';
                             return name;
                         });

TEST(PlotterJobs, TiledJobSpansConnectionsWithoutAFlag) {
    Session session(Options("<kPella-ASeries>"));
    // The job is begun on the first connection and ended on the second. Closing a connection in
    // between must neither end the job nor count as unbalanced.
    session.Feed(kBegin + "IN;PU0,0;PD10,0;;");
    plotsim::EndConnection(&session.state);
    plotsim::BeginConnection(&session.state);
    session.Feed("IN;PU0,0;PD0,10;;" + kEnd).Finish();
    EXPECT_EQ(session.FlagKinds(), "");
    EXPECT_EQ(session.state.jobBegins, 1);
    EXPECT_EQ(session.state.jobEnds, 1);
    ASSERT_EQ(session.state.paths.size(), 2u);
    // Connections are numbered from 1, and the path keeps the number of the one it arrived on.
    EXPECT_EQ(session.state.paths[1].connection, 2);
}

// Signed area of a path (positive when counter-clockwise with y up).
double SignedArea(const std::vector<plotsim::Point>& points) {
    double area = 0;
    // The edge from the last point back to the first is left out. That changes nothing for the
    // paths tested here: a closed circle ends on its start, and for the half circles from (100, 0)
    // to (-100, 0) the edge runs through the origin and adds 0. Writing i + 1 < size also keeps an
    // empty path from wrapping below zero.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        area += points[i].x * points[i + 1].y - points[i + 1].x * points[i].y;
    }
    return area / 2;
}

// The largest distance by which a point misses the circle. An empty path gives 0, so a caller must
// check by other means that there are points.
double MaxRadiusError(const std::vector<plotsim::Point>& points, double cx, double cy, double radius) {
    double worst = 0;
    for (const plotsim::Point& p : points) worst = std::fmax(worst, std::fabs(std::hypot(p.x - cx, p.y - cy) - radius));
    return worst;
}

TEST(PlotterPaths, RecordsEachPathWithTheToolAndConditionInForce) {
    Session session(Options("<kRovaT3Series>"));
    session.Feed("IN;SP1;VS30,1;ZF80,1;ZO0.30;ZG1.5,2;PU0.00,0.00;PD400.00,0.00;PD400.00,400.00;PU;"
                 "SP2;ZF120,2;PU1000.00,0.00;PD1000.00,500.00;PU;");
    session.Finish();
    ASSERT_EQ(session.state.paths.size(), 2u);
    const plotsim::CutPath& first = session.state.paths[0];
    EXPECT_EQ(first.tool, 1);
    EXPECT_EQ(first.condition.at("VS"), (std::vector<double>{30, 1}));
    EXPECT_EQ(first.condition.at("ZF"), (std::vector<double>{80, 1}));
    EXPECT_EQ(first.condition.at("ZO"), (std::vector<double>{0.3}));
    // The second number of ZG becomes part of the key and only the first is the value, so
    // "ZG1.5,2" is kept as ZG2 with 1.5.
    EXPECT_EQ(first.condition.at("ZG2"), (std::vector<double>{1.5}));
    // The place where the pen went down counts as a point, and the two draws add one each. Moves
    // with the pen down continue the same path.
    EXPECT_EQ(first.points.size(), 3u);
    const plotsim::CutPath& second = session.state.paths[1];
    EXPECT_EQ(second.tool, 2);
    // Each path keeps the condition of its own time: this one has 120 while the first still shows
    // 80.
    EXPECT_EQ(second.condition.at("ZF"), (std::vector<double>{120, 2}));
    EXPECT_EQ(second.points.front().x, 1000);
    EXPECT_EQ(second.points.back().y, 500);
}

// The tests' reader of the JSON record gives back what was recorded: each
// path's tool (none before the first pen), condition and points in mm, and
// every command with its parameters, in order.
TEST(PlotterPaths, TheTestsReadTheRecordBackAsRecorded) {
    Session session(Options("<kRovaT3Series>"));
    // The first path is cut before any SP command, so it has no tool and the reader gives -1 for
    // it.
    session.Feed(
        "IN;PU0,0;PD8,-4;PU;SP1;VS30,1;ZO0.30;PU0.00,0.00;PD400.00,0.00;PD400.00,400.00;PU;"
        "SP2;ZF120,2;PU1000.00,0.00;PD1000.00,500.00;PU;");
    session.Finish();
    const std::string json = plotsim::RecordJson(session.state);
    const std::vector<plexant::testing::RecordedPath> paths = plexant::testing::RecordedPaths(json);
    ASSERT_EQ(paths.size(), 3u) << json;
    // Recorded points are in steps and the reader returns millimetres, so the recorded ones are
    // scaled before they are compared.
    const double step = session.state.options.stepMm;
    for (size_t i = 0; i < paths.size(); ++i) {
        const plotsim::CutPath& recorded = session.state.paths[i];
        EXPECT_EQ(paths[i].tool, recorded.tool.value_or(-1)) << i;
        ASSERT_EQ(paths[i].points.size(), recorded.points.size()) << i;
        for (size_t k = 0; k < recorded.points.size(); ++k) {
            EXPECT_DOUBLE_EQ(paths[i].points[k].first, recorded.points[k].x * step) << i << " " << k;
            EXPECT_DOUBLE_EQ(paths[i].points[k].second, recorded.points[k].y * step) << i << " " << k;
        }
    }
    EXPECT_EQ(paths[0].tool, -1);
    EXPECT_EQ(paths[1].condition, R"({"VS":[30,1],"ZO":[0.3]})");
    // A tool change does not clear the condition: VS and ZO from tool 1 are still in force. The
    // keys come out in alphabetical order, so ZF stands before ZO although it was sent later.
    EXPECT_EQ(paths[2].condition, R"({"VS":[30,1],"ZF":[120,2],"ZO":[0.3]})");

    const std::vector<std::string> commands = plexant::testing::RecordedCommands(json);
    ASSERT_EQ(commands.size(), session.state.commands.size()) << json;
    // A command is its name, a space and its parameters, so one without parameters ends in the
    // space.
    EXPECT_EQ(commands.front(), "IN ");
    EXPECT_EQ(commands[2], "PD 8,-4");
    EXPECT_NE(std::find(commands.begin(), commands.end(), "ZF 120,2"), commands.end()) << json;
}

TEST(PlotterPaths, ThreePointArcRunsThroughItsMiddlePoint) {
    // From (100, 0) through (0, 100) to (-100, 0): the upper half circle, counter-clockwise.
    Session session(Options("<kRovaNSeries>"));
    // ZC gives the point to pass through and then the end. With the pen's position that makes
    // three points, and they fix a circle of radius 100 around the origin.
    session.Feed("PU100.00,0.00;PD;ZC0.00,100.00,-100.00,0.00;PU;").Finish();
    ASSERT_EQ(session.state.paths.size(), 1u);
    const auto& points = session.state.paths[0].points;
    EXPECT_LT(MaxRadiusError(points, 0, 0, 100), 1e-6);
    EXPECT_GT(SignedArea(points), 0);
    // The ends lie on y = 0, where rounding may fall slightly below.
    for (const auto& p : points) EXPECT_GE(p.y, -1e-9);
    EXPECT_DOUBLE_EQ(points.back().x, -100);

    // The same ends through (0, -100): the lower half, clockwise.
    Session lower(Options("<kRovaNSeries>"));
    lower.Feed("PU100.00,0.00;PD;ZC0.00,-100.00,-100.00,0.00;PU;").Finish();
    ASSERT_EQ(lower.state.paths.size(), 1u);
    EXPECT_LT(SignedArea(lower.state.paths[0].points), 0);
}

TEST(PlotterPaths, FullCircleArcsCloseOnTheirStart) {
    Session semicolon(Options("<kRovaNSeries>"));
    // AA takes the centre and the sweep in degrees. The radius is the distance from the pen, 1200
    // - 1000 = 200.
    semicolon.Feed("PU1200.00,1000.00;PD;AA1000.00,1000.00,360.00;PU;").Finish();
    ASSERT_EQ(semicolon.state.paths.size(), 1u);
    const auto& circle = semicolon.state.paths[0].points;
    EXPECT_LT(MaxRadiusError(circle, 1000, 1000, 200), 1e-6);
    // The path is a polygon, so its area differs a little from that of the circle; 1 percent is
    // allowed. The direction is not checked here.
    EXPECT_NEAR(std::fabs(SignedArea(circle)), M_PI * 200 * 200, M_PI * 200 * 200 * 0.01);
    // Compared exactly: after 360 degrees the path must end on the start itself and not on a
    // rounded point near it.
    EXPECT_EQ(circle.back().x, 1200);
    EXPECT_EQ(circle.back().y, 1000);

    for (int direction : {-1, 1}) {
        Session etx(Options("<kRovaSeries>", Dialect::Korvel1));
        // The literal is split after the first byte 3 because E is a hexadecimal digit and would
        // be read as part of the escape.
        etx.Feed("M10.00,0.00\x03" "E0,0\x03*" + std::to_string(direction) +
                 ",10.00,0.00,10.00,0.00,0.00,0.00\x03O0,0\x03")
            .Finish();
        ASSERT_EQ(etx.state.paths.size(), 1u) << direction;
        const auto& points = etx.state.paths[0].points;
        EXPECT_LT(MaxRadiusError(points, 0, 0, 10), 1e-6);
        // -1 is counter-clockwise (y up), +1 clockwise.
        EXPECT_NEAR(SignedArea(points), -direction * M_PI * 100, M_PI * 100 * 0.01) << direction;
    }
}

// Numbers far beyond any plotter's: recorded without overflow (the fuzzed stream's finding).
TEST(PlotterPaths, HugeNumbersAreSaturatedNotOverflowed) {
    Session session(Options("<kRovaNSeries>"));
    const std::string huge = "2" + std::string(21, '0');  // 2e21
    session.Feed("IN;SP" + huge + ";ZG1,-" + huge + ";PU0,0;PD" + huge + "," + huge + ";PU;").Finish();
    // The tool is a 32-bit integer and stops at its largest value, while the coordinates are
    // doubles and keep 2e21.
    EXPECT_EQ(session.state.tool.value_or(0), 2147483647);
    ASSERT_EQ(session.state.paths.size(), 1u);
    EXPECT_EQ(session.state.paths[0].points.back().x, 2e21);
}

TEST(PlotterPaths, SplinePassesItsTwoFurtherPoints) {
    Session session(Options("<kTarnSeries>"));
    session.Feed("PU0.00,0.00;PD;ZS0.00,0.00,10.00,5.00,20.00,0.00;PU;").Finish();
    ASSERT_EQ(session.state.paths.size(), 1u);
    const auto& points = session.state.paths[0].points;
    // The start and the two further points, and nothing in between: the first pair of ZS adds no
    // point of its own.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].x, 10);
    EXPECT_EQ(points[2].x, 20);
}

TEST(PlotterRecord, JsonHoldsQueriesPathsAndFlags) {
    Session session(Options("<kRovaNSeries>"));
    session.Feed("OI;IN;SP1;PU0,0;PD10,0;PU;QQ;").Finish();
    std::string json = plotsim::RecordJson(session.state);
    EXPECT_NE(json.find("\"query\": \"OI\", \"reply\": \"7580B\\u000d\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"tool\": 1"), std::string::npos);
    // The JSON holds steps while the SVG below holds millimetres: 10 steps of 0.025 mm are 0.25.
    EXPECT_NE(json.find("\"points\": [[0,0],[10,0]]"), std::string::npos);
    EXPECT_NE(json.find("\"kind\": \"unknown-mnemonic\""), std::string::npos);
    std::string svg = plotsim::RecordSvg(session.state);
    EXPECT_NE(svg.find("points=\"0,0 0.25,0\""), std::string::npos) << svg;
}

// Wire numbers are read as strtod reads them and recorded as "%.10g" prints
// them: edge cases and numbers of every length, fed in one stream.
TEST(PlotterRecord, NumbersAreReadAsStrtodAndRecordedAsTenDigitG) {
    // Chosen for their rounding. 9007199254740993 is 2 to the power 53 plus 1, which a double
    // cannot hold, so it has to round to the even neighbour ending in 2. Negative zero must keep
    // its sign, and the long texts have more digits than a double can carry.
    std::vector<std::string> texts = {"0", "-0", "-0.00", "0.05", "0.10", "12.50", "-499.05", "99999999.99",
                                      "100000000", "100000000.01", "123456789012", "9007199254740993",
                                      "9007199254740992.5", std::string(25, '9'), "0." + std::string(24, '0') + "1",
                                      "0.1234567890123456789012345", "00012.500"};
    // A fixed seed gives the same numbers on each run, so a failure can be repeated. The product
    // is meant to wrap at 64 bits, and the upper bits are used because the low bits of such a
    // generator repeat quickly.
    uint64_t seed = 17;
    auto next = [&seed](unsigned range) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return static_cast<unsigned>((seed >> 33) % range);
    };
    for (int i = 0; i < 400; ++i) {
        std::string text = next(2) ? "-" : "";
        // Gives 1 to 12 digits before the point. The next draw gives 0 to 13 after it, and 0
        // leaves out the point too.
        for (unsigned k = 0, n = 1 + next(12); k < n; ++k) text += static_cast<char>('0' + next(10));
        if (const unsigned n = next(14)) {
            text += '.';
            for (unsigned k = 0; k < n; ++k) text += static_cast<char>('0' + next(10));
        }
        texts.push_back(text);
    }
    Session session(Options("<kRovaNSeries>"));
    for (const std::string& text : texts) session.Feed("ZO" + text + ";");
    session.Finish();
    // Each command carries one number, so the index in this list is also the index in the texts.
    // The loop below relies on the two sizes being equal.
    ASSERT_EQ(session.state.commandParams.size(), texts.size());
    const std::string json = plotsim::RecordJson(session.state);
    size_t at = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const double expected = std::strtod(texts[i].c_str(), nullptr);
        // Compares the bits, because == would take 0 and -0 as the same.
        EXPECT_EQ(std::memcmp(&session.state.commandParams[i], &expected, sizeof expected), 0) << texts[i];
        char printed[40];
        std::snprintf(printed, sizeof printed, "%.10g", expected);
        // The search starts behind the last find, so the numbers must appear in the order they
        // were sent. The closing bracket in the pattern keeps 12 from matching 12.5.
        const size_t found = json.find("\"name\": \"ZO\", \"params\": [" + std::string(printed) + "]}", at);
        EXPECT_NE(found, std::string::npos) << texts[i] << " printed as " << printed;
        // After a miss the position stays where it was; adding 1 to npos would wrap to 0 and start
        // again from the top.
        if (found != std::string::npos) at = found + 1;
    }
}

}  // namespace

namespace {

TEST(PlotsimRecord, TheRawCaptureKeepsEveryByteAndTheJsonTheHeadPosition) {
    // The bytes include a NUL, so the length is given: 13 for the two commands, one each for the
    // NUL and 0xff, and 3 for the last command. The literal is split because F would be read as
    // part of the hexadecimal escape.
    const std::string bytes("IN;PU100,200;\0\xff" "FW;", 18);
    for (const bool capture : {false, true}) {
        SimOptions options = Options("<kRovaSeries>");
        options.captureRaw = capture;
        Session session(options);
        session.Feed("OI;");
        plotsim::EndConnection(&session.state);
        plotsim::BeginConnection(&session.state);
        // Cuts the stream after "IN;PU10", inside a number. The head must still reach 100, and the
        // capture must join both reads without a gap.
        session.Feed(bytes.substr(0, 7)).Feed(bytes.substr(7)).Finish();
        EXPECT_EQ(session.state.raw, capture ? "OI;" + bytes : std::string()) << capture;
        // The same bytes divided by connection: the two reads of the second one form a single
        // entry.
        const std::vector<std::string> byConnection = {"OI;", bytes};
        EXPECT_EQ(session.state.rawByConnection, capture ? byConnection : std::vector<std::string>()) << capture;
        EXPECT_NE(plotsim::RecordJson(session.state).find("\"head\": [100,200],"), std::string::npos);
    }
}

}  // namespace
