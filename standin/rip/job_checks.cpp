// The RIP stand-in's checks of job files, pairs and file events, and its
// JSON report.
#include "job_checks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <regex>
#include <set>

namespace ripsim {
namespace {

// Neither this fragment nor the next has a capture group, so splicing them into a rule leaves
// match[1] and match[2] where the rule's own parentheses put them. Exactly six decimals are
// required: "1.500000" fits, "1.5" does not.
const std::string kNumber = R"(-?\d+\.\d{6})";  // %f
const std::string kInt = R"(-?\d+)";

// Reads four bytes, lowest first: 1E 00 00 00 gives 30. There is no bounds check, so the caller
// must know that at + 4 bytes exist.
uint32_t Little32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The lines of text with their line ends (CR LF, CR or LF).
struct TextLine {
    std::string text;
    std::string end;
};
// Joining every text and end in order gives back the input. "a\r\nb" becomes {"a", CR LF} and
// {"b", none}; empty text gives no lines, and a final line end adds no empty line after it.
std::vector<TextLine> SplitLines(const std::string& text) {
    std::vector<TextLine> lines;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
        TextLine line{text.substr(i, j - i), ""};
        if (j < text.size()) {
            // CR LF has to be tried before the single characters, or it would count as two ends
            // with an empty line between them.
            line.end = text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n' ? "\r\n" : text.substr(j, 1);
        }
        i = j + line.end.size();
        // Read before the move below, which leaves line's strings unspecified.
        const bool last = line.end.empty();
        lines.push_back(std::move(line));
        if (last) break;
    }
    return lines;
}

// Searching backwards from position 0 can only match at the start, so a long line is not scanned.
bool Starts(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The names in a DSC list of PostScript strings: "(a) (b)".
void ParseNames(const std::string& text, std::vector<std::string>* names) {
    static const std::regex kName(R"(\(([^)]*)\))");
    for (std::sregex_iterator it(text.begin(), text.end(), kName), end; it != end; ++it) names->push_back((*it)[1]);
}

// Walks the rules and the lines side by side. The cursor moves only when a line matches, so the
// order of the table is the order demanded of the file. The job's kind and name must be set
// beforehand: the kind selects the rules, the name is compared with the data type. Matched lines
// go to job->block, cut colours to job->cutColors.
void CheckBlock(JobFile* job, const std::vector<TextLine>& lines, size_t first) {
    auto problem = [job](const std::string& text) { job->problems.push_back(text); };
    const bool print = job->kind == "print";
    struct Rule {
        std::string pattern;
        bool optional;
        bool repeated;
    };
    const std::string n = kNumber, d = kInt;
    std::vector<Rule> rules = {
        {"%OrventoCommentVersion: 2\\.0", false, false},
        {"%OrventoDataType: (.*)", false, false},
        {"%OrventoCopy: (\\d+) (\\d+) " + n + " " + n, false, false},
        {"%OrventoOffset: " + n + " " + n, false, false},
        {"%OrventoMirror: [01]", false, false},
        {"%OrventoRotation: (0|90|180|270)", false, false},
        {"%OrventoTombo: [12] " + n + " " + n, true, false},
        {"%OrventoTomboBoundingBox: " + n + " " + n + " " + n + " " + n, true, false},
        {"%OrventoAutoCut: [01] " + n + " [01]", false, false},
        {"%OrventoClampPress: [01] [0-4] [0-4] [0-4]", false, false},
    };
    // The two kinds differ only between the shared comments and the end mark. A cut job may have
    // any number of CutCondition lines, including none, but they must stand together before
    // SheetFeed.
    if (print) {
        rules.push_back({"%OrventoWaitTimer: \\d+", false, false});
        rules.push_back({"%OrventoDataNo: 1", false, false});
    } else {
        rules.push_back({"%OrventoCutCondition: (KRW_CD_\\d+) \\[([^\\]]*)\\] " + d + " " + d + " " + n, true, true});
        rules.push_back({"%OrventoSheetFeed: [01]", false, false});
    }
    rules.push_back({"%OrventoCommentEnd", false, false});

    size_t at = first;
    bool tombo = false, tomboBox = false;
    for (const Rule& rule : rules) {
        const std::regex pattern(rule.pattern);
        bool matchedOnce = false;
        while (at < lines.size()) {
            std::smatch match;
            // The whole line must fit, so even a trailing blank counts as malformed. On a mismatch
            // the cursor stays, and the next rule tries the same line.
            if (!std::regex_match(lines[at].text, match, pattern)) break;
            if (lines[at].end != "\r\n") problem("job comment without CR LF: " + lines[at].text);
            // A line with the wrong line end is reported but still accepted. The block therefore
            // holds consecutive lines starting at first, and CheckJobFile relies on its size to
            // know where the block ends.
            job->block.push_back(lines[at].text);
            // The data type is the job's own file name without its extension.
            if (Starts(lines[at].text, "%OrventoDataType: ") && match[1] != job->name.substr(0, job->name.rfind('.')))
                problem("data type differs from the file name: " + std::string(match[1]));
            // The test for more than 0 across must come first, as it keeps the remainder from
            // dividing by 0. With 3 across, a total of 12 passes and 10 is reported.
            if (Starts(lines[at].text, "%OrventoCopy: ") && std::stoi(match[1]) > 0 &&
                std::stol(match[2]) % std::stol(match[1]) != 0)
                problem("copy total not a multiple of the copies across");
            if (Starts(lines[at].text, "%OrventoTombo: ")) tombo = true;
            if (Starts(lines[at].text, "%OrventoTomboBoundingBox: ")) tomboBox = true;
            if (Starts(lines[at].text, "%OrventoCutCondition: ")) {
                job->cutColors.push_back(match[1]);
                // The last alternative takes any other non-empty text without brackets, so an
                // empty code or one containing "[" is what gets reported.
                static const std::regex kTool(R"(DF|PEN|CUT[1-7]|HALF|[^\r\n\[\]]+)");
                if (!std::regex_match(std::string(match[2]), kTool)) problem("bad tool code: " + std::string(match[2]));
            }
            ++at;
            matchedOnce = true;
            if (!rule.repeated) break;
        }
        // An absent optional comment is passed over. An absent required one ends the check, since
        // the later rules would be held against a line already known to be out of place.
        if (!matchedOnce && !rule.optional) {
            problem("missing or malformed job comment: " + rule.pattern + " at: " +
                    (at < lines.size() ? lines[at].text : std::string("<end>")));
            return;
        }
    }
    if (tombo != tomboBox) problem("Tombo and TomboBoundingBox not both present");
}

}  // namespace

// Collects problems rather than stopping at the first, and returns early only where later checks
// would have nothing to work on. A name that does not fit returns with kind still empty, which is
// how CheckHotFolder recognises a foreign file. An empty expectedTitle turns the title comparison
// off.
JobFile CheckJobFile(const std::string& name, const std::string& bytes, const std::string& expectedTitle) {
    JobFile job;
    job.name = name;
    auto problem = [&job](const std::string& text) { job.problems.push_back(text); };
    static const std::regex kJobName(R"(KRW_(PR|CU)_(01|02)_(\d{17})\.(tvxpps|tvxcps))");
    std::smatch match;
    if (!std::regex_match(name, match, kJobName)) {
        problem("not a job file name");
        return job;
    }
    job.kind = match[1] == "PR" ? "print" : "cut";
    job.pair = match[2];
    job.stamp = match[3];
    if ((job.kind == "print") != (match[4] == "tvxpps")) problem("extension does not fit the job kind");

    // The PostScript section: all of a plain file, or what the DOS header says.
    std::string postscript = bytes;
    // An empty file skips this branch and is reported by the header checks further down.
    if (!bytes.empty() && bytes[0] != '%') {
        if (bytes.size() < 30 || static_cast<unsigned char>(bytes[0]) != 0xC5 ||
            static_cast<unsigned char>(bytes[1]) != 0xD0 || static_cast<unsigned char>(bytes[2]) != 0xD3 ||
            static_cast<unsigned char>(bytes[3]) != 0xC6) {
            problem("neither PostScript nor a DOS EPS header");
            return job;
        }
        // Held in 64 bits so that offset plus length cannot wrap: 0xFFFFFFFF + 1 stays above any
        // real file size instead of becoming 0. The last field read ends at byte 27, within the 30
        // bytes checked above.
        const uint64_t psOffset = Little32(bytes, 4), psLength = Little32(bytes, 8);
        const uint64_t sections[][2] = {{psOffset, psLength}, {Little32(bytes, 12), Little32(bytes, 16)},
                                        {Little32(bytes, 20), Little32(bytes, 24)}};
        for (const auto& section : sections) {
            if (section[0] + section[1] > bytes.size()) problem("a DOS header section lies outside the file");
            // An unused section has both fields 0.
            if ((section[0] == 0) != (section[1] == 0)) problem("a DOS header section with offset or length 0 alone");
        }
        // The loop has already reported this. Going on could make substr throw, as it does for an
        // offset past the end.
        if (psOffset + psLength > bytes.size()) return job;
        postscript = bytes.substr(psOffset, psLength);
        // The mark may be followed by a few bytes, such as a line end, but must lie wholly within
        // the last 16. The minimum keeps the subtraction from going below 0 for a shorter section.
        const std::string tail = postscript.substr(postscript.size() - std::min<size_t>(postscript.size(), 16));
        if (tail.find("%%EOF") == std::string::npos) problem("the PostScript length does not end at %%EOF");
    }
    if (!Starts(postscript, "%!PS-Adobe-3.0 EPSF-3.0")) problem("no %!PS-Adobe-3.0 EPSF-3.0 first line");

    const std::vector<TextLine> lines = SplitLines(postscript);
    // The line count stands for "not found", since no line has that index.
    size_t endComments = lines.size();
    int titles = 0, boundingBoxes = 0;
    // Stops at %%EndComments, so a title or bounding box in the body, for instance from embedded
    // artwork, is not counted.
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i].text;
        if (text.size() > 255) problem("header line over 255 bytes");
        if (Starts(text, "%%Title:")) {
            ++titles;
            // Drops the 8 characters of the key and at most one blank: "%%Title: abc" and
            // "%%Title:abc" both give "abc", while a second blank stays part of the title.
            job.title = text.substr(text.size() >= 9 && text[8] == ' ' ? 9 : 8);
        }
        if (Starts(text, "%%BoundingBox:")) {
            ++boundingBoxes;
            job.boundingBox = text.substr(text.find(':') + 1);
        }
        if (Starts(text, "%%DocumentCustomColors:")) {
            ParseNames(text, &job.declaredColors);
            // A colour list may run on over "%%+" lines, and it ends at the first line without
            // that prefix.
            for (size_t k = i + 1; k < lines.size() && Starts(lines[k].text, "%%+"); ++k)
                ParseNames(lines[k].text, &job.declaredColors);
        }
        if (Starts(text, "%%EndComments")) {
            endComments = i;
            break;
        }
    }
    if (titles != 1) problem("not exactly one %%Title: line");
    if (boundingBoxes > 1) problem("more than one %%BoundingBox line");
    for (unsigned char c : job.title) {
        if (c < 0x20 || c == 0x7F) problem("control character in the title");
    }
    if (!expectedTitle.empty() && titles == 1 && job.title != expectedTitle)
        problem("title \"" + job.title + "\" is not \"" + expectedTitle + "\"");
    while (!job.boundingBox.empty() && job.boundingBox[0] == ' ') job.boundingBox.erase(0, 1);
    if (job.boundingBox.empty()) problem("no %%BoundingBox");
    if (endComments == lines.size()) {
        problem("no %%EndComments");
        return job;
    }
    CheckBlock(&job, lines, endComments + 1);
    // Job comments belong in the block alone: one elsewhere was smuggled in.
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool inBlock = i > endComments && i <= endComments + job.block.size();
        if (!inBlock && Starts(lines[i].text, "%Orvento")) problem("job comment outside the block: " + lines[i].text);
    }

    // Declared and described cut colours must agree in both directions: this loop finds those
    // without a CutCondition, the next one finds CutConditions never declared.
    for (const std::string& color : job.declaredColors) {
        const bool cut = Starts(color, "KRW_CD_");
        if (cut && job.kind == "print") problem("print job declares cut colour " + color);
        if (cut && job.kind == "cut" &&
            std::find(job.cutColors.begin(), job.cutColors.end(), color) == job.cutColors.end())
            problem("cut colour " + color + " used without a CutCondition line");
    }
    for (const std::string& color : job.cutColors) {
        if (std::find(job.declaredColors.begin(), job.declaredColors.end(), color) == job.declaredColors.end())
            problem("CutCondition colour " + color + " not declared");
    }
    return job;
}

