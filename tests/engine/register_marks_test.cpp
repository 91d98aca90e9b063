// The register-mark filter: tagged marks and printer's corner marks.
#include "engine/register_marks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/document_fixture.h"

namespace plexant::testing {
namespace {

class RegisterMarksTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        gSettings->openPath = 0;
        gSettings->lineWidth = 0;
        gSettings->otherCheck = 0;
        gSettings->dispLayerOnly = 0;
        Model().plotSelectionOnly = 0;
    }
};

TEST_F(RegisterMarksTest, RegisterMarksAreRecognisedByTheirTags) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Marks">
              <path d="M0 10 L0 0 L10 0" fill="none" stroke="#000"><plexant:tag name="OrventoPlexantTomboTag" value=""/></path>
              <rect x="20" width="5" height="5" fill="#000"><plexant:tag name="OrventoPlexantCircleSepTomboTag" value=""/></rect>
              <path d="M40 10 L40 0 L50 0" fill="none" stroke="#000"><plexant:tag name="OrventoPlexantWeedTag" value=""/></path>
              <path d="M60 10 L60 0 L70 0" fill="none" stroke="#000"/>
            </g>)");
    const auto art = ByLeft(Children(Root(Layer(0))));
    ASSERT_EQ(art.size(), 4u);
    EXPECT_TRUE(IsRegisterMarkArt(art[0], 0));
    EXPECT_TRUE(IsRegisterMarkArt(art[1], 0));
    EXPECT_FALSE(IsRegisterMarkArt(art[2], 0));
    EXPECT_FALSE(IsRegisterMarkArt(art[3], 0));
}

TEST_F(RegisterMarksTest, CropMarksInTheRegistrationColourCountOnMarkSearchFlatbedsOnly) {
    const char* registration =
        R"(fill="none" stroke="#000" plexant:stroke-kind="spot" plexant:stroke-name="Registration" plexant:stroke-values="1 1 1 1")";
    Load(std::string(R"(<g inkscape:groupmode="layer" inkscape:label="Marks">)") +
         R"(<path d="M100 0 L100 10" fill="none" stroke="#000"/>)" +  // black, not registration
         "<path d=\"M2 0 L12 0\" " + registration + "/>" +
         "<path d=\"M0 2 L0 12\" " + registration + "/>" + "</g>");
    const auto art = Children(Root(Layer(0)));
    ASSERT_EQ(art.size(), 3u);
    struct Case {
        const char* model;
        bool marks;
    } cases[] = {{"<kTarn2Series>", true}, {"<kRovaSeries>", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", c.model);
        // Walked in paint order: both lines of the pair count, the black line does not.
        int marks = 0, black = 0;
        for (hostsdk::ArtHandle a : art) {
            const bool mark = IsRegisterMarkArt(a, 0);
            hostsdk::PathStyle style = Style(a);
            if (style.stroke.color.kind == hostsdk::kCustomColor) {
                marks += mark ? 1 : 0;
            } else {
                black += mark ? 1 : 0;
            }
        }
        EXPECT_EQ(marks, c.marks ? 2 : 0);
        EXPECT_EQ(black, 0);
    }
    std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", "<kTarn2Series>");
    std::vector<hostsdk::ArtHandle> lines;
    for (hostsdk::ArtHandle a : art)
        if (Style(a).stroke.color.kind == hostsdk::kCustomColor) lines.push_back(a);
    ASSERT_EQ(lines.size(), 2u);
    hostsdk::RealPoint corner{};
    bool matched = false;
    ASSERT_TRUE(MatchCornerMarkPair(lines[0], &corner, &matched, 0));
    EXPECT_TRUE(matched);
    ASSERT_TRUE(MatchCornerMarkPair(lines[1], &corner, &matched, 0));  // the pair's second line
    EXPECT_FALSE(matched);
    ASSERT_TRUE(MatchCornerMarkPair(lines[1], &corner, &matched, 1));  // walked the other way
    EXPECT_TRUE(matched);
    hostsdk::RealRect a{}, b{};
    ASSERT_EQ(sAIArt->GetArtBounds(lines[0], &a), 0);
    ASSERT_EQ(sAIArt->GetArtBounds(lines[1], &b), 0);
    // The corner: the x of the vertical line and the y of the horizontal one.
    const hostsdk::RealRect& vertical = a.right - a.left < b.right - b.left ? a : b;
    const hostsdk::RealRect& horizontal = a.right - a.left < b.right - b.left ? b : a;
    EXPECT_FLOAT_EQ(corner.h, vertical.left);
    EXPECT_FLOAT_EQ(corner.v, horizontal.top);
}

}  // namespace
}  // namespace plexant::testing
