// The settings dialog "Plexant Setting Dialog" (five tabs drawn by the
// plug-in) and the intro dialog of the first run.
//
// Everything the user edits lives in the items until OK; only
// ConfirmSetupDialog writes the settings record and the preferences.
//
// Its items are the rows of layout 5. Divisions: helpers; model groups;
// popups and their rules; ports; tabs; OK; init; the intro.
#include "setup/setup_dialog.h"

#include <cstring>
#include <initializer_list>

#include "engine/plotter_ports.h"
#include "setup/communication_test.h"
#include "setup/output_condition_dialog.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/setup.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/not_available.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"
#include "shell/text_format.h"
#include "ui/dialog_painters.h"

namespace plexant {
namespace {

using hostsdk::DialogRef;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;

// Runs the tabbed settings dialog, whose choices depend on one another. BuildSetupDialog loads the
// settings record into the items, then the model shown decides the languages and port types, and
// the language shown decides step sizes, approximations and the tool set-up button. Notify
// procedures rerun those rules after a change by the user. The tabs are one flat range of items
// that ShowSetupTab shows or hides, with the current tab and the strip's geometry kept in the
// settings record. On OK, ConfirmSetupDialog copies the items back, makes the confirmed model's
// condition list current and stores the preferences.
constexpr const char* kSection = "[SETUP_DIALOG]";
constexpr const char* kKorvel1 = "<Korvel-1>";
constexpr const char* kKorvel2 = "<Korvel-2>";
constexpr const char* kHpgl = "<HP-GL>";
constexpr const char* kLine = "<kLineApproximation>";
constexpr const char* kSpline = "<kSplineApproximation>";
// Common size of the key and text buffers here. The helpers write up to this many bytes into the
// field they are given, so a settings field passed to them must be at least this large.
constexpr size_t kFieldSize = 64;
// One inch is 72 points and 0.0254 m, so a metre is 72 / 0.0254 points. The record holds sheet
// sizes in points and the dialog shows metres; the next constant is the inverse.
constexpr double kPointsPerMetre = 2834.645669291339;
constexpr double kMetresPerPoint = 0.00035277777777777776;
constexpr int32_t kTabCount = 5;
// The first real port gets the same id, k + 1 with k at 0, so this id alone does not tell the
// no-port entry from a port; FoundNoPort therefore compares the text.
constexpr int32_t kNoPortEntryId = 1;
// An entry that shows a stored value its popup's list lacks (a port not
// found, a model or language the UI's list leaves out); the lists' own
// entries have the ids 1 to 50.
constexpr int32_t kKeptEntryId = 1000;

// The index is the tab number used in setupTab, in the cases of ShowSetupTab and as the bit
// position in the tab mask, so reordering the labels means changing all three.
constexpr const char* kTabLabels[kTabCount] = {"<kPlotterTabText>", "<kCommunicationTabText>",
                                               "<kPlotDialogTabText>", "<kAlertTabText>", "<kOthersTabText>"};
// In the order of the three radio items: init adds the index to the first radio's id, and OK picks
// the key by the same index.
constexpr const char* kInitDispKeys[3] = {"<kInitDispSheetSizeRadio>", "<kInitDispSheetWidthRadio>",
                                          "<kInitDispObjectSizeRadio>"};

// ---- Helpers -------------------------------------------------------------------------

DialogRef DialogOf(ItemRef item) { return sADMItem->ItemGetDialog(item); }

// The dialog's user data is not a pointer but a bit mask of the tabs to draw, bit 0 for the first
// tab.
intptr_t TabMask(DialogRef dialog) { return reinterpret_cast<intptr_t>(sADMDialog->DialogGetUserData(dialog)); }

void Show(DialogRef d, int32_t id, bool show) { ShowItem(DialogItem(d, id), show); }
void Enable(DialogRef d, int32_t id, bool enable) { EnableItem(DialogItem(d, id), enable); }
bool Checked(DialogRef d, int32_t id) { return ItemBool(DialogItem(d, id)) != 0; }
void Check(DialogRef d, int32_t id, bool on) { SetItemBool(DialogItem(d, id), on ? 1 : 0); }

// The lookup is tested because the item may be absent from the dialog.
void Repaint(DialogRef d, int32_t id) {
    if (ItemRef item = DialogItem(d, id)) sADMItem->ItemInvalidate(item);
}

// Gives null for a missing item or list suite, so callers need only test the list before they use
// sADMList.
hostsdk::ListRef PopupList(DialogRef d, int32_t id) {
    ItemRef item = DialogItem(d, id);
    return item != nullptr && sADMList != nullptr ? sADMItem->ItemGetList(item) : nullptr;
}

bool HasActiveEntry(DialogRef d, int32_t id) {
    hostsdk::ListRef list = PopupList(d, id);
    return list != nullptr && sADMList->ListGetActiveEntry(list) != nullptr;
}

void SelectFirstEntry(DialogRef d, int32_t id) {
    hostsdk::ListRef list = PopupList(d, id);
    // An empty popup is left without a selection, which the Take helpers treat as no change.
    if (list != nullptr && sADMList->ListNumberOfEntries(list) > 0)
        sADMEntry->EntryActivate(sADMList->ListIndexEntry(list, 0), 1);
}

// Recognizes the added entry by its id rather than its text, because that text may be a formatted
// notice and not the stored value.
bool ShowsKeptEntry(DialogRef d, int32_t id) {
    hostsdk::ListRef list = PopupList(d, id);
    hostsdk::EntryRef entry = list != nullptr ? sADMList->ListGetActiveEntry(list) : nullptr;
    return entry != nullptr && sADMEntry->EntryGetID(entry) == kKeptEntryId;
}

// Adds the kept entry `text` at the end of the popup and selects it.
void AddKeptEntry(DialogRef d, int32_t id, const char* text) {
    hostsdk::ListRef list = PopupList(d, id);
    if (list == nullptr) return;
    // Inserting at the current count appends: with 4 entries at indexes 0 to 3, the new one
    // becomes index 4.
    hostsdk::EntryRef entry = sADMList->ListInsertEntry(list, sADMList->ListNumberOfEntries(list));
    if (entry == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
    char shown[kFieldSize];
    CopyUtf8Cut(shown, sizeof shown, text);
    sADMEntry->EntrySetID(entry, kKeptEntryId);
    sADMEntry->EntrySetText(entry, shown);
    sADMEntry->EntryActivate(entry, 1);
}

// A stored key that the popup's list (of the UI's language) lacks is shown
// as an entry of its own, selected: the dialog shows what the job uses, and
// an OK that does not touch the popup keeps it.
void SelectKeptKey(DialogRef d, int32_t id, const char* key) {
    // Relies on the preceding FillPopup having left no entry active when the key is not in the
    // list. An empty key adds nothing.
    if (!HasActiveEntry(d, id) && key[0] != '\0') AddKeptEntry(d, id, Localize(key));
}

// The popup's key into field (the displayed text when asKey is false); the
// field keeps its value while no entry is active.
void TakePopup(DialogRef d, int32_t id, char* field, bool asKey) {
    char text[kFieldSize] = {};
    // The field is untouched when nothing is selected, so an unfilled popup cannot blank a
    // setting.
    if (!SetupPopupText(d, id, text, sizeof text)) return;
    CopyUtf8Cut(field, kFieldSize, asKey ? KeyForText(kSection, text) : text);
}

// The popup's key; fallback while no entry is active.
void PopupKey(DialogRef d, int32_t id, const char* fallback, char* key) {
    // The fallback goes in first and is overwritten only when an entry is active, so key holds a
    // usable text either way.
    CopyUtf8Cut(key, kFieldSize, fallback);
    TakePopup(d, id, key, true);
}

// Rebuilds the popup from list, selecting the entry shown as `keep` (a key or
// a displayed text), else the entry of `fallback` when one is given.
void RefillPopup(DialogRef d, int32_t id, int32_t list, const char* keep, const char* fallback) {
    // Callers pass a copy of the shown text as keep, taken before this call, because the rebuild
    // replaces the entries the text came from.
    RaiseIfError(FillPopup(d, id, keep, list, true));
    if (fallback != nullptr && !HasActiveEntry(d, id)) RaiseIfError(FillPopup(d, id, fallback, list, false));
}

// ---- Model groups --------------------------------------------------------------------

bool ModelOf(const char* key, ModelKey* model) {
    // Compares the key with each model's text in turn. An unknown key returns false and leaves
    // model unwritten, so callers must test the result before using it.
    for (int i = 0; i < kModelKeyCount; ++i)
        if (std::strcmp(ModelKeyText(static_cast<ModelKey>(i)), key) == 0) {
            *model = static_cast<ModelKey>(i);
            return true;
        }
    return false;
}

bool IsRovaLine(const char* key) {
    ModelKey m{};
    // Depends on the order of the enumeration: every model up to and including RovaT3 counts as
    // this line, so a model inserted before it joins the group.
    return ModelOf(key, &m) && m <= ModelKey::RovaT3;
}
bool IsOtherPlotter(const char* key) {
    ModelKey m{};
    return ModelOf(key, &m) && (m == ModelKey::OtherPlotterLeft || m == ModelKey::OtherPlotterRight);
}
bool IsModel(const char* key, ModelKey which) {
    ModelKey m{};
    return ModelOf(key, &m) && m == which;
}
// Tarn, Tarnex-R, Tarn2, Tarn3 cut and Osk: every approximation, and the favourites switches.
bool IsFlatbedCutterKey(const char* key) {
    ModelKey m{};
    if (!ModelOf(key, &m)) return false;
    return m == ModelKey::Tarn || m == ModelKey::TarnexR || m == ModelKey::Tarn2 || m == ModelKey::Tarn3Cut ||
           m == ModelKey::Osk;
}
// This model has a baud-rate setting and list of its own. FillBaudPopup and
// TakeCommunicationValues must both ask here, or a rate would be shown from one setting and stored
// in the other.
bool UsesBaudrate384(const char* key) { return IsModel(key, ModelKey::RovaT3); }

// Falls back to the stored plotter while the popup has no selection. The model rules work from
// this displayed model, which may not be confirmed yet.
void DisplayedModel(DialogRef d, char* key) { PopupKey(d, kModelPopupItem, gSettings->plotter, key); }

// ---- Popups and their rules --------------------------------------------------------------

void ApplyCommandChoices(DialogRef d, bool notice) {
    char language[kFieldSize], model[kFieldSize];
    char step[kFieldSize] = {}, approximation[kFieldSize] = {};
    // All four values are read before any popup is rebuilt. Step and approximation are taken as
    // displayed text, so that RefillPopup can find the same choice in the new list.
    PopupKey(d, kCommandPopupItem, gSettings->command, language);
    DisplayedModel(d, model);
    SetupPopupText(d, kStepSizePopupItem, step, sizeof step);
    SetupPopupText(d, kApproximationPopupItem, approximation, sizeof approximation);
    if (std::strcmp(language, kKorvel1) == 0) {
        if (notice) ShowCautionInfo(kKorvel1Caution);
        // Keeps the shown step if the new list has it, otherwise falls back. Coming from a step of
        // 0.025mm, a list without that entry ends on 0.05mm.
        RefillPopup(d, kStepSizePopupItem, 140, step, "0.05mm");
        RefillPopup(d, kApproximationPopupItem, 142, approximation, kLine);
        Enable(d, kToolSetupButtonItem, false);
    } else if (std::strcmp(language, kKorvel2) == 0) {
        RefillPopup(d, kStepSizePopupItem, 141, step, "0.025mm");
        // The milling model asks for the spline whatever was shown before, while the flatbed
        // cutters keep the shown choice where their wider list has it. The other models fall back
        // to the line.
        if (IsModel(model, ModelKey::Tarn3Milling)) RefillPopup(d, kApproximationPopupItem, 143, kSpline, nullptr);
        else if (IsFlatbedCutterKey(model)) RefillPopup(d, kApproximationPopupItem, 136, approximation, nullptr);
        else RefillPopup(d, kApproximationPopupItem, 142, approximation, kLine);
        Enable(d, kToolSetupButtonItem, true);
    } else {
        // Reached for HP-GL and for any other key that is neither Korvel language. The
        // approximation is reset to the line instead of keeping the shown one.
        RefillPopup(d, kStepSizePopupItem, 130, step, nullptr);
        RefillPopup(d, kApproximationPopupItem, 144, kLine, nullptr);
        Enable(d, kToolSetupButtonItem, false);
    }
}

int32_t CheckedPortKind(DialogRef d) {
    if (Checked(d, kSerialRadioItem)) return SerialPortType;
    if (Checked(d, kUsbRadioItem)) return UsbPortType;
    // LAN is the answer when neither of the other radios is checked, so the result is a valid kind
    // even if no radio is set.
    return LanPortType;
}

void CheckPortKind(DialogRef d, int32_t kind) {
    // Sets all three radios from one value, so checking one clears the other two.
    Check(d, kSerialRadioItem, kind == SerialPortType);
    Check(d, kUsbRadioItem, kind == UsbPortType);
    Check(d, kLanRadioItem, kind == LanPortType);
}

void ApplyPortTypesForModel(DialogRef d, const char* model) {
    const bool serial = ModelHasSerialPort(model) != 0;
    const bool usb = ModelHasUsbPort(model) != 0;
    const bool lan = ModelHasLanPort(model) != 0;
    Enable(d, kSerialRadioItem, serial);
    Enable(d, kUsbRadioItem, usb);
    Enable(d, kLanRadioItem, lan);
    // The check moves only if the model lacks the checked kind. With serial checked and a model
    // that has USB and LAN, the serial branch moves it to USB; a kind the model offers is left
    // alone. The port popups are not adjusted here; RefreshPortControls does that when the
    // communication tab is shown.
    const int32_t kind = CheckedPortKind(d);
    if (kind == LanPortType && !lan) CheckPortKind(d, serial ? SerialPortType : UsbPortType);
    else if (kind == UsbPortType && !usb) CheckPortKind(d, serial ? SerialPortType : LanPortType);
    else if (kind == SerialPortType && !serial) CheckPortKind(d, usb ? UsbPortType : LanPortType);
}

// The language list of the model shown and the language it selects. At the
// opening a stored language the stored model offers stands (the store's load
// holds it so); after a change of model, and for one it does not offer, the
// rule of the model.
void ApplyModelChoices(DialogRef d, bool opening) {
    const char* stored = gSettings->command;
    char model[kFieldSize], shown[kFieldSize], language[kFieldSize];
    DisplayedModel(d, model);
    // shown is kept apart from language because the code below overwrites language, while the kept
    // test still needs to know what the user saw.
    PopupKey(d, kCommandPopupItem, stored, shown);
    CopyUtf8Cut(language, sizeof language, shown);
    int32_t list = 147;
    // Rova models keep the shown language except HP-GL, which becomes Korvel-2. The two
    // other-plotter entries are set to HP-GL and the remaining models to Korvel-2, each group with
    // its own list.
    if (IsRovaLine(model)) {
        if (std::strcmp(language, kHpgl) == 0) CopyUtf8Cut(language, sizeof language, kKorvel2);
        list = 145;
    } else if (IsOtherPlotter(model)) {
        CopyUtf8Cut(language, sizeof language, kHpgl);
        list = 146;
    } else {
        CopyUtf8Cut(language, sizeof language, kKorvel2);
    }
    const SettingDescriptor* command = FindDescriptor("Command");
    // Applied after the model's rule so that it can override it. With opening false this is
    // skipped, and a change of model follows the rule alone.
    if (opening && command != nullptr && HeldText(*command, stored) == stored)
        CopyUtf8Cut(language, sizeof language, stored);
    RaiseIfError(FillPopup(d, kCommandPopupItem, language, list, true));
    // The stored language that the UI's list lacks (Korvel-1 outside a
    // Japanese UI) stays shown while the rule keeps it; any other the list
    // lacks gives way to the list's first.
    const bool kept = std::strcmp(language, stored) == 0 && (opening || std::strcmp(shown, stored) == 0);
    // The order matters: the kept entry is tried first, and the first list entry is selected only
    // if there is still no selection. Reversed, a stored language missing from the list would be
    // replaced on opening.
    if (kept) SelectKeptKey(d, kCommandPopupItem, language);
    if (!HasActiveEntry(d, kCommandPopupItem)) SelectFirstEntry(d, kCommandPopupItem);
    // The language may have changed without a notification from its popup, so its dependent popups
    // are brought into step here. No caution is shown, since the user did not pick the language.
    ApplyCommandChoices(d, false);
    ApplyPortTypesForModel(d, model);
}

void FillBaudPopup(DialogRef d, const char* model) {
    // The two settings are separate, so switching between models does not carry a rate from one
    // list into the other.
    if (UsesBaudrate384(model)) RaiseIfError(FillPopup(d, kBaudratePopupItem, gSettings->baudrate384, 179, true));
    else RaiseIfError(FillPopup(d, kBaudratePopupItem, gSettings->baudrate, 132, true));
}

// ---- Ports ---------------------------------------------------------------------------

// The port names of the popup's kind, entry k holding name k; true when
// anything changed.
bool FillPortPopup(DialogRef d, int32_t id) {
    hostsdk::ListRef list = PopupList(d, id);
    if (list == nullptr) RaiseIfError(UnknownError);
    // The serial, USB and LAN popups must have consecutive ids in the order of the port kinds,
    // because the kind is computed from the id.
    const int32_t kind = id - kSerialPortPopupItem;
    bool changed = false;
    int32_t k = 0;
    char name[kPortNameSize];
    // Each call yields the next name of this kind and 0 ends the run, so the loop has to go on
    // until 0 and k ends as the number of ports found.
    while (NextPortName(kind, name) != 0) {
        char shown[kFieldSize];
        // Cut before it is compared, because the entry holds the cut text; comparing the full name
        // would report a long one as changed each time.
        CopyUtf8Cut(shown, sizeof shown, name);
        hostsdk::EntryRef entry = k < sADMList->ListNumberOfEntries(list) ? sADMList->ListIndexEntry(list, k) : nullptr;
        if (entry == nullptr) {
            entry = sADMList->ListInsertEntry(list, k);
            if (entry == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
            sADMEntry->EntrySetID(entry, k + 1);
            sADMEntry->EntrySetText(entry, shown);
            changed = true;
        } else {
            char old[kFieldSize] = {};
            sADMEntry->EntryGetText(entry, old, sizeof old);
            if (std::strcmp(old, shown) != 0) {
                sADMEntry->EntrySetText(entry, shown);
                changed = true;
            }
        }
        ++k;
    }
    // Removes what is left beyond the names found. With 3 entries and 2 names, k is 2 and the
    // entry at index 2 goes; the index stays at k because later entries move down.
    while (sADMList->ListNumberOfEntries(list) > k) {
        sADMList->ListRemoveEntry(list, k);
        changed = true;
    }
    return changed;
}

// Selects the stored port among those found. A stored port that is not
// found beside others of its kind is shown as an entry marked not found, so
// that an OK made for another reason keeps it rather than the first port
// found (a second plotter of the same kind).
void SelectPortName(DialogRef d, int32_t id, const char* stored) {
    hostsdk::ListRef list = PopupList(d, id);
    if (list == nullptr) return;
    // An empty popup gets one selected entry that says no port was found. FoundNoPort recognizes
    // this state at OK by the single entry and its text.
    if (sADMList->ListNumberOfEntries(list) == 0) {
        hostsdk::EntryRef entry = sADMList->ListInsertEntry(list, 0);
        if (entry == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
        sADMEntry->EntrySetID(entry, kNoPortEntryId);
        sADMEntry->EntrySetText(entry, Localize("<kPortNotFoundMenu>"));
        sADMEntry->EntryActivate(entry, 1);
        return;
    }
    RaiseIfError(FillPopup(d, id, stored, 131, false));
    char shown[kFieldSize] = {};
    // Reads back what was really selected. If it differs from the stored name, that port was not
    // among those found, and the marked entry is added and selected instead. An empty stored name
    // leaves the selection as it is.
    SetupPopupText(d, id, shown, sizeof shown);
    if (stored[0] != '\0' && std::strcmp(shown, stored) != 0)
        AddKeptEntry(d, id, FormatLocalized(Localize("<kPortNotPresentMenu>"), stored).c_str());
}

// The port popup's name into field: the name of a port found; the kept
// entry of a stored port not found leaves the field as it is.
void TakePortPopup(DialogRef d, int32_t id, char* field) {
    // The no-port entry is not a kept entry, so its text does reach the field; ConfirmSetupDialog
    // puts the stored name back afterwards.
    if (!ShowsKeptEntry(d, id)) TakePopup(d, id, field, false);
}

// True while the popup shows the single no-port entry: no port of its kind
// was found when the dialog opened.
bool FoundNoPort(DialogRef d, int32_t id) {
    hostsdk::ListRef list = PopupList(d, id);
    // A second entry means that real ports were listed, so the text needs checking only when there
    // is exactly one.
    if (list == nullptr || sADMList->ListNumberOfEntries(list) != 1) return false;
    char text[kFieldSize] = {};
    sADMEntry->EntryGetText(sADMList->ListIndexEntry(list, 0), text, sizeof text);
    return std::strcmp(text, Localize("<kPortNotFoundMenu>")) == 0;
}

void RefreshPortControls(DialogRef d, ItemRef notifying) {
    // A null item means the controls are only refreshed. For one of the three radios, its distance
    // from the serial radio is the port kind, so the radio ids must follow the order of the kinds.
    if (notifying != nullptr) {
        const int32_t id = sADMItem->ItemGetID(notifying);
        if (id >= kSerialRadioItem && id <= kLanRadioItem) CheckPortKind(d, id - kSerialRadioItem);
    }
    const int32_t kind = CheckedPortKind(d);
    Enable(d, kSerialPortPopupItem, kind == SerialPortType);
    // The serial parameters, labels included, are one consecutive id range and follow the serial
    // radio together.
    for (int32_t id = kBaudrateLabelItem; id <= kHandshakePopupItem; ++id) Enable(d, id, kind == SerialPortType);
    Enable(d, kUsbPortPopupItem, kind == UsbPortType);
    Enable(d, kIpAddressCheckItem, kind == LanPortType);
    // Within LAN, the port popup and the address field exclude each other: with the box checked
    // the address is enabled and the popup disabled. For the other kinds both are disabled,
    // whatever the box says.
    const bool address = Checked(d, kIpAddressCheckItem);
    Enable(d, kLanPortPopupItem, kind == LanPortType && !address);
    Enable(d, kIpAddressEditItem, kind == LanPortType && address);
    Repaint(d, kSetupTabStripItem);
}

// ---- Tabs ------------------------------------------------------------------------------

// The tabs the mask draws, in bit order, into the settings' strip record.
void CollectTabs(DialogRef d) {
    SetupTabStrip& strip = gSettings->setupTabStrip;
    const intptr_t mask = TabMask(d);
    // Starts over on each call, so repeated calls do not add up. A mask of 19 (bits 0, 1 and 4)
    // gives count 3 and tabs 0, 1, 4; a mask of 2 gives the communication tab alone.
    strip.count = 0;
    for (int16_t tab = 0; tab < kTabCount; ++tab)
        if ((mask & (intptr_t{1} << tab)) != 0) strip.tabs[strip.count++] = tab;
}

// The drawing position of `setupTab`; -1 when it is not drawn.
int32_t SelectedPosition() {
    const SetupTabStrip& strip = gSettings->setupTabStrip;
    // Translates a tab number into its place in the strip: with tabs 0, 1, 4 drawn and setupTab 4,
    // the result is 2.
    for (int32_t i = 0; i < strip.count; ++i)
        if (strip.tabs[i] == gSettings->setupTab) return i;
    return -1;
}

void DrawSetupTabStrip(ItemRef item, hostsdk::DrawerRef drawer) noexcept {
    CatchErrors([&] {
        // The strip record lives in the shared settings, so it is collected again from this
        // dialog's own mask before drawing.
        CollectTabs(DialogOf(item));
        const SetupTabStrip& strip = gSettings->setupTabStrip;
        const char* labels[kTabCount];
        for (int32_t i = 0; i < strip.count; ++i) labels[i] = Localize(kTabLabels[strip.tabs[i]]);
        // The edges record passed here is the one TrackSetupTabStrip tests clicks against, so both
        // must use the same strip contents.
        DrawTabStrip(drawer, labels, strip.count, SelectedPosition(), gSettings->setupTabEdges, true, 0);
    });
}

int32_t TrackSetupTabStrip(ItemRef item, hostsdk::TrackerRef tracker) noexcept {
    bool changed = false;
    if (sADMTracker != nullptr && sADMTracker->TrackerGetAction(tracker) == hostsdk::kTrackLeftDown) {
        hostsdk::DialogPoint p{};
        sADMTracker->TrackerGetPoint(tracker, &p);
        const SetupTabStrip& strip = gSettings->setupTabStrip;
        // HitTab gives a position in the strip, not a tab number; the strip record translates it.
        // A negative position is a click beside the tabs and changes nothing.
        const int32_t position = HitTab(gSettings->setupTabEdges, strip.count, p);
        if (position >= 0) {
            gSettings->setupTab = strip.tabs[position];
            changed = true;
        }
    }
    sADMItem->ItemDefaultTrack(item, tracker);
    // Reports 1 for a press on any drawn tab, the current one included.
    return changed ? 1 : 0;
}

void ShowSetupTab(DialogRef d) {
    char model[kFieldSize];
    DisplayedModel(d, model);
    const int16_t tab = gSettings->setupTab;
    // The favourites items on the last tab appear only for the flatbed cutters, so the model shown
    // is asked for each time a tab is shown.
    const bool favourites = IsFlatbedCutterKey(model);
    // Visits every item of all the tabs, with show starting as false, so an item that no case
    // claims is hidden. A new item must fall inside this id range and into the range of its tab.
    for (int32_t id = kModelLabelItem; id <= kMoveToCutLayerCheckItem; ++id) {
        bool show = false;
        switch (tab) {
            case 0: show = id <= kToolSetupButtonItem; break;
            case 1:
                show = (id >= kPortLabelItem && id <= kCommTestButton) || id == kIpAddressEditItem ||
                       id == kIpAddressCheckItem;
                break;
            case 2: show = (id >= kInitSheetLabelItem && id <= kInitDispFrameItem) || id == kLayerOnlyCheckItem; break;
            case 3:
                show = (id >= kOpenPathCheckItem && id <= kCutConditionCheckItem) || id == kMoveToCutLayerCheckItem;
                break;
            case 4:
                show = id == kOnlineInfoCheckItem ||
                       (favourites && id >= kFavoriteAutoApplyItem && id <= kFavoriteFrameItem);
                break;
            default: break;
        }
        Show(d, id, show);
    }
    // Brings the port controls into step with changes made on other tabs, such as a new model that
    // moved the checked port type.
    if (tab == 1) RefreshPortControls(d, nullptr);
    // The apply-type radios and the box after them, one consecutive id range, are usable only
    // while automatic apply is checked.
    const bool apply = Checked(d, kFavoriteAutoApplyItem);
    for (int32_t id = kFavoriteToolColorItem; id <= kFavoriteNonRegistItem; ++id) Enable(d, id, apply);
    Repaint(d, kSetupTabStripItem);
}

// ---- Notify procedures -------------------------------------------------------------------

void OnSetupTabChanged(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] { ShowSetupTab(DialogOf(item)); });
}

void OnSetupModelChanged(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        DialogRef d = DialogOf(item);
        // Must come first: it rebuilds the language popup and, through it, the approximation
        // popup, which would discard the spline choice made below.
        ApplyModelChoices(d, false);
        char model[kFieldSize];
        DisplayedModel(d, model);
        if (IsFlatbedCutterKey(model) || IsModel(model, ModelKey::Tarn3Milling))
            RaiseIfError(FillPopup(d, kApproximationPopupItem, kSpline, 136, false));
        // The baud popup is refilled from the stored rate of the new model's setting, so a rate
        // picked but not yet confirmed is dropped.
        FillBaudPopup(d, model);
    });
}

void OnSetupCommandChanged(ItemRef item, NotifierRef notifier) noexcept {
    // Passing true lets the Korvel-1 caution appear, since here the user chose the language; the
    // calls made at opening and after a model change pass false.
    HandleItemNotify(item, notifier, true, [item] { ApplyCommandChoices(DialogOf(item), true); });
}

void OnPortTypeRadio(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] { RefreshPortControls(DialogOf(item), item); });
}

