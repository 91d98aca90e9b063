// Laying out SVG text as glyph outlines through the system's text stack
// (Pango with HarfBuzz shaping, fonts found by fontconfig, outlines from
// FreeType through cairo): characters with their fonts, positions and
// spacing in, one outline per glyph out, in the text's user units (y down).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "document.h"

namespace standin {

// The text properties SVG inherits, lengths in user units.
struct TextStyle {
    std::string family = "sans-serif";
    int weight = 400;  // 100 .. 1000
    int style = 0;     // 0 normal, 1 italic, 2 oblique
    int stretch = 4;   // 0 ultra-condensed .. 4 normal .. 8 ultra-expanded
    int anchor = 0;    // 0 start, 1 middle, 2 end
    double letterSpacing = 0;
    double wordSpacing = 0;
    bool preserveSpace = false;  // xml:space="preserve"
};

// One character as the text's elements place it.
struct TextCharacter {
    std::string utf8;           // the character
    TextStyle style;
    double fontSize = 16;       // user units
    std::optional<double> x, y; // an absolute position: it starts a new chunk
    double dx = 0, dy = 0;      // a shift of it and all after it
    int path = -1;              // index of the path it is set along, or -1
};

// A path text is set along: its subpaths as polylines in the text's user
// units, run one after the other (the moves between them take no length),
// and where along them the text starts.
struct TextPathLine {
    std::vector<std::vector<Point>> subpaths;
    double startOffset = 0;  // user units along the line
};

// A glyph's outline: closed contours, each a start point followed by
// (control, control, point) triples of cubic curves.
using GlyphContour = std::vector<Point>;
using GlyphOutline = std::vector<GlyphContour>;

// The outlines of the characters' glyphs in reading order, in user units.
// Characters of fonts the system lacks take its fallback font's glyphs.
std::vector<GlyphOutline> LayOutText(const std::vector<TextCharacter>& characters,
                                     const std::vector<TextPathLine>& paths);

}  // namespace standin
