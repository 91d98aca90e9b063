// The plot job end to end against the plotter simulator run as its own
// program: a document of two layers with a cut condition each is analysed,
// collected and plotted in 2 x 2 copies over a pty and over TCP through the
// LAN port library; what the simulator recorded is the document's geometry
// at every copy's offset with each layer's tool and condition, and the same
// job written to the plot file is the same commands. A cancel, a plotter
// that drops the line, a silent one and a foreign one each end with one
// error shown by the caller, the line closed, no spool, and the document as
// it was before.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "conditions/condition_list.h"
#include "conditions/condition_params.h"
#include "engine/artwork_analysis.h"
#include "engine/output_buffer.h"
#include "engine/plot_files.h"
#include "engine/plot_job.h"
#include "engine/plot_job_state.h"
#include "engine/plotter_ports.h"
#include "engine/plotter_queries.h"
#include "host/document/document.h"
#include "host/files/room.h"
#include "os/library_loader.h"
#include "os/serial_port.h"
#include "plotter/plotter.h"
#include "shell/errors.h"
#include "shell/model_capabilities.h"
#include "support/document_fixture.h"
#include "support/files.h"
#include "support/progress_display.h"
#include "support/simulator_priority.h"
#include "support/temp_folder.h"

extern char** environ;

namespace plexant::testing {
namespace {

using testing::ReadFile;

constexpr double kStepsPerPoint = 0.35277777777777775 / 0.025;
constexpr double kCopyOffsetSteps = 4.0;  // 0.1 mm outside register-mark mode

// The simulator as a child process, with its outputs in a folder of its own.
class Simulator {
public:
    explicit Simulator(const std::string& folder) : folder_(folder) {}
    ~Simulator() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

