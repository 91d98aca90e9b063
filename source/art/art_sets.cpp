// Selection and art-tree helpers over the host's art-set and art suites.
#include "art/art_sets.h"

#include <algorithm>

#include "art/art_access.h"
#include "art/selection_preparation.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/host_memory.h"
#include "shell/progress.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::ArtSetHandle;

// A new set filled by `fill`; on failure the set is disposed and *set cleared.
template <class Fill>
int32_t NewFilledSet(ArtSetHandle* set, int32_t* count, Fill&& fill) {
    // Cleared ahead of the frame, so on each failing path the caller finds null and 0 and not old
    // values.
    if (set) *set = nullptr;
    if (count) *count = 0;
    return Checked([&] {
        if (set == nullptr || count == nullptr) RaiseIfError(hostsdk::kBadParameterError);
        // Holds the set until Release passes it to the caller. Both outputs are written after the
        // last call that can fail, so they are set together or not at all.
        ScopedArtSet made = ScopedArtSet::New();
        fill(made.get());
        int32_t n = 0;
        RaiseIfError(sAIArtSet->CountArtSet(made.get(), &n));
        *count = n;
        *set = made.Release();
    });
}

void QueryOne(ArtSetHandle set, int16_t type, int32_t whichAttr, int32_t attr) {
    // whichAttr selects the attribute bits to test and attr gives the values they must have:
    // kArtSelected twice asks for selected art, 0 and 0 takes all art of the type.
    const hostsdk::MatchingArtSpec spec{type, whichAttr, attr};
    RaiseIfError(sAIArtSet->MatchingArtSet(&spec, 1, set));
}

// Appends every art of the set that passes `keep` to the list, after clearing it.
template <class Keep>
int32_t ListFromSet(ArtList* list, ArtSetHandle set, int32_t count, Keep&& keep) {
    list->count = 0;
    for (int32_t i = 0; i < count; ++i) {
        ArtHandle art = nullptr;
        RaiseIfError(sAIArtSet->IndexArtSet(set, i, &art));
        // A failure is raised, not returned, and leaves the entries added so far in the list, with
        // count covering just those.
        if (keep(art)) RaiseIfError(AppendToArtList(list, art));
    }
    return 0;
}

// Only a layer's own group has no parent, so as a filter this keeps layer groups out of the lists.
bool HasParent(ArtHandle art) { return ParentOf(art) != nullptr; }

// Collects into a temporary set and copies from there to the list, leaving layer groups out. The
// set is disposed when the frame's body ends; the list's storage stays with the caller, to be
// released with FreeArtList.
template <class Fill>
int32_t ListFilled(ArtList* list, Fill&& fill) {
    return Checked([&] {
        if (list == nullptr) RaiseIfError(hostsdk::kBadParameterError);
        list->count = 0;
        ScopedArtSet set;
        int32_t count = 0;
        RaiseIfError(NewFilledSet(set.Receive(), &count, fill));
        ListFromSet(list, set.get(), count, HasParent);
    });
}

}  // namespace

// ---- Scoped sets ---------------------------------------------------------------------

ScopedArtSet ScopedArtSet::New() {
    ScopedArtSet made;
    RaiseIfError(sAIArtSet->NewArtSet(&made.set_));
    return made;
}

ScopedArtSet::~ScopedArtSet() {
    // The result is dropped because a destructor must not raise.
    if (set_ != nullptr) sAIArtSet->DisposeArtSet(&set_);
}

// Gives a place for a function to write a new set handle, which this object then owns. A set
// already held is disposed first, since overwriting its handle would leak it.
ArtSetHandle* ScopedArtSet::Receive() {
    if (set_ != nullptr) sAIArtSet->DisposeArtSet(&set_);
    set_ = nullptr;
    return &set_;
}

std::vector<ArtHandle> ScopedArtSet::Art() const { return ArtInSet(set_); }

// ---- Art lists ---------------------------------------------------------------------

ArtHandle ArtListAt(const ArtList& list, int32_t index) {
    // With a count of 3, indices 0 to 2 are served; -1, 3 and a list without storage give null.
    if (list.items == nullptr || index < 0 || index >= list.count) return nullptr;
    return static_cast<const ArtHandle*>(list.items)[index];
}

int32_t AppendToArtList(ArtList* list, ArtHandle art) {
    if (list == nullptr) return hostsdk::kBadParameterError;
    // The old count is the position of the new entry. It grows only after success, so a failed
    // append leaves the list as it was.
    const int32_t code = AppendToBlockArray(&art, &list->items, sizeof art, list->count);
    if (code == 0) ++list->count;
    return code;
}

void FreeArtList(ArtList* list) {
    if (list == nullptr) return;
    FreeBlock(list->items);
    list->items = nullptr;
    list->count = 0;
}

