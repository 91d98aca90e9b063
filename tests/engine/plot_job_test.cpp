// The plot job on an analysed document and a recording fake port: one job
// for the layout, the tiles from the last to the first with the feed job
// after them, cancel and failure in a tile, a plotter that is silent or
// foreign, the cut preview, the over-sheet question, and what every way out
// leaves: no plot layer, no spool, the layout as it was, no error shown.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/job_sending.h"
#include "engine/output_buffer.h"
#include "engine/plot_files.h"
#include "engine/plot_job.h"
#include "engine/plot_job_state.h"
#include "engine/plotter_ports.h"
#include "engine/tool_commands.h"
#include "fake_port_library.h"
#include "hostsdk/adm_suites.h"
#include "os/library_loader.h"
#include "os/os_version.h"
#include "os/serial_port.h"
#include "plotter/plotter.h"
#include "shell/dialog_ids/plot.h"
#include "shell/errors.h"
#include "shell/host_memory.h"
#include "shell/model_capabilities.h"
#include "support/document_fixture.h"
#include "support/files.h"
#include "support/progress_display.h"

namespace plexant::testing {
namespace {

using testing::ReadFile;

const char* const kIdentity = "7580B\r";
const char* const kModelName = "ROVA-N V2.30\r";
const char* const kArea = "0,0,40000,20000\r";

// Two squares and a triangle on one layer.
const char* const kArt = R"(<g inkscape:groupmode="layer" inkscape:label="Art">
      <rect x="20" y="20" width="60" height="40" fill="none" stroke="#000000"/>
      <rect x="120" y="40" width="30" height="30" fill="none" stroke="#000000"/>
      <path d="M 200 100 L 260 100 L 230 50 Z" fill="none" stroke="#000000"/>
    </g>)";

// What the layout proc saw, call by call.
struct LayoutCall {
    int32_t tile;
    int first;
    int last;
};
std::vector<LayoutCall>& LayoutCalls() {
    static std::vector<LayoutCall> calls;
    return calls;
}
int failWritesFromCall = 0;  // 0: never; n: the port's writes fail from the nth layout call on

// The plot dialog's tile layout as the tests see it: each tile 100 points
// wide and 50 + 10 * tile high, one copy.
void RecordingLayout(int32_t code) {
    EXPECT_EQ(code, kTileLayoutCode);
    SettingsBlock& s = *gSettings;
    LayoutCalls().push_back({s.collected.currentTile, IsFirstPass(), IsLastPass()});
    s.selectionWidth = 100;
    s.selectionHeight = 50.0f + 10.0f * static_cast<float>(s.collected.currentTile);
    s.totalWidth = s.selectionWidth;
    s.totalHeight = s.selectionHeight;
    if (failWritesFromCall != 0 && static_cast<int>(LayoutCalls().size()) >= failWritesFromCall) Fake().writeCode = 5;
}

class PlotJobTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        if (HasFatalFailure()) return;
        port_ = &InstallFakePortLibrary();
        LayoutCalls().clear();
        failWritesFromCall = 0;
        SetPlotLayoutProc(&RecordingLayout);
        SettingsBlock& s = *gSettings;
        gSettings->openPath = gSettings->lineWidth = gSettings->otherCheck = gSettings->dispLayerOnly = 0;
        Model().plotSelectionOnly = 0;
        std::snprintf(s.plotter, sizeof s.plotter, "<kRovaNSeries>");
        std::snprintf(s.command, sizeof s.command, "<Korvel-2>");
        std::snprintf(s.stepSize, sizeof s.stepSize, "0.025mm");
        std::snprintf(s.approximation, sizeof s.approximation, "<kLineApproximation>");
        s.portType = UsbPortType;
        s.originOnLeft = 1;
        s.outputToFile = s.previewOutput = 0;
        s.separation = 1;
        s.sortFlg = 0;
        s.cutConditionType = 0;
        s.layerAssignMode = s.colorAssignMode = 0;
        s.tomboState = s.tomboReverseMode = s.tomboIDAuthenticateMode = s.midMarkPairCount = 0;
        s.sheetFeed = s.autoCut = s.autoCutLineCut = s.headMove = 0;
        s.autoCutPosition = 20;
        s.rotation = s.mirror = s.frame = 0;
        s.scaleX = s.scaleY = 100;
        s.copiesX = s.copiesY = 1;
        s.horizontalSpace = s.verticalSpace = 10;
        s.originX = 0;
        s.originY = 15;
        s.sheetWidth = 2000;
        s.sheetHeight = 1000;
        s.tilCutMargin = 20;
        s.tilMark = 1;
        Load(kArt);
        ASSERT_EQ(AnalyzeArtwork(), 0);
        ASSERT_EQ(Model().layerCount, 1);
        hostsdk::RealRect bounds{};
        PlotBounds(&bounds);
        s.selectionWidth = s.totalWidth = bounds.right - bounds.left;
        s.selectionHeight = s.totalHeight = bounds.top - bounds.bottom;
        layersBefore_ = LayerCount();
        ClearCautions();
    }

    void TearDown() override {
        SetPlotLayoutProc(nullptr);
        CancelProgressAfter(0);
        standin::SetQuestionAnswer(true);
        DiscardPlotFile();
        CloseSpool();
        ResetOutputBuffer();
        CloseSerialPort();
        const LibraryLoader& loader = CurrentLibraryLoader();
        if (gPortLibraries.usbModule != nullptr) loader.Free(gPortLibraries.usbModule);
        if (gPortLibraries.lanModule != nullptr) loader.Free(gPortLibraries.lanModule);
        gPortLibraries = PortLibraryTable{};
        SetLibraryLoader(nullptr);
        DocumentTest::TearDown();
    }

    void AnswerQueries(std::initializer_list<const char*> replies) {
        for (const char* reply : replies) port_->replies.push_back(reply);
    }
    void AnswerAsAPlotter() { AnswerQueries({kIdentity, kModelName, kArea}); }

    // The bytes written over each connection, in order.
    std::vector<std::string> Connections() const {
        std::vector<std::string> connections;
        size_t write = 0;
        for (const std::string& call : port_->calls) {
            if (call.rfind("open:", 0) == 0) connections.emplace_back();
            if (call == "write" && !connections.empty()) connections.back() += port_->writes[write++];
        }
        return connections;
    }
    int Opens() const {
        int opens = 0;
        for (const std::string& call : port_->calls) opens += call.rfind("open:", 0) == 0 ? 1 : 0;
        return opens;
    }
    int Closes() const {
        int closes = 0;
        for (const std::string& call : port_->calls) closes += call == "close" ? 1 : 0;
        return closes;
    }

    // Four tiles over the analysed art, plotted as the flags say.
    void MakeTiles(std::initializer_list<int32_t> included) {
        CollectedArtwork& c = Model();
        const LayerEntry& layer = LayerAt(0);
        int32_t index = 0;
        for (int32_t flag : included) {
            TileEntry tile{};
            std::snprintf(tile.title, sizeof tile.title, "Tile %d", index + 1);
            tile.included = flag;
            tile.number = index + 1;
            tile.bounds = {0, 400, 400, 0};
            for (int32_t k = 0; k < layer.itemCount; ++k) {
                PlotArtItem item = Item(layer, k);
                item.crossArt = nullptr;
                ASSERT_EQ(AppendToBlockArray(&item, &tile.items, sizeof item, k), 0);
            }
            tile.itemCount = layer.itemCount;
            ASSERT_EQ(AppendToBlockArray(&tile, &c.tiles, sizeof tile, index), 0);
            c.tileCount = ++index;
        }
        gSettings->separation = 2;
        gSettings->tomboState = 3;
    }

    // What the caller of the job does with its code: a cancel is silent.
    static void Report(int32_t code) {
        if (code != 0 && code != UserCanceled) ReportError(code);
    }
    static std::vector<std::string> ErrorsShown() {
        std::vector<std::string> errors;
        for (const standin::Alert& alert : standin::Alerts())
            if (alert.kind == "error") errors.push_back(alert.text);
        return errors;
    }
    static std::string ErrorText(int32_t code) {
        char text[1024];
        FormatErrorText(code, text, sizeof text);
        return text;
    }

    // Nothing of the job is left: its layer, its paths, its spool, its files.
    void ExpectNothingLeft() const {
        EXPECT_EQ(LayerCount(), layersBefore_);
        EXPECT_EQ(gPlotJob.plotLayer, nullptr);
        EXPECT_EQ(gPlotJob.pathRecords, nullptr);
        EXPECT_EQ(gPlotJob.pathCount, 0);
        EXPECT_EQ(gPlotJob.spoolFile, nullptr);
        EXPECT_EQ(gPlotJob.plotFile, nullptr);
        std::string spool;
        ASSERT_EQ(SpoolFolderFile(kSpoolFileName, &spool), 0);
        EXPECT_FALSE(std::filesystem::exists(spool)) << spool;
        EXPECT_EQ(gPortLibraries.usbModule == nullptr ? 0 : Opens() - Closes(), 0) << "a connection left open";
    }

    // The over-sheet warning of a plot dialog, shown or hidden, as the dialog
    // records it; false when this build has no dialog manager to show it with.
    bool ShowOverSheetWarning(bool shown) {
        if (sADMDialog == nullptr || sADMItem == nullptr) return false;
        gSettings->overSheetWarningShown = shown ? 1 : 0;
        return true;
    }
    void AnswerCaution(bool ok) {
        standin::SetQuestionAnswer(ok);
        standin::DialogAction click;
        click.verb = "click";
        click.item = ok ? 1 : 2;
        standin::QueueDialogAction("Plexant Caution Dialog", click);
    }

    FakePortLibrary* port_ = nullptr;
    int layersBefore_ = 0;
};

