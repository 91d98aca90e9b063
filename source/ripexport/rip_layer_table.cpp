// The layer table of the hot-folder output: the records built from the
// document's layers, each layer's print bounds and the cut copy of a layer
// that is cut, and the hot-folder history.
#include "ripexport/rip_layer_table.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "art/selection_preparation.h"
#include "engine/rects.h"
#include "ripexport/rip_export.h"
#include "shell/error_frames.h"
#include "shell/length_prefixed.h"
#include "shell/localize.h"
#include "shell/preferences.h"
#include "shell/progress.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"

namespace plexant {

// Builds the table that tells the export which layers are printed and which are cut.
// BuildRipLayerTable walks the document's layers, measures each shown one with LayerPrintBounds
// and, for a layer not set to print, has MakeCutLayer reduce a copy of its art to bare paths in a
// new layer. Both steps, and PrepareRipLayer too, change the document, so SaveRipLayerStates and
// RestoreRipLayerStates bracket the layer switches. A snapshot must be taken before the build,
// which already turns printing on for cut layers. Errors are raised inside CatchErrors and leave
// the functions as codes.
RipLayerTable gRipLayerTable;

namespace {

using hostsdk::ArtHandle;
using hostsdk::LayerHandle;
using hostsdk::RealRect;

// 0.5 / 25.4 * 72 = 1.41732. It is added on each side, so a rectangle becomes about 2.83 pt wider
// and higher.
constexpr float kBoundsMargin = 1.4173229f;  // pt: 0.5 mm around print and cut bounds
constexpr int32_t kCutCopySteps = 5;

// y runs upwards, so bottom shrinks and top grows.
void Grow(RealRect* r, float by) {
    r->left -= by;
    r->bottom -= by;
    r->right += by;
    r->top += by;
}

// The flag keeps the zeroed start value out of the union: art from 100 to 200 would otherwise give
// 0 to 200, reaching to the origin.
void Add(RealRect* into, const RealRect& r, bool* first) {
    if (*first) *into = r;
    else UniteRect(into, r);
    *first = false;
}

bool IsClippingPath(ArtHandle art) {
    if (ArtTypeOf(art) != hostsdk::kPathArt && ArtTypeOf(art) != hostsdk::kCompoundPathArt) return false;
    hostsdk::PathStyle style{};
    RaiseIfError(sAIPathStyle->GetPathStyle(art, &style));
    return style.clip;
}

// One step of the cut copy's progress; a cancel stops it silently.
void CutCopyStep(int32_t step) {
    // The bar moves before the cancel is looked at, so even a cancel during the last step raises
    // and makes MakeCutLayer drop its copy.
    UpdateProgress(step, kCutCopySteps);
    if (IsProgressCancelled()) RaiseIfError(UserCanceled);
}

// Every object of the layer that is not a path, compound path or group goes.
void DeleteNonPathArt(LayerHandle layer) {
    for (ArtHandle art : ArtOfSet([layer](hostsdk::ArtSetHandle set) { return sAIArtSet->LayerArtSet(layer, set); })) {
        // The set was collected beforehand. Disposing of an object also takes what lies inside it,
        // so later handles may already be gone.
        if (!sAIArt->ValidArt(art)) continue;
        const int16_t type = ArtTypeOf(art);
        if (type != hostsdk::kPathArt && type != hostsdk::kCompoundPathArt && type != hostsdk::kGroupArt)
            RaiseIfError(sAIArt->DisposeArt(art));
    }
}

// Whether the layer and every layer it lies in are shown.
bool ShownWithItsParents(LayerHandle layer) {
    while (layer != nullptr) {
        bool visible = false;
        RaiseIfError(sAILayer->GetLayerVisible(layer, &visible));
        if (!visible) return false;
        // The parent replaces the layer in place; a top layer has none, and the null ends the
        // loop.
        RaiseIfError(sAILayer->GetLayerParent(layer, &layer));
    }
    return true;
}

// The art after art and everything below it in the depth-first walk below root; null at the end.
ArtHandle NextAfterSubtree(ArtHandle root, ArtHandle art) {
    // Climbs until an ancestor has a next sibling. With root holding A (a1, a2) and B, the art
    // after A is B, a1 being skipped; from a2 the climb passes A and also gives B; from B it
    // reaches root and gives null.
    for (ArtHandle up = art; up != nullptr && up != root; up = ParentOf(up)) {
        if (ArtHandle next = NextSiblingOf(up)) return next;
    }
    return nullptr;
}

// Whether art below a layer's group is shown: not hidden itself, and not
// the group of a hidden sublayer (what lies below either is not shown).
bool IsShownInLayer(ArtHandle art) {
    if (UserAttrOf(art, hostsdk::kArtHidden) != 0) return false;
    if (ArtTypeOf(art) != hostsdk::kGroupArt) return true;
    const LayerHandle owner = LayerOf(art);
    bool visible = true;
    // Only the group that stands for a layer takes that layer's visibility; an ordinary group
    // inside it is judged by its own hidden attribute alone.
    if (owner != nullptr && LayerGroupOf(owner) == art) RaiseIfError(sAILayer->GetLayerVisible(owner, &visible));
    return visible;
}

// Opacity 1, normal blending, strokes off; the union of the bounds of the
// paths that are shown (a hidden sublayer's are neither cut nor counted).
void PrepareCutCopyStyles(LayerHandle layer, RealRect* bounds) {
    bool first = true;
    for (ArtHandle art : ArtOfSet([layer](hostsdk::ArtSetHandle set) { return sAIArtSet->LayerArtSet(layer, set); })) {
        // Set on groups as well as paths, as either can carry transparency. The type test comes
        // only afterwards.
        RaiseIfError(sAIBlendStyle->SetOpacity(art, 1.0f));
        RaiseIfError(sAIBlendStyle->SetBlendingMode(art, 0));
        if (ArtTypeOf(art) != hostsdk::kPathArt) continue;
        hostsdk::PathStyle style{};
        RaiseIfError(sAIPathStyle->GetPathStyle(art, &style));
        // Strokes go before the bounds are taken; ColourCutLayers gives the paths their cut stroke
        // later.
        style.strokePaint = false;
        RaiseIfError(sAIPathStyle->SetPathStyle(art, &style));
        if (!ShownWithItsParents(LayerOf(art))) continue;
        RealRect b{};
        RaiseIfError(sAIArt->GetArtBounds(art, &b));
        Add(bounds, b, &first);
    }
}

// Cuts text that the host cut at a byte back to its last whole UTF-8 character.
void DropSplitLastCharacter(char* text) {
    // Works on the last character only. For "ab" followed by E3 81, length is 4, the lead byte E3
    // stands at 2 and needs 3 bytes; 2 + 3 > 4, so the text ends after "ab". A complete last
    // character is left as it is.
    const size_t length = std::strlen(text);
    size_t lead = length;
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead == 0) {
        text[0] = '\0';  // continuation bytes alone
        return;
    }
    --lead;
    const auto first = static_cast<unsigned char>(text[lead]);
    const size_t needed = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (lead + needed > length) text[lead] = '\0';
}

}  // namespace

