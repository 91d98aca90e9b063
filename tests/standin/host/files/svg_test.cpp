// Reading and writing SVG: shapes and path commands checked by properties
// (path count, closed flags, bounds within tolerance), lengths and the root's
// mapping of user units to points, the ruler units, transforms, layers, style values dropped
// with a warning, hostile input ending in a clear error, compressed files,
// and write -> read round trips.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/document/document.h"
#include "host/files/room.h"
#include "standin/host/host_fixture.h"
#include "support/temp_folder.h"

namespace {

using standin::ArtType;
using standin::Document;

// The root maps one user unit to exactly one point, because 200pt over a viewBox of 200 is a
// factor of 1. Tests built on it can therefore compare document values with SVG numbers directly,
// except that y runs the other way: an SVG y of 20 is 180 in the document.
std::string Svg(const std::string& body) {
    return R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" )~"
           R"~(width="200pt" height="200pt" viewBox="0 0 200 200">)~" + body + "</svg>";
}

// One row of the shape table: a fragment to wrap with Svg() and what must come out of reading it.
struct Shape {
    const char* name;
    std::string body;
    // Counts Path art, so each subpath of a compound counts by itself: two closed subpaths in one
    // d attribute give 2.
    int paths;
    bool closed;                                // of the first path
    double left, top, right, bottom;            // SVG coordinates (y down) of the whole drawing
};

// The document keeps children top first; SVG lists them bottom first. For
// art of one level, or paths alone, the reversed walk is the file's order.
std::vector<standin::ArtId> InFileOrder(std::vector<standin::ArtId> art) {
    // Takes the vector by value, so the reversal works on its own copy and callers can pass a
    // temporary.
    std::reverse(art.begin(), art.end());
    return art;
}

// Collects Path art at every depth of the document, first drawn first, so that index 0 is the
// first path of the file. Other kinds of art, such as groups and text, are left out of the count
// and the order.
std::vector<standin::ArtId> Paths(const Document& doc) {
    std::vector<standin::ArtId> out;
    for (standin::ArtId id : doc.AllArt()) {
        if (doc.GetArt(id)->type == ArtType::Path) out.push_back(id);
    }
    return InFileOrder(out);
}

// Joins the boxes of all paths. The result stays empty when there is no path or every path has an
// empty box.
standin::Bounds AllBounds(const Document& doc) {
    standin::Bounds all;
    for (standin::ArtId id : Paths(doc)) {
        const standin::Bounds b = doc.ArtBounds(id);
        // An empty box has no meaningful edges, so it must not take part in the minimum and
        // maximum below.
        if (b.empty) continue;
        // The first real box is copied whole. Joining it with the default edges of an empty one
        // could pull those into the result.
        if (all.empty) {
            all = b;
            continue;
        }
        all.left = std::min(all.left, b.left);
        all.right = std::max(all.right, b.right);
        // Document y runs upward, so the top is the larger value and the bottom the smaller one,
        // the reverse of the SVG side of the tests.
        all.top = std::max(all.top, b.top);
        all.bottom = std::min(all.bottom, b.bottom);
    }
    return all;
}

TEST(SvgRead, ShapesAndEveryPathCommand) {
    // The boxes are those of the curves, not of their control points. For C, y is 120t(1-t), which
    // peaks at 30 although the controls lie at 40; for Q it is 80t(1-t), peaking at 20. S mirrors
    // the control (40,40) about (40,0) to (40,-40), hence -30. An arc of radius 1 across a chord
    // of 100 grows to radius 50. In the packed flags, "0150" is flag 0, flag 1 and the number 50.
    // L after Z starts a second path from (0,0), where the first one began.
    const Shape shapes[] = {
        {"rect", R"~(<rect x="10" y="20" width="30" height="40"/>)~", 1, true, 10, 20, 40, 60},
        {"rounded rect", R"~(<rect x="10" y="20" width="30" height="40" rx="5"/>)~", 1, true, 10, 20, 40, 60},
        {"circle", R"~(<circle cx="100" cy="100" r="50"/>)~", 1, true, 50, 50, 150, 150},
        {"ellipse", R"~(<ellipse cx="100" cy="100" rx="50" ry="20"/>)~", 1, true, 50, 80, 150, 120},
        {"line", R"~(<line x1="1" y1="2" x2="30" y2="40"/>)~", 1, false, 1, 2, 30, 40},
        {"polyline", R"~(<polyline points="0,0 10,5 20,0"/>)~", 1, false, 0, 0, 20, 5},
        {"polygon", R"~(<polygon points="0 0, 10 0, 5 10"/>)~", 1, true, 0, 0, 10, 10},
        {"M L H V Z", R"~(<path d="M10 10 L20 10 H30 V30 Z"/>)~", 1, true, 10, 10, 30, 30},
        {"relative m l h v z", R"~(<path d="m10 10 l10 0 h10 v20 z"/>)~", 1, true, 10, 10, 30, 30},
        {"implicit lineto after moveto", R"~(<path d="M0 0 10 0 10 10"/>)~", 1, false, 0, 0, 10, 10},
        {"C", R"~(<path d="M0 0 C0 40 40 40 40 0"/>)~", 1, false, 0, 0, 40, 30},
        {"c relative", R"~(<path d="m0 0 c0 40 40 40 40 0"/>)~", 1, false, 0, 0, 40, 30},
        {"S reflects", R"~(<path d="M0 0 C0 40 40 40 40 0 S80 -40 80 0"/>)~", 1, false, 0, -30, 80, 30},
        {"s relative", R"~(<path d="M0 0 c0 40 40 40 40 0 s40 -40 40 0"/>)~", 1, false, 0, -30, 80, 30},
        {"Q", R"~(<path d="M0 0 Q20 40 40 0"/>)~", 1, false, 0, 0, 40, 20},
        {"q T", R"~(<path d="M0 0 q20 40 40 0 T80 0"/>)~", 1, false, 0, -20, 80, 20},
        {"t relative", R"~(<path d="M0 0 Q20 40 40 0 t40 0"/>)~", 1, false, 0, -20, 80, 20},
        {"A half circle", R"~(<path d="M0 50 A50 50 0 0 1 100 50"/>)~", 1, false, 0, 0, 100, 50},
        {"a sweep other way", R"~(<path d="M0 50 a50 50 0 0 0 100 0"/>)~", 1, false, 0, 50, 100, 100},
        {"A large arc", R"~(<path d="M50 0 A50 50 0 1 1 0 50"/>)~", 1, false, 0, 0, 100, 100},
        {"A radius too small is scaled", R"~(<path d="M0 0 A1 1 0 0 1 100 0"/>)~", 1, false, 0, -50, 100, 0},
        {"A rotated ellipse", R"~(<path d="M0 0 A50 20 90 0 1 0 100"/>)~", 1, false, 0, 0, 20, 100},
        {"A flags packed", R"~(<path d="M0 50a50 50 0 0150 50"/>)~", 1, false, 0, 50, 50, 100},
        {"two subpaths: compound", R"~(<path d="M0 0 H10 V10 Z M20 20 H30 V30 Z"/>)~", 2, true, 0, 0, 30, 30},
        {"drawing after Z", R"~(<path d="M0 0 H10 V10 Z L0 20"/>)~", 2, true, 0, 0, 10, 20},
        {"exponents and signs", R"~(<path d="M1e1-1e1L+2E1,.5e1"/>)~", 1, false, 10, -10, 20, 5},
    };
    for (const Shape& s : shapes) {
        // A new document for each row, so that nothing read for one shape can be counted for the
        // next.
        Document doc;
        std::string error;
        ASSERT_TRUE(standin::ReadSvg(Svg(s.body), &doc, &error)) << s.name << ": " << error;
        const auto paths = Paths(doc);
        // This has to stop the test, not just report, since paths[0] is read next and would not
        // exist for an empty list.
        ASSERT_EQ(static_cast<int>(paths.size()), s.paths) << s.name;
        EXPECT_EQ(doc.GetArt(paths[0])->closed, s.closed) << s.name;
        const standin::Bounds b = AllBounds(doc);
        EXPECT_NEAR(b.left, s.left, 1e-6) << s.name;
        EXPECT_NEAR(b.right, s.right, 1e-6) << s.name;
        // The table's y is turned into document y by 200 - y: the rect with top 20 and bottom 60
        // must span 180 down to 140.
        EXPECT_NEAR(b.top, 200 - s.top, 1e-6) << s.name;
        EXPECT_NEAR(b.bottom, 200 - s.bottom, 1e-6) << s.name;
    }
}

// Every way of writing a number reads as the nearest double, as from_chars reads it.
TEST(SvgRead, NumbersReadToTheBit) {
    // The list covers a missing digit on either side of the point, leading zeros, exponents of
    // both cases, more digits than a double holds, and two numbers run together. None starts with
    // a plus sign, which from_chars would not accept.
    const char* const numbers[] = {"2272.122",          "-6.017",    "0.1",       ".5",
                                   "5.",                "-0.25",     "0.000000000000001",
                                   "12345.6789012345",  "1234.567890123456",   "0.30000000000000004",
                                   "90071.99254740993", "1e-7",      "-2.5E+2",   "000012.50",
                                   "7.0000000000000001", "1.5.25"};
    for (const char* n : numbers) {
        SCOPED_TRACE(n);
        const std::string text = n;
        // For text without a point, such as "1e-7", the inner find gives npos, npos + 1 wraps to
        // 0, and the outer find searches from the start and again gives npos.
        const size_t second = text.find('.', text.find('.') + 1);  // "1.5.25" is 1.5 then .25
        Document doc;
        std::string error;
        // A moveto needs two coordinates. "1.5.25" already supplies both, so only the other texts
        // get " 0" appended; the lineto then makes it a path with something to draw.
        const std::string d = "M" + text + (second == std::string::npos ? " 0" : "") + " L 0 0";
        ASSERT_TRUE(standin::ReadSvg(Svg("<path d=\"" + d + "\"/>"), &doc, &error)) << error;
        double expected = 0;
        // Reads only up to the second point, if there is one: for "1.5.25" these are the first
        // three characters, giving 1.5. Otherwise second is npos and the minimum is the whole
        // length.
        std::from_chars(text.data(), text.data() + std::min(second, text.size()), expected);
        // The x of the first anchor is the number under test. At this root's scale of 1 and with
        // no flip in x, the mapping to points should leave its bits alone.
        const double read = doc.GetArt(Paths(doc)[0])->segments[0].p.h;
        // Comparing the bytes catches an error in the last bit, and would also tell -0 from 0,
        // which == does not.
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << read << " against " << expected;
    }
}

TEST(SvgRead, CirclePointsLieOnTheCircleAndAreSmooth) {
    Document doc;
    std::string error;
    // The centre is the SVG origin, which is (0, 200) in the document. That is why 200 is taken
    // from v before the distance is measured.
    ASSERT_TRUE(standin::ReadSvg(Svg(R"~(<circle cx="0" cy="0" r="10"/>)~"), &doc, &error)) << error;
    const standin::Art* circle = doc.GetArt(Paths(doc)[0]);
    ASSERT_EQ(circle->segments.size(), 4u);
    for (const standin::Segment& s : circle->segments) {
        EXPECT_NEAR(std::hypot(s.p.h, s.p.v - 200), 10, 1e-9);
        EXPECT_FALSE(s.corner);
    }
    // Smooth where an S or T command or an arc of several pieces joins, corners elsewhere.
    const std::pair<const char*, const char*> smoothness[] = {
        {"M0 0 C0 10 10 10 10 0 S20 -10 20 0", "csc"},
        {"M0 0 Q5 5 10 0 T20 0 L30 0", "cscc"},
        {"M0 0 A10 10 0 0 1 20 0", "csc"},
    };
    for (const auto& [d, expected] : smoothness) {
        // Reads into the document that already holds the circle. Paths(doc)[0] is the new path
        // only because a read replaces the earlier contents.
        ASSERT_TRUE(standin::ReadSvg(Svg("<path d='" + std::string(d) + "'/>"), &doc, &error)) << error;
        std::string corners;
        for (const standin::Segment& s : doc.GetArt(Paths(doc)[0])->segments) corners += s.corner ? 'c' : 's';
        EXPECT_EQ(corners, expected) << d;
    }
    // A rectangle's anchors are corners.
    ASSERT_TRUE(standin::ReadSvg(Svg(R"~(<rect width="5" height="5"/>)~"), &doc, &error)) << error;
    for (const standin::Segment& s : doc.GetArt(Paths(doc)[0])->segments) EXPECT_TRUE(s.corner);
}

TEST(SvgRead, NestedTransformsApplyInnermostFirst) {
    struct Case {
        const char* transforms;
        double left, top, right, bottom;  // y down, of a 10 x 10 square at the origin
    };
    // With translate outside and scale inside, the corner at 10 becomes 20 and then 70 in x; the
    // other way round it is (10 + 50) * 2 = 120. translate(1) leaves y alone, so after the matrix
    // the origin is at (4,4), and skewX(45) adds y to x, which widens the square to 4..24. Turning
    // by 90 about (5,5) maps the square onto itself.
    const Case cases[] = {
        {R"~(<g transform="translate(50,20)"><g transform="scale(2)">)~", 50, 20, 70, 40},
        {R"~(<g transform="scale(2)"><g transform="translate(50,20)">)~", 100, 40, 120, 60},
        {R"~(<g transform="rotate(90)"><g>)~", -10, 0, 0, 10},
        {R"~(<g transform="rotate(90 5 5)"><g>)~", 0, 0, 10, 10},
        {R"~(<g transform="matrix(1 0 0 1 3 4) translate(1)"><g transform="skewX(45)">)~", 4, 4, 24, 14},
        {R"~(<g transform="skewY(45)"><g>)~", 0, 0, 10, 20},
    };
    for (const Case& c : cases) {
        Document doc;
        std::string error;
        // Two groups are closed whatever the row says, so each row has to open exactly two; those
        // with a single transform add a bare <g>.
        const std::string body = std::string(c.transforms) + R"~(<rect width="10" height="10"/></g></g>)~";
        ASSERT_TRUE(standin::ReadSvg(Svg(body), &doc, &error)) << c.transforms << ": " << error;
        const standin::Bounds b = AllBounds(doc);
        EXPECT_NEAR(b.left, c.left, 1e-9) << c.transforms;
        EXPECT_NEAR(b.right, c.right, 1e-9) << c.transforms;
        EXPECT_NEAR(b.top, 200 - c.top, 1e-9) << c.transforms;
        EXPECT_NEAR(b.bottom, 200 - c.bottom, 1e-9) << c.transforms;
    }
}

TEST(SvgRead, LayersStylesAndViewBox) {
    // One drawing for several rules at once: metadata and defs must not become art or layers,
    // layer flags come from style and editor attributes, and style passes from a group to its
    // children.
    const std::string text = R"~(<svg xmlns="http://www.w3.org/2000/svg"
        xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
        xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"
        width="210mm" height="297mm" viewBox="0 0 210 297">
      <sodipodi:namedview/>
      <defs><linearGradient id="g"/></defs>
      <g inkscape:groupmode="layer" inkscape:label="Cut" style="display:none" sodipodi:insensitive="true">
        <g style="fill:#ff0000;stroke:blue">
          <rect width="10" height="10" style="stroke-width:2.5"/>
          <rect width="10" height="10" fill="none" style="fill:#0f0"/>
        </g>
      </g>
      <g inkscape:groupmode="layer" inkscape:label="Print">
        <text x="5" y="5">Hello</text>
        <circle r="1" fill="none" stroke="rgb(0, 0, 255)" display="none"/>
      </g>
    </svg>)~";
    Document doc;
    std::string error;
    ASSERT_TRUE(standin::ReadSvg(text, &doc, &error)) << error;
    // 210 mm is 210 * 72 / 25.4, about 595.28 points.
    EXPECT_NEAR(doc.width, 210 * 72 / 25.4, 1e-9);
    ASSERT_EQ(doc.LayerCount(), 2);
    // Layer 0 is the topmost, and SVG draws later elements over earlier ones, so the last layer of
    // the file comes first here.
    const standin::Layer* top = doc.GetLayer(doc.NthLayer(0));
    const standin::Layer* bottom = doc.GetLayer(doc.NthLayer(1));
    EXPECT_EQ(top->title, "Print");
    EXPECT_EQ(bottom->title, "Cut");
    EXPECT_FALSE(bottom->visible);
    // The lock comes from sodipodi:insensitive and is separate from visibility, which comes from
    // display:none.
    EXPECT_TRUE(bottom->locked);
    EXPECT_TRUE(top->visible);

