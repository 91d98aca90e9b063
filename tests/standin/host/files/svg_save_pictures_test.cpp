// Saving SVG checked by outside renderers: a saved drawing looks to librsvg
// as the original does (in each language a <switch> chooses by), xmllint
// takes it, read back its paths, glyphs and images lie where they did, and
// it saves again the same; a saved <switch> opened by the host in another
// language chooses as librsvg does in the original, and one the host moved
// draws moved what it did not choose; a <use> of another file
// keeps its link from the folder saved into (Inkscape's pictures, which
// draw such links from any folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/dialogs/room.h"
#include "host/document/document.h"
#include "host/files/room.h"
#include "standin/host/files/svg_oracle.h"
#include "standin/host/host_fixture.h"

namespace {

using standin::Document;
using svg_oracle::DifferentShare;
using svg_oracle::RsvgPicture;
using svg_oracle::Sketch;

std::string Contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const char* const kHead =
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='200mm' "
    "height='100mm' viewBox='0 0 200 100'>";

// A picture in 1 bit of 2x2: enough to show where an image is drawn and at what size.
const char* const kPng =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEklEQVR4nGP4z8DAAMIM/4EAAB/"
    "uBfsL2WiLAAAAAElFTkSuQmCC";

// The bounds of each drawn path, text and image of a document, in order.
std::vector<std::array<double, 4>> DrawnBounds(const Document& doc) {
    std::vector<std::array<double, 4>> out;
    for (const standin::ArtId id : doc.AllArt()) {
        const standin::Art& art = *doc.GetArt(id);
        if (art.type != standin::ArtType::Path && art.type != standin::ArtType::Text &&
            art.type != standin::ArtType::Placed)
            continue;
        const standin::Bounds b = doc.ArtBounds(id);
        if (!b.empty) out.push_back({b.left, b.bottom, b.right, b.top});
    }
    std::sort(out.begin(), out.end());
    return out;
}

class SvgSavePictures : public svg_oracle::OracleTest {
protected:
    // The file read into a document, saved as `saved`; xmllint takes the saved file.
    void Save(const std::string& file, const std::string& saved) {
        Document doc;
        std::string error;
        ASSERT_TRUE(standin::ReadSvgFile(file, &doc, &error)) << error;
        doc.filePath = file;
        ASSERT_TRUE(standin::WriteSvgFile(doc, saved, &error)) << error;
        if (svg_oracle::Have("xmllint")) {
            EXPECT_EQ(svg_oracle::Shell("xmllint --noout '" + saved + "' 2>&1"), "") << Contents(saved);
        }
    }
    // librsvg draws the two files alike, for readers of each language.
    void ExpectAlike(const std::string& original, const std::string& saved, const std::vector<std::string>& languages,
                     double share = 0.002) {
        for (const std::string& language : languages) {
            SCOPED_TRACE(language);
            const svg_oracle::Picture theirs = RsvgPicture(original, 400, 200, language),
                                      ours = RsvgPicture(saved, 400, 200, language);
            EXPECT_LT(DifferentShare(theirs, ours), share) << "the original:\n"
                                                           << Sketch(theirs, 8) << "saved:\n"
                                                           << Sketch(ours, 8) << Contents(saved);
        }
    }
};

// Each drawing, opened and saved, looks as it did; saved again from the
// saved file, it reads back the same document.
TEST_F(SvgSavePictures, ASavedDrawingLooksAsTheOriginal) {
    const struct {
        const char* name;
        std::string body;
        std::vector<std::string> languages;
        std::vector<std::string> saved;  // what the saved file holds
        std::string equivalent;          // the body librsvg draws as the saved file should be; empty: the body
    } rows[] = {
        {"a switch of three languages",
         "<switch><g systemLanguage='de'><rect x='10' y='10' width='40' height='30' fill='#f00'/>"
         "<text x='10' y='70' font-size='20' font-family='DejaVu Sans'>OFFEN</text></g>"
         "<text systemLanguage='fr' x='10' y='70' font-size='20' font-family='DejaVu Sans'>OUVERT</text>"
         "<g><rect x='110' y='10' width='40' height='30' fill='#00f'/>"
         "<text x='10' y='70' font-size='20' font-family='DejaVu Sans'>OPEN</text></g></switch>",
         {"en", "de", "fr"},
         {"systemLanguage=\"de\"", "systemLanguage=\"fr\""},
         ""},
        {"another program's data first in a switch, in a turned group of a colour",
         "<g transform='rotate(10 100 50)' fill='#0a0'><switch>"
         "<foreignObject requiredExtensions='http://example.org/pgf/1.0/' width='1' height='1'>"
         "<p xmlns='http://www.w3.org/1999/xhtml'>private data</p></foreignObject>"
         "<g><rect x='20' y='20' width='60' height='40'/></g>"
         "<circle systemLanguage='de' cx='150' cy='50' r='30'/><circle cx='150' cy='50' r='20'/></switch></g>",
         {"en", "de"},
         {"requiredExtensions=\"http://example.org/pgf/1.0/\"", "private data"},
         ""},
        {"white space alone kept where it is preserved",
         "<text xml:space='preserve' x='10' y='30' font-size='12' font-family='DejaVu Sans'>A<tspan>          "
         "</tspan>B</text><defs><path id='curve' d='M10 90 C60 50 140 50 190 90'/></defs>"
         "<text xml:space='preserve' font-size='12' font-family='DejaVu Sans'><textPath xlink:href='#curve'>"
         "<tspan>               </tspan>along</textPath></text>",
         {"en"},
         {},
         ""},
        {"gradients of one stop, with their opacity",
         "<defs><linearGradient id='half'><stop offset='0' stop-color='#00f' stop-opacity='0.5'/></linearGradient>"
         "<radialGradient id='quarter'><stop offset='0' style='stop-color:#f00;stop-opacity:0.25'/></radialGradient>"
         "<linearGradient id='none'><stop offset='1' stop-color='#000' stop-opacity='0'/></linearGradient>"
         "<rect id='r' width='30' height='30' fill='url(#half)'/></defs>"
         "<rect x='10' y='10' width='150' height='60' fill='#000'/>"
         "<rect x='20' y='20' width='60' height='60' fill='url(#half)'/>"
         "<path d='M100 20 H180 V80 Z' fill='none' stroke='url(#quarter)' stroke-width='8'/>"
         "<rect x='120' y='10' width='30' height='30' fill='url(#none)'/>"
         "<use xlink:href='#r' x='150' y='60'/>",
         {"en"},
         {},
         ""},
        {"percentages of kept text and images",
         std::string("<text x='10%' y='50%' dx='1%' font-size='10' font-family='DejaVu Sans'>Ten percent</text>"
                     "<image x='50%' y='10%' width='25%' height='40%' preserveAspectRatio='none' xlink:href='") +
             kPng + "'/>",
         {"en"},
         {},
         ""},
        // As every reader takes it: librsvg reads neither transform-origin
        // nor the property over the attribute, Inkscape not the property.
        {"the transform property on kept text and an image",
         std::string("<style>.turn{transform:rotate(10deg);transform-origin:100px 50px}</style>"
                     "<text class='turn' x='20' y='30' font-size='12' font-family='DejaVu Sans'>Turned</text>"
                     "<image style='transform:translate(100px,20px) scale(2,1)' transform='translate(5 5)' "
                     "width='20' height='30' preserveAspectRatio='none' xlink:href='") +
             kPng + "'/>",
         {"en"},
         {"transform=\"matrix("},
         std::string("<text transform='rotate(10 100 50)' x='20' y='30' font-size='12' "
                     "font-family='DejaVu Sans'>Turned</text><image transform='translate(100,20) scale(2,1)' "
                     "width='20' height='30' preserveAspectRatio='none' xlink:href='") +
             kPng + "'/>"},
        {"an image of width auto and attributes that cannot be read",
         std::string("<image x='10' y='10' width='auto' height='40' xlink:href='") + kPng +
             "'/><text transform='qwe' x='60' y='30' textLength='inherit' font-size='12' "
             "font-family='DejaVu Sans'>Kept</text><image x='inherit' y='60' width='20' height='20' "
             "xlink:href='" +
             kPng + "'/>",
         {"en"},
         {},
         ""},
    };
    int row = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string name = "row" + std::to_string(row++);
        const std::string original = Write(name, kHead + r.body + "</svg>");
        const std::string saved = folder.File(name + "-saved.svg"), again = folder.File(name + "-again.svg");
        Save(original, saved);
        const std::string text = Contents(saved);
        for (const std::string& part : r.saved) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        EXPECT_EQ(text.find("transform:"), std::string::npos) << text;
        ExpectAlike(r.equivalent.empty() ? original : Write(name + "-equivalent", kHead + r.equivalent + "</svg>"),
                    saved, r.languages);
        // Read back, every path, glyph and image lies where it did; saved again, it is the same document.
        Save(saved, again);
        Document read, first, second;
        std::string error, difference;
        ASSERT_TRUE(standin::ReadSvgFile(original, &read, &error)) << error;
        ASSERT_TRUE(standin::ReadSvgFile(saved, &first, &error)) << error;
        ASSERT_TRUE(standin::ReadSvgFile(again, &second, &error)) << error;
        const auto before = DrawnBounds(read), after = DrawnBounds(first);
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i) {
            for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(before[i][k], after[i][k], 1e-3) << i;
        }
        EXPECT_TRUE(standin::SameDocument(first, second, &difference)) << difference;
    }
}

