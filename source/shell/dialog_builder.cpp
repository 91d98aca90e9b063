// The dialog builder: the layout registry (its rows are in
// dialog_layouts.cpp), BuildDialog with its text fitting, the re-layout of
// the resizable dialogs, and the popup lists with FillPopup.
//
// Divisions: layout registry; popup lists; building; fitting; re-layout;
// popups.
#include "shell/dialog_builder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "hostsdk/text_wrap.h"
#include "shell/dialog_layouts.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::kFrameType;
using hostsdk::kPictureStaticType;
using hostsdk::kTextCheckBoxType;
using hostsdk::kTextPushButtonType;
using hostsdk::kTextStaticType;

// ---- Layout registry ---------------------------------------------------------------------

// Layouts whose rows belong to dialogs not built yet have none here.
// clang-format off
const DialogLayout kLayouts[kDialogLayoutCount] = {
    {794, 534, "<kPlotDlgCaption>", kPlotPreviewLeftRows},   // 0: preview with rulers, origin left
    {794, 534, "<kPlotDlgCaption>", kPlotPreviewRightRows},  // 1: origin right
    {794, 534, "<kPlotDlgCaption>", kPlotDialogRows},        // 2: the plot dialog
    {348, 177, "<kHeadMoveDlgCaption>", kHeadMoveRows},  // 3
    {398, 94, "<kProgressDlgCaption>", kProgressRows},   // 4
    {594, 414, "<kSettingDlgCaption>", kSetupRows},     // 5
    // Wider than designed (785): the grid's label column takes the left, the media list stands beside the grid.
    {1010, 557, "<kToolSetupDlgCaption>", kToolSetupRows},  // 6
    {1010, 557, "<kToolSetupDlgCaption>", kToolSetupGridRows},  // 7
    {1010, 557, "<kToolSetupDlgCaption>", kToolSetupPictureRows},  // 8
    {450, 120, "<kMediaMakeDlgCaption>", kMediaNameRows},  // 9
    {205, 78, "<kLauncherDlgCaption>", kLauncherRows},  // 10
    {240, 270, "<kTrappingDlgCaption>", kTrappingRows},  // 11
    {650, 408, "<kPlotParamsDlgCaption>", kPlotParamRows},  // 12
    {794, 534, "<kCutPreviewDlgCaption>", kCutPreviewRows},  // 13
    {360, 368, "<kTomboDlgCaption>", kTomboRollRows},          // 14
    {360, 348, "<kTomboDlgCaption>", kTomboLargeFlatbedRows},  // 15
    {360, 286, "<kTomboDlgCaption>", kTomboFlatbedRows},       // 16
    {520, 250, "<kAboutDlgCaption>", kAboutRows},       // 17
    {308, 167, "<kAutoCutDlgCaption>", kAutoCutRows},   // 18
    {450, 250, "<kFWUpdateDlgCaption>", kFirmwareRows},  // 19
    {804, 534, "<kWeedDlgCaption>", kWeedRows},         // 20
    {794, 534, "<kShadowDlgCaption>", kShadowRows},     // 21
    {380, 188, "<kCaution2DlgCaption>", kCaution2Rows},  // 22
    {348, 164, "<kCautionDlgCaption>", kCautionRows},    // 23
    {300, 120, "<kCautionDlgCaption>", kCautionNoticeRows},  // 24
    {0, 0, nullptr, nullptr},                           // 25: not used
    {0, 0, nullptr, nullptr},                           // 26: not used
    {0, 0, nullptr, nullptr},                           // 27: not used
    {510, 262, "Plexant Update", nullptr},              // 28: built by no dialog
    {794, 534, "<kDylOutputDlgCaption>", kRipOutputRows},  // 29
    {308, 167, "<kClampPressDlgCaption>", kClampPressRows},  // 30
    {280, 117, "<kJoinPathDlgCaption>", kJoinPathRows},  // 31
    {320, 180, "<kIntroDlgCaption>", kIntroRows},       // 32
    {287, 112, "<kExtractFrameDlgCaption>", kExtractFrameRows},  // 33
    {470, 267, "<kLLHelpDlgCaption>", kLimitHelpRows},  // 34
    {470, 437, "<kLAHelpDlgCaption>", kAngleHelpRows},  // 35
};
// clang-format on

