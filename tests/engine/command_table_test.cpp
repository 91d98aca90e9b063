// The command table byte for byte in both columns, and formatted commands of
// each dialect against the bytes they must put on the wire.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/plotter_commands.h"
#include "shell/c_locale.h"
#include "shell/settings_block.h"

namespace plexant {
namespace {

// Checks the plotter command table against a copy written out by hand, then checks that the
// dialect name in the settings picks the right column, and that formatted commands give the
// expected bytes. The fixture points gSettings at a block of its own for each test. CommandFormat
// depends on the dialect held there, so UseDialect has to run before it. CommandFormatIn is given
// its column directly and is used for the job tokens, which are compared by length because one of
// them contains a NUL.
struct GoldenRow {
    int row;
    std::string semicolon;
    std::string etx;
};

// Must stay above kGolden: both are initialised at run time in order of declaration, and the rows
// concatenate this string. Being a std::string is also what makes an expression such as "=" + ETX
// valid.
const std::string ETX = "\x03";

// Every command in both columns, written out apart from the command table:
// one row per command.
const GoldenRow kGolden[kPlotterCommandCount] = {
    {0, "IN;IP0,0,1,1;", "=" + ETX + ETX},
    {1, "ZB1;", ""},
    {2, "PU%.2f,%.2f;", "M%.2f,%.2f" + ETX},
    {3, "PU%f,%f;", "M%f,%f" + ETX},
    {4, "PD%.2f,%.2f;", "D%.2f,%.2f" + ETX},
    {5, "PD%f,%f;", "D%f,%f" + ETX},
    {6, "OH;", "=\r\rU"},
    {7, "!PG%.2f;", ""},
    {8, ";", ETX},
    {9, "JO;", ""},
    {10, "JS%.0f,%.0f;", ""},
    {11, "JS%.0f,%.0f,%d;", ""},
    {12, "JC;", ""},
    {13, "JD%d,%d;", ""},
    {14, "JR%d,%d,%d;", ""},
    {15, "JI%d,%d;", ""},
    {16, "SP%d;", ""},
    {17, "SP%hd;", ""},
    {18, "VS%d,%d;", ""},
    {19, "VS%hd,%hd;", ""},
    {20, "ZF%d,%d;", ""},
    {21, "ZF%hd,%hd;", ""},
    {22, "ZO%.2f;", ""},
    {23, "ZO%f;", ""},
    {24, "ZX%.2f;", ""},
    {25, "ZC%.2f,%.2f,%.2f,%.2f;", "*%d,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f" + ETX},
    {26, "ZC%f,%f,%f,%f;", "*%d,%f,%f,%f,%f,%f,%f" + ETX},
    {27, "PU;", "O0,0" + ETX},
    {28, "PD;", "E0,0" + ETX},
    {29, "PA;", ""},
    {30, "PR;", ""},
    {31, "JA%d,%d;", ""},
    {32, "JP%.2f;", ""},
    {33, "JE;", ""},
    {34, "PR;PU0,0;SP0", ""},
    {35, "AA%.2f,%.2f,%.2f;", ""},
    {36, "AA%f,%f,%f;", ""},
    {37, "ZCAA%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf;", "ZCAA%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf" + ETX},
    {38, "IW%.2f,%.2f,%.2f,%.2f;", ""},
    {39, "ZS%.2f,%.2f,%.2f,%.2f,%.2f,%.2f;", ""},
    {40, "ZS%f,%f,%f,%f,%f,%f;", ""},
    {41, "ZD0,%.1f;", ""},
    {42, "ZD0,%f;", ""},
    {43, "OI;", ""},
    {44, "ZI;", ""},
    {45, "ZG%.1f,%d;", ""},
    {46, "ZG%f,%hd;", ""},
    {47, "DF1;", ""},
    {48, "JZ%d;", ""},
    {49, "JZ%hd;", ""},
    {50, "JM%d;", ""},
    {51, "JM%hd;", ""},
    {52, "JW%d;", ""},
    {53, "JW%hd;", ""},
    {54, "JH;", ""},
    {55, "VS%.1f,%d;", ""},
    {56, "VS%f,%hd;", ""},
    {57, "NR-1;", ""},
    {58, "JV%d;", ""},
    {59, "JV%hd;", ""},
    {60, std::string("GT\x01\x80", 4), ""},
    {61, std::string("GT\x01", 3), ""},
    {62, "JL;", ""},
    {63, "JD%d,%d,%d;", ""},
    {64, "JD%d,%d,%d,%d,%d,%d,%d;", ""},
    {65, "JE%d;", ""},
    {66, "JE%d,%d;", ""},
    {67, "VS%.1f,%d;", ""},
    {68, "VS%f,%hd;", ""},
};

// Gives each test a settings block of its own, so a dialect set by one test cannot reach the next.
class CommandTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = gSettings;
        block_ = std::make_unique<SettingsBlock>();
        gSettings = block_.get();
    }
    // Puts the old pointer back before block_ is destroyed with the fixture; otherwise gSettings
    // would be left pointing at freed memory.
    void TearDown() override { gSettings = saved_; }
    void UseDialect(const char* command) {
        // The size limit cuts a name that is too long and still ends it with a NUL.
        std::snprintf(gSettings->command, sizeof gSettings->command, "%s", command);
    }

