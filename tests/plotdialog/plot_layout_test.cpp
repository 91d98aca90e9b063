// The plot layout model: copies and totals, every change code of the
// recalculation, linked scales, rotation, register-mark origins, the sheet and
// 51 m limits, units, the sheet read from the plotter and the tiling mode,
// with the plotted bounds given by the test instead of a document.
#include "engine/layout_model.h"
#include "plotdialog/layout_items.h"

#include <cmath>
#include <cstring>

#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "support/dialog_fixture.h"

namespace plexant::testing {
namespace {

// Points per millimetre, 72 / 25.4. The model keeps lengths in points while the tables below are
// written in millimetres, so their values are multiplied by this before comparing.
constexpr float kLayoutMm = 2.834645669291339f;

// What TestBounds hands to the model as the plotted art. A new value reaches the layout only when
// a recalculation asks for it, so set it first and then call RecalcPlotLayout.
hostsdk::RealRect gBounds{};
void TestBounds(hostsdk::RealRect* bounds) { *bounds = gBounds; }

// The cutting area TestArea reports, as two corners x1, y1, x2, y2. SetUp resets neither this nor
// gAreaCode, so a test that reads the sheet sets both itself.
double gArea[4] = {};
int32_t gAreaCode = 0;
// The corners are written even when the code reports a failure, so a caller has to look at the
// code before it uses them.
int32_t TestArea(double* x1, double* y1, double* x2, double* y2) {
    *x1 = gArea[0], *y1 = gArea[1], *x2 = gArea[2], *y2 = gArea[3];
    return gAreaCode;
}

// Runs the layout model without a dialog, a document or a plotter: the two hooks serve the globals
// above, and each test starts from the layout of ResetLayout.
class LayoutTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Both hooks go in before ResetLayout, whose last step recalculates from the bounds that
        // TestBounds gives.
        SetLayoutBoundsProc(TestBounds);
        SetCuttingAreaProc(TestArea);
        ResetLayout();
    }
    // A 100 x 50 mm art at 100 %, one copy, on a 1000 x 500 mm sheet.
    static void ResetLayout() {
        SettingsBlock& s = *gSettings;
        s.plotDialog = nullptr;  // the model alone, no dialog
        s.scaleX = s.scaleY = 100;
        // The ratio is scale X / scale Y, so 1 makes linked scales equal.
        s.scaleRatio = 1;
        s.scaleUnlinked = 0;
        s.copiesX = s.copiesY = 1;
        s.horizontalSpace = s.verticalSpace = 10 * kLayoutMm;
        s.frame = 0;
        // The margins have a size even with the frame off. They enter the totals only once frame
        // is 1, and then on both sides of each copy: 2 x 5 mm.
        s.frameMarginWidth = s.frameMarginHeight = 5 * kLayoutMm;
        s.rotation = 0;
        s.mirror = 0;
        s.separation = 0;
        s.tomboState = 0;
        s.originX = s.originY = 0;
        s.sheetWidth = 1000 * kLayoutMm;
        s.sheetHeight = 500 * kLayoutMm;
        // No single tile is current. With tiles present, -1 makes the total cover the included
        // tiles together.
        s.collected.currentTile = -1;
        // Comes last because Art recalculates, deriving the selection and total sizes from the
        // scales, copies and spacing set above.
        Art(100 * kLayoutMm, 50 * kLayoutMm);
    }
    void TearDown() override {
        SetLayoutBoundsProc(nullptr);
        SetCuttingAreaProc(nullptr);
        // A test may have pointed tiles at an array on its own stack, which is gone by now, so the
        // pointer and its count are cleared before the base fixture tears down.
        gSettings->collected.tiles = nullptr;
        gSettings->collected.tileCount = 0;
        DialogTest::TearDown();
    }
    // Art of that size whose lower left corner is at (100, 200).
    static void Art(float width, float height) {
        // The order is left, top, right, bottom with y growing upwards, so the top is the larger
        // number: 50 mm of height gives 200 + 141.73 = 341.73.
        gBounds = {100, 200 + height, 100 + width, 200};
        RecalcPlotLayout(kRecalcGeneral);
    }
};

