// The selection preparation steps and the pipeline. Each step opens its own
// catch point, takes the art it works on as a snapshot and tests every art
// for validity before it touches it, since an earlier step of the same pass
// may have disposed it.
//
// Divisions: constants and state; clip-group passes; the pipeline and
// progress; expansion and text; images and convertibility; paint; layers,
// copies and compound paths.
#include "art/selection_preparation.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "art/host_art_operations.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/progress.h"
#include "shell/suites.h"
#include "shell/text_copy.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::LayerHandle;

// ---- Constants and state ----------------------------------------------------------

// Expand flags: plug-in art, symbol instances, with the host's progress.
constexpr int32_t kExpandFlags = 0x8041;
constexpr int32_t kExpandSteps = 255;
// Expanding can make new plug-in or symbol art (a symbol holding a blend);
// no real artwork nests deeper than this.
constexpr int kMostExpansionPasses = 16;

// Width of a numbered layer title, terminator included.
constexpr size_t kNumberedTitleWidth = 256;


// The progress text's step counter.
int16_t gProgressStep = 0;
int16_t gProgressTotal = 0;

bool GroupClipped(ArtHandle group) {
    bool clipped = false;
    RaiseIfError(sAIGroup->GetGroupClipped(group, &clipped));
    return clipped;
}

hostsdk::PathStyle StyleOf(ArtHandle art) {
    hostsdk::PathStyle style{};
    RaiseIfError(sAIPathStyle->GetPathStyle(art, &style));
    return style;
}

bool Unpainted(const hostsdk::PathStyle& style) { return !style.fillPaint && !style.strokePaint && !style.clip; }

// ---- Clip groups ------------------------------------------------------------------

// Pass 1: the visible paint of a clipping path survives outside its group.
void SplitPaintedClippingPaths(int32_t selectedOnly) {
    for (ArtHandle path : ArtOfTypes({hostsdk::kPathArt}, selectedOnly)) {
        if (!sAIArt->ValidArt(path) || !IsArtVisible(path)) continue;
        hostsdk::PathStyle style = StyleOf(path);
        if (!style.clip || (!style.fillPaint && !style.strokePaint)) continue;
        ArtHandle parent = ParentOf(path);
        if (parent == nullptr) continue;
        // A plain copy beside the group with one of the two paints.
        const auto copy = [&](int16_t place, bool fill) {
            ArtHandle made = nullptr;
            RaiseIfError(sAIArt->DuplicateArt(path, place, parent, &made));
            hostsdk::PathStyle paint = style;
            paint.fillPaint = fill;
            paint.strokePaint = !fill;
            paint.clip = false;
            RaiseIfError(sAIPathStyle->SetPathStyle(made, &paint));
        };
        if (style.fillPaint) copy(hostsdk::kPlaceBelow, true);
        if (style.strokePaint) copy(hostsdk::kPlaceAbove, false);
        style.fillPaint = false;
        style.strokePaint = false;
        RaiseIfError(sAIPathStyle->SetPathStyle(path, &style));
    }
}

// Pass 2: one level of redundant nesting removed wherever a group holds
// nothing but one unclipped group.
void RemoveRedundantNesting(int32_t selectedOnly) {
    for (ArtHandle group : ArtOfTypes({hostsdk::kGroupArt}, selectedOnly)) {
        if (!sAIArt->ValidArt(group) || !IsArtVisible(group)) continue;
        ArtHandle parent = ParentOf(group);
        ArtHandle first = FirstChildOf(group);
        if (parent == nullptr || first == nullptr) continue;
        if (NextSiblingOf(first) == nullptr && ArtTypeOf(first) == hostsdk::kGroupArt && !GroupClipped(first)) {
            RaiseIfError(sAIArt->ReorderArt(first, hostsdk::kPlaceAbove, group));
            RaiseIfError(sAIArt->DisposeArt(group));
        }
    }
}

