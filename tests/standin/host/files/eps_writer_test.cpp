// The host's EPS writer and its Document and File Format suite calls: what
// the EPS holds of the document (visible layers and art, spot colours, the
// bounding box of every written path), gradients, images and clip groups as
// ghostscript prints them, transparent images and gradient strokes beside
// librsvg's drawing, the images it cannot read named, text in its spans'
// paints, the DOS framing, and writing that leaves the document bound to its
// own file.
#include <cairo/cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/document/document.h"
#include "host/files/room.h"
#include "standin/host/files/svg_oracle.h"
#include "standin/host/host_fixture.h"
#include "support/temp_folder.h"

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
    const plexant::testing::TempFolder folder("plexant-eps-writer-test");
    const std::filesystem::path dir = folder.path();
    const std::string file = (dir / "art.eps").string();
    std::ofstream(file, std::ios::binary) << eps;
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=tiffsep -o '" +
                           (dir / "p.tif").string() + "' '" + file + "' 2>/dev/null")
                              .c_str()),
              0);
    EXPECT_TRUE(std::filesystem::exists(dir / "p(KRW_CD_0).tif"));
}

// The print job as ghostscript prints it, at 1 px a point: a linear and a
// radial gradient, an embedded PNG at its place and size, a linked JPEG
// stretched into its rectangle (smoothed, as SVG draws an image unless it asks
// for its pixels), an image cut by its clip group, which bounds what it prints;
// filters (of art and of a layer), a blend mode and transparency, which
// PostScript cannot print, named in one line.
TEST_F(EpsWriterTest, GradientsAndImagesPrintAtTheirPlace) {
    if (std::system("command -v gs >/dev/null") != 0) GTEST_SKIP() << "no ghostscript";
    const plexant::testing::TempFolder folder("plexant-eps-paint-test");
    const std::filesystem::path dir = folder.path();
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
}

// The print job as ghostscript prints it at 2 pixels a point (smoothed, as
// the RIP prints), the page 200 pt square; its files named `name` in the folder.
svg_oracle::Picture Printed(const std::string& eps, const plexant::testing::TempFolder& folder,
                            const std::string& name) {
    const std::string file = folder.File(name + ".eps"), png = folder.File(name + ".png");
    svg_oracle::WriteText(file, eps);
    const std::string said = svg_oracle::Shell(
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r144 -dGraphicsAlphaBits=4 -dDEVICEWIDTHPOINTS=200 "
        "-dDEVICEHEIGHTPOINTS=200 -dFIXEDMEDIA -o '" +
        png + "' '" + file + "' 2>&1");
    return svg_oracle::PictureOfPng(png, "ghostscript", said);
}

