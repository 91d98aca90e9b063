// The per-user data folder and path building. Paths are UTF-8 and use '/'.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plexant {

// folder + "/" + name; a folder that already ends in '/' gets no second one,
// and a name with several parts ("a/b/c") is taken as it is.
std::string JoinPath(std::string_view folder, std::string_view name);
// The same into path (pathSize bytes); null texts are refused. 0, or
// kBadParameterError (and an empty path) when it does not fit.
int32_t JoinPath(const char* folder, const char* name, char* path, size_t pathSize);

// The folder under which the plug-in keeps its per-user files: the variable
// PLEXANT_USER_DATA_DIR when set (tests), else $XDG_DATA_HOME, else
// $HOME/.local/share. 0, or UnknownError when none can be found.
int32_t UserDataFolder(std::string* folder);

// Creates the folder and every missing folder above it; 0, or the
// FileErrorCode of what failed.
int32_t MakeFolders(const std::string& folder);

// The mkstemp pattern of a temporary file that replaces path once written:
// path + ".tmp-<process id>-XXXXXX", in the same folder.
std::string TemporaryFilePattern(const std::string& path);

// Removes the temporary files of earlier replacements of path that were
// interrupted (the process that wrote them no longer runs); a replacement
// under way in another process is left alone.
void RemoveStaleTemporaries(const std::string& path);

// The code of a failed file or folder operation from its errno: a full disk,
// a read-only medium and a folder the user may not write in have codes of
// their own, anything else is UnknownError.
int32_t FileErrorCode(int error);

}  // namespace plexant
