// Milling passes and micro-joints.
//
// Divisions: helpers (segments, flags, condition values, spool); the depth
// command and the cut direction; the lead-in; the micro-joint split; the
// collection and the deferred writing of the joint pieces.
#include "engine/milling.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/art_access.h"
#include "art/path_geometry.h"
#include "art/plot_units.h"
#include "conditions/condition_list.h"
#include "engine/plot_data.h"
#include "engine/plot_files.h"
#include "engine/plot_paths.h"
#include "engine/plotter_commands.h"
#include "engine/spool_replay.h"
#include "engine/step_size.h"
#include "engine/tool_commands.h"
#include "shell/error_frames.h"
#include "shell/host_memory.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::PathSegment;
using hostsdk::RealBezier;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;

// CutDepth compares with this sentinel exactly, which is sound because -1 has an exact float form.
// It is also the value the local depth starts from before the read.
constexpr float kCuttingDepthUnset = -1.0f;

// CollectMicroJointGaps fills this list, WriteDeferredMicroJoints sorts and reads it, and
// ClearMicroJointGaps empties it. The block and the count have to change together, since the count
// is the only record of how many entries the block holds.
MicroJointGapList gGapList;

// ---- Segments and flags ---------------------------------------------------------------

int32_t Corner(ArtHandle path, int16_t index) { return SegmentOf(path, index).corner; }

// The corner field with `clear` taken out and `set` put in.
void ChangeCorner(ArtHandle path, int16_t index, int32_t clear, int32_t set) {
    // Reads the whole segment and writes it back, so anchor and handles survive a change of flags.
    // Clearing comes before setting, so a bit named in both masks ends up set; a clear mask of ~0
    // drops the old field completely.
    PathSegment segment = SegmentOf(path, index);
    segment.corner = static_cast<int16_t>((segment.corner & ~clear) | set);
    RaiseIfError(sAIPath->SetPathSegments(path, index, 1, &segment));
}

// The curve of segment i (from anchor i to the next, the last closing to anchor 0).
RealBezier SegmentCurve(const std::vector<PathSegment>& s, size_t i) {
    // The modulo makes the last index produce the closing curve. The vector must not be empty,
    // because its size is the divisor.
    const PathSegment& a = s[i];
    const PathSegment& b = s[(i + 1) % s.size()];
    return RealBezier{a.p, a.out, b.in, b.p};
}

RealPoint Evaluate(const RealBezier& curve, float t) {
    RealPoint p{};
    sAIRealBezier->EvaluateBezier(&curve, t, &p);
    return p;
}

bool Equal(const RealPoint& a, const RealPoint& b) { return sAIRealMath->EqualPoints(&a, &b); }

// ---- Condition values -----------------------------------------------------------------

// Thickness - CuttingDepth of the named condition's row, mm; 0 without a name
// or with the cutting depth not set. Read failures are raised.
float CutDepth(const char* name, int32_t row) {
    // Leaves before the condition list is consulted, so a pass without a condition can't fail on a
    // lookup.
    if (name == nullptr) return 0.0f;
    const int list = CurrentConditionListIndex();
    const int entry = FindCondition(list, name);
    float thickness = 0.0f;
    float depth = kCuttingDepthUnset;
    RaiseIfError(ReadConditionParamFloat(list, entry, row, CondThickness, &thickness));
    RaiseIfError(ReadConditionParamFloat(list, entry, row, CondCuttingDepth, &depth));
    if (depth == kCuttingDepthUnset) return 0.0f;
    // With a thickness of 10 mm and a CuttingDepth of 2 mm the result is 8 mm.
    return thickness - depth;
}

// ---- Spool ----------------------------------------------------------------------------

void Spool(const std::string& text) {
    // Some command formats may be empty; their text then adds nothing to the spool and raises no
    // error.
    if (text.empty()) return;
    RaiseIfError(WriteSpool(text.data(), static_cast<int>(text.size())));
}

// ---- The list -------------------------------------------------------------------------

MicroJointGap* Gaps() { return static_cast<MicroJointGap*>(gGapList.block); }

void AppendGap(const MicroJointGap& gap) {
    // The count serves as the index of the new record and goes up only after the append succeeded,
    // so a raised error leaves the list as it was. The block is passed by address and may be
    // replaced, so a pointer from Gaps() must not be kept across this call.
    RaiseIfError(AppendToBlockArray(&gap, &gGapList.block, sizeof gap, gGapList.count));
    ++gGapList.count;
}

}  // namespace

