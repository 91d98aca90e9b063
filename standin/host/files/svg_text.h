// The SVG reader's text: what feeds the text layout (text_layout.h) from a
// <text> element, and the text a flowed text or a saved text keeps.
#pragma once
#include <pugixml.hpp>

#include <string>

#include "host/document/document.h"
#include "svg_styles.h"

namespace standin::svg {

// The characters of a text element and its spans, in document order.
std::string TextOf(const pugi::xml_node& node);
// The font, spacing and paint a text inherits, as a style property the
// writer puts on the group around it.
std::string InheritedText(const Inherited& in);
// The text element's characters and the outline of each glyph, in document
// points: its spans (<tspan>, <a>, <textPath>) with their styles, position
// lists and paths, white space as xml:space says.
void LayOutTextElement(const pugi::xml_node& node, const Inherited& in, ReadContext& context, LeafContent* leaf);

}  // namespace standin::svg
