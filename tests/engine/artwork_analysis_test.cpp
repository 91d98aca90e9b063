// The artwork analysis on small documents read from SVG: entries by layer and
// colour, their items and cross links, the cautions, hidden layers, compound
// paths, the colour names and comparisons, and the plot bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/artwork_analysis.h"
#include "shell/errors.h"
#include "shell/host_memory.h"
#include "support/document_fixture.h"
#include "support/progress_display.h"

namespace plexant::testing {
namespace {

class AnalysisTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        AnalyseWithoutChecks();
    }

    // A failed host call is recorded with EXPECT because ASSERT returns without a value and so
    // cannot stand in a function that returns bool. The caller then gets false, the initial value.
    static bool Closed(hostsdk::ArtHandle path) {
        bool closed = false;
        EXPECT_EQ(sAIPath->GetPathClosed(path, &closed), 0);
        return closed;
    }
    // Where a path starts: a copy's bounds differ from its source's by the stroke.
    static float StartH(hostsdk::ArtHandle path) { return Segments(path).at(0).p.h; }
};

TEST_F(AnalysisTest, EmptyDocumentGivesNoEntriesAndFreeingRemovesTheWorkingLayers) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art"/>)");
    // Counted after Load, so blocks that loading itself may take belong to the baseline and the
    // last check measures the analysis and its freeing alone.
    const int blocksBefore = standin::LiveHostBlockCount();
    ASSERT_EQ(AnalyzeArtwork(), 0);
    EXPECT_EQ(Model().layerCount, 0);
    EXPECT_EQ(Model().colorCount, 0);
    // One layer from the drawing plus two working layers, which are made even though nothing was
    // collected. They lie below the drawing's own, so indexes of the document's layers stay as
    // they were.
    ASSERT_EQ(LayerCount(), 3);
    EXPECT_EQ(Layer(1), Model().layerCopyLayer);
    EXPECT_EQ(Layer(2), Model().colorCopyLayer);  // inserted second, so lowest

    // Freeing has to remove both working layers and also null the model's handles to them, or a
    // later run would find handles to layers that no longer exist.
    EXPECT_EQ(FreeCollectedArtwork(), 0);
    EXPECT_EQ(LayerCount(), 1);
    EXPECT_EQ(Model().layerCopyLayer, nullptr);
    EXPECT_EQ(Model().colorCopyLayer, nullptr);
    EXPECT_EQ(standin::LiveHostBlockCount(), blocksBefore);
}

// A clip group is cut as it is seen: only the part inside its clipping path.
TEST_F(AnalysisTest, ClipGroupsArePlottedClipped) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <g plexant:clip="1"><rect width="20" height="20" fill="#ff0000"/>
                <rect x="5" y="5" width="10" height="8" fill="none" plexant:clip="1"/></g>
            </g>)");
    ASSERT_EQ(AnalyzeArtwork(), 0);
    ASSERT_EQ(Model().layerCount, 1);
    ASSERT_EQ(LayerAt(0).itemCount, 1);
    // The clipping path is 10 wide and 8 high and lies wholly inside the 20 by 20 square, so 80
    // remains. Unclipped, the square would give 400, and the clipping path itself adds no second
    // item.
    EXPECT_NEAR(AreaOf(Item(LayerAt(0), 0).art), 80, 1e-3);
}

