// The operating system's own folder, file search by a name pattern, and
// opening a document or program the way the desktop does.
#pragma once
#include <cstdint>
#include <string>

namespace plexant {

// The system folder: the variable PLEXANT_SYSTEM_DIR; false when it is not
// set (no driver store on this system).
bool SystemFolder(std::string* folder);

// True when `folder` holds an entry whose name matches `pattern` (shell
// wildcards * and ?, matched against the name only).
bool AnyFileMatches(const std::string& folder, const char* pattern);

// Opens path with the desktop's opener: the program named by
// PLEXANT_SHELL_OPEN, else xdg-open, started directly (never through a
// shell) with path as its one argument; the opener hands the file on and
// returns, and is waited for. 0; FileNotFound
// when path does not exist; UnknownError when the opener cannot be started.
int32_t ShellOpen(const char* path);

}  // namespace plexant
