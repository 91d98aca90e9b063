// What the text room offers the rooms above it and the tests: SVG text laid
// out as glyph outlines through the system's text stack (Pango with HarfBuzz
// shaping, fonts found by fontconfig, outlines from the font's own glyph
// data), as the drawing program lays text out: characters with their styles,
// positions and spacing in; the placed glyphs (each a shared outline in font
// units and a matrix) and the decoration lines out, in the text's user units
// (y down).
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host/document/document.h"

namespace standin {

// CSS white-space; unset leaves it to xml:space.
enum class WhiteSpace : uint8_t { Unset, Normal, Pre, NoWrap, PreWrap, PreLine };
enum class WritingMode : uint8_t { HorizontalTb, VerticalRl, VerticalLr };
enum class TextOrientation : uint8_t { Mixed, Upright, Sideways };
// dominant-baseline, each as the font gives it.
enum class Baseline : uint8_t {
    Auto,
    Alphabetic,
    Ideographic,
    Hanging,
    Mathematical,
    Central,
    Middle,
    TextBeforeEdge,
    TextAfterEdge
};
enum class UnicodeBidi : uint8_t { Normal, Embed, Isolate, BidiOverride, IsolateOverride, Plaintext };
enum class TextAlign : uint8_t { Unset, Start, End, Left, Right, Center, Justify };
// text-decoration lines, as bits.
inline constexpr uint8_t kUnderline = 1, kOverline = 2, kLineThrough = 4;

// The text properties of an element, lengths in user units.
struct TextStyle {
    // Inherited.
    std::string family = "sans-serif";  // the font-family list: its families unquoted, joined by commas
    int weight = 400;                   // 100 .. 1000
    int style = 0;                      // 0 normal, 1 italic, 2 oblique
    int stretch = 4;                    // 0 ultra-condensed .. 4 normal .. 8 ultra-expanded
    int anchor = 0;                     // 0 start, 1 middle, 2 end
    double letterSpacing = 0;
    double wordSpacing = 0;
    bool preserveSpace = false;  // xml:space="preserve"
    WhiteSpace whiteSpace = WhiteSpace::Unset;
    bool rtl = false;        // direction: rtl
    bool smallCaps = false;  // font-variant: small-caps
    WritingMode writingMode = WritingMode::HorizontalTb;
    TextOrientation orientation = TextOrientation::Mixed;
    Baseline dominantBaseline = Baseline::Auto;
    TextAlign textAlign = TextAlign::Unset;
    double lineHeight = 1.25;  // line-height as a factor of the font size ("normal" is 1.25)
    uint8_t decoration = 0;    // kUnderline | kOverline | kLineThrough, drawn under every descendant too
    // Each element's own.
    double baselineShift = 0;  // user units upward: the element's own shift and those of the spans around it
    UnicodeBidi unicodeBidi = UnicodeBidi::Normal;
    bool alignmentBaseline = false;  // alignment-baseline other than auto or baseline (not laid out)
    std::string shapeInside;         // shape-inside as written: url(#id) references, or empty
    double inlineSize = 0;           // inline-size; 0 for none
    bool frameExtras = false;        // shape-subtract or shape-padding given (not laid out)
};

inline constexpr double kNoPosition = std::numeric_limits<double>::quiet_NaN();

// Characters of one style and one path: a text node's, or a run of one.
struct TextSource {
    TextStyle style;
    double fontSize = 16;  // user units
    int path = -1;         // index of the path it is set along, or -1
    bool visible = true;   // hidden characters take their room and are not outlined
    uint32_t paint = 0;    // the caller's mark of its paint: decoration lines join only where it is the same
};

// One character as the text's elements place it. A '\n' is a forced line
// break (preserved line ends under white-space: pre, a flowed paragraph's end).
struct TextCharacter {
    char32_t code = 0;
    uint32_t source = 0;                      // index into the sources
    double x = kNoPosition, y = kNoPosition;  // an absolute position: it starts a new chunk
    double dx = 0, dy = 0;                    // a shift of it and all after it
    double rotate = kNoPosition;              // degrees clockwise, about its origin
};

// A path text is set along: its subpaths as cubic pieces in the text's user
// units, run one after the other (the moves between them take no length),
// flattened once and only as far along as the text asks for.
class TextPathLine {
public:
    // Each subpath: a start point, then (control, control, point) triples.
    // `step` bounds the length of a flattened piece (at most 256 a curve).
    TextPathLine(std::vector<std::vector<Point>> subpaths, std::vector<bool> closed, double step);
    // The point and direction at a distance along the line; false beyond its ends.
    bool At(double distance, Point* at, double* angle);
    // The whole line's length.
    double Length();
    // Where the line ends after `distance` (its end when that is beyond it).
    Point EndAfter(double distance);

private:
    void FlattenNext();  // one more curve of the cubics
    bool Done() const { return subpath_ >= subpaths_.size(); }

