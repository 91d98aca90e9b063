// The register-mark command, the choice and measure of its base rectangle,
// the area check, and the register-mark dialog in its three layouts with
// their notify and OK procs.
//
// Divisions: state and helpers; settings; base rectangle and area; the
// command; recommended size; notify procs; OK procs; init procs.
#include "tools/register_mark_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "art/plot_units.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/not_available.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "tools/artwork_commands.h"
#include "tools/register_mark_geometry.h"

namespace plexant {
namespace {

using hostsdk::DialogRef;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;

// Millimetres are rounded to this before whole or tenth millimetres are
// taken: float points of a typed whole millimetre lie a hair above it.
constexpr double kMmRounding = 1e-3;
constexpr float kLeastMarkArea = 141.72945f;  // 49.999 mm
constexpr float kOneMm = static_cast<float>(kPointsPerMm);
constexpr float kFiveMm = static_cast<float>(5 * kPointsPerMm);

constexpr int32_t kSizeFlagCursor = 130;

// Items of the three layouts.
enum : int32_t {
    kOk = 1,
    kCancel = 2,
    kOuterRadio = 4,
    kPreview = 5,
    kInnerRadio = 6,
    kSquareRadio = 7,
    kFlatbedOuterRadio = 8,
    kRangeText = 10,
    kSize = 11,
    kSquareSize = 12,
    kSizeFlag = 13,
    kRecommendText = 14,
    kLineRangeText = 16,
    kLineWidth = 17,
    kMakeFrame = 18,
    kDirectionMark = 19,
    kRoundFill = 20,
    kPatternInfo = 21,
    kSeparation = 22,
    kSepLabel = 23,
    kSepWidthRadio = 24,
    kSepHeightRadio = 25,
    kSepCount = 27,
    kMidRevise = 28,
    kMidLabel = 29,
    kMidWidthRadio = 30,
    kMidHeightRadio = 31,
    kMidCountLabel = 32,
    kMidCount = 33,
};

// Preview pictures.
constexpr int32_t kOuterPicture = 206, kInnerPicture = 207, kOuterArrowPicture = 449, kInnerArrowPicture = 448;
constexpr int32_t kSquarePicture = 389, kSquareArrowPicture = 450;

// ---- State and helpers -----------------------------------------------------------------------

bool RulerInInches() { return sADMBasic->GetAppUnits != nullptr && sADMBasic->GetAppUnits() == hostsdk::kUnitInches; }

DialogRef DialogOf(ItemRef item) { return item != nullptr ? sADMItem->ItemGetDialog(item) : nullptr; }

float FloatOf(DialogRef dialog, int32_t id) {
    ItemRef item = DialogItem(dialog, id);
    return item != nullptr ? sADMItem->ItemGetFloatValue(item) : 0.0f;
}
int32_t IntOf(DialogRef dialog, int32_t id) {
    ItemRef item = DialogItem(dialog, id);
    return item != nullptr ? sADMItem->ItemGetIntValue(item) : 0;
}
bool On(DialogRef dialog, int32_t id) { return ItemBool(DialogItem(dialog, id)) != 0; }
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
void SendUserChange(DialogRef dialog, int32_t id) {
    if (ItemRef item = DialogItem(dialog, id)) sADMItem->ItemNotify(item, nullptr);
}
void SetPicture(DialogRef dialog, int32_t picture) {
    if (ItemRef item = DialogItem(dialog, kPreview)) sADMItem->ItemSetPictureID(item, picture);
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
void SetupCount(ItemRef item, int32_t least, int32_t largest, int32_t value) {
    if (item == nullptr) return;
    sADMItem->ItemSetUnits(item, 0);
    sADMItem->ItemSetMinIntValue(item, least);
    sADMItem->ItemSetMaxIntValue(item, largest);
    sADMItem->ItemSetSmallIncrement(item, 1.0f);
    sADMItem->ItemSetIntValue(item, value);
}

// The init proc's failure, reported there; the command stops on it.
int32_t initFailure = 0;

// ---- Settings ---------------------------------------------------------------------------------

int32_t ValidOr(int32_t value, int32_t least, int32_t largest, int32_t factory) {
    return value >= least && value <= largest ? value : factory;
}

// ---- Base rectangle and area ------------------------------------------------------------------

float MmOf(float points) { return static_cast<float>(points * kMmPerPoint); }

}  // namespace

float CeilToWholeMillimetre(float points) {
    return static_cast<float>(std::ceil(points * kMmPerPoint - kMmRounding) * kPointsPerMm);
}

float FloorToTenthMillimetre(float points) {
    return static_cast<float>(std::floor(points * kMmPerPoint * 10 + kMmRounding) / 10 * kPointsPerMm);
}

void ValidateTomboSettings() {
    SettingsBlock& s = *gSettings;
    int32_t shape = 0;
    if (GetIntPref("TomboShape", &shape) != 0 && GetBoolPref("TomboShape", &shape) == 0) s.tomboShape = shape;
    s.tomboShape = ValidOr(s.tomboShape, 0, 2, 1);
    s.tomboSeparationCount = ValidOr(s.tomboSeparationCount, 2, 5, 2);
    s.tomboMidSeparationCount = ValidOr(s.tomboMidSeparationCount, 2, 10, 2);
}

bool IsAxisAlignedRectangle(hostsdk::ArtHandle art) {
    bool closed = false;
    int16_t count = 0;
    if (sAIPath->GetPathClosed(art, &closed) != 0 || !closed) return false;
    if (sAIPath->GetPathSegmentCount(art, &count) != 0 || count != 4) return false;
    hostsdk::PathSegment segments[4];
    if (sAIPath->GetPathSegments(art, 0, 4, segments) != 0) return false;
    for (const hostsdk::PathSegment& segment : segments)
        if (segment.in.h != segment.p.h || segment.in.v != segment.p.v || segment.out.h != segment.p.h ||
            segment.out.v != segment.p.v)
            return false;
    for (int i = 0; i < 4; ++i) {
        const hostsdk::RealPoint& a = segments[i].p;
        const hostsdk::RealPoint& b = segments[(i + 1) % 4].p;
        if (a.h != b.h && a.v != b.v) return false;
    }
    return true;
}

int32_t MeasureBaseRectangle(hostsdk::ArtHandle art, double* width, double* height) {
    return CatchErrors([&] {
        if (SegmentCountOf(art) != 4) RaiseIfError(hostsdk::kBadParameterError);
        const std::vector<hostsdk::PathSegment> segments = SegmentsOf(art);
        *width = static_cast<float>(std::fabs(segments[2].p.h - segments[0].p.h));
        *height = static_cast<float>(std::fabs(segments[2].p.v - segments[0].p.v));
    });
}

int32_t GetTomboBaseRectangle(hostsdk::ArtHandle* art) {
    *art = nullptr;
    return CatchErrors([&] {
        ScopedArtSet paths;
        int32_t count = 0;
        RaiseIfError(GetSelectedPathSet(paths.Receive(), &count));
        hostsdk::ArtHandle path = nullptr;
        if (count == 1) RaiseIfError(sAIArtSet->IndexArtSet(paths.get(), 0, &path));
        bool usable = path != nullptr && IsAxisAlignedRectangle(path);
        // A rectangle without area would put every mark on one line.
        double width = 0, height = 0;
        if (usable) {
            RaiseIfError(MeasureBaseRectangle(path, &width, &height));
            usable = width > 0 && height > 0;
        }
        if (!usable) {
            ShowCaution(kCannotMakeMarksCaution);
            RaiseIfError(UserCanceled);
        }
        *art = path;
    });
}

bool CheckTomboArea() {
    const SettingsBlock& s = *gSettings;
    const bool flatbedSeries = UsesFlatbedMarkSearch() != 0, tarnex = IsTarnexModel() != 0;
    const bool midRevise = SupportsMidRegisterMarks() != 0 && s.tomboMidRevise != 0;
    if (!(SupportsMarkPatternId() != 0 && s.tomboPatternInfo != 0) && !flatbedSeries && !tarnex && !midRevise)
        return true;
    float w = static_cast<float>(s.tomboBaseWidth), h = static_cast<float>(s.tomboBaseHeight);
    if ((flatbedSeries && s.tomboShape == 2) || tarnex) {
        if (s.tomboSeparation != 0) {
            if (s.tomboSepDirection == 1) w /= static_cast<float>(s.tomboSeparationCount);
            else h /= static_cast<float>(s.tomboSeparationCount);
        }
        if (flatbedSeries) {
            w -= s.tomboSquareSize;
            h -= s.tomboSquareSize;
        }
    }
    if (midRevise) {
        if (s.tomboMidSepDirection == 1) w /= static_cast<float>(s.tomboMidSeparationCount);
        else h /= static_cast<float>(s.tomboMidSeparationCount);
    }
    return w >= kLeastMarkArea && h >= kLeastMarkArea;
}

// ---- The command ---------------------------------------------------------------------------------

int32_t MakeTomboCommand(hostsdk::MenuMessage*) {
    if (!HaveDialogs()) return ShowNotAvailable();
    bool dialogEnded = false;
    const int32_t code = CatchErrors([&] {
        SettingsBlock& s = *gSettings;
        const bool inches = RulerInInches();
        ValidateTomboSettings();
        hostsdk::ArtHandle base = nullptr;
        RaiseIfError(GetTomboBaseRectangle(&base));
        RaiseIfError(MeasureBaseRectangle(base, &s.tomboBaseWidth, &s.tomboBaseHeight));

        const hostsdk::DialogInitProc init = UsesFlatbedMarkSearch() != 0 ? InitTomboDialogFlatbed
                                             : IsTarnexModel() != 0      ? InitTomboDialogLargeFlatbed
                                                                         : InitTomboDialogRoll;
        initFailure = 0;
        const int32_t ended = sADMDialog->DialogModal(s.pluginRef, kTomboDialogName, kTomboDialogResource, 0, init,
                                                      nullptr);
        if (ended != kOk || initFailure != 0) {
            // A failed init was reported there.
            dialogEnded = true;
            RaiseIfError(initFailure != 0 ? initFailure : UserCanceled);
        }
        if (!CheckTomboArea()) {
            ShowCaution(inches ? kAreaInchCaution : kAreaCaution);
            RaiseIfError(UserCanceled);
        }
        RaiseIfError(CreateTomboMarks(base));
        if (UsesFlatbedMarkSearch() == 0 && s.tomboMakeFrame != 0) RaiseIfError(AddTomboFrame(base));
        RaiseIfError(sAIArt->DisposeArt(base));
    });
    // Cancel leaves nothing to undo; every other failure rolls the command back.
    if (code != 0 && !dialogEnded) {
        ReportUnlessCanceled(code);
        sAIUndo->UndoChanges();
    }
    return code;
}

// ---- Recommended size ---------------------------------------------------------------------------

int32_t RecommendedTomboSize(DialogRef dialog) {
    const SettingsBlock& s = *gSettings;
    if (SupportsMidRegisterMarks() != 0)
        return static_cast<int32_t>(std::ceil(FloatOf(dialog, kLineWidth) * kMmPerPoint * 10 - kMmRounding));
    float w = static_cast<float>(s.tomboBaseWidth), h = static_cast<float>(s.tomboBaseHeight);
    const bool flatbedSeries = UsesFlatbedMarkSearch() != 0;
    // A disabled separation box (outer corners on the flatbed series) divides nothing.
    if (flatbedSeries && OnAndEnabled(dialog, kSeparation)) {
        const float n = static_cast<float>(std::max(1, IntOf(dialog, kSepCount)));
        if (On(dialog, kSepWidthRadio)) w /= n;
        else h /= n;
    }
    const double longest = MmOf(std::max(w, h)) - kMmRounding;
    if (IsTarnexModel() != 0) return 10;
    if (flatbedSeries) {
        return longest <= 200 ? 5 : longest <= 500 ? 10 : longest <= 1000 ? 15 : longest <= 1500 ? 20 : 30;
    }
    return longest <= 200 ? 4 : longest <= 500 ? 8 : longest <= 1000 ? 15 : longest <= 2000 ? 25 : 35;
}

void ShowRecommendedTomboSize(DialogRef dialog) {
    const int32_t recommended = RecommendedTomboSize(dialog);
    const double entered = FloatOf(dialog, UsesFlatbedMarkSearch() != 0 ? kSquareSize : kSize) * kMmPerPoint;
    char text[512];
    int32_t shownSize = 0;
    if (RulerInInches()) {
        std::snprintf(text, sizeof text, "%s:  %.2f in", Localize("<kTomboRecommendSizeText>"),
                      std::floor(recommended / 25.4 * 100) / 100);
        shownSize = static_cast<int32_t>(std::ceil(entered - kMmRounding));
    } else {
        std::snprintf(text, sizeof text, "%s:  %d mm", Localize("<kTomboRecommendSizeText>"),
                      static_cast<int>(recommended));
        shownSize = static_cast<int32_t>(entered + 0.5);
    }
    SetText(dialog, kRecommendText, text);
    ShowItem(DialogItem(dialog, kSizeFlag), recommended > shownSize);
}

// ---- Notify procs -------------------------------------------------------------------------------

namespace {

void OnTomboShapeNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        const DialogRef dialog = DialogOf(item);
        const int32_t id = sADMItem->ItemGetID(item);
        SetItemBool(DialogItem(dialog, kOuterRadio), id == kOuterRadio);
        SetItemBool(DialogItem(dialog, kInnerRadio), id == kInnerRadio);
        SendUserChange(dialog, kPreview);
    });
}

