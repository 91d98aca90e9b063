// Saving SVG: what a saved drawing keeps (ids, the definitions kept text
// refers to, gradients, clip paths, namespaces, links from another folder),
// checked by reading the saved file back and by a namespace-aware parser
// (xmllint); how few bytes the writer writes for what it means; what saves
// to the same bytes again; and the save's temporary file (a link planted at
// a temporary's name, the replaced file's mode, the reason of a failure,
// the temporaries of killed saves).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/document/document.h"
#include "host/files/room.h"
#include "standin/host/host_fixture.h"

namespace {

namespace fs = std::filesystem;
using standin::ArtType;
using standin::Document;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// xmllint's verdict on a file: empty when it is well-formed with every prefix declared.
std::string XmllintErrors(const fs::path& file) {
    const std::string command = "xmllint --noout '" + file.string() + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe)) output += line;
        const int status = pclose(pipe);
        if (WEXITSTATUS(status) == 127) return {};  // no xmllint here
        if (status != 0 && output.empty()) output = "xmllint failed";
    }
    return output;
}

struct Cut {
    size_t glyphs = 0, paths = 0;
    standin::Bounds bounds;
};

// What a cut takes of a document: its glyphs, its drawn paths and their bounds.
Cut CutOf(const Document& doc) {
    Cut cut;
    for (standin::ArtId id : doc.AllArt()) {
        const standin::Art& art = *doc.GetArt(id);
        if (art.attributes & standin::kArtHidden) continue;
        if (art.type == ArtType::Text) cut.glyphs += art.leaf.get().glyphs.size();
        else if (art.type == ArtType::Path && !art.style->clip) ++cut.paths;
        else continue;
        const standin::Bounds b = doc.ArtBounds(id);
        if (b.empty) continue;
        if (cut.bounds.empty) {
            cut.bounds = b;
            continue;
        }
        cut.bounds.left = std::min(cut.bounds.left, b.left);
        cut.bounds.right = std::max(cut.bounds.right, b.right);
        cut.bounds.bottom = std::min(cut.bounds.bottom, b.bottom);
        cut.bounds.top = std::max(cut.bounds.top, b.top);
    }
    return cut;
}

class SvgSave : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        dir_ = fs::path(testing::TempDir()) / ("plexant-svg-save-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir_, fs::perms::owner_all, ignored);
        fs::remove_all(dir_, ignored);
        HostTest::TearDown();
    }
    fs::path dir_;
};

const char* const kHead =
    R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )~"
    R"~(xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd" xmlns:dc="http://purl.org/dc/elements/1.1/" )~"
    R"~(width="200mm" height="100mm" viewBox="0 0 200 100">)~";

