// The geometry suites against exact geometry: matrix order and inversion,
// Bezier division and length, flattening within its flatness, and the path
// suite's insert, delete, reverse and area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/document/document.h"
#include "standin/host/host_fixture.h"
#include "support/curve_checks.h"

namespace {

using namespace hostsdk;
using plexant::testing::DistanceToPolyline;
using plexant::testing::ExactBezierPoint;

constexpr double kKappa = 0.5522847498;  // handle length of a quarter circle, per radius
constexpr double kPi = 3.14159265358979323846;

// A quarter circle of radius r about (cx, cy), from angle 0 to 90 degrees.
RealBezier QuarterCircle(float cx, float cy, float r) {
    // Scales the per-radius constant, so r = 100 gives k of about 55.23. Each inner control point
    // sits k along the tangent from its anchor: for a centre of (0, 0) the four points are (100,
    // 0), (100, 55.23), (55.23, 100) and (0, 100).
    const float k = static_cast<float>(kKappa) * r;
    return RealBezier{{cx + r, cy}, {cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r}};
}

// Fixture shared by the suites' tests: it acquires four function tables and adds two helpers, one
// that puts a path straight into the host document and one that copies a flattening into a vector.
// GoogleTest builds a new fixture for each test, so the pointers are fetched anew each time.
class GeometrySuitesTest : public HostTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because the Acquire calls below go through what the base
        // class provides.
        HostTest::SetUp();
        math = Acquire<AIRealMathSuite>();
        bezier = Acquire<AIRealBezierSuite>();
        construction = Acquire<AIPathConstructionSuite>();
        path = Acquire<AIPathSuite>();
        // The tables are checked before the next assertion reads entries through them. A fatal
        // failure in SetUp makes GoogleTest skip the test body, so the tests use the pointers
        // without checking them again.
        ASSERT_TRUE(math && bezier && construction && path);
        ASSERT_TRUE(math->ConcatRotate && bezier->BezierLength && construction->CurvesToPoints &&
                    path->ReversePathSegments);
    }

    // Builds the path in the document itself rather than through the path suite, so a test of
    // insertion or reversal does not lean on the suite's own way of creating segments.
    static ArtHandle NewPath(const std::vector<PathSegment>& segments, bool closed) {
        standin::Document& doc = standin::CurrentDocument();
        // The new art is placed under layer 0, so one must exist before NthLayer(0) is asked for.
        // A second path in the same test reuses it.
        if (doc.LayerCount() == 0) doc.InsertLayer(0, "Layer 1");
        const standin::ArtId id = doc.NewArt(standin::ArtType::Path, doc.NthLayer(0), 0);
        standin::Art* art = doc.GetArt(id);
        for (const PathSegment& s : segments) {
            art->segments.edit().push_back(standin::Segment{{s.p.h, s.p.v}, {s.in.h, s.in.v}, {s.out.h, s.out.v},
                                                            s.corner != 0});
        }
        art->closed = closed;
        // The handle is the art id widened to pointer size, not an address. It can be handed to
        // the suites but must not be dereferenced here.
        return reinterpret_cast<ArtHandle>(static_cast<uintptr_t>(id));
    }

    // The points of a flattening, freed by the test's own function.
    std::vector<RealPoint> Flatten(const std::vector<PathSegment>& segments, float flatness,
                                   float maxPiece = 10000) {
        int32_t count = 0;
        RealPoint* points = nullptr;
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and so cannot
        // stand in a function that returns a vector. If the call fails with a count of 0 and a
        // null pointer, the copy below is empty and free(nullptr) does nothing.
        EXPECT_EQ(construction->CurvesToPoints(static_cast<int32_t>(segments.size()), segments.data(), maxPiece,
                                               flatness, &count, &points, std::malloc, std::free),
                  kNoError);
        std::vector<RealPoint> out(points, points + count);
        std::free(points);
        return out;
    }

    const AIRealMathSuite* math = nullptr;
    const AIRealBezierSuite* bezier = nullptr;
    const AIPathConstructionSuite* construction = nullptr;
    const AIPathSuite* path = nullptr;
};

