// Spool replay with copies, and the arc rewrite.
//
// Divisions: the read window; the scan table of the replay; the replay with
// its feeds and head move; the arc rewrite.
#include "engine/spool_replay.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "art/plot_units.h"
#include "engine/output_buffer.h"
#include "engine/plot_files.h"
#include "engine/plot_job_state.h"
#include "engine/step_size.h"
#include "os/user_folders.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/progress.h"
#include "shell/settings_block.h"
#include "shell/text_format.h"

namespace plexant {

namespace {

constexpr const char* kHeadMoveWidthMaxType = "<kHeadMoveWidthMaxType>";
constexpr const char* kHeadMoveHeightMaxType = "<kHeadMoveHeightMaxType>";
constexpr int kLargeFlatbedFamily = 7;  // its speeds go out through their own row
constexpr size_t kReplayFileBlockSize = 16384;  // replayed bytes written to a plot file at a time

// The first copy of the open spool.
struct FirstCopy {
    bool made = false;           // every spooled command has its first copy in the file
    bool holdsArcs = false;      // internal arc records were copied as rewritten
    bool arcsRewritten = false;  // the spool's arc records were rewritten
    bool pointsDirect = false;   // the moves and draws read back as written (PointsReadBackAsWritten)
    CommandColumn column = SemicolonColumn;
    float offX = 0.0f;  // the offset of copy (0, 0) in steps
    float offY = 0.0f;
    int conditionList = 0;  // the condition list the replay of a speed reads
    std::string pending;    // the spooled start of a command not yet whole
    std::string text;       // scratch: one command's or one write's copy
};
FirstCopy gFirstCopy;

// Moves the unread bytes to the front and reads behind them, growing the
// window when it is full. Raises -1 when nothing can be read.
void ReadIntoWindow(SpoolWindow* window) {
    std::vector<char>& bytes = window->bytes;
    if (window->position > 0 && window->unread > 0)
        std::memmove(bytes.data(), bytes.data() + window->position, static_cast<size_t>(window->unread));
    window->position = 0;
    if (window->unread >= static_cast<int>(bytes.size())) bytes.resize(bytes.size() + kSpoolWindowSize);
    const int room = static_cast<int>(bytes.size()) - window->unread;
    const int want = std::min(room, window->spoolLeft);
    int count = 0;
    const int32_t read = window->firstCopy ? ReadFirstCopyFile(bytes.data() + window->unread, want, &count)
                                           : ReadSpool(bytes.data() + window->unread, want, &count);
    if (read != 0 || count <= 0) {
        window->spoolLeft = 0;
        RaiseIfError(-1);
        return;
    }
    window->unread += count;
    window->spoolLeft -= count;
}

bool HasPrefix(const std::string& text, const char* prefix) {
    return std::strncmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

// The localised copy progress: copy number, copy count and percentage.
// `format` is the localized "<kPlottingMsg>".
void ShowCopyProgress(const char* format, int copy, int copies, float done, float total) {
    const int percent = static_cast<int16_t>(done / total * 100.0f);
    SetProgressText(FormatLocalized(format, copy, copies, percent).c_str());
    UpdateProgress(static_cast<int32_t>(done), static_cast<int32_t>(total));
}

// Sends one command of the current column formatted with the values.
template <class... Args>
void SendCommand(int row, int buffered, Args... values) {
    const std::string text = FormatCommand(CommandFormat(row), values...);
    RaiseIfError(SendBytes(static_cast<int>(text.size()), text.data(), buffered));
}

// The head move after the last copy, and the origin renewal that may follow it.
void SendHeadMove(const CopyPitch& pitch) {
    const SettingsBlock& s = *gSettings;
    const bool renewal = IsRollFedModel() && s.headMoveOriginRenewal != 0 && IsKorvel2Language();
    float x = PlotOriginX() + s.headMoveWidthAdder;
    if (std::strcmp(s.headMoveWidthType, kHeadMoveWidthMaxType) == 0) {
        x += static_cast<float>(s.copiesX) * pitch.x - s.horizontalSpace + s.originX;
        x = std::min(x, static_cast<float>(gPlotJob.cutAreaMaxX));
    }
    if (renewal) x = PlotOriginX();
    float y = PlotOriginY() + s.headMoveHeightAdder;
    if (std::strcmp(s.headMoveHeightType, kHeadMoveHeightMaxType) == 0) {
        y += static_cast<float>(s.copiesY) * pitch.y - s.verticalSpace + s.originY;
        y = std::min(y, static_cast<float>(gPlotJob.cutAreaMaxY));
    }
    if (OriginIsRight()) std::swap(x, y);
    const float stepsX = PointsToSteps(x);
    SendCommand(CmdMoveTo, 0, stepsX, PointsToSteps(y));
    if (renewal && !(IsPrintAndCutModel() && UsesToolSetCt1ToCt7())) {
        // The media moves by what the head went beyond the origin along the feed, so the head becomes the origin.
        const double distanceMm = StepSizeMm() * stepsX - PlotOriginY() * kMmPerPoint;
        if (std::fabs(distanceMm) > 1.0) SendCommand(CmdPageFeed, 0, distanceMm);
    }
}

}  // namespace

// ---- Point rows --------------------------------------------------------------

void AppendPointCommand(std::string* text, const PointRow& row, double x, double y) {
    if (!PlotterNumberInRange(x) || !PlotterNumberInRange(y)) {
        RaiseIfError(FixedOverflow);
        return;
    }
    char command[2 * kFixedTextRoom + kPointRowTextRoom];
    char* p = command;
    const auto put = [&p](std::string_view piece) {
        std::memcpy(p, piece.data(), piece.size());
        p += piece.size();
    };
    put(row.prefix);
    p += WriteFixedC(x, row.precision[0], p);
    put(row.separator);
    p += WriteFixedC(y, row.precision[1], p);
    put(row.suffix);
    text->append(command, static_cast<size_t>(p - command));
}

int ReadPointCommand(const char* text, const PointRow& row, float* x, float* y) {
    // The pieces are a few bytes without a NUL: a text that ends stops at its NUL.
    const auto skip = [](const char** at, std::string_view piece) {
        for (const char c : piece)
            if (*(*at)++ != c) return false;
        return true;
    };
    const char* p = text;
    if (!skip(&p, row.prefix)) return 0;
    float first = 0;
    if (!ReadPlainFloatC(p, &first, &p)) return -1;
    if (!skip(&p, row.separator)) return -1;
    float second = 0;
    if (!ReadPlainFloatC(p, &second, &p)) return -1;
    *x = first;
    *y = second;
    return 1;
}

// ---- Window ------------------------------------------------------------------

namespace {

void EmptyWindow(SpoolWindow* window, int size, bool firstCopy) {
    window->firstCopy = firstCopy;
    window->bytes.assign(kSpoolWindowSize, '\0');
    window->position = 0;
    window->unread = 0;
    window->spoolLeft = std::max(size, 0);
    window->consumed = 0;
}

}  // namespace

void StartSpoolWindow(SpoolWindow* window, int size) {
    RewindSpool();
    EmptyWindow(window, size, false);
}

void StartFirstCopyWindow(SpoolWindow* window, int size) { EmptyWindow(window, size, true); }

bool RefillSpoolWindow(SpoolWindow* window) {
    if (window->unread >= kSpoolRefillMargin || window->spoolLeft <= 0) return false;
    ReadIntoWindow(window);
    return true;
}

int SpoolCommandLength(SpoolWindow* window, char terminator, bool* refilled) {
    for (;;) {
        const char* begin = window->bytes.data() + window->position;
        const void* end = std::memchr(begin, terminator, static_cast<size_t>(window->unread));
        if (end != nullptr) return static_cast<int>(static_cast<const char*>(end) + 1 - begin);
        if (window->spoolLeft <= 0) {
            RaiseIfError(UnknownError);  // the spool ends inside a command
            return window->unread;
        }
        ReadIntoWindow(window);
        *refilled = true;
    }
}

const char* SpoolWindowText(const SpoolWindow& window) { return window.bytes.data() + window.position; }

void NextSpoolCommand(SpoolWindow* window, char terminator, bool* refilled, std::string* command) {
    const int length = SpoolCommandLength(window, terminator, refilled);
    command->assign(SpoolWindowText(*window), static_cast<size_t>(length));
}

void AdvanceSpoolWindow(SpoolWindow* window, int length) {
    length = std::min(length, window->unread);
    window->position += length;
    window->unread -= length;
    window->consumed += length;
}

bool SpoolWindowAtEnd(const SpoolWindow& window) { return window.unread <= 0 && window.spoolLeft <= 0; }

// ---- Scan table --------------------------------------------------------------

int32_t ReplaySpoolCommand(CommandColumn column, const std::string& command, float offX, float offY,
                           std::string* out) {
    out->clear();
    const char* text = command.c_str();
    auto row = [column](int r) { return CommandFormatIn(column, r); };
    // An empty scan row reads nothing.
    auto scan = [&](int r, auto*... targets) {
        const char* format = row(r);
        return format[0] != '\0' ? ScanC(text, format, targets...) : 0;
    };
    auto print = [&](int r, auto... values) {
        FormatCommandInto(out, row(r), values...);
        return 0;
    };
    float a[6] = {};
    int16_t h[2] = {};
    int n = 0;
    // The moves and draws, nearly every command, through their split rows.
    auto scanPoint = [&](int r) {
        const PointRow& split = PointRowIn(column, r);
        const int read = split.valid ? ReadPointCommand(text, split, &a[0], &a[1]) : -1;
        return read >= 0 ? read == 1 : scan(r, &a[0], &a[1]) == 2;
    };
    auto printPoint = [&](int r, float x, float y) {
        const PointRow& split = PointRowIn(column, r);
        if (!split.valid) return print(r, x, y);
        AppendPointCommand(out, split, x, y);
        return 0;
    };

    if (scanPoint(CmdMoveToScan)) return printPoint(CmdMoveTo, a[0] + offX, a[1] + offY);
    if (scanPoint(CmdDrawToScan)) return printPoint(CmdDrawTo, a[0] + offX, a[1] + offY);
    // The arc scan row has a direction and three points only in the ETX column.
    if (column == EtxColumn) {
        if (scan(CmdArcThroughScan, &n, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5]) == 7)
            return print(CmdArcThrough, n, a[0] + offX, a[1] + offY, a[2] + offX, a[3] + offY, a[4] + offX,
                         a[5] + offY);
    } else if (scan(CmdArcThroughScan, &a[0], &a[1], &a[2], &a[3]) == 4) {
        return print(CmdArcThrough, a[0] + offX, a[1] + offY, a[2] + offX, a[3] + offY);
    }
    if (scan(CmdArcCentreScan, &a[0], &a[1], &a[2]) == 3) return print(CmdArcCentre, a[0] + offX, a[1] + offY, a[2]);
    if (HasPrefix(command, row(CmdPenUp))) return print(CmdPenUp);
    if (HasPrefix(command, row(CmdPenDown))) return print(CmdPenDown);
    if (scan(CmdSelectToolScan, &h[0]) == 1) return print(CmdSelectTool, h[0]);
    if (scan(CmdSpeedScan, &h[0], &h[1]) == 2) return print(CmdSpeed, h[0], h[1]);
    if (scan(CmdSpeedDecimalAltScan, &a[0], &h[0]) == 2 && CurrentConditionListIndex() == kLargeFlatbedFamily)
        return print(CmdSpeedDecimalAlt, a[0], h[0]);
    if (scan(CmdForceScan, &h[0], &h[1]) == 2) return print(CmdForce, h[0], h[1]);
    if (scan(CmdZGScan, &a[0], &h[0]) == 2) return print(CmdZG, a[0], h[0]);
    if (scan(CmdToolOffsetScan, &a[0]) == 1) return print(CmdToolOffset, a[0]);
    if (scan(CmdSplineScan, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5]) == 6)
        return print(CmdSpline, a[0] + offX, a[1] + offY, a[2] + offX, a[3] + offY, a[4] + offX, a[5] + offY);
    if (scan(CmdSplineSettingScan, &a[0]) == 1) return print(CmdSplineSetting, a[0]);
    // In the ETX column this row is empty and so takes every command left: it is dropped.
    if (HasPrefix(command, row(CmdDefaults))) return print(CmdDefaults);
    if (scan(CmdMillingDepthScan, &h[0]) == 1) return print(CmdMillingDepth, h[0]);
    if (scan(CmdJMScan, &h[0]) == 1) return print(CmdJM, h[0]);
    if (scan(CmdJWScan, &h[0]) == 1) return print(CmdJW, h[0]);
    if (scan(CmdSpeedDecimalScan, &a[0], &h[0]) == 2) return print(CmdSpeedDecimal, a[0], h[0]);
    if (HasPrefix(command, row(CmdNotReady))) return print(CmdNotReady);
    if (scan(CmdJVScan, &h[0]) == 1) return print(CmdJV, h[0]);
    return UnknownError;
}

