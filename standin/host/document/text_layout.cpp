// The text layout: each chunk of characters (a run from one absolute
// position to the next) shaped by Pango as one line, so that kerning and
// ligatures are the font's; then every glyph placed at its character's
// position (SVG's dx, dy, letter- and word-spacing, the chunk's anchor, a
// path's length and angle) and outlined unhinted, as a drawing program
// outlines it. Fonts are laid out at one large size and scaled back, so
// that Pango's integer units cost no precision at small sizes.
#include "text_layout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace standin {
namespace {

// The size the largest font of a chunk is laid out at, in Pango's pixels.
constexpr double kLayoutSize = 256;

// The font map and a drawing context for outlines, made once and used under the lock.
struct TextStack {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    TextStack() {
        fontMap = pango_cairo_font_map_new();
        context = pango_font_map_create_context(fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
        surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cr = cairo_create(surface);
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

PangoFontDescription* Describe(const TextStyle& style, double size) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, style.family.c_str());
    pango_font_description_set_weight(d, static_cast<PangoWeight>(std::clamp(style.weight, 100, 1000)));
    pango_font_description_set_style(d, style.style == 1 ? PANGO_STYLE_ITALIC
                                        : style.style == 2 ? PANGO_STYLE_OBLIQUE
                                                           : PANGO_STYLE_NORMAL);
    pango_font_description_set_stretch(d, static_cast<PangoStretch>(std::clamp(style.stretch, 0, 8)));
    pango_font_description_set_absolute_size(d, std::max(1.0, size * PANGO_SCALE));
    return d;
}

// A glyph's outline at the layout size, its origin at (0, 0).
GlyphOutline Outline(cairo_t* cr, PangoFont* font, PangoGlyph glyph) {
    GlyphOutline out;
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    if (scaled == nullptr) return out;
    cairo_new_path(cr);
    cairo_set_scaled_font(cr, scaled);
    cairo_glyph_t g{glyph, 0, 0};
    cairo_glyph_path(cr, &g, 1);
    cairo_path_t* path = cairo_copy_path(cr);
    Point current;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO:
                current = {d[1].point.x, d[1].point.y};
                out.push_back({current});
                break;
            case CAIRO_PATH_LINE_TO:
                if (out.empty()) out.push_back({current});
                out.back().insert(out.back().end(), {current, Point{d[1].point.x, d[1].point.y},
                                                     Point{d[1].point.x, d[1].point.y}});
                current = {d[1].point.x, d[1].point.y};
                break;
            case CAIRO_PATH_CURVE_TO:
                if (out.empty()) out.push_back({current});
                out.back().insert(out.back().end(),
                                  {Point{d[1].point.x, d[1].point.y}, Point{d[2].point.x, d[2].point.y},
                                   Point{d[3].point.x, d[3].point.y}});
                current = {d[3].point.x, d[3].point.y};
                break;
            case CAIRO_PATH_CLOSE_PATH:
                if (!out.empty()) current = out.back().front();
                break;
        }
    }
    cairo_path_destroy(path);
    // A contour that returns to its start ends there: the closing line is dropped.
    for (GlyphContour& c : out) {
        if (c.size() >= 4 && std::fabs(c.back().h - c.front().h) < 1e-9 && std::fabs(c.back().v - c.front().v) < 1e-9 &&
            c[c.size() - 3] == c.back() && c[c.size() - 2] == c[c.size() - 4]) {
            c.resize(c.size() - 3);
        }
    }
    std::erase_if(out, [](const GlyphContour& c) { return c.size() < 4; });
    return out;
}

// A glyph of a shaped chunk: where Pango put it and the character it draws.
struct ShapedGlyph {
    GlyphOutline outline;  // at the layout size, origin (0, 0)
    double x = 0, y = 0;   // pen position from the chunk's start, layout size
    double advance = 0;    // layout size
    size_t character = 0;  // index into the chunk
};

