// The cut preview's slider as the toolkit shows it when the dialog moves it:
// a real click on the rewind button takes the thumb and its fill to the
// start on the screen, not only in the item's position.
#include <gtest/gtest.h>
#include <wx/toplevel.h>

#include <cstdio>
#include <string>

#include "dialogmgr/emulation.h"
#include "dialogmgr/toolkit_input.h"
#include "host/plugins/room.h"
#include "plotdialog/cut_preview.h"
#include "plotdialog/plot_dialog.h"
#include "shell/dialog_ids/cut_preview.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/document_fixture.h"

namespace plexant::testing {
namespace {

constexpr const char* kTwoRectangles = R"(<g inkscape:groupmode="layer" inkscape:label="A">
      <rect x="20" y="20" width="100" height="50" fill="none" stroke="#000"/>
      <rect x="150" y="40" width="60" height="60" fill="none" stroke="#000"/>
    </g>)";

// Searches wxWidgets' list of top-level windows. The cast passes over windows of other kinds, and
// a dialog that exists but is not shown does not count. Returns null if none fits; the window
// stays the toolkit's.
dm::WxADMDialog* ShownDialog(const std::string& name) {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<dm::WxADMDialog*>(window);
        if (dialog != nullptr && dialog->name == name && dialog->IsShown()) return dialog;
    }
    return nullptr;
}

// What the toolkit shows of a slider: where its thumb lies along it and how
// many of its pixels, as the toolkit draws it now, are of the bluish fill
// that runs from its start to the thumb.
struct SliderSeen {
    int thumbStart = 0, thumbEnd = 0, width = 0;
    int fill = 0;
};

// Has the toolkit draw the slider into an image in memory and counts pixels there, so the result
// shows what the widget would paint now and not what the item's fields say. The toolkit's
// functions are looked up by name, once, on the first call.
SliderSeen Seen(wxWindow* slider) {
    using Fn = void (*)(void*);
    static auto range = dm::Toolkit<void (*)(void*, int*, int*)>("gtk_range_get_slider_range");
    static auto surfaceNew = dm::Toolkit<void* (*)(int, int, int)>("cairo_image_surface_create");
    static auto cairoNew = dm::Toolkit<void* (*)(void*)>("cairo_create");
    static auto draw = dm::Toolkit<void (*)(void*, void*)>("gtk_widget_draw");
    static auto flush = dm::Toolkit<Fn>("cairo_surface_flush");
    static auto data = dm::Toolkit<unsigned char* (*)(void*)>("cairo_image_surface_get_data");
    static auto stride = dm::Toolkit<int (*)(void*)>("cairo_image_surface_get_stride");
    static auto destroy = dm::Toolkit<Fn>("cairo_destroy");
    static auto surfaceDestroy = dm::Toolkit<Fn>("cairo_surface_destroy");
    SliderSeen seen;
    // A function that was not found would be a null call below. The test is marked as failed and
    // the zeroed result returned.
    if (!range || !surfaceNew || !cairoNew || !draw || !flush || !data || !stride || !destroy || !surfaceDestroy) {
        ADD_FAILURE() << "the toolkit's drawing functions";
        return seen;
    }
    range(slider->GetHandle(), &seen.thumbStart, &seen.thumbEnd);
    const wxSize size = slider->GetSize();
    seen.width = size.x;
    void* surface = surfaceNew(0, size.x, size.y);  // 32-bit ARGB
    void* cairo = cairoNew(surface);
    draw(slider->GetHandle(), cairo);
    // Cairo may hold back drawing, so the surface is flushed before its bytes are read directly.
    flush(surface);
    const unsigned char* pixels = data(surface);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // Rows are stepped by the stride, since cairo may pad a row beyond four bytes a pixel.
            const unsigned char* p = pixels + y * stride(surface) + x * 4;  // B, G, R, A
            // Counts nearly opaque pixels whose blue is more than 60 above their red. Blue 220
            // with red 50 counts, since 220 > 110; a grey of 180 does not, since 180 is not above
            // 240.
            if (p[3] > 200 && p[0] > p[2] + 60) ++seen.fill;
        }
    destroy(cairo);
    surfaceDestroy(surface);
    return seen;
}