// The separation group and the preview for the chosen flatbed shape.
void ApplyFlatbedShape(DialogRef dialog) {
    if (On(dialog, kSquareRadio)) {
        EnableItem(DialogItem(dialog, kSeparation), true);
        SendUserChange(dialog, kSeparation);
    } else if (On(dialog, kFlatbedOuterRadio)) {
        EnableItems(dialog, {22, 23, 24, 25, 26, 27}, false);
    }
    SendUserChange(dialog, kPreview);
}

void OnTomboFlatbedShapeNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        const DialogRef dialog = DialogOf(item);
        const int32_t id = sADMItem->ItemGetID(item);
        SetItemBool(DialogItem(dialog, kSquareRadio), id == kSquareRadio);
        SetItemBool(DialogItem(dialog, kFlatbedOuterRadio), id == kFlatbedOuterRadio);
        ApplyFlatbedShape(dialog);
    });
}

void UpdateTomboShapePicture(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        const DialogRef dialog = DialogOf(item);
        const bool arrow = OnAndEnabled(dialog, kDirectionMark);
        if (On(dialog, kOuterRadio)) SetPicture(dialog, arrow ? kOuterArrowPicture : kOuterPicture);
        else if (On(dialog, kInnerRadio)) SetPicture(dialog, arrow ? kInnerArrowPicture : kInnerPicture);
    });
}

