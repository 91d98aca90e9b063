// The register-mark dialog in its three layouts with their notify and OK
// procs, and the recommended mark size.
//
// Divisions: state and helpers; recommended size; notify procs; OK procs;
// init procs.
#include "tools/register_mark_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/plot_units.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/register_mark.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::DialogRef;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;

// Millimetres are rounded to this before whole or tenth millimetres are
// taken: float points of a typed whole millimetre lie a hair above it.
constexpr double kMmRounding = 1e-3;
constexpr float kOneMm = kMillimetrePt;
constexpr float kFiveMm = static_cast<float>(5 * kPointsPerMm);
// The mark sizes and line widths the items take, in points.
constexpr float kLeastRollMarkSize = 11.338583f;       // 4 mm
constexpr float kLargestRollMarkSize = 113.38866f;     // 40 mm (40.001)
constexpr float kLargestFlatbedMarkSize = 85.042206f;  // 30 mm (30.001)
constexpr float kLeastLineWidth = 0.8503937f;          // 0.3 mm
constexpr float kLeastFatLineWidth = 1.4173229f;       // 0.5 mm
constexpr float kLineWidthStep = 0.28346458f;          // 0.1 mm

constexpr int32_t kSizeFlagCursor = 130;


// Preview pictures.
constexpr int32_t kOuterPicture = 206, kInnerPicture = 207, kOuterArrowPicture = 449, kInnerArrowPicture = 448;
constexpr int32_t kSquarePicture = 389, kSquareArrowPicture = 450;

// ---- State and helpers -----------------------------------------------------------------------

DialogRef DialogOf(ItemRef item) { return item != nullptr ? sADMItem->ItemGetDialog(item) : nullptr; }

// An item the dialog lacks reads as 0, so procs shared by several layouts need no checks of their
// own.
float FloatOf(DialogRef dialog, int32_t id) {
    ItemRef item = DialogItem(dialog, id);
    return item != nullptr ? sADMItem->ItemGetFloatValue(item) : 0.0f;
}
int32_t IntOf(DialogRef dialog, int32_t id) {
    ItemRef item = DialogItem(dialog, id);
    return item != nullptr ? sADMItem->ItemGetIntValue(item) : 0;
}
bool On(DialogRef dialog, int32_t id) { return ItemBool(DialogItem(dialog, id)) != 0; }
// Differs from On for a box that is ticked but disabled: the tick is kept there, yet it must not
// count.
bool OnAndEnabled(DialogRef dialog, int32_t id) {
    ItemRef item = DialogItem(dialog, id);
    return item != nullptr && sADMItem->ItemGetBooleanValue(item) != 0 && sADMItem->ItemIsEnabled(item) != 0;
}
void SetText(DialogRef dialog, int32_t id, const char* text) {
    if (ItemRef item = DialogItem(dialog, id)) sADMItem->ItemSetText(item, text);
}
void EnableItems(DialogRef dialog, std::initializer_list<int32_t> ids, bool enable) {
    for (int32_t id : ids) EnableItem(DialogItem(dialog, id), enable);
}
// Runs the item's notify proc from code, with a null notifier. The procs use this to refresh the
// preview and dependent items, so an item needs its proc attached before this is called on it.
void SendUserChange(DialogRef dialog, int32_t id) {
    if (ItemRef item = DialogItem(dialog, id)) sADMItem->ItemNotify(item, nullptr);
}
void SetPicture(DialogRef dialog, int32_t picture) {
    if (ItemRef item = DialogItem(dialog, kTomboPreviewItem)) sADMItem->ItemSetPictureID(item, picture);
}

// A spin edit showing points in the ruler's unit (or none), with its limits.
void SetupLength(ItemRef item, bool inches, float least, float largest, float step, float value) {
    if (item == nullptr) return;
    sADMItem->ItemSetUnits(item, inches ? hostsdk::kUnitInches : hostsdk::kUnitMillimetres);
    sADMItem->ItemSetMinFloatValue(item, least);
    sADMItem->ItemSetMaxFloatValue(item, largest);
    sADMItem->ItemSetSmallIncrement(item, step);
    sADMItem->ItemSetFloatValue(item, value);
}
// Used for the division counts. The limits passed in should agree with those in
// ValidateTomboSettings, or a count accepted here is replaced the next time the command runs.
void SetupCount(ItemRef item, int32_t least, int32_t largest, int32_t value) {
    if (item == nullptr) return;
    sADMItem->ItemSetUnits(item, 0);
    sADMItem->ItemSetMinIntValue(item, least);
    sADMItem->ItemSetMaxIntValue(item, largest);
    sADMItem->ItemSetSmallIncrement(item, 1.0f);
    sADMItem->ItemSetIntValue(item, value);
}

