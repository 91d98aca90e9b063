// The host's pathfinder effects, outline-stroke command and knife: areas,
// piece counts, points inside and outside, tags and places of the results,
// and the effects' refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/dialogs/room.h"
#include "host/document/art_handles.h"
#include "host/document/document.h"
#include "host/files/room.h"
#include "host/geometry/region_geometry.h"
#include "host/geometry/room.h"
#include "host/plugins/room.h"
#include "host/runtime/room.h"
#include "standin/host/host_fixture.h"

namespace {

using namespace hostsdk;
using standin::Art;
using standin::ArtId;
using standin::ArtType;
using standin::CurrentDocument;
using standin::Document;
namespace geo = standin::geometry;

// Each test writes a small drawing as SVG, and Load makes it the current document. Effect then
// calls a pathfinder function by its place in a table, or RunMenuItem sends the go message to the
// plug-in that owns a menu item. The operations work on the art marked selected, or on the art
// list in the record. Because they may replace art, the tests collect the results afresh with
// Shapes and measure them through Region. SVG has y down and the document y up, so At converts
// points before they are compared with a region.
constexpr double kPi = 3.14159265358979323846;

class ArtOperationsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        pathfinder = Acquire<AIPathfinderSuite>();
        interface = Acquire<SPInterfaceSuite>();
        menus = Acquire<AIMenuSuite>();
        ASSERT_NE(pathfinder, nullptr);
    }

    // The document of an SVG body (user units are points, y down as SVG draws).
    void Load(const std::string& body) {
        // The page is 400 pt and the view box 400 units, so a number in a test's drawing is a
        // length in points.
        const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:plexant=\"urn:plexant:document\" "
                                "width=\"400pt\" height=\"400pt\" viewBox=\"0 0 400 400\">" + body + "</svg>";
        std::string error;
        Document doc;
        // The text is read into a local document, so a drawing that fails to parse leaves the
        // current document as it was. The assertion leaves only this function; the test itself
        // goes on.
        ASSERT_TRUE(standin::ReadSvg(svg, &doc, &error)) << error;
        // Replaces the whole document, so ids taken before a Load must not be used after it.
        CurrentDocument() = std::move(doc);
    }

    // Every path and compound path of the document, top first.
    static std::vector<ArtId> Shapes() {
        std::vector<ArtId> out;
        for (ArtId id : CurrentDocument().AllArt()) {
            const Art* a = CurrentDocument().GetArt(id);
            const Art* parent = CurrentDocument().GetArt(a->parent);
            // Members of a compound path are left out because the compound stands for them: a
            // shape with a hole counts once. The parent is read without a check, since a path
            // lying straight on a layer still has the layer's root group above it.
            if ((a->type == ArtType::Path && parent->type != ArtType::CompoundPath) ||
                a->type == ArtType::CompoundPath) {
                out.push_back(id);
            }
        }
        return out;
    }
    static const Art& Get(ArtId id) { return *CurrentDocument().GetArt(id); }
    static geo::Rings Region(ArtId id) {
        geo::Rings region;
        // Uses EXPECT because an ASSERT needs a function that returns nothing. After a failure the
        // test goes on with whatever region was filled in.
        EXPECT_TRUE(geo::FillRegion(CurrentDocument(), id, &region));
        return region;
    }
    // The absolute value makes the result independent of the direction in which the rings run.
    // Holes reduce it: a 100 pt square with a 50 pt hole gives 7500.
    static double AreaOf(ArtId id) { return std::fabs(geo::Area(Region(id))); }
    // Document points (y up) of an SVG point in the 400 pt page.
    static standin::Point At(double x, double y) { return standin::Point{x, 400 - y}; }

    // Without a list the pointer stays null and the count 0, and the effect takes the selection.
    // With one, the record points into the caller's vector, which has to live and keep its size
    // until the effect has returned.
    static PathfinderData Record(std::vector<ArtHandle>* list = nullptr) {
        PathfinderData data{};
        data.precision = 10;
        data.trapThickness = 2;
        data.trapAspect = 1;
        if (list != nullptr) {
            data.artList = list->data();
            data.artCount = static_cast<int32_t>(list->size());
        }
        return data;
    }
    HostError Effect(int index, PathfinderData data) {
        // The tests choose effects by position: 0 is unite, 7 trim, 8 merge and 12 trap. Moving an
        // entry changes what those numbers mean, and an index outside 0 to 12 is not caught.
        const PathfinderEffect effects[] = {
            pathfinder->DoUniteEffect,  pathfinder->DoIntersectEffect, pathfinder->DoExcludeEffect,
            pathfinder->DoBackMinusFrontEffect, pathfinder->DoFrontMinusBackEffect, pathfinder->DoDivideEffect,
            pathfinder->DoOutlineEffect, pathfinder->DoTrimEffect, pathfinder->DoMergeEffect,
            pathfinder->DoCropEffect, pathfinder->DoHardMixEffect, pathfinder->DoSoftMixEffect,
            pathfinder->DoTrapEffect};
        MessageData message{};
        return effects[index](&data, &message);
    }
    // Sends ("AI Menu", "AI Go") to the owner of the host's menu item, as a plug-in does.
    HostError RunMenuItem(const char* name, int32_t* result) {
        // Goes through the menu suite's numbered list until a name matches exactly, then asks that
        // item for its owner.
        int32_t count = 0;
        menus->CountMenuItems(&count);
        for (int32_t i = 0; i < count; ++i) {
            MenuItemHandle item = nullptr;
            const char* itemName = nullptr;
            menus->GetNthMenuItem(i, &item);
            menus->GetMenuItemName(item, &itemName);
            if (std::string(itemName) != name) continue;
            PluginRef owner = nullptr;
            menus->GetMenuItemPlugin(item, &owner);
            MenuMessage message{};
            // The message data must be set up before sending and emptied afterwards. The answer is
            // held in `sent` so that the emptying also happens when the sending fails.
            interface->SetupMessageData(owner, &message.d);
            message.menuItem = item;
            // Two answers come back: the returned error tells whether the message was delivered,
            // and `result` holds what the plug-in itself said. A command can fail with its own
            // code while this returns kNoError.
            const HostError sent = interface->SendMessage(owner, kCallerMenu, kSelectorGo, &message, result);
            interface->EmptyMessageData(owner, &message.d);
            return sent;
        }
        // Reached when no item has that name; `result` is then untouched. Tests use this error to
        // show that an item is not in the menu.
        return kBadParameterError;
    }

    const AIPathfinderSuite* pathfinder = nullptr;
    const SPInterfaceSuite* interface = nullptr;
    const AIMenuSuite* menus = nullptr;
};