    // Not owned here; it is only kept so that TearDown can restore it.
    SettingsBlock* saved_ = nullptr;
    std::unique_ptr<SettingsBlock> block_;
};

TEST_F(CommandTableTest, EveryRowOfBothColumnsMatchesTheProtocol) {
    // If the command count grew without a new row here, the array would be padded with entries for
    // row 0 and empty strings, and those fail against row 0's real command.
    for (const GoldenRow& golden : kGolden) {
        SCOPED_TRACE(golden.row);
        EXPECT_EQ(std::string(PlotterCommandTable[golden.row][SemicolonColumn]), golden.semicolon);
        EXPECT_EQ(std::string(PlotterCommandTable[golden.row][EtxColumn]), golden.etx);
    }
}

TEST_F(CommandTableTest, DialectsPickTheirColumnOnEveryCall) {
    // The dialect changes several times within one test, so a column remembered from the first
    // call would give wrong formats once "<Korvel-1>" is set.
    for (const char* dialect : {"<Korvel-2>", "<HP-GL>", "<Korvel-1>", ""}) {
        UseDialect(dialect);
        // Only this dialect expects the ETX column. Row 2, for example, must be "M%.2f,%.2f" plus
        // ETX here, but "PU%.2f,%.2f;" for "<HP-GL>".
        const bool etx = std::strcmp(dialect, "<Korvel-1>") == 0;
        for (const GoldenRow& golden : kGolden) {
            SCOPED_TRACE(std::string(dialect) + " row " + std::to_string(golden.row));
            // The string is built from a plain char pointer and ends at the first NUL, so the
            // fourth byte of the job end token is not seen here; the token test below covers it.
            EXPECT_EQ(std::string(CommandFormat(golden.row)), etx ? golden.etx : golden.semicolon);
        }
    }
    // One row past the end and a negative row must both give an empty string instead of an access
    // outside the table.
    EXPECT_STREQ(CommandFormat(kPlotterCommandCount), "");
    EXPECT_STREQ(CommandFormat(-1), "");
}

TEST_F(CommandTableTest, JobTokensAreFourBytesWithTheEndTokensNul) {
    // The explicit length makes the comparison cover the whole token, whatever bytes it holds.
    EXPECT_EQ(std::string(CommandFormatIn(SemicolonColumn, CmdJobBegin), kJobTokenLength),
              std::string("\x47\x54\x01\x80", 4));
    // The fourth byte is the NUL. Code that took the length from strlen would send only three
    // bytes.
    EXPECT_EQ(std::string(CommandFormatIn(SemicolonColumn, CmdJobEnd), kJobTokenLength),
              std::string("\x47\x54\x01\x00", 4));
}

// One command formatted as a caller formats it, and the bytes that must result.
struct WireCase {
    const char* dialect;
    int row;
    // Returns the length as snprintf does, without the terminating NUL; the test builds its result
    // from that number.
    std::function<int(const char* format, char* out, size_t size)> format;
    std::string bytes;
};

// For commands without arguments: the text goes through "%s", so it is copied and not read as a
// format.
int Plain(const char* format, char* out, size_t size) { return std::snprintf(out, size, "%s", format); }