// A shape inside a clip group is cut as it shows however it is selected:
// alone (its group then counts as selected in part), with its group, with
// everything, or through its group flagged alone. The half disc's area is
// pi r² / 2, within the circle's flattening.
TEST_F(AnalysisTest, AShapeInAClipGroupIsPlottedClippedHoweverItIsSelected) {
    // The cases differ in how the selection reaches the same clip group. The red area must come
    // out the same in all four; the item count rises to 2 only where the blue square outside the
    // group is plotted as well.
    struct Case {
        const char* name;
        const char* group;   // attributes of the clip group
        const char* circle;  // attributes of the clipped circle
        int32_t selectionOnly;
        bool flagGroupAlone;
        int32_t items;  // the half disc, and the square beside it when all art is plotted
    } cases[] = {
        {"the member alone", "", R"(plexant:selected="1")", 1, false, 1},
        {"the clip group", R"(plexant:selected="1")", "", 1, false, 1},
        {"all art", "", "", 0, false, 2},
        {"the group flagged alone", "", "", 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The circle is centred on the lower edge of the clipping rectangle (y = 50), so exactly
        // half of it shows. The group's and the circle's attributes are spliced in, which keeps
        // the geometry the same for all cases.
        Load(std::string(R"(<g inkscape:groupmode="layer" inkscape:label="Art"><g plexant:clip="1" )") + c.group +
             R"(><circle cx="50" cy="50" r="25" fill="#ff0000" )" + c.circle +
             R"(/><rect width="100" height="50" fill="none" plexant:clip="1"/></g>
                <rect x="200" width="10" height="10" fill="#0000ff"/></g>)");
        if (c.flagGroupAlone) {
            // The group is written before the square and therefore lies beneath it; back() picks
            // the lowest child. The type check guards against flagging the square if that order
            // changed.
            const hostsdk::ArtHandle group = Children(Root(Layer(0))).back();  // below the square
            ASSERT_EQ(Type(group), hostsdk::kGroupArt);
            // Flags the group by a host call after loading, unlike the second case, which marks
            // the same group with the plexant:selected attribute.
            ASSERT_EQ(sAIArt->SetArtUserAttr(group, hostsdk::kArtSelected, hostsdk::kArtSelected), 0);
        }
        // Set in all passes, including to 0, so the case before has no say in this one.
        Model().plotSelectionOnly = c.selectionOnly;
        ASSERT_EQ(AnalyzeArtwork(), 0);
        ASSERT_EQ(Model().layerCount, 1);
        ASSERT_EQ(LayerAt(0).itemCount, c.items);
        // Adds up the area of red items rather than reading item 0, since in the all-art case the
        // list also holds the blue square. Its red value is 0, so it is left out and its area of
        // 100 does not disturb the sum.
        double red = 0;
        for (int32_t i = 0; i < LayerAt(0).itemCount; ++i) {
            const hostsdk::ArtHandle art = Item(LayerAt(0), i).art;
            if (Style(art).fillPaint && Style(art).fill.color.rgb.red > 0.5f) red += AreaOf(art);
        }
        // 3.14159 × 625 / 2 is about 981.7. A circle left whole would give about 1963.5, far
        // outside the tolerance of 0.5.
        EXPECT_NEAR(red, 3.14159265358979 * 625 / 2, 0.5);
        ASSERT_EQ(FreeCollectedArtwork(), 0);
    }
}

TEST_F(AnalysisTest, EntriesByLayerAndByColourShareAndLinkTheirCopies) {
    gSettings->lineWidth = 1;
    // Later SVG layers lie on top, so entry 0 is "Top" and entry 1 "Bottom". Red occurs in both
    // layers and blue twice in one, which makes the colour entries cut across the layer entries.
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Bottom">
              <rect x="100" y="100" width="30" height="30" fill="#ff0000"/>
            </g>
            <g inkscape:groupmode="layer" inkscape:label="Empty"/>
            <g inkscape:groupmode="layer" inkscape:label="Top" plexant:color="0 32768 65535">
              <rect x="0" y="0" width="10" height="10" fill="#ff0000"/>
              <rect x="20" y="0" width="10" height="20" fill="none" stroke="#0000ff" stroke-width="2"/>
              <rect x="40" y="0" width="10" height="20" fill="none" stroke="#0000ff" stroke-width="3"/>
            </g>)");
    const int blocksBefore = standin::LiveHostBlockCount();
    ASSERT_EQ(AnalyzeArtwork(), 0);
    EXPECT_EQ(Questions(), 1);  // the line-width caution once for two stroked paths

    ASSERT_EQ(Model().layerCount, 2);  // the empty layer has no entry
    EXPECT_STREQ(LayerAt(0).title, "Top");
    // The middle value of the layer's plexant:color attribute, "0 32768 65535", carried over
    // unchanged.
    EXPECT_EQ(LayerAt(0).colour[1], 32768);
    EXPECT_EQ(LayerAt(0).itemCount, 3);
    EXPECT_EQ(LayerAt(0).included, 1);
    EXPECT_STREQ(LayerAt(0).assignedName, "");
    EXPECT_STREQ(LayerAt(1).title, "Bottom");
    EXPECT_EQ(LayerAt(1).itemCount, 1);

    ASSERT_EQ(Model().colorCount, 2);  // red fill and blue stroke, in order of first appearance
    // Colour entries follow the walk, which starts at the first child of the top layer. Whether
    // that child is the red square or a blue outline is read from the document, so the test does
    // not depend on the order in which children are listed.
    const bool redFirst = Style(Children(Root(Layer(0)))[0]).fillPaint;
    const ColorEntry& red = ColorAt(redFirst ? 0 : 1);
    const ColorEntry& blue = ColorAt(redFirst ? 1 : 0);
    EXPECT_STREQ(red.fillName, "R=255 G=0 B=0");
    EXPECT_STREQ(red.strokeName, "None");
    // One square from "Top" and one from "Bottom": a colour entry gathers its items over layer
    // borders.
    EXPECT_EQ(red.itemCount, 2);
    EXPECT_STREQ(blue.fillName, "None");
    EXPECT_STREQ(blue.strokeName, "R=0 G=0 B=255");
    EXPECT_EQ(blue.itemCount, 2);  // stroke widths do not part colours

    // Each item keeps its copy's style as collected; styles alike are kept once
    // (the strokes of widths 2 and 3 are both 0.001 pt now).
    EXPECT_EQ(Model().itemStyleCount, 2);
    // Compares member by member because a comparison of raw bytes would also take in padding and
    // colour members that the kind does not use.
    const auto sameStyle = [](const hostsdk::PathStyle& a, const hostsdk::PathStyle& b) {
        return a.fillPaint == b.fillPaint && a.strokePaint == b.strokePaint && a.fill.color.kind == b.fill.color.kind &&
               a.fill.color.rgb.red == b.fill.color.rgb.red && a.fill.color.rgb.blue == b.fill.color.rgb.blue &&
               a.stroke.color.kind == b.stroke.color.kind && a.stroke.color.rgb.blue == b.stroke.color.rgb.blue &&
               a.stroke.width == b.stroke.width && a.stroke.join == b.stroke.join && a.evenOdd == b.evenOdd;
    };
    // The shared style record an item refers to must agree with the style read from the art
    // itself. Colour items are checked here, layer items in the loop that follows.
    for (int c = 0; c < Model().colorCount; ++c)
        for (int j = 0; j < ColorAt(c).itemCount; ++j)
            EXPECT_TRUE(sameStyle(ItemStyle(Model(), Item(ColorAt(c), j)), Style(Item(ColorAt(c), j).art)));
    for (int e = 0; e < Model().layerCount; ++e) {
        for (int i = 0; i < LayerAt(e).itemCount; ++i) {
            const PlotArtItem& item = Item(LayerAt(e), i);
            EXPECT_TRUE(sameStyle(ItemStyle(Model(), item), Style(item.art)));
            ASSERT_NE(item.crossArt, nullptr);
            // A link counts only if it is mutual: some colour item must have this item's crossArt
            // as its own art and name this item's art as its partner. A one-way link leaves back
            // false.
            bool back = false;
            for (int c = 0; c < Model().colorCount; ++c)
                for (int j = 0; j < ColorAt(c).itemCount; ++j)
                    back =
                        back || (Item(ColorAt(c), j).art == item.crossArt && Item(ColorAt(c), j).crossArt == item.art);
            EXPECT_TRUE(back);
            // Holds for all three items of "Top" and the one of "Bottom", the filled squares
            // included, although no stroke is painted on those. That is also why outlines of
            // widths 2 and 3 can share one style record.
            EXPECT_FLOAT_EQ(ItemStyle(Model(), item).stroke.width, 0.001f);
            EXPECT_FLOAT_EQ(Style(item.art).stroke.width, 0.001f);
            EXPECT_EQ(item.moved, 0);
            EXPECT_FLOAT_EQ(ItemOpacity(Model(), item), 1.0f);
            hostsdk::RealRect bounds{};
            ASSERT_EQ(sAIArt->GetArtBounds(item.art, &bounds), 0);
            // With moved at 0 the recorded corner must equal the copy's present bounds; the copy
            // has not left the place where it was collected.
            EXPECT_FLOAT_EQ(item.origLeft, bounds.left);
            EXPECT_FLOAT_EQ(item.origTop, bounds.top);
        }
    }
    // A colour item's bounds and opacity are its own copy's (taken from the
    // layer copy it duplicates).
    for (int c = 0; c < Model().colorCount; ++c)
        for (int j = 0; j < ColorAt(c).itemCount; ++j) {
            const PlotArtItem& item = Item(ColorAt(c), j);
            hostsdk::RealRect bounds{};
            ASSERT_EQ(sAIArt->GetArtBounds(item.art, &bounds), 0);
            EXPECT_FLOAT_EQ(item.origLeft, bounds.left);
            EXPECT_FLOAT_EQ(item.origTop, bounds.top);
            float opacity = 0;
            ASSERT_EQ(sAIBlendStyle->GetOpacity(item.art, &opacity), 0);
            EXPECT_FLOAT_EQ(ItemOpacity(Model(), item), opacity);
        }
    // The document's own art keeps its style; the copies keep the walk order.
    const auto top = Children(Root(Layer(0)));
    ASSERT_EQ(top.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(StartH(top[i]), StartH(Item(LayerAt(0), i).art)) << i;
        EXPECT_FALSE(Attr(top[i], hostsdk::kArtSelected));
        // Fill-only art is passed over, as it has no painted width to compare. The outlines still
        // have their 2 and 3 points, which shows that the thin stroke was applied to the copies
        // and not to the drawing.
        if (Style(top[i]).strokePaint) {
            EXPECT_GE(Style(top[i]).stroke.width, 2.0f);
        }
    }
    EXPECT_EQ(FreeCollectedArtwork(), 0);
    EXPECT_EQ(Model().itemStyles, nullptr);
    EXPECT_EQ(standin::LiveHostBlockCount(), blocksBefore);  // entries, items and styles
}

