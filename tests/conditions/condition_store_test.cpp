// The condition store (start-up fall-backs, saving, legacy keys), file
// import and upgrade, and the favourites file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fcntl.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "conditions/condition_import.h"
#include "conditions/condition_store.h"
#include "conditions/favorites.h"
#include "conditions/condition_file_maker.h"
#include "engine/tool_commands.h"
#include "os/regular_file.h"
#include "os/unopened_fifo.h"
#include "shell/model_capabilities.h"
#include "shell/errors.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "support/condition_fixture.h"

namespace plexant::testing {
namespace {

const std::string kFixtures = PLEXANT_SOURCE_DIR "/tests/conditions/fixtures/";

// The 104 stored bytes of one legacy media record, little-endian.
std::string LegacyBytes(const char* name, const char* tool, int16_t speed, int16_t press, float offset) {
    std::string bytes(kLegacyRecordSize, '\0');
    std::memcpy(&bytes[0], name, std::min<size_t>(std::strlen(name), 64));
    std::memcpy(&bytes[64], tool, std::min<size_t>(std::strlen(tool), 32));
    uint32_t bits;
    std::memcpy(&bits, &offset, sizeof bits);
    const uint32_t fields[] = {static_cast<uint16_t>(speed), static_cast<uint16_t>(press)};
    for (int i = 0; i < 2; ++i) {
        bytes[96 + 2 * i] = static_cast<char>(fields[i] & 0xFF);
        bytes[97 + 2 * i] = static_cast<char>(fields[i] >> 8);
    }
    for (int i = 0; i < 4; ++i) bytes[100 + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return bytes;
}

class StoreTest : public ConditionTest {
protected:
    void SetUp() override {
        ConditionTest::SetUp();
        ::setenv("PLEXANT_USER_DATA_DIR", scratch_.path().c_str(), 1);
        std::strcpy(gSettings->language, "ENGLISH");
        gSettings->hostMajorVersion = 19.0f;
        folder_ = scratch_.File("Orvento/Plexant/AI19/ENGLISH");
        HoldSuites();
    }
    void TearDown() override {
        FreeConditionStore();
        ::unsetenv("PLEXANT_USER_DATA_DIR");
        ConditionTest::TearDown();
    }

    std::string Current(const char* name) const { return folder_ + "/" + name; }
    void PutCurrent(const char* name, const std::string& bytes) {
        std::filesystem::create_directories(folder_);
        WriteFile(Current(name), bytes);
    }
    void Restart() {
        FreeConditionStore();
        LoadConditionStore();
    }
    // The file read into the list as the list (loaded) or into a new list (imported).
    void ReadList(int list, const std::string& file, bool imported) {
        if (imported) {
            ASSERT_EQ(NewConditionList(list), 0);
            ASSERT_EQ(ImportConditionFile(list, file.c_str()), 0);
        } else {
            ASSERT_EQ(LoadConditionList(list, file.c_str()), 0);
        }
    }

    std::string RootName(int index) {
        XmlNodeRef root;
        char name[128] = "";
        DOMTree* list = gSettings->conditionLists[index];
        if (list == nullptr || list->GetDocumentElement(&root) != 0) return "(absent)";
        list->GetNodeName(root, name, sizeof name);
        return name;
    }
    // Every row's tool of every entry: "a b|c" for two entries.
    std::string Tools(int index) {
        std::string tools;
        for (int n = 0; n < ConditionCount(index); ++n) {
            if (n) tools += "|";
            for (int r = 0; r < ConditionRowCount(index, n); ++r) {
                char tool[kConditionTextSize];
                tools += std::string(r ? " " : "") + ConditionRowTool(index, n, r, tool, sizeof tool);
            }
        }
        return tools;
    }
    // The names of list i's default file, read through the spare slot 8.
    std::string DefaultNames(int index) {
        EXPECT_EQ(LoadList(kFavoriteListIndex, PLEXANT_BIN_DIR "/" + std::string(DefaultConditionFileName(index))), 0);
        std::string names = Names(kFavoriteListIndex);
        FreeConditionList(kFavoriteListIndex);
        return names;
    }

    // The text start-up shows for a code.
    static std::string Message(int32_t code) {
        char text[512];
        FormatErrorText(code, text, sizeof text);
        return text;
    }

    std::string folder_;
};

// ---- Start-up fall-backs ------------------------------------------------------

TEST_F(StoreTest, FirstStartLoadsEveryDefaultFile) {
    std::string defaults[kFamilyCount];
    for (int i = 0; i < kFamilyCount; ++i) defaults[i] = DefaultNames(i);
    EXPECT_EQ(LoadConditionStore(), 0);
    EXPECT_EQ(gSettings->rovaListFromDefault, 1);
    for (int i = 0; i < kFamilyCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RootName(i), ConditionListRootName(i));
        EXPECT_FALSE(defaults[i].empty());
        EXPECT_EQ(Names(i), defaults[i]);
    }
    // The defaults are only read: nothing is written to the per-user folder.
    EXPECT_FALSE(std::filesystem::exists(Current("CurrentRova2Condition.xml")));
}

TEST_F(StoreTest, SavedChangeSurvivesRestart) {
    LoadConditionStore();
    ASSERT_EQ(AddConditionWithDefaults(1, ConditionCount(1), "Mine"), 0);
    ASSERT_EQ(SaveCurrentConditions(1), 0);
    EXPECT_EQ(XmlLint(Current("CurrentTarnCondition.xml"), true), 0);
    const std::string saved = Names(1);
    Restart();
    EXPECT_EQ(Names(1), saved);
    EXPECT_EQ(Names(3), DefaultNames(3));
}

TEST_F(StoreTest, DamagedCurrentFileIsSetAsideAndDefaultUsed) {
    const std::string damaged = "<?xml version=\"1.0\"?><TarnCutConditionList version=\"2.00\"><CutCondition>";
    PutCurrent("CurrentTarnCondition.xml", damaged);
    PutCurrent("CurrentRovaCondition.xml", ReadFile(kFixtures + "roll_cutter_tools.xml"));
    const std::string rovaBytes = ReadFile(Current("CurrentRovaCondition.xml"));

    // Start-up names the file, says that the defaults are in use and where it was kept.
    const int32_t code = LoadConditionStore();
    EXPECT_EQ(code, FileReadFailed);
    EXPECT_EQ(Message(code), "The cut-condition list " + Current("CurrentTarnCondition.xml") +
                                 " could not be read: it is damaged, or it is not a list for this plotter type. The "
                                 "default cut conditions are in use in its place; the damaged file was kept as " +
                                 Current("CurrentTarnCondition.xml.damaged") + ".");
    EXPECT_EQ(Names(1), DefaultNames(1));
    EXPECT_EQ(ReadFile(Current("CurrentTarnCondition.xml.damaged")), damaged);
    EXPECT_FALSE(std::filesystem::exists(Current("CurrentTarnCondition.xml")));
    // The other lists are untouched: list 0 is the user's file.
    EXPECT_EQ(gSettings->rovaListFromDefault, 0);
    EXPECT_EQ(Names(0), "Pins,Half");
    EXPECT_EQ(ReadFile(Current("CurrentRovaCondition.xml")), rovaBytes);

    // A second damaged copy does not overwrite the first one kept aside.
    PutCurrent("CurrentTarnCondition.xml", "not xml");
    FreeConditionStore();
    EXPECT_NE(Message(LoadConditionStore()).find(Current("CurrentTarnCondition.xml.damaged-2")), std::string::npos);
    EXPECT_EQ(ReadFile(Current("CurrentTarnCondition.xml.damaged")), damaged);
    EXPECT_EQ(ReadFile(Current("CurrentTarnCondition.xml.damaged-2")), "not xml");
}

// What is not a list where a current list is read takes the damaged-file
// road at once (never waiting on a pipe): a named pipe, a folder, a device,
// a file of another kind, a list of another family.
TEST_F(StoreTest, ANonFileOrForeignCurrentFileIsSetAsideAsDamaged) {
    enum class Kind { Pipe, Folder, Device, ForeignRoot, OtherFamily };
    // clang-format off
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {
        {"named pipe", Kind::Pipe},          {"folder", Kind::Folder},
        {"device", Kind::Device},            {"foreign root", Kind::ForeignRoot},
        {"list of another family", Kind::OtherFamily},
    };
    // clang-format on
    const std::string path = Current("CurrentRovaCondition.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::unique_ptr<UnopenedFifo> fifo;
        switch (c.kind) {
            case Kind::Pipe: fifo = std::make_unique<UnopenedFifo>(path); ASSERT_TRUE(fifo->Made()); break;
            case Kind::Folder: std::filesystem::create_directories(path + "/inside"); break;
            case Kind::Device: std::filesystem::create_symlink("/dev/zero", path); break;
            case Kind::ForeignRoot: WriteFile(path, "<?xml version=\"1.0\"?><html><body/></html>"); break;
            case Kind::OtherFamily: WriteFile(path, ReadFile(PLEXANT_BIN_DIR "/DefaultTarnCondition.xml")); break;
        }
        FreeConditionStore();
        EXPECT_EQ(LoadConditionStore(), FileReadFailed);
        if (fifo) {
            EXPECT_FALSE(fifo->ReaderWaited()) << "the load waited on a pipe";
        }
        EXPECT_EQ(Names(0), DefaultNames(0));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".damaged")));
        fifo.reset();
    }
}

