// Plot data: the spool of every kind of path in each dialect, passes of a
// condition, the approximations, cancel and failures; and a whole document
// written in HP-GL and read back by hp2xx, whose polylines must follow the
// document's geometry within the flattening tolerance.
#include "engine/plot_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "conditions/condition_list.h"
#include "engine/divide_cut.h"
#include "engine/milling.h"
#include "engine/plot_files.h"
#include "engine/plot_job_state.h"
#include "engine/plot_paths.h"
#include "engine/plotter_commands.h"
#include "engine/spool_replay.h"
#include "engine/tool_commands.h"
#include "engine_fixture.h"
#include "host/dialogs/room.h"
#include "shell/host_memory.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/files.h"
#include "support/progress_display.h"

namespace plexant {
namespace {

using testing::RunCommand;

using hostsdk::ArtHandle;
using hostsdk::PathSegment;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;

// 9 points are exactly 127 steps of 0.025 mm: the tests place anchors on
// multiples of it so that every coordinate written is a whole number.
constexpr float kUnit = 9.0f;
constexpr int kUnitSteps = 127;
// For coordinates that are not multiples of the unit: 150 points are 2116.67 steps.
constexpr double kStepsPerPoint = 127.0 / 9.0;
// The handle length, as a fraction of the radius, with which one cubic Bezier follows a quarter
// circle closely.
constexpr double kKappa = 0.5522847498;

RealPoint U(float x, float y) { return RealPoint{x * kUnit, y * kUnit}; }

// A move or draw at (x, y) units in a dialect's column, as the plotter gets it.
std::string Cmd(CommandColumn column, int row, int x, int y) {
    char text[64];
    // The format is taken from the engine's own command table, so the tests fix the order and the
    // coordinates of the commands and not their spelling. It expects doubles, hence the casts: (1,
    // 3) units are written as 127 and 381.
    std::snprintf(text, sizeof text, CommandFormatIn(column, row), static_cast<double>(x * kUnitSteps),
                  static_cast<double>(y * kUnitSteps));
    return text;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search goes on one character after each hit, and a short text also counts inside longer
    // commands: "PU" is found in a bare lift and in a move with coordinates, while "PU;" finds
    // only the lift.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Puts paths into a layer of their own, lists them as the records of a pass, runs MakePlotData and
// compares the whole text of the spool. Since the whole text is compared, a test that plots again
// opens the spool again first.
class PlotDataTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UsePlainRollPlot();
        SetDialect("<HP-GL>");
        SetText(gSettings->approximation, "<kLineApproximation>");
        SetText(gSettings->stepSize, "0.025mm");
        // Without a condition of its own the tool command comes from the plot values.
        gSettings->cutConditionType = 2;
        SetText(gSettings->plotTool, "CT3");
        gSettings->plotSpeedEnable = 1;
        gSettings->plotSpeed = 40;
        gSettings->colorAssignMode = 0;
        gSettings->frame = 0;
        gSettings->tilMark = 0;
        ASSERT_EQ(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &source_), 0);
        // The art that holds the source layer's paths. Tests count its children to see whether a
        // plot left working copies behind.
        ASSERT_EQ(sAILayer->GetFirstArtOfLayer(source_, &root_), 0);
        ASSERT_EQ(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &gPlotJob.plotLayer), 0);
        sAIRealMath->SetMatrixIdentity(&identity_);
        ASSERT_EQ(OpenSpool(), 0);
    }

    // The base fixture goes last, after the blocks, lists and layer pointer used by these tests
    // have been let go.
    void TearDown() override {
        FreePlotPaths();
        CollectedArtwork& c = gSettings->collected;
        auto* layers = static_cast<LayerEntry*>(c.layers);
        // The item blocks hang from the entries, so they are freed before the array that holds the
        // entries. Pointer and count are then cleared together, so that later code sees an empty
        // collection.
        for (int e = 0; e < c.layerCount; ++e) FreeBlock(layers[e].items);
        FreeBlock(c.layers);
        c.layers = nullptr;
        c.layerCount = 0;
        for (int i = 0; i < kConditionListCount; ++i) FreeConditionList(i);
        gPlotJob.plotLayer = nullptr;
        EngineTest::TearDown();
    }


    ArtHandle AddSegments(ArtHandle parent, const std::vector<PathSegment>& segments, bool closed) {
        ArtHandle art = nullptr;
        // These are EXPECT and not ASSERT because the function returns a value, and a fatal
        // assertion can only stand in a function returning void.
        EXPECT_EQ(sAIArt->NewArt(hostsdk::kPathArt, hostsdk::kPlaceInsideOnBottom, parent, &art), 0);
        const auto count = static_cast<int16_t>(segments.size());
        // The count comes first, to make room for the segments that are written next.
        EXPECT_EQ(sAIPath->SetPathSegmentCount(art, count), 0);
        EXPECT_EQ(sAIPath->SetPathSegments(art, 0, count, segments.data()), 0);
        EXPECT_EQ(sAIPath->SetPathClosed(art, closed), 0);
        return art;
    }
    // Corner anchors.
    ArtHandle AddPath(const std::vector<RealPoint>& points, bool closed, ArtHandle parent = nullptr) {
        std::vector<PathSegment> segments;
        // Both handles lie on the anchor, which makes the sides straight. The last value marks a
        // corner.
        for (const RealPoint& p : points) segments.push_back({p, p, p, 1});
        // A default argument cannot name a member, so a null parent stands for root_.
        return AddSegments(parent ? parent : root_, segments, closed);
    }
    // A circle of four smooth Bezier segments, counter-clockwise from its right.
    ArtHandle AddCircle(float cx, float cy, float r) {
        std::vector<PathSegment> segments;
        for (int k = 0; k < 4; ++k) {
            // The tangent at angle a is (-sin a, cos a), scaled to the handle length. For k = 0
            // and a radius of 50 the anchor is 50 to the right of the centre, with its handles
            // 27.61 below and above it. The incoming handle is the lower one, so the path sets off
            // upwards.
            const double a = k * M_PI / 2;
            const float px = cx + r * static_cast<float>(std::cos(a)), py = cy + r * static_cast<float>(std::sin(a));
            const float tx = -static_cast<float>(std::sin(a) * kKappa * r),
                        ty = static_cast<float>(std::cos(a) * kKappa * r);
            segments.push_back({{px, py}, {px - tx, py - ty}, {px + tx, py + ty}, 0});
        }
        return AddSegments(root_, segments, true);
    }

    // The records of the pass, in this order.
    void SetRecords(const std::vector<ArtHandle>& arts, const char* conditionName = nullptr) {
        // The records of an earlier pass are dropped first, since the appending below starts again
        // at index 0.
        FreePlotPaths();
        for (size_t k = 0; k < arts.size(); ++k) {
            PlotPathRecord record{arts[k], 0, 0, 0, conditionName};
            // The last argument is the number of records already there. The array does not keep
            // the job's count, which is set after the loop.
            ASSERT_EQ(AppendToBlockArray(&record, &gPlotJob.pathRecords, sizeof record, static_cast<int32_t>(k)), 0);
        }
        gPlotJob.pathCount = static_cast<int32_t>(arts.size());
    }

    // A condition "M" of the current list with `rows` passes.
    static void MakeCondition(int rows) {
        SetCurrentConditionListIndex(0);
        ASSERT_EQ(NewConditionList(0), 0);
        ASSERT_EQ(AddConditionWithDefaults(0, 0, "M"), 0);
        // A new condition already has one row, so rows - 1 copies are added. The copies carry the
        // same values, and a test that needs passes to differ has to change a row itself.
        for (int r = 1; r < rows; ++r) ASSERT_EQ(DuplicateConditionOrRow(0, 0, 0, 2), 0);
        ASSERT_EQ(ConditionRowCount(0, 0), rows);
    }

    int32_t Make(int32_t* cancelled = nullptr) {
        // Starts at -1 so that a plot which never sets the flag is noticed: a caller that passes
        // no pointer expects a plot that ran to its end and wrote 0.
        int32_t ignored = -1;
        int32_t* out = cancelled ? cancelled : &ignored;
        const int32_t code = MakePlotData(identity_, out);
        if (cancelled == nullptr) {
            EXPECT_EQ(ignored, 0);
        }
        return code;
    }

    static std::string SpoolText() {
        // The spool is read through a second stream, so what the first one still buffers has to
        // reach the file beforehand.
        std::fflush(gPlotJob.spoolFile);
        std::ifstream in(gPlotJob.spoolPath, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Counts direct children only: a compound path counts as one, whatever it contains.
    static int ChildCount(ArtHandle parent) {
        int n = 0;
        ArtHandle child = nullptr;
        sAIArt->GetArtFirstChild(parent, &child);
        while (child != nullptr) {
            ++n;
            ArtHandle next = nullptr;
            sAIArt->GetArtSibling(child, &next);
            child = next;
        }
        return n;
    }

    hostsdk::LayerHandle source_ = nullptr;
    ArtHandle root_ = nullptr;
    RealMatrix identity_{};
};

// ---- Dialects and kinds of path -----------------------------------------------------------

TEST_F(PlotDataTest, SquareAndOpenPathInEveryDialect) {
    struct Case {
        const char* dialect;
        CommandColumn column;
        bool toolCommands;
    } cases[] = {{"<HP-GL>", SemicolonColumn, false}, {"<Korvel-2>", SemicolonColumn, true},
                 {"<Korvel-1>", EtxColumn, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialect);
        SetDialect(c.dialect);
        // Opened again for each dialect, so that the text compared below holds this dialect's
        // commands alone.
        ASSERT_EQ(OpenSpool(), 0);
        const ArtHandle square = AddPath({U(1, 1), U(1, 3), U(3, 3), U(3, 1)}, true);
        const ArtHandle open = AddPath({U(5, 1), U(6, 2), U(8, 2)}, false);
        SetRecords({square, open});

        // A tool command equal to the last one is left out, so the memory is cleared before the
        // expected command is made. The plot must start with that command too, even though it has
        // just been made here.
        ResetLastToolCommand();
        std::string tool;
        ASSERT_EQ(MakeToolConditionCommand(nullptr, 0, &tool), 0);
        // Of the three dialects only Korvel-2 yields a tool command for these settings. In the
        // others the expected text starts directly with the move.
        EXPECT_EQ(!tool.empty(), c.toolCommands) << tool;
        const CommandColumn k = c.column;
        const std::string up = CommandFormatIn(k, CmdPenUp);
        // The second path's tool command repeats the first and is not sent again.
        const std::string expected = tool + Cmd(k, CmdMoveTo, 1, 1) + Cmd(k, CmdDrawTo, 1, 3) +
                                     Cmd(k, CmdDrawTo, 3, 3) + Cmd(k, CmdDrawTo, 3, 1) + Cmd(k, CmdDrawTo, 1, 1) + up +
                                     Cmd(k, CmdMoveTo, 5, 1) + Cmd(k, CmdDrawTo, 6, 2) + Cmd(k, CmdDrawTo, 8, 2) + up;
        ASSERT_EQ(Make(), 0);
        EXPECT_EQ(SpoolText(), expected);
        int size = 0;
        EXPECT_TRUE(FirstCopyReady(k, &size)) << "the first copy was made beside the spool";
        // The working copies are gone, the paths are as they were.
        EXPECT_EQ(ChildCount(root_), 2);
        // Both paths go, so that the next dialect counts two children again.
        sAIArt->DisposeArt(square);
        sAIArt->DisposeArt(open);
    }
}

TEST_F(PlotDataTest, ClosedPathStartsAtItsStartSegment) {
    const ArtHandle square = AddPath({U(1, 1), U(1, 3), U(3, 3), U(3, 1)}, true);
    SetRecords({square});
    // Set after SetRecords, which writes 0 here. From anchor 2 the path runs over 3, 0 and 1 back
    // to 2, so it begins and ends at (3, 3).
    static_cast<PlotPathRecord*>(gPlotJob.pathRecords)[0].startSegment = 2;
    ASSERT_EQ(Make(), 0);
    const CommandColumn k = SemicolonColumn;
    EXPECT_EQ(SpoolText(), Cmd(k, CmdMoveTo, 3, 3) + Cmd(k, CmdDrawTo, 3, 1) + Cmd(k, CmdDrawTo, 1, 1) +
                               Cmd(k, CmdDrawTo, 1, 3) + Cmd(k, CmdDrawTo, 3, 3) + "PU;");
}

// ---- Passes ---------------------------------------------------------------------------------

TEST_F(PlotDataTest, LaterPassesKeepTheToolDownOnlyWhereThePreviousPassEnded) {
    MakeCondition(3);
    const CommandColumn k = SemicolonColumn;
    // A closed path ends where it starts: passes 2 and 3 begin with a draw.
    const ArtHandle square = AddPath({U(1, 1), U(1, 3), U(3, 3), U(3, 1)}, true);
    SetRecords({square}, "M");
    ASSERT_EQ(Make(), 0);
    // The row picks how a pass opens: a move for the first, a draw for the later ones, which find
    // the tool already at (1, 1). A single lift follows the last pass.
    auto square_pass = [&](int row) {
        return Cmd(k, row, 1, 1) + Cmd(k, CmdDrawTo, 1, 3) + Cmd(k, CmdDrawTo, 3, 3) + Cmd(k, CmdDrawTo, 3, 1) +
               Cmd(k, CmdDrawTo, 1, 1);
    };
    EXPECT_EQ(SpoolText(), square_pass(CmdMoveTo) + square_pass(CmdDrawTo) + square_pass(CmdDrawTo) + "PU;");

    // An open path ends elsewhere: every pass begins with a move.
    ASSERT_EQ(OpenSpool(), 0);
    const ArtHandle open = AddPath({U(5, 1), U(6, 2)}, false);
    SetRecords({open}, "M");
    ASSERT_EQ(Make(), 0);
    // No lift stands between the passes, because in this column a move is itself a PU with
    // coordinates and raises the tool.
    const std::string open_pass = Cmd(k, CmdMoveTo, 5, 1) + Cmd(k, CmdDrawTo, 6, 2);
    EXPECT_EQ(SpoolText(), open_pass + open_pass + open_pass + "PU;");
}

TEST_F(PlotDataTest, EveryPassGetsItsToolCommandInTheNewerDialect) {
    SetDialect("<Korvel-2>");
    MakeCondition(2);
    gSettings->separation = 0;
    gSettings->colorAssignMode = 1;  // media per entry: the condition's own rows
    // Row 1 is a copy of row 0. Without a different speed both passes would have the same command,
    // and the second would be left out as a repeat.
    ASSERT_EQ(WriteConditionElementText(0, 0, 1, CondScopePerRow, "Speed", "12"), 0);
    const ArtHandle square = AddPath({U(1, 1), U(1, 3), U(3, 3), U(3, 1)}, true);
    // The same path twice gives the sequence t0, t1, t0, t1. Each command differs from the one
    // before it, so all four are sent.
    SetRecords({square, square}, "M");
    ResetLastToolCommand();
    std::string t0, t1;
    ASSERT_EQ(MakeToolConditionCommand("M", 0, &t0), 0);
    ASSERT_EQ(MakeToolConditionCommand("M", 1, &t1), 0);
    ASSERT_FALSE(t0.empty());
    ASSERT_NE(t0, t1);
    ASSERT_EQ(Make(), 0);
    const std::string spool = SpoolText();
    // Each path: row 0's command, its pass, row 1's command, its pass; the
    // second path gets both again since each differs from the one before.
    EXPECT_EQ(Count(spool, t0), 2u) << spool;
    EXPECT_EQ(Count(spool, t1), 2u) << spool;
    EXPECT_EQ(spool.find(t0), 0u);
}

TEST_F(PlotDataTest, BothSidesPathIsSplitOnceAndPlottedInEveryPass) {
    MakeCondition(3);
    // Divide-cut corners at anchors 0 and 3, a divide point at anchor 2.
    const ArtHandle square = AddPath({U(1, 1), U(1, 3), U(3, 3), U(3, 1)}, true);
    ASSERT_EQ(sAITag->SetTag(square, kBothSidesCutTag, ""), 0);
    for (const auto& [index, bits] : {std::pair{0, kDivideCornerFlag}, {2, kDividePointFlag}, {3, kDivideCornerFlag}}) {
        PathSegment s{};
        ASSERT_EQ(sAIPath->GetPathSegments(square, static_cast<int16_t>(index), 1, &s), 0);
        // The flag is added to the corner field with its other bits kept, so the anchor stays a
        // corner.
        s.corner = static_cast<int16_t>(s.corner | bits);
        ASSERT_EQ(sAIPath->SetPathSegments(square, static_cast<int16_t>(index), 1, &s), 0);
    }
    SetRecords({square}, "M");
    ASSERT_EQ(Make(), 0);
    const std::string spool = SpoolText();
    // The pieces: 0 -> 2, 3 -> 2 backwards, 3 -> 0.
    const CommandColumn k = SemicolonColumn;
    // The last piece ends where the first begins, so later passes start with a draw.
    auto pieces = [&](int row) {
        // The first piece runs over (1, 1), (1, 3) and (3, 3). The side between anchors 2 and 3 is
        // turned round, so both cuts end at the divide point (3, 3). The third piece leads from
        // (3, 1) back to (1, 1).
        return Cmd(k, row, 1, 1) + Cmd(k, CmdDrawTo, 1, 3) + Cmd(k, CmdDrawTo, 3, 3) + Cmd(k, CmdMoveTo, 3, 1) +
               Cmd(k, CmdDrawTo, 3, 3) + Cmd(k, CmdMoveTo, 3, 1) + Cmd(k, CmdDrawTo, 1, 1);
    };
    EXPECT_EQ(spool, pieces(CmdMoveTo) + pieces(CmdDrawTo) + pieces(CmdDrawTo) + "PU;");
    // One split: the path and its three pieces.
    EXPECT_EQ(ChildCount(root_), 4);
}

// ---- The milling model -----------------------------------------------------------------------

class MillingPlotDataTest : public PlotDataTest {
protected:
    // Builds on the plain set-up with the milling model, a dialect that has tool commands, and a
    // one-row condition "M" in list 2. That list is made current, so that records naming "M" find
    // it.
    void SetUp() override {
        PlotDataTest::SetUp();
        SetDialect("<Korvel-2>");
        SetModel(ModelKey::Tarn3Milling);
        SetCurrentConditionListIndex(2);
        ASSERT_EQ(NewConditionList(2), 0);
        ASSERT_EQ(AddConditionWithDefaults(2, 0, "M"), 0);
        ASSERT_EQ(WriteConditionParam(2, 0, 0, CondThickness, "3.0"), 0);
        ASSERT_EQ(WriteConditionParam(2, 0, 0, CondCuttingDepth, "1.0"), 0);  // cut 2.0 mm deep
        gSettings->separation = 0;
        gSettings->colorAssignMode = 1;
        // Joints are off by default, so that only the test about them sees their commands.
        gSettings->offsetJointLength = 0;
        gSettings->microJoint = 0;
        gSettings->microJointSuspend = 0;
    }
    // Clears the memory before, or a repeat of the last command would come back empty, and again
    // after, so that making the expected text does not suppress a command in a later plot.
    static std::string Tool(long pass) {
        ResetLastToolCommand();
        std::string tool;
        EXPECT_EQ(MakeToolConditionCommand("M", pass, &tool), 0);
        ResetLastToolCommand();
        return tool;
    }
};

TEST_F(MillingPlotDataTest, ReverseCutDirectionRunsClosedPathsBackwards) {
    ASSERT_EQ(WriteConditionParam(2, 0, 0, CondCutDirection, "1"), 0);
    const CommandColumn k = SemicolonColumn;
    // The closed path keeps its first anchor and visits the others in reverse: 0, 3, 2, 1, 0. The
    // open path has the same tool command, so that is not sent a second time.
    SetRecords({AddPath({U(1, 1), U(1, 3), U(3, 3), U(3, 1)}, true), AddPath({U(5, 1), U(6, 2)}, false)}, "M");
    ASSERT_EQ(Make(), 0);
    // Open paths keep their direction.
    EXPECT_EQ(SpoolText(), Tool(0) + Cmd(k, CmdMoveTo, 1, 1) + Cmd(k, CmdDrawTo, 3, 1) + Cmd(k, CmdDrawTo, 3, 3) +
                               Cmd(k, CmdDrawTo, 1, 3) + Cmd(k, CmdDrawTo, 1, 1) + "PU;" + Cmd(k, CmdMoveTo, 5, 1) +
                               Cmd(k, CmdDrawTo, 6, 2) + "PU;");
}

TEST_F(MillingPlotDataTest, MicroJointsRaiseTheToolAndAreCutLast) {
    gSettings->microJoint = 1;
    gSettings->microJointNumber = 2;
    gSettings->microJointLength = 2.0f;   // mm
    gSettings->microJointHeight = 2.5f;   // above the 2.0 mm cut
    // A side of 20 units is 180 points or 63.5 mm, which leaves plenty of room for two joints of 2
    // mm.
    SetRecords({AddPath({U(0, 0), U(0, 20), U(20, 20), U(20, 0)}, true)}, "M");
    // Taken with the path already in place, so that the count at the end shows whether pieces made
    // for the joints were left behind.
    const int before = ChildCount(root_);
    ASSERT_EQ(Make(), 0);
    const std::string spool = SpoolText();
    // Moves have coordinates after PU, so the first "PU;" is the lift that ends the path itself.
    // Everything behind it is the deferred cutting of the joints.
    const size_t pathEnd = spool.find("PU;");
    ASSERT_NE(pathEnd, std::string::npos) << spool;
    const std::string path = spool.substr(0, pathEnd);
    const std::string deferred = spool.substr(pathEnd + 3);
    // In the path: up to the joint height over each joint, back to the cut depth after it.
    EXPECT_EQ(Count(path, "JZ25;"), 2u) << path;
    // The heights are written in tenths of a millimetre: 2.5 mm gives JZ25 and the 2.0 mm cut
    // gives JZ20. There may be more JZ20 than joints, but the last one has to come after a raise.
    EXPECT_GE(Count(path, "JZ20;"), 2u) << path;
    EXPECT_LT(path.find("JZ25;"), path.rfind("JZ20;"));
    // After it, each joint piece again at full depth: a lift, the tool command
    // (forgotten after the joint height, so sent again before the first) and
    // the piece's own move.
    const std::string tool = Tool(0);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // text begins with the given one. The same form is used in the tests below.
    EXPECT_EQ(deferred.rfind("PU;" + tool + "PU", 0), 0u) << deferred;
    size_t moves = 0;
    // Counts only PU with coordinates, one for each joint piece, and passes over the bare lifts.
    for (size_t at = deferred.find("PU"); at != std::string::npos; at = deferred.find("PU", at + 1))
        if (deferred.compare(at, 3, "PU;") != 0) ++moves;
    EXPECT_EQ(moves, 2u) << deferred;
    // The list of gaps is empty again after the plot, so a later one does not cut these joints.
    EXPECT_EQ(MicroJointGaps().count, 0);
    EXPECT_EQ(ChildCount(root_), before);
}

// ---- Approximations --------------------------------------------------------------------------

TEST_F(PlotDataTest, ArcsAreInternalRecordsAfterAMoveAndPenDown) {
    SetText(gSettings->approximation, "<kArcApproximation>");
    SetRecords({AddCircle(100, 100, 50)});
    ASSERT_EQ(Make(), 0);
    EXPECT_EQ(Count(SpoolText(), "ZCAA"), 0u) << "HP-GL has no three-point arc: lines";
    SetDialect("<Korvel-2>");
    // The same records are plotted again in a dialect that has arcs, into a new spool, so only the
    // dialect differs between the two texts.
    CloseSpool();
    ASSERT_EQ(OpenSpool(), 0);
    ASSERT_EQ(Make(), 0);
    const std::string all = SpoolText();
    const std::string spool = all.substr(all.find("PU"));  // after the tool command
    // The circle starts at (150, 100) points, an arc at once.
    char head[64];
    // The start is not on the unit grid, so the coordinates have decimals: PU2116.67,1411.11. An
    // arc record has no pen state of its own here, which is why a bare PD has to stand between the
    // move and the first arc.
    std::snprintf(head, sizeof head, "PU%.2f,%.2f;PD;ZCAA", 150 * kStepsPerPoint, 100 * kStepsPerPoint);
    EXPECT_EQ(spool.rfind(head, 0), 0u) << spool;
    // Each of the four curves needs at least one arc, and the arcs follow each other without a
    // lift or another pen-down.
    EXPECT_GE(Count(spool, "ZCAA"), 4u);
    EXPECT_EQ(Count(spool, "PD;"), 1u) << "one pen-down, before the first arc";
    EXPECT_EQ(spool.substr(spool.size() - 3), "PU;");
}

TEST_F(PlotDataTest, SplinesAndTheirSettingOnlyInTheNewerDialect) {
    SetText(gSettings->approximation, "<kSplineApproximation>");
    struct Case {
        const char* dialect;
        ModelKey model;
        // The setting depends on the model as well as on the dialect: the two Korvel-2 rows differ
        // only in the model and expect different values.
        const char* setting;  // null: none
        bool splines;
    } cases[] = {
        {"<Korvel-2>", ModelKey::Rova, "ZD0,0.2;", true},
        {"<Korvel-2>", ModelKey::Tarn, "ZD0,1.0;", true},
        {"<Korvel-1>", ModelKey::Rova, nullptr, false},
        {"<HP-GL>", ModelKey::Rova, nullptr, false},
    };
    const ArtHandle circle = AddCircle(100, 100, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialect) + " " + ModelKeyText(c.model));
        ASSERT_EQ(OpenSpool(), 0);
        SetDialect(c.dialect);
        SetModel(c.model);
        SetRecords({circle});
        ASSERT_EQ(Make(), 0);
        const std::string spool = SpoolText();
        // The setting stands at the very start of the spool, ahead of even the tool command, so
        // that it holds for every spline that follows.
        if (c.setting != nullptr) {
            EXPECT_EQ(spool.rfind(c.setting, 0), 0u) << spool.substr(0, 40);
        } else {
            EXPECT_EQ(Count(spool, "ZD0"), 0u);
        }
        EXPECT_EQ(Count(spool, "ZS") > 0, c.splines);
        // Like arcs, splines need the pen put down first. Without them more than 20 draws are
        // expected, since joining the four anchors by straight lines would take only four and lose
        // the curve.
        if (c.splines) {
            EXPECT_NE(spool.find("PD;ZS"), std::string::npos);
        } else {
            // Without splines the curve is still there, as line draws.
            EXPECT_GT(Count(spool, std::string(c.dialect) == "<Korvel-1>" ? "D" : "PD"), 20u);
        }
    }
}