// Both squares coincide, so comparing paths alone cannot tell which copy belongs to which. The
// pairing must still use up each copy once, or two layer items would share one colour item.
TEST_F(AnalysisTest, IdenticalPathsAreLinkedEachToItsOwnCopy) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Cut">
              <rect x="0" y="0" width="10" height="10" fill="#000"/>
              <rect x="0" y="0" width="10" height="10" fill="#000"/>
            </g>)");
    ASSERT_EQ(AnalyzeArtwork(), 0);
    ASSERT_EQ(LayerAt(0).itemCount, 2);
    ASSERT_EQ(ColorAt(0).itemCount, 2);
    EXPECT_NE(Item(LayerAt(0), 0).crossArt, Item(LayerAt(0), 1).crossArt);
    EXPECT_NE(Item(ColorAt(0), 0).crossArt, nullptr);
    EXPECT_NE(Item(ColorAt(0), 1).crossArt, nullptr);
}

TEST_F(AnalysisTest, ManyDuplicatesLinkAsAFirstUnlinkedScanLinksThem) {
    // Five shapes (one of them also drawn open, one that starts as another and
    // has as many segments) over three layers and three colours, dealt so that
    // layer and colour order differ: most geometries are met many times in
    // each separation.
    const char* shapes[] = {R"(<rect x="0" y="0" width="10" height="10" )",
                            R"(<rect x="20" y="0" width="10" height="10" )", R"(<path d="M0 40 L10 40 L10 50 Z" )",
                            R"(<path d="M0 40 L10 40 L10 50" stroke="#000" )", R"(<path d="M0 40 L10 40 L20 50 Z" )"};
    const char* fills[] = {"#ff0000", "#00ff00", "#0000ff"};
    std::string layers[3];
    // Integer division deals the 90 paths out unevenly. For k = 10 the layer is (10 / 2) % 3 = 2,
    // the shape (70 / 3) % 5 = 23 % 5 = 3, the open path, and the fill 10 % 3 = 1, green. Each
    // layer and each fill receives 30 paths.
    for (int k = 0; k < 90; ++k)
        layers[(k / 2) % 3] += std::string(shapes[(k * 7 / 3) % 5]) + "fill=\"" + fills[k % 3] + "\"/>\n";
    std::string document;
    for (int l = 0; l < 3; ++l)
        document += "<g inkscape:groupmode=\"layer\" inkscape:label=\"L" + std::to_string(l) + "\">" + layers[l] +
                    "</g>";
    Load(document);
    ASSERT_EQ(AnalyzeArtwork(), 0);

    // Both lists keep entry order and, within an entry, item order. The reference scan below takes
    // the first free match, so another order would give other pairs among the duplicates.
    std::vector<PlotArtItem*> layerItems, colorItems;
    for (int e = 0; e < Model().layerCount; ++e)
        for (int i = 0; i < LayerAt(e).itemCount; ++i) layerItems.push_back(&Item(LayerAt(e), i));
    for (int e = 0; e < Model().colorCount; ++e)
        for (int i = 0; i < ColorAt(e).itemCount; ++i) colorItems.push_back(&Item(ColorAt(e), i));
    ASSERT_EQ(layerItems.size(), 90u);
    ASSERT_EQ(colorItems.size(), 90u);

    // A plain reference result to hold the analysis against: for each layer item in turn, the
    // first colour item not yet taken whose path is equal. It may need up to 90 × 90 comparisons,
    // which is acceptable at this size.
    std::map<hostsdk::ArtHandle, hostsdk::ArtHandle> expected;  // both directions
    std::set<hostsdk::ArtHandle> taken;
    for (PlotArtItem* layerItem : layerItems)
        for (PlotArtItem* colorItem : colorItems) {
            // Without this test all duplicates of a shape would link to the first equal colour
            // copy and the others would stay without a partner.
            if (taken.count(colorItem->art) != 0) continue;
            bool equal = false;
            ASSERT_EQ(sAIPath->PathsEqual(layerItem->art, colorItem->art, &equal), 0);
            if (!equal) continue;
            // Marks the colour copy as used and enters the pair under both handles, so that one
            // map can answer for items of either list. The break then keeps the layer item from
            // taking a second partner.
            taken.insert(colorItem->art);
            expected[layerItem->art] = colorItem->art;
            expected[colorItem->art] = layerItem->art;
            break;
        }
    // 90 pairs entered in two directions give 180 keys. Fewer would mean that the reference scan
    // itself had left a path without a partner, and the comparison below would then prove less.
    EXPECT_EQ(expected.size(), 180u);  // every copy has its partner
    for (const auto* items : {&layerItems, &colorItems})
        for (const PlotArtItem* item : *items) {
            const auto found = expected.find(item->art);
            EXPECT_EQ(item->crossArt, found == expected.end() ? nullptr : found->second);
        }
}

TEST_F(AnalysisTest, OpenPathsWithMeetingEndsAreClosedUntilTheCautionWasShown) {
    // Two paths whose ends meet around one that is plainly open: the first
    // one walked is closed, the open one raises the caution, and the last
    // stays open since the caution has been shown.
    const char* document = R"(<g inkscape:groupmode="layer" inkscape:label="Cut">
              <path d="M0 0 L10 0 L10 10 L0 0" fill="none" stroke="#000"/>
              <path d="M20 0 L30 0" fill="none" stroke="#000"/>
              <path d="M40 0 L50 0 L50 10 L40 0" fill="none" stroke="#000"/>
            </g>)";
    for (int32_t openPath : {1, 0}) {
        SCOPED_TRACE(openPath);
        // Freed and cleared at the head of the pass: the second pass expects 0 questions, which
        // would fail if the question from the first were still counted.
        FreeCollectedArtwork();
        ClearCautions();
        Load(document);
        gSettings->openPath = openPath;
        // Read from the drawing before the analysis, as the path at which the walk begins. Its
        // start, at 0 or 40 depending on the order of children, later identifies its copy.
        const float firstWalked = StartH(Children(Root(Layer(0)))[0]);
        ASSERT_EQ(AnalyzeArtwork(), 0);
        ASSERT_EQ(LayerAt(0).itemCount, 3);
        for (int i = 0; i < 3; ++i) {
            const hostsdk::ArtHandle copy = Item(LayerAt(0), i).art;
            // With openPath at 1 just the first path walked is closed; with 0 none is, even though
            // two of them have ends that meet.
            EXPECT_EQ(Closed(copy), openPath == 1 && StartH(copy) == firstWalked) << i;
            if (!Closed(copy)) continue;
            int16_t count = 0;
            ASSERT_EQ(sAIPath->GetPathSegmentCount(copy, &count), 0);
            // The triangle is written with four points, the last on top of the first. Closing
            // keeps all four, and the first point's incoming handle lies on its anchor, so the
            // join is not curved.
            EXPECT_EQ(count, 4);  // both anchors kept
            hostsdk::PathSegment first{};
            ASSERT_EQ(sAIPath->GetPathSegments(copy, 0, 1, &first), 0);
            EXPECT_FLOAT_EQ(first.in.h, first.p.h);
            EXPECT_FLOAT_EQ(first.in.v, first.p.v);
        }
        EXPECT_EQ(Questions(), openPath);
    }
}

