// Hands a file or a web address to the desktop's opener (xdg-open, or the
// program named by PLEXANT_SHELL_OPEN) without waiting for it: a viewer that
// runs in the foreground must not freeze the caller.
#pragma once

namespace plexant {

// Starts the opener with the target (and the parameters, when not empty) as
// separate arguments, never through a shell. 0 once the opener is started,
// else the errno of the failed start. Openers started earlier that have ended
// are reaped here.
int SpawnOpener(const char* target, const char* parameters);

// Waits for every opener still running (shut-down and tests).
void WaitForOpeners();

// The opener program: PLEXANT_SHELL_OPEN when set, else xdg-open.
const char* OpenerProgram();

}  // namespace plexant
