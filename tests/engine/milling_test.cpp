// Milling: the depth command and the cut direction read from a milling
// condition, the lead-in point and its insertion (mirrored and rotated plots
// included), the micro-joint split checked by arc length on the sheet, the
// collection of the joint pieces and their deferred writing to the spool.
#include "engine/milling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "art/art_sets.h"
#include "art/path_geometry.h"
#include "art/plot_units.h"
#include "engine/plot_data.h"
#include "engine/plot_files.h"
#include "engine/plot_job_state.h"
#include "engine/step_size.h"
#include "engine/tool_commands.h"
#include "shell/c_locale.h"
#include "shell/host_memory.h"
#include "shell/model_capabilities.h"
#include "support/condition_fixture.h"
#include "support/path_art.h"

namespace plexant::testing {
namespace {

using hostsdk::ArtHandle;
using hostsdk::PathSegment;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;

constexpr double kLeadIn = 5.6692914962768555;
constexpr double kPi = 3.14159265358979323846;

class MillingTest : public ConditionTest {
protected:
    void SetUp() override {
        ConditionTest::SetUp();
        HoldSuites();
        ::setenv("PLEXANT_USER_DATA_DIR", userData_.path().c_str(), 1);
        std::strcpy(gSettings->plotter, "<kTarn3Milling>");
        std::strcpy(gSettings->approximation, "<kLineApproximation>");
        SetCurrentConditionListIndex(2);
        MakeList(2, {"M", "N"});
        Condition("3", "1.75");
        gSettings->mirror = 0;
        gSettings->previewPass = 0;
        gSettings->offsetJointLength = 0;
        gSettings->microJoint = 1;
        gSettings->microJointNumber = 4;
        gSettings->microJointLength = static_cast<float>(10 / kPointsPerMm);
        gSettings->microJointHeight = 2.0f;
        gSettings->microJointSuspend = 0;
        hostsdk::LayerHandle layer = nullptr;
        ASSERT_EQ(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &layer), 0);
        ASSERT_EQ(sAILayer->GetFirstArtOfLayer(layer, &layerGroup), 0);
        ASSERT_EQ(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &gPlotJob.plotLayer), 0);
        ASSERT_EQ(OpenSpool(), 0);
        ResetLastToolCommand();
    }
    void TearDown() override {
        ClearMicroJointGaps();
        CloseSpool();
        gPlotJob.plotLayer = nullptr;
        ::unsetenv("PLEXANT_USER_DATA_DIR");
        ConditionTest::TearDown();
    }

    // Thickness and CuttingDepth of "M", row 0.
    void Condition(const char* thickness, const char* depth) {
        ASSERT_EQ(WriteConditionParam(2, 0, 0, CondThickness, thickness), 0);
        ASSERT_EQ(WriteConditionParam(2, 0, 0, CondCuttingDepth, depth), 0);
    }

    ArtHandle NewPath(const std::vector<PathSegment>& segments, bool closed = true) {
        return NewPathIn(layerGroup, segments, closed);
    }
    static std::string SpoolText() {
        std::fflush(gPlotJob.spoolFile);
        return ReadFile(gPlotJob.spoolPath);
    }
    // The paths of the plot layer.
    static int PlotLayerPaths() {
        ArtHandle group = nullptr, art = nullptr;
        EXPECT_EQ(sAILayer->GetFirstArtOfLayer(gPlotJob.plotLayer, &group), 0);
        int count = 0;
        EXPECT_EQ(NextArtInTree(group, group, &art), 0);
        while (art != nullptr) {
            int16_t type = 0;
            sAIArt->GetArtType(art, &type);
            if (type == hostsdk::kPathArt) ++count;
            EXPECT_EQ(NextArtInTree(group, art, &art), 0);
        }
        return count;
    }

    ArtHandle layerGroup = nullptr;
    TempFolder userData_;
};

// ---- Depth command and cut direction --------------------------------------------------------