// ---- Popup lists ------------------------------------------------------------------------

// clang-format off
const char* const kList128Japanese[] = {
    "<kRovaT3Series>", "<kRovaT2>", "<kRovaN2Series>", "<kRovaQ1>", "<kRovaWSeries>", "<kRovaNSeries>",
    "<kRovaKSeries>", "<kRovaSeries>", "-", "<kPella-CSeries>", "<kPella-BSeries>", "<kPella-ASeries>",
    "<kVell>", "-", "<kTarnexR>", "<kTarn3Milling>", "<kTarn3Cut>", "<kTarn2Series>", "<kOskSeries>",
    "<kTarnSeries>", "-", "<kOtherPlotterLeft>", "<kOtherPlotterRight>", ""};
// An empty string ends each list, since no count is stored with it. "-" rows get no entry but
// still use up a number: "<kPella-CSeries>" has index 10 here and so entry ID 11, but index 9 and
// ID 10 in the Japanese list. An entry ID therefore names a model only together with the list it
// came from.
const char* const kList128[] = {
    "<kRovaT3Series>", "<kRovaT2>", "<kRovaN2Series>", "<kRovaQ1>", "<kRovaQ2>", "<kRovaWSeries>",
    "<kRovaNSeries>", "<kRovaKSeries>", "<kRovaSeries>", "-", "<kPella-CSeries>", "<kPella-BSeries>",
    "<kPella-ASeries>", "<kVell>", "-", "<kTarnexR>", "<kTarn3Milling>", "<kTarn3Cut>", "<kTarn2Series>",
    "<kOskSeries>", "<kTarnSeries>", ""};
const char* const kList129Japanese[] = {"<Korvel-1>", "<Korvel-2>", "<HP-GL>", ""};
const char* const kList129[] = {"<Korvel-2>", ""};
const char* const kList130[] = {"0.1mm", "0.05mm", "0.025mm", "0.01mm", ""};
// No rows of its own: a rebuild with this list only empties the popup, so its caller puts the
// entries in and then has FillPopup just select one.
const char* const kList131[] = {""};
const char* const kList132[] = {"38400bps", "19200bps", "9600bps", "4800bps", "2400bps", ""};
const char* const kList133[] = {"<k8bitsData>", "<k7bitsData>", ""};
const char* const kList134[] = {"<kEvenParity>", "<kOddParity>", "<kNonParity>", ""};
const char* const kList135[] = {"<kHardHandshake>", "<kXonXoffHandshake>", ""};
const char* const kList136[] = {"<kLineApproximation>", "<kArcApproximation>", "<kSplineApproximation>", ""};
const char* const kList140[] = {"0.1mm", "0.05mm", ""};
const char* const kList141[] = {"0.025mm", "0.01mm", ""};
const char* const kList142[] = {"<kLineApproximation>", "<kArcApproximation>", ""};
const char* const kList143[] = {"<kSplineApproximation>", ""};
const char* const kList144[] = {"<kLineApproximation>", ""};
const char* const kList145Japanese[] = {"<Korvel-1>", "<Korvel-2>", ""};
const char* const kList145[] = {"<Korvel-2>", ""};
const char* const kList146Japanese[] = {"<HP-GL>", ""};
const char* const kList146[] = {"<Korvel-2>", ""};
const char* const kList147[] = {"<Korvel-2>", ""};
const char* const kList162[] = {"<kUnitCm>", "<kUnitMm>", "<kUnitInch>", "<kUnitPt>", ""};
const char* const kList164[] = {"PEN", "CT1", "CT2", "CT3", "CT4", "CT5", "PIN", "HLF", ""};
const char* const kList165[] = {"1", "2", "3", "4", "5", "6", ""};
const char* const kList166[] = {"6400%", "4800%", "3200%", "2400%", "1600%", "1200%", "800%", "400%", "200%",
                                "100%",  "50%",   "25%",   "10%",   "5%",    "3%",    "2%",   "1%",   ""};