// ---- Progress, cancel and failures -----------------------------------------------------------

TEST_F(PlotDataTest, OnePathShowsZeroPercentAndCancelIsNoError) {
    SetRecords({AddPath({U(1, 1), U(2, 2)}, false)});
    ASSERT_EQ(Make(), 0);
    // With one path the last text shown is still 0%, so the percentage counts the paths finished
    // before the current one.
    EXPECT_EQ(ShownProgressText(), "Making plot data... 0%");
    if (PLEXANT_HOST_VERSION >= 16) {  // the host's bar
        EXPECT_EQ(standin::Progress().total, 1);
    }

    ASSERT_EQ(OpenSpool(), 0);
    SetRecords({AddPath({U(1, 1), U(2, 2)}, false), AddPath({U(3, 1), U(4, 2)}, false)});
    // The count runs on from the plot above, so only its increase is compared.
    const int closes = standin::Progress().closes;
    // The cancel takes effect between paths: the first is written whole with its lift, and nothing
    // of the second follows. The result code stays 0, and only the flag tells the caller that the
    // data is incomplete.
    CancelProgressAfter(2);
    int32_t cancelled = -1;
    EXPECT_EQ(Make(&cancelled), 0);
    EXPECT_EQ(cancelled, 1);
    // The progress display is closed on a cancel too, and exactly once.
    EXPECT_EQ(standin::Progress().closes, closes + 1);
    EXPECT_EQ(SpoolText(), Cmd(SemicolonColumn, CmdMoveTo, 1, 1) + Cmd(SemicolonColumn, CmdDrawTo, 2, 2) + "PU;");
    // Switches the cancel off again, so that it does not reach a later plot.
    CancelProgressAfter(0);
}

