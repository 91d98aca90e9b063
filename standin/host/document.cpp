// The document model: slots with generations for art and layers, the tree
// operations, exact Bezier bounds and the document comparison.
#include "document.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace standin {
namespace {

// The low 32 bits hold the slot number plus one, the high 32 the slot's generation. Slot 0 at
// generation 1 becomes 0x100000001, and IndexOf gives 1 back, so callers subtract one before
// indexing. Because of the plus one, 0 can stand for "no art" or "no layer".
uint32_t IndexOf(uint64_t id) { return static_cast<uint32_t>(id & 0xFFFFFFFFu); }
uint32_t GenerationOf(uint64_t id) { return static_cast<uint32_t>(id >> 32); }
uint64_t MakeId(size_t index, uint32_t generation) {
    return (static_cast<uint64_t>(generation) << 32) | static_cast<uint64_t>(index + 1);
}

void Extend(Bounds* b, const Point& p) {
    // The first point replaces the box outright. Widening the default box instead would pull its
    // zero corner, the origin, into the result.
    if (b->empty) {
        *b = Bounds{p.h, p.v, p.h, p.v, false};
        return;
    }
    b->left = std::min(b->left, p.h);
    b->right = std::max(b->right, p.h);
    b->top = std::max(b->top, p.v);
    b->bottom = std::min(b->bottom, p.v);
}

// The Bernstein form of a cubic in one coordinate: a and d are the anchors, b and c the control
// points, t runs from 0 to 1.
double CubicAt(double a, double b, double c, double d, double t) {
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// The parameters in (0,1) where one coordinate of the cubic has a turning point.
void Extrema(double a, double b, double c, double d, std::vector<double>* ts) {
    // These are the coefficients of the derivative divided by 3, qa t² + qb t + qc. For 0, 1, 1, 0
    // they are 0, -2 and 1, so the single turn is at t = 0.5, where CubicAt gives 0.75.
    const double qa = -a + 3 * b - 3 * c + d;
    const double qb = 2 * (a - 2 * b + c);
    const double qc = b - a;
    auto keep = [ts](double t) {
        // Turns at 0 or 1 are the anchors themselves, which the callers add anyway.
        if (t > 0 && t < 1) ts->push_back(t);
    };
    // With no square term left, the quadratic formula would divide by almost zero, so the linear
    // equation is solved instead. If that has no slope either, the coordinate has no turning point
    // to report.
    if (std::fabs(qa) < 1e-12) {
        if (std::fabs(qb) > 1e-12) keep(-qc / qb);
        return;
    }
    const double disc = qb * qb - 4 * qa * qc;
    // No real root means the coordinate runs one way along the whole curve, and its ends are its
    // extremes.
    if (disc < 0) return;
    const double r = std::sqrt(disc);
    keep((-qb + r) / (2 * qa));
    keep((-qb - r) / (2 * qa));
}

// Adds the end anchor and the turning points but not p0, so the caller must already have put the
// start into the box. ArtBounds does so with the first anchor, and each later curve starts where
// the previous one ended.
void ExtendCurve(Bounds* b, const Point& p0, const Point& c1, const Point& c2, const Point& p1) {
    Extend(b, p1);
    std::vector<double> ts;
    Extrema(p0.h, c1.h, c2.h, p1.h, &ts);
    Extrema(p0.v, c1.v, c2.v, p1.v, &ts);
    for (double t : ts) {
        Extend(b, Point{CubicAt(p0.h, c1.h, c2.h, p1.h, t), CubicAt(p0.v, c1.v, c2.v, p1.v, t)});
    }
}

// The tolerance applies to each coordinate separately, not to the distance between the points.
bool Near(const Point& a, const Point& b) { return std::fabs(a.h - b.h) <= 1e-6 && std::fabs(a.v - b.v) <= 1e-6; }

// The types that may hold children. NewArt, Attach and MoveArt refuse to put art inside any other
// type.
bool IsContainer(ArtType type) {
    return type == ArtType::Group || type == ArtType::CompoundPath || type == ArtType::Plugin || type == ArtType::Symbol;
}

}  // namespace

// ---- Colours -----------------------------------------------------------------

void ColorToScreen(const Color& c, double rgb[3]) {
    double& r = rgb[0];
    double& g = rgb[1];
    double& b = rgb[2];
    // Black is the starting value, and it is what pattern, gradient and empty colours give, since
    // their cases set nothing.
    r = g = b = 0;
    switch (c.kind) {
        // Grey stores the amount of black, so 0 gives white and 1 gives black.
        case Color::Kind::Grey: r = g = b = 1 - c.values[0]; break;
        case Color::Kind::RGB: r = c.values[0]; g = c.values[1]; b = c.values[2]; break;
        case Color::Kind::Spot:
            // A spot colour's base is held either as red, green, blue or as four inks; the flag
            // tells how to read values before the tint is applied.
            if (c.spotRgb) {
                r = c.values[0]; g = c.values[1]; b = c.values[2];
            } else {
                r = (1 - c.values[0]) * (1 - c.values[3]);
                g = (1 - c.values[1]) * (1 - c.values[3]);
                b = (1 - c.values[2]) * (1 - c.values[3]);
            }
            // The tint moves the base towards white: 0 leaves it as it is and 1 gives white. A red
            // of 0.2 with a tint of 0.5 becomes 1 - 0.8 * 0.5 = 0.6.
            r = 1 - (1 - r) * (1 - c.tint);
            g = 1 - (1 - g) * (1 - c.tint);
            b = 1 - (1 - b) * (1 - c.tint);
            break;
        case Color::Kind::Process:
            // Each ink takes away its share of the light and black dims what remains: cyan 0.5
            // with black 0.5 gives a red of 0.25.
            r = (1 - c.values[0]) * (1 - c.values[3]);
            g = (1 - c.values[1]) * (1 - c.values[3]);
            b = (1 - c.values[2]) * (1 - c.values[3]);
            break;
        case Color::Kind::Pattern:
        case Color::Kind::Gradient:
        case Color::Kind::None: break;
    }
}

// ---- Layers -----------------------------------------------------------------

LayerId Document::NewLayerSlot(const std::string& title) {
    // Takes the first free slot, or a new one at the end. The result is a live layer with its own
    // root group, but it is in neither order_ nor a parent's tree yet; InsertLayer or
    // InsertSublayer must place it.
    size_t slot = layers_.size();
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (!layers_[i].live) {
            slot = i;
            break;
        }
    }
    if (slot == layers_.size()) layers_.push_back(LayerSlot{});
    LayerSlot& s = layers_[slot];
    s.live = true;
    // A disposed slot keeps its old layer's content until here, so it is cleared before reuse.
    s.layer = Layer{};
    s.layer.title = title;
    const LayerId id = MakeId(slot, s.generation);
    const ArtId root = AllocateArt();
    Art* group = GetArt(root);
    group->type = ArtType::Group;
    group->layer = id;
    // This marks the group as a layer's root. Tree operations test ownsLayer to tell a layer's
    // group from ordinary art, and DisposeArt uses it to release the layer together with the
    // group.
    group->ownsLayer = id;
    layers_[slot].layer.root = root;
    return id;
}

