// The SVG reader's CSS (svg_css.h): declaration blocks, the sheet's rules and
// at-rules, selectors (type, universal, id, class, attribute, :first-child,
// :last-child, :root, descendant and child combinators, selector lists) and
// their matching, right to left.
// Divisions: text; declarations; selectors; the sheet; matching.
#include "svg_css.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>

namespace standin::svg {
namespace {

// A selector of more compounds than this is left out: no drawing writes one.
constexpr size_t kMaxCompounds = 32;

// ---- Text ------------------------------------------------------------------------

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Only narrows the view and copies nothing, so the result lives as long as the text behind it.
// Text of spaces alone comes back empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which the bytes of UTF-8 text can be where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The text without its comments (/* ... */, strings kept as they are).
std::string WithoutComments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            out += c;
            if (c == '\\' && i + 1 < text.size()) {
                // Both characters of an escape are copied at once, so that an escaped quote, as in
                // "a\"b", does not close the string.
                out += text[++i];
            } else if (c == quote) {
                quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            out += c;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            // Leaves i on the closing '/', which the loop's own step then passes. A comment that
            // is not closed takes the rest of the text with it.
            i = end == std::string_view::npos ? text.size() : end + 1;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Whether the character at *i belongs to a string (its quotes included):
// `quote` is the quote of the string open before it, 0 outside one, and is
// kept up to date; an escape in a string takes the character after it too.
bool InString(std::string_view text, size_t* i, char* quote) {
    const char c = text[*i];
    if (*quote != 0) {
        // This may leave *i at the text's end when a backslash is the last character. Callers must
        // therefore go on to their loop test without reading text[*i] after a true result.
        if (c == '\\') ++*i;
        else if (c == *quote) *quote = 0;
        return true;
    }
    if (c == '"' || c == '\'') {
        *quote = c;
        return true;
    }
    return false;
}

// Where the first of `stops` stands in text from `at`, outside strings and
// brackets; npos when none does.
size_t FindOutside(std::string_view text, size_t at, std::string_view stops) {
    // The scan takes `at` to lie outside any string and bracket, so callers start it only at the
    // beginning of an item or just past a stop.
    char quote = 0;
    int depth = 0;
    for (size_t i = at; i < text.size(); ++i) {
        if (InString(text, &i, &quote)) continue;
        const char c = text[i];
        // Brackets are what keep "fill:url(a;b);stroke:red" to two declarations: the first ';' is
        // met at depth 1 and passed over, the second at depth 0 and returned.
        if (depth == 0 && stops.find(c) != std::string_view::npos) {
            return i;
        } else if (c == '(' || c == '[') {
            ++depth;
        } else if ((c == ')' || c == ']') && depth > 0) {
            // A closing bracket without an opening one is ignored, so the depth stays at zero or
            // above and later stops are still found. One counter serves both kinds of bracket.
            --depth;
        }
    }
    return std::string_view::npos;
}

// The end of the block that opens at `open` ('{'): the index of its '}', or
// the text's end when it is not closed.
size_t BlockEnd(std::string_view text, size_t open) {
    // The scan starts on the opening brace itself, which raises the depth to 1, so only its own
    // partner brings it back to 0. For "{a{b}c}" with open at 0, the '}' at 4 lowers the depth to
    // 1 and the one at 6 is returned.
    int depth = 0;
    char quote = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (InString(text, &i, &quote)) continue;
        const char c = text[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return i;
        }
    }
    return text.size();
}

// ---- Selectors ---------------------------------------------------------------------

bool IsNameChar(char c) {
    // Bytes from 0x80 up are the parts of UTF-8 characters beyond ASCII; taking them all keeps
    // such names whole without decoding them.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// An identifier at s[at] (escapes taken as the character they escape); empty when none.
std::string Identifier(std::string_view s, size_t* at) {
    std::string out;
    while (*at < s.size()) {
        const char c = s[*at];
        // A backslash that ends the text has nothing to escape and is no name character, so it
        // ends the identifier instead.
        if (c == '\\' && *at + 1 < s.size()) {
            out += s[*at + 1];
            *at += 2;
        } else if (IsNameChar(c)) {
            out += c;
            ++*at;
        } else {
            break;
        }
    }
    return out;
}

// A quoted string or an identifier, as an attribute selector's value.
std::string AttributeValue(std::string_view s, size_t* at) {
    if (*at < s.size() && (s[*at] == '"' || s[*at] == '\'')) {
        const char quote = s[(*at)++];
        std::string out;
        while (*at < s.size() && s[*at] != quote) {
            if (s[*at] == '\\' && *at + 1 < s.size()) ++*at;
            out += s[(*at)++];
        }
        // Steps over the closing quote. When the string is not closed this goes one past the end,
        // which ReadCompound's bounds test before ']' then refuses.
        ++*at;
        return out;
    }
    return Identifier(s, at);
}

using Compound = StyleSheet::Compound;
using Selector = StyleSheet::Selector;

// One compound at s[at]; false when it holds what is not read.
bool ReadCompound(std::string_view s, size_t* at, Compound* c, uint32_t* ids, uint32_t* classes, uint32_t* types) {
    // Appends to *c and adds to the three counters, which run on over all compounds of a selector,
    // as the specificity is theirs together. On false both are half filled and the caller must
    // drop them.
    const size_t start = *at;
    if (*at < s.size() && s[*at] == '*') {
        // '*' sets no type and counts for nothing, so "*.a" weighs the same as ".a".
        ++*at;
    } else if (*at < s.size() && IsNameChar(s[*at])) {
        c->type = Identifier(s, at);
        ++*types;
    }
    if (*at < s.size() && s[*at] == '|') return false;  // namespaces are not read
    while (*at < s.size()) {
        const char k = s[*at];
        if (k == '#') {
            ++*at;
            c->id = Identifier(s, at);
            if (c->id.empty()) return false;
            ++*ids;
        } else if (k == '.') {
            ++*at;
            std::string name = Identifier(s, at);
            if (name.empty()) return false;
            c->classes.push_back(std::move(name));
            ++*classes;
        } else if (k == '[') {
            ++*at;
            while (*at < s.size() && IsSpace(s[*at])) ++*at;
            StyleSheet::AttributeTest test;
            // A ':' is no name character, so a prefixed name is read only when escaped, as in
            // [xlink\:href]. Unescaped, the name stops at the colon and the test for ']' below
            // refuses the selector.
            test.name = Identifier(s, at);
            if (test.name.empty()) return false;
            while (*at < s.size() && IsSpace(s[*at])) ++*at;
            // The operator is kept as its first character, '^' for "^=" and so on; an op left at 0
            // means that the attribute need only be present.
            if (*at < s.size() && std::strchr("~|^$*", s[*at]) != nullptr && *at + 1 < s.size() && s[*at + 1] == '=') {
                test.op = s[*at];
                *at += 2;
            } else if (*at < s.size() && s[*at] == '=') {
                test.op = '=';
                ++*at;
            }
            if (test.op != 0) {
                while (*at < s.size() && IsSpace(s[*at])) ++*at;
                test.value = AttributeValue(s, at);
                while (*at < s.size() && IsSpace(s[*at])) ++*at;
                if (*at < s.size() && (s[*at] == 'i' || s[*at] == 's')) return false;  // case flags are not read
            }
            if (*at >= s.size() || s[*at] != ']') return false;
            ++*at;
            c->attributes.push_back(std::move(test));
            // Attribute tests and pseudo-classes weigh as much as a class, as CSS has it.
            ++*classes;
        } else if (k == ':') {
            ++*at;
            const bool element = *at < s.size() && s[*at] == ':';
            if (element) ++*at;
            const std::string name = LowerAscii(Identifier(s, at));
            if (*at < s.size() && s[*at] == '(') return false;  // functional pseudo-classes are not read
            static const char* const kStates[] = {"hover",   "active", "focus",  "focus-within", "focus-visible",
                                                  "visited", "link",   "target", "checked",      "disabled"};
            static const char* const kPseudoElements[] = {"before",    "after",  "first-line", "first-letter",
                                                          "selection", "marker", "placeholder"};
            if (element || std::any_of(std::begin(kPseudoElements), std::end(kPseudoElements),
                                       [&](const char* p) { return name == p; })) {
                // The selector stays valid but can match nothing. Returning false here would leave
                // out the whole rule, and "a, a:hover" would no longer style a.
                c->never = true;
                if (!element) ++*classes;
                else ++*types;
            } else if (name == "first-child") {
                c->firstChild = true;
                ++*classes;
            } else if (name == "last-child") {
                c->lastChild = true;
                ++*classes;
            } else if (name == "root") {
                c->root = true;
                ++*classes;
            } else if (std::any_of(std::begin(kStates), std::end(kStates), [&](const char* p) { return name == p; })) {
                c->never = true;
                ++*classes;
            } else {
                return false;
            }
        } else {
            break;
        }
    }
    // False when nothing was read, which is how an empty selector, a leading '>' and a trailing
    // one as in "g >" are all refused.
    return *at > start;
}

// One selector of a list; false when it holds what is not read.
bool ReadSelector(std::string_view text, Selector* out) {
    const std::string_view s = Trim(text);
    uint32_t ids = 0, classes = 0, types = 0;
    size_t at = 0;
    while (true) {
        Compound c;
        if (!ReadCompound(s, &at, &c, &ids, &classes, &types)) return false;
        out->compounds.push_back(std::move(c));
        if (out->compounds.size() > kMaxCompounds) return false;
        // Tells whether spaces follow the compound. With none, and no '>', what stands here is a
        // character that ReadCompound could not take, and the selector is refused.
        const size_t before = at;
        while (at < s.size() && IsSpace(s[at])) ++at;
        if (at >= s.size()) break;
        char combinator = ' ';
        if (s[at] == '>') {
            combinator = '>';
            ++at;
            while (at < s.size() && IsSpace(s[at])) ++at;
        } else if (s[at] == '+' || s[at] == '~' || at == before) {
            return false;  // sibling combinators are not read
        }
        // combinators[i] stands between compounds i and i + 1, so there is one fewer of them than
        // of compounds. SelectorMatches relies on this.
        out->combinators.push_back(combinator);
    }
    // Three fields of ten bits, so that one comparison of numbers ranks ids over classes over
    // types. "#a .b rect" gives 1048576 + 1024 + 1 = 1049601. The cap at 1023 keeps a field from
    // carrying into the next: 1024 classes must not count as an id.
    out->specificity = (std::min(ids, 1023u) << 20) | (std::min(classes, 1023u) << 10) | std::min(types, 1023u);
    return true;
}

// ---- Matching -----------------------------------------------------------------------

bool IsElement(const pugi::xml_node& node) { return node.type() == pugi::node_element; }

pugi::xml_node ElementSibling(pugi::xml_node node, bool next) {
    do {
        // Moves before it tests, so the node itself is never the answer. Text and comments between
        // elements are passed over, and a null node comes back when no element is left.
        node = next ? node.next_sibling() : node.previous_sibling();
    } while (node && !IsElement(node));
    return node;
}

// Whether the class attribute's list holds the name.
bool HasClass(const pugi::xml_node& node, std::string_view name) {
    std::string_view list = node.attribute("class").value();
    while (!list.empty()) {
        size_t start = 0;
        while (start < list.size() && IsSpace(list[start])) ++start;
        size_t end = start;
        while (end < list.size() && !IsSpace(list[end])) ++end;
        // The length test keeps the empty piece after trailing spaces from counting as a name.
        if (list.substr(start, end - start) == name && end > start) return true;
        list.remove_prefix(end);
    }
    return false;
}

bool AttributeMatches(const pugi::xml_node& node, const StyleSheet::AttributeTest& test) {
    const pugi::xml_attribute a = node.attribute(test.name.c_str());
    // A missing attribute fails each operator; one that is present but empty can still match
    // [x=""].
    if (!a) return false;
    const std::string_view v = a.value(), want = test.value;
    switch (test.op) {
        case 0: return true;
        case '=': return v == want;
        // Every text starts with, ends with and contains the empty string, so without the test for
        // an empty value these three operators would match any element that has the attribute.
        case '^': return !want.empty() && v.starts_with(want);
        case '$': return !want.empty() && v.ends_with(want);
        case '*': return !want.empty() && v.find(want) != std::string_view::npos;
        // With the value "en" this takes "en" and "en-GB" but not "english", as the character
        // after the prefix has to be '-'.
        case '|': return v == want || (v.size() > want.size() && v.starts_with(want) && v[want.size()] == '-');
        case '~': {
            if (want.empty()) return false;
            for (size_t at = 0; at <= v.size();) {
                // The last word has no space after it, so its end is cut to the length; `at` then
                // becomes one more than the length and the loop stops.
                const size_t end = std::min(v.find_first_of(" \t\n\r\f", at), v.size());
                if (v.substr(at, end - at) == want) return true;
                at = end + 1;
            }
            return false;
        }
        default: return false;
    }
}

bool CompoundMatches(const Compound& c, const pugi::xml_node& node) {
    if (c.never) return false;
    // Type, id and class names are compared as written, with case, as XML names are.
    if (!c.type.empty() && c.type != node.name()) return false;
    if (!c.id.empty() && c.id != node.attribute("id").value()) return false;
    for (const std::string& name : c.classes) {
        if (!HasClass(node, name)) return false;
    }
    for (const StyleSheet::AttributeTest& test : c.attributes) {
        if (!AttributeMatches(node, test)) return false;
    }
    // First means that no element comes before it; text in front of it does not count.
    if (c.firstChild && ElementSibling(node, false)) return false;
    if (c.lastChild && ElementSibling(node, true)) return false;
    // The root's parent is the document node, which is not an element.
    if (c.root && IsElement(node.parent())) return false;
    return true;
}

// Whether the selector matches the element: its last compound the element,
// the others its ancestors as the combinators say. A table over the
// ancestors, so that descendant combinators cost the depth times the
// compounds at the most, never a search of every way to place them.
bool SelectorMatches(const Selector& s, const pugi::xml_node& element) {
    // Needs at least one compound, which ReadSelector guarantees on success.
    const size_t n = s.compounds.size();
    if (!CompoundMatches(s.compounds[n - 1], element)) return false;
    if (n == 1) return true;
    std::vector<pugi::xml_node> chain;  // the element, then its ancestors
    for (pugi::xml_node up = element; IsElement(up); up = up.parent()) chain.push_back(up);
    // placed[k]: the compounds from i on match with compound i at chain[k].
    std::vector<char> placed(chain.size(), 0), next(chain.size(), 0);
    // Compound n - 1 was matched against the element above, so the table starts with that one
    // place filled.
    placed[0] = 1;
    // Take "svg > g rect" on a rect in g in g in svg. For "g", placed becomes 0,1,1,0. For "svg
    // >", only chain[3] is an svg, and placed[2] just below it is set, so it matches. Settling for
    // the nearest g would have missed this.
    for (size_t i = n - 1; i-- > 0;) {
        const bool child = s.combinators[i] == '>';
        bool any = false, before = placed[0] != 0;  // before: placed somewhere below k
        // The swap leaves an old row in next, and k starts at 1, so slot 0 has to be cleared by
        // hand: only the last compound may sit on the element itself.
        next[0] = 0;
        for (size_t k = 1; k < chain.size(); ++k) {
            next[k] = (child ? placed[k - 1] != 0 : before) && CompoundMatches(s.compounds[i], chain[k]);
            any = any || next[k];
            // Updated after next[k] is set, so `before` covers only places strictly below k and
            // one element cannot serve as its own ancestor.
            before = before || placed[k];
        }
        // A compound with no place at all ends the search early; getting through every compound
        // therefore means that the selector matches.
        if (!any) return false;
        placed.swap(next);
    }
    return true;
}

}  // namespace

int PropertyIndex(std::string_view name, bool attribute) {
    for (int i = 0; i < kPropertyCount; ++i) {
        // The index in kPropertyNames is the Property value, so the two must keep the same order.
        // kXmlSpace is known only as an attribute, and a declaration of it is treated as unknown.
        if (kPropertyNames[i] == name) return i == kXmlSpace && !attribute ? -1 : i;
    }
    return -1;
}

// ---- Declarations --------------------------------------------------------------------

namespace {

// The text of a block's declaration that starts at *at, up to the ';' that
// ends it outside strings and brackets (or the block's end); *at past it.
std::string_view NextDeclaration(std::string_view block, size_t* at) {
    // The caller's position may end up one past the block's length, so callers loop while it is
    // less than the size and never index with it unchecked.
    size_t end = FindOutside(block, *at, ";");
    if (end == std::string_view::npos) end = block.size();
    const std::string_view item = block.substr(*at, end - *at);
    *at = end + 1;
    return item;
}

// The declarations of a block without comments, appended to `out`.
void AppendDeclarations(std::string_view all, std::vector<Declaration>* out) {
    for (size_t at = 0; at < all.size();) {
        const std::string_view item = NextDeclaration(all, &at);
        // Only the first colon divides name from value; later ones, as in a URL, belong to the
        // value.
        const size_t colon = item.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = Trim(item.substr(0, colon));
        const bool lower = std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        // The lowered copy is made only for names with capitals, and lives until this call
        // returns, which is long enough because only an index is kept.
        const int property = PropertyIndex(lower ? name : std::string_view(LowerAscii(name)), false);
        if (property < 0) continue;
        std::string_view value = Trim(item.substr(colon + 1));
        bool important = false;
        if (const size_t bang = value.rfind('!'); bang != std::string_view::npos) {
            // "red ! important" gives the value "red" with the flag set. Any other word after the
            // last '!' leaves the value whole.
            if (LowerAscii(Trim(value.substr(bang + 1))) == "important") {
                important = true;
                value = Trim(value.substr(0, bang));
            }
        }
        if (value.empty()) continue;
        // The value is a view into the block, so the block's text must outlive the declarations.
        // Repeats of a property are all kept, in the order written.
        out->push_back(Declaration{static_cast<Property>(property), value, important});
    }
}

// A selector of one id, one class or one type alone, written without
// escapes ("#logo", ".st0", "rect"): its kind and name; false for another.
bool SimpleSelector(std::string_view text, char* kind, std::string_view* name) {
    *kind = !text.empty() && (text[0] == '#' || text[0] == '.') ? text[0] : 't';
    *name = *kind == 't' ? text : text.substr(1);
    // "*", ".a.b", "g rect" and "rect:hover" fail here and go through ReadSelector.
    return !name->empty() && std::all_of(name->begin(), name->end(), IsNameChar);
}

}  // namespace

std::vector<Declaration> ParseDeclarations(std::string_view block, std::string* storage) {
    std::vector<Declaration> out;
    std::string_view all = block;
    if (block.find("/*") != std::string_view::npos) {
        if (std::string stripped = WithoutComments(block); stripped != block) {
            *storage = std::move(stripped);
            all = *storage;
        }
    }
    AppendDeclarations(all, &out);
    return out;
}

std::string WithoutDeclarations(std::string_view block, std::initializer_list<Property> properties) {
    std::string out;
    for (size_t at = 0; at < block.size();) {
        const std::string_view item = NextDeclaration(block, &at);
        const size_t colon = item.find(':');
        const int property =
            colon == std::string_view::npos ? -1 : PropertyIndex(LowerAscii(Trim(item.substr(0, colon))), false);
        // An unknown property has the index -1, is in no list and so stays. Empty items go:
        // "fill:red;;stroke:blue" without fill becomes "stroke:blue".
        if (std::find(properties.begin(), properties.end(), property) != properties.end() || Trim(item).empty())
            continue;
        if (!out.empty()) out += ';';
        out += item;
    }
    return out;
}

// ---- The sheet -----------------------------------------------------------------------

void StyleSheet::AddCopy(std::string text) {
    // Each text sits in its own allocation, so views into it hold when texts_ grows. This is the
    // way in for a sheet whose text does not outlive the StyleSheet; Add keeps views of what it is
    // given unless it had to strip comments.
    texts_.push_back(std::make_unique<const std::string>(std::move(text)));
    Add(*texts_.back());
}

void StyleSheet::Add(std::string_view sheet) {
    std::string_view all = sheet;
    if (sheet.find("/*") != std::string_view::npos) {
        texts_.push_back(std::make_unique<const std::string>(WithoutComments(sheet)));
        all = *texts_.back();
    }
    // New rules make the tables out of date; the next Match builds them again.
    indexed_ = false;
    // Room for as many rules and declarations as it may hold, made once.
    rules_.reserve(rules_.size() + static_cast<size_t>(std::count(all.begin(), all.end(), '{')));
    // Colons in selectors and URLs are counted too, so this can only be too much room, which does
    // no harm.
    declarations_.reserve(declarations_.size() + static_cast<size_t>(std::count(all.begin(), all.end(), ':')));
    for (size_t at = 0; at < all.size();) {
        while (at < all.size() && IsSpace(all[at])) ++at;
        if (at >= all.size()) break;
        // The markers that hid a sheet from old browsers are not part of it.
        if (all.compare(at, 4, "<!--") == 0 || all.compare(at, 3, "-->") == 0) {
            at += all[at] == '<' ? 4 : 3;
            continue;
        }
        if (all[at] == '@') {
            size_t name = at + 1;
            const std::string keyword = "@" + LowerAscii(Identifier(all, &name));
            // An at-rule ends at its ';' or with its block. BlockEnd counts nested braces, so
            // "@media print { a { fill:red } }" is passed over as one piece and the rules within
            // it do not apply.
            const size_t stop = FindOutside(all, at, ";{");
            const size_t end = stop == std::string_view::npos ? all.size()
                               : all[stop] == ';'             ? stop
                                                              : BlockEnd(all, stop);
            if (keyword != "@charset" && atRulesLeftOut++ == 0) firstAtRule = keyword;
            at = end + 1;
            continue;
        }
        const size_t open = FindOutside(all, at, "{");
        // Text after the last block with no '{' of its own is dropped.
        if (open == std::string_view::npos) break;
        const size_t close = BlockEnd(all, open);
        AddRule(all.substr(at, open - at), all.substr(open + 1, close > open ? close - open - 1 : 0));
        at = close + 1;
    }
}

void StyleSheet::AddRule(std::string_view prelude, std::string_view block) {
    const std::string_view trimmed = Trim(prelude);
    char kind = 0;
    std::string_view name;
    if (SimpleSelector(trimmed, &kind, &name)) {
        // Nearly every rule the drawing programs write: read without a Selector.
        const auto first = static_cast<uint32_t>(declarations_.size());
        // Written straight into the shared array and counted by the growth, so a rule is just a
        // first index and a count.
        AppendDeclarations(block, &declarations_);  // the sheet's text holds no comments
        const auto count = static_cast<uint32_t>(declarations_.size()) - first;
        if (count == 0) return;
        const KeyKind key = kind == '#' ? KeyKind::kId : kind == '.' ? KeyKind::kClass : KeyKind::kType;
        const uint32_t specificity = kind == '#' ? 1u << 20 : kind == '.' ? 1u << 10 : 1u;
        // A rule's order is its index in rules_; the index tables and Match use the one for the
        // other. The -1 says that the key is the entire selector.
        rules_.push_back(Rule{name, first, count, static_cast<uint32_t>(rules_.size()), specificity, -1, key});
        return;
    }
    std::vector<Selector> selectors;
    // The test is <= so that the empty piece after a trailing comma, as in "a,", is still read and
    // refused.
    for (size_t at = 0; at <= prelude.size();) {
        size_t end = FindOutside(prelude, at, ",");
        if (end == std::string_view::npos) end = prelude.size();
        Selector s;
        // One selector of a list not read leaves the whole rule out, as CSS does.
        if (!ReadSelector(prelude.substr(at, end - at), &s)) {
            if (rulesLeftOut++ == 0) firstRule = std::string(Trim(prelude.substr(0, 80)));
            return;
        }
        selectors.push_back(std::move(s));
        at = end + 1;
    }
    // The declarations are appended only once the whole list has been read, so a refused rule
    // leaves none behind. All selectors of the list share this one run.
    const auto first = static_cast<uint32_t>(declarations_.size());
    AppendDeclarations(block, &declarations_);
    const auto count = static_cast<uint32_t>(declarations_.size()) - first;
    if (count == 0) return;
    for (Selector& s : selectors) {
        // Rules are filed by their last compound, as that is the one the element itself must
        // match. An id is preferred to a class and a class to a type, which keeps the candidates
        // few.
        const Compound& c = s.compounds.back();
        const KeyKind key = !c.id.empty()        ? KeyKind::kId
                            : !c.classes.empty() ? KeyKind::kClass
                            : !c.type.empty()    ? KeyKind::kType
                                                 : KeyKind::kUniversal;
        rules_.push_back(Rule{{},
                              first,
                              count,
                              static_cast<uint32_t>(rules_.size()),
                              s.specificity,
                              static_cast<int32_t>(selectors_.size()),
                              key});
        selectors_.push_back(std::move(s));
    }
}

std::string_view StyleSheet::KeyName(const Rule& rule) const {
    if (rule.selector < 0) return rule.key;
    const Compound& c = selectors_[static_cast<size_t>(rule.selector)].compounds.back();
    return rule.kind == KeyKind::kId      ? std::string_view(c.id)
           : rule.kind == KeyKind::kClass ? std::string_view(c.classes.front())
                                          : std::string_view(c.type);
}

void StyleSheet::MakeIndex() const {
    universal_.clear();
    next_.assign(rules_.size(), 0);
    // Rules with one key form a chain in order: next_ holds the following rule's index plus one, 0
    // ending it, and last_, read at the chain's first rule, its tail. For ".a" in rules 0 and 3
    // the slot holds 1, next_[0] is 4 and next_[3] is 0.
    last_.assign(rules_.size(), 0);
    size_t counts[3] = {0, 0, 0};
    for (const Rule& rule : rules_) {
        if (rule.kind != KeyKind::kUniversal) ++counts[static_cast<int>(rule.kind)];
    }
    // This order must follow the values of KeyKind, which pick the table here and below.
    std::vector<Slot>* tables[3] = {&byId_, &byClass_, &byType_};
    for (int k = 0; k < 3; ++k) {
        // At most half full.
        size_t size = 8;
        while (size < 2 * counts[k]) size *= 2;
        // Sizes are powers of two so that a mask can replace the remainder: 5 rules need 10 slots
        // and get 16. The free slots are also what ends a search for a name that is not there.
        tables[k]->assign(counts[k] == 0 ? 0 : size, Slot{});
    }
    const std::hash<std::string_view> hash;
    for (const Rule& rule : rules_) {
        if (rule.kind == KeyKind::kUniversal) {
            universal_.push_back(rule.order);
            continue;
        }
        // The names lie in the sheets' text and in the selectors, which no longer move.
        std::vector<Slot>& table = *tables[static_cast<int>(rule.kind)];
        const std::string_view name = KeyName(rule);
        const auto h = static_cast<uint32_t>(hash(name));
        for (size_t i = h & (table.size() - 1);; i = (i + 1) & (table.size() - 1)) {
            Slot& slot = table[i];
            if (slot.first == 0) {
                slot = Slot{h, rule.order + 1};
                last_[rule.order] = rule.order;
                break;
            }
            // The stored hash is compared first, so names are compared only when the hashes agree;
            // two names with one hash still get slots of their own.
            if (slot.hash == h && KeyName(rules_[slot.first - 1]) == name) {
                next_[last_[slot.first - 1]] = rule.order + 1;
                last_[slot.first - 1] = rule.order;
                break;
            }
        }
    }
    indexed_ = true;
}

void StyleSheet::Take(const std::vector<Slot>& table, std::string_view name, std::vector<uint32_t>* out) const {
    // Without this test the mask of an empty table would wrap round and index past it.
    if (table.empty()) return;
    const auto h = static_cast<uint32_t>(std::hash<std::string_view>()(name));
    for (size_t i = h & (table.size() - 1); table[i].first != 0; i = (i + 1) & (table.size() - 1)) {
        if (table[i].hash == h && KeyName(rules_[table[i].first - 1]) == name) {
            for (uint32_t rule = table[i].first; rule != 0; rule = next_[rule - 1]) out->push_back(rule - 1);
            return;
        }
    }
}

void StyleSheet::Match(const pugi::xml_node& element, std::vector<Applied>* out) const {
    // The results point into declarations_, so they hold only until the next Add, which may move
    // that array.
    out->clear();
    if (rules_.empty()) return;
    if (!indexed_) MakeIndex();
    // The candidates and matches reuse members to save allocations, so although this method is
    // const, two calls on one sheet must not overlap.
    std::vector<uint32_t>& candidates = candidates_;
    candidates.clear();
    if (!byId_.empty()) {
        if (const char* id = element.attribute("id").value(); *id != '\0') Take(byId_, id, &candidates);
    }
    if (!byClass_.empty()) {
        const std::string_view list = element.attribute("class").value();
        for (size_t at = 0; at < list.size();) {
            while (at < list.size() && IsSpace(list[at])) ++at;
            size_t end = at;
            while (end < list.size() && !IsSpace(list[end])) ++end;
            if (end > at) Take(byClass_, list.substr(at, end - at), &candidates);
            at = end;
        }
    }
    if (!byType_.empty()) Take(byType_, element.name(), &candidates);
    candidates.insert(candidates.end(), universal_.begin(), universal_.end());
    // A class named twice in the list finds its rules twice.
    std::sort(candidates.begin(), candidates.end());
    // Removing repeats needs the sort above. Without it, class="a a" would apply the rules of .a
    // twice.
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<const Rule*>& matched = matched_;
    matched.clear();
    for (uint32_t index : candidates) {
        const Rule& rule = rules_[index];
        // A rule without a Selector was found by its whole selector and needs no further test; for
        // the others the key proves only a part of the last compound.
        if (rule.selector < 0 || SelectorMatches(selectors_[static_cast<size_t>(rule.selector)], element))
            matched.push_back(&rule);
    }
    // Weakest first, so that a caller who applies the results in turn ends with the winner. Equal
    // specificity falls back to the order in the sheets, where the later rule wins.
    std::stable_sort(matched.begin(), matched.end(), [](const Rule* a, const Rule* b) {
        return a->specificity != b->specificity ? a->specificity < b->specificity : a->order < b->order;
    });
    for (const Rule* rule : matched) {
        // One number that sorts as the comparison above does: specificity in the high half, order
        // in the low. A class rule of order 3 ranks as 1024 * 2^32 + 3. Importance is not part of
        // it and stays with the declaration.
        const uint64_t rank = (uint64_t{rule->specificity} << 32) | rule->order;
        // Declarations of one rule share a rank, so among them only their place in *out tells the
        // later from the earlier.
        for (uint32_t i = 0; i < rule->count; ++i) out->push_back(Applied{&declarations_[rule->first + i], rank});
    }
}

}  // namespace standin::svg
