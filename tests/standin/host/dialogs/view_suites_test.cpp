// The document view, hit tests, the annotator drawer and its invalidated
// rectangles, and tool choice as the host makes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dialogs/room.h"
#include "host/document/art_handles.h"
#include "host/document/document.h"
#include "host/files/room.h"
#include "host/runtime/room.h"
#include "standin/host/host_fixture.h"

namespace {

using namespace hostsdk;
using standin::CurrentDocument;
using standin::Document;

// A stand-in plug-in that records its tool messages and draws on annotation.
std::vector<std::string> gCalls;
// Stands in for the plug-in's entry point in two kinds of test. Each message is logged as
// "caller/selector"; for an annotation it also draws a fixed box and line that the test then looks
// for in the picture.
int32_t RecordingMain(const char* caller, const char* selector, void* message) noexcept {
    gCalls.push_back(std::string(caller) + "/" + selector);
    // The caller is a C string, so it is compared by content through std::string, not by address.
    if (std::string(caller) != kCallerAnnotation) return 0;
    auto* m = static_cast<AnnotatorMessage*>(message);
    const void* suite = nullptr;
    standin::GetBasicSuite()->AcquireSuite(AIAnnotatorDrawerSuite::kName, AIAnnotatorDrawerSuite::kVersion, &suite);
    const auto* drawer = static_cast<const AIAnnotatorDrawerSuite*>(suite);
    // Colour channels run to 65535, so this is full red, 0xFFFF0000 in the finished picture.
    const AnnotatorColor red{65535, 0, 0};
    drawer->SetColor(m->drawer, &red);
    const IntRect box{10, 20, 19, 29};
    drawer->DrawRect(m->drawer, &box, true);
    const IntPoint a{100, 100}, b{150, 100};
    drawer->DrawLine(m->drawer, &a, &b);
    // Gives back the suite acquired above, under the same name and version.
    standin::GetBasicSuite()->ReleaseSuite(AIAnnotatorDrawerSuite::kName, AIAnnotatorDrawerSuite::kVersion);
    return 0;
}

class ViewTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        gCalls.clear();
        views = Acquire<AIDocumentViewSuite>();
        hits = Acquire<AIHitTestSuite>();
        ASSERT_EQ(views->GetNthDocumentView(0, &view), kNoError);
    }
    // Wraps the body in a page of 200 x 200 pt and makes it the current document, but only once it
    // has parsed. A failed assertion leaves this helper alone, so the calling test still runs on
    // with the old document.
    void Load(const std::string& body) {
        Document doc;
        std::string error;
        ASSERT_TRUE(standin::ReadSvg("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:plexant=\"urn:plexant:document\" "
                                     "width=\"200pt\" height=\"200pt\" viewBox=\"0 0 200 200\">" + body + "</svg>",
                                     &doc, &error))
            << error;
        CurrentDocument() = std::move(doc);
    }
    // Takes one hit through its whole life: test, read, release, then a check that the released
    // handle is refused. A miss also yields a handle, with type kNoHitType, and it is released in
    // the same way.
    HitData Hit(float h, float v, int32_t request) {
        HitHandle hit = nullptr;
        const RealPoint p{h, v};
        EXPECT_EQ(hits->HitTest(nullptr, &p, request, &hit), kNoError);
        HitData data{};
        EXPECT_EQ(hits->GetHitData(hit, &data), kNoError);
        EXPECT_EQ(hits->ReleaseHit(hit), kNoError);
        HitData gone{};
        EXPECT_EQ(hits->GetHitData(hit, &gone), kBadParameterError) << "released";
        return data;
    }

    const AIDocumentViewSuite* views = nullptr;
    const AIHitTestSuite* hits = nullptr;
    DocumentViewHandle view = nullptr;
};

