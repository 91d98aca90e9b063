// Dialog actions of a plexhost script, `dialog NAME VERB ITEM ARGS...`,
// read and run as a user's actions on one item. NAME is the dialog's name
// (in double quotes when it has blanks); points are in the item's pixels;
// a point left out is the item's centre.
//   set ITEM TEXT                  the item's text, as typed (TEXT may be quoted)
//   click ITEM [X Y]               a click: press and release
//   doubleclick ITEM [X Y | N]     a double click (N: the list entry at position N)
//   choose ITEM N                  the list entry at position N, from 1 (a click on a list box's row)
//   press ITEM X Y                 the button goes down and stays down
//   move ITEM X Y                  the pointer moves, with the button held after a press, else hovering
//   hover ITEM X Y                 the pointer moves with no button held
//   release ITEM X Y               the button comes up
//   drag ITEM X1 Y1 X2 Y2          press, moves to the end, release (points in the item as it
//                                  lay at the press, however it moves meanwhile)
//   tick ITEM                      one tick of the item's timer
//   snapshot ITEM FILE.png         the item's picture as last painted (ITEM 0: the whole dialog)
//   end ITEM                       the dialog ends with that item
//   enter                          the Enter key: a click on the default button
//   escape                         the Escape key: a click on the cancel button, which ends the dialog
//   close                          the close box: as Escape, and it ends the dialog even without that button
// Modifier words after the arguments: shift, control, alt; right (the right
// button); for drag, steps N (moves between the start and the end, 1 when
// not given).
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "dialog_model.h"
#include "host/files/room.h"
#include "room.h"

namespace standin {
namespace {

using namespace detail;

// The next word of text from *pos, or a quoted string without its quotes;
// false at the end or for an unterminated quote.
bool NextWord(const std::string& text, size_t* pos, std::string* word) {
    size_t i = *pos;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) return false;
    if (text[i] == '"') {
        const size_t close = text.find('"', i + 1);
        if (close == std::string::npos) return false;
        *word = text.substr(i + 1, close - i - 1);
        *pos = close + 1;
        return true;
    }
    size_t end = i;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    *word = text.substr(i, end - i);
    *pos = end;
    return true;
}

bool ToInt(const std::string& word, int32_t* value) {
    if (word.empty() || word.size() > 11) return false;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || v < -2147483647L || v > 2147483647L) return false;
    *value = static_cast<int32_t>(v);
    return true;
}

// What a verb takes after its item number.
struct VerbGrammar {
    const char* verb;
    bool item;                   // takes an item number
    int minNumbers, maxNumbers;  // numeric arguments
    bool text;                   // one text argument instead
    bool modifiers;              // shift, control, alt
    bool button;                 // right
    bool steps;                  // steps N
};

// clang-format off
constexpr VerbGrammar kVerbs[] = {
    {"set", true, 0, 0, true, false, false, false},       {"click", true, 0, 2, false, true, true, false},
    {"doubleclick", true, 0, 2, false, true, false, false}, {"choose", true, 1, 1, false, true, false, false},
    {"press", true, 2, 2, false, true, true, false},      {"move", true, 2, 2, false, true, false, false},
    {"hover", true, 2, 2, false, true, false, false},     {"release", true, 2, 2, false, true, true, false},
    {"drag", true, 4, 4, false, true, true, true},        {"tick", true, 0, 0, false, false, false, false},
    {"snapshot", true, 0, 0, true, false, false, false},  {"end", true, 0, 0, false, false, false, false},
    {"enter", false, 0, 0, false, false, false, false},   {"escape", false, 0, 0, false, false, false, false},
    {"close", false, 0, 0, false, false, false, false},
};
// clang-format on

const VerbGrammar* FindVerb(const std::string& verb) {
    for (const VerbGrammar& g : kVerbs)
        if (verb == g.verb) return &g;
    return nullptr;
}

// ---- Running ---------------------------------------------------------------------------

DmItem* FindItem(DmDialog* dialog, int32_t id) {
    for (auto& item : dialog->items)
        if (item->id == id) return item.get();
    return nullptr;
}

hostsdk::DialogPoint Centre(const DmItem* item) {
    return {(item->bounds.right - item->bounds.left) / 2, (item->bounds.bottom - item->bounds.top) / 2};
}

// The point in a list box's row N (from 1).
hostsdk::DialogPoint RowPoint(int32_t position) { return {2, (position - 1) * kListRowHeight + kListRowHeight / 2}; }

