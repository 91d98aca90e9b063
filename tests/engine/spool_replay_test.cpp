// The spool replayed per copy on a recording fake port, and the arc rewrite:
// offsets per dialect and origin side, the scan table, long commands across
// the read window, cancel, the trailer of the replay, and HP-GL read back by
// hp2xx.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "art/plot_units.h"
#include "engine/plot_files.h"
#include "engine/plot_job_state.h"
#include "engine/spool_replay.h"
#include "engine_fixture.h"
#include "fake_port_library.h"
#include "fake_serial.h"
#include "host/dialogs/room.h"
#include "plotter/plotter.h"
#include "shell/c_locale.h"
#include "shell/error_frames.h"
#include "shell/settings_block.h"
#include "support/files.h"
#include "support/progress_display.h"

namespace plexant {
namespace {

using testing::ReadFile;
using testing::RunCommand;

using testing::EngineTest;
using testing::FakePortLibrary;
using testing::InstallFakePortLibrary;

// Ends the commands of <Korvel-1> in these tests; the other two dialects end theirs with ';'.
constexpr char kEtx = '\x03';

// Points to steps at 0.025 mm, in single precision as the plotter data are.
float Steps(float points) { return static_cast<float>(static_cast<float>(points * 0.35277777777777775) / 0.025f); }

// Formats that hold one number, such as "JP%.2f;", are given 0 as b, which does not show in the
// text. The result must fit in 256 characters.
std::string Text(const char* format, double a, double b) {
    char text[256];
    FormatC(text, sizeof text, format, a, b);
    return text;
}

// An internal arc record's value as the build reads it back.
double Read(double value) {
#if PLEXANT_HOST_VERSION <= 16
    // A float near twelve million is spaced 1 apart, so a record's -12345679.123456 comes back as
    // -12345679 here. Expected texts have to go through the same narrowing or their decimals would
    // differ.
    return static_cast<float>(value);
#else
    return value;
#endif
}

// Fixture for a replay on a fake USB port. SetUp gives one copy, origin on the left, 0.025 mm
// steps, and no marks, cuts or head move, so a test sets just what it is about. The usual path is
// Spool, then RewriteSpoolArcs if there are arc records, then Replay, and last a look at
// port_->writes or AllWritten().
class ReplayTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An ASSERT that fails in the base SetUp leaves that function and not this one, so the
        // rest must be skipped by hand.
        if (HasFatalFailure()) return;
        // Zero turns cancelling off. The count lives outside the fixture, so it is cleared both
        // before and after a test.
        CancelProgressAfter(0);
        port_ = &InstallFakePortLibrary();
        gSettings->portType = UsbPortType;
        gSettings->outputToFile = 0;
        Use("<kRovaNSeries>", "<Korvel-2>", 1);
        SetText(gSettings->stepSize, "0.025mm");
        gSettings->tomboState = 0;
        gSettings->separation = 0;
        gSettings->autoCut = 0;
        gSettings->headMove = 0;
        Layout(1, 1);
        SetLastPass(1);
        SetFirstPass(1);
        SetPlotOrigin(0, 0);
    }
    void TearDown() override {
        CancelProgressAfter(0);
        EngineTest::TearDown();
    }

    void Use(const char* plotter, const char* command, int originOnLeft) {
        SetModel(plotter);
        SetDialect(command);
        gSettings->originOnLeft = originOnLeft;
    }
    // The layout of the worked example: 100 x 50 points at 100 %, spaces 10 and 5.
    void Layout(int columns, int rows) {
        // These sizes give a pitch of 110 by 55 points, which many expected offsets below are
        // worked out from. At 0.025 mm a step that is 1552.22 by 776.11 steps.
        gSettings->selectionWidth = 100;
        gSettings->selectionHeight = 50;
        gSettings->scaleX = gSettings->scaleY = 100;
        gSettings->horizontalSpace = 10;
        gSettings->verticalSpace = 5;
        gSettings->frame = 0;
        gSettings->copiesX = columns;
        gSettings->copiesY = rows;
    }
    // Opens a spool and writes the text to it as one piece, unchecked, so a test can also spool
    // commands that the replay will refuse. An empty text just opens the spool. A failed ASSERT
    // here returns to the caller, which carries on.
    void Spool(const std::string& text) {
        ASSERT_EQ(OpenSpool(), 0);
        ASSERT_EQ(WriteSpool(text.data(), static_cast<int>(text.size())), 0);
    }
    // Replays the spool on the open fake port; the code raised.
    int32_t Replay() {
        // A port that does not open ends the helper before anything is replayed, with -2 in place
        // of a code raised by the replay.
        if (OpenPort() != 0) return -2;
        // Bytes still collected from an earlier run would otherwise go out ahead of this replay's
        // first row.
        ResetOutputBuffer();
        // The cancelled flag that SendSpoolWithCopies returns is dropped here; the cancel test
        // calls the function itself to see it.
        return CatchErrors([] { SendSpoolWithCopies(); });
    }
    std::string SpoolContent() {
        // The file is read back through its path, a second way in that does not see bytes still
        // held in stdio's buffer. Without the flush the text could come back short.
        std::fflush(gPlotJob.spoolFile);
        return ReadFile(gPlotJob.spoolPath);
    }

    FakePortLibrary* port_ = nullptr;
};

TEST_F(ReplayTest, CopyPitchAddsSpacesAndFrameMargins) {
    Layout(2, 2);
    CopyPitch pitch = ComputeCopyPitch();
    EXPECT_FLOAT_EQ(pitch.x, 110);
    EXPECT_FLOAT_EQ(pitch.y, 55);
    gSettings->frame = 1;
    gSettings->frameMarginWidth = gSettings->frameMarginHeight = 20;
    pitch = ComputeCopyPitch();
    EXPECT_FLOAT_EQ(pitch.x, 150);  // 100 + 10 + 2 x 20
    // 50 + 5 + 2 x 20: the margin counts on both sides of the copy in this direction too.
    EXPECT_FLOAT_EQ(pitch.y, 95);
}

