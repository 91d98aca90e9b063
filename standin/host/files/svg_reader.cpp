// ReadSvg: the SVG text parsed as XML, then read into the document
// (svg_reader.h holds the reader's contract and lists its files).
#include <pugixml.hpp>

#include <string>

#include "room.h"
#include "svg_reader.h"

namespace standin {

bool ReadSvg(const std::string& text, Document* doc, std::string* error, std::string* warning) {
    *doc = Document{};
    if (warning) warning->clear();
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed =
        xml.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed) {
        if (error)
            *error = std::string("not well-formed XML at byte ") + std::to_string(parsed.offset) + ": " +
                     parsed.description();
        return false;
    }
    try {
        svg::Reader reader(doc);
        reader.Read(xml.document_element());
        if (warning) *warning = reader.Warning();
        return true;
    } catch (const svg::SvgError& e) {
        if (error) *error = e.what();
    }
    *doc = Document{};
    return false;
}

}  // namespace standin