class CutPreviewSliderTest : public DocumentTest {
protected:
    void TearDown() override {
        // The hook refers to local variables of the test, so it must be gone before anything else
        // can open a dialog.
        standin::SetModalHook(nullptr);
        DocumentTest::TearDown();
    }
};

TEST_F(CutPreviewSliderTest, RewindShowsTheThumbAtTheStart) {
    std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", "<kRovaT2>");
    std::snprintf(gSettings->command, sizeof gSettings->command, "<Korvel-2>");
    gSettings->sheetRead = 0;
    gSettings->favoriteAutoApply = 0;
    gSettings->openPath = gSettings->lineWidth = gSettings->otherCheck = 0;
    standin::InstallImporterPlugin();
    Load(kTwoRectangles);
    standin::SelectAll();
    // The hook fills these by reference while the dialog is open; they are judged after it has
    // closed.
    bool ran = false;
    SliderSeen whole, rewound;
    // Starts at -1 so that a 0 can only have been read from the slider.
    int32_t position = -1;
    // Modal dialogs other than the cut preview are answered with 1 and not measured. For the
    // preview the hook measures, clicks and measures again, then returns the close item to end it.
    standin::SetModalHook([&](const standin::ModalCall& call) {
        if (call.name != kCutPreviewDialogName) return 1;
        ran = true;
        dm::WxADMDialog* dialog = ShownDialog(call.name);
        if (dialog == nullptr) {
            ADD_FAILURE() << "the cut preview on the screen";
            return kCutPreviewCloseItem + 0;
        }
        wxWindow* slider = dm::FindItem(dialog, kSliderItem)->control;
        wxWindow* rewind = dm::FindItem(dialog, kRewindItem)->control;
        // Pending events are handled before each measurement, so that the first sees the dialog
        // settled and the second sees the effect of the click.
        RunPending();
        whole = Seen(slider);
        Click(rewind, rewind->GetClientSize().x / 2, rewind->GetClientSize().y / 2);
        RunPending();
        // The item's own position is read beside the drawn one, since the two could differ.
        position = dm::FindItem(dialog, kSliderItem)->intValue;
        rewound = Seen(slider);
        return kCutPreviewCloseItem + 0;
    });
    // The lines are queued before the dialog opens because OpenPlotDialog returns only when the
    // dialogs are done. They lead through the parameter dialog and back.
    QueueDialogLine("\"Plexant Plot Dialog\" click 9");
    QueueDialogLine("\"Plexant Plot Param Dialog\" click 3");
    QueueDialogLine("\"Plexant Plot Param Dialog\" click 2");
    QueueDialogLine("\"Plexant Plot Dialog\" click 11");
    standin::BeginTransaction();
    OpenPlotDialog(kPlotWholeDocument);
    ASSERT_TRUE(ran);
    EXPECT_EQ(position, 0);
    // Also stops the test if Seen returned its zeroed result, with which the comparisons below
    // would mean nothing.
    ASSERT_GT(whole.width, 50);
    EXPECT_GT(whole.thumbStart, whole.width / 2) << "the whole cut: the thumb at the end";
    EXPECT_GT(whole.fill, 50) << "the fill up to it";
    // In a slider 200 wide the thumb must first start beyond 100 and, once rewound, end before 50,
    // so the two states cannot overlap.
    EXPECT_LT(rewound.thumbEnd, whole.width / 4) << "rewound: the thumb at the start";
    EXPECT_LT(rewound.fill, whole.fill / 4) << "and next to no fill";
}

}  // namespace
}  // namespace plexant::testing
