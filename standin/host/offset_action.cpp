// The host's offset-path action "ai_plugin_offset", done for real on the
// current document's selection: the curves of every selected path and
// compound path are flattened, the region they enclose is offset with
// Clipper on an integer grid, and each offset region comes back as new
// closed polyline art placed directly below its source.
//
// What the action defines, as the host's own action would:
// - Parameters: 'ofst' the distance in points (positive grows the region),
//   'mitr' the miter limit, 'jntp' the join (0 round, 1 bevel, 2 miter). All
//   three must be present and finite; any other join is kBadParameterError.
// - Units: every selected path that is not inside a compound path is one
//   unit, and so is every compound path of which the compound itself or any
//   member is selected. Selected groups alone contribute nothing.
// - Regions: the stand-in's document keeps no fill rule, so regions are
//   taken even-odd: the nested members of a compound path are its holes
//   whatever their directions. An open path counts as closed by a straight
//   line from its last anchor to its first, the way its fill is drawn; a
//   path that encloses no area (a straight line, a single anchor) gives no
//   result.
// - Results: a path whose offset region has one outline gives one path; a
//   path whose region splits into several outlines, and every compound path,
//   give one compound path holding every outline (each outer outline followed
//   by its holes). A region offset past nothing gives no result. Outlines
//   run the host's way: outer ones clockwise, holes counter-clockwise. Every
//   anchor is a corner without handles.
// - Placement: the result goes directly below its source, in the same
//   layer, with the source's path style, no tags, and selected (a compound
//   result with all its members). Sources are left exactly as they are.
// - Limits: an outline of more anchors than a path can count (32767) is
//   kTooManySegmentsError; coordinates outside the grid's range are
//   kBadParameterError. On any error the document is left unchanged.
#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <set>
#include <vector>

#include "document.h"
#include "host_state.h"

