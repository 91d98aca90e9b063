// What a drawing looks like to an outside program, for the SVG reader's
// tests: librsvg's rendering (rsvg-convert, which follows SVG's structure
// rules) beside the host's own drawing of the document the reader made (the
// Draw Art suite, clip groups and opacity as the host has them), both as
// pictures of the page on white; and python3-svgelements' reading of a file.
#pragma once
#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/document/document.h"
#include "standin/host/host_fixture.h"
#include "support/temp_folder.h"

namespace svg_oracle {

inline std::string Shell(const std::string& command) {
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

inline bool Have(const std::string& program) { return !Shell("command -v " + program).empty(); }

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A picture of the page: red, green, blue from 0 to 1, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::array<double, 3>> rgb;
    const std::array<double, 3>& At(int x, int y) const { return rgb[static_cast<size_t>(y * width + x)]; }
};

// A PNG drawn on white by `program`; a failure naming what it said when there is none.
inline Picture PictureOfPng(const std::string& png, const char* program, const std::string& said) {
    Picture picture;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        ADD_FAILURE() << program << " drew nothing: " << said;
        cairo_surface_destroy(surface);
        return picture;
    }
    cairo_surface_flush(surface);
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            uint32_t pixel = 0;
            std::copy_n(data + y * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&pixel));
            // Opaque on white: the premultiplied colour is the colour.
            picture.rgb.push_back({((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0,
                                   (pixel & 0xFF) / 255.0});
        }
    }
    cairo_surface_destroy(surface);
    return picture;
}

// The file as rsvg-convert draws it at width x height pixels on white, for a
// reader of the given languages ("en-US").
inline Picture RsvgPicture(const std::string& svgFile, int width, int height, const std::string& languages = "en-US") {
    const std::string png = svgFile + ".rsvg.png";
    const std::string command = "rsvg-convert -b white -w " + std::to_string(width) + " -h " + std::to_string(height) +
                                " -l '" + languages + "' -o '" + png + "' '" + svgFile + "' 2>&1";
    const std::string said = Shell(command);
    return PictureOfPng(png, "rsvg-convert", said);
}

// The file as Inkscape draws it at width x height pixels on white, for a
// reader of US English: the oracle of the conditions librsvg takes as SVG 2
// has them (requiredFeatures) or tests only inside a <switch>.
inline Picture InkscapePicture(const std::string& svgFile, int width, int height) {
    const std::string png = svgFile + ".inkscape.png";
    const std::string home = svgFile + ".home";
    const std::string said = Shell("mkdir -p '" + home + "' && LANG=en_US.UTF-8 LANGUAGE=en_US HOME='" + home +
                                   "' inkscape --export-type=png -b white -w " + std::to_string(width) + " -h " +
                                   std::to_string(height) + " --export-filename='" + png + "' '" + svgFile + "' 2>&1");
    return PictureOfPng(png, "inkscape", said);
}

// The current document's visible layers as the host draws them, the page at
// width x height pixels, on white.
inline Picture HostPicture(const hostsdk::AIDrawArtSuite* draw, int width, int height) {
    Picture picture;
    const standin::Document& doc = standin::CurrentDocument();
    hostsdk::DrawPortHandle port = nullptr;
    if (draw->CreateImagePort(width, height, &port) != hostsdk::kNoError) {
        ADD_FAILURE() << "no port";
        return picture;
    }
    const double sx = width / doc.width, sy = height / doc.height;
    for (int i = doc.LayerCount() - 1; i >= 0; --i) {  // lowest first
        const standin::Layer* layer = doc.GetLayer(doc.NthLayer(i));
        if (!layer->visible) continue;
        hostsdk::DrawArtData data{};
        data.version = hostsdk::kDrawArtVersion;
        data.port = port;
        data.portRect = {0, 0, width, height};
        data.matrix = {static_cast<float>(sx), 0, 0, static_cast<float>(sy), 0, static_cast<float>(doc.height * sy)};
        data.art = reinterpret_cast<hostsdk::ArtHandle>(static_cast<uintptr_t>(layer->root));
        data.threshold = 10.0f;
        EXPECT_EQ(draw->BeginDrawArt(&data), hostsdk::kNoError);
        EXPECT_EQ(draw->DrawArt(&data), hostsdk::kNoError);
        EXPECT_EQ(draw->EndDrawArt(&data), hostsdk::kNoError);
    }
    uint8_t* pixels = nullptr;
    int32_t rowBytes = 0, w = 0, h = 0;
    EXPECT_EQ(draw->GetImagePixelData(port, &pixels, &rowBytes, &w, &h), hostsdk::kNoError);
    picture.width = w;
    picture.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = pixels + y * rowBytes + x * 4;
            const double covered = p[0] / 255.0;
            std::array<double, 3> rgb{};
            for (int c = 0; c < 3; ++c) rgb[static_cast<size_t>(c)] = covered * p[c + 1] / 255.0 + (1 - covered);
            picture.rgb.push_back(rgb);
        }
    }
    EXPECT_EQ(draw->DisposeImagePort(port), hostsdk::kNoError);
    return picture;
}

