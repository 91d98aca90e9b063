// Weed lines: where the lines fall for every layout, the free lines fitted to
// a changed frame, the command with its dialog (trim, result group, cancel,
// cautions), the preview's mouse and pixels, and Weed Remove.
#include "tools/weed_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>

#include "art/art_sets.h"
#include "shell/errors.h"
#include "support/document_fixture.h"
#include "tools/artwork_commands.h"
#include "tools/weed_dialog.h"

namespace plexant::testing {
namespace {

using hostsdk::ArtHandle;

constexpr const char* kDialog = "\"Plexant Weed Tool Dialog\"";

// ---- Positions ---------------------------------------------------------------------

TEST(WeedLinePositionsTest, DivideGivesExactlyTheInnerDivisionLines) {
    // The frame of art from y = 10 to 110 pt with the 5 mm margins, in single
    // precision as the host holds it: a running float sum gained a line a
    // hair inside the edge for every divide from 1 to 8.
    const double fixture = static_cast<double>(110.0f + 14.173228f) - static_cast<double>(10.0f - 14.173228f);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> height(1.0, 3000.0);
    std::vector<double> sizes = {fixture, 100.0, 0.3};
    for (int i = 0; i < 200; ++i) sizes.push_back(static_cast<float>(height(random)));
    for (double size : sizes) {
        for (int32_t n = 1; n <= 100; ++n) {
            const std::vector<double> at = WeedLinePositions(size, kWeedDivide, n, 0);
            ASSERT_EQ(at.size(), static_cast<size_t>(n - 1)) << "size " << size << " divide " << n;
            for (int32_t k = 1; k < n; ++k) EXPECT_NEAR(at[k - 1], size * k / n, 1e-4);
        }
    }
}

TEST(WeedLinePositionsTest, DistanceStaysShortOfTheFarEdgeAndBadStepsDrawNothing) {
    struct Case {
        double size;
        int32_t type, divide;
        double distance;
        size_t lines;
    };
    // clang-format off
    const Case cases[] = {
        {200, kWeedDistance, 0, 100, 1},       // exactly two spacings: no line on the edge
        {200.005, kWeedDistance, 0, 100, 1},   // within the clearance of the edge
        {200.02, kWeedDistance, 0, 100, 2},
        {90, kWeedDistance, 0, 100, 0},        // spacing longer than the frame
        {1000, kWeedDistance, 0, 0, 0},
        {1000, kWeedDistance, 0, -5, 0},
        {1000, kWeedDistance, 0, NAN, 0},
        {1000, kWeedDivide, 0, 0, 0},
        {1000, kWeedDivide, -3, 0, 0},
        {0, kWeedDivide, 4, 0, 0},             // a frame without height
        {NAN, kWeedDivide, 4, 0, 0},
        {1e9, kWeedDistance, 0, 1e-3, 10000},  // capped
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::vector<double> at = WeedLinePositions(c.size, c.type, c.divide, c.distance);
        EXPECT_EQ(at.size(), c.lines) << c.size << " " << c.type << " " << c.divide << " " << c.distance;
        for (size_t k = 0; k < at.size() && k < 5; ++k) EXPECT_DOUBLE_EQ(at[k], (k + 1) * c.distance);
    }
}

TEST(WeedSettingsTest, StoredValuesOutsideTheDialogRangesAreHeldToThem) {
    SettingsBlock s{};
    s.weedWidthOffset = -4;
    s.weedHeightOffset = NAN;
    s.weedType = 7;
    s.weedHorizontalDivide = 0;
    s.weedVerticalDivide = 1000;
    s.weedWidthDistance = 0;
    s.weedHeightDistance = INFINITY;
    s.weedDirection = 5;
    ClampWeedSettings(&s);
    EXPECT_EQ(s.weedWidthOffset, 0.0f);
    EXPECT_EQ(s.weedHeightOffset, 14.173228f);
    EXPECT_EQ(s.weedType, kWeedFree);
    EXPECT_EQ(s.weedHorizontalDivide, 1);
    EXPECT_EQ(s.weedVerticalDivide, 100);
    EXPECT_EQ(s.weedWidthDistance, kWeedLeastDistance);
    EXPECT_EQ(s.weedHeightDistance, 141.73228f);
    EXPECT_EQ(s.weedDirection, 1);
}

// ---- The command ----------------------------------------------------------------------

// Two parallel diagonal bands, A behind B, apart: the frame's middle lines
// cross both. In art coordinates (y up) A runs from (20, 380) to (120, 280).
constexpr const char* kBands = R"(<g inkscape:groupmode="layer" inkscape:label="Art">
    <path id="A" d="M 20 40 L 40 20 L 120 100 L 100 120 Z" fill="#ff0000"/>
    <path id="B" d="M 70 40 L 90 20 L 170 100 L 150 120 Z" fill="#0000ff"/></g>)";

class WeedTest : public DocumentTest {
protected:
    // The result group: the only group of the first layer.
    ArtHandle ResultGroup() {
        for (ArtHandle art : Children(Root(Layer(0))))
            if (Type(art) == hostsdk::kGroupArt) return art;
        return nullptr;
    }
    static bool Tagged(ArtHandle art) {
        char value[4] = "";
        return sAITag->GetTag(art, kWeedTag, value, sizeof value) == 0;
    }
};

// Art y of an SVG y in the fixtures' 400 pt page.
double ArtY(double svgY) { return 400 - svgY; }

// True when (x, y) (art coordinates) lies strictly inside the band whose SVG corners are given.
bool InsideBand(double x, double y, double dx) {
    const double sx = x - dx, sy = 400 - y;  // back to the SVG frame of band A
    // Band A: between the lines x + y = 60 and x + y = 220, and |y - x| < 20.
    return sx + sy > 60 + 1e-3 && sx + sy < 220 - 1e-3 && std::abs(sy - sx) < 20 - 1e-3;
}

TEST_F(WeedTest, LinesAreCutWhereverTheyCrossArtworkInFrontOrBehind) {
    Prepare(kBands);
    Queue(std::string(kDialog) + " click 17");  // divide 2 x 2
    Queue(std::string(kDialog) + " click 3");
    ASSERT_EQ(WeedToolCommand(), 0);
    const ArtHandle group = ResultGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(Tagged(group));
    const std::vector<ArtHandle> members = Children(group);
    // From the top: the user's two bands, three horizontal pieces, three vertical pieces, the frame.
    ASSERT_EQ(members.size(), 2u + 3u + 3u + 1u);
    EXPECT_FALSE(Tagged(members[0]));
    EXPECT_FALSE(Tagged(members[1]));
    EXPECT_EQ(Style(members[0]).fill.color.kind, hostsdk::kRGBColor);  // the user's art is left as it was
    const ArtHandle frame = members.back();
    EXPECT_TRUE(Tagged(frame));
    EXPECT_TRUE(Closed(frame));
    EXPECT_FALSE(Style(frame).fillPaint);
    EXPECT_TRUE(Style(frame).strokePaint);
    hostsdk::RealRect f{};
    ASSERT_EQ(sAIArt->GetArtBounds(frame, &f), 0);
    const double margin = 14.173228;
    EXPECT_NEAR(f.left, 20 - margin, 1e-3);
    EXPECT_NEAR(f.right, 170 + margin, 1e-3);
    EXPECT_NEAR(f.top, ArtY(20) + margin, 1e-3);
    EXPECT_NEAR(f.bottom, ArtY(120) - margin, 1e-3);
    for (size_t i = 2; i + 1 < members.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        const ArtHandle piece = members[i];
        EXPECT_TRUE(Tagged(piece));
        EXPECT_FALSE(Closed(piece));
        const std::vector<hostsdk::PathSegment> s = Segments(piece);
        ASSERT_GE(s.size(), 2u);
        const bool horizontal = i < 5;
        for (const hostsdk::PathSegment& seg : s) {
            // On the frame's middle line, within the frame.
            if (horizontal) {
                EXPECT_NEAR(seg.p.v, (f.top + f.bottom) / 2, 1e-3);
            } else {
                EXPECT_NEAR(seg.p.h, (f.left + f.right) / 2, 1e-3);
            }
            EXPECT_GE(seg.p.h, f.left - 1e-3);
            EXPECT_LE(seg.p.h, f.right + 1e-3);
            EXPECT_GE(seg.p.v, f.bottom - 1e-3);
            EXPECT_LE(seg.p.v, f.top + 1e-3);
        }
        // No sample of the piece lies inside either band.
        for (int t = 0; t <= 50; ++t) {
            const double x = s.front().p.h + (s.back().p.h - s.front().p.h) * t / 50.0;
            const double y = s.front().p.v + (s.back().p.v - s.front().p.v) * t / 50.0;
            EXPECT_FALSE(InsideBand(x, y, 0)) << x << "," << y << " in A";
            EXPECT_FALSE(InsideBand(x, y, 50)) << x << "," << y << " in B";
        }
    }
    // Nothing else is left in the layer: the prepared copies are gone.
    EXPECT_EQ(Children(Root(Layer(0))).size(), 1u);
    // The settings are stored.
    const standin::PreferenceValue* type = standin::FindPreference("Plexant51", "WeedType");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->intValue, kWeedDivide);
}

