// Selection sets, tree walks, attribute changes over trees and lists, and the
// selection bracket around host operations.
#include "art/art_sets.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/dialogs/room.h"
#include "shell/errors.h"
#include "shell/progress.h"
#include "support/document_fixture.h"

namespace plexant::testing {
namespace {

using hostsdk::ArtHandle;
using hostsdk::ArtSetHandle;

// Layer "Art" from the top: a group of (a group of two rects, a rect), a
// compound path, a selected compound path, a selected rect; below it the
// hidden layer "Hidden" with a selected rect.
constexpr const char* kDrawing = R"(<g inkscape:groupmode="layer" inkscape:label="Hidden" style="display:none">
      <rect x="200" width="5" height="5" plexant:selected="1"/>
    </g>
    <g inkscape:groupmode="layer" inkscape:label="Art">
      <rect x="90" width="5" height="5" plexant:selected="1"/>
      <path d="M0,0 H5 V5 Z M10,10 H15 V15 Z" plexant:selected="1"/>
      <path d="M20,0 H25 V5 Z M30,10 H35 V15 Z"/>
      <g><g><rect width="5" height="5"/><rect x="10" width="5" height="5"/></g><rect x="20" width="5" height="5"/></g>
    </g>)";

// Loads the drawing above for each test and keeps the four top objects of the layer "Art", so the
// tests can name them by position.
class ArtSetsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        Load(kDrawing);
        ASSERT_EQ(LayerCount(), 2);
        // Layers and children are listed from the top down, while the drawing is written from the
        // bottom up. So Layer(0) is "Art", the last one written, and top[0] is the group written
        // last within it.
        top = Children(Root(Layer(0)));
        // Asserted because the tests index top[0] to top[3] without a check of their own.
        ASSERT_EQ(top.size(), 4u);
    }

    // Collects what NextArtInTree yields below the root; the root itself is where the walk starts
    // and is not in the result. The same variable goes in as the current object and comes out as
    // the next, with null at the end. The limit of 100 steps keeps a walk that never ends from
    // hanging the test.
    static std::vector<ArtHandle> Walk(ArtHandle root) {
        std::vector<ArtHandle> seen;
        ArtHandle art = root;
        for (int guard = 0; guard < 100; ++guard) {
            EXPECT_EQ(NextArtInTree(root, art, &art), 0);
            if (art == nullptr) break;
            seen.push_back(art);
        }
        return seen;
    }
    // Asks for the count first and sizes the result by it, so each index passed to the host lies
    // within the set.
    static std::vector<ArtHandle> SetContent(ArtSetHandle set) {
        int32_t count = 0;
        EXPECT_EQ(sAIArtSet->CountArtSet(set, &count), 0);
        std::vector<ArtHandle> out(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) EXPECT_EQ(sAIArtSet->IndexArtSet(set, i, &out[static_cast<size_t>(i)]), 0);
        return out;
    }
    // The first flag is the mask and the second the value, so only the selection bit changes and
    // the locked and hidden bits stay as they are.
    static void Select(ArtHandle art, bool on) {
        ASSERT_EQ(sAIArt->SetArtUserAttr(art, hostsdk::kArtSelected, on ? hostsdk::kArtSelected : 0), 0);
    }

    std::vector<ArtHandle> top;  // group, compound 2, compound 1, selected path
};

// A parent comes before its children, and upper siblings before lower ones. The layer's total of
// 12 is made of the 4 top objects, the group's 2 children, the inner group's 2 rects and 2 members
// in each of the two compound paths.
TEST_F(ArtSetsTest, NextArtInTreeWalksPreOrderBelowTheRootOnly) {
    const ArtHandle group = top[0];
    const auto inner = Children(group);  // the rect painted last, then the group of two
    ASSERT_EQ(inner.size(), 2u);
    const auto pair = Children(inner[1]);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(Walk(group), (std::vector<ArtHandle>{inner[0], inner[1], pair[0], pair[1]}));
    // A subtree's walk climbs no higher than its root, even where the root has siblings.
    EXPECT_EQ(Walk(inner[1]), (std::vector<ArtHandle>{pair[0], pair[1]}));
    // A plain path has nothing below it, so the walk ends at once, although the path is itself
    // part of a larger tree.
    EXPECT_TRUE(Walk(top[3]).empty());
    // The whole layer, compound members included.
    EXPECT_EQ(Walk(Root(Layer(0))).size(), 12u);
}

