// The SVG reader's contract, and what its divisions share while one file is
// read.
//
// ReadSvg (room.h) replaces a document with the SVG text's content: layers
// from top-level layer groups, paths from every command of the path syntax
// (arcs and quadratics as cubics), the basic shapes, nested groups with
// transforms, <use>, text laid out as glyph outlines, images as placed art,
// styles from attributes and the style property, and the project's own
// attributes and tags. Lengths are SVG's (1 px = 1 user unit = 1/96 in =
// 0.75 pt); the root's size and viewBox map user units to document points.
// A style value it cannot read is dropped with a warning, as viewers drop
// it; anything else it cannot take ends in an error message, never a crash.
// ReadSvgFile reads a file, inflating a gzip-compressed one (.svgz) first.
//
// The reader's files, one concept each: svg_numbers (numbers, lengths,
// transforms), svg_paint (colours and paint values), svg_styles (properties
// and what elements inherit), svg_path_data (the path syntax), svg_text (text
// and its spans), svg_structure (the root, layers, elements and <use>),
// svg_art (the art the elements make), svg_reader (ReadSvg) and svg_file
// (ReadSvgFile and the gzip stream).
#pragma once
#include <pugixml.hpp>

#include <map>
#include <string>
#include <vector>

#include "host/document/document.h"
#include "svg_numbers.h"
#include "svg_path_data.h"
#include "svg_styles.h"
#include "svg_text.h"

namespace standin::svg {

// What every division needs while one file is read: the document it fills,
// the elements by id, the values dropped and what its texts share.
struct ReadContext {
    Document* doc = nullptr;
    // Elements by id, the first in document order where two share one.
    std::map<std::string, pugi::xml_node> ids;
    Dropped dropped;
    TextReading text;  // what the texts share
    // The element the node's href (xlink:href or href) names in this file;
    // an empty node when it names none.
    pugi::xml_node Target(const pugi::xml_node& node) const;
};

// Reads one file's elements into the context's document.
class Reader {
public:
    explicit Reader(Document* doc) { context_.doc = doc; }

    // One line on the values dropped; empty when none was.
    std::string Warning() const;
    void Read(const pugi::xml_node& svg);

private:
    // ---- svg_structure.cpp
    void ReadSpot(const pugi::xml_node& node);
    static bool IsLayer(const pugi::xml_node& node);
    static bool IsDrawing(const pugi::xml_node& node);
    static bool IsLeafPlace(const pugi::xml_node& node);
    void ReadLayer(const pugi::xml_node& g, const Inherited& outer, LayerId parent = 0, int depth = 1);
    void ReadElement(const pugi::xml_node& node, const Inherited& outer, LayerId layer, ArtId parent, int depth);
    void ReadUse(const pugi::xml_node& node, const Inherited& in, LayerId layer, ArtId parent, int depth);

    // ---- svg_art.cpp
    static void ReadOwnAttributes(Art* art, PathStyle* styleOut, const pugi::xml_node& node);
    void Finish(ArtId id, const pugi::xml_node& node, const Inherited& in);
    void SetStyle(Art* art, PathStyle style);
    void AddPath(const Subpath& sp, const std::string& corners, const Inherited& in, LayerId layer, ArtId parent,
                 ArtId* made);
    void AddSubpaths(const std::vector<Subpath>& subs, const pugi::xml_node& node, const Inherited& in, LayerId layer,
                     ArtId parent);
    // A shape element (rect, circle, ellipse, line, polyline, polygon, path).
    void ReadShape(const pugi::xml_node& node, const Inherited& in, LayerId layer, ArtId parent);
    // A text, flowed text or image element, kept as its element.
    void ReadLeaf(const pugi::xml_node& node, const Inherited& outer, const Inherited& in, LayerId layer, ArtId parent);

    ReadContext context_;
    Shared<PathStyle> lastStyle_;        // the style SetStyle gave last
    std::vector<pugi::xml_node> using_;  // the <use> targets being read, innermost last
};

}  // namespace standin::svg
