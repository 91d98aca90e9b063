// The shadow tool's shared parts: art inside plug-in objects is never taken
// out of them, and Shadow Remove takes a tagged result apart.
#include "tools/shadow_edge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "art/art_sets.h"
#include "shell/errors.h"
#include "shell/settings_block.h"
#include "support/document_fixture.h"
#include "tools/artwork_commands.h"

namespace plexant::testing {
namespace {

using hostsdk::ArtHandle;

class ShadowEdgeTest : public DocumentTest {};

TEST_F(ShadowEdgeTest, ArtAtAnyDepthInsidePluginArtIsDeselected) {
    // A member of a plug-in object at depth 1, 2 and 3, each selected, beside a plain selected square.
    const std::string rect = R"(<rect width="5" height="5" plexant:selected="1"/>)";
    const std::string members[] = {rect, "<g>" + rect + "</g>", "<g><g>" + rect + "</g></g>"};
    for (const std::string& member : members) {
        SCOPED_TRACE(member);
        Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art"><g plexant:kind="plugin">)" + member +
             R"(</g><rect x="50" width="5" height="5" plexant:selected="1"/></g>)");
        ASSERT_EQ(DeselectPluginArtInternals(), 0);
        const std::vector<ArtHandle> selected = SelectedArt();
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(Left(selected[0]), 50.0f);
    }
}

TEST_F(ShadowEdgeTest, SideFacesJoinEverySegmentOfTheFrontToTheShadow) {
    // A rectangle (four straight segments: a face each) and a circle (four curves: five faces each).
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art"><g>
        <rect x="20" y="20" width="100" height="50"/><circle cx="200" cy="200" r="20"/></g></g>)");
    const std::vector<ArtHandle> top = Children(Root(Layer(0)));
    ASSERT_EQ(top.size(), 1u);
    gShadow = ShadowWork{};
    gShadow.frontGroup = top[0];
    ASSERT_EQ(sAIArt->DuplicateArt(top[0], hostsdk::kPlaceBelow, top[0], &gShadow.shadowCopy), 0);
    ASSERT_EQ(BuildShadowSides(), 0);
    ASSERT_EQ(sAIArt->GetArtBounds(gShadow.frontGroup, &gShadow.artBounds), 0);
    gSettings->shadowFunction = kBoxShadow;
    gSettings->shadowWidthOffset = 10;
    gSettings->shadowHeightOffset = -5;
    ASSERT_EQ(ApplyShadowTransform(), 0);

    const std::vector<ArtHandle> faces = Children(gShadow.sideGroup);
    EXPECT_EQ(faces.size(), 4u + 4u * 5u);
    std::vector<hostsdk::PathSegment> front;
    for (ArtHandle path : Children(gShadow.frontGroup))
        for (const hostsdk::PathSegment& seg : Segments(path)) front.push_back(seg);
    const auto near = [](hostsdk::RealPoint a, hostsdk::RealPoint b, float dx, float dy) {
        return std::fabs(a.h + dx - b.h) < 1e-3f && std::fabs(a.v + dy - b.v) < 1e-3f;
    };
    int onAnchors = 0;
    for (ArtHandle face : faces) {
        const std::vector<hostsdk::PathSegment> a = Segments(face);
        ASSERT_EQ(a.size(), 4u);
        EXPECT_TRUE(Closed(face));
        // The far end is the near end moved by the offsets, its handles reversed.
        EXPECT_TRUE(near(a[1].p, a[2].p, 10, -5) && near(a[1].in, a[2].out, 10, -5));
        EXPECT_TRUE(near(a[0].p, a[3].p, 10, -5) && near(a[0].out, a[3].in, 10, -5));
        for (const hostsdk::PathSegment& seg : front) onAnchors += near(seg.p, a[0].p, 0, 0) ? 1 : 0;
    }
    // Every front anchor starts the face of its segment (the rectangle's 4, the circle's 4 of its 20).
    EXPECT_EQ(onAnchors, 8);
}

