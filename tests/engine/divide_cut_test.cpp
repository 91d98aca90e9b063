// Divide cut: the inside marking by nesting parity (and its agreement with
// the plain all-pairs marking on a crowd of shapes), the corners and divide
// points a condition's values give, and the pieces a prepared path is cut
// in, the wrap past the last anchor included.
#include "engine/divide_cut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "art/path_geometry.h"
#include "shell/model_capabilities.h"
#include "support/condition_fixture.h"
#include "support/path_art.h"

namespace plexant::testing {
namespace {

using hostsdk::ArtHandle;
using hostsdk::PathSegment;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;

// Follows paths through the steps of divide cutting. MarkInsidePaths tags nested paths,
// SplitCornersForDivideCut flags corners and inserts divide points from the values of a named
// condition, and SplitInToOutPath cuts the path at those points. PrepareDivideCutPaths does the
// marking and the splitting of corners for a whole list of records. The steps pass their findings
// on as tags on the art and as bits in a segment's corner value, so they must run in this order; a
// test that starts in the middle sets the tags or bits itself.
constexpr double kPerMm = 2.834645669291339;
constexpr int16_t kCorner = kDivideCornerFlag;
// Holds the plain corner bit as well, so a test for kCorner is true for sharp corners too.
constexpr int16_t kSharp = kDivideCornerFlag | kDivideSharpCornerFlag;
constexpr int16_t kPoint = kDividePointFlag;

// Prepares a plotter that uses divide cut and a condition list where only "D" is given divide
// values; "Off" is there for the paths that must be left alone.
class DivideCutTest : public ConditionTest {
protected:
    void SetUp() override {
        ConditionTest::SetUp();
        HoldSuites();
        std::strcpy(gSettings->plotter, "<kTarnSeries>");
        SetCurrentConditionListIndex(1);
        MakeList(1, {"D", "Off"});
        // The default for the tests: direction 0, limit 5 mm, angle 30 degrees, position 0, length
        // 3 mm.
        Values(0, 5, 30, 0, 3);
        gSettings->mirror = 0;
        gSettings->reverseInOutSide = 0;
        hostsdk::LayerHandle layer = nullptr;
        ASSERT_EQ(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &layer), 0);
        ASSERT_EQ(sAILayer->GetFirstArtOfLayer(layer, &layerGroup), 0);
        // Stops the test early if this plotter does not use divide cut, since preparation would
        // then do nothing and the later failures would mislead.
        ASSERT_EQ(UsesDivideCut(), 1);
    }
    // The DivideCut element of "D": direction, limit mm, angle, position, length mm.
    void Values(int direction, float limit, float angle, int position, float length) {
        char text[128];
        // The defaults come out as "Available=1,[0][5.0][30.0][0][3.0]". Only one decimal is kept,
        // so a finer value would be rounded on its way into the condition.
        std::snprintf(text, sizeof text, "Available=1,[%d][%.1f][%.1f][%d][%.1f]", direction, limit, angle, position,
                      length);
        ASSERT_EQ(WriteConditionParam(1, 0, 0, CondDivideCut, text), 0);
    }

    ArtHandle NewPath(const std::vector<PathSegment>& segments, bool closed = true) {
        return NewPathIn(layerGroup, segments, closed);
    }
    static bool Tagged(ArtHandle art, const char* tag) {
        char value[8];
        return sAITag->GetTag(art, tag, value, sizeof value) == 0;
    }
    // start is the anchor the path is to begin at; preparation may move the anchors round and
    // change it. The name selects the condition and may be null.
    static PlotPathRecord Record(ArtHandle art, const char* name, int16_t start = 0) {
        return PlotPathRecord{art, 0, 0, start, name};
    }

