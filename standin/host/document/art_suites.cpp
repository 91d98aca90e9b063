// The document's art suites over the current document: "AI Art Suite" (the
// art tree, user attributes, bounds, new, copied and reordered art), "AI
// Path Suite" (segments, closing, guides, area) and "AI Tag Suite" (named
// texts on art); the document's control functions for plexhost are in
// files/document_control.cpp. Handles carry the document's generation-checked
// ids, so a handle of disposed art answers kBadParameterError, never touches
// freed data.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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
using detail::ToId;

const Art* Find(hostsdk::ArtHandle art) { return detail::ReadArt(art); }
// Only for calls that go on to change the art; reading calls use Find and so stay out of the undo
// record.
Art* Edit(hostsdk::ArtHandle art) { return detail::FindArt(art); }
HostError CopyOut(const std::string& text, char* buffer, size_t size) { return detail::CopyText(text, buffer, size); }

// ---- Art suite ----------------------------------------------------------------------

HostError GetArtType(hostsdk::ArtHandle art, int16_t* type) {
    // Set before the prologue and the checks, so the caller's variable has a defined value on
    // every return below. The other getters with an output do the same.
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
    // The art must be known to exist before `pick` runs: GetArtParent's pick reads through the
    // looked-up pointer without a test of its own.
    if (doc.GetArt(ToId(art)) == nullptr || out == nullptr) return kBadParameterError;
    // Id 0 means there is no such neighbour. That is an answer, not an error: the caller gets null
    // with kNoError, which is how a walk over siblings or up the parents ends.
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

// Children are kept top first, so going from GetArtFirstChild through the siblings visits a
// group's art from front to back.
HostError GetArtSibling(hostsdk::ArtHandle art, hostsdk::ArtHandle* sibling) {
    return Related(STANDIN_CALL_SITE(), "AI Art Suite.GetArtSibling", art, sibling,
                   [](const Document& doc, ArtId id) { return doc.NextSibling(id); });
}

HostError GetArtUserAttr(hostsdk::ArtHandle art, int32_t whichAttr, int32_t* attr) {
    if (attr) *attr = 0;
    STANDIN_ENTER("AI Art Suite.GetArtUserAttr");
    const Art* a = Find(art);
    if (a == nullptr || attr == nullptr) return kBadParameterError;
    // The wanted bits go in as well as masking the result: a question about the locked bit alone
    // then spares UserAttributes the walk through everything a container holds.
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
    // Bits outside `which` stay, bits inside it come from `attr`: with attributes 0110, which 0011
    // and attr 0001, the kept 0100 and the new 0001 give 0101. Only this art's own flags change;
    // selecting a group sets nothing on its children, and a call that names just read-only bits
    // changes nothing and still succeeds.
    a->attributes = (a->attributes & ~which) | (static_cast<uint32_t>(attr) & which);
    return kNoError;
}

HostError GetArtBounds(hostsdk::ArtHandle art, hostsdk::RealRect* bounds) {
    if (bounds) *bounds = hostsdk::RealRect{};
    STANDIN_ENTER("AI Art Suite.GetArtBounds");
    // The handle is checked here because ArtBounds answers a rectangle and not an error; on
    // failure the caller keeps the zero rectangle set above.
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

// Answers a bool and no error code, so a plug-in can test a handle it has kept, for instance one
// read from an art set, before using it.
bool ValidArt(hostsdk::ArtHandle art) {
    STANDIN_COUNT("AI Art Suite.ValidArt");
    return Find(art) != nullptr;
}

// False means the paint order isn't one of the four places, and `place` is then left as it was, so
// callers must test the result before using it.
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
    // Only these three kinds can be made here. The test comes before the cast to ArtType below,
    // which would take any number.
    if (type != hostsdk::kGroupArt && type != hostsdk::kPathArt && type != hostsdk::kCompoundPathArt) {
        return kBadParameterError;
    }
    const ArtId id = CurrentDocument().NewArtAt(static_cast<ArtType>(type), place, ToId(reference));
    // The document can refuse the place even though all arguments passed; it says so with id 0,
    // and `art` stays null.
    if (id == 0) return kBadParameterError;
    *art = ToHandle(id);
    return kNoError;
}

HostError DuplicateArt(hostsdk::ArtHandle art, int16_t paintOrder, hostsdk::ArtHandle reference,
                       hostsdk::ArtHandle* copy) {
    if (copy) *copy = nullptr;
    STANDIN_ENTER("AI Art Suite.DuplicateArt");
    Document::Place place{};
    // Both handles and the place are checked before the document is touched, so a call refused
    // here leaves no half-made copy.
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
    // `ownsLayer` is the id of the layer whose group this art is, or 0 for other art. A layer's
    // group is moved as its layer, everything else as plain art; either move may be refused, which
    // becomes the bad-parameter answer.
    const bool moved = a->ownsLayer != 0 ? doc.MoveLayer(a->ownsLayer, place, ToId(reference))
                                         : doc.MoveArt(ToId(art), place, ToId(reference));
    return moved ? kNoError : kBadParameterError;
}

HostError GetArtOrder(hostsdk::ArtHandle art1, hostsdk::ArtHandle art2, int16_t* order) {
    if (order) *order = hostsdk::kArtOrderUnknown;
    STANDIN_ENTER("AI Art Suite.GetArtOrder");
    // ArtOrder climbs the parents of both without testing for null, so both must exist here. The
    // answer places art1 against art2: a path against the group that holds it is kArtOrderInside,
    // the group against the path kArtOrderAncestor, and art against itself kArtOrderUnknown.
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
    // Art of another type is treated like a bad handle, so the path calls answer
    // kBadParameterError for a group or a compound path.
    return a != nullptr && a->type == ArtType::Path ? a : nullptr;
}

// The type is tested through the reading lookup first, so a call on art that isn't a path never
// asks for it for changing, and the undo record keeps nothing for it.
Art* EditPath(hostsdk::ArtHandle art) { return FindPath(art) != nullptr ? Edit(art) : nullptr; }

// The signs must be tested before the casts: first -1 with count 1 would wrap round to a sum of 0
// and pass. In a path of five segments, 2 with 3 fits, 3 with 3 does not, and 5 with 0 is a valid
// empty range.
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
    // Growing adds value-initialised segments at the end and shrinking drops them from the end:
    // from 4 to 6, segments 0 to 3 stay as they are. An unchanged count doesn't reach edit(), so
    // segments shared with copies stay shared.
    if (a->segments.size() != static_cast<size_t>(count)) a->segments.edit().resize(static_cast<size_t>(count));
    return kNoError;
}