LayerId Document::InsertLayer(int index, const std::string& title) {
    const LayerId id = NewLayerSlot(title);
    // The new layer is not in order_ yet, so LayerCount() is still the old count and the clamped
    // index may equal it, which appends the layer at the bottom.
    index = std::clamp(index, 0, LayerCount());
    order_.insert(order_.begin() + index, id);
    return id;
}

LayerId Document::InsertSublayer(LayerId parent, bool onTop, const std::string& title) {
    const Layer* p = GetLayer(parent);
    if (p == nullptr) return 0;
    // The root is copied out because NewLayerSlot may grow layers_ and leave p pointing at freed
    // memory.
    const ArtId parentRoot = p->root;
    const LayerId id = NewLayerSlot(title);
    Layer* layer = GetLayer(id);
    layer->parent = parent;
    // A sublayer is kept as a child in its parent layer's art tree and not in order_, which lists
    // top-level layers alone.
    Attach(layer->root, onTop ? Place::InsideOnTop : Place::InsideOnBottom, parentRoot);
    return id;
}

LayerId Document::NthLayer(int index) const {
    if (index < 0 || index >= LayerCount()) return 0;
    return order_[static_cast<size_t>(index)];
}

std::vector<LayerId> Document::Sublayers(LayerId id) const {
    std::vector<LayerId> out;
    const Layer* layer = GetLayer(id);
    if (layer == nullptr) return out;
    // Looks at direct children only; deeper sublayers come from calling this again on the results,
    // as AllLayers does.
    for (ArtId child : GetArt(layer->root)->children) {
        const Art* art = GetArt(child);
        if (art->ownsLayer != 0) out.push_back(art->ownsLayer);
    }
    return out;
}

