// The job of one pass on a recording fake port: the exact header and trailer
// of each kind of job, the job tokens of a tiled printer/cutter job, errors
// that close the port, the feed job after tiles, and the raw sending of a file.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/job_sending.h"
#include "engine/plot_job_state.h"
#include "engine/plotter_queries.h"
#include "engine/register_marks.h"
#include "engine_fixture.h"
#include "fake_port_library.h"
#include "fake_serial.h"
#include "host/dialogs/room.h"
#include "host/document/art_handles.h"
#include "host/document/document.h"
#include "host/runtime/room.h"
#include "os/regular_file.h"
#include "os/unopened_fifo.h"
#include "plotter/transports.h"
#include "shell/c_locale.h"
#include "shell/errors.h"
#include "shell/settings_block.h"
#include "support/files.h"
#include "support/progress_display.h"

namespace plexant {
namespace {

using testing::ReadFile;

using testing::EngineTest;
using testing::FakePortLibrary;
using testing::InstallFakePortLibrary;

const std::string kBegin("GT\x01\x80", 4);
// The length is given because the last byte is zero: built from the bare literal, the string would
// end after three bytes.
const std::string kEnd("GT\x01\x00", 4);
const std::string kInit = "IN;IP0,0,1,1;";

// A point is 25.4/72 mm and a step 0.025 mm, so 72 points make 25.4 mm or 1016 steps. The result
// is rounded to single precision after the product and again after the division; expected texts
// are compared character by character, so a different rounding could change a printed decimal.
float Steps(float points) { return static_cast<float>(static_cast<float>(points * 0.35277777777777775) / 0.025f); }

std::string Text(const char* format, double value) {
    char text[128];
    FormatC(text, sizeof text, format, value);
    return text;
}

// Fixture for one pass on a fake port. A test calls Fresh, changes the settings it is about, fills
// the spool with Spool, runs SendPlotJob and compares port_->writes, which holds one entry per
// write, so the split into writes is checked as well as the bytes.
class JobTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // Fresh would go on to use settings that may not have been set up.
        if (HasFatalFailure()) return;
        CancelProgressAfter(0);
        Fresh();
    }
    void TearDown() override {
        CancelProgressAfter(0);
        EngineTest::TearDown();
    }

    // A fresh fake port and a plain layout: one copy of 100 x 50 points.
    void Fresh() {
        // Installing a new fake also empties the recorded writes and calls, so port_ must be taken
        // again here; a pointer from an earlier installation no longer shows what the job does.
        port_ = &InstallFakePortLibrary();
        gSettings->portType = UsbPortType;
        gSettings->outputToFile = 0;
        SetText(gSettings->stepSize, "0.025mm");
        SetDialect("<Korvel-2>");
        SetText(gSettings->approximation, "<kLineApproximation>");
        gSettings->tomboState = 0;
        gSettings->tomboReverseMode = 0;
        gSettings->tomboIDAuthenticateMode = 0;
        gSettings->midMarkPairCount = 0;
        gSettings->separation = 0;
        gSettings->sheetFeed = 0;
        gSettings->autoCut = gSettings->autoCutLineCut = 0;
        gSettings->headMove = 0;
        gSettings->rotation = 0;
        gSettings->selectionWidth = 100;
        gSettings->selectionHeight = 50;
        gSettings->scaleX = gSettings->scaleY = 100;
        gSettings->horizontalSpace = 10;
        gSettings->verticalSpace = 5;
        gSettings->frame = 0;
        gSettings->copiesX = gSettings->copiesY = 1;
        gSettings->originX = gSettings->originY = 0;
        // Marks 200 x 100 mm apart.
        gSettings->markRect = {10, 293.46457f, 576.92913f, 10};
        // The row index counts from 1: row 1 uses markRowRects[0]. The rectangle is 566.93 x
        // 283.46 points, which is 200 x 100 mm or 8000 x 4000 steps, the numbers in the JS
        // commands expected below.
        gSettings->markRowIndex = 1;
        gSettings->markRowRects[0] = gSettings->markRect;
        SetPlotOrigin(0, 0);
        SetFirstPass(1);
        SetLastPass(1);
        // A job without paths sends the initialization and nothing else, so a count of at least
        // one is needed for the spool to be replayed.
        gPlotJob.pathCount = 1;
    }
    void Model(const char* plotter, int originOnLeft) {
        SetModel(plotter);
        gSettings->originOnLeft = originOnLeft;
    }
    void Spool(const std::string& text) {
        // The previous spool is closed first, so every call starts with an empty one and a test
        // can spool several times. The text is written as it stands, with no offset or conversion;
        // those are the work of SendPlotJob.
        CloseSpool();
        ASSERT_EQ(OpenSpool(), 0);
        ASSERT_EQ(WriteSpool(text.data(), static_cast<int>(text.size())), 0);
    }
    // Art carrying the mark ID tag in the first layer, collected as an item
    // of the one layer entry (the readers walk the collected entries only).
    static void TagMarkId(const std::string& value, double y) {
        standin::Document& document = standin::CurrentDocument();
        if (document.LayerCount() == 0) document.InsertLayer(0, "Layer 1");
        const standin::ArtId id = document.NewArt(standin::ArtType::Path, document.NthLayer(0), 0);
        standin::Art* art = document.GetArt(id);
        standin::Segment segment;
        segment.p = {10, y};
        art->segments = {segment, segment};
        art->tags.edit()[kTomboIdTag] = value;
        TaggedArt().push_back(id);
        // The settings keep plain pointers to this entry and its items after the function returns,
        // so both are static. The item list is rebuilt from all tagged art at each call, and its
        // address taken again below, because a growing vector may move its storage.
        static LayerEntry entry{};
        static std::vector<PlotArtItem> items;
        items.clear();
        for (standin::ArtId tagged : TaggedArt()) {
            PlotArtItem item{};
            item.art = standin::detail::ToHandle(tagged);
            items.push_back(item);
        }
        entry.items = items.data();
        entry.itemCount = static_cast<int32_t>(items.size());
        gSettings->collected.layers = &entry;
        gSettings->collected.layerCount = 1;
    }
    // The list outlives a single test, as it is a function-local static. Tagged art therefore
    // stays in the document until RemoveMarkIds is called.
    static std::vector<standin::ArtId>& TaggedArt() {
        static std::vector<standin::ArtId> ids;
        return ids;
    }
    static void RemoveMarkIds() {
        // The art is disposed of while its IDs are still known, then the list is emptied and the
        // settings are detached from the static entry, so that no reader walks to handles of art
        // that is gone.
        for (standin::ArtId id : TaggedArt()) standin::CurrentDocument().DisposeArt(id);
        TaggedArt().clear();
        gSettings->collected.layers = nullptr;
        gSettings->collected.layerCount = 0;
    }
    std::string CurrentSpoolPath() const { return gPlotJob.spoolPath; }

