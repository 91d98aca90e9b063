// The cut-condition files: byte 0 picks the list (0 to 7), the rest is the
// file; a list that loads saves and loads again with the same entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_plugin.h"
#include "conditions/condition_import.h"
#include "conditions/condition_list.h"
#include "conditions/condition_store.h"

using namespace plexant;

namespace {

// The input is written to a per-user file and loaded as one list; a file that is refused ends the
// run normally. Names copies the entries out in list order, so comparing the two vectors catches
// an entry that is lost, added, renamed or moved. The second load goes into the same list index,
// so the first copy has to be taken before it.
std::vector<std::string> Names(int list) {
    std::vector<std::string> names;
    const int count = ConditionCount(list);
    for (int i = 0; i < count; ++i) {
        char name[256] = {};
        names.push_back(ConditionName(list, i, name, sizeof name));
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (!fuzz::StartPlugin()) fuzz::Fail("start-up");
    const int list = data[0] % 8;
    std::string path, saved;
    if (PerUserConditionPath("FuzzCondition.xml", &path) != 0 || PerUserConditionPath("FuzzSaved.xml", &saved) != 0)
        fuzz::Fail("folder");
    // An input of one byte leaves size - 1 at 0 and gives an empty file.
    fuzz::WriteFile(path, data + 1, size - 1);
    if (LoadConditionList(list, path.c_str()) != 0) return 0;
    const std::vector<std::string> before = Names(list);
    if (SaveConditionList(list, saved.c_str()) != 0) fuzz::Fail("a loaded list does not save");
    if (LoadConditionList(list, saved.c_str()) != 0) fuzz::Fail("a saved list does not load");
    if (Names(list) != before) fuzz::Fail("the entries changed over a save");
    return 0;
}