TEST_F(ArtSetsTest, SelectedSetsFollowTheirQueries) {
    ArtSetHandle set = nullptr;
    int32_t count = -1;
    ASSERT_EQ(GetSelectedArtSet(&set, &count), 0);
    // The five include the rect on the hidden layer: the query goes by the selection flag and not
    // by what is visible.
    EXPECT_EQ(count, 5);  // the selected compound path with its two members, and both selected rects
    // Each set is disposed before the variable is filled again, as the host keeps a set alive
    // until then. The count of live sets at the end would show one that was forgotten.
    ASSERT_EQ(DisposeArtSet(&set), 0);

    // The same selection gives 4 here, because the compound path itself is left out while its two
    // members still count as paths.
    ASSERT_EQ(GetSelectedPathSet(&set, &count), 0);
    EXPECT_EQ(count, 4);
    ASSERT_EQ(DisposeArtSet(&set), 0);
    EXPECT_EQ(CountSelectedPaths(), 4);

    // Compound paths by their first member: top[2]'s first member is selected
    // (it counts although the compound itself is not); top[1] has only its
    // second member selected.
    Select(top[2], false);
    // The member is selected after its compound path has been deselected, so the outcome does not
    // depend on whether deselecting reached the members too.
    Select(Children(top[2])[0], true);
    Select(Children(top[1])[1], true);
    ASSERT_EQ(GetSelectedCompoundPathSet(&set, &count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(SetContent(set), std::vector<ArtHandle>{top[2]});
    ASSERT_EQ(DisposeArtSet(&set), 0);
    EXPECT_EQ(standin::LiveArtSetCount(), 0);
}

TEST_F(ArtSetsTest, FailuresDisposeTheSetAndReachTheCaller) {
    struct Case {
        const char* call;
        int (*run)();
    };
    // Each row pairs a host call with a function that goes through it, so that failing the one
    // call breaks that function midway, at a point where it may already hold a set.
    const Case cases[] = {
        {"AI Art Set Suite.CountArtSet", [] { return CountSelectedPaths(); }},
        {"AI Art Set Suite.MatchingArtSet", [] { return CountSelectedPaths(); }},
        {"AI Art Set Suite.IndexArtSet", [] {
             // The list is freed whatever the result, since some entries may have been added
             // before the failure.
             ArtList list;
             const int32_t code = ListSelectedObjects(&list);
             FreeArtList(&list);
             return code;
         }},
        {"AI Art Set Suite.SelectedArtSet", [] { return DeselectAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        standin::FailCall(c.call, hostsdk::kOutOfMemoryError);
        // The value returned by the function is dropped here, so the code can only come from an
        // error that was raised and then caught.
        const int32_t code = CatchErrors([&] { c.run(); });
        EXPECT_EQ(code, hostsdk::kOutOfMemoryError);
        EXPECT_EQ(standin::LiveArtSetCount(), 0);
        // Code 0 lifts the failure again, so the next row meets just its own.
        standin::FailCall(c.call, 0);
    }
    ArtSetHandle set = nullptr;
    // Starts at 7 to show that a failed query writes 0 to the count instead of leaving the old
    // value, which a caller might take for a real number of objects.
    int32_t count = 7;
    standin::FailCall("AI Art Set Suite.SelectedArtSet", hostsdk::kOutOfMemoryError);
    EXPECT_EQ(GetSelectedArtSet(&set, &count), hostsdk::kOutOfMemoryError);
    EXPECT_EQ(set, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(standin::LiveArtSetCount(), 0);
}

// Disposing sets the caller's handle to null, so a second call finds nothing to do and returns 0.
// Clean-up code can therefore run without asking whether a set was ever made.
TEST_F(ArtSetsTest, DisposeArtSetIsSafeTwiceAndOnNone) {
    ArtSetHandle set = nullptr;
    EXPECT_EQ(DisposeArtSet(&set), 0);
    EXPECT_EQ(DisposeArtSet(nullptr), 0);
    int32_t count = 0;
    ASSERT_EQ(GetSelectedArtSet(&set, &count), 0);
    ASSERT_EQ(DisposeArtSet(&set), 0);
    EXPECT_EQ(set, nullptr);
    EXPECT_EQ(DisposeArtSet(&set), 0);
    EXPECT_EQ(standin::LiveArtSetCount(), 0);
}

TEST_F(ArtSetsTest, SelectArtInSetSkipsDeletedHiddenAndHiddenLayerArt) {
    ArtSetHandle set = nullptr;
    ASSERT_EQ(sAIArtSet->NewArtSet(&set), 0);
    const ArtHandle onHiddenLayer = Children(Root(Layer(1)))[0];
    const ArtHandle pairGroup = Children(top[0])[1];
    const auto pair = Children(pairGroup);
    // One object for each reason to be skipped: top[3] will be deleted, the next lies on the
    // hidden layer, top[1] will be hidden itself, and the pair will be hidden through its parent
    // group.
    for (ArtHandle art : {top[3], onHiddenLayer, top[1], pair[0], pair[1]})
        ASSERT_EQ(sAIArtSet->AddArtToArtSet(set, art), 0);
    // Starts from an empty selection, so that what is selected later comes from SelectArtInSet
    // alone.
    ASSERT_EQ(DeselectAll(), 0);
    EXPECT_EQ(CountSelectedPaths(), 0);
    ASSERT_EQ(sAIArt->SetArtUserAttr(top[1], hostsdk::kArtHidden, hostsdk::kArtHidden), 0);
    ASSERT_EQ(sAIArt->SetArtUserAttr(pairGroup, hostsdk::kArtHidden, hostsdk::kArtHidden), 0);
    // Deleted after it was added, so the set still has an entry for it. SelectArtInSet must pass
    // over such an entry and not fail on it, which is why 0 is expected below.
    ASSERT_EQ(sAIArt->DisposeArt(top[3]), 0);

    ASSERT_EQ(SelectArtInSet(set), 0);
    ArtSetHandle selected = nullptr;
    int32_t count = 0;
    ASSERT_EQ(GetSelectedArtSet(&selected, &count), 0);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(DisposeArtSet(&selected), 0);
    // Shown again, they are selected again.
    ASSERT_EQ(sAIArt->SetArtUserAttr(pairGroup, hostsdk::kArtHidden, 0), 0);
    // The same set is used again without being refilled: skipped objects stay in it. Only the
    // parent group was shown again, so the pair is now selected while top[1], still hidden itself,
    // is not.
    ASSERT_EQ(SelectArtInSet(set), 0);
    EXPECT_TRUE(Attr(pair[0], hostsdk::kArtSelected));
    EXPECT_TRUE(Attr(pair[1], hostsdk::kArtSelected));
    EXPECT_FALSE(Attr(top[1], hostsdk::kArtSelected));
    ASSERT_EQ(DisposeArtSet(&set), 0);
}

TEST_F(ArtSetsTest, ListsLeaveLayerGroupsOutAndAttributesCoverWholeTrees) {
    // Selects the layer's own group as well, so that there is a layer group for the list to leave
    // out.
    Select(Root(Layer(0)), true);
    ArtList list;
    // An entry left from before: the count of 5, and not 6, shows that listing empties the list
    // first.
    ASSERT_EQ(AppendToArtList(&list, top[0]), 0);  // cleared first
    ASSERT_EQ(ListSelectedObjects(&list), 0);
    ASSERT_EQ(list.count, 5);  // the compound path with its two members, both rects
    for (int32_t i = 0; i < list.count; ++i) EXPECT_NE(ArtListAt(list, i), Root(Layer(0)));
    // The valid indexes are 0 to 4. The index equal to the count gives null and does not read past
    // the end.
    EXPECT_EQ(ArtListAt(list, 5), nullptr);
    ASSERT_EQ(ListSelectedPaths(&list), 0);
    EXPECT_EQ(list.count, 4);

    // Setting the count to 0 empties the list but leaves its storage allocated, so the next
    // entries go in from the front. FreeArtList at the end gives the storage back.
    list.count = 0;
    ASSERT_EQ(AppendToArtList(&list, top[0]), 0);
    ASSERT_EQ(AppendToArtList(&list, top[1]), 0);
    // The list names just two roots, yet the lock must reach everything below them. top[3] is not
    // in the list and serves as the counter-check.
    ASSERT_EQ(SetAttrOverArtList(list, hostsdk::kArtLocked, hostsdk::kArtLocked), 0);
    for (ArtHandle art : Walk(top[0])) EXPECT_TRUE(Attr(art, hostsdk::kArtLocked));
    for (ArtHandle art : Children(top[1])) EXPECT_TRUE(Attr(art, hostsdk::kArtLocked));
    EXPECT_TRUE(Attr(top[0], hostsdk::kArtLocked));
    EXPECT_FALSE(Attr(top[3], hostsdk::kArtLocked));
    FreeArtList(&list);
    EXPECT_EQ(list.items, nullptr);
}

// WithSelectionKept remembers the selection, runs the operation and then selects what is left of
// it. The test takes it through success, two ways of cancelling and an error, and each time no set
// may stay alive.
TEST_F(ArtSetsTest, SelectionBracketReselectsSurvivorsAndHonoursCancel) {
    // Loading the drawing may already have caused redraws, so the count is taken first and one
    // more is expected.
    const int redraws = standin::CallCount("AI Document Suite.RedrawDocument");
    const ArtHandle path = top[3];
    const ArtHandle compound = top[2];
    // The operation deselects everything and disposes the path.
    const int32_t code = WithSelectionKept([&] {
        RaiseIfError(DeselectAll());
        RaiseIfError(sAIArt->DisposeArt(path));
    });
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(Attr(compound, hostsdk::kArtSelected));
    EXPECT_EQ(standin::CallCount("AI Document Suite.RedrawDocument"), redraws + 1);
    EXPECT_EQ(standin::LiveArtSetCount(), 0);

    standin::SetUserCancelAfter(1);
    // A cancel comes back as the result, and the selection is then not restored: the compound path
    // stays deselected as the operation left it.
    EXPECT_EQ(WithSelectionKept([] { RaiseIfError(DeselectAll()); }), UserCanceled);
    EXPECT_FALSE(Attr(compound, hostsdk::kArtSelected));
    EXPECT_EQ(standin::LiveArtSetCount(), 0);
    standin::SetUserCancelAfter(0);

    // A press on the Cancel of the host's progress display, which shows the step.
    SetHostProgressText("Processing (1 / 2)");
    standin::PressWhileBusy("Plexant Progress", 1, 1);
    EXPECT_EQ(WithSelectionKept([] {}), UserCanceled);
    EXPECT_EQ(standin::LiveArtSetCount(), 0);
    sAIUser->CloseProgress();

    // An error raised inside the operation does not escape the bracket. It comes back as the
    // returned code, after the remembered set has been disposed.
    EXPECT_EQ(WithSelectionKept([] { RaiseIfError(hostsdk::kOutOfMemoryError); }), hostsdk::kOutOfMemoryError);
    EXPECT_EQ(standin::LiveArtSetCount(), 0);
}

}  // namespace
}  // namespace plexant::testing
