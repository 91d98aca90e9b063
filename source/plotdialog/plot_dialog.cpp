// The plot dialog frame.
//
// Divisions: pure rules (origin side,
// model picture, bounds, grip); the state at open; the init steps;
// procedures of the frame (tabs, setting, Close, grip); the plot commands.
#include "plotdialog/plot_dialog.h"
#include "plotdialog/plot_tab_strips.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "art/art_sets.h"
#include "engine/artwork_analysis.h"
#include "engine/layout_model.h"
#include "plotdialog/layout_items.h"
#include "plotdialog/layout_preview.h"
#include "plotdialog/list_menus.h"
#include "plotdialog/plot_param_dialog.h"
#include "plotdialog/preview_tools.h"
#include "plotdialog/preview_view.h"
#include "plotdialog/register_mark_page.h"
#include "plotdialog/separation_list.h"
#include "plotdialog/tiling_page.h"
#include "setup/setup_dialog.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/plot.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/host_memory.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/not_available.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "ui/dialog_painters.h"
#include "ui/plot_items.h"

namespace plexant {
namespace {

using hostsdk::DialogRef;
using hostsdk::IntPoint;
using hostsdk::IntRect;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;

// The separation tab strip's notification, whoever sent it: the list and
// the layout follow the separation chosen.
void OnSeparationTabNotify(ItemRef item, NotifierRef notifier) noexcept {
    // Runs the plot dialog from opening to the restored document. OpenPlotDialog resets the shared
    // settings block, keeps the selection, analyses the artwork and opens the dialog modally;
    // InitPlotDialog then builds the items, caches them, lays them out and attaches their
    // procedures. From there the notifications and the grip tracker work on gSettings, with
    // gInitFailure and gGripDrag as the only other changing state here. At the end the settings
    // are stored and the document is put back, unless the tiling was ended by force, in which case
    // the working layers stay.
    HandleItemNotify(item, notifier, false, [item] { SwitchSeparationList(item); });
}

// The layout tab strip's notification: the page of the chosen tab.
void OnLayoutTabNotify(ItemRef item, NotifierRef notifier) noexcept {
    // The strip is passed on so that it can be repainted once the page has changed.
    HandleItemNotify(item, notifier, true, [item] { ShowItemsForLayoutTab(item); });
}

// The models whose pictures are named.
struct ModelPicture {
    ModelKey model;
    int32_t picture;
};
// clang-format off
constexpr ModelPicture kModelPictures[] = {
    {ModelKey::Rova, 454},  {ModelKey::RovaK, 454},   {ModelKey::RovaN, 454},        {ModelKey::RovaW, 454},
    {ModelKey::PellaA, 454}, {ModelKey::Vell, 454},   {ModelKey::PellaC, 454},       {ModelKey::PellaB, 454},
    {ModelKey::OtherPlotterRight, 454},               {ModelKey::RovaQ1, 455},       {ModelKey::RovaT2, 456},
    {ModelKey::Tarn, 457},  {ModelKey::Tarn2, 458},   {ModelKey::Osk, 458},          {ModelKey::Tarn3Cut, 459},
    {ModelKey::Tarn3Milling, 459},                    {ModelKey::TarnexR, 470},      {ModelKey::OtherPlotterLeft, 460},
};
// clang-format on
constexpr int32_t kDefaultModelPicture = 454;

// What a failed init raised: the init ends the dialog at once, and
// OpenPlotDialog reports the code and restores the document as for a failure
// before the dialog. No raise crosses the dialog manager.
int32_t gInitFailure = 0;

// The resize grip's drag: it counts only from a press on the grip, and every
// dialog starts without one.
struct GripDrag {
    bool pressed = false;
    IntPoint pressAt{};    // screen point of the press
    IntPoint startSize{};  // the dialog's client size at the press
};
// Kept outside the tracker because the tracker is entered anew for each event of one drag.
// ResetPlotDialogState clears it before each dialog.
GripDrag gGripDrag;

// The plot model's host blocks, when the document keeps the working layers
// after a forced end of the tiling: the layers are the document's now.
void ReleasePlotModelBlocks() {
    // Stands in for RestoreDocument in this one case: the memory goes, the artwork is not undone.
    CollectedArtwork& m = gSettings->collected;
    FreeEntryArray<LayerEntry>(&m.layers, &m.layerCount);
    FreeEntryArray<ColorEntry>(&m.colors, &m.colorCount);
    FreeEntryArray<TileEntry>(&m.tiles, &m.tileCount);
    // The loop goes over the addresses of the fields, so the null written below lands in the
    // settings block and no freed handle is left there.
    for (hostsdk::HostBlock* block : {&m.savedLayers, &m.savedColors, &m.itemStyles}) {
        FreeBlock(*block);
        *block = nullptr;
    }
    m.itemStyleCount = 0;
    // The layers are only forgotten here, not removed: they still belong to the document.
    m.layerCopyLayer = m.colorCopyLayer = m.tileCopyLayer = nullptr;
}

}  // namespace

// ---- Exported: pure rules -------------------------------------------------------------------

int32_t PlotPreviewLayout() { return gSettings->originOnLeft != 0 ? 0 : 1; }

int32_t OriginOnLeftForModel(const char* modelKey) {
    // The origin lies on the right for roll-fed and milling models and for the two keys named
    // here; for any other model it lies on the left. OtherPlotterRight thus gives 0, and an
    // unlisted key that is neither roll-fed nor milling gives 1.
    const bool right = IsRollFedModel(modelKey) != 0 || IsMillingModel(modelKey) != 0 ||
                       std::strcmp(modelKey, ModelKeyText(ModelKey::OtherPlotterRight)) == 0 ||
                       std::strcmp(modelKey, ModelKeyText(ModelKey::Tarn3Cut)) == 0;
    return right ? 0 : 1;
}

int32_t ModelPictureFor(const char* modelKey) {
    // Several models share a picture, and a model missing from the table gets the default:
    // Tarn3Milling gives 459, an unknown key 454.
    for (const ModelPicture& row : kModelPictures)
        if (std::strcmp(modelKey, ModelKeyText(row.model)) == 0) return row.picture;
    return kDefaultModelPicture;
}

IntRect UsableDialogBounds(const IntRect& saved, const IntRect& workArea, bool topLeftInside,
                           bool bottomRightInside) {
    IntRect r = saved;
    // Four zeros count as no stored bounds. A corner off the screen discards the stored bounds as
    // well, so the dialog cannot open where it is out of reach.
    const bool unset = r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
    if (unset || !topLeftInside || !bottomRightInside) r = workArea;
    // Applied to the work area too, so the result is never below the minimum, even if it then
    // reaches past a small screen. One short side resets both: bounds wide enough but 10 too low
    // become exactly kPlotDialogWidth by kPlotDialogHeight at the same top left corner.
    if (r.right - r.left < kPlotDialogWidth || r.bottom - r.top < kPlotDialogHeight) {
        r.right = r.left + kPlotDialogWidth;
        r.bottom = r.top + kPlotDialogHeight;
    }
    return r;
}

IntPoint GripClientSize(IntPoint start, int32_t dx, int32_t dy) {
    // Each direction is held at its minimum on its own: from the minimum size, a drag by -40 and
    // +40 leaves the width as it is and adds 40 to the height.
    return IntPoint{std::max(start.h + dx, kPlotDialogWidth), std::max(start.v + dy, kPlotDialogHeight)};
}

// ---- Exported: the state at open --------------------------------------------------------------

void ResetPlotDialogState() {
    // Runs before the artwork is analysed and clears pointers without freeing them. The blocks of
    // an earlier dialog must be gone by then, which RestoreDocument or ReleasePlotModelBlocks sees
    // to at the end of OpenPlotDialog.
    SettingsBlock& s = *gSettings;
    gGripDrag = GripDrag{};
    s.scaleX = s.scaleY = 100;
    s.copiesX = s.copiesY = 1;
    s.scaleUnlinked = 0;
    s.scaleRatio = 1;
    s.mirror = 0;
    s.rotation = 0;
    s.colorNameSide = 1;
    s.tomboState = 0;
    s.sheetWidth = s.initSheetWidth;
    s.sheetHeight = s.initSheetHeight;
    s.originX = s.originY = 0;
    s.previewTool = 0;
    s.layoutTab = 0;
    s.previewTab = 0;
    s.previewZoom = s.initialZoomFactor = 1.0;
    s.previewScrollX = s.previewScrollY = 0;
    s.previewPaneWidth = kPreviewPaneWidth;
    s.previewPaneHeight = kPreviewPaneHeight;
    CollectedArtwork& m = s.collected;
    m.layerCopyLayer = m.colorCopyLayer = m.tileCopyLayer = nullptr;
    m.layers = m.colors = m.tiles = nullptr;
    m.layerCount = m.colorCount = m.tileCount = 0;
    m.savedLayers = m.savedColors = nullptr;
    m.itemStyles = nullptr;
    m.itemStyleCount = 0;
    // -1 is no valid index, so no tile is current until one is chosen.
    m.currentTile = -1;
    s.marqueeShown = 0;
    s.marqueeRect = s.previewPlotRect = IntRect{};
    s.draggedVerticalLine = s.draggedHorizontalLine = -1;
    // Per-row assignment is off at each opening, whatever the last dialog used.
    s.colorAssignMode = s.layerAssignMode = 0;
    s.markRowIndex = 1;
    s.listDragState = 0;
    s.outputToFile = s.previewOutput = s.previewPass = 0;
    s.tilingForcedExit = 0;
    sAIRealMath->SetMatrixIdentity(&s.sheetPreviewMatrix);
    sAIRealMath->SetMatrixIdentity(&s.artPreviewMatrix);
    // The tiles were dropped above, so the tile separation would have no rows to show; the dialog
    // starts with colours instead.
    if (s.separation == 2) s.separation = 0;
    // Has to be known before the init, because PlotPreviewLayout picks the side of the preview
    // from it when the items are built.
    s.originOnLeft = OriginOnLeftForModel(s.plotter);
    s.nothingIncluded = 0;
    s.overSheetWarningShown = 0;
    s.plotDialog = nullptr;
}

// ---- Exported: the init steps -----------------------------------------------------------------

void CachePlotDialogItems() {
    SettingsBlock& s = *gSettings;
    // Ids start at 1, so slot 0 stays null and the table needs kPlotDialogItemCount + 1 places. An
    // item created after this loop would be missing from it, which is why the init creates
    // everything first.
    s.plotDialogItems[0] = nullptr;
    for (int32_t id = 1; id <= kPlotDialogItemCount; ++id)
        s.plotDialogItems[id] = sADMDialog->DialogGetItem(s.plotDialog, id);
}

void RestorePlotDialogBounds() {
    SettingsBlock& s = *gSettings;
    hostsdk::DialogRect work{};
    const IntPoint topLeft{s.dialogBounds.left, s.dialogBounds.top};
    const IntPoint bottomRight{s.dialogBounds.right, s.dialogBounds.bottom};
    // The two tests also write to `work`, but only their answers are used. GetWorkArea below
    // overwrites the rectangle with the one that serves as fallback.
    const bool tl = sADMBasic->IsPointInWorkArea(&topLeft, &work) != 0;
    const bool br = sADMBasic->IsPointInWorkArea(&bottomRight, &work) != 0;
    sADMBasic->GetWorkArea(&work);
    // Written back to the settings, so that they hold the bounds really used and not the rejected
    // ones.
    s.dialogBounds = UsableDialogBounds(s.dialogBounds, work, tl, br);
    sADMDialog->DialogSetBoundsRect(s.plotDialog, &s.dialogBounds);
}

void LayoutPlotDialogItems() {
    SettingsBlock& s = *gSettings;
    hostsdk::DialogRect local{};
    sADMDialog->DialogGetLocalRect(s.plotDialog, &local);
    // What the dialog has beyond its minimum size, and all of it goes to the preview: a client
    // area 100 wider and 40 higher than the minimum gives {100, 40} and a pane larger by the same
    // amounts. The dialog must already have its final bounds.
    const IntPoint extra{local.right - local.left - kPlotDialogWidth, local.bottom - local.top - kPlotDialogHeight};
    s.previewPaneWidth = kPreviewPaneWidth + extra.h;
    s.previewPaneHeight = kPreviewPaneHeight + extra.v;
    // The items come from two layouts, the one for the origin side and the common one. Both have
    // to be moved by the same surplus, or they drift apart.
    RelayoutDialogItems(s.plotDialog, PlotPreviewLayout(), extra);
    RelayoutDialogItems(s.plotDialog, kPlotDialogLayout, extra);
}

// The caption names the document's file without its folders (the host's
// name for a document never saved); the brackets stay empty when the host
// gives no file.
void SetPlotDialogCaption(DialogRef dialog) {
    hostsdk::PlatformFileSpec file{};
    const char* name = "";
    if (sAIDocument != nullptr && sAIDocument->GetDocumentFileSpec(&file) == 0) {
        // Ends the text by force, so the scan below stops even if the path fills the whole field.
        file.path[sizeof file.path - 1] = '\0';
        name = file.path;
        // `name` moves behind each separator met, so it ends up behind the last one:
        // "jobs/signs/door.ai" gives "door.ai", and a name without folders stays whole.
        for (const char* c = file.path; *c != '\0'; ++c)
            if (*c == '/' || *c == '\\') name = c + 1;
    }
    // Room for the longest path plus 128 bytes for the caption text and the brackets; snprintf
    // cuts anything longer.
    char caption[sizeof file.path + 128];
    std::snprintf(caption, sizeof caption, "%s[%s]", Localize("<kPlotDlgCaption>"), name);
    sADMDialog->DialogSetText(dialog, caption);
}

void SetModelPicture() {
    // The model key serves twice: localised as the visible name, and unchanged for the lookup of
    // the picture.
    if (ItemRef name = PlotItem(kPlotterNameItem)) sADMItem->ItemSetText(name, Localize(gSettings->plotter));
    if (ItemRef picture = PlotItem(kPlotterPictureItem))
        sADMItem->ItemSetPictureID(picture, ModelPictureFor(gSettings->plotter));
}

void SetPlotDialogPictures() {
    struct Pictures {
        // A 0 for `disabled` means that no picture is set for that state.
        int32_t id, normal, selected, disabled;
    };
    // clang-format off
    static const Pictures kPictures[] = {
        {kLayoutToolItem, 161, 160, 226},        {kSelectToolItem, 209, 208, 225},
        {kHandToolItem, 163, 162, 0},            {kZoomToolItem, 165, 164, 0},
        {kSettingMenuItem, 453, 452, 0},         {kRotateItem, 328, 332, 0},
        {kFitToSheetItem, 314, 315, 0},          {kOriginalLayoutItem, 316, 317, 0},
        {kListMenuItem, 152, 153, 0},            {kRegisterFavoritesItem, 479, 480, 481},
        {kFavoritesMenuItem, 482, 483, 484},     {kPlotItem, 336, 337, 338},
        {kCloseItem, 345, 346, 347},             {kReadSheetItem, 339, 340, 341},
        {kResetLayoutItem, 342, 343, 344},
    };
    // clang-format on
    auto set = [](int32_t id, int32_t normal, int32_t selected, int32_t disabled) {
        ItemRef item = PlotItem(id);
        if (item == nullptr) return;
        sADMItem->ItemSetPictureID(item, normal);
        sADMItem->ItemSetSelectedPictureID(item, selected);
        if (disabled != 0) sADMItem->ItemSetDisabledPictureID(item, disabled);
    };
    for (const Pictures& p : kPictures) set(p.id, p.normal, p.selected, p.disabled);
    // The nine alignment buttons have consecutive ids and consecutive pictures: the fifth, i = 4,
    // gets 372 and 381.
    for (int32_t i = 0; i < 9; ++i) set(kOriginAlignFirstItem + i, 368 + i, 377 + i, 0);
    // Replaces the pictures the table gave the list menu button, so it has to come after the loop.
    if (IsTarn3Model() != 0) set(kListMenuItem, 430, 431, 431);
}

void FillUnitAndZoomPopups() {
    SettingsBlock& s = *gSettings;
    // The zoom field starts at 100%, which matches the zoom of 1.0 set at open. A stored initial
    // view changes it only later in the init.
    RaiseIfError(FillPopup(s.plotDialog, kUnitItem, s.unit, 162, true));
    RaiseIfError(FillPopup(s.plotDialog, kZoomFieldItem, "100%", 166, true));
}

void SelectPreviewToolButton() {
    // Relies on the four tool buttons having consecutive ids in the order of the previewTool
    // values. Each is set, not just the chosen one, so that the button pressed before is released.
    for (int32_t tool = 0; tool < 4; ++tool)
        if (ItemRef item = PlotItem(kLayoutToolItem + tool))
            sADMItem->ItemSetBooleanValue(item, gSettings->previewTool == tool ? 1 : 0);
}

// Used at open and again after the setup dialog was confirmed. With sheetRead off the plotter is
// not asked, and the warning beside the sheet size is shown at once.
void ApplyInitialSheetSize() {
    // A sheet size the plotter cannot give at open leaves the stored size in
    // place: the dialog opens all the same, so the failure goes no further.
    if (gSettings->sheetRead != 0)
        CatchErrors([] { ReadSheetSizeFromPlotter(PlotItem(kSheetReadWarningItem)); });
    else
        ShowPlotItem(kSheetReadWarningItem, true);
}

void InstallPlotDialogProcs() {
    SettingsBlock& s = *gSettings;
    sADMDialog->DialogSetDrawProc(s.plotDialog, DrawPlotDialogBanner);
    // These three helpers pass over an item the dialog does not have, so the list below needs no
    // tests for single models or layouts.
    auto notify = [](int32_t id, hostsdk::ItemNotifyProc proc) {
        if (ItemRef item = PlotItem(id)) sADMItem->ItemSetNotifyProc(item, proc);
    };
    auto draw = [](int32_t id, hostsdk::ItemDrawProc proc) {
        if (ItemRef item = PlotItem(id)) sADMItem->ItemSetDrawProc(item, proc);
    };
    auto track = [](int32_t id, hostsdk::ItemTrackProc proc, int32_t mask) {
        if (ItemRef item = PlotItem(id)) {
            sADMItem->ItemSetTrackProc(item, proc);
            // The mask selects the events the tracker is called for, so each tracker is installed
            // together with its own.
            sADMItem->ItemSetMask(item, mask);
        }
    };
    static const int32_t kIconButtons[] = {kLayoutToolItem, kSelectToolItem, kHandToolItem, kZoomToolItem,
                                           kSettingMenuItem, kCloseItem, kPlotItem, kReadSheetItem, kResetLayoutItem,
                                           kRotateItem, kFitToSheetItem, kOriginalLayoutItem, kListMenuItem,
                                           kRegisterFavoritesItem, kFavoritesMenuItem};
    for (int32_t id : kIconButtons) draw(id, DrawIconButton);
    for (int32_t id = kOriginAlignFirstItem; id <= kOriginAlignLastItem; ++id) draw(id, DrawIconButton);
    for (int32_t id :
         {kSheetWidthMarkerItem, kSheetHeightMarkerItem, kOriginXMarkerItem, kOriginYMarkerItem, kObjectWidthMarkerItem,
          kObjectHeightMarkerItem, kScaleXMarkerItem, kScaleYMarkerItem, kCopiesXMarkerItem, kCopiesYMarkerItem,
          kHorizontalSpaceMarkerItem, kVerticalSpaceMarkerItem, kFrameMarginWidthMarkerItem,
          kFrameMarginHeightMarkerItem, kTotalWidthMarkerItem, kTotalHeightMarkerItem})
        draw(id, DrawIconButton);
    notify(kSettingMenuItem, OnSettingNotify);
    notify(kCloseItem, ClosePlotDialog);
    notify(kPlotItem, OnPlotNotify);
    notify(kReadSheetItem, OnReadSheetNotify);
    notify(kResetLayoutItem, OnResetLayoutNotify);
    for (int32_t id : {kOverSheetWarningItem, kSheetReadWarningItem, kMarkSizeWarningItem}) {
        notify(id, OnSheetWarningNotify);
        if (ItemRef item = PlotItem(id)) sADMItem->ItemSetCursorID(item, s.pluginRef, 130);
    }
    // One procedure serves all these number fields; it tells them apart by the item it is handed.
    for (int32_t id : {kSheetWidthItem, kSheetHeightItem, kOriginXItem, kOriginYItem, kObjectWidthItem,
                       kObjectHeightItem, kScaleXItem, kScaleYItem, kCopiesXItem, kCopiesYItem, kHorizontalSpaceItem,
                       kVerticalSpaceItem, kFrameMarginWidthItem, kFrameMarginHeightItem, kMarkSizeItem,
                       kTileOverlapItem, kTileMarkSizeItem, kTileCutMarginItem})
        notify(id, OnLayoutValueNotify);
    notify(kFrameItem, OnFrameNotify);
    notify(kCenterMarkItem, OnMarkCheckNotify);
    notify(kCornerMarkItem, OnMarkCheckNotify);
    notify(kMirrorItem, OnMirrorNotify);
    notify(kUnlinkScaleItem, OnKeepProportionNotify);
    notify(kOriginLockItem, OnOriginLockNotify);
    notify(kUnitItem, OnUnitNotify);
    notify(kRotateItem, OnRotateNotify);
    for (int32_t id = kOriginAlignFirstItem; id <= kOriginAlignLastItem; ++id) notify(id, OnOriginAlignNotify);
    notify(kFitToSheetItem, OnFitToSheetNotify);
    notify(kTileBuildOrderItem, OnTileBuildOrderNotify);
    notify(kMakeTilesItem, OnMakeTilesNotify);
    notify(kTileMarkItem, OnTileMarkNotify);
    notify(kTileEqualDivisionItem, OnEqualDivisionNotify);
    notify(kTileSelectDivisionItem, OnEqualDivisionNotify);
    notify(kTileWidthItem, OnTileSizeNotify);
    notify(kTileHeightItem, OnTileSizeNotify);
    notify(kTileShowSizeItem, OnTileShowSizeNotify);
    InstallRegisterMarkPageProcs();
    notify(kLayoutTabStripItem, OnLayoutTabNotify);
    draw(kLayoutTabStripItem, DrawLayoutTabStrip);
    track(kLayoutTabStripItem, TrackLayoutTab, 0x4);
    notify(kSeparationTabStripItem, OnSeparationTabNotify);
    draw(kSeparationTabStripItem, DrawSeparationTabStrip);
    track(kSeparationTabStripItem, TrackSeparationTab, 0x4);
    notify(kPreviewTabStripItem, OnPreviewTabNotify);
    draw(kPreviewTabStripItem, DrawPreviewTabStrip);
    track(kPreviewTabStripItem, TrackPreviewTab, 0x4);
    draw(kHorizontalRulerItem, DrawRuler);
    draw(kVerticalRulerItem, DrawRuler);
#if PLEXANT_HOST_VERSION >= 16
    // The rulers answer clicks only in builds for host version 16 and later; before that they are
    // just drawn.
    notify(kHorizontalRulerItem, OnRulerNotify);
    notify(kVerticalRulerItem, OnRulerNotify);
#endif
    draw(kPreviewItem, DrawPreviewItem);
    notify(kPreviewItem, OnPreviewNotify);
    track(kPreviewItem, TrackPreview, 0xA600A6);
    for (int32_t id : {kHorizontalScrollItem, kVerticalScrollItem}) notify(id, OnPreviewScrollNotify);
    for (int32_t id : {kZoomSheetItem, kZoomSheetWidthItem, kZoomLayoutItem, kZoomFieldItem, kZoomInItem, kZoomOutItem})
        notify(id, OnZoomNotify);
    // The tool ids from kLayoutToolItem to kZoomToolItem have to stay consecutive, here as in
    // SelectPreviewToolButton.
    for (int32_t id = kLayoutToolItem; id <= kZoomToolItem; ++id) notify(id, OnPreviewToolNotify);
    notify(kOriginalLayoutItem, RestoreMovedObjects);
    track(kResizeGripItem, TrackResizeGrip, 0x60006);
    InstallSeparationListProcs();
    notify(kListMenuItem, OnListMenuNotify);
    notify(kRegisterFavoritesItem, OnRegisterFavoritesNotify);
    notify(kFavoritesMenuItem, OnFavoritesMenuNotify);
}

hostsdk::HostError InitPlotDialog(DialogRef dialog) noexcept {
    // The steps build on each other: items before the cache, cache before anything asks for an
    // item, bounds before the layout, procedures before an item is notified. The first raise skips
    // the remaining steps.
    gInitFailure = CatchErrors([dialog] {
        SettingsBlock& s = *gSettings;
        s.plotDialog = dialog;
        BuildDialog(dialog, PlotPreviewLayout());
        CreateLayoutItems(dialog, kPlotDialogLayout);
        CachePlotDialogItems();
        SetSpinChildFonts();
        RestorePlotDialogBounds();
        LayoutPlotDialogItems();
        SetModelPicture();
        sADMDialog->DialogSetDefaultItemID(dialog, 0);
        sADMDialog->DialogSetCancelItemID(dialog, 0);
        ShowPlotItem(kHiddenDefaultItem, false);
        SetPlotDialogCaption(dialog);
        UpdatePlotItemsEnabled();
        InstallPlotDialogProcs();
        ApplyInitialSheetSize();
        RecalcPlotLayout(kRecalcGeneral);
        InitPlotItemLimits();
        FillUnitAndZoomPopups();
        SetPlotDialogPictures();
        SelectPreviewToolButton();
        SaveOrResetLayout(1);
        // The stored first view is reached by notifying its zoom button, as if the user had
        // clicked it. That works only because the procedures are installed by now. An unknown
        // value keeps the zoom as it is.
        if (std::strcmp(s.initDispType, "<kInitDispSheetSizeRadio>") == 0) NotifyPlotItem(kZoomSheetItem);
        else if (std::strcmp(s.initDispType, "<kInitDispSheetWidthRadio>") == 0) NotifyPlotItem(kZoomSheetWidthItem);
        else if (std::strcmp(s.initDispType, "<kInitDispObjectSizeRadio>") == 0) NotifyPlotItem(kZoomLayoutItem);
        // Read after the first view was applied, so it holds the zoom the user first sees.
        s.initialZoomFactor = s.previewZoom;
        if (ItemRef focus = PlotItem(kFocusItem)) sADMItem->ItemActivate(focus);
    });
    // Ends with 0, which is not kCloseItem. OpenPlotDialog looks at gInitFailure before it stores
    // settings, so a half-built dialog writes none.
    if (gInitFailure != 0) sADMDialog->DialogEndModal(dialog, 0);
    return gInitFailure;
}

// ---- Exported: procedures of the frame --------------------------------------------------------

void ShowItemsForLayoutTab(ItemRef tabStrip) {
    SettingsBlock& s = *gSettings;
    // Comes first because the choices below depend on tomboState. The id ranges that follow assume
    // consecutive ids, so an item inserted between them would be shown and hidden with its
    // neighbours.
    UpdateTilingMode();
    const bool layout = s.layoutTab == 0, tiling = s.layoutTab == 1, marks = s.layoutTab == 2;
    for (int32_t id = kRotateItem; id <= kOriginLockItem; ++id) ShowPlotItem(id, layout);
    for (int32_t id = kCenterMarkItem; id <= kUnitItem; ++id) ShowPlotItem(id, layout);
    // On the layout page the mark size items follow rules of their own; on the other pages their
    // warning must not be left standing.
    if (layout) ShowMarkSizeItems();
    else ShowPlotItem(kMarkSizeWarningItem, false);
    // These items need both the tiling page and a tomboState of 2, unlike the next group, which
    // follows the page alone.
    const bool noTiles = tiling && s.tomboState == 2;
    for (int32_t id :
         {kTileEqualDivisionItem, kTileSelectDivisionItem, kTileWidthMarkerItem, kTileWidthItem, kTileHeightMarkerItem,
          kTileHeightItem, kTileShowSizeItem, kTileBuildOrderItem, kTileBuildOrderPictureItem})
        ShowPlotItem(id, noTiles);
    for (int32_t id :
         {kMakeTilesItem, kTileOverlapTextItem, kTileOverlapItem, kTileBuildOrderTextItem, kTilePageRuleItem})
        ShowPlotItem(id, tiling);
    for (int32_t id = kTileMarkItem; id <= kTileCutMarginItem; ++id) ShowPlotItem(id, false);
    // On the tiling page copies and spacing can be seen but not edited.
    for (int32_t id : {kCopiesXItem, kCopiesYItem, kHorizontalSpaceItem, kVerticalSpaceItem})
        EnablePlotItem(id, !tiling);
    ShowPlotItem(kRegisterMarksItem, marks);
    // Everything of the mark page is hidden first, and UpdateRegisterMarkControls then decides
    // about its items. In the other order this loop would hide what the update had just shown.
    for (int32_t id = kMarkSizeTextItem; id <= kReverseCutRepeatItem; ++id) ShowPlotItem(id, false);
    UpdateRegisterMarkControls();
    // The strip may be null when the page is refreshed without a click on it.
    if (tabStrip != nullptr) sADMItem->ItemInvalidate(tabStrip);
}

namespace {

// The keys the plot dialog stores when it ends, in their order; the bounds
// are first taken from the dialog while it is still there.
int32_t StorePlotDialogKeys() {
    SettingsBlock& s = *gSettings;
    return CatchErrors([&s] {
        // The register-mark mode forces no frame and a locked origin: the
        // user's own values are stored, not the forced ones.
        const int32_t frame = s.frame, originLock = s.originLock;
        if (s.tomboState == 1) MarkModeUserPreferences(&s.frame, &s.originLock);
        // The result is held back instead of raised at once, so the two forced values return to
        // the settings even when storing fails.
        const int32_t stored = StoreSettings({"Unit", "Frame", "CenterMark", "CornerMark", "Mirror", "OriginLock"});
        s.frame = frame;
        s.originLock = originLock;
        RaiseIfError(stored);
        // A boolean key holds 0 or 1: a tile separation is stored as the
        // colour separation it starts from next time, not read back as layers.
        RaiseIfError(PutBoolPref("Separation", s.separation == 2 ? 0 : s.separation));
        RaiseIfError(StoreSettings({"TomboIDAuthenticateMode", "TomboRepeatType", "TomboReverseMode",
                                    "TomboReverseType", "TomboSizeAdjust", "FrameMarginWidth", "FrameMarginHeight",
                                    "MarkSize", "HorizontalSpace", "VerticalSpace", "TilShowSize", "TilOverlap",
                                    "TilMarkSize", "TilCutMargin", "TilMark", "TilBuildOrder", "TomboWidthRepeat",
                                    "TomboHeightRepeat", "TomboHazaiRepeat", "TomboFirstSearchType",
                                    "TomboSecondSearchType", "TomboTarnSearchType", "TomboReverseCutRepeatMode"}));
        // While the dialog is open its current bounds are taken. Once it has ended plotDialog is
        // null, and the bounds already in the settings are stored.
        if (s.plotDialog != nullptr) sADMDialog->DialogGetBoundsRect(s.plotDialog, &s.dialogBounds);
        RaiseIfError(StoreSetting("DialogBounds"));
    });
}

// Puts the document back as the plot found it: the plot model freed, the
// preparation undone and, when the selection was kept, that selection again.
// Every step runs, each in its own catch point; the first failure is returned.
int32_t RestoreDocument(hostsdk::ArtSetHandle kept) {
    int32_t first = 0;
    auto step = [&first](auto&& body) {
        const int32_t code = CatchErrors(body);
        // Keeps the earliest code: if the undo fails and the selection fails after it, the caller
        // gets the code of the undo.
        if (first == 0) first = code;
    };
    step([] { RaiseIfError(FreeCollectedArtwork()); });
    step([] { RaiseIfError(sAIUndo->UndoChanges()); });
    // Without a kept set there is nothing to select again, so the selection is left as the undo
    // leaves it.
    if (kept == nullptr) return first;
    step([] { RaiseIfError(NotifySelectionChanged()); });
    // Clears the selection before the kept set is selected, so that no other art stays selected
    // with it.
    step([] { RaiseIfError(DeselectAll()); });
    step([kept] { RaiseIfError(SelectArtInSet(kept)); });
    return first;
}

}  // namespace

void ClosePlotDialog(ItemRef item, NotifierRef notifier) noexcept {
    sADMItem->ItemDefaultNotify(item, notifier);
    SettingsBlock& s = *gSettings;
    // kCloseItem becomes the result of the modal call and tells OpenPlotDialog that the keys are
    // stored here, so it does not store them again.
    if (s.plotDialog != nullptr) sADMDialog->DialogEndModal(s.plotDialog, kCloseItem);
    // plotDialog is still set at this point, because OpenPlotDialog clears it only after the modal
    // call has returned. The bounds can therefore still be read.
    ReportUnlessCanceled(StorePlotDialogKeys());
}

void OnSettingNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        SettingsBlock& s = *gSettings;
        s.setupTab = 1;
        const int32_t result = sADMDialog->DialogModal(s.pluginRef, "Plexant Setting Dialog", 16003, 0,
                                                       InitSetupDialog, reinterpret_cast<void*>(intptr_t{2}));
        // Only a result of 1 applies the sheet size again; any other ending leaves it as it was.
        if (result == 1) ApplyInitialSheetSize();
    });
}

