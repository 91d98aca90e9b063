// The scroll bars of the plot dialog's preview and of the output dialog's
// under a person's mouse: presses of the first button delivered to the
// toolkit's own scroll bar as the display delivers them (toolkit button
// events on the bar's input window), an arrow stepping by the item's small
// increment and the track beside the thumb paging by its large one, whatever
// the toolkit's setting for a press on the track; and the thumb as thick as
// the track.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/scrolbar.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>

#include "dialogmgr/emulation.h"
#include "dialogmgr/toolkit_input.h"
#include "plotdialog/plot_dialog.h"
#include "ripexport/rip_output.h"
#include "ripexport/rip_output_dialog.h"
#include "shell/dialog_ids/plot.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/rip_export_fixture.h"
#include "ui/plot_items.h"

namespace plexant::testing {
namespace {

// The thumb's extent along the bar, as the toolkit lays it out, from the bar's start.
std::pair<int, int> ThumbOf(wxScrollBar* bar) {
    auto range = dm::Toolkit<void (*)(void*, int*, int*)>("gtk_range_get_slider_range");
    int start = 0, end = 0;
    if (range) range(bar->GetHandle(), &start, &end);
    return {start, end};
}

// The thumb as the dialog shows it: along its middle, every pixel across the
// bar but the bar's own edges differs from the track's at the same place
// away from the thumb, so that the thumb fills the track's thickness.
void ExpectThumbAcrossTheTrack(hostsdk::ItemRef item) {
    auto* bar = dynamic_cast<wxScrollBar*>(dm::ToItem(item)->control);
    ASSERT_NE(bar, nullptr);
    const wxImage picture = dm::DialogBitmap(dm::ToItem(item)->dialog).ConvertToImage();
    const auto [start, end] = ThumbOf(bar);
    const wxPoint origin = bar->GetPosition();
    const wxSize size = bar->GetSize();
    const bool upright = bar->IsVertical();
    const int length = upright ? size.GetHeight() : size.GetWidth(),
              thick = upright ? size.GetWidth() : size.GetHeight();
    const int middle = (start + end) / 2;
    // The track: half way between the thumb and the farther arrow.
    const int track = middle < length / 2 ? (end + length - thick) / 2 : (start + thick) / 2;
    const auto pixel = [&](int along, int across) {
        const int x = origin.x + (upright ? across : along), y = origin.y + (upright ? along : across);
        return std::tuple{picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)};
    };
    int same = 0;
    for (int across = 2; across < thick - 2; ++across) same += pixel(middle, across) == pixel(track, across) ? 1 : 0;
    EXPECT_EQ(same, 0) << "of " << thick - 4 << " pixels across the thumb at " << middle << ", as many show the track";
}

struct Expected {
    int32_t arrow, page;
};

// An arrow press and a track press on the bar of the item, towards its far
// end from its start, then back: the item's position after each, checked
// against its increments; `follows` checks what the dialog took from it.
void PressArrowsAndTrack(hostsdk::ItemRef item, const std::function<void(int32_t)>& follows) {
    auto* bar = dynamic_cast<wxScrollBar*>(dm::ToItem(item)->control);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(sADMItem->ItemIsEnabled(item));
    const wxSize size = bar->GetSize();
    const int length = bar->IsVertical() ? size.GetHeight() : size.GetWidth();
    const int thick = bar->IsVertical() ? size.GetWidth() : size.GetHeight();
    const auto at = [bar, thick](int along) {
        return bar->IsVertical() ? std::pair{thick / 2, along} : std::pair{along, thick / 2};
    };
    const Expected step{static_cast<int32_t>(std::lround(sADMItem->ItemGetSmallIncrement(item))),
                        static_cast<int32_t>(std::lround(sADMItem->ItemGetLargeIncrement(item)))};
    ASSERT_GT(step.arrow, 1);
    ASSERT_GT(step.page, step.arrow);
    const int32_t maximum = static_cast<int32_t>(std::lround(sADMItem->ItemGetMaxFloatValue(item)));
    // From the end the bar stands nearer, towards the other.
    int32_t position = sADMItem->ItemGetIntValue(item);
    const int direction = position < maximum / 2 ? 1 : -1;
    const int farArrow = direction > 0 ? length - thick / 2 : thick / 2;

    const auto [x1, y1] = at(farArrow);
    Click(bar, x1, y1);
    EXPECT_EQ(sADMItem->ItemGetIntValue(item), position + direction * step.arrow) << "the arrow's step";
    position = sADMItem->ItemGetIntValue(item);
    follows(position);

    // The track between the thumb and the far arrow.
    const auto [thumbStart, thumbEnd] = ThumbOf(bar);
    EXPECT_GE(thumbEnd - thumbStart, 6) << "the thumb is no dot along the bar";
    const int track = direction > 0 ? (thumbEnd + length - thick) / 2 : (thumbStart + thick) / 2;
    const auto [x2, y2] = at(track);
    Click(bar, x2, y2);
    EXPECT_EQ(sADMItem->ItemGetIntValue(item), position + direction * step.page) << "the track's page";
    position = sADMItem->ItemGetIntValue(item);
    follows(position);

    // The near arrow.
    const auto [x3, y3] = at(direction > 0 ? thick / 2 : length - thick / 2);
    Click(bar, x3, y3);
    EXPECT_EQ(sADMItem->ItemGetIntValue(item), position - direction * step.arrow) << "the near arrow's step";
    follows(sADMItem->ItemGetIntValue(item));
    ExpectThumbAcrossTheTrack(item);
}

class ToolkitScrollBarsTest : public RipExportTest {
protected:
    void SetUp() override {
        RipExportTest::SetUp();
        standin::ClearAlerts();
    }
    void TearDown() override {
        standin::SetModalHook(nullptr);
        RipExportTest::TearDown();
    }
};

// A drawing of two rectangles.
constexpr const char* kRectangles = R"(<g inkscape:groupmode="layer" inkscape:label="A">
      <rect x="20" y="20" width="100" height="50" fill="none" stroke="#000"/>
      <rect x="150" y="40" width="60" height="60" fill="none" stroke="#000"/>
    </g>)";

