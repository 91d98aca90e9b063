// The host's EPS writer and its Document and File Format suite calls: what
// the EPS holds of the document (visible layers and art, spot colours, the
// bounding box of every written path), the DOS framing, and writing that
// leaves the document bound to its own file.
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
    // The unpainted rectangle counts, the hidden layer and the hidden square do not (y up: 200 - SVG y).
    EXPECT_NE(eps.find("%%BoundingBox: 5 90 60 180\r\n"), std::string::npos) << eps.substr(0, 400);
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
