// Painting in the headless dialog manager. A dialog paints every item when
// it first shows, and afterwards each item that changed, as a window
// repaints what was invalidated between two user events. Each item keeps
// its last picture (its own pixels, the size of the item, with the
// background erased before each paint): items with a draw proc are painted
// by it, list boxes row by row through their entry draw proc, the others in
// a plain look of their type so that people can read a snapshot. A picture
// is kept as its drawing operations (a cairo recording surface), turned into
// pixels only when someone reads it (FromSurface), and a plain look is drawn
// only then, from what the item showed: a scripted run that reads no
// snapshot never fills the pixels of a screen-sized dialog nor lays out the
// text of every progress message. In the dialog's picture the frames lie
// under every other item, and a plain look is drawn in its place, so that
// what it leaves clear shows what lies under it, as a person sees a text on
// a picture or the fields inside a group box.
#include <algorithm>
#include <memory>
#include <vector>

#include "dialog_model.h"
#include "hostsdk/adm_scroller.h"
#include "room.h"

namespace standin {
namespace detail {
namespace {


Surface NewSurface(int32_t width, int32_t height, double grey) {
    const cairo_rectangle_t extents{0, 0, static_cast<double>(std::max(1, width)),
                                    static_cast<double>(std::max(1, height))};
    Surface surface(cairo_recording_surface_create(CAIRO_CONTENT_COLOR, &extents));
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surface;
}

int32_t Width(const DmItem* item) { return item->bounds.right - item->bounds.left; }
int32_t Height(const DmItem* item) { return item->bounds.bottom - item->bounds.top; }

// ---- The plain look of items without a draw proc -----------------------------------

constexpr double kGrey = 128 / 255.0, kLightGrey = 180 / 255.0, kDisabledInk = 160 / 255.0;
constexpr double kFieldWhite = 1.0, kDisabledField = 232 / 255.0;
constexpr double kButtonFace = 225 / 255.0, kTrough = 200 / 255.0;

// One line of text with its top at `top`, starting at x, in the font of
// that code; a line wider than `width` (the face is wider than the layout's
// metric there) is drawn in a narrower font to fit. The narrower font is
// measured as it is drawn, its glyphs' advances rounded to whole pixels, so
// that its last letter ends inside the width.
void Line(cairo_t* cr, const std::string& text, double x, double top, int32_t font, double width, double grey) {
    if (text.empty()) return;
    const double size = DialogFontSize(font);
    cairo_set_source_rgb(cr, grey, grey, grey);
    double scale = 1.0;
    double advance = DialogTextExtentOn(cr, text, size, scale).advance;
    cairo_save(cr);
    for (int narrower = 0; width > 0 && advance > width && narrower < 8; ++narrower) {
        scale *= std::max(0.5, (width - 0.5 * narrower) / advance);
        advance = DialogTextExtentOn(cr, text, size, scale).advance;
    }
    cairo_move_to(cr, x, top + size);
    ShowDialogText(cr, text, size, scale);
    cairo_restore(cr);
    cairo_new_path(cr);
}

// The width a line takes in the faces.
double Advance(cairo_t* cr, const std::string& text, int32_t font) {
    return DialogTextExtentOn(cr, text, DialogFontSize(font), 1.0).advance;
}

// A static text: wrapped at the item's width, its line breaks kept, each
// line placed by the justification (1 centre, 2 right); lines below the
// item are not drawn.
void StaticText(cairo_t* cr, const DmPlainLook& look, double grey) {
    const int32_t pitch = FontHeight(look.font);
    int32_t top = 0;
    for (const std::string& line : WrapText(look.text, look.width, look.font)) {
        if (top >= look.height) break;
        const double width = std::min<double>(look.width, Advance(cr, line, look.font));
        const double x = look.justify == 1 ? (look.width - width) / 2 : look.justify == 2 ? look.width - width : 0;
        Line(cr, line, std::max(0.0, x), top, look.font, look.width, grey);
        top += pitch;
    }
}

void Box(cairo_t* cr, double x, double y, double w, double h, double grey, bool fill) {
    cairo_set_source_rgb(cr, grey, grey, grey);
    if (fill) {
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    } else {
        cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
        cairo_stroke(cr);
    }
}

// A small filled arrow head centred at x, y, pointing the way `towards` shows
// ('<', '>', '^' or 'v'), `size` from its centre to its tip.
void Triangle(cairo_t* cr, double x, double y, double size, char towards, double grey) {
    const double dx = towards == '<' ? -1 : towards == '>' ? 1 : 0, dy = towards == '^' ? -1 : towards == 'v' ? 1 : 0;
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_new_path(cr);
    cairo_move_to(cr, x + dx * size, y + dy * size);
    cairo_line_to(cr, x - dx * size + dy * size * 1.5, y - dy * size + dx * size * 1.5);
    cairo_line_to(cr, x - dx * size - dy * size * 1.5, y - dy * size - dx * size * 1.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Circle(cairo_t* cr, double x, double y, double diameter, double grey, bool fill) {
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_new_path(cr);
    cairo_arc(cr, x + diameter / 2, y + diameter / 2, fill ? diameter / 2 : diameter / 2 - 0.5, 0,
              2 * 3.14159265358979);
    if (fill) cairo_fill(cr);
    else cairo_stroke(cr);
}

// A picture at its top left; a disabled control's faded on the background.
void Picture(cairo_t* cr, int32_t id, int32_t x, int32_t y, bool enabled) {
    Surface picture = LoadPluginPicture(id);
    if (!picture) return;
    cairo_set_source_surface(cr, picture.get(), x, y);
    if (enabled) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, 0.4);
}

void PlainLook(const DmPlainLook& look, cairo_t* cr) {
    const int32_t w = look.width, h = look.height, font = look.font;
    const bool enabled = look.enabled;
    const double ink = enabled ? 0.0 : kDisabledInk, outline = enabled ? kGrey : kLightGrey;
    const std::string& text = look.text;
    const std::string& type = look.type;
    const int32_t line = FontHeight(font);
    if (type == hostsdk::kTextStaticType) {
        StaticText(cr, look, ink);
    } else if (type == hostsdk::kTextPushButtonType) {
        Box(cr, 0, 0, w, h, outline, false);
        const double width = std::min<double>(w - 4, Advance(cr, text, font));
        Line(cr, text, std::max(2.0, (w - width) / 2), std::max(0, (h - line) / 2), font, w - 4, ink);
    } else if (type == hostsdk::kTextCheckBoxType) {
        Box(cr, 0, 1, 12, 12, enabled ? kFieldWhite : kDisabledField, true);
        Box(cr, 0, 1, 12, 12, outline, false);
        if (look.boolValue) Box(cr, 3, 4, 6, 6, ink, true);
        Line(cr, text, 16, 0, font, w - 16, ink);
    } else if (type == hostsdk::kTextRadioButtonType) {
        Circle(cr, 0, 1, 12, enabled ? kFieldWhite : kDisabledField, true);
        Circle(cr, 0, 1, 12, outline, false);
        if (look.boolValue) Circle(cr, 3.5, 4.5, 5, ink, true);
        Line(cr, text, 16, 0, font, w - 16, ink);
    } else if (type == hostsdk::kTextEditType || type == hostsdk::kSpinEditType) {
        Box(cr, 0, 0, w, h, enabled ? kFieldWhite : kDisabledField, true);
        Box(cr, 0, 0, w, h, outline, false);
        Line(cr, text, 3, std::max(0, (h - line) / 2), font, 0, ink);
    } else if (type == hostsdk::kPopupListType || type == hostsdk::kTextEditPopupType) {
        // A field with its drop-down arrow at the right; the text ends before the arrow.
        const int32_t arrow = std::min(h, 16);
        Box(cr, 0, 0, w, h, enabled ? kFieldWhite : kDisabledField, true);
        Box(cr, 0, 0, w, h, outline, false);
        Box(cr, w - arrow, 1, arrow - 1, h - 2, enabled ? kButtonFace : kDisabledField, true);
        Box(cr, w - arrow, 0, 1, h, outline, true);
        Triangle(cr, w - arrow / 2.0, h / 2.0, arrow / 4.0, 'v', ink);
        Line(cr, text, 3, std::max(0, (h - line) / 2), font, w - arrow - 5, ink);
    } else if (type == hostsdk::kFrameType) {
        Box(cr, 0, 0, w, h, outline, false);
        Line(cr, text, 6, 0, font, w - 6, ink);
    } else if (type == hostsdk::kScrollbarType) {
        // The trough between two arrow buttons, the thumb where the value lies.
        const hostsdk::ScrollerParts parts = hostsdk::ScrollerPartsOf(false, w, h, look.position, look.thumb);
        const bool across = parts.across;
        const int32_t length = parts.length, girth = across ? h : w, button = parts.button;
        Box(cr, 0, 0, w, h, kTrough, true);
        Box(cr, 0, 0, w, h, outline, false);
        const auto raised = [&](int32_t from, int32_t size) {
            const double x = across ? from : 0, y = across ? 0 : from;
            const double bw = across ? size : w, bh = across ? h : size;
            Box(cr, x, y, bw, bh, enabled ? kButtonFace : kDisabledField, true);
            Box(cr, x, y, bw, bh, outline, false);
        };
        raised(0, button);
        raised(length - button, button);
        if (enabled && parts.thumb > 0) raised(parts.thumbAt, parts.thumb);
        const double middle = girth / 2.0, size = std::max(2.0, girth / 4.0);
        if (across) {
            Triangle(cr, button / 2.0, middle, size, '<', ink);
            Triangle(cr, length - button / 2.0, middle, size, '>', ink);
        } else {
            Triangle(cr, middle, button / 2.0, size, '^', ink);
            Triangle(cr, middle, length - button / 2.0, size, 'v', ink);
        }
    } else if (type == hostsdk::kSliderType) {
        // A groove along the middle and the thumb where the value lies.
        const hostsdk::ScrollerParts parts = hostsdk::ScrollerPartsOf(true, w, h, look.position, look.thumb);
        Box(cr, 0, h / 2 - 2, w, 4, kTrough, true);
        Box(cr, 0, h / 2 - 2, w, 4, outline, false);
        Box(cr, parts.thumbAt, 1, parts.thumb, h - 2, enabled ? kButtonFace : kDisabledField, true);
        Box(cr, parts.thumbAt, 1, parts.thumb, h - 2, outline, false);
    } else {
        // A picture static is no control: disabled, it looks the same (a banner stays dark).
        Picture(cr, look.picture, 0, 0, enabled || type == hostsdk::kPictureStaticType);
        // A push button's picture is its whole face, edge included; a picture radio button
        // that is on is framed, as the pressed one of its group.
        if (type == hostsdk::kPictureRadioButtonType && look.boolValue) Box(cr, 0, 0, w, h, ink, false);
    }
}

// The rows of a list box without an entry draw proc: each text at its row's
// top left, the selected rows marked.
void PlainRows(const DmPlainLook& look, cairo_t* cr) {
    for (size_t i = 0; i < look.rows.size(); ++i) {
        const auto& [text, selected] = look.rows[i];
        const double top = static_cast<double>(i) * kListRowHeight;
        if (selected) {
            cairo_set_source_rgb(cr, 0, 120 / 255.0, 215 / 255.0);
            cairo_rectangle(cr, 0, top, look.width, kListRowHeight);
            cairo_fill(cr);
        }
        Line(cr, text, 2, top + 2, look.font, 0, selected ? 1.0 : 0.0);
    }
}

// The plain look on `cr` at its origin: a list box's rows on its white, any
// other item on what lies under it.
void DrawPlainLook(const DmPlainLook& look, cairo_t* cr) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    if (look.listBox) {
        Box(cr, 0, 0, look.width, look.height, 1.0, true);
        PlainRows(look, cr);
    } else {
        PlainLook(look, cr);
    }
}

// What the plain look of the item will be drawn from.
std::unique_ptr<DmPlainLook> PlainLookOf(const DmItem* item) {
    auto look = std::make_unique<DmPlainLook>();
    look->type = item->type;
    look->width = Width(item);
    look->height = Height(item);
    look->enabled = item->enabled;
    look->font = item->font;
    look->justify = item->justify;
    look->boolValue = item->boolValue;
    look->listBox = IsListBox(item);
    if (look->listBox) {
        for (const auto& entry : item->list->entries) look->rows.emplace_back(entry->text, entry->selected);
        return look;
    }
    look->text = ItemValueText(item);
    if (IsScroller(item)) {
        look->position = hostsdk::ScrollerPlace(item->intValue, item->minimum, item->maximum);
        look->thumb = hostsdk::ScrollerThumb(item->minimum, item->maximum, item->largeIncrement);
    }
    // Pictures: the one of the item's state.
    look->picture = item->pictureId;
    if (!item->enabled && item->disabledPictureId != 0) look->picture = item->disabledPictureId;
    else if (item->boolValue && item->selectedPictureId != 0) look->picture = item->selectedPictureId;
    return look;
}

bool HasDrawProc(const DmItem* item) {
    return item->drawProc != nullptr || (IsListBox(item) && item->list->drawProc != nullptr);
}

void RunDrawProc(DmItem* item, cairo_surface_t* surface) {
    const int32_t w = std::max(1, Width(item)), h = std::max(1, Height(item));
    if (IsListBox(item) && item->list->drawProc != nullptr) {
        DmList* list = item->list.get();
        // Handles, not references: an entry draw proc may change the list.
        std::vector<DmEntry*> rows;
        for (auto& entry : list->entries) rows.push_back(entry.get());
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!IsLive(rows[i]) || !IsLive(list)) break;
            auto drawer = NewDrawer(surface, w, h);
            cairo_translate(drawer->cr, 0, static_cast<double>(i) * kListRowHeight);
            list->drawProc(Ref(rows[i]), Ref(drawer.get()));
            FreeDrawer(drawer.get());
        }
        ++item->paints;
        return;
    }
    auto drawer = NewDrawer(surface, w, h);
    item->drawProc(Ref(item), Ref(drawer.get()));
    FreeDrawer(drawer.get());
    ++item->paints;
}

}  // namespace

