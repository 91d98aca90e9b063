// The document's suites (layers, art, paths, tags, art sets) over the current
// document, and the document's control functions: open, save, selection.
// Handles carry the generation-checked ids of the document, so a handle of
// disposed art or layers answers kBadParameterError, never touches freed data.
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>

#include "document.h"
#include "host_state.h"

namespace standin {
namespace {

using hostsdk::HostError;
using hostsdk::kBadParameterError;
using hostsdk::kNoError;

// Answers the plug-in's calls on layers, art, paths, tags and art sets out of CurrentDocument(),
// and gives the host its own open, save and select actions on the same document. A handle is an id
// cast to a pointer and is not dereferenced; a call casts it back and looks the id up, and a
// failed lookup becomes kBadParameterError. The usual order in a call is to clear the output, pass
// ENTER, check the arguments and only then act. Art sets sit in a separate table of ids that is
// reset together with the document.
hostsdk::ArtHandle ToHandle(ArtId id) { return reinterpret_cast<hostsdk::ArtHandle>(static_cast<uintptr_t>(id)); }
ArtId ToId(hostsdk::ArtHandle art) { return static_cast<ArtId>(reinterpret_cast<uintptr_t>(art)); }
hostsdk::LayerHandle ToHandleL(LayerId id) { return reinterpret_cast<hostsdk::LayerHandle>(static_cast<uintptr_t>(id)); }
LayerId ToIdL(hostsdk::LayerHandle layer) { return static_cast<LayerId>(reinterpret_cast<uintptr_t>(layer)); }

// Null when the document does not know the id, a null handle's id 0 included. The calls below rely
// on this test instead of trusting a handle, so look the art up anew in each call rather than
// keeping the pointer.
Art* Find(hostsdk::ArtHandle art) { return CurrentDocument().GetArt(ToId(art)); }
Layer* FindL(hostsdk::LayerHandle layer) { return CurrentDocument().GetLayer(ToIdL(layer)); }

// Copies text with its NUL into a buffer of `size` bytes, cut to fit.
HostError CopyOut(const std::string& text, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return kBadParameterError;
    // One byte is kept for the NUL: "Layer" into a buffer of 4 bytes gives n = 3 and the text
    // "Lay". A cut is not reported as an error.
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return kNoError;
}

// Art sets: ids from a counter, never reused, so a disposed set stays invalid.
struct ArtSets {
    // Starts at 1, because an id of 0 would give a new set a null handle.
    uintptr_t next = 1;
    std::map<uintptr_t, std::vector<ArtId>> live;
};
ArtSets& Sets() {
    static ArtSets sets;
    return sets;
}
// Null for a handle that is not in the table. The pointer leads into the map, where adding other
// sets does not move it, but disposing this set ends it.
std::vector<ArtId>* FindSet(hostsdk::ArtSetHandle set) {
    auto it = Sets().live.find(reinterpret_cast<uintptr_t>(set));
    return it == Sets().live.end() ? nullptr : &it->second;
}

// Names the call to EnterCall and leaves the surrounding function at once if an error is to be
// injected. It declares a local variable, so it can stand only once in a scope, and it fits only
// functions that return HostError.
#define ENTER(NAME)                                                  \
    const HostError injected = detail::EnterCall(NAME);              \
    if (injected != kNoError) return injected

// ---- Layer suite ------------------------------------------------------------------

HostError CountLayers(int32_t* count) {
    // Cleared ahead of ENTER, so that an injected failure also leaves the caller with a defined
    // value. The other calls with an output follow the same order.
    if (count) *count = 0;
    ENTER("AI Layer Suite.CountLayers");
    if (count == nullptr) return kBadParameterError;
    *count = CurrentDocument().LayerCount();
    return kNoError;
}

HostError GetNthLayer(int32_t index, hostsdk::LayerHandle* layer) {
    if (layer) *layer = nullptr;
    ENTER("AI Layer Suite.GetNthLayer");
    if (layer == nullptr) return kBadParameterError;
    const LayerId id = CurrentDocument().NthLayer(index);
    // Id 0 means that there is no layer at this index; it must not go out as a null handle with a
    // success code.
    if (id == 0) return kBadParameterError;
    *layer = ToHandleL(id);
    return kNoError;
}

HostError GetLayerTitle(hostsdk::LayerHandle layer, char* title, size_t size) {
    if (title && size) title[0] = '\0';
    ENTER("AI Layer Suite.GetLayerTitle");
    const Layer* l = FindL(layer);
    if (l == nullptr) return kBadParameterError;
    // A null title or a size of 0 is caught in CopyOut, which answers kBadParameterError.
    return CopyOut(l->title, title, size);
}

HostError SetLayerTitle(hostsdk::LayerHandle layer, const char* title) {
    ENTER("AI Layer Suite.SetLayerTitle");
    Layer* l = FindL(layer);
    if (l == nullptr || title == nullptr) return kBadParameterError;
    l->title = title;
    return kNoError;
}

HostError GetLayerVisible(hostsdk::LayerHandle layer, bool* visible) {
    if (visible) *visible = false;
    ENTER("AI Layer Suite.GetLayerVisible");
    const Layer* l = FindL(layer);
    if (l == nullptr || visible == nullptr) return kBadParameterError;
    *visible = l->visible;
    return kNoError;
}

HostError SetLayerVisible(hostsdk::LayerHandle layer, bool visible) {
    ENTER("AI Layer Suite.SetLayerVisible");
    Layer* l = FindL(layer);
    if (l == nullptr) return kBadParameterError;
    l->visible = visible;
    return kNoError;
}

// Turns the paint order into an index in the layer list, where index 0 is the topmost layer. With
// three layers and the reference at index 1, above gives 1, below gives 2, above all gives 0 and
// below all gives 3. The new layer starts with an empty title.
HostError InsertLayer(hostsdk::LayerHandle reference, int16_t paintOrder, hostsdk::LayerHandle* layer) {
    if (layer) *layer = nullptr;
    ENTER("AI Layer Suite.InsertLayer");
    if (layer == nullptr) return kBadParameterError;
    Document& doc = CurrentDocument();
    int index = 0;
    if (paintOrder == hostsdk::kPlaceAboveAll) {
        index = 0;
    } else if (paintOrder == hostsdk::kPlaceBelowAll) {
        index = doc.LayerCount();
    } else if (paintOrder == hostsdk::kPlaceAbove || paintOrder == hostsdk::kPlaceBelow) {
        // Must come before the search below, which has no bound of its own and ends only because
        // the reference is a layer of this document. The reference is not looked at for the two
        // "all" orders.
        if (FindL(reference) == nullptr) return kBadParameterError;
        index = 0;
        while (doc.NthLayer(index) != ToIdL(reference)) ++index;
        if (paintOrder == hostsdk::kPlaceBelow) ++index;
    } else {
        return kBadParameterError;
    }
    *layer = ToHandleL(doc.InsertLayer(index, ""));
    return kNoError;
}

// Hands out the layer's root group, not the first art inside it; callers go down from there with
// GetArtFirstChild.
HostError GetFirstArtOfLayer(hostsdk::LayerHandle layer, hostsdk::ArtHandle* group) {
    if (group) *group = nullptr;
    ENTER("AI Layer Suite.GetFirstArtOfLayer");
    const Layer* l = FindL(layer);
    if (l == nullptr || group == nullptr) return kBadParameterError;
    *group = ToHandle(l->root);
    return kNoError;
}

// ---- Art suite ----------------------------------------------------------------------

HostError GetArtType(hostsdk::ArtHandle art, int16_t* type) {
    if (type) *type = 0;
    ENTER("AI Art Suite.GetArtType");
    const Art* a = Find(art);
    if (a == nullptr || type == nullptr) return kBadParameterError;
    *type = static_cast<int16_t>(a->type);
    return kNoError;
}

// Shared body of the three calls that walk the art tree. The pick function runs only after the art
// has been found, which is why GetArtParent's may dereference GetArt's result unchecked. It is a
// plain function pointer, so the lambdas passed in cannot capture anything and fetch the document
// themselves.
HostError Related(const char* name, hostsdk::ArtHandle art, hostsdk::ArtHandle* out, ArtId (*pick)(ArtId)) {
    if (out) *out = nullptr;
    ENTER(name);
    if (Find(art) == nullptr || out == nullptr) return kBadParameterError;
    // An id of 0 says that there is no such relative, as for the parent of a layer's root group.
    // The caller then gets null with kNoError, so the end of a walk is not an error.
    const ArtId id = pick(ToId(art));
    *out = id == 0 ? nullptr : ToHandle(id);
    return kNoError;
}

HostError GetArtParent(hostsdk::ArtHandle art, hostsdk::ArtHandle* parent) {
    return Related("AI Art Suite.GetArtParent", art, parent,
                   [](ArtId id) { return CurrentDocument().GetArt(id)->parent; });
}

HostError GetArtFirstChild(hostsdk::ArtHandle art, hostsdk::ArtHandle* child) {
    return Related("AI Art Suite.GetArtFirstChild", art, child, [](ArtId id) { return CurrentDocument().FirstChild(id); });
}

HostError GetArtSibling(hostsdk::ArtHandle art, hostsdk::ArtHandle* sibling) {
    return Related("AI Art Suite.GetArtSibling", art, sibling, [](ArtId id) { return CurrentDocument().NextSibling(id); });
}

HostError GetArtUserAttr(hostsdk::ArtHandle art, int32_t whichAttr, int32_t* attr) {
    if (attr) *attr = 0;
    ENTER("AI Art Suite.GetArtUserAttr");
    const Art* a = Find(art);
    if (a == nullptr || attr == nullptr) return kBadParameterError;
    *attr = static_cast<int32_t>(a->attributes) & whichAttr;
    return kNoError;
}

// Changes only the bits named in whichAttr and keeps the rest. With attributes 0101, whichAttr
// 0011 and attr 0010, the kept part is 0100, the new part 0010 and the result 0110. Bits of attr
// outside whichAttr are ignored.
HostError SetArtUserAttr(hostsdk::ArtHandle art, int32_t whichAttr, int32_t attr) {
    ENTER("AI Art Suite.SetArtUserAttr");
    Art* a = Find(art);
    if (a == nullptr) return kBadParameterError;
    const auto which = static_cast<uint32_t>(whichAttr);
    a->attributes = (a->attributes & ~which) | (static_cast<uint32_t>(attr) & which);
    return kNoError;
}

HostError GetArtBounds(hostsdk::ArtHandle art, hostsdk::RealRect* bounds) {
    if (bounds) *bounds = hostsdk::RealRect{};
    ENTER("AI Art Suite.GetArtBounds");
    if (Find(art) == nullptr || bounds == nullptr) return kBadParameterError;
    // The document's bounds are narrowed to the suite's floats below, so large or finely divided
    // coordinates may come back rounded.
    const Bounds b = CurrentDocument().ArtBounds(ToId(art));
    *bounds = hostsdk::RealRect{static_cast<float>(b.left), static_cast<float>(b.top), static_cast<float>(b.right),
                                static_cast<float>(b.bottom)};
    return kNoError;
}

HostError DisposeArt(hostsdk::ArtHandle art) {
    ENTER("AI Art Suite.DisposeArt");
    const Art* a = Find(art);
    // A layer's group goes with its layer, not alone.
    if (a == nullptr || a->parent == 0) return kBadParameterError;
    CurrentDocument().DisposeArt(ToId(art));
    return kNoError;
}

bool ValidArt(hostsdk::ArtHandle art) {
    // The call is entered for its side effects only; a bool result has no room for an injected
    // error, so the code is dropped.
    detail::EnterCall("AI Art Suite.ValidArt");
    return Find(art) != nullptr;
}

// ---- Path suite ------------------------------------------------------------------------

Art* FindPath(hostsdk::ArtHandle art) {
    // Art of another type is treated like a missing one, so the path calls answer
    // kBadParameterError for a group as well.
    Art* a = Find(art);
    return a != nullptr && a->type == ArtType::Path ? a : nullptr;
}

bool InRange(const Art& path, int16_t first, int16_t count) {
    // The signs are tested first, since a negative number cast to size_t would become huge. The
    // sum is taken in size_t and so cannot overflow int16_t. In a path of 5 segments, first 3 with
    // count 2 passes as 5 <= 5 and count 3 fails; first 5 with count 0 passes as an empty range.
    return first >= 0 && count >= 0 && static_cast<size_t>(first) + static_cast<size_t>(count) <= path.segments.size();
}

HostError GetPathSegmentCount(hostsdk::ArtHandle path, int16_t* count) {
    if (count) *count = 0;
    ENTER("AI Path Suite.GetPathSegmentCount");
    const Art* a = FindPath(path);
    if (a == nullptr || count == nullptr) return kBadParameterError;
    // A read file may hold more segments than the suite's count can say.
    if (a->segments.size() > static_cast<size_t>(INT16_MAX)) return hostsdk::kTooManySegmentsError;
    *count = static_cast<int16_t>(a->segments.size());
    return kNoError;
}

HostError SetPathSegmentCount(hostsdk::ArtHandle path, int16_t count) {
    ENTER("AI Path Suite.SetPathSegmentCount");
    Art* a = FindPath(path);
    if (a == nullptr || count < 0) return kBadParameterError;
    // A smaller count drops segments from the end; a larger one appends default segments, which
    // SetPathSegments can then fill.
    a->segments.resize(static_cast<size_t>(count));
    return kNoError;
}

HostError GetPathSegments(hostsdk::ArtHandle path, int16_t first, int16_t count, hostsdk::PathSegment* segments) {
    ENTER("AI Path Suite.GetPathSegments");
    const Art* a = FindPath(path);
    // The whole range is checked before anything is copied, so a refused call leaves the caller's
    // array untouched. A null array is refused even for a count of 0.
    if (a == nullptr || segments == nullptr || !InRange(*a, first, count)) return kBadParameterError;
    auto real = [](const Point& p) { return hostsdk::RealPoint{static_cast<float>(p.h), static_cast<float>(p.v)}; };
    for (int16_t i = 0; i < count; ++i) {
        const Segment& s = a->segments[static_cast<size_t>(first + i)];
        segments[i] = hostsdk::PathSegment{real(s.p), real(s.in), real(s.out), s.corner};
    }
    return kNoError;
}

HostError SetPathSegments(hostsdk::ArtHandle path, int16_t first, int16_t count, const hostsdk::PathSegment* segments) {
    ENTER("AI Path Suite.SetPathSegments");
    Art* a = FindPath(path);
    // Writing does not lengthen the path: the range must already exist, so a caller building a
    // path calls SetPathSegmentCount first.
    if (a == nullptr || segments == nullptr || !InRange(*a, first, count)) return kBadParameterError;
    auto point = [](const hostsdk::RealPoint& p) { return Point{p.h, p.v}; };
    for (int16_t i = 0; i < count; ++i) {
        const hostsdk::PathSegment& s = segments[i];
        a->segments[static_cast<size_t>(first + i)] = Segment{point(s.p), point(s.in), point(s.out), s.corner};
    }
    return kNoError;
}

HostError GetPathClosed(hostsdk::ArtHandle path, bool* closed) {
    if (closed) *closed = false;
    ENTER("AI Path Suite.GetPathClosed");
    const Art* a = FindPath(path);
    if (a == nullptr || closed == nullptr) return kBadParameterError;
    *closed = a->closed;
    return kNoError;
}

HostError SetPathClosed(hostsdk::ArtHandle path, bool closed) {
    ENTER("AI Path Suite.SetPathClosed");
    Art* a = FindPath(path);
    if (a == nullptr) return kBadParameterError;
    a->closed = closed;
    return kNoError;
}

// ---- Tag suite --------------------------------------------------------------------------

HostError GetTag(hostsdk::ArtHandle art, const char* name, char* value, size_t size) {
    if (value && size) value[0] = '\0';
    ENTER("AI Tag Suite.GetTag");
    const Art* a = Find(art);
    if (a == nullptr || name == nullptr || value == nullptr || size == 0) return kBadParameterError;
    // Uses find rather than operator[], which would add an empty tag merely by asking for it.
    auto it = a->tags.find(name);
    // A missing tag has a code of its own, so callers can tell it from a bad handle; value is
    // already an empty string.
    if (it == a->tags.end()) return hostsdk::kTagNotFoundError;
    return CopyOut(it->second, value, size);
}

HostError SetTag(hostsdk::ArtHandle art, const char* name, const char* value) {
    ENTER("AI Tag Suite.SetTag");
    Art* a = Find(art);
    // An empty name is refused, but an empty value is accepted and stored as a tag that exists.
    if (a == nullptr || name == nullptr || *name == '\0' || value == nullptr) return kBadParameterError;
    a->tags[name] = value;
    return kNoError;
}

HostError RemoveTag(hostsdk::ArtHandle art, const char* name) {
    ENTER("AI Tag Suite.RemoveTag");
    Art* a = Find(art);
    if (a == nullptr || name == nullptr) return kBadParameterError;
    // erase returns how many tags it removed, 1 or 0, so removing an absent tag is reported and
    // changes nothing.
    return a->tags.erase(name) == 1 ? kNoError : hostsdk::kTagNotFoundError;
}

// ---- Art set suite -------------------------------------------------------------------------

HostError NewArtSet(hostsdk::ArtSetHandle* set) {
    if (set) *set = nullptr;
    ENTER("AI Art Set Suite.NewArtSet");
    if (set == nullptr) return kBadParameterError;
    const uintptr_t id = Sets().next++;
    // Indexing the map is what creates the set, with no content; SelectedArtSet fills it later.
    Sets().live[id];
    *set = reinterpret_cast<hostsdk::ArtSetHandle>(id);
    return kNoError;
}

// Takes the address of the handle so that the caller's own variable can be nulled after the set is
// gone. Other copies of the handle then fail in FindSet.
HostError DisposeArtSet(hostsdk::ArtSetHandle* set) {
    ENTER("AI Art Set Suite.DisposeArtSet");
    if (set == nullptr || FindSet(*set) == nullptr) return kBadParameterError;
    Sets().live.erase(reinterpret_cast<uintptr_t>(*set));
    *set = nullptr;
    return kNoError;
}

HostError SelectedArtSet(hostsdk::ArtSetHandle set) {
    ENTER("AI Art Set Suite.SelectedArtSet");
    std::vector<ArtId>* content = FindSet(set);
    if (content == nullptr) return kBadParameterError;
    // The set is refilled, not added to, so calling this twice gives no duplicates.
    content->clear();
    const Document& doc = CurrentDocument();
    // The set records ids as they are selected now. Later selection changes do not reach it, and
    // art disposed meanwhile keeps its place, though its handle then fails on lookup.
    for (ArtId id : doc.AllArt()) {
        if (doc.GetArt(id)->attributes & kArtSelected) content->push_back(id);
    }
    return kNoError;
}

HostError CountArtSet(hostsdk::ArtSetHandle set, int32_t* count) {
    if (count) *count = 0;
    ENTER("AI Art Set Suite.CountArtSet");
    const std::vector<ArtId>* content = FindSet(set);
    if (content == nullptr || count == nullptr) return kBadParameterError;
    *count = static_cast<int32_t>(content->size());
    return kNoError;
}

HostError IndexArtSet(hostsdk::ArtSetHandle set, int32_t index, hostsdk::ArtHandle* art) {
    if (art) *art = nullptr;
    ENTER("AI Art Set Suite.IndexArtSet");
    const std::vector<ArtId>* content = FindSet(set);
    // The sign is tested before the cast, because a negative index would turn into a very large
    // size_t.
    if (content == nullptr || art == nullptr || index < 0 || static_cast<size_t>(index) >= content->size()) {
        return kBadParameterError;
    }
    *art = ToHandle((*content)[static_cast<size_t>(index)]);
    return kNoError;
}

#undef ENTER

// The suite tables are filled by position, so the functions must stand in the order of the fields
// in each suite type. Two functions of the same signature in swapped places would still compile.
constexpr hostsdk::AILayerSuite kLayerSuite{CountLayers,     GetNthLayer,     GetLayerTitle, SetLayerTitle,
                                            GetLayerVisible, SetLayerVisible, InsertLayer,   GetFirstArtOfLayer};
constexpr hostsdk::AIArtSuite kArtSuite{GetArtType,     GetArtParent,   GetArtFirstChild, GetArtSibling, GetArtUserAttr,
                                        SetArtUserAttr, GetArtBounds,   DisposeArt,       ValidArt};
constexpr hostsdk::AIPathSuite kPathSuite{GetPathSegmentCount, SetPathSegmentCount, GetPathSegments,
                                          SetPathSegments,     GetPathClosed,       SetPathClosed};
constexpr hostsdk::AITagSuite kTagSuite{GetTag, SetTag, RemoveTag};
constexpr hostsdk::AIArtSetSuite kArtSetSuite{NewArtSet, DisposeArtSet, SelectedArtSet, CountArtSet, IndexArtSet};

// Sets the selection of the whole document from one predicate. Art the predicate refuses ends up
// unselected, so each use replaces the old selection rather than extending it.
void SetSelection(const std::function<bool(const Document&, const Art&)>& wanted) {
    Document& doc = CurrentDocument();
    for (ArtId id : doc.AllArt()) {
        Art* art = doc.GetArt(id);
        // Cleared before the predicate runs, so the predicate cannot see whether this art was
        // selected before.
        art->attributes &= ~kArtSelected;
        if (wanted(doc, *art)) art->attributes |= kArtSelected;
    }
}

// Art the user could select: in a visible, unlocked layer, not locked or hidden itself.
bool Selectable(const Document& doc, const Art& art) {
    const Layer* layer = doc.GetLayer(art.layer);
    return layer->visible && !layer->locked && !(art.attributes & (kArtLocked | kArtHidden));
}

}  // namespace

namespace detail {
const hostsdk::AILayerSuite* LayerSuiteRecord() { return &kLayerSuite; }
const hostsdk::AIArtSuite* ArtSuiteRecord() { return &kArtSuite; }
const hostsdk::AIPathSuite* PathSuiteRecord() { return &kPathSuite; }
const hostsdk::AITagSuite* TagSuiteRecord() { return &kTagSuite; }
const hostsdk::AIArtSetSuite* ArtSetSuiteRecord() { return &kArtSetSuite; }

// Both go together because the sets hold ids that belong to the document being dropped.
void ResetDocumentState() {
    ResetCurrentDocument();
    Sets() = ArtSets{};
}
}  // namespace detail

bool OpenDocument(const std::string& path, std::string* error) {
    // Reads into a local document first, so a file that cannot be read leaves the open document
    // and its art sets as they were.
    Document doc;
    if (!ReadSvgFile(path, &doc, error)) return false;
    // The reset has to come before the move, or it would wipe the document just loaded.
    detail::ResetDocumentState();
    CurrentDocument() = std::move(doc);
    return true;
}

bool SaveDocument(const std::string& path, std::string* error) { return WriteSvgFile(CurrentDocument(), path, error); }

void SelectAll() { SetSelection(Selectable); }
void SelectNone() {
    SetSelection([](const Document&, const Art&) { return false; });
}

bool SelectLayer(const std::string& title) {
    Document& doc = CurrentDocument();
    const LayerId layer = doc.FindLayer(title);
    // An unknown title returns early and leaves the selection unchanged.
    if (layer == 0) return false;
    // A layer that is found but hidden or locked still gives true, with nothing selected, because
    // Selectable refuses its art.
    SetSelection([layer](const Document& d, const Art& art) { return art.layer == layer && Selectable(d, art); });
    return true;
}

}  // namespace standin