// Goes down recursively, so sublayers at every depth are set, but not the given layer itself.
int32_t MarkSubLayersPrinted(LayerHandle layer) {
    return CatchErrors([layer] {
        LayerHandle child = nullptr;
        RaiseIfError(sAILayer->GetLayerFirstChild(layer, &child));
        while (child != nullptr) {
            RaiseIfError(sAILayer->SetLayerPrintable(child, true));
            RaiseIfError(MarkSubLayersPrinted(child));
            RaiseIfError(sAILayer->GetNextLayer(child, &child));
        }
    });
}

int32_t LayerPrintBounds(LayerHandle layer, RealRect* rect) {
    *rect = RealRect{};
    // Collected in a local and handed out only on success, so a failure leaves *rect all zero. A
    // layer with nothing shown also gives zero, without the margin.
    RealRect bounds{};
    const int32_t code = CatchErrors([&] {
        const ArtHandle root = LayerGroupOf(layer);
        bool first = true;
        ArtHandle art = nullptr;
        RaiseIfError(NextArtInTree(root, nullptr, &art));
        while (art != nullptr) {
            // What is not printed does not widen the print part: hidden art, and a hidden sublayer with its art.
            if (!IsShownInLayer(art)) {
                art = NextAfterSubtree(root, art);
                continue;
            }
            ArtHandle next = nullptr;
            if (ArtTypeOf(art) != hostsdk::kGroupArt) {
                RealRect b{};
                RaiseIfError(sAIArt->GetArtBounds(art, &b));
                Add(&bounds, b, &first);
            } else {
                bool clipped = false;
                RaiseIfError(sAIGroup->GetGroupClipped(art, &clipped));
                // A clipped group without a clipping path among its direct children keeps this
                // true and is walked like a plain group. Several clipping paths count by their
                // union.
                bool noClipYet = true;
                RealRect clip{};
                if (clipped) {
                    for (ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child)) {
                        if (!IsClippingPath(child)) continue;
                        RealRect b{};
                        RaiseIfError(sAIArt->GetArtBounds(child, &b));
                        Add(&clip, b, &noClipYet);
                    }
                }
                if (!noClipYet) {
                    // What the clip shows, not what it hides: the group's content is skipped.
                    Add(&bounds, clip, &first);
                    // For an image 500 pt wide behind a 50 pt clip, only the 50 pt count.
                    art = NextAfterSubtree(root, art);
                    continue;
                }
            }
            RaiseIfError(NextArtInTree(root, art, &next));
            art = next;
        }
        if (!first) Grow(&bounds, kBoundsMargin);
    });
    if (code == 0) *rect = bounds;
    return code;
}