TEST_F(PlotJobTest, TheLayoutGoesOutAsOneJobAfterTheQueriesAndLeavesNothingBehind) {
    AnswerAsAPlotter();
    const locale_t localeBefore = uselocale(static_cast<locale_t>(nullptr));
    ASSERT_EQ(RunPlot(), 0);
    EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), localeBefore);
    const std::vector<std::string> connections = Connections();
    ASSERT_EQ(connections.size(), 3u);
    EXPECT_EQ(connections[0], "OI;ZI;");
    EXPECT_EQ(connections[1], "OH;");
    const std::string& job = connections[2];
    EXPECT_EQ(job.rfind("IN;", 0), 0u) << job;
    // Three closed paths of 4, 4 and 3 sides: one move and its draws each.
    size_t draws = 0;
    for (size_t at = job.find("PD"); at != std::string::npos; at = job.find("PD", at + 1)) ++draws;
    EXPECT_GE(draws, 3u) << job;
    EXPECT_EQ(ErrorsShown().size(), 0u);
    EXPECT_EQ(Questions(), 0);
    ExpectNothingLeft();
    EXPECT_EQ(Opens(), 3);
    EXPECT_EQ(Closes(), 3);
}

// A plot only reads the drawing: its working copies come and go, and the
// host's undo record of the message keeps no art's content.
TEST_F(PlotJobTest, APlotKeepsNothingOfTheDrawingForUndo) {
    AnswerAsAPlotter();
    FreeCollectedArtwork();
    standin::BeginTransaction();  // the plot command's message: analysis, plot, clean-up
    ASSERT_EQ(AnalyzeArtwork(), 0);
    ASSERT_EQ(RunPlot(), 0);
    FreeCollectedArtwork();
    EXPECT_EQ(standin::CurrentDocument().UndoSize().contents, 0u);
}