void UpdateFlatbedShapePicture(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        const DialogRef dialog = DialogOf(item);
        const bool arrow = On(dialog, kDirectionMark);
        if (On(dialog, kSquareRadio)) SetPicture(dialog, arrow ? kSquareArrowPicture : kSquarePicture);
        else if (On(dialog, kFlatbedOuterRadio)) SetPicture(dialog, arrow ? kOuterArrowPicture : kOuterPicture);
    });
}

void OnTomboSeparationNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        const DialogRef dialog = DialogOf(item);
        EnableItems(dialog, {23, 24, 25, 26, 27}, On(dialog, kSeparation));
        ShowRecommendedTomboSize(dialog);
    });
}

void OnTomboMidReviseNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        const DialogRef dialog = DialogOf(item);
        const bool on = On(dialog, kMidRevise);
        EnableItems(dialog, {kMidLabel, kMidCountLabel, kMidCount, kMidWidthRadio, kMidHeightRadio}, on);
        EnableItem(DialogItem(dialog, kDirectionMark), !on);
        ShowRecommendedTomboSize(dialog);
        SendUserChange(dialog, kPreview);
        for (int32_t id : {kMidWidthRadio, kMidHeightRadio})
            if (ItemRef radio = DialogItem(dialog, id)) sADMItem->ItemInvalidate(radio);
    });
}

void OnTomboValueNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        const DialogRef dialog = DialogOf(item);
        const int32_t id = sADMItem->ItemGetID(item);
        const int32_t other = id == kSepWidthRadio    ? kSepHeightRadio
                              : id == kSepHeightRadio ? kSepWidthRadio
                              : id == kMidWidthRadio  ? kMidHeightRadio
                              : id == kMidHeightRadio ? kMidWidthRadio
                                                      : 0;
        if (other != 0) SetItemBool(DialogItem(dialog, other), 0);
        ShowRecommendedTomboSize(dialog);
    });
}

void OnTomboSquareSizeNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        const double mm = sADMItem->ItemGetFloatValue(item) * kMmPerPoint;
        const int32_t whole = static_cast<int32_t>(mm + 0.5);
        const int32_t rounded = static_cast<int32_t>(whole + 4.99) / 5 * 5;
        sADMItem->ItemSetFloatValue(item, static_cast<float>(rounded * kPointsPerMm));
        ShowRecommendedTomboSize(DialogOf(item));
    });
}

void OnTomboSizeFlagNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] { ShowCautionInfo(kSizeFlagCaution); });
}

// ---- OK procs -------------------------------------------------------------------------------------

// The shape of the corner radios 4 and 6; unchanged when neither is on.
void TakeCornerShape(DialogRef dialog) {
    if (On(dialog, kOuterRadio)) gSettings->tomboShape = 1;
    else if (On(dialog, kInnerRadio)) gSettings->tomboShape = 0;
}

