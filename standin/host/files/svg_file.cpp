// ReadSvgFile: the file read whole, a gzip-compressed one (.svgz) inflated,
// then read as SVG text (svg_reader.h).
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "room.h"

namespace standin {
namespace {

// The gzip stream inflated, at most kMaxInflated bytes; false when it is not whole.
constexpr size_t kMaxInflated = size_t{1} << 31;
bool Inflate(const std::string& packed, std::string* text) {
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(std::min(packed.size(), size_t{UINT32_MAX}));
    text->clear();
    int status = Z_OK;
    char chunk[1 << 16];
    while (status == Z_OK && text->size() < kMaxInflated) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        text->append(chunk, sizeof chunk - z.avail_out);
        if (status == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    return status == Z_STREAM_END;
}

}  // namespace

bool ReadSvgFile(const std::string& path, Document* doc, std::string* error, std::string* warning) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *doc = Document{};
        if (error) *error = "cannot open " + path;
        return false;
    }
    // Read whole into a string of the file's size: a string stream grows by
    // doubling and copies again at the end, fresh memory three times over.
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0 && in) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<size_t>(in.gcount()));
    } else {
        // No size to ask (a pipe): as it comes.
        in.clear();
        std::ostringstream whole;
        whole << in.rdbuf();
        text = whole.str();
    }
    // gzip's magic bytes: a compressed SVG (.svgz).
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0x1f &&
        static_cast<unsigned char>(text[1]) == 0x8b) {
        std::string inflated;
        if (!Inflate(text, &inflated)) {
            *doc = Document{};
            if (error) *error = path + ": a compressed SVG (.svgz) that does not unpack whole";
            return false;
        }
        text = std::move(inflated);
    }
    std::string dropped;
    if (!ReadSvg(text, doc, error, &dropped)) {
        if (error) *error = path + ": " + *error;
        return false;
    }
    if (!dropped.empty()) {
        if (warning) *warning = path + ": " + dropped;
        else std::fprintf(stderr, "plexhost: warning: %s: %s\n", path.c_str(), dropped.c_str());
    }
    return true;
}

}  // namespace standin
