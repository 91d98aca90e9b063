// The host's offset action through the Action Manager suite: areas, bounds
// and the distance of the results from their sources for squares, circles,
// compound and open paths; where the results go; and bad parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/document/document.h"
#include "standin/host/host_fixture.h"

namespace {

using namespace hostsdk;
using standin::Art;
using standin::ArtId;
using standin::ArtType;
using standin::CurrentDocument;
using standin::Document;
using standin::Point;
using standin::Segment;

// Builds paths from anchors and handles, plays the offset action on them and measures the art that
// then lies directly below the source. AddPath and AddCompound put selected art into the layer
// held by the fixture, Offset packs three keyed values and plays the action, and Below finds the
// result. Areas and boxes are taken from anchors alone, which works because the results come back
// as polylines. A test that resets the host between two runs must insert a layer again before it
// adds art, since AddPath draws into the id kept in `layer`.
constexpr double kPi = 3.14159265358979323846;
constexpr double kKappa = 0.5522847498307936;  // handle length of a quarter circle per radius
constexpr const char* kOffsetAction = "ai_plugin_offset";

// Both handles sit on the anchor, so a side between two such corners is a straight line. The order
// in the braces is anchor, incoming handle, outgoing handle.
Segment Corner(double h, double v) { return Segment{{h, v}, {h, v}, {h, v}, 1}; }

std::vector<Segment> Rectangle(double left, double bottom, double right, double top) {
    return {Corner(left, bottom), Corner(left, top), Corner(right, top), Corner(right, bottom)};  // clockwise
}

// Runs right, top, left, bottom, which is counter-clockwise with y up and so the opposite of
// Rectangle. Its offset is still expected to come back clockwise, so circles also cover the
// turning of the outline.
std::vector<Segment> Circle(double ch, double cv, double r) {
    const double k = r * kKappa;
    return {Segment{{ch + r, cv}, {ch + r, cv - k}, {ch + r, cv + k}, 0},
            Segment{{ch, cv + r}, {ch + k, cv + r}, {ch - k, cv + r}, 0},
            Segment{{ch - r, cv}, {ch - r, cv + k}, {ch - r, cv - k}, 0},
            Segment{{ch, cv - r}, {ch - k, cv - r}, {ch + k, cv - r}, 0}};
}

// The same outline run the other way.
std::vector<Segment> Reversed(std::vector<Segment> segs) {
    // Turns only the order of the anchors and leaves each segment's two handles as they are, so
    // pass it outlines of straight corners; the tests give it rectangles. The argument is a copy,
    // so the caller's outline keeps its direction.
    std::reverse(segs.begin(), segs.end());
    return segs;
}

// Shoelace area of the anchors: negative for clockwise (y up).
double SignedArea(const std::vector<Segment>& segs) {
    // Handles are ignored, so a curve counts as its chord. Rectangle(0, 0, 10, 10) adds 0, -100,
    // -100 and 0, which makes twice = -200 and the area -100. An empty outline gives 0.
    double twice = 0;
    for (size_t i = 0; i < segs.size(); ++i) {
        const Point& a = segs[i].p;
        const Point& b = segs[(i + 1) % segs.size()].p;
        twice += a.h * b.v - b.h * a.v;
    }
    return twice / 2;
}

struct Box {
    double left, bottom, right, top;
};
Box BoxOf(const std::vector<Segment>& segs) {
    // Starts inside out so that the first anchor replaces all four sides. Without segments the box
    // stays inverted, with left greater than right.
    Box b{1e300, 1e300, -1e300, -1e300};
    for (const Segment& s : segs) {
        b.left = std::min(b.left, s.p.h);
        b.right = std::max(b.right, s.p.h);
        b.bottom = std::min(b.bottom, s.p.v);
        b.top = std::max(b.top, s.p.v);
    }
    return b;
}

// Points on the source's curves every 1/400 of each curve.
std::vector<Point> SampleCurves(const std::vector<Segment>& segs, bool closed) {
    std::vector<Point> out;
    // An open path has no curve from its last anchor back to the first. It needs at least one
    // segment, because the subtraction is unsigned.
    const size_t curves = closed ? segs.size() : segs.size() - 1;
    for (size_t i = 0; i < curves; ++i) {
        const Segment& a = segs[i];
        const Segment& z = segs[(i + 1) % segs.size()];
        // Stops at t = 399/400: the end of a curve is the start of the next, and taking both would
        // double the anchor. A circle of four curves gives 1600 points.
        for (int k = 0; k < 400; ++k) {
            const double t = k / 400.0, u = 1 - t;
            // Cubic Bernstein weights, which sum to 1. On a straight side whose handles sit on the
            // anchors the points crowd towards the ends: at t = 0.25 the point has covered 15.6 %
            // of the side, not 25 %.
            const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
            out.push_back(Point{w0 * a.p.h + w1 * a.out.h + w2 * z.in.h + w3 * z.p.h,
                                w0 * a.p.v + w1 * a.out.v + w2 * z.in.v + w3 * z.p.v});
        }
    }
    return out;
}

// Measures to the edges and not just to the vertices, the closing edge from last to first
// included. The distance has no sign, so inside and outside look alike; an empty polygon gives
// infinity.
double DistanceToPolygon(const Point& q, const std::vector<Point>& polygon) {
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        const double dx = b.h - a.h, dy = b.v - a.v, len2 = dx * dx + dy * dy;
        // t is the foot of the perpendicular as a fraction of the edge, clamped so that beyond an
        // end the end itself counts. Two equal neighbours have length 0 and would divide by zero,
        // so their common point is used.
        const double t = len2 == 0 ? 0 : std::clamp(((q.h - a.h) * dx + (q.v - a.v) * dy) / len2, 0.0, 1.0);
        best = std::min(best, std::hypot(q.h - a.h - dx * t, q.v - a.v - dy * t));
    }
    return best;
}