    FakePortLibrary* port_ = nullptr;
};

// Runs a table of layouts through one loop. Each setup changes the plain layout of Fresh, and the
// whole list of writes must match, so an extra, missing or reordered command fails the case.
// Besides the return code, the port must have been closed last, also when the job ends with an
// error.
TEST_F(JobTest, HeaderAndTrailerOfEachKindOfJob) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::vector<std::string> writes;
        int32_t code = 0;
        std::string spool = "PU;";
    };
    const std::string replay[] = {"PU;", ";"};  // the spool's one command, then the row's terminator
    // The feed length is in millimetres, not steps: total height 1000 plus origin 10 is 1010
    // points, printed as ZX356.31.
    const std::string rollFeed = Text("ZX%.2f;", static_cast<float>((1000.0f + 10.0f) * 0.35277777777777775));
    // The cut position is the end of the plot plus the chosen distance: one copy pitch of 55
    // points (50 high, 5 space), plus origin 10, less the space after the last copy, plus 20 for
    // autoCutPosition and 0.28346458 (0.1 mm) for the copy offset. That is 80.28 points, or
    // JP1132.89 in steps.
    const std::string autoCutEnd = Text("JP%.2f;", Steps(1 * 55.0f + 10.0f - 5.0f + 20.0f + 0.28346458f));
    const Case cases[] = {
        {"roll cutter with sheet feed and auto cut",
         [] {
             gSettings->sheetFeed = 1;
             gSettings->totalHeight = 1000;
             gSettings->originY = 10;
             gSettings->autoCut = gSettings->autoCutLineCut = 1;
             gSettings->autoCutPosition = 20;
             SetModel("<kRovaNSeries>");
         },
         {kInit, rollFeed, "JA1,1;", replay[0], replay[1], autoCutEnd, "JE;"}},
        {"flatbed with mid marks",
         [] {
             SetModel("<kTarn2Series>");
             gSettings->originOnLeft = 1;
             // The size-adjust flag set below becomes the third number of JS, and the search type
             // appears twice in JD.
             gSettings->tomboState = 1;
             gSettings->midMarkPairCount = 2;
             gSettings->markRowIndex = 2;
             gSettings->markRowRects[1] = {10, 293.46457f, 576.92913f, 10};
             gSettings->markRect = {0, 0, 0, 0};  // the row's rectangle counts, not the whole
             gSettings->tomboSizeAdjust = 1;
             gSettings->tomboTarnSearchType = 2;
             // The origin becomes 400 and 800 steps, and IW gives the window from there to 400 +
             // 8000 and 800 + 4000, hence 8400 and 4800.
             SetPlotOrigin(28.346457, 56.692913);  // 10 and 20 mm
         },
         {kInit, "JS8000,4000,1;", "JD2,2;", "IW400.00,800.00,8400.00,4800.00;", replay[0], replay[1], "JR1,1,0;"}},
        {"Tarnex frame cut, repeat off",
         [] {
             SetModel("<kTarnexR>");
             gSettings->originOnLeft = 1;
             gSettings->tomboState = 1;
             gSettings->tomboReverseMode = 1;
             // With reverse type 0 the spool is not replayed at all: the plotter gets the mark
             // distances, the search type and JE1, and no PU from the spool.
             gSettings->tomboReverseType = 0;
             gSettings->tomboReverseCutRepeatMode = 0;
             gSettings->tomboSizeAdjust = 0;
             gSettings->tomboTarnSearchType = 5;
         },
         {kInit, "JS8000,4000,0;", "JD5,5;", "JE1;"}},
        {"Tarnex frame cut, repeat on",
         [] {
             SetModel("<kTarnexR>");
             gSettings->originOnLeft = 1;
             gSettings->tomboState = 1;
             gSettings->tomboReverseMode = 1;
             gSettings->tomboReverseType = 0;
             // Switching the repeat on changes the end of the job in two ways: JE1 gains a second
             // number, and a JR command follows with the repeat type and the width and height
             // counts.
             gSettings->tomboReverseCutRepeatMode = 1;
             gSettings->tomboSizeAdjust = 0;
             gSettings->tomboTarnSearchType = 5;
             gSettings->tomboRepeatType = 0;
             gSettings->tomboWidthRepeat = 3;
             gSettings->tomboHeightRepeat = 4;
         },
         {kInit, "JS8000,4000,0;", "JD5,5;", "JE1,0;", "JR0,3,4;"}},
        {"Tarnex reverse cut, repeat off",
         [] {
             SetModel("<kTarnexR>");
             gSettings->originOnLeft = 1;
             gSettings->tomboState = 1;
             gSettings->tomboReverseMode = 1;
             // Type 1 does replay the spool, sends no JS or JD, and closes with JE2. The JR with
             // the repeat counts goes out here although the repeat mode is 0.
             gSettings->tomboReverseType = 1;
             gSettings->tomboReverseCutRepeatMode = 0;
             gSettings->tomboRepeatType = 0;
             gSettings->tomboWidthRepeat = 3;
             gSettings->tomboHeightRepeat = 4;
         },
         {kInit, replay[0], replay[1], "JE2;", "JR0,3,4;"}},
        {"roll cutter reading marks, origin right",
         [] {
             SetModel("<kRovaT2>");
             // With the origin on the right the two mark distances change places: JS4000,8000 here
             // against JS8000,4000 in the cases with the origin on the left.
             gSettings->originOnLeft = 0;
             gSettings->tomboState = 1;
             gSettings->tomboFirstSearchType = 2;
             gSettings->tomboSecondSearchType = 3;
             gSettings->tomboRepeatType = 1;
             // With repeat type 1 the count in JR comes from this setting, giving JR1,6,0, where
             // type 0 sends the width and height counts.
             gSettings->tomboHazaiRepeat = 6;
         },
         {kInit, "ZB1;", "JS4000,8000;", "JD2,3;", replay[0], replay[1], "JR1,6,0;"}},
        {"Rova-W with the pattern ID check",
         [] {
             SetModel("<kRovaWSeries>");
             gSettings->originOnLeft = 0;
             gSettings->tomboState = 1;
             gSettings->tomboIDAuthenticateMode = 1;
             // Both tags carry the ID 123 but different angles. The mark at y = 20 lies below the
             // one at y = 50, so its 90 is used and arrives as the 1 in JI123,1.
             TagMarkId("123_180", 50);
             TagMarkId("123_90", 20);  // the lowest mark gives the angle
         },
         {kInit, "ZB1;", "JI123,1;", "JS4000,8000;", "JD5,5;", "JA0,0;", replay[0], replay[1], "JR0,-1,-1;", "JE;"}},
        {"Rova-W ID that is no number",
         [] {
             SetModel("<kRovaWSeries>");
             gSettings->originOnLeft = 0;
             gSettings->tomboState = 1;
             gSettings->tomboIDAuthenticateMode = 1;
             // The part before the underscore must be a number. The job stops at that point, so
             // ZB1 has already gone out, but no JI, no mark distances and nothing from the spool
             // follow.
             TagMarkId("12x_90", 20);
         },
         {kInit, "ZB1;"},
         UnknownError},
        {"older language",
         [] {
             SetModel("<kRovaNSeries>");
             SetDialect("<Korvel-1>");
             // Sheet feed and auto cut are both on, yet the expected writes hold neither a feed
             // nor a cut command. The replay has the same two writes as elsewhere, one command and
             // one terminator, with the byte 3 in place of the semicolon.
             gSettings->sheetFeed = 1;
             gSettings->autoCut = 1;
         },
         {"=\x03\x03", "O0,0\x03", "\x03"},
         0,
         "O0,0\x03"},
        {"nothing to plot",
         [] {
             SetModel("<kRovaT2>");
             // The spool still holds its PU command, but the path count decides: the
             // initialization goes out alone.
             gPlotJob.pathCount = 0;
         },
         {kInit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tagged art and collected layers are not touched by Fresh, so they are removed
        // separately. Otherwise the marks of one ID case would be read again in the next.
        RemoveMarkIds();
        Fresh();
        c.setup();
        Spool(c.spool);
        EXPECT_EQ(SendPlotJob(), c.code);
        EXPECT_EQ(port_->writes, c.writes);
        ASSERT_FALSE(port_->calls.empty());
        EXPECT_EQ(port_->calls.back(), "close");
        ResetPortLayer();
    }
}

TEST_F(JobTest, MarkDistancesUseTheDefaultStepForAnUnreadableStepText) {
    // The Tarnex frame-cut pass: marks 200 x 100 mm apart.
    for (const char* step : {"0.025mm", "", "mm", "0mm", "-1mm", "0.01mm"}) {
        SCOPED_TRACE(step);
        Fresh();
        Model("<kTarnexR>", 1);
        SetText(gSettings->stepSize, step);
        gSettings->tomboState = 1;
        gSettings->tomboReverseMode = 1;
        gSettings->tomboReverseType = 0;
        gSettings->tomboReverseCutRepeatMode = 0;
        gSettings->tomboSizeAdjust = 0;
        gSettings->tomboTarnSearchType = 5;
        Spool("PU;");
        ASSERT_EQ(SendPlotJob(), 0);
        // At 0.01 mm the 200 x 100 mm become 20000 x 10000 steps. An empty text, a bare unit, zero
        // and a negative step all give the 8000 x 4000 of the 0.025 mm default, so no step reaches
        // the division as zero. In this pass the spool is not replayed, so the distances are the
        // only numbers that depend on the step.
        const std::string distances = std::string(step) == "0.01mm" ? "JS20000,10000,0;" : "JS8000,4000,0;";
        EXPECT_EQ(port_->writes, (std::vector<std::string>{kInit, distances, "JD5,5;", "JE1;"}));
        ResetPortLayer();
    }
}

TEST_F(JobTest, PrinterCutterTokensWrapTheWholeTiledJob) {
    Model("<kPella-ASeries>", 0);
    gSettings->separation = 2;
    gSettings->sheetFeed = 1;
    gSettings->autoCut = 1;  // no auto cut inside a tiled job
    // The feed must come from this height: 500 points print as ZX176.39, while the total height of
    // 123 set below would give a much shorter length.
    gPlotJob.tileFeedHeight = 500;
    gSettings->totalHeight = 123;  // the tile's own height is not the media length
    const std::string feed = Text("ZX%.2f;", static_cast<float>(500.0f * 0.35277777777777775));
    // Four passes make up one job. The begin token and the feed belong to the first pass and the
    // end token to the last, while the initialization is repeated in each. A new fake port per
    // pass keeps their writes apart.
    for (int pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(pass);
        port_ = &InstallFakePortLibrary();
        SetFirstPass(pass == 0);
        SetLastPass(pass == 3);
        Spool("PU;");
        ASSERT_EQ(SendPlotJob(), 0);
        std::vector<std::string> expected;
        if (pass == 0) expected = {kBegin, kInit, feed};
        else expected = {kInit};
        expected.insert(expected.end(), {"PU;", ";"});
        if (pass == 3) expected.push_back(kEnd);
        EXPECT_EQ(port_->writes, expected);
        ResetPortLayer();
    }
    // A tile whose replay the user cancels is the job's last: it ends the job.
    port_ = &InstallFakePortLibrary();
    SetFirstPass(0);
    SetLastPass(0);
    Spool("PU0.00,0.00;PD1.00,1.00;PU2.00,2.00;PD3.00,3.00;PU;");
    // The cancel comes after two of the five spool commands. Both are sent, shifted by 4 steps,
    // and then the pen is lifted, the row is terminated and the end token follows although this is
    // not marked as the last pass. Without the token the tiled job would stay open on the plotter.
    CancelProgressAfter(2);
    int32_t cancelled = 0;
    // A cancelled job is no error: the call returns 0 and reports the cancel through its argument,
    // which is how a caller can tell it from a finished tile.
    ASSERT_EQ(SendPlotJob(&cancelled), 0);
    CancelProgressAfter(0);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(port_->writes, (std::vector<std::string>{kInit, "PU4.00,4.00;PD5.00,5.00;PU;", ";", kEnd}));
}

TEST_F(JobTest, ArcSpoolIsRewrittenBeforeThePortOpens) {
    Model("<kRovaT2>", 1);
    SetText(gSettings->approximation, "<kArcApproximation>");
    // The spooled arc runs from (0,0) through (100,100) to (200,0) around (100,0), each of the
    // three points being 100 from the centre. The ZC command sent keeps the through point and the
    // end point, each shifted by 4: 104,104 and 204,4.
    Spool("PU0,0;PD;ZCAA-1,0,0,100,100,200,0,100,0;PU;");
    ASSERT_EQ(SendPlotJob(), 0);
    // Copy offset 0.1 mm = 4 steps.
    EXPECT_EQ(port_->writes, (std::vector<std::string>{kInit, "PU4.00,4.00;PD;ZC104.00,104.00,204.00,4.00;PU;", ";"}));
    EXPECT_EQ(std::filesystem::path(CurrentSpoolPath()).filename(), "PlexantSpool2.tmp");
}

// Checks one failure at each stage: opening, writing and reading the spool. Whatever the stage,
// the port is closed last and the progress display is gone.
TEST_F(JobTest, ErrorsEndTheJobWithThePortClosed) {
    struct Case {
        const char* name;
        std::string spool;
        int writeCode;
        int openCode;
        int32_t code;  // 0: any error
    };
    const Case cases[] = {
        {"unreadable spool command", "PU1,2;XY;PU3,4;", 0, 0, UnknownError},
        {"port write fails", "PU1,2;", 1117, 0, 0},
        {"port does not open", "PU1,2;", 0, 5, 0},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Model("<kRovaNSeries>", 0);
        // Auto cut is on so that a complete job would end with JE. That makes the later search for
        // JE a real test that the trailer is left out.
        gSettings->autoCut = 1;
        port_->writeCode = c.writeCode;
        port_->openCode = c.openCode;
        Spool(c.spool);
        const int32_t code = SendPlotJob();
        if (c.code != 0) {
            EXPECT_EQ(code, c.code);
        } else {
            EXPECT_NE(code, 0);
        }
        ASSERT_FALSE(port_->calls.empty());
        EXPECT_EQ(port_->calls.back(), "close");
        EXPECT_EQ(port_->AllWritten().find("JE;"), std::string::npos) << "no trailer after an error";
        EXPECT_FALSE(standin::Progress().shown);
        ResetPortLayer();
    }
    // A line that went away after the last write: the close says so, and the job fails.
    Fresh();
    Model("<kRovaNSeries>", 0);
    // All writes succeed here, so the close is the one place that can report the loss. Its code
    // must come back unchanged, or a cut-off job would count as finished.
    port_->closeCode = 1117;
    Spool("PU1,2;");
    EXPECT_EQ(SendPlotJob(), 1117);
    ResetPortLayer();
}

TEST_F(JobTest, ASpoolTheDiskDidNotTakeNeverReachesThePlotter) {
    Model("<kRovaNSeries>", 0);
    CloseSpool();
    // On Linux every write to this device fails for lack of space, although opening it succeeds.
    // The 12 bytes written below fit into the stream's buffer, so the failure first shows when the
    // buffer is flushed, and SendPlotJob has to find it before it writes to the port.
    std::FILE* full = std::fopen("/dev/full", "w+b");
    ASSERT_NE(full, nullptr);
    ReplaceSpool(full, "/dev/full");
    ASSERT_EQ(WriteSpool("PU1,2;PD3,4;", 12), 0);  // still in stdio's buffer
    EXPECT_EQ(SendPlotJob(), FileWriteFailed);     // the spool named, with the disk's reason
    EXPECT_EQ(std::count(port_->calls.begin(), port_->calls.end(), "write"), 0) << "not a byte goes out";
    EXPECT_TRUE(port_->AllWritten().empty());
    // The test opened this stream and closes it itself. The pointer is cleared first so that a
    // later CloseSpool does not meet a stream that is already closed.
    gPlotJob.spoolFile = nullptr;
    std::fclose(full);
}

TEST_F(JobTest, FeedAfterPlotOnlyWhereTheDialectHasIt) {
    Model("<kRovaNSeries>", 0);
    gSettings->autoCutPosition = 20;
    ASSERT_EQ(FeedAfterPlot(100), 0);
    // The distance passed in and autoCutPosition add up: 100 + 20 = 120 points, printed as
    // JP1693.33 in steps.
    EXPECT_EQ(port_->writes, (std::vector<std::string>{kInit, Text("JP%.2f;", Steps(120)), "JE;"}));
    EXPECT_EQ(port_->calls.back(), "close");
    for (const char* command : {"<HP-GL>", "<Korvel-1>"}) {
        port_ = &InstallFakePortLibrary();
        SetDialect(command);
        EXPECT_EQ(FeedAfterPlot(100), 0);
        // For these dialects the call succeeds without opening the port, as even an open would be
        // recorded here.
        EXPECT_TRUE(port_->calls.empty()) << command;
    }
}

// ---- End to end: the simulator on a real line -------------------------------------

TEST_F(JobTest, WholeJobReachesTheSimulatorOverTcpAndPty) {
    // 300 squares of 40 steps, 2 x 2 copies: far more than one output block.
    constexpr int kSquares = 300;
    std::string spool;
    for (int k = 0; k < kSquares; ++k) {
        // The squares stand in 15 rows of 20, with 50 steps from one to the next, so the 40-step
        // squares never touch and each stays a path of its own.
        const double x = (k % 20) * 50.0, y = (k / 20) * 50.0;
        char text[256];
        FormatC(text, sizeof text, "PU%.2f,%.2f;PD%.2f,%.2f;PD%.2f,%.2f;PD%.2f,%.2f;PD%.2f,%.2f;PU;", x, y, x + 40, y,
                x + 40, y + 40, x, y + 40, x, y);
        spool += text;
    }
    for (bool tcp : {true, false}) {
        SCOPED_TRACE(tcp ? "LAN library over TCP" : "serial port over a pty");
        if (tcp && !std::filesystem::exists(std::string(PLEXANT_BIN_DIR) + "/" PLEXANT_LAN_LIBRARY_FILE)) {
            ADD_FAILURE() << "the LAN port library is not built";
            continue;
        }
        Fresh();
        // This has to come after Fresh, which installs the fake port library again.
        ResetPortLayer();  // the real port libraries and serial ports, not the fakes
        Model("<kRovaNSeries>", 1);
        gSettings->copiesX = gSettings->copiesY = 2;
        Spool(spool);

        plotsim::SimOptions options;
        options.model = plotsim::FindModel("<kRovaNSeries>");
        options.dialect = plotsim::Dialect::Korvel2;
        plotsim::PlotterState sim;
        plotsim::StartPlotter(&sim, options);
        plotsim::ServeOptions serve;
        // It serves until it is stopped after the job, reading what had come
        // in first: the time-out and the linger only guard against a hang.
        serve.timeoutMs = 3600 * 1000;
        serve.lingerMs = 3600 * 1000;
        std::string error;
        std::thread server;
        const std::string comFolder = userData_.path() + "/com";
        if (tcp) {
            // Port 0 lets the system choose a free port, which comes back in the variable and goes
            // into the configuration, so runs side by side do not collide.
            int listener = -1, port = 0;
            ASSERT_TRUE(plotsim::ListenLoopback(0, &listener, &port, &error)) << error;
            const std::string config = userData_.path() + "/lanline.conf";
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before anything reads it. The name LAN1 must match the one put into the lanPort
            // setting below.
            std::ofstream(config) << "LAN1 = 127.0.0.1:" << port << "\n";
            ::setenv("PLEXANT_LANLINE_CONFIG", config.c_str(), 1);
            gSettings->portType = LanPortType;
            SetText(gSettings->lanPort, "LAN1");
            gSettings->ipAddressCheck = 0;
            // The thread works on sim by reference and takes the rest by value. No fatal assertion
            // stands between its start and the join: returning with a thread that is still
            // joinable would end the whole test program.
            server = std::thread([&sim, serve, listener] {
                plotsim::ServeTcp(&sim, serve, listener);
                ::close(listener);
            });
        } else {
            std::filesystem::create_directories(comFolder);
            ::setenv("PLEXANT_COM_DIR", comFolder.c_str(), 1);
            int master = -1;
            std::string slave;
            ASSERT_TRUE(plotsim::OpenPtyLine(comFolder + "/COM7", &master, &slave, &error)) << error;
            gSettings->portType = SerialPortType;
            SetText(gSettings->port, "COM7");
            server = std::thread([&sim, serve, master] {
                plotsim::ServePty(&sim, serve, master);
                ::close(master);
            });
        }
        EXPECT_EQ(CheckPlotterIdentity(), 0);
        EXPECT_EQ(UpdateCuttingArea(), 0);
        EXPECT_EQ(SendPlotJob(), 0);
        plotsim::RequestStop();
        // The simulator's state is read only after the join. Before that the server thread may
        // still be changing it, and bytes already sent may not have been counted.
        server.join();
        ResetPortLayer();
        ::unsetenv("PLEXANT_LANLINE_CONFIG");
        ::unsetenv("PLEXANT_COM_DIR");

        for (const plotsim::WireFlag& flag : sim.flags) ADD_FAILURE() << flag.kind << ": " << flag.text;
        if (tcp) {
            // The identity check, the cutting area query and the job each open and close the line
            // once.
            EXPECT_EQ(sim.connection, 3);  // a pty may not show a quick close and reopen
        }
        EXPECT_EQ(sim.loneTerminators, 2);  // one after each row of copies
        EXPECT_GT(sim.bytesReceived, 4 * spool.size());
        ASSERT_EQ(sim.paths.size(), 4u * kSquares);
        const float shift = Steps(0.28346458f);
        for (int copy = 0; copy < 4; ++copy) {
            // Copies run along x first. Their pitch is the selection plus its space, 110 by 55
            // points, or 1552.22 by 776.11 steps. With the 4-step shift, copy 3 starts at 1556.22,
            // 780.11.
            const double offX = Steps((copy % 2) * 110.0f) + shift;
            const double offY = Steps((copy / 2) * 55.0f) + shift;
            for (int k = 0; k < kSquares; ++k) {
                // Paths arrive copy by copy, 300 squares each, so square 0 of copy 1 is path 300.
                const plotsim::CutPath& path = sim.paths[static_cast<size_t>(copy * kSquares + k)];
                const double x = (k % 20) * 50.0 + offX, y = (k / 20) * 50.0 + offY;
                const double corners[5][2] = {{x, y}, {x + 40, y}, {x + 40, y + 40}, {x, y + 40}, {x, y}};
                ASSERT_EQ(path.points.size(), 5u) << "copy " << copy << " square " << k;
                for (int c = 0; c < 5; ++c) {
                    // Coordinates travel with two decimals, which may move a value by 0.005; the
                    // tolerance leaves just a little more than that.
                    EXPECT_NEAR(path.points[static_cast<size_t>(c)].x, corners[c][0], 0.006);
                    EXPECT_NEAR(path.points[static_cast<size_t>(c)].y, corners[c][1], 0.006);
                }
            }
        }
    }
}

// ---- Raw file sending -----------------------------------------------------------

class FileSendTest : public JobTest {
protected:
    // A file of every byte value, read-only, as firmware on read-only media would be.
    std::string MakeFile(size_t size) {
        std::string bytes;
        // As 37 is odd, any 256 consecutive bytes hold every value exactly once. Zero bytes,
        // semicolons and control characters are therefore among those sent, and any text handling
        // on the way would show.
        for (size_t k = 0; k < size; ++k) bytes += static_cast<char>((k * 37) & 0xFF);
        path_ = userData_.path() + "/firmware.rom";
        std::ofstream(path_, std::ios::binary) << bytes;
        ::chmod(path_.c_str(), 0444);
        ::stat(path_.c_str(), &before_);
        return bytes;
    }
    // Compares content, mode and the modification time down to the nanosecond. The time also
    // reveals a rewrite with identical bytes, which the content alone would not.
    void ExpectFileUntouched(const std::string& bytes) {
        struct stat after {};
        ::stat(path_.c_str(), &after);
        EXPECT_EQ(ReadFile(path_), bytes);
        EXPECT_EQ(after.st_mtim.tv_sec, before_.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before_.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_mode & 0777, 0444u);
    }

    std::string path_;
    struct stat before_ {};
};

TEST_F(FileSendTest, FirmwareGoesOutInBlocksOfOneThen512) {
    const std::string bytes = MakeFile(2000);
    testing::FakeSerialState& serial = testing::InstallFakeSerial();
    gSettings->portType = SerialPortType;
    SetText(gSettings->port, "COM1");
    SetText(gSettings->language, "JAPANESE");  // no identity check
    ASSERT_EQ(SendFileToPlotter(path_.c_str(), 0), 0);
    std::vector<size_t> sizes;
    std::string sent;
    for (const std::string& w : serial.writes) {
        sizes.push_back(w.size());
        sent += w;
    }
    // The sizes add up to the file: 1 + 3 * 512 = 1537, and the remaining 463 make 2000. The first
    // byte goes alone, and the last block is not padded.
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 512, 512, 512, 463}));
    EXPECT_EQ(sent, bytes);
    EXPECT_EQ(serial.closes, 1);
    ExpectFileUntouched(bytes);
}