const char* const kList170[] = {"<kHeadMoveWidthOriginType>", "<kHeadMoveWidthMaxType>", ""};
const char* const kList171[] = {"<kHeadMoveHeightOriginType>", "<kHeadMoveHeightMaxType>", ""};
const char* const kList172[] = {"<kMiterJoinType>", "<kRoundJoinType>", "<kBevelJoinType>", ""};
const char* const kList173[] = {"1", "2", "3", "4", "5", "6", "<kMediaTarnToolPenText>", "<kMediaTarnToolSwivelText>",
                                "<kMediaTarnToolThetaCutterText>", "<kMediaTarnToolRCutterText>",
                                "<kMediaTarnToolRecCutterText>", "<kMediaTarnToolRollerText>", ""};
const char* const kList175[] = {"PEN", "CT1", "CT2", "CT3", "HLF", ""};
const char* const kList176[] = {"<kClampPressHighType>", "<kClampPressMiddleType>", "<kClampPressLowType>", ""};
const char* const kList177[] = {"<kClampPressHighType>", "<kClampPressMiddleType>", "<kClampPressLowType>",
                                "<kClampPressOffType>", ""};
const char* const kList178[] = {"PEN", "CT1", "CT2", "CT3", "CT4", "CT5", "CT6", "CT7", ""};
const char* const kList179[] = {"38400bps", "19200bps", "9600bps", "4800bps", "2400bps", ""};

// One popup's rows by list number. Both pointers lead to static arrays that must end in "",
// because FillPopup reads on until it meets an empty row.
struct PopupList {
    int32_t id;
    const char* const* rows;
    const char* const* japaneseRows;  // null: the same under every UI
};

// Searched by id from the top, so the order is free and the gaps in the numbers (137 to 139, for
// example) need no rows. A list number without a row here makes FillPopup raise an error.
const PopupList kPopupLists[] = {
    {128, kList128, kList128Japanese}, {129, kList129, kList129Japanese}, {130, kList130, nullptr},
    {131, kList131, nullptr},          {132, kList132, nullptr},          {133, kList133, nullptr},
    {134, kList134, nullptr},          {135, kList135, nullptr},          {136, kList136, nullptr},
    {140, kList140, nullptr},          {141, kList141, nullptr},          {142, kList142, nullptr},
    {143, kList143, nullptr},          {144, kList144, nullptr},          {145, kList145, kList145Japanese},
    {146, kList146, kList146Japanese}, {147, kList147, nullptr},          {162, kList162, nullptr},
    {164, kList164, nullptr},          {165, kList165, nullptr},          {166, kList166, nullptr},
    {170, kList170, nullptr},          {171, kList171, nullptr},          {172, kList172, nullptr},
    {173, kList173, nullptr},          {175, kList175, nullptr},          {176, kList176, nullptr},
    {177, kList177, nullptr},          {178, kList178, nullptr},          {179, kList179, nullptr},
};

constexpr int32_t kPortList = 131;  // filled by its caller; falls back to its first entry
constexpr int32_t kPlotLayout = 2;   // the plot dialog's items beside the preview
// The plot dialog's rotate and alignment group, and how far tiling moves it.
constexpr int32_t kPlotGroupFirst = 59, kPlotGroupLast = 70, kPlotGroupShift = 30;
// Length of the entry text that FillPopup reads back for comparing; its buffer has one byte more
// for the terminator.
constexpr int32_t kEntryTextLength = 64;
// clang-format on

// ---- Helpers ---------------------------------------------------------------------------

void RequireSuites() {
    // Callers use these three suites right after this check, so it must leave through the error
    // when one is null. The list and entry suites are not covered: FillPopup checks them itself,
    // and FitItemToText does without the list suite.
    if (sADMDialog == nullptr || sADMItem == nullptr || sADMBasic == nullptr)
        RaiseIfError(hostsdk::kSuiteNotFoundError);
}

// Item types are strings, compared by content and not by pointer. A null type matches nothing, so
// such a row gets neither text nor fitting.
bool IsType(const char* type, const char* name) { return type != nullptr && std::strcmp(type, name) == 0; }