void OnIpAddressCheck(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        DialogRef d = DialogOf(item);
        const bool lan = CheckedPortKind(d) == LanPortType;
        const bool address = Checked(d, kIpAddressCheckItem);
        // Repeats the LAN part of RefreshPortControls; the two must agree on when the popup and
        // the address field are enabled.
        Enable(d, kLanPortPopupItem, lan && !address);
        Enable(d, kIpAddressEditItem, lan && address);
    });
}

// One-of-n radio groups: the notifying radio checked, the rest of its group not.
void CheckOneOf(ItemRef item, int32_t first, int32_t last) {
    DialogRef d = DialogOf(item);
    const int32_t id = sADMItem->ItemGetID(item);
    // Writes the whole id range, so the radios of a group must be consecutive with no other item
    // between them.
    for (int32_t other = first; other <= last; ++other) Check(d, other, other == id);
}

void OnInitDispTypeRadio(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false,
                     [item] { CheckOneOf(item, kInitDispSheetSizeItem, kInitDispObjectSizeItem); });
}

void OnFavoriteApplyTypeRadio(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false,
                     [item] { CheckOneOf(item, kFavoriteToolColorItem, kFavoriteMediaLayerItem); });
}

void OnFavoriteAutoApplyCheck(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        DialogRef d = DialogOf(item);
        const bool apply = Checked(d, kFavoriteAutoApplyItem);
        // The same range and condition as at the end of ShowSetupTab, applied at once because the
        // tab does not change here.
        for (int32_t id = kFavoriteToolColorItem; id <= kFavoriteNonRegistItem; ++id) Enable(d, id, apply);
        Repaint(d, kSetupTabStripItem);
    });
}

