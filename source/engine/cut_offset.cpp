// Cut offset compensation: the offset of a plot group's compound path
// through the host's offset action, the start of every result moved to the
// anchor nearest to its input path's start, slivers dropped; and the offset
// by half the tool difference for a condition's later passes.
//
// Divisions: constants; static helpers (art walking, tags, matrices, path
// transforms); exported functions.
#include "engine/cut_offset.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "art/host_art_operations.h"
#include "art/path_geometry.h"
#include "art/plot_units.h"
#include "conditions/condition_list.h"
#include "conditions/condition_params.h"
#include "engine/plot_paths.h"
#include "shell/error_frames.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::PathSegment;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;

// NearestAnchor answers this distance when no anchor is nearer.
constexpr float kNoNearerAnchor = 10000.0f;

// Where an input path started, to start its result near the same place.
struct StartRecord {
    ArtHandle art;
    RealPoint point;  // its first anchor, in the offset's unit-scale space
    bool flag;        // the result sought lies inside the point (false) or not (true)
};

// ---- Art walking ----------------------------------------------------------------

// The art directly above `art` among its siblings; null when it is the first.
ArtHandle PreviousSibling(ArtHandle art) {
    const ArtHandle parent = ParentOf(art);
    if (parent == nullptr) return nullptr;
    ArtHandle previous = nullptr;
    for (ArtHandle child = FirstChildOf(parent); child != nullptr && child != art; child = NextSiblingOf(child)) {
        previous = child;
    }
    return previous;
}

// The member paths of a compound path, top first; a path is its own member.
std::vector<ArtHandle> MembersOf(ArtHandle art) {
    if (ArtTypeOf(art) == hostsdk::kPathArt) return {art};
    std::vector<ArtHandle> members;
    for (ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child)) {
        if (ArtTypeOf(child) == hostsdk::kPathArt) members.push_back(child);
    }
    return members;
}

// Every path below root, depth first.
std::vector<ArtHandle> PathsBelow(ArtHandle root) {
    std::vector<ArtHandle> paths;
    ArtHandle art = nullptr;
    RaiseIfError(NextArtInTree(root, root, &art));
    while (art != nullptr) {
        if (ArtTypeOf(art) == hostsdk::kPathArt) paths.push_back(art);
        RaiseIfError(NextArtInTree(root, art, &art));
    }
    return paths;
}

// The host's equal-paths test over the members of both (paths or compound paths).
bool SameGeometry(ArtHandle a, ArtHandle b) {
    const int16_t typeA = ArtTypeOf(a), typeB = ArtTypeOf(b);
    if (typeA != typeB || (typeA != hostsdk::kPathArt && typeA != hostsdk::kCompoundPathArt)) return false;
    const std::vector<ArtHandle> membersA = MembersOf(a), membersB = MembersOf(b);
    if (membersA.size() != membersB.size()) return false;
    for (size_t i = 0; i < membersA.size(); ++i) {
        bool equal = false;
        RaiseIfError(sAIPath->PathsEqual(membersA[i], membersB[i], &equal));
        if (!equal) return false;
    }
    return true;
}

void SelectOnlyTree(ArtHandle root) {
    RaiseIfError(DeselectAll());
    RaiseIfError(SetAttrOverTree(root, hostsdk::kArtSelected, hostsdk::kArtSelected));
}

// ---- Matrices and paths ------------------------------------------------------------

// The lengths the matrix gives the unit vectors along x and y.
void MatrixScale(const RealMatrix& m, double* sx, double* sy) {
    *sx = std::hypot(static_cast<double>(m.a), static_cast<double>(m.b));
    *sy = std::hypot(static_cast<double>(m.c), static_cast<double>(m.d));
}

RealPoint Transform(const RealMatrix& m, const RealPoint& p) {
    RealPoint out{};
    sAIRealMath->TransformPoint(&m, &p, &out);
    return out;
}

// Every anchor and handle of the path through m.
void TransformPath(ArtHandle path, const RealMatrix& m) {
    std::vector<PathSegment> segments = SegmentsOf(path);
    if (segments.empty()) return;
    const auto count = static_cast<int16_t>(segments.size());
    for (PathSegment& s : segments) {
        s.p = Transform(m, s.p);
        s.in = Transform(m, s.in);
        s.out = Transform(m, s.out);
    }
    RaiseIfError(sAIPath->SetPathSegments(path, 0, count, segments.data()));
}

float MillingValue(int list, int entry, int row) {
    float value = 0;
    RaiseIfError(ReadConditionParamFloat(list, entry, row, CondMilling, &value));
    return value;
}

}  // namespace