TEST_F(MillingTest, DepthCommandTable) {
    struct DepthCase {
        const char* thickness;
        const char* depth;
        float height;
        int32_t overJoint;
        const char* name;
        const char* language;
        const char* spool;  // what is written
        bool reset;         // the last tool command is forgotten
    };
    // clang-format off
    const DepthCase cases[] = {
        {"3", "1.75", 2.0f, 0, "M", "<Korvel-2>", "JZ12;", false},   // 1.25 mm, truncated
        {"3", "1.75", 2.0f, 1, "M", "<Korvel-2>", "JZ20;", true},    // over a joint: the height
        {"3", "1.75", 1.25f, 1, "M", "<Korvel-2>", "", false},       // height not above the depth
        {"3", "1.75", 1.0f, 1, "M", "<Korvel-2>", "", false},
        {"3", "1.7", 2.0f, 0, "M", "<Korvel-2>", "JZ13;", false},    // 1.2999999 in single precision is 1.3
        {"3", "-1", 2.0f, 0, "M", "<Korvel-2>", "JZ0;", false},      // cutting depth not set
        {"3", "-1", 0.5f, 1, "M", "<Korvel-2>", "JZ5;", true},
        {"3", "1.75", 2.0f, 0, nullptr, "<Korvel-2>", "JZ0;", false},  // no condition named
        {"3", "4", 2.0f, 0, "M", "<Korvel-2>", "JZ-10;", false},     // through into the spoil board
        {"3", "1.75", 2.0f, 0, "M", "<Korvel-1>", "", false},        // the dialect has no depth command
        {"3", "1.75", 2.0f, 1, "M", "<Korvel-1>", "", false},
    };
    // clang-format on
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(std::string(c.thickness) + " - " + c.depth + " overJoint " + std::to_string(c.overJoint));
        Condition(c.thickness, c.depth);
        gSettings->microJointHeight = c.height;
        std::string tool;
        std::strcpy(gSettings->command, "<Korvel-2>");
        ASSERT_EQ(MakeToolConditionCommand("M", 0, &tool), 0);
        std::strcpy(gSettings->command, c.language);
        const std::string key = LastToolCommandKey();
        ASSERT_FALSE(key.empty());

        CloseSpool();
        ASSERT_EQ(OpenSpool(), 0);
        EXPECT_EQ(WriteMillingDepthCommand(c.name, 0, c.overJoint), 0);
        EXPECT_EQ(SpoolText(), c.spool);
        EXPECT_EQ(std::string(LastToolCommandKey()).empty(), c.reset);
        ResetLastToolCommand();
    }
}

TEST_F(MillingTest, DepthCommandReturnsAFailedRead) {
    EXPECT_NE(WriteMillingDepthCommand("no such condition", 0, 0), 0);
    EXPECT_EQ(SpoolText(), "");
}

TEST_F(MillingTest, CutDirectionTable) {
    struct DirectionCase {
        const char* plotter;
        const char* direction;
        bool forward;
    };
    const DirectionCase cases[] = {
        {"<kTarn3Milling>", "0", true},
        {"<kTarn3Milling>", "1", false},
        {"<kTarn3Milling>", "<kMediaUpCutText>", true},  // the stored default reads as 0
        {"<kTarnSeries>", "1", true},                    // other models always cut forward
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(std::string(c.plotter) + " " + c.direction);
        std::strcpy(gSettings->plotter, c.plotter);
        ASSERT_EQ(WriteConditionParam(2, 0, 0, CondCutDirection, c.direction), 0);
        bool forward = !c.forward;
        EXPECT_EQ(CatchErrors([&] { forward = IsForwardCutDirection("M", 0); }), 0);
        EXPECT_EQ(forward, c.forward);
    }
    std::strcpy(gSettings->plotter, "<kTarn3Milling>");
    EXPECT_NE(CatchErrors([&] { IsForwardCutDirection("no such condition", 0); }), 0);
}

// ---- Lead-in ----------------------------------------------------------------------------------