// The output-condition dialog works on the displayed model's list while it
// is open; afterwards the stored model's list is current again, so that a
// cancelled set-up leaves the list of the model it did not confirm behind.
void OpenToolSetupFromSetup(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        char model[kFieldSize];
        DisplayedModel(DialogOf(item), model);
        // Must precede the dialog, which works on whichever list is current. The model comes from
        // the popup and may differ from the stored plotter.
        SetCurrentConditionListIndex(ConditionListIndex(model));
        // Opens with no entry preselected. The index handed back is not used, because this route
        // is for editing the list and not for choosing a condition.
        int16_t entry = -1;
        const int32_t result = RunOutputConditionDialog(&entry);
        SetCurrentConditionListIndex(ConditionListIndex(gSettings->plotter));
        if (result == hostsdk::kSuiteNotFoundError) ShowNotAvailable();
    });
}

// ---- OK -----------------------------------------------------------------------------------

// Writes every key in order; the first failure is raised once all are written.
void WriteSetupPreferences() {
    // Each value is found by its key, so the settings record must be complete before this call. A
    // new setting of this dialog needs its key here as well as its assignment in
    // ConfirmSetupDialog.
    RaiseIfError(StoreEverySetting({
        "Plotter", "Command", "StepSize", "Approximation", "Port", "USBPort", "LANPort", "IPAddress", "Baudrate",
        "Baudrate384", "Datalength", "Parity", "Handshake", "InitSheetWidth", "InitSheetHeight", "IPAddressCheck",
        "DispLayerOnly", "OpenPath", "LineWidth", "OtherCheck", "TomboRecog", "CutConditionCheck", "OnlineInfoCheck",
        "FavoriteAutoApply", "FavoriteApplyType", "FavoriteNonRegist", "SheetRead", "InitDispType", "PortType",
        "Setup", "MoveToCutLayerCaution",
    }));
}

