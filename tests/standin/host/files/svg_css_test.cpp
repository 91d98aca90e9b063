// The SVG reader's style sheets, checked against librsvg's rendering of the
// same file: the class sheets two drawing programs export (rects and text),
// and a table of the cascade (selectors, specificity, order, !important, the
// style attribute over the sheet over presentation attributes, inheritance,
// comments, at-rules, sheets after their use), each row the colour librsvg
// paints in the middle of the page; and the transform property (librsvg's
// pictures of it, or of the same transform as an attribute).
#include <gtest/gtest.h>

#include <string>

#include "host/document/document.h"
#include "host/files/room.h"
#include "standin/host/files/svg_oracle.h"
#include "standin/host/host_fixture.h"

namespace {

using svg_oracle::HostPicture;
using svg_oracle::RsvgPicture;

class SvgCss : public svg_oracle::OracleTest {};

// The major illustration program's sheet of classes (several on one
// element, display:none among them, text sized by class) and the sign
// makers' classic drawing program's sheet in CDATA inside <defs>.
TEST_F(SvgCss, ClassSheetsAsTheDrawingProgramsExportThem) {
    const struct {
        const char* name;
        const char* text;
        int width, height;  // of the pictures
    } drawings[] = {
        {"illustration", R"~(<?xml version="1.0" encoding="utf-8"?>
<!-- Generator: an illustration program, SVG Export Plug-In . SVG Version: 6.00 Build 0) -->
<svg version="1.1" id="Layer_1" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" x="0px" y="0px"
	 width="200px" height="120px" viewBox="0 0 200 120" style="enable-background:new 0 0 200 120;" xml:space="preserve">
<style type="text/css">
	.st0{fill:#E30613;}
	.st1{fill:none;stroke:#1D1D1B;stroke-width:4;stroke-miterlimit:10;}
	.st2{font-family:'DejaVu Sans';}
	.st3{font-size:36px;}
	.st4{display:none;}
	.st5{fill:#009FE3;}
</style>
<rect x="10" y="10" class="st0" width="80" height="50"/>
<rect x="110" y="10" class="st1" width="80" height="50"/>
<rect x="10" y="70" class="st5 st4" width="30" height="30"/>
<text transform="matrix(1 0 0 1 50 108)" class="st5 st2 st3">Sign</text>
</svg>
)~",
         200, 120},
        {"classic", R"~(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<!-- Creator: a classic drawing program -->
<svg xmlns="http://www.w3.org/2000/svg" xml:space="preserve" width="60mm" height="36mm" version="1.1" style="shape-rendering:geometricPrecision; text-rendering:geometricPrecision; image-rendering:optimizeQuality; fill-rule:evenodd; clip-rule:evenodd"
viewBox="0 0 6000 3600"
 xmlns:xlink="http://www.w3.org/1999/xlink">
 <defs>
  <style type="text/css">
   <![CDATA[
    .str0 {stroke:#2B2A29;stroke-width:40;stroke-miterlimit:22.9256}
    .fil0 {fill:none}
    .fil1 {fill:#E42521}
    .fnt0 {font-weight:bold;font-size:1411.11px;font-family:'DejaVu Sans'}
   ]]>
  </style>
 </defs>
 <g id="Layer_x0020_1">
  <metadata id="CorelCorpID_0Corel-Layer"/>
  <rect class="fil1" x="300" y="300" width="2400" height="1500"/>
  <rect class="fil0 str0" x="3300" y="300" width="2400" height="1500"/>
  <text x="300" y="3300" class="fil1 fnt0">Sign</text>
 </g>
</svg>
)~",
         240, 144},
    };
    for (const auto& d : drawings) {
        SCOPED_TRACE(d.name);
        const std::string file = OpenQuietly(d.name, d.text);
        ExpectDrawnAs(RsvgPicture(file, d.width, d.height), "librsvg", 0.02);
    }
}

// Each row: a sheet and a square in the middle of the page; the colour
// librsvg paints there is the colour the host draws there.
TEST_F(SvgCss, TheCascadeAsSvgHasIt) {
    const struct {
        const char* sheet;
        const char* body;
    } rows[] = {
        {"rect{fill:#00f}", "<rect id='t'/>"},
        {".a{fill:#00f}", "<rect class='a'/>"},
        {".a.b{fill:#0f0} .a{fill:#00f}", "<rect class='b a'/>"},
        {"#t{fill:#0f0} .a.b.c{fill:#00f}", "<rect id='t' class='a b c'/>"},
        {".a{fill:#00f} .a{fill:#0f0}", "<rect class='a'/>"},
        {"rect.a{fill:#0f0} .a{fill:#00f}", "<rect class='a'/>"},
        {"*{fill:#0f0}", "<rect/>"},
        {"[data-x]{fill:#0f0}", "<rect data-x=''/>"},
        {"rect[data-x=\"1\"]{fill:#0f0} rect[data-x=\"2\"]{fill:#00f}", "<rect data-x='2'/>"},
        {"[class~=\"b\"]{fill:#0f0}", "<rect class='a b c'/>"},
        {"[id^=\"te\"]{fill:#0f0}", "<rect id='test'/>"},
        {"[id$=\"st\"]{fill:#0f0}", "<rect id='test'/>"},
        {"[id*=\"es\"]{fill:#0f0}", "<rect id='test'/>"},
        {"[lang|=\"en\"]{fill:#0f0}", "<rect lang='en-GB'/>"},
        {"g rect{fill:#0f0}", "<g><g><rect/></g></g>"},
        {"svg > rect{fill:#0f0}", "<g><rect/></g>"},
        {"g > rect{fill:#0f0} svg > g > g > rect{fill:#00f}", "<g><g><rect/></g></g>"},
        {".x, .a{fill:#0f0}", "<rect class='a'/>"},
        {"rect:first-child{fill:#0f0}", "<g><circle r='1'/><rect/></g>"},
        {"rect:first-child{fill:#0f0}", "<g><rect/><circle r='1'/></g>"},
        {"rect:last-child{fill:#0f0}", "<g><rect/><circle r='1'/></g>"},
        {".a{fill:#0f0}", "<rect class='a' fill='#00f'/>"},
        {"*{fill:#0f0}", "<rect fill='#00f'/>"},
        {".a{fill:#0f0}", "<rect class='a' style='fill:#00f'/>"},
        {".a{fill:#0f0 !important}", "<rect class='a' style='fill:#00f'/>"},
        {".a{fill:#0f0 ! important} #t{fill:#00f}", "<rect id='t' class='a'/>"},
        {".g{fill:#0f0}", "<g class='g'><rect/></g>"},
        {".g{fill:#0f0} .a{fill:inherit}", "<g class='g'><rect class='a' fill='#00f'/></g>"},
        {"/* .a{fill:#f00} */ .a{fill:/* red */#0f0}", "<rect class='a'/>"},
        {"@media print{.a{fill:#f00}} .a{fill:#0f0}", "<rect class='a'/>"},
        {"@import url(other.css); .a{fill:#0f0}", "<rect class='a'/>"},
        {".a:hover{fill:#f00} .a{fill:#0f0}", "<rect class='a'/>"},
        {".a::before{fill:#f00} .a{fill:#0f0}", "<rect class='a'/>"},
        {".a{display:none}", "<rect class='a'/>"},
        {".a{visibility:hidden} .b{visibility:visible}", "<g class='a'><rect class='b'/></g>"},
        {".a{fill:#0f0;stroke:#00f;stroke-width:30}", "<rect class='a'/>"},
        {".A{fill:#f00} .a{fill:#0f0}", "<rect class='a'/>"},
        {"RECT{fill:#0f0}", "<rect/>"},
        {".a{fill:#0f0}}} .b{fill:#f00}", "<rect class='a'/>"},
        {"<!-- .a{fill:#0f0} -->", "<rect class='a'/>"},
    };
    int row = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.sheet) + " on " + r.body);
        std::string body = r.body;
        // The square in the middle of the page.
        const size_t rect = body.find("<rect");
        body.insert(rect + 5, " x='30' y='30' width='40' height='40'");
        const std::string text =
            "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
            "<style><![CDATA[" +
            std::string(r.sheet) + "]]></style>" + body + "</svg>";
        const std::string file = Write("row" + std::to_string(row++), text);
        Open(file);
        const auto theirs = RsvgPicture(file, 100, 100).At(50, 50);
        const auto ours = HostPicture(draw, 100, 100).At(50, 50);
        for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(ours[c], theirs[c], 0.02) << "channel " << c;
    }
    // A sheet after the element it styles, and two sheets, the later one winning.
    const std::string file = Write("sheets",
                                   "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                                   "<style>.a{fill:#00f}</style><rect class='a' x='30' y='30' width='40' height='40'/>"
                                   "<style type='text/css'>.a{fill:#0f0}</style></svg>");
    Open(file);
    const auto theirs = RsvgPicture(file, 100, 100).At(50, 50);
    const auto ours = HostPicture(draw, 100, 100).At(50, 50);
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(ours[c], theirs[c], 0.02) << "channel " << c;
    EXPECT_NEAR(ours[1], 1, 0.02);
}

// The transform property, from a sheet or the style attribute, in CSS's
// syntax (units, commas), winning over the transform attribute, about
// transform-origin. Each row's picture is librsvg's, of the row itself or,
// where librsvg does not read what the row holds as CSS does (the property
// over the attribute, transform-origin, percentages), of the same drawing
// with the transform that wins as an attribute.
TEST_F(SvgCss, TheTransformPropertyAsCssTransformsHasIt) {
    const struct {
        const char* sheet;
        const char* body;        // shapes of one colour on a 100 x 100 page
        const char* equivalent;  // the body librsvg draws; nullptr: the body itself
    } rows[] = {
        {".t{transform:translate(20px,10px)}", "<rect class='t' x='10' y='10' width='30' height='20'/>", nullptr},
        {"", "<rect style='transform:rotate(30deg)' x='30' y='0' width='40' height='20'/>", nullptr},
        {"", "<rect style='transform:translate(0px,40px)' transform='translate(50,0)' width='30' height='20'/>",
         "<rect transform='translate(0,40)' width='30' height='20'/>"},
        {".t{transform:scale(1.5,0.5)}", "<rect class='t' transform='translate(40 40)' width='40' height='60'/>",
         "<rect transform='scale(1.5,0.5)' width='40' height='60'/>"},
        {".t{transform:translate(30px,0px) !important}",
         "<rect class='t' style='transform:translate(0px,30px)' width='30' height='30'/>",
         "<rect transform='translate(30,0)' width='30' height='30'/>"},
        {"", "<rect style='transform:none' transform='translate(40,40)' width='30' height='30'/>",
         "<rect width='30' height='30'/>"},
        {"", "<rect style='transform:translate(10 5)' transform='translate(40,40)' width='30' height='30'/>", nullptr},
        {"g{transform:skewX(20deg)}",
         "<g><rect x='10' y='10' width='40' height='60'/><circle cx='70' cy='50' r='15'/></g>", nullptr},
        {"", "<path style='transform:matrix(1,0.2,0,1,10,0)' d='M10 10 H60 V50 Z'/>", nullptr},
        {"", "<rect style='transform:rotate(0.5rad) scale(0.8)' x='40' y='0' width='40' height='20'/>", nullptr},
        {"", "<rect style='transform:rotate(50grad)' x='40' y='0' width='40' height='20'/>", nullptr},
        {"", "<rect style='transform:rotate(45deg);transform-origin:50px 50px' x='30' y='40' width='40' height='20'/>",
         "<rect transform='rotate(45 50 50)' x='30' y='40' width='40' height='20'/>"},
        {".t{transform-origin:center}", "<rect class='t' transform='rotate(90)' x='10' y='40' width='40' height='20'/>",
         "<rect transform='rotate(90 50 50)' x='10' y='40' width='40' height='20'/>"},
        {".t{transform:scale(2);transform-origin:25% 75%}", "<rect class='t' x='20' y='60' width='20' height='10'/>",
         "<rect transform='translate(25 75) scale(2) translate(-25 -75)' x='20' y='60' width='20' height='10'/>"},
        {"", "<rect style='transform:rotate(90deg);transform-origin:20px' x='0' y='40' width='40' height='20'/>",
         "<rect transform='rotate(90 20 50)' x='0' y='40' width='40' height='20'/>"},
        {"", "<rect style='transform:translate(10%,20%);transform-origin:left top' width='30' height='30'/>",
         "<rect transform='translate(10 20)' width='30' height='30'/>"},
    };
    int row = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.sheet) + " on " + r.body);
        const auto page = [&](const char* body) {
            return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><style>") + r.sheet +
                   "</style>" + body + "</svg>";
        };
        const std::string name = "transform" + std::to_string(row++);
        Open(Write(name, page(r.body)));
        const std::string theirs =
            r.equivalent != nullptr ? Write(name + "-attribute", page(r.equivalent)) : folder.File(name + ".svg");
        ExpectDrawnAs(RsvgPicture(theirs, 100, 100), "librsvg", 0.02);  // skewed edges
    }
    // A transform property that cannot be read is named, and the attribute drawn.
    const std::string warning = Open(
        Write("unread",
              "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
              "<rect style='transform:translate(10 5)' transform='translate(40,40)' width='30' height='30'/></svg>"));
    EXPECT_NE(warning.find("1 style value not read and left out (the first: transform"), std::string::npos) << warning;
}

