// The host's EPS writer: the document as encapsulated PostScript with DSC
// header comments, spot colours as custom colours (DocumentCustomColors,
// CMYKCustomColor, findcmykcustomcolor / setcustomcolor, which the prolog
// defines as Separation colour spaces), and the DOS binary header with a TIFF
// preview on request. Clip groups clip (and bound what they print); text is
// written as its glyphs' outlines; gradients as PostScript level 3 shadings
// (axial and radial, their stops a stitched function), a stroke's clipped to
// the stroke's outline, patterns in their mean colour; images (PNG and JPEG,
// embedded or linked) with the image operator at their place and size,
// smoothed as SVG draws them, a PNG's transparent pixels masked out. What
// PostScript cannot print (masks, filters, markers, blend modes,
// transparency) and the images that cannot be read are named in one line for
// the caller.
// The images it prints and the DOS header are files of their own (see
// eps_writer.h).
// Divisions: numbers and text; the writer.
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "eps_writer.h"
#include "host/document/document.h"
#include "room.h"
#include "svg_numbers.h"

namespace standin::eps {
namespace {

// ---- Numbers and text -----------------------------------------------------------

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

// What two bounds share; empty where they do not meet.
Bounds Intersection(const Bounds& b, const Bounds& c) {
    if (b.empty || c.empty) return Bounds{};
    const Bounds both{std::max(b.left, c.left), std::min(b.top, c.top), std::min(b.right, c.right),
                      std::max(b.bottom, c.bottom), false};
    return both.left <= both.right && both.bottom <= both.top ? both : Bounds{};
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

// ---- The writer -------------------------------------------------------------------

class Writer {
public:
    Writer(const Document& doc, const EpsOptions& options) : doc_(doc), options_(options) {}

    // What was not printed, in one line; empty when everything was.
    std::string LeftOut() const {
        static const char* const kNames[4][2] = {{" mask", " masks"},
                                                 {" filter", " filters"},
                                                 {" art with markers", " art with markers"},
                                                 {" blend mode", " blend modes"}};
        std::string text;
        for (int i = 0; i < 4; ++i) {
            if (leftOut_[i] == 0) continue;
            text += (text.empty() ? "" : ", ") + std::to_string(leftOut_[i]) + kNames[i][leftOut_[i] == 1 ? 0 : 1];
        }
        const auto add = [&](int count, const std::string& what) {
            if (count > 0) text += (text.empty() ? "" : ", ") + what;
        };
        add(transparent_, "the transparency of " + std::to_string(transparent_) + " art (printed opaque)");
        add(partlyTransparent_, "the partial transparency of " + std::to_string(partlyTransparent_) +
                                    (partlyTransparent_ == 1 ? " image" : " images") +
                                    " (printed where at least half opaque)");
        add(flatTextStrokes_, "the gradient of " + std::to_string(flatTextStrokes_) +
                                  (flatTextStrokes_ == 1 ? " text's stroke (printed in its mean colour)"
                                                         : " texts' strokes (printed in their mean colours)"));
        if (!text.empty()) text = "left out, as PostScript cannot print them: " + text;
        if (notPrinted_.count > 0) {
            text += (text.empty() ? "" : "; ") + std::to_string(notPrinted_.count) +
                    (notPrinted_.count == 1 ? " image" : " images") + " not printed: ";
            for (size_t i = 0; i < notPrinted_.first.size(); ++i) text += (i == 0 ? "" : ", ") + notPrinted_.first[i];
            if (notPrinted_.count > static_cast<int>(notPrinted_.first.size())) text += ", ...";
        }
        return text;
    }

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
        const Art& root = *doc_.GetArt(layer->root);
        for (int i = 0; i < 3; ++i) leftOut_[i] += (root.leftOut >> i) & 1;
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
        for (int i = 0; i < 3; ++i) leftOut_[i] += (art.leftOut >> i) & 1;
        if (art.blendMode != 0) ++leftOut_[3];
        if (Transparent(art)) ++transparent_;
        switch (art.type) {
            case ArtType::Group:
                if (art.clipGroup) {
                    // What it prints lies inside its clipping paths.
                    const Bounds outside = bounds_;
                    Bounds clip;
                    bool clips = false;
                    bounds_ = Bounds{};
                    Line(&body_, "gsave");
                    for (ArtId child = doc_.LastChild(id); child != 0; child = doc_.PreviousSibling(child)) {
                        const Art* c = doc_.GetArt(child);
                        if (c->style->clip && (c->type == ArtType::Path || c->type == ArtType::CompoundPath)) {
                            Outline(child);
                            Line(&body_, c->style->evenOdd ? "eoclip newpath" : "clip newpath");
                            clip = clips ? Intersection(clip, doc_.CurveBounds(child)) : doc_.CurveBounds(child);
                            clips = true;
                        }
                    }
                    WriteChildren(id);
                    Line(&body_, "grestore");
                    const Bounds inside = clips ? Intersection(bounds_, clip) : bounds_;
                    bounds_ = outside;
                    Add(&bounds_, inside);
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
            case ArtType::LegacyText:
                if (Gradient g; art.style->stroke && GradientOf(art.style->strokeColor, &g)) ++flatTextStrokes_;
                WriteText(id, art);
                return;
            case ArtType::Placed:
            case ArtType::Raster: WriteImage(id, art); return;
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
            case Color::Kind::Pattern:
            case Color::Kind::Gradient:
                // Where no shading paints it: the mean colour the host shows.
                Line(&body_, Num(c.values[0]) + " " + Num(c.values[1]) + " " + Num(c.values[2]) + " setrgbcolor");
                return true;
        }
        return false;
    }

    // Whether the art is seen through: its opacity, or a stop of a gradient it paints with.
    bool Transparent(const Art& art) const {
        if (art.opacity < 1) return true;
        if (art.type != ArtType::Path && art.type != ArtType::CompoundPath && art.type != ArtType::Text &&
            art.type != ArtType::LegacyText)
            return false;
        const PathStyle& s = art.style;
        for (const Color* c : {s.fill ? &s.fillColor : nullptr, s.stroke ? &s.strokeColor : nullptr}) {
            Gradient gradient;
            if (c != nullptr && GradientOf(*c, &gradient) &&
                std::any_of(gradient.stops.begin(), gradient.stops.end(),
                            [](const GradientStop& stop) { return stop.opacity < 1; }))
                return true;
        }
        return false;
    }

    // The gradient a fill names, as a shading; false where it is none.
    bool GradientOf(const Color& c, Gradient* gradient) const {
        if (c.kind != Color::Kind::Gradient) return false;
        const auto it = doc_.paintServers.find(c.name);
        return it != doc_.paintServers.end() && ReadGradient(it->second, gradient);
    }

    // The outline clips, and the gradient fills what it leaves: an axial or
    // radial shading, its stops a stitched function of linear pieces (each
    // colour held before the first stop and after the last).
    void Shade(const std::function<void()>& outline, bool evenOdd, const Gradient& g) {
        Line(&body_, "gsave");
        outline();
        Line(&body_, evenOdd ? "eoclip newpath" : "clip newpath");
        Line(&body_, "[" + Num(g.matrix[0]) + " " + Num(g.matrix[1]) + " " + Num(g.matrix[2]) + " " + Num(g.matrix[3]) +
                         " " + Num(g.matrix[4]) + " " + Num(g.matrix[5]) + "] concat");
        auto rgb = [](const GradientStop& s) {
            return "[" + Num(s.rgb[0]) + " " + Num(s.rgb[1]) + " " + Num(s.rgb[2]) + "]";
        };
        std::vector<std::string> pieces;
        std::vector<double> bounds;
        const std::vector<GradientStop>& stops = g.stops;
        double from = 0;
        auto piece = [&](double to, const GradientStop& a, const GradientStop& b) {
            if (to <= from) return;
            if (!pieces.empty()) bounds.push_back(from);
            pieces.push_back("<< /FunctionType 2 /Domain [0 1] /C0 " + rgb(a) + " /C1 " + rgb(b) + " /N 1 >>");
            from = to;
        };
        piece(stops.front().offset, stops.front(), stops.front());
        for (size_t i = 1; i < stops.size(); ++i) piece(stops[i].offset, stops[i - 1], stops[i]);
        piece(1, stops.back(), stops.back());
        if (pieces.empty())
            pieces.push_back("<< /FunctionType 2 /Domain [0 1] /C0 " + rgb(stops.back()) + " /C1 " + rgb(stops.back()) +
                             " /N 1 >>");
        std::string coords;
        for (int i = 0; i < (g.radial ? 6 : 4); ++i) coords += (i == 0 ? "" : " ") + Num(g.coords[i]);
        Line(&body_, std::string("<< /ShadingType ") + (g.radial ? "3" : "2") + " /ColorSpace /DeviceRGB /Coords [" +
                         coords + "] /Extend [true true]");
        if (pieces.size() == 1) {
            Line(&body_, "/Function " + pieces[0]);
        } else {
            Line(&body_, "/Function << /FunctionType 3 /Domain [0 1] /Functions [");
            for (const std::string& p : pieces) Line(&body_, p);
            std::string b, encode;
            for (double x : bounds) b += (b.empty() ? "" : " ") + Num(x);
            for (size_t i = 0; i < pieces.size(); ++i) encode += i == 0 ? "0 1" : " 0 1";
            Line(&body_, "] /Bounds [" + b + "] /Encode [" + encode + "] >>");
        }
        Line(&body_, ">> shfill");
        Line(&body_, "grestore");
    }

    // An image at its place and size: its element's rectangle in the user
    // space it was read in, fitted as preserveAspectRatio says.
    void WriteImage(ArtId id, const Art& art) {
        const LeafContent& leaf = art.leaf.get();
        pugi::xml_document parsed;
        if (!parsed.load_string(leaf.opaque.c_str())) return;
        const pugi::xml_node image = parsed.first_child();
        if (std::strcmp(image.name(), "image") != 0) return;
        const std::string href = Href(image);
        double x = 0, y = 0, w = 0, h = 0;
        svg::Matrix own;
        try {
            const svg::LengthBase base;
            x = svg::AttrNumber(image, "x", 0, svg::Axis::X, base);
            y = svg::AttrNumber(image, "y", 0, svg::Axis::Y, base);
            w = svg::AttrNumber(image, "width", 0, svg::Axis::X, base);
            h = svg::AttrNumber(image, "height", 0, svg::Axis::Y, base);
            own = svg::ParseTransform(image.attribute("transform").value());
        } catch (const std::exception&) {
            return;
        }
        if (!(w > 0) || !(h > 0) || href.empty()) return;  // SVG draws no picture
        std::string bytes;
        Picture picture;
        Problem problem = ImageBytes(href, doc_.filePath, &bytes);
        if (problem.empty()) problem = Decode(bytes, &picture);
        if (!problem.empty()) {
            notPrinted_.Add(ImageName(href) + " (" + problem + ")");
            return;
        }
        Add(&bounds_, doc_.ArtBounds(id));
        // The picture fitted into its rectangle: one scale, aligned (the middle by default), unless none.
        std::string align = "xMidYMid", meetOrSlice = "meet";
        if (const char* aspect = image.attribute("preserveAspectRatio").value(); *aspect != '\0') {
            std::string text = aspect;
            const size_t space = text.find(' ');
            align = text.substr(0, space);
            if (space != std::string::npos) meetOrSlice = text.substr(space + 1);
        }
        double px = x, py = y, pw = w, ph = h;
        if (align != "none") {
            const double sx = w / picture.width, sy = h / picture.height;
            const double scale = meetOrSlice == "slice" ? std::max(sx, sy) : std::min(sx, sy);
            pw = picture.width * scale;
            ph = picture.height * scale;
            const double ax = align.compare(0, 4, "xMin") == 0 ? 0 : align.compare(0, 4, "xMax") == 0 ? 1 : 0.5;
            const double ay = align.size() < 8 || align.compare(4, 4, "YMid") == 0 ? 0.5
                              : align.compare(4, 4, "YMin") == 0                   ? 0
                                                                                   : 1;
            px = x + (w - pw) * ax;
            py = y + (h - ph) * ay;
        }
        const double* m = leaf.matrix;
        Line(&body_, "gsave");
        Line(&body_, "[" + Num(m[0]) + " " + Num(m[1]) + " " + Num(m[2]) + " " + Num(m[3]) + " " + Num(m[4]) + " " +
                         Num(m[5]) + "] concat");
        Line(&body_, "[" + Num(own.a) + " " + Num(own.b) + " " + Num(own.c) + " " + Num(own.d) + " " + Num(own.e) +
                         " " + Num(own.f) + "] concat");
        // A slice shows what lies inside the rectangle.
        if (meetOrSlice == "slice") {
            Line(&body_, Num(x) + " " + Num(y) + " " + Num(w) + " " + Num(h) + " rectclip");
        }
        Line(&body_, "[" + Num(pw) + " 0 0 " + Num(-ph) + " " + Num(px) + " " + Num(py + ph) + "] concat");
        const char* space = picture.components == 1   ? "/DeviceGray"
                            : picture.components == 4 ? "/DeviceCMYK"
                                                      : "/DeviceRGB";
        std::string decode = picture.components == 4   ? "[1 0 1 0 1 0 1 0]"
                             : picture.components == 1 ? "[0 1]"
                                                       : "[0 1 0 1 0 1]";
        Line(&body_, std::string(space) + " setcolorspace");
        const std::string size = " /Width " + std::to_string(picture.width) + " /Height " +
                                 std::to_string(picture.height) + " /BitsPerComponent 8";
        const std::string matrix = " /ImageMatrix [" + std::to_string(picture.width) + " 0 0 -" +
                                   std::to_string(picture.height) + " 0 " + std::to_string(picture.height) + "]";
        const std::string data =
            std::string(" /DataSource currentfile /ASCII85Decode filter") + (picture.jpeg ? " /DCTDecode filter" : "");
        const std::string colours =
            "<< /ImageType 1" + size + " /Decode " + decode + matrix + (Smooth(image) ? " /Interpolate true" : "");
        if (picture.partial) ++partlyTransparent_;
        if (picture.masked) {
            // Each pixel's mask sample before its colour, in one stream; the mask paints where it is 255.
            Line(&body_, "<< /ImageType 3 /InterleaveType 1");
            Line(&body_, "/DataDict " + colours + data + " >>");
            Line(&body_, "/MaskDict << /ImageType 1" + size + " /Decode [1 0]" + matrix + " >>");
            Line(&body_, ">> image");
        } else {
            Line(&body_, colours);
            Line(&body_, data.substr(1) + " >> image");
        }
        Line(&body_, Ascii85(picture.samples));
        Line(&body_, "grestore");
    }

    // Whether an image is drawn smoothed as it is scaled, as SVG draws it
    // unless its image-rendering (its own, in its style or attribute) asks for
    // speed or its pixels.
    static bool Smooth(const pugi::xml_node& image) {
        std::string rendering = image.attribute("image-rendering").value();
        const std::string style = image.attribute("style").value();
        if (const size_t at = style.rfind("image-rendering"); at != std::string::npos) {
            const size_t colon = style.find(':', at), end = style.find(';', at);
            if (colon != std::string::npos && colon < end) {
                rendering = style.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
                rendering.erase(0, rendering.find_first_not_of(" \t"));
                rendering.erase(rendering.find_last_not_of(" \t") + 1);
            }
        }
        return rendering != "optimizeSpeed" && rendering != "pixelated" && rendering != "crisp-edges";
    }

    // Text as its glyphs' outlines, each run of one paint filled and stroked
    // in its span's style; a paint seen through is printed opaque and counted.
    void WriteText(ArtId id, const Art& art) {
        const std::vector<GlyphContours>& glyphs = art.leaf.get().glyphs;
        if (glyphs.empty()) return;
        Add(&bounds_, doc_.ArtBounds(id));
        bool seenThrough = false;
        for (const GlyphRun& run : GlyphRuns(art)) {
            const PathStyle& s = *run.style;
            const auto outline = [&] {
                Line(&body_, "newpath");
                for (size_t g = run.first; g < run.last; ++g) {
                    for (const std::vector<Segment>& c : glyphs[g]) {
                        Line(&body_, Num(c[0].p.h) + " " + Num(c[0].p.v) + " m");
                        for (size_t i = 0; i < c.size(); ++i) {
                            const Segment& a = c[i];
                            const Segment& z = c[(i + 1) % c.size()];
                            Line(&body_, Num(a.out.h) + " " + Num(a.out.v) + " " + Num(z.in.h) + " " + Num(z.in.v) +
                                             " " + Num(z.p.h) + " " + Num(z.p.v) + " c");
                        }
                        Line(&body_, "closepath");
                    }
                }
            };
            const bool fill = s.fill && s.fillColor.kind != Color::Kind::None;
            const bool stroke = s.stroke && s.strokeColor.kind != Color::Kind::None;
            seenThrough = seenThrough || ((fill || stroke) && run.opacity < 1);
            Gradient gradient;
            if (fill && GradientOf(s.fillColor, &gradient)) {
                Shade(outline, false, gradient);
                seenThrough = seenThrough || std::any_of(gradient.stops.begin(), gradient.stops.end(),
                                                         [](const GradientStop& stop) { return stop.opacity < 1; });
            } else if (fill) {
                Line(&body_, "gsave");
                outline();
                if (SetColor(s.fillColor)) Line(&body_, "fill");
                Line(&body_, "grestore");
            }
            if (stroke) {
                Line(&body_, "gsave");
                outline();
                if (SetColor(s.strokeColor)) Line(&body_, Num(s.strokeWidth) + " setlinewidth stroke");
                Line(&body_, "grestore");
            }
        }
        // Counted once with the art's own transparency.
        if (seenThrough && !Transparent(art)) ++transparent_;
    }

    void WritePath(ArtId id, const Art& art) {
        const PathStyle& s = art.style;
        if (s.clip) return;  // clips its group
        Add(&bounds_, doc_.ArtBounds(id));
        const bool fill = s.fill && s.fillColor.kind != Color::Kind::None;
        const bool stroke = s.stroke && s.strokeColor.kind != Color::Kind::None;
        if (!fill && !stroke) return;
        Gradient gradient;
        if (fill && GradientOf(s.fillColor, &gradient)) {
            Shade([&] { Outline(id); }, s.evenOdd, gradient);
        } else if (fill) {
            Line(&body_, "gsave");
            Outline(id);
            if (SetColor(s.fillColor)) Line(&body_, s.evenOdd ? "eofill" : "fill");
            Line(&body_, "grestore");
        }
        if (stroke && GradientOf(s.strokeColor, &gradient)) {
            // The stroke's outline clips the shading.
            const auto outline = [&] {
                Line(&body_, Pen(s));
                Outline(id);
                Line(&body_, "strokepath");
            };
            Shade(outline, false, gradient);
        } else if (stroke) {
            Line(&body_, "gsave");
            Outline(id);
            if (SetColor(s.strokeColor)) Line(&body_, Pen(s) + " stroke");
            Line(&body_, "grestore");
        }
    }

    // The operators that set how a path is stroked: its width, caps, joins, miter limit and dashes.
    static std::string Pen(const PathStyle& s) {
        std::string dash = "[";
        for (double d : s.dash.get()) dash += " " + Num(d);
        return Num(s.strokeWidth) + " setlinewidth " + std::to_string(static_cast<int>(s.cap)) + " setlinecap " +
               std::to_string(static_cast<int>(s.join)) + " setlinejoin " + Num(std::max(1.0, s.miterLimit)) +
               " setmiterlimit " + dash + " ] " + Num(s.dashOffset) + " setdash";
    }

    const Document& doc_;
    const EpsOptions& options_;
    Bounds bounds_;
    std::string body_;
    std::map<std::string, std::array<double, 4>> spots_;
    int leftOut_[4] = {0, 0, 0, 0};  // art with masks, filters, markers; blend modes
    int transparent_ = 0;            // art printed opaque that is seen through
    int partlyTransparent_ = 0;      // images printed opaque where at least half opaque, else not at all
    int flatTextStrokes_ = 0;        // text kept as text whose stroke's gradient is printed in its mean colour
    // The images not printed: how many, and the first few named with the reason.
    struct {
        int count = 0;
        std::vector<std::string> first;
        void Add(const std::string& named) {
            if (++count <= 3) first.push_back(named);
        }
    } notPrinted_;
};

}  // namespace
}  // namespace standin::eps

namespace standin {

std::string WriteEps(const Document& doc, const EpsOptions& options, std::string* leftOut) {
    eps::Writer writer(doc, options);
    const std::string postscript = writer.Write();
    if (leftOut) *leftOut = writer.LeftOut();
    if (!options.tiffPreview) return postscript;
    return DosEpsFile(postscript, "", GreyTiff(8, 8, 0xFF));
}

}  // namespace standin