// Checks each file by itself first, then how the files arrived, then the pairs. Problems of a
// single file stay with its JobFile; those between files or in the events go to the report.
// Without watched the events are only copied into the report, and arrival order is not judged.
Report CheckHotFolder(const std::vector<std::pair<std::string, std::string>>& files,
                      const std::vector<FileEvent>& events, bool watched, const std::string& expectedTitle) {
    Report report;
    auto problem = [&report](const std::string& text) { report.problems.push_back(text); };
    report.events = events;
    std::map<std::string, const JobFile*> byName;
    for (const auto& [name, bytes] : files) {
        if (Starts(name, ".")) report.hidden.push_back(name);
        else report.jobs.push_back(CheckJobFile(name, bytes, expectedTitle));
    }
    // byName keeps pointers into report.jobs, so it is filled only now that the vector has stopped
    // growing.
    for (const JobFile& job : report.jobs) {
        if (job.kind.empty()) problem("leftover or foreign file: " + job.name);
        else byName[job.name] = &job;
    }

    // Arrival: by rename only, never written in place, never changed after.
    std::vector<std::string> arrived;
    if (watched) {
        std::set<std::string> published;
        for (const FileEvent& event : events) {
            // The pattern also covers job files that were seen arriving but are no longer in the
            // folder.
            const bool jobName =
                byName.count(event.name) != 0 ||
                std::regex_match(event.name, std::regex(R"(KRW_(PR|CU)_(01|02)_\d{17}\.(tvxpps|tvxcps))"));
            if (!jobName) continue;
            if (event.kind == "moved_to") {
                if (published.count(event.name)) problem("job file replaced after it appeared: " + event.name);
                published.insert(event.name);
                arrived.push_back(event.name);
            } else if (event.kind == "create" || event.kind == "write") {
                problem("job file " + event.kind + " in place: " + event.name);
            } else if (published.count(event.name)) {
                // Reached for the remaining event kinds, which matter only once the file has been
                // moved into place.
                problem("job file changed after it appeared: " + event.name);
            }
        }
    }

    // Pairs: an "_01_" job has its partner with the same stamp, the cut job first.
    for (const auto& [name, job] : byName) {
        if (job->pair != "01") continue;
        const std::string partner = job->kind == "cut" ? "KRW_PR_01_" + job->stamp + ".tvxpps"
                                                       : "KRW_CU_01_" + job->stamp + ".tvxcps";
        auto other = byName.find(partner);
        if (other == byName.end()) {
            problem("no partner for " + name);
            continue;
        }
        // Both jobs get this far, so a missing partner is noticed from either side. The comparison
        // is made from the cut job alone, or each difference would be reported twice.
        if (job->kind != "cut") continue;
        const JobFile& print = *other->second;
        for (const char* kind : {"%OrventoCopy:", "%OrventoOffset:", "%OrventoMirror:", "%OrventoRotation:",
                                 "%OrventoTombo:", "%OrventoTomboBoundingBox:", "%OrventoAutoCut:",
                                 "%OrventoClampPress:"}) {
            // Gives the first block line of the kind, or an empty string. A comment missing from
            // both jobs thus compares equal, while one present in a single job is a difference.
            auto find = [kind](const JobFile& j) {
                for (const std::string& line : j.block) {
                    if (Starts(line, kind)) return line;
                }
                return std::string();
            };
            if (find(*job) != find(print)) problem(std::string("pair differs in ") + kind);
        }
        if (job->boundingBox != print.boundingBox) problem("pair differs in %%BoundingBox");
        if (job->title != print.title) problem("pair differs in %%Title");
        if (watched) {
            const auto cutAt = std::find(arrived.begin(), arrived.end(), name);
            const auto printAt = std::find(arrived.begin(), arrived.end(), partner);
            // A job with no recorded arrival fails too, since its order cannot be shown.
            if (cutAt == arrived.end() || printAt == arrived.end() || cutAt > printAt)
                problem("cut job did not arrive before its print job: " + name);
        }
    }

    // An empty folder is not complete. The loop below is needed because the problems of single
    // jobs are not in report.problems.
    report.complete = report.problems.empty() && !report.jobs.empty();
    for (const JobFile& job : report.jobs) {
        if (!job.problems.empty()) report.complete = false;
    }
    return report;
}

