// The Shadow dialog: its init and notify procedures, the colour swatch, the
// preview's matrices and drawing through the host's art drawing, and the
// mouse in the preview.
//
// Divisions: constants and state; helpers; matrices; the dialog; the swatch;
// the preview.
#include "tools/shadow_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "art/host_art_operations.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/shadow.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"
#include "tools/art_preview.h"
#include "tools/shadow_edge.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;

// ---- Constants and state -----------------------------------------------------------------

constexpr int32_t kJoinPopupList = 172;
constexpr int32_t kPreviewTrackMask = 0x60006;
constexpr int32_t kSwatchTrackMask = 4;
// Counts on both sides of the corner, so a handle catches the mouse in a field of 7 by 7 pixels,
// in line with the squares that DrawShadowBox draws.
constexpr int32_t kHandleReach = 3;  // pixels
// The limit for the width and height offsets in both directions, and for the edge offset from zero
// upwards.
constexpr float kLargestOffset = 2834.6458f;  // 1000 mm
constexpr float kFactoryOffset = 14.173228f;  // 5 mm
constexpr int32_t kGamutPicture = 129;
// The function's index is added to this: the cast shadow, index 3, uses picture 361. The pictures,
// kFunctionLabels, the button ids and the shadowFunction values must all keep the same order.
constexpr int32_t kFirstFunctionPicture = 358;  // drop; box, perspective, cast and edge follow
constexpr int32_t kNormalFont = 0;
constexpr int32_t kLabelHeight = 30;  // the label's band at the bottom of a function button
constexpr const char* kFunctionLabels[] = {"<kDropShadowText>", "<kBoxShadowText>", "<kPerspectiveShadowText>",
                                           "<kCastShadowText>", "<kEdgeOffsetText>"};

// Set at the start of InitShadowDialog and cleared once the modal dialog has ended. Item() looks
// everything up through it, so the helpers below work only in between.
hostsdk::DialogRef gShadowDialog = nullptr;
// Carries a failure out of InitShadowDialog, which itself reports kNoError to the host;
// RunShadowDialog returns it.
int32_t gInitFailure = 0;
// Set while the mouse is tracked on the swatch and used up by OnShadowColorSwatch, which has no
// mouse position of its own to tell the two halves apart.
bool gGamutWarningClicked = false;
// Taken once at init. The scale, the conversion of mouse points and the size of the drawing all
// depend on it.
hostsdk::IntRect gPreviewRect{};
// The drag: 0 none, 1 the box, 2 a handle.
int32_t gDragMode = 0;
// Index of the dragged box corner, 0 to 3, or -1 when the press met no active handle.
int32_t gDragHandle = -1;
// The press point in art coordinates. Together with the start values below it lets each mouse move
// be computed from the start of the drag, so rounding errors do not add up from move to move.
RealPoint gPressPoint{};
RealPoint gBoxCentre{};
float gStartWidth = 0, gStartHeight = 0, gStartEdge = 0;
int32_t gLastDrawFailure = 0;  // reported once until a draw succeeds

// ---- Helpers -----------------------------------------------------------------------------

ItemRef Item(int32_t id) { return DialogItem(gShadowDialog, id); }

// Runs the item's notify procedure as if the user had changed it. An item that is not in the
// dialog is passed over.
void NotifyItem(int32_t id) {
    if (ItemRef item = Item(id)) sADMItem->ItemNotify(item, nullptr);
}

void Invalidate(int32_t id) {
    if (ItemRef item = Item(id)) sADMItem->ItemInvalidate(item);
}

// The join popup's choice into the settings, the miter limit enabled for a miter join.
void TakeJoinChoice(ItemRef item) {
    SettingsBlock& s = *gSettings;
    char text[129] = {};
    sADMItem->ItemGetText(item, text, sizeof text);
    // Only a join key is stored: a text without its key keeps the current one.
    const char* key = KeyForText("[SHADOW_DIALOG]", text);
    if (key != nullptr && IsJoinTypeKey(key)) CopyUtf8Cut(s.shadowEdgeJoin, sizeof s.shadowEdgeJoin, key);
    // Judged by the stored key and not by the popup's text, so the miter fields stay right even
    // when the text was not accepted.
    const bool miter = std::strcmp(s.shadowEdgeJoin, kMiterJoinKey) == 0;
    EnableItem(Item(kShadowMiterLabelItem), miter);
    EnableItem(Item(kShadowMiterLimitItem), miter);
}

