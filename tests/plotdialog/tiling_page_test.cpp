// The tiling page's notify procedures on the stand-in host's headless dialog
// manager, inside the plot command: equal and free division, typed tile
// sizes (clamped to the edits' limits), the size labels, and the tile size
// taken on entering the tab.
#include "plotdialog/tiling_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "plotdialog/layout_items.h"
#include "plotdialog/plot_dialog.h"
#include "plotdialog/plot_param_dialog.h"
#include "shell/dialog_ids/plot.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "support/dialog_fixture.h"
#include "support/document_fixture.h"
#include "ui/plot_items.h"

namespace plexant::testing {
namespace {

// Drives the tiling page as a user would, inside a real run of the plot dialog. Each test loads a
// drawing, installs a modal hook and opens the dialog; the hook enters the tiling tab, sets items,
// notifies them, compares the settings block with what the items show, and closes the dialog.
// Expectations sit inside the hook, so the test must also confirm afterwards that the hook ran.
// The constant is points per millimetre.
constexpr float kTilingMm = 2.834645669291339f;
// Counts the openings of the plot dialog. Without it a test whose dialog never opened would pass
// with nothing checked. It lives at namespace scope so that the hooks, which capture nothing, can
// reach it.
int hookRuns = 0;

class TilingPageTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SetPlotJobProc([] { return 0; });
        std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", ModelKeyText(ModelKey::Tarn));
        std::snprintf(gSettings->command, sizeof gSettings->command, "<Korvel-2>");
        gSettings->sheetRead = 0;
        gSettings->openPath = gSettings->lineWidth = gSettings->otherCheck = 0;
        gSettings->favoriteAutoApply = 0;
    }
    // The job procedure and the modal hook outlive a test unless they are removed, and the next
    // test would then run into them.
    void TearDown() override {
        SetPlotJobProc(nullptr);
        standin::SetModalHook(nullptr);
        DocumentTest::TearDown();
    }
    static void EnterTilingTab() {
        // The tab is stored before the notify, because entering the tab is what gives the tile
        // sizes their values.
        gSettings->layoutTab = 1;
        NotifyPlotItem(160);
    }
    // The text goes in before the notify, whose procedure reads it, limits it and updates the
    // settings.
    static void Type(int32_t id, const char* text) {
        sADMItem->ItemSetText(PlotItem(id), text);
        NotifyPlotItem(id);
    }
};

