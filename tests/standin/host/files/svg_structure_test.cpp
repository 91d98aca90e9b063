// The SVG reader's structure checked against outside renderers: <switch>
// and the conditions on any element (librsvg for systemLanguage with the
// host's locale, Inkscape for requiredFeatures and requiredExtensions, which
// librsvg takes as SVG 2 does), nested viewports (a nested <svg> and a
// symbol library used at two sizes), and what is hidden (a hidden layer, a
// hidden shape, a visible child of a hidden group); python3-svgelements for
// the length of a nested viewport's outlines; attributes whose values cannot
// be read, taken as not given as Inkscape takes them.
#include <gtest/gtest.h>

#include <string>

#include "host/dialogs/room.h"
#include "host/document/document.h"
#include "host/files/room.h"
#include "standin/host/files/svg_oracle.h"
#include "standin/host/host_fixture.h"

namespace {

using standin::ArtType;
using standin::CurrentDocument;
using svg_oracle::RsvgPicture;

class SvgStructure : public svg_oracle::OracleTest {};

std::string Page(const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' "
           "height='60' viewBox='0 0 100 60'>" +
           body + "</svg>";
}

// The major illustration program's files keep its editing data in a
// <switch>: a foreign object with requiredExtensions first, then the art.
TEST_F(SvgStructure, ASwitchWithAForeignObjectFirstDrawsTheArt) {
    const std::string file = Write("switch", R"~(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd" [
	<!ENTITY ns_extend "http://example.org/Extensibility/1.0/">
	<!ENTITY ns_editor "http://example.org/editor/10.0/">
	<!ENTITY ns_pgf "http://example.org/pgf/1.0/">
]>
<svg version="1.1" xmlns:x="&ns_extend;" xmlns:i="&ns_editor;" xmlns:graph="&ns_pgf;"
	 xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" x="0px" y="0px" width="100mm" height="60mm"
	 viewBox="0 0 100 60" xml:space="preserve">
<switch>
	<foreignObject requiredExtensions="&ns_pgf;" x="0" y="0" width="1" height="1">
		<i:pgfRef  xlink:href="#editor_data">
		</i:pgfRef>
	</foreignObject>
	<g i:extraneous="self">
		<rect x="10" y="10" fill="#E30613" width="80" height="40"/>
	</g>
</switch>
<i:pgf  id="editor_data">
	eJzs2uuOXMd1/+9XkO7gvQM5WrW
</i:pgf>
</svg>
)~");
    EXPECT_EQ(Open(file), "");
    ASSERT_EQ(CurrentDocument().AllArt().size(), 3u) << "the switch, the group and its rect";
    ExpectDrawnAs(RsvgPicture(file, 200, 120), "librsvg");
}

// A multilingual sign: the first child of a <switch> whose systemLanguage
// matches the host's locale or its language, else the fallback.
TEST_F(SvgStructure, SystemLanguageChoosesAsTheLocaleSays) {
    const std::string sign =
        "<switch><rect systemLanguage='de' x='10' y='10' width='20' height='40' fill='#f00'/>"
        "<rect systemLanguage='fr, en' x='40' y='10' width='20' height='40' fill='#0f0'/>"
        "<rect x='70' y='10' width='20' height='40' fill='#00f'/></switch>"
        "<switch><g systemLanguage='ja'><rect x='10' y='52' width='20' height='6'/></g>"
        "<rect systemLanguage='DE' x='40' y='52' width='20' height='6'/>"
        "<rect x='70' y='52' width='20' height='6'/></switch>";
    const std::string file = Write("languages", Page(sign));
    // The host's locale stands for the user's languages: itself, then its language.
    const struct {
        const char* locale;     // the host's
        const char* languages;  // librsvg's
    } rows[] = {{"en_US", "en-US,en"},
                {"de_DE", "de-DE,de"},
                {"de_CH", "de-CH,de"},
                {"fr_FR", "fr-FR,fr"},
                {"ja_JP", "ja-JP,ja"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.locale);
        standin::SetHostLocale(r.locale);
        Open(file);
        ExpectDrawnAs(RsvgPicture(file, 200, 120, r.languages), "librsvg");
    }
}

// requiredFeatures and requiredExtensions as SVG 1.1 has them, and every
// condition on elements outside a <switch> (Inkscape, for US English; it
// reads a British text, as SVG has it, where librsvg does not).
TEST_F(SvgStructure, FeaturesExtensionsAndConditionsOutsideASwitch) {
    if (!svg_oracle::Have("inkscape")) GTEST_SKIP() << "inkscape is missing";
    const std::string feature = "http://www.w3.org/TR/SVG11/feature#";
    const std::string conditions[] = {"requiredFeatures='" + feature + "Shape'",
                                      "requiredFeatures='" + feature + "NoSuchFeature'",
                                      "requiredFeatures=''",
                                      "requiredExtensions=''",
                                      "requiredExtensions='http://example.org/extension'",
                                      "requiredFeatures='http://example.org/feature#Shape'"};
    std::string body;
    double x = 2;
    for (const std::string& condition : conditions) {
        const std::string at = " x='" + std::to_string(x) + "' y='5' width='12' height='25'";
        body += "<switch><rect " + condition + at + " fill='#f00'/><rect" + at + " fill='#00f'/></switch>";
        x += 16;
    }
    body +=
        "<rect systemLanguage='de' x='2' y='35' width='12' height='20'/>"
        "<rect systemLanguage='en' x='18' y='35' width='12' height='20'/>"
        "<g systemLanguage='fr'><rect x='34' y='35' width='12' height='20'/></g>"
        "<rect systemLanguage='en-US, fr' x='50' y='35' width='12' height='20'/>"
        "<rect systemLanguage='en-GB' x='50' y='57' width='12' height='2'/>"
        "<rect requiredExtensions='http://example.org/extension' x='66' y='35' width='12' height='20'/>"
        "<rect requiredFeatures='" +
        feature + "Shape' x='82' y='35' width='12' height='20'/>";
    const std::string file = Write("features", Page(body));
    Open(file);
    ExpectDrawnAs(svg_oracle::InkscapePicture(file, 200, 120), "Inkscape");
}

// A nested <svg> maps its viewBox into its x, y, width and height as the
// root does (preserveAspectRatio included), its percentages of its own
// viewport; the rows are librsvg's pictures, the first also svgelements'
// length (40 + 200 + 94.25 mm).
TEST_F(SvgStructure, NestedViewportsMapTheirViewBox) {
    const std::string nested =
        "<svg xmlns='http://www.w3.org/2000/svg' width='200mm' height='100mm' viewBox='0 0 200 100'>"
        "<rect x='5' y='5' width='10' height='10'/><svg x='20' y='20' width='50' height='50' viewBox='0 0 100 100'>"
        "<rect width='100' height='100'/><circle cx='50' cy='50' r='30' fill='#fff'/></svg></svg>";
    const std::string file = Write("nested", nested);
    Open(file);
    const double theirs = svg_oracle::SvgelementsLengthMm(file);
    EXPECT_NEAR(theirs, 334.25, 0.05);
    EXPECT_NEAR(svg_oracle::DocumentLengthMm(CurrentDocument()), theirs, 0.05);
    ExpectDrawnAs(RsvgPicture(file, 400, 200), "librsvg");

    const char* rows[] = {
        "<svg x='10' y='5' width='80' height='50' viewBox='0 0 10 10' preserveAspectRatio='none'>"
        "<rect x='1' y='1' width='8' height='8' fill='#f00'/></svg>",
        "<svg x='10' y='5' width='80' height='50' viewBox='0 0 10 10' preserveAspectRatio='xMinYMax meet'>"
        "<rect x='1' y='1' width='8' height='8' fill='#f00'/></svg>",
        "<svg x='10' y='5' width='80' height='50' viewBox='0 0 10 10'><rect x='1' y='1' width='8' height='8'/></svg>",
        "<svg x='10%' y='10' width='50%' height='40' viewBox='0 0 200 80'>"
        "<rect x='10%' y='25%' width='50%' height='50%' fill='#00f'/><circle cx='100' cy='40' r='10%' "
        "fill='#0f0'/></svg>",
        "<svg x='10' y='10' width='40' height='40'><rect width='50%' height='100%' fill='#f0f'/>"
        "<svg x='50%' width='50%' height='50%' viewBox='0 0 1 1'><rect width='1' height='1'/></svg></svg>",
        "<g transform='translate(30 0) rotate(10)'><svg width='40' height='40' viewBox='-1 -1 2 2'>"
        "<circle r='0.9' fill='#fa0'/></svg></g>",
        "<svg width='0' height='40'><rect width='10' height='10'/></svg><rect x='60' width='10' height='10'/>",
    };
    int n = 0;
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        const std::string f = Write("viewport" + std::to_string(n++), Page(row));
        EXPECT_EQ(Open(f), "");
        ExpectDrawnAs(RsvgPicture(f, 200, 120), "librsvg");
    }
}

