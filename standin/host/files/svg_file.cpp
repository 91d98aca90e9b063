// ReadSvgFile: a regular file or a pipe read whole within kMaxSvgBytes, a
// gzip-compressed one (.svgz) inflated within the same bound, then read as
// SVG text (svg_reader.h), its warning naming the linked images that are not
// there. A folder or a device is refused before a byte of it is read.
// Divisions: the bound; the file's bytes; the gzip stream; ReadSvgFile.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "room.h"

namespace standin {
namespace {

// ---- The bound -------------------------------------------------------------------

// The most a file may hold, read or unpacked: far above the largest drawings
// (a 200 000-path drawing is some 30 MB).
constexpr size_t kMaxSvgBytes = size_t{256} << 20;
size_t gMaxBytes = kMaxSvgBytes;

// Bytes gathered within the bound: into the room made for them (a regular
// file's size, a gzip stream's own estimate) and, past it, into blocks of 256 kB
// joined once at the end. Growing one string by doubling would hold the old and
// the new room together and leave each step's room touched in the heap: three
// times the bytes at the bound.
class Gathered {
public:
    explicit Gathered(std::string* bytes) : bytes_(bytes), size_(bytes->size()) {}

    // False when the bytes would pass the bound.
    bool Append(const char* data, size_t size) {
        if (size_ + size > gMaxBytes) return false;
        size_ += size;
        if (blocks_.empty() && bytes_->size() + size <= bytes_->capacity()) {
            bytes_->append(data, size);
            return true;
        }
        while (size > 0) {
            if (blocks_.empty() || blocks_.back().size() == kBlock) blocks_.emplace_back().reserve(kBlock);
            const size_t part = std::min(size, kBlock - blocks_.back().size());
            blocks_.back().append(data, part);
            data += part;
            size -= part;
        }
        return true;
    }

    // The blocks joined to the bytes.
    void Finish() {
        if (blocks_.empty()) return;
        bytes_->reserve(size_);
        for (std::string& block : blocks_) {
            bytes_->append(block);
            std::string().swap(block);
        }
        blocks_.clear();
    }

private:
    static constexpr size_t kBlock = size_t{256} << 10;
    std::string* bytes_;
    size_t size_;
    std::vector<std::string> blocks_;
};

std::string Megabytes(size_t bytes) {
    if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

// ---- The file's bytes ------------------------------------------------------------

// The file's bytes, at most the bound; false with the reason.
bool ReadBytes(const std::string& path, std::string* bytes, std::string* error) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        *error = path + " is a folder, not an SVG file";
        return false;
    }
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        *error = path + " is a device, not an SVG file";
        return false;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct Close {
        int fd;
        ~Close() { close(fd); }
    } closing{fd};
    // What was opened is what was asked about (not swapped for a device meanwhile).
    if (fstat(fd, &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode))) {
        *error = path + " is not an SVG file";
        return false;
    }
    const std::string tooLarge =
        path + ": the file is larger than " + Megabytes(gMaxBytes) + ", more than any drawing holds";
    bytes->clear();
    if (S_ISREG(st.st_mode)) {
        if (static_cast<uint64_t>(st.st_size) > gMaxBytes) {
            *error = tooLarge;
            return false;
        }
        // Read into a string of the file's size: growing by doubling takes fresh memory three times over.
        bytes->reserve(static_cast<size_t>(st.st_size));
    }
    Gathered gathered(bytes);
    char chunk[1 << 16];
    while (true) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *error = "cannot read " + path + ": " + std::strerror(errno);
            return false;
        }
        if (got == 0) break;
        if (!gathered.Append(chunk, static_cast<size_t>(got))) {
            *error = tooLarge;
            return false;
        }
    }
    gathered.Finish();
    return true;
}

// ---- The gzip stream ---------------------------------------------------------------

bool IsGzip(const std::string& bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

// The gzip stream's first member inflated, at most the bound; false with the reason.
bool Inflate(const std::string& packed, std::string* text, std::string* error) {
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
        *error = "a compressed SVG (.svgz) that does not unpack: not enough memory";
        return false;
    }
    struct End {
        z_stream* z;
        ~End() { inflateEnd(z); }
    } ending{&z};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());  // within the bound, below 4 GB
    // The size the stream's trailer gives (modulo 4 GB), room for it made
    // once where it is within the bound.
    text->clear();
    if (packed.size() >= 18) {
        size_t size = 0;
        for (int i = 0; i < 4; ++i)
            size |= size_t{static_cast<unsigned char>(packed[packed.size() - 4 + static_cast<size_t>(i)])} << (8 * i);
        text->reserve(std::min(size, gMaxBytes));
    }
    Gathered gathered(text);
    int status = Z_OK;
    char chunk[1 << 16];
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        if (!gathered.Append(chunk, sizeof chunk - z.avail_out)) {
            *error = "the compressed SVG (.svgz) unpacks to more than " + Megabytes(gMaxBytes) +
                     ", more than any drawing holds";
            return false;
        }
        if (status == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    if (status != Z_STREAM_END) {
        *error = "a compressed SVG (.svgz) that does not unpack whole";
        return false;
    }
    gathered.Finish();
    return true;
}

}  // namespace

// ---- ReadSvgFile ------------------------------------------------------------------

namespace detail {
void SetSvgFileBound(size_t bytes) { gMaxBytes = bytes == 0 ? kMaxSvgBytes : bytes; }
}  // namespace detail

bool ReadSvgFile(const std::string& path, Document* doc, std::string* error, std::string* warning) {
    std::string reason, dropped;
    try {
        std::string text;
        if (!ReadBytes(path, &text, &reason)) {
            *doc = Document{};
            if (error) *error = reason;
            return false;
        }
        if (IsGzip(text)) {
            std::string inflated;
            if (!Inflate(text, &inflated, &reason)) {
                *doc = Document{};
                if (error) *error = path + ": " + reason;
                return false;
            }
            text = std::move(inflated);
        }
        if (!ReadSvg(std::move(text), doc, &reason, &dropped)) {
            if (error) *error = path + ": " + reason;
            return false;
        }
    } catch (const std::bad_alloc&) {
        *doc = Document{};
        if (error) *error = path + ": not enough memory to open the drawing";
        return false;
    }
    // What the print job will not find is said now, while the drawing can still be mended.
    if (const std::string missing = MissingImages(*doc, path); !missing.empty())
        dropped += (dropped.empty() ? "" : "; ") + missing;
    if (!dropped.empty()) {
        if (warning) *warning = path + ": " + dropped;
        else std::fprintf(stderr, "plexhost: warning: %s: %s\n", path.c_str(), dropped.c_str());
    }
    return true;
}

}  // namespace standin
