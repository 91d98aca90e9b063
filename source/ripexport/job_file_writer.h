// The job files of the RIP's hot folder: the host's EPS with the document
// title, a block of job comments after the header comments and the DOS
// binary header's offsets fixed up. A job file appears under its final name
// only by a rename once it is complete, so the RIP never reads a part; what
// an export cut short left is mended by the tidy-up.
#pragma once
#include <cstdint>
#include <string>

#include "ripexport/hot_folder.h"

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

// Makes the job file jobFile (a name in the hot folder) from the EPS at
// tempPath under a hidden temporary name in the hot folder (*partName,
// JobPartPrefix), which the RIP ignores, and syncs it to the disk; tempPath
// is deleted in every case. On failure nothing is left in the folder and
// *partName is empty. (frame) UnknownError for an input that is not EPS or
// whose header comments do not end; EpsHeaderLineTooLong for a header line
// over kJobLineLimit; ReservedCutColour for a print job that lists a colour
// named "KRW_CD_..."; FileReadFailure of a failed read; the hot folder's
// FileWriteFailure of a failed write, naming the job file.
int32_t WriteJobFilePart(const char* tempPath, const HotFolder& hot, const std::string& jobFile, int isPrintJob,
                         const char* jobName, const char* title, std::string* partName);
// Gives a complete part its final name, never over a file of that name
// (JobNameTaken then); on failure the part is deleted.
int32_t PublishJobFile(const HotFolder& hot, const std::string& partName, const std::string& jobFile);
void DiscardJobFile(const HotFolder& hot, std::string* partName);

// Mends the hot folder after exports that were cut short (a process killed
// or a machine that went down): the print part of a cut job published alone
// ("KRW_CU_01_" and a 17-digit stamp) is published after it when it is
// provably whole and the same export's (the stamp's claim is its writer's,
// and its title, bounding box and layout lines are the cut job's); every
// other part, and every claim, this machine's ended processes left are
// removed. Parts and claims that running processes write, here or on other
// machines, and every job file stay: a cut job without a print part may be
// one whose print job the RIP has taken, or the user's.
void TidyHotFolder(const HotFolder& folder);

// WriteJobFilePart and PublishJobFile in one, in the folder of targetPath.
// (frame)
int32_t WriteJobFile(const char* tempPath, const char* targetPath, int isPrintJob, const char* jobName,
                     const char* title);

}  // namespace plexant
