// The document model's tree: art and layers in slots with generations, the
// undo record that keeps each slot's state before its first change, the
// layers and their order, the art tree's operations and walks, and the
// current document.
// Divisions: slots and the undo record; layers; art; the current document.
#include "document.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace standin {
namespace {

using detail::IdGeneration;
using detail::IdSlotNumber;
using detail::MakeSlotId;

// Decides which art may hold children; NewArt, MoveArt and Attach refuse other types as a parent.
bool IsContainer(ArtType type) {
    return type == ArtType::Group || type == ArtType::CompoundPath || type == ArtType::Plugin ||
           type == ArtType::Symbol;
}

}  // namespace

// ---- Slots and the undo record -------------------------------------------------

Document::ArtSlot* Document::Slot(ArtId id) {
    // Writing through this pointer records nothing, unlike GetArt, so a method that changes a slot
    // calls KeepLinks or KeepContent first.
    return const_cast<ArtSlot*>(static_cast<const Document*>(this)->Slot(id));
}


// Slots made since the record was opened need nothing kept: undo frees them all.
void Document::KeepLinks(uint32_t index) {
    ArtSlot& s = art_[index];
    // The serial stored in the slot marks it as kept, so only the first call under an open record
    // saves anything; later calls would otherwise overwrite the old state with a changed one.
    // Serial 0 means no record is open.
    if (undo_.serial == 0 || index >= undo_.artSlots || s.linksKept == undo_.serial) return;
    s.linksKept = undo_.serial;
    undo_.links.push_back(KeptLinks{index, s.generation, s.art != nullptr, s.first, s.last, s.previous, s.next,
                                    s.art ? s.art->parent : 0, s.art ? s.art->layer : 0});
}

// Copies the whole art, so it costs more than KeepLinks. The slot must hold live art, since the
// pointer is followed unchecked.
void Document::KeepContent(uint32_t index) {
    ArtSlot& s = art_[index];
    if (undo_.serial == 0 || index >= undo_.artSlots || s.contentKept == undo_.serial) return;
    s.contentKept = undo_.serial;
    undo_.contents.push_back(KeptContent{index, std::make_unique<Art>(*s.art)});
}

// Unlike the art versions, this has no test for slots added since the record was opened. Such a
// slot is kept as not live, and Undo turns it back into a free one.
void Document::KeepLayer(uint32_t index) {
    LayerSlot& s = layers_[index];
    if (undo_.serial == 0 || s.kept == undo_.serial) return;
    s.kept = undo_.serial;
    undo_.layers.push_back(KeptLayer{index, s});
}

// The free list must not be empty. Only takes that bring the list to a new low are noted, as only
// those remove an entry that was there when the record opened. With [4, 7, 9], taking 9 notes it;
// if 12 is then freed and taken again, the size goes 3 to 2, not below the low of 2, and nothing
// is noted.
uint32_t Document::TakeFreeSlot() {
    const uint32_t index = freeArt_.back();
    freeArt_.pop_back();
    if (undo_.serial != 0 && freeArt_.size() < undo_.freeLow) {
        undo_.freeLow = freeArt_.size();
        undo_.freeTaken.push_back(index);
    }
    return index;
}

// Drops any earlier record and starts from the present state. Raising the serial makes every mark
// left in the slots stale at once, with no walk over them. Small document fields are copied whole
// here; art and layer slots are kept later, on first change.
void Document::BeginUndo() {
    undo_ = UndoRecord{};
    undo_.serial = ++undoSerial_;
    undo_.width = width;
    undo_.height = height;
    undo_.colorModel = colorModel;
    undo_.swatches = swatches;
    undo_.nextSwatchId = nextSwatchId;
    undo_.filePath = filePath;
    undo_.currentLayer = currentLayer;
    undo_.spots = spots;
    undo_.order = order_;
    undo_.artSlots = art_.size();
    undo_.freeLow = freeArt_.size();
}

