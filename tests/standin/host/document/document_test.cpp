// The document through its suites: layers, tree walking, user attributes,
// segments, tags, art sets and selection, and handles after disposal; the
// document's linked child lists and its undo record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include "host/document/document.h"
#include "host/files/room.h"
#include "host/runtime/room.h"
#include "standin/host/host_fixture.h"

namespace {

using namespace hostsdk;

// Drawing read for the fixture's tests. SVG paints later elements on top, so the layer written
// last, "Top", is index 0 and "Bottom" is index 1. Besides the layers' own groups it holds four
// arts: the rect below, and a group with a line and a circle above. One unit is one point and v
// runs upward, v = 100 - y, so the rect from y 10 to 40 spans v 90 down to 60.
constexpr const char* kTwoLayers = R"~(<svg xmlns="http://www.w3.org/2000/svg"
    xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" width="100pt" height="100pt" viewBox="0 0 100 100">
  <g inkscape:groupmode="layer" inkscape:label="Bottom">
    <rect x="10" y="10" width="20" height="30"/>
  </g>
  <g inkscape:groupmode="layer" inkscape:label="Top">
    <g><path d="M0,0 L10,0"/><circle cx="50" cy="50" r="5"/></g>
  </g>
</svg>)~";

// Reads the drawing into the current document before each test, the same document the suites work
// on. The tests can therefore change it through suite calls and check the result through
// standin::CurrentDocument(), or the other way round.
class DocumentTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        std::string error;
        // A fatal failure here keeps googletest from running the test body, so the tests can use
        // the suite pointers without checking them again.
        ASSERT_TRUE(standin::ReadSvg(kTwoLayers, &standin::CurrentDocument(), &error)) << error;
        layers = Acquire<AILayerSuite>();
        art = Acquire<AIArtSuite>();
        path = Acquire<AIPathSuite>();
        tags = Acquire<AITagSuite>();
        sets = Acquire<AIArtSetSuite>();
        ASSERT_TRUE(layers && art && path && tags && sets);
    }

    // Index 0 is the topmost layer. The checks are EXPECT and not ASSERT because googletest's
    // fatal assertions need a function returning void; a failed lookup is reported and the caller
    // goes on with whatever handle was left, null to begin with.
    ArtHandle LayerGroup(int index) {
        LayerHandle layer = nullptr;
        EXPECT_EQ(layers->GetNthLayer(index, &layer), kNoError);
        ArtHandle group = nullptr;
        EXPECT_EQ(layers->GetFirstArtOfLayer(layer, &group), kNoError);
        return group;
    }
    // Gives the topmost child, since sibling lists run from top to bottom; GetArtSibling then
    // leads downward.
    ArtHandle Child(ArtHandle parent) {
        ArtHandle child = nullptr;
        EXPECT_EQ(art->GetArtFirstChild(parent, &child), kNoError);
        return child;
    }
    // The error code is dropped on purpose of brevity: callers compare the returned type, which
    // starts at 0.
    int16_t Type(ArtHandle a) {
        int16_t type = 0;
        art->GetArtType(a, &type);
        return type;
    }

    const AILayerSuite* layers = nullptr;
    const AIArtSuite* art = nullptr;
    const AIPathSuite* path = nullptr;
    const AITagSuite* tags = nullptr;
    const AIArtSetSuite* sets = nullptr;
};

TEST_F(DocumentTest, LayersAreCountedFromTheTopAndInsertedWherePlaced) {
    int32_t count = 0;
    ASSERT_EQ(layers->CountLayers(&count), kNoError);
    ASSERT_EQ(count, 2);
    char title[16];
    LayerHandle top = nullptr;
    ASSERT_EQ(layers->GetNthLayer(0, &top), kNoError);
    ASSERT_EQ(layers->GetLayerTitle(top, title, sizeof title), kNoError);
    EXPECT_STREQ(title, "Top");

    LayerHandle added = nullptr;
    // Placed below index 0, the new layer takes index 1 and pushes "Bottom" to index 2.
    ASSERT_EQ(layers->InsertLayer(top, kPlaceBelow, &added), kNoError);
    ASSERT_EQ(layers->SetLayerTitle(added, "Middle"), kNoError);
    ASSERT_EQ(layers->SetLayerVisible(added, false), kNoError);
    LayerHandle second = nullptr;
    ASSERT_EQ(layers->GetNthLayer(1, &second), kNoError);
    EXPECT_EQ(second, added);
    bool visible = true;
    ASSERT_EQ(layers->GetLayerVisible(second, &visible), kNoError);
    EXPECT_FALSE(visible);
    // A short buffer gets a cut, terminated title.
    char shortTitle[4];
    // Four bytes hold three characters and the terminator, so "Middle" comes back as "Mid", and
    // the cut is not reported as an error.
    ASSERT_EQ(layers->GetLayerTitle(added, shortTitle, sizeof shortTitle), kNoError);
    EXPECT_STREQ(shortTitle, "Mid");
    LayerHandle none = nullptr;
    // Three layers now have indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_EQ(layers->GetNthLayer(3, &none), kBadParameterError);
}

