// The Weed Tool dialog: its init and notify procedures, the preview's
// matrices and drawing through the host's art drawing, and the mouse in the
// preview.
//
// Divisions: constants and state; helpers; matrices; the dialog; the preview.
#include "tools/weed_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "art/art_access.h"
#include "engine/plot_transforms.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/weed.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "tools/art_preview.h"
#include "tools/weed_lines.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;

// Moves with the button down or up, button down, button up.
constexpr int32_t kPreviewTrackMask = 0x60006;
constexpr float kPreviewHairline = 0.4f;  // pixels

hostsdk::DialogRef gWeedDialog = nullptr;
int32_t gInitFailure = 0;  // what the dialog's init failed with
bool gButtonDown = false;  // a press in the preview not yet released

ItemRef Item(int32_t id) { return DialogItem(gWeedDialog, id); }

void NotifyItem(int32_t id) {
    if (ItemRef item = Item(id)) sADMItem->ItemNotify(item, nullptr);
}

// Both radio groups are set from the settings, so exactly one direction button is on: 0 is
// horizontal and any other value vertical.
void SetRadiosFromSettings() {
    SetItemBool(Item(kWeedHorizontalItem), gSettings->weedDirection == 0);
    SetItemBool(Item(kWeedVerticalItem), gSettings->weedDirection != 0);
    SetItemBool(Item(kWeedFreeItem), gSettings->weedType == kWeedFree);
    SetItemBool(Item(kWeedDivideItem), gSettings->weedType == kWeedDivide);
    SetItemBool(Item(kWeedDistanceItem), gSettings->weedType == kWeedDistance);
}

// Free chosen by the user's hand: the lines stay and the preview is redrawn.
void SwitchToFree() {
    // The Free button has to be on before it is notified, because OnWeedTypeChanged ignores a
    // button that is off. That handler then stores the type, sets which fields are enabled and has
    // the preview redrawn.
    SetItemBool(Item(kWeedFreeItem), 1);
    SetItemBool(Item(kWeedDivideItem), 0);
    SetItemBool(Item(kWeedDistanceItem), 0);
    NotifyItem(kWeedFreeItem);
}

void SetPointItem(int32_t id, float least, float most, float value) {
    ItemRef item = Item(id);
    if (item == nullptr) return;
    // Points stand in when the host has no units function or it answers 0. The limits are set
    // before the value, so the value meets the item's new range.
    const int32_t units = sADMBasic->GetAppUnits != nullptr ? sADMBasic->GetAppUnits() : 0;
    sADMItem->ItemSetUnits(item, units != 0 ? units : hostsdk::kUnitPoints);
    sADMItem->ItemSetPrecision(item, 3);
    sADMItem->ItemSetMinFloatValue(item, least);
    sADMItem->ItemSetMaxFloatValue(item, most);
    sADMItem->ItemSetFloatValue(item, value);
}

void SetCountItem(int32_t id, int32_t value) {
    ItemRef item = Item(id);
    if (item == nullptr) return;
    // A count is a plain number, so the item gets no unit, unlike the lengths set by SetPointItem.
    sADMItem->ItemSetUnits(item, 0);
    sADMItem->ItemSetMinIntValue(item, kWeedLeastDivide);
    sADMItem->ItemSetMaxIntValue(item, kWeedLargestDivide);
    sADMItem->ItemSetIntValue(item, value);
}

void EmptyNotify(ItemRef, NotifierRef) noexcept {}

// For callers that can't go on without a frame; FitPreview falls back to a neutral fit instead, so
// that drawing still works.
hostsdk::RealRect FrameBoundsOrRaise() {
    if (gWeed.frame == nullptr || !sAIArt->ValidArt(gWeed.frame)) RaiseIfError(UnknownError);
    hostsdk::RealRect f{};
    RaiseIfError(sAIArt->GetArtBounds(gWeed.frame, &f));
    return f;
}

// The preview's scale and offsets for the frame's bounds.
struct PreviewFit {
    float s = 1, a = 0, v = 0;
    hostsdk::RealRect frame{};
};