// Puts the document back to the last BeginUndo and returns false if no record is open. The
// record's parts are moved out, so it is spent until BeginUndo at the end fills it anew.
bool Document::Undo() {
    if (undo_.serial == 0) return false;
    width = undo_.width;
    height = undo_.height;
    colorModel = undo_.colorModel;
    swatches = std::move(undo_.swatches);
    // Ids handed out since stay unused, as art ids do.
    nextSwatchId = std::max(nextSwatchId, undo_.nextSwatchId);
    filePath = std::move(undo_.filePath);
    currentLayer = undo_.currentLayer;
    spots = std::move(undo_.spots);
    order_ = std::move(undo_.order);
    // Content first: the kept links then put back where each art was.
    for (KeptContent& kept : undo_.contents) art_[kept.index].art = std::move(kept.art);
    // Content may have been copied after a move had already changed its parent and layer, so the
    // values kept with the links must overwrite it.
    for (const KeptLinks& kept : undo_.links) {
        ArtSlot& s = art_[kept.index];
        if (kept.live) {
            // The old generation makes ids held from before the change work again. The slot's
            // highest stays where it is, so a later free still hands out a generation not used
            // yet.
            s.generation = kept.generation;
            s.art->parent = kept.parent;
            s.art->layer = kept.layer;
        } else {
            s.art.reset();
            // The slot was free when the record opened. A new generation stops ids given out since
            // from matching whatever art takes the slot next.
            s.generation = ++s.highest;
        }
        s.first = kept.first;
        s.last = kept.last;
        s.previous = kept.previous;
        s.next = kept.next;
    }
    // Slots added since stay in the table as free ones rather than being cut off, so their
    // generations are remembered and ids to them stay dead.
    for (size_t i = undo_.artSlots; i < art_.size(); ++i) {
        ArtSlot& s = art_[i];
        if (s.art) {
            s.art.reset();
            s.generation = ++s.highest;
        }
        s.first = s.last = s.previous = s.next = 0;
    }
    for (KeptLayer& kept : undo_.layers) {
        LayerSlot& s = layers_[kept.index];
        // The kept slot carries an older highest; restoring that too would let generations handed
        // out since be used a second time.
        const uint32_t highest = std::max(s.highest, kept.slot.highest);
        s = std::move(kept.slot);
        s.highest = highest;
        if (!s.live) s.generation = ++s.highest;
    }
    // The free list as it was, then the slots made since, lowest on top.
    freeArt_.resize(undo_.freeLow);
    // The taken entries were noted from the top down, so they go back in reverse. From [4, 7, 9]
    // with 9 and then 7 taken, the list is cut to [4] and gets 7, 9 again.
    freeArt_.insert(freeArt_.end(), undo_.freeTaken.rbegin(), undo_.freeTaken.rend());
    // Pushed from the highest index down: with 10 slots before and 13 now, 12, 11, 10 go on, and
    // the next art takes 10, as it would have when the table grew.
    for (size_t i = art_.size(); i-- > undo_.artSlots;) freeArt_.push_back(static_cast<uint32_t>(i));
    // Opens a new record on the restored state, so a second Undo in a row changes nothing, and
    // there is no redo.
    BeginUndo();
    return true;
}

Document::UndoRecordSize Document::UndoSize() const {
    // Links and layers are counted together, full art contents apart, since the latter are the
    // large part of a record.
    return UndoRecordSize{undo_.links.size() + undo_.layers.size(), undo_.contents.size()};
}

// ---- Layers -----------------------------------------------------------------

LayerId Document::NewLayerSlot(const std::string& title) {
    // The first slot not live is used again; the table grows only if there is none. Growth moves
    // the layers, so Layer pointers taken before this call must not be used after it.
    size_t slot = layers_.size();
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (!layers_[i].live) {
            slot = i;
            break;
        }
    }
    if (slot == layers_.size()) layers_.push_back(LayerSlot{});
    // Must come before live is set, so that the record shows the slot as free and Undo removes the
    // layer.
    KeepLayer(static_cast<uint32_t>(slot));
    LayerSlot& s = layers_[slot];
    s.live = true;
    s.layer = Layer{};
    s.layer.title = title;
    const LayerId id = MakeSlotId(slot, s.generation);
    // Each layer has a group as the root of its art. The group names the layer in both layer and
    // ownsLayer; the second is what tells it from an ordinary group. It has no parent yet: the
    // caller puts the layer in the order or attaches the group.
    const ArtId root = AllocateArt();
    Art& group = *Slot(root)->art;
    group.type = ArtType::Group;
    group.layer = id;
    group.ownsLayer = id;
    layers_[slot].layer.root = root;
    return id;
}