// The init proc's failure, reported there; the command stops on it.
int32_t gInitFailure = 0;

float MmOf(float points) { return static_cast<float>(points * kMmPerPoint); }

}  // namespace

// The host may not supply GetAppUnits; millimetres are then assumed.
bool RulerInInches() { return sADMBasic->GetAppUnits != nullptr && sADMBasic->GetAppUnits() == hostsdk::kUnitInches; }

int32_t RunTomboDialog() {
    // The flatbed test comes first and wins if a model answers to both. The same order of families
    // matters in RecommendedTomboSize, which reads items of the layout chosen here.
    const hostsdk::DialogInitProc init = UsesFlatbedMarkSearch() != 0 ? InitTomboDialogFlatbed
                                         : IsTarnexModel() != 0      ? InitTomboDialogLargeFlatbed
                                                                     : InitTomboDialogRoll;
    // Clears what an earlier run left, or an old failure would end this run too.
    gInitFailure = 0;
    const int32_t ended = sADMDialog->DialogModal(gSettings->pluginRef, kTomboDialogName, kTomboDialogResource, 0,
                                                  init, nullptr);
    // A failed init closes the dialog through the Cancel item, so the failure has to be looked at
    // first; otherwise it would pass for a cancel by the user. Any ending other than OK counts as
    // canceled.
    if (gInitFailure != 0) return gInitFailure;
    return ended == kTomboOkItem ? 0 : UserCanceled;
}

// Rounds up, but not for float noise: 10.0000003 mm becomes 9.9990003 before the ceiling and stays
// 10 mm, while 10.2 mm becomes 11 mm. The result is in points again.
float CeilToWholeMillimetre(float points) {
    return static_cast<float>(std::ceil(points * kMmPerPoint - kMmRounding) * kPointsPerMm);
}

// The allowance is added in tenths of a millimetre here, so a line of 0.49999999 mm counts
// 5.0009999 tenths and stays 0.5 mm. A line of 0.57 mm drops to 0.5 mm.
float FloorToTenthMillimetre(float points) {
    return static_cast<float>(std::floor(points * kMmPerPoint * 10 + kMmRounding) / 10 * kPointsPerMm);
}

// ---- Recommended size ---------------------------------------------------------------------------

int32_t RecommendedTomboSize(DialogRef dialog) {
    // Returns whole millimetres, worked out from the items as they stand in the dialog and the
    // base size in the settings. The command therefore has to measure the base before it opens the
    // dialog.
    const SettingsBlock& s = *gSettings;
    // With middle marks supported the size follows the line width alone, at ten times its value: a
    // 0.5 mm line gives 5 mm and a 0.72 mm line gives 8 mm. The base size plays no part on these
    // models.
    if (SupportsMidRegisterMarks() != 0)
        return static_cast<int32_t>(std::ceil(FloatOf(dialog, kTomboLineWidthItem) * kMmPerPoint * 10 - kMmRounding));
    float w = static_cast<float>(s.tomboBaseWidth), h = static_cast<float>(s.tomboBaseHeight);
    const bool flatbedSeries = UsesFlatbedMarkSearch() != 0;
    // A disabled separation box (outer corners on the flatbed series) divides nothing.
    if (flatbedSeries && OnAndEnabled(dialog, kTomboSeparationItem)) {
        // The lower bound of 1 avoids a division by zero when the count item is missing or reads
        // 0.
        const float n = static_cast<float>(std::max(1, IntOf(dialog, kTomboSepCountItem)));
        if (On(dialog, kTomboSepWidthRadioItem)) w /= n;
        else h /= n;
    }
    // The longer side after the division decides. Taking off the rounding keeps a side of exactly
    // 200 mm in the lowest step although its float value may lie just above.
    const double longest = MmOf(std::max(w, h)) - kMmRounding;
    if (IsTarnexModel() != 0) return 10;
    if (flatbedSeries) {
        // A 600 by 400 mm base split in 2 across its width leaves 300 by 400 mm, so the longer
        // side is 400 mm and the size is 10 mm. Undivided, 600 mm would give 15 mm.
        return longest <= 200 ? 5 : longest <= 500 ? 10 : longest <= 1000 ? 15 : longest <= 1500 ? 20 : 30;
    }
    return longest <= 200 ? 4 : longest <= 500 ? 8 : longest <= 1000 ? 15 : longest <= 2000 ? 25 : 35;
}

