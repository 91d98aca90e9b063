// The three plotter queries and the cutting area of the plot job.
#include "engine/plotter_queries.h"

#include <cstring>
#include <utility>

#include "engine/output_buffer.h"
#include "engine/plot_job_state.h"
#include "engine/plotter_commands.h"
#include "engine/plotter_ports.h"
#include "engine/step_size.h"
#include "shell/c_locale.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"

namespace plexant {

namespace {

constexpr const char* kIdentityReply = "7580B\r";
constexpr size_t kIdentityReplyLength = 6;
constexpr const char* kNoMediaReply = "0,0,0,0";

// A job token of the column, when the column has one (always 4 bytes).
void SendJobToken(CommandColumn column, int row) {
    const char* token = CommandFormatIn(column, row);
    if (token[0] != '\0') RaiseIfError(SendBytes(kJobTokenLength, token, 0));
}

// A number of a reply that a plotter can mean: finite and within the range;
// "nan", "inf" and the like are a reply that could not be read.
bool IsReplyNumber(double value) { return value >= -kLargestReplyNumber && value <= kLargestReplyNumber; }

// Sends one query on the open port and reads its reply; the read's code.
int32_t Exchange(CommandColumn tokenColumn, const char* query, char* reply) {
    const bool wrapped = IsPrintAndCutModel() != 0;
    if (wrapped) SendJobToken(tokenColumn, CmdJobBegin);
    RaiseIfError(SendBytes(static_cast<int>(std::strlen(query)), query, 0));
    if (wrapped) SendJobToken(tokenColumn, CmdJobEnd);
    std::memset(reply, 0, kReplyBufferSize);
    return ReadPort(reply, kReplyBufferSize);
}

void OpenForQuery() {
    RaiseIfError(OpenPort());
    ResetOutputBuffer();
    FlushPort();
}

bool IsIdentityReply(const char* reply) { return std::strncmp(reply, kIdentityReply, kIdentityReplyLength) == 0; }

// Reads and drops replies until the line has been silent for a read's
// time-out, so that a late answer to an earlier query is gone; a bounded
// number of replies, so that a streaming device cannot hold the caller.
void DiscardUntilSilent(char* reply) {
    constexpr int kMostReplies = 8;
    for (int i = 0; i < kMostReplies; ++i) {
        std::memset(reply, 0, kReplyBufferSize);
        RaiseIfError(ReadPort(reply, kReplyBufferSize));
        if (reply[0] == '\0') break;
    }
    FlushPort();
}

}  // namespace

int32_t CheckPlotterIdentity() {
    char reply[kReplyBufferSize];
    const int32_t code = CatchErrors([&] {
        OpenForQuery();
        // No reply at all is a silent plotter, not a foreign one.
        const char* identity = CommandFormatIn(SemicolonColumn, CmdQueryIdentity);
        if (Exchange(SemicolonColumn, identity, reply) != 0 || reply[0] == '\0') RaiseIfError(ReadTimeOver);
        if (!IsIdentityReply(reply)) {
            // A plotter slower than the read time-out answers an earlier query
            // here: once the line is silent it is asked again, and a late
            // plotter is then one that does not answer, not a foreign one.
            DiscardUntilSilent(reply);
            if (Exchange(SemicolonColumn, identity, reply) != 0 || reply[0] == '\0') RaiseIfError(ReadTimeOver);
            if (!IsIdentityReply(reply)) RaiseIfError(ForeignPlotter);
        }
        // The second query goes over the same connection. A line that went
        // away is reported as such; no answer after our identity is a plotter
        // that does not answer (a late one), not a foreign one.
        FlushPort();
        RaiseIfError(Exchange(SemicolonColumn, CommandFormatIn(SemicolonColumn, CmdQueryZI), reply));
        if (reply[0] == '\0') RaiseIfError(ReadTimeOver);
    });
    ClosePort();
    return code;
}

int32_t QueryCuttingArea(double* x1, double* y1, double* x2, double* y2) {
    *x1 = *y1 = *x2 = *y2 = 0.0;
    const CommandColumn column = CurrentCommandColumn();
    char reply[kReplyBufferSize];
    int32_t code = CatchErrors([&] {
        OpenForQuery();
        RaiseIfError(Exchange(column, CommandFormat(CmdQueryArea), reply));
        if (column == SemicolonColumn) {
            if (IsPrintAndCutModel() && std::strncmp(reply, kNoMediaReply, std::strlen(kNoMediaReply)) == 0)
                RaiseIfError(MediaUndetectingErr);
            if (reply[0] == ',' && reply[1] == ',') {
                if (ScanC(reply + 2, "%lf,%lf", x2, y2) < 2) RaiseIfError(ReadTimeOver);
            } else if (ScanC(reply, "%lf,%lf,%lf,%lf", x1, y1, x2, y2) < 4) {
                RaiseIfError(ReadTimeOver);
            }
        } else if (ScanC(reply, "%lf,%lf", x2, y2) < 2) {
            RaiseIfError(ReadTimeOver);
        }
        if (!IsReplyNumber(*x1) || !IsReplyNumber(*y1) || !IsReplyNumber(*x2) ||
            !IsReplyNumber(*y2))
            RaiseIfError(ReadTimeOver);
    });
    ClosePort();
    const bool millingArea = IsMillingModel() && !IsRegisterMarkMode();
    if (code != 0) {
        if (millingArea) {
            *x1 = *y1 = kMillingMargin;
            *x2 = *y2 = kDefaultCutAreaMax;
        } else {
            *x1 = *y1 = *x2 = *y2 = 0.0;
        }
        if (code == ReadTimeOver && IsPrintAndCutModel()) code = PlotOutError;
        return code;
    }
    const float step = StepSizeMm();
    *x1 = StepsToPoints(*x1, step);
    *y1 = StepsToPoints(*y1, step);
    *x2 = StepsToPoints(*x2, step);
    *y2 = StepsToPoints(*y2, step);
    if (OriginIsRight()) {
        std::swap(*x1, *y1);
        std::swap(*x2, *y2);
    }
    if (millingArea) {
        *x1 += kMillingMargin;
        *y1 += kMillingMargin;
        *x2 -= kMillingMargin;
        *y2 -= kMillingMargin;
    }
    return 0;
}

int32_t QueryPenPosition(float* x, float* y) {
    *x = *y = 0.0f;
    char reply[kReplyBufferSize];
    const int32_t code = CatchErrors([&] {
        OpenForQuery();
        RaiseIfError(Exchange(SemicolonColumn, CommandFormatIn(SemicolonColumn, CmdQueryPosition), reply));
        if (ScanC(reply, "%f,%f", x, y) < 2 || !IsReplyNumber(*x) || !IsReplyNumber(*y))
            RaiseIfError(ReadTimeOver);
    });
    ClosePort();
    if (code != 0) {
        *x = *y = 0.0f;
        return code;
    }
    const float step = StepSizeMm();
    *x = StepsToPoints(*x, step);
    *y = StepsToPoints(*y, step);
    if (OriginIsRight()) std::swap(*x, *y);
    return 0;
}

int32_t UpdateCuttingArea() {
    double originX = 0.0;
    double originY = 0.0;
    int32_t code = 0;
    if (gSettings->outputToFile != 0) {
        // The port is really asked; a plotter that is not there is no error here.
        gSettings->outputToFile = 0;
        const bool failed = gSettings->previewOutput != 0 ||
                            QueryCuttingArea(&originX, &originY, &gPlotJob.cutAreaMaxX, &gPlotJob.cutAreaMaxY) != 0;
        if (failed) gPlotJob.cutAreaMaxX = gPlotJob.cutAreaMaxY = kDefaultCutAreaMax;
        gSettings->outputToFile = 1;
    } else {
        code = QueryCuttingArea(&originX, &originY, &gPlotJob.cutAreaMaxX, &gPlotJob.cutAreaMaxY);
    }
    SetPlotOrigin(originX, originY);
    return code;
}

}  // namespace plexant
