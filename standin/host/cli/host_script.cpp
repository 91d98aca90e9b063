// The plexhost script: host actions, one a line, read before the plug-in is
// loaded so that a bad script is refused before anything runs.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include "host/dialogs/room.h"
#include "host/files/room.h"
#include "host/runtime/room.h"
#include "room.h"


namespace standin {
namespace {

// Turns a plexhost script into ScriptLine records and later carries out the lines that queue an
// answer or change the selection. ReadScript takes the first word of a line as the verb, hands the
// rest to the check for that verb and stops at the first bad line with the path, the line number
// and the reason. RunAnswerLine and RunSelectLine work from the stored argument text and parse
// parts of it again, so the form stored while reading and the form expected while running must be
// changed together.
std::string Trim(const std::string& text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(start, end - start);
}

// A quoted argument loses its quotes; anything after the closing quote is an error.
bool Unquote(const std::string& text, std::string* argument) {
    // Text that does not begin with a quote is taken as it stands, inner blanks and quotes
    // included; only empty text is refused.
    if (text.empty() || text.front() != '"') {
        *argument = text;
        return !text.empty();
    }
    const size_t close = text.find('"', 1);
    // The closing quote must be the last character: "a b" passes, while "a" b fails because
    // something follows the quote.
    if (close == std::string::npos || close + 1 != text.size()) return false;
    *argument = text.substr(1, close - 1);
    return !argument->empty();
}

// Words of a line, a double-quoted one taken whole without its quotes; false
// for an unclosed quote.
bool Words(const std::string& text, std::vector<std::string>* words) {
    words->clear();
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // Only blanks were left at the end of the line; without this test an empty word would be
        // added.
        if (i >= text.size()) break;
        if (text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            if (close == std::string::npos) return false;
            words->push_back(text.substr(i + 1, close - i - 1));
            // Reading goes on right behind the closing quote, with no blank required, so "a"b
            // gives the two words a and b. An empty pair of quotes gives an empty word, which
            // callers test for.
            i = close + 1;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        words->push_back(text.substr(start, i - start));
    }
    return true;
}

bool Coordinate(const std::string& word, double* value) {
    char* end = nullptr;
    *value = std::strtod(word.c_str(), &end);
    // The number must use up the whole word, so 12pt fails at the p. The finite test keeps out the
    // inf and nan that strtod accepts. The value is written even when the result is false.
    return !word.empty() && end == word.c_str() + word.size() && std::isfinite(*value) && std::fabs(*value) <= 1e9;
}

// `tool NAME ACTION [X Y]`: false with a reason.
bool ParseTool(const std::string& rest, ScriptLine* line, std::string* reason) {
    std::vector<std::string> w;
    // The size is tested before w[0] is read, and a quoted empty name is refused.
    if (!Words(rest, &w) || w.size() < 2 || w[0].empty()) {
        *reason = "tool takes NAME select|reselect|deselect|down X Y|up X Y|click X Y|track X Y";
        return false;
    }
    line->argument = w[0];
    line->action = w[1];
    const bool choice = line->action == "select" || line->action == "reselect" || line->action == "deselect";
    const bool pointed = line->action == "down" || line->action == "up" || line->action == "click" ||
                         line->action == "track";
    // The choices take exactly two words and the pointed actions exactly four; a known action with
    // the wrong number of words gets its own reason below.
    if (choice && w.size() == 2) return true;
    if (pointed && w.size() == 4 && Coordinate(w[2], &line->x) && Coordinate(w[3], &line->y)) return true;
    *reason = choice || pointed ? "tool " + line->action + (choice ? " takes no point" : " takes X Y in points")
                                : "unknown tool action \"" + line->action + "\"";
    return false;
}

// `view ZOOM X Y`: false with a reason.
bool ParseView(const std::string& rest, ScriptLine* line, std::string* reason) {
    std::vector<std::string> w;
    if (Words(rest, &w) && w.size() == 3 && Coordinate(w[0], &line->zoom) && line->zoom > 0 && line->zoom <= 1e4 &&
        Coordinate(w[1], &line->x) && Coordinate(w[2], &line->y)) {
        return true;
    }
    *reason = "view takes ZOOM (above 0, at most 10000) X Y";
    return false;
}

// The colour's three components 0 to 255, or false.
bool ParseColour(const std::string& text, ColourAnswer* colour) {
    int red = 0, green = 0, blue = 0;
    char end = 0;
    // The last field catches anything behind the third number: "10 20 30" converts 3 fields and
    // passes, "10 20 30 x" converts 4 and fails. The blank before %c lets trailing spaces through.
    if (std::sscanf(text.c_str(), "%d %d %d %c", &red, &green, &blue, &end) != 3) return false;
    for (int c : {red, green, blue})
        if (c < 0 || c > 255) return false;
    *colour = {true, static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)};
    return true;
}

// `file PATH|cancel`, `folder PATH|cancel`, `popup N|"TEXT"|cancel`,
// `colour R G B|cancel`: the argument kept is empty for cancel.
bool CheckAnswer(const std::string& verb, const std::string& rest, std::string* argument, std::string* reason) {
    argument->clear();
    // Compared before the quotes are removed, so a file or entry really called cancel can be given
    // as "cancel" in quotes.
    if (rest == "cancel") return true;
    ColourAnswer colour;
    if (verb == "colour") {
        *argument = rest;
        // Parsed only to check it; the text itself is kept, and RunAnswerLine parses it again when
        // the line runs.
        if (ParseColour(rest, &colour)) return true;
        *reason = "colour takes red, green and blue from 0 to 255, or cancel";
        return false;
    }
    if (Unquote(rest, argument)) return true;
    *reason = verb + (verb == "popup" ? " takes an entry's position, its text or cancel" : " takes a path or cancel");
    return false;
}

}  // namespace

