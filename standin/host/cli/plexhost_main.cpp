// plexhost: the command-line host. Loads a plug-in, plays the host version
// its file name names, sends it the messages of a session (start-up, a menu
// command, unload and reload, shut-down), prints every result and alert,
// and checks at the end that the plug-in released every suite and freed
// every block. The preference store is read from the configuration folder
// at the start and written back at the end; progress shows as one line.
//
//   plexhost [--plugin FILE] [--open DOC.svg] [--script FILE] [--save OUT.svg]
//            [--config DIR] [--locale NAME] [--preference PREFIX KEY TYPE VALUE]...
//            [--print-dialogs] [--help]
//
// --open and --save take SVG, or gzip-compressed SVG (.svgz); --save
// compresses when the name ends in .svgz. --help (-h) prints the usage and
// exits 0.
// --config: the configuration folder (default $PLEXHOST_CONFIG_DIR, else
// $XDG_CONFIG_HOME/plexhost, else ~/.config/plexhost).
// --locale: the host's locale, such as ja_JP (default en_US).
// --preference: sets one entry of the store after it is read, as the user or
// an earlier session would have left it; TYPE is bool, int, real, string,
// block, point or rect, and VALUE is written as the store's file writes it.
//
// A first run with none of PLEXHOST_CONFIG_DIR, PLEXANT_USER_DATA_DIR and
// PLEXANT_COM_DIR set (and no --config) prints once, before the session,
// the folders the host and the plug-in use: the first run is when the
// preference store has not been written yet.
//
// Exit status: 0 clean; 1 the plug-in reported an error or left suites or
// blocks behind, a scripted dialog action could not run or no dialog took
// it, or the preference store or the --save document could not be saved; 2
// a bad command line, an --open document that cannot be read, or a plug-in
// that does not load.
//
// Divisions: the command line (options, usage, the plug-in's host version); the
// session (messages, results, script lines); the progress line; the balance of
// suites and blocks at the end; the folders of a first run; Run; the process
// heap and main.
#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "host/dialogs/room.h"
#include "host/document/room.h"
#include "host/face/standin_host.h"
#include "host/files/room.h"
#include "host/plugins/room.h"
#include "host/runtime/room.h"
#include "room.h"


namespace {

namespace fs = std::filesystem;

constexpr int kExitClean = 0;
constexpr int kExitPluginError = 1;
constexpr int kExitBadCommandLine = 2;

constexpr const char* kDefaultPlugin = "OrventoPlexantAI15.so";
constexpr int32_t kDefaultHostMajor = 19;

// ---- The command line ---------------------------------------------------------------

struct CommandLine {
    std::string plugin;  // empty: the default beside plexhost
    std::string open;
    std::string script;
    std::string save;
    std::string config;  // empty: the default configuration folder
    std::string locale;  // empty: the host's default
    bool printDialogs = false;  // --print-dialogs: every dialog with its items as it ends
    bool help = false;          // --help: the usage on standard output, and nothing run
    struct Preference {
        std::string prefix, key;
        standin::PreferenceValue value;
    };
    std::vector<Preference> preferences;  // --preference, in command-line order
};

void Usage(std::FILE* to = stderr) {
    std::fputs(
        "usage: plexhost [--plugin FILE] [--open DOC.svg] [--script FILE] [--save OUT.svg] [--config DIR]\n"
        "                [--locale NAME] [--preference PREFIX KEY TYPE VALUE]... [--print-dialogs] [-h|--help]\n",
        to);
}

// False with a reason for an unknown option or a missing argument.
bool ParseCommandLine(int argc, char** argv, CommandLine* line, std::string* error) {
    const std::map<std::string, std::string CommandLine::*> options{
        {"--plugin", &CommandLine::plugin},
        {"--open", &CommandLine::open},
        {"--script", &CommandLine::script},
        {"--save", &CommandLine::save},
        {"--config", &CommandLine::config},
        {"--locale", &CommandLine::locale},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--print-dialogs") {
            line->printDialogs = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            line->help = true;
            return true;
        }
        if (arg == "--preference") {
            if (i + 4 >= argc) {
                *error = arg + " needs PREFIX KEY TYPE VALUE";
                return false;
            }
            CommandLine::Preference preference{argv[i + 1], argv[i + 2], {}};
            std::string why = "the prefix and the key must not be empty";
            if (preference.prefix.empty() || preference.key.empty() ||
                !standin::ParsePreferenceValue(argv[i + 3], argv[i + 4], &preference.value, &why)) {
                *error = arg + " " + argv[i + 1] + " " + argv[i + 2] + ": " + why;
                return false;
            }
            line->preferences.push_back(std::move(preference));
            i += 4;
            continue;
        }
        auto it = options.find(arg);
        if (it == options.end()) {
            *error = (arg.starts_with("-") ? "unknown option " : "unexpected argument ") + arg;
            return false;
        }
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            *error = arg + " needs an argument";
            return false;
        }
        line->*(it->second) = argv[++i];
    }
    return true;
}

