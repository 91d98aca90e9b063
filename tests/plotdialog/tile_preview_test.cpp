// The tile preview on the stand-in host's headless dialog manager: made
// tiles stacked in plot order a cut margin apart (their numbers in the
// drawer log, the extent's dashes in pixels), the mark boxes on both preview
// tabs, the numbers kept visible over art, the division grid on the Tiling
// tab with the layout tool's hover and drag of its lines, and an image that
// cannot be made.
#include "plotdialog/tile_preview.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/plot_transforms.h"
#include "plotdialog/plot_dialog.h"
#include "plotdialog/preview_tools.h"
#include "plotdialog/tiling_page.h"
#include "shell/dialog_ids/plot.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "support/dialog_fixture.h"
#include "support/document_fixture.h"
#include "ui/dialog_painters.h"
#include "ui/plot_items.h"

namespace plexant::testing {
namespace {

using hostsdk::IntRect;

// One column of three 100 pt cells: a filled 90 x 300 pt bar.
constexpr const char* kBar = R"(<g inkscape:groupmode="layer" inkscape:label="Bar">
      <rect x="20" y="50" width="90" height="300" fill="#000000"/>
    </g>)";

struct DrawnText {
    int32_t x, y;
    std::string text;
};

std::vector<DrawnText> TextsDrawn(const char* verb = "text ") {
    std::vector<DrawnText> out;
    for (const std::string& line : standin::DrawLog()) {
        if (line.rfind(verb, 0) != 0) continue;
        DrawnText t{};
        int used = 0;
        if (std::sscanf(line.c_str() + std::string(verb).size(), "%d,%d %n", &t.x, &t.y, &used) < 2) continue;
        t.text = line.substr(std::string(verb).size() + used);
        out.push_back(t);
    }
    return out;
}

class TilePreviewTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SettingsBlock& s = *gSettings;
        std::snprintf(s.plotter, sizeof s.plotter, "%s", ModelKeyText(ModelKey::Tarn));
        std::snprintf(s.command, sizeof s.command, "<Korvel-2>");
        s.sheetRead = 0;
        s.favoriteAutoApply = 0;
        s.openPath = s.lineWidth = s.otherCheck = 0;
        s.initSheetWidth = s.initSheetHeight = 200;
        s.initDispType[0] = '\0';
        s.dialogBounds = {100, 100, 100 + kPlotDialogWidth, 100 + kPlotDialogHeight};
        std::snprintf(s.unit, sizeof s.unit, "<kUnitPt>");
        s.separation = 1;
        s.tilMark = 0;
        s.tilCutMargin = 28.346457f;  // 10 mm
        s.tilOverlap = 10;
        s.frame = 0;
    }
    void TearDown() override {
        standin::SetModalHook(nullptr);
        DocumentTest::TearDown();
    }

    // The plot dialog on the drawing, on the Tiling tab with 100 pt cells;
    // body runs while it is open (after the tiles are made when `make`).
    void OnTilingTab(const char* drawing, bool make, const std::function<void()>& body) {
        Load(drawing);
        static const std::function<void()>* run;
        static bool makeTiles;
        run = &body;
        makeTiles = make;
        standin::SetModalHook([](const standin::ModalCall& call) {
            if (call.name != kPlotDialogName) return 1;
            SettingsBlock& s = *gSettings;
            s.layoutTab = 1;
            NotifyPlotItem(160);
            s.tileWidth = s.tileHeight = 100;
            SetEqualDivision();
            if (makeTiles) {
                NotifyPlotItem(84);
                EXPECT_EQ(s.tomboState, 3);
            }
            (*run)();
            return kCloseItem;
        });
        standin::BeginTransaction();
        OpenPlotDialog(kPlotWholeDocument);
        standin::SetModalHook(nullptr);
    }
    static standin::Picture Paint() {
        standin::ClearDrawLog();
        return standin::RenderItem(PlotItem(kPreviewItem));
    }
    static std::map<std::string, DrawnText> Numbers() {
        std::map<std::string, DrawnText> numbers;
        for (const DrawnText& t : TextsDrawn()) numbers[t.text] = t;
        return numbers;
    }
};

