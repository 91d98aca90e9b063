// plotsim: a plotter on a pty or on TCP loopback. Prints where it listens
// (the pty's path, or 127.0.0.1:PORT) as its first line, serves until the
// peer has gone or the time is up, then writes what it recorded.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "transports.h"

namespace {

constexpr const char* kUsage =
    "usage: plotsim [--model KEY] [--dialect korvel2|hpgl|korvel1] (--pty LINK | --tcp PORT)\n"
    "               [--svg OUT.svg] [--json OUT.json] [--raw OUT.bin] [options]\n"
    "  --pty LINK           serve a pty; LINK is the symlink to make ('-' for none); a bare name\n"
    "                       such as COM3 goes into the port folder (--link DIR, else $PLEXANT_COM_DIR)\n"
    "  --link DIR           the port folder for a bare LINK name\n"
    "  --tcp PORT           listen on 127.0.0.1:PORT (0: any free port)\n"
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
    "                       connection's bytes in FILE.1, FILE.2, ...\n";

void OnSignal(int) { plotsim::RequestStop(); }

bool ParseNumber(const char* text, double* value) {
    char* end = nullptr;
    *value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

int BadUsage(const std::string& reason) {
    std::fprintf(stderr, "plotsim: %s\n%s", reason.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    plotsim::SimOptions sim;
    plotsim::ServeOptions serve;
    std::string ptyLink, linkDir;
    bool usePty = false, useTcp = false;
    int tcpPort = 0;

    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        auto value = [&](const char** out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        auto number = [&](double* out, double low, double high) {
            const char* text = nullptr;
            return value(&text) && ParseNumber(text, out) && *out >= low && *out <= high;
        };
        const char* text = nullptr;
        double n = 0;
        if (option == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (option == "--model") {
            if (!value(&text) || (sim.model = plotsim::FindModel(text)) == nullptr) return BadUsage("unknown model");
        } else if (option == "--dialect") {
            if (!value(&text) || !plotsim::ParseDialect(text, &sim.dialect)) return BadUsage("unknown dialect");
        } else if (option == "--pty") {
            if (!value(&text)) return BadUsage("--pty needs a link");
            usePty = true;
            ptyLink = text;
        } else if (option == "--link") {
            if (!value(&text)) return BadUsage("--link needs a folder");
            linkDir = text;
        } else if (option == "--tcp") {
            if (!number(&n, 0, 65535)) return BadUsage("--tcp needs a port");
            useTcp = true;
            tcpPort = static_cast<int>(n);
        } else if (option == "--svg") {
            if (!value(&text)) return BadUsage("--svg needs a file");
            serve.svgPath = text;
        } else if (option == "--json") {
            if (!value(&text)) return BadUsage("--json needs a file");
            serve.jsonPath = text;
        } else if (option == "--raw") {
            if (!value(&text)) return BadUsage("--raw needs a file");
            serve.rawPath = text;
            sim.captureRaw = true;
        } else if (option == "--step") {
            if (!number(&sim.stepMm, 1e-6, 100)) return BadUsage("--step needs a size in mm");
        } else if (option == "--timeout") {
            if (!number(&n, 0.001, 86400)) return BadUsage("--timeout needs seconds");
            serve.timeoutMs = static_cast<int>(n * 1000);
        } else if (option == "--linger") {
            if (!number(&n, 0, 86400000)) return BadUsage("--linger needs milliseconds");
            serve.lingerMs = static_cast<int>(n);
        } else if (option == "--connections") {
            if (!number(&n, 1, 1e6)) return BadUsage("--connections needs a count");
            serve.connectionLimit = static_cast<int>(n);
        } else if (option == "--oi-reply" || option == "--zi-reply" || option == "--area-reply" ||
                   option == "--position-reply") {
            if (!value(&text)) return BadUsage(option + " needs a text");
            if (option == "--oi-reply") sim.oiReply = text;
            if (option == "--zi-reply") sim.ziReply = text;
            if (option == "--area-reply") sim.areaReply = text;
            if (option == "--position-reply") sim.positionReply = text;
        } else if (option == "--no-reply") {
            sim.noReply = true;
        } else if (option == "--late-reply") {
            if (!number(&n, 0, 600000)) return BadUsage("--late-reply needs milliseconds");
            serve.lateReplyMs = static_cast<int>(n);
        } else if (option == "--garbage-reply") {
            sim.garbageReply = true;
        } else if (option == "--no-media") {
            sim.noMedia = true;
        } else if (option == "--disconnect-after") {
            if (!number(&n, 0, 1e15)) return BadUsage("--disconnect-after needs a byte count");
            serve.disconnectAfter = static_cast<long>(n);
        } else {
            return BadUsage("unknown option " + option);
        }
    }
    if (usePty == useTcp) return BadUsage("give exactly one of --pty and --tcp");

    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    plotsim::PlotterState state;
    plotsim::StartPlotter(&state, sim);
    std::string error;
    if (usePty) {
        std::string link;
        if (ptyLink != "-") {
            if (ptyLink.find('/') != std::string::npos) {
                link = ptyLink;
            } else {
                const char* dir = !linkDir.empty() ? linkDir.c_str() : std::getenv("PLEXANT_COM_DIR");
                if (dir == nullptr || *dir == '\0') return BadUsage("no port folder for " + ptyLink);
                link = std::string(dir) + "/" + ptyLink;
            }
        }
        int master = -1;
        std::string slave;
        if (!plotsim::OpenPtyLine(link, &master, &slave, &error)) {
            std::fprintf(stderr, "plotsim: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", slave.c_str());
        std::fflush(stdout);
        plotsim::ServePty(&state, serve, master);
        if (!link.empty()) unlink(link.c_str());
    } else {
        int listener = -1, port = 0;
        if (!plotsim::ListenLoopback(tcpPort, &listener, &port, &error)) {
            std::fprintf(stderr, "plotsim: %s\n", error.c_str());
            return 1;
        }
        std::printf("127.0.0.1:%d\n", port);
        std::fflush(stdout);
        plotsim::ServeTcp(&state, serve, listener);
    }
    return 0;
}
