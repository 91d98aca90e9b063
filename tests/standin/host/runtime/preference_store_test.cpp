// The stand-in's preference store: typed values by (prefix, key), refused
// writes, and its file: round trip, atomic replacement, damaged files kept
// aside with every readable entry loaded.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "host/dialogs/room.h"
#include "host/runtime/room.h"
#include "standin/host/host_fixture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using standin::PreferenceValue;

// Runs the preference store in a temporary folder of its own and checks it from three sides: the
// suite a plug-in calls, the host's direct access to stored values, and the file on disk. Data
// goes from the store to the file by a save and back by a load, which replaces what is in memory,
// so tests clear or reset the store in between to prove that a value came from the file. The user
// suite tests at the end check the locale and the progress display in the same way, by setting
// host state and reading it through the suite.
class PreferenceStoreTest : public HostTest {
protected:
    // The reset of the base class comes first, so the suite is acquired from a fresh host. If it
    // is refused, the assertion fails and the test body does not run.
    void SetUp() override {
        HostTest::SetUp();
        prefs_ = Acquire<hostsdk::AIPreferenceSuite>();
        ASSERT_NE(prefs_, nullptr);
    }
    // Puts any bytes in place of the store file, without going through a save. The stream is a
    // temporary and closes at the end of the statement, so a load right after sees the whole text.
    void WriteStoreFile(const std::string& text) {
        std::ofstream(standin::PreferenceFilePath(folder_.string()), std::ios::binary) << text;
    }
    // Sorted, because a directory is listed in no fixed order.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay declared before the path below, which is initialized from it. Members are set up
    // in the order of their declaration.
    plexant::testing::TempFolder temp_{"plexhost-prefs"};
    const fs::path folder_{temp_.path()};
    const hostsdk::AIPreferenceSuite* prefs_ = nullptr;
};

