// The extent of art as the host gives it: exact bounds of Bezier curves, the
// ink of a stroke by its caps, joins and miter limit, the extent of every kind
// of art; and text and placed art moved by a matrix, their frame with them.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "document.h"

namespace standin {
namespace {

// ---- Bounds of curves --------------------------------------------------------

void Extend(Bounds* b, const Point& p) {
    if (b->empty) {
        *b = Bounds{p.h, p.v, p.h, p.v, false};
        return;
    }
    b->left = std::min(b->left, p.h);
    b->right = std::max(b->right, p.h);
    b->top = std::max(b->top, p.v);
    b->bottom = std::min(b->bottom, p.v);
}

double CubicAt(double a, double b, double c, double d, double t) {
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// The parameters in (0,1) where the cubic's coordinates turn, at most two per
// coordinate, in the order found.
struct Turns {
    double t[4];
    int count = 0;
};

// The parameters in (0,1) where one coordinate of the cubic has a turning point.
void Extrema(double a, double b, double c, double d, Turns* ts) {
    const double qa = -a + 3 * b - 3 * c + d;
    const double qb = 2 * (a - 2 * b + c);
    const double qc = b - a;
    auto keep = [ts](double t) {
        if (t > 0 && t < 1) ts->t[ts->count++] = t;
    };
    if (std::fabs(qa) < 1e-12) {
        if (std::fabs(qb) > 1e-12) keep(-qc / qb);
        return;
    }
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return;
    const double r = std::sqrt(disc);
    keep((-qb + r) / (2 * qa));
    keep((-qb - r) / (2 * qa));
}

void ExtendCurve(Bounds* b, const Point& p0, const Point& c1, const Point& c2, const Point& p1) {
    Extend(b, p1);
    Turns ts;
    Extrema(p0.h, c1.h, c2.h, p1.h, &ts);
    Extrema(p0.v, c1.v, c2.v, p1.v, &ts);
    for (int i = 0; i < ts.count; ++i) {
        const double t = ts.t[i];
        Extend(b, Point{CubicAt(p0.h, c1.h, c2.h, p1.h, t), CubicAt(p0.v, c1.v, c2.v, p1.v, t)});
    }
}

// ---- The stroke's ink --------------------------------------------------------------

// A direction of unit length, or none.
struct Direction {
    double h = 0, v = 0;
    bool any = false;
};

Direction Toward(const Point& from, const Point& to) {
    const double dh = to.h - from.h, dv = to.v - from.v;
    const double length = std::hypot(dh, dv);
    if (!(length > 1e-12)) return {};
    return Direction{dh / length, dv / length, true};
}

// The first of the candidates that is a direction.
Direction FirstDirection(std::initializer_list<std::pair<Point, Point>> candidates) {
    for (const auto& [from, to] : candidates) {
        const Direction d = Toward(from, to);
        if (d.any) return d;
    }
    return {};
}

// One curve of a path that has length: where it leaves its start and
// arrives at its end.
struct Run {
    Point start, c1, c2, end;
    Direction leaving, arriving;
};

void ExtendBy(Bounds* b, const Point& p, double dh, double dv) { Extend(b, Point{p.h + dh, p.v + dv}); }

// The area a stroke of half width hw covers along the runs of one subpath
// (a closed one joins its last run to its first), by the stroke's caps,
// joins and miter limit: each run's sides at its ends and where the run
// turns across an axis (where it is extreme in an axis its side is the
// point moved by hw across), the joins at the corners between runs, the caps
// at an open subpath's ends. Dashes are taken as a solid stroke.
void ExtendByStroke(Bounds* b, const std::vector<Run>& runs, bool closed, const PathStyle& s) {
    const double hw = s.strokeWidth / 2;
    for (const Run& r : runs) {
        ExtendBy(b, r.start, -r.leaving.v * hw, r.leaving.h * hw);
        ExtendBy(b, r.start, r.leaving.v * hw, -r.leaving.h * hw);
        ExtendBy(b, r.end, -r.arriving.v * hw, r.arriving.h * hw);
        ExtendBy(b, r.end, r.arriving.v * hw, -r.arriving.h * hw);
        for (int axis = 0; axis < 2; ++axis) {
            Turns ts;
            if (axis == 0) Extrema(r.start.h, r.c1.h, r.c2.h, r.end.h, &ts);
            else Extrema(r.start.v, r.c1.v, r.c2.v, r.end.v, &ts);
            for (int i = 0; i < ts.count; ++i) {
                const double t = ts.t[i];
                const Point at{CubicAt(r.start.h, r.c1.h, r.c2.h, r.end.h, t),
                               CubicAt(r.start.v, r.c1.v, r.c2.v, r.end.v, t)};
                ExtendBy(b, at, axis == 0 ? hw : 0, axis == 0 ? 0 : hw);
                ExtendBy(b, at, axis == 0 ? -hw : 0, axis == 0 ? 0 : -hw);
            }
        }
    }
    // The corner from one run into the next.
    const double miterLimit = std::max(1.0, s.miterLimit);
    const auto join = [&](const Run& in, const Run& out) {
        const Direction& a = in.arriving;
        const Direction& d = out.leaving;
        const double dot = a.h * d.h + a.v * d.v;
        if (dot > 1 - 1e-12) return;  // goes straight on
        const Point& p = out.start;
        if (s.join == LineJoin::Round) {
            ExtendBy(b, p, -hw, -hw);
            ExtendBy(b, p, hw, hw);
        } else if (s.join == LineJoin::Miter) {
            // The miter's length over the width is 1 / sin(half the angle between the runs).
            const double halfSine = std::sqrt(std::max(0.0, (1 + dot) / 2));
            if (halfSine > 0 && 1 / halfSine <= miterLimit) {
                const Direction outward = Toward(Point{d.h, d.v}, Point{a.h, a.v});
                if (outward.any) ExtendBy(b, p, outward.h * hw / halfSine, outward.v * hw / halfSine);
            }
        }
    };
    for (size_t k = 1; k < runs.size(); ++k) join(runs[k - 1], runs[k]);
    if (runs.empty()) return;
    if (closed) {
        join(runs.back(), runs.front());
        return;
    }
    const auto cap = [&](const Point& p, const Direction& outward) {
        if (s.cap == LineCap::Round) {
            ExtendBy(b, p, -hw, -hw);
            ExtendBy(b, p, hw, hw);
        } else if (s.cap == LineCap::Square) {
            const Point ahead{p.h + outward.h * hw, p.v + outward.v * hw};
            ExtendBy(b, ahead, -outward.v * hw, outward.h * hw);
            ExtendBy(b, ahead, outward.v * hw, -outward.h * hw);
        }
    };
    cap(runs.front().start, Direction{-runs.front().leaving.h, -runs.front().leaving.v, true});
    cap(runs.back().end, runs.back().arriving);
}

// The runs of a subpath's anchors: the curves that have length.
std::vector<Run> RunsOf(const std::vector<Segment>& segs, bool closed) {
    std::vector<Run> runs;
    const size_t count = segs.size();
    const size_t curves = count == 0 ? 0 : closed ? count : count - 1;
    for (size_t i = 0; i < curves; ++i) {
        const Segment& a = segs[i];
        const Segment& z = segs[(i + 1) % count];
        const Direction leaving = FirstDirection({{a.p, a.out}, {a.p, z.in}, {a.p, z.p}});
        if (!leaving.any) continue;
        const Direction arriving = FirstDirection({{z.in, z.p}, {a.out, z.p}, {a.p, z.p}});
        runs.push_back(Run{a.p, a.out, z.in, z.p, leaving, arriving});
    }
    return runs;
}

// Whether the style paints a stroke.
bool Stroked(const PathStyle& s) {
    return s.stroke && !s.clip && s.strokeColor.kind != Color::Kind::None && s.strokeWidth > 0;
}

}  // namespace

// ---- Text and placed art moved ----------------------------------------------------

void TransformLeaf(Art* art, const double m[6]) {
    auto moved = [m](const Point& p) { return Point{m[0] * p.h + m[2] * p.v + m[4], m[1] * p.h + m[3] * p.v + m[5]}; };
    LeafContent& leaf = art->leaf.edit();
    for (GlyphContours& glyph : leaf.glyphs) {
        for (std::vector<Segment>& contour : glyph) {
            for (Segment& s : contour) {
                s.p = moved(s.p);
                s.in = moved(s.in);
                s.out = moved(s.out);
            }
        }
    }
    if (!leaf.frame.empty) {
        const Bounds f = leaf.frame;
        Bounds b;
        for (const Point& corner :
             {Point{f.left, f.top}, Point{f.right, f.top}, Point{f.left, f.bottom}, Point{f.right, f.bottom}})
            Extend(&b, moved(corner));
        leaf.frame = b;
    }
    // The matrix the element is written under: its own, then m.
    const double* k = leaf.matrix;
    const double next[6] = {m[0] * k[0] + m[2] * k[1],        m[1] * k[0] + m[3] * k[1],
                            m[0] * k[2] + m[2] * k[3],        m[1] * k[2] + m[3] * k[3],
                            m[0] * k[4] + m[2] * k[5] + m[4], m[1] * k[4] + m[3] * k[5] + m[5]};
    std::copy(next, next + 6, leaf.matrix);
}

// ---- The extent of art ----------------------------------------------------------

Bounds Document::ArtBounds(ArtId id) const { return Extent(id, true); }

Bounds Document::CurveBounds(ArtId id) const { return Extent(id, false); }

Bounds Document::Extent(ArtId id, bool ink) const {
    Bounds b;
    const Art* art = GetArt(id);
    if (art == nullptr) return b;
    if (art->type == ArtType::Placed || art->type == ArtType::Raster || art->type == ArtType::Mesh)
        return art->leaf.get().frame;
    if (art->type == ArtType::Text || art->type == ArtType::LegacyText) {
        const bool stroked = ink && Stroked(art->style);
        for (const GlyphContours& glyph : art->leaf.get().glyphs) {
            for (const std::vector<Segment>& contour : glyph) {
                for (size_t i = 0; i < contour.size(); ++i) {
                    const Segment& a = contour[i];
                    const Segment& z = contour[(i + 1) % contour.size()];
                    Extend(&b, a.p);
                    ExtendCurve(&b, a.p, a.out, z.in, z.p);
                }
                if (stroked) ExtendByStroke(&b, RunsOf(contour, true), true, art->style);
            }
        }
        return b;
    }
    if (art->type == ArtType::Path || art->type == ArtType::MysteryPath) {
        const auto& segs = art->segments;
        if (segs.empty()) return b;
        Extend(&b, segs[0].p);
        const size_t count = segs.size();
        const size_t curves = art->closed ? count : count - 1;
        for (size_t i = 0; i < curves; ++i) {
            const Segment& a = segs[i];
            const Segment& z = segs[(i + 1) % count];
            ExtendCurve(&b, a.p, a.out, z.in, z.p);
        }
        if (!ink) return b;
        // A compound path's member is painted with the compound path's style.
        const Art* parent = GetArt(art->parent);
        const PathStyle& style =
            parent != nullptr && parent->type == ArtType::CompoundPath ? parent->style.get() : art->style.get();
        if (Stroked(style)) ExtendByStroke(&b, RunsOf(segs.get(), art->closed), art->closed, style);
        return b;
    }
    for (ArtId child = FirstChild(id); child != 0; child = NextSibling(child)) {
        const Bounds c = Extent(child, ink);
        if (c.empty) continue;
        Extend(&b, Point{c.left, c.top});
        Extend(&b, Point{c.right, c.bottom});
    }
    return b;
}

}  // namespace standin