// What the reader leaves out of a sheet is said once, counted.
TEST(SvgCssWarning, AtRulesAndUnreadSelectorsAreCountedInOneWarning) {
    const struct {
        const char* sheet;
        const char* warning;  // a part of it; "" for none
    } rows[] = {
        {".a{fill:red}", ""},
        {"@charset \"utf-8\"; .a{fill:red}", ""},
        {"@media print{.a{fill:red}} @import url(x.css); .a{fill:red}",
         "style sheets: 2 at-rules left out (the first: @media)"},
        {"@font-face{font-family:X;src:url(x.ttf)} .a{fill:red}", "1 at-rule left out (the first: @font-face)"},
        {"a:nth-child(2n){fill:red} .a ~ .b{fill:red} .a + .b{fill:red}",
         "3 rules left out, their selectors not read (the first: a:nth-child(2n))"},
        {".a{fill:notacolour}", "1 style value not read and left out (the first: fill"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.sheet);
        standin::Document doc;
        std::string error, warning;
        ASSERT_TRUE(standin::ReadSvg(std::string("<svg xmlns='http://www.w3.org/2000/svg'><style>") + r.sheet +
                                         "</style><rect class='a' width='1' height='1'/></svg>",
                                     &doc, &error, &warning))
            << error;
        if (*r.warning == '\0') {
            EXPECT_EQ(warning, "");
        } else {
            EXPECT_NE(warning.find(r.warning), std::string::npos) << warning;
        }
    }
}

}  // namespace
