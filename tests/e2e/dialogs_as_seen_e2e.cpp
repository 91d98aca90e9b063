// Every dialog of the gallery (scripts/dialog-gallery) as a person sees it
// on this build, from the programs scripts/demo builds (so without the
// cautions, which the gallery takes from the shell tests and leaves out,
// saying so): the gallery opens each dialog through plexhost and saves its
// picture as its last action, and --print-dialogs lists its items, and the
// pictures it saved, as it ends; each picture must show each of its shown
// items whole (tests/support/dialog_pixels.h) and each check box in its state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/dialog_pixels.h"

namespace plexant::testing {
namespace {

namespace fs = std::filesystem;

// The text of a quoted field from at (on its opening quote); at ends after the closing one.
std::string Unquote(const std::string& line, size_t* at) {
    std::string text;
    size_t i = *at + 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
            text += line[i] == 'n' ? '\n' : line[i];
        } else {
            text += line[i];
        }
    }
    *at = i + 1;
    return text;
}

// One item line of --print-dialogs: `  item ID TYPE (L,T)-(R,B) ["TEXT"] ...`.
standin::DialogItemState ParseItem(const std::string& line) {
    standin::DialogItemState item;
    std::istringstream head(line);
    std::string word;
    head >> word >> item.id;
    const size_t typeStart = line.find("ADM ");
    const size_t bounds = line.find(" (", typeStart);
    item.type = line.substr(typeStart, bounds - typeStart);
    std::sscanf(line.c_str() + bounds, " (%d,%d)-(%d,%d)", &item.bounds.left, &item.bounds.top, &item.bounds.right,
                &item.bounds.bottom);
    size_t at = line.find(')', line.find(")-(", bounds) + 3) + 1;
    if (at + 1 < line.size() && line[at] == ' ' && line[at + 1] == '"') {
        ++at;
        item.text = Unquote(line, &at);
    }
    // The rest, with quoted texts and lists of entries passed over.
    std::vector<std::string> words;
    std::string current;
    for (size_t i = at; i <= line.size(); ++i) {
        if (i < line.size() && line[i] == '"') {
            Unquote(line, &i);
            --i;
            current += "\"\"";
        } else if (i == line.size() || line[i] == ' ') {
            if (!current.empty()) words.push_back(current);
            current.clear();
        } else {
            current += line[i];
        }
    }
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "picture" && i + 1 < words.size()) item.pictureId = std::atoi(words[i + 1].c_str());
        if (words[i] == "hidden") item.visible = false;
        if (words[i] == "disabled") item.enabled = false;
        if (words[i] == "small" && i + 1 < words.size() && words[i + 1] == "font") item.font = 2;
        if (words[i] == "on") item.boolValue = 1;
        if (!words[i].empty() && words[i][0] == '[') item.entries.push_back("");
    }
    return item;
}

// The dialogs a plexhost output lists as they ended, in that order.
std::vector<standin::DialogRun> ParseRuns(const std::string& file) {
    std::vector<standin::DialogRun> runs;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("dialog \"", 0) == 0 && line.find(" ended with item ") != std::string::npos) {
            size_t at = 7;
            runs.emplace_back();
            runs.back().name = Unquote(line, &at);
        } else if (line.rfind("  snapshot \"", 0) == 0 && !runs.empty()) {
            size_t at = 11;
            runs.back().snapshots.push_back(Unquote(line, &at));
        } else if (line.rfind("  item ", 0) == 0 && !runs.empty()) {
            runs.back().items.push_back(ParseItem(line));
        }
    }
    return runs;
}

// What a dialog draws so on purpose: the tool set-up grid's label cells
// (items from 1000), which draw their grid lines out to the cell's right
// edge, where the last-word check takes a line's end for the text's; the
// plot dialog's list menu button and favourites buttons (168, 169, 170),
// which lie on the right end of the separation strip's tab row (164) that
// its tabs leave them.
bool LaidOutSo(const std::string& dialog, const std::string& fault) {
    // A fault begins "item ID (".
    const int32_t id = std::atoi(fault.c_str() + 5);
    if (dialog == "Plexant Tool Setup Dialog") return id >= 1000 && fault.find("its last word") != std::string::npos;
    if (dialog == "Plexant Plot Dialog")
        return id == 164 && (fault.find("opaque item 168 ") != std::string::npos ||
                             fault.find("opaque item 169 ") != std::string::npos ||
                             fault.find("opaque item 170 ") != std::string::npos);
    return false;
}

