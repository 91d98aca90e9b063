// The favourites file: any bytes; what loads saves and loads again the same.
#include <cstddef>
#include <cstdint>
#include <array>
#include <cstring>
#include <string>

#include "fuzz_plugin.h"
#include "conditions/condition_store.h"
#include "conditions/favorites.h"

using namespace plexant;

// The input becomes the per-user favourites file, and a file that does not load ends the run
// without a finding. After a good load the counts and records in gSettings are copied aside, since
// the save and second load work on that same shared block. The copies are then compared with what
// the reload left there.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::StartPlugin()) fuzz::Fail("start-up");
    std::string path;
    if (PerUserConditionPath(kFavoriteFileName, &path) != 0) fuzz::Fail("folder");
    fuzz::WriteFile(path, data, size);
    if (LoadFavorites(kFavoriteListIndex) != 0) return 0;
    const auto counts = std::to_array(gSettings->favoriteCounts);
    // Static storage keeps the whole table off the stack; each run that gets here overwrites it.
    static decltype(gSettings->favorites) first;
    std::memcpy(first, gSettings->favorites, sizeof first);
    if (SaveFavorites(kFavoriteListIndex) != 0 || LoadFavorites(kFavoriteListIndex) != 0) fuzz::Fail("save and load");
    for (size_t kind = 0; kind < counts.size(); ++kind) {
        if (gSettings->favoriteCounts[kind] != counts[kind]) fuzz::Fail("a count changed");
        // Only records below the count are compared, so leftovers in unused slots do not matter.
        for (int k = 0; k < counts[kind]; ++k) {
            const FavoriteRecord& a = first[kind][k];
            const FavoriteRecord& b = gSettings->favorites[kind][k];
            if (std::strcmp(a.title, b.title) != 0 || std::strcmp(a.strokeTitle, b.strokeTitle) != 0 ||
                std::strcmp(a.name, b.name) != 0)
                fuzz::Fail("a record changed");
        }
    }
    return 0;
}