void SaveTomboSettingsRoll(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        const DialogRef dialog = DialogOf(item);
        const bool fat = SupportsMidRegisterMarks() != 0;
        TakeCornerShape(dialog);
        s.tomboMakeFrame = On(dialog, kMakeFrame);
        s.tomboAddMarkInOut = On(dialog, kDirectionMark);
        s.tomboRoundFill = On(dialog, kRoundFill);
        s.tomboPatternInfo = On(dialog, kPatternInfo);
        s.tomboSize = FloatOf(dialog, kSize);
        (fat ? s.tomboFatLineWidth : s.tomboLineWidth) = FloatOf(dialog, kLineWidth);
        s.tomboMidRevise = On(dialog, kMidRevise);
        s.tomboMidSepDirection = On(dialog, kMidWidthRadio) ? 1 : 0;
        s.tomboMidSeparationCount = IntOf(dialog, kMidCount);
        RaiseIfError(StoreSettings({"TomboShape", "TomboMakeFrame", "TomboAddMarkInOut", "TomboRoundFill",
                                    "TomboPatternInfo", "TomboSize", fat ? "TomboFatLineWidth" : "TomboLineWidth",
                                    "TomboMidRevise", "TomboMidSepDirection", "TomboMidSeparationCount"}));
    });
}

void SaveTomboSettingsLargeFlatbed(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        const DialogRef dialog = DialogOf(item);
        TakeCornerShape(dialog);
        s.tomboMakeFrame = On(dialog, kMakeFrame);
        s.tomboAddMarkInOut = On(dialog, kDirectionMark);
        s.tomboRoundFill = On(dialog, kRoundFill);
        s.tomboSize = FloatOf(dialog, kSize);
        s.tomboSeparation = On(dialog, kSeparation);
        s.tomboSepDirection = On(dialog, kSepWidthRadio) ? 1 : 0;
        s.tomboSeparationCount = IntOf(dialog, kSepCount);
        RaiseIfError(StoreSettings({"TomboShape", "TomboMakeFrame", "TomboAddMarkInOut", "TomboRoundFill",
                                    "TomboSize", "TomboSeparation", "TomboSepDirection", "TomboSeparationCount"}));
    });
}

void SaveTomboSettingsFlatbed(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        const DialogRef dialog = DialogOf(item);
        if (On(dialog, kSquareRadio)) s.tomboShape = 2;
        else if (On(dialog, kFlatbedOuterRadio)) s.tomboShape = 1;
        s.tomboAddMarkSquare = On(dialog, kDirectionMark);
        s.tomboSquareSize = FloatOf(dialog, kSquareSize);
        s.tomboSeparation = On(dialog, kSeparation);
        s.tomboSepDirection = On(dialog, kSepWidthRadio) ? 1 : 0;
        s.tomboSeparationCount = IntOf(dialog, kSepCount);
        RaiseIfError(StoreSettings({"TomboShape", "TomboAddMarkSquare", "TomboSquareSize", "TomboSeparation",
                                    "TomboSepDirection", "TomboSeparationCount"}));
    });
}

// ---- Init procs ------------------------------------------------------------------------------------

// Runs an init body; a failure is reported there and ends the dialog.
template <class Body>
hostsdk::HostError RunInit(DialogRef dialog, Body&& body) {
    initFailure = CatchErrors(body);
    if (initFailure != 0) {
        ReportUnlessCanceled(initFailure);
        sADMDialog->DialogEndModal(dialog, kCancel);
    }
    return hostsdk::kNoError;
}

void SetFlagItem(DialogRef dialog) {
    if (ItemRef flag = DialogItem(dialog, kSizeFlag)) {
        SetItemNotify(flag, OnTomboSizeFlagNotify);
        sADMItem->ItemSetCursorID(flag, gSettings->pluginRef, kSizeFlagCursor);
    }
}

}  // namespace

