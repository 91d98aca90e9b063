// The document's layers as these suites play them: the current layer, a
// layer by its title, the preview and template states (kept in SVG and by
// undo), layers moved through their groups, the document's file and the
// application units that follow its ruler.
#include <filesystem>
#include <string>
#include <vector>

#include "host/document/document.h"
#include "host/files/room.h"
#include "standin/host/host_fixture.h"
#include "support/temp_folder.h"

namespace {

using namespace hostsdk;

// The tests act through the layer and art suites and look at the result partly through the suites,
// partly in the document itself. Each test starts from the tree A, B(Inner), C. Handles and
// document ids are the same number, which is why a handle can be cast to an id further down.
class LayerStatesTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        standin::Document& doc = standin::CurrentDocument();
        // Each layer goes in at index 0 and pushes the earlier ones down, so the titles are given
        // in reverse of the order wanted.
        for (const char* title : {"C", "B", "A"}) doc.InsertLayer(0, title);  // A on top
        inner = doc.InsertSublayer(doc.FindLayer("B"), true, "Inner");
        layers = Acquire<AILayerSuite>();
        art = Acquire<AIArtSuite>();
        // A fatal failure here keeps the test body from running, so the tests use both suites
        // without checking them again.
        ASSERT_TRUE(layers && art);
    }

    // A title that no layer has also answers kNoError, with a null handle, so a misspelt title
    // does not fail here but where the handle is used. With two layers of one title, keep the
    // handle from before the second was made.
    LayerHandle Layer(const char* title) {
        LayerHandle layer = nullptr;
        EXPECT_EQ(layers->GetLayerByTitle(&layer, title), kNoError);
        return layer;
    }
    // The first art of a layer is the group that stands for the layer itself. Passing that group
    // to ReorderArt or DuplicateArt moves or copies the whole layer.
    ArtHandle Group(const char* title) {
        ArtHandle group = nullptr;
        layers->GetFirstArtOfLayer(Layer(title), &group);
        return group;
    }
    // Writes the layer tree as one string, top layer first, with sublayers in brackets: "A
    // B(Inner) C". It goes one level deep only, so a layer inside Inner does not show and has to
    // be checked another way.
    std::string Titles() {
        std::string text;
        int32_t count = 0;
        layers->CountLayers(&count);
        for (int32_t i = 0; i < count; ++i) {
            LayerHandle layer = nullptr;
            layers->GetNthLayer(i, &layer);
            char title[32];
            layers->GetLayerTitle(layer, title, sizeof title);
            text += std::string(text.empty() ? "" : " ") + title;
            LayerHandle child = nullptr;
            layers->GetLayerFirstChild(layer, &child);
            // The same variable is read as the current sibling and overwritten with the next one;
            // the null after the last sibling ends the loop.
            for (; child != nullptr; layers->GetNextLayer(child, &child)) {
                layers->GetLayerTitle(child, title, sizeof title);
                text += std::string("(") + title + ")";
            }
        }
        return text;
    }

    const AILayerSuite* layers = nullptr;
    const AIArtSuite* art = nullptr;
    standin::LayerId inner = 0;
};

TEST_F(LayerStatesTest, TheCurrentLayerIsTheTopOneUntilAnotherIsMadeCurrent) {
    LayerHandle current = nullptr;
    ASSERT_EQ(layers->GetCurrentLayer(&current), kNoError);
    EXPECT_EQ(current, Layer("A"));
    ASSERT_EQ(layers->SetCurrentLayer(Layer("Inner")), kNoError);
    layers->GetCurrentLayer(&current);
    EXPECT_EQ(current, Layer("Inner"));

    // Undo takes the current layer back with the rest of the document.
    standin::BeginTransaction();
    // This change falls after BeginTransaction, so the undo takes back only this step and Inner,
    // chosen before it, is current again.
    layers->SetCurrentLayer(Layer("C"));
    ASSERT_TRUE(standin::UndoLastMessage());
    layers->GetCurrentLayer(&current);
    EXPECT_EQ(current, Layer("Inner"));

    ASSERT_EQ(layers->DeleteLayer(Layer("Inner")), kNoError);
    layers->GetCurrentLayer(&current);
    EXPECT_EQ(current, Layer("A")) << "a deleted current layer leaves the top one current";
    EXPECT_EQ(layers->SetCurrentLayer(nullptr), kBadParameterError);

    // Starts as a non-null value, so the null below proves that the lookup wrote its result.
    LayerHandle missing = reinterpret_cast<LayerHandle>(1);
    EXPECT_EQ(layers->GetLayerByTitle(&missing, "Nowhere"), kNoError);
    EXPECT_EQ(missing, nullptr);
    standin::ResetCurrentDocument();
    EXPECT_EQ(layers->GetCurrentLayer(&current), kNoDocumentError);
    // The variable still held layer A from the call above, so null shows that the failing call
    // clears its result.
    EXPECT_EQ(current, nullptr);
}