    // Arc length of each divide point along a polygon path from anchor 0.
    static std::vector<double> DividePointPositions(const std::vector<PathSegment>& s) {
        std::vector<double> at;
        double run = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            // Recorded before the next edge is added, so the value is the distance up to the point
            // itself.
            if ((s[i].corner & kPoint) != 0) at.push_back(run);
            const PathSegment& next = s[(i + 1) % s.size()];
            run += std::hypot(next.p.h - s[i].p.h, next.p.v - s[i].p.v);
        }
        return at;
    }

    ArtHandle layerGroup = nullptr;
};

// ---- Pieces ---------------------------------------------------------------------------------

TEST_F(DivideCutTest, PiecesTable) {
    // A (0,0), B (0,50), C (100,50), D (100,0) clockwise; the divide points
    // sit Length before the sharp corners.
    const PathSegment A = Corner(0, 0, kSharp), B = Corner(0, 50, kSharp), C = Corner(100, 50, kSharp),
                      D = Corner(100, 0, kSharp);
    // The points lie 10 before the corners: P1 at (0,40), for example, comes just ahead of B at
    // (0,50).
    const PathSegment P1 = Corner(0, 40, kPoint), P2 = Corner(90, 50, kPoint), P3 = Corner(100, 10, kPoint),
                      P4 = Corner(10, 0, kPoint);
    // A divide point ends two pieces, one arriving from each side. The path A, P1, B, C, D gives A
    // to P1, then B back to P1, then the rest B, C, D and on to A past the last anchor. When the
    // last divide point belongs to corner A, as in the case with four points, no rest remains.
    struct PiecesCase {
        const char* what;
        std::vector<PathSegment> path;
        bool inToOut;
        std::vector<std::vector<PathSegment>> pieces;  // anchors of each piece
    };
    // clang-format off
    const PiecesCase cases[] = {
        {"one divide point", {A, P1, B, C, D}, false, {{A, P1}, {B, P1}, {B, C, D, A}}},
        {"four: the last divide point's corner is the start",
         {A, P1, B, P2, C, P3, D, P4},
         false,
         {{A, P1}, {B, P1}, {B, P2}, {C, P2}, {C, P3}, {D, P3}, {D, P4}, {A, P4}}},
        {"in to out: reversed pieces in reverse order", {A, Corner(0, 10, kPoint), B, C, D}, true,
         {{Corner(0, 10), A}, {Corner(0, 10), B, C, D, A}}},
        {"no divide point", {A, B, C, D}, false, {{A, B, C, D, A}}},
    };
    // clang-format on
    for (const PiecesCase& c : cases) {
        SCOPED_TRACE(c.what);
        ArtHandle path = NewPath(c.path);
        if (c.inToOut) {
            // The direction reaches the splitter through this tag on the art, not through an
            // argument. With it the pieces start at the divide point and run away from it.
            ASSERT_EQ(sAITag->SetTag(path, kInToOutTag, ""), 0);
        }
        std::vector<ArtHandle> pieces;
        ASSERT_EQ(SplitInToOutPath(path, &pieces), 0);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (size_t k = 0; k < pieces.size(); ++k) {
            SCOPED_TRACE("piece " + std::to_string(k));
            // Starts as true, so the check below passes only if the host really reports an open
            // path.
            bool closed = true;
            ASSERT_EQ(sAIPath->GetPathClosed(pieces[k], &closed), 0);
            EXPECT_FALSE(closed);
            const std::vector<PathSegment> got = ReadPathSegments(pieces[k]);
            ASSERT_EQ(got.size(), c.pieces[k].size());
            for (size_t a = 0; a < got.size(); ++a) {
                // Compared exactly, because the pieces take over the path's anchors and nothing is
                // recalculated.
                EXPECT_EQ(got[a].p.h, c.pieces[k][a].p.h) << "anchor " << a;
                EXPECT_EQ(got[a].p.v, c.pieces[k][a].p.v) << "anchor " << a;
            }
        }
        // The path itself is as it was.
        const std::vector<PathSegment> after = ReadPathSegments(path);
        ASSERT_EQ(after.size(), c.path.size());
        for (size_t a = 0; a < after.size(); ++a) {
            EXPECT_EQ(after[a].p.h, c.path[a].p.h);
            EXPECT_EQ(after[a].p.v, c.path[a].p.v);
        }
    }
}

