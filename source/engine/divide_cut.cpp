// Divide cut.
//
// Divisions: helpers (segments, tags, condition values); the inside marking;
// corners and divide points; the split into pieces.
#include "engine/divide_cut.h"

#include <algorithm>
#include <cmath>

#include "art/art_access.h"
#include "art/path_geometry.h"
#include "art/plot_units.h"
#include "conditions/condition_list.h"
#include "shell/c_locale.h"
#include "shell/error_frames.h"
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

// π as the divide rule measures turns with: eight figures, held in a double.
constexpr double kTurnPi = kPiSevenFigures;

// ---- Segments and tags --------------------------------------------------------------------

int32_t Corner(ArtHandle path, int16_t index) {
    int32_t corner = 0;
    RaiseIfError(GetSegmentCorner(path, index, &corner));
    return corner;
}

void AddCorner(ArtHandle path, int16_t index, int32_t bits) { RaiseIfError(SetSegmentCorner(path, index, bits)); }

void Tag(ArtHandle art, const char* name) { RaiseIfError(sAITag->SetTag(art, name, "")); }

// The entry of the named condition in the current list; a read of a missing
// one fails in the list itself.
int EntryOf(const char* name) { return FindCondition(CurrentConditionListIndex(), name); }

// ---- Inside marking -----------------------------------------------------------------------

// What the inside marking reads of one path, once.
struct InsideEntry {
    ArtHandle path;
    float area;  // |host area|
    InsideBoxes boxes;
    int32_t flag;
};

InsideEntry ReadInsideEntry(ArtHandle path) {
    float area = 0;
    RaiseIfError(sAIPath->GetPathArea(path, &area));
    return InsideEntry{path, std::fabs(area), ReadInsideBoxes(path), 0};
}

// ---- Divide points ------------------------------------------------------------------------

// Flags the corners of the closed path, and the sharp corners a divide point is wanted at.
void MarkCorners(ArtHandle path, const RealMatrix& m, const DivideCutValues& v, bool inside, bool clockwise) {
    const int16_t n = SegmentCountOf(path);
    AddCorner(path, 0, kDivideCornerFlag);
    float run = 0;
    for (int16_t i = 0; i < n; ++i) {
        const RealBezier curve = SegmentCurveThrough(path, i, m);
        const int16_t next = NextIndex(i, n);
        const RealBezier following = SegmentCurveThrough(path, next, m);
        run += CurveLengthOf(curve);
        const double turn = (TurnAngleAtAnchor(curve, following) - kTurnPi) * 180.0 / kTurnPi;
        if (v.limit <= run && v.length < run) {
            const bool sharp = inside == clockwise ? turn < -v.angle : turn > v.angle;
            if (sharp) AddCorner(path, next, kDivideSharpCornerFlag);
        }
        if (std::fabs(turn) > kDivideCornerMinTurn) {
            AddCorner(path, next, kDivideCornerFlag);
            run = 0;
        }
    }
}

// The next anchor after j that is a corner, wrapping (j itself when it is the only one).
int16_t NextCornerAfter(ArtHandle path, int16_t j) {
    const int16_t n = SegmentCountOf(path);
    for (int16_t step = 1; step <= n; ++step) {
        const int16_t k = static_cast<int16_t>((j + step) % n);
        if ((Corner(path, k) & kDivideCornerFlag) != 0) return k;
    }
    return j;
}