// The host major version a plug-in file is built for: the number that ends
// its name without the extension (OrventoPlexantAI15.so -> 15).
int32_t HostVersionOfPlugin(const fs::path& plugin) {
    const std::string stem = plugin.stem().string();
    size_t start = stem.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(stem[start - 1]))) --start;
    const std::string digits = stem.substr(start);
    if (digits.empty() || digits.size() > 4) return kDefaultHostMajor;
    return static_cast<int32_t>(std::stoi(digits));
}

// "0", or "1396855396 ('S!Fd')" for a code whose four bytes are printable.
std::string DescribeResult(int32_t code) {
    std::string text = std::to_string(code);
    const auto bits = static_cast<uint32_t>(code);
    std::string fourcc;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<unsigned char>(bits >> shift);
        if (c < 0x20 || c > 0x7e) return text;
        fourcc += static_cast<char>(c);
    }
    return text + " ('" + fourcc + "')";
}

// ---- The session --------------------------------------------------------------------

class Session {
public:
    explicit Session(hostsdk::PluginMainProc main) : main_(main) {}

    // Sends one message, keeps the globals slot the plug-in leaves in it and
    // prints the result. Returns the result.
    template <class Message>
    int32_t Send(const char* caller, const char* selector, Message* message, hostsdk::MessageData* header) {
        header->globals = globals_;
        int32_t result = 0;
        try {
            result = main_(caller, selector, message);
        } catch (...) {
            std::fprintf(stderr, "plexhost: %s / %s: an exception left PluginMain\n", caller, selector);
            pluginFailed_ = true;
            return -1;
        }
        globals_ = header->globals;
        std::printf("%s / %s -> %s\n", caller, selector, DescribeResult(result).c_str());
        std::fflush(stdout);
        if (result != 0) pluginFailed_ = true;
        return result;
    }

    int32_t SendBasic(const char* caller, const char* selector) {
        hostsdk::MessageData message = standin::NewMessageData(globals_);
        return Send(caller, selector, &message, &message);
    }

    int32_t SendMenu() {
        // A routed command: no item of the plug-in's own is chosen.
        hostsdk::MenuMessage message{standin::NewMessageData(globals_), nullptr};
        return Send(hostsdk::kCallerMenu, hostsdk::kSelectorGo, &message, &message.d);
    }