namespace {

std::string Json(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string JsonList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + Json(items[i]);
    return out + "]";
}

}  // namespace

// Names and values taken from the report pass through Json or JsonList, so quotes in a file name
// or title cannot break the structure. Foreign files are listed among the jobs too, with empty
// kind, pair and stamp.
std::string ReportJson(const Report& report) {
    std::string out = "{\n  \"complete\": " + std::string(report.complete ? "true" : "false") + ",\n";
    out += "  \"problems\": " + JsonList(report.problems) + ",\n  \"hidden\": " + JsonList(report.hidden) +
           ",\n  \"events\": [";
    for (size_t i = 0; i < report.events.size(); ++i) {
        out += std::string(i ? ", " : "") + "{\"kind\": " + Json(report.events[i].kind) +
               ", \"name\": " + Json(report.events[i].name) + "}";
    }
    out += "],\n  \"jobs\": [";
    for (size_t i = 0; i < report.jobs.size(); ++i) {
        const JobFile& j = report.jobs[i];
        // The separator is written before each entry except the first, so no comma trails the last
        // one.
        out += std::string(i ? "," : "") + "\n    {\"name\": " + Json(j.name) + ", \"kind\": " + Json(j.kind) +
               ", \"pair\": " + Json(j.pair) + ", \"stamp\": " + Json(j.stamp) + ", \"title\": " + Json(j.title) +
               ", \"boundingBox\": " + Json(j.boundingBox) + ",\n     \"block\": " + JsonList(j.block) +
               ",\n     \"declaredColors\": " + JsonList(j.declaredColors) + ", \"cutColors\": " +
               JsonList(j.cutColors) + ",\n     \"problems\": " + JsonList(j.problems) + "}";
    }
    return out + "]\n}\n";
}

}  // namespace ripsim