TEST_F(ViewTest, ViewPointsFollowTheZoomAndTheTopLeftPoint) {
    Load("");
    RealRect bounds{};
    ASSERT_EQ(views->GetDocumentViewBounds(view, &bounds), kNoError);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 200) << "the page's top-left corner at first";
    // Zoom 2 with the artwork point (10, 100) at the view's top left. View h is (h - 10) * 2 and
    // view v is (100 - v) * 2, so (20, 90) lands on (20, 20). The result is rounded: 10.3 gives
    // 0.6, which becomes 1.
    ASSERT_TRUE(standin::SetDocumentView(2, 10, 100));
    const struct {
        RealPoint artwork;
        IntPoint view;
    } cases[] = {{{10, 100}, {0, 0}}, {{20, 90}, {20, 20}}, {{0, 120}, {-20, -40}}, {{10.3f, 100}, {1, 0}}};
    for (const auto& c : cases) {
        IntPoint p{};
        ASSERT_EQ(views->ArtworkPointToViewPoint(view, &c.artwork, &p), kNoError);
        EXPECT_EQ(p.h, c.view.h);
        EXPECT_EQ(p.v, c.view.v);
    }
    // The way back divides by the zoom: 10 + 400 / 2 = 210 and 100 - 300 / 2 = -50.
    const IntPoint pixel{400, 300};
    RealPoint back{};
    ASSERT_EQ(views->ViewPointToArtworkPoint(view, &pixel, &back), kNoError);
    EXPECT_EQ(back.h, 210);
    EXPECT_EQ(back.v, -50);
    ASSERT_EQ(views->GetDocumentViewBounds(view, &bounds), kNoError);
    // The view is 800 by 600 pixels, so at zoom 2 it shows 400 by 300 pt: 10 + 400 = 410 and 100 -
    // 300 = -200.
    EXPECT_EQ(bounds.right, 410);
    EXPECT_EQ(bounds.bottom, -200);
    // A zoom of 0 is refused; view points could not be turned back into artwork points with it.
    EXPECT_FALSE(standin::SetDocumentView(0, 0, 0));
    // There is a single view, number 0.
    EXPECT_EQ(views->GetNthDocumentView(1, &view), kBadParameterError);
}

TEST_F(ViewTest, HitTestFindsTheTopmostEditableArtByAnchorCurveAndFill) {
    // SVG y runs down: the squares' document tops are at 200 - y.
    Load(R"(<g plexant:layer="1" plexant:title="L">
              <rect x="0" y="100" width="50" height="50" fill="red"/>
              <rect x="20" y="100" width="50" height="50" fill="none" stroke="black"/>
              <rect x="60" y="100" width="10" height="10" fill="blue" plexant:locked="1"/>
            </g>)");
    // The last element in the file lies on top, so the walk from the first child meets the locked
    // blue square, then the outlined one, then the red one.
    const auto top = CurrentDocument().FirstChild(CurrentDocument().GetLayer(CurrentDocument().NthLayer(0))->root);
    const auto outlined = CurrentDocument().NextSibling(top);
    const auto filled = CurrentDocument().NextSibling(outlined);
    struct Case {
        const char* name;
        float h, v;
        int32_t request;
        int32_t type;
        ArtHandle object;
        // -1 is what a fill hit or a miss reports; -2 is this table's own mark for a case whose
        // segment is not checked.
        int32_t segment;
    } cases[] = {
        {"anchor of the outlined square", 20.5f, 99.5f, kAnchorHitRequest, kAnchorHitType,
         standin::detail::ToHandle(outlined), 0},
        {"anchors only: nothing on a curve", 35, 100, kAnchorHitRequest, kNoHitType, nullptr, -1},
        {"curve of the outlined square", 35, 101, kAnyHitRequest, kCurveHitType, standin::detail::ToHandle(outlined),
         -2},
        {"inside the unfilled square: the red fill below", 30, 75, kAnyHitRequest, kFillHitType,
         standin::detail::ToHandle(filled), -1},
        {"the locked square in front is passed over", 65, 99, kAnyHitRequest, kCurveHitType,
         standin::detail::ToHandle(outlined), 0},
        {"nothing", 150, 10, kAnyHitRequest, kNoHitType, nullptr, -1},
    };
    // In the locked case, (65, 99) lies inside the blue square, which is skipped. The outlined
    // square's top edge at 100 is 1 pt away and its corner at (70, 100) about 5, so the answer is
    // a curve and not an anchor.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HitData d = Hit(c.h, c.v, c.request);
        EXPECT_EQ(d.type, c.type);
        EXPECT_EQ(d.object, c.object);
        if (c.segment != -2) {
            EXPECT_EQ(d.segment, c.segment);
        }
    }
    // The tolerance is 3 view pixels: zoomed in 10 times, 1 pt away misses.
    ASSERT_TRUE(standin::SetDocumentView(10, 0, 200));
    EXPECT_EQ(Hit(21, 100, kAnchorHitRequest).type, kNoHitType);
    // 0.2 pt is 2 pixels at this zoom and still within the tolerance, while the 1 pt above is 10
    // pixels.
    EXPECT_EQ(Hit(20.2f, 100, kAnchorHitRequest).type, kAnchorHitType);
    HitHandle hit = nullptr;
    const RealPoint p{0, 0};
    EXPECT_EQ(hits->HitTest(nullptr, &p, 7, &hit), kBadParameterError);
}

