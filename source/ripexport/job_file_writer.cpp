// The job file writer. Divisions: the title and the job comment block; the
// EPS header (DOS binary header, header comment lines); the file copy with
// its header fix-up; the temporary name and the rename.
//
// The host's EPS is read in three parts: the bytes before the PostScript
// (the DOS binary header and any preview the host put in front), the header
// comment lines up to "%%EndComments", and the rest, copied in blocks. A line
// ends at the first CR LF, lone CR or lone LF and keeps its own line end.
#include "ripexport/job_file_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "art/plot_units.h"
#include "conditions/condition_list.h"
#include "os/user_folders.h"
#include "ripexport/export_leftovers.h"
#include "ripexport/hot_folder.h"
#include "ripexport/rip_export.h"
#include "ripexport/rip_layer_table.h"
#include "shell/c_locale.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "shell/text_copy.h"

namespace plexant {
namespace {

constexpr size_t kBodyBlockSize = 153600;
// The DOS EPS binary header: magic, then little-endian fields.
constexpr size_t kDosHeaderSize = 30;
constexpr unsigned char kDosMagic[4] = {0xC5, 0xD0, 0xD3, 0xC6};
constexpr size_t kPostScriptOffsetAt = 4;
constexpr size_t kPostScriptLengthAt = 8;
constexpr size_t kMetafileOffsetAt = 12;
constexpr size_t kTiffOffsetAt = 20;
constexpr size_t kChecksumAt = 28;
constexpr char kCrLf[] = "\r\n";
// The names the RIP gives its cut colours: never a colour of a print job.
constexpr std::string_view kCutColourPrefix = "KRW_CD_";

// Outside text goes into a job comment line as one line: control characters become "_".
void ReplaceControlCharacters(std::string* text) {
    for (char& c : *text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '_';
    }
}

// ---- Title and job comment block ---------------------------------------------------------

int ClampPressCode(const char* key) {
    struct Level {
        const char* key;
        int code;
    };
    static constexpr Level kLevels[] = {{"<kClampPressHighType>", 4},
                                        {"<kClampPressMiddleType>", 3},
                                        {"<kClampPressLowType>", 2},
                                        {"<kClampPressOffType>", 1}};
    for (const Level& level : kLevels) {
        if (std::strcmp(key, level.key) == 0) return level.code;
    }
    return 0;
}

// The RIP's tool code for a tool text; any other text stays as it is.
const char* RipToolCode(const char* tool) {
    static constexpr const char* kMapped[][2] = {{"CT1", "CUT1"}, {"CT2", "CUT2"}, {"CT3", "CUT3"}, {"CT4", "CUT4"},
                                                 {"CT5", "CUT5"}, {"CT6", "CUT6"}, {"CT7", "CUT7"}, {"HLF", "HALF"}};
    for (const auto& pair : kMapped) {
        if (std::strcmp(tool, pair[0]) == 0) return pair[1];
    }
    return tool;
}

// Moves the line built in *line to the block with its CR LF; a line over
// the DSC limit fails (only a condition's tool text can make one that long).
void EndLine(std::string* block, std::string* line) {
    if (line->size() > kJobLineLimit) RaiseIfError(JobLineTooLong);
    block->append(*line).append(kCrLf);
    line->clear();
}

// A tool text in the brackets of a cut condition line: the job format has no
// escape, and the RIP reads the text up to the first "]", so brackets become "_".
void ReplaceBrackets(std::string* text) {
    for (char& c : *text) {
        if (c == '[' || c == ']') c = '_';
    }
}

void AppendCutConditionLine(std::string* block, const RipLayerTable& table, const RipLayerRecord& record) {
    std::string line;
    char tool[kConditionTextSize] = "DF";
    int16_t speed = -1, press = -1;
    float offset = -1;
    if (table.conditionMode == 2) {
        CopyUtf8Cut(tool, sizeof tool, record.conditionName);
    } else if (table.conditionMode == 1) {
        const int list = CurrentConditionListIndex();
        const int entry = FindCondition(list, record.conditionName);
        if (entry >= ConditionCount(list)) RaiseIfError(UnknownError);
        RaiseIfError(ReadConditionParamText(list, entry, 0, CondTool, tool));
        RaiseIfError(ReadConditionParamShort(list, entry, 0, CondSpeed, &speed));
        RaiseIfError(ReadConditionParamShort(list, entry, 0, CondPress, &press));
        RaiseIfError(ReadConditionParamFloat(list, entry, 0, CondOffset, &offset));
    }
    std::string toolCode = RipToolCode(tool);
    ReplaceControlCharacters(&toolCode);
    ReplaceBrackets(&toolCode);
    AppendFormatC(&line, "%%OrventoCutCondition: %s [%s] %d %d %f", record.cutName, toolCode.c_str(), speed, press,
                  static_cast<double>(offset));
    EndLine(block, &line);
}

// ---- EPS header ------------------------------------------------------------------------------

uint32_t ReadLittle32(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}
void WriteLittle32(unsigned char* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The input file, read through one position.
struct Input {
    std::FILE* file = nullptr;
    long size = 0;
};

// Reads count bytes at position into bytes; the count delivered.
size_t ReadAt(const Input& input, long position, unsigned char* bytes, size_t count) {
    if (std::fseek(input.file, position, SEEK_SET) != 0) RaiseIfError(UnknownError);
    const size_t delivered = std::fread(bytes, 1, count, input.file);
    if (std::ferror(input.file)) RaiseIfError(UnknownError);
    return delivered;
}

// The length of the line at the start of bytes with its line end, or 0 when
// no line end lies within the first kJobLineLimit + 1 bytes delivered.
size_t LineLength(const unsigned char* bytes, size_t delivered) {
    const size_t searched = std::min(delivered, kJobLineLimit + 1);
    for (size_t i = 0; i < searched; ++i) {
        if (bytes[i] == '\n') return i + 1;
        if (bytes[i] == '\r') return i + 1 < delivered && bytes[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return 0;
}

bool StartsWith(const unsigned char* bytes, size_t length, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return length >= n && std::memcmp(bytes, prefix, n) == 0;
}

// The names in parentheses of a DSC colour list line, "(a) (b\) c)" giving "a" and "b) c", escapes resolved.
std::vector<std::string> ListedNames(const unsigned char* bytes, size_t length) {
    std::vector<std::string> names;
    for (size_t i = 0; i < length; ++i) {
        if (bytes[i] != '(') continue;
        std::string name;
        for (++i; i < length && bytes[i] != ')'; ++i) {
            if (bytes[i] != '\\' || i + 1 >= length) {
                name += static_cast<char>(bytes[i]);
                continue;
            }
            ++i;
            int octal = 0, digits = 0;
            for (; digits < 3 && i < length && bytes[i] >= '0' && bytes[i] <= '7'; ++digits, ++i)
                octal = octal * 8 + (bytes[i] - '0');
            if (digits > 0) {
                name += static_cast<char>(octal);
                --i;
            } else {
                name += static_cast<char>(bytes[i]);
            }
        }
        names.push_back(std::move(name));
    }
    return names;
}

// ---- Output ---------------------------------------------------------------------------------

// The job file being written, named in its failures' messages.
struct Output {
    std::FILE* file = nullptr;
    const char* name = "";
};

void WriteAll(const Output& output, const void* bytes, size_t count) {
    if (count != 0 && std::fwrite(bytes, 1, count, output.file) != count)
        RaiseIfError(FileWriteFailure(output.name, errno, WriteFolder::kHotFolder));
}
void Flush(const Output& output) {
    if (std::fflush(output.file) != 0) RaiseIfError(FileWriteFailure(output.name, errno, WriteFolder::kHotFolder));
}

// The binary header of the job: the PostScript grows by grown bytes, so do
// the offsets of the sections behind it; the checksum no longer holds.
void FixUpDosHeader(unsigned char header[kDosHeaderSize], uint32_t grown) {
    const uint32_t psOffset = ReadLittle32(header + kPostScriptOffsetAt);
    const uint32_t psEnd = psOffset + ReadLittle32(header + kPostScriptLengthAt);
    WriteLittle32(header + kPostScriptLengthAt, ReadLittle32(header + kPostScriptLengthAt) + grown);
    for (size_t at : {kMetafileOffsetAt, kTiffOffsetAt}) {
        const uint32_t offset = ReadLittle32(header + at);
        if (offset != 0 && offset >= psEnd) WriteLittle32(header + at, offset + grown);
    }
    if (grown != 0) header[kChecksumAt] = header[kChecksumAt + 1] = 0xFF;
}

// Copies the job from input to output: the bytes before the PostScript, the
// header lines with the title replaced, the block, the rest. A print job
// that lists a colour named as the RIP's cut colours fails.
void CopyJob(const Input& input, const Output& output, const std::string& titleLine, const std::string& block,
             bool printJob) {
    unsigned char first[kDosHeaderSize];
    const size_t got = ReadAt(input, 0, first, sizeof first);
    bool dos = false;
    uint32_t psOffset = 0;
    if (got >= 1 && first[0] != '%') {
        // A binary header must say where its PostScript lies, and all of it must lie in the file.
        if (got < kDosHeaderSize || std::memcmp(first, kDosMagic, sizeof kDosMagic) != 0) RaiseIfError(UnknownError);
        psOffset = ReadLittle32(first + kPostScriptOffsetAt);
        const uint64_t psEnd = uint64_t{psOffset} + ReadLittle32(first + kPostScriptLengthAt);
        if (psOffset < kDosHeaderSize || psEnd > static_cast<uint64_t>(input.size)) RaiseIfError(UnknownError);
        dos = true;
        std::vector<unsigned char> prefix(psOffset);
        if (ReadAt(input, 0, prefix.data(), prefix.size()) != prefix.size()) RaiseIfError(UnknownError);
        WriteAll(output, prefix.data(), prefix.size());
    }

    long position = psOffset;
    unsigned char line[kJobLineLimit + 2];
    bool colourList = false;  // in %%DocumentCustomColors or its continuation lines
    for (;;) {
        const size_t delivered = ReadAt(input, position, line, sizeof line);
        const size_t length = LineLength(line, delivered);
        if (length == 0) RaiseIfError(delivered > kJobLineLimit ? EpsHeaderLineTooLong : UnknownError);
        position += static_cast<long>(length);
        colourList =
            StartsWith(line, length, "%%DocumentCustomColors:") || (colourList && StartsWith(line, length, "%%+"));
        if (printJob && colourList) {
            for (const std::string& name : ListedNames(line, length)) {
                if (name.compare(0, kCutColourPrefix.size(), kCutColourPrefix) == 0)
                    RaiseIfError(ReservedCutColourFailure(name));
            }
        }
        if (StartsWith(line, length, "%%Title:")) WriteAll(output, titleLine.data(), titleLine.size());
        else WriteAll(output, line, length);
        if (StartsWith(line, length, "%%EndComments")) break;
    }
    WriteAll(output, block.data(), block.size());

    static std::vector<unsigned char> body(kBodyBlockSize);
    if (std::fseek(input.file, position, SEEK_SET) != 0) RaiseIfError(UnknownError);
    for (;;) {
        const size_t count = std::fread(body.data(), 1, body.size(), input.file);
        WriteAll(output, body.data(), count);
        if (count < body.size()) break;
    }
    if (std::ferror(input.file)) RaiseIfError(UnknownError);
    Flush(output);

    if (dos) {
        const long outputSize = std::ftell(output.file);
        FixUpDosHeader(first, static_cast<uint32_t>(outputSize - input.size));
        if (std::fseek(output.file, 0, SEEK_SET) != 0)
            RaiseIfError(FileWriteFailure(output.name, errno, WriteFolder::kHotFolder));
        WriteAll(output, first, kDosHeaderSize);
        Flush(output);
    }
}

// ---- Temporary names, the tidy-up and its proof ----------------------------------------

constexpr std::string_view kCutPrefix = "KRW_CU_01_", kPrintPrefix = "KRW_PR_01_";
constexpr std::string_view kCutExtension = ".tvxcps", kPrintExtension = ".tvxpps";
constexpr size_t kStampLength = 17;
constexpr size_t kMarkLimit = 512;           // the longest owner mark a claim holds
constexpr size_t kJobHeaderLimit = 1 << 20;  // the header and job comments a proof reads
constexpr size_t kEofWindow = 32;            // the end of the PostScript that holds %%EOF
// The job comment lines of the layout, which both jobs of a pair carry alike.
constexpr std::string_view kLayoutLines[] = {"%OrventoCopy:",     "%OrventoOffset:",    "%OrventoMirror:",
                                             "%OrventoRotation:", "%OrventoTombo:",     "%OrventoTomboBoundingBox:",
                                             "%OrventoAutoCut:",  "%OrventoClampPress:"};

// The job file's name without its extension.
std::string JobStem(const std::string& jobFile) {
    const size_t dot = jobFile.rfind('.');
    return dot == std::string::npos ? jobFile : jobFile.substr(0, dot);
}

// The stamp of a print job's part of a pair ("KRW_PR_01_" and 17 digits); "" for any other stem.
std::string PairedPrintStamp(const std::string& stem) {
    if (stem.size() != kPrintPrefix.size() + kStampLength || stem.compare(0, kPrintPrefix.size(), kPrintPrefix) != 0)
        return "";
    const std::string stamp = stem.substr(kPrintPrefix.size());
    return stamp.find_first_not_of("0123456789") == std::string::npos ? stamp : "";
}

// What a job file in the hot folder says of itself: whether it is whole,
// and the lines by which the two jobs of one export match.
struct JobSummary {
    bool whole = false;  // its PostScript ends in %%EOF, its DOS header's sections lie in the file
    std::string title, boundingBox, dataType;
    std::vector<std::string> layout;  // the kLayoutLines, in file order
};

bool ReadFully(int fd, unsigned char* bytes, size_t count, off_t at) {
    while (count > 0) {
        const ssize_t n = ::pread(fd, bytes, count, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

// Whether the end of the PostScript is "%%EOF" with nothing but line ends,
// blanks or a Ctrl-D after it.
bool EndsInEof(const unsigned char* tail, size_t length) {
    const std::string_view text(reinterpret_cast<const char*>(tail), length);
    const size_t eof = text.rfind("%%EOF");
    return eof != std::string_view::npos && text.find_first_not_of(" \t\r\n\x04", eof + 5) == std::string_view::npos;
}

// The summary of the job file of that name; false when it is no regular file or cannot be read.
bool SummariseJob(const HotFolder& folder, const std::string& name, JobSummary* job) {
    *job = JobSummary{};
    const int fd = folder.OpenRegular(name);
    if (fd < 0) return false;
    struct stat info{};
    bool read = ::fstat(fd, &info) == 0;
    const uint64_t size = read ? static_cast<uint64_t>(info.st_size) : 0;
    uint64_t psStart = 0, psEnd = size;
    bool sectionsFit = true;
    unsigned char head[kDosHeaderSize] = {};
    if (read && size >= 1 && ReadFully(fd, head, 1, 0) && head[0] != '%') {
        sectionsFit = size >= kDosHeaderSize && ReadFully(fd, head, kDosHeaderSize, 0) &&
                      std::memcmp(head, kDosMagic, sizeof kDosMagic) == 0;
        for (size_t at : {kPostScriptOffsetAt, kMetafileOffsetAt, kTiffOffsetAt}) {
            const uint64_t offset = ReadLittle32(head + at), length = ReadLittle32(head + at + 4);
            if (offset + length > size) sectionsFit = false;
        }
        psStart = ReadLittle32(head + kPostScriptOffsetAt);
        psEnd = psStart + ReadLittle32(head + kPostScriptLengthAt);
        if (psStart < kDosHeaderSize || psEnd > size) sectionsFit = false;
    }
    if (read && sectionsFit && psEnd > psStart) {
        unsigned char tail[kEofWindow];
        const size_t length = static_cast<size_t>(std::min<uint64_t>(kEofWindow, psEnd - psStart));
        job->whole = ReadFully(fd, tail, length, static_cast<off_t>(psEnd - length)) && EndsInEof(tail, length);
    }
    std::vector<unsigned char> text(static_cast<size_t>(std::min<uint64_t>(kJobHeaderLimit,
                                                                           psEnd - std::min(psEnd, psStart))));
    read = read && ReadFully(fd, text.data(), text.size(), static_cast<off_t>(psStart));
    ::close(fd);
    if (!read) return false;

    // The header comments up to %%EndComments, then the job comments up to their end.
    bool inBlock = false, blockEnded = false;
    for (size_t at = 0; at < text.size() && !blockEnded;) {
        size_t length = LineLength(text.data() + at, text.size() - at);
        if (length == 0) break;
        std::string line(reinterpret_cast<const char*>(text.data() + at), length);
        at += length;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        auto after = [&line](std::string_view prefix) { return line.substr(std::min(line.size(), prefix.size())); };
        if (!inBlock) {
            if (line.rfind("%%Title:", 0) == 0 && job->title.empty()) job->title = after("%%Title:");
            if (line.rfind("%%BoundingBox:", 0) == 0 && job->boundingBox.empty())
                job->boundingBox = after("%%BoundingBox:");
            inBlock = line.rfind("%%EndComments", 0) == 0;
            continue;
        }
        if (line.rfind("%OrventoDataType: ", 0) == 0) job->dataType = after("%OrventoDataType: ");
        for (std::string_view kind : kLayoutLines) {
            if (line.rfind(kind, 0) == 0) job->layout.push_back(line);
        }
        blockEnded = line.rfind("%OrventoCommentEnd", 0) == 0;
    }
    job->whole = job->whole && blockEnded;
    return true;
}

// Whether the print part printPart is whole and is the print job of the
// export whose cut job is cutJob: the data types name the two jobs, and
// the title, the bounding box and the layout are the same.
bool IsPrintPartOf(const HotFolder& folder, const std::string& printPart, const std::string& printStem,
                   const std::string& cutJob) {
    JobSummary print, cut;
    if (!SummariseJob(folder, printPart, &print) || !SummariseJob(folder, cutJob, &cut) || !print.whole) return false;
    return print.dataType == printStem && cut.dataType == JobStem(cutJob) && print.title == cut.title &&
           print.boundingBox == cut.boundingBox && print.layout == cut.layout;
}

}  // namespace

// ---- Exported functions ---------------------------------------------------------------------

void TidyHotFolder(const HotFolder& folder) {
    if (!folder.IsOpen()) return;
    const std::vector<std::string> files = folder.RegularFiles();
    const std::set<std::string> names(files.begin(), files.end());
    // Each stamp's claim: the mark of the export that made it.
    std::map<std::string, std::string> claimOwners;
    std::vector<std::string> endedClaims;
    for (const std::string& name : files) {
        std::string pair, stamp, owner;
        if (!ParseJobClaim(name, &pair, &stamp) || !folder.ReadSmallFile(name, kMarkLimit, &owner)) continue;
        claimOwners[pair + "_" + stamp] = owner;
        if (IsEndedOwner(owner)) endedClaims.push_back(name);
    }
    for (const std::string& name : files) {
        JobPart part;
        if (!ParseJobPart(name, &part) || !part.leftOver) continue;
        // A print part whose cut job was published alone follows it, when it is
        // provably whole and the same export's: the stamp's claim is its own, and
        // it matches the cut job. Any other part of an ended export goes.
        const std::string stamp = PairedPrintStamp(part.stem);
        if (!stamp.empty()) {
            const std::string cutJob = std::string(kCutPrefix) + stamp + std::string(kCutExtension);
            const auto claim = claimOwners.find("01_" + stamp);
            if (names.count(cutJob) != 0 && claim != claimOwners.end() && claim->second == part.owner &&
                IsPrintPartOf(folder, name, part.stem, cutJob) &&
                folder.RenameWithoutReplacing(name, part.stem + std::string(kPrintExtension)) == 0)
                continue;
        }
        folder.Remove(name);
    }
    for (const std::string& claim : endedClaims) folder.Remove(claim);
}

std::string JobFileTitle(const std::string& title) {
    std::string clean(title, 0, Utf8PrefixLength(title.c_str(), std::min(title.size(), kJobTitleLimit)));
    ReplaceControlCharacters(&clean);
    return clean;
}

int32_t FormatJobComments(int isPrintJob, const char* jobName, std::string* block) {
    block->clear();
    std::string text;
    const int32_t code = CatchErrors([&] {
        const RipLayerTable& table = gRipLayerTable;
        const SettingsBlock& s = *gSettings;
        std::string line;
        AppendFormatC(&line, "%%OrventoCommentVersion: %.1f", 2.0);
        EndLine(&text, &line);
        AppendFormatC(&line, "%%OrventoDataType: %s", jobName);
        EndLine(&text, &line);
        AppendFormatC(&line, "%%OrventoCopy: %d %lld %f %f", table.ripCopiesX,
                      static_cast<long long>(table.ripCopiesX) * table.ripCopiesY, PointsToMm(s.dylOutputWidthMargin),
                      PointsToMm(s.dylOutputHeightMargin));
        EndLine(&text, &line);
        AppendFormatC(&line, "%%OrventoOffset: %f %f", PointsToMm(table.offsetX), PointsToMm(table.offsetY));
        EndLine(&text, &line);
        AppendFormatC(&line, "%%OrventoMirror: %d", table.mirror);
        EndLine(&text, &line);
        AppendFormatC(&line, "%%OrventoRotation: %d", table.rotation);
        EndLine(&text, &line);
        if (table.registerMarksOn) {
            const RipMarkInfo& marks = gRipMarkInfo;
            AppendFormatC(&line, "%%OrventoTombo: %d %f %f", marks.markType + 1, PointsToMm(marks.markLength),
                                   PointsToMm(marks.markLineWidth));
            EndLine(&text, &line);
            AppendFormatC(&line, "%%OrventoTomboBoundingBox: %f %f %f %f", PointsToMm(marks.marksBox.left),
                                   PointsToMm(marks.marksBox.bottom), PointsToMm(marks.marksBox.right),
                                   PointsToMm(marks.marksBox.top));
            EndLine(&text, &line);
        }
        AppendFormatC(&line, "%%OrventoAutoCut: %d %f %d", s.dylOutputAutoCut, PointsToMm(s.autoCutPosition),
                               s.autoCutLineCut);
        EndLine(&text, &line);
        AppendFormatC(&line, "%%OrventoClampPress: %d %d %d %d", s.dylOutputClampPress,
                               ClampPressCode(s.clampPressPrint), ClampPressCode(s.clampPressCutEnds),
                               ClampPressCode(s.clampPressCutInner));
        EndLine(&text, &line);
        if (isPrintJob) {
            AppendFormatC(&line, "%%OrventoWaitTimer: %d", s.dylOutputWaitTime);
            EndLine(&text, &line);
            AppendFormatC(&line, "%%OrventoDataNo: %d", 1);
            EndLine(&text, &line);
        } else {
            for (const RipLayerRecord& record : table.records) {
                // A cut record's copy without paths has no colour in the job: it needs no condition.
                if (record.cutFlag && record.cutName[0] != '\0') AppendCutConditionLine(&text, table, record);
            }
            AppendFormatC(&line, "%%OrventoSheetFeed: %d", s.dylOutputSheetFeed);
            EndLine(&text, &line);
        }
        line = "%OrventoCommentEnd";
        EndLine(&text, &line);
    });
    if (code == 0) *block = std::move(text);
    return code;
}

int32_t WriteJobFilePart(const char* tempPath, const HotFolder& hot, const std::string& jobFile, int isPrintJob,
                         const char* jobName, const char* title, std::string* partName) {
    partName->clear();
    Input input;
    std::FILE* output = nullptr;
    std::string part;
    const std::string target = hot.PathOf(jobFile);
    const int32_t code = CatchErrors([&] {
        std::string block;
        RaiseIfError(FormatJobComments(isPrintJob, jobName, &block));
        const std::string titleLine = "%%Title: " + JobFileTitle(title) + kCrLf;

        input.file = std::fopen(tempPath, "rb");
        if (input.file == nullptr) RaiseIfError(FileReadFailure(tempPath, errno));
        if (std::fseek(input.file, 0, SEEK_END) != 0 || (input.size = std::ftell(input.file)) < 0)
            RaiseIfError(UnknownError);

        if (!hot.IsOpen()) RaiseIfError(FileWriteFailure(target.c_str(), hot.OpenError(), WriteFolder::kHotFolder));
        const int fd = hot.CreateUnique(JobPartPrefix(JobStem(jobFile)), &part);
        if (fd < 0) RaiseIfError(FileWriteFailure(target.c_str(), errno, WriteFolder::kHotFolder));
        output = ::fdopen(fd, "w+b");
        if (output == nullptr) {
            const int error = errno;
            ::close(fd);
            RaiseIfError(FileWriteFailure(target.c_str(), error, WriteFolder::kHotFolder));
        }
        CopyJob(input, Output{output, target.c_str()}, titleLine, block, isPrintJob != 0);
        // On the disk before its rename: a job published after a crash is whole.
        if (::fsync(::fileno(output)) != 0)
            RaiseIfError(FileWriteFailure(target.c_str(), errno, WriteFolder::kHotFolder));
        const int closed = std::fclose(output);
        output = nullptr;
        if (closed != 0) RaiseIfError(FileWriteFailure(target.c_str(), errno, WriteFolder::kHotFolder));
    });
    if (input.file != nullptr) std::fclose(input.file);
    ::unlink(tempPath);
    if (output != nullptr) std::fclose(output);
    if (code != 0) DiscardJobFile(hot, &part);
    else *partName = std::move(part);
    return code;
}

int32_t PublishJobFile(const HotFolder& hot, const std::string& partName, const std::string& jobFile) {
    const int error = hot.RenameWithoutReplacing(partName, jobFile);
    if (error == 0) return 0;
    hot.Remove(partName);
    return error == EEXIST ? JobNameTaken
                           : FileWriteFailure(hot.PathOf(jobFile).c_str(), error, WriteFolder::kHotFolder);
}

void DiscardJobFile(const HotFolder& hot, std::string* partName) {
    hot.Remove(*partName);
    partName->clear();
}

int32_t WriteJobFile(const char* tempPath, const char* targetPath, int isPrintJob, const char* jobName,
                     const char* title) {
    const std::string target = targetPath;
    const size_t slash = target.rfind('/');
    const HotFolder hot(slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash));
    const std::string jobFile = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string part;
    const int32_t code = WriteJobFilePart(tempPath, hot, jobFile, isPrintJob, jobName, title, &part);
    return code != 0 ? code : PublishJobFile(hot, part, jobFile);
}

}  // namespace plexant
