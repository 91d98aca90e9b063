// The nesting of a union's rings and what is built on it: the fill region of
// a path (simple rings kept without a sweep), outlines and connected pieces
// in nesting order, area and containment, and regions placed back into the
// document as art.
#include "region_parts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "parallel.h"

namespace standin::geometry {

namespace {

// The most anchors a path can count through the path suite.
constexpr size_t kMaxAnchors = 32767;

// The nesting of a flat union's rings (outlines and holes that do not
// cross) of three points or more: their indices in the union, and for each
// the position in that list of its parent, the smallest ring around it.
constexpr size_t kNoParent = static_cast<size_t>(-1);

struct Nesting {
    std::vector<size_t> kept, parent;
};

Nesting NestingOf(const Rings& united) {
    Nesting nesting;
    std::vector<size_t>& kept = nesting.kept;
    for (size_t i = 0; i < united.size(); ++i) {
        if (united[i].size() >= 3) kept.push_back(i);
    }
    const size_t n = kept.size();
    std::vector<Box> boxes(n);
    std::vector<double> areas(n);
    for (size_t i = 0; i < n; ++i) {
        boxes[i].Add(united[kept[i]]);
        areas[i] = std::fabs(ClipperLib::Area(united[kept[i]]));
    }
    BoxIndex index(boxes);
    for (size_t i = 0; i < n; ++i) index.Insert(i);
    // The rings whose boxes hold each ring's box, smallest first.
    std::vector<std::vector<size_t>> around(n);
    ForEachIndex(n, [&](size_t i) {
        const Box& box = boxes[i];
        for (size_t j : index.Overlapping(box)) {
            const Box& b = boxes[j];
            if (j != i && areas[j] > areas[i] && b.left <= box.left && b.right >= box.right && b.top <= box.top &&
                b.bottom >= box.bottom) {
                around[i].push_back(j);
            }
        }
        std::stable_sort(around[i].begin(), around[i].end(), [&](size_t a, size_t b) { return areas[a] < areas[b]; });
    });
    std::vector<char> tested(n, 0);
    for (const std::vector<size_t>& rings : around) {
        for (size_t j : rings) tested[j] = 1;
    }
    std::vector<std::unique_ptr<RingLocator>> locators(n);
    ForEachIndex(n, [&](size_t j) {
        if (tested[j]) locators[j] = std::make_unique<RingLocator>(united[kept[j]]);
    });
    nesting.parent.assign(n, kNoParent);
    ForEachIndex(n, [&](size_t i) {
        for (size_t j : around[i]) {
            // Inside unless a point of the ring off j's boundary lies outside it.
            bool inside = true;
            for (const ClipperLib::IntPoint& q : united[kept[i]]) {
                const int at = locators[j]->Locate(q);
                if (at >= 0) {
                    inside = at > 0;
                    break;
                }
            }
            if (inside) {
                nesting.parent[i] = j;
                break;
            }
        }
    });
    return nesting;
}

}  // namespace

// Each outline of a flat union with its holes, in the union's order; none
// when a hole has no outline around it.
std::vector<Rings> OutlinesWithHoles(const Rings& united) {
    const Nesting nesting = NestingOf(united);
    const size_t n = nesting.kept.size();
    std::vector<size_t> slot(n, kNoParent);
    std::vector<Rings> out;
    for (size_t i = 0; i < n; ++i) {
        if (ClipperLib::Area(united[nesting.kept[i]]) < 0) continue;
        slot[i] = out.size();
        out.push_back({united[nesting.kept[i]]});
    }
    for (size_t i = 0; i < n; ++i) {
        if (slot[i] != kNoParent) continue;
        const size_t parent = nesting.parent[i];
        if (parent == kNoParent || slot[parent] == kNoParent) return {};
        out[slot[parent]].push_back(united[nesting.kept[i]]);
    }
    return out;
}

namespace {

std::vector<Segment> SegmentsOf(const Ring& ring) {
    std::vector<Segment> segments;
    segments.reserve(ring.size());
    for (const ClipperLib::IntPoint& q : ring) {
        const Point p = FromGrid(q);
        segments.push_back(Segment{p, p, p, 1});
    }
    return segments;
}

ArtId PlaceRing(Document& doc, Document::Place place, ArtId reference, const Ring& ring, bool closed,
                const PathStyle& style) {
    const ArtId id = doc.NewArtAt(ArtType::Path, place, reference);
    Art* path = doc.GetArt(id);
    if (path == nullptr) return 0;
    path->segments = SegmentsOf(ring);
    path->closed = closed;
    path->style = style;
    path->attributes = kArtSelected;
    return id;
}

// The sign of the turn a, b, c (exact on the whole grid).
int Turn(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b, const ClipperLib::IntPoint& c) {
    const __int128 t = static_cast<__int128>(b.X - a.X) * (c.Y - a.Y) - static_cast<__int128>(b.Y - a.Y) * (c.X - a.X);
    return (t > 0) - (t < 0);
}

bool Within(const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) {
    return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
           p.Y <= std::max(a.Y, b.Y);
}

// Whether the segments share any point.
bool Meet(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b, const ClipperLib::IntPoint& c,
          const ClipperLib::IntPoint& d) {
    const int t1 = Turn(a, b, c), t2 = Turn(a, b, d), t3 = Turn(c, d, a), t4 = Turn(c, d, b);
    if (t1 * t2 < 0 && t3 * t4 < 0) return true;
    return (t1 == 0 && Within(c, a, b)) || (t2 == 0 && Within(d, a, b)) || (t3 == 0 && Within(a, c, d)) ||
           (t4 == 0 && Within(b, c, d));
}

// Rings of a path's fill that neither cross nor touch themselves or one
// another (a few rings, as most paths and compound paths are) need no
// Boolean sweep: each ring bounds the region where the fill differs on its
// two sides, and is kept, turned the way a union's rings run (outer ones
// positive), or dropped. False, with the region untouched, when the rings
// are too many or any two edges meet other than at a shared corner (the
// union is taken then).
bool FillOfSimpleRings(const Rings& rings, ClipperLib::PolyFillType rule, Rings* region) {
    constexpr size_t kMostRings = 16;
    if (rings.size() > kMostRings) return false;
    struct Edge {
        ClipperLib::IntPoint a, b;
        ClipperLib::cInt left, right;
        size_t ring, index;
    };
    std::vector<Edge> edges;
    for (size_t r = 0; r < rings.size(); ++r) {
        const Ring& ring = rings[r];
        if (ring.size() < 3) return false;
        for (size_t i = 0; i < ring.size(); ++i) {
            const auto& a = ring[i];
            const auto& b = ring[(i + 1) % ring.size()];
            edges.push_back(Edge{a, b, std::min(a.X, b.X), std::max(a.X, b.X), r, i});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.left < q.left; });
    // Edges are compared with those that overlap them across x; give up
    // where that is most of all pairs.
    size_t budget = 64 * edges.size();
    for (size_t i = 0; i < edges.size(); ++i) {
        const Edge& e = edges[i];
        for (size_t j = i + 1; j < edges.size() && edges[j].left <= e.right; ++j) {
            if (budget-- == 0) return false;
            const Edge& f = edges[j];
            const size_t n = rings[e.ring].size();
            const bool next = f.ring == e.ring && (f.index == (e.index + 1) % n);
            const bool previous = f.ring == e.ring && (e.index == (f.index + 1) % n);
            if (next || previous) {
                // Neighbours share a corner: they meet elsewhere only when they fold back onto each other.
                const auto& corner = next ? e.b : e.a;
                const auto& p = next ? e.a : e.b;
                const auto& q = next ? f.b : f.a;
                const __int128 dot = static_cast<__int128>(p.X - corner.X) * (q.X - corner.X) +
                                     static_cast<__int128>(p.Y - corner.Y) * (q.Y - corner.Y);
                if (Turn(p, corner, q) == 0 && dot > 0) return false;
                continue;
            }
            if (Meet(e.a, e.b, f.a, f.b)) return false;
        }
    }
    // The rings nest without touching: each lies inside the smallest ring around its first point.
    const size_t k = rings.size();
    std::vector<double> areas(k);
    for (size_t r = 0; r < k; ++r) areas[r] = ClipperLib::Area(rings[r]);
    std::vector<size_t> order(k);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](size_t p, size_t q) { return std::fabs(areas[p]) > std::fabs(areas[q]); });
    const auto filled = [&](int w) { return rule == ClipperLib::pftEvenOdd ? (w % 2 != 0) : w != 0; };
    std::vector<int> inside(k, 0);  // the winding number just inside each ring
    std::vector<bool> keep(k, false);
    for (size_t at = 0; at < k; ++at) {
        const size_t r = order[at];
        int outside = 0;
        for (size_t before = at; before-- > 0;) {
            const size_t p = order[before];
            if (ClipperLib::PointInPolygon(rings[r].front(), rings[p]) != 0) {
                outside = inside[p];
                break;
            }
        }
        inside[r] = outside + (areas[r] > 0 ? 1 : -1);
        keep[r] = filled(inside[r]) != filled(outside);
    }
    region->clear();
    for (size_t r = 0; r < k; ++r) {
        if (!keep[r]) continue;
        region->push_back(rings[r]);
        if ((areas[r] > 0) != filled(inside[r])) ClipperLib::ReversePath(region->back());
    }
    return true;
}

}  // namespace

