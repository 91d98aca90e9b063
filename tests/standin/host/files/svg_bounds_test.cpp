// The bounds on what a small file can make the reader take: <use> fan-outs,
// a gzip bomb, what a pipe sends, folders and devices, art that lands
// beyond what the writer can write; each refused with its own message,
// the document left empty. Past the bounds on one element (its clip paths,
// its numbers, its gradient's chain), that element is left out and named.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "host/document/document.h"
#include "host/files/room.h"
#include "support/temp_folder.h"

namespace {

using standin::Document;

const std::string kHead =
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
    "width='100mm' height='100mm' viewBox='0 0 100 100'>";

// `levels` groups of ten uses of the group below, over one path: 10^levels copies.
std::string FanOut(int levels) {
    std::string s = kHead + "<defs><path id='g0' d='M0,0 L1,1'/>";
    for (int i = 1; i <= levels; ++i) {
        s += "<g id='g" + std::to_string(i) + "'>";
        for (int j = 0; j < 10; ++j) s += "<use xlink:href='#g" + std::to_string(i - 1) + "'/>";
        s += "</g>";
    }
    return s + "</defs><use xlink:href='#g" + std::to_string(levels) + "'/></svg>";
}

// The bound of ReadSvgFile lowered for the test's life.
struct LoweredBound {
    explicit LoweredBound(size_t bytes) { standin::detail::SetSvgFileBound(bytes); }
    ~LoweredBound() { standin::detail::SetSvgFileBound(0); }
};

TEST(SvgBounds, UseFanOutsAreBoundedBeforeAnyIsRead) {
    Document doc;
    std::string error;
    const std::string big = FanOut(6);  // 1.7 KB that would draw 10^6 paths
    EXPECT_LT(big.size(), 2000u);
    EXPECT_FALSE(standin::ReadSvg(big, &doc, &error));
    EXPECT_NE(error.find("<use> copies beyond 1000000 elements"), std::string::npos) << error;
    EXPECT_EQ(doc.LayerCount(), 0);
    EXPECT_FALSE(standin::ReadSvg(FanOut(40), &doc, &error)) << "10^40 copies, counted without overflow";
    EXPECT_NE(error.find("<use> copies beyond"), std::string::npos) << error;
    // Within the bound, every copy is drawn.
    ASSERT_TRUE(standin::ReadSvg(FanOut(3), &doc, &error)) << error;
    size_t paths = 0;
    for (const standin::ArtId id : doc.AllArt()) paths += doc.GetArt(id)->type == standin::ArtType::Path;
    EXPECT_EQ(paths, 1000u);
    // Copies within that bound that would make more art than a drawing holds:
    // 10^5 copies of a path of 30 subpaths.
    std::string subpaths;
    for (int i = 0; i < 30; ++i) subpaths += "M" + std::to_string(i) + " 0h1";
    std::string many = FanOut(5);
    many.replace(many.find("M0,0 L1,1"), 9, subpaths);
    EXPECT_FALSE(standin::ReadSvg(many, &doc, &error));
    EXPECT_NE(error.find("the drawing would make 3222222 objects, more than 2000000"), std::string::npos) << error;
    // A chain of uses deeper than the reader nests.
    std::string chain = kHead + "<defs><path id='u0' d='M0,0 L1,1'/>";
    for (int i = 1; i <= 300; ++i)
        chain += "<use id='u" + std::to_string(i) + "' xlink:href='#u" + std::to_string(i - 1) + "'/>";
    EXPECT_FALSE(standin::ReadSvg(chain + "</defs><use xlink:href='#u300'/></svg>", &doc, &error));
    EXPECT_NE(error.find("nested deeper than 200"), std::string::npos) << error;
}

TEST(SvgBounds, FilesAreReadWithinTheBound) {
    const plexant::testing::TempFolder folder("plexant-svg-bounds");
    Document doc;
    std::string error;
    const LoweredBound bound(size_t{1} << 20);

    // A gzip bomb: a few KB that unpack to 8 MB of comment.
    const std::string bomb = folder.File("bomb.svgz");
    {
        gzFile out = gzopen(bomb.c_str(), "wb9");
        ASSERT_NE(out, nullptr);
        const std::string start = kHead + "<!--", spaces(1 << 16, ' ');
        gzwrite(out, start.data(), static_cast<unsigned>(start.size()));
        for (int i = 0; i < 128; ++i) gzwrite(out, spaces.data(), static_cast<unsigned>(spaces.size()));
        gzwrite(out, "--></svg>", 9);
        gzclose(out);
    }
    EXPECT_LT(std::filesystem::file_size(bomb), 64u << 10);
    EXPECT_FALSE(standin::ReadSvgFile(bomb, &doc, &error));
    EXPECT_NE(error.find("the compressed SVG (.svgz) unpacks to more than 1 MB"), std::string::npos) << error;
    EXPECT_EQ(doc.LayerCount(), 0);

    // A plain file beyond the bound, and one within it.
    const std::string large = folder.File("large.svg");
    {
        std::ofstream out(large);
        out << kHead << "<!--" << std::string((1 << 20) + 10, ' ') << "--></svg>";
    }
    EXPECT_FALSE(standin::ReadSvgFile(large, &doc, &error));
    EXPECT_NE(error.find("the file is larger than 1 MB"), std::string::npos) << error;
    const std::string small = folder.File("small.svgz");
    {
        gzFile out = gzopen(small.c_str(), "wb");
        const std::string text = kHead + "<rect width='10' height='10'/></svg>";
        gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
        gzclose(out);
    }
    EXPECT_TRUE(standin::ReadSvgFile(small, &doc, &error)) << error;

    // A pipe: read as it comes, within the bound; one that sends more is
    // refused (its writer then told so by EPIPE, not by the signal).
    struct IgnoredSigpipe {
        void (*before)(int) = std::signal(SIGPIPE, SIG_IGN);
        ~IgnoredSigpipe() { std::signal(SIGPIPE, before); }
    } ignored;
    const std::string fifo = folder.File("in.svg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const size_t sent : {size_t{1000}, size_t{900} << 10, size_t{3} << 20}) {
        std::thread writer([&] {
            std::ofstream out(fifo, std::ios::binary);
            out << kHead << "<!--";
            const std::string chunk(4096, ' ');
            for (size_t n = 0; n < sent && out; n += chunk.size()) out << chunk;
            out << "--><rect width='10' height='10'/></svg>";
        });
        const bool read = standin::ReadSvgFile(fifo, &doc, &error);
        writer.join();
        if (sent < (size_t{1} << 20)) {
            EXPECT_TRUE(read) << error;
            EXPECT_EQ(doc.AllArt().size(), 1u) << sent;  // the rect after the padding
        } else {
            EXPECT_FALSE(read);
            EXPECT_NE(error.find(fifo + ": the file is larger than 1 MB"), std::string::npos) << error;
        }
    }

    // A folder and a device are refused before a byte of them is read.
    const std::string dir = folder.File("drawing.svg");
    std::filesystem::create_directory(dir);
    EXPECT_FALSE(standin::ReadSvgFile(dir, &doc, &error));
    EXPECT_EQ(error, dir + " is a folder, not an SVG file");
    EXPECT_FALSE(standin::ReadSvgFile("/dev/zero", &doc, &error));
    EXPECT_EQ(error, "/dev/zero is a device, not an SVG file");
    EXPECT_EQ(doc.LayerCount(), 0);
}

// Art whose numbers are each within the reader's range but land beyond
// what the writer can write (a tiny viewBox, scales one inside another):
// refused at open, naming the element, rather than a drawing that can never
// be saved.
TEST(SvgBounds, ArtLandingBeyondTheWritersRangeIsRefused) {
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } rows[] = {
        {"tiny viewBox",
         "<svg xmlns='http://www.w3.org/2000/svg' width='200mm' height='200mm' viewBox='0 0 1e-300 1e-300'>"
         "<rect width='50' height='30' stroke-width='0'/></svg>",
         "number out of range: <rect> at line 1 lands"},
        {"nested scales",
         kHead + "<g transform='scale(1e9)'><g transform='scale(1e9)'>"
                 "<rect width='50' height='30' stroke-width='0'/></g></g></svg>",
         "number out of range: <rect> at line 1 lands 1.41732e+20 pt from the page's corner"},
        {"a stroke", kHead + "<g transform='scale(1e9)'><rect width='0.1' height='0.1' stroke-width='5'/></g></svg>",
         "the stroke width or dashes of <rect> at line 1"},
        {"text", kHead + "<text transform='scale(1e9) translate(1e9 0)' font-size='1e-9'>x</text></svg>",
         "number out of range: <text> at line 1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Document doc;
        std::string error;
        EXPECT_FALSE(standin::ReadSvg(r.text, &doc, &error));
        EXPECT_NE(error.find(r.message), std::string::npos) << error;
        EXPECT_EQ(doc.LayerCount(), 0);
    }
}

// `n` clip paths, each clipped by the next.
std::string ClipChain(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += "<clipPath id='c" + std::to_string(i) + "'" +
             (i + 1 < n ? " clip-path='url(#c" + std::to_string(i + 1) + ")'" : std::string()) +
             "><rect width='50' height='50'/></clipPath>";
    }
    return s;
}