// Queues the answer for a later chooser or popup menu. Returns false for a verb that is not an
// answer, so the caller can try other kinds of line.
bool RunAnswerLine(const ScriptLine& line) {
    const std::string& a = line.argument;
    if (line.verb == "file") {
        AnswerFileDialog(a);
    } else if (line.verb == "folder") {
        AnswerFolderChooser(a);
    } else if (line.verb == "colour") {
        ColourAnswer colour;
        // An empty argument means cancel and leaves the colour as constructed. Other text already
        // passed the same parser in CheckAnswer, so the result is not tested again.
        if (!a.empty()) ParseColour(a, &colour);
        AnswerColourChooser(colour);
    } else if (line.verb == "popup") {
        PopupAnswer answer;
        // At most 9 digits count as a position, which keeps atoi within int: the largest is
        // 999999999. Longer runs of digits are taken as entry text.
        const bool digits = !a.empty() && a.size() < 10 &&
                            std::all_of(a.begin(), a.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
        if (digits) answer.position = std::atoi(a.c_str());
        else answer.text = a;
        AnswerPopupMenu(answer);
    } else {
        return false;
    }
    return true;
}

// Checks the whole script without running any of it. On failure the lines before the bad one
// remain in the list, so the caller must go by the result and not by the list.
bool ReadScript(const std::string& path, std::vector<ScriptLine>* lines, std::string* error) {
    lines->clear();
    std::ifstream file(path);
    if (!file) {
        *error = path + ": cannot be read";
        return false;
    }
    std::string raw;
    for (int number = 1; std::getline(file, raw); ++number) {
        const std::string text = Trim(raw);
        // Blank lines and comments are skipped but still counted, so reported numbers match the
        // file as an editor shows it.
        if (text.empty() || text.front() == '#') continue;
        const size_t space = text.find_first_of(" \t");
        ScriptLine line;
        line.number = number;
        line.verb = text.substr(0, space);
        // A line that is only a verb has an empty rest; substr(0, npos) above then took the whole
        // text as the verb.
        const std::string rest = space == std::string::npos ? "" : Trim(text.substr(space));
        if (line.verb == "dialog") {
            std::string name, reason;
            DialogAction action;
            // The parse serves as a check: name and action are dropped and the raw text is stored
            // as the argument.
            if (!ParseDialogAction(rest, &name, &action, &reason)) {
                *error = path + ":" + std::to_string(number) + ": " + reason + ": " + text;
                return false;
            }
            line.argument = rest;
            lines->push_back(line);
            continue;
        }
        if (line.verb == "busy") {
            std::vector<std::string> words;
            char* end = nullptr;
            bool parsed = Words(rest, &words) && !words.empty() && !words[0].empty();
            // NAME click ITEM, or NAME snapshot 0 FILE; then at LOOK.
            const size_t at = parsed && words.size() > 1 && words[1] == "snapshot" ? 4 : 3;
            // Here at is the index where the word "at" may stand. NAME click 12 at 3 has at = 3
            // and 5 words; NAME snapshot 0 out.png at 2 has at = 4 and 6 words. The size is tested
            // first, so the words read after it exist.
            parsed = parsed && (words.size() == at || words.size() == at + 2) &&
                     (words[1] == "click" || (words[1] == "snapshot" && words[2] == "0" && !words[3].empty()));
            if (parsed) {
                line.argument = words[0];
                line.item = static_cast<int32_t>(std::strtol(words[2].c_str(), &end, 10));
                // strtol must stop at the end of the word, so 12x is refused. The empty word needs
                // its own test, since there the end is reached without a digit.
                parsed = *end == '\0' && !words[2].empty();
                if (at == 4) line.file = words[3];
            }
            if (parsed && words.size() == at + 2) {
                line.look = static_cast<int>(std::strtol(words[at + 1].c_str(), &end, 10));
                // Looks count from 1. Without the "at" part the look keeps the value ScriptLine
                // gives it.
                parsed = words[at] == "at" && *end == '\0' && line.look >= 1;
            }
            if (!parsed) {
                *error = path + ":" + std::to_string(number) +
                         ": busy takes NAME click ITEM [at LOOK] or NAME snapshot 0 FILE [at LOOK]: " + text;
                return false;
            }
            lines->push_back(line);
            continue;
        }
        if (line.verb == "select") {
            std::string what;
            // The size test guards rest[5], and a blank is required there, so "layers" is not
            // taken for "layer" with a title.
            const bool layer = rest.rfind("layer", 0) == 0 && rest.size() > 5 &&
                               std::isspace(static_cast<unsigned char>(rest[5])) &&
                               Unquote(Trim(rest.substr(5)), &what);
            if (rest != "all" && rest != "none" && !layer) {
                *error = path + ":" + std::to_string(number) + ": select takes all, none or layer TITLE: " + text;
                return false;
            }
            // Stored with the quotes gone and exactly one blank after "layer"; RunSelectLine
            // depends on this form.
            line.argument = layer ? "layer " + what : rest;
            lines->push_back(line);
            continue;
        }
        if (line.verb == "tool" || line.verb == "view" || line.verb == "annotate") {
            // Unquote gives no reason of its own, so the one for annotate is set beforehand; the
            // other two parsers overwrite it when they fail.
            std::string reason = "annotate takes a PNG file";
            const bool parsed = line.verb == "tool"   ? ParseTool(rest, &line, &reason)
                                : line.verb == "view" ? ParseView(rest, &line, &reason)
                                                      : Unquote(rest, &line.argument);
            if (!parsed) {
                *error = path + ":" + std::to_string(number) + ": " + reason + ": " + text;
                return false;
            }
            lines->push_back(line);
            continue;
        }
        if (line.verb == "file" || line.verb == "folder" || line.verb == "popup" || line.verb == "colour") {
            // The answer of the next chooser or popup menu.
            std::string reason;
            if (!CheckAnswer(line.verb, rest, &line.argument, &reason)) {
                *error = path + ":" + std::to_string(number) + ": " + reason + ": " + text;
                return false;
            }
            lines->push_back(line);
            continue;
        }
        // The last verbs are menu and notify, both with one argument. Any other verb ends here too
        // and is refused.
        if ((line.verb != "menu" && line.verb != "notify") || !Unquote(rest, &line.argument)) {
            *error = path + ":" + std::to_string(number) + ": not a script line: " + text;
            return false;
        }
        lines->push_back(line);
    }
    return true;
}

bool RunSelectLine(const ScriptLine& line, std::string* error) {
    if (line.argument == "all") {
        SelectAll();
    } else if (line.argument == "none") {
        SelectNone();
    } else if (line.argument.rfind("layer ", 0) == 0) {
        // Skips the 6 characters of "layer ", the prefix ReadScript put in front of the title.
        const std::string title = line.argument.substr(6);
        // Whether the layer exists can be known only now, against the document open at this point,
        // and not while the script is read.
        if (!SelectLayer(title)) {
            *error = "script line " + std::to_string(line.number) + ": no layer is titled \"" + title + "\"";
            return false;
        }
    } else {
        *error = "script line " + std::to_string(line.number) + ": select " + line.argument + "?";
        return false;
    }
    return true;
}

}  // namespace standin
