// The boxes of rings and the two indexes over them: boxes bucketed in the
// cells of a uniform grid (BoxIndex), and a ring's edges in horizontal bands
// (RingLocator).
#include "region_parts.h"

#include <algorithm>
#include <cmath>

namespace standin::geometry {

// Starting from the inverted limits of an empty box, the first point sets all four sides; a ring
// without points changes nothing.
void Box::Add(const Ring& ring) {
    for (const ClipperLib::IntPoint& q : ring) {
        left = std::min(left, q.X);
        right = std::max(right, q.X);
        top = std::min(top, q.Y);
        bottom = std::max(bottom, q.Y);
    }
}

void Box::Add(const Box& b) {
    left = std::min(left, b.left);
    right = std::max(right, b.right);
    top = std::min(top, b.top);
    bottom = std::max(bottom, b.bottom);
}

Box BoxOf(const Rings& rings) {
    Box box;
    for (const Ring& ring : rings) box.Add(ring);
    return box;
}

bool Overlap(const Box& a, const Box& b) {
    return !a.Empty() && !b.Empty() && a.left <= b.right && b.left <= a.right && a.top <= b.bottom &&
           b.top <= a.bottom;
}

BoxIndex::BoxIndex(const std::vector<Box>& boxes) : boxes_(boxes) {
    for (const Box& b : boxes) all_.Add(b);
    // With no box to cover, cells_ stays empty. Insert and Overlapping both return before they
    // reach a cell then.
    if (all_.Empty()) return;
    // About one cell a box.
    const double side = std::ceil(std::sqrt(static_cast<double>(boxes.size())));
    // 100 boxes give 10 columns and 10 rows; the cap holds the grid to 1024 by 1024 cells however
    // many boxes come.
    columns_ = static_cast<int>(std::clamp(side, 1.0, 1024.0));
    // The added 1 keeps the size above zero when all boxes lie on one vertical line.
    cellWidth_ = static_cast<double>(all_.right - all_.left) / columns_ + 1;
    cellHeight_ = static_cast<double>(all_.bottom - all_.top) / columns_ + 1;
    cells_.resize(static_cast<size_t>(columns_) * columns_);
}

int BoxIndex::Cell(ClipperLib::cInt at, ClipperLib::cInt from, double size) const {
    return std::clamp(static_cast<int>(std::floor((static_cast<double>(at) - from) / size)), 0, columns_ - 1);
}

void BoxIndex::Insert(size_t id) {
    if (boxes_[id].Empty()) return;
    ForCells(boxes_[id], [&](size_t cell) { cells_[cell].push_back(id); });
}

std::vector<size_t> BoxIndex::Overlapping(const Box& box) const {
    std::vector<size_t> found;
    if (!Overlap(box, all_)) return found;
    // A box in several cells is met in each: kept once.
    ForCells(box, [&](size_t cell) {
        for (size_t id : cells_[cell]) {
            // Sharing a cell only makes a box a candidate, so the boxes themselves are compared.
            if (Overlap(box, boxes_[id])) found.push_back(id);
        }
    });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

RingLocator::RingLocator(const Ring& ring) : ring_(ring) {
    // Without bands Locate answers 0 for every point.
    if (ring.size() < 3) return;
    for (const ClipperLib::IntPoint& q : ring) {
        top_ = std::min(top_, q.Y);
        bottom_ = std::max(bottom_, q.Y);
    }
    bands_.resize(std::clamp<size_t>(ring.size() / 16, 1, 4096));
    height_ = static_cast<double>(bottom_ - top_) / bands_.size() + 1;
    for (size_t i = 0; i < ring.size(); ++i) {
        const ClipperLib::IntPoint& a = ring[i];
        const ClipperLib::IntPoint& b = ring[(i + 1) % ring.size()];
        // An edge goes into every band its height spans, ends included, so the one band Locate
        // reads holds each edge that can meet the point's horizontal line, and holds it once: a
        // repeat would flip the parity back.
        for (size_t k = Band(std::min(a.Y, b.Y)); k <= Band(std::max(a.Y, b.Y)); ++k) bands_[k].push_back(i);
    }
}

size_t RingLocator::Band(ClipperLib::cInt y) const {
    return std::min(bands_.size() - 1, static_cast<size_t>((static_cast<double>(y) - top_) / height_));
}

int RingLocator::Locate(const ClipperLib::IntPoint& pt) const {
    // This also keeps the offset from top_ from being negative when Band casts it to size_t.
    if (bands_.empty() || pt.Y < top_ || pt.Y > bottom_) return 0;
    int result = 0;
    for (size_t i : bands_[Band(pt.Y)]) {
        const ClipperLib::IntPoint& ip = ring_[i];
        const ClipperLib::IntPoint& next = ring_[(i + 1) % ring_.size()];
        // On the edge's end corner or on a level edge. This must come before the next test, which
        // skips level edges.
        if (next.Y == pt.Y && (next.X == pt.X || (ip.Y == pt.Y && ((next.X > pt.X) == (ip.X < pt.X))))) return -1;
        // A corner level with the point counts as not below it, so a line through the corner
        // counts once: at y 5, the edge from 0 to 5 passes and the one from 5 to 10 is skipped.
        if ((ip.Y < pt.Y) == (next.Y < pt.Y)) continue;
        if (ip.X < pt.X && next.X <= pt.X) continue;
        if (ip.X >= pt.X && next.X > pt.X) {
            result = 1 - result;
            continue;
        }
        // The sign of d, set against the edge's direction, tells whether the crossing lies to the
        // right. For the point (0, 0) and the edge (-1, -1) to (3, 1), d is 2 and the edge rises,
        // so the crossing at x 1 counts.
        const double d = static_cast<double>(ip.X - pt.X) * static_cast<double>(next.Y - pt.Y) -
                         static_cast<double>(next.X - pt.X) * static_cast<double>(ip.Y - pt.Y);
        if (d == 0) return -1;
        if ((d > 0) == (next.Y > ip.Y)) result = 1 - result;
    }
    return result;
}

}  // namespace standin::geometry
