// portline_query LIBRARY PORT QUERY...: a small client of a port library as
// the plug-in uses one. Loads LIBRARY (Usbline.so or Lanline.so) with dlopen,
// opens PORT, and for each QUERY (\xHH and \r escapes allowed) discards
// unread input, writes the query, reads one 64-byte reply and prints
// "CODE<TAB>REPLY" with the reply escaped the same way.
// Exit status: 0 when the port opened, 1 when not, 2 for a bad command line.
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

#include "portsdk/port_library_abi.h"

namespace {

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'r') {
            out += '\r';
            ++i;
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            out += static_cast<char>(std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Escape(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        char code[8];
        if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c >= 0x7f || c == '\\') {
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: portline_query LIBRARY PORT QUERY...\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "portline_query: %s\n", dlerror());
        return 2;
    }
    const bool lan = dlsym(library, "LANPortOpen") != nullptr;
    auto open = reinterpret_cast<LANPortOpenFn>(dlsym(library, lan ? "LANPortOpen" : "USBPortOpen"));
    auto close = reinterpret_cast<LANPortCloseFn>(dlsym(library, lan ? "LANPortClose" : "USBPortClose"));
    auto clear = reinterpret_cast<LANReadBuffClearFn>(dlsym(library, lan ? "LANReadBuffClear" : "USBReadBuffClear"));
    auto write = reinterpret_cast<LANPortWriteFn>(dlsym(library, lan ? "LANPortWrite" : "USBPortWrite"));
    auto read = reinterpret_cast<LANReadBuffFn>(dlsym(library, lan ? "LANReadBuff" : "USBReadBuff"));
    if (!open || !close || !clear || !write || !read) {
        std::fprintf(stderr, "portline_query: %s lacks a port export\n", argv[1]);
        return 2;
    }
    int code = open(argv[2]);
    if (code != 0) {
        std::printf("open\t%d\n", code);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        std::string query = Unescape(argv[i]);
        clear();
        code = write(static_cast<int>(query.size()), query.data());
        if (code != 0) {
            std::printf("write\t%d\n", code);
            continue;
        }
        char reply[64];
        code = read(reply, sizeof reply);
        std::printf("%d\t%s\n", code, Escape(reply).c_str());
        std::fflush(stdout);
    }
    close();
    dlclose(library);
    return 0;
}