// Takes the point by value and returns the result, so calls can be nested, as in the round trip
// through a matrix and its inverse.
RealPoint Apply(const AIRealMathSuite* math, const RealMatrix& m, RealPoint p) {
    RealPoint out{};
    math->TransformPoint(&m, &p, &out);
    return out;
}

// ---- Real Math ----------------------------------------------------------------------

TEST_F(GeometrySuitesTest, ConcatAppendsOperationsInTheOrderTheyAct) {
    // Translate, then rotate a quarter turn, then scale: (1, 0) -> (11, 0) -> (0, 11) -> (0, 22).
    RealMatrix m{};
    // The last step takes (0, 22) to (0.5, 21). Were each operation put in front of the earlier
    // ones instead, the same calls would send (1, 0) to (12, 4.5), so the expected point tells the
    // two orders apart.
    math->SetMatrixTranslate(&m, 10, 0);
    math->ConcatRotate(&m, 1.5707963705062866f);
    math->ConcatScale(&m, 3, 2);
    math->ConcatTranslate(&m, 0.5f, -1);
    const RealPoint p = Apply(math, m, RealPoint{1, 0});
    // cos of the single-precision quarter turn is -4.4e-8, not 0.
    EXPECT_NEAR(p.h, 0.5, 1e-5);
    EXPECT_NEAR(p.v, 21, 1e-5);
}

TEST_F(GeometrySuitesTest, InverseUndoesTheMatrixAndASingularOneIsReported) {
    RealMatrix m{};
    math->SetMatrixIdentity(&m);
    math->ConcatRotate(&m, 0.7f);
    // The negative factor mirrors the plane and makes the determinant 1.25 * -0.8 = -1, so a
    // negative determinant must still count as invertible.
    math->ConcatScale(&m, 1.25f, -0.8f);
    math->ConcatTranslate(&m, 300, -42);
    // InvertMatrix overwrites its argument, so it works on a copy and m stays available for the
    // forward step.
    RealMatrix inverse = m;
    ASSERT_EQ(math->InvertMatrix(&inverse), kNoError);
    for (const RealPoint& p : {RealPoint{0, 0}, RealPoint{1000, -250}, RealPoint{-3.5f, 77}}) {
        const RealPoint back = Apply(math, inverse, Apply(math, m, p));
        EXPECT_NEAR(back.h, p.h, 1e-3);
        EXPECT_NEAR(back.v, p.v, 1e-3);
    }
    RealMatrix singular{};
    math->SetMatrixTranslate(&singular, 5, 5);
    // A zero horizontal scale puts every point on one vertical line, so the determinant is 0 and
    // no inverse exists.
    math->ConcatScale(&singular, 0, 1);
    const RealMatrix before = singular;
    EXPECT_EQ(math->InvertMatrix(&singular), kSingularMatrixError);
    // A refused inversion must leave the caller's matrix untouched. Comparing bytes is stricter
    // than comparing values: even a zero that changed sign would fail.
    EXPECT_EQ(std::memcmp(&before, &singular, sizeof before), 0);
}

TEST_F(GeometrySuitesTest, PointEqualityIsExactAndDistanceEuclidean) {
    // c lies a single float step above b vertically, so a comparison with any tolerance would call
    // them equal. a and d differ by 3 and 4, which gives the distance 5.
    const RealPoint a{1, 2}, b{1, 2}, c{1, std::nextafter(2.0f, 3.0f)}, d{4, 6};
    EXPECT_TRUE(math->EqualPoints(&a, &b));
    EXPECT_FALSE(math->EqualPoints(&a, &c));
    EXPECT_FLOAT_EQ(math->PointDistance(&a, &d), 5);
}

// ---- Real Bezier --------------------------------------------------------------------

