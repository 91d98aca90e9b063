// The toolkit's own controls in the dialogs, as compact as the host's: the
// layouts place a push button, field or popup in 20 pixels of height and a
// check box's text 16 pixels from its left, where the toolkit's theme would
// pad them so that a field's value, a button's picture or a label's end
// falls outside the control. One style, named for the dialogs' windows only,
// takes that padding away, gives disabled boxes and fields the host's grey,
// gives scroll bars their arrow buttons and fits sliders in their rows
// (looked up in the loaded toolkit, which wx already uses).
#include <wx/window.h>

#include "dialogmgr/emulation.h"

namespace plexant::dm {

namespace {

#if defined(__WXGTK__)
constexpr const char* kDialogName = "plexant-dialog";
constexpr const char* kCompactStyle =
    "#plexant-dialog button { padding: 0 2px; min-height: 0; min-width: 0; }"
    "#plexant-dialog entry { padding: 0 1px; min-height: 0; }"
    "#plexant-dialog combobox button { padding: 0 2px; min-height: 0; }"
    "#plexant-dialog checkbutton, #plexant-dialog radiobutton { padding: 0; }"
    "#plexant-dialog checkbutton check, #plexant-dialog radiobutton radio"
    " { margin: 0 3px 0 0; min-width: 12px; min-height: 12px; }"
    // Disabled, a ticked box and a field look disabled, as the host's: grey, not the theme's
    // full colour or white.
    "#plexant-dialog checkbutton check:checked:disabled, #plexant-dialog radiobutton radio:checked:disabled"
    " { background-image: none; background-color: #c8c8c8; border-color: #b4b4b4; color: #f4f4f4; }"
    "#plexant-dialog entry:disabled { background-image: none; background-color: #e8e8e8; color: #a0a0a0; }"
    // Scroll bars with an arrow button at each end, as the host's, and a thumb as long as the page
    // but at least 8 pixels, across the whole track as the host's: a framed block, not the theme's
    // rounded pill inside a wide transparent border, which a short page leaves a dot.
    "#plexant-dialog scrollbar { -GtkScrollbar-has-backward-stepper: true; -GtkScrollbar-has-forward-stepper: true; }"
    "#plexant-dialog scrollbar button { min-width: 16px; min-height: 16px; padding: 0; }"
    "#plexant-dialog scrollbar slider { margin: 0; border: 1px solid #8c8c8c; border-radius: 2px;"
    " background-clip: border-box; background-color: #cdcdcd; }"
    "#plexant-dialog scrollbar slider:hover { background-color: #bcbcbc; }"
    "#plexant-dialog scrollbar.horizontal slider { min-width: 6px; min-height: 14px; }"
    "#plexant-dialog scrollbar.vertical slider { min-width: 14px; min-height: 6px; }"
    // A slider's trough and thumb in the layouts' 20 pixels of height.
    "#plexant-dialog scale { padding: 4px 6px; }";
constexpr unsigned kApplicationPriority = 600;  // GTK_STYLE_PROVIDER_PRIORITY_APPLICATION

// Made once, for the screen; it reaches only the windows that carry the name.
void InstallStyle() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    auto make = Toolkit<void* (*)()>("gtk_css_provider_new");
    auto load = Toolkit<int (*)(void*, const char*, long, void**)>("gtk_css_provider_load_from_data");
    auto screen = Toolkit<void* (*)()>("gdk_screen_get_default");
    auto add = Toolkit<void (*)(void*, void*, unsigned)>("gtk_style_context_add_provider_for_screen");
    if (!make || !load || !screen || !add || screen() == nullptr) return;
    void* provider = make();
    void* error = nullptr;
    if (provider == nullptr || load(provider, kCompactStyle, -1, &error) == 0) return;
    add(screen(), provider, kApplicationPriority);
}
#endif

}  // namespace

void StyleDialogWindow(wxWindow* dialog) {
#if defined(__WXGTK__)
    auto name = Toolkit<void (*)(void*, const char*)>("gtk_widget_set_name");
    if (name == nullptr || dialog->GetHandle() == nullptr) return;
    InstallStyle();
    name(dialog->GetHandle(), kDialogName);
#else
    (void)dialog;
#endif
}

}  // namespace plexant::dm
