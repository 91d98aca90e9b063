// Art operations run through the host. Each opens its own error frame, takes
// the art it works on as a snapshot (an art set, disposed on every path out)
// and tests every art for validity before it touches it, since an earlier
// step of the same pass may have disposed it.
#include "tools/host_art_operations.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/path_geometry.h"
#include "shell/art_access.h"
#include "shell/art_sets.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::LayerHandle;

// Expand flags: plug-in art, symbol instances, with the host's progress.
constexpr int32_t kExpandFlags = 0x8041;
constexpr int32_t kExpandSteps = 255;

// Dialog status the offset action is played with.
constexpr int32_t kActionDialogStatus = 3;

// Width of a numbered layer title, terminator included.
constexpr size_t kNumberedTitleWidth = 256;

// Four-character keys of the offset action's parameters.
constexpr uint32_t Key(const char (&text)[5]) {
    // Packs the first character into the highest byte: "ofst" becomes 0x6F667374. The casts to
    // unsigned char keep a character above 0x7F from spreading its sign bits over the others. The
    // parameter type accepts only literals of exactly four characters.
    return (static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}

// The art of any of the types, selected only or all, in set order.
std::vector<ArtHandle> ArtOfTypes(std::initializer_list<int16_t> types, int32_t selectedOnly) {
    std::vector<hostsdk::MatchingArtSpec> specs;
    for (int16_t type : types) {
        // With selectedOnly the selected bit is both the mask and the value wanted; a mask of 0
        // puts no condition on the attributes.
        specs.push_back(selectedOnly != 0 ? hostsdk::MatchingArtSpec{type, hostsdk::kArtSelected, hostsdk::kArtSelected}
                                          : hostsdk::MatchingArtSpec{type, 0, 0});
    }
    return ArtOfSet([&](hostsdk::ArtSetHandle set) {
        return sAIArtSet->MatchingArtSet(specs.data(), static_cast<int16_t>(specs.size()), set);
    });
}

// The art below root in depth-first paint order, root excluded.
std::vector<ArtHandle> ArtBelow(ArtHandle root) {
    // Depth first: each art followed by what lies inside it.
    std::vector<ArtHandle> below;
    // An explicit stack replaces recursion, so deep nesting costs heap and not call stack. The
    // list is complete before the caller changes any art.
    std::vector<ArtHandle> stack{root};
    while (!stack.empty()) {
        ArtHandle art = stack.back();
        stack.pop_back();
        if (art != root) below.push_back(art);
        std::vector<ArtHandle> children;
        for (ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child)) {
            children.push_back(child);
        }
        // Pushed in reverse so that the first child is popped first. For a root holding A (with A1
        // inside) and B, the stack takes B, then A, and the result is A, A1, B.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return below;
}

// Changes only the bits in mask, on the root and on everything below it; a value of 0 clears them.
// It raises on failure, so it belongs inside an error frame.
void SetAttrOnTree(ArtHandle root, int32_t mask, int32_t value) {
    RaiseIfError(sAIArt->SetArtUserAttr(root, mask, value));
    for (ArtHandle art : ArtBelow(root)) RaiseIfError(sAIArt->SetArtUserAttr(art, mask, value));
}

bool GroupClipped(ArtHandle group) {
    bool clipped = false;
    RaiseIfError(sAIGroup->GetGroupClipped(group, &clipped));
    return clipped;
}

// Stand-in for the host's merge of the selection, which applies clipping.
// The host's pathfinder is not reached from here: a clip group that would
// need it ends the preparation with a clear error rather than be cut
// unclipped.
void MergeSelectedClipGroup() { RaiseIfError(FunctionNotSupport); }

// Pass 1: only the outermost clipping of each clip group stays.
void ReleaseNestedClipping(int32_t selectedOnly) {
    for (ArtHandle group : ArtOfTypes({hostsdk::kGroupArt}, selectedOnly)) {
        // A nested group already released in an outer group's turn now reads as unclipped and is
        // passed over.
        if (!sAIArt->ValidArt(group) || !GroupClipped(group)) continue;
        // Once set, this stays set to the end of the walk. Clipping paths met before the first
        // nested clip group, such as the outer group's own when it comes first, keep their clip
        // flag; those met after it lose theirs.
        bool releasing = false;
        for (ArtHandle art : ArtBelow(group)) {
            const int16_t type = ArtTypeOf(art);
            if (type == hostsdk::kGroupArt && GroupClipped(art)) {
                RaiseIfError(sAIGroup->SetGroupClipped(art, false));
                releasing = true;
            } else if (releasing && type == hostsdk::kPathArt) {
                hostsdk::PathStyle style{};
                RaiseIfError(sAIPathStyle->GetPathStyle(art, &style));
                if (style.clip) {
                    style.clip = false;
                    RaiseIfError(sAIPathStyle->SetPathStyle(art, &style));
                }
            }
        }
    }
}

// Pass 2: the visible paint of a clipping path survives outside its group.
void SplitPaintedClippingPaths(int32_t selectedOnly) {
    // The list is taken before any copy is made, so the copies added below are not visited by this
    // loop.
    for (ArtHandle path : ArtOfTypes({hostsdk::kPathArt}, selectedOnly)) {
        if (!sAIArt->ValidArt(path) || !IsArtVisible(path)) continue;
        hostsdk::PathStyle style{};
        RaiseIfError(sAIPathStyle->GetPathStyle(path, &style));
        // Only a clipping path that also paints is split. After a split the path has no paint
        // left, so a second run passes over it.
        if (!style.clip || (!style.fillPaint && !style.strokePaint)) continue;
        ArtHandle parent = ParentOf(path);
        if (parent == nullptr) continue;
        if (style.fillPaint) {
            ArtHandle copy = nullptr;
            // The copy is placed relative to the parent and not to the path, which takes it out of
            // the group. The fill goes below the group and the stroke above it, so the group's
            // content stays between the two, as paint order requires.
            RaiseIfError(sAIArt->DuplicateArt(path, hostsdk::kPlaceBelow, parent, &copy));
            // Both copies start from the style as read, so that style must not be changed until
            // the two are made.
            hostsdk::PathStyle fill = style;
            fill.strokePaint = false;
            fill.clip = false;
            RaiseIfError(sAIPathStyle->SetPathStyle(copy, &fill));
        }
        if (style.strokePaint) {
            ArtHandle copy = nullptr;
            RaiseIfError(sAIArt->DuplicateArt(path, hostsdk::kPlaceAbove, parent, &copy));
            hostsdk::PathStyle stroke = style;
            stroke.fillPaint = false;
            stroke.clip = false;
            RaiseIfError(sAIPathStyle->SetPathStyle(copy, &stroke));
        }
        // The original stays as a pure clipping path; had it kept its paint, the fill and stroke
        // would be there twice. A path with fill and stroke thus ends as three: a fill copy, the
        // clip and a stroke copy.
        style.fillPaint = false;
        style.strokePaint = false;
        RaiseIfError(sAIPathStyle->SetPathStyle(path, &style));
    }
}

// Pass 3: redundant nesting removed and clip groups resolved.
void FlattenGroups(int32_t selectedOnly) {
    for (ArtHandle group : ArtOfTypes({hostsdk::kGroupArt}, selectedOnly)) {
        if (!sAIArt->ValidArt(group) || !IsArtVisible(group)) continue;
        ArtHandle parent = ParentOf(group);
        ArtHandle first = FirstChildOf(group);
        // An empty group has nothing to lift out or merge and stays as it is.
        if (parent != nullptr && first == nullptr) continue;
        // A group whose only child is an unclipped group adds no structure, so the child takes its
        // place. An outer group holding one inner group with two paths becomes just the inner
        // group with its two paths.
        if (parent != nullptr && NextSiblingOf(first) == nullptr && ArtTypeOf(first) == hostsdk::kGroupArt &&
            !GroupClipped(first)) {
            // The child must leave before the group is disposed, or it would go with it.
            RaiseIfError(sAIArt->ReorderArt(first, hostsdk::kPlaceAbove, group));
            RaiseIfError(sAIArt->DisposeArt(group));
            continue;
        }
        // Reached by groups that were not collapsed. A clipped one raises here, which ends the
        // loop and the whole preparation.
        if (GroupClipped(group)) MergeSelectedClipGroup();
    }
}

}  // namespace