TEST_F(FileSendTest, PlotFileIsSentRawAfterTheIdentityCheck) {
    const std::string bytes = MakeFile(3000);
    Model("<kRovaNSeries>", 0);
    // The two replies answer OI and ZI in that order. After them the file follows byte for byte,
    // without the initialization or trailer of a plot job.
    port_->replies = {"7580B\r", "Rova-N\r"};
    ASSERT_EQ(SendFileToPlotter(path_.c_str(), 1), 0);
    EXPECT_EQ(port_->AllWritten(), "OI;ZI;" + bytes);
    EXPECT_EQ(port_->calls.back(), "close");
    EXPECT_NE(ShownProgressText().find("Sending plot file"), std::string::npos) << ShownProgressText();
    ExpectFileUntouched(bytes);
}

// The percentage in the text of the progress display a user watches:
// the number before its last '%'.
int TextPercent(const std::string& text) {
    const size_t sign = text.rfind('%');
    size_t start = sign;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    return sign == std::string::npos || start == sign ? -1 : std::stoi(text.substr(start, sign - start));
}

// The display a user watches ends at the whole file, and its text never
// runs ahead of its bar (a pixel of the own dialog's bar aside).
TEST_F(FileSendTest, ProgressEndsAtTheWholeFileAndTheTextFollowsTheBar) {
    const std::string bytes = MakeFile(20000);
    testing::InstallFakeSerial();
    gSettings->portType = SerialPortType;
    SetText(gSettings->port, "COM1");
    SetText(gSettings->language, "JAPANESE");  // no identity check
    std::vector<standin::ProgressState> seen;
    standin::SetProgressObserver([&](const standin::ProgressState& state) {
        // States without a total are left out, as the bar is computed by dividing by it.
        if (state.shown && state.total > 0) seen.push_back(state);
    });
    ASSERT_EQ(SendFileToPlotter(path_.c_str(), 0), 0);
    // The observer refers to the local vector, so it is removed before the function ends.
    standin::SetProgressObserver(nullptr);
    ASSERT_FALSE(seen.empty());
    for (const standin::ProgressState& state : seen) {
        const double bar = 100.0 * state.done / state.total;
        EXPECT_LE(TextPercent(state.text), bar + 1) << state.text << " over a bar at " << bar << " %";
    }
    EXPECT_EQ(seen.back().done, seen.back().total);
    EXPECT_EQ(TextPercent(seen.back().text), 100) << seen.back().text;
}