TEST_F(AnalysisTest, CancelledCautionEndsSilentlyAndKeepsTheAnswerToItsBox) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Cut">
              <path d="M20 0 L30 0" fill="none" stroke="#000"/>
            </g>)");
    gSettings->openPath = 1;
    // Arranged before the run because the caution comes up inside AnalyzeArtwork. The refused
    // answer must surface as UserCanceled.
    AnswerNextCaution(false);
    EXPECT_EQ(AnalyzeArtwork(), UserCanceled);
    // Starts false, so the true expected below has to come from the stored preference. The choice
    // made in the caution's box is kept although the run was called off.
    bool stored = false;
    ASSERT_TRUE(StoredBool("OpenPath", &stored));
    EXPECT_TRUE(stored);
    // The progress display must be closed once on this early way out too.
    EXPECT_EQ(standin::Progress().closes, 1);
    EXPECT_EQ(FreeCollectedArtwork(), 0);  // the partly filled model frees like a full one
    EXPECT_EQ(LayerCount(), 1);
}

// Whatever ends the run, its code must come back unchanged, the progress display must be closed
// once, and the half-built model must free without error and take its working layers along.
TEST_F(AnalysisTest, ProgressCancelAndHostFailuresEndTheAnalysisWithTheirCode) {
    struct Case {
        const char* failing;  // a host call that fails, or null for a cancel from the progress
        int32_t code;
    } cases[] = {{nullptr, UserCanceled},
                 {"AI Art Suite.DuplicateArt", hostsdk::kOutOfMemoryError},
                 {"AI Path Suite.PathsEqual", hostsdk::kBadParameterError}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        FreeCollectedArtwork();
        Load(R"(<g inkscape:groupmode="layer" inkscape:label="Cut"><rect width="5" height="5" fill="#000"/></g>)");
        const int closes = standin::Progress().closes;
        if (c.failing != nullptr) {
            standin::FailCall(c.failing, c.code);
        } else {
            CancelProgressAfter(1);
        }
        EXPECT_EQ(AnalyzeArtwork(), c.code);
        EXPECT_EQ(standin::Progress().closes, closes + 1);
        // Put back to 0 before anything else runs, so that in the next case the failing host call,
        // not a cancel, is what ends the analysis.
        CancelProgressAfter(0);
        EXPECT_EQ(FreeCollectedArtwork(), 0);
        EXPECT_EQ(LayerCount(), 1);
    }
}

// With lineWidth at 1, outlines like these normally raise the caution. The two tags suppress it
// without taking the paths out of the plot, hence no question but still two items.
TEST_F(AnalysisTest, LineWidthCautionSkipsWeedLinesAndExtractFrames) {
    gSettings->lineWidth = 1;
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Cut">
              <rect width="5" height="5" fill="none" stroke="#000">
                <plexant:tag name="OrventoPlexantWeedTag" value=""/></rect>
              <rect width="6" height="6" fill="none" stroke="#000">
                <plexant:tag name="OrventoPlexantExtractFrameTag" value=""/></rect>
            </g>)");
    ASSERT_EQ(AnalyzeArtwork(), 0);
    EXPECT_EQ(Questions(), 0);
    EXPECT_EQ(LayerAt(0).itemCount, 2);
}