TEST_F(TilePreviewTest, IncludedTilesStackUpwardsInPlotOrderACutMarginApart) {
    OnTilingTab(kBar, true, [] {
        SettingsBlock& s = *gSettings;
        ASSERT_EQ(s.collected.tileCount, 3);
        ASSERT_EQ(s.separation, 2);
        const standin::Picture picture = Paint();
        auto numbers = Numbers();
        ASSERT_EQ(numbers.size(), 3u);
        // Tile 1 lowest, 3 at the top, a step apart.
        const int32_t step = numbers["1"].y - numbers["2"].y;
        EXPECT_GT(step, 0);
        EXPECT_NEAR(numbers["2"].y - numbers["3"].y, step, 1);
        // Down a column through the bar: three runs of its black art, a cut margin apart.
        const float gap = SheetLengthToPreview(s.tilCutMargin);
        const IntRect extent = s.previewPlotRect;
        const int32_t x = (extent.left + extent.right) / 2 + 10;
        std::vector<std::pair<int32_t, int32_t>> runs;  // [first, last] rows
        for (int32_t y = 0; y < picture.height; ++y) {
            if (picture.At(x, y) != 0xFF000000u) continue;
            if (!runs.empty() && runs.back().second == y - 1) runs.back().second = y;
            else runs.emplace_back(y, y);
        }
        ASSERT_EQ(runs.size(), 3u);
        for (size_t i = 1; i < runs.size(); ++i) EXPECT_NEAR(runs[i].first - runs[i - 1].second - 1, gap, 1.5);
        EXPECT_NEAR(runs[2].first - runs[1].first, step, 1);
        EXPECT_EQ(s.collected.currentTile, 0);  // the first included record
        // The extent's dashes in (80, 128, 255).
        EXPECT_EQ(picture.At(extent.left, extent.top), 0xFF5080FFu);

        // Tile 2 left out: tile 3 moves down into its place, with no gap for it.
        auto* tiles = static_cast<TileEntry*>(s.collected.tiles);
        for (int32_t i = 0; i < 3; ++i)
            if (tiles[i].number == 2) tiles[i].included = 0;
        Paint();
        numbers = Numbers();
        ASSERT_EQ(numbers.size(), 2u);
        EXPECT_EQ(numbers.count("2"), 0u);
        EXPECT_NEAR(numbers["1"].y - numbers["3"].y, step, 1);

        // None included: no extent.
        for (int32_t i = 0; i < 3; ++i) tiles[i].included = 0;
        Paint();
        EXPECT_TRUE(Numbers().empty());
        EXPECT_EQ(s.previewPlotRect.left, 0);
        EXPECT_EQ(s.previewPlotRect.right, 0);
        EXPECT_EQ(s.previewPlotRect.top, 0);
        EXPECT_EQ(s.previewPlotRect.bottom, 0);
    });
}

// The bar fills its tiles: each number lies over art, and stays black
// there, the first drawn included, after the later tiles were copied in.
TEST_F(TilePreviewTest, NumbersStayVisibleOverTheArtOfTheirTile) {
    OnTilingTab(R"(<g inkscape:groupmode="layer" inkscape:label="Bar">
      <rect x="20" y="50" width="300" height="300" fill="#ff0000"/>
    </g>)", true, [] {
        const standin::Picture picture = Paint();
        const auto numbers = Numbers();
        ASSERT_FALSE(numbers.empty());
        int checked = 0;
        for (const auto& [text, at] : numbers) {
            if (at.y < 12 || at.y >= picture.height) continue;  // above the pane
            int dark = 0, red = 0;
            for (int32_t y = at.y - 12; y <= at.y; ++y) {
                for (int32_t x = at.x; x < at.x + 10; ++x) {
                    const uint32_t p = picture.At(x, y);
                    dark += ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100;
                    red += p == 0xFFFF0000u;
                }
            }
            EXPECT_GT(dark, 0) << "tile " << text;
            EXPECT_GT(red, 0) << "tile " << text << ": the number is not over art";
            ++checked;
        }
        EXPECT_GE(checked, 2);
    });
}

TEST_F(TilePreviewTest, MarkBoxesAreFilledOnThePreviewTabAndOutlinedOnTheCutLineTab) {
    gSettings->tilMark = 1;
    gSettings->tilMarkSize = 20;
    OnTilingTab(kBar, true, [] {
        SettingsBlock& s = *gSettings;
        auto count = [](const char* verb) {
            int n = 0;
            for (const std::string& line : standin::DrawLog()) n += line.rfind(verb, 0) == 0 ? 1 : 0;
            return n;
        };
        s.previewTab = 0;
        Paint();
        const int filled = count("fillrect "), framed = count("framerect ");
        s.previewTab = 1;
        Paint();
        // Each mark box moves from the filled to the outlined.
        const int moved = count("framerect ") - framed;
        EXPECT_GT(moved, 0);
        EXPECT_EQ(filled - count("fillrect "), moved);
    });
}

