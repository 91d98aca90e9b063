// The selection preparation steps, the pipeline and the shared services:
// numbered layers, visibility, expansion, text, images, clip groups, copies
// into a layer and compound paths.
#include "art/selection_preparation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "art/art_sets.h"
#include "shell/errors.h"
#include "support/document_fixture.h"

namespace plexant::testing {
namespace {

using PreparationTest = DocumentTest;

// Each row loads a document with the given layer titles and asks for one new layer on the base
// "Cut". With Cut1 and Cut3 taken the gap is filled and the title is Cut2; with only Cut2 taken
// the count still starts at 1. The last row fixes that titles are compared by case: "cut1" does
// not block "Cut1".
TEST_F(PreparationTest, NumberedLayerTakesTheFirstFreeNumber) {
    // clang-format off
    struct Case {
        const char* existing;  // layer groups of the document
        int32_t aboveAll;
        const char* made;
    } cases[] = {
        {R"(<g inkscape:groupmode="layer" inkscape:label="Cut1"/><g inkscape:groupmode="layer" inkscape:label="Cut3"/>)", 0, "Cut2"},
        {R"(<g inkscape:groupmode="layer" inkscape:label="Cut2"/>)", 1, "Cut1"},
        {R"(<g inkscape:groupmode="layer" inkscape:label="Cut1"/><g inkscape:groupmode="layer" inkscape:label="Cut2"/>)", 0, "Cut3"},
        {R"(<g inkscape:groupmode="layer" inkscape:label="cut1"/>)", 0, "Cut1"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        Load(c.existing);
        hostsdk::LayerHandle layer = nullptr;
        ASSERT_EQ(NewNumberedLayer("Cut", c.aboveAll, &layer), 0);
        // A non-zero aboveAll puts the new layer at index 0, the top of the stack; zero puts it at
        // the last index, below the layers that were loaded.
        const int index = c.aboveAll != 0 ? 0 : LayerCount() - 1;
        EXPECT_EQ(Layer(index), layer);
        EXPECT_EQ(Title(layer), c.made);
        // Both flags start as the opposite of what is expected, so a getter that returned 0
        // without writing its result would fail the test.
        bool visible = false, printable = true;
        ASSERT_EQ(sAILayer->GetLayerVisible(layer, &visible), 0);
        ASSERT_EQ(sAILayer->GetLayerPrintable(layer, &printable), 0);
        EXPECT_TRUE(visible);
        EXPECT_FALSE(printable);
    }
}

// A localised base that fills a title (85 Japanese characters are 255 bytes)
// is cut between characters so that its number fits: the titles stay apart,
// each ends in its number and is whole UTF-8.
TEST_F(PreparationTest, NumberedLayerCutsALongBaseBetweenCharactersForItsNumber) {
    std::string katakana;
    for (int i = 0; i < 85; ++i) katakana += "\u30AB";  // カ, 3 bytes
    // clang-format off
    struct Case {
        // A title holds at most 255 bytes, number included. 250 bytes plus one digit fit, so that
        // base stays whole; 255 and 300 bytes are cut to 254. The katakana base can't be cut at
        // 254, which falls inside a character, so it drops to 84 characters, 252 bytes, and the
        // title has 253. With "a" in front the base has 256 bytes, 253 of them stay and the title
        // has 254.
        std::string base;
        std::vector<std::string> made;  // the titles of three runs, in order
    } cases[] = {
        {std::string(250, 'x'), {std::string(250, 'x') + "1", std::string(250, 'x') + "2", std::string(250, 'x') + "3"}},
        {std::string(255, 'x'), {std::string(254, 'x') + "1", std::string(254, 'x') + "2", std::string(254, 'x') + "3"}},
        {std::string(300, 'x'), {std::string(254, 'x') + "1", std::string(254, 'x') + "2", std::string(254, 'x') + "3"}},
        // 255 bytes: the last character must go whole to leave room for one digit.
        {katakana, {katakana.substr(0, 252) + "1", katakana.substr(0, 252) + "2", katakana.substr(0, 252) + "3"}},
        {"a" + katakana, {"a" + katakana.substr(0, 252) + "1", "a" + katakana.substr(0, 252) + "2",
                          "a" + katakana.substr(0, 252) + "3"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base.size());
        Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art"/>)");
        // The three runs share one document without reloading. The second run must find the cut
        // title of the first one taken; a search that compared the uncut base would see no clash
        // and hand out the number 1 again.
        for (const std::string& made : c.made) {
            hostsdk::LayerHandle layer = nullptr;
            ASSERT_EQ(NewNumberedLayer(c.base.c_str(), 0, &layer), 0);
            EXPECT_EQ(Title(layer), made);
            EXPECT_LE(Title(layer).size(), 255u);
        }
        // The loaded "Art" layer and one layer for each of the three runs.
        EXPECT_EQ(LayerCount(), 4);
    }
}

TEST_F(PreparationTest, ArtIsVisibleOnlyWithItsLayerAndEveryAncestorShown) {
    // The layer written last in the markup lies on top and gets index 0, so Layer(0) below is
    // "Shown" and Layer(1) is "Hidden".
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Hidden" style="display:none"><rect width="5" height="5"/></g>
            <g inkscape:groupmode="layer" inkscape:label="Shown">
              <g display="none"><g><rect width="5" height="5"/></g></g>
              <g><rect width="5" height="5" display="none"/><rect x="10" width="5" height="5"/></g>
            </g>)");
    const auto shown = Children(Root(Layer(0)));
    ASSERT_EQ(shown.size(), 2u);
    // The two groups are told apart by their hidden attribute and not by position, so the test
    // doesn't depend on the order in which Children returns them.
    const bool firstHidden = Attr(shown[0], hostsdk::kArtHidden);
    const hostsdk::ArtHandle hiddenGroup = firstHidden ? shown[0] : shown[1];
    const hostsdk::ArtHandle plainGroup = firstHidden ? shown[1] : shown[0];
    // Neither this rectangle nor its direct parent is hidden itself; the display="none" sits two
    // levels up. A check that looked just at the art and its parent would call it visible.
    const auto deep = Children(Children(hiddenGroup).at(0));
    ASSERT_EQ(deep.size(), 1u);
    // Sorted by left edge: index 0 is the hidden rectangle at x=0, index 1 the shown one at x=10.
    const auto plain = ByLeft(Children(plainGroup));
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_FALSE(IsArtVisible(deep[0]));  // hidden grandparent
    EXPECT_FALSE(IsArtVisible(plain[0]));  // hidden itself
    EXPECT_TRUE(IsArtVisible(plain[1]));
    EXPECT_FALSE(IsArtVisible(Children(Root(Layer(1))).at(0)));  // hidden layer
}

// Three squares with the same blending mode differ in one respect each: the one at x=0 is
// selected, the one at x=10 is not, the one at x=20 is hidden. Two calls with a growing scope then
// show which of them are reached.
TEST_F(PreparationTest, BlendingModesAreResetOnVisibleArtOnly) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <rect x="0" width="5" height="5" plexant:blend="1" plexant:selected="1"/>
              <rect x="10" width="5" height="5" plexant:blend="1"/>
              <rect x="20" width="5" height="5" plexant:blend="1" display="none"/>
            </g>)");
    const auto art = ByLeft(Children(Root(Layer(0))));
    ASSERT_EQ(art.size(), 3u);
    // The lambda uses EXPECT because a failing ASSERT returns without a value, which doesn't
    // compile in a function that returns one. The start value -1 is what comes back if the host
    // writes nothing.
    auto mode = [](hostsdk::ArtHandle a) {
        int16_t m = -1;
        EXPECT_EQ(sAIBlendStyle->GetBlendingMode(a, &m), 0);
        return m;
    };
    // The argument 1 limits the reset to selected art, so the second square keeps its mode here
    // and loses it in the call with 0 further down.
    ASSERT_EQ(ExpandArtStyles(1), 0);
    EXPECT_EQ(mode(art[0]), hostsdk::kNormalBlendMode);
    EXPECT_NE(mode(art[1]), hostsdk::kNormalBlendMode);
    ASSERT_EQ(ExpandArtStyles(0), 0);
    EXPECT_EQ(mode(art[1]), hostsdk::kNormalBlendMode);
    EXPECT_NE(mode(art[2]), hostsdk::kNormalBlendMode);  // hidden
}

