// The progress display a user sees in either build: the host's own (hosts 16
// and up) or the plug-in's "Plexant Progress" dialog (hosts up to 15), with
// the user's cancel request made on whichever is shown.
#pragma once
#include <string>

#include "host/dialogs/room.h"

namespace plexant::testing {

// The user asks to cancel at the plug-in's n-th look at its progress display
// from now (1 = the next); 0 takes the request back. On the own dialog it is
// one press of its Cancel button, made while the plug-in dispatches nothing.
inline void CancelProgressAfter(int looks) {
#if PLEXANT_HOST_VERSION >= 16
    standin::SetProgressCancelAfter(looks);
#else
    standin::PressWhileBusy("Plexant Progress", 1, looks);
#endif
}

// The text line of the display, as shown now or when it last closed.
inline std::string ShownProgressText() {
#if PLEXANT_HOST_VERSION >= 16
    return standin::Progress().text;
#else
    const standin::DialogRun* dialog = standin::ModelessDialogState("Plexant Progress");
    if (dialog == nullptr) return "";
    for (const standin::DialogItemState& item : dialog->items)
        if (item.id == 2) return item.text;
    return "";
#endif
}

}  // namespace plexant::testing

// For the suites outside plexant::testing.
using plexant::testing::CancelProgressAfter;
using plexant::testing::ShownProgressText;
