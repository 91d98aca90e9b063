// The print-and-cut export on stand-in documents: which job files reach the
// hot folder and in what state, the cut colours, the register marks, the
// CutContour separation, and failures that leave neither a job file nor a
// changed document behind. The hot folder is read by the RIP stand-in's
// checks and the files by ghostscript.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <regex>
#include <string>

#include "art/art_access.h"
#include "rip/job_checks.h"
#include "ripexport/job_file_writer.h"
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
    EXPECT_FLOAT_EQ(gRipMarkInfo.markLength, 19.5f);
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
    const std::string stroked = std::string(R"(<rect x="50" y="50" width="100" height="100" fill="#ff0" )") +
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
    EXPECT_EQ(CheckHotFolder(), 0);
    EXPECT_EQ(ReadFile(hot_ + "/dummy.tmp"), "mine");
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(hot_)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
    struct Case {
        const char* path;
    } refused[] = {{""}, {"/nonexistent/hot"}};
    for (const Case& c : refused) {
        std::snprintf(gSettings->dylOutputPath, sizeof gSettings->dylOutputPath, "%s", c.path);
        EXPECT_EQ(CheckHotFolder(), HotFolderNotFound) << c.path;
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

}  // namespace
}  // namespace plexant::testing