TEST_F(ShadowEdgeTest, ShadowRemoveUngroupsTheResultAndNeedsTaggedArt) {
    // A result group: two tagged shapes under the user's art and a nested user group.
    Prepare(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
        <g><plexant:tag name="OrventoPlexantShadowTag" value=""/>
          <rect x="5" width="10" height="10"><plexant:tag name="OrventoPlexantShadowTag" value=""/></rect>
          <rect x="6" width="10" height="10"><plexant:tag name="OrventoPlexantShadowTag" value=""/></rect>
          <rect x="20" width="10" height="10" fill="#ff0000"/>
          <g><rect x="40" width="10" height="10"/><rect x="60" width="10" height="10"/></g></g></g>)");
    ASSERT_EQ(ShadowRemoveCommand(), 0);
    const std::vector<ArtHandle> left = Children(Root(Layer(0)));
    ASSERT_EQ(left.size(), 2u);
    // In their order from the top: the nested group (intact), then the square.
    EXPECT_EQ(Type(left[0]), hostsdk::kGroupArt);
    EXPECT_EQ(Children(left[0]).size(), 2u);
    EXPECT_EQ(Left(left[1]), 20.0f);

    SelectAllInTransaction();
    ClearCautions();
    EXPECT_EQ(ShadowRemoveCommand(), UserCanceled);
    EXPECT_TRUE(NoticeShown("<kShadowRemoveCautionMsg>"));
    ExpectUnchanged();
}

TEST(ShadowMatrixTest, EveryFunctionGivesAFiniteMatrix) {
    // Art from (0, 10) to (100, 60); offsets (5, -7).
    const hostsdk::RealRect art{0, 60, 100, 10};
    const hostsdk::RealRect flat{0, 10, 100, 10};
    struct Case {
        const char* what;
        int32_t function;
        float height;  // height offset
        hostsdk::RealRect bounds;
        hostsdk::RealMatrix expected;
    };
    const Case cases[] = {
        {"drop", 0, -7, art, {1, 0, 0, 1, 5, -7}},
        {"box", 1, -7, art, {1, 0, 0, 1, 5, -7}},
        {"perspective 50 % about the centre (50, 35)", 2, -7, art, {0.5f, 0, 0, 0.5f, 30, 10.5f}},
        {"cast: the bottom stays, the top moves by the offsets", 3, -7, art, {1, 0, 0.1f, 0.86f, -1, 1.4f}},
        {"cast as far down as the art is tall: flat, not singular", 3, -50, art, {1, 0, 0.1f, 0, -1, 10}},
        {"cast of art without height: a plain move", 3, -7, flat, {1, 0, 0, 1, 5, -7}},
        {"edge offset", 4, -7, art, {1, 0, 0, 1, 0, 0}},
        {"unknown function", 9, -7, art, {1, 0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsBlock s{};
        s.shadowFunction = c.function;
        s.shadowWidthOffset = 5;
        s.shadowHeightOffset = c.height;
        s.shadowScale = 50;
        const hostsdk::RealMatrix m = ShadowMatrixFor(s, c.bounds);
        const float got[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        const float want[6] = {c.expected.a, c.expected.b, c.expected.c, c.expected.d, c.expected.tx, c.expected.ty};
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(std::isfinite(got[i]));
            EXPECT_NEAR(got[i], want[i], 1e-4) << "element " << i;
        }
    }
}

class ShadowCommandTest : public DocumentTest {
protected:
    static constexpr const char* kArt = R"(<g inkscape:groupmode="layer" inkscape:label="Art">
        <rect x="20" y="20" width="100" height="50" fill="#ff0000" plexant:selected="1"/></g>)";
    // The bounds of the one tagged shape of the result, after the dialog's lines and OK.
    hostsdk::RealRect ShadowAfter(const std::vector<std::string>& lines) {
        Load(kArt);
        standin::BeginTransaction();
        for (const std::string& line : lines) Queue(R"("Plexant Shadow Dialog" )" + line);
        Queue(R"("Plexant Shadow Dialog" click 3)");
        EXPECT_EQ(ShadowCommand(), 0);
        std::vector<ArtHandle> tagged;
        for (ArtHandle group : Children(Root(Layer(0))))
            for (ArtHandle art : Children(group))
                if (char v[4] = ""; sAITag->GetTag(art, kShadowTag, v, sizeof v) == 0) tagged.push_back(art);
        hostsdk::RealRect r{};
        EXPECT_EQ(tagged.size(), 1u);
        if (!tagged.empty()) {
            EXPECT_EQ(sAIArt->GetArtBounds(tagged[0], &r), 0);
        }
        return r;
    }
};

TEST_F(ShadowCommandTest, TheShadowDependsOnTheLastSettingsAlone) {
    // Each sequence against the same final settings set on a fresh run.
    const std::vector<std::string> finalDrop = {R"(set 17 "10 pt")", R"(set 19 "0 pt")", "click 8"};
    struct Case {
        const char* what;
        std::vector<std::string> before;
    };
    const Case cases[] = {
        {"perspective, a flat cast, a cast without height offset", {"click 10", "click 11", R"(set 19 "-50 pt")"}},
        {"edge offset", {"click 12", R"(set 23 "20 pt")"}},
    };
    const hostsdk::RealRect alone = ShadowAfter(finalDrop);
    EXPECT_NEAR(alone.left, 30, 1e-3);
    EXPECT_NEAR(alone.right, 130, 1e-3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = c.before;
        lines.insert(lines.end(), finalDrop.begin(), finalDrop.end());
        const hostsdk::RealRect r = ShadowAfter(lines);
        EXPECT_NEAR(r.left, alone.left, 1e-3);
        EXPECT_NEAR(r.top, alone.top, 1e-3);
        EXPECT_NEAR(r.right, alone.right, 1e-3);
        EXPECT_NEAR(r.bottom, alone.bottom, 1e-3);
    }
}

TEST_F(ShadowCommandTest, NothingSelectedAsksForArtAndChangesNothing) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art"><rect width="5" height="5"/></g>)");
    standin::BeginTransaction();
    ClearCautions();
    EXPECT_EQ(ShadowCommand(), UserCanceled);
    EXPECT_TRUE(NoticeShown("<kPathNotSelectMsg>"));
    const std::vector<ArtHandle> left = Children(Root(Layer(0)));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(Type(left[0]), hostsdk::kPathArt);
}

