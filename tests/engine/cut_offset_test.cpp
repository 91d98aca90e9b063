// Cut offset compensation on the stand-in host's real offset action: the
// offset width in plot space under uneven scales and mirrors, its side and
// the results' directions, slivers, where the results start, the
// directions-only case, and the Milling values of a condition's passes.
#include "engine/cut_offset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "art/art_sets.h"
#include "engine/plot_job_state.h"
#include "shell/model_capabilities.h"
#include "support/condition_fixture.h"
#include "support/path_art.h"

namespace plexant::testing {
namespace {

using hostsdk::ArtHandle;
using hostsdk::PathSegment;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;

// Builds groups of squares on a fresh layer of the test host, runs OffsetCutPaths or
// OffsetForToolDifference on them and measures what comes back. A path's bounding box shows how
// far its edges moved and to which side, while the sign of its area, taken through the plot
// matrix, shows which way it runs on the plotter. The second fixture extends the first with a
// condition of two rows, whose Milling values decide the offset. Art can be created only after
// SetUp has made the layer, since layerGroup is the parent the tests build under.
constexpr double kPointsPerMm = 2.834645669291339;

// Bounds in art coordinates with the vertical axis growing upwards, so bottom is the smaller
// value.
struct Box {
    double left, bottom, right, top;
};

class CutOffsetTest : public ConditionTest {
protected:
    void SetUp() override {
        ConditionTest::SetUp();
        HoldSuites();
        hostsdk::LayerHandle layer = nullptr;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null layerGroup.
        ASSERT_EQ(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &layer), 0);
        ASSERT_EQ(sAILayer->GetFirstArtOfLayer(layer, &layerGroup), 0);
        // Both settings start at zero, so the direction and side a test sees come from its own
        // arguments unless it changes them itself.
        gSettings->mirror = 0;
        gSettings->reverseOffset = 0;
    }
    ArtHandle NewArt(int16_t type, ArtHandle parent) {
        ArtHandle art = nullptr;
        // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value;
        // after a failure the caller gets whatever the host left in art, null at the start.
        EXPECT_EQ(sAIArt->NewArt(type, hostsdk::kPlaceInsideOnBottom, parent, &art), 0);
        return art;
    }
    // A group whose first child is a compound path of the given members.
    ArtHandle CompoundGroup(const std::vector<std::vector<PathSegment>>& members) {
        ArtHandle group = NewArt(hostsdk::kGroupArt, layerGroup);
        // Created while the group is still empty, which makes it the first child, the place where
        // OffsetCutPaths looks for its compound path.
        ArtHandle compound = NewArt(hostsdk::kCompoundPathArt, group);
        for (const auto& m : members) NewPathIn(compound, m);
        return group;
    }

