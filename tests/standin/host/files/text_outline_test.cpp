// Text outlines against the drawing program's own: each drawing's texts
// outlined by the reader, and by `inkscape --export-text-to-path` of the same
// file (or of an equivalent one, where the program's text-to-path is known to
// differ from its own screen or from SVG) read back as paths, compared glyph
// by glyph as geometry: the same glyphs shown, each within 0.1 mm of the
// reference's bounds, and the same outline length within 1 %. Decoration
// lines, which the program's text-to-path leaves out, are compared as its
// PNG rendering against a rendering of the outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/dialogs/room.h"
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
            if (art->attributes & standin::kArtHidden) continue;  // a glyph it keeps hidden, as the text's span is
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

// One text of the table: the drawing's, and the equivalent the reference is
// made of where the program differs by design (nullptr: the same).
struct Row {
    const char* text;
    const char* reference;
};

const Row kRows[] = {
    {R"~(<text x="5" y="20" font-family="DejaVu Sans" font-size="12">AVA Wo To</text>)~", nullptr},
    {R"~(<text x="5" y="40" style="font-family:DejaVu Serif;font-weight:bold;font-size:10px">Bold Sign</text>)~",
     nullptr},
    {R"~(<text x="5" y="55" style="font:italic 10px 'DejaVu Serif'">Italic fly</text>)~", nullptr},
    {R"~(<text x="100" y="20" font-family="DejaVu Sans" font-size="8" text-anchor="middle">Middle</text>)~", nullptr},
    {R"~(<text x="195" y="35" font-family="DejaVu Sans" font-size="8" text-anchor="end">End</text>)~", nullptr},
    {R"~(<text x="100" y="50" font-family="DejaVu Sans" font-size="10">Ab<tspan dy="-3" font-size="6">cd</tspan><tspan x="150" y="60" font-weight="bold">E</tspan>f</text>)~",
     nullptr},
    {R"~(<text x="5" y="75" font-family="DejaVu Sans" font-size="8" letter-spacing="1.5" word-spacing="4">A B CD</text>)~",
     nullptr},
    {R"~(<text x="60" y="80" font-family="DejaVu Sans" font-size="8" transform="rotate(25 60 80) scale(1.3 0.8)">Turned</text>)~",
     nullptr},
    {R"~(<text font-family="DejaVu Sans" font-size="7"><textPath xlink:href="#curve" startOffset="10%">Along a curve</textPath></text>)~",
     nullptr},
    {R"~(<text x="120" y="90" font-family="DejaVu Sans" font-size="6" xml:space="preserve">a  b   c</text>)~", nullptr},
    // White space: line ends and indentation, a tab, preserved line ends and
    // tabs as spaces, spaces of their own span with and without preserve,
    // runs collapsed across spans. The program drops white-space-only text
    // nodes and the space that ends a span's text, which SVG keeps: its
    // references carry those spaces as preserved spans.
    {"<text x=\"5\" y=\"110\" font-family=\"DejaVu Sans\" font-size=\"8\">\n    SIGN\n    SHOP\n</text>", nullptr},
    {"<text x=\"5\" y=\"120\" font-family=\"DejaVu Sans\" font-size=\"8\">\n  <tspan>OPEN</tspan>\n  <tspan "
     "font-weight=\"bold\">LATE</tspan>\n</text>",
     R"~(<text x="5" y="120" font-family="DejaVu Sans" font-size="8"><tspan>OPEN</tspan><tspan xml:space="preserve"> </tspan><tspan font-weight="bold">LATE</tspan></text>)~"},
    {"<text x=\"5\" y=\"130\" font-family=\"DejaVu Sans\" font-size=\"8\">OPEN\tLATE</text>", nullptr},
    {"<text xml:space=\"preserve\" x=\"5\" y=\"140\" font-family=\"DejaVu Sans\" "
     "font-size=\"8\">OPEN\nLATE\tNOW</text>",
     R"~(<text xml:space="preserve" x="5" y="140" font-family="DejaVu Sans" font-size="8">OPEN LATE NOW</text>)~"},
    {R"~(<text xml:space="preserve" x="100" y="110" font-family="DejaVu Sans" font-size="5">E<tspan>          </tspan><tspan>END</tspan></text>)~",
     nullptr},
    {R"~(<text x="100" y="120" font-family="DejaVu Sans" font-size="5">E<tspan>          </tspan><tspan>END</tspan></text>)~",
     R"~(<text x="100" y="120" font-family="DejaVu Sans" font-size="5">E <tspan>END</tspan></text>)~"},
    {R"~(<text x="100" y="130" font-family="DejaVu Sans" font-size="5"><tspan>A</tspan> <tspan>B</tspan></text>)~",
     R"~(<text x="100" y="130" font-family="DejaVu Sans" font-size="5"><tspan>A</tspan><tspan xml:space="preserve"> </tspan><tspan>B</tspan></text>)~"},
    {R"~(<text x="100" y="140" font-family="DejaVu Sans" font-size="5"> A <tspan> B </tspan> C </text>)~", nullptr},
    // Font lists: the first family the system has (or sets in a family it holds as the same), generic ones
    // through fontconfig.
    {R"~(<text x="5" y="150" style="font-family:NoSuchFont, serif;font-size:8px">Bakery Menu</text>)~", nullptr},
    {R"~(<text x="80" y="150" style="font-family:'NoSuchFont',monospace;font-size:8px">Bakery Menu</text>)~", nullptr},
    {R"~(<text x="140" y="150" style="font-family:NoSuchFont,Helvetica,serif;font-size:8px">Bakery Menu</text>)~",
     nullptr},
    // Right-to-left lines anchored at their start and end; Arabic beside Latin.
    {"<text x=\"60\" y=\"165\" direction=\"rtl\" font-family=\"DejaVu Sans\" "
     "font-size=\"10\">\u05e9\u05dc\u05d5\u05dd</text>",
     nullptr},
    {"<text x=\"150\" y=\"165\" direction=\"rtl\" text-anchor=\"end\" font-family=\"DejaVu Sans\" "
     "font-size=\"10\">\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd</text>",
     nullptr},
    {"<text x=\"5\" y=\"180\" font-family=\"DejaVu Sans\" font-size=\"10\">\u0645\u0631\u062d\u0628\u0627 abc</text>",
     nullptr},
    // baseline-shift: super, sub, a length, a percentage.
    {R"~(<text x="80" y="180" font-family="DejaVu Sans" font-size="10">m<tspan baseline-shift="super" font-size="6">2</tspan> H<tspan baseline-shift="sub" font-size="6.5">2</tspan>O</text>)~",
     nullptr},
    {R"~(<text x="130" y="180" font-family="DejaVu Sans" font-size="10">a<tspan baseline-shift="-3px">b</tspan>c<tspan baseline-shift="30%">d</tspan></text>)~",
     nullptr},
    // Small capitals, scaled capitals as the font has none: the program's
    // text-to-path draws full-size capitals at the small ones' advances.
    {R"~(<text x="5" y="195" font-family="DejaVu Sans" font-size="10" font-variant="small-caps">Small Caps</text>)~",
     R"~(<text x="5" y="195" font-family="DejaVu Sans" font-size="10">S<tspan font-size="8">MALL<tspan xml:space="preserve"> </tspan></tspan>C<tspan font-size="8">APS</tspan></text>)~"},
    {R"~(<text x="80" y="195" font-family="DejaVu Serif" font-size="10" style="font-variant-caps:small-caps">Sign</text>)~",
     R"~(<text x="80" y="195" font-family="DejaVu Serif" font-size="10">S<tspan font-size="8">IGN</tspan></text>)~"},
    // textLength of 150 mm, spaced and stretched.
    {R"~(<text x="5" y="210" font-family="DejaVu Sans" font-size="10" textLength="150">Fitted to length</text>)~",
     nullptr},
    {R"~(<text x="5" y="225" font-family="DejaVu Sans" font-size="10" textLength="150" lengthAdjust="spacingAndGlyphs">Stretched</text>)~",
     nullptr},
    // Vertical lines: Japanese upright, Latin sideways.
    {"<text x=\"190\" y=\"105\" writing-mode=\"tb\" font-family=\"Droid Sans Fallback\" "
     "font-size=\"10\">\u7e26\u66f8\u304d\u306e\u770b\u677f</text>",
     nullptr},
    {R"~(<text x="175" y="105" style="writing-mode:vertical-rl" font-family="DejaVu Sans" font-size="8">Sign 12</text>)~",
     nullptr},
    {R"~(<text x="5" y="240" font-family="DejaVu Sans" font-size="10" rotate="0 10 20">ROTATED</text>)~", nullptr},
    // Frames: a rectangle, a circle (line by line; what overflows it is not
    // cut, as the program hides it, though its text-to-path keeps it), an
    // inline size, a flowRoot.
    {R"~(<text xml:space="preserve" style="font-size:6px;font-family:DejaVu Sans;shape-inside:url(#frame)">Fresh bread baked every morning in the shop</text>)~",
     nullptr},
    {R"~(<text xml:space="preserve" style="font-size:5px;font-family:DejaVu Sans;shape-inside:url(#round);text-align:center">Fresh bread baked every morning in our own ovens since nineteen hundred</text>)~",
     R"~(<text xml:space="preserve" style="font-size:5px;font-family:DejaVu Sans;shape-inside:url(#round);text-align:center">Fresh bread baked every morning in our own ovens since</text>)~"},
    {R"~(<text x="160" y="250" style="font-size:5px;font-family:DejaVu Sans;inline-size:30px;text-anchor:middle">Fresh bread baked every morning</text>)~",
     nullptr},
    {R"~(<flowRoot xml:space="preserve" style="font-size:5px;font-family:DejaVu Sans"><flowRegion><rect x="5" y="290" width="40" height="25"/></flowRegion><flowDiv><flowPara>Fresh bread baked every</flowPara><flowPara/><flowPara>morning <flowSpan style="font-weight:bold">today</flowSpan></flowPara></flowDiv></flowRoot>)~",
     nullptr},
    {R"~(<flowRoot style="font-size:5px;font-family:DejaVu Sans"><flowRegion><rect x="163" y="290" width="35" height="25"/></flowRegion><flowDiv>Open <flowLine/>late</flowDiv><flowPara>Fresh</flowPara></flowRoot>)~",
     nullptr},
    // Bold and italic of a font with one face: its regular outline, as the program's.
    {"<text x=\"60\" y=\"300\" font-family=\"Droid Sans Fallback\" font-weight=\"bold\" "
     "font-size=\"10\">\u4e2d\u6587\u62db\u724c</text>",
     nullptr},
    {"<text x=\"120\" y=\"300\" font-family=\"Droid Sans Fallback\" font-style=\"italic\" "
     "font-size=\"10\">\u4e2d\u6587\u62db\u724c</text>",
     nullptr},
    // Tracking anchored at the end and the middle: no spacing after the last letter.
    {R"~(<text x="195" y="315" text-anchor="end" letter-spacing="3" font-family="DejaVu Sans" font-size="8">TRACKED</text>)~",
     nullptr},
    {R"~(<text x="100" y="315" text-anchor="middle" letter-spacing="2" font-family="DejaVu Sans" font-size="8">CENTRED</text>)~",
     nullptr},
    // No letter-spacing after a chunk's last letter, wherever the bidi order puts it; textLength anchored at
    // its end counts the increment after the last letter, as the program counts it.
    {"<text x=\"5\" y=\"345\" letter-spacing=\"2\" font-family=\"DejaVu Sans\" "
     "font-size=\"10\">\u0645\u0631\u062d\u0628\u0627</text>",
     nullptr},
    {"<text x=\"100\" y=\"345\" direction=\"rtl\" text-anchor=\"middle\" letter-spacing=\"2\" font-family=\"DejaVu "
     "Sans\" "
     "font-size=\"10\">\u05e9\u05dc\u05d5\u05dd abc</text>",
     nullptr},
    {R"~(<text x="195" y="355" text-anchor="end" textLength="70" font-family="DejaVu Sans" font-size="8">Fitted end</text>)~",
     nullptr},
    // On a path the letter-spacing after the last letter counts, as the program counts it; a right-to-left
    // text wrapped at its inline size, the space that ends its first line past its left end.
    {R"~(<text font-family="DejaVu Sans" font-size="7" letter-spacing="1"><textPath xlink:href="#line" startOffset="50%" text-anchor="middle">middle of a line</textPath></text>)~",
     nullptr},
    {"<text x=\"195\" y=\"370\" style=\"inline-size:60px;direction:rtl\" font-family=\"DejaVu Sans\" font-size=\"8\">"
     "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd "
     "\u05e9\u05dc\u05d5\u05dd</text>",
     nullptr},
    // dx and dy break the kerning where they move a letter; dominant baselines.
    {R"~(<text x="5" y="330" font-family="DejaVu Sans" font-size="10" dx="0 0 0 1">AVAVA</text>)~", nullptr},
    {R"~(<text x="60" y="330" font-family="DejaVu Sans" font-size="10">AV<tspan dy="1">A</tspan>VA</text>)~", nullptr},
    {R"~(<text x="120" y="330" font-family="DejaVu Sans" font-size="10" dominant-baseline="central">Hxg</text>)~",
     nullptr},
    {R"~(<text x="145" y="330" font-family="DejaVu Sans" font-size="10" dominant-baseline="middle">Hxg</text>)~",
     nullptr},
    {R"~(<text x="170" y="330" font-family="DejaVu Sans" font-size="10" dominant-baseline="hanging">Hxg</text>)~",
     nullptr},
    // Vertical lines kerned as the horizontal ones are.
    {R"~(<text x="185" y="125" writing-mode="tb" font-family="DejaVu Sans" font-size="8">AVATe To</text>)~", nullptr},
    // Along basic shapes, each its path equivalent, and on the right side of a path, the path reversed (the
    // program sets a glyph whose middle falls just past a corner a little back; none of these does).
    {R"~(<text font-family="DejaVu Sans" font-size="4"><textPath xlink:href="#onRect">Along all four sides</textPath></text>)~",
     nullptr},
    {R"~(<text font-family="DejaVu Sans" font-size="4"><textPath xlink:href="#onRounded">Along the rounded rect</textPath></text>)~",
     nullptr},
    {R"~(<text font-family="DejaVu Sans" font-size="4"><textPath xlink:href="#onCircle">Round the circle</textPath></text>)~",
     nullptr},
    {R"~(<text font-family="DejaVu Sans" font-size="4"><textPath xlink:href="#onEllipse" startOffset="10">Round the ellipse</textPath></text>)~",
     nullptr},
    {R"~(<text font-family="DejaVu Sans" font-size="4"><textPath xlink:href="#onLine">Along a line</textPath></text>)~",
     nullptr},
    {R"~(<text font-family="DejaVu Sans" font-size="4"><textPath xlink:href="#onPolyline">Along a polyline</textPath></text>)~",
     nullptr},
    {R"~(<text font-family="DejaVu Sans" font-size="4"><textPath xlink:href="#onPolygon">Along a polygon</textPath></text>)~",
     nullptr},
    {R"~(<text font-family="DejaVu Sans" font-size="5"><textPath xlink:href="#curve" side="right">On the right side</textPath></text>)~",
     nullptr},
    {R"~(<text font-family="DejaVu Sans" font-size="4"><textPath xlink:href="#onCircle" side="right">Round the other way</textPath></text>)~",
     nullptr},
    // Visibility by span: a hidden span keeps its room, a visible one of a hidden text is drawn alone.
    {R"~(<text x="5" y="260" font-family="DejaVu Sans" font-size="8">AB<tspan visibility="hidden">CD</tspan>EF</text>)~",
     nullptr},
    {R"~(<text x="60" y="260" font-family="DejaVu Sans" font-size="8" visibility="hidden">AB<tspan visibility="visible">CD</tspan>E</text>)~",
     nullptr},
};

std::string Drawing(bool reference) {
    std::string drawing =
        R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="200mm" height="400mm" viewBox="0 0 200 400">)~"
        R"~(<defs><path id="curve" d="M 110 95 C 130 60 170 60 195 95"/><rect id="frame" x="5" y="250" width="40" height="30"/>)~"
        R"~(<circle id="round" cx="100" cy="265" r="20"/><path id="line" d="M 5 395 L 120 395"/>)~"
        R"~(<rect id="onRect" x="130" y="340" width="30" height="15"/><rect id="onRounded" x="165" y="340" width="30" height="15" rx="5"/>)~"
        R"~(<circle id="onCircle" cx="145" cy="375" r="10"/><ellipse id="onEllipse" cx="180" cy="375" rx="14" ry="8"/>)~"
        R"~(<line id="onLine" x1="60" y1="360" x2="120" y2="350"/><polyline id="onPolyline" points="5 385 40 375 70 385"/>)~"
        R"~(<polygon id="onPolygon" points="80 365 120 365 100 390"/></defs>)~";
    for (const Row& row : kRows) drawing += reference && row.reference != nullptr ? row.reference : row.text;
    return drawing + "</svg>";
}

TEST(TextOutlines, GlyphsAreTheDrawingProgramsOwn) {
    if (RunCommand("command -v inkscape").empty()) GTEST_SKIP() << "inkscape is missing";
    const plexant::testing::TempFolder folder("plexant-text-outlines");
    const std::string source = folder.File("texts.svg"), equivalent = folder.File("equivalent.svg"),
                      reference = folder.File("texts-outlined.svg");
    std::ofstream(source) << Drawing(false);
    std::ofstream(equivalent) << Drawing(true);
    RunCommand("HOME='" + folder.File("home") +
               "' inkscape --export-text-to-path --export-plain-svg --export-filename='" + reference + "' '" +
               equivalent + "' 2>/dev/null");
    Document ours, theirs;
    std::string error;
    ASSERT_TRUE(standin::ReadSvgFile(source, &ours, &error)) << error;
    ASSERT_TRUE(standin::ReadSvgFile(reference, &theirs, &error)) << error;
    const auto a = OurTexts(ours), b = ReferenceTexts(theirs);
    ASSERT_EQ(a.size(), std::size(kRows));
    ASSERT_EQ(b.size(), std::size(kRows));
    for (size_t t = 0; t < a.size(); ++t) {
        SCOPED_TRACE(kRows[t].text);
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

// The texts' outlines as a drawing of filled paths, on the same page.
std::string OutlineDrawing(const Document& doc) {
    std::ostringstream svg;
    svg.precision(10);
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" << doc.width << R"(pt" height=")" << doc.height
        << R"(pt" viewBox="0 0 )" << doc.width << " " << doc.height << R"("><path fill="#000" d=")";
    for (const auto& text : OurTexts(doc)) {
        for (const Shape& glyph : text) {
            for (const auto& c : glyph.contours) {
                svg << "M" << c[0].p.h << "," << doc.height - c[0].p.v;
                for (size_t i = 0; i < c.size(); ++i) {
                    const Segment& from = c[i];
                    const Segment& to = c[(i + 1) % c.size()];
                    svg << "C" << from.out.h << "," << doc.height - from.out.v << " " << to.in.h << ","
                        << doc.height - to.in.v << " " << to.p.h << "," << doc.height - to.p.v;
                }
                svg << "Z";
            }
        }
    }
    svg << R"("/></svg>)";
    return svg.str();
}

// Decoration lines are the font's own, as the program draws them: its PNG
// of the drawing against its PNG of our outlines, band by band, differ in
// under 2 % of the inked pixels (a line missing, or 0.05 mm off, is more).
TEST(TextOutlines, DecorationLinesAreTheDrawingProgramsOwn) {
    if (RunCommand("command -v inkscape").empty()) GTEST_SKIP() << "inkscape is missing";
    const char* const texts[] = {
        R"~(<text x="5" y="15" font-family="DejaVu Sans" font-size="10" text-decoration="underline">Under line</text>)~",
        R"~(<text x="5" y="35" font-family="DejaVu Sans" font-size="10" style="text-decoration:overline">Over line</text>)~",
        R"~(<text x="5" y="55" font-family="DejaVu Serif" font-size="10" style="text-decoration-line:line-through">Struck</text>)~",
        R"~(<text x="5" y="75" font-family="DejaVu Sans" font-size="8">Plain <tspan text-decoration="underline" letter-spacing="1">spaced</tspan> and <tspan font-size="12" style="text-decoration:underline">big</tspan></text>)~",
    };
    std::string drawing =
        R"~(<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="80mm" viewBox="0 0 100 80">)~";
    for (const char* t : texts) drawing += t;
    drawing += "</svg>";
    const plexant::testing::TempFolder folder("plexant-text-decorations");
    const std::string source = folder.File("drawn.svg"), outlined = folder.File("outlined.svg");
    std::ofstream(source) << drawing;
    Document ours;
    std::string error;
    ASSERT_TRUE(standin::ReadSvgFile(source, &ours, &error)) << error;
    std::ofstream(outlined) << OutlineDrawing(ours);
    RunCommand("HOME='" + folder.File("home") + "' inkscape --export-type=png --export-dpi=254 '" + source + "' '" +
               outlined + "' 2>/dev/null");
    const standin::Picture theirs = standin::Picture::ReadPngOn(folder.File("drawn.png"), 0xFFFFFF);
    const standin::Picture mine = standin::Picture::ReadPngOn(folder.File("outlined.png"), 0xFFFFFF);
    ASSERT_EQ(theirs.width, 1000);
    ASSERT_EQ(mine.width, theirs.width);
    ASSERT_EQ(mine.height, theirs.height);
    auto inked = [](uint32_t argb) { return ((argb >> 16 & 255) + (argb >> 8 & 255) + (argb & 255)) < 3 * 128; };
    for (size_t t = 0; t < std::size(texts); ++t) {
        SCOPED_TRACE(texts[t]);
        long both = 0, differ = 0;
        const int top = static_cast<int>(t) * 200, bottom = top + 200;  // each text's band of 20 mm
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < theirs.width; ++x) {
                const bool a = inked(theirs.At(x, y)), b = inked(mine.At(x, y));
                both += a || b ? 1 : 0;
                differ += a != b ? 1 : 0;
            }
        }
        ASSERT_GT(both, 0);
        EXPECT_LT(static_cast<double>(differ) / static_cast<double>(both), 0.02) << differ << " of " << both;
    }
}

}  // namespace
