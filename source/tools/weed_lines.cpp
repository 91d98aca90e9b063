// Weed lines: the Weed Tool and Weed Remove commands, the frame and line
// layout the dialog edits, and the trim and grouping after OK.
//
// Divisions: state and styles; positions; the layout; the trim and the
// result; the commands.
#include "tools/weed_lines.h"

#include <algorithm>
#include <cmath>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "art/host_art_operations.h"
#include "art/selection_preparation.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/not_available.h"
#include "shell/suites.h"
#include "tools/artwork_commands.h"
#include "tools/shadow_edge.h"
#include "tools/weed_dialog.h"

namespace plexant {

// One run's shared state: the command fills it with source objects and artwork, the layout
// functions below keep the frame and the two line lists in it, and the trim replaces the lists
// with cut pieces. It holds plain handles to document art, which die when the art is disposed of
// or cut up, so code here tests ValidArt before using one that may be stale. WeedToolCommand
// resets it at the start and again at the end.
WeedWork gWeed;

namespace {

using hostsdk::ArtHandle;
using hostsdk::PathSegment;
using hostsdk::RealPoint;
using hostsdk::RealRect;

// Allowed on each side of a line, not in total: with 3, a vertical line at pixel 100 is hit from
// 97 to 103.
constexpr float kHitTolerance = 3;  // pixels across a line
// In points: 5 mm is 5 × 72 / 25.4 = 14.1732. ClampWeedSettings falls back on these two values
// when a stored number is not finite.
constexpr float kFactoryWeedOffset = 14.173228f;    // 5 mm
constexpr float kFactoryWeedDistance = 141.73228f;  // 50 mm

// Gray is more than a look here: DeleteArtworkPieces tells lines from artwork by colour kind, so
// line styles must stay gray for the cut lines to survive the trim.
hostsdk::Color Gray(float gray) {
    hostsdk::Color color{};
    color.kind = hostsdk::kGrayColor;
    color.gray.gray = gray;
    return color;
}

// The mark of artwork during a trim. A process colour is what DeleteArtworkPieces looks for when
// it throws the shapes away and keeps the gray lines.
hostsdk::Color Cyan() {
    hostsdk::Color color{};
    color.kind = hostsdk::kProcessColor;
    color.process = {1.0f, 0.0f, 0.0f, 0.0f};
    return color;
}

RealRect BoundsOf(ArtHandle art) {
    RealRect bounds{};
    RaiseIfError(sAIArt->GetArtBounds(art, &bounds));
    return bounds;
}

// Raises when there is no live frame, so layout functions that need it must run after
// MakeWeedFrame. Their CatchErrors turns the raise into a returned code.
RealRect FrameBounds() {
    if (gWeed.frame == nullptr || !sAIArt->ValidArt(gWeed.frame)) RaiseIfError(UnknownError);
    return BoundsOf(gWeed.frame);
}

ArtHandle CurrentLayerGroup() {
    hostsdk::LayerHandle layer = nullptr;
    RaiseIfError(sAILayer->GetCurrentLayer(&layer));
    return LayerGroupOf(layer);
}

// Both handles sit on the anchor point, which makes the segments on either side of it straight.
PathSegment Anchor(float h, float v, int16_t corner) {
    return PathSegment{{h, v}, {h, v}, {h, v}, corner};
}

// A new path with the preview style, placed as NewArt places it.
ArtHandle NewWeedPath(int16_t paintOrder, ArtHandle reference, const PathSegment* segments, int16_t count,
                      bool closed) {
    ArtHandle path = nullptr;
    RaiseIfError(sAIArt->NewArt(hostsdk::kPathArt, paintOrder, reference, &path));
    // Errors are caught here rather than left to the caller, because only this function knows the
    // new path's handle until it returns.
    const int32_t code = CatchErrors([&] {
        const hostsdk::PathStyle style = WeedPathStyle(kWeedPreviewStyle);
        RaiseIfError(sAIPathStyle->SetPathStyle(path, &style));
        RaiseIfError(sAIPath->SetPathSegmentCount(path, count));
        RaiseIfError(sAIPath->SetPathSegments(path, 0, count, segments));
        RaiseIfError(sAIPath->SetPathClosed(path, closed));
    });
    // A half-made path would stay in the document outside every list.
    if (code != 0) sAIArt->DisposeArt(path);
    // Raised again after the disposal, so a caller that pushes the result onto a list never pushes
    // a failed path.
    RaiseIfError(code);
    return path;
}

// A line from a to b, directly below lineParent (at the top of the current
// layer when there is none).
ArtHandle NewWeedLine(const RealPoint& a, const RealPoint& b) {
    const PathSegment segments[2] = {Anchor(a.h, a.v, 0), Anchor(b.h, b.v, 0)};
    // The validity test matters because lineParent is a stored handle; if that art has gone, the
    // line still gets a place in the current layer.
    if (gWeed.lineParent != nullptr && sAIArt->ValidArt(gWeed.lineParent))
        return NewWeedPath(hostsdk::kPlaceBelow, gWeed.lineParent, segments, 2, false);
    return NewWeedPath(hostsdk::kPlaceInsideOnTop, CurrentLayerGroup(), segments, 2, false);
}

// Both anchors of a line moved to x (vertical) or y (horizontal), handles with them.
void SetLineCoordinate(ArtHandle line, bool vertical, float value) {
    // The other coordinate and the corner flag of each anchor are kept, so the line slides
    // sideways without changing its length. Handles are collapsed onto the anchors, as in Anchor.
    std::vector<PathSegment> segments = SegmentsOf(line);
    for (PathSegment& s : segments) s = vertical ? Anchor(value, s.p.v, s.corner) : Anchor(s.p.h, value, s.corner);
    RaiseIfError(sAIPath->SetPathSegments(line, 0, static_cast<int16_t>(segments.size()), segments.data()));
}

// The line's two anchors set to a and b.
void SetLineEnds(ArtHandle line, const RealPoint& a, const RealPoint& b) {
    // The count is set first so that any surplus anchors are gone before the two new ones are
    // written over the path.
    const PathSegment segments[2] = {Anchor(a.h, a.v, 0), Anchor(b.h, b.v, 0)};
    RaiseIfError(sAIPath->SetPathSegmentCount(line, 2));
    RaiseIfError(sAIPath->SetPathSegments(line, 0, 2, segments));
}

// One anchor is enough to place a line, since every weed line is built with the same x (vertical)
// or y (horizontal) at both ends and the moves keep it so.
float FirstAnchorCoordinate(ArtHandle line, bool vertical) {
    const PathSegment first = SegmentOf(line, 0);
    return vertical ? first.p.h : first.p.v;
}

// The limits themselves count as outside: between 0 and 100, both 0 and 100 give true and 50 gives
// false. A line lying exactly on the frame's edge would only double that edge.
bool OnOrOutside(float value, float low, float high) { return value <= low || value >= high; }

// The mask serves as the value too: on sets every bit in it, off clears them. Stale handles are
// skipped, so lists may still name art that an earlier step consumed.
void SetAttrOverList(const std::vector<ArtHandle>& list, int32_t mask, bool on) {
    for (ArtHandle art : list)
        if (sAIArt->ValidArt(art)) RaiseIfError(SetAttrOverTree(art, mask, on ? mask : 0));
}

// One direction's trim: the art (already styled and in front) with the lines.
std::vector<ArtHandle> TrimLinesBy(const std::vector<ArtHandle>& art, const std::vector<ArtHandle>& lines) {
    // The trim acts on the selection, so anything already selected would be cut as well. From here
    // on the selection is exactly the art and the lines that are not locked.
    RaiseIfError(DeselectAll());
    RaiseIfError(SetWeedPathStyles(art, kWeedArtworkStyle));
    SetAttrOverList(art, hostsdk::kArtSelected, true);
    // Art is cyan and lines are gray before the cut, because afterwards the old handles no longer
    // tell which piece came from what. The colour kind is the link that survives.
    RaiseIfError(SetWeedPathStyles(lines, kWeedLineStyle));
    SetAttrOverList(lines, hostsdk::kArtSelected, true);
    RaiseIfError(TrimSelection());
    RaiseIfError(DeleteArtworkPieces());
    // Must follow DeleteArtworkPieces: with the coloured pieces gone and groups dissolved, what is
    // still selected is the remains of the lines. One line crossing a shape can come back as
    // several pieces, so the result may be longer than the list passed in.
    std::vector<ArtHandle> pieces = SelectedObjects();
    RaiseIfError(DeselectAll());
    return pieces;
}

// The outlines of the closed artwork's union, each a filled path of its own
// (a hole too), at the top of the layer group: with them the trim leaves no
// line in waste that the artwork encloses, whether one shape encloses it
// (the hole of a compound path, whose member paths the preparation
// released) or several shapes together.
std::vector<ArtHandle> EnclosingOutlines(ArtHandle layerGroup) {
    RaiseIfError(DeselectAll());
    for (ArtHandle art : gWeed.artwork) {
        bool closed = false;
        // Open paths enclose nothing and are left out. A path whose test fails is treated the same
        // way instead of ending the command.
        if (!sAIArt->ValidArt(art) || IsClosedOrEndsMeet(art, &closed) != 0 || !closed) continue;
        ArtHandle copy = nullptr;
        // The union consumes what it is given, so it works on duplicates; gWeed.artwork itself is
        // still needed for the cut.
        RaiseIfError(sAIArt->DuplicateArt(art, hostsdk::kPlaceInsideOnTop, layerGroup, &copy));
        RaiseIfError(SetAttrOverTree(copy, hostsdk::kArtSelected, hostsdk::kArtSelected));
    }
    RaiseIfError(UniteSelection());
    RaiseIfError(UngroupSelection());
    std::vector<ArtHandle> outlines = SelectedObjects();
    RaiseIfError(DeselectAll());
    return outlines;
}

// Gray is neither of these kinds, which is what keeps weed lines from being taken for artwork.
bool PaintedInColour(const hostsdk::Color& color) {
    return color.kind == hostsdk::kProcessColor || color.kind == hostsdk::kRGBColor;
}

}  // namespace

// ---- State and styles ------------------------------------------------------------------

void ClampWeedSettings(SettingsBlock* s) {
    // The finite test comes first because std::clamp hands a NaN back unchanged. An infinite value
    // also gets the factory value, not the nearest limit; a finite -5 in an offset becomes 0.
    const auto real = [](float* value, float least, float most, float factory) {
        *value = std::isfinite(*value) ? std::clamp(*value, least, most) : factory;
    };
    real(&s->weedWidthOffset, 0.0f, kWeedLargestOffset, kFactoryWeedOffset);
    real(&s->weedHeightOffset, 0.0f, kWeedLargestOffset, kFactoryWeedOffset);
    // Unlike the offsets, distances have a lower limit of their own, since WeedLinePositions steps
    // by the distance and gives no lines for zero.
    real(&s->weedWidthDistance, kWeedLeastDistance, kWeedLargestDistance, kFactoryWeedDistance);
    real(&s->weedHeightDistance, kWeedLeastDistance, kWeedLargestDistance, kFactoryWeedDistance);
    s->weedHorizontalDivide = std::clamp(s->weedHorizontalDivide, kWeedLeastDivide, kWeedLargestDivide);
    s->weedVerticalDivide = std::clamp(s->weedVerticalDivide, kWeedLeastDivide, kWeedLargestDivide);
    // An unknown type becomes free, the one type for which ComputeWeedLines keeps the lines that
    // are there.
    if (s->weedType < kWeedFree || s->weedType > kWeedDistance) s->weedType = kWeedFree;
    s->weedDirection = s->weedDirection != 0 ? 1 : 0;
}

hostsdk::PathStyle WeedPathStyle(int32_t kind) {
    hostsdk::PathStyle style{};
    style.stroke.width = 0.00001f;
    style.stroke.cap = hostsdk::kButtCap;
    style.stroke.join = hostsdk::kMiterJoin;
    style.stroke.miterLimit = 4.0f;
    style.resolution = 800.0f;
    // The frame is the only kind without a fill; filled, it would cover whatever lies behind it.
    style.fillPaint = kind != kWeedFrameStyle;
    style.strokePaint = true;
    switch (kind) {
        case kWeedArtworkStyle:
            style.fill.color = Cyan();
            style.stroke.color = Cyan();
            break;
        case kWeedLineStyle:
            style.fill.color = Gray(1.0f);
            style.stroke.color = Gray(0.0f);
            break;
        case kWeedFrameStyle:
            style.stroke.color = Gray(1.0f);
            break;
        default:
            style.fill.color = Gray(0.0f);
            style.stroke.color = Gray(1.0f);
            break;
    }
    return style;
}

int32_t SetWeedPathStyles(const std::vector<ArtHandle>& list, int32_t kind) {
    return CatchErrors([&] {
        const hostsdk::PathStyle style = WeedPathStyle(kind);
        for (ArtHandle art : list) {
            // Groups and compound paths in the list are passed over, not entered: their member
            // paths get the style only if they are listed themselves.
            if (ArtTypeOf(art) != hostsdk::kPathArt) continue;
            RaiseIfError(sAIPathStyle->SetPathStyle(art, &style));
            // The blend suite may be absent, in which case opacity stays as it is.
            if (sAIBlendStyle != nullptr) RaiseIfError(sAIBlendStyle->SetOpacity(art, 1.0f));
        }
    });
}

// ---- Positions ---------------------------------------------------------------------------

std::vector<double> WeedLinePositions(double size, int32_t weedType, int32_t divide, double distance) {
    std::vector<double> positions;
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(size > 0) || !std::isfinite(size)) return positions;
    // Each position is a product, never a running sum: a sum that rounds
    // short of the size would add a line on top of the frame's edge.
    if (weedType == kWeedDivide) {
        if (divide <= 0) return positions;
        // The cap is one above the line limit because n parts need n - 1 lines. A size of 300 with
        // divide 3 gives 100 and 200; divide 1 gives none.
        const int32_t n = std::min(divide, kWeedMostLines + 1);
        for (int32_t k = 1; k < n; ++k) positions.push_back(size * k / n);
    } else if (weedType == kWeedDistance) {
        if (!(distance > 0) || !std::isfinite(distance)) return positions;
        for (int32_t k = 1; k <= kWeedMostLines; ++k) {
            const double pos = k * distance;
            // Stops at the first position too near the far edge. With size 300 and distance 100,
            // 100 and 200 are kept, while 300 is on the edge and ends the loop. The line limit
            // also bounds the loop when the distance is tiny compared with the size.
            if (!(pos < size - kWeedEdgeClearance)) break;
            positions.push_back(pos);
        }
    }
    return positions;
}