TEST_F(DivideCutTest, BackwardPieceRunsTheCurveBackwards) {
    // The curve from P (0,40) to B (0,50) bulges left; the piece B -> P
    // must run the same curve from its other end.
    const PathSegment A = Corner(0, 0, kSharp);
    // The fields are the anchor, the handle leading in, the handle leading out, and the corner
    // bits.
    const PathSegment P{{0, 40}, {0, 40}, {-5, 43}, kPoint};
    const PathSegment B{{0, 50}, {-5, 47}, {0, 50}, kSharp};
    ArtHandle path = NewPath({A, P, B, Corner(100, 50, kSharp), Corner(100, 0, kSharp)});
    std::vector<ArtHandle> pieces;
    ASSERT_EQ(SplitInToOutPath(path, &pieces), 0);
    ASSERT_EQ(pieces.size(), 3u);
    // The middle piece is the one cut backwards. Running a curve from its other end exchanges the
    // handles of each anchor; copying the anchors in reverse order alone would bend the piece
    // differently.
    const std::vector<PathSegment> back = ReadPathSegments(pieces[1]);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].p.v, 50.0f);
    EXPECT_EQ(back[0].out.h, -5.0f);  // B's in-handle leads out of B
    EXPECT_EQ(back[0].out.v, 47.0f);
    EXPECT_EQ(back[1].p.v, 40.0f);
    EXPECT_EQ(back[1].in.h, -5.0f);  // P's out-handle leads into P
    EXPECT_EQ(back[1].in.v, 43.0f);
}

// ---- Corners and divide points ---------------------------------------------------------------