// Builds the expected writes from the pitch and compares them with the port's, write by write. A
// row of copies is one write and its terminator another, so both the text and the way it is cut
// into writes are fixed by this test.
TEST_F(ReplayTest, CopiesGoOutAtTheirOffsetsInEachDialect) {
    struct Case {
        const char* command;
        int originOnLeft;
        int registerMarks;
    };
    const Case cases[] = {
        {"<Korvel-2>", 1, 0}, {"<Korvel-2>", 0, 0}, {"<HP-GL>", 1, 0},
        {"<HP-GL>", 0, 1},    {"<Korvel-1>", 1, 0}, {"<Korvel-1>", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.originOnLeft ? " left" : " right") +
                     (c.registerMarks ? " marks" : ""));
        // A new fake for each case starts with no writes, so the comparison below sees this case
        // alone.
        port_ = &InstallFakePortLibrary();
        Use("<kOtherPlotterLeft>", c.command, c.originOnLeft);
        gSettings->tomboState = c.registerMarks ? 1 : 0;
        Layout(2, 2);
        const bool etx = std::string(c.command) == "<Korvel-1>";
        // <Korvel-1> has its own letters for move and draw and lifts the tool with "O0,0"; the
        // other two dialects share the PU and PD forms.
        const char* move = etx ? "M%.2f,%.2f\x03" : "PU%.2f,%.2f;";
        const char* draw = etx ? "D%.2f,%.2f\x03" : "PD%.2f,%.2f;";
        const std::string up = etx ? "O0,0\x03" : "PU;";
        const std::string terminator = etx ? std::string(1, kEtx) : ";";
        Spool(Text(move, 100, 200) + Text(draw, 300, 200) + up);

        std::vector<std::string> expected;
        for (int i = 0; i < 2; ++i) {
            std::string row;
            for (int j = 0; j < 2; ++j) {
                // 0.28346458 points is 0.1 mm, or 4 steps. Copies are moved by it in both
                // directions, the first one included, except when register marks are on.
                const float shift = c.registerMarks ? 0.0f : Steps(0.28346458f);
                float offX = Steps(static_cast<float>(j) * 110.0f) + shift;
                float offY = Steps(static_cast<float>(i) * 55.0f) + shift;
                // With the origin on the right the offsets change places while the spooled
                // coordinates stay as they are. Copy (0, 1) then moves by 4 in x and 1556.22 in y,
                // where the left origin gives 1556.22 and 4.
                if (!c.originOnLeft) std::swap(offX, offY);
                row += Text(move, 100.0f + offX, 200.0f + offY) + Text(draw, 300.0f + offX, 200.0f + offY) + up;
            }
            expected.push_back(row);  // collected, then sent with the lone terminator
            expected.push_back(terminator);
        }
        ASSERT_EQ(Replay(), 0);
        EXPECT_EQ(port_->writes, expected);
        if (!etx && c.originOnLeft && !c.registerMarks) {  // the worked example: copy (1, 1)
            // Two rows make four writes, and index 2 is the second row. The check stops the test
            // before it would index past the end.
            ASSERT_EQ(port_->writes.size(), 4u);
            // x is 100 + 1552.22 + 4 = 1656.22 and y is 200 + 776.11 + 4 = 980.11.
            EXPECT_NE(port_->writes[2].find("PU1656.22,980.11;"), std::string::npos) << port_->writes[2];
        }
        CloseSpool();
        ResetPortLayer();
    }
}

// Passes single commands through the replay's reader with an offset of (10, 20). Coordinates must
// come back shifted and with two decimals, other numbers unchanged: in "AA5,6,360.00;" the centre
// moves and the angle does not.
TEST_F(ReplayTest, ScanTableReadsEveryCommandBack) {
    struct Case {
        CommandColumn column;
        int16_t family;
        std::string in;
        std::string out;  // "!" for UnknownError
    };
    const std::string e(1, kEtx);
    const Case cases[] = {
        {SemicolonColumn, 0, "PU1.5,2.25;", "PU11.50,22.25;"},
        {SemicolonColumn, 0, "PD1,2;", "PD11.00,22.00;"},
        {SemicolonColumn, 0, "ZC1,2,3,4;", "ZC11.00,22.00,13.00,24.00;"},
        {SemicolonColumn, 0, "AA5,6,360.00;", "AA15.00,26.00,360.00;"},
        {SemicolonColumn, 0, "PU;", "PU;"},
        {SemicolonColumn, 0, "PD;", "PD;"},
        {SemicolonColumn, 0, "SP3;", "SP3;"},
        {SemicolonColumn, 0, "VS30,1;", "VS30,1;"},
        {SemicolonColumn, 7, "VS12.5,1;", "VS12.5,1;"},  // fails the integer row, read by the large flatbed's row
        {SemicolonColumn, 0, "VS12.5,1;", "VS12.5,1;"},
        {SemicolonColumn, 0, "ZF120,2;", "ZF120,2;"},
        {SemicolonColumn, 0, "ZG1.5,2;", "ZG1.5,2;"},
        {SemicolonColumn, 0, "ZO0.25;", "ZO0.25;"},
        {SemicolonColumn, 0, "ZS1,2,3,4,5,6;", "ZS11.00,22.00,13.00,24.00,15.00,26.00;"},
        {SemicolonColumn, 0, "ZD0,0.2;", "ZD0,0.2;"},
        {SemicolonColumn, 0, "DF1;", "DF1;"},
        {SemicolonColumn, 0, "JZ5;", "JZ5;"},
        {SemicolonColumn, 0, "JM3;", "JM3;"},
        {SemicolonColumn, 0, "JW2;", "JW2;"},
        {SemicolonColumn, 0, "NR-1;", "NR-1;"},
        {SemicolonColumn, 0, "JV4;", "JV4;"},
        // Moves and draws the split rows leave to the scan table: a space, a '+', an
        // exponent, more digits than a float holds, a wrong separator.
        {SemicolonColumn, 0, "PD 1.5,2;", "PD11.50,22.00;"},
        {SemicolonColumn, 0, "PU+1,+2;", "PU11.00,22.00;"},
        {SemicolonColumn, 0, "PD1e1,-0;", "PD20.00,20.00;"},
        {SemicolonColumn, 0, "PD16777217,2;", "PD16777226.00,22.00;"},
        {SemicolonColumn, 0, "PD1.5;2;", "!"},
        {SemicolonColumn, 0, "XY;", "!"},
        {SemicolonColumn, 0, "ZCAA1,1,2,3,4,5,6,7,8;", "!"},  // an internal record never reaches the plotter
        {EtxColumn, 0, "M1,2" + e, "M11.00,22.00" + e},
        {EtxColumn, 0, "D1,2" + e, "D11.00,22.00" + e},
        {EtxColumn, 0, "*-1,1,2,3,4,5,6" + e, "*-1,11.00,22.00,13.00,24.00,15.00,26.00" + e},
        {EtxColumn, 0, "O0,0" + e, "O0,0" + e},
        {EtxColumn, 0, "E0,0" + e, "E0,0" + e},
        {EtxColumn, 0, "SP3" + e, ""},  // the older language has no such command: dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // Set for every case, since the one case with family 7 would otherwise leave its value to
        // the cases after it.
        gSettings->familyIndex = c.family;
        std::string out;
        // Coordinates are held as floats before the offset is added. That is why "PD16777217,2;"
        // gives 16777226.00: 16777217 becomes 16777216 in a float, and then 10 is added.
        const int32_t code = ReplaySpoolCommand(c.column, c.in, 10.0f, 20.0f, &out);
        if (c.out == "!") {
            EXPECT_EQ(code, UnknownError);
        } else {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(out, c.out);
        }
    }
}