void ConfirmSetupDialog(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        DialogRef d = DialogOf(item);
        SettingsBlock& s = *gSettings;
        // A plotter switched off while the set-up is confirmed keeps its port:
        // a popup that found no port of its kind leaves the stored name.
        char* const ports[] = {s.port, s.usbPort, s.lanPort};
        char stored[3][kFieldSize];
        // The copies must be made before TakeCommunicationValues, which overwrites the fields with
        // the popup texts, including the text of a no-port entry.
        for (int32_t i = 0; i < 3; ++i) std::snprintf(stored[i], kFieldSize, "%s", ports[i]);
        // Also stores the displayed model as the plotter, which the condition list selection
        // further down relies on.
        TakeCommunicationValues(d);
        for (int32_t i = 0; i < 3; ++i)
            if (FoundNoPort(d, kSerialPortPopupItem + i)) std::snprintf(ports[i], kFieldSize, "%s", stored[i]);
        TakePopup(d, kStepSizePopupItem, s.stepSize, false);
        TakePopup(d, kApproximationPopupItem, s.approximation, true);
        // The object-size type is the result when neither of the first two radios is checked, so
        // the index stays within the three keys.
        const int32_t disp = Checked(d, kInitDispSheetSizeItem) ? 0 : Checked(d, kInitDispSheetWidthItem) ? 1 : 2;
        CopyUtf8Cut(s.initDispType, sizeof s.initDispType, kInitDispKeys[disp]);
        // Converts the shown metres back to points: 1.5 m becomes about 4251.97 points. A missing
        // item leaves the stored size alone.
        if (ItemRef width = DialogItem(d, kInitSheetWidthItem))
            s.initSheetWidth = static_cast<float>(sADMItem->ItemGetFloatValue(width) * kPointsPerMetre);
        if (ItemRef height = DialogItem(d, kInitSheetHeightItem))
            s.initSheetHeight = static_cast<float>(sADMItem->ItemGetFloatValue(height) * kPointsPerMetre);
        s.sheetRead = Checked(d, kSheetReadCheckItem);
        s.dispLayerOnly = Checked(d, kLayerOnlyCheckItem);
        s.openPath = Checked(d, kOpenPathCheckItem);
        s.lineWidth = Checked(d, kLineWidthCheckItem);
        s.otherCheck = Checked(d, kOtherCheckItem);
        s.tomboRecog = Checked(d, kTomboRecogCheckItem);
        s.cutConditionCheck = Checked(d, kCutConditionCheckItem);
        s.moveToCutLayerCaution = Checked(d, kMoveToCutLayerCheckItem);
        s.onlineInfoCheck = Checked(d, kOnlineInfoCheckItem);
        s.favoriteAutoApply = Checked(d, kFavoriteAutoApplyItem);
        s.favoriteNonRegist = Checked(d, kFavoriteNonRegistItem);
        // The values 101 to 104 follow the order of the four radios, and init checks the radio at
        // offset value - 101. The last one is also the result when none of the first three is
        // checked.
        s.favoriteApplyType = Checked(d, kFavoriteToolColorItem) ? 101 : Checked(d, kFavoriteMediaColorItem) ? 102
                                : Checked(d, kFavoriteToolLayerItem)  ? 103
                                                                      : 104;
        // Uses the plotter just confirmed, so that the current condition list belongs to the new
        // model.
        SetCurrentConditionListIndex(ConditionListIndex(s.plotter));
        // Set before the writing, because the Setup key is among those stored.
        s.setup = 1;
        WriteSetupPreferences();
    });
}