int32_t TrackResizeGrip(ItemRef item, hostsdk::TrackerRef tracker) noexcept {
    GripDrag& drag = gGripDrag;
    SettingsBlock& s = *gSettings;
    sADMItem->ItemSetCursorID(item, s.pluginRef, 134);
    const int32_t action = sADMTracker->TrackerGetAction(tracker);
    IntPoint p{};
    sADMTracker->TrackerGetPoint(tracker, &p);
    // Screen coordinates are needed because the grip moves with the dialog's corner while it is
    // dragged. Local points would shift under the pointer.
    sADMItem->ItemLocalToScreenPoint(item, &p);
    if (action == hostsdk::kTrackLeftDown) {
        drag.pressAt = p;
        hostsdk::DialogRect local{};
        sADMDialog->DialogGetLocalRect(s.plotDialog, &local);
        // The start size is recorded with the press, and later sizes are counted from it. Steps
        // held at the minimum therefore do not add up to an offset.
        drag.startSize = {local.right - local.left, local.bottom - local.top};
        drag.pressed = true;
        return 1;
    }
    // The suite may lack this call. The grip then follows only on release, which is let through
    // below.
    const bool dragging = sADMTracker->TrackerIsDragging != nullptr && sADMTracker->TrackerIsDragging(tracker) != 0;
    // Moves without a press on the grip are ignored, so passing over it does not resize the
    // dialog.
    if (!drag.pressed || (action != hostsdk::kTrackLeftUp && !dragging)) return 1;
    if (action == hostsdk::kTrackLeftUp) drag.pressed = false;
    const IntPoint size = GripClientSize(drag.startSize, p.h - drag.pressAt.h, p.v - drag.pressAt.v);
    const int32_t paneW = size.h - kPlotDialogWidth + kPreviewPaneWidth;
    const int32_t paneH = size.v - kPlotDialogHeight + kPreviewPaneHeight;
    // Nothing has changed, for instance while the drag stays below the minimum, so the costly
    // relayout and repaint are skipped.
    if (paneW == s.previewPaneWidth && paneH == s.previewPaneHeight) return 1;
    s.previewPaneWidth = paneW;
    s.previewPaneHeight = paneH;
    const IntPoint extra{size.h - kPlotDialogWidth, size.v - kPlotDialogHeight};
    RelayoutDialogItems(s.plotDialog, PlotPreviewLayout(), extra);
    RelayoutDialogItems(s.plotDialog, kPlotDialogLayout, extra);
    auto ranges = [](int32_t id, float pane) {
        if (ItemRef bar = PlotItem(id)) {
            // The larger the pane, the less is left to scroll. The steps follow the pane as well:
            // a pane of 300 gives a small step of 10 and a large one of 150.
            sADMItem->ItemSetMaxFloatValue(bar, kMaxPlotLength - pane);
            sADMItem->ItemSetSmallIncrement(bar, pane / 30);
            sADMItem->ItemSetLargeIncrement(bar, pane / 2);
        }
    };
    ranges(kHorizontalScrollItem, static_cast<float>(paneW));
    ranges(kVerticalScrollItem, static_cast<float>(paneH));
    // Runs the zoom field's procedure again, now that the pane has its new size. The dialog itself
    // is resized after its items have been placed.
    NotifyPlotItem(kZoomFieldItem);
    sADMDialog->DialogSize(s.plotDialog, size.h, size.v);
    sADMDialog->DialogInvalidate(s.plotDialog);
    return 1;
}

