// The face the headless dialog manager draws text in. The machine's
// sans-serif face is loaded once straight from its file with FreeType and
// drawn with the options the machine's font configuration gives it (slight
// hinting), so the pixels are those of cairo's "sans-serif" face while the
// font configuration is never read: loading it costs more than all the rest
// of a dialog's first paint. Without that file, the "sans-serif" face of
// cairo (through the font configuration) is used.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "dialog_model.h"
#include "room.h"

namespace standin::detail {
namespace {

constexpr const char* kSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Made on first use and kept for the life of the process; null when the
// file could not be loaded.
cairo_font_face_t* SansFace() {
    static cairo_font_face_t* const face = [] () -> cairo_font_face_t* {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) return nullptr;
        FT_Face ftFace = nullptr;
        if (FT_New_Face(library, kSansFile, 0, &ftFace) != 0) {
            FT_Done_FreeType(library);
            return nullptr;
        }
        cairo_font_face_t* made = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
        if (cairo_font_face_status(made) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(made);
            FT_Done_Face(ftFace);
            FT_Done_FreeType(library);
            return nullptr;
        }
        return made;
    }();
    return face;
}

}  // namespace

void UseDialogFont(cairo_t* cr, double size) {
    if (cairo_font_face_t* face = SansFace()) {
        cairo_set_font_face(cr, face);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
    } else {
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_set_font_size(cr, size);
}

double DialogFontSize(int32_t font) { return font == 2 ? 8.0 : 10.0; }

}  // namespace standin::detail

namespace standin {

DialogTextExtent MeasureDialogText(const std::string& text, int32_t font) {
    if (text.empty()) return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(surface);
    detail::UseDialogFont(cr, detail::DialogFontSize(font));
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return {extents.width, extents.x_advance};
}

std::vector<std::string> DialogTextLines(const std::string& text, int32_t width, int32_t font) {
    return detail::WrapText(text, width, font);
}

}  // namespace standin