hostsdk::HostError InitTomboDialogRoll(DialogRef dialog) noexcept {
    return RunInit(dialog, [dialog] {
        SettingsBlock& s = *gSettings;
        BuildDialog(dialog, kTomboRollLayout);
        const bool inches = RulerInInches(), fat = SupportsMidRegisterMarks() != 0;
        const float shownSize = CeilToWholeMillimetre(s.tomboSize);
        const float shownWidth = FloorToTenthMillimetre(fat ? s.tomboFatLineWidth : s.tomboLineWidth);
        if (inches) {
            SetText(dialog, kRangeText, "(0.16-1.57in)");
            SetText(dialog, kLineRangeText, fat ? "(0.02-0.079in)" : "(0.012-0.04in)");
        } else if (fat) {
            SetText(dialog, kLineRangeText, "     (0.5-2.0mm)");
        }
        SetupLength(DialogItem(dialog, kSize), inches, inches ? 11.232f : 11.338583f, 113.38866f, kOneMm, shownSize);
        const float leastWidth = fat ? (inches ? 1.404f : 1.4173229f) : (inches ? 0.8424f : 0.8503937f);
        const float largestWidth = fat ? (inches ? 5.688f : 5.6692915f) : (inches ? 2.88f : 2.8346457f);
        SetupLength(DialogItem(dialog, kLineWidth), inches, leastWidth, largestWidth, 0.28346458f, shownWidth);
        if (inches)
            if (ItemRef width = DialogItem(dialog, kLineWidth)) sADMItem->ItemSetPrecision(width, 3);
        SetupCount(DialogItem(dialog, kMidCount), 2, 10, s.tomboMidSeparationCount);

        if (s.tomboShape == 2) s.tomboShape = 1;
        SetItemBool(DialogItem(dialog, kOuterRadio), s.tomboShape == 1);
        SetItemBool(DialogItem(dialog, kInnerRadio), s.tomboShape == 0);
        SetItemBool(DialogItem(dialog, kMidWidthRadio), s.tomboMidSepDirection == 1);
        SetItemBool(DialogItem(dialog, kMidHeightRadio), s.tomboMidSepDirection == 0);
        SetItemBool(DialogItem(dialog, kMakeFrame), s.tomboMakeFrame);
        SetItemBool(DialogItem(dialog, kDirectionMark), s.tomboAddMarkInOut);
        SetItemBool(DialogItem(dialog, kRoundFill), s.tomboRoundFill);
        SetItemBool(DialogItem(dialog, kPatternInfo), SupportsMarkPatternId() != 0 && s.tomboPatternInfo != 0);
        EnableItem(DialogItem(dialog, kPatternInfo), SupportsMarkPatternId() != 0);
        SetItemBool(DialogItem(dialog, kMidRevise), fat && s.tomboMidRevise != 0);
        EnableItem(DialogItem(dialog, kMidRevise), fat);

        for (int32_t id : {kOuterRadio, kInnerRadio}) SetItemNotify(DialogItem(dialog, id), OnTomboShapeNotify);
        for (int32_t id : {kPreview, kDirectionMark}) SetItemNotify(DialogItem(dialog, id), UpdateTomboShapePicture);
        SetItemNotify(DialogItem(dialog, kOk), SaveTomboSettingsRoll);
        for (int32_t id : {kSize, kLineWidth, kMidWidthRadio, kMidHeightRadio, kMidCount})
            SetItemNotify(DialogItem(dialog, id), OnTomboValueNotify);
        SetFlagItem(dialog);
        SetItemNotify(DialogItem(dialog, kMidRevise), OnTomboMidReviseNotify);

        SendUserChange(dialog, kMidRevise);
        SendUserChange(dialog, kPreview);
        ShowRecommendedTomboSize(dialog);
    });
}