// Items whose click is made by the press (the host notifies them on the
// button going down); the others by the release.
bool ClicksOnPress(const DmItem* item) {
    return item->type == hostsdk::kUserType || item->type == hostsdk::kTextStaticType ||
           item->type == hostsdk::kPictureStaticType || item->type == hostsdk::kFrameType;
}

int32_t PressAction(bool right) { return right ? hostsdk::kTrackRightDown : hostsdk::kTrackLeftDown; }
int32_t ReleaseAction(int32_t press) {
    return press == hostsdk::kTrackRightDown ? hostsdk::kTrackRightUp : hostsdk::kTrackLeftUp;
}

// One event, then whatever it made change is painted, as before the next event.
int32_t Event(DmItem* item, int32_t action, hostsdk::DialogPoint point, int32_t modifiers) {
    DmDialog* dialog = item->dialog;
    const int32_t result = TrackEvent(item, action, point, modifiers);
    PaintPending(dialog);
    return result;
}

void Press(DmItem* item, hostsdk::DialogPoint point, const DialogAction& action) {
    DmDialog* dialog = item->dialog;
    const int32_t press = PressAction(action.right);
    dialog->pressed = item;
    dialog->pressedButton = press;
    const bool taken = Event(item, press, point, action.modifiers) != 0 && IsLive(item) && !IsListBox(item) &&
                       press == hostsdk::kTrackLeftDown;
    if (taken && IsScroller(item)) {
        PressScroller(item, point);
        if (IsLive(dialog)) PaintPending(dialog);
    } else if (taken && ClicksOnPress(item)) {
        ClickItem(item);
    }
}

void Release(DmItem* item, hostsdk::DialogPoint point, const DialogAction& action) {
    DmDialog* dialog = item->dialog;
    const int32_t release = ReleaseAction(dialog->pressedButton);
    dialog->pressed = nullptr;
    dialog->pressedButton = 0;
    const bool taken = Event(item, release, point, action.modifiers) != 0 && IsLive(item) && !IsListBox(item) &&
                       release == hostsdk::kTrackLeftUp;
    if (taken && IsScroller(item)) {
        ReleaseScroller(item);
        if (IsLive(dialog)) PaintPending(dialog);
    } else if (taken && !ClicksOnPress(item)) {
        ClickItem(item);
    }
}

void Move(DmItem* item, hostsdk::DialogPoint point, const DialogAction& action) {
    DmDialog* dialog = item->dialog;
    const bool held = dialog->pressed == item;
    if (Event(item, held ? hostsdk::kTrackMouseDrag : hostsdk::kTrackMouseMove, point, action.modifiers) != 0 &&
        held && IsLive(item) && IsScroller(item)) {
        DragScroller(item, point);
        if (IsLive(dialog)) PaintPending(dialog);
    }
}

// Enter clicks the default push button, Escape and the close box the cancel
// one, when it exists, is enabled and shown; the click's notify proc runs
// and ends the dialog. The close box ends it with the cancel id also when
// there is no such button.
void EndByKey(DmDialog* dialog, const std::string& key) {
    const int32_t id = key == "enter" ? dialog->defaultId : dialog->cancelId;
    DmItem* button = FindItem(dialog, id);
    const bool push = button != nullptr && (button->type == hostsdk::kTextPushButtonType ||
                                            button->type == hostsdk::kPicturePushButtonType);
    if (push && button->visible && button->enabled) ClickItem(button);
    if (key == "close" && IsLive(dialog) && dialog->modal && !dialog->ended) {
        dialog->ended = true;
        dialog->endItem = dialog->cancelId;
    }
}