// A list that is there but may not (or could not) be read is not damaged:
// it stays where it is, start-up says why, naming it, and no save of its
// list writes over it. The system's refusals are faked (the tests may run as
// root, whom no permission stops).
int gOpenFailure = 0;
std::string gFailingPath;
int OpenFailingOne(const char* path, int flags) {
    if (gFailingPath == path) {
        errno = gOpenFailure;
        return -1;
    }
    return ::open(path, flags);
}

TEST_F(StoreTest, AnUnreadableListStaysInPlaceIsNamedAndIsNotWrittenOver) {
    const struct {
        int error;
        int32_t code;
    } cases[] = {{EACCES, FileNotReadable}, {EPERM, FileNotReadable}, {EIO, FileReadFailed}, {EMFILE, FileReadFailed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        for (const char* name : {"CurrentRovaCondition.xml", "FavoriteCondition.xml"}) {
            SCOPED_TRACE(name);
            std::filesystem::remove_all(folder_);
            PutCurrent(name, "<kept/>");
            gFailingPath = Current(name);
            gOpenFailure = c.error;
            SetOpenCall(OpenFailingOne);
            FreeConditionStore();
            const int32_t code = LoadConditionStore();
            const int32_t saved = std::strcmp(name, "FavoriteCondition.xml") == 0 ? SaveFavorites(kFavoriteListIndex)
                                                                                    : SaveCurrentConditions(0);
            SetOpenCall(nullptr);
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(saved, c.code);
            char text[512];
            FormatErrorText(code, text, sizeof text);
            EXPECT_NE(std::string(text).find(Current(name)), std::string::npos) << text;
            EXPECT_EQ(ReadFile(Current(name)), "<kept/>");
            EXPECT_FALSE(std::filesystem::exists(Current(name) + ".damaged"));
        }
    }
}

// What a save's errno shows (the list saves pass theirs here): read-only
// and not allowed have the folder message, a full disk its own, anything
// else the file and the system's reason.
TEST_F(StoreTest, ARefusedSaveNamesItsCause) {
    const struct {
        int error;
        int32_t code;
    } cases[] = {{EROFS, kWinWriteProtect}, {EACCES, kWinCannotMake}, {ENOSPC, kWinDiskFull},
                 {EIO, FileWriteFailed},    {EMFILE, FileWriteFailed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        const int32_t code = FileWriteFailure(Current("CurrentRovaCondition.xml").c_str(), c.error);
        EXPECT_EQ(code, c.code);
        char text[512];
        FormatErrorText(code, text, sizeof text);
        const std::string expected = c.code == kWinWriteProtect || c.code == kWinCannotMake
                                             ? "A file could not be written: the folder is read-only or you are not "
                                               "allowed to write in it."
                                     : c.code == kWinDiskFull ? "There is not enough free space on the disk"
                                                              : Current("CurrentRovaCondition.xml");
        EXPECT_NE(std::string(text).find(expected), std::string::npos) << text;
    }
}

TEST_F(StoreTest, ListFiveIsMadeFromTheUsersRollCutterList) {
    PutCurrent("CurrentRovaCondition.xml", ReadFile(kFixtures + "roll_cutter_tools.xml"));
    LoadConditionStore();
    EXPECT_EQ(RootName(5), "Rova2CutConditionList");
    EXPECT_EQ(Names(5), "Pins,Half");
    // Every row is renamed, and a renamed name is not renamed again.
    EXPECT_EQ(Tools(5), "CT4 CT6|CT5 CT7 CT1");
    EXPECT_EQ(Tools(0), "PIN CT4|HLF CT5 CT1");
    EXPECT_EQ(XmlLint(Current("CurrentRova2Condition.xml"), true), 0);
    Restart();
    EXPECT_EQ(Tools(5), "CT4 CT6|CT5 CT7 CT1");
}

// A list 5 made from the user's roll-cutter list that cannot be written is
// there all the same for this run (not read back empty), and start-up is
// given the save's code to tell the user; the next start makes it again.
TEST_F(StoreTest, ListFiveThatCannotBeSavedIsKeptAndItsFailureReturned) {
    PutCurrent("CurrentRovaCondition.xml", ReadFile(kFixtures + "roll_cutter_tools.xml"));
    // No file may grow beyond 16 bytes, as on a disk with no room left: the
    // save's write fails (EFBIG, with the signal of it ignored).
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const rlimit small{16, before.rlim_max};
    void (*const signalBefore)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t code = LoadConditionStore();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signalBefore);
    EXPECT_EQ(code, FileWriteFailed);
    EXPECT_EQ(Names(5), "Pins,Half");
    EXPECT_FALSE(std::filesystem::exists(Current("CurrentRova2Condition.xml")));

    FreeConditionStore();
    EXPECT_EQ(LoadConditionStore(), 0);
    EXPECT_EQ(Names(5), "Pins,Half");
    EXPECT_TRUE(std::filesystem::exists(Current("CurrentRova2Condition.xml")));
}

TEST_F(StoreTest, FailedLoadsLeaveAbsentOrEmptyLists) {
    const std::string bad = scratch_.File("bad.xml");
    WriteFile(bad, "<RovaCutConditionList");
    EXPECT_EQ(LoadConditionList(4, bad.c_str()), XMLFileReadingErr);
    EXPECT_EQ(RootName(4), "(absent)");

    // No per-user folder: the store still leaves an empty list of the right root.
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string savedHome = home ? home : "";
    const std::string savedXdg = xdg ? xdg : "";
    ::unsetenv("PLEXANT_USER_DATA_DIR");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ(LoadCurrentConditions(4), UnknownError);
    if (home) ::setenv("HOME", savedHome.c_str(), 1);
    if (xdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    EXPECT_EQ(RootName(4), "PellaCutConditionList");
    EXPECT_EQ(ConditionCount(4), 0);
}

// ---- Legacy media -----------------------------------------------------------

TEST_F(StoreTest, LegacyRecordsBecomeEntriesWithExactTexts) {
    const std::string block = LegacyBytes("Vinyl", "CT1", 30, 100, 0.3f) + LegacyBytes("Paper", "PIN", 20, 60, 0.25f) +
                              LegacyBytes(std::string(64, 'N').c_str(), "HLF", -1, 5, 0.0f);
    ASSERT_EQ(PutIntPref("TarnMediaCount", 3), 0);
    ASSERT_EQ(ReplaceBlockPref("TarnMediaData", block.data(), block.size()), 0);
    ASSERT_EQ(ConvertLegacyMediaList(1), 0);
    EXPECT_EQ(Names(1), "Vinyl,Paper," + std::string(64, 'N'));
    const std::string saved = Saved(1);
    // A roll cutter's tool name is no tool of a flatbed: it becomes the list's default tool.
    EXPECT_NE(saved.find("<CutCondition><Name>Vinyl</Name><Condition><Tool>1</Tool><Speed>30</Speed>"
                         "<Press>100</Press><Offset>0.300000</Offset>"
                         "<Theta>Available=0,[0.0][0.0][0.0][0.0][0.0][0.0]</Theta>"
                         "<DivideCut>Available=0,[1][30.0][20.0][1][10.0]</DivideCut></Condition></CutCondition>"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("<Speed>-1</Speed>"), std::string::npos);

    // Rova records carry no DivideCut; lists without legacy records come out empty.
    const std::string rova = LegacyBytes("Vinyl", "CT1", 30, 100, 0.3f);
    ASSERT_EQ(PutIntPref("RovaMediaCount", 1), 0);
    ASSERT_EQ(ReplaceBlockPref("RovaMediaData", rova.data(), rova.size()), 0);
    ASSERT_EQ(ConvertLegacyMediaList(0), 0);
    EXPECT_EQ(Saved(0).find("DivideCut"), std::string::npos);
    ASSERT_EQ(ConvertLegacyMediaList(2), 0);
    EXPECT_EQ(ConditionCount(2), 0);
}

TEST_F(StoreTest, LegacyRollCutterToolsTakeTheirRovaT3NamesInListFive) {
    std::string block;
    for (const char* tool : {"CT1", "PIN", "HLF", "CT4", "CT5", "PEN"}) block += LegacyBytes(tool, tool, 20, 80, 0.3f);
    ASSERT_EQ(PutIntPref("RovaMediaCount", 6), 0);
    ASSERT_EQ(ReplaceBlockPref("RovaMediaData", block.data(), block.size()), 0);
    ASSERT_EQ(ConvertLegacyMediaList(0), 0);
    ASSERT_EQ(ConvertLegacyMediaList(5), 0);
    EXPECT_EQ(Tools(0), "CT1|PIN|HLF|CT4|CT5|PEN");
    EXPECT_EQ(Tools(5), "CT1|CT4|CT5|CT6|CT7|PEN");
}

TEST_F(StoreTest, LegacyCountOrBlockOutOfBoundsFails) {
    const std::string block = LegacyBytes("Vinyl", "CT1", 30, 100, 0.3f);
    ASSERT_EQ(ReplaceBlockPref("RovaMediaData", block.data(), block.size()), 0);
    struct Case {
        int32_t count;
        int32_t code;
        int entries;
    };
    const Case cases[] = {{51, UnknownError, -1}, {2, UnknownError, -1}, {-3, 0, 0}, {1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ASSERT_EQ(PutIntPref("RovaMediaCount", c.count), 0);
        EXPECT_EQ(ConvertLegacyMediaList(0), c.code);
        if (c.entries < 0)
            EXPECT_EQ(RootName(0), "(absent)");
        else
            EXPECT_EQ(ConditionCount(0), c.entries);
    }
}

TEST_F(StoreTest, SavingOneListKeepsTheLegacyMediaOfItsSiblings) {
    const std::string block = LegacyBytes("Old felt", "1", 30, 100, 0.3f) + LegacyBytes("Old board", "2", 20, 60, 0.3f);
    ASSERT_EQ(PutBoolPref("TarnMediaList", 1), 0);
    ASSERT_EQ(PutIntPref("TarnMediaCount", 2), 0);
    ASSERT_EQ(ReplaceBlockPref("TarnMediaData", block.data(), block.size()), 0);
    LoadConditionStore();
    EXPECT_EQ(Names(1), "Old felt,Old board");
    EXPECT_EQ(Names(3), "Old felt,Old board");
    EXPECT_EQ(Names(0), DefaultNames(0));

    // Saving list 4 of the group first must not lose lists 1 and 3.
    ASSERT_EQ(SaveCurrentConditions(4), 0);
    int32_t value = 0;
    EXPECT_NE(GetIntPref("TarnMediaCount", &value), 0);
    EXPECT_NE(GetBoolPref("TarnMediaList", &value), 0);
    Restart();
    EXPECT_EQ(Names(1), "Old felt,Old board");
    EXPECT_EQ(Names(3), "Old felt,Old board");
    EXPECT_EQ(XmlLint(Current("CurrentTarn3Condition.xml"), true), 0);
}

TEST_F(StoreTest, LegacyKeysStayUntilEveryListFilledFromThemIsWritten) {
    const std::string block = LegacyBytes("Old felt", "1", 30, 100, 0.3f);
    ASSERT_EQ(PutBoolPref("TarnMediaList", 1), 0);
    ASSERT_EQ(PutIntPref("TarnMediaCount", 1), 0);
    ASSERT_EQ(ReplaceBlockPref("TarnMediaData", block.data(), block.size()), 0);
    LoadConditionStore();
    int32_t value = 0;
    auto tarnKeysKept = [&] {
        return GetIntPref("TarnMediaCount", &value) == 0 && GetBoolPref("TarnMediaList", &value) == 0;
    };

    // List 3's file cannot be written: saving a sibling or list 3 itself keeps the keys.
    std::filesystem::create_directories(Current("CurrentTarn3Condition.xml"));
    EXPECT_EQ(SaveCurrentConditions(4), 0);
    EXPECT_TRUE(tarnKeysKept());
    EXPECT_EQ(SaveCurrentConditions(3), FileWriteFailed);
    EXPECT_TRUE(tarnKeysKept());

    std::filesystem::remove(Current("CurrentTarn3Condition.xml"));
    EXPECT_EQ(SaveCurrentConditions(1), 0);
    EXPECT_FALSE(tarnKeysKept());
    Restart();
    EXPECT_EQ(Names(3), "Old felt");

    // Saving list 5 first writes list 0 too before the Rova keys go.
    ASSERT_EQ(PutBoolPref("RovaMediaList", 1), 0);
    ASSERT_EQ(PutIntPref("RovaMediaCount", 1), 0);
    ASSERT_EQ(ReplaceBlockPref("RovaMediaData", block.data(), block.size()), 0);
    Restart();
    EXPECT_EQ(Names(0), "Old felt");
    EXPECT_EQ(SaveCurrentConditions(5), 0);
    EXPECT_NE(GetBoolPref("RovaMediaList", &value), 0);
    Restart();
    EXPECT_EQ(Names(0), "Old felt");
    EXPECT_EQ(Names(5), "Old felt");

    FreeConditionList(6);
    EXPECT_EQ(SaveCurrentConditions(6), UnknownError);
}

// Where each list comes from at start-up, for every list: the user's current
// file, else the legacy records of its key group where it had any (lists 0,
// 1, 3 and 5), else its default file. The default names are read from the
// files as text, not through the lists.
TEST_F(StoreTest, EachListStartsFromItsCurrentFileItsLegacyRecordsOrItsDefaults) {
    const std::string rova = LegacyBytes("Old roll", "CT1", 30, 100, 0.3f);
    const std::string flat = LegacyBytes("Old flat", "2", 20, 500, 0.3f);
    for (int index = 0; index < kFamilyCount; ++index) {
        const std::string defaults = ReadFile(PLEXANT_BIN_DIR "/" + std::string(DefaultConditionFileName(index)));
        static const std::regex kName("<Name>([^<]*)</Name>");
        std::string defaultNames;
        for (std::sregex_iterator m(defaults.begin(), defaults.end(), kName), end; m != end; ++m)
            defaultNames += (defaultNames.empty() ? "" : ",") + (*m)[1].str();
        ASSERT_FALSE(defaultNames.empty());
        const bool rovaGroup = index == 0 || index == 5;
        for (bool legacy : {false, true}) {
            for (bool current : {false, true}) {
                SCOPED_TRACE("list " + std::to_string(index) + (legacy ? ", legacy keys" : "") +
                             (current ? ", current file" : ""));
                FreeConditionStore();
                std::filesystem::remove_all(folder_);
                for (const char* group : {"Rova", "Tarn"}) {
                    const std::string prefix = group;
                    for (const char* key : {"MediaList", "MediaCount", "MediaData"}) RemovePref((prefix + key).c_str());
                }
                if (legacy) {
                    ASSERT_EQ(PutBoolPref("RovaMediaList", 1), 0);
                    ASSERT_EQ(PutIntPref("RovaMediaCount", 1), 0);
                    ASSERT_EQ(ReplaceBlockPref("RovaMediaData", rova.data(), rova.size()), 0);
                    ASSERT_EQ(PutBoolPref("TarnMediaList", 1), 0);
                    ASSERT_EQ(PutIntPref("TarnMediaCount", 1), 0);
                    ASSERT_EQ(ReplaceBlockPref("TarnMediaData", flat.data(), flat.size()), 0);
                }
                if (current) {
                    const std::string root = ConditionListRootName(index);
                    const char* version = index == 1 || index == 3 ? "2.00" : "1.00";
                    PutCurrent(CurrentConditionFileName(index),
                               "<?xml version=\"1.0\"?><" + root + " version=\"" + version +
                                   "\"><CutCondition><Name>Mine</Name><Condition/></CutCondition></" + root + ">");
                }
                EXPECT_EQ(LoadConditionStore(), 0);
                std::string expected = defaultNames;
                if (legacy && HasLegacyRecords(index)) expected = rovaGroup ? "Old roll" : "Old flat";
                if (current) expected = "Mine";
                EXPECT_EQ(Names(index), expected);
            }
        }
    }
}

// ---- Load upgrade, import and replacement -----------------------------------

TEST_F(StoreTest, OldFlatbedListIsUpgradedOnLoad) {
    ASSERT_EQ(LoadConditionList(3, (kFixtures + "old_tarn3_v1.xml").c_str()), 0);
    const std::string saved = Saved(3);
    EXPECT_NE(saved.find("<Tarn3CutConditionList version=\"2.00\">"), std::string::npos);
    const std::string upgraded = "</Theta><DivideCut>Available=0,[0][30.0][30.0][0][10.0]</DivideCut></Condition>";
    size_t rows = 0;
    for (size_t at = saved.find(upgraded); at != std::string::npos; at = saved.find(upgraded, at + 1)) ++rows;
    EXPECT_EQ(rows, 3u);
    EXPECT_EQ(XmlLint(scratch_.File("list.xml"), true), 0);

    // A version-2 file and the lists without versions of their own load unchanged.
    for (int index : {3, 2, 7}) {
        SCOPED_TRACE(index);
        const std::string source = PLEXANT_BIN_DIR "/" + std::string(DefaultConditionFileName(index));
        ASSERT_EQ(LoadList(index, source), 0);
        const std::string plain = Saved(index, "plain.xml");
        ASSERT_EQ(LoadConditionList(index, source.c_str()), 0);
        EXPECT_EQ(Saved(index, "loaded.xml"), plain);
    }
}

// A value read from a file is held to its field's range at load, so that the
// dialogs show what the job uses; only a value that changes is rewritten.
TEST_F(StoreTest, LoadedValuesAreHeldToTheirFieldsRanges) {
    struct Case {
        int list;
        const char* element;
        const char* text;
        const char* loaded;
    };
    // clang-format off
    const Case cases[] = {
        // Roll cutter: speed 1..120, press 1..500, offset 0..2.5, each with a check box (-1: not used).
        {0, "Speed", "-0", "1"},
        {0, "Speed", "0x1e", "1"},
        {0, "Speed", "-5", "1"},
        {0, "Speed", "99999", "120"},
        {0, "Speed", "40000", "120"},  // beyond 16 bits, where the readers take it as negative
        {0, "Speed", "abc", "30"},     // no number: the default
        {0, "Speed", "1e400", "1e400"},  // every reader takes 1
        {0, "Speed", "-1", "-1"},
        {0, "Speed", "77", "77"},
        {0, "Press", "600", "500"},
        {0, "Offset", "1e400", "2.500000"},
        {0, "Offset", "-0", "0.000000"},
        {0, "Offset", "-0.5", "0.000000"},
        {0, "Offset", "nan", "0.300000"},
        {0, "Offset", "0.3F", "0.3F"},
        {0, "Offset", "-1.000000", "-1.000000"},
        {7, "Speed", "0.1", "0.200000"},  // a real on the Tarnex-R, 0.2..30
        {2, "Thickness", "-1", "0.000000"},  // no check box: -1 is a number like another
        // The sets' members: theta bands -20..20 and -9.8..9.8; direction and position 0 or 1, limit 5..1000,
        // angle 1..180, length 2..1000 (Tarn3: limit from 10, length from 5).
        {1, "Theta", "Available=1,[25.0][0.0][-10.0][0.0][0.0][0.0]", "Available=1,[20.0][0.0][-9.8][0.0][0.0][0.0]"},
        {1, "Theta", "Available=1,[0.5][0.0][-0.2][0.0][0.0][0.0]", "Available=1,[0.5][0.0][-0.2][0.0][0.0][0.0]"},
        {1, "DivideCut", "Available=1,[7][2000.0][0.0][-3][1.0]", "Available=1,[1][1000.0][1.0][0][2.0]"},
        {3, "DivideCut", "Available=1,[0][5.0][30.0][1][3.0]", "Available=1,[0][10.0][30.0][1][5.0]"},
        {1, "DivideCut", "Available=0,[0][50.0][45.0][0][12.5]", "Available=0,[0][50.0][45.0][0][12.5]"},
        // Cut-off keys in place of the codes: what cannot be read takes the defaults.
        {1, "DivideCut", "Available=0,[<kMediaInToOutT][30.0][20.0][<kMediaFromStar][10.0]",
         "Available=0,[1][30.0][30.0][1][10.0]"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.text + " in list " + std::to_string(c.list));
        const int scope = std::strcmp(c.element, "Thickness") == 0 ? CondScopePerMedia : CondScopePerRow;
        MakeList(c.list, {"M"});
        char text[kConditionTextSize];
        ASSERT_EQ(WriteConditionElementText(c.list, 0, 0, scope, c.element, c.text), 0);
        Saved(c.list);
        for (bool imported : {false, true}) {
            SCOPED_TRACE(imported ? "imported" : "loaded");
            ASSERT_NO_FATAL_FAILURE(ReadList(c.list, scratch_.File("list.xml"), imported));
            ASSERT_EQ(ReadConditionElementText(c.list, 0, 0, scope, c.element, text), 0);
            EXPECT_STREQ(text, c.loaded);
        }
    }
}

// A row that lacks an element of its family gets what a new entry holds
// there, and keeps its own values: a later row no longer gives it its own,
// and the last row reads a value too. Loaded and imported alike.
TEST_F(StoreTest, ElementsARowLacksAreThoseOfANewEntry) {
    struct Case {
        const char* name;
        int list;
        const char* root;
        const char* entry;  // the children of one CutCondition
        int row;
        int paramId;
        const char* read;
    };
    const std::string theta = "<Theta>Available=1,[0.5][0.0][0.0][0.0][0.0][0.0]</Theta>";
    const std::string rows =
        "<Name>V</Name><Condition><Tool>1</Tool><Speed>40</Speed></Condition><Condition>"
        "<Tool>2</Tool>" +
        theta + "</Condition>";
    // clang-format off
    const Case cases[] = {
        {"first row without Theta", 1, "TarnCutConditionList", rows.c_str(), 0, CondTheta, kNewThetaText},
        {"second row keeps its Theta", 1, "TarnCutConditionList", rows.c_str(), 1, CondTheta,
         "Available=1,[0.5][0.0][0.0][0.0][0.0][0.0]"},
        {"no DivideCut", 1, "TarnCutConditionList", rows.c_str(), 1, CondDivideCut, kNewDivideCutText},
        {"no speed", 1, "TarnCutConditionList", rows.c_str(), 1, CondSpeed, "30"},
        {"own speed", 1, "TarnCutConditionList", rows.c_str(), 0, CondSpeed, "40"},
        {"no press", 1, "TarnCutConditionList", rows.c_str(), 0, CondPress, "100"},
        {"Tarn3 without DivideCut", 3, "Tarn3CutConditionList", rows.c_str(), 0, CondDivideCut, kNewDivideCutText},
        {"Tarnex-R without Theta", 7, "TarnexCutConditionList", rows.c_str(), 0, CondTheta, kNewThetaText},
        {"milling without thickness", 2, "Tarn3MCutConditionList", "<Name>M</Name><Condition><Tool>16</Tool></Condition>",
         0, CondThickness, "3"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* root = ConditionListRootName(c.list);
        ASSERT_NE(root, nullptr);
        ASSERT_STREQ(root, c.root);
        WriteFile(scratch_.File("in.xml"), std::string("<?xml version=\"1.0\"?><") + root + " version=\"2.00\">" +
                                               "<CutCondition>" + c.entry + "</CutCondition></" + root + ">");
        for (bool imported : {false, true}) {
            SCOPED_TRACE(imported ? "imported" : "loaded");
            ASSERT_NO_FATAL_FAILURE(ReadList(c.list, scratch_.File("in.xml"), imported));
            char text[kConditionTextSize] = "";
            ASSERT_EQ(ReadConditionParam(c.list, 0, c.row, c.paramId, text), 0);
            EXPECT_STREQ(text, c.read);
        }
    }
}

// A completed row holds its elements in its family's order, whatever it
// lacked and wherever elements of other names stand: the saved file is valid
// against the schema (xmllint), and the rows' element names are the family's.
TEST_F(StoreTest, ACompletedRowHoldsItsElementsInTheFamilysOrder) {
    struct Case {
        const char* name;
        int list;
        const char* version;
        const char* rows;      // the Conditions of one entry named V (a Thickness first for the milling list)
        const char* expected;  // each row's element names, rows split by "|"
    };
    const char* const kFlatbed = "Tool Speed Press Offset Theta DivideCut";
    // clang-format off
    const Case cases[] = {
        {"no Theta", 1, "2.00", "<Condition><Tool>1</Tool><Speed>40</Speed><Press>120</Press><Offset>0.3</Offset>"
            "<DivideCut>Available=0,[1][30.0][20.0][1][10.0]</DivideCut></Condition>", kFlatbed},
        {"no DivideCut", 3, "2.00", "<Condition><Tool>1</Tool><Speed>40</Speed><Press>120</Press><Offset>0.3</Offset>"
            "<Theta>Available=0,[0.0][0.0][0.0][0.0][0.0][0.0]</Theta></Condition>", kFlatbed},
        {"neither", 1, "2.00", "<Condition><Tool>1</Tool><Speed>40</Speed><Press>120</Press><Offset>0.3</Offset>"
            "</Condition>", kFlatbed},
        {"version 1 without Theta", 1, "1.00", "<Condition><Tool>1</Tool><Speed>12</Speed><Press>100</Press>"
            "<Offset>0.3</Offset></Condition>", kFlatbed},
        {"no Tool, no Speed", 7, "1.00", "<Condition><Press>120</Press><Offset>0.3</Offset>"
            "<DivideCut>Available=0,[1][30.0][20.0][1][10.0]</DivideCut></Condition>", kFlatbed},
        {"two rows lacking others", 1, "2.00", "<Condition><Tool>1</Tool><Offset>0.3</Offset></Condition>"
            "<Condition><Speed>5</Speed><Theta>Available=1,[0.5][0.0][0.0][0.0][0.0][0.0]</Theta></Condition>",
            "Tool Speed Press Offset Theta DivideCut|Tool Speed Press Offset Theta DivideCut"},
        {"milling without thickness and rpm", 2, "1.00", "<Condition><Tool>16</Tool><CutDirection>0</CutDirection>"
            "<Speed>3</Speed><CuttingDepth>3</CuttingDepth><ZSpeed>10</ZSpeed><Milling>3</Milling></Condition>",
            "Tool CutDirection Speed Rpm CuttingDepth ZSpeed Milling"},
        // A roll cutter's row made from legacy records carries a Theta it does not read.
        {"roll row with a legacy Theta, no Offset", 0, "1.00", "<Condition><Tool>CT1</Tool><Speed>30</Speed>"
            "<Press>100</Press><Theta>Available=0,[0.0][0.0][0.0][0.0][0.0][0.0]</Theta></Condition>",
            "Tool Speed Press Offset Theta"},
    };
    // clang-format on
    static const std::regex kRow("<Condition>(.*?)</Condition>"), kElement("<([A-Za-z]+)>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* root = ConditionListRootName(c.list);
        WriteFile(scratch_.File("in.xml"), std::string("<?xml version=\"1.0\"?><") + root + " version=\"" + c.version +
                                               "\"><CutCondition><Name>V</Name>" + c.rows + "</CutCondition></" + root +
                                               ">");
        for (bool imported : {false, true}) {
            SCOPED_TRACE(imported ? "imported" : "loaded");
            ASSERT_NO_FATAL_FAILURE(ReadList(c.list, scratch_.File("in.xml"), imported));
            const std::string saved = Saved(c.list);
            EXPECT_EQ(XmlLint(scratch_.File("list.xml"), true), 0) << saved;
            std::string names;
            for (std::sregex_iterator row(saved.begin(), saved.end(), kRow), end; row != end; ++row) {
                const std::string inner = (*row)[1].str();
                names += names.empty() ? "" : "|";
                for (std::sregex_iterator e(inner.begin(), inner.end(), kElement); e != end; ++e)
                    names += (names.empty() || names.back() == '|' ? "" : " ") + (*e)[1].str();
            }
            EXPECT_EQ(names, c.expected) << saved;
        }
    }
}

// A tool code the family does not know is held to the field's default,
// which the tool popups show for it, so that what is shown is what is cut;
// every code the family knows stays as it is. The oracle for "known" is the
// job's own tool number: no held row selects tool 0.
TEST_F(StoreTest, UnknownToolCodesBecomeTheDefaultAndKnownOnesStay) {
    // clang-format off
    const struct {
        int list;
        const char* text;
        const char* loaded;
    } cases[] = {
        {0, "ct1", "CT1"}, {0, " CT1 ", "CT1"}, {0, "", "CT1"},   {0, "CT9", "CT1"}, {0, "CT7", "CT1"},
        {0, "1", "CT1"},   {0, "BOGUS", "CT1"}, {0, "PEN", "PEN"}, {0, "CT2", "CT2"}, {0, "PIN", "PIN"},
        {0, "HLF", "HLF"}, {0, "CT5", "CT5"},   {5, "CT7", "CT7"}, {5, "PIN", "CT1"}, {6, "CT6", "CT6"},
        {4, "CT4", "CT1"}, {4, "HLF", "HLF"},   {1, "0", "1"},     {1, "7", "1"},     {1, "99", "1"},
        {1, "abc", "1"},   {1, "", "1"},        {1, "1", "1"},     {1, " 1", " 1"},   {1, "6", "6"},
        {7, "7", "1"},     {7, "3", "3"},       {3, "11", "11"},   {3, "16", "1"},    {3, "7", "1"},
        {3, "4", "4"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' in list " + std::to_string(c.list));
        MakeList(c.list, {"M"});
        ASSERT_EQ(WriteConditionElementText(c.list, 0, 0, CondScopePerRow, "Tool", c.text), 0);
        Saved(c.list);
        ASSERT_EQ(LoadConditionList(c.list, scratch_.File("list.xml").c_str()), 0);
        char text[kConditionTextSize];
        ASSERT_EQ(ReadConditionElementText(c.list, 0, 0, CondScopePerRow, "Tool", text), 0);
        EXPECT_STREQ(text, c.loaded);
        static const char* const kModels[kFamilyCount] = {"<kRovaSeries>",   "<kTarnSeries>",   "<kTarn3Milling>",
                                                          "<kTarn3Cut>",     "<kPella-ASeries>", "<kRovaT3Series>",
                                                          "<kPella-BSeries>", "<kTarnexR>"};
        std::strcpy(gSettings->plotter, kModels[c.list]);
        ASSERT_EQ(ConditionListIndex(gSettings->plotter), c.list);
        SetCurrentConditionListIndex(c.list);
        EXPECT_NE(ToolNumber(text), 0) << "cut with no tool";
        // The held code is what a save writes.
        EXPECT_NE(Saved(c.list).find(std::string("<Tool>") + c.loaded + "</Tool>"), std::string::npos);
    }
}

TEST_F(StoreTest, ImportChecksTheFamilyAndMakesNamesUnique) {
    MakeList(3, {"A"});
    ASSERT_EQ(ImportConditionFile(3, (kFixtures + "old_tarn_v1.xml").c_str()), 0);
    EXPECT_EQ(Names(3), "A,A-1,A-1-2");
    EXPECT_EQ(Tools(3), "1|1|2");
    // The imported rows of the version-1 file gained the upgrade set; the list keeps its version.
    const std::string saved = Saved(3);
    EXPECT_EQ(XmlLint(scratch_.File("list.xml"), true), 0) << saved;

    MakeList(5, {"Keep"});
    const std::string roll = kFixtures + "roll_cutter_tools.xml";
    EXPECT_EQ(ImportConditionFile(5, roll.c_str()), CutConditionFileFormatErr);
    EXPECT_EQ(Names(5), "Keep");
    EXPECT_EQ(ReplaceConditionListFromFile(5, roll.c_str()), 0);
    EXPECT_EQ(Names(5), "Pins,Half");
    EXPECT_EQ(RootName(5), "Rova2CutConditionList");

    EXPECT_EQ(ReplaceConditionListFromFile(4, roll.c_str()), UnknownError);  // absent list
    MakeList(4, {"Gone"});
    EXPECT_EQ(ReplaceConditionListFromFile(4, roll.c_str()), CutConditionFileFormatErr);
    EXPECT_EQ(ConditionCount(4), 0);

    // A flatbed file whose root has no version: refused with a message that names the file and its fault.
    const std::string unversioned = scratch_.File("unversioned.xml");
    WriteFile(unversioned,
              "<?xml version=\"1.0\"?><TarnCutConditionList><CutCondition><Name>B</Name>"
              "<Condition><Tool>1</Tool></Condition></CutCondition></TarnCutConditionList>");
    MakeList(1, {"A"});
    const int32_t code = ImportConditionFile(1, unversioned.c_str());
    EXPECT_EQ(code, FileReadFailed);
    EXPECT_EQ(Message(code), unversioned +
                                 " cannot be read as a cut-condition file: it does not say which version of the file "
                                 "format it holds (its list has no version).");
    EXPECT_EQ(Names(1), "A");
}

// ---- Files written as before ----------------------------------------------

// The kept file of that name, unpacked.
std::string KeptWritten(const std::string& name) {
    const std::string command = "gzip -dc '" + kFixtures + "written/" + name + ".xml.gz' 2>/dev/null";
    std::string bytes;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[8192];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) bytes.append(chunk, got);
        ::pclose(pipe);
    }
    return bytes;
}

// Start-up with the user's roll-cutter list (list 5 converted from it),
// the upgrade of an old flatbed list, an import into list 3, and duplication
// and sorting: every file written is byte for byte what these operations
// wrote before they were made linear (kept in fixtures/written).
TEST_F(StoreTest, FilesAreWrittenAsBefore) {
    for (int entries : {10, 100, 500}) {
        SCOPED_TRACE(entries);
        const bool indented = entries == 100;
        const std::string n = std::to_string(entries);
        std::map<std::string, std::string> written;

        std::filesystem::remove(Current("CurrentRova2Condition.xml"));
        PutCurrent("CurrentRovaCondition.xml",
                   MadeConditionFile("RovaCutConditionList", "1.00", MadeFamily::RollCutter, entries, indented));
        Restart();
        written["startup-rova2-" + n] = ReadFile(Current("CurrentRova2Condition.xml"));
        ASSERT_EQ(SaveCurrentConditions(0), 0);
        written["startup-rova-" + n] = ReadFile(Current("CurrentRovaCondition.xml"));

        const std::string oldTarn = scratch_.File("old_tarn.xml");
        WriteFile(oldTarn,
                   MadeConditionFile("TarnCutConditionList", "1.00", MadeFamily::FlatbedV1, entries, indented));
        ASSERT_EQ(LoadConditionList(1, oldTarn.c_str()), 0);
        written["upgrade-tarn-" + n] = Saved(1);

        const std::string tarn3 = scratch_.File("tarn3.xml");
        WriteFile(tarn3,
                   MadeConditionFile("Tarn3CutConditionList", "2.00", MadeFamily::FlatbedV2, entries, !indented));
        ASSERT_EQ(LoadConditionList(3, tarn3.c_str()), 0);
        ASSERT_EQ(ImportConditionFile(3, oldTarn.c_str()), 0);
        written["import-tarn3-" + n] = Saved(3);

        for (int entry : {0, entries / 2, entries - 1}) ASSERT_EQ(DuplicateConditionOrRow(0, entry, 0, 1), 0);
        ASSERT_EQ(DuplicateConditionOrRow(0, 2, 1, 2), 0);
        ASSERT_EQ(SortConditionsByName(0), 0);
        written["sorted-rova-" + n] = Saved(0);

        for (const auto& [name, bytes] : written) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(bytes.empty());
            EXPECT_TRUE(bytes == KeptWritten(name)) << "differs from the kept file";
        }
    }
}

// ---- Favourites -------------------------------------------------------------

FavoriteRecord Favorite(const char* title, const char* stroke, const char* name) {
    FavoriteRecord record{};
    std::strcpy(record.title, title);
    std::strcpy(record.strokeTitle, stroke);
    std::strcpy(record.name, name);
    return record;
}

TEST_F(StoreTest, FavoritesRoundTrip) {
    const std::string path = Current(kFavoriteFileName);
    for (int32_t& count : gSettings->favoriteCounts) count = 0;
    ASSERT_EQ(SaveFavorites(kFavoriteListIndex), 0);
    EXPECT_EQ(ReadFile(path), "<?xml version=\"1.0\"?><FavoriteCutConditionList version=\"1.00\"/>");
    EXPECT_EQ(XmlLint(path, true), 0);

    const FavoriteRecord layers[] = {Favorite("Cut", "ignored", "CT2"), Favorite("Crease", "", "HLF")};
    const FavoriteRecord colors[] = {Favorite("Red", "Black", "Vinyl")};
    ASSERT_EQ(SetFavorites(FavoriteKind::LayerTool, layers, 2), 0);
    ASSERT_EQ(SetFavorites(FavoriteKind::ColorMedia, colors, 1), 0);
    ASSERT_EQ(SaveFavorites(kFavoriteListIndex), 0);
    const std::string saved = ReadFile(path);
    EXPECT_NE(saved.find("<ColorMediaList><ColorMedia><FillTitle>Red</FillTitle><StrokeTitle>Black</StrokeTitle>"
                         "<Media>Vinyl</Media></ColorMedia></ColorMediaList><LayerToolList><LayerTool>"
                         "<LayerTitle>Cut</LayerTitle><Tool>CT2</Tool></LayerTool>"),
              std::string::npos)
        << saved;
    EXPECT_EQ(XmlLint(path, true), 0);

    std::memset(gSettings->favorites, 0, sizeof gSettings->favorites);
    for (int32_t& count : gSettings->favoriteCounts) count = 7;
    ASSERT_EQ(LoadFavorites(kFavoriteListIndex), 0);
    EXPECT_EQ(gSettings->favoriteCounts[0], 0);
    EXPECT_EQ(gSettings->favoriteCounts[1], 1);
    EXPECT_EQ(gSettings->favoriteCounts[2], 2);
    EXPECT_EQ(gSettings->favoriteCounts[3], 0);
    EXPECT_STREQ(gSettings->favorites[1][0].strokeTitle, "Black");
    EXPECT_STREQ(gSettings->favorites[2][1].title, "Crease");
    EXPECT_STREQ(gSettings->favorites[2][1].name, "HLF");
    EXPECT_STREQ(gSettings->favorites[2][0].strokeTitle, "");
    EXPECT_EQ(gSettings->conditionLists[kFavoriteListIndex], nullptr);
}

TEST_F(StoreTest, FavoritesAreLimitedToTenOfAKind) {
    std::vector<FavoriteRecord> many(11, Favorite("Red", "Blue", "CT1"));
    gSettings->favoriteCounts[0] = 3;
    EXPECT_EQ(SetFavorites(FavoriteKind::ColorTool, many.data(), 11), FavoriteSetSizeErr);
    EXPECT_EQ(gSettings->favoriteCounts[0], 3);
    EXPECT_EQ(SetFavorites(FavoriteKind::ColorTool, many.data(), 10), 0);

    std::string file = "<?xml version=\"1.0\"?><FavoriteCutConditionList version=\"1.00\"><ColorToolList>";
    for (int k = 0; k < 12; ++k)
        file +=
            "<ColorTool><FillTitle>F" + std::to_string(k) + "</FillTitle><StrokeTitle/><Tool>CT1</Tool></ColorTool>";
    PutCurrent(kFavoriteFileName, file + "</ColorToolList></FavoriteCutConditionList>");
    ASSERT_EQ(LoadFavorites(kFavoriteListIndex), 0);
    EXPECT_EQ(gSettings->favoriteCounts[0], 10);
    EXPECT_STREQ(gSettings->favorites[0][9].title, "F9");

    // A missing file is no error.
    std::filesystem::remove(Current(kFavoriteFileName));
    ASSERT_EQ(LoadFavorites(kFavoriteListIndex), 0);
    EXPECT_EQ(gSettings->favoriteCounts[0], 0);
}

// A favourites file that cannot be read is kept aside, not overwritten by the
// next save, and start-up says so.
TEST_F(StoreTest, ADamagedFavoritesFileIsSetAsideBeforeASave) {
    for (const std::string& damaged : {std::string(), std::string("<?xml version=\"1.0\"?><FavoriteCutConditionList"),
                                      std::string("\x01\xff binary")}) {
        SCOPED_TRACE(damaged);
        std::filesystem::remove(Current("FavoriteCondition.xml.damaged"));
        PutCurrent(kFavoriteFileName, damaged);
        FreeConditionStore();
        const int32_t code = LoadConditionStore();
        EXPECT_EQ(code, FileReadFailed);
        // Named as the favourites, which alone are lost.
        EXPECT_EQ(Message(code), "The favorites file " + Current(kFavoriteFileName) +
                                     " could not be read: it is damaged. No favorites are set; the damaged file was "
                                     "kept as " +
                                     Current("FavoriteCondition.xml.damaged") +
                                     ". Your cut-condition lists are not affected.");
        EXPECT_EQ(gSettings->favoriteCounts[2], 0);
        ASSERT_EQ(SaveFavorites(kFavoriteListIndex), 0);
        EXPECT_EQ(ReadFile(Current("FavoriteCondition.xml.damaged")), damaged);
        EXPECT_EQ(XmlLint(Current(kFavoriteFileName), true), 0);
    }
    // A readable file is no reason to speak.
    FreeConditionStore();
    EXPECT_EQ(LoadConditionStore(), 0);
}

// Load, save, load: every record comes back as it was read.
TEST_F(StoreTest, FavoritesSurviveASave) {
    const struct {
        const char* fixture;
        std::vector<std::pair<std::string, std::string>> layerTools;  // title, tool
    } cases[] = {
        // Records outside the first list of their kind are read, not emptied.
        {"favorites_outside_first_list.xml", {{"Cut", "CT2"}, {"Second list", "CT3"}, {"Outside any list", "CT4"}}},
        // Control characters an XML file cannot hold are dropped when read.
        {"favorites_control_characters.xml", {{"Cut", "CT1"}}},
    };
    constexpr int kLayerTool = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        PutCurrent(kFavoriteFileName, ReadFile(kFixtures + c.fixture));
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(LoadFavorites(kFavoriteListIndex), 0);
            ASSERT_EQ(gSettings->favoriteCounts[kLayerTool], static_cast<int>(c.layerTools.size()));
            for (size_t k = 0; k < c.layerTools.size(); ++k) {
                EXPECT_EQ(gSettings->favorites[kLayerTool][k].title, c.layerTools[k].first) << round;
                EXPECT_EQ(gSettings->favorites[kLayerTool][k].name, c.layerTools[k].second) << round;
            }
            ASSERT_EQ(SaveFavorites(kFavoriteListIndex), 0);
        }
    }
    // Names taken in with such characters are kept as a save writes them.
    const FavoriteRecord typed[] = {Favorite("La\x01yer", "", "C\x1fT2")};
    ASSERT_EQ(SetFavorites(FavoriteKind::LayerTool, typed, 1), 0);
    EXPECT_STREQ(gSettings->favorites[kLayerTool][0].title, "Layer");
    EXPECT_STREQ(gSettings->favorites[kLayerTool][0].name, "CT2");
}

}  // namespace
}  // namespace plexant::testing