TEST_F(DocumentTest, TreeWalksTopFirstWithParents) {
    const ArtHandle root = LayerGroup(0);
    const ArtHandle group = Child(root);
    ASSERT_EQ(Type(group), kGroupArt);
    // The circle, painted last, is the top child; the line lies below it.
    const ArtHandle circle = Child(group);
    EXPECT_EQ(Type(circle), kPathArt);
    ArtHandle line = nullptr, after = nullptr, parent = nullptr;
    ASSERT_EQ(art->GetArtSibling(circle, &line), kNoError);
    EXPECT_EQ(Type(line), kPathArt);
    // Stepping past the bottom art succeeds and gives null; the end of the list is not an error.
    ASSERT_EQ(art->GetArtSibling(line, &after), kNoError);
    EXPECT_EQ(after, nullptr);
    ASSERT_EQ(art->GetArtParent(circle, &parent), kNoError);
    EXPECT_EQ(parent, group);
    RealRect b{};
    // The circle has no stroke, so its box is the centre plus and minus the radius: 50 - 5 = 45 to
    // 50 + 5 = 55 both ways.
    ASSERT_EQ(art->GetArtBounds(circle, &b), kNoError);
    EXPECT_NEAR(b.left, 45, 1e-3);
    EXPECT_NEAR(b.right, 55, 1e-3);
    EXPECT_NEAR(b.top, 55, 1e-3);  // v upward: 100 - (50 - 5)
    EXPECT_NEAR(b.bottom, 45, 1e-3);
}

