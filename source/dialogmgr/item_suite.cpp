// "ADM Item Suite" of the emulated dialog manager. Every item keeps its own
// state (text, values, units, limits, pictures, procs) and shows it on one
// control: the toolkit's own where it must stay native (text fields, push
// buttons for Enter and Escape, check boxes, popups) or must lie under the
// other items (frames), a self-drawn window everywhere the dialog code
// paints or the toolkit would not let it paint (statics, pictures, radio
// buttons, user items, lists, sliders). Statics and pictures show what lies
// under them on the dialog's own colour.
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/cursor.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogmgr/emulation.h"
#include "hostsdk/text_wrap.h"

namespace plexant::dm {

namespace {

const char* const kItemTypes[] = {
    hostsdk::kTextStaticType,        hostsdk::kTextEditType,          hostsdk::kTextPushButtonType,
    hostsdk::kPicturePushButtonType, hostsdk::kSpinEditType,          hostsdk::kPopupListType,
    hostsdk::kTextEditPopupType,     hostsdk::kListBoxType,           hostsdk::kTextCheckBoxType,
    hostsdk::kTextRadioButtonType,   hostsdk::kPictureRadioButtonType, hostsdk::kPictureStaticType,
    hostsdk::kFrameType,             hostsdk::kUserType,              hostsdk::kScrollbarType,
    hostsdk::kSliderType,            hostsdk::kPictureCheckBoxButtonType,
};

bool HasNoText(const WxADMItem* item) {
    return Is(item, hostsdk::kPicturePushButtonType) || Is(item, hostsdk::kListBoxType) ||
           Is(item, hostsdk::kPictureRadioButtonType) || Is(item, hostsdk::kPictureStaticType) ||
           Is(item, hostsdk::kUserType) || Is(item, hostsdk::kScrollbarType) ||
           Is(item, hostsdk::kPictureCheckBoxButtonType);
}

bool HasBoolean(const WxADMItem* item) {
    return Is(item, hostsdk::kTextCheckBoxType) || Is(item, hostsdk::kTextRadioButtonType) ||
           Is(item, hostsdk::kPictureRadioButtonType) || Is(item, hostsdk::kPictureCheckBoxButtonType);
}

bool HasPosition(const WxADMItem* item) { return Is(item, hostsdk::kSliderType) || Is(item, hostsdk::kScrollbarType); }

bool ClicksOnPress(const WxADMItem* item) {
    return Is(item, hostsdk::kUserType) || Is(item, hostsdk::kTextStaticType) || Is(item, hostsdk::kPictureStaticType) ||
           Is(item, hostsdk::kFrameType);
}

const char* UnitSuffix(int32_t unit) {
    switch (unit) {
        case hostsdk::kUnitPoints: return "pt";
        case hostsdk::kUnitInches: return "in";
        case hostsdk::kUnitMillimetres: return "mm";
        case hostsdk::kUnitCentimetres: return "cm";
        case hostsdk::kUnitPercent: return "%";
        default: return "";
    }
}

double UnitFactor(int32_t unit) {  // points per unit
    switch (unit) {
        case hostsdk::kUnitInches: return 72.0;
        case hostsdk::kUnitMillimetres: return 2.834645669291339;
        case hostsdk::kUnitCentimetres: return 28.346456692913385;
        default: return 1.0;
    }
}

// The decimal separator of the locale this thread runs under.
char DecimalPoint() {
    const char* point = std::localeconv()->decimal_point;
    return point != nullptr && *point != '\0' ? *point : '.';
}

std::string FormatItemNumber(const WxADMItem* item, float points) {
    const double value = static_cast<float>(points / UnitFactor(item->units));
    char text[128];
    if (value == std::trunc(value)) {
        std::snprintf(text, sizeof text, "%.f", value);
    } else {
        std::snprintf(text, sizeof text, "%.*f", std::clamp(item->precision, 0, 20), value);
        std::string s = text;
        if (s.find_first_of(".,") != std::string::npos) {
            while (!s.empty() && s.back() == '0') s.pop_back();
            if (!s.empty() && (s.back() == '.' || s.back() == ',')) s.pop_back();
        }
        std::snprintf(text, sizeof text, "%s", s.c_str());
    }
    // A unit without a suffix still gets the blank: "0.3 ".
    return std::string(text) + " " + UnitSuffix(item->units);
}

// A number as the user typed it, with a unit suffix of its own; under a
// comma locale a point is read as the separator too. False for a text that
// holds no number (nothing read, or not a number at all); *points is then 0.
bool ReadItemNumber(const WxADMItem* item, std::string text, float* points) {
    if (DecimalPoint() == ',') std::replace(text.begin(), text.end(), '.', ',');
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    int32_t unit = item->units;
    if (text.size() > 2) {
        const std::string tail = text.substr(text.size() - 2);
        for (int32_t u = hostsdk::kUnitPoints; u <= hostsdk::kUnitCentimetres; ++u)
            if (tail == UnitSuffix(u)) unit = u;
    }
    const bool number = end != text.c_str() && !std::isnan(value);
    *points = number ? static_cast<float>(value * UnitFactor(unit)) : 0.0f;
    return number;
}

float ParseItemNumber(const WxADMItem* item, const std::string& text) {
    float points = 0.0f;
    ReadItemNumber(item, text, &points);
    return points;
}

// At most length - 1 bytes, never half a character.
void CopyOut(const std::string& text, char* buffer, int32_t length) {
    if (buffer == nullptr || length <= 0) return;
    size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The value a spin edit takes when its text is committed: the number shown
// or typed, or, for a text that holds none, the last value it was given.
float CommittedValue(const WxADMItem* item) {
    const std::string text = ItemText(item);
    if (!item->exactText.empty() && text == item->exactText) return item->exactValue;
    float points = 0.0f;
    return ReadItemNumber(item, text, &points) ? points : item->exactValue;
}

// What the item's value reads as: the exact value last set while the text
// still shows it, else the text read; a spin edit's text that holds no
// number reads as the value its commit keeps.
float GetFloat(const WxADMItem* item) {
    if (HasPosition(item)) return static_cast<float>(item->intValue);
    if (Is(item, hostsdk::kSpinEditType)) return CommittedValue(item);
    const std::string text = ItemText(item);
    if (!item->exactText.empty() && text == item->exactText) return item->exactValue;
    return ParseItemNumber(item, text);
}

void SetFloat(WxADMItem* item, float points) {
    item->typed = false;
    float value = std::clamp(points, item->minimum, std::max(item->minimum, item->maximum));
    if (HasPosition(item)) {
        if (value == item->minimum) value = std::trunc(value);
        else if (value == item->maximum) value = std::trunc(value + 0.9999f);
        item->intValue = static_cast<int32_t>(value);
        Invalidate(item);
    }
    const std::string text = FormatItemNumber(item, value);
    SetItemText(item, text);
    item->exactValue = value;
    item->exactText = ItemText(item);
    SyncControl(item);
}

wxFont ItemFont(const WxADMItem* item) { return DialogFont(item->font); }

// ---- Self-drawn control ----------------------------------------------------------------

const wxColour kDisabledInk(160, 160, 160);

// One line of text at (x, top); a line the font draws wider than `width`
// (the layout's metric is narrower there) is drawn in the font made smaller
// to fit.
void DrawLine(wxDC& dc, const wxString& text, int x, int top, int width) {
    const int wide = dc.GetTextExtent(text).x;
    if (width <= 0 || wide <= width) {
        dc.DrawText(text, x, top);
        return;
    }
    const wxFont font = dc.GetFont();
    wxCoord ignored = 0, height = 0, descent = 0;
    dc.GetTextExtent(text, &ignored, &height, &descent);
    const int ascent = height - descent;
    wxFont smaller = font;
    double size = font.GetFractionalPointSize() * width / wide;
    smaller.SetFractionalPointSize(size);
    dc.SetFont(smaller);
    for (int tries = 0; tries < 4 && dc.GetTextExtent(text).x > width; ++tries) {
        size *= 0.95;
        smaller.SetFractionalPointSize(size);
        dc.SetFont(smaller);
    }
    dc.GetTextExtent(text, &ignored, &height, &descent);
    dc.DrawText(text, x, top + ascent - (height - descent));  // on the line's baseline
    dc.SetFont(font);
}

// A static text wrapped at the item's width with its line breaks, each line
// placed by the justification (1 centre, 2 right); lines below the item are
// not drawn.
void DrawStaticText(const WxADMItem* item, wxDC& dc, int32_t w, int32_t h) {
    const int32_t font = item->font;
    int32_t top = 0;
    for (const std::string& line :
         hostsdk::WrapText(item->text, w, [font](const std::string& l) { return TextWidth(l, font); })) {
        if (top >= h) break;
        const wxString shown = FromUtf8(line);
        const int width = std::min(w, dc.GetTextExtent(shown).x);
        const int x = item->justify == 1 ? (w - width) / 2 : item->justify == 2 ? w - width : 0;
        DrawLine(dc, shown, std::max(0, x), top, w);
        top += FontHeight(font);
    }
}

void DefaultDraw(WxADMItem* item, wxDC& dc, int32_t w, int32_t h) {
    dc.SetFont(ItemFont(item));
    const wxColour ink = item->enabled ? *wxBLACK : kDisabledInk;
    dc.SetTextForeground(ink);
    const int32_t picture = item->boolValue && item->selectedPictureId != 0 ? item->selectedPictureId
                            : !item->enabled && item->disabledPictureId != 0 ? item->disabledPictureId
                                                                             : item->pictureId;
    if (Is(item, hostsdk::kTextStaticType)) {
        DrawStaticText(item, dc, w, h);
    } else if (Is(item, hostsdk::kTextRadioButtonType)) {
        dc.SetPen(wxPen(ink));
        dc.SetBrush(item->enabled ? *wxWHITE_BRUSH : wxBrush(wxColour(232, 232, 232)));
        dc.DrawEllipse(1, 3, 11, 11);
        if (item->boolValue) {
            dc.SetBrush(wxBrush(ink));
            dc.DrawEllipse(4, 6, 5, 5);
        }
        DrawLine(dc, FromUtf8(item->text), 16, 0, w - 16);
    } else if (Is(item, hostsdk::kSliderType) || Is(item, hostsdk::kScrollbarType)) {
        dc.SetPen(wxPen(wxColour(160, 160, 160)));
        dc.SetBrush(wxBrush(wxColour(220, 220, 220)));
        dc.DrawRectangle(0, h / 2 - 2, w, 4);
        const float span = std::max(1.0f, item->maximum - item->minimum);
        const int x = static_cast<int>((item->intValue - item->minimum) / span * std::max(0, w - 8));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(x, 0, 8, h);
    } else if (picture != 0) {
        if (const wxBitmap* bitmap = PluginPicture(picture)) {
            // A picture static is no control: disabled, it looks the same.
            const bool faded = !item->enabled && !Is(item, hostsdk::kPictureStaticType);
            const wxBitmap shown = faded ? bitmap->ConvertToDisabled() : *bitmap;
            dc.DrawBitmap(shown, (w - shown.GetWidth()) / 2, (h - shown.GetHeight()) / 2, true);
        }
        if ((Is(item, hostsdk::kPictureRadioButtonType) || Is(item, hostsdk::kPictureCheckBoxButtonType)) &&
            item->boolValue) {
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(0, 0, w, h);
        }
    }
}

void DrawListRows(WxADMItem* item, wxDC& dc, int32_t w) {
    WxADMList* list = item->list.get();
    const int32_t rowHeight = kListRowHeight;
    for (size_t i = 0; i < list->entries.size(); ++i) {
        WxADMEntry* entry = list->entries[i].get();
        const int32_t top = static_cast<int32_t>(i) * rowHeight;
        dc.SetDeviceOrigin(0, top);
        dc.SetClippingRegion(0, 0, w, rowHeight);
        if (entry->selected) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(200, 220, 255)));
            dc.DrawRectangle(0, 0, w, rowHeight);
        }
        if (list->drawProc != nullptr) {
            std::unique_ptr<WxADMDrawer> drawer = NewDrawer(&dc, w, rowHeight, item->dialog->plugin);
            list->drawProc(Ref(entry), Ref(drawer.get()));
            FreeDrawer(drawer.get());
        } else {
            dc.SetFont(ItemFont(item));
            dc.SetTextForeground(*wxBLACK);
            dc.DrawText(FromUtf8(entry->text), 2, 1);
        }
        dc.DestroyClippingRegion();
        if (!IsLive(item)) return;
    }
    dc.SetDeviceOrigin(0, 0);
}

