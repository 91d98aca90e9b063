// The messages of the program's error codes (os/error_codes.h), their
// reporting, and the numbered cautions.
#pragma once
#include <cstdint>
#include <string>

#include "hostsdk/errors.h"
#include "os/error_codes.h"

namespace plexant {

// The numbered cautions, named once: each number's row of the caution table
// (shell/errors.cpp) gives its message in the language file.
enum Caution : int32_t {
    // clang-format off
    kOffSheetCaution = 0,                       // <kOffscaleMsg>
    kReadSheetCaution = 1,                      // <kReedSheetMsg>
    kOverSheetCaution = 2,                      // <kOffscaleMsg2>
    kLimitOutNoticeCaution = 3,                 // <kLimitOutMsg>
    kLimitOutCaution = 4,                       // <kLimitOutMsg2>
    kTextOutlineCaution = 5,                    // <kTextOutlineMsg>
    kOpenPathCaution = 6,                       // <kOpenPathMsg>
    kLineWidthCaution = 7,                      // <kLineWidthMsg>
    kOtherObjectCaution = 8,                    // <kOtherCheckMsg>
    kMarkWidthDetectCaution = 9,                // <kTomboWidthDetectMsg>
    kOffsetTooLargeCaution = 10,                // <kOffsetCautionMsg>
    kPileChangeArtCaution = 11,                 // <kPileChangeArtMsg>
    kBlendStepsCaution = 12,                    // <kBlendCaution8Msg>
    kBlendSpineCaution = 13,                    // <kBlendCaution9Msg>
    kMeshCaution = 14,                          // <kMeshCautionMsg>
    kTextUseCaution = 15,                       // <kTextUseCautionMsg>
    kTextPathUseCaution = 16,                   // <kTextPathUseCautionMsg>
    kOtherUseCaution = 17,                      // <kOtherUseCautionMsg>
    kMarkCaution = 18,                          // <kMarkCautionMsg>
    kStrokeCaution = 19,                        // <kTrapStrokeCautionMsg>
    kNothingToTrapCaution = 20,                 // <kTrapNoDataMsg>
    kNothingSelectedCaution = 21,               // <kPathNotSelectMsg>
    kCannotMakeMarksCaution = 22,               // <kCanNotTomboCreateMsg>
    kConditionPerRowCaution = 23,               // <kCutConditionDefaultMsg>
    kConditionPerRowOnPlotterCaution = 24,      // <kCutConditionPlotterMsg>
    kToolPerRowCaution = 25,                    // <kCutToolDefaultMsg>
    kToolPerRowOnPlotterCaution = 26,           // <kCutToolPlotterMsg>
    kGamutCaution = 27,                         // <kShadowColorCautionMsg>
    kNothingToRemoveCaution = 28,               // <kShadowRemoveCautionMsg>
    kNothingToWeedCaution = 29,                 // <kWeedRemoveCautionMsg>
    kFirmwareCaution = 30,                      // <kFWUpdateCautionMsg>
    kAreaCaution = 31,                          // <kTomboAreaCautionMsg>
    kCrossCutCaution = 32,                      // <kTomboCrossCutCautionMsg>
    kFavoriteMediaCaution = 33,                 // <kFavoriteMediaCautionMsg>
    kOffSheetAskCaution = 35,                   // <kOffscaleMsg3>
    kNoPathSelectedCaution = 36,                // <kPathNotSelectMsg2>
    kUsbDriverInstallCaution = 37,              // <kUSBDriverInstallMsg>
    kCommunicationSucceededCaution = 38,        // <kCommTestSuccessMsg>
    kKorvel1Caution = 39,                       // <kKorvel1CautionMsg>
    kCommunicationTestStartCaution = 40,        // <kCommTestStartMsg>
    kMarkScaleChangedCaution = 41,              // <kChangedTomboScaleMsg>
    kSizeFlagCaution = 42,                      // <kTomboSizeCautionMsg>
    kMoveToCutLayerCaution = 43,                // <kMoveToCutLayerCautionMsg>
    kOptimizeStartCaution = 44,                 // <kOptimizeStartCautionMsg>
    kAreaInchCaution = 45,                      // <kTomboAreaCautionInchMsg>
    kOptimizeCutDirectionCaution = 46,          // <kOptimizeCutDirectCautionMsg>
    kFavoriteSetCaution = 47,                   // <kFavoriteSetMsg>
    // clang-format on
};

// A file that could not be read or written, for the message that names it:
// the code of the failure's errno (a folder or a missing file is the
// caller's), with the file's path and the errno kept for the message of
// FileNotReadable, FileReadFailed, FileIsNotAFile and FileWriteFailed.
// Reading: EACCES and EPERM are FileNotReadable, kNotARegularFile is
// FileIsNotAFile, anything else FileReadFailed. Writing: a full disk, a
// read-only medium and a folder the user may not write in are the codes of
// FileErrorCode, anything else FileWriteFailed.
int32_t FileReadFailure(const char* path, int error);
int32_t FileWriteFailure(const char* path, int error);
// A file read whose content is wrong, for a message that says what is wrong
// and what was done: FileReadFailed, its message the text of messageKey with
// the file's path and, when given, `other` (a second file, such as where a
// damaged one was kept).
int32_t FileContentFailure(const char* path, const char* messageKey, const char* other = nullptr);
// The folders of the files whose write failures name them: the hot folder
// of the print-and-cut export (often the RIP's share), the plug-in's own
// folder of the user's data (the export's staging, the plot's spool), and
// any other folder, named by the file's path (the plot file's, which the
// user chose).
enum class WriteFolder : int32_t { kHotFolder, kUserData, kAnyFolder };
// A file of that folder that could not be written: FileWriteFailed for
// every errno (a full disk and a read-only folder among them), its message
// naming the file, the folder and the system's reason.
int32_t FileWriteFailure(const char* path, int error, WriteFolder folder);
// The failure a FileWriteFailure just made (code is its result: the
// FileWriteFailed or FileErrorCode code) said of a file of that folder as
// above; any other code is returned as it is.
int32_t InWriteFolder(int32_t code, WriteFolder folder);
// The host's failure to write path, a file of the user-data folder, which
// it reports without a cause: FileWriteFailed, its message naming the file
// and the drawing program.
int32_t HostWriteFailure(const char* path);
// ReservedCutColour, with the colour's name kept for its message.
int32_t ReservedCutColourFailure(const std::string& colour);
// PortSettingsRefused, with the port's name kept for its message.
int32_t PortSettingsRefusedFailure(const char* port);
// The system's text for an errno, in the user's language.
std::string SystemErrorText(int error);

// Message lookup: the key (or fixed text) of a code's row, or null when the
// code has no row.
const char* ErrorMessageKey(int32_t code);

// The text ReportError shows for a code, localised and bounded.
void FormatErrorText(int32_t code, char* text, int textSize);

// Shows the code's message; for the port-not-found message it also opens the
// settings dialog on its communication tab.
void ReportError(int32_t code);
// ReportError for a failure other than a cancellation; nothing for 0 or UserCanceled.
void ReportUnlessCanceled(int32_t code);
// The same message without the settings dialog.
void ShowErrorMessage(int32_t code);
// What opens the settings dialog on its communication tab alone, for the
// port-not-found message: the dialog lives above this layer, so start-up
// installs it (null: ReportError shows the message only).
void SetCommunicationSettingsOpener(void (*open)());
// A text of its own in the dialog manager's error alert.
void ShowErrorAlert(const char* text);

// The dialog manager's suites are there, so that modal dialogs can run
// (the builds whose own dialog manager is still to come have none).
bool HaveDialogs();

// The numbered cautions, each a modal dialog; a number without a row shows
// nothing (and the questions answer false). A dialog closed any other way
// than by OK answers as Cancel.
const char* CautionKey(int32_t number);
bool AskCaution(int32_t number);  // OK/Cancel: true for OK
// With a "do not show again" box: *showAgain := the box was left unchecked.
bool AskCautionWithDontShow(int32_t number, bool* showAgain, bool showCancel);
void ShowCautionInfo(int32_t number);  // as AskCaution without Cancel
void ShowCaution(int32_t number);      // one-button notice

// The help dialog of layout 34 or 35.
void ShowHelpDialog(int32_t layout);

// The caution with check box while it is open: the box's last reported
// state, and whether its Cancel button is shown.
extern int32_t gCautionCheckState;
extern int32_t gCautionCancelShown;

}  // namespace plexant