// The types whose row carries the shown text in textKey and the justification in option.
bool IsTextType(const char* type) {
    return IsType(type, kTextStaticType) || IsType(type, hostsdk::kTextEditType) ||
           IsType(type, kTextPushButtonType) || IsType(type, kTextCheckBoxType) ||
           IsType(type, hostsdk::kTextRadioButtonType);
}

// The types whose row carries a picture ID in option and the tip's text in textKey.
bool IsPictureType(const char* type) {
    return IsType(type, kPictureStaticType) || IsType(type, hostsdk::kPicturePushButtonType) ||
           IsType(type, hostsdk::kPictureRadioButtonType);
}

bool HasText(hostsdk::ItemRef item) { return sADMItem->ItemGetTextLength(item) > 0; }

}  // namespace

// ---- Building ---------------------------------------------------------------------------

const DialogLayout* FindDialogLayout(int32_t layout) {
    // The caption decides whether a number is in use, not the rows: 25 to 27 give null, while 28
    // has a caption but null rows and is returned. Callers must therefore accept a layout that
    // creates no items.
    if (layout < 0 || layout >= kDialogLayoutCount || kLayouts[layout].captionKey == nullptr) return nullptr;
    return &kLayouts[layout];
}

// Sets the caption, gives the dialog its designed size, centres it in the work area and then
// creates the items. An unknown layout number raises an error before the dialog is touched.
void BuildDialog(hostsdk::DialogRef dialog, int32_t layout) {
    const DialogLayout* spec = FindDialogLayout(layout);
    if (spec == nullptr) RaiseIfError(UnknownError);
    RequireSuites();
    sADMDialog->DialogSetText(dialog, Localize(spec->captionKey));
    // The launcher keeps the size and place it already has; its width and height in the table are
    // not applied here.
    if (layout != kLauncherLayout) {
        const hostsdk::DialogRect local{0, 0, spec->width, spec->height};
        sADMDialog->DialogSetLocalRect(dialog, &local);
        hostsdk::DialogRect bounds{}, work{};
        // Read only after the local rectangle is set, so that the bounds being centred are those
        // of the new size.
        sADMDialog->DialogGetBoundsRect(dialog, &bounds);
        sADMBasic->GetWorkArea(&work);
        // The distance between the two middles, added to both edges so that the size stays as it
        // is. With a work area from 0 to 1920 and bounds from 100 to 894, dx is 960 - 497 = 463
        // and the dialog stands from 563 to 1357. Adding left and right also serves a work area
        // that does not begin at 0.
        const int32_t dx = (work.left + work.right) / 2 - (bounds.left + bounds.right) / 2;
        const int32_t dy = (work.top + work.bottom) / 2 - (bounds.top + bounds.bottom) / 2;
        const hostsdk::DialogRect centred{bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy};
        sADMDialog->DialogSetBoundsRect(dialog, &centred);
    }
    CreateRowItems(dialog, spec->rows);
}

// Adds a layout's items to a dialog while leaving its caption, size and place alone, so the rows
// can join a dialog that is already set up.
void CreateLayoutItems(hostsdk::DialogRef dialog, int32_t layout) {
    const DialogLayout* spec = FindDialogLayout(layout);
    if (spec == nullptr) RaiseIfError(UnknownError);
    CreateRowItems(dialog, spec->rows);
}

void CreateRowItems(hostsdk::DialogRef dialog, const DialogItemRow* rows) {
    RequireSuites();
    // A row with id -1 ends the table and must be there; a null table creates nothing.
    for (const DialogItemRow* row = rows; row != nullptr && row->id != -1; ++row) {
        // Rows hold a corner and a size, the dialog manager takes edges: left 10 and width 100
        // become 10 and 110.
        const hostsdk::DialogRect rect{row->left, row->top, row->left + row->width, row->top + row->height};
        hostsdk::ItemRef item = sADMDialog->DialogCreateItem(dialog, row->id, row->type, &rect, nullptr, nullptr);
        if (item == nullptr) RaiseIfError(UnknownError);
        sADMItem->ItemSetBoundsRect(item, &rect);
        if (IsTextType(row->type)) {
            sADMItem->ItemSetText(item, Localize(row->textKey));
            // Must be set before the fitting below, which asks for the justification to know which
            // edge of a static text stays in place.
            sADMItem->ItemSetJustify(item, row->option);
        } else if (IsPictureType(row->type)) {
            // The same picture serves the normal, selected and disabled states, so a state shows
            // no difference until other pictures are set.
            sADMItem->ItemSetPictureID(item, row->option);
            sADMItem->ItemSetSelectedPictureID(item, row->option);
            sADMItem->ItemSetDisabledPictureID(item, row->option);
            sADMItem->ItemSetTipString(item, Localize(row->textKey));
        } else if (IsType(row->type, kFrameType)) {
            sADMItem->ItemSetStyle(item, row->option);
            sADMItem->ItemSetText(item, Localize(row->textKey));
        }
        // Comes last because it measures the text and reads the bounds and justification set
        // above. Types without a branch above, list boxes among them, pass through here too.
        FitItemToText(item, row->type, row->fitFlags);
    }
}