// Call this after any change to an item the recommendation depends on, since it reads the dialog
// afresh. It sets both the text and the flag that warns of a size that is too small.
void ShowRecommendedTomboSize(DialogRef dialog) {
    const int32_t recommended = RecommendedTomboSize(dialog);
    // The flatbed layout has its own size item, for squares; the other two share kTomboSizeItem.
    const double entered =
        FloatOf(dialog, UsesFlatbedMarkSearch() != 0 ? kTomboSquareSizeItem : kTomboSizeItem) * kMmPerPoint;
    char text[512];
    int32_t shownSize = 0;
    if (RulerInInches()) {
        // Rounds down to hundredths of an inch: 10 mm is 0.3937 in and is shown as 0.39 in.
        std::snprintf(text, sizeof text, "%s:  %.2f in", Localize("<kTomboRecommendSizeText>"),
                      std::floor(recommended / kMmPerInch * 100) / 100);
        // Rounds up to make good what the text above cut off. A user who types the advised 0.39 in
        // has 9.906 mm, which counts as 10 mm and raises no flag.
        shownSize = static_cast<int32_t>(std::ceil(entered - kMmRounding));
    } else {
        std::snprintf(text, sizeof text, "%s:  %d mm", Localize("<kTomboRecommendSizeText>"),
                      static_cast<int>(recommended));
        // Nearest whole millimetre, so 9.6 mm counts as 10 mm.
        shownSize = static_cast<int32_t>(entered + 0.5);
    }
    SetText(dialog, kTomboRecommendTextItem, text);
    // Both numbers are in whole millimetres by now, also with an inch ruler. An equal or larger
    // size hides the flag.
    ShowItem(DialogItem(dialog, kTomboSizeFlagItem), recommended > shownSize);
}

// ---- Notify procs -------------------------------------------------------------------------------

namespace {

// Shared by both corner radios. The dialog does not make them exclusive by itself here: each is
// set by comparing its id with the one that was clicked. The proc is noexcept, as are the other
// notify procs, so an exception that got out of HandleItemNotify would end the program.
void OnTomboShapeNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        const DialogRef dialog = DialogOf(item);
        const int32_t id = sADMItem->ItemGetID(item);
        SetItemBool(DialogItem(dialog, kTomboOuterRadioItem), id == kTomboOuterRadioItem);
        SetItemBool(DialogItem(dialog, kTomboInnerRadioItem), id == kTomboInnerRadioItem);
        SendUserChange(dialog, kTomboPreviewItem);
    });
}

// The separation group and the preview for the chosen flatbed shape.
void ApplyFlatbedShape(DialogRef dialog) {
    if (On(dialog, kTomboSquareRadioItem)) {
        // The box must be enabled before its notify proc runs. That proc then enables the
        // direction and count items according to the tick, and refreshes the recommended size.
        EnableItem(DialogItem(dialog, kTomboSeparationItem), true);
        SendUserChange(dialog, kTomboSeparationItem);
    } else if (On(dialog, kTomboFlatbedOuterRadioItem)) {
        // Outer corners cannot be divided, so the whole group goes grey. The box keeps its tick
        // and comes back with it when squares are chosen again, which is why RecommendedTomboSize
        // asks for enabled as well as on.
        EnableItems(dialog,
                    {kTomboSeparationItem, kTomboSepLabelItem, kTomboSepWidthRadioItem, kTomboSepHeightRadioItem,
                     kTomboSepCountLabelItem, kTomboSepCountItem},
                    false);
    }
    SendUserChange(dialog, kTomboPreviewItem);
}

// Sets the two radios first, because ApplyFlatbedShape reads the shape from them.
void OnTomboFlatbedShapeNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        const DialogRef dialog = DialogOf(item);
        const int32_t id = sADMItem->ItemGetID(item);
        SetItemBool(DialogItem(dialog, kTomboSquareRadioItem), id == kTomboSquareRadioItem);
        SetItemBool(DialogItem(dialog, kTomboFlatbedOuterRadioItem), id == kTomboFlatbedOuterRadioItem);
        ApplyFlatbedShape(dialog);
    });
}

