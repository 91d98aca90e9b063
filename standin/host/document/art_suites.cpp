// The document's suites (layers, art, paths, tags, art sets) over the current
// document (its control functions for plexhost are in document_control.cpp).
// Handles carry the generation-checked ids of the document, so a handle of
// disposed art or layers answers kBadParameterError, never touches freed data.
// Divisions: art sets and handles; the Layer suite; the Art suite; the Path
// suite; the Tag suite; the Art Set suite; what the other art-side files share
// (attributes, selection, paint order, matching art) and the reset.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string_view>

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
using detail::ToId;
using detail::ToIdL;

// ---- Art sets and handles ---------------------------------------------------------

const Art* Find(hostsdk::ArtHandle art) { return detail::ReadArt(art); }
const Layer* FindL(hostsdk::LayerHandle layer) { return detail::ReadLayerOf(layer); }
Art* Edit(hostsdk::ArtHandle art) { return detail::FindArt(art); }
Layer* EditL(hostsdk::LayerHandle layer) { return detail::FindLayerOf(layer); }
HostError CopyOut(const std::string& text, char* buffer, size_t size) { return detail::CopyText(text, buffer, size); }

// Art sets: ids from a counter, never reused, so a disposed set stays invalid.
struct ArtSets {
    uintptr_t next = 1;
    std::map<uintptr_t, std::vector<ArtId>> live;
};
ArtSets& Sets() {
    static ArtSets sets;
    return sets;
}
std::vector<ArtId>* FindSet(hostsdk::ArtSetHandle set) {
    auto it = Sets().live.find(reinterpret_cast<uintptr_t>(set));
    return it == Sets().live.end() ? nullptr : &it->second;
}


// ---- Layer suite ------------------------------------------------------------------

HostError CountLayers(int32_t* count) {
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
    const LayerId id = CurrentDocument().NthLayer(index);
    if (id == 0) return kBadParameterError;
    *layer = ToHandleL(id);
    return kNoError;
}

HostError GetLayerTitle(hostsdk::LayerHandle layer, char* title, size_t size) {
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
    l->title = title;
    return kNoError;
}

HostError GetLayerVisible(hostsdk::LayerHandle layer, bool* visible) {
    if (visible) *visible = false;
    STANDIN_ENTER("AI Layer Suite.GetLayerVisible");
    const Layer* l = FindL(layer);
    if (l == nullptr || visible == nullptr) return kBadParameterError;
    *visible = l->visible;
    return kNoError;
}

HostError SetLayerVisible(hostsdk::LayerHandle layer, bool visible) {
    STANDIN_ENTER("AI Layer Suite.SetLayerVisible");
    Layer* l = EditL(layer);
    if (l == nullptr) return kBadParameterError;
    l->visible = visible;
    return kNoError;
}

HostError InsertLayer(hostsdk::LayerHandle reference, int16_t paintOrder, hostsdk::LayerHandle* layer) {
    if (layer) *layer = nullptr;
    STANDIN_ENTER("AI Layer Suite.InsertLayer");
    if (layer == nullptr) return kBadParameterError;
    Document& doc = CurrentDocument();
    LayerId made = 0;
    if (paintOrder == hostsdk::kPlaceAboveAll) {
        made = doc.InsertLayer(0, "");
    } else if (paintOrder == hostsdk::kPlaceBelowAll) {
        made = doc.InsertLayer(doc.LayerCount(), "");
    } else if (paintOrder == hostsdk::kPlaceInsideOnTop || paintOrder == hostsdk::kPlaceInsideOnBottom) {
        if (FindL(reference) == nullptr) return kBadParameterError;
        made = doc.InsertSublayer(ToIdL(reference), paintOrder == hostsdk::kPlaceInsideOnTop, "");
    } else if (paintOrder == hostsdk::kPlaceAbove || paintOrder == hostsdk::kPlaceBelow) {
        const Layer* ref = FindL(reference);
        if (ref == nullptr) return kBadParameterError;
        const bool above = paintOrder == hostsdk::kPlaceAbove;
        if (ref->parent == 0) {
            int index = 0;
            while (doc.NthLayer(index) != ToIdL(reference)) ++index;
            made = doc.InsertLayer(above ? index : index + 1, "");
        } else {
            const ArtId refRoot = ref->root;
            made = doc.InsertSublayer(ref->parent, true, "");
            doc.MoveArt(doc.GetLayer(made)->root, above ? Document::Place::Above : Document::Place::Below, refRoot);
        }
    } else {
        return kBadParameterError;
    }
    *layer = ToHandleL(made);
    return kNoError;
}