// Smallest and largest distance from the points of `from` to the polygon `to`.
std::pair<double, double> DistanceRange(const std::vector<Point>& from, const std::vector<Point>& to) {
    // Looks from one side only: parts of `to` that no point of `from` comes near go unnoticed. A
    // caller who wants the distance both ways calls it twice with the arguments exchanged. An
    // empty `from` gives infinity and 0.
    double lo = std::numeric_limits<double>::infinity(), hi = 0;
    for (const Point& q : from) {
        const double d = DistanceToPolygon(q, to);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    return {lo, hi};
}

std::vector<Point> Anchors(const std::vector<Segment>& segs) {
    std::vector<Point> out;
    for (const Segment& s : segs) out.push_back(s.p);
    return out;
}

class OffsetActionTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The base class sets up the host first, and only then can the suite be acquired. A fatal
        // failure here keeps the test body from running, so the tests use `actions` without a
        // check.
        actions = Acquire<AIActionManagerSuite>();
        ASSERT_NE(actions, nullptr);
        ASSERT_NE(actions->PlayActionEvent, nullptr);
        layer = CurrentDocument().InsertLayer(0, "Layer 1");
    }

    ArtId AddPath(const std::vector<Segment>& segs, bool closed = true, bool selected = true, ArtId parent = 0) {
        Document& doc = CurrentDocument();
        const ArtId id = doc.NewArt(ArtType::Path, layer, parent);
        Art* art = doc.GetArt(id);
        art->segments = segs;
        art->closed = closed;
        // Sets the whole attribute word, so a selected path carries the selected flag and nothing
        // else. The placement test compares a result's attributes with exactly that value.
        if (selected) art->attributes = standin::kArtSelected;
        return id;
    }
    ArtId AddCompound(const std::vector<std::vector<Segment>>& members) {
        Document& doc = CurrentDocument();
        // The compound has to exist before its members, which are created with it as their parent.
        // Compound and members are both selected; a test that wants only the members selected
        // clears the compound's flag afterwards.
        const ArtId compound = doc.NewArt(ArtType::CompoundPath, layer, 0);
        doc.GetArt(compound)->attributes = standin::kArtSelected;
        for (const auto& segs : members) AddPath(segs, true, true, compound);
        return compound;
    }

    // A real value goes into the third field and an integer into the fourth. The join test shows
    // the codes: 0 round, 1 bevel, 2 miter. The join stays last because the test for a missing
    // join drops it by lowering the count.
    static ActionParameters Parameters(double distance, int32_t join = 0, double miter = 4.0) {
        ActionParameters p{};
        p.count = 3;
        p.values[0] = ActionValue{static_cast<uint32_t>(FourCC("ofst")), kActionRealValue, distance, 0};
        p.values[1] = ActionValue{static_cast<uint32_t>(FourCC("mitr")), kActionRealValue, miter, 0};
        p.values[2] = ActionValue{static_cast<uint32_t>(FourCC("jntp")), kActionIntegerValue, 0, join};
        return p;
    }
    HostError Play(const ActionParameters& p) { return actions->PlayActionEvent(kOffsetAction, kActionDialogOff, &p); }
    HostError Offset(double distance, int32_t join = 0, double miter = 4.0) {
        return Play(Parameters(distance, join, miter));
    }

    // The art directly below `source` among its siblings; 0 when none.
    static ArtId Below(ArtId source) { return CurrentDocument().NextSibling(source); }
    // Dereferences at once, so the id must name art of the current document. The reference shows
    // the art as it is now; to compare across an offset, copy the Art first.
    static const Art& Get(ArtId id) { return *CurrentDocument().GetArt(id); }
    static std::vector<ArtId> Children(ArtId id) { return CurrentDocument().Children(id); }
    static size_t ArtCount() { return CurrentDocument().AllArt().size(); }

    const AIActionManagerSuite* actions = nullptr;
    standin::LayerId layer = 0;
};