// ---- Unite ----------------------------------------------------------------------

TEST_F(ArtOperationsTest, UniteMakesOneShapeStyledTaggedAndPlacedAsTheFrontmost) {
    Load(R"(<g plexant:layer="1" plexant:title="L">
              <rect x="0" y="0" width="20" height="20" fill="red" plexant:selected="1"><plexant:tag name="A" value="back"/></rect>
              <rect x="10" y="10" width="20" height="20" fill="blue" plexant:selected="1"><plexant:tag name="B" value="front"/></rect>
              <rect x="100" y="0" width="5" height="5" fill="green"/>
            </g>)");
    ASSERT_EQ(Effect(0, Record()), kNoError);
    const auto shapes = Shapes();  // top first: the green square, then the result
    // Two 20 pt squares overlapping by 10 by 10 have become one shape; the other entry is the
    // green square that was not selected.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(Get(shapes[0]).attributes & standin::kArtSelected, 0u) << "the unselected square stays";
    const Art& united = Get(shapes[1]);
    EXPECT_EQ(united.type, ArtType::Path);
    EXPECT_NEAR(AreaOf(shapes[1]), 400 + 400 - 100, 1e-6);
    EXPECT_EQ(united.style->fillColor.values[2], 1) << "the frontmost's style";
    // Style comes from the frontmost alone, but tags are gathered from both sources.
    EXPECT_EQ(united.tags.get().at("A"), "back");
    EXPECT_EQ(united.tags.get().at("B"), "front");
    EXPECT_NE(united.attributes & standin::kArtSelected, 0u);
}

TEST_F(ArtOperationsTest, AnExplicitArtListTakesThePlaceOfTheSelection) {
    Load(R"(<g plexant:layer="1" plexant:title="L">
              <rect x="0" y="0" width="10" height="10" fill="red"/>
              <rect x="20" y="0" width="10" height="10" fill="red"/>
              <rect x="40" y="0" width="10" height="10" fill="red" plexant:selected="1"/>
            </g>)");
    const auto before = Shapes();  // top first: the selected square at 40, then 20, then 0
    // Names the two squares that are not selected and leaves out the one that is, so a call that
    // fell back on the selection would unite the wrong art.
    std::vector<ArtHandle> list{standin::detail::ToHandle(before[1]), standin::detail::ToHandle(before[2])};
    ASSERT_EQ(Effect(0, Record(&list)), kNoError);
    const auto after = Shapes();
    ASSERT_EQ(after.size(), 2u);
    // The same id, so the art was left in place and not made anew.
    EXPECT_EQ(after[0], before[0]) << "the selected square was not in the list";
    EXPECT_EQ(Get(after[1]).type, ArtType::CompoundPath) << "two squares apart: one compound path";
    EXPECT_NEAR(AreaOf(after[1]), 200, 1e-6);
}

// ---- Trim and merge --------------------------------------------------------------