TEST_F(PreferenceStoreTest, GettersAnswerOnlyTheStoredTypeAndLeaveTheDestinationOtherwise) {
    ASSERT_EQ(prefs_->PutIntegerPreference("P", "n", 42), 0);
    ASSERT_EQ(prefs_->PutStringPreference("P", "s", "abcdef"), 0);
    const char bytes[] = {1, 2, 3, 4};
    ASSERT_EQ(prefs_->PutBlockPreference("P", "b", bytes, 4), 0);

    // A value that is not stored anywhere: if it is still there after the refused calls, they did
    // not write to it.
    int32_t n = -1;
    EXPECT_EQ(prefs_->GetIntegerPreference("Q", "n", &n), standin::kPreferenceNotFoundError);  // other prefix
    EXPECT_EQ(prefs_->GetIntegerPreference("P", "s", &n), standin::kPreferenceTypeError);
    EXPECT_EQ(n, -1);
    bool flag = true;
    EXPECT_EQ(prefs_->GetBooleanPreference("P", "n", &flag), standin::kPreferenceTypeError);
    EXPECT_TRUE(flag);
    EXPECT_EQ(prefs_->GetIntegerPreference("P", "n", &n), 0);
    EXPECT_EQ(n, 42);

    // Six letters are stored and the buffer has four bytes, so three letters and the NUL arrive,
    // and the call still succeeds.
    char text[4] = "xyz";
    EXPECT_EQ(prefs_->GetStringPreference("P", "s", text, sizeof text), 0);
    EXPECT_STREQ(text, "abc");  // cut to the buffer

    // Blocks behave differently from strings: asking for 6 bytes of a stored 4 is refused as a
    // whole, with nothing copied. Asking for 3 of the 4 succeeds and leaves the fourth byte of the
    // destination at 9.
    char block[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(prefs_->GetBlockPreference("P", "b", block, 6), standin::kPreferenceTypeError);  // stored is shorter
    EXPECT_EQ(block[0], 9);
    EXPECT_EQ(prefs_->GetBlockPreference("P", "b", block, 3), 0);
    EXPECT_EQ(std::memcmp(block, bytes, 3), 0);
    EXPECT_EQ(block[3], 9);

    EXPECT_EQ(prefs_->RemovePreference("P", "n"), 0);
    EXPECT_EQ(prefs_->RemovePreference("P", "n"), standin::kPreferenceNotFoundError);
}

TEST_F(PreferenceStoreTest, ARefusedWriteStoresNothing) {
    // The failure is used up by one call: the same write goes through the second time without a
    // reset.
    standin::FailCall("AI Preference Suite.PutRealPreference", hostsdk::kOutOfMemoryError);
    EXPECT_EQ(prefs_->PutRealPreference("P", "r", 1.5), hostsdk::kOutOfMemoryError);
    EXPECT_EQ(standin::FindPreference("P", "r"), nullptr);
    EXPECT_EQ(prefs_->PutRealPreference("P", "r", 1.5), 0);
    EXPECT_EQ(*standin::FindPreference("P", "r"), PreferenceValue::Real(1.5));
}

TEST_F(PreferenceStoreTest, EveryTypeSurvivesSaveAndLoadExactly) {
    // A tab separates the fields of the file, a line break ends an entry and a backslash starts an
    // escape, so text that holds them must be escaped to come back whole.
    const std::string awkward = std::string("tab\there, line\r\nend \\ back\x01slash \xE3\x81\x82", 33);
    const unsigned char binary[] = {0, 255, '\n', '\t', '\\', 0x80};
    // The values sit at the edges of their types. The lowest integer is written as a subtraction
    // because 2147483648 does not fit an int. 0.1 has no exact binary form, so the file must carry
    // enough digits (17 are sufficient for a double) to pass the exact comparison below.
    const struct {
        const char* prefix;
        const char* key;
        PreferenceValue value;
    } rows[] = {
        {"Plexant51", "Flag", PreferenceValue::Bool(true)},
        {"Plexant51", "Count", PreferenceValue::Int(-2147483647 - 1)},
        {"Plexant51", "Width", PreferenceValue::Real(0.1)},
        {"Plexant51", "Huge", PreferenceValue::Real(-1.7976931348623157e308)},
        {"Plexant51", "Text", PreferenceValue::String(awkward)},
        {"Plexant51", "Empty", PreferenceValue::String("")},
        {"Plexant51", "Bytes", PreferenceValue::Block(binary, sizeof binary)},
        {"Plexant51", "Where", PreferenceValue::Point({-3, 7})},
        {"Plexant51", "Bounds", PreferenceValue::Rect({1, -2, 300, 400})},
        {"Plexant20", "Text", PreferenceValue::String("old")},
        {"odd\tprefix", "key\nwith line", PreferenceValue::Int(1)},
    };
    for (const auto& row : rows) standin::SetPreference(row.prefix, row.key, row.value);
    std::string error;
    ASSERT_TRUE(standin::SavePreferenceStore(folder_.string(), &error)) << error;
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"preferences.txt"});  // no temporary left

    // Empties the store in memory, so whatever is found after the load came from the file.
    standin::ResetHost();
    EXPECT_TRUE(standin::PreferenceKeys("Plexant51").empty());
    const standin::PreferenceLoadReport report = standin::LoadPreferenceStore(folder_.string());
    EXPECT_FALSE(report.damaged);
    EXPECT_TRUE(report.problems.empty());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        const PreferenceValue* loaded = standin::FindPreference(row.prefix, row.key);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(*loaded, row.value);
    }
    // Nine of the eleven rows have this prefix. The key Text also exists under Plexant20 with
    // another value, so a lookup that ignored the prefix would fail in the loop above.
    EXPECT_EQ(standin::PreferenceKeys("Plexant51").size(), 9u);
}

TEST_F(PreferenceStoreTest, ASaveRemovesTheTemporariesOfInterruptedSaves) {
    // The child ends at once and is waited for, which frees its process id. It leaves by _exit so
    // that it does not run the exit handlers or flush the buffers it inherited from the test.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);  // a process id that no process has now
    const std::string file = standin::PreferenceFilePath(folder_.string());
    const std::string stale = file + ".tmp-" + std::to_string(child);
    // The number after the last dash is the process id of the saver. Process 1 runs as long as the
    // system does, so this file must count as still in use.
    const std::string running = file + ".tmp-1";  // a save of a host still running
    std::ofstream(stale) << "half";
    std::ofstream(running) << "half";
    std::string error;
    // Nothing was stored in this test, yet the save still sweeps the folder.
    ASSERT_TRUE(standin::SavePreferenceStore(folder_.string(), &error)) << error;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(running));
}

