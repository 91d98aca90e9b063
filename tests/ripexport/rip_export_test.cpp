// The print-and-cut export on stand-in documents: which job files reach the
// hot folder and in what state, the cut colours, the register marks, the
// CutContour separation, and failures that leave neither a job file nor a
// changed document behind. The hot folder is read by the RIP stand-in's
// checks and the files by ghostscript.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "art/art_access.h"
#include "host/document/document.h"
#include "rip/job_checks.h"
#include "ripexport/eps_samples.h"
#include "ripexport/export_leftovers.h"
#include "ripexport/hot_folder.h"
#include "ripexport/job_file_writer.h"
#include "ripexport/process_marks.h"
#include "ripexport/rip_export.h"
#include "ripexport/rip_layer_table.h"
#include "shell/errors.h"
#include "shell/length_prefixed.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/files.h"
#include "support/rip_export_fixture.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

namespace fs = std::filesystem;
using hostsdk::ArtHandle;
using hostsdk::LayerHandle;

TEST_F(RipExportTest, JobSetsByThePartsTheTableHolds) {
    struct Case {
        const char* name;
        std::pair<int, int> sticker, frame;
        std::vector<std::string> kinds;  // in name order: cut "CU" before print "PR"
        const char* pair;
    } cases[] = {
        {"print only", {1, 0}, {1, 0}, {"print"}, "02"},
        {"cut only", {0, 1}, {0, 1}, {"cut"}, "02"},
        {"both", {1, 0}, {0, 1}, {"cut", "print"}, "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(hot_)) fs::remove(entry.path());
        gRipLayerTable = RipLayerTable{};
        Build(Drawing(false), {c.sticker, c.frame});
        const hostsdk::FileFormatHandle format = Format();
        ASSERT_EQ(ExportRipJobs(nullptr), 0);
        EXPECT_EQ(Format(), format);
        const ripsim::Report report = Rip();
        EXPECT_TRUE(report.complete) << Problems(report);
        ASSERT_EQ(report.jobs.size(), c.kinds.size());
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            EXPECT_EQ(report.jobs[i].kind, c.kinds[i]);
            EXPECT_EQ(report.jobs[i].pair, c.pair);
            EXPECT_EQ(report.jobs[i].stamp, report.jobs[0].stamp);
        }
        // The cut job cuts exactly the cut records' colours.
        for (const ripsim::JobFile& job : report.jobs) {
            if (job.kind == "cut") {
                EXPECT_EQ(job.cutColors.size(), (c.sticker.second ? 1u : 0u) + (c.frame.second ? 1u : 0u));
            }
        }
        ExpectDocumentBack();
        for (const auto& entry : fs::directory_iterator(userData_.path() + "/Orvento/Plexant"))
            if (entry.is_regular_file()) ADD_FAILURE() << entry.path();
    }
}