TEST_F(PreparationTest, PlainArtNeedsNoExpansion) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art"><rect width="5" height="5"/></g>)");
    // Starting at -1 shows that the count is written even when there is nothing to expand.
    int32_t count = -1;
    ASSERT_EQ(ExpandPluginAndSymbolArt(0, &count), 0);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(ConvertTextToOutlines(0), 0);
    EXPECT_EQ(Children(Root(Layer(0))).size(), 1u);
}

TEST_F(PreparationTest, PluginArtSymbolsAndTextBecomePlainArt) {
    // The plugin group and its member are both locked, so expansion has to get past the locks. The
    // hidden symbol checks that visibility limits the work, and the selected text is left for the
    // second half of the test.
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <g plexant:kind="plugin" plexant:locked="1"><rect width="5" height="5" plexant:locked="1"/></g>
              <g plexant:kind="symbol"><rect x="10" width="5" height="5"/></g>
              <g plexant:kind="symbol" display="none"><rect x="20" width="5" height="5"/></g>
              <text x="5" y="5" plexant:selected="1">Cut me</text>
            </g>)");
    int32_t count = -1;
    ASSERT_EQ(ExpandPluginAndSymbolArt(0, &count), 0);
    EXPECT_EQ(count, 2);  // the hidden instance stays
    // A second run finds nothing more to expand. This also shows that the hidden instance isn't
    // counted as work, which matters to a caller that repeats the step until the count is 0.
    ASSERT_EQ(ExpandPluginAndSymbolArt(0, &count), 0);
    EXPECT_EQ(count, 0);
    int plain = 0, symbols = 0;
    for (hostsdk::ArtHandle art : Children(Root(Layer(0)))) {
        const int16_t type = Type(art);
        EXPECT_NE(type, hostsdk::kPluginArt);
        symbols += type == hostsdk::kSymbolArt ? 1 : 0;
        if (type != hostsdk::kGroupArt) continue;
        ++plain;
        // The member was loaded locked; what comes out of the expansion must be unlocked so that
        // later steps can change it.
        for (hostsdk::ArtHandle inside : Children(art)) EXPECT_FALSE(Attr(inside, hostsdk::kArtLocked));
    }
    // One group from the plugin art and one from the visible symbol; the text is not an outline
    // group yet at this point.
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(symbols, 1);

    ASSERT_EQ(ConvertTextToOutlines(1), 0);
    int texts = 0, selectedGroups = 0;
    for (hostsdk::ArtHandle art : Children(Root(Layer(0)))) {
        texts += Type(art) == hostsdk::kTextArt ? 1 : 0;
        // The two groups from the expansion above were not selected, so a selected group at this
        // level can come only from the text.
        selectedGroups += Type(art) == hostsdk::kGroupArt && Attr(art, hostsdk::kArtSelected) ? 1 : 0;
    }
    EXPECT_EQ(texts, 0);
    EXPECT_EQ(selectedGroups, 1);  // the outlines, selected like the text was
}