TEST_F(PlotJobTest, TilesRunFromTheLastToTheFirstThenTheFeedAndTheLayoutIsPutBack) {
    MakeTiles({0, 1, 0, 1});
    AnswerAsAPlotter();
    const float originY = gSettings->originY, width = gSettings->totalWidth, height = gSettings->totalHeight;
    ASSERT_EQ(RunPlot(), 0);
    ASSERT_EQ(LayoutCalls().size(), 2u);
    EXPECT_EQ(LayoutCalls()[0].tile, 3);
    EXPECT_EQ(LayoutCalls()[0].first, 1);
    EXPECT_EQ(LayoutCalls()[0].last, 0);
    EXPECT_EQ(LayoutCalls()[1].tile, 1);
    EXPECT_EQ(LayoutCalls()[1].first, 0);
    EXPECT_EQ(LayoutCalls()[1].last, 1);
    EXPECT_EQ(gPlotJob.tileFeedHeight, height);
    EXPECT_EQ(gSettings->originY, originY);
    EXPECT_EQ(gSettings->totalWidth, width);
    EXPECT_EQ(gSettings->totalHeight, height);

    // Identity, area, tile 3, tile 1, then the feed beyond both tiles and
    // their margins: tile 3 is 80 high, tile 1 60, the margin 20.
    const std::vector<std::string> connections = Connections();
    ASSERT_EQ(connections.size(), 5u);
    EXPECT_NE(connections[2].find("PD"), std::string::npos);
    EXPECT_NE(connections[3].find("PD"), std::string::npos);
    const std::string feed = connections[4];
    port_ = &InstallFakePortLibrary();
    gSettings->originY = originY;
    ASSERT_EQ(FeedAfterPlot(originY + 80 + 20 + 60 + 20 - 20), 0);
    EXPECT_EQ(feed, Connections().at(0));
    ExpectNothingLeft();
}