    // Runs the script's actions in order; a menu item or notifier that is not
    // there fails the run.
    void Run(const std::vector<standin::ScriptLine>& script) {
        for (const standin::ScriptLine& action : script) {
            int32_t result = 0;
            int delivered = 1;
            if (action.verb == "dialog") {
                // For an open palette at once; otherwise for the dialog the following commands open.
                std::string error;
                standin::DialogLine what = standin::DialogLine::Queued;
                const bool done = standin::RunDialogLine(action.argument, &what, &error);
                if (what == standin::DialogLine::Ran) {
                    std::printf("dialog %s -> %s\n", action.argument.c_str(), done ? "done" : error.c_str());
                    std::fflush(stdout);
                }
                if (!done) {
                    std::fprintf(stderr, "plexhost: script line %d: %s\n", action.number, error.c_str());
                    scriptFailed_ = true;
                }
                continue;
            }
            if (action.verb == "busy") {
                // A press on a window of the plug-in, or its picture, while the next commands keep it busy.
                if (action.file.empty()) standin::PressWhileBusy(action.argument, action.item, action.look);
                else standin::SnapshotWhileBusy(action.argument, action.file, action.look);
                continue;
            }
            if (standin::RunAnswerLine(action)) continue;
            if (action.verb == "tool") {
                RunTool(action);
                continue;
            }
            if (action.verb == "view") {
                standin::SetDocumentView(action.zoom, action.x, action.y);
                std::printf("view %g at %g,%g\n", action.zoom, action.x, action.y);
                std::fflush(stdout);
                continue;
            }
            if (action.verb == "annotate") {
                Annotate(action);
                continue;
            }
            if (action.verb == "select") {
                std::string error;
                const bool done = standin::RunSelectLine(action, &error);
                std::printf("select %s -> %s\n", action.argument.c_str(), done ? "done" : error.c_str());
                std::fflush(stdout);
                if (!done) scriptFailed_ = true;
                continue;
            }
            if (action.verb == "menu") {
                result = standin::DeliverMenuCommand(main_, action.argument);
                delivered = result == standin::kMenuCommandNotFound || result == standin::kMenuCommandDisabled ? 0 : 1;
            } else {
                result = standin::FireNotifier(main_, action.argument, &delivered);
            }
            if (action.verb == "notify") {
                // A broadcast nobody listens to is no failure.
                std::printf("notify %s -> %d notifier(s), %s\n", action.argument.c_str(), delivered,
                            DescribeResult(result).c_str());
                std::fflush(stdout);
                if (result != 0) pluginFailed_ = true;
                continue;
            }
            std::printf("menu %s -> %s\n", action.argument.c_str(),
                        delivered ? DescribeResult(result).c_str() : "not delivered");
            std::fflush(stdout);
            if (delivered == 0) {
                std::fprintf(stderr, "plexhost: script line %d: nothing took %s %s\n", action.number,
                             action.verb.c_str(), action.argument.c_str());
                scriptFailed_ = true;
            } else if (result != 0) {
                pluginFailed_ = true;
            }
        }
    }

    // A message the plug-in answered non-zero, or one it threw out of.
    bool pluginFailed() const { return pluginFailed_; }
    // A script line the host could not carry out, or that nothing took.
    bool scriptFailed() const { return scriptFailed_; }

private:
    // A tool line: the choice messages, or a point event to the tool (chosen
    // first when it is not, as the user clicks a tool before using it).
    void RunTool(const standin::ScriptLine& action) {
        int delivered = 0;
        int32_t result = 0;
        const std::string& name = action.argument;
        if (action.action == "select" || action.action == "reselect" || action.action == "deselect") {
            const standin::ToolChoice choice = action.action == "select"     ? standin::ToolChoice::Select
                                               : action.action == "reselect" ? standin::ToolChoice::Reselect
                                                                             : standin::ToolChoice::Deselect;
            result = standin::ChooseTool(main_, name, choice, &delivered);
        } else {
            if (standin::CurrentToolName() != name)
                result = standin::ChooseTool(main_, name, standin::ToolChoice::Select);
            const auto send = [&](const char* selector) {
                if (result == 0) {
                    result = standin::SendToolEvent(main_, name, selector, action.x, action.y);
                    if (result != standin::kMenuCommandNotFound) ++delivered;
                }
            };
            if (action.action == "track") send(hostsdk::kSelectorTrackCursor);
            if (action.action == "down" || action.action == "click") send(hostsdk::kSelectorMouseDown);
            if (action.action == "up" || action.action == "click") send(hostsdk::kSelectorMouseUp);
        }
        if (result == standin::kMenuCommandNotFound) {
            std::printf("tool %s %s -> not delivered\n", name.c_str(), action.action.c_str());
            std::fprintf(stderr, "plexhost: script line %d: no tool is named %s\n", action.number, name.c_str());
            scriptFailed_ = true;
        } else {
            // After a track, the cursor the plug-in chose (0: the host's).
            const std::string cursor =
                action.action == "track" ? ", cursor " + std::to_string(standin::PluginCursor()) : "";
            std::printf("tool %s %s -> %s%s\n", name.c_str(), action.action.c_str(), DescribeResult(result).c_str(),
                        cursor.c_str());
            if (result != 0) pluginFailed_ = true;
        }
        std::fflush(stdout);
    }