// The clip groups the pass applies (visible; selected, partly too, or all),
// every one after the clip groups inside it.
std::vector<ArtHandle> ClipGroupsInnermostFirst(int32_t selectedOnly) {
    std::vector<ArtHandle> groups;
    ArtVisibility visibility;
    for (ArtHandle group : ArtOfTypes({hostsdk::kGroupArt}, selectedOnly))
        if (sAIArt->ValidArt(group) && GroupClipped(group) && visibility.Visible(group)) groups.push_back(group);
    // The walk meets a group before the groups inside it.
    return {groups.rbegin(), groups.rend()};
}

bool IsPathOrCompound(int16_t type) { return type == hostsdk::kPathArt || type == hostsdk::kCompoundPathArt; }

// What one clip group's merge works on: the group itself when all of it is
// taken; else the selected paths and compound paths inside it that are no
// clipping paths, cut to the clip while the group keeps it for the rest.
std::vector<ArtHandle> ClippedOperands(ArtHandle group, int32_t selectedOnly) {
    if (selectedOnly == 0 || UserAttrOf(group, hostsdk::kArtFullySelected) != 0) return {group};
    std::vector<ArtHandle> operands;
    ArtHandle art = nullptr;
    RaiseIfError(NextArtInTree(group, nullptr, &art));
    while (art != nullptr) {
        const int16_t type = ArtTypeOf(art);
        if (IsPathOrCompound(type)) {
            if (UserAttrOf(art, hostsdk::kArtSelected) != 0 && !StyleOf(art).clip) operands.push_back(art);
            // A compound path is taken whole: its members are not walked.
            ArtHandle next = NextSiblingOf(art);
            for (ArtHandle up = ParentOf(art); next == nullptr && up != nullptr && up != group; up = ParentOf(up))
                next = NextSiblingOf(up);
            art = next;
            continue;
        }
        RaiseIfError(NextArtInTree(group, art, &art));
    }
    return operands;
}

// The selected paths inside the clip groups, stroke painted and no clipping path.
std::vector<ArtHandle> StrokedPathsInside(const std::vector<ArtHandle>& groups) {
    std::vector<ArtHandle> paths;
    std::unordered_set<ArtHandle> seen;
    for (ArtHandle group : groups) {
        ArtHandle art = nullptr;
        RaiseIfError(NextArtInTree(group, nullptr, &art));
        for (; art != nullptr; RaiseIfError(NextArtInTree(group, art, &art))) {
            if (ArtTypeOf(art) != hostsdk::kPathArt || UserAttrOf(art, hostsdk::kArtSelected) == 0) continue;
            const hostsdk::PathStyle style = StyleOf(art);
            if (style.strokePaint && !style.clip && seen.insert(art).second) paths.push_back(art);
        }
    }
    return paths;
}

// The strokes of the paths made filled outlines, all in one outline command:
// the paths alone are selected for it, and the rest of the selection is
// selected again after it beside the outlines.
void OutlineStrokesOf(const std::vector<ArtHandle>& paths) {
    if (paths.empty()) return;
    ScopedArtSet kept;
    int32_t count = 0;
    RaiseIfError(GetSelectedArtSet(kept.Receive(), &count));
    RaiseIfError(DeselectAll());
    for (ArtHandle path : paths)
        RaiseIfError(sAIArt->SetArtUserAttr(path, hostsdk::kArtSelected, hostsdk::kArtSelected));
    RaiseIfError(OutlineSelectedStrokes());
    RaiseIfError(SelectArtInSet(kept.get()));
}

// The group's clipping paths, to be looked at after its merge.
std::vector<ArtHandle> ClippingPathsOf(ArtHandle group) {
    std::vector<ArtHandle> clipping;
    for (ArtHandle child = FirstChildOf(group); child != nullptr; child = NextSiblingOf(child))
        if (IsPathOrCompound(ArtTypeOf(child)) && StyleOf(child).clip) clipping.push_back(child);
    return clipping;
}