std::vector<LayerId> Document::AllLayers() const {
    std::vector<LayerId> out;
    // A stack walk that lists a layer before its sublayers. Lists are pushed in reverse so that
    // the first entry is popped first: A holding A1 and A2, followed by B, comes out as A, A1, A2,
    // B.
    std::vector<LayerId> pending(order_.rbegin(), order_.rend());
    while (!pending.empty()) {
        const LayerId id = pending.back();
        pending.pop_back();
        out.push_back(id);
        const std::vector<LayerId> subs = Sublayers(id);
        pending.insert(pending.end(), subs.rbegin(), subs.rend());
    }
    return out;
}

Layer* Document::GetLayer(LayerId id) {
    return const_cast<Layer*>(static_cast<const Document*>(this)->GetLayer(id));
}

const Layer* Document::GetLayer(LayerId id) const {
    const uint32_t index = IndexOf(id);
    // An id is good only while its slot is live and still at the same generation, so an id of a
    // disposed layer fails even after its slot is reused.
    if (index == 0 || index > layers_.size()) return nullptr;
    const LayerSlot& s = layers_[index - 1];
    if (!s.live || s.generation != GenerationOf(id)) return nullptr;
    return &s.layer;
}

LayerId Document::FindLayer(const std::string& title) const {
    // When several layers share a title, the first in AllLayers order wins, and that search
    // includes sublayers.
    for (LayerId id : AllLayers()) {
        if (GetLayer(id)->title == title) return id;
    }
    return 0;
}

LayerId Document::CurrentLayer() const {
    // The stored id may belong to a layer disposed since. The top layer then stands in, or 0 if
    // the document has no layers.
    if (GetLayer(currentLayer) != nullptr) return currentLayer;
    return NthLayer(0);
}

bool Document::MoveLayer(LayerId id, Place place, ArtId reference) {
    const Layer* layer = GetLayer(id);
    const Art* ref = GetArt(reference);
    if (layer == nullptr || ref == nullptr) return false;
    const ArtId root = layer->root;
    // Climbs from the reference to its top-level group. Meeting the layer's own root on the way
    // means the move would make the tree a loop.
    for (ArtId up = reference; up != 0; up = GetArt(up)->parent) {
        if (up == root) return false;  // into itself or one of its sublayers
    }
    // Inside a place, the reference must itself be a layer's group. Beside it, the reference may
    // also be plain art lying directly in a layer's group.
    const bool inside = place == Place::InsideOnTop || place == Place::InsideOnBottom;
    // Layers lie only in layers: inside a layer's group, or beside a layer's group.
    if (inside ? ref->ownsLayer == 0 : ref->ownsLayer == 0 && (GetArt(ref->parent) == nullptr ||
                                                               GetArt(ref->parent)->ownsLayer == 0)) {
        return false;
    }
    if (!inside && ref->parent == 0) {
        // Beside a top-level layer: a top-level layer itself.
        Detach(root);
        // For a layer that was a sublayer this removes nothing, as only top-level layers are in
        // order_.
        order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
        // Looked up after the erase, which shifts positions. Moving A below C in A, B, C leaves B,
        // C, finds C at 1 and inserts at 2, giving B, C, A.
        const auto at = std::find(order_.begin(), order_.end(), ref->ownsLayer);
        order_.insert(place == Place::Below ? at + 1 : at, id);
        GetLayer(id)->parent = 0;
        return true;
    }
    Detach(root);
    // The layer becomes a sublayer here, so it must leave the top-level list or AllLayers and
    // AllArt would visit it twice. Attach then sets its new parent layer.
    order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
    return Attach(root, place, reference);
}

