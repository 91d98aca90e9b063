// Spool and plot files in a per-user folder of the test's own: the folder
// layout, deletion, appending, preview overwrite, the save dialog's answers,
// and no half file or spool left by a failed plot.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "engine/plot_files.h"
#include "engine_fixture.h"
#include "os/user_folders.h"
#include "os/wide_text.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/suites.h"

namespace plexant {
namespace {

namespace fs = std::filesystem;
using testing::EngineTest;

// A file that is missing or cannot be opened reads as an empty string, so comparing the result
// with text that is not empty also proves that the file is there.
std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// The host's save dialog answering from a script.
struct DialogScript {
    // Handed back whatever the path says. 0 with an empty path is an answer of its own, which
    // OpenPlotFile turns into UserCanceled.
    hostsdk::HostError code = 0;
    std::string path;
    int calls = 0;
    std::string title;
    std::string defaultName;
};
// The dialog is a bare function pointer with no argument for a context, so the test and
// ScriptedSave meet in this one static object. SetUp resets it, or the answers and the call count
// of one test would reach the next.
DialogScript& Script() {
    static DialogScript script;
    return script;
}
// The path is written even when the code is an error, cut to the caller's size and terminated by
// snprintf.
hostsdk::HostError ScriptedSave(const char* title, const char* defaultName, char* path, size_t size) {
    ++Script().calls;
    Script().title = title;
    Script().defaultName = defaultName;
    std::snprintf(path, size, "%s", Script().path.c_str());
    return Script().code;
}

class PlotFilesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The version and the language choose the spool folder: 19 and ENGLISH give the
        // AI19/ENGLISH that Folder() spells out. Change them together.
        gSettings->hostMajorVersion = 19;
        SetText(gSettings->language, "ENGLISH");
        savedUser_ = sAIUser;
        // The suite is reached through a pointer to const, so a copy is altered and put in its
        // place. Its other entries stay those of the fixture.
        user_ = *sAIUser;
        user_.SaveFileDialog = ScriptedSave;
        sAIUser = &user_;
        Script() = DialogScript{};
    }
    void TearDown() override {
        // Put back before the base class tears down, because user_ lives in this object and the
        // global must not outlast it.
        sAIUser = savedUser_;
        EngineTest::TearDown();
    }
    // Written out by hand instead of asked of the engine, so a changed layout fails the tests. It
    // creates nothing; a test that needs the folder beforehand makes it.
    std::string Folder() const { return userData_.path() + "/Orvento/Plexant/AI19/ENGLISH"; }

    const hostsdk::AIUserSuite* savedUser_ = nullptr;
    hostsdk::AIUserSuite user_{};
};

TEST_F(PlotFilesTest, SpoolLivesInTheVersionAndLanguageFolderAndIsDeletedOnce) {
    ASSERT_EQ(OpenSpool(), 0);
    EXPECT_EQ(std::string(gPlotJob.spoolPath), Folder() + "/PlexantSpool.tmp");
    EXPECT_TRUE(fs::is_regular_file(gPlotJob.spoolPath));
    ASSERT_EQ(WriteSpool("PU1,2;", 6), 0);
    int size = 0;
    // Asked between the two writes on purpose: finding the size must not leave the stream anywhere
    // but at the end, or the second write would land on the first.
    ASSERT_EQ(SpoolSize(&size), 0);
    EXPECT_EQ(size, 6);
    ASSERT_EQ(WriteSpool("PD3,4;", 6), 0);  // appends at the end
    ASSERT_EQ(RewindSpool(), 0);
    char buffer[64];
    int count = 0;
    ASSERT_EQ(ReadSpool(buffer, sizeof buffer, &count), 0);
    // Both writes come back in one read, 6 + 6 = 12 bytes in a buffer of 64. The length comes from
    // count, as nothing here promises a terminator.
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(count)), "PU1,2;PD3,4;");
    // With nothing left to read the answer is -1, not a success with a count of 0.
    EXPECT_EQ(ReadSpool(buffer, sizeof buffer, &count), -1);

    // A file that appears under the name after the first close is not touched by the second.
    const std::string path = gPlotJob.spoolPath;
    EXPECT_EQ(CloseSpool(), 0);
    EXPECT_FALSE(fs::exists(path));
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before the second close runs.
    std::ofstream(path) << "other";
    EXPECT_EQ(CloseSpool(), 0);
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(PlotFilesTest, ReplacedSpoolIsTheOneDeleted) {
    ASSERT_EQ(OpenSpool(), 0);
    std::string second;
    ASSERT_EQ(SpoolFolderFile(kRewrittenSpoolFileName, &second), 0);
    // The second file is made while the first spool is still open, so both exist for a moment
    // under different names.
    std::FILE* stream = OpenFile(second.c_str(), "w+b");
    ASSERT_NE(stream, nullptr);
    CloseSpool();
    // The job has to be without a spool when it takes over the stream and its path: the close
    // before deletes the first file, the close after deletes this one.
    ReplaceSpool(stream, second.c_str());
    CloseSpool();
    EXPECT_FALSE(fs::exists(second));
    EXPECT_FALSE(fs::exists(Folder() + "/PlexantSpool.tmp"));
}