HostError GetFirstArtOfLayer(hostsdk::LayerHandle layer, hostsdk::ArtHandle* group) {
    if (group) *group = nullptr;
    STANDIN_ENTER("AI Layer Suite.GetFirstArtOfLayer");
    const Layer* l = FindL(layer);
    if (l == nullptr || group == nullptr) return kBadParameterError;
    *group = ToHandle(l->root);
    return kNoError;
}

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

HostError LayerFlag(const char* name, hostsdk::LayerHandle layer, bool* out, bool Layer::*flag, bool inverted) {
    if (out) *out = false;
    STANDIN_ENTER(name);
    const Layer* l = FindL(layer);
    if (l == nullptr || out == nullptr) return kBadParameterError;
    *out = (l->*flag) != inverted;
    return kNoError;
}

HostError SetLayerFlag(const char* name, hostsdk::LayerHandle layer, bool value, bool Layer::*flag, bool inverted) {
    STANDIN_ENTER(name);
    Layer* l = EditL(layer);
    if (l == nullptr) return kBadParameterError;
    l->*flag = value != inverted;
    return kNoError;
}

HostError GetLayerEditable(hostsdk::LayerHandle layer, bool* editable) {
    return LayerFlag("AI Layer Suite.GetLayerEditable", layer, editable, &Layer::locked, true);
}
HostError SetLayerEditable(hostsdk::LayerHandle layer, bool editable) {
    return SetLayerFlag("AI Layer Suite.SetLayerEditable", layer, editable, &Layer::locked, true);
}
HostError GetLayerPrintable(hostsdk::LayerHandle layer, bool* printable) {
    return LayerFlag("AI Layer Suite.GetLayerPrintable", layer, printable, &Layer::printable, false);
}
HostError SetLayerPrintable(hostsdk::LayerHandle layer, bool printable) {
    return SetLayerFlag("AI Layer Suite.SetLayerPrintable", layer, printable, &Layer::printable, false);
}

HostError DeleteLayer(hostsdk::LayerHandle layer) {
    STANDIN_ENTER("AI Layer Suite.DeleteLayer");
    if (FindL(layer) == nullptr) return kBadParameterError;
    CurrentDocument().DisposeLayer(ToIdL(layer));
    return kNoError;
}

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
    const std::vector<LayerId> subs = CurrentDocument().Sublayers(ToIdL(layer));
    *child = subs.empty() ? nullptr : ToHandleL(subs.front());
    return kNoError;
}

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
    if (it != level.end() && ++it != level.end()) *next = ToHandleL(*it);
    return kNoError;
}

HostError GetCurrentLayer(hostsdk::LayerHandle* layer) {
    if (layer) *layer = nullptr;
    STANDIN_ENTER("AI Layer Suite.GetCurrentLayer");
    if (layer == nullptr) return kBadParameterError;
    const LayerId current = CurrentDocument().CurrentLayer();
    if (current == 0) return hostsdk::kNoDocumentError;
    *layer = ToHandleL(current);
    return kNoError;
}

HostError SetCurrentLayer(hostsdk::LayerHandle layer) {
    STANDIN_ENTER("AI Layer Suite.SetCurrentLayer");
    if (FindL(layer) == nullptr) return kBadParameterError;
    CurrentDocument().currentLayer = ToIdL(layer);
    return kNoError;
}

HostError GetLayerByTitle(hostsdk::LayerHandle* layer, const char* title) {
    if (layer) *layer = nullptr;
    STANDIN_ENTER("AI Layer Suite.GetLayerByTitle");
    if (layer == nullptr || title == nullptr) return kBadParameterError;
    const LayerId found = CurrentDocument().FindLayer(title);
    if (found != 0) *layer = ToHandleL(found);
    return kNoError;
}