    static std::vector<ArtHandle> PathsBelow(ArtHandle root) {
        std::vector<ArtHandle> paths;
        ArtHandle art = nullptr;
        // Passing the root as the current art starts the walk; after that each art found is handed
        // back in until the result is null.
        EXPECT_EQ(NextArtInTree(root, root, &art), 0);
        while (art != nullptr) {
            int16_t type = 0;
            sAIArt->GetArtType(art, &type);
            // Groups and compound paths are walked through but not listed, so the members of a
            // compound path count as separate results.
            if (type == hostsdk::kPathArt) paths.push_back(art);
            EXPECT_EQ(NextArtInTree(root, art, &art), 0);
        }
        return paths;
    }
    // Applies the matrix to a point. With {2, 0, 0, 1, 10, 20} the point (100, 100) goes to (210,
    // 120).
    static RealPoint Through(const RealMatrix& m, const RealPoint& p) {
        return RealPoint{m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
    }
    // Shoelace area of the anchors carried through m: positive counter-clockwise.
    static double AreaThrough(ArtHandle path, const RealMatrix& m) {
        const std::vector<PathSegment> s = ReadPathSegments(path);
        // Sums twice the signed area. The square (0,0), (100,0), (100,100), (0,100) adds 0, 10000,
        // 10000 and 0, and half of that is 10000. A mirroring matrix flips the sign, which is how
        // the direction on the plotter is told from the direction in the art.
        double twice = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            // The modulo joins the last anchor to the first, so the closing edge is part of the
            // sum.
            const RealPoint a = Through(m, s[i].p), b = Through(m, s[(i + 1) % s.size()].p);
            twice += static_cast<double>(a.h) * b.v - static_cast<double>(b.h) * a.v;
        }
        return twice / 2;
    }
    static Box BoxOf(ArtHandle path) {
        // Starts inside out, so the first anchor sets all four sides. Handles are ignored, which
        // is enough for these squares: the arc at a rounded corner ends on the two moved edges,
        // and its end anchors already reach the extremes.
        Box b{1e30, 1e30, -1e30, -1e30};
        for (const PathSegment& s : ReadPathSegments(path)) {
            b.left = std::min<double>(b.left, s.p.h);
            b.right = std::max<double>(b.right, s.p.h);
            b.bottom = std::min<double>(b.bottom, s.p.v);
            b.top = std::max<double>(b.top, s.p.v);
        }
        return b;
    }
    static bool HasTag(ArtHandle art) {
        char value[8];
        // Only the result code counts: zero means the tag is there, whatever its text.
        return sAITag->GetTag(art, kCutOffsetTag, value, sizeof value) == 0;
    }
    // The result paths of a frame-and-hole group: the outer one first.
    static std::pair<ArtHandle, ArtHandle> OuterAndHole(ArtHandle group) {
        std::vector<ArtHandle> paths = PathsBelow(group);
        EXPECT_EQ(paths.size(), 2u);
        // The null pair is caught by the callers, which assert that the outer path is not null
        // before measuring it.
        if (paths.size() != 2) return {nullptr, nullptr};
        // The outer path is the one reaching further left. That still holds when the two edges
        // approach each other: a 1 mm offset to the other side leaves them at about 2.83 and
        // 27.17.
        if (BoxOf(paths[0]).left > BoxOf(paths[1]).left) std::swap(paths[0], paths[1]);
        return {paths[0], paths[1]};
    }

