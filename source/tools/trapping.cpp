// Trapping: the command, its tables and the Trapping dialog with its list
// drag. The command is one host undo step: on a failure or a cancel the
// document is rolled back and its colour model set back.
//
// The pieces are marked with the trap tag (the row number of the art table)
// while the host's pathfinder replaces art objects, since the host carries
// a replaced object's tags over to its replacement.
//
// Divisions: constants and state; tables; the passes; the command; the
// dialog; the list drag and its drawing.
#include "tools/trapping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "art/art_access.h"
#include "art/host_art_operations.h"
#include "art/selection_preparation.h"
#include "engine/artwork_analysis.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/host_memory.h"
#include "shell/localize.h"
#include "shell/not_available.h"
#include "shell/preferences.h"
#include "shell/progress.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "tools/artwork_commands.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::DialogPoint;
using hostsdk::DialogRect;
using hostsdk::ItemRef;

// Failures of the restack, shown as unknown errors with their numbers.
constexpr int32_t kPieceVanished = 30;
constexpr int32_t kGroupVanished = 40;

constexpr int32_t kOkItem = 1;
constexpr int32_t kCancelItem = 2;
constexpr int32_t kWidthItem = 4;
constexpr int32_t kListItem = 5;
constexpr int32_t kMarkerItem = 6;
constexpr float kLeastTrapWidth = 0.28346458f;  // 0.1 mm
constexpr float kLargestTrapWidth = 2834.6458f;  // 1 m

constexpr int32_t kDragCursor = 132;
constexpr int32_t kArrowCursor = 128;
constexpr int32_t kPatternPicture = 16001;
constexpr int32_t kGradientPicture = 16000;
constexpr size_t kSpotNameBytes = 100;

enum DragState : int32_t { kIdle = 0, kStarted = 1, kDragging = 2, kDropped = 3 };

// The marker of a drag as last drawn (in invert mode, so drawing it again erases it).
struct Marker {
    DialogRect frame{};
    DialogPoint lines[2][2]{};
    bool shown = false;
};

struct TrapState {
    hostsdk::HostBlock colors = nullptr;  // TrapColorEntry[colorCount]
    int32_t colorCount = 0;               // kept after the table is freed: the number of levels
    hostsdk::HostBlock arts = nullptr;    // TrapArtEntry[artCount]
    int32_t artCount = 0;
    hostsdk::DialogRef dialog = nullptr;
    int32_t initFailure = 0;
    DragState drag = kIdle;
    DialogRect pressedRow{};  // in list coordinates
    DialogPoint pointer{};    // in the pressed entry's coordinates
    int32_t dropOffset = 0;   // rows from the pressed entry
    Marker marker;
};
TrapState gTrap;

TrapColorEntry* Colors() { return static_cast<TrapColorEntry*>(gTrap.colors); }
TrapArtEntry* Arts() { return static_cast<TrapArtEntry*>(gTrap.arts); }

ItemRef Item(int32_t id) { return DialogItem(gTrap.dialog, id); }

void FreeTables() {
    FreeBlock(gTrap.colors);
    gTrap.colors = nullptr;
    gTrap.colorCount = 0;
    FreeBlock(gTrap.arts);
    gTrap.arts = nullptr;
    gTrap.artCount = 0;
}

// A working style: filled, no stroke, plain.
hostsdk::PathStyle WorkingStyle(const hostsdk::Color& fill) {
    hostsdk::PathStyle style{};
    style.fillPaint = true;
    style.fill.color = fill;
    style.strokePaint = false;
    style.resolution = 800.0f;
    return style;
}

hostsdk::PathStyle BlackStyle() {
    hostsdk::Color black{};
    black.kind = hostsdk::kGrayColor;
    black.gray.gray = 1.0f;
    return WorkingStyle(black);
}

hostsdk::PathStyle YellowStyle() {
    hostsdk::Color yellow{};
    yellow.kind = hostsdk::kProcessColor;
    yellow.process = {0.0f, 0.0f, 1.0f, 0.0f};
    return WorkingStyle(yellow);
}

void AppendArtRow(const TrapArtEntry& row) {
    RaiseIfError(AppendToBlockArray(&row, &gTrap.arts, sizeof row, gTrap.artCount));
    ++gTrap.artCount;
}