// The art's bounds hold its stroke's ink: ghostscript's bounding box of the
// same path stroked alike (its caps, joins and miter limit) is the oracle.
TEST(ArtBounds, HoldTheStrokesInkAsGhostscriptPrintsIt) {
    // The shell's exit status is nonzero when gs is not on the path; the test is then skipped,
    // since there is nothing to compare with.
    if (std::system("command -v gs >/dev/null") != 0) GTEST_SKIP() << "no ghostscript";
    // clang-format off
    struct Case {
        const char* d;       // SVG path data, in a 400 pt high drawing
        const char* stroke;  // the SVG stroke attributes
    } cases[] = {
        {"M20,100 L300,100", R"(stroke-width="10")"},
        {"M20,100 L300,100", R"(stroke-width="5.67" stroke-linecap="round")"},
        {"M20,100 L300,100", R"(stroke-width="5.67" stroke-linecap="square")"},
        {"M40,40 L140,90", R"(stroke-width="20")"},
        {"M50,200 L150,100 L250,200", R"(stroke-width="16" stroke-linejoin="round" stroke-linecap="round")"},
        {"M50,200 L150,100 L250,200", R"(stroke-width="14.17")"},  // a miter within the limit
        {"M10,10 L110,20 L10,30", R"(stroke-width="6" stroke-miterlimit="4")"},  // beyond it: beveled
        {"M10,10 L110,40 L10,70", R"(stroke-width="6" stroke-miterlimit="4")"},  // a miter 3.5 widths long
        {"M10,10 L110,40 L10,70", R"(stroke-width="6" stroke-miterlimit="3")"},
        {"M20,20 L120,20 L70,100 Z", R"(stroke-width="8" stroke-miterlimit="10")"},
        {"M20,20 L120,20 L120,80 L20,20 Z", R"(stroke-width="8" stroke-miterlimit="10")"},  // ends where it starts
        {"M20,20 C120,200 220,-100 320,80", R"(stroke-width="12" stroke-linecap="round")"},
        {"M30,30 C30,130 230,130 230,30", R"(stroke-width="12")"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Names the path and stroke in any failure below, which would otherwise not tell which
        // case it came from.
        SCOPED_TRACE(std::string(c.d) + " " + c.stroke);
        // Width, height and viewBox agree, so the stroke widths and coordinates in the cases are
        // already points and need no scaling.
        const std::string svg = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="400pt" height="400pt")") +
                                R"( viewBox="0 0 400 400"><path d=")" + c.d + R"(" fill="none" stroke="#000" )" +
                                c.stroke + "/></svg>";
        std::string error;
        standin::Document doc;
        ASSERT_TRUE(standin::ReadSvg(svg, &doc, &error)) << error;
        // The drawing holds a single path, so the first entry is the one under test; at() throws
        // on an empty list where [] would read past it.
        const standin::Bounds ours = doc.ArtBounds(doc.AllArt().at(0));
        const standin::Art& path = *doc.GetArt(doc.AllArt().at(0));
        // The same path stroked in PostScript, in document points.
        const standin::PathStyle& s = path.style;
        // Cap and join go out as their enum numbers, so the enums must keep PostScript's
        // numbering: caps 0 butt, 1 round, 2 square; joins 0 miter, 1 round, 2 bevel. Renumbering
        // them would make ghostscript stroke a different shape.
        std::string ps = "%!PS\n" + std::to_string(s.strokeWidth) + " setlinewidth " +
                         std::to_string(static_cast<int>(s.cap)) + " setlinecap " +
                         std::to_string(static_cast<int>(s.join)) + " setlinejoin " + std::to_string(s.miterLimit) +
                         " setmiterlimit newpath\n";
        // Coordinates are written without flipping, because PostScript's vertical axis points up
        // as the document's v does.
        const auto point = [](const standin::Point& p) {
            return std::to_string(p.h) + " " + std::to_string(p.v) + " ";
        };
        const auto& segs = path.segments;
        ps += point(segs[0].p) + "moveto\n";
        // An open path has one curve fewer than it has segments, a closed one has one more that
        // leads back to the start: the two-point line gives 1, the closed triangle 3. An empty
        // open path would wrap the unsigned subtraction, so every case must have at least one
        // segment.
        const size_t curves = path.closed ? segs.size() : segs.size() - 1;
        for (size_t i = 0; i < curves; ++i) {
            const standin::Segment& a = segs[i];
            // The remainder matters for the last curve of a closed path: with 3 segments, i = 2
            // leads to segment 0.
            const standin::Segment& z = segs[(i + 1) % segs.size()];
            // curveto takes two control points and an end point: the handle leaving this segment,
            // the handle entering the next, and the next anchor. Straight sides are written in the
            // same form.
            ps += point(a.out) + point(z.in) + point(z.p) + "curveto\n";
        }
        // closepath makes the stroke join at the start point; without it the two ends would get
        // caps and the box could differ.
        ps += std::string(path.closed ? "closepath " : "") + "stroke showpage\n";
        // The process id keeps test processes running side by side from overwriting each other's
        // file.
        const std::string file = ::testing::TempDir() + "ink_" + std::to_string(getpid()) + ".ps";
        { std::ofstream(file) << ps; }
        // The bbox device prints its result on standard error, and popen reads standard output,
        // hence the redirection.
        FILE* gs = popen(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox -r1440 '" + file + "' 2>&1").c_str(), "r");
        ASSERT_NE(gs, nullptr);
        char line[256];
        double left = 0, bottom = 0, right = 0, top = 0;
        bool found = false;
        while (std::fgets(line, sizeof line, gs) != nullptr) {
            // The doubled percent signs in the format match the two literal ones that start the
            // line. Once a line has given all four numbers, the short circuit keeps sscanf from
            // touching them again, while the loop still drains the pipe.
            found =
                found || std::sscanf(line, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &left, &bottom, &right, &top) == 4;
        }
        // pclose waits for ghostscript to end, so the file is removed after it has been read; the
        // assertion on the result comes later so that a failure leaves no file behind.
        pclose(gs);
        std::remove(file.c_str());
        ASSERT_TRUE(found);
        // The box device counts the pixels it marks, a twentieth of a point each at 1440 dpi.
        EXPECT_NEAR(ours.left, left, 0.1);
        EXPECT_NEAR(ours.right, right, 0.1);
        EXPECT_NEAR(ours.bottom, bottom, 0.1);
        EXPECT_NEAR(ours.top, top, 0.1);
        // The curves alone.
        const standin::Bounds curves0 = doc.CurveBounds(doc.AllArt().at(0));
        // The stroke may widen the box but never shrink it. Equality is allowed because a butt cap
        // adds nothing along the line: the first case starts at 20 with or without its stroke.
        EXPECT_LE(ours.left, curves0.left);
        EXPECT_GE(ours.right, curves0.right);
    }
}

TEST_F(DocumentTest, SegmentsAndClosedFlagReadAndWrite) {
    const ArtHandle rect = Child(LayerGroup(1));
    int16_t count = 0;
    ASSERT_EQ(path->GetPathSegmentCount(rect, &count), kNoError);
    ASSERT_EQ(count, 4);
    bool closed = false;
    ASSERT_EQ(path->GetPathClosed(rect, &closed), kNoError);
    EXPECT_TRUE(closed);
    PathSegment segs[4];
    ASSERT_EQ(path->GetPathSegments(rect, 0, 4, segs), kNoError);
    // The first corner is the rect's x 10, y 10, which is v = 100 - 10 = 90.
    EXPECT_FLOAT_EQ(segs[0].p.h, 10);
    EXPECT_FLOAT_EQ(segs[0].p.v, 90);
    segs[1].p = RealPoint{200, 90};
    // Both handles move with the anchor so that the sides stay straight; left behind, they would
    // bend the sides into curves.
    segs[1].in = segs[1].out = segs[1].p;
    // The source pointer addresses the first segment to write, not the start of a whole-path
    // array, so it is &segs[1] for a write that begins at index 1.
    ASSERT_EQ(path->SetPathSegments(rect, 1, 1, &segs[1]), kNoError);
    RealRect b{};
    ASSERT_EQ(art->GetArtBounds(rect, &b), kNoError);
    EXPECT_FLOAT_EQ(b.right, 200);
    // Ranges outside the path, and art that is no path.
    EXPECT_EQ(path->GetPathSegments(rect, 3, 2, segs), kBadParameterError);
    EXPECT_EQ(path->SetPathSegments(rect, -1, 1, segs), kBadParameterError);
    EXPECT_EQ(path->GetPathSegmentCount(LayerGroup(1), &count), kBadParameterError);
    // More segments than an int16 count can say, as a read file may hold.
    standin::CurrentDocument().GetArt(reinterpret_cast<uintptr_t>(rect))->segments.edit().resize(40000);
    // 40000 does not fit in an int16_t, whose largest value is 32767, so the call reports an error
    // where a plain conversion would give a wrong count.
    EXPECT_EQ(path->GetPathSegmentCount(rect, &count), kTooManySegmentsError);
    // Setting the count still works on such a path and brings it back into the range that can be
    // reported.
    ASSERT_EQ(path->SetPathSegmentCount(rect, 2), kNoError);
    ASSERT_EQ(path->GetPathSegmentCount(rect, &count), kNoError);
    EXPECT_EQ(count, 2);
}

TEST_F(DocumentTest, TagsAreSetReadCutAndRemoved) {
    const ArtHandle rect = Child(LayerGroup(1));
    char value[8];
    EXPECT_EQ(tags->GetTag(rect, "Cut", value, sizeof value), kTagNotFoundError);
    // A missing tag also leaves an empty string in the buffer, which was not initialized before
    // the call.
    EXPECT_STREQ(value, "");
    ASSERT_EQ(tags->SetTag(rect, "Cut", "layer-12345"), kNoError);
    ASSERT_EQ(tags->GetTag(rect, "Cut", value, sizeof value), kNoError);
    // Eight bytes hold seven characters and the terminator, so "layer-12345" is cut after the 1.
    EXPECT_STREQ(value, "layer-1");
    ASSERT_EQ(tags->RemoveTag(rect, "Cut"), kNoError);
    EXPECT_EQ(tags->RemoveTag(rect, "Cut"), kTagNotFoundError);
}

TEST_F(DocumentTest, SelectionFillsArtSets) {
    ArtSetHandle set = nullptr;
    ASSERT_EQ(sets->NewArtSet(&set), kNoError);
    int32_t count = -1;
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. They return
        // void, which lets them use ASSERT_TRUE; a failure there ends the lambda and not the test.
        void (*select)();
        int32_t selected;
    };
    const Case cases[] = {
        {"none", [] { standin::SelectNone(); }, 0},
        {"all", [] { standin::SelectAll(); }, 4},  // group, line, circle, rect
        {"layer Top", [] { ASSERT_TRUE(standin::SelectLayer("Top")); }, 3},
        {"layer Bottom", [] { ASSERT_TRUE(standin::SelectLayer("Bottom")); }, 1},
    };
    for (const Case& c : cases) {
        c.select();
        // The same set is filled again for each case, so counts of 0, 4, 3 and 1 also show that
        // filling replaces the old contents and does not add to them.
        ASSERT_EQ(sets->SelectedArtSet(set), kNoError);
        ASSERT_EQ(sets->CountArtSet(set, &count), kNoError);
        EXPECT_EQ(count, c.selected) << c.what;
    }
    EXPECT_FALSE(standin::SelectLayer("Nowhere"));
    ArtHandle first = nullptr;
    // The set has not been refilled since the last case, so its one entry is the rect of "Bottom".
    ASSERT_EQ(sets->IndexArtSet(set, 0, &first), kNoError);
    int32_t attr = 0;
    // The mask asks about two attributes, and the answer carries just those that are set:
    // selected, but not locked.
    ASSERT_EQ(art->GetArtUserAttr(first, kArtSelected | kArtLocked, &attr), kNoError);
    EXPECT_EQ(attr, kArtSelected);
    ArtHandle beyond = nullptr;
    EXPECT_EQ(sets->IndexArtSet(set, 1, &beyond), kBadParameterError);

    // Locked art and art of a hidden layer are not selected by "all".
    ASSERT_EQ(art->SetArtUserAttr(first, kArtLocked, kArtLocked), kNoError);
    LayerHandle top = nullptr;
    ASSERT_EQ(layers->GetNthLayer(0, &top), kNoError);
    ASSERT_EQ(layers->SetLayerVisible(top, false), kNoError);
    standin::SelectAll();
    ASSERT_EQ(sets->SelectedArtSet(set), kNoError);
    ASSERT_EQ(sets->CountArtSet(set, &count), kNoError);
    // The rect is locked and the other three arts lie in the hidden layer, so none of the four is
    // left to select.
    EXPECT_EQ(count, 0);

    // DisposeArtSet clears the caller's variable, so a copy is kept to show that the old handle
    // value is refused afterwards.
    ArtSetHandle disposed = set;
    ASSERT_EQ(sets->DisposeArtSet(&set), kNoError);
    EXPECT_EQ(set, nullptr);
    EXPECT_EQ(sets->CountArtSet(disposed, &count), kBadParameterError);
}

