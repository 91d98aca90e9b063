// The job file writer: the job file's bytes against the host's EPS, the DOS
// header fix-up, the job comment block, failures that leave nothing in the
// hot folder, and ghostscript, epstool and the RIP stand-in on the results.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "conditions/condition_list.h"
#include "host/document/document.h"
#include "host/files/room.h"
#include "rip/job_checks.h"
#include "ripexport/eps_samples.h"
#include "ripexport/export_leftovers.h"
#include "ripexport/hot_folder.h"
#include "ripexport/job_file_writer.h"
#include "ripexport/process_marks.h"
#include "ripexport/rip_export.h"
#include "ripexport/rip_layer_table.h"
#include "shell/errors.h"
#include "shell/settings_block.h"
#include "support/condition_fixture.h"
#include "support/files.h"

namespace plexant::testing {
namespace {

namespace fs = std::filesystem;

// Both names carry the same stamp and differ just in CU against PR. Target adds the ending, so
// .tvxcps goes with the first and .tvxpps with the second when isPrintJob matches the name.
constexpr const char* kCutJob = "KRW_CU_02_20261215093000123";
constexpr const char* kPrintJob = "KRW_PR_02_20261215093000123";

// Reads four bytes as a little-endian number, from the highest byte down: 1E 00 00 00 gives 30.
// The cast to unsigned char matters, since a plain char of 0x80 or more can be negative and would
// then set the upper bits of the value. The caller must make sure that at + 3 is still inside the
// string.
uint32_t Field(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Each test gets its own hot folder and its own place for the host's EPS below the scratch folder.
// The layer table, the mark info and the settings are globals that the writer reads, so a test
// sets them up before it calls Block or Write.
class JobFileTest : public ConditionTest {
protected:
    // The base set-up runs first. The layer table and mark info are then put back to their
    // defaults, so that records or register marks of an earlier test do not show up in this one's
    // comment block. hot_ is just a path until the folder is made here.
    void SetUp() override {
        ConditionTest::SetUp();
        gRipLayerTable = RipLayerTable{};
        gRipMarkInfo = RipMarkInfo{};
        fs::create_directory(hot_);
    }
    void TearDown() override {
        gRipLayerTable = RipLayerTable{};
        ConditionTest::TearDown();
    }

    // A record of the table with a cut colour.
    static RipLayerRecord& AddRecord(const char* cutName, int cutFlag, const char* conditionName = "") {
        // Appends to the global table, so a test that loops over cases clears the records first. A
        // name longer than its field is cut and still ends in a zero byte. Use the returned
        // reference before adding another record, as growing the table may move the ones already
        // there.
        RipLayerRecord& record = gRipLayerTable.records.emplace_back();
        std::snprintf(record.cutName, sizeof record.cutName, "%s", cutName);
        record.cutFlag = cutFlag;
        std::snprintf(record.conditionName, sizeof record.conditionName, "%s", conditionName);
        return record;
    }

    // Formats the block from the globals as they stand at the call. Tests that compare a job file
    // with this text check where the block sits, not what it says; the wording is pinned by the
    // tests further down that compare with literal lines.
    static std::string Block(int isPrintJob, const char* jobName) {
        std::string block;
        EXPECT_EQ(FormatJobComments(isPrintJob, jobName, &block), 0);
        return block;
    }

    // Writes the bytes as the host's EPS and makes the job file from them, in
    // place of the one a case before made; the code.
    int32_t Write(const std::string& input, int isPrintJob, const char* jobName, const std::string& title) {
        // The writer refuses a name that is already taken, so without this removal a second case
        // under the same job name would end in JobNameTaken.
        fs::remove(Target(isPrintJob, jobName));
        WriteFile(temp_, input);
        return WriteJobFile(temp_.c_str(), Target(isPrintJob, jobName).c_str(), isPrintJob, jobName, title.c_str());
    }
    std::string Target(int isPrintJob, const char* jobName) const {
        return hot_ + "/" + jobName + (isPrintJob ? ".tvxpps" : ".tvxcps");
    }
    // Names starting with a dot are listed too, so an empty result also shows that no part or
    // claim was left behind. The order is whatever the file system gives; sort before comparing
    // lists.
    std::vector<std::string> HotFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(hot_)) names.push_back(entry.path().filename().string());
        return names;
    }