// ---- Squares and circles, out and in ---------------------------------------------

struct ShapeCase {
    const char* name;
    bool circle;         // else the square 0,0 .. 100,100
    // Positive grows the shape and negative shrinks it.
    double distance;     // pt
    double area;         // of the result
    double low, high;    // result bounds, the same along h and v
    bool bothWays;       // every source point lies at the distance too (not for inner corners)
};

TEST_F(OffsetActionTest, SquaresAndCirclesGiveTheOffsetAreaBoundsAndDistance) {
    // The grown square is 10000 plus four side strips of 100 by 5 plus four quarter circles: 10000
    // + 2000 + 78.54 = 12078.54. The shrunk square keeps sharp corners, and its source corner (0,
    // 0) is 7.07 pt from (5, 5), not 5, which is why bothWays is false there.
    const ShapeCase cases[] = {
        {"square out", false, 5, 100 * 100 + 4 * 100 * 5 + kPi * 25, -5, 105, true},
        {"square in", false, -5, 90 * 90, 5, 95, false},
        {"circle out", true, 5, kPi * 55 * 55, -55, 55, true},
        {"circle in", true, -5, kPi * 45 * 45, -45, 45, true},
        {"circle far out", true, 120, kPi * 170 * 170, -170, 170, true},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        standin::ResetHost();
        layer = CurrentDocument().InsertLayer(0, "Layer 1");
        const std::vector<Segment> source = c.circle ? Circle(0, 0, 50) : Rectangle(0, 0, 100, 100);
        const ArtId id = AddPath(source);
        ASSERT_EQ(Offset(c.distance), kNoError);
        const ArtId result = Below(id);
        ASSERT_NE(result, 0u);
        const Art& r = Get(result);
        ASSERT_EQ(r.type, ArtType::Path);
        EXPECT_TRUE(r.closed);
        // With the sign settled, the area below is compared as a positive number. A radius error
        // of 0.027 % about doubles in an area, to 0.054 %, which the circle's tolerance of 6e-4
        // covers.
        EXPECT_LT(SignedArea(r.segments), 0) << "outer outlines run clockwise";
        // The Bezier circle lies up to 0.027 % of its radius outside the true one.
        EXPECT_NEAR(-SignedArea(r.segments), c.area, c.circle ? c.area * 6e-4 : 0.3);
        const Box b = BoxOf(r.segments);
        EXPECT_NEAR(b.left, c.low, 0.02);
        EXPECT_NEAR(b.bottom, c.low, 0.02);
        EXPECT_NEAR(b.right, c.high, 0.02);
        EXPECT_NEAR(b.top, c.high, 0.02);

        const std::vector<Point> curve = SampleCurves(source, true);
        const double d = std::fabs(c.distance);
        // Checks that no anchor of the result strays from the wanted distance. It would miss a
        // stretch of outline that is absent from the result; the second call, from the source to
        // the result, finds that.
        const auto [nearest, farthest] = DistanceRange(Anchors(r.segments), curve);
        EXPECT_NEAR(nearest, d, 0.01);
        EXPECT_NEAR(farthest, d, 0.01);
        if (c.bothWays) {
            const auto [back, backFar] = DistanceRange(curve, Anchors(r.segments));
            EXPECT_NEAR(back, d, 0.01);
            EXPECT_NEAR(backFar, d, 0.01) << "Hausdorff distance";
        }
    }
}