// ---- Fitting ----------------------------------------------------------------------------

namespace {

// The best size of a static text as the dialog manager shows it in an item
// of that width: wrapped there (each line measured as a static text of its
// own), the widest line by the lines' height.
hostsdk::DialogPoint WrappedBestSize(hostsdk::ItemRef item, int32_t width) {
    hostsdk::DialogPoint best{};
    sADMItem->ItemGetBestSize(item, &best);
    // A height of 0 or less is handed back as it is; FitItemToText takes it as "cannot be
    // measured" and leaves the item alone.
    if (best.h <= width || best.v <= 0) return best;  // every line fits as it is
    char text[1024];  // the longest texts (the cautions) are cut to 512 bytes
    sADMItem->ItemGetText(item, text, sizeof text);
    hostsdk::DialogRect b{};
    sADMItem->ItemGetBoundsRect(item, &b);
    hostsdk::ItemRef measure =
        sADMItem->ItemCreate(sADMItem->ItemGetDialog(item), kMeasureItemId, kTextStaticType, &b, nullptr, nullptr);
    if (measure == nullptr) return best;
    // The widths count only if the measuring item has the real item's font, which may already be
    // the small one from an earlier fitting.
    sADMItem->ItemSetFont(measure, sADMItem->ItemGetFont(item));
    int32_t lineHeight = 0;
    // Returns the width of one line and, as a side effect, keeps the greatest height seen in
    // lineHeight. The wrapping tries its lines through this, so every call overwrites the
    // measuring item's text.
    const auto widthOf = [measure, &lineHeight](const std::string& line) {
        sADMItem->ItemSetText(measure, line.c_str());
        hostsdk::DialogPoint size{};
        sADMItem->ItemGetBestSize(measure, &size);
        lineHeight = std::max(lineHeight, size.v);
        return size.h;
    };
    const std::vector<std::string> lines = hostsdk::WrapText(text, width, widthOf);
    hostsdk::DialogPoint wrapped{0, 0};
    // The wrapping hands back only the strings, so the final lines are measured once more. This
    // has to happen before the measuring item is destroyed.
    for (const std::string& line : lines) wrapped.h = std::max(wrapped.h, widthOf(line));
    sADMItem->ItemDestroy(measure);
    // Every line counts with the tallest height met: three lines with a greatest height of 14 give
    // 42.
    wrapped.v = static_cast<int32_t>(lines.size()) * lineHeight;
    return wrapped;
}

}  // namespace