void SetRealItem(int32_t id, int32_t units, float least, float most, float value) {
    ItemRef item = Item(id);
    if (item == nullptr) return;
    sADMItem->ItemSetUnits(item, units);
    sADMItem->ItemSetPrecision(item, 3);
    sADMItem->ItemSetMinFloatValue(item, least);
    sADMItem->ItemSetMaxFloatValue(item, most);
    sADMItem->ItemSetFloatValue(item, value);
}

// Puts a dragged value through the same handler as a typed one: OnShadowValueChanged reads it back
// from the item, stores it and refreshes the preview. Infinite and NaN values are dropped.
void SetValueAndNotify(int32_t id, float value) {
    if (!std::isfinite(value)) return;
    if (ItemRef item = Item(id)) {
        sADMItem->ItemSetFloatValue(item, value);
        sADMItem->ItemNotify(item, nullptr);
    }
}

int32_t DocumentUnits() {
    // The host function may be absent; that case and a reported unit of 0 both fall back to
    // points.
    const int32_t units = sADMBasic->GetAppUnits != nullptr ? sADMBasic->GetAppUnits() : 0;
    return units != 0 ? units : hostsdk::kUnitPoints;
}

// Given to the two hidden items, so that a notification to either of them does nothing.
void EmptyNotify(ItemRef, NotifierRef) noexcept {}

bool Valid(ArtHandle art) { return art != nullptr && sAIArt->ValidArt(art); }

// The preview's scale and offsets for the art bounds.
struct PreviewFit {
    // The scale s, the left margin a of the art, and v, the vertical position of the art's bottom
    // edge. All are in preview pixels, with v counted downwards.
    double s = 1, a = 0, v = 0;
};

PreviewFit FitPreview() {
    PreviewFit fit;
    const hostsdk::RealRect& b = gShadow.artBounds;
    const double pw = gPreviewRect.right - gPreviewRect.left - 1, ph = gPreviewRect.bottom - gPreviewRect.top - 1;
    const double w = static_cast<double>(b.right) - b.left, h = static_cast<double>(b.top) - b.bottom;
    // An axis without extent does not limit the scale.
    double s = 1;
    if (w > 0 && h > 0) {
        // The tighter axis decides, so that the art fits in both directions.
        s = std::min(pw / w, ph / h);
    } else if (w > 0) {
        s = pw / w;
    } else if (h > 0) {
        s = ph / h;
    }
    // The art takes up 40 percent of the tighter axis and is centred, with the rest left around
    // it. For a usable area of 200 by 200 and art of 100 by 50, s becomes 2 * 0.4 = 0.8, a = 60
    // and v = 120.
    s *= 0.4;
    // A preview rectangle without size gives a scale of zero or less. PreviewToArt divides by the
    // scale, so 1 is used instead.
    if (!std::isfinite(s) || s <= 0) s = 1;
    fit.s = s;
    fit.a = (pw - s * w) / 2;
    fit.v = ph - (ph - s * h) / 2;
    return fit;
}

RealPoint PreviewToArt(const hostsdk::DialogPoint& p) {
    const PreviewFit fit = FitPreview();
    const hostsdk::RealRect& b = gShadow.artBounds;
    // The exact inverse of ShadowPreviewMatrix, half pixel included. A change to one of them has
    // to be made in the other, or the mouse no longer meets the drawn box.
    return RealPoint{static_cast<float>((p.h - fit.a - 0.5) / fit.s + b.left),
                     static_cast<float>(b.bottom - (p.v - fit.v - 0.5) / fit.s)};
}

hostsdk::DialogPoint ArtToPreview(const RealPoint& p) {
    const RealMatrix m = ShadowPreviewMatrix();
    // The cast cuts off the fraction, and the half pixel contained in the matrix turns that into
    // rounding for positive positions: 59.7 becomes 60.2 and then 60.
    return hostsdk::DialogPoint{static_cast<int32_t>(m.a * p.h + m.c * p.v + m.tx),
                                static_cast<int32_t>(m.b * p.h + m.d * p.v + m.ty)};
}

bool HandleActive(int32_t corner) {
    // All four corners can be dragged for the perspective shadow and the edge offset, only corners
    // 0 and 1 for the cast shadow, and none for the drop and box shadows. Hit testing and drawing
    // both ask here.
    const int32_t f = gSettings->shadowFunction;
    if (f == kPerspectiveShadow || f == kEdgeOffsetShadow) return true;
    return f == kCastShadow && corner <= 1;
}