MicroJointGapList& MicroJointGaps() { return gGapList; }

// ---- Depth command and cut direction ----------------------------------------------------

bool IsForwardCutDirection(const char* conditionName, int32_t conditionRow) {
    // Forward is the answer whenever there is nothing to read: another model, or a pass without a
    // condition name.
    if (!IsMillingModel() || conditionName == nullptr) return true;
    const int list = CurrentConditionListIndex();
    int16_t direction = 0;
    RaiseIfError(ReadConditionParamShort(list, FindCondition(list, conditionName), conditionRow, CondCutDirection,
                                         &direction));
    return direction == 0;
}

int32_t WriteMillingDepthCommand(const char* conditionName, int32_t conditionRow, int32_t overJoint) {
    // CatchErrors turns an error raised inside the lambda into the returned code, so a plain
    // return in the body means that there was nothing to do, not that it failed.
    return CatchErrors([&] {
        // The depth is read before the format is tested, so a failing parameter read is reported
        // even when no command would be written.
        const float depth = CutDepth(conditionName, conditionRow);
        const char* format = CommandFormat(CmdMillingDepth);
        if (format[0] == '\0') return;
        if (overJoint == 0) {
            Spool(FormatCommand(format, MillimetreTenths(depth)));
            return;
        }
        // The height must be strictly greater. With a depth of 0.5 mm, a height of 0.5 mm writes
        // nothing, while 0.8 mm writes 8 tenths. CollectMicroJointGaps makes the same comparison,
        // so pieces are deferred just where the tool is raised; the two tests have to stay alike.
        if (!(gSettings->microJointHeight > depth)) return;
        Spool(FormatCommand(format, MillimetreTenths(gSettings->microJointHeight)));
        ResetLastToolCommand();
    });
}

// ---- Lead-in ------------------------------------------------------------------------------

int32_t ComputeLeadInPoint(ArtHandle path, const RealMatrix& m, PathSegment* out) {
    return CatchErrors([&] {
        const std::vector<PathSegment> s = SegmentsOf(path);
        // The code below reads s[0] and takes remainders by n, so an empty path is refused here.
        if (s.empty()) RaiseIfError(hostsdk::kBadParameterError);
        const size_t n = s.size();
        // The side is judged as the plotter cuts: a mirrored plot turns the
        // path, and a point inside a part is never a lead-in.
        bool clockwise = false;
        RaiseIfError(ReadClockwiseOnPlotter(path, &clockwise));

        // 2 mm on the sheet in document units: the length of the sheet's unit
        // x vector carried back through the inverse.
        RealMatrix inverse = m;
        RaiseIfError(sAIRealMath->InvertMatrix(&inverse));
        // If m doubles sizes, the inverse's x vector has length 0.5 and d becomes 1 mm in document
        // units, which m turns back into 2 mm on the sheet.
        const float d = static_cast<float>(kLeadInLength * std::hypot(inverse.a, inverse.b));

        const RealPoint p0 = s[0].p;
        // The point a lies just after the start and gives the direction in which the contour
        // leaves p0. When the curve hasn't moved away from p0 there, as with coinciding anchors,
        // the loop tries the following curves, each at most once.
        RealPoint a = Evaluate(SegmentCurve(s, 0), kNearStartT);
        for (size_t step = 1, i = 0; Equal(a, p0) && step < n; ++step) {
            i = (i + 1) % n;
            a = Evaluate(SegmentCurve(s, i), kNearStartT);
        }
        // The counterpart of a: b lies just before the return to p0 and gives the direction of
        // arrival. The search runs backwards from the closing curve; adding n before the
        // subtraction keeps the unsigned index from wrapping below zero.
        RealPoint b = Evaluate(SegmentCurve(s, n - 1), kNearEndT);
        for (size_t step = 1, i = n - 1; Equal(b, p0) && step < n; ++step) {
            i = (i + n - 1) % n;
            b = Evaluate(SegmentCurve(s, i), kNearEndT);
        }

        float h = static_cast<float>(AngleAtVertex(b, p0, a) * 0.5);
        // Adding half a turn to a negative half-angle makes the bisector fall on the same side of
        // the path whatever the sign. An angle of -90 degrees gives -45, then 135, which is also
        // half of 270, the same corner measured the other way round.
        if (h < 0) h += kPi;
        const double bx = b.h - p0.h, by = b.v - p0.v;
        const double length = std::hypot(bx, by);
        RealPoint lead = p0;
        // If b still coincides with p0, there is no direction to turn and the division below would
        // be by zero, so the lead-in stays on the start anchor.
        if (length > 0) {
            // Turns the vector from p0 to b by h. Rotation keeps its length, so dividing by that
            // length and multiplying by d places the point exactly d from p0.
            const double rx = bx * std::cos(h) - by * std::sin(h);
            const double ry = bx * std::sin(h) + by * std::cos(h);
            lead = RealPoint{static_cast<float>(p0.h + rx / length * d), static_cast<float>(p0.v + ry / length * d)};
        }
        *out = PathSegment{lead, lead, lead, 1};

        int32_t inside = 0;
        RaiseIfError(IsPointInsideOutline(path, lead, &inside));
        // A clockwise outline keeps a point that lies inside it, any other outline a point that
        // lies outside.
        if ((clockwise && inside != 0) || (!clockwise && inside == 0)) return;
        // On the wrong side (a shape thinner than the lead-in): no offset.
        out->p = out->in = out->out = p0;
    });
}

