// The RIP stand-in's checks: each fault it must report, on a good pair made
// faulty one way at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rip/job_checks.h"

namespace {

// Job writes the text of one job file, GoodPair sets a cut and a print job beside the events that
// brought them into the folder, and the tests hand both lists to ripsim::CheckHotFolder and read
// its report. The two halves share one stamp, which stands in their file names and in their data
// type lines. The untouched pair has to pass first, since otherwise a rejected changed pair would
// prove nothing.
constexpr const char* kStamp = "20261215093000123";

// Lines end in CR LF and the job comments sit between %%EndComments and showpage; the changed
// cases find their place by these exact strings. cutLines is used for a cut job only.
std::string Job(bool print, const std::string& colours, const std::string& cutLines) {
    std::string text = "%!PS-Adobe-3.0 EPSF-3.0\r\n%%Title: poster.svg\r\n%%BoundingBox: 0 0 10 10\r\n";
    // With no colours the whole line is left out, rather than written with an empty value.
    if (!colours.empty()) text += "%%DocumentCustomColors: " + colours + "\r\n";
    text += "%%EndComments\r\n";
    const std::string name = std::string(print ? "KRW_PR_01_" : "KRW_CU_01_") + kStamp;
    text += "%OrventoCommentVersion: 2.0\r\n%OrventoDataType: " + name + "\r\n";
    text += "%OrventoCopy: 1 1 9.999839 9.999839\r\n%OrventoOffset: 0.000000 0.000000\r\n";
    text += "%OrventoMirror: 0\r\n%OrventoRotation: 0\r\n%OrventoAutoCut: 1 10.000000 1\r\n";
    text += "%OrventoClampPress: 0 4 4 1\r\n";
    text += print ? "%OrventoWaitTimer: 0\r\n%OrventoDataNo: 1\r\n" : cutLines + "%OrventoSheetFeed: 1\r\n";
    return text + "%OrventoCommentEnd\r\nshowpage\r\n%%EOF\r\n";
}

// The two lists are independent: a case that adds or removes a file leaves the events as they
// were, and the other way round.
struct Folder {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<ripsim::FileEvent> events;
};

// The order is relied on by index: files[0] is the cut job and files[1] the print job, events[2]
// and events[3] their moves to the final names.
Folder GoodPair() {
    const std::string cut = std::string("KRW_CU_01_") + kStamp + ".tvxcps";
    const std::string print = std::string("KRW_PR_01_") + kStamp + ".tvxpps";
    Folder folder;
    folder.files = {{cut, Job(false, "(KRW_CD_0)", "%OrventoCutCondition: KRW_CD_0 [DF] -1 -1 -1.000000\r\n")},
                    {print, Job(true, "", "")}};
    // Both jobs are created under temporary names and then moved, the cut job before the print
    // job.
    folder.events = {{"create", cut + ".tmp-1-a"}, {"create", print + ".tmp-1-b"}, {"moved_to", cut},
                     {"moved_to", print}};
    return folder;
}

TEST(RipsimChecks, EachFaultIsReported) {
    const ripsim::Report good = ripsim::CheckHotFolder(GoodPair().files, GoodPair().events, true, "poster.svg");
    // The message is evaluated only on failure, so the first job's problems are not read for a
    // good pair.
    ASSERT_TRUE(good.complete) << (good.problems.empty() ? good.jobs[0].problems.at(0) : good.problems[0]);
    // Hidden files are none of the RIP's: listed, never a fault.
    Folder hidden = GoodPair();
    hidden.files.push_back({".KRW_PR_01_x.part-h-1-a", "x"});
    const ripsim::Report listed = ripsim::CheckHotFolder(hidden.files, hidden.events, true, "poster.svg");
    EXPECT_TRUE(listed.complete);
    EXPECT_EQ(listed.hidden, (std::vector<std::string>{".KRW_PR_01_x.part-h-1-a"}));
    struct Case {
        const char* name;
        // Changes a fresh good pair in place.
        std::function<void(Folder*)> spoil;
    } cases[] = {
        {"written in place", [](Folder* f) { f->events.insert(f->events.begin(), {"write", f->files[0].first}); }},
        {"print arrived first", [](Folder* f) { std::swap(f->events[2], f->events[3]); }},
        {"a leftover temporary file", [](Folder* f) { f->files.push_back({f->files[0].first + ".tmp-1-a", "x"}); }},
        {"no partner", [](Folder* f) { f->files.pop_back(); }},
        {"print declares a cut colour", [](Folder* f) { f->files[1].second = Job(true, "(KRW_CD_0)", ""); }},
        {"undeclared cut colour", [](Folder* f) {
             // The cut condition still names KRW_CD_0, but the header no longer declares it.
             f->files[0].second = Job(false, "", "%OrventoCutCondition: KRW_CD_0 [DF] -1 -1 -1.000000\r\n");
         }},
        {"LF job comment", [](Folder* f) {
             std::string& bytes = f->files[1].second;
             // The 19 characters replaced include CR and LF, so just this line loses its CR.
             bytes.replace(bytes.find("%OrventoDataNo: 1\r\n"), 19, "%OrventoDataNo: 1\n");
         }},
        {"comma decimal", [](Folder* f) {
             std::string& bytes = f->files[0].second;
             // find stops at the first match, the third number of %OrventoCopy; the fourth keeps
             // its point.
             bytes.replace(bytes.find("9.999839"), 8, "9,999839");
         }},
        {"wrong title", [](Folder* f) {
             std::string& bytes = f->files[1].second;
             bytes.replace(bytes.find("poster.svg"), 10, "other.svgx");
         }},
        {"changed after it appeared", [](Folder* f) { f->events.push_back({"write", f->files[1].first}); }},
        {"a second %%BoundingBox", [](Folder* f) {
             std::string& bytes = f->files[0].second;
             // The added line equals the existing one, so the repetition alone is the fault.
             bytes.insert(bytes.find("%%EndComments"), "%%BoundingBox: 0 0 10 10\r\n");
         }},
        {"a job comment in the header", [](Folder* f) {
             std::string& bytes = f->files[1].second;
             bytes.insert(bytes.find("%%EndComments"), "%OrventoCopy: 9 9 0.000000 0.000000\r\n");
         }},
        {"a job comment after the block", [](Folder* f) {
             std::string& bytes = f->files[1].second;
             // showpage follows %OrventoCommentEnd, so the line lands just outside the block.
             bytes.insert(bytes.find("showpage"), "%OrventoDataNo: 2\r\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder = GoodPair();
        c.spoil(&folder);
        const ripsim::Report report = ripsim::CheckHotFolder(folder.files, folder.events, true, "poster.svg");
        // Only the verdict is checked, not which problem was reported.
        EXPECT_FALSE(report.complete);
    }
}

// Two drawings' halves under one stamp, even with equal boxes: the titles differ.
TEST(RipsimChecks, APairOfTwoDrawingsIsReported) {
    Folder folder = GoodPair();
    std::string& bytes = folder.files[0].second;
    // Only the cut job is renamed; the print job keeps poster.svg.
    bytes.replace(bytes.find("poster.svg"), 10, "sub.svg");
    const ripsim::Report report = ripsim::CheckHotFolder(folder.files, folder.events, true, "");
    EXPECT_FALSE(report.complete);
    // Comparing the whole list also rules out further folder problems.
    EXPECT_EQ(report.problems, (std::vector<std::string>{"pair differs in %%Title"}));
}

}  // namespace