// Each row is checked in both directions, since the single size must come back from the total. For
// 350 mm with three framed copies: (350 - 30 + 10) / 3 - 10 = 100.
TEST_F(LayoutTest, CopiesOf100mmWith10mmSpacingAnd5mmFramesGiveTheirTotalAndBack) {
    SettingsBlock& s = *gSettings;
    const struct {
        int32_t copies;
        int32_t frame;
        float totalMm;
    } cases[] = {
        {3, 1, 350},  // (100 + 10) x 3 - 10 + 2 x 5 x 3
        {3, 0, 320},
        {1, 1, 110},
        {1, 0, 100},
    };
    for (const auto& c : cases) {
        // Spacing and margins are equal on both axes, so with equal copies one expected total
        // serves width and height.
        s.copiesX = s.copiesY = c.copies;
        s.frame = c.frame;
        EXPECT_NEAR(ConvertCopiesSize(kTotalWidthFromSingle, 100 * kLayoutMm), c.totalMm * kLayoutMm, 1e-3) << c.copies;
        EXPECT_NEAR(ConvertCopiesSize(kTotalHeightFromSingle, 100 * kLayoutMm), c.totalMm * kLayoutMm, 1e-3)
            << c.copies;
        EXPECT_NEAR(ConvertCopiesSize(kSingleWidthFromTotal, c.totalMm * kLayoutMm), 100 * kLayoutMm, 1e-3) << c.copies;
        EXPECT_NEAR(ConvertCopiesSize(kSingleHeightFromTotal, c.totalMm * kLayoutMm), 100 * kLayoutMm, 1e-3)
            << c.copies;
    }
}

// Tiles 0 and 2 are included and tile 1 is not. All together the framed total is 110 + 2 x 10 =
// 130 mm. With tile 1 current, the total is that tile alone, 100 mm plus its own 10 mm frame,
// without a cut margin.
TEST_F(LayoutTest, TileTotalHeightCountsTheCutMarginsOfIncludedTilesOnly) {
    SettingsBlock& s = *gSettings;
    TileEntry tiles[3]{};
    tiles[0].included = 1;
    tiles[1].included = 0;
    tiles[2].included = 1;
    s.collected.tiles = tiles;
    s.collected.tileCount = 3;
    s.separation = 2;
    s.tilCutMargin = 10 * kLayoutMm;
    s.copiesY = 4;  // copies do not enter a tiled total
    const struct {
        int32_t currentTile;
        int32_t frame;
        float totalMm;
    } cases[] = {
        {-1, 0, 110},  // 100 + 2 x 10 - 10
        {-1, 1, 130},  // each included tile adds its frame too
        {1, 0, 100},
        {1, 1, 110},
    };
    for (const auto& c : cases) {
        s.collected.currentTile = c.currentTile;
        s.frame = c.frame;
        EXPECT_NEAR(ConvertCopiesSize(kTotalHeightFromSingle, 100 * kLayoutMm), c.totalMm * kLayoutMm, 1e-3)
            << c.currentTile << " frame " << c.frame;
    }
}