int32_t InsertLeadInPoint(ArtHandle path, const RealMatrix& m) {
    return CatchErrors([&] {
        if (SegmentCountOf(path) < 2) return;
        // The lead-in is computed on the path as drawn, before the first
        // anchor loses its in-handle: the corner's bisector follows the
        // original closing curve.
        PathSegment lead{};
        RaiseIfError(ComputeLeadInPoint(path, m, &lead));
        PathSegment start = SegmentOf(path, 0);
        // This copy of the start anchor ends the contour: it keeps the original in-handle, so the
        // closing curve is unchanged, while its out-handle sits on the anchor to make the run back
        // to the lead-in straight.
        const PathSegment closing{start.p, start.in, start.p, start.corner};
        // The original start anchor is now reached from the lead-in point, and a collapsed
        // in-handle makes that entry straight.
        start.in = start.p;
        RaiseIfError(sAIPath->SetPathSegments(path, 0, 1, &start));
        const PathSegment inserted[2] = {closing, lead};
        RaiseIfError(sAIPath->InsertPathSegments(path, 0, 2, inserted));
        // After the insertion the order is closing, lead, p0, p1 and so on. Moving the start by
        // one gives lead, p0, p1, ..., closing, so the path begins and ends at the lead-in point.
        RaiseIfError(RotatePathStart(path, 1));
    });
}

// ---- Micro-joint split ------------------------------------------------------------------------

