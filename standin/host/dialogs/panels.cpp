// "AI Panel Suite": the host's floating panels. A panel carries a native
// window (hostsdk::PlatformWindow) on which the plug-in puts its controls
// and whose messages it takes through its own window procedure; a click on
// a control arrives there as a command message with the control's id.
// Destroyed panels stay allocated so that their handles remain detectably
// invalid.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dialog_model.h"
#include "host/files/room.h"
#include "host/runtime/host_state.h"
#include "room.h"

namespace standin {
namespace {

// Keeps a registry of panels that are created through a suite table and driven by the host
// functions at the end. The owner takes a panel's embedded window, adds controls through the
// window's ops and may install its own procedure, to which ClickPanelControl sends a command
// message; SnapshotPanel draws the same controls to a PNG. Handles and window pointers are matched
// by address against the registry before use, so an unknown one is refused without being
// dereferenced. Destroying a panel only marks it, and ResetPanels is what frees them.
struct PanelControl {
    int32_t kind = 0;
    int32_t id = 0;
    hostsdk::IntRect bounds{};
    int32_t pictureId = 0;
    std::string tip;
};

struct Panel {
    hostsdk::PlatformWindow window{};  // first: the window's address is the panel's
    hostsdk::PluginRef owner = nullptr;
    std::string id, title;
    int32_t width = 0, height = 0, options = 0;
    // Decides whether clicks are accepted; a snapshot draws a hidden panel as well.
    bool shown = false;
    bool destroyed = false;
    std::vector<PanelControl> controls;
    hostsdk::WindowProc proc = nullptr;  // the plug-in's; null: the host's own
};

// Each panel has its own allocation, so its address, which serves as its handle, stays the same
// while the vector grows.
std::vector<std::unique_ptr<Panel>>& Panels() {
    static auto* panels = new std::vector<std::unique_ptr<Panel>>;  // never destroyed: suites may be called during exit
    return *panels;
}

// A destroyed panel still occupies its address, so no later panel can take it over and be reached
// through the old handle.
Panel* LivePanel(hostsdk::PanelHandle handle) {
    for (auto& panel : Panels())
        if (reinterpret_cast<hostsdk::PanelHandle>(panel.get()) == handle)
            return panel->destroyed ? nullptr : panel.get();
    return nullptr;
}

Panel* OfWindow(hostsdk::PlatformWindow* window) {
    for (auto& panel : Panels())
        if (&panel->window == window && !panel->destroyed) return panel.get();
    return nullptr;
}

// ---- The panel's window

// The host's own procedure: every message is handled, with nothing to do.
intptr_t HostWindowProc(hostsdk::PlatformWindow*, uint32_t, uintptr_t, intptr_t) noexcept { return 0; }

hostsdk::HostError AddControl(hostsdk::PlatformWindow* window, int32_t kind, int32_t id, const hostsdk::IntRect* bounds,
                              int32_t pictureId, const char* tip) {
    STANDIN_ENTER("Panel Window.AddControl");
    Panel* panel = OfWindow(window);
    if (panel == nullptr || bounds == nullptr ||
        (kind != hostsdk::kStaticPictureControl && kind != hostsdk::kIconButtonControl))
        return hostsdk::kBadParameterError;
    // Ids are unique within a panel, because a click's command message carries nothing but the id
    // to tell controls apart.
    for (const PanelControl& control : panel->controls)
        if (control.id == id) return hostsdk::kBadParameterError;
    panel->controls.push_back(PanelControl{kind, id, *bounds, pictureId, tip ? tip : ""});
    return hostsdk::kNoError;
}

hostsdk::WindowProc SetWindowProc(hostsdk::PlatformWindow* window, hostsdk::WindowProc proc) {
    detail::CountCall("Panel Window.SetWindowProc");
    Panel* panel = OfWindow(window);
    if (panel == nullptr) return nullptr;
    // A live panel never reports null here: the host's procedure stands in for a missing one, so
    // the caller can pass messages on to whatever it gets.
    const hostsdk::WindowProc before = panel->proc ? panel->proc : HostWindowProc;
    // Handing back the host's procedure is stored as null, so putting the earlier one back
    // restores the panel's first state exactly.
    panel->proc = proc == HostWindowProc ? nullptr : proc;
    return before;
}

// A click on a panel's control reaches its procedure at once: nothing waits.
int32_t TakeMouseMessage(hostsdk::PlatformWindow*, hostsdk::MouseMessage*) { return 0; }

constexpr hostsdk::PlatformWindowOps kWindowOps{AddControl, SetWindowProc, TakeMouseMessage};

// ---- AI Panel Suite

hostsdk::HostError PanelIsShown(hostsdk::PanelHandle handle, bool* shown) {
    STANDIN_ENTER("AI Panel Suite.IsShown");
    Panel* panel = LivePanel(handle);
    if (panel == nullptr || shown == nullptr) return hostsdk::kBadParameterError;
    *shown = panel->shown;
    return hostsdk::kNoError;
}

hostsdk::HostError PanelShow(hostsdk::PanelHandle handle, bool show) {
    STANDIN_ENTER("AI Panel Suite.Show");
    Panel* panel = LivePanel(handle);
    if (panel == nullptr) return hostsdk::kBadParameterError;
    panel->shown = show;
    return hostsdk::kNoError;
}

hostsdk::HostError PanelGetPlatformWindow(hostsdk::PanelHandle handle, void** window) {
    // Cleared before any check, so a failing call leaves null and not the caller's old pointer.
    if (window != nullptr) *window = nullptr;
    STANDIN_ENTER("AI Panel Suite.GetPlatformWindow");
    Panel* panel = LivePanel(handle);
    if (panel == nullptr || window == nullptr) return hostsdk::kBadParameterError;
    *window = &panel->window;
    return hostsdk::kNoError;
}

hostsdk::HostError PanelDestroy(hostsdk::PanelHandle handle) {
    STANDIN_ENTER("AI Panel Suite.Destroy");
    Panel* panel = LivePanel(handle);
    if (panel == nullptr) return hostsdk::kBadParameterError;
    // The window and controls stay in memory, so a procedure may destroy its own panel while it
    // handles a message for it.
    panel->destroyed = true;
    return hostsdk::kNoError;
}

Panel* MakePanel() {
    auto panel = std::make_unique<Panel>();
    // Every window shares this one constant table; the functions find their panel from the window
    // pointer they are given.
    panel->window.ops = &kWindowOps;
    Panels().push_back(std::move(panel));
    // The local pointer is empty after the move, so the address is read from the list.
    return Panels().back().get();
}

hostsdk::HostError PanelCreate(hostsdk::PluginRef owner, const char* id, const char* title, int32_t width,
                               int32_t height, int32_t options, hostsdk::PanelHandle* handle) {
    if (handle != nullptr) *handle = nullptr;
    STANDIN_ENTER("AI Panel Suite.Create");
    // The id must not be empty, but it may repeat one already in use; FindPanel settles which
    // panel is meant.
    if (handle == nullptr || id == nullptr || id[0] == '\0' || width <= 0 || height <= 0)
        return hostsdk::kBadParameterError;
    Panel* panel = MakePanel();
    panel->owner = owner;
    panel->id = id;
    panel->title = title ? title : "";
    panel->width = width;
    panel->height = height;
    panel->options = options;
    panel->shown = true;
    *handle = reinterpret_cast<hostsdk::PanelHandle>(panel);
    return hostsdk::kNoError;
}

const hostsdk::AIPanelSuite kPanelSuite{PanelIsShown, PanelShow, PanelGetPlatformWindow, PanelDestroy, PanelCreate};

}  // namespace

namespace detail {

const hostsdk::AIPanelSuite* PanelSuiteRecord() { return &kPanelSuite; }
// Frees the panels, destroyed ones included. A later panel may then get an old address, so no
// handle may be kept across a reset.
void ResetPanels() { Panels().clear(); }

}  // namespace detail

// Makes a panel without owner, id, title or size. Its controls and clicks work as usual, but a
// search for a non-empty id does not find it.
hostsdk::PanelHandle NewPanel(bool shown) {
    Panel* panel = MakePanel();
    panel->shown = shown;
    return reinterpret_cast<hostsdk::PanelHandle>(panel);
}

int LivePanelCount() {
    int count = 0;
    for (auto& panel : Panels()) count += panel->destroyed ? 0 : 1;
    return count;
}

hostsdk::PanelHandle FindPanel(const std::string& id) {
    // Searches from the newest back, so of two live panels with the same id the later one wins;
    // once that is destroyed, the earlier one is found again.
    for (auto it = Panels().rbegin(); it != Panels().rend(); ++it)
        if (!(*it)->destroyed && (*it)->id == id) return reinterpret_cast<hostsdk::PanelHandle>(it->get());
    return nullptr;
}

// The list holds copies, so it does not follow later changes. It is empty both for an invalid
// handle and for a panel without controls.
std::vector<PanelControlInfo> PanelControls(hostsdk::PanelHandle handle) {
    std::vector<PanelControlInfo> infos;
    if (Panel* panel = LivePanel(handle)) {
        for (const PanelControl& c : panel->controls) infos.push_back({c.kind, c.id, c.bounds, c.pictureId, c.tip});
    }
    return infos;
}

bool SnapshotPanel(hostsdk::PanelHandle handle, const std::string& file, std::string* error) {
    Panel* panel = LivePanel(handle);
    if (panel == nullptr) {
        *error = "no such panel";
        return false;
    }
    // The panel as its controls show on the window background: pictures at
    // their top left, buttons as a framed face with their picture centred.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, panel->width),
                                                          std::max(1, panel->height));
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgb(cr, detail::kWindowBackground, detail::kWindowBackground, detail::kWindowBackground);
    cairo_paint(cr);
    for (const PanelControl& control : panel->controls) {
        const hostsdk::IntRect& b = control.bounds;
        const int32_t w = b.right - b.left, h = b.bottom - b.top;
        const detail::Surface picture = detail::LoadPluginPicture(control.pictureId);
        double x = b.left, y = b.top;
        if (control.kind == hostsdk::kIconButtonControl) {
            cairo_set_source_rgb(cr, 128 / 255.0, 128 / 255.0, 128 / 255.0);
            // The half pixel puts the one-pixel line on pixel centres. Bounds from 10 to 30 run
            // from 10.5 to 29.5 and so paint pixels 10 and 29, both inside the control.
            cairo_rectangle(cr, b.left + 0.5, b.top + 0.5, w - 1, h - 1);
            cairo_stroke(cr);
            if (picture) {
                // Integer division keeps the picture on whole pixels: a width of 21 around a
                // picture of 16 moves it by 2. A picture wider than its button gets a negative
                // offset and loses both sides to the clip below.
                x += (w - cairo_image_surface_get_width(picture.get())) / 2;
                y += (h - cairo_image_surface_get_height(picture.get())) / 2;
            }
        }
        // A control whose picture does not load is no error; a button still shows its frame.
        if (!picture) continue;
        // Clips only ever narrow, so without the save and restore the next control would be cut to
        // this one's bounds too.
        cairo_save(cr);
        cairo_rectangle(cr, b.left, b.top, w, h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, picture.get(), x, y);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Finishes pending drawing before the pixels are read from the surface.
    cairo_surface_flush(surface);
    const bool saved = detail::FromSurface(surface).SavePng(file);
    cairo_surface_destroy(surface);
    // Reported after the surface is released, so both outcomes free it.
    if (!saved) *error = "panel \"" + panel->id + "\": snapshot: cannot write " + file;
    return saved;
}

bool ClickPanelControl(hostsdk::PanelHandle handle, int32_t id, std::string* error) {
    Panel* panel = LivePanel(handle);
    if (panel == nullptr) {
        *error = "no such panel";
        return false;
    }
    const std::string where = "panel \"" + panel->id + "\" control " + std::to_string(id);
    bool found = false;
    // Only an icon button can be clicked; a static picture with the same id counts as not found.
    for (const PanelControl& control : panel->controls)
        found = found || (control.id == id && control.kind == hostsdk::kIconButtonControl);
    if (!found) {
        *error = where + ": no such button";
        return false;
    }
    if (!panel->shown) {
        *error = where + ": the panel is hidden";
        return false;
    }
    BeginTransaction();  // a click is one undoable change, as a message is
    const hostsdk::WindowProc proc = panel->proc ? panel->proc : HostWindowProc;
    // The procedure's result is ignored: true means that the click was delivered, not that it had
    // an effect. The panel is not read after this call, as the procedure may have changed it.
    proc(&panel->window, hostsdk::kWindowCommandMessage, static_cast<uintptr_t>(id), 0);
    return true;
}

}  // namespace standin