TEST_F(ArtOperationsTest, TrimKeepsWhatIsVisibleAndCutsLinesByTheShapesAbove) {
    // Back to front in SVG: a red square, a blue square over its corner, a
    // filled line across both, an unfilled square on top.
    Load(R"(<g plexant:layer="1" plexant:title="L">
              <rect x="0" y="0" width="20" height="20" fill="red" stroke="black" plexant:selected="1"><plexant:tag name="T" value="red"/></rect>
              <rect x="10" y="10" width="20" height="20" fill="blue" plexant:selected="1"/>
              <path d="M-10,15 L50,15" fill="gray" plexant:selected="1"/>
              <rect x="0" y="0" width="5" height="5" fill="none" stroke="black" plexant:selected="1"/>
            </g>)");
    ASSERT_EQ(Effect(7, Record()), kNoError);
    std::vector<ArtId> red, blue, lines, unfilled;
    for (ArtId id : Shapes()) {
        const Art& a = Get(id);
        // The order of the tests matters. Unfilled art goes first, then open paths; the gray line
        // would otherwise end up with the blue ones, as its first colour value is not 1. The type
        // is asked too, so that a compound path is not taken for a line.
        if (!a.style->fill) unfilled.push_back(id);
        else if (!a.closed && a.type == ArtType::Path) lines.push_back(id);
        else if (a.style->fillColor.values[0] == 1) red.push_back(id);
        else blue.push_back(id);
    }
    ASSERT_EQ(red.size(), 1u);
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_NEAR(AreaOf(red[0]), 400 - 100, 1e-6) << "the covered corner is gone";
    EXPECT_NEAR(AreaOf(blue[0]), 400, 1e-6);
    EXPECT_FALSE(Get(red[0]).style->stroke) << "strokes are removed";
    EXPECT_EQ(Get(red[0]).tags.get().at("T"), "red");
    // The point (15, 15) lies in the overlap of the two squares, which the blue one covers.
    EXPECT_FALSE(geo::Contains(Region(red[0]), At(15, 15)));
    // The line lies on top of the squares: nothing cuts it.
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(unfilled.size(), 1u);
    EXPECT_TRUE(Get(unfilled[0]).style->stroke) << "unfilled art takes no part";
}

TEST_F(ArtOperationsTest, TrimSplitsALineBelowAShapeIntoItsPiecesOutside) {
    Load(R"(<g plexant:layer="1" plexant:title="L">
              <path d="M0,15 L60,15" fill="gray" plexant:selected="1"><plexant:tag name="W" value=""/></path>
              <rect x="20" y="0" width="20" height="30" fill="cyan" plexant:selected="1"/>
            </g>)");
    // The line runs from 0 to 60 and the rectangle covers 20 to 40, so two pieces of 20 remain, 0
    // to 20 and 40 to 60.
    ASSERT_EQ(Effect(7, Record()), kNoError);
    std::vector<ArtId> lines;
    for (ArtId id : Shapes()) {
        if (!Get(id).closed) lines.push_back(id);
    }
    ASSERT_EQ(lines.size(), 2u);
    for (ArtId id : lines) {
        const Art& piece = Get(id);
        ASSERT_EQ(piece.segments.size(), 2u);
        EXPECT_NEAR(std::fabs(piece.segments[0].p.h - piece.segments[1].p.h), 20, 1e-6);
        // Both pieces carry the source's tag. Only its name is asked for.
        EXPECT_EQ(piece.tags.get().count("W"), 1u);
    }
}

TEST_F(ArtOperationsTest, TrimAndMergeKeepALineThatNoShapeMeetsWhole) {
    // Behind a shape: one line crossing it, one passing it (their boxes
    // apart), one within its box but beside it.
    for (const int effect : {7, 8}) {
        SCOPED_TRACE(effect == 7 ? "trim" : "merge");
        // The first line is cut into two pieces of 20. The second runs 70 pt past the rectangle.
        // The third shares part of the rectangle's box, but at x = 20 it is already at y = 33.3,
        // beyond the edge at 30, so comparing boxes alone would not settle it.
        Load(R"(<g plexant:layer="1" plexant:title="L">
                  <path d="M0,15 L60,15" fill="gray" plexant:selected="1"/>
                  <path d="M0,100 L60,100" fill="gray" plexant:selected="1"><plexant:tag name="W" value=""/></path>
                  <path d="M0,20 L30,40" fill="gray" plexant:selected="1"/>
                  <rect x="20" y="0" width="20" height="30" fill="cyan" plexant:selected="1"/>
                </g>)");
        ASSERT_EQ(Effect(effect, Record()), kNoError);
        std::vector<double> lengths;
        for (ArtId id : Shapes()) {
            const Art& piece = Get(id);
            if (piece.closed) continue;
            ASSERT_EQ(piece.segments.size(), 2u);
            lengths.push_back(std::hypot(piece.segments[0].p.h - piece.segments[1].p.h,
                                         piece.segments[0].p.v - piece.segments[1].p.v));
            // Only the line at y = 100 is 60 long after the cut, and it is the one with the tag:
            // leaving a line whole must not lose its tags.
            if (std::fabs(lengths.back() - 60) < 1e-3) {
                EXPECT_EQ(piece.tags.get().count("W"), 1u);
            }
        }
        // Sorted because the order of the pieces is not what is tested. Expected are 20, 20,
        // sqrt(1300) = 36.06 and 60.
        std::sort(lengths.begin(), lengths.end());
        const double slanted = std::hypot(30.0, 20.0);
        ASSERT_EQ(lengths.size(), 4u);
        EXPECT_NEAR(lengths[0], 20, 1e-3);
        EXPECT_NEAR(lengths[1], 20, 1e-3);
        EXPECT_NEAR(lengths[2], slanted, 1e-3) << "the line beside the shape, whole";
        EXPECT_NEAR(lengths[3], 60, 1e-3) << "the line past the shape, whole";
    }
}