    ArtHandle layerGroup = nullptr;
};

// ---- OffsetCutPaths ---------------------------------------------------------------------

TEST_F(CutOffsetTest, OffsetHasTheSameWidthInPlotSpaceAlongBothAxes) {
    struct MatrixCase {
        const char* name;
        RealMatrix m;
    } cases[] = {
        {"unit", kIdentity},
        {"200 % x 100 %", RealMatrix{2, 0, 0, 1, 10, 20}},
        {"100 % x 300 %", RealMatrix{1, 0, 0, 3, 0, 0}},
        {"mirrored", RealMatrix{-1, 0, 0, 1, 400, 0}},
    };
    // One millimetre is 72 / 25.4, about 2.83 points.
    const double d = 1.0 * kPointsPerMm;
    for (const MatrixCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument draws the hole clockwise, against the direction of the outer square.
        ArtHandle group = CompoundGroup({Square(0, 0, 100), Square(30, 30, 40, true)});
        ASSERT_EQ(OffsetCutPaths(group, c.m, 1.0f, 0, 0), 0);
        const auto [outer, hole] = OuterAndHole(group);
        ASSERT_NE(outer, nullptr);
        // The offset is wanted in plot space, so in the art it is divided by the scale of each
        // axis. At 200 % the horizontal offset is 1.42 points, which the matrix doubles back to
        // 2.83. The absolute value keeps the width positive for the mirrored case.
        const double dx = d / std::fabs(c.m.a), dy = d / std::fabs(c.m.d);
        const Box o = BoxOf(outer), h = BoxOf(hole);
        EXPECT_NEAR(o.left, -dx, 0.01);
        EXPECT_NEAR(o.right, 100 + dx, 0.01);
        EXPECT_NEAR(o.bottom, -dy, 0.01);
        EXPECT_NEAR(o.top, 100 + dy, 0.01);
        // The hole gets smaller while the outer square grows, since the cut moves away from the
        // material left between them.
        EXPECT_NEAR(h.left, 30 + dx, 0.01);
        EXPECT_NEAR(h.top, 70 - dy, 0.01);
        // On the plotter the results run: outer counter-clockwise, hole clockwise.
        EXPECT_GT(AreaThrough(outer, c.m), 0);
        // Measured through the case's matrix. In the mirrored case this means that the paths in
        // the art run the opposite way.
        EXPECT_LT(AreaThrough(hole, c.m), 0);
        EXPECT_FALSE(HasTag(outer));
        EXPECT_FALSE(HasTag(hole));
        // Removes the group so that the next matrix starts without the results of this one.
        ASSERT_EQ(sAIArt->DisposeArt(group), 0);
    }
}

TEST_F(CutOffsetTest, ReverseOffsetsToTheOtherSideAndKeepsTheResultsDirections) {
    ArtHandle group = CompoundGroup({Square(0, 0, 100), Square(30, 30, 40, true)});
    // With the reverse argument set, the same positive distance shrinks the outer square and
    // widens the hole.
    ASSERT_EQ(OffsetCutPaths(group, kIdentity, 1.0f, 1, 0), 0);
    const auto [outer, hole] = OuterAndHole(group);
    ASSERT_NE(outer, nullptr);
    const double d = kPointsPerMm;
    EXPECT_NEAR(BoxOf(outer).left, d, 0.01);
    EXPECT_NEAR(BoxOf(hole).left, 30 - d, 0.01);
    // Both signs are the opposite of those in the test without reverse.
    EXPECT_LT(AreaThrough(outer, kIdentity), 0) << "outer clockwise as the host's offset left it";
    EXPECT_GT(AreaThrough(hole, kIdentity), 0);
}

TEST_F(CutOffsetTest, InwardOffsetDropsResultsSmallerThanOneSquarePoint) {
    // 3 pt square shrunk by 1.13 pt on each side: 0.54 square points remain.
    ArtHandle group = CompoundGroup({Square(0, 0, 100), Square(200, 0, 3)});
    // A negative distance moves the cut inwards, with no need for the reverse argument.
    ASSERT_EQ(OffsetCutPaths(group, kIdentity, -0.4f, 0, 0), 0);
    const std::vector<ArtHandle> paths = PathsBelow(group);
    ASSERT_EQ(paths.size(), 1u);
    const double d = 0.4 * kPointsPerMm;
    EXPECT_NEAR(BoxOf(paths[0]).left, d, 0.01);
    // The corners stay sharp when a square shrinks, so the area is exactly that of a square of
    // side 100 - 2.27, about 9552 square points.
    EXPECT_NEAR(AreaThrough(paths[0], kIdentity), (100 - 2 * d) * (100 - 2 * d), 0.5);
}

TEST_F(CutOffsetTest, ResultsStartAtTheAnchorNearestToTheirInputsStart) {
    const double d = kPointsPerMm;
    // Both signs are needed because a corner is rounded only on the side where the path grows, and
    // each sign rounds the corners of the other square.
    for (float distance : {1.0f, -1.0f}) {
        SCOPED_TRACE(distance);
        // Both squares start at their lower right corner.
        const std::vector<PathSegment> outer{Corner(100, 0), Corner(100, 100), Corner(0, 100), Corner(0, 0)};
        const std::vector<PathSegment> hole{Corner(70, 30), Corner(30, 30), Corner(30, 70), Corner(70, 70)};
        ArtHandle group = CompoundGroup({outer, hole});
        ASSERT_EQ(OffsetCutPaths(group, kIdentity, distance, 0, 0), 0);
        const auto [o, h] = OuterAndHole(group);
        ASSERT_NE(o, nullptr);
        const RealPoint oStart = ReadPathSegments(o)[0].p, hStart = ReadPathSegments(h)[0].p;
        // Either end of a rounded corner's arc lies at distance d from the old corner, so for the
        // growing path only that distance is checked. A sharp corner has a single position, which
        // can be checked by coordinate, here (67.17, 32.83) for the hole.
        if (distance > 0) {
            // Round corner outside, sharp corner inside the hole.
            EXPECT_NEAR(std::hypot(oStart.h - 100, oStart.v - 0), d, 0.01);
            EXPECT_NEAR(hStart.h, 70 - d, 0.01);
            EXPECT_NEAR(hStart.v, 30 + d, 0.01);
        } else {
            EXPECT_NEAR(oStart.h, 100 - d, 0.01);
            EXPECT_NEAR(oStart.v, d, 0.01);
            EXPECT_NEAR(std::hypot(hStart.h - 70, hStart.v - 30), d, 0.01);
        }
        ASSERT_EQ(sAIArt->DisposeArt(group), 0);
    }
}

TEST_F(CutOffsetTest, DirectionsOnlySetsDirectionsAndOffsetsNothing) {
    // Mirror and reverse cancel each other: the outer path runs counter-clockwise when both are
    // equal and clockwise when they differ.
    struct DirectionCase {
        int32_t mirror, reverse;
        bool outerCounterClockwise;
    } cases[] = {{0, 0, true}, {0, 1, false}, {1, 0, false}, {1, 1, true}};
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mirror " << c.mirror << " reverse " << c.reverse);
        gSettings->mirror = c.mirror;
        // Both squares are drawn clockwise, so in each case exactly one of them has to be turned,
        // and input that was already right cannot hide a missing reversal.
        ArtHandle group = CompoundGroup({Square(0, 0, 100, true), Square(30, 30, 40, true)});
        // The final argument asks for directions only, so the distance of 1 mm must have no effect
        // on the positions.
        ASSERT_EQ(OffsetCutPaths(group, kIdentity, 1.0f, c.reverse, 1), 0);
        const auto [outer, hole] = OuterAndHole(group);
        ASSERT_NE(outer, nullptr);
        EXPECT_NEAR(BoxOf(outer).left, 0, 1e-6);
        EXPECT_NEAR(BoxOf(hole).left, 30, 1e-6);
        EXPECT_EQ(AreaThrough(outer, kIdentity) > 0, c.outerCounterClockwise);
        EXPECT_EQ(AreaThrough(hole, kIdentity) > 0, !c.outerCounterClockwise);
        ASSERT_EQ(sAIArt->DisposeArt(group), 0);
    }
}