void UpdateTomboShapePicture(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        const DialogRef dialog = DialogOf(item);
        // The middle-mark option disables the direction mark without clearing its tick, so a plain
        // On would show an arrow that does not apply.
        const bool arrow = OnAndEnabled(dialog, kTomboDirectionMarkItem);
        if (On(dialog, kTomboOuterRadioItem)) SetPicture(dialog, arrow ? kOuterArrowPicture : kOuterPicture);
        else if (On(dialog, kTomboInnerRadioItem)) SetPicture(dialog, arrow ? kInnerArrowPicture : kInnerPicture);
    });
}

void UpdateFlatbedShapePicture(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        const DialogRef dialog = DialogOf(item);
        // No proc of the flatbed layout disables this box, so its tick is enough.
        const bool arrow = On(dialog, kTomboDirectionMarkItem);
        if (On(dialog, kTomboSquareRadioItem)) SetPicture(dialog, arrow ? kSquareArrowPicture : kSquarePicture);
        else if (On(dialog, kTomboFlatbedOuterRadioItem))
            SetPicture(dialog, arrow ? kOuterArrowPicture : kOuterPicture);
    });
}

// Serves both layouts that have a separation group. The items follow the tick of the box, and the
// size is worked out again because a division shortens one side of the base.
void OnTomboSeparationNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        const DialogRef dialog = DialogOf(item);
        EnableItems(dialog,
                    {kTomboSepLabelItem, kTomboSepWidthRadioItem, kTomboSepHeightRadioItem, kTomboSepCountLabelItem,
                     kTomboSepCountItem},
                    On(dialog, kTomboSeparationItem));
        ShowRecommendedTomboSize(dialog);
    });
}

// Middle marks and the direction mark exclude each other: turning one on greys the other out. Its
// tick is left as it is, and the OK proc stores that tick whether or not the box is enabled.
void OnTomboMidReviseNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        const DialogRef dialog = DialogOf(item);
        const bool on = On(dialog, kTomboMidReviseItem);
        EnableItems(dialog,
                    {kTomboMidLabelItem, kTomboMidCountLabelItem, kTomboMidCountItem, kTomboMidWidthRadioItem,
                     kTomboMidHeightRadioItem},
                    on);
        // Has to come before the preview's notify proc below, which looks at whether this box is
        // enabled.
        EnableItem(DialogItem(dialog, kTomboDirectionMarkItem), !on);
        ShowRecommendedTomboSize(dialog);
        SendUserChange(dialog, kTomboPreviewItem);
        // Asks for a redraw of the two radios after their state has changed.
        for (int32_t id : {kTomboMidWidthRadioItem, kTomboMidHeightRadioItem})
            if (ItemRef radio = DialogItem(dialog, id)) sADMItem->ItemInvalidate(radio);
    });
}

// One proc for the size, line width and count items and for both pairs of direction radios.
void OnTomboValueNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        const DialogRef dialog = DialogOf(item);
        const int32_t id = sADMItem->ItemGetID(item);
        // Finds the partner of a clicked radio; 0 means the item is a plain value and has none.
        const int32_t other = id == kTomboSepWidthRadioItem    ? kTomboSepHeightRadioItem
                              : id == kTomboSepHeightRadioItem ? kTomboSepWidthRadioItem
                              : id == kTomboMidWidthRadioItem  ? kTomboMidHeightRadioItem
                              : id == kTomboMidHeightRadioItem ? kTomboMidWidthRadioItem
                                                      : 0;
        // Clears the partner, so the two directions are not on together. The clicked radio itself
        // is not set here.
        if (other != 0) SetItemBool(DialogItem(dialog, other), 0);
        // Comes after the radios are settled, since the recommendation reads the direction from
        // the width radio.
        ShowRecommendedTomboSize(dialog);
    });
}

void OnTomboSquareSizeNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        const double mm = sADMItem->ItemGetFloatValue(item) * kMmPerPoint;
        // Goes to the nearest whole millimetre first, so a hair of float noise above 10 mm does
        // not push the size up to 15 mm.
        const int32_t whole = static_cast<int32_t>(mm + 0.5);
        // Then up to a multiple of 5, using integer division: 11 gives 15.99, cut to 15, and stays
        // 15; 10 gives 14.99, cut to 14, and comes back as 10.
        const int32_t rounded = static_cast<int32_t>(whole + 4.99) / 5 * 5;
        // Written back before the recommendation is shown, because that reads the size from the
        // item again.
        sADMItem->ItemSetFloatValue(item, static_cast<float>(rounded * kPointsPerMm));
        ShowRecommendedTomboSize(DialogOf(item));
    });
}

// The flag is visible while the entered size is below the recommended one; clicking it brings up
// the explanation.
void OnTomboSizeFlagNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] { ShowCautionInfo(kSizeFlagCaution); });
}