TEST_F(DocumentTest, DisposedArtIsDetectablyInvalid) {
    const ArtHandle group = Child(LayerGroup(0));
    // This is the group's topmost child. It stands for a descendant, which must become invalid
    // when the group above it is disposed.
    const ArtHandle line = Child(group);
    ASSERT_TRUE(art->ValidArt(line));
    ASSERT_EQ(art->DisposeArt(group), kNoError);
    for (ArtHandle gone : {group, line}) {
        EXPECT_FALSE(art->ValidArt(gone));
        int16_t type = 0;
        EXPECT_EQ(art->GetArtType(gone, &type), kBadParameterError);
        // Disposing twice is reported as a bad parameter, for the group and for the child that
        // went with it.
        EXPECT_EQ(art->DisposeArt(gone), kBadParameterError);
    }
    // New art may reuse the slot but never answers to the old handle.
    const standin::LayerId layer = standin::CurrentDocument().NthLayer(0);
    const standin::ArtId fresh = standin::CurrentDocument().NewArt(standin::ArtType::Path, layer, 0);
    ASSERT_NE(fresh, 0u);
    EXPECT_FALSE(art->ValidArt(group));
    EXPECT_FALSE(art->ValidArt(line));
    // With the group gone, the new art is the layer's first child. A suite handle is the
    // document's ArtId cast to a pointer type, so the two can be compared directly.
    EXPECT_EQ(Child(LayerGroup(0)), reinterpret_cast<ArtHandle>(static_cast<uintptr_t>(fresh)));
    // A layer's own group goes only with its layer.
    EXPECT_EQ(art->DisposeArt(LayerGroup(0)), kBadParameterError);
    // Suite calls fail on request like every other suite.
    standin::FailCall("AI Art Suite.GetArtType", kOutOfMemoryError);
    // Starting from a nonzero value shows that the failing call still writes 0 to its result.
    int16_t type = 7;
    EXPECT_EQ(art->GetArtType(LayerGroup(0), &type), kOutOfMemoryError);
    EXPECT_EQ(type, 0);
}

