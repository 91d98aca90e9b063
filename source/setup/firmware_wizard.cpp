// The firmware update wizard.
//
// Divisions: the step table; helpers; opening and showing a step; the item
// procedures; the banner.
#include "setup/firmware_wizard.h"

#include <cstring>
#include <string>

#include "engine/job_sending.h"
#include "engine/plot_files.h"
#include "setup/setup_dialog.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/firmware_wizard.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/links.h"
#include "shell/localize.h"
#include "shell/not_available.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::DialogRef;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;

// Runs a modal wizard whose position is the global gFirmwareStep, an index from 1 into a table of
// titles, messages and items. InitFirmwareUpdateDialog attaches the item procedures and shows step
// 1; Next and Back change the step and call ShowFirmwareUpdateStep, which sets texts, visibility
// and the Next button afresh from the table. The ROM path lives only in the dialog's edit item,
// which the chooser or the user fills on step 3 and ExecuteFirmwareUpdate reads on step 6. The
// banner is drawn separately from gFirmwareStepTitle.
struct FirmwareStepRow {
    const char* titleKey;
    const char* messageKey;
    int32_t shownItem;  // the one item of 8 to 12 the step shows besides the path on step 3; 0 none
};

// Row order is step order: step 3 reads kSteps[2], which shows the file chooser.
const FirmwareStepRow kSteps[kFirmwareStepCount] = {
    {"<kFWUDStartWizardTitle>", "<kFWUDStartWizardMsg>", 0},
    {"<kFWUDGetFWTitle>", "<kFWUDGetFWMsg>", kWizardLinkItem},
    {"<kFWUDGetRomFileTitle>", "<kFWUDGetRomFileMsg>", kWizardChooseItem},
    {"<kFWUDPlotterBootTitle>", "<kFWUDPlotterBootMsg>", 0},
    {"<kFWUDCheckCommTitle>", "<kFWUDCheckCommMsg>", kWizardPortItem},
    {"<kFWUDExecuteUpdateTitle>", "<kFWUDExecuteUpdateMsg>", kWizardExecuteItem},
    {"<kFWUDEndTitle>", "<kFWUDEndMsg>", 0},
};

// Has to name the step whose row holds kWizardChooseItem: the row decides where the path edit is
// visible, this constant where Next waits for a path.
constexpr int16_t kRomFileStep = 3;
constexpr int32_t kBannerTitleLeft = 20;  // pixels from the banner's left edge
// (50 - 15) / 2 is 17.5, taken as 17.
constexpr int32_t kBannerTitleTop = 17;   // the title line (some 15 pixels) in the middle of the 50-pixel band
constexpr int32_t kBannerFont = 5;
// Bounds only a path picked in the file chooser; ExecuteFirmwareUpdate reads the edit through
// WholeItemText, which grows its buffer.
constexpr size_t kChosenPathSize = 4096;

// Points at a literal in kSteps, so nothing has to be freed. It is translated at each drawing.
const char* gFirmwareStepTitle = nullptr;  // the title key the banner draws; null for none

// The item's whole text: read again into a larger buffer while it fills the
// buffer, so that no length limit cuts a path.
std::string WholeItemText(ItemRef item) {
    std::string text;
    if (item == nullptr) return text;
    for (size_t size = 512;; size *= 2) {
        text.assign(size, '\0');
        sADMItem->ItemGetText(item, text.data(), static_cast<int32_t>(size));
        const size_t length = std::strlen(text.c_str());
        // A text that leaves no spare byte may have been cut. With size 512, a length of 510 is
        // accepted, but 511 fills the buffer and is read again with 1024. The limit of 16,777,216
        // bytes ends the loop whatever the item returns.
        if (length + 1 < size || size >= (1u << 24)) {
            text.resize(length);
            return text;
        }
    }
}

// Disables Next on an empty path whatever the step, so it is meant for the procedures of the
// chooser and the path edit, which are visible on step 3 alone.
void EnableNextByPath(DialogRef dialog) { EnableItem(DialogItem(dialog, kWizardNextItem), RomPathGiven(dialog)); }

