// The register-mark filter (tagged marks and printer's corner marks), the
// corner-mark searches over the collected art, the mark areas and the
// pattern-id readers.
#include "engine/register_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/artwork_analysis.h"
#include "engine/plot_transforms.h"
#include "shell/errors.h"
#include "shell/settings_block.h"
#include "support/document_fixture.h"

namespace plexant::testing {
namespace {

// Loads small SVG drawings holding register marks and checks which art counts as a mark, which
// rectangle and areas the marks span, and what the tagged bars say. The helper functions build the
// SVG text, Collect loads and analyses it, and the searches then read the collected art and put
// results in the shared settings. The single-art filter remembers a crop-mark pair between calls,
// so the order in which a test visits the art matters. The area search needs the rectangle that
// FindTaggedRegisterMarks stored before it.
class RegisterMarksTest : public DocumentTest {
protected:
    void SetUp() override {
        // The base class prepares the document first; the analysis needs it, so the order is
        // fixed.
        DocumentTest::SetUp();
        AnalyseWithoutChecks();
    }
};

TEST_F(RegisterMarksTest, RegisterMarksAreRecognisedByTheirTags) {
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Marks">
              <path d="M0 10 L0 0 L10 0" fill="none" stroke="#000"><plexant:tag name="OrventoPlexantTomboTag" value=""/></path>
              <rect x="20" width="5" height="5" fill="#000"><plexant:tag name="OrventoPlexantCircleSepTomboTag" value=""/></rect>
              <path d="M40 10 L40 0 L50 0" fill="none" stroke="#000"><plexant:tag name="OrventoPlexantWeedTag" value=""/></path>
              <path d="M60 10 L60 0 L70 0" fill="none" stroke="#000"/>
            </g>)");
    // Sorted by left edge, the art stands in the order written above: x = 0, 20, 40 and 60. The
    // tag name decides, not the shape: the last two paths are drawn like the first but carry
    // another tag or none.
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
    // One horizontal line from (2,0) to (12,0) and one vertical from (0,2) to (0,12). They do not
    // touch; the corner (0,0) is only where their extensions meet.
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
        // The filter has to see the first line of a pair before the second, because the second is
        // accepted on the strength of the match made at the first. Visiting the art in another
        // order would change the counts.
        for (hostsdk::ArtHandle a : art) {
            const bool mark = IsRegisterMarkArt(a, 0);
            hostsdk::PathStyle style = Style(a);
            // Only the registration lines have a custom colour, so the stroke kind tells the two
            // counters apart.
            if (style.stroke.color.kind == hostsdk::kCustomColor) {
                marks += mark ? 1 : 0;
            } else {
                black += mark ? 1 : 0;
            }
        }
        EXPECT_EQ(marks, c.marks ? 2 : 0);
        EXPECT_EQ(black, 0);
    }
    // The loop ended on the roll model, for which crop marks do not count, so the flatbed is set
    // again.
    std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", "<kTarn2Series>");
    std::vector<hostsdk::ArtHandle> lines;
    for (hostsdk::ArtHandle a : art)
        if (Style(a).stroke.color.kind == hostsdk::kCustomColor) lines.push_back(a);
    ASSERT_EQ(lines.size(), 2u);
    hostsdk::RealPoint corner{};
    bool matched = false;
    // The function reports success for both lines; matched tells whether this line opens a pair in
    // the direction walked. That makes one corner per pair and not two.
    ASSERT_TRUE(MatchCornerMarkPair(lines[0], &corner, &matched, 0));
    EXPECT_TRUE(matched);
    ASSERT_TRUE(MatchCornerMarkPair(lines[1], &corner, &matched, 0));  // the pair's second line
    EXPECT_FALSE(matched);
    ASSERT_TRUE(MatchCornerMarkPair(lines[1], &corner, &matched, 1));  // walked the other way
    EXPECT_TRUE(matched);
    // The corner: the x of the vertical line and the y of the horizontal one.
    const auto a = Segments(lines[0]), b = Segments(lines[1]);
    // Paint order does not say which line is which, so it is read from the points: equal h at both
    // ends means vertical.
    const bool aVertical = a[0].p.h == a[1].p.h;
    const hostsdk::RealPoint& vertical = (aVertical ? a : b)[0].p;
    const hostsdk::RealPoint& horizontal = (aVertical ? b : a)[0].p;
    EXPECT_FLOAT_EQ(corner.h, vertical.h);
    EXPECT_FLOAT_EQ(corner.v, horizontal.v);
}

