// Dialog actions written as a plexhost script's dialog lines ("\"Name\" click
// 4"): queued for the next run of the dialog of that name, or run at once on a
// dialog that is open.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "host/dialogs/room.h"

namespace plexant::testing {

// Queues the action of one dialog line for its dialog's next run.
inline void QueueDialogLine(const std::string& line) {
    std::string name, error;
    standin::DialogAction action;
    ASSERT_TRUE(standin::ParseDialogAction(line, &name, &action, &error)) << error;
    standin::QueueDialogAction(name, action);
}

// Queues each action ("click 4", without the name) for the dialog of that
// name, in order; stops at the first that does not parse.
template <class Actions>
void QueueDialogActions(const std::string& dialog, const Actions& actions) {
    for (const auto& text : actions) {
        QueueDialogLine("\"" + dialog + "\" " + std::string(text));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Runs one action ("click 4", without the name) at once on the open dialog
// of that name.
inline void RunDialogLine(hostsdk::DialogRef dialog, const std::string& dialogName, const std::string& line) {
    std::string name, error;
    standin::DialogAction action;
    ASSERT_TRUE(standin::ParseDialogAction("\"" + dialogName + "\" " + line, &name, &action, &error)) << error;
    ASSERT_TRUE(standin::RunDialogAction(dialog, action, &error)) << line << ": " << error;
}

}  // namespace plexant::testing