TEST_F(AnalysisTest, HiddenLayersAreSkippedOnlyWithDisplayedLayersOnly) {
    const char* document = R"(<g inkscape:groupmode="layer" inkscape:label="Hidden" style="display:none">
              <rect width="5" height="5" fill="#000"/>
            </g>
            <g inkscape:groupmode="layer" inkscape:label="Shown">
              <rect width="5" height="5" fill="#000"/>
              <rect x="10" width="5" height="5" fill="#000" display="none"/>
              <g display="none"><rect x="20" width="5" height="5" fill="#000"/>
                <g><rect x="30" width="5" height="5" fill="#000"/><rect x="35" width="5" height="5" fill="#000"/></g></g>
              <g><g><rect x="40" width="5" height="5" fill="#000"/></g>
                <rect x="50" width="5" height="5" fill="#000"/>
                <rect x="60" width="5" height="5" fill="#000" display="none"/></g>
            </g>)";
    // Art in a hidden group is hidden however deep; its shown sibling groups
    // and the shown art next to hidden art are not.
    struct Case {
        int32_t dispLayerOnly;
        int layers;
        int shownItems;
        bool hiddenLayerVisibleAfter;
    } cases[] = {{1, 1, 3, false}, {0, 2, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dispLayerOnly);
        FreeCollectedArtwork();
        Load(document);
        gSettings->dispLayerOnly = c.dispLayerOnly;
        ASSERT_EQ(AnalyzeArtwork(), 0);
        ASSERT_EQ(Model().layerCount, c.layers);
        EXPECT_STREQ(LayerAt(0).title, "Shown");
        EXPECT_EQ(LayerAt(0).itemCount, c.shownItems);
        bool visible = false;
        // "Hidden" is the lower of the two document layers and so has index 1, the working layers
        // being added below it. When hidden art is to be plotted, the analysis has turned this
        // layer visible; otherwise it stays hidden.
        ASSERT_EQ(sAILayer->GetLayerVisible(Layer(1), &visible), 0);
        EXPECT_EQ(visible, c.hiddenLayerVisibleAfter);
    }
}

TEST_F(AnalysisTest, LockedArtIsUnlockedAndPlotted) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Locked" sodipodi:insensitive="true">
              <rect width="5" height="5" fill="#000" plexant:locked="1"/>
            </g>)");
    ASSERT_EQ(AnalyzeArtwork(), 0);
    ASSERT_EQ(Model().layerCount, 1);
    bool editable = false;
    // Both locks, the layer's and the path's, are on the drawing's own art, and both are still off
    // after the analysis has returned.
    ASSERT_EQ(sAILayer->GetLayerEditable(Layer(0), &editable), 0);
    EXPECT_TRUE(editable);
    EXPECT_FALSE(Attr(Children(Root(Layer(0)))[0], hostsdk::kArtLocked));
}

TEST_F(AnalysisTest, SelectionOnlyTakesTheSelectedArt) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Cut">
              <rect width="5" height="5" fill="#000"/>
              <rect x="10" width="5" height="5" fill="#f00" plexant:selected="1"/>
            </g>)");
    Model().plotSelectionOnly = 1;
    ASSERT_EQ(AnalyzeArtwork(), 0);
    ASSERT_EQ(Model().layerCount, 1);
    EXPECT_EQ(LayerAt(0).itemCount, 1);
    ASSERT_EQ(Model().colorCount, 1);
    // The name shows which of the two squares was taken: the selected red one, not the black one.
    // Art left out of the plot gives no colour entry either.
    EXPECT_STREQ(ColorAt(0).fillName, "R=255 G=0 B=0");
}

TEST_F(AnalysisTest, CompoundPathIsOneArtInEachPassAndOneItemPerMember) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Cut">
              <path d="M0 0 h40 v40 h-40 z M10 10 h10 v10 h-10 z" fill="#000"/>
            </g>)");
    ASSERT_EQ(AnalyzeArtwork(), 0);
    ASSERT_EQ(Model().layerCount, 1);
    ASSERT_EQ(Model().colorCount, 1);
    // Children of the group count pieces of art, while itemCount counts members. The outer and the
    // inner square thus make one compound copy in each working layer but two items in each entry.
    const auto layerCopies = Children(LayerAt(0).group);
    const auto colorCopies = Children(ColorAt(0).group);
    ASSERT_EQ(layerCopies.size(), 1u);
    ASSERT_EQ(colorCopies.size(), 1u);
    EXPECT_EQ(Type(layerCopies[0]), hostsdk::kCompoundPathArt);
    EXPECT_EQ(Type(colorCopies[0]), hostsdk::kCompoundPathArt);
    EXPECT_EQ(LayerAt(0).itemCount, 2);
    EXPECT_EQ(ColorAt(0).itemCount, 2);
}