TEST_F(GeometrySuitesTest, DivisionKeepsTheCurveAndRefusesToLeaveIt) {
    const RealBezier q = QuarterCircle(0, 0, 100);
    // The values 0 and 1 are valid and leave one part shrunk to a single point.
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        RealBezier first{}, rest{};
        ASSERT_EQ(bezier->DivideBezier(&q, t, &first, &rest), kNoError);
        const RealPoint at = ExactBezierPoint(q, t);
        EXPECT_NEAR(first.p3.h, at.h, 1e-3);
        EXPECT_NEAR(rest.p0.v, at.v, 1e-3);
        // A point of the first part lies on the original at the scaled parameter.
        const RealPoint mid = ExactBezierPoint(first, 0.5), expected = ExactBezierPoint(q, t * 0.5);
        EXPECT_NEAR(mid.h, expected.h, 1e-3);
        EXPECT_NEAR(mid.v, expected.v, 1e-3);
    }
    RealBezier first{}, rest{};
    // An out-of-range parameter is reported, yet the parts are still filled as if it had been
    // clamped to the nearer end. For 1.125 the rest starts at (0, 100), the end of q.
    EXPECT_EQ(bezier->DivideBezier(&q, 1.125f, &first, &rest), kBadParameterError);
    EXPECT_FLOAT_EQ(rest.p0.h, q.p3.h);  // never a point beyond the end
    EXPECT_FLOAT_EQ(rest.p0.v, q.p3.v);
    // Below the range the clamp goes to the start, so the first part ends at q.p0, whose h is 100.
    EXPECT_EQ(bezier->DivideBezier(&q, -0.5f, &first, &rest), kBadParameterError);
    EXPECT_FLOAT_EQ(first.p3.h, q.p0.h);
}

TEST_F(GeometrySuitesTest, LengthIsWithinItsFlatness) {
    struct Case {
        RealBezier b;
        double exact;
    };
    const RealPoint a{10, 10}, b{110, 10};
    const Case cases[] = {
        {RealBezier{a, a, b, b}, 100},                                        // a line, handles on the anchors
        {RealBezier{a, {40, 10}, {80, 10}, b}, 100},                          // a line, handles on the chord
        {QuarterCircle(0, 0, 100), kPi * 50},  // near pi r / 2
    };
    for (const Case& c : cases) {
        // For the arc the allowance is about 1.047 at flatness 1 and 0.057 at 0.01, of which 0.047
        // covers the curve's own difference from a true arc.
        for (float flatness : {1.0f, 0.01f}) {
            float length = 0;
            ASSERT_EQ(bezier->BezierLength(&c.b, flatness, &length), kNoError);
            // The Bezier quarter circle is 0.027 % longer than the true arc.
            const double tolerance = flatness + c.exact * 3e-4;
            EXPECT_NEAR(length, c.exact, tolerance) << flatness;
        }
    }
    // Starts at 1 so that the zero expected after the refused flatness of 0 must have been written
    // by the call.
    float length = 1;
    EXPECT_EQ(bezier->BezierLength(&cases[0].b, 0, &length), kBadParameterError);
    EXPECT_EQ(length, 0);
}

// ---- PathConstruction ---------------------------------------------------------------

TEST_F(GeometrySuitesTest, FlatteningStaysWithinTheFlatnessOfTheExactCurve) {
    const RealBezier q = QuarterCircle(50, 50, 100);
    const RealBezier s{{0, 0}, {300, 0}, {-200, 100}, {100, 100}};  // an S with an inflection
    for (const RealBezier& b : {q, s}) {
        for (float flatness : {5.0f, 1.0f, 0.01f}) {
            // A segment holds anchor, incoming handle, outgoing handle and corner flag. The curve
            // between two segments uses the first one's outgoing and the second one's incoming
            // handle, so the two outer handles simply rest on their anchors.
            const std::vector<PathSegment> segments{PathSegment{b.p0, b.p0, b.p1, 1},
                                                    PathSegment{b.p3, b.p2, b.p3, 1}};
            const std::vector<RealPoint> points = Flatten(segments, flatness);
            // Fatal, because front() and back() on an empty vector are undefined.
            ASSERT_GE(points.size(), 2u);
            // The ends are compared exactly: they must be the given anchors, not points evaluated
            // near them.
            EXPECT_EQ(points.front().h, b.p0.h);
            EXPECT_EQ(points.front().v, b.p0.v);
            EXPECT_EQ(points.back().h, b.p3.h);
            EXPECT_EQ(points.back().v, b.p3.v);
            double worst = 0;
            // Measures from 2001 points of the curve to the polyline and keeps the largest gap.
            // The extra 1e-3 in the check leaves room for single-precision rounding.
            for (int i = 0; i <= 2000; ++i) {
                worst = std::fmax(worst, DistanceToPolyline(ExactBezierPoint(b, i / 2000.0), points));
            }
            EXPECT_LE(worst, flatness + 1e-3) << "flatness " << flatness;
        }
    }
}