void RemoveTrapTag(ArtHandle art) {
    if (ArtHasTag(art, kTrapTag)) RaiseIfError(sAITag->RemoveTag(art, kTrapTag));
}

void TagWithNumber(ArtHandle art, int32_t number) {
    char value[16];
    std::snprintf(value, sizeof value, "%d", number);
    RaiseIfError(sAITag->SetTag(art, kTrapTag, value));
}

// The row the art's trap tag names; -1 when it has none, or the value is not
// a row of this run (tags survive in saved documents).
int32_t TaggedRow(ArtHandle art) {
    char value[16] = "";
    const int32_t code = sAITag->GetTag(art, kTrapTag, value, sizeof value);
    if (code == hostsdk::kTagNotFoundError) return -1;
    RaiseIfError(code);
    if (value[0] == '\0' || std::strlen(value) > 9) return -1;
    int32_t row = 0;
    for (const char* c = value; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return -1;
        row = row * 10 + (*c - '0');
    }
    return row < gTrap.artCount ? row : -1;
}

void Select(ArtHandle art, bool selected) {
    RaiseIfError(SetAttrOverTree(art, hostsdk::kArtSelected, selected ? hostsdk::kArtSelected : 0));
}

// ---- The passes ---------------------------------------------------------------------

// One level: the band between the level's colour and every colour above it,
// united with the level's pieces.
void TrapLevel(int32_t level) {
    ScopedArtList work;
    hostsdk::PathStyle levelStyle{};
    for (int32_t i = 0; i < gTrap.artCount; ++i) {
        TrapArtEntry& row = Arts()[i];
        if (row.level < level) continue;  // consumed (-1) or below
        if (row.level == level) {
            RaiseIfError(SetStyleDeep(row.art, YellowStyle()));
            levelStyle = row.style;  // one colour per level
        }
        RaiseIfError(AppendToArtList(&work.list, row.art));
    }
    RaiseIfError(DeselectAll());
    for (int32_t i = 0; i < work.list.count; ++i) Select(ArtListAt(work.list, i), true);

    SetProgressText(Localize("<kTrapProgressMsg2>"));
    RaiseIfError(TrapSelection());
    EndProgress();

    // The pieces the effect worked on may have been replaced: the tag says whose they are.
    ScopedArtList selected;
    RaiseIfError(CollectSelectedPathsForTrap(&selected.list));
    for (int32_t i = 0; i < selected.list.count; ++i) {
        const ArtHandle art = ArtListAt(selected.list, i);
        const int32_t row = TaggedRow(art);
        if (row >= 0) Arts()[row].art = art;
        if (row >= 0 || ArtHasTag(art, kTrapTag)) Select(art, false);
    }

    ScopedArtList unite;
    RaiseIfError(CollectSelectedPathsForTrap(&unite.list));
    for (int32_t i = 0; i < gTrap.artCount; ++i)
        if (Arts()[i].level == level) RaiseIfError(AppendToArtList(&unite.list, Arts()[i].art));
    RaiseIfError(DeselectAll());
    hostsdk::PathfinderData record = PathfinderOptions();
    record.secondOption = 0;
    record.artList = static_cast<ArtHandle*>(unite.list.items);
    record.artCount = unite.list.count;
    RaiseIfError(RunPathfinderEffect(kPathfinderUnite, &record));

    for (int32_t i = 0; i < gTrap.artCount; ++i) {
        TrapArtEntry& row = Arts()[i];
        if (row.level != level) continue;
        if (!sAIArt->ValidArt(row.art)) {
            row.art = nullptr;
            row.level = -1;
        } else {
            Select(row.art, false);
        }
    }
    ScopedArtList results;
    RaiseIfError(CollectSelectedPathsForTrap(&results.list));
    for (int32_t i = 0; i < results.list.count; ++i) {
        const ArtHandle art = ArtListAt(results.list, i);
        // Tagged with its own row, the one meaning the tag has.
        TagWithNumber(art, gTrap.artCount);
        AppendArtRow(TrapArtEntry{ArtTypeOf(art), art, levelStyle, level});
    }
}