    // The base class is built before these members, so scratch_ is ready when they are
    // initialised.
    const std::string hot_ = scratch_.File("hot");
    const std::string temp_ = scratch_.File("host.eps");
};

TEST_F(JobFileTest, CopiesTheHostsFileWithTheTitleReplacedAndTheBlockInserted) {
    // The prefix "%%Note: " is 8 bytes, so 247 more make exactly 255. The failure test below uses
    // 248 and so gets a line of 256 bytes, which is refused.
    const std::string longLine = "%%Note: " + std::string(255 - 8, 'x');  // the longest line a header may hold
    struct Case {
        const char* name;
        EpsSample sample;
    } cases[] = {
        {"CR LF", {}},
        {"CR only", Sample([](EpsSample& s) { s.eol = "\r"; })},
        {"LF only", Sample([](EpsSample& s) { s.eol = "\n"; })},
        {"LF header, CR LF body", Sample([](EpsSample& s) { s.headEol = "\n"; })},
        {"no title line", Sample([](EpsSample& s) { s.title = false; })},
        {"%%EndComments with more text", Sample([](EpsSample& s) { s.endComments = "%%EndCommentsXYZ"; })},
        {"a 255-byte header line", Sample([&](EpsSample& s) { s.extraHeaderLine = longLine; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Write(c.sample.Bytes(), 1, kPrintJob, "poster.svg"), 0);
        const std::string job = ReadFile(Target(1, kPrintJob));
        // Where the sample has no title line, the writer adds none, and the title passed to Write
        // appears nowhere. Where there is one, the new line ends in CR LF even if the header
        // around it uses CR or LF alone.
        EXPECT_EQ(job, c.sample.Expected(c.sample.title ? "poster.svg" : "", Block(1, kPrintJob)));
        // The writer consumes the host's file: it is gone after a success, and the failure test
        // below asks the same after an error.
        EXPECT_FALSE(fs::exists(temp_));
        EXPECT_EQ(HotFiles().size(), 1u);
        const ripsim::JobFile checked = ripsim::CheckJobFile(std::string(kPrintJob) + ".tvxpps", job, "");
        if (c.sample.eol == "\r\n" && c.sample.title) {
            // The message is evaluated only when the check fails, so problems[0] is not touched
            // while the list is empty.
            EXPECT_TRUE(checked.problems.empty()) << checked.problems[0];
        }
        fs::remove(Target(1, kPrintJob));
    }
}

// Control bytes and 0x7F each become one "_", so CR LF gives two and a title cannot start a header
// line of its own. The length limit is 127 bytes: 125 letters and a two-byte character fit
// exactly, while 126 letters and that character would need 128, so the character is dropped whole
// instead of leaving half of it.
TEST_F(JobFileTest, TitleIsFilteredAndCutOnACharacterBoundary) {
    struct Case {
        std::string title;
        std::string written;
    } cases[] = {
        {"a\r\n%%BoundingBox: 0 0 1 1", "a__%%BoundingBox: 0 0 1 1"},
        {"tab\tdel\x7F", "tab_del_"},
        {std::string(126, 'a') + "\xC3\xA9", std::string(126, 'a')},  // é would end at byte 128
        {std::string(125, 'a') + "\xC3\xA9", std::string(125, 'a') + "\xC3\xA9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        ASSERT_EQ(Write(EpsSample{}.Bytes(), 1, kPrintJob, c.title), 0);
        const std::string job = ReadFile(Target(1, kPrintJob));
        EXPECT_EQ(job, EpsSample{}.Expected(c.written, Block(1, kPrintJob)));
        const ripsim::JobFile checked = ripsim::CheckJobFile(std::string(kPrintJob) + ".tvxpps", job, "");
        EXPECT_TRUE(checked.problems.empty()) << checked.problems[0];
        EXPECT_EQ(checked.title, c.written);
    }
}

TEST_F(JobFileTest, FailuresLeaveNothingInTheHotFolder) {
    const std::string list = std::to_string(CurrentConditionListIndex());
    struct Case {
        const char* name;
        std::string input;  // "" : no input file at all
        const char* folder;  // the target's folder below the scratch folder
        int conditionMode;
        const char* media;
        // Cases that give no code expect UnknownError: the missing %%EndComments, the byte-order
        // mark, the bad DOS header and the unknown media.
        int32_t code = UnknownError;
    } cases[] = {
        {"no %%EndComments", Sample([](EpsSample& s) { s.endComments = ""; }).Bytes(), "hot", 0, ""},
        {"a 256-byte header line",
         Sample([](EpsSample& s) { s.extraHeaderLine = "%%Note: " + std::string(248, 'x'); }).Bytes(), "hot", 0, "",
         EpsHeaderLineTooLong},
        {"a byte-order mark", Sample([](EpsSample& s) { s.prefix = "\xEF\xBB\xBF"; }).Bytes(), "hot", 0, ""},
        {"not a DOS header", "\xC5\xD0\xD3\xC7" + std::string(40, '\0'), "hot", 0, ""},
        {"no input", "", "hot", 0, "", FileReadFailed},
        {"no hot folder", EpsSample{}.Bytes(), "missing", 0, "", FileWriteFailed},
        {"unknown media", EpsSample{}.Bytes(), "hot", 1, "Nope"},
        {"media tool text of 255 bytes", EpsSample{}.Bytes(), "hot", 1, "Long", JobLineTooLong},
    };
    // A tool text of 255 bytes is accepted by the condition list itself. It fails only later, when
    // the job comment line has to hold the tool together with the colour name and the other
    // values.
    MakeList(CurrentConditionListIndex(), {"Long"});
    ASSERT_EQ(WriteConditionParam(CurrentConditionListIndex(), 0, 0, CondTool, std::string(255, 'T').c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a single cut record. With conditionMode 0 the record's condition
        // name is not looked up, so the earlier cases reach the failure they are about; with 1 it
        // must name an entry of the current list, which "Long" does and "Nope" does not.
        gRipLayerTable.records.clear();
        gRipLayerTable.conditionMode = c.conditionMode;
        AddRecord("KRW_CD_0", 1, c.media);
        fs::remove(temp_);
        if (!c.input.empty()) WriteFile(temp_, c.input);
        // The path is put together here because Target always points into the hot folder, and one
        // case needs a folder that was never created.
        const std::string target = scratch_.File(c.folder) + "/" + kCutJob + ".tvxcps";
        const int32_t code = WriteJobFile(temp_.c_str(), target.c_str(), 0, kCutJob, "t");
        EXPECT_EQ(code, c.code);
        EXPECT_FALSE(fs::exists(temp_));
        // This covers part files as well as the job file, since HotFiles lists dot names.
        EXPECT_TRUE(HotFiles().empty());
        char text[512];
        // The formatter is given nothing but the code, so the path or limit in the text comes from
        // what the failing call recorded. Ask for the text before another call can fail and record
        // something else.
        FormatErrorText(code, text, sizeof text);
        if (code == FileWriteFailed) {
            EXPECT_NE(std::string(text).find(target), std::string::npos) << text;
        }
        if (code == FileReadFailed) {
            EXPECT_NE(std::string(text).find(temp_), std::string::npos) << text;
        }
        if (code == EpsHeaderLineTooLong) {
            EXPECT_NE(std::string(text).find("255"), std::string::npos) << text;
        }
    }
}

// A colour named as the RIP names cut colours makes the RIP refuse a print
// job: the writer refuses it and names it; a cut job carries its own.
TEST_F(JobFileTest, APrintJobListingACutColourIsRefusedWithItsName) {
    // A %%+ line continues the comment before it. In the second case it extends the custom colour
    // list, so KRW_CD_7 is found and refused; in the third it extends %%CMYKCustomColor, so the
    // same kind of name does no harm. KRW_CD without a number after it is not a reserved name.
    const struct {
        const char* lines;
        int isPrintJob;
        const char* refused;  // "" : written
    } cases[] = {
        {"%%DocumentCustomColors: (KRW_CD_0)", 1, "KRW_CD_0"},
        {"%%DocumentCustomColors: (Red) (Blue)\r\n%%+ (KRW\\137CD_7)", 1, "KRW_CD_7"},  // octal for "_"
        {"%%DocumentCustomColors: (Red)\r\n%%CMYKCustomColor: 0 1 0 0 (Red)\r\n%%+ 0 0 0 1 (KRW_CD_0)", 1, ""},
        {"%%DocumentCustomColors: (KRW_CD)", 1, ""},
        {"%%DocumentCustomColors: (KRW_CD_0)", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        gRipLayerTable.records.clear();
        // The text may hold CR LF inside, so one extraHeaderLine can put several lines into the
        // header.
        const EpsSample sample = Sample([&](EpsSample& s) { s.extraHeaderLine = c.lines; });
        const char* job = c.isPrintJob ? kPrintJob : kCutJob;
        const int32_t code = Write(sample.Bytes(), c.isPrintJob, job, "t");
        if (c.refused[0] == '\0') {
            EXPECT_EQ(code, 0);
            fs::remove(Target(c.isPrintJob, job));
            continue;
        }
        EXPECT_EQ(code, ReservedCutColour);
        EXPECT_TRUE(HotFiles().empty());
        char text[512];
        FormatErrorText(code, text, sizeof text);
        // The comma after the name pins its end: a longer name that merely starts with the
        // expected one would not match.
        EXPECT_NE(std::string(text).find(std::string("colour ") + c.refused + ","), std::string::npos) << text;
    }
}

// A job file appears under its name only where none is: an export of the
// same stamp elsewhere is never replaced, and its own part goes.
TEST_F(JobFileTest, PublishingNeverReplacesAJob) {
    // WriteJobFile is called directly here, because Write would first delete the very file that
    // has to survive.
    WriteFile(Target(1, kPrintJob), "the other export's job");
    WriteFile(temp_, EpsSample{}.Bytes());
    EXPECT_EQ(WriteJobFile(temp_.c_str(), Target(1, kPrintJob).c_str(), 1, kPrintJob, "t"), JobNameTaken);
    EXPECT_EQ(ReadFile(Target(1, kPrintJob)), "the other export's job");
    // One file means that the refused export also took away its own part, which would have been
    // listed beside the job.
    EXPECT_EQ(HotFiles().size(), 1u);
}

// A part that cannot be renamed names the job, the hot folder and the system's reason.
TEST_F(JobFileTest, APublishThatFailsNamesItsCause) {
    // No part of that name exists in the folder, so the rename fails with ENOENT, and that is the
    // reason the message must give.
    const int32_t code = PublishJobFile(HotFolder(hot_), ".gone.part-x", std::string(kPrintJob) + ".tvxpps");
    EXPECT_EQ(code, FileWriteFailed);
    char text[512];
    FormatErrorText(code, text, sizeof text);
    EXPECT_EQ(std::string(text),
              Target(1, kPrintJob) + " could not be written in the hot folder: " + std::strerror(ENOENT));
}

TEST_F(JobFileTest, HeaderLineEndingInTheLastBytesOfAShortFileIsRead) {
    // The whole file is shorter than one header read.
    const std::string tiny = "%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 1 1\r\n%%EndComments\r\n";
    ASSERT_EQ(Write(tiny, 1, kPrintJob, "t"), 0);
    // The file ends right after %%EndComments, so the block becomes its last bytes. There is no
    // title line, so the title "t" leaves no trace.
    EXPECT_EQ(ReadFile(Target(1, kPrintJob)), tiny + Block(1, kPrintJob));
}

TEST_F(JobFileTest, DosHeaderOffsetsFollowThePostScript) {
    const EpsSample sample;
    const std::string tiff = standin::GreyTiff(4, 3, 0x80);
    const std::string metafile(64, 'M');
    struct Case {
        const char* name;
        std::string input;
        // Whether the offset of that section has to grow. A section that is absent keeps the
        // offset it had, although the PostScript became longer.
        bool metafileMoves, tiffMoves;
    } cases[] = {
        {"TIFF behind the PostScript", standin::DosEpsFile(sample.Bytes(), "", tiff), false, true},
        {"metafile and TIFF", standin::DosEpsFile(sample.Bytes(), metafile, tiff), true, true},
        {"no preview", standin::DosEpsFile(sample.Bytes(), "", ""), false, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Little-endian 0x1234 in the header's checksum field. It no longer fits once the bytes
        // change, so the writer must replace it with FF FF, which the DOS EPS format reads as "no
        // checksum", and not copy it.
        c.input[28] = 0x34;  // a checksum of the host's own
        c.input[29] = 0x12;
        ASSERT_EQ(Write(c.input, 1, kPrintJob, "poster.svg"), 0);
        const std::string job = ReadFile(Target(1, kPrintJob));
        // How much the PostScript grew: the block, plus the difference between the two title
        // lines. "poster.svg" and "sample.svg" are both 10 bytes long, so here d is just the size
        // of the block.
        const uint32_t d = static_cast<uint32_t>(job.size() - c.input.size());
        EXPECT_EQ(d, Block(1, kPrintJob).size() + std::strlen("%%Title: poster.svg\r\n") -
                         std::strlen("%%Title: sample.svg\r\n"));
        // The header holds offset and length pairs: PostScript at 4 and 8, metafile at 12 and 16,
        // TIFF at 20 and 24. The PostScript starts directly behind the 30 header bytes. Its length
        // grows by d, the previews behind it move by d, and their own lengths stay as they were.
        EXPECT_EQ(Field(job, 4), 30u);
        EXPECT_EQ(Field(job, 8), Field(c.input, 8) + d);
        EXPECT_EQ(Field(job, 12), Field(c.input, 12) + (c.metafileMoves ? d : 0));
        EXPECT_EQ(Field(job, 20), Field(c.input, 20) + (c.tiffMoves ? d : 0));
        EXPECT_EQ(Field(job, 16), Field(c.input, 16));
        EXPECT_EQ(Field(job, 24), Field(c.input, 24));
        EXPECT_EQ(static_cast<unsigned char>(job[28]), 0xFF);
        EXPECT_EQ(static_cast<unsigned char>(job[29]), 0xFF);
        EXPECT_EQ(job.substr(Field(job, 4), Field(job, 8)), sample.Expected("poster.svg", Block(1, kPrintJob)));
        // Reads each preview through the new offsets and compares it with the one found through
        // the old offsets. An offset moved by too much or too little would fetch other bytes. With
        // no preview the length is 0 and both sides are empty.
        EXPECT_EQ(job.substr(Field(job, 12), Field(job, 16)), c.input.substr(Field(c.input, 12), Field(c.input, 16)));
        EXPECT_EQ(job.substr(Field(job, 20), Field(job, 24)), c.input.substr(Field(c.input, 20), Field(c.input, 24)));
        const ripsim::JobFile checked = ripsim::CheckJobFile(std::string(kPrintJob) + ".tvxpps", job, "poster.svg");
        EXPECT_TRUE(checked.problems.empty()) << checked.problems[0];
    }
}

TEST_F(JobFileTest, BlockOfAPrintJobWithRegisterMarks) {
    // The copy line begins with the copies across and then the total: 3 across and 2 down give "3
    // 6".
    gRipLayerTable.ripCopiesX = 3;
    gRipLayerTable.ripCopiesY = 2;
    // Table and mark lengths are in points and the block is in millimetres, at 25.4 / 72 mm per
    // point: 28.346457 becomes 10, 56.692913 becomes 20 and 1.417323 becomes 0.5.
    gRipLayerTable.offsetX = 28.346457f;
    gRipLayerTable.offsetY = 0;
    gRipLayerTable.mirror = 1;
    gRipLayerTable.rotation = 90;
    gRipLayerTable.registerMarksOn = 1;
    gRipMarkInfo.markType = 1;
    gRipMarkInfo.markLength = 56.692913f;
    gRipMarkInfo.markLineWidth = 1.417323f;
    // The block prints the box in another order than the struct holds it: 283.46457, given second,
    // is written last as 100, after the 200 that comes from 566.92913.
    gRipMarkInfo.marksBox = {0, 283.46457f, 566.92913f, 0};
    gSettings->dylOutputWaitTime = 12;
    gSettings->dylOutputClampPress = 1;
    EXPECT_EQ(Block(1, "KRW_PR_01_20261215093000123"),
              "%OrventoCommentVersion: 2.0\r\n"
              "%OrventoDataType: KRW_PR_01_20261215093000123\r\n"
              "%OrventoCopy: 3 6 9.999839 9.999839\r\n"
              "%OrventoOffset: 10.000000 0.000000\r\n"
              "%OrventoMirror: 1\r\n"
              "%OrventoRotation: 90\r\n"
              "%OrventoTombo: 2 20.000000 0.500000\r\n"
              "%OrventoTomboBoundingBox: 0.000000 0.000000 200.000000 100.000000\r\n"
              "%OrventoAutoCut: 1 10.000000 1\r\n"
              "%OrventoClampPress: 1 4 4 1\r\n"
              "%OrventoWaitTimer: 12\r\n"
              "%OrventoDataNo: 1\r\n"
              "%OrventoCommentEnd\r\n");
}

// The mode decides where a cut line's values come from. Mode 0 ignores the record's condition name
// and writes [DF] with -1 for each value. Mode 1 looks the name up in the current condition list
// and takes tool, speed, press and offset from there. Mode 2 takes the name itself as the tool and
// leaves the values at -1. Tool codes are translated on the way: CT2 becomes CUT2 and HLF becomes
// HALF.
TEST_F(JobFileTest, CutConditionLinesByMode) {
    const int list = CurrentConditionListIndex();
    MakeList(list, {"Vinyl"});
    ASSERT_EQ(WriteConditionParam(list, 0, 0, CondTool, "CT2"), 0);
    ASSERT_EQ(WriteConditionParam(list, 0, 0, CondSpeed, "30"), 0);
    ASSERT_EQ(WriteConditionParam(list, 0, 0, CondPress, "120"), 0);
    ASSERT_EQ(WriteConditionParam(list, 0, 0, CondOffset, "0.25"), 0);
    struct Case {
        int mode;
        const char* lines;
    } cases[] = {
        {0,
         "%OrventoCutCondition: KRW_CD_0 [DF] -1 -1 -1.000000\r\n"
         "%OrventoCutCondition: KRW_CD_2 [DF] -1 -1 -1.000000\r\n"},
        {1,
         "%OrventoCutCondition: KRW_CD_0 [CUT2] 30 120 0.250000\r\n"
         "%OrventoCutCondition: KRW_CD_2 [CUT2] 30 120 0.250000\r\n"},
        {2,
         "%OrventoCutCondition: KRW_CD_0 [HALF] -1 -1 -1.000000\r\n"
         "%OrventoCutCondition: KRW_CD_2 [PEN] -1 -1 -1.000000\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        gRipLayerTable.records.clear();
        gRipLayerTable.conditionMode = c.mode;
        // The same field holds an entry of the condition list in mode 1 and a tool code in mode 2,
        // so the text has to change with the mode.
        AddRecord("KRW_CD_0", 1, c.mode == 1 ? "Vinyl" : "HLF");
        AddRecord("KRW_CD_1", 0, c.mode == 1 ? "Vinyl" : "CT1");  // not cut: no line
        AddRecord("KRW_CD_2", 1, c.mode == 1 ? "Vinyl" : "PEN");
        const std::string block = Block(0, kCutJob);
        const size_t from = block.find("%OrventoClampPress:");
        // Steps over the clamp line and its CR LF. Everything from there to the end of the block
        // is then compared, so an extra or misplaced line fails as well as a wrong one.
        const size_t lines = block.find("\r\n", from) + 2;
        EXPECT_EQ(block.substr(lines), std::string(c.lines) + "%OrventoSheetFeed: 1\r\n%OrventoCommentEnd\r\n");
    }
}

// Each case changes a few globals and looks for the line that results. Tool codes are matched with
// their case: CT7 becomes CUT7, but ct1 is written as it is. Line ends, 0x7F and square brackets
// inside a tool become "_", so that the tool cannot end its line or its own brackets early.
TEST_F(JobFileTest, SingleLines) {
    struct Case {
        const char* name;
        // A plain function pointer, which a lambda without captures converts to. A case can
        // therefore work only through globals and static helpers such as AddRecord.
        void (*set)();
        int isPrintJob;
        const char* line;
    } cases[] = {
        {"tool CT7", [] { AddRecord("KRW_CD_0", 1, "CT7"); }, 0,
         "%OrventoCutCondition: KRW_CD_0 [CUT7] -1 -1 -1.000000"},
        {"tool ct1 kept", [] { AddRecord("KRW_CD_0", 1, "ct1"); }, 0,
         "%OrventoCutCondition: KRW_CD_0 [ct1] -1 -1 -1.000000"},
        {"line ends in the tool", [] { AddRecord("KRW_CD_0", 1, "T\r\n%OrventoCopy: 9\x7F"); }, 0,
         "%OrventoCutCondition: KRW_CD_0 [T__%OrventoCopy: 9_] -1 -1 -1.000000"},
        // The RIP reads the tool up to the first "]".
        {"brackets in the tool", [] { AddRecord("KRW_CD_0", 1, "A]B [C"); }, 0,
         "%OrventoCutCondition: KRW_CD_0 [A_B _C] -1 -1 -1.000000"},
        {"clamp keys",
         [] {
             // The keys become numbers, in the order print, cut ends, cut inner: the middle type
             // gives 3, the low type 2, and a key that is not known 0. That makes the "3 2 0" at
             // the end of the expected line.
             std::strcpy(gSettings->clampPressPrint, "<kClampPressMiddleType>");
             std::strcpy(gSettings->clampPressCutEnds, "<kClampPressLowType>");
             std::strcpy(gSettings->clampPressCutInner, "<kSomethingElse>");
         },
         1, "%OrventoClampPress: 0 3 2 0"},
        {"no cut record", [] {}, 0, "%OrventoClampPress: 0 4 4 1\r\n%OrventoSheetFeed: 1"},
        {"no auto cut, sheet feed off",
         [] {
             // These two switches are the first and last figures of the auto cut line, which turn
             // from 1 to 0. The 10.000000 between them stays.
             gSettings->dylOutputAutoCut = 0;
             gSettings->autoCutLineCut = 0;
             gSettings->dylOutputSheetFeed = 0;
         },
         0, "%OrventoAutoCut: 0 10.000000 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Order matters: settings and table go back to their defaults first, then mode 2 is chosen
        // so that a condition name is written as the tool, and only then does the case make its
        // changes.
        SetFactoryDefaults();
        gRipLayerTable = RipLayerTable{};
        gRipLayerTable.conditionMode = 2;
        c.set();
        // The line end is part of the search, so a line that goes on after the expected text does
        // not pass.
        EXPECT_NE(Block(c.isPrintJob, kCutJob).find(std::string(c.line) + "\r\n"), std::string::npos)
            << Block(c.isPrintJob, kCutJob);
    }
}

TEST_F(JobFileTest, OnlyCutRecordsWithACutColourGetACutCondition) {
    AddRecord("", 1);  // its cut copy held nothing to cut
    AddRecord("KRW_CD_1", 1);
    // The record without a colour gets no line, and no name is made up for it from its place in
    // the table. The next record keeps its own KRW_CD_1, and its line is followed directly by the
    // sheet feed line.
    const std::string block = Block(0, kCutJob);
    EXPECT_EQ(block.find("KRW_CD_0"), std::string::npos) << block;
    EXPECT_NE(block.find("%OrventoCutCondition: KRW_CD_1 [DF] -1 -1 -1.000000\r\n%OrventoSheetFeed: 1\r\n"),
              std::string::npos)
        << block;
}

// What exports cut short left: the print part of a cut job published alone
// follows it when it is whole and the same export's (its claim, and the
// title, bounding box and layout of the cut job); other parts and claims of
// ended processes (a process id taken since by another process among them)
// go; running processes' parts, those of another machine of this host name
// or of a mark that cannot tell machines apart, every job file (a lone cut
// job too: the RIP may have taken its print job), links and everything else
// stay.
TEST_F(JobFileTest, TidyingMendsWhatInterruptedExportsLeft) {
    // A child that has ended and been waited for gives a process id that no longer belongs to that
    // process. _exit leaves without running the test program's exit handlers or flushing its
    // buffers a second time.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string host = HostName(), machine = MachineOf(ExportOwnerMark());
    // An owner mark is host, machine, process id and process start, joined by "-". The ended marks
    // differ from a live one in the last two. otherEnded has the same id with another start and so
    // counts as a different export.
    const std::string ended = host + "-" + machine + "-" + std::to_string(child) + "-12345";
    const std::string otherEnded = host + "-" + machine + "-" + std::to_string(child) + "-12346";
    const std::string running = ExportOwnerMark();
    // The id is this process's, the start is not.
    const std::string reused =
        host + "-" + machine + "-" + std::to_string(getpid()) + "-" + ProcessStartOf(getpid()) + "1";
    // The process id means nothing on this machine when the machine part differs, so files with
    // this mark must stay although that id has ended here.
    const std::string elsewhere = host + "-m0123456789abcdef-" + std::to_string(child) + "-12345";
    const std::string before = host + "-" + std::to_string(child) + "-12345";  // no machine in the mark

    const std::string side = scratch_.File("side");
    fs::create_directories(side);
    // The job file the writer makes of the sample for that job name.
    auto job = [&](const std::string& name, const std::string& title, const std::string& input) {
        const bool print = name.rfind("KRW_PR_", 0) == 0;
        const std::string target = side + "/" + name + (print ? ".tvxpps" : ".tvxcps");
        WriteFile(temp_, input);
        EXPECT_EQ(WriteJobFile(temp_.c_str(), target.c_str(), print, name.c_str(), title.c_str()), 0);
        const std::string bytes = ReadFile(target);
        fs::remove(target);
        return bytes;
    };
    const std::string eps = EpsSample{}.Bytes();
    std::string taller = eps;
    // The replacement is as long as the text it replaces, so the two drawings differ in their
    // bounding box and not in their size.
    taller.replace(taller.find("0 0 100 50"), 10, "0 0 100 60");
    const std::string dos = standin::DosEpsFile(eps, "", standin::GreyTiff(4, 3, 0x80));
    // Gives 17 digits, as many as the stamps in the job names above: stamp(1) is
    // 10000000000000001.
    auto stamp = [](int n) { return std::to_string(10000000000000000 + n); };
    auto cutJob = [](const std::string& s) { return "KRW_CU_01_" + s + ".tvxcps"; };
    auto printStem = [](const std::string& s) { return "KRW_PR_01_" + s; };
    // A part is hidden behind a leading dot and carries its owner's mark in its name. A claim
    // carries the mark as its content, and its name leaves out CU and PR, so one claim stands for
    // both jobs of a stamp.
    auto part = [](const std::string& stem, const std::string& mark) {
        return "." + stem + ".part-" + mark + "-a1b2c3";
    };
    auto claim = [](const std::string& s) { return ".KRW_01_" + s + ".claim"; };
    auto cut = [&](int n) { return job("KRW_CU_01_" + stamp(n), "poster.svg", eps); };
    auto print = [&](int n, const std::string& title = "poster.svg", const std::string& input = "") {
        return job(printStem(stamp(n)), title, input.empty() ? eps : input);
    };
    // The mirror setting is on just while this print part is made. Its cut job is made later with
    // mirror 0, so their layouts disagree and the part must not be published.
    gRipLayerTable.mirror = 1;
    const std::string mirrored = print(5);
    gRipLayerTable.mirror = 0;
    // The last three lines of the sample take 28 bytes, so dropping 40 also cuts into the drawing
    // line before them. The header stays whole, so title, box and layout still match and only the
    // missing end gives the part away.
    const std::string whole = print(1), shortened = print(2).substr(0, print(2).size() - 40);
    std::string dosShort = print(19, "poster.svg", dos);
    dosShort.resize(dosShort.size() - 10);  // the TIFF preview cut: it ends outside the file

    struct File {
        std::string name, bytes;
        // Whether the file is still there under this same name afterwards. A print part that gets
        // published counts as gone, and its new name is listed in expected instead.
        bool stays;
    };
    const std::vector<File> files = {
        {cutJob(stamp(1)), cut(1), true},  // its own whole print part follows it
        {part(printStem(stamp(1)), ended), whole, false},
        {claim(stamp(1)), ended, false},
        {cutJob(stamp(2)), cut(2), true},  // a print part cut short
        {part(printStem(stamp(2)), ended), shortened, false},
        {claim(stamp(2)), ended, false},
        {cutJob(stamp(3)), cut(3), true},  // another drawing's
        {part(printStem(stamp(3)), ended), print(3, "big.svg"), false},
        {claim(stamp(3)), ended, false},
        {cutJob(stamp(4)), cut(4), true},  // another bounding box
        {part(printStem(stamp(4)), ended), print(4, "poster.svg", taller), false},
        {claim(stamp(4)), ended, false},
        {cutJob(stamp(5)), cut(5), true},  // another layout
        {part(printStem(stamp(5)), ended), mirrored, false},
        {claim(stamp(5)), ended, false},
        {cutJob(stamp(6)), cut(6), true},  // the stamp another export's: its cut job may be that one's
        {part(printStem(stamp(6)), ended), print(6), false},
        {claim(stamp(6)), otherEnded, false},
        {cutJob(stamp(7)), cut(7), true},  // no claim: not provably the cut job's partner
        {part(printStem(stamp(7)), ended), print(7), false},
        {cutJob(stamp(8)), cut(8), true},  // the writer's id taken since by another process
        {part(printStem(stamp(8)), reused), print(8), false},
        {claim(stamp(8)), reused, false},
        {part(printStem(stamp(9)), ended), print(9), false},  // its cut job a link (below)
        {claim(stamp(9)), ended, false},
        {cutJob(stamp(10)), cut(10), true},  // being written
        {part(printStem(stamp(10)), running), print(10), true},
        {claim(stamp(10)), running, true},
        {cutJob(stamp(11)), cut(11), true},  // another machine's of this host name
        {part(printStem(stamp(11)), elsewhere), print(11), true},
        {claim(stamp(11)), elsewhere, true},
        {cutJob(stamp(12)), cut(12), true},  // a mark that cannot tell machines apart
        {part(printStem(stamp(12)), before), print(12), true},
        {cutJob(stamp(13)), cut(13), true},  // alone: the RIP may have taken its print job
        {part("KRW_CU_01_" + stamp(14), ended), cut(14), false},
        {part(printStem(stamp(15)), ended), print(15), false},  // its cut job was never published
        {part("plexant-probe", ended), "", false},
        {cutJob(stamp(16)), cut(16), true},  // a print job there already is not replaced
        {printStem(stamp(16)) + ".tvxpps", "the RIP's", true},
        {part(printStem(stamp(16)), ended), print(16), false},
        {claim(stamp(16)), ended, false},
        {claim(stamp(17)), "", true},        // its maker ended before its mark: whose is not known
        {cutJob(stamp(19)), cut(19), true},  // a DOS print part with its TIFF preview cut short
        {part(printStem(stamp(19)), ended), dosShort, false},
        {claim(stamp(19)), ended, false},
        {cutJob(stamp(20)), cut(20), true},  // a whole DOS print part
        {part(printStem(stamp(20)), ended), print(20, "poster.svg", dos), false},
        {claim(stamp(20)), ended, false},
        {"KRW_CU_02_" + stamp(7) + ".tvxcps", cut(7), true},
        {"notes.txt", "mine", true},
        {".settings", "mine", true},
    };
    // The three parts that become print jobs: the plain one, the one whose process id was taken
    // since by another process, and the whole DOS file. In each of them the claim's mark equals
    // the mark in the part's name.
    std::vector<std::string> expected = {printStem(stamp(1)) + ".tvxpps", printStem(stamp(8)) + ".tvxpps",
                                         printStem(stamp(20)) + ".tvxpps"};
    for (const File& file : files) {
        WriteFile(hot_ + "/" + file.name, file.bytes);
        if (file.stays) expected.push_back(file.name);
    }
    // Links are never followed: one named as a part to a user's file, a cut job's to a whole one elsewhere.
    WriteFile(side + "/user.txt", whole);
    // This cut job matches its print part and claim in every way but one: in the hot folder it is
    // only a link. The part is therefore deleted and not published.
    WriteFile(side + "/cut.tvxcps", cut(9));
    const std::vector<std::pair<std::string, std::string>> links = {{part(printStem(stamp(18)), ended),
                                                                     side + "/user.txt"},
                                                                    {cutJob(stamp(9)), side + "/cut.tvxcps"}};
    for (const auto& [name, target] : links) {
        fs::create_symlink(target, hot_ + "/" + name);
        expected.push_back(name);
    }
    TidyHotFolder(HotFolder(hot_));
    std::vector<std::string> left = HotFiles();
    // Both lists are sorted because a directory gives its names in no fixed order. Comparing them
    // whole finds files wrongly deleted as well as files wrongly left.
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    // The published job must be the part byte for byte, since tidying gives it its final name and
    // changes nothing in it.
    EXPECT_EQ(ReadFile(hot_ + "/" + printStem(stamp(1)) + ".tvxpps"), whole);
    EXPECT_EQ(ReadFile(hot_ + "/" + printStem(stamp(16)) + ".tvxpps"), "the RIP's");
    EXPECT_EQ(ReadFile(side + "/user.txt"), whole);
    // What was published is what the RIP takes.
    std::vector<std::pair<std::string, std::string>> pairs;
    // Each published print job is handed over together with its cut job, as the report is complete
    // only when the pairs are.
    for (int n : {1, 8, 20})
        for (const std::string& name : {cutJob(stamp(n)), printStem(stamp(n)) + ".tvxpps"})
            pairs.emplace_back(name, ReadFile(hot_ + "/" + name));
    const ripsim::Report report = ripsim::CheckHotFolder(pairs, {}, false, "poster.svg");
    EXPECT_TRUE(report.complete);
}

// ghostscript and epstool take the job file as they take the host's file,
// and render it to the same pixels.
TEST_F(JobFileTest, GhostscriptAndEpstoolAcceptTheJobFile) {
    if (std::system("command -v gs >/dev/null") != 0) GTEST_SKIP() << "no ghostscript";
    const bool epstool = std::system("command -v epstool >/dev/null") == 0;
    const EpsSample sample;
    // With a cut record in the table the block also holds a cut condition line, so the tools see
    // that kind of line too.
    AddRecord("KRW_CD_0", 1);
    struct Case {
        const char* name;
        std::string input;
    } cases[] = {
        {"plain", sample.Bytes()},
        {"LF only", Sample([](EpsSample& s) { s.eol = "\n"; }).Bytes()},
        {"DOS with TIFF", standin::DosEpsFile(sample.Bytes(), "", standin::GreyTiff(4, 3, 0x80))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of its own is needed for the comparison, as Write's input file is gone once the
        // job is written.
        const std::string original = scratch_.File("original.eps");
        WriteFile(original, c.input);
        ASSERT_EQ(Write(c.input, 0, kCutJob, "poster.svg"), 0);
        const std::string job = Target(0, kCutJob);
        const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE ";
        // Ghostscript is quiet with -q when all goes well, and its error output is captured too,
        // so any text here is a warning or an error.
        EXPECT_EQ(RunCommand(gs + "-sDEVICE=nullpage '" + job + "' 2>&1"), "");
        const std::string png = scratch_.File("job.png"), originalPng = scratch_.File("original.png");
        // At 72 dots per inch, cropped to the bounding box, one point is one pixel: the sample
        // gives a picture of 100 by 50.
        ASSERT_EQ(std::system((gs + "-dEPSCrop -r72 -sDEVICE=png16m -o '" + png + "' '" + job + "'").c_str()), 0);
        ASSERT_EQ(
            std::system((gs + "-dEPSCrop -r72 -sDEVICE=png16m -o '" + originalPng + "' '" + original + "'").c_str()),
            0);
        // Device and options are the same for both files, so equal drawings give equal PNG files
        // and the bytes can be compared directly.
        EXPECT_EQ(ReadFile(png), ReadFile(originalPng));
        if (epstool) {
            EXPECT_EQ(std::system(("epstool --test-eps '" + job + "' >/dev/null 2>&1").c_str()), 0);
            // A plain EPS starts with "%", a DOS one with its binary header. Only the DOS case has
            // a preview to extract.
            if (c.input[0] != '%') {
                const std::string tiff = scratch_.File("preview.tif");
                EXPECT_EQ(
                    std::system(("epstool --extract-preview '" + job + "' '" + tiff + "' >/dev/null 2>&1").c_str()), 0);
                if (std::system("command -v tiffinfo >/dev/null") == 0) {
                    // The size is the 4 by 3 given to GreyTiff. An independent tool finds the
                    // preview through the moved offset, so this does not rest on the test's own
                    // reading of the header.
                    EXPECT_NE(RunCommand("tiffinfo '" + tiff + "' 2>&1").find("Image Width: 4 Image Length: 3"),
                              std::string::npos);
                }
            }
        }
        fs::remove(job);
    }
}

}  // namespace
}  // namespace plexant::testing