// The split rows are a shorter way to write and read moves and draws. This test holds them to the
// general way: AppendPointCommand must give the text of FormatCommand, and ReadPointCommand the
// floats of ScanC, or report -1 and leave the command to ScanC.
TEST_F(ReplayTest, SplitPointRowsWriteAndReadAsTheirFormats) {
    // The fixed seed gives the same points on every run, so a failure can be repeated.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-50000, 50000);
    for (const CommandColumn column : {SemicolonColumn, EtxColumn}) {
        for (const int row : {CmdMoveTo, CmdDrawTo}) {
            SCOPED_TRACE(std::to_string(column) + " row " + std::to_string(row));
            const PointRow& split = PointRowIn(column, row);
            const PointRow& scanSplit = PointRowIn(column, row + 1);  // the row's scan row
            ASSERT_TRUE(split.valid && scanSplit.valid);
            for (int i = 0; i < 2000; ++i) {
                double x = coordinate(random), y = coordinate(random);
                // A value such as 12.345 lies next to the border between two printed results,
                // where two ways of rounding to two decimals are most likely to part.
                if (i % 4 == 0) x = std::round(x * 100) / 100 + 0.005;  // halves of the last digit
                if (i == 1) x = -0.0;
                if (i == 2) y = kLargestCommandNumber;
                // The append must add to what the string holds. The four letters in front prove
                // it, and the reads below skip them with c_str() + 4.
                std::string text = "kept";
                AppendPointCommand(&text, split, x, y);
                EXPECT_EQ(text, "kept" + FormatCommand(CommandFormatIn(column, row), x, y));
                // Read back with the scan row: what ScanC reads, or left to it.
                float a[2] = {-1, -1}, b[2] = {-1, -1};
                const int read = ReadPointCommand(text.c_str() + 4, scanSplit, &a[0], &a[1]);
                const int scanned = ScanC(text.c_str() + 4, CommandFormatIn(column, row + 1), &b[0], &b[1]);
                if (read == 1) {
                    EXPECT_EQ(scanned, 2);
                    // Compared byte by byte because == takes -0.0 and 0.0 for equal; a lost minus
                    // sign would pass unseen.
                    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0) << text;
                }
                EXPECT_EQ(read, i == 2 ? -1 : 1) << text;  // 2^31 has more digits than a float holds
            }
            float a[2] = {0, 0};
            // 0 means that the text is not this row's command, as against -1 for a command of this
            // row that is left to the scan table. "PR;" shares its first letter with both PU and
            // PD, so one matching letter is not enough.
            EXPECT_EQ(ReadPointCommand(column == EtxColumn ? "E0,0" : "PR;", scanSplit, &a[0], &a[1]), 0);
            EXPECT_EQ(ReadPointCommand("", scanSplit, &a[0], &a[1]), 0);
            // Out of the plotter's range: FixedOverflow, nothing written.
            for (const double bad : {kLargestCommandNumber * 2, -std::numeric_limits<double>::infinity(),
                                     std::nan("")}) {
                std::string text = "kept";
                // The bad number is the second one and the first is good. The text must still be
                // untouched, so no half command with just its x may be left behind when the error
                // is raised.
                EXPECT_EQ(CatchErrors([&] { AppendPointCommand(&text, split, 1.0, bad); }), FixedOverflow);
                EXPECT_EQ(text, "kept");
            }
        }
    }
    // Rows of another form are not split.
    for (const int row : {CmdInitialize, CmdPageFeed, CmdArcThrough, CmdInputWindow, CmdSpeedDecimal, CmdZG})
        EXPECT_FALSE(PointRowIn(SemicolonColumn, row).valid) << row;
    // Indexes outside the table, a row here and a column in the next check, must give a row marked
    // not valid, so callers can test the flag without checking the range first.
    EXPECT_FALSE(PointRowIn(SemicolonColumn, kPlotterCommandCount).valid);
    EXPECT_FALSE(PointRowIn(2, CmdMoveTo).valid);
}

// The replay's own text of every command of a spool at copy (0, 0).
std::string ReplayedFirstCopy(CommandColumn column, const std::string& spool) {
    // Copy (0, 0) still has an offset: the 0.1 mm shift, unless register marks are on.
    float offX = 0, offY = 0;
    CopyOffset(0, 0, &offX, &offY);
    const char terminator = CommandFormatIn(column, CmdTerminator)[0];
    std::string sent, out;
    for (size_t at = 0; at < spool.size();) {
        // The spool must end with a terminator. Without one, find returns npos, npos + 1 is 0, and
        // the loop would start again from the first command.
        const size_t end = spool.find(terminator, at) + 1;
        EXPECT_EQ(ReplaySpoolCommand(column, spool.substr(at, end - at), offX, offY, &out), 0);
        sent += out;
        at = end;
    }
    return sent;
}