TEST_F(LayerStatesTest, PreviewAndTemplateStatesAreKeptInTheFile) {
    // Both states are set to the opposite of what the untouched layer A shows below, so a state
    // lost in the file cannot pass for a default.
    ASSERT_EQ(layers->SetLayerPreview(Layer("B"), false), kNoError);
    ASSERT_EQ(layers->SetLayerIsTemplate(Layer("C"), true), kNoError);
    standin::Document copy;
    std::string error;
    ASSERT_TRUE(standin::ReadSvg(standin::WriteSvg(standin::CurrentDocument()), &copy, &error)) << error;
    EXPECT_TRUE(standin::SameDocument(standin::CurrentDocument(), copy, &error)) << error;
    EXPECT_FALSE(copy.GetLayer(copy.FindLayer("B"))->preview);
    EXPECT_TRUE(copy.GetLayer(copy.FindLayer("C"))->isTemplate);
    // Each variable starts at the opposite of the expected answer, so a getter that writes nothing
    // fails the test.
    bool preview = false, isTemplate = true;
    layers->GetLayerPreview(Layer("A"), &preview);
    layers->GetLayerIsTemplate(Layer("A"), &isTemplate);
    EXPECT_TRUE(preview);
    EXPECT_FALSE(isTemplate);
}

TEST_F(LayerStatesTest, ALayerMovesWithItsGroup) {
    EXPECT_EQ(Titles(), "A B(Inner) C");
    // The rows build on each other: each move starts from the titles the row before left. Moving C
    // into A gives "A(C) B(Inner)", and the next row takes C from there. The refused moves come
    // last and must leave the tree as it was.
    const struct {
        const char* layer;
        int16_t order;
        const char* reference;  // the group of this layer, or "art" for a plain group of layer A
        HostError result;
        const char* titles;
    } cases[] = {
        {"C", kPlaceInsideOnTop, "A", kNoError, "A(C) B(Inner)"},
        {"C", kPlaceAbove, "B", kNoError, "A C B(Inner)"},
        {"A", kPlaceBelow, "B", kNoError, "C B(Inner) A"},
        {"Inner", kPlaceAbove, "C", kNoError, "Inner C B A"},
        {"B", kPlaceInsideOnBottom, "Inner", kNoError, "Inner(B) C A"},
        {"Inner", kPlaceInsideOnTop, "B", kBadParameterError, "Inner(B) C A"},  // into its own sublayer
        {"C", kPlaceInsideOnTop, "art", kBadParameterError, "Inner(B) C A"},    // layers lie only in layers
    };
    // The plain group lies in layer A during all the moves, yet never shows in the titles, since
    // it is art and not a layer.
    ArtHandle plain = nullptr;
    ASSERT_EQ(art->NewArt(kGroupArt, kPlaceInsideOnTop, Group("A"), &plain), kNoError);
    for (const auto& c : cases) {
        ArtHandle reference = std::string(c.reference) == "art" ? plain : Group(c.reference);
        EXPECT_EQ(art->ReorderArt(Group(c.layer), c.order, reference), c.result) << c.layer << " to " << c.reference;
        EXPECT_EQ(Titles(), c.titles) << c.layer << " to " << c.reference;
    }
    LayerHandle parent = nullptr;
    layers->GetLayerParent(Layer("B"), &parent);
    EXPECT_EQ(parent, Layer("Inner"));
}

