// Plot data generation.
//
// Divisions: spool and path helpers; the commands of one Bezier segment; one
// piece of one pass; every pass of one path; the whole pass.
#include "engine/plot_data.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "art/art_access.h"
#include "art/path_geometry.h"
#include "conditions/condition_list.h"
#include "engine/cut_offset.h"
#include "engine/divide_cut.h"
#include "engine/frame_marks.h"
#include "engine/milling.h"
#include "engine/plot_files.h"
#include "engine/plot_job_state.h"
#include "engine/plot_paths.h"
#include "engine/plotter_commands.h"
#include "engine/spool_replay.h"
#include "engine/step_size.h"
#include "engine/tool_commands.h"
#include "shell/error_frames.h"
#include "shell/host_memory.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/progress.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::PathSegment;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;

constexpr float kFlatbedSplineSetting = 1.0f;
constexpr float kSplineSetting = 0.2f;

// ---- Spool and path helpers ------------------------------------------------------------

void Spool(const std::string& text) {
    if (!text.empty()) RaiseIfError(WriteSpool(text.data(), static_cast<int>(text.size())));
}

// Where the pen is after a piece: a closed piece ends at its first anchor,
// an open one at its last.
RealPoint PieceEndPoint(ArtHandle piece) {
    const int16_t count = SegmentCountOf(piece);
    if (count <= 0) return RealPoint{0, 0};
    return SegmentOf(piece, IsPathClosed(piece) ? 0 : static_cast<int16_t>(count - 1)).p;
}

bool ExactlyEqual(const RealPoint& a, const RealPoint& b) { return a.h == b.h && a.v == b.v; }

// Splines and arcs only where the dialect has them: the other dialects would
// lose every curve (an empty command) or get one they cannot read (HP-GL has
// no three-point arc), so they are written as lines.
int32_t Approximate(PathSegment* start, PathSegment* end, const RealMatrix& m, float stepMm,
                    hostsdk::HostBlock* records, int32_t* count) {
    if (ApproximationIsLine()) return LineApproximation(start, end, m, stepMm, records, count);
    if (ApproximationIsArc()) {
        if (IsKorvel2Language() || IsKorvel1Language()) return ArcApproximation(start, end, m, stepMm, records, count);
        return LineApproximation(start, end, m, stepMm, records, count);
    }
    if (!IsKorvel2Language()) return LineApproximation(start, end, m, stepMm, records, count);
    return SplineApproximation(start, end, m, stepMm, records, count);
}

}  // namespace

// ---- One Bezier segment ----------------------------------------------------------------