TEST_F(GeometrySuitesTest, FlatteningPassesThroughEveryAnchorAndHonoursThePieceLimit) {
    const std::vector<PathSegment> zigzag{
        PathSegment{{0, 0}, {0, 0}, {0, 0}, 1}, PathSegment{{100, 50}, {100, 50}, {100, 50}, 1},
        PathSegment{{200, 0}, {200, 0}, {200, 0}, 1}};
    // Each side is straight and about 111.8 long, so flatness alone would need no inner points.
    // The limit of 30 forces at least four pieces per side.
    const std::vector<RealPoint> points = Flatten(zigzag, 1, 30);
    bool middle = false;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        EXPECT_LE(std::hypot(points[i + 1].h - points[i].h, points[i + 1].v - points[i].v), 30 + 1e-3);
        // An exact match is required, since pieces must not cut across an anchor.
        middle = middle || (points[i].h == 100 && points[i].v == 50);
    }
    EXPECT_TRUE(middle);
    // A single anchor has no curve to divide and yields just that point.
    EXPECT_EQ(Flatten({zigzag[0]}, 1).size(), 1u);
}

TEST_F(GeometrySuitesTest, FlatteningRefusesBadInputAndARefusedAllocation) {
    // The NaN sits in the second segment, so only the call that passes a count of 2 reads it. The
    // later calls fail for their own reasons.
    const PathSegment segs[2] = {PathSegment{{0, 0}, {0, 0}, {0, 0}, 1}, PathSegment{{NAN, 0}, {0, 0}, {0, 0}, 1}};
    int32_t count = 7;
    // The count of 7 and the non-null pointer are markers, never dereferenced, which show that a
    // refused call resets both outputs.
    RealPoint* points = reinterpret_cast<RealPoint*>(1);
    EXPECT_EQ(construction->CurvesToPoints(2, segs, 10000, 1, &count, &points, std::malloc, std::free),
              kBadParameterError);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(points, nullptr);
    EXPECT_EQ(construction->CurvesToPoints(1, segs, 10000, 0, &count, &points, std::malloc, std::free),
              kBadParameterError);
    EXPECT_EQ(construction->CurvesToPoints(0, segs, 10000, 1, &count, &points, std::malloc, std::free),
              kBadParameterError);
    // Without captures the lambda converts to the plain function pointer the suite takes. One
    // valid segment still needs room for its point, so the refusal is reached.
    auto refuse = [](size_t) noexcept -> void* { return nullptr; };
    EXPECT_EQ(construction->CurvesToPoints(1, segs, 10000, 1, &count, &points, refuse, std::free), kOutOfMemoryError);
    EXPECT_EQ(points, nullptr);
}

// ---- Path suite: insert, delete, reverse, area --------------------------------------

