// The emulated spin edit under the toolkit's own events: typing and Enter,
// the arrow buttons and the arrow keys, clamped into the limits in the unit
// it shows, at the dialogs' 80 x 20 pixels.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "dialogmgr/emulation.h"
#include "shell/suites.h"
#include "support/dialog_fixture.h"

namespace plexant::testing {
namespace {

constexpr float kPointsPerMm = 2.834645669f;

std::vector<std::string> gSeen;  // the text each notify saw

void RecordNotify(hostsdk::ItemRef item, hostsdk::NotifierRef) noexcept {
    char text[64] = "";
    sADMItem->ItemGetText(item, text, sizeof text);
    gSeen.emplace_back(text);
}

class SpinEditTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        dialog_ = sADMDialog->DialogCreate(gSettings->pluginRef, "Spin", 0, 0, nullptr, nullptr);
        ASSERT_NE(dialog_, nullptr);
        sADMDialog->DialogShow(dialog_, 1);
        // Not alone: a dialog's only child would be laid out over the whole dialog.
        const hostsdk::DialogRect label{10, 40, 90, 60};
        sADMItem->ItemCreate(dialog_, 4, hostsdk::kTextStaticType, &label, nullptr, nullptr);
        const hostsdk::DialogRect r{10, 10, 90, 30};
        spin_ = sADMItem->ItemCreate(dialog_, 5, hostsdk::kSpinEditType, &r, nullptr, nullptr);
        ASSERT_NE(spin_, nullptr);
        sADMItem->ItemSetUnits(spin_, hostsdk::kUnitMillimetres);
        sADMItem->ItemSetMinFloatValue(spin_, 0);
        sADMItem->ItemSetFloatValue(spin_, 10 * kPointsPerMm);
        sADMItem->ItemSetNotifyProc(spin_, RecordNotify);
        gSeen.clear();
        Settle();
    }
    void TearDown() override {
        if (dialog_ != nullptr) sADMDialog->DialogDestroy(dialog_);
        DialogTest::TearDown();
    }
    static void Settle() {
        for (int i = 0; i < 10; ++i) wxYield();
    }
    wxTextCtrl* Field() const { return dm::SpinText(dm::ToItem(spin_)); }
    wxWindow* Arrows() const { return dm::SpinArrowButtons(dm::ToItem(spin_)); }
    std::string Text() const {
        char text[64] = "";
        sADMItem->ItemGetText(spin_, text, sizeof text);
        return text;
    }
    // The window's pixels on the screen darker than the level in every channel.
    static int Ink(wxWindow* window, int level) {
        const wxSize size = window->GetClientSize();
        wxBitmap shot(size.x, size.y, 24);
        {
            wxMemoryDC out(shot);
            wxClientDC screen(window);
            out.Blit(0, 0, size.x, size.y, &screen, 0, 0);
        }
        const wxImage image = shot.ConvertToImage();
        int ink = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (image.GetRed(x, y) < level && image.GetGreen(x, y) < level && image.GetBlue(x, y) < level) ++ink;
        return ink;
    }
    void Type(const char* text) const { Field()->SetValue(text); }  // as typing: the field's change event
    void PressEnter() const {
        wxCommandEvent enter(wxEVT_TEXT_ENTER, Field()->GetId());
        enter.SetEventObject(Field());
        Field()->GetEventHandler()->ProcessEvent(enter);
    }
    void ClickArrow(bool upper) const {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.m_x = Arrows()->GetClientSize().x / 2;
        down.m_y = upper ? 2 : Arrows()->GetClientSize().y - 3;
        down.SetEventObject(Arrows());
        Arrows()->GetEventHandler()->ProcessEvent(down);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(Arrows());
        Arrows()->GetEventHandler()->ProcessEvent(up);
    }
    void PressKey(int code) const {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(Field());
        Field()->GetEventHandler()->ProcessEvent(key);
    }

    hostsdk::DialogRef dialog_ = nullptr;
    hostsdk::ItemRef spin_ = nullptr;
};