TEST_F(DivideCutTest, DividePointsTable) {
    // About 8.50 and 56.69 points. The second is longer than the 50 point sides of the rectangle
    // and shorter than the 100 point ones.
    const double len3 = 3 * kPerMm, len20 = 20 * kPerMm;
    struct PointsCase {
        const char* what;
        bool inside;
        bool ccw;
        int direction;
        // A side is divided only if it is long enough: a limit of 20 mm is 56.69 points, so the
        // two sides of 50 drop out and only the points before 150 and 300 remain. The angle is
        // compared with the turn at the corner, 90 degrees here, so 85 keeps the corners and 95
        // drops them.
        float limit, angle;
        // 0 puts the point before the corner that ends a side, at 50 - 8.50 = 41.50 on the first
        // one; 1 puts it after the corner that starts the side, at 8.50.
        int position;
        // A side no longer than this has no room for the point and is skipped in the same way as
        // one below the limit.
        float length;
        std::vector<double> points;  // arc length of each divide point from A
    };
    // The 100 x 50 rectangle: corners B at 50, C at 150, D at 200, A at 300.
    // clang-format off
    const PointsCase cases[] = {
        {"inside: every corner, Length before it", true, false, 0, 5, 30, 0, 3,
         {50 - len3, 150 - len3, 200 - len3, 300 - len3}},
        {"after the corner starting the run", true, false, 0, 5, 30, 1, 3, {len3, 50 + len3, 150 + len3, 200 + len3}},
        {"in to out: the same points from the other side", true, false, 1, 5, 30, 0, 3,
         {50 - len3, 150 - len3, 200 - len3, 300 - len3}},
        {"in to out, after", true, false, 1, 5, 30, 1, 3, {len3, 50 + len3, 150 + len3, 200 + len3}},
        {"runs shorter than Limit", true, false, 0, 20, 30, 0, 3, {150 - len3, 300 - len3}},
        {"runs not longer than Length", true, false, 0, 5, 30, 0, 20, {150 - len20, 300 - len20}},
        {"turn below Angle", true, false, 0, 5, 95, 0, 3, {}},
        {"turn above Angle", true, false, 0, 5, 85, 0, 3, {50 - len3, 150 - len3, 200 - len3, 300 - len3}},
        {"an outer path's convex corners are not divided", false, false, 0, 5, 30, 0, 3, {}},
        {"nor counter-clockwise", false, true, 0, 5, 30, 0, 3, {}},
    };
    // clang-format on
    for (const PointsCase& c : cases) {
        SCOPED_TRACE(c.what);
        Values(c.direction, c.limit, c.angle, c.position, c.length);
        ArtHandle path = NewPath(Rectangle(0, 0, 100, 50, c.ccw));
        if (c.inside) {
            // Set by hand in place of MarkInsidePaths. Without the tag the path counts as an outer
            // one, and its convex corners are not divided.
            ASSERT_EQ(sAITag->SetTag(path, kInsidePathTag, ""), 0);
        }
        PlotPathRecord record = Record(path, "D");
        ASSERT_EQ(SplitCornersForDivideCut("D", kIdentity, &record), 0);
        const std::vector<PathSegment> s = ReadPathSegments(path);
        // Each divide point adds one anchor to the four corners; no corner may be lost or doubled.
        EXPECT_EQ(s.size(), 4 + c.points.size());
        const std::vector<double> at = DividePointPositions(s);
        ASSERT_EQ(at.size(), c.points.size());
        for (size_t k = 0; k < at.size(); ++k) EXPECT_NEAR(at[k], c.points[k], 1.0) << "point " << k;
        int corners = 0;
        for (const PathSegment& segment : s) corners += (segment.corner & kCorner) != 0 ? 1 : 0;
        // The inserted points must not carry the corner bit, or the count would go above four.
        EXPECT_EQ(corners, 4);
        EXPECT_EQ(s[0].p.h, 0.0f);  // the path still starts at A and runs as drawn
        EXPECT_EQ(s[0].p.v, 0.0f);
        // The tag is set only when at least one divide point was inserted.
        EXPECT_EQ(Tagged(path, kBothSidesCutTag), !c.points.empty());
        // Carries the condition's direction to SplitInToOutPath, which reads it from the art.
        EXPECT_EQ(Tagged(path, kInToOutTag), c.direction == 1);
    }
}

TEST_F(DivideCutTest, TurnsOfOneDegreeOrLessAreNoCorners) {
    struct BendCase {
        double degrees;
        bool corner;
    };
    // The values lie just beside one degree and not on it, because at exactly one degree the
    // rounding of dx to float would decide the result.
    const BendCase cases[] = {{0.5, false}, {0.99, false}, {1.01, true}, {3, true}};
    for (const BendCase& c : cases) {
        SCOPED_TRACE(c.degrees);
        // The second edge rises 100 while moving dx sideways, so it turns from the vertical by the
        // wanted angle; 1.01 degrees gives a dx of about 1.76.
        const float dx = static_cast<float>(100 * std::tan(c.degrees * 3.14159265358979 / 180));
        ArtHandle path = NewPath({Corner(0, 0), Corner(0, 100), Corner(dx, 200), Corner(200, 200), Corner(200, 0)});
        PlotPathRecord record = Record(path, "D");
        ASSERT_EQ(SplitCornersForDivideCut("D", kIdentity, &record), 0);
        int32_t corner = 0;
        // Anchor 1 is still the bend: the path has no inside tag, so no divide points were
        // inserted ahead of it.
        ASSERT_EQ(GetSegmentCorner(path, 1, &corner), 0);
        EXPECT_EQ((corner & kCorner) != 0, c.corner);
    }
}