TEST_F(PreparationTest, RedundantGroupsGoAndClipGroupsAreAppliedByTheMerge) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <g><g><rect width="5" height="5"/><rect x="10" width="5" height="5"/></g></g>
            </g>)");
    // The argument 0 takes in unselected art too; nothing in this drawing is selected.
    ASSERT_EQ(SplitFillStrokeAndFlattenClipGroups(0, ClippedStrokes::kAsLines), 0);
    const auto top = Children(Root(Layer(0)));
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(Children(top[0]).size(), 2u);  // the inner group took the outer one's place

    // Clipping paths lie on top of their groups, as the host keeps them. Each
    // case runs on the selection in both modes, beside a selected square that
    // lies apart. Expected figures are those of the visible art: its area in
    // the intersection of every clip around it, the stroke's band where it is
    // outlined first (2 pt wide), the visible length of a line cut as a line.
    struct Case {
        const char* name;
        const char* content;
        // Worked figures: clip inside clip leaves x 4 to 6 by y 4 to 6, which is 4. Three levels
        // deep leaves x 2 to 8 by y 0 to 5, which is 30. For the painted inner clipping path the 2
        // by 2 overlap counts once, as 1 green and 3 red.
        double area;          // painted area left, clipped as lines
        // The open line from 0 to 20 keeps the part from 5 to 15, length 10. The unfilled square
        // is cut at x=5 and keeps its left side of 10 and two halves of 5, together 20. The filled
        // and stroked shape expects 0, because it may leave no unfilled open path.
        double lineLength;    // stroked open paths left, clipped as lines
        // The line becomes a band of 10 by 2, area 20. The square's stroke reaches from -1 to 11
        // and is cut at x=5: 6 by 12 is 72, less the hole of 4 by 8, which is 32. With a yellow
        // fill the hole is painted as well, so the full 72 remain.
        double areaOutlined;  // painted area left, strokes outlined first
        // Zero wherever the whole clip group is selected. When just one member is selected the
        // group must go on clipping the others, so one clip group remains.
        int clipGroups;       // clip groups left
    } cases[] = {
        {"clipped by a smaller rectangle",
         R"(<g plexant:clip="1" plexant:selected="1"><rect width="10" height="10" fill="red"/>
              <rect x="2" y="2" width="4" height="4" fill="none" plexant:clip="1"/></g>)",
         16, 0, 16, 0},
        {"clip inside clip: the intersection",
         R"(<g plexant:clip="1" plexant:selected="1">
              <g plexant:clip="1"><rect width="10" height="10" fill="red"/>
                <rect x="4" y="4" width="6" height="6" fill="none" plexant:clip="1"/></g>
              <rect width="6" height="6" fill="none" plexant:clip="1"/></g>)",
         4, 0, 4, 0},
        {"three levels deep",
         R"(<g plexant:clip="1" plexant:selected="1"><g plexant:clip="1">
              <g plexant:clip="1"><rect width="10" height="10" fill="red"/>
                <rect x="2" width="8" height="10" fill="none" plexant:clip="1"/></g>
              <rect width="8" height="10" fill="none" plexant:clip="1"/></g>
              <rect width="10" height="5" fill="none" plexant:clip="1"/></g>)",
         30, 0, 30, 0},
        // The inner clipping path's fill is split off below its group and
        // clipped by the outer clip: 4 of it shows, 1 under the green.
        {"a painted inner clipping path",
         R"(<g plexant:clip="1" plexant:selected="1">
              <g plexant:clip="1"><rect width="5" height="5" fill="#0f0"/>
                <rect x="4" y="4" width="6" height="6" fill="red" plexant:clip="1"/></g>
              <rect width="6" height="6" fill="none" plexant:clip="1"/></g>)",
         4, 0, 4, 0},
        {"an open line",
         R"(<g plexant:clip="1" plexant:selected="1"><path d="M0,5 H20" fill="none" stroke="blue" stroke-width="2"/>
              <rect x="5" width="10" height="10" fill="none" plexant:clip="1"/></g>)",
         0, 10, 20, 0},
        {"an unfilled outline",
         R"(<g plexant:clip="1" plexant:selected="1"><rect width="10" height="10" fill="none" stroke="blue" stroke-width="2"/>
              <rect x="-5" y="-5" width="10" height="20" fill="none" plexant:clip="1"/></g>)",
         0, 20, 72 - 32, 0},
        {"a filled and stroked shape",
         R"(<g plexant:clip="1" plexant:selected="1"><rect width="10" height="10" fill="yellow" stroke="blue" stroke-width="2"/>
              <rect x="-5" y="-5" width="10" height="20" fill="none" plexant:clip="1"/></g>)",
         50, 0, 72, 0},
        // The other member lies outside the clip: it stays as it was, unselected.
        {"a member selected alone: cut, and the group keeps its clip",
         R"(<g plexant:clip="1"><rect width="10" height="10" fill="red" plexant:selected="1"/>
              <rect x="20" width="10" height="10" fill="red"/>
              <rect x="2" y="2" width="4" height="4" fill="none" plexant:clip="1"/></g>)",
         16 + 100, 0, 16 + 100, 1},
    };
    for (const Case& c : cases) {
        for (const ClippedStrokes mode : {ClippedStrokes::kAsLines, ClippedStrokes::kOutlined}) {
            const bool outlined = mode == ClippedStrokes::kOutlined;
            SCOPED_TRACE(std::string(c.name) + (outlined ? ", strokes outlined" : ", as lines"));
            // The extra blue square at x=50 is selected in every case. It lies right of all the
            // case content, whose largest left edge is 20, so the left edge alone tells it apart
            // below.
            Load(std::string(R"(<g inkscape:groupmode="layer" inkscape:label="Art">)") + c.content +
                 R"(<rect x="50" width="5" height="5" fill="blue" plexant:selected="1"/></g>)");
            ASSERT_EQ(SplitFillStrokeAndFlattenClipGroups(1, mode), 0);
            double painted = 0, length = 0;
            int clipGroups = 0;
            for (hostsdk::ArtHandle art : ShapesBelow(Root(Layer(0)))) {
                const hostsdk::PathStyle style = Style(art);
                EXPECT_TRUE(style.fillPaint || style.strokePaint || style.clip) << "an unpainted path left";
                // The lone square is checked for its selection and then kept out of the sums,
                // which describe the clipped content alone.
                if (Left(art) >= 50) {
                    EXPECT_TRUE(Attr(art, hostsdk::kArtSelected)) << "the selection is given back";
                    continue;
                }
                // Outlined strokes are filled shapes by now, so in that mode their bands are
                // counted here and not as length.
                if (style.fillPaint) painted += AreaOf(art);
                // Only unfilled, stroked, open paths count as cut lines. A closed outline that
                // came through uncut would add no length and so miss the expected figure.
                if (!style.fillPaint && style.strokePaint && Type(art) == hostsdk::kPathArt && !Closed(art)) {
                    const auto segments = Segments(art);
                    // The length is the sum of straight distances between neighbouring points.
                    // That is exact here because the stroked shapes in the cases have no curves.
                    for (size_t k = 1; k < segments.size(); ++k)
                        length +=
                            std::hypot(segments[k].p.h - segments[k - 1].p.h, segments[k].p.v - segments[k - 1].p.v);
                }
            }
            // Walks the tree with its own stack instead of recursion and counts clip groups at any
            // depth, so one left inside another group is noticed too. Art that isn't a group is
            // dropped, having no group state to ask for.
            for (std::vector<hostsdk::ArtHandle> pending{Root(Layer(0))}; !pending.empty();) {
                const hostsdk::ArtHandle art = pending.back();
                pending.pop_back();
                if (Type(art) != hostsdk::kGroupArt) continue;
                bool clipped = false;
                EXPECT_EQ(sAIGroup->GetGroupClipped(art, &clipped), 0);
                clipGroups += clipped ? 1 : 0;
                for (hostsdk::ArtHandle child : Children(art)) pending.push_back(child);
            }
            EXPECT_NEAR(painted, outlined ? c.areaOutlined : c.area, 1e-3);
            // No line may be left once strokes are outlined first, whatever length the row gives
            // for the other mode.
            EXPECT_NEAR(length, outlined ? 0 : c.lineLength, 1e-3);
            EXPECT_EQ(clipGroups, c.clipGroups);
        }
    }

    // The paint of a clipping path survives outside its group: the fill below, the stroke above.
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <g plexant:clip="1"><rect width="10" height="10" fill="#0f0"/>
                <rect width="4" height="4" fill="#f00" stroke="#00f" plexant:clip="1"/></g></g>)");
    ASSERT_EQ(SplitFillStrokeAndFlattenClipGroups(0, ClippedStrokes::kAsLines), 0);
    const auto art = Children(Root(Layer(0)));
    // Children come topmost first, so the expected order is the stroke, the clipped group, then
    // the fill. Splitting the paint any other way would change what covers what.
    ASSERT_EQ(art.size(), 3u);
    EXPECT_TRUE(Style(art[0]).strokePaint && !Style(art[0]).fillPaint);
    EXPECT_FLOAT_EQ(Style(art[0]).stroke.color.rgb.blue, 1.0f);
    EXPECT_EQ(Type(art[1]), hostsdk::kGroupArt);
    EXPECT_NEAR(TotalArea(ShapesBelow(art[1])), 16, 1e-3);  // the green square cut to the clip
    EXPECT_TRUE(Style(art[2]).fillPaint && !Style(art[2]).strokePaint);
    EXPECT_FLOAT_EQ(Style(art[2]).fill.color.rgb.red, 1.0f);
}