// The chunk shaped as one line: its glyphs in visual order and its width, at the layout size.
std::vector<ShapedGlyph> Shape(TextStack& stack, const std::vector<const TextCharacter*>& chunk, double scale,
                               double* width) {
    std::string text;
    std::vector<size_t> characterAt;  // byte -> character index
    PangoAttrList* attributes = pango_attr_list_new();
    // One font attribute for each run of characters in the same font, so
    // that Pango shapes the run as one item: kerning works within it.
    auto sameFont = [](const TextCharacter& a, const TextCharacter& b) {
        return a.fontSize == b.fontSize && a.style.family == b.style.family && a.style.weight == b.style.weight &&
               a.style.style == b.style.style && a.style.stretch == b.style.stretch;
    };
    size_t runStart = 0;
    for (size_t i = 0; i < chunk.size(); ++i) {
        // A byte that is not UTF-8 is shaped as the replacement character.
        const std::string& u = chunk[i]->utf8;
        text += g_utf8_validate(u.data(), static_cast<gssize>(u.size()), nullptr) ? u : std::string("\xEF\xBF\xBD");
        characterAt.resize(text.size(), i);
        if (i + 1 < chunk.size() && sameFont(*chunk[i], *chunk[i + 1])) continue;
        PangoFontDescription* d = Describe(chunk[i]->style, chunk[i]->fontSize * scale);
        PangoAttribute* a = pango_attr_font_desc_new(d);
        pango_font_description_free(d);
        a->start_index = static_cast<guint>(runStart);
        a->end_index = static_cast<guint>(text.size());
        pango_attr_list_insert(attributes, a);
        runStart = text.size();
    }
    PangoLayout* layout = pango_layout_new(stack.context);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    std::vector<ShapedGlyph> glyphs;
    double x = 0;
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    const double baseline = pango_layout_iter_get_baseline(it) / static_cast<double>(PANGO_SCALE);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
        if (run == nullptr) continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(it, nullptr, &logical);
        x = logical.x / static_cast<double>(PANGO_SCALE);
        const double runBaseline = pango_layout_iter_get_baseline(it) / static_cast<double>(PANGO_SCALE);
        for (int g = 0; g < run->glyphs->num_glyphs; ++g) {
            const PangoGlyphInfo& info = run->glyphs->glyphs[g];
            ShapedGlyph shaped;
            shaped.x = x + info.geometry.x_offset / static_cast<double>(PANGO_SCALE);
            shaped.y = runBaseline - baseline + info.geometry.y_offset / static_cast<double>(PANGO_SCALE);
            shaped.advance = info.geometry.width / static_cast<double>(PANGO_SCALE);
            const size_t byte = static_cast<size_t>(run->item->offset + run->glyphs->log_clusters[g]);
            shaped.character = characterAt[std::min(byte, characterAt.size() - 1)];
            if (!(info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) && info.glyph != PANGO_GLYPH_EMPTY) {
                shaped.outline = Outline(stack.cr, run->item->analysis.font, info.glyph);
            }
            glyphs.push_back(std::move(shaped));
            x += shaped.advance;
        }
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    *width = logical.width / static_cast<double>(PANGO_SCALE);
    g_object_unref(layout);
    return glyphs;
}

// A point and direction at a distance along the subpaths; false beyond their ends.
bool AlongPath(const std::vector<std::vector<Point>>& subpaths, double distance, Point* at, double* angle) {
    if (distance < 0) return false;
    for (const std::vector<Point>& line : subpaths) {
        for (size_t i = 1; i < line.size(); ++i) {
            const double dx = line[i].h - line[i - 1].h, dy = line[i].v - line[i - 1].v;
            const double length = std::hypot(dx, dy);
            if (length == 0) continue;
            if (distance <= length) {
                *at = Point{line[i - 1].h + dx * distance / length, line[i - 1].v + dy * distance / length};
                *angle = std::atan2(dy, dx);
                return true;
            }
            distance -= length;
        }
    }
    return false;
}

double LineLength(const std::vector<std::vector<Point>>& subpaths) {
    double length = 0;
    for (const std::vector<Point>& line : subpaths) {
        for (size_t i = 1; i < line.size(); ++i)
            length += std::hypot(line[i].h - line[i - 1].h, line[i].v - line[i - 1].v);
    }
    return length;
}

}  // namespace