TEST_F(DivideCutTest, StartSegmentBecomesAnchorZero) {
    ArtHandle path = NewPath(Rectangle(0, 0, 100, 50));
    ASSERT_EQ(sAITag->SetTag(path, kInsidePathTag, ""), 0);
    // Asks for a start at anchor 2, the corner C.
    PlotPathRecord record = Record(path, "D", 2);
    ASSERT_EQ(SplitCornersForDivideCut("D", kIdentity, &record), 0);
    // Once the anchors have been moved round, the old index would name a different corner, so the
    // record must be set back to 0.
    EXPECT_EQ(record.startSegment, 0);
    const std::vector<PathSegment> s = ReadPathSegments(path);
    EXPECT_EQ(s[0].p.h, 100.0f);  // C
    EXPECT_EQ(s[0].p.v, 50.0f);
    // Measured from C the divide points still sit Length before each corner.
    const double len3 = 3 * kPerMm;
    const std::vector<double> at = DividePointPositions(s);
    ASSERT_EQ(at.size(), 4u);
    // The first side from C is 50 long, which puts its point at 41.50; the last point comes 8.50
    // before the path is back at C, at 291.50.
    EXPECT_NEAR(at[0], 50 - len3, 1.0);
    EXPECT_NEAR(at[3], 300 - len3, 1.0);
}

TEST_F(DivideCutTest, PreparedRectangleIsCutInEightPieces) {
    ArtHandle path = NewPath(Rectangle(0, 0, 100, 50));
    // Needed to get any divide points at all; an untagged rectangle would come back as a single
    // piece.
    ASSERT_EQ(sAITag->SetTag(path, kInsidePathTag, ""), 0);
    PlotPathRecord record = Record(path, "D");
    ASSERT_EQ(SplitCornersForDivideCut("D", kIdentity, &record), 0);
    std::vector<ArtHandle> pieces;
    ASSERT_EQ(SplitInToOutPath(path, &pieces), 0);
    // Four corners give four divide points, and each of them ends two pieces.
    ASSERT_EQ(pieces.size(), 8u);
    // Every divide point is reached once from each side: pieces pair up at
    // their last anchors.
    for (size_t k = 0; k < pieces.size(); k += 2) {
        const std::vector<PathSegment> a = ReadPathSegments(pieces[k]), b = ReadPathSegments(pieces[k + 1]);
        EXPECT_EQ(a.back().p.h, b.back().p.h);
        EXPECT_EQ(a.back().p.v, b.back().p.v);
        // The two pieces of a pair meet at the divide point but come from different corners, so
        // neither is a copy of the other.
        EXPECT_FALSE(a.front().p.h == b.front().p.h && a.front().p.v == b.front().p.v);
    }
}

// ---- Inside marking ------------------------------------------------------------------------------

TEST_F(DivideCutTest, NestingParityTable) {
    // A path counts as inside when it lies in an odd number of others: the circle lies in one, the
    // inner square in two, the outer and the separate square in none. The reverse setting swaps
    // every answer.
    struct ParityCase {
        int32_t reverse;
        std::vector<bool> inside;  // outer, middle, inner, apart
    };
    const ParityCase cases[] = {{0, {false, true, false, false}}, {1, {true, false, true, true}}};
    for (const ParityCase& c : cases) {
        SCOPED_TRACE(c.reverse);
        gSettings->reverseInOutSide = c.reverse;
        // Listed smallest first: the order of the records does not matter.
        const std::vector<ArtHandle> paths{NewPath(Rectangle(40, 40, 20, 20)), NewPath(Circle(50, 50, 30)),
                                           NewPath(Rectangle(0, 0, 100, 100)), NewPath(Rectangle(200, 0, 50, 50))};
        std::vector<PlotPathRecord> records;
        for (ArtHandle p : paths) records.push_back(Record(p, "D"));
        ASSERT_EQ(MarkInsidePaths(records.data(), static_cast<int32_t>(records.size())), 0);
        // The expected values run from the outside in and the paths from the smallest up, hence
        // the crossed indices.
        EXPECT_EQ(Tagged(paths[2], kInsidePathTag), c.inside[0]);
        EXPECT_EQ(Tagged(paths[1], kInsidePathTag), c.inside[1]);
        EXPECT_EQ(Tagged(paths[0], kInsidePathTag), c.inside[2]);
        EXPECT_EQ(Tagged(paths[3], kInsidePathTag), c.inside[3]);
    }
}

