// The register-mark page of the plot dialog: the ON/OFF button, the layout
// kept while the marks are read, the Rova-K measurement table, and the mark
// options of each model family.
//
// Divisions: the kept layout; texts and the measurement table; turning the
// art over; the ON/OFF button; the controls by model; the notify procedures.
#include "plotdialog/register_mark_page.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "art/plot_units.h"
#include "engine/layout_model.h"
#include "engine/plotter_queries.h"
#include "engine/register_marks.h"
#include "plotdialog/layout_items.h"
#include "plotdialog/preview_view.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "ui/plot_items.h"

namespace plexant {

namespace {

using hostsdk::ItemRef;
using hostsdk::NotifierRef;

// ---- The kept layout ------------------------------------------------------------------------

// The layout values register-mark mode overrides, as ON found them; OFF puts them back.
struct MarkModeLayoutSave {
    // The member order matters: SaveOrRestoreMarkModeLayout fills the struct by position in a
    // braced list, so a member added or moved here must be added or moved there too, or values of
    // compatible types land in the wrong member without a diagnostic.
    float sheetWidth, sheetHeight, originX, originY, scaleX, scaleY;
    int32_t copiesX, copiesY, frame, originLock;
    double previewZoom, previewScrollX, previewScrollY;
    int16_t previewTool;
};
// A single copy, zero until the first ON. It keeps its values after OFF, so what it holds
// describes the user's layout only while register-mark mode is on or being entered.
MarkModeLayoutSave gSaved{};

// Outside register-mark mode keeps the layout, in it puts the kept one back.
void SaveOrRestoreMarkModeLayout() {
    SettingsBlock& s = *gSettings;
    // The direction is read from tomboState, so both callers must call this before they change
    // that state. Called after MarksOn had set 1, it would put an old layout back instead of
    // keeping the present one; called after MarksOff had set 0, it would overwrite the kept layout
    // with the mode's own values.
    if (s.tomboState != 1) {
        gSaved = {s.sheetWidth, s.sheetHeight, s.originX,     s.originY,        s.scaleX,
                 s.scaleY,     s.copiesX,     s.copiesY,     s.frame,          s.originLock,
                 s.previewZoom, s.previewScrollX, s.previewScrollY, s.previewTool};
        return;
    }
    s.sheetWidth = gSaved.sheetWidth, s.sheetHeight = gSaved.sheetHeight;
    s.originX = gSaved.originX, s.originY = gSaved.originY;
    s.scaleX = gSaved.scaleX, s.scaleY = gSaved.scaleY;
    s.copiesX = gSaved.copiesX, s.copiesY = gSaved.copiesY;
    s.frame = gSaved.frame, s.originLock = gSaved.originLock;
    // Only the settings change here. The zoom field and the scroll ranges still show the old view
    // until MarksOff refreshes them.
    s.previewZoom = gSaved.previewZoom;
    s.previewScrollX = gSaved.previewScrollX, s.previewScrollY = gSaved.previewScrollY;
    s.previewTool = gSaved.previewTool;
}

// ---- Texts and the measurement table --------------------------------------------------------

// "Mark size:  10 mm", or in inches cut (not rounded) to two decimals.
void ShowMarkSizeText() {
    const SettingsBlock& s = *gSettings;
    char text[160];
    // The unit setting holds a text key, not a translated name. Cutting shows a 5 mm mark as 0.19
    // in (5 / 25.4 = 0.1968), where rounding would give 0.20.
    if (std::strcmp(s.unit, "<kUnitInch>") == 0)
        std::snprintf(text, sizeof text, "%s:  %.2f in", Localize("<kTomboSizeText>"),
                      std::floor(s.foundMarkSize / kMmPerInch * 100) / 100);
    else
        std::snprintf(text, sizeof text, "%s:  %d mm", Localize("<kTomboSizeText>"), static_cast<int>(s.foundMarkSize));
    SetPlotItemText(kMarkSizeTextItem, text);
}

// Turns the unit key into the code that ItemSetUnits takes. A unit that is none of the three
// compared here falls through to 1.
int32_t MeasurementUnitCode() {
    const char* unit = gSettings->unit;
    if (std::strcmp(unit, "<kUnitCm>") == 0) return 4;
    if (std::strcmp(unit, "<kUnitMm>") == 0) return 3;
    if (std::strcmp(unit, "<kUnitInch>") == 0) return 2;
    return 1;
}

// The flag is separate from the value because a zero is not dashed by itself: FormatMarkScaleText
// asks for dashes for a measured width of 0 and for no other distance. The unit is set again on
// each numeric call, so the item follows a unit changed since the last one.
void SetDistanceItem(int32_t id, float points, bool dashes) {
    ItemRef item = PlotItem(id);
    if (item == nullptr) return;
    if (dashes) {
        sADMItem->ItemSetText(item, "-----");
        return;
    }
    sADMItem->ItemSetUnits(item, MeasurementUnitCode());
    sADMItem->ItemSetFloatValue(item, points);
}

// "+0.50 %" of the design against the measurement; "-----" for nothing measured.
void SetCorrectionItem(int32_t id, float design, float measured) {
    char text[64];
    // The test also keeps the division below from running with 0. The sign is printed for gains as
    // well as losses: a design of 990 against a measured 1000 gives (990 - 1000) / 1000, shown as
    // "-1.00 %".
    if (measured == 0) std::snprintf(text, sizeof text, "-----");
    else std::snprintf(text, sizeof text, "%+.2f %%", (design - measured) / measured * 100.0);
    SetPlotItemText(id, text);
}

// ---- Models ---------------------------------------------------------------------------------

bool IsPellaBOrC() {
    const char* plotter = gSettings->plotter;
    return std::strcmp(plotter, ModelKeyText(ModelKey::PellaB)) == 0 ||
           std::strcmp(plotter, ModelKeyText(ModelKey::PellaC)) == 0;
}

// The cut-area spin takes 1..the number of areas found; the area to cut stays in it.
void LimitCutArea() {
    SettingsBlock& s = *gSettings;
    // The count is held between 1 and kMarkRowCount, so the spin has a valid value even when no
    // pair was found. With midMarkPairCount 0 and markRowIndex 3, count becomes 1 and the index is
    // pulled back to 1.
    const int32_t count = s.midMarkPairCount < 1 ? 1 : s.midMarkPairCount > kMarkRowCount ? kMarkRowCount
                                                                                          : s.midMarkPairCount;
    // The new maximum goes in before the value, so that the value written at the end is within the
    // item's range.
    if (ItemRef item = PlotItem(kCutAreaNumberItem)) sADMItem->ItemSetMaxIntValue(item, count);
    if (s.markRowIndex < 1) s.markRowIndex = 1;
    if (s.markRowIndex > count) s.markRowIndex = count;
    SetPlotItemInt(kCutAreaNumberItem, s.markRowIndex);
}

// Search types 1..4 of the roll models: only type 5 applies while there are
// intermediate marks; otherwise they are the stored types again.
void ApplySearchTypeRadios() {
    const SettingsBlock& s = *gSettings;
    // Intermediate marks count from two rows on, and only on a model that supports them.
    const bool midMarks = SupportsMidRegisterMarks() != 0 && s.midMarkRowCount >= 2;
    // Walks the two radio groups side by side, which relies on the five item numbers of each group
    // being consecutive and in type order.
    for (int32_t first = kFirstSearchType1Item, second = kSecondSearchType1Item, type = 1; type <= 5;
         ++first, ++second, ++type) {
        // Type 5 is left out of the enabling because it is valid in both cases.
        if (type < 5) {
            EnablePlotItem(first, !midMarks);
            EnablePlotItem(second, !midMarks);
        }
        // With intermediate marks the radios show type 5 but the stored types are not touched,
        // which is what lets a later call without such marks show the user's choice again.
        SetPlotItemBool(first, midMarks ? type == 5 : type == s.tomboFirstSearchType);
        SetPlotItemBool(second, midMarks ? type == 5 : type == s.tomboSecondSearchType);
    }
}

// The Rova-K's own reading of the marks: the distances the plotter measured
// against the drawing's, within 5 %.
void MeasureMarksThroughPlotter(float designWidth, float designHeight) {
    SettingsBlock& s = *gSettings;
    float width = 0, height = 0;
    RaiseIfError(QueryPenPosition(&width, &height));
    // Zero in both directions means that no mark was measured. A zero width alone goes on to the
    // question below, and a zero height alone ends as a size error.
    if (width == 0 && height == 0) RaiseIfError(TomboNotDetected);
    // Marks measured along the height only are accepted if the user agrees. Once the question has
    // been switched off, tomboRecog is 0 and the measurement goes on without asking.
    if (width == 0 && s.tomboRecog != 0) {
        bool showAgain = true;
        const bool ok = AskCautionWithDontShow(kMarkWidthDetectCaution, &showAgain, true);
        s.tomboRecog = showAgain ? 1 : 0;
        // Stored before the answer is looked at, so "don't show again" is kept even when the user
        // cancels.
        RaiseIfError(StoreSetting("TomboRecog"));
        if (!ok) RaiseIfError(UserCanceled);
    }
    // The ratio is design over measured, so the limits are not symmetric. For a design of 1000, a
    // measured 960 passes (1.042) and 950 fails (1.053), while 1050 still passes (0.952). A width
    // of 0 skips the test because the question above has dealt with it.
    if (width != 0 && std::fabs(designWidth / width - 1) > 0.05) RaiseIfError(TomboSizeError);
    // Nothing measured along while the marks span a height is a size error, not a division by 0.
    if (height == 0 || std::fabs(designHeight / height - 1) > 0.05) RaiseIfError(TomboSizeError);
    // Reached only with a usable height, so the table is not written for a measurement that was
    // refused.
    FormatMarkScaleText(width, height, designWidth, designHeight);
}

// Does the searching first and changes the layout last. The steps that look for marks can raise,
// and until they have passed, the sheet, scale, copies and frame still hold the user's values;
// ToggleRegisterMarkMode then only has to put tomboState back.
void MarksOn(SettingsBlock& s) {
    // Must come first, while tomboState is not yet 1 and the layout is still the user's.
    SaveOrRestoreMarkModeLayout();
    hostsdk::RealRect rect{};
    int32_t size = 0;
    RaiseIfError(FindRegisterMarks(&rect, &size));
    s.markRect = rect;
    s.foundMarkSize = size;
    ShowMarkSizeText();
    // The caution is shown before the scale is forced to 100 further down, since afterwards the
    // difference could no longer be seen.
    if (s.scaleX != 100 || s.scaleY != 100) ShowCautionInfo(kMarkScaleChangedCaution);
    // The height is top minus bottom because y grows upwards in the art's coordinates.
    float designWidth = rect.right - rect.left, designHeight = rect.top - rect.bottom;
    // A quarter turn exchanges the sides as the plotter sees them: marks 300 wide and 200 high are
    // taken as 200 by 300 at a rotation of 90 or 270. The swapped values serve both the comparison
    // with the measurement and the sheet size.
    if (s.rotation == 90 || s.rotation == 270) std::swap(designWidth, designHeight);
    ApplySearchTypeRadios();
    // These two models get the roll repeat only, so the setting and both radios are forced to it
    // and the sheet radio is disabled.
    if (IsPellaBOrC()) {
        EnablePlotItem(kRollRepeatItem, true);
        EnablePlotItem(kSheetRepeatItem, false);
        s.tomboRepeatType = 0;
        SetPlotItemBool(kRollRepeatItem, 1);
        SetPlotItemBool(kSheetRepeatItem, 0);
    }
    bool reverseOff = IsTarnexModel() != 0;  // applied once ON has succeeded
    // The first matching case wins. A plotter that does not read marks itself has them measured by
    // pen position; one with pattern IDs has the ID read; flatbed mark search and Tarnex models
    // look for separated marks. A model outside these cases needs no further step.
    if (PlotterReadsRegisterMarks() == 0) {
        MeasureMarksThroughPlotter(designWidth, designHeight);
    } else if (SupportsMarkPatternId()) {
        std::string id;
        const bool found = ReadMarkPatternId(&id) != 0;
        EnablePlotItem(kMarkIdModeItem, found);
        // A missing ID is not an error. The check is switched off in the settings as well as in
        // the dialog, so the job does not go on asking for an ID that the art does not have.
        if (!found) {
            s.tomboIDAuthenticateMode = 0;
            SetPlotItemBool(kMarkIdModeItem, 0);
        } else {
            char text[320];
            std::snprintf(text, sizeof text, "%s = %s", Localize("<kTombo2PatternIDText>"), id.c_str());
            SetPlotItemText(kMarkPatternIdItem, text);
        }
    } else if (UsesFlatbedMarkSearch() || IsTarnexModel()) {
        RaiseIfError(FindSeparatedMarks());
    }
    LimitCutArea();
    if (reverseOff) s.tomboReverseMode = 0;
    // The state is set before RecalcPlotLayout so that the recalculation runs in register-mark
    // mode. The sheet becomes the rectangle of the marks, at 100 percent and with one copy.
    s.tomboState = 1;
    s.sheetWidth = designWidth;
    s.sheetHeight = designHeight;
    s.scaleX = s.scaleY = 100;
    s.copiesX = s.copiesY = 1;
    s.frame = 0;
    s.originLock = 1;
    // Tool 3 is the zoom tool. The layout and select tools are disabled while the mode is on, so
    // neither may stay current.
    s.previewTool = 3;
    RecalcPlotLayout(kRegisterMarksItem);
}

void MarksOff(SettingsBlock& s) {
    // Has to run while tomboState is still 1, or it would save the mode's layout over the user's.
    SaveOrRestoreMarkModeLayout();
    s.tomboState = 0;
    RecalcPlotLayout(kRegisterMarksItem);
    // The zoom field and the bars show the view put back.
    ShowZoomField(true);
    SetScrollRanges();
}

}  // namespace

// ---- Texts and the measurement table --------------------------------------------------------

void FormatMarkScaleText(float measuredWidth, float measuredHeight, float designWidth, float designHeight) {
    // The width alone can be dashed, since MeasureMarksThroughPlotter refuses a height of 0 but
    // may accept a missing width. The correction for that width then shows dashes too.
    SetDistanceItem(kMeasuredWidthItem, measuredWidth, measuredWidth == 0);
    SetDistanceItem(kMeasuredHeightItem, measuredHeight, false);
    SetDistanceItem(kDesignWidthItem, designWidth, false);
    SetDistanceItem(kDesignHeightItem, designHeight, false);
    SetCorrectionItem(kWidthCorrectionItem, designWidth, measuredWidth);
    SetCorrectionItem(kHeightCorrectionItem, designHeight, measuredHeight);
}

// ---- Turning the art over -------------------------------------------------------------------

void RefreshRegisterMarkLayout(int32_t item) {
    SettingsBlock& s = *gSettings;
    // The item number tells what changed, and the art is turned only for a change that reverses
    // its side. The ON/OFF button needs reverse mode with a non-zero reverse type, the
    // reverse-mode box needs type 1, and the three cut radios turn it unconditionally.
    const bool turn = (item == kRegisterMarksItem && s.tomboReverseMode != 0 && s.tomboReverseType != 0) ||
                      (item == kReverseModeItem && s.tomboReverseType == 1) || item == kMarkCutItem ||
                      item == kOuterFrameCutItem || item == kReverseCutItem;
    if (turn) {
        // The mirror is toggled, not set, so a second call undoes the first. A caller must
        // therefore call once per real change. The mirror item's own procedure is notified because
        // setting the box alone would not apply the mirror.
        SetPlotItemBool(kMirrorItem, ItemBool(PlotItem(kMirrorItem)) == 0 ? 1 : 0);
        NotifyPlotItem(kMirrorItem);
        RotateLayout(PlotItem(kRotateItem));
        RotateLayout(PlotItem(kRotateItem));
        RecalcPlotLayout(item);
    }
    // Search type 1 cannot be used in the frame-cut pass. If it is the stored type, the type 2
    // radio is notified, whose procedure stores type 2 and moves the selection, before the type 1
    // radio is disabled. The radio is enabled again once the pass no longer applies.
    if (IsFlatbedFrameCutPass() && s.tomboTarnSearchType == 1) NotifyPlotItem(kFlatbedSearchType2Item);
    EnablePlotItem(kFlatbedSearchType1Item, IsFlatbedFrameCutPass() == 0);
}

// ---- The ON/OFF button ----------------------------------------------------------------------

void ToggleRegisterMarkMode() {
    SettingsBlock& s = *gSettings;
    ItemRef overSheet = PlotItem(kSheetReadWarningItem);
    // Remembered before the switch, because the updates that follow can change the state of the
    // warning.
    const bool overSheetShown = overSheet != nullptr && sADMItem->ItemIsVisible(overSheet) != 0;
    const int16_t mode = s.tomboState;
    // The error is held here so that tomboState can be put back before it is raised again. Without
    // this, a failure after the state had changed would leave the setting disagreeing with the
    // button.
    const int32_t code = CatchErrors([&] {
        if (s.tomboState == 1) MarksOff(s);
        else MarksOn(s);
    });
    if (code != 0) {
        s.tomboState = mode;
        RaiseIfError(code);
        return;
    }
    // Runs after both ON and OFF, so a job that was turned over on entering the mode is turned
    // back on leaving it. It needs the new state and comes before the items are refreshed, so that
    // they show the final layout.
    if ((UsesFlatbedMarkSearch() && s.roundMarks != 0) || IsTarnexModel())
        RefreshRegisterMarkLayout(kRegisterMarksItem);
    SetPlotItemBool(kFrameItem, s.frame);
    SetPlotItemBool(kOriginLockItem, s.originLock);
    ShowLayoutSizes();
    UpdateRegisterMarkControls();
    UpdatePlotItemsEnabled();
    ShowLayoutChange();
    // Applies to switching OFF: a warning that was visible before is made available again after
    // the general enabling rules have run.
    if (overSheetShown && s.tomboState != 1) EnablePlotItem(kSheetReadWarningItem, true);
}

// While the mode is on, the settings hold the forced frame 0 and origin lock 1. Code that needs
// the user's own choices takes them from here; the result has no meaning before a first ON, when
// both are 0.
void MarkModeUserPreferences(int32_t* frame, int32_t* originLock) {
    *frame = gSaved.frame;
    *originLock = gSaved.originLock;
}

// ---- The controls by model ------------------------------------------------------------------

void UpdateRegisterMarkControls() {
    SettingsBlock& s = *gSettings;
    const bool marks = s.tomboState == 1;
    const bool page = s.layoutTab == 2;
    // The caption names what a click will do, not the present state.
    SetPlotItemText(kRegisterMarksItem, Localize(marks ? "<kTomboOffButtonName>" : "<kTomboOnButtonName>"));

    // 1. The repeat-type pictures and tips.
    const bool flatbed = UsesFlatbedMarkSearch() != 0;
    const bool tarnexAlone = TarnexMarksWithoutMidMarks() != 0;
    // The pictures depend on flatbed search alone, while the tips also change for a Tarnex job
    // without intermediate marks.
    const int32_t pictures[2] = {flatbed ? 412 : 305, flatbed ? 413 : 306};
    const char* tips[2] = {flatbed || tarnexAlone ? "<kTombo2TarnRollRadioTip>" : "<kTombo2RollRadioTip>",
                           flatbed || tarnexAlone ? "<kTombo2TarnHazaiRadioTip>" : "<kTombo2HazaiRadioTip>"};
    // Relies on the sheet radio's number following the roll radio's. The normal, selected and
    // disabled states are given the same picture.
    for (int k = 0; k < 2; ++k) {
        if (ItemRef item = PlotItem(kRollRepeatItem + k)) {
            sADMItem->ItemSetPictureID(item, pictures[k]);
            sADMItem->ItemSetSelectedPictureID(item, pictures[k]);
            sADMItem->ItemSetDisabledPictureID(item, pictures[k]);
            sADMItem->ItemSetTipString(item, Localize(tips[k]));
        }
    }

    // 2. The layout values, which register-mark mode fixes.
    SetPlotItemFloat(kSheetWidthItem, s.sheetWidth);
    SetPlotItemFloat(kSheetHeightItem, s.sheetHeight);
    SetPlotItemFloat(kOriginXItem, s.originX);
    SetPlotItemFloat(kOriginYItem, s.originY);
    ShowLayoutSizes();
    SetPlotItemInt(kCopiesXItem, s.copiesX);
    SetPlotItemInt(kCopiesYItem, s.copiesY);
    for (int32_t id :
         {kResetLayoutItem, kReadSheetItem, kSheetWidthItem, kSheetHeightItem, kLayoutToolItem, kSelectToolItem})
        EnablePlotItem(id, !marks);
    // The copies and spaces stay off on the tiling tab; the items that also
    // follow the included rows and the frame keep those rules.
    for (int32_t id : {kCopiesXItem, kCopiesYItem, kHorizontalSpaceItem, kVerticalSpaceItem})
        EnablePlotItem(id, !marks && s.layoutTab != 1);
    // Comes after the direct enabling above so that its stricter rules have the last word.
    UpdatePlotItemsEnabled();

    // 3. Reverse mode.
    EnablePlotItem(kReverseModeItem, (flatbed && s.roundMarks != 0) || (IsTarnexModel() && s.midMarkPairCount == 0));
    // Where reverse mode does not apply, the box is shown clear while the stored mode stays, so it
    // returns with a job that allows it.
    SetPlotItemBool(kReverseModeItem, (FlatbedMarksWithoutMidMarks() || tarnexAlone) ? s.tomboReverseMode : 0);
    // Reverse cutting on a Tarnex without intermediate marks uses search type 5, and the reverse
    // search radio is then the one shown in place of the three ordinary ones.
    if (tarnexAlone && s.tomboReverseMode != 0) {
        s.tomboTarnSearchType = 5;
        SetPlotItemBool(kTarnexReverseSearchItem, 1);
    }

    // 4. What is shown.
    const bool reverse = s.tomboReverseMode != 0;
    const bool rowsRead = MarksReadWithoutMidMarks() || tarnexAlone;
    const bool onFlatbed = RegisterMarksOnMarkSearchFlatbed() != 0;
    const bool withMid = FlatbedMarksWithMidMarks() || TarnexMarksWithMidMarks();
    // Every visibility rule below goes through this, so that nothing of the page appears over
    // another tab whatever the mark state is. Several loops below also count on consecutive item
    // numbers.
    auto show = [page](int32_t id, bool shown) { ShowPlotItem(id, page && shown); };
    show(kMarkSizeTextItem, marks);
    for (int32_t id = kMarkSizeValueItem; id <= kHeightCorrectionItem; ++id) show(id, RegisterMarksOnRovaK() != 0);
    show(kMarkIdModeItem, RegisterMarksOnRovaW() != 0);
    show(kMarkPageRuleItem, marks && RegisterMarksOnRovaK() == 0);
    show(kMarkPatternIdItem, RovaWMarksWithIdCheck() != 0);
    show(kRollRepeatItem, MarksReadWithoutMidMarks() || (tarnexAlone && !reverse));
    show(kSheetRepeatItem, rowsRead);
    show(kRepeatTextItem, rowsRead);
    // Repeat type 0 uses separate width and height counts, type 1 a single count, so the two sets
    // of fields replace each other in the dialog.
    for (int32_t id = kWidthRepeatMarkerItem; id <= kHeightRepeatItem; ++id)
        show(id, rowsRead && s.tomboRepeatType == 0);
    show(kHazaiRepeatItem, rowsRead && s.tomboRepeatType == 1);
    for (int32_t id = kSearchTextItem; id <= kSecondSearchType5Item; ++id)
        show(id, RegisterMarksReadByRollModel() != 0);
    for (int32_t id : {kMarkSizeAdjustItem, kMarkSearchTextItem}) show(id, onFlatbed || RegisterMarksOnTarnex());
    for (int32_t id : {kCutAreaNumberTextItem, kCutAreaNumberItem}) show(id, withMid);
    for (int32_t id : {kReverseModeItem, kReverseCutItem}) show(id, onFlatbed || tarnexAlone);
    for (int32_t id : {kMarkCutItem, kFlatbedSearchType1Item, kFlatbedSearchType2Item, kFlatbedSearchType5Item})
        show(id, onFlatbed);
    for (int32_t id : {kOuterFrameCutItem, kReverseCutRepeatItem}) show(id, tarnexAlone);
    for (int32_t id : {kTarnexSearchType1Item, kTarnexSearchType2Item, kTarnexSearchType5Item})
        show(id, TarnexMarksWithMidMarks() || (tarnexAlone && !reverse));
    show(kTarnexReverseSearchItem, tarnexAlone && reverse);
    if (marks && page) ShowMarkSizeText();

    // 5. The tab strip and the preview tool.
    if (ItemRef strip = PlotItem(kLayoutTabStripItem)) sADMItem->ItemInvalidate(strip);
    for (int32_t tool = 0; tool < 4; ++tool) SetPlotItemBool(kLayoutToolItem + tool, s.previewTool == tool);

    // 6. The reverse-cut radios, then the preview on the whole sheet.
    if (marks) {
        // Both frame-cut radios stand for reverse type 0, and the job decides which of them is
        // set: the flatbed's mark cut or the Tarnex's outer frame cut.
        SetPlotItemBool(kMarkCutItem, s.tomboReverseType == 0 && FlatbedMarksWithoutMidMarks());
        EnablePlotItem(kMarkCutItem, reverse && s.roundMarks != 0);
        SetPlotItemBool(kOuterFrameCutItem, s.tomboReverseType == 0 && tarnexAlone);
        EnablePlotItem(kOuterFrameCutItem, reverse && tarnexAlone);
        EnablePlotItem(kReverseCutItem, reverse && (s.roundMarks != 0 || tarnexAlone));
        SetPlotItemText(kReverseCutRepeatItem, Localize(s.tomboReverseType == 1 ? "<kTombo2TarnexReverseCutCheckBox>"
                                                              : "<kTombo2TarnexFrameTomboCutCheckBox>"));
        SetPlotItemBool(kReverseCutRepeatItem, s.tomboReverseCutRepeatMode);
        EnablePlotItem(kReverseCutRepeatItem, reverse && tarnexAlone);
        // Notifying the sheet button fits the whole sheet and scrolls to its origin, which
        // repaints the preview and the rulers on the way. With a pane of 400 by 300 and a sheet of
        // 1000 by 500 the zoom becomes min(0.4, 0.6) = 0.4. Each call of this function in the mode
        // therefore resets the view. Outside it the items are just repainted, which leaves the
        // restored view alone.
        NotifyPlotItem(kZoomSheetItem);
    } else {
        for (int32_t id : {kPreviewItem, kVerticalRulerItem, kHorizontalRulerItem}) NotifyPlotItem(id);
    }
}

// ---- The notify procedures ------------------------------------------------------------------

void OnRegisterMarksOn(ItemRef item, NotifierRef notifier) noexcept {
    // Whatever the body raises has to end inside HandleItemNotify: the procedure is noexcept, and
    // an exception leaving it would terminate the host. The same holds for the other procedures
    // here.
    HandleItemNotify(item, notifier, true, [] { ToggleRegisterMarkMode(); });
}

void OnMarkIdCheckNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        gSettings->tomboIDAuthenticateMode = ItemBool(item);
        UpdateRegisterMarkControls();
    });
}

void OnMarkRepeatNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        switch (sADMItem->ItemGetID(item)) {
            case kRollRepeatItem:
            case kSheetRepeatItem:
                // The two radios are set by hand as a pair, and the controls are refreshed because
                // the type decides which count fields are visible. The counts below are just
                // stored.
                s.tomboRepeatType = sADMItem->ItemGetID(item) == kSheetRepeatItem ? 1 : 0;
                SetPlotItemBool(kRollRepeatItem, s.tomboRepeatType == 0);
                SetPlotItemBool(kSheetRepeatItem, s.tomboRepeatType == 1);
                UpdateRegisterMarkControls();
                break;
            case kWidthRepeatItem: s.tomboWidthRepeat = sADMItem->ItemGetIntValue(item); break;
            case kHeightRepeatItem: s.tomboHeightRepeat = sADMItem->ItemGetIntValue(item); break;
            case kHazaiRepeatItem: s.tomboHazaiRepeat = sADMItem->ItemGetIntValue(item); break;
            default: break;
        }
    });
}

void OnMarkSearchTypeNotify(ItemRef item, NotifierRef notifier) noexcept {
    const int32_t id = sADMItem->ItemGetID(item);
    HandleItemNotify(item, notifier, true, [id] {
        SettingsBlock& s = *gSettings;
        int32_t first = 0, last = 0;
        if (id >= kFirstSearchType1Item && id <= kFirstSearchType5Item) {
            first = kFirstSearchType1Item, last = kFirstSearchType5Item;
            // The type is the distance from the group's first item plus 1, so the third radio
            // gives type 3.
            s.tomboFirstSearchType = id - kFirstSearchType1Item + 1;
        } else if (id >= kSecondSearchType1Item && id <= kSecondSearchType5Item) {
            first = kSecondSearchType1Item, last = kSecondSearchType5Item;
            s.tomboSecondSearchType = id - kSecondSearchType1Item + 1;
        } else if (id >= kFlatbedSearchType1Item && id <= kTarnexReverseSearchItem) {
            first = kFlatbedSearchType1Item, last = kTarnexReverseSearchItem;
            // One table serves the flatbed trio followed by the Tarnex trio, in item order: the
            // fifth radio has index 4 and gives type 2. The reverse search radio comes after these
            // six, so it is kept away from the table, where its index would be out of range, and
            // the stored type stays.
            static const int32_t types[] = {1, 2, 5, 1, 2, 5};
            if (id != kTarnexReverseSearchItem) s.tomboTarnSearchType = types[id - kFlatbedSearchType1Item];
        } else {
            return;
        }
        // Clears the rest of the group. The flatbed and Tarnex radios form one group here, so
        // choosing in one set also clears the other.
        for (int32_t k = first; k <= last; ++k) SetPlotItemBool(k, k == id);
    });
}

void OnMarkSizeAdjustNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] { gSettings->tomboSizeAdjust = ItemBool(item); });
}

void OnMarkCountNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        // The typed value is stored unchecked for a moment; LimitCutArea then clamps it and writes
        // the result back to the field. The preview is notified last so that it draws the clamped
        // area.
        gSettings->markRowIndex = sADMItem->ItemGetIntValue(item);
        LimitCutArea();
        NotifyPlotItem(kPreviewItem);
    });
}

void OnReverseModeNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        s.tomboReverseMode = ItemBool(item);
        const bool reverse = s.tomboReverseMode != 0;
        const bool tarnexMarks = IsRegisterMarkMode() && IsTarnexModel();
        // On a Tarnex, reverse mode decides the repeat type as well: on takes the sheet repeat and
        // hides the roll radio, off goes back to the roll repeat. These settings are stored before
        // the refresh, which reads them to decide what is shown.
        if (tarnexMarks) {
            ShowPlotItem(kRollRepeatItem, !reverse && s.layoutTab == 2);
            SetPlotItemBool(kRollRepeatItem, !reverse);
            SetPlotItemBool(kSheetRepeatItem, reverse);
            s.tomboRepeatType = reverse ? 1 : 0;
            s.tomboTarnSearchType = 5;
            SetPlotItemBool(kTarnexReverseSearchItem, 1);
            UpdatePlotItemsEnabled();
            UpdateRegisterMarkControls();
        }
        // Comes after the refresh so that the state for the new mode is the one that stays.
        EnablePlotItem(tarnexMarks ? kOuterFrameCutItem : kMarkCutItem, reverse);
        EnablePlotItem(kReverseCutItem, reverse);
        // With reverse type 1 the art is turned on both changes of the box: ticking it turns the
        // art over, and clearing it turns it back.
        RefreshRegisterMarkLayout(kReverseModeItem);
    });
}

void OnReverseTypeNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        const int32_t id = sADMItem->ItemGetID(item);
        const bool tarnexMarks = IsRegisterMarkMode() && IsTarnexModel();
        // The reverse-cut radio has a different partner on a Tarnex and on a flatbed; the other
        // partner is not touched.
        const int32_t frameCut = tarnexMarks ? kOuterFrameCutItem : kMarkCutItem;
        SetPlotItemBool(frameCut, id == frameCut);
        SetPlotItemBool(kReverseCutItem, id == kReverseCutItem);
        // Each branch needs the stored type to differ from the one chosen, because the refresh
        // toggles the mirror. From type 1, a click on kMarkCutItem stores 0 and turns the art; a
        // second click matches no branch and leaves it as it is.
        if (tarnexMarks && s.tomboReverseType == 1 && id == kOuterFrameCutItem) {
            s.tomboReverseType = 0;
            SetPlotItemText(kReverseCutRepeatItem, Localize("<kTombo2TarnexFrameTomboCutCheckBox>"));
            RefreshRegisterMarkLayout(id);
        } else if (s.tomboReverseType == 0 && id == kReverseCutItem) {
            s.tomboReverseType = 1;
            SetPlotItemText(kReverseCutRepeatItem, Localize("<kTombo2TarnexReverseCutCheckBox>"));
            RefreshRegisterMarkLayout(id);
        } else if (s.tomboReverseType == 1 && id == kMarkCutItem) {
            s.tomboReverseType = 0;
            RefreshRegisterMarkLayout(id);
        }
        UpdatePlotItemsEnabled();
    });
}

void OnReverseCutRepeatNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] { gSettings->tomboReverseCutRepeatMode = ItemBool(item); });
}

void InstallRegisterMarkPageProcs() {
    auto bind = [](int32_t id, hostsdk::ItemNotifyProc proc) { SetItemNotify(PlotItem(id), proc); };
    bind(kRegisterMarksItem, OnRegisterMarksOn);
    bind(kMarkIdModeItem, OnMarkIdCheckNotify);
    for (int32_t id : {kRollRepeatItem, kSheetRepeatItem, kWidthRepeatItem, kHeightRepeatItem, kHazaiRepeatItem})
        bind(id, OnMarkRepeatNotify);
    // The range covers both groups of search radios, and the caption between them is skipped since
    // it is not a choice.
    for (int32_t id = kFirstSearchType1Item; id <= kSecondSearchType5Item; ++id)
        if (id != kSecondSearchTextItem) bind(id, OnMarkSearchTypeNotify);
    // Binds the flatbed, Tarnex and reverse search radios to the same procedure, which tells them
    // apart by item number. A new item placed within this range would be bound as well and would
    // shift its type table.
    for (int32_t id = kFlatbedSearchType1Item; id <= kTarnexReverseSearchItem; ++id) bind(id, OnMarkSearchTypeNotify);
    bind(kMarkSizeAdjustItem, OnMarkSizeAdjustNotify);
    bind(kCutAreaNumberItem, OnMarkCountNotify);
    bind(kReverseModeItem, OnReverseModeNotify);
    for (int32_t id : {kMarkCutItem, kOuterFrameCutItem, kReverseCutItem}) bind(id, OnReverseTypeNotify);
    bind(kReverseCutRepeatItem, OnReverseCutRepeatNotify);
}

}  // namespace plexant
