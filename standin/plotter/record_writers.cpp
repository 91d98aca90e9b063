// What the simulator recorded, written out: JSON for tests (coordinates in
// steps, as on the wire, with the step size to convert), SVG in mm for
// people (y up as on the plotter, one colour per tool).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "plotter.h"

namespace plotsim {

namespace {

void AppendQuoted(std::string* out, const std::string& text) {
    *out += '"';
    // Read as unsigned, since a negative char would pass the c < 0x20 test and print as a long
    // hexadecimal number.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            *out += '\\';
            *out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            // An escape is six characters and the terminating null, so eight bytes are enough.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            *out += escape;
        } else {
            *out += static_cast<char>(c);
        }
    }
    *out += '"';
}

std::string Quote(const std::string& text) {
    std::string out;
    AppendQuoted(&out, text);
    return out;
}

// A number as "%.10g" prints it, without printf's locale and parsing.
void AppendNumber(std::string* out, double value) {
    // Most numbers are a wire value of at most two decimals, below 1e8 in
    // size: the double nearest to hundredths/100. Its ten significant
    // digits are those hundredths, printed as "%.10g" does in fixed form
    // without trailing zeros.
    if (std::fabs(value) < 1e8) {
        // The size limit above keeps this conversion in range and sends NaN and infinities to the
        // general form. 12.5 gives 1250, and 1250 / 100 is 12.5 again, so the short way applies;
        // 0.025 does not survive the round trip and falls through.
        const long long hundredths = std::llround(value * 100);
        if (static_cast<double>(hundredths) / 100 == value) {
            // The sign comes from the value itself because the whole part can be zero: -0.5 would
            // lose it otherwise, and negative zero prints as "-0", as printf does.
            if (std::signbit(value)) *out += '-';
            const unsigned long long magnitude =
                static_cast<unsigned long long>(hundredths < 0 ? -hundredths : hundredths);
            char text[24];
            char* end = std::to_chars(text, text + sizeof text, magnitude / 100).ptr;
            // The tens digit is written even when zero and the last digit only when it is not: 5
            // gives ".05", 50 gives ".5" and 0 gives no point at all.
            const unsigned fraction = static_cast<unsigned>(magnitude % 100);
            if (fraction != 0) {
                *end++ = '.';
                *end++ = static_cast<char>('0' + fraction / 10);
                if (fraction % 10 != 0) *end++ = static_cast<char>('0' + fraction % 10);
            }
            out->append(text, end);
            return;
        }
    }
    // Ten significant digits with sign, point and exponent fit easily in 40 characters. to_chars
    // writes no terminating null, so the end comes from result.ptr.
    char text[40];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 10);
    out->append(text, result.ptr);
}

std::string Number(double value) {
    std::string out;
    AppendNumber(&out, value);
    return out;
}

// values[first] .. values[first + count - 1] as a JSON array.
template <typename Values>
void AppendNumbers(std::string* out, const Values& values, size_t first, size_t count) {
    *out += '[';
    // With a count of 0 no element is read, so first may equal the size of values, as it does for
    // a last command without parameters.
    for (size_t i = 0; i < count; ++i) {
        if (i) *out += ',';
        AppendNumber(out, values[first + i]);
    }
    *out += ']';
}

void AppendInteger(std::string* out, long long value) {
    char text[24];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    out->append(text, result.ptr);
}

void AppendConditionJson(std::string* out, const std::map<std::string, std::vector<double>>& condition) {
    *out += '{';
    bool first = true;
    // The map is walked in name order, so equal conditions give equal text whatever order their
    // commands came in.
    for (const auto& [name, values] : condition) {
        if (!first) *out += ',';
        AppendQuoted(out, name);
        *out += ':';
        AppendNumbers(out, values, 0, values.size());
        first = false;
    }
    *out += '}';
}

const char* ToolColour(const std::optional<int>& tool) {
    static const char* const kColours[] = {"#000000", "#d62728", "#1f77b4", "#2ca02c",
                                           "#9467bd", "#ff7f0e", "#8c564b", "#e377c2"};
    // No tool counts as 0, black. The double modulo keeps negative numbers inside the table: 9
    // gives 1, and -1 gives -1 + 8 = 7.
    int index = tool.value_or(0);
    return kColours[(index % 8 + 8) % 8];
}

}  // namespace