// ---- Init ---------------------------------------------------------------------------------

void SetUpSheetSpin(DialogRef d, int32_t id, float points) {
    ItemRef item = DialogItem(d, id);
    if (item == nullptr) return;
    sADMItem->ItemSetUnits(item, 0);
    sADMItem->ItemSetPrecision(item, 1);
    // The limits and steps are in metres: 0.5 to 51 with steps of 0.1 and 1. The value is
    // converted from points, so 2834.65 points are shown as 1.0.
    sADMItem->ItemSetMinFloatValue(item, 0.5f);
    sADMItem->ItemSetMaxFloatValue(item, 51.0f);
    sADMItem->ItemSetSmallIncrement(item, 0.1f);
    sADMItem->ItemSetLargeIncrement(item, 1.0f);
    sADMItem->ItemSetFloatValue(item, static_cast<float>(points * kMetresPerPoint));
}

void BuildSetupDialog(DialogRef d) {
    SettingsBlock& s = *gSettings;
    BuildDialog(d, kSetupLayout);
    for (int32_t id : {kSerialPortPopupItem, kUsbPortPopupItem, kLanPortPopupItem})
        RaiseIfError(FillPopup(d, id, nullptr, 131, true));
    // The model goes in early because the rules called further down read it from the popup. A
    // stored model missing from the list gets its own entry, so it is not replaced without the
    // user's doing.
    RaiseIfError(FillPopup(d, kModelPopupItem, s.plotter, 128, true));
    SelectKeptKey(d, kModelPopupItem, s.plotter);
    RaiseIfError(FillPopup(d, kCommandPopupItem, s.command, 129, true));
    // Step and approximation are first shown from general lists. ApplyCommandChoices later reads
    // these shown texts and carries them into the language's own lists, so the stored values must
    // be selected before it runs.
    RaiseIfError(FillPopup(d, kStepSizePopupItem, s.stepSize, 130, true));
    RaiseIfError(FillPopup(d, kApproximationPopupItem, s.approximation, 136, true));
    FillBaudPopup(d, s.plotter);
    RaiseIfError(FillPopup(d, kDataLengthPopupItem, s.datalength, 133, true));
    RaiseIfError(FillPopup(d, kParityPopupItem, s.parity, 134, true));
    RaiseIfError(FillPopup(d, kHandshakePopupItem, s.handshake, 135, true));

    const std::pair<int32_t, int32_t> checks[] = {
        {kSheetReadCheckItem, s.sheetRead},
        {kIpAddressCheckItem, s.ipAddressCheck},
        {kLayerOnlyCheckItem, s.dispLayerOnly},
        {kOpenPathCheckItem, s.openPath},
        {kLineWidthCheckItem, s.lineWidth},
        {kOtherCheckItem, s.otherCheck},
        {kTomboRecogCheckItem, s.tomboRecog},
        {kCutConditionCheckItem, s.cutConditionCheck},
        {kOnlineInfoCheckItem, s.onlineInfoCheck},
        {kFavoriteAutoApplyItem, s.favoriteAutoApply},
        {kFavoriteNonRegistItem, s.favoriteNonRegist},
        {kMoveToCutLayerCheckItem, s.moveToCutLayerCaution},
    };
    for (const auto& [id, value] : checks) Check(d, id, value != 0);
    // The user cannot change this box, but it was loaded from the record above, so OK stores the
    // same state again.
    Enable(d, kOnlineInfoCheckItem, false);
    for (int32_t i = 0; i < 3; ++i)
        Check(d, kInitDispSheetSizeItem + i, std::strcmp(s.initDispType, kInitDispKeys[i]) == 0);
    // A stored type that is neither serial nor USB is treated as LAN, so one radio is checked in
    // any case.
    CheckPortKind(d, s.portType == SerialPortType || s.portType == UsbPortType ? s.portType : LanPortType);
    for (int32_t i = 0; i < 4; ++i) Check(d, kFavoriteToolColorItem + i, s.favoriteApplyType == 101 + i);

    const char* stored[] = {s.port, s.usbPort, s.lanPort};
    for (int32_t i = 0; i < 3; ++i) {
        // The ports found have to be listed before the stored one is selected: SelectPortName
        // takes an empty list to mean that no port exists.
        FillPortPopup(d, kSerialPortPopupItem + i);
        SelectPortName(d, kSerialPortPopupItem + i, stored[i]);
    }
    SetUpSheetSpin(d, kInitSheetWidthItem, s.initSheetWidth);
    SetUpSheetSpin(d, kInitSheetHeightItem, s.initSheetHeight);
    if (ItemRef address = DialogItem(d, kIpAddressEditItem)) sADMItem->ItemSetText(address, s.ipAddress);

    auto notify = [d](int32_t id, hostsdk::ItemNotifyProc proc) { SetItemNotify(DialogItem(d, id), proc); };
    notify(kSetupOkItem, ConfirmSetupDialog);
    notify(kModelPopupItem, OnSetupModelChanged);
    notify(kCommandPopupItem, OnSetupCommandChanged);
    notify(kToolSetupButtonItem, OpenToolSetupFromSetup);
    for (int32_t id : {kSerialRadioItem, kUsbRadioItem, kLanRadioItem}) notify(id, OnPortTypeRadio);
    notify(kIpAddressCheckItem, OnIpAddressCheck);
    for (int32_t id : {kInitDispSheetSizeItem, kInitDispSheetWidthItem, kInitDispObjectSizeItem})
        notify(id, OnInitDispTypeRadio);
    notify(kFavoriteAutoApplyItem, OnFavoriteAutoApplyCheck);
    for (int32_t id :
         {kFavoriteToolColorItem, kFavoriteMediaColorItem, kFavoriteToolLayerItem, kFavoriteMediaLayerItem})
        notify(id, OnFavoriteApplyTypeRadio);
    notify(kCommTestButton, RunCommunicationTest);
    ApplyCommandChoices(d, false);
    // Runs once the port radios are set, because it may move the check to a type the model has.
    // Passing true lets a stored language the model offers override the model's default.
    ApplyModelChoices(d, true);

    // The strip must be collected before SelectedPosition is asked, since that searches the
    // collected tabs. With a mask of 2 and setupTab 0 nothing is found, and tab 1 is opened.
    CollectTabs(d);
    // An opener whose tab the mask does not draw opens the first drawn tab.
    if (SelectedPosition() < 0 && s.setupTabStrip.count > 0) s.setupTab = s.setupTabStrip.tabs[0];
    if (ItemRef strip = DialogItem(d, kSetupTabStripItem)) {
        sADMItem->ItemSetNotifyProc(strip, OnSetupTabChanged);
        sADMItem->ItemSetTrackProc(strip, TrackSetupTabStrip);
        sADMItem->ItemSetMask(strip, 4);
        sADMItem->ItemSetDrawProc(strip, DrawSetupTabStrip);
        // Notifies the strip once without a click, so that ShowSetupTab hides the items of the
        // other tabs. It stands last because ShowSetupTab reads the model, the check boxes and the
        // chosen tab.
        sADMItem->ItemNotify(strip, nullptr);
    }
}

}  // namespace