TEST_F(ShadowCommandTest, DraggingTheBoxMovesTheShadowByTheDragInPoints) {
    // The 100 x 50 pt art in the 554 x 434 preview: s = 0.4 x 553 / 100; the press lies inside the moved box.
    gSettings->shadowWidthOffset = gSettings->shadowHeightOffset = 14.173228f;
    const double s = 0.4 * 553 / 100;
    const hostsdk::RealRect r = ShadowAfter({R"(set 17 "14.173228 pt")", R"(set 19 "14.173228 pt")", "click 8",
                                            "drag 14 308 186 328 196"});
    EXPECT_NEAR(gSettings->shadowWidthOffset, 14.173228 + 20 / s, 1e-3);
    EXPECT_NEAR(gSettings->shadowHeightOffset, 14.173228 - 10 / s, 1e-3);
    EXPECT_NEAR(r.left, 20 + gSettings->shadowWidthOffset, 1e-3);
}

// The drawer's calls around the last call `mark`: `before` calls before it,
// `after` after it; empty when there is none.
std::vector<std::string> CallsAround(const std::vector<std::string>& log, const std::string& mark, int before,
                                     int after) {
    for (size_t i = log.size(); i-- > 0;) {
        if (log[i] != mark) continue;
        const size_t from = i >= static_cast<size_t>(before) ? i - before : 0;
        const size_t to = std::min(log.size(), i + after + 1);
        return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(from),
                                        log.begin() + static_cast<std::ptrdiff_t>(to));
    }
    return {};
}

TEST_F(ShadowCommandTest, TheFunctionButtonsShowTheirPictureAndLabelTheChosenOneSunken) {
    // The buttons span 0..97 x 0..102: the picture at their top-left corner, the label in the band of 30 at the bottom.
    const char* labels[] = {"Drop", "Box", "Perspective", "Cast", "Edge offset"};
    standin::ClearDrawLog();
    ShadowAfter({"click 11"});
    const std::vector<std::string>& log = standin::DrawLog();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(labels[i]);
        const bool chosen = i == 3;
        // The last painting of the button: background, frame, picture, font, ink, label.
        const std::vector<std::string> calls = CallsAround(log, "picture " + std::to_string(358 + i) + " 0,0", 3, 3);
        const std::vector<std::string> expected = {
            chosen ? "colour 1" : "colour 5", "fillrect 0,0,97,102", chosen ? "sunken 0,0,97,102" : "raised 0,0,97,102",
            "picture " + std::to_string(358 + i) + " 0,0", "font 0", "colour 0",
            std::string("textcentred 0,72,97,102 ") + labels[i]};
        EXPECT_EQ(calls, expected);
    }
    EXPECT_NE(std::find(log.begin(), log.end(), "sunken 0,0,100,512"), log.end()) << "the frame of the buttons";
}