// Each drawing opens, saves, and opens again with the same cut (glyphs,
// paths and bounds), a file xmllint takes, and what it refers to still there.
TEST_F(SvgSave, EveryReferenceIsKept) {
    const struct {
        const char* name;
        std::string body;
        std::vector<std::string> saved;  // what the saved file holds
    } cases[] = {
        {"textPath to a defs path",
         R"~(<defs><path id="curve" d="M10,80 C60,10 140,10 190,80"/></defs>)~"
         R"~(<text font-size="12" font-family="DejaVu Sans"><textPath xlink:href="#curve">Text along a curve</textPath></text>)~",
         {R"~(<path id="curve" d="M10,80 C60,10 140,10 190,80"/>)~"}},
        {"textPath to a drawn path",
         R"~(<g transform="translate(0 5)"><path id="curve" d="M10,80 C60,10 140,10 190,80" fill="none" stroke="#000"/></g>)~"
         R"~(<text font-size="12" font-family="DejaVu Sans"><textPath xlink:href="#curve">Text along a curve</textPath></text>)~",
         {R"~(id="curve")~", R"~(xlink:href="#curve-2")~"}},
        {"duplicate id inside a text",
         R"~(<path id="p" d="M5 45 C 30 20 70 20 95 45" fill="none" stroke="#000"/>)~"
         R"~(<text x="5" y="10" font-size="5" font-family="DejaVu Sans">A<tspan><path id="p" d="M0 0 C"/>B</tspan></text>)~"
         R"~(<text font-size="5" font-family="DejaVu Sans"><textPath href="#p">curve</textPath></text>)~",
         {R"~(<path id="p-3" d="M0 0 C"/>)~"}},
        {"flowed text in a use of a drawn path",
         R"~(<path id="G" d="M10 10 H90 V60 H10 Z" fill="none" stroke="#000"/>)~"
         R"~(<flowRoot font-size="8" font-family="DejaVu Sans"><flowRegion><use xlink:href="#G"/></flowRegion>)~"
         R"~(<flowPara>Words that flow in the frame of the drawn path</flowPara></flowRoot>)~",
         {R"~(id="G")~"}},
        {"shape-inside",
         R"~(<defs><rect id="frame" x="5" y="45" width="50" height="40"/></defs>)~"
         R"~(<text xml:space="preserve" style="font-size:7px;font-family:DejaVu Sans;shape-inside:url(#frame)">)~"
         R"~(Fresh bread baked every morning</text>)~",
         {R"~(<rect id="frame")~"}},
        {"gradient, clip path and other programs' prefixes",
         R"~(<defs><linearGradient id="lg"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/>)~"
         R"~(</linearGradient><clipPath id="cp"><rect x="130" y="10" width="20" height="40"/></clipPath></defs>)~"
         R"~(<rect id="r" x="10" y="10" width="50" height="30" fill="url(#lg)" transform="rotate(10)"/>)~"
         R"~(<g id="clipped" clip-path="url(#cp)"><circle cx="150" cy="30" r="20" fill="blue"/></g>)~"
         R"~(<text x="5" y="95" font-size="6" sodipodi:role="line" dc:note="x">Inkscape's</text>)~",
         {"<linearGradient id=\"lg\"", "<clipPath id=", R"~(id="clipped")~",
          R"~(xmlns:dc="http://purl.org/dc/elements/1.1/")~"}},
        {"a style sheet's class on kept text",
         R"~(<style>.big{font-size:20px;font-family:DejaVu Sans}</style><text x="5" y="30" class="big">Big</text>)~",
         {"font-size:20px;font-family:DejaVu Sans;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path original = dir_ / "original.svg", saved = dir_ / "saved.svg", again = dir_ / "again.svg";
        std::ofstream(original) << kHead << c.body << "</svg>";
        Document first, second, third;
        std::string error, warning;
        ASSERT_TRUE(standin::ReadSvgFile(original.string(), &first, &error, &warning)) << error;
        first.filePath = original.string();
        ASSERT_TRUE(standin::WriteSvgFile(first, saved.string(), &error)) << error;
        EXPECT_EQ(XmllintErrors(saved), "");
        const std::string text = Contents(saved);
        for (const std::string& part : c.saved) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        ASSERT_TRUE(standin::ReadSvgFile(saved.string(), &second, &error, &warning)) << error;
        const Cut a = CutOf(first), b = CutOf(second);
        EXPECT_GT(a.glyphs + a.paths, 0u);
        EXPECT_EQ(a.glyphs, b.glyphs);
        EXPECT_EQ(a.paths, b.paths);
        EXPECT_NEAR(a.bounds.left, b.bounds.left, 1e-3);
        EXPECT_NEAR(a.bounds.right, b.bounds.right, 1e-3);
        EXPECT_NEAR(a.bounds.top, b.bounds.top, 1e-3);
        EXPECT_NEAR(a.bounds.bottom, b.bounds.bottom, 1e-3);
        // Saved again, the file is the same: names once made stay.
        second.filePath = saved.string();
        ASSERT_TRUE(standin::WriteSvgFile(second, again.string(), &error)) << error;
        ASSERT_TRUE(standin::ReadSvgFile(again.string(), &third, &error)) << error;
        std::string difference;
        EXPECT_TRUE(standin::SameDocument(second, third, &difference)) << difference;
    }
}

// The markers, masks and filters of drawn art are written back with what
// they name, in the user space they are drawn in: the re-opened drawing is
// the same document (every path, every kept effect and its user space), its
// file holds the definitions and xmllint takes it; moved by the host, the
// art keeps them where it went.
TEST_F(SvgSave, MarkersMasksAndFiltersOfDrawnArtAreKept) {
    const std::string defs =
        R"~(<defs><marker id="arrow" orient="auto" markerWidth="4" markerHeight="4" refY="2"><path d="M0,0 L4,2 L0,4 Z"/></marker>)~"
        R"~(<marker id="dot" markerUnits="userSpaceOnUse" markerWidth="6" markerHeight="6" refX="3" refY="3"><circle cx="3" cy="3" r="3"/></marker>)~"
        R"~(<filter id="blur"><feGaussianBlur stdDeviation="2"/></filter>)~"
        R"~(<linearGradient id="fade-out"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#000"/></linearGradient>)~"
        R"~(<mask id="fade" maskUnits="userSpaceOnUse"><rect x="120" y="10" width="60" height="80" fill="url(#fade-out)"/></mask>)~"
        R"~(<linearGradient id="sun"><stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#ff0"/></linearGradient></defs>)~";
    const struct {
        const char* name;
        std::string body;
        std::vector<std::string> saved;  // what the saved file holds
    } cases[] = {
        {"markers inherited from a group, one in user units",
         R"~(<g style="marker-end:url(#arrow)" marker-start="url(#dot)"><path d="M10,20 L60,20 L80,40" fill="none" stroke="#000"/>)~"
         R"~(<rect x="10" y="30" width="5" height="5"/></g>)~",
         {"<marker id=\"arrow\"", "<marker id=\"dot\"", "marker-start:url(#dot);marker-end:url(#arrow)"}},
        {"a blur on a turned group of a gradient",
         R"~(<g transform="rotate(10 50 70)" filter="url(#blur)"><rect x="20" y="55" width="50" height="30" fill="url(#sun)"/></g>)~",
         {"<filter id=\"blur\"", "filter:url(#blur)", "<linearGradient id=\"sun\""}},
        {"a blur on a scaled path of a gradient",
         R"~(<rect x="90" y="50" width="20" height="20" fill="url(#sun)" filter="url(#blur)" transform="scale(1.2 1.1)"/>)~",
         {"filter:url(#blur)", "<linearGradient id=\"sun\""}},
        {"a mask of a gradient",
         R"~(<circle cx="150" cy="50" r="30" mask="url(#fade)"/>)~",
         {"<mask id=\"fade\"", "<linearGradient id=\"fade-out\"", "mask:url(#fade)"}},
        {"a layer's filter over a sublayer",
         R"~(<g inkscape:groupmode="layer" inkscape:label="Soft" filter="url(#blur)" transform="translate(5 5)">)~"
         R"~(<g inkscape:groupmode="layer" inkscape:label="Inner"><rect x="10" y="10" width="30" height="30"/></g></g>)~",
         {"filter:url(#blur)", "inkscape:label=\"Inner\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path original = dir_ / "original.svg", saved = dir_ / "saved.svg";
        std::ofstream(original)
            << R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" )~"
            << R"~(width="200mm" height="100mm" viewBox="0 0 200 100">)~" << defs << c.body << "</svg>";
        Document first, second;
        std::string error, warning;
        ASSERT_TRUE(standin::ReadSvgFile(original.string(), &first, &error, &warning)) << error;
        ASSERT_TRUE(standin::WriteSvgFile(first, saved.string(), &error)) << error;
        EXPECT_EQ(XmllintErrors(saved), "");
        const std::string text = Contents(saved);
        for (const std::string& part : c.saved) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        ASSERT_TRUE(standin::ReadSvgFile(saved.string(), &second, &error, &warning)) << error;
        std::string difference;
        EXPECT_TRUE(standin::SameDocument(first, second, &difference)) << difference << "\n" << text;
    }
    // Moved by the host, masked art takes its mask along: the mask's user space moves with it.
    const fs::path original = dir_ / "masked.svg", saved = dir_ / "moved.svg";
    std::ofstream(original) << kHead << defs
                            << R"~(<rect x="120" y="20" width="50" height="50" mask="url(#fade)"/></svg>)~";
    std::string error, warning;
    ASSERT_TRUE(standin::OpenDocument(original.string(), &error)) << error;
    Document& doc = standin::CurrentDocument();
    const standin::ArtId art = doc.FirstChild(doc.GetLayer(doc.NthLayer(0))->root);
    ASSERT_EQ(doc.GetArt(art)->type, ArtType::Path);
    const double* kept = doc.GetArt(art)->leaf.get().matrix;
    const double before[6] = {kept[0], kept[1], kept[2], kept[3], kept[4], kept[5]};
    const auto* transform = Acquire<hostsdk::AITransformArtSuite>();
    ASSERT_NE(transform, nullptr);
    const hostsdk::RealMatrix m{0, 1, -1, 0, 300, 10};  // a quarter turn and a move
    ASSERT_EQ(transform->TransformArt(reinterpret_cast<hostsdk::ArtHandle>(static_cast<uintptr_t>(art)), &m, 1.0f,
                                      hostsdk::kTransformObjects),
              hostsdk::kNoError);
    const double moved[6] = {-before[1], before[0], -before[3], before[2], 300 - before[5], 10 + before[4]};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(doc.GetArt(art)->leaf.get().matrix[i], moved[i], 1e-9) << i;
    ASSERT_TRUE(standin::WriteSvgFile(doc, saved.string(), &error)) << error;
    Document again;
    ASSERT_TRUE(standin::ReadSvgFile(saved.string(), &again, &error, &warning)) << error;
    std::string difference;
    EXPECT_TRUE(standin::SameDocument(doc, again, &difference)) << difference << "\n" << Contents(saved);
}

// A definition that nothing written refers to any more (the path of a text
// since outlined, and removed) is not written.
TEST_F(SvgSave, WhatNothingRefersToIsNotWritten) {
    Document doc;
    std::string error;
    ASSERT_TRUE(standin::ReadSvg(
        std::string(kHead) + R"~(<defs><path id="curve" d="M10,80 C60,10 140,10 190,80"/></defs>)~"
                             R"~(<text font-size="12"><textPath xlink:href="#curve">On a curve</textPath></text>)~"
                             R"~(<rect width="10" height="10"/></svg>)~",
        &doc, &error))
        << error;
    EXPECT_NE(standin::WriteSvg(doc).find("id=\"curve\""), std::string::npos);
    const standin::ArtId root = doc.GetLayer(doc.NthLayer(0))->root;
    for (standin::ArtId id = doc.FirstChild(root); id != 0;) {
        const standin::ArtId next = doc.NextSibling(id);
        if (doc.GetArt(id)->type == ArtType::Text) doc.DisposeArt(id);
        id = next;
    }
    const std::string saved = standin::WriteSvg(doc);
    EXPECT_EQ(saved.find("curve"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("<defs"), std::string::npos) << saved;
}

// An image linked relative to the drawing's folder still links to it when
// the drawing is saved into another folder; a drawing saved where it was
// keeps its link as it was.
TEST_F(SvgSave, RelativeLinksAreRebasedOnTheFolderSavedInto) {
    fs::create_directories(dir_ / "art" / "pictures");
    fs::create_directories(dir_ / "out" / "deeper");
    std::ofstream(dir_ / "art" / "pictures" / "px.png") << "not read";
    const fs::path original = dir_ / "art" / "sign.svg";
    std::ofstream(original) << kHead << R"~(<image width="40" height="40" xlink:href="pictures/px.png"/></svg>)~";
    Document doc;
    std::string error;
    ASSERT_TRUE(standin::ReadSvgFile(original.string(), &doc, &error)) << error;
    doc.filePath = original.string();
    const struct {
        fs::path file;
        const char* link;
    } cases[] = {{dir_ / "out" / "deeper" / "s.svg", "../../art/pictures/px.png"},
                 {dir_ / "art" / "s.svg", "pictures/px.png"},
                 {dir_ / "art" / "pictures" / "s.svg", "px.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        ASSERT_TRUE(standin::WriteSvgFile(doc, c.file.string(), &error)) << error;
        EXPECT_NE(Contents(c.file).find(std::string("xlink:href=\"") + c.link + "\""), std::string::npos)
            << Contents(c.file);
    }
}

// Lines are written as lines, numbers with the digits they need, and
// attributes only where they differ from SVG's defaults: a drawing of
// straight lines saves as it was written, within half as many bytes again.
TEST_F(SvgSave, TheWriterWritesWhatItMeans) {
    std::string body;
    for (int i = 0; i < 100; ++i) {
        body += "<path d=\"M" + std::to_string(i) + ".25 10 L" + std::to_string(i) + ".5 90.125 L" +
                std::to_string(i + 1) + " 50 Z\" fill=\"#ff0000\"/>";
    }
    const std::string text =
        R"~(<svg xmlns="http://www.w3.org/2000/svg" width="200pt" height="100pt" viewBox="0 0 200 100">)~" + body +
        "</svg>";
    Document doc;
    std::string error;
    ASSERT_TRUE(standin::ReadSvg(text, &doc, &error)) << error;
    const std::string saved = standin::WriteSvg(doc);
    EXPECT_LE(saved.size(), text.size() * 3 / 2);
    EXPECT_EQ(saved.find(" C"), std::string::npos);
    EXPECT_EQ(saved.find("stroke-linecap"), std::string::npos);
    EXPECT_EQ(saved.find("plexant:fill-values"), std::string::npos);
    EXPECT_NE(saved.find("<path d=\"M0.25,10L0.5,90.125L1,50Z\" fill=\"#ff0000\"/>"), std::string::npos)
        << saved.substr(0, 1200);
    Document again;
    ASSERT_TRUE(standin::ReadSvg(saved, &again, &error)) << error;
    std::string difference;
    EXPECT_TRUE(standin::SameDocument(doc, again, &difference)) << difference;
}

// The save's temporary: a link planted at a name the writer might take is
// never written through, the replaced file keeps its mode, and a failure
// names the user's file and the system's reason, leaving no temporary.
TEST_F(SvgSave, TheTemporaryCannotBeTurnedAgainstTheUser) {
    Document doc;
    std::string error;
    ASSERT_TRUE(standin::ReadSvg(std::string(kHead) + R"~(<rect width="10" height="10"/></svg>)~", &doc, &error));
    const fs::path out = dir_ / "out.svg", victim = dir_ / "victim.txt";
    std::ofstream(victim) << "precious";
    // Links at the old fixed name and at names of this process's form.
    fs::create_symlink(victim, dir_ / "out.svg.tmp");
    for (int i = 0; i < 4; ++i)
        fs::create_symlink(victim, dir_ / ("out.svg.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(i)));
    const struct {
        const char* name;
        mode_t mode;  // of the file replaced; 0: none there
    } cases[] = {{"new file", 0}, {"mode 600 kept", 0600}, {"mode 640 kept", 0640}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(out);
        if (c.mode != 0) {
            std::ofstream(out) << "old";
            ASSERT_EQ(::chmod(out.c_str(), c.mode), 0);
        }
        ASSERT_TRUE(standin::WriteSvgFile(doc, out.string(), &error)) << error;
        EXPECT_EQ(Contents(victim), "precious");
        EXPECT_FALSE(fs::is_symlink(out));
        EXPECT_NE(Contents(out).find("<svg"), std::string::npos);
        struct stat st {};
        ASSERT_EQ(::stat(out.c_str(), &st), 0);
        if (c.mode != 0) {
            EXPECT_EQ(st.st_mode & 07777, c.mode);
        }
    }
    // Failures: the user's file name and the reason; the old file whole, no temporary left.
    fs::create_directories(dir_ / "locked");
    std::ofstream(dir_ / "locked" / "kept.svg") << "old";
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const bool root = ::geteuid() == 0;  // root writes into a folder without write permission
    const struct {
        fs::path file;
        const char* reason;
    } failures[] = {{dir_ / "no such folder" / "o.svg", "No such file or directory"},
                    {dir_ / (std::string(300, 'n') + ".svg"), "File name too long"},
                    {dir_ / "locked" / "kept.svg", root ? nullptr : "Permission denied"}};
    for (const auto& f : failures) {
        if (f.reason == nullptr) continue;
        SCOPED_TRACE(f.file.string().substr(0, 80));
        EXPECT_FALSE(standin::WriteSvgFile(doc, f.file.string(), &error));
        EXPECT_NE(error.find(f.file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(f.reason), std::string::npos) << error;
    }
    fs::permissions(dir_ / "locked", fs::perms::owner_all);
    EXPECT_EQ(Contents(dir_ / "locked" / "kept.svg"), "old");
    for (const auto& entry : fs::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("out.svg.tmp", 0) == 0) {
            EXPECT_TRUE(fs::is_symlink(entry.path())) << name;
        }
    }
    // The host's own writer (EPS and its format) reports a failed rename: a folder in the file's place.
    fs::create_directories(dir_ / "a folder.eps");
    hostsdk::PlatformFileSpec file{};
    std::snprintf(file.path, sizeof file.path, "%s", (dir_ / "a folder.eps").c_str());
    EXPECT_EQ(standin::detail::WriteDocument(&file, "Adobe Illustrator EPSF", false), hostsdk::kCantWriteFileError);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "a folder.eps"), fs::directory_iterator()), 0);
}

// Saved and opened again, the drawing is the same and saves to the same
// bytes: a pattern's transform (one matrix, not one more at every save),
// zero-length segments and a closing anchor that the written digits put on
// the first, links under an xml:base (as they were read, not rebased as
// files), and text that is not UTF-8 or holds characters XML does not allow
// (read as U+FFFD, or left out, and counted; xmllint takes the file).
TEST_F(SvgSave, SavedAgainTheDrawingIsTheSame) {
    fs::create_directories(dir_ / "art");
    fs::create_directories(dir_ / "out");
    // The link beside the drawing names a file that is there, beside the drawing
    // and beside its save (which this call writes as read), so no open warns of it.
    std::ofstream(dir_ / "art" / "c.png") << "not read";
    std::ofstream(dir_ / "out" / "c.png") << "not read";
    const struct {
        const char* name;
        std::string body;
        const char* warning;  // a part of the warning; empty: none
        const char* saved;    // a part of the saved file
    } rows[] = {
        {"a pattern's transform",
         R"~(<defs><pattern id="p" width="10" height="10" patternUnits="userSpaceOnUse" patternTransform="rotate(20)">)~"
         R"~(<rect width="5" height="5" fill="#f00"/></pattern></defs><rect width="50" height="50" fill="url(#p)"/>)~"
         R"~(<g transform="translate(10 10) scale(2)"><rect width="20" height="20" fill="url(#p)"/></g>)~",
         "", "patternTransform=\"matrix("},
        {"zero-length segments",
         R"~(<path d="M0 0 L1e-320 1e-320 L4.9e-324 0z" stroke="#000"/>)~"
         R"~(<path d="M10 10 L20 10 L20 10 L30 30 L10 10.0000001z" stroke="#000"/>)~",
         "", "<path d=\"M0,0L0,0L0,0Z\""},
        {"links under an xml:base",
         R"~(<g xml:base="http://127.0.0.1:9/"><image width="50" height="50" xlink:href="a.png"/></g>)~"
         R"~(<image xml:base="http://127.0.0.1:9/x/" width="50" height="50" xlink:href="b.png"/>)~"
         R"~(<image width="50" height="50" xlink:href="c.png"/>)~",
         "", "xlink:href=\"a.png\" xml:base=\"http://127.0.0.1:9/\""},
        {"bytes that are not UTF-8",
         "<text id=\"t\xc3\" x=\"10\" y=\"50\">ab\xff\xfe\xc3( "
         "\xed\xa0\x80|\xef\xbf\xbe&#xFFFF;&#1;&#xD800;\x01|</text>",
         "5 byte sequences not UTF-8, read as U+FFFD; 5 characters that XML does not allow left out",
         ">ab\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd( \xef\xbf\xbd||</text>"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path original = dir_ / "art" / "drawing.svg", first = dir_ / "out" / "first.svg",
                       second = dir_ / "out" / "second.svg";
        std::ofstream(original, std::ios::binary) << kHead << r.body << "</svg>";
        Document doc, again;
        std::string error, warning;
        ASSERT_TRUE(standin::ReadSvgFile(original.string(), &doc, &error, &warning)) << error;
        if (*r.warning == '\0') EXPECT_EQ(warning, "");
        else EXPECT_NE(warning.find(r.warning), std::string::npos) << warning;
        ASSERT_TRUE(standin::WriteSvgFile(doc, first.string(), &error)) << error;
        EXPECT_EQ(XmllintErrors(first), "");
        EXPECT_NE(Contents(first).find(r.saved), std::string::npos) << Contents(first);
        std::string quiet;
        ASSERT_TRUE(standin::ReadSvgFile(first.string(), &again, &error, &quiet)) << error;
        EXPECT_EQ(quiet, "");
        std::string difference;
        EXPECT_TRUE(standin::SameDocument(doc, again, &difference)) << difference;
        ASSERT_TRUE(standin::WriteSvgFile(again, second.string(), &error)) << error;
        EXPECT_EQ(Contents(first), Contents(second));
    }
}

// The temporaries of saves that were killed are removed before a save, when
// they are regular files that no save holds: "OUT.tmp", and those of the
// name "OUT.tmp-PID-..." of a process that is gone. One a save holds (its
// lock taken), one of a live process and a link stay.
TEST_F(SvgSave, TemporariesOfKilledSavesAreRemoved) {
    Document doc;
    std::string error;
    ASSERT_TRUE(standin::ReadSvg(std::string(kHead) + R"~(<rect width="10" height="10"/></svg>)~", &doc, &error));
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const fs::path out = dir_ / "out.svg";
    const std::string dead = "out.svg.tmp-" + std::to_string(gone) + "-0-abcdef",
                      live = "out.svg.tmp-" + std::to_string(::getppid()) + "-0-abcdef";
    const struct {
        const char* name;
        bool held;  // a save holds it
        bool kept;
    } temporaries[] = {{"out.svg.tmp", false, false}, {dead.c_str(), false, false}, {live.c_str(), false, true}};
    for (const auto& t : temporaries) std::ofstream(dir_ / t.name) << "<svg";
    fs::create_symlink(dir_ / "out.svg", dir_ / ("out.svg.tmp-" + std::to_string(gone) + "-1-abcdef"));
    ASSERT_TRUE(standin::WriteSvgFile(doc, out.string(), &error)) << error;
    for (const auto& t : temporaries) EXPECT_EQ(fs::exists(dir_ / t.name), t.kept) << t.name;
    EXPECT_TRUE(fs::is_symlink(dir_ / ("out.svg.tmp-" + std::to_string(gone) + "-1-abcdef")));
    // A temporary a save holds locked, under the old fixed name, stays.
    std::ofstream(dir_ / "out.svg.tmp") << "<svg";
    const int held = ::open((dir_ / "out.svg.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ASSERT_TRUE(standin::WriteSvgFile(doc, out.string(), &error)) << error;
    EXPECT_TRUE(fs::exists(dir_ / "out.svg.tmp"));
    ::close(held);
    ASSERT_TRUE(standin::WriteSvgFile(doc, out.string(), &error)) << error;
    EXPECT_FALSE(fs::exists(dir_ / "out.svg.tmp"));
    EXPECT_NE(Contents(out).find("<svg"), std::string::npos);
}

}  // namespace