// ---- Replay ------------------------------------------------------------------

CopyPitch ComputeCopyPitch() {
    const SettingsBlock& s = *gSettings;
    CopyPitch pitch{s.selectionWidth * s.scaleX / 100.0f + s.horizontalSpace,
                    s.selectionHeight * s.scaleY / 100.0f + s.verticalSpace};
    if (s.frame != 0) {
        pitch.x += 2.0f * s.frameMarginWidth;
        pitch.y += 2.0f * s.frameMarginHeight;
    }
    return pitch;
}

void CopyOffset(int row, int column, float* offX, float* offY) {
    const CopyPitch pitch = ComputeCopyPitch();
    *offY = PointsToSteps(static_cast<float>(row) * pitch.y);
    *offX = PointsToSteps(static_cast<float>(column) * pitch.x);
    if (!IsRegisterMarkMode()) {
        const float shift = PointsToSteps(kCopyShiftPoints);
        *offX += shift;
        *offY += shift;
    }
    if (OriginIsRight()) std::swap(*offX, *offY);
}

bool IsSpoolMove(CommandColumn column, const std::string& command) {
    const PointRow& split = PointRowIn(column, CmdMoveToScan);
    float x = 0, y = 0;
    const int read = split.valid ? ReadPointCommand(command.c_str(), split, &x, &y) : -1;
    if (read >= 0) return read == 1;
    const char* format = CommandFormatIn(column, CmdMoveToScan);
    return format[0] != '\0' && ScanC(command.c_str(), format, &x, &y) == 2;
}