TEST_F(ArtOperationsTest, MergeUnitesTouchingPiecesOfOneColourAndKeepsOthersApart) {
    Load(R"(<g plexant:layer="1" plexant:title="L">
              <rect x="0" y="0" width="20" height="20" fill="red" plexant:selected="1"><plexant:tag name="P" value="1"/></rect>
              <rect x="10" y="0" width="20" height="20" fill="red" plexant:selected="1"><plexant:tag name="Q" value="2"/></rect>
              <rect x="100" y="0" width="10" height="10" fill="red" plexant:selected="1"/>
              <rect x="25" y="5" width="10" height="10" fill="blue" plexant:selected="1"/>
            </g>)");
    ASSERT_EQ(Effect(8, Record()), kNoError);
    const auto shapes = Shapes();
    ASSERT_EQ(shapes.size(), 3u) << "one merged red, the red square apart, the blue one";
    double redArea = 0;
    int reds = 0;
    for (ArtId id : shapes) {
        // The first colour value is 1 for red and 0 for blue. The blue square is on top, so it
        // keeps its full 100.
        if (Get(id).style->fillColor.values[0] != 1) {
            EXPECT_NEAR(AreaOf(id), 100, 1e-6);
            continue;
        }
        ++reds;
        redArea += AreaOf(id);
        // Tells the merged red, 600 - 50 = 550, from the red square standing apart, which has 100.
        if (AreaOf(id) > 200) {
            EXPECT_EQ(Get(id).tags.get().size(), 2u) << "the tags of both sources";
        }
    }
    EXPECT_EQ(reds, 2);
    EXPECT_NEAR(redArea, 600 - 50 + 100, 1e-6) << "the blue square covers 50 pt² of the merged red";
}

TEST_F(ArtOperationsTest, MergeTagsAPieceInAFramesHoleOnlyToItsOwnComponent) {
    // The square's box, and every point of it, lie within the frame's outer
    // outline too: the smallest component around it is its own.
    Load(R"(<g plexant:layer="1" plexant:title="L">
              <path d="M0,0 H60 V60 H0 Z M10,10 V50 H50 V10 Z" fill-rule="evenodd" fill="red" plexant:selected="1"><plexant:tag name="F" value="frame"/></path>
              <rect x="20" y="20" width="20" height="20" fill="red" plexant:selected="1"><plexant:tag name="S" value="square"/></rect>
              <rect x="45" y="25" width="30" height="10" fill="red" plexant:selected="1"><plexant:tag name="B" value="bar"/></rect>
            </g>)");
    ASSERT_EQ(Effect(8, Record()), kNoError);
    const auto shapes = Shapes();
    ASSERT_EQ(shapes.size(), 2u) << "the frame with the bar across its side, and the square in its hole";
    for (ArtId id : shapes) {
        const auto& tags = Get(id).tags.get();
        // The square in the hole has 400 and the frame with the bar 2200, so the area tells the
        // two components apart. The bar starts at 45 and the square ends at 40, so they do not
        // touch.
        if (AreaOf(id) < 401) {
            EXPECT_NEAR(AreaOf(id), 400, 1e-6);
            EXPECT_EQ(tags.size(), 1u);
            EXPECT_EQ(tags.count("S"), 1u);
        } else {
            EXPECT_NEAR(AreaOf(id), 3600 - 1600 + 50 + 150, 1e-6) << "the bar within the hole, on the side and beyond";
            EXPECT_EQ(tags.size(), 2u);
            EXPECT_EQ(tags.count("F"), 1u);
            EXPECT_EQ(tags.count("B"), 1u);
        }
    }
}

TEST_F(ArtOperationsTest, BarsMeetingEdgeToEdgeUniteAndMergeIntoAnOutlineWithItsHole) {
    for (const int effect : {0, 8}) {
        SCOPED_TRACE(effect == 0 ? "unite" : "merge");
        Load(R"(<g plexant:layer="1" plexant:title="L">
                  <path d="M250,50 H350 V75 H250 Z" plexant:selected="1"/>
                  <path d="M250,125 H350 V150 H250 Z" plexant:selected="1"/>
                  <path d="M250,75 H275 V125 H250 Z" plexant:selected="1"/>
                  <path d="M325,75 H350 V125 H325 Z" plexant:selected="1"/>
                </g>)");
        // The bars share edges but overlap nowhere. They name no fill, so SVG's default black
        // makes them one colour for the merge.
        ASSERT_EQ(Effect(effect, Record()), kNoError);
        const auto shapes = Shapes();
        ASSERT_EQ(shapes.size(), 1u);
        ASSERT_EQ(Get(shapes[0]).type, ArtType::CompoundPath);
        const std::vector<ArtId> members = CurrentDocument().Children(shapes[0]);
        ASSERT_EQ(members.size(), 2u) << "the outline and the hole";
        std::vector<size_t> anchors;
        for (ArtId m : members) anchors.push_back(Get(m).segments.size());
        // Four anchors in each outline means that the places where two bars meet along a straight
        // side, such as (250, 75), have left no anchor behind.
        EXPECT_EQ(anchors, (std::vector<size_t>{4, 4}));
        EXPECT_NEAR(AreaOf(shapes[0]), 10000 - 2500, 1e-6);
        EXPECT_FALSE(geo::Contains(Region(shapes[0]), At(300, 100))) << "the hole";
        EXPECT_TRUE(geo::Contains(Region(shapes[0]), At(260, 100))) << "a bar";
    }
}