LayerId Document::InsertLayer(int index, const std::string& title) {
    const LayerId id = NewLayerSlot(title);
    // An index out of range goes to the nearest end: with three layers, -2 becomes 0 and 9 becomes
    // 3.
    index = std::clamp(index, 0, LayerCount());
    order_.insert(order_.begin() + index, id);
    return id;
}

LayerId Document::InsertSublayer(LayerId parent, bool onTop, const std::string& title) {
    const Layer* p = GetLayer(parent);
    if (p == nullptr) return 0;
    // Read before NewLayerSlot, which may grow the table and leave p dangling.
    const ArtId parentRoot = p->root;
    const LayerId id = NewLayerSlot(title);
    Layer* layer = GetLayer(id);
    layer->parent = parent;
    // A sublayer's place is that of its group among the parent group's children; it is not entered
    // in order_, which lists top-level layers only.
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
    // Sublayers lie among ordinary art, so the children are filtered by ownsLayer. Only direct
    // sublayers are found; AllLayers goes deeper.
    for (ArtId child = FirstChild(layer->root); child != 0; child = NextSibling(child)) {
        const Art* art = GetArt(child);
        if (art->ownsLayer != 0) out.push_back(art->ownsLayer);
    }
    return out;
}

std::vector<LayerId> Document::AllLayers() const {
    std::vector<LayerId> out;
    // Layers wait on a stack, pushed in reverse so the first comes off first. Each layer is
    // followed by its sublayers before its next sibling: A holding A1, then B, gives A, A1, B.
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
    // The const lookup comes first so a dead id records nothing. A live layer is kept before the
    // pointer is handed out, since the caller may write through it.
    if (static_cast<const Document*>(this)->GetLayer(id) == nullptr) return nullptr;
    KeepLayer(IdSlotNumber(id) - 1);
    return &layers_[IdSlotNumber(id) - 1].layer;
}

const Layer* Document::GetLayer(LayerId id) const {
    const uint32_t index = IdSlotNumber(id);
    if (index == 0 || index > layers_.size()) return nullptr;
    const LayerSlot& s = layers_[index - 1];
    // A slot may hold a later layer than the one the id was made for; the generation tells them
    // apart.
    if (!s.live || s.generation != IdGeneration(id)) return nullptr;
    return &s.layer;
}

LayerId Document::FindLayer(const std::string& title) const {
    // With equal titles the first in AllLayers order wins, so a sublayer of an upper layer comes
    // before a lower top-level one.
    for (LayerId id : AllLayers()) {
        if (GetLayer(id)->title == title) return id;
    }
    return 0;
}

LayerId Document::CurrentLayer() const {
    // currentLayer may name a layer since disposed. The first top-level layer then stands in, or 0
    // if there are none; the field itself is left as it is.
    if (GetLayer(currentLayer) != nullptr) return currentLayer;
    return NthLayer(0);
}

bool Document::MoveLayer(LayerId id, Place place, ArtId reference) {
    // Read through the const view: looking keeps nothing in the undo record.
    const Document& self = *this;
    const Layer* layer = self.GetLayer(id);
    const Art* ref = self.GetArt(reference);
    if (layer == nullptr || ref == nullptr) return false;
    const ArtId root = layer->root;
    // Climbs from the reference to the top. Finding the layer's own group on the way means the
    // move would close the tree into a loop.
    for (ArtId up = reference; up != 0; up = self.GetArt(up)->parent) {
        if (up == root) return false;  // into itself or one of its sublayers
    }
    const bool inside = place == Place::InsideOnTop || place == Place::InsideOnBottom;
    // Layers lie only in layers: inside a layer's group, or beside a layer's group.
    if (inside ? ref->ownsLayer == 0 : ref->ownsLayer == 0 && (self.GetArt(ref->parent) == nullptr ||
                                                               self.GetArt(ref->parent)->ownsLayer == 0)) {
        return false;
    }
    if (!inside && ref->parent == 0) {
        // Beside a top-level layer: a top-level layer itself.
        Detach(root);
        // Taken out before the reference is looked up, so the position found is already right. In
        // A, B, C, moving A below B leaves B, C and then gives B, A, C. The reference cannot be
        // the layer itself, as the climb above ruled that out.
        order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
        const auto at = std::find(order_.begin(), order_.end(), ref->ownsLayer);
        order_.insert(place == Place::Below ? at + 1 : at, id);
        GetLayer(id)->parent = 0;
        return true;
    }
    Detach(root);
    // Does nothing for a layer that was already a sublayer. Attach then sets the layer's new
    // parent.
    order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
    return Attach(root, place, reference);
}

