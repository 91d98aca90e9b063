// A whole plot run as a user makes it: plotsim plays the plotter on a pty
// linked as COM1, plexhost runs this build's plug-in on a document with the
// preferences of a set-up plotter and a script, and the paths plotsim
// recorded come back in the order they were cut.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/plexhost_runner.h"
#include "support/plotsim_record.h"
#include "support/simulator_priority.h"

extern char** environ;

namespace plexant::testing {

// Variables set for the scope's life, then put back.
class EnvironmentFor {
public:
    explicit EnvironmentFor(std::vector<std::pair<std::string, std::string>> values) {
        for (auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            saved_.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~EnvironmentFor() {
        for (auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    EnvironmentFor(const EnvironmentFor&) = delete;
    EnvironmentFor& operator=(const EnvironmentFor&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The script lines that plot through the plot dialog after its actions
// (such as "set 31 50"): Plot, the parameter dialog's Plot, Close.
inline std::vector<std::string> PlotDialogScript(const std::vector<std::string>& actions) {
    std::vector<std::string> script;
    for (const std::string& action : actions) script.push_back("dialog \"Plexant Plot Dialog\" " + action);
    script.push_back("dialog \"Plexant Plot Dialog\" click 9");
    script.push_back("dialog \"Plexant Plot Param Dialog\" click 1");
    script.push_back("dialog \"Plexant Plot Dialog\" click 11");
    script.push_back("menu \"Plexant Plot\"");
    return script;
}

// Runs plexhost on the document with the script, the plotter `model`
// (a model key) set up on COM1 with Korvel-2, and plotsim answering there;
// what plotsim recorded. plexhost's output goes to *output when given;
// extraPreferences are further lines of the preference file ("Plexant51\tKey\ttype\tvalue"),
// userDataDir a per-user folder that outlives the run; plotsim's whole JSON
// record goes to *record when given. plotsimOptions are further options of
// plotsim, plexhostOptions of plexhost; with status given, plexhost's exit
// status goes there instead of being expected to be 0; plugin is another
// plug-in file than this build's (one beside other language files).
inline std::vector<RecordedPath> PlotThroughPlotsim(const std::string& name, const std::string& model,
                                                    const std::string& document, const std::vector<std::string>& script,
                                                    std::string* output = nullptr,
                                                    const std::vector<std::string>& extraPreferences = {},
                                                    const std::string& userDataDir = "", std::string* record = nullptr,
                                                    const std::vector<std::string>& plotsimOptions = {},
                                                    const std::string& plexhostOptions = "", int* status = nullptr,
                                                    const std::string& plugin = "") {
    namespace fs = std::filesystem;
    // A folder (and a port link) of this process's own: test processes run side by side.
    const fs::path work = fs::path(PLEXANT_BIN_DIR) / "plexhost_plot" /
                          (std::to_string(::getpid()) + "-ai" + std::to_string(PLEXANT_HOST_VERSION)) / name;
    fs::remove_all(work);
    fs::create_directories(work / "com");
    fs::create_directories(work / "config");
    fs::create_directories(work / "user");
    {
        std::ofstream prefs(work / "config" / "preferences.txt");
        prefs << "plexhost preferences 1\n"
              << "Plexant51\tPlotter\tstring\t" << model << "\n"
              << "Plexant51\tCommand\tstring\t<Korvel-2>\n"
              << "Plexant51\tPortType\tint\t0\n"
              << "Plexant51\tPort\tstring\tCOM1\n"
              << "Plexant51\tSetup\tbool\t1\n";
        for (const std::string& line : extraPreferences) prefs << line << "\n";
        std::ofstream lines(work / "plot.script");
        for (const std::string& line : script) lines << line << "\n";
    }
    const EnvironmentFor environment({{"PLEXANT_COM_DIR", (work / "com").string()},
                                      {"PLEXHOST_CONFIG_DIR", (work / "config").string()},
                                      {"PLEXANT_USER_DATA_DIR",
                                       userDataDir.empty() ? (work / "user").string() : userDataDir}});

    const std::string plotsim = std::string(PLEXANT_BIN_DIR) + "/plotsim";
    const std::string json = (work / "cut.json").string();
    std::vector<std::string> args = {plotsim, "--model", model, "--dialect", "korvel2", "--pty", "COM1",
                                     "--json", json, "--timeout", "3600", "--linger", "3600000"};
    args.insert(args.end(), plotsimOptions.begin(), plotsimOptions.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t sim = 0;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (work / "plotsim.out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_EQ(posix_spawn(&sim, plotsim.c_str(), &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    AnswerPromptly(sim);
    // plotsim's port link is there once it serves (however long a busy
    // machine takes to start it), unless it ended.
    int simStatus = 0;
    bool simEnded = false;
    while (!fs::exists(work / "com" / "COM1") && !simEnded) {
        simEnded = waitpid(sim, &simStatus, WNOHANG) == sim;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(simEnded) << name << ": plotsim ended before it served\n" << ReadFile((work / "plotsim.out").string());

    std::string text;
    const int exitStatus =
        RunPlexhost("--open '" + document + "' --script '" + (work / "plot.script").string() + "' " + plexhostOptions,
                    &text, plugin);
    if (status != nullptr) *status = exitStatus;
    else EXPECT_EQ(exitStatus, 0) << name << "\n" << text;
    if (!simEnded) {
        ::kill(sim, SIGTERM);
        waitpid(sim, &simStatus, 0);
    }
    EXPECT_TRUE(WIFEXITED(simStatus) && WEXITSTATUS(simStatus) == 0) << name;
    std::vector<RecordedPath> paths = ReadRecordedPaths(json);
    if (output != nullptr) *output = text;
    if (record != nullptr) *record = ReadFile(json);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    fs::remove(work.parent_path(), ignored);  // once empty
    return paths;
}

// The same, with plotsim's whole JSON record to *record.
inline std::vector<RecordedPath> PlotThroughPlotsim(const std::string& name, const std::string& model,
                                                    const std::string& document,
                                                    const std::vector<std::string>& script, std::string* output,
                                                    std::string* record) {
    return PlotThroughPlotsim(name, model, document, script, output, {}, "", record);
}

}  // namespace plexant::testing