// ---- The searches over the collected art ------------------------------------------------------

// SVG text for the fixtures, in document points (y up; the page is 400 high).
std::string Num(double v) {
    char text[32];
    // Four decimals keep the text free of exponents and fine enough for the 1e-3 tolerances used
    // below.
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}
// Turns y over, since SVG counts downwards: (50, 60) becomes "50.0000 340.0000". The attributes
// must also close the start tag with ">", because only the end tag is added after them; Tagged and
// the style strings do so.
std::string Path(const std::vector<std::pair<double, double>>& points, const std::string& attributes) {
    std::string d;
    for (size_t k = 0; k < points.size(); ++k)
        d += (k == 0 ? "M " : " L ") + Num(points[k].first) + " " + Num(400 - points[k].second);
    return "<path d=\"" + d + "\" " + attributes + "</path>";
}
// Ends the start tag and puts the plug-in's tag inside the path as a child element, so the result
// fits only as the last argument of Path.
std::string Tagged(const char* tag, const std::string& value = "") {
    return std::string(R"(fill="none" stroke="#000"><plexant:tag name=")") + tag + "\" value=\"" + value + "\"/>";
}
constexpr const char* kRegistration =
    R"(fill="none" stroke="#000" plexant:stroke-kind="spot" plexant:stroke-name="Registration" plexant:stroke-values="1 1 1 1">)";

constexpr double kMm = 2.834645669291339;
// The corners the fixtures' marks stand at.
constexpr double kLeft = 50, kBottom = 60, kRight = 350, kTop = 300;
// In the order left bottom, left top, right top, right bottom. Tests that vary one mark take the
// first three from here and write the right bottom one, (350, 60), themselves.
const std::pair<double, double> kCorners[4] = {{kLeft, kBottom}, {kLeft, kTop}, {kRight, kTop}, {kRight, kBottom}};

// An L mark with 10 mm arms whose corner (its middle anchor) is at (x, y),
// the arms pointing out of the rectangle.
std::string LMark(double x, double y, const std::string& value = "", const char* tag = "OrventoPlexantTomboTag") {
    // The arms are about 28.35 points long. Left of x = 200 they point left and below y = 200
    // down; a coordinate of exactly 200 counts as right or top.
    const double a = 10 * kMm, dx = x < 200 ? -a : a, dy = y < 200 ? -a : a;
    return Path({{x + dx, y}, {x, y}, {x, y + dy}}, Tagged(tag, value));
}
std::string Square(double cx, double cy, const char* tag) {
    // Half of a 10 mm side. The centre stands at the given point, and the first corner is repeated
    // at the end to close the outline.
    const double h = 5 * kMm;
    return Path({{cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}, {cx - h, cy - h}},
                Tagged(tag));
}
// A printer's crop mark at (x, y): a horizontal and a vertical line off the
// corner (two points each), or two crossing three-point lines.
std::string CropMark(double x, double y, bool crossing = false, const char* style = kRegistration) {
    // Separate lines run from 5 to 30 points off the corner and so never reach it; crossing lines
    // extend 20 points to either side and have their middle point on it.
    const double o = x < 200 ? -1 : 1, u = y < 200 ? -1 : 1;
    if (crossing)
        return Path({{x - 20, y}, {x, y}, {x + 20, y}}, style) + Path({{x, y - 20}, {x, y}, {x, y + 20}}, style);
    return Path({{x + o * 5, y}, {x + o * 30, y}}, style) + Path({{x, y + u * 5}, {x, y + u * 30}}, style);
}
std::string MarkLayer(const std::string& content) {
    return R"(<g inkscape:groupmode="layer" inkscape:label="Marks">)" + content + "</g>";
}

class MarkSearchTest : public RegisterMarksTest {
protected:
    // Loads the drawing for the model and collects it by layer.
    void Collect(const std::string& content, const char* model, int16_t separation = 1) {
        // The previous collection is dropped before Load replaces the drawing it came from.
        FreeCollectedArtwork();
        Load(MarkLayer(content));
        std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", model);
        // The analysis always runs with separation 1; the value asked for is set only afterwards,
        // so it affects the search and not what was collected.
        gSettings->separation = 1;
        gSettings->rotation = 0;
        // A failed assertion here leaves only Collect; the calling test goes on.
        ASSERT_EQ(AnalyzeArtwork(), 0);
        gSettings->separation = separation;
    }
};

struct TaggedCase {
    const char* name;
    const char* model;
    std::string content;
    int16_t separation;
    int32_t code;
    int32_t sizeMm;      // when found
    int32_t roundMarks;  // when found
    // Compared only for the printer/cutter model, whose marks carry them as "direction:count" in
    // the tag value.
    int16_t midDirection, midCount;
};

TEST_F(MarkSearchTest, TaggedMarksGiveTheRectangleSizeAndMidMarkValuesOrTheSearchsError) {
    auto four = [](const std::string& value = "") {
        std::string marks;
        for (const auto& [x, y] : kCorners) marks += LMark(x, y, value);
        return marks;
    };
    std::string squares;
    for (const auto& [x, y] : kCorners) squares += Square(x, y, "OrventoPlexantSquareTomboTag");
    // clang-format off
    const TaggedCase cases[] = {
        {"four L marks", "<kRovaSeries>", four(), 1, 0, 10, 0, 0, 0},
        {"a fifth", "<kRovaSeries>", four() + LMark(200, 60), 1, TooManyTombo, 0, 0, 0, 0},
        {"three", "<kRovaSeries>", LMark(50, 60) + LMark(50, 300) + LMark(350, 300), 1, TomboNotFound, 0, 0, 0, 0},
        {"a two-segment mark", "<kRovaSeries>",
         LMark(50, 60) + LMark(50, 300) + LMark(350, 300) + Path({{350, 60}, {380, 60}}, Tagged("OrventoPlexantTomboTag")),
         1, TomboInvalid, 0, 0, 0, 0},
        {"squares on a mark-search flatbed", "<kTarn2Series>", squares, 1, 0, 10, 1, 0, 0},
        {"the tile separation", "<kRovaSeries>", four(), 2, TomboNotFound, 0, 0, 0, 0},
        {"printer/cutter mid-revise value", "<kPella-BSeries>", four("1:3"), 1, 0, 10, 0, 1, 3},
        {"printer/cutter empty value", "<kPella-BSeries>", four(), 1, 0, 10, 0, 0, 0},
        {"a count out of range", "<kPella-BSeries>", four("1:99999"), 1, TomboInvalid, 0, 0, 0, 0},
        {"a direction that is no number", "<kPella-BSeries>", four("x:3"), 1, TomboInvalid, 0, 0, 0, 0},
        {"half a number", "<kPella-BSeries>", four("1:3abc"), 1, TomboInvalid, 0, 0, 0, 0},
    };
    // clang-format on
    for (const TaggedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Collect(c.content, c.model, c.separation);
        // Any value other than the expected ones will do: with 7 in place, the empty-value case
        // proves that the search writes the zeros itself.
        gSettings->midMarkDirection = gSettings->midMarkRowCount = 7;
        hostsdk::RealRect rect{};
        int32_t size = -1;
        ASSERT_EQ(FindRegisterMarks(&rect, &size), c.code);
        // After an error only the code is compared; rectangle, size and settings have no expected
        // values then.
        if (c.code != 0) continue;
        // L marks count from their corner anchor and squares from their centre, so both kinds give
        // the same rectangle.
        EXPECT_FLOAT_EQ(rect.left, kLeft);
        EXPECT_FLOAT_EQ(rect.right, kRight);
        EXPECT_NEAR(rect.top, kTop, 1e-3) << "top above bottom";
        EXPECT_NEAR(rect.bottom, kBottom, 1e-3);
        EXPECT_EQ(size, c.sizeMm);
        EXPECT_EQ(gSettings->roundMarks, c.roundMarks);
        if (std::string(c.model) == "<kPella-BSeries>") {
            EXPECT_EQ(gSettings->midMarkDirection, c.midDirection);
            EXPECT_EQ(gSettings->midMarkRowCount, c.midCount);
        }
    }
}

TEST_F(MarkSearchTest, CropMarksInTheRegistrationColourAreFoundOnMarkSearchFlatbedsOnly) {
    auto four = [](bool crossing) {
        std::string marks;
        for (const auto& [x, y] : kCorners) marks += CropMark(x, y, crossing);
        return marks;
    };
    const std::string black = R"(fill="none" stroke="#000">)";
    const std::string otherSpot =
        R"(fill="none" stroke="#f00" plexant:stroke-kind="spot" plexant:stroke-name="Cut" plexant:stroke-values="0 1 1 0">)";
    const std::string filled =
        R"(fill="#000" stroke="#000" plexant:stroke-kind="spot" plexant:stroke-name="Registration" plexant:stroke-values="1 1 1 1">)";
    // Three good marks, at all corners but the right bottom one. Each case that uses them adds its
    // own fourth mark, and a fourth that does not count leaves three, hence TomboNotFound.
    std::string lastOnly;
    for (int k = 0; k < 3; ++k) lastOnly += CropMark(kCorners[k].first, kCorners[k].second);
    // clang-format off
    const struct {
        // Four marks are not enough, they must also form a rectangle: one at (340, 70) lines up
        // with no other corner, and a second one at (50, 300) leaves the right bottom corner
        // empty. A fill rules a line out even in the registration colour.
        const char* name;
        const char* model;
        std::string content;
        int32_t code;
    } cases[] = {
        {"separate two-point lines", "<kTarn2Series>", four(false), 0},
        {"crossing three-point lines", "<kOskSeries>", four(true), 0},
        {"a roll model", "<kRovaSeries>", four(false), TomboNotFound},
        {"one mark moved", "<kTarn2Series>", lastOnly + CropMark(340, 70), TomboNotFound},
        {"two marks at one corner", "<kTarn2Series>", lastOnly + CropMark(50, 300), TomboNotFound},
        {"black lines", "<kTarn2Series>", lastOnly + CropMark(350, 60, false, black.c_str()), TomboNotFound},
        {"another spot colour", "<kTarn2Series>", lastOnly + CropMark(350, 60, false, otherSpot.c_str()), TomboNotFound},
        {"filled lines", "<kTarn2Series>", lastOnly + CropMark(350, 60, false, filled.c_str()), TomboNotFound},
        {"a fifth", "<kTarn2Series>", four(false) + CropMark(200, 60), TooManyTombo},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Collect(c.content, c.model);
        hostsdk::RealRect rect{};
        int32_t size = -1;
        ASSERT_EQ(FindRegisterMarks(&rect, &size), c.code);
        if (c.code != 0) continue;
        EXPECT_EQ(size, 0) << "crop marks have no size";
        // The host's point equality is exact: the corners are the lines' own coordinates.
        EXPECT_EQ(rect.left, kLeft);
        EXPECT_EQ(rect.right, kRight);
        EXPECT_EQ(rect.top, kTop);
        EXPECT_EQ(rect.bottom, kBottom);
    }
}

TEST_F(RegisterMarksTest, APairWhoseSecondPathIsSkippedDecidesNothingAfterIt) {
    // A crop-mark pair, then two black paths: a walk that filters out the
    // pair's second line must not take the first black path's sibling for it.
    // (The host's first child is the art drawn last.)
    Load(MarkLayer(Path({{200, 100}, {220, 100}}, R"(fill="none" stroke="#000">)") +
                   Path({{100, 100}, {120, 100}}, R"(fill="none" stroke="#000">)") + CropMark(50, 60)));
    std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", "<kTarn2Series>");
    const auto art = Children(Root(Layer(0)));
    ASSERT_EQ(art.size(), 4u);
    // Confirms the child order before relying on it: the crop pair, drawn last, is art[0] and
    // art[1], and the black paths are art[2] and art[3].
    ASSERT_EQ(Style(art[0]).stroke.color.kind, hostsdk::kCustomColor);
    ASSERT_EQ(Style(art[1]).stroke.color.kind, hostsdk::kCustomColor);
    for (int32_t usePrior : {0, 1}) {
        SCOPED_TRACE(usePrior);
        // Forgets the pair remembered from the previous pass, which would otherwise decide about
        // the first art of this one.
        ResetCornerMarkPairs();
        // Forward, then reverse: the pair's first line in that walk.
        const hostsdk::ArtHandle first = usePrior == 0 ? art[0] : art[1];
        const hostsdk::ArtHandle second = usePrior == 0 ? art[1] : art[0];
        EXPECT_TRUE(IsRegisterMarkArt(first, usePrior));
        EXPECT_TRUE(IsRegisterMarkArt(second, usePrior));
        EXPECT_FALSE(IsRegisterMarkArt(art[2], usePrior));
        ResetCornerMarkPairs();
        // The same walk with art[1] left out: the match at art[0] is still waiting for its partner
        // when art[2] arrives, and art[2] must be judged by itself.
        EXPECT_TRUE(IsRegisterMarkArt(art[0], 0));
        EXPECT_FALSE(IsRegisterMarkArt(art[2], 0)) << "the second line was skipped";
        EXPECT_FALSE(IsRegisterMarkArt(art[3], 0));
    }
}

TEST_F(MarkSearchTest, SeparatedMarksGiveTheAreasInRowOrderWhateverTheZoom) {
    // L marks at the corners and two separation squares on the top and
    // bottom edges, off the middle: a narrow left area and a wide right one.
    constexpr double kSplit = 120;
    std::string marks;
    for (const auto& [x, y] : kCorners) marks += LMark(x, y);
    const std::string separations = Square(kSplit, kTop, "OrventoPlexantSquareSepTomboTag") +
                                    Square(kSplit, kBottom, "OrventoPlexantSquareSepTomboTag");
    Collect(marks + separations, "<kTarn2Series>");
    for (int32_t rotation : {0, 90}) {
        for (double zoom : {0.002, 1.0, 64.0}) {
            SCOPED_TRACE("rotation " + std::to_string(rotation) + " zoom " + std::to_string(zoom));
            gSettings->rotation = rotation;
            gSettings->previewZoom = zoom;
            // Fills every area with values no search would give, so that both the written areas
            // and the cleared remainder can be told from old contents.
            for (hostsdk::RealRect& r : gSettings->markRowRects) r = hostsdk::RealRect{1, 2, 3, 4};
            int32_t size = 0;
            // Stores the outer rectangle in the settings first; FindSeparatedMarks divides that
            // rectangle.
            ASSERT_EQ(FindTaggedRegisterMarks(&gSettings->markRect, &size), 0);
            ASSERT_EQ(FindSeparatedMarks(), 0);
            ASSERT_EQ(gSettings->midMarkPairCount, 2);
            // Split at x = 120, the rectangle from 50 to 350 gives a left area 70 points wide and
            // a right one 230 wide. The different widths reveal areas that were swapped.
            const hostsdk::RealRect left{kLeft, kTop, kSplit, kBottom}, right{kSplit, kTop, kRight, kBottom};
            // In the preview's reading order: left to right, or bottom to top
            // when the preview shows the rows upright.
            hostsdk::RealMatrix m{};
            hostsdk::RealRect bounds{};
            BuildArtPreviewMatrix(&m, &bounds);
            // Maps an area's centre into the preview, here (85, 180) for the left and (235, 180)
            // for the right one. The expected order is worked out from the matrix in each pass, so
            // it holds for both rotations.
            auto at = [&m](const hostsdk::RealRect& r) {
                const hostsdk::RealPoint c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                hostsdk::RealPoint p{};
                sAIRealMath->TransformPoint(&m, &c, &p);
                return p;
            };
            const hostsdk::RealPoint a = at(left), b = at(right);
            // The axis with the larger distance between the centres decides. Across, the smaller h
            // comes first; upright, the larger v, which is the lower one in the preview.
            const bool leftFirst = std::fabs(a.h - b.h) > std::fabs(a.v - b.v) ? a.h < b.h : a.v > b.v;
            const hostsdk::RealRect& first = leftFirst ? left : right;
            const hostsdk::RealRect& second = leftFirst ? right : left;
            for (const auto& [got, want] : {std::pair{gSettings->markRowRects[0], first},
                                            std::pair{gSettings->markRowRects[1], second}}) {
                EXPECT_NEAR(got.left, want.left, 1e-3);
                EXPECT_NEAR(got.top, want.top, 1e-3);
                EXPECT_NEAR(got.right, want.right, 1e-3);
                EXPECT_NEAR(got.bottom, want.bottom, 1e-3);
            }
            // The settings hold a fixed number of areas; those past the two found must be zero,
            // not the old 1, 2, 3, 4.
            for (int k = 2; k < kMarkRowCount; ++k) {
                const hostsdk::RealRect& r = gSettings->markRowRects[k];
                EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) << "area " << k;
            }
        }
    }
    gSettings->rotation = 0;
    // One separation square alone: five points are no two rows.
    Collect(marks + Square(kSplit, kTop, "OrventoPlexantSquareSepTomboTag"), "<kTarn2Series>");
    int32_t size = 0;
    ASSERT_EQ(FindTaggedRegisterMarks(&gSettings->markRect, &size), 0);
    // The tagged search alone still succeeds, because separation marks are not counted among its
    // four corners; only the division into areas fails.
    EXPECT_EQ(FindSeparatedMarks(), TomboInvalid);
    // Mid-revise marks come in pairs at one point: each point counts once.
    std::string midRevise;
    // Eight marks at six points: four corners plus two marks each at (120, 300) and (120, 60).
    // Counting marks instead of points would give a wrong number of areas.
    for (double y : {kTop, kBottom})
        for (int k = 0; k < 2; ++k) midRevise += LMark(kSplit, y, "", "OrventoPlexantMidReviseTomboTag");
    Collect(marks + midRevise, "<kTarnexR>");
    ASSERT_EQ(FindTaggedRegisterMarks(&gSettings->markRect, &size), 0);
    ASSERT_EQ(FindSeparatedMarks(), 0);
    EXPECT_EQ(gSettings->midMarkPairCount, 2);
    // Only the corners: no areas, and none left from before.
    Collect(marks, "<kTarn2Series>");
    ASSERT_EQ(FindTaggedRegisterMarks(&gSettings->markRect, &size), 0);
    ASSERT_EQ(FindSeparatedMarks(), 0);
    EXPECT_EQ(gSettings->midMarkPairCount, 0);
    // The earlier searches left a first area here with a right edge above zero, so a 0 shows that
    // it was cleared.
    EXPECT_EQ(gSettings->markRowRects[0].right, 0);
}

TEST_F(MarkSearchTest, ThePatternIdComesFromTheCollectedBarsAndTheLowestGivesTheAngle) {
    // A flat bar 40 points wide and 4 high with its lower edge at y. The tag value holds the id
    // before the "_" and the angle after it.
    auto bar = [](double y, const std::string& value, bool selected) {
        return Path({{100, y}, {140, y}, {140, y + 4}, {100, y + 4}, {100, y}},
                    std::string(R"(fill="#000" stroke="none")") + (selected ? R"( plexant:selected="1")" : "") +
                        R"(><plexant:tag name="OrventoPlexantTomboIDTag" value=")" + value + "\"/>");
    };
    // A second mark set lower down, outside the plotted selection.
    const std::string content = bar(50, "1234_90", true) + bar(20, "1234_180", true) + bar(5, "999_0", false) +
                                Path({{200, 200}, {220, 220}}, R"(fill="none" stroke="#000" plexant:selected="1">)");
    // Set before Collect, because the selection is applied while the art is gathered. The
    // unselected bar at y = 5 is the lowest of all and would otherwise supply both id and angle.
    Model().plotSelectionOnly = 1;
    Collect(content, "<kRovaWSeries>");
    gSettings->rotation = 90;
    std::string text;
    ASSERT_EQ(ReadMarkPatternId(&text), 1);
    // Both selected bars carry the same id; they differ only in the angle.
    EXPECT_EQ(text, "1234");
    EXPECT_EQ(ReadMarkIdNumber(), 270) << "180 of the lowest bar plus the rotation";
    gSettings->rotation = 270;
    // 180 + 270 = 450, brought back into one turn: 90.
    EXPECT_EQ(ReadMarkIdNumber(), 90);
    // Both settings return to neutral before the next drawing is collected; with rotation 0 the
    // angle checked below comes from the bar alone.
    Model().plotSelectionOnly = 0;
    gSettings->rotation = 0;
    // A value far longer than any id is cut, not overrun; a value without a
    // number after the "_" gives no angle.
    Collect(bar(50, std::string(300, '7') + "_x", false), "<kRovaWSeries>");
    ASSERT_EQ(ReadMarkPatternId(&text), 1);
    EXPECT_FALSE(text.empty());
    EXPECT_LT(text.size(), 300u);
    EXPECT_EQ(ReadMarkIdNumber(), 0);
    // No bars: nothing.
    Collect(Path({{200, 200}, {220, 220}}, R"(fill="none" stroke="#000">)"), "<kRovaWSeries>");
    EXPECT_EQ(ReadMarkPatternId(&text), 0);
}

}  // namespace
}  // namespace plexant::testing