hostsdk::HostError InitTomboDialogLargeFlatbed(DialogRef dialog) noexcept {
    return RunInit(dialog, [dialog] {
        SettingsBlock& s = *gSettings;
        BuildDialog(dialog, kTomboLargeFlatbedLayout);
        const bool inches = RulerInInches();
        if (inches) SetText(dialog, kRangeText, "(0.2-1.18in)");
        SetupLength(DialogItem(dialog, kSize), inches, inches ? 14.04f : kFiveMm, 85.042206f, kOneMm,
                    CeilToWholeMillimetre(s.tomboSize));
        SetupCount(DialogItem(dialog, kSepCount), 2, 5, s.tomboSeparationCount);

        if (s.tomboShape == 2) s.tomboShape = 1;
        SetItemBool(DialogItem(dialog, kOuterRadio), s.tomboShape == 1);
        SetItemBool(DialogItem(dialog, kInnerRadio), s.tomboShape == 0);
        SetItemBool(DialogItem(dialog, kSepWidthRadio), s.tomboSepDirection == 1);
        SetItemBool(DialogItem(dialog, kSepHeightRadio), s.tomboSepDirection == 0);
        SetItemBool(DialogItem(dialog, kMakeFrame), s.tomboMakeFrame);
        SetItemBool(DialogItem(dialog, kDirectionMark), s.tomboAddMarkInOut);
        SetItemBool(DialogItem(dialog, kRoundFill), s.tomboRoundFill);
        SetItemBool(DialogItem(dialog, kSeparation), s.tomboSeparation);

        for (int32_t id : {kOuterRadio, kInnerRadio}) SetItemNotify(DialogItem(dialog, id), OnTomboShapeNotify);
        for (int32_t id : {kPreview, kDirectionMark}) SetItemNotify(DialogItem(dialog, id), UpdateTomboShapePicture);
        SetItemNotify(DialogItem(dialog, kOk), SaveTomboSettingsLargeFlatbed);
        for (int32_t id : {kSize, kSepWidthRadio, kSepHeightRadio, kSepCount})
            SetItemNotify(DialogItem(dialog, id), OnTomboValueNotify);
        SetFlagItem(dialog);
        SetItemNotify(DialogItem(dialog, kSeparation), OnTomboSeparationNotify);

        SendUserChange(dialog, kSeparation);
        SendUserChange(dialog, kPreview);
        ShowRecommendedTomboSize(dialog);
    });
}

hostsdk::HostError InitTomboDialogFlatbed(DialogRef dialog) noexcept {
    return RunInit(dialog, [dialog] {
        SettingsBlock& s = *gSettings;
        BuildDialog(dialog, kTomboFlatbedLayout);
        const bool inches = RulerInInches();
        if (s.tomboShape == 0) s.tomboShape = 2;
        if (inches) SetText(dialog, kRangeText, "(0.2-1.18in)");
        SetupLength(DialogItem(dialog, kSquareSize), inches, inches ? 14.04f : kFiveMm, 85.042206f, kFiveMm,
                    CeilToWholeMillimetre(s.tomboSquareSize));
        SetupCount(DialogItem(dialog, kSepCount), 2, 5, s.tomboSeparationCount);

        SetItemBool(DialogItem(dialog, kSeparation), s.tomboSeparation);
        SetItemBool(DialogItem(dialog, kDirectionMark), s.tomboAddMarkSquare);
        SetItemBool(DialogItem(dialog, kSepWidthRadio), s.tomboSepDirection == 1);
        SetItemBool(DialogItem(dialog, kSepHeightRadio), s.tomboSepDirection == 0);
        SetItemBool(DialogItem(dialog, kSquareRadio), s.tomboShape == 2);
        SetItemBool(DialogItem(dialog, kFlatbedOuterRadio), s.tomboShape == 1);

        for (int32_t id : {kSquareRadio, kFlatbedOuterRadio})
            SetItemNotify(DialogItem(dialog, id), OnTomboFlatbedShapeNotify);
        SetItemNotify(DialogItem(dialog, kSquareSize), OnTomboSquareSizeNotify);
        SetItemNotify(DialogItem(dialog, kSeparation), OnTomboSeparationNotify);
        for (int32_t id : {kPreview, kDirectionMark}) SetItemNotify(DialogItem(dialog, id), UpdateFlatbedShapePicture);
        SetItemNotify(DialogItem(dialog, kOk), SaveTomboSettingsFlatbed);
        for (int32_t id : {kSepWidthRadio, kSepHeightRadio, kSepCount})
            SetItemNotify(DialogItem(dialog, id), OnTomboValueNotify);
        SetFlagItem(dialog);

        SendUserChange(dialog, kSeparation);
        SendUserChange(dialog, kPreview);
        ApplyFlatbedShape(dialog);
        ShowRecommendedTomboSize(dialog);
    });
}

}  // namespace plexant
