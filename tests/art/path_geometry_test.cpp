// Path geometry on stand-in document paths: orientation, reversing and
// moving the start, corner flags, inside tests and nested directions,
// splitting at an arc length, and the three approximations checked against
// the exact curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/path_geometry.h"
#include "art/plot_units.h"
#include "engine/engine_fixture.h"
#include "engine/step_size.h"
#include "host/document/document.h"
#include "shell/host_memory.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/curve_checks.h"
#include "support/path_art.h"

namespace plexant::testing {
namespace {

using hostsdk::ArtHandle;
using hostsdk::HostBlock;
using hostsdk::PathSegment;
using hostsdk::RealBezier;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;

constexpr double kPathPi = 3.14159265358979323846;
// Handle length per unit of radius with which one cubic curve closely follows a quarter circle; a
// radius of 100 needs handles of about 55.2.
constexpr float kKappa = 0.5522847498f;
// Plotter resolution used throughout these tests: 0.025 mm per step, or 40 steps to the
// millimetre.
constexpr float kStepMm = 0.025f;

double Distance(const RealPoint& a, const RealPoint& b) { return std::hypot(a.h - b.h, a.v - b.v); }

// Returns n + 1 points at equal parameter intervals, both ends included. The spacing is even in
// the parameter, not in arc length.
std::vector<RealPoint> Sampled(const RealBezier& b, int n = 400) {
    std::vector<RealPoint> out;
    for (int i = 0; i <= n; ++i) out.push_back(ExactBezierPoint(b, static_cast<double>(i) / n));
    return out;
}

// The way back from record values to document points: steps to millimetres, then millimetres to
// points. It lets recorded shapes be compared with exact curves.
double StepsToPointsHere(double steps) { return steps * kStepMm / kMmPerPoint; }

class PathGeometryTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set after the base class has prepared the settings. Mirroring flips the orientation seen
        // on the plotter, so the tests start from a known state.
        gSettings->mirror = 0;
        sAIRealMath->SetMatrixIdentity(&identity);
    }

    void TearDown() override {
        // The functions under test receive the address of this field and may allocate or grow the
        // block behind it. One release here therefore covers however many calls a test made, and
        // it comes before the base teardown.
        FreeBlock(records);
        records = nullptr;
        EngineTest::TearDown();
    }

    // Adds a path to the first layer and returns its handle. It writes to the document model
    // directly and not through the path suite, so a failure injected into that suite cannot
    // disturb the set-up.
    static ArtHandle NewPath(const std::vector<PathSegment>& segments, bool closed, bool selected = false) {
        standin::Document& doc = standin::CurrentDocument();
        // A fresh document, or one just reset by a test, may have no layer yet to put the path in.
        if (doc.LayerCount() == 0) doc.InsertLayer(0, "Layer 1");
        const standin::ArtId id = doc.NewArt(standin::ArtType::Path, doc.NthLayer(0), 0);
        standin::Art* art = doc.GetArt(id);
        for (const PathSegment& s : segments) {
            art->segments.edit().push_back(standin::Segment{{s.p.h, s.p.v}, {s.in.h, s.in.v}, {s.out.h, s.out.v},
                                                            static_cast<decltype(standin::Segment::corner)>(s.corner)});
        }
        art->closed = closed;
        if (selected) art->attributes |= standin::kArtSelected;
        // The handle is the art's id in pointer form, not an address, so it must not be
        // dereferenced.
        return reinterpret_cast<ArtHandle>(static_cast<uintptr_t>(id));
    }

    // Fetches the segments through the path suite, so an injected failure that is still armed
    // would hit this read too. Tests that inject failures disarm them first.
    static std::vector<PathSegment> Read(ArtHandle path) {
        int16_t count = 0;
        EXPECT_EQ(sAIPath->GetPathSegmentCount(path, &count), 0);
        std::vector<PathSegment> segments(static_cast<size_t>(count));
        // An empty path yields an empty vector, and no segment range is requested for it.
        if (count > 0) {
            EXPECT_EQ(sAIPath->GetPathSegments(path, 0, count, segments.data()), 0);
        }
        return segments;
    }

    // Fetch this again after each store or approximation: those take the block by address, so
    // growth may move it and leave an older pointer dangling.
    const SegmentRecord* Records() const { return static_cast<const SegmentRecord*>(records); }

    RealMatrix identity{};
    HostBlock records = nullptr;
};

TEST_F(PathGeometryTest, IndicesWrap) {
    // Four is the last index of five, so the next one wraps to 0. Likewise the predecessor of 0 is
    // 4.
    EXPECT_EQ(NextIndex(4, 5), 0);
    EXPECT_EQ(NextIndex(2, 5), 3);
    EXPECT_EQ(PrevIndex(0, 5), 4);
    EXPECT_EQ(PrevIndex(3, 5), 2);
}