// The host's merge applies the clipping to the operands. A clipping path it
// leaves behind that no longer clips and paints nothing is disposed: it
// would be cut where nothing shows.
void ApplyClipGroup(ArtHandle group, std::vector<ArtHandle> operands) {
    const std::vector<ArtHandle> clipping = ClippingPathsOf(group);
    hostsdk::PathfinderData data = PathfinderOptions();
    data.artList = operands.data();
    data.artCount = static_cast<int32_t>(operands.size());
    RaiseIfError(RunPathfinderEffect(kPathfinderMerge, &data));
    const bool stillClipped = sAIArt->ValidArt(group) && GroupClipped(group);
    for (ArtHandle path : clipping) {
        if (!sAIArt->ValidArt(path)) continue;
        const hostsdk::PathStyle style = StyleOf(path);
        if (!style.fillPaint && !style.strokePaint && (!style.clip || !stillClipped))
            RaiseIfError(sAIArt->DisposeArt(path));
    }
}

// Pass 3: every clip group applied, from the innermost outward, so that art
// ends cut to the intersection of every clip around it, as it shows.
void ApplyClipGroups(int32_t selectedOnly, ClippedStrokes strokes) {
    const std::vector<ArtHandle> groups = ClipGroupsInnermostFirst(selectedOnly);
    if (groups.empty()) return;
    if (strokes == ClippedStrokes::kOutlined && selectedOnly != 0) OutlineStrokesOf(StrokedPathsInside(groups));
    for (ArtHandle group : groups) {
        if (!sAIArt->ValidArt(group) || !GroupClipped(group)) continue;
        std::vector<ArtHandle> operands = ClippedOperands(group, selectedOnly);
        if (!operands.empty()) ApplyClipGroup(group, std::move(operands));
        if (sAIUser->CancelRequested()) RaiseIfError(UserCanceled);
    }
    RaiseIfError(NotifySelectionChanged());
}

// Paint that the strict mode refuses.
bool IsPatternOrGradient(const hostsdk::Color& color) {
    return color.kind == hostsdk::kPatternColor || color.kind == hostsdk::kGradientColor;
}

// What the art shows of itself: its own opacity times that of every group around it.
float ShownOpacity(ArtHandle art) {
    float shown = 1.0f;
    for (ArtHandle at = art; at != nullptr; at = ParentOf(at)) {
        float opacity = 1.0f;
        RaiseIfError(sAIBlendStyle->GetOpacity(at, &opacity));
        shown *= opacity;
    }
    return shown;
}

// Not a layer's group, and its parent is not among the members.
bool IsTopmostOf(ArtHandle art, const std::unordered_set<ArtHandle>& members) {
    const ArtHandle parent = ParentOf(art);
    return parent != nullptr && members.count(parent) == 0;
}

bool IsUnconvertibleKind(int16_t type) {
    return type == hostsdk::kUnknownArt || type == hostsdk::kPlacedArt || type == hostsdk::kMysteryPathArt ||
           type == hostsdk::kRasterArt || type == hostsdk::kMeshArt;
}

}  // namespace

// ---- The pipeline and progress ------------------------------------------------------------

int32_t PrepareAndMergeSelection(int32_t errorMode, int32_t outlineMode) {
    return CatchErrors([&] {
        RaiseIfError(ExpandSelectionToPlainArt(1));
        if (outlineMode != 0) RaiseIfError(ReplaceImagesWithBounds());
        RaiseIfError(CheckSelectionConvertible(errorMode));
        RaiseIfError(SplitFillStrokeAndFlattenClipGroups(1, ClippedStrokes::kOutlined));
        RaiseIfError(DeselectUnpaintedPaths());
        if (CountSelectedPaths() < 1) {
            ShowCaution(kNothingSelectedCaution);
            RaiseIfError(UserCanceled);
        }
        StepProgress();
        RaiseIfError(OutlineSelectedStrokes());
        StepProgress();
        RaiseIfError(MergeSelection());
        if (outlineMode == 0) RaiseIfError(DeleteUnpaintedPaths());
    });
}

void SetProgressSteps(int16_t total) {
    gProgressStep = 0;
    gProgressTotal = total;
}

void StepProgress() {
    ++gProgressStep;
    char text[256];
    std::snprintf(text, sizeof text, "%s (%d / %d) ", Localize("<kProgressTextShori>"), gProgressStep, gProgressTotal);
    SetHostProgressText(text);
}

// ---- Expansion and text ------------------------------------------------------------------