void Document::DisposeLayer(LayerId id) {
    const Layer* layer = GetLayer(id);
    if (layer == nullptr) return;
    // Disposing the root group also frees the layer's slot and takes it out of order_.
    DisposeArt(layer->root);
}

// ---- Art ----------------------------------------------------------------------

ArtId Document::AllocateArt() {
    // Reuses the most recently freed slot if there is one. Growing art_ can move its elements, so
    // Art pointers obtained before this call must be fetched again.
    size_t slot = art_.size();
    if (!freeArt_.empty()) {
        slot = freeArt_.back();
        freeArt_.pop_back();
    } else {
        art_.push_back(ArtSlot{});
    }
    // A free slot already holds fresh art: FreeSlot and Restore leave it so.
    art_[slot].live = true;
    return MakeId(slot, art_[slot].generation);
}

ArtId Document::NewArt(ArtType type, LayerId layer, ArtId parent) {
    const Layer* l = GetLayer(layer);
    if (l == nullptr) return 0;
    if (parent == 0) parent = l->root;
    const Art* p = GetArt(parent);
    // The parent must belong to the very layer named, so art of a sublayer cannot be reached by
    // passing the outer layer.
    if (p == nullptr || p->layer != layer || !IsContainer(p->type)) return 0;
    const ArtId id = AllocateArt();  // may move slots: look the parent up again
    Art* art = GetArt(id);
    art->type = type;
    art->layer = layer;
    art->parent = parent;
    GetArt(parent)->children.push_back(id);
    return id;
}

ArtId Document::NewArtAt(ArtType type, Place place, ArtId reference) {
    if (GetArt(reference) == nullptr) return 0;
    const ArtId id = AllocateArt();
    GetArt(id)->type = type;
    // Attach checks the place itself; on refusal the fresh slot goes back to the free list, so a
    // failed call leaves no stray art.
    if (!Attach(id, place, reference)) {
        FreeSlot(id);
        return 0;
    }
    return id;
}

bool Document::Attach(ArtId id, Place place, ArtId reference) {
    // Puts detached art into a parent's list. It neither removes the art from an old list nor
    // looks for loops, so callers must have called Detach and checked the ancestors first.
    const Art* ref = GetArt(reference);
    if (ref == nullptr || id == reference) return false;
    ArtId parent = reference;
    size_t position = 0;
    if (place == Place::InsideOnTop || place == Place::InsideOnBottom) {
        if (!IsContainer(ref->type)) return false;
        // Index 0 is the top of a list, so Above takes the reference's own position and Below the
        // one after it. In A, B, C, Below B means index 2.
        position = place == Place::InsideOnTop ? 0 : ref->children.size();
    } else {
        parent = ref->parent;
        const Art* p = GetArt(parent);
        if (p == nullptr) return false;  // nothing lies beside a top-level layer's group
        const auto it = std::find(p->children.begin(), p->children.end(), reference);
        position = static_cast<size_t>(it - p->children.begin()) + (place == Place::Below ? 1 : 0);
    }
    Art* p = GetArt(parent);
    p->children.insert(p->children.begin() + static_cast<std::ptrdiff_t>(position), id);
    Art* art = GetArt(id);
    art->parent = parent;
    // A sublayer's group changes only which layer is its parent, as its art still belongs to the
    // sublayer. Other art takes on the new parent's layer together with its content.
    if (art->ownsLayer != 0) {
        GetLayer(art->ownsLayer)->parent = p->layer;
    } else {
        SetLayerOf(id, p->layer);
    }
    return true;
}