void Document::DisposeLayer(LayerId id) {
    const Layer* layer = GetLayer(id);
    if (layer == nullptr) return;
    // Disposing of the root group also closes the layer's slot and those of its sublayers, and
    // takes the layer out of the order.
    DisposeArt(layer->root);
}

// ---- Art ----------------------------------------------------------------------

ArtId Document::AllocateArt(const Art* copyOf) {
    uint32_t index = 0;
    if (!freeArt_.empty()) {
        index = TakeFreeSlot();
    } else {
        index = static_cast<uint32_t>(art_.size());
        art_.emplace_back();
    }
    // Has to run while the slot is still empty, so that the record says it held no art and Undo
    // frees it again.
    KeepLinks(index);
    ArtSlot& s = art_[index];
    s.art = copyOf != nullptr ? std::make_unique<Art>(*copyOf) : std::make_unique<Art>();
    s.contentKept = undo_.serial;  // new art: undo frees it, nothing to keep
    return MakeSlotId(index, s.generation);
}

void Document::FreeSlot(uint32_t index) {
    // Saves the place before the links are cleared. If Detach has already kept them, that earlier
    // state stands.
    KeepLinks(index);
    ArtSlot& s = art_[index];
    // The art is about to go, so it is moved into the record instead of copied. Art whose content
    // is already kept, or that was made since the record opened, is simply dropped.
    if (undo_.serial != 0 && index < undo_.artSlots && s.contentKept != undo_.serial) {
        s.contentKept = undo_.serial;
        undo_.contents.push_back(KeptContent{index, std::move(s.art)});
    }
    s.art.reset();
    s.first = s.last = s.previous = s.next = 0;
    // From here on, ids to the freed art no longer match the slot, even after other art takes it.
    s.generation = ++s.highest;
    freeArt_.push_back(index);
}

ArtId Document::NewArt(ArtType type, LayerId layer, ArtId parent) {
    const Layer* l = GetLayer(layer);
    if (l == nullptr) return 0;
    if (parent == 0) parent = l->root;
    // Read through the const view, since the other GetArt would copy the parent's content into the
    // undo record for a mere look.
    const Art* p = std::as_const(*this).GetArt(parent);
    // The parent must be a live container in the very layer named; otherwise nothing is made and 0
    // comes back.
    if (p == nullptr || p->layer != layer || !IsContainer(p->type)) return 0;
    const ArtId id = AllocateArt();
    Art& art = *Slot(id)->art;
    art.type = type;
    art.layer = layer;
    Attach(id, Place::InsideOnBottom, parent);
    return id;
}

ArtId Document::NewArtAt(ArtType type, Place place, ArtId reference) {
    if (Slot(reference) == nullptr) return 0;
    const ArtId id = AllocateArt();
    Slot(id)->art->type = type;
    if (!Attach(id, place, reference)) {
        // Attach refuses before it links anything, so the new art can be freed without a Detach.
        // Its layer needs no setting here, as Attach takes it from the parent.
        FreeSlot(IdSlotNumber(id) - 1);
        return 0;
    }
    return id;
}