TEST_F(MillingTest, LeadInPointTable) {
    // Through a matrix the lead-in is 2 mm on the sheet: in document units
    // 2 mm divided by the matrix's scale.
    const RealMatrix quarterTurnTwice{0, -2, 2, 0, 50, 700};  // clockwise quarter turn, scale 2
    const RealMatrix mirrored{-1, 0, 0, 1, 300, 0};
    struct LeadInCase {
        const char* what;
        std::vector<PathSegment> shape;
        RealMatrix m;
        int32_t mirror;
        bool offset;  // the point lies off the start anchor
        RealPoint direction;  // unit direction from the start anchor when offset
        double length;
    };
    const double r = std::sqrt(0.5);
    // clang-format off
    const LeadInCase cases[] = {
        {"clockwise: inside", Rectangle(0, 0, 100, 50), kIdentity, 0, true, {float(r), float(r)}, kLeadIn},
        {"counter-clockwise: outside", Rectangle(0, 0, 100, 50, true), kIdentity, 0, true, {float(-r), float(-r)}, kLeadIn},
        // The side is judged as the plotter cuts: mirrored, neither point is on the path's own side.
        {"mirrored clockwise: inside the part, refused", Rectangle(0, 0, 100, 50), mirrored, 1, false, {0, 0}, 0},
        {"mirrored counter-clockwise: refused", Rectangle(0, 0, 100, 50, true), mirrored, 1, false, {0, 0}, 0},
        {"rotated and scaled", Rectangle(0, 0, 100, 50), quarterTurnTwice, 0, true, {float(r), float(r)}, kLeadIn / 2},
        {"thinner than the lead-in", Rectangle(0, 0, 100, 1), kIdentity, 0, false, {0, 0}, 0},
    };
    // clang-format on
    for (const LeadInCase& c : cases) {
        SCOPED_TRACE(c.what);
        gSettings->mirror = c.mirror;
        ArtHandle path = NewPath(c.shape);
        PathSegment lead{};
        ASSERT_EQ(ComputeLeadInPoint(path, c.m, &lead), 0);
        EXPECT_EQ(lead.p.h, lead.in.h);
        EXPECT_EQ(lead.p.v, lead.out.v);
        EXPECT_EQ(lead.corner, 1);
        if (!c.offset) {
            EXPECT_EQ(lead.p.h, 0.0f);
            EXPECT_EQ(lead.p.v, 0.0f);
            continue;
        }
        EXPECT_NEAR(lead.p.h, c.direction.h * c.length, 1e-4);
        EXPECT_NEAR(lead.p.v, c.direction.v * c.length, 1e-4);
    }
}

TEST_F(MillingTest, LeadInFollowsTheCurvedClosingSegment) {
    // The closing segment reaches the start along a curve whose last part
    // comes in from the upper right; the bisector of the start corner
    // follows that curve, not the closing chord along the x axis.
    std::vector<PathSegment> shape{
        PathSegment{{0, 0}, {30, 30}, {0, 0}, 1},
        Corner(0, 100),
        Corner(100, 100),
        Corner(100, 0),
    };
    ArtHandle path = NewPath(shape);
    ASSERT_EQ(InsertLeadInPoint(path, kIdentity), 0);
    const std::vector<PathSegment> s = ReadPathSegments(path);
    ASSERT_EQ(s.size(), 6u);
    // B: the closing curve (100,0) (100,0) (30,30) (0,0) at t 0.9.
    const double t = 0.9, u = 1 - t;
    const double bx = u * u * u * 100 + 3 * u * u * t * 100 + 3 * u * t * t * 30;
    const double by = 3 * u * t * t * 30;
    const double bAngle = std::atan2(by, bx);
    const double bisector = (bAngle + kPi / 2) / 2;
    EXPECT_NEAR(s[0].p.h, kLeadIn * std::cos(bisector), 1e-3);
    EXPECT_NEAR(s[0].p.v, kLeadIn * std::sin(bisector), 1e-3);
    // L, the start anchor entered straight, the contour, the start anchor
    // again with its own curve, closing straight back to L.
    EXPECT_EQ(s[0].in.h, s[0].p.h);
    EXPECT_EQ(s[0].out.v, s[0].p.v);
    EXPECT_EQ(s[1].p.h, 0.0f);
    EXPECT_EQ(s[1].in.h, 0.0f);
    EXPECT_EQ(s[1].in.v, 0.0f);
    EXPECT_EQ(s[1].out.v, 0.0f);
    EXPECT_EQ(s[2].p.v, 100.0f);
    EXPECT_EQ(s[4].p.h, 100.0f);
    EXPECT_EQ(s[4].p.v, 0.0f);
    EXPECT_EQ(s[5].p.h, 0.0f);
    EXPECT_EQ(s[5].p.v, 0.0f);
    EXPECT_EQ(s[5].in.h, 30.0f);  // the original closing curve
    EXPECT_EQ(s[5].in.v, 30.0f);
    EXPECT_EQ(s[5].out.h, 0.0f);  // and straight on to L
    EXPECT_EQ(s[5].out.v, 0.0f);
    bool closed = false;
    ASSERT_EQ(sAIPath->GetPathClosed(path, &closed), 0);
    EXPECT_TRUE(closed);
}