bool IsPointInShadowBox(const hostsdk::DialogPoint& point) {
    const int32_t f = gSettings->shadowFunction;
    // For the cast shadow and the edge offset the box cannot be dragged as a whole, only by its
    // handles.
    if (f != kDropShadow && f != kBoxShadow && f != kPerspectiveShadow) return false;
    const RealPoint p = PreviewToArt(point);
    const RealPoint& c0 = gShadow.boxCorners[0];
    const RealPoint& c2 = gShadow.boxCorners[2];
    // Corners 0 and 2 are opposite each other. The minimum and maximum make the test work
    // whichever of the two is the lower or the left one.
    return p.h >= std::min(c0.h, c2.h) && p.h <= std::max(c0.h, c2.h) && p.v >= std::min(c0.v, c2.v) &&
           p.v <= std::max(c0.v, c2.v);
}

// The numeric settings back at their factory values, shown and applied;
// the preview is not asked to redraw (a failing draw would loop).
void ResetShadowValues() {
    SettingsBlock& s = *gSettings;
    // The new values go into the settings and into the items without a notification, since the
    // preview's handler would ask for another draw. Function, colour and join type are left alone.
    s.shadowWidthOffset = s.shadowHeightOffset = kFactoryOffset;
    s.shadowScale = 80;
    s.shadowEdgeOffset = kFactoryOffset;
    s.shadowEdgeMiterLimit = 4.0f;
    if (ItemRef i = Item(kShadowWidthOffsetItem)) sADMItem->ItemSetFloatValue(i, s.shadowWidthOffset);
    if (ItemRef i = Item(kShadowHeightOffsetItem)) sADMItem->ItemSetFloatValue(i, s.shadowHeightOffset);
    if (ItemRef i = Item(kShadowScaleItem)) sADMItem->ItemSetFloatValue(i, s.shadowScale);
    if (ItemRef i = Item(kShadowEdgeOffsetItem)) sADMItem->ItemSetFloatValue(i, s.shadowEdgeOffset);
    if (ItemRef i = Item(kShadowMiterLimitItem)) sADMItem->ItemSetFloatValue(i, s.shadowEdgeMiterLimit);
    ApplyShadowTransform();
}

void DrawShadowArt(hostsdk::DrawArtData* data) {
    // Drawn from the bottom up: the shadow, then its sides, then the art on top of both. Art that
    // no longer exists is skipped, so a preview that is only partly made can still be drawn.
    data->matrix = ShadowDrawMatrix();
    if (Valid(gShadow.shadowCopy)) DrawArtInPreview(data, gShadow.shadowCopy, 0);
    const int32_t f = gSettings->shadowFunction;
    if ((f == kBoxShadow || f == kPerspectiveShadow) && Valid(gShadow.sideGroup))
        DrawArtInPreview(data, gShadow.sideGroup, 0);
    // Walked backwards, so the first copy in the list is drawn last and lies on top.
    for (auto copy = gShadow.artCopies.rbegin(); copy != gShadow.artCopies.rend(); ++copy)
        if (Valid(*copy)) DrawArtInPreview(data, *copy, 0);
}

void DrawShadowBox(hostsdk::DrawerRef drawer) {
    const hostsdk::DialogRGB blue{0, 0, 65535};
    sADMDrawer->DrawerSetRGBColour(drawer, &blue);
    for (int32_t i = 0; i < 4; ++i) {
        const hostsdk::DialogPoint a = ArtToPreview(gShadow.boxCorners[i]);
        // The modulo joins corner 3 back to corner 0 and so closes the box.
        const hostsdk::DialogPoint b = ArtToPreview(gShadow.boxCorners[(i + 1) % 4]);
        sADMDrawer->DrawerDrawLine(drawer, &a, &b);
        const hostsdk::DialogRect square{a.h - 3, a.v - 3, a.h + 3, a.v + 3};
        // A filled square marks a corner that can be dragged, an empty frame one that cannot.
        if (HandleActive(i)) {
            sADMDrawer->DrawerFillRect(drawer, &square);
        } else {
            sADMDrawer->DrawerFrameRect(drawer, &square);
        }
    }
}

}  // namespace

// ---- Matrices ----------------------------------------------------------------------------

