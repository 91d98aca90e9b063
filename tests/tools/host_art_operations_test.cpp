// Art operations run through the host: another plug-in's menu command,
// numbered layers, visibility, the preparation steps and the offset.
#include "tools/host_art_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/errors.h"
#include "support/document_fixture.h"

namespace plexant::testing {
namespace {

// A sibling plug-in that records what it was sent.
struct SiblingCall {
    // Both strings are copied out of the caller's pointers, so a test can compare them after the
    // call has returned.
    std::string caller, selector;
    // A copy of the whole message block, taken during the call, so it does not depend on how long
    // the sender keeps its own.
    hostsdk::MenuMessage message;
};
// Record and answer are globals because the host calls a plain function with no context argument;
// SetUp resets both before each test.
std::vector<SiblingCall> gSiblingCalls;
int32_t gSiblingAnswer = 0;
// Only the address of this byte is used: it gives the sibling a non-null identity that no other
// object shares.
char gSiblingAnchor;

// Reads the message as a MenuMessage whatever the caller and selector say, so it fits only an item
// whose messages are menu messages.
int32_t SiblingMain(const char* caller, const char* selector, void* message) noexcept {
    gSiblingCalls.push_back({caller, selector, *static_cast<hostsdk::MenuMessage*>(message)});
    return gSiblingAnswer;
}

// The menu item and the entry point must be registered under this same ref, as it is what ties one
// to the other.
hostsdk::PluginRef SiblingRef() { return reinterpret_cast<hostsdk::PluginRef>(&gSiblingAnchor); }

// Adds a controllable second plug-in to the document tests: a test sets gSiblingAnswer, runs a
// command through the host and reads gSiblingCalls to see what arrived.
class HostOperationsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        gSiblingCalls.clear();
        gSiblingAnswer = 0;
    }
    void TearDown() override {
        // Runs for every test, also those that never registered the sibling, and comes before the
        // base class takes its own set-up down.
        standin::SetPluginMain(SiblingRef(), nullptr);
        DocumentTest::TearDown();
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (int i = 0; i < LayerCount(); ++i) titles.push_back(Title(Layer(i)));
        return titles;
    }
};

TEST_F(HostOperationsTest, MenuCommandGoesToTheOwnerOfTheNamedItem) {
    hostsdk::MenuItemHandle item = nullptr;
    // The lookups below go by the item's name, "Plexant Trace", not by its shorter text "Trace".
    ASSERT_EQ(sAIMenu->AddMenuItem(SiblingRef(), "Plexant Trace", "Export Document", "Trace", 0, &item), 0);
    standin::SetPluginMain(SiblingRef(), SiblingMain);

    // The failing lookups come first, while the record is still empty, so the check after them
    // shows that neither one reached the sibling.
    EXPECT_EQ(InvokeHostMenuCommand("Plexant Import Plot File", "AI Menu", "AI Go"), FileNotFound);
    EXPECT_EQ(InvokeHostMenuCommand("plexant trace", "AI Menu", "AI Go"), FileNotFound);  // case counts
    EXPECT_TRUE(gSiblingCalls.empty());

    ASSERT_EQ(InvokeHostMenuCommand("Plexant Trace", "AI Menu", "AI Go"), 0);
    ASSERT_EQ(gSiblingCalls.size(), 1u);
    EXPECT_EQ(gSiblingCalls[0].caller, "AI Menu");
    EXPECT_EQ(gSiblingCalls[0].selector, "AI Go");
    EXPECT_EQ(gSiblingCalls[0].message.menuItem, item);
    // The message carries the ref of the plug-in that receives it, here the item's owner.
    EXPECT_EQ(gSiblingCalls[0].message.d.pluginRef, SiblingRef());

    // A non-zero answer from the sibling comes back unchanged as the result of the command, not
    // turned into an error code of the plug-in's own.
    gSiblingAnswer = hostsdk::FourCC("oops");
    EXPECT_EQ(InvokeHostMenuCommand("Plexant Trace", "AI Menu", "AI Go"), hostsdk::FourCC("oops"));

    // A new header names no plug-in and holds no suites, so whatever the receiver needs has to be
    // filled in before it is sent.
    const hostsdk::MessageData zero = NewHostMessageHeader();
    EXPECT_EQ(zero.check, 0u);
    EXPECT_EQ(zero.pluginRef, nullptr);
    EXPECT_EQ(zero.globals, nullptr);
    EXPECT_EQ(zero.basicSuite, nullptr);
}