// An expansion the host keeps answering without expanding anything away
// would never end; it ends in an error instead.
namespace {
// Reports success and changes nothing, so the caller gets no error to stop at and must notice the
// lack of progress by itself.
hostsdk::HostError ExpandNothing(hostsdk::ArtHandle, int32_t, int32_t) { return hostsdk::kNoError; }
}  // namespace

TEST_F(PreparationTest, ExpansionThatNeverEndsIsAnError) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <g plexant:kind="plugin" plexant:selected="1"><rect width="5" height="5"/></g></g>)");
    const hostsdk::AIExpandSuite stuck{ExpandNothing};
    const hostsdk::AIExpandSuite* host = sAIExpand;
    // The code under test reaches the host through this global pointer, so replacing it is enough
    // to get the stuck answer.
    sAIExpand = &stuck;
    const int32_t code = ExpandPluginAndSymbolArtFully(1);
    // Put back before the first check, since the replacement is a local object and later calls and
    // tests need the real suite.
    sAIExpand = host;
    EXPECT_EQ(code, UnknownError);
    // The plugin art is still there after the failed run, and the real suite expands it. The call
    // after this one finds nothing to expand and must also succeed.
    EXPECT_EQ(ExpandPluginAndSymbolArtFully(1), 0);
    EXPECT_EQ(ExpandPluginAndSymbolArtFully(1), 0);
}