TEST_F(AnalysisTest, UnpaintedFillColourStillPartsColourEntries) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Cut">
              <rect width="5" height="5" fill="none" stroke="#000"/>
              <rect x="10" width="5" height="5" fill="none" stroke="#000"/>
              <rect x="20" width="5" height="5" fill="none" stroke="#000"/>
            </g>)");
    const auto art = Children(Root(Layer(0)));
    hostsdk::PathStyle style = Style(art[1]);
    // Changes just the stored colour of the middle outline and leaves fillPaint off, so the three
    // still look the same. The colour is cleared before the kind and values are set, which leaves
    // nothing over from the old one.
    style.fill.color = hostsdk::Color{};
    style.fill.color.kind = hostsdk::kRGBColor;
    style.fill.color.rgb = {0.5f, 0.5f, 0.5f};
    ASSERT_EQ(sAIPathStyle->SetPathStyle(art[1], &style), 0);
    ASSERT_EQ(AnalyzeArtwork(), 0);
    ASSERT_EQ(Model().colorCount, 2);
    // The first and third outlines share an entry and the middle one stands apart: the stored fill
    // colour is compared even when it is not painted. The entry's name still reads "None", since
    // naming goes by whether the fill is on.
    EXPECT_EQ(ColorAt(0).itemCount, 2);
    EXPECT_EQ(ColorAt(1).itemCount, 1);
    EXPECT_STREQ(ColorAt(1).fillName, "None");
}

// Drawings that no one here wrote: every path the document holds after the
// preparation is listed once by layer and once by colour, and the two lists
// pair up one to one.
TEST_F(AnalysisTest, RealDrawingsAreCollectedWhole) {
    const std::filesystem::path folder = "/usr/share/inkscape/examples";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no sample drawings installed";
    int analysed = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.path().extension() != ".svg") continue;
        std::string error;
        // A drawing that the SVG reader refuses is passed over. The check on analysed at the end
        // keeps the test from passing when none could be read.
        if (!standin::ReadSvgFile(file.path().string(), &standin::CurrentDocument(), &error)) continue;
        SCOPED_TRACE(file.path().filename().string());
        ASSERT_EQ(AnalyzeArtwork(), 0);
        ++analysed;

        // Painted paths of the document's own layers, counted over the host's
        // flat list of each layer's art.
        int painted = 0;
        // The two working layers are the last ones and hold copies; counting them as well would
        // inflate the number of paths that the entries are compared with.
        for (int i = 0; i < LayerCount() - 2; ++i) {
            hostsdk::ArtSetHandle set = nullptr;
            ASSERT_EQ(sAIArtSet->NewArtSet(&set), 0);
            ASSERT_EQ(sAIArtSet->LayerArtSet(Layer(i), set), 0);
            int32_t count = 0;
            ASSERT_EQ(sAIArtSet->CountArtSet(set, &count), 0);
            for (int32_t k = 0; k < count; ++k) {
                hostsdk::ArtHandle art = nullptr;
                ASSERT_EQ(sAIArtSet->IndexArtSet(set, k, &art), 0);
                if (Type(art) != hostsdk::kPathArt) continue;
                hostsdk::ArtHandle parent = nullptr;
                ASSERT_EQ(sAIArt->GetArtParent(art, &parent), 0);
                // A compound path's members are painted with the style of the compound, so style
                // is read from the parent. The compound itself is not counted, as it is not of the
                // path kind.
                const bool member = parent != nullptr && Type(parent) == hostsdk::kCompoundPathArt;
                const hostsdk::PathStyle style = Style(member ? parent : art);
                bool guide = false;
                ASSERT_EQ(sAIPath->GetPathGuide(art, &guide), 0);
                // A guide outside a compound is not expected in the plot. A member counts whatever
                // its guide flag says, because it goes along with its compound.
                if ((style.fillPaint || style.strokePaint) && (member || !guide)) ++painted;
            }
            ASSERT_EQ(sAIArtSet->DisposeArtSet(&set), 0);
        }

        int layerItems = 0, colorItems = 0;
        // A set drops repeats, so two layer items with one partner would leave it smaller than the
        // item count. Taking out null afterwards makes an item with no partner show up in the same
        // way.
        std::set<hostsdk::ArtHandle> partners;
        for (int e = 0; e < Model().layerCount; ++e) {
            layerItems += LayerAt(e).itemCount;
            for (int i = 0; i < LayerAt(e).itemCount; ++i) partners.insert(Item(LayerAt(e), i).crossArt);
        }
        for (int e = 0; e < Model().colorCount; ++e) colorItems += ColorAt(e).itemCount;
        EXPECT_EQ(layerItems, painted);
        EXPECT_EQ(colorItems, painted);
        partners.erase(nullptr);
        EXPECT_EQ(static_cast<int>(partners.size()), layerItems);  // every layer item has its own partner
        EXPECT_EQ(FreeCollectedArtwork(), 0);
    }
    EXPECT_GT(analysed, 0);
}

// ---- Colours ---------------------------------------------------------------------

hostsdk::Color Gray(float g) {
    // Cleared first so that no member of the colour is left undefined; the kind then tells the
    // functions under test which values to read.
    hostsdk::Color c{};
    c.kind = hostsdk::kGrayColor;
    c.gray.gray = g;
    return c;
}
hostsdk::Color Process(float c_, float m, float y, float k) {
    hostsdk::Color c{};
    c.kind = hostsdk::kProcessColor;
    c.process = {c_, m, y, k};
    return c;
}
hostsdk::Color Rgb(float r, float g, float b) {
    hostsdk::Color c{};
    c.kind = hostsdk::kRGBColor;
    c.rgb = {r, g, b};
    return c;
}
hostsdk::Color Kind(int16_t kind) {
    hostsdk::Color c{};
    c.kind = kind;
    return c;
}