RealMatrix ShadowPreviewMatrix() {
    const PreviewFit fit = FitPreview();
    const hostsdk::RealRect& b = gShadow.artBounds;
    const double s = fit.s;
    // The negative fourth factor turns the upward art axis into the downward preview axis. For art
    // of 100 by 50 with its lower left corner at the origin in a usable area of 200 by 200, the
    // bottom lands at 120.5 and the top at 80.5.
    return RealMatrix{static_cast<float>(s), 0, 0, static_cast<float>(-s),
                      static_cast<float>(-s * b.left + fit.a + 0.5), static_cast<float>(s * b.bottom + fit.v + 0.5)};
}

RealMatrix ShadowDrawMatrix() {
    const PreviewFit fit = FitPreview();
    const hostsdk::RealRect& b = gShadow.artBounds;
    const double s = fit.s;
    // Differs from ShadowPreviewMatrix only in the sign of the vertical factor. This one goes to
    // the art drawing, the other to the box and the mouse; they cannot be exchanged.
    return RealMatrix{static_cast<float>(s), 0, 0, static_cast<float>(s),
                      static_cast<float>(-s * b.left + fit.a + 0.5), static_cast<float>(s * b.bottom + fit.v + 0.5)};
}

int32_t HitShadowHandle(const hostsdk::DialogPoint& point) {
    int32_t hit = -1;
    for (int32_t i = 0; i < 4; ++i) {
        if (!HandleActive(i)) continue;
        const hostsdk::DialogPoint c = ArtToPreview(gShadow.boxCorners[i]);
        // The search goes on after a hit, so where corners lie on top of each other the one with
        // the highest index wins.
        if (std::abs(point.h - c.h) <= kHandleReach && std::abs(point.v - c.v) <= kHandleReach) hit = i;
    }
    return hit;
}

// ---- The dialog ------------------------------------------------------------------------------

int32_t RunShadowDialog() {
    // Clears what an earlier run may have left, such as a drag that never saw its release.
    gInitFailure = 0;
    gDragMode = 0;
    gLastDrawFailure = 0;
    const int32_t ended = sADMDialog->DialogModal(gSettings->pluginRef, kShadowDialogName, kShadowDialogResource, 0,
                                                  InitShadowDialog, nullptr);
    gShadowDialog = nullptr;
    // Tested first, because a failed init ends the dialog with the Cancel item and would otherwise
    // look like the user's cancel.
    if (gInitFailure != 0) return gInitFailure;
    // Items 1 and 2 are hidden: an end by any item but OK is a cancel.
    return ended == kShadowOkItem ? 0 : UserCanceled;
}

