// The layout frame with its marks and the tile frame, as the spool holds
// them: the mark table against the margins, tiling and the origin side, the
// tool/condition commands, the tile's boxes and texts longer than any fixed
// buffer would hold.
#include "engine/frame_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "engine/plot_files.h"
#include "engine/plot_job_state.h"
#include "engine/rects.h"
#include "engine/tile_entries.h"
#include "engine/tool_commands.h"
#include "shell/host_memory.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::RealMatrix;
using hostsdk::RealRect;

// 9 points are 127 steps of 0.025 mm; the layouts are laid out in such units.
constexpr float kUnit = 9.0f;
constexpr double kStepsPerPoint = 127.0 / 9.0;

// One move ('M'), draw ('D') or lift ('U') read back from the spool, in units.
struct Move {
    char kind;
    double x;
    double y;
};

// The semicolon column's moves, draws and lifts; anything else (tool
// commands) is skipped.
std::vector<Move> ParseMoves(const std::string& text) {
    std::vector<Move> moves;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find(';', at);
        const std::string command = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (command == "PU") {
            moves.push_back({'U', 0, 0});
            continue;
        }
        double x = 0, y = 0;
        if (std::sscanf(command.c_str(), "PU%lf,%lf", &x, &y) == 2)
            moves.push_back({'M', x / kStepsPerPoint / kUnit, y / kStepsPerPoint / kUnit});
        else if (std::sscanf(command.c_str(), "PD%lf,%lf", &x, &y) == 2)
            moves.push_back({'D', x / kStepsPerPoint / kUnit, y / kStepsPerPoint / kUnit});
    }
    return moves;
}

void ExpectMoves(const std::vector<Move>& actual, const std::vector<Move>& expected, double tolerance = 1e-3) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "command " << i);
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance);
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance);
    }
}

class FrameMarksTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetModel(ModelKey::Rova);
        SetDialect("<HP-GL>");
        SetText(gSettings->stepSize, "0.025mm");
        gSettings->originOnLeft = 1;
        gSettings->separation = 1;
        gSettings->frame = 1;
        gSettings->tilMark = 0;
        // Without a condition of its own the tool command comes from the plot values.
        gSettings->cutConditionType = 2;
        SetText(gSettings->plotTool, "CT3");
        gSettings->plotSpeedEnable = 1;
        gSettings->plotSpeed = 40;
        gSettings->originX = gSettings->originY = 0;
        gSettings->scaleX = gSettings->scaleY = 100;
        SetPlotOrigin(0, 0);
        sAIRealMath->SetMatrixIdentity(&identity_);
        ResetLastToolCommand();
        ASSERT_EQ(OpenSpool(), 0);
    }

    void TearDown() override {
        CollectedArtwork& c = gSettings->collected;
        FreeBlock(c.tiles);
        c.tiles = nullptr;
        c.tileCount = 0;
        EngineTest::TearDown();
    }


    // Art 10 x 8 units, margins and mark size in units.
    static void SetLayout(float mark, float marginW, float marginH, bool center, bool corner) {
        gSettings->selectionWidth = 10 * kUnit;
        gSettings->selectionHeight = 8 * kUnit;
        gSettings->markSize = mark * kUnit;
        gSettings->frameMarginWidth = marginW * kUnit;
        gSettings->frameMarginHeight = marginH * kUnit;
        gSettings->centerMark = center;
        gSettings->cornerMark = corner;
    }

    // One tile whose four mark corners are given.
    static void SetTile(const RealRect (&corners)[4]) {
        TileEntry tile{};
        tile.included = 1;
        tile.number = 1;
        for (int k = 0; k < 4; ++k) tile.markCorners[k] = corners[k];
        CollectedArtwork& c = gSettings->collected;
        ASSERT_EQ(AppendToBlockArray(&tile, &c.tiles, sizeof tile, 0), 0);
        c.tileCount = 1;
        c.currentTile = 0;
        gSettings->tilMarkSize = 2 * kUnit;
        // Sheet and document alike: a mark box is tilMarkSize on each side.
        sAIRealMath->SetMatrixIdentity(&gSettings->sheetPreviewMatrix);
        sAIRealMath->SetMatrixIdentity(&gSettings->artPreviewMatrix);
        gSettings->separation = 2;
        gSettings->tilMark = 1;
    }

    static std::string SpoolText() {
        std::fflush(gPlotJob.spoolFile);
        std::ifstream in(gPlotJob.spoolPath, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    static std::string ToolCommand() {
        ResetLastToolCommand();
        std::string tool;
        EXPECT_EQ(MakeToolConditionCommand(nullptr, 0, &tool), 0);
        ResetLastToolCommand();
        return tool;
    }

    RealMatrix identity_{};
};

// The frame of x0..x1, y0..y1, from (x1, y0) round and back.
std::vector<Move> Frame(double x0, double y0, double x1, double y1) {
    return {{'M', x1, y0}, {'D', x1, y1}, {'D', x0, y1}, {'D', x0, y0}, {'D', x1, y0}, {'M', x1, y0}};
}

std::vector<Move> Join(std::initializer_list<std::vector<Move>> parts) {
    std::vector<Move> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(FrameMarksTest, MarkTableAgainstMarginsTilingAndOriginSide) {
    struct Case {
        const char* name;
        float mark, marginW, marginH;
        bool center, corner;
        int32_t separation;
        int32_t originOnLeft;
        std::vector<Move> expected;
    };
    const std::vector<Case> cases = {
        // Frame 0..14 x 0..12 units, middle (7, 6).
        {"every mark fits", 1, 2, 2, true, true, 1, 1,
         Join({{{'M', 14, 6}, {'D', 13, 5}, {'D', 13, 7}, {'D', 14, 6}},
               {{'M', 13, 12}, {'D', 13, 11}, {'D', 14, 11}},
               {{'M', 7, 12}, {'D', 6, 11}, {'D', 8, 11}, {'D', 7, 12}},
               {{'M', 0, 11}, {'D', 1, 11}, {'D', 1, 12}},
               {{'M', 0, 6}, {'D', 1, 5}, {'D', 1, 7}, {'D', 0, 6}},
               {{'M', 0, 1}, {'D', 1, 1}, {'D', 1, 0}},
               {{'M', 7, 0}, {'D', 6, 1}, {'D', 8, 1}, {'D', 7, 0}},
               {{'M', 13, 0}, {'D', 13, 1}, {'D', 14, 1}},
               Frame(0, 0, 14, 12)})},
        // Frame 0..14 x 0..16, middle y 8: the mark fits the height margin only.
        {"mark wider than the width margin", 3, 2, 4, true, true, 1, 1,
         Join({{{'M', 14, 8}, {'D', 11, 5}, {'D', 11, 11}, {'D', 14, 8}},
               {{'M', 0, 8}, {'D', 3, 5}, {'D', 3, 11}, {'D', 0, 8}},
               Frame(0, 0, 14, 16)})},
        {"corner marks only", 1, 2, 2, false, true, 1, 1,
         Join({{{'M', 13, 12}, {'D', 13, 11}, {'D', 14, 11}},
               {{'M', 0, 11}, {'D', 1, 11}, {'D', 1, 12}},
               {{'M', 0, 1}, {'D', 1, 1}, {'D', 1, 0}},
               {{'M', 13, 0}, {'D', 13, 1}, {'D', 14, 1}},
               Frame(0, 0, 14, 12)})},
        {"tiled plot: the frame without marks", 1, 2, 2, true, true, 2, 1, Frame(0, 0, 14, 12)},
        // Origin on the right: x and y of the corners exchanged.
        {"origin on the right", 1, 2, 2, false, false, 1, 0, Frame(0, 0, 12, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(OpenSpool(), 0);
        SetLayout(c.mark, c.marginW, c.marginH, c.center, c.corner);
        gSettings->separation = c.separation;
        gSettings->originOnLeft = c.originOnLeft;
        ASSERT_EQ(WriteFrameAndMarks(SemicolonColumn), 0);
        ExpectMoves(ParseMoves(SpoolText()), c.expected);
    }
}

TEST_F(FrameMarksTest, FrameFollowsThePlotOriginAndTheDialect) {
    SetLayout(1, 2, 2, false, false);
    // The plotter's origin at (1, 2) units and the layout 1 unit from it.
    SetPlotOrigin(kUnit, 2 * kUnit);
    gSettings->originX = kUnit;
    SetDialect("<Korvel-2>");
    const std::string tool = ToolCommand();
    ASSERT_FALSE(tool.empty());
    ASSERT_EQ(WriteFrameAndMarks(SemicolonColumn), 0);
    const std::string spool = SpoolText();
    EXPECT_EQ(spool.rfind(tool, 0), 0u) << "the plot's tool command first";
    ExpectMoves(ParseMoves(spool.substr(tool.size())), Frame(2, 2, 16, 14));

    // The other column: the same frame ending in ETX.
    ASSERT_EQ(OpenSpool(), 0);
    SetDialect("<Korvel-1>");
    SetPlotOrigin(0, 0);
    gSettings->originX = 0;
    ASSERT_EQ(WriteFrameAndMarks(EtxColumn), 0);
    EXPECT_EQ(SpoolText(),
              "M1778.00,0.00\x03" "D1778.00,1524.00\x03" "D0.00,1524.00\x03" "D0.00,0.00\x03" "D1778.00,0.00\x03"
              "M1778.00,0.00\x03");
}

TEST_F(FrameMarksTest, NothingWithTheFrameOrTileMarksOff) {
    SetDialect("<Korvel-2>");
    SetLayout(1, 2, 2, true, true);
    gSettings->frame = 0;
    ASSERT_EQ(WriteFrameAndMarks(SemicolonColumn), 0);
    // Tile marks: off, or on outside a tiled plot.
    const RealRect none[4] = {};
    SetTile(none);
    gSettings->tilMark = 0;
    ASSERT_EQ(WriteTileFrame(identity_, SemicolonColumn), 0);
    gSettings->tilMark = 1;
    gSettings->separation = 1;
    ASSERT_EQ(WriteTileFrame(identity_, SemicolonColumn), 0);
    EXPECT_EQ(SpoolText(), "");
}

TEST_F(FrameMarksTest, TileFrameWritesTheSetBoxesThroughTheMatrix) {
    SetDialect("<Korvel-2>");
    const std::string tool = ToolCommand();
    ASSERT_FALSE(tool.empty());

    // No box set: the command, then the command again and the lift.
    const RealRect none[4] = {};
    SetTile(none);
    ASSERT_EQ(WriteTileFrame(identity_, SemicolonColumn), 0);
    EXPECT_EQ(SpoolText(), tool + tool + "PU;");

    // Boxes at two corners, the matrix moving everything by (1, 2) units.
    ASSERT_EQ(OpenSpool(), 0);
    ResetLastToolCommand();
    FreeBlock(gSettings->collected.tiles);
    gSettings->collected.tiles = nullptr;
    const RealRect corners[4] = {{kUnit, 10 * kUnit, 2 * kUnit, 9 * kUnit}, {},
                                 {20 * kUnit, 0, 19 * kUnit, kUnit}, {}};
    SetTile(corners);
    RealMatrix shift = identity_;
    shift.tx = kUnit;
    shift.ty = 2 * kUnit;
    ASSERT_EQ(WriteTileFrame(shift, SemicolonColumn), 0);
    const std::string spool = SpoolText();
    ASSERT_EQ(spool.rfind(tool + tool, 0), 0u) << spool;

    std::vector<Move> expected;
    for (const RealRect& corner : corners) {
        if (!RectIsSet(corner)) continue;
        RealRect box{};
        MarkBoxFromCorner(corner, &box);
        ASSERT_FLOAT_EQ(box.right - box.left, 2 * kUnit);
        const double l = box.left / kUnit + 1, r = box.right / kUnit + 1;
        const double t = box.top / kUnit + 2, b = box.bottom / kUnit + 2;
        const std::vector<Move> outline = {{'M', l, t}, {'D', r, t}, {'D', r, b}, {'D', l, b}, {'D', l, t}};
        expected.insert(expected.end(), outline.begin(), outline.end());
    }
    expected.push_back({'U', 0, 0});
    ExpectMoves(ParseMoves(spool.substr(2 * tool.size())), expected);
}

TEST_F(FrameMarksTest, LargeTileBoxesAreWrittenWhole) {
    // Coordinates of ten digits: the boxes' text is longer than 512 bytes.
    const float far = 1.0e8f;
    const RealRect corners[4] = {{far, far, far + 1, far - 1},
                                 {far + 1000, far, far, far - 1},
                                 {far + 1000, far - 1000, far, far},
                                 {far, far - 1000, far + 1, far}};
    SetTile(corners);
    ASSERT_EQ(WriteTileFrame(identity_, SemicolonColumn), 0);
    const std::string spool = SpoolText();
    EXPECT_GT(spool.size(), 512u);
    const std::vector<Move> moves = ParseMoves(spool);
    ASSERT_EQ(moves.size(), 21u);
    for (int box = 0; box < 4; ++box) {
        EXPECT_EQ(moves[static_cast<size_t>(box * 5)].kind, 'M');
        // Each outline closes on its first point.
        EXPECT_NEAR(moves[static_cast<size_t>(box * 5 + 4)].x, moves[static_cast<size_t>(box * 5)].x, 1e-6);
        EXPECT_NEAR(moves[static_cast<size_t>(box * 5 + 4)].y, moves[static_cast<size_t>(box * 5)].y, 1e-6);
        EXPECT_GT(moves[static_cast<size_t>(box * 5)].x * kUnit * kStepsPerPoint, 1.4e9);
    }
    EXPECT_EQ(moves.back().kind, 'U');
}

}  // namespace
}  // namespace plexant