// Each row changes settings directly and then passes the code of the changed item. The code
// decides which value is the input and which are derived: after 31 the totals follow scale X,
// after 26 the scales follow the total width.
TEST_F(LayoutTest, EveryChangeCodeRecomputesWhatDependsOnIt) {
    SettingsBlock& s = *gSettings;
    const float w = 100 * kLayoutMm, h = 50 * kLayoutMm;
    // clang-format off
    const struct {
        const char* name;
        void (*change)(SettingsBlock&);
        int32_t code;
        // The expected state after the recalculation. For three copies across, the width is 3 x
        // 100 + 2 x 10 = 320 mm. For the rotation, scales 200 and 100 change places along with the
        // sides, giving 50 mm at 100 % by 100 mm at 200 %.
        float scaleX, scaleY, totalW, totalH;
    } cases[] = {
        {"scale X linked", [](SettingsBlock& t) { t.scaleX = 50; }, 31, 50, 50, w / 2, h / 2},
        {"scale X unlinked", [](SettingsBlock& t) { t.scaleUnlinked = 1, t.scaleX = 50; }, 31, 50, 100, w / 2, h},
        {"scale Y linked", [](SettingsBlock& t) { t.scaleY = 200; }, 33, 200, 200, 2 * w, 2 * h},
        {"ratio 2 kept", [](SettingsBlock& t) { t.scaleRatio = 2, t.scaleX = 100; }, 31, 100, 50, w, h / 2},
        {"total width", [](SettingsBlock& t) { t.totalWidth = 200 * kLayoutMm; }, 26, 200, 200, 2 * w, 2 * h},
        {"total height", [](SettingsBlock& t) { t.totalHeight = 25 * kLayoutMm; }, 28, 50, 50, w / 2, h / 2},
        {"copies across", [](SettingsBlock& t) { t.copiesX = 3; }, 39, 100, 100, 3 * w + 20 * kLayoutMm, h},
        {"spacing across", [](SettingsBlock& t) { t.copiesX = 2, t.horizontalSpace = 0; }, 44, 100, 100, 2 * w, h},
        {"copies along", [](SettingsBlock& t) { t.copiesY = 2; }, 41, 100, 100, w, 2 * h + 10 * kLayoutMm},
        {"spacing along", [](SettingsBlock& t) { t.copiesY = 2, t.verticalSpace = 0; }, 46, 100, 100, w, 2 * h},
        {"frame", [](SettingsBlock& t) { t.frame = 1; }, 48, 100, 100, w + 10 * kLayoutMm, h + 10 * kLayoutMm},
        {"margin", [](SettingsBlock& t) { t.frame = 1, t.frameMarginWidth = 0; }, 50, 100, 100, w, h + 10 * kLayoutMm},
        {"rotation", [](SettingsBlock& t) { t.scaleUnlinked = 1, t.scaleX = 200, t.rotation = 90; }, 59, 100, 200,
         h, 2 * w},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The rows leave unlinked scales, ratios and extra copies behind, so each one starts from
        // a fresh layout.
        ResetLayout();
        c.change(s);
        RecalcPlotLayout(c.code);
        EXPECT_NEAR(s.scaleX, c.scaleX, 1e-3) << c.name;
        EXPECT_NEAR(s.scaleY, c.scaleY, 1e-3) << c.name;
        EXPECT_NEAR(s.totalWidth, c.totalW, 1e-2) << c.name;
        EXPECT_NEAR(s.totalHeight, c.totalH, 1e-2) << c.name;
    }
}

// Follows one ratio through linking and turning: 200 / 100 gives 2, X = 100 then gives Y = 50, and
// the turn exchanges them to 50 and 100, so the ratio becomes 0.5.
TEST_F(LayoutTest, LinkingAtTwoToOneKeepsTheRatioAndRotationInvertsIt) {
    SettingsBlock& s = *gSettings;
    s.scaleUnlinked = 1;
    s.scaleX = 200;
    // The scales are still unlinked here, so Y stays at 100 and the division below yields 2.
    RecalcPlotLayout(31);
    s.scaleUnlinked = 0;
    s.scaleRatio = s.scaleX / s.scaleY;  // what linking the scales does
    s.scaleX = 100;
    RecalcPlotLayout(31);
    EXPECT_FLOAT_EQ(s.scaleY, 50);
    s.rotation = 90;
    RecalcPlotLayout(59);
    EXPECT_FLOAT_EQ(s.scaleRatio, 0.5f);
    EXPECT_FLOAT_EQ(s.scaleX, 50);
    s.scaleY = 100;
    RecalcPlotLayout(33);
    EXPECT_FLOAT_EQ(s.scaleX, 50);  // X = Y x ratio
}