#define LAYER_FLAG(GET, SET, FIELD)                                                \
    HostError GET(hostsdk::LayerHandle layer, bool* value) {                       \
        if (value) *value = false;                                                 \
        STANDIN_ENTER("AI Layer Suite." #GET);                                     \
        const Layer* l = FindL(layer);                                             \
        if (l == nullptr || value == nullptr) return kBadParameterError;           \
        *value = l->FIELD;                                                         \
        return kNoError;                                                           \
    }                                                                              \
    HostError SET(hostsdk::LayerHandle layer, bool value) {                        \
        STANDIN_ENTER("AI Layer Suite." #SET);                                     \
        Layer* l = EditL(layer);                                                   \
        if (l == nullptr) return kBadParameterError;                               \
        l->FIELD = value;                                                          \
        return kNoError;                                                           \
    }
LAYER_FLAG(GetLayerPreview, SetLayerPreview, preview)
LAYER_FLAG(GetLayerIsTemplate, SetLayerIsTemplate, isTemplate)
#undef LAYER_FLAG

// ---- Art suite ----------------------------------------------------------------------

HostError GetArtType(hostsdk::ArtHandle art, int16_t* type) {
    if (type) *type = 0;
    STANDIN_ENTER("AI Art Suite.GetArtType");
    const Art* a = Find(art);
    if (a == nullptr || type == nullptr) return kBadParameterError;
    *type = static_cast<int16_t>(a->type);
    return kNoError;
}

// The art next to one in the tree, by `pick`; the helper's callers each
// pass their own call site.
HostError Related(detail::CallSite& site, const char* name, hostsdk::ArtHandle art, hostsdk::ArtHandle* out,
                  ArtId (*pick)(const Document&, ArtId)) {
    if (out) *out = nullptr;
    STANDIN_ENTER_AT(site, name);
    const Document& doc = CurrentDocument();
    if (doc.GetArt(ToId(art)) == nullptr || out == nullptr) return kBadParameterError;
    const ArtId id = pick(doc, ToId(art));
    *out = id == 0 ? nullptr : ToHandle(id);
    return kNoError;
}

HostError GetArtParent(hostsdk::ArtHandle art, hostsdk::ArtHandle* parent) {
    return Related(STANDIN_CALL_SITE(), "AI Art Suite.GetArtParent", art, parent,
                   [](const Document& doc, ArtId id) { return doc.GetArt(id)->parent; });
}

HostError GetArtFirstChild(hostsdk::ArtHandle art, hostsdk::ArtHandle* child) {
    return Related(STANDIN_CALL_SITE(), "AI Art Suite.GetArtFirstChild", art, child,
                   [](const Document& doc, ArtId id) { return doc.FirstChild(id); });
}

HostError GetArtSibling(hostsdk::ArtHandle art, hostsdk::ArtHandle* sibling) {
    return Related(STANDIN_CALL_SITE(), "AI Art Suite.GetArtSibling", art, sibling,
                   [](const Document& doc, ArtId id) { return doc.NextSibling(id); });
}

HostError GetArtUserAttr(hostsdk::ArtHandle art, int32_t whichAttr, int32_t* attr) {
    if (attr) *attr = 0;
    STANDIN_ENTER("AI Art Suite.GetArtUserAttr");
    const Art* a = Find(art);
    if (a == nullptr || attr == nullptr) return kBadParameterError;
    const auto wanted = static_cast<uint32_t>(whichAttr);
    *attr = static_cast<int32_t>(detail::UserAttributes(CurrentDocument(), ToId(art), wanted) & wanted);
    return kNoError;
}

HostError SetArtUserAttr(hostsdk::ArtHandle art, int32_t whichAttr, int32_t attr) {
    STANDIN_ENTER("AI Art Suite.SetArtUserAttr");
    Art* a = Edit(art);
    if (a == nullptr) return kBadParameterError;
    // The fully-selected and clipping-path bits are read only.
    const auto which = static_cast<uint32_t>(whichAttr) &
                       ~static_cast<uint32_t>(hostsdk::kArtFullySelected | hostsdk::kArtIsClippingPath);
    a->attributes = (a->attributes & ~which) | (static_cast<uint32_t>(attr) & which);
    return kNoError;
}

HostError GetArtBounds(hostsdk::ArtHandle art, hostsdk::RealRect* bounds) {
    if (bounds) *bounds = hostsdk::RealRect{};
    STANDIN_ENTER("AI Art Suite.GetArtBounds");
    if (Find(art) == nullptr || bounds == nullptr) return kBadParameterError;
    const Bounds b = CurrentDocument().ArtBounds(ToId(art));
    *bounds = hostsdk::RealRect{static_cast<float>(b.left), static_cast<float>(b.top), static_cast<float>(b.right),
                                static_cast<float>(b.bottom)};
    return kNoError;
}

HostError DisposeArt(hostsdk::ArtHandle art) {
    STANDIN_ENTER("AI Art Suite.DisposeArt");
    const Art* a = Find(art);
    // A layer's group goes with its layer, not alone.
    if (a == nullptr || a->ownsLayer != 0) return kBadParameterError;
    CurrentDocument().DisposeArt(ToId(art));
    return kNoError;
}

bool ValidArt(hostsdk::ArtHandle art) {
    STANDIN_COUNT("AI Art Suite.ValidArt");
    return Find(art) != nullptr;
}

bool ToPlace(int16_t paintOrder, Document::Place* place) {
    switch (paintOrder) {
        case hostsdk::kPlaceAbove: *place = Document::Place::Above; return true;
        case hostsdk::kPlaceBelow: *place = Document::Place::Below; return true;
        case hostsdk::kPlaceInsideOnTop: *place = Document::Place::InsideOnTop; return true;
        case hostsdk::kPlaceInsideOnBottom: *place = Document::Place::InsideOnBottom; return true;
        default: return false;
    }
}

HostError NewArt(int16_t type, int16_t paintOrder, hostsdk::ArtHandle reference, hostsdk::ArtHandle* art) {
    if (art) *art = nullptr;
    STANDIN_ENTER("AI Art Suite.NewArt");
    Document::Place place{};
    if (art == nullptr || Find(reference) == nullptr || !ToPlace(paintOrder, &place)) return kBadParameterError;
    if (type != hostsdk::kGroupArt && type != hostsdk::kPathArt && type != hostsdk::kCompoundPathArt) {
        return kBadParameterError;
    }
    const ArtId id = CurrentDocument().NewArtAt(static_cast<ArtType>(type), place, ToId(reference));
    if (id == 0) return kBadParameterError;
    *art = ToHandle(id);
    return kNoError;
}

HostError DuplicateArt(hostsdk::ArtHandle art, int16_t paintOrder, hostsdk::ArtHandle reference,
                       hostsdk::ArtHandle* copy) {
    if (copy) *copy = nullptr;
    STANDIN_ENTER("AI Art Suite.DuplicateArt");
    Document::Place place{};
    if (copy == nullptr || Find(art) == nullptr || Find(reference) == nullptr || !ToPlace(paintOrder, &place)) {
        return kBadParameterError;
    }
    const ArtId id = CurrentDocument().DuplicateArt(ToId(art), place, ToId(reference));
    if (id == 0) return kBadParameterError;
    *copy = ToHandle(id);
    return kNoError;
}

HostError ReorderArt(hostsdk::ArtHandle art, int16_t paintOrder, hostsdk::ArtHandle reference) {
    STANDIN_ENTER("AI Art Suite.ReorderArt");
    Document::Place place{};
    const Art* a = Find(art);
    if (a == nullptr || Find(reference) == nullptr || !ToPlace(paintOrder, &place)) return kBadParameterError;
    Document& doc = CurrentDocument();
    const bool moved = a->ownsLayer != 0 ? doc.MoveLayer(a->ownsLayer, place, ToId(reference))
                                         : doc.MoveArt(ToId(art), place, ToId(reference));
    return moved ? kNoError : kBadParameterError;
}

HostError GetArtOrder(hostsdk::ArtHandle art1, hostsdk::ArtHandle art2, int16_t* order) {
    if (order) *order = hostsdk::kArtOrderUnknown;
    STANDIN_ENTER("AI Art Suite.GetArtOrder");
    if (Find(art1) == nullptr || Find(art2) == nullptr || order == nullptr) return kBadParameterError;
    *order = detail::ArtOrder(CurrentDocument(), ToId(art1), ToId(art2));
    return kNoError;
}

HostError GetArtLayer(hostsdk::ArtHandle art, hostsdk::LayerHandle* layer) {
    if (layer) *layer = nullptr;
    STANDIN_ENTER("AI Art Suite.GetArtLayer");
    const Art* a = Find(art);
    if (a == nullptr || layer == nullptr) return kBadParameterError;
    *layer = ToHandleL(a->layer);
    return kNoError;
}

// ---- Path suite ------------------------------------------------------------------------

const Art* FindPath(hostsdk::ArtHandle art) {
    const Art* a = Find(art);
    return a != nullptr && a->type == ArtType::Path ? a : nullptr;
}

Art* EditPath(hostsdk::ArtHandle art) { return FindPath(art) != nullptr ? Edit(art) : nullptr; }

bool InRange(const Art& path, int16_t first, int16_t count) {
    return first >= 0 && count >= 0 && static_cast<size_t>(first) + static_cast<size_t>(count) <= path.segments.size();
}

HostError GetPathSegmentCount(hostsdk::ArtHandle path, int16_t* count) {
    if (count) *count = 0;
    STANDIN_ENTER("AI Path Suite.GetPathSegmentCount");
    const Art* a = FindPath(path);
    if (a == nullptr || count == nullptr) return kBadParameterError;
    // A read file may hold more segments than the suite's count can say.
    if (a->segments.size() > static_cast<size_t>(INT16_MAX)) return hostsdk::kTooManySegmentsError;
    *count = static_cast<int16_t>(a->segments.size());
    return kNoError;
}

HostError SetPathSegmentCount(hostsdk::ArtHandle path, int16_t count) {
    STANDIN_ENTER("AI Path Suite.SetPathSegmentCount");
    Art* a = EditPath(path);
    if (a == nullptr || count < 0) return kBadParameterError;
    if (a->segments.size() != static_cast<size_t>(count)) a->segments.edit().resize(static_cast<size_t>(count));
    return kNoError;
}

HostError GetPathSegments(hostsdk::ArtHandle path, int16_t first, int16_t count, hostsdk::PathSegment* segments) {
    STANDIN_ENTER("AI Path Suite.GetPathSegments");
    const Art* a = FindPath(path);
    if (a == nullptr || segments == nullptr || !InRange(*a, first, count)) return kBadParameterError;
    auto real = [](const Point& p) { return hostsdk::RealPoint{static_cast<float>(p.h), static_cast<float>(p.v)}; };
    for (int16_t i = 0; i < count; ++i) {
        const Segment& s = a->segments[static_cast<size_t>(first + i)];
        segments[i] = hostsdk::PathSegment{real(s.p), real(s.in), real(s.out), static_cast<int16_t>(s.corner)};
    }
    return kNoError;
}

HostError SetPathSegments(hostsdk::ArtHandle path, int16_t first, int16_t count, const hostsdk::PathSegment* segments) {
    STANDIN_ENTER("AI Path Suite.SetPathSegments");
    Art* a = EditPath(path);
    if (a == nullptr || segments == nullptr || !InRange(*a, first, count)) return kBadParameterError;
    auto point = [](const hostsdk::RealPoint& p) { return Point{p.h, p.v}; };
    auto segment = [&point](const hostsdk::PathSegment& s) {
        return Segment{point(s.p), point(s.in), point(s.out), static_cast<uint16_t>(s.corner)};
    };
    // Segments written as they are leave segments shared with copies shared.
    int16_t i = 0;
    while (i < count && segment(segments[i]) == a->segments[static_cast<size_t>(first + i)]) ++i;
    if (i == count) return kNoError;
    std::vector<Segment>& held = a->segments.edit();
    for (; i < count; ++i) held[static_cast<size_t>(first + i)] = segment(segments[i]);
    return kNoError;
}

HostError GetPathClosed(hostsdk::ArtHandle path, bool* closed) {
    if (closed) *closed = false;
    STANDIN_ENTER("AI Path Suite.GetPathClosed");
    const Art* a = FindPath(path);
    if (a == nullptr || closed == nullptr) return kBadParameterError;
    *closed = a->closed;
    return kNoError;
}

HostError SetPathClosed(hostsdk::ArtHandle path, bool closed) {
    STANDIN_ENTER("AI Path Suite.SetPathClosed");
    Art* a = EditPath(path);
    if (a == nullptr) return kBadParameterError;
    a->closed = closed;
    return kNoError;
}

Segment ToDocumentSegment(const hostsdk::PathSegment& s) {
    return Segment{Point{s.p.h, s.p.v}, Point{s.in.h, s.in.v}, Point{s.out.h, s.out.v},
                   static_cast<decltype(Segment::corner)>(s.corner)};
}

HostError InsertPathSegments(hostsdk::ArtHandle path, int16_t index, int16_t count,
                             const hostsdk::PathSegment* segments) {
    STANDIN_ENTER("AI Path Suite.InsertPathSegments");
    Art* a = EditPath(path);
    if (a == nullptr || segments == nullptr || count < 0 || index < 0 ||
        static_cast<size_t>(index) > a->segments.size()) {
        return kBadParameterError;
    }
    if (a->segments.size() + static_cast<size_t>(count) > static_cast<size_t>(INT16_MAX)) {
        return hostsdk::kTooManySegmentsError;
    }
    std::vector<Segment> added;
    for (int16_t i = 0; i < count; ++i) added.push_back(ToDocumentSegment(segments[i]));
    std::vector<Segment>& held = a->segments.edit();
    held.insert(held.begin() + index, added.begin(), added.end());
    return kNoError;
}

HostError DeletePathSegments(hostsdk::ArtHandle path, int16_t first, int16_t count) {
    STANDIN_ENTER("AI Path Suite.DeletePathSegments");
    Art* a = EditPath(path);
    if (a == nullptr || !InRange(*a, first, count)) return kBadParameterError;
    if (count == 0) return kNoError;
    std::vector<Segment>& held = a->segments.edit();
    held.erase(held.begin() + first, held.begin() + first + count);
    return kNoError;
}

HostError ReversePathSegments(hostsdk::ArtHandle path) {
    STANDIN_ENTER("AI Path Suite.ReversePathSegments");
    Art* a = EditPath(path);
    if (a == nullptr) return kBadParameterError;
    std::vector<Segment>& held = a->segments.edit();
    std::reverse(held.begin(), held.end());
    for (Segment& s : held) std::swap(s.in, s.out);
    return kNoError;
}

// Twice the signed area under one cubic (Green's theorem, exact for cubics).
double CubicCross(const Point& p0, const Point& p1, const Point& p2, const Point& p3) {
    auto cross = [](const Point& u, const Point& v) { return u.h * v.v - u.v * v.h; };
    return (6 * cross(p0, p1) + 3 * cross(p0, p2) + cross(p0, p3) + 3 * cross(p1, p2) + 3 * cross(p1, p3) +
            6 * cross(p2, p3)) /
           10.0;
}

HostError GetPathArea(hostsdk::ArtHandle path, float* area) {
    if (area) *area = 0;
    STANDIN_ENTER("AI Path Suite.GetPathArea");
    const Art* a = FindPath(path);
    if (a == nullptr || area == nullptr) return kBadParameterError;
    const size_t n = a->segments.size();
    double twice = 0;
    for (size_t i = 0; i < n; ++i) {
        const Segment& s = a->segments[i];
        const Segment& e = a->segments[(i + 1) % n];
        twice += CubicCross(s.p, s.out, e.in, e.p);
    }
    *area = static_cast<float>(twice / 2);
    return kNoError;
}

HostError GetPathGuide(hostsdk::ArtHandle path, bool* isGuide) {
    if (isGuide) *isGuide = false;
    STANDIN_ENTER("AI Path Suite.GetPathGuide");
    const Art* a = FindPath(path);
    if (a == nullptr || isGuide == nullptr) return kBadParameterError;
    *isGuide = a->guide;
    return kNoError;
}

HostError SetPathGuide(hostsdk::ArtHandle path, bool isGuide) {
    STANDIN_ENTER("AI Path Suite.SetPathGuide");
    Art* a = EditPath(path);
    if (a == nullptr) return kBadParameterError;
    a->guide = isGuide;
    return kNoError;
}

HostError PathsEqual(hostsdk::ArtHandle path1, hostsdk::ArtHandle path2, bool* equal) {
    if (equal) *equal = false;
    STANDIN_ENTER("AI Path Suite.PathsEqual");
    const Art* a = FindPath(path1);
    const Art* b = FindPath(path2);
    if (a == nullptr || b == nullptr || equal == nullptr) return kBadParameterError;
    if (a->closed != b->closed || a->segments.size() != b->segments.size()) return kNoError;
    for (size_t i = 0; i < a->segments.size(); ++i) {
        const Segment& s = a->segments[i];
        const Segment& t = b->segments[i];
        if (!(s.p == t.p) || !(s.in == t.in) || !(s.out == t.out)) return kNoError;
    }
    *equal = true;
    return kNoError;
}

// ---- Tag suite --------------------------------------------------------------------------

HostError GetTag(hostsdk::ArtHandle art, const char* name, char* value, size_t size) {
    if (value && size) value[0] = '\0';
    STANDIN_ENTER("AI Tag Suite.GetTag");
    const Art* a = Find(art);
    if (a == nullptr || name == nullptr || value == nullptr || size == 0) return kBadParameterError;
    const ArtTags& tags = a->tags.get();
    auto it = tags.find(std::string_view(name));
    if (it == tags.end()) return hostsdk::kTagNotFoundError;
    return CopyOut(it->second, value, size);
}

HostError SetTag(hostsdk::ArtHandle art, const char* name, const char* value) {
    STANDIN_ENTER("AI Tag Suite.SetTag");
    Art* a = Edit(art);
    if (a == nullptr || name == nullptr || *name == '\0' || value == nullptr) return kBadParameterError;
    a->tags.edit()[name] = value;
    return kNoError;
}

HostError RemoveTag(hostsdk::ArtHandle art, const char* name) {
    STANDIN_ENTER("AI Tag Suite.RemoveTag");
    Art* a = Edit(art);
    if (a == nullptr || name == nullptr) return kBadParameterError;
    return a->tags.get().count(name) == 1 && a->tags.edit().erase(name) == 1 ? kNoError : hostsdk::kTagNotFoundError;
}

// ---- Art set suite -------------------------------------------------------------------------

HostError NewArtSet(hostsdk::ArtSetHandle* set) {
    if (set) *set = nullptr;
    STANDIN_ENTER("AI Art Set Suite.NewArtSet");
    if (set == nullptr) return kBadParameterError;
    const uintptr_t id = Sets().next++;
    Sets().live[id];
    *set = reinterpret_cast<hostsdk::ArtSetHandle>(id);
    return kNoError;
}

HostError DisposeArtSet(hostsdk::ArtSetHandle* set) {
    STANDIN_ENTER("AI Art Set Suite.DisposeArtSet");
    if (set == nullptr || FindSet(*set) == nullptr) return kBadParameterError;
    Sets().live.erase(reinterpret_cast<uintptr_t>(*set));
    *set = nullptr;
    return kNoError;
}

HostError SelectedArtSet(hostsdk::ArtSetHandle set) {
    STANDIN_ENTER("AI Art Set Suite.SelectedArtSet");
    std::vector<ArtId>* content = FindSet(set);
    if (content == nullptr) return kBadParameterError;
    content->clear();
    // In walk order; a layer's group counts when its own flag is set.
    const Document& doc = CurrentDocument();
    for (int i = 0; i < doc.LayerCount(); ++i) {
        const LayerId layer = doc.NthLayer(i);
        const ArtId root = doc.GetLayer(layer)->root;
        if (doc.GetArt(root)->attributes & kArtSelected) content->push_back(root);
        for (ArtId id : doc.LayerArt(layer)) {
            if (doc.GetArt(id)->attributes & kArtSelected) content->push_back(id);
        }
    }
    return kNoError;
}

HostError CountArtSet(hostsdk::ArtSetHandle set, int32_t* count) {
    if (count) *count = 0;
    STANDIN_ENTER("AI Art Set Suite.CountArtSet");
    const std::vector<ArtId>* content = FindSet(set);
    if (content == nullptr || count == nullptr) return kBadParameterError;
    *count = static_cast<int32_t>(content->size());
    return kNoError;
}

HostError IndexArtSet(hostsdk::ArtSetHandle set, int32_t index, hostsdk::ArtHandle* art) {
    if (art) *art = nullptr;
    STANDIN_ENTER("AI Art Set Suite.IndexArtSet");
    const std::vector<ArtId>* content = FindSet(set);
    if (content == nullptr || art == nullptr || index < 0 || static_cast<size_t>(index) >= content->size()) {
        return kBadParameterError;
    }
    *art = ToHandle((*content)[static_cast<size_t>(index)]);
    return kNoError;
}

HostError MatchingArtSet(const hostsdk::MatchingArtSpec* specs, int16_t numSpecs, hostsdk::ArtSetHandle set) {
    STANDIN_ENTER("AI Art Set Suite.MatchingArtSet");
    std::vector<ArtId>* content = FindSet(set);
    if (content == nullptr || specs == nullptr || numSpecs <= 0) return kBadParameterError;
    *content = detail::MatchingArt(specs, numSpecs);
    return kNoError;
}

HostError LayerArtSet(hostsdk::LayerHandle layer, hostsdk::ArtSetHandle set) {
    STANDIN_ENTER("AI Art Set Suite.LayerArtSet");
    std::vector<ArtId>* content = FindSet(set);
    if (content == nullptr || FindL(layer) == nullptr) return kBadParameterError;
    const Document& doc = CurrentDocument();
    content->clear();
    for (ArtId id : doc.LayerArt(ToIdL(layer))) {
        if (doc.GetArt(id)->ownsLayer == 0) content->push_back(id);
    }
    return kNoError;
}

HostError AddArtToArtSet(hostsdk::ArtSetHandle set, hostsdk::ArtHandle art) {
    STANDIN_ENTER("AI Art Set Suite.AddArtToArtSet");
    std::vector<ArtId>* content = FindSet(set);
    if (content == nullptr || Find(art) == nullptr) return kBadParameterError;
    if (std::find(content->begin(), content->end(), ToId(art)) == content->end()) content->push_back(ToId(art));
    return kNoError;
}

HostError RemoveArtFromArtSet(hostsdk::ArtSetHandle set, hostsdk::ArtHandle art) {
    STANDIN_ENTER("AI Art Set Suite.RemoveArtFromArtSet");
    std::vector<ArtId>* content = FindSet(set);
    if (content == nullptr) return kBadParameterError;
    content->erase(std::remove(content->begin(), content->end(), ToId(art)), content->end());
    return kNoError;
}

HostError ReplaceArtInArtSet(hostsdk::ArtSetHandle set, hostsdk::ArtHandle oldArt, hostsdk::ArtHandle newArt) {
    STANDIN_ENTER("AI Art Set Suite.ReplaceArtInArtSet");
    std::vector<ArtId>* content = FindSet(set);
    if (content == nullptr || Find(newArt) == nullptr) return kBadParameterError;
    auto it = std::find(content->begin(), content->end(), ToId(oldArt));
    if (it == content->end()) return kBadParameterError;
    *it = ToId(newArt);
    return kNoError;
}


constexpr hostsdk::AILayerSuite kLayerSuite{CountLayers,     GetNthLayer,     GetLayerTitle, SetLayerTitle,
                                            GetLayerVisible, SetLayerVisible, InsertLayer,   GetFirstArtOfLayer,
                                            GetLayerColor,   SetLayerColor,   GetLayerEditable, SetLayerEditable,
                                            GetLayerPrintable, SetLayerPrintable, DeleteLayer, GetLayerParent,
                                            GetLayerFirstChild, GetNextLayer, GetCurrentLayer, SetCurrentLayer,
                                            GetLayerByTitle, GetLayerPreview, SetLayerPreview, GetLayerIsTemplate,
                                            SetLayerIsTemplate};
constexpr hostsdk::AIArtSuite kArtSuite{GetArtType,     GetArtParent,   GetArtFirstChild, GetArtSibling, GetArtUserAttr,
                                        SetArtUserAttr, GetArtBounds,   DisposeArt,       ValidArt,
                                        NewArt,         DuplicateArt,   ReorderArt,       GetArtLayer,
                                        GetArtOrder};
constexpr hostsdk::AIPathSuite kPathSuite{GetPathSegmentCount, SetPathSegmentCount, GetPathSegments,
                                          SetPathSegments,     GetPathClosed,       SetPathClosed,
                                          GetPathGuide,        SetPathGuide,        PathsEqual,
                                          InsertPathSegments, DeletePathSegments, ReversePathSegments, GetPathArea};
constexpr hostsdk::AITagSuite kTagSuite{GetTag, SetTag, RemoveTag};
constexpr hostsdk::AIArtSetSuite kArtSetSuite{NewArtSet, DisposeArtSet, SelectedArtSet, CountArtSet, IndexArtSet,
                                              MatchingArtSet, LayerArtSet, AddArtToArtSet, RemoveArtFromArtSet,
                                              ReplaceArtInArtSet};

}  // namespace

namespace detail {
const hostsdk::AILayerSuite* LayerSuiteRecord() { return &kLayerSuite; }
const hostsdk::AIArtSuite* ArtSuiteRecord() { return &kArtSuite; }
const hostsdk::AIPathSuite* PathSuiteRecord() { return &kPathSuite; }
const hostsdk::AITagSuite* TagSuiteRecord() { return &kTagSuite; }
const hostsdk::AIArtSetSuite* ArtSetSuiteRecord() { return &kArtSetSuite; }

// ---- What the other art-side files share, and the reset ---------------------------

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

void ResetDocumentState() {
    ResetCurrentDocument();
    Sets() = ArtSets{};
    ResetStyleSideState();
}
}  // namespace detail

int LiveArtSetCount() { return static_cast<int>(Sets().live.size()); }

}  // namespace standin