// ---- The layout ------------------------------------------------------------------------------

int32_t WeedArtworkBounds(RealRect* bounds) {
    return CatchErrors([&] {
        // A flag is needed because starting from the zero rectangle would pull the origin into the
        // union: artwork from 100 to 200 would get a left edge of 0. With y pointing up, top takes
        // the maximum and bottom the minimum.
        bool first = true;
        RealRect all{};
        for (ArtHandle art : gWeed.artwork) {
            const RealRect b = BoundsOf(art);
            if (first) {
                all = b;
                first = false;
            } else {
                all = RealRect{std::min(all.left, b.left), std::max(all.top, b.top), std::max(all.right, b.right),
                               std::min(all.bottom, b.bottom)};
            }
        }
        // Without artwork the caller's rectangle is left untouched and the code is still 0.
        if (!first) *bounds = all;
    });
}

int32_t FrontmostArt(const std::vector<ArtHandle>& list, ArtHandle* art) {
    *art = nullptr;
    // One pass with a running candidate, replaced whenever the host's answer for the pair is
    // kArtOrderAfter; any other answer keeps it. The result is written at the end, so an empty
    // list or a failure leaves null.
    return CatchErrors([&] {
        if (list.empty()) return;
        ArtHandle front = list.front();
        for (size_t i = 1; i < list.size(); ++i) {
            int16_t order = hostsdk::kArtOrderUnknown;
            RaiseIfError(sAIArt->GetArtOrder(list[i], front, &order));
            if (order == hostsdk::kArtOrderAfter) front = list[i];
        }
        *art = front;
    });
}

