// The job files of the RIP's hot folder: the host's EPS with the document
// title, a block of job comments after the header comments and the DOS
// binary header's offsets fixed up. A job file appears under its final name
// only by a rename once it is complete, so the RIP never reads a part.
#pragma once
#include <cstdint>
#include <string>

namespace plexant {

// The longest header line the job file holds, line end excluded.
constexpr size_t kJobLineLimit = 255;
// The longest title, in bytes.
constexpr size_t kJobTitleLimit = 127;

// The title as the job file carries it: control characters replaced by "_",
// cut to kJobTitleLimit bytes at a character boundary.
std::string JobFileTitle(const std::string& title);

// The job comment block of a print (isPrintJob 1) or cut job from
// gRipLayerTable, gRipMarkInfo and gSettings; every line ends in CR LF. A
// cut job has a cut condition line for every cut record with a cut colour.
// (frame) UnknownError for a media that cannot be read, JobLineTooLong for a
// line over kJobLineLimit.
int32_t FormatJobComments(int isPrintJob, const char* jobName, std::string* block);

// Makes the job file for targetPath from the EPS at tempPath under a hidden
// temporary name beside targetPath (*partPath, JobPartPattern), which the
// RIP ignores, and syncs it to the disk; tempPath is deleted in every case.
// On failure nothing is left in the folder and *partPath is empty. (frame)
// UnknownError for an input that is not EPS or whose header comments do not
// end; EpsHeaderLineTooLong for a header line over kJobLineLimit;
// ReservedCutColour for a print job that lists a colour named "KRW_CD_...";
// the file error of a failed read or write, naming the file.
int32_t WriteJobFilePart(const char* tempPath, const char* targetPath, int isPrintJob, const char* jobName,
                         const char* title, std::string* partPath);
// Gives a complete part its final name, never over a file of that name
// (JobNameTaken then); on failure the part is deleted.
int32_t PublishJobFile(const std::string& partPath, const char* targetPath);
void DiscardJobFile(std::string* partPath);

// Mends the hot folder after exports that were cut short (a process killed
// or a machine that went down): the print part of a cut job published alone
// ("KRW_CU_01_" and a 17-digit stamp) is published after it, and every other
// part this machine's ended processes left is removed. Parts that running
// processes write, here or on other machines, and every job file stay: a
// cut job without a print part may be one whose print job the RIP has
// taken, or the user's.
void TidyHotFolder(const std::string& folder);

// WriteJobFilePart and PublishJobFile in one. (frame)
int32_t WriteJobFile(const char* tempPath, const char* targetPath, int isPrintJob, const char* jobName,
                     const char* title);

}  // namespace plexant
