// Plot path collection and sort.
//
// Divisions: constants and small host helpers, path values (key, end point,
// distance, start corner), plot groups and copies, filters, records,
// collection, the sort entry point.
#include "engine/plot_paths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <queue>
#include <utility>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "art/path_geometry.h"
#include "conditions/condition_list.h"
#include "engine/cut_offset.h"
#include "engine/plot_job_state.h"
#include "engine/plot_sort.h"
#include "engine/rects.h"
#include "engine/register_marks.h"
#include "engine/tool_commands.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/host_memory.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/progress.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {

// ---- Constants and small host helpers ----------------------------------------------------

namespace {

using hostsdk::ArtHandle;
using hostsdk::PathSegment;
using hostsdk::RealBezier;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;
using hostsdk::RealRect;

constexpr int kMillingToolDiameterParam = 9;  // CondParamId of the milling tool diameter, mm

// ShouldPlotArt looks for these two tags in the flatbed frame-cut pass. The match is by name, so a
// changed string here makes lines tagged with the old one drop out of that pass.
constexpr const char* kSquareMarkLineTag = "OrventoPlexantSquareTomboLinTag";
constexpr const char* kCircleMarkLineTag = "OrventoPlexantCircleTomboLinTag";

RealPoint Transform(const RealMatrix& m, const RealPoint& p) {
    RealPoint out{};
    sAIRealMath->TransformPoint(&m, &p, &out);
    return out;
}

// The curve from anchor a to anchor b.
RealBezier CurveBetween(const PathSegment& a, const PathSegment& b) { return RealBezier{a.p, a.out, b.in, b.p}; }

// The path's length in document points, the closing curve included for a closed path.
double PathLength(ArtHandle path) {
    // The modulo joins the last anchor to the first: a closed path of 3 segments sums the curves
    // 0-1, 1-2 and 2-0, an open one stops after 1-2. Fewer than two segments give 0, even when
    // closed.
    const std::vector<PathSegment> segments = SegmentsOf(path);
    const size_t n = segments.size();
    if (n < 2) return 0;
    const size_t curves = IsPathClosed(path) ? n : n - 1;
    double length = 0;
    for (size_t i = 0; i < curves; ++i) length += CurveLengthOf(CurveBetween(segments[i], segments[(i + 1) % n]));
    return length;
}

RealRect ArtBounds(ArtHandle art) {
    RealRect bounds{};
    RaiseIfError(sAIArt->GetArtBounds(art, &bounds));
    return bounds;
}

ArtHandle NextInTree(ArtHandle root, ArtHandle art) {
    ArtHandle next = nullptr;
    RaiseIfError(NextArtInTree(root, art, &next));
    return next;
}

// The rectangle of the register-mark row being plotted; false when the row
// index names no row.
bool CurrentMarkRow(RealRect* row) {
    // Row numbers are 1-based, and both the array's size and the number of mark pairs limit them.
    // With 3 pairs and room for them, indexes 1 to 3 read rectangles 0 to 2, while 0 or 4 leaves
    // *row untouched.
    const int32_t index = gSettings->markRowIndex;
    if (index < 1 || index > std::min(kMarkRowCount, gSettings->midMarkPairCount)) return false;
    *row = gSettings->markRowRects[index - 1];
    return true;
}

bool WithMidMarks() { return FlatbedMarksWithMidMarks() || TarnexMarksWithMidMarks(); }

}  // namespace

// ---- Path values -------------------------------------------------------------------------

