// Internal to the region files (region_*.cpp): the vector arithmetic they
// share, the grouping of rings that the Booleans and the offsets both use,
// and the box index's visiting templates.
#pragma once
#include <cmath>
#include <vector>

#include "region_geometry.h"

namespace standin::geometry {

struct Vec {
    double x, y;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
inline double Length(Vec a) { return std::hypot(a.x, a.y); }
inline Vec Lerp(Vec a, Vec b, double t) { return a + (b - a) * t; }
inline Vec ToVec(const Point& p) { return {p.h, p.v}; }
inline Vec ToVec(const ClipperLib::IntPoint& q) { return {static_cast<double>(q.X), static_cast<double>(q.Y)}; }
inline ClipperLib::IntPoint ToInt(Vec v) { return ClipperLib::IntPoint(std::llround(v.x), std::llround(v.y)); }

// The rings of a and b in groups, one to each connected set of overlapping
// boxes, in the order of their first rings: rings of different groups share
// no point, so a non-zero operation on each group alone gives that group's
// part of the result. With a margin (grid units) every box is first grown
// by it, for offsets by up to that distance.
struct Group {
    Rings a, b;
};

// The points of the rings, and of a group's rings: what the work on them costs.
size_t PointsOf(const Rings& rings);
size_t PointsOf(const Group& group);

// The box grown by `by` grid units on every side.
Box Grown(Box box, ClipperLib::cInt by);
// The rings of a and b in groups (see region_booleans.cpp).
std::vector<Group> SeparateGroups(const Rings& a, const Rings& b, ClipperLib::cInt margin = 0);
// The rings of every slot, in slot order.
Rings Joined(std::vector<Rings>&& slots);
// The part of the ring between low and high across the axis (see region_booleans.cpp).
Ring CutBetween(const Ring& ring, ClipperLib::cInt low, ClipperLib::cInt high, bool vertical);
// The non-zero union of pieces.
Rings UnionOfPieces(const Rings& pieces);
// A flat union's outlines, each with its holes (see region_nesting.cpp).
std::vector<Rings> OutlinesWithHoles(const Rings& united);

template <typename F>
void BoxIndex::ForCells(const Box& b, F&& visit) const {
    const int x0 = Cell(b.left, all_.left, cellWidth_), x1 = Cell(b.right, all_.left, cellWidth_);
    const int y0 = Cell(b.top, all_.top, cellHeight_), y1 = Cell(b.bottom, all_.top, cellHeight_);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) visit(static_cast<size_t>(y) * columns_ + x);
    }
}

template <typename F>
void BoxIndex::VisitNear(const Box& box, F&& visit) const {
    if (!Overlap(box, all_)) return;
    ForCells(box, [&](size_t cell) {
        for (size_t id : cells_[cell]) visit(id);
    });
}

}  // namespace standin::geometry
