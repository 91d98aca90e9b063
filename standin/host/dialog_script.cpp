// Dialog actions of a plexhost script: `dialog NAME VERB ARGS...`, where
// NAME is the dialog's name (in double quotes when it has blanks) and the
// action is one of
//   set ITEM TEXT            the item's text, as typed (TEXT may be quoted)
//   click ITEM               a click on the item
//   choose ITEM N            the list entry at position N, from 1
//   tick ITEM                one tick of the item's timer
//   drag ITEM X1 Y1 X2 Y2    press, drag and release in item pixels
//   end ITEM                 the dialog ends with that item
#include <cctype>
#include <cstdlib>

#include "standin_host.h"

namespace standin {
namespace {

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
    if (word.empty() || word.size() > 10) return false;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || v < -2147483647L || v > 2147483647L) return false;
    *value = static_cast<int32_t>(v);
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
        *error = "a dialog action needs a verb (set, click, choose, tick, drag, end)";
        return false;
    }
    const std::string& verb = action->verb;
    int argumentCount = 0;
    if (verb == "click" || verb == "tick" || verb == "end") argumentCount = 0;
    else if (verb == "set" || verb == "choose") argumentCount = 1;
    else if (verb == "drag") argumentCount = 4;
    else {
        *error = "unknown dialog action " + verb;
        return false;
    }
    if (!NextWord(text, &pos, &word) || !ToInt(word, &action->item)) {
        *error = verb + " needs an item number";
        return false;
    }
    std::vector<int32_t> numbers;
    for (int i = 0; i < argumentCount; ++i) {
        if (!NextWord(text, &pos, &word)) {
            *error = verb + " needs " + std::to_string(argumentCount) + " more argument(s)";
            return false;
        }
        if (verb == "set") {
            action->text = word;
            continue;
        }
        int32_t n = 0;
        if (!ToInt(word, &n)) {
            *error = verb + ": not a number: " + word;
            return false;
        }
        numbers.push_back(n);
    }
    if (NextWord(text, &pos, &word)) {
        *error = "unexpected " + word + " after the " + verb + " action";
        return false;
    }
    if (verb == "choose") action->value = numbers[0];
    if (verb == "drag") {
        action->from = {numbers[0], numbers[1]};
        action->to = {numbers[2], numbers[3]};
    }
    return true;
}

}  // namespace standin