    // An annotate line: the view with every active annotation, saved as PNG,
    // and the drawer calls it took printed.
    void Annotate(const standin::ScriptLine& action) {
        standin::ClearAnnotationDrawLog();
        int drew = 0;
        const standin::Picture picture = standin::AnnotateView(main_, &drew);
        const bool saved = picture.SavePng(action.argument);
        std::printf("annotate %s -> %d annotator(s), %zu drawing call(s)%s\n", action.argument.c_str(), drew,
                    standin::AnnotationDrawLog().size(), saved ? "" : ", not saved");
        for (const std::string& call : standin::AnnotationDrawLog()) std::printf("  draw: %s\n", call.c_str());
        std::fflush(stdout);
        if (!saved) {
            std::fprintf(stderr, "plexhost: script line %d: cannot write %s\n", action.number, action.argument.c_str());
            scriptFailed_ = true;
        }
    }

    hostsdk::PluginMainProc main_;
    void* globals_ = nullptr;  // the host's globals slot for this plug-in
    bool pluginFailed_ = false;
    bool scriptFailed_ = false;
};

// ---- The progress line --------------------------------------------------------------

// Prints the host's progress display: one line rewritten in place on a
// terminal; elsewhere a line for every change of text or whole percent.
class ProgressPrinter {
public:
    ProgressPrinter() : terminal_(::isatty(::fileno(stdout)) != 0) {}

    void Show(const standin::ProgressState& progress) {
        if (!progress.shown) {
            if (terminal_ && open_) std::fputs("\n", stdout);
            open_ = false;
            lastText_.clear();
            lastPercent_ = -1;
            std::fflush(stdout);
            return;
        }
        const int percent = progress.total > 0
            ? static_cast<int>(100.0 * std::clamp(progress.done, 0, progress.total) / progress.total) : 0;
        if (open_ && progress.text == lastText_ && percent == lastPercent_) return;
        std::printf(terminal_ ? "\rprogress: %s %3d%%\x1b[K" : "progress: %s %d%%\n", progress.text.c_str(), percent);
        std::fflush(stdout);
        open_ = true;
        lastText_ = progress.text;
        lastPercent_ = percent;
    }

private:
    bool terminal_;
    bool open_ = false;
    std::string lastText_;
    int lastPercent_ = -1;
};

// ---- The balance of suites and blocks -----------------------------------------------

// Suite acquisitions still held, by suite, from the request log.
std::map<std::pair<std::string, int32_t>, int> HeldSuites() {
    std::map<std::pair<std::string, int32_t>, int> held;
    for (const auto& request : standin::SuiteRequests()) {
        if (!request.granted) continue;
        held[{request.name, request.version}] += request.acquire ? 1 : -1;
    }
    std::erase_if(held, [](const auto& entry) { return entry.second == 0; });
    return held;
}