TEST_F(LayerStatesTest, ASublayersGroupIsDuplicatedAsANewSublayer) {
    standin::Document& doc = standin::CurrentDocument();
    const standin::LayerId deeper = doc.InsertSublayer(inner, true, "Deeper");
    doc.NewArt(standin::ArtType::Path, inner, 0);
    doc.NewArt(standin::ArtType::Path, deeper, 0);
    ASSERT_EQ(layers->SetLayerPrintable(Layer("Inner"), false), kNoError);
    ASSERT_EQ(layers->SetLayerEditable(Layer("Inner"), false), kNoError);
    // Taken before the copy is made, because afterwards two layers are titled Inner and a lookup
    // by title could no longer tell them apart.
    const LayerHandle original = Layer("Inner");
    // Begun after the sublayer, its art and its states are set up, so the undo at the end removes
    // the copy but keeps Deeper.
    standin::BeginTransaction();
    ArtHandle copy = nullptr;
    ASSERT_EQ(art->DuplicateArt(Group("Inner"), kPlaceInsideOnBottom, Group("A"), &copy), kNoError);
    EXPECT_EQ(Titles(), "A(Inner) B(Inner) C");
    LayerHandle made = nullptr, parent = nullptr;
    ASSERT_EQ(art->GetArtLayer(copy, &made), kNoError);
    EXPECT_NE(made, original);
    layers->GetLayerParent(made, &parent);
    EXPECT_EQ(parent, Layer("A"));
    bool printable = true, editable = true;
    layers->GetLayerPrintable(made, &printable);
    layers->GetLayerEditable(made, &editable);
    EXPECT_FALSE(printable);
    EXPECT_FALSE(editable);
    // The copy holds copies of the art and of the sublayers inside, each art in its own new layer.
    const std::vector<standin::ArtId> inside = doc.Children(reinterpret_cast<uintptr_t>(copy));
    // The copy of Deeper's group comes first and the copy of Inner's own path second; the checks
    // below rely on this order.
    ASSERT_EQ(inside.size(), 2u);
    const standin::LayerId madeId = reinterpret_cast<uintptr_t>(made);
    EXPECT_NE(doc.GetArt(inside[0])->ownsLayer, deeper);
    EXPECT_EQ(doc.GetLayer(doc.GetArt(inside[0])->ownsLayer)->parent, madeId);
    EXPECT_EQ(doc.GetArt(doc.FirstChild(inside[0]))->layer, doc.GetArt(inside[0])->ownsLayer);
    EXPECT_EQ(doc.GetArt(inside[1])->layer, madeId);
    // Five layers (A, B, Inner, Deeper, C) and the copies of Inner and Deeper. Titles() does not
    // reach Deeper, so the count covers it.
    EXPECT_EQ(doc.AllLayers().size(), 7u);

    // Layers lie only in layers; the undo takes the copy away.
    ArtHandle plain = nullptr, refused = nullptr;
    ASSERT_EQ(art->NewArt(kGroupArt, kPlaceInsideOnTop, Group("A"), &plain), kNoError);
    EXPECT_EQ(art->DuplicateArt(Group("B"), kPlaceInsideOnTop, plain, &refused), kBadParameterError);
    // A copy beside a top-level layer's group is refused, although ReorderArt accepts the same
    // place for a move.
    EXPECT_EQ(art->DuplicateArt(Group("C"), kPlaceAbove, Group("A"), &refused), kBadParameterError);
    EXPECT_EQ(refused, nullptr);
    ASSERT_TRUE(standin::UndoLastMessage());
    EXPECT_EQ(Titles(), "A B(Inner) C");
    EXPECT_EQ(doc.AllLayers().size(), 5u);
}

TEST_F(LayerStatesTest, TheDocumentsFileAndTheApplicationUnits) {
    const auto* document = Acquire<AIDocumentSuite>();
    standin::SetHostVersion(15, 0);
    const auto* basic = Acquire<ADMBasicSuite>();
    ASSERT_TRUE(document && basic);
    PlatformFileSpec file{};
    ASSERT_EQ(document->GetDocumentFileSpec(&file), kNoError);
    // A document not yet saved answers with its name in place of a path.
    EXPECT_STREQ(file.path, "Untitled-1");
    const plexant::testing::TempFolder folder("plexant-layer-states");
    const std::string saved = folder.File("layer_states_test.svg");
    std::string error;
    ASSERT_TRUE(standin::SaveDocument(saved, &error)) << error;
    ASSERT_TRUE(standin::OpenDocument(saved, &error)) << error;
    ASSERT_EQ(document->GetDocumentFileSpec(&file), kNoError);
    EXPECT_EQ(file.path, saved);

    // Host ruler codes and dialog unit codes, both ways.
    const struct {
        int16_t ruler;
        int32_t app;
    } units[] = {{kPointsUnits, 1}, {kInchesUnits, 2}, {kMillimetersUnits, 3}, {kCentimetersUnits, 4}, {6, 10}, {7, 8}};
    // Each pair is checked in both directions: ruler code 6 reads as application unit 10, and 10
    // written back leaves the ruler at 6.
    for (const auto& u : units) {
        ASSERT_EQ(document->SetDocumentRulerUnits(u.ruler), kNoError);
        EXPECT_EQ(basic->GetAppUnits(), u.app) << u.ruler;
        ASSERT_EQ(basic->SetAppUnits(0, u.app), kNoError);
        int16_t ruler = -1;
        document->GetDocumentRulerUnits(&ruler);
        EXPECT_EQ(ruler, u.ruler) << u.app;
    }
    ASSERT_EQ(basic->SetAppUnits(0, 7), kNoError);  // no ruler unit: passed on as it is
    int16_t ruler = -1;
    document->GetDocumentRulerUnits(&ruler);
    EXPECT_EQ(ruler, 7);
}

}  // namespace