int32_t OffsetCutPaths(ArtHandle group, const RealMatrix& m, float distanceMm, int32_t reverse,
                       int32_t directionsOnly) {
    return CatchErrors([&] {
        const ArtHandle compound = FirstChildOf(group);
        if (compound == nullptr || ArtTypeOf(compound) != hostsdk::kCompoundPathArt) return;
        const double sign = reverse ? -1.0 : 1.0;

        if (directionsOnly) {
            SelectOnlyTree(compound);
            const bool direction = gSettings->mirror ? reverse != 0 : reverse == 0;
            RaiseIfError(SetPathDirections(direction ? 1 : 0));
            return;
        }

        // Offset in the plot's shape at unit scale, so that the width is the
        // same in plot space along both axes.
        double sx = 0, sy = 0;
        MatrixScale(m, &sx, &sy);
        const double s = std::max(sx, sy);
        if (!(s > 0) || !std::isfinite(s)) RaiseIfError(hostsdk::kSingularMatrixError);
        RealMatrix unit = m;
        unit.a = static_cast<float>(m.a / s);
        unit.b = static_cast<float>(m.b / s);
        unit.c = static_cast<float>(m.c / s);
        unit.d = static_cast<float>(m.d / s);

        for (ArtHandle path : PathsBelow(group)) RaiseIfError(sAITag->SetTag(path, kCutOffsetTag, ""));
        for (ArtHandle path : MembersOf(compound)) TransformPath(path, unit);
        SelectOnlyTree(compound);
        RaiseIfError(OffsetSelection(static_cast<float>(distanceMm * kPointsPerMm / s * sign), kRoundJoinKey,
                                     kCutOffsetMiterLimit));

        const bool inward = distanceMm * sign < 0;
        // A copy of the input that the host's action may leave above it on an
        // inward offset would be cut as well.
        if (inward) {
            const ArtHandle previous = PreviousSibling(compound);
            if (previous != nullptr && SameGeometry(previous, compound)) RaiseIfError(sAIArt->DisposeArt(previous));
        }
        std::vector<StartRecord> starts;
        for (ArtHandle path : MembersOf(compound)) {
            const bool clockwise = IsClockwise(path);
            starts.push_back(StartRecord{path, SegmentOf(path, 0).p, inward ? clockwise : !clockwise});
        }
        RaiseIfError(sAIArt->DisposeArt(compound));

        const std::vector<ArtHandle> paths = PathsBelow(group);
        for (auto record = starts.rbegin(); record != starts.rend(); ++record) {
            float best = kNoNearerAnchor;
            ArtHandle chosen = nullptr;
            int16_t chosenIndex = 0;
            for (ArtHandle path : paths) {
                int32_t inside = 0;
                RaiseIfError(IsPointInsideOutline(path, record->point, &inside));
                if ((inside != 0) == record->flag) continue;
                int16_t index = 0;
                float distance = kNoNearerAnchor;
                RaiseIfError(NearestAnchor(path, record->point, &index, &distance));
                if (distance < best) {
                    best = distance;
                    chosen = path;
                    chosenIndex = index;
                }
            }
            if (chosen != nullptr) RaiseIfError(RotatePathStart(chosen, chosenIndex));
        }

        RealMatrix back = unit;
        RaiseIfError(sAIRealMath->InvertMatrix(&back));
        for (ArtHandle path : paths) {
            if (ArtHasTag(path, kCutOffsetTag)) {
                RaiseIfError(sAITag->RemoveTag(path, kCutOffsetTag));
                continue;
            }
            float area = 0;
            RaiseIfError(sAIPath->GetPathArea(path, &area));
            if (std::fabs(area) < kSliverArea) {
                RaiseIfError(sAIArt->DisposeArt(path));
                continue;
            }
            TransformPath(path, back);
            if (!reverse) RaiseIfError(ReversePath(path));
        }
    });
}

int32_t OffsetForToolDifference(ArtHandle path, const RealMatrix& m, int32_t entry, int32_t pass,
                                const RealPoint& firstAnchor, std::vector<ArtHandle>* pieces, int32_t* applied) {
    (void)firstAnchor;
    if (applied != nullptr) *applied = 0;
    int32_t offsetApplied = 0;
    std::vector<ArtHandle> found;
    const int32_t error = CatchErrors([&] {
        if (pieces == nullptr || applied == nullptr) RaiseIfError(hostsdk::kBadParameterError);
        ArtHandle group = nullptr;
        RaiseIfError(NewPlotGroup(&group));
        RaiseIfError(DuplicateIntoGroup(group, path));
        const int list = CurrentConditionListIndex();
        float first = MillingValue(list, entry, 0);
        float current = 0;
        if (first == kMillingUnset) {
            first = 0;  // both rows count as 0: no offset
        } else {
            current = MillingValue(list, entry, pass);
            // A pass row without a Milling value keeps the first tool's path;
            // it is not a tool of -1 mm.
            if (current == kMillingUnset) current = first;
        }
        if (current - first != 0) {
            RaiseIfError(OffsetCutPaths(group, m, (current - first) * 0.5f, IsClockwiseOnPlotter(path) ? 1 : 0, 0));
            offsetApplied = 1;
        }
        found = PathsBelow(group);
    });
    if (error != 0) return error;
    pieces->insert(pieces->end(), found.begin(), found.end());
    *applied = offsetApplied;
    return 0;
}

}  // namespace plexant