// Scales of 150 and 100 on art of 100 x 50 mm make the two axes differ in every value, so a side
// that is not exchanged shows up.
TEST_F(LayoutTest, FourRotationsComeBackToTheStart) {
    SettingsBlock& s = *gSettings;
    s.scaleUnlinked = 1;
    s.scaleX = 150;
    RecalcPlotLayout(31);
    const float sx = s.scaleX, sy = s.scaleY, w = s.selectionWidth, h = s.selectionHeight, tw = s.totalWidth,
                th = s.totalHeight;
    for (int i = 0; i < 4; ++i) {
        // The new angle is stored before the recalculation. Code 59 then exchanges the sides and
        // scales once per call, so it has to run exactly once for each quarter turn.
        s.rotation = NextRotation(s.rotation);
        RecalcPlotLayout(59);
        // Four exchanges cancel out, and so would none at all. Checking after the first turn
        // proves that the values really move.
        if (i == 0) {
            EXPECT_FLOAT_EQ(s.selectionWidth, h);
            EXPECT_FLOAT_EQ(s.totalWidth, th);
        }
    }
    EXPECT_EQ(s.rotation, 0);
    EXPECT_FLOAT_EQ(s.scaleX, sx);
    EXPECT_FLOAT_EQ(s.scaleY, sy);
    EXPECT_FLOAT_EQ(s.selectionWidth, w);
    EXPECT_FLOAT_EQ(s.selectionHeight, h);
    EXPECT_FLOAT_EQ(s.totalWidth, tw);
    EXPECT_FLOAT_EQ(s.totalHeight, th);
    // An angle that is not a quarter turn has no successor and gives -1.
    EXPECT_EQ(NextRotation(45), -1);
}

TEST_F(LayoutTest, ATotalBelowOnePercentGivesOnePercentPlusATenthOfAPoint) {
    SettingsBlock& s = *gSettings;
    // This would be a scale of about 0.0035 %, far below the lowest one accepted.
    s.totalWidth = 0.01f;
    RecalcPlotLayout(26);
    // The replacement size in points: 283.46 / 100 + 0.1 = 2.93, which makes the scale about 1.035
    // %. Both scales take it because they are linked at ratio 1.
    const float single = s.selectionWidth / 100 + 0.1f;
    EXPECT_NEAR(s.totalWidth, single, 1e-4);
    EXPECT_NEAR(s.scaleX, single / s.selectionWidth * 100, 1e-4);
    EXPECT_NEAR(s.scaleY, s.scaleX, 1e-4);
}

// A horizontal or vertical line has one side of length 0, and a scale worked out as total / side
// would divide by it. The third case has no extent at all.
TEST_F(LayoutTest, AStraightLineNeverGivesAnInfiniteOrNaNScale) {
    SettingsBlock& s = *gSettings;
    const struct {
        float width, height;
    } lines[] = {{0, 80 * kLayoutMm}, {80 * kLayoutMm, 0}, {0, 0}};
    for (const auto& line : lines) {
        ResetLayout();
        Art(line.width, line.height);
        // The state carries over from one code to the next. Code 59 comes twice, so the zero side
        // is also recalculated after it has changed axes.
        for (int32_t code : {26, 28, 31, 33, 59, 0, 59}) {
            // Set again for every code, since a recalculation overwrites the totals and codes 26
            // and 28 take them as input.
            s.totalWidth = 300 * kLayoutMm;
            s.totalHeight = 200 * kLayoutMm;
            RecalcPlotLayout(code);
            for (float v : {s.scaleX, s.scaleY, s.totalWidth, s.totalHeight, s.scaleRatio})
                EXPECT_TRUE(std::isfinite(v)) << line.width << " x " << line.height << " code " << code;
            // Zero is finite and would pass the loop above, so a positive scale is demanded
            // separately.
            EXPECT_GT(s.scaleX, 0);
            EXPECT_GT(s.scaleY, 0);
        }
    }
}

