// Paint as the reader keeps it: gradients and patterns as the host's
// gradient and pattern colour kinds (what the plug-in's path style shows),
// kept with what a writer needs to paint them again (checked by librsvg:
// a file made from the kept records alone is drawn as the original is), and
// opacities and a text's spans drawn by the host as librsvg draws them.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdio>
#include <sstream>
#include <string>

#include "host/document/document.h"
#include "host/files/room.h"
#include "standin/host/files/svg_oracle.h"
#include "standin/host/host_fixture.h"

namespace {

using standin::ArtId;
using standin::ArtType;
using standin::Color;
using standin::CurrentDocument;
using svg_oracle::DifferentShare;
using svg_oracle::HostPicture;
using svg_oracle::RsvgPicture;

class SvgPaint : public svg_oracle::OracleTest {
protected:
    void SetUp() override {
        OracleTest::SetUp();
        styles = Acquire<hostsdk::AIPathStyleSuite>();
        ASSERT_NE(styles, nullptr);
    }
    const hostsdk::AIPathStyleSuite* styles = nullptr;
};

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Affine Then(const Affine& m) const {  // this, then m
        return {m.a * a + m.c * b, m.b * a + m.d * b,       m.a * c + m.c * d,
                m.b * c + m.d * d, m.a * e + m.c * f + m.e, m.b * e + m.d * f + m.f};
    }
};

// An SVG page of the document made only of its paths (in page coordinates)
// and the paint servers they name as the document keeps them: each server's
// element in the paths' page space, its kept matrix (and box, for bounding-
// box units) folded into its transform.
std::string FromTheRecords(const standin::Document& doc) {
    std::string defs, paths;
    const Affine page{1, 0, 0, -1, 0, doc.height};
    for (const auto& [name, server] : doc.paintServers) {
        pugi::xml_document xml;
        EXPECT_TRUE(xml.load_string(server.element->c_str())) << *server.element;
        pugi::xml_node element = xml.first_child();
        const bool pattern = std::string(element.name()) == "pattern";
        const char* transform = pattern ? "patternTransform" : "gradientTransform";
        const char* units = pattern ? "patternUnits" : "gradientUnits";
        Affine toPage = Affine{server.box[2] == 0 ? 1 : server.box[2],
                               0,
                               0,
                               server.box[3] == 0 ? 1 : server.box[3],
                               server.box[0],
                               server.box[1]}
                            .Then(Affine{server.matrix[0], server.matrix[1], server.matrix[2], server.matrix[3],
                                         server.matrix[4], server.matrix[5]})
                            .Then(page);
        char m[256];
        std::snprintf(m, sizeof m, "matrix(%.17g %.17g %.17g %.17g %.17g %.17g) ", toPage.a, toPage.b, toPage.c,
                      toPage.d, toPage.e, toPage.f);
        const std::string own = element.attribute(transform).value();
        element.remove_attribute(transform);
        element.append_attribute(transform) = (m + own).c_str();
        element.remove_attribute(units);
        element.append_attribute(units) = "userSpaceOnUse";
        element.attribute("id").set_value(name.c_str());
        std::ostringstream text;
        element.print(text, "", pugi::format_raw);
        defs += text.str();
    }
    for (const ArtId id : doc.AllArt()) {
        const standin::Art* art = doc.GetArt(id);
        if (art->type != ArtType::Path || !art->style->fill) continue;
        const Color& c = art->style->fillColor;
        std::string d;
        char p[160];
        const auto& s = art->segments;
        for (size_t i = 0; i < s.size(); ++i) {
            if (i == 0) std::snprintf(p, sizeof p, "M%.17g %.17g", s[0].p.h, doc.height - s[0].p.v);
            else
                std::snprintf(p, sizeof p, " C%.17g %.17g %.17g %.17g %.17g %.17g", s[i - 1].out.h,
                              doc.height - s[i - 1].out.v, s[i].in.h, doc.height - s[i].in.v, s[i].p.h,
                              doc.height - s[i].p.v);
            d += p;
        }
        if (art->closed) {
            std::snprintf(p, sizeof p, " C%.17g %.17g %.17g %.17g %.17g %.17g Z", s.back().out.h,
                          doc.height - s.back().out.v, s[0].in.h, doc.height - s[0].in.v, s[0].p.h,
                          doc.height - s[0].p.v);
            d += p;
        }
        const bool server = c.kind == Color::Kind::Gradient || c.kind == Color::Kind::Pattern;
        char rgb[64];
        std::snprintf(rgb, sizeof rgb, "rgb(%g%%,%g%%,%g%%)", c.values[0] * 100, c.values[1] * 100, c.values[2] * 100);
        // The document lists art top first; SVG paints lowest first.
        paths = "<path d='" + d + "' fill='" + (server ? "url(#" + c.name + ")" : std::string(rgb)) + "'/>" + paths;
    }
    char size[128];
    std::snprintf(size, sizeof size, "width='%gpt' height='%gpt' viewBox='0 0 %g %g'", doc.width, doc.height, doc.width,
                  doc.height);
    return std::string("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' ") + size +
           "><defs>" + defs + "</defs>" + paths + "</svg>";
}