TEST_F(PlotDataTest, FailuresEndTheDataWithTheirCode) {
    const ArtHandle path = AddPath({U(1, 1), U(2, 2)}, false);
    // A spool that cannot be written.
    SetRecords({path});
    // With the spool closed the first write fails. The caller gets -1 and a flag of 0, so a
    // failure can be told from a cancel.
    CloseSpool();
    int32_t cancelled = -1;
    EXPECT_EQ(MakePlotData(identity_, &cancelled), -1);
    EXPECT_EQ(cancelled, 0);
    ASSERT_EQ(OpenSpool(), 0);
    // A condition that is not in the list leaves no path silently uncut.
    MakeCondition(1);
    // The list holds only "M", so this name is looked up in vain. The error comes before any
    // command of the path is written, which leaves the spool empty.
    SetRecords({path}, "gone");
    EXPECT_EQ(MakePlotData(identity_, &cancelled), CutConditionNameNotFound);
    EXPECT_EQ(SpoolText(), "");
}

// ---- A whole document through hp2xx ------------------------------------------------------------

struct Polyline {
    std::vector<RealPoint> points;
};

double DistanceToSegment(const RealPoint& p, const RealPoint& a, const RealPoint& b) {
    const double dx = b.h - a.h, dy = b.v - a.v;
    const double len2 = dx * dx + dy * dy;
    // The projection of p on the line, limited to the ends of the segment. A segment of no length
    // takes t = 0 and so gives the distance to its single point.
    double t = len2 > 0 ? ((p.h - a.h) * dx + (p.v - a.v) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.h - (a.h + t * dx), p.v - (a.v + t * dy));
}

