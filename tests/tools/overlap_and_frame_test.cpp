// The overlap removal and the extract frame as the menu runs them: the
// geometry left behind, the Extract Frame dialog and its settings, and the
// roll-back of every failure and cancel.
#include "tools/overlap_and_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "art/art_sets.h"
#include "art/selection_preparation.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "support/document_fixture.h"
#include "tools/artwork_commands.h"
#include "tools/extract_frame_dialog.h"

namespace plexant::testing {
namespace {

constexpr double kMm = 2.834645669291339;

// A 20 mm square.
constexpr const char* kSquare = R"(<g inkscape:groupmode="layer" inkscape:label="Art">
    <rect x="20" y="20" width="56.692913" height="56.692913" fill="red"/></g>)";

class FrameTest : public DocumentTest {
protected:
    // The frame layer's paths.
    std::vector<hostsdk::ArtHandle> FramePaths(const char* title) {
        for (int i = 0; i < LayerCount(); ++i)
            if (Title(Layer(i)) == title) return ShapesBelow(Root(Layer(i)));
        return {};
    }
    const standin::DialogItemState* LastDialogItem(int32_t id) const {
        const auto& runs = standin::DialogRuns();
        if (runs.empty()) return nullptr;
        for (const standin::DialogItemState& item : runs.back().items)
            if (item.id == id) return &item;
        return nullptr;
    }
};

TEST_F(FrameTest, OverlapRemovalRefusesTransparencyAndImagesAndChangesNothing) {
    for (const char* refused : {R"(<rect x="50" width="10" height="10" fill="blue" opacity="0.5"/>)",
                                R"(<image x="50" width="10" height="10" href="data:image/png;base64,AA=="/>)"}) {
        SCOPED_TRACE(refused);
        Prepare(std::string(
                    R"(<g inkscape:groupmode="layer" inkscape:label="Art"><rect width="10" height="10" fill="red"/>)") +
                refused + "</g>");
        standin::ClearAlerts();
        EXPECT_EQ(OverlapCommand(), ImpossibleArt2Err);
        EXPECT_TRUE(NoticeShown("<kImpossibleArt2ErrMsg>"));
        ExpectUnchanged();
    }
}

TEST_F(FrameTest, ExtractFrameDrawsATaggedHairlineContourOnANewFrameLayer) {
    Prepare(kSquare);
    Queue(R"("Plexant Extract Frame Dialog" set 3 "2 mm")");
    ASSERT_EQ(ExtractFrameCommand(), 0);
    const auto frame = FramePaths("Frame1");
    ASSERT_EQ(frame.size(), 1u);
    // The square grown by 2 mm with round corners.
    const double expected = (24 * 24 - (4 - M_PI) * 2 * 2) * kMm * kMm;
    EXPECT_NEAR(AreaOf(frame[0]), expected, expected * 5e-4);
    const hostsdk::PathStyle style = Style(frame[0]);
    EXPECT_FALSE(style.fillPaint);
    EXPECT_EQ(style.stroke.width, 0.001f);
    char tag[4] = "x";
    EXPECT_EQ(sAITag->GetTag(frame[0], kExtractFrameTag, tag, sizeof tag), 0);
    bool printable = true;
    ASSERT_EQ(sAILayer->GetLayerPrintable(Layer(LayerCount() - 1), &printable), 0);
    EXPECT_FALSE(printable);
    EXPECT_EQ(Title(Layer(LayerCount() - 1)), "Frame1");  // below all
    // The user's square is left as it was.
    ASSERT_EQ(ShapesBelow(Root(Layer(0))).size(), 1u);
    EXPECT_NEAR(AreaOf(ShapesBelow(Root(Layer(0)))[0]), 20 * 20 * kMm * kMm, 1e-2);
    // The three settings are stored.
    const standin::PreferenceValue* offset = standin::FindPreference("Plexant51", "ExtractFrameOffset");
    ASSERT_NE(offset, nullptr);
    EXPECT_NEAR(offset->realValue, 2 * kMm, 1e-4);
    const standin::PreferenceValue* join = standin::FindPreference("Plexant51", "ExtractFrameJoin");
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->bytes, "<kRoundJoinType>");
    EXPECT_NE(standin::FindPreference("Plexant51", "ExtractFrameMiterLimit"), nullptr);

