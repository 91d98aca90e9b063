// Geometry run through the host: another plug-in's menu command, the
// offset action, the outline stroke and the pathfinder effects.
#include "art/host_art_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/errors.h"
#include "support/document_fixture.h"

namespace plexant::testing {
namespace {

// A sibling plug-in that records what it was sent.
struct SiblingCall {
    // Held as strings of their own, so a record stays readable after the call that delivered the
    // pointers has returned.
    std::string caller, selector;
    hostsdk::MenuMessage message;
};
// Global because SiblingMain is a plain function pointer with no context argument. SetUp clears it
// so that a test counts only its own calls.
std::vector<SiblingCall> gSiblingCalls;
int32_t gSiblingAnswer = 0;
// Only the address matters: it gives the sibling a unique, non-null identity that differs from any
// real plug-in reference.
char gSiblingAnchor;

// Casts the message to MenuMessage without looking at the selector, so it may only be registered
// where menu messages arrive. The message is copied into the log, and the return value is whatever
// the test put in gSiblingAnswer.
int32_t SiblingMain(const char* caller, const char* selector, void* message) noexcept {
    gSiblingCalls.push_back({caller, selector, *static_cast<hostsdk::MenuMessage*>(message)});
    return gSiblingAnswer;
}

hostsdk::PluginRef SiblingRef() { return reinterpret_cast<hostsdk::PluginRef>(&gSiblingAnchor); }

// Keeps the sibling's log and answer from leaking between tests, and unhooks its entry point
// afterwards.
class HostOperationsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        gSiblingCalls.clear();
        gSiblingAnswer = 0;
    }
    void TearDown() override {
        // Unhooked before the base teardown, so nothing done there can still reach SiblingMain.
        // Tests that did not register it pass through here as well.
        standin::SetPluginMain(SiblingRef(), nullptr);
        DocumentTest::TearDown();
    }
};

TEST_F(HostOperationsTest, MenuCommandGoesToTheOwnerOfTheNamedItem) {
    hostsdk::MenuItemHandle item = nullptr;
    ASSERT_EQ(sAIMenu->AddMenuItem(SiblingRef(), "Plexant Trace", "Export Document", "Trace", 0, &item), 0);
    standin::SetPluginMain(SiblingRef(), SiblingMain);

    // No item of this name was added here, so the lookup fails and the sibling's entry point must
    // stay untouched.
    EXPECT_EQ(InvokeHostMenuCommand("Plexant Import Plot File", "AI Menu", "AI Go"), FileNotFound);
    EXPECT_EQ(InvokeHostMenuCommand("plexant trace", "AI Menu", "AI Go"), FileNotFound);  // case counts
    EXPECT_TRUE(gSiblingCalls.empty());

    ASSERT_EQ(InvokeHostMenuCommand("Plexant Trace", "AI Menu", "AI Go"), 0);
    // The log was empty after the two refusals, so a size of 1 means that the successful command
    // sent exactly one message.
    ASSERT_EQ(gSiblingCalls.size(), 1u);
    EXPECT_EQ(gSiblingCalls[0].caller, "AI Menu");
    EXPECT_EQ(gSiblingCalls[0].selector, "AI Go");
    EXPECT_EQ(gSiblingCalls[0].message.menuItem, item);
    EXPECT_EQ(gSiblingCalls[0].message.d.pluginRef, SiblingRef());

    // A non-zero answer from the sibling comes back unchanged as the command's own result.
    gSiblingAnswer = hostsdk::FourCC("oops");
    EXPECT_EQ(InvokeHostMenuCommand("Plexant Trace", "AI Menu", "AI Go"), hostsdk::FourCC("oops"));

    // A fresh header has each of its four checked fields zero or null, so nothing stale can travel
    // with a message that is only partly filled in.
    const hostsdk::MessageData zero = NewHostMessageHeader();
    EXPECT_EQ(zero.check, 0u);
    EXPECT_EQ(zero.pluginRef, nullptr);
    EXPECT_EQ(zero.globals, nullptr);
    EXPECT_EQ(zero.basicSuite, nullptr);
}