TEST_F(PlotFilesTest, SpoolThatCannotBeMadeLeavesNothingOpen) {
    // A plain file in the folder's place stops the folders from being made even for a user whom
    // permissions do not hold back.
    std::ofstream(userData_.path() + "/Orvento") << "a file where a folder must go";
    EXPECT_EQ(OpenSpool(), FileWriteFailed);
    EXPECT_EQ(gPlotJob.spoolFile, nullptr);
}

// A full disk under the spool or the plot file: the message names the file,
// the folder it is in where that is the plug-in's own, and the system's reason.
TEST_F(PlotFilesTest, ShortWritesAreErrorsThatNameTheFileAndTheReason) {
    // Linux opens /dev/full like any file and fails what is written to it with ENOSPC, which gives
    // a full disk without filling one.
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    // Without a buffer the refusal shows in the write call itself. With one, three bytes would fit
    // and the write would succeed, as in the next test. setvbuf has to come before any other use
    // of the stream.
    std::setvbuf(full, nullptr, _IONBF, 0);
    // Both failures below return FileWriteFailed yet read differently, so the text rests on more
    // than the code. Each message is therefore taken before the next write.
    const auto message = [](int32_t code) {
        char text[2048];
        FormatErrorText(code, text, sizeof text);
        return std::string(text);
    };
    const std::string reason = SystemErrorText(ENOSPC);
    // The stream was not opened by OpenSpool, so the path that the message should name is set by
    // hand.
    std::snprintf(gPlotJob.spoolPath, sizeof gPlotJob.spoolPath, "%s", (Folder() + "/PlexantSpool.tmp").c_str());
    gPlotJob.spoolFile = full;
    int32_t code = WriteSpool("PU;", 3);
    EXPECT_EQ(code, FileWriteFailed);
    EXPECT_EQ(message(code),
              Folder() + "/PlexantSpool.tmp could not be written in Plexant's user-data folder: " + reason);
    // The same stream serves as the plot file next and is closed once, at the end. Left here, it
    // could be closed again through the job.
    gPlotJob.spoolFile = nullptr;
    // Nothing is opened at this path; it is a name for the message. As it lies outside the
    // plug-in's folder, the text expected below has no part about a folder.
    std::snprintf(gPlotJob.plotFilePath, sizeof gPlotJob.plotFilePath, "/plots/out.dat");
    gPlotJob.plotFile = full;
    // The count comes before the bytes here, the other way round from WriteSpool.
    code = WritePlotFile(3, "PU;");
    EXPECT_EQ(code, FileWriteFailed);
    EXPECT_EQ(message(code), "/plots/out.dat could not be written: " + reason);
    gPlotJob.plotFile = nullptr;
    std::fclose(full);
}

