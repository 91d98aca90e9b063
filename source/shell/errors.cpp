// Error messages and cautions: the code-to-message table, ReportError, the
// numbered caution questions and notices as dialogs of their own, and the
// pictorial help dialogs.
#include "shell/errors.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "hostsdk/fourcc.h"
#include "os/regular_file.h"
#include "os/user_folders.h"
#include "shell/dialog_builder.h"
#include "shell/error_frames.h"
#include "shell/localize.h"
#include "shell/not_available.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"
#include "shell/text_format.h"

namespace plexant {

namespace {

// One code and its message. ErrorMessageKey scans the rows from the top and takes the first match,
// so a code listed twice would only ever show its first message.
struct ErrorRow {
    int32_t code;
    const char* key;  // a message key, or the one fixed text
};

// Shared by four rows of the table. ReportError compares a message with this text to decide
// whether to open the communication settings, so a row given this key gets that behaviour too.
constexpr const char* kPortNotFoundMsg = "<kPortNotFoundMsg>";

// Several codes may share a message, as PlotOutError and kWinCrcError do, and a code without a row
// gets the numbered text. Codes whose message takes a path, a colour or a port also need their
// branch in FormatErrorText; those branches rely on the row being here, since they pass its key on
// without a null test.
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
    // Fixed too: the files beside the plug-in, its language file among them, cannot be found.
    {PluginPathTooLong,
     "The path of the folder Plexant is installed in is too long, so its files (the language file among them) "
     "cannot be read. Install Plexant in a folder with a shorter path."},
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
    {kWinDiskFull, "<kDiskFullErrMsg>"},
    // The host says only that it could not write a file; in the plug-in's own folders that is a full disk.
    {hostsdk::kCantWriteFileError, "<kDiskFullErrMsg>"},
    {kWinWriteProtect, "<kFolderWriteErrMsg>"},
    {kWinCannotMake, "<kFolderWriteErrMsg>"},
    {FileToSendNotFound, "<kFileToSendNotFoundMsg>"},
    {FileToSendIsFolder, "<kFileToSendIsFolderMsg>"},
    {FileToSendEmpty, "<kFileToSendEmptyMsg>"},
    {JobLineTooLong, "<kJobLineTooLongMsg>"},
    {FileNotReadable, "<kFileNotReadableMsg>"},
    {FileReadFailed, "<kFileReadFailedMsg>"},
    {FileIsNotAFile, "<kNotAFileMsg>"},
    {FileWriteFailed, "<kFileWriteFailedMsg>"},
    {DocumentPathTooLong, "<kDocumentPathTooLongMsg>"},
    {EpsHeaderLineTooLong, "<kEpsHeaderLineTooLongMsg>"},
    {ReservedCutColour, "<kReservedCutColourMsg>"},
    {JobNameTaken, "<kJobNameTakenMsg>"},
    {PlotRunning, "<kPlotRunningMsg>"},
    {PortSettingsRefused, "<kPortSettingsRefusedMsg>"},
};

// Who failed to write a file, and where, for the message of FileWriteFailed.
enum class FailedWrite { kAnyFile, kHotFolderFile, kUserDataFile, kHostsFile };

// The file and errno of the last FileReadFailure or FileWriteFailure, which
// the messages of their codes name.
struct FileFailureDetail {
    // Empty until a failure is recorded; InWriteFolder takes an empty path to mean that there is
    // nothing to reword.
    std::string path;
    // Stays 0 where no errno is known, as for a content failure or a write that the host reported.
    int error = 0;
    FailedWrite write = FailedWrite::kAnyFile;
    // Kept as a bare pointer, so the key passed in must live until the message is formatted; a
    // string literal does.
    const char* contentKey = nullptr;  // a FileContentFailure's message
    // Empty when the message names one file; FormatErrorText then passes a single path.
    std::string other{};               // its second file
};
// The codes travel as plain integers, so what their messages name waits here until FormatErrorText
// runs. One failure is held at a time, and a later one replaces it. Each recording function
// assigns the whole struct, which puts the fields it leaves out back to their defaults: a
// FileReadFailure after a FileContentFailure clears contentKey, so the old content message cannot
// reappear.
FileFailureDetail gFileFailure;
// The colour of the last ReservedCutColourFailure, the port of the last
// PortSettingsRefusedFailure.
std::string gReservedColour;
std::string gRefusingPort;

// The message of FileWriteFailed by who failed where.
const char* WriteFailureKey(FailedWrite write) {
    // Each enumerator has a case and there is no default; kAnyFile leaves the switch and shares
    // the general message with any value outside the enumeration.
    switch (write) {
        case FailedWrite::kHotFolderFile: return "<kHotFolderWriteFailedMsg>";
        case FailedWrite::kUserDataFile: return "<kUserDataWriteFailedMsg>";
        case FailedWrite::kHostsFile: return "<kHostWriteFailedMsg>";
        case FailedWrite::kAnyFile: break;
    }
    return "<kFileWriteFailedMsg>";
}

// FileNotFound is not among these codes: it shows its table text as it stands, without a path.
bool NamesTheFile(int32_t code) {
    return code == FileNotReadable || code == FileReadFailed || code == FileIsNotAFile || code == FileWriteFailed;
}

struct CautionRow {
    // Numbers are matched by value, not used as an index, so gaps are allowed: 34 has no row.
    int32_t number;
    const char* key;
};

// clang-format off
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
// clang-format on

// A message of the language file (at most 511 bytes) with the path it names
// (up to 4 095 bytes), whole.
constexpr int kErrorTextSize = 512 + 4096;
// Applies even when the caller's buffer is larger.
constexpr int kNumberedErrorTextSize = 128;  // the "<kErrorMsg>" text with the code's number
constexpr int kCautionTextSize = 512;        // every caution's text

// Opens the settings dialog on its communication tab (installed at start-up).
void (*gCommunicationSettingsOpener)() = nullptr;

// The caution dialogs and their layouts.
constexpr const char* kCautionDialogName = "Plexant Caution Dialog";
constexpr int32_t kCautionResource = 16052;
constexpr int32_t kCautionNoticeResource = 16079;
constexpr const char* kCaution2DialogName = "Plexant Caution2 Dialog";
constexpr int32_t kCaution2Resource = 16057;
constexpr const char* kHelpDialogName = "Plexant Help Dialog";
constexpr int32_t kHelpResource = 16078;
// The Ask functions compare the ending item with this one, so a dialog that ends on another item
// counts as a refusal.
constexpr int32_t kOkItem = 1;
constexpr int32_t kCancelItem = 2;
constexpr int32_t kCautionTextItem = 3;
constexpr int32_t kNoticeTextItem = 2;
constexpr int32_t kDontShowItem = 4;

// The localised caution text, cut to the dialogs' limit; false when the
// number has no row.
bool CautionText(int32_t number, char* text) {
    // An unknown number leaves the buffer unwritten, so callers must return on false before they
    // use the text.
    const char* key = CautionKey(number);
    if (key == nullptr) return false;
    CopyUtf8Cut(text, kCautionTextSize, Localize(key));
    return true;
}

// Without the host's dialog manager (the builds whose own dialogs are still
// to come) the cautions fall back to the host's alerts.
bool AskByAlert(const char* text) {
    // A question that cannot be put, because the suite or its function is absent, counts as
    // answered no.
    return sAIUser != nullptr && sAIUser->YesNoAlert != nullptr && sAIUser->YesNoAlert(text);
}

void ShowByAlert(const char* text) {
    // The first suite that has the function shows the text, so it appears once; with neither
    // present nothing is shown.
    if (sADMBasic != nullptr && sADMBasic->ShowMessageAlert != nullptr) sADMBasic->ShowMessageAlert(text);
    else if (sAIUser != nullptr && sAIUser->MessageAlert != nullptr) sAIUser->MessageAlert(text);
}

// What a caution dialog's init proc needs, passed as its user data.
struct CautionRequest {
    // Points into the caller's stack buffer. That holds because the dialog is modal: the function
    // that owns both the buffer and this request is still waiting in RunCaution while the init
    // proc reads them.
    const char* text;
    int32_t layout;
    int32_t textItem;
    // Read by InitCautionDialog; InitCaution2Dialog takes gCautionCancelShown instead.
    bool cancelShown;
};

// Puts the text in before fitting the item, because the fit has to measure the new text. An item
// that the dialog does not have is skipped.
void SetCautionText(hostsdk::DialogRef dialog, int32_t itemId, const char* text) {
    hostsdk::ItemRef item = sADMDialog->DialogGetItem(dialog, itemId);
    if (item == nullptr) return;
    sADMItem->ItemSetText(item, text);
    FitItemToText(item, hostsdk::kTextStaticType, 0);
}

// Runs inside the dialog manager: nothing may escape it, a failure leaves
// the dialog as far as it was built.
hostsdk::HostError InitCautionDialog(hostsdk::DialogRef dialog) noexcept {
    return CatchErrors([&] {
        // The pointer that RunCaution handed to DialogModal as user data; the cast must match the
        // type passed there.
        const auto* request = static_cast<const CautionRequest*>(sADMDialog->DialogGetUserData(dialog));
        if (request == nullptr) return;
        // The items have to exist before the text item and the Cancel button can be looked up by
        // number.
        BuildDialog(dialog, request->layout);
        SetCautionText(dialog, request->textItem, request->text);
        // Only the question layout has a Cancel button; in the notice's layout item 2 is the text.
        if (!request->cancelShown && request->layout == kCautionLayout)
            sADMItem->ItemShow(sADMDialog->DialogGetItem(dialog, kCancelItem), 0);
    });
}

// Runs while the dialog is open and leaves the state of the box in gCautionCheckState, where
// AskCautionWithDontShow reads it once the modal call has returned. Notifications other than a
// change by the user are ignored when the notifier suite is there to tell them apart.
void OnDontShowNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    if (sADMNotifier != nullptr && !sADMNotifier->NotifierIsType(notifier, hostsdk::kUserChangedNotifier)) return;
    gCautionCheckState = sADMItem->ItemGetBooleanValue(item);
}