hostsdk::MessageData NewHostMessageHeader() { return hostsdk::MessageData{0, nullptr, nullptr, nullptr}; }

// Finds the menu item by its exact name and sends a message with the given caller and selector to
// the plug-in that owns it, as the host would on a menu choice. The answer is an error code,
// FileNotFound when no item has the name.
int32_t InvokeHostMenuCommand(const char* name, const char* caller, const char* selector) {
    return CatchErrors([&] {
        hostsdk::MenuMessage message{NewHostMessageHeader(), nullptr};
        int32_t count = 0;
        RaiseIfError(sAIMenu->CountMenuItems(&count));
        hostsdk::MenuItemHandle found = nullptr;
        // The loop stops at the first match. A null name matches nothing and so ends in
        // FileNotFound.
        for (int32_t i = 0; i < count && found == nullptr; ++i) {
            hostsdk::MenuItemHandle item = nullptr;
            RaiseIfError(sAIMenu->GetNthMenuItem(i, &item));
            const char* itemName = nullptr;
            RaiseIfError(sAIMenu->GetMenuItemName(item, &itemName));
            if (itemName != nullptr && name != nullptr && std::strcmp(itemName, name) == 0) found = item;
        }
        if (found == nullptr) RaiseIfError(FileNotFound);
        hostsdk::PluginRef owner = nullptr;
        RaiseIfError(sAIMenu->GetMenuItemPlugin(found, &owner));
        message.menuItem = found;
        // Fills the header for the owner; EmptyMessageData below is its counterpart and must
        // follow whatever the send returns.
        RaiseIfError(sSPInterface->SetupMessageData(owner, &message.d));
        int32_t result = 0;
        // The code is kept and not raised yet, so the message data is emptied first.
        const hostsdk::HostError sent = sSPInterface->SendMessage(owner, caller, selector, &message, &result);
        sSPInterface->EmptyMessageData(owner, &message.d);
        // A failed delivery is reported ahead of the plug-in's own result, which counts only once
        // the message has arrived.
        RaiseIfError(sent);
        RaiseIfError(result);
    });
}