// An Inkscape gradient logo: linear and radial gradients whose stops are in
// a gradient they link to, user-space and bounding-box units, a gradient
// transform, a group transform, one gradient painting two shapes; a
// pattern of the classic drawing program.
TEST_F(SvgPaint, GradientsAndPatternsAreTheHostsColourKindsKeptForTheWriter) {
    const std::string file = OpenQuietly("logo", R"~(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="120mm" height="60mm" viewBox="0 0 120 60" version="1.1"
   xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
   xmlns:xlink="http://www.w3.org/1999/xlink" xmlns="http://www.w3.org/2000/svg">
  <defs>
    <linearGradient inkscape:collect="always" id="linearGradient1">
      <stop style="stop-color:#e30613;stop-opacity:1;" offset="0" id="stop1"/>
      <stop style="stop-color:#ffed00;stop-opacity:1;" offset="1" id="stop2"/>
    </linearGradient>
    <linearGradient inkscape:collect="always" xlink:href="#linearGradient1" id="linearGradient2"
       x1="5" y1="30" x2="55" y2="30" gradientUnits="userSpaceOnUse"/>
    <radialGradient inkscape:collect="always" xlink:href="#linearGradient1" id="radialGradient3"
       cx="0.5" cy="0.5" r="0.5" fx="0.3" fy="0.3" gradientTransform="rotate(20 0.5 0.5)"/>
    <linearGradient id="blue" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#009fe3"/><stop offset="0.5" stop-color="#ffffff"/><stop offset="1" stop-color="#1d1d1b"/>
    </linearGradient>
    <pattern id="dots" width="8" height="8" patternUnits="userSpaceOnUse">
      <circle cx="4" cy="4" r="3" fill="#00a651"/>
    </pattern>
  </defs>
  <rect x="5" y="5" width="50" height="50" style="fill:url(#linearGradient2)"/>
  <g transform="translate(60 0) scale(0.5 1)">
    <ellipse cx="50" cy="30" rx="45" ry="25" fill="url(#radialGradient3)"/>
  </g>
  <rect x="110" y="5" width="8" height="20" fill="url(#blue)"/>
  <rect x="110" y="35" width="8" height="20" fill="url(#blue)"/>
  <rect x="62" y="44" width="40" height="14" fill="url(#dots) #00a651"/>
</svg>
)~");
    const standin::Document& doc = CurrentDocument();
    int gradients = 0, patterns = 0;
    for (const ArtId id : doc.AllArt()) {
        if (doc.GetArt(id)->type != ArtType::Path) continue;
        // What the plug-in sees: the host's gradient and pattern colour kinds.
        hostsdk::PathStyle style{};
        ASSERT_EQ(styles->GetPathStyle(reinterpret_cast<hostsdk::ArtHandle>(static_cast<uintptr_t>(id)), &style),
                  hostsdk::kNoError);
        gradients += style.fill.color.kind == hostsdk::kGradientColor;
        patterns += style.fill.color.kind == hostsdk::kPatternColor;
        const Color& c = doc.GetArt(id)->style->fillColor;
        ASSERT_EQ(doc.paintServers.count(c.name), 1u) << c.name;
        EXPECT_EQ(doc.paintServers.at(c.name).element->find("href"), std::string::npos) << "whole in itself";
    }
    EXPECT_EQ(gradients, 4);
    EXPECT_EQ(patterns, 1);
    // One record for each place a server paints: the blue gradient's two boxes are two.
    EXPECT_EQ(doc.paintServers.size(), 5u);
    EXPECT_EQ(doc.paintServers.count("blue") + doc.paintServers.count("blue-2"), 2u);
    // Drawn and printed in the mean of their stops, a pattern in its first shape's colour.
    const standin::PaintServer& blue = doc.paintServers.at("blue");
    EXPECT_NEAR(blue.rgb[0], (0 + 1 + 0x1d / 255.0) / 3, 1e-9);
    EXPECT_NEAR(doc.paintServers.at("dots").rgb[1], 0xa6 / 255.0, 1e-9);

    const std::string again = Write("from-the-records", FromTheRecords(doc));
    const svg_oracle::Picture theirs = RsvgPicture(file, 480, 240), ours = RsvgPicture(again, 480, 240);
    EXPECT_LT(DifferentShare(theirs, ours), 0.01) << again;
}