// The share of pixels whose colours differ by more than a quarter in a
// channel: edges (one picture smoothed, the other not) make a few.
inline double DifferentShare(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) return 1;
    size_t different = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            if (std::fabs(a.rgb[i][static_cast<size_t>(c)] - b.rgb[i][static_cast<size_t>(c)]) > 0.25) {
                ++different;
                break;
            }
        }
    }
    return static_cast<double>(different) / static_cast<double>(a.rgb.size());
}

// A picture as a small text map for a failure message: '.' white, '#' dark,
// '+' anything else, every step-th pixel.
inline std::string Sketch(const Picture& p, int step) {
    std::string text;
    for (int y = 0; y < p.height; y += step) {
        for (int x = 0; x < p.width; x += step) {
            const auto& c = p.At(x, y);
            const double sum = c[0] + c[1] + c[2];
            text += sum > 2.9 ? '.' : sum < 0.6 ? '#' : '+';
        }
        text += '\n';
    }
    return text;
}

// The length of every outline of the file's shapes, in mm, as
// python3-svgelements reads them at 96 px to the inch; negative when it
// cannot tell.
inline double SvgelementsLengthMm(const std::string& svgFile) {
    const std::string script =
        "import sys, svgelements\n"
        "total = 0\n"
        "for e in svgelements.SVG.parse(sys.argv[1], ppi=96, reify=True).elements():\n"
        "    if isinstance(e, svgelements.Shape) and not isinstance(e, svgelements.Group):\n"
        "        if e.values.get('visibility') in ('hidden', 'collapse') or e.values.get('display') == 'none':\n"
        "            continue\n"
        "        total += svgelements.Path(e).length(error=1e-6)\n"
        "print(total * 25.4 / 96)\n";
    const std::string file = svgFile + ".length.py";
    WriteText(file, script);
    const std::string out = Shell("/usr/bin/python3 '" + file + "' '" + svgFile + "' 2>&1");
    try {
        return std::stod(out);
    } catch (...) {
        ADD_FAILURE() << "svgelements: " << out;
        return -1;
    }
}

// The length of every path of the document (a cubic by fine steps), in mm.
inline double DocumentLengthMm(const standin::Document& doc) {
    double total = 0;
    for (const standin::ArtId id : doc.AllArt()) {
        const standin::Art* art = doc.GetArt(id);
        if (art->type != standin::ArtType::Path || art->style->clip || (art->attributes & standin::kArtHidden))
            continue;
        const auto& s = art->segments;
        const size_t n = s.size();
        for (size_t i = 0; i + 1 < n + (art->closed ? 1 : 0); ++i) {
            const standin::Segment& a = s[i];
            const standin::Segment& b = s[(i + 1) % n];
            standin::Point last = a.p;
            for (int k = 1; k <= 256; ++k) {
                const double t = k / 256.0, u = 1 - t;
                const standin::Point p{u * u * u * a.p.h + 3 * u * u * t * a.out.h + 3 * u * t * t * b.in.h +
                                           t * t * t * b.p.h,
                                       u * u * u * a.p.v + 3 * u * u * t * a.out.v + 3 * u * t * t * b.in.v +
                                           t * t * t * b.p.v};
                total += std::hypot(p.h - last.h, p.v - last.v);
                last = p;
            }
        }
    }
    return total * 25.4 / 72;
}

// A fresh host for each test with librsvg at hand, the drawings in a
// folder of the test's own.
class OracleTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        if (!Have("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is missing: install librsvg2-bin";
        draw = Acquire<hostsdk::AIDrawArtSuite>();
        ASSERT_NE(draw, nullptr);
    }
    // The text as a file of the test's folder; its path.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string file = folder.File(name + ".svg");
        WriteText(file, text);
        return file;
    }
    // The file read into the current document; its warning.
    std::string Open(const std::string& file) {
        std::string error, warning;
        EXPECT_TRUE(standin::ReadSvgFile(file, &standin::CurrentDocument(), &error, &warning)) << error;
        return warning;
    }
    // The text written and read without a warning; its path.
    std::string OpenQuietly(const std::string& name, const std::string& text) {
        const std::string file = Write(name, text);
        EXPECT_EQ(Open(file), "");
        return file;
    }
    // The host draws the current document as the oracle drew `theirs`, but
    // for the pixels of edges (`share` of them at the most).
    void ExpectDrawnAs(const Picture& theirs, const char* oracle, double share = 0.01) {
        const Picture ours = HostPicture(draw, theirs.width, theirs.height);
        EXPECT_LT(DifferentShare(theirs, ours), share) << oracle << ":\n"
                                                       << Sketch(theirs, 5) << "the host:\n"
                                                       << Sketch(ours, 5);
    }
    const hostsdk::AIDrawArtSuite* draw = nullptr;
    plexant::testing::TempFolder folder{"plexant-svg-oracle"};
};

}  // namespace svg_oracle