TEST_F(RipExportTest, CutColoursNameTheRecordsAndMarksStayOutOfTheCut) {
    // Record 0 cut, record 1 not cut: its index is skipped, not reused.
    Build(Drawing(true), {{1, 1}, {1, 0}});
    ASSERT_EQ(ExportRipJobs(nullptr), 0);
    EXPECT_STREQ(gRipLayerTable.records[0].cutName, "KRW_CD_0");
    const ripsim::Report report = Rip();
    ASSERT_TRUE(report.complete) << Problems(report);
    const ripsim::JobFile& cut = report.jobs[0];
    EXPECT_EQ(cut.cutColors, std::vector<std::string>{"KRW_CD_0"});
    EXPECT_EQ(cut.declaredColors, (std::vector<std::string>{"KRW_CD_0", "OrventoTomboBoundingBox"}));
    // Four marks of 20 pt arms around a 180 x 160 pt corner rectangle.
    EXPECT_EQ(gRipLayerTable.registerMarksOn, 1);
    EXPECT_EQ(gRipMarkInfo.markType, 0);
    // The arm's length: a mark's bounds hold its stroke, half the 1 pt line beyond the corner.
    EXPECT_FLOAT_EQ(gRipMarkInfo.markLength, 20.0f);
    EXPECT_FLOAT_EQ(gRipMarkInfo.marksRect.left, 20);
    EXPECT_FLOAT_EQ(gRipMarkInfo.marksRect.right, 200);
    EXPECT_FLOAT_EQ(gRipMarkInfo.marksBox.left, 20 - gRipLayerTable.records[0].printBounds.left);

    // The cut colour's plate holds the cut square only: ghostscript's separations.
    if (std::system("command -v gs >/dev/null") != 0) GTEST_SKIP() << "no ghostscript";
    const std::string cutFile = hot_ + "/" + cut.name;
    const std::string plates = scratch_.File("plates.tif");
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=tiffsep -o '" + plates + "' '" +
                           cutFile + "'")
                              .c_str()),
              0);
    EXPECT_TRUE(fs::exists(scratch_.File("plates(KRW_CD_0).tif")));
    EXPECT_TRUE(fs::exists(scratch_.File("plates(OrventoTomboBoundingBox).tif")));
    const std::string print = hot_ + "/" + report.jobs[1].name;
    EXPECT_EQ(RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + print + "' 2>&1"), "");
    EXPECT_EQ(RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + print + "' 2>&1").find("Error"),
              std::string::npos);
}

TEST_F(RipExportTest, RegisterMarkRefusalsComeBeforeAnyChange) {
    // clang-format off
    struct Case {
        const char* name;
        std::string extra;
        std::pair<int, int> sticker, frame;
        int32_t code;
    } cases[] = {
        {"a fifth mark", R"(<path d="M100 100 L100 90 L110 90" fill="none" stroke="#000"><plexant:tag name="OrventoPlexantTomboTag" value=""/></path>)",
         {1, 0}, {0, 1}, TooManyTombo},
        {"marks on a cut-only layer of a pair", "", {0, 1}, {1, 0}, TomboNotInPrintLayer},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gRipLayerTable = RipLayerTable{};
        Build(Drawing(true, c.extra), {c.sticker, c.frame});
        const hostsdk::FileFormatHandle format = Format();
        EXPECT_EQ(ExportRipJobs(nullptr), c.code);
        EXPECT_TRUE(fs::is_empty(hot_));
        EXPECT_EQ(Format(), format);
        ExpectDocumentBack();
    }
    // A cut-only job may carry its marks on its cut layer.
    gRipLayerTable = RipLayerTable{};
    Build(Drawing(true), {{0, 1}, {0, 0}});
    EXPECT_EQ(ExportRipJobs(nullptr), 0);
    EXPECT_EQ(gRipLayerTable.registerMarksOn, 1);
}

TEST_F(RipExportTest, CutContourLinesLeaveThePrintPart) {
    const std::string filledOnly =
        R"(<rect x="0" y="0" width="10" height="10" fill="#f0f" plexant:fill-kind="spot" plexant:fill-name="CutContour" plexant:fill-values="0 1 0 0"/>)";
    const std::string stroked =
        std::string(R"(<rect x="50" y="50" width="100" height="100" fill="#ff0" )") +
        R"(stroke="#f0f" plexant:stroke-kind="spot" plexant:stroke-name="CutContour" plexant:stroke-values="0 1 0 0"/>)";
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">)" + filledOnly + stroked + "</g>");
    LayerHandle contour = nullptr;
    bool found = false;
    ASSERT_EQ(SeparateCutContour(&contour, &found, false), 0);
    ASSERT_TRUE(found);
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(Title(contour), "CutContour");
    bool printable = true;
    ASSERT_EQ(sAILayer->GetLayerPrintable(contour, &printable), 0);
    EXPECT_FALSE(printable);
    const auto art = Children(Root(Layer(0)));
    ASSERT_EQ(art.size(), 1u);  // the filled-only CutContour square is gone
    EXPECT_TRUE(Style(art[0]).fillPaint);
    EXPECT_FALSE(Style(art[0]).strokePaint);
    const auto lines = Children(Root(contour));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(Style(lines[0]).fillPaint);
    EXPECT_TRUE(Style(lines[0]).strokePaint);

    // A print part of CutContour lines only is empty once their layer goes.
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art"><path d="M0 0 L10 10" )" + std::string(kContourStroke) +
         "/></g>");
    EXPECT_EQ(SeparateCutContour(&contour, &found, true), NoDataError2);
}