HostError GetPathSegments(hostsdk::ArtHandle path, int16_t first, int16_t count, hostsdk::PathSegment* segments) {
    STANDIN_ENTER("AI Path Suite.GetPathSegments");
    const Art* a = FindPath(path);
    // The buffer must have room for `count` segments, which can't be checked here. It must not be
    // null even when count is 0.
    if (a == nullptr || segments == nullptr || !InRange(*a, first, count)) return kBadParameterError;
    auto real = [](const Point& p) { return hostsdk::RealPoint{static_cast<float>(p.h), static_cast<float>(p.v)}; };
    for (int16_t i = 0; i < count; ++i) {
        const Segment& s = a->segments[static_cast<size_t>(first + i)];
        segments[i] = hostsdk::PathSegment{real(s.p), real(s.in), real(s.out), static_cast<int16_t>(s.corner)};
    }
    return kNoError;
}

// Writes over segments that exist and never lengthens the path; to add some, call
// SetPathSegmentCount or InsertPathSegments first.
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
    // The scan compares after conversion to the document's type and stops at the first difference.
    // If of four segments only the third differs, i stops at 2, and the loop below writes the
    // third and fourth; if none differs, edit() isn't called at all.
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
    // Only the flag changes; no segment is added to join the ends.
    a->closed = closed;
    return kNoError;
}

