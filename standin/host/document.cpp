// The document model: slots with generations for art and layers, the tree
// operations, exact Bezier bounds and the document comparison.
#include "document.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace standin {
namespace {

uint32_t IndexOf(uint64_t id) { return static_cast<uint32_t>(id & 0xFFFFFFFFu); }
uint32_t GenerationOf(uint64_t id) { return static_cast<uint32_t>(id >> 32); }
uint64_t MakeId(size_t index, uint32_t generation) {
    return (static_cast<uint64_t>(generation) << 32) | static_cast<uint64_t>(index + 1);
}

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

// The parameters in (0,1) where one coordinate of the cubic has a turning point.
void Extrema(double a, double b, double c, double d, std::vector<double>* ts) {
    const double qa = -a + 3 * b - 3 * c + d;
    const double qb = 2 * (a - 2 * b + c);
    const double qc = b - a;
    auto keep = [ts](double t) {
        if (t > 0 && t < 1) ts->push_back(t);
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
    std::vector<double> ts;
    Extrema(p0.h, c1.h, c2.h, p1.h, &ts);
    Extrema(p0.v, c1.v, c2.v, p1.v, &ts);
    for (double t : ts) {
        Extend(b, Point{CubicAt(p0.h, c1.h, c2.h, p1.h, t), CubicAt(p0.v, c1.v, c2.v, p1.v, t)});
    }
}

bool Near(const Point& a, const Point& b) { return std::fabs(a.h - b.h) <= 1e-6 && std::fabs(a.v - b.v) <= 1e-6; }

}  // namespace

// ---- Layers -----------------------------------------------------------------

LayerId Document::InsertLayer(int index, const std::string& title) {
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
    s.layer = Layer{};
    s.layer.title = title;
    const LayerId id = MakeId(slot, s.generation);
    const ArtId root = AllocateArt();
    Art* group = GetArt(root);
    group->type = ArtType::Group;
    group->layer = id;
    layers_[slot].layer.root = root;
    index = std::clamp(index, 0, LayerCount());
    order_.insert(order_.begin() + index, id);
    return id;
}

LayerId Document::NthLayer(int index) const {
    if (index < 0 || index >= LayerCount()) return 0;
    return order_[static_cast<size_t>(index)];
}

Layer* Document::GetLayer(LayerId id) {
    return const_cast<Layer*>(static_cast<const Document*>(this)->GetLayer(id));
}

const Layer* Document::GetLayer(LayerId id) const {
    const uint32_t index = IndexOf(id);
    if (index == 0 || index > layers_.size()) return nullptr;
    const LayerSlot& s = layers_[index - 1];
    if (!s.live || s.generation != GenerationOf(id)) return nullptr;
    return &s.layer;
}

LayerId Document::FindLayer(const std::string& title) const {
    for (LayerId id : order_) {
        if (GetLayer(id)->title == title) return id;
    }
    return 0;
}

void Document::DisposeLayer(LayerId id) {
    const Layer* layer = GetLayer(id);
    if (layer == nullptr) return;
    DisposeArt(layer->root);
    LayerSlot& s = layers_[IndexOf(id) - 1];
    s.live = false;
    ++s.generation;
    order_.erase(std::find(order_.begin(), order_.end(), id));
}

// ---- Art ----------------------------------------------------------------------

ArtId Document::AllocateArt() {
    size_t slot = art_.size();
    for (size_t i = 0; i < art_.size(); ++i) {
        if (!art_[i].live) {
            slot = i;
            break;
        }
    }
    if (slot == art_.size()) art_.push_back(ArtSlot{});
    art_[slot].live = true;
    art_[slot].art = Art{};
    return MakeId(slot, art_[slot].generation);
}

ArtId Document::NewArt(ArtType type, LayerId layer, ArtId parent) {
    const Layer* l = GetLayer(layer);
    if (l == nullptr) return 0;
    if (parent == 0) parent = l->root;
    const Art* p = GetArt(parent);
    if (p == nullptr || p->layer != layer || (p->type != ArtType::Group && p->type != ArtType::CompoundPath)) {
        return 0;
    }
    const ArtId id = AllocateArt();  // may move slots: look the parent up again
    Art* art = GetArt(id);
    art->type = type;
    art->layer = layer;
    art->parent = parent;
    GetArt(parent)->children.push_back(id);
    return id;
}

Art* Document::GetArt(ArtId id) { return const_cast<Art*>(static_cast<const Document*>(this)->GetArt(id)); }

const Art* Document::GetArt(ArtId id) const {
    const uint32_t index = IndexOf(id);
    if (index == 0 || index > art_.size()) return nullptr;
    const ArtSlot& s = art_[index - 1];
    if (!s.live || s.generation != GenerationOf(id)) return nullptr;
    return &s.art;
}

void Document::DisposeArt(ArtId id) {
    Art* art = GetArt(id);
    if (art == nullptr) return;
    const std::vector<ArtId> children = art->children;
    for (ArtId child : children) DisposeArt(child);
    art = GetArt(id);
    if (Art* parent = GetArt(art->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    }
    ArtSlot& s = art_[IndexOf(id) - 1];
    s.live = false;
    s.art = Art{};
    ++s.generation;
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
    auto it = std::find(parent->children.begin(), parent->children.end(), id);
    if (it == parent->children.end() || ++it == parent->children.end()) return 0;
    return *it;
}

Bounds Document::ArtBounds(ArtId id) const {
    Bounds b;
    const Art* art = GetArt(id);
    if (art == nullptr) return b;
    if (art->type == ArtType::Path) {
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
        return b;
    }
    for (ArtId child : art->children) {
        const Bounds c = ArtBounds(child);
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
    if (x->opaque != y->opaque) return fail("opaque art differs");
    if (x->type == ArtType::Path || x->type == ArtType::CompoundPath) {
        if (!(x->style == y->style)) {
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
    for (size_t i = 0; i < x->children.size(); ++i) {
        if (!SameArt(da, x->children[i], db, y->children[i], why)) return false;
    }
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
        if (x->title != y->title || x->visible != y->visible || x->locked != y->locked ||
            x->printable != y->printable) {
            return fail("layer " + std::to_string(i) + " differs");
        }
        if (!SameArt(a, x->root, b, y->root, difference)) return false;
    }
    return true;
}

// ---- The current document ---------------------------------------------------------

namespace {
std::unique_ptr<Document>& Current() {
    static std::unique_ptr<Document> current;
    return current;
}
}  // namespace

Document& CurrentDocument() {
    if (!Current()) Current() = std::make_unique<Document>();
    return *Current();
}

void ResetCurrentDocument() { Current() = std::make_unique<Document>(); }

}  // namespace standin
