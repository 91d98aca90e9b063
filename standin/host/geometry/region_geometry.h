// The host's polygon geometry on Clipper 1: curves flattened onto an integer
// grid, the fill region of paths and compound paths, stroke regions with
// exact caps and joins, offsets, and regions turned back into document art.
// Every host operation on areas (offset action, outline stroke, pathfinder,
// knife) is built from these. Its files, one concept each: region_strokes.cpp
// (flattening and strokes), region_booleans.cpp (Booleans by groups and
// columns), region_nesting.cpp (nesting, fill regions, outlines, placing),
// region_offsets.cpp (offsets and clipping), region_index.cpp (the box index
// and the ring locator); region_parts.h is what they share.
//
// Clipper 1 has no bevel join, squares a miter off past its limit instead of
// beveling it, and takes limits below 2 as 2. Stroke regions are therefore
// built here as a union of pieces: every edge swept along its normal, at
// every vertex a wedge on the outer side of the turn (miter quad, or the
// bevel triangle past the limit; a disc for round joins), and caps at the
// ends of open lines. An offset by +d is the region united with the stroke
// region of its boundary of half width d, an offset by -d the region less it.
//
// The time of one Clipper sweep grows with its points times the edges across
// the sweep line at each step, so the work is cut into sweeps that stay small:
// - Groups: every Boolean operation, union, fill and offset runs on each group
//   of overlapping rings apart (SeparateGroups, through the box index); rings
//   of different groups share no point, so far-apart shapes do not lengthen
//   each other's sweep. A difference or intersection takes each group of its
//   first operand with the second cut to the group's box (CutToBox: what lies
//   outside is pressed onto the box's sides, where it encloses nothing).
// - Columns: a union of many points is taken in vertical columns, and the
//   rings of neighbouring columns that reach a cut are joined along it
//   (JoinAtCuts: where a run up meets a run down, the line lies inside and
//   both drop out).
// - Strokes by runs: a round-joined stroke of more than 2 000 points is swept
//   a run of 100 points at a time, as the offset edges of a long stroke (the
//   edge-offset shadow's wide stroke of a whole united sheet) would otherwise
//   each cross every other one near it in one sweep. A closed stroke whose
//   joins all stay within the miter limit is Clipper's miter offset.
// - Offsets: a round offset moves each outline with its holes alone and
//   unites the moved outlines.
// - Merge (pathfinder_suite.cpp) clips each piece only by the regions in
//   front whose boxes meet it, found through the box index, and indexes only
//   pieces in front of one it cuts, so a Merge that cuts no piece indexes
//   none: the box and perspective shadows merge tens of thousands of long
//   faces, whose index would cost more than their cuts.
// - Threads: the groups, columns, outlines, stroke outlines, fill regions,
//   Merge's visible pieces and Trap's colour pairs run on worker threads
//   (parallel.h: one a core; the results are the same on any number).
#pragma once
#include <clipper.hpp>

#include <limits>
#include <vector>

#include "host/document/document.h"

namespace standin::geometry {

// Grid units per point: 0.0001 pt, ten times finer than the 0.001 pt results
// must hold.
inline constexpr double kGridPerPoint = 1e4;
// How far flattened curves may stray from the true ones (pt).
inline constexpr double kFlatness = 0.004;
// How far an arc's polyline may stray from the true arc (pt).
inline constexpr double kArcTolerance = 0.004;
// Coordinates beyond this (pt) would leave Clipper's coordinate range.
inline constexpr double kMaxCoordinate = 1e12;
// Regions below this area (pt²) are nothing.
inline constexpr double kNoArea = 1e-6;

using Ring = ClipperLib::Path;
using Rings = ClipperLib::Paths;

// A flattened path: its points on the grid, closed back to the first or open.
struct Polyline {
    Ring points;
    bool closed = false;
};

// What a stroke's outline is made with.
struct StrokeShape {
    double halfWidth = 0.5;  // pt
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    double miterLimit = 4;     // miter length over the stroke width (twice halfWidth)
    std::vector<double> dash;  // pt, dash and gap in turn; empty: solid
    double dashOffset = 0;     // pt
};
StrokeShape StrokeShapeOf(const PathStyle& style);

ClipperLib::IntPoint ToGrid(const Point& p);
Point FromGrid(const ClipperLib::IntPoint& q);

// The path's curves as a polyline. False when a coordinate is out of range.
bool FlattenPath(const Art& path, Polyline* line);
// The polylines of a path or of every member of a compound path.
bool FlattenArt(const Document& doc, ArtId id, std::vector<Polyline>* lines);

// The area a path or compound path fills, by its fill rule, open paths closed
// by a straight line. Empty for other art. False when out of range.
bool FillRegion(const Document& doc, ArtId id, Rings* region);
// The region of the stroke of the polylines.
Rings StrokeRegion(const std::vector<Polyline>& lines, const StrokeShape& shape);
// A union's region (its flat rings, as FillRegion and the Boolean operations
// give them) grown (distance > 0) or shrunk by |distance| pt with the join.
Rings OffsetRegion(const Rings& region, double distance, LineJoin join, double miterLimit);

// Boolean operations between regions, each taken non-zero.
Rings Unite(const Rings& a, const Rings& b);
// The union of the rings of many regions (non-zero, or by the rule), the way
// that is quicker when they overlap much.
Rings UniteMany(const Rings& pieces, ClipperLib::PolyFillType rule = ClipperLib::pftNonZero);
Rings Subtract(const Rings& a, const Rings& b);
Rings Intersect(const Rings& a, const Rings& b);
// Open polylines clipped to the part outside (keepInside false) or inside the region.
std::vector<Polyline> ClipLines(const std::vector<Polyline>& lines, const Rings& region, bool keepInside);

// A bounding box on the grid; empty while left > right.
struct Box {
    ClipperLib::cInt left = std::numeric_limits<ClipperLib::cInt>::max();
    ClipperLib::cInt top = std::numeric_limits<ClipperLib::cInt>::max();
    ClipperLib::cInt right = std::numeric_limits<ClipperLib::cInt>::min();
    ClipperLib::cInt bottom = std::numeric_limits<ClipperLib::cInt>::min();