// ---- OK procs -------------------------------------------------------------------------------------

// The shape of the corner radios 4 and 6; unchanged when neither is on.
void TakeCornerShape(DialogRef dialog) {
    if (On(dialog, kTomboOuterRadioItem)) gSettings->tomboShape = 1;
    else if (On(dialog, kTomboInnerRadioItem)) gSettings->tomboShape = 0;
}

// Copies the items into the settings block, then stores them by key. A setting added here needs
// both its assignment and its key in the list, or the change lasts only in memory.
void SaveTomboSettingsRoll(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        const DialogRef dialog = DialogOf(item);
        // Models with middle marks keep their line width in a setting of their own. The same flag
        // picks the field and the key, so the width of the other kind of model is left alone.
        const bool fat = SupportsMidRegisterMarks() != 0;
        TakeCornerShape(dialog);
        s.tomboMakeFrame = On(dialog, kTomboMakeFrameItem);
        s.tomboAddMarkInOut = On(dialog, kTomboDirectionMarkItem);
        s.tomboRoundFill = On(dialog, kTomboRoundFillItem);
        s.tomboPatternInfo = On(dialog, kTomboPatternInfoItem);
        s.tomboSize = FloatOf(dialog, kTomboSizeItem);
        (fat ? s.tomboFatLineWidth : s.tomboLineWidth) = FloatOf(dialog, kTomboLineWidthItem);
        s.tomboMidRevise = On(dialog, kTomboMidReviseItem);
        // 1 divides the width and 0 the height, as CheckTomboArea reads it.
        s.tomboMidSepDirection = On(dialog, kTomboMidWidthRadioItem) ? 1 : 0;
        s.tomboMidSeparationCount = IntOf(dialog, kTomboMidCountItem);
        RaiseIfError(StoreSettings({"TomboShape", "TomboMakeFrame", "TomboAddMarkInOut", "TomboRoundFill",
                                    "TomboPatternInfo", "TomboSize", fat ? "TomboFatLineWidth" : "TomboLineWidth",
                                    "TomboMidRevise", "TomboMidSepDirection", "TomboMidSeparationCount"}));
    });
}

// This layout takes no line width, pattern id or middle marks, so those settings keep their
// values.
void SaveTomboSettingsLargeFlatbed(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        const DialogRef dialog = DialogOf(item);
        TakeCornerShape(dialog);
        s.tomboMakeFrame = On(dialog, kTomboMakeFrameItem);
        s.tomboAddMarkInOut = On(dialog, kTomboDirectionMarkItem);
        s.tomboRoundFill = On(dialog, kTomboRoundFillItem);
        s.tomboSize = FloatOf(dialog, kTomboSizeItem);
        s.tomboSeparation = On(dialog, kTomboSeparationItem);
        s.tomboSepDirection = On(dialog, kTomboSepWidthRadioItem) ? 1 : 0;
        s.tomboSeparationCount = IntOf(dialog, kTomboSepCountItem);
        RaiseIfError(StoreSettings({"TomboShape", "TomboMakeFrame", "TomboAddMarkInOut", "TomboRoundFill",
                                    "TomboSize", "TomboSeparation", "TomboSepDirection", "TomboSeparationCount"}));
    });
}

// Leaves the frame, line width and corner mark size untouched. MakeTomboCommand ignores the frame
// setting on these models.
void SaveTomboSettingsFlatbed(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        const DialogRef dialog = DialogOf(item);
        if (On(dialog, kTomboSquareRadioItem)) s.tomboShape = 2;
        else if (On(dialog, kTomboFlatbedOuterRadioItem)) s.tomboShape = 1;
        // The direction mark has a setting of its own here, apart from the tomboAddMarkInOut of
        // the other layouts.
        s.tomboAddMarkSquare = On(dialog, kTomboDirectionMarkItem);
        s.tomboSquareSize = FloatOf(dialog, kTomboSquareSizeItem);
        // Stores the tick even when outer corners have disabled the box. CheckTomboArea divides
        // for squares only on this series, so a kept tick does not shrink the area for corners.
        s.tomboSeparation = On(dialog, kTomboSeparationItem);
        s.tomboSepDirection = On(dialog, kTomboSepWidthRadioItem) ? 1 : 0;
        s.tomboSeparationCount = IntOf(dialog, kTomboSepCountItem);
        RaiseIfError(StoreSettings({"TomboShape", "TomboAddMarkSquare", "TomboSquareSize", "TomboSeparation",
                                    "TomboSepDirection", "TomboSeparationCount"}));
    });
}

