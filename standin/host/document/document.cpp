// The document model: slots with generations for art and layers, the undo
// record, the tree operations, exact Bezier bounds with a stroke's ink and the
// document comparison.
// Divisions: bounds of curves; the stroke's ink; colours; slots and the undo record; layers; art;
// copies; comparison; the current document.
#include "document.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

namespace standin {
namespace {

using detail::IdGeneration;
using detail::IdSlotNumber;
using detail::MakeSlotId;

// ---- Bounds of curves --------------------------------------------------------

void Extend(Bounds* b, const Point& p) {
    if (b->empty) {
        *b = Bounds{p.h, p.v, p.h, p.v, false};
        return;
    }
    b->left = std::min(b->left, p.h);
    b->right = std::max(b->right, p.h);
    b->top = std::max(b->top, p.v);
    b->bottom = std::min(b->bottom, p.v);
}

double CubicAt(double a, double b, double c, double d, double t) {
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// The parameters in (0,1) where the cubic's coordinates turn, at most two per
// coordinate, in the order found.
struct Turns {
    double t[4];
    int count = 0;
};

// The parameters in (0,1) where one coordinate of the cubic has a turning point.
void Extrema(double a, double b, double c, double d, Turns* ts) {
    const double qa = -a + 3 * b - 3 * c + d;
    const double qb = 2 * (a - 2 * b + c);
    const double qc = b - a;
    auto keep = [ts](double t) {
        if (t > 0 && t < 1) ts->t[ts->count++] = t;
    };
    if (std::fabs(qa) < 1e-12) {
        if (std::fabs(qb) > 1e-12) keep(-qc / qb);
        return;
    }
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return;
    const double r = std::sqrt(disc);
    keep((-qb + r) / (2 * qa));
    keep((-qb - r) / (2 * qa));
}

void ExtendCurve(Bounds* b, const Point& p0, const Point& c1, const Point& c2, const Point& p1) {
    Extend(b, p1);
    Turns ts;
    Extrema(p0.h, c1.h, c2.h, p1.h, &ts);
    Extrema(p0.v, c1.v, c2.v, p1.v, &ts);
    for (int i = 0; i < ts.count; ++i) {
        const double t = ts.t[i];
        Extend(b, Point{CubicAt(p0.h, c1.h, c2.h, p1.h, t), CubicAt(p0.v, c1.v, c2.v, p1.v, t)});
    }
}

// ---- The stroke's ink --------------------------------------------------------------

// A direction of unit length, or none.
struct Direction {
    double h = 0, v = 0;
    bool any = false;
};

Direction Toward(const Point& from, const Point& to) {
    const double dh = to.h - from.h, dv = to.v - from.v;
    const double length = std::hypot(dh, dv);
    if (!(length > 1e-12)) return {};
    return Direction{dh / length, dv / length, true};
}

// The first of the candidates that is a direction.
Direction FirstDirection(std::initializer_list<std::pair<Point, Point>> candidates) {
    for (const auto& [from, to] : candidates) {
        const Direction d = Toward(from, to);
        if (d.any) return d;
    }
    return {};
}

// One curve of a path that has length: where it leaves its start and
// arrives at its end.
struct Run {
    Point start, c1, c2, end;
    Direction leaving, arriving;
};

void ExtendBy(Bounds* b, const Point& p, double dh, double dv) { Extend(b, Point{p.h + dh, p.v + dv}); }

// The area a stroke of half width hw covers along the runs of one subpath
// (a closed one joins its last run to its first), by the stroke's caps,
// joins and miter limit: each run's sides at its ends and where the run
// turns across an axis (where it is extreme in an axis its side is the
// point moved by hw across), the joins at the corners between runs, the caps
// at an open subpath's ends. Dashes are taken as a solid stroke.
void ExtendByStroke(Bounds* b, const std::vector<Run>& runs, bool closed, const PathStyle& s) {
    const double hw = s.strokeWidth / 2;
    for (const Run& r : runs) {
        ExtendBy(b, r.start, -r.leaving.v * hw, r.leaving.h * hw);
        ExtendBy(b, r.start, r.leaving.v * hw, -r.leaving.h * hw);
        ExtendBy(b, r.end, -r.arriving.v * hw, r.arriving.h * hw);
        ExtendBy(b, r.end, r.arriving.v * hw, -r.arriving.h * hw);
        for (int axis = 0; axis < 2; ++axis) {
            Turns ts;
            if (axis == 0) Extrema(r.start.h, r.c1.h, r.c2.h, r.end.h, &ts);
            else Extrema(r.start.v, r.c1.v, r.c2.v, r.end.v, &ts);
            for (int i = 0; i < ts.count; ++i) {
                const double t = ts.t[i];
                const Point at{CubicAt(r.start.h, r.c1.h, r.c2.h, r.end.h, t),
                               CubicAt(r.start.v, r.c1.v, r.c2.v, r.end.v, t)};
                ExtendBy(b, at, axis == 0 ? hw : 0, axis == 0 ? 0 : hw);
                ExtendBy(b, at, axis == 0 ? -hw : 0, axis == 0 ? 0 : -hw);
            }
        }
    }
    // The corner from one run into the next.
    const double miterLimit = std::max(1.0, s.miterLimit);
    const auto join = [&](const Run& in, const Run& out) {
        const Direction& a = in.arriving;
        const Direction& d = out.leaving;
        const double dot = a.h * d.h + a.v * d.v;
        if (dot > 1 - 1e-12) return;  // goes straight on
        const Point& p = out.start;
        if (s.join == LineJoin::Round) {
            ExtendBy(b, p, -hw, -hw);
            ExtendBy(b, p, hw, hw);
        } else if (s.join == LineJoin::Miter) {
            // The miter's length over the width is 1 / sin(half the angle between the runs).
            const double halfSine = std::sqrt(std::max(0.0, (1 + dot) / 2));
            if (halfSine > 0 && 1 / halfSine <= miterLimit) {
                const Direction outward = Toward(Point{d.h, d.v}, Point{a.h, a.v});
                if (outward.any) ExtendBy(b, p, outward.h * hw / halfSine, outward.v * hw / halfSine);
            }
        }
    };
    for (size_t k = 1; k < runs.size(); ++k) join(runs[k - 1], runs[k]);
    if (runs.empty()) return;
    if (closed) {
        join(runs.back(), runs.front());
        return;
    }
    const auto cap = [&](const Point& p, const Direction& outward) {
        if (s.cap == LineCap::Round) {
            ExtendBy(b, p, -hw, -hw);
            ExtendBy(b, p, hw, hw);
        } else if (s.cap == LineCap::Square) {
            const Point ahead{p.h + outward.h * hw, p.v + outward.v * hw};
            ExtendBy(b, ahead, -outward.v * hw, outward.h * hw);
            ExtendBy(b, ahead, outward.v * hw, -outward.h * hw);
        }
    };
    cap(runs.front().start, Direction{-runs.front().leaving.h, -runs.front().leaving.v, true});
    cap(runs.back().end, runs.back().arriving);
}

// The runs of a subpath's anchors: the curves that have length.
std::vector<Run> RunsOf(const std::vector<Segment>& segs, bool closed) {
    std::vector<Run> runs;
    const size_t count = segs.size();
    const size_t curves = count == 0 ? 0 : closed ? count : count - 1;
    for (size_t i = 0; i < curves; ++i) {
        const Segment& a = segs[i];
        const Segment& z = segs[(i + 1) % count];
        const Direction leaving = FirstDirection({{a.p, a.out}, {a.p, z.in}, {a.p, z.p}});
        if (!leaving.any) continue;
        const Direction arriving = FirstDirection({{z.in, z.p}, {a.out, z.p}, {a.p, z.p}});
        runs.push_back(Run{a.p, a.out, z.in, z.p, leaving, arriving});
    }
    return runs;
}

// Whether the style paints a stroke.
bool Stroked(const PathStyle& s) {
    return s.stroke && !s.clip && s.strokeColor.kind != Color::Kind::None && s.strokeWidth > 0;
}

bool Near(const Point& a, const Point& b) { return std::fabs(a.h - b.h) <= 1e-6 && std::fabs(a.v - b.v) <= 1e-6; }

bool IsContainer(ArtType type) {
    return type == ArtType::Group || type == ArtType::CompoundPath || type == ArtType::Plugin ||
           type == ArtType::Symbol;
}

}  // namespace

// ---- Colours -----------------------------------------------------------------

void ColorToScreen(const Color& c, double rgb[3]) {
    double& r = rgb[0];
    double& g = rgb[1];
    double& b = rgb[2];
    r = g = b = 0;
    switch (c.kind) {
        case Color::Kind::Grey: r = g = b = 1 - c.values[0]; break;
        case Color::Kind::RGB: r = c.values[0]; g = c.values[1]; b = c.values[2]; break;
        case Color::Kind::Spot:
            if (c.spotRgb) {
                r = c.values[0]; g = c.values[1]; b = c.values[2];
            } else {
                r = (1 - c.values[0]) * (1 - c.values[3]);
                g = (1 - c.values[1]) * (1 - c.values[3]);
                b = (1 - c.values[2]) * (1 - c.values[3]);
            }
            r = 1 - (1 - r) * (1 - c.tint);
            g = 1 - (1 - g) * (1 - c.tint);
            b = 1 - (1 - b) * (1 - c.tint);
            break;
        case Color::Kind::Process:
            r = (1 - c.values[0]) * (1 - c.values[3]);
            g = (1 - c.values[1]) * (1 - c.values[3]);
            b = (1 - c.values[2]) * (1 - c.values[3]);
            break;
        case Color::Kind::Pattern:
        case Color::Kind::Gradient:
            r = c.values[0];
            g = c.values[1];
            b = c.values[2];
            break;
        case Color::Kind::None: break;
    }
}

// ---- Slots and the undo record -------------------------------------------------

Document::ArtSlot* Document::Slot(ArtId id) {
    return const_cast<ArtSlot*>(static_cast<const Document*>(this)->Slot(id));
}


// Slots made since the record was opened need nothing kept: undo frees them all.
void Document::KeepLinks(uint32_t index) {
    ArtSlot& s = art_[index];
    if (undo_.serial == 0 || index >= undo_.artSlots || s.linksKept == undo_.serial) return;
    s.linksKept = undo_.serial;
    undo_.links.push_back(KeptLinks{index, s.generation, s.art != nullptr, s.first, s.last, s.previous, s.next,
                                    s.art ? s.art->parent : 0, s.art ? s.art->layer : 0});
}

void Document::KeepContent(uint32_t index) {
    ArtSlot& s = art_[index];
    if (undo_.serial == 0 || index >= undo_.artSlots || s.contentKept == undo_.serial) return;
    s.contentKept = undo_.serial;
    undo_.contents.push_back(KeptContent{index, std::make_unique<Art>(*s.art)});
}

void Document::KeepLayer(uint32_t index) {
    LayerSlot& s = layers_[index];
    if (undo_.serial == 0 || s.kept == undo_.serial) return;
    s.kept = undo_.serial;
    undo_.layers.push_back(KeptLayer{index, s});
}

uint32_t Document::TakeFreeSlot() {
    const uint32_t index = freeArt_.back();
    freeArt_.pop_back();
    if (undo_.serial != 0 && freeArt_.size() < undo_.freeLow) {
        undo_.freeLow = freeArt_.size();
        undo_.freeTaken.push_back(index);
    }
    return index;
}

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
    for (const KeptLinks& kept : undo_.links) {
        ArtSlot& s = art_[kept.index];
        if (kept.live) {
            s.generation = kept.generation;
            s.art->parent = kept.parent;
            s.art->layer = kept.layer;
        } else {
            s.art.reset();
            s.generation = ++s.highest;
        }
        s.first = kept.first;
        s.last = kept.last;
        s.previous = kept.previous;
        s.next = kept.next;
    }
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
        const uint32_t highest = std::max(s.highest, kept.slot.highest);
        s = std::move(kept.slot);
        s.highest = highest;
        if (!s.live) s.generation = ++s.highest;
    }
    // The free list as it was, then the slots made since, lowest on top.
    freeArt_.resize(undo_.freeLow);
    freeArt_.insert(freeArt_.end(), undo_.freeTaken.rbegin(), undo_.freeTaken.rend());
    for (size_t i = art_.size(); i-- > undo_.artSlots;) freeArt_.push_back(static_cast<uint32_t>(i));
    BeginUndo();
    return true;
}