// The origin is the gap between the marks and the art on the sides that end up at the origin after
// turning. At 0 degrees these are left and bottom (10, 5), at 90 bottom and right (5, 30).
// Clearing originOnLeft or setting mirror takes x from the opposite side, and doing both cancels
// out; y does not depend on either.
TEST_F(LayoutTest, RegisterMarkOriginFollowsRotationSideAndMirror) {
    SettingsBlock& s = *gSettings;
    s.tomboState = 1;
    // Art 100..400 x 200..500; marks 90..430 x 195..520: dL -10, dR -30, dT -20, dB -5.
    gBounds = {100, 500, 400, 200};
    // The four gaps 10, 30, 20 and 5 all differ, so an origin taken from the wrong side cannot
    // match by chance.
    s.markRect = {90, 520, 430, 195};
    // clang-format off
    const struct {
        int32_t rotation, left, mirror;
        float x, y;
    } cases[] = {
        {0, 1, 0, 10, 5},   {0, 0, 0, 30, 5},   {90, 1, 0, 5, 30},  {90, 0, 0, 20, 30},
        {180, 1, 0, 30, 20}, {180, 0, 0, 10, 20}, {270, 1, 0, 20, 10}, {270, 0, 0, 5, 10},
        {0, 1, 1, 30, 5},   {90, 1, 1, 20, 30},  {180, 1, 1, 10, 20}, {270, 1, 1, 5, 10},
        {0, 0, 1, 10, 5},   {90, 0, 1, 5, 30},
    };
    // clang-format on
    for (const auto& c : cases) {
        s.rotation = c.rotation;
        s.originOnLeft = c.left;
        s.mirror = c.mirror;
        RecalcPlotLayout(kRecalcPlotTime);
        EXPECT_FLOAT_EQ(s.originX, c.x) << c.rotation << " left " << c.left << " mirror " << c.mirror;
        EXPECT_FLOAT_EQ(s.originY, c.y) << c.rotation << " left " << c.left << " mirror " << c.mirror;
    }
    // The worked example: art 10 mm in from the marks' left and bottom.
    s.rotation = 0, s.originOnLeft = 1, s.mirror = 0;
    // The art ends at 60 mm and the marks at 100 mm, so the right and top gaps are 40 mm and only
    // left and bottom give 10.
    gBounds = {10 * kLayoutMm, 60 * kLayoutMm, 60 * kLayoutMm, 10 * kLayoutMm};
    s.markRect = {0, 100 * kLayoutMm, 100 * kLayoutMm, 0};
    RecalcPlotLayout(kRecalcGeneral);
    EXPECT_NEAR(s.originX, 10 * kLayoutMm, 1e-4);
    EXPECT_NEAR(s.originY, 10 * kLayoutMm, 1e-4);
}