// Gives the new layer the lowest number from 1 up that makes its title unique. With Cut1 and Cut3
// in use, a base title of Cut gives Cut2.
int32_t NewNumberedLayer(const char* baseTitle, int32_t aboveAll, LayerHandle* layer) {
    return CatchErrors([&] {
        // Cleared first and set only as the last step, so the caller sees null after any failure.
        if (layer != nullptr) *layer = nullptr;
        if (baseTitle == nullptr || layer == nullptr) RaiseIfError(hostsdk::kBadParameterError);
        // Every title in use, sublayers included.
        std::vector<std::vector<char>> titles;
        // Layers still to be read: the top-level ones first, then the children of each layer as it
        // is taken off. The order does not matter, as only the set of titles is used.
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
            std::vector<char> title(kNumberedTitleWidth, '\0');
            RaiseIfError(sAILayer->GetLayerTitle(current, title.data(), title.size()));
            titles.push_back(std::move(title));
            LayerHandle child = nullptr;
            RaiseIfError(sAILayer->GetLayerFirstChild(current, &child));
            while (child != nullptr) {
                pending.push_back(child);
                // The same variable is input and output, which steps to the next sibling until
                // null.
                RaiseIfError(sAILayer->GetNextLayer(child, &child));
            }
        }
        char candidate[kNumberedTitleWidth];
        for (int n = 1;; ++n) {
            std::snprintf(candidate, sizeof candidate, "%s%d", baseTitle, n);
            bool used = false;
            for (const auto& title : titles) used = used || std::strcmp(title.data(), candidate) == 0;
            if (!used) break;
        }
        LayerHandle made = nullptr;
        // Inserted only after the number is chosen, so the new layer's own title plays no part in
        // the search.
        RaiseIfError(sAILayer->InsertLayer(nullptr, aboveAll != 0 ? hostsdk::kPlaceAboveAll : hostsdk::kPlaceBelowAll,
                                           &made));
        RaiseIfError(sAILayer->SetLayerTitle(made, candidate));
        RaiseIfError(sAILayer->SetLayerVisible(made, true));
        // The layer shows on screen but is left out of printing.
        RaiseIfError(sAILayer->SetLayerPrintable(made, false));
        *layer = made;
    });
}

