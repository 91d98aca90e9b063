// Internal to the text files: what the layout's parts share. The size fonts
// are laid out at, the text stack and its lock, the font families, the faces
// and their outlines, the bidi controls kept, the paragraphs shaped into
// spans, the frames' runs, and the placer that sets a line's chunks.
#pragma once
#include <hb.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "room.h"

namespace standin {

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

// The outlines' faces and glyphs, for the layout alone.
struct OutlineAccess {
    // The face of a Pango font, loaded once per outlines.
    static GlyphOutlines::Faces::Face& FaceOf(GlyphOutlines* outlines, PangoFont* font);
    // A glyph's outline, made once per face.
    static uint32_t OutlineOf(GlyphOutlines* outlines, GlyphOutlines::Faces::Face& face, hb_codepoint_t glyph);
    static bool Empty(const GlyphOutlines& outlines, uint32_t index) { return outlines.outlines_[index].empty(); }
};

}  // namespace standin

namespace standin::text {

// The size every font is laid out at, in Pango's pixels.
inline constexpr double kLayoutSize = 256;
inline constexpr double kPi = 3.14159265358979323846;

// ---- The text stack ------------------------------------------------------------

// The font map and a context, made once and used under the lock.
struct TextStack {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    TextStack();
};

std::mutex& StackLock();
TextStack& Stack();

// ---- Font families ------------------------------------------------------------

// The families of a font-family list in the system's eyes, each looked up
// once a process (under the stack's lock): a family is there when a font of
// it is installed, when fontconfig sets it in an installed family it holds
// as the same (the metric aliases), or when it is a generic family.
class FamilyIndex {
public:
    // Looks the families of the lists up, those neither installed nor
    // generic many in one substitution by fontconfig's rules.
    void Look(const std::vector<const std::string*>& lists);
    // The list with the families the system lacks left out; empty when it has none of them.
    const std::string& Resolved(const std::string& list);

private:
    static constexpr size_t kMostKept = 1 << 18;  // names and lists kept, so that no file grows them without end
    static constexpr size_t kBatch = 256;         // families fontconfig substitutes at once

    static bool Generic(const std::string& key);
    bool Has(std::string_view name);
    // The families fontconfig's rules give a pattern of these families, each with whether it is bound strongly.
    static std::vector<std::pair<std::string, bool>> Substituted(const std::string* names, size_t count);
    // Families neither installed nor generic: where fontconfig's rules leave
    // the batch's strong families as they are, none of them is an alias; else
    // each is looked at alone.
    void LookBatch(const std::string* names, size_t count);
    // Whether fontconfig sets the family in an installed one bound to it as the
    // same, or, by a rule of its own, in what it no longer calls by that name.
    bool Aliased(const std::string& name) const;
    // Every family name of every installed font, in each of its languages.
    void Index();

    std::set<std::string> installed_;
    std::unordered_map<std::string, bool> names_;         // a family not installed -> whether it is an alias
    std::unordered_map<std::string, std::string> lists_;  // a list -> the list resolved
};

FamilyIndex& Families();

// The family a list is set in: its families the system has, else the generic sans-serif.
const std::string& FamilyOf(const TextStyle& style);

PangoFontDescription* Describe(const TextStyle& style);

// ---- Bidi controls -----------------------------------------------------------------

bool IsBidiControl(char32_t c);

// The explicit embeddings, overrides and isolates of a paragraph that the
// bidi algorithm is given: those within a depth of 60 and matched, the rest
// left out, so that no text overflows the algorithm's stack of 125 levels.
std::vector<bool> KeptControls(const std::vector<TextCharacter>& chars, size_t begin, size_t end);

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

    Paragraph Shape(size_t begin, size_t end);
    void AddSpan(Paragraph* para, PangoItem* item, const std::string& text, const std::vector<size_t>& byteOf,
                 const std::vector<size_t>& charAt, size_t k, size_t m, PangoGlyphString* glyphs);
};

// ---- Frames --------------------------------------------------------------------------

// A line's room in a frame: the runs of x where the frame covers nine tenths
// of the line's band at least, as the drawing program fits lines.
struct Run {
    double x0 = 0, x1 = 0;
};
std::vector<Run> Runs(const TextFrame& frame, double top, double height, bool* anyInside);

// The top and bottom of a frame.
std::pair<double, double> FrameExtent(const TextFrame& frame);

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
Align AlignmentOf(const TextStyle& style, bool rtl, bool useTextAlign);

// Characters [first, last) of a paragraph on one line.
struct Chunk {
    size_t first = 0, last = 0;
    double x = 0;         // its anchor point along the line, or its run's start
    double runWidth = 0;  // in a frame: its run's width
    bool endsParagraph = true;
    double trailingWhite = 0;  // the width of the white space a wrapped line ends with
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
    double Place(const Paragraph& para, const Chunk& chunk);

    // A span's decoration lines over [x0, x1], at its font's positions and
    // thickness; a line that goes on where one painted alike ends joins it.
    void Decorate(const Span* span, double x0, double x1, double baseline);
};

}  // namespace standin::text