// ---- Exported -------------------------------------------------------------------------------

bool SetupPopupText(DialogRef dialog, int32_t id, char* text, size_t size) {
    hostsdk::ListRef list = PopupList(dialog, id);
    hostsdk::EntryRef entry = list != nullptr ? sADMList->ListGetActiveEntry(list) : nullptr;
    // On false the text is left unwritten, so callers clear their buffer or set a default
    // beforehand.
    if (entry == nullptr) return false;
    sADMEntry->EntryGetText(entry, text, static_cast<int32_t>(size));
    return true;
}

void TakeCommunicationValues(DialogRef d) {
    SettingsBlock& s = *gSettings;
    // The plotter is taken first because the baud rate below is stored in the setting that this
    // new plotter uses.
    TakePopup(d, kModelPopupItem, s.plotter, true);
    TakePopup(d, kCommandPopupItem, s.command, true);
    s.portType = CheckedPortKind(d);
    // Each port popup is taken, not only the one of the checked type, so the names chosen for the
    // other types are kept too.
    TakePortPopup(d, kSerialPortPopupItem, s.port);
    TakePortPopup(d, kUsbPortPopupItem, s.usbPort);
    TakePortPopup(d, kLanPortPopupItem, s.lanPort);
    s.ipAddressCheck = Checked(d, kIpAddressCheckItem);
    if (ItemRef address = DialogItem(d, kIpAddressEditItem)) {
        // The buffer is larger than the usual field size, so a long entry is read first and then
        // cut to the size of the settings field by CopyUtf8Cut.
        char text[kFieldSize * 4] = {};
        sADMItem->ItemGetText(address, text, sizeof text);
        CopyUtf8Cut(s.ipAddress, sizeof s.ipAddress, text);
    }
    // The rate is stored as its displayed text, while data length, parity and handshake are stored
    // as keys, which do not depend on the language of the UI.
    TakePopup(d, kBaudratePopupItem, UsesBaudrate384(s.plotter) ? s.baudrate384 : s.baudrate, false);
    TakePopup(d, kDataLengthPopupItem, s.datalength, true);
    TakePopup(d, kParityPopupItem, s.parity, true);
    TakePopup(d, kHandshakePopupItem, s.handshake, true);
}