namespace {

// Truncation toward zero, saturated at the int32 range; NaN gives 0.
int32_t TruncToInt(double v) {
    // Only NaN differs from itself. The range tests must come before the cast, since converting a
    // double outside the int32 range is undefined. In range, 2.9 gives 2 and -2.9 gives -2.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int32_t ClampToInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The record's values the sort reads, from the host once. Only a band
// ordered by length reads lengths, so only its paths are measured.
PlotSortEntry SortEntryOf(const RealMatrix& m, const PlotPathRecord& record, bool withBounds) {
    PlotSortEntry entry{};
    entry.sortKey = record.sortKey;
    entry.groupIndex = record.groupIndex;
    // The length is measured on the untransformed path, whereas start and end below are in plotter
    // coordinates.
    if (record.sortKey == kLengthOrderKey) entry.length = PathLength(record.art);
    // SortEnclosedFirst gets entries with bounds and SortNearestStart gets entries with start and
    // end points. The half that is not filled stays zero, so withBounds must agree with the sort
    // called later.
    if (withBounds) {
        entry.bounds = ArtBounds(record.art);
    } else {
        entry.start = Transform(m, SegmentOf(record.art, 0).p);
        PathEndPoint(&entry.end, m, record);
    }
    return entry;
}

}  // namespace

// Lays a grid of square cells over the sheet and numbers them back and forth, so that consecutive
// keys lie near each other. The row comes from the horizontal coordinate and the cell within it
// from the vertical one, both relative to the plot origin.
int32_t PathSortKey(const RealMatrix& m, ArtHandle path) {
    const RealPoint p = Transform(m, SegmentOf(path, 0).p);
    const bool left = OriginIsLeft() != 0;
    const float ox = PlotOriginX();
    const float oy = PlotOriginY();
    // With the origin on the right the two origin values change places, and the sheet's width
    // replaces its height as the limit of py. CollectAndSortPlotPaths swaps the pen's start in the
    // same way, so the two must stay in step.
    const float px = p.h - (left ? ox : oy);
    float py = p.v - (left ? oy : ox);
    // Points outside the sheet are pulled back to its edge, which keeps the cell number within its
    // row. Only py is limited; px may give a row of any number.
    if (py < 0) py = 0;
    const float sheet = left ? gSettings->sheetHeight : gSettings->sheetWidth;
    if (py > sheet) py = sheet - 1.0f;
    const float band = IsFlatbedModel() ? kFlatbedBandWidth : kRollBandWidth;
    // Even rows count up and odd rows count down. On a sheet 4.5 bands across, perRow is 5: row 0
    // has keys 0 to 4, and row 1 has 10 for cell 0 down to 6 for cell 4. The products are formed
    // in 64 bits and clamped only at the end, as a far-off point could overflow an int32.
    const int64_t perRow = static_cast<int64_t>(TruncToInt(sheet / band)) + 1;
    const int64_t row = TruncToInt(px / band);
    const int64_t base = row * perRow;
    const int64_t cell = TruncToInt(py / band);
    return ClampToInt(row % 2 == 0 ? base + cell : base + perRow - cell);
}

// Tells where the tool stands after the path. An open path ends at its last anchor; a closed one
// returns to the anchor it was started from, the record's startSegment. An index outside the
// path's segments falls back to 0.
RealPoint PathEndPoint(RealPoint* out, const RealMatrix& m, const PlotPathRecord& record) {
    const int16_t count = SegmentCountOf(record.art);
    int16_t index = static_cast<int16_t>(count - 1);
    if (IsPathClosed(record.art)) index = record.startSegment;
    if (index < 0 || index >= count) index = 0;
    *out = Transform(m, SegmentOf(record.art, index).p);
    return *out;
}

float DistanceToPathStart(const RealMatrix& m, const PlotPathRecord& record, float x, float y) {
    return SheetDistance(Transform(m, SegmentOf(record.art, 0).p), x, y);
}

// Picks the anchor at which a closed path should start: a corner followed by the longest straight
// curve, or by the longest bent curve when no corner has a straight one after it. An open path, or
// one without corners, keeps 0 and still returns success. On failure *index is 0 as well.
int32_t FindStartCorner(ArtHandle path, const RealMatrix& m, int16_t* index) {
    if (index == nullptr) return hostsdk::kBadParameterError;
    *index = 0;
    int16_t chosen = 0;
    const int32_t code = CatchErrors([&] {
        if (!IsPathClosed(path)) return;
        const std::vector<PathSegment> segments = SegmentsOf(path);
        const auto count = static_cast<int16_t>(segments.size());
        const bool milling = IsMillingModel() != 0;
        bool seenStraight = false;
        float best = 0;
        for (int16_t i = 0; i < count; ++i) {
            const int16_t prev = PrevIndex(i, count);
            RealBezier curve = CurveBetween(segments[i], segments[NextIndex(i, count)]);
            RealBezier before = CurveBetween(segments[prev], segments[i]);
            // Both curves are transformed first, so the angles and lengths compared are those on
            // the plotter, not those in the document.
            sAIRealBezier->TransformBezier(&curve, &m);
            sAIRealBezier->TransformBezier(&before, &m);
            // An angle of pi means that the path runs straight on through the anchor. Anchors
            // within kStartCornerAngle of that are smooth and cannot be chosen.
            if (std::fabs(TurnAngleAtAnchor(before, curve) - std::numbers::pi) < kStartCornerAngle) continue;
            const bool straight = IsBezierStraight(curve);
            const float length = CurveLengthOf(curve);
            // The first straight curve wins over any bent one, however short it is, and from then
            // on only longer straight ones count. For corners followed by bent 50, straight 10,
            // straight 30 and bent 80, the choice moves from 50 to 10 to 30 and stays there. Equal
            // lengths keep the earlier anchor.
            const bool take = straight ? (!seenStraight || length > best) : (!seenStraight && length > best);
            if (!take) continue;
            best = length;
            seenStraight = seenStraight || straight;
            // Milling starts at the far end of the chosen curve, so that curve becomes the last
            // one cut instead of the first.
            chosen = milling ? NextIndex(i, count) : i;
        }
    });
    if (code == 0) *index = chosen;
    return code;
}

// ---- Plot groups and copies --------------------------------------------------------------

namespace {

ArtHandle PlotLayerGroup() {
    // Plot art can be made only while the job's layer exists. RunPlot inserts the layer before any
    // pass and deletes it at the end, which also disposes of everything created here.
    if (gPlotJob.plotLayer == nullptr) RaiseIfError(hostsdk::kBadParameterError);
    return LayerGroupOf(gPlotJob.plotLayer);
}

ArtHandle NewPlotArt(int16_t type) {
    ArtHandle art = nullptr;
    RaiseIfError(sAIArt->NewArt(type, hostsdk::kPlaceInsideOnTop, PlotLayerGroup(), &art));
    return art;
}

}  // namespace

// Raised errors stop at this boundary and come back as a code. *group is null unless the call
// succeeded.
int32_t NewPlotGroup(ArtHandle* group) {
    if (group == nullptr) return hostsdk::kBadParameterError;
    *group = nullptr;
    ArtHandle made = nullptr;
    const int32_t code = CatchErrors([&] { made = NewPlotArt(hostsdk::kGroupArt); });
    if (code == 0) *group = made;
    return code;
}

int32_t NewPlotPath(ArtHandle* path) {
    if (path == nullptr) return hostsdk::kBadParameterError;
    *path = nullptr;
    ArtHandle made = nullptr;
    const int32_t code = CatchErrors([&] { made = NewPlotArt(hostsdk::kPathArt); });
    if (code == 0) *path = made;
    return code;
}

// Copies go to the bottom of the group, so a walk of the group meets them in the order they were
// added. Milling also gathers the closed paths into one compound path; open paths and art of other
// types stay directly in the group.
int32_t DuplicateIntoGroup(ArtHandle group, ArtHandle art) {
    return CatchErrors([&] {
        ArtHandle copy = nullptr;
        RaiseIfError(sAIArt->DuplicateArt(art, hostsdk::kPlaceInsideOnBottom, group, &copy));
        if (!IsMillingModel() || ArtTypeOf(copy) != hostsdk::kPathArt || !IsPathClosed(copy)) return;
        hostsdk::PathStyle style{};
        RaiseIfError(sAIPathStyle->GetPathStyle(copy, &style));
        // The whole style is read and written back so that only the clip flag changes.
        style.clip = false;
        RaiseIfError(sAIPathStyle->SetPathStyle(copy, &style));
        // The compound path is recognised by being the group's first child, which is why a new one
        // is placed on top while copies go to the bottom. For closed paths A, B and C, the first
        // call creates it with A inside, and the next two add B and C below A.
        ArtHandle compound = FirstChildOf(group);
        if (compound == nullptr || ArtTypeOf(compound) != hostsdk::kCompoundPathArt)
            RaiseIfError(sAIArt->NewArt(hostsdk::kCompoundPathArt, hostsdk::kPlaceInsideOnTop, group, &compound));
        RaiseIfError(sAIArt->ReorderArt(copy, hostsdk::kPlaceInsideOnBottom, compound));
    });
}

// Makes the two diagonals of an X around centre as open paths in the plot layer. Both outputs are
// set only when both lines are complete; a line made before a failure remains in the layer until
// the layer is deleted.
int32_t MakeCrossLines(ArtHandle* line1, ArtHandle* line2, const RealPoint& centre) {
    if (line1 == nullptr || line2 == nullptr) return hostsdk::kBadParameterError;
    *line1 = *line2 = nullptr;
    ArtHandle made[2] = {nullptr, nullptr};
    const int32_t code = CatchErrors([&] {
        const float d = kCrossHalfSize;
        const RealPoint ends[2][2] = {{{centre.h - d, centre.v + d}, {centre.h + d, centre.v - d}},
                                      {{centre.h - d, centre.v - d}, {centre.h + d, centre.v + d}}};
        for (int k = 0; k < 2; ++k) {
            made[k] = NewPlotArt(hostsdk::kPathArt);
            // Both handles coincide with their anchor, which makes the segment a straight line.
            const PathSegment segments[2] = {{ends[k][0], ends[k][0], ends[k][0], 1},
                                             {ends[k][1], ends[k][1], ends[k][1], 1}};
            RaiseIfError(sAIPath->SetPathSegmentCount(made[k], 2));
            RaiseIfError(sAIPath->SetPathSegments(made[k], 0, 2, segments));
            RaiseIfError(sAIPath->SetPathClosed(made[k], false));
        }
    });
    if (code == 0) {
        *line1 = made[0];
        *line2 = made[1];
    }
    return code;
}

// ---- Filters --------------------------------------------------------------------------------

bool IsAtMarkPosition(ArtHandle art, const RealMatrix& m) {
    RealRect rect = gSettings->markRect;
    // With mid marks the rectangle of the current row replaces the overall one, and an invalid row
    // index matches nothing.
    if (WithMidMarks() && !CurrentMarkRow(&rect)) return false;
    const RealPoint a = Transform(m, RealPoint{rect.left, rect.top});
    const RealPoint b = Transform(m, RealPoint{rect.right, rect.bottom});
    // The matrix may turn or mirror the rectangle, so its corners are put in order again after the
    // transform. x1 and y1 are then the low sides in plotter coordinates.
    const float x1 = std::min(a.h, b.h), x2 = std::max(a.h, b.h);
    const float y1 = std::min(a.v, b.v), y2 = std::max(a.v, b.v);
    const RealRect bounds = ArtBounds(art);
    // The centre is computed in document coordinates and then transformed, because the midpoint of
    // a box stays its midpoint under the matrix, whatever the rotation.
    const RealPoint centre =
        Transform(m, RealPoint{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
    RealPoint corners[4];
    int count = 0;
    // The search type decides which corners count: one, the two on the low x side, or all four.
    // The art matches when its centre is closer than the tolerance to one of them on both axes.
    // Any other type matches nothing.
    switch (gSettings->tomboTarnSearchType) {
        case 1: corners[count++] = {x1, y1}; break;
        case 2: corners[count++] = {x1, y1}; corners[count++] = {x1, y2}; break;
        case 5:
            corners[count++] = {x1, y1};
            corners[count++] = {x1, y2};
            corners[count++] = {x2, y1};
            corners[count++] = {x2, y2};
            break;
        default: return false;
    }
    for (int k = 0; k < count; ++k)
        if (std::fabs(corners[k].h - centre.h) < kMarkPositionTolerance &&
            std::fabs(corners[k].v - centre.v) < kMarkPositionTolerance)
            return true;
    return false;
}

bool ShouldPlotArt(ArtHandle art, const RealMatrix& m, int32_t markMode) {
    // The frame-cut pass reverses the usual choice: it takes only tagged mark lines at a mark
    // position, whereas in register-mark mode the other passes leave mark art out.
    if (IsFlatbedFrameCutPass())
        return (ArtHasTagQuietly(art, kSquareMarkLineTag) || ArtHasTagQuietly(art, kCircleMarkLineTag)) &&
               IsAtMarkPosition(art, m);
    if (IsRegisterMarkMode() && IsRegisterMarkArt(art, markMode)) return false;
    if (WithMidMarks()) {
        RealRect row{};
        if (!CurrentMarkRow(&row)) return false;
        const RealRect r = NormalizedRect(row);
        const RealRect b = NormalizedRect(ArtBounds(art));
        // Tops are larger than bottoms here. Art is dropped only when it lies wholly outside the
        // row, so touching an edge is enough: for a row from 0 to 100 across, art starting at 100
        // is kept and art starting at 101 is not. Art that spans two rows passes for both.
        if (b.right < r.left || b.left > r.right || b.top < r.bottom || b.bottom > r.top) return false;
    }
    return true;
}

// ---- Records -----------------------------------------------------------------------------------

namespace {

// The entry's cut condition: CutConditionNameNotFound when the name is not
// available, or no name is given on the milling model.
void CheckRecordCondition(const char* name) {
    if ((name != nullptr && !IsAssignedConditionAvailable(name)) || (name == nullptr && IsMillingModel()))
        RaiseIfError(CutConditionNameNotFound);
}

// The record of one path, appended to the job's records.
void AppendPathRecord(ArtHandle art, const char* name, const RealMatrix& m, int32_t groupIndex) {
    PlotPathRecord record{};
    record.art = art;
    record.groupIndex = groupIndex;
    // Without start optimisation the zeroed record leaves startSegment at 0, the path's first
    // anchor.
    if (OptimizeStartOn()) RaiseIfError(FindStartCorner(art, m, &record.startSegment));
    record.sortKey = PathSortKey(m, art);
    record.conditionName = name;
    RaiseIfError(AppendToBlockArray(&record, &gPlotJob.pathRecords, sizeof record, gPlotJob.pathCount));
    // The count grows only after the append succeeded, so it never includes a record that was not
    // stored.
    ++gPlotJob.pathCount;
}

// The records of the paths of root's tree, root first, in the order a copy of
// it in a plot group is walked.
void AppendTreeRecords(ArtHandle root, const char* name, const RealMatrix& m, int32_t groupIndex) {
    // The walk begins with root itself, because an item can be a bare path. AddPlotPathRecords
    // skips its root, which is the plot group.
    for (ArtHandle art = root; art != nullptr; art = NextInTree(root, art))
        if (ArtTypeOf(art) == hostsdk::kPathArt) AppendPathRecord(art, name, m, groupIndex);
}

}  // namespace

// Prepares the copies in a plot group and then records them. The order matters: the offset and the
// reversal change the paths, and start corner and sort key must be taken from the final geometry.
int32_t AddPlotPathRecords(ArtHandle group, const char* name, const RealMatrix& m, int32_t groupIndex) {
    return CatchErrors([&] {
        CheckRecordCondition(name);
        if (IsMillingModel() && gSettings->previewPass == 0) {
            float diameter = 0;
            if (name != nullptr) {
                const int list = CurrentConditionListIndex();
                RaiseIfError(ReadConditionParamFloat(list, FindCondition(list, name), 0, kMillingToolDiameterParam,
                                                     &diameter));
            }
            // The offset is half the tool diameter, so a 3 mm tool moves the cut by 1.5 mm. An
            // unset diameter is passed on with the last argument at 1 to mark it.
            RaiseIfError(OffsetCutPaths(group, m, diameter / 2, gSettings->reverseOffset,
                                        diameter == kMillingUnset ? 1 : 0));
        }
        const bool orientPaths = IsFlatbedModel() && !IsMillingModel() && OptimizeCutDirectOn();
        for (ArtHandle art = NextInTree(group, group); art != nullptr; art = NextInTree(group, art)) {
            if (ArtTypeOf(art) != hostsdk::kPathArt) continue;
            // Reversing renumbers the segments, so it has to precede the record, whose
            // startSegment is an index into them.
            if (orientPaths && IsClockwiseOnPlotter(art)) RaiseIfError(ReversePath(art));
            AppendPathRecord(art, name, m, groupIndex);
        }
    });
}

// Pointer and count are cleared together, so the clean-up after a failure can call this again
// without meeting a freed block. The copied art is not touched; it goes with the plot layer.
void FreePlotPaths() {
    FreeBlock(gPlotJob.pathRecords);
    gPlotJob.pathRecords = nullptr;
    gPlotJob.pathCount = 0;
}

// ---- Collection ------------------------------------------------------------------------------

namespace {

const char* SettingConditionName() {
    return gSettings->cutConditionType == 1 ? gSettings->cutConditionName : nullptr;
}

// The layer or colour entries, from the last to the first.
template <class Entry>
void CollectEntries(Entry* entries, int count, const RealMatrix& m) {
    // A roll cutter's plot reads the paths as they are: its records name the
    // entries' own paths. The flatbed models turn and divide paths, milling
    // offsets them: they work on copies in the plot layer.
    const bool inPlace = !IsFlatbedModel() && !IsMillingModel();
    // Milling without media per entry puts the copies of all entries into one group, so that they
    // are offset and recorded together after the loop. Otherwise each entry has its own group and
    // its index e as group index.
    const bool oneGroup = IsMillingModel() && !AssignsMediaPerEntry();
    ArtHandle group = nullptr;
    if (oneGroup) RaiseIfError(NewPlotGroup(&group));
    for (int e = count - 1; e >= 0; --e) {
        Entry& entry = entries[e];
        // The frame-cut pass searches excluded entries too, since the mark lines may be in any of
        // them.
        if (!IsFlatbedFrameCutPass() && entry.included == 0) continue;
        const char* name = HasEntryAssignment() ? entry.assignedName : SettingConditionName();
        const auto* items = static_cast<const PlotArtItem*>(entry.items);
        if (inPlace) {
            // AddPlotPathRecords makes this check for the copied groups; the path read in place
            // does not go through it.
            CheckRecordCondition(name);
            for (int32_t k = entry.itemCount - 1; k >= 0; --k)
                if (ShouldPlotArt(items[k].art, m, 1)) AppendTreeRecords(items[k].art, name, m, e);
            continue;
        }
        if (!oneGroup) RaiseIfError(NewPlotGroup(&group));
        for (int32_t k = entry.itemCount - 1; k >= 0; --k)
            if (ShouldPlotArt(items[k].art, m, 1)) RaiseIfError(DuplicateIntoGroup(group, items[k].art));
        if (!oneGroup) RaiseIfError(AddPlotPathRecords(group, name, m, e));
    }
    if (oneGroup) RaiseIfError(AddPlotPathRecords(group, SettingConditionName(), m, kMillingGroupIndex));
}

void CollectTile(const RealMatrix& m) {
    const CollectedArtwork& c = gSettings->collected;
    ArtHandle group = nullptr;
    RaiseIfError(NewPlotGroup(&group));
    // A missing tile list or an index outside it leaves the group empty. No records follow, and
    // CollectPlotPaths then normally reports NoDataError. A tile's items are copied without the
    // ShouldPlotArt filter.
    if (c.tiles != nullptr && c.currentTile >= 0 && c.currentTile < c.tileCount) {
        const TileEntry& tile = static_cast<const TileEntry*>(c.tiles)[c.currentTile];
        const auto* items = static_cast<const PlotArtItem*>(tile.items);
        for (int32_t k = tile.itemCount - 1; k >= 0; --k) RaiseIfError(DuplicateIntoGroup(group, items[k].art));
    }
    RaiseIfError(AddPlotPathRecords(group, SettingConditionName(), m, kTileGroupIndex));
}

}  // namespace

int32_t CollectPlotPaths(const RealMatrix& m) {
    return CatchErrors([&] {
        gPlotJob.pathCount = 0;
        ResetCornerMarkPairs();
        CollectedArtwork& c = gSettings->collected;
        if (SeparationIsLayer()) {
            CollectEntries(static_cast<LayerEntry*>(c.layers), c.layers != nullptr ? c.layerCount : 0, m);
        } else if (SeparationIsColor()) {
            CollectEntries(static_cast<ColorEntry*>(c.colors), c.colors != nullptr ? c.colorCount : 0, m);
        } else {
            CollectTile(m);
        }
        if (IsFlatbedFrameCutPass()) {
            RealRect rect{};
            int32_t size = 0;
            // When the search for tagged marks returns non-zero, the marks are located by the
            // other search and a cross is drawn at each corner of their rectangle, going round
            // from the left bottom. That adds 4 times 2, or 8, records.
            if (FindTaggedRegisterMarks(&rect, &size) != 0) {
                RaiseIfError(FindRegisterMarks(&rect, &size));
                ArtHandle group = nullptr;
                RaiseIfError(NewPlotGroup(&group));
                const RealPoint corners[4] = {{rect.left, rect.bottom},
                                              {rect.left, rect.top},
                                              {rect.right, rect.top},
                                              {rect.right, rect.bottom}};
                for (const RealPoint& corner : corners) {
                    ArtHandle a = nullptr, b = nullptr;
                    RaiseIfError(MakeCrossLines(&a, &b, corner));
                    // The group receives copies. The lines from MakeCrossLines stay in the plot
                    // layer outside the group and so get no records of their own.
                    RaiseIfError(DuplicateIntoGroup(group, a));
                    RaiseIfError(DuplicateIntoGroup(group, b));
                }
                RaiseIfError(AddPlotPathRecords(group, nullptr, m, kCrossGroupIndex));
            }
        }
        // An empty Tarnex frame-cut pass is accepted when it is really plotted, as RunSinglePass
        // sends it without paths, but not for the preview.
        if (gPlotJob.pathCount == 0 && (!IsTarnexFrameCutPass() || gSettings->previewOutput != 0))
            RaiseIfError(NoDataError);
    });
}

// ---- The sort ------------------------------------------------------------------------------------

int32_t CollectAndSortPlotPaths(const RealMatrix& m, int32_t* cancelled) {
    if (cancelled == nullptr) return hostsdk::kBadParameterError;
    *cancelled = 0;
    bool progressShown = false;
    const int32_t code = CatchErrors([&] {
        RealPoint pen{PlotOriginX(), PlotOriginY()};
        RaiseIfError(CollectPlotPaths(m));
        if (OriginIsRight()) std::swap(pen.h, pen.v);
        // Without sorting the records stay in collection order and no progress bar is opened.
        if (gSettings->sortFlg == 0) return;

        const int32_t n = gPlotJob.pathCount;
        auto* records = static_cast<PlotPathRecord*>(gPlotJob.pathRecords);
        const bool flatbed = IsFlatbedModel() != 0;
        std::vector<PlotSortEntry> entries;
        entries.reserve(static_cast<size_t>(n));
        for (int32_t k = 0; k < n; ++k) entries.push_back(SortEntryOf(m, records[k], flatbed));
        std::vector<int32_t> order(static_cast<size_t>(n));
        for (int32_t k = 0; k < n; ++k) order[k] = k;

        const int32_t sortType = gSettings->sortType;
        // The band order is the starting arrangement that the second sort refines.
        SortByBandKey(entries, sortType, &order);

        BeginProgress();
        progressShown = true;
        PercentProgress progress(Localize("<kSortMsg>"));
        // With one or two paths the step count is 0: the bar then counts to 1.
        const SortStepProc step = [&progress](int32_t i, int32_t steps) {
            if (IsProgressCancelled()) return false;
            progress.Update(i, std::max<int32_t>(1, steps));
            return true;
        };
        const bool done = flatbed ? SortEnclosedFirst(entries, sortType, &order, step)
                                  : SortNearestStart(entries, sortType, pen, &order, step);
        // The entries are no longer needed, so their memory is released before the records are
        // moved.
        entries = std::vector<PlotSortEntry>();
        // Record k becomes record order[k], cycle by cycle in place; a place
        // done holds its own number in order. Each place is taken once: more
        // steps would be an order that is no permutation.
        int32_t steps = 0;
        // With records A, B, C and order {2, 0, 1}, A is set aside, C moves to place 0 and B to
        // place 2, and A fills place 1, giving C, A, B. This also runs after a cancel, so the
        // order must be a full permutation even then.
        for (int32_t k = 0; k < n; ++k) {
            if (order[k] == k) continue;
            const PlotPathRecord first = records[k];
            int32_t at = k;
            while (order[at] != k) {
                const int32_t from = order[at];
                // An order of {1, 1} would loop at place 1 for ever; the third step exceeds n = 2
                // and raises. The range test guards the read of records[from] on the next line.
                if (++steps > n || from < 0 || from >= n) RaiseIfError(UnknownError);
                records[at] = records[from];
                order[at] = at;
                at = from;
            }
            records[at] = first;
            order[at] = at;
        }
        // Cleared before the call, so that an error raised by EndProgress does not end the
        // progress a second time below.
        progressShown = false;
        EndProgress();
        if (!done) *cancelled = 1;
    });
    if (progressShown) EndProgress();
    return code;
}

}  // namespace plexant
