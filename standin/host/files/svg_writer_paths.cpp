// Paths as the SVG writer writes them: their outlines in absolute line and
// cubic commands (a line where both handles lie on their anchors) with the
// corner letters of their anchors, their fill and stroke as SVG says them
// where they differ from its defaults, what SVG cannot say (colour kinds,
// overprint, small miter limits) in the project's own attributes, and a path
// whose markers, mask or filter are drawn in a user space of their own
// written in it, with copies of its paint servers.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "room.h"
#include "svg_writer.h"

namespace standin::svg_writer {

void WriteColor(Tag& node, const char* which, const Color& c, const std::string& name) {
    static const char* const kKinds[] = {"grey", "rgb", "process", "spot", "pattern", "gradient", "none"};
    const std::string prefix = OwnName(which);
    node.Attr(prefix + "-kind", kKinds[static_cast<int>(c.kind)]);
    node.Attr(prefix + "-values",
              Num(c.values[0]) + " " + Num(c.values[1]) + " " + Num(c.values[2]) + " " + Num(c.values[3]));
    if (!name.empty()) node.Attr(prefix + "-name", name);
    if (c.kind == Color::Kind::Spot) {
        node.Attr(prefix + "-tint", Num(c.tint));
        node.Attr(prefix + "-definition", c.spotRgb ? "rgb" : "process");
    }
}

namespace {

// Fill rule, caps, joins, miter limit and dashes as SVG says them, where they
// differ from its defaults; what it cannot say in the project's namespace.
// Widths and dashes in a user space of that scale to points (which the
// reader multiplies them by), to those decimals.
void WriteStrokeShape(Tag& node, const PathStyle& s, double scale, int decimals) {
    static const char* const kCaps[] = {"butt", "round", "square"};
    static const char* const kJoins[] = {"miter", "round", "bevel"};
    const auto length = [&](double v) { return Coord(v / scale, decimals); };
    if (s.evenOdd) node.Attr("fill-rule", "evenodd");
    if (s.strokeWidth / scale != 1) node.Attr("stroke-width", length(s.strokeWidth));
    if (s.cap != LineCap::Butt) node.Attr("stroke-linecap", kCaps[static_cast<int>(s.cap)]);
    if (s.join != LineJoin::Miter) node.Attr("stroke-linejoin", kJoins[static_cast<int>(s.join)]);
    // SVG takes limits of 1 and more; a smaller one is kept beside it.
    if (s.miterLimit != 4) node.Attr("stroke-miterlimit", Num(std::max(1.0, s.miterLimit)));
    if (s.miterLimit < 1) node.Own("miterlimit", Num(s.miterLimit));
    if (!s.dash.get().empty()) {
        std::string list;
        for (double d : s.dash.get()) list += (list.empty() ? "" : " ") + length(d);
        node.Attr("stroke-dasharray", list);
    }
    if (s.dashOffset != 0) node.Attr("stroke-dashoffset", length(s.dashOffset));
    if (s.fillOverprint) node.Own("fill-overprint", "1");
    if (s.strokeOverprint) node.Own("stroke-overprint", "1");
    if (s.lockClip) node.Own("lock-clip", "1");
    if (s.resolution != 800) node.Own("resolution", Num(s.resolution));
}

}  // namespace

void Writer::P(const Point& p, std::string* d) const {
    if (inSpace_) {
        const double* m = fromPoints_;
        *d += Coord(m[0] * p.h + m[2] * p.v + m[4], spaceDecimals_);
        *d += ',';
        *d += Coord(m[1] * p.h + m[3] * p.v + m[5], spaceDecimals_);
        return;
    }
    *d += Coord(p.h);
    *d += ',';
    *d += Coord(doc_.height - p.v);
}

// Whether the path data ends with the point written as `point`.
bool Writer::EndsWithPoint(const std::string& d, const std::string& point) {
    return d.size() > point.size() && d.ends_with(point) &&
           std::strchr("ML ", d[d.size() - point.size() - 1]) != nullptr;
}

// A line where both handles lie on their anchors, else a cubic.
void Writer::PathData(const Art& path, std::string* d, std::string* corners) const {
    const auto& segs = path.segments;
    if (segs.empty()) return;
    if (!d->empty()) {
        *d += ' ';
        *corners += ' ';
    }
    *d += 'M';
    const size_t first = d->size();
    P(segs[0].p, d);
    const std::string start = d->substr(first);
    const size_t curves = path.closed ? segs.size() : segs.size() - 1;
    for (size_t i = 0; i < curves; ++i) {
        const Segment& a = segs[i];
        const Segment& z = segs[(i + 1) % segs.size()];
        const bool line = a.out == a.p && z.in == z.p;
        // The closing line is the close itself, unless the last anchor
        // is written where the first is: the reader would take it for
        // the first, so the closing line is written and taken for it.
        if (line && path.closed && i + 1 == segs.size() && !EndsWithPoint(*d, start)) break;
        if (line) {
            *d += 'L';
        } else {
            *d += 'C';
            P(a.out, d);
            *d += ' ';
            P(z.in, d);
            *d += ' ';
        }
        P(z.p, d);
    }
    if (path.closed) *d += 'Z';
    for (const Segment& s : segs) *corners += s.corner ? 'c' : 's';
}

// A path's or compound path's data and corner letters.
void Writer::Outline(ArtId id, const Art& art, std::string* d, std::string* corners) const {
    if (art.type != ArtType::CompoundPath) {
        PathData(art, d, corners);
        return;
    }
    for (ArtId member = doc_.LastChild(id); member != 0; member = doc_.PreviousSibling(member))
        PathData(*doc_.GetArt(member), d, corners);
}

// The id a paint server is written under in the user space written in; nullptr for none.
const std::string* Writer::ServerId(const Color& c) const {
    if (!IsPaintServer(c)) return nullptr;
    const auto& ids = inSpace_ ? spaceServers_ : serverIds_;
    const auto it = ids.find(c.name);
    return it != ids.end() && !it->second.empty() ? &it->second : nullptr;
}

// A paint: its colour as SVG shows it, or the paint server it names.
std::string Writer::Paint(const Color& c) const {
    if (const std::string* id = ServerId(c)) return "url(#" + *id + ") " + Hex(c);
    return Hex(c);
}

// A path whose markers, mask or filter are drawn in a user space other
// than the page's: inside a group that sets it, written in it, with
// copies of its paint servers in it.
void Writer::WritePath(int depth, ArtId id, const Art& art) {
    double page[6];
    if (!SpaceOf(art, page)) {
        WritePathElement(depth, id, art);
        return;
    }
    const LeafContent& leaf = art.leaf.get();
    Tag g(out_, depth, "g");
    g.Own("leaf", "1");
    g.Attr("transform", ExactMatrixText(page));
    g.Open();
    Inverse(leaf.matrix, fromPoints_);
    spaceScale_ = std::sqrt(std::fabs(leaf.matrix[0] * leaf.matrix[3] - leaf.matrix[1] * leaf.matrix[2]));
    // A millionth of a point in the space's units, to the nearest decimal; its largest
    // unit in any direction counts, as a matrix that is not uniform stretches one more.
    const double largest =
        std::max({std::hypot(leaf.matrix[0], leaf.matrix[1]), std::hypot(leaf.matrix[2], leaf.matrix[3]), spaceScale_});
    spaceDecimals_ = std::clamp(static_cast<int>(std::ceil(6 + std::log10(largest))), 6, 17);
    inSpace_ = true;
    std::vector<std::pair<std::string, const PaintServer*>> servers;
    for (const Color* c : {&art.style->fillColor, &art.style->strokeColor}) {
        const auto it = IsPaintServer(*c) ? doc_.paintServers.find(c->name) : doc_.paintServers.end();
        Gradient gradient;
        if (it == doc_.paintServers.end() || !it->second.element || spaceServers_.count(c->name) != 0 ||
            !(ReadGradient(it->second, &gradient) || it->second.element->rfind("<pattern", 0) == 0))
            continue;
        const std::string written = ids_.Take(c->name);
        spaceServers_.emplace(c->name, written);
        servers.emplace_back(written, &it->second);
    }
    if (!servers.empty()) {
        Tag defs(out_, depth + 1, "defs");
        defs.Open();
        for (const auto& [written, server] : servers) {
            if (!WriteGradient(depth + 2, written, *server)) WritePattern(depth + 2, written, *server);
        }
        defs.Close();
    }
    WritePathElement(depth + 1, id, art);
    inSpace_ = false;
    spaceServers_.clear();
    g.Close();
}

void Writer::WritePathElement(int depth, ArtId id, const Art& art) {
    std::string d, corners;
    Outline(id, art, &d, &corners);
    Tag path(out_, depth, "path");
    Common(path, id, art);
    path.Attr("d", d);
    const PathStyle& s = art.style;
    const Color unset;  // what the reader takes where a file says nothing
    // Fill: black by default; stroke: none.
    if (!s.fill) path.Attr("fill", "none");
    else if (!(s.fillColor == unset)) path.Attr("fill", Paint(s.fillColor));
    if (s.stroke) path.Attr("stroke", Paint(s.strokeColor));
    WriteStrokeShape(path, s, inSpace_ ? spaceScale_ : 1, inSpace_ ? spaceDecimals_ : 6);
    auto own = [&](const char* which, const Color& c, bool on) {
        if (c == unset || (on && c.kind == Color::Kind::RGB && IsHexExact(c))) return;
        const std::string* server = ServerId(c);
        WriteColor(path, which, c, server ? *server : c.name);
    };
    own("fill", s.fillColor, s.fill);
    own("stroke", s.strokeColor, s.stroke);
    if (corners.find('s') != std::string::npos) path.Own("corners", corners);
    if (!art.leaf.get().effects.empty()) path.Attr("style", Effects(art));
    if (art.tags.get().empty()) {
        path.Close();
        return;
    }
    path.Open();
    Tags(depth + 1, art);
    path.Close();
}

}  // namespace standin::svg_writer