TEST_F(PlotJobTest, ACancelInTheFirstTilesPlotDataSendsNothingButTheFeed) {
    MakeTiles({1, 1, 1, 0});
    AnswerAsAPlotter();
    const float originY = gSettings->originY, height = gSettings->totalHeight;
    CancelProgressAfter(1);
    const int32_t code = RunPlot();
    EXPECT_EQ(code, UserCanceled);
    ASSERT_EQ(LayoutCalls().size(), 1u);
    EXPECT_EQ(LayoutCalls()[0].tile, 2);
    const std::vector<std::string> connections = Connections();
    ASSERT_EQ(connections.size(), 3u) << "identity, area and the feed only";
    EXPECT_EQ(connections[2].find("PD"), std::string::npos);
    EXPECT_NE(connections[2].find("JE;"), std::string::npos);
    EXPECT_EQ(gSettings->originY, originY);
    EXPECT_EQ(gSettings->totalHeight, height);
    Report(code);
    EXPECT_EQ(ErrorsShown().size(), 0u);
    ExpectNothingLeft();
}

// Whether a job's bytes cut whole paths only and leave the tool up: each
// path (a move, then draws) of the closed test art ends where it began, and
// after the last draw the tool is lifted. Empty when so, else what is wrong.
std::string PathsWholeAndToolUp(const std::string& job) {
    std::string start, last, problem;
    bool drawn = false, down = false;
    const auto endPath = [&] {
        if (drawn && last != start) problem = "a path from " + start + " ends at " + last;
        drawn = false;
    };
    std::istringstream commands(job);
    for (std::string command; std::getline(commands, command, ';');) {
        if (command.rfind("PU", 0) != 0 && command.rfind("PD", 0) != 0) continue;
        const bool draw = command[1] == 'D';
        const std::string at = command.substr(2);
        if (!draw && !at.empty()) {
            endPath();
            start = last = at;
        } else if (draw && !at.empty()) {
            last = at;
            drawn = true;
        }
        down = draw;
    }
    endPath();
    if (down) problem = "the tool is down at the end";
    return problem;
}