TEST_F(HostOperationsTest, OffsetGrowsTheSelectionAndDropsPathsItWouldCollapse) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <rect x="100" y="100" width="20" height="20" fill="#000" plexant:selected="1"/>
            </g>)");
    // The offset applies on both sides: 20 + 2 + 2 gives a width of 24.
    ASSERT_EQ(OffsetSelection(2, "<kMiterJoinType>", 4), 0);
    const auto grown = Children(Root(Layer(0)));
    ASSERT_EQ(grown.size(), 2u);
    hostsdk::RealRect a{}, b{};
    ASSERT_EQ(sAIArt->GetArtBounds(grown[0], &a), 0);
    ASSERT_EQ(sAIArt->GetArtBounds(grown[1], &b), 0);
    // Taking the larger of the two widths avoids relying on the order in which the offset path and
    // the other child are stacked.
    EXPECT_NEAR(std::max(a.right - a.left, b.right - b.left), 24, 0.01);

    // The square is 2 wide. An offset of -2 must leave no child at all, while -1.9 must still
    // leave one. The first element spells out its type so that the second can be a bare brace
    // list.
    for (auto [offset, kept] : {std::pair{-2.0f, 0u}, {-1.9f, 1u}}) {
        Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
                  <rect x="100" y="100" width="2" height="2" fill="#000" plexant:selected="1"/>
                </g>)");
        // The call answers 0 in both cases: dropping a path is a normal result, not an error.
        ASSERT_EQ(OffsetSelection(offset, "<kRoundJoinType>", 4), 0) << offset;
        EXPECT_EQ(Children(Root(Layer(0))).size(), kept) << offset;
    }
}


TEST_F(HostOperationsTest, PathfinderResultsAndUntouchedSourcesStaySelected) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <rect width="10" height="10" fill="red" plexant:selected="1"/>
              <rect x="5" y="5" width="10" height="10" fill="blue" plexant:selected="1"/>
              <text x="50" y="50" plexant:selected="1">Keep</text>
              <rect x="80" width="10" height="10" fill="green"/>
            </g>)");
    // The two overlapping squares differ in fill, so merging keeps two separate shapes. The
    // selected text is no shape to merge, and the green square is not selected.
    ASSERT_EQ(MergeSelection(), 0);
    int selectedShapes = 0, texts = 0;
    for (hostsdk::ArtHandle art : Children(Root(Layer(0)))) {
        const bool selected = Attr(art, hostsdk::kArtSelected);
        // Text has to be tested before position: it starts near x = 50, so it would otherwise be
        // counted among the merged shapes.
        if (Type(art) == hostsdk::kTextArt) {
            ++texts;
            EXPECT_TRUE(selected);
        } else if (Left(art) >= 80) {
            EXPECT_FALSE(selected);  // never part of it
        } else {
            selectedShapes += selected ? 1 : 0;
        }
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(selectedShapes, 2);
    // Art sets opened during the operation must be released by its end; the failure cases check
    // the same.
    EXPECT_EQ(standin::LiveArtSetCount(), 0);
}