TEST_F(RipExportTest, PrintOfCutContourLinesOnlyFailsWithoutAnyJobFile) {
    // Layers top first: Sticker (cut), Lines (printed, CutContour lines only), Frame (cut).
    const std::string frame = R"(<g inkscape:groupmode="layer" inkscape:label="Frame">)"
                              R"(<rect x="60" y="60" width="80" height="20" fill="none" stroke="#00f"/></g>)";
    const std::string lines = R"(<g inkscape:groupmode="layer" inkscape:label="Lines"><path d="M0 0 L100 100" )" +
                              std::string(kContourStroke) + "/></g>";
    const std::string sticker = R"(<g inkscape:groupmode="layer" inkscape:label="Sticker">)"
                                R"(<rect x="50" y="50" width="100" height="100" fill="#f00"/></g>)";
    Build(frame + lines + sticker, {{0, 1}, {1, 0}, {0, 1}});
    // The table's own CutContour record, not printed: the separated lines' layer goes.
    char title[kRipTitleSize] = "CutContour";
    CToLengthPrefixedString(title);
    std::memcpy(gRipLayerTable.records[2].title, title, sizeof title);
    EXPECT_EQ(ExportRipJobs(nullptr), NoDataError2);
    EXPECT_TRUE(fs::is_empty(hot_));
}

TEST_F(RipExportTest, HostFailuresLeaveNoJobFileAndTheFormatBack) {
    hostsdk::FileFormatHandle format = nullptr;
    SweepHostFailures(
        {"AI Document Suite.WriteDocument", "AI Undo Suite.UndoChanges", "AI Layer Suite.DeleteLayer"},
        [&] {
            for (const auto& entry : fs::directory_iterator(hot_)) fs::remove(entry.path());
            gRipLayerTable = RipLayerTable{};
            Build(Drawing(false), {{1, 0}, {0, 1}});
            format = Format();
        },
        [] { return ExportRipJobs(nullptr); },
        [&] {
            for (const auto& entry : fs::directory_iterator(hot_)) ADD_FAILURE() << entry.path();
            EXPECT_EQ(Format(), format);
        });
}

TEST_F(RipExportTest, HotFolderProbeLeavesUsersFilesAlone) {
    WriteFile(hot_ + "/dummy.tmp", "mine");
    EXPECT_EQ(CheckHotFolder(HotFolder(hot_)), 0);
    EXPECT_EQ(ReadFile(hot_ + "/dummy.tmp"), "mine");
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(hot_)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
    struct Case {
        const char* path;
    } refused[] = {{""}, {"/nonexistent/hot"}};
    for (const Case& c : refused) {
        std::snprintf(gSettings->dylOutputPath, sizeof gSettings->dylOutputPath, "%s", c.path);
        EXPECT_EQ(CheckHotFolder(HotFolder(c.path)), HotFolderNotFound) << c.path;
        EXPECT_EQ(ExportRipJobs(nullptr), HotFolderNotFound) << c.path;
    }
}

TEST_F(RipExportTest, UsedBoundsSkipEmptyCutCopies) {
    RipLayerRecord print, emptyCut, cut;
    print.printFlag = 1;
    print.printBounds = {10, 50, 40, 20};
    emptyCut.cutFlag = 1;  // a cut copy without paths: all zero
    cut.cutFlag = 1;
    cut.cutBounds = {30, 80, 60, 30};
    gRipLayerTable.records = {print, emptyCut, cut};
    hostsdk::RealRect used{};
    UnionOfUsedBounds(&used);
    EXPECT_FLOAT_EQ(used.left, 10);
    EXPECT_FLOAT_EQ(used.bottom, 20);
    EXPECT_FLOAT_EQ(used.right, 60);
    EXPECT_FLOAT_EQ(used.top, 80);
    gRipLayerTable.records.clear();
    UnionOfUsedBounds(&used);
    EXPECT_FLOAT_EQ(used.right, 0);
}

