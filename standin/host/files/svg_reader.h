// The SVG reader's contract, and what its divisions share while one file is
// read.
//
// ReadSvg (room.h) replaces a document with the SVG text's content, as the
// drawing programs write SVG and as SVG draws it:
// - The text: UTF-8, UTF-16 or the 8-bit encodings its declaration names
//   (ISO-8859-1, windows-1252; another is refused, named); the internal DTD's
//   entities expanded, within a bound, external ones never read; elements and
//   attributes by namespace URI (an undeclared prefix by its usual name).
// - Styles: presentation attributes, the <style> sheets' rules (the selectors
//   of svg_css.h, specificity, !important) and the style attribute, in CSS's
//   cascade; what an element inherits, and what it does not.
// - Structure: layers from top-level layer groups (Inkscape's, or our own),
//   groups, <switch> and the conditions on any element (requiredExtensions,
//   requiredFeatures, systemLanguage against the host's locale), nested
//   <svg> and <symbol> placed by <use> as viewports (viewBox and
//   preserveAspectRatio; the clip to the viewport left out), clip paths as the
//   host's clip groups, visibility, display.
// - Art: paths from every command of the path syntax (arcs and quadratics as
//   cubics), the basic shapes, text laid out as glyph outlines, images as
//   placed art, gradients and patterns as the host's gradient and pattern
//   colours (kept for the writer as PaintServer records), opacities, and the
//   project's own attributes and tags; the markers, masks and filters it does
//   not draw kept for the writer with the user space they are drawn in.
// Lengths are SVG's (1 px = 1 user unit = 1/96 in = 0.75 pt); the root's size
// and viewBox map user units to document points.
//
// Errors, as SVG handles them: an element in error is not drawn (a path or a
// points list is drawn up to its first error), an unknown element and a <use>
// loop draw nothing, a style value that cannot be read is dropped; one
// warning counts and names them. What the file cannot be read as (not XML,
// not SVG, art that lands beyond kMaxSvgNumber, a bound passed, not enough
// memory) refuses it with one message, never a crash. ReadSvgFile reads
// regular files and pipes within a bound, inflating a gzip-compressed one
// (.svgz) first.
//
// The reader's files, one concept each: svg_xml (the XML text: encodings,
// entities, namespaces), svg_css (the property table, declarations, style
// sheets), svg_numbers (numbers, lengths, transforms), svg_paint (colours,
// paint values, gradients and patterns), svg_styles (the cascade and what
// elements inherit), svg_path_data (the path syntax), svg_text (text and its
// spans), svg_structure (the root, layers, conditions, elements, viewports,
// <use>), svg_clip (clip paths and bounds in a user space), svg_art (the art
// the elements make), svg_reader (ReadSvg, the bounds on what a file makes)
// and svg_file (ReadSvgFile and the gzip stream).
#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/document/document.h"
#include "svg_clip.h"
#include "svg_css.h"
#include "svg_numbers.h"
#include "svg_paint.h"
#include "svg_path_data.h"
#include "svg_styles.h"
#include "svg_text.h"

namespace standin::svg {

// What a file may make at the most: art (each path, group and text), and the
// elements drawn again through <use>, far above the largest drawings (a
// 200 000-path drawing makes some 400 000 art).
inline constexpr uint64_t kMaxArt = 2'000'000;
inline constexpr uint64_t kMaxUseCopies = 1'000'000;
// The shapes the clip paths of a file may cut into regions at the most (a
// clip path of one shape keeps its curves and cuts none).
inline constexpr uint64_t kMaxClipPieces = 100'000;

// Elements named in the warning: how many, and the first few.
struct Named {
    int count = 0;
    std::vector<std::string> first;
    void Add(std::string what) {
        if (count++ < 3) first.push_back(std::move(what));
    }
};

// What every division needs while one file is read: the document it fills,
// the elements by id, the style sheets, the values dropped, what goes into
// the warning and what its texts share.
struct ReadContext {
    Document* doc = nullptr;
    std::string_view text;  // the XML text the nodes were parsed from, for line numbers
    // Elements by id, the first in document order where two share one.
    std::unordered_map<std::string, pugi::xml_node> ids;
    StyleSheet sheet;
    std::vector<StyleSheet::Applied> applied;  // the cascade's room for the rules that match an element
    std::vector<std::string> languages;        // the host's, lower case: "de-ch", then "de"
    Dropped dropped;
    Named notDrawn, partlyDrawn;
    Named ignoredAttributes;                     // values that cannot be read, taken as not given
    Named otherFiles;                            // <use> elements of another file, kept for the writer, not drawn
    std::unordered_set<const void*> leftOut[3];  // elements with masks, filters, markers
    // The offsets of elements whose names were made namespace-free, which
    // pugixml then no longer knows.
    std::unordered_map<const void*, ptrdiff_t> offsets;
    std::unordered_map<const void*, PaintServerInfo> paintServers;
    int paintDepth = 0;                    // paint servers being read, one inside another
    std::unordered_set<const void*> clipping;  // clip paths being read, one inside another
    uint64_t clipPieces = 0;                   // shapes the clip paths cut, of kMaxClipPieces
    uint64_t artMade = 0;