// The user cancels at every look at the progress in turn, until the job no
// longer looks that often. A cancel in a tile's replay ends the job as one
// in its plot data does: no later tile, the feed, UserCanceled; the tile
// being cut ends at a path boundary with the tool up and its trailer.
TEST_F(PlotJobTest, ACancelInATilesReplayEndsTheJobAtAPathBoundaryWithTheToolUp) {
    MakeTiles({1, 1, 1, 1});
    AnswerAsAPlotter();
    ASSERT_EQ(RunPlot(), 0);
    const std::vector<std::string> whole = Connections();
    ASSERT_EQ(whole.size(), 7u) << "identity, area, four tiles, feed";
    int replayCancels = 0;
    for (int looks = 1; looks < 5000; ++looks) {
        SCOPED_TRACE(::testing::Message() << "cancelled at look " << looks);
        port_ = &InstallFakePortLibrary();
        AnswerAsAPlotter();
        LayoutCalls().clear();
        CancelProgressAfter(looks);
        const int32_t code = RunPlot();
        CancelProgressAfter(0);
        const std::vector<std::string> sent = Connections();
        ExpectNothingLeft();
        if (code == 0) {
            EXPECT_EQ(sent, whole) << "a job that was not cancelled is whole";
            break;
        }
        ASSERT_EQ(code, UserCanceled);
        ASSERT_GE(sent.size(), 3u);
        ASSERT_LE(sent.size(), whole.size());
        const std::string& feed = sent.back();
        EXPECT_NE(feed.find("JP"), std::string::npos) << "the feed ends the job: " << feed;
        EXPECT_EQ(feed.find("PD"), std::string::npos) << feed;
        // The tiles before the cancelled one went whole; the cancelled one is the last.
        for (size_t k = 2; k + 2 < sent.size(); ++k) EXPECT_EQ(sent[k], whole[k]);
        if (sent.size() < 4) continue;
        const std::string& cut = sent[sent.size() - 2];
        if (cut == whole[sent.size() - 2]) continue;  // cancelled before the next tile's data
        ++replayCancels;
        EXPECT_EQ(LayoutCalls().size(), sent.size() - 3);
        EXPECT_EQ(PathsWholeAndToolUp(cut), "") << cut;
        EXPECT_EQ(cut.substr(cut.size() - 4), "PU;;") << "the tool lifted, the row ended: " << cut;
    }
    EXPECT_GT(replayCancels, 3) << "cancels in the replay of several tiles";
}

// The cut preview's file: a plot cancelled anywhere leaves the file from
// before as it was, whether the layout is one pass or tiles; a plot that
// completes replaces it whole.
TEST_F(PlotJobTest, ACancelledPlotToAFileLeavesThePreviousFileWhole) {
    for (const bool tiled : {false, true}) {
        SCOPED_TRACE(tiled ? "tiles" : "one pass");
        if (tiled) MakeTiles({1, 0, 1, 1});
        gSettings->outputToFile = 1;
        gSettings->previewOutput = 1;
        ASSERT_EQ(RunPlot(), 0);
        const std::string whole = ReadFile(gSettings->previewFilePath);
        const std::string path = gSettings->previewFilePath;
        int cancels = 0;
        for (int looks = 1; looks < 5000; ++looks) {
            SCOPED_TRACE(::testing::Message() << "cancelled at look " << looks);
            {
                std::ofstream previous(path, std::ios::binary | std::ios::trunc);
                previous << "the previous plot file";
            }
            CancelProgressAfter(looks);
            const int32_t code = RunPlot();
            CancelProgressAfter(0);
            ExpectNothingLeft();
            EXPECT_FALSE(std::filesystem::exists(path + ".part"));
            if (code == 0) {
                EXPECT_EQ(ReadFile(path), whole);
                break;
            }
            ++cancels;
            EXPECT_EQ(code, UserCanceled);
            EXPECT_EQ(ReadFile(path), "the previous plot file");
        }
        EXPECT_GT(cancels, 3);
    }
}

TEST_F(PlotJobTest, AFailureInTheSecondTileEndsTheJobWithTheLayoutAsBefore) {
    MakeTiles({1, 1, 1, 1});
    AnswerAsAPlotter();
    failWritesFromCall = 2;
    const float originY = gSettings->originY, width = gSettings->totalWidth, height = gSettings->totalHeight;
    const int32_t code = RunPlot();
    EXPECT_NE(code, 0);
    EXPECT_NE(code, UserCanceled);
    EXPECT_EQ(ErrorsShown().size(), 0u) << "the job shows no error itself";
    ASSERT_EQ(LayoutCalls().size(), 2u);
    EXPECT_EQ(LayoutCalls()[1].tile, 2);
    EXPECT_EQ(Connections().size(), 4u) << "no feed after the failure";
    EXPECT_NE(Connections()[2].find("PD"), std::string::npos) << "the first tile stays sent";
    EXPECT_EQ(gSettings->originY, originY);
    EXPECT_EQ(gSettings->totalWidth, width);
    EXPECT_EQ(gSettings->totalHeight, height);
    Report(code);
    EXPECT_EQ(ErrorsShown(), std::vector<std::string>{ErrorText(code)});
    ExpectNothingLeft();
}

