// The plot dialog "Plexant Plot Dialog": the two plot commands around it, the
// dialog's state at open, its items (ids 1 to 195 from layouts 0 or 1, and 2),
// their procedures, the saved bounds and the resize grip, the tabs, the
// setting button and Close.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"
#include "shell/dialog_builder.h"

namespace plexant {

enum PlotDialogMode : int32_t {
    kPlotWholeDocument = 0,
    kPlotSelection = 1,
};

constexpr const char* kPlotDialogName = "Plexant Plot Dialog";
constexpr int32_t kPlotDialogResource = 16004;
constexpr int32_t kPlotDialogLayout = 2;  // beside the preview's layout 0 or 1
constexpr int32_t kPlotDialogWidth = 794;   // designed client size, pixels
constexpr int32_t kPlotDialogHeight = 534;
constexpr int32_t kPreviewPaneWidth = 284;  // preview item at the designed size
constexpr int32_t kPreviewPaneHeight = 400;

// Plots the document (mode 0) or the selection (mode 1) through the plot
// dialog, then frees the plot model and takes the document back to its state
// before the command. Reports its own failures; always 0.
int32_t OpenPlotDialog(int32_t mode);

// The dialog state at open.
void ResetPlotDialogState();
// The dialog's init proc: 0, or the code that ended the dialog at once
// (OpenPlotDialog reports it).
hostsdk::HostError InitPlotDialog(hostsdk::DialogRef dialog) noexcept;
void CachePlotDialogItems();
void RestorePlotDialogBounds();
void LayoutPlotDialogItems();
void SetPlotDialogCaption(hostsdk::DialogRef dialog);
void SetModelPicture();
void SetPlotDialogPictures();
void FillUnitAndZoomPopups();
void SelectPreviewToolButton();
void ApplyInitialSheetSize();
void InstallPlotDialogProcs();
void ShowItemsForLayoutTab(hostsdk::ItemRef tabStrip);
void ClosePlotDialog(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnSettingNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
int32_t TrackResizeGrip(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept;

// Pure rules of the frame.
// 1 when the model's media origin is on the left.
int32_t OriginOnLeftForModel(const char* modelKey);
// The model family's picture of item 192.
int32_t ModelPictureFor(const char* modelKey);
// The saved bounds made usable: the work area for all 0 or a corner outside
// it, then at least 794 x 534 from the top-left corner.
hostsdk::IntRect UsableDialogBounds(const hostsdk::IntRect& saved, const hostsdk::IntRect& workArea,
                                    bool topLeftInside, bool bottomRightInside);
// The client size after the grip travelled (dx, dy) from `start`, never below
// the designed size.
hostsdk::IntPoint GripClientSize(hostsdk::IntPoint start, int32_t dx, int32_t dy);

// The layout-0/1 number the dialog uses.
int32_t PlotPreviewLayout();

}  // namespace plexant