    const auto cut = doc.LayerArt(doc.NthLayer(1));  // the group, then its rects top first
    ASSERT_EQ(cut.size(), 3u);
    // Index 2 is the first rectangle in the file. It sets only its stroke width, so its red fill
    // and blue stroke must have come down from the enclosing group.
    const standin::Art* red = doc.GetArt(cut[2]);
    EXPECT_TRUE(red->style->fill);
    EXPECT_EQ(red->style->fillColor.kind, standin::Color::Kind::RGB);
    EXPECT_DOUBLE_EQ(red->style->fillColor.values[0], 1);
    EXPECT_TRUE(red->style->stroke);
    // Colour values stand in the order red, green, blue, each from 0 to 1, so index 2 of a blue
    // stroke is 1.
    EXPECT_DOUBLE_EQ(red->style->strokeColor.values[2], 1);
    EXPECT_NEAR(red->style->strokeWidth, 2.5 * 72 / 25.4, 1e-9);  // 2.5 mm
    EXPECT_NEAR(doc.CurveBounds(cut[2]).right, 10 * 72 / 25.4, 1e-9);  // viewBox units scaled to points
    const standin::Art* green = doc.GetArt(cut[1]);
    EXPECT_DOUBLE_EQ(green->style->fillColor.values[1], 1);  // style wins over the attribute

