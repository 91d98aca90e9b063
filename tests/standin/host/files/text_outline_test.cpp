// Text outlines against the drawing program's own: each drawing's texts
// outlined by the reader, and by `inkscape --export-text-to-path` of the same
// file read back as paths, compared glyph by glyph as geometry: the same
// glyphs, each within 0.1 mm of the reference's bounds, and the same
// outline length within 1 %.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/document/document.h"
#include "host/files/room.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

using standin::ArtId;
using standin::ArtType;
using standin::Document;
using standin::Segment;
using plexant::testing::RunCommand;

constexpr double kMm = 72 / 25.4;

// A glyph as both sides give it: its closed contours.
struct Shape {
    std::vector<std::vector<Segment>> contours;
};

struct Measure {
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300, length = 0;
};

// Bounds and outline length of the contours, each curve flattened in 32 steps.
Measure MeasureOf(const Shape& shape) {
    Measure m;
    for (const auto& c : shape.contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            const Segment& a = c[i];
            const Segment& z = c[(i + 1) % c.size()];
            standin::Point last = a.p;
            for (int k = 0; k <= 32; ++k) {
                const double t = k / 32.0, u = 1 - t;
                const standin::Point p{u * u * u * a.p.h + 3 * u * u * t * a.out.h + 3 * u * t * t * z.in.h +
                                           t * t * t * z.p.h,
                                       u * u * u * a.p.v + 3 * u * u * t * a.out.v + 3 * u * t * t * z.in.v +
                                           t * t * t * z.p.v};
                m.left = std::min(m.left, p.h);
                m.right = std::max(m.right, p.h);
                m.bottom = std::min(m.bottom, p.v);
                m.top = std::max(m.top, p.v);
                m.length += std::hypot(p.h - last.h, p.v - last.v);
                last = p;
            }
        }
    }
    return m;
}

// Art in file order (the document keeps it top first).
std::vector<ArtId> FileOrder(const Document& doc, ArtId parent) {
    std::vector<ArtId> out = doc.Children(parent);
    std::reverse(out.begin(), out.end());
    return out;
}

// The reference's glyphs: the paths of each group the drawing program made of a text.
std::vector<std::vector<Shape>> ReferenceTexts(const Document& doc) {
    std::vector<std::vector<Shape>> texts;
    const standin::Layer* layer = doc.GetLayer(doc.NthLayer(0));
    for (ArtId group : FileOrder(doc, layer->root)) {
        if (doc.GetArt(group)->type != ArtType::Group) continue;
        std::vector<Shape> glyphs;
        for (ArtId glyph : FileOrder(doc, group)) {
            const standin::Art* art = doc.GetArt(glyph);
            Shape shape;
            if (art->type == ArtType::Path) {
                shape.contours.emplace_back(art->segments.begin(), art->segments.end());
            } else if (art->type == ArtType::CompoundPath) {
                for (ArtId member : FileOrder(doc, glyph)) {
                    const auto& segs = doc.GetArt(member)->segments;
                    shape.contours.emplace_back(segs.begin(), segs.end());
                }
            }
            if (!shape.contours.empty()) glyphs.push_back(std::move(shape));
        }
        texts.push_back(std::move(glyphs));
    }
    return texts;
}

std::vector<std::vector<Shape>> OurTexts(const Document& doc) {
    std::vector<std::vector<Shape>> texts;
    const standin::Layer* layer = doc.GetLayer(doc.NthLayer(0));
    for (ArtId id : FileOrder(doc, layer->root)) {
        const standin::Art* art = doc.GetArt(id);
        if (art->type != ArtType::Text) continue;
        std::vector<Shape> glyphs;
        for (const standin::GlyphContours& g : art->leaf.get().glyphs) glyphs.push_back(Shape{g});
        texts.push_back(std::move(glyphs));
    }
    return texts;
}

TEST(TextOutlines, GlyphsAreTheDrawingProgramsOwn) {
    if (RunCommand("command -v inkscape").empty()) GTEST_SKIP() << "inkscape is missing";
    // One text per case; a mm page with a viewBox, as drawings are made.
    const char* const cases[] = {
        R"~(<text x="5" y="20" font-family="DejaVu Sans" font-size="12">AVA Wo To</text>)~",
        R"~(<text x="5" y="40" style="font-family:DejaVu Serif;font-weight:bold;font-size:10px">Bold Sign</text>)~",
        R"~(<text x="5" y="55" style="font:italic 10px 'DejaVu Serif'">Italic fly</text>)~",
        R"~(<text x="100" y="20" font-family="DejaVu Sans" font-size="8" text-anchor="middle">Middle</text>)~",
        R"~(<text x="195" y="35" font-family="DejaVu Sans" font-size="8" text-anchor="end">End</text>)~",
        R"~(<text x="100" y="50" font-family="DejaVu Sans" font-size="10">Ab<tspan dy="-3" font-size="6">cd</tspan><tspan x="150" y="60" font-weight="bold">E</tspan>f</text>)~",
        R"~(<text x="5" y="75" font-family="DejaVu Sans" font-size="8" letter-spacing="1.5" word-spacing="4">A B CD</text>)~",
        R"~(<text x="60" y="80" font-family="DejaVu Sans" font-size="8" transform="rotate(25 60 80) scale(1.3 0.8)">Turned</text>)~",
        R"~(<text font-family="DejaVu Sans" font-size="7"><textPath xlink:href="#curve" startOffset="10%">Along a curve</textPath></text>)~",
        R"~(<text x="120" y="90" font-family="DejaVu Sans" font-size="6" xml:space="preserve">a  b   c</text>)~",
    };
    std::string body;
    for (const char* c : cases) body += c;
    const std::string drawing =
        R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="200mm" height="100mm" viewBox="0 0 200 100">)~"
        R"~(<defs><path id="curve" d="M 110 95 C 130 60 170 60 195 95"/></defs>)~" +
        body + "</svg>";
    const plexant::testing::TempFolder folder("plexant-text-outlines");
    const std::string source = folder.File("texts.svg"), reference = folder.File("texts-outlined.svg");
    std::ofstream(source) << drawing;
    RunCommand("HOME='" + folder.File("home") +
               "' inkscape --export-text-to-path --export-plain-svg --export-filename='" + reference + "' '" + source +
               "' 2>/dev/null");
    Document ours, theirs;
    std::string error;
    ASSERT_TRUE(standin::ReadSvgFile(source, &ours, &error)) << error;
    ASSERT_TRUE(standin::ReadSvgFile(reference, &theirs, &error)) << error;
    const auto a = OurTexts(ours), b = ReferenceTexts(theirs);
    ASSERT_EQ(a.size(), std::size(cases));
    ASSERT_EQ(b.size(), std::size(cases));
    for (size_t t = 0; t < a.size(); ++t) {
        SCOPED_TRACE(cases[t]);
        ASSERT_EQ(a[t].size(), b[t].size());
        for (size_t g = 0; g < a[t].size(); ++g) {
            SCOPED_TRACE("glyph " + std::to_string(g));
            const Measure x = MeasureOf(a[t][g]), y = MeasureOf(b[t][g]);
            EXPECT_NEAR(x.left, y.left, 0.1 * kMm);
            EXPECT_NEAR(x.right, y.right, 0.1 * kMm);
            EXPECT_NEAR(x.top, y.top, 0.1 * kMm);
            EXPECT_NEAR(x.bottom, y.bottom, 0.1 * kMm);
            EXPECT_NEAR(x.length, y.length, 0.01 * y.length);
        }
    }
}

}  // namespace
