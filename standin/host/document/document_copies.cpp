// Whole documents: a deep copy of one and restoring it, and comparing two
// (layers, trees, geometry, styles, attributes and tags).
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document.h"

namespace standin {

// ---- Copies ------------------------------------------------------------------------

Document Document::Snapshot() const {
    // The undo record is not carried over: a snapshot holds content, not the history of the
    // document it was taken from.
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
    // Slots keep their positions, so the ids stored in first, last, previous and next mean the
    // same art in the copy and need no translation.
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
        // A free slot has no art and stays free; a live one gets an Art object of its own.
        if (from.art) to.art = std::make_unique<Art>(*from.art);
    }
    copy.layers_ = layers_;
    // kept is cleared here and again in Restore, so its value never travels between documents
    // through a snapshot.
    for (LayerSlot& s : copy.layers_) s.kept = 0;
    copy.order_ = order_;
    copy.freeArt_ = freeArt_;
    return copy;
}

// The snapshot is only read, so it can be restored more than once. Both slot tables are built
// aside and moved in when complete, because the loops still read the old tables' generations.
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
    // The table never shrinks: slots added since the snapshot remain as free ones, so ids made for
    // them can still be told apart as stale.
    detail::SlotBlocks<ArtSlot> art(artCount);
    for (size_t i = 0; i < artCount; ++i) {
        // The larger mark of both sides counts, with 1 for a slot that one side lacks. If the
        // document reached 5 and the snapshot 3, a slot free in the snapshot gets generation 6 and
        // highest 6; a live one returns to its own generation but keeps highest at 5.
        uint32_t highest =
            std::max(i < art_.size() ? art_[i].highest : 1u, i < snapshot.art_.size() ? snapshot.art_[i].highest : 1u);
        ArtSlot& to = art[i];
        if (i < snapshot.art_.size() && snapshot.art_[i].art) {
            const ArtSlot& from = snapshot.art_[i];
            // With the old generation back, ids held since the time of the snapshot match this
            // slot again.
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
    // Layers follow the same scheme as art, with the live flag in place of the art pointer.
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
    // The free list is rebuilt, not copied, since the table may be longer than the snapshot's.
    // Walking down leaves the lowest index at the back: free slots 2, 5 and 7 are pushed as 7, 5,
    // 2.
    freeArt_.clear();
    for (size_t i = art_.size(); i-- > 0;) {
        if (!art_[i].art) freeArt_.push_back(static_cast<uint32_t>(i));
    }
}

// ---- Comparison -----------------------------------------------------------------

namespace {

// The tolerance applies to each axis separately, and a NaN coordinate is near nothing, not even
// itself.
bool Near(const Point& a, const Point& b) { return std::fabs(a.h - b.h) <= 1e-6 && std::fabs(a.v - b.v) <= 1e-6; }

bool SameLayer(const Layer& x, const Layer& y) {
    return x.title == y.title && x.visible == y.visible && x.locked == y.locked && x.printable == y.printable &&
           x.preview == y.preview && x.isTemplate == y.isTemplate &&
           std::equal(std::begin(x.color), std::end(x.color), std::begin(y.color));
}

// Walks both trees in step, depth first, and stops at the first difference, which goes to why
// unless that is null. Both ids must name live art, as the pointers are used unchecked.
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
    // Layer ids may differ between documents, so only whether each art owns a layer is compared,
    // then what those layers hold.
    if ((x->ownsLayer == 0) != (y->ownsLayer == 0)) return fail("a sublayer differs");
    if (x->ownsLayer != 0 && !SameLayer(*da.GetLayer(x->ownsLayer), *db.GetLayer(y->ownsLayer))) {
        return fail("sublayers differ");
    }
    if (x->type == ArtType::Path || x->type == ArtType::CompoundPath) {
        // Exact equality settles most cases cheaply. Otherwise the width gets its tolerance and is
        // levelled in copies, so that == judges the rest: widths 1 and 1.0000005 pass if all else
        // is equal.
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
    // The walk ends when either side runs out. With three children against two, cx is then the
    // third child's id and cy is 0; with equal counts both are 0, so comparing ids across
    // documents is sound here.
    ArtId cx = da.FirstChild(a), cy = db.FirstChild(b);
    for (; cx != 0 && cy != 0; cx = da.NextSibling(cx), cy = db.NextSibling(cy)) {
        if (!SameArt(da, cx, db, cy, why)) return false;
    }
    if (cx != cy) return fail("child counts differ");
    return true;
}

}  // namespace

// Page size, layers and their trees decide. File path, current layer, swatches, spots, paint
// servers, definitions, namespaces and colour model are not compared, and difference is left
// untouched when the documents match.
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
        // SameArt has already written the reason, so fail is not called again.
        if (!SameArt(a, x->root, b, y->root, difference)) return false;
    }
    return true;
}

}  // namespace standin
