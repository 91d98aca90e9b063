// The tile entries of the plot model: mark boxes, bounds with marks, release.
#include "engine/tile_entries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/plot_transforms.h"
#include "engine/rects.h"
#include "shell/host_memory.h"
#include "support/document_fixture.h"

namespace plexant::testing {
namespace {

class TileEntriesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        AnalyseWithoutChecks();
        gSettings->scaleX = gSettings->scaleY = 100;
        gSettings->rotation = 0;
        // Sheet and art previews at the same scale: a sheet length is the
        // same length in the document.
        gSettings->artPreviewMatrix = {1, 0, 0, 1, 0, 0};
        gSettings->sheetPreviewMatrix = {1, 0, 0, 1, 0, 0};
    }
    void AddTile(const TileEntry& tile) {
        ASSERT_EQ(AppendToBlockArray(&tile, &Model().tiles, sizeof tile, Model().tileCount), 0);
        ++Model().tileCount;
    }
};

TEST_F(TileEntriesTest, RectIsSetUnlessAllFourAreZero) {
    EXPECT_FALSE(RectIsSet({0, 0, 0, 0}));
    EXPECT_FALSE(RectIsSet({-0.0f, 0, 0, 0}));
    EXPECT_TRUE(RectIsSet({0, 0, 0, 0.5f}));
    EXPECT_TRUE(RectIsSet({-3, 0, 0, 0}));
}

TEST_F(TileEntriesTest, MarkBoxExtendsFromTheCornerTowardsItsDirectionPoint) {
    gSettings->tilMarkSize = 14.17f;
    struct Case {
        TileMarkCorner corner;
        hostsdk::RealRect box;
    };
    const float w = 14.17f, h = 14.17f;
    const Case cases[] = {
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
        EXPECT_LE(box.left, box.right);
        EXPECT_GE(box.top, box.bottom);
    }
}

// The box is the mark's size on the sheet: in the document it shrinks with
// the plot's scale, whatever the preview matrices last painted (here still
// identity) say; a quarter turn exchanges the two scales.
TEST_F(TileEntriesTest, MarkBoxFollowsThePlotScaleNotThePreview) {
    gSettings->tilMarkSize = 56.692913f;
    struct Case {
        float scaleX, scaleY;
        int32_t rotation;
        float w, h;
    } cases[] = {
        {200, 200, 0, 28.346457f, 28.346457f},
        {50, 50, 0, 113.385826f, 113.385826f},
        {200, 400, 0, 28.346457f, 14.173228f},
        {200, 400, 90, 14.173228f, 28.346457f},
    };
    for (const Case& c : cases) {
        gSettings->scaleX = c.scaleX;
        gSettings->scaleY = c.scaleY;
        gSettings->rotation = c.rotation;
        hostsdk::RealRect box{};
        MarkBoxFromCorner(TileMarkCorner{100, 200, 150, 250}, &box);
        EXPECT_NEAR(box.right - box.left, c.w, 1e-3) << c.scaleX << " " << c.scaleY << " " << c.rotation;
        EXPECT_NEAR(box.top - box.bottom, c.h, 1e-3) << c.scaleX << " " << c.scaleY << " " << c.rotation;
    }
}

TEST_F(TileEntriesTest, TileBoundsGrowByTheSetMarkBoxesOnly) {
    gSettings->tilMarkSize = 14.17f;
    gSettings->tilMark = 1;
    const float w = 14.17f, h = 14.17f;
    TileEntry tile{};
    tile.bounds = {100, 300, 200, 200};
    tile.markCorners[0] = {100, 300, 50, 350};  // top-left mark, out to the left and up
    AddTile(tile);
    hostsdk::RealRect r{};
    TileBoundsWithMarks(0, &r);
    EXPECT_FLOAT_EQ(r.left, 100 - w);
    EXPECT_FLOAT_EQ(r.top, 300 + h);
    EXPECT_FLOAT_EQ(r.right, 200);
    EXPECT_FLOAT_EQ(r.bottom, 200);

    TileBoundsWithMarks(5, &r);  // no such tile
    EXPECT_FALSE(RectIsSet(r));
    TileBoundsWithMarks(-1, &r);
    EXPECT_FALSE(RectIsSet(r));
}

TEST_F(TileEntriesTest, FreeTileEntriesReleasesItemsArrayAndWorkingLayer) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art"/>)");
    const int blocksBefore = standin::LiveHostBlockCount();
    ASSERT_EQ(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceBelowAll, &Model().tileCopyLayer), 0);
    for (int t = 0; t < 7; ++t) {
        TileEntry tile{};
        PlotArtItem item{};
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

}  // namespace
}  // namespace plexant::testing
