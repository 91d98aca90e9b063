// The separation list: filling, row painters, drop marker, tracking with
// click columns and drag reorder, the include toggle, the separation switch
// and the layout refresh. The rows are the plot model's entry arrays; the
// list's entries carry only ids and texts, the painters draw from the records.
//
// Divisions: drawing helpers; tracking steps; the exported filling, painting,
// tracking and changes.
#include "plotdialog/separation_list.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "conditions/row_conditions.h"
#include "engine/artwork_analysis.h"
#include "engine/layout_model.h"
#include "plotdialog/layout_items.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "ui/dialog_painters.h"
#include "ui/plot_items.h"
#include "ui/popup_menu_list.h"

namespace plexant {
namespace {

using hostsdk::DialogPoint;
using hostsdk::DialogRect;
using hostsdk::DrawerRef;
using hostsdk::EntryRef;
using hostsdk::ListRef;

constexpr hostsdk::DialogRGB kGreyFrame{0x8080, 0x8080, 0x8080};
constexpr int32_t kCheckPicture = 128;
constexpr int32_t kDropDownPicture = 348;
constexpr int32_t kNoFillPicture = 138, kNoStrokePicture = 139;
constexpr int32_t kPatternFillPicture = 140, kGradientFillPicture = 141;
constexpr int32_t kPatternStrokePicture = 142, kGradientStrokePicture = 143;
constexpr int32_t kPointingHandCursor = 130, kOpenHandCursor = 131, kClosedHandCursor = 132;
// These are compared with a colour's kind in NoColourPicture; a swatch of such a kind shows a
// picture because it has no single colour to fill with.
constexpr int16_t kPatternColour = 2, kGradientColour = 4;
// Invert mode makes a second drawing of the same shape cancel the first. The normal mode has to be
// set again afterwards, or later drawing would invert too.
constexpr int32_t kInvertMode = 1, kNormalMode = 0;
// Every mouse and key event of a row reaches the entry track proc.
constexpr int32_t kEveryAction = -1;

// Set by a press outside every click column: only such a press starts a drag.
bool gListPressArmsDrag = false;
// The row pitch of the drag in progress, from the pressed row's local rectangle.
int32_t gDragPitch = kSeparationRowHeight;

// The drop marker as last drawn, so that drawing it again in invert mode erases it.
struct DropMarker {
    // True only while the geometry below is on the screen, which is when the next drawing has to
    // erase it.
    bool shown = false;
    DialogRect frame{};
    int32_t left = 0, right = 0, lineY = 0;
};
DropMarker gMarker;

// The artwork keeps its tiles behind an untyped pointer. A null pointer or a count of zero or less
// gives an empty span, so callers need no check of their own.
std::span<TileEntry> TileRows() {
    const CollectedArtwork& m = gSettings->collected;
    if (m.tiles == nullptr || m.tileCount <= 0) return {};
    return {static_cast<TileEntry*>(m.tiles), static_cast<size_t>(m.tileCount)};
}

// Separation 0 is colours, 1 is layers and any other value means tiles. The other switches on the
// separation in this file use the same default, so index checks made here fit the array they then
// read.
int32_t RowCount() {
    switch (gSettings->separation) {
        case 0: return static_cast<int32_t>(ColorRows().size());
        case 1: return static_cast<int32_t>(LayerRows().size());
        default: return static_cast<int32_t>(TileRows().size());
    }
}

// Side 1 shows the fill name and any other value the stroke name. The list texts and the painter
// both come through here, so they cannot disagree.
const char* ColorRowText(const ColorEntry& row) {
    return gSettings->colorNameSide == 1 ? row.fillName : row.strokeName;
}

// The entry text of the record at index in the current separation.
const char* RowText(int32_t index) {
    if (index < 0 || index >= RowCount()) return "";
    switch (gSettings->separation) {
        case 0: return ColorRowText(ColorRows()[index]);
        case 1: return LayerRows()[index].title;
        default: return TileRows()[index].title;
    }
}

// The result points into the record array, so it belongs to the slot and not to the record: after
// a MoveRecord it may refer to another row. It is null for an index without a record.
int32_t* RowIncluded(int32_t index) {
    if (index < 0 || index >= RowCount()) return nullptr;
    switch (gSettings->separation) {
        case 0: return &ColorRows()[index].included;
        case 1: return &LayerRows()[index].included;
        default: return &TileRows()[index].included;
    }
}

void ClearList(ListRef list) {
    while (sADMList->ListNumberOfEntries(list) > 0) sADMList->ListRemoveEntry(list, 0);
}

// One entry per record of the current kind, ids from 1.
template <class Entry, class TextOf>
void RebuildList(ListRef list, std::span<Entry> rows, TextOf text) {
    if (list == nullptr) return;
    // The old entries must go first, because the ids start again at 1 and FillColorList later
    // finds entries by id.
    ClearList(list);
    for (size_t i = 0; i < rows.size(); ++i) {
        EntryRef entry = sADMEntry->EntryCreate(list);
        if (entry == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
        sADMEntry->EntrySetID(entry, static_cast<int32_t>(i) + 1);
        sADMEntry->EntrySetText(entry, text(rows[i]));
    }
}

// Moves rows[from] to the insertion index `to`: it ends at `to`, or at
// to - 1 when it moved down; every other record keeps its order.
template <class Entry>
void MoveRecord(std::span<Entry> rows, int32_t from, int32_t to) {
    const auto n = static_cast<int32_t>(rows.size());
    if (from < 0 || from >= n) return;
    // The row count itself is a valid insertion index and means behind the last row.
    to = std::clamp(to, 0, n);
    // With rows A B C D, moving 3 to 1 gives A D B C, and moving 0 to 3 gives B C A D, where A
    // ends at 2. A target of from or from + 1 is the row's own place, so neither branch runs.
    if (from > to) std::rotate(rows.begin() + to, rows.begin() + from, rows.begin() + from + 1);
    else if (from + 1 < to) std::rotate(rows.begin() + from, rows.begin() + from + 1, rows.begin() + to);
}

// ---- Drawing helpers ----------------------------------------------------------------

void SetColour(DrawerRef d, int32_t code) { sADMDrawer->DrawerSetColour(d, code); }
void SetRgb(DrawerRef d, const hostsdk::DialogRGB& rgb) { sADMDrawer->DrawerSetRGBColour(d, &rgb); }
// The rectangle comes by value so that callers can pass a braced list, while the drawer still gets
// an address.
void Fill(DrawerRef d, DialogRect r) { sADMDrawer->DrawerFillRect(d, &r); }
void Frame(DrawerRef d, DialogRect r) { sADMDrawer->DrawerFrameRect(d, &r); }
void Line(DrawerRef d, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const DialogPoint a{x1, y1}, b{x2, y2};
    sADMDrawer->DrawerDrawLine(d, &a, &b);
}
void PictureAt(DrawerRef d, int32_t picture, int32_t x, int32_t y) {
    const DialogPoint at{x, y};
    sADMDrawer->DrawerDrawPictureAt(d, gSettings->pluginRef, picture, &at);
}
// What a row's name keeps clear of the condition column's line: the face
// drawn may be a little wider than the text's measure.
constexpr int32_t kTextGap = 4;

// The text from x, cut at a whole character so that it ends before `right`.
void TextAt(DrawerRef d, const char* text, int32_t x, int32_t y, int32_t right) {
    // Works on a copy, since the text usually belongs to a record. Each pass drops one character
    // and measures again; if nothing fits, an empty string is drawn.
    std::string shown = text;
    while (!shown.empty() && x + sADMDrawer->DrawerGetTextWidth(d, shown.c_str()) > right) {
        // In UTF-8 the bytes 10xxxxxx continue a character, so bytes are dropped up to and
        // including its lead byte. For C3 A9 the first pass removes A9, sees a continuation byte
        // and goes on to remove C3.
        unsigned char last = 0;
        do {
            last = static_cast<unsigned char>(shown.back());
            shown.pop_back();
        } while (!shown.empty() && (last & 0xC0) == 0x80);
    }
    const DialogPoint at{x, y};
    SetColour(d, hostsdk::kColourBlack);
    sADMDrawer->DrawerDrawTextAt(d, shown.c_str(), &at);
}

// Painting and click tests both take the width from here, so the columns are hit where they are
// drawn.
int32_t RowWidth(EntryRef entry) {
    DialogRect local{};
    sADMEntry->EntryGetLocalRect(entry, &local);
    return local.right - local.left;
}

// The record a row paints, or null while a drag is in progress (the rows
// keep their look under the marker) or for a row without a record.
template <class Entry>
const Entry* PaintedRecord(EntryRef entry, std::span<Entry> rows) {
    if (sADMDrawer == nullptr || sADMEntry == nullptr || gSettings->listDragState == 1 ||
        gSettings->listDragState == 2)
        return nullptr;
    // The list index is used directly as the record index. This holds only while the list and the
    // array have the same order, which MoveListEntry keeps by changing both.
    const int32_t index = sADMEntry->EntryGetIndex(entry);
    if (index < 0 || index >= static_cast<int32_t>(rows.size())) return nullptr;
    return &rows[index];
}

// The row's background and include column.
void DrawRowStart(EntryRef entry, DrawerRef d, int32_t included) {
    DialogRect local{};
    sADMEntry->EntryGetLocalRect(entry, &local);
    // The whole row is painted white, so this function must run before anything else in the row is
    // drawn.
    SetColour(d, hostsdk::kColourWhite);
    Fill(d, local);
    const DialogRect column{0, 0, 20, kSeparationRowHeight};
    SetColour(d, hostsdk::kColourBackground);
    Fill(d, column);
    sADMDrawer->DrawerDrawRaisedRect(d, &column);
    SetColour(d, hostsdk::kColourBlack);
    Line(d, 20, 0, 20, kSeparationRowHeight);
    // The check mark goes down before the sunken box, so the box's edge stays visible over the
    // picture.
    if (included != 0) PictureAt(d, kCheckPicture, 4, 3);
    SetColour(d, hostsdk::kColourBackground);
    const DialogRect box{4, 3, 16, 15};
    sADMDrawer->DrawerDrawSunkenRect(d, &box);
}

// The condition column's lines and drop-down button; the text comes last.
void DrawConditionColumn(DrawerRef d, const ConditionColumn& c, bool whiteText) {
    // The divider to the left of the button lies one pixel outside the button's rectangle, so
    // filling the button does not cover it.
    SetColour(d, hostsdk::kColourBlack);
    Line(d, c.line, 0, c.line, kSeparationRowHeight);
    if (whiteText) {
        SetColour(d, hostsdk::kColourWhite);
        Fill(d, {c.textLeft, 3, c.buttonLeft, 15});
        SetColour(d, hostsdk::kColourBlack);
    }
    Line(d, c.buttonLeft - 1, 0, c.buttonLeft - 1, kSeparationRowHeight);
    Line(d, c.right, 0, c.right, kSeparationRowHeight);
    const DialogRect button{c.buttonLeft, 0, c.right, kSeparationRowHeight};
    SetColour(d, hostsdk::kColourBackground);
    Fill(d, button);
    sADMDrawer->DrawerDrawRaisedRect(d, &button);
    PictureAt(d, kDropDownPicture, c.buttonLeft, 0);
}

void DrawConditionText(DrawerRef d, const ConditionColumn& c, int32_t index) {
    // A row without a condition name gives null here, and TextAt needs a real string.
    const char* name = GetRowConditionName(index);
    TextAt(d, name != nullptr ? name : "", c.textLeft, 3, c.buttonLeft);
}

hostsdk::DialogRGB Rgb(const uint16_t rgb[3]) { return {rgb[0], rgb[1], rgb[2]}; }

// The picture of a swatch that shows no colour: off, pattern or gradient.
int32_t NoColourPicture(bool on, const hostsdk::Color& colour, int32_t off, int32_t pattern, int32_t gradient) {
    // The test for off comes first, so a paint that is switched off shows its off picture whatever
    // its colour kind is. Zero means there is no picture, and the caller then draws only the
    // frame.
    if (!on) return off;
    if (colour.kind == kPatternColour) return pattern;
    if (colour.kind == kGradientColour) return gradient;
    return 0;
}

void FrameIn(DrawerRef d, DialogRect r, bool black) {
    if (black) SetColour(d, hostsdk::kColourBlack);
    else SetRgb(d, kGreyFrame);
    Frame(d, r);
}

// DrawListDropMarker calls this twice with the same marker, once to show it and once to erase it.
// The shapes must therefore depend on nothing but m, or the inverted pixels would not cancel.
void PaintMarker(DrawerRef d, const DropMarker& m) {
    SetColour(d, hostsdk::kColourBlack);
    Frame(d, m.frame);
    Line(d, m.left, m.lineY, m.right, m.lineY);
    Line(d, m.left, m.lineY + 2, m.right, m.lineY + 2);
}

// ---- Tracking steps -----------------------------------------------------------------

void OpenRowPopup(EntryRef entry) {
    // The popup's position adds the row's top to the list item's bounds and takes its left edge
    // from the condition column's line, so it opens over the clicked row's name.
    hostsdk::ItemRef listItem = PlotItem(kSeparationListItem);
    if (listItem == nullptr) return;
    DialogRect bounds{}, row{};
    sADMItem->ItemGetBoundsRect(listItem, &bounds);
    sADMEntry->EntryGetBoundsRect(entry, &row);
    // A popup that cannot open says why; the row shows its name either way.
    const int32_t x = bounds.left + ConditionColumnFor(RowWidth(entry)).line + 4;
    ReportUnlessCanceled(PickRowCondition(sADMEntry->EntryGetIndex(entry), x, bounds.top + 4 + row.top));
    sADMEntry->EntryInvalidate(entry);
}

void PressListEntry(EntryRef entry, DialogPoint p) {
    SettingsBlock& s = *gSettings;
    // Disarmed first, so that a click in a column that has its own action can never start a drag.
    // Only the ArmDrag case sets it again.
    gListPressArmsDrag = false;
    const ListClick click = ListClickAt(s.separation, ConditionColumnShown(), p.h, RowWidth(entry));
    switch (click) {
        case ListClick::ToggleIncluded: ToggleListEntryIncluded(entry); break;
        case ListClick::PickCondition:
#if PLEXANT_HOST_VERSION <= 15
            // The host's list notifies the entry after the tracking; the popup opens there.
            sADMEntry->EntrySetUserData(entry, reinterpret_cast<void*>(intptr_t{1}));
#else
            OpenRowPopup(entry);
#endif
            break;
        case ListClick::ShowFillName:
        case ListClick::ShowStrokeName:
            // The clicked swatch picks which name the rows show. The texts are replaced in place,
            // because a rebuild would remove the very entry that is being tracked. The redraw also
            // moves the black frame to the other swatch.
            s.colorNameSide = click == ListClick::ShowFillName ? 1 : 0;
            FillColorList(sADMEntry->EntryGetList(entry), false);
            RedrawListRows();
            break;
        case ListClick::ArmDrag: gListPressArmsDrag = true; break;
    }
}

// Moves the drag state from 0 to 1 when an armed press leaves its row, and to 2 on the following
// drag event. Each of these steps invalidates the marker item, whose draw procedure paints the
// marker from the offset, rectangle and point stored in the settings.
void DragListEntry(EntryRef entry, DialogPoint p) {
    SettingsBlock& s = *gSettings;
    DialogRect local{};
    sADMEntry->EntryGetLocalRect(entry, &local);
    sADMEntry->EntryGetBoundsRect(entry, &s.listDragEntryRect);
    // The pitch is the row's height, not its inclusive bounds' span.
    gDragPitch = std::max(1, local.bottom - local.top);
    const int32_t n = sADMList->ListNumberOfEntries(sADMEntry->EntryGetList(entry));
    const int32_t i = sADMEntry->EntryGetIndex(entry);
    // The offset is an insertion index relative to the row. With pitch 20, row 2 of 5 and v = 40,
    // the target is 4 and the offset 2, so a drop leaves the row at index 3. Offsets 0 and 1 both
    // keep it in place.
    s.listDragOffset = ListDragTarget(i, p.v, gDragPitch, n) - i;
    if (s.listDragState == 0 && gListPressArmsDrag) {
        // The comparisons are strict, so a pointer exactly on the row's edge already counts as
        // outside and starts the drag.
        const bool inside = local.left < p.h && p.h < local.right && local.top < p.v && p.v < local.bottom;
        if (!inside) {
            s.listDragState = 1;
            if (hostsdk::ItemRef m = PlotItem(kDropMarkerItem)) sADMItem->ItemInvalidate(m);
        }
    } else if (s.listDragState == 1 || s.listDragState == 2) {
        s.listDragState = 2;
        if (hostsdk::ItemRef m = PlotItem(kDropMarkerItem)) sADMItem->ItemInvalidate(m);
    }
}

void DropListEntry(EntryRef entry) {
    SettingsBlock& s = *gSettings;
    // State 3 asks the marker's draw procedure to erase without drawing again; that procedure then
    // sets the state back to 0, from which alone a new drag can start. It also lets PaintedRecord
    // supply rows again.
    s.listDragState = 3;
    gListPressArmsDrag = false;
    if (hostsdk::ItemRef m = PlotItem(kDropMarkerItem)) sADMItem->ItemInvalidate(m);
    // The entry is destroyed by the move, so it must not be used after this call.
    MoveListEntry(sADMEntry->EntryGetList(entry), entry, sADMEntry->EntryGetIndex(entry) + s.listDragOffset);
    NotifyPlotItem(kPreviewItem);
}

}  // namespace

// ---- Exported: filling ----------------------------------------------------------------

void FillLayerList(ListRef list) {
    RebuildList(list, LayerRows(), [](const LayerEntry& row) { return row.title; });
}

void FillTileList(ListRef list) {
    RebuildList(list, TileRows(), [](const TileEntry& row) { return row.title; });
}

// With rebuild false the entries stay and only their texts change, found by the ids that
// RebuildList and MoveListEntry keep at index + 1.
void FillColorList(ListRef list, bool rebuild) {
    if (list == nullptr) return;
    if (rebuild) {
        RebuildList(list, ColorRows(), [](const ColorEntry& row) { return ColorRowText(row); });
        return;
    }
    const std::span<ColorEntry> rows = ColorRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (EntryRef entry = sADMList->ListFindEntry(list, static_cast<int32_t>(i) + 1))
            sADMEntry->EntrySetText(entry, ColorRowText(rows[i]));
}

// ---- Exported: painting ---------------------------------------------------------------

void DrawLayerRow(EntryRef entry, DrawerRef d) noexcept {
    const LayerEntry* record = PaintedRecord(entry, LayerRows());
    if (record == nullptr) return;
    const LayerEntry& row = *record;
    const int32_t index = sADMEntry->EntryGetIndex(entry);
    const bool column = ConditionColumnShown();
    const ConditionColumn c = ConditionColumnFor(RowWidth(entry));
    DrawRowStart(entry, d, row.included);
    if (column) DrawConditionColumn(d, c, false);
    SetRgb(d, Rgb(row.colour));
    Fill(d, {25, 3, 38, 16});
    FrameIn(d, {25, 3, 38, 16}, true);
    // Without the condition column the title may run on to where the button would begin, 18 pixels
    // before the row's right edge.
    TextAt(d, row.title, 40, 3, column ? c.line - kTextGap : c.buttonLeft);
    if (column) DrawConditionText(d, c, index);
}

void DrawColorRow(EntryRef entry, DrawerRef d) noexcept {
    const ColorEntry* record = PaintedRecord(entry, ColorRows());
    if (record == nullptr) return;
    const ColorEntry& row = *record;
    const int32_t index = sADMEntry->EntryGetIndex(entry);
    const bool column = ConditionColumnShown();
    const ConditionColumn c = ConditionColumnFor(RowWidth(entry));
    const bool fillSide = gSettings->colorNameSide == 1;
    DrawRowStart(entry, d, row.included);
    if (column) DrawConditionColumn(d, c, true);

    constexpr DialogRect kFill{25, 3, 38, 16}, kStroke{42, 3, 55, 16}, kInner{45, 6, 52, 13};
    uint16_t rgb[3] = {};
    // A picture is tried only when the fill is off or its colour has no RGB value. If neither
    // applies, the swatch stays white inside its frame.
    if (row.fillOn != 0 && ColorToRgb16(row.fillColor, rgb)) {
        SetRgb(d, Rgb(rgb));
        Fill(d, kFill);
    } else if (const int32_t picture = NoColourPicture(row.fillOn != 0, row.fillColor, kNoFillPicture,
                                                       kPatternFillPicture, kGradientFillPicture)) {
        PictureAt(d, picture, kFill.left, kFill.top);
    }
    // The black frame marks the side whose name is shown; the other side's frames are grey.
    FrameIn(d, kFill, fillSide);

    if (row.strokeOn != 0 && ColorToRgb16(row.strokeColor, rgb)) {
        SetRgb(d, Rgb(rgb));
        Fill(d, kStroke);
        FrameIn(d, kStroke, !fillSide);
        // Painting the middle in the background colour turns the filled square into a ring, which
        // tells the stroke swatch from the fill swatch.
        SetColour(d, hostsdk::kColourBackground);
        Fill(d, kInner);
    } else {
        if (const int32_t picture = NoColourPicture(row.strokeOn != 0, row.strokeColor, kNoStrokePicture,
                                                    kPatternStrokePicture, kGradientStrokePicture))
            PictureAt(d, picture, kStroke.left, kStroke.top);
        FrameIn(d, kStroke, !fillSide);
    }
    // Drawn after both branches, so the inner frame lies over the ring or the picture alike.
    FrameIn(d, kInner, !fillSide);
    TextAt(d, ColorRowText(row), 60, 3, column ? c.line - kTextGap : c.buttonLeft);
    if (column) DrawConditionText(d, c, index);
}

void DrawTileRow(EntryRef entry, DrawerRef d) noexcept {
    const TileEntry* row = PaintedRecord(entry, TileRows());
    if (row == nullptr) return;
    DrawRowStart(entry, d, row->included);
    TextAt(d, row->title, 25, 3, ConditionColumnFor(RowWidth(entry)).buttonLeft);
}

void DrawListDropMarker(hostsdk::ItemRef, DrawerRef d) noexcept {
    SettingsBlock& s = *gSettings;
    if (sADMDrawer == nullptr) return;
    // Erasing comes before drawing: the old marker is inverted away from its stored geometry,
    // since the drag values in the settings have already moved on.
    sADMDrawer->DrawerSetDrawMode(d, kInvertMode);
    if (gMarker.shown) {
        PaintMarker(d, gMarker);
        gMarker.shown = false;
    }
    if (s.listDragState == 1 || s.listDragState == 2) {
        const DialogRect& r = s.listDragEntryRect;
        const int32_t h = gDragPitch, pv = s.listDragPoint.v;
        // The row's outline is shifted by the pointer's height in the row less half a pitch, which
        // centres it on the pointer.
        gMarker.frame = {r.left + 4, r.top + pv - h / 2, r.right + 1, r.bottom + pv - h / 2};
        gMarker.left = r.left + 4;
        gMarker.right = r.right + 1;
        // The line shows the gap the row would drop into. With a row top of 100, pitch 20 and
        // offset 2 it lies at 141, and its twin at 143.
        gMarker.lineY = r.top + h * s.listDragOffset + 1;
        PaintMarker(d, gMarker);
        gMarker.shown = true;
    } else if (s.listDragState == 3) {
        // The erased marker ends the drag, and the list is ready for the next one.
        s.listDragState = 0;
    }
    sADMDrawer->DrawerSetDrawMode(d, kNormalMode);
}

// ---- Exported: tracking ---------------------------------------------------------------

bool ConditionColumnShown() {
    // Tiles have no condition column, whatever the assign modes say.
    const SettingsBlock& s = *gSettings;
    return (s.separation == 0 && s.colorAssignMode != 0) || (s.separation == 1 && s.layerAssignMode != 0);
}

ConditionColumn ConditionColumnFor(int32_t rowWidth) {
    constexpr int32_t kDesignedWidth = 347, kDesignedLine = 190, kButtonWidth = 18;
    const int32_t line = rowWidth >= kDesignedWidth ? kDesignedLine : rowWidth * kDesignedLine / kDesignedWidth;
    return {line, line + 5, rowWidth - kButtonWidth, rowWidth};
}

namespace {
bool InConditionColumn(bool shown, int32_t x, int32_t rowWidth) {
    const ConditionColumn c = ConditionColumnFor(rowWidth);
    return shown && x >= c.line + 2 && x < c.right;
}
}  // namespace

// The order of the tests decides where areas overlap: in a very narrow row the condition column
// can reach the swatches, and it then wins. For colours at width 347 with the column shown, x = 30
// picks the fill name, 50 the stroke name, 100 arms a drag and 200 opens the conditions.
ListClick ListClickAt(int32_t separation, bool conditionColumn, int32_t x, int32_t rowWidth) {
    if (x < 20) return ListClick::ToggleIncluded;
    if (InConditionColumn(conditionColumn, x, rowWidth)) return ListClick::PickCondition;
    if (separation == 0 && x > 20 && x < 40) return ListClick::ShowFillName;
    if (separation == 0 && x >= 40 && x < 57) return ListClick::ShowStrokeName;
    return ListClick::ArmDrag;
}

// The column test comes before the drag state, so the pointing hand also shows while a drag passes
// over a column.
int32_t ListCursorAt(int32_t separation, bool conditionColumn, int32_t x, int32_t rowWidth, int32_t dragState) {
    const bool column =
        x < 20 || (separation == 0 && x >= 20 && x < 57) || InConditionColumn(conditionColumn, x, rowWidth);
    if (column) return kPointingHandCursor;
    return dragState == 0 ? kOpenHandCursor : kClosedHandCursor;
}

// The result is an insertion index from 0 to count. With pitch 20, v = 29 gives one row down and
// 30 gives two; v = -9 gives none and -10 one row up.
int32_t ListDragTarget(int32_t index, int32_t v, int32_t pitch, int32_t count) {
    // Guards the division below against a pitch of zero.
    if (pitch <= 0) pitch = kSeparationRowHeight;
    // Integer division truncates toward zero: the nearest row boundary either way.
    const int64_t rows = v >= 0 ? (int64_t{v} + pitch / 2) / pitch : (int64_t{v} - pitch / 2) / pitch;
    return static_cast<int32_t>(std::clamp<int64_t>(index + rows, 0, count));
}

void SetListDragCursor(EntryRef entry, DialogPoint point) {
    hostsdk::ItemRef listItem = PlotItem(kSeparationListItem);
    if (listItem == nullptr) return;
    const SettingsBlock& s = *gSettings;
    sADMItem->ItemSetCursorID(
        listItem, s.pluginRef,
        ListCursorAt(s.separation, ConditionColumnShown(), point.h, RowWidth(entry), s.listDragState));
}

int32_t TrackListEntry(EntryRef entry, hostsdk::TrackerRef tracker) noexcept {
    SettingsBlock& s = *gSettings;
    const int32_t action = sADMTracker->TrackerGetAction(tracker);
    DialogPoint p{};
    sADMTracker->TrackerGetPoint(tracker, &p);
    // Stored before the action is handled, because the marker's draw procedure reads the point
    // from the settings.
    s.listDragPoint = p;
    SetListDragCursor(entry, p);
    bool dropped = false;
    ReportUnlessCanceled(CatchErrors([&] {
        if (action == hostsdk::kTrackLeftDown) {
            PressListEntry(entry, p);
        } else if (action == hostsdk::kTrackMouseDrag) {
            DragListEntry(entry, p);
        } else if (action == hostsdk::kTrackLeftUp && (s.listDragState == 1 || s.listDragState == 2)) {
            // Set before the drop, so that even if the drop raises an error the host's default
            // tracking is not run on an entry that may already be destroyed.
            dropped = true;
            DropListEntry(entry);
        }
    }));
    if (dropped) return 1;
    // Every other action goes on to the host: after a plain press its own
    // handling selects the row and notifies the entry.
    if (action == hostsdk::kTrackLeftUp) gListPressArmsDrag = false;
    return sADMEntry->EntryDefaultTrack(entry, tracker);
}

void OnListEntryNotify(EntryRef entry, hostsdk::NotifierRef notifier) noexcept {
    sADMEntry->EntryDefaultNotify(entry, notifier);
    // The user data is the note PressListEntry leaves on builds for host version 15 and below when
    // the condition column was pressed. Without it this is an ordinary selection, and no popup
    // opens.
    if (!IsUserChange(notifier) || sADMEntry->EntryGetUserData(entry) == nullptr) return;
    OpenRowPopup(entry);
    // Cleared so that the next selection of this row does not open the popup again.
    sADMEntry->EntrySetUserData(entry, nullptr);
}

// ---- Exported: changes ----------------------------------------------------------------

void MoveListEntry(ListRef list, EntryRef entry, int32_t target) {
    if (list == nullptr || entry == nullptr) return;
    const int32_t from = sADMEntry->EntryGetIndex(entry);
    const int32_t n = RowCount();
    if (from < 0 || from >= n) return;
    target = std::clamp(target, 0, n);
    switch (gSettings->separation) {
        case 0: MoveRecord(ColorRows(), from, target); break;
        case 1: MoveRecord(LayerRows(), from, target); break;
        default: MoveRecord(TileRows(), from, target); break;
    }
    // Taking the row out from above the gap moves the gap up by one: from 1 to target 4 the record
    // ends at 3, but from 4 to target 1 it ends at 1.
    const int32_t now = from < target ? target - 1 : target;
    // The new entry goes in while the old one still stands, so the unadjusted target is the right
    // place. Destroying the old entry then shifts the new one to its final index.
    EntryRef moved = sADMList->ListInsertEntry(list, target);
    if (moved == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
    // The records have already moved, so the text is read at the final index and not at the
    // target.
    sADMEntry->EntrySetText(moved, RowText(now));
    sADMEntry->EntryDestroy(entry);
    // The ids are numbered again to index + 1, or FillColorList would later put texts on the wrong
    // rows.
    const int32_t count = sADMList->ListNumberOfEntries(list);
    for (int32_t k = 0; k < count; ++k)
        if (EntryRef e = sADMList->ListIndexEntry(list, k)) sADMEntry->EntrySetID(e, k + 1);
}

void ToggleListEntryIncluded(EntryRef entry) {
    // The flag is flipped as 1 minus its value, which relies on it being 0 or 1. An entry without
    // a record is left alone, with no layout refresh.
    int32_t* included = RowIncluded(sADMEntry->EntryGetIndex(entry));
    if (included == nullptr) return;
    *included = 1 - *included;
    sADMEntry->EntryInvalidate(entry);
    RefreshListLayout(kSeparationListItem);
}

void SwitchSeparationList(hostsdk::ItemRef item) {
    // The list is refilled first, so the rows already match the new separation when the layout is
    // refreshed.
    RefillSeparationList();
    RefreshListLayout(kSeparationTabStripItem);
    if (item != nullptr) sADMItem->ItemInvalidate(item);
}

void RefillSeparationList() {
    if (ListRef list = SeparationList()) {
        // The painter and the entries are changed together, because each painter reads only its
        // own record array and would draw the wrong records for another kind.
        switch (gSettings->separation) {
            case 0:
                sADMList->ListSetEntryDrawProc(list, DrawColorRow);
                FillColorList(list, true);
                break;
            case 1:
                sADMList->ListSetEntryDrawProc(list, DrawLayerRow);
                FillLayerList(list);
                break;
            default:
                sADMList->ListSetEntryDrawProc(list, DrawTileRow);
                FillTileList(list);
                break;
        }
    }
}

// The recalculation must come before the fields are filled, since the sizes and totals shown are
// read after it. With keepSingleSizes the object's width and height fields are left as they stand.
void RefreshListLayout(int32_t code, bool keepSingleSizes) {
    SettingsBlock& s = *gSettings;
    UpdatePlotItemsEnabled();
    RecalcPlotLayout(code);
    if (!keepSingleSizes) {
        SetPlotItemFloat(kObjectWidthItem, SingleWidth());
        SetPlotItemFloat(kObjectHeightItem, SingleHeight());
    }
    SetPlotItemFloat(kTotalWidthItem, s.totalWidth);
    SetPlotItemFloat(kTotalHeightItem, s.totalHeight);
    ShowLayoutChange();
}

void RedrawListRows() {
    if (hostsdk::ItemRef listItem = PlotItem(kSeparationListItem)) sADMItem->ItemInvalidate(listItem);
}

ListRef SeparationList() {
    // Without the list and entry suites there is no list to fill or track.
    if (sADMList == nullptr || sADMEntry == nullptr) return nullptr;
    hostsdk::ItemRef listItem = PlotItem(kSeparationListItem);
    return listItem != nullptr ? sADMItem->ItemGetList(listItem) : nullptr;
}

void InstallSeparationListProcs() {
    // These variables outlive a dialog. A marker still noted as shown would otherwise be "erased"
    // in the next dialog, where inverting would draw it instead.
    gListPressArmsDrag = false;
    gMarker = DropMarker{};
    gDragPitch = kSeparationRowHeight;
    if (ListRef list = SeparationList()) {
        // The painters draw their columns to this fixed height, so the host's rows must have the
        // same one.
        sADMList->ListSetEntryHeight(list, kSeparationRowHeight);
        sADMList->ListSetEntryTrackProc(list, TrackListEntry);
        sADMList->ListSetEntryNotifyProc(list, OnListEntryNotify);
        sADMList->ListSetEntryMask(list, kEveryAction);
    }
    if (hostsdk::ItemRef m = PlotItem(kDropMarkerItem)) sADMItem->ItemSetDrawProc(m, DrawListDropMarker);
}

}  // namespace plexant