TEST_F(CommandTableTest, FormattedCommandsGiveTheWireBytes) {
    // clang-format off
    const WireCase cases[] = {
        {"<Korvel-2>", CmdInitialize, Plain, "IN;IP0,0,1,1;"},
        {"<Korvel-2>", CmdMoveTo, [](const char* f, char* o, size_t n) { return FormatC(o, n, f, 100.0, 200.0); },
         "PU100.00,200.00;"},
        {"<Korvel-2>", CmdDrawTo, [](const char* f, char* o, size_t n) { return FormatC(o, n, f, -0.004, 1234.567); },
         "PD-0.00,1234.57;"},
        {"<Korvel-2>", CmdFeedLength, [](const char* f, char* o, size_t n) { return FormatC(o, n, f, 352.777); },
         "ZX352.78;"},
        {"<Korvel-2>", CmdMarkDistance, [](const char* f, char* o, size_t n) { return FormatC(o, n, f, 8000.4, 6000.6); },
         "JS8000,6001;"},
        {"<Korvel-2>", CmdSpeedDecimal, [](const char* f, char* o, size_t n) { return FormatC(o, n, f, 12.5, 1); },
         "VS12.5,1;"},
        {"<Korvel-2>", CmdZG, [](const char* f, char* o, size_t n) { return FormatC(o, n, f, 0.25, 3); }, "ZG0.2,3;"},
        {"<Korvel-2>", CmdArcCentre, [](const char* f, char* o, size_t n) { return FormatC(o, n, f, 10.0, 20.0, 360.0); },
         "AA10.00,20.00,360.00;"},
        {"<Korvel-2>", CmdMarkSearchExtended,
         [](const char* f, char* o, size_t n) { return FormatC(o, n, f, 5, 5, 3, 0, 0, 2, 1); }, "JD5,5,3,0,0,2,1;"},
        {"<Korvel-2>", CmdPageFeed, [](const char* f, char* o, size_t n) { return FormatC(o, n, f, 2.5); }, "!PG2.50;"},
        {"<HP-GL>", CmdMoveTo, [](const char* f, char* o, size_t n) { return FormatC(o, n, f, 100.0, 200.0); },
         "PU100.00,200.00;"},
        {"<HP-GL>", CmdTerminator, Plain, ";"},
        {"<Korvel-1>", CmdInitialize, Plain, "=\x03\x03"},
        {"<Korvel-1>", CmdMoveTo, [](const char* f, char* o, size_t n) { return FormatC(o, n, f, 100.0, 200.0); },
         "M100.00,200.00\x03"},
        {"<Korvel-1>", CmdDrawTo, [](const char* f, char* o, size_t n) { return FormatC(o, n, f, 1.0, 2.0); },
         "D1.00,2.00\x03"},
        {"<Korvel-1>", CmdArcThrough,
         [](const char* f, char* o, size_t n) { return FormatC(o, n, f, -1, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0); },
         "*-1,1.00,2.00,3.00,4.00,5.00,6.00\x03"},
        {"<Korvel-1>", CmdPenUp, Plain, "O0,0\x03"},
        {"<Korvel-1>", CmdPenDown, Plain, "E0,0\x03"},
        {"<Korvel-1>", CmdQueryArea, Plain, "=\r\rU"},
        {"<Korvel-1>", CmdAutoCut, [](const char* f, char* o, size_t n) { return FormatC(o, n, f, 1, 1); }, ""},
    };
    // clang-format on
    for (const WireCase& c : cases) {
        SCOPED_TRACE(std::string(c.dialect) + " row " + std::to_string(c.row));
        // Has to come before CommandFormat below, which looks the column up at the moment of the
        // call.
        UseDialect(c.dialect);
        char out[256];
        const int length = c.format(CommandFormat(c.row), out, sizeof out);
        // Takes as many bytes as the call reported, so a wrong return value fails the case even
        // when the buffer is right.
        EXPECT_EQ(std::string(out, static_cast<size_t>(length)), c.bytes);
    }
    UseDialect("<Korvel-1>");
    char out[64];
    // "M100.00,200.00" has 14 characters and the ETX makes 15; the terminating NUL is not counted.
    EXPECT_EQ(FormatC(out, sizeof out, CommandFormat(CmdMoveTo), 100.0, 200.0), 15);
}

}  // namespace
}  // namespace plexant