// ---- Exported: the plot commands ----------------------------------------------------------------

int32_t OpenPlotDialog(int32_t mode) {
    if (!DialogSuitesServed()) return ShowNotAvailable();
    SettingsBlock& s = *gSettings;
    // Declared outside the catch, so the kept selection is still there for RestoreDocument when a
    // step inside raises.
    ScopedArtSet kept;
    bool layersStay = false;
    const int32_t code = CatchErrors([&] {
        // May stand before the reset, which leaves this field alone; the analysis comes after
        // both.
        s.collected.plotSelectionOnly = mode;
        ResetPlotDialogState();
        int32_t count = 0;
        // The selection is taken before the analysis works on the document, so it is the user's
        // own that comes back at the end.
        RaiseIfError(GetSelectedArtSet(kept.Receive(), &count));
        RaiseIfError(AnalyzeArtwork());
        if (s.collected.layerCount == 0) RaiseIfError(NoDataError);
        // Cleared each time, or the failure of an earlier dialog would be raised again below.
        gInitFailure = 0;
        const int32_t ended =
            sADMDialog->DialogModal(s.pluginRef, kPlotDialogName, kPlotDialogResource, 0, InitPlotDialog, nullptr);
        s.plotDialog = nullptr;
        RaiseIfError(gInitFailure);
        // Ended another way than by Close (the close box, Escape): the
        // settings of the session are kept all the same.
        if (ended != kCloseItem) ReportUnlessCanceled(StorePlotDialogKeys());
        if (s.tilingForcedExit != 0) {
            // Set only once the blocks are freed. If the release raised, the normal restoration
            // would still run.
            ReleasePlotModelBlocks();
            layersStay = true;
        }
    });
    // Repeated for the case that a raise left the block before the line above was reached.
    s.plotDialog = nullptr;
    // Returning here skips the undo, which would take the working layers out of the document
    // again.
    if (layersStay) return 0;
    ReportUnlessCanceled(code);
    // Runs after a failure as well as after a normal end, and its own failure is reported
    // separately. The kept set is null if the selection could not be read.
    ReportUnlessCanceled(RestoreDocument(kept.get()));
    return 0;
}

}  // namespace plexant