double DistanceToPolylines(const RealPoint& p, const std::vector<Polyline>& lines) {
    // Without any polylines this huge value is returned, so a comparison with nothing fails the
    // tolerance and cannot pass by accident.
    double best = 1e30;
    for (const Polyline& line : lines) {
        // A polyline of one point has no segments for the loop below, so it is measured as a
        // segment from the point to itself.
        if (line.points.size() == 1) best = std::min(best, DistanceToSegment(p, line.points[0], line.points[0]));
        for (size_t i = 0; i + 1 < line.points.size(); ++i)
            best = std::min(best, DistanceToSegment(p, line.points[i], line.points[i + 1]));
    }
    return best;
}

// The path's outline sampled densely, in points.
Polyline Sample(ArtHandle path) {
    int16_t n = 0;
    sAIPath->GetPathSegmentCount(path, &n);
    std::vector<PathSegment> s(static_cast<size_t>(n));
    sAIPath->GetPathSegments(path, 0, n, s.data());
    bool closed = false;
    sAIPath->GetPathClosed(path, &closed);
    Polyline out;
    // A closed path has one more curve, from the last anchor back to the first, which the
    // remainder in the loop finds. Four anchors give four curves when closed and three when open.
    const int last = closed ? n : n - 1;
    for (int i = 0; i < last; ++i) {
        const PathSegment& a = s[static_cast<size_t>(i)];
        const PathSegment& b = s[static_cast<size_t>((i + 1) % n)];
        // Both ends of a curve are included, so an anchor between two curves appears twice. The
        // segment of no length this makes does no harm in the distance.
        for (int k = 0; k <= 400; ++k) {
            const double t = k / 400.0, u = 1 - t;
            // The cubic Bezier formula with the first anchor, its outgoing handle, the next
            // anchor's incoming handle and that anchor. For straight sides the handles lie on the
            // anchors, so the samples stay on the line, only unevenly spaced.
            const double x = u * u * u * a.p.h + 3 * u * u * t * a.out.h + 3 * u * t * t * b.in.h + t * t * t * b.p.h;
            const double y = u * u * u * a.p.v + 3 * u * u * t * a.out.v + 3 * u * t * t * b.in.v + t * t * t * b.p.v;
            out.points.push_back(RealPoint{static_cast<float>(x), static_cast<float>(y)});
        }
    }
    return out;
}

