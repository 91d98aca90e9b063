// What an export leaves when it is cut short, and how the next one or the
// plug-in's start tells it from everything else: every file an export makes
// carries the mark of its machine, its process and that process's start,
// so that the files of a process that has ended, and only those, can be
// removed or finished, even when its process id has been given to another.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace plexant {

// This process's mark: "<host name>-<machine>-<process id>-<start>". The
// machine is "m" and 16 hex digits drawn from the system's boot id and the
// process-id space the process runs in, so that machines, and containers,
// of one host name have marks of their own; start is the process's start as
// that boot counts it ("0" where it cannot be read).
std::string ExportOwnerMark();
// Whether the mark is that of a process that has ended and ran on this
// machine in this process-id space, the only processes whose ids and starts
// this one can tell. Marks of other machines, and of the form before the
// machine was carried, are never of an ended process.
bool IsEndedOwner(std::string_view mark);

// The hidden name of a job file's part in the hot folder, which the RIP
// ignores: this prefix, "." + stem + ".part-" + mark + "-", and six random
// characters.
std::string JobPartPrefix(const std::string& stem);
struct JobPart {
    std::string stem;
    std::string owner;      // the mark of the process that wrote it
    bool leftOver = false;  // that process has ended (IsEndedOwner)
};
// Whether the file name is a job part, and whose.
bool ParseJobPart(const std::string& name, JobPart* part);

// The claim of a stamp for the jobs of a pair ("01" or "02"): the hidden
// file ".KRW_<pair>_<stamp>.claim" in the hot folder, made only where none
// is and holding the mark of the process that made it; it lives from
// before the parts are written until both jobs are published.
std::string JobClaimName(const std::string& pair, const std::string& stamp);
// Whether the file name is a claim, and of which pair and stamp.
bool ParseJobClaim(const std::string& name, std::string* pair, std::string* stamp);

// The folder in which this process stages the host's EPS files of an
// export: "Export-<mark>" in the plug-in's user-data folder "Orvento/Plexant".
// 0 or the code of the user-data folder's failure.
int32_t ExportStagingFolder(std::string* folder);
// Notes the hot folder in the staging folder before anything of the export
// is in it, so that the tidy-up after an export cut short mends that folder
// even when it was never stored. 0 or the user-data folder's FileWriteFailure.
int32_t RecordStagedHotFolder(const std::string& staging, const std::string& hotFolder);
// Removes the staging folder with the note and the EPS files in it.
void RemoveStagingFolder(const std::string& staging);
// Removes the staging folders that ended processes of this machine left,
// with the EPS files (and the host's temporaries beside them) in them,
// once the hot folder they note is mended (TidyHotFolder); a folder that
// holds anything else stays, and a link is never followed.
void TidyStagingFolders();

// At plug-in start-up: the staging folders, and the stored hot folder and
// those of its history (TidyHotFolder).
void TidyExportLeftovers();

}  // namespace plexant