    // Both items sit directly in the layer, so reversing gives file order: the text, then the
    // circle.
    const auto print = InFileOrder(doc.LayerArt(doc.NthLayer(0)));
    ASSERT_EQ(print.size(), 2u);
    EXPECT_EQ(doc.GetArt(print[0])->type, ArtType::Text);
    // Art with display="none" is still read and kept; only its hidden bit tells it apart.
    EXPECT_TRUE(doc.GetArt(print[1])->attributes & standin::kArtHidden);
    EXPECT_FALSE(doc.GetArt(print[1])->style->fill);
}

// The style text splits at semicolons, each item at its first colon, names
// and values trimmed; an item without a colon is passed over and the last
// of a repeated name wins, over the presentation attribute too.
TEST(SvgRead, StyleTextItems) {
    // Attributes for one rectangle, and the stroke width and fill state that must result. A row
    // that sets neither shows the defaults: a stroke width of 1 and a fill that is on.
    struct Case {
        const char* attributes;
        double strokeWidth;
        bool fill;
    };
    // In the second row the empty item and "junk" are skipped and the later 4 replaces 3. In the
    // third, style overrides only the stroke width, so fill="none" still holds. In the last,
    // "stroke-width" has no colon and is skipped, leaving the default 1.
    const Case cases[] = {
        {R"(style=" stroke-width : 3 ;fill:none")", 3, false},
        {R"(style="stroke-width:3;;junk;stroke-width:4;")", 4, true},
        {R"(stroke-width="2" fill="none" style="stroke-width:5")", 5, false},
        {R"(stroke-width="2" style="")", 2, true},
        {R"(style="fill:none;stroke-width")", 1, false},
    };
    for (const Case& c : cases) {
        Document doc;
        std::string error;
        ASSERT_TRUE(standin::ReadSvg(Svg("<rect width='1' height='1' " + std::string(c.attributes) + "/>"), &doc,
                                     &error))
            << c.attributes << ": " << error;
        // at(0) throws if no path was read, which ends the test with a message instead of reading
        // past the end of the list.
        const standin::Art* rect = doc.GetArt(Paths(doc).at(0));
        EXPECT_DOUBLE_EQ(rect->style->strokeWidth, c.strokeWidth) << c.attributes;
        EXPECT_EQ(rect->style->fill, c.fill) << c.attributes;
    }
}

TEST(SvgRead, DrawingOutsideLayersGetsALayer) {
    Document doc;
    std::string error;
    // The rectangle and the group stand directly under the root. Both must land in a single layer
    // made for them, not in one layer each.
    ASSERT_TRUE(standin::ReadSvg(Svg(R"~(<rect width="1" height="1"/><g><circle r="1"/></g>)~"), &doc, &error))
        << error;
    ASSERT_EQ(doc.LayerCount(), 1);
    EXPECT_EQ(doc.GetLayer(doc.NthLayer(0))->title, "Layer 1");
    EXPECT_EQ(Paths(doc).size(), 2u);
    // The same document is read into again, so a count of 1 also shows that the earlier layer was
    // replaced and not added to.
    ASSERT_TRUE(standin::ReadSvg(Svg(""), &doc, &error)) << error;
    EXPECT_EQ(doc.LayerCount(), 1);  // an empty drawing still has a layer to draw in
}