TEST_F(PlotJobTest, APlotterThatIsSilentOrForeignEndsTheJobBeforeAnythingIsMade) {
    // clang-format off
    const struct {
        const char* name;
        std::vector<const char*> replies;
        int32_t code;
    } cases[] = {
        {"silent", {}, ReadTimeOver},
        {"foreign", {"HELLO\r", "", "HELLO\r"}, ForeignPlotter},  // asked again once the line is silent
        {"no model answer", {kIdentity}, ReadTimeOver},  // our identity, then silence
        {"no area", {kIdentity, kModelName, "?\r"}, ReadTimeOver},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port_ = &InstallFakePortLibrary();
        for (const char* reply : c.replies) port_->replies.push_back(reply);
        ClearCautions();
        const int32_t code = RunPlot();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(ErrorsShown().size(), 0u);
        for (const std::string& bytes : Connections()) EXPECT_EQ(bytes.find("IN;"), std::string::npos) << bytes;
        Report(code);
        EXPECT_EQ(ErrorsShown(), std::vector<std::string>{ErrorText(c.code)});
        ExpectNothingLeft();
    }
}

TEST_F(PlotJobTest, ThePlotFileGetsTheBytesOfThePortAndThePreviewAsksNothing) {
    AnswerAsAPlotter();
    ASSERT_EQ(RunPlot(), 0);
    const std::string sent = Connections().at(2);

    // The cut preview: no question over the warning, no plotter asked.
    ShowOverSheetWarning(true);
    port_ = &InstallFakePortLibrary();
    gSettings->outputToFile = 1;
    gSettings->previewOutput = 1;
    ClearCautions();
    ASSERT_EQ(RunPlot(), 0);
    EXPECT_EQ(Questions(), 0);
    EXPECT_TRUE(port_->calls.empty());
    EXPECT_EQ(ReadFile(gSettings->previewFilePath), sent);
    EXPECT_FALSE(std::filesystem::exists(std::string(gSettings->previewFilePath) + ".part"));
    ExpectNothingLeft();

    // A cancelled plot keeps no file of its own; the one from before stays.
    CancelProgressAfter(1);
    EXPECT_EQ(RunPlot(), UserCanceled);
    EXPECT_EQ(ReadFile(gSettings->previewFilePath), sent);
    EXPECT_FALSE(std::filesystem::exists(std::string(gSettings->previewFilePath) + ".part"));
    ExpectNothingLeft();
}