TEST_F(PreparationTest, PipelineRefusesWhatCannotBeCutByItsMode) {
    constexpr const char* kImage = R"(<image x="10" y="20" width="30" height="40" href="data:image/png;base64,AA=="/>)";
    constexpr const char* kGradient =
        R"(<rect width="10" height="10" plexant:fill-kind="gradient" plexant:fill-values="0 0 0 0"/>)";
    constexpr const char* kFaint = R"(<rect width="10" height="10" fill="red" opacity="0.99"/>)";
    constexpr const char* kFaintGroup = R"(<g opacity="0.5"><rect width="10" height="10" fill="red"/></g>)";
    // clang-format off
    struct Case {
        const char* content;
        // An image is refused in both error modes, each with its own code, unless outlineMode is
        // 1. Gradients and transparency pass with errorMode 0 and are refused with 1; an opacity
        // of 0.99 is enough for that, and so is one set on a group around opaque art.
        int32_t errorMode, outlineMode, code;
    } cases[] = {
        {kImage, 0, 0, ImpossibleArtErr},     {kImage, 1, 0, ImpossibleArt2Err}, {kImage, 0, 1, 0},
        {kGradient, 0, 0, 0},                 {kGradient, 1, 0, ImpossibleArt2Err},
        {kFaint, 0, 0, 0},                    {kFaint, 1, 0, ImpossibleArt2Err},
        {kFaintGroup, 1, 0, ImpossibleArt2Err},
        {R"(<text x="5" y="30" font-size="20">Cut</text>)", 1, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.content) + " modes " + std::to_string(c.errorMode) + std::to_string(c.outlineMode));
        Load(std::string(R"(<g inkscape:groupmode="layer" inkscape:label="Art">)") + c.content + "</g>");
        standin::SelectAll();
        ASSERT_EQ(PrepareAndMergeSelection(c.errorMode, c.outlineMode), c.code);
        // After a refusal only the code is checked; the state of the drawing is left open.
        if (c.code != 0) continue;
        // What is left is plain painted paths, all selected.
        const auto shapes = ShapesBelow(Root(Layer(0)));
        ASSERT_FALSE(shapes.empty());
        for (hostsdk::ArtHandle art : shapes) {
            EXPECT_TRUE(Attr(art, hostsdk::kArtSelected));
            EXPECT_TRUE(Style(art).fillPaint);
        }
        // This compares pointers, not text. It works because the row stores the very pointer
        // kImage; a copy of the string in the table would skip these checks without a failure.
        if (c.content == kImage) {  // the image's bounds, filled with grey 0
            ASSERT_EQ(shapes.size(), 1u);
            // The image's 30 by 40 bounds.
            EXPECT_NEAR(AreaOf(shapes[0]), 1200, 1e-3);
            EXPECT_EQ(Style(shapes[0]).fill.color.kind, hostsdk::kGrayColor);
            EXPECT_EQ(Style(shapes[0]).fill.color.gray.gray, 0.0f);
        }
        for (hostsdk::ArtHandle art : Children(Root(Layer(0)))) EXPECT_NE(Type(art), hostsdk::kTextArt);
    }

    // Nothing paintable left: the notice, then the silent cancel.
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art"><rect width="10" height="10" fill="none"/></g>)");
    standin::SelectAll();
    EXPECT_EQ(PrepareAndMergeSelection(1, 0), UserCanceled);
    EXPECT_TRUE(NoticeShown("<kPathNotSelectMsg>"));
}