TEST_F(PathGeometryTest, OrientationOfSquaresAndCircles) {
    struct Case {
        const char* name;
        std::vector<PathSegment> segments;
        bool clockwise;
        double area;  // of the outline, clockwise positive
    };
    const Case cases[] = {
        {"clockwise square", Square(0, 0, 10, true), true, 100},
        {"counter-clockwise square", Square(0, 0, 10, false), false, -100},
        {"clockwise circle", Circle(50, 50, 40, true), true, kPathPi * 1600},
        {"counter-clockwise circle", Circle(50, 50, 40, false), false, -kPathPi * 1600},
    };
    for (const Case& c : cases) {
        const ArtHandle p = NewPath(c.segments, true);
        float area = 0;
        ASSERT_EQ(PathSignedArea(p, &area), 0) << c.name;
        // Flattened with flatness 1: the chords cut off at most perimeter x 1.
        const double perimeter = c.segments[0].corner ? 40 : 2 * kPathPi * 40;
        EXPECT_NEAR(area, c.area, perimeter) << c.name;
        EXPECT_EQ(IsClockwise(p), c.clockwise) << c.name;
        // Mirroring must invert the plotter's view only. It is switched off again within the same
        // pass, so the next shape starts unmirrored.
        gSettings->mirror = 1;
        EXPECT_EQ(IsClockwiseOnPlotter(p), !c.clockwise) << c.name;
        gSettings->mirror = 0;
        EXPECT_EQ(IsClockwiseOnPlotter(p), c.clockwise) << c.name;
    }
}

TEST_F(PathGeometryTest, ReverseKeepsTheFirstAnchorAndTheCurves) {
    // Counter-clockwise to begin with, so the reversed path must report clockwise below. The
    // vector also serves as the untouched reference.
    std::vector<PathSegment> original = Circle(0, 0, 30, false);
    const ArtHandle p = NewPath(original, true);
    ASSERT_EQ(ReversePath(p), 0);
    const std::vector<PathSegment> reversed = Read(p);
    ASSERT_EQ(reversed.size(), 4u);
    // A, B, C, D becomes A, D, C, B.
    const int order[] = {0, 3, 2, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(reversed[i].p.h, original[order[i]].p.h);
        EXPECT_EQ(reversed[i].p.v, original[order[i]].p.v);
    }
    // The curve from A to D now is the one from D to A, run backwards.
    const RealBezier forward{original[3].p, original[3].out, original[0].in, original[0].p};
    const RealBezier backward{reversed[0].p, reversed[0].out, reversed[1].in, reversed[1].p};
    for (int i = 0; i <= 8; ++i) {
        // Backwards means that parameter t on the new curve meets 1 - t on the old one. Comparing
        // points also catches in and out handles that were not swapped, which the anchors alone
        // would miss.
        EXPECT_LT(Distance(ExactBezierPoint(backward, i / 8.0), ExactBezierPoint(forward, 1 - i / 8.0)), 1e-3);
    }
    EXPECT_FALSE(IsClockwise(NewPath(original, true)));
    EXPECT_TRUE(IsClockwise(p));

    const ArtHandle open = NewPath(original, false);
    // An open path is accepted with a result of 0 but keeps its order.
    ASSERT_EQ(ReversePath(open), 0);
    EXPECT_EQ(Read(open)[1].p.v, original[1].p.v);
}

TEST_F(PathGeometryTest, RotatePathStartMovesTheFirstSegmentOfClosedPathsOnly) {
    const std::vector<PathSegment> square = Square(0, 0, 10, true);
    const ArtHandle p = NewPath(square, true);
    // Index 2 becomes the new start, so new segment i is old segment (i + 2) % 4: the order 0, 1,
    // 2, 3 turns into 2, 3, 0, 1.
    ASSERT_EQ(RotatePathStart(p, 2), 0);
    std::vector<PathSegment> s = Read(p);
    ASSERT_EQ(s.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s[i].p.h, square[(i + 2) % 4].p.h);
    // Four segments allow the starts 0 to 3. The count itself is already out of range, as is a
    // negative index.
    EXPECT_EQ(RotatePathStart(p, 4), hostsdk::kBadParameterError);
    EXPECT_EQ(RotatePathStart(p, -1), hostsdk::kBadParameterError);
    EXPECT_EQ(Read(p)[0].p.h, square[2].p.h);  // unchanged by the refusals
    const ArtHandle open = NewPath(square, false);
    // For an open path a new start would change the drawn line, so the call succeeds and leaves it
    // alone.
    ASSERT_EQ(RotatePathStart(open, 2), 0);
    EXPECT_EQ(Read(open)[0].p.h, square[0].p.h);
}

TEST_F(PathGeometryTest, CornerFlagsAreOredIntoTheCornerField) {
    const ArtHandle p = NewPath({Corner(0, 0), Corner(10, 0)}, false);
    // The flags accumulate. The corner starts at 1, and setting 4 and then 0x20 gives 37 without
    // clearing what was there.
    ASSERT_EQ(SetSegmentCorner(p, 1, 4), 0);
    ASSERT_EQ(SetSegmentCorner(p, 1, 0x20), 0);
    int32_t corner = 0;
    ASSERT_EQ(GetSegmentCorner(p, 1, &corner), 0);
    EXPECT_EQ(corner, 1 | 4 | 0x20);
    // Index 2 is just past the end of a two-segment path. The output is zeroed along with the
    // error, so the 37 from the previous call does not linger.
    EXPECT_EQ(GetSegmentCorner(p, 2, &corner), hostsdk::kBadParameterError);
    EXPECT_EQ(corner, 0);
}