TEST_F(PlotFilesTest, ASpoolLostInTheBufferIsFoundWhenItIsFinished) {
    // The writes fit stdio's buffer and succeed; the disk refuses them later.
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    gPlotJob.spoolFile = full;
    EXPECT_EQ(WriteSpool("PU;", 3), 0);
    // FinishSpool has to push the buffer out and report what comes of it; otherwise a cut-off
    // spool would pass for a whole one.
    EXPECT_EQ(FinishSpool(), FileWriteFailed);
    gPlotJob.spoolFile = nullptr;
    std::fclose(full);
    // The same three bytes on a real file finish with 0, so the failure above came from the device
    // and not from FinishSpool as such.
    ASSERT_EQ(OpenSpool(), 0);
    EXPECT_EQ(WriteSpool("PU;", 3), 0);
    EXPECT_EQ(FinishSpool(), 0);
    CloseSpool();
}

TEST_F(PlotFilesTest, FileErrorsNameTheirCause) {
    // clang-format off
    const struct {
        int error;
        int32_t code;
        const char* key;
    } cases[] = {
        {ENOSPC, kWinDiskFull, "<kDiskFullErrMsg>"},  {EDQUOT, kWinDiskFull, "<kDiskFullErrMsg>"},
        {EROFS, kWinWriteProtect, "<kFolderWriteErrMsg>"}, {EACCES, kWinCannotMake, "<kFolderWriteErrMsg>"},
        {EIO, UnknownError, "<kUnknownErrorMsg>"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(FileErrorCode(c.error), c.code);
        // Different codes can share a text: EROFS and EACCES give two codes but one message key.
        EXPECT_STREQ(ErrorMessageKey(c.code), c.key);
        // A key that comes back unchanged counts as a text missing from the language file.
        EXPECT_STRNE(Localize(c.key), c.key) << "the language file has the text";
    }
}

TEST_F(PlotFilesTest, PreviewOverwritesWithoutADialog) {
    gSettings->previewOutput = 1;
    fs::create_directories(Folder());
    // The old content is longer than the three bytes written below, so any tail of it left behind
    // would show when the file is read back.
    std::ofstream(Folder() + "/PlexantPreviewSpool.tmp") << "an older preview, longer than the new one";
    ASSERT_EQ(OpenPlotFile(), 0);
    ASSERT_EQ(WritePlotFile(3, "IN;"), 0);
    ASSERT_EQ(ClosePlotFile(), 0);
    EXPECT_EQ(std::string(gSettings->previewFilePath), Folder() + "/PlexantPreviewSpool.tmp");
    EXPECT_EQ(Read(gSettings->previewFilePath), "IN;");
    EXPECT_EQ(Script().calls, 0);
}

TEST_F(PlotFilesTest, ChosenPlotFileAppearsOnlyWhenComplete) {
    // The space and the accented letter check that the dialog's path reaches the file system byte
    // for byte.
    const std::string target = userData_.path() + "/jobs é.dat";
    Script().path = target;
    ASSERT_EQ(OpenPlotFile(), 0);
    EXPECT_EQ(Script().defaultName, "PXCommand.dat");
    ASSERT_EQ(WritePlotFile(6, "IN;PU;"), 0);
    // Until ClosePlotFile the bytes are kept under another name, so a reader never finds a plot
    // half written at the chosen one.
    EXPECT_FALSE(fs::exists(target));
    ASSERT_EQ(ClosePlotFile(), 0);
    EXPECT_EQ(Read(target), "IN;PU;");
    EXPECT_EQ(fs::directory_iterator(userData_.path())->path(), fs::path(target));
}

TEST_F(PlotFilesTest, FailedPlotLeavesTheOldFileAndNoHalfFile) {
    const std::string target = userData_.path() + "/PXCommand.dat";
    std::ofstream(target) << "the previous plot";
    Script().path = target;
    ASSERT_EQ(OpenPlotFile(), 0);
    ASSERT_EQ(WritePlotFile(3, "IN;"), 0);
    // The other way to end an open plot file: ClosePlotFile puts the new plot in place, this drops
    // it and leaves the target alone.
    DiscardPlotFile();
    EXPECT_EQ(Read(target), "the previous plot");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(userData_.path())) ++entries;
    // One entry means that the temporary is gone, and also that plotting to a file made no spool
    // folder here.
    EXPECT_EQ(entries, 1);
}