int32_t MakeCutLayer(LayerHandle layer, LayerHandle* cutLayer, RealRect* cutBounds) {
    *cutLayer = nullptr;
    *cutBounds = RealRect{};
    // Declared outside the guarded block so that the clean-up below can reach the layer after an
    // error.
    LayerHandle copyLayer = nullptr;
    RealRect bounds{};
    bool progress = false;
    const int32_t code = CatchErrors([&] {
        // Placed at the very bottom, so the layers above keep their index while BuildRipLayerTable
        // is still counting through them.
        RaiseIfError(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceBelowAll, &copyLayer));
        // The layer's art, top first, each copy below the one before.
        const ArtHandle copyGroup = LayerGroupOf(copyLayer);
        std::vector<ArtHandle> copies;
        for (ArtHandle art = FirstChildOf(LayerGroupOf(layer)); art != nullptr; art = NextSiblingOf(art)) {
            ArtHandle copy = nullptr;
            RaiseIfError(sAIArt->DuplicateArt(art, hostsdk::kPlaceInsideOnBottom, copyGroup, &copy));
            copies.push_back(copy);
        }
        BeginProgress();
        progress = true;
        SetProgressText(Localize("<kDataAnalyzeProgressMsg>"));
        UpdateProgress(0, kCutCopySteps);
        // The conversions below work on the selection, so nothing but the copies may be selected,
        // or the original art would be changed too.
        RaiseIfError(DeselectAll());
        for (ArtHandle copy : copies) {
            // Three attributes are masked but only the selected one is set, so locks and hidden
            // marks are cleared on the copies.
            RaiseIfError(SetAttrOverTree(copy, hostsdk::kArtSelected | hostsdk::kArtLocked | hostsdk::kArtHidden,
                                         hostsdk::kArtSelected));
        }
        RaiseIfError(ExpandArtStyles(1));
        CutCopyStep(1);
        RaiseIfError(ExpandPluginAndSymbolArtFully(1));
        // Run again for styles on art that the expansion of plug-in and symbol art has just
        // brought out.
        RaiseIfError(ExpandArtStyles(1));
        CutCopyStep(2);
        RaiseIfError(ConvertTextToOutlines(1));
        CutCopyStep(3);
        RaiseIfError(DeleteUnpaintedPaths());
        RaiseIfError(SplitFillStrokeAndFlattenClipGroups(1, ClippedStrokes::kAsLines));
        CutCopyStep(4);
        // Must follow the conversions: text is outlines by now and survives, while what is still
        // no path, such as an image, goes.
        DeleteNonPathArt(copyLayer);
        PrepareCutCopyStyles(copyLayer, &bounds);
        // An all-zero rectangle means no path was counted. It must stay zero, as UnionOfUsedBounds
        // leaves out empty rectangles and the margin would make it look used.
        if (bounds.left != 0 || bounds.top != 0 || bounds.right != 0 || bounds.bottom != 0)
            Grow(&bounds, kBoundsMargin);
        CutCopyStep(5);
    });
    // Ended on failure too, but only if it was begun: an error while duplicating comes before
    // that.
    if (progress) EndProgress();
    if (code != 0) {
        if (copyLayer != nullptr) (void)sAILayer->DeleteLayer(copyLayer);
        return code;
    }
    *cutLayer = copyLayer;
    *cutBounds = bounds;
    return 0;
}