// Fits the frame into the preview at one scale for both directions and centres it. A preview of
// 201 by 101 pixels gives pw 200 and ph 100; a frame 400 wide and 100 high then gets s = min(0.5,
// 1) = 0.5, a = 0.5 and v = 100 - 25 + 0.5 = 75.5. The frame's bottom lands at 75.5 and its top at
// 25.5, since pixels count downwards.
PreviewFit FitPreview() {
    PreviewFit fit;
    if (gWeed.frame == nullptr || !sAIArt->ValidArt(gWeed.frame)) return fit;
    if (sAIArt->GetArtBounds(gWeed.frame, &fit.frame) != 0) return fit;
    const hostsdk::IntRect& r = gWeed.previewRect;
    const double pw = r.right - r.left - 1, ph = r.bottom - r.top - 1;
    const double w = static_cast<double>(fit.frame.right) - fit.frame.left;
    const double h = static_cast<double>(fit.frame.top) - fit.frame.bottom;
    // A frame without width or height is fitted by its other side alone.
    double s = 1;
    if (w > 0 && h > 0) {
        s = std::min(pw / w, ph / h);
    } else if (w > 0) {
        s = pw / w;
    } else if (h > 0) {
        s = ph / h;
    }
    // Both matrices divide or multiply by this scale, so a result that is zero or not finite is
    // replaced by 1.
    if (!std::isfinite(s) || s <= 0) s = 1;
    fit.s = static_cast<float>(s);
    fit.a = static_cast<float>((pw - s * w) / 2 + 0.5);
    fit.v = static_cast<float>(ph - (ph - s * h) / 2 + 0.5);
    return fit;
}

// The preview point (pixels) in art coordinates, at the pixel's centre.
RealPoint PreviewToArt(const hostsdk::DialogPoint& p) {
    RealPoint art{};
    // Despite its name, WeedPreviewInverseMatrix leads from art to preview pixels, so it is
    // inverted here to get back to art coordinates.
    InverseTransformPoint(WeedPreviewInverseMatrix(), RealPoint{p.h + 0.5f, p.v + 0.5f}, &art);
    return art;
}

void DrawWeedPreviewArt(hostsdk::DrawArtData* data) {
    data->matrix = WeedPreviewMatrix();
    // What is drawn later covers what came before: the frame lies at the bottom, then the lines,
    // then the artwork. Handles that are no longer valid are passed over.
    if (gWeed.frame != nullptr && sAIArt->ValidArt(gWeed.frame)) DrawArtInPreview(data, gWeed.frame, kPreviewHairline);
    for (const std::vector<ArtHandle>* lines : {&gWeed.horizontalLines, &gWeed.verticalLines})
        for (ArtHandle line : *lines)
            if (sAIArt->ValidArt(line)) DrawArtInPreview(data, line, kPreviewHairline);
    // The list is walked from its end, so its first piece is drawn last and lies on top.
    for (auto art = gWeed.artwork.rbegin(); art != gWeed.artwork.rend(); ++art)
        if (sAIArt->ValidArt(*art)) DrawArtInPreview(data, *art, kPreviewHairline);
}

}  // namespace

// ---- Matrices ----------------------------------------------------------------------------

RealMatrix WeedPreviewMatrix() {
    const PreviewFit fit = FitPreview();
    RealMatrix m{};
    sAIRealMath->SetMatrixTranslate(&m, -fit.frame.left, fit.frame.bottom);
    sAIRealMath->ConcatScale(&m, fit.s, fit.s);
    sAIRealMath->ConcatTranslate(&m, fit.a, fit.v);
    return m;
}

// Leads from art coordinates to preview pixels, turning the vertical axis over by the negative
// scale. The mouse handling uses it for hit tests and, inverted, to turn a pixel into an art
// point.
RealMatrix WeedPreviewInverseMatrix() {
    const PreviewFit fit = FitPreview();
    RealMatrix m{};
    sAIRealMath->SetMatrixTranslate(&m, -fit.frame.left, -fit.frame.bottom);
    sAIRealMath->ConcatScale(&m, fit.s, -fit.s);
    sAIRealMath->ConcatTranslate(&m, fit.a, fit.v);
    return m;
}

// ---- The dialog ------------------------------------------------------------------------------