    bool Empty() const { return left > right; }
    void Add(const Ring& ring);
    void Add(const Box& b);
};
Box BoxOf(const Rings& rings);
// Boxes that touch count as overlapping.
bool Overlap(const Box& a, const Box& b);
// The rings cut to the box: what lies outside is pressed onto its sides,
// where it encloses no area, so that every point strictly inside the box
// keeps its winding number (by either fill rule). Rings left without area
// are dropped.
Rings CutToBox(const Rings& rings, const Box& box);

// Boxes bucketed in the cells of a uniform grid over all of them, so that
// the boxes a box may overlap are looked for only in the cells it covers.
// The boxes are not copied: they must outlive the index.
class BoxIndex {
public:
    explicit BoxIndex(const std::vector<Box>& boxes);
    void Insert(size_t id);
    // The inserted boxes that overlap the box, in ascending order. Threads
    // may ask at once while nothing is inserted.
    std::vector<size_t> Overlapping(const Box& box) const;
    // Calls visit(id) for every inserted box in a cell the box reaches, in
    // no order and once for each cell they share (defined in region_parts.h).
    template <typename F>
    void VisitNear(const Box& box, F&& visit) const;

private:
    int Cell(ClipperLib::cInt at, ClipperLib::cInt from, double size) const;
    // Calls visit with the index of every cell the box reaches.
    template <typename F>
    void ForCells(const Box& b, F&& visit) const;

    const std::vector<Box>& boxes_;
    Box all_;
    int columns_ = 1;
    double cellWidth_ = 1, cellHeight_ = 1;
    std::vector<std::vector<size_t>> cells_;
};

// Where points lie against one ring, as ClipperLib::PointInPolygon answers
// (1 inside, 0 outside, -1 on its boundary), by the same test of each edge;
// the edges are bucketed in horizontal bands, so that a point is tested only
// against the edges of its band. The ring must outlive the locator.
class RingLocator {
public:
    explicit RingLocator(const Ring& ring);
    int Locate(const ClipperLib::IntPoint& pt) const;

private:
    size_t Band(ClipperLib::cInt y) const;

    const Ring& ring_;
    ClipperLib::cInt top_ = std::numeric_limits<ClipperLib::cInt>::max();
    ClipperLib::cInt bottom_ = std::numeric_limits<ClipperLib::cInt>::min();
    double height_ = 1;
    std::vector<std::vector<size_t>> bands_;
};

double Area(const Rings& region);  // pt², holes counted negative
bool Contains(const Rings& region, const Point& p);  // non-zero; the boundary counts as inside

// The region's outlines in nesting order, each outer outline followed by its
// holes, outer ones clockwise (the host's way) and holes counter-clockwise.
Rings Outlines(const Rings& region);
// The same for a region that is already a union (as FillRegion, StrokeRegion,
// OffsetRegion and the Boolean operations give): not united again.
Rings OutlinesOfUnion(const Rings& united);

// The region's connected pieces, each an outer outline (clockwise) followed
// by its holes.
std::vector<Rings> Components(const Rings& region);
std::vector<Rings> ComponentsOfUnion(const Rings& united);

// Places the outlines as art: one outline as a path, several as a compound
// path (or always a compound path with forceCompound), styled, tagged and
// selected. 0 when nothing can be placed (no outlines, or a bad place).
// kTooManySegments: an outline longer than a path can count.
ArtId PlaceRegion(Document& doc, Document::Place place, ArtId reference, const Rings& outlines, const PathStyle& style,
                  bool forceCompound = false);
// An open or closed polyline as one path of corner anchors.
ArtId PlacePolyline(Document& doc, Document::Place place, ArtId reference, const Polyline& line,
                    const PathStyle& style);
// True when every outline fits a path (32767 anchors).
bool FitsPaths(const Rings& outlines);

}  // namespace standin::geometry