// Moves by delta steps and shows the new one; a failure is reported.
void MoveStep(ItemRef item, NotifierRef notifier, int16_t delta) {
    HandleItemNotify(item, notifier, true, [item, delta] {
        // No range check is needed here: Back is hidden on step 1 and Next on step 7, and
        // ShowFirmwareUpdateStep refuses a step outside the table.
        gFirmwareStep = static_cast<int16_t>(gFirmwareStep + delta);
        RaiseIfError(ShowFirmwareUpdateStep(sADMItem->ItemGetDialog(item)));
    });
}

}  // namespace

int16_t gFirmwareStep = 1;

// ---- Opening and showing a step ----------------------------------------------------------

int32_t RunFirmwareUpdateWizard() {
    if (!HaveDialogs()) return ShowNotAvailable();
    return sADMDialog->DialogModal(gSettings->pluginRef, kFirmwareDialogName, kFirmwareDialogResource, 0,
                                   InitFirmwareUpdateDialog, nullptr);
}

hostsdk::HostError InitFirmwareUpdateDialog(DialogRef dialog) noexcept {
    const int32_t code = CatchErrors([dialog] {
        BuildDialog(dialog, kFirmwareLayout);
        auto item = [dialog](int32_t id) { return DialogItem(dialog, id); };
        SetItemNotify(item(kWizardNextItem), NextFirmwareStep);
        SetItemNotify(item(kWizardBackItem), PreviousFirmwareStep);
        SetItemNotify(item(kWizardChooseItem), ChooseRomFile);
        SetItemNotify(item(kWizardPortItem), OpenPortSettingsFromWizard);
        SetItemNotify(item(kWizardExecuteItem), ExecuteFirmwareUpdate);
        SetItemNotify(item(kWizardLinkItem), OpenFirmwareLink);
        if (ItemRef banner = item(kWizardBannerItem)) sADMItem->ItemSetDrawProc(banner, DrawFirmwareBanner);
        if (ItemRef link = item(kWizardLinkItem)) sADMItem->ItemSetDrawProc(link, DrawFirmwareLink);
        if (ItemRef path = item(kWizardPathItem)) sADMItem->ItemSetTrackProc(path, TrackRomPathEdit);
        // Both globals outlive the dialog, so they still hold the last step of an earlier run and
        // must be reset before the first step is shown.
        gFirmwareStep = 1;
        gFirmwareStepTitle = nullptr;
        RaiseIfError(ShowFirmwareUpdateStep(dialog));
    });
    ReportUnlessCanceled(code);
    return code;
}

// Sets the state of every step-dependent item on each call, so it works for moves in both
// directions and does not rely on what the previous step left visible.
int32_t ShowFirmwareUpdateStep(DialogRef dialog) {
    return CatchErrors([dialog] {
        // Must come before the table access, which uses the step minus 1 as its index.
        if (gFirmwareStep < 1 || gFirmwareStep > kFirmwareStepCount) RaiseIfError(UnknownError);
        const FirmwareStepRow& row = kSteps[gFirmwareStep - 1];
        auto item = [dialog](int32_t id) { return DialogItem(dialog, id); };
        gFirmwareStepTitle = row.titleKey;
        if (ItemRef message = item(kWizardMessageItem)) sADMItem->ItemSetText(message, Localize(row.messageKey));
        // The title is not item text but is painted by DrawFirmwareBanner, so the banner has to be
        // redrawn after gFirmwareStepTitle changes.
        if (ItemRef banner = item(kWizardBannerItem)) sADMItem->ItemInvalidate(banner);
        const bool last = gFirmwareStep == kFirmwareStepCount;
        ShowItem(item(kWizardBackItem), gFirmwareStep != 1);
        ShowItem(item(kWizardNextItem), !last);
        ShowItem(item(kWizardFinishItem), last);
        // At most one of the four is shown. Step 5 shows the port button and hides the other
        // three; a row with 0 hides them all.
        for (int32_t id : {kWizardLinkItem, kWizardChooseItem, kWizardPortItem, kWizardExecuteItem})
            ShowItem(item(id), row.shownItem == id);
        // The edit is hidden on other steps, not cleared, so its text is still there when step 6
        // sends the file.
        ShowItem(item(kWizardPathItem), row.shownItem == kWizardChooseItem);
        ShowItem(item(kWizardEndTextItem), last);
        // Also turns Next on again after step 3: going back to step 2 with an empty path would
        // otherwise leave it disabled.
        EnableItem(item(kWizardNextItem), gFirmwareStep != kRomFileStep || RomPathGiven(dialog));
    });
}