// A sign saved in one language and opened in another chooses as the
// original does there: librsvg's picture of the original in that language;
// saved again in that language, it still chooses again in a third.
TEST_F(SvgSavePictures, ASavedSwitchChoosesAgainInTheHostsLanguage) {
    const std::string original =
        Write("sign", std::string(kHead) +
                          "<g transform='translate(5 5)'><switch>"
                          "<rect systemLanguage='de' x='10' y='10' width='40' height='30' fill='#f00'/>"
                          "<g systemLanguage='fr'><rect x='60' y='10' width='40' height='30' fill='#0f0'/></g>"
                          "<rect x='110' y='10' width='40' height='30' fill='#00f'/></switch></g></svg>");
    const struct {
        const char* locale;
        const char* languages;
    } rows[] = {{"de_DE", "de-DE,de"}, {"fr_FR", "fr-FR,fr"}, {"en_US", "en-US,en"}};
    const std::string inEnglish = folder.File("sign-en.svg"), inGerman = folder.File("sign-de.svg");
    standin::SetHostLocale("en_US");
    Save(original, inEnglish);
    standin::SetHostLocale("de_DE");
    Save(inEnglish, inGerman);
    for (const std::string& saved : {inEnglish, inGerman}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(saved + " in " + r.locale);
            standin::SetHostLocale(r.locale);
            EXPECT_EQ(Open(saved), "");
            ExpectDrawnAs(RsvgPicture(original, 200, 100, r.languages), "librsvg");
        }
    }
}