// More colour combinations than a 16-bit count holds (a traced photograph):
// every one is an entry, and a plot by colour cuts every square, as the
// simulated plotter reads the job.
TEST_F(PlotJobTest, MoreColoursThanSixteenBitsCountAreEntriesAndAPlotByColourCutsEveryPath) {
    constexpr int kColours = 32769;
    ASSERT_EQ(FreeCollectedArtwork(), 0);
    std::string art = R"(<g inkscape:groupmode="layer" inkscape:label="Traced">)";
    for (int i = 0; i < kColours; ++i) {
        char square[160];
        std::snprintf(square, sizeof square, R"(<rect x="%d" y="%d" width="3" height="3" fill="#%02x%02x%02x"/>)",
                      (i % 200) * 5, (i / 200) * 5, i % 256, (i / 256) % 256, i / 65536);
        art += square;
    }
    Load(art + "</g>");
    ASSERT_EQ(AnalyzeArtwork(), 0);
    ASSERT_EQ(Model().colorCount, kColours);
    std::set<std::string> names;
    for (int32_t e = 0; e < Model().colorCount; ++e) {
        const ColorEntry& entry = static_cast<const ColorEntry*>(Model().colors)[e];
        EXPECT_EQ(entry.itemCount, 1) << e;
        names.insert(entry.fillName);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(kColours));

    gSettings->separation = 0;
    hostsdk::RealRect bounds{};
    PlotBounds(&bounds);
    gSettings->selectionWidth = gSettings->totalWidth = bounds.right - bounds.left;
    gSettings->selectionHeight = gSettings->totalHeight = bounds.top - bounds.bottom;
    AnswerAsAPlotter();
    ASSERT_EQ(RunPlot(), 0);
    EXPECT_EQ(ErrorsShown().size(), 0u);
    const std::string job = Connections().at(2);
    plotsim::SimOptions options;
    options.model = plotsim::FindModel("<kRovaNSeries>");
    plotsim::PlotterState sim;
    plotsim::StartPlotter(&sim, options);
    plotsim::BeginConnection(&sim);
    plotsim::FeedPlotter(&sim, job.data(), job.size());
    plotsim::EndConnection(&sim);
    plotsim::FinishPlotter(&sim);
    for (const plotsim::WireFlag& flag : sim.flags) ADD_FAILURE() << flag.kind << ": " << flag.text;
    ASSERT_EQ(sim.paths.size(), static_cast<size_t>(kColours));
    // Each cut is one square of 3 points a side: its corners 3 / 0.025 mm steps apart, closed.
    const double side = 3 * 0.35277777777777775 / 0.025;
    for (const plotsim::CutPath& path : sim.paths) {
        ASSERT_GE(path.points.size(), 5u);
        double left = 1e18, right = -1e18, low = 1e18, high = -1e18;
        for (const plotsim::Point& p : path.points) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            low = std::min(low, p.y), high = std::max(high, p.y);
        }
        EXPECT_NEAR(right - left, side, 1.0);
        EXPECT_NEAR(high - low, side, 1.0);
        EXPECT_NEAR(path.points.front().x, path.points.back().x, 1.0);
        EXPECT_NEAR(path.points.front().y, path.points.back().y, 1.0);
    }
    ExpectNothingLeft();
}

// The save dialog of the plots below: the path it answers, and for the
// first plot a pause at the dialog (it signals `ready`, then waits on `go`).
struct PausedSave {
    std::string path;
    int ready = -1, go = -1;
};
PausedSave& Save() {
    static PausedSave save;
    return save;
}
hostsdk::HostError PausingSave(const char*, const char*, char* path, size_t size) {
    if (Save().ready >= 0) {
        char byte = 'r';
        (void)!::write(Save().ready, &byte, 1);
        (void)!::read(Save().go, &byte, 1);
    }
    std::snprintf(path, size, "%s", Save().path.c_str());
    return 0;
}