// A PNG of a blue disc on a transparent ground (none of it partly
// transparent), 160 pixels square.
void WriteDiscPng(const std::string& file) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 160, 160);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_arc(cr, 80, 80, 50, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.1, 0.25, 0.8);
    cairo_fill(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, file.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

// What lies under a PNG's transparent pixels prints through them, and a
// stroke's gradient paints the stroke (its dashes too): the print as librsvg
// draws the drawing, but for the pixels of edges (0.4 % of the page). With
// the disc's ground printed white and the strokes in their mean colour, 17 %
// of it differs.
TEST_F(EpsWriterTest, TransparentImagesAndGradientStrokesPrintAsLibrsvgDrawsThem) {
    if (!svg_oracle::Have("gs") || !svg_oracle::Have("rsvg-convert")) GTEST_SKIP() << "no ghostscript or librsvg";
    const plexant::testing::TempFolder folder("plexant-eps-alpha");
    WriteDiscPng(folder.File("disc.png"));
    const std::string body =
        R"(<defs><linearGradient id="g"><stop offset="0" stop-color="#00a000"/><stop offset="1" stop-color="#800080"/>)"
        R"(</linearGradient><linearGradient id="h" gradientUnits="userSpaceOnUse" x1="110" x2="190" href="#g"/></defs>)"
        R"(<rect x="10" y="10" width="80" height="80" fill="#e00000"/>)"
        R"(<image x="10" y="10" width="80" height="80" href="disc.png"/>)"
        R"~(<rect x="120" y="20" width="60" height="60" fill="none" stroke="url(#g)" stroke-width="16"/>)~"
        R"~(<path d="M110,150 H190" fill="none" stroke="url(#h)" stroke-width="20" stroke-dasharray="20 10"/>)~";
    const std::string file = folder.File("art.svg");
    svg_oracle::WriteText(file, R"(<svg xmlns="http://www.w3.org/2000/svg" width="200pt" height="200pt" )"
                                R"(viewBox="0 0 200 200">)" +
                                    body + "</svg>");
    Read(body);
    standin::CurrentDocument().filePath = file;
    std::string leftOut;
    const svg_oracle::Picture printed =
        Printed(standin::WriteEps(standin::CurrentDocument(), {false, "art.svg"}, &leftOut), folder, "art");
    EXPECT_EQ(leftOut, "");
    const svg_oracle::Picture drawn = svg_oracle::RsvgPicture(file, 400, 400);
    EXPECT_LE(svg_oracle::DifferentShare(printed, drawn), 0.01) << "librsvg:\n"
                                                                << svg_oracle::Sketch(drawn, 8) << "the print:\n"
                                                                << svg_oracle::Sketch(printed, 8);

    // Pixels partly transparent print opaque where at least half opaque, else not at all, and are named.
    Read(
        R"(<rect x="10" y="10" width="80" height="40" fill="#00f"/>)"
        R"(<image x="10" y="10" width="80" height="40" preserveAspectRatio="none" style="image-rendering:pixelated" )"
        // Two by one pixels, both green: 200 and 60 of 255 opaque.
        R"(href="data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAYAAAD0In+KAAAAD0lEQVR42mNg+M9wAohtAA4jAwN1TiWwAAAAAElFTkSuQmCC"/>)");
    const svg_oracle::Picture partly =
        Printed(standin::WriteEps(standin::CurrentDocument(), {false, "a"}, &leftOut), folder, "partly");
    EXPECT_EQ(leftOut,
              "left out, as PostScript cannot print them: the partial transparency of 1 image (printed where at "
              "least half opaque)");
    ASSERT_EQ(partly.width, 400);
    const auto green = partly.At(60, 60), blue = partly.At(140, 60);
    EXPECT_TRUE(green[0] < 0.1 && green[1] > 0.9 && green[2] < 0.1) << green[0] << " " << green[1] << " " << green[2];
    EXPECT_TRUE(blue[0] < 0.1 && blue[1] < 0.1 && blue[2] > 0.9) << blue[0] << " " << blue[1] << " " << blue[2];
}

// An image the print job cannot read is left out and named with the reason,
// at once: a FIFO is not waited on, a device not read, a file beyond the
// bound not read, a picture whose pixels pass the bound not decoded.
TEST_F(EpsWriterTest, ImagesThatCannotBeReadAreNamedInTheLineOfWhatIsLeftOut) {
    const plexant::testing::TempFolder folder("plexant-eps-images");
    ASSERT_EQ(mkfifo(folder.File("img.fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.File("pictures"));
    svg_oracle::WriteText(folder.File("blue.gif"), std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13));
    svg_oracle::WriteText(folder.File("notes.png"), "not a picture\n");
    svg_oracle::WriteText(folder.File("logo.svg"), R"(<svg xmlns="http://www.w3.org/2000/svg"/>)");
    const std::string png = "\x89PNG\r\n\x1a\n";
    svg_oracle::WriteText(folder.File("cut.png"), png + std::string("\0\0\0\x0dIHDR\0\0\0\x02\0\0", 14));
    // A header of 20 000 x 20 000 pixels, 1.6 GB decoded.
    svg_oracle::WriteText(folder.File("bomb.png"),
                          png + std::string("\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 21));
    svg_oracle::WriteText(folder.File("huge.jpg"), "");
    ASSERT_EQ(truncate(folder.File("huge.jpg").c_str(), (off_t{256} << 20) + 1), 0);  // sparse: no room taken
    const struct {
        std::string href;
        std::string named;
    } cases[] = {
        {"img.fifo", "img.fifo (not a regular file)"},
        {folder.File("img.fifo"), "img.fifo (not a regular file)"},
        {"/dev/zero", "zero (not a regular file)"},
        {"file:///dev/zero", "zero (not a regular file)"},
        {"pictures", "pictures (not a regular file)"},
        {"missing.png", "missing.png (not found)"},
        {"blue.gif", "blue.gif (not a PNG or JPEG)"},
        {"notes.png", "notes.png (not a PNG or JPEG)"},
        {"logo.svg", "logo.svg (not a PNG or JPEG)"},
        {"data:image/gif;base64,R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=",
         "an embedded image (not a PNG or JPEG)"},
        {"cut.png", "cut.png (not decodable)"},
        {"bomb.png", "bomb.png (larger than 256 MB once decoded)"},
        {"huge.jpg", "huge.jpg (larger than 256 MB)"},
        {"http://127.0.0.1:9/a.png", "a.png (not a local file)"},
    };
    for (const auto& c : cases) {
        Read(R"(<image x="10" y="10" width="50" height="50" href=")" + c.href +
             R"("/><rect x="10" y="10" width="20" height="20" fill="red"/>)");
        standin::CurrentDocument().filePath = folder.File("art.svg");
        std::string leftOut;
        const std::string eps = standin::WriteEps(standin::CurrentDocument(), {false, "art.svg"}, &leftOut);
        EXPECT_EQ(leftOut, "1 image not printed: " + c.named) << c.href;
        EXPECT_NE(eps.find("setrgbcolor"), std::string::npos) << "the rest is printed";
    }
    // Beside what PostScript cannot print (a text kept as text has no outline to shade), the first three named.
    Read(R"(<defs><filter id="blur"><feGaussianBlur stdDeviation="2"/></filter><linearGradient id="g">)"
         R"(<stop offset="0" stop-color="#0a0"/><stop offset="1" stop-color="#808"/></linearGradient></defs>)"
         R"~(<rect width="5" height="5" filter="url(#blur)"/>)~"
         R"~(<text x="10" y="40" font-size="20" stroke="url(#g)">A</text>)~"
         R"(<image width="5" height="5" href="missing.png"/><image width="5" height="5" href="blue.gif"/>)"
         R"(<image width="5" height="5" href="img.fifo"/><image width="5" height="5" href="notes.png"/>)"
         R"(<image width="0" height="5" href="gone.png"/><image width="5" height="5"/>)");
    standin::CurrentDocument().filePath = folder.File("art.svg");
    std::string leftOut;
    standin::WriteEps(standin::CurrentDocument(), {false, "art.svg"}, &leftOut);
    EXPECT_EQ(leftOut,
              "left out, as PostScript cannot print them: 1 filter, the gradient of 1 text's stroke (printed in its "
              "mean colour); 4 images not printed: missing.png (not found), "
              "blue.gif (not a PNG or JPEG), img.fifo (not a regular file), ...");

    // The open names the links whose files are not there, each file once.
    const std::string file = folder.File("links.svg");
    svg_oracle::WriteText(file, R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="50">)"
                                R"(<image width="5" height="5" href="missing.png"/><image width="5" height="5" )"
                                R"(href="blue.gif"/><image width="5" height="5" href="file:missing.png"/>)"
                                R"(<image width="5" height="5" href="pictures/gone.png"/><image width="5" )"
                                R"(height="5" href="http://127.0.0.1:9/a.png"/></svg>)");
    std::string error, warning;
    ASSERT_TRUE(standin::ReadSvgFile(file, &standin::CurrentDocument(), &error, &warning)) << error;
    EXPECT_EQ(warning, file + ": 2 linked images not found: missing.png, gone.png");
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

    const plexant::testing::TempFolder folder("plexant-eps-write-test");
    const std::filesystem::path dir = folder.path();
    hostsdk::PlatformFileSpec file{};
    std::snprintf(file.path, sizeof file.path, "%s", (dir / "out.eps").c_str());
    ASSERT_EQ(document->WriteDocument(&file, "Adobe Illustrator EPSF", false), 0);
    std::ifstream in(file.path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_NE(bytes.str().find("%%Title: poster.svg\r\n"), std::string::npos);
    EXPECT_EQ(standin::CurrentDocument().filePath, "/somewhere/poster.svg");
    EXPECT_EQ(document->WriteDocument(&file, "No Such Format", false), hostsdk::kBadParameterError);
}

// Text kept as text prints each span in its own paint, as ghostscript shows
// it: monospaced letters of 12.04 pt from x = 10, two black, two red, two
// hidden (no ink, their room kept), two black; a span seen through counted.
TEST_F(EpsWriterTest, TextPrintsEachSpanInItsPaint) {
    if (std::system("command -v gs >/dev/null") != 0) GTEST_SKIP() << "no ghostscript";
    Read(
        R"~(<text x="10" y="60" font-family="DejaVu Sans Mono" font-weight="bold" font-size="20">AB<tspan )~"
        R"~(fill="#e30613">CD</tspan><tspan visibility="hidden">EF</tspan>GH<tspan fill-opacity="0.5">I</tspan></text>)~");
    std::string leftOut;
    const std::string eps = standin::WriteEps(standin::CurrentDocument(), {false, "art.svg"}, &leftOut);
    EXPECT_EQ(leftOut, "left out, as PostScript cannot print them: the transparency of 1 art (printed opaque)");
    const plexant::testing::TempFolder folder("plexant-eps-text");
    std::ofstream(folder.File("text.eps"), std::ios::binary) << eps;
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -dDEVICEWIDTHPOINTS=200 "
                           "-dDEVICEHEIGHTPOINTS=200 -dFIXEDMEDIA -o '" +
                           folder.File("text.ppm") + "' '" + folder.File("text.eps") + "'")
                              .c_str()),
              0);
    std::ifstream in(folder.File("text.ppm"), std::ios::binary);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    in >> magic >> std::ws;
    while (in.peek() == '#') in.ignore(1 << 10, '\n');
    in >> width >> height >> depth;
    in.get();
    ASSERT_EQ(width, 200);
    const std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(pixels.size(), 200u * 200u * 3u);
    // The dark and the red pixels of each column of letters, over the line's height.
    auto count = [&](int x0, int x1, bool red) {
        int n = 0;
        for (int y = 35; y < 70; ++y) {
            for (int x = x0; x < x1; ++x) {
                const size_t at = (static_cast<size_t>(y) * 200 + static_cast<size_t>(x)) * 3;
                const int r = static_cast<unsigned char>(pixels[at]), g = static_cast<unsigned char>(pixels[at + 1]),
                          b = static_cast<unsigned char>(pixels[at + 2]);
                n += red ? (r > 160 && g < 90 && b < 90) : (r < 90 && g < 90 && b < 90);
            }
        }
        return n;
    };
    EXPECT_GT(count(10, 34, false), 60);
    EXPECT_EQ(count(10, 34, true), 0);
    EXPECT_GT(count(35, 57, true), 60);
    EXPECT_EQ(count(35, 57, false), 0);
    EXPECT_EQ(count(59, 81, false) + count(59, 81, true), 0);
    EXPECT_GT(count(83, 106, false), 60);
}

}  // namespace
