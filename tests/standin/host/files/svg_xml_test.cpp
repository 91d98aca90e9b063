// The SVG reader's XML: elements and attributes by namespace URI, the
// encoding a file declares, and the internal DTD's entities, each drawing
// drawn by the host as librsvg (which reads XML with libxml2) draws it;
// encodings that are not read, external entities and entity bombs.
#include <gtest/gtest.h>

#include <string>

#include "host/document/document.h"
#include "host/files/room.h"
#include "standin/host/files/svg_oracle.h"
#include "standin/host/host_fixture.h"

namespace {

using standin::ArtType;
using standin::CurrentDocument;
using svg_oracle::RsvgPicture;

// Reads small SVG drawings given as byte strings and checks what the reader makes of their
// namespaces, encodings and entities. Whole pictures go through ExpectLikeLibrsvg, which opens the
// bytes as the current document and compares it with librsvg's picture. Layers, art and error
// texts are checked by calling ReadSvg on a local Document, which several reads in a test may
// share. Refusals are matched by message as well as by result, so that a read failing for another
// reason does not pass.
class SvgXml : public svg_oracle::OracleTest {
protected:
    // The bytes read into the current document and drawn as librsvg draws them.
    void ExpectLikeLibrsvg(const std::string& name, const std::string& bytes, int width, int height) {
        // The drawing opened here stays the current document, which the encoding test relies on
        // when it looks through CurrentDocument() afterwards.
        ExpectDrawnAs(RsvgPicture(OpenQuietly(name, bytes), width, height), "librsvg", 0.015);
    }
};

TEST_F(SvgXml, ElementsAndAttributesAreTakenByTheirNamespace) {
    // Each row would draw differently if names were matched by prefix or local name. The foreign
    // x:rect covers the whole page and would paint it black. A default xmlns on the g makes its
    // inner rect foreign too, while the rect inside o:g keeps the SVG default although its parent
    // is foreign. In the last row l: is the real xlink, so the magenta rect shows and the black
    // one does not.
    const struct {
        const char* name;
        const char* text;
    } rows[] = {
        {"prefixed",
         "<svg:svg xmlns:svg='http://www.w3.org/2000/svg' width='100' height='60'>"
         "<svg:rect x='10' y='10' width='30' height='20' fill='#e30613'/>"
         "<svg:g svg:fill='#00f' fill='#0a0'><svg:circle cx='70' cy='30' r='20'/></svg:g></svg:svg>"},
        {"foreign default",
         "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='60'>"
         "<rect x='10' y='10' width='30' height='20'/>"
         "<g xmlns='http://example.org/other'><rect x='50' y='10' width='30' height='20'/></g>"
         "<o:g xmlns:o='http://example.org/other'><rect x='10' y='35' width='30' height='20'/>"
         "</o:g></svg>"},
        {"svg inside foreign",
         "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='60'>"
         "<x:rect xmlns:x='http://example.org/other' width='100' height='60'/>"
         "<s:rect xmlns:s='http://www.w3.org/2000/svg' x='50' y='35' width='30' height='20'/>"
         "</svg>"},
        {"xlink by another prefix",
         "<svg xmlns='http://www.w3.org/2000/svg' xmlns:l='http://www.w3.org/1999/xlink' "
         "xmlns:xlink='http://example.org/not-xlink' width='100' height='60'>"
         "<defs><rect id='r' width='30' height='20' fill='#f0f'/>"
         "<rect id='q' width='30' height='20'/></defs>"
         "<use l:href='#r' x='10' y='10'/><use xlink:href='#q' x='50' y='10'/></svg>"},
    };
    // The picture is twice the drawing's size: 100 by 60 becomes 200 by 120.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ExpectLikeLibrsvg(r.name, r.text, 200, 120);
    }
    // Inkscape's layers by any prefix of its namespace; not by its prefix in another.
    standin::Document doc;
    std::string error;
    ASSERT_TRUE(
        standin::ReadSvg("<svg xmlns='http://www.w3.org/2000/svg' xmlns:ink='http://www.inkscape.org/"
                         "namespaces/inkscape' xmlns:inkscape='http://example.org/other'>"
                         "<g ink:groupmode='layer' ink:label='Cut'><rect width='1' height='1'/></g>"
                         "<g inkscape:groupmode='layer' inkscape:label='Not'><rect width='1' height='1'/></g>"
                         "</svg>",
                         &doc, &error))
        << error;
    EXPECT_NE(doc.FindLayer("Cut"), 0u);
    // Here the prefix inkscape is bound to another URI, so the group must not become a layer;
    // FindLayer gives 0 for a name it does not find.
    EXPECT_EQ(doc.FindLayer("Not"), 0u);
    // A drawing without any namespace is taken as SVG, its prefixes by their usual names.
    ASSERT_TRUE(
        standin::ReadSvg("<svg><defs><rect id='r' width='1' height='1'/></defs><use xlink:href='#r'/>"
                         "<g inkscape:groupmode='layer' inkscape:label='Cut'/></svg>",
                         &doc, &error))
        << error;
    EXPECT_NE(doc.FindLayer("Cut"), 0u);
    // The same doc served the read before, which left two rects in it, so a count of 2 also shows
    // that a read replaces the old contents.
    EXPECT_EQ(doc.AllArt().size(), 2u) << "the use's group and its rect";
}