TEST_F(TilePreviewTest, TheGridDrawsStripsLinesNumbersAndSizesOnTheTilingTab) {
    gSettings->tilShowSize = 1;
    OnTilingTab(kBar, false, [] {
        SettingsBlock& s = *gSettings;
        ASSERT_EQ(s.tomboState, 2);
        const standin::Picture picture = Paint();
        // Cells -1, 0, 1 of one column: three numbers and sizes.
        std::vector<std::string> sizes;
        for (const std::string& line : standin::DrawLog())
            if (line.rfind("textcentred ", 0) == 0) sizes.push_back(line.substr(line.find(' ', 12) + 1));
        EXPECT_EQ(sizes, (std::vector<std::string>{"90.00 x 100.00", "90.00 x 100.00", "90.00 x 100.00"}));
        EXPECT_EQ(TextsDrawn().size(), 3u);
        // Horizontal line 0 at its mapped row, black, with the overlap strip of colour 5 beside it.
        hostsdk::RealPoint line{10, s.horizontalTileLines[0]}, p{};
        sAIRealMath->TransformPoint(&s.sheetPreviewMatrix, &line, &p);
        const int32_t row = static_cast<int32_t>(p.v + 0.5f);
        bool black = false;
        for (int32_t dy = -1; dy <= 1; ++dy)
            black = black || picture.At(static_cast<int32_t>(p.h), row + dy) == 0xFF000000u;
        EXPECT_TRUE(black) << "no line at row " << row;
    });
}

// The bar's horizontal lines (it is narrower than one cell: no vertical
// line is valid) under the layout tool: the cursor over them, a drag in
// equal division changing the tile height, a free drag kept 1 cm from the
// next line and from the sheet origin.
TEST_F(TilePreviewTest, TheLayoutToolHoversAndDragsTheDivisionLines) {
    OnTilingTab(kBar, false, [] {
        SettingsBlock& s = *gSettings;
        s.previewTool = 0;
        auto act = [](const std::string& line) { RunDialogLine(gSettings->plotDialog, kPlotDialogName, line); };
        auto pixelOf = [](float x, float y) {
            Paint();
            hostsdk::RealPoint sheet{x, y}, p{};
            sAIRealMath->TransformPoint(&gSettings->sheetPreviewMatrix, &sheet, &p);
            return hostsdk::DialogPoint{static_cast<int32_t>(std::lround(p.h)), static_cast<int32_t>(std::lround(p.v))};
        };
        auto cursor = [] { return standin::ItemState(PlotItem(kPreviewItem)).cursorId; };
        auto at = [](hostsdk::DialogPoint p) { return std::to_string(p.h) + " " + std::to_string(p.v); };

        const hostsdk::DialogPoint line0 = pixelOf(40, s.horizontalTileLines[0]);
        act("hover 180 " + at({line0.h, line0.v + 2}));
        EXPECT_EQ(cursor(), kCursorHorizontalLine);
        act("hover 180 " + at({line0.h, line0.v + 20}));
        EXPECT_NE(cursor(), kCursorHorizontalLine);
        int32_t index = 0;
        EXPECT_FALSE(HitDivisionLine(1, pixelOf(s.verticalTileLines[0], 50), &index));  // beyond the bar's width

        // Equal division: 20 px up at 100 % makes the step 120 pt.
        act("drag 180 " + at(line0) + " " + at({line0.h, line0.v - 20}));
        EXPECT_NEAR(s.tileHeight, 120, 0.5);
        EXPECT_NEAR(s.horizontalTileLines[1], 240, 1);

        // Free division: line 0 stops 1 cm short of line 1, and 1 cm from the origin.
        SetPlotItemBool(86, 1);
        NotifyPlotItem(86);
        ASSERT_EQ(s.tileEqualDivision, 0);
        const float line1 = s.horizontalTileLines[1];
        hostsdk::DialogPoint from = pixelOf(40, s.horizontalTileLines[0]);
        act("drag 180 " + at(from) + " " + at({from.h, from.v - 300}));
        EXPECT_NEAR(s.horizontalTileLines[0], line1 - 28.346457f, 0.01);
        EXPECT_FLOAT_EQ(s.horizontalTileLines[1], line1);
        from = pixelOf(40, s.horizontalTileLines[0]);
        act("drag 180 " + at(from) + " " + at({from.h, from.v + 390}));
        EXPECT_NEAR(s.horizontalTileLines[0], 28.346457f, 0.01);
        EXPECT_FLOAT_EQ(s.tileHeight, 120);
    });
}

TEST_F(TilePreviewTest, AnImageThatCannotBeMadeIsOutOfMemory) {
    OnTilingTab(kBar, true, [] {
        standin::FailCall("ADM Image Suite.ImageCreate", hostsdk::kOutOfMemoryError);
        const int live = standin::LiveDrawPortCount();
        EXPECT_EQ(CatchErrors([] { DrawTilePreview(nullptr); }), hostsdk::kOutOfMemoryError);
        EXPECT_EQ(standin::LiveDrawPortCount(), live);
    });
}

}  // namespace
}  // namespace plexant::testing