void Invalidate(DmItem* item) { item->needsPaint = true; }

void DrawPlainLook(DmItem* item, DmDrawer* drawer) { PlainLook(*PlainLookOf(item), drawer->cr); }

void PaintItem(DmItem* item) {
    // A change the draw proc itself makes is painted next time.
    item->needsPaint = false;
    ++item->pictures;
    if (!HasDrawProc(item)) {
        item->plainLook = PlainLookOf(item);
        item->painted.reset();
        return;
    }
    Surface surface = NewSurface(Width(item), Height(item), IsListBox(item) ? 1.0 : kWindowBackground);
    RunDrawProc(item, surface.get());
    cairo_surface_flush(surface.get());
    if (!IsLive(item)) return;
    item->painted = std::move(surface);
    item->plainLook.reset();
}

cairo_surface_t* PaintedSurface(DmItem* item) {
    if (!item->painted && item->plainLook) {
        const DmPlainLook& look = *item->plainLook;
        item->painted = NewSurface(look.width, look.height, look.listBox ? 1.0 : kWindowBackground);
        cairo_t* cr = cairo_create(item->painted.get());
        DrawPlainLook(look, cr);
        cairo_destroy(cr);
    }
    return item->painted.get();
}

void PaintDialog(DmDialog* dialog) {
    dialog->shown = true;
    dialog->needsPaint = true;
    for (auto& item : dialog->items) item->needsPaint = true;
    PaintPending(dialog);
}

