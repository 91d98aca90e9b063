// The start-point and cut-direction tools through the host's tool messages:
// which clicks change a path's first anchor and order (and redraw its
// annotation), and what the two annotators draw over the view, in pixels and
// drawer calls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/plugin_main.h"
#include "art/art_access.h"
#include "art/path_geometry.h"
#include "support/document_fixture.h"

namespace plexant::testing {
namespace {

using hostsdk::ArtHandle;
using hostsdk::IntRect;
using hostsdk::RealPoint;

// The host looks tools and annotators up by these exact strings. They must equal the names the
// plug-in registers, or the events reach no handler and the lookup in the annotator test reports a
// failure.
constexpr const char* kStartTool = "Start Point Tool";
constexpr const char* kDirectionTool = "Cut Direction Tool";
constexpr const char* kStartAnnotator = "SetStartPlot Annotator";
constexpr const char* kDirectionAnnotator = "SetCutDirection Annotator";
constexpr double kZoom = 2;  // view pixels per point; the page's top-left corner at pixel 0, 0
// Artwork y grows upwards and SVG y downwards. SVG (20, 20) is therefore document (20, 380), which
// the view shows at pixel (40, 40) with the zoom of 2.
constexpr float kPageTop = 400;  // the fixtures' page: document y = 400 - SVG y

// A closed 5-anchor path, an open 4-anchor path, a text, a locked path, a
// path on a locked layer and an image, from left to right.
constexpr const char* kClickFixture = R"(
  <g plexant:layer="1" plexant:title="Art">
    <path d="M 20 20 L 80 20 L 90 60 L 50 90 L 10 60 Z" fill="none" stroke="black"/>
    <path d="M 110 20 L 150 20 L 150 60 L 190 60" fill="none" stroke="black"/>
    <text x="200" y="60" font-size="20">Hi</text>
    <path d="M 250 20 L 290 20 L 270 60 Z" fill="none" stroke="black" plexant:locked="1"/>
    <image x="330" y="20" width="40" height="40"/>
  </g>
  <g plexant:layer="1" plexant:title="Locked" plexant:locked="1">
    <path d="M 260 100 L 300 100 L 280 140 Z" fill="none" stroke="black"/>
  </g>)";

// Keeps the anchors in the path's own order and drops the handles, so the first entry is the
// path's start point.
std::vector<RealPoint> Anchors(ArtHandle path) {
    std::vector<RealPoint> anchors;
    for (const hostsdk::PathSegment& s : SegmentsOf(path)) anchors.push_back(s.p);
    return anchors;
}

// The current anchors as indices of the first ones, such as "34012".
std::string Order(ArtHandle path, const std::vector<RealPoint>& first) {
    std::string order;
    for (const RealPoint& p : Anchors(path)) {
        // An anchor that matches none of the first ones stays '?', so a moved or new point fails
        // the comparison. Coordinates are compared exactly because the tools may reorder anchors
        // but not shift them. One digit per anchor limits this to paths of ten anchors.
        char index = '?';
        for (size_t i = 0; i < first.size(); ++i)
            if (first[i].h == p.h && first[i].v == p.v) index = static_cast<char>('0' + i);
        order += index;
    }
    return order;
}

// Gives each test a view with a known zoom and origin, so that expected pixels can be worked out
// from document points. The static helpers drive the plug-in through the same select, press and
// release messages the host sends.
class ToolsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        ASSERT_TRUE(standin::SetDocumentView(kZoom, 0, kPageTop));
    }

    // The art of every layer, by the left edge of its bounds.
    std::vector<ArtHandle> Art() {
        // Stacking order and layers play no part in the index of a piece of art, only its left
        // edge. In the click fixture the edges run 10, 110, about 200, 250, 260, 330, so the
        // locked layer's path comes between the locked path and the image.
        std::vector<ArtHandle> art;
        for (int i = 0; i < LayerCount(); ++i)
            for (ArtHandle a : Children(Root(Layer(i)))) art.push_back(a);
        return ByLeft(art);
    }

    static void Choose(const char* tool) {
        // Choosing a tool clears the selection and invalidates the whole view. A tool that is
        // already current is left alone, so a later click adds no such side effects to what a test
        // measures.
        if (standin::CurrentToolName() != tool) {
            ASSERT_EQ(standin::ChooseTool(PluginMain, tool, standin::ToolChoice::Select), 0);
        }
    }
    // Pressed at one point, released at another.
    static int32_t Press(const char* tool, RealPoint down, RealPoint up) {
        // The answer to the press is checked here and has to be 0 even when a host call is made to
        // fail. The caller gets the answer to the release, where the click takes effect or reports
        // its error.
        Choose(tool);
        const int32_t pressed = standin::SendToolEvent(PluginMain, tool, hostsdk::kSelectorMouseDown, down.h, down.v);
        const int32_t released = standin::SendToolEvent(PluginMain, tool, hostsdk::kSelectorMouseUp, up.h, up.v);
        EXPECT_EQ(pressed, 0);
        return released;
    }
    static int32_t Click(const char* tool, RealPoint at) { return Press(tool, at, at); }

    // The view rectangle of artwork bounds.
    static IntRect ViewRect(const hostsdk::RealRect& b) {
        // The vertical axis turns over: the artwork's top edge becomes the smaller pixel value.
        // The closed fixture path spans 10..90 by 310..380 in the document, which gives the view
        // rectangle 20, 40, 180, 180.
        return IntRect{static_cast<int32_t>(std::lround(b.left * kZoom)),
                       static_cast<int32_t>(std::lround((kPageTop - b.top) * kZoom)),
                       static_cast<int32_t>(std::lround(b.right * kZoom)),
                       static_cast<int32_t>(std::lround((kPageTop - b.bottom) * kZoom))};
    }
    static IntRect Grown(IntRect r, int32_t by) {
        // View y runs downwards, so growing subtracts from the top and adds to the bottom.
        return IntRect{r.left - by, r.top - by, r.right + by, r.bottom + by};
    }
    static hostsdk::RealRect Bounds(ArtHandle art) {
        hostsdk::RealRect b{};
        EXPECT_EQ(sAIArt->GetArtBounds(art, &b), 0);
        return b;
    }
    static bool SameRect(const IntRect& a, const IntRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

// ---- Clicks ------------------------------------------------------------------------------

constexpr int kCurve = -1;   // the middle of the first curve
constexpr int kCentre = -2;  // the centre of the art's bounds

// Every case states the order of both editable paths afterwards, so a click on one also proves
// that the other was left alone. A closed path is rotated by the start tool and reversed around
// its first anchor by the direction tool; an open path can only be turned round.
TEST_F(ToolsTest, ClicksSetTheStartAnchorAndTheDirectionOfTheClickedPathOnly) {
    // Art by left edge: 0 closed, 1 open, 2 text, 3 locked path, 4 path on the locked layer, 5 image.
    struct Case {
        const char* name;
        const char* tool;
        int art, anchor;
        float releaseOffset;  // points to the right of the press
        const char* closed;   // the orders afterwards
        const char* open;
    } cases[] = {
        {"start: closed anchor 3 comes first", kStartTool, 0, 3, 0, "34012", "0123"},
        {"start: closed anchor 0 stays first", kStartTool, 0, 0, 0, "01234", "0123"},
        {"start: the open path's last anchor turns it round", kStartTool, 1, 3, 0, "01234", "3210"},
        {"start: the open path's first anchor", kStartTool, 1, 0, 0, "01234", "0123"},
        {"start: an inner anchor of the open path", kStartTool, 1, 1, 0, "01234", "0123"},
        {"start: released half a point away", kStartTool, 0, 3, 0.5f, "01234", "0123"},
        {"start: on a curve, not an anchor", kStartTool, 0, kCurve, 0, "01234", "0123"},
        {"start: on the text", kStartTool, 2, kCentre, 0, "01234", "0123"},
        {"start: on the image", kStartTool, 5, kCentre, 0, "01234", "0123"},
        {"start: on the locked path", kStartTool, 3, 1, 0, "01234", "0123"},
        {"start: on the locked layer's path", kStartTool, 4, 1, 0, "01234", "0123"},
        {"direction: a closed path keeps its first anchor", kDirectionTool, 0, kCurve, 0, "04321", "0123"},
        {"direction: the open path", kDirectionTool, 1, kCurve, 0, "01234", "3210"},
        {"direction: released half a point away", kDirectionTool, 1, kCurve, 0.5f, "01234", "0123"},
        {"direction: on the text", kDirectionTool, 2, kCentre, 0, "01234", "0123"},
        {"direction: on the image", kDirectionTool, 5, kCentre, 0, "01234", "0123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded afresh for each case, because the expected strings are relative to anchors in
        // their original order.
        Load(kClickFixture);
        const std::vector<ArtHandle> art = Art();
        ASSERT_EQ(art.size(), 6u);
        std::vector<std::vector<RealPoint>> first;
        // Taken before the click as the reference for Order(), and also as the source of the click
        // positions below.
        for (ArtHandle a : art) first.push_back(Anchors(a));
        RealPoint at{};
        if (c.anchor >= 0) {
            at = first[static_cast<size_t>(c.art)][static_cast<size_t>(c.anchor)];
        } else if (c.anchor == kCurve) {
            // The midpoint of two anchors lies on the path only because the fixture's segments are
            // straight. For the closed path, anchors (20, 380) and (80, 380) give (50, 380).
            const RealPoint a = first[static_cast<size_t>(c.art)][0], b = first[static_cast<size_t>(c.art)][1];
            at = RealPoint{(a.h + b.h) / 2, (a.v + b.v) / 2};
        } else {
            // Text and image have no anchors to aim at, so the click goes to the middle of their
            // bounds.
            const hostsdk::RealRect b = Bounds(art[static_cast<size_t>(c.art)]);
            at = RealPoint{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
        }
        // The tool has to be chosen before the rectangles are cleared, since choosing it
        // invalidates the whole view. Press() then finds it current and adds nothing.
        Choose(c.tool);
        standin::ClearInvalidatedViewRects();
        // An offset of 0.5 points is one pixel at this zoom, and that is already enough for the
        // gesture not to count as a click.
        EXPECT_EQ(Press(c.tool, at, RealPoint{at.h + c.releaseOffset, at.v}), 0) << "no error for a harmless click";
        EXPECT_EQ(Order(art[0], first[0]), c.closed);
        EXPECT_EQ(Order(art[1], first[1]), c.open);
        EXPECT_EQ(Order(art[3], first[3]), "012");
        EXPECT_EQ(Order(art[4], first[4]), "012");
        // A change redraws the changed path's annotation, grown by 5 pixels; no change, nothing.
        const bool closedChanged = std::string(c.closed) != "01234", openChanged = std::string(c.open) != "0123";
        // No case changes both paths, so one rectangle is enough. For the closed path it is 20,
        // 40, 180, 180 grown to 15, 35, 185, 185. Making anchor 0 the start again counts as no
        // change and must not redraw.
        if (closedChanged || openChanged) {
            ASSERT_EQ(standin::InvalidatedViewRects().size(), 1u);
            const IntRect expected = Grown(ViewRect(Bounds(art[closedChanged ? 0 : 1])), 5);
            EXPECT_TRUE(SameRect(standin::InvalidatedViewRects()[0], expected));
        } else {
            EXPECT_TRUE(standin::InvalidatedViewRects().empty());
        }
    }
}

TEST_F(ToolsTest, TheToolsKeepTheShapeAndEachOthersWork) {
    Load(R"(<g plexant:layer="1" plexant:title="Art">
              <circle cx="100" cy="100" r="40" fill="none" stroke="black"/>
              <path d="M 200 100 C 220 60 260 60 280 100 S 320 140 340 100" fill="none" stroke="black"/>
              <path d="M 20 220 L 80 220 L 90 260 L 50 290 L 10 260 Z" fill="none" stroke="black"/>
            </g>)");
    const std::vector<ArtHandle> art = Art();
    ASSERT_EQ(art.size(), 3u);
    // The left edges are 10 for the pentagon, 60 for the circle and 200 for the curve, which fixes
    // these indices.
    const ArtHandle circle = art[1], curve = art[2], pentagon = art[0];
    ASSERT_LT(Bounds(pentagon).left, Bounds(circle).left);
    // The copies are made before any click and serve as the untouched reference, handles and
    // closed state included.
    std::vector<ArtHandle> copies;
    for (ArtHandle a : {circle, curve}) {
        ArtHandle copy = nullptr;
        ASSERT_EQ(sAIArt->DuplicateArt(a, hostsdk::kPlaceAbove, a, &copy), 0);
        ASSERT_EQ(sAIArt->SetArtUserAttr(copy, hostsdk::kArtHidden, hostsdk::kArtHidden), 0);  // out of the clicks' way
        copies.push_back(copy);
    }
    // The same segments as the host hands them out (in single precision, as the
    // tools write them back).
    auto equal = [](ArtHandle a, ArtHandle b) {
        const std::vector<hostsdk::PathSegment> sa = SegmentsOf(a), sb = SegmentsOf(b);
        auto same = [](const RealPoint& p, const RealPoint& q) { return p.h == q.h && p.v == q.v; };
        if (sa.size() != sb.size() || IsPathClosed(a) != IsPathClosed(b)) return false;
        for (size_t i = 0; i < sa.size(); ++i)
            if (!same(sa[i].p, sb[i].p) || !same(sa[i].in, sb[i].in) || !same(sa[i].out, sb[i].out)) return false;
        return true;
    };
    // The start moved to anchor 2 of the circle: rotated back, the very same path.
    const std::vector<RealPoint> round = Anchors(circle);
    ASSERT_EQ(round.size(), 4u);
    ASSERT_EQ(Click(kStartTool, round[2]), 0);
    EXPECT_EQ(Order(circle, round), "2301");
    // The click left the order 2301; moving the start on by two more anchors gives 0123 again.
    ASSERT_EQ(RotatePathStart(circle, 2), 0);
    EXPECT_TRUE(equal(circle, copies[0]));
    // Reversed twice, the circle and the open curve are what they were.
    const RealPoint onCircle{100 + 40, kPageTop - 100}, onCurve{200, kPageTop - 100};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(Click(kDirectionTool, onCircle), 0);
        ASSERT_EQ(Click(kDirectionTool, onCurve), 0);
        // After the first pass the paths must differ from their copies, which proves that the
        // click did something. After the second they must match exactly, handles swapped back
        // included.
        EXPECT_EQ(equal(circle, copies[0]), i == 1);
        EXPECT_EQ(equal(curve, copies[1]), i == 1);
    }
    // A start point set with the one tool stays through the other.
    const std::vector<RealPoint> five = Anchors(pentagon);
    ASSERT_EQ(Click(kStartTool, five[3]), 0);
    ASSERT_EQ(Click(kDirectionTool, RealPoint{50, kPageTop - 220}), 0);
    // The start tool gives 34012. Reversing keeps anchor 3 in front and runs the rest backwards:
    // 3, 2, 1, 0, 4.
    EXPECT_EQ(Order(pentagon, five), "32104");
}

TEST_F(ToolsTest, ChoosingAToolClearsTheSelectionAndSwitchesItsAnnotatorAndCursor) {
    Load(R"(<g plexant:layer="1" plexant:title="Art">
              <rect x="10" y="10" width="50" height="50" plexant:selected="1"/></g>)");
    // An unknown name is reported as a failure, since a plain false would let the checks for an
    // inactive annotator pass on a misspelt name.
    auto active = [](const char* name) {
        for (const standin::AnnotatorInfo& a : standin::Annotators())
            if (a.name == name) return a.active;
        ADD_FAILURE() << "no annotator " << name;
        return false;
    };
    EXPECT_FALSE(active(kStartAnnotator));
    EXPECT_FALSE(active(kDirectionAnnotator));
    standin::ClearInvalidatedViewRects();
    ASSERT_EQ(standin::ChooseTool(PluginMain, kStartTool, standin::ToolChoice::Select), 0);
    EXPECT_FALSE(Attr(Art()[0], hostsdk::kArtSelected));
    EXPECT_TRUE(active(kStartAnnotator));
    EXPECT_FALSE(active(kDirectionAnnotator));
    ASSERT_EQ(standin::InvalidatedViewRects().size(), 1u);
    // The view of 800 x 600 pixels, grown by 5 on each side as a single path's annotation is.
    EXPECT_TRUE(SameRect(standin::InvalidatedViewRects()[0], IntRect{-5, -5, 805, 605})) << "the whole view";

    ASSERT_EQ(standin::SendToolEvent(PluginMain, kStartTool, hostsdk::kSelectorTrackCursor, 0, 0), 0);
    // The host's dialog manager or, on the host-19 build, the plug-in's own sets it.
    EXPECT_EQ(standin::PluginCursor(), 145);
    // The start tool is not deselected by the test first. Going straight from one tool to the
    // other must still leave exactly one of the two annotators on.
    ASSERT_EQ(standin::ChooseTool(PluginMain, kDirectionTool, standin::ToolChoice::Select), 0);
    EXPECT_FALSE(active(kStartAnnotator));
    EXPECT_TRUE(active(kDirectionAnnotator));
    ASSERT_EQ(standin::SendToolEvent(PluginMain, kDirectionTool, hostsdk::kSelectorTrackCursor, 0, 0), 0);
    EXPECT_EQ(standin::PluginCursor(), 146);
    ASSERT_EQ(standin::ChooseTool(PluginMain, kDirectionTool, standin::ToolChoice::Deselect), 0);
    EXPECT_FALSE(active(kDirectionAnnotator));
}

// ---- Annotations ---------------------------------------------------------------------------

// Drawer calls of one kind ("color", "line", "ellipse", "rect").
int Calls(const char* kind) {
    int count = 0;
    // The trailing space makes the kind match as a whole word at the start of the entry.
    const std::string prefix = std::string(kind) + " ";
    for (const std::string& call : standin::AnnotationDrawLog()) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

// Colour settings have 16 bits a channel and pictures 8, so the low byte is dropped: 40000 is
// 0x9C40 and becomes 0x9C. Alpha is always full, which leaves 0 free to mean no arrows.
uint32_t Argb(uint16_t r, uint16_t g, uint16_t b) { return 0xFF000000u | (r >> 8) << 16 | (g >> 8) << 8 | (b >> 8); }

int PixelsOf(const standin::Picture& picture, uint32_t argb) {
    int count = 0;
    // Only exact matches count; a pixel blended with its background would not.
    for (uint32_t p : picture.argb) count += p == argb ? 1 : 0;
    return count;
}

// Each path is drawn twice, once with each tool. Locked or hidden art gets no marks from either,
// while guides and clipping paths keep their start marks and lose the arrows. An open path takes
// the counter-clockwise colour even though this one turns clockwise.
TEST_F(ToolsTest, AnnotatorsMarkEditablePathsInTheirOrientationsColour) {
    gSettings->pvCWColor = ColourRGB16{0, 40000, 0};
    gSettings->pvCCWColor = ColourRGB16{0, 0, 50000};
    const uint32_t cw = Argb(0, 40000, 0), ccw = Argb(0, 0, 50000), red = 0xFFFF0000u, blue = 0xFF0000FFu;
    // On screen (y down) M 20 20 L 120 20 ... runs clockwise.
    constexpr const char* kClockwise = R"(d="M 20 20 L 120 20 L 120 120 L 20 120 Z")";
    constexpr const char* kAnticlockwise = R"(d="M 20 20 L 20 120 L 120 120 L 120 20 Z")";
    constexpr const char* kOpen = R"(d="M 20 20 L 120 20 L 120 120 L 20 120")";
    struct Case {
        const char* name;
        // Both strings are spliced into a tag, so an added attribute has to begin with a space.
        std::string layerAttributes, path;
        uint32_t arrows;  // 0: none
        int blueSquares;  // -1: no start marks
    } cases[] = {
        {"clockwise closed", "", kClockwise, cw, 3},
        {"counter-clockwise closed", "", kAnticlockwise, ccw, 3},
        {"open, whatever its turn", "", kOpen, ccw, 1},
        {"locked path", "", std::string(kClockwise) + R"( plexant:locked="1")", 0, -1},
        {"hidden path", "", std::string(kClockwise) + R"( display="none")", 0, -1},
        {"guide: start marks only", "", std::string(kClockwise) + R"( plexant:guide="1")", 0, 3},
        {"clipping path: start marks only", "", std::string(kClockwise) + R"( plexant:clip="1")", 0, 3},
        {"on a locked layer", R"( plexant:locked="1")", kClockwise, 0, -1},
        {"on a hidden layer", R"( style="display:none")", kClockwise, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(R"(<g plexant:layer="1" plexant:title="Art")" + c.layerAttributes + "><path " + c.path +
             R"( fill="none" stroke="black"/></g>)");
        Choose(kStartTool);
        // Cleared after the tool is chosen and before drawing, so the log holds this one
        // annotator's calls.
        standin::ClearAnnotationDrawLog();
        const standin::Picture marks = standin::AnnotateView(PluginMain);
        if (c.blueSquares < 0) {
            EXPECT_TRUE(standin::AnnotationDrawLog().empty());
        } else {
            EXPECT_EQ(Calls("ellipse"), 2);
            EXPECT_EQ(Calls("rect"), c.blueSquares);
            // The first anchor, SVG (20, 20), is red; the next one is blue only on a closed path.
            EXPECT_EQ(marks.At(40, 40), red);
            // Pixel (240, 40) is SVG (120, 20): the second anchor of the clockwise path and the
            // last of the counter-clockwise one. Both are blue when the path is closed.
            EXPECT_EQ(marks.At(240, 40) == blue, c.blueSquares == 3);
        }
        Choose(kDirectionTool);
        standin::ClearAnnotationDrawLog();
        const standin::Picture arrows = standin::AnnotateView(PluginMain);
        if (c.arrows == 0) {
            EXPECT_TRUE(standin::AnnotationDrawLog().empty());
        } else {
            EXPECT_EQ(Calls("color"), 1);
            EXPECT_GT(Calls("line"), 8) << "arrowheads all along the 300 pt";
            // Eight strokes of about five pixels each; a wing from x 52 to 48 covers five columns.
            EXPECT_GT(PixelsOf(arrows, c.arrows), 8 * 5);
            EXPECT_EQ(PixelsOf(arrows, c.arrows == cw ? ccw : cw), 0);
        }
        // Leaves neither annotator on for the next case.
        ASSERT_EQ(standin::ChooseTool(PluginMain, kDirectionTool, standin::ToolChoice::Deselect), 0);
    }
}

TEST_F(ToolsTest, ArrowheadsSitOnThePathAtAnyZoom) {
    // View 2: an arrowhead needs 5 pixels of path before it and a segment after it.
    Load(R"(<g plexant:layer="1" plexant:title="Art">
              <path d="M 20 20 L 26 20" fill="none" stroke="black"/>
              <path d="M 20 60 L 26 60 L 32 60" fill="none" stroke="black"/>
            </g>)");
    Choose(kDirectionTool);
    standin::ClearAnnotationDrawLog();
    standin::AnnotateView(PluginMain);
    // One arrowhead, at the two-segment path's middle anchor, pixel (52, 120), its wings
    // 5 pixels back at 45 degrees.
    std::vector<std::string> lines;
    // The log also holds the colour call, which is left out of the comparison.
    for (const std::string& call : standin::AnnotationDrawLog())
        if (call.rfind("line ", 0) == 0) lines.push_back(call);
    // Five pixels at 45 degrees are 3.54 along each axis, rounded to 4, hence 48 and 116 or 124.
    // The single-segment path is 12 pixels long but has no segment after its end, so it gets no
    // arrowhead.
    EXPECT_EQ(lines, (std::vector<std::string>{"line 52,120 48,116", "line 52,120 48,124"}));

    // View 8: a circle of 3 pt across is 24 pixels across; every arrowhead's tip lies on it.
    Load(R"(<g plexant:layer="1" plexant:title="Art">
              <circle cx="50" cy="50" r="1.5" fill="none" stroke="black"/></g>)");
    // Only the view changes here. The direction tool is not chosen again, so its annotator has to
    // stay on for the new document.
    ASSERT_TRUE(standin::SetDocumentView(8, 0, kPageTop));
    standin::ClearAnnotationDrawLog();
    standin::AnnotateView(PluginMain);
    const double centre = 50 * 8;  // both view coordinates: x 8 * 50, y 8 * (400 - 350)
    int tips = 0;
    for (const std::string& call : standin::AnnotationDrawLog()) {
        int x = 0, y = 0, wx = 0, wy = 0;
        // Entries other than lines do not yield four numbers and are passed over.
        if (std::sscanf(call.c_str(), "line %d,%d %d,%d", &x, &y, &wx, &wy) != 4) continue;
        ++tips;
        // The radius is 1.5 x 8 = 12 pixels. Rounding a tip to whole pixels moves it by at most
        // half a pixel along each axis, about 0.71 in all, which the tolerance allows for.
        EXPECT_NEAR(std::hypot(x - centre, y - centre), 12, 0.75) << call;
        // A rounded diagonal wing of 4 by 4 pixels measures 5.66, still within 0.75 of 5.
        EXPECT_NEAR(std::hypot(wx - x, wy - y), 5, 0.75) << call;
    }
    // Without a minimum, an empty log would pass the loop above unnoticed.
    EXPECT_GE(tips, 2);
}

TEST_F(ToolsTest, AHostFailureEndsTheHandlerWithItsCodeAndLeavesNothingBehind) {
    Load(kClickFixture);
    constexpr hostsdk::HostError kFailure = hostsdk::FourCC("FAIL");
    // Host calls from successive stages of drawing: finding the art, checking its layer, reading
    // segments, flattening curves and converting to pixels. A failure at any of them has to come
    // back as the handler's own result.
    const char* drawing[] = {"AI Art Set Suite.MatchingArtSet", "AI Layer Suite.GetLayerEditable",
                             "AI Path Suite.GetPathSegments", "AI PathConstruction Suite.CurvesToPoints",
                             "AI Document View Suite.ArtworkPointToViewPoint"};
    for (const char* annotator : {kStartAnnotator, kDirectionAnnotator}) {
        Choose(annotator == kStartAnnotator ? kStartTool : kDirectionTool);
        for (const char* function : drawing) {
            SCOPED_TRACE(std::string(annotator) + ": " + function);
            // The start marks are not expected to flatten curves, so a failure set on that call
            // would not come back from their handler.
            if (annotator == kStartAnnotator && std::string(function).find("CurvesToPoints") != std::string::npos)
                continue;
            // Blocks may already be alive before the call, so they are compared with this count,
            // whereas no art set at all may remain.
            const int blocks = standin::LiveHostBlockCount();
            standin::FailCall(function, kFailure);
            EXPECT_EQ(standin::SendAnnotation(PluginMain, annotator, hostsdk::kSelectorDrawAnnotation), kFailure);
            EXPECT_EQ(standin::LiveArtSetCount(), 0);
            EXPECT_EQ(standin::LiveHostBlockCount(), blocks);
        }
    }
    // A failed hit test is the click's answer; the hit is released all the same.
    const RealPoint anchor3{50, kPageTop - 90};
    standin::FailCall("AI Hit Test Suite.GetHitData", kFailure);
    const int released = standin::CallCount("AI Hit Test Suite.ReleaseHit");
    EXPECT_EQ(Click(kStartTool, anchor3), kFailure);
    EXPECT_EQ(standin::CallCount("AI Hit Test Suite.ReleaseHit"), released + 1);
    // The original anchors written out in document coordinates: SVG (20, 20) is (20, 380).
    EXPECT_EQ(Order(Art()[0], {{20, 380}, {80, 380}, {90, 340}, {50, 310}, {10, 340}}), "01234");
}

}  // namespace
}  // namespace plexant::testing