TEST_F(MillingTest, ALeadInOfAMirroredPlotNeverPlungesInsideThePart) {
    gSettings->mirror = 1;
    ArtHandle path = NewPath(Rectangle(0, 0, 100, 50));  // clockwise in the document, as a mirrored plot directs it
    ASSERT_EQ(InsertLeadInPoint(path, RealMatrix{-1, 0, 0, 1, 0, 0}), 0);
    const std::vector<PathSegment> s = ReadPathSegments(path);
    ASSERT_EQ(s.size(), 6u);
    // The point inside is refused: the tool enters at the start anchor.
    EXPECT_EQ(s[0].p.h, 0.0f);
    EXPECT_EQ(s[0].p.v, 0.0f);
}

TEST_F(MillingTest, LeadInOfASingularMatrixFails) {
    ArtHandle path = NewPath(Rectangle(0, 0, 100, 50));
    PathSegment lead{};
    EXPECT_EQ(ComputeLeadInPoint(path, RealMatrix{0, 0, 0, 0, 0, 0}, &lead), hostsdk::kSingularMatrixError);
    EXPECT_EQ(InsertLeadInPoint(path, RealMatrix{0, 0, 0, 0, 0, 0}), hostsdk::kSingularMatrixError);
    EXPECT_EQ(ReadPathSegments(path).size(), 4u);
}

// ---- Micro-joint split -------------------------------------------------------------------------

struct Joint {
    double start, end;  // arc length from the path's start, sheet points
};

// Arc length of every anchor of a polygon path carried through m; the
// start anchor also closes the path at the total.
std::vector<double> AnchorPositions(const std::vector<PathSegment>& s, const RealMatrix& m, double* total) {
    auto through = [&](const RealPoint& p) {
        return RealPoint{m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
    };
    std::vector<double> at;
    double run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        at.push_back(run);
        const RealPoint a = through(s[i].p), b = through(s[(i + 1) % s.size()].p);
        run += std::hypot(b.h - a.h, b.v - a.v);
    }
    *total = run;
    return at;
}

// The joints the flags describe, checked against the expected ones.
void ExpectJoints(const std::vector<PathSegment>& s, const RealMatrix& m, const std::vector<Joint>& expected) {
    double total = 0;
    const std::vector<double> at = AnchorPositions(s, m, &total);
    std::vector<double> starts, ends;
    for (size_t i = 0; i < s.size(); ++i) {
        const int32_t c = s[i].corner;
        if ((c & kJointStartFlag) != 0) {
            starts.push_back(at[i]);
            EXPECT_EQ(c & kJointInsideFlag, kJointInsideFlag) << "start anchor " << i;
        }
        if ((c & kJointEndFlag) != 0) {
            ends.push_back(i == 0 ? total : at[i]);
            EXPECT_EQ(c & kJointInsideFlag, kJointInsideFlag) << "end anchor " << i;
        }
    }
    if (!ends.empty() && ends.front() == total) ends.push_back(ends.front()), ends.erase(ends.begin());
    ASSERT_EQ(starts.size(), expected.size());
    ASSERT_EQ(ends.size(), expected.size());
    // Each split lands within a point of its length (the length search's
    // tolerance); an end is measured from where its joint really started,
    // so it may be off by the start's error too.
    for (size_t j = 0; j < expected.size(); ++j) {
        EXPECT_NEAR(starts[j], expected[j].start, 1.0) << "joint " << j;
        EXPECT_NEAR(ends[j], expected[j].end, 2.0) << "joint " << j;
    }
    // Exactly the anchors within a joint carry the inside flag.
    for (size_t i = 1; i < s.size(); ++i) {
        bool within = false, near = false;
        for (const Joint& j : expected) {
            within = within || (at[i] > j.start + 2.5 && at[i] < j.end - 2.5);
            near = near || (at[i] >= j.start - 2.5 && at[i] <= j.end + 2.5);
        }
        if (within) {
            EXPECT_NE(s[i].corner & kJointInsideFlag, 0) << "anchor " << i << " at " << at[i];
        }
        if (!near) {
            EXPECT_EQ(s[i].corner & kJointInsideFlag, 0) << "anchor " << i << " at " << at[i];
        }
    }
}