    TextReading texts;  // what the texts share

    // The element of that id; an empty node when there is none.
    pugi::xml_node Find(const std::string& id) const;
    // The element the node's href (xlink:href or href) names in this file;
    // an empty node when it names none.
    pugi::xml_node Target(const pugi::xml_node& node) const;
    // The gradient or pattern as the reader keeps it (once for each); nullptr
    // while it is being read (a pattern that paints with itself).
    const PaintServerInfo* PaintServerOf(const pugi::xml_node& server);
    // The element as SVG text for the writer, drawing as it drew here: what
    // the style sheets gave it written into its style attributes, without
    // our own attributes and tags. What it refers to by id (and that in turn)
    // is kept in the document's definitions (svg_references.cpp).
    std::string KeptCopy(const pugi::xml_node& node);
    // The element of that id kept in the document's definitions, as KeptCopy
    // keeps what a copy refers to: a marker, mask or filter the art names.
    void KeepDefinition(const std::string& id);
    // Counts an element that has a mask, filter or marker, which are left out.
    void LeftOut(Property which, const pugi::xml_node& node);
    // "<circle> at line 12", for the warning and errors.
    std::string Describe(const pugi::xml_node& node) const;

private:
    // Keeps the element of id `first` (none where empty) and what the pending
    // elements refer to, and that in turn.
    void KeepReferred(std::vector<pugi::xml_node> pending, const std::string& first);
    mutable std::vector<size_t> lineStarts_;  // made when a line is first asked for
};

// Whether the element is drawn where it stands: not a definition (<defs>,
// gradients, clip paths, symbols, ...), nor another program's own element.
bool IsDrawing(const pugi::xml_node& node);
// Whether the element's conditions pass: no requiredExtensions (this host
// has no extensions, and an empty list is false), requiredFeatures only SVG
// 1.1 features it draws, systemLanguage a language of the host's locale or
// one of its dialects.
bool ConditionsPass(const pugi::xml_node& node, const ReadContext& context);
// A shape element (rect, circle, ellipse, line, polyline, polygon, path) as
// its subpaths in user space: SvgElementError when it is in error, `error`
// set where it is drawn up to an error.
std::vector<Subpath> ShapeSubpaths(const pugi::xml_node& node, const Inherited& in, std::string* error);
// A kept copy of an element (KeptCopy's text) made to draw the same in a
// file of another page: its lengths in percent of the viewport, and those of
// what it holds, in user units of the viewport `in` has (positions and
// sizes; not inside a nested viewport or a definition); with ownTransform,
// where `in` says its transform is not its attribute's alone (the style
// sheets', transform-origin), that transform as its transform attribute.
std::string SelfContainedCopy(const std::string& copy, const Inherited& in, bool ownTransform);
// Refuses a file, before any of it is read, whose <use> elements draw more
// than kMaxUseCopies elements again, or that would make more than kMaxArt
// art (each element counted with what it holds and draws through uses of
// its own, a path by its subpaths).
void CheckUseCopies(const pugi::xml_node& svg, const ReadContext& context);

// Reads one file's elements into the context's document.
class Reader {
public:
    Reader(Document* doc, std::string_view text) {
        context_.doc = doc;
        context_.text = text;
    }
    ReadContext& context() { return context_; }