void TrapAllLevels(ArtHandle resultGroup) {
    for (int32_t i = 0; i < gTrap.artCount; ++i) {
        RaiseIfError(SetStyleDeep(Arts()[i].art, BlackStyle()));
        RemoveTrapTag(Arts()[i].art);
        TagWithNumber(Arts()[i].art, i);
    }
    const int32_t levels = gTrap.colorCount;
    for (int32_t level = 0; level < levels; ++level) TrapLevel(level);

    for (int32_t i = 0; i < gTrap.artCount; ++i) {
        const TrapArtEntry& row = Arts()[i];
        if (row.level == -1) continue;
        RemoveTrapTag(row.art);
        RaiseIfError(SetStyleDeep(row.art, row.style));
    }
    std::vector<ArtHandle> left;  // the groups the pieces leave
    for (int32_t level = 0; level < levels; ++level) {
        for (int32_t i = 0; i < gTrap.artCount; ++i) {
            const TrapArtEntry& row = Arts()[i];
            if (row.level != level) continue;
            if (!sAIArt->ValidArt(row.art)) RaiseIfError(kPieceVanished);
            if (!sAIArt->ValidArt(resultGroup)) RaiseIfError(kGroupVanished);
            const ArtHandle from = ParentOf(row.art);
            if (from != nullptr && from != resultGroup && std::find(left.begin(), left.end(), from) == left.end())
                left.push_back(from);
            RaiseIfError(sAIArt->ReorderArt(row.art, hostsdk::kPlaceInsideOnTop, resultGroup));
        }
    }
    // A group the pieces left empty (such as a text's outlines) goes, and so
    // does a group that empties in turn; a layer's own group stays.
    for (ArtHandle group : left) {
        while (sAIArt->ValidArt(group) && ArtTypeOf(group) == hostsdk::kGroupArt && ParentOf(group) != nullptr &&
               FirstChildOf(group) == nullptr) {
            const ArtHandle parent = ParentOf(group);
            RaiseIfError(sAIArt->DisposeArt(group));
            group = parent;
        }
    }
}

int32_t RunTrappingDialog() {
    gTrap.initFailure = 0;
    gTrap.drag = kIdle;
    gTrap.marker = Marker{};
    const int32_t ended = sADMDialog->DialogModal(gSettings->pluginRef, kTrappingDialogName, kTrappingDialogResource,
                                                  0, InitTrappingDialog, nullptr);
    gTrap.dialog = nullptr;
    if (gTrap.initFailure != 0) return gTrap.initFailure;
    return ended == kCancelItem ? UserCanceled : 0;
}

}  // namespace

// ---- Tables ------------------------------------------------------------------------------

int32_t ConfirmStrokedTrapArt() {
    return CatchErrors([] {
        for (ArtHandle path : ArtOfTypes({hostsdk::kPathArt}, 1)) {
            hostsdk::PathStyle style{};
            RaiseIfError(sAIPathStyle->GetPathStyle(path, &style));
            if (!style.strokePaint) continue;
            if (!AskCaution(kStrokeCaution)) RaiseIfError(UserCanceled);
            return;
        }
    });
}

int32_t CollectSelectedPathsForTrap(ArtList* pieces) {
    ArtHandle* matches = nullptr;
    const int32_t code = CatchErrors([&] {
        if (pieces == nullptr) RaiseIfError(hostsdk::kBadParameterError);
        pieces->count = 0;
        const hostsdk::MatchingArtSpec specs[] = {
            {hostsdk::kPathArt, hostsdk::kArtSelected, hostsdk::kArtSelected},
            {hostsdk::kCompoundPathArt, hostsdk::kArtSelected, hostsdk::kArtSelected},
        };
        int32_t count = 0;
        RaiseIfError(sAIMatchingArt->GetMatchingArt(specs, 2, &matches, &count));
        for (int32_t i = count - 1; i >= 0; --i) {
            const ArtHandle parent = ParentOf(matches[i]);
            if (parent != nullptr && ArtTypeOf(parent) == hostsdk::kCompoundPathArt) continue;
            RaiseIfError(AppendToArtList(pieces, matches[i]));
        }
    });
    FreeHostMemory(matches);
    return code;
}