int32_t ExpandArtStyles(int32_t selectedOnly) {
    return CatchErrors([&] {
        for (ArtHandle art : ArtOfTypes({hostsdk::kAnyArt}, selectedOnly)) {
            if (!sAIArt->ValidArt(art) || !IsArtVisible(art)) continue;
            int16_t mode = hostsdk::kNormalBlendMode;
            RaiseIfError(sAIBlendStyle->GetBlendingMode(art, &mode));
            if (mode != hostsdk::kNormalBlendMode)
                RaiseIfError(sAIBlendStyle->SetBlendingMode(art, hostsdk::kNormalBlendMode));
            hostsdk::ArtStyleHandle style = nullptr;
            RaiseIfError(sAIArtStyle->GetArtStyle(art, &style));
            if (style != nullptr) sAIArtStyle->ExpandArtStyle(art);  // a failed expansion leaves the art as it is
        }
    });
}

int32_t ExpandPluginAndSymbolArt(int32_t selectedOnly, int32_t* count) {
    if (count != nullptr) *count = 0;
    return CatchErrors([&] {
        if (count == nullptr) RaiseIfError(hostsdk::kBadParameterError);
        for (ArtHandle art : ArtOfTypes({hostsdk::kPluginArt, hostsdk::kSymbolArt}, selectedOnly)) {
            if (!sAIArt->ValidArt(art) || !IsArtVisible(art)) continue;
            ArtHandle target = art;
            if (ArtTypeOf(art) == hostsdk::kPluginArt) {
                ArtHandle edit = nullptr;
                ArtHandle result = nullptr;
                RaiseIfError(sAIPluginGroup->GetPluginArtEditArt(art, &edit));
                if (edit != nullptr) RaiseIfError(SetAttrOverTree(edit, hostsdk::kArtLocked, 0));
                RaiseIfError(sAIPluginGroup->GetPluginArtResultArt(art, &result));
                if (result != nullptr) RaiseIfError(SetAttrOverTree(result, hostsdk::kArtLocked, 0));
            } else {
                ArtHandle inserted = nullptr;
                RaiseIfError(sAISymbol->BreakLinkToSymbol(art, &inserted));
                RaiseIfError(sAIArt->DisposeArt(art));
                RaiseIfError(SetAttrOverTree(inserted, hostsdk::kArtLocked, 0));
                target = inserted;
            }
            RaiseIfError(sAIExpand->Expand(target, kExpandFlags, kExpandSteps));
            ++*count;
        }
    });
}

int32_t ExpandPluginAndSymbolArtFully(int32_t selectedOnly) {
    return CatchErrors([&] {
        for (int pass = 1;; ++pass) {
            int32_t expanded = 0;
            RaiseIfError(ExpandPluginAndSymbolArt(selectedOnly, &expanded));
            if (expanded == 0) return;
            if (pass == kMostExpansionPasses) RaiseIfError(UnknownError);
        }
    });
}

int32_t ConvertTextToOutlines(int32_t selectedOnly) {
    return CatchErrors([&] {
        for (ArtHandle art : ArtOfTypes({hostsdk::kTextArt, hostsdk::kLegacyTextArt}, selectedOnly)) {
            if (!sAIArt->ValidArt(art) || !IsArtVisible(art)) continue;
            ArtHandle frame = art;
            if (ArtTypeOf(art) == hostsdk::kLegacyTextArt)
                RaiseIfError(sAILegacyTextConversion->ConvertToNative(art, &frame));
            ArtHandle outline = nullptr;
            RaiseIfError(sAITextFrame->CreateOutline(frame, &outline));
            RaiseIfError(sAIArt->DisposeArt(frame));
            if (selectedOnly != 0) RaiseIfError(SetAttrOverTree(outline, hostsdk::kArtSelected, hostsdk::kArtSelected));
        }
    });
}

int32_t ExpandSelectionToPlainArt(int32_t selectedOnly) {
    return CatchErrors([&] {
        RaiseIfError(ExpandArtStyles(selectedOnly));
        RaiseIfError(ExpandPluginAndSymbolArtFully(selectedOnly));
        RaiseIfError(ExpandArtStyles(selectedOnly));
        RaiseIfError(ConvertTextToOutlines(selectedOnly));
    });
}

