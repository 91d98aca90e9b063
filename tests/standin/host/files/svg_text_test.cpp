// Reading texts beyond their outlines: bidi controls no text stack can take,
// what is not laid out named in the one warning, font families the system
// lacks named there too, vertical letters kerned as horizontal ones, the
// document's bound on characters, and a layout that runs out of memory named
// as such.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "host/document/document.h"
#include "host/files/room.h"
#include "support/files.h"

namespace {

using standin::ArtType;
using standin::Document;

std::string Svg(const std::string& body) {
    return R"~(<svg xmlns="http://www.w3.org/2000/svg" width="200mm" height="100mm" viewBox="0 0 200 100">)~" + body +
           "</svg>";
}

// Each text's glyph count (decoration lines among them), in file order.
std::vector<size_t> GlyphCounts(const Document& doc) {
    std::vector<size_t> counts;
    for (standin::ArtId id : doc.AllArt()) {
        const standin::Art* art = doc.GetArt(id);
        if (art->type == ArtType::Text) counts.push_back(art->leaf.get().glyphs.size());
    }
    std::reverse(counts.begin(), counts.end());
    return counts;
}

std::string Repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Explicit embeddings past the bidi algorithm's depth, then an isolate: the
// text stack once wrote past its stack on such a text, or never returned.
TEST(SvgText, BidiControlsPastAnyDepthOpenAndLayOut) {
    const std::string lre = "\u202a", lro = "\u202d", rli = "\u2067", pdi = "\u2069";
    const std::string texts[] = {
        Repeated(lre + lro, 35) + rli + pdi,
        Repeated(lre, 70) + rli + pdi,
        Repeated(lre, 130) + rli + pdi,
        Repeated(lre, 130) + rli + "abc" + pdi + "\u05e9\u05dc",
    };
    for (const std::string& text : texts) {
        std::string body;
        for (int copy = 0; copy < 3; ++copy) body += R"(<text x="10" y="50" font-size="10">)" + text + "</text>";
        Document doc;
        std::string error;
        ASSERT_TRUE(standin::ReadSvg(Svg(body), &doc, &error)) << error;
        const std::vector<size_t> counts = GlyphCounts(doc);
        ASSERT_EQ(counts.size(), 3u);
        const size_t letters = text.find("abc") != std::string::npos ? 5 : 0;
        for (const size_t n : counts) EXPECT_EQ(n, letters);
    }
}

TEST(SvgText, WhatIsNotLaidOutIsNamedInOneWarning) {
    const std::string body =
        R"~(<defs><rect id="f" x="10" y="10" width="40" height="40"/></defs>)~"
        R"~(<text x="5" y="20" font-size="5">a<tspan alignment-baseline="middle">b</tspan></text>)~"
        R"~(<text x="5" y="30" font-size="5" alignment-baseline="hanging">c</text>)~"
        R"~(<text x="5" y="40" font-size="5">d<tspan textLength="40">ef</tspan></text>)~"
        R"~(<text style="shape-inside:url(#f);shape-padding:2;writing-mode:tb;font-size:5px">vertical in a frame</text>)~"
        R"~(<text style="shape-inside:url(#f);font-size:8px">Much more text than the small frame can hold at this size of letters</text>)~";
    Document doc;
    std::string error, warning;
    ASSERT_TRUE(standin::ReadSvg(Svg(body), &doc, &error, &warning)) << error;
    EXPECT_EQ(
        warning,
        "alignment-baseline on 2 texts, shape-subtract and shape-padding on 1 text, textLength of a span on 1 text "
        "and vertical text in a frame on 1 text are not laid out; 1 text overflows its frame: what overflows is "
        "not cut");
    // All of them are cut, the vertical one as one line, the overflowing one as far as it fits.
    const std::vector<size_t> counts = GlyphCounts(doc);
    ASSERT_EQ(counts.size(), 5u);
    EXPECT_EQ(counts[0], 2u);
    EXPECT_EQ(counts[3], 16u);
    EXPECT_GT(counts[4], 10u);
    EXPECT_LT(counts[4], 57u);
}

// Font-family lists none of whose families is installed, each named once with
// the family fontconfig sets it in; a list with one installed family, or a
// generic one, is not named.
TEST(SvgText, FontFamiliesTheSystemLacksAreNamed) {
    const std::string substitute = plexant::testing::RunCommand("fc-match -f '%{family[0]}' 'Frutiger Bold'");
    ASSERT_FALSE(substitute.empty()) << "fc-match is missing";
    const std::string body =
        R"~(<text x="5" y="20" font-family="Frutiger Bold" font-size="5">SALE</text>)~"
        R"~(<text x="5" y="30" font-size="5"><tspan style="font-family:'Frutiger Bold'">NOW</tspan> on</text>)~"
        R"~(<text x="5" y="40" font-size="5" font-family="'Sign Face One', 'Sign Face Two'">open</text>)~"
        R"~(<text x="5" y="50" font-size="5" font-family="NoSuchFont, DejaVu Serif">kept</text>)~"
        R"~(<text x="5" y="60" font-size="5" font-family="NoSuchFont, monospace">kept</text>)~"
        R"~(<text x="5" y="70" font-size="5" font-family="NoSuchFont"> </text>)~";
    Document doc;
    std::string error, warning;
    ASSERT_TRUE(standin::ReadSvg(Svg(body), &doc, &error, &warning)) << error;
    EXPECT_EQ(warning, "font-family \"Frutiger Bold\" on 2 texts: not installed, set in " + substitute +
                           "; font-family \"Sign Face One, Sign Face Two\" on 1 text: not installed, set in " +
                           substitute);
    EXPECT_EQ(GlyphCounts(doc), (std::vector<size_t>{4, 5, 4, 4, 4, 0}));
}

// A vertical line of sideways letters advances as the horizontal line of
// the same letters does, kerned or not: glyph starts the same distance apart
// (left edges across, top edges down the page).
TEST(SvgText, VerticalLettersAdvanceAsHorizontalOnesKerned) {
    struct Row {
        const char* letters;
        const char* mode;
    };
    const Row rows[] = {{"Te", "tb"}, {"AV", "vertical-rl"}, {"AV", "vertical-lr"}, {"HH", "tb"}, {"To", "tb-rl"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.letters) + " " + row.mode);
        const std::string body = std::string(R"(<text x="10" y="50" font-family="DejaVu Sans" font-size="20">)") +
                                 row.letters +
                                 R"(</text><text x="150" y="10" font-family="DejaVu Sans" font-size="20" )"
                                 R"(writing-mode=")" +
                                 row.mode + R"(">)" + row.letters + "</text>";
        Document doc;
        std::string error;
        ASSERT_TRUE(standin::ReadSvg(Svg(body), &doc, &error)) << error;
        std::vector<std::vector<standin::GlyphContours>> texts;
        for (standin::ArtId id : doc.AllArt()) {
            if (doc.GetArt(id)->type == ArtType::Text) texts.insert(texts.begin(), doc.GetArt(id)->leaf.get().glyphs);
        }
        ASSERT_EQ(texts.size(), 2u);
        ASSERT_EQ(texts[0].size(), 2u);
        ASSERT_EQ(texts[1].size(), 2u);
        auto edge = [](const standin::GlyphContours& glyph, bool vertical) {
            double e = 1e300;
            for (const auto& contour : glyph) {
                for (const standin::Segment& s : contour) {
                    for (const standin::Point& p : {s.p, s.in, s.out}) e = std::min(e, vertical ? -p.v : p.h);
                }
            }
            return e;
        };
        const double across = edge(texts[0][1], false) - edge(texts[0][0], false);
        const double down = edge(texts[1][1], true) - edge(texts[1][0], true);
        EXPECT_NEAR(down, across, 1e-6);
    }
}