void Document::Detach(ArtId id) {
    // The id must be live. Until Attach runs again the art is in no list and still names its old
    // layer, so the two calls belong together.
    Art* art = GetArt(id);
    if (Art* parent = GetArt(art->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    }
    art->parent = 0;
}

void Document::SetLayerOf(ArtId id, LayerId layer) {
    Art* art = GetArt(id);
    art->layer = layer;
    for (ArtId child : art->children) {
        // Nested layers are passed over because the art in them belongs to them, not to the layer
        // around them.
        if (GetArt(child)->ownsLayer == 0) SetLayerOf(child, layer);
    }
}

ArtId Document::CopyTree(ArtId id) {
    const ArtId copy = AllocateArt();
    // Works on a value and on a copied child list, since each recursive call allocates art and may
    // move the slots that references would point into. The layer is still the source's here;
    // Attach sets the final one.
    Art made = *GetArt(id);
    made.parent = 0;
    made.children.clear();
    const std::vector<ArtId> children = GetArt(id)->children;
    for (ArtId child : children) {
        if (GetArt(child)->ownsLayer != 0) continue;  // layers are not copied with art
        const ArtId c = CopyTree(child);
        GetArt(c)->parent = copy;
        made.children.push_back(c);
    }
    *GetArt(copy) = std::move(made);
    return copy;
}

ArtId Document::DuplicateArt(ArtId id, Place place, ArtId reference) {
    const Art* art = GetArt(id);
    if (art == nullptr || art->ownsLayer != 0 || GetArt(reference) == nullptr) return 0;
    // The copy is complete before it is attached, so the reference may lie inside the original:
    // the copy does not contain itself.
    const ArtId copy = CopyTree(id);
    if (!Attach(copy, place, reference)) {
        DisposeArt(copy);
        return 0;
    }
    return copy;
}

bool Document::MoveArt(ArtId id, Place place, ArtId reference) {
    const Art* art = GetArt(id);
    const Art* ref = GetArt(reference);
    // Art without a parent, such as a top-level layer's root group, stays where it is; MoveLayer
    // handles layers.
    if (art == nullptr || ref == nullptr || art->parent == 0) return false;
    // The new place may not lie inside the art itself.
    for (ArtId up = reference; up != 0; up = GetArt(up)->parent) {
        if (up == id) return false;
    }
    // These two tests cover the cases Attach would refuse. They must come before Detach, because a
    // refusal afterwards would leave the art in no list at all.
    if ((place == Place::Above || place == Place::Below) && ref->parent == 0) return false;
    if ((place == Place::InsideOnTop || place == Place::InsideOnBottom) && !IsContainer(ref->type)) return false;
    Detach(id);
    return Attach(id, place, reference);
}

Art* Document::GetArt(ArtId id) { return const_cast<Art*>(static_cast<const Document*>(this)->GetArt(id)); }

const Art* Document::GetArt(ArtId id) const {
    const uint32_t index = IndexOf(id);
    // The same checks as for layers: index 0, an index past the end, a free slot or an older
    // generation all give nullptr.
    if (index == 0 || index > art_.size()) return nullptr;
    const ArtSlot& s = art_[index - 1];
    if (!s.live || s.generation != GenerationOf(id)) return nullptr;
    return &s.art;
}

void Document::FreeSlot(ArtId id) {
    ArtSlot& s = art_[IndexOf(id) - 1];
    s.live = false;
    // The slot is emptied now so that AllocateArt can hand it out without clearing it.
    s.art = Art{};
    // The next generation goes above the highest the slot has ever had, not just above the current
    // one. After a Restore the current may be 1 while ids of generation 2 are still held
    // somewhere; freeing then gives 3, and those ids stay invalid.
    s.generation = ++s.highest;
    freeArt_.push_back(IndexOf(id) - 1);
}

void Document::DisposeArt(ArtId id) {
    if (GetArt(id) == nullptr) return;
    // Only the top art leaves its parent's list; the art inside goes with its
    // parent, so no child is searched for and erased one by one.
    Detach(id);
    const auto dispose = [this](const auto& self, ArtId one) -> void {
        // The child list is moved out first, so the recursion walks its own list while the slots
        // are being freed.
        const std::vector<ArtId> children = std::move(GetArt(one)->children);
        for (ArtId child : children) self(self, child);
        // A group that owns a layer takes the layer with it. Its generation is raised just as for
        // art, which invalidates ids still held; for sublayers the erase finds nothing.
        if (const LayerId owned = GetArt(one)->ownsLayer; owned != 0) {
            LayerSlot& ls = layers_[IndexOf(owned) - 1];
            ls.live = false;
            ls.generation = ++ls.highest;
            order_.erase(std::remove(order_.begin(), order_.end(), owned), order_.end());
        }
        FreeSlot(one);
    };
    dispose(dispose, id);
}

ArtId Document::FirstChild(ArtId id) const {
    const Art* art = GetArt(id);
    return art == nullptr || art->children.empty() ? 0 : art->children.front();
}

ArtId Document::NextSibling(ArtId id) const {
    const Art* art = GetArt(id);
    if (art == nullptr) return 0;
    const Art* parent = GetArt(art->parent);
    if (parent == nullptr) return 0;
    const auto& siblings = parent->children;
    // Walks ask for siblings in order: try just past the last answer first.
    size_t at = art->siblingHint;
    // The hint may be out of date after inserts, removals or a reversal, so it is trusted only if
    // that position still holds this id. Otherwise the list is searched.
    if (at >= siblings.size() || siblings[at] != id) {
        at = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), id) - siblings.begin());
        if (at == siblings.size()) return 0;
    }
    art->siblingHint = at;
    if (at + 1 >= siblings.size()) return 0;
    const ArtId next = siblings[at + 1];
    // Leaves the right hint on the answer, so the next step of a walk needs no search and a whole
    // list is walked in linear time.
    GetArt(next)->siblingHint = at + 1;
    return next;
}

