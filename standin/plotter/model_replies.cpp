// The answers of a plotter of the chosen model: identity, cutting area (in
// the plotter's own axes and steps) and tool position, each ending in CR.
// Misbehaviour that changes what is sent (silence, garbage, no media) is
// decided here; a late reply is the transport loop's business.
#include <cmath>
#include <cstdio>

#include "plotter.h"

namespace plotsim {

namespace {

constexpr const char* kIdentity = "7580B";
// Bytes no plotter answers with: neither an identity nor numbers.
constexpr const char* kGarbage = "?E#!";

std::string Steps(double mm, double stepMm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", std::floor(mm / stepMm + 0.5));
    return text;
}

std::string Integer(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", std::floor(value + 0.5));
    return text;
}

}  // namespace

std::optional<std::string> ReplyToQuery(const PlotterState& state, std::string_view query) {
    const SimOptions& options = state.options;
    const ModelInfo& model = *options.model;
    if (options.noReply) return std::nullopt;
    if (options.garbageReply) return std::string(kGarbage) + "\r";

    std::string reply;
    if (query == "OI") {
        reply = options.oiReply.value_or(kIdentity);
    } else if (query == "ZI") {
        reply = options.ziReply.value_or(model.ziReply);
    } else if (query == "OH" || query == "area?") {
        const bool etx = query == "area?";
        if (options.noMedia) {
            reply = etx ? "0,0" : "0,0,0,0";
        } else if (options.areaReply) {
            reply = *options.areaReply;
        } else {
            std::string far = Steps(model.areaXMm, options.stepMm) + "," + Steps(model.areaYMm, options.stepMm);
            reply = etx ? far : "0,0," + far;
        }
    } else if (query == "JO") {
        reply = options.positionReply.value_or(Integer(state.current.x) + "," + Integer(state.current.y));
    } else {
        return std::nullopt;
    }
    return reply + "\r";
}

}  // namespace plotsim