bool FillRegion(const Document& doc, ArtId id, Rings* region) {
    region->clear();
    std::vector<Polyline> lines;
    if (!FlattenArt(doc, id, &lines)) return false;
    Rings rings;
    for (Polyline& line : lines) {
        if (line.points.size() >= 3) rings.push_back(std::move(line.points));
    }
    if (rings.empty()) return true;
    const Art* art = doc.GetArt(id);
    const ClipperLib::PolyFillType rule = art->style->evenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
    if (!FillOfSimpleRings(rings, rule, region)) *region = UniteMany(rings, rule);
    return true;
}

namespace {

// The rings of a flat union (outlines and holes that do not cross) in
// nesting order, as Clipper's PolyTree gives them: each ring followed by the
// rings inside it, siblings in the union's order, every ring reversed (the
// host's orientation). With depths, each ring's depth in the nesting there:
// 0 for an outermost outline, odd for a hole.
Rings Nested(const Rings& united, std::vector<size_t>* depths = nullptr) {
    const Nesting nesting = NestingOf(united);
    const size_t n = nesting.kept.size();
    std::vector<std::vector<size_t>> children(n);
    std::vector<size_t> roots;
    for (size_t i = 0; i < n; ++i) (nesting.parent[i] == kNoParent ? roots : children[nesting.parent[i]]).push_back(i);
    Rings out;
    std::vector<std::pair<const std::vector<size_t>*, size_t>> stack{{&roots, 0}};
    while (!stack.empty()) {
        auto& [siblings, next] = stack.back();
        if (next == siblings->size()) {
            stack.pop_back();
            continue;
        }
        const size_t i = (*siblings)[next++];
        if (depths != nullptr) depths->push_back(stack.size() - 1);
        Ring ring = united[nesting.kept[i]];
        ClipperLib::ReversePath(ring);
        out.push_back(std::move(ring));
        stack.emplace_back(&children[i], 0);
    }
    return out;
}

}  // namespace