// Every road to a file that fails says which file or folder and why.
TEST_F(PlotFilesTest, AFileThatCannotBeWrittenIsNamedWithTheCause) {
    const std::string blocker = userData_.path() + "/a file";
    std::ofstream(blocker) << "not a folder";
    fs::create_directories(userData_.path() + "/a folder");
    // A user-data folder whose spool path is longer than the job's 1 023 bytes.
    std::string deep = userData_.path() + "/deep";
    // Each round adds 201 characters, 1005 in all. With "/deep" and the 46 of the folders and
    // spool name that makes 1056 before the test's own folder is counted: over 1023, yet with
    // every single name at 200, which common file systems accept.
    for (int i = 0; i < 5; ++i) deep += "/" + std::string(200, 'u');
    fs::create_directories(deep);
    const struct {
        const char* name;
        std::string chosen;    // the plot file the user names; empty: the spool
        std::string userData;  // PLEXANT_USER_DATA_DIR
        std::string named;     // what the message names
        int error;             // the cause it gives
    } cases[] = {
        {"plot file in a missing folder", userData_.path() + "/missing/p.dat", userData_.path(),
         userData_.path() + "/missing/p.dat", ENOENT},
        {"plot file onto a folder", userData_.path() + "/a folder", userData_.path(), userData_.path() + "/a folder",
         EISDIR},
        {"spool folder under a file", "", blocker, blocker, ENOTDIR},
        {"spool folder below a file", "", blocker + "/deeper", blocker, ENOTDIR},
        {"spool path longer than the job holds", "", deep, deep + "/Orvento/Plexant/AI19/ENGLISH/PlexantSpool.tmp",
         ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::setenv("PLEXANT_USER_DATA_DIR", c.userData.c_str(), 1);
        Script().path = c.chosen;
        // An empty chosen path picks the spool, so the table covers both ways of opening with one
        // set of checks.
        const int32_t code = c.chosen.empty() ? OpenSpool() : OpenPlotFile();
        // The code is the same for every cause, so the message text has to tell them apart.
        EXPECT_EQ(code, FileWriteFailed);
        char text[2048];
        FormatErrorText(code, text, sizeof text);
        EXPECT_NE(std::string(text).find(c.named), std::string::npos) << text;
        EXPECT_NE(std::string(text).find(SystemErrorText(c.error)), std::string::npos) << text;
        EXPECT_EQ(gPlotJob.plotFile, nullptr);
        EXPECT_EQ(gPlotJob.spoolFile, nullptr);
    }
    ::setenv("PLEXANT_USER_DATA_DIR", userData_.path().c_str(), 1);
    EXPECT_EQ(Read(blocker), "not a folder");
    EXPECT_TRUE(fs::is_empty(userData_.path() + "/a folder"));
    EXPECT_FALSE(fs::exists(userData_.path() + "/a folder.part"));
}

// What lies at the plot file's temporary name: a link planted there (to a
// file of the user's) is never written through and is left as it is; a
// stale temporary of an ended plot is replaced; one a running plot holds is
// left to it. The plot is written whole in each case, and nothing of it is
// left beside the plot file.
TEST_F(PlotFilesTest, WhatLiesAtTheTemporarysNameIsNeverWrittenThrough) {
    const std::string target = userData_.path() + "/out.dat";
    const std::string part = target + ".part";
    const std::string victim = userData_.path() + "/victim.txt";
    const struct {
        const char* name;
        // The functions capture the paths by reference, so target, part and victim must outlive
        // the table.
        std::function<void()> plant;
        std::function<void()> check;  // what lies at the name afterwards
    } cases[] = {
        {"a link to a file", [&] { fs::create_symlink(victim, part); },
         [&] {
             EXPECT_TRUE(fs::is_symlink(part));
             EXPECT_EQ(fs::read_symlink(part), victim);
         }},
        {"a link to nowhere", [&] { fs::create_symlink(userData_.path() + "/none", part); },
         [&] {
             EXPECT_TRUE(fs::is_symlink(part));
             EXPECT_FALSE(fs::exists(userData_.path() + "/none"));
         }},
        {"an ended plot's temporary", [&] { std::ofstream(part) << "half a plot"; },
         [&] { EXPECT_FALSE(fs::exists(part)); }},
        {"a folder", [&] { fs::create_directory(part); }, [&] { EXPECT_TRUE(fs::is_directory(part)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder. remove_all takes a link itself and not what it
        // points to.
        for (const auto& entry : fs::directory_iterator(userData_.path())) fs::remove_all(entry.path());
        std::ofstream(victim) << "mine";
        c.plant();
        Script().path = target;
        ASSERT_EQ(OpenPlotFile(), 0);
        ASSERT_EQ(WritePlotFile(6, "IN;PU;"), 0);
        ASSERT_EQ(ClosePlotFile(), 0);
        EXPECT_EQ(Read(victim), "mine");
        // Had the plot been written through the link and then renamed, the link would now lie at
        // the target's name.
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_EQ(Read(target), "IN;PU;");
        c.check();
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(userData_.path()))
            if (entry.path() != part) names.insert(entry.path().string());
        // The name in part is left out because each case's check answers for it. Whatever else is
        // found besides target and victim is a temporary the plot failed to remove.
        EXPECT_EQ(names, (std::set<std::string>{target, victim})) << "a temporary of its own left";
    }

    // A running plot's temporary (another process writes it, and holds it): this plot takes a name of its own.
    for (const auto& entry : fs::directory_iterator(userData_.path())) fs::remove_all(entry.path());
    std::ofstream(part) << "another plot's";
    // Reading rights are enough, since flock does not ask for a descriptor open for writing.
    const int held = ::open(part.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const pid_t child = ::fork();
    // The child inherits the descriptor, but a flock lock belongs to the open file, so opening the
    // path afresh still meets it. Test failures in the child would not reach the parent; the exit
    // code carries the result, and _exit skips the parent's clean-up.
    if (child == 0) {
        Script().path = target;
        const bool whole = OpenPlotFile() == 0 && std::string(gPlotJob.plotFileTempPath) != part &&
                           WritePlotFile(3, "IN;") == 0 && ClosePlotFile() == 0;
        ::_exit(whole ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(held);
    EXPECT_EQ(Read(part), "another plot's");
    EXPECT_EQ(Read(target), "IN;");
}

// A plot killed while it wrote leaves its spool files and its plot file's
// temporary; the next start-up of the plug-in removes them, once no plot
// holds the spool folder, and nothing else of the folders.
TEST_F(PlotFilesTest, TheStartUpAfterAKilledPlotRemovesWhatItLeft) {
    const std::string target = userData_.path() + "/out.dat";
    std::ofstream(target) << "the previous plot";
    fs::create_directories(Folder());
    std::ofstream(Folder() + "/CurrentRovaCondition.xml") << "<list/>";
    // The name begins with that of the plot's temporary, out.dat.part. A clean-up that went by
    // this beginning alone would delete the user's file.
    std::ofstream(userData_.path() + "/out.dat.part-notes") << "the user's";
    // The child reports on ready, then blocks on go. Nothing is ever written to go, so the child
    // still has its files open when it is killed.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        Script().path = target;
        // The lock comes first, as it marks the folder as in use, and FinishSpool puts the spool's
        // bytes on disk. The plot file stays unclosed, so its temporary remains.
        const bool made = LockSpool() == 0 && OpenSpool() == 0 && WriteSpool("PU1,2;", 6) == 0 && FinishSpool() == 0 &&
                          OpenPlotFile() == 0 && WritePlotFile(3, "IN;") == 0;
        char byte = made ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(go[0], &byte, 1);  // killed here
        ::_exit(1);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    const std::string spool = Folder() + "/PlexantSpool.tmp";
    // Without these two checks, the files' absence later on would prove nothing.
    ASSERT_TRUE(fs::exists(spool));
    ASSERT_TRUE(fs::exists(target + ".part"));

    // While the plot runs, a start-up elsewhere takes nothing of it.
    TidyPlotLeftovers();
    EXPECT_TRUE(fs::exists(spool));
    EXPECT_TRUE(fs::exists(target + ".part"));

    ::kill(child, SIGKILL);
    int status = 0;
    // The wait must come before the clean-up: once the child has ended, the system has closed its
    // descriptors and dropped the locks held through them.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]), ::close(ready[1]), ::close(go[0]), ::close(go[1]);
    TidyPlotLeftovers();
    EXPECT_FALSE(fs::exists(spool));
    EXPECT_FALSE(fs::exists(Folder() + "/PlexantFirstCopy.tmp"));
    EXPECT_FALSE(fs::exists(target + ".part"));
    EXPECT_EQ(Read(target), "the previous plot");
    EXPECT_EQ(Read(Folder() + "/CurrentRovaCondition.xml"), "<list/>");
    EXPECT_EQ(Read(userData_.path() + "/out.dat.part-notes"), "the user's");
    EXPECT_FALSE(fs::exists(Folder() + "/PlexantSpool.lock"));
    // And the next plot takes the folder, leaving no lock file once it ends.
    EXPECT_EQ(LockSpool(), 0);
    EXPECT_TRUE(fs::exists(Folder() + "/PlexantSpool.lock"));
    UnlockSpool();
    EXPECT_FALSE(fs::exists(Folder() + "/PlexantSpool.lock"));
}

TEST_F(PlotFilesTest, DialogAnswers) {
    struct Case {
        const char* name;
        hostsdk::HostError code;
        std::string path;
        int32_t expected;
    };
    const Case cases[] = {
        {"cancelled", hostsdk::kCanceledError, "", UserCanceled},
        {"empty name", 0, "", UserCanceled},
        {"host failure", hostsdk::kBadParameterError, "", hostsdk::kBadParameterError},
        {"folder that is not there", 0, "/nonexistent-folder/x.dat", FileWriteFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script().code = c.code;
        Script().path = c.path;
        // A host failure passes through with its own code, while a cancel and an empty name both
        // become UserCanceled.
        EXPECT_EQ(OpenPlotFile(), c.expected);
        EXPECT_EQ(gPlotJob.plotFile, nullptr);
    }
    // None of the four answers leaves a file or a folder, not even the one for the spool.
    EXPECT_TRUE(fs::is_empty(userData_.path()));
    char path[260];
    Script().code = hostsdk::kCanceledError;
    // Here 0 means that no file was chosen, whereas from OpenPlotFile 0 means success.
    EXPECT_EQ(ChooseSaveFileNative("t", "d", path, sizeof path), 0);
    // sAIUser points at user_, so the missing entry takes effect at once. OpenPlotFile names the
    // cause; ChooseSaveFile just reports that nothing was chosen.
    user_.SaveFileDialog = nullptr;
    EXPECT_EQ(OpenPlotFile(), hostsdk::kSuiteNotFoundError);
    EXPECT_EQ(ChooseSaveFile("t", "d", path, sizeof path), 0);
    EXPECT_EQ(ChooseOpenFile("t", path, sizeof path), 0);
}

TEST(WideText, ConvertsToUtf8WithoutATruncation) {
    std::string out;
    EXPECT_EQ(WideToMultiByte(L"/home/J\u00fcrgen/\u65e5\u672c/\U0001F600", &out), 0);
    // The text covers each longer UTF-8 length: two bytes for the accented letter, three for each
    // of the two ideographs, four for the last character.
    EXPECT_EQ(out, "/home/J\xc3\xbcrgen/\xe6\x97\xa5\xe6\x9c\xac/\xf0\x9f\x98\x80");
    // A surrogate on its own has no UTF-8 form. It is written as a cast because C++ does not allow
    // it as a universal character name.
    const wchar_t bad[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    EXPECT_EQ(WideToMultiByte(bad, &out), hostsdk::kBadParameterError);
    // Neither the letter before the bad character nor the result of the earlier call may remain.
    EXPECT_TRUE(out.empty());
}

TEST(UserFolders, JoinsWithOneSlash) {
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(JoinPath("/a/", "b/c"), "/a/b/c");
    // An empty folder yields the bare name; a slash put in front would turn a relative path into
    // one at the root.
    EXPECT_EQ(JoinPath("", "b"), "b");
}

}  // namespace
}  // namespace plexant