int32_t BuildRipLayerTable(hostsdk::ListRef list) {
    gRipLayerTable.records.clear();
    return CatchErrors([list] {
        LayerHandle contour = nullptr;
        bool found = false;
        // Comes before the count, since it may add a layer of its own and remove art.
        RaiseIfError(SeparateCutContour(&contour, &found, false));
        // Taken once, so the cut copies added during the loop are not themselves walked as layers.
        int32_t count = 0;
        RaiseIfError(sAILayer->CountLayers(&count));
        for (int32_t i = 0; i < count; ++i) {
            LayerHandle layer = nullptr;
            bool visible = false, printed = false;
            RaiseIfError(sAILayer->GetNthLayer(i, &layer));
            RaiseIfError(sAILayer->GetLayerVisible(layer, &visible));
            if (!visible || FirstChildOf(LayerGroupOf(layer)) == nullptr) continue;
            RipLayerRecord record;
            record.layer = layer;
            RaiseIfError(sAILayer->GetLayerPrintable(layer, &printed));
            // A new record has exactly one of the two flags set: printing layers are printed, the
            // others cut.
            record.printFlag = printed ? 1 : 0;
            record.cutFlag = printed ? 0 : 1;
            char title[256];
            RaiseIfError(sAILayer->GetLayerTitle(layer, title, sizeof title));
            DropSplitLastCharacter(title);  // the list entry shows whole characters
            char cut[kRipTitleSize];
            CopyUtf8Cut(cut, sizeof cut, title);  // at most 99 bytes on a character boundary
            CToLengthPrefixedString(cut);
            std::memcpy(record.title, cut, sizeof record.title);
            RaiseIfError(LayerPrintBounds(layer, &record.printBounds));
            if (record.cutFlag) {
                // The flag was read above; from here on the document no longer shows that this
                // layer was set not to print.
                RaiseIfError(sAILayer->SetLayerPrintable(layer, true));
                RaiseIfError(MakeCutLayer(layer, &record.cutLayer, &record.cutBounds));
            }
            gRipLayerTable.records.push_back(record);
            if (list != nullptr && sADMList != nullptr && sADMEntry != nullptr) {
                hostsdk::EntryRef entry = sADMList->ListInsertEntry(list, sADMList->ListNumberOfEntries(list));
                if (entry != nullptr) {
                    // The ID is the record's index plus one, as the record is already in the
                    // table: the first entry has ID 1 for records[0]. Skipped layers use up no
                    // number.
                    sADMEntry->EntrySetID(entry, static_cast<int32_t>(gRipLayerTable.records.size()));
                    sADMEntry->EntrySetText(entry, title);
                }
            }
        }
    });
}

// Has no error frame of its own: a failing host call raises, so it must be called inside one.
std::vector<RipLayerState> SaveRipLayerStates() {
    std::vector<RipLayerState> states;
    int32_t count = 0;
    RaiseIfError(sAILayer->CountLayers(&count));
    for (int32_t i = 0; i < count; ++i) {
        RipLayerState state;
        RaiseIfError(sAILayer->GetNthLayer(i, &state.layer));
        RaiseIfError(sAILayer->GetLayerVisible(state.layer, &state.visible));
        RaiseIfError(sAILayer->GetLayerPreview(state.layer, &state.preview));
        RaiseIfError(sAILayer->GetLayerEditable(state.layer, &state.editable));
        RaiseIfError(sAILayer->GetLayerPrintable(state.layer, &state.printed));
        RaiseIfError(sAILayer->GetLayerIsTemplate(state.layer, &state.isTemplate));
        states.push_back(state);
    }
    return states;
}