// ---- Init procs ------------------------------------------------------------------------------------

// Runs an init body; a failure is reported there and ends the dialog.
template <class Body>
hostsdk::HostError RunInit(DialogRef dialog, Body&& body) {
    // The failure is kept in gInitFailure for RunTomboDialog, and a success sets it to 0.
    gInitFailure = CatchErrors(body);
    if (gInitFailure != 0) {
        ReportUnlessCanceled(gInitFailure);
        // Closes the dialog with the Cancel item, so the OK proc that stores the settings is not
        // the way out.
        sADMDialog->DialogEndModal(dialog, kTomboCancelItem);
    }
    // The host is told of no error even after a failure; the code travels through gInitFailure
    // instead.
    return hostsdk::kNoError;
}

// Common to the three layouts. The cursor is looked up by its id with the plug-in's own reference.
void SetFlagItem(DialogRef dialog) {
    if (ItemRef flag = DialogItem(dialog, kTomboSizeFlagItem)) {
        SetItemNotify(flag, OnTomboSizeFlagNotify);
        sADMItem->ItemSetCursorID(flag, gSettings->pluginRef, kSizeFlagCursor);
    }
}

}  // namespace

// Works in a fixed order: build the items, set limits and values, attach the notify procs, then
// run some of those procs so that dependent items match the stored settings.
hostsdk::HostError InitTomboDialogRoll(DialogRef dialog) noexcept {
    return RunInit(dialog, [dialog] {
        SettingsBlock& s = *gSettings;
        // The items do not exist before this, and a lookup that finds none is passed over silently
        // in the helpers.
        BuildDialog(dialog, kTomboRollLayout);
        const bool inches = RulerInInches(), fat = SupportsMidRegisterMarks() != 0;
        // The size is rounded up and the line width down, to the steps the items show. A stored
        // size of 8.5 mm appears as 9 mm and is saved as that if the user presses OK.
        const float shownSize = CeilToWholeMillimetre(s.tomboSize);
        const float shownWidth = FloorToTenthMillimetre(fat ? s.tomboFatLineWidth : s.tomboLineWidth);
        if (inches) {
            SetText(dialog, kTomboRangeTextItem, "(0.16-1.57in)");
            SetText(dialog, kTomboLineRangeTextItem, fat ? "(0.02-0.079in)" : "(0.012-0.04in)");
        } else if (fat) {
            SetText(dialog, kTomboLineRangeTextItem, "     (0.5-2.0mm)");
        }
        // The inch minimum of 11.232 pt is 0.156 in, which rounds to the 0.16 in of the range
        // text. It lies slightly below 4 mm, so that 0.157 in can be entered.
        SetupLength(DialogItem(dialog, kTomboSizeItem), inches, inches ? 11.232f : kLeastRollMarkSize,
                    kLargestRollMarkSize, kOneMm, shownSize);
        // In inches these are 0.0195 and 0.0117 in, just under the 0.02 and 0.012 in shown, so
        // typing the shown limit is accepted.
        const float leastWidth = fat ? (inches ? 1.404f : kLeastFatLineWidth) : (inches ? 0.8424f : kLeastLineWidth);
        // In inches the limits are 0.079 and 0.04 in, matching the range text; 0.04 in is slightly
        // more than the 1 mm allowed with a millimetre ruler.
        const float largestWidth = fat ? (inches ? 5.688f : 2 * kOneMm) : (inches ? 2.88f : kOneMm);
        SetupLength(DialogItem(dialog, kTomboLineWidthItem), inches, leastWidth, largestWidth, kLineWidthStep,
                    shownWidth);
        // Limits such as 0.012 in need a third decimal.
        if (inches)
            if (ItemRef width = DialogItem(dialog, kTomboLineWidthItem)) sADMItem->ItemSetPrecision(width, 3);
        SetupCount(DialogItem(dialog, kTomboMidCountItem), 2, 10, s.tomboMidSeparationCount);

        // Shape 2, the square, has no radio in this layout and would leave both off, so it becomes
        // outer corners. The settings block is changed at once, not on OK.
        if (s.tomboShape == 2) s.tomboShape = 1;
        SetItemBool(DialogItem(dialog, kTomboOuterRadioItem), s.tomboShape == 1);
        SetItemBool(DialogItem(dialog, kTomboInnerRadioItem), s.tomboShape == 0);
        SetItemBool(DialogItem(dialog, kTomboMidWidthRadioItem), s.tomboMidSepDirection == 1);
        SetItemBool(DialogItem(dialog, kTomboMidHeightRadioItem), s.tomboMidSepDirection == 0);
        SetItemBool(DialogItem(dialog, kTomboMakeFrameItem), s.tomboMakeFrame);
        SetItemBool(DialogItem(dialog, kTomboDirectionMarkItem), s.tomboAddMarkInOut);
        SetItemBool(DialogItem(dialog, kTomboRoundFillItem), s.tomboRoundFill);
        // On a model without pattern ids the box is shown off and disabled, whatever is stored.
        // The middle-mark box below is treated the same way.
        SetItemBool(DialogItem(dialog, kTomboPatternInfoItem), SupportsMarkPatternId() != 0 && s.tomboPatternInfo != 0);
        EnableItem(DialogItem(dialog, kTomboPatternInfoItem), SupportsMarkPatternId() != 0);
        SetItemBool(DialogItem(dialog, kTomboMidReviseItem), fat && s.tomboMidRevise != 0);
        EnableItem(DialogItem(dialog, kTomboMidReviseItem), fat);

        for (int32_t id : {kTomboOuterRadioItem, kTomboInnerRadioItem})
            SetItemNotify(DialogItem(dialog, id), OnTomboShapeNotify);
        for (int32_t id : {kTomboPreviewItem, kTomboDirectionMarkItem})
            SetItemNotify(DialogItem(dialog, id), UpdateTomboShapePicture);
        SetItemNotify(DialogItem(dialog, kTomboOkItem), SaveTomboSettingsRoll);
        for (int32_t id : {kTomboSizeItem, kTomboLineWidthItem, kTomboMidWidthRadioItem, kTomboMidHeightRadioItem,
                           kTomboMidCountItem})
            SetItemNotify(DialogItem(dialog, id), OnTomboValueNotify);
        SetFlagItem(dialog);
        SetItemNotify(DialogItem(dialog, kTomboMidReviseItem), OnTomboMidReviseNotify);

        // Needs the proc attached just above. It greys the middle-mark items and the direction
        // mark to match the tick, which the preview then depends on.
        SendUserChange(dialog, kTomboMidReviseItem);
        SendUserChange(dialog, kTomboPreviewItem);
        ShowRecommendedTomboSize(dialog);
    });
}