    // One line on what was dropped, left out or not drawn; empty when nothing was.
    std::string Warning() const;
    void Read(const pugi::xml_node& svg);

private:
    // ---- svg_structure.cpp
    void ReadSpot(const pugi::xml_node& node);
    static bool IsLayer(const pugi::xml_node& node);
    static bool IsLeafPlace(const pugi::xml_node& node);
    void ReadLayer(const pugi::xml_node& g, const Inherited& outer, LayerId parent = 0, int depth = 1);
    // Reads the element where its conditions pass; an element in error is
    // left out with what it made, and named in the warning.
    void ReadElement(const pugi::xml_node& node, const Inherited& outer, LayerId layer, ArtId parent, int depth);
    void ReadContent(const pugi::xml_node& node, const Inherited& outer, LayerId layer, ArtId parent, int depth);
    void ReadChildren(const pugi::xml_node& node, const Inherited& in, LayerId layer, ArtId parent, int depth);
    // A nested <svg> or a <symbol>: its viewBox fitted into its x, y, width
    // and height (the <use> that places it may give the last two).
    void ReadViewport(const pugi::xml_node& node, const Inherited& in, LayerId layer, ArtId parent, int depth,
                      const pugi::xml_node& use);
    // A <switch>: a group of the art of its first child whose conditions
    // pass, keeping the others as read for the writer (LeafContent::opaque).
    void ReadSwitch(const pugi::xml_node& node, const Inherited& in, LayerId layer, ArtId parent, int depth);
    void ReadUse(const pugi::xml_node& node, const Inherited& outer, const Inherited& in, LayerId layer, ArtId parent,
                 int depth);

    // ---- svg_clip.cpp
    // The clip path made the clip group's clipping path, on top of the art
    // read into the group in the user space of `in`; false when it clips
    // everything away (the group is then to be left out).
    bool AddClippingPath(const pugi::xml_node& clipPath, const Inherited& in, LayerId layer, ArtId group);

    // ---- svg_art.cpp
    ArtId NewArt(ArtType type, LayerId layer, ArtId parent);
    static void ReadOwnAttributes(Art* art, PathStyle* styleOut, const pugi::xml_node& node);
    void Finish(ArtId id, const pugi::xml_node& node, const Inherited& in);
    // What the host leaves out of the element's art: marked (Art::leftOut),
    // and the markers, mask and filter of drawn art kept with their user
    // space for the writer (LeafContent::effects), what they name kept as
    // definitions.
    void KeepLeftOut(Art* art, const pugi::xml_node& node, const Inherited& in);
    void SetStyle(Art* art, PathStyle style);
    // The style with the gradients and patterns it paints with kept in the
    // document, placed on art of that box in the user space of `in`.
    PathStyle PlacedStyle(const Inherited& in, const UserBox& box);
    void AddPath(const Subpath& sp, const std::string& corners, const Inherited& in, const pugi::xml_node& node,
                 LayerId layer, ArtId parent, ArtId* made);
    void AddSubpaths(const std::vector<Subpath>& subs, const pugi::xml_node& node, const Inherited& in, LayerId layer,
                     ArtId parent);
    void ReadShape(const pugi::xml_node& node, const Inherited& in, LayerId layer, ArtId parent);
    // A text, flowed text or image element, kept as its element.
    void ReadLeaf(const pugi::xml_node& node, const Inherited& outer, const Inherited& in, LayerId layer, ArtId parent);
    // The user space a kept element is written back in; refuses one that cannot be saved.
    void KeepPlace(const Matrix& m, const pugi::xml_node& node, LeafContent* leaf) const;
    // Refuses art that lands beyond what the writer can write.
    void CheckLanding(const std::vector<Point>& points, const pugi::xml_node& node) const;

    ReadContext context_;
    Shared<PathStyle> lastStyle_;        // the style SetStyle gave last
    std::vector<pugi::xml_node> using_;  // the <use> targets being read, innermost last
    // The paint servers placed: by the server, matrix and box, the name they were kept under.
    std::map<std::string, std::string> placed_;
};

}  // namespace standin::svg