int32_t BuildTrapColorTable(const ArtList& pieces) {
    return CatchErrors([&] {
        // Closed filled pieces only: an open path or one without fill stays as it is.
        std::vector<ArtHandle> kept;
        for (int32_t i = pieces.count - 1; i >= 0; --i) {
            const ArtHandle art = ArtListAt(pieces, i);
            hostsdk::PathStyle style{};
            RaiseIfError(GetStyleOfPathOrFirstChild(art, &style));
            if (!style.fillPaint) continue;
            if (ArtTypeOf(art) == hostsdk::kPathArt && !IsPathClosed(art)) continue;
            kept.push_back(art);
            bool known = false;
            for (int32_t c = 0; c < gTrap.colorCount && !known; ++c) known = ColorsEqual(Colors()[c].color, style.fill.color);
            if (known) continue;
            TrapColorEntry entry{};
            entry.color = style.fill.color;
            RaiseIfError(DescribeTrapColor(entry.color, entry.text));
            RaiseIfError(AppendToBlockArray(&entry, &gTrap.colors, sizeof entry, gTrap.colorCount));
            ++gTrap.colorCount;
        }
        if (gTrap.colorCount < 2) {
            ShowCaution(kNothingToTrapCaution);
            RaiseIfError(UserCanceled);
        }
        RaiseIfError(RunTrappingDialog());
        // Rows by ascending level: the bottom colour of the list first.
        const int32_t n = gTrap.colorCount;
        for (int32_t c = n - 1; c >= 0; --c) {
            for (ArtHandle art : kept) {
                hostsdk::PathStyle style{};
                RaiseIfError(GetStyleOfPathOrFirstChild(art, &style));
                if (!ColorsEqual(style.fill.color, Colors()[c].color)) continue;
                AppendArtRow(TrapArtEntry{ArtTypeOf(art), art, style, n - 1 - c});
            }
        }
        RaiseIfError(FreeBlock(gTrap.colors));
        gTrap.colors = nullptr;
    });
}

int32_t SetStyleDeep(ArtHandle art, const hostsdk::PathStyle& style) {
    return CatchErrors([&] {
        // The compound path itself too: the host's effects read its style.
        RaiseIfError(sAIPathStyle->SetPathStyle(art, &style));
        if (ArtTypeOf(art) != hostsdk::kCompoundPathArt) return;
        for (ArtHandle member = FirstChildOf(art); member != nullptr; member = NextSiblingOf(member))
            if (ArtTypeOf(member) == hostsdk::kPathArt) RaiseIfError(sAIPathStyle->SetPathStyle(member, &style));
    });
}

int32_t GetStyleOfPathOrFirstChild(ArtHandle art, hostsdk::PathStyle* style) {
    return CatchErrors([&] {
        if (style == nullptr) RaiseIfError(hostsdk::kBadParameterError);
        ArtHandle source = art;
        if (ArtTypeOf(art) == hostsdk::kCompoundPathArt) source = FirstChildOf(art);
        if (source == nullptr) RaiseIfError(hostsdk::kBadParameterError);
        RaiseIfError(sAIPathStyle->GetPathStyle(source, style));
    });
}

int32_t DescribeTrapColor(const hostsdk::Color& color, char (&text)[kTrapColorTextSize]) {
    text[0] = '\0';
    return CatchErrors([&] {
        const auto percent = [](float v) { return static_cast<double>(v) * 100.0; };
        switch (color.kind) {
            case hostsdk::kGrayColor:
                std::snprintf(text, sizeof text, "Gray=%.0f", percent(color.gray.gray));
                break;
            case hostsdk::kProcessColor:
                std::snprintf(text, sizeof text, "C=%.0f M=%.0f Y=%.0f K=%.0f", percent(color.process.cyan),
                              percent(color.process.magenta), percent(color.process.yellow),
                              percent(color.process.black));
                break;
            case hostsdk::kRGBColor:
                std::snprintf(text, sizeof text, "R=%.0f G=%.0f B=%.0f", color.rgb.red * 255.0,
                              color.rgb.green * 255.0, color.rgb.blue * 255.0);
                break;
            case hostsdk::kCustomColor: {
                char name[kSpotNameBytes + 1] = "";
                RaiseIfError(sAICustomColor->GetCustomColorName(color.custom.color, name, sizeof name));
                // The host cut the name at a byte: a character split there is dropped.
                size_t length = std::strlen(name);
                size_t start = length;
                while (start > 0 && (static_cast<unsigned char>(name[start - 1]) & 0xC0) == 0x80) --start;
                if (start > 0) {
                    const unsigned char lead = static_cast<unsigned char>(name[start - 1]);
                    const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                    if (length - (start - 1) < need) length = start - 1;
                }
                name[length] = '\0';
                std::snprintf(text, sizeof text, "%s", name);
                break;
            }
            case hostsdk::kPatternColor: std::snprintf(text, sizeof text, "Pattern"); break;
            case hostsdk::kGradientColor: std::snprintf(text, sizeof text, "Gradient"); break;
            default: break;
        }
    });
}

