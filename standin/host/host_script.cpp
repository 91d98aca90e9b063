// The plexhost script: host actions, one a line, read before the plug-in is
// loaded so that a bad script is refused before anything runs.
#include <cctype>
#include <fstream>

#include "standin_host.h"

namespace standin {
namespace {

// An all-blank line comes back empty, because start runs up to end before the second loop looks.
// The casts to unsigned char matter: isspace is undefined for negative values, which plain char
// can give for non-ASCII bytes.
std::string Trim(const std::string& text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(start, end - start);
}

// A quoted argument loses its quotes; anything after the closing quote is an error.
bool Unquote(const std::string& text, std::string* argument) {
    // Unquoted text is taken whole, inner spaces included, so quotes are optional around a title
    // of several words.
    if (text.empty() || text.front() != '"') {
        *argument = text;
        return !text.empty();
    }
    // The search starts past the opening quote and knows no escapes, so the next quote has to be
    // the last character: "a" b has its closing quote at 2 but a length of 5, and fails.
    const size_t close = text.find('"', 1);
    if (close == std::string::npos || close + 1 != text.size()) return false;
    *argument = text.substr(1, close - 1);
    return !argument->empty();
}

}  // namespace

// Stops at the first bad line and returns false; lines then still holds the ones accepted before
// it, so callers must go by the return value.
bool ReadScript(const std::string& path, std::vector<ScriptLine>* lines, std::string* error) {
    lines->clear();
    std::ifstream file(path);
    if (!file) {
        *error = path + ": cannot be read";
        return false;
    }
    std::string raw;
    // The count rises in the loop header, so blank and # lines are counted too and the numbers
    // match an editor's.
    for (int number = 1; std::getline(file, raw); ++number) {
        const std::string text = Trim(raw);
        if (text.empty() || text.front() == '#') continue;
        const size_t space = text.find_first_of(" \t");
        ScriptLine line{number, text.substr(0, space), ""};
        const std::string rest = space == std::string::npos ? "" : Trim(text.substr(space));
        if (line.verb == "dialog") {
            std::string name, reason;
            // Parsed only to check the line: name and action are dropped, and the raw text is what
            // gets stored.
            DialogAction action;
            if (!ParseDialogAction(rest, &name, &action, &reason)) {
                *error = path + ":" + std::to_string(number) + ": " + reason + ": " + text;
                return false;
            }
            line.argument = rest;
            lines->push_back(line);
            continue;
        }
        if (line.verb == "select") {
            std::string what;
            // The character after "layer" must be white space, so "layers" is refused, as is
            // "layer" alone.
            const bool layer = rest.rfind("layer", 0) == 0 && rest.size() > 5 &&
                               std::isspace(static_cast<unsigned char>(rest[5])) &&
                               Unquote(Trim(rest.substr(5)), &what);
            if (rest != "all" && rest != "none" && !layer) {
                *error = path + ":" + std::to_string(number) + ": select takes all, none or layer TITLE: " + text;
                return false;
            }
            // Rewritten with one space and no quotes, the form RunSelectLine expects: layer "Top"
            // is stored as layer Top.
            line.argument = layer ? "layer " + what : rest;
            lines->push_back(line);
            continue;
        }
        if (line.verb == "file") {
            // The answer of the next file dialog: a path, or cancel.
            if (rest == "cancel") {
                // An empty argument can only mean cancel here, since Unquote refuses an empty
                // path. A file really named cancel can be given in quotes.
                line.argument.clear();
            } else if (!Unquote(rest, &line.argument)) {
                *error = path + ":" + std::to_string(number) + ": file takes a path or cancel: " + text;
                return false;
            }
            lines->push_back(line);
            continue;
        }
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
        // 6 is the length of "layer " with its space; the rest is the title, spaces and all.
        const std::string title = line.argument.substr(6);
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