hostsdk::HostError InitSetupDialog(DialogRef dialog) noexcept {
    // The procedure is noexcept, so whatever the building raises must be turned into a code here;
    // the code is reported and then returned to the host.
    const int32_t code = CatchErrors([dialog] { BuildSetupDialog(dialog); });
    ReportUnlessCanceled(code);
    return code;
}

hostsdk::HostError InitIntroDialog(DialogRef dialog) noexcept {
    const int32_t code = CatchErrors([dialog] {
        BuildDialog(dialog, kIntroLayout);
    });
    ReportUnlessCanceled(code);
    // Unlike InitSetupDialog, a failure is reported but the host is still given 0.
    return 0;
}

namespace {

// The settings dialog opened for a port that cannot be found.
constexpr const char* kSettingDialogName = "Plexant Setting Dialog";
constexpr int32_t kSettingDialogResource = 16003;
constexpr intptr_t kSettingDialogCommunicationOnly = 2;  // user data: only the communication tab
// The tab number that belongs to the mask above: bit 1 has the value 2.
constexpr int16_t kCommunicationTab = 1;

}  // namespace

void OpenCommunicationSettings() {
    // Returns without a message when the settings or the dialog suite are absent, so callers learn
    // nothing from the call.
    if (gSettings == nullptr || sADMDialog == nullptr || sADMDialog->DialogModal == nullptr) return;
    // Chosen before the dialog opens, because init reads setupTab to decide which items to show.
    // The value is not put back after the dialog closes.
    gSettings->setupTab = kCommunicationTab;
    sADMDialog->DialogModal(gSettings->pluginRef, kSettingDialogName, kSettingDialogResource, 0, InitSetupDialog,
                            reinterpret_cast<void*>(kSettingDialogCommunicationOnly));
}

}  // namespace plexant