// Two plots at once from one user-data folder (the drawing program started
// twice): the one that came second is told that another plot runs and makes
// nothing; the first writes its plot file whole, the bytes the same plot
// makes alone.
TEST_F(PlotJobTest, ASecondPlotFromTheSameFolderIsToldAndTheFirstIsWhole) {
    hostsdk::AIUserSuite user = *sAIUser;
    const hostsdk::AIUserSuite* saved = sAIUser;
    user.SaveFileDialog = PausingSave;
    sAIUser = &user;
    gSettings->outputToFile = 1;
    const std::string first = userData_.path() + "/first.dat", second = userData_.path() + "/second.dat";
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        Save() = {first, ready[1], go[0]};
        ::_exit(RunPlot() == 0 ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);  // the first plot holds the folder, at its save dialog

    Save() = {second};
    const int32_t refused = RunPlot();
    EXPECT_EQ(refused, PlotRunning);
    EXPECT_EQ(ErrorText(refused),
              "Another plot is running from this user's Plexant folder. Plot again when it has "
              "ended.");
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_FALSE(std::filesystem::exists(second + ".part"));
    ExpectNothingLeft();

    ASSERT_EQ(::write(go[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);

    // Once the first has ended the folder is free; the same plot alone makes the same bytes.
    ASSERT_EQ(RunPlot(), 0);
    const std::string alone = ReadFile(second);
    EXPECT_NE(alone.find("IN;"), std::string::npos);
    EXPECT_EQ(ReadFile(first), alone);
    sAIUser = saved;
}

TEST_F(PlotJobTest, TheOverSheetQuestionDeclinedDoesNothingAndAcceptedPlots) {
    if (!ShowOverSheetWarning(true)) GTEST_SKIP() << "this build's dialog manager is not there yet";
    AnswerCaution(false);
    EXPECT_EQ(RunPlot(), 0);
    EXPECT_EQ(Questions(), 1);
    EXPECT_TRUE(port_->calls.empty());
    ExpectNothingLeft();

    ClearCautions();
    AnswerCaution(true);
    AnswerAsAPlotter();
    EXPECT_EQ(RunPlot(), 0);
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(Connections().size(), 3u);

    // A hidden warning asks nothing.
    ShowOverSheetWarning(false);
    ClearCautions();
    port_ = &InstallFakePortLibrary();
    AnswerAsAPlotter();
    EXPECT_EQ(RunPlot(), 0);
    EXPECT_EQ(Questions(), 0);
    EXPECT_EQ(Connections().size(), 3u);
    ExpectNothingLeft();
}

TEST_F(PlotJobTest, ThePlotDialogsLayoutSizesEachTileAndIsPutBackAfterwards) {
    SetPlotLayoutProc(nullptr);
    MakeTiles({0, 1});
    static_cast<TileEntry*>(Model().tiles)[1].bounds = {10, 300, 110, 250};
    AnswerAsAPlotter();
    gSettings->copiesX = 2;
    gSettings->copiesY = 3;
    gSettings->scaleX = 200;
    const float height = gSettings->totalHeight;
    ASSERT_EQ(RunPlot(), 0);
    EXPECT_EQ(gSettings->selectionWidth, 100);
    EXPECT_EQ(gSettings->selectionHeight, 50);
    EXPECT_EQ(gSettings->totalHeight, height) << "the layout is put back";
    EXPECT_EQ(Connections().size(), 4u);
}

// A host call of the job fails on its nth call, for n = 1, 2, ... until the
// job makes fewer calls than n: every run ends in a named error, or in
// success with exactly the bytes of a job without the fault, and leaves
// nothing behind. A roll cutter's untiled job reads the entries' paths as
// they are; its tiled job makes the copies and groups the new-art and
// duplicate calls make.
struct HostFault {
    const char* call;
    bool tiled;
};
void PrintTo(const HostFault& fault, std::ostream* out) { *out << fault.call << (fault.tiled ? ", tiled" : ""); }

class PlotJobHostFault : public PlotJobTest, public ::testing::WithParamInterface<HostFault> {};

TEST_P(PlotJobHostFault, EveryFailureIsNamedAndLeavesNothingBehind) {
    const char* call = GetParam().call;
    if (GetParam().tiled) MakeTiles({1, 1});
    AnswerAsAPlotter();
    ASSERT_EQ(RunPlot(), 0);
    const std::vector<std::string> clean = Connections();
    int failed = 0;
    for (int nth = 1; nth <= 400; ++nth) {
        SCOPED_TRACE(::testing::Message() << call << " fails on call " << nth);
        port_ = &InstallFakePortLibrary();
        AnswerAsAPlotter();
        const int before = standin::CallCount(call);
        standin::FailCall(call, hostsdk::kOutOfMemoryError, nth);
        const int32_t code = RunPlot();
        const bool hit = standin::CallCount(call) - before >= nth;
        if (code == 0) {
            EXPECT_EQ(Connections(), clean) << "a failure reported as success";
        }
        failed += code != 0 ? 1 : 0;
        ExpectNothingLeft();
        if (!hit) {
            EXPECT_EQ(code, 0);
            break;
        }
    }
    EXPECT_GT(failed, 0);
}

INSTANTIATE_TEST_SUITE_P(Calls, PlotJobHostFault,
                         ::testing::Values(HostFault{"AI Layer Suite.InsertLayer", false},
                                           HostFault{"AI Layer Suite.DeleteLayer", false},
                                           HostFault{"AI Art Suite.NewArt", true},
                                           HostFault{"AI Art Suite.DuplicateArt", true},
                                           HostFault{"AI Path Suite.GetPathClosed", false},
                                           HostFault{"AI Path Suite.GetPathSegments", false},
                                           HostFault{"AI Block Suite.AllocateBlock", false}));

}  // namespace
}  // namespace plexant::testing
