// What the RIP stand-in checks in its hot folder: each job file (name, EPS
// structure, DOS header, header comments, job comment block, colours), the
// pairing of print and cut jobs, and the file events that brought them.
#pragma once
#include <string>
#include <vector>

namespace ripsim {

// One file event in the hot folder, in arrival order.
struct FileEvent {
    std::string kind;  // "create", "write", "moved_to", "moved_from", "delete"
    std::string name;
};

struct JobFile {
    std::string name;        // file name in the hot folder
    std::string kind;        // "print" or "cut"; "" when the name is not a job name
    std::string pair;        // "01" or "02"
    std::string stamp;       // the 17-digit time stamp
    std::string title;       // the %%Title: line's text
    std::string boundingBox; // the %%BoundingBox: line's values
    std::vector<std::string> block;  // the job comment lines, line ends removed
    std::vector<std::string> declaredColors;  // %%DocumentCustomColors
    std::vector<std::string> cutColors;       // the colours of the CutCondition lines
    std::vector<std::string> problems;
};

struct Report {
    std::vector<JobFile> jobs;
    std::vector<FileEvent> events;
    std::vector<std::string> hidden;    // files whose names begin with ".", which the RIP ignores
    std::vector<std::string> problems;  // of the folder: pairing, order, leftovers, events
    bool complete = false;              // only whole pairs or single "_02_" jobs, and no problem at all
};

// Checks one job file's bytes; title, when not empty, is the expected title.
JobFile CheckJobFile(const std::string& name, const std::string& bytes, const std::string& expectedTitle);

// Checks the folder's files (name, bytes) with the events seen while watching;
// hidden files are only listed.
Report CheckHotFolder(const std::vector<std::pair<std::string, std::string>>& files,
                      const std::vector<FileEvent>& events, bool watched, const std::string& expectedTitle);

std::string ReportJson(const Report& report);

}  // namespace ripsim