TEST_F(PreferenceStoreTest, AnUnchangedStoreLeavesTheFileAndAChangeReplacesIt) {
    // A save writes a new file and renames it over the old one: a new inode tells a rewrite.
    const std::string file = standin::PreferenceFilePath(folder_.string());
    // Gives the inode of the store file, or -1 when there is no such file.
    auto number = [&] {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? static_cast<long long>(info.st_ino) : -1LL;
    };
    standin::SetPreference("P", "k", PreferenceValue::Int(1));
    std::string error;
    ASSERT_TRUE(standin::SavePreferenceStore(folder_.string(), &error)) << error;
    const long long first = number();
    ASSERT_NE(first, -1);
    // After the load the store holds exactly what the file holds, so the next save has nothing to
    // write and the inode stays.
    standin::ClearPreferences();
    standin::LoadPreferenceStore(folder_.string());
    ASSERT_TRUE(standin::SavePreferenceStore(folder_.string(), &error)) << error;
    EXPECT_EQ(number(), first);

    standin::SetPreference("P", "k", PreferenceValue::Int(2));
    ASSERT_TRUE(standin::SavePreferenceStore(folder_.string(), &error)) << error;
    // The old file exists until the rename, so the new one cannot have the same inode.
    EXPECT_NE(number(), first);
    standin::ClearPreferences();
    standin::LoadPreferenceStore(folder_.string());
    ASSERT_NE(standin::FindPreference("P", "k"), nullptr);
    EXPECT_EQ(standin::FindPreference("P", "k")->intValue, 2);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{fs::path(file).filename().string()});
}

TEST_F(PreferenceStoreTest, SaveMakesTheFolderAndAMissingFileIsAnEmptyStore) {
    // Neither level exists yet. The load must take this for an empty store and not for damage, and
    // the save below must create both levels.
    const fs::path nested = folder_ / "a" / "b";
    standin::SetPreference("P", "k", PreferenceValue::Int(1));
    const standin::PreferenceLoadReport report = standin::LoadPreferenceStore(nested.string());
    EXPECT_FALSE(report.damaged);
    EXPECT_EQ(standin::FindPreference("P", "k"), nullptr);  // loading replaces the store

    standin::SetPreference("P", "k", PreferenceValue::Int(2));
    std::string error;
    ASSERT_TRUE(standin::SavePreferenceStore(nested.string(), &error)) << error;
    standin::ClearPreferences();
    standin::LoadPreferenceStore(nested.string());
    ASSERT_NE(standin::FindPreference("P", "k"), nullptr);
    EXPECT_EQ(standin::FindPreference("P", "k")->intValue, 2);
}

