// The emulated spin edit: a right-aligned text field with arrow buttons
// drawn here (a held arrow steps on until it is let go), its typing
// committed as the item's value by Enter, an arrow or leaving the field.
#include <wx/dcclient.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>

#include "dialogmgr/emulation.h"

namespace plexant::dm {

namespace {

void StepSpin(WxADMItem* item, int direction);

// The spin's arrow buttons, drawn here: the toolkit's own spin button needs
// 116 x 34 pixels on GTK and loses an arrow in the dialogs' 80 x 20. An arrow
// held down steps again after a pause, then at a steady pace, while the
// pointer stays on it, as the toolkit's own spin buttons do.
class SpinArrows : public wxWindow {
public:
    SpinArrows(wxWindow* parent, WxADMItem* item) : wxWindow(parent, wxID_ANY), item_(item), repeat_(this) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &SpinArrows::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &SpinArrows::OnDown, this);
        Bind(wxEVT_LEFT_DCLICK, &SpinArrows::OnDown, this);
        Bind(wxEVT_LEFT_UP, &SpinArrows::OnUp, this);
        Bind(wxEVT_MOTION, &SpinArrows::OnMotion, this);
        Bind(wxEVT_MOUSE_CAPTURE_LOST, &SpinArrows::OnCaptureLost, this);
        Bind(wxEVT_TIMER, &SpinArrows::OnRepeat, this);
    }
    ~SpinArrows() override { repeat_.Stop(); }
    bool AcceptsFocus() const override { return false; }  // the typing stays in the field
    bool Repeats() const { return repeat_.IsRunning(); }

private:
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        const int w = size.x, h = size.y, half = h / 2;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(kDialogGrey, kDialogGrey, kDialogGrey)));
        dc.DrawRectangle(0, 0, w, h);
        if (pressed_ != 0) {
            dc.SetBrush(wxBrush(wxColour(200, 200, 200)));
            dc.DrawRectangle(0, pressed_ > 0 ? 0 : half, w, pressed_ > 0 ? half : h - half);
        }
        dc.SetPen(wxPen(wxColour(128, 128, 128)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, w, h);
        dc.DrawLine(0, half, w, half);
        const wxColour ink = IsEnabled() ? *wxBLACK : wxColour(160, 160, 160);
        dc.SetPen(wxPen(ink));
        dc.SetBrush(wxBrush(ink));
        const int cx = w / 2, up = half / 2, down = half + (h - half) / 2;
        const wxPoint upper[] = {{cx - 3, up + 2}, {cx + 3, up + 2}, {cx, up - 1}};
        const wxPoint lower[] = {{cx - 3, down - 2}, {cx + 3, down - 2}, {cx, down + 1}};
        dc.DrawPolygon(3, upper);
        dc.DrawPolygon(3, lower);
    }
    // 1 the upper arrow, -1 the lower, 0 off the buttons.
    int ArrowAt(const wxPoint& p) const {
        const wxSize size = GetClientSize();
        if (p.x < 0 || p.y < 0 || p.x >= size.x || p.y >= size.y) return 0;
        return p.y < size.y / 2 ? 1 : -1;
    }
    void OnDown(wxMouseEvent& e) {
        if (!IsLive(item_)) return;
        // The typing of another field is taken first, as leaving it would.
        CommitTyping(item_->dialog, item_);
        if (!IsLive(item_)) return;
        held_ = pressed_ = ArrowAt(e.GetPosition());
        if (held_ == 0) return;
        if (!HasCapture()) CaptureMouse();
        Refresh(false);
        repeat_.StartOnce(kFirstRepeatMs);
        StepSpin(item_, held_);  // may destroy this window with its item
    }
    void OnUp(wxMouseEvent&) { Let(); }
    void OnCaptureLost(wxMouseCaptureLostEvent&) { Let(); }
    void Let() {
        repeat_.Stop();
        if (HasCapture()) ReleaseMouse();
        held_ = pressed_ = 0;
        Refresh(false);
    }
    // The held arrow shows pressed, and steps, while the pointer is on it.
    void OnMotion(wxMouseEvent& e) {
        if (held_ == 0) return;
        const int shown = ArrowAt(e.GetPosition()) == held_ ? held_ : 0;
        if (shown == pressed_) return;
        pressed_ = shown;
        Refresh(false);
    }
    void OnRepeat(wxTimerEvent&) {
        if (held_ == 0 || !IsLive(item_)) return;
        repeat_.StartOnce(kRepeatMs);
        if (pressed_ != 0) StepSpin(item_, pressed_);  // may destroy this window with its item
    }

    static constexpr int kFirstRepeatMs = 400, kRepeatMs = 50;
    WxADMItem* item_;
    wxTimer repeat_;
    int held_ = 0;     // the arrow the press took: 1 the upper, -1 the lower, 0 none
    int pressed_ = 0;  // the arrow shown pressed: the held one while the pointer is on it
};