size_t Document::FindSpot(const std::string& name) const {
    // Returns the position plus one, so that 0 can mean not found; with equal names the first one
    // counts.
    for (size_t i = 0; i < spots.size(); ++i) {
        if (spots[i].name == name) return i + 1;
    }
    return 0;
}

void Document::ReverseChildren() {
    // Reverses the list of each live art, layer groups included, but not order_. A second call
    // restores the lists.
    for (ArtSlot& s : art_) {
        if (s.live) std::reverse(s.art.children.begin(), s.art.children.end());
    }
}

// ---- Undo -------------------------------------------------------------------------

Document Document::Snapshot() const {
    // Members are copied one by one, as Document itself cannot be copied. A new member must be
    // added here and in Restore, or undo will not bring it back.
    Document copy;
    copy.width = width;
    copy.height = height;
    copy.filePath = filePath;
    copy.currentLayer = currentLayer;
    copy.spots = spots;
    copy.colorModel = colorModel;
    copy.swatches = swatches;
    copy.nextSwatchId = nextSwatchId;
    copy.art_ = art_;
    copy.layers_ = layers_;
    copy.order_ = order_;
    copy.freeArt_ = freeArt_;
    return copy;
}

namespace {
// Slots of the snapshot come back as they were; a slot that is free in it
// gets a generation no id was ever made with.
template <class Slot>
void RestoreSlots(std::vector<Slot>* current, const std::vector<Slot>& snapshot) {
    std::vector<Slot> result = snapshot;
    // Slots added since the snapshot are kept as free ones. Dropping them would lose their
    // generation counts, and a slot grown again later would start from 1 and match old ids.
    if (current->size() > result.size()) result.resize(current->size());
    for (size_t i = 0; i < result.size(); ++i) {
        // The highest generation is taken from both sides, because either may have used the slot
        // further than the other.
        const uint32_t highest = std::max(i < current->size() ? (*current)[i].highest : 1u, result[i].highest);
        result[i].highest = highest;
        // A slot free in the snapshot may have been used since, say at generation 1. It comes back
        // empty at generation 2, so the id handed out in between finds nothing.
        if (!result[i].live) {
            Slot fresh;
            fresh.highest = highest + 1;
            fresh.generation = fresh.highest;
            result[i] = std::move(fresh);
        }
    }
    *current = std::move(result);
}
}  // namespace

void Document::Restore(const Document& snapshot) {
    width = snapshot.width;
    height = snapshot.height;
    filePath = snapshot.filePath;
    currentLayer = snapshot.currentLayer;
    spots = snapshot.spots;
    colorModel = snapshot.colorModel;
    swatches = snapshot.swatches;
    // Ids handed out since stay unused, as art ids do.
    nextSwatchId = std::max(nextSwatchId, snapshot.nextSwatchId);
    RestoreSlots(&art_, snapshot.art_);
    RestoreSlots(&layers_, snapshot.layers_);
    order_ = snapshot.order_;
    // The list is rebuilt from the slots rather than copied, since there may be more of them than
    // in the snapshot. It runs from the end, so AllocateArt, which takes from the back, reuses the
    // lowest index first.
    freeArt_.clear();
    for (size_t i = art_.size(); i-- > 0;) {
        if (!art_[i].live) freeArt_.push_back(static_cast<uint32_t>(i));
    }
}