TEST_F(PreferenceStoreTest, DamagedFileKeepsItsReadableEntriesAndIsMovedAsideNeverOverwritten) {
    // The first line decides about the whole file: without the line "plexhost preferences 1"
    // nothing is loaded, not even the well-formed entry A in the foreign file. With it, each line
    // is judged alone, so A before the bad lines and Z after them both survive.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> keysLoaded;
    } cases[] = {
        {"foreign file", "{\"json\": true}\nPlexant51\tA\tint\t1\n", {}},
        {"empty file", "", {}},
        {"bad lines among good ones",
         "plexhost preferences 1\n"
         "Plexant51\tA\tint\t1\n"
         "Plexant51\tB\tint\t12x\n"        // not a number
         "Plexant51\tC\tbool\t2\n"         // not a boolean
         "Plexant51\tD\tint\t99999999999\n"  // out of range
         "Plexant51\tE\tcolour\t1\n"       // unknown type
         "Plexant51\tF\tblock\tabc\n"      // odd hex
         "Plexant51\tG\tstring\tbad\\q\n"  // unknown escape
         "truncated line\n"
         "Plexant51\tH\trect\t1 2 3\n"     // three numbers
         "Plexant51\tZ\tstring\tkept\n",
         {"A", "Z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder. A damaged file kept from the case before would take the
        // first name, and this one would be kept as "-2". The call removes the folder itself too,
        // so it is made again before writing.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        WriteStoreFile(c.text);
        const standin::PreferenceLoadReport report = standin::LoadPreferenceStore(folder_.string());
        EXPECT_TRUE(report.damaged);
        EXPECT_FALSE(report.problems.empty());
        EXPECT_EQ(standin::PreferenceKeys("Plexant51"), c.keysLoaded);
        EXPECT_EQ(report.keptAs, (folder_ / "preferences.txt.damaged").string());
        // The kept file must equal the original byte for byte, including the lines that could not
        // be read.
        std::ifstream kept(report.keptAs, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.text);

        // A second damaged file does not replace the first one kept.
        WriteStoreFile("garbage\n");
        EXPECT_EQ(standin::LoadPreferenceStore(folder_.string()).keptAs,
                  (folder_ / "preferences.txt.damaged-2").string());
    }
}

TEST_F(PreferenceStoreTest, ConfigFolderFollowsTheEnvironment) {
    const char* savedDir = std::getenv("PLEXHOST_CONFIG_DIR");
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    // The text is copied now because the pointers from getenv may no longer be valid once the
    // variables are changed. Later the pointers only tell whether a variable was set.
    const std::string keepDir = savedDir ? savedDir : "";
    const std::string keepXdg = savedXdg ? savedXdg : "";

    setenv("PLEXHOST_CONFIG_DIR", "/tmp/override", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    // The plug-in host's own variable wins over the XDG one and is used as it stands, while the
    // XDG folder gets "/plexhost" added.
    EXPECT_EQ(standin::DefaultConfigFolder(), "/tmp/override");
    unsetenv("PLEXHOST_CONFIG_DIR");
    EXPECT_EQ(standin::DefaultConfigFolder(), "/tmp/xdg/plexhost");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(standin::DefaultConfigFolder(), std::string(std::getenv("HOME")) + "/.config/plexhost");

    // The pointer is tested and not the copied text, because a variable set to an empty string is
    // not the same as one that is not set. Later tests in this process see the environment left
    // here.
    if (savedDir) setenv("PLEXHOST_CONFIG_DIR", keepDir.c_str(), 1); else unsetenv("PLEXHOST_CONFIG_DIR");
    if (savedXdg) setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

using UserSuiteTest = HostTest;

TEST_F(UserSuiteTest, LocaleIsConfigurableAndBounded) {
    auto* user = Acquire<hostsdk::AIUserSuite>();
    ASSERT_NE(user, nullptr);
    char name[33];
    ASSERT_EQ(user->GetLocaleName(name, sizeof name), 0);
    EXPECT_STREQ(name, "en_US");
    standin::SetHostLocale("ja_JP");
    // Two letters and the NUL fit; a longer name is cut and the call still succeeds.
    char small[3];
    ASSERT_EQ(user->GetLocaleName(small, sizeof small), 0);
    EXPECT_STREQ(small, "ja");
}

TEST_F(UserSuiteTest, ProgressIsRecordedObservedAndCancelsOnRequest) {
    auto* user = Acquire<hostsdk::AIUserSuite>();
    ASSERT_NE(user, nullptr);
    std::vector<std::string> seen;
    // The observer writes to a local vector, so it has to be taken off before the test returns.
    // The reset in the teardown runs after the vector is gone.
    standin::SetProgressObserver([&seen](const standin::ProgressState& p) {
        seen.push_back(p.shown ? p.text + " " + std::to_string(p.done) + "/" + std::to_string(p.total) : "closed");
    });
    user->SetProgressText("Sorting");
    user->UpdateProgress(3, 10);
    user->CloseProgress();
    // One notice for each of the three calls. Before the first update the counts are 0/0, and the
    // update keeps the text that was set earlier.
    EXPECT_EQ(seen, (std::vector<std::string>{"Sorting 0/0", "Sorting 3/10", "closed"}));
    // Setting the text is not counted as an update.
    EXPECT_EQ(standin::Progress().updates, 1);
    EXPECT_EQ(standin::Progress().closes, 1);

    EXPECT_FALSE(user->IsProgressCancelled());
    // Counting starts here, so the question asked before does not count: the first one after this
    // is answered no, the second yes, and the answer then stays yes.
    standin::SetProgressCancelAfter(2);
    EXPECT_FALSE(user->IsProgressCancelled());
    EXPECT_TRUE(user->IsProgressCancelled());
    EXPECT_TRUE(user->IsProgressCancelled());
    standin::SetProgressObserver(nullptr);
}

}  // namespace