TEST_F(MillingTest, MicroJointSplitTable) {
    const double lead = kLeadIn;
    const RealMatrix halfScale{0.5, 0, 0, 0.5, 10, 20};
    struct SplitCase {
        const char* what;
        std::vector<PathSegment> shape;
        RealMatrix m;
        int32_t number;
        double jointPoints;
        int32_t leadIn;
        std::vector<Joint> joints;
    };
    // clang-format off
    const SplitCase cases[] = {
        {"square, four joints", Rectangle(0, 0, 100, 100), kIdentity, 4, 10, 0,
         {{90, 100}, {190, 200}, {290, 300}, {390, 400}}},
        {"lengths on the sheet", Rectangle(0, 0, 200, 200), halfScale, 4, 10, 0,
         {{90, 100}, {190, 200}, {290, 300}, {390, 400}}},
        {"with the lead-in the last joint is 2 mm longer", Rectangle(0, 0, 100, 100), kIdentity, 4, 10, 1,
         {{90, 100}, {190, 200}, {290, 300}, {390 - lead, 400}}},
        {"joints across corners", Rectangle(0, 0, 100, 50), kIdentity, 2, 110, 0, {{40, 150}, {190, 300}}},
        {"one joint", Rectangle(0, 0, 100, 50), kIdentity, 1, 20, 0, {{280, 300}}},
        {"joints longer than a stretch merge into one", Rectangle(0, 0, 100, 100), kIdentity, 4, 150, 0, {{0, 400}}},
    };
    // clang-format on
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        gSettings->microJointNumber = c.number;
        gSettings->microJointLength = static_cast<float>(c.jointPoints / kPointsPerMm);
        gSettings->offsetJointLength = c.leadIn;
        ArtHandle path = NewPath(c.shape);
        ASSERT_EQ(SplitPathForMicroJoints(path, c.m), 0);
        ExpectJoints(ReadPathSegments(path), c.m, c.joints);
    }
}

TEST_F(MillingTest, MicroJointSplitOfNoJointsChangesNothing) {
    gSettings->microJointNumber = 0;
    ArtHandle path = NewPath(Rectangle(0, 0, 100, 100));
    ASSERT_EQ(SplitPathForMicroJoints(path, kIdentity), 0);
    const std::vector<PathSegment> s = ReadPathSegments(path);
    ASSERT_EQ(s.size(), 4u);
    for (const PathSegment& segment : s) EXPECT_EQ(segment.corner, 1);
}

TEST_F(MillingTest, LeadInThenJointsEndAtTheLeadInPoint) {
    gSettings->offsetJointLength = 1;
    ArtHandle path = NewPath(Rectangle(0, 0, 100, 100));
    ASSERT_EQ(InsertLeadInPoint(path, kIdentity), 0);
    ASSERT_EQ(SplitPathForMicroJoints(path, kIdentity), 0);
    const std::vector<PathSegment> s = ReadPathSegments(path);
    // The last joint runs over the start corner and the lead-out: it ends
    // at the lead-in point (anchor 0), 10 pt + 2 mm long.
    double total = 0;
    const std::vector<double> at = AnchorPositions(s, kIdentity, &total);
    double lastStart = -1, lastEnd = -1;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((s[i].corner & kJointStartFlag) != 0) lastStart = at[i];
        if ((s[i].corner & kJointEndFlag) != 0) lastEnd = i == 0 ? total : std::max(lastEnd, at[i]);
    }
    EXPECT_NEAR(total - lastStart, 10 + kLeadIn, 1.0);
    EXPECT_NEAR(lastEnd, total, 2.0);
}

// ---- Joint pieces ----------------------------------------------------------------------------------