int32_t MakeWeedFrame() {
    return CatchErrors([] {
        // The old frame goes first, and its handle is cleared before the new one is made, so a
        // failure in between leaves no stale handle behind. Existing lines keep their old extents
        // until ComputeWeedLines runs.
        if (gWeed.frame != nullptr && sAIArt->ValidArt(gWeed.frame)) RaiseIfError(sAIArt->DisposeArt(gWeed.frame));
        gWeed.frame = nullptr;
        const SettingsBlock& s = *gSettings;
        const RealRect& b = gWeed.artBounds;
        // Offsets grow the artwork's bounds on both sides. Bounds of 0 to 200 across and 0 to 100
        // up, with offsets 10 and 20, give a frame from -10 to 210 and from -20 to 120.
        const float left = b.left - s.weedWidthOffset, right = b.right + s.weedWidthOffset;
        const float top = b.top + s.weedHeightOffset, bottom = b.bottom - s.weedHeightOffset;
        const PathSegment corners[4] = {Anchor(left, bottom, 1), Anchor(left, top, 1), Anchor(right, top, 1),
                                        Anchor(right, bottom, 1)};
        gWeed.frame = NewWeedPath(hostsdk::kPlaceInsideOnTop, CurrentLayerGroup(), corners, 4, true);
    });
}