TEST(SvgText, TextsPastTheDocumentsBoundAreKeptNotCut) {
    const std::string body = R"(<text x="5" y="20" font-size="2">)" + std::string(200001, 'W') +
                             R"(</text><text x="5" y="40" font-size="5">ok</text>)";
    Document doc;
    std::string error, warning;
    ASSERT_TRUE(standin::ReadSvg(Svg(body), &doc, &error, &warning)) << error;
    EXPECT_EQ(warning, "1 text past 200000 characters in the document is kept but not cut");
    EXPECT_EQ(GlyphCounts(doc), (std::vector<size_t>{0, 2}));
    size_t kept = 0;
    for (standin::ArtId id : doc.AllArt()) {
        if (doc.GetArt(id)->type == ArtType::Text) kept = std::max(kept, doc.GetArt(id)->leaf.get().text.size());
    }
    EXPECT_EQ(kept, 200001u);
}

// A layout that runs out of memory ends the read with a message that says so,
// in a child whose address space is bounded a little above what it uses.
// Sanitizers reserve more address space than any such bound leaves.
TEST(SvgText, MemoryFailureInTheLayoutIsNamed) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' address space cannot be bounded";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    GTEST_SKIP() << "the sanitizers' address space cannot be bounded";
#endif
#endif
    // The text stack started in this process first, so that the child only lays out.
    Document warm;
    std::string error;
    ASSERT_TRUE(standin::ReadSvg(Svg(R"(<text x="5" y="20" font-size="5">W</text>)"), &warm, &error)) << error;
    const std::string drawing = Svg(R"(<text x="5" y="20" font-size="2">)" + std::string(190000, 'W') + "</text>");
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (64 << 20);
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
        Document doc;
        std::string message;
        const std::string result = standin::ReadSvg(drawing, &doc, &message) ? "read" : message;
        if (::write(pipe[1], result.data(), result.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string result;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(result, "not enough memory to lay out the text of a <text>");
}

}  // namespace