void RestoreRipLayerStates(const std::vector<RipLayerState>& states) {
    for (const RipLayerState& state : states) {
        // A layer may have been deleted since the snapshot, as PrepareRipLayer does with hidden
        // ones. The setters' results are ignored so that one failure does not keep the other
        // layers from being restored.
        if (!IsDocumentLayer(state.layer)) continue;
        (void)sAILayer->SetLayerVisible(state.layer, state.visible);
        (void)sAILayer->SetLayerPreview(state.layer, state.preview);
        (void)sAILayer->SetLayerEditable(state.layer, state.editable);
        (void)sAILayer->SetLayerPrintable(state.layer, state.printed);
        (void)sAILayer->SetLayerIsTemplate(state.layer, state.isTemplate);
    }
}

int32_t PrepareRipLayer(LayerHandle layer) {
    return CatchErrors([layer] {
        bool visible = false;
        RaiseIfError(sAILayer->GetLayerVisible(layer, &visible));
        if (!visible) {
            int32_t count = 0;
            RaiseIfError(sAILayer->CountLayers(&count));
            // The document's last layer is not deleted; with nothing else left there is no data to
            // export.
            if (count <= 1) RaiseIfError(NoDataError2);
            RaiseIfError(sAILayer->DeleteLayer(layer));
            return;
        }
        // Unlocked first, as the host refuses changes to art in a locked layer.
        RaiseIfError(sAILayer->SetLayerEditable(layer, true));
        RaiseIfError(sAILayer->SetLayerPreview(layer, true));
        for (ArtHandle art :
             ArtOfSet([layer](hostsdk::ArtSetHandle set) { return sAIArtSet->LayerArtSet(layer, set); })) {
            // Disposing of a hidden group takes its contents along, whose handles are still in the
            // set.
            if (!sAIArt->ValidArt(art)) continue;
            const LayerHandle owner = LayerOf(art);
            if (owner != layer && LayerGroupOf(owner) == art) RaiseIfError(sAILayer->SetLayerPrintable(owner, true));
            if (UserAttrOf(art, hostsdk::kArtHidden) != 0) RaiseIfError(sAIArt->DisposeArt(art));
            else if (UserAttrOf(art, hostsdk::kArtLocked) != 0)
                RaiseIfError(sAIArt->SetArtUserAttr(art, hostsdk::kArtLocked, 0));
        }
    });
}

void UpdateHotFolderHistory() {
    SettingsBlock& s = *gSettings;
    if (s.dylOutputPath[0] == '\0' || std::strcmp(s.dylOutputPath, s.dylOutputPathHistory[0]) == 0) return;
    // A path not found in the list takes the last slot, so the oldest entry drops out. With A, B,
    // C stored, choosing C gives C, A, B; no path is listed twice.
    int at = kHotFolderHistoryCount - 1;
    for (int k = 1; k < kHotFolderHistoryCount; ++k) {
        if (std::strcmp(s.dylOutputPathHistory[k], s.dylOutputPath) == 0) {
            at = k;
            break;
        }
    }
    // Runs from the back so that each entry is copied before it is overwritten.
    for (int k = at; k > 0; --k)
        std::memcpy(s.dylOutputPathHistory[k], s.dylOutputPathHistory[k - 1], kHotFolderPathWidth);
    std::memcpy(s.dylOutputPathHistory[0], s.dylOutputPath, kHotFolderPathWidth);
    // All slots are stored, since the shift may have moved several; the keys count from 0.
    for (int k = 0; k < kHotFolderHistoryCount; ++k) {
        char key[32];
        std::snprintf(key, sizeof key, "%s%d", "DylOutputPathHistory", k);
        (void)StoreSetting(key);
    }
}

}  // namespace plexant