int32_t TrapDropIndex(int32_t pressedIndex, int32_t pointerV, int32_t rowHeight, int32_t count) {
    if (rowHeight <= 0) return pressedIndex;
    const int32_t rows = static_cast<int32_t>(std::lround(static_cast<double>(pointerV) / rowHeight));
    const int32_t drop = pressedIndex + rows;
    return drop < 0 ? 0 : drop > count ? count : drop;
}

// ---- The command ------------------------------------------------------------------------

int32_t TrappingCommand() {
    if (!HaveDialogs()) return ShowNotAvailable();
    int16_t model = hostsdk::kDocumentCMYKModel;
    bool modelKnown = false;
    FreeTables();
    const int32_t code = CatchErrors([&] {
        RaiseIfError(sAIDocument->GetDocumentColorModel(&model));
        modelKnown = true;
        RaiseIfError(sAIDocument->SetDocumentColorModel(hostsdk::kDocumentCMYKModel));

        RaiseIfError(ExpandArtStyles(1));
        RaiseIfError(ExpandPluginAndSymbolArtFully(1));
        RaiseIfError(ExpandArtStyles(1));
        RaiseIfError(ConvertTextToOutlines(1));
        RaiseIfError(CheckSelectionConvertible(1));
        RaiseIfError(ConfirmStrokedTrapArt());
        RaiseIfError(SplitFillStrokeAndFlattenClipGroups(1));

        ScopedArtList pieces;
        RaiseIfError(CollectSelectedPathsForTrap(&pieces.list));
        if (pieces.list.count < 2) {
            ShowCaution(kNothingToTrapCaution);
            RaiseIfError(UserCanceled);
        }
        ArtHandle resultGroup = nullptr;
        RaiseIfError(sAIArt->NewArt(hostsdk::kGroupArt, hostsdk::kPlaceAbove, ArtListAt(pieces.list, 0), &resultGroup));

        SetProgressText(Localize("<kTrapProgressMsg1>"));
        RaiseIfError(MergeSelection());
        RaiseIfError(CollectSelectedPathsForTrap(&pieces.list));
        RaiseIfError(BuildTrapColorTable(pieces.list));
        TrapAllLevels(resultGroup);
        RaiseIfError(NotifySelectionChanged());
        RaiseIfError(sAIDocument->SetDocumentColorModel(model));
    });
    FreeTables();
    if (code != 0) {
        EndProgress();
        sAIUndo->UndoChanges();
        if (modelKnown) sAIDocument->SetDocumentColorModel(model);
        ReportUnlessCanceled(code);
    }
    return code;
}

// ---- The dialog ------------------------------------------------------------------------------

