// The messages of the program's error codes (os/error_codes.h), their
// reporting, and the numbered cautions.
#pragma once
#include <cstdint>

#include "hostsdk/errors.h"
#include "os/error_codes.h"

namespace plexant {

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
extern int32_t cautionCheckState;
extern int32_t cautionCancelShown;

}  // namespace plexant