// Numbers count up from 1 and gaps are filled: with Cut1 and Cut3 present the new layer is Cut2,
// with only Cut2 it is Cut1. The comparison is case-sensitive, so "cut1" leaves Cut1 free.
TEST_F(HostOperationsTest, NumberedLayerTakesTheFirstFreeNumber) {
    struct Case {
        const char* existing;  // layer groups of the document
        // Non-zero puts the new layer on top of the stack, at index 0; zero puts it at the bottom,
        // at the last index.
        int32_t aboveAll;
        const char* made;
    } cases[] = {
        {R"(<g inkscape:groupmode="layer" inkscape:label="Cut1"/><g inkscape:groupmode="layer" inkscape:label="Cut3"/>)", 0, "Cut2"},
        {R"(<g inkscape:groupmode="layer" inkscape:label="Cut2"/>)", 1, "Cut1"},
        {R"(<g inkscape:groupmode="layer" inkscape:label="Cut1"/><g inkscape:groupmode="layer" inkscape:label="Cut2"/>)", 0, "Cut3"},
        {R"(<g inkscape:groupmode="layer" inkscape:label="cut1"/>)", 0, "Cut1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        // Each case needs its own document: a Cut2 left over from the first case would change the
        // number expected later.
        Load(c.existing);
        hostsdk::LayerHandle layer = nullptr;
        ASSERT_EQ(NewNumberedLayer("Cut", c.aboveAll, &layer), 0);
        // Counted after the layer was made: two existing layers plus the new one give 3, so the
        // bottom one is at index 2.
        const int index = c.aboveAll != 0 ? 0 : LayerCount() - 1;
        EXPECT_EQ(Layer(index), layer);
        EXPECT_EQ(Title(layer), c.made);
        // Both start at the opposite of what is expected, so a getter that wrote nothing would
        // fail the test.
        bool visible = false, printable = true;
        ASSERT_EQ(sAILayer->GetLayerVisible(layer, &visible), 0);
        ASSERT_EQ(sAILayer->GetLayerPrintable(layer, &printable), 0);
        EXPECT_TRUE(visible);
        EXPECT_FALSE(printable);
    }
}

TEST_F(HostOperationsTest, ArtIsVisibleOnlyWithItsLayerAndEveryAncestorShown) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Hidden" style="display:none"><rect width="5" height="5"/></g>
            <g inkscape:groupmode="layer" inkscape:label="Shown">
              <g display="none"><g><rect width="5" height="5"/></g></g>
              <g><rect width="5" height="5" display="none"/><rect x="10" width="5" height="5"/></g>
            </g>)");
    // Layer 0 is "Shown", since the SVG lists the bottom layer first; "Hidden" is layer 1.
    const auto shown = Children(Root(Layer(0)));
    ASSERT_EQ(shown.size(), 2u);
    // The two groups are told apart by their hidden attribute, so the test does not rely on the
    // order in which the children are returned.
    const bool firstHidden = Attr(shown[0], hostsdk::kArtHidden);
    const hostsdk::ArtHandle hiddenGroup = firstHidden ? shown[0] : shown[1];
    const hostsdk::ArtHandle plainGroup = firstHidden ? shown[1] : shown[0];
    // Neither this rectangle nor its direct parent is hidden itself, so the answer can only come
    // from climbing further up.
    const auto deep = Children(Children(hiddenGroup).at(0));
    ASSERT_EQ(deep.size(), 1u);
    const auto plain = ByLeft(Children(plainGroup));
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_FALSE(IsArtVisible(deep[0]));  // hidden grandparent
    EXPECT_FALSE(IsArtVisible(plain[0]));  // hidden itself
    EXPECT_TRUE(IsArtVisible(plain[1]));
    EXPECT_FALSE(IsArtVisible(Children(Root(Layer(1))).at(0)));  // hidden layer
}

TEST_F(HostOperationsTest, BlendingModesAreResetOnVisibleArtOnly) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <rect x="0" width="5" height="5" plexant:blend="1" plexant:selected="1"/>
              <rect x="10" width="5" height="5" plexant:blend="1"/>
              <rect x="20" width="5" height="5" plexant:blend="1" display="none"/>
            </g>)");
    // Sorting by left edge ties the indexes to x: 0 is the selected square, 10 the unselected one,
    // 20 the hidden one.
    const auto art = ByLeft(Children(Root(Layer(0))));
    ASSERT_EQ(art.size(), 3u);
    auto mode = [](hostsdk::ArtHandle a) {
        int16_t m = -1;
        EXPECT_EQ(sAIBlendStyle->GetBlendingMode(a, &m), 0);
        return m;
    };
    // With 1 only selected art is treated, so the square at x=10 must keep its mode until the call
    // with 0 takes in the rest.
    ASSERT_EQ(ExpandArtStyles(1), 0);
    EXPECT_EQ(mode(art[0]), hostsdk::kNormalBlendMode);
    EXPECT_NE(mode(art[1]), hostsdk::kNormalBlendMode);
    ASSERT_EQ(ExpandArtStyles(0), 0);
    EXPECT_EQ(mode(art[1]), hostsdk::kNormalBlendMode);
    EXPECT_NE(mode(art[2]), hostsdk::kNormalBlendMode);  // hidden
}

TEST_F(HostOperationsTest, PlainArtNeedsNoExpansion) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art"><rect width="5" height="5"/></g>)");
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int32_t count = -1;
    ASSERT_EQ(ExpandPluginAndSymbolArt(0, &count), 0);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(ConvertTextToOutlines(0), 0);
    EXPECT_EQ(Children(Root(Layer(0))).size(), 1u);
}