int32_t Modifiers(const wxMouseEvent& e) {
    int32_t bits = 0;
    if (e.ShiftDown()) bits |= hostsdk::kModShift;
    if (e.ControlDown()) bits |= hostsdk::kModControl | hostsdk::kModControl2;
    if (e.AltDown()) bits |= hostsdk::kModAlt;
    return bits;
}

class ItemCanvas : public wxWindow {
public:
    ItemCanvas(wxWindow* parent, WxADMItem* item, const wxRect& r)
        : wxWindow(parent, wxID_ANY, r.GetPosition(), r.GetSize(), wxFULL_REPAINT_ON_RESIZE), item_(item) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &ItemCanvas::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &ItemCanvas::OnLeftDown, this);
        Bind(wxEVT_LEFT_DCLICK, &ItemCanvas::OnLeftDown, this);
        Bind(wxEVT_LEFT_UP, &ItemCanvas::OnLeftUp, this);
        Bind(wxEVT_RIGHT_DOWN, &ItemCanvas::OnRightDown, this);
        Bind(wxEVT_RIGHT_UP, &ItemCanvas::OnLeftUp, this);
        Bind(wxEVT_MOTION, &ItemCanvas::OnMotion, this);
    }

    // What refreshes the canvas is the item's change; the draw proc runs for
    // that, not for every expose of the window.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override {
        if (IsLive(item_)) item_->needsPaint = true;
        wxWindow::Refresh(eraseBackground, rect);
    }

private:
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        if (!IsLive(item_)) return;
        if (NeedsPaint(item_)) PaintItem(item_);
        if (IsLive(item_) && item_->backing) dc.DrawBitmap(*item_->backing, 0, 0);
    }
    void OnLeftDown(wxMouseEvent& e) {
        if (HasCapture() == false) CaptureMouse();
        PressItem(item_, {e.GetX(), e.GetY()}, Modifiers(e), false);
    }
    void OnRightDown(wxMouseEvent& e) { PressItem(item_, {e.GetX(), e.GetY()}, Modifiers(e), true); }
    void OnLeftUp(wxMouseEvent& e) {
        if (HasCapture()) ReleaseMouse();
        if (IsLive(item_)) ReleaseItem(item_, {e.GetX(), e.GetY()}, Modifiers(e));
    }
    void OnMotion(wxMouseEvent& e) {
        if (IsLive(item_)) MoveItem(item_, {e.GetX(), e.GetY()}, Modifiers(e));
    }

    WxADMItem* item_;
};

class ItemTimer : public wxTimer {
public:
    explicit ItemTimer(WxADMItem* item) : item_(item) {}
    void Notify() override {
        if (IsLive(item_)) FireTimer(item_);
    }

private:
    WxADMItem* item_;
};

// ---- Spin edit --------------------------------------------------------------------------

void StepSpin(WxADMItem* item, int direction);
void SpinChanged(WxADMItem* item);
void SyncSpin(WxADMItem* item);

// The spin's arrow buttons, drawn here: the toolkit's own spin button needs
// 116 x 34 pixels on GTK and loses an arrow in the dialogs' 80 x 20.
class SpinArrows : public wxWindow {
public:
    SpinArrows(wxWindow* parent, WxADMItem* item) : wxWindow(parent, wxID_ANY), item_(item) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &SpinArrows::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &SpinArrows::OnDown, this);
        Bind(wxEVT_LEFT_DCLICK, &SpinArrows::OnDown, this);
        Bind(wxEVT_LEFT_UP, &SpinArrows::OnUp, this);
    }
    bool AcceptsFocus() const override { return false; }  // the typing stays in the field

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
    void OnDown(wxMouseEvent& e) {
        if (!IsLive(item_)) return;
        pressed_ = e.GetY() < GetClientSize().y / 2 ? 1 : -1;
        Refresh(false);
        StepSpin(item_, pressed_);  // may destroy this window with its item
    }
    void OnUp(wxMouseEvent&) {
        pressed_ = 0;
        Refresh(false);
    }

    WxADMItem* item_;
    int pressed_ = 0;  // 1 the upper arrow, -1 the lower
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
    wxWindow* Arrows() const { return arrows_; }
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
        if (IsLive(item_) && item_->typed && IsLive(item_->dialog) && !item_->dialog->ended &&
            item_->dialog->IsShown() && !item_->dialog->IsBeingDeleted())
            SpinChanged(item_);
    }

    WxADMItem* item_;
    wxTextCtrl* text_ = nullptr;
    SpinArrows* arrows_ = nullptr;
};