namespace {

// The commands of one segment at the plotter step stepMm, its records in
// *block (the caller's, used again from segment to segment and freed by the
// caller). Every command is formatted into `command` and gathered in `text`,
// and its first copy in `firstCopy`, which are spooled once; the strings keep
// their memory as well.
int32_t WriteSegmentCommandsAt(PathSegment* start, PathSegment* end, const RealMatrix& m, float stepMm,
                               int32_t* first, int16_t row, hostsdk::HostBlock* block) {
    static std::string text;
    static std::string firstCopy;
    static std::string command;
    return CatchErrors([&] {
        int32_t count = 0;
        RaiseIfError(Approximate(start, end, m, stepMm, block, &count));
        const auto* records = static_cast<const SegmentRecord*>(*block);
        if (count <= 0 || records == nullptr) return;
        for (int32_t k = 0; k < count; ++k)
            if (records[k].kind != kLinePointRecord && records[k].kind != kArcRecord &&
                records[k].kind != kSplineRecord)
                RaiseIfError(UnknownError);

        text.clear();
        firstCopy.clear();
        const CommandColumn column = CurrentCommandColumn();
        const auto add = [&](const std::string& whole) {
            text += whole;
            AppendFirstCopyOf(whole, &firstCopy);
        };
        const std::string penDown = CommandFormat(CmdPenDown);
        // The moves and draws go out through their split rows, straight into the text.
        const auto point = [&](int pointRow, double x, double y) {
            if (PointRowIn(column, pointRow).valid) {
                AppendSpoolPoint(&text, &firstCopy, column, pointRow, x, y);
            } else {
                FormatCommandInto(&command, CommandFormatIn(column, pointRow), x, y);
                add(command);
            }
        };
        if (*first != 0) {
            const SegmentRecord& r = records[0];
            point(row, r.values[0], r.values[1]);
            if (r.kind == kArcRecord) add(penDown);
            *first = 0;
        }
        for (int32_t k = 0; k < count; ++k) {
            const SegmentRecord& r = records[k];
            const double* v = r.values;
            switch (r.kind) {
                case kLinePointRecord:
                    // The first point is the segment's start, where the pen already is.
                    if (k == 0) break;
                    point(CmdDrawTo, v[0], v[1]);
                    break;
                case kArcRecord:
                    FormatCommandInto(&command, CommandFormat(CmdArcInternal), static_cast<int>(r.arcDirection),
                                      v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
                    add(command);
                    break;
                default:
                    FormatCommandInto(&command, CommandFormat(CmdSpline), v[0], v[1], v[2], v[3], v[4], v[5]);
                    add(penDown);
                    add(command);
                    break;
            }
        }
        RaiseIfError(WriteSpoolWithFirstCopy(text, firstCopy));
    });
}

}  // namespace

int32_t WriteSegmentCommands(PathSegment* start, PathSegment* end, const RealMatrix& m, int32_t* first,
                             int16_t row) {
    hostsdk::HostBlock block = nullptr;
    const int32_t code = WriteSegmentCommandsAt(start, end, m, StepSizeMm(), first, row, &block);
    FreeBlock(block);
    return code;
}

// ---- One piece of one pass ---------------------------------------------------------------

int32_t WritePathSegments(ArtHandle piece, const RealMatrix& m, int32_t pass, const char* conditionName,
                          int32_t continueFlag, int32_t index, RealPoint* lastPoint) {
    ArtHandle copy = nullptr;
    hostsdk::HostBlock records = nullptr;  // the segments' records, one block for the piece
    const int32_t code = CatchErrors([&] {
        // A lead-in or micro joints change the path: they are made on a copy.
        // Otherwise the piece is read as it is.
        const bool closed = IsPathClosed(piece);
        const bool changed = closed && (MillingLeadInOn() || MillingMicroJointOn());
        if (changed) RaiseIfError(sAIArt->DuplicateArt(piece, hostsdk::kPlaceBelow, piece, &copy));
        const ArtHandle path = changed ? copy : piece;

        // The tool stays down between passes that start where the previous
        // one ended and run in the same direction.
        int16_t row = CmdMoveTo;
        if (pass > 0 && continueFlag != 0 && SegmentCountOf(path) > 0 &&
            ExactlyEqual(SegmentOf(path, 0).p, *lastPoint) &&
            IsForwardCutDirection(conditionName, pass) == IsForwardCutDirection(conditionName, pass - 1))
            row = CmdDrawTo;

        if (changed) {
            if (MillingLeadInOn()) RaiseIfError(InsertLeadInPoint(copy, m));
            if (MillingMicroJointOn()) RaiseIfError(SplitPathForMicroJoints(copy, m));
        }

        const std::vector<PathSegment> segments = SegmentsOf(path);
        const auto n = static_cast<int16_t>(segments.size());
        const bool forward = IsForwardCutDirection(conditionName, pass);
        // The step setting stays as it is for the whole plot: read once a piece.
        const float stepMm = StepSizeMm();
        int32_t first = 1;
        int16_t cur = 0;
        for (int16_t k = 0; k < n; ++k) {
            if (!closed && n > 1 && k == n - 1) break;
            const int16_t next = (!closed || forward) ? NextIndex(cur, n) : PrevIndex(cur, n);
            PathSegment a = segments[static_cast<size_t>(cur)];
            PathSegment b = segments[static_cast<size_t>(next)];
            if (closed && !forward) {
                // Traversed backwards: each anchor's handles change roles.
                std::swap(a.in, a.out);
                std::swap(b.in, b.out);
            }
            const int32_t corner = a.corner;
            const bool jointStart = (corner & kJointStartFlag) != 0;
            const bool jointEnd = (corner & kJointEndFlag) != 0;
            if ((forward && jointStart) || (!forward && jointEnd))
                RaiseIfError(WriteMillingDepthCommand(conditionName, pass, 1));
            else if ((forward && jointEnd) || (!forward && jointStart))
                RaiseIfError(WriteMillingDepthCommand(conditionName, pass, 0));
            RaiseIfError(WriteSegmentCommandsAt(&a, &b, m, stepMm, &first, row, &records));
            cur = next;
        }

        if (changed && MillingMicroJointOn())
            RaiseIfError(CollectMicroJointGaps(conditionName, pass, copy, m, forward ? 0 : 1,
                                               static_cast<int16_t>(index)));
        if (changed) RaiseIfError(sAIArt->DisposeArt(copy));
    });
    FreeBlock(records);
    // After a failure the copy stays in the plot layer, which the job deletes.
    return code;
}

// ---- Every pass of one path --------------------------------------------------------------

int32_t WritePathCommands(const RealMatrix& m, ArtHandle path, int16_t startSegment, const char* conditionName,
                          int32_t index) {
    return CatchErrors([&] {
        int32_t passes = 1;
        const int list = CurrentConditionListIndex();
        int32_t continueFlag = 1;
        RealPoint lastPoint{0, 0};

        const bool closed = IsPathClosed(path);
        if (closed) RaiseIfError(RotatePathStart(path, startSegment));
        const RealPoint firstAnchor = SegmentCountOf(path) > 0 ? SegmentOf(path, 0).p : RealPoint{0, 0};

        int entry = -1;
        if (!AssignsToolPerEntry() && conditionName != nullptr) {
            entry = FindCondition(list, conditionName);
            passes = entry < ConditionCount(list) ? ConditionRowCount(list, entry) : 0;
            // A condition that cannot be read would leave the path uncut.
            if (passes < 1) RaiseIfError(CutConditionNameNotFound);
        }

        std::vector<ArtHandle> bothSides;
        bool bothSidesMade = false;
        std::vector<ArtHandle> pieces;
        for (int32_t p = 0; p < passes; ++p) {
            pieces.clear();
            if (IsMillingModel() && closed && gSettings->previewPass == 0 && p > 0) {
                int32_t applied = 0;
                RaiseIfError(OffsetForToolDifference(path, m, entry, p, firstAnchor, &pieces, &applied));
                if (applied != 0) continueFlag = 0;
            } else if (ArtHasTagQuietly(path, kBothSidesCutTag)) {
                if (!bothSidesMade) {
                    RaiseIfError(SplitInToOutPath(path, &bothSides));
                    bothSidesMade = true;
                }
                pieces = bothSides;
            } else {
                pieces.push_back(path);
            }

            if (continueFlag == 0) Spool(CommandFormat(CmdPenUp));
            std::string tool;
            RaiseIfError(MakeToolConditionCommand(conditionName, p, &tool));
            Spool(tool);
            for (ArtHandle piece : pieces) {
                RaiseIfError(WritePathSegments(piece, m, p, conditionName, continueFlag, index, &lastPoint));
                lastPoint = PieceEndPoint(piece);
            }
        }
        Spool(CommandFormat(CmdPenUp));
    });
}

// ---- The spline setting and the whole pass -----------------------------------------------

int32_t WriteSplineSetting() {
    return CatchErrors([] {
        if (!ApproximationIsSpline() || !IsKorvel2Language()) return;
        const double value = IsFlatbedModel() ? kFlatbedSplineSetting : kSplineSetting;
        Spool(FormatCommand(CommandFormat(CmdSplineSetting), value));
    });
}

int32_t MakePlotData(const RealMatrix& m, int32_t* cancelled) {
    *cancelled = 0;
    bool progressShown = false;
    const int32_t code = CatchErrors([&] {
        ResetLastToolCommand();
        ClearMicroJointGaps();
        BeginProgress();
        progressShown = true;
        RaiseIfError(WriteSplineSetting());

        const int32_t count = gPlotJob.pathCount;
        if (count > 0 && gPlotJob.pathRecords == nullptr) RaiseIfError(hostsdk::kBadParameterError);
        // With one path the bar counts to 1 and shows 0 %.
        const int32_t total = std::max<int32_t>(1, count - 1);
        PercentProgress progress(Localize("<kMakePlotDataMsg>"));
        for (int32_t i = 0; i < count; ++i) {
            progress.Update(i, total);
            if (IsProgressCancelled()) RaiseIfError(UserCanceled);
            const PlotPathRecord record = static_cast<const PlotPathRecord*>(gPlotJob.pathRecords)[i];
            RaiseIfError(WritePathCommands(m, record.art, record.startSegment, record.conditionName, i));
        }

        RaiseIfError(WriteTileFrame(m, CurrentCommandColumn()));
        RaiseIfError(WriteFrameAndMarks(CurrentCommandColumn()));
        EndProgress();
        progressShown = false;
        RaiseIfError(WriteDeferredMicroJoints(m, RealPoint{PlotOriginX(), PlotOriginY()}));
        ClearMicroJointGaps();
    });
    if (code == 0) return 0;
    ClearMicroJointGaps();
    if (progressShown) EndProgress();
    if (code == UserCanceled) {
        *cancelled = 1;
        return 0;
    }
    return code;
}

}  // namespace plexant
