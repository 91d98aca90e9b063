// The plot job of one pass, the feed job after tiles, raw file sending, and
// the register-mark ID tags the job header reads.
//
// Divisions: helpers; the job header's register-mark set-up; SendPlotJob;
// FeedAfterPlot; SendFileToPlotter; mark ID tags.
#include "engine/job_sending.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "art/plot_units.h"
#include "engine/output_buffer.h"
#include "engine/plot_files.h"
#include "engine/plot_job_state.h"
#include "engine/plotter_commands.h"
#include "engine/plotter_ports.h"
#include "engine/plotter_queries.h"
#include "engine/register_marks.h"
#include "engine/spool_replay.h"
#include "engine/step_size.h"
#include "engine/tool_commands.h"
#include "os/regular_file.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/progress.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_format.h"

namespace plexant {

namespace {

// Sends a row of a column formatted with the values, unbuffered.
template <class... Args>
void SendRowIn(CommandColumn column, int row, Args... values) {
    const std::string text = FormatCommand(CommandFormatIn(column, row), values...);
    RaiseIfError(SendBytes(static_cast<int>(text.size()), text.data(), 0));
}

template <class... Args>
void SendRow(int row, Args... values) {
    SendRowIn(CurrentCommandColumn(), row, values...);
}

// A job token of the printer/cutters: always 4 bytes, the end token's last one its NUL.
void SendJobToken(int row) {
    const char* token = CommandFormat(row);
    if (token[0] != '\0') RaiseIfError(SendBytes(kJobTokenLength, token, 0));
}

// Closes the port after a job: a job that went well fails when its last bytes
// did not leave before the line went away.
int32_t WithCloseResult(int32_t code) {
    const int32_t closed = ClosePort();
    return code != 0 ? code : closed;
}

// The mark distances across and along, in steps in the plotter's axes.
void MarkDistances(float* w, float* h) {
    const SettingsBlock& s = *gSettings;
    hostsdk::RealRect rect = s.markRect;
    if (FlatbedMarksWithMidMarks() || TarnexMarksWithMidMarks()) {
        // Areas beyond the ones the last search found are not marks of this art.
        if (s.markRowIndex < 1 || s.markRowIndex > std::min(kMarkRowCount, s.midMarkPairCount))
            RaiseIfError(UnknownError);
        rect = s.markRowRects[s.markRowIndex - 1];
    }
    float across = rect.right - rect.left;
    float along = rect.top - rect.bottom;
    if (RotationIs90() || RotationIs270()) std::swap(across, along);
    const float step = StepSizeMm();
    across = static_cast<float>(across * kMmPerPoint / step);
    along = static_cast<float>(along * kMmPerPoint / step);
    if (OriginIsRight()) std::swap(across, along);
    *w = across;
    *h = along;
}

// The register-mark set-up of the job header.
void SendMarkSetup() {
    const SettingsBlock& s = *gSettings;
    if (RovaWMarksWithIdCheck()) {
        std::string idText;
        int id = 0;
        if (ReadMarkPatternId(&idText) == 0 || !ParseDecimal(idText, &id)) RaiseIfError(UnknownError);
        SendRow(CmdMarkId, id, ReadMarkIdNumber() / 90);
    }
    float w = 0.0f;
    float h = 0.0f;
    MarkDistances(&w, &h);
    // The reverse cut of the Tarnex without repeat reuses the marks the frame cut read.
    const bool reverseWithoutRepeat = IsTarnexReverseCutPass() && s.tomboReverseCutRepeatMode == 0;
    const bool flatbedSearch = RegisterMarksOnMarkSearchFlatbed() || RegisterMarksOnTarnex();
    if (!reverseWithoutRepeat) {
        if (flatbedSearch)
            SendRow(CmdMarkDistanceAdjust, w, h, s.tomboSizeAdjust);
        else
            SendRow(CmdMarkDistance, w, h);
    }
    if (PlotterReadsRegisterMarks() && !reverseWithoutRepeat) {
        if (RegisterMarksReadByRollModel()) {
            if (SupportsMidRegisterMarks() && s.midMarkRowCount >= 2) {
                int direction = s.midMarkDirection;
                if (RotationIs90() || RotationIs270()) direction = direction != 1 ? 1 : 0;
                SendRow(CmdMarkSearchExtended, 5, 5, s.foundMarkSize, 0, 0, static_cast<int>(s.midMarkRowCount),
                        direction);
            } else {
                SendRow(CmdMarkSearch, s.tomboFirstSearchType, s.tomboSecondSearchType);
            }
        } else if (flatbedSearch) {
            SendRow(CmdMarkSearch, s.tomboTarnSearchType, s.tomboTarnSearchType);
        } else {
            SendRow(CmdMarkSearch, 5, 5);
        }
    }
    if ((FlatbedMarksWithMidMarks() && !IsFlatbedFrameCutPass()) || TarnexMarksWithMidMarks()) {
        const float step = StepSizeMm();
        const float x0 = static_cast<float>(gPlotJob.plotOriginX * kMmPerPoint / step);
        const float y0 = static_cast<float>(gPlotJob.plotOriginY * kMmPerPoint / step);
        SendRow(CmdInputWindow, x0, y0, x0 + w, y0 + h);
    }
}

// The register-mark repeat of the trailer: (c, a, b) of "JR".
void SendMarkRepeat() {
    const SettingsBlock& s = *gSettings;
    int c = 0;
    int a = 0;
    int b = 0;
    if (RovaWMarksWithIdCheck()) {
        a = -1;
        b = -1;
    } else if (FlatbedMarksWithMidMarks() || TarnexMarksWithMidMarks()) {
        a = 1;
        c = 1;
    } else if (s.tomboRepeatType == 0) {
        a = OriginIsLeft() ? s.tomboWidthRepeat : s.tomboHeightRepeat;
        b = OriginIsLeft() ? s.tomboHeightRepeat : s.tomboWidthRepeat;
    } else {
        a = s.tomboHazaiRepeat;
        c = 1;
    }
    SendRow(CmdMarkRepeat, c, a, b);
}

}  // namespace

// ---- SendPlotJob -------------------------------------------------------------

int32_t SendPlotJob(int32_t* cancelled) {
    if (cancelled != nullptr) *cancelled = 0;
    const SettingsBlock& s = *gSettings;
    const bool tiles = SeparationIsTiles() != 0;
    const bool sendsSpool = gPlotJob.pathCount > 0 && !IsTarnexFrameCutPass();
    const bool repeatMode = s.tomboReverseCutRepeatMode != 0;
    const int32_t code = CatchErrors([&] {
        // The spool is whole in its file before the plotter gets a byte of it.
        if (sendsSpool) RaiseIfError(FinishSpool());
        if (ApproximationIsArc() && sendsSpool) RaiseIfError(RewriteSpoolArcs());
        RaiseIfError(OpenPort());
        ResetOutputBuffer();
        // The job tokens wrap the whole tiled job: begin with the first tile, end with the last.
        if (IsPrintAndCutModel() && (!tiles || IsFirstPass())) SendJobToken(CmdJobBegin);
        SendRow(CmdInitialize);
        if (IsRollFedModel() && IsKorvel2Language() && !IsRegisterMarkMode() && s.sheetFeed != 0 &&
            (!tiles || IsFirstPass())) {
            const float height = tiles ? gPlotJob.tileFeedHeight : s.totalHeight;
            SendRow(CmdFeedLength, PointsToMm(height + s.originY));
        }
        if (!IsFlatbedModel() && PlotterReadsRegisterMarks() && IsRegisterMarkMode()) SendRow(CmdZB);
        if (RegisterMarksOnRovaN()) {
            std::string condition;
            RaiseIfError(MakeToolConditionCommand(nullptr, 0, &condition));
            RaiseIfError(SendBytes(static_cast<int>(condition.size()), condition.data(), 0));
        }
        if (IsRegisterMarkMode()) SendMarkSetup();
        if (SupportsAutoCut() && !tiles) SendRow(CmdAutoCut, s.autoCut, s.autoCutLineCut);
        if (IsTarnexReverseCutPass() && repeatMode) SendRow(CmdJEModeRepeat, 1, 1);
        const bool replayCancelled = sendsSpool && SendSpoolWithCopies();
        if (replayCancelled && cancelled != nullptr) *cancelled = 1;
        if (IsTarnexFrameCutPass()) {
            if (repeatMode)
                SendRow(CmdJEModeRepeat, 1, 0);
            else
                SendRow(CmdJEMode, 1);
        } else if (IsTarnexReverseCutPass()) {
            SendRow(CmdJEMode, 2);
        }
        if (IsRegisterMarkMode() && PlotterReadsRegisterMarks() && !(IsTarnexFrameCutPass() && !repeatMode))
            SendMarkRepeat();
        if (SupportsAutoCut() && !tiles) SendRow(CmdJE);
        // A cancelled tile is the job's last.
        if (IsPrintAndCutModel() && (!tiles || IsLastPass() || replayCancelled)) SendJobToken(CmdJobEnd);
    });
    return WithCloseResult(code);
}

// ---- FeedAfterPlot -------------------------------------------------------------

int32_t FeedAfterPlot(float distance) {
    if (!SupportsAutoCut() || !IsKorvel2Language()) return 0;
    const int32_t code = CatchErrors([&] {
        RaiseIfError(OpenPort());
        ResetOutputBuffer();
        SendRowIn(SemicolonColumn, CmdInitialize);
        SendRowIn(SemicolonColumn, CmdFeed, PointsToSteps(gSettings->autoCutPosition + distance));
        SendRowIn(SemicolonColumn, CmdJE);
    });
    return WithCloseResult(code);
}

// ---- SendFileToPlotter -----------------------------------------------------------

int32_t SendFileToPlotter(const char* path, int isPlotFile) {
    std::FILE* file = nullptr;
    bool portOpen = false;
    bool progress = false;
    const int32_t code = CatchErrors([&] {
        if (path == nullptr) RaiseIfError(UnknownError);
        // The file is looked at before the plotter is asked anything. Only
        // read: a file on read-only media or without write permission is sent
        // as well; a pipe or a device is refused, as it may never end.
        if (const int error = OpenRegularFile(path, &file); error != 0) {
            if (error == ENOENT || error == ENOTDIR) RaiseIfError(FileToSendNotFound);
            RaiseIfError(error == EISDIR ? FileToSendIsFolder : FileReadFailure(path, error));
        }
        if (std::fseek(file, 0, SEEK_END) != 0) RaiseIfError(FileReadFailure(path, errno));
        const long length = std::ftell(file);
        if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) RaiseIfError(FileReadFailure(path, errno));
        const int64_t size = length;
        // A file without a byte would send nothing yet look sent.
        if (size == 0) RaiseIfError(FileToSendEmpty);
        if (!IsJapaneseUi()) RaiseIfError(CheckPlotterIdentity());
        RaiseIfError(OpenPort());
        portOpen = true;
        ResetOutputBuffer();
        BeginProgress();
        progress = true;
        const char* format = Localize(isPlotFile != 0 ? "<kFilePlotProgressMsg>" : "<kFWUDProgressMsg>");
        // The bar, then its percentage as the text, so that the text never
        // claims more than the bar shows. The bar counts in kilobytes when the
        // file is too large for its range.
        const auto showProgress = [&](int64_t sent) {
            const int64_t scale = size > std::numeric_limits<int32_t>::max() ? 1024 : 1;
            UpdateProgress(static_cast<int32_t>(sent / scale), static_cast<int32_t>(size / scale));
            const int percent = static_cast<int16_t>(100 * sent / size);
            SetProgressText(FormatLocalized(format, percent).c_str());
        };
        SetProgressText(FormatLocalized(format, 0).c_str());
        char block[kFileBlockSize];
        int64_t remaining = size;
        int blockSize = kFileFirstBlockSize;
        while (remaining > 0) {
            showProgress(size - remaining);
            if (IsProgressCancelled()) RaiseIfError(UserCanceled);
            const size_t want = static_cast<size_t>(std::min<int64_t>(blockSize, remaining));
            const size_t got = std::fread(block, 1, want, file);
            if (got == 0) RaiseIfError(FileReadFailure(path, std::ferror(file) != 0 ? errno : EIO));
            RaiseIfError(SendBytes(static_cast<int>(got), block, 1));
            if (IsProgressCancelled()) RaiseIfError(UserCanceled);
            remaining -= static_cast<int64_t>(got);
            blockSize = kFileBlockSize;
        }
        RaiseIfError(SendBytes(0, nullptr, 0));
        if (size > 0) showProgress(size);  // every byte has left
    });
    if (progress) EndProgress();
    const int32_t result = portOpen ? WithCloseResult(code) : code;
    if (file != nullptr) std::fclose(file);
    return result;
}

}  // namespace plexant