// The spin's value changed: the dialog hears of it first, then the value is
// clamped into the limits and shown with its unit; after typing the dialog
// hears of it again, as it now shows.
void SpinChanged(WxADMItem* item) {
    NotifyItem(item);
    if (IsLive(item)) SyncSpin(item);
}

// The value sync: the text held to the limits and shown with its unit;
// after typing the dialog hears of the held value.
void SyncSpin(WxADMItem* item) {
    const bool resend = item->typed;
    item->typed = false;
    // A text the dialog code set in its notify proc stays as it set it.
    if (item->exactText.empty() || ItemText(item) != item->exactText) SetFloat(item, CommittedValue(item));
    if (resend && IsLive(item)) NotifyItem(item);
}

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

// The selection of a list box: the first selected row, -1 none.
int32_t SelectedRow(const WxADMList* list) {
    for (size_t i = 0; i < list->entries.size(); ++i)
        if (list->entries[i]->selected) return static_cast<int32_t>(i);
    return -1;
}

// ---- Tracking ---------------------------------------------------------------------------

bool Selects(int32_t mask, int32_t action, bool key) {
    const auto bits = static_cast<uint32_t>(mask);
    if (key) return (bits & 0x80000000u) != 0;
    switch (action) {
        case hostsdk::kTrackLeftDown: return (bits & 0x4) != 0;
        case hostsdk::kTrackOther: return (bits & 0x4) != 0;
        case hostsdk::kTrackLeftUp: return (bits & 0x40000) != 0;
        case hostsdk::kTrackRightDown: return (bits & 0x10) != 0;
        case hostsdk::kTrackRightUp: return (bits & 0x100000) != 0;
        case hostsdk::kTrackMouseDrag: return (bits & (0x2 | 0x20000)) != 0;
        case hostsdk::kTrackMouseMove: return (bits & 0x20000) != 0;
        default: return false;
    }
}

int32_t EventBits(int32_t action, bool key) {
    if (key) return 0;
    switch (action) {
        case hostsdk::kTrackLeftDown: return hostsdk::kModLeftButton;
        case hostsdk::kTrackRightDown: return hostsdk::kModRightButton;
        case hostsdk::kTrackOther: return hostsdk::kModDoubleClick;
        default: return 0;
    }
}

int32_t RowAt(const WxADMList* list, hostsdk::DialogPoint point) {
    if (point.v < 0 || point.h < 0 || point.h >= list->entryRect.right) return -1;
    const int32_t row = point.v / kListRowHeight;
    return row < static_cast<int32_t>(list->entries.size()) ? row : -1;
}

int32_t RowIndex(const WxADMList* list, const WxADMEntry* entry) {
    for (size_t i = 0; i < list->entries.size(); ++i)
        if (list->entries[i].get() == entry) return static_cast<int32_t>(i);
    return -1;
}

int32_t CallEntryTrack(WxADMList* list, WxADMEntry* entry, WxADMTracker* tracker) {
    if (list->trackProc == nullptr) return 1;
    tracker->object = list;
    return list->trackProc(Ref(entry), reinterpret_cast<hostsdk::TrackerRef>(tracker));
}

// A list box's events: the entry under a press takes the drag and the
// release, with v from its row's top, while it is still in the list.
int32_t TrackListEvent(WxADMItem* item, WxADMTracker* tracker, bool key) {
    WxADMList* list = item->list.get();
    if (!Selects(list->mask, tracker->action, key)) return key ? 1 : 0;
    if (key) {
        const int32_t row = RowAt(list, tracker->point);
        if (row >= 0) CallEntryTrack(list, list->entries[row].get(), tracker);
        return 1;
    }
    const bool follows = tracker->action == hostsdk::kTrackMouseDrag || tracker->action == hostsdk::kTrackLeftUp ||
                         tracker->action == hostsdk::kTrackRightUp;
    if (follows && list->tracked != nullptr && IsLive(list->tracked) && RowIndex(list, list->tracked) >= 0) {
        WxADMEntry* entry = list->tracked;
        tracker->point.v -= RowIndex(list, entry) * kListRowHeight;
        const bool release = tracker->action != hostsdk::kTrackMouseDrag;
        const int32_t result = CallEntryTrack(list, entry, tracker);
        if (release && result != 0 && IsLive(list) && list->pressTaken && IsLive(entry)) {
            list->pressTaken = false;
            NotifyEntry(list, entry);
        }
        return result;
    }
    list->tracked = nullptr;
    list->pressTaken = false;
    const int32_t row = RowAt(list, tracker->point);
    if (row < 0) return 0;
    WxADMEntry* entry = list->entries[row].get();
    list->tracked = entry;
    const int32_t result = CallEntryTrack(list, entry, tracker);
    const bool press = tracker->action != hostsdk::kTrackMouseMove && tracker->action != hostsdk::kTrackMouseDrag;
    if (result != 0 && press && IsLive(list) && IsLive(entry)) {
        for (auto& e : list->entries) e->selected = false;
        entry->selected = true;
        list->pressTaken = tracker->action == hostsdk::kTrackLeftDown;
        Invalidate(item);
    }
    return result;
}

// ---- Item suite ---------------------------------------------------------------------------

hostsdk::ItemRef ItemCreate(hostsdk::DialogRef dialogRef, int32_t id, const char* type, const hostsdk::DialogRect* rect,
                            hostsdk::ItemInitProc init, void* userData) {
    WxADMDialog* dialog = ToDialog(dialogRef);
    if (dialog == nullptr || type == nullptr) return nullptr;
    if (InjectedFault("ADM Item Suite.ItemCreate") != hostsdk::kNoError) return nullptr;
    const char* const* known = std::find_if(std::begin(kItemTypes), std::end(kItemTypes),
                                            [type](const char* t) { return std::strcmp(t, type) == 0; });
    if (known == std::end(kItemTypes)) return nullptr;
    auto item = std::make_unique<WxADMItem>();
    item->dialog = dialog;
    item->id = id;
    item->type = *known;
    item->userData = userData;
    if (rect != nullptr) item->bounds = *rect;
    if (Is(item.get(), hostsdk::kSliderType)) item->intValue = 254;
    if (Is(item.get(), hostsdk::kPopupListType) || Is(item.get(), hostsdk::kTextEditPopupType) ||
        Is(item.get(), hostsdk::kListBoxType)) {
        item->list = std::make_unique<WxADMList>();
        item->list->item = item.get();
        item->list->listBox = Is(item.get(), hostsdk::kListBoxType);
        item->list->entryRect = {0, 0, item->bounds.right - item->bounds.left, 20};
        Live().insert(item->list.get());
    }
    WxADMItem* raw = item.get();
    Live().insert(raw);
    dialog->items.push_back(std::move(item));
    CreateControl(raw);
    if (init != nullptr) init(Ref(raw));
    if (IsLive(raw)) SyncControl(raw);
    return Ref(raw);
}

void ItemDestroy(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    WxADMDialog* dialog = item->dialog;
    wxWindow* control = item->control;
    DestroyItemObject(item);
    if (control != nullptr) control->Destroy();
    std::erase_if(dialog->items, [item](const auto& i) { return i.get() == item; });
}