    // Again: the next number; an offset of 0 still lies outside the outline.
    standin::SelectNone();
    ASSERT_EQ(SetAttrOverTree(ShapesBelow(Root(Layer(0)))[0], hostsdk::kArtSelected, hostsdk::kArtSelected), 0);
    Queue(R"("Plexant Extract Frame Dialog" set 3 "0 mm")");
    ASSERT_EQ(ExtractFrameCommand(), 0);
    const auto second = FramePaths("Frame2");
    ASSERT_EQ(second.size(), 1u);
    hostsdk::RealRect bounds{};
    ASSERT_EQ(sAIArt->GetArtBounds(second[0], &bounds), 0);
    // 0.001 pt outside on each side, and the hairline's ink half its width beyond.
    EXPECT_NEAR(bounds.right - bounds.left, 56.692913 + 0.002 + 0.001, 2e-4);
}

// Typed values beyond the edits' limits are used and stored as the limits:
// an offset of 99 999 mm offsets by 16 000 pt, a miter limit of 0 is 1.
TEST_F(FrameTest, TypedValuesBeyondTheLimitsAreUsedAndStoredAsTheLimits) {
    Prepare(kSquare);
    Queue(R"("Plexant Extract Frame Dialog" set 3 "99999 mm")");
    Queue(R"("Plexant Extract Frame Dialog" choose 4 1)");  // miter: the limit is offered
    Queue(R"("Plexant Extract Frame Dialog" set 5 "0")");
    ASSERT_EQ(ExtractFrameCommand(), 0);
    const auto frame = FramePaths("Frame1");
    ASSERT_EQ(frame.size(), 1u);
    hostsdk::RealRect bounds{};
    ASSERT_EQ(sAIArt->GetArtBounds(frame[0], &bounds), 0);
    EXPECT_NEAR(bounds.right - bounds.left, 56.692913 + 2 * 16000, 0.05);
    const standin::PreferenceValue* offset = standin::FindPreference("Plexant51", "ExtractFrameOffset");
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->realValue, 16000);
    const standin::PreferenceValue* limit = standin::FindPreference("Plexant51", "ExtractFrameMiterLimit");
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->realValue, kLeastMiterLimit);
}

TEST_F(FrameTest, ExtractFrameCancelAndACollapsedContourLeaveTheDocumentAsItWas) {
    Prepare(kSquare);
    Queue(R"("Plexant Extract Frame Dialog" click 2)");
    EXPECT_EQ(ExtractFrameCommand(), UserCanceled);
    ExpectUnchanged();

    // An inward offset past the middle leaves nothing: the notice that says so, then the roll-back.
    Prepare(kSquare);
    Queue(R"("Plexant Extract Frame Dialog" set 3 "-15 mm")");
    EXPECT_EQ(ExtractFrameCommand(), UserCanceled);
    EXPECT_TRUE(NoticeShown("<kOffsetCautionMsg>"));
    EXPECT_FALSE(NoticeShown("<kPathNotSelectMsg>"));
    ExpectUnchanged();

    // Art without area (a flat triangle, a rectangle of no width) leaves no
    // outline: the notice comes before the dialog, which is not shown.
    Prepare(
        R"(<g inkscape:groupmode="layer" inkscape:label="Art"><path d="M 200 200 L 300 200 L 250 200 Z" fill="#0000ff"/>
               <rect x="100" y="100" width="0" height="50" fill="#00ff00"/></g>)");
    const size_t runs = standin::DialogRuns().size();
    EXPECT_EQ(ExtractFrameCommand(), UserCanceled);
    EXPECT_TRUE(NoticeShown("<kPathNotSelectMsg>"));
    for (size_t i = runs; i < standin::DialogRuns().size(); ++i)
        EXPECT_NE(standin::DialogRuns()[i].name, kExtractFrameDialogName);
    ExpectUnchanged();
}

