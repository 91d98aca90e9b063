// The text layout (room.h), as the drawing program lays text out:
// each paragraph itemized by Pango over its whole text (fonts, scripts and
// bidi levels), cut into spans (one source, one item, no change of
// position inside, so that kerning and ligatures are the font's within a
// span and not across one), each span shaped by HarfBuzz; the spans then
// set in lines (one a paragraph, or wrapped in frames) and chunks (runs from
// one absolute position to the next), every glyph placed at its
// character's position (dx, dy, letter- and word-spacing, textLength, the
// chunk's anchor, baseline-shift and the dominant baseline, rotate, a
// path's length and angle), and outlined unhinted from the font's own glyph
// data, without synthetic emboldening or slant. Fonts are laid out at one
// large size and each glyph scaled to its own, so that Pango's integer
// units cost no precision at small sizes.
// Divisions: the text stack; font families; faces and outlines; path lines; bidi controls;
// paragraphs and spans; frames; placing; the layout.
#include "room.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace standin {
namespace {

// The size every font is laid out at, in Pango's pixels.
constexpr double kLayoutSize = 256;
constexpr double kPi = 3.14159265358979323846;

// ---- The text stack ------------------------------------------------------------

// The font map and a context, made once and used under the lock.
struct TextStack {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    TextStack() {
        fontMap = pango_cairo_font_map_new();
        context = pango_font_map_create_context(fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
    }
};

std::mutex& StackLock() {
    static std::mutex lock;
    return lock;
}

TextStack& Stack() {
    static TextStack* stack = new TextStack();  // lives as long as the process: fontconfig keeps it
    return *stack;
}

// ---- Font families ------------------------------------------------------------

// A family name as fontconfig compares names: without case or blanks.
std::string FamilyKey(std::string_view name) {
    std::string key;
    for (const char c : name) {
        if (c != ' ' && c != '\t') key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return key;
}

// The names of a font-family list (TextStyle::family), each without the blanks around it.
std::vector<std::string_view> NamesOf(const std::string& list) {
    std::vector<std::string_view> names;
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string_view name(list.data() + start, end - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!name.empty()) names.push_back(name);
        start = end + 1;
    }
    return names;
}

// The families of a font-family list in the system's eyes, each looked up
// once a process (under the stack's lock): a family is there when a font of
// it is installed, when fontconfig sets it in an installed family it holds
// as the same (the metric aliases), or when it is a generic family.
class FamilyIndex {
public:
    // Looks the families of the lists up, those neither installed nor
    // generic many in one substitution by fontconfig's rules.
    void Look(const std::vector<const std::string*>& lists) {
        if (installed_.empty()) Index();
        if (names_.size() >= kMostKept) names_.clear();
        if (lists_.size() >= kMostKept) lists_.clear();
        std::vector<std::string> pending;
        std::set<std::string> seen;
        for (const std::string* list : lists) {
            if (lists_.count(*list) != 0) continue;
            for (const std::string_view name : NamesOf(*list)) {
                std::string key = FamilyKey(name);
                if (Generic(key) || installed_.count(key) != 0 || names_.count(key) != 0) continue;
                if (seen.insert(key).second) pending.emplace_back(name);
            }
        }
        for (size_t at = 0; at < pending.size(); at += kBatch)
            LookBatch(pending.data() + at, std::min(kBatch, pending.size() - at));
    }

    // The list with the families the system lacks left out; empty when it has none of them.
    const std::string& Resolved(const std::string& list) {
        const auto found = lists_.find(list);
        if (found != lists_.end()) return found->second;
        if (lists_.size() >= kMostKept) lists_.clear();
        std::string resolved;
        for (const std::string_view name : NamesOf(list)) {
            if (Has(name)) resolved += (resolved.empty() ? "" : ",") + std::string(name);
        }
        return lists_.emplace(list, std::move(resolved)).first->second;
    }

private:
    static constexpr size_t kMostKept = 1 << 18;  // names and lists kept, so that no file grows them without end
    static constexpr size_t kBatch = 256;         // families fontconfig substitutes at once

    static bool Generic(const std::string& key) {
        static const char* const kGeneric[] = {"serif",    "sans-serif", "sans",          "monospace",    "mono",
                                               "cursive",  "fantasy",    "system-ui",     "emoji",        "math",
                                               "fangsong", "ui-serif",   "ui-sans-serif", "ui-monospace", "ui-rounded"};
        return std::any_of(std::begin(kGeneric), std::end(kGeneric), [&key](const char* g) { return key == g; });
    }

    bool Has(std::string_view name) {
        std::string key = FamilyKey(name);
        if (Generic(key)) return true;
        if (installed_.empty()) Index();
        if (installed_.count(key) != 0) return true;
        const auto found = names_.find(key);
        if (found != names_.end()) return found->second;
        if (names_.size() >= kMostKept) names_.clear();
        const bool aliased = Aliased(std::string(name));
        names_.emplace(std::move(key), aliased);
        return aliased;
    }

    // The families fontconfig's rules give a pattern of these families, each with whether it is bound strongly.
    static std::vector<std::pair<std::string, bool>> Substituted(const std::string* names, size_t count) {
        FcPattern* pattern = FcPatternCreate();
        if (pattern == nullptr) throw std::bad_alloc();
        for (size_t i = 0; i < count; ++i)
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(names[i].c_str()));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        std::vector<std::pair<std::string, bool>> families;
        FcValue value;
        FcValueBinding binding;
        for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
            if (value.type == FcTypeString)
                families.emplace_back(FamilyKey(reinterpret_cast<const char*>(value.u.s)),
                                      binding == FcValueBindingStrong);
        }
        FcPatternDestroy(pattern);
        return families;
    }

    // Families neither installed nor generic: where fontconfig's rules leave
    // the batch's strong families as they are, none of them is an alias; else
    // each is looked at alone.
    void LookBatch(const std::string* names, size_t count) {
        std::vector<std::string> strong;
        for (const auto& [family, isStrong] : Substituted(names, count)) {
            if (isStrong) strong.push_back(family);
        }
        bool untouched = strong.size() == count;
        for (size_t i = 0; untouched && i < count; ++i) untouched = strong[i] == FamilyKey(names[i]);
        for (size_t i = 0; i < count; ++i) names_[FamilyKey(names[i])] = !untouched && Aliased(names[i]);
    }

    // Whether fontconfig sets the family in an installed one bound to it as the
    // same, or, by a rule of its own, in what it no longer calls by that name.
    bool Aliased(const std::string& name) const {
        const std::string key = FamilyKey(name);
        bool named = false, aliased = false;
        for (const auto& [family, strong] : Substituted(&name, 1)) {
            if (!strong) continue;
            if (family == key) named = true;
            else if (installed_.count(family) != 0) aliased = true;
        }
        return aliased || !named;
    }

    // Every family name of every installed font, in each of its languages.
    void Index() {
        FcFontSet* const sets[] = {FcConfigGetFonts(nullptr, FcSetSystem), FcConfigGetFonts(nullptr, FcSetApplication)};
        for (FcFontSet* set : sets) {
            for (int f = 0; set != nullptr && f < set->nfont; ++f) {
                FcChar8* family = nullptr;
                for (int i = 0; FcPatternGetString(set->fonts[f], FC_FAMILY, i, &family) == FcResultMatch; ++i)
                    installed_.insert(FamilyKey(reinterpret_cast<const char*>(family)));
            }
        }
        if (installed_.empty()) installed_.insert(std::string());  // no fonts: indexed all the same
    }