// ---- Images and convertibility ---------------------------------------------------------------

int32_t ReplaceImagesWithBounds() {
    return CatchErrors([] {
        for (ArtHandle art : SelectedArt()) {
            if (!sAIArt->ValidArt(art)) continue;
            const int16_t type = ArtTypeOf(art);
            if (type == hostsdk::kUnknownArt || type == hostsdk::kMysteryPathArt || type == hostsdk::kMeshArt) {
                RaiseIfError(sAIArt->DisposeArt(art));
                continue;
            }
            if (type != hostsdk::kPlacedArt && type != hostsdk::kRasterArt) continue;
            hostsdk::RealRect b{};
            RaiseIfError(sAIArt->GetArtBounds(art, &b));
            ArtHandle path = nullptr;
            RaiseIfError(sAIArt->NewArt(hostsdk::kPathArt, hostsdk::kPlaceAbove, art, &path));
            const hostsdk::RealPoint corners[4] = {{b.left, b.top},
                                                   {b.right, b.top},
                                                   {b.right, b.bottom},
                                                   {b.left, b.bottom}};
            hostsdk::PathSegment segments[4];
            for (int i = 0; i < 4; ++i) segments[i] = {corners[i], corners[i], corners[i], 1};
            RaiseIfError(sAIPath->SetPathSegmentCount(path, 4));
            RaiseIfError(sAIPath->SetPathSegments(path, 0, 4, segments));
            RaiseIfError(sAIPath->SetPathClosed(path, true));
            hostsdk::PathStyle style{};
            style.fillPaint = true;
            style.fill.color.kind = hostsdk::kGrayColor;
            style.fill.color.gray.gray = 0.0f;
            style.strokePaint = false;
            style.resolution = 72.0f;
            RaiseIfError(sAIPathStyle->SetPathStyle(path, &style));
            RaiseIfError(sAIArt->SetArtUserAttr(path, hostsdk::kArtSelected, hostsdk::kArtSelected));
            RaiseIfError(sAIArt->DisposeArt(art));
        }
    });
}

int32_t CheckSelectionConvertible(int32_t errorMode) {
    return CatchErrors([&] {
        const int32_t refused = errorMode == 0 ? ImpossibleArtErr : ImpossibleArt2Err;
        for (ArtHandle art : SelectedArt()) {
            const int16_t type = ArtTypeOf(art);
            if (IsUnconvertibleKind(type)) RaiseIfError(refused);
            if (errorMode == 0 || type != hostsdk::kPathArt) continue;
            const hostsdk::PathStyle style = StyleOf(art);
            if ((style.fillPaint && IsPatternOrGradient(style.fill.color)) ||
                (style.strokePaint && IsPatternOrGradient(style.stroke.color)) || ShownOpacity(art) < 1.0f)
                RaiseIfError(ImpossibleArt2Err);
        }
    });
}

int32_t SplitFillStrokeAndFlattenClipGroups(int32_t selectedOnly, ClippedStrokes strokes) {
    return CatchErrors([&] {
        SplitPaintedClippingPaths(selectedOnly);
        RemoveRedundantNesting(selectedOnly);
        ApplyClipGroups(selectedOnly, strokes);
    });
}

// ---- Paint --------------------------------------------------------------------------------------

int32_t DeselectUnpaintedPaths() {
    return CatchErrors([] {
        for (ArtHandle path : ArtOfTypes({hostsdk::kPathArt}, 1))
            if (Unpainted(StyleOf(path))) RaiseIfError(sAIArt->SetArtUserAttr(path, hostsdk::kArtSelected, 0));
    });
}

int32_t DeleteUnpaintedPaths() {
    return CatchErrors([] {
        for (ArtHandle art : SelectedArt()) {
            if (!sAIArt->ValidArt(art) || ArtTypeOf(art) != hostsdk::kPathArt) continue;
            if (Unpainted(StyleOf(art))) RaiseIfError(sAIArt->DisposeArt(art));
        }
    });
}

// ---- Layers, copies and compound paths -------------------------------------------------------------