// Nothing may be thrown into the host from here, so the whole body runs in CatchErrors. The order
// inside matters: items are built, then filled, then given their handlers, and only then is the
// first notification sent.
hostsdk::HostError InitShadowDialog(hostsdk::DialogRef dialog) noexcept {
    gShadowDialog = dialog;
    gInitFailure = CatchErrors([dialog] {
        SettingsBlock& s = *gSettings;
        gShadow.ShadowMatrix = RealMatrix{1, 0, 0, 1, 0, 0};
        BuildDialog(dialog, kShadowLayout);
        ShowItem(Item(kShadowHiddenDefaultItem), false);
        ShowItem(Item(kShadowHiddenCancelItem), false);
        // Must be known before the first preview notification at the end of this function, since
        // the fitting of the art reads it.
        if (ItemRef preview = Item(kShadowPreviewItem)) sADMItem->ItemGetLocalRect(preview, &gPreviewRect);
        for (int32_t id = kShadowDropItem; id <= kShadowEdgeItem; ++id)
            SetItemBool(Item(id), id == kShadowDropItem + s.shadowFunction);
        const int32_t units = DocumentUnits();
        SetRealItem(kShadowWidthOffsetItem, units, -kLargestOffset, kLargestOffset, s.shadowWidthOffset);
        SetRealItem(kShadowHeightOffsetItem, units, -kLargestOffset, kLargestOffset, s.shadowHeightOffset);
        // A percentage whose lower limit stays above zero, so the shadow cannot be scaled down to
        // nothing.
        SetRealItem(kShadowScaleItem, hostsdk::kUnitPercent, 1.1f, 1000, s.shadowScale);
        SetRealItem(kShadowEdgeOffsetItem, units, 0, kLargestOffset, s.shadowEdgeOffset);
        // A stored join that is not one of the known keys becomes the round join before the popup
        // is filled with it as its choice.
        if (!IsJoinTypeKey(s.shadowEdgeJoin)) CopyUtf8Cut(s.shadowEdgeJoin, sizeof s.shadowEdgeJoin, kRoundJoinKey);
        RaiseIfError(FillPopup(dialog, kShadowJoinItem, s.shadowEdgeJoin, kJoinPopupList, true));
        SetRealItem(kShadowMiterLimitItem, 0, 1, 500, s.shadowEdgeMiterLimit);

        SetItemNotify(Item(kShadowHiddenDefaultItem), EmptyNotify);
        SetItemNotify(Item(kShadowHiddenCancelItem), EmptyNotify);
        SetItemNotify(Item(kShadowOkItem), SaveShadowSettings);
        SetItemNotify(Item(kShadowCancelItem), CancelShadowDialog);
        for (int32_t id = kShadowDropItem; id <= kShadowEdgeItem; ++id) {
            SetItemNotify(Item(id), OnShadowFunctionChanged);
            if (ItemRef button = Item(id)) sADMItem->ItemSetDrawProc(button, DrawShadowFunctionButton);
        }
        if (ItemRef frame = Item(kShadowFunctionFrameItem)) sADMItem->ItemSetDrawProc(frame, DrawShadowFunctionFrame);
        for (int32_t id : {kShadowWidthOffsetItem, kShadowHeightOffsetItem, kShadowScaleItem, kShadowEdgeOffsetItem,
                           kShadowJoinItem, kShadowMiterLimitItem})
            SetItemNotify(Item(id), OnShadowValueChanged);
        if (ItemRef swatch = Item(kShadowSwatchItem)) {
            SetItemNotify(swatch, OnShadowColorSwatch);
            sADMItem->ItemSetDrawProc(swatch, DrawShadowColorSwatch);
            sADMItem->ItemSetTrackProc(swatch, TrackShadowColorSwatch);
            sADMItem->ItemSetMask(swatch, kSwatchTrackMask);
        }
        if (ItemRef preview = Item(kShadowPreviewItem)) {
            SetItemNotify(preview, OnShadowPreviewNotify);
            sADMItem->ItemSetDrawProc(preview, DrawShadowPreview);
            sADMItem->ItemSetTrackProc(preview, TrackShadowPreview);
            sADMItem->ItemSetMask(preview, kPreviewTrackMask);
        }
        // The join first, so that the function's notification makes the preview once.
        if (ItemRef join = Item(kShadowJoinItem)) TakeJoinChoice(join);
        const int32_t f = s.shadowFunction;
        // A stored function outside the known range falls to the edge offset.
        // OnShadowFunctionChanged then writes the function back from the button's id, which also
        // puts the setting right.
        NotifyItem(f >= 0 && f <= kCastShadow ? kShadowDropItem + f : kShadowEdgeItem);
    });
    // A failed init closes the dialog at once; the cause stays in gInitFailure for
    // RunShadowDialog.
    if (gInitFailure != 0) sADMDialog->DialogEndModal(dialog, kShadowCancelItem);
    return hostsdk::kNoError;
}

void OnShadowFunctionChanged(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        // The buttons have consecutive ids in the order of the functions, so the distance from the
        // first one is the function's number.
        const int32_t f = sADMItem->ItemGetID(item) - kShadowDropItem;
        gSettings->shadowFunction = f;
        // The five buttons act as one group: the chosen one is switched on and the other four off.
        // DrawShadowFunctionButton reads this state.
        for (int32_t id = kShadowDropItem; id <= kShadowEdgeItem; ++id)
            SetItemBool(Item(id), id == kShadowDropItem + f);
        // The three id ranges hold the options of different functions: offsets for all but the
        // edge offset, the scale for the perspective shadow only, and the edge, join and miter
        // fields for the edge offset only. The loops rely on the ids in each range being
        // consecutive.
        for (int32_t id = kShadowWidthMarkItem; id <= kShadowHeightOffsetItem; ++id)
            ShowItem(Item(id), f != kEdgeOffsetShadow);
        for (int32_t id = kShadowScaleLabelItem; id <= kShadowPercentItem; ++id)
            ShowItem(Item(id), f == kPerspectiveShadow);
        for (int32_t id = kShadowEdgeOffsetItem; id <= kShadowMiterLimitItem; ++id)
            ShowItem(Item(id), f == kEdgeOffsetShadow);
        Invalidate(kShadowOptionsFrameItem);
        // The preview is refreshed through its own handler, which applies the transformation
        // before it asks for a redraw.
        NotifyItem(kShadowPreviewItem);
    });
}