std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// Prints the balance of suites and blocks; false when something was left.
bool Summarize() {
    int acquired = 0;
    int released = 0;
    for (const auto& request : standin::SuiteRequests()) {
        if (request.granted) ++(request.acquire ? acquired : released);
    }
    const int outstanding = standin::OutstandingAcquisitions();
    const std::vector<std::string> named = standin::LiveNamedBlocks();
    const int hostBlocks = standin::LiveHostBlockCount();
    const int ports = standin::LiveDrawPortCount();

    std::printf("suites acquired: %d, released: %d, outstanding: %d\n", acquired, released, outstanding);
    std::printf("live named blocks: %zu%s\n", named.size(),
                named.empty() ? "" : (" (" + Join(named) + ")").c_str());
    std::printf("live host blocks: %d\n", hostBlocks);
    std::fflush(stdout);

    bool clean = true;
    if (outstanding != 0) {
        std::vector<std::string> held;
        for (const auto& [key, count] : HeldSuites()) {
            held.push_back("\"" + key.first + "\" version " + std::to_string(key.second) + " x" +
                           std::to_string(count));
        }
        std::fprintf(stderr, "plexhost: suites not released: %s\n", Join(held).c_str());
        clean = false;
    }
    if (!named.empty() || hostBlocks != 0) {
        std::fprintf(stderr, "plexhost: blocks not freed: %zu named, %d host\n", named.size(), hostBlocks);
        clean = false;
    }
    if (ports != 0) {
        std::fprintf(stderr, "plexhost: draw ports not disposed: %d\n", ports);
        clean = false;
    }
    if (standin::HeldPluginCount() != 0 || standin::AppContextDepth() != 0) {
        std::fprintf(stderr, "plexhost: plug-in holds not released: %d, application contexts not popped: %d\n",
                     standin::HeldPluginCount(), standin::AppContextDepth());
        clean = false;
    }
    return clean;
}

// ---- The folders of a first run ----------------------------------------------------

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// On a first run with nothing chosen, the one line that says where the host
// keeps its preferences and where the plug-in keeps its files and finds its
// serial ports on this platform by default (the plug-in's own folder under
// the XDG data folder, /dev/plexant); empty on any other run.
std::string FirstRunFolders(const CommandLine& line, const std::string& configFolder, int32_t hostMajor) {
    if (!line.config.empty() || IsSet("PLEXHOST_CONFIG_DIR") || IsSet("PLEXANT_USER_DATA_DIR") ||
        IsSet("PLEXANT_COM_DIR"))
        return "";
    std::error_code ec;
    if (fs::exists(standin::PreferenceFilePath(configFolder), ec)) return "";
    fs::path data;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        data = xdg;
    } else if (IsSet("HOME")) {
        data = fs::path(std::getenv("HOME")) / ".local/share";
    }
    const std::string userData =
        data.empty() ? "none (no HOME)" : (data / "Orvento/Plexant" / ("AI" + std::to_string(hostMajor))).string();
    return "plexhost: a first run: the host's preferences in " + configFolder + ", the plug-in's files in " + userData +
           ", serial ports in /dev/plexant (PLEXHOST_CONFIG_DIR, PLEXANT_USER_DATA_DIR and PLEXANT_COM_DIR choose "
           "others)\n";
}

// ---- Run ----------------------------------------------------------------------------