TEST_F(OffsetActionTest, ShrinkingPastNothingGivesNoResult) {
    AddPath(Rectangle(0, 0, 10, 10));
    AddPath(Circle(100, 100, 5));
    // A frame with walls 5 pt thick. Shrinking by 6 leaves the outer outline 206 to 214 across
    // while the hole grows past 200 to 220, so nothing remains between them.
    AddCompound({Rectangle(200, 0, 220, 20), Reversed(Rectangle(205, 5, 215, 15))});
    const size_t before = ArtCount();
    // A shape that vanishes is no error: the action succeeds and adds no art, not even an empty
    // path.
    ASSERT_EQ(Offset(-6), kNoError);
    EXPECT_EQ(ArtCount(), before);
}

TEST_F(OffsetActionTest, JoinTypesShapeTheCorners) {
    // A square corner's miter is sqrt(2) times the distance long.
    struct JoinCase {
        const char* name;
        int32_t join;
        double miter;
        // 12000 is the square and its four side strips; the corners add the rest. Rounds add 78.54
        // in total, miters four squares of 25, bevels four triangles of 5 * 5 / 2 = 12.5. The
        // limits 1.42 and 1.2 lie on either side of 1.414; a limit of 1.2 raised to 2 would give
        // 12100 and fail.
        double area;
    } cases[] = {
        {"round", 0, 4, 12000 + kPi * 25},
        {"miter: sharp corners", 2, 4, 110 * 110},
        {"miter just within its limit", 2, 1.42, 110 * 110},
        {"miter past its limit is beveled", 2, 1.0, 12000 + 4 * 12.5},
        {"miter limit below 2 is kept", 2, 1.2, 12000 + 4 * 12.5},
        {"bevel: the corner cut through the ends of both edges", 1, 4, 12000 + 4 * 12.5},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        standin::ResetHost();
        layer = CurrentDocument().InsertLayer(0, "Layer 1");
        const ArtId id = AddPath(Rectangle(0, 0, 100, 100));
        ASSERT_EQ(Offset(5, c.join, c.miter), kNoError);
        ASSERT_NE(Below(id), 0u);
        EXPECT_NEAR(-SignedArea(Get(Below(id)).segments), c.area, 0.3);
    }
}

TEST_F(OffsetActionTest, SharpSpikePastItsMiterLimitIsBeveledAtItsCorner) {
    // A 20 degree spike: its miter would reach 1/sin(10 deg) = 5.76 times the distance.
    const double half = 10 * kPi / 180;
    const Point apex{100, 0};
    // The base corners lie 100 * tan(10 deg) = 17.63 above and below the axis, which makes 20
    // degrees at the apex.
    const Point top{0, 100 * std::tan(half)}, bottom{0, -100 * std::tan(half)};
    const ArtId id = AddPath({Corner(bottom.h, bottom.v), Corner(top.h, top.v), Corner(apex.h, apex.v)});
    ASSERT_EQ(Offset(1, 2, 4), kNoError);
    const Box beveled = BoxOf(Get(Below(id)).segments);
    // The bevel joins the ends of the two offset edges at the apex: it lies
    // sin(10 deg) beyond the apex along the spike's axis.
    EXPECT_NEAR(beveled.right, apex.h + std::sin(half), 0.002);
    standin::ResetHost();
    layer = CurrentDocument().InsertLayer(0, "Layer 1");
    const ArtId sharp = AddPath({Corner(bottom.h, bottom.v), Corner(top.h, top.v), Corner(apex.h, apex.v)});
    // The limit 6 is above 5.76, so the same corner now keeps its point and the box reaches 105.76
    // instead of 100.17.
    ASSERT_EQ(Offset(1, 2, 6), kNoError);
    EXPECT_NEAR(BoxOf(Get(Below(sharp)).segments).right, apex.h + 1 / std::sin(half), 0.002);
}

// ---- Compound and open paths ------------------------------------------------------------