TEST_F(PreparationTest, MergeLeavesOnlyWhatIsSeen) {
    // Two squares of two colours and two of one colour, overlapping by a quarter.
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <rect width="10" height="10" fill="red"/>
              <rect x="5" y="5" width="10" height="10" fill="blue"/>
              <rect x="100" width="10" height="10" fill="green"/>
              <rect x="105" y="5" width="10" height="10" fill="green"/>
            </g>)");
    standin::SelectAll();
    ASSERT_EQ(PrepareAndMergeSelection(1, 0), 0);
    double red = 0, blue = 0, green = 0;
    int greens = 0;
    for (hostsdk::ArtHandle art : ShapesBelow(Root(Layer(0)))) {
        const hostsdk::RGBColorValue c = Style(art).fill.color.rgb;
        // Red and blue are tested for full strength, but the SVG colour "green" is only about half
        // strength, so the line for it asks for more than 0.
        if (c.red == 1 && c.green == 0) red += AreaOf(art);
        if (c.blue == 1) blue += AreaOf(art);
        if (c.green > 0 && c.red == 0) green += AreaOf(art), ++greens;
    }
    EXPECT_NEAR(blue, 100, 1e-2);  // on top: whole
    // The squares overlap by 5 by 5, so red keeps 100 - 25 = 75.
    EXPECT_NEAR(red, 75, 1e-2);    // less what the blue square hides
    // The two green squares cover 200 - 25 = 175 together; 200 would mean that the overlap was
    // counted twice.
    EXPECT_NEAR(green, 175, 1e-2);
    EXPECT_EQ(greens, 1);          // one shape of one colour
}