Segment ToDocumentSegment(const hostsdk::PathSegment& s) {
    // The corner takes whatever type Segment declares for it, so a change of that field needs none
    // here.
    return Segment{Point{s.p.h, s.p.v}, Point{s.in.h, s.in.v}, Point{s.out.h, s.out.v},
                   static_cast<decltype(Segment::corner)>(s.corner)};
}

HostError InsertPathSegments(hostsdk::ArtHandle path, int16_t index, int16_t count,
                             const hostsdk::PathSegment* segments) {
    STANDIN_ENTER("AI Path Suite.InsertPathSegments");
    Art* a = EditPath(path);
    // The index may equal the number of segments, which InRange would not allow for a count above
    // 0: in a path of three, index 3 appends and 4 is refused.
    if (a == nullptr || segments == nullptr || count < 0 || index < 0 ||
        static_cast<size_t>(index) > a->segments.size()) {
        return kBadParameterError;
    }
    // Keeps the total within what GetPathSegmentCount can answer: 32766 segments take one more,
    // but not two.
    if (a->segments.size() + static_cast<size_t>(count) > static_cast<size_t>(INT16_MAX)) {
        return hostsdk::kTooManySegmentsError;
    }
    // All segments are converted first and go in with one insert, so the tail of the path is
    // shifted once and not for every segment.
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
    // An empty range is valid but leaves before edit(), so the segments stay shared with copies.
    if (count == 0) return kNoError;
    std::vector<Segment>& held = a->segments.edit();
    // The end is exclusive: first 1 with count 2 removes segments 1 and 2, and the old segment 3
    // becomes segment 1.
    held.erase(held.begin() + first, held.begin() + first + count);
    return kNoError;
}

HostError ReversePathSegments(hostsdk::ArtHandle path) {
    STANDIN_ENTER("AI Path Suite.ReversePathSegments");
    Art* a = EditPath(path);
    if (a == nullptr) return kBadParameterError;
    std::vector<Segment>& held = a->segments.edit();
    std::reverse(held.begin(), held.end());
    // Reversing the order alone would bend the curves differently, for the handle that led out of
    // a point must now lead into it. A curve from A to B shaped by A.out and B.in becomes one from
    // B to A shaped by B.out and A.in, with the same handles swapped into place.
    for (Segment& s : held) std::swap(s.in, s.out);
    return kNoError;
}