std::vector<Bounds> GlyphBoxes(const Art& text) {
    std::vector<Bounds> boxes;
    // Estimates the text's extent without font data: each character is 0.6 of the size wide and
    // 0.7 high above the baseline. At size 10 from h = 100, the second character starts at 106 and
    // its box spans 106.5 to 111.5.
    const double size = text.fontSize;
    size_t column = 0;
    for (size_t i = 0; i < text.text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text.text[i]);
        // Continuation bytes take no column, so a character of several bytes counts once.
        if ((byte & 0xC0) == 0x80) continue;  // inside a UTF-8 sequence
        const double x = text.textOrigin.h + 0.6 * size * static_cast<double>(column++);
        // Blanks and control characters have advanced the column already but leave no box.
        if (byte == ' ' || byte == '\t' || byte < 0x20) continue;
        boxes.push_back(Bounds{x + 0.05 * size, text.textOrigin.v + 0.7 * size, x + 0.55 * size, text.textOrigin.v, false});
    }
    return boxes;
}

Bounds Document::ArtBounds(ArtId id) const {
    Bounds b;
    const Art* art = GetArt(id);
    if (art == nullptr) return b;
    if (art->type == ArtType::Placed || art->type == ArtType::Raster || art->type == ArtType::Mesh) return art->frame;
    if (art->type == ArtType::Text || art->type == ArtType::LegacyText) {
        for (const Bounds& box : GlyphBoxes(*art)) {
            Extend(&b, Point{box.left, box.top});
            Extend(&b, Point{box.right, box.bottom});
        }
        return b;
    }
    if (art->type == ArtType::Path || art->type == ArtType::MysteryPath) {
        const auto& segs = art->segments;
        // Returning here also keeps count - 1 below from wrapping round to a huge number.
        if (segs.empty()) return b;
        Extend(&b, segs[0].p);
        const size_t count = segs.size();
        // A closed path has one more curve, from the last anchor back to the first, which the
        // modulo below reaches.
        const size_t curves = art->closed ? count : count - 1;
        for (size_t i = 0; i < curves; ++i) {
            const Segment& a = segs[i];
            const Segment& z = segs[(i + 1) % count];
            ExtendCurve(&b, a.p, a.out, z.in, z.p);
        }
        return b;
    }
    for (ArtId child : art->children) {
        const Bounds c = ArtBounds(child);
        // An empty child's box still holds zeros, and merging it would stretch the result to the
        // origin.
        if (c.empty) continue;
        Extend(&b, Point{c.left, c.top});
        Extend(&b, Point{c.right, c.bottom});
    }
    return b;
}

void Document::Collect(ArtId id, std::vector<ArtId>* out) const {
    const Art* art = GetArt(id);
    if (art == nullptr) return;
    for (ArtId child : art->children) {
        // Lists art before what it holds and leaves out the starting art, so layer roots do not
        // appear. Groups of sublayers do appear, being ordinary children here.
        out->push_back(child);
        Collect(child, out);
    }
}

std::vector<ArtId> Document::LayerArt(LayerId layer) const {
    std::vector<ArtId> out;
    if (const Layer* l = GetLayer(layer)) Collect(l->root, &out);
    return out;
}

std::vector<ArtId> Document::AllArt() const {
    std::vector<ArtId> out;
    // Top-level layers are enough, since Collect reaches sublayers through the tree.
    for (LayerId id : order_) Collect(GetLayer(id)->root, &out);
    return out;
}

// ---- Comparison -----------------------------------------------------------------