// Inserts a divide point into every run that ends at a sharp corner; true
// when there was at least one.
bool InsertDividePoints(ArtHandle path, const RealMatrix& m, const DivideCutValues& v) {
    bool inserted = false;
    for (int16_t j = 0; j < SegmentCountOf(path); ++j) {
        if ((Corner(path, j) & kDivideCornerFlag) == 0) continue;
        const int16_t k = NextCornerAfter(path, j);
        if ((Corner(path, k) & kDivideSharpCornerFlag) == 0) continue;
        const int16_t n = SegmentCountOf(path);
        const bool forward = v.position == 1;
        int16_t s = forward ? j : PrevIndex(k, n);
        float acc = 0;
        float length = 0;
        RealBezier curve{};
        // A sharp corner needs a run longer than Length, so the walk ends
        // inside the run; the step bound keeps a degenerate run from looping.
        for (int16_t step = 0; step < n; ++step) {
            curve = SegmentCurveThrough(path, s, m);
            length = CurveLengthOf(curve);
            acc += length;
            if (v.length <= acc) break;
            if (step + 1 < n) s = forward ? NextIndex(s, n) : PrevIndex(s, n);
        }
        const float at = forward ? length - (acc - v.length) : acc - v.length;
        RaiseIfError(SplitSegmentAtLength(path, m, s, curve, at));
        AddCorner(path, static_cast<int16_t>(s + 1), kDividePointFlag);
        if (!inserted) Tag(path, kBothSidesCutTag);
        inserted = true;
        ++j;  // the anchor after j is the new one or no corner
    }
    return inserted;
}

// ---- Pieces ---------------------------------------------------------------------------------

ArtHandle NewPieceAbove(ArtHandle path) {
    ArtHandle piece = nullptr;
    RaiseIfError(sAIArt->NewArt(hostsdk::kPathArt, hostsdk::kPlaceAbove, path, &piece));
    return piece;
}

// Writes the piece's segments and puts it in the list; in-to-out pieces are
// reversed and go in front.
void FinishPiece(ArtHandle piece, const std::vector<PathSegment>& segments, bool inToOut,
                 std::vector<ArtHandle>* pieces) {
    const auto count = static_cast<int16_t>(segments.size());
    RaiseIfError(sAIPath->SetPathSegmentCount(piece, count));
    if (count > 0) RaiseIfError(sAIPath->SetPathSegments(piece, 0, count, segments.data()));
    RaiseIfError(sAIPath->SetPathClosed(piece, false));
    if (inToOut) {
        RaiseIfError(sAIPath->ReversePathSegments(piece));
        pieces->insert(pieces->begin(), piece);
    } else {
        pieces->push_back(piece);
    }
}

PathSegment Backward(PathSegment segment) {
    std::swap(segment.in, segment.out);
    return segment;
}

}  // namespace

// ---- Condition values ------------------------------------------------------------------------

bool DivideCutEnabled(const char* name) {
    DivideCutSet set{};
    RaiseIfError(ReadDivideCutSet(CurrentConditionListIndex(), EntryOf(name), 0, &set));
    return set.available != 0;
}

int32_t ReadDivideCutValues(const char* name, DivideCutValues* values) {
    *values = DivideCutValues{};
    return CatchErrors([&] {
        DivideCutSet set{};
        RaiseIfError(ReadDivideCutSet(CurrentConditionListIndex(), EntryOf(name), 0, &set));
        int direction = 0;
        int position = 0;
        ScanC(set.direction, "%d", &direction);
        ScanC(set.position, "%d", &position);
        values->limit = static_cast<float>(set.limit * kPointsPerMm);
        values->angle = set.angle;
        values->position = position;
        values->length = static_cast<float>(set.length * kPointsPerMm);
        values->direction = direction;
    });
}

// ---- Preparation ------------------------------------------------------------------------------

int32_t PrepareDivideCutPaths(const RealMatrix& m, PlotPathRecord* records, int32_t count) {
    return CatchErrors([&] {
        if (!UsesDivideCut() || records == nullptr || count <= 0) return;
        RaiseIfError(MarkInsidePaths(records, count));
        for (int32_t i = 0; i < count; ++i) {
            PlotPathRecord& record = records[i];
            if (record.conditionName == nullptr || !IsPathClosed(record.art)) continue;
            if (!DivideCutEnabled(record.conditionName)) continue;
            RaiseIfError(SplitCornersForDivideCut(record.conditionName, m, &record));
        }
    });
}