// Links art that is in no list yet: it neither unlinks it from an old place nor looks for loops,
// which MoveArt and MoveLayer do first. All refusals come before the first write, so a false
// leaves the tree as it was.
bool Document::Attach(ArtId id, Place place, ArtId reference) {
    const ArtSlot* ref = Slot(reference);
    if (ref == nullptr || id == reference) return false;
    ArtId parent = reference;
    Link before = 0;  // the child the art goes above; 0: at the bottom
    if (place == Place::InsideOnTop || place == Place::InsideOnBottom) {
        if (!IsContainer(ref->art->type)) return false;
        before = place == Place::InsideOnTop ? ref->first : 0;
    } else {
        parent = ref->art->parent;
        if (Slot(parent) == nullptr) return false;  // nothing lies beside a top-level layer's group
        before = place == Place::Above ? LinkOf(IdSlotNumber(reference) - 1) : ref->next;
    }
    const uint32_t at = IdSlotNumber(id) - 1;
    const uint32_t up = IdSlotNumber(parent) - 1;
    KeepLinks(at);
    KeepLinks(up);
    // The two neighbours settle every case. With children A, B, placing X below A gives before = B
    // and above = A, so A, X, B. In an empty parent both are 0, and X becomes first and last.
    const Link above = before != 0 ? art_[before - 1].previous : art_[up].last;
    if (before != 0) {
        KeepLinks(before - 1);
        art_[before - 1].previous = LinkOf(at);
    } else {
        art_[up].last = LinkOf(at);
    }
    if (above != 0) {
        KeepLinks(above - 1);
        art_[above - 1].next = LinkOf(at);
    } else {
        art_[up].first = LinkOf(at);
    }
    ArtSlot& s = art_[at];
    s.previous = above;
    s.next = before;
    s.art->parent = parent;
    const LayerId layer = art_[up].art->layer;
    // A layer's group keeps its own layer wherever it goes; only that layer's parent changes.
    // Other art takes on the layer of its new parent, with all it holds.
    if (s.art->ownsLayer != 0) {
        GetLayer(s.art->ownsLayer)->parent = layer;
    } else {
        SetLayerOf(id, layer);
    }
    return true;
}

void Document::Detach(ArtId id) {
    const uint32_t at = IdSlotNumber(id) - 1;
    KeepLinks(at);
    ArtSlot& s = art_[at];
    // Art without a parent, such as a top-level layer's group, is in no list, so only its own
    // links are cleared. order_ is not touched; callers that move or dispose of a layer see to it.
    if (ArtSlot* parent = Slot(s.art->parent)) {
        KeepLinks(IdSlotNumber(s.art->parent) - 1);
        if (s.previous != 0) {
            KeepLinks(s.previous - 1);
            art_[s.previous - 1].next = s.next;
        } else {
            parent->first = s.next;
        }
        if (s.next != 0) {
            KeepLinks(s.next - 1);
            art_[s.next - 1].previous = s.previous;
        } else {
            parent->last = s.previous;
        }
    }
    s.previous = s.next = 0;
    s.art->parent = 0;
}

// The art inside always shares its parent's layer, so art that stays in its
// layer is done at once.
void Document::SetLayerOf(ArtId id, LayerId layer) {
    const uint32_t at = IdSlotNumber(id) - 1;
    if (art_[at].art->layer == layer) return;
    KeepLinks(at);
    art_[at].art->layer = layer;
    for (Link child = art_[at].first; child != 0; child = art_[child - 1].next) {
        // Stops at a sublayer's group: it and the art below belong to that sublayer, whichever
        // layer lies around it.
        if (art_[child - 1].art->ownsLayer == 0) SetLayerOf(IdOf(child), layer);
    }
}

// Copies the art and everything inside, sublayers included, and returns a copy that is not linked
// anywhere. The caller attaches it or disposes of it.
ArtId Document::CopyTree(ArtId id) {
    // Made as a copy, not filled in after: the slot table may grow, the art itself stays put.
    const Art* from = Slot(id)->art.get();
    ArtId copy = 0;
    if (from->ownsLayer != 0) {
        // A layer's group is copied as a new layer with the same title and states.
        Layer states = *std::as_const(*this).GetLayer(from->ownsLayer);
        const LayerId layer = NewLayerSlot(states.title);
        Layer* made = GetLayer(layer);
        states.parent = 0;
        states.root = made->root;
        *made = states;
        copy = states.root;
        Art& group = *Slot(copy)->art;
        // Brings over the source's layer and ownsLayer as well, so both are set to the new layer
        // right after; otherwise two groups would own one layer.
        group = *from;
        group.layer = group.ownsLayer = layer;
    } else {
        copy = AllocateArt(from);
    }
    Slot(copy)->art->parent = 0;
    for (ArtId child = FirstChild(id); child != 0; child = NextSibling(child)) {
        const ArtId c = CopyTree(child);
        // Going first to last and adding each at the bottom keeps the children's order.
        Attach(c, Place::InsideOnBottom, copy);
    }
    return copy;
}