TEST_F(DivideCutTest, InsideMarkingAgreesWithTheAllPairsMarking) {
    // A crowd of squares and circles, nested, overlapping, touching and
    // sharing edges; the marking must equal the plain form that tests every
    // pair of paths.
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> where(0, 300), size(2, 120);
    std::vector<ArtHandle> paths;
    for (int i = 0; i < 60; ++i) {
        const float x = where(random), y = where(random), s = size(random);
        if (i % 3 == 0) {
            paths.push_back(NewPath(Circle(x, y, s / 2)));
        } else {
            // Alternates the drawing direction, because the marking must not depend on the sign of
            // the area.
            paths.push_back(NewPath(Rectangle(x, y, s, s, i % 2 == 0)));
        }
        if (i % 5 == 0) paths.push_back(NewPath(Rectangle(x, y, s / 2, s / 2)));  // shares two edges
        if (i % 7 == 0) paths.push_back(NewPath(Circle(x, y, s / 2)));           // an equal copy
    }
    // The plain form: sort by |area| (stable), every later path against every earlier one.
    struct Entry {
        ArtHandle path;
        float area;
        int flag;
    };
    std::vector<Entry> list;
    for (ArtHandle p : paths) {
        float area = 0;
        ASSERT_EQ(sAIPath->GetPathArea(p, &area), 0);
        // The area's sign follows the drawing direction, so only its size can be used for sorting.
        list.push_back(Entry{p, std::fabs(area), 0});
    }
    // Repeated passes from the back bring the largest areas to the front. The strict comparison
    // leaves equal areas in their original order, which matters for the equal copies.
    for (size_t pass = 0; pass < list.size(); ++pass)
        for (size_t i = list.size() - 1; i > 0; --i)
            if (list[i - 1].area < list[i].area) std::swap(list[i - 1], list[i]);
    int marked = 0;
    for (size_t k = 0; k < list.size(); ++k) {
        // Entry k has already been compared with everything larger, so its flag is final when it
        // is used here.
        for (size_t j = k + 1; j < list.size(); ++j) {
            int32_t inside = 0;
            ASSERT_EQ(IsPathInsidePath(list[j].path, list[k].path, &inside), 0);
            // A path takes the opposite flag of the innermost path around it. For three nested
            // paths, the innermost goes from 0 to 1 against the outer one and back to 0 against
            // the middle one, which already has 1.
            if (inside != 0 && list[j].flag == list[k].flag) list[j].flag ^= 1;
        }
    }
    std::vector<PlotPathRecord> records;
    // Handed over in the order of creation, not sorted, so the marking has to find its own order.
    for (ArtHandle p : paths) records.push_back(Record(p, "D"));
    ASSERT_EQ(MarkInsidePaths(records.data(), static_cast<int32_t>(records.size())), 0);
    for (const Entry& e : list) {
        EXPECT_EQ(Tagged(e.path, kInsidePathTag), e.flag != 0);
        marked += e.flag;
    }
    // Guards against a crowd without nesting, where both methods would agree on marking nothing.
    EXPECT_GT(marked, 5);  // the crowd really nests
}

// ---- Host failures -------------------------------------------------------------------------------