Document::UndoRecordSize Document::UndoSize() const {
    return UndoRecordSize{undo_.links.size() + undo_.layers.size(), undo_.contents.size()};
}

// ---- Layers -----------------------------------------------------------------

LayerId Document::NewLayerSlot(const std::string& title) {
    size_t slot = layers_.size();
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (!layers_[i].live) {
            slot = i;
            break;
        }
    }
    if (slot == layers_.size()) layers_.push_back(LayerSlot{});
    KeepLayer(static_cast<uint32_t>(slot));
    LayerSlot& s = layers_[slot];
    s.live = true;
    s.layer = Layer{};
    s.layer.title = title;
    const LayerId id = MakeSlotId(slot, s.generation);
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
    index = std::clamp(index, 0, LayerCount());
    order_.insert(order_.begin() + index, id);
    return id;
}

LayerId Document::InsertSublayer(LayerId parent, bool onTop, const std::string& title) {
    const Layer* p = GetLayer(parent);
    if (p == nullptr) return 0;
    const ArtId parentRoot = p->root;
    const LayerId id = NewLayerSlot(title);
    Layer* layer = GetLayer(id);
    layer->parent = parent;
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
    for (ArtId child = FirstChild(layer->root); child != 0; child = NextSibling(child)) {
        const Art* art = GetArt(child);
        if (art->ownsLayer != 0) out.push_back(art->ownsLayer);
    }
    return out;
}