void OnShadowValueChanged(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        const int32_t id = sADMItem->ItemGetID(item);
        if (id == kShadowJoinItem) {
            TakeJoinChoice(item);
        } else {
            const float value = sADMItem->ItemGetFloatValue(item);
            // Leaves before the preview is notified, so a value that is not a number changes
            // neither the setting nor the picture.
            if (!std::isfinite(value)) return;
            switch (id) {
                case kShadowWidthOffsetItem: s.shadowWidthOffset = value; break;
                case kShadowHeightOffsetItem: s.shadowHeightOffset = value; break;
                case kShadowScaleItem: s.shadowScale = value; break;
                case kShadowEdgeOffsetItem: s.shadowEdgeOffset = value; break;
                case kShadowMiterLimitItem: s.shadowEdgeMiterLimit = value; break;
                default: break;
            }
        }
        NotifyItem(kShadowPreviewItem);
    });
}

void OnShadowPreviewNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        // Has to come before the redraw request, so that the draw finds the new shadow. If it
        // fails, nothing is invalidated and the old picture stays.
        RaiseIfError(ApplyShadowTransform());
        sADMItem->ItemInvalidate(item);
        // The swatch is redrawn too, because its gamut warning depends on the colour state kept in
        // gShadow.
        Invalidate(kShadowSwatchItem);
    });
}

void SaveShadowSettings(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        // Stored before the dialog ends: if storing raises, the line below is not reached and the
        // dialog stays open with the user's values.
        RaiseIfError(StoreSettings({"ShadowFunction", "ShadowColor", "ShadowWidthOffset", "ShadowHeightOffset",
                                    "ShadowScale", "ShadowEdgeOffset", "ShadowEdgeJoin", "ShadowEdgeMiterLimit"}));
        sADMDialog->DialogEndModal(gShadowDialog, kShadowOkItem);
    });
}

void CancelShadowDialog(ItemRef item, NotifierRef notifier) noexcept {
    // Ends with the Cancel item, which RunShadowDialog turns into UserCanceled.
    HandleItemNotify(item, notifier, true, [] { sADMDialog->DialogEndModal(gShadowDialog, kShadowCancelItem); });
}

// ---- The swatch ------------------------------------------------------------------------------

void OnShadowColorSwatch(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        // A click on the warning shows its explanation and does not open the colour chooser. The
        // flag is cleared first, so the next click starts afresh.
        if (gGamutWarningClicked) {
            gGamutWarningClicked = false;
            ShowCautionInfo(kGamutCaution);
            return;
        }
        ColourRGB16& c = gSettings->shadowColor;
        const hostsdk::DialogRGB seed{c.red, c.green, c.blue};
        hostsdk::DialogRGB chosen = seed;
        // A cancelled chooser leaves the colour as it was.
        if (sADMBasic->ChooseColour == nullptr || sADMBasic->ChooseColour(-1, -1, &seed, &chosen) == 0) return;
        c = ColourRGB16{chosen.red, chosen.green, chosen.blue};
        // The new colour is already in the settings at this point, so the preview's handler works
        // with it.
        NotifyItem(kShadowPreviewItem);
    });
}

int32_t TrackShadowColorSwatch(ItemRef item, hostsdk::TrackerRef tracker) noexcept {
    hostsdk::DialogRect r{};
    sADMItem->ItemGetLocalRect(item, &r);
    hostsdk::DialogPoint at{};
    sADMTracker->TrackerGetPoint(tracker, &at);
    // The left half opens the chooser; the right half holds the gamut warning when it is shown.
    if (at.h <= r.left + (r.right - r.left) / 2) {
        gGamutWarningClicked = false;
        return 1;
    }
    if (!gShadow.colorInGamut) {
        gGamutWarningClicked = true;
        return 1;
    }
    return 0;
}