// A symbol library in <defs>, each symbol used at two sizes (the <use>'s
// width and height, the symbol's viewBox and preserveAspectRatio), a symbol
// outside <defs> never drawn itself, and a use of a use.
TEST_F(SvgStructure, ASymbolLibraryUsedAtTwoSizes) {
    const std::string file = Write(
        "symbols",
        R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="200mm" height="120mm" viewBox="0 0 200 120">
  <defs>
    <symbol id="arrow" viewBox="0 0 100 100">
      <title>Arrow</title>
      <path d="M10 40 H60 V20 L95 50 L60 80 V60 H10 Z" fill="#e30613"/>
    </symbol>
    <symbol id="badge" viewBox="0 0 60 30" preserveAspectRatio="xMinYMin meet">
      <rect width="60" height="30" rx="6" fill="#009fe3"/>
      <circle cx="15" cy="15" r="8" fill="#fff"/>
    </symbol>
  </defs>
  <symbol id="loose" viewBox="0 0 10 10"><rect width="10" height="10"/></symbol>
  <use xlink:href="#arrow" x="5" y="5" width="30" height="30"/>
  <use xlink:href="#arrow" x="40" y="5" width="70" height="70"/>
  <use xlink:href="#badge" x="120" y="5" width="30" height="30"/>
  <use xlink:href="#badge" x="120" y="40" width="75" height="60"/>
  <use id="twice" href="#arrow" width="20" height="20" x="5" y="80"/>
  <use xlink:href="#twice" x="25"/>
</svg>
)~");
    EXPECT_EQ(Open(file), "");
    ExpectDrawnAs(RsvgPicture(file, 400, 240), "librsvg");
}