TEST_F(CutOffsetTest, OnlyTheFirstChildCompoundIsOffsetAndTagsAreGone) {
    // A group whose first child is a plain path: nothing happens.
    ArtHandle plain = NewArt(hostsdk::kGroupArt, layerGroup);
    ArtHandle lone = NewPathIn(plain, Square(0, 0, 50));
    // No compound path as first child counts as nothing to do, not as an error.
    ASSERT_EQ(OffsetCutPaths(plain, kIdentity, 1.0f, 0, 0), 0);
    EXPECT_EQ(PathsBelow(plain).size(), 1u);
    EXPECT_NEAR(BoxOf(lone).left, 0, 1e-6);

    // An open path below the compound path stays as it was, without the tag.
    ArtHandle group = CompoundGroup({Square(0, 0, 100)});
    ArtHandle open = NewPathIn(group, {Corner(0, 200), Corner(100, 200), Corner(100, 300)}, false);
    // The coordinates are read before the call and later compared exactly, because an untouched
    // path must not even show rounding.
    const std::vector<PathSegment> before = ReadPathSegments(open);
    ASSERT_EQ(OffsetCutPaths(group, kIdentity, 1.0f, 0, 0), 0);
    const std::vector<ArtHandle> paths = PathsBelow(group);
    // One path is the offset square and the other is the open path, which must be neither offset
    // nor lost.
    ASSERT_EQ(paths.size(), 2u);
    const std::vector<PathSegment> after = ReadPathSegments(open);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].p.h, before[i].p.h);
        EXPECT_EQ(after[i].p.v, before[i].p.v);
    }
    for (ArtHandle path : paths) EXPECT_FALSE(HasTag(path));
}

TEST_F(CutOffsetTest, HostFailureOfTheOffsetIsReturned) {
    ArtHandle group = CompoundGroup({Square(0, 0, 100)});
    // Makes the host call that plays the offset action fail; the error has to come back to the
    // caller unchanged.
    standin::FailCall("AI Action Manager Suite.PlayActionEvent", hostsdk::kOutOfMemoryError);
    EXPECT_EQ(OffsetCutPaths(group, kIdentity, 1.0f, 0, 0), hostsdk::kOutOfMemoryError);
    // A matrix of zeros has no inverse, so no offset width can be derived for the art, and that
    // gets an error code of its own.
    EXPECT_EQ(OffsetCutPaths(group, RealMatrix{0, 0, 0, 0, 0, 0}, 1.0f, 0, 0), hostsdk::kSingularMatrixError);
}

// ---- OffsetForToolDifference ----------------------------------------------------------------