TEST_F(HostOperationsTest, PluginArtSymbolsAndTextBecomePlainArt) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <g plexant:kind="plugin" plexant:locked="1"><rect width="5" height="5" plexant:locked="1"/></g>
              <g plexant:kind="symbol"><rect x="10" width="5" height="5"/></g>
              <g plexant:kind="symbol" display="none"><rect x="20" width="5" height="5"/></g>
              <text x="5" y="5" plexant:selected="1">Cut me</text>
            </g>)");
    int32_t count = -1;
    ASSERT_EQ(ExpandPluginAndSymbolArt(0, &count), 0);
    // One plug-in group and one visible symbol make 2.
    EXPECT_EQ(count, 2);  // the hidden instance stays
    // The count still holds 2 here, so reading 0 afterwards shows that it is set anew on each call
    // rather than added to.
    ASSERT_EQ(ExpandPluginAndSymbolArt(0, &count), 0);
    EXPECT_EQ(count, 0);
    int plain = 0, symbols = 0;
    for (hostsdk::ArtHandle art : Children(Root(Layer(0)))) {
        const int16_t type = Type(art);
        EXPECT_NE(type, hostsdk::kPluginArt);
        symbols += type == hostsdk::kSymbolArt ? 1 : 0;
        // The remaining symbol and the text are passed over; just the groups left by the expansion
        // are counted and opened.
        if (type != hostsdk::kGroupArt) continue;
        ++plain;
        // The plug-in art and its rectangle were both locked, so the expansion has to work through
        // locks and leave the content unlocked.
        for (hostsdk::ArtHandle inside : Children(art)) EXPECT_FALSE(Attr(inside, hostsdk::kArtLocked));
    }
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(symbols, 1);

    // With 1 only selected text is converted, and the one text here is selected. The groups from
    // the expansion are not, which is why exactly one selected group is expected below.
    ASSERT_EQ(ConvertTextToOutlines(1), 0);
    int texts = 0, selectedGroups = 0;
    for (hostsdk::ArtHandle art : Children(Root(Layer(0)))) {
        texts += Type(art) == hostsdk::kTextArt ? 1 : 0;
        selectedGroups += Type(art) == hostsdk::kGroupArt && Attr(art, hostsdk::kArtSelected) ? 1 : 0;
    }
    EXPECT_EQ(texts, 0);
    EXPECT_EQ(selectedGroups, 1);  // the outlines, selected like the text was
}

TEST_F(HostOperationsTest, RedundantGroupIsRemovedAndClipGroupsEndInAClearError) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <g><g><rect width="5" height="5"/><rect x="10" width="5" height="5"/></g></g>
            </g>)");
    // The outer group holds nothing but another group, so one level goes: layer, group, group, two
    // squares becomes layer, group, two squares.
    ASSERT_EQ(SplitFillStrokeAndFlattenClipGroups(0), 0);
    const auto top = Children(Root(Layer(0)));
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(Children(top[0]).size(), 2u);  // the inner group took the outer one's place

    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <g plexant:clip="1"><rect width="5" height="5" plexant:clip="1"/><rect x="2" width="5" height="5"/></g>
            </g>)");
    EXPECT_EQ(SplitFillStrokeAndFlattenClipGroups(0), FunctionNotSupport);
}

TEST_F(HostOperationsTest, OffsetGrowsTheSelectionAndDropsPathsItWouldCollapse) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <rect x="100" y="100" width="20" height="20" fill="#000" plexant:selected="1"/>
            </g>)");
    ASSERT_EQ(OffsetSelection(2, "<kMiterJoinType>", 4), 0);
    const auto grown = Children(Root(Layer(0)));
    ASSERT_EQ(grown.size(), 2u);
    hostsdk::RealRect a{}, b{};
    // The original and its offset copy are both on the layer in an order the test does not assume,
    // so the wider one is measured: 20 plus 2 on each side is 24.
    ASSERT_EQ(sAIArt->GetArtBounds(grown[0], &a), 0);
    ASSERT_EQ(sAIArt->GetArtBounds(grown[1], &b), 0);
    EXPECT_NEAR(std::max(a.right - a.left, b.right - b.left), 24, 0.01);

    // The square's side is 2. An offset of -2 reaches the full side and leaves nothing on the
    // layer, not even the original; -1.9 stays just under it and one path remains. Only the count
    // is checked, not the shape.
    for (auto [offset, kept] : {std::pair{-2.0f, 0u}, {-1.9f, 1u}}) {
        Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
                  <rect x="100" y="100" width="2" height="2" fill="#000" plexant:selected="1"/>
                </g>)");
        ASSERT_EQ(OffsetSelection(offset, "<kRoundJoinType>", 4), 0) << offset;
        EXPECT_EQ(Children(Root(Layer(0))).size(), kept) << offset;
    }
}

}  // namespace
}  // namespace plexant::testing