TEST_F(DivideCutTest, EveryHostFailureIsReturned) {
    // Preparation and split of an in-to-out hole; each host call is failed
    // in turn at every position it is reached.
    Values(1, 5, 30, 0, 3);
    // What a run leaves behind, read back as plain segments so that runs on different art can be
    // compared.
    struct Result {
        std::vector<PathSegment> hole;
        std::vector<std::vector<PathSegment>> pieces;
    };
    // The operations alone are counted and failed: nth 0 fails nothing.
    auto run = [&](const char* call, int nth, Result* result, int* reached) {
        // New art for each run, since preparation changes the anchors and tags of the paths it
        // works on.
        ArtHandle outer = NewPath(Rectangle(0, 0, 300, 300));
        ArtHandle hole = NewPath(Rectangle(50, 50, 100, 50));
        // The hole starts at anchor 1, so the step that moves the start to anchor 0 is also part
        // of the run.
        std::vector<PlotPathRecord> records{Record(outer, "D"), Record(hole, "D", 1)};
        // Counted from here, so the calls that built the two rectangles are left out.
        const int before = standin::CallCount(call);
        if (nth > 0) standin::FailCall(call, hostsdk::kOutOfMemoryError, nth);
        int32_t code = PrepareDivideCutPaths(kIdentity, records.data(), 2);
        std::vector<ArtHandle> pieces;
        // The split is tried only on a path that was fully prepared; otherwise the first error is
        // kept.
        if (code == 0) code = SplitInToOutPath(hole, &pieces);
        // Ends the injected failure before the results are read, because reading them uses some of
        // the same host calls.
        standin::FailCall(call, hostsdk::kNoError);
        *reached = standin::CallCount(call) - before;
        result->hole = ReadPathSegments(hole);
        result->pieces.clear();
        for (ArtHandle p : pieces) result->pieces.push_back(ReadPathSegments(p));
        return code;
    };
    const char* calls[] = {"AI Path Suite.GetPathSegmentCount", "AI Path Suite.GetPathSegments",
                           "AI Path Suite.SetPathSegments",     "AI Path Suite.InsertPathSegments",
                           "AI Path Suite.SetPathSegmentCount", "AI Path Suite.ReversePathSegments",
                           "AI Path Suite.GetPathArea",         "AI Path Suite.GetPathClosed",
                           "AI Path Suite.SetPathClosed",       "AI Real Bezier Suite.BezierLength",
                           "AI Real Bezier Suite.DivideBezier", "AI Real Math Suite.InvertMatrix",
                           "AI PathConstruction Suite.CurvesToPoints", "AI Tag Suite.GetTag",
                           "AI Tag Suite.SetTag",               "AI Art Suite.NewArt"};
    for (const char* call : calls) {
        // The run without a failure supplies both the expected result and the number of times the
        // call is reached.
        Result reference;
        int reached = 0;
        ASSERT_EQ(run(call, 0, &reference, &reached), 0);
        ASSERT_EQ(reference.pieces.size(), 8u);
        // A call that is never reached would leave the loop below empty and let the final count
        // pass with 0 equal to 0.
        EXPECT_GT(reached, 0) << call;
        int failures = 0;
        for (int nth = 1; nth <= reached; ++nth) {
            SCOPED_TRACE(std::string(call) + " #" + std::to_string(nth));
            Result result;
            int ignored = 0;
            const int32_t code = run(call, nth, &result, &ignored);
            // The code must be the injected one; a failure turned into some other error does not
            // pass.
            if (code != 0) {
                EXPECT_EQ(code, hostsdk::kOutOfMemoryError);
                ++failures;
                continue;
            }
            // Done without the failed call: the same result.
            ASSERT_EQ(result.hole.size(), reference.hole.size());
            ASSERT_EQ(result.pieces.size(), reference.pieces.size());
            for (size_t k = 0; k < result.pieces.size(); ++k) {
                ASSERT_EQ(result.pieces[k].size(), reference.pieces[k].size());
                for (size_t a = 0; a < result.pieces[k].size(); ++a) {
                    EXPECT_EQ(result.pieces[k][a].p.h, reference.pieces[k][a].p.h);
                    EXPECT_EQ(result.pieces[k][a].p.v, reference.pieces[k][a].p.v);
                }
            }
        }
        // Each position has to report its failure. A call whose error was ignored is caught here
        // even if the result came out the same.
        EXPECT_EQ(failures, reached) << call;
    }
}