std::string RecordJson(const PlotterState& state) {
    // StartPlotter must have run, because the model pointer is dereferenced below without a check.
    const SimOptions& options = state.options;
    std::string out = "{\n";
    out += "  \"model\": " + Quote(options.model->key) + ",\n";
    out += "  \"dialect\": " + Quote(DialectName(options.dialect)) + ",\n";
    out += "  \"step_mm\": " + Number(options.stepMm) + ",\n";
    out += "  \"connections\": " + std::to_string(state.connection) + ",\n";
    out += "  \"bytes\": " + std::to_string(state.bytesReceived) + ",\n";
    out += "  \"lone_terminators\": " + std::to_string(state.loneTerminators) + ",\n";
    out += "  \"job_begins\": " + std::to_string(state.jobBegins) + ",\n";
    out += "  \"job_ends\": " + std::to_string(state.jobEnds) + ",\n";
    out += "  \"head\": [" + Number(state.current.x) + "," + Number(state.current.y) + "],\n";

    out += "  \"commands\": [";
    for (size_t i = 0; i < state.commands.size(); ++i) {
        const CommandRecord& command = state.commands[i];
        out += i ? ",\n    {\"connection\": " : "\n    {\"connection\": ";
        AppendInteger(&out, command.connection);
        out += ", \"name\": ";
        AppendQuoted(&out, state.commandNames[command.name]);
        out += ", \"params\": ";
        // The parameters lie in the list shared by all commands; firstParam and paramCount cut out
        // this command's part.
        AppendNumbers(&out, state.commandParams, command.firstParam, command.paramCount);
        out += '}';
    }
    out += "\n  ],\n  \"queries\": [";
    for (size_t i = 0; i < state.queries.size(); ++i) {
        // An unanswered query is written as null without quotes, which keeps it apart from a reply
        // that is an empty string.
        const QueryRecord& query = state.queries[i];
        out += std::string(i ? "," : "") + "\n    {\"connection\": " + std::to_string(query.connection) +
               ", \"query\": " + Quote(query.query) +
               ", \"reply\": " + (query.reply ? Quote(*query.reply) : std::string("null")) + "}";
    }
    out += "\n  ],\n  \"paths\": [";
    // Only ended paths are here. One still open is left out, so EndConnection or FinishPlotter has
    // to come first for a complete record.
    for (size_t i = 0; i < state.paths.size(); ++i) {
        const CutPath& path = state.paths[i];
        out += i ? ",\n    {\"connection\": " : "\n    {\"connection\": ";
        AppendInteger(&out, path.connection);
        out += ", \"tool\": ";
        if (path.tool) {
            AppendInteger(&out, *path.tool);
        } else {
            out += "null";
        }
        out += ", \"condition\": ";
        AppendConditionJson(&out, path.condition);
        out += ", \"points\": [";
        for (size_t k = 0; k < path.points.size(); ++k) {
            out += k ? ",[" : "[";
            AppendNumber(&out, path.points[k].x);
            out += ',';
            AppendNumber(&out, path.points[k].y);
            out += ']';
        }
        out += "]}";
    }
    out += "\n  ],\n  \"flags\": [";
    for (size_t i = 0; i < state.flags.size(); ++i) {
        const WireFlag& flag = state.flags[i];
        out += std::string(i ? "," : "") + "\n    {\"kind\": " + Quote(flag.kind) +
               ", \"offset\": " + std::to_string(flag.offset) + ", \"text\": " + Quote(flag.text) + "}";
    }
    out += "\n  ]\n}\n";
    return out;
}

std::string RecordSvg(const PlotterState& state) {
    const double step = state.options.stepMm;
    // Starting from fixed bounds gives a sensible page even without paths, and they can only grow
    // from there.
    double minX = 0, minY = 0, maxX = 10, maxY = 10;  // mm; the origin is always in view
    for (const CutPath& path : state.paths) {
        for (const Point& p : path.points) {
            minX = std::fmin(minX, p.x * step);
            maxX = std::fmax(maxX, p.x * step);
            minY = std::fmin(minY, p.y * step);
            maxY = std::fmax(maxY, p.y * step);
        }
    }
    const double margin = 5;
    // With nothing beyond the starting bounds the page is 20 by 20 mm. Since y is flipped, the top
    // edge is at -maxY - margin = -15 and the view runs down to 5, which covers the flipped
    // drawing from -10 to 0.
    const double width = maxX - minX + 2 * margin, height = maxY - minY + 2 * margin;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(width) + "mm\" height=\"" + Number(height) +
           "mm\" viewBox=\"" + Number(minX - margin) + " " + Number(-maxY - margin) + " " + Number(width) + " " +
           Number(height) + "\">\n";
    // The flip puts y up, as on the plotter. Width in mm equals the width of the viewBox, so one
    // unit is one millimetre and the stroke is 0.2 mm wide.
    out += "  <g transform=\"scale(1,-1)\" fill=\"none\" stroke-width=\"0.2\">\n";
    for (const CutPath& path : state.paths) {
        out += "    <polyline stroke=\"" + std::string(ToolColour(path.tool)) + "\" points=\"";
        for (size_t k = 0; k < path.points.size(); ++k) {
            if (k) out += ' ';
            AppendNumber(&out, path.points[k].x * step);
            out += ',';
            AppendNumber(&out, path.points[k].y * step);
        }
        out += "\"/>\n";
    }
    out += "  </g>\n</svg>\n";
    return out;
}

bool WriteFileAtomically(const std::string& path, const std::string& content) {
    // The temporary file sits beside the target because rename cannot cross file systems; the
    // process id keeps two simulators writing the same path apart.
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        // The stream lives in its own block so that it is flushed and closed before the rename.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        file.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!file.good()) return false;
    }
    // On POSIX the rename replaces an existing target in one step, so a reader finds either the
    // old file or the new one. The early returns above leave the target untouched.
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace plotsim