int Run(int argc, char** argv) {
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(argc, argv, &line, &error)) {
        std::fprintf(stderr, "plexhost: %s\n", error.c_str());
        Usage();
        return kExitBadCommandLine;
    }
    if (line.help) {
        Usage(stdout);
        return 0;
    }
    // Each a regular file; --open also a pipe (`--open <(zcat drawing.svgz)`),
    // which the reader reads as it comes, within its bound.
    for (const auto& [option, path] : {std::pair<const char*, const std::string&>{"--plugin", line.plugin},
                                       {"--open", line.open},
                                       {"--script", line.script}}) {
        if (path.empty()) continue;
        std::error_code ec;
        const fs::file_type type = fs::status(path, ec).type();
        if (type == fs::file_type::regular || (type == fs::file_type::fifo && path == line.open)) continue;
        if (type == fs::file_type::not_found || type == fs::file_type::none) {
            std::fprintf(stderr, "plexhost: %s: no file %s\n", option, path.c_str());
        } else {
            const char* what = type == fs::file_type::directory ? "a folder"
                               : type == fs::file_type::fifo    ? "a pipe"
                               : type == fs::file_type::socket  ? "a socket"
                                                                : "a device";
            std::fprintf(stderr, "plexhost: %s: not a regular file: %s (%s)\n", option, path.c_str(), what);
        }
        Usage();
        return kExitBadCommandLine;
    }
    std::vector<standin::ScriptLine> script;
    if (!line.script.empty() && !standin::ReadScript(line.script, &script, &error)) {
        std::fprintf(stderr, "plexhost: --script: %s\n", error.c_str());
        return kExitBadCommandLine;
    }

    std::error_code ec;
    fs::path plugin;
    if (line.plugin.empty()) {
        const fs::path self = fs::read_symlink("/proc/self/exe", ec);
        if (ec) {
            std::fprintf(stderr, "plexhost: cannot find the folder of plexhost: %s\n", ec.message().c_str());
            return kExitBadCommandLine;
        }
        plugin = self.parent_path() / kDefaultPlugin;
    } else {
        // Absolute, so that dlopen does not search the library path for a bare name.
        plugin = fs::absolute(line.plugin, ec);
        if (ec) {
            std::fprintf(stderr, "plexhost: %s: %s\n", line.plugin.c_str(), ec.message().c_str());
            return kExitBadCommandLine;
        }
    }

    standin::ResetHost();
    standin::KeepDrawLog(false);  // nothing here reads the dialogs' draw log
    const int32_t hostMajor = HostVersionOfPlugin(plugin);
    standin::SetHostVersion(hostMajor, 0);
    if (!line.locale.empty()) standin::SetHostLocale(line.locale);
    standin::InstallImporterPlugin();  // the sibling plug-in installed beside this one
    // After the reset, which leaves an empty document.
    if (!line.open.empty()) {
        bool opened = false;
        try {
            opened = standin::OpenDocument(line.open, &error);
        } catch (const std::bad_alloc&) {
            error = line.open + ": not enough memory to open the drawing";
        }
        if (!opened) {
            std::fprintf(stderr, "plexhost: --open: %s\n", error.c_str());
            return kExitBadCommandLine;
        }
    }
    const std::string configFolder = line.config.empty() ? standin::DefaultConfigFolder() : line.config;
    std::fputs(FirstRunFolders(line, configFolder, hostMajor).c_str(), stdout);
    const standin::PreferenceLoadReport store = standin::LoadPreferenceStore(configFolder);
    for (const std::string& problem : store.problems)
        std::fprintf(stderr, "plexhost: preference store: %s\n", problem.c_str());
    if (store.damaged) {
        std::fprintf(stderr, "plexhost: preference store: damaged; %s\n",
                     store.keptAs.empty() ? "left where it is" : ("kept as " + store.keptAs).c_str());
    }
    for (const CommandLine::Preference& preference : line.preferences)
        standin::SetPreference(preference.prefix, preference.key, preference.value);
    ProgressPrinter progress;
    standin::SetProgressObserver([&progress](const standin::ProgressState& state) { progress.Show(state); });
    bool errorAlert = false;
    bool dialogProblems = false;  // a scripted dialog action that could not run
    standin::SetDialogObserver([&line, &dialogProblems](const standin::DialogRun& run) {
        if (line.printDialogs) std::fputs(standin::DescribeDialogRun(run).c_str(), stdout);
        for (const std::string& problem : run.problems) std::fprintf(stderr, "plexhost: %s\n", problem.c_str());
        if (!run.problems.empty()) dialogProblems = true;
        std::fflush(stdout);
    });
    standin::SetAlertObserver([&errorAlert](const standin::Alert& alert) {
        if (alert.kind == "error") {
            errorAlert = true;
            std::fflush(stdout);
            std::fprintf(stderr, "error: %s\n", alert.text.c_str());
        } else {
            std::printf("alert: %s\n", alert.text.c_str());
            std::fflush(stdout);
        }
    });

    standin::LoadedPlugin loaded;
    if (!standin::LoadPlugin(plugin.string(), &loaded, &error)) {
        std::fprintf(stderr, "plexhost: cannot load the plug-in: %s\n", error.c_str());
        return kExitBadCommandLine;
    }
    standin::SetPluginFilePath(plugin.string());
    standin::SetPluginMain(standin::GetPluginRef(), loaded.main);  // messages the host sends it for others

    Session session(loaded.main);
    if (session.SendBasic(hostsdk::kCallerSPInterface, hostsdk::kSelectorStartup) == 0) {
        if (line.script.empty()) {
            session.SendMenu();
        } else {
            session.Run(script);
        }
        session.SendBasic(hostsdk::kCallerSPAccess, hostsdk::kSelectorUnload);
        session.SendBasic(hostsdk::kCallerSPAccess, hostsdk::kSelectorReload);
        // The host closes its floating palettes as it quits, before the shut-down.
        standin::CloseModelessDialogs();
        session.SendBasic(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
    } else {
        // A plug-in that failed to start is sent nothing more.
        std::fputs("plexhost: start-up failed; no further messages sent\n", stderr);
    }
    standin::SetPluginMain(standin::GetPluginRef(), nullptr);
    standin::UnloadPlugin(&loaded);
    // A script action that no dialog took checked nothing: a misspelt dialog, or a dialog that never opened.
    const std::vector<std::string> unused = standin::UnusedDialogActions();
    for (const std::string& action : unused) std::fprintf(stderr, "plexhost: no dialog took %s\n", action.c_str());
    // The host-19 build's own dialogs need a display; without one they never open.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!unused.empty() && (display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0'))
        std::fputs(
            "plexhost: DISPLAY is not set, so a host-19 plug-in's dialogs cannot open: run plexhost under "
            "xvfb-run -a\n",
            stderr);
    // Nor did a popup answer that no menu took, or that named no entry of its menu.
    const std::vector<std::string> popups = standin::PopupAnswerProblems();
    for (const std::string& problem : popups) std::fprintf(stderr, "plexhost: %s\n", problem.c_str());
    bool documentSaved = true;
    if (!line.save.empty()) {
        documentSaved = standin::SaveDocument(line.save, &error);
        if (!documentSaved) std::fprintf(stderr, "plexhost: --save: %s\n", error.c_str());
    }
    standin::SetProgressObserver(nullptr);

    std::string saveError;
    const bool saved = standin::SavePreferenceStore(configFolder, &saveError);
    if (!saved) std::fprintf(stderr, "plexhost: cannot save the preference store: %s\n", saveError.c_str());

    const bool balanced = Summarize();
    // A script line that failed has been named by its line; this is the plug-in's own.
    if (session.pluginFailed() || errorAlert) std::fputs("plexhost: the plug-in reported an error\n", stderr);
    standin::SetAlertObserver(nullptr);
    standin::SetDialogObserver(nullptr);
    return session.pluginFailed() || session.scriptFailed() || errorAlert || dialogProblems || !unused.empty() ||
                   !popups.empty() || !balanced || !saved || !documentSaved
               ? kExitPluginError
               : kExitClean;
}