std::vector<LayerId> Document::AllLayers() const {
    std::vector<LayerId> out;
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
    if (static_cast<const Document*>(this)->GetLayer(id) == nullptr) return nullptr;
    KeepLayer(IdSlotNumber(id) - 1);
    return &layers_[IdSlotNumber(id) - 1].layer;
}

const Layer* Document::GetLayer(LayerId id) const {
    const uint32_t index = IdSlotNumber(id);
    if (index == 0 || index > layers_.size()) return nullptr;
    const LayerSlot& s = layers_[index - 1];
    if (!s.live || s.generation != IdGeneration(id)) return nullptr;
    return &s.layer;
}

LayerId Document::FindLayer(const std::string& title) const {
    for (LayerId id : AllLayers()) {
        if (GetLayer(id)->title == title) return id;
    }
    return 0;
}

LayerId Document::CurrentLayer() const {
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
        order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
        const auto at = std::find(order_.begin(), order_.end(), ref->ownsLayer);
        order_.insert(place == Place::Below ? at + 1 : at, id);
        GetLayer(id)->parent = 0;
        return true;
    }
    Detach(root);
    order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
    return Attach(root, place, reference);
}

void Document::DisposeLayer(LayerId id) {
    const Layer* layer = GetLayer(id);
    if (layer == nullptr) return;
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
    KeepLinks(index);
    ArtSlot& s = art_[index];
    s.art = copyOf != nullptr ? std::make_unique<Art>(*copyOf) : std::make_unique<Art>();
    s.contentKept = undo_.serial;  // new art: undo frees it, nothing to keep
    return MakeSlotId(index, s.generation);
}

