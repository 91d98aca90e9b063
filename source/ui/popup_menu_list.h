// The dialog manager's popup-menu list as a ChoiceMenu, and the row-name pick
// that shows it in the plot dialog's window.
#pragma once
#include <cstdint>
#include <string>

#include "conditions/row_conditions.h"
#include "hostsdk/hostsdk.h"

namespace plexant {

// The dialog manager's popup-menu list, shown in the plot dialog's window;
// the list lives as long as the object.
class PopupMenuList : public ChoiceMenu {
public:
    PopupMenuList() = default;
    PopupMenuList(const PopupMenuList&) = delete;
    PopupMenuList& operator=(const PopupMenuList&) = delete;
    ~PopupMenuList() override;

    // 0, or the code of a missing suite or a failed creation.
    int32_t Create();
    int32_t AppendEntry(int32_t id, const char* text, bool checked) override;
    int32_t AppendSeparator(int32_t id);
    // The entry appended last; null before the first.
    hostsdk::EntryRef LastEntry() const { return last_; }
    int32_t Show(int x, int y, std::string* chosenText) override;
    // The entry is the one the last Show chose.
    bool IsChosen(hostsdk::EntryRef entry) const;

private:
    hostsdk::ListRef list_ = nullptr;
    hostsdk::EntryRef last_ = nullptr;
};

// PickRowCondition with the dialog manager's popup menu in the plot dialog.
int32_t PickRowCondition(int row, int x, int y);

}  // namespace plexant