TEST_F(PreparationTest, CopiesGoIntoTheLayerInTheirStackingAndTheUsersArtStays) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <g plexant:selected="1"><rect width="5" height="5" fill="red" plexant:selected="1"/>
                <rect x="10" width="5" height="5" fill="red" plexant:selected="1"/></g>
              <rect x="20" width="10" height="10" fill="#0f0" plexant:selected="1"/>
              <rect x="25" width="10" height="10" fill="#00f" plexant:selected="1"/>
              <rect x="40" width="10" height="10" fill="#000"/>
            </g>)");
    // Taken before the frame layer is made, so that the comparison at the end covers the layer,
    // the copies and the selection.
    standin::Document before = standin::CurrentDocument().Snapshot();
    hostsdk::LayerHandle frame = nullptr;
    ASSERT_EQ(NewNumberedLayer("Frame", 0, &frame), 0);
    ASSERT_EQ(CopySelectionToLayer(frame), 0);
    const auto copies = Children(Root(frame));
    ASSERT_EQ(copies.size(), 3u);  // the group once, its members inside it
    // The group is drawn first, so it lies at the bottom and comes last in the list.
    EXPECT_EQ(Type(copies[2]), hostsdk::kGroupArt);
    EXPECT_EQ(Children(copies[2]).size(), 2u);
    EXPECT_FLOAT_EQ(Style(copies[0]).fill.color.rgb.blue, 1.0f);  // blue above green, as drawn
    EXPECT_FLOAT_EQ(Style(copies[1]).fill.color.rgb.green, 1.0f);
    for (hostsdk::ArtHandle copy : copies) EXPECT_TRUE(Attr(copy, hostsdk::kArtSelected));
    // The selection moves from the originals to the copies, which is why it has to be put back
    // below before the documents can match.
    for (hostsdk::ArtHandle art : Children(Root(Layer(0)))) EXPECT_FALSE(Attr(art, hostsdk::kArtSelected));
    // Put back the user's selection and drop the frame layer: the document is as it was.
    ASSERT_EQ(sAILayer->DeleteLayer(frame), 0);
    // The black square at x=40 was not selected at the start, so it is left out; selecting it
    // would make the comparison fail. The group's members were selected too, hence the call over
    // the whole tree.
    for (hostsdk::ArtHandle art : Children(Root(Layer(0))))
        if (Left(art) < 40) {
            ASSERT_EQ(SetAttrOverTree(art, hostsdk::kArtSelected, hostsdk::kArtSelected), 0);
        }
    std::string difference;
    EXPECT_TRUE(standin::SameDocument(before, standin::CurrentDocument(), &difference)) << difference;
}

