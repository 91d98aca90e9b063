// The SVG reader's styles: what an element inherits (matrix, path style,
// font, the viewport its percentages are of), read from its presentation
// attributes and its style property, and the values it drops.
#pragma once
#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

#include "host/document/document.h"
#include "host/text/room.h"
#include "svg_css.h"
#include "svg_numbers.h"

namespace standin::svg {

struct ReadContext;

struct Inherited {
    Matrix matrix;
    PathStyle style;             // stroke width and dashes in points, made from the user-unit values below
    bool hidden = false;         // display:none: kept, hidden
    bool visible = true;         // visibility: what is not visible is kept, hidden (inherited, unlike display)
    double fontSize = 16;        // user units: CSS's "medium", 12 pt
    double strokeWidth = 1;      // user units
    std::vector<double> dash;    // user units
    double dashOffset = 0;       // user units
    TextStyle text;              // font, spacing and anchor of text
    std::optional<Color> color;  // the "color" property that currentColor names; black when unset
    bool ownAttributes = false;  // the element it was made for carries own attributes (not inherited)
    LengthBase viewport;         // the viewport percentages are of, in user units (its font size unused)
    double fillOpacity = 1, strokeOpacity = 1;
    // The opacity the paint itself brings (a gradient of one stop: that
    // stop's), inherited with the paint.
    double fillPaintOpacity = 1, strokePaintOpacity = 1;
    bool clipEvenOdd = false;  // clip-rule
    // marker-start, marker-mid and marker-end as the cascade gives them (a
    // url(#id) as such), inherited; empty for none.
    std::string markers[3];
    // The element's own, not inherited: its opacity, the clipPath element its
    // clip-path names, and its mask and filter as a style value
    // ("mask:url(#m);filter:url(#f)"; empty for none).
    double opacity = 1;
    pugi::xml_node clipPath;
    std::string maskAndFilter;
    // Its own transform (matrix is it, then the outer one's); styledTransform
    // where that is not what its transform attribute alone says: the
    // transform property of the style sheets or the style attribute, or a
    // transform-origin.
    Matrix ownTransform;
    bool styledTransform = false;
};

// The values the reader drops: how many, and the first, for one warning.
struct Dropped {
    int count = 0;
    std::string first;
    void Add(const std::string& what) {
        if (count++ == 0) first = what;
    }
};

// The properties of an element over those it inherits, in the cascade of
// presentation attributes, the style sheets' rules and the style attribute
// (!important ones after the rest). A value that cannot be read is dropped
// (counted in the context); a number beyond the reader's limits is an
// SvgElementError. An attribute whose value cannot be read, where SVG then
// takes it as not given (a transform, a position, an image's size), is
// removed from the element, so that every later reading of it takes the
// default, and named in the warning; so is an image's width or height of
// auto, which is the image's own size as a missing one is.
Inherited Inherit(const pugi::xml_node& node, const Inherited& outer, ReadContext& context);
// One property of the element itself as the cascade gives it (not
// inherited); none when the element does not give it.
std::optional<std::string> OwnProperty(const pugi::xml_node& node, Property which, ReadContext& context);
// What lengths of an element with these properties are relative to.
LengthBase BaseOf(const Inherited& in);

// What a kept element (not text) inherits, as a style property: the font
// and paint InheritedText gives, their opacities, the stroke's shape and
// visibility; a gradient or pattern by its url, kept in the definitions.
std::string InheritedStyle(const Inherited& in, ReadContext& context);

// An opacity value (a number or a percentage), held to 0 .. 1.
double Opacity(const std::string& text, const char* property);

// Our own colour record, where the writer left one: kind and values beside
// the RGB an SVG viewer shows.
void ReadOwnColor(const pugi::xml_node& node, const char* which, Color* color);

}  // namespace standin::svg
