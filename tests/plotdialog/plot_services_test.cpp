// The plot dialog's services to the plot engine: register-mark filter,
// tile mark boxes and bounds, and freeing the tiles.
#include "plotdialog/plot_services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/plot_transforms.h"
#include "shell/host_memory.h"
#include "support/document_fixture.h"

namespace plexant::testing {
namespace {

// Adds cleared plot settings and tile helpers to the document fixture, so the services run on a
// small drawing without the plot dialog.
class PlotServicesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        gSettings->openPath = 0;
        gSettings->lineWidth = 0;
        gSettings->otherCheck = 0;
        gSettings->dispLayerOnly = 0;
        Model().plotSelectionOnly = 0;
        // Sheet and art previews at the same scale: a sheet length is the
        // same length in the document.
        gSettings->artPreviewMatrix = {1, 0, 0, 1, 0, 0};
        gSettings->sheetPreviewMatrix = {1, 0, 0, 1, 0, 0};
    }
    // Appends a tile to the model's array. The tile's items block goes with it and is released by
    // FreeTileEntries, so the caller must not free it.
    void AddTile(const TileEntry& tile) {
        // The append does not advance the count, so that follows as a separate step. On failure
        // the assertion leaves this function first, and the count still matches the array.
        ASSERT_EQ(AppendToBlockArray(&tile, &Model().tiles, sizeof tile, Model().tileCount), 0);
        ++Model().tileCount;
    }
};

// An all-zero rectangle stands for "not set". The comparison is by value, so -0.0 counts as zero,
// while a single nonzero side of either sign makes the rectangle set.
TEST_F(PlotServicesTest, RectIsSetUnlessAllFourAreZero) {
    EXPECT_FALSE(RectIsSet({0, 0, 0, 0}));
    EXPECT_FALSE(RectIsSet({-0.0f, 0, 0, 0}));
    EXPECT_TRUE(RectIsSet({0, 0, 0, 0.5f}));
    EXPECT_TRUE(RectIsSet({-3, 0, 0, 0}));
}

// Only the direction of the second point matters, not its distance: it lies 50 away on each axis,
// yet the box sides are the converted mark size w and h.
TEST_F(PlotServicesTest, MarkBoxExtendsFromTheCornerTowardsItsDirectionPoint) {
    gSettings->tilMarkSize = 14.17f;
    float w = 0, h = 0;
    SheetLengthToDocument(gSettings->tilMarkSize, &w, &h);
    // With a zero size every box would shrink to its corner and the direction could not be told.
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    struct Case {
        TileMarkCorner corner;
        hostsdk::RealRect box;
    } cases[] = {
        {{100, 200, 150, 250}, {100, 200 + h, 100 + w, 200}},  // right and up
        {{100, 200, 50, 150}, {100 - w, 200, 100, 200 - h}},   // left and down
        {{100, 200, 50, 250}, {100 - w, 200 + h, 100, 200}},   // left and up
    };
    for (const Case& c : cases) {
        hostsdk::RealRect box{};
        MarkBoxFromCorner(c.corner, &box);
        EXPECT_FLOAT_EQ(box.left, c.box.left);
        EXPECT_FLOAT_EQ(box.top, c.box.top);
        EXPECT_FLOAT_EQ(box.right, c.box.right);
        EXPECT_FLOAT_EQ(box.bottom, c.box.bottom);
        // Whichever way the mark points, the box comes out ordered, with left up to right and the
        // top above the bottom.
        EXPECT_LE(box.left, box.right);
        EXPECT_GE(box.top, box.bottom);
    }
}

TEST_F(PlotServicesTest, TileBoundsGrowByTheSetMarkBoxesOnly) {
    gSettings->tilMarkSize = 14.17f;
    gSettings->tilMark = 1;
    float w = 0, h = 0;
    SheetLengthToDocument(gSettings->tilMarkSize, &w, &h);
    // The other mark corners stay all zero and so count as not set. Were they used, they would
    // pull the bounds towards the point 0, 0.
    TileEntry tile{};
    tile.bounds = {100, 300, 200, 200};
    tile.markCorners[0] = {100, 300, 50, 350};  // top-left mark, out to the left and up
    AddTile(tile);
    hostsdk::RealRect r{};
    TileBoundsWithMarks(0, &r);
    // The mark points left and up from the top-left corner, so only these two sides move; right
    // and bottom stay those of the tile.
    EXPECT_FLOAT_EQ(r.left, 100 - w);
    EXPECT_FLOAT_EQ(r.top, 300 + h);
    EXPECT_FLOAT_EQ(r.right, 200);
    EXPECT_FLOAT_EQ(r.bottom, 200);

    // An index outside the array clears the rectangle instead of leaving the previous tile's
    // bounds in it.
    TileBoundsWithMarks(5, &r);  // no such tile
    EXPECT_FALSE(RectIsSet(r));
    TileBoundsWithMarks(-1, &r);
    EXPECT_FALSE(RectIsSet(r));
}

TEST_F(PlotServicesTest, FreeTileEntriesReleasesItemsArrayAndWorkingLayer) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art"/>)");
    // Counted after loading, so the document's own blocks are part of the baseline and only those
    // of the tiles can make a difference.
    const int blocksBefore = standin::LiveHostBlockCount();
    // The working layer is a real layer of the document, which is why the layer count is 2 before
    // the release and 1 after it.
    ASSERT_EQ(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceBelowAll, &Model().tileCopyLayer), 0);
    for (int t = 0; t < 7; ++t) {
        TileEntry tile{};
        PlotArtItem item{};
        // Every tile owns a separate items block, and the tile array is a block of its own.
        // Freeing only the array would leave seven blocks alive.
        ASSERT_EQ(AppendToBlockArray(&item, &tile.items, sizeof item, 0), 0);
        tile.itemCount = 1;
        AddTile(tile);
    }
    ASSERT_EQ(LayerCount(), 2);
    EXPECT_EQ(FreeTileEntries(), 0);
    EXPECT_EQ(Model().tileCount, 0);
    EXPECT_EQ(Model().tiles, nullptr);
    EXPECT_EQ(Model().tileCopyLayer, nullptr);
    EXPECT_EQ(LayerCount(), 1);
    EXPECT_EQ(standin::LiveHostBlockCount(), blocksBefore);
    EXPECT_EQ(FreeTileEntries(), 0);  // nothing left: nothing to do
}