int32_t MarkInsidePaths(const PlotPathRecord* records, int32_t count) {
    return CatchErrors([&] {
        if (records == nullptr || count <= 0) return;
        std::vector<InsideEntry> list;
        list.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) list.push_back(ReadInsideEntry(records[i].art));
        // Largest area first; equal areas keep their order.
        std::stable_sort(list.begin(), list.end(),
                         [](const InsideEntry& a, const InsideEntry& b) { return a.area > b.area; });
        // Processing from the largest down, a path's flag becomes the parity
        // of the number of paths around it.
        for (size_t k = 0; k < list.size(); ++k) {
            for (size_t j = k + 1; j < list.size(); ++j) {
                if (list[j].flag != list[k].flag || !MayLieInside(list[j].boxes, list[k].boxes)) continue;
                int32_t inside = 0;
                RaiseIfError(IsPathInsidePath(list[j].path, list[k].path, &inside));
                if (inside != 0) list[j].flag ^= 1;
            }
        }
        const bool reverse = gSettings->reverseInOutSide != 0;
        for (const InsideEntry& entry : list) {
            if ((entry.flag != 0) != reverse) Tag(entry.path, kInsidePathTag);
        }
    });
}

int32_t SplitCornersForDivideCut(const char* name, const RealMatrix& m, PlotPathRecord* record) {
    return CatchErrors([&] {
        DivideCutValues v{};
        RaiseIfError(ReadDivideCutValues(name, &v));
        const ArtHandle path = record->art;
        if (!IsPathClosed(path) || SegmentCountOf(path) < 2) return;
        RaiseIfError(RotatePathStart(path, record->startSegment));
        record->startSegment = 0;
        const bool inToOut = v.direction == 1;
        if (inToOut) {
            RaiseIfError(ReversePath(path));
            v.position = v.position == 1 ? 0 : 1;
            Tag(path, kInToOutTag);
        }
        const bool inside = ArtHasTag(path, kInsidePathTag);
        bool clockwise = false;
        RaiseIfError(ReadClockwiseOnPlotter(path, &clockwise));
        MarkCorners(path, m, v, inside, clockwise);
        InsertDividePoints(path, m, v);
        if (inToOut) RaiseIfError(ReversePath(path));
    });
}

// ---- Split into pieces -------------------------------------------------------------------------

int32_t SplitInToOutPath(ArtHandle path, std::vector<ArtHandle>* pieces) {
    bool reversed = false;
    const int32_t code = CatchErrors([&] {
        const bool inToOut = ArtHasTag(path, kInToOutTag);
        if (inToOut) {
            RaiseIfError(ReversePath(path));
            reversed = true;
        }
        const std::vector<PathSegment> s = SegmentsOf(path);
        const int n = static_cast<int>(s.size());
        if (n == 0) return;
        ArtHandle current = NewPieceAbove(path);
        std::vector<PathSegment> held;
        // i == n reads anchor 0 again, closing the loop.
        for (int i = 0; i <= n; ++i) {
            const PathSegment& segment = s[static_cast<size_t>(i % n)];
            held.push_back(segment);
            if (i == n || (segment.corner & kDividePointFlag) == 0) continue;
            FinishPiece(current, held, inToOut, pieces);
            // The corner after the divide point; past the last anchor it is
            // the closing position n, anchor 0 read again, and the loop ends.
            int k = i + 1;
            while (k < n && (s[static_cast<size_t>(k)].corner & kDivideCornerFlag) == 0) ++k;
            std::vector<PathSegment> back;
            for (int a = k; a >= i; --a) back.push_back(Backward(s[static_cast<size_t>(a % n)]));
            FinishPiece(NewPieceAbove(path), back, inToOut, pieces);
            current = NewPieceAbove(path);
            held.clear();
            i = k - 1;  // the loop continues at anchor k
        }
        if (held.size() <= 1) {
            RaiseIfError(sAIArt->DisposeArt(current));
        } else {
            FinishPiece(current, held, inToOut, pieces);
        }
    });
    if (reversed) {
        const int32_t back = ReversePath(path);
        if (code == 0) return back;
    }
    return code;
}

}  // namespace plexant