TEST_F(FrameTest, ExtractFrameOutlinesTextAndImagesInTheCopiesOnly) {
    Prepare(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
                 <text x="100" y="100" font-size="20">OK</text>
                 <image x="200" y="50" width="30" height="40" href="data:image/png;base64,AA=="/></g>)");
    Queue(R"("Plexant Extract Frame Dialog" set 3 "1 mm")");
    ASSERT_EQ(ExtractFrameCommand(), 0);
    int texts = 0, images = 0;
    for (hostsdk::ArtHandle art : Children(Root(Layer(0)))) {
        texts += Type(art) == hostsdk::kTextArt ? 1 : 0;
        images += Type(art) == hostsdk::kPlacedArt ? 1 : 0;
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(images, 1);
    // Every glyph box and the image's bounds lie inside the contour.
    const auto frame = FramePaths("Frame1");
    ASSERT_FALSE(frame.empty());
    hostsdk::RealRect image{}, contour{};
    for (hostsdk::ArtHandle art : Children(Root(Layer(0))))
        if (Type(art) == hostsdk::kPlacedArt) {
            ASSERT_EQ(sAIArt->GetArtBounds(art, &image), 0);
        }
    bool around = false;
    for (hostsdk::ArtHandle path : frame) {
        ASSERT_EQ(sAIArt->GetArtBounds(path, &contour), 0);
        around = around || (contour.left < image.left && contour.right > image.right && contour.top > image.top &&
                            contour.bottom < image.bottom);
    }
    EXPECT_TRUE(around);
    double area = TotalArea(frame);
    EXPECT_GT(area, (30 + 2 * kMm) * (40 + 2 * kMm));  // the image's contour and the text's
}

TEST_F(FrameTest, MiterLimitIsOfferedOnlyForMiterJoins) {
    struct Case {
        int entry;
        const char* key;
        bool miterItems;
    } cases[] = {{1, "<kMiterJoinType>", true}, {2, "<kRoundJoinType>", false}, {3, "<kBevelJoinType>", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Prepare(kSquare);
        Queue(R"("Plexant Extract Frame Dialog" choose 4 )" + std::to_string(c.entry));
        ASSERT_EQ(ExtractFrameCommand(), 0);
        ASSERT_NE(LastDialogItem(5), nullptr);
        EXPECT_EQ(LastDialogItem(5)->enabled, c.miterItems);
        EXPECT_EQ(LastDialogItem(8)->enabled, c.miterItems);
        EXPECT_STREQ(gSettings->extractFrameJoin, c.key);
    }
}

// The join is stored as one of the three keys, whatever the language file
// or the stored preferences hold.
TEST_F(FrameTest, OnlyAJoinKeyIsEverStored) {
    std::snprintf(gSettings->extractFrameJoin, sizeof gSettings->extractFrameJoin, "%s", std::string(31, 'x').c_str());
    Prepare(kSquare);
    ASSERT_EQ(ExtractFrameCommand(), 0);
    EXPECT_STREQ(gSettings->extractFrameJoin, "<kRoundJoinType>");

    // A language file whose join texts are not in their section: the popup's
    // text is no key, and the join stays what it was.
    auto* entries = static_cast<LanguageEntry*>(gSettings->languageTable);
    for (int32_t i = 0; i < gSettings->languageCount; ++i)
        if (std::strcmp(entries[i].key, "<kMiterJoinType>") == 0) entries[i].section = "[OTHER]";
    std::snprintf(gSettings->extractFrameJoin, sizeof gSettings->extractFrameJoin, "<kBevelJoinType>");
    Prepare(kSquare);
    Queue(R"("Plexant Extract Frame Dialog" choose 4 1)");
    ASSERT_EQ(ExtractFrameCommand(), 0);
    EXPECT_STREQ(gSettings->extractFrameJoin, "<kBevelJoinType>");
    const standin::PreferenceValue* join = standin::FindPreference("Plexant51", "ExtractFrameJoin");
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->bytes, "<kBevelJoinType>");
}

// Every host failure is reported and rolled back, and no art set is left.
TEST_F(FrameTest, HostFailuresRollTheExtractFrameBack) {
    SweepHostFailures({"AI Layer Suite.InsertLayer", "AI Art Suite.DuplicateArt", "AI Pathfinder Suite.DoUniteEffect",
                       "AI Pathfinder Suite.DoMergeEffect", "AI Action Manager Suite.PlayActionEvent",
                       "AI Art Suite.DisposeArt", "AI Tag Suite.SetTag", "AI Art Set Suite.NewArtSet"},
                      [&] { Prepare(kSquare); }, [] { return ExtractFrameCommand(); }, [&] { ExpectUnchanged(); });
}

TEST_F(FrameTest, WithoutDialogsTheExtractFrameIsNotAvailable) {
    const WithoutDialogManager noDialogs;
    Prepare(kSquare);
    standin::ClearAlerts();
    EXPECT_EQ(ExtractFrameCommand(), 0);
    EXPECT_TRUE(NoticeShown("<kNotAvailableMsg>"));
    ExpectUnchanged();
}

}  // namespace
}  // namespace plexant::testing