TEST_F(ViewTest, AnnotationsDrawOverTheViewAndInvalidationsAreKept) {
    Load(R"(<g plexant:layer="1" plexant:title="L"><rect x="50" y="50" width="20" height="20" fill="red"/></g>)");
    const auto* annotators = Acquire<AIAnnotatorSuite>();
    AnnotatorHandle mine = nullptr, idle = nullptr;
    ASSERT_EQ(annotators->AddAnnotator(standin::GetPluginRef(), "Mine", &mine), kNoError);
    ASSERT_EQ(annotators->AddAnnotator(standin::GetPluginRef(), "Idle", &idle), kNoError);
    ASSERT_EQ(annotators->SetAnnotatorActive(idle, false), kNoError);
    int drew = 0;
    // Sends the draw message to RecordingMain for the active annotator and returns the finished
    // view as a picture. The points checked below are view pixels: (15, 25) is inside the filled
    // box and (125, 100) on the line.
    const standin::Picture picture = standin::AnnotateView(RecordingMain, &drew);
    EXPECT_EQ(drew, 1) << "only the active annotator";
    EXPECT_EQ(gCalls, std::vector<std::string>{"AI Annotation/AI Draw"});
    EXPECT_EQ(picture.width, 800);
    EXPECT_EQ(picture.At(15, 25), 0xFFFF0000u) << "the filled rectangle";
    EXPECT_EQ(picture.At(125, 100), 0xFFFF0000u) << "the line";
    // At zoom 1 the square's left edge runs down the view at h = 50 from v = 50 to 70, so this
    // pixel lies on it.
    EXPECT_NE(picture.At(50, 60), 0xFFFFFFFFu) << "the art's outline under the annotations";
    EXPECT_EQ(picture.At(300, 300), 0xFFFFFFFFu);
    // The log keeps the drawing calls in the order they were made, with the coordinates as they
    // were passed.
    const std::vector<std::string> log = {"color 65535,0,0", "rect 10,20 19,29 fill", "line 100,100 150,100"};
    EXPECT_EQ(standin::AnnotationDrawLog(), log);

    const IntRect dirty{1, 2, 30, 40};
    ASSERT_EQ(annotators->InvalidateAnnotationRect(view, &dirty), kNoError);
    ASSERT_EQ(standin::InvalidatedViewRects().size(), 1u);
    EXPECT_EQ(standin::InvalidatedViewRects()[0].right, 30);
    // Without a view the rectangle is refused.
    EXPECT_EQ(annotators->InvalidateAnnotationRect(nullptr, &dirty), kBadParameterError);
}

TEST_F(ViewTest, ChoosingAToolDeselectsThePreviousOne) {
    const auto* tools = Acquire<AIToolSuite>();
    ToolHandle a = nullptr, b = nullptr;
    ASSERT_EQ(tools->AddTool(standin::GetPluginRef(), "Start Point Tool", "T", "t", 0, 0, 0, 0, 0, &a), kNoError);
    ASSERT_EQ(tools->AddTool(standin::GetPluginRef(), "Cut Direction Tool", "T", "t", 0, 0, 0, 0, 0, &b), kNoError);
    EXPECT_EQ(standin::ChooseTool(RecordingMain, "Start Point Tool", standin::ToolChoice::Select), 0);
    // Choosing the tool that is already current sends Reselect instead of a second Select.
    EXPECT_EQ(standin::ChooseTool(RecordingMain, "Start Point Tool", standin::ToolChoice::Select), 0);
    // A change of tool sends two messages: Deselect for the old tool first, then Select for the
    // new one.
    EXPECT_EQ(standin::ChooseTool(RecordingMain, "Cut Direction Tool", standin::ToolChoice::Select), 0);
    // The Start Point Tool is no longer current, so this succeeds without sending a message. That
    // is why five choices give five messages although the change of tool took two.
    EXPECT_EQ(standin::ChooseTool(RecordingMain, "Start Point Tool", standin::ToolChoice::Deselect), 0);
    EXPECT_EQ(standin::ChooseTool(RecordingMain, "Cut Direction Tool", standin::ToolChoice::Deselect), 0);
    const std::vector<std::string> expected = {"AI Tool/AI Select", "AI Tool/AI Reselect", "AI Tool/AI Deselect",
                                               "AI Tool/AI Select", "AI Tool/AI Deselect"};
    EXPECT_EQ(gCalls, expected);
    EXPECT_EQ(standin::CurrentToolName(), "");
    // No tool of this name was added, so the choice fails.
    EXPECT_EQ(standin::ChooseTool(RecordingMain, "Pen", standin::ToolChoice::Select), standin::kMenuCommandNotFound);
}

}  // namespace