TEST_F(MillingTest, CollectedPiecesTable) {
    struct CollectCase {
        const char* what;
        std::vector<int16_t> corners;  // of the square's anchors
        int32_t reverse;
        // expected pieces, as anchor indices of the square
        std::vector<std::vector<int>> pieces;
    };
    const int16_t s = kJointStartFlag | kJointInsideFlag, e = kJointEndFlag | kJointInsideFlag,
                  in = kJointInsideFlag;
    const CollectCase cases[] = {
        {"two pieces", {1, s, e, 1, s, in, e, 1}, 0, {{1, 2}, {4, 5, 6}}},
        {"reversed", {1, s, e, 1, s, in, e, 1}, 1, {{2, 1}, {6, 5, 4}}},
        {"a piece across the start", {e, 1, 1, 1, 1, 1, s, in}, 0, {{6, 7, 0}}},
        {"a piece from the start", {s, e, 1, 1, 1, 1, 1, 1}, 0, {{0, 1}}},
        {"no joints", {1, 1, 1, 1, 1, 1, 1, 1}, 0, {}},
    };
    for (const CollectCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearMicroJointGaps();
        std::vector<PathSegment> shape = Polygon({{0, 0}, {0, 50}, {0, 100}, {50, 100}, {100, 100}, {100, 50},
                                                  {100, 0}, {50, 0}});
        for (size_t i = 0; i < shape.size(); ++i) shape[i].corner = c.corners[i];
        ArtHandle path = NewPath(shape);
        const int before = PlotLayerPaths();
        ASSERT_EQ(CollectMicroJointGaps("M", 0, path, kIdentity, c.reverse, 7), 0);
        const MicroJointGapList& list = MicroJointGaps();
        ASSERT_EQ(list.count, static_cast<int32_t>(c.pieces.size()));
        EXPECT_EQ(PlotLayerPaths() - before, list.count);  // no orphan piece
        for (int32_t g = 0; g < list.count; ++g) {
            const MicroJointGap& gap = static_cast<const MicroJointGap*>(list.block)[g];
            EXPECT_EQ(gap.sortKey, (7u << 16) | static_cast<uint32_t>(g));
            EXPECT_EQ(gap.conditionRow, 0);
            EXPECT_STREQ(gap.conditionName, "M");
            bool closed = true;
            ASSERT_EQ(sAIPath->GetPathClosed(gap.art, &closed), 0);
            EXPECT_FALSE(closed);
            const std::vector<PathSegment> piece = ReadPathSegments(gap.art);
            const std::vector<int>& want = c.pieces[static_cast<size_t>(g)];
            ASSERT_EQ(piece.size(), want.size());
            for (size_t k = 0; k < want.size(); ++k) {
                EXPECT_EQ(piece[k].p.h, shape[static_cast<size_t>(want[k])].p.h);
                EXPECT_EQ(piece[k].p.v, shape[static_cast<size_t>(want[k])].p.v);
            }
        }
    }
}

TEST_F(MillingTest, NoPiecesWhenTheHeightIsNotAboveTheDepth) {
    gSettings->microJointHeight = 1.25f;  // the depth of "M"
    ArtHandle path = NewPath(Rectangle(0, 0, 100, 100));
    ASSERT_EQ(SplitPathForMicroJoints(path, kIdentity), 0);
    ASSERT_EQ(CollectMicroJointGaps("M", 0, path, kIdentity, 0, 0), 0);
    EXPECT_EQ(MicroJointGaps().count, 0);
    gSettings->microJointHeight = 1.5f;
    ASSERT_EQ(CollectMicroJointGaps("M", 0, path, kIdentity, 0, 0), 0);
    EXPECT_EQ(MicroJointGaps().count, 4);
    ClearMicroJointGaps();
    EXPECT_EQ(MicroJointGaps().count, 0);
    EXPECT_EQ(MicroJointGaps().block, nullptr);
}

// ---- Through the writer -------------------------------------------------------------------------

// The depth commands the path writer sends at the joint flags, with the
// point the tool is at when each is sent.
struct DepthAt {
    std::string command;
    double x, y;  // points
};

std::vector<DepthAt> DepthCommands(const std::string& spool) {
    std::vector<DepthAt> out;
    double x = 0, y = 0;
    size_t at = 0;
    const double perStep = 0.025 / kMmPerPoint;
    while (at < spool.size()) {
        const size_t end = spool.find(';', at);
        if (end == std::string::npos) break;
        const std::string token = spool.substr(at, end - at);
        at = end + 1;
        double a = 0, b = 0;
        if ((token.rfind("PU", 0) == 0 || token.rfind("PD", 0) == 0) &&
            std::sscanf(token.c_str() + 2, "%lf,%lf", &a, &b) == 2) {
            x = a * perStep;
            y = b * perStep;
        } else if (token.rfind("JZ", 0) == 0) {
            out.push_back(DepthAt{token, x, y});
        }
    }
    return out;
}

