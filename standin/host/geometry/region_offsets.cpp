// Offsets and clipping: a region grown or shrunk (round joins by Clipper's
// offset, each outline with its holes alone; other joins by the stroke of
// its boundary), open lines clipped to a region, and rings cut to a box.
#include "region_parts.h"

#include <cmath>

#include "parallel.h"

namespace standin::geometry {

Rings OffsetRegion(const Rings& region, double distance, LineJoin join, double miterLimit) {
    if (region.empty() || distance == 0) return region;
    if (join == LineJoin::Round) {
        const auto offsetOf = [&](const Rings& rings) {
            ClipperLib::ClipperOffset offset(2.0, kArcTolerance * kGridPerPoint);
            offset.AddPaths(rings, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            Rings part;
            offset.Execute(part, distance * kGridPerPoint);
            return part;
        };
        // Groups farther apart than twice the distance do not meet.
        const auto margin = static_cast<ClipperLib::cInt>(std::ceil(std::fabs(distance) * kGridPerPoint)) + 1;
        const std::vector<Group> groups = SeparateGroups(region, {}, margin);
        std::vector<Rings> parts(groups.size());
        ForEachIndexLargestFirst(
            groups.size(), [&](size_t k) { return PointsOf(groups[k]); },
            [&](size_t k) {
                // Clipper's offset unites the moved edges of all its rings in one
                // sweep, whose every step crosses the whole group: each outline is
                // offset with its holes alone. Shrunk outlines stay apart; grown
                // ones are united where they meet.
                const std::vector<Rings> outlines = OutlinesWithHoles(groups[k].a);
                if (outlines.size() < 2) {
                    parts[k] = offsetOf(groups[k].a);
                    return;
                }
                std::vector<Rings> moved(outlines.size());
                ForEachIndexLargestFirst(
                    outlines.size(), [&](size_t o) { return PointsOf(outlines[o]); },
                    [&](size_t o) { moved[o] = offsetOf(outlines[o]); });
                parts[k] = distance < 0 ? Joined(std::move(moved)) : UniteMany(Joined(std::move(moved)));
            });
        return Joined(std::move(parts));
    }
    std::vector<Polyline> boundary;
    for (const Ring& ring : region) boundary.push_back(Polyline{ring, true});
    StrokeShape shape;
    shape.halfWidth = std::fabs(distance);
    shape.join = join;
    shape.miterLimit = miterLimit;
    const Rings band = StrokeRegion(boundary, shape);
    return distance > 0 ? Unite(region, band) : Subtract(region, band);
}

std::vector<Polyline> ClipLines(const std::vector<Polyline>& lines, const Rings& region, bool keepInside) {
    // Only the region around the lines counts: a grid unit beyond their box.
    Box around;
    for (const Polyline& line : lines) around.Add(line.points);
    const Box box = Grown(around, 1);
    const Rings near = CutToBox(region, box);
    std::vector<Polyline> out;
    if (near.empty()) {
        // Nothing of the region meets the lines, and Clipper gives no open
        // path back without a clip: the whole lines lie outside it.
        if (keepInside) return out;
        for (const Polyline& line : lines) {
            Ring open;
            for (const ClipperLib::IntPoint& q : line.points)
                if (open.empty() || !(open.back() == q)) open.push_back(q);
            if (line.closed && open.size() >= 2) open.push_back(open.front());
            if (open.size() >= 2) out.push_back(Polyline{std::move(open), false});
        }
        return out;
    }
    ClipperLib::Clipper clipper;
    for (const Polyline& line : lines) {
        Ring open = line.points;
        if (line.closed && !open.empty()) open.push_back(open.front());
        if (open.size() >= 2) clipper.AddPath(open, ClipperLib::ptSubject, false);
    }
    clipper.AddPaths(near, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(keepInside ? ClipperLib::ctIntersection : ClipperLib::ctDifference, tree, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    Rings open;
    ClipperLib::OpenPathsFromPolyTree(tree, open);
    for (Ring& ring : open) {
        if (ring.size() >= 2) out.push_back(Polyline{std::move(ring), false});
    }
    return out;
}

Rings CutToBox(const Rings& rings, const Box& box) {
    Rings out;
    if (box.Empty()) return out;
    for (const Ring& ring : rings) {
        Box b;
        b.Add(ring);
        if (!Overlap(b, box)) continue;
        if (b.left >= box.left && b.right <= box.right && b.top >= box.top && b.bottom <= box.bottom) {
            out.push_back(ring);
            continue;
        }
        Ring cut = CutBetween(CutBetween(ring, box.left, box.right, true), box.top, box.bottom, false);
        if (cut.size() >= 3 && ClipperLib::Area(cut) != 0) out.push_back(std::move(cut));
    }
    return out;
}

}  // namespace standin::geometry