TEST_F(LayoutTest, OverTheSheetAndTheFiftyOneMetreLimit) {
    SettingsBlock& s = *gSettings;
    // The sheet check tolerates a tiny overrun at the far edge: 0.005 pt passes and 0.02 pt does
    // not. A negative origin gets no such tolerance, as the last row shows with -0.001.
    const struct {
        float beyondX, beyondY, originX;
        bool exceeds;
    } sheet[] = {{0.005f, 0, 0, false}, {0.02f, 0, 0, true}, {0, 0.005f, 0, false},
                 {0, 0.02f, 0, true},   {0, -10, -0.001f, true}};
    for (const auto& c : sheet) {
        s.originX = c.originX;
        s.originY = 0;
        // Solved so that origin + total ends exactly beyondX past the sheet edge, whatever the
        // origin is.
        s.totalWidth = s.sheetWidth - c.originX + c.beyondX;
        s.totalHeight = s.sheetHeight + c.beyondY;
        EXPECT_EQ(LayoutExceedsSheet(), c.exceeds) << c.beyondX << " " << c.beyondY << " " << c.originX;
    }
    const size_t before = standin::ModalCalls().size();
    s.originX = s.originY = 0;
    // A length of exactly the maximum is still accepted.
    s.totalWidth = kMaxPlotLength;
    s.totalHeight = 10;
    EXPECT_TRUE(CheckPlotSizeLimit(true, kLimitOutCaution));
    // 51 m is 51000 x 72 / 25.4 = 144566.93 pt, so this is less than a tenth of a point too long.
    s.totalWidth = 144567.0f;
    EXPECT_FALSE(CheckPlotSizeLimit(false, kLimitOutCaution));
    EXPECT_EQ(standin::ModalCalls().size(), before);  // not asked to show
    EXPECT_FALSE(CheckPlotSizeLimit(true, kLimitOutCaution));
    EXPECT_EQ(standin::ModalCalls().size(), before + 1);
    s.totalWidth = 10;
    // Zero copies are refused although both totals are far below the limit.
    s.copiesY = 0;
    EXPECT_FALSE(CheckPlotSizeLimit(false, kLimitOutCaution));
    s.copiesY = 1;
    // NaN compares false with every number, so a plain test for being greater than the limit would
    // let it through. It has to be refused.
    s.totalWidth = NAN;
    EXPECT_FALSE(CheckPlotSizeLimit(false, kLimitOutCaution));
}

TEST_F(LayoutTest, RotationAndFrameBeyondFiftyOneMetresAreTakenBack) {
    SettingsBlock& s = *gSettings;
    // 800 copies along: 800 x (50 + 10) - 10 mm = 47.99 m fits; turned, 800 x (100 + 10) - 10 does not.
    s.copiesY = 800;
    RecalcPlotLayout(41);
    // RotateLayout and ApplyFrame recalculate before they can know that the result is too long, so
    // taking the change back must restore these sizes as well as the setting.
    const float totalW = s.totalWidth, totalH = s.totalHeight;
    const size_t before = standin::ModalCalls().size();
    // Turned, the length would be 800 x 110 - 10 mm = 87.99 m. The user gets one caution and the
    // old layout back.
    RotateLayout(nullptr);
    EXPECT_EQ(s.rotation, 0);
    EXPECT_FLOAT_EQ(s.totalWidth, totalW);
    EXPECT_FLOAT_EQ(s.totalHeight, totalH);
    EXPECT_FLOAT_EQ(s.selectionWidth, 100 * kLayoutMm);
    EXPECT_EQ(standin::ModalCalls().size(), before + 1);  // caution 4

    // A 5 mm frame adds 8 m along.
    s.frame = 1;
    // The caller has already set frame, as a click would. The length would become 47.99 + 8 =
    // 55.99 m, so ApplyFrame clears it again.
    ApplyFrame(nullptr);
    EXPECT_EQ(s.frame, 0);
    EXPECT_FLOAT_EQ(s.totalHeight, totalH);
    EXPECT_EQ(standin::ModalCalls().size(), before + 2);

    s.rotation = 45;  // no such rotation: reported, nothing changed
    // Cleared so that the alert found below can only come from the call with 45 degrees.
    standin::ClearAlerts();
    RotateLayout(nullptr);
    EXPECT_EQ(s.rotation, 45);
    EXPECT_FALSE(standin::Alerts().empty());
}