bool SendSpoolWithCopies() {
    const SettingsBlock& s = *gSettings;
    const CommandColumn column = CurrentCommandColumn();
    const char* terminator = CommandFormatIn(column, CmdTerminator);
    const CopyPitch pitch = ComputeCopyPitch();
    int size = 0;
    SpoolSize(&size);
    const float total = static_cast<float>(s.copiesY) * static_cast<float>(size) * static_cast<float>(s.copiesX);
    const bool autoCut = AutoCutActive() && !SeparationIsTiles();
    BeginProgress();
    // Into a plot file the replayed commands of a copy row are written in
    // blocks; to a port each goes to the output buffer, which makes the blocks.
    const bool toFile = s.outputToFile != 0;
    std::string block;
    const auto flushBlock = [&block] {
        if (!block.empty()) RaiseIfError(SendBytes(static_cast<int>(block.size()), block.data(), 1));
        block.clear();
    };
    // After a cancel the path being cut is finished: the replay stops before
    // the next move, lifts the tool and ends the row, and the job sender
    // still sends its trailer.
    bool cancelled = false;
    const auto endCancelled = [&] {
        flushBlock();
        SendCommand(CmdPenUp, 1);
        RaiseIfError(SendBytes(static_cast<int>(std::strlen(terminator)), terminator, 0));
    };
    int firstCopySize = 0;
    const bool firstCopyReady = FirstCopyReady(column, &firstCopySize);
    const int32_t code = CatchErrors([&] {
        SpoolWindow window, firstCopy;
        std::string command, text;
        const char* const progressFormat = Localize("<kPlottingMsg>");
        for (int i = 0; i < s.copiesY; ++i) {
            // The auto cutter cuts between the rows, in the middle of the space between them.
            if (autoCut && s.autoCutLineCut != 0 && i > 0)
                SendCommand(CmdFeed, 1,
                            PointsToSteps(static_cast<float>(i) * pitch.y + s.originY - s.verticalSpace * 0.5f));
            for (int j = 0; j < s.copiesX; ++j) {
                float offX = 0.0f;
                float offY = 0.0f;
                CopyOffset(i, j, &offX, &offY);
                StartSpoolWindow(&window, size);
                // The first copy's commands, one for each spooled command, are read as they are.
                const bool fromFirstCopy = firstCopyReady && i == 0 && j == 0;
                if (fromFirstCopy) StartFirstCopyWindow(&firstCopy, firstCopySize);
                while (!SpoolWindowAtEnd(window)) {
                    if (!cancelled) cancelled = IsProgressCancelled();
                    bool refilled = RefillSpoolWindow(&window);
                    const int length = SpoolCommandLength(&window, terminator[0], &refilled);
                    if (!fromFirstCopy || cancelled)
                        command.assign(SpoolWindowText(window), static_cast<size_t>(length));
                    if (cancelled && IsSpoolMove(column, command)) {
                        endCancelled();
                        return;
                    }
                    if (refilled) {
                        const float done =
                            static_cast<float>(s.copiesX) * static_cast<float>(size) * static_cast<float>(i) +
                            static_cast<float>(size) * static_cast<float>(j) + static_cast<float>(window.consumed);
                        ShowCopyProgress(progressFormat, s.copiesX * i + j + 1, s.copiesX * s.copiesY, done, total);
                    }
                    AdvanceSpoolWindow(&window, length);
                    std::string_view sent;
                    if (fromFirstCopy) {
                        bool read = RefillSpoolWindow(&firstCopy);
                        sent = {SpoolWindowText(firstCopy),
                                static_cast<size_t>(SpoolCommandLength(&firstCopy, terminator[0], &read))};
                        AdvanceSpoolWindow(&firstCopy,
                                           static_cast<int>(sent.size()));  // the bytes stay till the next read
                    } else {
                        RaiseIfError(ReplaySpoolCommand(column, command, offX, offY, &text));
                        sent = text;
                    }
                    if (!toFile) {
                        RaiseIfError(SendBytes(static_cast<int>(sent.size()), sent.data(), 1));
                        continue;
                    }
                    block += sent;
                    if (block.size() >= kReplayFileBlockSize) flushBlock();
                }
                if (cancelled) {
                    endCancelled();
                    return;
                }
            }
            flushBlock();
            // Unbuffered: it also sends what the row collected.
            RaiseIfError(SendBytes(static_cast<int>(std::strlen(terminator)), terminator, 0));
        }
        if (autoCut) {
            const float position = IsRegisterMarkMode()
                                       ? s.autoCutPosition + s.sheetHeight
                                       : static_cast<float>(s.copiesY) * pitch.y + s.originY - s.verticalSpace +
                                             s.autoCutPosition + kCopyShiftPoints;
            SendCommand(CmdFeed, 0, PointsToSteps(position));
        }
        if (s.headMove != 0 && !AutoCutActive() && !IsRegisterMarkMode() && IsLastPass()) SendHeadMove(pitch);
    });
    EndProgress();
    RaiseIfError(code);
    return cancelled;
}