// Lettering in the encodings drawing programs declare: the glyphs librsvg
// draws from the same bytes.
TEST_F(SvgXml, TheDeclaredEncodingIsRead) {
    // The literal is split before "e" because e is a hex digit: unsplit, \x9F would run on into
    // it.
    const std::string text =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x82\xAC";  // "Grüße €" in UTF-8
    // The lettering goes in as raw bytes, so it must already be in the declared encoding; the
    // markup around it is ASCII, which is the same bytes in UTF-8, ISO-8859-1 and windows-1252.
    auto svg = [](const std::string& declaration, const std::string& lettering) {
        return declaration +
               "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='60'>"
               "<text x='10' y='40' font-family='DejaVu Sans' font-size='30'>" +
               lettering + "</text></svg>";
    };
    // No euro sign here, as ISO-8859-1 has none; the windows-1252 row appends it as the byte 0x80.
    const std::string latin1 =
        "Gr\xFC\xDF"
        "e ";
    // Takes ASCII only, since each byte becomes one 16-bit unit: "S" gives 00 53 big-endian and 53
    // 00 little-endian after the byte order mark. Other letters must come as character references,
    // as in the rows below.
    auto utf16 = [](const std::string& ascii, bool big) {
        std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
        // The braces build a two-character string; a C string would end at the zero byte.
        for (const char c : ascii) out += big ? std::string{'\0', c} : std::string{c, '\0'};
        return out;
    };
    const struct {
        const char* name;
        // A std::string and not a char pointer, because the UTF-16 rows contain zero bytes.
        std::string bytes;
    } rows[] = {
        {"utf-8", svg("<?xml version='1.0' encoding='UTF-8'?>", text)},
        {"utf-8 bom", "\xEF\xBB\xBF" + svg("<?xml version='1.0'?>", text)},
        {"iso-8859-1", svg("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\"?>", latin1)},
        {"latin1", svg("<?xml version='1.0' encoding='latin1'?>", latin1)},
        {"windows-1252", svg("<?xml version='1.0' encoding='windows-1252'?>", latin1 + "\x80")},
        {"utf-16le", utf16(svg("<?xml version='1.0' encoding='UTF-16'?>", "Sign &#x20AC;"), false)},
        {"utf-16be", utf16(svg("<?xml version='1.0' encoding='UTF-16'?>", "Sign &#252;"), true)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ExpectLikeLibrsvg(r.name, r.bytes, 400, 120);
        // Matching pictures do not show that the lettering was kept as text, so at least one Text
        // art is required too.
        bool lettering = false;
        for (const standin::ArtId id : CurrentDocument().AllArt())
            lettering |= CurrentDocument().GetArt(id)->type == ArtType::Text;
        EXPECT_TRUE(lettering);
    }
    // Another encoding is refused, named.
    for (const char* declared : {"Shift_JIS", "koi8-r"}) {
        standin::Document doc;
        std::string error;
        // The lettering is a plain "x", so only the declared name can cause the refusal.
        EXPECT_FALSE(standin::ReadSvg(svg(std::string("<?xml version='1.0' encoding='") + declared + "'?>", "x"), &doc,
                                      &error));
        EXPECT_NE(error.find(std::string("encoding \"") + declared), std::string::npos) << error;
        EXPECT_NE(error.find("UTF-8, UTF-16, ISO-8859-1 and windows-1252 are"), std::string::npos) << error;
    }
}

// Older exports of the major illustration program name styles, namespaces
// and requiredExtensions by internal entities.
TEST_F(SvgXml, InternalEntitiesAreExpanded) {
    // The root's namespace is itself an entity, so it must be expanded before elements are
    // matched. &both; nests &st1; and yields "fill:#009FE3;stroke:#000;". The st1 inside the
    // comment must not count, or that fill could turn red.
    ExpectLikeLibrsvg("entities", R"~(<?xml version="1.0" encoding="iso-8859-1"?>
<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.0//EN" "http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd" [
	<!ENTITY ns_svg "http://www.w3.org/2000/svg">
	<!ENTITY ns_xlink "http://www.w3.org/1999/xlink">
	<!ENTITY st0 "fill:#E30613;stroke:#1D1D1B;stroke-width:3;">
	<!ENTITY st1 "fill:#009FE3;">
	<!ENTITY both "&st1;stroke:#000;">
	<!ENTITY word "Sign">
	<!-- <!ENTITY st1 "fill:#FF0000;"> -->
]>
<svg  version="1.0" xmlns="&ns_svg;" xmlns:xlink="&ns_xlink;" width="200" height="100" viewBox="0 0 200 100"
	 overflow="visible" enable-background="new 0 0 200 100" xml:space="preserve">
<rect x="10" y="10" style="&st0;" width="80" height="40"/>
<rect x="110" y="10" style="&both;" width="80" height="40"/>
<text x="10" y="90" style="&st1;" font-family="DejaVu Sans" font-size="30">&word; &amp; &#xE4;</text>
</svg>
)~",
                      400, 200);

    // External entities are never read; an expansion beyond the bound is refused.
    const std::string secret = folder.File("secret.txt");
    // The file has to exist: were it missing, a reader that did follow the reference would find
    // nothing to show.
    svg_oracle::WriteText(secret, "SECRET");
    standin::Document doc;
    std::string error;
    // The read must succeed with &ext; in both text and an attribute, although XML forbids
    // external entities in attribute values.
    ASSERT_TRUE(standin::ReadSvg("<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY ext SYSTEM 'file://" + secret +
                                     "'><!ENTITY % p SYSTEM 'file://" + secret +
                                     "'>]>"
                                     "<svg xmlns='http://www.w3.org/2000/svg'><text>&ext;</text>"
                                     "<rect id='&ext;' width='1' height='1'/></svg>",
                                 &doc, &error))
        << error;
    for (const standin::ArtId id : doc.AllArt()) {
        const standin::Art* art = doc.GetArt(id);
        if (art->type == ArtType::Text) {
            EXPECT_EQ(art->leaf.get().opaque.find("SECRET"), std::string::npos);
        }
    }
    // Each level repeats the one before ten times: a0 is 2 bytes, a1 20, a6 2,000,000, and a7 at
    // 20,000,000 already passes 16 MB. Only 12 levels are declared, fewer than the nesting bound
    // of 16, so it is the size that is refused.
    std::string laughs = "<!ENTITY a0 'ha'>";
    for (int i = 1; i < 12; ++i) {
        std::string ten;
        for (int k = 0; k < 10; ++k) ten += "&a" + std::to_string(i - 1) + ";";
        laughs += "<!ENTITY a" + std::to_string(i) + " '" + ten + "'>";
    }
    EXPECT_FALSE(standin::ReadSvg("<?xml version='1.0'?><!DOCTYPE svg [" + laughs +
                                      "]><svg xmlns='http://www.w3.org/2000/svg'><text>&a11;</text></svg>",
                                  &doc, &error));
    EXPECT_NE(error.find("the DTD's entities expand to more than 16 MB"), std::string::npos) << error;
    // The opposite case: a chain of 39 references from e39 down to e0 that expands to a single
    // "x", so only the nesting bound can refuse it.
    std::string deep = "<!ENTITY e0 'x'>";
    for (int i = 1; i < 40; ++i) deep += "<!ENTITY e" + std::to_string(i) + " '&e" + std::to_string(i - 1) + ";'>";
    EXPECT_FALSE(standin::ReadSvg("<?xml version='1.0'?><!DOCTYPE svg [" + deep +
                                      "]><svg xmlns='http://www.w3.org/2000/svg'><text>&e39;</text></svg>",
                                  &doc, &error));
    EXPECT_NE(error.find("nest deeper than 16"), std::string::npos) << error;
}

}  // namespace
