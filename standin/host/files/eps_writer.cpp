// The host's EPS writer: the document as encapsulated PostScript with DSC
// header comments, spot colours as custom colours (DocumentCustomColors,
// CMYKCustomColor, findcmykcustomcolor / setcustomcolor, which the prolog
// defines as Separation colour spaces), and the DOS binary header with a TIFF
// preview on request. Clip groups clip; text is written as its glyphs' outlines;
// placed and raster art are not written.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "host/document/document.h"
#include "room.h"

namespace standin {
namespace {

constexpr const char* kEol = "\r\n";

std::string Num(double v) {
    if (std::fabs(v) < 5e-7) v = 0;
    char buffer[40];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    (void)ec;
    std::string text(buffer, end);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// A PostScript string literal's content.
std::string PsString(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Text for a DSC comment line of prefix: one line, as DSC lines must be: control
// characters become "_", and the line is cut to 255 bytes at a character boundary.
std::string DscLine(const std::string& prefix, const std::string& text) {
    constexpr size_t kDscLineLimit = 255;
    std::string line = prefix;
    for (unsigned char c : text) line += c < 0x20 || c == 0x7F ? '_' : static_cast<char>(c);
    if (line.size() <= kDscLineLimit) return line;
    size_t end = kDscLineLimit;
    while (end > prefix.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    return line.substr(0, end);
}

void Add(Bounds* b, const Bounds& c) {
    if (c.empty) return;
    if (b->empty) {
        *b = c;
        return;
    }
    b->left = std::min(b->left, c.left);
    b->right = std::max(b->right, c.right);
    b->bottom = std::min(b->bottom, c.bottom);
    b->top = std::max(b->top, c.top);
}

// A spot colour's process values (cyan, magenta, yellow, black 0..1).
void SpotCmyk(const Color& c, double cmyk[4]) {
    if (!c.spotRgb) {
        for (int i = 0; i < 4; ++i) cmyk[i] = c.values[i];
        return;
    }
    const double k = 1 - std::max({c.values[0], c.values[1], c.values[2]});
    for (int i = 0; i < 3; ++i) cmyk[i] = k >= 1 ? 0 : (1 - c.values[i] - k) / (1 - k);
    cmyk[3] = k;
}

class Writer {
public:
    Writer(const Document& doc, const EpsOptions& options) : doc_(doc), options_(options) {}

    std::string Write() {
        for (int i = doc_.LayerCount() - 1; i >= 0; --i) WriteLayer(doc_.NthLayer(i));
        std::string out;
        Line(&out, "%!PS-Adobe-3.0 EPSF-3.0");
        Line(&out, "%%Creator: plexhost");
        Line(&out, DscLine("%%Title: ", options_.title));
        char date[32];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
        Line(&out, std::string("%%CreationDate: ") + date);
        Bounds b = bounds_;
        if (b.empty) b = Bounds{0, 0, 0, 0, false};
        Line(&out, "%%BoundingBox: " + std::to_string(static_cast<long>(std::floor(b.left))) + " " +
                       std::to_string(static_cast<long>(std::floor(b.bottom))) + " " +
                       std::to_string(static_cast<long>(std::ceil(b.right))) + " " +
                       std::to_string(static_cast<long>(std::ceil(b.top))));
        Line(&out, "%%HiResBoundingBox: " + Num(b.left) + " " + Num(b.bottom) + " " + Num(b.right) + " " + Num(b.top));
        Line(&out, "%%Pages: 1");
        if (!spots_.empty()) {
            // The names over as many lines as the DSC limit of 255 bytes needs, at least one on each. A
            // colour whose line cannot be held to the limit is written whole: a line of the DSC comments
            // cannot be broken inside a name, and the reader must see the name.
            constexpr size_t kDscLineLimit = 255;
            std::string names = "%%DocumentCustomColors:";
            bool empty = true;
            for (const auto& [name, cmyk] : spots_) {
                const std::string item = " (" + PsString(name) + ")";
                if (!empty && names.size() + item.size() > kDscLineLimit) {
                    Line(&out, names);
                    names = "%%+";
                }
                names += item;
                empty = false;
            }
            Line(&out, names);
            for (const auto& [name, cmyk] : spots_) {
                Line(&out, "%%CMYKCustomColor: " + Num(cmyk[0]) + " " + Num(cmyk[1]) + " " + Num(cmyk[2]) + " " +
                               Num(cmyk[3]) + " (" + PsString(name) + ")");
            }
        }
        Line(&out, "%%EndComments");
        Line(&out, "%%BeginProlog");
        Line(&out, "/PlexhostEps 16 dict def PlexhostEps begin");
        Line(&out, "/m { moveto } bind def /c { curveto } bind def");
        Line(&out, "/findcmykcustomcolor { 5 array astore } bind def");
        // colour tint setcustomcolor: tint 1 is full colour.
        // Over several lines: a DSC line holds at most 255 bytes.
        Line(&out, "/setcustomcolor { exch aload pop cvn /sN exch def /sK exch def /sY exch def /sM exch def");
        Line(&out, "/sC exch def [ /Separation sN /DeviceCMYK [ /dup load sC /mul load /exch load /dup load sM");
        Line(&out, "/mul load /exch load /dup load sY /mul load /exch load sK /mul load ] cvx ] setcolorspace");
        Line(&out, "setcolor } bind def");
        Line(&out, "end");
        Line(&out, "%%EndProlog");
        Line(&out, "%%Page: 1 1");
        Line(&out, "PlexhostEps begin save");
        out += body_;
        Line(&out, "restore end");
        Line(&out, "showpage");
        Line(&out, "%%Trailer");
        Line(&out, "%%EOF");
        return out;
    }

private:
    static void Line(std::string* out, const std::string& text) { out->append(text).append(kEol); }

    void WriteLayer(LayerId id) {
        const Layer* layer = doc_.GetLayer(id);
        if (layer == nullptr || !layer->visible) return;
        WriteChildren(layer->root);
    }

    // Paint order: the lowest child first.
    void WriteChildren(ArtId id) {
        for (ArtId child = doc_.LastChild(id); child != 0; child = doc_.PreviousSibling(child)) WriteArt(child);
    }

    void WriteArt(ArtId id) {
        const Art& art = *doc_.GetArt(id);
        if (art.ownsLayer != 0) {
            WriteLayer(art.ownsLayer);
            return;
        }
        if (art.attributes & kArtHidden) return;
        switch (art.type) {
            case ArtType::Group:
                if (art.clipGroup) {
                    Line(&body_, "gsave");
                    for (ArtId child = doc_.LastChild(id); child != 0; child = doc_.PreviousSibling(child)) {
                        const Art* c = doc_.GetArt(child);
                        if (c->style->clip && (c->type == ArtType::Path || c->type == ArtType::CompoundPath)) {
                            Outline(child);
                            Line(&body_, c->style->evenOdd ? "eoclip newpath" : "clip newpath");
                        }
                    }
                    WriteChildren(id);
                    Line(&body_, "grestore");
                } else {
                    WriteChildren(id);
                }
                return;
            case ArtType::Plugin:
            case ArtType::Symbol:
            case ArtType::Unknown: WriteChildren(id); return;
            case ArtType::Path:
            case ArtType::CompoundPath: WritePath(id, art); return;
            case ArtType::Text:
            case ArtType::LegacyText: WriteText(id, art); return;
            default: return;
        }
    }

    void Segments(const Art& path) {
        const auto& segs = path.segments;
        if (segs.empty()) return;
        Line(&body_, Num(segs[0].p.h) + " " + Num(segs[0].p.v) + " m");
        const size_t curves = path.closed ? segs.size() : segs.size() - 1;
        for (size_t i = 0; i < curves; ++i) {
            const Segment& a = segs[i];
            const Segment& z = segs[(i + 1) % segs.size()];
            Line(&body_, Num(a.out.h) + " " + Num(a.out.v) + " " + Num(z.in.h) + " " + Num(z.in.v) + " " + Num(z.p.h) +
                             " " + Num(z.p.v) + " c");
        }
        if (path.closed) Line(&body_, "closepath");
    }

    void Outline(ArtId id) {
        const Art& art = *doc_.GetArt(id);
        Line(&body_, "newpath");
        if (art.type == ArtType::CompoundPath) {
            for (ArtId member = doc_.LastChild(id); member != 0; member = doc_.PreviousSibling(member))
                Segments(*doc_.GetArt(member));
        } else {
            Segments(art);
        }
    }

    // The colour operators; false for a colour that paints nothing.
    bool SetColor(const Color& c) {
        switch (c.kind) {
            case Color::Kind::None: return false;
            case Color::Kind::Grey: Line(&body_, Num(1 - c.values[0]) + " setgray"); return true;
            case Color::Kind::RGB:
                Line(&body_, Num(c.values[0]) + " " + Num(c.values[1]) + " " + Num(c.values[2]) + " setrgbcolor");
                return true;
            case Color::Kind::Process:
                Line(&body_, Num(c.values[0]) + " " + Num(c.values[1]) + " " + Num(c.values[2]) + " " +
                                 Num(c.values[3]) + " setcmykcolor");
                return true;
            case Color::Kind::Spot: {
                double cmyk[4];
                SpotCmyk(c, cmyk);
                spots_.emplace(c.name, std::array<double, 4>{cmyk[0], cmyk[1], cmyk[2], cmyk[3]});
                Line(&body_, Num(cmyk[0]) + " " + Num(cmyk[1]) + " " + Num(cmyk[2]) + " " + Num(cmyk[3]) + " (" +
                                 PsString(c.name) + ") findcmykcustomcolor " + Num(1 - c.tint) + " setcustomcolor");
                return true;
            }
            default: Line(&body_, "0 setgray"); return true;
        }
    }

    // Text as its glyphs' outlines, filled and stroked as the text is painted.
    void WriteText(ArtId id, const Art& art) {
        if (art.leaf.get().glyphs.empty()) return;
        Add(&bounds_, doc_.ArtBounds(id));
        const PathStyle& s = art.style;
        const auto outline = [&] {
            Line(&body_, "newpath");
            for (const GlyphContours& glyph : art.leaf.get().glyphs) {
                for (const std::vector<Segment>& c : glyph) {
                    Line(&body_, Num(c[0].p.h) + " " + Num(c[0].p.v) + " m");
                    for (size_t i = 0; i < c.size(); ++i) {
                        const Segment& a = c[i];
                        const Segment& z = c[(i + 1) % c.size()];
                        Line(&body_, Num(a.out.h) + " " + Num(a.out.v) + " " + Num(z.in.h) + " " + Num(z.in.v) + " " +
                                         Num(z.p.h) + " " + Num(z.p.v) + " c");
                    }
                    Line(&body_, "closepath");
                }
            }
        };
        if (s.fill && s.fillColor.kind != Color::Kind::None) {
            Line(&body_, "gsave");
            outline();
            if (SetColor(s.fillColor)) Line(&body_, "fill");
            Line(&body_, "grestore");
        }
        if (s.stroke && s.strokeColor.kind != Color::Kind::None) {
            Line(&body_, "gsave");
            outline();
            if (SetColor(s.strokeColor)) Line(&body_, Num(s.strokeWidth) + " setlinewidth stroke");
            Line(&body_, "grestore");
        }
    }

    void WritePath(ArtId id, const Art& art) {
        Add(&bounds_, doc_.ArtBounds(id));
        const PathStyle& s = art.style;
        if (s.clip) return;  // clips its group
        const bool fill = s.fill && s.fillColor.kind != Color::Kind::None;
        const bool stroke = s.stroke && s.strokeColor.kind != Color::Kind::None;
        if (!fill && !stroke) return;
        if (fill) {
            Line(&body_, "gsave");
            Outline(id);
            if (SetColor(s.fillColor)) Line(&body_, s.evenOdd ? "eofill" : "fill");
            Line(&body_, "grestore");
        }
        if (stroke) {
            Line(&body_, "gsave");
            Outline(id);
            if (SetColor(s.strokeColor)) {
                std::string dash = "[";
                for (double d : s.dash.get()) dash += " " + Num(d);
                Line(&body_, Num(s.strokeWidth) + " setlinewidth " + std::to_string(static_cast<int>(s.cap)) +
                                 " setlinecap " + std::to_string(static_cast<int>(s.join)) + " setlinejoin " +
                                 Num(std::max(1.0, s.miterLimit)) + " setmiterlimit " + dash + " ] " +
                                 Num(s.dashOffset) + " setdash stroke");
            }
            Line(&body_, "grestore");
        }
    }

    const Document& doc_;
    const EpsOptions& options_;
    Bounds bounds_;
    std::string body_;
    std::map<std::string, std::array<double, 4>> spots_;
};

void Put32(std::string* bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>(value >> (8 * i));
}
void Put16(std::string* bytes, size_t at, uint16_t value) {
    (*bytes)[at] = static_cast<char>(value);
    (*bytes)[at + 1] = static_cast<char>(value >> 8);
}

}  // namespace

std::string WriteEps(const Document& doc, const EpsOptions& options) {
    const std::string postscript = Writer(doc, options).Write();
    if (!options.tiffPreview) return postscript;
    return DosEpsFile(postscript, "", GreyTiff(8, 8, 0xFF));
}

std::string DosEpsFile(const std::string& postscript, const std::string& metafile, const std::string& tiff) {
    constexpr size_t kHeader = 30;
    std::string out(kHeader, '\0');
    out[0] = static_cast<char>(0xC5);
    out[1] = static_cast<char>(0xD0);
    out[2] = static_cast<char>(0xD3);
    out[3] = static_cast<char>(0xC6);
    Put32(&out, 4, kHeader);
    Put32(&out, 8, static_cast<uint32_t>(postscript.size()));
    out += postscript;
    if (!metafile.empty()) {
        Put32(&out, 12, static_cast<uint32_t>(out.size()));
        Put32(&out, 16, static_cast<uint32_t>(metafile.size()));
        out += metafile;
    }
    if (!tiff.empty()) {
        Put32(&out, 20, static_cast<uint32_t>(out.size()));
        Put32(&out, 24, static_cast<uint32_t>(tiff.size()));
        out += tiff;
    }
    Put16(&out, 28, 0xFFFF);
    return out;
}

std::string GreyTiff(int width, int height, unsigned char grey) {
    // Little-endian TIFF: header, one IFD of eight entries, then the pixels.
    constexpr uint16_t kEntries = 8;
    constexpr uint32_t kIfd = 8;
    const uint32_t pixelsAt = kIfd + 2 + kEntries * 12 + 4;
    const uint32_t pixelCount = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
    std::string out(pixelsAt, '\0');
    out[0] = out[1] = 'I';
    Put16(&out, 2, 42);
    Put32(&out, 4, kIfd);
    Put16(&out, kIfd, kEntries);
    struct Entry {
        uint16_t tag, type;
        uint32_t value;
    };
    const Entry entries[kEntries] = {{256, 4, static_cast<uint32_t>(width)}, {257, 4, static_cast<uint32_t>(height)},
                                     {258, 3, 8},                            {259, 3, 1},
                                     {262, 3, 1},                            {273, 4, pixelsAt},
                                     {278, 4, static_cast<uint32_t>(height)}, {279, 4, pixelCount}};
    for (int i = 0; i < kEntries; ++i) {
        const size_t at = kIfd + 2 + 12 * static_cast<size_t>(i);
        Put16(&out, at, entries[i].tag);
        Put16(&out, at + 2, entries[i].type);
        Put32(&out, at + 4, 1);
        if (entries[i].type == 3) Put16(&out, at + 8, static_cast<uint16_t>(entries[i].value));
        else Put32(&out, at + 8, entries[i].value);
    }
    out.append(pixelCount, static_cast<char>(grey));
    return out;
}

}  // namespace standin
