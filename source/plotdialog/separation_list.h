// The plot dialog's separation list (item 171): one row per layer, colour
// combination or tile of the plot model in plot order, the three row
// painters, the include toggle, the click columns of a row, the drag that
// reorders the rows with its drop marker (item 172), the switch between the
// three separations, and the layout refresh that follows a change of what
// is plotted.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"
#include "shell/dialog_ids/plot.h"

namespace plexant {

constexpr int32_t kSeparationRowHeight = 18;  // pixels the painters draw a row in

// ---- Filling ------------------------------------------------------------------------

// Empty the list, then one entry per record in array order, id index + 1,
// the record's name as text.
void FillLayerList(hostsdk::ListRef list);
void FillTileList(hostsdk::ListRef list);
// As above with rebuild; without it each entry only gets its text again
// (the fill name while colorNameSide is 1, else the stroke name).
void FillColorList(hostsdk::ListRef list, bool rebuild);

// ---- Painting -----------------------------------------------------------------------

void DrawLayerRow(hostsdk::EntryRef entry, hostsdk::DrawerRef drawer) noexcept;
void DrawColorRow(hostsdk::EntryRef entry, hostsdk::DrawerRef drawer) noexcept;
void DrawTileRow(hostsdk::EntryRef entry, hostsdk::DrawerRef drawer) noexcept;
// Item 172's draw proc: the drop marker in invert mode, erased by drawing it again.
void DrawListDropMarker(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;

// Where the condition column stands in a row `rowWidth` pixels wide. The row
// was designed 347 pixels wide (the line at 190, the name from 195, the
// drop-down button from 329 to the end); the list is narrower, so the line
// keeps its share of the row's width and the button stands at the row's end.
struct ConditionColumn {
    int32_t line;        // the line before it; the row's name ends here
    int32_t textLeft;    // the assigned name from here to the button
    int32_t buttonLeft;  // the drop-down button from here to `right`
    int32_t right;       // the row's end
};
ConditionColumn ConditionColumnFor(int32_t rowWidth);

// ---- Tracking -----------------------------------------------------------------------

// What a left press at x in a row `rowWidth` pixels wide does.
enum class ListClick : int32_t { ArmDrag, ToggleIncluded, PickCondition, ShowFillName, ShowStrokeName };
// separation: 0 colour, 1 layer, 2 tiles; conditionColumn: the row shows it.
ListClick ListClickAt(int32_t separation, bool conditionColumn, int32_t x, int32_t rowWidth);
// The cursor for a pointer at x: 130 over a click column, else 131 idle and 132 dragging.
int32_t ListCursorAt(int32_t separation, bool conditionColumn, int32_t x, int32_t rowWidth, int32_t dragState);
// The insertion index (0..count) a drag of row `index` by v pixels aims at,
// the nearest row boundary for rows `pitch` pixels apart.
int32_t ListDragTarget(int32_t index, int32_t v, int32_t pitch, int32_t count);
// The current separation shows the condition column (its assignment mode is not 0).
bool ConditionColumnShown();

// The entry track proc: click columns on a press, the drag, the drop (true);
// every other action gets the entry's default tracking.
int32_t TrackListEntry(hostsdk::EntryRef entry, hostsdk::TrackerRef tracker) noexcept;
void SetListDragCursor(hostsdk::EntryRef entry, hostsdk::DialogPoint point);
// The entry notify proc: the condition popup of a row a press marked.
void OnListEntryNotify(hostsdk::EntryRef entry, hostsdk::NotifierRef notifier) noexcept;

// ---- Changes ------------------------------------------------------------------------

// Moves the entry's record to the insertion index `target` (0..count) and
// puts a new entry where the record now is; ids renumbered from 1.
void MoveListEntry(hostsdk::ListRef list, hostsdk::EntryRef entry, int32_t target);
void ToggleListEntryIncluded(hostsdk::EntryRef entry);
// The painter and the rows of the current separation, then the layout
// refresh; `item` (the separation tab strip) is invalidated.
void SwitchSeparationList(hostsdk::ItemRef item);

// After a change of what is plotted: enabling, the layout recomputed for the
// change `code`, the sizes (with keepSingleSizes items 26 and 28 stay as
// they are) and totals shown, the preview notified.
void RefreshListLayout(int32_t code, bool keepSingleSizes = false);
// The painter and the entries of the current separation, without the refresh.
void RefillSeparationList();
// Every row painted again.
void RedrawListRows();
// The list of item 171; null while the dialog is closed.
hostsdk::ListRef SeparationList();
// The entry procs of item 171 and the marker's draw proc on item 172.
void InstallSeparationListProcs();

}  // namespace plexant