TEST_F(ArtOperationsTest, MergeCutsEveryOperandToWhatTheClipGroupsAroundItLeaveVisible) {
    // Expected figures are the visible art's own geometry: areas of the
    // intersections (the half disc exactly; the three-level one by shapely
    // on a 4096-gon circle), lengths of the lines' parts inside the clips.
    struct Case {
        const char* name;
        std::string body;
        double area;        // of the closed results
        double openLength;  // of the open results
        size_t openPieces;
        size_t closedShapes;  // closed paths left, clipping paths among them
        size_t clipGroups;    // clip groups left
    };
    // With radius 25 the disc has 1963.5. The upper half clip ends at y = 50, through its centre,
    // and leaves 981.75.
    const std::string circle = R"(<circle cx="50" cy="50" r="25" fill="none" plexant:clip="1"/>)";
    const std::string upperHalf = R"(<rect x="0" y="0" width="100" height="50" fill="none" plexant:clip="1"/>)";
    // In the three-level case the clip from x = 40 also takes 247.71 off the half disc, which
    // leaves 734.04. The opened outline keeps 20 along the top, 20 down the left side and 20 along
    // the bottom; its path starts at the top left corner, inside the kept part, so the two
    // stretches meeting there must be joined to give one piece. In the last case the second 100 is
    // the clipping path itself.
    const Case cases[] = {
        {"a circle's clip inside a rectangle's",
         R"(<g plexant:clip="1" plexant:selected="1"><g plexant:clip="1"><rect x="0" y="0" width="200" height="200" fill="green"/>)" +
             circle + "</g>" + upperHalf + "</g>",
         kPi * 625 / 2, 0, 0, 1, 0},
        {"three levels deep",
         R"(<g plexant:clip="1" plexant:selected="1"><g plexant:clip="1"><g plexant:clip="1"><rect x="0" y="0" width="200" height="200" fill="green"/>)" +
             circle + "</g>" + upperHalf +
             R"(</g><rect x="40" y="0" width="160" height="200" fill="none" plexant:clip="1"/></g>)",
         734.037, 0, 0, 1, 0},
        {"an unfilled line cut to its visible part, its stroke kept",
         R"(<g plexant:clip="1" plexant:selected="1"><path d="M0,20 H100" fill="none" stroke="blue" stroke-width="10"/>
              <rect x="30" y="0" width="40" height="50" fill="none" plexant:clip="1"/></g>)",
         0, 40, 1, 0, 0},
        {"an unfilled outline opened where the clip cuts it, in one piece",
         R"(<g plexant:clip="1" plexant:selected="1"><rect x="20" y="10" width="40" height="20" fill="none" stroke="red"/>
              <rect x="0" y="0" width="40" height="100" fill="none" plexant:clip="1"/></g>)",
         0, 60, 1, 0, 0},
        {"an unfilled outline wholly inside stays as it was",
         R"(<g plexant:clip="1" plexant:selected="1"><circle cx="20" cy="20" r="10" fill="none" stroke="red"/>
              <rect x="0" y="0" width="100" height="100" fill="none" plexant:clip="1"/></g>)",
         0, 0, 0, 1, 0},
        {"a filled open path cut as a line",
         R"(<g plexant:clip="1" plexant:selected="1"><path d="M0,20 H100" fill="gray"/>
              <rect x="30" y="0" width="40" height="50" fill="none" plexant:clip="1"/></g>)",
         0, 40, 1, 0, 0},
        {"a member selected alone: cut, its group still clipped",
         R"(<g plexant:clip="1"><rect x="0" y="0" width="40" height="40" fill="green" plexant:selected="1"/>
              <rect x="10" y="10" width="10" height="10" fill="none" plexant:clip="1"/></g>)",
         100 + 100, 0, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(std::string(R"(<g plexant:layer="1" plexant:title="L">)") + c.body + "</g>");
        ASSERT_EQ(Effect(8, Record()), kNoError);
        double area = 0, length = 0;
        size_t open = 0, closed = 0, clipGroups = 0;
        for (ArtId id : CurrentDocument().AllArt()) {
            const Art& a = Get(id);
            // Counted over all art, because Shapes returns no groups. An applied clip must clear
            // this mark or remove its group.
            if (a.type == ArtType::Group && a.clipGroup) ++clipGroups;
        }
        for (ArtId id : Shapes()) {
            const Art& a = Get(id);
            if (a.type == ArtType::Path && !a.closed) {
                ++open;
                // Adds the straight distances between anchors, which is the true length here since
                // the cut lines and outlines have no curves.
                for (size_t k = 1; k < a.segments.size(); ++k)
                    length += std::hypot(a.segments[k].p.h - a.segments[k - 1].p.h,
                                         a.segments[k].p.v - a.segments[k - 1].p.v);
                EXPECT_EQ(a.style->stroke, !a.style->fill) << "an unfilled source's stroke is kept, a fill's dropped";
                continue;
            }
            ++closed;
            // An unfilled outline adds to the count of closed shapes but not to the area. A
            // clipping path that is left does add its area, although it has no fill.
            if (a.style->fill || a.style->clip) area += AreaOf(id);
        }
        EXPECT_NEAR(area, c.area, 0.5) << "within the circle's flattening";
        EXPECT_NEAR(length, c.openLength, 1e-3);
        EXPECT_EQ(open, c.openPieces);
        EXPECT_EQ(closed, c.closedShapes) << "no clipping path of an applied clip left";
        EXPECT_EQ(clipGroups, c.clipGroups);
    }
}

