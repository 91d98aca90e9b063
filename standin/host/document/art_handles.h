// The document room's art side, which its suites share with the rooms above
// and the tests: handles as the document's ids, art and layers found for
// changing or for reading (with the suites' call prologue, STANDIN_ENTER,
// through host_state.h), the user's view of art (its attributes, whether it
// can be edited, the shapes of the selection, the paint order), and what only
// the room's own suites use (text copies, colours, matching art, the style
// reset).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "document.h"
#include "host/runtime/host_state.h"

namespace standin::detail {

inline hostsdk::ArtHandle ToHandle(ArtId id) {
    return reinterpret_cast<hostsdk::ArtHandle>(static_cast<uintptr_t>(id));
}
inline ArtId ToId(hostsdk::ArtHandle art) { return static_cast<ArtId>(reinterpret_cast<uintptr_t>(art)); }
inline hostsdk::LayerHandle ToHandleL(LayerId id) {
    return reinterpret_cast<hostsdk::LayerHandle>(static_cast<uintptr_t>(id));
}
inline LayerId ToIdL(hostsdk::LayerHandle layer) { return static_cast<LayerId>(reinterpret_cast<uintptr_t>(layer)); }

// For changing art or a layer: the document's open undo record keeps it first.
inline Art* FindArt(hostsdk::ArtHandle art) { return CurrentDocument().GetArt(ToId(art)); }
inline Layer* FindLayerOf(hostsdk::LayerHandle layer) { return CurrentDocument().GetLayer(ToIdL(layer)); }
// For reading only: the undo record keeps nothing.
inline const Art* ReadArt(hostsdk::ArtHandle art) { return std::as_const(CurrentDocument()).GetArt(ToId(art)); }
inline const Layer* ReadLayerOf(hostsdk::LayerHandle layer) {
    return std::as_const(CurrentDocument()).GetLayer(ToIdL(layer));
}

// Copies text with its NUL into a buffer of `size` bytes, cut to fit.
inline hostsdk::HostError CopyText(const std::string& text, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return hostsdk::kBadParameterError;
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return hostsdk::kNoError;
}

// The user attributes as the host answers them, the selection by the host's
// rule: art carries a selected flag of its own, and a container is selected
// in part too while any art inside it carries one; it is fully selected when
// it and all it holds carry it. A layer's group is selected by its own flag
// only. Only the attributes of `wanted` are worked out: without the selection
// among them, the art inside a container is not looked at.
uint32_t UserAttributes(const Document& doc, ArtId id, uint32_t wanted = ~0u);

// The selection of every art below root (a layer's group), in walk order,
// as UserAttributes answers it.
struct SelectionState {
    ArtId id;
    bool selected;  // selected, or a container selected in part
    bool full;      // selected with all it holds
};
std::vector<SelectionState> SelectionStates(const Document& doc, ArtId root);

// Colours between the document and the host's records (style_suites.cpp);
// ColorFromHost is false for a colour the document cannot hold.
hostsdk::Color ColorToHost(const Color& color);
bool ColorFromHost(const hostsdk::Color& color, Color* out);

// Art the user can click and change: it and its ancestors shown and
// unlocked, on visible, unlocked layers.
inline bool UserCanEdit(const Document& doc, ArtId id) {
    for (ArtId at = id; at != 0; at = doc.GetArt(at)->parent) {
        const Art* art = doc.GetArt(at);
        if (art->attributes & (kArtHidden | kArtLocked)) return false;
        const Layer* layer = doc.GetLayer(art->layer);
        if (layer == nullptr || !layer->visible || layer->locked) return false;
    }
    return true;
}

// The shape an art stands for in operations on areas: a path, or a
// compound path for itself and for each of its members; 0 for other art.
inline ArtId ShapeOf(const Document& doc, ArtId id) {
    const Art* art = doc.GetArt(id);
    if (art == nullptr || (art->type != ArtType::Path && art->type != ArtType::CompoundPath)) return 0;
    const Art* parent = doc.GetArt(art->parent);
    return art->type == ArtType::Path && parent != nullptr && parent->type == ArtType::CompoundPath ? art->parent : id;
}

// The shapes of the selected art, front to back, each once.
std::vector<ArtId> SelectedShapes(const Document& doc);

// Where art a lies against art b in the paint order (hostsdk::kArtOrder...).
int16_t ArtOrder(const Document& doc, ArtId a, ArtId b);

// Every art of the document that matches one of the specs, in walk order,
// layer groups left out.
std::vector<ArtId> MatchingArt(const hostsdk::MatchingArtSpec* specs, int16_t count);

// Part of ResetDocumentState: forget the interned paint names.
void ResetStyleSideState();

}  // namespace standin::detail