TEST_F(MillingTest, WriterRaisesTheToolOverEachJointTable) {
    // A square entered at the middle of its left side: (0,50) up, right,
    // down, left, up again; 400 long. Two joints of 10 end at 200, on the
    // right side at (100,50), and at 400, the start.
    struct WriterCase {
        const char* direction;  // CutDirection
        std::vector<DepthAt> expected;
    };
    const WriterCase cases[] = {
        {"0", {{"JZ20", 100, 60}, {"JZ12", 100, 50}, {"JZ20", 0, 40}, {"JZ12", 0, 50}}},
        {"1", {{"JZ20", 0, 50}, {"JZ12", 0, 40}, {"JZ20", 100, 50}, {"JZ12", 100, 60}}},
    };
    gSettings->microJointNumber = 2;
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(std::string("CutDirection ") + c.direction);
        ClearMicroJointGaps();
        CloseSpool();
        ASSERT_EQ(OpenSpool(), 0);
        ASSERT_EQ(WriteConditionParam(2, 0, 0, CondCutDirection, c.direction), 0);
        ArtHandle path = NewPath(Polygon({{0, 50}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}));
        RealPoint last{0, 0};
        ASSERT_EQ(WritePathSegments(path, kIdentity, 0, "M", 1, 3, &last), 0);
        std::vector<DepthAt> got = DepthCommands(SpoolText());
        // The last joint ends where the path starts: its end is met either
        // as the start anchor itself (sent before the path's first move) or
        // as an anchor a little before it, sent last.
        if (!got.empty() && got.front().x == 0 && got.front().y == 0) {
            got.push_back(DepthAt{got.front().command, 0, 50});
            got.erase(got.begin());
        }
        if (c.direction[0] == '1' && got.size() == c.expected.size() && got.back().command == "JZ20") {
            got.insert(got.begin(), got.back());
            got.pop_back();
        }
        ASSERT_EQ(got.size(), c.expected.size()) << SpoolText();
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].command, c.expected[k].command) << k;
            EXPECT_NEAR(got[k].x, c.expected[k].x, 2.5) << k;
            EXPECT_NEAR(got[k].y, c.expected[k].y, 2.5) << k;
        }
        // Both joints are kept for the end of the job.
        EXPECT_EQ(MicroJointGaps().count, 2);
    }
}

// ---- Host failures -------------------------------------------------------------------------------

bool SameSegments(const std::vector<PathSegment>& a, const std::vector<PathSegment>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0) return false;
    }
    return true;
}

TEST_F(MillingTest, EveryHostFailureIsReturned) {
    // The reshaping of one path as the writer does it; each host call is
    // failed in turn at every position it is reached: the failure comes
    // back, or, if a caller may do without it, the result is the same.
    gSettings->offsetJointLength = 1;
    gSettings->microJointNumber = 6;  // the list grows once
    const RealMatrix m{0, -1, 1, 0, 0, 500};
    // The operations alone are counted and failed: nth 0 fails nothing.
    auto run = [&](const char* call, int nth, std::vector<PathSegment>* segments, int32_t* gaps, int* reached) {
        ClearMicroJointGaps();
        ArtHandle path = NewPath(Rectangle(0, 0, 100, 60));
        const int before = standin::CallCount(call);
        if (nth > 0) standin::FailCall(call, hostsdk::kOutOfMemoryError, nth);
        int32_t code = InsertLeadInPoint(path, m);
        if (code == 0) code = SplitPathForMicroJoints(path, m);
        if (code == 0) code = CollectMicroJointGaps("M", 0, path, m, 1, 2);
        standin::FailCall(call, hostsdk::kNoError);
        *reached = standin::CallCount(call) - before;
        *segments = ReadPathSegments(path);
        *gaps = MicroJointGaps().count;
        return code;
    };
    const char* calls[] = {"AI Path Suite.GetPathSegmentCount", "AI Path Suite.GetPathSegments",
                           "AI Path Suite.SetPathSegments",     "AI Path Suite.InsertPathSegments",
                           "AI Path Suite.SetPathSegmentCount", "AI Path Suite.ReversePathSegments",
                           "AI Real Bezier Suite.BezierLength", "AI Real Bezier Suite.DivideBezier",
                           "AI Real Math Suite.InvertMatrix",   "AI PathConstruction Suite.CurvesToPoints",
                           "AI Art Suite.NewArt",               "AI Block Suite.AllocateBlock",
                           "AI Block Suite.ResizeBlock"};
    for (const char* call : calls) {
        std::vector<PathSegment> reference;
        int32_t referenceGaps = 0;
        int reached = 0;
        ASSERT_EQ(run(call, 0, &reference, &referenceGaps, &reached), 0);
        ASSERT_EQ(referenceGaps, 6);
        EXPECT_GT(reached, 0) << call;
        int failures = 0;
        for (int nth = 1; nth <= reached; ++nth) {
            SCOPED_TRACE(std::string(call) + " #" + std::to_string(nth));
            std::vector<PathSegment> segments;
            int32_t gaps = 0;
            int ignored = 0;
            const int32_t code = run(call, nth, &segments, &gaps, &ignored);
            if (code != 0) {
                EXPECT_EQ(code, hostsdk::kOutOfMemoryError);
                ++failures;
            } else {
                EXPECT_TRUE(SameSegments(segments, reference));
                EXPECT_EQ(gaps, referenceGaps);
            }
        }
        EXPECT_EQ(failures, reached) << call;
    }
}