int32_t RunWeedDialog() {
    gInitFailure = 0;
    gButtonDown = false;
    const int32_t ended =
        sADMDialog->DialogModal(gSettings->pluginRef, kWeedDialogName, kWeedDialogResource, 0, InitWeedDialog, nullptr);
    gWeedDialog = nullptr;
    gWeed.dragLine = nullptr;
    // A failed init also ends the dialog, with the cancel item, so its own code has to be returned
    // before the end item is looked at.
    if (gInitFailure != 0) return gInitFailure;
    // Items 1 and 2 are hidden: an end by any item but OK is a cancel.
    return ended == kWeedOkItem ? 0 : UserCanceled;
}

hostsdk::HostError InitWeedDialog(hostsdk::DialogRef dialog) noexcept {
    gWeedDialog = dialog;
    // An error can't leave this noexcept procedure. It is kept in gInitFailure for RunWeedDialog,
    // and the host is told that all went well.
    gInitFailure = CatchErrors([dialog] {
        SettingsBlock& s = *gSettings;
        BuildDialog(dialog, kWeedLayout);
        ShowItem(Item(kWeedHiddenDefaultItem), false);
        ShowItem(Item(kWeedHiddenCancelItem), false);
        RaiseIfError(SetWeedPathStyles(gWeed.artwork, kWeedPreviewStyle));
        RaiseIfError(WeedArtworkBounds(&gWeed.artBounds));
        // The preview's size is taken before anything is drawn, as FitPreview scales the frame to
        // this rectangle.
        if (ItemRef preview = Item(kWeedPreviewItem)) sADMItem->ItemGetLocalRect(preview, &gWeed.previewRect);
        RaiseIfError(FrontmostArt(gWeed.artwork, &gWeed.lineParent));
        RaiseIfError(MakeWeedFrame());
        gWeed.horizontalLines.clear();
        gWeed.verticalLines.clear();
        // The lists are emptied first, so handles from an earlier run are not taken for lines of
        // this one.
        RaiseIfError(ComputeWeedLines());

        SetPointItem(kWeedWidthOffsetItem, 0, kWeedLargestOffset, s.weedWidthOffset);
        SetPointItem(kWeedHeightOffsetItem, 0, kWeedLargestOffset, s.weedHeightOffset);
        SetCountItem(kWeedHorizontalDivideItem, s.weedHorizontalDivide);
        SetCountItem(kWeedVerticalDivideItem, s.weedVerticalDivide);
        SetPointItem(kWeedWidthDistanceItem, kWeedLeastDistance, kWeedLargestDistance, s.weedWidthDistance);
        SetPointItem(kWeedHeightDistanceItem, kWeedLeastDistance, kWeedLargestDistance, s.weedHeightDistance);
        SetRadiosFromSettings();

        SetItemNotify(Item(kWeedHiddenDefaultItem), EmptyNotify);
        SetItemNotify(Item(kWeedHiddenCancelItem), EmptyNotify);
        SetItemNotify(Item(kWeedOkItem), SaveWeedSettings);
        SetItemNotify(Item(kWeedCancelItem), CancelWeedDialog);
        SetItemNotify(Item(kWeedClearItem), OnClearWeedLinesButton);
        for (int32_t id : {kWeedHorizontalItem, kWeedVerticalItem}) SetItemNotify(Item(id), OnWeedDirectionChanged);
        if (ItemRef preview = Item(kWeedPreviewItem)) {
            SetItemNotify(preview, RedrawOnChange);
            sADMItem->ItemSetDrawProc(preview, DrawWeedPreview);
            sADMItem->ItemSetTrackProc(preview, TrackWeedPreview);
            sADMItem->ItemSetMask(preview, kPreviewTrackMask);
        }
        for (int32_t id : {kWeedWidthOffsetItem, kWeedHeightOffsetItem, kWeedHorizontalDivideItem,
                           kWeedVerticalDivideItem, kWeedWidthDistanceItem, kWeedHeightDistanceItem})
            SetItemNotify(Item(id), OnWeedValueChanged);
        for (int32_t id : {kWeedFreeItem, kWeedDivideItem, kWeedDistanceItem})
            SetItemNotify(Item(id), OnWeedTypeChanged);

        // Notifying the chosen type's button runs OnWeedTypeChanged, which enables the fields that
        // belong to the type and asks for the first redraw. It therefore comes after the radios
        // are set and the handlers attached.
        NotifyItem(s.weedType == kWeedFree     ? kWeedFreeItem
                   : s.weedType == kWeedDivide ? kWeedDivideItem
                                               : kWeedDistanceItem);
    });
    if (gInitFailure != 0) sADMDialog->DialogEndModal(dialog, kWeedCancelItem);
    return hostsdk::kNoError;
}