// ---- First copy --------------------------------------------------------------

namespace {

// The internal arc record as RewriteSpoolArcs writes it, into *arc; false for
// a command that is no arc record.
bool RewriteArcRecord(CommandColumn column, const std::string& command, std::string* arc) {
    int direction = 0;
    double v[8] = {};
    if (ScanC(command.c_str(), CommandFormatIn(column, CmdArcInternal), &direction, &v[0], &v[1], &v[2], &v[3], &v[4],
              &v[5], &v[6], &v[7]) != 9)
        return false;
#if PLEXANT_HOST_VERSION <= 16
    for (double& value : v) value = static_cast<float>(value);  // these builds read the record in single precision
#endif
    FormatArcCommand(&v[0], &v[4], &v[6], column, arc, direction, &v[2]);
    return true;
}

// Whether the replay reads a move or draw of the column back with the row it
// was written with, and its two numbers as ReadPlainFloatC reads the digits
// alone: the scan rows of both have the send rows' prefix and separator, one
// prefix does not begin the other, and the separator and suffix begin with a
// byte that cannot continue a number.
bool PointsReadBackAsWritten(CommandColumn column) {
    const auto endsNumber = [](std::string_view piece) {
        return !piece.empty() && std::strchr("0123456789.eEiIxXnNaA(+-", piece[0]) == nullptr;
    };
    const PointRow& move = PointRowIn(column, CmdMoveTo);
    const PointRow& draw = PointRowIn(column, CmdDrawTo);
    const PointRow& moveScan = PointRowIn(column, CmdMoveToScan);
    const PointRow& drawScan = PointRowIn(column, CmdDrawToScan);
    for (const PointRow* row : {&move, &draw, &moveScan, &drawScan})
        if (!row->valid || !endsNumber(row->separator) || !endsNumber(row->suffix)) return false;
    const size_t common = std::min(move.prefix.size(), draw.prefix.size());
    return move.prefix == moveScan.prefix && draw.prefix == drawScan.prefix && move.separator == moveScan.separator &&
           draw.separator == drawScan.separator && move.prefix.substr(0, common) != draw.prefix.substr(0, common);
}

void GiveUpFirstCopy() {
    gFirstCopy.made = false;
    gFirstCopy.pending.clear();
}

}  // namespace