// Opacities as the host keeps them, each drawn as librsvg draws it: the
// element's opacity and the opacity of what it paints (fill-opacity where
// it is filled, stroke-opacity where only stroked) in the art's opacity, a
// group's and a <use>'s on their group, a symbol's on what it draws.
TEST_F(SvgPaint, OpacitiesAreDrawnAsLibrsvgDrawsThem) {
    const struct {
        const char* body;
        bool inkscape = false;  // the oracle: Inkscape, where librsvg leaves a symbol's opacity out
    } rows[] = {
        {"<rect width='60' height='40' fill='#e30613' opacity='0.5'/>"},
        {"<rect width='60' height='40' fill='#e30613' fill-opacity='0.25'/>"},
        {"<rect width='60' height='40' fill='#e30613' style='fill-opacity:40%;opacity:0.5'/>"},
        {"<rect x='10' y='10' width='40' height='20' fill='none' stroke='#009fe3' stroke-width='16' "
         "stroke-opacity='0.3'/>"},
        {"<g opacity='0.5'><rect width='60' height='40' fill='#009fe3'/></g>"},
        {"<defs><rect id='r' width='60' height='40' fill='#000'/></defs><use xlink:href='#r' opacity='0.6'/>"},
        {"<defs><symbol id='s' style='opacity:0.3' viewBox='0 0 10 10'><rect width='10' height='10'/></symbol>"
         "</defs><use xlink:href='#s' width='40' height='40'/>",
         true},
        {"<rect width='60' height='40' fill='#000' fill-opacity='1.7' opacity='-1'/>"},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.body);
        const std::string file = OpenQuietly(
            "opacity" + std::to_string(n++),
            std::string("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                        "width='60' height='40'><rect width='60' height='40' fill='#fff'/>") +
                row.body + "</svg>");
        if (row.inkscape && !svg_oracle::Have("inkscape")) continue;
        const auto theirs =
            (row.inkscape ? svg_oracle::InkscapePicture(file, 60, 40) : RsvgPicture(file, 60, 40)).At(30, 20);
        const auto ours = HostPicture(draw, 60, 40).At(30, 20);
        for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(ours[c], theirs[c], 0.02) << "channel " << c;
    }
}

// Each span drawn in its own fill, stroke and opacity, a hidden one leaving
// its room empty, as librsvg draws the same text: at twice the page's size,
// where glyph edges make about 1 % of pixels differ and each span drawn in
// the text's paint, or shown while hidden, 3 to 6 %.
TEST_F(SvgPaint, SpansAreDrawnInTheirOwnPaintAsLibrsvgDrawsThem) {
    const std::string file = OpenQuietly(
        "spans",
        "<svg xmlns='http://www.w3.org/2000/svg' width='240' height='60'><rect width='240' height='60' fill='#fff'/>"
        "<text x='6' y='44' font-family='DejaVu Sans' font-weight='bold' font-size='36'>SA<tspan "
        "fill='#e30613'>LE</tspan><tspan visibility='hidden'>50</tspan><tspan fill='#009fe3' "
        "fill-opacity='0.5'>NO</tspan><tspan fill='none' stroke='#0a0' stroke-width='2'>W</tspan></text></svg>");
    ExpectDrawnAs(RsvgPicture(file, 480, 120), "librsvg", 0.02);
}

}  // namespace