// ---- Sets of the selection ---------------------------------------------------------------

int32_t GetSelectedArtSet(ArtSetHandle* set, int32_t* count) {
    return NewFilledSet(set, count, [](ArtSetHandle s) { RaiseIfError(sAIArtSet->SelectedArtSet(s)); });
}

int32_t GetSelectedPathSet(ArtSetHandle* set, int32_t* count) {
    return NewFilledSet(set, count, [](ArtSetHandle s) {
        QueryOne(s, hostsdk::kPathArt, hostsdk::kArtSelected, hostsdk::kArtSelected);
    });
}

int32_t GetSelectedCompoundPathSet(ArtSetHandle* set, int32_t* count) {
    return NewFilledSet(set, count, [](ArtSetHandle s) {
        // Takes every compound path first and then removes those whose first child is missing,
        // invalid or not selected; later children are not looked at. NewFilledSet counts after the
        // fill, so its caller gets the number that remains.
        QueryOne(s, hostsdk::kCompoundPathArt, 0, 0);
        int32_t n = 0;
        RaiseIfError(sAIArtSet->CountArtSet(s, &n));
        // From the end, so that a removal leaves the indices still to come alone.
        for (int32_t i = n - 1; i >= 0; --i) {
            ArtHandle compound = nullptr;
            RaiseIfError(sAIArtSet->IndexArtSet(s, i, &compound));
            const ArtHandle first = FirstChildOf(compound);
            bool keep = first != nullptr && sAIArt->ValidArt(first);
            if (keep) keep = UserAttrOf(first, hostsdk::kArtSelected) != 0;
            if (!keep) RaiseIfError(sAIArtSet->RemoveArtFromArtSet(s, compound));
        }
    });
}

// Returns a count, not an error code, so a failure is raised into the caller's frame.
int32_t CountSelectedPaths() {
    ScopedArtSet set;
    int32_t count = 0;
    RaiseIfError(GetSelectedPathSet(set.Receive(), &count));
    return count;
}

int32_t SelectArtInSet(ArtSetHandle set) {
    return Checked([&] {
        int32_t count = 0;
        RaiseIfError(sAIArtSet->CountArtSet(set, &count));
        for (int32_t i = 0; i < count; ++i) {
            ArtHandle art = nullptr;
            RaiseIfError(sAIArtSet->IndexArtSet(set, i, &art));
            // The set may be older than the latest edits, as in KeepSelectionAround, so art that
            // has been deleted or hidden since is passed over.
            if (!sAIArt->ValidArt(art) || !IsArtVisible(art)) continue;
            RaiseIfError(sAIArt->SetArtUserAttr(art, hostsdk::kArtSelected, hostsdk::kArtSelected));
        }
    });
}

int32_t DisposeArtSet(ArtSetHandle* set) {
    // Nothing to dispose counts as success, so a second call on the same variable does no harm.
    if (set == nullptr || *set == nullptr) return 0;
    return Checked([&] {
        // The result is held back until the handle is cleared, so even a failed disposal leaves no
        // handle that could be disposed again.
        const int32_t code = sAIArtSet->DisposeArtSet(set);
        *set = nullptr;
        RaiseIfError(code);
    });
}

int32_t DeselectAll() {
    return Checked([] {
        ScopedArtSet set;
        int32_t count = 0;
        RaiseIfError(GetSelectedArtSet(set.Receive(), &count));
        for (int32_t i = 0; i < count; ++i) {
            ArtHandle art = nullptr;
            RaiseIfError(sAIArtSet->IndexArtSet(set.get(), i, &art));
            sAIArt->SetArtUserAttr(art, hostsdk::kArtSelected, 0);  // each change's result is not looked at
        }
    });
}

int32_t NotifySelectionChanged() {
    // Start-up refuses hosts older than those that update the view themselves
    // on request, so the document view update is all that is needed.
    return Checked([] { RaiseIfError(sAIDocument->RedrawDocument()); });
}

// Raises into the caller's frame and, unlike the list functions, keeps layer groups.
std::vector<ArtHandle> ArtInSet(ArtSetHandle set) {
    std::vector<ArtHandle> art;
    int32_t count = 0;
    RaiseIfError(sAIArtSet->CountArtSet(set, &count));
    for (int32_t i = 0; i < count; ++i) {
        ArtHandle one = nullptr;
        RaiseIfError(sAIArtSet->IndexArtSet(set, i, &one));
        art.push_back(one);
    }
    return art;
}

std::vector<ArtHandle> SelectedArt() {
    return ArtOfSet([](ArtSetHandle set) { return sAIArtSet->SelectedArtSet(set); });
}

