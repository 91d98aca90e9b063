// The plexhost script reader: the actions of a script file, and the lines
// that answer choosers and select art.
#pragma once
#include <string>
#include <vector>

namespace standin {

// ---- plexhost scripts ----------------------------------------------------------

// One action: `menu NAME` or `notify TYPE` (NAME and TYPE bare or in double
// quotes), or `dialog NAME VERB ...` (argument: everything after `dialog`),
// or `select all`, `select none`, `select layer TITLE` (argument "all",
// "none" or "layer TITLE", the title bare or in double quotes), or the
// answer of the next chooser: `file PATH`, `folder PATH`, `popup N` or
// `popup TEXT`, `colour R G B`, each also `... cancel` (argument empty).
struct ScriptLine {
    int number;  // 1-based line in the file
    std::string verb;
    std::string argument;
    // `tool NAME ACTION [X Y]` (argument: NAME; ACTION select, reselect,
    // deselect, down, up, click or track; X Y artwork points), `view ZOOM X Y`
    // (the document view; argument empty), `annotate OUT.png` (argument: the file).
    std::string action{};
    double x = 0, y = 0, zoom = 0;
    // `busy NAME click ITEM [at LOOK]` (argument: NAME): PressWhileBusy;
    // `busy NAME snapshot 0 FILE [at LOOK]` (file: FILE): SnapshotWhileBusy.
    int32_t item = 0;
    std::string file{};
    int look = 1;
};
// Reads every action; blank lines and `#` comments are skipped. False with
// "FILE:LINE: ..." for the first line that is not an action.
bool ReadScript(const std::string& path, std::vector<ScriptLine>* lines, std::string* error);
// Queues the answer of a `file`, `folder`, `popup` or `colour` line for the
// next chooser or popup menu; false for a line of another verb.
bool RunAnswerLine(const ScriptLine& line);
// Runs a `select all`, `select none` or `select layer TITLE` line on the
// current document (as the user selects: see SelectAll); false with a reason
// when no layer has the title.
bool RunSelectLine(const ScriptLine& line, std::string* error);

}  // namespace standin