std::vector<GlyphOutline> LayOutText(const std::vector<TextCharacter>& characters,
                                     const std::vector<TextPathLine>& paths) {
    std::vector<GlyphOutline> out;
    if (characters.empty()) return out;
    std::lock_guard<std::mutex> hold(StackLock());
    TextStack& stack = Stack();
    double penX = 0, penY = 0;
    for (size_t first = 0; first < characters.size();) {
        // A chunk: from a character with an absolute position (or the start
        // of a path) to the next one.
        size_t last = first + 1;
        while (last < characters.size() && !characters[last].x && !characters[last].y &&
               characters[last].path == characters[first].path)
            ++last;
        std::vector<const TextCharacter*> chunk;
        double largest = 0;
        for (size_t i = first; i < last; ++i) {
            chunk.push_back(&characters[i]);
            largest = std::max(largest, characters[i].fontSize);
        }
        const TextCharacter& head = characters[first];
        const int pathIndex = head.path >= 0 && static_cast<size_t>(head.path) < paths.size() ? head.path : -1;
        if (largest <= 0) {
            first = last;
            continue;
        }
        const double scale = kLayoutSize / largest;  // layout units per user unit
        double width = 0;
        const std::vector<ShapedGlyph> glyphs = Shape(stack, chunk, scale, &width);
        // What SVG adds after each character, and the shifts of dx and dy, in user units.
        std::vector<double> extraBefore(chunk.size() + 1, 0), dyUpTo(chunk.size(), 0);
        double extra = 0, dy = 0;
        for (size_t i = 0; i < chunk.size(); ++i) {
            extra += chunk[i]->dx;
            dy += chunk[i]->dy;
            extraBefore[i] = extra;
            dyUpTo[i] = dy;
            extra += chunk[i]->style.letterSpacing;
            if (chunk[i]->utf8 == " ") extra += chunk[i]->style.wordSpacing;
        }
        extraBefore[chunk.size()] = extra;
        const double advance = width / scale + extra;
        double startX = pathIndex >= 0 ? 0 : head.x.value_or(penX);
        const double startY = pathIndex >= 0 ? 0 : head.y.value_or(penY);
        double anchorShift = head.style.anchor == 1 ? -advance / 2 : head.style.anchor == 2 ? -advance : 0;
        if (pathIndex >= 0) {
            startX = paths[static_cast<size_t>(pathIndex)].startOffset;
        }
        for (const ShapedGlyph& g : glyphs) {
            const double unit = 1 / scale;
            const double gx = startX + anchorShift + g.x * unit + extraBefore[g.character];
            const double gy = startY + dyUpTo[g.character] + g.y * unit;
            GlyphOutline placed = g.outline;
            if (pathIndex < 0) {
                for (GlyphContour& c : placed) {
                    for (Point& p : c) p = Point{gx + p.h * unit, gy + p.v * unit};
                }
            } else {
                // Set along the path at the middle of its advance, turned with it.
                const double half = g.advance * unit / 2;
                Point mid;
                double angle = 0;
                if (!AlongPath(paths[static_cast<size_t>(pathIndex)].subpaths, gx + half, &mid, &angle)) continue;
                const double cs = std::cos(angle), sn = std::sin(angle);
                for (GlyphContour& c : placed) {
                    for (Point& p : c) {
                        const double lx = p.h * unit - half, ly = p.v * unit + gy;
                        p = Point{mid.h + lx * cs - ly * sn, mid.v + lx * sn + ly * cs};
                    }
                }
            }
            if (!placed.empty()) out.push_back(std::move(placed));
        }
        if (pathIndex >= 0) {
            // After a path the text goes on at its end.
            const std::vector<std::vector<Point>>& line = paths[static_cast<size_t>(pathIndex)].subpaths;
            Point end = line.empty() || line.back().empty() ? Point{} : line.back().back();
            double angle = 0;
            AlongPath(line, std::min(LineLength(line), startX + anchorShift + advance), &end, &angle);
            penX = end.h;
            penY = end.v;
        } else {
            penX = startX + anchorShift + advance;
            penY = startY + dy;
        }
        first = last;
    }
    return out;
}

}  // namespace standin