// A document of every kind of path in one layer entry, collected and sorted
// as a plot collects it.
class DocumentPlotDataTest : public PlotDataTest {
protected:
    void SetUp() override {
        PlotDataTest::SetUp();
        // Open, closed, compound (a square with a square hole), nested and curved paths.
        std::vector<ArtHandle> items;
        items.push_back(AddPath({{20, 20}, {80, 40}, {140, 20}}, false));
        items.push_back(AddPath({{200, 20}, {260, 20}, {230, 80}}, true));
        ArtHandle compound = nullptr;
        ASSERT_EQ(sAIArt->NewArt(hostsdk::kCompoundPathArt, hostsdk::kPlaceInsideOnBottom, root_, &compound), 0);
        // The compound goes in as one item, with its two paths as children of the art. Collecting
        // has to open it: seven items become eight paths.
        items.push_back(compound);
        const ArtHandle outer = AddPath({{20, 120}, {20, 220}, {120, 220}, {120, 120}}, true, compound);
        // The hole runs in the opposite direction to the outer square.
        const ArtHandle hole = AddPath({{50, 150}, {90, 150}, {90, 190}, {50, 190}}, true, compound);
        items.push_back(AddPath({{200, 120}, {200, 260}, {340, 260}, {340, 120}}, true));
        // Lies inside the square before it, as a separate path and not as a hole.
        items.push_back(AddPath({{240, 160}, {240, 200}, {280, 200}, {280, 160}}, true));
        items.push_back(AddCircle(450, 150, 60));
        items.push_back(AddSegments(root_,
                                    {{{380, 300}, {380, 300}, {420, 360}, 0},
                                     {{480, 300}, {440, 240}, {520, 360}, 0},
                                     {{560, 300}, {540, 340}, {560, 300}, 0}},
                                    false));
        // The list for the geometry check names the outer square and the hole in place of the
        // compound, which has no segments of its own to sample.
        paths_ = {items[0], items[1], outer, hole, items[3], items[4], items[5], items[6]};

        LayerEntry entry{};
        entry.included = 1;
        for (size_t k = 0; k < items.size(); ++k) {
            PlotArtItem item{};
            item.art = items[k];
            ASSERT_EQ(AppendToBlockArray(&item, &entry.items, sizeof item, static_cast<int32_t>(k)), 0);
        }
        // The entry has to be complete before it is appended, because the array takes its bytes
        // from this local variable.
        entry.itemCount = static_cast<int32_t>(items.size());
        ASSERT_EQ(AppendToBlockArray(&entry, &gSettings->collected.layers, sizeof entry, 0), 0);
        gSettings->collected.layerCount = 1;
    }

