// The media or tool name assigned to each row of the plot dialog's
// separation list. A row is a colour entry (separation by colour) or a layer
// entry (separation by layer) of the collected artwork; with tiles there are
// no rows and every operation does nothing. In media mode a row's name is a
// media name of the current cut-condition list, in tool mode a tool name.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "hostsdk/hostsdk.h"
#include "shell/plot_model.h"

namespace plexant {

// The colour and layer entries of the collected artwork, whatever the
// separation; empty while there are none.
std::span<ColorEntry> ColorRows();
std::span<LayerEntry> LayerRows();

// The popup menu a row's name is picked from (the dialog manager's is
// ui/popup_menu_list.h).
class ChoiceMenu {
public:
    virtual ~ChoiceMenu() = default;
    // Appends an entry with that id and text, with the check mark or without.
    virtual int32_t AppendEntry(int32_t id, const char* text, bool checked) = 0;
    // Shows the menu at (x, y) in the plot dialog's window and waits for the
    // choice: the chosen entry's text, or an empty text when nothing was chosen.
    virtual int32_t Show(int x, int y, std::string* chosenText) = 0;
};

// Rows of the current separation (0 for tiles).
int RowConditionCount();

// The row's assigned name, or null for tiles or a row that does not exist.
char* GetRowConditionName(int row);
// Copies the name into the row's field, cut at a character boundary.
void SetRowConditionName(int row, const char* name);
void SetAllRowsConditionName(const char* name);

// Every row gets the default: media mode the first media name of the current
// list (empty when it has none), tool mode "1" on flatbeds and "CT1"
// otherwise, without either mode an empty name.
void ResetRowConditions();

// Appends one menu entry per name that can be assigned in the current mode,
// with the ids *nextId, *nextId + 1, ...; with mark set, the entry whose name
// equals `current` is checked. Media mode: the current list's media names;
// tool mode: the tool keys of the model, shown localised.
int32_t FillConditionChoices(ChoiceMenu* menu, int32_t* nextId, bool mark, const char* current);

// Pops the assignable names up at (x, y); the chosen entry's text becomes the
// row's name, cut to the field's width. Nothing chosen leaves the row as it is.
int32_t PickRowCondition(int row, int x, int y, ChoiceMenu* menu);

// A row whose name is no media name of the current list (byte-exact) gets
// the empty name, or with ResetUnknownRowMedia the list's first media name.
void ClearUnknownRowConditions();
void ResetUnknownRowMedia();

// 0 when media mode is on for the current separation and an included row
// has no name; else 1.
int AllIncludedRowsHaveCondition();

}  // namespace plexant
