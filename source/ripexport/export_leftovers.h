// What an export leaves when it is cut short, and how the next one or the
// plug-in's start tells it from everything else: every file an export makes
// carries the mark of its machine, its process and that process's start,
// so that the files of a process that has ended, and only those, can be
// removed or finished, even when its process id has been given to another.
#pragma once
#include <cstdint>
#include <string>

namespace plexant {

// This process's mark: "<host name>-<process id>-<start>", where start is
// the process's start time as the system counts it ("0" where it cannot be
// read).
std::string ExportOwnerMark();

// The hidden temporary name of a job file in the hot folder (a pattern for
// mkstemp, "." + stem + ".part-" + mark + "-XXXXXX"), which the RIP ignores.
std::string JobPartPattern(const std::string& folder, const std::string& stem);
struct JobPart {
    std::string stem;
    bool leftOver = false;  // written by a process of this machine that has ended
};
// Whether the file name is a job part, and whose; parts named before they
// carried the process's start are read too.
bool ParseJobPart(const std::string& name, JobPart* part);

// The folder in which this process stages the host's EPS files of an
// export: "Export-<mark>" in the plug-in's user-data folder "Orvento/Plexant".
// (frame-free) 0 or the code of the user-data folder's failure.
int32_t ExportStagingFolder(std::string* folder);
// Removes the staging folders that ended processes of this machine left,
// with the EPS files (and the host's temporaries beside them) in them; a
// folder that holds anything else stays.
void TidyStagingFolders();

// At plug-in start-up: the staging folders, and the stored hot folder and
// those of its history (TidyHotFolder).
void TidyExportLeftovers();

}  // namespace plexant
