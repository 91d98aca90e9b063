// The faces a layout's fonts come from and their glyphs' outlines: each
// face loaded once per outlines at its units per em (variations kept,
// without synthetic slant or weight), its metrics read from its own tables,
// and each glyph's outline drawn once, unhinted, as cubic curves in font
// units.
#include "text_parts.h"

namespace standin {

GlyphOutlines::GlyphOutlines() : faces_(std::make_unique<Faces>()) {}
GlyphOutlines::~GlyphOutlines() = default;

namespace {

// Big-endian fields of a font table; 0 past its end.
int16_t Short(const char* data, unsigned length, unsigned at) {
    if (at + 2 > length) return 0;
    return static_cast<int16_t>((static_cast<uint8_t>(data[at]) << 8) | static_cast<uint8_t>(data[at + 1]));
}

// A table's bytes, held while the reader looks.
struct Table {
    hb_blob_t* blob;
    const char* data;
    unsigned length = 0;
    Table(hb_face_t* face, hb_tag_t tag) : blob(hb_face_reference_table(face, tag)) {
        data = hb_blob_get_data(blob, &length);
    }
    ~Table() { hb_blob_destroy(blob); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
};

// A glyph's extents in ems: its bottom and top; false for a glyph the face lacks.
bool GlyphTopBottom(hb_font_t* font, unsigned upem, hb_codepoint_t code, double* bottom, double* top) {
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(font, code, &glyph) || glyph == 0) return false;
    hb_glyph_extents_t e;
    if (!hb_font_get_glyph_extents(font, glyph, &e)) return false;
    *top = e.y_bearing / static_cast<double>(upem);
    *bottom = (e.y_bearing + e.height) / static_cast<double>(upem);
    return true;
}

FaceMetrics ReadMetrics(hb_face_t* face, hb_font_t* font, unsigned upem) {
    FaceMetrics m;
    const double em = upem;
    const Table os2(face, HB_TAG('O', 'S', '/', '2')), hhea(face, HB_TAG('h', 'h', 'e', 'a')),
        post(face, HB_TAG('p', 'o', 's', 't'));
    const double hheaAscent = Short(hhea.data, hhea.length, 4), hheaDescent = Short(hhea.data, hhea.length, 6);
    if (os2.length >= 72) {
        m.ascent = std::fabs(Short(os2.data, os2.length, 68) / em);
        m.descent = std::fabs(Short(os2.data, os2.length, 70) / em);
    } else {
        m.ascent = std::fabs(hheaAscent / em);
        m.descent = std::fabs(hheaDescent / em);
    }
    // The em box is the ascent and descent together: scaled to one em.
    if (m.ascent + m.descent > 0) {
        const double sum = m.ascent + m.descent;
        m.ascent /= sum;
        m.descent /= sum;
    }
    const auto version = static_cast<uint16_t>(Short(os2.data, os2.length, 0));
    double bottom = 0, top = 0;
    if (os2.length >= 88 && version >= 2 && version != 0xFFFF) {
        m.xHeight = std::fabs(Short(os2.data, os2.length, 86) / em);
    } else if (GlyphTopBottom(font, upem, 'x', &bottom, &top)) {
        m.xHeight = std::fabs(top - bottom);
    }
    auto at = [&m](Baseline b) -> double& { return m.baselines[static_cast<int>(b)]; };
    at(Baseline::Ideographic) = -m.descent;
    at(Baseline::Hanging) = 0.8 * m.ascent;
    at(Baseline::Mathematical) = 0.8 * m.xHeight;
    at(Baseline::Central) = 0.5 - m.descent;
    at(Baseline::Middle) = 0.5 * m.xHeight;
    at(Baseline::TextBeforeEdge) = m.ascent;
    at(Baseline::TextAfterEdge) = -m.descent;
    // The mathematical baseline through the middle of the minus sign (or the
    // hyphen); the hanging one at the top of the Devanagari ma.
    if (GlyphTopBottom(font, upem, 0x2212, &bottom, &top) || GlyphTopBottom(font, upem, '-', &bottom, &top)) {
        at(Baseline::Mathematical) = (bottom + top) / 2;
    }
    if (GlyphTopBottom(font, upem, 0x092E, &bottom, &top)) at(Baseline::Hanging) = top;
    // The underline as the face's own figures give it (its position to the
    // line's middle); the line-through at a third of the ascender.
    const int16_t position = Short(post.data, post.length, 8), thickness = Short(post.data, post.length, 10);
    if (post.length >= 12 && thickness > 0) {
        m.underlinePosition = std::fabs((position - thickness / 2) / em);
        m.underlineThickness = thickness / em;
    }
    m.lineThroughPosition = std::fabs(hheaAscent / 3 / em);
    return m;
}

// The outline the draw functions build, in font units.
struct OutlineBuilder {
    GlyphOutline outline;
    Point current;
};

void MoveTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
    auto* b = static_cast<OutlineBuilder*>(data);
    b->current = Point{x, y};
    b->outline.push_back({b->current});
}
void LineTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
    auto* b = static_cast<OutlineBuilder*>(data);
    if (b->outline.empty()) b->outline.push_back({b->current});
    const Point p{x, y};
    b->outline.back().insert(b->outline.back().end(), {b->current, p, p});
    b->current = p;
}
void QuadraticTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float cx, float cy, float x, float y, void*) {
    auto* b = static_cast<OutlineBuilder*>(data);
    if (b->outline.empty()) b->outline.push_back({b->current});
    const Point p0 = b->current, p{x, y};
    // The quadratic as the cubic that draws it exactly.
    b->outline.back().insert(b->outline.back().end(),
                             {Point{p0.h + 2.0 / 3 * (cx - p0.h), p0.v + 2.0 / 3 * (cy - p0.v)},
                              Point{p.h + 2.0 / 3 * (cx - p.h), p.v + 2.0 / 3 * (cy - p.v)}, p});
    b->current = p;
}
void CubicTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y, float x,
             float y, void*) {
    auto* b = static_cast<OutlineBuilder*>(data);
    if (b->outline.empty()) b->outline.push_back({b->current});
    b->current = Point{x, y};
    b->outline.back().insert(b->outline.back().end(), {Point{c1x, c1y}, Point{c2x, c2y}, b->current});
}