    // The spool of the document in the dialect.
    std::string Plot(const char* dialect) {
        SetDialect(dialect);
        EXPECT_EQ(OpenSpool(), 0);
        int32_t cancelled = -1;
        // Fills the job's path records from the collected layers, in place of SetRecords. It runs
        // again for each plot, so every dialect starts from the same document.
        EXPECT_EQ(CollectAndSortPlotPaths(identity_, &cancelled), 0);
        EXPECT_EQ(gPlotJob.pathCount, 8);
        EXPECT_EQ(Make(), 0);
        return SpoolText();
    }

    std::vector<ArtHandle> paths_;  // every single path of the document
};

// The semicolon column's commands as the ETX column writes them.
std::string ToEtxColumn(const std::string& text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        // Every command of the semicolon column ends with a semicolon, which the other column
        // replaces by the ETX character: "PU127,381;" becomes M127,381 and ETX.
        const size_t end = text.find(';', at);
        if (end == std::string::npos) return out + "<unterminated>";
        const std::string c = text.substr(at, end - at);
        at = end + 1;
        // The bare commands are compared first, since the prefix tests further down would match
        // them as well. A command that none of the tests knows is put in angle brackets, so the
        // comparison fails and shows it.
        if (c == "PU") out += CommandFormatIn(EtxColumn, CmdPenUp);
        else if (c == "PD") out += CommandFormatIn(EtxColumn, CmdPenDown);
        else if (c.rfind("PU", 0) == 0) out += "M" + c.substr(2) + "\x03";
        else if (c.rfind("PD", 0) == 0) out += "D" + c.substr(2) + "\x03";
        else if (c.rfind("ZCAA", 0) == 0) out += c + "\x03";
        else out += "<" + c + ">";
    }
    return out;
}

