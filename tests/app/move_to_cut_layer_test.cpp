// Moving the selection to a new numbered cut layer.
#include "app/move_to_cut_layer.h"

#include <gtest/gtest.h>

#include "shell/errors.h"
#include "support/document_fixture.h"

namespace plexant::testing {
namespace {

// Switches the caution off, so that a test meets the question only if it sets
// moveToCutLayerCaution to 1 itself.
class MoveToCutLayerTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        gSettings->moveToCutLayerCaution = 0;
    }
};

// One case of each kind: a selected and an unselected rect, a group selected with both members,
// and an unselected group with one of its two members selected. A run should move three objects,
// the rect at 0, the whole group and the rect at 40, and leave two behind.
constexpr const char* kDrawing = R"(<g inkscape:groupmode="layer" inkscape:label="Print">
      <rect width="5" height="5" plexant:selected="1"/>
      <rect x="10" width="5" height="5"/>
      <g plexant:selected="1"><rect x="20" width="5" height="5" plexant:selected="1"/><rect x="30" width="5" height="5" plexant:selected="1"/></g>
      <g><rect x="40" width="5" height="5" plexant:selected="1"/><rect x="50" width="5" height="5"/></g>
    </g>)";

TEST_F(MoveToCutLayerTest, NothingSelectedShowsItsCautionAndMakesNoLayer) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Print"><rect width="5" height="5"/></g>)");
    EXPECT_EQ(MoveToCutLayer(), UserCanceled);
    // The notice is a dialog of the dialog manager.
    ASSERT_EQ(standin::DialogRuns().size(), 1u);
    EXPECT_EQ(standin::DialogRuns()[0].resourceId, 16079);
    EXPECT_EQ(standin::DialogRuns()[0].items.at(1).text, "Select the artwork first.");
    EXPECT_TRUE(standin::Alerts().empty());
    EXPECT_EQ(LayerCount(), 1);
}

TEST_F(MoveToCutLayerTest, FullySelectedGroupMovesWholeAndPartlySelectedOnlyItsMembers) {
    Load(kDrawing);
    ASSERT_EQ(MoveToCutLayer(), 0);
    EXPECT_TRUE(standin::Alerts().empty());
    ASSERT_EQ(LayerCount(), 2);
    EXPECT_EQ(Title(Layer(1)), "CutLayer1");

    const auto print = Children(Root(Layer(0)));
    ASSERT_EQ(print.size(), 2u);  // the unselected rect and the partly selected group
    for (hostsdk::ArtHandle art : print) {
        // The group left behind has lost its selected rect at 40 and keeps the one at 50.
        if (Type(art) == hostsdk::kGroupArt) {
            EXPECT_EQ(Children(art).size(), 1u);
        }
    }
    const auto cut = Children(Root(Layer(1)));
    ASSERT_EQ(cut.size(), 3u);
    int groups = 0;
    for (hostsdk::ArtHandle art : cut) {
        if (Type(art) == hostsdk::kGroupArt) {
            ++groups;
            EXPECT_EQ(Children(art).size(), 2u);
        }
    }
    EXPECT_EQ(groups, 1);
}

TEST_F(MoveToCutLayerTest, EveryRunMakesTheNextNumberedLayer) {
    Load(kDrawing);
    ASSERT_EQ(MoveToCutLayer(), 0);
    ASSERT_EQ(MoveToCutLayer(), 0);  // the moved art is still selected
    ASSERT_EQ(LayerCount(), 3);
    EXPECT_EQ(Title(Layer(1)), "CutLayer1");
    EXPECT_EQ(Title(Layer(2)), "CutLayer2");
    // The second run takes all three objects out of CutLayer1, and the emptied layer stays in the
    // document. The next number therefore follows the layers that exist, whether or not they hold
    // art.
    EXPECT_EQ(Children(Root(Layer(1))).size(), 0u);
    EXPECT_EQ(Children(Root(Layer(2))).size(), 3u);
}

TEST_F(MoveToCutLayerTest, CautionAsksFirstAndCancelChangesOnlyTheSetting) {
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        Load(kDrawing);
        // Without this the question of the first pass would count in the second, where exactly one
        // is expected.
        ClearCautions();
        gSettings->moveToCutLayerCaution = 1;
        AnswerNextCaution(answer);
        EXPECT_EQ(MoveToCutLayer(), answer ? 0 : UserCanceled);
        EXPECT_EQ(Questions(), 1);
        EXPECT_EQ(LayerCount(), answer ? 2 : 1);
        // Starts as the opposite of the expected value, so that a true can only have come from the
        // store.
        bool stored = false;
        ASSERT_TRUE(StoredBool("MoveToCutLayerCaution", &stored));
        EXPECT_TRUE(stored);  // the box was left unchecked (the alert has none)
    }
}

TEST_F(MoveToCutLayerTest, CheckedShowAgainBoxStopsTheCaution) {
    Load(kDrawing);
    gSettings->moveToCutLayerCaution = 1;
    standin::DialogAction box;
    box.verb = "click";
    box.item = 4;  // the show-again box
    // Queued ahead of the answer, so that the box is changed while the dialog is still open.
    standin::QueueDialogAction("Plexant Caution2 Dialog", box);
    AnswerNextCaution(true);
    ASSERT_EQ(MoveToCutLayer(), 0);
    EXPECT_EQ(Questions(), 1);
    bool stored = true;
    ASSERT_TRUE(StoredBool("MoveToCutLayerCaution", &stored));
    EXPECT_FALSE(stored);
    // The setting is left alone between the runs, so the first run must have cleared it in
    // gSettings as well as in the store.
    ASSERT_EQ(MoveToCutLayer(), 0);
    EXPECT_EQ(Questions(), 1);  // not asked again
    EXPECT_EQ(LayerCount(), 3);
}

TEST_F(MoveToCutLayerTest, HostFailureIsReportedAndTheArtSetFreed) {
    Load(kDrawing);
    // Makes the move itself fail, at a point where the art set has already been created. Equal
    // counts of creation and disposal below show that the error path releases it too.
    standin::FailCall("AI Art Suite.ReorderArt", hostsdk::kBadParameterError);
    EXPECT_EQ(MoveToCutLayer(), hostsdk::kBadParameterError);
    ASSERT_EQ(standin::Alerts().size(), 1u);
    EXPECT_EQ(standin::Alerts()[0].kind, "error");
    EXPECT_EQ(standin::CallCount("AI Art Set Suite.NewArtSet"), standin::CallCount("AI Art Set Suite.DisposeArtSet"));
}

}  // namespace
}  // namespace plexant::testing