void OnWeedDirectionChanged(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        // The direction decides how a line added by a click runs and which cursor announces it;
        // the lines already there are not recomputed.
        gSettings->weedDirection = sADMItem->ItemGetID(item) == kWeedHorizontalItem ? 0 : 1;
        SetRadiosFromSettings();
    });
}

void OnWeedValueChanged(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        switch (sADMItem->ItemGetID(item)) {
            case kWeedWidthOffsetItem:
                s.weedWidthOffset = sADMItem->ItemGetFloatValue(item);
                // The offset is brought within its limits before the frame is built from it. Only
                // the two offsets change the frame; the counts and distances go straight on to the
                // lines.
                ClampWeedSettings(&s);
                RaiseIfError(MakeWeedFrame());
                break;
            case kWeedHeightOffsetItem:
                s.weedHeightOffset = sADMItem->ItemGetFloatValue(item);
                ClampWeedSettings(&s);
                RaiseIfError(MakeWeedFrame());
                break;
            case kWeedHorizontalDivideItem: s.weedHorizontalDivide = sADMItem->ItemGetIntValue(item); break;
            case kWeedVerticalDivideItem: s.weedVerticalDivide = sADMItem->ItemGetIntValue(item); break;
            case kWeedWidthDistanceItem: s.weedWidthDistance = sADMItem->ItemGetFloatValue(item); break;
            case kWeedHeightDistanceItem: s.weedHeightDistance = sADMItem->ItemGetFloatValue(item); break;
            default: break;
        }
        // The lines are computed after the frame has been rebuilt, and the preview is notified
        // last, so that it shows both in their new state.
        RaiseIfError(ComputeWeedLines());
        NotifyItem(kWeedPreviewItem);
    });
}

void OnWeedTypeChanged(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        // A button that has just been switched off has nothing to do; the one switched on carries
        // the change.
        if (ItemBool(item) == 0) return;
        const int32_t id = sADMItem->ItemGetID(item);
        gSettings->weedType = id == kWeedFreeItem ? kWeedFree : id == kWeedDivideItem ? kWeedDivide : kWeedDistance;
        SetRadiosFromSettings();
        EnableItem(Item(kWeedHorizontalDivideItem), gSettings->weedType == kWeedDivide);
        EnableItem(Item(kWeedVerticalDivideItem), gSettings->weedType == kWeedDivide);
        EnableItem(Item(kWeedWidthDistanceItem), gSettings->weedType == kWeedDistance);
        EnableItem(Item(kWeedHeightDistanceItem), gSettings->weedType == kWeedDistance);
        RaiseIfError(ComputeWeedLines());
        NotifyItem(kWeedPreviewItem);
    });
}

void OnClearWeedLinesButton(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        // After clearing, the type has to become Free, since a Divide or Distance type would go on
        // computing lines at the next change.
        RaiseIfError(ClearWeedLines());
        SwitchToFree();
    });
}

void SaveWeedSettings(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        // The handlers have already put each changed value into gSettings, so OK only has to store
        // them. If storing fails, the error is raised before DialogEndModal and the dialog stays
        // open.
        RaiseIfError(StoreSettings({"WeedWidthOffset", "WeedHeightOffset", "WeedType", "WeedHorizontalDivide",
                                    "WeedVerticalDivide", "WeedWidthDistance", "WeedHeightDistance", "WeedDirection"}));
        sADMDialog->DialogEndModal(gWeedDialog, kWeedOkItem);
    });
}

void CancelWeedDialog(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] { sADMDialog->DialogEndModal(gWeedDialog, kWeedCancelItem); });
}

// ---- The preview ------------------------------------------------------------------------------