// A shown, enabled check box drawn in the state the dialog gives it: its box
// marked inside (a tick or a filled square, dark in some channel) when on,
// clear when off. The inside of the box is the same on both builds: from 3
// to 8 pixels right of the item's left, 5 to 9 below its top.
std::string CheckBoxFault(const standin::Picture& picture, const standin::DialogItemState& item) {
    if (item.type != hostsdk::kTextCheckBoxType || !item.visible || !item.enabled) return "";
    int marked = 0;
    for (int y = item.bounds.top + 5; y <= item.bounds.top + 9; ++y)
        for (int x = item.bounds.left + 3; x <= item.bounds.left + 8; ++x) {
            if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
            const uint32_t p = picture.At(x, y);
            const int darkest = std::min({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
            marked += darkest < 128 ? 1 : 0;
        }
    if (item.boolValue != 0 && marked < 6) return "it is on, but its box is drawn clear";
    if (item.boolValue == 0 && marked > 3) return "it is off, but its box is drawn marked";
    return "";
}

// Runs the command (the gallery), its output and error in *output; its exit status.
int RunGallery(const std::string& command, std::string* output) {
    output->clear();
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output->append(buffer, n);
    return pclose(pipe);
}

TEST(DialogsAsSeen, EveryShownItemOfEveryDialogIsDrawnWhole) {
    // Kept after the run, for a person to look at what failed.
    const fs::path work = PLEXANT_WORK_DIR;
    fs::remove_all(work);
    // The programs as scripts/demo builds them, without the test programs: the gallery leaves
    // the cautions, which come from the shell tests, out and says so.
    const fs::path demo = work / "demo-bin";
    fs::create_directories(demo);
    for (const fs::directory_entry& entry : fs::directory_iterator(PLEXANT_BIN_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.find("_tests") == std::string::npos && name.find("_e2e") == std::string::npos &&
            name.find("_bench") == std::string::npos)
            fs::create_symlink(entry.path(), demo / name);
    }
    const std::string host = std::to_string(PLEXANT_HOST_VERSION);
    // On a virtual display of the gallery's own (it starts one when none is set): on the tests'
    // shared display another test's window may take the keyboard focus, and a dialog that has lost
    // it is drawn without its focus ring.
    const std::string command = std::string("env -u DISPLAY '") + PLEXANT_SYSTEM_PYTHON + "' '" + PLEXANT_SOURCE_DIR +
                                "/scripts/dialog-gallery' --bin '" + demo.string() + "' --out '" + work.string() +
                                "' --host " + host;
    std::string output;
    ASSERT_EQ(RunGallery(command, &output), 0) << output;
    const size_t missing = output.find("dialog-gallery: no shell_tests_" + host + " in ");
    EXPECT_NE(missing, std::string::npos) << output;
    EXPECT_NE(output.find("demo-bin: the cautions need a tree built with the tests, such as build-dev/bin; left out",
                          missing),
              std::string::npos)
        << output;
    EXPECT_TRUE(fs::exists(work / "index.html"));

    const fs::path folder = work / host;
    std::ifstream manifest(folder / "gallery.tsv");
    std::map<std::string, std::vector<standin::DialogRun>> outputs;
    std::string row;
    int pictures = 0;
    std::string faults;
    while (std::getline(manifest, row)) {
        std::vector<std::string> fields;
        std::istringstream split(row);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        ASSERT_EQ(fields.size(), 4u) << row;
        const std::string &run = fields[0], &dialog = fields[1], &file = fields[2];
        const standin::Picture picture = standin::Picture::ReadPng((folder / file).string());
        EXPECT_GT(picture.width, 0) << file << " was not written";
        if (picture.width == 0) continue;
        ++pictures;
        // A palette or a progress dialog, whose items plexhost does not list, is only looked at.
        if (!outputs.contains(run)) outputs[run] = ParseRuns((folder / (run + ".out")).string());
        std::vector<standin::DialogItemState> items;
        for (const standin::DialogRun& r : outputs[run])
            for (const std::string& snapshot : r.snapshots)
                if (snapshot == (folder / file).string()) {
                    EXPECT_EQ(r.name, dialog) << file;
                    items = r.items;
                }
        const DialogPixels pixels(picture, std::string(PLEXANT_BIN_DIR) + "/Pictures");
        for (const std::string& fault : pixels.Faults(items)) {
            if (LaidOutSo(dialog, fault)) std::printf("%s: as laid out: %s\n", file.c_str(), fault.c_str());
            else faults += file + ": " + fault + "\n";
        }
        for (const standin::DialogItemState& item : items)
            if (const std::string fault = CheckBoxFault(picture, item); !fault.empty())
                faults += file + ": item " + std::to_string(item.id) + ": " + fault + "\n";
    }
    EXPECT_GT(pictures, 30) << "the gallery's pictures";
    if (!faults.empty()) ADD_FAILURE() << "what a person cannot see on host " << host << ":\n" << faults;

#if PLEXANT_HOST_VERSION >= 19
    // The toolkit's pictures depend on nothing but the actions: a second run into the same folder draws
    // every one of them the same, pixel for pixel, whenever each was taken.
    const fs::path first = work / (host + "-first");
    fs::rename(folder, first);
    ASSERT_EQ(RunGallery(command, &output), 0) << output;
    std::string differing;
    for (const fs::directory_entry& entry : fs::directory_iterator(first)) {
        if (entry.path().extension() != ".png") continue;
        const standin::Picture before = standin::Picture::ReadPng(entry.path().string());
        const standin::Picture again = standin::Picture::ReadPng((folder / entry.path().filename()).string());
        if (again.width != before.width || again.height != before.height || again.argb != before.argb)
            differing += " " + entry.path().filename().string();
    }
    EXPECT_EQ(differing, "") << "pictures that differ between two runs";
#endif
}

}  // namespace
}  // namespace plexant::testing