// Differs from the roll layout in its separation group, which takes the place of the line width,
// pattern id and middle marks.
hostsdk::HostError InitTomboDialogLargeFlatbed(DialogRef dialog) noexcept {
    return RunInit(dialog, [dialog] {
        SettingsBlock& s = *gSettings;
        BuildDialog(dialog, kTomboLargeFlatbedLayout);
        const bool inches = RulerInInches();
        if (inches) SetText(dialog, kTomboRangeTextItem, "(0.2-1.18in)");
        // The least size with an inch ruler is 14.04 pt, or 0.195 in, which rounds to the 0.2 in
        // of the range text. The largest, 85.04 pt, is 1.18 in.
        SetupLength(DialogItem(dialog, kTomboSizeItem), inches, inches ? 14.04f : kFiveMm, kLargestFlatbedMarkSize,
                    kOneMm, CeilToWholeMillimetre(s.tomboSize));
        SetupCount(DialogItem(dialog, kTomboSepCountItem), 2, 5, s.tomboSeparationCount);

        // As in the roll layout, a stored square has no radio here and becomes outer corners.
        if (s.tomboShape == 2) s.tomboShape = 1;
        SetItemBool(DialogItem(dialog, kTomboOuterRadioItem), s.tomboShape == 1);
        SetItemBool(DialogItem(dialog, kTomboInnerRadioItem), s.tomboShape == 0);
        SetItemBool(DialogItem(dialog, kTomboSepWidthRadioItem), s.tomboSepDirection == 1);
        SetItemBool(DialogItem(dialog, kTomboSepHeightRadioItem), s.tomboSepDirection == 0);
        SetItemBool(DialogItem(dialog, kTomboMakeFrameItem), s.tomboMakeFrame);
        SetItemBool(DialogItem(dialog, kTomboDirectionMarkItem), s.tomboAddMarkInOut);
        SetItemBool(DialogItem(dialog, kTomboRoundFillItem), s.tomboRoundFill);
        SetItemBool(DialogItem(dialog, kTomboSeparationItem), s.tomboSeparation);

        for (int32_t id : {kTomboOuterRadioItem, kTomboInnerRadioItem})
            SetItemNotify(DialogItem(dialog, id), OnTomboShapeNotify);
        for (int32_t id : {kTomboPreviewItem, kTomboDirectionMarkItem})
            SetItemNotify(DialogItem(dialog, id), UpdateTomboShapePicture);
        SetItemNotify(DialogItem(dialog, kTomboOkItem), SaveTomboSettingsLargeFlatbed);
        for (int32_t id : {kTomboSizeItem, kTomboSepWidthRadioItem, kTomboSepHeightRadioItem, kTomboSepCountItem})
            SetItemNotify(DialogItem(dialog, id), OnTomboValueNotify);
        SetFlagItem(dialog);
        SetItemNotify(DialogItem(dialog, kTomboSeparationItem), OnTomboSeparationNotify);

        // Brings the direction and count items in line with the stored tick; the procs must be
        // attached by now.
        SendUserChange(dialog, kTomboSeparationItem);
        SendUserChange(dialog, kTomboPreviewItem);
        ShowRecommendedTomboSize(dialog);
    });
}