void ItemSetDrawProc(hostsdk::ItemRef ref, hostsdk::ItemDrawProc proc) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->drawProc = proc;
    if (Is(item, hostsdk::kFrameType)) SyncControl(item);  // its own drawing takes the toolkit's place
    Invalidate(item);
}
hostsdk::ItemDrawProc ItemGetDrawProc(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->drawProc : nullptr;
}
// The item's standard look (its picture or label) under a draw proc of its own.
void ItemDefaultDraw(hostsdk::ItemRef ref, hostsdk::DrawerRef drawerRef) {
    WxADMItem* item = ToItem(ref);
    WxADMDrawer* drawer = ToDrawer(drawerRef);
    if (item == nullptr || drawer == nullptr || drawer->dc == nullptr) return;
    DefaultDraw(item, *drawer->dc, drawer->width, drawer->height);
}
void ItemSetTrackProc(hostsdk::ItemRef ref, hostsdk::ItemTrackProc proc) {
    if (WxADMItem* item = ToItem(ref)) item->trackProc = proc;
}
hostsdk::ItemTrackProc ItemGetTrackProc(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->trackProc : nullptr;
}
int32_t ItemDefaultTrack(hostsdk::ItemRef, hostsdk::TrackerRef) { return 1; }
void ItemSetMask(hostsdk::ItemRef ref, int32_t mask) {
    if (WxADMItem* item = ToItem(ref)) item->mask = mask;
}
int32_t ItemGetMask(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->mask : 0;
}
void ItemSetNotifyProc(hostsdk::ItemRef ref, hostsdk::ItemNotifyProc proc) {
    if (WxADMItem* item = ToItem(ref)) item->notifyProc = proc;
}
hostsdk::ItemNotifyProc ItemGetNotifyProc(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->notifyProc : nullptr;
}
void ItemDefaultNotify(hostsdk::ItemRef, hostsdk::NotifierRef) {}
// As the user's change would, but never ending the dialog.
void ItemNotify(hostsdk::ItemRef ref, hostsdk::NotifierRef) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    if (Is(item, hostsdk::kTextRadioButtonType) || Is(item, hostsdk::kPictureRadioButtonType)) {
        item->boolValue = 1;
        Invalidate(item);
    }
    if (Is(item, hostsdk::kListBoxType) && item->list) {
        const int32_t row = SelectedRow(item->list.get());
        if (row >= 0) NotifyEntry(item->list.get(), item->list->entries[row].get());
        return;
    }
    if (Is(item, hostsdk::kSpinEditType)) {
        SpinChanged(item);
        return;
    }
    NotifyItem(item);
}
// One timer an item: a second replaces the first, which stops at once.
hostsdk::TimerRef ItemCreateTimer(hostsdk::ItemRef ref, int32_t milliseconds, int32_t, hostsdk::ItemTimerProc proc,
                                  hostsdk::ItemTimerAbortProc abortProc) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return nullptr;
    if (item->timer != nullptr) {
        item->timer->Stop();
        delete item->timer;
    }
    item->timerProc = proc;
    item->timerAbortProc = abortProc;
    auto* timer = new ItemTimer(item);
    item->timer = timer;
    // Scripted runs tick by their script only, as the headless host does.
    if (ScriptSuite() == nullptr) timer->Start(std::max(1, milliseconds));
    return reinterpret_cast<hostsdk::TimerRef>(item);
}
void ItemAbortTimer(hostsdk::ItemRef ref, hostsdk::TimerRef timer) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || timer == nullptr || item->timer == nullptr) return;
    wxTimer* running = item->timer;
    item->timer = nullptr;
    running->Stop();
    // Deleted once the tick that may be calling this has returned.
    wxTheApp->CallAfter([running] { delete running; });
    if (item->timerAbortProc != nullptr) item->timerAbortProc(ref, timer, 2147483647);
}
void ItemSetUserData(hostsdk::ItemRef ref, void* userData) {
    if (WxADMItem* item = ToItem(ref)) item->userData = userData;
}
void* ItemGetUserData(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->userData : nullptr;
}
int32_t ItemGetID(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->id : -1;
}
hostsdk::DialogRef ItemGetDialog(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? Ref(item->dialog) : nullptr;
}
hostsdk::ListRef ItemGetList(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item && item->list ? Ref(item->list.get()) : nullptr;
}
hostsdk::ItemRef ItemGetChildItem(hostsdk::ItemRef ref, int32_t) { return ToItem(ref) ? ref : nullptr; }
hostsdk::PluginRef ItemGetPluginRef(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->dialog->plugin : nullptr;
}
const char* ItemGetType(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->type : "";
}
void ItemSetStyle(hostsdk::ItemRef ref, int32_t style) {
    if (WxADMItem* item = ToItem(ref)) item->style = style;
}
int32_t ItemGetStyle(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->style : 0;
}
void ItemShow(hostsdk::ItemRef ref, int32_t show) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->visible = show != 0;
    SyncControl(item);
}
int32_t ItemIsVisible(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item && item->visible ? 1 : 0;
}
void ItemEnable(hostsdk::ItemRef ref, int32_t enable) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->enabled = enable != 0;
    SyncControl(item);
}
int32_t ItemIsEnabled(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item && item->enabled ? 1 : 0;
}
void ItemActivate(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    if (item != nullptr && item->control != nullptr && item->dialog->IsShown()) item->control->SetFocus();
}
// Rectangles as the host answers them: the last pixel's coordinates on the
// right and at the bottom, so a rectangle set as bounds reads back the same.
void ItemSetLocalRect(hostsdk::ItemRef ref, const hostsdk::DialogRect* rect) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || rect == nullptr) return;
    item->bounds.right = item->bounds.left + (rect->right - rect->left) + 1;
    item->bounds.bottom = item->bounds.top + (rect->bottom - rect->top) + 1;
    SyncControl(item);
}
void ItemGetLocalRect(hostsdk::ItemRef ref, hostsdk::DialogRect* rect) {
    WxADMItem* item = ToItem(ref);
    if (rect == nullptr) return;
    *rect = {};
    if (item == nullptr) return;
    rect->right = item->bounds.right - item->bounds.left - 1;
    rect->bottom = item->bounds.bottom - item->bounds.top - 1;
}
void ItemSetBoundsRect(hostsdk::ItemRef ref, const hostsdk::DialogRect* rect) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || rect == nullptr) return;
    item->bounds = {rect->left, rect->top, rect->right + 1, rect->bottom + 1};
    SyncControl(item);
}
void ItemGetBoundsRect(hostsdk::ItemRef ref, hostsdk::DialogRect* rect) {
    WxADMItem* item = ToItem(ref);
    if (rect == nullptr) return;
    *rect = item ? hostsdk::DialogRect{item->bounds.left, item->bounds.top, item->bounds.right - 1,
                                      item->bounds.bottom - 1}
                 : hostsdk::DialogRect{};
}
// The text's width and its lines times the font's line height.
void ItemGetBestSize(hostsdk::ItemRef ref, hostsdk::DialogPoint* size) {
    WxADMItem* item = ToItem(ref);
    if (size == nullptr) return;
    *size = {};
    if (item == nullptr) return;
    const std::string text = ItemText(item);
    if (text.empty()) return;
    const auto lines = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n') + 1);
    size->h = TextWidth(text, item->font);
    size->v = FontHeight(item->font) * lines;
}
void ItemSize(hostsdk::ItemRef ref, int32_t width, int32_t height) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->bounds.right = item->bounds.left + width;
    item->bounds.bottom = item->bounds.top + height;
    SyncControl(item);
}
hostsdk::DialogPoint Origin(const WxADMItem* item) {
    if (item->control != nullptr && item->dialog->IsShown()) {
        const wxPoint p = item->control->ClientToScreen(wxPoint(0, 0));
        return {p.x, p.y};
    }
    return {item->dialog->bounds.left + item->bounds.left, item->dialog->bounds.top + item->bounds.top};
}
void ItemLocalToScreenPoint(hostsdk::ItemRef ref, hostsdk::DialogPoint* p) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || p == nullptr) return;
    const auto o = Origin(item);
    p->h += o.h;
    p->v += o.v;
}
void ItemScreenToLocalPoint(hostsdk::ItemRef ref, hostsdk::DialogPoint* p) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || p == nullptr) return;
    const auto o = Origin(item);
    p->h -= o.h;
    p->v -= o.v;
}
void ItemLocalToScreenRect(hostsdk::ItemRef ref, hostsdk::DialogRect* r) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || r == nullptr) return;
    const auto o = Origin(item);
    *r = {r->left + o.h, r->top + o.v, r->right + o.h, r->bottom + o.v};
}
void ItemScreenToLocalRect(hostsdk::ItemRef ref, hostsdk::DialogRect* r) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || r == nullptr) return;
    const auto o = Origin(item);
    *r = {r->left - o.h, r->top - o.v, r->right - o.h, r->bottom - o.v};
}
void ItemInvalidate(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    ++item->invalidations;
    Invalidate(item);
}
void ItemUpdate(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    if (item != nullptr && item->control != nullptr) item->control->Update();
}
// The control shows the cursor while the pointer is over it (a spin edit's
// field and arrows too); 0 when the plug-in has no such cursor.
int32_t ItemSetCursorID(hostsdk::ItemRef ref, hostsdk::PluginRef, int32_t id) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return 0;
    item->cursorId = id;
    const wxCursor* cursor = nullptr;
    if (LoadPluginCursor(id, &cursor) != hostsdk::kNoError || cursor == nullptr || item->control == nullptr) return 0;
    item->control->SetCursor(*cursor);
    for (wxWindow* part : item->control->GetChildren()) part->SetCursor(*cursor);
    return 1;
}
void ItemGetCursorID(hostsdk::ItemRef ref, hostsdk::PluginRef, int32_t* id) {
    WxADMItem* item = ToItem(ref);
    if (id != nullptr) *id = item ? item->cursorId : 0;
}
#define PICTURE_SLOTS(SET, GET, FIELD)           \
    void SET(hostsdk::ItemRef ref, int32_t id) { \
        WxADMItem* item = ToItem(ref);           \
        if (item == nullptr) return;             \
        item->FIELD = id;                        \
        SyncControl(item);                       \
    }                                            \
    int32_t GET(hostsdk::ItemRef ref) {          \
        WxADMItem* item = ToItem(ref);           \
        return item ? item->FIELD : 0;           \
    }