int32_t ComputeWeedLines() {
    return CatchErrors([] {
        ClampWeedSettings(gSettings);
        const SettingsBlock& s = *gSettings;
        // Free lines were placed by the user, so they are fitted to the new frame. For the other
        // types all lines are derived from the settings and rebuilt, which also drops lines added
        // by hand.
        if (s.weedType == kWeedFree) {
            RaiseIfError(ClipWeedLinesToFrame());
            return;
        }
        RaiseIfError(ClearWeedLines());
        const RealRect f = FrameBounds();
        // Widened to double before subtracting, so the difference is not rounded to float before
        // the positions are worked out from it.
        const double width = static_cast<double>(f.right) - f.left;
        const double height = static_cast<double>(f.top) - f.bottom;
        // Horizontal lines divide the height, hence the vertical divide and the height distance;
        // the loop below pairs the width with the other two. Positions count down from the top: a
        // frame top of 120 and a position of 50 put the line at y = 70.
        for (double pos : WeedLinePositions(height, s.weedType, s.weedVerticalDivide, s.weedHeightDistance)) {
            const float y = static_cast<float>(f.top - pos);
            gWeed.horizontalLines.push_back(NewWeedLine({f.left, y}, {f.right, y}));
        }
        for (double pos : WeedLinePositions(width, s.weedType, s.weedHorizontalDivide, s.weedWidthDistance)) {
            const float x = static_cast<float>(f.left + pos);
            gWeed.verticalLines.push_back(NewWeedLine({x, f.top}, {x, f.bottom}));
        }
    });
}