    // Starts it with the arguments; false when it printed no address.
    bool Start(std::vector<std::string> args) {
        const std::string program = std::string(PLEXANT_BIN_DIR) + "/plotsim";
        args.insert(args.begin(), program);
        // The time-out and the linger only guard against a hang: on TCP it
        // ends once its connections have closed, on the pty when told to.
        pty_ = std::find(args.begin(), args.end(), "--pty") != args.end();
        args.insert(args.end(), {"--json", JsonPath(), "--timeout", "3600", "--linger", "3600000"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = folder_ + "/addr", err = folder_ + "/err";
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            pid_ = -1;
            return false;
        }
        AnswerPromptly(pid_);
        // It prints its address once it serves, however long a busy machine takes to start it.
        for (;;) {
            std::string text = ReadFile(out);
            if (const size_t end = text.find('\n'); end != std::string::npos) {
                address_ = text.substr(0, end);
                return true;
            }
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }

    // Once the job is over: on TCP waits for it to end by itself (every
    // connection closed); a pty cannot tell a close from a pause, so there
    // it is stopped and reads what had come in. Whether it ended cleanly.
    bool Ends() {
        if (pty_) ::kill(pid_, SIGTERM);
        int status = 0;
        const bool ended = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    const std::string& address() const { return address_; }
    std::string JsonPath() const { return folder_ + "/out.json"; }
    std::string Json() const { return ReadFile(JsonPath()); }
    std::string Errors() const { return ReadFile(folder_ + "/err"); }

private:
    std::string folder_;
    pid_t pid_ = -1;
    bool pty_ = false;
    std::string address_;
};

// The recorded paths or commands of one connection (-1: of all of them), as
// the JSON lines without their connection number, in order. A pty has no
// connections of its own: the simulator may see two quick ones as one.
std::vector<std::string> RecordLines(const std::string& json, const char* key, int connection) {
    std::vector<std::string> lines;
    const std::string prefix = "{\"connection\": ";
    const std::string section = "\"" + std::string(key) + "\": [";
    size_t at = json.find(section);
    if (at == std::string::npos) return lines;
    const size_t end = json.find("\n  ]", at);
    std::istringstream in(json.substr(at, end - at));
    std::string text;
    while (std::getline(in, text)) {
        const size_t open = text.find(prefix);
        if (open == std::string::npos) continue;
        const size_t digits = open + prefix.size();
        size_t tail = digits;
        while (tail < text.size() && std::isdigit(static_cast<unsigned char>(text[tail]))) ++tail;
        const size_t close = text.rfind('}');
        if (tail == digits || text.compare(tail, 2, ", ") != 0 || close == std::string::npos || close < tail + 2)
            continue;
        if (connection < 0 || std::stoi(text.substr(digits, tail - digits)) == connection)
            lines.push_back(text.substr(tail + 2, close - tail - 2));
    }
    return lines;
}

int JsonCount(const std::string& json, const char* key) {
    const std::string name = "\"" + std::string(key) + "\": ";
    const size_t at = json.find(name);
    return at == std::string::npos ? -1 : std::atoi(json.c_str() + at + name.size());
}

// The document: a rectangle and a triangle on "Vinyl", a rectangle on "Film".
const char* const kArt = R"(<g inkscape:groupmode="layer" inkscape:label="Film">
      <rect x="150" y="60" width="40" height="25" fill="none" stroke="#000000"/>
    </g>
    <g inkscape:groupmode="layer" inkscape:label="Vinyl">
      <rect x="20" y="20" width="60" height="40" fill="none" stroke="#000000"/>
      <path d="M 90 100 L 130 100 L 110 70 Z" fill="none" stroke="#000000"/>
    </g>)";

// Per layer: its polygons (host points, y up), tool name and number, and speed.
struct Separation {
    const char* layer;
    std::vector<std::vector<hostsdk::RealPoint>> polygons;
    const char* toolName;
    int tool;
    double speed;
};
const std::vector<Separation>& Separations() {
    // The SVG's 400-point page: host y = 400 - SVG y.
    static const std::vector<Separation> separations = {
        {"Vinyl", {{{20, 380}, {80, 380}, {80, 340}, {20, 340}}, {{90, 300}, {130, 300}, {110, 330}}}, "CT2", 3, 10},
        {"Film", {{{150, 340}, {190, 340}, {190, 315}, {150, 315}}}, "CT1", 1, 30},
    };
    return separations;
}

class PlotJobEndToEnd : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        if (HasFatalFailure()) return;
        ::setenv("PLEXANT_COM_DIR", folder_.path().c_str(), 1);
        SettingsBlock& s = *gSettings;
        s.openPath = s.lineWidth = s.otherCheck = s.dispLayerOnly = 0;
        Model().plotSelectionOnly = 0;
        std::snprintf(s.plotter, sizeof s.plotter, "<kRovaNSeries>");
        std::snprintf(s.command, sizeof s.command, "<Korvel-2>");
        std::snprintf(s.stepSize, sizeof s.stepSize, "0.025mm");
        std::snprintf(s.approximation, sizeof s.approximation, "<kLineApproximation>");
        std::snprintf(s.port, sizeof s.port, "COM3");
        s.originOnLeft = 1;
        s.outputToFile = s.previewOutput = 0;
        s.separation = 1;
        s.sortFlg = 1;
        s.sortType = 1;
        s.tomboState = s.tomboReverseMode = s.tomboIDAuthenticateMode = s.midMarkPairCount = 0;
        s.sheetFeed = s.autoCut = s.autoCutLineCut = s.headMove = 0;
        s.rotation = s.mirror = s.frame = 0;
        s.scaleX = s.scaleY = 100;
        s.copiesX = s.copiesY = 2;
        s.horizontalSpace = 10;
        s.verticalSpace = 5;
        s.originX = 0;
        s.originY = 15;
        s.sheetWidth = 2000;
        s.sheetHeight = 1000;
        MakeConditions();

        Load(kArt);
        before_ = standin::WriteSvg(standin::CurrentDocument());
        ASSERT_EQ(AnalyzeArtwork(), 0);
        ASSERT_EQ(Model().layerCount, 2);
        AssignLayerConditions();
        hostsdk::RealRect bounds{};
        PlotBounds(&bounds);
        bounds_ = bounds;
        s.selectionWidth = bounds.right - bounds.left;
        s.selectionHeight = bounds.top - bounds.bottom;
        s.totalWidth = 2 * s.selectionWidth + s.horizontalSpace;
        s.totalHeight = 2 * s.selectionHeight + s.verticalSpace;
        ClearCautions();
    }

    void TearDown() override {
        CancelProgressAfter(0);
        DiscardPlotFile();
        CloseSpool();
        ResetOutputBuffer();
        CloseSerialPort();
        if (gSettings != nullptr) {
            const LibraryLoader& loader = CurrentLibraryLoader();
            if (gPortLibraries.usbModule != nullptr) loader.Free(gPortLibraries.usbModule);
            if (gPortLibraries.lanModule != nullptr) loader.Free(gPortLibraries.lanModule);
            gPortLibraries = PortLibraryTable{};
            for (int i = 0; i < kConditionListCount; ++i) FreeConditionList(i);
        }
        ::unsetenv("PLEXANT_COM_DIR");
        DocumentTest::TearDown();
    }

