// The SVG reader's paint: CSS colours in every form SVG 1.1 and CSS 3 write
// them, and paint values (none, currentColor, url references).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "host/document/document.h"

namespace standin::svg {

struct ReadContext;

// A CSS colour as SVG 1.1 and CSS 3 write it: #rgb, #rrggbb, rgb() of
// numbers or percentages, or a keyword (any case). An ICC colour after it is
// ignored, as the sRGB one is its fallback. SvgValueError when it is none.
Color ParseColor(const std::string& text);
// A paint value: sets on/off and the colour; "currentColor" paints the
// inherited "color" property; a url paints with the gradient or pattern it
// names (the host's gradient or pattern colour, in the mean colour of its
// stops or its first shape's fill; a gradient of one stop paints its colour,
// one of none nothing), or, naming none, with the fallback after it, else
// nothing; "transparent" and a marker's context paints, outside a marker,
// paint nothing; "inherit" keeps what it has. `opacity`, where given, is
// set to the opacity the paint brings: a gradient of one stop paints with
// that stop's, any other paint with none of its own (1).
void ParsePaint(std::string value, bool* on, Color* color, const std::optional<Color>& current, ReadContext& context,
                double* opacity = nullptr);
// The id of a url(#id) reference and what follows it; false when the value is
// none. A reference into another file gives an empty id.
bool ParseUrl(const std::string& value, std::string* id, std::string* rest);

// What the reader keeps of a gradient or pattern that paint names.
struct PaintServerInfo {
    Color color;            // the colour that paints with it (a gradient of one stop: that stop's, flat)
    int stops = 0;          // of a gradient: none paints nothing
    double opacity = 1;     // of a gradient of one stop: that stop's, as it paints flat
    bool boxUnits = false;  // its geometry is in fractions of the painted art's bounding box
    std::shared_ptr<const std::string> element;  // see PaintServer (document.h)
};
}  // namespace standin::svg