bool IsArtVisible(ArtHandle art) { return ArtVisibility(false).Visible(art); }

bool ArtVisibility::Visible(ArtHandle art) {
    bool visible = false;
    RaiseIfError(sAILayer->GetLayerVisible(LayerOf(art), &visible));
    if (!visible || UserAttrOf(art, hostsdk::kArtHidden) != 0) return false;
    return ShownWithParents(ParentOf(art));
}

bool ArtVisibility::ShownWithParents(ArtHandle art) {
    chain_.clear();
    bool shown = true;
    for (ArtHandle current = art; current != nullptr; current = ParentOf(current)) {
        if (!remember_) {
            if (UserAttrOf(current, hostsdk::kArtHidden) != 0) return false;
            continue;
        }
        auto found = known_.find(current);
        if (found != known_.end()) {
            shown = found->second;
            break;
        }
        if (UserAttrOf(current, hostsdk::kArtHidden) != 0) {
            known_.emplace(current, false);
            shown = false;
            break;
        }
        chain_.push_back(current);
    }
    for (ArtHandle shownItself : chain_) known_.emplace(shownItself, shown);
    return shown;
}

int32_t NewNumberedLayer(const char* baseTitle, int32_t aboveAll, LayerHandle* layer) {
    return CatchErrors([&] {
        if (layer != nullptr) *layer = nullptr;
        if (baseTitle == nullptr || layer == nullptr) RaiseIfError(hostsdk::kBadParameterError);
        // Every title in use, sublayers included.
        std::unordered_set<std::string> titles;
        std::vector<LayerHandle> pending;
        int32_t count = 0;
        RaiseIfError(sAILayer->CountLayers(&count));
        for (int32_t i = 0; i < count; ++i) {
            LayerHandle top = nullptr;
            RaiseIfError(sAILayer->GetNthLayer(i, &top));
            pending.push_back(top);
        }
        while (!pending.empty()) {
            LayerHandle current = pending.back();
            pending.pop_back();
            char title[kNumberedTitleWidth] = "";
            RaiseIfError(sAILayer->GetLayerTitle(current, title, sizeof title));
            titles.insert(title);
            LayerHandle child = nullptr;
            RaiseIfError(sAILayer->GetLayerFirstChild(current, &child));
            while (child != nullptr) {
                pending.push_back(child);
                RaiseIfError(sAILayer->GetNextLayer(child, &child));
            }
        }
        // With n layers one of the numbers 1 .. n + 1 is free. A base too long
        // for the title (a long translation) is cut between characters so that
        // the number always fits after it.
        char candidate[kNumberedTitleWidth];
        bool found = false;
        for (size_t n = 1; n <= titles.size() + 1 && !found; ++n) {
            char number[24];
            const int digits = std::snprintf(number, sizeof number, "%zu", n);
            CopyUtf8Cut(candidate, sizeof candidate - static_cast<size_t>(digits), baseTitle);
            std::memcpy(candidate + std::strlen(candidate), number, static_cast<size_t>(digits) + 1);
            found = titles.count(candidate) == 0;
        }
        if (!found) RaiseIfError(UnknownError);
        LayerHandle made = nullptr;
        RaiseIfError(sAILayer->InsertLayer(nullptr, aboveAll != 0 ? hostsdk::kPlaceAboveAll : hostsdk::kPlaceBelowAll,
                                           &made));
        RaiseIfError(sAILayer->SetLayerTitle(made, candidate));
        RaiseIfError(sAILayer->SetLayerVisible(made, true));
        RaiseIfError(sAILayer->SetLayerPrintable(made, false));
        *layer = made;
    });
}

int32_t CopySelectionToLayer(LayerHandle layer) {
    return CatchErrors([&] {
        ArtHandle group = nullptr;
        RaiseIfError(sAILayer->GetFirstArtOfLayer(layer, &group));
        ScopedArtSet selection;
        int32_t count = 0;
        RaiseIfError(GetSelectedArtSet(selection.Receive(), &count));
        RaiseIfError(DeselectAll());
        RaiseIfError(DuplicateSelectionInto(selection.get(), group));
    });
}