class ToolDifferenceTest : public CutOffsetTest {
protected:
    void SetUp() override {
        // The base runs first because it creates the layer group that the tests put their paths
        // in.
        CutOffsetTest::SetUp();
        std::strcpy(gSettings->plotter, "<kTarn3Milling>");
        SetCurrentConditionListIndex(2);
        MakeList(2, {"M"});
        ASSERT_EQ(DuplicateConditionOrRow(2, 0, 0, 2), 0);  // row 1
        // The plot job gets a layer of its own, apart from the one holding the input paths.
        ASSERT_EQ(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &gPlotJob.plotLayer), 0);
    }
    void TearDown() override {
        // gPlotJob is global and outlives the test, so the layer handle is cleared before the base
        // tears down.
        gPlotJob.plotLayer = nullptr;
        CutOffsetTest::TearDown();
    }
    // Writes the Milling value of both rows as text. A failed ASSERT here leaves only this helper;
    // the calling test continues.
    void SetMilling(const char* row0, const char* row1) {
        ASSERT_EQ(WriteConditionParam(2, 0, 0, CondMilling, row0), 0);
        ASSERT_EQ(WriteConditionParam(2, 0, 1, CondMilling, row1), 0);
    }
};

TEST_F(ToolDifferenceTest, HalfTheMillingDifferenceIsApplied) {
    // The offset is half the difference between the two rows: 2 and 4 give (4 - 2) / 2 = 1 mm, or
    // 2.83 points on each side. A row of -1 is unset and must give no offset, where plain
    // arithmetic on 2 and -1 would give -1.5 mm. On a clockwise path the same difference moves the
    // other way, so the square shrinks.
    struct MillingCase {
        const char* name;
        const char* row0;
        const char* row1;
        bool clockwise;  // the path's direction on the plotter
        int32_t applied;
        double grows;    // pt on each side
    } cases[] = {
        {"row 0 unset", "-1", "2", false, 0, 0},
        {"equal tools", "2", "2", false, 0, 0},
        {"pass row unset is no tool of -1 mm", "2", "-1", false, 0, 0},
        // Tools of 2 and 4 mm: the tool centre moves by 1 mm.
        {"larger tool", "2", "4", false, 1, kPointsPerMm},
        {"smaller tool", "4", "2", false, 1, -kPointsPerMm},
        {"larger tool, clockwise path", "2", "4", true, 1, -kPointsPerMm},
    };
    for (const MillingCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetMilling(c.row0, c.row1);
        ArtHandle path = NewPathIn(layerGroup, Square(0, 0, 100, c.clockwise));
        std::vector<ArtHandle> pieces{nullptr};  // pieces are appended
        // Starts at a value the function does not return, so a call that forgets to set it is
        // noticed.
        int32_t applied = -1;
        ASSERT_EQ(OffsetForToolDifference(path, kIdentity, 0, 1, RealPoint{0, 0}, &pieces, &applied), 0);
        EXPECT_EQ(applied, c.applied);
        // One piece is added even when no offset applies, so a caller can plot the pieces without
        // looking at applied.
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0], nullptr);
        ArtHandle piece = pieces[1];
        // The piece is new art, so changing or disposing of it leaves the path alone.
        EXPECT_NE(piece, path);
        EXPECT_NEAR(BoxOf(piece).left, -c.grows, 0.01);
        EXPECT_NEAR(BoxOf(piece).top, 100 + c.grows, 0.01);
        EXPECT_EQ(AreaThrough(piece, kIdentity) < 0, c.clockwise) << "the piece runs as the path did";
        EXPECT_NEAR(BoxOf(path).left, 0, 1e-6) << "the path itself is untouched";
    }
}

TEST_F(ToolDifferenceTest, AFailedConditionReadIsReturnedWithNoPieces) {
    SetMilling("2", "4");
    ArtHandle path = NewPathIn(layerGroup, Square(0, 0, 100));
    std::vector<ArtHandle> pieces;
    int32_t applied = -1;
    // The condition has only rows 0 and 1, so reading row 5 fails.
    EXPECT_NE(OffsetForToolDifference(path, kIdentity, 0, 5, RealPoint{0, 0}, &pieces, &applied), 0);
    EXPECT_TRUE(pieces.empty());
    // The flag is cleared on failure too, and does not keep the caller's old value.
    EXPECT_EQ(applied, 0);
}

}  // namespace
}  // namespace plexant::testing