TEST_F(OffsetActionTest, CompoundPathGivesOneCompoundWithGrownOuterAndShrunkHole) {
    const ArtId compound = AddCompound({Rectangle(0, 0, 100, 100), Reversed(Rectangle(30, 30, 70, 70))});
    const size_t before = ArtCount();
    ASSERT_EQ(Offset(5), kNoError);
    EXPECT_EQ(ArtCount(), before + 3) << "one compound path of two members";
    const Art& result = Get(Below(compound));
    ASSERT_EQ(result.type, ArtType::CompoundPath);
    const std::vector<ArtId> members = Children(Below(compound));
    ASSERT_EQ(members.size(), 2u);
    const Art& outer = Get(members[0]);
    const Art& hole = Get(members[1]);
    EXPECT_NEAR(SignedArea(outer.segments), -(12000 + kPi * 25), 0.3);
    // The hole loses 5 pt on each side, from 40 to 30, and keeps sharp corners, because the round
    // join shapes only corners that the filled area grows around.
    EXPECT_NEAR(SignedArea(hole.segments), 30 * 30, 0.05) << "holes run counter-clockwise";
    EXPECT_NEAR(BoxOf(hole.segments).left, 35, 0.001);
    EXPECT_NE(result.attributes & standin::kArtSelected, 0u);
    EXPECT_NE(outer.attributes & standin::kArtSelected, 0u);
}

TEST_F(OffsetActionTest, MembersOfACompoundAreOffsetWithTheirCompoundEvenWhenOnlyTheyAreSelected) {
    const ArtId compound = AddCompound({Rectangle(0, 0, 100, 100), Reversed(Rectangle(30, 30, 70, 70))});
    // Takes the flag from the compound alone; its two members stay selected. The result must still
    // be one compound below the compound and not two loose paths.
    CurrentDocument().GetArt(compound)->attributes = 0;
    ASSERT_EQ(Offset(-5), kNoError);
    const Art& result = Get(Below(compound));
    ASSERT_EQ(result.type, ArtType::CompoundPath);
    const std::vector<ArtId> members = Children(Below(compound));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_NEAR(-SignedArea(Get(members[0]).segments), 90 * 90, 0.05);
    // Shrinking the filled area widens the hole, and now the hole's corners are the rounded ones:
    // 1600 + 4 * 40 * 5 + 78.54 = 2478.54.
    EXPECT_NEAR(SignedArea(Get(members[1]).segments), 1600 + 800 + kPi * 25, 0.3);
}

TEST_F(OffsetActionTest, PathSplitByTheShrinkGivesOneCompound) {
    // Two 40 pt squares joined by a 10 pt bridge: shrinking by 6 cuts the bridge.
    const ArtId id = AddPath({Corner(0, 0), Corner(0, 40), Corner(40, 40), Corner(40, 25), Corner(60, 25),
                              Corner(60, 40), Corner(100, 40), Corner(100, 0), Corner(60, 0), Corner(60, 15),
                              Corner(40, 15), Corner(40, 0)});
    ASSERT_EQ(Offset(-6), kNoError);
    const Art& result = Get(Below(id));
    ASSERT_EQ(result.type, ArtType::CompoundPath);
    const std::vector<ArtId> members = Children(Below(id));
    ASSERT_EQ(members.size(), 2u);
    // Each half: the 28 pt square left of the shrunk square, and a rounded
    // stub where the bridge began.
    const double left = SignedArea(Get(members[0]).segments);
    const double right = SignedArea(Get(members[1]).segments);
    // The 28 pt square is 784. Around the bridge's two corners, arcs of radius 6 meet at h = 40 -
    // sqrt(36 - 25) = 36.68, so the stub reaches 2.68 past h = 34 and is at most 10 high. That
    // adds less than 27, well within the bound of 840.
    EXPECT_LT(left, -28 * 28);
    EXPECT_GT(left, -30 * 28);
    EXPECT_NEAR(left, right, 0.01);
}

TEST_F(OffsetActionTest, OpenPathIsClosedByItsChordAndAStraightLineGivesNothing) {
    const ArtId corner = AddPath({Corner(0, 0), Corner(100, 0), Corner(100, 100)}, false);
    // Added last, so it is the lowest art of the layer. If it gave a result, that would be the
    // only thing below it.
    const ArtId line = AddPath({Corner(0, 200), Corner(100, 200)}, false);
    ASSERT_EQ(Offset(2), kNoError);
    const Art& result = Get(Below(corner));
    EXPECT_EQ(result.type, ArtType::Path);
    EXPECT_TRUE(result.closed);
    const double perimeter = 200 + 100 * std::sqrt(2.0);
    // The triangle of 5000 grows by a strip 2 pt wide along its perimeter of 341.42, the closing
    // chord included, and by three round corners that together make one full circle of radius 2:
    // 5695.41 in all.
    EXPECT_NEAR(-SignedArea(result.segments), 5000 + perimeter * 2 + kPi * 4, 0.3);
    EXPECT_FALSE(Get(corner).closed) << "the source stays open";
    EXPECT_EQ(Below(line), 0u) << "a line encloses nothing";
}