TEST_F(DocumentPlotDataTest, EveryDialectWritesTheSameDocument) {
    for (const char* approximation : {"<kLineApproximation>", "<kArcApproximation>"}) {
        SCOPED_TRACE(approximation);
        SetText(gSettings->approximation, approximation);
        const bool arcs = std::string(approximation) == "<kArcApproximation>";
        const std::string hpgl = Plot("<HP-GL>");
        ASSERT_EQ(Count(hpgl, "PU;"), 8u) << "one lift after each path";
        EXPECT_EQ(Count(hpgl, "ZCAA"), 0u) << "HP-GL has no three-point arc: its curves are lines";
        // The newer dialect adds the plot's tool command once, before the first path.
        ResetLastToolCommand();
        // The dialect is set before the command is made, because the plain HP-GL just plotted has
        // none and the expected text would be empty.
        SetDialect("<Korvel-2>");
        std::string tool;
        ASSERT_EQ(MakeToolConditionCommand(nullptr, 0, &tool), 0);
        ASSERT_FALSE(tool.empty());
        const std::string korvel2 = Plot("<Korvel-2>");
        ASSERT_EQ(korvel2.rfind(tool, 0), 0u);
        if (arcs)
            EXPECT_GT(Count(korvel2, "ZCAA"), 4u);
        else
            EXPECT_EQ(korvel2, tool + hpgl);
        // Compared with the Korvel-2 text and not with the HP-GL one, because both Korvel dialects
        // write arcs where HP-GL writes lines. The tool command is cut off first, as the older
        // dialect has none.
        EXPECT_EQ(Plot("<Korvel-1>"), ToEtxColumn(korvel2.substr(tool.size())));
    }
}