hostsdk::HostError InitCaution2Dialog(hostsdk::DialogRef dialog) noexcept {
    return CatchErrors([&] {
        const auto* request = static_cast<const CautionRequest*>(sADMDialog->DialogGetUserData(dialog));
        if (request == nullptr) return;
        // The layout is fixed here; request->layout is not consulted, unlike in InitCautionDialog.
        BuildDialog(dialog, kCaution2Layout);
        SetCautionText(dialog, kCautionTextItem, request->text);
        sADMItem->ItemShow(sADMDialog->DialogGetItem(dialog, kCancelItem), gCautionCancelShown);
        hostsdk::ItemRef box = sADMDialog->DialogGetItem(dialog, kDontShowItem);
        // Starts unticked to agree with the 0 that AskCautionWithDontShow stored before opening
        // the dialog, so a box the user never touches means the caution is shown again.
        sADMItem->ItemSetBooleanValue(box, 0);
        sADMItem->ItemSetNotifyProc(box, OnDontShowNotify);
    });
}

hostsdk::HostError InitHelpDialog(hostsdk::DialogRef dialog) noexcept {
    return CatchErrors([&] {
        // The user data is the layout number itself, packed into the pointer by ShowHelpDialog,
        // and must not be dereferenced.
        BuildDialog(dialog, static_cast<int32_t>(reinterpret_cast<intptr_t>(sADMDialog->DialogGetUserData(dialog))));
    });
}

