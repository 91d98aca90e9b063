// Where the cut-condition lists persist between runs and how each is loaded
// at start-up: the user's current file in the per-user folder, else (lists
// 0, 1, 3 and 5) the legacy media list of an earlier installation, else the
// default file beside the plug-in. A list is written back by SaveCurrentConditions, which then
// retires the legacy preference keys of its group.
#pragma once
#include <cstdint>
#include <string>

namespace plexant {

// The per-user path of a file: the user data folder, then
// Orvento/Plexant/AI<host major version>/<language>/<fileName>, with the
// missing folders made. 0 or the folder lookup's code.
int32_t PerUserConditionPath(const char* fileName, std::string* path);

// A damaged file a load set aside: where it was, and the name it was kept
// under ("" when it could not be renamed).
struct SetAsideFile {
    std::string path;
    std::string keptAs;
};
// Renames a damaged file to the first free "<path>.damaged[-n]", so that the
// next save does not overwrite what the user may still recover.
SetAsideFile SetAsideDamagedFile(const std::string& path);
// Whether a failed load of a file that is there means the file is damaged
// (set aside), rather than there but not readable (left in place).
bool LoadFailureIsDamage(int32_t code);
// The code of a file at path that is there but may not or could not be
// read (FileReadFailure), which a save must not write over; else 0.
int32_t UnreadableFileAt(const std::string& path);

// The current file's name of list 0..7, or null.
const char* CurrentConditionFileName(int index);

// Fills list i (0..7); on failure list i is an empty list and the code is
// returned. A current file that exists but is damaged (no list of this
// family, or no file) is renamed to "<name>.damaged" (or "<name>.damaged-2",
// ...) so that the next save does not overwrite what the user may still
// recover; one that is there but cannot be read is left in place, and
// SaveCurrentConditions refuses to write over it.
int32_t LoadCurrentConditions(int index);

// Writes list i to its current file, then removes the legacy keys of its
// group once no other list of that group still holds only legacy records.
int32_t SaveCurrentConditions(int index);

// Start-up: lists 0, 5, 1, 7, 2, 3, 4, 6, then the favourites. The lists'
// codes are not returned; the result, for the caller to tell the user, is
// the code of the first current or favourites file that is there but could
// not be read, else, when a damaged one was set aside, FileReadFailed with a
// message that names the first (a list's before the favourites'), says that
// its defaults are in use and where it was kept (XMLFileReadingErr when it
// could not be renamed), else the code of a list 5 made from the roll-cutter
// list that could not be saved (made again at the next start), else 0.
int32_t LoadConditionStore();

// Shut-down: frees lists 0..8.
void FreeConditionStore();

}  // namespace plexant