void Document::FreeSlot(uint32_t index) {
    KeepLinks(index);
    ArtSlot& s = art_[index];
    if (undo_.serial != 0 && index < undo_.artSlots && s.contentKept != undo_.serial) {
        s.contentKept = undo_.serial;
        undo_.contents.push_back(KeptContent{index, std::move(s.art)});
    }
    s.art.reset();
    s.first = s.last = s.previous = s.next = 0;
    s.generation = ++s.highest;
    freeArt_.push_back(index);
}

ArtId Document::NewArt(ArtType type, LayerId layer, ArtId parent) {
    const Layer* l = GetLayer(layer);
    if (l == nullptr) return 0;
    if (parent == 0) parent = l->root;
    const Art* p = std::as_const(*this).GetArt(parent);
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
        FreeSlot(IdSlotNumber(id) - 1);
        return 0;
    }
    return id;
}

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
        if (art_[child - 1].art->ownsLayer == 0) SetLayerOf(IdOf(child), layer);
    }
}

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
        group = *from;
        group.layer = group.ownsLayer = layer;
    } else {
        copy = AllocateArt(from);
    }
    Slot(copy)->art->parent = 0;
    for (ArtId child = FirstChild(id); child != 0; child = NextSibling(child)) {
        const ArtId c = CopyTree(child);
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
    const ArtId copy = CopyTree(id);
    if (!Attach(copy, place, reference)) {
        DisposeArt(copy);
        return 0;
    }
    return copy;
}

bool Document::MoveArt(ArtId id, Place place, ArtId reference) {
    const ArtSlot* art = Slot(id);
    const ArtSlot* ref = Slot(reference);
    if (art == nullptr || ref == nullptr || art->art->parent == 0) return false;
    // The new place may not lie inside the art itself.
    for (ArtId up = reference; up != 0; up = Slot(up)->art->parent) {
        if (up == id) return false;
    }
    if ((place == Place::Above || place == Place::Below) && ref->art->parent == 0) return false;
    if ((place == Place::InsideOnTop || place == Place::InsideOnBottom) && !IsContainer(ref->art->type)) return false;
    Detach(id);
    return Attach(id, place, reference);
}