TEST_F(WeedTest, CancelAnyEndButOkAndNothingToCutLeaveTheDocumentAsItWas) {
    for (const char* ending : {" click 4", " end 1", ""}) {
        SCOPED_TRACE(ending);
        Prepare(kBands);
        if (*ending != '\0') Queue(std::string(kDialog) + ending);
        EXPECT_EQ(WeedToolCommand(), UserCanceled);
        ExpectUnchanged();
        EXPECT_EQ(standin::FindPreference("Plexant51", "WeedType"), nullptr);
    }
    // Only an unpainted path: caution 21.
    Prepare(R"(<g inkscape:groupmode="layer" inkscape:label="Art"><path d="M 0 0 L 10 10" fill="none"/></g>)");
    ClearCautions();
    EXPECT_EQ(WeedToolCommand(), UserCanceled);
    EXPECT_TRUE(NoticeShown("<kPathNotSelectMsg>"));
    ExpectUnchanged();
}

TEST_F(WeedTest, StrokedArtAsksOnceAndClosedLookingPathsCountAsAreas) {
    struct Case {
        const char* path;
        bool filled;  // becomes an area the lines are cut by
    };
    const Case cases[] = {
        {R"(<path d="M 20 20 L 120 20 L 120 120 L 20 120 Z" fill="none" stroke="#000000"/>)", true},
        {R"(<path d="M 20 20 L 120 20 L 120 120 L 20 120 L 20 20" fill="none" stroke="#000000"/>)", true},
        {R"(<path d="M 20 20 L 120 20 L 120 120 L 20 120" fill="none" stroke="#000000"/>)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Three stroked copies of the path: one question.
        const std::string path = c.path;
        Prepare(std::string(R"(<g inkscape:groupmode="layer" inkscape:label="Art">)") + path + path + path + "</g>");
        ClearCautions();
        AnswerNextCaution(true, "Plexant Caution Dialog");
        Queue(std::string(kDialog) + " click 17");
        Queue(std::string(kDialog) + " click 3");
        ASSERT_EQ(WeedToolCommand(), 0);
        EXPECT_EQ(Questions(), 1);
        // The middle horizontal line crosses the square: cut in two when it is an area.
        size_t horizontal = 0;
        for (ArtHandle art : Children(ResultGroup())) {
            if (Type(art) != hostsdk::kPathArt || !Tagged(art) || Closed(art)) continue;
            const std::vector<hostsdk::PathSegment> s = Segments(art);
            if (s.front().p.v == s.back().p.v) ++horizontal;
        }
        EXPECT_EQ(horizontal, c.filled ? 2u : 1u);
    }
    // Cancel at the question: nothing changed.
    Prepare(std::string(R"(<g inkscape:groupmode="layer" inkscape:label="Art">)") + cases[0].path + "</g>");
    AnswerNextCaution(false, "Plexant Caution Dialog");
    EXPECT_EQ(WeedToolCommand(), UserCanceled);
    ExpectUnchanged();
}

TEST_F(WeedTest, NonPositiveStoredStepsEndWithABoundedLayout) {
    Prepare(kBands);
    gSettings->weedType = kWeedDistance;
    gSettings->weedWidthDistance = 0;
    gSettings->weedHeightDistance = -1;
    Queue(std::string(kDialog) + " click 3");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(WeedToolCommand(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    // Held to 1 mm: lines 1 mm apart, none on an edge.
    EXPECT_EQ(gSettings->weedWidthDistance, kWeedLeastDistance);
    const double width = 150 + 2 * 14.173228;
    const size_t vertical = static_cast<size_t>(std::ceil(width / kWeedLeastDistance)) - 1;
    EXPECT_GT(Children(ResultGroup()).size(), vertical);
}

TEST_F(WeedTest, HostFailuresRollTheWeedToolBack) {
    // Failures outside the dialog's procedures end the command.
    SweepHostFailures({"AI Pathfinder Suite.DoTrimEffect", "AI Pathfinder Suite.DoMergeEffect",
                       "AI Art Suite.ReorderArt", "AI Art Suite.DuplicateArt", "AI Art Suite.GetArtOrder",
                       "AI Tag Suite.SetTag", "AI Layer Suite.GetCurrentLayer"},
                      [&] {
                          Prepare(kBands);
                          Queue(std::string(kDialog) + " click 17");
                          Queue(std::string(kDialog) + " click 3");
                      },
                      [] { return WeedToolCommand(); }, [&] { ExpectUnchanged(); });
}

TEST_F(WeedTest, AFailedPreviewIsReportedAndTheDialogGoesOn) {
    constexpr hostsdk::HostError kInjected = hostsdk::FourCC("TEST");
    Prepare(kBands);
    standin::ClearAlerts();
    standin::FailCall("AI Draw Art Suite.CreateImagePort", kInjected, 1);
    Queue(std::string(kDialog) + " click 17");
    Queue(std::string(kDialog) + " set 20 3");
    Queue(std::string(kDialog) + " click 3");
    EXPECT_EQ(WeedToolCommand(), 0);
    standin::FailCall("AI Draw Art Suite.CreateImagePort", 0, 1);
    EXPECT_EQ(standin::Alerts().size(), 1u);
    // The layout of the last change stands: two vertical lines.
    std::vector<float> xs;
    for (ArtHandle art : Children(ResultGroup())) {
        if (Type(art) != hostsdk::kPathArt || !Tagged(art) || Closed(art)) continue;
        const std::vector<hostsdk::PathSegment> seg = Segments(art);
        if (seg.front().p.h == seg.back().p.h && std::find(xs.begin(), xs.end(), seg.front().p.h) == xs.end())
            xs.push_back(seg.front().p.h);
    }
    EXPECT_EQ(xs.size(), 2u);
}

// ---- The preview -----------------------------------------------------------------------

// The preview's scale for the band fixture's frame in the 664 x 404 item.
struct Fit {
    double s, a, v, left, bottom;
    int X(double x) const { return static_cast<int>(std::floor((x - left) * s + a)); }
    int Y(double y) const { return static_cast<int>(std::floor(v - (y - bottom) * s)); }
    double ArtYAt(int py) const { return bottom + (v - (py + 0.5)) / s; }  // at the pixel's centre
};
Fit BandFit() {
    const double m = 14.173228;
    const double w = 150 + 2 * m, h = 100 + 2 * m;
    const double s = std::min(663 / w, 403 / h);
    return Fit{s, (663 - s * w) / 2 + 0.5, 403 - (403 - s * h) / 2 + 0.5, 20 - m, ArtY(120) - m};
}

TEST_F(WeedTest, PressingAddsPicksDragsAndDragsOutLines) {
    const Fit fit = BandFit();
    const int midX = fit.X(95), midY = fit.Y(ArtY(70));
    struct Case {
        std::string actions;  // dialog lines after the direction
        size_t horizontal, vertical;
        double at;  // the position of the one line left (x or y, art)
    };
    const std::string d = std::string(kDialog);
    // clang-format off
    const Case cases[] = {
        // A press inside the frame with direction vertical adds a vertical line there.
        {d + " click 9\n" + d + " click 10 " + std::to_string(fit.X(60)) + " " + std::to_string(midY), 0, 1, 60},
        // Divide 1 x 2 gives one horizontal line; drag it 40 px down: only its y changes.
        {d + " click 17\n" + d + " set 20 1\n" + d + " drag 10 " + std::to_string(midX) + " " +
             std::to_string(midY + 2) + " " + std::to_string(midX + 30) + " " + std::to_string(midY + 42),
         1, 0, fit.ArtYAt(midY + 42)},
        // Dragged out of the frame: deleted at the release.
        {d + " click 17\n" + d + " set 20 1\n" + d + " drag 10 " + std::to_string(midX) + " " +
             std::to_string(midY) + " " + std::to_string(midX) + " 403",
         0, 0, 0},
        // A press outside the frame adds nothing.
        {d + " click 10 2 2", 0, 0, 0},
        // A press and release on a line without moving keeps it where it was.
        {d + " click 17\n" + d + " set 20 1\n" + d + " click 10 " + std::to_string(midX) + " " +
             std::to_string(midY),
         1, 0, ArtY(70)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions);
        Prepare(kBands);
        gSettings->weedType = kWeedFree;
        gSettings->weedDirection = 0;
        size_t start = 0;
        while (start < c.actions.size()) {
            const size_t end = c.actions.find('\n', start);
            Queue(c.actions.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        // End the dialog with OK, then look at the lines before the trim through the run record.
        Queue(d + " click 3");
        ASSERT_EQ(WeedToolCommand(), 0);
        EXPECT_EQ(gSettings->weedType, kWeedFree);  // every press switches to free
        size_t horizontal = 0, vertical = 0;
        double at = 0;
        for (ArtHandle art : Children(ResultGroup())) {
            if (Type(art) != hostsdk::kPathArt || !Tagged(art) || Closed(art)) continue;
            const std::vector<hostsdk::PathSegment> s = Segments(art);
            if (s.front().p.v == s.back().p.v) {
                ++horizontal;
                at = s.front().p.v;
            } else {
                ++vertical;
                at = s.front().p.h;
            }
        }
        // The trim cuts a line crossing the bands into pieces: count lines, not pieces.
        EXPECT_EQ(horizontal > 0, c.horizontal > 0);
        EXPECT_EQ(vertical > 0, c.vertical > 0);
        if (c.horizontal + c.vertical > 0) { EXPECT_NEAR(at, c.at, 1.0 / fit.s + 1e-3); }
    }
}

TEST_F(WeedTest, ArtWithoutHeightInAFrameWithoutMarginsStillTakesTheMouse) {
    // A stroked horizontal line and no margins: the frame has no height.
    Prepare(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
        <path d="M 20 100 L 220 100" fill="none" stroke="#000000"/></g>)");
    gSettings->weedWidthOffset = 0;
    gSettings->weedHeightOffset = 0;
    AnswerNextCaution(true, "Plexant Caution Dialog");
    const std::string d = std::string(kDialog);
    Queue(d + " hover 10 300 200");
    Queue(d + " click 9");
    Queue(d + " click 10 300 201");
    Queue(d + " click 3");
    standin::ClearAlerts();
    EXPECT_EQ(WeedToolCommand(), 0);
    for (const standin::Alert& alert : standin::Alerts()) EXPECT_EQ(alert.kind, "question") << alert.text;
    for (const standin::DialogItemState& item : standin::DialogRuns().back().items)
        if (item.id == 10) {
            EXPECT_NE(item.cursorId, 0);
        }
}

TEST_F(WeedTest, HoverCursorsFollowTheLinesAndTheFrame) {
    const Fit fit = BandFit();
    const int midX = fit.X(95), midY = fit.Y(ArtY(70));
    const std::string d = std::string(kDialog);
    struct Case {
        int x, y;
        int32_t cursor;
    };
    const Case cases[] = {
        {midX + 40, midY + 1, kWeedHorizontalCursor},
        {midX - 2, midY + 60, kWeedVerticalCursor},
        {midX + 40, midY + 60, kWeedAddHorizontalCursor},
        {1, 1, kWeedPlainCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Prepare(kBands);
        gSettings->weedType = kWeedDivide;
        gSettings->weedHorizontalDivide = 2;
        gSettings->weedVerticalDivide = 2;
        Queue(d + " hover 10 " + std::to_string(c.x) + " " + std::to_string(c.y));
        Queue(d + " click 4");
        EXPECT_EQ(WeedToolCommand(), UserCanceled);
        const standin::DialogRun& run = standin::DialogRuns().back();
        for (const standin::DialogItemState& item : run.items)
            if (item.id == 10) { EXPECT_EQ(item.cursorId, c.cursor); }
    }
}

TEST_F(WeedTest, InitShowsTheTypeAndTheValueItemsItUses) {
    for (int32_t type : {kWeedFree, kWeedDivide, kWeedDistance}) {
        SCOPED_TRACE(type);
        Prepare(kBands);
        gSettings->weedType = type;
        Queue(std::string(kDialog) + " click 4");
        EXPECT_EQ(WeedToolCommand(), UserCanceled);
        const standin::DialogRun& run = standin::DialogRuns().back();
        EXPECT_EQ(run.name, "Plexant Weed Tool Dialog");
        for (const standin::DialogItemState& item : run.items) {
            if (item.id >= 16 && item.id <= 18) { EXPECT_EQ(item.boolValue, item.id - 16 == type ? 1 : 0) << item.id; }
            if (item.id == 20 || item.id == 22) { EXPECT_EQ(item.enabled, type == kWeedDivide) << item.id; }
            if (item.id == 24 || item.id == 26) { EXPECT_EQ(item.enabled, type == kWeedDistance) << item.id; }
            if (item.id == 1 || item.id == 2) { EXPECT_FALSE(item.visible); }
        }
        ExpectUnchanged();
    }
}

TEST_F(WeedTest, PreviewShowsTheFrameTheLinesAndTheArtwork) {
    const Fit fit = BandFit();
    const std::string png = userData_.path() + "/preview.png";
    Prepare(kBands);
    gSettings->weedType = kWeedDivide;
    Queue(std::string(kDialog) + " snapshot 10 " + png);
    Queue(std::string(kDialog) + " click 4");
    EXPECT_EQ(WeedToolCommand(), UserCanceled);
    const standin::Picture picture = standin::Picture::ReadPng(png);
    ASSERT_GE(picture.width, 664);
    ASSERT_GE(picture.height, 404);
    const auto dark = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint32_t p = picture.At(x + dx, y + dy);
                if (((p >> 16) & 0xff) < 128 && ((p >> 8) & 0xff) < 128 && (p & 0xff) < 128) return true;
            }
        return false;
    };
    const uint32_t background = picture.At(0, 0);
    const int left = fit.X(20 - 14.173228), right = fit.X(170 + 14.173228);
    const int midX = fit.X(95), midY = fit.Y(ArtY(70));
    // Frame edges and the middle lines dark; the band outlines dark; white inside a band.
    EXPECT_TRUE(dark(left, midY + 40)) << "left edge";
    EXPECT_TRUE(dark(right, midY + 40)) << "right edge";
    EXPECT_TRUE(dark(midX, fit.Y(ArtY(125)))) << "vertical line";
    EXPECT_TRUE(dark(fit.X(160), midY)) << "horizontal line";
    const int bandX = fit.X(30), bandY = fit.Y(ArtY(30));  // on A's outline, between two corners
    EXPECT_TRUE(dark(bandX, bandY)) << "artwork outline";
    EXPECT_EQ(picture.At(fit.X(70), fit.Y(ArtY(72))), 0xFFFFFFFFu) << "inside band A";
    EXPECT_EQ(picture.At(2, 2), background);
    EXPECT_NE(background, 0xFFFFFFFFu);
}

// ---- Weed Remove ------------------------------------------------------------------------------

TEST_F(WeedTest, RemoveLeavesTheUsersObjectsAndNeedsTaggedArt) {
    Prepare(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
        <g id="user"><rect x="20" y="20" width="40" height="40" fill="#ff0000"/>
        <rect x="80" y="20" width="40" height="40" fill="#00ff00"/></g></g>)");
    Queue(std::string(kDialog) + " click 17");
    Queue(std::string(kDialog) + " click 3");
    ASSERT_EQ(WeedToolCommand(), 0);
    {
        const std::vector<ArtHandle> top = Children(ResultGroup());
        ASSERT_FALSE(top.empty());
        EXPECT_EQ(Type(top[0]), hostsdk::kGroupArt);
        EXPECT_EQ(Children(top[0]).size(), 2u);
    }
    standin::SelectAll();
    ASSERT_EQ(WeedRemoveCommand(), 0);
    // The user's group is intact and alone.
    const std::vector<ArtHandle> left = Children(Root(Layer(0)));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(Type(left[0]), hostsdk::kGroupArt);
    EXPECT_FALSE(Tagged(left[0]));
    EXPECT_EQ(Children(left[0]).size(), 2u);

    // Again with nothing tagged: caution 29 and no change.
    SelectAllInTransaction();
    ClearCautions();
    EXPECT_EQ(WeedRemoveCommand(), UserCanceled);
    EXPECT_TRUE(NoticeShown("<kWeedRemoveCautionMsg>"));
    ExpectUnchanged();
}

}  // namespace
}  // namespace plexant::testing