// Moved by the host, a switch takes along the children it did not draw: in
// another language the saved file draws them moved as well.
TEST_F(SvgSavePictures, AMovedSwitchMovesWhatItDidNotDraw) {
    const std::string body =
        "<switch><rect systemLanguage='de' x='10' y='10' width='40' height='30' fill='#f00'/>"
        "<g transform='rotate(10)'><rect x='60' y='10' width='40' height='30' fill='#00f'/></g></switch>";
    const std::string original = Write("sign", kHead + body + "</svg>"),
                      moved = Write("moved", kHead + ("<g transform='translate(50 20)'>" + body + "</g></svg>"));
    Open(original);
    Document& doc = standin::CurrentDocument();
    const standin::ArtId group = doc.FirstChild(doc.GetLayer(doc.NthLayer(0))->root);
    const auto* transform = Acquire<hostsdk::AITransformArtSuite>();
    ASSERT_NE(transform, nullptr);
    constexpr double kMm = 72 / 25.4;  // the page's points, upward
    const hostsdk::RealMatrix m{1, 0, 0, 1, static_cast<float>(50 * kMm), static_cast<float>(-20 * kMm)};
    ASSERT_EQ(transform->TransformArt(reinterpret_cast<hostsdk::ArtHandle>(static_cast<uintptr_t>(group)), &m, 1.0f,
                                      hostsdk::kTransformObjects),
              hostsdk::kNoError);
    const std::string saved = folder.File("saved.svg");
    std::string error;
    ASSERT_TRUE(standin::WriteSvgFile(doc, saved, &error)) << error;
    ExpectAlike(moved, saved, {"en", "de"});
}

// A <use> of an element of another file is named in the warning, not
// drawn, and saved as read, its link from the folder saved into.
TEST_F(SvgSavePictures, AUseOfAnotherFileIsKeptWithItsLinkRebased) {
    namespace fs = std::filesystem;
    fs::create_directories(folder.File("art"));
    fs::create_directories(folder.File("out"));
    svg_oracle::WriteText(folder.File("art/lib.svg"),
                          "<svg xmlns='http://www.w3.org/2000/svg'><defs><g id='logo'>"
                          "<rect width='40' height='20'/><circle cx='50' cy='10' r='10'/></g></defs></svg>");
    const std::string original = folder.File("art/sign.svg");
    svg_oracle::WriteText(original, std::string(kHead) +
                                        "<rect x='10' y='60' width='30' height='30' fill='#00f'/>\n"
                                        "<g transform='rotate(10)' fill='#f00'><use xlink:href='lib.svg#logo' "
                                        "x='20' y='10'/></g></svg>");
    EXPECT_NE(Open(original).find("1 <use> of another file is not drawn: lib.svg#logo"), std::string::npos);
    const std::string saved = folder.File("out/sign.svg"), beside = folder.File("art/saved.svg");
    Save(original, saved);
    EXPECT_NE(Contents(saved).find("xlink:href=\"../art/lib.svg#logo\""), std::string::npos) << Contents(saved);
    EXPECT_NE(Open(saved).find("1 <use> of another file is not drawn: ../art/lib.svg#logo"), std::string::npos);
    // librsvg draws a link to the folder of the file or below it.
    Save(original, beside);
    ExpectAlike(original, beside, {"en"});
    if (svg_oracle::Have("inkscape")) {
        const svg_oracle::Picture theirs = svg_oracle::InkscapePicture(original, 400, 200),
                                  ours = svg_oracle::InkscapePicture(saved, 400, 200);
        EXPECT_LT(DifferentShare(theirs, ours), 0.002) << Sketch(theirs, 8) << Sketch(ours, 8);
    }
}

}  // namespace