TEST_F(ArtOperationsTest, MergeOfAListedClipGroupLeavesTheArtAroundItAlone) {
    // Two clip groups side by side: merging one by its art list applies that
    // clip alone, and the other keeps its clipping path and its art whole.
    Load(R"(<g plexant:layer="1" plexant:title="L">
              <g plexant:clip="1" id="a"><rect x="0" y="0" width="40" height="40" fill="green"/>
                <rect x="10" y="10" width="10" height="10" fill="none" plexant:clip="1"/></g>
              <g plexant:clip="1" id="b"><rect x="100" y="0" width="40" height="40" fill="green"/>
                <rect x="110" y="10" width="10" height="10" fill="none" plexant:clip="1"/></g>
            </g>)");
    std::vector<ArtId> groups;
    for (ArtId id : CurrentDocument().AllArt()) {
        if (Get(id).type == ArtType::Group && Get(id).clipGroup) groups.push_back(id);
    }
    ASSERT_EQ(groups.size(), 2u);
    // AllArt runs top first, so this is the group drawn last. Nothing is selected; the list alone
    // names the operand.
    std::vector<ArtHandle> list{standin::detail::ToHandle(groups[0])};
    ASSERT_EQ(Effect(8, Record(&list)), kNoError);
    // The listed group is still there under its id and has only stopped clipping.
    EXPECT_FALSE(Get(groups[0]).clipGroup);
    EXPECT_TRUE(Get(groups[1]).clipGroup);
    std::vector<double> areas;
    for (ArtId id : Shapes()) areas.push_back(AreaOf(id));
    std::sort(areas.begin(), areas.end());
    // Compared exactly and not within a tolerance: the rectangles lie on whole points. 100 is the
    // cut square, the other 100 the remaining clipping path and 1600 the uncut art inside that
    // group.
    EXPECT_EQ(areas, (std::vector<double>{100, 100, 1600})) << "the cut square; the other clip and its art whole";
}

// ---- Trap ------------------------------------------------------------------------------

TEST_F(ArtOperationsTest, TrapBandsSpreadTheLighterColourOverTheDarker) {
    Load(R"(<g plexant:layer="1" plexant:title="L">
              <rect x="0" y="0" width="20" height="20" fill="#ffff00" plexant:selected="1"/>
              <rect x="20" y="0" width="20" height="20" fill="#000000" plexant:selected="1"/>
              <rect x="100" y="0" width="20" height="20" fill="#ff0000" plexant:selected="1"/>
            </g>)");
    const size_t before = Shapes().size();
    ASSERT_EQ(Effect(12, Record()), kNoError);
    const auto shapes = Shapes();
    ASSERT_EQ(shapes.size(), before + 1) << "one band: the red square touches nothing";
    // The band lies on top of the art it was made from, so it comes first in the list.
    const ArtId band = shapes[0];
    EXPECT_NEAR(AreaOf(band), 2 * 20, 0.01) << "the thickness along the shared edge";
    // The shared edge is at x = 20 and the band is 2 wide, so (21, 10) is in its middle if it
    // spreads over the black square. In the reversed run (19, 10) plays that part on the yellow
    // side.
    EXPECT_TRUE(geo::Contains(Region(band), At(21, 10))) << "it lies over the black square";
    EXPECT_EQ(Get(band).style->fillColor.values[0], 1) << "in the lighter colour (yellow)";
    EXPECT_NE(Get(band).attributes & standin::kArtSelected, 0u);

    PathfinderData reverse = Record();
    reverse.trapReverse = 1;
    // The band is selected, so if it stayed it would take part in the next run as a shape of its
    // own.
    CurrentDocument().DisposeArt(band);
    ASSERT_EQ(Effect(12, reverse), kNoError);
    EXPECT_TRUE(geo::Contains(Region(Shapes()[0]), At(19, 10))) << "reversed: the darker spreads";

    PathfinderData wide = Record();
    wide.trapAspect = 2;
    // The aspect has to be 1, as Record sets it; a value of 2 is refused rather than ignored.
    EXPECT_EQ(Effect(12, wide), kBadParameterError);
}

// ---- Refusals ---------------------------------------------------------------------------