// Adapts an item to its text, working from its current bounds. It can narrow an item or switch it
// to the small font but does not widen it, so a caller fitting a new text or size must first put
// the row's own rectangle back, as RelayoutRows and SetFittedText do. Types without a branch here
// stay as they are.
void FitItemToText(hostsdk::ItemRef item, const char* type, int32_t fitFlags) {
    RequireSuites();
    hostsdk::DialogRect b{};
    sADMItem->ItemGetBoundsRect(item, &b);
    const bool mayShrink = (fitFlags & kFitNoShrink) == 0;

    if (IsType(type, kTextStaticType)) {
        // An empty text keeps its full rectangle, which leaves the designed room for a text set
        // later.
        if (!HasText(item)) return;
        const hostsdk::DialogPoint best = WrappedBestSize(item, b.right - b.left);
        if (best.v <= 0) return;
        const int32_t w = best.h;
        // A text of three lines, 42 high, in an item 28 high gets the small font and a top edge 2
        // lower, while the bottom stays. The result is not measured again. As the top moves on
        // each call, fitting twice without resetting the bounds would move it by 4.
        if (best.v > b.bottom - b.top) {  // too many lines even wrapped
            sADMItem->ItemSetFont(item, kSmallFont);
            b.top += 2;
        } else if (mayShrink && w < b.right - b.left) {
            // The item shrinks towards the side its text is aligned to, so the text does not move
            // on the screen. For a text 60 wide in an item of 100, right-justified (2) moves the
            // left edge by 40, centred (1) moves both edges in by 20, and otherwise the right edge
            // comes in by 40. An odd rest when centring is rounded down, which leaves the item one
            // wider than the text, not narrower.
            switch (sADMItem->ItemGetJustify(item)) {
                case 2: b.left = b.right - w; break;
                case 1: {
                    const int32_t inset = (b.right - b.left - w) / 2;
                    b.left += inset;
                    b.right -= inset;
                    break;
                }
                default: b.right = b.left + w; break;
            }
        }
        sADMItem->ItemSetBoundsRect(item, &b);
        return;
    }

    const bool check = IsType(type, kTextCheckBoxType) || IsType(type, hostsdk::kTextRadioButtonType);
    const bool button = IsType(type, kTextPushButtonType);
    const bool frame = IsType(type, kFrameType);
    if (check || button || frame) {
        if (!HasText(item)) return;
        // Measured as a static text of the same rectangle and text.
        char text[512];
        sADMItem->ItemGetText(item, text, sizeof text);
        hostsdk::ItemRef measure = sADMItem->ItemCreate(sADMItem->ItemGetDialog(item), kMeasureItemId, kTextStaticType,
                                                        &b, nullptr, nullptr);
        if (measure == nullptr) return;
        sADMItem->ItemSetText(measure, text);
        sADMItem->ItemSetFont(measure, sADMItem->ItemGetFont(item));
        hostsdk::DialogPoint best{};
        sADMItem->ItemGetBestSize(measure, &best);
        sADMItem->ItemDestroy(measure);
        int32_t w = best.h + 20;
        int32_t h = best.v;
        if (button) h += 4;
        // Guards the division by h below.
        if (h <= 0) return;
        // A frame's bounds enclose a whole group, so its height says nothing about the room for
        // its title; 16 is used instead. A title from 9 to 16 high thus counts as a single line,
        // however tall the frame is.
        const int32_t height = frame ? 16 : b.bottom - b.top;
        // The integer division gives the number of whole lines that fit, and the width times that
        // number is the room for the text. An item 100 wide and 30 high with a text 12 high has 30
        // / 12 = 2 lines, so 200, enough for a w of 170; at 20 high it has one line, and the small
        // font is taken. An item lower than one line has room 0 and gets the small font too.
        if ((b.right - b.left) * (height / h) < w) {
            sADMItem->ItemSetFont(item, kSmallFont);
        } else if (mayShrink && w < b.right - b.left && check) {
            // Only check boxes and radio buttons are narrowed, from the right; buttons and frames
            // keep their designed width.
            b.right = b.left + w;
        }
        sADMItem->ItemSetBoundsRect(item, &b);
        return;
    }

    if (IsType(type, hostsdk::kListBoxType)) {
        // Cuts the height to whole entries plus 6, so that no entry shows in part. If an entry
        // were 20 high, a box of 130 would hold (130 - 6) / 20 = 6 entries and become 126 high.
        // The lower limit of 0 keeps a very low box from getting a negative count.
        const int32_t rows = std::max(0, (b.bottom - b.top - 6) / kListEntryHeight);
        b.bottom = b.top + 6 + rows * kListEntryHeight;
        // The list suite is optional here: without it the box still gets its new height, but the
        // entries keep theirs.
        if (sADMList != nullptr && sADMList->ListSetEntryHeight != nullptr)
            sADMList->ListSetEntryHeight(sADMItem->ItemGetList(item), kListEntryHeight);
        sADMItem->ItemSetBoundsRect(item, &b);
    }
}

// ---- Re-layout --------------------------------------------------------------------------