int32_t ClipWeedLinesToFrame() {
    return CatchErrors([] {
        const RealRect f = FrameBounds();
        const auto clip = [&](std::vector<ArtHandle>* lines, bool vertical) {
            // Survivors are gathered in a new list, so nothing is erased while the loop runs over
            // the old one. Stale handles drop out on the way.
            std::vector<ArtHandle> kept;
            for (ArtHandle line : *lines) {
                if (!sAIArt->ValidArt(line)) continue;
                const float at = FirstAnchorCoordinate(line, vertical);
                if (vertical ? OnOrOutside(at, f.left, f.right) : OnOrOutside(at, f.bottom, f.top)) {
                    RaiseIfError(sAIArt->DisposeArt(line));
                    continue;
                }
                // A surviving line keeps its place and is stretched or shortened to span the
                // frame, so it still reaches both edges after the margins change.
                if (vertical) {
                    SetLineEnds(line, {at, f.top}, {at, f.bottom});
                } else {
                    SetLineEnds(line, {f.left, at}, {f.right, at});
                }
                kept.push_back(line);
            }
            *lines = kept;
        };
        clip(&gWeed.horizontalLines, false);
        clip(&gWeed.verticalLines, true);
    });
}

int32_t AddWeedLine(const RealPoint& point, int32_t direction) {
    return CatchErrors([&] {
        const RealRect f = FrameBounds();
        // Strict on every side, in line with OnOrOutside. A point on or beyond the edge adds
        // nothing and is not an error: the code is 0, so callers cannot tell from it whether a
        // line was added.
        if (!(point.h > f.left && point.h < f.right && point.v > f.bottom && point.v < f.top)) return;
        if (direction == 0) {
            gWeed.horizontalLines.push_back(NewWeedLine({f.left, point.v}, {f.right, point.v}));
        } else {
            gWeed.verticalLines.push_back(NewWeedLine({point.h, f.top}, {point.h, f.bottom}));
        }
    });
}

int32_t MoveWeedLine(ArtHandle line, const RealPoint& point, bool vertical, bool* left) {
    return CatchErrors([&] {
        if (line == nullptr || !sAIArt->ValidArt(line)) RaiseIfError(UnknownError);
        const RealRect f = FrameBounds();
        const float to = vertical ? point.h : point.v;
        // Skips writing to the document when the line is already there, as when the mouse moves
        // only along it.
        if (FirstAnchorCoordinate(line, vertical) != to) SetLineCoordinate(line, vertical, to);
        // Taken from where the line now is, moved or not.
        const float at = FirstAnchorCoordinate(line, vertical);
        // The line is neither held inside the frame nor deleted here; the caller learns through
        // left that it is on or past an edge. A null left means the caller does not want to know.
        if (left != nullptr) *left = vertical ? OnOrOutside(at, f.left, f.right) : OnOrOutside(at, f.bottom, f.top);
    });
}

int32_t DeleteWeedLine(ArtHandle line) {
    return CatchErrors([&] {
        for (std::vector<ArtHandle>* lines : {&gWeed.horizontalLines, &gWeed.verticalLines}) {
            const auto found = std::find(lines->begin(), lines->end(), line);
            if (found == lines->end()) continue;
            // Removed from the list before the disposal, so the list never names disposed art. The
            // immediate return also matters, as the erase invalidates the iterator.
            lines->erase(found);
            if (sAIArt->ValidArt(line)) RaiseIfError(sAIArt->DisposeArt(line));
            return;
        }
        // Reached when neither list holds the handle, which is reported as an error rather than
        // ignored.
        RaiseIfError(UnknownError);
    });
}

int32_t ClearWeedLines() {
    return CatchErrors([] {
        for (std::vector<ArtHandle>* lines : {&gWeed.horizontalLines, &gWeed.verticalLines}) {
            // Each handle leaves its list before its art is disposed of. If a disposal fails, the
            // list holds just the lines not yet handled, and a later call can go on from there.
            while (!lines->empty()) {
                const ArtHandle line = lines->back();
                lines->pop_back();
                if (sAIArt->ValidArt(line)) RaiseIfError(sAIArt->DisposeArt(line));
            }
        }
    });
}

