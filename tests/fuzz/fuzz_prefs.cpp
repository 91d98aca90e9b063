// The stand-in host's preference store: any bytes as its file; what loads
// saves and loads again with the same values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host/runtime/room.h"
#include "support/temp_folder.h"

// The input is written as the store's file in a folder that lasts for the whole process, then
// loaded. A store reported as damaged is an accepted end; one that loads is saved, loaded and
// saved again. The two saved files are compared byte for byte, not with the input, whose layout
// may differ from what the store writes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const plexant::testing::TempFolder made("plexant-fuzz-prefs");
    const std::string& folder = made.path();
    const std::string file = standin::PreferenceFilePath(folder);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the load reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const standin::PreferenceLoadReport first = standin::LoadPreferenceStore(folder);
    if (first.damaged) {
        // The folder outlives the run, so the damaged file and any kept copy are removed to stop
        // them piling up.
        std::remove(file.c_str());
        if (!first.keptAs.empty()) std::remove(first.keptAs.c_str());
        return 0;
    }
    std::string error;
    if (!standin::SavePreferenceStore(folder, &error)) {
        std::fprintf(stderr, "a store that loaded does not save: %s\n", error.c_str());
        std::abort();
    }
    std::ifstream in(file, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const standin::PreferenceLoadReport again = standin::LoadPreferenceStore(folder);
    if (again.damaged) {
        std::fprintf(stderr, "a saved store reads as damaged\n");
        std::abort();
    }
    if (!standin::SavePreferenceStore(folder, &error)) std::abort();
    std::ifstream in2(file, std::ios::binary);
    const std::string savedAgain((std::istreambuf_iterator<char>(in2)), std::istreambuf_iterator<char>());
    if (saved != savedAgain) {
        std::fprintf(stderr, "the values changed over a save\n");
        std::abort();
    }
    return 0;
}