// 40 clip paths, each of two shapes clipped by the next, the shapes in
// user spaces that differ (one turned, one stretched): 2^40 ways through.
std::string ClipFanOut() {
    std::string s;
    for (int i = 0; i < 40; ++i) {
        const std::string next = "clip-path='url(#c" + std::to_string(i + 1) + ")'";
        s += "<clipPath id='c" + std::to_string(i) + "'><rect transform='rotate(1)' width='50' height='50' " + next +
             "/><rect transform='scale(1.01 1)' width='50' height='50' " + next + "/></clipPath>";
    }
    return s + "<clipPath id='c40'><rect width='50' height='50'/></clipPath>";
}

// `n` gradients, each taking its stops from the next by href.
std::string GradientChain(int n) {
    std::string s = "<defs>";
    for (int i = 0; i + 1 < n; ++i)
        s += "<linearGradient id='g" + std::to_string(i) + "' xlink:href='#g" + std::to_string(i + 1) + "'/>";
    return s + "<linearGradient id='g" + std::to_string(n - 1) +
           "'><stop offset='0' stop-color='#f00'/><stop offset='1' stop-color='#00f'/></linearGradient></defs>";
}

// What passes a bound on one element (clip paths nested too deep or cutting
// too much, a number beyond what the reader keeps, a gradient chain cut)
// leaves that element out, or the part beyond it, named with its line in
// the one warning; the rest of the drawing opens. Each ends at once.
TEST(SvgBounds, AnElementPastABoundIsLeftOutAndNamed) {
    const struct {
        const char* name;
        std::string body;     // on line 2, after a square that is always drawn
        const char* warning;  // a part of it; empty: none
        size_t paths;         // the paths drawn, the square's among them
    } rows[] = {
        {"10 000 clip paths in a chain", ClipChain(10000) + "<rect width='20' height='20' clip-path='url(#c0)'/>",
         "1 element not drawn: <rect> at line 2 (its clip paths nest deeper than 200)", 1},
        {"a clip path fanning out 2^40 ways", ClipFanOut() + "<rect width='20' height='20' clip-path='url(#c0)'/>",
         "1 element not drawn: <rect> at line 2 (the drawing's clip paths cut more than 100000 shapes)", 1},
        {"x beyond 1e9", "<rect x='1e308' width='20' height='20'/>",
         "1 element not drawn: <rect> at line 2 (number out of range in <rect x>: 1e308 (at most 1e9))", 1},
        {"r beyond a double", "<circle r='1e999'/>",
         "1 element not drawn: <circle> at line 2 (number out of range in <circle r>: 1e999", 1},
        {"a stroke width beyond 1e9", "<rect width='20' height='20' stroke='#000' stroke-width='1e300'/>",
         "<rect> at line 2 (number out of range in stroke-width: 1e300", 1},
        {"the same in a style", "<rect width='20' height='20' style='stroke:#000;stroke-width:1e300'/>",
         "<rect> at line 2 (number out of range in stroke-width: 1e300", 1},
        {"a scale beyond 1e9", "<g transform='scale(1e300)'><rect width='20' height='20'/></g>",
         "<g> at line 2 (number out of range in transform \"scale(1e300)\": 1e300", 1},
        {"path data beyond 1e9", "<path d='M0 0 L10 10 L1e300 0'/>",
         "1 element drawn up to its error: <path> at line 2 (number out of range in path data: 1e300", 2},
        {"an angle of 1e308 degrees", "<rect width='20' height='20' transform='rotate(1e308)'/>", "", 2},
        {"a number nearer to zero than a double", "<rect x='1e-400' width='20' height='20'/>", "", 2},
        {"17 gradients in a chain", GradientChain(17) + "<rect width='20' height='20' fill='url(#g0)'/>",
         "1 element drawn up to its error: <linearGradient> at line 2 (its href chain is longer than 16", 2},
        {"16 gradients in a chain", GradientChain(16) + "<rect width='20' height='20' fill='url(#g0)'/>", "", 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Document doc;
        std::string error, warning;
        ASSERT_TRUE(standin::ReadSvg(kHead + "<rect width='5' height='5'/>\n" + r.body + "</svg>", &doc, &error,
                                     &warning))
            << error;
        if (*r.warning == '\0') EXPECT_EQ(warning, "");
        else EXPECT_NE(warning.find(r.warning), std::string::npos) << warning;
        size_t paths = 0;
        for (const standin::ArtId id : doc.AllArt()) {
            const standin::Art* art = doc.GetArt(id);
            paths += art->type == standin::ArtType::Path && !art->style->clip;
        }
        EXPECT_EQ(paths, r.paths);
    }
}

}  // namespace
