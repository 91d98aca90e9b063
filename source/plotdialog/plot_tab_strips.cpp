// The plot dialog's tab strips, drawn and tracked with the shared tab strip.
#include "plotdialog/plot_tab_strips.h"

#include "plotdialog/separation_list.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "ui/dialog_painters.h"
#include "ui/plot_items.h"

namespace plexant {
namespace {

// Draws the three tab strips, tracks presses in them and answers the preview strip's change
// notification. The selected tab and the tab edges of each strip live in gSettings, and a strip's
// draw and track procedures pass the same edges array to the shared strip code. Tracking works on
// a local copy of the selection and stores it back afterwards. The separation strip also paints a
// column title over part of itself once its tabs are drawn.
bool LayoutStripHasMarks() { return SupportsRegisterMarks() != 0; }
bool LayoutModeIs(int16_t mode) { return gSettings->tomboState == mode; }

}  // namespace

void DrawPreviewTabStrip(hostsdk::ItemRef, hostsdk::DrawerRef d) noexcept {
    const char* labels[] = {Localize("<kPreviewTabText>"), Localize("<kCutLineTabText>")};
    DrawTabStrip(d, labels, 2, gSettings->previewTab, gSettings->previewTabEdges, true, 150);
}

void DrawLayoutTabStrip(hostsdk::ItemRef, hostsdk::DrawerRef d) noexcept {
    const char* labels[] = {Localize("<kLayoutTabText>"), Localize("<kTilingTabText>"), Localize("<kTomboTabText>")};
    const bool marks = LayoutStripHasMarks();
    const bool enabled = marks ? LayoutModeIs(0) || LayoutModeIs(2) : !LayoutModeIs(3);
    // The label array always holds three entries; a count of 2 leaves the last one out, here the
    // tombo tab.
    DrawTabStrip(d, labels, marks ? 3 : 2, gSettings->layoutTab, gSettings->layoutTabEdges, enabled, 0);
}

void DrawSeparationTabStrip(hostsdk::ItemRef, hostsdk::DrawerRef d) noexcept {
    const char* labels[] = {Localize("<kColorTabText>"), Localize("<kLayerTabText>"), Localize("<kTileTabText>")};
    // TrackSeparationTab repeats this rule and the two must agree: with tileCount 0 the tile tab
    // is neither drawn nor tracked.
    const int32_t count = gSettings->collected.tileCount > 0 ? 3 : 2;
    DrawTabStrip(d, labels, count, gSettings->separation, gSettings->separationTabEdges, count == 2,
                 IsFlatbedCutterModel() ? 98 : 17);
    // The title below calls the drawer suite directly, so it is skipped without one.
    if (!HaveDrawer()) return;
    // Over the list's condition column: from the list's row width, up to the strip's end.
    hostsdk::DialogRect strip{}, list{};
    sADMDrawer->DrawerGetBoundsRect(d, &strip);
    if (hostsdk::ItemRef listItem = PlotItem(kSeparationListItem)) sADMItem->ItemGetLocalRect(listItem, &list);
    // Both edges count towards the width: left 0 and right 299 give 300. Without a list item the
    // zeroed rectangle gives 1.
    const ConditionColumn column = ConditionColumnFor(list.right - list.left + 1);
    const hostsdk::DialogRect titles{column.line + 10, 17, strip.right, 29};
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourBackground);
    // Clearing comes before the text, or it would wipe the title; when neither capability below
    // applies, the area stays blank.
    sADMDrawer->DrawerFillRect(d, &titles);
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourBlack);
    const hostsdk::DialogPoint at{titles.left, titles.top};
    if (AssignsMediaPerEntry()) sADMDrawer->DrawerDrawTextAt(d, Localize("<kCutConditionTitleText>"), &at);
    else if (AssignsToolPerEntry()) sADMDrawer->DrawerDrawTextAt(d, Localize("<kToolText>"), &at);
}

int32_t TrackPreviewTab(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept {
    int32_t tab = gSettings->previewTab;
    const int32_t result = TrackTabs(item, tracker, gSettings->previewTabEdges, 2, true, &tab);
    gSettings->previewTab = tab;
    return result;
}

int32_t TrackLayoutTab(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept {
    int32_t tab = gSettings->layoutTab;
    const bool accepts = LayoutModeIs(0) || LayoutModeIs(2);
    const int32_t result =
        TrackTabs(item, tracker, gSettings->layoutTabEdges, LayoutStripHasMarks() ? 3 : 2, accepts, &tab);
    // The setting is 16 bits wide while TrackTabs writes 32, hence the local copy and the cast.
    gSettings->layoutTab = static_cast<int16_t>(tab);
    return result;
}

int32_t TrackSeparationTab(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept {
    int32_t tab = gSettings->separation;
    const int32_t count = gSettings->collected.tileCount > 0 ? 3 : 2;
    const int32_t result = TrackTabs(item, tracker, gSettings->separationTabEdges, count, !LayoutModeIs(3), &tab);
    gSettings->separation = tab;
    return result;
}

void OnPreviewTabNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    // This procedure is noexcept, so errors are turned into a code here and reported after the
    // lambda. Notifications other than a user change return early, leaving both items untouched.
    const int32_t code = CatchErrors([&] {
        if (sADMNotifier == nullptr || !sADMNotifier->NotifierIsType(notifier, hostsdk::kUserChangedNotifier)) return;
        sADMItem->ItemInvalidate(item);
        sADMItem->ItemNotify(gSettings->plotDialogItems[kPreviewItem], nullptr);
    });
    ReportUnlessCanceled(code);
}

}  // namespace plexant