    std::set<std::string> installed_;
    std::unordered_map<std::string, bool> names_;         // a family not installed -> whether it is an alias
    std::unordered_map<std::string, std::string> lists_;  // a list -> the list resolved
};

FamilyIndex& Families() {
    static FamilyIndex* index = new FamilyIndex();  // as long as the process, as the stack
    return *index;
}

// The family a list is set in: its families the system has, else the generic sans-serif.
const std::string& FamilyOf(const TextStyle& style) {
    static const std::string kFallback = "sans-serif";
    const std::string& resolved = Families().Resolved(style.family);
    return resolved.empty() ? kFallback : resolved;
}

PangoFontDescription* Describe(const TextStyle& style) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, FamilyOf(style).c_str());
    pango_font_description_set_weight(d, static_cast<PangoWeight>(std::clamp(style.weight, 100, 1000)));
    pango_font_description_set_style(d, style.style == 1   ? PANGO_STYLE_ITALIC
                                        : style.style == 2 ? PANGO_STYLE_OBLIQUE
                                                           : PANGO_STYLE_NORMAL);
    pango_font_description_set_stretch(d, static_cast<PangoStretch>(std::clamp(style.stretch, 0, 8)));
    pango_font_description_set_absolute_size(d, kLayoutSize * PANGO_SCALE);
    return d;
}

}  // namespace

// ---- Faces and outlines ------------------------------------------------------------

// What a face says of its metrics, in ems (upward positive), as the drawing
// program reads them: the typographic ascent and descent scaled to make one
// em, the x-height, the baselines, the decoration lines.
struct FaceMetrics {
    double ascent = 0.8, descent = 0.2, xHeight = 0.5;
    double baselines[9] = {};  // by Baseline, relative to the alphabetic one
    double underlinePosition = 0.1, underlineThickness = 0.05, lineThroughPosition = 0.25;
};

struct GlyphOutlines::Faces {
    struct Face {
        hb_font_t* font = nullptr;  // at its units per em, without synthetic slant or weight
        unsigned upem = 1000;
        FaceMetrics metrics;
        std::map<hb_codepoint_t, uint32_t> outlines;  // glyph -> index into the outlines
    };
    std::map<std::pair<hb_face_t*, std::vector<int>>, Face> faces;
    ~Faces() {
        for (auto& [key, face] : faces) {
            hb_font_destroy(face.font);
            hb_face_destroy(key.first);
        }
    }
};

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