bool Document::HoldsLayers(Place place, ArtId reference) const {
    const Art* ref = GetArt(reference);
    if (ref == nullptr) return false;
    if (place == Place::InsideOnTop || place == Place::InsideOnBottom) return ref->ownsLayer != 0;
    const Art* parent = GetArt(ref->parent);
    return parent != nullptr && parent->ownsLayer != 0;
}

ArtId Document::DuplicateArt(ArtId id, Place place, ArtId reference) {
    const ArtSlot* art = Slot(id);
    if (art == nullptr || Slot(reference) == nullptr) return 0;
    // A sublayer's copy is a sublayer, so it may only go where layers lie.
    if (art->art->ownsLayer != 0 && !HoldsLayers(place, reference)) return 0;
    // The copy is finished before it is attached, so art may be duplicated into itself without the
    // walk meeting its own copy.
    const ArtId copy = CopyTree(id);
    if (!Attach(copy, place, reference)) {
        // Also closes the slots of layers that CopyTree made.
        DisposeArt(copy);
        return 0;
    }
    return copy;
}

bool Document::MoveArt(ArtId id, Place place, ArtId reference) {
    const ArtSlot* art = Slot(id);
    const ArtSlot* ref = Slot(reference);
    // Art without a parent is a top-level layer's group, which MoveLayer moves instead.
    if (art == nullptr || ref == nullptr || art->art->parent == 0) return false;
    // The new place may not lie inside the art itself.
    for (ArtId up = reference; up != 0; up = Slot(up)->art->parent) {
        if (up == id) return false;
    }
    // Attach would refuse these places too, but only after Detach had taken the art out of the
    // tree, leaving it in no list.
    if ((place == Place::Above || place == Place::Below) && ref->art->parent == 0) return false;
    if ((place == Place::InsideOnTop || place == Place::InsideOnBottom) && !IsContainer(ref->art->type)) return false;
    Detach(id);
    return Attach(id, place, reference);
}

Art* Document::GetArt(ArtId id) {
    ArtSlot* s = Slot(id);
    if (s == nullptr) return nullptr;
    // The caller may write to the art, so its content is kept first. This copies it once per
    // record even if nothing is changed; lookups that only read go through Slot or the const view.
    KeepContent(IdSlotNumber(id) - 1);
    return s->art.get();
}

void Document::DisposeArt(ArtId id) {
    if (Slot(id) == nullptr) return;
    // Only the top art leaves its parent's list; the art inside goes with it.
    Detach(id);
    const auto dispose = [this](const auto& self, uint32_t index) -> void {
        for (Link child = art_[index].first; child != 0;) {
            // Read before the child is disposed of, as FreeSlot clears its links.
            const Link next = art_[child - 1].next;
            self(self, child - 1);
            child = next;
        }
        // A layer goes together with its group: its generation moves on so its id dies, and it
        // leaves the order. For a sublayer the erase finds nothing.
        if (const LayerId owned = art_[index].art->ownsLayer; owned != 0) {
            const uint32_t layerIndex = IdSlotNumber(owned) - 1;
            KeepLayer(layerIndex);
            LayerSlot& ls = layers_[layerIndex];
            ls.live = false;
            ls.generation = ++ls.highest;
            order_.erase(std::remove(order_.begin(), order_.end(), owned), order_.end());
        }
        FreeSlot(index);
    };
    dispose(dispose, IdSlotNumber(id) - 1);
}

ArtId Document::Linked(ArtId id, Link ArtSlot::*link) const {
    const ArtSlot* s = Slot(id);
    // A dead id gives 0, the same as the end of a list, so walks built on this simply stop.
    return s == nullptr ? 0 : IdOf(s->*link);
}