// Resets each visible art to the normal blending mode and then expands its style. Hidden art is
// left alone, and so is art disposed by an earlier expansion in this loop.
int32_t ExpandArtStyles(int32_t selectedOnly) {
    return CatchErrors([&] {
        for (ArtHandle art : ArtOfTypes({hostsdk::kAnyArt}, selectedOnly)) {
            if (!sAIArt->ValidArt(art) || !IsArtVisible(art)) continue;
            int16_t mode = hostsdk::kNormalBlendMode;
            RaiseIfError(sAIBlendStyle->GetBlendingMode(art, &mode));
            // The mode is written only when it differs, so art that is already normal is not
            // modified.
            if (mode != hostsdk::kNormalBlendMode)
                RaiseIfError(sAIBlendStyle->SetBlendingMode(art, hostsdk::kNormalBlendMode));
            hostsdk::ArtStyleHandle style = nullptr;
            RaiseIfError(sAIArtStyle->GetArtStyle(art, &style));
            if (style != nullptr) sAIArtStyle->ExpandArtStyle(art);  // a failed expansion leaves the art as it is
        }
    });
}

int32_t ExpandPluginAndSymbolArt(int32_t selectedOnly, int32_t* count) {
    // Set before the error frame opens, so the count is defined even when the search for art
    // fails. A null pointer is reported inside the frame as a bad parameter.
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
                // Both trees of the plug-in art, the edit art and the result art, are unlocked
                // throughout before Expand is called; either may be absent.
                if (edit != nullptr) SetAttrOnTree(edit, hostsdk::kArtLocked, 0);
                RaiseIfError(sAIPluginGroup->GetPluginArtResultArt(art, &result));
                if (result != nullptr) SetAttrOnTree(result, hostsdk::kArtLocked, 0);
            } else {
                ArtHandle inserted = nullptr;
                // The instance is replaced by ordinary art and then disposed, so from here on only
                // the inserted art may be used. That is why target is switched to it.
                RaiseIfError(sAISymbol->BreakLinkToSymbol(art, &inserted));
                RaiseIfError(sAIArt->DisposeArt(art));
                SetAttrOnTree(inserted, hostsdk::kArtLocked, 0);
                target = inserted;
            }
            RaiseIfError(sAIExpand->Expand(target, kExpandFlags, kExpandSteps));
            // Counted after the expansion succeeded: if the third art fails, the count stays at 2.
            ++*count;
        }
    });
}

int32_t ConvertTextToOutlines(int32_t selectedOnly) {
    return CatchErrors([&] {
        for (ArtHandle art : ArtOfTypes({hostsdk::kTextArt, hostsdk::kLegacyTextArt}, selectedOnly)) {
            if (!sAIArt->ValidArt(art) || !IsArtVisible(art)) continue;
            ArtHandle frame = art;
            // Legacy text has to become a native text frame first, since outlines are made from a
            // frame; native text is used directly.
            if (ArtTypeOf(art) == hostsdk::kLegacyTextArt)
                RaiseIfError(sAILegacyTextConversion->ConvertToNative(art, &frame));
            ArtHandle outline = nullptr;
            RaiseIfError(sAITextFrame->CreateOutline(frame, &outline));
            RaiseIfError(sAIArt->DisposeArt(frame));
            // With selectedOnly the outlines are marked selected throughout, so a later pass over
            // the selection finds them in place of the text. Otherwise the selected bit is
            // cleared.
            SetAttrOnTree(outline, hostsdk::kArtSelected, selectedOnly != 0 ? hostsdk::kArtSelected : 0);
        }
    });
}