ArtHandle HitWeedLine(const hostsdk::RealMatrix& m, const std::vector<ArtHandle>& lines,
                      const hostsdk::IntPoint& point) {
    // Takes the first match in list order, so where two lines lie within tolerance of the point,
    // the earlier one wins.
    for (ArtHandle line : lines) {
        if (!sAIArt->ValidArt(line)) continue;
        const std::vector<PathSegment> segments = SegmentsOf(line);
        if (segments.size() < 2) continue;
        RealPoint ends[2];
        // The ends are taken to preview pixels, where the mouse point already is, so the tolerance
        // stays the same on screen whatever the scale of the artwork.
        sAIRealMath->TransformPoint(&m, &segments.front().p, &ends[0]);
        sAIRealMath->TransformPoint(&m, &segments.back().p, &ends[1]);
        const auto truncated = [](float v) { return std::isfinite(v) ? std::trunc(v) : 0.0f; };
        const float ax = truncated(ends[0].h), ay = truncated(ends[0].v);
        const float bx = truncated(ends[1].h), by = truncated(ends[1].v);
        const float x = static_cast<float>(point.h), y = static_cast<float>(point.v);
        const float left = std::min(ax, bx), right = std::max(ax, bx);
        const float top = std::min(ay, by), bottom = std::max(ay, by);
        // The tolerance widens the line across, never along: a vertical line at x 100 from y 10 to
        // 90 is hit at (102, 50) but not at (100, 92). Ends with equal y after truncation are
        // treated as horizontal.
        const bool hit = ay != by ? left - kHitTolerance <= x && x <= right + kHitTolerance && top <= y && y <= bottom
                                  : left <= x && x <= right && top - kHitTolerance <= y && y <= bottom + kHitTolerance;
        if (hit) return line;
    }
    return nullptr;
}

// ---- The trim and the result ---------------------------------------------------------------------

int32_t IsClosedOrEndsMeet(ArtHandle path, bool* result) {
    *result = false;
    return CatchErrors([&] {
        if (IsPathClosed(path)) {
            *result = true;
            return;
        }
        // At least two anchors are required, since the first and last of a single anchor are the
        // same point and would always meet. The comparison is exact: ends that merely lie close
        // together count as open.
        const std::vector<PathSegment> segments = SegmentsOf(path);
        *result = segments.size() >= 2 && segments.front().p.h == segments.back().p.h &&
                  segments.front().p.v == segments.back().p.v;
    });
}

int32_t FillUnfilledClosedPaths() {
    return CatchErrors([] {
        for (ArtHandle path : ArtOfTypes({hostsdk::kPathArt}, 1)) {
            hostsdk::PathStyle style{};
            RaiseIfError(sAIPathStyle->GetPathStyle(path, &style));
            // Asked once per run, at the first stroked path, filled or not. The flag lives in
            // gWeed, so the second call of this function does not ask again. Declining ends the
            // command as a user cancel.
            if (style.strokePaint && !gWeed.strokeCautionAsked) {
                gWeed.strokeCautionAsked = true;
                if (!AskCaution(kStrokeCaution)) RaiseIfError(UserCanceled);
            }
            // Clipping paths must stay unpainted masks, and existing fills are left as they are.
            if (style.fillPaint || style.clip) continue;
            bool closed = false;
            RaiseIfError(IsClosedOrEndsMeet(path, &closed));
            if (!closed) continue;
            style.fillPaint = true;
            style.fill.color = Gray(0.0f);
            RaiseIfError(sAIPathStyle->SetPathStyle(path, &style));
        }
    });
}

int32_t TrimWeedLinesAroundArtwork() {
    return CatchErrors([] {
        const ArtHandle layerGroup = CurrentLayerGroup();
        std::vector<ArtHandle> frame;
        if (gWeed.frame != nullptr) frame.push_back(gWeed.frame);
        // Locked art cannot be selected, which keeps the frame and the vertical lines out of the
        // first pass. The two directions are cut separately so that they do not take part in each
        // other's trim.
        SetAttrOverList(frame, hostsdk::kArtLocked, true);
        SetAttrOverList(gWeed.verticalLines, hostsdk::kArtLocked, true);
        // The artwork in front of every line, as its copies for the second
        // pass are: a line behind a shape is cut by it, whatever the shape's
        // place in the stack was.
        for (auto art = gWeed.artwork.rbegin(); art != gWeed.artwork.rend(); ++art)
            if (sAIArt->ValidArt(*art)) RaiseIfError(sAIArt->ReorderArt(*art, hostsdk::kPlaceInsideOnTop, layerGroup));
        std::vector<ArtHandle> art = gWeed.artwork;
        // A single path has no others to enclose waste with, so its union would add nothing.
        if (art.size() > 1) {
            const std::vector<ArtHandle> outlines = EnclosingOutlines(layerGroup);
            art.insert(art.end(), outlines.begin(), outlines.end());
        }
        std::vector<ArtHandle> copies;
        // The first pass uses up the artwork, so the second needs copies made beforehand. Going
        // backwards while placing on top keeps the list's order: for A, B the copy of B goes in
        // first and A's lands over it.
        for (auto a = art.rbegin(); a != art.rend(); ++a) {
            if (!sAIArt->ValidArt(*a)) continue;
            ArtHandle copy = nullptr;
            RaiseIfError(sAIArt->DuplicateArt(*a, hostsdk::kPlaceInsideOnTop, layerGroup, &copy));
            copies.push_back(copy);
        }
        // Held back until the first pass is over; unlocked, they could be drawn into it.
        SetAttrOverList(copies, hostsdk::kArtLocked, true);

        // The list must be replaced, as its old handles may name lines that were cut up. The
        // finished pieces are then locked, while the vertical lines and the copies are freed for
        // their turn.
        gWeed.horizontalLines = TrimLinesBy(art, gWeed.horizontalLines);
        SetAttrOverList(gWeed.horizontalLines, hostsdk::kArtLocked, true);
        SetAttrOverList(gWeed.verticalLines, hostsdk::kArtLocked, false);
        SetAttrOverList(copies, hostsdk::kArtLocked, false);

        gWeed.verticalLines = TrimLinesBy(copies, gWeed.verticalLines);
        // Unlocking comes last, because GroupWeedResult still has to move and select these pieces
        // and the frame.
        SetAttrOverList(gWeed.horizontalLines, hostsdk::kArtLocked, false);
        SetAttrOverList(frame, hostsdk::kArtLocked, false);
    });
}