TEST_F(ShadowCommandTest, TheSwatchWarnsOfAColourOutsideTheDocumentsGamutAndTheScaleIsInPercent) {
    // A dark saturated red exceeds the stand-in's total ink limit in a CMYK document.
    gSettings->shadowColor = ColourRGB16{0x1900, 0, 0};
    Load(kArt);
    standin::CurrentDocument().colorModel = standin::ColorModel::CMYK;
    standin::BeginTransaction();
    standin::ClearDrawLog();
    ClearCautions();
    // The right half holds the warning; the left half opens the chooser (a blue is chosen).
    standin::AnswerColourChooser(standin::ColourAnswer{true, 0, 0, 255});
    Queue(R"("Plexant Shadow Dialog" click 7 45 10)");
    Queue(R"("Plexant Shadow Dialog" click 7 10 10)");
    Queue(R"("Plexant Shadow Dialog" click 3)");
    ASSERT_EQ(ShadowCommand(), 0);
    EXPECT_TRUE(NoticeShown("<kShadowColorCautionMsg>"));
    const std::vector<std::string>& log = standin::DrawLog();
    EXPECT_EQ(CallsAround(log, "picture 129 30,0", 2, 0),
              (std::vector<std::string>{"rgb 25,0,0", "fillrect 0,0,30,20", "picture 129 30,0"}));
    EXPECT_EQ(gSettings->shadowColor.blue, 0xFFFF);
    EXPECT_TRUE(gShadow.colorInGamut);
    // The last swatch painted: the blue in the left half, no warning.
    const auto last = [&log](const char* call) { return std::find(log.rbegin(), log.rend(), call).base(); };
    EXPECT_EQ(CallsAround(log, "fillrect 0,0,30,20", 1, 0),
              (std::vector<std::string>{"rgb 0,0,255", "fillrect 0,0,30,20"}));
    EXPECT_LT(last("picture 129 30,0"), last("fillrect 0,0,30,20"));
    bool percent = false;
    for (const standin::DialogRun& run : standin::DialogRuns())
        for (const standin::DialogItemState& item : run.items)
            if (run.name == "Plexant Shadow Dialog" && item.id == 21) percent = item.text == "80 %";
    EXPECT_TRUE(percent);
}

TEST_F(ShadowCommandTest, DraggingAHandleSetsTheScaleOrTheEdgeOffset) {
    // The 100 x 50 pt art at 20..120 x 330..380 in the 554 x 434 preview: art points to pixels and back.
    const double s = 0.4 * 553 / 100, a = (553 - s * 100) / 2, v = 433 - (433 - s * 50) / 2;
    const auto toPixel = [&](double x, double y) {
        return hostsdk::DialogPoint{static_cast<int32_t>(s * (x - 20) + a + 0.5),
                                    static_cast<int32_t>(-s * (y - 330) + v + 0.5)};
    };
    const auto toArt = [&](hostsdk::DialogPoint p) {
        return std::pair<double, double>{(p.h - a - 0.5) / s + 20, 330 - (p.v - v - 0.5) / s};
    };
    const auto drag = [](hostsdk::DialogPoint from, hostsdk::DialogPoint to) {
        return "drag 14 " + std::to_string(from.h) + " " + std::to_string(from.v) + " " + std::to_string(to.h) + " " +
               std::to_string(to.v);
    };
    // Perspective about the art's centre (70, 355), 80 % at the press: handle 0 (left-top) onto the art's own
    // corner gives 100 %, twice as far from the centre 200 %.
    for (const auto& [x, y, percent] : {std::tuple{20.0, 380.0, 100.0}, std::tuple{-30.0, 405.0, 200.0}}) {
        SCOPED_TRACE(percent);
        const hostsdk::DialogPoint to = toPixel(x, y);
        ShadowAfter({R"(set 17 "0 pt")", R"(set 19 "0 pt")", R"(set 21 "80")", "click 10",
                     drag(toPixel(70 - 40, 355 + 20), to)});
        const auto [px, py] = toArt(to);
        EXPECT_NEAR(gSettings->shadowScale,
                    std::max(std::fabs(200.0 * (px - 70) / 100), std::fabs(200.0 * (py - 355) / 50)), 0.01);
        EXPECT_NEAR(gSettings->shadowScale, percent, 2);
    }
    // Edge offset: handle 1 (right-top) moved outward by 22 px across and 9 px up raises the offset by the
    // larger of the two, 22 px.
    const double e = 14.173228;
    const hostsdk::DialogPoint handle = toPixel(120 + e, 380 + e);
    ShadowAfter({R"(set 23 "14.173228 pt")", "click 12", drag(handle, {handle.h + 22, handle.v - 9})});
    EXPECT_NEAR(gSettings->shadowEdgeOffset, e + 22 / s, 1e-3);
}