// Steps are stored in points whatever the unit, and a large step is ten times the small one.
// Centimetres and millimetres share their steps and differ only in the unit code; a fine inch step
// is 0.1 inch, 7.2 pt.
TEST_F(LayoutTest, UnitStepsPerUnit) {
    const struct {
        const char* key;
        int32_t code;
        float sizeSmall, sizeLarge, fineSmall, fineLarge;
    } cases[] = {
        {"<kUnitCm>", 4, 10 * kLayoutMm, 100 * kLayoutMm, kLayoutMm, 10 * kLayoutMm},
        {"<kUnitMm>", 3, 10 * kLayoutMm, 100 * kLayoutMm, kLayoutMm, 10 * kLayoutMm},
        {"<kUnitInch>", 2, 72, 720, 7.2f, 72},
        {"<kUnitPt>", 1, 10, 100, 1, 10},
        {"", 1, 10, 100, 1, 10},
    };
    for (const auto& c : cases) {
        const DisplayUnit& steps = DisplayUnitFor(c.key);
        EXPECT_EQ(steps.itemUnitCode, c.code) << c.key;
        EXPECT_NEAR(steps.sizeSmall, c.sizeSmall, 1e-3) << c.key;
        EXPECT_NEAR(steps.sizeLarge, c.sizeLarge, 1e-3) << c.key;
        EXPECT_NEAR(steps.fineSmall, c.fineSmall, 1e-3) << c.key;
        EXPECT_NEAR(steps.fineLarge, c.fineLarge, 1e-3) << c.key;
    }
}

// The warning needs tab 0, the frame on, a corner or centre mark, and a mark larger than at least
// one margin. Each row that expects false breaks one of these; in the first of them mark and
// margin are both 5 mm, so an equal size still fits.
TEST_F(LayoutTest, MarkSizeWarningWhenTheMarksOutgrowAMargin) {
    SettingsBlock& s = *gSettings;
    const struct {
        int16_t tab;
        int32_t frame, corner, center;
        float markMm, marginWMm, marginHMm;
        bool shown;
    } cases[] = {
        {0, 1, 1, 0, 10, 5, 20, true}, {0, 1, 0, 1, 10, 20, 5, true}, {0, 1, 1, 1, 5, 5, 5, false},
        {0, 0, 1, 0, 10, 5, 5, false}, {0, 1, 0, 0, 10, 5, 5, false}, {1, 1, 1, 0, 10, 5, 5, false},
    };
    for (const auto& c : cases) {
        s.layoutTab = c.tab, s.frame = c.frame, s.cornerMark = c.corner, s.centerMark = c.center;
        s.markSize = c.markMm * kLayoutMm, s.frameMarginWidth = c.marginWMm * kLayoutMm,
        s.frameMarginHeight = c.marginHMm * kLayoutMm;
        EXPECT_EQ(MarkSizeWarningShown(), c.shown) << c.tab << c.frame << c.corner << c.center << " " << c.markMm;
    }
}

TEST_F(LayoutTest, SheetFromThePlotterIsClampedAndAReversedAreaIsAnError) {
    SettingsBlock& s = *gSettings;
    const float sheetW = s.sheetWidth, sheetH = s.sheetHeight;
    // A failed read returns its code and leaves the sheet as it was, although TestArea has written
    // its corners.
    gAreaCode = ReadTimeOver;
    EXPECT_EQ(ReadSheetSizeFromPlotter(nullptr), ReadTimeOver);
    EXPECT_EQ(s.sheetWidth, sheetW);
    gAreaCode = 0;
    // The width of 300000 is cut to the 51 m limit, while the height of 1000 is within it and
    // passes unchanged.
    gArea[0] = 0, gArea[1] = 0, gArea[2] = 300000, gArea[3] = 1000;
    EXPECT_EQ(ReadSheetSizeFromPlotter(nullptr), 0);
    EXPECT_EQ(s.sheetWidth, 144566.921875f);
    EXPECT_EQ(s.sheetHeight, 1000.0f);
    // The width is now 400 - 500 = -100, but the height is still a valid 1000. Finding the old
    // height afterwards shows that neither side is stored unless both are valid.
    gArea[0] = 500, gArea[2] = 400;
    s.sheetWidth = sheetW, s.sheetHeight = sheetH;
    // A reversed area is thrown rather than returned, unlike the time-out above, so the call is
    // wrapped in CatchErrors.
    EXPECT_EQ(CatchErrors([] { ReadSheetSizeFromPlotter(nullptr); }), UnknownError);
    EXPECT_EQ(s.sheetWidth, sheetW);
    EXPECT_EQ(s.sheetHeight, sheetH);
}