int32_t DeleteArtworkPieces() {
    return CatchErrors([] {
        for (ArtHandle art : SelectedArt()) {
            // The selection was listed beforehand, and disposing of a compound path below takes
            // its other members with it, so later entries may already be gone.
            if (!sAIArt->ValidArt(art)) continue;
            const int16_t type = ArtTypeOf(art);
            if (type == hostsdk::kPathArt) {
                hostsdk::PathStyle style{};
                RaiseIfError(sAIPathStyle->GetPathStyle(art, &style));
                const bool unpainted = !style.fillPaint && !style.strokePaint;
                const bool coloured = (style.fillPaint && PaintedInColour(style.fill.color)) ||
                                      (style.strokePaint && style.stroke.color.kind == hostsdk::kProcessColor) ||
                                      style.stroke.color.kind == hostsdk::kRGBColor;
                // Unpainted leftovers go together with the coloured artwork; painted gray paths
                // are the lines and stay.
                if (!unpainted && !coloured) continue;
                const ArtHandle parent = ParentOf(art);
                // A member of a compound path is artwork only as part of the whole, so the
                // compound path is removed, not just this member.
                const bool inCompound = parent != nullptr && ArtTypeOf(parent) == hostsdk::kCompoundPathArt;
                RaiseIfError(sAIArt->DisposeArt(inCompound ? parent : art));
            } else if (type == hostsdk::kGroupArt && ParentOf(art) != nullptr) {
                // The first child is fetched anew each time because moving one out changes the
                // group. Each lands directly above the group and so below those moved before it,
                // which keeps their order. The emptied group can then go without taking pieces
                // along.
                for (ArtHandle child = FirstChildOf(art); child != nullptr; child = FirstChildOf(art))
                    RaiseIfError(sAIArt->ReorderArt(child, hostsdk::kPlaceAbove, art));
                RaiseIfError(sAIArt->DisposeArt(art));
            }
        }
    });
}

int32_t GroupWeedResult() {
    return CatchErrors([] {
        const ArtHandle frame = gWeed.frame;
        if (frame == nullptr || !sAIArt->ValidArt(frame)) RaiseIfError(UnknownError);
        const hostsdk::PathStyle frameStyle = WeedPathStyle(kWeedFrameStyle);
        RaiseIfError(sAIPathStyle->SetPathStyle(frame, &frameStyle));
        // Frame, group and line pieces all get the tag that WeedRemoveCommand searches for. The
        // user's own objects are not tagged.
        RaiseIfError(sAITag->SetTag(frame, kWeedTag, ""));

        ArtHandle group = nullptr;
        const bool haveSource = !gWeed.sourceObjects.empty() && sAIArt->ValidArt(gWeed.sourceObjects.front());
        if (haveSource) {
            // Placed at the first source object, so the result takes over the artwork's position
            // in the stack instead of jumping to the top of the layer.
            RaiseIfError(sAIArt->NewArt(hostsdk::kGroupArt, hostsdk::kPlaceAbove, gWeed.sourceObjects.front(), &group));
        } else {
            RaiseIfError(sAIArt->NewArt(hostsdk::kGroupArt, hostsdk::kPlaceInsideOnTop, CurrentLayerGroup(), &group));
        }
        RaiseIfError(sAITag->SetTag(group, kWeedTag, ""));
        for (ArtHandle art : gWeed.sourceObjects) {
            // A member of a selected group goes with its group, whichever comes first in the list.
            if (!sAIArt->ValidArt(art) || HasAncestorIn(art, gWeed.sourceObjects)) continue;
            int16_t order = hostsdk::kArtOrderUnknown;
            RaiseIfError(sAIArt->GetArtOrder(art, group, &order));
            if (order != hostsdk::kArtOrderInside)
                RaiseIfError(sAIArt->ReorderArt(art, hostsdk::kPlaceInsideOnBottom, group));
        }
        // Everything is added at the bottom, so the order of these steps is the stacking order:
        // source objects, horizontal pieces, vertical pieces, and the frame behind them all.
        for (const std::vector<ArtHandle>* lines : {&gWeed.horizontalLines, &gWeed.verticalLines}) {
            for (ArtHandle piece : *lines) {
                if (!sAIArt->ValidArt(piece)) continue;
                RaiseIfError(sAITag->SetTag(piece, kWeedTag, ""));
                RaiseIfError(sAIArt->ReorderArt(piece, hostsdk::kPlaceInsideOnBottom, group));
            }
        }
        RaiseIfError(sAIArt->ReorderArt(frame, hostsdk::kPlaceInsideOnBottom, group));
        RaiseIfError(DeselectAll());
        RaiseIfError(SetAttrOverTree(group, hostsdk::kArtSelected, hostsdk::kArtSelected));
    });
}