TEST_F(ToolkitScrollBarsTest, ThePreviewBarsStepByTheirArrowsAndPageByTheirTrack) {
    for (const ModelKey model : {ModelKey::Tarn, ModelKey::Rova}) {
        SCOPED_TRACE(ModelKeyText(model));
        std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", ModelKeyText(model));
        std::snprintf(gSettings->command, sizeof gSettings->command, "<Korvel-2>");
        gSettings->sheetRead = 0;
        gSettings->favoriteAutoApply = 0;
        gSettings->initSheetWidth = gSettings->initSheetHeight = 2000;
        gSettings->initDispType[0] = '\0';
        gSettings->dialogBounds = {100, 100, 100 + kPlotDialogWidth, 100 + kPlotDialogHeight};
        Load(kRectangles);
        bool ran = false;
        standin::SetModalHook([&ran](const standin::ModalCall& call) {
            if (call.name != kPlotDialogName) return 1;
            ran = true;
            PressArrowsAndTrack(PlotItem(kHorizontalScrollItem), [](int32_t v) {
                const double m = sADMItem->ItemGetMaxFloatValue(PlotItem(kHorizontalScrollItem));
                EXPECT_NEAR(gSettings->previewScrollX, OriginIsLeft() ? v : m - v, 1) << "the view follows";
            });
            PressArrowsAndTrack(PlotItem(kVerticalScrollItem), [](int32_t v) {
                const double m = sADMItem->ItemGetMaxFloatValue(PlotItem(kVerticalScrollItem));
                EXPECT_NEAR(gSettings->previewScrollY, m - v, 1) << "the view follows";
            });
            return static_cast<int>(kCloseItem);
        });
        standin::BeginTransaction();
        OpenPlotDialog(kPlotWholeDocument);
        standin::SetModalHook(nullptr);
        EXPECT_TRUE(ran);
    }
}

TEST_F(ToolkitScrollBarsTest, TheOutputDialogsBarsStepByTheirArrowsAndPageByTheirTrack) {
    std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", "<kPella-ASeries>");
    gSettings->dylOutputDialogBounds = hostsdk::IntRect{};
    Prepare(Drawing(false));
    // A sheet of 1000 x 2000 pt across the pane: both bars span the rest of the world.
    for (const char* action : {"choose 47 4", "set 15 \"1000 pt\"", "set 16 \"2000 pt\"", "click 76"})
        Queue(std::string("\"Plexant Dyelane Output Dialog\" ") + action);
    bool ran = false;
    standin::SetModalHook([&ran](const standin::ModalCall& call) {
        if (call.name != "Plexant Dyelane Output Dialog") return 1;
        ran = true;
        const auto item = [](int32_t id) { return sADMDialog->DialogGetItem(RipDialog(), id); };
        PressArrowsAndTrack(item(73), [](int32_t) {});
        PressArrowsAndTrack(item(74), [](int32_t) {});
        return 5;  // Cancel
    });
    RunRipOutput();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace plexant::testing