// ---- Child lists and the undo record of the document itself ------------------

using standin::ArtId;
using standin::Document;
// A copy shares its original's segments and style until either changes; a
// change to one never shows in the other, whichever suite call makes it.
TEST_F(DocumentTest, CopiesShareSegmentsAndStyleUntilOneOfThemChanges) {
    const standin::Document& doc = standin::CurrentDocument();
    const ArtHandle rect = Child(LayerGroup(1));
    // Turns a suite handle back into the document's own art. The tests below compare the addresses
    // of the held segments and styles, because equal values alone would not show that they are
    // shared.
    auto held = [&doc](ArtHandle a) { return doc.GetArt(reinterpret_cast<uintptr_t>(a)); };
    EXPECT_EQ(&held(rect)->style.get(), &held(Child(Child(LayerGroup(0))))->style.get())
        << "paths read with one style share it";
    ArtHandle copy = nullptr;
    ASSERT_EQ(art->DuplicateArt(rect, kPlaceAbove, rect, &copy), kNoError);
    EXPECT_EQ(&held(copy)->segments.get(), &held(rect)->segments.get());
    PathSegment segs[4];
    ASSERT_EQ(path->GetPathSegments(copy, 0, 4, segs), kNoError);
    // Writing back what was just read must not split the shared storage.
    ASSERT_EQ(path->SetPathSegments(copy, 0, 4, segs), kNoError);
    EXPECT_EQ(&held(copy)->segments.get(), &held(rect)->segments.get()) << "written as they were: still shared";

    segs[2].p = segs[2].in = segs[2].out = RealPoint{70, 5};
    ASSERT_EQ(path->SetPathSegments(copy, 2, 1, &segs[2]), kNoError);
    EXPECT_EQ(held(copy)->segments[2].p, (standin::Point{70, 5}));
    EXPECT_EQ(held(rect)->segments[2].p, (standin::Point{30, 60}));
    // The first copy already has segments of its own, so a second one is made to share with the
    // rect before the rect itself is changed.
    ArtHandle second = nullptr;
    ASSERT_EQ(art->DuplicateArt(rect, kPlaceAbove, rect, &second), kNoError);
    ASSERT_EQ(path->ReversePathSegments(rect), kNoError);
    EXPECT_EQ(held(second)->segments[0].p, (standin::Point{10, 90})) << "the original changed, not its copy";
    // Reversal brings the former last corner, (10, 60), to the front, while the copy still starts
    // at (10, 90).
    EXPECT_EQ(held(rect)->segments[0].p, (standin::Point{10, 60}));

    const AIPathStyleSuite* styles = Acquire<AIPathStyleSuite>();
    ASSERT_NE(styles, nullptr);
    hostsdk::PathStyle style{};
    ASSERT_EQ(styles->GetPathStyle(copy, &style), kNoError);
    style.strokePaint = true;
    style.stroke.width = 3;
    ASSERT_EQ(styles->SetPathStyle(copy, &style), kNoError);
    // The two copies are styled by separate calls, yet must end up with the same style object and
    // not two equal ones.
    ASSERT_EQ(styles->SetPathStyle(second, &style), kNoError);
    EXPECT_EQ(&held(copy)->style.get(), &held(second)->style.get()) << "styled alike: one style";
    EXPECT_TRUE(held(copy)->style->stroke);
    EXPECT_FALSE(held(rect)->style->stroke);
    EXPECT_EQ(held(rect)->style->strokeWidth, 1);
}