TEST_F(TilingPageTest, RadiosSizesAndLabelsDriveTheLines) {
    Load(R"(<rect x="0" y="0" width="3000" height="2000" fill="none" stroke="#000000"/>)");
    standin::SetModalHook([](const standin::ModalCall& call) {
        // Other dialogs are answered with 1 and left out of the count, so hookRuns speaks for the
        // plot dialog alone.
        if (call.name != kPlotDialogName) return 1;
        ++hookRuns;
        SettingsBlock& s = *gSettings;
        EnterTilingTab();
        EXPECT_EQ(s.tileEqualDivision, 1);
        EXPECT_FLOAT_EQ(s.verticalTileLines[0], s.tileWidth);

        NotifyPlotItem(86);  // free division keeps the lines and locks the sizes
        EXPECT_EQ(s.tileEqualDivision, 0);
        EXPECT_FALSE(sADMItem->ItemIsEnabled(PlotItem(88)));
        EXPECT_FALSE(sADMItem->ItemIsEnabled(PlotItem(90)));
        // An arbitrary position that equal division must overwrite; without it, lines left
        // untouched would pass as recomputed.
        s.verticalTileLines[0] = 123;
        NotifyPlotItem(85);  // equal division recomputes them
        EXPECT_TRUE(sADMItem->ItemIsEnabled(PlotItem(88)));
        EXPECT_FLOAT_EQ(s.verticalTileLines[0], s.tileWidth);

        Type(88, "500 mm");
        for (int32_t i = 0; i < kTileLineCount; ++i)
            EXPECT_NEAR(s.verticalTileLines[i], (i + 1) * 500 * kTilingMm, 0.01f * (i + 1)) << i;
        Type(90, "0");  // beyond the limit: 1 cm
        EXPECT_NEAR(s.tileHeight, 10 * kTilingMm, 1e-3f);
        EXPECT_NEAR(s.horizontalTileLines[1], 20 * kTilingMm, 1e-3f);
        const float height = s.tileHeight;
        // The height is already at its 1 cm minimum, so holding -5 to the limit leaves it
        // unchanged.
        Type(90, "-5");
        EXPECT_NEAR(s.tileHeight, height, 1e-3f);

        const int32_t shown = s.tilShowSize;
        sADMItem->ItemSetBooleanValue(PlotItem(91), shown == 0);
        NotifyPlotItem(91);
        EXPECT_EQ(s.tilShowSize, shown == 0 ? 1 : 0);
        return kCloseItem;
    });
    hookRuns = 0;
    standin::BeginTransaction();
    OpenPlotDialog(kPlotWholeDocument);
    EXPECT_EQ(hookRuns, 1);
}

// A typed number beyond an item's limits, or no number, is held to the
// limits (no number keeps the value in use) and the item shows the value in
// use: the tile sizes, the overlap and the copies.
TEST_F(TilingPageTest, TypedNumbersBeyondTheLimitsShowTheValueInUse) {
    Load(R"(<rect x="0" y="0" width="3000" height="2000" fill="none" stroke="#000000"/>)");
    standin::SetModalHook([](const standin::ModalCall& call) {
        if (call.name != kPlotDialogName) return 1;
        ++hookRuns;
        SettingsBlock& s = *gSettings;
        EnterTilingTab();
        // Valid starting values, different from the first result expected of each item, so that a
        // case cannot pass on a value left from before.
        Type(88, "500 mm");
        Type(93, "5 mm");
        Type(39, "2");
        // The order of the rows matters: "nan" keeps the value in use, so it expects the result of
        // the row above it. "1e999" is too large for a double and ends at the upper limit.
        const struct {
            int32_t item;
            const char* typed;
            float SettingsBlock::*field;  // null: the copies across
            float expected;               // pt, or copies
        } cases[] = {
            {88, "0.5 mm", &SettingsBlock::tileWidth, 10 * kTilingMm},
            {88, "nan", &SettingsBlock::tileWidth, 10 * kTilingMm},
            {88, "1e999", &SettingsBlock::tileWidth, 144566.921875f},
            {90, "-5 mm", &SettingsBlock::tileHeight, 10 * kTilingMm},
            {93, "40 mm", &SettingsBlock::tilOverlap, 85.042206f},
            {93, "nan", &SettingsBlock::tilOverlap, 85.042206f},
            {93, "-1 mm", &SettingsBlock::tilOverlap, 0},
            {39, "99999", nullptr, 5100},
            {39, "0", nullptr, 1},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string("item ") + std::to_string(c.item) + " \"" + c.typed + "\"");
            Type(c.item, c.typed);
            const float used = c.field != nullptr ? s.*c.field : static_cast<float>(s.copiesX);
            // The tolerance is relative but never below 0.001, since an expected 0 would otherwise
            // allow no deviation at all.
            EXPECT_NEAR(used, c.expected, 1e-3f * std::max(1.0f, c.expected));
            char text[64] = "";
            sADMItem->ItemGetText(PlotItem(c.item), text, sizeof text);
            EXPECT_STRNE(text, c.typed) << "the item still shows what was typed";
            EXPECT_NEAR(sADMItem->ItemGetFloatValue(PlotItem(c.item)), used, 1e-3f * std::max(1.0f, used));
        }
        // No case after "1e999" types into item 88, so the width is still at its upper limit here.
        EXPECT_NEAR(s.verticalTileLines[0], 144566.921875f, 1) << "the lines follow the width in use";
        return kCloseItem;
    });
    hookRuns = 0;
    standin::BeginTransaction();
    OpenPlotDialog(kPlotWholeDocument);
    EXPECT_EQ(hookRuns, 1);
}

TEST_F(TilingPageTest, ASmallPlotStillGetsTilesOfAtLeastOneCentimetre) {
    Load(R"(<rect x="0" y="0" width="34" height="20" fill="none" stroke="#000000"/>)");  // 12 x 7 mm
    standin::SetModalHook([](const standin::ModalCall& call) {
        if (call.name != kPlotDialogName) return 1;
        ++hookRuns;
        EnterTilingTab();
        EXPECT_GE(gSettings->tileWidth, 10 * kTilingMm - 1e-3f);
        // The drawing is only 20 pt high, less than the minimum of about 28.35 pt, so the tile
        // must come out taller than the plot. The small slack absorbs float rounding.
        EXPECT_GE(gSettings->tileHeight, 10 * kTilingMm - 1e-3f);
        EXPECT_NEAR(sADMItem->ItemGetFloatValue(PlotItem(88)), gSettings->tileWidth, 0.01f);
        return kCloseItem;
    });
    hookRuns = 0;
    standin::BeginTransaction();
    OpenPlotDialog(kPlotWholeDocument);
    EXPECT_EQ(hookRuns, 1);
}

}  // namespace
}  // namespace plexant::testing
