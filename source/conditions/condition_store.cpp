// The condition store: per-user paths, start-up loading with its fall-backs,
// saving and the retirement of the legacy preference keys.
#include "conditions/condition_store.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "conditions/condition_import.h"
#include "conditions/condition_list.h"
#include "conditions/favorites.h"
#include "os/regular_file.h"
#include "os/user_folders.h"
#include "shell/errors.h"
#include "shell/c_locale.h"
#include "shell/error_frames.h"
#include "shell/plugin_files.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"

namespace plexant {

namespace {

// clang-format off
const char* const kCurrentFiles[kFamilyCount] = {
    "CurrentRovaCondition.xml",   "CurrentTarnCondition.xml",  "CurrentTarn3MCondition.xml",
    "CurrentTarn3Condition.xml",  "CurrentPellaCondition.xml", "CurrentRova2Condition.xml",
    "CurrentRovaPCCondition.xml", "CurrentTarnexCondition.xml",
};
// clang-format on

constexpr int kStartupOrder[kFamilyCount] = {0, 5, 1, 7, 2, 3, 4, 6};

// Lists filled from legacy records in this run and not saved since. The
// legacy keys of a group stay until none of its lists is marked, so that a
// sibling's records are not lost when another list of the group is saved first.
bool gFilledFromLegacy[kFamilyCount] = {};

bool SameLegacyGroup(int a, int b) { return (a == 0 || a == 5) == (b == 0 || b == 5); }

// The per-user path of a file, raising the folder lookup's code.
std::string CurrentPath(const char* fileName) {
    std::string path;
    RaiseIfError(PerUserConditionPath(fileName, &path));
    return path;
}

// Fills list i; *setAside tells of a damaged current file that was renamed,
// *unreadable the code of a current file that is there but could not be
// read, *conversionSaved the code of saving list 5 made from a roll-cutter file.
int32_t LoadCurrent(int index, SetAsideFile* setAside, int32_t* unreadable, int32_t* conversionSaved) {
    *setAside = {};
    *unreadable = 0;
    *conversionSaved = 0;
    const int32_t code = CatchErrors([&] {
        if (index < 0 || index >= kFamilyCount) RaiseIfError(UnknownError);
        gFilledFromLegacy[index] = false;
        if (index == 0) gSettings->rovaListFromDefault = 0;
        std::string path = CurrentPath(kCurrentFiles[index]);
        std::error_code error;
        const bool exists = std::filesystem::exists(path, error) || std::filesystem::is_symlink(path, error);
        int32_t loaded = LoadConditionList(index, path.c_str(), conversionSaved);
        // A file of another kind read as a list is no list: damaged as well.
        if (loaded == 0 && !ListRootBelongs(index)) loaded = XMLFileReadingErr;
        if (loaded == 0) return;
        if (!LoadFailureIsDamage(loaded)) {
            // There but not readable: left where it is, and said why.
            *unreadable = loaded;
        } else if (exists) {
            *setAside = SetAsideDamagedFile(path);
        }

        // Only the lists that had legacy records are made from them; the
        // others of their key group start from their default files.
        const LegacyMediaKeys& keys = LegacyKeysOf(index);
        int32_t legacy = 0;
        // The wrapper does not tell an absent key from a failed read; both mean no legacy list.
        if (HasLegacyRecords(index) && GetBoolPref(keys.list, &legacy) != 0) legacy = 0;
        if (legacy != 0) {
            RaiseIfError(ConvertLegacyMediaList(index));
            gFilledFromLegacy[index] = true;
            return;
        }

        if (index == 0) gSettings->rovaListFromDefault = 1;
        if (index == 5 && gSettings->rovaListFromDefault == 0) {
            // List 0 is the user's own: list 5 is made from it, saved, and read
            // back; unsaved it stays as made, rather than empty for the run.
            RaiseIfError(LoadConditionList(5, CurrentPath(kCurrentFiles[0]).c_str(), conversionSaved));
            if (*conversionSaved != 0) return;
            path = CurrentPath(kCurrentFiles[5]);
        } else {
            char beside[1024];
            RaiseIfError(FileBesidePlugin(DefaultConditionFileName(index), beside, sizeof beside));
            path = beside;
        }
        RaiseIfError(LoadConditionList(index, path.c_str()));
    });
    if (code != 0) NewConditionList(index);
    return code;
}

}  // namespace

bool LoadFailureIsDamage(int32_t code) { return code != FileNotReadable && code != FileReadFailed; }

int32_t UnreadableFileAt(const std::string& path) {
    std::FILE* file = nullptr;
    const int error = OpenRegularFile(path.c_str(), &file);
    if (file != nullptr) std::fclose(file);
    if (error == 0 || error == ENOENT || error == ENOTDIR || error == EISDIR || error == kNotARegularFile) return 0;
    return FileReadFailure(path.c_str(), error);
}

SetAsideFile SetAsideDamagedFile(const std::string& path) {
    std::error_code error;
    std::string target = path + ".damaged";
    for (int n = 2; std::filesystem::exists(target, error); ++n) target = path + ".damaged-" + std::to_string(n);
    std::filesystem::rename(path, target, error);
    return {path, error ? std::string() : target};
}

int32_t PerUserConditionPath(const char* fileName, std::string* path) {
    path->clear();
    std::string folder;
    const int32_t code = UserDataFolder(&folder);
    if (code != 0) return code;
    char version[16];
    FormatC(version, sizeof version, "AI%d", static_cast<int>(gSettings->hostMajorVersion));
    const std::string parent = JoinPath(JoinPath(JoinPath(folder, "Orvento/Plexant"), version), gSettings->language);
    // A failure to create shows as the load's or save's own failure.
    MakeFolders(parent);
    *path = JoinPath(parent, fileName);
    return 0;
}

const char* CurrentConditionFileName(int index) {
    return index >= 0 && index < kFamilyCount ? kCurrentFiles[index] : nullptr;
}

int32_t LoadCurrentConditions(int index) {
    SetAsideFile setAside;
    int32_t unreadable = 0;
    int32_t conversionSaved = 0;
    return LoadCurrent(index, &setAside, &unreadable, &conversionSaved);
}

int32_t SaveCurrentConditions(int index) {
    // A current file that could not be read is not written over: it is the user's list.
    const auto save = [](int i) {
        const std::string path = CurrentPath(kCurrentFiles[i]);
        RaiseIfError(UnreadableFileAt(path));
        RaiseIfError(SaveConditionList(i, path.c_str()));
    };
    return CatchErrors([&] {
        if (index < 0 || index >= kFamilyCount) RaiseIfError(UnknownError);
        save(index);
        gFilledFromLegacy[index] = false;
        bool siblingsSaved = true;
        for (int j = 0; j < kFamilyCount; ++j) {
            if (!gFilledFromLegacy[j] || !SameLegacyGroup(index, j)) continue;
            if (CatchErrors([&] { save(j); }) == 0)
                gFilledFromLegacy[j] = false;
            else
                siblingsSaved = false;
        }
        if (!siblingsSaved) return;
        const LegacyMediaKeys& keys = LegacyKeysOf(index);
        RemovePref(keys.count);
        RemovePref(keys.data);
        RemovePref(keys.list);
    });
}

int32_t LoadConditionStore() {
    SetAsideFile firstSetAside;
    int32_t firstUnreadable = 0;
    int32_t conversionUnsaved = 0;
    for (int index : kStartupOrder) {
        SetAsideFile setAside;
        int32_t unreadable = 0;
        int32_t conversionSaved = 0;
        LoadCurrent(index, &setAside, &unreadable, &conversionSaved);
        if (firstSetAside.path.empty()) firstSetAside = setAside;
        if (firstUnreadable == 0) firstUnreadable = unreadable;
        if (conversionUnsaved == 0) conversionUnsaved = conversionSaved;
    }
    SetAsideFile favoritesSetAside;
    const int32_t favorites = LoadFavoritesFile(kFavoriteListIndex, &favoritesSetAside);
    if (firstUnreadable == 0 && !LoadFailureIsDamage(favorites)) firstUnreadable = favorites;
    if (firstUnreadable != 0) return firstUnreadable;
    const bool list = !firstSetAside.path.empty();
    const SetAsideFile& damaged = list ? firstSetAside : favoritesSetAside;
    if (damaged.path.empty()) return conversionUnsaved;
    if (damaged.keptAs.empty()) return XMLFileReadingErr;
    return FileContentFailure(damaged.path.c_str(), list ? "<kConditionListSetAsideMsg>" : "<kFavoritesSetAsideMsg>",
                              damaged.keptAs.c_str());
}

void FreeConditionStore() {
    for (int index = 0; index < kConditionListCount; ++index) FreeConditionList(index);
    for (bool& marked : gFilledFromLegacy) marked = false;
}

}  // namespace plexant
