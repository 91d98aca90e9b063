// plotsim's JSON record read by plain scanning of the layout its writer gives
// it: one object a line, the fields in a fixed order.
#include "support/plotsim_record.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "support/files.h"

namespace plexant::testing {

namespace {

// The number at *at, *at moved past it; false when none is there.
bool ReadNumber(std::string_view text, size_t* at, double* value) {
    const char* begin = text.data() + *at;
    // from_chars skips no leading blanks and ignores the locale. When it fails, neither *value nor
    // *at changes, so a caller's default survives.
    const std::from_chars_result read = std::from_chars(begin, text.data() + text.size(), *value);
    if (read.ec != std::errc()) return false;
    *at += static_cast<size_t>(read.ptr - begin);
    return true;
}

bool Skip(std::string_view text, size_t* at, std::string_view expected) {
    // A mismatch leaves *at where it was, so the caller can try another reading at the same place.
    // *at must not lie past the end of text, or substr throws.
    if (text.substr(*at, expected.size()) != expected) return false;
    *at += expected.size();
    return true;
}

// The array named `key` of the record, from its '[' to the line that closes it.
std::string_view Section(std::string_view json, std::string_view key) {
    const size_t start = json.find("\"" + std::string(key) + "\": [");
    if (start == std::string_view::npos) return {};
    // Only a bracket on a line of its own, indented by two spaces, ends the array, so the brackets
    // of nested arrays don't. Without one, the view runs to the end of json, whose bytes it
    // shares.
    return json.substr(start, json.find("\n  ]", start) - start);
}

}  // namespace

std::vector<RecordedPath> RecordedPaths(const std::string& json) {
    double step = 0.025;
    const std::string_view record(json);
    if (size_t at = record.find("\"step_mm\": "); at != std::string_view::npos) {
        at += 11;
        ReadNumber(record, &at, &step);
    }
    std::vector<RecordedPath> paths;
    const std::string_view section = Section(record, "paths");
    // An entry that doesn't fit the layout ends the scan, and the paths read before it are still
    // returned.
    for (size_t at = section.find("\"tool\": "); at != std::string_view::npos; at = section.find("\"tool\": ", at)) {
        at += 8;
        RecordedPath path;
        double tool = 0;
        if (!Skip(section, &at, "null")) {
            if (!ReadNumber(section, &at, &tool)) break;
            path.tool = static_cast<int>(tool);
        }
        if (!Skip(section, &at, ", \"condition\": ")) break;
        const size_t points = section.find(", \"points\": [", at);
        if (points == std::string_view::npos) break;
        // The condition stays raw JSON text, quotes included if it has them.
        path.condition = section.substr(at, points - at);
        at = points + 13;
        double x = 0, y = 0;
        // Points are whole steps scaled to millimetres: with a step of 0.025, [40,80] becomes (1,
        // 2). The bracket that closes the list ends the loop.
        while (Skip(section, &at, "[") && ReadNumber(section, &at, &x) && Skip(section, &at, ",") &&
               ReadNumber(section, &at, &y) && Skip(section, &at, "]")) {
            path.points.emplace_back(x * step, y * step);
            Skip(section, &at, ",");
        }
        paths.push_back(std::move(path));
    }
    return paths;
}

std::vector<RecordedPath> ReadRecordedPaths(const std::string& file) { return RecordedPaths(ReadFile(file)); }

std::vector<std::string> RecordedCommands(const std::string& json) {
    std::vector<std::string> commands;
    const std::string_view section = Section(json, "commands");
    for (size_t at = section.find("\"name\": \""); at != std::string_view::npos;
         at = section.find("\"name\": \"", at)) {
        at += 9;
        // A backslash takes the next character with it, so an escaped quote doesn't end the name;
        // escapes stay undecoded.
        size_t end = at;
        while (end < section.size() && section[end] != '"') end += section[end] == '\\' ? 2 : 1;
        // A backslash as the last character would carry end one past the section.
        end = std::min(end, section.size());
        std::string command(section.substr(at, end - at));
        at = end;
        if (!Skip(section, &at, "\", \"params\": [")) break;
        const size_t close = section.find(']', at);
        if (close == std::string_view::npos) break;
        // Name PU with params 1,2 gives "PU 1,2"; empty params leave a trailing space.
        commands.push_back(command + " " + std::string(section.substr(at, close - at)));
        at = close;
    }
    return commands;
}

}  // namespace plexant::testing