hostsdk::IntRect AnchoredRect(const DialogItemRow& row, int32_t dx, int32_t dy) {
    // Starts from the designed rectangle, not the item's present one, so dx and dy are the whole
    // change since the design size and repeated resizing adds up no rounding. A row at 10, 20 of
    // size 100 by 30 with dx 40 and dy 25 becomes 50, 45, 150, 75 under anchor 1 (moves with the
    // corner) and 10, 20, 150, 75 under anchor 4 (grows).
    hostsdk::IntRect r{row.left, row.top, row.left + row.width, row.top + row.height};
    switch (row.anchor) {
        case 1: r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; break;
        case 2: r = {r.left + dx, r.top, r.right + dx, r.bottom}; break;
        case 3: r = {r.left, r.top + dy, r.right, r.bottom + dy}; break;
        case 4: r.right += dx; r.bottom += dy; break;
        case 5: r.right += dx; break;
        case 6: r = {r.left, r.top + dy, r.right + dx, r.bottom + dy}; break;
        case 7: r.bottom += dy; break;
        case 8: r = {r.left + dx, r.top, r.right + dx, r.bottom + dy}; break;
        // Half the change on both edges keeps an item centred and its width unchanged; an odd dx
        // such as 101 moves it by 50.
        case 9: r = {r.left + dx / 2, r.top, r.right + dx / 2, r.bottom}; break;
        default: break;
    }
    return r;
}

void RelayoutDialogItems(hostsdk::DialogRef dialog, int32_t layout, hostsdk::IntPoint delta) {
    // Only these layouts can be laid out again. The check also has to stand before the table is
    // indexed below, which is done without FindDialogLayout.
    if (layout != 0 && layout != 1 && layout != 2 && layout != 29) RaiseIfError(UnknownError);
    RelayoutRows(dialog, kLayouts[layout].rows, delta);
    // The rows put the group where it stands without tiles.
    if (layout == kPlotLayout && gSettings != nullptr && dialog == gSettings->plotDialog && IsTiledMode() != 0)
        ShiftPlotItemGroup();
}

void ShiftPlotItemGroup() {
    // The move is relative: down by 30 with tiles, back up by 30 without. It must therefore run
    // once for each change of the tiled mode, or once after the rows have put the group back; a
    // second call in the same mode would move the group by 60.
    const int32_t dy = IsTiledMode() != 0 ? kPlotGroupShift : -kPlotGroupShift;
    for (int32_t id = kPlotGroupFirst; id <= kPlotGroupLast; ++id)
        if (hostsdk::ItemRef item = gSettings->plotDialogItems[id]) OffsetDialogItem(item, 0, dy);
}

void RelayoutRows(hostsdk::DialogRef dialog, const DialogItemRow* rows, hostsdk::IntPoint delta) {
    RequireSuites();
    for (const DialogItemRow* row = rows; row != nullptr && row->id != -1; ++row) {
        hostsdk::ItemRef item = sADMDialog->DialogGetItem(dialog, row->id);
        // A row's item may be missing from the dialog; the others are still placed.
        if (item == nullptr) continue;
        const hostsdk::IntRect rect = AnchoredRect(*row, delta.h, delta.v);
        // Undoes any earlier narrowing before the text is fitted again; otherwise an item could
        // only get smaller from one resize to the next.
        sADMItem->ItemSetBoundsRect(item, &rect);
        FitItemToText(item, row->type, row->fitFlags);
    }
}

// Changes an item's text and fits it anew. The delta must be the one of the dialog's present size,
// or the item jumps to where it would stand at another size.
void SetFittedText(hostsdk::DialogRef dialog, int32_t layout, int32_t id, const char* text, hostsdk::IntPoint delta) {
    RequireSuites();
    hostsdk::ItemRef item = sADMDialog->DialogGetItem(dialog, id);
    if (item == nullptr) return;
    // The text is set even if the layout is unknown or has no row for the id; the item then keeps
    // its bounds and is not fitted.
    sADMItem->ItemSetText(item, text);
    const DialogLayout* spec = FindDialogLayout(layout);
    for (const DialogItemRow* row = spec != nullptr ? spec->rows : nullptr; row != nullptr && row->id != -1; ++row) {
        if (row->id != id) continue;
        const hostsdk::IntRect rect = AnchoredRect(*row, delta.h, delta.v);
        // The old text may have narrowed the item: one designed 200 wide may now be 60, and a
        // longer text would be fitted into those 60 without this.
        sADMItem->ItemSetBoundsRect(item, &rect);
        FitItemToText(item, row->type, row->fitFlags);
        return;
    }
}

