// "AI Art Set Suite": lists of art the plug-in fills and reads (the selection,
// a layer's art, art matching specs), kept by the host under ids from a
// counter that are never reused, so a disposed set's handle stays invalid;
// and the reset of the room's document state.
#include <algorithm>
#include <cstdint>
#include <map>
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
using detail::ToId;
using detail::ToIdL;

const Art* Find(hostsdk::ArtHandle art) { return detail::ReadArt(art); }
const Layer* FindL(hostsdk::LayerHandle layer) { return detail::ReadLayerOf(layer); }

// Art sets: ids from a counter, never reused, so a disposed set stays invalid.
struct ArtSets {
    // Counting starts at 1 so that no set gets id 0, which as a handle would be null; a null
    // handle therefore finds no set.
    uintptr_t next = 1;
    // A map keeps its elements in place while others come and go, so a pointer from FindSet stays
    // good when another set is made or disposed.
    std::map<uintptr_t, std::vector<ArtId>> live;
};
ArtSets& Sets() {
    static ArtSets sets;
    return sets;
}
// The pointer holds until this set is disposed or the document state is reset, so callers use it
// within one call and don't keep it.
std::vector<ArtId>* FindSet(hostsdk::ArtSetHandle set) {
    auto it = Sets().live.find(reinterpret_cast<uintptr_t>(set));
    return it == Sets().live.end() ? nullptr : &it->second;
}


// ---- Art set suite -------------------------------------------------------------------------

HostError NewArtSet(hostsdk::ArtSetHandle* set) {
    // Cleared ahead of the prologue, so every return below leaves null unless a set was made.
    if (set) *set = nullptr;
    STANDIN_ENTER("AI Art Set Suite.NewArtSet");
    if (set == nullptr) return kBadParameterError;
    const uintptr_t id = Sets().next++;
    // Naming the key is enough: operator[] puts an empty list there, so a new set counts 0 until
    // it is filled.
    Sets().live[id];
    *set = reinterpret_cast<hostsdk::ArtSetHandle>(id);
    return kNoError;
}

HostError DisposeArtSet(hostsdk::ArtSetHandle* set) {
    STANDIN_ENTER("AI Art Set Suite.DisposeArtSet");
    // The caller's handle is set to null on success, so a second call through the same variable
    // finds no set and answers the error.
    if (set == nullptr || FindSet(*set) == nullptr) return kBadParameterError;
    Sets().live.erase(reinterpret_cast<uintptr_t>(*set));
    *set = nullptr;
    return kNoError;
}

// Goes by each art's own flag, not by UserAttributes: where an unselected group holds a selected
// path, the set gets the path but not the group. MatchingArtSet, asked for the selected attribute,
// would list both.
HostError SelectedArtSet(hostsdk::ArtSetHandle set) {
    STANDIN_ENTER("AI Art Set Suite.SelectedArtSet");
    std::vector<ArtId>* content = FindSet(set);
    if (content == nullptr) return kBadParameterError;
    // The set is filled afresh; what it held before is dropped, but only once the handle has
    // proved good.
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

// Indexes count from 0: a set of three answers 0 to 2, while 3 and -1 give the error and a null
// art. The id comes back as stored, with no look at whether the art still lives, so a caller that
// disposed art in between should ask ValidArt.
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
    // Checked before the assignment below, so a refused call leaves the old content. Art that fits
    // several specs is listed once, as MatchingArt stops at the first spec that fits.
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
        // The groups that stand for layers are left out here, unlike in SelectedArtSet, which
        // takes them when flagged.
        if (doc.GetArt(id)->ownsLayer == 0) content->push_back(id);
    }
    return kNoError;
}

HostError AddArtToArtSet(hostsdk::ArtSetHandle set, hostsdk::ArtHandle art) {
    STANDIN_ENTER("AI Art Set Suite.AddArtToArtSet");
    std::vector<ArtId>* content = FindSet(set);
    if (content == nullptr || Find(art) == nullptr) return kBadParameterError;
    // Adding art that is already in the set succeeds and leaves it at its old index.
    if (std::find(content->begin(), content->end(), ToId(art)) == content->end()) content->push_back(ToId(art));
    return kNoError;
}

HostError RemoveArtFromArtSet(hostsdk::ArtSetHandle set, hostsdk::ArtHandle art) {
    STANDIN_ENTER("AI Art Set Suite.RemoveArtFromArtSet");
    std::vector<ArtId>* content = FindSet(set);
    if (content == nullptr) return kBadParameterError;
    // The art itself isn't looked up, so the id of disposed art can still be taken out, and art
    // that isn't in the set is no error. The rest keep their order.
    content->erase(std::remove(content->begin(), content->end(), ToId(art)), content->end());
    return kNoError;
}

HostError ReplaceArtInArtSet(hostsdk::ArtSetHandle set, hostsdk::ArtHandle oldArt, hostsdk::ArtHandle newArt) {
    STANDIN_ENTER("AI Art Set Suite.ReplaceArtInArtSet");
    std::vector<ArtId>* content = FindSet(set);
    // Only the new art has to live; the old one is matched by id alone, so an entry for disposed
    // art can be replaced. The new art takes over its index.
    if (content == nullptr || Find(newArt) == nullptr) return kBadParameterError;
    auto it = std::find(content->begin(), content->end(), ToId(oldArt));
    if (it == content->end()) return kBadParameterError;
    *it = ToId(newArt);
    return kNoError;
}

// Filled by position, so the order must be that of the record's members. AddArtToArtSet and
// RemoveArtFromArtSet have the same signature, and the compiler would not notice them swapped.
constexpr hostsdk::AIArtSetSuite kArtSetSuite{NewArtSet,           DisposeArtSet,     SelectedArtSet, CountArtSet,
                                              IndexArtSet,         MatchingArtSet,    LayerArtSet,    AddArtToArtSet,
                                              RemoveArtFromArtSet, ReplaceArtInArtSet};

}  // namespace

namespace detail {
const hostsdk::AIArtSetSuite* ArtSetSuiteRecord() { return &kArtSetSuite; }

void ResetDocumentState() {
    ResetCurrentDocument();
    // The sets hold ids of the document just reset, so they go with it. The counter starts at 1
    // again too: ids are unique only between two resets.
    Sets() = ArtSets{};
    ResetStyleSideState();
}
}  // namespace detail

int LiveArtSetCount() { return static_cast<int>(Sets().live.size()); }

}  // namespace standin
