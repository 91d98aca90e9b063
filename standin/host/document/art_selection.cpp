// The user's view of art that the art-side suites share: its user attributes
// and the selection by the host's rule, the shapes of the selection, where art
// lies in the paint order, and the art that matches the Matching Art specs.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "art_handles.h"
#include "document.h"
#include "room.h"

namespace standin::detail {

// ---- The selection -------------------------------------------------------------------
//
// Art keeps a selected flag of its own, which the suite sets and clears for
// that art alone. The host reads a container as selected in part while any
// art inside it is selected, and as fully selected when it and all it holds
// are. A layer's group is selected by its own flag only.

namespace {

bool IsLayerGroup(const Art& art) { return art.ownsLayer != 0; }

// Whether any art inside carries the flag (sublayers are their own).
bool HoldsSelection(const Document& doc, ArtId id) {
    for (ArtId child = doc.FirstChild(id); child != 0; child = doc.NextSibling(child)) {
        const Art* art = doc.GetArt(child);
        if (IsLayerGroup(*art)) continue;
        if ((art->attributes & kArtSelected) || HoldsSelection(doc, child)) return true;
    }
    return false;
}

// SelectionStates' walk: each art entered in walk order before its
// children, its state known once they are.
struct SelectionWalk {
    const Document& doc;
    std::vector<SelectionState>* out;
    // Whether art holds selected art: (selected, fully selected).
    std::pair<bool, bool> Visit(ArtId id) {
        const Art* art = doc.GetArt(id);
        const size_t at = out->size();
        out->push_back(SelectionState{id, false, false});
        const bool own = (art->attributes & kArtSelected) != 0;
        bool any = false, all = true;
        for (ArtId child = doc.FirstChild(id); child != 0; child = doc.NextSibling(child)) {
            const auto [selected, full] = Visit(child);
            if (IsLayerGroup(*doc.GetArt(child))) continue;
            any = any || selected;
            all = all && full;
        }
        (*out)[at].selected = own || (!IsLayerGroup(*art) && any);
        (*out)[at].full = own && all;
        return {(*out)[at].selected, (*out)[at].full};
    }
};

}  // namespace

std::vector<SelectionState> SelectionStates(const Document& doc, ArtId root) {
    std::vector<SelectionState> out;
    SelectionWalk walk{doc, &out};
    for (ArtId child = doc.FirstChild(root); child != 0; child = doc.NextSibling(child)) walk.Visit(child);
    return out;
}

void SelectWithAllItHolds(Document& doc) {
    std::vector<std::pair<ArtId, bool>> pending;  // art, selected by a container around it
    for (int i = 0; i < doc.LayerCount(); ++i) pending.emplace_back(doc.GetLayer(doc.NthLayer(i))->root, false);
    while (!pending.empty()) {
        const auto [id, carried] = pending.back();
        pending.pop_back();
        const Art* art = std::as_const(doc).GetArt(id);
        bool selected = false;
        if (!IsLayerGroup(*art)) {
            if (carried && (art->attributes & kArtSelected) == 0) doc.GetArt(id)->attributes |= kArtSelected;
            selected = carried || (art->attributes & kArtSelected) != 0;
        }
        for (ArtId child = doc.FirstChild(id); child != 0; child = doc.NextSibling(child))
            pending.emplace_back(child, selected);
    }
}

uint32_t UserAttributes(const Document& doc, ArtId id, uint32_t wanted) {
    const Art* art = doc.GetArt(id);
    if (art == nullptr) return 0;
    uint32_t attributes =
        art->attributes & ~static_cast<uint32_t>(hostsdk::kArtFullySelected | hostsdk::kArtIsClippingPath);
    if ((art->type == ArtType::Path || art->type == ArtType::CompoundPath) && art->style->clip) {
        attributes |= hostsdk::kArtIsClippingPath;
    }
    // The walks of the art inside, made only for what the caller asks.
    if ((wanted & kArtSelected) != 0 && (attributes & kArtSelected) == 0 && !IsLayerGroup(*art) &&
        HoldsSelection(doc, id)) {
        attributes |= kArtSelected;
    }
    if ((wanted & hostsdk::kArtFullySelected) == 0) return attributes;
    // A selected container is fully selected when all inside it is.
    bool full = (art->attributes & kArtSelected) != 0;
    for (ArtId child = doc.FirstChild(id); full && child != 0; child = doc.NextSibling(child)) {
        full = (UserAttributes(doc, child, hostsdk::kArtFullySelected) & hostsdk::kArtFullySelected) != 0;
    }
    if (full) attributes |= hostsdk::kArtFullySelected;
    return attributes;
}

std::vector<ArtId> SelectedShapes(const Document& doc) {
    std::vector<ArtId> found;  // in the walk's order, a shape again where more of its art is selected
    for (ArtId id : doc.AllArt()) {
        if ((doc.GetArt(id)->attributes & kArtSelected) == 0) continue;
        const ArtId shape = ShapeOf(doc, id);
        if (shape != 0 && (found.empty() || found.back() != shape)) found.push_back(shape);
    }
    // Each shape once, where it was first found.
    std::vector<ArtId> shapes = found;
    std::sort(shapes.begin(), shapes.end());
    shapes.erase(std::unique(shapes.begin(), shapes.end()), shapes.end());
    std::vector<char> taken(shapes.size(), 0);
    std::vector<ArtId> out;
    out.reserve(shapes.size());
    for (ArtId shape : found) {
        const auto k = static_cast<size_t>(std::lower_bound(shapes.begin(), shapes.end(), shape) - shapes.begin());
        if (taken[k] == 0) {
            taken[k] = 1;
            out.push_back(shape);
        }
    }
    return out;
}

// ---- The paint order --------------------------------------------------------------

int16_t ArtOrder(const Document& doc, ArtId a, ArtId b) {
    if (a == b) return hostsdk::kArtOrderUnknown;
    // Each art's chain of ancestors up to its top-level layer, root first.
    auto chain = [&doc](ArtId id) {
        std::vector<ArtId> up;
        for (ArtId at = id; at != 0; at = doc.GetArt(at)->parent) up.push_back(at);
        std::reverse(up.begin(), up.end());
        return up;
    };
    const std::vector<ArtId> ca = chain(a), cb = chain(b);
    size_t common = 0;
    while (common < ca.size() && common < cb.size() && ca[common] == cb[common]) ++common;
    if (common == cb.size()) return hostsdk::kArtOrderInside;    // b is an ancestor of a
    if (common == ca.size()) return hostsdk::kArtOrderAncestor;  // a is an ancestor of b
    if (common == 0) {
        // Different top-level layers: the upper layer is painted after.
        const auto index = [&doc](ArtId root) {
            const LayerId layer = doc.GetArt(root)->layer;
            for (int i = 0; i < doc.LayerCount(); ++i) {
                if (doc.NthLayer(i) == layer) return i;
            }
            return -1;
        };
        const int ia = index(ca[0]), ib = index(cb[0]);
        if (ia < 0 || ib < 0) return hostsdk::kArtOrderUnknown;
        return ia < ib ? hostsdk::kArtOrderAfter : hostsdk::kArtOrderBefore;
    }
    // Siblings under the deepest common ancestor: children are kept top first.
    for (ArtId at = doc.FirstChild(ca[common - 1]); at != 0; at = doc.NextSibling(at)) {
        if (at == ca[common]) return hostsdk::kArtOrderAfter;
        if (at == cb[common]) return hostsdk::kArtOrderBefore;
    }
    return hostsdk::kArtOrderUnknown;
}

// ---- Matching art -----------------------------------------------------------------

std::vector<ArtId> MatchingArt(const hostsdk::MatchingArtSpec* specs, int16_t count) {
    const Document& doc = CurrentDocument();
    std::vector<ArtId> out;
    uint32_t wanted = 0;
    for (int16_t i = 0; i < count; ++i) wanted |= static_cast<uint32_t>(specs[i].whichAttr);
    // Every art in walk order, its selection found in one walk where a spec asks for it.
    std::vector<SelectionState> states;
    if ((wanted & (kArtSelected | hostsdk::kArtFullySelected)) != 0) {
        for (int i = 0; i < doc.LayerCount(); ++i) {
            const std::vector<SelectionState> layer = SelectionStates(doc, doc.GetLayer(doc.NthLayer(i))->root);
            states.insert(states.end(), layer.begin(), layer.end());
        }
    } else {
        for (ArtId id : doc.AllArt()) states.push_back(SelectionState{id, false, false});
    }
    for (const SelectionState& state : states) {
        const ArtId id = state.id;
        const Art* art = doc.GetArt(id);
        if (art->ownsLayer != 0) continue;
        auto attributes = static_cast<int32_t>(UserAttributes(doc, id, 0) & ~kArtSelected);
        if (state.selected) attributes |= static_cast<int32_t>(kArtSelected);
        if (state.full) attributes |= static_cast<int32_t>(hostsdk::kArtFullySelected);
        for (int16_t i = 0; i < count; ++i) {
            const hostsdk::MatchingArtSpec& spec = specs[i];
            const bool typeOk = spec.type == hostsdk::kAnyArt || spec.type == static_cast<int16_t>(art->type);
            if (typeOk && (attributes & spec.whichAttr) == (spec.attr & spec.whichAttr)) {
                out.push_back(id);
                break;
            }
        }
    }
    return out;
}

}  // namespace standin::detail
