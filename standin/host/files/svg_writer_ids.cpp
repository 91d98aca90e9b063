// How a written SVG file names things: its ids, each written once (an art's
// name, a definition's id, or one made from it where that one is taken), and
// a kept element's references rewritten as the file writes them (ids as
// written, relative links from the folder written into), with the matrices
// that place what is written. The scans of a kept element's text for the ids
// it declares, the prefixes it uses and what it refers to are templates in
// svg_writer.h.
// Divisions: ids; references.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "svg_writer.h"

namespace standin::svg_writer {

// ---- Ids -------------------------------------------------------------------------

std::string Ids::Take(const std::string& id) {
    if (written_.insert(id).second) return id;
    return Made(id);
}

std::string Ids::Made(const std::string& base) {
    for (uint64_t n = next_[base] < 2 ? 2 : next_[base];; ++n) {
        std::string id = base + "-" + std::to_string(n);
        if (known_.count(id) != 0 || !written_.insert(id).second) continue;
        next_[base] = n + 1;
        known_.insert(id);
        return id;
    }
}

// ---- References ----------------------------------------------------------------------

// The matrix that undoes m; false where m has no inverse.
bool Inverse(const double m[6], double out[6]) {
    const double det = m[0] * m[3] - m[1] * m[2];
    if (det == 0 || !std::isfinite(det)) return false;
    const double inverse[6] = {m[3] / det,
                               -m[1] / det,
                               -m[2] / det,
                               m[0] / det,
                               (m[2] * m[5] - m[3] * m[4]) / det,
                               (m[1] * m[4] - m[0] * m[5]) / det};
    std::copy(inverse, inverse + 6, out);
    return true;
}

// First m, then n.
void Then(const double m[6], const double n[6], double out[6]) {
    const double product[6] = {n[0] * m[0] + n[2] * m[1],        n[1] * m[0] + n[3] * m[1],
                               n[0] * m[2] + n[2] * m[3],        n[1] * m[2] + n[3] * m[3],
                               n[0] * m[4] + n[2] * m[5] + n[4], n[1] * m[4] + n[3] * m[5] + n[5]};
    std::copy(product, product + 6, out);
}

namespace {

// Whether an href names a file by a relative path (not a fragment, a data
// URL, an absolute path or a URL with a scheme).
bool IsRelativeLink(std::string_view href) {
    if (href.empty() || href[0] == '#' || href[0] == '/') return false;
    const size_t colon = href.find(':');
    const size_t slash = href.find('/');
    return colon == std::string_view::npos || (slash != std::string_view::npos && slash < colon);
}

}  // namespace

std::string Rewrite::Id(const std::string& id) const {
    const auto it = definitions->find(id);
    return it == definitions->end() ? id : it->second;
}

std::string Rewrite::Link(const std::string& href) const {
    namespace fs = std::filesystem;
    if (!rebase || !IsRelativeLink(href)) return href;
    const size_t cut = href.find_first_of("?#");
    const fs::path file = (from / href.substr(0, cut)).lexically_normal();
    fs::path relative = file.lexically_relative(to);
    const std::string rest = cut == std::string::npos ? std::string() : href.substr(cut);
    if (relative.empty()) return file.string() + rest;
    return relative.string() + rest;
}

std::string Rewrite::Value(const char* name, std::string_view value) const {
    if (std::strcmp(name, "href") == 0 || std::strcmp(name, "xlink:href") == 0) {
        if (value.size() > 1 && value[0] == '#') return "#" + Id(std::string(value.substr(1)));
        return Link(std::string(value));
    }
    std::string out;
    size_t from = 0;
    for (size_t at = value.find("url(#"); at != std::string_view::npos; at = value.find("url(#", at + 5)) {
        const size_t close = value.find(')', at);
        if (close == std::string_view::npos) break;
        std::string_view id = value.substr(at + 5, close - at - 5);
        while (!id.empty() && (id.back() == ' ' || id.back() == '"' || id.back() == '\'')) id.remove_suffix(1);
        out.append(value.substr(from, at - from)).append("url(#").append(Id(std::string(id))).append(")");
        from = close + 1;
    }
    if (from == 0) return std::string(value);
    out.append(value.substr(from));
    return out;
}

}  // namespace standin::svg_writer
