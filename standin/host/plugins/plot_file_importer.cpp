// The sibling plug-in "Plexant Import Plot File", as the host has it
// installed beside the plug-in: its menu command reads a plot file, runs it
// through the plotter simulator's command reader and places every cut it
// makes as a path on the document's current layer, each new path on top, so
// that the layer's art taken from the last to the first follows the order
// of the commands. It takes its settings from three preferences under
// "OrventoImportPlotFile": with "HideDialog" true it reads the file named by
// "DeliveryFilePath" without asking; otherwise it asks with the host's
// open-file dialog. "DeliveryStepSize" is the size of one plotter step in mm.
// A command longer than the simulator reads is left out, as a plotter refuses
// it, and so is a cut that reaches farther than a saved drawing can hold;
// the importer says so in a message alert.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "host/dialogs/room.h"
#include "host/document/document.h"
#include "host/runtime/host_state.h"
#include "plotter/plotter.h"
#include "room.h"

namespace standin {
namespace {

char gImporterAnchor;  // the importer's plug-in reference

constexpr const char* kPrefix = "OrventoImportPlotFile";
constexpr double kPointsPerMm = 2.834645669291339;
constexpr double kDefaultStepMm = 0.025;

hostsdk::PluginRef ImporterRef() { return reinterpret_cast<hostsdk::PluginRef>(&gImporterAnchor); }

const PreferenceValue* Preference(const char* key, PreferenceType type) {
    const PreferenceValue* value = FindPreference(kPrefix, key);
    return value != nullptr && value->type == type ? value : nullptr;
}

// The plot file to read: the delivered one, or the user's choice.
hostsdk::HostError ChooseFile(std::string* path) {
    const PreferenceValue* hide = Preference("HideDialog", PreferenceType::Bool);
    if (hide != nullptr && hide->boolValue) {
        const PreferenceValue* delivered = Preference("DeliveryFilePath", PreferenceType::String);
        if (delivered == nullptr || delivered->bytes.empty()) return hostsdk::kBadParameterError;
        *path = delivered->bytes;
        return hostsdk::kNoError;
    }
    char chosen[1024];
    const hostsdk::HostError result =
        detail::UserSuiteRecord()->OpenFileDialog("Import Plot File", chosen, sizeof chosen);
    if (result == hostsdk::kNoError) *path = chosen;
    return result;
}

// One cut as a path of corner points, on top of the layer's art.
void PlaceCut(Document& doc, LayerId layer, const plotsim::CutPath& cut, double pointsPerStep) {
    const ArtId root = doc.GetLayer(layer)->root;
    const ArtId id = doc.NewArtAt(ArtType::Path, Document::Place::InsideOnTop, root);
    Art* path = doc.GetArt(id);
    std::vector<Segment>& segments = path->segments.edit();
    for (const plotsim::Point& p : cut.points) {
        const Point at{p.x * pointsPerStep, p.y * pointsPerStep};
        segments.push_back(Segment{at, at, at, 1});
    }
    const auto& first = cut.points.front();
    const auto& last = cut.points.back();
    path->closed = cut.points.size() >= 3 && first.x == last.x && first.y == last.y;
    // Every cut strokes alike, and its paths share one style.
    static const Shared<PathStyle> cutStyle = [] {
        PathStyle style;
        style.fill = false;
        style.stroke = true;
        style.strokeColor = Color{};  // black
        style.strokeWidth = 0.5;
        return Shared<PathStyle>(style);
    }();
    path->style = cutStyle;
}

// The commands the plotter's reader cut off for their length: each is a run
// of pieces of kMaxCommandBytes bytes that follow one another.
struct Skipped {
    size_t count = 0;
    size_t firstOffset = 0;  // of the first one, in the file
};

Skipped OverlongCommands(const std::vector<plotsim::WireFlag>& flags) {
    Skipped skipped;
    size_t nextPiece = std::numeric_limits<size_t>::max();
    for (const plotsim::WireFlag& flag : flags) {
        if (flag.kind != "missing-terminator" || flag.text.size() < plotsim::kMaxCommandBytes) continue;
        if (flag.offset != nextPiece && skipped.count++ == 0) skipped.firstOffset = flag.offset;
        nextPiece = flag.offset + flag.text.size();
    }
    return skipped;
}

std::string SkippedText(const Skipped& skipped) {
    if (skipped.count == 0) return "";
    const std::string limit = std::to_string(plotsim::kMaxCommandBytes);
    const std::string at = std::to_string(skipped.firstOffset);
    return skipped.count == 1
                   ? "Import Plot File: a command longer than " + limit + " bytes was left out (at byte " + at +
                         "); the rest of the file was placed."
                   : "Import Plot File: " + std::to_string(skipped.count) + " commands longer than " + limit +
                         " bytes were left out (the first at byte " + at + "); the rest of the file was placed.";
}

bool WithinLimit(double steps, double pointsPerStep) {
    return std::isfinite(steps) && std::fabs(steps * pointsPerStep) <= kImportLimit;
}

bool CutFits(const plotsim::CutPath& cut, double pointsPerStep) {
    for (const plotsim::Point& p : cut.points)
        if (!WithinLimit(p.x, pointsPerStep) || !WithinLimit(p.y, pointsPerStep)) return false;
    return true;
}

// The first command with a parameter beyond the limit, as the mnemonic and
// its parameters; "" when the cut went beyond it by many small steps.
std::string FirstCommandBeyond(const plotsim::PlotterState& plotter, double pointsPerStep) {
    for (const plotsim::CommandRecord& command : plotter.commands) {
        bool beyond = false;
        for (size_t i = 0; i < command.paramCount; ++i)
            beyond = beyond || !WithinLimit(plotter.commandParams[command.firstParam + i], pointsPerStep);
        if (!beyond) continue;
        std::string text = plotter.commandNames[command.name];
        for (size_t i = 0; i < command.paramCount; ++i) {
            char value[32];
            std::snprintf(value, sizeof value, "%g", plotter.commandParams[command.firstParam + i]);
            text += (i == 0 ? "" : ",") + std::string(value);
        }
        return text;
    }
    return "";
}

std::string BeyondText(size_t count, const std::string& command) {
    if (count == 0) return "";
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", kImportLimit);
    const std::string cuts = count == 1 ? "a cut reaching" : std::to_string(count) + " cuts reaching";
    const std::string by = command.empty() ? "" : " (the first drawn by the command " + command + ")";
    return "Import Plot File: " + cuts + " farther than a drawing can hold (" + limit + " pt from the origin) " +
           (count == 1 ? "was" : "were") + " left out" + by + "; the rest of the file was placed.";
}

}  // namespace

std::string ImportPlotBytes(Document& doc, LayerId layer, const std::string& bytes, double stepMm) {
    // Korvel-1 ends its commands with ETX; the semicolon dialects read alike.
    plotsim::SimOptions options;
    options.dialect = bytes.find('\x03') != std::string::npos ? plotsim::Dialect::Korvel1 : plotsim::Dialect::Korvel2;
    options.stepMm = stepMm;
    options.noReply = true;
    plotsim::PlotterState plotter;
    plotsim::StartPlotter(&plotter, options);
    plotsim::BeginConnection(&plotter);
    plotsim::FeedPlotter(&plotter, bytes.data(), bytes.size());
    plotsim::FinishPlotter(&plotter);
    // A cut beyond the limit would make the whole document unsaveable: it is left out, as a plotter refuses it.
    const double pointsPerStep = stepMm * kPointsPerMm;
    size_t beyond = 0;
    for (const plotsim::CutPath& cut : plotter.paths) {
        if (cut.points.empty()) continue;
        if (CutFits(cut, pointsPerStep)) PlaceCut(doc, layer, cut, pointsPerStep);
        else ++beyond;
    }
    const std::string skipped = SkippedText(OverlongCommands(plotter.flags));
    const std::string far = BeyondText(beyond, beyond != 0 ? FirstCommandBeyond(plotter, pointsPerStep) : "");
    return skipped + (!skipped.empty() && !far.empty() ? "\n" : "") + far;
}

namespace {

hostsdk::HostError Import() {
    const PreferenceValue* step = Preference("DeliveryStepSize", PreferenceType::Real);
    const double stepMm = step != nullptr ? step->realValue : kDefaultStepMm;
    if (!(stepMm > 0)) return hostsdk::kBadParameterError;
    std::string path;
    if (const hostsdk::HostError chosen = ChooseFile(&path)) {
        return chosen == hostsdk::kCanceledError ? hostsdk::kNoError : chosen;  // a user's cancel is no failure
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return kPlotFileUnreadable;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return kPlotFileUnreadable;

    Document& doc = CurrentDocument();
    const LayerId layer = doc.CurrentLayer();
    if (layer == 0) return hostsdk::kNoDocumentError;
    const std::string leftOut = ImportPlotBytes(doc, layer, bytes, stepMm);
    if (!leftOut.empty()) detail::UserSuiteRecord()->MessageAlert(leftOut.c_str());
    return hostsdk::kNoError;
}

int32_t ImporterMain(const char* caller, const char* selector, void*) noexcept {
    if (caller == nullptr || selector == nullptr) return hostsdk::kBadParameterError;
    try {
        if (std::string(caller) != hostsdk::kCallerMenu || std::string(selector) != hostsdk::kSelectorGo) return 0;
        return Import();
    } catch (...) {  // nothing crosses into the host
        return hostsdk::kOutOfMemoryError;
    }
}

}  // namespace

hostsdk::PluginRef InstallImporterPlugin() {
    hostsdk::MenuItemHandle item = nullptr;
    detail::MenuSuiteRecord()->AddMenuItem(ImporterRef(), kImporterMenuItem, "Export Document", "Import Plot File...",
                                           0, &item);
    SetPluginMain(ImporterRef(), ImporterMain);
    return ImporterRef();
}

}  // namespace standin