PICTURE_SLOTS(ItemSetPictureID, ItemGetPictureID, pictureId)
PICTURE_SLOTS(ItemSetSelectedPictureID, ItemGetSelectedPictureID, selectedPictureId)
PICTURE_SLOTS(ItemSetDisabledPictureID, ItemGetDisabledPictureID, disabledPictureId)
#undef PICTURE_SLOTS
void ItemSetTipString(hostsdk::ItemRef ref, const char* tip) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->tip = tip ? tip : "";
    if (item->control != nullptr) item->control->SetToolTip(FromUtf8(item->tip));
    if (wxTextCtrl* edit = SpinText(item)) edit->SetToolTip(FromUtf8(item->tip));
}
void ItemGetTipString(hostsdk::ItemRef ref, char* buffer, int32_t length) {
    WxADMItem* item = ToItem(ref);
    CopyOut(item ? item->tip : "", buffer, length);
}
// The code is kept: the toolkit's point sizes do not say which it was.
void ItemSetFont(hostsdk::ItemRef ref, int32_t font) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->font = font == 2 ? 2 : 0;
    if (item->control != nullptr) item->control->SetFont(ItemFont(item));
    Invalidate(item);
}
int32_t ItemGetFont(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->font : 0;
}
void ItemSetText(hostsdk::ItemRef ref, const char* text) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->typed = false;
    SetItemText(item, text ? text : "");
    SyncControl(item);
}
void ItemGetText(hostsdk::ItemRef ref, char* buffer, int32_t length) {
    WxADMItem* item = ToItem(ref);
    CopyOut(item ? ItemText(item) : "", buffer, length);
}
int32_t ItemGetTextLength(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? static_cast<int32_t>(std::min<size_t>(ItemText(item).size(), 255)) : 0;
}
void ItemSetMaxTextLength(hostsdk::ItemRef ref, int32_t length) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->maxTextLength = length;
    wxTextCtrl* edit = Is(item, hostsdk::kSpinEditType) ? SpinText(item) : dynamic_cast<wxTextCtrl*>(item->control);
    if (edit != nullptr) edit->SetMaxLength(std::max(0, length));
}
void ItemSetJustify(hostsdk::ItemRef ref, int32_t justify) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->justify = justify;
    Invalidate(item);
}
int32_t ItemGetJustify(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->justify : 0;
}
void ItemSetUnits(hostsdk::ItemRef ref, int32_t unit) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->units = unit;
    if (unit != 0) SetFloat(item, GetFloat(item));
}
int32_t ItemGetUnits(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->units : 0;
}
void ItemSetPrecision(hostsdk::ItemRef ref, int32_t decimals) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->precision = decimals;
    SetFloat(item, GetFloat(item));
}
int32_t ItemGetPrecision(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->precision : 0;
}
void ItemSetBooleanValue(hostsdk::ItemRef ref, int32_t value) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || !HasBoolean(item)) return;
    item->boolValue = value != 0;
    SyncControl(item);
}
int32_t ItemGetBooleanValue(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item && HasBoolean(item) ? item->boolValue : 0;
}
void ItemSetIntValue(hostsdk::ItemRef ref, int32_t value) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    if (HasPosition(item)) {
        item->intValue = value;
        Invalidate(item);
        return;
    }
    item->typed = false;
    SetItemText(item, std::to_string(value));
    if (Is(item, hostsdk::kSpinEditType)) {
        item->exactText = ItemText(item);
        item->exactValue = ParseItemNumber(item, item->exactText);
    }
    SyncControl(item);
}
int32_t ItemGetIntValue(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return 0;
    if (HasPosition(item)) return item->intValue;
    return std::atoi(ItemText(item).c_str());
}
void ItemSetFloatValue(hostsdk::ItemRef ref, float points) {
    if (WxADMItem* item = ToItem(ref)) SetFloat(item, points);
}
float ItemGetFloatValue(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? GetFloat(item) : 0.0f;
}
#define LIMIT_SLOTS(SETF, GETF, SETI, GETI, FIELD)                                   \
    void SETF(hostsdk::ItemRef ref, float v) {                                       \
        if (WxADMItem* item = ToItem(ref)) item->FIELD = v;                          \
    }                                                                                \
    float GETF(hostsdk::ItemRef ref) {                                               \
        WxADMItem* item = ToItem(ref);                                               \
        return item ? item->FIELD : 0.0f;                                            \
    }                                                                                \
    void SETI(hostsdk::ItemRef ref, int32_t v) { SETF(ref, static_cast<float>(v)); } \
    int32_t GETI(hostsdk::ItemRef ref) { return static_cast<int32_t>(GETF(ref)); }
LIMIT_SLOTS(ItemSetMinFloatValue, ItemGetMinFloatValue, ItemSetMinIntValue, ItemGetMinIntValue, minimum)
LIMIT_SLOTS(ItemSetMaxFloatValue, ItemGetMaxFloatValue, ItemSetMaxIntValue, ItemGetMaxIntValue, maximum)
#undef LIMIT_SLOTS
// Spin edits step by it in the unit they show now.
void ItemSetSmallIncrement(hostsdk::ItemRef ref, float step) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->smallIncrement = step;
    if (Is(item, hostsdk::kSpinEditType)) item->spinStep = step / UnitFactor(item->units);
}
float ItemGetSmallIncrement(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->smallIncrement : 0.0f;
}
void ItemSetLargeIncrement(hostsdk::ItemRef ref, float step) {
    if (WxADMItem* item = ToItem(ref)) item->largeIncrement = step;
}
float ItemGetLargeIncrement(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->largeIncrement : 0.0f;
}