std::vector<ArtHandle> ArtOfTypes(std::initializer_list<int16_t> types, int32_t selectedOnly) {
    // One spec per type, all passed in a single query: two types with selectedOnly set make two
    // specs, each asking for selected art.
    std::vector<hostsdk::MatchingArtSpec> specs;
    for (int16_t type : types) {
        specs.push_back(selectedOnly != 0 ? hostsdk::MatchingArtSpec{type, hostsdk::kArtSelected, hostsdk::kArtSelected}
                                          : hostsdk::MatchingArtSpec{type, 0, 0});
    }
    return ArtOfSet([&](ArtSetHandle set) {
        return sAIArtSet->MatchingArtSet(specs.data(), static_cast<int16_t>(specs.size()), set);
    });
}

// ---- Trees and lists ---------------------------------------------------------------------

int32_t NextArtInTree(ArtHandle root, ArtHandle art, ArtHandle* next) {
    // Walks depth first, parents before children, without returning root. If root holds A and D,
    // and A holds B and C, the calls give A, B, C, D and then null.
    if (next) *next = nullptr;
    return Checked([&] {
        if (next == nullptr || root == nullptr) RaiseIfError(hostsdk::kBadParameterError);
        if (art == nullptr || art == root) {
            *next = FirstChildOf(root);
            return;
        }
        ArtHandle found = FirstChildOf(art);
        for (ArtHandle at = art; found == nullptr;) {
            found = NextSiblingOf(at);
            if (found != nullptr) break;
            const ArtHandle parent = ParentOf(at);
            // Stops below root, so the walk does not run on into root's own siblings.
            if (parent == nullptr || parent == root) break;  // the walk ends
            at = parent;
        }
        *next = found;
    });
}

int32_t SetAttrOverTree(ArtHandle root, int32_t mask, int32_t value) {
    return Checked([&] {
        // Root is set separately because NextArtInTree never returns it.
        RaiseIfError(sAIArt->SetArtUserAttr(root, mask, value));
        ArtHandle art = nullptr;
        RaiseIfError(NextArtInTree(root, nullptr, &art));
        while (art != nullptr) {
            RaiseIfError(sAIArt->SetArtUserAttr(art, mask, value));
            // Using art as input and output is fine: it is passed by value, so the position is
            // copied before the output is cleared.
            RaiseIfError(NextArtInTree(root, art, &art));
        }
    });
}

int32_t SetAttrOverArtList(const ArtList& list, int32_t mask, int32_t value) {
    return Checked([&] {
        for (int32_t i = 0; i < list.count; ++i) RaiseIfError(SetAttrOverTree(ArtListAt(list, i), mask, value));
    });
}

int32_t ListSelectedObjects(ArtList* list) {
    return ListFilled(list, [](ArtSetHandle s) { RaiseIfError(sAIArtSet->SelectedArtSet(s)); });
}

int32_t ListSelectedPaths(ArtList* list) {
    return ListFilled(list, [](ArtSetHandle s) {
        QueryOne(s, hostsdk::kPathArt, hostsdk::kArtSelected, hostsdk::kArtSelected);
    });
}

// ---- The selection bracket -----------------------------------------------------------------

int32_t KeepSelectionAround(void (*operation)(void* context), void* context) {
    return Checked([&] {
        // The selection is recorded before the operation may change it. A cancelled operation
        // raises before the reselection below, and this object then disposes the set.
        ScopedArtSet kept;
        int32_t count = 0;
        RaiseIfError(GetSelectedArtSet(kept.Receive(), &count));
        operation(context);
        // The host's Escape test, and the Cancel of the progress display the user sees.
        if (sAIUser->CancelRequested() || IsProgressCancelledOnAnyDisplay()) RaiseIfError(UserCanceled);
        RaiseIfError(NotifySelectionChanged());
        // Only adds the select attribute, so art that the operation itself left selected stays
        // selected too.
        RaiseIfError(SelectArtInSet(kept.get()));
        // Taken out of the scoped object so that a failed disposal is raised; the destructor would
        // drop it.
        ArtSetHandle done = kept.Release();
        RaiseIfError(DisposeArtSet(&done));
    });
}

std::vector<ArtHandle> SelectedObjects() {
    ScopedArtList objects;
    RaiseIfError(ListSelectedObjects(&objects.list));
    std::vector<ArtHandle> out;
    for (int32_t i = 0; i < objects.list.count; ++i) out.push_back(ArtListAt(objects.list, i));
    return out;
}

bool HasAncestorIn(ArtHandle art, const std::vector<ArtHandle>& list) {
    // Starts at the parent, so art that is itself in the list does not count, and climbs until the
    // layer's group, which has no parent. For a path inside a listed group it returns true.
    for (ArtHandle up = ParentOf(art); up != nullptr; up = ParentOf(up))
        if (std::find(list.begin(), list.end(), up) != list.end()) return true;
    return false;
}

}  // namespace plexant