// The ending item of a caution dialog.
int32_t RunCaution(const char* name, int32_t resource, hostsdk::DialogInitProc init, CautionRequest* request) {
    // Uses gSettings and the dialog suite without testing them, so callers go through HaveDialogs
    // first. The request is passed on as the init proc's user data, and the proc must be one that
    // expects a CautionRequest.
    return sADMDialog->DialogModal(gSettings->pluginRef, name, resource, 0, init, request);
}

}  // namespace

// Holds one function, the last one set; with null, ReportError stops after the message.
void SetCommunicationSettingsOpener(void (*open)()) { gCommunicationSettingsOpener = open; }

// The settings count as well as the suites, because opening a dialog needs the plug-in reference
// kept in them.
bool HaveDialogs() { return gSettings != nullptr && DialogSuitesServed(); }

void ShowErrorAlert(const char* text) {
    if (sADMBasic != nullptr && sADMBasic->ShowErrorAlert != nullptr) sADMBasic->ShowErrorAlert(text);
}

// Null means that the code has no message of its own; FormatErrorText then falls back to the
// numbered text.
const char* ErrorMessageKey(int32_t code) {
    for (const ErrorRow& row : kErrorTable)
        if (row.code == code) return row.key;
    return nullptr;
}

// Records the file and picks the code, but neither shows nor raises anything; that is left to
// whoever receives the code. The error is an errno or kNotARegularFile. EACCES, for example, gives
// FileNotReadable, whose message names only the path, while an errno not singled out here gives
// FileReadFailed, whose message adds the system's reason.
int32_t FileReadFailure(const char* path, int error) {
    gFileFailure = {path != nullptr ? path : "", error};
    if (error == EACCES || error == EPERM) return FileNotReadable;
    return error == kNotARegularFile ? FileIsNotAFile : FileReadFailed;
}