// An Inkscape drawing with a hidden layer and a hidden shape: the layer is
// read as a hidden layer, the shape as hidden art, neither drawn; a visible
// child of a hidden group is drawn; visibility is inherited, display not.
TEST_F(SvgStructure, HiddenLayersAndShapesAreKeptHidden) {
    const std::string file = Write("hidden", R"~(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="100mm" height="60mm" viewBox="0 0 100 60" version="1.1" id="svg5"
   xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
   xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"
   xmlns="http://www.w3.org/2000/svg" xmlns:svg="http://www.w3.org/2000/svg">
  <sodipodi:namedview id="namedview7" pagecolor="#ffffff" inkscape:document-units="mm"/>
  <defs id="defs2"/>
  <g inkscape:label="Sketch" inkscape:groupmode="layer" id="layer2" style="display:none">
    <rect style="fill:#ff0000;stroke:none" id="rect1" width="90" height="50" x="5" y="5"/>
  </g>
  <g inkscape:label="Cut" inkscape:groupmode="layer" id="layer1">
    <rect style="fill:#000000" id="rect2" width="20" height="20" x="10" y="10"/>
    <rect style="fill:#000000;visibility:hidden" id="rect3" width="20" height="20" x="40" y="10"/>
    <g visibility="hidden" id="g1">
      <rect width="20" height="20" x="70" y="10" fill="#0000ff"/>
      <rect width="20" height="20" x="70" y="35" fill="#00ff00" visibility="visible"/>
    </g>
    <rect style="fill:#ff00ff;visibility:collapse" width="20" height="20" x="10" y="35"/>
    <g style="display:none"><rect width="20" height="20" x="40" y="35" visibility="visible"/></g>
  </g>
</svg>
)~");
    EXPECT_EQ(Open(file), "");
    const standin::Document& doc = CurrentDocument();
    ASSERT_EQ(doc.LayerCount(), 2);
    EXPECT_FALSE(doc.GetLayer(doc.FindLayer("Sketch"))->visible);
    EXPECT_TRUE(doc.GetLayer(doc.FindLayer("Cut"))->visible);
    int shown = 0, hidden = 0;
    for (const standin::ArtId id : doc.LayerArt(doc.FindLayer("Cut"))) {
        const standin::Art* art = doc.GetArt(id);
        if (art->type != ArtType::Path) continue;
        bool seen = !(art->attributes & standin::kArtHidden);
        for (standin::ArtId up = art->parent; up != 0 && seen; up = doc.GetArt(up)->parent)
            seen = !(doc.GetArt(up)->attributes & standin::kArtHidden);
        ++(seen ? shown : hidden);
    }
    EXPECT_EQ(shown, 2) << "the black square and the visible child";
    EXPECT_EQ(hidden, 4);
    ExpectDrawnAs(RsvgPicture(file, 200, 120), "librsvg");
    // And outlined: what is hidden is not cut.
    const double theirs = svg_oracle::SvgelementsLengthMm(file);
    EXPECT_NEAR(theirs, 160, 0.05);
}