namespace standin {
namespace {

using hostsdk::HostError;
using hostsdk::kBadParameterError;
using hostsdk::kNoError;

// Grid units per point: 0.0001 pt, ten times finer than the 0.001 pt the
// results must hold.
constexpr double kGridPerPoint = 1e4;
// How far the flattened curves may stray from the true ones (pt); with the
// grid's rounding the outlines stay within 0.01 pt of the exact offset.
constexpr double kFlatness = 0.004;
// How far a round join's polyline may stray from its true arc (pt).
constexpr double kArcTolerance = 0.004;
// Deepest halving of one curve while flattening (2^16 pieces).
constexpr int kMaxFlattenDepth = 16;
// Coordinates beyond this (pt) would leave Clipper's coordinate range.
constexpr double kMaxCoordinate = 1e12;
// The most anchors a path can count through the path suite.
constexpr size_t kMaxAnchors = 32767;

constexpr int32_t kJoinRound = 0;
constexpr int32_t kJoinBevel = 1;
constexpr int32_t kJoinMiter = 2;

struct OffsetRequest {
    double distance = 0;    // pt, positive outward
    double miterLimit = 4;  // the host's miter limit: miter length over the offset
    ClipperLib::JoinType join = ClipperLib::jtRound;
};

const hostsdk::ActionValue* FindValue(const hostsdk::ActionParameters& parameters, int32_t key) {
    const int32_t count = std::clamp<int32_t>(parameters.count, 0, 8);
    for (int32_t i = 0; i < count; ++i) {
        if (static_cast<int32_t>(parameters.values[i].key) == key) return &parameters.values[i];
    }
    return nullptr;
}

std::optional<double> NumberOf(const hostsdk::ActionValue* value) {
    if (value == nullptr) return std::nullopt;
    if (value->type == hostsdk::kActionRealValue) return value->real;
    if (value->type == hostsdk::kActionIntegerValue) return static_cast<double>(value->integer);
    return std::nullopt;
}

HostError ReadRequest(const hostsdk::ActionParameters* parameters, OffsetRequest* request) {
    if (parameters == nullptr) return kBadParameterError;
    const std::optional<double> distance = NumberOf(FindValue(*parameters, hostsdk::FourCC("ofst")));
    const std::optional<double> miter = NumberOf(FindValue(*parameters, hostsdk::FourCC("mitr")));
    const std::optional<double> join = NumberOf(FindValue(*parameters, hostsdk::FourCC("jntp")));
    if (!distance || !miter || !join) return kBadParameterError;
    if (!std::isfinite(*distance) || std::fabs(*distance) > kMaxCoordinate) return kBadParameterError;
    if (!std::isfinite(*miter) || *miter < 0) return kBadParameterError;
    request->distance = *distance;
    // Clipper squares a miter off beyond MiterLimit times the offset, which is
    // the host's miter limit; it takes limits below 2 as 2.
    request->miterLimit = *miter;
    if (*join == kJoinRound) {
        request->join = ClipperLib::jtRound;
    } else if (*join == kJoinBevel) {
        // Clipper has no bevel: its square join cuts the corner off at the
        // offset distance, the nearest it offers.
        request->join = ClipperLib::jtSquare;
    } else if (*join == kJoinMiter) {
        request->join = ClipperLib::jtMiter;
    } else {
        return kBadParameterError;
    }
    return kNoError;
}

// ---- Flattening -----------------------------------------------------------------

struct Vec {
    double x, y;
};
Vec Lerp(Vec a, Vec b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

double DistanceToChord(Vec q, Vec a, Vec b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 == 0 ? 0 : ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(q.x - (a.x + dx * t), q.y - (a.y + dy * t));
}

// Appends the points after p0 of the cubic p0..p3, each chord within
// kFlatness of the curve: the curve lies in its control points' hull, so
// handles within kFlatness of the chord bound the whole curve.
void FlattenCubic(Vec p0, Vec p1, Vec p2, Vec p3, int depth, std::vector<Vec>* out) {
    if (depth >= kMaxFlattenDepth ||
        (DistanceToChord(p1, p0, p3) <= kFlatness && DistanceToChord(p2, p0, p3) <= kFlatness)) {
        out->push_back(p3);
        return;
    }
    const Vec ab = Lerp(p0, p1, 0.5), bc = Lerp(p1, p2, 0.5), cd = Lerp(p2, p3, 0.5);
    const Vec abc = Lerp(ab, bc, 0.5), bcd = Lerp(bc, cd, 0.5);
    const Vec mid = Lerp(abc, bcd, 0.5);
    FlattenCubic(p0, ab, abc, mid, depth + 1, out);
    FlattenCubic(mid, bcd, cd, p3, depth + 1, out);
}

Vec ToVec(const Point& p) { return {p.h, p.v}; }

// The path's outline as grid points, closed back to its first anchor (an
// open path by a straight line). False when a coordinate is out of range.
bool OutlineOf(const Art& path, ClipperLib::Path* ring) {
    ring->clear();
    const auto& segs = path.segments;
    if (segs.empty()) return true;
    std::vector<Vec> points{ToVec(segs[0].p)};
    const size_t count = segs.size();
    const size_t curves = path.closed ? count : count - 1;
    for (size_t i = 0; i < curves; ++i) {
        const Segment& a = segs[i];
        const Segment& z = segs[(i + 1) % count];
        if (a.out == a.p && z.in == z.p) {
            points.push_back(ToVec(z.p));
        } else {
            FlattenCubic(ToVec(a.p), ToVec(a.out), ToVec(z.in), ToVec(z.p), 0, &points);
        }
    }
    for (const Vec& v : points) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::fabs(v.x) > kMaxCoordinate ||
            std::fabs(v.y) > kMaxCoordinate) {
            return false;
        }
        const ClipperLib::IntPoint q(std::llround(v.x * kGridPerPoint), std::llround(v.y * kGridPerPoint));
        if (ring->empty() || !(ring->back() == q)) ring->push_back(q);
    }
    while (ring->size() > 1 && ring->front() == ring->back()) ring->pop_back();
    return true;
}

// ---- Offsetting -----------------------------------------------------------------

// One selected unit and what its offset gives.
struct Unit {
    ArtId source = 0;
    bool compound = false;
    std::vector<ClipperLib::Path> outlines;  // outer then its holes, host directions
};

// Outer outlines and their holes in nesting order.
void CollectOutlines(const ClipperLib::PolyNode& node, std::vector<ClipperLib::Path>* out) {
    for (const ClipperLib::PolyNode* child : node.Childs) {
        if (child->Contour.size() >= 3) {
            ClipperLib::Path ring = child->Contour;
            // Clipper's outers run counter-clockwise with y up; the host's clockwise.
            ClipperLib::ReversePath(ring);
            out->push_back(std::move(ring));
        }
        CollectOutlines(*child, out);
    }
}

HostError OffsetUnit(const Document& doc, const OffsetRequest& request, Unit* unit) {
    const Art* art = doc.GetArt(unit->source);
    std::vector<const Art*> members;
    if (art->type == ArtType::CompoundPath) {
        for (ArtId child : art->children) {
            const Art* member = doc.GetArt(child);
            if (member != nullptr && member->type == ArtType::Path) members.push_back(member);
        }
    } else {
        members.push_back(art);
    }
    ClipperLib::Paths rings;
    for (const Art* member : members) {
        ClipperLib::Path ring;
        if (!OutlineOf(*member, &ring)) return kBadParameterError;
        if (ring.size() >= 3) rings.push_back(std::move(ring));
    }
    if (rings.empty()) return kNoError;

    // The region, with consistent directions for the offset.
    ClipperLib::Clipper clipper;
    clipper.AddPaths(rings, ClipperLib::ptSubject, true);
    ClipperLib::Paths region;
    clipper.Execute(ClipperLib::ctUnion, region, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    if (region.empty()) return kNoError;

    ClipperLib::ClipperOffset offset(request.miterLimit, kArcTolerance * kGridPerPoint);
    offset.AddPaths(region, request.join, ClipperLib::etClosedPolygon);
    ClipperLib::PolyTree tree;
    offset.Execute(tree, request.distance * kGridPerPoint);
    CollectOutlines(tree, &unit->outlines);
    for (const ClipperLib::Path& ring : unit->outlines) {
        if (ring.size() > kMaxAnchors) return hostsdk::kTooManySegmentsError;
    }
    return kNoError;
}

// The selected units in walk order, each once.
std::vector<Unit> SelectedUnits(const Document& doc) {
    std::vector<Unit> units;
    std::set<ArtId> taken;
    for (ArtId id : doc.AllArt()) {
        const Art* art = doc.GetArt(id);
        if (art == nullptr || (art->attributes & kArtSelected) == 0) continue;
        ArtId unit = 0;
        if (art->type == ArtType::CompoundPath) {
            unit = id;
        } else if (art->type == ArtType::Path) {
            const Art* parent = doc.GetArt(art->parent);
            unit = (parent != nullptr && parent->type == ArtType::CompoundPath) ? art->parent : id;
        }
        if (unit == 0 || !taken.insert(unit).second) continue;
        Unit u;
        u.source = unit;
        u.compound = doc.GetArt(unit)->type == ArtType::CompoundPath;
        units.push_back(std::move(u));
    }
    return units;
}

std::vector<Segment> SegmentsOf(const ClipperLib::Path& ring) {
    std::vector<Segment> segments;
    segments.reserve(ring.size());
    for (const ClipperLib::IntPoint& q : ring) {
        const Point p{static_cast<double>(q.X) / kGridPerPoint, static_cast<double>(q.Y) / kGridPerPoint};
        segments.push_back(Segment{p, p, p, 1});
    }
    return segments;
}

// Makes a closed path of the outline at the place given; 0 when it cannot.
ArtId PlaceOutline(Document& doc, Document::Place place, ArtId reference, const ClipperLib::Path& ring,
                   const PathStyle& style) {
    const ArtId id = doc.NewArtAt(ArtType::Path, place, reference);
    Art* path = doc.GetArt(id);
    if (path == nullptr) return 0;
    path->segments = SegmentsOf(ring);
    path->closed = true;
    path->style = style;
    path->attributes = kArtSelected;
    return id;
}

HostError PlaceResult(Document& doc, const Unit& unit) {
    if (unit.outlines.empty()) return kNoError;
    const PathStyle style = doc.GetArt(unit.source)->style;
    if (!unit.compound && unit.outlines.size() == 1) {
        return PlaceOutline(doc, Document::Place::Below, unit.source, unit.outlines[0], style) != 0
                   ? kNoError
                   : kBadParameterError;
    }
    const ArtId compound = doc.NewArtAt(ArtType::CompoundPath, Document::Place::Below, unit.source);
    Art* art = doc.GetArt(compound);
    if (art == nullptr) return kBadParameterError;
    art->style = style;
    art->attributes = kArtSelected;
    for (const ClipperLib::Path& ring : unit.outlines) {
        if (PlaceOutline(doc, Document::Place::InsideOnBottom, compound, ring, style) == 0) return kBadParameterError;
    }
    return kNoError;
}

}  // namespace

namespace detail {

HostError PlayOffsetAction(const hostsdk::ActionParameters* parameters) {
    OffsetRequest request;
    if (const HostError error = ReadRequest(parameters, &request); error != kNoError) return error;
    Document& doc = CurrentDocument();
    std::vector<Unit> units = SelectedUnits(doc);
    // Everything is computed before the document changes, so that a failure
    // leaves it as it was.
    try {
        for (Unit& unit : units) {
            if (const HostError error = OffsetUnit(doc, request, &unit); error != kNoError) return error;
        }
    } catch (const std::bad_alloc&) {
        return hostsdk::kOutOfMemoryError;
    } catch (const ClipperLib::clipperException&) {
        return kBadParameterError;  // coordinates outside the grid's range
    }
    for (const Unit& unit : units) {
        if (const HostError error = PlaceResult(doc, unit); error != kNoError) return error;
    }
    return kNoError;
}

}  // namespace detail
}  // namespace standin