using Place = standin::Document::Place;

// Adds a closed path of two points at the given x, v 0 and 1, with handles on the anchors.
// Differing x values give the arts different contents, so a mixed-up copy or undo shows in a
// comparison.
ArtId AddSquare(Document* doc, Place place, ArtId reference, double x) {
    const ArtId id = doc->NewArtAt(standin::ArtType::Path, place, reference);
    standin::Art* a = doc->GetArt(id);
    for (double v : {0.0, 1.0}) a->segments.edit().push_back(standin::Segment{{x, v}, {x, v}, {x, v}, 1});
    a->closed = true;
    return id;
}

// The children walked down and walked up are the same list, each knowing its parent.
std::vector<ArtId> CheckedChildren(const Document& doc, ArtId parent) {
    const std::vector<ArtId> down = doc.Children(parent);
    std::vector<ArtId> up;
    // Walks the links from the bottom up, with 0 as the end. Comparing this with the downward walk
    // catches a link mended in one direction and not in the other.
    for (ArtId at = doc.LastChild(parent); at != 0; at = doc.PreviousSibling(at)) up.push_back(at);
    std::reverse(up.begin(), up.end());
    EXPECT_EQ(down, up);
    for (ArtId child : down) EXPECT_EQ(doc.GetArt(child)->parent, parent);
    return down;
}

