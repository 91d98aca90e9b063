// The widget application inside the host's process: armed by the plug-in at
// start-up and started when the first dialog, menu, colour chooser, drawing
// or screen measure needs it (a run that opens none pays nothing for the
// toolkit), without a main loop of its own (modal dialogs run their own),
// with an assert handler and a log target that never open a window, every
// exception stopped before it reaches the toolkit's C frames, and a hidden
// frame as the parent of every dialog. Without a display start-up goes on
// without widgets and every dialog answers that it cannot open. Once
// started, the toolkit's libraries stay loaded for the life of the process.
#include <dlfcn.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogmgr/emulated_suites.h"
#include "dialogmgr/emulation.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace dm {
namespace {

class WxWidgetsApp : public wxApp {
public:
    bool OnInit() override {
        SetExitOnFrameDelete(false);
        return true;
    }
    // No exception of a handler may unwind into the toolkit.
    void HandleEvent(wxEvtHandler* handler, wxEventFunction func, wxEvent& event) const override {
        try {
            wxApp::HandleEvent(handler, func, event);
        } catch (...) {
            std::fprintf(stderr, "plexant: an event handler failed\n");
        }
    }
    bool OnExceptionInMainLoop() override { return true; }
};

struct WidgetState {
    bool armed = false;            // a display is there: the toolkit starts when first needed
    bool tried = false;            // it was started, or failed to start, once since arming
    std::string armedLocale;       // the process locale at arming, which the toolkit starts under
    WxWidgetsApp* app = nullptr;   // deleted by wxEntryCleanup
    wxFrame* hostTopWindow = nullptr;
    wxLog* previousLog = nullptr;
    wxAssertHandler_t previousAssert = nullptr;
    locale_t userLocale = static_cast<locale_t>(0);
    const hostsdk::DialogScriptSuite* script = nullptr;
    int asserts = 0;
};
WidgetState gWidgets;

char gAppName[] = "OrventoPlexantAI19";
char* gAppArgv[] = {gAppName, nullptr};

// A failed check of the toolkit is written down, never shown (a modal box
// would block a run nobody watches).
void RecordAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    ++gWidgets.asserts;
    std::fprintf(stderr, "plexant: widget check failed: %s:%d %s: %s %s\n", file.utf8_str().data(), line,
                 func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
}

// The script suite is only looked up: the stand-in host that serves it keeps
// its record for its whole life, and the plug-in holds no suite between
// messages.
void AcquireScriptSuite() {
    if (gSettings == nullptr || gSettings->basicSuite == nullptr) return;
    const void* suite = nullptr;
    if (gSettings->basicSuite->AcquireSuite(hostsdk::DialogScriptSuite::kName, hostsdk::DialogScriptSuite::kVersion,
                                            &suite) != 0 ||
        suite == nullptr)
        return;
    gWidgets.script = static_cast<const hostsdk::DialogScriptSuite*>(suite);
    gSettings->basicSuite->ReleaseSuite(hostsdk::DialogScriptSuite::kName, hostsdk::DialogScriptSuite::kVersion);
}

void ReleaseScriptSuite() { gWidgets.script = nullptr; }

// GTK and GLib cannot be unloaded: their worker threads and thread-local
// destructors outlive the toolkit's cleanup, and the host unloading the
// plug-in would take their code away under them. The handle is kept on
// purpose, from arming on: a host that unloads and reloads the plug-in
// before any dialog then loads the toolkit once.
void KeepToolkitLoaded() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&wxInitAllImageHandlers), &info) == 0 || info.dli_fname == nullptr) return;
    static void* const toolkit = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    (void)toolkit;
}

