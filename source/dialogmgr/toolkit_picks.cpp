// A scripted user's pick in the toolkit's own popup menu and colour dialog:
// the menu and the dialog open as they do for a person, and once they show,
// the script's answer is chosen in them and they close, so a scripted run
// goes through the same widgets and the same code as one by hand. wx has no
// call that picks in an open menu or colour dialog; on GTK the toolkit's own
// calls do it (looked up in the loaded toolkit, which wx already uses).
#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "dialogmgr/emulation.h"

namespace plexant::dm {

namespace {

#if defined(__WXGTK__)
struct ToolkitRgba {
    double red, green, blue, alpha;
};

constexpr int kResponseOk = -5;      // GTK_RESPONSE_OK
constexpr int kResponseCancel = -6;  // GTK_RESPONSE_CANCEL

// The menu entry at that position activated, as a click on it; none: the
// menu is dismissed.
void PickInMenu(wxMenu* menu, int position) {
    auto activate = Toolkit<void (*)(void*, void*, int)>("gtk_menu_shell_activate_item");
    auto deactivate = Toolkit<void (*)(void*)>("gtk_menu_shell_deactivate");
    wxMenuItem* item = position >= 0 && static_cast<size_t>(position) < menu->GetMenuItemCount()
                           ? menu->FindItemByPosition(static_cast<size_t>(position))
                           : nullptr;
    if (item != nullptr && !item->IsSeparator() && activate != nullptr)
        activate(menu->m_menu, item->GetMenuItem(), 1);
    else if (deactivate != nullptr)
        deactivate(menu->m_menu);
}

bool SetDialogColour(wxColourDialog* dialog, const wxColour& colour) {
    void* widget = dialog->GetHandle();
    const ToolkitRgba rgba{colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, 1.0};
    auto isA = Toolkit<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    auto chooserType = Toolkit<unsigned long (*)()>("gtk_color_chooser_get_type");
    if (isA != nullptr && chooserType != nullptr && isA(widget, chooserType()) != 0) {
        auto set = Toolkit<void (*)(void*, const ToolkitRgba*)>("gtk_color_chooser_set_rgba");
        if (set == nullptr) return false;
        set(widget, &rgba);
        return true;
    }
    auto selection = Toolkit<void* (*)(void*)>("gtk_color_selection_dialog_get_color_selection");
    auto set = Toolkit<void (*)(void*, const ToolkitRgba*)>("gtk_color_selection_set_current_rgba");
    if (selection == nullptr || set == nullptr) return false;
    set(selection(widget), &rgba);
    return true;
}

void AnswerColourDialog(wxColourDialog* dialog, bool ok, const wxColour& colour) {
    auto respond = Toolkit<void (*)(void*, int)>("gtk_dialog_response");
    if (respond == nullptr) return;
    respond(dialog->GetHandle(), ok && SetDialogColour(dialog, colour) ? kResponseOk : kResponseCancel);
}
#else
void PickInMenu(wxMenu*, int) {}
void AnswerColourDialog(wxColourDialog*, bool, const wxColour&) {}
#endif

// Ticks on the dialog's own modal loop: answers once the dialog shows (or,
// should the toolkit not say so, after half a second in that loop).
class ColourAnswer : public wxTimer {
public:
    ColourAnswer(wxColourDialog* dialog, bool ok, const wxColour& colour) : dialog_(dialog), ok_(ok), colour_(colour) {}
    void Notify() override {
        if (!dialog_->IsShown() && ++waited_ < 50) return;
        Stop();
        AnswerColourDialog(dialog_, ok_, colour_);
    }

private:
    wxColourDialog* dialog_;
    bool ok_;
    wxColour colour_;
    int waited_ = 0;
};

}  // namespace

#if defined(__WXGTK__)
bool ToolkitPicks() { return true; }
#else
bool ToolkitPicks() { return false; }
#endif

void PickWhenShown(wxMenu* menu, int position, bool* opened) {
    *opened = false;
    menu->Bind(wxEVT_MENU_OPEN, [menu, position, opened](wxMenuEvent& event) {
        event.Skip();
        *opened = true;
        // After the toolkit has finished opening it; a menu closed and gone
        // by then is left alone.
        wxWeakRef<wxMenu> shown(menu);
        wxTheApp->CallAfter([shown, position] {
            if (shown) PickInMenu(shown.get(), position);
        });
    });
}

int ShowColourDialog(wxColourDialog* dialog, const ScriptedColour* answer) {
    if (answer == nullptr) return dialog->ShowModal();
    ColourAnswer timer(dialog, answer->ok, wxColour(answer->red, answer->green, answer->blue));
    timer.Start(10);
    const int result = dialog->ShowModal();
    timer.Stop();
    return result;
}

}  // namespace plexant::dm