// Random placements, moves, copies and disposals in two groups, against plain
// lists of what each group should hold; then one undo of everything.
TEST(DocumentLists, PlacementsMovesAndDisposalsKeepTheOrderAndUndoPutsItBack) {
    Document doc;
    const standin::LayerId layer = doc.InsertLayer(0, "L");
    const ArtId root = doc.GetLayer(layer)->root;
    const ArtId groups[2] = {doc.NewArt(standin::ArtType::Group, layer, 0),
                             doc.NewArt(standin::ArtType::Group, layer, 0)};
    std::vector<ArtId> expected[2];
    // Even numbers go to the first group and odd ones to the second, ten each. Placing at the
    // bottom matches push_back, so the front of each expected list is the top of its group.
    for (int i = 0; i < 20; ++i) expected[i % 2].push_back(AddSquare(&doc, Place::InsideOnBottom, groups[i % 2], i));
    // The snapshot is taken before recording starts and serves as the state the undo must reach.
    const Document before = doc.Snapshot();
    const std::vector<ArtId> kept[2] = {expected[0], expected[1]};
    doc.BeginUndo();

    // A fixed seed repeats the same 400 steps in each run, so a reported step number can be
    // reproduced.
    std::mt19937 random(17);
    auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
    std::vector<ArtId> made;
    for (int step = 0; step < 400; ++step) {
        const int g = static_cast<int>(pick(2));
        std::vector<ArtId>& list = expected[g];
        // An empty list allows just actions 0 and 1, which place art inside the group; the others
        // need an existing art to work on.
        const int action = static_cast<int>(pick(list.empty() ? 2 : 6));
        if (action <= 1) {  // new art on top of or at the bottom of the group
            const ArtId id = AddSquare(&doc, action == 0 ? Place::InsideOnTop : Place::InsideOnBottom, groups[g], step);
            list.insert(action == 0 ? list.begin() : list.end(), id);
            made.push_back(id);
        } else if (action == 2) {  // new art beside one
            const size_t at = pick(list.size());
            const bool above = pick(2) == 0;
            const ArtId id = AddSquare(&doc, above ? Place::Above : Place::Below, list[at], step);
            // Inserting at the reference's index puts the new art above it and pushes the
            // reference down; one further puts it below. With the reference at 3, above is 3 and
            // below is 4.
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at + (above ? 0 : 1)), id);
            made.push_back(id);
        } else if (action == 3) {  // a copy below its source
            const size_t at = pick(list.size());
            const ArtId id = doc.DuplicateArt(list[at], Place::Below, list[at]);
            ASSERT_NE(id, 0u);
            EXPECT_EQ(doc.GetArt(id)->segments, doc.GetArt(list[at])->segments);
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at + 1), id);
            made.push_back(id);
        } else if (action == 4) {  // moved above an art of either group
            const size_t from = pick(list.size());
            const ArtId id = list[from];
            // The art leaves its list before a target is picked. The target may be the same list,
            // and this way the art cannot be placed above itself and the index already counts
            // without it.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
            std::vector<ArtId>& to = expected[pick(2)];
            // The list may have become empty just now, if it held only the moved art; no sibling
            // can then serve as the reference, so the group does. The pointer difference gives
            // that group's index, 0 or 1.
            if (to.empty()) {
                ASSERT_TRUE(doc.MoveArt(id, Place::InsideOnTop, groups[&to - expected]));
                to.push_back(id);
            } else {
                const size_t at = pick(to.size());
                ASSERT_TRUE(doc.MoveArt(id, Place::Above, to[at]));
                to.insert(to.begin() + static_cast<std::ptrdiff_t>(at), id);
            }
        } else {  // disposed
            const size_t at = pick(list.size());
            doc.DisposeArt(list[at]);
            EXPECT_FALSE(doc.IsValid(list[at]));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        }
        // Both groups are checked after each step because a move can touch both, and the test
        // stops at the first step where document and list differ.
        for (int i = 0; i < 2; ++i) ASSERT_EQ(CheckedChildren(doc, groups[i]), expected[i]) << "step " << step;
    }
    // Work inside the groups must leave the order of the groups themselves alone.
    EXPECT_EQ(CheckedChildren(doc, root), (std::vector<ArtId>{groups[0], groups[1]}));

    // BeginUndo was called once, so one Undo takes back all 400 steps.
    ASSERT_TRUE(doc.Undo());
    std::string difference;
    EXPECT_TRUE(standin::SameDocument(doc, before, &difference)) << difference;
    // The ids are compared too, so art disposed along the way must return under its old handle.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(CheckedChildren(doc, groups[i]), kept[i]);
    // The list also names art that was made and disposed before the undo; neither kind may be
    // valid now.
    for (ArtId id : made) EXPECT_FALSE(doc.IsValid(id));
    // Art made after the undo answers to none of the handles it took away.
    for (int i = 0; i < 50; ++i) {
        const ArtId id = AddSquare(&doc, Place::InsideOnTop, groups[0], i);
        EXPECT_EQ(std::count(made.begin(), made.end(), id), 0);
    }
}