// A print layer's art in a spot colour of the document.
std::string SpotSquare(const std::string& name) {
    return R"(<rect x="60" y="60" width="60" height="40" fill="#ff00ff" plexant:fill-kind="spot" )"
           R"(plexant:fill-values="0 1 0 0" plexant:fill-name=")" +
           name + R"("/>)";
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string MessageOf(int32_t code) {
    char text[1024];
    FormatErrorText(code, text, sizeof text);
    return text;
}

// What the host's EPS of the print part declares decides: a colour named as
// the RIP names cut colours, or a colour line longer than a job file's, is
// refused with its own message before any job file is published; names that
// fit are exported whole and the RIP takes them.
TEST_F(RipExportTest, PrintColoursTheRipWouldRefuseAreRefusedBeforeAnyJobIsPublished) {
    const struct {
        std::string colour;
        int32_t code;
        std::string told;  // in the message
    } cases[] = {
        {"KRW_CD_0", ReservedCutColour, "colour KRW_CD_0,"},
        {"KRW_CD_1", ReservedCutColour, "colour KRW_CD_1,"},
        {"KRW_CUT", 0, ""},
        {std::string(226, 'S'), 0, ""},  // "%%CMYKCustomColor: 0 1 0 0 (" and ")" around it: 255 bytes
        {std::string(235, 'S'), EpsHeaderLineTooLong, "255"},
        {std::string(300, 'S'), EpsHeaderLineTooLong, "255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        for (const auto& entry : fs::directory_iterator(hot_)) fs::remove(entry.path());
        gRipLayerTable = RipLayerTable{};
        Build(Drawing(false, SpotSquare(c.colour)), {{1, 0}, {0, 1}});
        const int32_t code = ExportRipJobs(nullptr);
        EXPECT_EQ(code, c.code);
        if (c.code != 0) {
            EXPECT_EQ(Entries(hot_), std::vector<std::string>{});
            EXPECT_NE(MessageOf(code).find(c.told), std::string::npos) << MessageOf(code);
        } else {
            const ripsim::Report report = Rip();
            EXPECT_TRUE(report.complete) << Problems(report);
            EXPECT_EQ(report.jobs.size(), 2u);
        }
        ExpectDocumentBack();
    }
}

TEST_F(RipExportTest, ADocumentPathTooLongForTheHostsRecordIsNamed) {
    Build(Drawing(false), {{1, 0}, {0, 1}});
    standin::CurrentDocument().filePath = "/" + std::string(700, 'x') + "/poster.svg";
    const int32_t code = ExportRipJobs(nullptr);
    EXPECT_EQ(code, DocumentPathTooLong);
    EXPECT_NE(MessageOf(code).find("599 bytes"), std::string::npos) << MessageOf(code);
    EXPECT_EQ(Entries(hot_), std::vector<std::string>{});
}

// A job's stamp is claimed by a file of its own, made only where none is:
// a stamp whose job, claim or part another export has there already gives
// way to the next millisecond of the calendar that is free.
TEST_F(RipExportTest, TakenStampsGiveWayToTheNextFreeOne) {
    const std::string livePart = ".KRW_CU_01_20261217100000000.part-" + ExportOwnerMark() + "-x1y2z3";
    const struct {
        const char* pair;
        std::vector<std::string> taken;
        const char* stamp;
        const char* claimed;
    } cases[] = {
        {"01", {}, "20261217100000000", "20261217100000000"},
        {"01", {"KRW_CU_01_20261217100000000.tvxcps"}, "20261217100000000", "20261217100000001"},
        {"01",
         {"KRW_PR_01_20261217100000000.tvxpps", "KRW_CU_01_20261217100000001.tvxcps"},
         "20261217100000000",
         "20261217100000002"},
        {"01",
         {"KRW_CU_02_20261217100000000.tvxcps", "KRW_PR_01_20261217100000000.tvx", ".KRW_02_20261217100000000.claim"},
         "20261217100000000",
         "20261217100000000"},
        {"02", {"KRW_PR_02_20261217100000000.tvxpps"}, "20261217100000000", "20261217100000001"},
        {"01", {"KRW_CU_01_20261231235959999.tvxcps"}, "20261231235959999", "20270101000000000"},
        {"01", {"KRW_PR_01_20280228235959999.tvxpps"}, "20280228235959999", "20280229000000000"},
        // An export of that stamp under way, which has published nothing yet.
        {"01", {".KRW_01_20261217100000000.claim"}, "20261217100000000", "20261217100000001"},
        {"01", {livePart}, "20261217100000000", "20261217100000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.claimed);
        for (const auto& entry : fs::directory_iterator(hot_)) fs::remove(entry.path());
        for (const std::string& name : c.taken) WriteFile(hot_ + "/" + name, "taken");
        std::string stamp = c.stamp;
        EXPECT_EQ(ClaimJobStamp(HotFolder(hot_), c.pair, &stamp), 0);
        EXPECT_EQ(stamp, c.claimed);
        EXPECT_EQ(ReadFile(hot_ + "/.KRW_" + c.pair + "_" + c.claimed + ".claim"), ExportOwnerMark());
        EXPECT_EQ(Entries(hot_).size(), c.taken.size() + 1) << "no draft of the claim is left";
    }
}

// Exports that start in one millisecond claim one stamp each: processes
// let go at once all claim from the same stamp.
TEST_F(RipExportTest, ExportsOfOneMomentClaimStampsOfTheirOwn) {
    constexpr int kExports = 8;
    int go[2], claimed[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(claimed), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kExports; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            char byte = 0;
            close(go[1]);
            (void)!read(go[0], &byte, 1);  // every child waits for the same moment
            std::string stamp = "20261217100000000";
            const int32_t code = ClaimJobStamp(HotFolder(hot_), "01", &stamp);
            const std::string line = (code == 0 ? stamp : "failed " + std::to_string(code)) + "\n";
            (void)!write(claimed[1], line.data(), line.size());
            _exit(0);
        }
        children.push_back(child);
    }
    close(go[0]);
    close(go[1]);  // all children read the end of the pipe together
    close(claimed[1]);
    for (pid_t child : children) ASSERT_EQ(waitpid(child, nullptr, 0), child);
    std::string lines;
    char buffer[512];
    for (ssize_t n; (n = read(claimed[0], buffer, sizeof buffer)) > 0;) lines.append(buffer, static_cast<size_t>(n));
    close(claimed[0]);
    std::set<std::string> stamps;
    for (size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1)
        stamps.insert(lines.substr(at, end - at));
    EXPECT_EQ(stamps.size(), static_cast<size_t>(kExports)) << lines;
    EXPECT_EQ(*stamps.begin(), "20261217100000000") << lines;
    EXPECT_EQ(*stamps.rbegin(), "20261217100000007") << lines;
}

// The host's EPS files are staged in a folder of the exporting process's own,
// gone when the export ends; those that ended processes left go at the next
// export with their folder, unless it holds anything else; a running
// process's stay, and so does what the export cannot tell for its own. A
// link named as a staging folder is not followed.
TEST_F(RipExportTest, StagingFilesOfEndedExportsGoAtTheNextExport) {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string plexant = userData_.path() + "/Orvento/Plexant";
    const std::string mark = HostName() + "-" + MachineOf(ExportOwnerMark()) + "-";
    const std::string ended = "Export-" + mark + std::to_string(child) + "-4242";
    const std::string reused = "Export-" + mark + std::to_string(getppid()) + "-" + ProcessStartOf(getppid()) + "9";
    const std::string running = "Export-" + mark + std::to_string(getppid()) + "-" + ProcessStartOf(getppid());
    const std::string withMore = "Export-" + mark + std::to_string(child) + "-4343";
    const std::string linked = "Export-" + mark + std::to_string(child) + "-4444";
    for (const std::string& folder : {ended, reused, running, withMore}) {
        fs::create_directories(plexant + "/" + folder);
        for (const char* name :
             {"20261217095508748.tvxcps", "20261217095508748.tvxcps.tmp", "20261217095508748.tvxpps"})
            WriteFile(plexant + "/" + folder + "/" + name, "eps");
    }
    WriteFile(plexant + "/" + withMore + "/notes.txt", "mine");
    WriteFile(plexant + "/20261217095508748.tvxcps", "no mark: not provably an export's");
    const std::string elsewhere = scratch_.File("elsewhere");
    fs::create_directories(elsewhere);
    WriteFile(elsewhere + "/20200101000000003.tvxcps", "a user's");
    fs::create_symlink(elsewhere, plexant + "/" + linked);
    Build(Drawing(false), {{1, 0}, {0, 1}});
    ASSERT_EQ(ExportRipJobs(nullptr), 0);
    EXPECT_TRUE(Rip().complete);
    std::vector<std::string> expected = {"20261217095508748.tvxcps", running, withMore, linked};
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> left;
    for (const std::string& name : Entries(plexant)) {
        if (name.rfind("AI", 0) != 0) left.push_back(name);  // the condition lists' folders are not the export's
    }
    EXPECT_EQ(left, expected);
    EXPECT_EQ(Entries(plexant + "/" + withMore), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(Entries(plexant + "/" + running).size(), 3u);
    EXPECT_EQ(ReadFile(elsewhere + "/20200101000000003.tvxcps"), "a user's");
}

// The whole job file of the sample for that job, as an export writes it, under the name file in folder.
void WriteJob(const std::string& folder, const std::string& job, const std::string& file, const std::string& scratch) {
    const std::string eps = scratch + "/sample.eps";
    WriteFile(eps, EpsSample{}.Bytes());
    const bool print = job.rfind("KRW_PR_", 0) == 0;
    const std::string target = scratch + "/" + job + (print ? ".tvxpps" : ".tvxcps");
    ASSERT_EQ(WriteJobFile(eps.c_str(), target.c_str(), print, job.c_str(), "poster.svg"), 0);
    fs::rename(target, folder + "/" + file);
}

// At start-up the stored hot folder, the folders of its history and the hot
// folder an ended export noted in its staging folder (never stored: the
// host had not written its preferences) are mended as the next export would
// mend them, and ended exports' staging folders go.
TEST_F(RipExportTest, StartUpMendsTheStoredHotFoldersAndStaging) {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string ended = HostName() + "-" + MachineOf(ExportOwnerMark()) + "-" + std::to_string(child) + "-4242";
    const std::string older = userData_.path() + "/older-hot", noted = userData_.path() + "/noted-hot";
    std::snprintf(gSettings->dylOutputPathHistory[2], sizeof gSettings->dylOutputPathHistory[2], "%s", older.c_str());
    const std::string staging = userData_.path() + "/Orvento/Plexant/Export-" + ended;
    fs::create_directories(staging);
    WriteFile(staging + "/20261217100000000.tvxpps", "eps");
    WriteFile(staging + "/HotFolder", noted);
    for (const std::string& folder : {hot_, older, noted}) {
        fs::create_directories(folder);
        WriteJob(folder, "KRW_CU_01_20261217100000000", "KRW_CU_01_20261217100000000.tvxcps", scratch_.path());
        WriteJob(folder, "KRW_PR_01_20261217100000000", ".KRW_PR_01_20261217100000000.part-" + ended + "-a1b2c3",
                 scratch_.path());
        WriteFile(folder + "/.KRW_01_20261217100000000.claim", ended);
    }
    TidyExportLeftovers();
    const std::vector<std::string> pair = {"KRW_CU_01_20261217100000000.tvxcps", "KRW_PR_01_20261217100000000.tvxpps"};
    EXPECT_EQ(Entries(hot_), pair);
    EXPECT_EQ(Entries(older), pair);
    EXPECT_EQ(Entries(noted), pair);
    EXPECT_FALSE(fs::exists(staging));
}

}  // namespace
}  // namespace plexant::testing