TEST_F(PathGeometryTest, AnglesAndStraightness) {
    const RealPoint o{0, 0};
    // The angle is signed: turning from the first arm to the second is positive counter-clockwise,
    // and swapping the arms flips the sign.
    EXPECT_NEAR(AngleAtVertex({1, 0}, o, {0, 1}), kPathPi / 2, 1e-9);
    EXPECT_NEAR(AngleAtVertex({0, 1}, o, {1, 0}), -kPathPi / 2, 1e-9);
    // An arm of zero length has no direction. The answer is then defined as 0.
    EXPECT_EQ(AngleAtVertex(o, o, {1, 0}), 0);
    // Straight through gives pi; a handle on its anchor is replaced by a point of the curve.
    const RealBezier in{{0, 0}, {3, 0}, {10, 0}, {10, 0}};
    EXPECT_NEAR(TurnAngleAtAnchor(in, RealBezier{{10, 0}, {13, 0}, {17, 0}, {20, 0}}), kPathPi, 1e-6);
    // Straight on is 180 degrees, a left turn of 90 gives 270 and the matching right turn gives
    // 90, so the result tells the sides apart without a sign.
    EXPECT_NEAR(TurnAngleAtAnchor(in, RealBezier{{10, 0}, {10, 5}, {10, 8}, {10, 10}}), 1.5 * kPathPi, 1e-6);
    EXPECT_NEAR(TurnAngleAtAnchor(in, RealBezier{{10, 0}, {10, -5}, {10, -8}, {10, -10}}), 0.5 * kPathPi, 1e-6);

    // Places the first handle 30 long at the given angle to a chord of length 100, with the second
    // handle on the chord. Only the angle varies between cases.
    auto handleOff = [](double degrees) {
        const double a = degrees * kPathPi / 180;
        return RealBezier{{0, 0}, {static_cast<float>(30 * std::cos(a)), static_cast<float>(30 * std::sin(a))},
                          {70, 0}, {100, 0}};
    };
    struct Case {
        const char* name;
        RealBezier b;
        bool straight;
    };
    // The two small angles bracket the tolerance. At 0.05 degrees the handle lies about 0.026 off
    // the chord and passes; at 0.2 degrees it lies about 0.105 off and does not. A handle on the
    // chord's line but pointing away from the other end also counts as not straight.
    const Case cases[] = {
        {"handles on the chord", RealBezier{{0, 0}, {30, 0}, {70, 0}, {100, 0}}, true},
        {"handles on the anchors", RealBezier{{0, 0}, {0, 0}, {100, 50}, {100, 50}}, true},
        {"handle 0.05 degrees off", handleOff(0.05), true},
        {"handle 0.2 degrees off", handleOff(0.2), false},
        {"handle pointing back", RealBezier{{0, 0}, {-30, 0}, {70, 0}, {100, 0}}, false},
        {"arc", RealBezier{{0, 0}, {0, 50}, {100, 50}, {100, 0}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsBezierStraight(c.b), c.straight) << c.name;
}

TEST_F(PathGeometryTest, NearestAnchorKeepsTheFirstOfEqualDistances) {
    const ArtHandle p = NewPath(Square(0, 0, 10, true), true);  // (0,0) (0,10) (10,10) (10,0)
    int16_t index = -1;
    float distance = 0;
    // Anchors 1 and 2 are both 5 away from (5, 10), so the lower index has to win.
    ASSERT_EQ(NearestAnchor(p, RealPoint{5, 10}, &index, &distance), 0);
    EXPECT_EQ(index, 1);
    EXPECT_FLOAT_EQ(distance, 5);
    // Distances are capped at 10000. All four anchors lie farther off than that, so the answer is
    // index 0 with the cap itself as the distance.
    ASSERT_EQ(NearestAnchor(p, RealPoint{20000, 0}, &index, &distance), 0);
    EXPECT_EQ(index, 0);
    EXPECT_FLOAT_EQ(distance, 10000);
}

TEST_F(PathGeometryTest, InsideTests) {
    const ArtHandle square = NewPath(Square(0, 0, 100, true), true);
    // Neither closed nor drawn in the same direction as the other square. The test must treat it
    // as closed and give the same answers for both.
    const ArtHandle openSquare = NewPath(Square(0, 0, 100, false), false);
    struct Case {
        RealPoint point;
        int32_t inside;
    };
    // The point (0, 0) sits on an anchor and counts as outside, while (99, 1), one unit in from
    // two edges, counts as inside.
    for (const Case& c : {Case{{50, 50}, 1}, Case{{150, 50}, 0}, Case{{0, 0}, 0}, Case{{99, 1}, 1}}) {
        for (ArtHandle outline : {square, openSquare}) {
            int32_t inside = -1;
            ASSERT_EQ(IsPointInsideOutline(outline, c.point, &inside), 0);
            EXPECT_EQ(inside, c.inside) << c.point.h << "," << c.point.v;
        }
    }
    int32_t inside = -1;
    ASSERT_EQ(IsPathInsidePath(NewPath(Circle(50, 50, 30, true), true), square, &inside), 0);
    EXPECT_EQ(inside, 1);
    // This square runs from 80 to 120 and overlaps the outline's corner only. Being partly inside
    // is not enough.
    ASSERT_EQ(IsPathInsidePath(NewPath(Square(80, 80, 40, true), true), square, &inside), 0);
    EXPECT_EQ(inside, 0);
    // An empty path has no point that could be inside, and an empty outline encloses nothing. Both
    // give 0 without an error.
    ASSERT_EQ(IsPathInsidePath(NewPath({}, true), square, &inside), 0);
    EXPECT_EQ(inside, 0);
    ASSERT_EQ(IsPointInsideOutline(NewPath({}, true), RealPoint{0, 0}, &inside), 0);
    EXPECT_EQ(inside, 0);
}

// A path's inside test takes each of its points as the one-point test does,
// points on an edge or an anchor of the outline and inside a doubly wound
// part among them.
TEST_F(PathGeometryTest, PathInsideTestAgreesWithThePointTest) {
    // clang-format off
    const std::vector<std::vector<PathSegment>> outlines = {
        Polygon({{0, 0}, {40, 0}, {40, 40}, {20, 20}, {0, 40}}),                  // a notch on a diagonal
        Polygon({{20, 45}, {32, 5}, {0, 30}, {40, 30}, {8, 5}}),                   // a pentagram
        Polygon({{0, 0}, {40, 0}, {40, 20}, {10, 20}, {10, 10}, {30, 10}, {30, 40}, {0, 40}}),  // crosses itself
        Circle(20, 20, 15),
    };
    // clang-format on
    for (size_t o = 0; o < outlines.size(); ++o) {
        const ArtHandle outer = NewPath(outlines[o], true);
        // Visits 21 x 21 points from -5 to 45. Multiples of 2.5 are exact in float, so the loop
        // does reach 45 and grid points fall exactly on edges and anchors, where the two tests
        // could most easily disagree.
        for (float h = -5; h <= 45; h += 2.5f) {
            for (float v = -5; v <= 45; v += 2.5f) {
                int32_t expected = -1, inside = -1;
                ASSERT_EQ(IsPointInsideOutline(outer, RealPoint{h, v}, &expected), 0);
                // A path with a single anchor reduces the path test to one point, which makes the
                // two answers directly comparable.
                ASSERT_EQ(IsPathInsidePath(NewPath({Corner(h, v)}, true), outer, &inside), 0);
                EXPECT_EQ(inside, expected) << "outline " << o << " at " << h << "," << v;
            }
        }
    }
}

// Three nested squares, drawn in a muddled order and direction, alternate
// by nesting: outermost counter-clockwise for direction 1.
TEST_F(PathGeometryTest, NestedPathsAlternateDirections) {
    for (int32_t direction : {1, 0}) {
        // SetPathDirections works on the selected paths, so those of the first pass have to be
        // gone before the second begins.
        standin::ResetCurrentDocument();
        const ArtHandle middle = NewPath(Square(20, 20, 60, true), true, true);
        const ArtHandle inner = NewPath(Square(40, 40, 20, false), true, true);
        const ArtHandle outer = NewPath(Square(0, 0, 100, true), true, true);
        // Lies outside the other three, so it is an outermost path itself and must take the same
        // direction as the big square.
        const ArtHandle apart = NewPath(Square(200, 0, 10, true), true, true);
        ASSERT_EQ(SetPathDirections(direction), 0);
        // Direction 1 makes the outermost paths counter-clockwise and 0 makes them clockwise. Each
        // level of nesting inverts that, so the inner square at depth two agrees with the outer
        // one again.
        const bool outerClockwise = direction == 0;
        EXPECT_EQ(IsClockwise(outer), outerClockwise) << direction;
        EXPECT_EQ(IsClockwise(middle), !outerClockwise) << direction;
        EXPECT_EQ(IsClockwise(inner), outerClockwise) << direction;
        EXPECT_EQ(IsClockwise(apart), outerClockwise) << direction;
    }
}

// The new anchor lies at the asked arc length (within a point) measured
// after the matrix, never past the segment's end, and the curve keeps its shape.
TEST_F(PathGeometryTest, SplitAtLengthPutsTheAnchorWhereAskedAndKeepsTheShape) {
    const std::vector<PathSegment> segments{PathSegment{{0, 0}, {0, 0}, {40, 90}, 1},
                                            PathSegment{{150, 20}, {120, -60}, {150, 20}, 1}};
    RealMatrix m{};
    sAIRealMath->SetMatrixTranslate(&m, 10, -5);
    // The scale applies after the translation: the end anchor (150, 20) goes to (160, 15) and then
    // to (320, 22.5). The axes scale differently, so lengths before and after the matrix are not
    // simply proportional.
    sAIRealMath->ConcatScale(&m, 2, 1.5f);
    RealBezier carried{segments[0].p, segments[0].out, segments[1].in, segments[1].p};
    const RealBezier original = carried;
    // The function gets the path in its own coordinates and the same curve already carried through
    // the matrix. The two must match, because the length is measured on the carried curve while
    // the split is made in the path.
    sAIRealBezier->TransformBezier(&carried, &m);
    float total = 0;
    ASSERT_EQ(sAIRealBezier->BezierLength(&carried, 0.001f, &total), 0);
    const std::vector<RealPoint> shape = Sampled(original, 2000);

    // Covers both ends, points close to them and two lengths out of range. Total + 50 has to act
    // like total, and -10 like 0.
    for (float length : {0.0f, 1.0f, total / 2, total - 0.5f, total, total + 50, -10.0f}) {
        SCOPED_TRACE(length);
        // Each length gets a fresh path, because a split leaves an additional anchor behind.
        const ArtHandle p = NewPath(segments, false);
        ASSERT_EQ(SplitSegmentAtLength(p, m, 0, carried, length), 0);
        const std::vector<PathSegment> s = Read(p);
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[1].corner, 1);
        RealBezier first{s[0].p, s[0].out, s[1].in, s[1].p};
        const RealBezier second{s[1].p, s[1].out, s[2].in, s[2].p};
        // Only the part before the new anchor is carried through the matrix, since that is the
        // space in which the asked length is measured.
        sAIRealBezier->TransformBezier(&first, &m);
        float measured = 0;
        ASSERT_EQ(sAIRealBezier->BezierLength(&first, 0.001f, &measured), 0);
        EXPECT_NEAR(measured, std::fmin(std::fmax(length, 0.0f), total), 1.0f);
        // The first part is built again here because the copy above has been transformed. The
        // shape is compared in the path's own coordinates.
        for (const RealBezier& part : {RealBezier{s[0].p, s[0].out, s[1].in, s[1].p}, second}) {
            for (const RealPoint& q : Sampled(part, 50)) EXPECT_LT(DistanceToPolyline(q, shape), 0.05);
        }
    }
}

TEST_F(PathGeometryTest, SplitOfTheClosingSegmentAppendsAndASingularMatrixIsReported) {
    const ArtHandle triangle = NewPath({Corner(0, 0), Corner(100, 0), Corner(100, 100)}, true);
    const RealBezier closing{{100, 100}, {100, 100}, {0, 0}, {0, 0}};
    // Segment 2 runs from the third anchor back to the first and is about 141.4 long. Half of
    // that, about 70.7, falls at (50, 50).
    ASSERT_EQ(SplitSegmentAtLength(triangle, identity, 2, closing, 100 * std::sqrt(2.0f) / 2), 0);
    std::vector<PathSegment> s = Read(triangle);
    ASSERT_EQ(s.size(), 4u);
    // The new anchor follows the last one, so it lands at index 3 and the existing indices stay as
    // they were.
    EXPECT_NEAR(s[3].p.h, 50, 1);
    EXPECT_NEAR(s[3].p.v, 50, 1);

    RealMatrix singular = identity;
    // A horizontal scale of 0 flattens the plane onto a line, so the matrix has no inverse with
    // which to take the split back into the path's coordinates.
    sAIRealMath->ConcatScale(&singular, 0, 1);
    const ArtHandle p = NewPath({Corner(0, 0), Corner(100, 0)}, false);
    EXPECT_EQ(SplitSegmentAtLength(p, singular, 0, RealBezier{{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 10),
              hostsdk::kSingularMatrixError);
    // The error must come before any insertion: the path still has its two segments.
    EXPECT_EQ(Read(p).size(), 2u);
}

// Every host call of the path changes failing in turn: each run ends in
// success or in the host's code, and a failed rotation loses nothing.
TEST_F(PathGeometryTest, HostFailuresAreReturnedAndARotationLosesNothing) {
    const char* calls[] = {"AI Path Suite.GetPathSegmentCount", "AI Path Suite.GetPathSegments",
                           "AI Path Suite.SetPathSegments",     "AI Path Suite.GetPathClosed",
                           "AI Path Suite.InsertPathSegments",  "AI Path Suite.ReversePathSegments",
                           "AI Real Bezier Suite.DivideBezier", "AI Real Bezier Suite.BezierLength",
                           "AI Real Math Suite.InvertMatrix"};
    const std::vector<PathSegment> square = Square(0, 0, 10, true);
    const RealBezier side{{0, 0}, {0, 0}, {0, 10}, {0, 10}};
    int failures = 0;
    for (const char* call : calls) {
        // Fails the first, second or third call of the function, which reaches the later stages of
        // an operation too. Where an operation makes fewer such calls it simply succeeds, so both
        // outcomes are accepted below.
        for (int nth = 1; nth <= 3; ++nth) {
            SCOPED_TRACE(std::string(call) + " #" + std::to_string(nth));
            const ArtHandle rotated = NewPath(square, true);
            standin::FailCall(call, hostsdk::kOutOfMemoryError, nth);
            int32_t code = RotatePathStart(rotated, 1);
            standin::FailCall(call, hostsdk::kNoError);  // disarmed before the test reads
            const std::vector<PathSegment> after = Read(rotated);
            ASSERT_EQ(after.size(), 4u);
            // On success the start has moved by one; on failure it must not have moved. One
            // expected shift lets the same loop check both outcomes.
            const int shift = code == 0 ? 1 : 0;
            if (code != 0) {
                EXPECT_EQ(code, hostsdk::kOutOfMemoryError);
            }
            // The square's v values are 0, 10, 10, 0 and become 10, 10, 0, 0 after a shift of one,
            // so v alone is enough to tell the two orders apart.
            for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i].p.v, square[(i + shift) % 4].p.v);

            const ArtHandle split = NewPath(square, true);
            standin::FailCall(call, hostsdk::kOutOfMemoryError, nth);
            // The side is 10 long, so a length of 5 asks for its middle.
            code = SplitSegmentAtLength(split, identity, 0, side, 5);
            standin::FailCall(call, hostsdk::kNoError);
            if (code != 0) {
                ++failures;
                EXPECT_EQ(code, hostsdk::kOutOfMemoryError);
                const std::vector<PathSegment> left = Read(split);  // as it was: no half split
                ASSERT_EQ(left.size(), 4u);
                // Handles are compared as well as anchors, because a split rewrites the handles of
                // the neighbouring segments too.
                for (int i = 0; i < 4; ++i) {
                    EXPECT_EQ(left[i].p.v, square[i].p.v);
                    EXPECT_EQ(left[i].out.v, square[i].out.v);
                    EXPECT_EQ(left[i].in.v, square[i].in.v);
                }
            } else {
                const std::vector<PathSegment> done = Read(split);
                ASSERT_EQ(done.size(), 5u);
                EXPECT_NEAR(done[1].p.v, 5, 1);  // never a silent split at the wrong place
            }
            const ArtHandle reversed = NewPath(square, true);
            standin::FailCall(call, hostsdk::kOutOfMemoryError, nth);
            // After a failed reversal only the number of segments is checked, not their order.
            code = ReversePath(reversed);
            standin::FailCall(call, hostsdk::kNoError);
            if (code != 0) {
                EXPECT_EQ(code, hostsdk::kOutOfMemoryError);
            }
            EXPECT_EQ(Read(reversed).size(), 4u);
        }
    }
    // Guards against a run in which no injected failure ever reached a split, as the checks for
    // the failing case would then have been skipped unnoticed.
    EXPECT_GT(failures, 0);
}

TEST_F(PathGeometryTest, RecordBlockGrowsByTenAndAFailedGrowthStoresNothing) {
    SegmentRecord r{};
    r.kind = kLinePointRecord;
    // Ten stores at indices 0 to 9. The last of them fills the first ten places and triggers the
    // next growth at once.
    for (int32_t i = 0; i < 10; ++i) {
        r.values[0] = i;
        ASSERT_EQ(StoreSegmentRecord(i, &records, r), 0);
    }
    size_t size = 0;
    ASSERT_EQ(sAIBlock->GetBlockSize(records, &size), 0);
    EXPECT_EQ(size, 20 * sizeof(SegmentRecord));  // grown at index 9, when no room was left beyond it
    standin::FailCall("AI Block Suite.ResizeBlock", hostsdk::kOutOfMemoryError);
    r.values[0] = 99;
    // Indices 10 to 18 fit the block of 20 without growing it, so the armed failure is not reached
    // yet.
    for (int32_t i = 10; i < 19; ++i) ASSERT_EQ(StoreSegmentRecord(i, &records, r), 0);
    // Index 19 would still fit, but storing there first makes room beyond it. When that growth
    // fails, the store fails too, and the block keeps its size and earlier records.
    EXPECT_EQ(StoreSegmentRecord(19, &records, r), hostsdk::kOutOfMemoryError);
    ASSERT_EQ(sAIBlock->GetBlockSize(records, &size), 0);
    EXPECT_EQ(size, 20 * sizeof(SegmentRecord));
    EXPECT_EQ(Records()[9].values[0], 9);
    EXPECT_EQ(Records()[18].values[0], 99);
}

// A polyline through the records, arcs drawn finely, in points.
// *continuous: every arc starts where the record before it ended and the
// record after it starts where it ends (within a step).
std::vector<RealPoint> RecordPolyline(const SegmentRecord* records, int32_t count, bool* continuous) {
    std::vector<RealPoint> out;
    *continuous = true;
    auto add = [&](double x, double y) {
        out.push_back(RealPoint{static_cast<float>(StepsToPointsHere(x)), static_cast<float>(StepsToPointsHere(y))});
    };
    for (int32_t i = 0; i < count; ++i) {
        const SegmentRecord& r = records[i];
        // Two neighbouring line points are joined by the line between them and cannot leave a gap.
        // Only a pair that includes an arc has ends which must meet.
        if (i > 0 && (r.kind == kArcRecord || records[i - 1].kind == kArcRecord)) {
            const SegmentRecord& before = records[i - 1];
            const int end = before.kind == kArcRecord ? 4 : 0;
            if (std::hypot(r.values[0] - before.values[end], r.values[1] - before.values[end + 1]) > 1) {
                *continuous = false;
            }
        }
        if (r.kind == kLinePointRecord) {
            add(r.values[0], r.values[1]);
            continue;
        }
        const double cx = r.values[6], cy = r.values[7];
        const double radius = std::hypot(r.values[0] - cx, r.values[1] - cy);
        const double a0 = std::atan2(r.values[1] - cy, r.values[0] - cx);
        const double a1 = std::atan2(r.values[5] - cy, r.values[4] - cx);
        // Adding two full turns keeps the argument of fmod positive, so the sweep takes the sign
        // of the arc's direction. A negative direction is counter-clockwise: from 170 to -170
        // degrees, -340 + 720 = 380 leaves a sweep of 20, not -340.
        const double sweep = r.arcDirection < 0 ? std::fmod(a1 - a0 + 4 * kPathPi, 2 * kPathPi)
                                                : -std::fmod(a0 - a1 + 4 * kPathPi, 2 * kPathPi);
        // Using 64 chords keeps the drawing error near 0.12 percent of the radius even for a full
        // turn, and far less for shorter arcs.
        for (int k = 0; k <= 64; ++k) {
            const double a = a0 + sweep * k / 64;
            add(cx + radius * std::cos(a), cy + radius * std::sin(a));
        }
    }
    return out;
}

TEST_F(PathGeometryTest, LineApproximationStaysWithinItsFlatnessAndEndsOnTheAnchors) {
    RealMatrix m{};
    sAIRealMath->SetMatrixTranslate(&m, 30, 40);
    sAIRealMath->ConcatScale(&m, 1.5f, 1.5f);
    PathSegment start{{0, 0}, {0, 0}, {200, 300}, 1}, end{{400, 0}, {100, -200}, {400, 0}, 1};
    int32_t count = 0;
    ASSERT_EQ(LineApproximation(&start, &end, m, kStepMm, &records, &count), 0);
    ASSERT_GE(count, 3);
    // Translation first, then scale: (0 + 30) x 1.5 = 45 for the start and (400 + 30) x 1.5 = 645
    // for the end. Callers must expect both segments to be overwritten.
    EXPECT_EQ(start.p.h, 45);  // carried through the matrix in place
    EXPECT_EQ(end.p.h, 645);
    EXPECT_EQ(Records()[0].values[0], PointsToStepsAt(start.p.h, kStepMm));
    EXPECT_EQ(Records()[0].values[1], PointsToStepsAt(start.p.v, kStepMm));
    EXPECT_EQ(Records()[count - 1].values[0], PointsToStepsAt(end.p.h, kStepMm));
    EXPECT_EQ(Records()[count - 1].values[1], PointsToStepsAt(end.p.v, kStepMm));
    bool continuous = false;
    const std::vector<RealPoint> line = RecordPolyline(Records(), count, &continuous);
    double worst = 0;
    // The segments now hold transformed values, so this samples the curve in the same coordinates
    // as the records.
    for (const RealPoint& q : Sampled(RealBezier{start.p, start.out, end.in, end.p}, 2000)) {
        worst = std::fmax(worst, DistanceToPolyline(q, line));
    }
    EXPECT_LE(worst, 0.1 + 0.01);  // flatness 0.01 at one tenth: 0.1 pt

    // The handle at (80, 80) lies on the chord, so the curve is straight although the handle is
    // not on its anchor.
    PathSegment a = Corner(0, 0), b{{100, 100}, {80, 80}, {100, 100}, 1};
    ASSERT_EQ(LineApproximation(&a, &b, identity, kStepMm, &records, &count), 0);
    EXPECT_EQ(count, 2);  // straight: one line
    // For a straight segment the handle is moved from 80 onto the anchor at 100, again in the
    // caller's own copy.
    EXPECT_EQ(b.in.h, 100);
    EXPECT_EQ(LineApproximation(&a, &b, identity, 0, &records, &count), hostsdk::kBadParameterError);

    // A line longer than the flattening's longest piece (10 000 pt at one
    // tenth) still comes in pieces no longer than that.
    PathSegment from = Corner(0, 0), to = Corner(250000, 0);
    // At most 100000 points per piece, so 250000 points cannot be covered by fewer than three
    // pieces.
    ASSERT_EQ(LineApproximation(&from, &to, identity, kStepMm, &records, &count), 0);
    ASSERT_GE(count, 3);
    for (int32_t k = 1; k < count; ++k)
        EXPECT_LE(Records()[k].values[0] - Records()[k - 1].values[0], PointsToStepsAt(100000, kStepMm) + 1e-3);
}

TEST_F(PathGeometryTest, ArcApproximationFitsCirclesWhereTheyFitAndLinesElsewhere) {
    // Handles of about 55.2 turn the first two cases into quarter circles of radius 100.
    const float k = kKappa * 100;
    struct Case {
        const char* name;
        PathSegment start, end;
        int arcs;             // -1: at least one
        bool bothDirections;  // arcs turning both ways
        int16_t direction;    // of the arcs when not both
        RealPoint centre;     // of the first arc when the shape is one arc
    };
    // clang-format off
    const Case cases[] = {
        {"counter-clockwise quarter", PathSegment{{200, 100}, {200, 100}, {200, 100 + k}, 1},
         PathSegment{{100, 200}, {100 + k, 200}, {100, 200}, 1}, 1, false, -1, {100, 100}},
        {"clockwise quarter", PathSegment{{100, 200}, {100, 200}, {100 + k, 200}, 1},
         PathSegment{{200, 100}, {200, 100 + k}, {200, 100}, 1}, 1, false, 1, {100, 100}},
        {"S curve", PathSegment{{0, 0}, {0, 0}, {0, 150}, 1}, PathSegment{{200, 100}, {200, -50}, {200, 100}, 1}, -1,
         true, 0, {}},
        {"shorter than two points to its midpoint", PathSegment{{0, 0}, {0, 0}, {1.5f, 1.5f}, 1},
         PathSegment{{3, 0}, {3, 1.5f}, {3, 0}, 1}, 0, false, 0, {}},
        {"handles under a point", PathSegment{{0, 0}, {0, 0}, {0.5f, 0.5f}, 1},
         PathSegment{{100, 0}, {99.5f, 0.5f}, {100, 0}, 1}, 0, false, 0, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Working copies, because the approximation may write to the segments it is given while
        // the case table is const.
        PathSegment start = c.start, end = c.end;
        const RealBezier exact{start.p, start.out, end.in, end.p};
        int32_t count = 0;
        ASSERT_EQ(ArcApproximation(&start, &end, identity, kStepMm, &records, &count), 0);
        ASSERT_GT(count, 0);
        int arcs = 0;
        bool left = false, right = false;
        // Starts at the flatness used for lines and grows to one percent of the largest arc radius
        // found. A single arc of radius 100 may thus be off by about 1 point.
        double tolerance = 0.1 + 0.01;
        for (int32_t i = 0; i < count; ++i) {
            const SegmentRecord& r = Records()[i];
            if (r.kind != kArcRecord) continue;
            ++arcs;
            left = left || r.arcDirection == -1;
            right = right || r.arcDirection == 1;
            const double radius = StepsToPointsHere(std::hypot(r.values[0] - r.values[6], r.values[1] - r.values[7]));
            tolerance = std::fmax(tolerance, radius * 0.01);
        }
        if (c.arcs >= 0) {
            EXPECT_EQ(arcs, c.arcs);
        } else {
            EXPECT_GT(arcs, 0);
        }
        if (c.bothDirections) {
            EXPECT_TRUE(left && right);
        } else if (arcs > 0) {
            // When one direction is expected, the other must be absent as well: a stray arc the
            // wrong way round would otherwise go unnoticed.
            EXPECT_EQ(c.direction == -1 ? left : right, true);
            EXPECT_EQ(c.direction == -1 ? right : left, false);
        }
        // With exactly one arc expected, it has to be the first record, since its centre is read
        // from there.
        if (c.arcs == 1) {
            const SegmentRecord& r = Records()[0];
            EXPECT_NEAR(StepsToPointsHere(r.values[6]), c.centre.h, 1.0);
            EXPECT_NEAR(StepsToPointsHere(r.values[7]), c.centre.v, 1.0);
        }
        // Whatever the mix, the records reproduce the curve within the fit's tolerance.
        bool continuous = false;
        const std::vector<RealPoint> drawn = RecordPolyline(Records(), count, &continuous);
        // Checked separately from the distance below, which measures from the curve to the drawing
        // and could overlook a small jump between records.
        EXPECT_TRUE(continuous);
        double worst = 0;
        for (const RealPoint& q : Sampled(exact, 1000)) worst = std::fmax(worst, DistanceToPolyline(q, drawn));
        EXPECT_LE(worst, tolerance);
    }
}

TEST_F(PathGeometryTest, SplineRecordsGroupThePointsInThrees) {
    std::vector<RealPoint> points;
    // Each point has its own pair of coordinates, (i, 10i), so a record holding the wrong point
    // cannot pass by coincidence.
    for (int i = 0; i < 6; ++i) points.push_back(RealPoint{static_cast<float>(i), static_cast<float>(10 * i)});
    struct Group {
        int32_t kind;
        std::vector<int> points;
    };
    struct Case {
        int32_t n;
        std::vector<Group> groups;
    };
    // A spline record takes three points. The second one starts again at point 1 and adds two new
    // points, 3 and 4. A single point left over becomes a line point, as do both points when there
    // are only two.
    const Case cases[] = {
        {2, {{kLinePointRecord, {0}}, {kLinePointRecord, {1}}}},
        {3, {{kSplineRecord, {0, 1, 2}}}},
        {4, {{kSplineRecord, {0, 1, 2}}, {kLinePointRecord, {3}}}},
        {5, {{kSplineRecord, {0, 1, 2}}, {kSplineRecord, {1, 3, 4}}}},
        {6, {{kSplineRecord, {0, 1, 2}}, {kSplineRecord, {1, 3, 4}}, {kLinePointRecord, {5}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        int32_t count = 0;
        ASSERT_EQ(StoreSplineRecords(points.data(), c.n, kStepMm, &records, &count), 0);
        ASSERT_EQ(count, static_cast<int32_t>(c.groups.size()));
        for (size_t g = 0; g < c.groups.size(); ++g) {
            EXPECT_EQ(Records()[g].kind, c.groups[g].kind);
            for (size_t k = 0; k < c.groups[g].points.size(); ++k) {
                const RealPoint& p = points[static_cast<size_t>(c.groups[g].points[k])];
                // Point k of a record occupies values 2k and 2k + 1, so a spline's three points
                // fill values 0 to 5.
                EXPECT_EQ(Records()[g].values[2 * k], PointsToStepsAt(p.h, kStepMm));
                EXPECT_EQ(Records()[g].values[2 * k + 1], PointsToStepsAt(p.v, kStepMm));
            }
        }
    }
    // A curve through the whole approximation ends on its anchors.
    PathSegment start{{0, 0}, {0, 0}, {0, 80}, 1}, end{{100, 0}, {100, 80}, {100, 0}, 1};
    int32_t count = 0;
    ASSERT_EQ(SplineApproximation(&start, &end, identity, kStepMm, &records, &count), 0);
    ASSERT_GT(count, 1);
    EXPECT_EQ(Records()[0].values[0], 0);
    const SegmentRecord& last = Records()[count - 1];
    // Where the final point is stored depends on the kind of the last record: a spline's third
    // point begins at value 4, a line point at value 0.
    EXPECT_EQ(last.values[last.kind == kSplineRecord ? 4 : 0], PointsToStepsAt(100, kStepMm));
}

}  // namespace
}  // namespace plexant::testing
