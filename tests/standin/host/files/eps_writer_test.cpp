// The host's EPS writer and its Document and File Format suite calls: what
// the EPS holds of the document (visible layers and art, spot colours, the
// bounding box of every written path), gradients, images and clip groups as
// ghostscript prints them, the DOS framing, and writing that leaves the
// document bound to its own file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/document/document.h"
#include "host/files/room.h"
#include "standin/host/host_fixture.h"

namespace {

class EpsWriterTest : public HostTest {
protected:
    void Read(const std::string& body) {
        const std::string svg =
            R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" )"
            R"(xmlns:plexant="urn:plexant:document" width="200pt" height="200pt" viewBox="0 0 200 200">)" +
            body + "</svg>";
        std::string error;
        ASSERT_TRUE(standin::ReadSvg(svg, &standin::CurrentDocument(), &error)) << error;
    }
};

TEST_F(EpsWriterTest, WritesVisibleArtWithSpotColoursAndTheBoxOfEveryPath) {
    Read(
        R"(<g inkscape:groupmode="layer" inkscape:label="Hidden" style="display:none"><rect x="0" y="0" width="190" height="190" fill="#00f"/></g>)"
        R"(<g inkscape:groupmode="layer" inkscape:label="Art" plexant:printable="0">)"
        R"(<rect x="20" y="20" width="40" height="40" fill="none" stroke="#f0f" plexant:stroke-kind="spot" plexant:stroke-name="KRW_CD_0" plexant:stroke-values="0 0 0 1"/>)"
        R"(<rect x="150" y="150" width="10" height="10" fill="#0f0" style="display:none"/>)"
        R"(<rect x="5" y="100" width="10" height="10" fill="none" stroke="none"/></g>)");
    const std::string eps = standin::WriteEps(standin::CurrentDocument(), {false, "t.svg"});
    EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\r\n", 0), 0u);
    EXPECT_EQ(eps.find('\n'), eps.find("\r\n") + 1);  // CR LF line ends
    EXPECT_NE(eps.find("%%Title: t.svg\r\n"), std::string::npos);
    EXPECT_NE(eps.find("%%DocumentCustomColors: (KRW_CD_0)\r\n"), std::string::npos);
    EXPECT_NE(eps.find("%%CMYKCustomColor: 0 0 0 1 (KRW_CD_0)\r\n"), std::string::npos);
    // The unpainted rectangle counts, the hidden layer and the hidden square do not (y up: 200 - SVG y);
    // the stroke's ink reaches half its 1 pt width beyond its square.
    EXPECT_NE(eps.find("%%BoundingBox: 5 90 61 181\r\n"), std::string::npos) << eps.substr(0, 400);
    EXPECT_NE(eps.find("%%HiResBoundingBox: 5 90 60.5 180.5\r\n"), std::string::npos);
    EXPECT_EQ(eps.find("setrgbcolor"), std::string::npos);  // neither the blue nor the green fill
    EXPECT_NE(eps.find("findcmykcustomcolor 1 setcustomcolor"), std::string::npos);

    if (std::system("command -v gs >/dev/null") != 0) GTEST_SKIP() << "no ghostscript";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "plexant-eps-writer-test";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "art.eps").string();
    std::ofstream(file, std::ios::binary) << eps;
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=tiffsep -o '" +
                           (dir / "p.tif").string() + "' '" + file + "' 2>/dev/null")
                              .c_str()),
              0);
    EXPECT_TRUE(std::filesystem::exists(dir / "p(KRW_CD_0).tif"));
    std::filesystem::remove_all(dir);
}