// For a file whose content is at fault rather than the reading of it. It returns the same code as
// a failed read, and FormatErrorText tells the two apart by the recorded messageKey. A null or
// empty other selects the form with one path.
int32_t FileContentFailure(const char* path, const char* messageKey, const char* other) {
    gFileFailure = {path != nullptr ? path : "", 0, FailedWrite::kAnyFile, messageKey, other != nullptr ? other : ""};
    return FileReadFailed;
}

int32_t PortSettingsRefusedFailure(const char* port) {
    // A std::string cannot be built from a null pointer, so null becomes an empty name.
    gRefusingPort = port != nullptr ? port : "";
    return PortSettingsRefused;
}

int32_t ReservedCutColourFailure(const std::string& colour) {
    gReservedColour = colour;
    return ReservedCutColour;
}

// An errno that FileErrorCode recognises keeps its own code, and so the message of that code; the
// rest become FileWriteFailed, whose message names the path and the reason. The detail is recorded
// in both cases, so that InWriteFolder can still reword the failure afterwards.
int32_t FileWriteFailure(const char* path, int error) {
    gFileFailure = {path != nullptr ? path : "", error};
    const int32_t code = FileErrorCode(error);
    return code == UnknownError ? FileWriteFailed : code;
}

// Returns FileWriteFailed whatever the errno, without asking FileErrorCode, so that the message
// can say which folder was being written to, with the path and the system's reason.
int32_t FileWriteFailure(const char* path, int error, WriteFolder folder) {
    const FailedWrite write = folder == WriteFolder::kHotFolder  ? FailedWrite::kHotFolderFile
                              : folder == WriteFolder::kUserData ? FailedWrite::kUserDataFile
                                                                 : FailedWrite::kAnyFile;
    gFileFailure = {path != nullptr ? path : "", error, write};
    return FileWriteFailed;
}

// Turns a code from the two-argument FileWriteFailure into the message for a known folder, and
// passes other codes through. Call it before another file failure is recorded, since it works from
// the last one.
int32_t InWriteFolder(int32_t code, WriteFolder folder) {
    // The code carries no mark of its origin, so it is compared with what FileErrorCode gives for
    // the recorded errno. UnknownError is excluded because FileErrorCode also returns it for an
    // errno it does not recognise: an unrelated UnknownError would then match and be reported as a
    // failed write.
    const bool madeByFileWriteFailure =
        code == FileWriteFailed || (code != UnknownError && code == FileErrorCode(gFileFailure.error));
    if (!madeByFileWriteFailure || gFileFailure.path.empty()) return code;
    // Handing over the record's own path is fine: FileWriteFailure builds the complete new record,
    // with its copy of the path, before it replaces the old one.
    return FileWriteFailure(gFileFailure.path.c_str(), gFileFailure.error, folder);
}

// Records 0 for the errno; the kHostsFile mark makes FormatErrorText leave out the reason, which
// would otherwise be the system's text for error 0.
int32_t HostWriteFailure(const char* path) {
    gFileFailure = {path != nullptr ? path : "", 0, FailedWrite::kHostsFile};
    return FileWriteFailed;
}