void StartFirstCopy() {
    FirstCopy& f = gFirstCopy;
    f.made = gPlotJob.firstCopyFile != nullptr;
    f.holdsArcs = f.arcsRewritten = false;
    f.column = CurrentCommandColumn();
    f.pointsDirect = PointsReadBackAsWritten(f.column);
    CopyOffset(0, 0, &f.offX, &f.offY);
    f.conditionList = CurrentConditionListIndex();
    f.pending.clear();
}

void EndFirstCopy() {
    GiveUpFirstCopy();
    gFirstCopy.text = std::string();
}

void AppendFirstCopyOf(const std::string& command, std::string* firstCopy) {
    FirstCopy& f = gFirstCopy;
    if (!f.made) return;
    std::string arc;
    const bool isArc = RewriteArcRecord(f.column, command, &arc);
    f.holdsArcs = f.holdsArcs || isArc;
    std::string& sent = f.text;
    const char terminator = CommandFormatIn(f.column, CmdTerminator)[0];
    // The replay's failure is raised when it replays the spool in full.
    const int32_t code =
        CatchErrors([&] { RaiseIfError(ReplaySpoolCommand(f.column, isArc ? arc : command, f.offX, f.offY, &sent)); });
    if (code != 0 || sent.empty() || sent.find(terminator) != sent.size() - 1) {
        GiveUpFirstCopy();
        return;
    }
    firstCopy->append(sent);
}