void DrawShadowColorSwatch(ItemRef item, hostsdk::DrawerRef drawer) noexcept {
    hostsdk::DialogRect r{};
    sADMItem->ItemGetLocalRect(item, &r);
    // The whole item is cleared first, so a warning from an earlier draw disappears once the
    // colour is back in gamut.
    sADMDrawer->DrawerSetColour(drawer, hostsdk::kColourBackground);
    sADMDrawer->DrawerFillRect(drawer, &r);
    const int32_t middle = r.left + (r.right - r.left) / 2;
    const hostsdk::DialogRect left{r.left, r.top, middle, r.bottom};
    // A disabled swatch shows only a grey frame, with neither the colour nor the warning.
    if (sADMItem->ItemIsEnabled(item) == 0) {
        const hostsdk::DialogRGB grey{0x8000, 0x8000, 0x8000};
        sADMDrawer->DrawerSetRGBColour(drawer, &grey);
        sADMDrawer->DrawerFrameRect(drawer, &left);
        return;
    }
    const ColourRGB16& c = gSettings->shadowColor;
    const hostsdk::DialogRGB colour{c.red, c.green, c.blue};
    sADMDrawer->DrawerSetRGBColour(drawer, &colour);
    sADMDrawer->DrawerFillRect(drawer, &left);
    // The gamut warning in the right half, its top-left corner at the middle of the top edge.
    if (!gShadow.colorInGamut) {
        const hostsdk::DialogPoint at{middle, r.top};
        sADMDrawer->DrawerDrawPictureAt(drawer, gSettings->pluginRef, kGamutPicture, &at);
    }
}

// ---- The function buttons ------------------------------------------------------------------

void DrawShadowFunctionButton(ItemRef item, hostsdk::DrawerRef drawer) noexcept {
    hostsdk::DialogRect r{};
    sADMItem->ItemGetLocalRect(item, &r);
    const int32_t index = sADMItem->ItemGetID(item) - kShadowDropItem;
    // Guards the label table: an item outside the five function buttons would index past its end.
    if (index < 0 || index > kShadowEdgeItem - kShadowDropItem) return;
    // The chosen function: white and sunken; the others raised on the window's colour.
    const bool chosen = sADMItem->ItemGetBooleanValue(item) != 0;
    sADMDrawer->DrawerSetColour(drawer, chosen ? hostsdk::kColourWhite : hostsdk::kColourBackground);
    sADMDrawer->DrawerFillRect(drawer, &r);
    if (chosen) {
        sADMDrawer->DrawerDrawSunkenRect(drawer, &r);
    } else {
        sADMDrawer->DrawerDrawRaisedRect(drawer, &r);
    }
    const hostsdk::DialogPoint at{r.left, r.top};
    sADMDrawer->DrawerDrawPictureAt(drawer, gSettings->pluginRef, kFirstFunctionPicture + index, &at);
    const char* label = Localize(kFunctionLabels[index]);
    sADMDrawer->DrawerSetFont(drawer, kNormalFont);
    // The normal font is set before measuring because the width is that of the current font. A
    // label wider than the button switches to the small one.
    if (sADMDrawer->DrawerGetTextWidth(drawer, label) > r.right - r.left) sADMDrawer->DrawerSetFont(drawer, kSmallFont);
    sADMDrawer->DrawerSetColour(drawer, hostsdk::kColourBlack);
    const hostsdk::DialogRect band{r.left, r.bottom - kLabelHeight, r.right, r.bottom};
    sADMDrawer->DrawerDrawTextCentered(drawer, label, &band);
}

void DrawShadowFunctionFrame(ItemRef item, hostsdk::DrawerRef drawer) noexcept {
    hostsdk::DialogRect r{};
    sADMItem->ItemGetLocalRect(item, &r);
    sADMDrawer->DrawerDrawSunkenRect(drawer, &r);
}

// ---- The preview ------------------------------------------------------------------------------

void DrawShadowPreview(ItemRef item, hostsdk::DrawerRef drawer) noexcept {
    const int32_t code = CatchErrors([&] {
        // The two callbacks draw the art and then the box with its handles; both read their state
        // from gShadow and the settings.
        DrawArtPreview(drawer, gPreviewRect.right - gPreviewRect.left, gPreviewRect.bottom - gPreviewRect.top,
                       DrawShadowArt, DrawShadowBox, PreviewGround::kWhiteSunken);
    });
    (void)item;
    if (code == 0) {
        // Forgets the last failure after a good draw, so the same one is reported again if it
        // comes back later.
        gLastDrawFailure = 0;
        return;
    }
    // The preview stays empty; one report for a failure that persists.
    ResetShadowValues();
    // The host can ask for a draw many times. The same code in a row is reported once, while a
    // different code is reported at once.
    if (code != gLastDrawFailure) ReportUnlessCanceled(code);
    gLastDrawFailure = code;
}