    std::vector<std::vector<Point>> subpaths_;
    std::vector<bool> closed_;
    double step_;
    size_t subpath_ = 0, curve_ = 0;  // the next curve to flatten
    std::vector<Point> points_;       // flattened so far
    std::vector<double> along_;       // the length up to each point
    std::vector<bool> starts_;        // a point that starts a subpath: no length leads to it
};

// A line a text refers to, and where along it the text starts (user units).
struct TextPathUse {
    TextPathLine* line = nullptr;
    double startOffset = 0;
};

// A region text is flowed into: closed polygons in the text's user units,
// filled by the nonzero rule.
struct TextFrame {
    std::vector<std::vector<Point>> polygons;
};

// What one text element lays out.
struct TextInput {
    std::vector<TextSource> sources;
    std::vector<TextCharacter> characters;
    std::vector<TextPathUse> paths;   // the lines the sources name, kept by the caller
    bool rtl = false;                 // the paragraphs' base direction: right to left
    double textLength = kNoPosition;  // the text's textLength, user units
    bool lengthAdjustGlyphs = false;  // lengthAdjust="spacingAndGlyphs"
    std::vector<TextFrame> frames;    // flowed into one after the other
    double inlineSize = 0;            // without frames: lines wrapped at this width
};

// A glyph's outline in font units (y up): closed contours, each a start
// point followed by (control, control, point) triples of cubic curves.
using GlyphContour = std::vector<Point>;
using GlyphOutline = std::vector<GlyphContour>;

// Each glyph's outline once, by face and glyph, while the faces stay loaded.
class GlyphOutlines {
public:
    GlyphOutlines();
    ~GlyphOutlines();
    GlyphOutlines(const GlyphOutlines&) = delete;
    GlyphOutlines& operator=(const GlyphOutlines&) = delete;
    const GlyphOutline& operator[](uint32_t index) const { return outlines_[index]; }
    struct Faces;  // the faces and the index of their glyphs

private:
    friend struct OutlineAccess;
    std::vector<GlyphOutline> outlines_;
    std::unique_ptr<Faces> faces_;
};

// A placed glyph: its outline, the matrix from its font units to the text's
// user units (x' = m[0] x + m[2] y + m[4], y' = m[1] x + m[3] y + m[5]), and
// the source of its characters.
struct PlacedGlyph {
    uint32_t outline = 0;
    uint32_t source = 0;
    double m[6] = {1, 0, 0, 1, 0, 0};
};

// A decoration line: its corners, and the source it decorates.
struct PlacedDecoration {
    std::array<Point, 4> corners;
    uint32_t source = 0;
};

// A font-family list none of whose families the system has, and the family
// its text is set in instead.
struct MissingFamily {
    std::string families;  // as TextStyle::family holds it
    std::string setIn;
    bool operator<(const MissingFamily& o) const { return std::tie(families, setIn) < std::tie(o.families, o.setIn); }
};

// What a text element lays out as: its visible glyphs in reading order, its
// decoration lines, how many of its characters overflowed its frames and
// are not shown, and the font-family lists it names that the system lacks.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<PlacedDecoration> decorations;
    size_t overflow = 0;
    std::vector<MissingFamily> missing;
};

// The text laid out. Characters of fonts the system lacks take its fallback
// font's glyphs; the text's explicit bidi controls are bounded to a depth
// the bidi algorithm always takes. A font-family list is looked up once a
// process: its families the system has neither installed nor as an alias of
// installed ones are left out of it, and a list left with none is set in
// the generic sans-serif family. Throws std::bad_alloc when memory runs out.
TextLayout LayOutText(const TextInput& input, GlyphOutlines* outlines);

}  // namespace standin