TEST_F(GeometrySuitesTest, InsertAndDeleteSegments) {
    const ArtHandle p = NewPath({PathSegment{{0, 0}, {0, 0}, {0, 0}, 1}, PathSegment{{30, 0}, {30, 0}, {30, 0}, 1}},
                                false);
    const PathSegment added[2] = {PathSegment{{10, 0}, {10, 0}, {10, 0}, 1}, PathSegment{{20, 0}, {20, 0}, {20, 0}, 1}};
    // Inserting before index 1 makes the anchors 0, 10, 20, 30, which the loop checks as 10 * i.
    ASSERT_EQ(path->InsertPathSegments(p, 1, 2, added), kNoError);
    PathSegment read[4];
    ASSERT_EQ(path->GetPathSegments(p, 0, 4, read), kNoError);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(read[i].p.h, 10.0f * i);
    // An index equal to the count is valid and appends, giving 0, 10, 20, 30, 10. Deleting the
    // first two then leaves 20, 30, 10.
    ASSERT_EQ(path->InsertPathSegments(p, 4, 1, added), kNoError);  // at the end
    ASSERT_EQ(path->DeletePathSegments(p, 0, 2), kNoError);
    int16_t count = 0;
    ASSERT_EQ(path->GetPathSegmentCount(p, &count), kNoError);
    ASSERT_EQ(count, 3);
    ASSERT_EQ(path->GetPathSegments(p, 0, 3, read), kNoError);
    EXPECT_FLOAT_EQ(read[0].p.h, 20);
    EXPECT_FLOAT_EQ(read[2].p.h, 10);
    // With three segments left, index 5 lies past the append position, and deleting two from index
    // 2 would reach index 4. Both are refused.
    EXPECT_EQ(path->InsertPathSegments(p, 5, 1, added), kBadParameterError);
    EXPECT_EQ(path->DeletePathSegments(p, 2, 2), kBadParameterError);
}

TEST_F(GeometrySuitesTest, ReverseKeepsTheGeometryAndSwapsTheHandles) {
    const RealBezier q = QuarterCircle(0, 0, 100);
    const ArtHandle p = NewPath({PathSegment{q.p0, {120, -50}, q.p1, 1}, PathSegment{q.p3, q.p2, {-50, 120}, 0}},
                                false);
    ASSERT_EQ(path->ReversePathSegments(p), kNoError);
    PathSegment read[2];
    ASSERT_EQ(path->GetPathSegments(p, 0, 2, read), kNoError);
    EXPECT_EQ(read[0].corner, 0);  // the corner stays with its anchor
    EXPECT_EQ(read[1].corner, 1);
    // After the reversal the first segment is the old end, so its outgoing handle should be q.p2
    // and the second one's incoming handle q.p1. The loop then compares the new curve at 0.3, say,
    // with the old at 0.7.
    const RealBezier reversed{read[0].p, read[0].out, read[1].in, read[1].p};
    for (int i = 0; i <= 10; ++i) {
        const RealPoint a = ExactBezierPoint(reversed, i / 10.0), b = ExactBezierPoint(q, 1 - i / 10.0);
        EXPECT_NEAR(a.h, b.h, 1e-3);
        EXPECT_NEAR(a.v, b.v, 1e-3);
    }
}

TEST_F(GeometrySuitesTest, AreaIsExactForCurvesAndSignedByDirection) {
    // A full circle of radius 50 from four quarters, counter-clockwise.
    const float r = 50, k = static_cast<float>(kKappa) * r;
    const std::vector<PathSegment> circle{
        PathSegment{{r, 0}, {r, -k}, {r, k}, 0}, PathSegment{{0, r}, {k, r}, {-k, r}, 0},
        PathSegment{{-r, 0}, {-r, k}, {-r, -k}, 0}, PathSegment{{0, -r}, {-k, -r}, {k, -r}, 0}};
    const ArtHandle c = NewPath(circle, true);
    float area = 0;
    ASSERT_EQ(path->GetPathArea(c, &area), kNoError);
    // The expected area is about 7854 with a tolerance of about 7.9. A polygon through the four
    // anchors alone would give 5000, so the handles must take part.
    EXPECT_NEAR(area, kPi * r * r, kPi * r * r * 1e-3);
    const ArtHandle square = NewPath({PathSegment{{0, 0}, {0, 0}, {0, 0}, 1}, PathSegment{{0, 10}, {0, 10}, {0, 10}, 1},
                                      PathSegment{{10, 10}, {10, 10}, {10, 10}, 1},
                                      PathSegment{{10, 0}, {10, 0}, {10, 0}, 1}},
                                     false);  // clockwise; closed for the area whatever its flag
    ASSERT_EQ(path->GetPathArea(square, &area), kNoError);
    // The second call reuses area, and the sign comes from direction alone: the same square traced
    // the other way would give +100.
    EXPECT_FLOAT_EQ(area, -100);
}

}  // namespace
