// What the simulator recorded, written out: JSON for tests (coordinates in
// steps, as on the wire, with the step size to convert), SVG in mm for
// people (y up as on the plotter, one colour per tool).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "plotter.h"

namespace plotsim {

namespace {

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string Numbers(const std::vector<double>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + Number(values[i]);
    return out + "]";
}

std::string ConditionJson(const std::map<std::string, std::vector<double>>& condition) {
    std::string out = "{";
    bool first = true;
    for (const auto& [name, values] : condition) {
        out += (first ? "" : ",") + Quote(name) + ":" + Numbers(values);
        first = false;
    }
    return out + "}";
}

const char* ToolColour(const std::optional<int>& tool) {
    static const char* const kColours[] = {"#000000", "#d62728", "#1f77b4", "#2ca02c",
                                           "#9467bd", "#ff7f0e", "#8c564b", "#e377c2"};
    int index = tool.value_or(0);
    return kColours[(index % 8 + 8) % 8];
}

}  // namespace

std::string RecordJson(const PlotterState& state) {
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
        out += std::string(i ? "," : "") + "\n    {\"connection\": " + std::to_string(command.connection) +
               ", \"name\": " + Quote(command.name) + ", \"params\": " + Numbers(command.params) + "}";
    }
    out += "\n  ],\n  \"queries\": [";
    for (size_t i = 0; i < state.queries.size(); ++i) {
        const QueryRecord& query = state.queries[i];
        out += std::string(i ? "," : "") + "\n    {\"connection\": " + std::to_string(query.connection) +
               ", \"query\": " + Quote(query.query) +
               ", \"reply\": " + (query.reply ? Quote(*query.reply) : std::string("null")) + "}";
    }
    out += "\n  ],\n  \"paths\": [";
    for (size_t i = 0; i < state.paths.size(); ++i) {
        const CutPath& path = state.paths[i];
        out += std::string(i ? "," : "") + "\n    {\"connection\": " + std::to_string(path.connection) +
               ", \"tool\": " + (path.tool ? std::to_string(*path.tool) : std::string("null")) +
               ", \"condition\": " + ConditionJson(path.condition) + ", \"points\": [";
        for (size_t k = 0; k < path.points.size(); ++k) {
            out += std::string(k ? "," : "") + "[" + Number(path.points[k].x) + "," + Number(path.points[k].y) + "]";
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
    const double width = maxX - minX + 2 * margin, height = maxY - minY + 2 * margin;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(width) + "mm\" height=\"" + Number(height) +
           "mm\" viewBox=\"" + Number(minX - margin) + " " + Number(-maxY - margin) + " " + Number(width) + " " +
           Number(height) + "\">\n";
    out += "  <g transform=\"scale(1,-1)\" fill=\"none\" stroke-width=\"0.2\">\n";
    for (const CutPath& path : state.paths) {
        out += "    <polyline stroke=\"" + std::string(ToolColour(path.tool)) + "\" points=\"";
        for (size_t k = 0; k < path.points.size(); ++k) {
            out += (k ? " " : "") + Number(path.points[k].x * step) + "," + Number(path.points[k].y * step);
        }
        out += "\"/>\n";
    }
    out += "  </g>\n</svg>\n";
    return out;
}

bool WriteFileAtomically(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        file.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!file.good()) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace plotsim