TEST_F(LayoutTest, TheTilingModeSetsTheCopiesAsideAndGivesThemBack) {
    SettingsBlock& s = *gSettings;
    LayerEntry layer{};
    // Something must be included for the tile size to come from the art. UpdatePlotItemsEnabled
    // works this out from the layer and colour entries, so it runs before UpdateTilingMode.
    layer.included = 1;
    ColorEntry colour{};
    colour.included = 1;
    s.collected.layers = &layer;
    s.collected.layerCount = 1;
    s.collected.colors = &colour;
    s.collected.colorCount = 1;
    s.copiesX = 3, s.copiesY = 2;
    RecalcPlotLayout(39);
    RecalcPlotLayout(41);
    UpdatePlotItemsEnabled();
    s.layoutTab = 1;
    UpdateTilingMode();
    EXPECT_EQ(s.tomboState, 2);
    EXPECT_EQ(s.copiesX, 1);
    EXPECT_EQ(s.copiesY, 1);
    // Two thirds of a single copy, 66.67 x 33.33 mm, and not of the 320 mm that three copies take
    // up.
    EXPECT_NEAR(s.tileWidth, 100 * kLayoutMm * 2 / 3, 1e-2);
    EXPECT_NEAR(s.tileHeight, 50 * kLayoutMm * 2 / 3, 1e-2);
    s.layoutTab = 0;
    UpdateTilingMode();
    EXPECT_EQ(s.tomboState, 0);
    EXPECT_EQ(s.copiesX, 3);
    EXPECT_EQ(s.copiesY, 2);

    // Nothing included: two thirds of the sheet.
    colour.included = 0;
    UpdatePlotItemsEnabled();
    EXPECT_EQ(s.nothingIncluded, 1);
    s.layoutTab = 1;
    UpdateTilingMode();
    EXPECT_NEAR(s.tileWidth, s.sheetWidth * 2 / 3, 1e-2);
    EXPECT_NEAR(s.tileHeight, s.sheetHeight * 2 / 3, 1e-2);
    // These point at locals of this test and TearDown clears only the tiles, so they are taken out
    // here.
    s.collected.layers = nullptr, s.collected.layerCount = 0;
    s.collected.colors = nullptr, s.collected.colorCount = 0;
}

TEST_F(LayoutTest, ResetInTheTilingModeKeepsOneByOneCopies) {
    SettingsBlock& s = *gSettings;
    s.collected.layers = nullptr, s.collected.layerCount = 0;
    s.collected.colors = nullptr, s.collected.colorCount = 0;
    s.originX = 5;
    // Argument 1 saves the current layout, with 1 x 1 copies and origin 5, and argument 0 below
    // brings it back.
    SaveOrResetLayout(1);
    s.copiesX = 3, s.copiesY = 2, s.originX = 40, s.mirror = 1, s.rotation = 180;
    s.layoutTab = 1;
    UpdateTilingMode();
    // The tiling mode has set 3 x 2 copies aside. The reset must drop them too, or leaving the
    // mode would put them back over the saved 1 x 1.
    SaveOrResetLayout(0);
    EXPECT_EQ(s.layoutTab, 0);
    UpdateTilingMode();  // what showing the Layout tab again runs
    EXPECT_EQ(s.copiesX, 1);
    EXPECT_EQ(s.copiesY, 1);
    EXPECT_EQ(s.originX, 5);
    EXPECT_EQ(s.mirror, 0);
    EXPECT_EQ(s.rotation, 0);
    EXPECT_EQ(s.tomboState, 0);
}

}  // namespace
}  // namespace plexant::testing
