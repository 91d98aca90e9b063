// The SVG reader's clip paths (svg_reader.h) and bounds in a user space
// (svg_clip.h). A clip path becomes the host's clip group: the clipped art
// inside a clipped group, the clipping path (unpainted, its clip flag set) on
// top of it, as the host's art holds clipping. A clip path of one shape keeps
// the shape's curves; one of several shapes, or of text, or clipped itself,
// is their region (the union of the shapes, each cut by its own clip path,
// cut by the clip path's), flattened within the host's geometry's tolerance:
// each clip path's region once for each user space it is met in, clip paths
// nested no deeper than kMaxDepth and the shapes a file's clip paths cut
// bounded (kMaxClipPieces), an element past either left out and named.
// Divisions: boxes; the pieces of a clip path; regions; the clipping path.
#include "svg_clip.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "host/geometry/region_geometry.h"
#include "svg_reader.h"
#include "svg_text.h"

namespace standin::svg {
namespace geo = standin::geometry;

// ---- Boxes ----------------------------------------------------------------------

void UserBox::Add(const Point& p) {
    left = std::min(left, p.h);
    right = std::max(right, p.h);
    top = std::min(top, p.v);
    bottom = std::max(bottom, p.v);
}

void UserBox::Add(const UserBox& b) {
    if (b.Empty()) return;
    Add(Point{b.left, b.top});
    Add(Point{b.right, b.bottom});
}

void UserBox::AddCubic(const Point& p0, const Point& c1, const Point& c2, const Point& p1) {
    Add(p0);
    Add(p1);
    // Where the derivative of each coordinate is zero inside the curve.
    auto at = [&](double t) {
        const double u = 1 - t;
        return Point{u * u * u * p0.h + 3 * u * u * t * c1.h + 3 * u * t * t * c2.h + t * t * t * p1.h,
                     u * u * u * p0.v + 3 * u * u * t * c1.v + 3 * u * t * t * c2.v + t * t * t * p1.v};
    };
    for (int axis = 0; axis < 2; ++axis) {
        auto pick = [axis](const Point& p) { return axis == 0 ? p.h : p.v; };
        const double a = -pick(p0) + 3 * pick(c1) - 3 * pick(c2) + pick(p1);
        const double b = 2 * (pick(p0) - 2 * pick(c1) + pick(c2));
        const double c = pick(c1) - pick(p0);
        if (std::fabs(a) < 1e-12) {
            if (std::fabs(b) > 1e-12 && -c / b > 0 && -c / b < 1) Add(at(-c / b));
            continue;
        }
        const double d = b * b - 4 * a * c;
        if (d < 0) continue;
        for (const double t : {(-b + std::sqrt(d)) / (2 * a), (-b - std::sqrt(d)) / (2 * a)}) {
            if (t > 0 && t < 1) Add(at(t));
        }
    }
}

UserBox SubpathsBox(const std::vector<Subpath>& subpaths) {
    UserBox box;
    for (const Subpath& sp : subpaths) {
        if (sp.points.empty()) continue;
        box.Add(sp.points[0]);
        for (size_t i = 1; i + 2 < sp.points.size(); i += 3)
            box.AddCubic(sp.points[i - 1], sp.points[i], sp.points[i + 1], sp.points[i + 2]);
    }
    return box;
}

namespace {

// The inverse of an affine matrix; false when it has none.
bool Invert(const Matrix& m, Matrix* inverse) {
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-300) return false;
    *inverse = Matrix{
        m.d / det, -m.b / det, -m.c / det, m.a / det, (m.c * m.f - m.d * m.e) / det, (m.b * m.e - m.a * m.f) / det};
    return true;
}

void AddSegments(const std::vector<Segment>& segs, bool closed, const Matrix& back, UserBox* box) {
    if (segs.empty()) return;
    auto map = [&](const Point& p) { return back.Apply(p.h, p.v); };
    box->Add(map(segs[0].p));
    const size_t curves = closed ? segs.size() : segs.size() - 1;
    for (size_t i = 0; i < curves; ++i) {
        const Segment& a = segs[i];
        const Segment& z = segs[(i + 1) % segs.size()];
        box->AddCubic(map(a.p), map(a.out), map(z.in), map(z.p));
    }
}

// The corners of an image's rectangle in document points, from its kept
// element; false where they cannot be had from it alone (a length in
// percent, of a viewport no longer known).
bool ImageCorners(const LeafContent& leaf, std::vector<Point>* corners) {
    pugi::xml_document parsed;
    if (!parsed.load_string(leaf.opaque.c_str())) return false;
    const pugi::xml_node image = parsed.first_child();
    if (std::strcmp(image.name(), "image") != 0) return false;
    for (const char* name : {"x", "y", "width", "height"}) {
        if (std::strchr(image.attribute(name).value(), '%') != nullptr) return false;
    }
    try {
        const LengthBase base;
        const double x = AttrNumber(image, "x", 0, Axis::X, base), y = AttrNumber(image, "y", 0, Axis::Y, base);
        const double w = AttrNumber(image, "width", 0, Axis::X, base);
        const double h = AttrNumber(image, "height", 0, Axis::Y, base);
        const double* m = leaf.matrix;
        const Matrix place =
            ParseTransform(image.attribute("transform").value()).Then(Matrix{m[0], m[1], m[2], m[3], m[4], m[5]});
        *corners = {place.Apply(x, y), place.Apply(x + w, y), place.Apply(x, y + h), place.Apply(x + w, y + h)};
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void AddArt(const Document& doc, ArtId id, const Matrix& back, UserBox* box) {
    const Art* art = doc.GetArt(id);
    if (art == nullptr) return;
    if (art->type == ArtType::Path || art->type == ArtType::MysteryPath) {
        AddSegments(art->segments.get(), art->closed, back, box);
    } else if (art->type == ArtType::Text || art->type == ArtType::LegacyText) {
        for (const GlyphContours& glyph : art->leaf.get().glyphs) {
            for (const std::vector<Segment>& contour : glyph) AddSegments(contour, true, back, box);
        }
    } else if (art->type == ArtType::Placed || art->type == ArtType::Raster || art->type == ArtType::Mesh) {
        // The image's rectangle where it is known whole, else the bounds of it in points.
        std::vector<Point> corners;
        if (!ImageCorners(art->leaf.get(), &corners)) {
            const Bounds& f = art->leaf.get().frame;
            if (!f.empty) {
                corners = {Point{f.left, f.top}, Point{f.right, f.top}, Point{f.left, f.bottom},
                           Point{f.right, f.bottom}};
            }
        }
        for (const Point& p : corners) box->Add(back.Apply(p.h, p.v));
    } else {
        for (ArtId child = doc.FirstChild(id); child != 0; child = doc.NextSibling(child))
            AddArt(doc, child, back, box);
    }
}

// A piece of a clip path: one shape's (or text's) subpaths in document
// points, its clip rule, and the clip path of its own with the user space
// it is in and the shape's box there.
struct ClipPiece {
    std::vector<Subpath> subpaths;
    bool evenOdd = false;
    pugi::xml_node clipPath;
    Inherited space;
    UserBox box;
};

void ToDocument(std::vector<Subpath>* subpaths, const Matrix& m) {
    for (Subpath& sp : *subpaths) {
        for (Point& p : sp.points) p = m.Apply(p.h, p.v);
    }
}

// The glyphs of a text as closed subpaths in document points.
std::vector<Subpath> GlyphSubpaths(const LeafContent& leaf) {
    std::vector<Subpath> out;
    for (const GlyphContours& glyph : leaf.glyphs) {
        for (const std::vector<Segment>& contour : glyph) {
            Subpath sp;
            sp.closed = true;
            sp.points.push_back(contour[0].p);
            for (size_t i = 0; i < contour.size(); ++i) {
                const Segment& a = contour[i];
                const Segment& z = contour[(i + 1) % contour.size()];
                sp.points.insert(sp.points.end(), {a.out, z.in, z.p});
            }
            sp.smooth.assign(contour.size() + 1, false);
            out.push_back(std::move(sp));
        }
    }
    return out;
}

// The region the subpaths fill by the rule, open ones closed.
geo::Rings Fill(const std::vector<Subpath>& subpaths, bool evenOdd) {
    geo::Rings rings;
    for (const Subpath& sp : subpaths) {
        Art path;
        path.type = ArtType::Path;
        path.closed = true;
        std::vector<Segment> segs;
        const size_t anchors = (sp.points.size() - 1) / 3 + 1;
        for (size_t i = 0; i < anchors; ++i) {
            Segment s;
            s.p = sp.points[3 * i];
            s.in = i > 0 ? sp.points[3 * i - 1] : s.p;
            s.out = i + 1 < anchors ? sp.points[3 * i + 1] : s.p;
            segs.push_back(s);
        }
        path.segments = SegmentList(std::move(segs));
        geo::Polyline line;
        if (!geo::FlattenPath(path, &line)) throw SvgError("number out of range in a clip path");
        if (line.points.size() >= 3) rings.push_back(std::move(line.points));
    }
    return geo::UniteMany(rings, evenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero);
}

// The clip paths being read, one inside another: a clip path met again
// loops, and they nest no deeper than the reader's other nestings.
struct ClipDepth {
    std::unordered_set<const void*>& open;
    const void* key;
    ClipDepth(std::unordered_set<const void*>& s, const pugi::xml_node& clipPath)
        : open(s), key(clipPath.internal_object()) {
        if (open.contains(key))
            throw SvgElementError("its clip paths loop through " + std::string(clipPath.attribute("id").value()));
        if (open.size() >= static_cast<size_t>(kMaxDepth))
            throw SvgElementError("its clip paths nest deeper than " + std::to_string(kMaxDepth));
        open.insert(key);
    }
    ~ClipDepth() { open.erase(key); }
};

// The regions of the clip paths one clip group's clip path is made of, each
// computed once for each user space it is met in: a clip path whose shapes
// each name the next one would otherwise be computed once for every path
// through them, twice as often at every level.
struct ClipRegions {
    struct Kept {
        geo::Rings region;
        int height = 0;  // the clip paths nested in it, itself included
    };
    std::unordered_map<std::string, Kept> kept;
    int height = 0;  // the deepest nesting below the clip path being computed

    // The clip path in the user space of `in`, and in the box where its units are the box's.
    static std::string Key(const pugi::xml_node& clipPath, const Inherited& in, const UserBox& box) {
        const void* node = clipPath.internal_object();
        const bool boxUnits = std::strcmp(clipPath.attribute("clipPathUnits").value(), "objectBoundingBox") == 0;
        const double values[] = {in.matrix.a,
                                 in.matrix.b,
                                 in.matrix.c,
                                 in.matrix.d,
                                 in.matrix.e,
                                 in.matrix.f,
                                 in.viewport.fontSize,
                                 in.viewport.viewportWidth,
                                 in.viewport.viewportHeight,
                                 boxUnits ? box.left : 0,
                                 boxUnits ? box.top : 0,
                                 boxUnits ? box.right : 0,
                                 boxUnits ? box.bottom : 0};
        std::string key(reinterpret_cast<const char*>(&node), sizeof node);
        key.append(reinterpret_cast<const char*>(values), sizeof values);
        return key;
    }
};

// Counts one piece cut; the clip work of a drawing is bounded, as the
// copies <use> makes are.
void CountPiece(ReadContext& context) {
    if (++context.clipPieces > kMaxClipPieces)
        throw SvgElementError("the drawing's clip paths cut more than " + std::to_string(kMaxClipPieces) + " shapes");
}

// ---- The pieces of a clip path ------------------------------------------------------

// The clip path's shapes and texts (directly, or through a <use>) as pieces
// in document points, in the user space of `clipIn`; a child in error gives
// none and is named in the warning.
std::vector<ClipPiece> ClipPieces(const pugi::xml_node& clipPath, const Inherited& clipIn, ReadContext& context) {
    std::vector<ClipPiece> pieces;
    for (const pugi::xml_node child : clipPath.children()) {
        if (child.type() != pugi::node_element || !ConditionsPass(child, context)) continue;
        try {
            Inherited childIn = Inherit(child, clipIn, context);
            pugi::xml_node shape = child;
            Inherited shapeIn = childIn;
            if (std::strcmp(child.name(), "use") == 0) {
                shape = context.Target(child);
                if (!shape) continue;
                const LengthBase base = BaseOf(childIn);
                Inherited moved = childIn;
                moved.matrix =
                    Matrix{
                        1, 0, 0, 1, AttrNumber(child, "x", 0, Axis::X, base), AttrNumber(child, "y", 0, Axis::Y, base)}
                        .Then(childIn.matrix);
                shapeIn = Inherit(shape, moved, context);
                if (shapeIn.hidden) continue;
            }
            if (childIn.hidden || !shapeIn.visible) continue;
            const std::string name = shape.name();
            ClipPiece piece;
            piece.evenOdd = shapeIn.clipEvenOdd;
            piece.clipPath = childIn.clipPath;
            piece.space = childIn;
            if (name == "text") {
                LeafContent leaf;
                LayOutTextElement(shape, shapeIn, context, &leaf);
                piece.subpaths = GlyphSubpaths(leaf);
                piece.evenOdd = false;
                Matrix back;
                if (Invert(childIn.matrix, &back)) {
                    for (const GlyphContours& glyph : leaf.glyphs) {
                        for (const auto& contour : glyph) AddSegments(contour, true, back, &piece.box);
                    }
                }
            } else if (name == "path" || name == "rect" || name == "circle" || name == "ellipse" || name == "line" ||
                       name == "polyline" || name == "polygon") {
                std::string error;
                piece.subpaths = ShapeSubpaths(shape, shapeIn, &error);
                if (!error.empty()) context.partlyDrawn.Add(context.Describe(shape) + " (" + error + ")");
                piece.box = SubpathsBox(piece.subpaths);
                ToDocument(&piece.subpaths, shapeIn.matrix);
            } else {
                continue;  // a clip path holds shapes and text alone
            }
            if (!piece.subpaths.empty()) pieces.push_back(std::move(piece));
        } catch (const SvgElementError& e) {
            context.notDrawn.Add(context.Describe(child) + " (" + e.what() + ")");
        }
    }
    return pieces;
}

// ---- Regions -------------------------------------------------------------------------

// The user space of the clip path's content: the clipped art's, scaled to
// its box for objectBoundingBox units, then the clip path's transform and
// properties over it. False when the box is empty, which clips all away.
bool ClipSpace(const pugi::xml_node& clipPath, const Inherited& in, const UserBox& box, ReadContext& context,
               Inherited* clipIn) {
    Inherited start;
    start.matrix = in.matrix;
    start.viewport = in.viewport;
    if (std::strcmp(clipPath.attribute("clipPathUnits").value(), "objectBoundingBox") == 0) {
        if (box.Empty() || box.right - box.left <= 0 || box.bottom - box.top <= 0) return false;
        start.matrix = Matrix{box.right - box.left, 0, 0, box.bottom - box.top, box.left, box.top}.Then(in.matrix);
    }
    *clipIn = Inherit(clipPath, start, context);
    return true;
}

geo::Rings ClipRegion(const pugi::xml_node& clipPath, const Inherited& in, const UserBox& box, ReadContext& context,
                      ClipRegions& regions);

geo::Rings PieceRegion(const ClipPiece& piece, ReadContext& context, ClipRegions& regions) {
    CountPiece(context);
    geo::Rings region = Fill(piece.subpaths, piece.evenOdd);
    if (piece.clipPath)
        region = geo::Intersect(region, ClipRegion(piece.clipPath, piece.space, piece.box, context, regions));
    return region;
}

// The union of the pieces' regions, cut by the clip path's own clip path.
geo::Rings PiecesRegion(const std::vector<ClipPiece>& pieces, const Inherited& clipIn, const Inherited& in,
                        const UserBox& box, ReadContext& context, ClipRegions& regions) {
    geo::Rings region;
    for (const ClipPiece& piece : pieces) region = geo::Unite(region, PieceRegion(piece, context, regions));
    if (clipIn.clipPath) region = geo::Intersect(region, ClipRegion(clipIn.clipPath, in, box, context, regions));
    return region;
}

// What the clip path leaves of a user space (`in`, in which `box` is the
// clipped art's box), as a region in document points.
geo::Rings ClipRegion(const pugi::xml_node& clipPath, const Inherited& in, const UserBox& box, ReadContext& context,
                      ClipRegions& regions) {
    const ClipDepth depth(context.clipping, clipPath);
    const std::string key = ClipRegions::Key(clipPath, in, box);
    if (const auto kept = regions.kept.find(key); kept != regions.kept.end()) {
        if (context.clipping.size() - 1 + static_cast<size_t>(kept->second.height) > static_cast<size_t>(kMaxDepth))
            throw SvgElementError("its clip paths nest deeper than " + std::to_string(kMaxDepth));
        regions.height = std::max(regions.height, kept->second.height);
        return kept->second.region;
    }
    const int outerHeight = regions.height;
    regions.height = 0;
    Inherited clipIn;
    geo::Rings region;
    if (ClipSpace(clipPath, in, box, context, &clipIn))
        region = PiecesRegion(ClipPieces(clipPath, clipIn, context), clipIn, in, box, context, regions);
    const int height = regions.height + 1;
    regions.height = std::max(outerHeight, height);
    regions.kept[key] = ClipRegions::Kept{region, height};
    return region;
}

}  // namespace

UserBox ArtBox(const Document& doc, ArtId id, const Matrix& toDocument) {
    UserBox box;
    Matrix back;
    if (Invert(toDocument, &back)) AddArt(doc, id, back, &box);
    return box;
}

// ---- The clipping path ------------------------------------------------------------------

bool Reader::AddClippingPath(const pugi::xml_node& clipPath, const Inherited& in, LayerId layer, ArtId group) {
    Document& doc = *context_.doc;
    UserBox box;
    if (std::strcmp(clipPath.attribute("clipPathUnits").value(), "objectBoundingBox") == 0) {
        for (ArtId child = doc.FirstChild(group); child != 0; child = doc.NextSibling(child))
            box.Add(ArtBox(doc, child, in.matrix));
    }
    const ClipDepth depth(context_.clipping, clipPath);
    Inherited clipIn;
    if (!ClipSpace(clipPath, in, box, context_, &clipIn)) return false;
    std::vector<ClipPiece> pieces = ClipPieces(clipPath, clipIn, context_);
    if (pieces.empty()) return false;
    PathStyle style;
    style.fill = style.stroke = false;
    style.clip = true;
    if (pieces.size() == 1 && !pieces[0].clipPath && !clipIn.clipPath) {
        // One shape: its own curves.
        Inherited made;
        style.evenOdd = pieces[0].evenOdd;
        made.style = style;
        const std::vector<Subpath>& subs = pieces[0].subpaths;
        if (subs.size() == 1) {
            AddPath(subs[0], "", made, clipPath, layer, group, nullptr);
        } else {
            const ArtId compound = NewArt(ArtType::CompoundPath, layer, group);
            SetStyle(doc.GetArt(compound), style);
            for (const Subpath& sp : subs) AddPath(sp, "", made, clipPath, layer, compound, nullptr);
        }
        return true;
    }
    ClipRegions regions;
    const geo::Rings region = PiecesRegion(pieces, clipIn, in, box, context_, regions);
    if (geo::Area(region) < geo::kNoArea) return false;
    const ArtId made =
        geo::PlaceRegion(doc, Document::Place::InsideOnBottom, group, geo::OutlinesOfUnion(region), style);
    if (made == 0) throw SvgError("a clip path's outline is longer than a path can hold");
    context_.artMade += 1;
    doc.GetArt(made)->attributes = 0;
    for (ArtId member = doc.FirstChild(made); member != 0; member = doc.NextSibling(member))
        doc.GetArt(member)->attributes = 0;
    return true;
}

}  // namespace standin::svg