TEST_F(PreparationTest, CompoundPathsAreReleasedAndFramesTagged) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
              <path d="M0,0 H10 V10 H0 Z M2,2 V8 H8 V2 Z" fill="red"/>
              <rect x="20" width="5" height="5" fill="blue"/>
            </g>)");
    int compounds = 0;
    // Selects just the compound path, made from an outer square and a hole. The blue rectangle
    // stays unselected and serves as the control for both steps that follow.
    for (hostsdk::ArtHandle art : Children(Root(Layer(0)))) {
        if (Type(art) != hostsdk::kCompoundPathArt) continue;
        ++compounds;
        ASSERT_EQ(SetAttrOverTree(art, hostsdk::kArtSelected, hostsdk::kArtSelected), 0);
    }
    ASSERT_EQ(compounds, 1);
    ASSERT_EQ(UngroupSelection(), 0);
    int selectedPaths = 0;
    for (hostsdk::ArtHandle art : Children(Root(Layer(0)))) {
        EXPECT_EQ(Type(art), hostsdk::kPathArt);
        selectedPaths += Attr(art, hostsdk::kArtSelected) ? 1 : 0;
    }
    // The outer square and the hole are now separate paths, and both take over the selection of
    // the compound path. The next step depends on that, as it works on selected art.
    EXPECT_EQ(selectedPaths, 2);

    ASSERT_EQ(TagExtractFrames(), 0);
    for (hostsdk::ArtHandle art : Children(Root(Layer(0)))) {
        const bool selected = Attr(art, hostsdk::kArtSelected);
        char value[8] = "x";
        // The return code tells whether the tag exists, so this line checks both ways: selected
        // paths have the tag and the blue rectangle doesn't.
        EXPECT_EQ(sAITag->GetTag(art, kExtractFrameTag, value, sizeof value) == 0, selected);
        if (!selected) continue;
        EXPECT_STREQ(value, "");
        const hostsdk::PathStyle style = Style(art);
        // A tagged path loses its red fill and gets a very thin stroke with fixed cap, join and
        // miter limit, so frames look alike whatever style they had before.
        EXPECT_FALSE(style.fillPaint);
        EXPECT_TRUE(style.strokePaint);
        EXPECT_EQ(style.stroke.width, 0.001f);
        EXPECT_EQ(style.stroke.color.gray.gray, 1.0f);
        EXPECT_EQ(style.stroke.cap, hostsdk::kButtCap);
        EXPECT_EQ(style.stroke.join, hostsdk::kMiterJoin);
        EXPECT_EQ(style.stroke.miterLimit, 1.0f);
    }
}

TEST_F(PreparationTest, ProgressCountsItsSteps) {
    SetProgressSteps(6);
    StepProgress();
    StepProgress();
    // Two steps out of six. The text is compared exactly, with its trailing space.
    EXPECT_EQ(standin::Progress().text, "Processing (2 / 6) ");
}

// Every host failure ends the pipeline with the host's own code and leaves no art set behind.
TEST_F(PreparationTest, HostFailuresEndThePipelineWithTheirCode) {
    // The drawing mixes text, a clip group with a stroked member, an image and a stroked shape, so
    // that one run needs outlining, clipping, splitting and merging.
    constexpr const char* kDrawing = R"(<g inkscape:groupmode="layer" inkscape:label="Art">
        <text x="5" y="30" font-size="20">Cut</text>
        <g plexant:clip="1"><rect x="2" y="2" width="4" height="4" fill="none" plexant:clip="1"/>
          <rect width="10" height="10" fill="red" stroke="blue"/></g>
        <image x="40" y="20" width="30" height="40" href="data:image/png;base64,AA=="/>
        <rect x="60" width="10" height="10" fill="green" stroke="black"/></g>)";
    // The mode pair 0 and 1 matters: with an outlineMode of 0 the image would end the pipeline
    // with ImpossibleArtErr, and host calls after that point would not be reached.
    SweepHostFailures(
        {"AI Art Set Suite.NewArtSet", "AI Art Set Suite.MatchingArtSet", "AI Art Set Suite.SelectedArtSet",
         "AI Art Set Suite.IndexArtSet", "AI Path Style Suite.GetPathStyle", "AI Path Style Suite.SetPathStyle",
         "AI Text Frame Suite.CreateOutline", "AI Art Suite.DuplicateArt", "AI Art Suite.DisposeArt",
         "AI Art Suite.NewArt", "AI Group Suite.GetGroupClipped", "AI Pathfinder Suite.DoMergeEffect"},
        [&] {
            Load(kDrawing);
            standin::SelectAll();
        },
        [] { return PrepareAndMergeSelection(0, 1); }, [] {});
}

}  // namespace
}  // namespace plexant::testing