hostsdk::HostError InitTomboDialogFlatbed(DialogRef dialog) noexcept {
    return RunInit(dialog, [dialog] {
        SettingsBlock& s = *gSettings;
        BuildDialog(dialog, kTomboFlatbedLayout);
        const bool inches = RulerInInches();
        // Inner corners have no radio in this layout, so they become squares. This has to happen
        // before the radios are set from the shape below.
        if (s.tomboShape == 0) s.tomboShape = 2;
        if (inches) SetText(dialog, kTomboRangeTextItem, "(0.2-1.18in)");
        // The arrows move by 5 mm, in keeping with OnTomboSquareSizeNotify, which rounds an
        // entered size up to a multiple of 5 mm.
        SetupLength(DialogItem(dialog, kTomboSquareSizeItem), inches, inches ? 14.04f : kFiveMm,
                    kLargestFlatbedMarkSize, kFiveMm, CeilToWholeMillimetre(s.tomboSquareSize));
        SetupCount(DialogItem(dialog, kTomboSepCountItem), 2, 5, s.tomboSeparationCount);

        SetItemBool(DialogItem(dialog, kTomboSeparationItem), s.tomboSeparation);
        SetItemBool(DialogItem(dialog, kTomboDirectionMarkItem), s.tomboAddMarkSquare);
        SetItemBool(DialogItem(dialog, kTomboSepWidthRadioItem), s.tomboSepDirection == 1);
        SetItemBool(DialogItem(dialog, kTomboSepHeightRadioItem), s.tomboSepDirection == 0);
        SetItemBool(DialogItem(dialog, kTomboSquareRadioItem), s.tomboShape == 2);
        SetItemBool(DialogItem(dialog, kTomboFlatbedOuterRadioItem), s.tomboShape == 1);

        for (int32_t id : {kTomboSquareRadioItem, kTomboFlatbedOuterRadioItem})
            SetItemNotify(DialogItem(dialog, id), OnTomboFlatbedShapeNotify);
        // Has a proc of its own, unlike the size item of the other layouts, because the entry is
        // rounded before the recommendation is shown.
        SetItemNotify(DialogItem(dialog, kTomboSquareSizeItem), OnTomboSquareSizeNotify);
        SetItemNotify(DialogItem(dialog, kTomboSeparationItem), OnTomboSeparationNotify);
        for (int32_t id : {kTomboPreviewItem, kTomboDirectionMarkItem})
            SetItemNotify(DialogItem(dialog, id), UpdateFlatbedShapePicture);
        SetItemNotify(DialogItem(dialog, kTomboOkItem), SaveTomboSettingsFlatbed);
        for (int32_t id : {kTomboSepWidthRadioItem, kTomboSepHeightRadioItem, kTomboSepCountItem})
            SetItemNotify(DialogItem(dialog, id), OnTomboValueNotify);
        SetFlagItem(dialog);

        // Enables the separation items by the tick alone, without regard to the shape.
        SendUserChange(dialog, kTomboSeparationItem);
        SendUserChange(dialog, kTomboPreviewItem);
        // Must follow the separation box's proc: for outer corners it disables the items that proc
        // may have just enabled. In the other order they would stay usable.
        ApplyFlatbedShape(dialog);
        // Comes last, because the recommendation counts the division only if the separation box is
        // still enabled after the shape has been applied.
        ShowRecommendedTomboSize(dialog);
    });
}

}  // namespace plexant
