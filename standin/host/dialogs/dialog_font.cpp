// The faces the headless dialog manager draws text in. The machine's
// sans-serif face is loaded once straight from its file with FreeType and
// drawn with the options the machine's font configuration gives it (slight
// hinting), so the pixels are those of cairo's "sans-serif" face while the
// font configuration is never read: loading it costs more than all the rest
// of a dialog's first paint. Without that file, the "sans-serif" face of
// cairo (through the font configuration) is used. What the sans face has no
// glyph for (Chinese, Japanese, Korean) is drawn in the fallback face,
// loaded the same way when a text first needs it.
#include <algorithm>
#include <cairo-ft.h>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "dialog_model.h"
#include "room.h"

namespace standin::detail {
namespace {

constexpr const char* kSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// A face loaded from its file: cairo's and FreeType's of it, both null when
// the file could not be loaded.
struct LoadedFace {
    cairo_font_face_t* cairo = nullptr;
    FT_Face glyphs = nullptr;
};

LoadedFace LoadFace(const char* file) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return {};
    FT_Face ftFace = nullptr;
    if (FT_New_Face(library, file, 0, &ftFace) != 0) {
        FT_Done_FreeType(library);
        return {};
    }
    cairo_font_face_t* made = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    if (cairo_font_face_status(made) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(made);
        FT_Done_Face(ftFace);
        FT_Done_FreeType(library);
        return {};
    }
    return {made, ftFace};
}

// Made on first use and kept for the life of the process.
const LoadedFace& SansFace() {
    static const LoadedFace face = LoadFace(kSansFile);
    return face;
}
const LoadedFace& FallbackFace() {
    static const LoadedFace face = LoadFace(kFallbackFile);
    return face;
}

void SetFace(cairo_t* cr, cairo_font_face_t* face, double size, double xScale) {
    if (face != nullptr) {
        cairo_set_font_face(cr, face);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
    } else {
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_set_font_size(cr, size);
    if (xScale != 1.0) {
        cairo_matrix_t matrix;
        cairo_get_font_matrix(cr, &matrix);
        matrix.xx *= xScale;
        cairo_set_font_matrix(cr, &matrix);
    }
}

// The code point of the UTF-8 character at `at` and its length in bytes; a
// byte that starts no whole character is a character of its own.
uint32_t CodePointAt(const std::string& text, size_t at, size_t* length) {
    const auto c = static_cast<unsigned char>(text[at]);
    const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    uint32_t point = n == 1 ? c : c & (0x3F >> (n - 1));
    for (size_t k = 1; k < n; ++k) {
        if (at + k >= text.size() || (static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
            *length = 1;
            return c;
        }
        point = point << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    }
    *length = n;
    return point;
}

// The text in runs of one face each: the sans face's where it has the
// glyph (or no face has it), the fallback face's where only that has it.
std::vector<std::pair<std::string, cairo_font_face_t*>> FaceRuns(const std::string& text) {
    std::vector<std::pair<std::string, cairo_font_face_t*>> runs;
    const LoadedFace& sans = SansFace();
    for (size_t at = 0; at < text.size();) {
        size_t length = 1;
        const uint32_t point = CodePointAt(text, at, &length);
        cairo_font_face_t* face = sans.cairo;
        if (point >= 0x80 && sans.glyphs != nullptr && FT_Get_Char_Index(sans.glyphs, point) == 0) {
            const LoadedFace& fallback = FallbackFace();
            if (fallback.glyphs != nullptr && FT_Get_Char_Index(fallback.glyphs, point) != 0) face = fallback.cairo;
        }
        if (runs.empty() || runs.back().second != face) runs.emplace_back("", face);
        runs.back().first.append(text, at, length);
        at += length;
    }
    return runs;
}

}  // namespace

void UseDialogFont(cairo_t* cr, double size) { SetFace(cr, SansFace().cairo, size, 1.0); }

DialogTextExtent DialogTextExtentOn(cairo_t* cr, const std::string& text, double size, double xScale) {
    double advance = 0, inkLeft = 0, inkRight = 0;
    bool inked = false;
    for (const auto& [run, face] : FaceRuns(text)) {
        SetFace(cr, face, size, xScale);
        cairo_text_extents_t extents{};
        cairo_text_extents(cr, run.c_str(), &extents);
        if (extents.width > 0) {
            const double left = advance + extents.x_bearing, right = left + extents.width;
            inkLeft = inked ? std::min(inkLeft, left) : left;
            inkRight = inked ? std::max(inkRight, right) : right;
            inked = true;
        }
        advance += extents.x_advance;
    }
    return {inked ? inkRight - inkLeft : 0, advance};
}

void ShowDialogText(cairo_t* cr, const std::string& text, double size, double xScale) {
    for (const auto& [run, face] : FaceRuns(text)) {
        SetFace(cr, face, size, xScale);
        cairo_show_text(cr, run.c_str());
    }
}

double DialogFontSize(int32_t font) { return font == 2 ? 8.0 : 10.0; }

}  // namespace standin::detail

namespace standin {

DialogTextExtent MeasureDialogText(const std::string& text, int32_t font) {
    if (text.empty()) return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(surface);
    const DialogTextExtent extent = detail::DialogTextExtentOn(cr, text, detail::DialogFontSize(font), 1.0);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return extent;
}

std::vector<std::string> DialogTextLines(const std::string& text, int32_t width, int32_t font) {
    return detail::WrapText(text, width, font);
}

}  // namespace standin