hostsdk::ADMItemSuite MakeItemSuite() {
    hostsdk::ADMItemSuite s{};
    s.ItemCreate = ItemCreate;
    s.ItemDestroy = ItemDestroy;
    s.ItemSetDrawProc = ItemSetDrawProc;
    s.ItemGetDrawProc = ItemGetDrawProc;
    s.ItemDefaultDraw = ItemDefaultDraw;
    s.ItemSetTrackProc = ItemSetTrackProc;
    s.ItemGetTrackProc = ItemGetTrackProc;
    s.ItemDefaultTrack = ItemDefaultTrack;
    s.ItemSetMask = ItemSetMask;
    s.ItemGetMask = ItemGetMask;
    s.ItemSetNotifyProc = ItemSetNotifyProc;
    s.ItemGetNotifyProc = ItemGetNotifyProc;
    s.ItemDefaultNotify = ItemDefaultNotify;
    s.ItemNotify = ItemNotify;
    s.ItemCreateTimer = ItemCreateTimer;
    s.ItemAbortTimer = ItemAbortTimer;
    s.ItemSetUserData = ItemSetUserData;
    s.ItemGetUserData = ItemGetUserData;
    s.ItemGetID = ItemGetID;
    s.ItemGetDialog = ItemGetDialog;
    s.ItemGetList = ItemGetList;
    s.ItemGetChildItem = ItemGetChildItem;
    s.ItemGetPluginRef = ItemGetPluginRef;
    s.ItemGetType = ItemGetType;
    s.ItemSetStyle = ItemSetStyle;
    s.ItemGetStyle = ItemGetStyle;
    s.ItemShow = ItemShow;
    s.ItemIsVisible = ItemIsVisible;
    s.ItemEnable = ItemEnable;
    s.ItemIsEnabled = ItemIsEnabled;
    s.ItemActivate = ItemActivate;
    s.ItemSetLocalRect = ItemSetLocalRect;
    s.ItemGetLocalRect = ItemGetLocalRect;
    s.ItemSetBoundsRect = ItemSetBoundsRect;
    s.ItemGetBoundsRect = ItemGetBoundsRect;
    s.ItemGetBestSize = ItemGetBestSize;
    s.ItemSize = ItemSize;
    s.ItemLocalToScreenPoint = ItemLocalToScreenPoint;
    s.ItemScreenToLocalPoint = ItemScreenToLocalPoint;
    s.ItemLocalToScreenRect = ItemLocalToScreenRect;
    s.ItemScreenToLocalRect = ItemScreenToLocalRect;
    s.ItemInvalidate = ItemInvalidate;
    s.ItemUpdate = ItemUpdate;
    s.ItemSetCursorID = ItemSetCursorID;
    s.ItemGetCursorID = ItemGetCursorID;
    s.ItemSetPictureID = ItemSetPictureID;
    s.ItemGetPictureID = ItemGetPictureID;
    s.ItemSetSelectedPictureID = ItemSetSelectedPictureID;
    s.ItemGetSelectedPictureID = ItemGetSelectedPictureID;
    s.ItemSetDisabledPictureID = ItemSetDisabledPictureID;
    s.ItemGetDisabledPictureID = ItemGetDisabledPictureID;
    s.ItemSetTipString = ItemSetTipString;
    s.ItemGetTipString = ItemGetTipString;
    s.ItemSetFont = ItemSetFont;
    s.ItemGetFont = ItemGetFont;
    s.ItemSetText = ItemSetText;
    s.ItemGetText = ItemGetText;
    s.ItemGetTextLength = ItemGetTextLength;
    s.ItemSetMaxTextLength = ItemSetMaxTextLength;
    s.ItemSetJustify = ItemSetJustify;
    s.ItemGetJustify = ItemGetJustify;
    s.ItemSetUnits = ItemSetUnits;
    s.ItemGetUnits = ItemGetUnits;
    s.ItemSetPrecision = ItemSetPrecision;
    s.ItemGetPrecision = ItemGetPrecision;
    s.ItemSetBooleanValue = ItemSetBooleanValue;
    s.ItemGetBooleanValue = ItemGetBooleanValue;
    s.ItemSetIntValue = ItemSetIntValue;
    s.ItemGetIntValue = ItemGetIntValue;
    s.ItemSetFloatValue = ItemSetFloatValue;
    s.ItemGetFloatValue = ItemGetFloatValue;
    s.ItemSetMinIntValue = ItemSetMinIntValue;
    s.ItemGetMinIntValue = ItemGetMinIntValue;
    s.ItemSetMaxIntValue = ItemSetMaxIntValue;
    s.ItemGetMaxIntValue = ItemGetMaxIntValue;
    s.ItemSetMinFloatValue = ItemSetMinFloatValue;
    s.ItemGetMinFloatValue = ItemGetMinFloatValue;
    s.ItemSetMaxFloatValue = ItemSetMaxFloatValue;
    s.ItemGetMaxFloatValue = ItemGetMaxFloatValue;
    s.ItemSetSmallIncrement = ItemSetSmallIncrement;
    s.ItemGetSmallIncrement = ItemGetSmallIncrement;
    s.ItemSetLargeIncrement = ItemSetLargeIncrement;
    s.ItemGetLargeIncrement = ItemGetLargeIncrement;
    return s;
}

const hostsdk::ADMItemSuite kItemSuite = MakeItemSuite();

// ---- Native controls' events --------------------------------------------------------------

void OnUserText(WxADMItem* item, wxTextCtrl* edit) {
    const std::string text = ToUtf8(edit->GetValue());
    if (text == item->text) return;
    item->text = text;
    NotifyItem(item);
}

}  // namespace

const hostsdk::ADMItemSuite* ItemSuiteRecord() { return &kItemSuite; }

int32_t FontHeight(int32_t font) { return font == 2 ? 10 : 12; }

int32_t TextWidth(const std::string& text, int32_t font) {
    const int32_t perChar = font == 2 ? 5 : 6;
    int32_t widest = 0, current = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            widest = std::max(widest, current);
            current = 0;
        } else if (c != '\r' && (c & 0xC0) != 0x80) {  // one per UTF-8 character
            current += perChar;
        }
    }
    return std::max(widest, current);
}

namespace {
// The two fonts are made once while the toolkit runs.
wxFont dialogFonts[2];
}  // namespace

// The face at a size of 10 pixels (8 in the small font) at the toolkit's
// 96 pixels an inch, as the host's dialogs draw it: 7.5 and 6 points. (A
// font sized to a pixel height by the toolkit comes out at 6 points, its
// text a fifth narrower than the host's.)
wxFont DialogFont(int32_t font) {
    wxFont& f = dialogFonts[font == 2 ? 1 : 0];
    if (!f.IsOk()) {
        f = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        f.SetFractionalPointSize(font == 2 ? 6.0 : 7.5);
    }
    return f;
}

void ForgetDialogFonts() {
    for (wxFont& f : dialogFonts) f = wxNullFont;
}

bool Is(const WxADMItem* item, const char* type) { return std::strcmp(item->type, type) == 0; }

bool IsPushButton(const WxADMItem* item) {
    return Is(item, hostsdk::kTextPushButtonType) || Is(item, hostsdk::kPicturePushButtonType);
}

bool IsListBox(const WxADMItem* item) { return item->list && item->list->listBox; }

std::string ItemText(const WxADMItem* item) {
    if (HasNoText(item)) return "";
    if (Is(item, hostsdk::kPopupListType)) {
        const WxADMList* list = item->list.get();
        if (list == nullptr || list->active < 0 || list->active >= static_cast<int32_t>(list->entries.size()))
            return "";
        return list->entries[list->active]->text;
    }
    return item->text;
}

std::string ShownText(const WxADMItem* item) { return ItemText(item); }

void SetItemText(WxADMItem* item, const std::string& text) {
    if (HasNoText(item)) return;
    Invalidate(item);
    if (Is(item, hostsdk::kPopupListType)) {
        WxADMList* list = item->list.get();
        for (size_t i = 0; list && i < list->entries.size(); ++i) {
            if (list->entries[i]->text == text) {
                list->active = static_cast<int32_t>(i);
                break;
            }
        }
        return;
    }
    item->text = text;
}

void NotifyItem(WxADMItem* item) {
    if (item->notifyProc == nullptr) return;
    WxADMNotifier notifier{item, hostsdk::kUserChangedNotifier};
    item->notifyProc(Ref(item), reinterpret_cast<hostsdk::NotifierRef>(&notifier));
}

void NotifyEntry(WxADMList* list, WxADMEntry* entry) {
    if (list->notifyProc == nullptr) return;
    WxADMNotifier notifier{list, hostsdk::kUserChangedNotifier};
    list->notifyProc(Ref(entry), reinterpret_cast<hostsdk::NotifierRef>(&notifier));
}

void ClickItem(WxADMItem* item) {
    if (Is(item, hostsdk::kTextCheckBoxType) || Is(item, hostsdk::kPictureCheckBoxButtonType)) {
        item->boolValue = !item->boolValue;
    } else if (Is(item, hostsdk::kTextRadioButtonType) || Is(item, hostsdk::kPictureRadioButtonType)) {
        item->boolValue = 1;
    }
    SyncControl(item);
    WxADMDialog* dialog = item->dialog;
    const int32_t id = item->id;
    const bool button = IsPushButton(item);
    NotifyItem(item);  // may destroy the item
    if (button && IsLive(dialog) && dialog->modal && !dialog->ended &&
        (id == dialog->defaultId || id == dialog->cancelId))
        EndDialog(dialog, id);
}

bool ChooseEntry(WxADMItem* item, int32_t position) {
    WxADMList* list = item->list.get();
    if (list == nullptr || list->listBox || position < 1 || position > static_cast<int32_t>(list->entries.size()))
        return false;
    WxADMEntry* entry = list->entries[position - 1].get();
    if (entry->separator) return false;
    list->active = position - 1;
    if (Is(item, hostsdk::kTextEditPopupType)) item->text = entry->text;
    SyncControl(item);
    NotifyEntry(list, entry);
    if (IsLive(item)) NotifyItem(item);
    return true;
}

int32_t TrackEvent(WxADMItem* item, int32_t action, hostsdk::DialogPoint point, int32_t modifiers, bool key) {
    WxADMTracker tracker{item, point, key ? hostsdk::kTrackOther : action, key ? 0 : (modifiers | EventBits(action, key))};
    if (IsListBox(item)) return TrackListEvent(item, &tracker, key);
    if (item->trackProc == nullptr || !Selects(item->mask, tracker.action, key)) return 1;
    const int32_t result = item->trackProc(Ref(item), reinterpret_cast<hostsdk::TrackerRef>(&tracker));
    return key ? 1 : result;
}

