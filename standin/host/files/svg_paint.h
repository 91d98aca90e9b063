// The SVG reader's paint: CSS colours in every form SVG 1.1 and CSS 3 write
// them, and paint values (none, currentColor, url references).
#pragma once
#include <optional>
#include <string>

#include "host/document/document.h"

namespace standin::svg {

// A CSS colour as SVG 1.1 and CSS 3 write it: #rgb, #rrggbb, rgb() of
// numbers or percentages, or a keyword (any case). An ICC colour after it is
// ignored, as the sRGB one is its fallback. SvgValueError when it is none.
Color ParseColor(const std::string& text);
// A paint value: sets on/off and the colour; "currentColor" paints the
// inherited "color" property, gradients and patterns (url) paint black, as
// the reader keeps no paint servers; "transparent" and a marker's context
// paints, outside a marker, paint nothing; "inherit" keeps what it has.
void ParsePaint(std::string value, bool* on, Color* color, const std::optional<Color>& current);

}  // namespace standin::svg
