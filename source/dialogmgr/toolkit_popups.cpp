// The toolkit's popup controls with long lists. On GTK a combo box keeps a
// menu item for every row and looks its item up by a walk over all of them
// at each row's change, and by default it is measured by the widest of all
// its rows at every layout (again a walk per row): filled, emptied or
// measured row by row, a popup of n entries costs n squared. Here its rows
// are made in one go in a model it takes whole, and it is measured by the
// row it shows (the control's size is the item's, whatever it measures);
// its menu's items are not looked up by row as the rows are measured.
#include <wx/app.h>
#include <wx/ctrlsub.h>

#include <algorithm>

#include "dialogmgr/emulation.h"

namespace plexant::dm {

namespace {

#if defined(__WXGTK__)
constexpr int kPriorityHigh = -100;  // G_PRIORITY_HIGH: before input, layout and painting
unsigned gPendingSource = 0;
void (*gPendingFunction)() = nullptr;

int RunPending(void*) {
    gPendingSource = 0;
    if (void (*function)() = gPendingFunction) {
        gPendingFunction = nullptr;
        function();
    }
    return 0;  // G_SOURCE_REMOVE
}
#endif

}  // namespace

void PrepareToolkitPopup(wxWindow* control) {
#if defined(__WXGTK__)
    struct List {  // GList
        void* data;
        List* next;
        List* previous;
    };
    constexpr int kMatchData = 1 << 4;  // G_SIGNAL_MATCH_DATA
    auto child = Toolkit<void* (*)(void*)>("gtk_bin_get_child");
    auto cellViewType = Toolkit<unsigned long (*)()>("gtk_cell_view_get_type");
    auto isA = Toolkit<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    auto fitModel = Toolkit<void (*)(void*, int)>("gtk_cell_view_set_fit_model");
    auto areaOf = Toolkit<void* (*)(void*)>("gtk_cell_layout_get_area");
    auto menusOf = Toolkit<List* (*)(void*)>("gtk_menu_get_for_attach_widget");
    auto block = Toolkit<unsigned (*)(void*, int, unsigned, unsigned, void*, void*, void*)>(
        "g_signal_handlers_block_matched");
    void* combo = control->GetHandle();
    if (combo == nullptr || !child || !cellViewType || !isA || !fitModel || !areaOf || !menusOf || !block) return;
    // Measured by the row it shows.
    void* view = child(combo);
    if (view != nullptr && isA(view, cellViewType()) != 0) fitModel(view, 0);
    // Its menu's items keep the sensitivity they have (every row's is the
    // same): the menu would look each item up by a walk over all of them as
    // the rows are measured for it.
    if (void* area = areaOf(combo))
        for (List* menu = menusOf(combo); menu != nullptr; menu = menu->next)
            block(area, kMatchData, 0, 0, nullptr, nullptr, menu->data);
#else
    (void)control;
#endif
}

void SetToolkitEntries(wxWindow* control, const std::vector<wxString>& texts) {
    auto* menu = dynamic_cast<wxControlWithItems*>(control);
    if (menu == nullptr) return;
#if defined(__WXGTK__)
    // A new model of the same columns, filled before the combo box takes it
    // (the toolkit's menu follows the combo box's model and no other).
    auto getModel = Toolkit<void* (*)(void*)>("gtk_combo_box_get_model");
    auto setModel = Toolkit<void (*)(void*, void*)>("gtk_combo_box_set_model");
    auto columns = Toolkit<int (*)(void*)>("gtk_tree_model_get_n_columns");
    auto columnType = Toolkit<unsigned long (*)(void*, int)>("gtk_tree_model_get_column_type");
    auto newStore = Toolkit<void* (*)(int, unsigned long*)>("gtk_list_store_newv");
    auto insert = Toolkit<void (*)(void*, void*, int, ...)>("gtk_list_store_insert_with_values");
    auto unref = Toolkit<void (*)(void*)>("g_object_unref");
    void* combo = control->GetHandle();
    void* model = getModel && combo ? getModel(combo) : nullptr;
    if (model != nullptr && setModel && columns && columnType && newStore && insert && unref) {
        std::vector<unsigned long> types(static_cast<size_t>(std::max(0, columns(model))));
        for (size_t i = 0; i < types.size(); ++i) types[i] = columnType(model, static_cast<int>(i));
        if (void* store = types.empty() ? nullptr : newStore(static_cast<int>(types.size()), types.data())) {
            // Both controls keep an entry's text in the model's first column.
            for (const wxString& text : texts) insert(store, nullptr, -1, 0, text.utf8_str().data(), -1);
            setModel(combo, store);
            unref(store);
            return;
        }
    }
#endif
    menu->Set(texts);
}

void BeforeToolkitRuns(void (*function)()) {
#if defined(__WXGTK__)
    auto idle = Toolkit<unsigned (*)(int, int (*)(void*), void*, void (*)(void*))>("g_idle_add_full");
    if (idle) {
        gPendingFunction = function;
        if (gPendingSource == 0) gPendingSource = idle(kPriorityHigh, RunPending, nullptr, nullptr);
        if (gPendingSource != 0) return;
    }
#endif
    if (wxTheApp != nullptr) wxTheApp->CallAfter(function);
}

void CancelBeforeToolkitRuns() {
#if defined(__WXGTK__)
    auto remove = Toolkit<int (*)(unsigned)>("g_source_remove");
    if (gPendingSource != 0 && remove) remove(gPendingSource);
    gPendingSource = 0;
    gPendingFunction = nullptr;
#endif
}

}  // namespace plexant::dm