// Moves an item from where it now stands, keeping its fitted size. The shift is not stored, so the
// next RelayoutRows over its row undoes it.
void OffsetDialogItem(hostsdk::ItemRef item, int32_t dx, int32_t dy) {
    RequireSuites();
    hostsdk::DialogRect b{};
    sADMItem->ItemGetBoundsRect(item, &b);
    const hostsdk::DialogRect moved{b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
    sADMItem->ItemSetBoundsRect(item, &moved);
}

// ---- Popups -----------------------------------------------------------------------------

const char* const* PopupListRows(int32_t listId) {
    for (const PopupList& list : kPopupLists) {
        if (list.id != listId) continue;
        // The language is asked on each call. The rows returned belong to the static tables and
        // must not be freed.
        return list.japaneseRows != nullptr && IsJapaneseUi() ? list.japaneseRows : list.rows;
    }
    return nullptr;
}

// Selects the entry for currentKey in a popup, first filling the popup from the list's rows if
// rebuild is set. Failures are raised as errors, so the result is 0 whenever it returns.
int32_t FillPopup(hostsdk::DialogRef dialog, int32_t itemId, const char* currentKey, int32_t listId, bool rebuild) {
    const char* const* rows = PopupListRows(listId);
    if (rows == nullptr) RaiseIfError(UnknownError);
    RequireSuites();
    if (sADMList == nullptr || sADMEntry == nullptr) RaiseIfError(hostsdk::kSuiteNotFoundError);
    hostsdk::ItemRef item = sADMDialog->DialogGetItem(dialog, itemId);
    // A missing item gives a null list as well, so the one check below covers both cases.
    hostsdk::ListRef list = item ? sADMItem->ItemGetList(item) : nullptr;
    if (list == nullptr) RaiseIfError(UnknownError);

    if (rebuild) {
        while (sADMList->ListNumberOfEntries(list) > 0) sADMList->ListRemoveEntry(list, 0);
        for (int32_t i = 0; rows[i][0] != '\0'; ++i) {
            // The row is skipped but i still counts it, which keeps each entry's ID equal to its
            // row's index plus 1. Code that looks up a row by entry ID depends on this, not on the
            // entry's position in the popup.
            if (std::strcmp(rows[i], "-") == 0) continue;
            hostsdk::EntryRef entry = sADMList->ListInsertEntry(list, sADMList->ListNumberOfEntries(list));
            if (entry == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
            sADMEntry->EntrySetID(entry, i + 1);
            sADMEntry->EntrySetText(entry, Localize(rows[i]));
        }
    }
    // Asked from the popup and not taken from the rows, because without a rebuild the entries may
    // come from the caller.
    const int32_t count = sADMList->ListNumberOfEntries(list);
    bool matched = false;
    // A null key skips the search, which leaves the selection as it was except for the port list
    // below.
    for (int32_t i = 0; i < count && currentKey != nullptr; ++i) {
        hostsdk::EntryRef entry = sADMList->ListIndexEntry(list, i);
        char text[kEntryTextLength + 1];
        sADMEntry->EntryGetText(entry, text, sizeof text);
        // The entries hold shown text while currentKey is a key, so a plain string comparison
        // would miss translated entries. The first match wins.
        if (CompareLocalized(text, currentKey) == 0) {
            sADMEntry->EntryActivate(entry, 1);
            matched = true;
            break;
        }
    }
    // Only the port list falls back, for example when the wanted port is not among the entries;
    // for the other lists no entry is activated without a match. The count check keeps an empty
    // list from being asked for its first entry.
    if (!matched && listId == kPortList && count > 0) sADMEntry->EntryActivate(sADMList->ListIndexEntry(list, 0), 1);
    return 0;
}

}  // namespace plexant