void PaintPending(DmDialog* dialog) {
    if (!IsLive(dialog) || !dialog->shown) return;
    if (dialog->needsPaint) {
        dialog->needsPaint = false;
        const int32_t w = dialog->bounds.right - dialog->bounds.left, h = dialog->bounds.bottom - dialog->bounds.top;
        Surface surface = NewSurface(w, h, kWindowBackground);
        if (dialog->drawProc != nullptr) {
            auto drawer = NewDrawer(surface.get(), std::max(1, w), std::max(1, h));
            dialog->drawProc(Ref(dialog), Ref(drawer.get()));
            FreeDrawer(drawer.get());
        }
        if (!IsLive(dialog)) return;
        dialog->painted = std::move(surface);
    }
    std::vector<DmItem*> items;
    for (auto& item : dialog->items) items.push_back(item.get());
    for (DmItem* item : items) {
        if (IsLive(item) && item->visible && item->needsPaint) PaintItem(item);
    }
}

// The dialog as it shows: the items that draw themselves lay their pictures
// on it; a plain look is drawn in its place, so that what it leaves clear
// (around a text, inside a frame) shows what lies under it. Frames lie under
// everything, whenever they were made.
Surface DialogSurface(DmDialog* dialog) {
    const int32_t w = dialog->bounds.right - dialog->bounds.left, h = dialog->bounds.bottom - dialog->bounds.top;
    Surface surface = NewSurface(w, h, kWindowBackground);
    cairo_t* cr = cairo_create(surface.get());
    if (dialog->painted) {
        cairo_set_source_surface(cr, dialog->painted.get(), 0, 0);
        cairo_paint(cr);
    }
    for (const bool frames : {true, false}) {
        for (auto& item : dialog->items) {
            if (!item->visible || (item->type == hostsdk::kFrameType) != frames) continue;
            cairo_save(cr);
            cairo_rectangle(cr, item->bounds.left, item->bounds.top, Width(item.get()), Height(item.get()));
            cairo_clip(cr);
            if (item->plainLook) {
                cairo_translate(cr, item->bounds.left, item->bounds.top);
                DrawPlainLook(*item->plainLook, cr);
            } else if (cairo_surface_t* painted = PaintedSurface(item.get())) {
                cairo_set_source_surface(cr, painted, item->bounds.left, item->bounds.top);
                cairo_paint(cr);
            }
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

}  // namespace detail
}  // namespace standin