// The record holds what a change touched, however large the document: reading
// keeps nothing, and each change keeps a few slots.
TEST(DocumentUndo, TheRecordKeepsWhatTheChangesTouchedAndNothingForReading) {
    Document doc;
    const standin::LayerId layer = doc.InsertLayer(0, "Art");
    const standin::LayerId other = doc.InsertLayer(1, "Other");
    const ArtId root = doc.GetLayer(layer)->root;
    for (int i = 0; i < 5000; ++i) AddSquare(&doc, Place::InsideOnBottom, root, i);
    const std::vector<ArtId> art = doc.Children(root);
    const Document before = doc.Snapshot();
    doc.BeginUndo();

    // Reading through a const reference selects the const overloads, so the check covers access
    // that cannot edit the art.
    const Document& reader = doc;
    double sum = 0;
    for (ArtId id : reader.AllArt()) sum += reader.GetArt(id)->segments[0].p.h + reader.ArtBounds(id).right;
    EXPECT_GT(sum, 0);
    EXPECT_EQ(doc.UndoSize().links, 0u);
    EXPECT_EQ(doc.UndoSize().contents, 0u);

    struct Change {
        const char* what;
        // std::function is needed here because these lambdas capture the document and its art
        // list.
        std::function<void()> make;
        size_t links, contents;  // at most, kept by this change
    };
    // The changes run in this order on one document. The last depends on the third: by then the
    // disposed layer holds its root group and art[30], so the contents of two arts may be kept.
    const Change changes[] = {
        {"a segment moved", [&] { doc.GetArt(art[10])->segments.edit()[0].p.h = -1; }, 0, 1},
        {"art reordered", [&] { doc.MoveArt(art[4000], Place::Above, art[20]); }, 6, 0},
        {"art moved to another layer", [&] { doc.MoveArt(art[30], Place::InsideOnTop, doc.GetLayer(other)->root); }, 5,
         0},
        {"art disposed", [&] { doc.DisposeArt(art[40]); }, 3, 1},
        {"art copied", [&] { doc.DuplicateArt(art[50], Place::Below, art[50]); }, 2, 0},
        {"a layer disposed", [&] { doc.DisposeLayer(other); }, 3, 2},
    };
    for (const Change& c : changes) {
        // The record grows across the changes, so each limit is held against the growth since this
        // point and not against the total.
        const Document::UndoRecordSize start = doc.UndoSize();
        c.make();
        EXPECT_LE(doc.UndoSize().links - start.links, c.links) << c.what;
        EXPECT_LE(doc.UndoSize().contents - start.contents, c.contents) << c.what;
    }
    ASSERT_TRUE(doc.Undo());
    std::string difference;
    EXPECT_TRUE(standin::SameDocument(doc, before, &difference)) << difference;
    // Equal ids in equal order show that all 5000 arts are back in place, including the reordered,
    // moved and disposed ones.
    EXPECT_EQ(doc.Children(root), art);
    EXPECT_TRUE(reader.GetLayer(other) != nullptr) << "the disposed layer is back under its handle";
    EXPECT_EQ(doc.UndoSize().links + doc.UndoSize().contents, 0u) << "the record starts again from here";
    ASSERT_TRUE(doc.Undo()) << "undo again: nothing changed since";
    EXPECT_TRUE(standin::SameDocument(doc, before, &difference)) << difference;
    // A new document has had no BeginUndo, so Undo returns false. That differs from the call
    // above, where a record is open but empty and Undo succeeds.
    EXPECT_FALSE(Document().Undo()) << "no record open";
}

}  // namespace