// An attribute whose value cannot be read (a transform, a position, a text's
// length) is taken as not given, as SVG says and Inkscape draws it: the
// element is drawn, and the attribute named in the warning with its line.
TEST_F(SvgStructure, AnAttributeThatCannotBeReadIsTakenAsNotGiven) {
    if (!svg_oracle::Have("inkscape")) GTEST_SKIP() << "inkscape is missing";
    const struct {
        const char* root;  // attributes of the root
        const char* body;  // on line 2
        const char* warning;
    } rows[] = {
        {"", "<path transform='qwe' d='M10 10 H40 V40 Z'/>", "<path> at line 2 (transform \"qwe\")"},
        {"", "<g transform='wobble(1)'><rect x='60' y='10' width='20' height='20'/></g>",
         "<g> at line 2 (transform \"wobble(1)\")"},
        {"", "<g transform='scale(inf)'><rect x='60' y='10' width='20' height='20'/></g>",
         "<g> at line 2 (transform \"scale(inf)\")"},
        {"transform='wobble(1)'", "<rect x='10' y='10' width='20' height='20'/>", "<svg> at line 1 (transform"},
        {"", "<rect x='inherit' y='10' width='20' height='20' rx='1e' fill='#00f'/>",
         "2 attributes not read and taken as not given: <rect> at line 2 (x \"inherit\"), <rect> at line 2 (rx"},
        {"", "<circle cx='inherit' cy='30' r='10'/>", "<circle> at line 2 (cx \"inherit\")"},
        {"", "<line x1='inherit' y1='10' x2='50' y2='50' stroke='#000' stroke-width='4'/>",
         "<line> at line 2 (x1 \"inherit\")"},
        {"", "<defs><rect id='r' width='20' height='20'/></defs><use xlink:href='#r' x='inherit' y='20'/>",
         "<use> at line 2 (x \"inherit\")"},
        {"", "<text x='10' y='40' textLength='inherit' font-size='20' font-family='DejaVu Sans'>Open</text>",
         "<text> at line 2 (textLength \"inherit\")"},
    };
    int row = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.body);
        std::string text = Page(std::string("\n") + r.body + "\n");
        text.insert(5, std::string(r.root) + " ");
        const std::string file = Write("unread" + std::to_string(row++), text);
        const std::string warning = Open(file);
        EXPECT_NE(warning.find(r.warning), std::string::npos) << warning;
        EXPECT_EQ(warning.find("not drawn"), std::string::npos) << warning;
        ExpectDrawnAs(svg_oracle::InkscapePicture(file, 200, 120), "Inkscape", 0.02);  // a text's edges
    }
}

}  // namespace