// Typed past the maximum: Enter commits the typed text, and the dialog hears
// once, of the value clamped and shown with its unit.
TEST_F(SpinEditTest, TypingPastTheMaximumAndEnterNotifiesOnceWithTheClampedValue) {
    sADMItem->ItemSetMaxFloatValue(spin_, 5 * kPointsPerMm);  // the 10 mm shown stays
    EXPECT_EQ(Text(), "10 mm");
    Type("20");
    EXPECT_TRUE(gSeen.empty()) << "typing alone is no change of the value";
    PressEnter();
    EXPECT_EQ(gSeen, (std::vector<std::string>{"5 mm"}));
    EXPECT_EQ(Text(), "5 mm");
    EXPECT_EQ(Field()->GetValue(), "5 mm");
    EXPECT_NEAR(sADMItem->ItemGetFloatValue(spin_), 14.1732f, 1e-3);
    gSeen.clear();
    PressEnter();
    EXPECT_TRUE(gSeen.empty()) << "Enter without typing changes nothing";
}

TEST_F(SpinEditTest, ArrowsAndArrowKeysStepByTheSmallIncrementWithinTheLimits) {
    sADMItem->ItemSetMaxFloatValue(spin_, 11 * kPointsPerMm);
    sADMItem->ItemSetSmallIncrement(spin_, 0.5f * kPointsPerMm);
    struct Step {
        const char* what;
        int arrow;  // 1 upper arrow, -1 lower, 2 Up key, -2 Down key
        const char* shown;
        size_t notifies;
    };
    // clang-format off
    const Step steps[] = {
        {"upper arrow", 1, "10.5 mm", 1}, {"Up key", 2, "11 mm", 2},      {"upper arrow at the maximum", 1, "11 mm", 2},
        {"lower arrow", -1, "10.5 mm", 3}, {"Down key", -2, "10 mm", 4},
    };
    // clang-format on
    for (const Step& s : steps) {
        if (s.arrow == 1 || s.arrow == -1) ClickArrow(s.arrow > 0);
        else PressKey(s.arrow > 0 ? WXK_UP : WXK_DOWN);
        EXPECT_EQ(Text(), s.shown) << s.what;
        EXPECT_EQ(Field()->GetValue(), s.shown) << s.what;
        EXPECT_EQ(gSeen.size(), s.notifies) << s.what;
    }
    // An arrow steps from what was typed, and the text is taken once.
    gSeen.clear();
    Type("3");
    ClickArrow(true);
    EXPECT_EQ(Text(), "3.5 mm");
    EXPECT_EQ(gSeen, std::vector<std::string>{"3.5 mm"});
}

// The dialogs' spins are 70 to 100 by 18 to 20: the field keeps its value
// and both arrow buttons show, inside the item's rectangle, wherever its
// bounds are set: the arrows at {1, 1, 16, h - 1}, the field from x 14.
TEST_F(SpinEditTest, AtTheDialogsSizesTheValueAndBothArrowsShow) {
    const wxSize sizes[] = {{80, 20}, {70, 20}, {80, 18}, {100, 20}};
    for (const wxSize& size : sizes) {
        const hostsdk::DialogRect bounds{10, 10, 10 + size.x - 1, 10 + size.y - 1};
        sADMItem->ItemSetBoundsRect(spin_, &bounds);
        Settle();
        wxWindow* control = dm::ToItem(spin_)->control;
        EXPECT_EQ(control->GetRect(), wxRect(wxPoint(10, 10), size));
        EXPECT_EQ(Field()->GetRect(), wxRect(14, 0, size.x - 14, size.y)) << size.x << " x " << size.y;
        EXPECT_EQ(Arrows()->GetRect(), wxRect(1, 1, 15, size.y - 2)) << size.x << " x " << size.y;
        EXPECT_EQ(Field()->GetValue(), "10 mm");
        Arrows()->Refresh();
        Arrows()->Update();
        Settle();
        const int h = size.y - 2;
        wxBitmap shot(15, h, 24);
        {
            wxMemoryDC out(shot);
            wxClientDC screen(Arrows());
            out.Blit(0, 0, 15, h, &screen, 0, 0);
        }
        EXPECT_GE(Ink(Field(), 100), 10) << size.x << " x " << size.y << ": the value's glyphs";
        const wxImage image = shot.ConvertToImage();
        int upper = 0, lower = 0;
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < 12; ++x)
                if (image.GetRed(x, y) < 60 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60)
                    ++(y < h / 2 ? upper : lower);
        EXPECT_GE(upper, 5) << size.x << " x " << size.y << ": the upper arrow's ink";
        EXPECT_GE(lower, 5) << size.x << " x " << size.y << ": the lower arrow's ink";
    }
    EXPECT_EQ(Field()->GetWindowStyleFlag() & (wxTE_RIGHT | wxTE_PROCESS_ENTER), wxTE_RIGHT | wxTE_PROCESS_ENTER);
}

}  // namespace
}  // namespace plexant::testing