// ---- The commands -----------------------------------------------------------------------------------

int32_t WeedToolCommand() {
    // Returns before settings, state or document are touched, so there is nothing to undo.
    if (!HaveDialogs()) return ShowNotAvailable();
    ClampWeedSettings(gSettings);
    gWeed = WeedWork{};
    const int32_t code = CatchErrors([] {
        RaiseIfError(DeselectPluginArtInternals());
        // Taken before copying. All the preparation that follows changes the copies, and the
        // originals are only moved into the result group at the end.
        gWeed.sourceObjects = SelectedObjects();
        hostsdk::LayerHandle layer = nullptr;
        RaiseIfError(sAILayer->GetCurrentLayer(&layer));
        RaiseIfError(CopySelectionToLayer(layer));
        const std::vector<ArtHandle> copies = SelectedObjects();

        RaiseIfError(ExpandSelectionToPlainArt(1));
        RaiseIfError(DeleteUnpaintedPaths());
        RaiseIfError(CheckSelectionConvertible(0));
        // Closed outlines inside clip groups are filled before the clip
        // cuts them, so that what shows of them counts as an area; the
        // second pass fills the copies the clip pass splits off clipping paths.
        RaiseIfError(FillUnfilledClosedPaths());
        RaiseIfError(SplitFillStrokeAndFlattenClipGroups(1, ClippedStrokes::kAsLines));
        // Counted after the preparation, since a selection of unpainted or fully clipped art can
        // leave no paths at all. Canceling after the caution avoids a second message and still
        // reaches the undo below.
        if (CountSelectedPaths() < 1) {
            ShowCaution(kNothingSelectedCaution);
            RaiseIfError(UserCanceled);
        }
        RaiseIfError(FillUnfilledClosedPaths());
        RaiseIfError(MergeSelection());
        RaiseIfError(UngroupSelection());

        ScopedArtList paths;
        RaiseIfError(ListSelectedPaths(&paths.list));
        for (int32_t i = 0; i < paths.list.count; ++i) gWeed.artwork.push_back(ArtListAt(paths.list, i));
        // The artwork is now held by gWeed.artwork, so the selection is no longer needed to find
        // it.
        RaiseIfError(DeselectAll());

        // Any end other than OK comes back as a nonzero code and is raised here, so the trim runs
        // only on an accepted layout.
        RaiseIfError(RunWeedDialog());

        RaiseIfError(TrimWeedLinesAroundArtwork());
        RaiseIfError(GroupWeedResult());
        // The copied groups gave up their content to the merge and the trim.
        for (auto copy = copies.rbegin(); copy != copies.rend(); ++copy)  // members before their groups
            if (sAIArt->ValidArt(*copy) && ArtTypeOf(*copy) == hostsdk::kGroupArt && FirstChildOf(*copy) == nullptr)
                RaiseIfError(sAIArt->DisposeArt(*copy));
        RaiseIfError(NotifySelectionChanged());
    });
    const bool failed = code != 0;
    // Cleared before the undo, which would otherwise leave handles to art it has removed. The code
    // was saved beforehand.
    gWeed = WeedWork{};
    if (failed) {
        ReportUnlessCanceled(code);
        // Rolls back the copies, the frame and the lines together, after a cancel as well as after
        // an error.
        sAIUndo->UndoChanges();
    }
    return code;
}

int32_t WeedRemoveCommand() { return RemoveTaggedArt(kWeedTag, kNothingToWeedCaution); }

}  // namespace plexant