hostsdk::HostError InitTrappingDialog(hostsdk::DialogRef dialog) noexcept {
    gTrap.dialog = dialog;
    gTrap.initFailure = CatchErrors([dialog] {
        BuildDialog(dialog, kTrappingLayout);
        if (ItemRef marker = Item(kMarkerItem)) {
            sADMItem->ItemEnable(marker, 0);
            sADMItem->ItemSetDrawProc(marker, DrawTrapColorList);
        }
        if (ItemRef width = Item(kWidthItem)) {
            const int32_t units = sADMBasic->GetAppUnits != nullptr ? sADMBasic->GetAppUnits() : 0;
            sADMItem->ItemSetUnits(width, units != 0 ? units : hostsdk::kUnitPoints);
            sADMItem->ItemSetPrecision(width, 3);
            sADMItem->ItemSetMaxFloatValue(width, kLargestTrapWidth);
            sADMItem->ItemSetMinFloatValue(width, kLeastTrapWidth);
            sADMItem->ItemSetFloatValue(width, gSettings->trapSize);
        }
        ItemRef listItem = Item(kListItem);
        hostsdk::ListRef list = listItem != nullptr ? sADMItem->ItemGetList(listItem) : nullptr;
        if (list == nullptr) RaiseIfError(UnknownError);
        for (int32_t c = 0; c < gTrap.colorCount; ++c) {
            hostsdk::EntryRef entry = sADMList->ListInsertEntry(list, sADMList->ListNumberOfEntries(list));
            if (entry == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
            sADMEntry->EntrySetID(entry, c);
            sADMEntry->EntrySetText(entry, Colors()[c].text);
        }
        sADMList->ListSetEntryDrawProc(list, DrawTrapColorEntry);
        sADMList->ListSetEntryTrackProc(list, TrackTrapColorList);
        SetItemNotify(Item(kOkItem), SaveTrappingSettings);
    });
    if (gTrap.initFailure != 0) sADMDialog->DialogEndModal(dialog, kCancelItem);
    return hostsdk::kNoError;
}

void SaveTrappingSettings(ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        gSettings->trapSize = TakeItemFloat(Item(kWidthItem), gSettings->trapSize);
        // The colours in the list's order: entry k holds the index of its colour as its id.
        ItemRef listItem = Item(kListItem);
        hostsdk::ListRef list = listItem != nullptr ? sADMItem->ItemGetList(listItem) : nullptr;
        if (list != nullptr && sADMList->ListNumberOfEntries(list) == gTrap.colorCount) {
            const std::vector<TrapColorEntry> copy(Colors(), Colors() + gTrap.colorCount);
            for (int32_t k = 0; k < gTrap.colorCount; ++k) {
                const int32_t id = sADMEntry->EntryGetID(sADMList->ListIndexEntry(list, k));
                if (id < 0 || id >= gTrap.colorCount) RaiseIfError(UnknownError);
                Colors()[k] = copy[static_cast<size_t>(id)];
            }
        }
        RaiseIfError(PutRealPref("TrapSize", gSettings->trapSize));
    });
}

// ---- The list drag and its drawing -------------------------------------------------------------