namespace {

bool SameLayer(const Layer& x, const Layer& y) {
    // The root and parent ids are left out, because ids of two documents need not match even when
    // their content does.
    return x.title == y.title && x.visible == y.visible && x.locked == y.locked && x.printable == y.printable &&
           x.preview == y.preview && x.isTemplate == y.isTemplate &&
           std::equal(std::begin(x.color), std::end(x.color), std::begin(y.color));
}

bool SameArt(const Document& da, ArtId a, const Document& db, ArtId b, std::string* why) {
    // Both ids must be live, as neither pointer is checked. The walk goes down both trees in step
    // and stops at the first difference, which it describes in why if that is given.
    const Art* x = da.GetArt(a);
    const Art* y = db.GetArt(b);
    auto fail = [why](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    if (x->type != y->type) return fail("art types differ");
    if (x->attributes != y->attributes) return fail("user attributes differ");
    if (x->tags != y->tags) return fail("tags differ");
    if (x->opaque != y->opaque) return fail("opaque art differs");
    if (x->guide != y->guide || x->clipGroup != y->clipGroup || x->blendMode != y->blendMode || x->isolated != y->isolated ||
        std::fabs(x->opacity - y->opacity) > 1e-9) {
        return fail("art flags differ");
    }
    // Only whether each side is a layer's group is compared here; the layers' settings follow, and
    // their ids are never compared.
    if ((x->ownsLayer == 0) != (y->ownsLayer == 0)) return fail("a sublayer differs");
    if (x->ownsLayer != 0 && !SameLayer(*da.GetLayer(x->ownsLayer), *db.GetLayer(y->ownsLayer))) {
        return fail("sublayers differ");
    }
    if (x->type == ArtType::Path || x->type == ArtType::CompoundPath) {
        if (!(x->style == y->style)) {
            // Stroke widths may differ by up to 1e-6. The copies are then given the same width, so
            // the exact comparison covers everything else: 1 and 1.0000004 pass if the rest is
            // equal.
            if (std::fabs(x->style.strokeWidth - y->style.strokeWidth) > 1e-6) return fail("stroke widths differ");
            PathStyle sx = x->style, sy = y->style;
            sx.strokeWidth = sy.strokeWidth;
            if (!(sx == sy)) return fail("path styles differ");
        }
    }
    if (x->closed != y->closed) return fail("closed flags differ");
    if (x->segments.size() != y->segments.size()) return fail("segment counts differ");
    for (size_t i = 0; i < x->segments.size(); ++i) {
        const Segment& s = x->segments[i];
        const Segment& t = y->segments[i];
        if (!Near(s.p, t.p) || !Near(s.in, t.in) || !Near(s.out, t.out) || s.corner != t.corner) {
            return fail("segment " + std::to_string(i) + " differs");
        }
    }
    if (x->children.size() != y->children.size()) return fail("child counts differ");
    // Children are matched by position, so the same art in another order counts as different.
    for (size_t i = 0; i < x->children.size(); ++i) {
        if (!SameArt(da, x->children[i], db, y->children[i], why)) return false;
    }
    return true;
}

}  // namespace

bool SameDocument(const Document& a, const Document& b, std::string* difference) {
    // The text is written only on a difference; for equal documents it keeps what the caller had
    // in it.
    auto fail = [difference](const std::string& text) {
        if (difference) *difference = text;
        return false;
    };
    if (std::fabs(a.width - b.width) > 1e-6 || std::fabs(a.height - b.height) > 1e-6) return fail("sizes differ");
    if (a.LayerCount() != b.LayerCount()) return fail("layer counts differ");
    for (int i = 0; i < a.LayerCount(); ++i) {
        const Layer* x = a.GetLayer(a.NthLayer(i));
        const Layer* y = b.GetLayer(b.NthLayer(i));
        if (!SameLayer(*x, *y)) {
            return fail("layer " + std::to_string(i) + " differs");
        }
        // Comparing the two root groups covers all the art of the layer, sublayers included.
        // SameArt writes the reason itself.
        if (!SameArt(a, x->root, b, y->root, difference)) return false;
    }
    return true;
}

// ---- The current document ---------------------------------------------------------

namespace {
std::unique_ptr<Document>& Current() {
    // Being local to the function, the pointer is set up on the first call, even if that comes
    // from another file's static initialisation.
    static std::unique_ptr<Document> current;
    return current;
}
}  // namespace

Document& CurrentDocument() {
    // The reference returned here is good until ResetCurrentDocument, which destroys the document
    // behind it; callers must ask again after a reset.
    if (!Current()) Current() = std::make_unique<Document>();
    return *Current();
}

void ResetCurrentDocument() { Current() = std::make_unique<Document>(); }

}  // namespace standin