// Twice the signed area under one cubic (Green's theorem, exact for cubics).
double CubicCross(const Point& p0, const Point& p1, const Point& p2, const Point& p3) {
    auto cross = [](const Point& u, const Point& v) { return u.h * v.v - u.v * v.h; };
    // For a straight edge with its handles on its ends this comes down to cross(p0, p3): from
    // (1,0) to (0,1) the terms are 0 + 3 + 1 + 3 + 3 + 0 = 10, and a tenth of that is 1.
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
    // The modulo joins the last segment back to the first, so an open path is measured as if it
    // were closed. An empty path skips the loop, so there is no modulo by 0 and the area is 0.
    for (size_t i = 0; i < n; ++i) {
        const Segment& s = a->segments[i];
        const Segment& e = a->segments[(i + 1) % n];
        // The curve's control points in order: start, its out handle, the end's in handle, the
        // end. The unit square (0,0), (1,0), (1,1), (0,1) with its handles on its points adds 0,
        // 1, 1 and 0, so the area is 1; run the other way round it is -1.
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
    // A difference is a successful answer: `equal` stays false from above, and the error is kept
    // for bad handles and null output.
    if (a->closed != b->closed || a->segments.size() != b->segments.size()) return kNoError;
    for (size_t i = 0; i < a->segments.size(); ++i) {
        const Segment& s = a->segments[i];
        const Segment& t = b->segments[i];
        // Segments are compared index by index, so the same outline begun at another point counts
        // as different. The corner value and the guide flag aren't compared.
        if (!(s.p == t.p) || !(s.in == t.in) || !(s.out == t.out)) return kNoError;
    }
    *equal = true;
    return kNoError;
}

// ---- Tag suite --------------------------------------------------------------------------

HostError GetTag(hostsdk::ArtHandle art, const char* name, char* value, size_t size) {
    // The size is tested too, as a buffer of 0 bytes has no room even for the NUL.
    if (value && size) value[0] = '\0';
    STANDIN_ENTER("AI Tag Suite.GetTag");
    const Art* a = Find(art);
    if (a == nullptr || name == nullptr || value == nullptr || size == 0) return kBadParameterError;
    const ArtTags& tags = a->tags.get();
    auto it = tags.find(std::string_view(name));
    // Missing is told apart from a bad argument by its own error, and the buffer holds an empty
    // text.
    if (it == tags.end()) return hostsdk::kTagNotFoundError;
    // Text too long for the buffer is cut and still answers kNoError: "abcdef" into 4 bytes gives
    // "abc" and the NUL.
    return CopyOut(it->second, value, size);
}

HostError SetTag(hostsdk::ArtHandle art, const char* name, const char* value) {
    STANDIN_ENTER("AI Tag Suite.SetTag");
    Art* a = Edit(art);
    // An empty name is refused, but an empty value is stored as it is; GetTag then answers
    // kNoError with an empty text, not kTagNotFoundError.
    if (a == nullptr || name == nullptr || *name == '\0' || value == nullptr) return kBadParameterError;
    // Adds the tag, or writes over the value if the art already has one by that name.
    a->tags.edit()[name] = value;
    return kNoError;
}

HostError RemoveTag(hostsdk::ArtHandle art, const char* name) {
    STANDIN_ENTER("AI Tag Suite.RemoveTag");
    Art* a = Edit(art);
    if (a == nullptr || name == nullptr) return kBadParameterError;
    // The name is looked for through get() first, so a missing tag doesn't reach edit() and tags
    // shared with copies stay shared.
    return a->tags.get().count(name) == 1 && a->tags.edit().erase(name) == 1 ? kNoError : hostsdk::kTagNotFoundError;
}

// ---- The records ---------------------------------------------------------------

constexpr hostsdk::AIArtSuite kArtSuite{GetArtType,     GetArtParent,   GetArtFirstChild, GetArtSibling, GetArtUserAttr,
                                        SetArtUserAttr, GetArtBounds,   DisposeArt,       ValidArt,
                                        NewArt,         DuplicateArt,   ReorderArt,       GetArtLayer,
                                        GetArtOrder};
// Filled by position: the order must be that of the record's members. GetPathClosed and
// GetPathGuide have the same signature, as do their setters, so the compiler would not notice them
// swapped.
constexpr hostsdk::AIPathSuite kPathSuite{GetPathSegmentCount, SetPathSegmentCount, GetPathSegments,
                                          SetPathSegments,     GetPathClosed,       SetPathClosed,
                                          GetPathGuide,        SetPathGuide,        PathsEqual,
                                          InsertPathSegments, DeletePathSegments, ReversePathSegments, GetPathArea};
constexpr hostsdk::AITagSuite kTagSuite{GetTag, SetTag, RemoveTag};

}  // namespace

namespace detail {
// The record is a constant that lives as long as the program, so the pointer can be kept and is
// the same on every call.
const hostsdk::AIArtSuite* ArtSuiteRecord() { return &kArtSuite; }
const hostsdk::AIPathSuite* PathSuiteRecord() { return &kPathSuite; }
const hostsdk::AITagSuite* TagSuiteRecord() { return &kTagSuite; }
}  // namespace detail

}  // namespace standin