int32_t TrackTrapColorList(hostsdk::EntryRef entry, hostsdk::TrackerRef tracker) noexcept {
    int32_t goOn = 1;
    ReportUnlessCanceled(CatchErrors([&] {
        const int32_t action = sADMTracker->TrackerGetAction(tracker);
        DialogPoint point{};
        sADMTracker->TrackerGetPoint(tracker, &point);
        DialogRect row{};
        sADMEntry->EntryGetBoundsRect(entry, &row);
        hostsdk::ListRef list = sADMEntry->EntryGetList(entry);
        const int32_t count = sADMList->ListNumberOfEntries(list);
        const int32_t pressed = sADMEntry->EntryGetIndex(entry);
        const int32_t height = row.bottom - row.top + 1;  // the row's bottom pixel is inside it
        const int32_t drop = TrapDropIndex(pressed, point.v, height, count);
        gTrap.pressedRow = row;
        gTrap.pointer = point;
        gTrap.dropOffset = drop - pressed;
        ItemRef listItem = sADMList->ListGetItem(list);
        const auto redrawMarker = [] {
            if (ItemRef marker = Item(kMarkerItem)) {
                sADMItem->ItemInvalidate(marker);
                sADMItem->ItemUpdate(marker);
            }
        };
        if (action == hostsdk::kTrackLeftDown) {
            if (gTrap.drag == kDropped) gTrap.drag = kIdle;  // the last drop's marker is gone
        } else if (action == hostsdk::kTrackMouseDrag) {
            if (gTrap.drag == kIdle) {
                const bool inside = point.h > 0 && point.h < row.right - row.left && point.v > 0 && point.v < height;
                if (!inside) return;
                gTrap.drag = kStarted;
                sADMItem->ItemSetCursorID(listItem, gSettings->pluginRef, kDragCursor);
            } else {
                gTrap.drag = kDragging;
            }
            redrawMarker();
        } else if (action == hostsdk::kTrackLeftUp && (gTrap.drag == kStarted || gTrap.drag == kDragging)) {
            gTrap.drag = kDropped;
            sADMItem->ItemSetCursorID(listItem, gSettings->pluginRef, kArrowCursor);
            redrawMarker();
            const int32_t id = sADMEntry->EntryGetID(entry);
            if (id < 0 || id >= gTrap.colorCount) RaiseIfError(UnknownError);
            hostsdk::EntryRef moved = sADMList->ListInsertEntry(list, drop);
            if (moved == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
            sADMEntry->EntrySetID(moved, id);
            sADMEntry->EntrySetText(moved, Colors()[id].text);
            sADMEntry->EntryDestroy(entry);
            goOn = 0;  // the pressed entry is gone
        }
    }));
    return goOn;
}

void DrawTrapColorList(ItemRef, hostsdk::DrawerRef drawer) noexcept {
    sADMDrawer->DrawerSetDrawMode(drawer, 1);
    Marker& marker = gTrap.marker;
    const auto draw = [drawer](const Marker& m) {
        sADMDrawer->DrawerFrameRect(drawer, &m.frame);
        for (const auto& line : m.lines) sADMDrawer->DrawerDrawLine(drawer, &line[0], &line[1]);
    };
    if (marker.shown) {
        draw(marker);
        marker.shown = false;
    }
    if (gTrap.drag == kStarted || gTrap.drag == kDragging) {
        const DialogRect& row = gTrap.pressedRow;
        const int32_t height = row.bottom - row.top + 1;  // the row's bottom pixel is inside it
        const int32_t left = row.left + 4;
        const int32_t right = row.right + 1;
        const int32_t centre = row.top + gTrap.pointer.v;
        marker.frame = {left, centre - height / 2, right, centre - height / 2 + height};
        const int32_t boundary = row.top + gTrap.dropOffset * height;
        marker.lines[0][0] = {left, boundary - 1};
        marker.lines[0][1] = {right, boundary - 1};
        marker.lines[1][0] = {left, boundary + 1};
        marker.lines[1][1] = {right, boundary + 1};
        draw(marker);
        marker.shown = true;
    } else if (gTrap.drag == kDropped) {
        gTrap.drag = kIdle;
    }
    sADMDrawer->DrawerSetDrawMode(drawer, 0);
}

void DrawTrapColorEntry(hostsdk::EntryRef entry, hostsdk::DrawerRef drawer) noexcept {
    if (gTrap.drag == kStarted || gTrap.drag == kDragging) return;
    const int32_t id = sADMEntry->EntryGetID(entry);
    if (id < 0 || id >= gTrap.colorCount || gTrap.colors == nullptr) return;
    const TrapColorEntry& colour = Colors()[id];
    DialogRect local{};
    sADMEntry->EntryGetLocalRect(entry, &local);
    const DialogPoint textAt{local.left + 25, local.top + 2};
    sADMDrawer->DrawerSetColour(drawer, hostsdk::kColourBlack);
    sADMDrawer->DrawerDrawTextAt(drawer, colour.text, &textAt);
    const DialogRect swatch{local.left + 5, local.top + 3, local.left + 18, local.top + 16};
    uint16_t rgb[3] = {0, 0, 0};
    if (ColorToRgb16(colour.color, rgb)) {
        const hostsdk::DialogRGB fill{rgb[0], rgb[1], rgb[2]};
        sADMDrawer->DrawerSetRGBColour(drawer, &fill);
        sADMDrawer->DrawerFillRect(drawer, &swatch);
    } else {
        const int32_t picture = colour.color.kind == hostsdk::kPatternColor ? kPatternPicture : kGradientPicture;
        const DialogPoint at{swatch.left, swatch.top};
        sADMDrawer->DrawerDrawPictureAt(drawer, gSettings->pluginRef, picture, &at);
    }
    sADMDrawer->DrawerSetColour(drawer, hostsdk::kColourBlack);
    sADMDrawer->DrawerFrameRect(drawer, &swatch);
}

}  // namespace plexant