int32_t SplitFillStrokeAndFlattenClipGroups(int32_t selectedOnly) {
    return CatchErrors([&] {
        // The order matters. Paths released here no longer clip, so the second pass does not split
        // them, and groups released here count as unclipped when the third pass looks for nesting
        // to remove. Each pass collects its art anew and so sees what the one before left.
        ReleaseNestedClipping(selectedOnly);
        SplitPaintedClippingPaths(selectedOnly);
        FlattenGroups(selectedOnly);
    });
}

// Art is visible when its layer is visible and neither it nor any art around it is hidden. Host
// errors are raised and not returned, so callers need an error frame of their own.
bool IsArtVisible(ArtHandle art) {
    const LayerHandle layer = LayerOf(art);
    bool visible = false;
    RaiseIfError(sAILayer->GetLayerVisible(layer, &visible));
    if (!visible) return false;
    // Starts at the art itself and climbs to the outermost parent; one hidden ancestor is enough.
    for (ArtHandle current = art; current != nullptr; current = ParentOf(current)) {
        if (UserAttrOf(current, hostsdk::kArtHidden) != 0) return false;
    }
    return true;
}

int32_t OffsetSelection(float offset, const char* joinKey, float miterLimit) {
    return CatchErrors([&] {
        // Comes before the loop, which reads each path's direction to decide whether it may
        // collapse.
        RaiseIfError(SetPathDirections(0));
        // An offset of exactly 0 is replaced by a tiny outward-signed one, so the tests below and
        // the action always get a nonzero distance.
        if (offset == 0.0f) offset = 0.001f;
        // A path the offset would collapse is not handed to the host.
        const float magnitude = offset < 0 ? -offset : offset;
        for (ArtHandle path : ArtOfTypes({hostsdk::kPathArt}, 1)) {
            if (!sAIArt->ValidArt(path)) continue;
            const bool clockwise = IsClockwise(path);
            // Only a counter-clockwise path with a positive offset, or a clockwise one with a
            // negative offset, is a candidate for removal; the other two pairings go on to the
            // host whatever their size.
            if (!((offset > 0 && !clockwise) || (offset < 0 && clockwise))) continue;
            hostsdk::RealRect bounds{};
            RaiseIfError(sAIArt->GetArtBounds(path, &bounds));
            // Both sides must be no longer than the distance. At an offset of -5, a clockwise path
            // of 4 x 5 is disposed, while one of 4 x 6 stays.
            if (bounds.right - bounds.left <= magnitude && bounds.top - bounds.bottom <= magnitude)
                RaiseIfError(sAIArt->DisposeArt(path));
        }
        // 1 is the join for a null key and for any key other than the two compared below.
        int32_t join = 1;
        if (joinKey != nullptr && std::strcmp(joinKey, "<kMiterJoinType>") == 0) join = 2;
        if (joinKey != nullptr && std::strcmp(joinKey, "<kRoundJoinType>") == 0) join = 0;
        hostsdk::ActionParameters parameters{};
        parameters.count = 3;
        // A real parameter carries its value in the third place and an integer one in the fourth;
        // the unused place is 0.
        parameters.values[0] = {Key("ofst"), hostsdk::kActionRealValue, offset, 0};
        parameters.values[1] = {Key("mitr"), hostsdk::kActionRealValue, miterLimit, 0};
        parameters.values[2] = {Key("jntp"), hostsdk::kActionIntegerValue, 0, join};
        // Played last, once the collapsing paths are gone from the selection. The miter limit is
        // passed along for every join.
        RaiseIfError(sAIActionManager->PlayActionEvent("ai_plugin_offset", kActionDialogStatus, &parameters));
    });
}

}  // namespace plexant