int32_t SplitPathForMicroJoints(ArtHandle path, const RealMatrix& m) {
    return CatchErrors([&] {
        const int32_t joints = gSettings->microJointNumber;
        if (joints <= 0 || SegmentCountOf(path) < 2) return;
        const bool leadIn = MillingLeadInOn() != 0;
        const float jointLength = static_cast<float>(gSettings->microJointLength * kPointsPerMm);

        float total = 0;
        // Lengths are measured through m, so the total and the joint positions are in points on
        // the sheet, the same measure as jointLength. The closing segment is included.
        for (int16_t i = 0; i < SegmentCountOf(path); ++i) total += CurveLengthOf(SegmentCurveThrough(path, i, m));

        // The joints in arc length. Joints longer than their stretch overlap;
        // overlapping ones are cut as their union, so that no stretch inside
        // the union is cut through.
        struct Span {
            float start;
            float length;
        };
        std::vector<Span> spans;
        for (int32_t j = 0; j < joints; ++j) {
            const bool last = j == joints - 1;
            // Each joint ends where its stretch ends. With a total of 300 points, 3 joints and a
            // joint length of 10, the starts are 90, 190 and 290.
            float start = total / static_cast<float>(joints) * static_cast<float>(j + 1) - jointLength;
            float length = jointLength;
            // The final 2 mm of the path are the straight run back to the lead-in point. Starting
            // earlier by that amount keeps the full joint length on the contour, and the end stays
            // at the total.
            if (last && leadIn) {
                start -= kLeadInLength;
                length += kLeadInLength;
            }
            spans.push_back(Span{start, length});
        }
        // The merge below looks only at the last merged span, so the spans must come in order of
        // their starts.
        std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
        std::vector<Span> merged;
        for (const Span& span : spans) {
            if (!merged.empty() && span.start <= merged.back().start + merged.back().length) {
                Span& back = merged.back();
                // With a total of 300, 3 joints of 96 and the lead-in on, the last span runs from
                // about 198.33 to 300 and the second from 104 to 200. They become one span from
                // 104 with a length of 196. The maximum keeps the longer end when a span lies
                // within the previous one.
                back.length = std::max(back.length, span.start + span.length - back.start);
            } else {
                merged.push_back(span);
            }
        }

        // Each span is measured again from the start of the path, because the splits for earlier
        // spans have added anchors. For the same reason the inner loop asks for the segment count
        // on every round.
        for (const Span& span : merged) {
            float remain = span.start;
            float rest = 0;
            bool inJoint = false;
            bool ended = false;
            for (int16_t i = 0; i < SegmentCountOf(path); ++i) {
                const RealBezier curve = SegmentCurveThrough(path, i, m);
                const float length = CurveLengthOf(curve);
                remain -= length;
                rest -= length;
                // A negative remain means the joint starts within this segment. For a start at 90
                // and segments of 60 and 50, remain goes to 30 and then to -20, so the second
                // segment is split 30 from its beginning.
                if (!inJoint && remain < 0) {
                    RaiseIfError(SplitSegmentAtLength(path, m, i, curve, length + remain));
                    // The new anchor's field is wiped first, so it carries just the two joint
                    // flags.
                    ChangeCorner(path, static_cast<int16_t>(i + 1), ~0, kJointStartFlag | kJointInsideFlag);
                    // From here rest counts down from the new anchor; the next round takes the
                    // remainder of the split segment, at i + 1.
                    rest = span.length;
                    inJoint = true;
                } else if (inJoint && rest >= 0) {
                    // The whole segment lies within the joint, so its first anchor is an inner
                    // one.
                    ChangeCorner(path, i, 0, kJointInsideFlag);
                } else if (inJoint) {
                    // The joint ends within this segment. If 10 were left and the segment is 20
                    // long, rest is now -10 and the split falls at 10. The new anchor closes the
                    // piece, and anchor i is marked as inside it.
                    RaiseIfError(SplitSegmentAtLength(path, m, i, curve, length + rest));
                    ChangeCorner(path, static_cast<int16_t>(i + 1), 0, kJointEndFlag | kJointInsideFlag);
                    ChangeCorner(path, i, 0, kJointInsideFlag);
                    ended = true;
                    break;
                }
            }
            // The segments ran out inside the joint: it ends at the start.
            if (inJoint && !ended) ChangeCorner(path, 0, 0, kJointEndFlag | kJointInsideFlag);
        }

        // Overlapping joints become one.
        bool inJoint = false;
        // This pass changes flags and adds no anchors, so the count can be read once.
        const int16_t count = SegmentCountOf(path);
        for (int16_t i = 0; i < count; ++i) {
            const int32_t corner = Corner(path, i);
            if (!inJoint) {
                if ((corner & kJointStartFlag) != 0) inJoint = true;
                continue;
            }
            // A start met while a joint is still open would begin a second piece within the first,
            // so its flag is removed.
            if ((corner & kJointStartFlag) != 0) ChangeCorner(path, i, kJointStartFlag, 0);
            if ((corner & kJointEndFlag) == 0) continue;
            const int32_t next = Corner(path, NextIndex(i, count));
            // If the following anchor is inside a joint but doesn't start one, the joint goes on
            // and this end is only an inner anchor. The next index wraps, so the last anchor is
            // compared with anchor 0.
            if ((next & kJointInsideFlag) != 0 && (next & kJointStartFlag) == 0) {
                ChangeCorner(path, i, kJointEndFlag, 0);
            } else {
                inJoint = false;
            }
        }
    });
}

// ---- Joint pieces -------------------------------------------------------------------------------

