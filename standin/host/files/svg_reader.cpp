// ReadSvg: the SVG text made UTF-8 with its entities expanded, parsed as
// XML, named by namespace, then read into the document within the bounds on
// what a small file can make (svg_reader.h holds the reader's contract and
// lists its files).
// Divisions: the copies through <use>; ReadSvg.
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/document/room.h"
#include "host/runtime/host_state.h"
#include "room.h"
#include "svg_reader.h"
#include "svg_xml.h"

namespace standin::svg {
namespace {

// The host's locale as the languages systemLanguage is matched with: "de_CH"
// as "de-ch", then "de".
std::vector<std::string> HostLanguages() {
    std::string tag;
    for (const char c : detail::State().hostLocale) {
        if (c == '.' || c == '@') break;
        tag += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::vector<std::string> languages;
    if (tag.empty()) return languages;
    languages.push_back(tag);
    if (const size_t dash = tag.find('-'); dash != std::string::npos) languages.push_back(tag.substr(0, dash));
    return languages;
}

// The art an element makes: a group for what holds others, a path for a
// shape, a compound path and its paths for a path of several subpaths (by
// its movetos); text and images one each.
uint64_t ArtOf(const pugi::xml_node& node) {
    const char* name = node.name();
    if (std::strcmp(name, "path") == 0) {
        uint64_t movetos = 0;
        for (const char* c = node.attribute("d").value(); *c != '\0'; ++c) movetos += *c == 'M' || *c == 'm';
        return movetos > 1 ? movetos + 1 : 1;
    }
    static const char* const kOne[] = {"g",       "a",    "svg",      "switch",  "use",  "symbol", "rect",    "circle",
                                       "ellipse", "line", "polyline", "polygon", "text", "image",  "flowRoot"};
    for (const char* one : kOne) {
        if (std::strcmp(name, one) == 0) return 1;
    }
    return 0;
}

}  // namespace

// ---- The copies through <use> ------------------------------------------------------

void CheckUseCopies(const pugi::xml_node& svg, const ReadContext& context) {
    // What each element draws, counted once for each element and reused:
    // the elements (itself, what its drawn children draw and, for a <use>,
    // what its target draws) and the art they make. A <use> that leads back
    // into itself draws none. Without recursion: a file may nest deeper than
    // the stack.
    struct Drawn {
        uint64_t elements = 0, art = 0;
        void Add(const Drawn& more) {
            constexpr uint64_t kSaturated = uint64_t{1} << 62;
            elements = std::min(kSaturated, elements + more.elements);
            art = std::min(kSaturated, art + more.art);
        }
    };
    enum : uint8_t { kCounting = 1, kCounted = 2 };
    struct Count {
        uint8_t state = 0;
        Drawn drawn;
    };
    std::unordered_map<const void*, Count> counts;
    struct Frame {
        pugi::xml_node node, next;  // the next child to count
        bool targetDone;
        Drawn drawn;
    };
    std::vector<Frame> stack;
    uint64_t distinct = 0;
    Drawn total;
    // The next drawn child at or after `node`.
    auto drawnChild = [](pugi::xml_node node) {
        while (node && (node.type() != pugi::node_element || !IsDrawing(node))) node = node.next_sibling();
        return node;
    };
    auto enter = [&](const pugi::xml_node& node) {
        Count& count = counts[node.internal_object()];
        if (count.state == kCounted) stack.back().drawn.Add(count.drawn);
        if (count.state != 0) return;  // counted, or a loop
        count.state = kCounting;
        stack.push_back(Frame{node, drawnChild(node.first_child()), false, {1, ArtOf(node)}});
    };
    counts[svg.internal_object()].state = kCounting;
    stack.push_back(Frame{svg, drawnChild(svg.first_child()), false, {1, 0}});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next) {
            const pugi::xml_node child = top.next;
            top.next = drawnChild(child.next_sibling());
            enter(child);  // `top` is not used after this: the stack may have grown
            continue;
        }
        if (!top.targetDone) {
            top.targetDone = true;
            if (std::strcmp(top.node.name(), "use") == 0) {
                if (const pugi::xml_node target = context.Target(top.node)) enter(target);
                continue;
            }
        }
        Count& count = counts[top.node.internal_object()];
        count.state = kCounted;
        count.drawn = top.drawn;
        ++distinct;
        stack.pop_back();
        if (stack.empty()) total = count.drawn;
        else stack.back().drawn.Add(count.drawn);
    }
    if (total.elements > distinct && total.elements - distinct > kMaxUseCopies) {
        throw SvgError("<use> copies beyond " + std::to_string(kMaxUseCopies) + " elements (a file of " +
                       std::to_string(distinct) + " elements that its <use> elements draw again and again)");
    }
    if (total.art > kMaxArt) {
        throw SvgError("the drawing would make " + std::to_string(total.art) + " objects, more than " +
                       std::to_string(kMaxArt) + " (its <use> elements' copies among them)");
    }
}

}  // namespace standin::svg

// ---- ReadSvg ----------------------------------------------------------------------

namespace standin {

bool ReadSvg(std::string text, Document* doc, std::string* error, std::string* warning) {
    *doc = Document{};
    if (warning) warning->clear();
    std::string message;
    try {
        size_t replaced = 0;
        std::string utf8 = svg::TextAsUtf8(std::move(text), &replaced);
        svg::ExpandEntities(&utf8);
        size_t leftOut = 0;
        svg::LeaveOutNonXmlCharacters(&utf8, &leftOut);
        pugi::xml_document xml;
        const pugi::xml_parse_result parsed =
            xml.load_buffer_inplace(utf8.data(), utf8.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
        if (!parsed) {
            const auto offset = static_cast<size_t>(std::max<ptrdiff_t>(parsed.offset, 0));
            const size_t line =
                1 + static_cast<size_t>(std::count(utf8.begin(),
                                                   utf8.begin() + static_cast<ptrdiff_t>(std::min(offset, utf8.size())),
                                                   '\n'));
            if (error)
                *error = "not well-formed XML at byte " + std::to_string(parsed.offset) + " (line " +
                         std::to_string(line) + "): " + parsed.description();
            *doc = Document{};
            return false;
        }
        svg::Reader reader(doc, utf8);
        reader.context().languages = svg::HostLanguages();
        svg::NameByNamespace(xml.document_element(), reader.context());
        reader.Read(xml.document_element());
        detail::SelectWithAllItHolds(*doc);
        if (warning) {
            *warning = reader.Warning();
            if (replaced > 0) {
                *warning += std::string(warning->empty() ? "" : "; ") + std::to_string(replaced) +
                            (replaced == 1 ? " byte sequence" : " byte sequences") + " not UTF-8, read as U+FFFD";
            }
            if (leftOut > 0) {
                *warning += std::string(warning->empty() ? "" : "; ") + std::to_string(leftOut) +
                            (leftOut == 1 ? " character" : " characters") + " that XML does not allow left out";
            }
        }
        return true;
    } catch (const svg::SvgError& e) {
        message = e.what();
    } catch (const svg::SvgElementError& e) {
        message = std::string("the root <svg>: ") + e.what();
    } catch (const std::bad_alloc&) {
        message = "not enough memory to open the drawing";
    }
    if (error) *error = message;
    *doc = Document{};
    return false;
}

}  // namespace standin