void DrawWeedPreview(ItemRef item, hostsdk::DrawerRef drawer) noexcept {
    // The procedure is noexcept, so errors are caught here and reported instead of passing into
    // the host.
    const int32_t code = CatchErrors([&] {
        const hostsdk::IntRect& r = gWeed.previewRect;
        DrawArtPreview(drawer, r.right - r.left, r.bottom - r.top, DrawWeedPreviewArt);
    });
    (void)item;
    ReportUnlessCanceled(code);
}

int32_t TrackWeedPreview(ItemRef item, hostsdk::TrackerRef tracker) noexcept {
    ReportUnlessCanceled(CatchErrors([&] {
        const int32_t action = sADMTracker->TrackerGetAction(tracker);
        hostsdk::DialogPoint point{};
        sADMTracker->TrackerGetPoint(tracker, &point);
        const RealMatrix toPreview = WeedPreviewInverseMatrix();
        if (action == hostsdk::kTrackLeftDown) {
            gButtonDown = true;
            gWeed.dragVertical = false;
            // Horizontal lines are tried first, so where two lines cross, the horizontal one is
            // picked up. The hover test below keeps the same order, so its cursor matches what a
            // press would take.
            gWeed.dragLine = HitWeedLine(toPreview, gWeed.horizontalLines, point);
            if (gWeed.dragLine == nullptr) {
                gWeed.dragVertical = true;
                gWeed.dragLine = HitWeedLine(toPreview, gWeed.verticalLines, point);
            }
            // A press that hits no line adds one at that point, in the current direction.
            if (gWeed.dragLine == nullptr) RaiseIfError(AddWeedLine(PreviewToArt(point), gSettings->weedDirection));
            // Moving or adding a line by hand makes the type Free, so the computed layout doesn't
            // replace it.
            SwitchToFree();
            return;
        }
        // Any one of three signs counts as held: a press seen earlier, a drag action, or the
        // button's own state.
        const bool held = gButtonDown || action == hostsdk::kTrackMouseDrag ||
                          sADMTracker->TrackerTestModifier(tracker, hostsdk::kModLeftButton) != 0;
        const bool released = action == hostsdk::kTrackLeftUp;
        if (!held && !released) {
            // With the button up only the cursor changes: over a line it shows that line's
            // direction, elsewhere inside the frame the direction of a line to be added, and
            // outside the frame the plain one.
            int32_t cursor = kWeedPlainCursor;
            if (HitWeedLine(toPreview, gWeed.horizontalLines, point) != nullptr) {
                cursor = kWeedHorizontalCursor;
            } else if (HitWeedLine(toPreview, gWeed.verticalLines, point) != nullptr) {
                cursor = kWeedVerticalCursor;
            } else {
                const hostsdk::RealRect f = FrameBoundsOrRaise();
                const RealPoint at = PreviewToArt(point);
                // The frame's edges count as inside.
                if (at.h >= f.left && at.h <= f.right && at.v >= f.bottom && at.v <= f.top)
                    cursor = gSettings->weedDirection == 1 ? kWeedAddVerticalCursor : kWeedAddHorizontalCursor;
            }
            sADMItem->ItemSetCursorID(item, gSettings->pluginRef, cursor);
            return;
        }
        if (released) gButtonDown = false;
        const ArtHandle line = gWeed.dragLine;
        if (line == nullptr) return;
        // The line may have been removed since the press, so its handle is checked before each
        // move and dropped once it is no longer valid.
        if (!sAIArt->ValidArt(line)) {
            gWeed.dragLine = nullptr;
            return;
        }
        bool left = false;
        const int32_t moved = MoveWeedLine(line, PreviewToArt(point), gWeed.dragVertical, &left);
        // The drag ends before a failed move is raised; otherwise the line would still be held
        // after the button is up.
        if (released) gWeed.dragLine = nullptr;
        RaiseIfError(moved);
        // Leaving is acted on only at release, so a line pulled out can still be brought back
        // during the same drag.
        if (released && left) RaiseIfError(DeleteWeedLine(line));
        NotifyItem(kWeedPreviewItem);
    }));
    return 1;
}

}  // namespace plexant