// Moves and draws spooled with their first copy, at random places, on the
// halves of the last digit, at -0, past the digits a float holds exactly and
// where the copy's shift leaves the plotter's range: the first copy is the
// replay's own text of the spool, or is given up where the replay fails.
TEST_F(ReplayTest, TheFirstCopyOfMovesAndDrawsIsWhatTheReplaySends) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(-60000, 60000);
    struct Case {
        const char* command;
        int originOnLeft;
        int registerMarks;
    };
    for (const Case& c : {Case{"<Korvel-2>", 1, 0}, Case{"<HP-GL>", 0, 1}, Case{"<Korvel-1>", 0, 0}}) {
        SCOPED_TRACE(c.command);
        Use("<kOtherPlotterLeft>", c.command, c.originOnLeft);
        // With marks on, the first copy has no shift, so this case compares unshifted text while
        // the other two compare text moved by 4 steps.
        gSettings->tomboState = c.registerMarks;
        const CommandColumn column = CurrentCommandColumn();
        for (const bool overflow : {false, true}) {
            // Opens the spool with nothing in it, since the points are gathered in memory first
            // and written together with their first copy.
            Spool("");
            std::string spool, firstCopy;
            for (int i = 0; i < 3000; ++i) {
                double x = coordinate(random), y = coordinate(random);
                if (i % 4 == 0) x = std::round(x * 100) / 100 + 0.005;
                if (i % 7 == 0) y = -std::round(y) / 1e6;         // -0.00 for most
                // The three values are 16777215, 16777216 and 16777217 hundredths. The last is the
                // first whole number that a float cannot hold.
                if (i % 11 == 0) x = 167772.15 + (i % 3) * 0.01;  // about 2^24 hundredths
                // Placed after the other changes to y so that none of them overwrites it. One such
                // point among 3000 is enough to make the whole first copy unusable.
                if (overflow && i == 2000) y = kLargestCommandNumber;
                // One call adds the point to both texts: as it is to the spool, and with the
                // offset of copy (0, 0) to the first copy.
                AppendSpoolPoint(&spool, &firstCopy, column, i % 5 == 0 ? CmdMoveTo : CmdDrawTo, x, y);
            }
            // The write succeeds in the overflow round as well: giving up the first copy costs
            // speed at most, while the spool itself stays complete.
            ASSERT_EQ(WriteSpoolWithFirstCopy(spool, firstCopy), 0);
            int size = 0;
            EXPECT_EQ(FirstCopyReady(column, &size), !overflow);
            if (!overflow) {
                EXPECT_EQ(firstCopy, ReplayedFirstCopy(column, spool));
                EXPECT_EQ(size, static_cast<int>(firstCopy.size()));
            }
            CloseSpool();
        }
    }
}