void TypeText(WxADMItem* item, const std::string& text) {
    SetItemText(item, text);
    if (Is(item, hostsdk::kSpinEditType)) item->typed = true;
    SyncControl(item);
    NotifyItem(item);
    if (IsLive(item)) TrackEvent(item, hostsdk::kTrackOther, {}, 0, true);
    // Leaving the field commits what was typed.
    if (IsLive(item) && Is(item, hostsdk::kSpinEditType)) SyncSpin(item);
}

void PressItem(WxADMItem* item, hostsdk::DialogPoint point, int32_t modifiers, bool right) {
    WxADMDialog* dialog = item->dialog;
    const int32_t press = right ? hostsdk::kTrackRightDown : hostsdk::kTrackLeftDown;
    dialog->pressed = item;
    dialog->pressedButton = press;
    if (TrackEvent(item, press, point, modifiers) != 0 && IsLive(item) && !IsListBox(item) &&
        press == hostsdk::kTrackLeftDown && ClicksOnPress(item))
        ClickItem(item);
}

void ReleaseItem(WxADMItem* item, hostsdk::DialogPoint point, int32_t modifiers) {
    WxADMDialog* dialog = item->dialog;
    const int32_t release = dialog->pressedButton == hostsdk::kTrackRightDown ? hostsdk::kTrackRightUp
                                                                              : hostsdk::kTrackLeftUp;
    dialog->pressed = nullptr;
    dialog->pressedButton = 0;
    if (TrackEvent(item, release, point, modifiers) != 0 && IsLive(item) && !IsListBox(item) &&
        release == hostsdk::kTrackLeftUp && !ClicksOnPress(item))
        ClickItem(item);
}

void MoveItem(WxADMItem* item, hostsdk::DialogPoint point, int32_t modifiers) {
    const bool held = item->dialog->pressed == item;
    TrackEvent(item, held ? hostsdk::kTrackMouseDrag : hostsdk::kTrackMouseMove, point, modifiers);
}

wxTextCtrl* SpinText(const WxADMItem* item) {
    auto* spin = dynamic_cast<SpinEdit*>(item->control);
    return spin != nullptr ? spin->Text() : nullptr;
}

wxWindow* SpinArrowButtons(const WxADMItem* item) {
    auto* spin = dynamic_cast<SpinEdit*>(item->control);
    return spin != nullptr ? spin->Arrows() : nullptr;
}

bool TimerRunning(const WxADMItem* item) { return item->timer != nullptr && item->timerProc != nullptr; }

// A tick; a proc answering 0 stops its timer (without the abort proc).
void FireTimer(WxADMItem* item) {
    if (!TimerRunning(item)) return;
    const int32_t more = item->timerProc(Ref(item), reinterpret_cast<hostsdk::TimerRef>(item));
    if (more == 0 && IsLive(item) && item->timer != nullptr) item->timer->Stop();
}

namespace {

std::vector<WxADMItem*>& ChangedMenus() {
    static std::vector<WxADMItem*> items;
    return items;
}

bool ShowsToolkitMenu(const WxADMItem* item) {
    return item->list != nullptr && dynamic_cast<wxControlWithItems*>(item->control) != nullptr;
}

// A popup's entries onto its toolkit menu, when they changed since it was made.
void ShowEntries(WxADMItem* item) {
    WxADMList* list = item->list.get();
    if (list == nullptr || !list->menuStale) return;
    list->menuStale = false;
    std::vector<wxString> texts;
    texts.reserve(list->entries.size());
    for (const auto& entry : list->entries) texts.push_back(FromUtf8(entry->text));
    SetToolkitEntries(item->control, texts);
}

}  // namespace

void CreateControl(WxADMItem* item) {
    WxADMDialog* dialog = item->dialog;
    const wxRect r(item->bounds.left, item->bounds.top, std::max(1, item->bounds.right - item->bounds.left),
                   std::max(1, item->bounds.bottom - item->bounds.top));
    wxWindow* control = nullptr;
    if (Is(item, hostsdk::kTextEditType)) {
        auto* edit = new wxTextCtrl(dialog, wxID_ANY, wxEmptyString, r.GetPosition(), r.GetSize());
        edit->Bind(wxEVT_TEXT, [item, edit](wxCommandEvent&) { OnUserText(item, edit); });
        control = edit;
    } else if (Is(item, hostsdk::kSpinEditType)) {
        control = new SpinEdit(dialog, item, r);
    } else if (Is(item, hostsdk::kTextPushButtonType)) {
        auto* button = new wxButton(dialog, wxID_ANY, wxEmptyString, r.GetPosition(), r.GetSize());
        button->Bind(wxEVT_BUTTON, [item](wxCommandEvent&) { ClickItem(item); });
        control = button;
    } else if (Is(item, hostsdk::kTextCheckBoxType)) {
        auto* box = new wxCheckBox(dialog, wxID_ANY, wxEmptyString, r.GetPosition(), r.GetSize());
        box->Bind(wxEVT_CHECKBOX, [item](wxCommandEvent&) { ClickItem(item); });
        control = box;
    } else if (Is(item, hostsdk::kPopupListType)) {
        auto* choice = new wxChoice(dialog, wxID_ANY, r.GetPosition(), r.GetSize());
        PrepareToolkitPopup(choice);
        choice->Bind(wxEVT_CHOICE, [item, choice](wxCommandEvent&) { ChooseEntry(item, choice->GetSelection() + 1); });
        control = choice;
    } else if (Is(item, hostsdk::kTextEditPopupType)) {
        auto* combo = new wxComboBox(dialog, wxID_ANY, wxEmptyString, r.GetPosition(), r.GetSize());
        PrepareToolkitPopup(combo);
        combo->Bind(wxEVT_COMBOBOX, [item, combo](wxCommandEvent&) { ChooseEntry(item, combo->GetSelection() + 1); });
        control = combo;
    } else if (Is(item, hostsdk::kFrameType)) {
        // The toolkit's group box draws its outline and label on the dialog, under every item; a
        // frame a few pixels thin is a rule, the toolkit's line.
        if (r.GetHeight() <= 3 || r.GetWidth() <= 3)
            control = new wxStaticLine(dialog, wxID_ANY, r.GetPosition(), r.GetSize(),
                                       r.GetHeight() <= 3 ? wxLI_HORIZONTAL : wxLI_VERTICAL);
        else
            control = new wxStaticBox(dialog, wxID_ANY, wxEmptyString, r.GetPosition(), r.GetSize());
    } else {
        // Pictures and picture buttons too: a picture button's picture is its
        // whole face at the item's size, drawn by its draw proc in the state's
        // picture; a native button's frame and padding would hide it.
        control = new ItemCanvas(dialog, item, r);
    }
    control->SetFont(ItemFont(item));
    item->control = control;
}

// What the toolkit's controls take of their width (the compact style of
// toolkit_style.cpp): a field's frame and padding, a popup's arrow button.
constexpr int kFieldPadding = 6, kArrowButton = 22;

// The item's font on a toolkit control that shows `text` in `room` pixels,
// made smaller where the control would cut the text (the layouts' metric is
// narrower than the font there), as a self-drawn item draws it.
void FitControlFont(const WxADMItem* item, wxWindow* control, const wxString& text, int room) {
    wxFont font = ItemFont(item);
    int wide = 0;
    control->GetTextExtent(text, &wide, nullptr, nullptr, nullptr, &font);
    for (int tries = 0; tries < 6 && room > 0 && wide > room; ++tries) {
        font.SetFractionalPointSize(font.GetFractionalPointSize() * std::max(0.8, static_cast<double>(room) / wide));
        control->GetTextExtent(text, &wide, nullptr, nullptr, nullptr, &font);
    }
    if (control->GetFont() != font) control->SetFont(font);
}