// Any text counts as a path; whether the file exists is not checked here. A dialog without the
// edit item gives false.
bool RomPathGiven(DialogRef dialog) {
    ItemRef path = DialogItem(dialog, kWizardPathItem);
    return path != nullptr && sADMItem->ItemGetTextLength(path) != 0;
}

// ---- Item procedures ----------------------------------------------------------------------

void NextFirmwareStep(ItemRef item, NotifierRef notifier) noexcept { MoveStep(item, notifier, 1); }

void PreviousFirmwareStep(ItemRef item, NotifierRef notifier) noexcept { MoveStep(item, notifier, -1); }

void ChooseRomFile(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        DialogRef dialog = sADMItem->ItemGetDialog(item);
        std::string path(kChosenPathSize, '\0');
        // A result of 0 means no file was chosen, and the path already in the edit is kept.
        if (ChooseOpenFile(Localize("<kSelectROMFile>"), path.data(), path.size()) != 0)
            if (ItemRef edit = DialogItem(dialog, kWizardPathItem)) sADMItem->ItemSetText(edit, path.c_str());
        EnableNextByPath(dialog);
    });
}

int32_t TrackRomPathEdit(ItemRef item, hostsdk::TrackerRef tracker) noexcept {
    // The default tracking goes first so that the edit already holds the new text when its length
    // is tested.
    sADMItem->ItemDefaultTrack(item, tracker);
    EnableNextByPath(sADMItem->ItemGetDialog(item));
    return 1;
}

void OpenPortSettingsFromWizard(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] { OpenCommunicationSettings(); });
}

void ExecuteFirmwareUpdate(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        // The path is read at the moment of the click, so the last text typed or chosen is the one
        // used.
        const std::string path = WholeItemText(DialogItem(sADMItem->ItemGetDialog(item), kWizardPathItem));
        // Raising hands the code to HandleItemNotify. Sending does not move the wizard on; the
        // user does that with Next.
        RaiseIfError(SendFileToPlotter(path.c_str(), 0));
    });
}

// ---- The banner ---------------------------------------------------------------------------

void DrawFirmwareBanner(ItemRef item, hostsdk::DrawerRef drawer) noexcept {
    // Order matters: the default drawing would cover the line and title if it came later. The line
    // is drawn before the colour is set to white, so it keeps the drawer's own colour.
    sADMItem->ItemDefaultDraw(item, drawer);
    hostsdk::DialogRect area;
    sADMDrawer->DrawerGetBoundsRect(drawer, &area);
    // For a band from top 0 to bottom 50 the line lies at 49, and the title starts 20 to the right
    // of the left edge at height 17.
    const hostsdk::DialogPoint from{area.left, area.bottom - 1}, to{area.right, area.bottom - 1};
    sADMDrawer->DrawerDrawLine(drawer, &from, &to);
    if (gFirmwareStepTitle == nullptr) return;
    sADMDrawer->DrawerSetColour(drawer, hostsdk::kColourWhite);
    sADMDrawer->DrawerSetFont(drawer, kBannerFont);
    const hostsdk::DialogPoint topLeft{area.left + kBannerTitleLeft, area.top + kBannerTitleTop};
    sADMDrawer->DrawerDrawTextAt(drawer, Localize(gFirmwareStepTitle), &topLeft);
}

}  // namespace plexant