double Area(const Rings& region) {
    double total = 0;
    for (const Ring& ring : region) total += ClipperLib::Area(ring);
    return total / (kGridPerPoint * kGridPerPoint);
}

bool Contains(const Rings& region, const Point& p) {
    const ClipperLib::IntPoint q = ToGrid(p);
    int winding = 0;
    for (const Ring& ring : region) {
        const int at = ClipperLib::PointInPolygon(q, ring);
        if (at < 0) return true;
        if (at > 0) winding += ClipperLib::Orientation(ring) ? 1 : -1;
    }
    return winding != 0;
}

Rings Outlines(const Rings& region) {
    // Clipper's own nesting (its PolyTree) tests every outline it builds
    // against every other, so the union is taken flat and nested here.
    return Nested(UniteMany(region));
}

Rings OutlinesOfUnion(const Rings& united) { return Nested(united); }

std::vector<Rings> Components(const Rings& region) { return ComponentsOfUnion(UniteMany(region)); }

std::vector<Rings> ComponentsOfUnion(const Rings& united) {
    // Each outline with the holes right inside it, found by depth: a hole
    // listed after an island (in an earlier hole) belongs to the outline
    // around both, not to the island.
    std::vector<size_t> depths;
    Rings rings = Nested(united, &depths);
    std::vector<Rings> out;
    std::vector<size_t> outlineAt;  // the component of the outline last met at each even depth
    for (size_t i = 0; i < rings.size(); ++i) {
        const size_t depth = depths[i];
        if (depth % 2 == 0) {
            outlineAt.resize(depth / 2 + 1);
            outlineAt[depth / 2] = out.size();
            out.push_back({std::move(rings[i])});
        } else {
            out[outlineAt[depth / 2]].push_back(std::move(rings[i]));
        }
    }
    return out;
}

bool FitsPaths(const Rings& outlines) {
    return std::all_of(outlines.begin(), outlines.end(), [](const Ring& r) { return r.size() <= kMaxAnchors; });
}

ArtId PlaceRegion(Document& doc, Document::Place place, ArtId reference, const Rings& outlines, const PathStyle& style,
                  bool forceCompound) {
    if (outlines.empty()) return 0;
    if (!forceCompound && outlines.size() == 1) return PlaceRing(doc, place, reference, outlines[0], true, style);
    const ArtId compound = doc.NewArtAt(ArtType::CompoundPath, place, reference);
    Art* art = doc.GetArt(compound);
    if (art == nullptr) return 0;
    art->style = style;
    art->attributes = kArtSelected;
    for (const Ring& ring : outlines) {
        if (PlaceRing(doc, Document::Place::InsideOnBottom, compound, ring, true, style) == 0) {
            doc.DisposeArt(compound);
            return 0;
        }
    }
    return compound;
}

ArtId PlacePolyline(Document& doc, Document::Place place, ArtId reference, const Polyline& line,
                    const PathStyle& style) {
    return PlaceRing(doc, place, reference, line.points, line.closed, style);
}

}  // namespace standin::geometry