// A right-aligned text field that takes Enter itself, with the arrow
// buttons at its left inside the item's rectangle.
class SpinEdit : public wxWindow {
public:
    SpinEdit(wxWindow* parent, WxADMItem* item, const wxRect& r)
        : wxWindow(parent, wxID_ANY, r.GetPosition(), r.GetSize()), item_(item) {
        text_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxTE_PROCESS_ENTER | wxTE_RIGHT);
        arrows_ = new SpinArrows(this, item);
        Place(r.GetSize());
        Bind(wxEVT_SIZE, &SpinEdit::OnSize, this);
        text_->Bind(wxEVT_TEXT, &SpinEdit::OnText, this);
        text_->Bind(wxEVT_TEXT_ENTER, &SpinEdit::OnEnter, this);
        text_->Bind(wxEVT_KEY_DOWN, &SpinEdit::OnKey, this);
        text_->Bind(wxEVT_KILL_FOCUS, &SpinEdit::OnFocusLost, this);
    }
    wxTextCtrl* Text() const { return text_; }
    SpinArrows* Arrows() const { return arrows_; }
    bool SetFont(const wxFont& font) override {
        wxWindow::SetFont(font);
        return text_->SetFont(font);
    }
    void SetFocus() override { text_->SetFocus(); }
    bool AcceptsFocus() const override { return false; }  // its field does

private:
    // The arrows in the first 16 pixels inside a 1-pixel margin, the upper
    // one down to the middle; the field from x 14 to the right edge.
    void Place(const wxSize& size) {
        text_->SetSize(kFieldLeft, 0, std::max(1, size.x - kFieldLeft), size.y);
        arrows_->SetSize(1, 1, kArrowsWidth, std::max(1, size.y - 2));
    }
    static constexpr int kFieldLeft = 14, kArrowsWidth = 15;
    void OnSize(wxSizeEvent& e) { Place(e.GetSize()); }
    // The user's typing is kept as the item's text until Enter, an arrow or
    // leaving the field takes it as the value.
    void OnText(wxCommandEvent&) {
        if (!IsLive(item_)) return;
        item_->text = ToUtf8(text_->GetValue());
        item_->typed = true;
    }
    void OnEnter(wxCommandEvent&) {
        if (IsLive(item_) && item_->typed) SpinChanged(item_);
    }
    void OnKey(wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        const int direction = key == WXK_UP || key == WXK_NUMPAD_UP       ? 1
                              : key == WXK_DOWN || key == WXK_NUMPAD_DOWN ? -1
                                                                          : 0;
        if (direction == 0 || !IsLive(item_)) {
            e.Skip();
            return;
        }
        StepSpin(item_, direction);
    }
    void OnFocusLost(wxFocusEvent& e) {
        e.Skip();
        if (TakesTypingOnLeaving(item_)) SpinChanged(item_);
    }

    WxADMItem* item_;
    wxTextCtrl* text_ = nullptr;
    SpinArrows* arrows_ = nullptr;
};

}  // namespace

void SpinChanged(WxADMItem* item) {
    const bool typed = item->typed;
    if (typed) SyncSpin(item);
    if (IsLive(item)) NotifyItem(item);
    if (!typed && IsLive(item)) SyncSpin(item);
}

void SyncSpin(WxADMItem* item) {
    const bool typed = item->typed;
    item->typed = false;
    if (typed || item->exactText.empty() || ItemText(item) != item->exactText) SetFloat(item, CommittedValue(item));
}

namespace {

// One step of the arrows from the value shown (or typed), within the limits.
void StepSpin(WxADMItem* item, int direction) {
    const double factor = UnitFactor(item->units);
    const double shown = CommittedValue(item) / factor;
    const double least = item->minimum / factor, most = std::max(item->minimum, item->maximum) / factor;
    const double next = std::clamp(shown + direction * item->spinStep, least, most);
    if (next == shown && !item->typed) return;
    item->typed = false;
    SetFloat(item, static_cast<float>(next * factor));
    SpinChanged(item);
}

}  // namespace

wxWindow* NewSpinEdit(wxWindow* parent, WxADMItem* item, const wxRect& rect) {
    return new SpinEdit(parent, item, rect);
}

wxTextCtrl* SpinText(const WxADMItem* item) {
    auto* spin = dynamic_cast<SpinEdit*>(item->control);
    return spin != nullptr ? spin->Text() : nullptr;
}

wxWindow* SpinArrowButtons(const WxADMItem* item) {
    auto* spin = dynamic_cast<SpinEdit*>(item->control);
    return spin != nullptr ? spin->Arrows() : nullptr;
}

bool SpinArrowRepeats(const WxADMItem* item) {
    auto* arrows = dynamic_cast<SpinArrows*>(SpinArrowButtons(item));
    return arrows != nullptr && arrows->Repeats();
}

}  // namespace plexant::dm