// ---- Placement --------------------------------------------------------------------

TEST_F(OffsetActionTest, ResultLiesDirectlyBelowItsSourceUntaggedAndSelected) {
    Document& doc = CurrentDocument();
    const ArtId group = doc.NewArt(ArtType::Group, layer, 0);
    // New art goes below its siblings, so the three paths lie in the order in which they are
    // added, and the result has to push in between source and bottom.
    const ArtId top = AddPath(Rectangle(0, 0, 10, 10), true, false, group);
    const ArtId source = AddPath(Rectangle(20, 0, 60, 40), true, true, group);
    const ArtId bottom = AddPath(Rectangle(100, 0, 110, 10), true, false, group);
    doc.GetArt(source)->tags.edit()["OrventoPlexantCutOffsetTag"] = "";
    doc.GetArt(source)->style.edit().stroke = true;
    doc.GetArt(source)->style.edit().strokeWidth = 3;
    // A copy, not a reference, because the source is compared with its former state after the
    // action has run.
    const Art before = Get(source);

    ASSERT_EQ(Offset(1), kNoError);
    const std::vector<ArtId> children = Children(group);
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], top);
    EXPECT_EQ(children[1], source);
    EXPECT_EQ(children[3], bottom);
    const Art& result = Get(children[2]);
    EXPECT_TRUE(result.tags.get().empty());
    EXPECT_EQ(result.attributes, standin::kArtSelected);
    EXPECT_EQ(result.style, before.style);
    EXPECT_EQ(result.layer, before.layer);
    // The incoming handles lie on the anchors: even the rounded corners consist of short straight
    // sides. SignedArea and BoxOf rely on that for the results.
    for (const Segment& s : result.segments) EXPECT_EQ(s.in, s.p);

    const Art& after = Get(source);
    EXPECT_EQ(after.segments, before.segments);
    EXPECT_EQ(after.tags, before.tags);
    EXPECT_EQ(after.attributes, before.attributes);
    EXPECT_EQ(Get(top).segments, Rectangle(0, 0, 10, 10)) << "unselected art is not offset";
}

// ---- Bad parameters -----------------------------------------------------------------

TEST_F(OffsetActionTest, BadParametersFailAndChangeNothing) {
    // The path is selected, so a bad record that was accepted after all would add art and change
    // the count.
    AddPath(Rectangle(0, 0, 100, 100));
    struct BadCase {
        const char* name;
        ActionParameters p;
    };
    std::vector<BadCase> cases;
    ActionParameters missing = Parameters(5);
    // The third value stays in the array, but the count hides it from the action.
    missing.count = 2;  // no 'jntp'
    cases.push_back({"no join", missing});
    ActionParameters noDistance = Parameters(5);
    noDistance.values[0].key = static_cast<uint32_t>(FourCC("dist"));
    cases.push_back({"no distance", noDistance});
    cases.push_back({"unknown join", Parameters(5, 3)});
    cases.push_back({"distance not a number", Parameters(std::nan(""))});
    cases.push_back({"infinite miter", Parameters(5, 2, std::numeric_limits<double>::infinity())});
    const size_t before = ArtCount();
    for (const BadCase& c : cases) {
        EXPECT_EQ(Play(c.p), kBadParameterError) << c.name;
        EXPECT_EQ(ArtCount(), before) << c.name;
    }
    EXPECT_EQ(actions->PlayActionEvent(kOffsetAction, kActionDialogOff, nullptr), kBadParameterError);
}

TEST_F(OffsetActionTest, NothingSelectedDoesNothing) {
    AddPath(Rectangle(0, 0, 100, 100), true, false);
    ASSERT_EQ(Offset(5), kNoError);
    // The count of one is the unselected path itself.
    EXPECT_EQ(ArtCount(), 1u);
}

}  // namespace
