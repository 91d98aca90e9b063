// plotsim: a plotter on a pty or on TCP loopback. Prints where it listens
// (the pty's path, or 127.0.0.1:PORT) as its first line, serves until the
// peer has gone or the time is up, then writes what it recorded. Every exit
// other than 0 says why on standard error: 2 for a bad command line or a
// record it could not write from the start (checked before it listens), 1
// for a line it could not open, a session to which no peer ever came, or a
// record that could not be written later.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model_table.h"
#include "transports.h"

namespace {

// Shared by the help on standard output and by BadUsage on standard error.
constexpr const char* kSynopsis =
    "usage: plotsim [--model KEY] [--dialect korvel2|hpgl|korvel1] (--pty LINK | --tcp PORT)\n"
    "               [--svg OUT.svg] [--json OUT.json] [--raw OUT.bin] [options]\n";

// The defaults quoted here are plain text, not taken from the option structs, so a changed default
// has to be changed here too. The --model line is printed separately because it includes the
// default key.
constexpr const char* kOptions =
    "  --dialect NAME       the command dialect (default korvel2)\n"
    "  --pty LINK           serve a pty; LINK is the symlink to make ('-' for none); a bare name\n"
    "                       such as COM3 goes into the port folder (--link DIR, else $PLEXANT_COM_DIR)\n"
    "  --link DIR           the port folder for a bare LINK name\n"
    "  --tcp PORT           listen on 127.0.0.1:PORT (0: any free port)\n"
    "  --svg, --json FILE   write the cut as a picture, or every command and path, into FILE\n"
    "  --step MM            plotter step in mm (default 0.025)\n"
    "  --timeout SECONDS    end after this long (default 30)\n"
    "  --linger MS          end when the peer has been gone this long (default 2000)\n"
    "  --connections N      end when N connections have closed\n"
    "  --oi-reply TEXT, --zi-reply TEXT, --area-reply TEXT, --position-reply TEXT\n"
    "                       answer the query with TEXT (a CR is added)\n"
    "  --no-reply           answer no query\n"
    "  --late-reply MS      send every answer MS late\n"
    "  --garbage-reply      answer every query with bytes no plotter sends\n"
    "  --no-media           the area query reports no media\n"
    "  --disconnect-after N drop the line after N bytes received\n"
    "  --raw FILE           also keep every byte received, as it came, in FILE, and each\n"
    "                       connection's bytes in FILE.1, FILE.2, ...\n"
    "  -h, --help           this text\n";

constexpr const char* kExitStatus =
    "Exit status: 0 served; 1 the line could not be opened, no peer ever came (the records are written all the\n"
    "same), or a record could not be written at the end;\n"
    "2 a bad command line, or a record file that cannot be written (checked before it listens).\n";

// Runs in signal context, possibly in the middle of any other call, so it does nothing beyond
// requesting the stop and leaves the writing of records to normal code.
void OnSignal(int) { plotsim::RequestStop(); }

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

std::vector<std::string> DialectNames() {
    return {plotsim::DialectName(plotsim::Dialect::Korvel2), plotsim::DialectName(plotsim::Dialect::Hpgl),
            plotsim::DialectName(plotsim::Dialect::Korvel1)};
}

void PrintHelp() {
    std::fputs(kSynopsis, stdout);
    std::printf("  --model KEY          the model played, by the key the plug-in stores (default %s)\n",
                plotsim::DefaultModel().key);
    std::fputs(kOptions, stdout);
    const std::vector<std::string> keys = plotsim::ModelKeys();
    std::printf("The %zu model keys:\n", keys.size());
    std::string line;
    for (const std::string& key : keys) {
        // The limit counts the characters gathered so far plus the new key, without the indent or
        // the joining blank. At 90 characters a key of 14 would make 104, so the line is printed
        // first and the key starts the next one.
        if (line.size() + key.size() > 100) {
            std::printf("  %s\n", line.c_str());
            line.clear();
        }
        line += (line.empty() ? "" : " ") + key;
    }
    // The loop prints a line only when another key overflows it, so the last one is still waiting
    // here.
    if (!line.empty()) std::printf("  %s\n", line.c_str());
    std::fputs(kExitStatus, stdout);
}

// Returns the exit status for a bad command line, so that main can report and leave in one
// statement.
int BadUsage(const std::string& reason) {
    std::fprintf(stderr, "plotsim: %s\n%s(plotsim --help lists every option and the model keys)\n", reason.c_str(),
                 kSynopsis);
    return 2;
}

// Takes the whole text or nothing: "" fails because nothing was read, "5x" because something is
// left over, and "inf", "nan" or "1e999" because the result is not finite. *value is overwritten
// even on failure.
bool ParseNumber(const char* text, double* value) {
    char* end = nullptr;
    *value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(*value);
}

// Whether a record can be written at path: its folder takes a new file there
// (the records are written beside themselves and renamed over it), and path
// is no folder. False with the reason.
bool CanWriteRecord(const std::string& path, std::string* why) {
    std::error_code ec;
    // With an error code this does not throw, and a path that does not exist yet simply counts as
    // no folder.
    if (std::filesystem::is_directory(path, ec)) {
        *why = "it is a folder";
        return false;
    }
    const std::string probe = path + ".tmp" + std::to_string(getpid());
    // O_EXCL makes the call fail if the probe's name is already taken, so the unlink below can
    // only remove the file created here. The record itself is never opened, and an earlier one
    // stays as it was.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

// All options are parsed and checked before the plotter state is set up or a line is opened, so a
// bad command line leaves with 2 before any address is printed. After that the order is open,
// print the address, serve until done, then report.
int main(int argc, char** argv) {
    plotsim::SimOptions sim;
    plotsim::ServeOptions serve;
    std::string ptyLink, linkDir;
    bool usePty = false, useTcp = false;
    int tcpPort = 0;

    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* text = nullptr;
        auto value = [&]() {
            // The next argument is taken whatever it looks like: in "--svg --json" the file is
            // named "--json". At the end of the line text stays null, and needs then leaves out
            // the "not ..." part.
            text = i + 1 < argc ? argv[++i] : nullptr;
            return text != nullptr;
        };
        // "--step needs a size in mm, not "x"": the value is named when there is one.
        auto needs = [&](const std::string& what) {
            return BadUsage(option + " needs " + what + (text != nullptr ? ", not \"" + std::string(text) + "\"" : ""));
        };
        // A number within [low, high]; whole when asked.
        auto number = [&](double* out, double low, double high, bool whole) {
            // The checks run left to right, so the range is tested only on a number that parsed.
            // *out may already hold a refused value, which does no harm as the callers return at
            // once.
            return value() && ParseNumber(text, out) && *out >= low && *out <= high &&
                   (!whole || std::floor(*out) == *out);
        };
        double n = 0;
        if (option == "--help" || option == "-h") {
            PrintHelp();
            return 0;
        } else if (option == "--model") {
            if (!value()) return needs("a model key");
            // The assignment is part of the test, and the pointer kept leads into the constant
            // model table.
            if ((sim.model = plotsim::FindModel(text)) == nullptr) {
                const std::vector<std::string> keys = plotsim::ModelKeys();
                return BadUsage("unknown model \"" + std::string(text) + "\"; the keys are " + Joined(keys) + " (" +
                                std::to_string(keys.size()) + ")");
            }
        } else if (option == "--dialect") {
            if (!value()) return needs("a dialect");
            if (!plotsim::ParseDialect(text, &sim.dialect))
                return BadUsage("unknown dialect \"" + std::string(text) + "\"; the dialects are " +
                                Joined(DialectNames()));
        } else if (option == "--pty") {
            if (!value()) return needs("a link");
            usePty = true;
            ptyLink = text;
        } else if (option == "--link") {
            if (!value()) return needs("a folder");
            linkDir = text;
        } else if (option == "--tcp") {
            // Port 0 passes and lets the system choose one, which is why the port printed later is
            // the one reported back by ListenLoopback. "80.5" fails as not whole.
            if (!number(&n, 0, 65535, true)) return needs("a port (0-65535)");
            useTcp = true;
            tcpPort = static_cast<int>(n);
        } else if (option == "--svg" || option == "--json" || option == "--raw") {
            // An empty name is refused because an empty path further on means that the record was
            // not asked for.
            if (!value() || *text == '\0') return needs("a file");
            (option == "--svg" ? serve.svgPath : option == "--json" ? serve.jsonPath : serve.rawPath) = text;
            if (option == "--raw") sim.captureRaw = true;
        } else if (option == "--step") {
            if (!number(&sim.stepMm, 1e-6, 100, false)) return needs("a size in mm");
        } else if (option == "--timeout") {
            if (!number(&n, 0.001, 86400, false)) return needs("seconds (up to 86400)");
            // The upper limit gives 86400 * 1000 = 86,400,000 ms, well within an int, and the
            // lower one gives 1 ms, so the timeout never becomes 0.
            serve.timeoutMs = static_cast<int>(n * 1000);
        } else if (option == "--linger") {
            if (!number(&n, 0, 86400000, true)) return needs("milliseconds");
            serve.lingerMs = static_cast<int>(n);
        } else if (option == "--connections") {
            if (!number(&n, 1, 1e6, true)) return needs("a count from 1");
            serve.connectionLimit = static_cast<int>(n);
        } else if (option == "--oi-reply" || option == "--zi-reply" || option == "--area-reply" ||
                   option == "--position-reply") {
            if (!value()) return needs("a text");
            // These are optional values, so even an empty text counts as given and makes the
            // answer a bare CR.
            if (option == "--oi-reply") sim.oiReply = text;
            if (option == "--zi-reply") sim.ziReply = text;
            if (option == "--area-reply") sim.areaReply = text;
            if (option == "--position-reply") sim.positionReply = text;
        } else if (option == "--no-reply") {
            sim.noReply = true;
        } else if (option == "--late-reply") {
            if (!number(&n, 0, 600000, true)) return needs("milliseconds");
            serve.lateReplyMs = static_cast<int>(n);
        } else if (option == "--garbage-reply") {
            sim.garbageReply = true;
        } else if (option == "--no-media") {
            sim.noMedia = true;
        } else if (option == "--disconnect-after") {
            // Whole numbers up to 1e15 are exact in a double, so the count is not rounded on its
            // way to a long.
            if (!number(&n, 0, 1e15, true)) return needs("a byte count");
            serve.disconnectAfter = static_cast<long>(n);
        } else {
            return BadUsage((option.starts_with("-") ? "unknown option " : "unexpected argument ") + option);
        }
    }
    // The two are equal both when neither was given and when both were, so one test catches both
    // mistakes.
    if (usePty == useTcp) return BadUsage("give exactly one of --pty and --tcp");
    // A record it cannot write is refused now, not found missing after the plot.
    for (const auto& [option, path] : {std::pair<const char*, const std::string&>{"--json", serve.jsonPath},
                                       {"--svg", serve.svgPath},
                                       {"--raw", serve.rawPath}}) {
        std::string why;
        // An empty path is a record nobody asked for and is skipped.
        if (!path.empty() && !CanWriteRecord(path, &why))
            return BadUsage("cannot write " + std::string(option) + " " + path + ": " + why);
    }

    // Zeroed, so SA_RESTART is not set: a blocking wait returns with EINTR on a signal instead of
    // resuming, which gives the serving code the chance to see the stop request.
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Writing to a peer that has gone then fails with an error instead of killing the process
    // before the records are written.
    std::signal(SIGPIPE, SIG_IGN);

    plotsim::PlotterState state;
    plotsim::StartPlotter(&state, sim);
    std::string error;
    std::vector<std::string> unwritten;
    std::string where;
    if (usePty) {
        std::string link;
        // "-" leaves link empty, which means no symlink is asked for and none is removed at the
        // end.
        if (ptyLink != "-") {
            // A name with a slash is used as it stands. A bare one goes into the port folder: COM3
            // with --link /tmp/ports gives /tmp/ports/COM3.
            if (ptyLink.find('/') != std::string::npos) {
                link = ptyLink;
            } else {
                // --link takes precedence over the environment variable. An unset and an empty
                // variable are treated alike below.
                const char* dir = !linkDir.empty() ? linkDir.c_str() : std::getenv("PLEXANT_COM_DIR");
                if (dir == nullptr || *dir == '\0')
                    return BadUsage("no port folder for " + ptyLink + ": set PLEXANT_COM_DIR or give --link DIR");
                link = std::string(dir) + "/" + ptyLink;
            }
            std::error_code ec;
            const std::filesystem::path folder = std::filesystem::path(link).parent_path();
            if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
                return BadUsage("no folder " + folder.string() + " for the link " + link);
        }
        int master = -1;
        std::string slave;
        if (!plotsim::OpenPtyLine(link, &master, &slave, &error)) {
            std::fprintf(stderr, "plotsim: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", slave.c_str());
        // Standard output is block-buffered when it is a pipe, so without the flush a program
        // waiting for the address would not see it until serving had ended.
        std::fflush(stdout);
        where = "the pty " + (link.empty() ? slave : link);
        unwritten = plotsim::ServePty(&state, serve, master);
        // The symlink is removed once serving is over, so that the name does not go on pointing to
        // a pty that is no longer served.
        if (!link.empty()) unlink(link.c_str());
    } else {
        int listener = -1, port = 0;
        if (!plotsim::ListenLoopback(tcpPort, &listener, &port, &error)) {
            std::fprintf(stderr, "plotsim: %s\n", error.c_str());
            return 1;
        }
        std::printf("127.0.0.1:%d\n", port);
        std::fflush(stdout);
        where = "127.0.0.1:" + std::to_string(port);
        unwritten = plotsim::ServeTcp(&state, serve, listener);
    }
    // Reported before the connection check, so a run that had no peer and also failed to write a
    // record names both problems.
    for (const std::string& path : unwritten) std::fprintf(stderr, "plotsim: cannot write %s\n", path.c_str());
    // A session nobody came to looks like success on the simulator's side
    // unless it says so: the plug-in was set to another port, or never plotted.
    if (state.connection == 0) {
        std::fprintf(stderr, "plotsim: no connection came to %s\n", where.c_str());
        return 1;
    }
    return unwritten.empty() ? 0 : 1;
}
