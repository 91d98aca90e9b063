// The dialog manager's popup-menu list: entries, separators, the shown menu
// and its choice.
#include "ui/popup_menu_list.h"

#include "conditions/condition_files.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {

// Drives one popup-menu list through the dialog manager's suites: create it, append entries, show
// it, read back the chosen text, destroy it. Create tests the suite functions that the later
// methods call unchecked, so it must have returned 0 before an entry is appended or the menu is
// shown. The list reference is held for the object's life and given back by the destructor, which
// does nothing when no list was made.
PopupMenuList::~PopupMenuList() {
    if (list_ != nullptr) sADMBasic->DestroyPopupMenuList(list_);
}

int32_t PopupMenuList::Create() {
    if (sADMBasic == nullptr || sADMBasic->CreatePopupMenuList == nullptr || sADMBasic->ShowPopupMenuList == nullptr ||
        sADMBasic->DestroyPopupMenuList == nullptr || sADMEntry == nullptr || sADMEntry->EntryCreate == nullptr ||
        sADMEntry->EntrySetID == nullptr || sADMEntry->EntrySetText == nullptr || sADMEntry->EntryCheck == nullptr ||
        sADMEntry->EntryGetText == nullptr || sADMList == nullptr || sADMList->ListGetActiveEntry == nullptr ||
        sADMDialog == nullptr || sADMDialog->DialogGetWindowRef == nullptr)
        return hostsdk::kSuiteNotFoundError;
    return sADMBasic->CreatePopupMenuList(&list_);
}

int32_t PopupMenuList::AppendEntry(int32_t id, const char* text, bool checked) {
    hostsdk::EntryRef entry = sADMEntry->EntryCreate(list_);
    if (entry == nullptr) return hostsdk::kOutOfMemoryError;
    sADMEntry->EntrySetID(entry, id);
    sADMEntry->EntrySetText(entry, text);
    if (checked) sADMEntry->EntryCheck(entry, 1);
    last_ = entry;
    return 0;
}

// EntryMakeSeparator is not among the functions Create insists on, so it is tested here, before an
// entry is added that could not become a separator.
int32_t PopupMenuList::AppendSeparator(int32_t id) {
    if (sADMEntry->EntryMakeSeparator == nullptr) return hostsdk::kSuiteNotFoundError;
    const int32_t code = AppendEntry(id, "", false);
    if (code == 0) sADMEntry->EntryMakeSeparator(last_, 1);
    return code;
}

int32_t PopupMenuList::Show(int x, int y, std::string* chosenText) {
    chosenText->clear();
    void* window = sADMDialog->DialogGetWindowRef(gSettings->plotDialog);
    const int32_t code = sADMBasic->ShowPopupMenuList(list_, window, x, y);
    if (code != 0) return code;
    hostsdk::EntryRef chosen = sADMList->ListGetActiveEntry(list_);
    // No active entry means the menu was dismissed; that is success with an empty chosenText, not
    // an error.
    if (chosen == nullptr) return 0;
    char text[kConditionTextSize] = "";
    sADMEntry->EntryGetText(chosen, text, sizeof text);
    // Ends the text whatever the suite wrote, so the assignment below cannot read past the buffer.
    text[sizeof text - 1] = '\0';
    *chosenText = text;
    return 0;
}

bool PopupMenuList::IsChosen(hostsdk::EntryRef entry) const {
    return entry != nullptr && sADMEntry->EntryIsSelected != nullptr && sADMEntry->EntryIsSelected(entry) != 0;
}

int32_t PickRowCondition(int row, int x, int y) {
    // A row without a condition name is refused before a menu is created.
    if (GetRowConditionName(row) == nullptr) return hostsdk::kBadParameterError;
    PopupMenuList menu;
    const int32_t code = menu.Create();
    if (code != 0) return code;
    return PickRowCondition(row, x, y, &menu);
}

}  // namespace plexant