TEST_F(AnalysisTest, ColoursCompareByKindAndValues) {
    hostsdk::Color patternA = Kind(hostsdk::kPatternColor), patternB = Kind(hostsdk::kPatternColor);
    // An invented address that serves solely to differ from patternA's null handle. The pair is
    // expected to be equal, so patterns compare by kind alone.
    patternB.pattern = reinterpret_cast<hostsdk::PatternHandle>(&patternB);
    // Kind comes before appearance: Rgb(0, 0, 0) and Gray(1) both stand for black, yet they are
    // expected to differ.
    struct Case {
        hostsdk::Color a, b;
        bool equal;
    } cases[] = {
        {Gray(0.5f), Gray(0.5f), true},
        {Gray(0.5f), Gray(0.25f), false},
        {Process(0, 1, 1, 0), Process(0, 1, 1, 0), true},
        {Process(0, 1, 1, 0), Process(0, 1, 1, 0.1f), false},
        {Rgb(1, 0, 0), Rgb(1, 0, 0), true},
        {Rgb(1, 0, 0), Rgb(1, 0, 0.01f), false},
        {Rgb(0, 0, 0), Gray(1), false},
        {patternA, patternB, true},
        {Kind(hostsdk::kGradientColor), Kind(hostsdk::kGradientColor), true},
        {Kind(hostsdk::kNoneColor), Kind(hostsdk::kNoneColor), true},
        {Kind(hostsdk::kNoneColor), Kind(hostsdk::kGradientColor), false},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorsEqual(c.a, c.b), c.equal) << c.a.kind << " " << c.b.kind;
}

TEST_F(AnalysisTest, SpotColoursCompareByTintNameAndDefinition) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Spots">
      <rect x="0" width="5" height="5" fill="#f00" plexant:fill-kind="spot" plexant:fill-name="Red" plexant:fill-values="0 1 1 0"/>
      <rect x="10" width="5" height="5" fill="#f00" plexant:fill-kind="spot" plexant:fill-name="Red" plexant:fill-values="0 1 1 0" plexant:fill-tint="0.5"/>
      <rect x="20" width="5" height="5" fill="#f00" plexant:fill-kind="spot" plexant:fill-name="Other" plexant:fill-values="0 1 1 0"/>
    </g>)");
    // Sorted by left edge, so the indexes follow the x values 0, 10 and 20: full tint, half tint,
    // and the other name with the same values.
    const auto art = ByLeft(Children(Root(Layer(0))));
    ASSERT_EQ(art.size(), 3u);
    const hostsdk::Color full = Style(art[0]).fill.color, half = Style(art[1]).fill.color,
                         other = Style(art[2]).fill.color;
    ASSERT_EQ(full.kind, hostsdk::kCustomColor);
    EXPECT_TRUE(ColorsEqual(full, full));
    EXPECT_FALSE(ColorsEqual(full, half));
    EXPECT_FALSE(ColorsEqual(full, other));

    // Swatches: the process definition converted, then tinted towards white.
    uint16_t rgb[3];
    ASSERT_TRUE(ColorToRgb16(full, rgb));
    EXPECT_EQ(rgb[0], 65535);
    EXPECT_EQ(rgb[1], 0);
    ASSERT_TRUE(ColorToRgb16(half, rgb));
    EXPECT_EQ(rgb[0], 65535);
    // The full colour has green 0, and half a tint moves it halfway to white: 65535 × 0.5 =
    // 32767.5, cut to 32767. Red is already at 65535 and stays there.
    EXPECT_EQ(rgb[1], 32767);
    EXPECT_EQ(rgb[2], 32767);
}