bool Snapshot(DmDialog* dialog, DmItem* item, const std::string& file, std::string* error) {
    PaintPending(dialog);
    Picture picture;
    if (item == nullptr) {
        Surface surface = DialogSurface(dialog);
        picture = FromSurface(surface.get());
    } else if (cairo_surface_t* painted = PaintedSurface(item)) {
        picture = FromSurface(painted);
    } else {
        *error = "it has not been painted";
        return false;
    }
    if (!picture.SavePng(file)) {
        *error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace

bool ParseDialogAction(const std::string& text, std::string* dialogName, DialogAction* action, std::string* error) {
    size_t pos = 0;
    std::string word;
    *action = DialogAction{};
    if (!NextWord(text, &pos, dialogName) || dialogName->empty()) {
        *error = "a dialog action needs the dialog's name";
        return false;
    }
    if (!NextWord(text, &pos, &action->verb)) {
        *error = "a dialog action needs a verb";
        return false;
    }
    const std::string& verb = action->verb;
    const VerbGrammar* grammar = FindVerb(verb);
    if (grammar == nullptr) {
        *error = "unknown dialog action " + verb;
        return false;
    }
    if (grammar->item && (!NextWord(text, &pos, &word) || !ToInt(word, &action->item))) {
        *error = verb + " needs an item number";
        return false;
    }
    if (grammar->text) {
        if (!NextWord(text, &pos, &action->text)) {
            *error = verb + (verb == "set" ? " needs the text" : " needs a file");
            return false;
        }
    }
    std::vector<int32_t> numbers;
    size_t before = pos;
    while (NextWord(text, &pos, &word)) {
        int32_t n = 0;
        if (!ToInt(word, &n)) {
            pos = before;
            break;
        }
        numbers.push_back(n);
        before = pos;
    }
    const int count = static_cast<int>(numbers.size());
    if (verb == "click" && count == 1) {
        *error = "click takes a point X Y or none";
        return false;
    }
    if (count < grammar->minNumbers || count > grammar->maxNumbers) {
        *error = verb + " takes " +
                 (grammar->minNumbers == grammar->maxNumbers ? std::to_string(grammar->minNumbers)
                                                             : "0 to " + std::to_string(grammar->maxNumbers)) +
                 " numbers after the item";
        return false;
    }
    while (NextWord(text, &pos, &word)) {
        if (grammar->modifiers && word == "shift") {
            action->modifiers |= hostsdk::kModShift;
        } else if (grammar->modifiers && word == "control") {
            action->modifiers |= hostsdk::kModControl | hostsdk::kModControl2;
        } else if (grammar->modifiers && word == "alt") {
            action->modifiers |= hostsdk::kModAlt;
        } else if (grammar->button && word == "right") {
            action->right = true;
        } else if (grammar->steps && word == "steps") {
            if (!NextWord(text, &pos, &word) || !ToInt(word, &action->steps) || action->steps < 1 ||
                action->steps > 10000) {
                *error = "steps needs a count from 1 to 10000";
                return false;
            }
        } else {
            *error = "unexpected " + word + " after the " + verb + " action";
            return false;
        }
    }
    if (verb == "choose" || (verb == "doubleclick" && count == 1)) action->value = numbers[0];
    if (count >= 2) {
        action->from = {numbers[0], numbers[1]};
        action->at = true;
    }
    if (count == 4) action->to = {numbers[2], numbers[3]};
    return true;
}

bool RunDialogAction(hostsdk::DialogRef ref, const DialogAction& action, std::string* error) {
    DmDialog* dialog = ToDialog(ref);
    if (dialog == nullptr) {
        const int ran = LentRunAction(ref, action, error);
        if (ran < 0) *error = "no such dialog";
        return ran > 0;
    }
    if (action.verb == "end") {
        dialog->ended = true;
        dialog->endItem = action.item;
        return true;
    }
    if (action.verb == "enter" || action.verb == "escape" || action.verb == "close") {
        EndByKey(dialog, action.verb);
        PaintPending(dialog);
        return true;
    }
    const std::string where = "dialog \"" + dialog->name + "\" item " + std::to_string(action.item);
    DmItem* item = FindItem(dialog, action.item);
    if (action.verb == "snapshot") {
        if (action.item != 0 && item == nullptr) {
            *error = where + ": no such item";
            return false;
        }
        if (!Snapshot(dialog, item, action.text, error)) {
            *error = where + ": snapshot: " + *error;
            return false;
        }
        if (item == nullptr) dialog->snapshots.push_back(action.text);
        return true;
    }
    if (item == nullptr) {
        *error = where + ": no such item";
        return false;
    }
    if (!item->visible || !item->enabled) {
        *error = where + (item->visible ? ": disabled" : ": hidden");
        return false;
    }
    const bool list = IsListBox(item);
    const int32_t rows = list ? static_cast<int32_t>(item->list->entries.size()) : 0;
    const hostsdk::DialogPoint at = action.at ? action.from : Centre(item);
    const std::string& verb = action.verb;
    if (verb == "set") {
        TypeText(item, action.text);
    } else if (verb == "click") {
        Press(item, at, action);
        if (IsLive(item)) Release(item, at, action);
    } else if (verb == "doubleclick") {
        if (list && !action.at && (action.value < 1 || action.value > rows)) {
            *error = where + ": no entry " + std::to_string(action.value);
            return false;
        }
        const hostsdk::DialogPoint point = list && !action.at ? RowPoint(action.value) : at;
        Press(item, point, action);
        if (IsLive(item)) Release(item, point, action);
        if (IsLive(item)) Event(item, hostsdk::kTrackOther, point, action.modifiers);
        if (IsLive(item)) Event(item, hostsdk::kTrackLeftUp, point, action.modifiers);
    } else if (verb == "choose") {
        if (!list) {
            if (!ChooseEntry(item, action.value)) {
                *error = where + ": no entry " + std::to_string(action.value);
                return false;
            }
        } else {
            if (action.value < 1 || action.value > rows) {
                *error = where + ": no entry " + std::to_string(action.value);
                return false;
            }
            Press(item, RowPoint(action.value), action);
            if (IsLive(item)) Release(item, RowPoint(action.value), action);
        }
    } else if (verb == "press") {
        Press(item, action.from, action);
    } else if (verb == "move") {
        Move(item, action.from, action);
    } else if (verb == "hover") {
        if (dialog->pressed == item) {
            *error = where + ": hover while a button is held there";
            return false;
        }
        Event(item, hostsdk::kTrackMouseMove, action.from, action.modifiers);
    } else if (verb == "release") {
        if (dialog->pressed != item) {
            *error = where + ": no button is held there";
            return false;
        }
        Release(item, action.from, action);
    } else if (verb == "drag") {
        // The points are where the pointer goes, in the item's pixels as it lay at the press: an
        // item that moves under the drag (a resize grip) gets them where they now lie in it.
        const hostsdk::DialogRect start = item->bounds;
        const auto seen = [item, start](hostsdk::DialogPoint p) {
            return hostsdk::DialogPoint{p.h - (item->bounds.left - start.left), p.v - (item->bounds.top - start.top)};
        };
        Press(item, action.from, action);
        // A first move one pixel on from the start, then the steps to the end.
        const auto sign = [](int32_t d) { return d > 0 ? 1 : d < 0 ? -1 : 0; };
        const hostsdk::DialogPoint first{action.from.h + sign(action.to.h - action.from.h),
                                         action.from.v + sign(action.to.v - action.from.v)};
        if (IsLive(item)) Move(item, seen(first), action);
        for (int32_t i = 1; i <= action.steps && IsLive(item); ++i) {
            const double t = static_cast<double>(i) / action.steps;
            const hostsdk::DialogPoint p{
                static_cast<int32_t>(std::lround(first.h + (action.to.h - first.h) * t)),
                static_cast<int32_t>(std::lround(first.v + (action.to.v - first.v) * t))};
            Move(item, seen(p), action);
        }
        if (IsLive(item)) Release(item, seen(action.to), action);
    } else if (verb == "tick") {
        if (!item->timerRunning || item->timerProc == nullptr) {
            *error = where + ": no timer running";
            return false;
        }
        item->timerProc(Ref(item), reinterpret_cast<hostsdk::TimerRef>(item));
    } else {
        *error = "unknown dialog action " + verb;
        return false;
    }
    PaintPending(dialog);
    return true;
}

bool RunDialogLine(const std::string& argument, DialogLine* what, std::string* error) {
    std::string name;
    DialogAction action;
    *what = DialogLine::Queued;
    if (!ParseDialogAction(argument, &name, &action, error)) return false;
    action.line = argument;
    if (hostsdk::DialogRef open = FindModelessDialog(name)) {
        *what = DialogLine::Ran;
        BeginTransaction();  // a user's action in a palette is one undoable change, as a message is
        return RunDialogAction(open, action, error);
    }
    if (hostsdk::PanelHandle panel = FindPanel(name); panel != nullptr && action.verb == "click") {
        *what = DialogLine::Ran;
        return ClickPanelControl(panel, action.item, error);
    }
    if (hostsdk::PanelHandle panel = FindPanel(name);
        panel != nullptr && action.verb == "snapshot" && action.item == 0) {
        *what = DialogLine::Ran;
        return SnapshotPanel(panel, action.text, error);
    }
    QueueDialogAction(name, action);
    return true;
}

}  // namespace standin