TEST_F(ArtOperationsTest, UnservedEffectsAndBadRecordsAreNamedErrorsThatChangeNothing) {
    Load(R"(<g plexant:layer="1" plexant:title="L"><rect width="10" height="10" plexant:selected="1"/></g>)");
    const Document before = CurrentDocument().Snapshot();
    // These are the places in Effect's table other than 0, 7, 8 and 12. The square is selected, so
    // the refusal is not due to a lack of art.
    for (int effect : {1, 2, 3, 4, 5, 6, 9, 10, 11}) {
        EXPECT_EQ(Effect(effect, Record()), standin::kPathfinderEffectNotServed) << effect;
    }
    MessageData message{};
    EXPECT_EQ(pathfinder->DoUniteEffect(nullptr, &message), kBadParameterError);
    PathfinderData noList = Record();
    // A count of two with a null list is an error; the effect must not fall back on the selection.
    noList.artCount = 2;
    EXPECT_EQ(Effect(0, noList), kBadParameterError);
    // Makes the named suite call answer with this error, so the merge fails although its record
    // and art are good.
    standin::FailCall("AI Pathfinder Suite.DoMergeEffect", kOutOfMemoryError);
    EXPECT_EQ(Effect(8, Record()), kOutOfMemoryError);
    std::string difference;
    // One comparison at the end covers the calls above it, the failed merge included.
    EXPECT_TRUE(standin::SameDocument(CurrentDocument(), before, &difference)) << difference;
}

// ---- Outline stroke --------------------------------------------------------------------------

