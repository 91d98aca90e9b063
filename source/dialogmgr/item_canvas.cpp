// The emulated items' self-drawn control: the window of every item the
// toolkit would not let the dialog code paint, its standard look when the
// item has no draw proc, the dialog's own fonts, and the backing bitmaps
// each item is painted into.
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>
#include <memory>

#include "dialogmgr/emulation.h"
#include "hostsdk/text_wrap.h"

namespace plexant::dm {

wxFont ItemFont(const WxADMItem* item) { return DialogFont(item->font); }

namespace {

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

}  // namespace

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

namespace {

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
        Bind(wxEVT_LEFT_DCLICK, &ItemCanvas::OnLeftDoubleClick, this);
        Bind(wxEVT_LEFT_UP, &ItemCanvas::OnLeftUp, this);
        Bind(wxEVT_RIGHT_DOWN, &ItemCanvas::OnRightDown, this);
        Bind(wxEVT_RIGHT_UP, &ItemCanvas::OnLeftUp, this);
        Bind(wxEVT_MOTION, &ItemCanvas::OnMotion, this);
        Bind(wxEVT_MOUSE_CAPTURE_LOST, &ItemCanvas::OnCaptureLost, this);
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
    // The toolkit's second press of a double click (after the first's press and release).
    void OnLeftDoubleClick(wxMouseEvent& e) {
        if (HasCapture() == false) CaptureMouse();
        DoubleClickItem(item_, {e.GetX(), e.GetY()}, Modifiers(e));
    }
    void OnRightDown(wxMouseEvent& e) { PressItem(item_, {e.GetX(), e.GetY()}, Modifiers(e), true); }
    void OnLeftUp(wxMouseEvent& e) {
        if (HasCapture()) ReleaseMouse();
        if (IsLive(item_)) ReleaseItem(item_, {e.GetX(), e.GetY()}, Modifiers(e));
    }
    void OnMotion(wxMouseEvent& e) {
        if (IsLive(item_)) MoveItem(item_, {e.GetX(), e.GetY()}, Modifiers(e));
    }
    // A press whose release the item never sees (a dialog the press opened
    // took the mouse): the item is no longer pressed.
    void OnCaptureLost(wxMouseCaptureLostEvent&) {
        if (!IsLive(item_) || item_->dialog->pressed != item_) return;
        item_->dialog->pressed = nullptr;
        item_->dialog->pressedButton = 0;
        item_->dialog->doubleClicked = false;
    }

    WxADMItem* item_;
};

}  // namespace

wxWindow* NewItemCanvas(wxWindow* parent, WxADMItem* item, const wxRect& rect) {
    return new ItemCanvas(parent, item, rect);
}

namespace {
// The two fonts are made once while the toolkit runs.
wxFont gDialogFonts[2];
}  // namespace

// The face at a size of 10 pixels (8 in the small font) at the toolkit's
// 96 pixels an inch, as the host's dialogs draw it: 7.5 and 6 points. (A
// font sized to a pixel height by the toolkit comes out at 6 points, its
// text a fifth narrower than the host's.)
wxFont DialogFont(int32_t font) {
    wxFont& f = gDialogFonts[font == 2 ? 1 : 0];
    if (!f.IsOk()) {
        f = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        f.SetFractionalPointSize(font == 2 ? 6.0 : 7.5);
    }
    return f;
}

void ForgetDialogFonts() {
    for (wxFont& f : gDialogFonts) f = wxNullFont;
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

// A frame without a label is its outline over the whole item, drawn here: the
// toolkit's group box keeps a label's room above its outline even when it has
// none. A frame a few pixels thin stays the toolkit's line.
bool FrameDrawsItself(const WxADMItem* item) {
    if (!Is(item, hostsdk::kFrameType)) return false;
    const bool thin = std::min(item->bounds.right - item->bounds.left, item->bounds.bottom - item->bounds.top) <= 3;
    return item->drawProc != nullptr || (item->text.empty() && !thin);
}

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
        if (frame->drawProc != nullptr) {
            std::unique_ptr<WxADMDrawer> drawer = NewDrawer(&dc, w, h, dialog->plugin);
            frame->drawProc(Ref(frame), Ref(drawer.get()));
            FreeDrawer(drawer.get());
        } else {
            dc.SetPen(*wxLIGHT_GREY_PEN);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(0, 0, w, h);
        }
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

}  // namespace plexant::dm