TEST_F(DocumentPlotDataTest, Hp2xxReadsTheDocumentsGeometryBack) {
    for (const char* approximation : {"<kLineApproximation>", "<kArcApproximation>"}) {
        SCOPED_TRACE(approximation);
        SetText(gSettings->approximation, approximation);
        const std::string spool = Plot("<HP-GL>");
        // A dot at the origin pins hp2xx's lowest coordinate to 0.
        const std::string job = std::string(CommandFormat(CmdInitialize)) + "PU0,0;PD0,0;PU;" + spool + ";";

        testing::TempFolder folder;
        const std::string file = folder.path() + "/job.hpgl";
        // The stream is a temporary that closes at the end of this statement, so the whole job is
        // on disk before hp2xx starts.
        std::ofstream(file, std::ios::binary) << job;
        const std::string report = RunCommand("hp2xx -t -m gpt -f " + folder.path() + "/out.gpt " + file + " 2>&1");
        // A command that hp2xx skipped would make the geometry below meaningless, so the test
        // stops here and shows the report.
        ASSERT_NE(report.find("HPGL command(s) ignored: 0"), std::string::npos) << report;

        // hp2xx writes millimetres, a polyline after each pen-up line; one that
        // begins where the last ended continues it (hp2xx breaks long runs).
        std::vector<Polyline> lines;
        std::ifstream gpt(folder.path() + "/out.gpt");
        std::string line;
        bool penUp = false;
        while (std::getline(gpt, line)) {
            // The flag stays set over further comment and blank lines until the next coordinates
            // arrive, and these decide whether a new polyline begins.
            if (line.rfind("#PU", 0) == 0) penUp = true;
            if (line.empty() || line[0] == '#') continue;
            double x = 0, y = 0;
            std::istringstream(line) >> x >> y;
            // From millimetres over steps back to points: 3.175 mm are 127 steps, or 9 points.
            const RealPoint p{static_cast<float>(x / 0.025 / kStepsPerPoint),
                              static_cast<float>(y / 0.025 / kStepsPerPoint)};
            if (penUp || lines.empty()) {
                // A pen-up that resumes within a thousandth of a point of the last position is
                // only a break in a long run. Counting it as a new polyline would upset the number
                // checked below.
                const bool continues = !lines.empty() && std::hypot(lines.back().points.back().h - p.h,
                                                                    lines.back().points.back().v - p.v) < 1e-3;
                if (!continues) lines.emplace_back();
                penUp = false;
            }
            lines.back().points.push_back(p);
        }
        ASSERT_EQ(lines.size(), 9u) << "the dot and one polyline per path";
        // The dot was drawn first, so it is the first polyline. It is not part of the artwork and
        // would fail the distance check.
        lines.erase(lines.begin());

        // Both ways within the flattening tolerance (0.1 point) and the rounding.
        const double tolerance = 0.12;
        std::vector<Polyline> source;
        for (ArtHandle a : paths_) source.push_back(Sample(a));
        // Both directions are needed. Plotted points measured against the artwork find strokes
        // that do not belong there, but a missing path would go unnoticed. Samples of the artwork
        // measured against the plot find what is missing.
        double worst = 0;
        for (const Polyline& l : lines)
            for (const RealPoint& p : l.points) worst = std::max(worst, DistanceToPolylines(p, source));
        EXPECT_LT(worst, tolerance) << "a plotted point off the artwork";
        worst = 0;
        for (const Polyline& s : source)
            for (const RealPoint& p : s.points) worst = std::max(worst, DistanceToPolylines(p, lines));
        EXPECT_LT(worst, tolerance) << "a part of the artwork not plotted";
    }
}

}  // namespace
}  // namespace plexant