// The tag decides, not the shape: a filled rectangle with a mark tag counts, while the
// corner-shaped paths with a weed tag or no tag do not.
TEST_F(PlotServicesTest, RegisterMarksAreRecognisedByTheirTags) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Marks">
              <path d="M0 10 L0 0 L10 0" fill="none" stroke="#000"><plexant:tag name="OrventoPlexantTomboTag" value=""/></path>
              <rect x="20" width="5" height="5" fill="#000"><plexant:tag name="OrventoPlexantCircleSepTomboTag" value=""/></rect>
              <path d="M40 10 L40 0 L50 0" fill="none" stroke="#000"><plexant:tag name="OrventoPlexantWeedTag" value=""/></path>
              <path d="M60 10 L60 0 L70 0" fill="none" stroke="#000"/>
            </g>)");
    // Sorted by left edge, so the indices follow the x positions 0, 20, 40 and 60 in the drawing.
    const auto art = ByLeft(Children(Root(Layer(0))));
    ASSERT_EQ(art.size(), 4u);
    EXPECT_TRUE(IsRegisterMarkArt(art[0], 0));
    EXPECT_TRUE(IsRegisterMarkArt(art[1], 0));
    EXPECT_FALSE(IsRegisterMarkArt(art[2], 0));
    EXPECT_FALSE(IsRegisterMarkArt(art[3], 0));
}

// Two untagged lines in the registration colour form a corner. They count as marks on the first
// plotter series and not on the second, while the black line counts on neither.
TEST_F(PlotServicesTest, CropMarksInTheRegistrationColourCountOnMarkSearchFlatbedsOnly) {
    const char* registration =
        R"(fill="none" stroke="#000" plexant:stroke-kind="spot" plexant:stroke-name="Registration" plexant:stroke-values="1 1 1 1")";
    Load(std::string(R"(<g inkscape:groupmode="layer" inkscape:label="Marks">)") +
         R"(<path d="M100 0 L100 10" fill="none" stroke="#000"/>)" +  // black, not registration
         "<path d=\"M2 0 L12 0\" " + registration + "/>" +
         "<path d=\"M0 2 L0 12\" " + registration + "/>" + "</g>");
    const auto art = Children(Root(Layer(0)));
    ASSERT_EQ(art.size(), 3u);
    struct Case {
        const char* model;
        bool marks;
    } cases[] = {{"<kTarn2Series>", true}, {"<kRovaSeries>", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", c.model);
        // Walked in paint order: both lines of the pair count, the black line does not.
        int marks = 0, black = 0;
        for (hostsdk::ArtHandle a : art) {
            const bool mark = IsRegisterMarkArt(a, 0);
            hostsdk::PathStyle style = Style(a);
            // The spot colour arrives as a custom colour, which tells the two registration lines
            // from the black one without relying on their order.
            if (style.stroke.color.kind == hostsdk::kCustomColor) {
                marks += mark ? 1 : 0;
            } else {
                black += mark ? 1 : 0;
            }
        }
        EXPECT_EQ(marks, c.marks ? 2 : 0);
        EXPECT_EQ(black, 0);
    }
    // The loop ended on the series where the pair does not count, so the first series is set again
    // before the pair is matched directly.
    std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", "<kTarn2Series>");
    std::vector<hostsdk::ArtHandle> lines;
    for (hostsdk::ArtHandle a : art)
        if (Style(a).stroke.color.kind == hostsdk::kCustomColor) lines.push_back(a);
    ASSERT_EQ(lines.size(), 2u);
    hostsdk::RealPoint corner{};
    bool matched = false;
    // The return value and matched are separate answers: the call for the second line also returns
    // true but reports no match. A pair is thus reported once, at the line met first in the
    // walking direction that the last argument gives.
    ASSERT_TRUE(MatchCornerMarkPair(lines[0], &corner, &matched, 0));
    EXPECT_TRUE(matched);
    ASSERT_TRUE(MatchCornerMarkPair(lines[1], &corner, &matched, 0));  // the pair's second line
    EXPECT_FALSE(matched);
    ASSERT_TRUE(MatchCornerMarkPair(lines[1], &corner, &matched, 1));  // walked the other way
    EXPECT_TRUE(matched);
    hostsdk::RealRect a{}, b{};
    ASSERT_EQ(sAIArt->GetArtBounds(lines[0], &a), 0);
    ASSERT_EQ(sAIArt->GetArtBounds(lines[1], &b), 0);
    // The corner: the x of the vertical line and the y of the horizontal one.
    const hostsdk::RealRect& vertical = a.right - a.left < b.right - b.left ? a : b;
    // The narrower box belongs to the vertical line and the other to the horizontal one, so the
    // check does not depend on which was drawn first.
    const hostsdk::RealRect& horizontal = a.right - a.left < b.right - b.left ? b : a;
    // The lines stop 2 units short of each other, so the corner is where their extensions cross
    // and not an end point of either.
    EXPECT_FLOAT_EQ(corner.h, vertical.left);
    EXPECT_FLOAT_EQ(corner.v, horizontal.top);
}

}  // namespace
}  // namespace plexant::testing
