// The plot dialog's Plot button and the plot parameter dialog "Plexant Plot
// Param Dialog": the check that every plotted entry has its cut condition,
// where the condition comes from, sorting, sheet feed, auto cut, head move,
// the flatbed and milling options, and the plot itself.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"
#include "setup/output_condition_dialog.h"
#include "shell/dialog_builder.h"

namespace plexant {

constexpr const char* kPlotParamDialogName = "Plexant Plot Param Dialog";
constexpr int32_t kPlotParamDialogResource = 16063;
constexpr int32_t kPlotParamLayout = 12;
constexpr float kTarnexSpeedDefault = 10.0f;  // cm/s, while no stored speed is in the Tarnex range

void OnPlotNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
hostsdk::HostError InitPlotParamDialog(hostsdk::DialogRef dialog) noexcept;

void OnConditionSourceNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnConditionNameNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnToolSetupNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnPlotToolNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnParamEnableNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnParamValueNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnPlotOptionNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnOptimizeStartInfo(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnOptimizeDirectInfo(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnPlotParamClose(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnCutPreviewButtonNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

int32_t ShowConditionValues(hostsdk::DialogRef dialog);
void FillConditionPopup(hostsdk::ItemRef popup, const char* name);
// A flatbed tool number "10".."16" becomes its localised kind, within size bytes.
void ToolKindName(char* tool, size_t size);
// Writes the dialog's 25 preference keys; the first failing write's code.
int32_t SavePlotParams();

bool CanSheetFeed();
bool CanAutoCut();
bool CanSetAutoCut();
bool CanHeadMove();
bool CanSetHeadMove();
// Whether the cut-condition group of the dialog can be used.
bool ConditionGroupUsable();
// The tool popup list of the model family.
int32_t ToolPopupList();

// The value ranges of the speed, pressure and offset items.
struct ParamRanges : SpeedRange {
    int32_t pressMin, pressMax;
    float offsetMin, offsetMax;
};
ParamRanges ParamRangesForModel();

// The plot job run by the dialog's Plot and File buttons; replaceable for
// tests. Null puts RunPlot back.
using PlotJobProc = int32_t (*)();
void SetPlotJobProc(PlotJobProc proc);

}  // namespace plexant