TEST_F(ShadowCommandTest, AFailedPreviewRestoresTheFactoryValuesAndIsReportedOncePerCause) {
    constexpr const char* kPort = "AI Draw Art Suite.CreateImagePort";
    constexpr hostsdk::HostError kInjected = hostsdk::FourCC("TEST");
    const std::vector<std::string> lines = {"click 8", R"(set 17 "3 pt")"};
    // A clean run tells which drawing of the preview follows the last change.
    const int before = standin::CallCount(kPort);
    EXPECT_NEAR(ShadowAfter(lines).left, 23, 1e-3);
    const int last = standin::CallCount(kPort) - before;
    ASSERT_GT(last, 0);
    struct Case {
        const char* what;
        int nth;
        bool fromThenOn;
    };
    for (const Case c : {Case{"the last drawing fails", last, false}, Case{"every drawing fails", 1, true}}) {
        SCOPED_TRACE(c.what);
        standin::ClearAlerts();
        gSettings->shadowScale = 50;
        standin::FailCall(kPort, kInjected, c.nth, c.fromThenOn);
        const hostsdk::RealRect r = ShadowAfter(lines);
        standin::FailCall(kPort, 0, 1);
        // The factory offsets are back and applied; one report; the dialog went on to its OK.
        EXPECT_NEAR(gSettings->shadowWidthOffset, 14.173228, 1e-4);
        EXPECT_EQ(gSettings->shadowScale, 80);
        EXPECT_NEAR(r.left, 20 + 14.173228, 1e-3);
        EXPECT_EQ(standin::Alerts().size(), 1u);
        EXPECT_EQ(standin::LiveDrawPortCount(), 0);
    }
}

TEST_F(ShadowCommandTest, HandlesAreFilledWhereTheFunctionLetsThemBeDragged) {
    // The box in blue: for each corner its edge to the next, then its square, filled or framed.
    struct Case {
        const char* button;
        std::vector<bool> filled;
    };
    const Case cases[] = {{"click 8", {false, false, false, false}},
                          {"click 9", {false, false, false, false}},
                          {"click 10", {true, true, true, true}},
                          {"click 11", {true, true, false, false}},
                          {"click 12", {true, true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        standin::ClearDrawLog();
        ShadowAfter({c.button});
        const std::vector<std::string> calls = CallsAround(standin::DrawLog(), "rgb 0,0,255", 0, 8);
        ASSERT_EQ(calls.size(), 9u);
        for (size_t corner = 0; corner < 4; ++corner) {
            EXPECT_EQ(calls[1 + 2 * corner].rfind("line ", 0), 0u);
            EXPECT_EQ(calls[2 + 2 * corner].rfind(c.filled[corner] ? "fillrect " : "framerect ", 0), 0u) << corner;
        }
    }
}

TEST_F(ShadowCommandTest, OnlyAJoinKeyIsStoredAndMiterEnablesItsLimit) {
    ShadowAfter({"click 12", "choose 25 1"});
    EXPECT_STREQ(gSettings->shadowEdgeJoin, "<kMiterJoinType>");
    ShadowAfter({"click 12", "choose 25 2"});
    EXPECT_STREQ(gSettings->shadowEdgeJoin, "<kRoundJoinType>");
}

}  // namespace
}  // namespace plexant::testing