bool TopLevelSelectedAncestor(ArtHandle art, hostsdk::ArtSetHandle set) {
    const std::vector<ArtHandle> members = ArtInSet(set);
    return IsTopmostOf(art, std::unordered_set<ArtHandle>(members.begin(), members.end()));
}

int32_t DuplicateSelectionInto(hostsdk::ArtSetHandle set, ArtHandle group) {
    return CatchErrors([&] {
        const std::vector<ArtHandle> members = ArtInSet(set);
        const std::unordered_set<ArtHandle> inSet(members.begin(), members.end());
        // Copied from the back to the front, each above the one before, so
        // that the copies keep the stacking of their sources whatever the
        // order of the set.
        std::vector<ArtHandle> topmost;
        for (ArtHandle art : ArtOfTypes({hostsdk::kAnyArt}, 0)) {  // walk order: front first
            if (inSet.count(art) != 0 && IsTopmostOf(art, inSet)) topmost.push_back(art);
        }
        for (auto it = topmost.rbegin(); it != topmost.rend(); ++it) {
            ArtHandle copy = nullptr;
            RaiseIfError(sAIArt->DuplicateArt(*it, hostsdk::kPlaceInsideOnTop, group, &copy));
            RaiseIfError(SetAttrOverTree(copy, hostsdk::kArtSelected, hostsdk::kArtSelected));
        }
    });
}

int32_t UngroupSelection() {
    return CatchErrors([] {
        ScopedArtSet compounds;
        int32_t count = 0;
        RaiseIfError(GetSelectedCompoundPathSet(compounds.Receive(), &count));
        for (int32_t i = 0; i < count; ++i) {
            ArtHandle compound = nullptr;
            RaiseIfError(sAIArtSet->IndexArtSet(compounds.get(), i, &compound));
            if (!sAIArt->ValidArt(compound)) continue;
            for (ArtHandle member = FirstChildOf(compound); member != nullptr; member = FirstChildOf(compound)) {
                RaiseIfError(sAIArt->ReorderArt(member, hostsdk::kPlaceAbove, compound));
                RaiseIfError(sAIArt->SetArtUserAttr(member, hostsdk::kArtSelected, hostsdk::kArtSelected));
            }
            RaiseIfError(sAIArt->DisposeArt(compound));
        }
    });
}

int32_t DisposeNonGroupArt(hostsdk::ArtSetHandle set) {
    return CatchErrors([&] {
        int32_t count = 0;
        RaiseIfError(sAIArtSet->CountArtSet(set, &count));
        for (int32_t i = 0; i < count; ++i) {
            ArtHandle art = nullptr;
            RaiseIfError(sAIArtSet->IndexArtSet(set, i, &art));
            if (sAIArt->ValidArt(art) && ArtTypeOf(art) != hostsdk::kGroupArt) RaiseIfError(sAIArt->DisposeArt(art));
        }
    });
}

int32_t TagExtractFrames() {
    return CatchErrors([] {
        hostsdk::PathStyle frame{};
        frame.fillPaint = false;
        frame.strokePaint = true;
        frame.stroke.color.kind = hostsdk::kGrayColor;
        frame.stroke.color.gray.gray = 1.0f;
        frame.stroke.overprint = false;
        frame.stroke.width = 0.001f;
        frame.stroke.dash.length = 0;
        frame.stroke.cap = hostsdk::kButtCap;
        frame.stroke.join = hostsdk::kMiterJoin;
        frame.stroke.miterLimit = 1.0f;
        frame.resolution = 72.0f;
        // A member of a compound path is drawn and plotted with its compound
        // path, which gets the style and the tag too.
        for (ArtHandle path : ArtOfTypes({hostsdk::kPathArt}, 1)) {
            const ArtHandle parent = ParentOf(path);
            for (ArtHandle art : {path, parent}) {
                if (art != path && (art == nullptr || ArtTypeOf(art) != hostsdk::kCompoundPathArt)) continue;
                RaiseIfError(sAIPathStyle->SetPathStyle(art, &frame));
                RaiseIfError(sAITag->SetTag(art, kExtractFrameTag, ""));
            }
        }
    });
}

}  // namespace plexant