    // List 0 (the Rova family's) with one condition per layer.
    static void MakeConditions() {
        const int list = ConditionListIndex(gSettings->plotter);
        SetCurrentConditionListIndex(list);
        FreeConditionList(list);
        ASSERT_EQ(NewConditionList(list), 0);
        gSettings->cutConditionType = 1;
        gSettings->layerAssignMode = 1;
        for (const Separation& separation : Separations()) {
            const int entry = ConditionCount(list);
            ASSERT_EQ(AddConditionWithDefaults(list, entry, separation.layer), 0);
            ASSERT_EQ(WriteConditionElementText(list, entry, 0, CondScopePerRow, "Tool", separation.toolName),
                      0);
            char speed[32];
            std::snprintf(speed, sizeof speed, "%g", separation.speed);
            ASSERT_EQ(WriteConditionElementText(list, entry, 0, CondScopePerRow, "Speed", speed), 0);
        }
    }

    // Each layer entry is cut with the condition of the layer's name.
    static void AssignLayerConditions() {
        for (int e = 0; e < Model().layerCount; ++e) {
            LayerEntry& entry = LayerAt(e);
            const std::string title(entry.title, strnlen(entry.title, sizeof entry.title));
            std::snprintf(entry.assignedName, sizeof entry.assignedName, "%s",
                          title.substr(0, sizeof entry.assignedName - 1).c_str());
        }
    }

    void UseSerial() { gSettings->portType = SerialPortType; }
    void UseLan(const std::string& address) {
        gSettings->portType = LanPortType;
        gSettings->ipAddressCheck = 1;
        std::snprintf(gSettings->ipAddress, sizeof gSettings->ipAddress, "%s", address.c_str());
        std::snprintf(gSettings->lanPort, sizeof gSettings->lanPort, "%s", address.c_str());
    }

    // Starts the simulator on a pty linked as COM3, or on TCP.
    // On TCP it ends when that many connections have closed, on the pty
    // when the line has been closed for a while.
    bool StartSimulator(Simulator* sim, bool serial, int connections, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--model", "<kRovaNSeries>"};
        if (serial) {
            args.insert(args.end(), {"--pty", "COM3"});
        } else {
            args.insert(args.end(), {"--tcp", "0", "--connections", std::to_string(connections)});
        }
        args.insert(args.end(), more.begin(), more.end());
        if (!sim->Start(args)) return false;
        if (serial)
            UseSerial();
        else
            UseLan(sim->address());
        return true;
    }

    // What the caller of the job does: a cancel is silent, anything else shown.
    static void Report(int32_t code) {
        if (code != 0 && code != UserCanceled) ReportError(code);
    }
    static int ErrorsShown() {
        int count = 0;
        for (const standin::Alert& alert : standin::Alerts()) count += alert.kind == "error" ? 1 : 0;
        return count;
    }
    static std::string LastError() {
        for (auto it = standin::Alerts().rbegin(); it != standin::Alerts().rend(); ++it)
            if (it->kind == "error") return it->text;
        return "";
    }
    static std::string ErrorText(int32_t code) {
        char text[1024];
        FormatErrorText(code, text, sizeof text);
        return text;
    }

    // After the job and the plot dialog's release of the model: no spool,
    // no open line, and the document as it was.
    void ExpectDocumentAsBefore() {
        std::string spool;
        ASSERT_EQ(SpoolFolderFile(kSpoolFileName, &spool), 0);
        EXPECT_FALSE(std::filesystem::exists(spool));
        EXPECT_EQ(gPlotJob.spoolFile, nullptr);
        EXPECT_EQ(gPlotJob.plotLayer, nullptr);
        EXPECT_EQ(gPortLibraries.serial, nullptr);
        ASSERT_EQ(FreeCollectedArtwork(), 0);
        EXPECT_EQ(standin::WriteSvg(standin::CurrentDocument()), before_);
    }