// The outlines' faces and glyphs, for the layout alone.
struct OutlineAccess {
    // The face of a Pango font, loaded once per outlines.
    static GlyphOutlines::Faces::Face& FaceOf(GlyphOutlines* outlines, PangoFont* font) {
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
    // A glyph's outline, made once per face.
    static uint32_t OutlineOf(GlyphOutlines* outlines, GlyphOutlines::Faces::Face& face, hb_codepoint_t glyph) {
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
    static bool Empty(const GlyphOutlines& outlines, uint32_t index) { return outlines.outlines_[index].empty(); }
};

// ---- Path lines ------------------------------------------------------------------

TextPathLine::TextPathLine(std::vector<std::vector<Point>> subpaths, std::vector<bool> closed, double step)
    : subpaths_(std::move(subpaths)), closed_(std::move(closed)), step_(step > 0 ? step : 1) {
    closed_.resize(subpaths_.size());
}

void TextPathLine::FlattenNext() {
    const std::vector<Point>& sp = subpaths_[subpath_];
    auto add = [this](const Point& p, bool starts) {
        const double before = along_.empty() ? 0 : along_.back();
        const double piece = starts || points_.empty() ? 0 : std::hypot(p.h - points_.back().h, p.v - points_.back().v);
        points_.push_back(p);
        along_.push_back(before + piece);
        starts_.push_back(starts);
    };
    if (curve_ == 0) {
        if (sp.empty()) {
            ++subpath_;
            return;
        }
        add(sp[0], true);
    }
    const size_t i = 1 + 3 * curve_;
    if (i + 2 < sp.size()) {
        const Point &p0 = sp[i - 1], &c1 = sp[i], &c2 = sp[i + 1], &p1 = sp[i + 2];
        // Steps of at most `step` along the control polygon (256 at the most),
        // so that a glyph's place and angle follow the curve.
        const double span = std::hypot(c1.h - p0.h, c1.v - p0.v) + std::hypot(c2.h - c1.h, c2.v - c1.v) +
                            std::hypot(p1.h - c2.h, p1.v - c2.v);
        const int steps = static_cast<int>(std::clamp(std::ceil(span / step_), 1.0, 256.0));
        for (int k = 1; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps, u = 1 - t;
            add(Point{u * u * u * p0.h + 3 * u * u * t * c1.h + 3 * u * t * t * c2.h + t * t * t * p1.h,
                      u * u * u * p0.v + 3 * u * u * t * c1.v + 3 * u * t * t * c2.v + t * t * t * p1.v},
                false);
        }
        ++curve_;
        return;
    }
    if (closed_[subpath_]) add(sp[0], false);
    ++subpath_;
    curve_ = 0;
}

bool TextPathLine::At(double distance, Point* at, double* angle) {
    if (distance < 0 || !std::isfinite(distance)) return false;
    while (!Done() && (along_.empty() || along_.back() < distance)) FlattenNext();
    if (along_.empty() || distance > along_.back()) return false;
    // The first piece of length that reaches the distance.
    size_t i = static_cast<size_t>(std::lower_bound(along_.begin(), along_.end(), distance) - along_.begin());
    while (i < points_.size() && (i == 0 || starts_[i] || along_[i] == along_[i - 1])) {
        if (i > 0 && !starts_[i] && along_[i] >= distance && along_[i] > along_[i - 1]) break;
        ++i;
    }
    if (i >= points_.size()) return false;
    const Point &a = points_[i - 1], &b = points_[i];
    const double length = along_[i] - along_[i - 1], t = (distance - along_[i - 1]) / length;
    *at = Point{a.h + (b.h - a.h) * t, a.v + (b.v - a.v) * t};
    *angle = std::atan2(b.v - a.v, b.h - a.h);
    return true;
}

double TextPathLine::Length() {
    while (!Done()) FlattenNext();
    return along_.empty() ? 0 : along_.back();
}

Point TextPathLine::EndAfter(double distance) {
    Point at;
    double angle = 0;
    if (At(std::max(distance, 0.0), &at, &angle)) return at;
    Length();  // beyond its end: flattened to the end
    return points_.empty() ? Point{} : points_.back();
}

namespace {

// ---- Bidi controls -----------------------------------------------------------------

bool IsBidiControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

// The explicit embeddings, overrides and isolates of a paragraph that the
// bidi algorithm is given: those within a depth of 60 and matched, the rest
// left out, so that no text overflows the algorithm's stack of 125 levels.
std::vector<bool> KeptControls(const std::vector<TextCharacter>& chars, size_t begin, size_t end) {
    constexpr size_t kMaxDepth = 60;
    std::vector<bool> kept(end - begin, true);
    std::vector<char> open;  // 'E' an embedding or override, 'I' an isolate
    int overflowEmbeddings = 0, overflowIsolates = 0;
    for (size_t i = begin; i < end; ++i) {
        const char32_t c = chars[i].code;
        if (!IsBidiControl(c)) continue;
        bool keep = false;
        if (c >= 0x202A && c <= 0x202E && c != 0x202C) {  // LRE RLE LRO RLO
            if (overflowIsolates == 0 && overflowEmbeddings == 0 && open.size() < kMaxDepth) {
                open.push_back('E');
                keep = true;
            } else if (overflowIsolates == 0) {
                ++overflowEmbeddings;
            }
        } else if (c == 0x202C) {  // PDF
            if (overflowIsolates > 0) {
            } else if (overflowEmbeddings > 0) {
                --overflowEmbeddings;
            } else if (!open.empty() && open.back() == 'E') {
                open.pop_back();
                keep = true;
            }
        } else if (c != 0x2069) {  // LRI RLI FSI
            if (overflowIsolates == 0 && overflowEmbeddings == 0 && open.size() < kMaxDepth) {
                open.push_back('I');
                keep = true;
            } else {
                ++overflowIsolates;
            }
        } else {  // PDI
            if (overflowIsolates > 0) {
                --overflowIsolates;
            } else if (std::find(open.begin(), open.end(), 'I') != open.end()) {
                while (open.back() != 'I') open.pop_back();
                open.pop_back();
                overflowEmbeddings = 0;
                keep = true;
            }
        }
        kept[i - begin] = keep;
    }
    return kept;
}

// ---- Paragraphs and spans ------------------------------------------------------------

using Face = GlyphOutlines::Faces::Face;

// The faces of the fonts a layout uses, each font held while it runs.
class FontFaces {
public:
    explicit FontFaces(GlyphOutlines* outlines) : outlines_(outlines) {}
    ~FontFaces() {
        for (auto& [font, face] : faces_) g_object_unref(font);
    }
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;
    Face& Of(PangoFont* font) {
        const auto it = faces_.find(font);
        if (it != faces_.end()) return *it->second;
        Face& face = OutlineAccess::FaceOf(outlines_, font);
        g_object_ref(font);
        faces_.emplace(font, &face);
        return face;
    }
    GlyphOutlines* outlines() const { return outlines_; }

private:
    GlyphOutlines* outlines_;
    std::map<PangoFont*, Face*> faces_;
};

// A glyph as Pango shaped it, in user units along the line.
struct Shaped {
    Face* face = nullptr;
    uint32_t glyph = 0;
    double width = 0;  // the advance Pango gives
    double xOffset = 0, yOffset = 0;
    double scale = 0;   // user units per font unit of its face
    bool empty = true;  // draws nothing
};

// A run of characters shaped as one: one source, one Pango item, no change
// of position inside. Clusters in logical order; within a cluster, glyphs
// in the order Pango gives them.
struct Span {
    size_t first = 0, last = 0;  // characters [first, last)
    int level = 0;               // bidi embedding level
    bool upright = false;        // vertical text: set upright, else sideways
    Face* face = nullptr;        // the item's font's face
    struct Cluster {
        size_t first = 0, last = 0;  // characters
        std::vector<Shaped> glyphs;
    };
    std::vector<Cluster> clusters;
};

// What each character takes along the line, and what its place in the text allows.
struct CharInfo {
    double advance = 0;  // its glyphs' advance (the first character of a cluster holds the cluster's)
    double spacing = 0;  // letter- and word-spacing, textLength's increment
    bool white = false, breakBefore = false, charBreakBefore = false, cursor = false;
    int span = -1;  // the span it is shaped in; -1 for none (a line break, a control left out)
};

struct Paragraph {
    size_t begin = 0, end = 0;  // characters; end is a '\n' or the text's end
    bool rtl = false;
    std::vector<Span> spans;
};

struct Source {
    const TextSource* text = nullptr;
    PangoFont* font = nullptr;  // the first font of its family list, for a line box without glyphs; none if unused
};

struct Shaper {
    const TextInput& input;
    const std::vector<Source>& sources;
    FontFaces& faces;
    bool vertical, flowed;
    std::vector<CharInfo>& info;

    // Whether character i starts a new span, beside item changes.
    bool StartsSpan(size_t i) const {
        const TextCharacter& c = input.characters[i];
        const TextCharacter& p = input.characters[i - 1];
        if (c.source != p.source) return true;
        if (!flowed && (!std::isnan(c.x) || !std::isnan(c.y))) return true;
        if (c.dx != 0 || c.dy != 0) return true;
        const double r = std::isnan(c.rotate) ? 0 : c.rotate, q = std::isnan(p.rotate) ? 0 : p.rotate;
        return r != q;
    }

    Paragraph Shape(size_t begin, size_t end) {
        Paragraph para;
        para.begin = begin;
        para.end = end;
        const std::vector<TextCharacter>& chars = input.characters;
        para.rtl = input.rtl;
        const std::vector<bool> kept = KeptControls(chars, begin, end);
        // The paragraph's text in UTF-8: where each character starts, and the
        // characters Pango is given.
        std::string text;
        std::vector<size_t> byteOf(end - begin + 1, 0);
        std::vector<size_t> charAt;
        for (size_t i = begin; i < end; ++i) {
            byteOf[i - begin] = text.size();
            if (!kept[i - begin]) continue;
            // A code that is no character is shaped as the replacement character.
            const char32_t c = chars[i].code;
            const gunichar u =
                c != 0 && g_unichar_validate(static_cast<gunichar>(c)) ? static_cast<gunichar>(c) : 0xFFFD;
            char utf8[6];
            text.append(utf8, static_cast<size_t>(g_unichar_to_utf8(u, utf8)));
            charAt.push_back(i);
        }
        byteOf[end - begin] = text.size();
        if (text.empty()) return para;
        // One font attribute for each run of one source; small capitals where asked for.
        PangoAttrList* attributes = pango_attr_list_new();
        for (size_t i = begin; i < end;) {
            size_t j = i + 1;
            while (j < end && chars[j].source == chars[i].source) ++j;
            const TextStyle& style = sources[chars[i].source].text->style;
            PangoFontDescription* d = Describe(style);
            PangoAttribute* a = pango_attr_font_desc_new(d);
            pango_font_description_free(d);
            a->start_index = static_cast<guint>(byteOf[i - begin]);
            a->end_index = static_cast<guint>(byteOf[j - begin]);
            pango_attr_list_insert(attributes, a);
            if (style.smallCaps) {
                PangoAttribute* v = pango_attr_variant_new(PANGO_VARIANT_SMALL_CAPS);
                v->start_index = a->start_index;
                v->end_index = a->end_index;
                pango_attr_list_insert(attributes, v);
            }
            i = j;
        }
        GList* items =
            pango_itemize_with_base_dir(Stack().context, para.rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR,
                                        text.c_str(), 0, static_cast<int>(text.size()), attributes, nullptr);
        pango_attr_list_unref(attributes);
        std::vector<PangoLogAttr> logAttrs(charAt.size() + 1);
        pango_get_log_attrs(text.c_str(), static_cast<int>(text.size()), -1, nullptr, logAttrs.data(),
                            static_cast<int>(logAttrs.size()));
        for (size_t k = 0; k < charAt.size(); ++k) {
            CharInfo& ci = info[charAt[k]];
            ci.white = logAttrs[k].is_white;
            ci.breakBefore = logAttrs[k].is_line_break;
            ci.charBreakBefore = logAttrs[k].is_char_break;
            ci.cursor = logAttrs[k].is_cursor_position && !IsBidiControl(chars[charAt[k]].code);
        }
        // The spans of each item: cut where the source or a position changes.
        PangoGlyphString* glyphs = pango_glyph_string_new();
        try {
            size_t k = 0;
            for (GList* l = items; l != nullptr; l = l->next) {
                auto* item = static_cast<PangoItem*>(l->data);
                const auto itemEnd = static_cast<size_t>(item->offset + item->length);
                while (k < charAt.size() && byteOf[charAt[k] - begin] < itemEnd) {
                    size_t m = k + 1;
                    while (m < charAt.size() && byteOf[charAt[m] - begin] < itemEnd && !StartsSpan(charAt[m])) ++m;
                    AddSpan(&para, item, text, byteOf, charAt, k, m, glyphs);
                    k = m;
                }
            }
        } catch (...) {
            pango_glyph_string_free(glyphs);
            g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
            throw;
        }
        pango_glyph_string_free(glyphs);
        g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
        return para;
    }

    void AddSpan(Paragraph* para, PangoItem* item, const std::string& text, const std::vector<size_t>& byteOf,
                 const std::vector<size_t>& charAt, size_t k, size_t m, PangoGlyphString* glyphs) {
        const size_t begin = para->begin;
        const size_t startByte = byteOf[charAt[k] - begin];
        const size_t endByte = m < charAt.size() ? byteOf[charAt[m] - begin] : text.size();
        pango_shape_with_flags(text.c_str() + startByte, static_cast<int>(endByte - startByte), text.c_str(),
                               static_cast<int>(text.size()), &item->analysis, glyphs, PANGO_SHAPE_NONE);
        Span span;
        span.first = charAt[k];
        span.last = m < charAt.size() ? charAt[m] : para->end;
        span.level = item->analysis.level;
        const TextSource& source = *sources[input.characters[span.first].source].text;
        const double factor = source.fontSize / kLayoutSize;
        span.upright =
            vertical && source.style.orientation != TextOrientation::Sideways &&
            (source.style.orientation == TextOrientation::Upright || item->analysis.gravity != PANGO_GRAVITY_SOUTH);
        PangoFont* font = item->analysis.font;
        span.face = &faces.Of(font);
        // The item's font is smaller than the layout size for emulated small capitals.
        PangoFontDescription* described = pango_font_describe_with_absolute_size(font);
        const double fontPx = pango_font_description_get_size(described) / static_cast<double>(PANGO_SCALE);
        pango_font_description_free(described);
        const double scale = fontPx / span.face->upem * factor;
        // A glyph's cluster byte -> the index of its character among Pango's.
        auto characterOf = [&](int cluster) {
            const size_t byte = startByte + static_cast<size_t>(std::max(cluster, 0));
            size_t lo = k, hi = m;
            while (hi - lo > 1) {
                const size_t mid = (lo + hi) / 2;
                if (byteOf[charAt[mid] - begin] <= byte) lo = mid;
                else hi = mid;
            }
            return lo;
        };
        std::vector<std::pair<size_t, Shaped>> found;
        found.reserve(static_cast<size_t>(glyphs->num_glyphs));
        for (int g = 0; g < glyphs->num_glyphs; ++g) {
            const PangoGlyphInfo& gi = glyphs->glyphs[g];
            Shaped s;
            s.face = span.face;
            s.glyph = gi.glyph;
            s.width = gi.geometry.width / static_cast<double>(PANGO_SCALE) * factor;
            s.xOffset = gi.geometry.x_offset / static_cast<double>(PANGO_SCALE) * factor;
            s.yOffset = gi.geometry.y_offset / static_cast<double>(PANGO_SCALE) * factor;
            s.scale = scale;
            s.empty = (gi.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 || gi.glyph == PANGO_GLYPH_EMPTY;
            found.emplace_back(characterOf(glyphs->log_clusters[g]), s);
        }
        if ((span.level & 1) != 0) {
            // Pango's string is in visual order: its clusters reversed, glyphs kept within each.
            std::vector<std::pair<size_t, Shaped>> logical;
            logical.reserve(found.size());
            for (size_t g = found.size(); g > 0;) {
                size_t start = g - 1;
                while (start > 0 && found[start - 1].first == found[g - 1].first) --start;
                logical.insert(logical.end(), found.begin() + static_cast<long>(start),
                               found.begin() + static_cast<long>(g));
                g = start;
            }
            found = std::move(logical);
        }
        for (size_t g = 0; g < found.size();) {
            Span::Cluster cluster;
            const size_t at = found[g].first;
            cluster.first = charAt[at];
            while (g < found.size() && found[g].first == at) cluster.glyphs.push_back(found[g++].second);
            span.clusters.push_back(std::move(cluster));
        }
        for (size_t c = 0; c < span.clusters.size(); ++c)
            span.clusters[c].last = c + 1 < span.clusters.size() ? span.clusters[c + 1].first : span.last;
        const int index = static_cast<int>(para->spans.size());
        for (size_t i = span.first; i < span.last; ++i) info[i].span = index;
        // Each glyph advances the line by what Pango shaped: kerned, and for upright
        // vertical text the face's vertical advance.
        for (const Span::Cluster& cl : span.clusters) {
            for (const Shaped& s : cl.glyphs) info[cl.first].advance += s.width;
        }
        para->spans.push_back(std::move(span));
    }
};

// ---- Frames --------------------------------------------------------------------------

// The length of the vertical line at x inside the frame's polygons (by the
// nonzero rule) within the band [top, bottom].
double Coverage(const TextFrame& frame, double x, double top, double bottom) {
    std::vector<std::pair<double, int>> crossings;  // y, winding step
    for (const std::vector<Point>& poly : frame.polygons) {
        for (size_t i = 0; i < poly.size(); ++i) {
            const Point& a = poly[i];
            const Point& b = poly[(i + 1) % poly.size()];
            if ((a.h <= x) == (b.h <= x)) continue;
            const double t = (x - a.h) / (b.h - a.h);
            crossings.emplace_back(a.v + t * (b.v - a.v), b.h > a.h ? 1 : -1);
        }
    }
    std::sort(crossings.begin(), crossings.end());
    double covered = 0;
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].second;
        if (winding == 0) continue;
        const double lo = std::max(top, crossings[i].first), hi = std::min(bottom, crossings[i + 1].first);
        if (hi > lo) covered += hi - lo;
    }
    return covered;
}

// A line's room in a frame: the runs of x where the frame covers nine tenths
// of the line's band at least, as the drawing program fits lines.
struct Run {
    double x0 = 0, x1 = 0;
};
std::vector<Run> Runs(const TextFrame& frame, double top, double height, bool* anyInside) {
    const double bottom = top + height;
    std::vector<double> xs;
    for (const std::vector<Point>& poly : frame.polygons) {
        for (size_t i = 0; i < poly.size(); ++i) {
            const Point& a = poly[i];
            const Point& b = poly[(i + 1) % poly.size()];
            if (a.v >= top && a.v <= bottom) xs.push_back(a.h);
            for (const double y : {top, bottom}) {
                if ((a.v < y) != (b.v < y)) xs.push_back(a.h + (y - a.v) / (b.v - a.v) * (b.h - a.h));
            }
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<Run> runs;
    *anyInside = false;
    const double need = 0.9 * height;
    // Between two breakpoints the coverage is linear in x.
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        const double a = xs[i], b = xs[i + 1];
        if (b - a <= 1e-12) continue;
        const double ca = Coverage(frame, a + (b - a) * 1e-9, top, bottom);
        const double cb = Coverage(frame, b - (b - a) * 1e-9, top, bottom);
        if (ca > 0 || cb > 0) *anyInside = true;
        if (ca < need && cb < need) continue;
        double lo = a, hi = b;
        if (ca < need) lo = a + (need - ca) / (cb - ca) * (b - a);
        if (cb < need) hi = a + (need - ca) / (cb - ca) * (b - a);
        if (!runs.empty() && std::fabs(runs.back().x1 - lo) < 1e-9) runs.back().x1 = hi;
        else runs.push_back(Run{lo, hi});
    }
    return runs;
}

// The top and bottom of a frame.
std::pair<double, double> FrameExtent(const TextFrame& frame) {
    double top = 1e300, bottom = -1e300;
    for (const std::vector<Point>& poly : frame.polygons) {
        for (const Point& p : poly) {
            top = std::min(top, p.v);
            bottom = std::max(bottom, p.v);
        }
    }
    return {top, bottom};
}

// ---- Placing ------------------------------------------------------------------------

// A line box's extent above and below the baseline.
struct LineBox {
    double ascent = 0, descent = 0;
    double Height() const { return ascent + descent; }
    void Max(const LineBox& o) {
        ascent = std::max(ascent, o.ascent);
        descent = std::max(descent, o.descent);
    }
};

enum class Align { Left, Right, Center, Full };

// A chunk's alignment: text-align in frames, text-anchor elsewhere.
Align AlignmentOf(const TextStyle& style, bool rtl, bool useTextAlign) {
    if (useTextAlign) {
        switch (style.textAlign) {
            case TextAlign::Left: return Align::Left;
            case TextAlign::Right: return Align::Right;
            case TextAlign::Center: return Align::Center;
            case TextAlign::Justify: return Align::Full;
            case TextAlign::End: return rtl ? Align::Left : Align::Right;
            case TextAlign::Unset:
            case TextAlign::Start: return rtl ? Align::Right : Align::Left;
        }
    }
    if (style.anchor == 1) return Align::Center;
    if (style.anchor == 2) return rtl ? Align::Left : Align::Right;
    return rtl ? Align::Right : Align::Left;
}

// Characters [first, last) of a paragraph on one line.
struct Chunk {
    size_t first = 0, last = 0;
    double x = 0;         // its anchor point along the line, or its run's start
    double runWidth = 0;  // in a frame: its run's width
    bool endsParagraph = true;
    double trailingWhite = 0;  // the width of the white space a wrapped line ends with
};

// A cluster of a chunk, where it goes.
struct Piece {
    const Span* span = nullptr;
    const Span::Cluster* cluster = nullptr;
    double width = 0, spacing = 0;
    double left = 0;  // its glyphs' visual start from the chunk's
};

struct Placer {
    const TextInput& input;
    const std::vector<Source>& sources;
    const std::vector<CharInfo>& info;
    FontFaces& faces;
    TextLayout* out;
    bool vertical = false;
    bool flowed = false;
    double multiplier = 1;  // spacingAndGlyphs: the font sizes' factor
    double lineY = 0;       // the line's baseline: its y, or x for vertical text
    double yOffset = 0;     // the dy run so far (dx for vertical text)

    LineBox BoxOf(const TextSource& s, const Face& face) const {
        const double em = s.fontSize * multiplier;
        const double halfLeading = 0.5 * (s.style.lineHeight - 1) * em;
        return LineBox{face.metrics.ascent * em + halfLeading, face.metrics.descent * em + halfLeading};
    }

    double Shift(size_t i) const { return (vertical ? input.characters[i].dy : input.characters[i].dx) * multiplier; }
    double Cross(size_t i) const { return (vertical ? input.characters[i].dx : input.characters[i].dy) * multiplier; }
    // The chunk's last character that letter-spacing follows, or its end.
    size_t LastSpaced(const Chunk& chunk) const {
        for (size_t i = chunk.last; i > chunk.first; --i) {
            if (info[i - 1].span >= 0 && info[i - 1].cursor) return i - 1;
        }
        return chunk.last;
    }
    // The letter-spacing after that character, which the drawing program
    // leaves out, but on a path.
    double LastLetterSpacing(const Chunk& chunk) const {
        if (sources[input.characters[chunk.first].source].text->path >= 0) return 0;
        const size_t i = LastSpaced(chunk);
        return i < chunk.last ? sources[input.characters[i].source].text->style.letterSpacing * multiplier : 0;
    }

    // The chunk's advance (its glyphs and spacing), and the width its anchor
    // or alignment counts: without the letter-spacing after its last letter.
    double Advance(const Chunk& chunk) const {
        double advance = 0;
        for (size_t i = chunk.first; i < chunk.last; ++i) advance += info[i].advance + info[i].spacing;
        return advance;
    }
    double Shifts(const Chunk& chunk) const {
        double shifts = 0;
        for (size_t i = chunk.first; i < chunk.last; ++i) shifts += Shift(i);
        return shifts;
    }
    double TextWidth(const Paragraph& para, const Chunk& chunk) const {
        if (chunk.last <= chunk.first) return 0;
        const double shifts = Shifts(chunk);
        return Advance(chunk) - LastLetterSpacing(chunk) + (para.rtl ? -shifts : shifts) - chunk.trailingWhite;
    }

    // Places a chunk's glyphs and decorations; gives the width it took.
    double Place(const Paragraph& para, const Chunk& chunk) {
        if (chunk.last <= chunk.first) return 0;
        const std::vector<TextCharacter>& chars = input.characters;
        const TextSource& head = *sources[chars[chunk.first].source].text;
        TextPathLine* path = head.path >= 0 && static_cast<size_t>(head.path) < input.paths.size()
                                 ? input.paths[static_cast<size_t>(head.path)].line
                                 : nullptr;
        // The spans and their clusters in logical order: those of the chunk found by halving.
        std::vector<Piece> pieces;
        const auto spans = std::partition_point(para.spans.begin(), para.spans.end(),
                                                [&chunk](const Span& s) { return s.last <= chunk.first; });
        for (auto span = spans; span != para.spans.end() && span->first < chunk.last; ++span) {
            const auto clusters =
                std::partition_point(span->clusters.begin(), span->clusters.end(),
                                     [&chunk](const Span::Cluster& c) { return c.first < chunk.first; });
            for (auto cl = clusters; cl != span->clusters.end() && cl->first < chunk.last; ++cl) {
                Piece p{&*span, &*cl};
                for (size_t i = cl->first; i < cl->last; ++i) {
                    p.width += info[i].advance;
                    p.spacing += info[i].spacing;
                }
                pieces.push_back(p);
            }
        }
        const size_t lastSpaced = LastSpaced(chunk);
        for (Piece& p : pieces) {
            if (lastSpaced >= p.cluster->first && lastSpaced < p.cluster->last) p.spacing -= LastLetterSpacing(chunk);
        }
        double width = TextWidth(para, chunk);
        const Align align = AlignmentOf(head.style, para.rtl, flowed && input.inlineSize <= 0);
        // Justified lines: the room left shared by their white spaces.
        double perWhite = 0;
        if (align == Align::Full && chunk.runWidth > 0 && !chunk.endsParagraph) {
            int whites = 0;
            for (size_t i = chunk.first; i < chunk.last; ++i) whites += info[i].white ? 1 : 0;
            if (chunk.trailingWhite > 0) --whites;
            if (whites > 0) perWhite = (chunk.runWidth - width) / whites;
        }
        // Visual order: runs of higher levels reversed, the highest first.
        std::vector<size_t> order(pieces.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        int highest = 0, lowestOdd = 1000;
        for (const Piece& p : pieces) {
            highest = std::max(highest, p.span->level);
            if ((p.span->level & 1) != 0) lowestOdd = std::min(lowestOdd, p.span->level);
        }
        for (int level = highest; level >= lowestOdd && level > 0; --level) {
            for (size_t i = 0; i < order.size();) {
                if (pieces[order[i]].span->level < level) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < order.size() && pieces[order[j]].span->level >= level) ++j;
                std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
                i = j;
            }
        }
        // Each cluster's spacing follows it in reading order: right of a
        // left-to-right cluster, left of a right-to-left one.
        double pen = 0;
        for (const size_t v : order) {
            Piece& p = pieces[v];
            for (size_t i = p.cluster->first; i < p.cluster->last; ++i) p.spacing += info[i].white ? perWhite : 0;
            if ((p.span->level & 1) != 0) {
                pen += p.spacing;
                p.left = pen;
                pen += p.width;
            } else {
                p.left = pen;
                pen += p.width + p.spacing;
            }
        }
        if (perWhite != 0) width = chunk.runWidth;
        double left = chunk.x;
        if (chunk.runWidth > 0) {
            if (align == Align::Right) left = chunk.x + chunk.runWidth - width;
            else if (align == Align::Center) left = chunk.x + (chunk.runWidth - width) / 2;
        } else if (align == Align::Right) {
            left = chunk.x - width;
        } else if (align == Align::Center) {
            left = chunk.x - width / 2;
        }
        // A right-to-left line is set from its right end; the white space it
        // ends with hangs past its left end.
        if (para.rtl) left -= Shifts(chunk) + chunk.trailingWhite;
        // dx and dy move a character and all after it in reading order.
        std::vector<double> along(chunk.last - chunk.first), cross(chunk.last - chunk.first);
        double shift = 0, crossing = yOffset;
        for (size_t i = chunk.first; i < chunk.last; ++i) {
            shift += Shift(i);
            crossing += Cross(i);
            along[i - chunk.first] = shift;
            cross[i - chunk.first] = crossing;
        }
        const double vscale = input.lengthAdjustGlyphs && multiplier != 1 ? 1 / multiplier : 1;
        struct Decorated {
            const Span* span = nullptr;
            double x0 = 1e300, x1 = -1e300, baseline = 0, leftmost = 1e300;
        };
        std::vector<Decorated> decorated;
        for (const Piece& p : pieces) {
            const size_t c = p.cluster->first;
            const TextSource& src = *sources[chars[c].source].text;
            const double size = src.fontSize * multiplier;
            const double rotate = std::isnan(chars[c].rotate) ? 0 : chars[c].rotate * kPi / 180;
            const double at = left + p.left + along[c - chunk.first];
            const FaceMetrics& fm = p.span->face->metrics;
            Baseline dominant = head.style.dominantBaseline;
            if (dominant == Baseline::Auto) dominant = vertical ? Baseline::Central : Baseline::Alphabetic;
            const double base = fm.baselines[static_cast<int>(dominant)];
            const double baseline = lineY + cross[c - chunk.first] +
                                    (vertical ? src.style.baselineShift : size * base - src.style.baselineShift);
            if (src.style.decoration != 0 && src.visible && path == nullptr && !vertical) {
                if (decorated.empty() || decorated.back().span != p.span) decorated.push_back(Decorated{p.span});
                Decorated& d = decorated.back();
                const bool rtl = (p.span->level & 1) != 0;
                d.x0 = std::min(d.x0, at - (rtl ? p.spacing : 0));
                d.x1 = std::max(d.x1, at + p.width + (rtl ? 0 : p.spacing));
                if (at < d.leftmost) {
                    d.leftmost = at;
                    d.baseline = baseline;
                }
            }
            double offset = 0;  // the glyphs before this one in the cluster
            for (const Shaped& s : p.cluster->glyphs) {
                const double glyphAdvance = s.width * multiplier;
                double inlinePos = at + offset + s.xOffset * multiplier;
                offset += glyphAdvance;
                if (s.empty || !src.visible) continue;
                double crossPos = baseline + s.yOffset * multiplier;
                double angle = rotate;
                if (vertical) {
                    if (p.span->upright) {
                        // Pango's offset across a vertical line runs the other way:
                        // the glyph centred on the line.
                        crossPos -= 2 * s.yOffset * multiplier;
                        crossPos -= size * (base - fm.baselines[static_cast<int>(Baseline::Central)]);
                    } else {
                        angle += kPi / 2;
                        crossPos -= size * base;
                    }
                }
                PlacedGlyph g;
                g.source = chars[c].source;
                g.outline = OutlineAccess::OutlineOf(faces.outlines(), *s.face, s.glyph);
                if (OutlineAccess::Empty(*faces.outlines(), g.outline)) continue;
                const double k = s.scale * multiplier, cs = std::cos(angle), sn = std::sin(angle);
                g.m[0] = k * cs;
                g.m[1] = k * sn;
                g.m[2] = k * sn;
                g.m[3] = -k * cs * vscale;
                g.m[4] = vertical ? crossPos : inlinePos;
                g.m[5] = vertical ? inlinePos : crossPos;
                if (path != nullptr) {
                    // Set along the path at the middle of its advance, turned with it.
                    const double half = glyphAdvance / 2;
                    Point mid;
                    double turn = 0;
                    if (!path->At(inlinePos + half, &mid, &turn)) continue;
                    const double pc = std::cos(turn), ps = std::sin(turn);
                    const double a = g.m[0], b = g.m[1], cc = g.m[2], d = g.m[3];
                    const double ex = -half, ey = crossPos;
                    g.m[0] = pc * a - ps * b;
                    g.m[1] = ps * a + pc * b;
                    g.m[2] = pc * cc - ps * d;
                    g.m[3] = ps * cc + pc * d;
                    g.m[4] = mid.h + pc * ex - ps * ey;
                    g.m[5] = mid.v + ps * ex + pc * ey;
                }
                out->glyphs.push_back(g);
            }
        }
        for (const Decorated& d : decorated) Decorate(d.span, d.x0, d.x1, d.baseline);
        if (!cross.empty()) yOffset = cross.back();
        return width;
    }

    // A span's decoration lines over [x0, x1], at its font's positions and
    // thickness; a line that goes on where one painted alike ends joins it.
    void Decorate(const Span* span, double x0, double x1, double baseline) {
        const uint32_t source = input.characters[span->first].source;
        const TextSource& src = *sources[source].text;
        const FaceMetrics& fm = span->face->metrics;
        const double size = src.fontSize * multiplier;
        if (!(size > 0) || !(x1 > x0)) return;  // a line of no size draws nothing
        const double thickness = std::clamp(fm.underlineThickness, 1.0 / 30, 1.0 / 10) * size;
        auto add = [&](double above) {
            const double y0 = baseline - above * size - thickness / 2, y1 = y0 + thickness;
            // The span before drew three lines at the most.
            const size_t n = out->decorations.size();
            for (size_t k = n > 3 ? n - 3 : 0; k < n; ++k) {
                auto& q = out->decorations[k].corners;
                if (std::fabs(q[0].v - y0) < 1e-9 && std::fabs(q[2].v - y1) < 1e-9 && std::fabs(q[1].h - x0) < 1e-6 &&
                    input.sources[out->decorations[k].source].paint == src.paint) {
                    q[1].h = q[2].h = x1;
                    return;
                }
            }
            out->decorations.push_back(PlacedDecoration{{Point{x0, y0}, Point{x1, y0}, Point{x1, y1}, Point{x0, y1}},
                                                        source});
        };
        if ((src.style.decoration & kUnderline) != 0) add(-fm.underlinePosition);
        if ((src.style.decoration & kOverline) != 0) add(fm.ascent - fm.underlinePosition + thickness / size);
        if ((src.style.decoration & kLineThrough) != 0) add(fm.lineThroughPosition);
    }
};

// ---- The layout -------------------------------------------------------------------

struct Layouter {
    const TextInput& input;
    FontFaces faces;
    TextLayout out;
    std::vector<Source> sources;
    std::vector<CharInfo> info;
    bool vertical = false, rl = true, flowed = false;

    // The first font of each description the sources give, by its family list as resolved.
    std::map<std::tuple<std::string, int, int, int>, PangoFont*> fonts;

    Layouter(const TextInput& in, GlyphOutlines* outlines) : input(in), faces(outlines) {}
    ~Layouter() {
        for (auto& [key, font] : fonts) {
            if (font != nullptr) g_object_unref(font);
        }
    }
    Layouter(const Layouter&) = delete;
    Layouter& operator=(const Layouter&) = delete;

    // The text's first position along and across its lines.
    double FirstAlong() const {
        const TextCharacter& c = input.characters.front();
        const double v = vertical ? c.y : c.x;
        return std::isnan(v) ? 0 : v;
    }
    double FirstAcross() const {
        const TextCharacter& c = input.characters.front();
        const double v = vertical ? c.x : c.y;
        return std::isnan(v) ? 0 : v;
    }

    std::vector<Paragraph> Shape(double multiplier) {
        info.assign(input.characters.size(), CharInfo{});
        Shaper shaper{input, sources, faces, vertical, flowed, info};
        std::vector<Paragraph> paras;
        for (size_t begin = 0;;) {
            size_t end = begin;
            while (end < input.characters.size() && input.characters[end].code != '\n') ++end;
            paras.push_back(shaper.Shape(begin, end));
            if (end >= input.characters.size()) break;
            begin = end + 1;
        }
        for (CharInfo& ci : info) ci.advance *= multiplier;
        return paras;
    }

    // Letter- and word-spacing and textLength's increment of each character
    // (after the last one too, which an anchor at the end or middle counts,
    // as the drawing program counts it).
    void Space(double multiplier, double increment) {
        for (size_t i = 0; i < input.characters.size(); ++i) {
            CharInfo& ci = info[i];
            const TextStyle& style = sources[input.characters[i].source].text->style;
            ci.spacing = 0;
            if (ci.span < 0) continue;
            if (ci.cursor) ci.spacing += style.letterSpacing * multiplier;
            if (ci.white) ci.spacing += style.wordSpacing * multiplier;
            if (ci.cursor) ci.spacing += increment;
        }
    }

    // A paragraph's chunks without frames: from each absolute position, and where a path begins or ends.
    std::vector<Chunk> ChunksOf(const Paragraph& para) const {
        const std::vector<TextCharacter>& chars = input.characters;
        std::vector<Chunk> chunks;
        for (size_t first = para.begin; first < para.end;) {
            size_t last = first + 1;
            while (last < para.end && std::isnan(chars[last].x) && std::isnan(chars[last].y) &&
                   sources[chars[last].source].text->path == sources[chars[first].source].text->path)
                ++last;
            Chunk c;
            c.first = first;
            c.last = last;
            chunks.push_back(c);
            first = last;
        }
        return chunks;
    }

    LineBox BoxOfLine(const Placer& placer, const Paragraph& para) const {
        LineBox box;
        for (const Span& s : para.spans)
            box.Max(placer.BoxOf(*sources[input.characters[s.first].source].text, *s.face));
        if (box.Height() <= 0 && para.begin < input.characters.size()) {
            const Source& s = sources[input.characters[para.begin].source];
            if (s.font != nullptr) box = placer.BoxOf(*s.text, OutlineAccess::FaceOf(faces.outlines(), s.font));
        }
        return box;
    }

    // Text not flowed: a line each paragraph, a chunk from each absolute
    // position; a chunk without one goes on where the one before it ended.
    void PlaceUnflowed(const std::vector<Paragraph>& paras, Placer& placer) {
        const std::vector<TextCharacter>& chars = input.characters;
        placer.lineY = FirstAcross();
        double along = FirstAlong();
        Point pathEnd;
        bool afterPath = false;
        for (size_t p = 0; p < paras.size(); ++p) {
            const Paragraph& para = paras[p];
            if (p > 0) {
                // A forced line break: the next line a line box further, back at the text's start.
                const double height = BoxOfLine(placer, paras[p - 1]).Height();
                placer.lineY += vertical && rl ? -height : height;
                placer.yOffset = 0;
                along = FirstAlong();
            }
            for (Chunk chunk : ChunksOf(para)) {
                const TextCharacter& c = chars[chunk.first];
                const TextSource& src = *sources[c.source].text;
                const double ax = vertical ? c.y : c.x, ay = vertical ? c.x : c.y;
                if (src.path >= 0) {
                    const TextPathUse use = static_cast<size_t>(src.path) < input.paths.size()
                                                ? input.paths[static_cast<size_t>(src.path)]
                                                : TextPathUse{};
                    TextPathLine* line = use.line;
                    chunk.x = use.startOffset;
                    const double savedLine = placer.lineY;
                    placer.lineY = 0;
                    placer.yOffset = 0;
                    const double width = placer.Place(para, chunk);
                    placer.lineY = savedLine;
                    if (line != nullptr) {
                        const Align a = AlignmentOf(src.style, para.rtl, false);
                        const double start = chunk.x - (a == Align::Right ? width : a == Align::Center ? width / 2 : 0);
                        pathEnd = line->EndAfter(start + placer.Advance(chunk) + placer.Shifts(chunk));
                        afterPath = true;
                    }
                    continue;
                }
                if (afterPath) {
                    // After a path the text goes on at its end.
                    along = vertical ? pathEnd.v : pathEnd.h;
                    placer.lineY = vertical ? pathEnd.h : pathEnd.v;
                    placer.yOffset = 0;
                    afterPath = false;
                }
                if (!std::isnan(ax)) along = ax;
                if (!std::isnan(ay)) {
                    placer.lineY = ay;
                    placer.yOffset = 0;
                }
                chunk.x = along;
                along = chunk.x + placer.Place(para, chunk);
            }
        }
    }

    // The width a character adds to a line, for fitting.
    double Width(size_t i, double multiplier) const {
        return info[i].advance + info[i].spacing + input.characters[i].dx * multiplier;
    }

    void Overflow(size_t from) {
        for (size_t k = from; k < input.characters.size(); ++k)
            out.overflow += input.characters[k].code != '\n' ? 1 : 0;
    }

    // Flowed text: lines filled greedily in the frames' runs (or within the
    // inline size), broken where Pango allows a line break; what does not
    // fit the last frame overflows.
    void PlaceFlowed(const std::vector<Paragraph>& paras, Placer& placer) {
        const std::vector<TextCharacter>& chars = input.characters;
        const Source& firstSource = sources[chars.front().source];
        const LineBox strut =
            firstSource.font != nullptr
                ? placer.BoxOf(*firstSource.text, OutlineAccess::FaceOf(faces.outlines(), firstSource.font))
                : LineBox{};
        const bool unbounded = input.frames.empty();
        size_t frame = 0;
        double y = 0;  // the top of the next line's band
        Run wrap;
        if (unbounded) {
            const double x = FirstAlong(), w = input.inlineSize;
            const Align a = AlignmentOf(firstSource.text->style, input.rtl, false);
            wrap.x0 = a == Align::Left ? x : a == Align::Right ? x - w : x - w / 2;
            wrap.x1 = wrap.x0 + w;
            y = FirstAcross() - strut.ascent;
        } else {
            y = FrameExtent(input.frames[0]).first;
        }
        // A bound on the lines: one that fits nothing moves down a line, and a frame has a bottom.
        size_t lines = 0, maxLines = chars.size() * 2 + 64;
        for (const Paragraph& para : paras) {
            size_t pos = para.begin;
            do {
                if (++lines > maxLines) {
                    Overflow(pos);
                    return;
                }
                // The line's box: the strut, and the text that may go on it.
                LineBox box = strut;
                std::vector<Run> runs;
                for (int attempt = 0;; ++attempt) {
                    if (unbounded) {
                        runs = {wrap};
                    } else {
                        bool anyInside = false;
                        const auto [top, bottom] = FrameExtent(input.frames[frame]);
                        runs = y <= bottom ? Runs(input.frames[frame], std::max(y, top), box.Height(), &anyInside)
                                           : std::vector<Run>{};
                        if (y < top) y = top;
                        if (runs.empty() && !anyInside) {
                            if (++frame >= input.frames.size()) {
                                Overflow(pos);
                                return;
                            }
                            y = FrameExtent(input.frames[frame]).first;
                            continue;
                        }
                    }
                    if (attempt > 0) break;
                    // A taller span on the line makes its band taller: fitted again once.
                    LineBox need = box;
                    double room = 0;
                    for (const Run& r : runs) room += r.x1 - r.x0;
                    double used = 0;
                    for (size_t i = pos; i < para.end && used <= room; ++i) {
                        used += Width(i, placer.multiplier);
                        if (info[i].span < 0) continue;
                        const Span& s = para.spans[static_cast<size_t>(info[i].span)];
                        need.Max(placer.BoxOf(*sources[chars[i].source].text, *s.face));
                    }
                    if (need.Height() <= box.Height() + 1e-9) break;
                    box = need;
                }
                if (para.rtl) std::reverse(runs.begin(), runs.end());
                std::vector<Chunk> chunks;
                for (const Run& run : runs) {
                    if (pos >= para.end) break;
                    const double room = run.x1 - run.x0;
                    double width = 0;
                    size_t breakAt = pos, emergency = pos, i = pos;
                    for (; i < para.end; ++i) {
                        if (i > pos && info[i].breakBefore) breakAt = i;
                        else if (i > pos && info[i].charBreakBefore) emergency = i;
                        width += Width(i, placer.multiplier);
                        const double test =
                            width - sources[chars[i].source].text->style.letterSpacing * placer.multiplier;
                        if (test > room && !info[i].white) break;
                    }
                    size_t end = i >= para.end ? para.end : breakAt;
                    // A word longer than a wide line is broken between its letters.
                    if (end == pos && i < para.end && room >= 4 * box.Height()) end = emergency;
                    if (end == pos && unbounded) end = std::max(emergency, pos + 1);
                    if (end == pos) continue;
                    Chunk chunk;
                    chunk.first = pos;
                    chunk.last = end;
                    chunk.x = run.x0;
                    chunk.runWidth = room;
                    chunk.endsParagraph = end >= para.end;
                    if (info[end - 1].white) chunk.trailingWhite = Width(end - 1, placer.multiplier);
                    chunks.push_back(chunk);
                    pos = end;
                }
                placer.lineY = y + box.ascent;
                placer.yOffset = 0;
                for (const Chunk& chunk : chunks) placer.Place(para, chunk);
                y += box.Height();
            } while (pos < para.end);
        }
    }

    // The family lists of the characters' sources that the system has none of, each once.
    void NameMissingFamilies() {
        std::set<MissingFamily> missing;
        for (size_t i = 0; i < sources.size(); ++i) {
            const std::string& families = input.sources[i].style.family;
            if (sources[i].font == nullptr || families.empty() || !Families().Resolved(families).empty()) continue;
            PangoFontDescription* d = pango_font_describe(sources[i].font);
            const char* family = pango_font_description_get_family(d);
            missing.insert(MissingFamily{families, family != nullptr ? family : ""});
            pango_font_description_free(d);
        }
        out.missing.assign(missing.begin(), missing.end());
    }

    void LayOut() {
        if (input.characters.empty()) return;
        const TextStyle& head = input.sources[input.characters.front().source].style;
        vertical = head.writingMode != WritingMode::HorizontalTb;
        rl = head.writingMode == WritingMode::VerticalRl;
        flowed = !vertical && (!input.frames.empty() || input.inlineSize > 0);
        TextStack& stack = Stack();
        pango_context_set_base_gravity(stack.context, vertical ? PANGO_GRAVITY_EAST : PANGO_GRAVITY_AUTO);
        pango_context_set_gravity_hint(stack.context, vertical && head.orientation == TextOrientation::Upright
                                                          ? PANGO_GRAVITY_HINT_STRONG
                                                          : PANGO_GRAVITY_HINT_NATURAL);
        sources.resize(input.sources.size());
        // The family lists of the sources the characters take, looked up together.
        std::vector<bool> used(sources.size());
        for (const TextCharacter& c : input.characters) used[c.source] = true;
        std::vector<const std::string*> lists;
        for (size_t i = 0; i < sources.size(); ++i) {
            if (used[i]) lists.push_back(&input.sources[i].style.family);
        }
        Families().Look(lists);
        for (size_t i = 0; i < sources.size(); ++i) {
            const TextStyle& style = input.sources[i].style;
            sources[i].text = &input.sources[i];
            if (!used[i]) continue;  // a source left without characters is not shaped
            PangoFont*& font = fonts[{FamilyOf(style), style.weight, style.style, style.stretch}];
            if (font == nullptr) {
                PangoFontDescription* d = Describe(style);
                font = pango_font_map_load_font(stack.fontMap, stack.context, d);
                pango_font_description_free(d);
            }
            sources[i].font = font;
        }
        NameMissingFamilies();
        double multiplier = 1, increment = 0;
        std::vector<Paragraph> paras = Shape(1);
        Space(1, 0);
        Placer placer{input, sources, info, faces, &out, vertical, flowed};
        if (!flowed && !std::isnan(input.textLength) && input.textLength >= 0) {
            // textLength: the text's length as laid out (each chunk's advance
            // and shifts), then spaced or stretched to it.
            double actual = 0;
            for (const Paragraph& para : paras) {
                for (const Chunk& c : ChunksOf(para)) actual += placer.Advance(c) + placer.Shifts(c);
            }
            if (actual > 0) {
                if (input.lengthAdjustGlyphs) {
                    multiplier = input.textLength / actual;
                    paras = Shape(multiplier);
                } else {
                    const auto n = static_cast<size_t>(std::count_if(info.begin(), info.end(), [](const CharInfo& ci) {
                        return ci.span >= 0 && ci.cursor;
                    }));
                    increment = (input.textLength - actual) / static_cast<double>(n <= 1 ? 1 : n - 1);
                }
            }
        }
        Space(multiplier, increment);
        placer.multiplier = multiplier;
        if (flowed) PlaceFlowed(paras, placer);
        else PlaceUnflowed(paras, placer);
    }
};

}  // namespace

TextLayout LayOutText(const TextInput& input, GlyphOutlines* outlines) {
    std::lock_guard<std::mutex> hold(StackLock());
    Layouter layouter(input, outlines);
    layouter.LayOut();
    return std::move(layouter.out);
}

}  // namespace standin