// The process heap, made ready before the session allocates. A drawing host
// that has run for a while hands a plug-in memory it has touched before; this
// process starts cold, and the kernel maps fresh heap memory one 4 kB page per
// fault (about 12 us each on the machines this was measured on). So the heap
// takes one step of 1 GB of address space (a page costs memory only once it is
// touched), advised for huge pages (one fault for 2 MB), and blocks up to 1 MB
// come from it rather than from mappings of their own. A 100 000-path plot so
// takes about 800 faults instead of 60 000, at the price of the huge pages'
// coarser grain in its peak memory (about 297 MB instead of 288 MB). Under
// AddressSanitizer its own allocator serves the heap and nothing is done.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLEXHOST_SANITIZER_HEAP 1
#endif
#endif
// ---- The process heap and main ------------------------------------------------------

void PrepareHeap() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(PLEXHOST_SANITIZER_HEAP)
    constexpr size_t kStep = size_t{1} << 30;
    if (mallopt(M_TOP_PAD, kStep) == 0 || mallopt(M_MMAP_THRESHOLD, 1 << 20) == 0) return;
    const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
    // A block larger than the whole heap makes it take its step now (volatile:
    // the compiler may drop an allocation nothing reads).
    void* volatile step = std::malloc(mallinfo2().arena + 4096);
    std::free(step);
    const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
    if (before == UINTPTR_MAX || after <= before) return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = before / page * page;
    madvise(reinterpret_cast<void*>(from), after - from, MADV_HUGEPAGE);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    PrepareHeap();
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plexhost: %s\n", e.what());
    } catch (...) {
        std::fputs("plexhost: unexpected failure\n", stderr);
    }
    return kExitBadCommandLine;
}
