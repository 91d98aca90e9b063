// What the SVG reader keeps of elements for the writer (svg_reader.h): an
// element's copy as SVG text, with what the style sheets gave it written
// into its style attributes (the saved file has no sheet), and the elements
// a kept copy or a kept marker, mask or filter refers to by id (an href of
// "#id", url(#id) in any value), kept in the document's definitions with
// what they refer to in turn.
#include <pugixml.hpp>

#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>

#include "svg_names.h"
#include "svg_reader.h"

namespace standin::svg {
namespace {

// Calls found(id) for every id of this file the attribute refers to.
template <class Found>
void ReferencesIn(const pugi::xml_attribute& a, const Found& found) {
    const std::string_view value = a.value();
    if (std::strcmp(a.name(), "href") == 0 || std::strcmp(a.name(), "xlink:href") == 0) {
        if (value.size() > 1 && value[0] == '#') found(std::string(value.substr(1)));
        return;
    }
    for (size_t at = value.find("url("); at != std::string_view::npos; at = value.find("url(", at + 4)) {
        std::string id, rest;
        if (ParseUrl(std::string(value.substr(at)), &id, &rest) && !id.empty()) found(id);
    }
}

// The rules of the style sheets that match `source`, written before its own
// style attribute in `copy`, so that the copy draws as the element did.
void WriteSheetInto(const pugi::xml_node& source, pugi::xml_node copy, ReadContext& context) {
    context.sheet.Match(source, &context.applied);
    if (context.applied.empty()) return;
    std::string style;
    for (const StyleSheet::Applied& rule : context.applied) {
        const Declaration& d = *rule.declaration;
        style +=
            std::string(kPropertyNames[d.property]) + ":" + std::string(d.value) + (d.important ? " !important;" : ";");
    }
    pugi::xml_attribute own = copy.attribute("style");
    if (!own) own = copy.append_attribute("style");
    own.set_value((style + own.value()).c_str());
}


// The element copied into `copy` with what the sheets gave it, less our
// own attributes and tags, which the art holds.
pugi::xml_node CopyInto(pugi::xml_document& copy, const pugi::xml_node& node, ReadContext& context) {
    pugi::xml_node element = copy.append_copy(node);
    if (!context.sheet.Empty()) {
        // The copy and the element side by side, as they are alike.
        for (pugi::xml_node from = node, to = element; from;) {
            if (from.type() == pugi::node_element) WriteSheetInto(from, to, context);
            if (from.first_child()) {
                from = from.first_child();
                to = to.first_child();
                continue;
            }
            while (from != node && !from.next_sibling()) {
                from = from.parent();
                to = to.parent();
            }
            if (from == node) break;
            from = from.next_sibling();
            to = to.next_sibling();
        }
    }
    for (pugi::xml_attribute a = element.first_attribute(); a;) {
        pugi::xml_attribute next = a.next_attribute();
        if (std::strncmp(a.name(), "plexant:", 8) == 0) element.remove_attribute(a);
        a = next;
    }
    while (element.remove_child(OwnName("tag").c_str())) {
    }
    return element;
}

std::string Printed(const pugi::xml_node& element) {
    std::ostringstream raw;
    element.print(raw, "", pugi::format_raw);
    return raw.str();
}

}  // namespace

// Keeps what the elements refer to, and what that refers to in turn, once each.
void ReadContext::KeepReferred(std::vector<pugi::xml_node> pending, const std::string& first) {
    std::vector<std::unique_ptr<pugi::xml_document>> held;
    const auto keep = [&](const std::string& id) {
        if (doc->definitions.count(id) != 0) return;
        const pugi::xml_node target = Find(id);
        if (!target) return;
        held.push_back(std::make_unique<pugi::xml_document>());
        const pugi::xml_node made = CopyInto(*held.back(), target, *this);
        doc->definitions.emplace(id, Printed(made));
        pending.push_back(made);
    };
    if (!first.empty()) keep(first);
    while (!pending.empty()) {
        const pugi::xml_node top = pending.back();
        pending.pop_back();
        // The element and everything inside it, without recursion.
        for (pugi::xml_node at = top; at;) {
            if (at.type() == pugi::node_element) {
                for (const pugi::xml_attribute a : at.attributes()) ReferencesIn(a, keep);
            }
            if (at.first_child()) {
                at = at.first_child();
                continue;
            }
            while (at != top && !at.next_sibling()) at = at.parent();
            at = at == top ? pugi::xml_node() : at.next_sibling();
        }
    }
}

std::string ReadContext::KeptCopy(const pugi::xml_node& node) {
    pugi::xml_document copy;
    pugi::xml_node element = CopyInto(copy, node, *this);
    // The xml:base its links are relative to, where an element around it gives it.
    if (!element.attribute("xml:base")) {
        for (pugi::xml_node up = node.parent(); up; up = up.parent()) {
            if (const pugi::xml_attribute base = up.attribute("xml:base")) {
                element.append_attribute("xml:base") = base.value();
                break;
            }
        }
    }
    KeepReferred({element}, std::string());
    return Printed(element);
}

void ReadContext::KeepDefinition(const std::string& id) { KeepReferred({}, id); }

}  // namespace standin::svg