std::string SystemErrorText(int error) {
    // Opens a locale for messages alone, taken from the user's environment, so the process-wide
    // locale stays as it is. If it cannot be opened, strerror supplies the text in the current
    // one.
    locale_t user = newlocale(LC_MESSAGES_MASK, "", static_cast<locale_t>(0));
    // Copied into a string before freelocale, since the text strerror_l returns need not outlive
    // the locale or the next call.
    std::string text = user != static_cast<locale_t>(0) ? strerror_l(error, user) : std::strerror(error);
    if (user != static_cast<locale_t>(0)) freelocale(user);
    return text;
}

// Fills the buffer in one of four ways: a file message with its path, a message with a colour or
// port, a plain table message, or the numbered text for a code without a row. File, colour and
// port details come from the last recorded failure, so format the text before another one is
// recorded.
void FormatErrorText(int32_t code, char* text, int textSize) {
    const char* key = ErrorMessageKey(code);
    // Must come before the casts to size_t below, which would turn a negative size into a huge
    // one.
    if (textSize <= 0) return;
    if (NamesTheFile(code)) {
        // The path, and for the failures without a message of their own the system's reason.
        const char* path = gFileFailure.path.c_str();
        const std::string reason = SystemErrorText(gFileFailure.error);
        // The table row gives only the general write message; the recorded kind of folder or
        // writer selects the actual one.
        if (code == FileWriteFailed) key = WriteFailureKey(gFileFailure.write);
        // The host gives no reason.
        const bool withReason =
            code == FileReadFailed || (code == FileWriteFailed && gFileFailure.write != FailedWrite::kHostsFile);
        // The number of arguments follows the message: FileNotReadable and FileIsNotAFile take the
        // path alone, FileReadFailed takes the path and the reason. A change to one of these
        // messages has to keep to its arguments here.
        std::string named =
            withReason ? FormatLocalized(Localize(key), path, reason.c_str()) : FormatLocalized(Localize(key), path);
        // A content failure replaces the text just built, because its code alone looks like a
        // failed read.
        if (code == FileReadFailed && gFileFailure.contentKey != nullptr) {
            const char* other = gFileFailure.other.c_str();
            named = gFileFailure.other.empty() ? FormatLocalized(Localize(gFileFailure.contentKey), path)
                                               : FormatLocalized(Localize(gFileFailure.contentKey), path, other);
        }
        // Built at full length first and cut only here, to the size of the caller's buffer.
        CopyUtf8Cut(text, static_cast<size_t>(textSize), named.c_str());
    } else if (code == ReservedCutColour || code == PortSettingsRefused) {
        const std::string& named = code == ReservedCutColour ? gReservedColour : gRefusingPort;
        CopyUtf8Cut(text, static_cast<size_t>(textSize), FormatLocalized(Localize(key), named.c_str()).c_str());
    } else if (key != nullptr) {
        CopyUtf8Cut(text, static_cast<size_t>(textSize), Localize(key));
    } else {
        // The smaller limit wins: ShowErrorMessage passes 4608 bytes and gets at most 128, while a
        // caller with 64 bytes keeps its 64.
        FormatWithInt(text, static_cast<size_t>(std::min(textSize, kNumberedErrorTextSize)), Localize("<kErrorMsg>"),
                      code);
    }
}

void ShowErrorMessage(int32_t code) {
    // Holds 512 + 4096 = 4608 bytes, so a long path does not push out the message around it.
    char text[kErrorTextSize];
    FormatErrorText(code, text, sizeof text);
    ShowErrorAlert(text);
}

// Shows the message first and then, for a port that was not found, opens the communication
// settings. kWinFileNotFound, for example, maps to kPortNotFoundMsg and so leads there just as
// PortNotFound does. The test is on the message, not the code, so it follows the table.
void ReportError(int32_t code) {
    ShowErrorMessage(code);
    const char* key = ErrorMessageKey(code);
    if (key != nullptr && std::strcmp(key, kPortNotFoundMsg) == 0 && gCommunicationSettingsOpener != nullptr)
        gCommunicationSettingsOpener();
}