TEST_F(HostOperationsTest, PathfinderFailuresAreNamedAndUniteOfOneDoesNothing) {
    constexpr const char* kTwo = R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <rect width="10" height="10" fill="red" plexant:selected="1"/>
              <rect x="5" y="5" width="10" height="10" fill="blue" plexant:selected="1"/></g>)";
    Load(
        R"(<g inkscape:groupmode="layer" inkscape:label="Art"><rect width="10" height="10" plexant:selected="1"/></g>)");
    // The snapshot is taken after loading and before the call, so any change to the document shows
    // up as a difference.
    const standin::Document before = standin::CurrentDocument().Snapshot();
    ASSERT_EQ(UniteSelection(), 0);
    std::string difference;
    EXPECT_TRUE(standin::SameDocument(before, standin::CurrentDocument(), &difference)) << difference;
    // With a single selected path the effect is not even called, so an unchanged document does not
    // depend on what the host would do with it.
    EXPECT_EQ(standin::CallCount("AI Pathfinder Suite.DoUniteEffect"), 0);

    // An operation number of no effect is a mistake, never a success.
    hostsdk::PathfinderData data = PathfinderOptions();
    EXPECT_EQ(RunPathfinderEffect(13, &data), UnknownError);
    EXPECT_EQ(RunPathfinderEffect(-1, &data), UnknownError);
    // After two refused calls the options still hold their initial values, and no art list has
    // been attached.
    EXPECT_EQ(data.precision, 10.0f);
    EXPECT_EQ(data.trapThickness, gSettings->trapSize);
    EXPECT_EQ(data.artList, nullptr);

    // Out of memory is reported like any failure, not turned into a silent cancel.
    struct Case {
        const char* function;
        hostsdk::HostError injected;
        int32_t (*operation)();
    } cases[] = {
        {"AI Pathfinder Suite.DoMergeEffect", hostsdk::kOutOfMemoryError, MergeSelection},
        {"AI Pathfinder Suite.DoTrimEffect", hostsdk::kBadParameterError, TrimSelection},
        {"AI Pathfinder Suite.DoTrapEffect", hostsdk::kOutOfMemoryError, TrapSelection},
        {"AI Pathfinder Suite.DoUniteEffect", hostsdk::kOutOfMemoryError, UniteSelection},
        {"AI Art Set Suite.SelectedArtSet", hostsdk::kBadParameterError, MergeSelection},
        {"AI Art Set Suite.IndexArtSet", hostsdk::kBadParameterError, MergeSelection},
        {"AI Document Suite.RedrawDocument", hostsdk::kBadParameterError, MergeSelection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        // Loaded anew for each case, since the operation before it may have altered the document
        // ahead of its failure.
        Load(kTwo);
        standin::FailCall(c.function, c.injected);
        // The injected code must come back as it is. This includes the redraw, whose failure is
        // reported too.
        EXPECT_EQ(c.operation(), c.injected);
        EXPECT_EQ(standin::LiveArtSetCount(), 0);
    }
    Load(kTwo);
    // A cancel by the user has its own code, distinct from the host errors above, and must release
    // its art sets as well.
    standin::SetUserCancelAfter(1);
    EXPECT_EQ(MergeSelection(), UserCanceled);
    EXPECT_EQ(standin::LiveArtSetCount(), 0);
}

// The width the outline was made with shows in its area: a 10 pt line of
// width w outlines to 10 w with butt caps.
TEST_F(HostOperationsTest, StrokesAreOutlinedNoThinnerThanAHundredthOfAPoint) {
    struct Case {
        const char* stroke;
        double area;  // 0: left as it was
    } cases[] = {
        {R"(stroke="black" stroke-width="0.001")", 0.1},
        {R"(stroke="black" stroke-width="0.01")", 0.1},
        {R"(stroke="black" stroke-width="2")", 20},
        {R"(stroke="none")", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stroke);
        Load(std::string(R"(<g inkscape:groupmode="layer" inkscape:label="Art"><path d="M0,0 H10" fill="none" )") +
             c.stroke + R"( plexant:selected="1"/></g>)");
        ASSERT_EQ(OutlineSelectedStrokes(), 0);
        const auto art = Children(Root(Layer(0)));
        ASSERT_EQ(art.size(), 1u);
        // Without a stroke there is nothing to outline, so the path keeps its missing fill and the
        // checks on a finished outline do not apply.
        if (c.area == 0) {
            EXPECT_FALSE(Style(art[0]).fillPaint);
            continue;
        }
        EXPECT_TRUE(Style(art[0]).fillPaint);
        EXPECT_FALSE(Style(art[0]).strokePaint);
        // The tolerance is relative. A width of 0.001 must be raised to 0.01, giving 10 x 0.01 =
        // 0.1; left as it was, it would give 0.01 and fail by far.
        EXPECT_NEAR(AreaOf(art[0]), c.area, c.area * 1e-3);
        EXPECT_TRUE(Attr(art[0], hostsdk::kArtSelected));
    }

    // The outlines blend with everything below them again.
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <rect width="10" height="10" fill="red" stroke="black" plexant:isolated="1" plexant:selected="1"/></g>)");
    ASSERT_EQ(OutlineSelectedStrokes(), 0);
    int paths = 0;
    for (hostsdk::ArtHandle art : ShapesBelow(Root(Layer(0)))) {
        // Starts out true so that a call which leaves it unwritten fails the check.
        bool isolated = true;
        ASSERT_EQ(sAIBlendStyle->GetIsolated(art, &isolated), 0);
        EXPECT_FALSE(isolated);
        ++paths;
    }
    // The count also ensures that the loop above really looked at something.
    EXPECT_EQ(paths, 2);  // the fill and the stroke's outline
}

}  // namespace
}  // namespace plexant::testing
