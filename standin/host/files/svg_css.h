// The SVG reader's CSS: the one table of the properties it takes (as
// presentation attributes and as CSS properties alike), declaration blocks
// (a style attribute, a rule's body), and style sheets with the selectors
// drawing programs write, matched against elements in cascade order.
#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace standin::svg {

// The properties the reader takes, by their index in kPropertyNames.
// clang-format off
enum Property { kColorProperty, kFill, kStroke, kStrokeWidth, kDisplay, kVisibility, kFillRule, kStrokeLinecap,
                kStrokeLinejoin, kStrokeMiterlimit, kStrokeDasharray, kStrokeDashoffset, kFont, kFontSize, kFontFamily,
                kFontWeight, kFontStyle, kFontStretch, kTextAnchor, kLetterSpacing, kWordSpacing, kXmlSpace,
                kOpacity, kFillOpacity, kStrokeOpacity, kClipPath, kClipRule, kMask, kFilter, kMarker, kMarkerStart,
                kMarkerMid, kMarkerEnd, kStopColor, kStopOpacity, kDirection, kUnicodeBidi, kBaselineShift, kDominantBaseline,
                kAlignmentBaseline, kFontVariant, kFontVariantCaps, kWritingMode, kTextOrientation,
                kGlyphOrientationVertical, kTextDecoration, kTextDecorationLine, kWhiteSpace, kTextAlign, kLineHeight,
                kShapeInside, kInlineSize, kShapeSubtract, kShapePadding, kTransform, kTransformOrigin, kTransformBox,
                kPropertyCount };
inline constexpr std::string_view kPropertyNames[kPropertyCount] = {
    "color", "fill", "stroke", "stroke-width", "display", "visibility", "fill-rule", "stroke-linecap",
    "stroke-linejoin", "stroke-miterlimit", "stroke-dasharray", "stroke-dashoffset", "font", "font-size",
    "font-family", "font-weight", "font-style", "font-stretch", "text-anchor", "letter-spacing", "word-spacing",
    "xml:space", "opacity", "fill-opacity", "stroke-opacity", "clip-path", "clip-rule", "mask", "filter", "marker",
    "marker-start", "marker-mid", "marker-end", "stop-color", "stop-opacity", "direction", "unicode-bidi",
    "baseline-shift", "dominant-baseline", "alignment-baseline", "font-variant", "font-variant-caps", "writing-mode",
    "text-orientation", "glyph-orientation-vertical", "text-decoration", "text-decoration-line", "white-space",
    "text-align", "line-height", "shape-inside", "inline-size", "shape-subtract", "shape-padding", "transform",
    "transform-origin", "transform-box"};
// clang-format on
// The property of a name (as an attribute, or a CSS property in lower case);
// -1 for one the reader does not take. xml:space is an attribute alone.
int PropertyIndex(std::string_view name, bool attribute);

struct Declaration {
    Property property;
    std::string_view value;  // trimmed, without !important; in the text it was read from
    bool important = false;
};
// The declarations of a block ("fill:red; stroke : blue !important"), in
// order; comments are left out, as are items without a colon and properties
// the reader does not take. Their values lie in `block`, or, where it holds
// comments, in `storage`, which then holds the block without them.
std::vector<Declaration> ParseDeclarations(std::string_view block, std::string* storage);
// The block without the declarations of those properties, the others as
// they stand (properties the reader does not take among them).
std::string WithoutDeclarations(std::string_view block, std::initializer_list<Property> properties);

// The style sheets of a file, added in document order. Rules are found by
// the last compound of their selector (its id, else a class, else its
// type), so that an element is tested only against the rules that can match
// it; the index of them is made when the first element is matched, after
// every sheet was added.
class StyleSheet {
public:
    // Adds one sheet's rules after those added before. At-rules (@media,
    // @import, ...) and rules whose selector is not read are left out, counted
    // for the warning. The rules view the text, which must live as long as
    // the sheet (the parsed file's own); a text with comments is kept without
    // them. AddCopy keeps a text of its own (one joined from several nodes).
    void Add(std::string_view text);
    void AddCopy(std::string text);
    bool Empty() const { return rules_.empty(); }

    // A declaration that applies to an element, with the rank of its rule:
    // higher wins (specificity, then order).
    struct Applied {
        const Declaration* declaration;
        uint64_t rank;
    };
    // The declarations of every rule that matches the element, lowest rank first.
    void Match(const pugi::xml_node& element, std::vector<Applied>* out) const;

    // What was left out: how many, and the first, for the warning.
    int atRulesLeftOut = 0;
    std::string firstAtRule;
    int rulesLeftOut = 0;
    std::string firstRule;

    struct AttributeTest {
        std::string name;
        char op = 0;  // 0: present; '=', '~', '|', '^', '$', '*' as CSS writes them before '='
        std::string value;
    };
    struct Compound {
        std::string type;  // empty: any element
        std::string id;
        std::vector<std::string> classes;
        std::vector<AttributeTest> attributes;
        bool firstChild = false, lastChild = false, root = false;
        bool never = false;  // a state (:hover) or pseudo-element no drawing is in
    };
    struct Selector {
        std::vector<Compound> compounds;  // leftmost first
        std::vector<char> combinators;    // ' ' (descendant) or '>' (child), between compounds i and i + 1
        uint32_t specificity = 0;         // ids, classes and the like, types: 10 bits each
    };

private:
    // A rule of one selector: its declarations, its rank, and the name of
    // its last compound it is found by. A selector of one id, one class or
    // one type alone (as the drawing programs write nearly all) matches
    // every element it is found for and keeps no Selector.
    enum class KeyKind : uint8_t { kId, kClass, kType, kUniversal };
    struct Rule {
        std::string_view key;   // in texts_, or in the rule's Selector
        uint32_t first, count;  // its declarations in declarations_
        uint32_t order;
        uint32_t specificity;
        int32_t selector;  // in selectors_; -1 for a selector of its key alone
        KeyKind kind;
    };
    void AddRule(std::string_view prelude, std::string_view block);
    // Rules by the name of their last compound: a table open-addressed by the
    // name's hash of the first rule of each name (its index + 1, 0 where
    // none), the others of that name chained after it in order (next_).
    struct Slot {
        uint32_t hash = 0, first = 0;
    };
    std::string_view KeyName(const Rule& rule) const;
    void MakeIndex() const;
    void Take(const std::vector<Slot>& table, std::string_view name, std::vector<uint32_t>* out) const;

    std::vector<std::unique_ptr<const std::string>> texts_;  // the sheets it keeps, which rules view
    std::vector<Declaration> declarations_;
    std::vector<Selector> selectors_;
    std::vector<Rule> rules_;
    mutable bool indexed_ = false;
    mutable std::vector<Slot> byId_, byClass_, byType_;
    mutable std::vector<uint32_t> next_, last_;  // by rule: the next of its name + 1; of a first, the last
    mutable std::vector<uint32_t> universal_;
    mutable std::vector<uint32_t> candidates_;  // Match's room, kept between elements
    mutable std::vector<const Rule*> matched_;
};

}  // namespace standin::svg