hb_draw_funcs_t* DrawFuncs() {
    static hb_draw_funcs_t* funcs = [] {
        hb_draw_funcs_t* f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(f, MoveTo, nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(f, LineTo, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(f, QuadraticTo, nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(f, CubicTo, nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

}  // namespace

GlyphOutlines::Faces::Face& OutlineAccess::FaceOf(GlyphOutlines* outlines, PangoFont* font) {
    hb_font_t* pangoFont = pango_font_get_hb_font(font);
    hb_face_t* face = hb_font_get_face(pangoFont);
    unsigned count = 0;
    const int* coords = hb_font_get_var_coords_normalized(pangoFont, &count);
    std::pair<hb_face_t*, std::vector<int>> key{face, std::vector<int>(coords, coords + count)};
    auto& faces = outlines->faces_->faces;
    auto it = faces.find(key);
    if (it != faces.end()) return it->second;
    GlyphOutlines::Faces::Face made;
    made.upem = std::max(1u, hb_face_get_upem(face));
    made.font = hb_font_create(face);
    hb_font_set_scale(made.font, static_cast<int>(made.upem), static_cast<int>(made.upem));
    if (count > 0) hb_font_set_var_coords_normalized(made.font, coords, count);
    made.metrics = ReadMetrics(face, made.font, made.upem);
    hb_face_reference(face);
    return faces.emplace(std::move(key), std::move(made)).first->second;
}

uint32_t OutlineAccess::OutlineOf(GlyphOutlines* outlines, GlyphOutlines::Faces::Face& face, hb_codepoint_t glyph) {
    const auto it = face.outlines.find(glyph);
    if (it != face.outlines.end()) return it->second;
    OutlineBuilder b;
    hb_font_get_glyph_shape(face.font, glyph, DrawFuncs(), &b);
    std::erase_if(b.outline, [](const GlyphContour& c) { return c.size() < 4; });
    const auto index = static_cast<uint32_t>(outlines->outlines_.size());
    outlines->outlines_.push_back(std::move(b.outline));
    face.outlines.emplace(glyph, index);
    return index;
}

}  // namespace standin
