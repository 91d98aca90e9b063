// What the plugins room offers the face and the tests: the host's own
// plug-ins (outline stroke, knife) and the sibling plot-file importer, which
// work on the document through the suites of the rooms below as a plug-in
// does.
#pragma once
#include <string>

#include "host/document/document.h"
#include "host/runtime/host_state.h"
#include "hostsdk/hostsdk.h"

namespace standin {

// ---- The host's own plug-ins ----------------------------------------------------

// The host's outline-stroke command (menu item "OffsetPath v22" on hosts 14
// and later, "OffsetPath2" before) and its knife ("Knife Tool2") are
// installed with every reset and follow SetHostVersion. See host_plugins.cpp.
inline constexpr const char* kKnifeMenuItem = "Knife Tool2";
const char* OutlineStrokeMenuItem();  // the name for the host version in force
// Fault switches, cleared by ResetHost: the plug-in answers `code` without
// doing anything (0 lifts it); the knife deletes the layer of that title
// before it cuts; the knife's menu item is left out (as on a host without it);
// the knife keeps the slivers a cut along an edge of the art leaves (pieces
// without area that it otherwise drops), as another host's knife may.
void FailHostPlugin(const char* menuItem, hostsdk::HostError code);
void KnifeDeletesLayer(const std::string& title);
void RemoveKnife();
void KnifeKeepsSlivers(bool keep);

// ---- Sibling plug-ins ------------------------------------------------------------

// The sibling plug-in "Plexant Import Plot File" installed beside the
// plug-in: its menu item (in "Export Document") and its entry. Its command
// reads a plot file (with the preference "OrventoImportPlotFile"/"HideDialog"
// true the one named by "DeliveryFilePath", otherwise the one the user
// picks in the open-file dialog), reads it as a plotter would, with steps of
// "DeliveryStepSize" mm (default 0.025), and places each cut as a stroked
// path on top of the current layer; a command longer than the simulator
// reads is left out, and so is a cut that reaches beyond what a document can
// hold (kImportLimit), each named in a message alert. It answers 0 (also when
// the user cancels the file dialog), kPlotFileUnreadable for a file that
// cannot be read, kNoDocumentError without a layer. Answers its plug-in reference.
inline constexpr const char* kImporterMenuItem = "Plexant Import Plot File";
inline constexpr hostsdk::HostError kPlotFileUnreadable = hostsdk::FourCC("PLF?");
hostsdk::PluginRef InstallImporterPlugin();
// The farthest an imported point may lie from the origin, in points: half of
// what a saved drawing can hold, so that any page and unit the writer puts
// around it still fits.
inline constexpr double kImportLimit = 5e8;
// The importer's reading and placing without its file and its alert: the
// bytes read as a plotter would, with steps of stepMm, and every cut they
// make placed on top of the layer but those the importer leaves out. The
// text of the alert that names what was left out, "" when nothing was.
std::string ImportPlotBytes(Document& doc, LayerId layer, const std::string& bytes, double stepMm);

}  // namespace standin

namespace standin::detail {

// Registers the host's own plug-ins (outline stroke, knife) with their menu
// items for the host version in force (host_plugins.cpp).
void InstallHostPlugins(HostState& state);
void ResetHostPlugins();  // lifts every fault switch

}  // namespace standin::detail