int32_t TrackShadowPreview(ItemRef item, hostsdk::TrackerRef tracker) noexcept {
    ReportUnlessCanceled(CatchErrors([&] {
        const int32_t action = sADMTracker->TrackerGetAction(tracker);
        hostsdk::DialogPoint point{};
        sADMTracker->TrackerGetPoint(tracker, &point);
        const RealPoint p = PreviewToArt(point);
        const SettingsBlock& s = *gSettings;
        // A press only records the starting state and the kind of drag; values change with the
        // moves that follow.
        if (action == hostsdk::kTrackLeftDown) {
            gPressPoint = p;
            const RealPoint* c = gShadow.boxCorners;
            // Corners 0 and 1 differ in their horizontal position and corners 0 and 3 in their
            // vertical one, so these two means give the centre of the box.
            gBoxCentre = RealPoint{(c[0].h + c[1].h) / 2, (c[0].v + c[3].v) / 2};
            gStartWidth = s.shadowWidthOffset;
            gStartHeight = s.shadowHeightOffset;
            gStartEdge = s.shadowEdgeOffset;
            gDragHandle = HitShadowHandle(point);
            // Handles come before the box: a press near an active corner drags that corner even
            // when it also lies inside the box.
            gDragMode = gDragHandle >= 0 ? 2 : IsPointInShadowBox(point) ? 1 : 0;
            sADMItem->ItemSetCursorID(item, s.pluginRef,
                                      gDragMode == 2   ? kShadowHandleCursor
                                      : gDragMode == 1 ? kShadowBoxDragCursor
                                                      : kShadowPlainCursor);
            return;
        }
        const bool released = action == hostsdk::kTrackLeftUp;
        // Without a drag the mouse only picks the cursor, following the same order of handle, box
        // and empty area as a press.
        if (gDragMode == 0) {
            const int32_t cursor = HitShadowHandle(point) >= 0 ? kShadowHandleCursor
                                   : IsPointInShadowBox(point) ? kShadowBoxCursor
                                                               : kShadowPlainCursor;
            sADMItem->ItemSetCursorID(item, s.pluginRef, cursor);
            return;
        }
        const int32_t f = s.shadowFunction;
        // Moving the box and pulling a cast shadow's handle both change the two offsets by the
        // distance from the press point: a start width of 14 pulled 20 points to the right gives
        // 34.
        if (gDragMode == 1 || f == kCastShadow) {
            SetValueAndNotify(kShadowWidthOffsetItem, gStartWidth + (p.h - gPressPoint.h));
            SetValueAndNotify(kShadowHeightOffsetItem, gStartHeight + (p.v - gPressPoint.v));
        } else if (f == kPerspectiveShadow) {
            const hostsdk::RealRect& b = gShadow.artBounds;
            const double W = static_cast<double>(b.right) - b.left, H = static_cast<double>(b.top) - b.bottom;
            // An axis without extent gives no scale.
            double scale = 0;
            // The factor 200 is 100 percent times two, as the distance is measured from the centre
            // and compared with the full width. At 40 points from the centre of art 100 wide the
            // scale is 80 percent. The larger of the two axes counts, and either side of the
            // centre gives the same result.
            if (W > 0) scale = std::max(scale, std::fabs(200.0 * (p.h - gBoxCentre.h) / W));
            if (H > 0) scale = std::max(scale, std::fabs(200.0 * (p.v - gBoxCentre.v) / H));
            if (W > 0 || H > 0) SetValueAndNotify(kShadowScaleItem, static_cast<float>(scale));
        } else if (f == kEdgeOffsetShadow) {
            // Both distances are positive when the corner is pulled outwards: corners 1 and 2 are
            // on the right, corners 0 and 1 at the top. The larger one is added, so corner 1 moved
            // by 6 to the right and 2 up widens the offset by 6.
            const float dx = (gDragHandle == 1 || gDragHandle == 2) ? p.h - gPressPoint.h : gPressPoint.h - p.h;
            const float dy = (gDragHandle == 0 || gDragHandle == 1) ? p.v - gPressPoint.v : gPressPoint.v - p.v;
            SetValueAndNotify(kShadowEdgeOffsetItem, gStartEdge + std::max(dx, dy));
        }
        // Cleared only after the values were updated, so the position of the release still counts.
        if (released) gDragMode = 0;
    }));
    return 0;
}

}  // namespace plexant