Art* Document::GetArt(ArtId id) {
    ArtSlot* s = Slot(id);
    if (s == nullptr) return nullptr;
    KeepContent(IdSlotNumber(id) - 1);
    return s->art.get();
}

void Document::DisposeArt(ArtId id) {
    if (Slot(id) == nullptr) return;
    // Only the top art leaves its parent's list; the art inside goes with it.
    Detach(id);
    const auto dispose = [this](const auto& self, uint32_t index) -> void {
        for (Link child = art_[index].first; child != 0;) {
            const Link next = art_[child - 1].next;
            self(self, child - 1);
            child = next;
        }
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

ArtId Document::FirstChild(ArtId id) const {
    const ArtSlot* s = Slot(id);
    return s == nullptr ? 0 : IdOf(s->first);
}

ArtId Document::LastChild(ArtId id) const {
    const ArtSlot* s = Slot(id);
    return s == nullptr ? 0 : IdOf(s->last);
}

ArtId Document::NextSibling(ArtId id) const {
    const ArtSlot* s = Slot(id);
    return s == nullptr ? 0 : IdOf(s->next);
}

ArtId Document::PreviousSibling(ArtId id) const {
    const ArtSlot* s = Slot(id);
    return s == nullptr ? 0 : IdOf(s->previous);
}

std::vector<ArtId> Document::Children(ArtId id) const {
    std::vector<ArtId> out;
    for (ArtId child = FirstChild(id); child != 0; child = NextSibling(child)) out.push_back(child);
    return out;
}

size_t Document::FindSpot(const std::string& name) const {
    for (size_t i = 0; i < spots.size(); ++i) {
        if (spots[i].name == name) return i + 1;
    }
    return 0;
}

void Document::ReverseChildren() {
    for (uint32_t i = 0; i < art_.size(); ++i) {
        ArtSlot& s = art_[i];
        if (!s.art) continue;
        KeepLinks(i);
        std::swap(s.first, s.last);
        std::swap(s.previous, s.next);
    }
}

// ---- Copies ------------------------------------------------------------------------

Document Document::Snapshot() const {
    Document copy;
    copy.width = width;
    copy.height = height;
    copy.filePath = filePath;
    copy.currentLayer = currentLayer;
    copy.spots = spots;
    copy.paintServers = paintServers;
    copy.definitions = definitions;
    copy.namespaces = namespaces;
    copy.colorModel = colorModel;
    copy.swatches = swatches;
    copy.nextSwatchId = nextSwatchId;
    copy.art_.resize(art_.size());
    for (size_t i = 0; i < art_.size(); ++i) {
        const ArtSlot& from = art_[i];
        ArtSlot& to = copy.art_[i];
        to.generation = from.generation;
        to.highest = from.highest;
        to.first = from.first;
        to.last = from.last;
        to.previous = from.previous;
        to.next = from.next;
        if (from.art) to.art = std::make_unique<Art>(*from.art);
    }
    copy.layers_ = layers_;
    for (LayerSlot& s : copy.layers_) s.kept = 0;
    copy.order_ = order_;
    copy.freeArt_ = freeArt_;
    return copy;
}

void Document::Restore(const Document& snapshot) {
    width = snapshot.width;
    height = snapshot.height;
    filePath = snapshot.filePath;
    currentLayer = snapshot.currentLayer;
    spots = snapshot.spots;
    paintServers = snapshot.paintServers;
    definitions = snapshot.definitions;
    namespaces = snapshot.namespaces;
    colorModel = snapshot.colorModel;
    swatches = snapshot.swatches;
    // Ids handed out since stay unused, as art ids do.
    nextSwatchId = std::max(nextSwatchId, snapshot.nextSwatchId);
    undo_ = UndoRecord{};
    // Slots of the snapshot come back as they were; a slot that is free in it
    // gets a generation no id was ever made with.
    const size_t artCount = std::max(art_.size(), snapshot.art_.size());
    detail::SlotBlocks<ArtSlot> art(artCount);
    for (size_t i = 0; i < artCount; ++i) {
        uint32_t highest = std::max(i < art_.size() ? art_[i].highest : 1u,
                                    i < snapshot.art_.size() ? snapshot.art_[i].highest : 1u);
        ArtSlot& to = art[i];
        if (i < snapshot.art_.size() && snapshot.art_[i].art) {
            const ArtSlot& from = snapshot.art_[i];
            to.generation = from.generation;
            to.first = from.first;
            to.last = from.last;
            to.previous = from.previous;
            to.next = from.next;
            to.art = std::make_unique<Art>(*from.art);
        } else {
            to.generation = ++highest;
        }
        to.highest = highest;
    }
    art_ = std::move(art);
    const size_t layerCount = std::max(layers_.size(), snapshot.layers_.size());
    std::vector<LayerSlot> layers(layerCount);
    for (size_t i = 0; i < layerCount; ++i) {
        uint32_t highest = std::max(i < layers_.size() ? layers_[i].highest : 1u,
                                    i < snapshot.layers_.size() ? snapshot.layers_[i].highest : 1u);
        if (i < snapshot.layers_.size() && snapshot.layers_[i].live) {
            layers[i] = snapshot.layers_[i];
            layers[i].kept = 0;
        } else {
            layers[i].generation = ++highest;
        }
        layers[i].highest = highest;
    }
    layers_ = std::move(layers);
    order_ = snapshot.order_;
    freeArt_.clear();
    for (size_t i = art_.size(); i-- > 0;) {
        if (!art_[i].art) freeArt_.push_back(static_cast<uint32_t>(i));
    }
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
        const GlyphPaint* paint = paintOf(i);
        size_t j = i + 1;
        while (j < count && paintOf(j) == paint) ++j;
        runs.push_back(GlyphRun{i, j, paint != nullptr ? &paint->style : &text.style.get(),
                                paint != nullptr ? paint->opacity : 1});
        i = j;
    }
    return runs;
}

void TransformLeaf(Art* art, const double m[6]) {
    auto moved = [m](const Point& p) { return Point{m[0] * p.h + m[2] * p.v + m[4], m[1] * p.h + m[3] * p.v + m[5]}; };
    LeafContent& leaf = art->leaf.edit();
    for (GlyphContours& glyph : leaf.glyphs) {
        for (std::vector<Segment>& contour : glyph) {
            for (Segment& s : contour) {
                s.p = moved(s.p);
                s.in = moved(s.in);
                s.out = moved(s.out);
            }
        }
    }
    if (!leaf.frame.empty) {
        const Bounds f = leaf.frame;
        Bounds b;
        for (const Point& corner :
             {Point{f.left, f.top}, Point{f.right, f.top}, Point{f.left, f.bottom}, Point{f.right, f.bottom}})
            Extend(&b, moved(corner));
        leaf.frame = b;
    }
    // The matrix the element is written under: its own, then m.
    const double* k = leaf.matrix;
    const double next[6] = {m[0] * k[0] + m[2] * k[1],        m[1] * k[0] + m[3] * k[1],
                            m[0] * k[2] + m[2] * k[3],        m[1] * k[2] + m[3] * k[3],
                            m[0] * k[4] + m[2] * k[5] + m[4], m[1] * k[4] + m[3] * k[5] + m[5]};
    std::copy(next, next + 6, leaf.matrix);
}

Bounds Document::ArtBounds(ArtId id) const { return Extent(id, true); }

Bounds Document::CurveBounds(ArtId id) const { return Extent(id, false); }

Bounds Document::Extent(ArtId id, bool ink) const {
    Bounds b;
    const Art* art = GetArt(id);
    if (art == nullptr) return b;
    if (art->type == ArtType::Placed || art->type == ArtType::Raster || art->type == ArtType::Mesh)
        return art->leaf.get().frame;
    if (art->type == ArtType::Text || art->type == ArtType::LegacyText) {
        const bool stroked = ink && Stroked(art->style);
        for (const GlyphContours& glyph : art->leaf.get().glyphs) {
            for (const std::vector<Segment>& contour : glyph) {
                for (size_t i = 0; i < contour.size(); ++i) {
                    const Segment& a = contour[i];
                    const Segment& z = contour[(i + 1) % contour.size()];
                    Extend(&b, a.p);
                    ExtendCurve(&b, a.p, a.out, z.in, z.p);
                }
                if (stroked) ExtendByStroke(&b, RunsOf(contour, true), true, art->style);
            }
        }
        return b;
    }
    if (art->type == ArtType::Path || art->type == ArtType::MysteryPath) {
        const auto& segs = art->segments;
        if (segs.empty()) return b;
        Extend(&b, segs[0].p);
        const size_t count = segs.size();
        const size_t curves = art->closed ? count : count - 1;
        for (size_t i = 0; i < curves; ++i) {
            const Segment& a = segs[i];
            const Segment& z = segs[(i + 1) % count];
            ExtendCurve(&b, a.p, a.out, z.in, z.p);
        }
        if (!ink) return b;
        // A compound path's member is painted with the compound path's style.
        const Art* parent = GetArt(art->parent);
        const PathStyle& style =
            parent != nullptr && parent->type == ArtType::CompoundPath ? parent->style.get() : art->style.get();
        if (Stroked(style)) ExtendByStroke(&b, RunsOf(segs.get(), art->closed), art->closed, style);
        return b;
    }
    for (ArtId child = FirstChild(id); child != 0; child = NextSibling(child)) {
        const Bounds c = Extent(child, ink);
        if (c.empty) continue;
        Extend(&b, Point{c.left, c.top});
        Extend(&b, Point{c.right, c.bottom});
    }
    return b;
}

void Document::Collect(ArtId id, std::vector<ArtId>* out) const {
    for (ArtId child = FirstChild(id); child != 0; child = NextSibling(child)) {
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
    for (LayerId id : order_) Collect(GetLayer(id)->root, &out);
    return out;
}

// ---- Comparison -----------------------------------------------------------------

namespace {

bool SameLayer(const Layer& x, const Layer& y) {
    return x.title == y.title && x.visible == y.visible && x.locked == y.locked && x.printable == y.printable &&
           x.preview == y.preview && x.isTemplate == y.isTemplate &&
           std::equal(std::begin(x.color), std::end(x.color), std::begin(y.color));
}

bool SameArt(const Document& da, ArtId a, const Document& db, ArtId b, std::string* why) {
    const Art* x = da.GetArt(a);
    const Art* y = db.GetArt(b);
    auto fail = [why](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    if (x->type != y->type) return fail("art types differ");
    if (x->attributes != y->attributes) return fail("user attributes differ");
    if (x->tags != y->tags) return fail("tags differ");
    if (x->name != y->name) return fail("names differ");
    if (x->leaf.get().opaque != y->leaf.get().opaque) return fail("opaque art differs");
    if (x->leaf.get().effects != y->leaf.get().effects) return fail("markers, masks or filters differ");
    for (int i = 0; i < 6; ++i) {
        if (std::fabs(x->leaf.get().matrix[i] - y->leaf.get().matrix[i]) > 1e-6)
            return fail("opaque art's place differs");
    }
    if (x->guide != y->guide || x->clipGroup != y->clipGroup || x->blendMode != y->blendMode ||
        x->isolated != y->isolated || std::fabs(x->opacity - y->opacity) > 1e-9) {
        return fail("art flags differ");
    }
    if ((x->ownsLayer == 0) != (y->ownsLayer == 0)) return fail("a sublayer differs");
    if (x->ownsLayer != 0 && !SameLayer(*da.GetLayer(x->ownsLayer), *db.GetLayer(y->ownsLayer))) {
        return fail("sublayers differ");
    }
    if (x->type == ArtType::Path || x->type == ArtType::CompoundPath) {
        if (!(x->style == y->style)) {
            if (std::fabs(x->style->strokeWidth - y->style->strokeWidth) > 1e-6) return fail("stroke widths differ");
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
    ArtId cx = da.FirstChild(a), cy = db.FirstChild(b);
    for (; cx != 0 && cy != 0; cx = da.NextSibling(cx), cy = db.NextSibling(cy)) {
        if (!SameArt(da, cx, db, cy, why)) return false;
    }
    if (cx != cy) return fail("child counts differ");
    return true;
}

}  // namespace

bool SameDocument(const Document& a, const Document& b, std::string* difference) {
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
        if (!SameArt(a, x->root, b, y->root, difference)) return false;
    }
    return true;
}

// ---- The current document ---------------------------------------------------------

Document& detail::NewCurrentDocument() {
    gCurrentDocument = std::make_unique<Document>();
    return *gCurrentDocument;
}

void ResetCurrentDocument() { detail::gCurrentDocument = std::make_unique<Document>(); }

}  // namespace standin