// The toolkit, its application and the hidden host window, on first need,
// started under the process locale of the plug-in's start-up (its language
// and text direction come from it); the process gets its own locale back.
bool StartToolkit() {
    gWidgets.tried = true;
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string processLocale = current != nullptr ? current : "C";
    std::setlocale(LC_ALL, gWidgets.armedLocale.c_str());
    gWidgets.previousAssert = wxSetAssertHandler(RecordAssert);
    gWidgets.previousLog = wxLog::SetActiveTarget(new wxLogStderr);
    gWidgets.app = new WxWidgetsApp;
    wxApp::SetInstance(gWidgets.app);
    int argc = 1;
    const bool started = wxEntryStart(argc, gAppArgv) && gWidgets.app->CallOnInit();
    if (!started) {
        wxEntryCleanup();
        gWidgets.app = nullptr;
        delete wxLog::SetActiveTarget(gWidgets.previousLog);
        wxSetAssertHandler(gWidgets.previousAssert);
    } else {
        wxInitAllImageHandlers();
        gWidgets.hostTopWindow = new wxFrame(nullptr, wxID_ANY, "");
    }
    std::setlocale(LC_ALL, processLocale.c_str());
    return started;
}

}  // namespace

bool WidgetsRunning() {
    if (gWidgets.hostTopWindow == nullptr && gWidgets.armed && !gWidgets.tried) StartToolkit();
    return gWidgets.hostTopWindow != nullptr;
}
wxWindow* HostTopWindow() { return gWidgets.hostTopWindow; }
locale_t UserLocale() { return gWidgets.userLocale; }
const hostsdk::DialogScriptSuite* ScriptSuite() { return gWidgets.script; }
hostsdk::HostError InjectedFault(const char* function) {
    return gWidgets.script != nullptr ? gWidgets.script->EnterCall(function) : hostsdk::kNoError;
}

wxString FromUtf8(const std::string& text) {
    wxString s = wxString::FromUTF8(text.data(), text.size());
    if (s.empty() && !text.empty()) {
        // Not UTF-8: keep every valid sequence, one replacement character per bad byte.
        const wxMBConvUTF8 lenient(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
        s = wxString(text.data(), lenient, text.size());
        for (auto it = s.begin(); it != s.end(); ++it)
            if (*it >= 0xDC00 && *it <= 0xDCFF) *it = wxUniChar(0xFFFD);
    }
    return s;
}

std::string ToUtf8(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

int AssertCount() { return gWidgets.asserts; }

}  // namespace dm

int32_t StartWidgetApp() {
    using namespace dm;
    if (gWidgets.armed) return 0;
    AcquireScriptSuite();
    if (gWidgets.userLocale == static_cast<locale_t>(0)) {
        gWidgets.userLocale = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
        if (gWidgets.userLocale == static_cast<locale_t>(0))
            gWidgets.userLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) return 1;
    gWidgets.armed = true;
    gWidgets.tried = false;
    const char* current = std::setlocale(LC_ALL, nullptr);
    gWidgets.armedLocale = current != nullptr ? current : "C";
    KeepToolkitLoaded();
    if (gWidgets.script != nullptr) gWidgets.script->SetReadBack(ReadBackRecord());
    return 0;
}

void StopWidgetApp() {
    using namespace dm;
    if (gWidgets.script != nullptr && gWidgets.armed) gWidgets.script->SetReadBack(nullptr);
    gWidgets.armed = false;
    gWidgets.tried = false;
    ReleaseScriptSuite();
    if (gWidgets.userLocale != static_cast<locale_t>(0)) freelocale(gWidgets.userLocale);
    gWidgets.userLocale = static_cast<locale_t>(0);
    if (gWidgets.hostTopWindow == nullptr) return;
    ShowChangedMenus();
    delete gWidgets.hostTopWindow;
    gWidgets.hostTopWindow = nullptr;
    ForgetDialogFonts();
    if (wxTheApp != nullptr) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    gWidgets.app = nullptr;
    delete wxLog::SetActiveTarget(gWidgets.previousLog);
    wxSetAssertHandler(gWidgets.previousAssert);
}

}  // namespace plexant