int32_t CollectMicroJointGaps(const char* conditionName, int32_t conditionRow, ArtHandle path,
                              const RealMatrix& /*m*/, int32_t reverse, int16_t pathOrder) {
    return CatchErrors([&] {
        if (!(gSettings->microJointHeight > CutDepth(conditionName, conditionRow))) return;
        const std::vector<PathSegment> s = SegmentsOf(path);
        const size_t n = s.size();
        if (n == 0) return;
        uint32_t piece = 0;
        ArtHandle art = nullptr;
        std::vector<PathSegment> held;
        // count + 1 steps: anchor 0 is visited again, so a joint that wraps
        // past the start is completed.
        for (size_t k = 0; k <= n; ++k) {
            const PathSegment& segment = s[k % n];
            if (art == nullptr) {
                // A joint starting at anchor 0 was collected at the first visit.
                if ((segment.corner & kJointStartFlag) == 0 || k == n) continue;
                RaiseIfError(NewPlotPath(&art));
                // Replaces what the previous piece left in the buffer.
                held.assign(1, segment);
                continue;
            }
            // The end anchor carries the inside flag too, so it is stored before the end test.
            // Fields of 12, 4 and 20 give a piece of three anchors.
            if ((segment.corner & kJointInsideFlag) != 0) held.push_back(segment);
            if ((segment.corner & kJointEndFlag) == 0) continue;
            const auto count = static_cast<int16_t>(held.size());
            RaiseIfError(sAIPath->SetPathSegmentCount(art, count));
            RaiseIfError(sAIPath->SetPathSegments(art, 0, count, held.data()));
            // The piece must be open, otherwise a line from its last anchor back to its first
            // would belong to it.
            RaiseIfError(sAIPath->SetPathClosed(art, false));
            if (reverse != 0) RaiseIfError(sAIPath->ReversePathSegments(art));
            // Path order 3 and piece 2 give 3 * 65536 + 2 = 196610. The cast through uint16_t
            // stops a negative order from spreading its sign bits.
            const uint32_t key = static_cast<uint32_t>(static_cast<uint16_t>(pathOrder)) << 16 | (piece & 0xFFFFu);
            // The record keeps the pointer to the name, not the text, so the name must stay valid
            // until WriteDeferredMicroJoints has run.
            AppendGap(MicroJointGap{art, key, conditionRow, conditionName});
            ++piece;
            // Null means that no joint is open. It also keeps the clean-up after the loop away
            // from a path that the list now refers to.
            art = nullptr;
        }
        // A piece whose end was never found is no piece.
        if (art != nullptr) sAIArt->DisposeArt(art);
    });
}

int32_t WriteDeferredMicroJoints(const RealMatrix& m, const RealPoint& origin) {
    return CatchErrors([&] {
        if (gGapList.count <= 0) return;
        if (gSettings->microJointSuspend != 0) {
            // The scale is a percentage: a selection 200 points high at 50 contributes 100 points,
            // to which the origins and the parking distance are added.
            const float y = gSettings->originY + origin.v + gSettings->selectionHeight * gSettings->scaleY / 100.0f +
                            kSuspendParkBeyond;
            Spool(FormatCommand(CommandFormat(CmdMoveTo), static_cast<double>(PointsToSteps(y)), 0.0));
            Spool(CommandFormat(CmdNotReady));
        }
        MicroJointGap* gaps = Gaps();
        // Passes over the same path share their keys, so the condition row decides between them,
        // lower rows first. The rows are compared unsigned, which puts a negative row last.
        std::stable_sort(gaps, gaps + gGapList.count, [](const MicroJointGap& a, const MicroJointGap& b) {
            if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
            return static_cast<uint32_t>(a.conditionRow) < static_cast<uint32_t>(b.conditionRow);
        });
        for (int32_t g = 0; g < gGapList.count; ++g) {
            // The record is copied and the block looked up anew each time, so no pointer into the
            // block is held while the piece is written.
            const MicroJointGap gap = Gaps()[g];
            Spool(CommandFormat(CmdPenUp));
            std::string tool;
            RaiseIfError(MakeToolConditionCommand(gap.conditionName, gap.conditionRow, &tool));
            Spool(tool);
            const std::vector<PathSegment> s = SegmentsOf(gap.art);
            // Set again for each piece and shared by all its segments through the pointer.
            int32_t first = 1;
            // An open path of n anchors has n - 1 segments. Writing the test as i + 1 also keeps
            // an empty path from wrapping the unsigned size.
            for (size_t i = 0; i + 1 < s.size(); ++i) {
                PathSegment start = s[i];
                PathSegment end = s[i + 1];
                RaiseIfError(WriteSegmentCommands(&start, &end, m, &first, CmdMoveTo));
            }
        }
    });
}

void ClearMicroJointGaps() {
    // Only the records are freed; the paths they refer to are not disposed of here. Resetting
    // pointer and count lets the next AppendGap start a new list.
    FreeBlock(gGapList.block);
    gGapList.block = nullptr;
    gGapList.count = 0;
}

}  // namespace plexant
