// The print-and-cut export end to end against the RIP stand-in program
// watching its hot folder: the job files arrive by rename, the cut job
// first, as a complete pair that ghostscript and epstool accept, with and
// without the host's TIFF preview; and an export killed at any moment
// leaves no file under a job file's name that is not a complete pair, and
// after the tidy-up only complete pairs and nothing hidden.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "ripexport/hot_folder.h"
#include "ripexport/job_file_writer.h"
#include "support/rip_export_fixture.h"

extern char** environ;

namespace plexant::testing {
namespace {

namespace fs = std::filesystem;

class RipExportE2eTest : public RipExportTest {};

// Starts ripsim watching the hot folder until two jobs arrived (its watch
// time only guards against a hang); its pid once it watches.
pid_t StartRipsim(const std::string& hot, const std::string& json, const std::string& ready) {
    const std::string ripsim = std::string(PLEXANT_BIN_DIR) + "/ripsim";
    std::vector<std::string> args = {ripsim, "--hot", hot, "--watch", "3600", "--jobs", "2", "--title", "poster.svg",
                                     "--ready", ready, "--json", json};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, ripsim.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return 0;
    while (!fs::exists(ready)) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pid;
}

TEST_F(RipExportE2eTest, WatchedHotFolderGetsACompletePairThatGhostscriptAccepts) {
    const bool epstool = std::system("command -v epstool >/dev/null") == 0;
    for (const char* preview : {"none", "tiff"}) {
        SCOPED_TRACE(preview);
        for (const auto& entry : fs::directory_iterator(hot_)) fs::remove(entry.path());
        ::setenv("PLEXHOST_EPS_PREVIEW", preview, 1);
        gRipLayerTable = RipLayerTable{};
        // "Frame" is not printed in the host: it starts as a cut layer with its cut copy.
        std::string drawing = Drawing(true);
        drawing.replace(drawing.find(R"(inkscape:label="Frame")"), 22,
                        R"(inkscape:label="Frame" plexant:printable="0")");
        BuildFromDocument(drawing);
        ASSERT_EQ(gRipLayerTable.records.size(), 2u);
        const std::string json = scratch_.File(std::string("rip-") + preview + ".json");
        const std::string ready = scratch_.File(std::string("ready-") + preview);
        const pid_t ripsim = StartRipsim(hot_, json, ready);
        ASSERT_GT(ripsim, 0);
        ASSERT_TRUE(fs::exists(ready));
        EXPECT_EQ(ExportRipJobs(nullptr), 0);
        int status = 0;
        ASSERT_EQ(waitpid(ripsim, &status, 0), ripsim);
        const std::string report = ReadFile(json);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
        EXPECT_NE(report.find("\"complete\": true"), std::string::npos) << report;
        EXPECT_NE(report.find("{\"kind\": \"moved_to\""), std::string::npos) << report;

        for (const auto& entry : fs::directory_iterator(hot_)) {
            const std::string file = entry.path().string();
            SCOPED_TRACE(file);
            const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE ";
            EXPECT_EQ(RunCommand(gs + "-sDEVICE=bbox '" + file + "' 2>&1").find("Error"), std::string::npos);
            if (epstool) {
                EXPECT_EQ(std::system(("epstool --test-eps '" + file + "' >/dev/null 2>&1").c_str()), 0);
            }
            // The spot plates: the cut colour and the marks rectangle in the cut job only.
            const std::string plates = scratch_.File("plates.tif");
            for (const auto& old : fs::directory_iterator(scratch_.path())) {
                if (old.path().extension() == ".tif") fs::remove(old.path());
            }
            ASSERT_EQ(std::system((gs + "-dEPSCrop -r72 -sDEVICE=tiffsep -o '" + plates + "' '" + file + "'").c_str()),
                      0);
            const bool cut = entry.path().extension() == ".tvxcps";
            EXPECT_EQ(fs::exists(scratch_.File("plates(KRW_CD_1).tif")), cut);  // record 1 is cut
            EXPECT_EQ(fs::exists(scratch_.File("plates(OrventoTomboBoundingBox).tif")), cut);
        }
        ExpectDocumentBack();
    }
    ::unsetenv("PLEXHOST_EPS_PREVIEW");
}

// Runs the export in a child killed after delay; whether the kill came first.
bool ExportKilledAfter(std::chrono::microseconds delay) {
    const pid_t child = fork();
    if (child == 0) {
        ExportRipJobs(nullptr);
        _exit(0);
    }
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(child, &status, WNOHANG) == child) return false;  // done before the kill
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

TEST_F(RipExportE2eTest, AKilledExportLeavesNoPartUnderAJobName) {
    // Kills spread over the time one whole export takes here.
    Build(Drawing(true), {{1, 0}, {0, 1}});
    const auto start = std::chrono::steady_clock::now();
    ASSERT_FALSE(ExportKilledAfter(std::chrono::hours(1)));  // the whole export, with no kill
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    int killed = 0;
    for (int step = 0; step <= 20; ++step) {
        SCOPED_TRACE(step);
        for (const auto& entry : fs::directory_iterator(hot_)) fs::remove_all(entry.path());
        gRipLayerTable = RipLayerTable{};
        Build(Drawing(true), {{1, 0}, {0, 1}});
        killed += ExportKilledAfter(whole * step / 20) ? 1 : 0;
        // Only files under a job file's name count: temporary names are the RIP's to ignore.
        std::vector<std::pair<std::string, std::string>> jobs;
        for (const auto& entry : fs::directory_iterator(hot_)) {
            const std::string name = entry.path().filename().string();
            const std::string extension = entry.path().extension().string();
            if (extension == ".tvxpps" || extension == ".tvxcps") jobs.emplace_back(name, ReadFile(entry.path()));
        }
        if (jobs.empty()) continue;
        const ripsim::Report report = ripsim::CheckHotFolder(jobs, {}, false, "poster.svg");
        for (const ripsim::JobFile& job : report.jobs) EXPECT_TRUE(job.problems.empty()) << Problems(report);
        // Whole files only; a cut job stands alone only when the kill fell between the two renames.
        if (jobs.size() == 2) {
            EXPECT_TRUE(report.complete) << Problems(report);
        } else {
            EXPECT_EQ(jobs[0].first.find("KRW_CU_01_"), 0u);
        }
    }
    EXPECT_GT(killed, 0);
}

// What the tidy-up makes of an export killed at any moment: the killed
// export's claim and parts are gone, and the hot folder holds a whole pair,
// or nothing, or (killed between the two publishes) a whole pair again once
// its print part followed its cut job.
TEST_F(RipExportE2eTest, TheTidyUpAfterAKilledExportLeavesWholePairsAndNothingHidden) {
    Build(Drawing(true), {{1, 0}, {0, 1}});
    const auto start = std::chrono::steady_clock::now();
    ASSERT_FALSE(ExportKilledAfter(std::chrono::hours(1)));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    for (int step = 0; step <= 20; ++step) {
        SCOPED_TRACE(step);
        for (const auto& entry : fs::directory_iterator(hot_)) fs::remove_all(entry.path());
        gRipLayerTable = RipLayerTable{};
        Build(Drawing(true), {{1, 0}, {0, 1}});
        ExportKilledAfter(whole * step / 20);
        TidyHotFolder(HotFolder(hot_));
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : fs::directory_iterator(hot_))
            files.emplace_back(entry.path().filename().string(), ReadFile(entry.path()));
        std::sort(files.begin(), files.end());
        const ripsim::Report report = ripsim::CheckHotFolder(files, {}, false, "poster.svg");
        EXPECT_TRUE(report.hidden.empty()) << report.hidden[0];
        EXPECT_TRUE(files.empty() || (report.complete && report.jobs.size() == 2)) << Problems(report);
    }
}

}  // namespace
}  // namespace plexant::testing