// The first copy of whatever a writer spools is the replay's text of it; the
// replay goes without it where it could not be made as the replay makes it,
// or where the replay's settings are not those it was made with, and sends
// what it sent before.
TEST_F(ReplayTest, TheReplayGoesWithoutAFirstCopyItCouldNotMake) {
    const std::string e(1, kEtx);
    // Mixes commands that carry coordinates with ones that do not, so that a first copy made from
    // it has to shift some and pass others through.
    const std::string spool = "SP3;VS30,1;ZF120,2;PU1.5,2.25;PD;ZS1,2,3,4,5,6;PD1,2;AA5,6,360.00;PU;";
    const std::string arcs = "PU0,0;PD;ZCAA-1,0,0,100,100,200,0,100,0;PU;";
    struct Case {
        const char* name;
        const char* command;
        std::string spool;
        bool ready;
        std::function<void()> after;  // between the spooling and the replay
    };
    const auto none = [] {};
    const Case cases[] = {
        {"commands of every kind", "<Korvel-2>", spool, true, none},
        {"commands of the older dialect", "<Korvel-1>", "M1,2" + e + "E0,0" + e + "*-1,1,2,3,4,5,6" + e, true, none},
        {"a command the replay cannot read", "<Korvel-2>", "PU1,2;XY;PU3,4;", false, none},
        {"a command the older dialect drops", "<Korvel-1>", "M1,2" + e + "SP3" + e + "O0,0" + e, false, none},
        {"a spool ending inside a command", "<Korvel-2>", "PU1,2;PD3,4", false, none},
        {"register marks after the spooling", "<Korvel-2>", spool, false, [] { gSettings->tomboState = 1; }},
        {"another dialect after the spooling", "<Korvel-2>", spool, false,
         [] { SetText(gSettings->command, "<Korvel-1>"); }},
        {"arc records not rewritten", "<Korvel-2>", arcs, false, none},
        {"arc records rewritten", "<Korvel-2>", arcs, true, [] { ASSERT_EQ(RewriteSpoolArcs(), 0); }},
        {"a first copy the disk does not take", "<Korvel-2>", spool, false,
         [] {
             std::fclose(gPlotJob.firstCopyFile);
             std::remove(gPlotJob.firstCopyPath);
             // /dev/full opens like a file, but writes to it fail as on a full disk. The three
             // bytes below fit in stdio's buffer, so WriteFirstCopyFile still reports success and
             // the failure shows at the flush. The replay has to notice it there and fall back to
             // reading the spool.
             gPlotJob.firstCopyFile = std::fopen("/dev/full", "w+b");
             ASSERT_NE(gPlotJob.firstCopyFile, nullptr);
             ASSERT_TRUE(WriteFirstCopyFile("PU;", 3));  // kept in stdio's buffer
             std::snprintf(gPlotJob.firstCopyPath, sizeof gPlotJob.firstCopyPath, "%s", "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run twice per case, so that the reference and the tested replay start from the same
        // state. It sets the dialect and the marks again because a case's change may have altered
        // them. That change comes last: it stands for what happens between spooling and replay.
        const auto spoolAndChange = [&] {
            Use("<kOtherPlotterLeft>", c.command, 1);
            gSettings->tomboState = 0;
            Layout(2, 1);
            Spool(c.spool);
            c.after();
        };
        // What the replay sends without any first copy: the reference.
        port_ = &InstallFakePortLibrary();
        spoolAndChange();
        // Read after the case's change, so this is the column that the replay will use and not
        // always the one the spool was written in.
        const CommandColumn column = CurrentCommandColumn();
        // Worked out just for the cases that expect a first copy. The others include unknown
        // commands and a spool without its last terminator, which ReplayedFirstCopy does not take.
        // It reads the spool file and not c.spool, because the arcs may have been rewritten by
        // now.
        const std::string firstCopy = c.ready ? ReplayedFirstCopy(column, SpoolContent()) : "";
        // Drops the first copy, so the replay below has to read the spool command by command. Its
        // code and bytes are what the second run is measured against.
        EndFirstCopy();
        const int32_t referenceCode = Replay();
        const std::string reference = port_->AllWritten();
        CloseSpool();
        ResetPortLayer();

        port_ = &InstallFakePortLibrary();
        spoolAndChange();
        int size = 0;
        EXPECT_EQ(FirstCopyReady(column, &size), c.ready);
        // The code is compared as well as the bytes: a spool that fails must fail in the same way,
        // after the same output, whether a first copy was tried or not.
        EXPECT_EQ(Replay(), referenceCode);
        EXPECT_EQ(port_->AllWritten(), reference);
        EXPECT_EQ(reference.substr(0, firstCopy.size()), firstCopy);
        CloseSpool();
        ResetPortLayer();
    }
}

// Two ways for a spool to be unreadable: an unknown command between good ones, and a last command
// without its terminator. Both must raise the error and not just be skipped.
TEST_F(ReplayTest, UnreadableSpoolEndsWithUnknownError) {
    for (const std::string& spool : {std::string("PU1,2;XY;PU3,4;"), std::string("PU1,2;PD3,4")}) {
        SCOPED_TRACE(spool);
        port_ = &InstallFakePortLibrary();
        Spool(spool);
        EXPECT_EQ(Replay(), UnknownError);
        EXPECT_EQ(standin::Progress().shown, false);  // the progress display was closed
        CloseSpool();
        ResetPortLayer();
    }
}

TEST_F(ReplayTest, LongCommandsAcrossTheWindowBoundary) {
    // Short commands up to just before 2048, one that straddles it, commands far
    // longer than the refill margin (one across the next refill), and short ones after.
    const std::string filler = "PU1000.00,2000.00;";
    std::string spool;
    std::string expected;
    const std::string shifted = "PU1004.00,2004.00;";  // 0.1 mm = 4 steps
    // The filler is 18 characters long, so the loop stops at 113 of them, 2034 characters. The 16
    // characters of the next command then reach 2050 and cross the boundary at 2048.
    while (spool.size() + filler.size() < 2040) {
        spool += filler;
        expected += shifted;
    }
    spool += "PD100.00,200.00;";  // across 2048
    expected += "PD104.00,204.00;";
    for (int k = 0; k < 8; ++k) {
        // Leading zeros make the command long without changing its number: it still reads as 100
        // and goes out as 104.00. The lengths run from 296 to 555 characters, and the eight
        // together take the spool from 2050 to 5454, past 4096 as well.
        spool += "PU" + std::string(280 + 37 * k, '0') + "100.00,200.00;";
        expected += "PU104.00,204.00;";
    }
    while (spool.size() < 6000) {
        spool += filler;
        expected += shifted;
    }
    ASSERT_GT(spool.size(), 3000u);
    Spool(spool);
    ASSERT_EQ(Replay(), 0);
    // The extra ';' is the lone terminator that ends the row.
    EXPECT_EQ(port_->AllWritten(), expected + ";");
}

// The user cancels at each look in the first copy (one look before every
// command): the path being cut is finished, the tool lifted and the row
// ended; no later copy and no head move follow, and the replay says so.
TEST_F(ReplayTest, ACancelFinishesThePathLiftsTheToolAndEndsTheRow) {
    Layout(2, 1);
    // Turned on so that the cancelled runs can show that it is left out.
    gSettings->headMove = 1;
    // Two paths, each shifted by the copy's 0.1 mm (4 steps) when sent.
    Spool("PU0.00,0.00;PD1.00,1.00;PD2.00,2.00;PU5.00,5.00;PD6.00,6.00;PU;");
    const std::string firstPath = "PU4.00,4.00;PD5.00,5.00;PD6.00,6.00;";
    const std::string secondPath = "PU9.00,9.00;PD10.00,10.00;PU;";
    // Look 1 comes before the first PU, so nothing has been started. Looks 2 and 3 fall inside the
    // first path and look 4 just before the second PU, and all three end after "PD6.00,6.00;".
    // From look 5 on, the second path has begun and is finished, including its own "PU;".
    const struct {
        int look;
        std::string sent;
    } cases[] = {
        {1, ""},
        {2, firstPath},
        {3, firstPath},
        {4, firstPath},
        {5, firstPath + secondPath},
        {6, firstPath + secondPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        port_ = &InstallFakePortLibrary();
        CancelProgressAfter(c.look);
        bool cancelled = false;
        ASSERT_EQ(OpenPort(), 0);
        ResetOutputBuffer();
        ASSERT_EQ(CatchErrors([&] { cancelled = SendSpoolWithCopies(); }), 0);  // a cancel is no error
        // Stops the count once the replay is over, so that it cannot run on into later work.
        CancelProgressAfter(0);
        EXPECT_TRUE(cancelled);
        // "PU;" lifts the tool and the last ';' ends the row. The lift is sent even when the path
        // has just lifted it, as in looks 5 and 6.
        EXPECT_EQ(port_->AllWritten(), c.sent + "PU;;");
        EXPECT_FALSE(standin::Progress().shown);
    }
    // Not cancelled: both copies, the head move, and the replay says so.
    port_ = &InstallFakePortLibrary();
    // Starts as true so that the check below proves the replay returned false.
    bool cancelled = true;
    ASSERT_EQ(OpenPort(), 0);
    ResetOutputBuffer();
    ASSERT_EQ(CatchErrors([&] { cancelled = SendSpoolWithCopies(); }), 0);
    EXPECT_FALSE(cancelled);
    EXPECT_GT(port_->AllWritten().size(), 2 * (firstPath + secondPath).size());
}

TEST_F(ReplayTest, PlotFileGetsThePortsBytesInBlocks) {
    // Copies longer than a file block, whole and cancelled in the second copy.
    Layout(2, 2);
    std::string spool;
    for (int k = 0; k < 1500; ++k) spool += Text(k % 3 == 0 ? "PU%.2f,%.2f;" : "PD%.2f,%.2f;", k * 1.5, 3000.25 - k);
    // Spooled once and replayed four times: sending reads the spool from its start and leaves it
    // in place.
    Spool(spool + "PU;");
    // The spool has 1501 commands and there is one look before each, so look 2000 falls in the
    // second copy.
    for (const int cancelAfter : {0, 2000}) {
        SCOPED_TRACE(cancelAfter);
        gSettings->outputToFile = 0;
        CancelProgressAfter(cancelAfter);
        // The same fake port serves both rounds, so the first round's bytes must go before the
        // second is collected.
        port_->writes.clear();
        ASSERT_EQ(Replay(), 0);
        ASSERT_EQ(SendBytes(0, nullptr, 0), 0);
        const std::string sent = port_->AllWritten();
        // Makes sure that the comparison covers enough: more than four times the spool for the
        // full run, and more than one whole copy for the cancelled one.
        ASSERT_GT(sent.size(), (cancelAfter == 0 ? 4 : 1) * spool.size());

        gSettings->outputToFile = 1;
        gSettings->previewOutput = 1;
        // The count is set again so that the file run is cancelled at the same look as the port
        // run; otherwise the two outputs could not be equal.
        CancelProgressAfter(cancelAfter);
        ASSERT_EQ(OpenPlotFile(), 0);
        ASSERT_EQ(CatchErrors([] { SendSpoolWithCopies(); }), 0);
        ASSERT_EQ(ClosePlotFile(), 0);
        const std::string written = ReadFile(gSettings->previewFilePath);
        EXPECT_EQ(written.size(), sent.size());
        // Compared as a bool, so a mismatch does not print two texts of many thousands of
        // characters; the size check above gives the first hint.
        EXPECT_TRUE(written == sent);
    }
    CancelProgressAfter(0);
    gSettings->outputToFile = 0;
}

// Checks what follows the copies: cuts between and after rows, and the head move. The expected
// commands are computed here from the layout and passed through Steps, so that they carry the same
// single precision rounding. The origin is on the right, so y stands before x in the moves.
TEST_F(ReplayTest, TrailerOfTheReplay) {
    struct Case {
        const char* name;
        const char* plotter;
        int originOnLeft;
        int autoCut;
        int lineCut;
        int headMove;
        int renewal;
        bool maxTypes;
        std::vector<std::string> writes;  // after the rows' own
    };
    // Two rows of one copy, pitch 55 points; originY 30, autoCutPosition 20.
    const float pitchY = 55;
    // The cut falls in the middle of the 5 point space between the rows: 55 + 30 - 2.5 = 82.5
    // points, or 1164.17 steps.
    const std::string between = Text("JP%.2f;", Steps(1 * pitchY + 30.0f - 5.0f * 0.5f), 0);
    // After the last row the whole space is taken off and the cut position and the 0.1 mm shift
    // are added: 110 + 30 - 5 + 20 + 0.28 = 155.28 points, or 2191.22 steps.
    const std::string end = Text("JP%.2f;", Steps(2 * pitchY + 30.0f - 5.0f + 20.0f + 0.28346458f), 0);
    // Head move: origin (50, 60) points, adders 7 and 8; max types clamp to the cutting area.
    const std::string fromOrigin = Text("PU%.2f,%.2f;", Steps(60.0f + 8.0f), Steps(50.0f + 7.0f));
    // Origin and adder, then one column without its trailing space, then originX: 50 + 7 + 110 -
    // 10 + 40 = 197 points. That is far below the 5000 set as the area's limit, so this direction
    // is not clamped.
    const float plotEndX = 50.0f + 7.0f + (1 * 110.0f - 10.0f + 40.0f);
    const std::string toEnd = Text("PU%.2f,%.2f;", Steps(150.0f), Steps(plotEndX));  // y clamped, then exchanged
    // With renewal the width adder of 7 is left out of the second number, while the height adder
    // of 8 stays in the first.
    const std::string renewed = Text("PU%.2f,%.2f;", Steps(60.0f + 8.0f), Steps(50.0f));
    // The feed is the new position less the old origin, in millimetres: 68 - 60 = 8 points, about
    // 2.82 mm. The position is taken from the rounded steps, so the rounding is part of the
    // expected text.
    const double feedMm = 0.025f * Steps(60.0f + 8.0f) - 60.0f * 0.35277777777777775;
    const Case cases[] = {
        {"auto cut between rows", "<kRovaNSeries>", 0, 1, 1, 0, 0, false, {"PU;", ";", between + "PU;", ";", end}},
        {"auto cut at the end only", "<kRovaNSeries>", 0, 1, 0, 0, 0, false, {"PU;", ";", "PU;", ";", end}},
        {"head move from the origin", "<kRovaNSeries>", 0, 0, 0, 1, 0, false, {"PU;", ";", "PU;", ";", fromOrigin}},
        {"head move to the plot end, clamped", "<kRovaNSeries>", 0, 0, 0, 1, 0, true, {"PU;", ";", "PU;", ";", toEnd}},
        {"head move with origin renewal",
         "<kRovaNSeries>",
         0,
         0,
         0,
         1,
         1,
         false,
         {"PU;", ";", "PU;", ";", renewed, Text("!PG%.2f;", feedMm, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port_ = &InstallFakePortLibrary();
        Use(c.plotter, "<Korvel-2>", c.originOnLeft);
        Layout(1, 2);
        gSettings->originX = 40;
        gSettings->originY = 30;
        gSettings->autoCut = c.autoCut;
        gSettings->autoCutLineCut = c.lineCut;
        gSettings->autoCutPosition = 20;
        gSettings->headMove = c.headMove;
        gSettings->headMoveOriginRenewal = c.renewal;
        gSettings->headMoveWidthAdder = 7;
        gSettings->headMoveHeightAdder = 8;
        std::snprintf(gSettings->headMoveWidthType, sizeof gSettings->headMoveWidthType, "%s",
                      c.maxTypes ? "<kHeadMoveWidthMaxType>" : "<kHeadMoveWidthOriginType>");
        std::snprintf(gSettings->headMoveHeightType, sizeof gSettings->headMoveHeightType, "%s",
                      c.maxTypes ? "<kHeadMoveHeightMaxType>" : "<kHeadMoveHeightOriginType>");
        SetPlotOrigin(50, 60);
        gPlotJob.cutAreaMaxX = 5000;
        // Low enough to clamp the move to the plot end, while the 68 points of the moves from the
        // origin stay below it.
        gPlotJob.cutAreaMaxY = 150;
        Spool("PU;");
        ASSERT_EQ(Replay(), 0);
        EXPECT_EQ(port_->writes, c.writes);
        CloseSpool();
        ResetPortLayer();
    }
}

TEST_F(ReplayTest, PortErrorDuringTheReplayIsRaised) {
    // The serial port is used here because a failed write then shows at the command that caused
    // it, not at the end of a collected row.
    gSettings->portType = SerialPortType;  // every command goes out at once
    testing::FakeSerialState& serial = testing::InstallFakeSerial();
    SetText(gSettings->port, "COM1");
    serial.shortWriteBy = 1;
    Spool("PU1,2;PD3,4;");
    EXPECT_NE(Replay(), 0);
    // The first failure must end the replay; the second command is not tried.
    EXPECT_LE(serial.writes.size(), 1u);
    EXPECT_FALSE(standin::Progress().shown);
}

// ---- Arc rewrite ---------------------------------------------------------------

TEST_F(ReplayTest, ArcRecordsBecomeTheDialectsArcs) {
    struct Case {
        const char* command;
        std::string spool;
        std::string rewritten;
    };
    const std::string e(1, kEtx);
    // A record holds a flag, then start, middle, end and centre. An open arc becomes ZC with
    // middle and end, as the pen already stands at the start. In the second record start and end
    // are both (200, 0), so it becomes AA with the centre and 360 degrees. <Korvel-1> takes the
    // flag, start, end and centre, and has one form for both kinds.
    const Case cases[] = {
        {"<Korvel-2>", "PU0,0;PD;ZCAA-1,0,0,100,100,200,0,100,0;ZCAA1,200,0,300,100,200,0,200,100;PU;",
         "PU0,0;PD;ZC100.00,100.00,200.00,0.00;AA200.00,100.00,360.00;PU;"},
        {"<HP-GL>", "ZCAA1,1.004,2.006,3,4,5.5,6.25,7,8;SP1;",  // the record's six decimals go out with two
         "ZC3.00,4.00,5.50,6.25;SP1;"},
        {"<Korvel-1>", "M0,0" + e + "ZCAA-1,0,0,100,100,200,0,100,0" + e + "ZCAA1,5,5,6,6,5,5,9,9" + e,
         "M0,0" + e + "*-1,0.00,0.00,200.00,0.00,100.00,0.00" + e + "*1,5.00,5.00,5.00,5.00,9.00,9.00" + e},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Use("<kOtherPlotterLeft>", c.command, 1);
        Spool(c.spool);
        // Kept now because the rewrite puts the new file's path in its place.
        const std::string oldPath = gPlotJob.spoolPath;
        ASSERT_EQ(RewriteSpoolArcs(), 0);
        EXPECT_FALSE(std::filesystem::exists(oldPath));
        EXPECT_EQ(std::filesystem::path(gPlotJob.spoolPath).filename(), "PlexantSpool2.tmp");
        EXPECT_EQ(SpoolContent(), c.rewritten);
        const std::string newPath = gPlotJob.spoolPath;
        CloseSpool();
        // Closing deletes the rewritten spool too, so neither of the two files is left behind.
        EXPECT_FALSE(std::filesystem::exists(newPath));
    }
}

TEST_F(ReplayTest, LongArcRecordsAcrossTheWindowAreRewrittenWhole) {
    // Records of far coordinates are longer than the refill margin; some straddle a refill.
    std::string spool = "PU0,0;PD;";
    std::string expected = spool;
    for (int k = 0; k < 40; ++k) {
        const double v = -12345678.123456 - k;
        char record[512];
        FormatC(record, sizeof record, "ZCAA-1,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf;", v, v, v - 1, v - 2, v - 3, v - 4,
                v - 5, v - 6);
        // Guards the test itself: shorter records would fit in the refill margin and no longer
        // test the case.
        ASSERT_GT(std::string(record).size(), 128u);
        spool += record;
        spool += "PD1,2;";
        // Of the eight values, the start (v, v) and the centre (v - 5, v - 6) drop out, leaving
        // the middle and the end with two decimals.
        expected += Text("ZC%.2f,%.2f,", Read(v - 1), Read(v - 2)) + Text("%.2f,%.2f;", Read(v - 3), Read(v - 4)) +
                    "PD1,2;";
    }
    // More than two windows of text, so the rewrite has to refill while records are still coming.
    ASSERT_GT(spool.size(), 2u * kSpoolWindowSize);
    Spool(spool);
    ASSERT_EQ(RewriteSpoolArcs(), 0);
    EXPECT_EQ(SpoolContent(), expected);
}

TEST_F(ReplayTest, FailedRewriteKeepsTheSpool) {
    Spool("PU0,0;ZCAA1,0,0,1,1,2,0,1,0;");
    const std::string path = gPlotJob.spoolPath;
    // A folder in the way of the second spool file.
    const std::string blocker = std::filesystem::path(path).replace_filename("PlexantSpool2.tmp").string();
    // A folder cannot be opened as a file for writing, so the rewrite fails before it has a second
    // spool to change over to.
    std::filesystem::create_directory(blocker);
    EXPECT_EQ(RewriteSpoolArcs(), FileWriteFailed);
    // After a failure the job must still point to the first spool, with the arc records in it
    // unchanged.
    EXPECT_EQ(std::string(gPlotJob.spoolPath), path);
    EXPECT_EQ(SpoolContent(), "PU0,0;ZCAA1,0,0,1,1,2,0,1,0;");
    // Frees the name, so that a later rewrite can create its file there.
    std::filesystem::remove(blocker);
}

TEST_F(ReplayTest, Hp2xxDrawsEveryCopyOfTheReplayedHpgl) {
    // A square with a full circle inside it, arcs rewritten, then replayed as 2 x 2 copies.
    Use("<kOtherPlotterLeft>", "<HP-GL>", 1);
    Layout(2, 2);
    gSettings->selectionWidth = gSettings->selectionHeight = 20;  // pitches 30 and 25 points
    const double square[][2] = {{100, 100}, {500, 100}, {500, 500}, {100, 500}, {100, 100}};
    const double centre[2] = {300, 300};
    const double radius = 100;
    std::string spool = Text("PU%.2f,%.2f;", square[0][0], square[0][1]);
    for (int k = 1; k < 5; ++k) spool += Text("PD%.2f,%.2f;", square[k][0], square[k][1]);
    // The arc command starts where the pen is, so the pen first goes to the circle's rightmost
    // point, which is the record's start.
    spool += Text("PU%.2f,%.2f;", centre[0] + radius, centre[1]) + "PD;";
    char record[256];
    // Start and end are both (400, 300), which makes this a full circle; the middle is the point
    // opposite, (200, 300).
    FormatC(record, sizeof record, "ZCAA1,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf;", centre[0] + radius, centre[1],
            centre[0] - radius, centre[1], centre[0] + radius, centre[1], centre[0], centre[1]);
    spool += std::string(record) + "PU;";
    Spool(spool);
    ASSERT_EQ(RewriteSpoolArcs(), 0);
    ASSERT_EQ(Replay(), 0);

    testing::TempFolder folder;
    const std::string file = folder.path() + "/job.hpgl";
    // The replay sends copies alone, so the set-up and the choice of a pen are put in front for
    // hp2xx.
    std::ofstream(file, std::ios::binary) << "IN;SP1;" + port_->AllWritten();
    const std::string report = RunCommand("hp2xx -t -m gpt -f " + folder.path() + "/out.gpt " + file + " 2>&1");
    // Proves that hp2xx understood every command; a skipped one could leave a drawing that still
    // looks right.
    ASSERT_NE(report.find("HPGL command(s) ignored: 0"), std::string::npos) << report;

    std::vector<std::pair<double, double>> offsets;  // of each copy, steps
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            offsets.emplace_back(Steps(j * 30.0f) + Steps(0.28346458f), Steps(i * 25.0f) + Steps(0.28346458f));
    // hp2xx writes millimetres from the lowest coordinate: copy (0, 0)'s corner.
    const double minX = 100 + offsets[0].first, minY = 100 + offsets[0].second;
    std::ifstream gpt(folder.path() + "/out.gpt");
    std::string line;
    int onSquare = 0, onCircle = 0;
    std::vector<int> circlePointsPerCopy(4, 0);
    while (std::getline(gpt, line)) {
        if (line.empty() || line[0] == '#') continue;
        double x = 0, y = 0;
        std::istringstream(line) >> x >> y;
        x = x / 0.025 + minX;
        y = y / 0.025 + minY;
        bool placed = false;
        // The squares are 400 steps high and the rows 352.78 apart, so the copies overlap. A point
        // is counted for the first copy that it fits.
        for (size_t k = 0; k < offsets.size() && !placed; ++k) {
            const double lx = x - offsets[k].first, ly = y - offsets[k].second;
            // A point is on the outline if it lies within 0.05 step of a side and also between
            // that side's ends. The second part matters: a stray point on the side's extended line
            // must not pass.
            const bool edge = (std::fabs(lx - 100) < 0.05 || std::fabs(lx - 500) < 0.05) ? ly > 99.95 && ly < 500.05
                              : (std::fabs(ly - 100) < 0.05 || std::fabs(ly - 500) < 0.05) ? lx > 99.95 && lx < 500.05
                                                                                              : false;
            if (edge) {
                ++onSquare;
                placed = true;
            } else if (std::fabs(std::hypot(lx - centre[0], ly - centre[1]) - radius) < 0.5) {
                ++onCircle;
                ++circlePointsPerCopy[k];
                placed = true;
            }
        }
        EXPECT_TRUE(placed) << "a point on no copy: " << x << ", " << y;
    }
    // Five corner points for each of the four squares, the closing one included.
    EXPECT_GE(onSquare, 4 * 5);
    // Counted per copy, so a circle missing from one copy cannot be hidden by the points of the
    // others.
    for (int k = 0; k < 4; ++k) EXPECT_GT(circlePointsPerCopy[k], 8) << "copy " << k << " has no circle";
}

// Runs the sent bytes through the plotter simulator and measures the cut arcs. This shows that the
// rewritten commands mean the right curve, which a comparison of texts alone cannot.
TEST_F(ReplayTest, SimulatorCutsEveryCopyOfTheRewrittenArcsInBothDialects) {
    // A half circle over the top of centre (300, 100), radius 100, as the generator spools it.
    struct Case {
        const char* command;
        plotsim::Dialect dialect;
        std::string spool;
    };
    const std::string e(1, kEtx);
    const char* record = "ZCAA1,200,100,300,200,400,100,300,100";
    const Case cases[] = {
        {"<Korvel-2>", plotsim::Dialect::Korvel2, std::string("PU200,100;PD;") + record + ";PU;"},
        {"<Korvel-1>", plotsim::Dialect::Korvel1, "M200,100" + e + "E0,0" + e + record + e + "O0,0" + e},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        port_ = &InstallFakePortLibrary();
        Use("<kOtherPlotterLeft>", c.command, 1);
        Layout(2, 2);
        Spool(c.spool);
        // Must come before the replay, which does not accept the internal arc records.
        ASSERT_EQ(RewriteSpoolArcs(), 0);
        ASSERT_EQ(Replay(), 0);
        const std::string wire = port_->AllWritten();

        plotsim::SimOptions options;
        options.dialect = c.dialect;
        options.model = plotsim::FindModel("<kOtherPlotterLeft>");
        plotsim::PlotterState sim;
        plotsim::StartPlotter(&sim, options);
        plotsim::BeginConnection(&sim);
        plotsim::FeedPlotter(&sim, wire.data(), wire.size());
        plotsim::EndConnection(&sim);
        plotsim::FinishPlotter(&sim);
        // Anything the simulator remarks on in the bytes counts as a failure, even if the paths
        // come out right.
        for (const plotsim::WireFlag& flag : sim.flags) ADD_FAILURE() << flag.kind << ": " << flag.text;
        ASSERT_EQ(sim.paths.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            const float shift = Steps(0.28346458f);
            // Paths come in the order of sending, along a row first: k % 2 is the column and k / 2
            // the row.
            const double cx = 300 + Steps((k % 2) * 110.0f) + shift;
            const double cy = 100 + Steps((k / 2) * 55.0f) + shift;
            const std::vector<plotsim::Point>& points = sim.paths[static_cast<size_t>(k)].points;
            ASSERT_GT(points.size(), 8u);
            double top = -1e9;
            for (const plotsim::Point& p : points) {
                EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), 100, 0.05) << "copy " << k;
                EXPECT_GE(p.y, cy - 0.05) << "the arc runs over the top";
                top = std::max(top, p.y);
            }
            // The curve is cut as short straight pieces whose corners need not hit the highest
            // point exactly, hence the wider tolerance than for the radius.
            EXPECT_NEAR(top, cy + 100, 0.5);
            // The path must begin at the left end and finish at the right one; the same half
            // circle cut backwards would pass the checks on radius and height.
            EXPECT_NEAR(points.front().x, cx - 100, 0.05);
            EXPECT_NEAR(points.back().x, cx + 100, 0.05);
        }
    }
}

}  // namespace
}  // namespace plexant