    // The simulator's paths against the document: every polygon of every
    // separation once per copy, at the copy's offset, closed, with the
    // separation's tool and speed.
    void ExpectGeometry(const plotsim::PlotterState& state) {
        const SettingsBlock& s = *gSettings;
        const double pitchX = s.selectionWidth * s.scaleX / 100.0 + s.horizontalSpace;
        const double pitchY = s.selectionHeight * s.scaleY / 100.0 + s.verticalSpace;
        std::vector<bool> used(state.paths.size(), false);
        for (const Separation& separation : Separations()) {
            for (const auto& polygon : separation.polygons) {
                for (int row = 0; row < s.copiesY; ++row) {
                    for (int column = 0; column < s.copiesX; ++column) {
                        std::vector<plotsim::Point> expected;
                        for (const hostsdk::RealPoint& p : polygon) {
                            expected.push_back({(p.h - bounds_.left + s.originX + column * pitchX) * kStepsPerPoint +
                                                    kCopyOffsetSteps,
                                                (p.v - bounds_.bottom + s.originY + row * pitchY) * kStepsPerPoint +
                                                    kCopyOffsetSteps});
                        }
                        SCOPED_TRACE(::testing::Message() << separation.layer << " copy " << row << "," << column
                                                          << " at " << expected[0].x << "," << expected[0].y);
                        const int found = FindPath(state, expected, &used);
                        ASSERT_GE(found, 0) << "not recorded";
                        const plotsim::CutPath& path = state.paths[static_cast<size_t>(found)];
                        EXPECT_EQ(path.tool.value_or(-1), separation.tool);
                        ASSERT_EQ(path.condition.count("VS"), 1u);
                        EXPECT_EQ(path.condition.at("VS").at(0), separation.speed);
                    }
                }
            }
        }
        for (size_t k = 0; k < used.size(); ++k) EXPECT_TRUE(used[k]) << "path " << k << " is not in the document";
    }

    // The unused recorded path that runs through the polygon's corners (any
    // start, either direction) and back to its start.
    static int FindPath(const plotsim::PlotterState& state, const std::vector<plotsim::Point>& corners,
                        std::vector<bool>* used) {
        const auto near = [](const plotsim::Point& a, const plotsim::Point& b) {
            return std::fabs(a.x - b.x) < 0.05 && std::fabs(a.y - b.y) < 0.05;
        };
        const size_t n = corners.size();
        for (size_t k = 0; k < state.paths.size(); ++k) {
            const std::vector<plotsim::Point>& points = state.paths[k].points;
            if ((*used)[k] || points.size() != n + 1 || !near(points.front(), points.back())) continue;
            for (size_t start = 0; start < n; ++start) {
                for (int direction : {1, -1}) {
                    bool all = true;
                    for (size_t i = 0; i < n && all; ++i) {
                        const size_t c = (start + n + static_cast<size_t>(direction) * i) % n;
                        all = near(points[i], corners[c]);
                    }
                    if (all) {
                        (*used)[k] = true;
                        return static_cast<int>(k);
                    }
                }
            }
        }
        return -1;
    }

    // The job once more into the plot file; its bytes.
    std::string PlotToFile() {
        gSettings->outputToFile = 1;
        gSettings->previewOutput = 1;
        EXPECT_EQ(RunPlot(), 0);
        gSettings->outputToFile = gSettings->previewOutput = 0;
        return ReadFile(gSettings->previewFilePath);
    }

    void PlotsWithCopies(bool serial) {
        Simulator sim(folder_.path());
        ASSERT_TRUE(StartSimulator(&sim, serial, 3)) << sim.Errors();
        ASSERT_EQ(RunPlot(), 0);
        ASSERT_TRUE(sim.Ends()) << sim.Errors();
        EXPECT_EQ(ErrorsShown(), 0);
        const std::string json = sim.Json();
        if (!serial) {
            EXPECT_EQ(JsonCount(json, "connections"), 3);
        }
        EXPECT_NE(json.find("\"flags\": [\n  ]"), std::string::npos) << json.substr(json.find("\"flags\""));

        // The same job into the plot file, fed to a simulator of our own.
        const std::string file = PlotToFile();
        plotsim::PlotterState state;
        plotsim::SimOptions options;
        options.model = plotsim::FindModel("<kRovaNSeries>");
        plotsim::StartPlotter(&state, options);
        plotsim::BeginConnection(&state);
        plotsim::FeedPlotter(&state, file.data(), file.size());
        plotsim::EndConnection(&state);
        plotsim::FinishPlotter(&state);
        const std::string fileJson = plotsim::RecordJson(state);
        EXPECT_EQ(JsonCount(json, "bytes"), static_cast<int>(std::strlen("OI;ZI;OH;") + file.size()));
        // The plotter got the queries, then exactly the commands of the file.
        std::vector<std::string> commands = RecordLines(json, "commands", -1);
        const std::vector<std::string> queries = {"\"name\": \"OI\", \"params\": []",
                                                  "\"name\": \"ZI\", \"params\": []",
                                                  "\"name\": \"OH\", \"params\": []"};
        ASSERT_GE(commands.size(), queries.size());
        EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 3), queries);
        commands.erase(commands.begin(), commands.begin() + 3);
        EXPECT_EQ(commands, RecordLines(fileJson, "commands", -1));
        EXPECT_EQ(RecordLines(json, "paths", -1), RecordLines(fileJson, "paths", -1));
        ASSERT_EQ(state.paths.size(), 12u);
        ExpectGeometry(state);
        ExpectDocumentAsBefore();
    }