// The item's state onto its control; programmatic changes send no events.
void SyncControl(WxADMItem* item) {
    wxWindow* control = item->control;
    if (control == nullptr) return;
    const wxRect r(item->bounds.left, item->bounds.top, std::max(1, item->bounds.right - item->bounds.left),
                   std::max(1, item->bounds.bottom - item->bounds.top));
    if (control->GetRect() != r) control->SetSize(r);
    control->Show(item->visible && !FrameDrawsItself(item));
    control->Enable(item->enabled);
    const wxString text = FromUtf8(ItemText(item));
    if (auto* spin = dynamic_cast<SpinEdit*>(control)) {
        if (spin->Text()->GetValue() != text) spin->Text()->ChangeValue(text);
        FitControlFont(item, spin->Text(), text, spin->Text()->GetSize().x - kFieldPadding);
        spin->Arrows()->Refresh(false);
    } else if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) {
        if (edit->GetValue() != text) edit->ChangeValue(text);
    } else if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
        ShowEntries(item);
        if (combo->GetValue() != text) combo->ChangeValue(text);
        FitControlFont(item, combo, text, r.GetWidth() - kArrowButton - kFieldPadding);
    } else if (auto* choice = dynamic_cast<wxChoice*>(control)) {
        ShowEntries(item);
        const int active = item->list ? item->list->active : -1;
        if (choice->GetSelection() != active) choice->SetSelection(active);
        FitControlFont(item, choice, choice->GetStringSelection(), r.GetWidth() - kArrowButton - kFieldPadding);
    } else if (auto* frame = dynamic_cast<wxStaticBox*>(control)) {
        if (frame->GetLabel() != text) frame->SetLabel(text);
    } else if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
        if (box->GetLabel() != text) box->SetLabel(text);
        if (box->GetValue() != (item->boolValue != 0)) box->SetValue(item->boolValue != 0);
    } else if (auto* button = dynamic_cast<wxButton*>(control)) {
        if (button->GetLabel() != text) button->SetLabel(text);
    } else {
        control->Refresh(false);
    }
}

void ListChanged(WxADMItem* item, bool entries) {
    if (!ShowsToolkitMenu(item)) {
        SyncControl(item);
        return;
    }
    if (entries) item->list->menuStale = true;
    if (item->list->syncPending) return;
    item->list->syncPending = true;
    if (ChangedMenus().empty()) BeforeToolkitRuns(ShowChangedMenus);
    ChangedMenus().push_back(item);
}

void ShowChangedMenus() {
    CancelBeforeToolkitRuns();
    std::vector<WxADMItem*> items;
    items.swap(ChangedMenus());
    for (WxADMItem* item : items) {
        if (!IsLive(item) || item->list == nullptr || !item->list->syncPending) continue;
        item->list->syncPending = false;
        SyncControl(item);
    }
}

void Invalidate(WxADMItem* item) {
    if (FrameDrawsItself(item)) {
        item->needsPaint = true;
        const hostsdk::DialogRect& b = item->bounds;
        item->dialog->RefreshRect(wxRect(b.left, b.top, std::max(1, b.right - b.left), std::max(1, b.bottom - b.top)),
                                  false);
    } else if (item->control != nullptr && dynamic_cast<ItemCanvas*>(item->control) != nullptr) {
        item->control->Refresh(false);
    }
}

bool FrameDrawsItself(const WxADMItem* item) { return item->drawProc != nullptr && Is(item, hostsdk::kFrameType); }

void PaintFrames(WxADMDialog* dialog, wxDC& dc) {
    std::vector<WxADMItem*> frames;
    for (auto& item : dialog->items)
        if (item->visible && FrameDrawsItself(item.get())) frames.push_back(item.get());
    for (WxADMItem* frame : frames) {
        if (!IsLive(frame) || !IsLive(dialog)) return;
        const hostsdk::DialogRect& b = frame->bounds;
        const int32_t w = std::max(1, b.right - b.left), h = std::max(1, b.bottom - b.top);
        dc.SetDeviceOrigin(b.left, b.top);
        dc.SetClippingRegion(0, 0, w, h);
        std::unique_ptr<WxADMDrawer> drawer = NewDrawer(&dc, w, h, dialog->plugin);
        frame->drawProc(Ref(frame), Ref(drawer.get()));
        FreeDrawer(drawer.get());
        dc.DestroyClippingRegion();
        dc.SetDeviceOrigin(0, 0);
        if (IsLive(frame)) frame->needsPaint = false;
    }
}

bool NeedsPaint(const WxADMItem* item) {
    const int32_t w = std::max(1, item->bounds.right - item->bounds.left);
    const int32_t h = std::max(1, item->bounds.bottom - item->bounds.top);
    return item->needsPaint || !item->backing || item->backing->GetWidth() != w || item->backing->GetHeight() != h;
}

namespace {

// Statics and pictures leave their background to what lies under them.
bool SeeThrough(const WxADMItem* item) {
    return Is(item, hostsdk::kTextStaticType) || Is(item, hostsdk::kPictureStaticType);
}

bool Overlap(const hostsdk::DialogRect& a, const hostsdk::DialogRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The pictures of the self-drawn items made before it that it lies on, as
// its background: each is a window of its own, so the toolkit shows none of
// them through it.
void PaintUnder(const WxADMItem* item, wxDC& dc) {
    for (const auto& under : item->dialog->items) {
        if (under.get() == item) return;
        if (!under->visible || !under->backing || !Overlap(under->bounds, item->bounds)) continue;
        dc.DrawBitmap(*under->backing, under->bounds.left - item->bounds.left, under->bounds.top - item->bounds.top);
    }
}

// What lies on the item and shows it through is painted again after it.
void RefreshOver(const WxADMItem* item) {
    bool after = false;
    for (const auto& over : item->dialog->items) {
        if (over.get() == item) {
            after = true;
        } else if (after && over->visible && SeeThrough(over.get()) && Overlap(over->bounds, item->bounds) &&
                   over->control != nullptr) {
            over->control->Refresh(false);
        }
    }
}

}  // namespace

void PaintItem(WxADMItem* item) {
    if (item->control == nullptr || (dynamic_cast<ItemCanvas*>(item->control) == nullptr && !FrameDrawsItself(item)))
        return;
    const int32_t w = std::max(1, item->bounds.right - item->bounds.left);
    const int32_t h = std::max(1, item->bounds.bottom - item->bounds.top);
    // A change the draw proc itself makes is painted next time.
    item->needsPaint = false;
    if (!item->backing || item->backing->GetWidth() != w || item->backing->GetHeight() != h)
        item->backing = std::make_unique<wxBitmap>(w, h, 24);
    {
        wxMemoryDC dc(*item->backing);
        // A list box is white to its edges, under its rows and below the last.
        const unsigned char grey = IsListBox(item) ? 255 : kDialogGrey;
        dc.SetBackground(wxBrush(wxColour(grey, grey, grey)));
        dc.Clear();
        ++item->paints;
        if (IsListBox(item)) {
            DrawListRows(item, dc, w);
        } else if (item->drawProc != nullptr) {
            std::unique_ptr<WxADMDrawer> drawer = NewDrawer(&dc, w, h, item->dialog->plugin);
            item->drawProc(Ref(item), Ref(drawer.get()));
            FreeDrawer(drawer.get());
        } else {
            if (SeeThrough(item)) PaintUnder(item, dc);
            DefaultDraw(item, dc, w, h);
        }
    }
    if (IsLive(item)) RefreshOver(item);
}

void DestroyItemObject(WxADMItem* item) {
    // Emptied in one go: the control's own clearing as it goes would take it row by row.
    if (ShowsToolkitMenu(item)) SetToolkitEntries(item->control, {});
    if (item->timer != nullptr) {
        item->timer->Stop();
        delete item->timer;
        item->timer = nullptr;
    }
    if (item->list) {
        for (auto& entry : item->list->entries) Live().erase(entry.get());
        Live().erase(item->list.get());
    }
    Live().erase(item);
}

hostsdk::DialogItemRecord ItemRecord(WxADMItem* item, std::vector<const char*>* entryTexts) {
    hostsdk::DialogItemRecord r{};
    r.id = item->id;
    r.type = item->type;
    r.boolValue = item->boolValue;
    r.visible = item->visible;
    r.enabled = item->enabled;
    r.bounds = {item->bounds.left, item->bounds.top, item->bounds.right - 1, item->bounds.bottom - 1};
    r.font = item->font;
    r.pictureId = item->pictureId;
    r.activeEntry = -1;
    if (item->list) {
        for (auto& entry : item->list->entries) entryTexts->push_back(entry->separator ? "-" : entry->text.c_str());
        r.activeEntry = item->list->listBox ? SelectedRow(item->list.get()) : item->list->active;
    }
    r.entryCount = static_cast<int32_t>(entryTexts->size());
    r.entries = entryTexts->data();
    r.units = item->units;
    r.precision = item->precision;
    r.minimum = item->minimum;
    r.maximum = item->maximum;
    r.smallIncrement = item->smallIncrement;
    r.largeIncrement = item->largeIncrement;
    r.position = item->intValue;
    r.userData = item->userData;
    r.cursorId = item->cursorId;
    r.invalidations = item->invalidations;
    r.paints = item->paints;
    return r;
}

}  // namespace plexant::dm
