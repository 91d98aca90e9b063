// The register marks the plug-in makes: what the plot engine's mark reader
// finds in them for every model family, their geometry, tags, colours and
// stacking, the pattern-id bar codes and history, and the register-mark
// command with its dialogs, area check and roll-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "art/art_access.h"
#include "art/selection_preparation.h"
#include "engine/job_sending.h"
#include "engine/register_marks.h"
#include "shell/errors.h"
#include "shell/model_capabilities.h"
#include "shell/preferences.h"
#include "support/document_fixture.h"
#include "tools/artwork_commands.h"
#include "tools/pattern_id_marks.h"
#include "tools/register_mark_command.h"
#include "tools/register_mark_dialog.h"
#include "tools/register_mark_geometry.h"

namespace plexant::testing {
namespace {

using hostsdk::ArtHandle;

// Points per millimetre, 72 / 25.4. Sizes in the settings are in points, so a 10 mm mark is stored
// as about 28.346.
constexpr double kMarksMm = 2.834645669291339;

// A 100 mm x 60 mm rectangle at (50, 40) pt, and a text beside it.
constexpr double kX1 = 50, kY1 = 40, kX2 = 50 + 100 * kMarksMm, kY2 = 40 + 60 * kMarksMm;
// The extra markup goes inside the same layer, after the rectangle, so the document still has one
// layer and BasePath can look in Layer(0).
std::string BaseDocument(const std::string& extra = "") {
    // SVG y runs down from the page top (400).
    char rect[256];
    // Document y grows upwards while SVG y grows downwards, so each y is written as 400 minus its
    // value. The upper edge kY2 (about 210.08) becomes 189.92, and the first anchor is the top
    // left corner of the document rectangle.
    std::snprintf(rect, sizeof rect,
                  R"(<path d="M %.6f %.6f L %.6f %.6f L %.6f %.6f L %.6f %.6f Z" fill="none" stroke="black"/>)", kX1,
                  400 - kY2, kX2, 400 - kY2, kX2, 400 - kY1, kX1, 400 - kY1);
    return std::string(R"(<g inkscape:groupmode="layer" inkscape:label="Art">)") + rect + extra + "</g>";
}

struct Point {
    double x, y;
};

class RegisterMarkTest : public DocumentTest {
protected:
    // Sets only the two strings in the settings from which the model is known; no document is
    // touched, so it may be called before or after Prepare. A string too long for its field is
    // cut.
    void UseModel(const char* key, const char* command = "<Korvel-2>") {
        std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", key);
        std::snprintf(gSettings->command, sizeof gSettings->command, "%s", command);
    }
    // Looks in the top layer, so it finds the base only until marks are made: CreateTomboMarks
    // puts its own layer on top. A test that needs the base after that must keep the handle. An
    // empty layer gives null.
    static ArtHandle BasePath() {
        const auto shapes = ShapesBelow(Root(Layer(0)));
        return shapes.empty() ? nullptr : shapes[0];
    }
    // The mark layer's group (the top layer's only art).
    static ArtHandle MarkGroup() {
        // Valid only once marks exist and while their layer is still the top one; a frame made by
        // the command lies above it.
        const auto children = Children(Root(Layer(0)));
        return children.empty() ? nullptr : children[0];
    }
    static std::string TagOf(ArtHandle art, const char* tag) {
        char value[128] = "";
        return sAITag->GetTag(art, tag, value, sizeof value) == 0 ? std::string(value) : std::string("<none>");
    }
    // The group's art with the tag, bottom first: the order in which marks
    // placed on top were made.
    static std::vector<ArtHandle> Tagged(const char* tag) {
        // Only the direct children of the group are searched, and the group's own tag does not
        // count. Children lists top first, so inserting at the front turns the order round. For
        // art placed underneath what is already there, the result is the reverse of the making
        // order.
        std::vector<ArtHandle> found;
        for (ArtHandle art : Children(MarkGroup()))
            if (TagOf(art, tag) != "<none>") found.insert(found.begin(), art);
        return found;
    }
    // Keeps the anchor points alone and drops the direction handles, which is enough for marks
    // made of straight lines.
    static std::vector<Point> Anchors(ArtHandle path) {
        std::vector<Point> points;
        for (const hostsdk::PathSegment& s : SegmentsOf(path)) points.push_back({s.p.h, s.p.v});
        return points;
    }
    // Bounds may include the ink of a stroke, but that grows equally on opposite sides of these
    // shapes and leaves the centre where it is. EXPECT is used because ASSERT can only stand in a
    // function that returns void; after a failure the result comes from a zero rectangle.
    static Point Centre(ArtHandle art) {
        hostsdk::RealRect b{};
        EXPECT_EQ(sAIArt->GetArtBounds(art, &b), 0);
        return {(b.left + b.right) / 2.0, (b.top + b.bottom) / 2.0};
    }
    // Runs the mark maker directly, with no dialog between, so the marks follow the settings
    // exactly as the test wrote them.
    int32_t MakeMarks() { return CreateTomboMarks(BasePath()); }
};

// ---- Writer and reader -----------------------------------------------------------------------------

struct ContractRow {
    const char* name;
    const char* model;
    // 0 is inner corners, 1 outer corners and 2 squares.
    int32_t shape;
    float sizeMm;         // tomboSize, or tomboSquareSize on the flatbed series
    int32_t midRevise;    // printer/cutters
    int32_t separation;   // flatbeds
    int32_t expectedMm;   // the mark size the reader gives
};

// A round trip: the marks are drawn for a known rectangle, the artwork is analysed as it is for a
// job, and the reader must give back the same rectangle and mark size. A change to the geometry or
// tags on one side only breaks it.
TEST_F(RegisterMarkTest, TheEngineReadsTheBaseRectangleAndSizeFromTheMarksOfEveryFamily) {
    const ContractRow rows[] = {
        {"roll outer", "<kRovaSeries>", 1, 10, 0, 0, 10},
        {"roll inner", "<kRovaNSeries>", 0, 8, 0, 0, 8},
        {"Rova-W with pattern id", "<kRovaWSeries>", 1, 12, 0, 0, 12},
        {"printer/cutter mid-revise", "<kPella-BSeries>", 1, 10, 1, 0, 10},
        {"flatbed series squares", "<kTarn2Series>", 2, 10, 0, 1, 10},
        {"flatbed series corners", "<kOskSeries>", 1, 15, 0, 0, 15},
        {"large flatbed separated", "<kTarnexR>", 1, 10, 0, 1, 10},
        {"plain flatbed", "<kTarnSeries>", 0, 10, 0, 0, 10},
    };
    for (const ContractRow& row : rows) {
        SCOPED_TRACE(row.name);
        Prepare(BaseDocument());
        UseModel(row.model);
        SettingsBlock& s = *gSettings;
        s.tomboShape = row.shape;
        // Which of the two size fields counts depends on the model and the shape, so both get the
        // same value and the row need not know.
        s.tomboSize = s.tomboSquareSize = static_cast<float>(row.sizeMm * kMarksMm);
        s.tomboMidRevise = row.midRevise;
        s.tomboSeparation = row.separation;
        s.tomboSeparationCount = 3;
        // The extras are switched on for every row, so the reader has to find the corner marks
        // among whichever extras the model draws.
        s.tomboPatternInfo = 1;
        s.tomboRoundFill = 1;
        s.tomboAddMarkInOut = s.tomboAddMarkSquare = 1;
        ASSERT_EQ(MakeMarks(), 0);
        EXPECT_EQ(Title(Layer(0)), "RegMarks1");
        // Starts as false, so the check below passes only if the host really reports a printing
        // layer.
        bool printed = false;
        ASSERT_EQ(sAILayer->GetLayerPrintable(Layer(0), &printed), 0);
        EXPECT_TRUE(printed);
        hostsdk::LayerHandle current = nullptr;
        ASSERT_EQ(sAILayer->GetCurrentLayer(&current), 0);
        EXPECT_EQ(current, Layer(0));
        for (ArtHandle art : ShapesBelow(Root(Layer(0)))) EXPECT_TRUE(IsRegisterMarkTag(art));

        // This is a different field from tomboSeparation, which the row has already set for
        // drawing the marks.
        gSettings->separation = 1;
        ASSERT_EQ(AnalyzeArtwork(), 0);
        hostsdk::RealRect rect{};
        int32_t size = 0;
        ASSERT_EQ(FindTaggedRegisterMarks(&rect, &size), 0);
        // The base rectangle itself must come back, whichever way the marks point: outer corners
        // lie outside it and inner ones inside, yet both have their corner on it.
        EXPECT_NEAR(rect.left, kX1, 1e-3);
        EXPECT_NEAR(rect.right, kX2, 1e-3);
        // With min and max the check holds whichever of top and bottom is the larger number.
        EXPECT_NEAR(std::min(rect.top, rect.bottom), kY1, 1e-3);
        EXPECT_NEAR(std::max(rect.top, rect.bottom), kY2, 1e-3);
        // The reader gives whole millimetres, while the marks were drawn in points: 28.346 pt must
        // come back as 10.
        EXPECT_EQ(size, row.expectedMm);
        // What AnalyzeArtwork collected is released before the next row replaces the document.
        ASSERT_EQ(FreeCollectedArtwork(), 0);
    }
}

TEST_F(RegisterMarkTest, AFailedTagLookupIsReportedNotTakenForMissingMarks) {
    Prepare(BaseDocument());
    UseModel("<kRovaSeries>");
    ASSERT_EQ(MakeMarks(), 0);
    ASSERT_EQ(AnalyzeArtwork(), 0);
    // A code that is none of the plug-in's own, so equality below proves that the host's error
    // came through unchanged.
    constexpr hostsdk::HostError kInjected = hostsdk::FourCC("TEST");
    standin::FailCall("AI Tag Suite.GetTag", kInjected, 1, true);
    hostsdk::RealRect rect{};
    int32_t size = 0;
    EXPECT_EQ(FindTaggedRegisterMarks(&rect, &size), kInjected);
    // An error of 0 means success, so tag lookups work again for whatever runs after this test.
    standin::FailCall("AI Tag Suite.GetTag", 0, 1);
}

TEST_F(RegisterMarkTest, MarksOnOneLineSpanNoSheet) {
    // Four tagged L marks whose corners all lie on y = 50.
    std::string marks = R"(<g inkscape:groupmode="layer" inkscape:label="Marks">)";
    // Each path runs from (x + 10, 350) over the corner (x, 350) to (x, 340); SVG y 350 is
    // document y 50. The corners lie from x = 10 to 160, a span 150 pt wide and 0 high, so there
    // are four valid tags but no rectangle.
    for (int x : {10, 60, 110, 160})
        marks += "<path d=\"M " + std::to_string(x + 10) + " 350 L " + std::to_string(x) + " 350 L " +
                 std::to_string(x) +
                 R"( 340" fill="none" stroke="black"><plexant:tag name="OrventoPlexantTomboTag" value=""/></path>)";
    Prepare(marks + "</g>");
    UseModel("<kRovaSeries>");
    ASSERT_EQ(AnalyzeArtwork(), 0);
    hostsdk::RealRect rect{};
    int32_t size = 0;
    EXPECT_EQ(FindTaggedRegisterMarks(&rect, &size), TomboInvalid);
}

TEST_F(RegisterMarkTest, ThePatternIdReadersFindTheIdAndTheBottomCornersAngle) {
    Prepare(BaseDocument());
    UseModel("<kRovaWSeries>");
    gSettings->tomboPatternInfo = 1;
    ASSERT_EQ(MakeMarks(), 0);
    // A newly drawn id is put first in the history, and from there the test learns which id the
    // marks were given.
    const int32_t id = gSettings->tomboPastPatternID[0];
    ASSERT_GE(id, 1);
    ASSERT_LE(id, kLargestPatternId);
    gSettings->separation = 1;
    ASSERT_EQ(AnalyzeArtwork(), 0);
    std::string text;
    // Success is 1 here, not 0 as with most calls around it, and the id arrives as text.
    ASSERT_EQ(ReadMarkPatternId(&text), 1);
    EXPECT_EQ(text, std::to_string(id));
    // The result is an angle, so 0 is a finding and not an absence: in the bar tags angle 0
    // belongs to the bottom right corner.
    EXPECT_EQ(ReadMarkIdNumber(), 0);
}

// ---- Geometry --------------------------------------------------------------------------------------

TEST_F(RegisterMarkTest, InnerCornerMarksPointIntoTheRectangle) {
    Prepare(BaseDocument());
    UseModel("<kRovaSeries>");
    gSettings->tomboShape = 0;
    gSettings->tomboSize = static_cast<float>(10 * kMarksMm);
    ASSERT_EQ(MakeMarks(), 0);
    const auto corners = Tagged(kTomboTag);
    ASSERT_EQ(corners.size(), 4u);
    // The first mark is the top-left one.
    const auto a = Anchors(corners[0]);
    ASSERT_EQ(a.size(), 3u);
    // The three anchors are the end of the horizontal arm, the corner and the end of the vertical
    // arm: about (78.35, 210.08), (50, 210.08) and (50, 181.73). Both arms run 28.35 pt into the
    // rectangle.
    EXPECT_NEAR(a[0].x, kX1 + 10 * kMarksMm, 1e-3);
    EXPECT_NEAR(a[0].y, kY2, 1e-3);
    EXPECT_NEAR(a[1].x, kX1, 1e-3);
    EXPECT_NEAR(a[1].y, kY2, 1e-3);
    EXPECT_NEAR(a[2].x, kX1, 1e-3);
    EXPECT_NEAR(a[2].y, kY2 - 10 * kMarksMm, 1e-3);
    EXPECT_FALSE(IsPathClosed(corners[0]));
    const hostsdk::PathStyle style = Style(corners[0]);
    EXPECT_TRUE(style.strokePaint);
    EXPECT_FALSE(style.fillPaint);
    EXPECT_FLOAT_EQ(style.stroke.width, gSettings->tomboLineWidth);
    // A butt cap ends the ink exactly at the last anchor. A projecting cap would make each arm
    // longer by half the line width.
    EXPECT_EQ(style.stroke.cap, hostsdk::kButtCap);
    EXPECT_EQ(style.stroke.miterLimit, 2.0f);
    // The group carries the tag as well, with an empty value, besides the marks inside it.
    EXPECT_EQ(TagOf(MarkGroup(), kTomboTag), "");
}

TEST_F(RegisterMarkTest, SeparatedSquaresSitAtTheDivisionsWithTwoDiagonalsEach) {
    Prepare(BaseDocument());
    UseModel("<kTarn3Cut>");
    SettingsBlock& s = *gSettings;
    s.tomboShape = 2;
    s.tomboSquareSize = static_cast<float>(10 * kMarksMm);
    s.tomboSeparation = 1;
    // Direction 1 divides the width and 0 the height. Three areas need two divisions, each with a
    // square on the lower and the upper edge, hence four separated squares.
    s.tomboSepDirection = 1;
    s.tomboSeparationCount = 3;
    ASSERT_EQ(MakeMarks(), 0);
    EXPECT_EQ(TagOf(MarkGroup(), kSquareTomboTag), "");
    const auto corners = Tagged(kSquareTomboTag), separated = Tagged(kSquareSepTomboTag);
    ASSERT_EQ(corners.size(), 4u);
    ASSERT_EQ(separated.size(), 4u);
    // Two diagonals in each of the 4 corner and 4 separated squares make 16.
    EXPECT_EQ(Tagged(kSquareTomboLinTag).size(), 16u);
    const double w = kX2 - kX1;
    // The width is about 283.46 pt, so the divisions lie at x = 144.49 and 238.98. The order is
    // that of making: at each division the lower square comes before the upper one.
    const Point expected[] = {{kX1 + w / 3, kY1}, {kX1 + w / 3, kY2}, {kX1 + 2 * w / 3, kY1}, {kX1 + 2 * w / 3, kY2}};
    for (size_t i = 0; i < 4; ++i) {
        const Point c = Centre(separated[i]);
        EXPECT_NEAR(c.x, expected[i].x, 1e-3);
        EXPECT_NEAR(c.y, expected[i].y, 1e-3);
        // 10 mm by 10 mm is about 803.5 square points.
        EXPECT_NEAR(AreaOf(separated[i]), 100 * kMarksMm * kMarksMm, 1e-2);
        EXPECT_TRUE(Style(separated[i]).fillPaint);
    }
    EXPECT_EQ(Style(Tagged(kSquareTomboLinTag)[0]).stroke.width, 0.001f);
    // Squares make no surround fills.
    EXPECT_TRUE(Tagged(kTomboRoundTag).empty());
}

TEST_F(RegisterMarkTest, MidReviseMarksCarryDirectionAndCountAndLeaveOutTheDirectionMark) {
    Prepare(BaseDocument());
    UseModel("<kPella-BSeries>");
    SettingsBlock& s = *gSettings;
    s.tomboMidRevise = 1;
    // Direction 0 divides the height. Three areas give two division rows with four marks each, two
    // at either side, which makes the 8 expected below.
    s.tomboMidSepDirection = 0;
    s.tomboMidSeparationCount = 3;
    s.tomboAddMarkInOut = 1;
    s.tomboRoundFill = 1;
    ASSERT_EQ(MakeMarks(), 0);
    const auto corners = Tagged(kTomboTag), mids = Tagged(kMidReviseTomboTag);
    ASSERT_EQ(corners.size(), 4u);
    ASSERT_EQ(mids.size(), 8u);
    // The value is the direction, a colon and the number of areas. The corner marks carry it too,
    // not only the marks between them.
    for (ArtHandle mark : corners) EXPECT_EQ(TagOf(mark, kTomboTag), "0:3");
    std::set<long> rows;
    for (ArtHandle mark : mids) {
        EXPECT_EQ(TagOf(mark, kMidReviseTomboTag), "0:3");
        EXPECT_FLOAT_EQ(Style(mark).stroke.width, s.tomboFatLineWidth);
        // Anchor 1 is the corner of the L. Rounding to thousandths of a point hides float noise,
        // so marks on the same row fall together in the set.
        rows.insert(std::lround(Anchors(mark)[1].y * 1000));
    }
    const double h = kY2 - kY1;
    // With a height of about 170.08 pt the rows lie at y = 96.693 and 153.386, which the set holds
    // as 96693 and 153386.
    EXPECT_EQ(rows, (std::set<long>{std::lround((kY1 + h / 3) * 1000), std::lround((kY1 + 2 * h / 3) * 1000)}));
    // The direction mark would carry this tag and was asked for with tomboAddMarkInOut, but
    // mid-revise leaves it out.
    EXPECT_TRUE(Tagged(kTomboIdBarTag).empty());
    // Four corner surrounds and two at each of the two division rows.
    EXPECT_EQ(Tagged(kTomboRoundTag).size(), 8u);
}

TEST_F(RegisterMarkTest, FlatbedsDrawOneMillimetreStrokesAndOnlyTheLargeOneFillsAround) {
    struct Row {
        const char* model;
        size_t midMarks, surrounds, bars;
    };
    // On the large flatbed, two divisions with two marks at each of two edges make 8. Each pair
    // shares one surround, which gives 4 besides the 4 at the corners. The other two models draw
    // neither with corner marks, although separation and surround fill are switched on.
    const Row rows[] = {{"<kTarnexR>", 8, 4 + 4, 1}, {"<kTarn2Series>", 0, 0, 1}, {"<kTarnSeries>", 0, 0, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        Prepare(BaseDocument());
        UseModel(row.model);
        SettingsBlock& s = *gSettings;
        s.tomboShape = 1;
        s.tomboSeparation = 1;
        s.tomboSeparationCount = 3;
        s.tomboRoundFill = 1;
        s.tomboPatternInfo = 1;
        s.tomboAddMarkInOut = s.tomboAddMarkSquare = 1;
        ASSERT_EQ(MakeMarks(), 0);
        const auto mids = Tagged(kMidReviseTomboTag);
        EXPECT_EQ(mids.size(), row.midMarks);
        // The same tag that holds "0:3" on a printer/cutter is empty here, so its value cannot be
        // relied on for every model.
        for (ArtHandle mark : mids) EXPECT_EQ(TagOf(mark, kMidReviseTomboTag), "");
        // 2.8346457 pt is 1 mm; on these models the width does not come from the tomboLineWidth
        // setting.
        for (ArtHandle mark : Tagged(kTomboTag)) EXPECT_FLOAT_EQ(Style(mark).stroke.width, 2.8346457f);
        EXPECT_EQ(Tagged(kTomboRoundTag).size(), row.surrounds);
        // Only the direction mark carries the id tag: no bars on flatbeds.
        EXPECT_EQ(Tagged(kTomboIdBarTag).size(), row.bars);
    }
}

TEST_F(RegisterMarkTest, TheDirectionMarkIsATurnedTriangleAtTheVeryBottomAboveTheMarks) {
    Prepare(BaseDocument());
    UseModel("<kRovaSeries>");
    SettingsBlock& s = *gSettings;
    s.tomboShape = 1;
    s.tomboSize = static_cast<float>(10 * kMarksMm);
    s.tomboAddMarkInOut = 1;
    s.tomboRoundFill = 1;
    ASSERT_EQ(MakeMarks(), 0);
    const auto children = Children(MarkGroup());
    // Children lists top first, so the last entry is the lowest art of the group.
    ArtHandle triangle = children.back();
    EXPECT_EQ(TagOf(triangle, kTomboIdBarTag), "");
    const auto a = Anchors(triangle);
    ASSERT_EQ(a.size(), 3u);
    const Point centre{(a[0].x + a[1].x + a[2].x) / 3, (a[0].y + a[1].y + a[2].y) / 3};
    EXPECT_NEAR(centre.x, (kX1 + kX2) / 2, 1e-3);
    // The centre lies about 16.56 pt up the page. The vertex below it, 4.903937 lower, reaches
    // 11.65, which is kY1 less 10 mm: the tip ends level with the outer ends of the corner marks.
    EXPECT_NEAR(centre.y, kY1 - 10 * kMarksMm + 4.903937, 1e-3);
    for (int i = 0; i < 3; ++i) {
        // All vertices lie at the same distance from the centre, and each side is that radius
        // times the square root of 3, about 8.494 pt, so the triangle is equilateral.
        EXPECT_NEAR(std::hypot(a[i].x - centre.x, a[i].y - centre.y), 4.903937, 1e-3);
        const Point& b = a[(i + 1) % 3];
        EXPECT_NEAR(std::hypot(b.x - a[i].x, b.y - a[i].y), 4.903937 * std::sqrt(3.0), 1e-3);
    }
    // Turned by half a turn: one vertex straight below the centre.
    EXPECT_TRUE(std::any_of(a.begin(), a.end(), [&](const Point& p) { return p.y < centre.y - 4.9; }));
    // The surrounds lie below every mark, the last made lowest; the last corner mark is on top.
    const auto surrounds = Tagged(kTomboRoundTag);
    ASSERT_EQ(surrounds.size(), 4u);
    // Tagged lists bottom first, so front() is the lowest surround, directly above the triangle.
    // The four surrounds take the places size - 5 to size - 2.
    EXPECT_EQ(children[children.size() - 2], surrounds.front());
    EXPECT_EQ(children[children.size() - 5], surrounds.back());
    EXPECT_EQ(children[0], Tagged(kTomboTag).back());
}

TEST_F(RegisterMarkTest, ColoursAreSpotAndResetAndEachRunMakesTheNextLayer) {
    Prepare(BaseDocument());
    UseModel("<kRovaSeries>");
    hostsdk::CustomColor process{};
    // A colour of the marks' name that is already in the document, but as a process colour with
    // cyan and magenta. The plug-in must reset this one instead of failing on the name or making a
    // second.
    process.kind = hostsdk::kCustomProcessDefinition;
    process.process = {0.5f, 0.5f, 0, 0};
    process.spot = false;
    hostsdk::CustomColorHandle user = nullptr;
    ASSERT_EQ(sAICustomColor->NewCustomColor(&process, kRegisterMarkColorName, &user), 0);
    // The handle is kept because after the first run the top layer is the marks' layer and
    // BasePath would no longer find the rectangle.
    const ArtHandle base = BasePath();
    ASSERT_EQ(CreateTomboMarks(base), 0);
    ASSERT_EQ(CreateTomboMarks(base), 0);
    // The layer number goes up by one with each run, and the newer layer lies above the older.
    EXPECT_EQ(Title(Layer(0)), "RegMarks2");
    EXPECT_EQ(Title(Layer(1)), "RegMarks1");
    hostsdk::CustomColor now{};
    ASSERT_EQ(sAICustomColor->GetCustomColor(user, &now), 0);
    EXPECT_TRUE(now.spot);
    EXPECT_EQ(now.process.cyan, 0);
    EXPECT_EQ(now.process.black, 1);
    // The marks paint with that colour, and its swatch exists once.
    EXPECT_EQ(Style(Tagged(kTomboTag)[0]).stroke.color.custom.color, user);
    hostsdk::SwatchListHandle list = nullptr;
    ASSERT_EQ(sAISwatchList->GetSwatchList(nullptr, &list), 0);
    int32_t count = 0, named = 0;
    ASSERT_EQ(sAISwatchList->CountSwatches(list, &count), 0);
    for (int32_t i = 0; i < count; ++i) {
        hostsdk::SwatchHandle swatch = nullptr;
        ASSERT_EQ(sAISwatchList->GetNthSwatch(list, i, &swatch), 0);
        char name[128] = "";
        ASSERT_EQ(sAISwatchList->GetSwatchName(swatch, name, sizeof name), 0);
        // Counted by name over the whole list, so a second swatch added by the second run would
        // show up as 2.
        named += std::strcmp(name, kRegisterMarkColorName) == 0 ? 1 : 0;
    }
    EXPECT_EQ(named, 1);
}

// ---- Pattern id -----------------------------------------------------------------------------------

// The bar positions k read back from the bars' places along the edge from the corner.
std::set<int> BarPositions(const std::vector<std::vector<Point>>& bars, Point corner, int angle, double o) {
    // Undoes the placing of the bars. Position k lies at o + 6.519685 * k points from the corner,
    // a step of 2.3 mm; with o = 14.881889 position 2 is at about 27.92, and (27.92 - o) /
    // 6.519685 gives 2 again.
    std::set<int> positions;
    for (const auto& bar : bars) {
        // The codes at 0 and 180 run along a horizontal edge and are measured in x, the other two
        // in y. The absolute value drops the direction, so bars running the wrong way from the
        // corner would read the same.
        const double distance =
            angle == 0 || angle == 180 ? std::fabs(bar[0].x - corner.x) : std::fabs(bar[0].y - corner.y);
        positions.insert(static_cast<int>(std::lround((distance - o) / 6.519685)));
    }
    return positions;
}

TEST_F(RegisterMarkTest, PatternIdBarCodesReadBackAsIdCornerAndParity) {
    struct Row {
        int32_t id, angle;
        std::set<int> positions;
    };
    // 4094 has every bit but the lowest set. Bit n of the id stands at position 2 + n, so its
    // eleven set bits fill 3 to 13 and position 2 stays empty.
    std::set<int> allData;
    for (int k = 3; k <= 13; ++k) allData.insert(k);
    // The base set is taken by value, so adding to it for one row leaves allData as it was for the
    // next.
    auto with = [&](std::set<int> base, std::initializer_list<int> more) {
        base.insert(more);
        return base;
    };
    // Positions 0, 1 and 17 are present in every row, 2 to 13 hold the id, 14 and 15 the corner
    // and 16 the parity. The parity bar makes the number of bars from 2 to 16 even. Id 1 at angle
    // 0 has one bar, so 16 is added; id 3 at 270 has 2, 3, 14 and 15, already even, so it is not.
    // For 4094 the one corner bar at 90 gives 12 and the two at 270 give 13.
    const Row rows[] = {
        {1, 0, {0, 1, 2, 16, 17}},
        {3, 270, {0, 1, 2, 3, 14, 15, 17}},
        {4094, 90, with(allData, {0, 1, 14, 17})},
        {4094, 270, with(allData, {0, 1, 14, 15, 16, 17})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.id) + "_" + std::to_string(row.angle));
        Prepare(BaseDocument());
        UseModel("<kRovaWSeries>");
        gSettings->tomboShape = 1;
        gSettings->tomboSize = static_cast<float>(10 * kMarksMm);
        ArtHandle group = nullptr;
        ASSERT_EQ(sAIArt->NewArt(hostsdk::kGroupArt, hostsdk::kPlaceInsideOnTop, Root(Layer(0)), &group), 0);
        // The angle names the corner: 0 is bottom right, 90 top right, 180 top left and 270 bottom
        // left.
        const Point corner{row.angle == 0 || row.angle == 90 ? kX2 : kX1,
                           row.angle == 90 || row.angle == 180 ? kY2 : kY1};
        ASSERT_EQ(AddPatternIdBars(group, corner.x, corner.y, row.id, row.angle), 0);
        std::vector<std::vector<Point>> bars;
        for (ArtHandle bar : Children(group)) {
            // Every bar carries the id and the angle as text, such as "3_270".
            EXPECT_EQ(TagOf(bar, kTomboIdBarTag), std::to_string(row.id) + "_" + std::to_string(row.angle));
            // 1.4173229 pt is 0.5 mm.
            EXPECT_FLOAT_EQ(Style(bar).stroke.width, 1.4173229f);
            bars.push_back(Anchors(bar));
        }
        EXPECT_EQ(BarPositions(bars, corner, row.angle, 14.881889), row.positions);
    }
}

TEST_F(RegisterMarkTest, TheTopLeftCodeStartsAfterTheMarkAndRunsOutwardsOrInwards) {
    for (int32_t shape : {1, 0}) {
        SCOPED_TRACE(shape);
        Prepare(BaseDocument());
        UseModel("<kRovaWSeries>");
        gSettings->tomboShape = shape;
        gSettings->tomboSize = static_cast<float>(10 * kMarksMm);
        ArtHandle group = nullptr;
        ASSERT_EQ(sAIArt->NewArt(hostsdk::kGroupArt, hostsdk::kPlaceInsideOnTop, Root(Layer(0)), &group), 0);
        ASSERT_EQ(AddPatternIdBars(group, kX1, kY2, 1, 180), 0);
        const auto first = Anchors(Children(group).back());  // the first bar made is the lowest
        ASSERT_EQ(first.size(), 2u);
        // 5.25 mm is the usual gap from the corner. An inner mark has an arm of 10 mm lying along
        // the same edge, so its code starts 10 mm later, at 15.25 mm.
        EXPECT_NEAR(first[0].x - kX1, (shape == 1 ? 5.25 : 15.25) * kMarksMm, 1e-3);
        EXPECT_NEAR(first[0].y, kY2, 1e-3);
        // The bar stands on the edge and is 10 mm long, upwards out of the rectangle for outer
        // corners and down into it for inner ones, the same side as the marks.
        EXPECT_NEAR(first[1].y - kY2, (shape == 1 ? 10 : -10) * kMarksMm, 1e-3);
    }
}

// These are globals because NextInSequence takes no argument through which its state could come.
// The array holds 8 draws; set sequenceAt back to 0 before each use.
int sequence[8];
int sequenceAt = 0;
int NextInSequence() { return sequence[sequenceAt++]; }

TEST_F(RegisterMarkTest, NewIdsSkipTheHistoryWhichIsStoredNewestFirst) {
    SettingsBlock& s = *gSettings;
    // Fills the history with 100 to 119, newest first, so 119 is the entry the next id pushes out.
    for (int i = 0; i < kPatternIdHistory; ++i) s.tomboPastPatternID[i] = 100 + i;
    // A draw that gives 105 (in the history), then one that gives 7.
    sequence[0] = 104;
    sequence[1] = 6;
    sequenceAt = 0;
    SetPatternIdSource(NextInSequence);
    int32_t id = 0;
    ASSERT_EQ(NextPatternId(&id), 0);
    // Null brings back the real generator. The loop below needs it, and so does every later test
    // that makes an id.
    SetPatternIdSource(nullptr);
    EXPECT_EQ(id, 7);
    // Exactly two draws: 104 gave the id 105, which was refused, and 6 gave 7. An id is one more
    // than the number drawn, so a draw of 0 still gives a valid id.
    EXPECT_EQ(sequenceAt, 2);
    EXPECT_EQ(s.tomboPastPatternID[0], 7);
    EXPECT_EQ(s.tomboPastPatternID[1], 100);
    EXPECT_EQ(s.tomboPastPatternID[19], 118);  // 119 dropped
    const standin::PreferenceValue* stored = standin::FindPreference("Plexant51", "TomboPastPatternID");
    ASSERT_NE(stored, nullptr);
    // The history is stored as the raw memory of 20 ids of 4 bytes each, so changing its length or
    // element type changes the stored form.
    ASSERT_EQ(stored->bytes.size(), 80u);
    EXPECT_EQ(std::memcmp(stored->bytes.data(), s.tomboPastPatternID, 80), 0);

    // With the real generator, never one of the 20 before it.
    for (int draw = 0; draw < 1000; ++draw) {
        // Copied first, because NextPatternId itself moves the new id into the history and the
        // check would otherwise always find it there.
        int32_t before[kPatternIdHistory];
        std::memcpy(before, s.tomboPastPatternID, sizeof before);
        ASSERT_EQ(NextPatternId(&id), 0);
        ASSERT_GE(id, 1);
        ASSERT_LE(id, kLargestPatternId);
        ASSERT_EQ(std::count(std::begin(before), std::end(before), id), 0);
    }
}

// ---- The command ----------------------------------------------------------------------------------

TEST_F(RegisterMarkTest, OnlyOneAxisAlignedRectangleWithAreaIsABase) {
    struct Row {
        const char* name;
        std::string content;
        bool accepted;
    };
    const std::string layer = R"(<g inkscape:groupmode="layer" inkscape:label="Art">)";
    // The text in the first row does not count as a second path. The five-anchor path has a
    // rectangular outline and is still refused: the check goes by four anchors with straight,
    // axis-aligned sides, not by the outline. The last row has four anchors but no area.
    const Row rows[] = {
        {"rectangle and a text", BaseDocument(R"(<text x="300" y="300" font-size="20">T</text>)"), true},
        {"two paths", BaseDocument(R"(<path d="M 300 300 L 320 300 L 320 320 Z" fill="red"/>)"), false},
        {"rotated", layer + R"(<path d="M 100 50 L 150 100 L 100 150 L 50 100 Z" fill="red"/></g>)", false},
        {"curved side", layer + R"(<path d="M 50 50 L 150 50 C 160 80 160 120 150 150 L 50 150 Z"/></g>)", false},
        {"five anchors", layer + R"(<path d="M 50 50 L 100 50 L 150 50 L 150 150 L 50 150 Z"/></g>)", false},
        {"open", layer + R"(<path d="M 50 50 L 150 50 L 150 150 L 50 150" fill="none" stroke="black"/></g>)", false},
        {"no height", layer + R"(<path d="M 50 50 L 150 50 L 150 50 L 50 50 Z" stroke="black"/></g>)", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Prepare(row.content);
        // Without this, a notice from an earlier row would satisfy the check in this one.
        ClearCautions();
        ArtHandle base = nullptr;
        const int32_t code = GetTomboBaseRectangle(&base);
        EXPECT_EQ(code == 0, row.accepted);
        EXPECT_EQ(NoticeShown("<kCanNotTomboCreateMsg>"), !row.accepted);
        if (!row.accepted) {
            // A refusal has already shown its own notice and then ends like a cancel, with the
            // base left null and the document untouched.
            EXPECT_EQ(code, UserCanceled);
            EXPECT_EQ(base, nullptr);
            ExpectUnchanged();
        }
    }
}

TEST_F(RegisterMarkTest, TheAreaCheckLeavesEveryMarkAreaAtLeastFiftyMillimetres) {
    struct Row {
        const char* name;
        const char* model;
        int32_t shape, separation, sepDirection, sepCount, patternInfo, midRevise, midDirection, midCount;
        double widthMm, heightMm;
        bool passes;
    };
    // Squares take their size off the area: 60 - 10 is 50 and passes, while 59.99 leaves 49.99.
    // Mid-revise divides it: 150 / 3 is 50, and 149.9 / 3 falls short. Two areas in a height of 99
    // get 49.5 each. The plain roll model passes at 10 mm although pattern id and mid-revise are
    // set, since they do not apply to it.
    const Row rows[] = {
        {"flatbed squares 60", "<kTarn2Series>", 2, 0, 1, 2, 0, 0, 1, 2, 60, 60, true},
        {"flatbed squares 59.99", "<kTarn2Series>", 2, 0, 1, 2, 0, 0, 1, 2, 59.99, 60, false},
        {"roll without pattern or mid", "<kRovaSeries>", 1, 0, 1, 2, 1, 1, 1, 2, 10, 10, true},
        {"Rova-W with pattern id", "<kRovaWSeries>", 1, 0, 1, 2, 1, 0, 1, 2, 49.99, 80, false},
        {"printer/cutter mid 150", "<kPella-BSeries>", 1, 0, 1, 2, 0, 1, 1, 3, 150, 60, true},
        {"printer/cutter mid 149.9", "<kPella-BSeries>", 1, 0, 1, 2, 0, 1, 1, 3, 149.9, 60, false},
        {"large flatbed separated in height", "<kTarnexR>", 1, 1, 0, 2, 0, 0, 1, 2, 60, 99, false},
    };
    // No document is prepared: the check works from the model, the mark settings and the base size
    // in the settings alone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UseModel(row.model);
        SettingsBlock& s = *gSettings;
        s.tomboShape = row.shape;
        s.tomboSquareSize = static_cast<float>(10 * kMarksMm);
        s.tomboSeparation = row.separation;
        s.tomboSepDirection = row.sepDirection;
        s.tomboSeparationCount = row.sepCount;
        s.tomboPatternInfo = row.patternInfo;
        s.tomboMidRevise = row.midRevise;
        s.tomboMidSepDirection = row.midDirection;
        s.tomboMidSeparationCount = row.midCount;
        s.tomboBaseWidth = static_cast<float>(row.widthMm * kMarksMm);
        s.tomboBaseHeight = static_cast<float>(row.heightMm * kMarksMm);
        EXPECT_EQ(CheckTomboArea(), row.passes);
    }
}

TEST_F(RegisterMarkTest, ShownSizesReopenAsTyped) {
    // Sizes are kept as floats in points, and 7 mm may convert back to a hair above 7. A plain
    // round-up would then show 8, so whole millimetres must come back exactly.
    for (int mm = 4; mm <= 40; ++mm) {
        const float typed = static_cast<float>(mm * kMarksMm);
        EXPECT_EQ(CeilToWholeMillimetre(typed), typed) << mm << " mm";
    }
    // The same danger the other way: a line width of 0.5 mm stored a hair too small must not be
    // cut to 0.4.
    for (int tenths = 3; tenths <= 20; ++tenths) {
        const float typed = static_cast<float>(tenths / 10.0 * kMarksMm);
        EXPECT_NEAR(FloorToTenthMillimetre(typed), typed, 1e-6) << tenths << " tenths";
    }
    EXPECT_NEAR(CeilToWholeMillimetre(static_cast<float>(7.2 * kMarksMm)), 8 * kMarksMm, 1e-5);
    EXPECT_NEAR(FloorToTenthMillimetre(static_cast<float>(0.47 * kMarksMm)), 0.4 * kMarksMm, 1e-5);
}

TEST_F(RegisterMarkTest, StoredShapeAndCountsOutsideTheirRangesGetFactoryValues) {
    struct Row {
        standin::PreferenceValue shape;
        int32_t sepCount, midCount;
        int32_t shapeAfter, sepAfter, midAfter;
    };
    // A count that is out of range becomes 2, as 0, -1, 1 and 99 do here, while 5 and 10 are kept.
    // Shape 7 becomes 1, outer corners.
    const Row rows[] = {
        {standin::PreferenceValue::Int(2), 0, 99, 2, 2, 2},
        {standin::PreferenceValue::Int(7), 5, 10, 1, 5, 10},
        {standin::PreferenceValue::Bool(false), -1, 1, 0, 2, 2},  // an older store's boolean shape
    };
    for (const Row& row : rows) {
        standin::SetPreference("Plexant51", "TomboShape", row.shape);
        // For the boolean row the setting holds 1, as if no integer could be read. The expected 0
        // can therefore come only from ValidateTomboSettings looking at the stored value itself.
        gSettings->tomboShape = row.shape.type == standin::PreferenceType::Int ? row.shape.intValue : 1;
        gSettings->tomboSeparationCount = row.sepCount;
        gSettings->tomboMidSeparationCount = row.midCount;
        ValidateTomboSettings();
        EXPECT_EQ(gSettings->tomboShape, row.shapeAfter);
        EXPECT_EQ(gSettings->tomboSeparationCount, row.sepAfter);
        EXPECT_EQ(gSettings->tomboMidSeparationCount, row.midAfter);
    }
}

// ---- The command and its dialogs -------------------------------------------------------------------

class TomboCommandTest : public RegisterMarkTest {
protected:
    // Reads the state the last dialog was left in, whether it ended with OK or Cancel. The result
    // is null if that dialog has no such item, and it belongs to another dialog if one ran later.
    static const standin::DialogItemState* DialogItem(int32_t id) {
        const auto& runs = standin::DialogRuns();
        if (runs.empty()) return nullptr;
        for (const standin::DialogItemState& item : runs.back().items)
            if (item.id == id) return &item;
        return nullptr;
    }
    // Actions must be queued before the command is called, because the dialog opens and closes
    // within that call.
    static void QueueTombo(const std::string& action) { Queue("\"Plexant Tombo Dialog\" " + action); }
};

TEST_F(TomboCommandTest, MakesTheMarksAndAFrameAndConsumesTheBase) {
    Prepare(BaseDocument());
    UseModel("<kRovaSeries>");
    QueueTombo(R"(set 11 "7 mm")");
    QueueTombo("click 18");
    ASSERT_EQ(MakeTomboCommand(nullptr), 0);
    EXPECT_EQ(standin::DialogRuns().back().resourceId, kTomboDialogResource);
    // The frame's layer lies above the marks' layer, which pushes the original artwork down to
    // Layer(2).
    EXPECT_EQ(Title(Layer(0)), "Frame1");
    EXPECT_EQ(Title(Layer(1)), "RegMarks1");
    // The base rectangle is gone; its copy is the frame.
    EXPECT_TRUE(ShapesBelow(Root(Layer(2))).empty());
    const auto frame = ShapesBelow(Root(Layer(0)));
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(TagOf(frame[0], kExtractFrameTag), "");
    // The frame has its own tag and must not pass for a register mark.
    EXPECT_FALSE(IsRegisterMarkTag(frame[0]));
    EXPECT_NEAR(gSettings->tomboSize, 7 * kMarksMm, 1e-4);
    const standin::PreferenceValue* shape = standin::FindPreference("Plexant51", "TomboShape");
    ASSERT_NE(shape, nullptr);
    // Validation also accepts a boolean from an older store, but the shape is written as an
    // integer, since a boolean could not hold the third shape, squares.
    EXPECT_EQ(shape->type, standin::PreferenceType::Int);
    // Reopened, the size shows 7 mm again.
    Prepare(BaseDocument());
    QueueTombo("click 2");
    EXPECT_EQ(MakeTomboCommand(nullptr), UserCanceled);
    ASSERT_NE(DialogItem(11), nullptr);
    // std::stod reads the leading number and ignores the unit after it. The size must reopen as 7
    // and not be rounded up to 8.
    EXPECT_NEAR(std::stod(DialogItem(11)->text), 7.0, 1e-6);
    ExpectUnchanged();
}

TEST_F(TomboCommandTest, ATooSmallAreaCautionsInTheRulerUnitAndUndoes) {
    for (bool inches : {false, true}) {
        SCOPED_TRACE(inches ? "inches" : "mm");
        // Loading and selecting are separate steps here so that the ruler unit can be changed
        // between them.
        Load(BaseDocument());
        if (inches) sADMBasic->SetAppUnits(0, hostsdk::kUnitInches);
        SelectAllInTransaction();
        UseModel("<kTarn2Series>");
        gSettings->tomboShape = 2;
        gSettings->tomboSeparation = 0;
        QueueTombo("click 22");
        // Two areas on a base of 100 mm by 60 mm leave 50 mm at most, before the size of the
        // squares is taken off, so the check fails whichever side is divided.
        QueueTombo("set 27 2");
        ClearCautions();
        EXPECT_EQ(MakeTomboCommand(nullptr), UserCanceled);
        EXPECT_TRUE(NoticeShown(inches ? "<kTomboAreaCautionInchMsg>" : "<kTomboAreaCautionMsg>"));
        ExpectUnchanged();
    }
}

TEST_F(TomboCommandTest, TheRollDialogFollowsShapeMidReviseAndRecommendation) {
    // A stored square shape opens with outer corners; mid-revise toggles its group.
    standin::SetPreference("Plexant51", "TomboShape", standin::PreferenceValue::Int(2));
    Prepare(BaseDocument());
    UseModel("<kPella-BSeries>");
    gSettings->tomboShape = 2;
    gSettings->tomboMidRevise = 0;
    QueueTombo("click 2");
    // The result is ignored because the dialog is cancelled; its item states are what the test
    // looks at.
    MakeTomboCommand(nullptr);
    EXPECT_EQ(DialogItem(4)->boolValue, 1);
    EXPECT_EQ(DialogItem(6)->boolValue, 0);
    for (int32_t id : {29, 30, 31, 32, 33}) EXPECT_FALSE(DialogItem(id)->enabled) << id;
    EXPECT_TRUE(DialogItem(19)->enabled);
    EXPECT_EQ(DialogItem(5)->pictureId, 206);

    struct Row {
        const char* width;
        const char* recommended;
    };
    // In these rows the recommended size is ten times the line width, rounded up to a whole
    // millimetre: 0.5 gives 5, 0.55 gives 5.5 and so 6, and 0.6 gives 6.
    for (const Row& row : {Row{"0.5 mm", "5 mm"}, Row{"0.55 mm", "6 mm"}, Row{"0.6 mm", "6 mm"}}) {
        SCOPED_TRACE(row.width);
        Prepare(BaseDocument());
        // Item 28 toggles mid-revise. Each row ends with Cancel, which keeps the setting off, so
        // the click turns it on afresh every time.
        QueueTombo("click 28");
        QueueTombo(std::string("set 17 \"") + row.width + "\"");
        QueueTombo(R"(set 11 "4 mm")");
        QueueTombo("click 2");
        MakeTomboCommand(nullptr);
        for (int32_t id : {29, 30, 31, 32, 33}) EXPECT_TRUE(DialogItem(id)->enabled) << id;
        EXPECT_FALSE(DialogItem(19)->enabled);
        EXPECT_NE(DialogItem(14)->text.find(row.recommended), std::string::npos) << DialogItem(14)->text;
        EXPECT_TRUE(DialogItem(13)->visible);  // 4 mm is below every recommendation here
    }
    // The largest size is accepted and stored.
    Prepare(BaseDocument());
    QueueTombo(R"(set 11 "40 mm")");
    ASSERT_EQ(MakeTomboCommand(nullptr), 0);
    EXPECT_NEAR(gSettings->tomboSize, 40 * kMarksMm, 1e-3);
    EXPECT_FALSE(DialogItem(13)->visible);
}

TEST_F(TomboCommandTest, TheFlatbedDialogRoundsSquaresToFiveMillimetres) {
    UseModel("<kTarn2Series>");
    // Squares and outer corners are what this dialog offers, so the inner shape has to open as one
    // of them. Only the first row starts from it; the OK there stores squares for the rest.
    gSettings->tomboShape = 0;
    struct Row {
        const char* typed;
        double stored;
    };
    // The typed size is first rounded to a whole millimetre and then up to the next multiple of 5.
    // 10.4 becomes 10 and stays, 10.6 becomes 11 and then 15, and 7 goes up to 10 although 5 is
    // nearer.
    for (const Row& row : {Row{"7 mm", 10}, Row{"10.4 mm", 10}, Row{"10.6 mm", 15}, Row{"30 mm", 30}}) {
        SCOPED_TRACE(row.typed);
        // A base large enough for the area check with every size.
        Prepare(
            R"(<g inkscape:groupmode="layer" inkscape:label="Art"><rect x="10" y="10" width="300" height="300"/></g>)");
        QueueTombo(std::string("set 12 \"") + row.typed + "\"");
        ASSERT_EQ(MakeTomboCommand(nullptr), 0);
        EXPECT_EQ(DialogItem(7)->boolValue, 1);  // a stored inner shape opens with squares
        EXPECT_NEAR(gSettings->tomboSquareSize, row.stored * kMarksMm, 1e-3);
        EXPECT_EQ(gSettings->tomboShape, 2);
    }
    // Outer corners disable the separation group.
    Prepare(BaseDocument());
    QueueTombo("click 8");
    QueueTombo("click 2");
    MakeTomboCommand(nullptr);
    for (int32_t id : {22, 23, 24, 25, 26, 27}) EXPECT_FALSE(DialogItem(id)->enabled) << id;
    EXPECT_EQ(DialogItem(5)->pictureId, 206);
}

TEST_F(TomboCommandTest, TheLargeFlatbedDialogSeparatesAndStoresItsKeys) {
    Prepare(R"(<g inkscape:groupmode="layer" inkscape:label="Art"><rect x="10" y="10" width="380" height="200"/></g>)");
    UseModel("<kTarnexR>");
    gSettings->tomboSeparation = 0;
    QueueTombo("click 2");
    MakeTomboCommand(nullptr);
    // Item 22, the switch for the separation, is left out of this list: the items below it depend
    // on its state.
    for (int32_t id : {23, 24, 25, 26, 27}) EXPECT_FALSE(DialogItem(id)->enabled) << id;
    EXPECT_NE(DialogItem(14)->text.find("10 mm"), std::string::npos) << DialogItem(14)->text;

    Prepare(R"(<g inkscape:groupmode="layer" inkscape:label="Art"><rect x="10" y="10" width="380" height="200"/></g>)");
    QueueTombo("click 22");
    QueueTombo("click 6");
    // Two areas on a base 380 pt wide, about 134 mm, are 67 mm each, enough for the 50 mm that the
    // area check asks for.
    QueueTombo("set 27 2");
    QueueTombo(R"(set 11 "12 mm")");
    ASSERT_EQ(MakeTomboCommand(nullptr), 0);
    // These are the states at the moment of OK, after the click on item 22 had enabled the group.
    for (int32_t id : {23, 24, 25, 26, 27}) EXPECT_TRUE(DialogItem(id)->enabled) << id;
    EXPECT_EQ(DialogItem(5)->pictureId, 207);
    const SettingsBlock& s = *gSettings;
    EXPECT_EQ(s.tomboShape, 0);
    EXPECT_EQ(s.tomboSeparation, 1);
    EXPECT_EQ(s.tomboSeparationCount, 2);
    EXPECT_NEAR(s.tomboSize, 12 * kMarksMm, 1e-3);
    for (const char* key : {"TomboShape", "TomboMakeFrame", "TomboAddMarkInOut", "TomboRoundFill", "TomboSize",
                            "TomboSeparation", "TomboSepDirection", "TomboSeparationCount"})
        EXPECT_NE(standin::FindPreference("Plexant51", key), nullptr) << key;
    // One pair of separation marks at the middle of the width, top and bottom.
    EXPECT_EQ(Tagged(kMidReviseTomboTag).size(), 4u);
}

TEST_F(TomboCommandTest, TheSizeFlagExplainsItselfAndASquareShapeSurvivesARestart) {
    // 247 mm long: 10 mm squares are recommended, so 5 mm raises the flag.
    Prepare(R"(<g inkscape:groupmode="layer" inkscape:label="Art"><rect x="10" y="10" width="700" height="200"/></g>)");
    UseModel("<kTarn2Series>");
    gSettings->tomboShape = 2;
    QueueTombo(R"(set 12 "5 mm")");
    QueueTombo("click 13");
    ClearCautions();
    ASSERT_EQ(MakeTomboCommand(nullptr), 0);
    EXPECT_TRUE(DialogItem(13)->visible);
    EXPECT_EQ(DialogItem(13)->cursorId, 130);
    EXPECT_TRUE(NoticeShown("<kTomboSizeCautionMsg>"));
    // The stored square shape comes back as squares from the store's file.
    const TempFolder config{"plexant-marks-store"};
    std::string error;
    ASSERT_TRUE(standin::SavePreferenceStore(config.path(), &error)) << error;
    // The store is emptied in memory after saving, so what is loaded next can come only from the
    // file.
    standin::ClearPreferences();
    standin::LoadPreferenceStore(config.path());
    // Set to another shape on purpose: if LoadPreferences failed to read the stored value, the 1
    // would remain and the check would fail.
    gSettings->tomboShape = 1;
    LoadPreferences();
    EXPECT_EQ(gSettings->tomboShape, 2);
}

TEST_F(TomboCommandTest, AHostFailureAnywhereUndoesTheWholeCommand) {
    // Everything is set up again for a run, settings included, because the command changes the
    // document and an earlier run may have changed the settings.
    auto prepare = [this] {
        Prepare(BaseDocument());
        UseModel("<kRovaWSeries>");
        SettingsBlock& s = *gSettings;
        // The extras are switched on so that the run gets as far as the listed host calls, such as
        // the polygon for the direction mark. The base of 100 mm by 60 mm is large enough for the
        // area check with a pattern id.
        s.tomboPatternInfo = 1;
        s.tomboRoundFill = 1;
        s.tomboAddMarkInOut = 1;
        s.tomboMakeFrame = 1;
        s.tomboShape = 1;
        s.tomboSize = static_cast<float>(10 * kMarksMm);
        ClearCautions();
    };
    // The marks, their colour and swatch, the frame and the removal of the base must all be undone
    // together, however late in the command the call fails.
    SweepHostFailures({"AI Shape Construction Suite.NewRegularPolygon", "AI Tag Suite.SetTag",
                       "AI Swatch List Suite.InsertNthSwatch", "AI Transform Art Suite.TransformArt",
                       "AI Layer Suite.GetLayerByTitle"},
                      prepare, [] { return MakeTomboCommand(nullptr); }, [this] { ExpectUnchanged(); });
}

}  // namespace
}  // namespace plexant::testing