void AppendSpoolPoint(std::string* spool, std::string* firstCopy, CommandColumn column, int row, double x, double y) {
    const PointRow& split = PointRowIn(column, row);
    if (!PlotterNumberInRange(x) || !PlotterNumberInRange(y)) {
        RaiseIfError(FixedOverflow);
        return;
    }
    char command[2 * kFixedTextRoom + kPointRowTextRoom];
    char* p = command;
    const auto put = [&p](std::string_view piece) {
        std::memcpy(p, piece.data(), piece.size());
        p += piece.size();
    };
    float readX = 0, readY = 0;
    size_t n = 0;
    put(split.prefix);
    bool direct = WriteFixedReadBackC(x, split.precision[0], p, &n, &readX);
    p += n;
    put(split.separator);
    direct = WriteFixedReadBackC(y, split.precision[1], p, &n, &readY) && direct;
    p += n;
    put(split.suffix);
    const size_t start = spool->size();
    spool->append(command, static_cast<size_t>(p - command));

    FirstCopy& f = gFirstCopy;
    if (!f.made) return;
    if (!direct || !f.pointsDirect || column != f.column) {
        AppendFirstCopyOf(spool->substr(start), firstCopy);
        return;
    }
    // As the replay shifts the values it read: in single precision, then printed with the row.
    const float sentX = readX + f.offX;
    const float sentY = readY + f.offY;
    if (!PlotterNumberInRange(sentX) || !PlotterNumberInRange(sentY)) {
        GiveUpFirstCopy();  // the replay fails on it
        return;
    }
    AppendPointCommand(firstCopy, split, sentX, sentY);
}