// The bound is on the groups: as many as it names are read, one more is refused.
TEST(SvgRead, GroupsNestUpToTheBound) {
    // Builds well-formed text with the given number of groups around one square, so that depth is
    // the only thing that differs between the two calls.
    const auto nested = [](int groups) {
        std::string open, close;
        for (int i = 0; i < groups; ++i) {
            open += "<g>";
            close += "</g>";
        }
        return Svg(open + "<rect width='1' height='1'/>" + close);
    };
    Document doc;
    std::string error;
    EXPECT_TRUE(standin::ReadSvg(nested(200), &doc, &error)) << error;
    Document deeper;
    // One group above the bound. A separate document is used so that the refused read does not
    // touch the one that succeeded.
    EXPECT_FALSE(standin::ReadSvg(nested(201), &deeper, &error));
    EXPECT_NE(error.find("groups nested deeper than 200"), std::string::npos) << error;
}

// What cannot be read as SVG is refused whole, with one message and nothing
// half-read left.
TEST(SvgRead, WhatIsNotSvgEndsInOneClearError) {
    // 5000 groups, each of them closed, so the XML is well-formed and the refusal has to come from
    // the depth and not from the syntax.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<g>";
    deep += "<rect width='1' height='1'/>";
    for (int i = 0; i < 5000; ++i) deep += "</g>";
    struct Case {
        const char* name;
        std::string text;
        const char* message;  // a part of the error
    };
    // "<svg><g>" is 8 bytes long, so byte 7, counted from 0, is its last one: the message points
    // to where the text ran out.
    const Case cases[] = {
        {"empty", "", "not well-formed XML"},
        {"unclosed tag", "<svg><g>", "not well-formed XML at byte 7 (line 1)"},
        {"not svg", "<html/>", "root element is not <svg>"},
        {"deep nesting", Svg(deep), "nested deeper"},
    };
    for (const Case& c : cases) {
        Document doc;
        std::string error;
        EXPECT_FALSE(standin::ReadSvg(c.text, &doc, &error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(doc.LayerCount(), 0) << c.name;  // nothing half-read is left
    }
}

// An element in error is not drawn, a path or points list is drawn up to
// its first error, and the rest of the drawing is read; one warning counts
// and names them, with the line each stands on.
TEST(SvgRead, AnElementInErrorIsLeftOutAndNamedInTheWarning) {
    // One faulty element, how many paths must be drawn in spite of it, and what the warning must
    // say about it.
    struct Case {
        const char* element;  // on line 2, before a square on line 3
        int paths;            // drawn in all, the square's included
        const char* warning;  // a part of the warning
    };
    // The count is 1 when only the square is drawn and 2 when the faulty path keeps its good part.
    // "L10 10" has nothing before its error, so it adds no path yet is still reported as drawn up
    // to its error. "M0 0 L nan 0" keeps its moveto and so counts. Two use elements that point at
    // each other are both left out, so that warning says 2.
    const Case cases[] = {
        {R"~(<circle r="NaN"/>)~", 1, "1 element not drawn: <circle> at line 2 (not a number in <circle r>"},
        {R"~(<circle r="-5"/>)~", 1, "<circle> at line 2 (negative radius"},
        {R"~(<rect width="wide" height="1"/>)~", 1, "<rect> at line 2"},
        {R"~(<rect width="1furlong" height="1"/>)~", 1, "unsupported unit"},
        {R"~(<rect width="-1" height="1"/>)~", 1, "negative width or height"},
        {R"~(<video width="1" height="1"/>)~", 1, "<video> at line 2 (unknown element)"},
        {R"~(<g id="a"><use href="#a"/></g>)~", 1, "around itself"},
        {R"~(<use id="u1" href="#u2"/><use id="u2" href="#u1"/>)~", 1, "2 elements not drawn"},
        {R"~(<path d="L10 10"/>)~", 1,
         "1 element drawn up to its error: <path> at line 2 (path data does not start with a moveto"},
        {R"~(<path d="M0 0 L nan 0"/>)~", 2, "<path> at line 2"},  // its moveto
        {R"~(<path d="M0 0 L5 5 C1 2 3"/>)~", 2, "drawn up to its error: <path> at line 2 (missing number"},
        {R"~(<path d="M0 0 L5 5 A1 1 0 2 0 5 5"/>)~", 2, "arc flag"},
        {R"~(<path d="M0 0 L5 5 X5 5"/>)~", 2, "unknown path command"},
        {R"~(<polygon points="0 0 10 0 5"/>)~", 2, "<polygon> at line 2 (odd number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Document doc;
        std::string error, warning;
        ASSERT_TRUE(standin::ReadSvg(Svg(std::string("\n") + c.element + "\n<rect width=\"9\" height=\"9\"/>"), &doc,
                                     &error, &warning))
            << error;
        // The square's own path is part of every count, so a result of 0 would mean that the error
        // had stopped the whole drawing.
        EXPECT_EQ(Paths(doc).size(), static_cast<size_t>(c.paths));
        EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
    }
    // Many: counted, the first three named.
    std::string many;
    for (int i = 0; i < 5; ++i) many += "<circle r=\"-1\"/>\n";
    Document doc;
    std::string error, warning;
    ASSERT_TRUE(standin::ReadSvg(Svg("\n" + many), &doc, &error, &warning)) << error;
    EXPECT_NE(warning.find("5 elements not drawn: <circle> at line 2 (negative radius"), std::string::npos) << warning;
    EXPECT_NE(warning.find("<circle> at line 4 (negative radius"), std::string::npos) << warning;
    EXPECT_EQ(warning.find("at line 5"), std::string::npos) << warning;
    EXPECT_NE(warning.find(", ..."), std::string::npos) << warning;
}

// Every colour form of SVG 1.1 and CSS 3, as icon themes and editors write them.
TEST(SvgRead, EveryCssColourForm) {
    // A fill as written in the attribute and the red, green and blue expected of it, on a scale
    // from 0 to 1.
    const struct {
        const char* fill;
        double r, g, b;
    } cases[] = {
        {"rgb(18.039216%,20.392157%,21.176471%)", 0.18039216, 0.20392157, 0.21176471},
        {"rgb(255, 0, 51)", 1, 0, 0.2},
        {"RGB( 0 , 128 , 255 )", 0, 128 / 255.0, 1},
        {"rgb(300,-5,100%)", 1, 0, 1},  // clamped, as CSS does
        {"#0f8", 0, 1, 136 / 255.0},
        {"#FF8000", 1, 128 / 255.0, 0},
        {"chartreuse", 127 / 255.0, 1, 0},
        {"aliceblue", 240 / 255.0, 248 / 255.0, 1},
        {"LightGoldenRodYellow", 250 / 255.0, 250 / 255.0, 210 / 255.0},
        {"#808080 icc-color(acmecmyk, 0.1, 0.2, 0.3, 0.4)", 128 / 255.0, 128 / 255.0, 128 / 255.0},
        {"currentColor", 0, 0, 0},
    };
    // A short hex digit is doubled: the 8 of #0f8 is 0x88, that is 136 / 255. Out of range parts
    // are clamped before they are scaled, so 300 gives 1 and -5 gives 0. The icc-color part is
    // passed over in favour of the #808080 before it, and currentColor with no colour set anywhere
    // is black.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        Document doc;
        std::string error;
        ASSERT_TRUE(standin::ReadSvg(Svg(std::string("<rect width=\"1\" height=\"1\" fill=\"") + c.fill + "\"/>"),
                                     &doc, &error))
            << error;
        const auto art = doc.LayerArt(doc.NthLayer(0));
        ASSERT_EQ(art.size(), 1u);
        // The reference points into doc, so it may be used only within this turn of the loop.
        const standin::Color& colour = doc.GetArt(art[0])->style->fillColor;
        EXPECT_NEAR(colour.values[0], c.r, 1e-6);
        EXPECT_NEAR(colour.values[1], c.g, 1e-6);
        EXPECT_NEAR(colour.values[2], c.b, 1e-6);
    }
    Document doc;
    std::string error;
    // none is a valid paint for both properties. Only the success of the read is checked here.
    EXPECT_TRUE(standin::ReadSvg(Svg(R"~(<rect width="1" height="1" fill="none" stroke="none"/>)~"), &doc, &error));

    // currentColor paints the "color" property its element inherits, as icon themes use it.
    Document icon;
    // The first rectangle takes its colour from the group's #0f8. The second sets a colour of its
    // own, which must win over the inherited one and reach its stroke.
    ASSERT_TRUE(standin::ReadSvg(Svg(R"~(<g style="color:#0f8"><rect width="1" height="1" fill="currentColor"/>
        <rect width="1" height="1" color="rgb(255,0,0)" stroke="currentColor"/></g>)~"), &icon, &error)) << error;
    // The layer holds just the group, so its first entry is the group and the rectangles are that
    // group's children.
    const auto art = icon.Children(icon.LayerArt(icon.NthLayer(0))[0]);
    ASSERT_EQ(art.size(), 2u);
    // Top first: the second rectangle, then the first.
    EXPECT_NEAR(icon.GetArt(art[1])->style->fillColor.values[1], 1, 1e-6);
    EXPECT_NEAR(icon.GetArt(art[1])->style->fillColor.values[2], 136 / 255.0, 1e-6);
    EXPECT_NEAR(icon.GetArt(art[0])->style->strokeColor.values[0], 1, 1e-6);
    EXPECT_NEAR(icon.GetArt(art[0])->style->strokeColor.values[1], 0, 1e-6);
}

// Adds nothing to HostTest. Most of its tests work on the current document that SaveDocument and
// OpenDocument share, while tests that only read into local documents use plain TEST.
class SvgRoundTrip : public HostTest {};

// The root's size and viewBox map user units to points (1 px = 0.75 pt), as
// SVG and every viewer read them; stroke widths scale with the matrix.
TEST(SvgRead, RootSizeAndViewBoxMapUserUnitsToPoints) {
    // Points in one millimetre, about 2.835.
    constexpr double kMm = 72 / 25.4;
    struct Case {
        const char* root;  // the root's size attributes
        const char* element;
        // A percentage size has no length of its own, so the page then takes the viewBox as
        // pixels: 200 by 100 gives 150 by 75 pt.
        double pageWidth, pageHeight;  // pt
        // These follow from page size over viewBox. 2in over 20 units is 7.2 pt a unit, so x = 2
        // starts at 14.4; a width of 5pt is 5 * 96 / 72 = 6.67 units, or 48 pt. A square viewBox
        // on a 200 by 100 pt page keeps its shape at scale 1 and is centred, which leaves (200 -
        // 100) / 2 = 50 on the left.
        double left, right, top;       // the element's bounds: pt from the page's left, top
        // The default width of 1 is scaled like any length, so it is 0.75 on a pixel page. Under
        // scale(2) and scale(1.5) a width of 0.5 becomes 0.5 * 3 = 1.5. As a percentage it refers
        // to the viewBox's diagonal over the square root of 2, which is 200 for a 200 by 200 box,
        // so 1% is 2.
        double strokeWidth;            // pt
    };
    // Without a viewBox one user unit is one pixel whatever unit the size is given in: on the
    // 100mm page x = 10 is 7.5 pt and the right edge 110 is 82.5 pt. With a viewBox of 0 0 100 100
    // on the same page, the unit is a millimetre instead.
    const Case cases[] = {
        {R"(width="100mm" height="100mm")", R"(<rect x="10" y="10" width="100" height="50"/>)", 100 * kMm, 100 * kMm,
         7.5, 82.5, 7.5, 0.75},
        {R"(width="400px" height="400px" viewBox="0 0 400 400")", R"(<rect x="10" y="10" width="100" height="50"/>)",
         300, 300, 7.5, 82.5, 7.5, 0.75},
        {R"(width="100mm" height="100mm" viewBox="0 0 100 100")", R"(<rect x="10" y="10" width="50" height="20"/>)",
         100 * kMm, 100 * kMm, 10 * kMm, 60 * kMm, 10 * kMm, kMm},
        {R"(width="360" height="216" viewBox="0 0 360 216")", R"(<rect width="100" height="10"/>)", 270, 162, 0, 75, 0,
         0.75},
        {R"(width="360pt" height="216pt" viewBox="0 0 360 216")", R"(<rect width="100" height="10"/>)", 360, 216, 0,
         100, 0, 1},
        {R"(width="360" height="216")", R"(<rect width="100" height="10"/>)", 270, 162, 0, 75, 0, 0.75},
        {R"(width="100%" height="100%" viewBox="0 0 200 100")", R"(<rect width="100" height="10"/>)", 150, 75, 0, 75, 0,
         0.75},
        {R"(width="2in" height="1in" viewBox="0 0 20 10")", R"(<rect x="2" width="5pt" height="1pc"/>)", 144, 72, 14.4,
         14.4 + 5 * 96.0 / 72 * 7.2, 0, 7.2},
        {R"(width="200pt" height="100pt" viewBox="0 0 100 100")", R"(<rect width="100" height="100"/>)", 200, 100, 50,
         150, 0, 1},
        {R"(width="200pt" height="200pt" viewBox="0 0 200 200")",
         R"~(<g transform="translate(10 0) scale(2)"><g transform="scale(1.5)"><rect width="10" height="10" stroke-width="0.5"/></g></g>)~",
         200, 200, 10, 40, 0, 1.5},
        {R"(width="200pt" height="200pt" viewBox="0 0 200 200")",
         R"(<rect x="10%" width="50%" height="1em" style="font-size:x-large" stroke-width="1%"/>)", 200, 200, 20, 120,
         0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " " + c.element);
        Document doc;
        std::string error;
        // The root is written out here and not taken from Svg(), because its size attributes are
        // what is being tested.
        ASSERT_TRUE(standin::ReadSvg(std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + c.root + ">" +
                                         c.element + "</svg>",
                                     &doc, &error))
            << error;
        EXPECT_NEAR(doc.width, c.pageWidth, 1e-9);
        EXPECT_NEAR(doc.height, c.pageHeight, 1e-9);
        const auto paths = Paths(doc);
        ASSERT_EQ(paths.size(), 1u);
        const standin::Bounds b = doc.ArtBounds(paths[0]);
        EXPECT_NEAR(b.left, c.left, 1e-9);
        EXPECT_NEAR(b.right, c.right, 1e-9);
        // The top is measured down from the page's upper edge, so it is the page height less the
        // document's y.
        EXPECT_NEAR(doc.height - b.top, c.top, 1e-9);
        EXPECT_NEAR(doc.GetArt(paths[0])->style->strokeWidth, c.strokeWidth, 1e-9);
    }
}

// The ruler units are the drawing's own: Inkscape's document units, else
// the unit of the page's width (px where it has none), else points; saved,
// the drawing keeps them.
TEST(SvgRead, TheRulerUnitsAreTheDrawingsOwn) {
    // The page width as written, the editor's document units, and the ruler units that must
    // result. A null leaves the attribute or element out entirely, which is a different case from
    // an empty string.
    const struct {
        const char* width;
        const char* documentUnits;  // nullptr: no named view
        int16_t units;
    } cases[] = {
        {"210mm", "mm", hostsdk::kMillimetersUnits},
        {"100mm", "in", hostsdk::kInchesUnits},
        {"8.5in", "px", hostsdk::kPixelsUnits},
        {"100", "cm", hostsdk::kCentimetersUnits},
        {"100", "pc", hostsdk::kPicasUnits},
        {"100mm", "pt", hostsdk::kPointsUnits},
        {"8.5in", "furlong", hostsdk::kInchesUnits},
        {"8.5in", "", hostsdk::kInchesUnits},
        {"100mm", nullptr, hostsdk::kMillimetersUnits},
        {"21cm ", nullptr, hostsdk::kCentimetersUnits},
        {"100", nullptr, hostsdk::kPixelsUnits},
        {"100px", nullptr, hostsdk::kPixelsUnits},
        {"100pt", nullptr, hostsdk::kPointsUnits},
        {"100%", nullptr, hostsdk::kPointsUnits},
        {"10em", nullptr, hostsdk::kPointsUnits},
        {nullptr, nullptr, hostsdk::kPointsUnits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.width ? c.width : "no width") + ", " + (c.documentUnits ? c.documentUnits : "-"));
        // The height is always a plain 100. The row without a width still expects points and not
        // pixels, which shows that the height's unit is not consulted.
        std::string text = R"~(<svg xmlns="http://www.w3.org/2000/svg" )~"
                           R"~(xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd" )~"
                           R"~(xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" height="100")~";
        if (c.width) text += std::string(" width=\"") + c.width + "\"";
        text += ">";
        if (c.documentUnits)
            text += std::string(R"~(<sodipodi:namedview inkscape:document-units=")~") + c.documentUnits + "\"/>";
        text += R"~(<rect width="10" height="10"/></svg>)~";
        Document doc, saved;
        std::string error;
        ASSERT_TRUE(standin::ReadSvg(text, &doc, &error)) << error;
        EXPECT_EQ(doc.rulerUnits, c.units);
        // The second document is read from the text written for the first, so the units must have
        // gone through the file and not through memory.
        ASSERT_TRUE(standin::ReadSvg(standin::WriteSvg(doc), &saved, &error)) << error;
        EXPECT_EQ(saved.rulerUnits, c.units);
    }
}

// An image's width or height of auto is its own size, as a missing one is:
// the same frame, whichever of the two says it.
TEST(SvgRead, AnImageOfSizeAutoIsAnImageOfNoSizeGiven) {
    // Rows pair a size that uses auto with the same size leaving it out. Where both are auto, or
    // one is and the other is missing, the pair is the empty string.
    const struct {
        const char* size;  // of the image
        const char* same;  // the same size without auto
    } cases[] = {
        {R"(width="auto" height="auto")", ""},
        {R"(width="auto")", ""},
        {R"(height="auto")", ""},
        {R"(width="40" height="auto")", R"(width="40")"},
        {R"(width="auto" height="30")", R"(height="30")"},
        {R"(width=" auto " height="30")", R"(height="30")"},
    };
    // Reads a drawing with one image of the given size and returns its frame. It uses EXPECT where
    // a test body would use ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns one.
    const auto frame = [](const char* size, std::string* warning) {
        Document doc;
        std::string error;
        EXPECT_TRUE(standin::ReadSvg(Svg(std::string(R"(<image x="8" y="8" href="data:," )") + size + "/>"), &doc,
                                     &error, warning))
            << error;
        const auto art = doc.LayerArt(doc.NthLayer(0));
        EXPECT_EQ(art.size(), 1u);
        // With no art the default box is returned, so that a failed read is reported by the checks
        // above and does not index an empty list.
        return art.empty() ? standin::Bounds{} : doc.GetArt(art[0])->leaf.get().frame;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::string warning, unused;
        // The two frames are compared only with each other, so the test need not know what size an
        // image without data gets.
        const standin::Bounds a = frame(c.size, &warning), b = frame(c.same, &unused);
        EXPECT_EQ(warning, "");
        // Exact equality is meant: auto and a missing attribute must lead to the same calculation,
        // not just to close results.
        EXPECT_EQ(a.left, b.left);
        EXPECT_EQ(a.right, b.right);
        EXPECT_EQ(a.top, b.top);
        EXPECT_EQ(a.bottom, b.bottom);
    }
}

// Valid CSS never refuses a drawing: keywords, transparent, context paints,
// inherit, percentages and unknown properties are taken; a value that cannot
// be read is left out, and one warning says how many and which came first.
TEST(SvgRead, StyleValuesAreTakenOrDroppedWithOneWarning) {
    struct Case {
        const char* element;  // inside <g fill="#ff0000" stroke="#0000ff" font-size="10">
        bool fill, stroke;
        // Checked only where a fill is expected. 1 means that the group's red was inherited, 0
        // that the element's own black was taken.
        double red;           // of the fill
        const char* warning;  // a part of the warning, "" for none
    };
    // A value that cannot be read counts as not given, so "notacolour" leaves the group's red in
    // place. "#12" has a digit count that no hex form uses, and together with "thick" it makes the
    // 2 style values of one warning. Context paints are understood but paint nothing here, and
    // stroke:inherit keeps the group's blue.
    const Case cases[] = {
        {R"(<rect width="5" height="5" fill="transparent" stroke="context-stroke"/>)", false, false, 1, ""},
        {R"(<rect width="5" height="5" fill="context-fill" style="stroke:inherit"/>)", false, true, 1, ""},
        {R"(<rect width="5" height="5" fill="inherit" style="unknown-thing:7;-inkscape-font-specification:Sans"/>)",
         true, true, 1, ""},
        {R"(<rect width="5" height="5" fill="notacolour"/>)", true, true, 1, "unsupported colour \"notacolour\""},
        {R"(<rect width="5" height="5" fill="#12" stroke-width="thick"/>)", true, true, 1, "2 style values"},
        {R"~(<rect width="5" height="5" fill="rgb(a,b,c)" stroke="none"/>)~", true, false, 1, "fill: not a number"},
        {R"(<rect width="5" height="5" fill="black" stroke-width="50%" opacity="50%"/>)", true, true, 0, ""},
        {R"(<rect width="5" height="5" fill="#000" style="font-size:medium;font:bold 12px serif"/>)", true, true, 0,
         ""},
        {R"(<rect width="5" height="5" fill="#000" font-size="larger" font-weight="heavy"/>)", true, true, 0,
         "font-weight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Document doc;
        std::string error, warning;
        // The group gives both paints a value that differs from the defaults, so an inherited
        // value can be told from one that fell back to the default.
        ASSERT_TRUE(standin::ReadSvg(Svg(std::string(R"(<g fill="#ff0000" stroke="#0000ff" font-size="10">)") +
                                         c.element + "</g>"),
                                     &doc, &error, &warning))
            << error;
        const standin::Art* rect = doc.GetArt(Paths(doc).at(0));
        EXPECT_EQ(rect->style->fill, c.fill);
        EXPECT_EQ(rect->style->stroke, c.stroke);
        if (c.fill) {
            EXPECT_NEAR(rect->style->fillColor.values[0], c.red, 1e-9);
        }
        // The empty case needs its own comparison, because find("") succeeds on any text and would
        // let an unexpected warning pass.
        if (*c.warning == '\0') {
            EXPECT_EQ(warning, "");
        } else {
            EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
        }
    }
    // Font sizes in every CSS form, relative ones of the inherited size, in
    // user units; em lengths of the element's own size.
    const struct {
        const char* fontSize;
        double width;  // of a rect 1em wide, in points (the page's user unit)
    } sizes[] = {{"medium", 16}, {"xx-large", 32}, {"small", 16 * 8.0 / 9}, {"larger", 12}, {"smaller", 10 / 1.2},
                 {"150%", 15}, {"2em", 20}, {"12pt", 16}, {"bogus", 10}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.fontSize);
        Document doc;
        std::string error;
        // The width in em stands before the font size in the same tag, so the size has to be
        // settled before lengths are worked out, whatever the order of the attributes.
        ASSERT_TRUE(standin::ReadSvg(Svg(std::string(R"(<g font-size="10"><rect width="1em" height="1" font-size=")") +
                                         size.fontSize + "\"/></g>"),
                                     &doc, &error))
            << error;
        const standin::Bounds b = doc.ArtBounds(Paths(doc).at(0));
        EXPECT_NEAR(b.right - b.left, size.width, 1e-9);
    }
}

// A gzip-compressed file (.svgz) reads as the plain one; a name ending in
// .svgz is written compressed and reads back the same.
TEST_F(SvgRoundTrip, CompressedFilesAreReadAndWritten) {
    const std::string plain = std::string(PLEXANT_SOURCE_DIR) + "/examples/sticker_sheet.svg";
    const plexant::testing::TempFolder folder("plexhost-svgz");
    const std::string packed = folder.File("sheet.svgz");
    // Packs the file with the system's gzip, so the reader is tried on data that this program did
    // not write itself. The gzip command must be on the path, or the test fails here.
    ASSERT_EQ(std::system(("gzip -c '" + plain + "' > '" + packed + "'").c_str()), 0);
    Document a, b;
    std::string error, difference;
    ASSERT_TRUE(standin::ReadSvgFile(plain, &a, &error)) << error;
    ASSERT_TRUE(standin::ReadSvgFile(packed, &b, &error)) << error;
    EXPECT_TRUE(standin::SameDocument(a, b, &difference)) << difference;
    const std::string saved = folder.File("saved.svgz");
    ASSERT_TRUE(standin::WriteSvgFile(a, saved, &error)) << error;
    std::ifstream in(saved, std::ios::binary);
    // The first two bytes of every gzip file are 0x1f 0x8b. They are compared as unsigned char,
    // because a signed char would hold 0x8b as a negative number and never match.
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(static_cast<unsigned char>(magic[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(magic[1]), 0x8b);
    Document c;
    ASSERT_TRUE(standin::ReadSvgFile(saved, &c, &error)) << error;
    EXPECT_TRUE(standin::SameDocument(a, c, &difference)) << difference;
    // Cut short: a clear message, not an XML error at its last byte.
    std::ofstream(packed, std::ios::binary | std::ios::trunc) << "\x1f\x8b\x08\x00";
    EXPECT_FALSE(standin::ReadSvgFile(packed, &c, &error));
    EXPECT_NE(error.find("compressed SVG (.svgz)"), std::string::npos) << error;
}

// Text and images are saved where they were and at their size, under any
// viewBox and transform, and where a transform of the art moved them.
TEST_F(SvgRoundTrip, TextAndImagesStayInPlace) {
    // The viewBox makes one user unit a millimetre. The text is turned and scaled and the image is
    // shifted, so a writer that dropped the root's mapping or a group's transform would move one
    // of them.
    const std::string text =
        R"~(<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="50mm" viewBox="0 0 100 50">
        <g transform="rotate(-20 50 25) scale(1.5)" style="font-family:DejaVu Serif;font-weight:bold">
          <text x="10" y="20" font-size="10" fill="#000">SIGN <tspan dy="2" font-size="6">ab</tspan></text></g>
        <g transform="translate(50 10)"><image width="40" height="30" href="data:image/png;base64,AA=="/></g>
        </svg>)~";
    // The shared current document is used because SaveDocument takes only a file name and saves
    // that one.
    Document& doc = standin::CurrentDocument();
    std::string error;
    ASSERT_TRUE(standin::ReadSvg(text, &doc, &error)) << error;
    // Gives the first art of the type in document order, or id 0 if there is none. The drawing has
    // one text and one image, so first means the only one.
    auto find = [](const Document& d, ArtType type) {
        for (standin::ArtId id : d.AllArt()) {
            if (d.GetArt(id)->type == type) return id;
        }
        return standin::ArtId{0};
    };
    auto same = [](const standin::Bounds& x, const standin::Bounds& y) {
        return std::fabs(x.left - y.left) < 1e-6 && std::fabs(x.right - y.right) < 1e-6 &&
               std::fabs(x.top - y.top) < 1e-6 && std::fabs(x.bottom - y.bottom) < 1e-6;
    };
    // These are copies taken before the art is moved below, where they serve as the starting point
    // for the expected places.
    const standin::Bounds textBefore = doc.ArtBounds(find(doc, ArtType::Text));
    const standin::Bounds imageBefore = doc.ArtBounds(find(doc, ArtType::Placed));
    ASSERT_FALSE(textBefore.empty);
    // 50 units of translation are 50 mm, about 141.73 pt.
    EXPECT_NEAR(imageBefore.left, 50 * 72 / 25.4, 1e-9);
    EXPECT_NEAR(imageBefore.right - imageBefore.left, 40 * 72 / 25.4, 1e-9);
    const plexant::testing::TempFolder folder("plexhost-in-place");
    const std::string file = folder.File("in_place.svg");
    ASSERT_TRUE(standin::SaveDocument(file, &error)) << error;
    Document again;
    ASSERT_TRUE(standin::ReadSvgFile(file, &again, &error)) << error;
    std::string difference;
    EXPECT_TRUE(standin::SameDocument(doc, again, &difference)) << difference;
    EXPECT_TRUE(same(again.ArtBounds(find(again, ArtType::Text)), textBefore));
    EXPECT_TRUE(same(again.ArtBounds(find(again, ArtType::Placed)), imageBefore));
    // SIGN and ab give 4 + 2 glyphs: the space between them adds none, and the saved file must not
    // change that.
    EXPECT_EQ(again.GetArt(find(again, ArtType::Text))->leaf.get().glyphs.size(), 6u);

    // Moved and scaled as art: saved where it went.
    const double m[6] = {2, 0, 0, 2, 10, -5};
    // The leaf is changed in place inside the document, so the next save has to write where the
    // art is now and not the transform it was read with.
    standin::TransformLeaf(doc.GetArt(find(doc, ArtType::Text)), m);
    standin::TransformLeaf(doc.GetArt(find(doc, ArtType::Placed)), m);
    const standin::Bounds textMoved = doc.ArtBounds(find(doc, ArtType::Text));
    EXPECT_NEAR(textMoved.left, 2 * textBefore.left + 10, 1e-9);
    ASSERT_TRUE(standin::SaveDocument(file, &error)) << error;
    ASSERT_TRUE(standin::ReadSvgFile(file, &again, &error)) << error;
    EXPECT_TRUE(same(again.ArtBounds(find(again, ArtType::Text)), textMoved));
    EXPECT_TRUE(same(again.ArtBounds(find(again, ArtType::Placed)), doc.ArtBounds(find(doc, ArtType::Placed))));
}

TEST_F(SvgRoundTrip, WrittenFileReadsBackTheSameDocument) {
    // Collects what is hard to write back: escaped characters in a layer name, a character
    // reference, curves and an arc under a rotation, a compound path, text in spans and a hidden
    // layer.
    const std::string text = R"~(<svg xmlns="http://www.w3.org/2000/svg"
        xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" width="300" height="200">
      <g inkscape:groupmode="layer" inkscape:label="Art &amp; more">
        <g transform="rotate(30)"><circle cx="50" cy="50" r="20" stroke="#123456" stroke-width="0.3"/>
          <path d="M0 0 Q10 20 30 0 T60 0 A10 5 20 1 0 90 10"/></g>
        <path d="M0 0 H10 V10 Z M2 2 H8 V8 Z" fill="none" stroke="black"/>
        <text x="1" y="2" font-size="3">Caf&#233; <tspan>x</tspan></text>
      </g>
      <g inkscape:groupmode="layer" inkscape:label="Hidden" style="display:none"><line x2="5" y2="5"/></g>
    </svg>)~";
    Document& doc = standin::CurrentDocument();
    std::string error;
    ASSERT_TRUE(standin::ReadSvg(text, &doc, &error)) << error;
    // What plain SVG cannot hold: flags, attributes, tags and colour kinds.
    doc.GetLayer(doc.NthLayer(0))->printable = false;
    doc.GetLayer(doc.NthLayer(1))->locked = true;
    // LayerArt lists a group before its members, so in the reversed list the members come first.
    // Entries 0 and 1 are the two members of the rotated group, and the last entry is the text.
    const auto art = InFileOrder(doc.LayerArt(doc.NthLayer(1)));
    standin::Art* circle = doc.GetArt(art[1]);
    // The bits are added with |= so that whatever the reader had already set is kept.
    circle->attributes |= standin::kArtSelected | standin::kArtLocked;
    // Quotes, angle brackets and an ampersand would each break an XML attribute if they were
    // written unescaped.
    circle->tags.edit()["OrventoPlexantCutTag"] = "a \"quoted\" <value> & more";
    // A spot colour has a name and four values, which a plain fill colour cannot express, so the
    // file must carry them in some further way. Changes to the style go through edit().
    circle->style.edit().fillColor = standin::Color{{0.1, 0.2, 0.3, 0.4}, "Cut Contour", 0, standin::Color::Kind::Spot};
    circle->style.edit().strokeColor = standin::Color{{0.25, 0, 0, 0}, "", 0, standin::Color::Kind::Grey};
    doc.GetArt(art[0])->attributes |= standin::kArtHidden;
    doc.GetArt(art.back())->tags.edit()["kind"] = "text";

    const plexant::testing::TempFolder folder("plexhost-round-trip");
    const std::string file = folder.File("round_trip.svg");
    ASSERT_TRUE(standin::SaveDocument(file, &error)) << error;
    // No side file named after the target with .tmp added may remain once the save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    Document again;
    ASSERT_TRUE(standin::ReadSvgFile(file, &again, &error)) << error;
    std::string difference;
    EXPECT_TRUE(standin::SameDocument(doc, again, &difference)) << difference;

    // And once more through the control API.
    ASSERT_TRUE(standin::OpenDocument(file, &error)) << error;
    EXPECT_TRUE(standin::SameDocument(standin::CurrentDocument(), again, &difference)) << difference;
    // The written file is plain XML that xmllint takes.
    const std::string command = "xmllint --noout '" + file + "' 2>&1";
    // If the shell cannot be started the check is left out. Error output is joined to standard
    // output by 2>&1, so it can be shown on failure.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[256];
        std::string output;
        while (std::fgets(line, sizeof line, pipe)) output += line;
        const int status = pclose(pipe);
        // 127 is the shell's exit code for a command it cannot find, so the check is skipped where
        // xmllint is not installed. The comparison with 0 uses the whole status, so an end by a
        // signal also counts as a failure.
        if (WEXITSTATUS(status) != 127) {
            EXPECT_EQ(status, 0) << output;
        }
    }
}

// The writer writes only numbers the reader takes: a document with a
// coordinate beyond them is not saved, and the file it would have replaced
// stays as it was; one at the bound saves and opens again.
TEST_F(SvgRoundTrip, OnlyWhatReadsBackIsWritten) {
    const plexant::testing::TempFolder folder("plexhost-far-out");
    const std::string file = folder.File("far_out.svg");
    // An x to put into the path and whether the save must go through. 1e9 is accepted with either
    // sign and -2e9 is not, so the bound applies to the magnitude; NaN is refused as well.
    const struct {
        double x;
        bool saved;
    } cases[] = {{1e9, true}, {-1e9, true}, {1e20, false}, {-2e9, false}, {std::nan(""), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        std::string error;
        // Each turn starts from a good file with x = 10, so that a refused save can be recognised
        // by what is still on disk.
        ASSERT_TRUE(standin::ReadSvg(Svg(R"~(<path d="M0 0 L10 10"/>)~"), &standin::CurrentDocument(), &error));
        ASSERT_TRUE(standin::SaveDocument(file, &error)) << error;
        Document& doc = standin::CurrentDocument();
        // Changes the second anchor directly in memory, which gets round the limits that the
        // reader puts on numbers.
        doc.GetArt(doc.LayerArt(doc.NthLayer(0))[0])->segments.edit()[1].p.h = c.x;
        EXPECT_EQ(standin::SaveDocument(file, &error), c.saved) << error;
        if (!c.saved) {
            EXPECT_NE(error.find("number out of range"), std::string::npos) << error;
        }
        Document again;
        ASSERT_TRUE(standin::ReadSvgFile(file, &again, &error)) << error;
        const double written = again.GetArt(again.LayerArt(again.NthLayer(0))[0])->segments[1].p.h;
        // After a refusal the file must still hold the 10 saved at the start of this turn. After a
        // success the number must come back exactly.
        EXPECT_EQ(written, c.saved ? c.x : 10.0);
    }
}

TEST_F(SvgRoundTrip, OpenFailureKeepsTheCurrentDocument) {
    std::string error;
    // The new layer serves as a marker: if its id can still be found later, the document was
    // neither replaced nor cleared.
    const standin::LayerId before = standin::CurrentDocument().InsertLayer(0, "Kept");
    EXPECT_FALSE(standin::OpenDocument(testing::TempDir() + "/no such file.svg", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    // The current document is fetched anew instead of through a kept reference, so the check
    // applies to whatever is current after the failed open.
    EXPECT_NE(standin::CurrentDocument().GetLayer(before), nullptr);
    // The folder does not exist, so the output file cannot be created, and the message must speak
    // of writing and not of opening.
    EXPECT_FALSE(standin::SaveDocument(testing::TempDir() + "/no such folder/out.svg", &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