// The file fails as the system would fail it: every open answers this errno.
int gOpenFailure = 0;
// Stands in for the system's open and fails the same way, with -1 and errno. It is a plain
// function that cannot capture anything, so the errno to report comes from the global above.
int FailingOpen(const char*, int) {
    errno = gOpenFailure;
    return -1;
}

TEST_F(FileSendTest, FailuresEndTheTransferCleanly) {
    enum class Given { TheFile, AMissingFile, AFolder, AnEmptyFile, APipe, ADevice, AFileThatFailsToOpen };
    struct Case {
        const char* name;
        Given given;
        std::vector<std::string> replies;
        // Zero means no cancel.
        int cancelAfter;
        int32_t code;
        int openFailure;  // for AFileThatFailsToOpen
    };
    // clang-format off
    const Case cases[] = {
        {"cancelled", Given::TheFile, {"7580B\r", "Rova-N\r"}, 3, UserCanceled, 0},
        {"missing file", Given::AMissingFile, {"7580B\r", "Rova-N\r"}, 0, FileToSendNotFound, 0},
        {"folder", Given::AFolder, {"7580B\r", "Rova-N\r"}, 0, FileToSendIsFolder, 0},
        {"empty file", Given::AnEmptyFile, {"7580B\r", "Rova-N\r"}, 0, FileToSendEmpty, 0},
        {"named pipe", Given::APipe, {"7580B\r", "Rova-N\r"}, 0, FileIsNotAFile, 0},
        {"device", Given::ADevice, {"7580B\r", "Rova-N\r"}, 0, FileIsNotAFile, 0},
        {"unreadable", Given::AFileThatFailsToOpen, {"7580B\r", "Rova-N\r"}, 0, FileNotReadable, EACCES},
        {"not permitted", Given::AFileThatFailsToOpen, {"7580B\r", "Rova-N\r"}, 0, FileNotReadable, EPERM},
        {"input/output error", Given::AFileThatFailsToOpen, {"7580B\r", "Rova-N\r"}, 0, FileReadFailed, EIO},
        {"too many open files", Given::AFileThatFailsToOpen, {"7580B\r", "Rova-N\r"}, 0, FileReadFailed, EMFILE},
        {"silent plotter", Given::TheFile, {}, 0, ReadTimeOver, 0},
        {"foreign plotter", Given::TheFile, {"7580A\r", "", "7580A\r"}, 0, ForeignPlotter, 0},  // asked again after a silence
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = MakeFile(2000);
        // The setup order matters: Fresh installs a new fake port, so the replies must be queued
        // after it.
        Fresh();
        Model("<kRovaNSeries>", 0);
        port_->replies.assign(c.replies.begin(), c.replies.end());
        CancelProgressAfter(c.cancelAfter);
        const std::string empty = path_ + ".empty";
        std::FILE* made = std::fopen(empty.c_str(), "wb");
        ASSERT_NE(made, nullptr);
        std::fclose(made);
        const std::string pipe = path_ + ".pipe";
        // Opening a pipe for reading normally blocks until a writer appears. This object tells
        // afterwards whether the send was caught in such a wait, which a returned error code alone
        // would not show.
        testing::UnopenedFifo fifo(pipe);
        const std::string path = c.given == Given::TheFile || c.given == Given::AFileThatFailsToOpen ? path_
                                 : c.given == Given::AMissingFile ? path_ + ".missing"
                                 : c.given == Given::AnEmptyFile  ? empty
                                 : c.given == Given::APipe        ? pipe
                                 : c.given == Given::ADevice      ? "/dev/zero"
                                                                  : userData_.path();
        gOpenFailure = c.openFailure;
        if (c.openFailure != 0) SetOpenCall(FailingOpen);
        EXPECT_EQ(SendFileToPlotter(path.c_str(), 1), c.code);
        // The real open is restored straight after the send, before the checks below read the
        // file.
        SetOpenCall(nullptr);
        EXPECT_FALSE(fifo.ReaderWaited()) << "the send waited on a pipe";
        if (c.given == Given::TheFile) {
            ASSERT_FALSE(port_->calls.empty());
            EXPECT_EQ(port_->calls.back(), "close");
            ExpectFileUntouched(bytes);
        } else {
            // The file is looked at first: the plotter is not even asked who it is.
            EXPECT_TRUE(port_->calls.empty()) << port_->calls.front();
        }
        EXPECT_FALSE(standin::Progress().shown);
        if (c.code == FileIsNotAFile || c.code == FileNotReadable || c.code == FileReadFailed) {
            // The message names the file, and for a failure without a message of its own the system's reason.
            char text[512];
            FormatErrorText(c.code, text, sizeof text);
            EXPECT_NE(std::string(text).find(path), std::string::npos) << text;
            if (c.code == FileReadFailed) {
                // EIO and EMFILE share one code, so the system's own text is what tells them apart
                // for the user. EACCES and EPERM have a code that already says the file is not
                // readable.
                EXPECT_NE(std::string(text).find(std::strerror(c.openFailure)), std::string::npos) << text;
            }
        }
        CancelProgressAfter(0);
        ::chmod(path_.c_str(), 0644);
        // The next round creates its pipe under the same name, so this one has to go first.
        std::filesystem::remove(pipe);
        ResetPortLayer();
    }
}

}  // namespace
}  // namespace plexant