// ---- Preparation --------------------------------------------------------------------------------

TEST_F(DivideCutTest, PreparationTouchesOnlyNamedClosedPathsWithDivideCut) {
    ArtHandle outer = NewPath(Rectangle(0, 0, 300, 300));
    ArtHandle hole = NewPath(Rectangle(50, 50, 100, 50));
    ArtHandle open = NewPath(Rectangle(200, 50, 50, 50), false);
    ArtHandle unnamed = NewPath(Rectangle(50, 150, 100, 50));
    ArtHandle off = NewPath(Rectangle(50, 220, 100, 50));
    // unnamed and off both start at anchor 1, so a start that was moved by mistake would show in
    // their records.
    std::vector<PlotPathRecord> records{Record(outer, "D"), Record(hole, "D", 1), Record(open, "D"),
                                        Record(unnamed, nullptr, 1), Record(off, "Off", 1)};
    ASSERT_EQ(PrepareDivideCutPaths(kIdentity, records.data(), static_cast<int32_t>(records.size())), 0);
    EXPECT_TRUE(Tagged(hole, kInsidePathTag));
    EXPECT_TRUE(Tagged(hole, kBothSidesCutTag));
    // Four corners and four divide points.
    EXPECT_EQ(ReadPathSegments(hole).size(), 8u);
    EXPECT_EQ(records[1].startSegment, 0);
    EXPECT_FALSE(Tagged(outer, kBothSidesCutTag));  // its convex corners need no divide
    for (ArtHandle p : {open, unnamed, off}) {
        EXPECT_FALSE(Tagged(p, kBothSidesCutTag));
        EXPECT_EQ(ReadPathSegments(p).size(), 4u);
    }
    // The start anchor is only moved for paths that are prepared; the skipped ones keep both their
    // anchors and their index.
    EXPECT_EQ(records[3].startSegment, 1);
    EXPECT_EQ(records[4].startSegment, 1);
}

TEST_F(DivideCutTest, NothingIsPreparedWhereDivideCutIsNotUsed) {
    // Neither plotter uses divide cut, so the call has to succeed without doing anything, although
    // the condition itself has valid values.
    for (const char* plotter : {"<kRovaSeries>", "<kTarn3Milling>"}) {
        SCOPED_TRACE(plotter);
        std::strcpy(gSettings->plotter, plotter);
        ArtHandle outer = NewPath(Rectangle(0, 0, 300, 300));
        ArtHandle hole = NewPath(Rectangle(50, 50, 100, 50));
        std::vector<PlotPathRecord> records{Record(outer, "D"), Record(hole, "D", 1)};
        ASSERT_EQ(PrepareDivideCutPaths(kIdentity, records.data(), 2), 0);
        EXPECT_FALSE(Tagged(hole, kInsidePathTag));
        EXPECT_EQ(ReadPathSegments(hole).size(), 4u);
        // Without preparation the path keeps its own start, so the index must stay valid for the
        // untouched anchors.
        EXPECT_EQ(records[1].startSegment, 1);
    }
}

TEST_F(DivideCutTest, MissingConditionIsAnError) {
    ArtHandle path = NewPath(Rectangle(0, 0, 100, 50));
    std::vector<PlotPathRecord> records{Record(path, "no such condition")};
    EXPECT_NE(PrepareDivideCutPaths(kIdentity, records.data(), 1), 0);
    // Filled with ones so that the check after the failed read can tell a cleared length from one
    // that was never written.
    DivideCutValues values{1, 1, 1, 1, 1};
    EXPECT_NE(ReadDivideCutValues("no such condition", &values), 0);
    EXPECT_EQ(values.length, 0.0f);
}

}  // namespace
}  // namespace plexant::testing