void MirrorSpoolBytes(const char* bytes, int length) {
    FirstCopy& f = gFirstCopy;
    if (!f.made || length <= 0) return;
    const char terminator = CommandFormatIn(f.column, CmdTerminator)[0];
    std::string copy;
    const char* const end = bytes + length;
    for (const char* at = bytes; at < end;) {
        const void* found = std::memchr(at, terminator, static_cast<size_t>(end - at));
        const char* stop = found != nullptr ? static_cast<const char*>(found) + 1 : end;
        f.pending.append(at, stop);
        at = stop;
        if (found == nullptr) break;
        AppendFirstCopyOf(f.pending, &copy);
        f.pending.clear();
    }
    if (f.made && !WriteFirstCopyFile(copy.data(), copy.size())) GiveUpFirstCopy();
}

void AddFirstCopy(const std::string& firstCopy) {
    FirstCopy& f = gFirstCopy;
    if (!f.made) return;
    // Commands of another write still wait for their end.
    if (!f.pending.empty() || !WriteFirstCopyFile(firstCopy.data(), firstCopy.size())) GiveUpFirstCopy();
}

bool FirstCopyReady(CommandColumn column, int* size) {
    *size = 0;
    const FirstCopy& f = gFirstCopy;
    float offX = 0, offY = 0;
    CopyOffset(0, 0, &offX, &offY);
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    return f.made && f.pending.empty() && (!f.holdsArcs || f.arcsRewritten) && column == f.column &&
           same(offX, f.offX) && same(offY, f.offY) && CurrentConditionListIndex() == f.conditionList &&
           FinishFirstCopyFile(size);
}

// ---- Arc rewrite -------------------------------------------------------------

void FormatArcCommand(const double start[2], const double end[2], const double centre[2], CommandColumn column,
                      std::string* text, int direction, const double middle[2]) {
    const char* format = CommandFormatIn(column, CmdArcThrough);
    if (column == EtxColumn) {
        *text = FormatCommand(format, direction, start[0], start[1], end[0], end[1], centre[0], centre[1]);
    } else if (start[0] == end[0] && start[1] == end[1]) {
        *text = FormatCommand(CommandFormatIn(column, CmdArcCentre), centre[0], centre[1], 360.0);
    } else {
        *text = FormatCommand(format, middle[0], middle[1], end[0], end[1]);
    }
}

int32_t RewriteSpoolArcs() {
    std::string path;
    std::FILE* rewritten = nullptr;
    const int32_t code = CatchErrors([&] {
        RaiseIfError(SpoolFolderFile(kRewrittenSpoolFileName, &path));
        rewritten = OpenScratchFile(path.c_str());
        if (rewritten == nullptr) RaiseIfError(FileWriteFailure(path.c_str(), errno, WriteFolder::kUserData));
        auto write = [&](const std::string& bytes) {
            if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), rewritten) != bytes.size())
                RaiseIfError(FileWriteFailure(path.c_str(), errno, WriteFolder::kUserData));
        };
        const CommandColumn column = CurrentCommandColumn();
        const char terminator = CommandFormatIn(column, CmdTerminator)[0];
        int size = 0;
        SpoolSize(&size);
        SpoolWindow window;
        StartSpoolWindow(&window, size);
        std::string arc, command;
        while (!SpoolWindowAtEnd(window)) {
            bool refilled = RefillSpoolWindow(&window);
            NextSpoolCommand(&window, terminator, &refilled, &command);
            write(RewriteArcRecord(column, command, &arc) ? arc : command);
            AdvanceSpoolWindow(&window, static_cast<int>(command.size()));
        }
        RaiseIfError(FlushScratchFile(rewritten, path.c_str()));
    });
    if (code != 0) {
        if (rewritten != nullptr) std::fclose(rewritten);
        if (!path.empty()) std::remove(path.c_str());
        return code;
    }
    ReplaceSpool(rewritten, path.c_str());
    gFirstCopy.arcsRewritten = true;
    return 0;
}

}  // namespace plexant