// ---- Deferred pieces ------------------------------------------------------------------------------

class DeferredJointsTest : public MillingTest {
protected:
    // A two-anchor piece from (x, 0) to (x, 10) in the list.
    void AddPiece(float x, uint32_t key, int32_t row, const char* name) {
        ArtHandle art = NewPath({Corner(x, 0), Corner(x, 10)}, false);
        MicroJointGapList& list = MicroJointGaps();
        const MicroJointGap gap{art, key, row, name};
        ASSERT_EQ(AppendToBlockArray(&gap, &list.block, sizeof gap, list.count), 0);
        ++list.count;
    }
    static std::string Steps(float points) { return FormatCommandText("%.2f", PointsToSteps(points)); }
    static std::string FormatCommandText(const char* format, float value) {
        char text[64];
        FormatC(text, sizeof text, format, static_cast<double>(value));
        return text;
    }
    static std::string Piece(float x) {
        return "PU" + Steps(x) + ",0.00;PD" + Steps(x) + "," + Steps(10) + ";";
    }
};

TEST_F(DeferredJointsTest, PiecesAreWrittenInKeyOrderAfterThePark) {
    ASSERT_EQ(DuplicateConditionOrRow(2, 0, 0, 2), 0);  // "M" row 1
    AddPiece(30, (2u << 16) | 0, 0, "M");
    AddPiece(10, (1u << 16) | 1, 0, "M");
    AddPiece(20, (1u << 16) | 1, 1, "M");
    AddPiece(5, (1u << 16) | 0, 0, "N");
    AddPiece(40, 0x80000000u, 0, "M");  // keys compare unsigned

    struct Expected {
        float x;
        const char* name;
        int32_t row;
    };
    const Expected order[] = {{5, "N", 0}, {10, "M", 0}, {20, "M", 1}, {30, "M", 0}, {40, "M", 0}};
    std::string want;
    gSettings->microJointSuspend = 1;
    gSettings->originY = 15;
    gSettings->selectionHeight = 200;
    gSettings->scaleY = 50;
    const RealPoint origin{3, 7};
    const float y = 15.0f + 7.0f + 200.0f * 50.0f / 100.0f + kSuspendParkBeyond;
    want += "PU" + Steps(y) + ",0.00;NR-1;";
    for (const Expected& e : order) {
        std::string tool;
        ASSERT_EQ(MakeToolConditionCommand(e.name, e.row, &tool), 0);
        want += "PU;" + tool + Piece(e.x);
    }
    ResetLastToolCommand();

    ASSERT_EQ(WriteDeferredMicroJoints(kIdentity, origin), 0);
    EXPECT_EQ(SpoolText(), want);
}

TEST_F(DeferredJointsTest, WithoutSuspendThereIsNoPark) {
    AddPiece(10, 0, 0, "M");
    std::string tool;
    ASSERT_EQ(MakeToolConditionCommand("M", 0, &tool), 0);
    ResetLastToolCommand();
    ASSERT_EQ(WriteDeferredMicroJoints(kIdentity, RealPoint{0, 0}), 0);
    EXPECT_EQ(SpoolText(), "PU;" + tool + Piece(10));
}

TEST_F(DeferredJointsTest, AnEmptyListWritesNothing) {
    gSettings->microJointSuspend = 1;
    ASSERT_EQ(WriteDeferredMicroJoints(kIdentity, RealPoint{0, 0}), 0);
    EXPECT_EQ(SpoolText(), "");
}

}  // namespace
}  // namespace plexant::testing
