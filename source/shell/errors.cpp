// Error messages and cautions: the code-to-message table, ReportError, and
// the numbered caution questions and notices.
#include "shell/errors.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "hostsdk/fourcc.h"
#include "setup/setup_dialog.h"
#include "shell/localize.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_format.h"

namespace plexant {

namespace {

struct ErrorRow {
    int32_t code;
    const char* key;  // a message key, or the one fixed text
};

constexpr const char* kPortNotFoundMsg = "<kPortNotFoundMsg>";

const ErrorRow kErrorTable[] = {
    {ReadTimeOver, "<kReadTimeOverMsg>"},
    {FixedOverflow, "<kFixedOverflowMsg>"},
    {FixedUnderflow, "<kFixedUnderflowMsg>"},
    {PlotOutError, "<kPlotOutErrorMsg>"},
    {UserCanceled, "<kUserCanceledMsg>"},
    {UnknownError, "<kUnknownErrorMsg>"},
    {TooManyTombo, "<kTooManyTomboMsg>"},
    {TomboNotFound, "<kTomboNotFoundMsg>"},
    {TomboInvalid, "<kTomboInvalidMsg>"},
    {TomboNotDetected, "<kTomboNotDetectedMsg>"},
    {TomboSizeError, "<kTomboSizeErrorMsg>"},
    {hostsdk::kCanceledError, "<kCanceledErrMsg>"},
    {hostsdk::kNoDocumentError, "<kNoDocumentErrMsg>"},
    {hostsdk::kTagNotFoundError, "<kTagNotFoundErrMsg>"},
    {hostsdk::kTooManySegmentsError, "<kSegmentOverflowMsg>"},
    {FileNotFound, "<kFileNotFoundMsg>"},
    {PathFinderError, "<kPathFinderErrorMsg>"},
    {ModifyPathError, "<kModifyPathErrorMsg>"},
    {MediaNameError, "<kMediaNameErrorMsg>"},
    {hostsdk::kOutOfMemoryError, "<kMemFullErrMsg>"},
    {hostsdk::kMemoryHuhError, "<kMemFullErrMsg>"},
    {NoDataError, "<kNoDataErrorMsg>"},
    {PortNotFound, kPortNotFoundMsg},
    {TillingError, "<kTillingErrorMsg>"},
    {TillingForceExit, "<kTillingForceExitMsg>"},
    {CutConditionSelectErr, "<kCutConditionSelectErrMsg>"},
    {ImpossibleArtErr, "<kImpossibleArtErrMsg>"},
    {ImpossibleArt2Err, "<kImpossibleArt2ErrMsg>"},
    {InternetConnectErr, "<kInternetConnectErrMsg>"},
    {FitErr, "<kFitErrMsg>"},
    {BitmapFontErr, "<kBitmapFontErrMsg>"},
    {LanguageFileNotFound, "The language file used by Plexant is not found."},
    {TilingDataNotFound, "<kTilingDataNotFoundMsg>"},
    {ForeignPlotter, "<kNotOrventoPlotterMsg>"},
    {XMLFileReadingErr, "<kXMLFileReadingErrMsg>"},
    {XMLFileWritingErr, "<kXMLFileWritingErrMsg>"},
    {CutConditionFileFormatErr, "<kCutConditionFileFormatErrMsg>"},
    {OverlapedMediaNameErr, "<kOverlapedMediaNameErrMsg>"},
    {CutConditionNameNotFound, "<kCutConditionNameNotFoundMsg>"},
    {NoDataError2, "<kNoDataError2Msg>"},
    {FunctionNotSupport, "<kFunctionNotSupportMsg>"},
    {HotFolderNotFound, "<kHotFolderNotFoundtMsg>"},
    {TomboNotInPrintLayer, "<kTomboNotInPrintLayerMsg>"},
    {MediaUndetectingErr, "<kMediaUndetectingErrMsg>"},
    {USBPortNotFoundErr, "<kUSBPortNotFoundErrMsg>"},
    {LANPortNotFoundErr, "<kLANPortNotFoundErrMsg>"},
    {SerialPortNotFoundErr, "<kSerialPortNotFoundErrMsg>"},
    {PortNotSelectedErr, "<kPortNotSelectedErrMsg>"},
    {FavoriteSetSizeErr, "<kFavoriteSetSizeErrMsg>"},
    {kWinSemTimeout, "<kTimeoutMsg>"},
    {kWinFileNotFound, kPortNotFoundMsg},
    {kWinPathNotFound, kPortNotFoundMsg},
    {kWinBadPathName, kPortNotFoundMsg},
    {kWinAccessDenied, "<kPortInUseMsg>"},
    {kWinBadCommand, "<kPlotOutErrorMsg>"},
    {kWinCrcError, "<kPlotOutErrorMsg>"},
    {kWinIoDevice, "<kPlotOutErrorMsg>"},
    {kWinGenFailure, "<kPlotOutErrorMsg>"},
    {kPortLibraryReadTimeout, "<kReadTimeOverMsg>"},
    {kWinInvalidFunction, "<kPortUsedByDriverMsg>"},
};

struct CautionRow {
    int32_t number;
    const char* key;
};

const CautionRow kCautionTable[] = {
    {0, "<kOffscaleMsg>"},           {1, "<kReedSheetMsg>"},
    {2, "<kOffscaleMsg2>"},          {3, "<kLimitOutMsg>"},
    {4, "<kLimitOutMsg2>"},          {5, "<kTextOutlineMsg>"},
    {6, "<kOpenPathMsg>"},           {7, "<kLineWidthMsg>"},
    {8, "<kOtherCheckMsg>"},         {9, "<kTomboWidthDetectMsg>"},
    {10, "<kOffsetCautionMsg>"},     {11, "<kPileChangeArtMsg>"},
    {12, "<kBlendCaution8Msg>"},     {13, "<kBlendCaution9Msg>"},
    {14, "<kMeshCautionMsg>"},       {15, "<kTextUseCautionMsg>"},
    {16, "<kTextPathUseCautionMsg>"}, {17, "<kOtherUseCautionMsg>"},
    {18, "<kMarkCautionMsg>"},       {19, "<kTrapStrokeCautionMsg>"},
    {20, "<kTrapNoDataMsg>"},        {21, "<kPathNotSelectMsg>"},
    {22, "<kCanNotTomboCreateMsg>"}, {23, "<kCutConditionDefaultMsg>"},
    {24, "<kCutConditionPlotterMsg>"}, {25, "<kCutToolDefaultMsg>"},
    {26, "<kCutToolPlotterMsg>"},    {27, "<kShadowColorCautionMsg>"},
    {28, "<kShadowRemoveCautionMsg>"}, {29, "<kWeedRemoveCautionMsg>"},
    {30, "<kFWUpdateCautionMsg>"},   {31, "<kTomboAreaCautionMsg>"},
    {32, "<kTomboCrossCutCautionMsg>"}, {33, "<kFavoriteMediaCautionMsg>"},
    {35, "<kOffscaleMsg3>"},         {36, "<kPathNotSelectMsg2>"},
    {37, "<kUSBDriverInstallMsg>"},  {38, "<kCommTestSuccessMsg>"},
    {39, "<kKorvel1CautionMsg>"},    {40, "<kCommTestStartMsg>"},
    {41, "<kChangedTomboScaleMsg>"}, {42, "<kTomboSizeCautionMsg>"},
    {43, "<kMoveToCutLayerCautionMsg>"}, {44, "<kOptimizeStartCautionMsg>"},
    {45, "<kTomboAreaCautionInchMsg>"}, {46, "<kOptimizeCutDirectCautionMsg>"},
    {47, "<kFavoriteSetMsg>"},       {48, ""},  // end of the table
};

constexpr int kErrorTextSize = 128;   // the error alert's text
constexpr int kCautionTextSize = 512; // every caution's text

// The settings dialog opened for a port that cannot be found.
constexpr const char* kSettingDialogName = "Plexant Setting Dialog";
constexpr int32_t kSettingDialogResource = 16003;
constexpr intptr_t kSettingDialogCommunicationOnly = 2;  // user data: only the communication tab
constexpr int16_t kCommunicationTab = 1;

void ShowErrorAlert(const char* text) {
    if (sADMBasic != nullptr && sADMBasic->ErrorAlert != nullptr) sADMBasic->ErrorAlert(text);
}

void OpenCommunicationSettings() {
    if (gSettings == nullptr || sADMDialog == nullptr || sADMDialog->Modal == nullptr) return;
    gSettings->setupTab = kCommunicationTab;
    sADMDialog->Modal(gSettings->pluginRef, kSettingDialogName, kSettingDialogResource, 0, InitSetupDialog,
                      reinterpret_cast<void*>(kSettingDialogCommunicationOnly), 0);
}

// The localised caution text, cut to the dialogs' limit; false when the
// number has no row.
bool CautionText(int32_t number, char* text) {
    const char* key = CautionKey(number);
    if (key == nullptr) return false;
    std::snprintf(text, kCautionTextSize, "%s", Localize(key));
    return true;
}

// Until the caution dialogs are built from their layouts, cautions go
// through the dialog manager's alerts.
bool AskQuestion(const char* text) {
    if (sADMBasic == nullptr || sADMBasic->QuestionAlert == nullptr) return false;
    return sADMBasic->QuestionAlert(text);
}

void ShowNotice(const char* text) {
    if (sADMBasic != nullptr && sADMBasic->MessageAlert != nullptr) sADMBasic->MessageAlert(text);
}

}  // namespace

const char* ErrorMessageKey(int32_t code) {
    for (const ErrorRow& row : kErrorTable)
        if (row.code == code) return row.key;
    return nullptr;
}

void FormatErrorText(int32_t code, char* text, int textSize) {
    const char* key = ErrorMessageKey(code);
    if (key != nullptr) {
        std::snprintf(text, textSize, "%s", Localize(key));
    } else {
        FormatWithInt(text, textSize, Localize("<kErrorMsg>"), code);
    }
}

void ShowErrorMessage(int32_t code) {
    char text[kErrorTextSize];
    FormatErrorText(code, text, sizeof text);
    ShowErrorAlert(text);
}

void ReportError(int32_t code) {
    ShowErrorMessage(code);
    const char* key = ErrorMessageKey(code);
    if (key != nullptr && std::strcmp(key, kPortNotFoundMsg) == 0) OpenCommunicationSettings();
}

const char* CautionKey(int32_t number) {
    for (const CautionRow& row : kCautionTable) {
        if (row.number == 48) break;
        if (row.number == number) return row.key;
    }
    return nullptr;
}

bool AskCaution(int32_t number) {
    char text[kCautionTextSize];
    return CautionText(number, text) && AskQuestion(text);
}

bool AskCautionWithDontShow(int32_t number, bool* showAgain, bool showCancel) {
    char text[kCautionTextSize];
    if (!CautionText(number, text)) return false;
    // The alert has no check box: the caution stays on.
    *showAgain = true;
    if (!showCancel) {
        ShowNotice(text);
        return true;
    }
    return AskQuestion(text);
}

void ShowCautionInfo(int32_t number) {
    char text[kCautionTextSize];
    if (CautionText(number, text)) ShowNotice(text);
}

void ShowCaution(int32_t number) {
    char text[kCautionTextSize];
    if (CautionText(number, text)) ShowNotice(text);
}

}  // namespace plexant