void ReportUnlessCanceled(int32_t code) {
    // Neither success nor the user's own cancelling calls for a message, so a caller can pass its
    // result straight in.
    if (code != 0 && code != UserCanceled) ReportError(code);
}

const char* CautionKey(int32_t number) {
    for (const CautionRow& row : kCautionTable) {
        // Tested before the match, so asking for 48 itself gives null and not the empty key of the
        // closing row.
        if (row.number == 48) break;
        if (row.number == number) return row.key;
    }
    return nullptr;
}

// Nonzero once the user has ticked the box. It is a global because the notifier is handed only the
// item and the notifier, not the request.
int32_t gCautionCheckState;
// Set to 1 or 0 just before the dialog opens, and passed directly to ItemShow for the Cancel
// button.
int32_t gCautionCancelShown;

// True only when the user agrees. A number without a row gives false without asking, so a caller
// that goes on only when this returns true also stops there.
bool AskCaution(int32_t number) {
    char text[kCautionTextSize];
    if (!CautionText(number, text)) return false;
    if (!HaveDialogs()) return AskByAlert(text);
    CautionRequest request{text, kCautionLayout, kCautionTextItem, true};
    return RunCaution(kCautionDialogName, kCautionResource, InitCautionDialog, &request) == kOkItem;
}

// Returns whether to go on, and reports through showAgain whether the caution should stay on.
// showAgain must not be null, and it is left unwritten when the number has no row, so the caller
// should give it a value beforehand.
bool AskCautionWithDontShow(int32_t number, bool* showAgain, bool showCancel) {
    char text[kCautionTextSize];
    if (!CautionText(number, text)) return false;
    if (!HaveDialogs()) {
        // The alert has no check box: the caution stays on.
        *showAgain = true;
        // Without a Cancel button there is nothing to refuse, so the text is only shown and the
        // answer is yes.
        if (!showCancel) {
            ShowByAlert(text);
            return true;
        }
        return AskByAlert(text);
    }
    // Cleared on every call; otherwise a tick from an earlier caution would carry over when the
    // user leaves the box alone.
    gCautionCheckState = 0;
    gCautionCancelShown = showCancel ? 1 : 0;
    CautionRequest request{text, kCaution2Layout, kCautionTextItem, showCancel};
    const int32_t item = RunCaution(kCaution2DialogName, kCaution2Resource, InitCaution2Dialog, &request);
    *showAgain = gCautionCheckState == 0;
    return item == kOkItem;
}

// Uses the question layout with its Cancel button hidden and ignores the ending item, as there is
// no answer to give.
void ShowCautionInfo(int32_t number) {
    char text[kCautionTextSize];
    if (!CautionText(number, text)) return;
    if (!HaveDialogs()) return ShowByAlert(text);
    CautionRequest request{text, kCautionLayout, kCautionTextItem, false};
    RunCaution(kCautionDialogName, kCautionResource, InitCautionDialog, &request);
}

// Differs from ShowCautionInfo in its layout: the notice layout has its text in item 2, so the
// request must name kNoticeTextItem along with it.
void ShowCaution(int32_t number) {
    char text[kCautionTextSize];
    if (!CautionText(number, text)) return;
    if (!HaveDialogs()) return ShowByAlert(text);
    CautionRequest request{text, kCautionNoticeLayout, kNoticeTextItem, false};
    RunCaution(kCautionDialogName, kCautionNoticeResource, InitCautionDialog, &request);
}

void ShowHelpDialog(int32_t layout) {
    // The number goes to BuildDialog as it is, so anything but the two help layouts is turned away
    // here.
    if (layout != kLimitHelpLayout && layout != kAngleHelpLayout) return;
    // There is no alert to fall back on, because these dialogs have no caution text that one could
    // show.
    if (!HaveDialogs()) return;
    sADMDialog->DialogModal(gSettings->pluginRef, kHelpDialogName, kHelpResource, 0, InitHelpDialog,
                            reinterpret_cast<void*>(static_cast<intptr_t>(layout)));
}

}  // namespace plexant