TEST_F(ArtOperationsTest, OutlineStrokeFillsTheStrokeRegionWithItsCapsAndJoins) {
    struct Case {
        const char* name;
        const char* path;
        // The line is 100 long and 4 wide. Square caps add 2 at both ends, 104 * 4 = 416; round
        // caps add two half discs of radius 2. The square's stroke is a ring of 484 - 324 = 160
        // less four corner triangles of 0.5. The dashed line has five dashes of 10 by 2.
        double area;
    } cases[] = {
        {"butt line", R"(<path d="M0,0 L100,0" fill="none" stroke="red" stroke-width="4" stroke-linecap="butt"/>)",
         400},
        {"square line", R"(<path d="M0,0 L100,0" fill="none" stroke="red" stroke-width="4" stroke-linecap="square"/>)",
         416},
        {"round line", R"(<path d="M0,0 L100,0" fill="none" stroke="red" stroke-width="4" stroke-linecap="round"/>)",
         400 + kPi * 4},
        {"beveled square",
         R"(<rect width="20" height="20" fill="none" stroke="red" stroke-width="2" stroke-linejoin="bevel"/>)",
         22 * 22 - 18 * 18 - 4 * 0.5},
        {"dashed line", R"(<path d="M0,0 L100,0" fill="none" stroke="red" stroke-width="2" stroke-dasharray="10 10"/>)",
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(std::string(R"(<g plexant:layer="1" plexant:title="L">)") + c.path + "</g>");
        // The drawings carry no selected mark, and the command works on the selection.
        standin::SelectAll();
        int32_t result = -1;
        ASSERT_EQ(RunMenuItem(standin::OutlineStrokeMenuItem(), &result), kNoError);
        ASSERT_EQ(result, 0);
        const auto shapes = Shapes();
        // The five separate dashes also have to come back as one shape, a single compound path.
        ASSERT_EQ(shapes.size(), 1u);
        const Art& outline = Get(shapes[0]);
        EXPECT_TRUE(outline.style->fill);
        EXPECT_FALSE(outline.style->stroke);
        EXPECT_EQ(outline.style->fillColor.values[0], 1) << "the stroke's red";
        EXPECT_NEAR(AreaOf(shapes[0]), c.area, 0.05);
    }
    EXPECT_STREQ(standin::OutlineStrokeMenuItem(), "OffsetPath v22");
    // The command's name depends on the host version. The item list changes with it, so the newer
    // name is no longer found and the error is RunMenuItem's own.
    standin::SetHostVersion(13, 0);
    EXPECT_STREQ(standin::OutlineStrokeMenuItem(), "OffsetPath2");
    int32_t result = -1;
    EXPECT_EQ(RunMenuItem("OffsetPath2", &result), kNoError);
    EXPECT_EQ(RunMenuItem("OffsetPath v22", &result), kBadParameterError) << "not on that host";
}

TEST_F(ArtOperationsTest, OutlineStrokeOfAFilledPathIsAGroupOfTheFillUnderTheOutline) {
    Load(R"(<g plexant:layer="1" plexant:title="L">
              <rect width="20" height="20" fill="blue" stroke="red" stroke-width="2" plexant:selected="1"><plexant:tag name="K" value="v"/></rect>
              <rect x="50" width="20" height="20" fill="blue"/>
            </g>)");
    int32_t result = -1;
    ASSERT_EQ(RunMenuItem("OffsetPath v22", &result), kNoError);
    const Document& doc = CurrentDocument();
    // Reads the layer's direct children, because Shapes would look through the group and list its
    // two parts instead.
    const std::vector<ArtId> top = doc.Children(doc.GetLayer(doc.NthLayer(0))->root);
    ASSERT_EQ(top.size(), 2u);  // the unselected square on top, the result below it
    const Art& group = Get(top[1]);
    ASSERT_EQ(group.type, ArtType::Group);
    const std::vector<ArtId> parts = doc.Children(top[1]);
    ASSERT_EQ(parts.size(), 2u);
    // Children are listed top first: the red outline of the stroke lies over the blue fill, as a
    // stroke is painted over its fill.
    const Art& outline = Get(parts[0]);
    const Art& fill = Get(parts[1]);
    EXPECT_EQ(outline.style->fillColor.values[0], 1);
    EXPECT_EQ(fill.style->fillColor.values[2], 1);
    EXPECT_FALSE(fill.style->stroke);
    EXPECT_EQ(outline.tags.get().at("K"), "v");
    // The result takes over the selection as a whole, group and parts, so the group reports itself
    // as fully selected.
    EXPECT_NE(standin::detail::UserAttributes(CurrentDocument(), top[1]) & kArtFullySelected, 0u);
    EXPECT_EQ(Get(top[0]).attributes & standin::kArtSelected, 0u) << "unselected art untouched";
}

// ---- Knife ------------------------------------------------------------------------------------

TEST_F(ArtOperationsTest, KnifeDividesTheArtBelowItsCutterAndSelectsThePieces) {
    // The last rectangle is the cutter, 0 to 20 across and 0 to 60 down, and the only selected
    // art. What it divides lies below it and is not selected.
    Load(R"(<g plexant:layer="1" plexant:title="Art">
              <rect x="0" y="0" width="40" height="40" fill="red"><plexant:tag name="S" value="x"/></rect>
              <path d="M-10,20 L50,20" fill="none" stroke="black"/>
              <rect x="200" y="0" width="10" height="10" fill="red"/>
              <rect x="5" y="5" width="5" height="5" fill="red" plexant:locked="1"/>
              <rect x="0" y="0" width="20" height="60" fill="none" plexant:selected="1"/>
            </g>)");
    int32_t result = -1;
    ASSERT_EQ(RunMenuItem(standin::kKnifeMenuItem, &result), kNoError);
    ASSERT_EQ(result, 0);
    double inside = 0, outside = 0;
    int lines = 0, selected = 0;
    for (ArtId id : Shapes()) {
        const Art& a = Get(id);
        if (a.attributes & standin::kArtSelected) ++selected;
        if (!a.closed) {
            ++lines;
            continue;
        }
        // Comes after the count of selected art, so a locked square that had wrongly been selected
        // would still be counted.
        if (a.attributes & standin::kArtLocked) continue;
        // The red square falls into a piece from 0 to 20 and one from 20 to 40, 800 each. The
        // point (10, 30) lies in the first, which tells which sum a piece goes to.
        const geo::Rings region = Region(id);
        if (geo::Contains(region, At(210, 5))) continue;  // the far square
        (geo::Contains(region, At(10, 30)) ? inside : outside) += AreaOf(id);
        EXPECT_EQ(a.tags.get().count("S"), 1u);
    }
    EXPECT_NEAR(inside, 20 * 40, 1e-6);
    EXPECT_NEAR(outside, 20 * 40, 1e-6);
    // The cutter's sides at x = 0 and x = 20 cut the line from -10 to 50 into pieces of 10, 20 and
    // 30.
    EXPECT_EQ(lines, 3) << "the line cut where it crosses the cutter's edges";
    EXPECT_EQ(selected, 5) << "the pieces; the cutter is gone";
    // Two pieces of the square, three of the line, the far square and the locked one. The cutter
    // is used up.
    EXPECT_EQ(Shapes().size(), 7u) << "the far square and the locked one are left";
}

TEST_F(ArtOperationsTest, KnifeFaultSwitchesAnswerDeleteALayerOrRemoveTheItem) {
    Load(R"(<g plexant:layer="1" plexant:title="Work"/><g plexant:layer="1" plexant:title="Art">
              <rect width="40" height="40" fill="red"/><rect width="20" height="60" fill="none" plexant:selected="1"/></g>)");
    int32_t result = 0;
    // From here on the knife answers with this code as its own result. The message is still
    // delivered, so RunMenuItem returns kNoError and the code appears in `result`.
    standin::FailHostPlugin(standin::kKnifeMenuItem, FourCC("oops"));
    ASSERT_EQ(RunMenuItem(standin::kKnifeMenuItem, &result), kNoError);
    EXPECT_EQ(result, FourCC("oops"));
    EXPECT_EQ(Shapes().size(), 2u) << "nothing cut";
    // Switches the failure off again. The failed run left the cutter in place and selected, so the
    // next run has something to cut with.
    standin::FailHostPlugin(standin::kKnifeMenuItem, kNoError);
    standin::KnifeDeletesLayer("Work");
    ASSERT_EQ(RunMenuItem(standin::kKnifeMenuItem, &result), kNoError);
    // FindLayer gives 0 when there is no layer of that name.
    EXPECT_EQ(CurrentDocument().FindLayer("Work"), 0u);
    standin::RemoveKnife();
    // The knife is no longer in the menu, so RunMenuItem goes through the list without a match and
    // returns its own error.
    EXPECT_EQ(RunMenuItem(standin::kKnifeMenuItem, &result), kBadParameterError);
    EXPECT_TRUE(standin::MenuItems().empty()) << "the host's own items are not listed among the plug-ins'";
}

}  // namespace