ArtId Document::FirstChild(ArtId id) const { return Linked(id, &ArtSlot::first); }

ArtId Document::LastChild(ArtId id) const { return Linked(id, &ArtSlot::last); }

ArtId Document::NextSibling(ArtId id) const { return Linked(id, &ArtSlot::next); }

ArtId Document::PreviousSibling(ArtId id) const { return Linked(id, &ArtSlot::previous); }

std::vector<ArtId> Document::Children(ArtId id) const {
    std::vector<ArtId> out;
    for (ArtId child = FirstChild(id); child != 0; child = NextSibling(child)) out.push_back(child);
    return out;
}

size_t Document::FindSpot(const std::string& name) const {
    for (size_t i = 0; i < spots.size(); ++i) {
        // Positions count from 1 so that 0 can mean not found: a name in the third spot gives 3.
        if (spots[i].name == name) return i + 1;
    }
    return 0;
}

// Swapping both pairs of links in every live slot turns each child list around in one pass: A, B,
// C is then read as C, B, A. The order of top-level layers stays, while sublayers are reversed
// among their siblings.
void Document::ReverseChildren() {
    for (uint32_t i = 0; i < art_.size(); ++i) {
        ArtSlot& s = art_[i];
        if (!s.art) continue;
        KeepLinks(i);
        std::swap(s.first, s.last);
        std::swap(s.previous, s.next);
    }
}

void Document::Collect(ArtId id, std::vector<ArtId>* out) const {
    // Parents come before the art inside them; the starting art itself is not listed.
    for (ArtId child = FirstChild(id); child != 0; child = NextSibling(child)) {
        out->push_back(child);
        Collect(child, out);
    }
}

std::vector<ArtId> Document::LayerArt(LayerId layer) const {
    std::vector<ArtId> out;
    // The layer's own group is left out, but the groups of its sublayers are listed along with
    // their art. An unknown layer gives an empty list.
    if (const Layer* l = GetLayer(layer)) Collect(l->root, &out);
    return out;
}

std::vector<ArtId> Document::AllArt() const {
    std::vector<ArtId> out;
    // Starts from top-level layers only, since sublayers are reached through their groups;
    // starting from AllLayers would list their art twice.
    for (LayerId id : order_) Collect(GetLayer(id)->root, &out);
    return out;
}

std::vector<GlyphRun> GlyphRuns(const Art& text) {
    const LeafContent& leaf = text.leaf.get();
    std::vector<GlyphRun> runs;
    const size_t count = leaf.glyphs.size();
    for (size_t i = 0; i < count;) {
        // A glyph of no paint of its own (none listed, or an index out of range) takes the art's style.
        auto paintOf = [&leaf](size_t g) -> const GlyphPaint* {
            return g < leaf.glyphPaints.size() && leaf.glyphPaints[g] < leaf.paints.size()
                       ? &leaf.paints[leaf.glyphPaints[g]]
                       : nullptr;
        };
        // Paints are compared by address, so equal paints at different indexes still make separate
        // runs. With four glyphs, two paints and glyphPaints 0, 0, 1, the runs are 0 to 2, 2 to 3,
        // and 3 to 4 in the art's style at opacity 1.
        const GlyphPaint* paint = paintOf(i);
        size_t j = i + 1;
        while (j < count && paintOf(j) == paint) ++j;
        // The end is exclusive. The style is a pointer into the text art, so the runs may be used
        // only while that art is alive and unchanged.
        runs.push_back(GlyphRun{i, j, paint != nullptr ? &paint->style : &text.style.get(),
                                paint != nullptr ? paint->opacity : 1});
        i = j;
    }
    return runs;
}

// ---- The current document ---------------------------------------------------------

Document& detail::NewCurrentDocument() {
    // The new document has slot tables and an undo record of its own, so ids and pointers from the
    // one before must not be carried over.
    gCurrentDocument = std::make_unique<Document>();
    return *gCurrentDocument;
}

void ResetCurrentDocument() { detail::gCurrentDocument = std::make_unique<Document>(); }

}  // namespace standin