TEST_F(AnalysisTest, SwatchColoursOfEveryKind) {
    // clang-format off
    struct Case {
        hostsdk::Color colour;
        bool known;
        uint16_t rgb[3];
    } cases[] = {
        {Gray(0.25f), true, {49151, 49151, 49151}},  // 25 % black is light
        {Gray(0), true, {65535, 65535, 65535}},
        {Process(0, 0, 0, 1), true, {0, 0, 0}},
        {Process(1, 0, 0, 0), true, {0, 65535, 65535}},
        {Rgb(1, 0.5f, 0), true, {65535, 32767, 0}},
        {Kind(hostsdk::kPatternColor), false, {0, 0, 0}},
        {Kind(hostsdk::kGradientColor), false, {0, 0, 0}},
        {Kind(hostsdk::kNoneColor), false, {0, 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Starts at 1, not 0, so that the black expected for patterns, gradients and no colour
        // proves that the function wrote zeros as well as returning false. For gray 0.25 the sum
        // is 0.75 × 65535 = 49151.25, cut to 49151.
        uint16_t rgb[3] = {1, 1, 1};
        EXPECT_EQ(ColorToRgb16(c.colour, rgb), c.known) << c.colour.kind;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(rgb[i], c.rgb[i]) << c.colour.kind << " " << i;
    }
}

TEST_F(AnalysisTest, ColourEntryNamesOfEveryKind) {
    struct Case {
        int32_t on;
        hostsdk::Color colour;
        const char* name;
    } cases[] = {
        {1, Gray(0.5f), "Gray=50"},
        {1, Process(0.1f, 0.2f, 0.3f, 0.4f), "C=10 M=20 Y=30 K=40"},
        {1, Rgb(1, 0.5f, 0), "R=255 G=128 B=0"},
        {1, Kind(hostsdk::kPatternColor), "Pattern"},
        {1, Kind(hostsdk::kGradientColor), "Gradient"},
        {1, Kind(hostsdk::kNoneColor), ""},
        {0, Rgb(1, 0, 0), "None"},
    };
    for (const Case& c : cases) {
        ColorEntry entry{};
        entry.fillOn = c.on;
        entry.fillColor = c.colour;
        entry.strokeOn = 0;
        // Names round where swatches cut: 0.5 × 255 = 127.5 becomes 128. A fill that is off reads
        // "None" whatever colour it stores, while one that is on with the none kind gets an empty
        // name.
        MakeColorEntryNames(&entry);
        EXPECT_STREQ(entry.fillName, c.name);
        EXPECT_STREQ(entry.strokeName, "None");
    }
}

TEST_F(AnalysisTest, LongSpotNameIsCutWithRoomForItsEndOnACharacterBoundary) {
    std::string name(99, 'a');
    name += "\xC3\xA9\xC3\xA9";  // two 2-byte characters: bytes 100 to 103
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Spots"><rect width="5" height="5" fill="#f00")"
         R"( plexant:fill-kind="spot" plexant:fill-name=")" + name + R"(" plexant:fill-values="0 1 1 0"/></g>)");
    ColorEntry entry{};
    // Filled with a non-zero byte so that strlen gives 99 only if the naming function writes the
    // end itself; a zeroed buffer would hide a missing one.
    std::memset(entry.fillName, 'x', sizeof entry.fillName);
    entry.fillOn = 1;
    // Taken from a loaded path because a spot colour's name is kept by the host document and not
    // in the colour built by hand.
    entry.fillColor = Style(Children(Root(Layer(0)))[0]).fill.color;
    MakeColorEntryNames(&entry);
    EXPECT_EQ(std::strlen(entry.fillName), 99u);  // the character at bytes 100-101 would not leave room for the end
    EXPECT_EQ(std::string(entry.fillName), std::string(99, 'a'));
}

// ---- Bounds ---------------------------------------------------------------------

class PlotBoundsTest : public AnalysisTest {
protected:
    void AddTile(float left, float top, float right, float bottom, int32_t included) {
        TileEntry tile{};
        tile.included = included;
        tile.bounds = {left, top, right, bottom};
        // The count is passed as it stands before the append and raised by the caller afterwards.
        // If the append fails, ASSERT leaves this helper first, so tileCount does not claim a tile
        // that was not added.
        ASSERT_EQ(AppendToBlockArray(&tile, &Model().tiles, sizeof tile, Model().tileCount), 0);
        ++Model().tileCount;
    }
};

TEST_F(PlotBoundsTest, TilesLaidSideBySideByRotation) {
    gSettings->separation = 2;
    gSettings->tilMark = 1;  // mark corners all unset: the tiles' own bounds
    Model().currentTile = -1;
    // Starts at 1 on all sides, so the zeros expected for a model without tiles must have been
    // written by PlotBounds.
    hostsdk::RealRect r{1, 1, 1, 1};
    PlotBounds(&r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);

    AddTile(100, 250, 200, 200, 1);  // 100 x 50
    AddTile(300, 170, 380, 100, 1);  // 80 x 70
    AddTile(0, 1000, 1000, 0, 0);    // not plotted
    // At 0 and 180 degrees the heights add up and the larger width counts: 50 + 70 = 120 by 100.
    // At 90 and 270 the widths add up: 100 + 80 = 180 by 70. The excluded tile of 1000 by 1000
    // would dominate either sum if it were counted.
    struct Case {
        int32_t rotation;
        float width, height;
    } cases[] = {{0, 100, 120}, {180, 100, 120}, {90, 180, 70}, {270, 180, 70}};
    for (const Case& c : cases) {
        gSettings->rotation = c.rotation;
        PlotBounds(&r);
        EXPECT_FLOAT_EQ(r.left, 0) << c.rotation;
        EXPECT_FLOAT_EQ(r.bottom, 0) << c.rotation;
        EXPECT_FLOAT_EQ(r.right, c.width) << c.rotation;
        EXPECT_FLOAT_EQ(r.top, c.height) << c.rotation;
    }
    Model().currentTile = 1;  // one tile: its bounds where they are
    PlotBounds(&r);
    EXPECT_FLOAT_EQ(r.left, 300);
    EXPECT_FLOAT_EQ(r.top, 170);
    Model().currentTile = -1;
}

TEST_F(PlotBoundsTest, EntriesUnitedOverIncludedOnesUnlessTheOriginIsLocked) {
    Load(
        R"(<g inkscape:groupmode="layer" inkscape:label="B"><rect x="200" y="200" width="10" height="10" fill="#00f"/></g>
            <g inkscape:groupmode="layer" inkscape:label="A"><rect x="0" y="0" width="10" height="10" fill="#f00"/></g>)");
    ASSERT_EQ(AnalyzeArtwork(), 0);
    ASSERT_EQ(Model().layerCount, 2);
    hostsdk::RealRect a{}, b{};
    // Layer "A" is written last and so is entry 0. Each layer has one colour of its own, which
    // lets these two rectangles serve as expected values for the colour entries too.
    ASSERT_EQ(sAIArt->GetArtBounds(LayerAt(0).group, &a), 0);
    ASSERT_EQ(sAIArt->GetArtBounds(LayerAt(1).group, &b), 0);
    for (int32_t separation : {0, 1}) {
        gSettings->separation = separation;
        gSettings->originLock = 0;
        // Excluded in both lists, so the expectation holds whichever of them the separation
        // selects.
        LayerAt(1).included = 0;
        ColorAt(1).included = 0;
        hostsdk::RealRect r{};
        PlotBounds(&r);
        EXPECT_FLOAT_EQ(r.left, a.left);
        EXPECT_FLOAT_EQ(r.right, a.right);
        // With the origin locked, the excluded entry counts again and the right edge moves out to
        // b. Vertical values grow upwards, so the union takes the larger top and the smaller
        // bottom.
        gSettings->originLock = 1;
        PlotBounds(&r);
        EXPECT_FLOAT_EQ(r.right, b.right);
        EXPECT_FLOAT_EQ(r.top, std::max(a.top, b.top));
        EXPECT_FLOAT_EQ(r.bottom, std::min(a.bottom, b.bottom));
    }
}

}  // namespace
}  // namespace plexant::testing