    TempFolder folder_{"plexant-e2e"};
    std::string before_;
    hostsdk::RealRect bounds_{};
};

TEST_F(PlotJobEndToEnd, CopiesOfBothSeparationsReachThePlotterOverAPty) { PlotsWithCopies(true); }

TEST_F(PlotJobEndToEnd, CopiesOfBothSeparationsReachThePlotterOverTcp) { PlotsWithCopies(false); }

TEST_F(PlotJobEndToEnd, EveryFailureShowsOneErrorClosesTheLineAndLeavesTheDocument) {
    const struct {
        const char* name;
        bool serial;
        int connections;  // the simulator ends when they are closed: the line was closed
        std::vector<std::string> options;
        int cancelAfter;
        int32_t copies;  // across and along: enough bytes that the sending sees the line go
        int32_t code;
    } cases[] = {
        {"cancel in the plot data", true, 0, {}, 2, 2, UserCanceled},
        {"cancel in the plot data", false, 2, {}, 2, 2, UserCanceled},
        {"pty dropped mid-job", true, 0, {"--disconnect-after", "2000"}, 0, 20, kWinIoDevice},
        {"TCP dropped mid-job", false, 3, {"--disconnect-after", "2000"}, 0, 20, kWinIoDevice},
        // The whole job is written before the plotter drops the line: the close sees it.
        {"pty dropped after the last write", true, 0, {"--disconnect-after", "40"}, 0, 2, kWinIoDevice},
        {"TCP dropped after the last write", false, 3, {"--disconnect-after", "40"}, 0, 2, kWinIoDevice},
        {"silent plotter", true, 0, {"--no-reply"}, 0, 2, ReadTimeOver},
        {"foreign plotter", false, 1, {"--oi-reply", "HELLO"}, 0, 2, ForeignPlotter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.serial ? " (pty)" : " (TCP)"));
        Simulator sim(folder_.path());
        ASSERT_TRUE(StartSimulator(&sim, c.serial, c.connections, c.options)) << sim.Errors();
        ClearCautions();
        gSettings->copiesX = gSettings->copiesY = c.copies;
        CancelProgressAfter(c.cancelAfter);
        const int32_t code = RunPlot();
        CancelProgressAfter(0);
        EXPECT_EQ(ErrorsShown(), 0) << "the job itself shows nothing";
        Report(code);
        if (c.code == UserCanceled) {
            EXPECT_EQ(code, UserCanceled);
            EXPECT_EQ(ErrorsShown(), 0);
        } else if (c.code == kWinIoDevice) {
            // The line goes down while bytes go out: the write or its flush fails.
            EXPECT_NE(code, 0);
            EXPECT_STREQ(ErrorMessageKey(code), "<kPlotOutErrorMsg>") << code;
            EXPECT_EQ(ErrorsShown(), 1);
        } else {
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(ErrorsShown(), 1);
            EXPECT_EQ(LastError(), ErrorText(c.code));
        }
        EXPECT_TRUE(sim.Ends()) << sim.Errors();
        const std::string json = sim.Json();
        if (!c.serial) {
            EXPECT_EQ(JsonCount(json, "connections"), c.connections);
        }
        if (c.code != kWinIoDevice) {
            EXPECT_EQ(json.find("\"name\": \"PD\""), std::string::npos) << "nothing cut";
        }
        ExpectDocumentAsBefore();
        // The model again for the next case.
        Load(kArt);
        ASSERT_EQ(AnalyzeArtwork(), 0);
        AssignLayerConditions();
    }
}

TEST_F(PlotJobEndToEnd, APlotterThatAnswersLateDoesNotAnswerItIsNotForeign) {
    // Every answer 2.5 s late, past the 1.5 s read time-out, on a pty that keeps them across connections. The
    // area query the plot dialog makes as it opens gets nothing; its answer then lands in the identity check's
    // first read, and each later answer in a read after the one that waited for it. Whichever read an answer
    // lands in, no step is a second short of its time-out.
    Simulator sim(folder_.path());
    ASSERT_TRUE(StartSimulator(&sim, true, 0, {"--late-reply", "2500"})) << sim.Errors();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_EQ(QueryCuttingArea(&x1, &y1, &x2, &y2), ReadTimeOver);
    EXPECT_EQ(CheckPlotterIdentity(), ReadTimeOver);
    EXPECT_EQ(gPortLibraries.serial, nullptr);
}

}  // namespace
}  // namespace plexant::testing