// The print job as ghostscript prints it, at 1 px a point: a linear and a
// radial gradient, an embedded PNG at its place and size, a linked JPEG
// stretched into its rectangle (smoothed, as SVG draws an image unless it asks
// for its pixels), an image cut by its clip group, which bounds what it prints;
// filters (of art and of a layer), a blend mode and transparency, which
// PostScript cannot print, named in one line.
TEST_F(EpsWriterTest, GradientsAndImagesPrintAtTheirPlace) {
    if (std::system("command -v gs >/dev/null") != 0) GTEST_SKIP() << "no ghostscript";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "plexant-eps-paint-test";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=jpeg -r72 -g16x8 -o '" +
                           (dir / "pic.jpg").string() + "' -c '0 0.5 1 setrgbcolor clippath fill showpage'")
                              .c_str()),
              0);
    // Two by two pixels: red, green; blue, white.
    const std::string png =
        "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEklEQVR4nGP4z8DAAMIM/4EAAB/"
        "uBfsL2WiLAAAAAElFTkSuQmCC";
    Read(R"~(<defs><linearGradient id="lin"><stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#ff0"/>)~"
         R"~(</linearGradient><radialGradient id="rad"><stop offset="0" stop-color="#fff"/>)~"
         R"~(<stop offset="1" stop-color="#00f"/></radialGradient>)~"
         R"~(<clipPath id="left"><rect x="60" y="150" width="20" height="40"/></clipPath>)~"
         R"~(<filter id="blur"><feGaussianBlur stdDeviation="2"/></filter></defs>)~"
         R"~(<rect x="10" y="10" width="80" height="40" fill="url(#lin)"/>)~"
         R"~(<circle cx="150" cy="30" r="20" fill="url(#rad)"/>)~"
         R"~(<image x="10" y="100" width="40" height="40" style="image-rendering:pixelated" href=")~" +
         png +
         R"~("/>)~"
         R"~(<image x="110" y="100" width="40" height="20" preserveAspectRatio="none" href="pic.jpg"/>)~"
         R"~(<g clip-path="url(#left)"><image x="60" y="150" width="40" height="40" )~"
         R"~(image-rendering="optimizeSpeed" href=")~" +
         png +
         R"~("/></g>)~"
         R"~(<rect x="190" y="190" width="5" height="5" filter="url(#blur)" plexant:blend="3"/>)~"
         R"~(<rect x="185" y="5" width="10" height="10" fill="#0f0" opacity="0.5"/>)~"
         R"~(<g inkscape:groupmode="layer" inkscape:label="Soft" filter="url(#blur)"><rect x="190" y="100" )~"
         R"~(width="5" height="5"/></g>)~");
    standin::CurrentDocument().filePath = (dir / "art.svg").string();
    std::string leftOut;
    const std::string eps = standin::WriteEps(standin::CurrentDocument(), {false, "art.svg"}, &leftOut);
    EXPECT_EQ(leftOut,
              "left out, as PostScript cannot print them: 2 filters, 1 blend mode, the transparency of 1 art (printed "
              "opaque)");
    EXPECT_NE(eps.find("/ShadingType 2"), std::string::npos);
    EXPECT_NE(eps.find("/ShadingType 3"), std::string::npos);
    EXPECT_NE(eps.find("/DCTDecode filter"), std::string::npos);
    const size_t smoothed = eps.find("/Interpolate true");
    EXPECT_NE(smoothed, std::string::npos);
    EXPECT_EQ(eps.find("/Interpolate true", smoothed + 1), std::string::npos);
    std::ofstream(dir / "art.eps", std::ios::binary) << eps;
    const std::string printed = (dir / "art.ppm").string();
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -dDEVICEWIDTHPOINTS=200 "
                           "-dDEVICEHEIGHTPOINTS=200 -dFIXEDMEDIA -o '" +
                           printed + "' '" + (dir / "art.eps").string() + "'")
                              .c_str()),
              0);
    std::ifstream in(printed, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    in >> magic >> std::ws;
    while (in.peek() == '#') in.ignore(1 << 10, '\n');  // ghostscript's comment
    in >> width >> height >> depth;
    in.get();
    ASSERT_EQ(magic, "P6");
    ASSERT_EQ(width, 200);
    std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(pixels.size(), 200u * 200u * 3u);
    // At SVG's x, y (y down, as the page is printed).
    const auto near = [&](int x, int y, int r, int g, int b) {
        const size_t at = (static_cast<size_t>(y) * 200 + static_cast<size_t>(x)) * 3;
        const int got[3] = {static_cast<unsigned char>(pixels[at]), static_cast<unsigned char>(pixels[at + 1]),
                            static_cast<unsigned char>(pixels[at + 2])};
        const int want[3] = {r, g, b};
        for (int i = 0; i < 3; ++i) {
            if (std::abs(got[i] - want[i]) > 24)
                return ::testing::AssertionFailure() << "at " << x << ", " << y << ": " << got[0] << " " << got[1]
                                                     << " " << got[2] << ", not " << r << " " << g << " " << b;
        }
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(near(11, 30, 255, 3, 0));       // the linear gradient's red end
    EXPECT_TRUE(near(50, 30, 255, 128, 0));     // its middle
    EXPECT_TRUE(near(89, 30, 255, 252, 0));     // its yellow end
    EXPECT_TRUE(near(150, 30, 255, 255, 255));  // the radial one's centre
    EXPECT_TRUE(near(150, 12, 25, 25, 255));    // near its edge
    EXPECT_TRUE(near(20, 110, 255, 0, 0));      // the PNG's four pixels
    EXPECT_TRUE(near(40, 110, 0, 255, 0));
    EXPECT_TRUE(near(20, 130, 0, 0, 255));
    EXPECT_TRUE(near(40, 130, 255, 255, 255));
    EXPECT_TRUE(near(5, 105, 255, 255, 255));  // nothing beside it
    EXPECT_TRUE(near(112, 102, 0, 128, 255));  // the JPEG, stretched to its corners
    EXPECT_TRUE(near(148, 118, 0, 128, 255));
    EXPECT_TRUE(near(65, 160, 255, 0, 0));  // the clipped image: its left half
    EXPECT_TRUE(near(65, 180, 0, 0, 255));
    EXPECT_TRUE(near(90, 160, 255, 255, 255));  // and not its right
    // A clipped image bounds the print by its clip alone.
    Read(R"~(<defs><clipPath id="c"><rect x="10" y="10" width="20" height="20"/></clipPath></defs>)~"
         R"~(<g clip-path="url(#c)"><image width="100" height="100" href=")~" +
         png + R"~("/></g>)~");
    EXPECT_NE(
        standin::WriteEps(standin::CurrentDocument(), {false, "art.svg"}).find("%%BoundingBox: 10 170 30 190\r\n"),
        std::string::npos);
    std::filesystem::remove_all(dir);
}

// DSC lines are at most 255 bytes, and the title, whatever the file's name, is one of them.
TEST_F(EpsWriterTest, EveryLineFitsDscAndTheTitleStaysOneLine) {
    Read(
        R"(<g inkscape:groupmode="layer" inkscape:label="Art"><rect x="20" y="20" width="40" height="40" fill="none" )"
        R"(stroke="#f0f" plexant:stroke-kind="spot" plexant:stroke-name="KRW_CD_0" plexant:stroke-values="0 0 0 1"/></g>)");
    std::string accents = "a";
    for (int i = 0; i < 150; ++i) accents += "\xC3\xA9";
    const struct {
        std::string title;
        std::string line;  // the title line, or its start
    } cases[] = {
        {"a\r\n%%BoundingBox: 0 0 1 1\n%OrventoCopy: 9", "%%Title: a__%%BoundingBox: 0 0 1 1_%OrventoCopy: 9"},
        {std::string(300, 'x'), "%%Title: " + std::string(246, 'x')},
        {accents, "%%Title: " + accents.substr(0, 1 + 2 * 122)},  // not into the middle of the 123rd accent
    };
    for (const auto& c : cases) {
        const std::string eps = standin::WriteEps(standin::CurrentDocument(), {false, c.title});
        std::istringstream in(eps);
        int titles = 0, boxes = 0;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            EXPECT_LE(line.size(), 255u) << line.substr(0, 40);
            if (line.rfind("%%Title:", 0) == 0) {
                ++titles;
                EXPECT_EQ(line, c.line);
            }
            boxes += line.rfind("%%BoundingBox:", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(titles, 1);
        EXPECT_EQ(boxes, 1);
    }
}

TEST_F(EpsWriterTest, DosFramingPutsThePostScriptAtItsOffset) {
    const std::string ps = "%!PS-Adobe-3.0 EPSF-3.0\r\n%%EOF\r\n";
    const std::string tiff = standin::GreyTiff(2, 2, 0);
    const std::string dos = standin::DosEpsFile(ps, "", tiff);
    auto field = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(dos[at + i]);
        return v;
    };
    EXPECT_EQ(static_cast<unsigned char>(dos[0]), 0xC5);
    EXPECT_EQ(field(4), 30u);
    EXPECT_EQ(dos.substr(field(4), field(8)), ps);
    EXPECT_EQ(field(12), 0u);
    EXPECT_EQ(dos.substr(field(20), field(24)), tiff);
    EXPECT_EQ(field(20) + field(24), dos.size());
}

TEST_F(EpsWriterTest, WritingInAFormatKeepsTheDocumentsFileAndFormat) {
    auto* document = Acquire<hostsdk::AIDocumentSuite>();
    auto* formats = Acquire<hostsdk::AIFileFormatSuite>();
    ASSERT_TRUE(document && formats);
    Read(R"(<g inkscape:groupmode="layer" inkscape:label="A"><rect x="0" y="0" width="10" height="10"/></g>)");
    standin::CurrentDocument().filePath = "/somewhere/poster.svg";
    int32_t count = 0;
    ASSERT_EQ(formats->CountFileFormats(&count), 0);
    hostsdk::FileFormatHandle eps = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        hostsdk::FileFormatHandle format = nullptr;
        const char* name = nullptr;
        ASSERT_EQ(formats->GetNthFileFormat(i, &format), 0);
        ASSERT_EQ(formats->GetFileFormatName(format, &name), 0);
        if (std::strcmp(name, "Adobe Illustrator EPSF") == 0) eps = format;
    }
    ASSERT_NE(eps, nullptr);
    hostsdk::FileFormatHandle own = nullptr;
    ASSERT_EQ(document->GetDocumentFileFormat(&own), 0);
    ASSERT_EQ(document->SetDocumentFileFormat(eps), 0);
    hostsdk::FileFormatHandle now = nullptr;
    ASSERT_EQ(document->GetDocumentFileFormat(&now), 0);
    EXPECT_EQ(now, eps);
    ASSERT_EQ(document->SetDocumentFileFormat(own), 0);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "plexant-eps-write-test";
    std::filesystem::create_directories(dir);
    hostsdk::PlatformFileSpec file{};
    std::snprintf(file.path, sizeof file.path, "%s", (dir / "out.eps").c_str());
    ASSERT_EQ(document->WriteDocument(&file, "Adobe Illustrator EPSF", false), 0);
    std::ifstream in(file.path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_NE(bytes.str().find("%%Title: poster.svg\r\n"), std::string::npos);
    EXPECT_EQ(standin::CurrentDocument().filePath, "/somewhere/poster.svg");
    EXPECT_EQ(document->WriteDocument(&file, "No Such Format", false), hostsdk::kBadParameterError);
    std::filesystem::remove_all(dir);
}

}  // namespace
