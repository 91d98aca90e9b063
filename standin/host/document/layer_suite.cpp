// "AI Layer Suite" over the current document: its layers' order, titles,
// states and colours, sublayers and the current layer. Layer handles carry the
// document's generation-checked ids, so a handle of a deleted layer answers
// kBadParameterError, never touches freed data.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "art_handles.h"
#include "document.h"
#include "host/runtime/host_state.h"
#include "room.h"

namespace standin {
namespace {

using hostsdk::HostError;
using hostsdk::kBadParameterError;
using hostsdk::kNoError;

using detail::ToHandle;
using detail::ToHandleL;
using detail::ToIdL;

// Lookup for functions that only read a layer or check its handle. Null means the handle names no
// layer, which callers answer with kBadParameterError.
const Layer* FindL(hostsdk::LayerHandle layer) { return detail::ReadLayerOf(layer); }
// Lookup for functions that write through the pointer. DeleteLayer and SetCurrentLayer use FindL
// instead, because they act on the document by id.
Layer* EditL(hostsdk::LayerHandle layer) { return detail::FindLayerOf(layer); }
HostError CopyOut(const std::string& text, char* buffer, size_t size) { return detail::CopyText(text, buffer, size); }

HostError CountLayers(int32_t* count) {
    // Here and in the other getters the result is cleared before STANDIN_ENTER, so the caller
    // finds a defined value on every early return.
    if (count) *count = 0;
    STANDIN_ENTER("AI Layer Suite.CountLayers");
    if (count == nullptr) return kBadParameterError;
    *count = CurrentDocument().LayerCount();
    return kNoError;
}

HostError GetNthLayer(int32_t index, hostsdk::LayerHandle* layer) {
    if (layer) *layer = nullptr;
    STANDIN_ENTER("AI Layer Suite.GetNthLayer");
    if (layer == nullptr) return kBadParameterError;
    // Only top-level layers are counted, index 0 being the topmost, where InsertLayer puts
    // kPlaceAboveAll. An id of 0 means there is no layer at that index.
    const LayerId id = CurrentDocument().NthLayer(index);
    if (id == 0) return kBadParameterError;
    *layer = ToHandleL(id);
    return kNoError;
}

HostError GetLayerTitle(hostsdk::LayerHandle layer, char* title, size_t size) {
    // Even the empty title needs one byte for its terminator, hence the test of size.
    if (title && size) title[0] = '\0';
    STANDIN_ENTER("AI Layer Suite.GetLayerTitle");
    const Layer* l = FindL(layer);
    if (l == nullptr) return kBadParameterError;
    return CopyOut(l->title, title, size);
}

HostError SetLayerTitle(hostsdk::LayerHandle layer, const char* title) {
    STANDIN_ENTER("AI Layer Suite.SetLayerTitle");
    Layer* l = EditL(layer);
    if (l == nullptr || title == nullptr) return kBadParameterError;
    // Titles are not checked for duplicates, so several layers may share one; a new layer starts
    // with an empty title.
    l->title = title;
    return kNoError;
}

// A flag of a layer, read or written for the suite function `name`; `inverted`
// where the suite's sense is the flag's opposite. The helpers' callers each
// pass their own call site.
HostError LayerFlag(detail::CallSite& site, const char* name, hostsdk::LayerHandle layer, bool* out, bool Layer::*flag,
                    bool inverted) {
    // The flag is chosen by a pointer to member, so one body serves all the getters. Comparing
    // with inverted flips the value when inverted is true: locked true reads as editable false.
    if (out) *out = false;
    STANDIN_ENTER_AT(site, name);
    const Layer* l = FindL(layer);
    if (l == nullptr || out == nullptr) return kBadParameterError;
    *out = (l->*flag) != inverted;
    return kNoError;
}

HostError SetLayerFlag(detail::CallSite& site, const char* name, hostsdk::LayerHandle layer, bool value,
                       bool Layer::*flag, bool inverted) {
    STANDIN_ENTER_AT(site, name);
    Layer* l = EditL(layer);
    if (l == nullptr) return kBadParameterError;
    // The same comparison undoes the getter's flip, so a value written reads back unchanged:
    // editable true with inverted true stores locked as false.
    l->*flag = value != inverted;
    return kNoError;
}

HostError GetLayerVisible(hostsdk::LayerHandle layer, bool* visible) {
    return LayerFlag(STANDIN_CALL_SITE(), "AI Layer Suite.GetLayerVisible", layer, visible, &Layer::visible, false);
}
HostError SetLayerVisible(hostsdk::LayerHandle layer, bool visible) {
    return SetLayerFlag(STANDIN_CALL_SITE(), "AI Layer Suite.SetLayerVisible", layer, visible, &Layer::visible, false);
}

// The paint order decides whether the reference matters: the two whole-document placements ignore
// it, so it may be null there, while the other four reject a handle that names no layer. An
// unknown order is refused before anything is made.
HostError InsertLayer(hostsdk::LayerHandle reference, int16_t paintOrder, hostsdk::LayerHandle* layer) {
    if (layer) *layer = nullptr;
    STANDIN_ENTER("AI Layer Suite.InsertLayer");
    if (layer == nullptr) return kBadParameterError;
    Document& doc = CurrentDocument();
    LayerId made = 0;
    if (paintOrder == hostsdk::kPlaceAboveAll) {
        made = doc.InsertLayer(0, "");
    } else if (paintOrder == hostsdk::kPlaceBelowAll) {
        // LayerCount is one past the last index, so the new layer goes below all the others.
        made = doc.InsertLayer(doc.LayerCount(), "");
    } else if (paintOrder == hostsdk::kPlaceInsideOnTop || paintOrder == hostsdk::kPlaceInsideOnBottom) {
        if (FindL(reference) == nullptr) return kBadParameterError;
        made = doc.InsertSublayer(ToIdL(reference), paintOrder == hostsdk::kPlaceInsideOnTop, "");
    } else if (paintOrder == hostsdk::kPlaceAbove || paintOrder == hostsdk::kPlaceBelow) {
        const Layer* ref = FindL(reference);
        if (ref == nullptr) return kBadParameterError;
        const bool above = paintOrder == hostsdk::kPlaceAbove;
        // Top-level layers are ordered by index, sublayers by the place of their root art in the
        // parent's tree, so the two cases need different steps.
        if (ref->parent == 0) {
            // The search has no bound of its own: it ends because the reference is a live layer
            // without a parent and so is among the top-level ones. With the reference at index 2,
            // above inserts at 2 and pushes it to 3, while below inserts at 3.
            int index = 0;
            while (doc.NthLayer(index) != ToIdL(reference)) ++index;
            made = doc.InsertLayer(above ? index : index + 1, "");
        } else {
            // The root's id is taken before the insertion, since adding a layer may move the layer
            // storage and ref must not be used after that.
            const ArtId refRoot = ref->root;
            // The sublayer is made on top of the parent first, as InsertSublayer offers only top
            // or bottom; moving its root next to the reference's root then gives it its final
            // position.
            made = doc.InsertSublayer(ref->parent, true, "");
            doc.MoveArt(doc.GetLayer(made)->root, above ? Document::Place::Above : Document::Place::Below, refRoot);
        }
    } else {
        return kBadParameterError;
    }
    *layer = ToHandleL(made);
    return kNoError;
}

// The answer is the layer's root art itself, not the first child inside it, so an empty layer
// still yields a handle.
HostError GetFirstArtOfLayer(hostsdk::LayerHandle layer, hostsdk::ArtHandle* group) {
    if (group) *group = nullptr;
    STANDIN_ENTER("AI Layer Suite.GetFirstArtOfLayer");
    const Layer* l = FindL(layer);
    if (l == nullptr || group == nullptr) return kBadParameterError;
    *group = ToHandle(l->root);
    return kNoError;
}

// The array holds red, green and blue in that order, which SetLayerColor has to keep to as well.
HostError GetLayerColor(hostsdk::LayerHandle layer, hostsdk::LayerColor* color) {
    if (color) *color = hostsdk::LayerColor{};
    STANDIN_ENTER("AI Layer Suite.GetLayerColor");
    const Layer* l = FindL(layer);
    if (l == nullptr || color == nullptr) return kBadParameterError;
    *color = hostsdk::LayerColor{l->color[0], l->color[1], l->color[2]};
    return kNoError;
}

HostError SetLayerColor(hostsdk::LayerHandle layer, const hostsdk::LayerColor* color) {
    STANDIN_ENTER("AI Layer Suite.SetLayerColor");
    Layer* l = EditL(layer);
    if (l == nullptr || color == nullptr) return kBadParameterError;
    l->color[0] = color->red;
    l->color[1] = color->green;
    l->color[2] = color->blue;
    return kNoError;
}

HostError GetLayerEditable(hostsdk::LayerHandle layer, bool* editable) {
    // The layer stores locked, the suite speaks of editable: the final true asks for the opposite.
    // The setter must pass the same, or a value written would read back reversed.
    return LayerFlag(STANDIN_CALL_SITE(), "AI Layer Suite.GetLayerEditable", layer, editable, &Layer::locked, true);
}
HostError SetLayerEditable(hostsdk::LayerHandle layer, bool editable) {
    return SetLayerFlag(STANDIN_CALL_SITE(), "AI Layer Suite.SetLayerEditable", layer, editable, &Layer::locked, true);
}
HostError GetLayerPrintable(hostsdk::LayerHandle layer, bool* printable) {
    return LayerFlag(STANDIN_CALL_SITE(), "AI Layer Suite.GetLayerPrintable", layer, printable, &Layer::printable,
                     false);
}
HostError SetLayerPrintable(hostsdk::LayerHandle layer, bool printable) {
    return SetLayerFlag(STANDIN_CALL_SITE(), "AI Layer Suite.SetLayerPrintable", layer, printable, &Layer::printable,
                        false);
}

HostError DeleteLayer(hostsdk::LayerHandle layer) {
    STANDIN_ENTER("AI Layer Suite.DeleteLayer");
    // DisposeLayer takes an id, so the handle is checked first and a stale one is reported as an
    // error.
    if (FindL(layer) == nullptr) return kBadParameterError;
    CurrentDocument().DisposeLayer(ToIdL(layer));
    return kNoError;
}

// A top-level layer has parent id 0 and answers a null handle with kNoError, so callers tell it
// from a bad handle by the return code.
HostError GetLayerParent(hostsdk::LayerHandle layer, hostsdk::LayerHandle* parent) {
    if (parent) *parent = nullptr;
    STANDIN_ENTER("AI Layer Suite.GetLayerParent");
    const Layer* l = FindL(layer);
    if (l == nullptr || parent == nullptr) return kBadParameterError;
    *parent = l->parent == 0 ? nullptr : ToHandleL(l->parent);
    return kNoError;
}

HostError GetLayerFirstChild(hostsdk::LayerHandle layer, hostsdk::LayerHandle* child) {
    if (child) *child = nullptr;
    STANDIN_ENTER("AI Layer Suite.GetLayerFirstChild");
    if (FindL(layer) == nullptr || child == nullptr) return kBadParameterError;
    // The list comes in the document's sublayer order; its front is the first child, and an empty
    // list leaves a null handle with kNoError.
    const std::vector<LayerId> subs = CurrentDocument().Sublayers(ToIdL(layer));
    *child = subs.empty() ? nullptr : ToHandleL(subs.front());
    return kNoError;
}

// Steps within one level only, never into sublayers or up to the parent. The level's list is built
// anew on each call, so a full walk over n layers takes time in the order of n squared.
HostError GetNextLayer(hostsdk::LayerHandle layer, hostsdk::LayerHandle* next) {
    if (next) *next = nullptr;
    STANDIN_ENTER("AI Layer Suite.GetNextLayer");
    const Layer* l = FindL(layer);
    if (l == nullptr || next == nullptr) return kBadParameterError;
    const Document& doc = CurrentDocument();
    std::vector<LayerId> level;
    if (l->parent == 0) {
        for (int i = 0; i < doc.LayerCount(); ++i) level.push_back(doc.NthLayer(i));
    } else {
        level = doc.Sublayers(l->parent);
    }
    auto it = std::find(level.begin(), level.end(), ToIdL(layer));
    // The step forward happens only once the layer is found, so the iterator never passes the end.
    // After the last layer next stays null and the call still succeeds, which ends a caller's
    // loop.
    if (it != level.end() && ++it != level.end()) *next = ToHandleL(*it);
    return kNoError;
}

HostError GetCurrentLayer(hostsdk::LayerHandle* layer) {
    if (layer) *layer = nullptr;
    STANDIN_ENTER("AI Layer Suite.GetCurrentLayer");
    if (layer == nullptr) return kBadParameterError;
    // Reading goes through the CurrentLayer method while SetCurrentLayer writes the field
    // directly; 0 is reported as having no document.
    const LayerId current = CurrentDocument().CurrentLayer();
    if (current == 0) return hostsdk::kNoDocumentError;
    *layer = ToHandleL(current);
    return kNoError;
}

HostError SetCurrentLayer(hostsdk::LayerHandle layer) {
    STANDIN_ENTER("AI Layer Suite.SetCurrentLayer");
    if (FindL(layer) == nullptr) return kBadParameterError;
    // The field takes an id, not a pointer, and only after the handle was found to name a layer. A
    // sublayer is accepted too.
    CurrentDocument().currentLayer = ToIdL(layer);
    return kNoError;
}

// A title that no layer has is not an error: the handle stays null and the call returns kNoError,
// so callers must test the handle. The output comes first here, unlike in the other getters.
HostError GetLayerByTitle(hostsdk::LayerHandle* layer, const char* title) {
    if (layer) *layer = nullptr;
    STANDIN_ENTER("AI Layer Suite.GetLayerByTitle");
    if (layer == nullptr || title == nullptr) return kBadParameterError;
    const LayerId found = CurrentDocument().FindLayer(title);
    if (found != 0) *layer = ToHandleL(found);
    return kNoError;
}

HostError GetLayerPreview(hostsdk::LayerHandle layer, bool* value) {
    return LayerFlag(STANDIN_CALL_SITE(), "AI Layer Suite.GetLayerPreview", layer, value, &Layer::preview, false);
}
HostError SetLayerPreview(hostsdk::LayerHandle layer, bool value) {
    return SetLayerFlag(STANDIN_CALL_SITE(), "AI Layer Suite.SetLayerPreview", layer, value, &Layer::preview, false);
}
HostError GetLayerIsTemplate(hostsdk::LayerHandle layer, bool* value) {
    return LayerFlag(STANDIN_CALL_SITE(), "AI Layer Suite.GetLayerIsTemplate", layer, value, &Layer::isTemplate, false);
}
HostError SetLayerIsTemplate(hostsdk::LayerHandle layer, bool value) {
    return SetLayerFlag(STANDIN_CALL_SITE(), "AI Layer Suite.SetLayerIsTemplate", layer, value, &Layer::isTemplate,
                        false);
}

// The entries are matched to the record's members by position. Many share a signature, such as
// GetLayerVisible and GetLayerPrintable, so swapping two of them would compile and silently answer
// with the wrong flag.
constexpr hostsdk::AILayerSuite kLayerSuite{CountLayers,        GetNthLayer,       GetLayerTitle,    SetLayerTitle,
                                            GetLayerVisible,    SetLayerVisible,   InsertLayer,      GetFirstArtOfLayer,
                                            GetLayerColor,      SetLayerColor,     GetLayerEditable, SetLayerEditable,
                                            GetLayerPrintable,  SetLayerPrintable, DeleteLayer,      GetLayerParent,
                                            GetLayerFirstChild, GetNextLayer,      GetCurrentLayer,  SetCurrentLayer,
                                            GetLayerByTitle,    GetLayerPreview,   SetLayerPreview,  GetLayerIsTemplate,
                                            SetLayerIsTemplate};

}  // namespace

namespace detail {
// The record has static storage, so the pointer stays valid for the whole run and is the same on
// each call.
const hostsdk::AILayerSuite* LayerSuiteRecord() { return &kLayerSuite; }
}  // namespace detail

}  // namespace standin
