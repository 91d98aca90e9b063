// Sending a saved plot file.
#include "setup/plot_file_sending.h"

#include <string>

#include "engine/job_sending.h"
#include "engine/plot_files.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"

namespace plexant {
namespace {

// Lets the user pick a saved plot file and hands its path to the sender; the zero-filled buffer
// keeps the path a terminated C string, and a raised failure becomes the returned code.
constexpr size_t kChosenPathSize = 4096;

}  // namespace

int32_t SendPlotFileCommand() {
    const int32_t code = CatchErrors([] {
        std::string path(kChosenPathSize, '\0');
        if (ChooseOpenFile(Localize("<kSelectPlotFile>"), path.data(), path.size()) == 0) return;
        RaiseIfError(SendFileToPlotter(path.c_str(), 1));
    });
    ReportUnlessCanceled(code);
    return code;
}

}  // namespace plexant
