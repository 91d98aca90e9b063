// The SVG reader's text: what feeds the text layout (the text room) from a
// <text> or <flowRoot> element, and what the texts of one file share.
#pragma once
#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "host/document/document.h"
#include "host/text/room.h"
#include "svg_styles.h"

namespace standin::svg {

// The characters one document's texts are laid out for at the most; the
// texts beyond are kept, not outlined.
inline constexpr size_t kMaxTextCharacters = 200000;

// What the texts of one file share while it is read: each glyph outline once,
// each path a text runs along flattened once, the characters laid out so
// far, and what was not laid out, for one warning.
struct TextReading {
    GlyphOutlines outlines;
    std::map<std::tuple<const void*, double, bool>, std::unique_ptr<TextPathLine>> lines;  // by element, step, side
    size_t characters = 0;
    int overBound = 0;                   // texts kept but not outlined: past kMaxTextCharacters
    int overflowing = 0;                 // flowed texts that overflow their frames
    std::map<std::string, int> leftOut;  // a property not laid out -> the texts that have it
    std::map<MissingFamily, int> missing;  // a font-family list the system lacks -> the texts that name it

    // One sentence on what was left out; empty when nothing was.
    std::string Warning() const;
};

// The font, spacing, paint, visibility and text properties a text inherits,
// as a style property the writer puts on the group around it.
std::string InheritedText(const Inherited& in);
// The text element's characters and the outline of each glyph and
// decoration line, in document points: its spans (<tspan>, <a>, <textPath>;
// a flowRoot's paragraphs and spans in its regions) with their styles,
// position lists, paths and frames, white space as SVG says.
void LayOutTextElement(const pugi::xml_node& node, const Inherited& in, ReadContext& context, LeafContent* leaf);

}  // namespace standin::svg
