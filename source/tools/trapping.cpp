// Trapping: the command and its tables; the dialog is in
// tools/trapping_dialog.cpp. The command is one host undo step: on a failure or a cancel the
// document is rolled back and its colour model set back.
//
// The pieces are marked with the trap tag (the row number of the art table)
// while the host's pathfinder replaces art objects, since the host carries
// a replaced object's tags over to its replacement.
//
// Divisions: constants and state; tables; the passes; the command.
#include "tools/trapping.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "art/art_access.h"
#include "art/host_art_operations.h"
#include "art/selection_preparation.h"
#include "engine/artwork_analysis.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/host_memory.h"
#include "shell/localize.h"
#include "shell/not_available.h"
#include "shell/progress.h"
#include "shell/suites.h"
#include "shell/text_copy.h"
#include "tools/artwork_commands.h"
#include "tools/trapping_dialog.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;

// Failures of the restack, shown as unknown errors with their numbers.
constexpr int32_t kPieceVanished = 30;
constexpr int32_t kGroupVanished = 40;

constexpr size_t kSpotNameBytes = 100;

struct TrapState {
    hostsdk::HostBlock colors = nullptr;  // TrapColorEntry[colorCount]
    int32_t colorCount = 0;               // kept after the table is freed: the number of levels
    hostsdk::HostBlock arts = nullptr;    // TrapArtEntry[artCount]
    int32_t artCount = 0;
};
TrapState gTrap;

TrapColorEntry* Colors() { return static_cast<TrapColorEntry*>(gTrap.colors); }
TrapArtEntry* Arts() { return static_cast<TrapArtEntry*>(gTrap.arts); }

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

    SetHostProgressText(Localize("<kTrapProgressMsg2>"));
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
            for (int32_t c = 0; c < gTrap.colorCount && !known; ++c)
                known = ColorsEqual(Colors()[c].color, style.fill.color);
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
        RaiseIfError(RunTrappingDialog(Colors(), gTrap.colorCount));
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
                CopyUtf8Cut(text, sizeof text, name);
                break;
            }
            case hostsdk::kPatternColor: std::snprintf(text, sizeof text, "Pattern"); break;
            case hostsdk::kGradientColor: std::snprintf(text, sizeof text, "Gradient"); break;
            default: break;
        }
    });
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

        RaiseIfError(ExpandSelectionToPlainArt(1));
        RaiseIfError(CheckSelectionConvertible(1));
        RaiseIfError(ConfirmStrokedTrapArt());
        RaiseIfError(SplitFillStrokeAndFlattenClipGroups(1, ClippedStrokes::kAsLines));

        ScopedArtList pieces;
        RaiseIfError(CollectSelectedPathsForTrap(&pieces.list));
        if (pieces.list.count < 2) {
            ShowCaution(kNothingToTrapCaution);
            RaiseIfError(UserCanceled);
        }
        ArtHandle resultGroup = nullptr;
        RaiseIfError(sAIArt->NewArt(hostsdk::kGroupArt, hostsdk::kPlaceAbove, ArtListAt(pieces.list, 0), &resultGroup));

        // The steps show on the host's display while its effects run, on every build.
        SetHostProgressText(Localize("<kTrapProgressMsg1>"));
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

}  // namespace plexant
