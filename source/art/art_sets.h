// Selection and art-tree helpers over the host's art-set and art suites,
// shared by every command that reads the selection, walks art or restores
// the selection after a host operation.
//
// Every routine is "(checked)" (shell/error_frames.h): it opens its own catch
// point, raises a host failure into the caller's error frame (and returns its
// code), and disposes any art set it made before the failure goes on. A routine that returns an art set hands it
// to the caller, who disposes it with DisposeArtSet or holds it in a
// ScopedArtSet.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "hostsdk/hostsdk.h"
#include "shell/error_frames.h"
#include "shell/suites.h"

namespace plexant {

// A growable list of art handles in an "AI Block Suite" block, owned by the
// caller (FreeArtList releases it).
struct ArtList {
    hostsdk::HostBlock items = nullptr;  // hostsdk::ArtHandle[count]
    int32_t count = 0;
};
hostsdk::ArtHandle ArtListAt(const ArtList& list, int32_t index);  // null outside 0..count-1
int32_t AppendToArtList(ArtList* list, hostsdk::ArtHandle art);
void FreeArtList(ArtList* list);
// An art list freed when the scope ends.
struct ScopedArtList {
    ArtList list;
    ScopedArtList() = default;
    ScopedArtList(const ScopedArtList&) = delete;
    ScopedArtList& operator=(const ScopedArtList&) = delete;
    ~ScopedArtList() { FreeArtList(&list); }
};

// An art set held for a scope and disposed when the scope ends, a raise
// included (the disposal's own result is not looked at).
class ScopedArtSet {
public:
    ScopedArtSet() = default;  // holds no set yet
    ~ScopedArtSet();
    ScopedArtSet(ScopedArtSet&& other) noexcept : set_(other.Release()) {}
    ScopedArtSet(const ScopedArtSet&) = delete;
    ScopedArtSet& operator=(const ScopedArtSet&) = delete;

    // A new, empty set; raises the host's failure.
    static ScopedArtSet New();

    hostsdk::ArtSetHandle get() const { return set_; }
    // For a routine that hands back a set: any set held is disposed first.
    hostsdk::ArtSetHandle* Receive();
    // Hands the set to the caller, who disposes it.
    hostsdk::ArtSetHandle Release() noexcept {
        hostsdk::ArtSetHandle set = set_;
        set_ = nullptr;
        return set;
    }
    // Every art of the set, in set order; raises the host's failure.
    std::vector<hostsdk::ArtHandle> Art() const;

private:
    hostsdk::ArtSetHandle set_ = nullptr;
};

// The art of a new set that `fill` (a host call on the set, answering its
// code) fills, in set order. Raises; the set is gone on every path.
template <class Fill>
std::vector<hostsdk::ArtHandle> ArtOfSet(Fill&& fill) {
    ScopedArtSet set = ScopedArtSet::New();
    RaiseIfError(fill(set.get()));
    return set.Art();
}

// The host's current selection as a new set, and its size.
int32_t GetSelectedArtSet(hostsdk::ArtSetHandle* set, int32_t* count);
// Every path whose selected attribute is on.
int32_t GetSelectedPathSet(hostsdk::ArtSetHandle* set, int32_t* count);
// Every compound path whose first member is valid and selected (whether or
// not the compound path itself is flagged selected).
int32_t GetSelectedCompoundPathSet(hostsdk::ArtSetHandle* set, int32_t* count);
// The number of selected paths; a host failure is raised after the set is gone.
int32_t CountSelectedPaths();
// Selects every art of the set that is still valid and visible.
int32_t SelectArtInSet(hostsdk::ArtSetHandle set);
// Disposes the set when there is one and clears the handle; safe to call twice.
int32_t DisposeArtSet(hostsdk::ArtSetHandle* set);
// Clears the selected attribute of every art of the current selection.
int32_t DeselectAll();
// Tells the host the selection changed: its document view is updated.
int32_t NotifySelectionChanged();

// The members of a set, in set order.
std::vector<hostsdk::ArtHandle> ArtInSet(hostsdk::ArtSetHandle set);
// The selected art, in the host's selection order.
std::vector<hostsdk::ArtHandle> SelectedArt();
// Art of any of the types (kAnyArt: every type), selected only or all, in walk order.
std::vector<hostsdk::ArtHandle> ArtOfTypes(std::initializer_list<int16_t> types, int32_t selectedOnly);

// One step of a depth-first pre-order walk of the tree below root: from root
// its first child; otherwise the art's first child, else its next sibling,
// else the next sibling of the nearest ancestor that has one. *next is null
// when the walk ends (reaching root while climbing); root is never returned.
int32_t NextArtInTree(hostsdk::ArtHandle root, hostsdk::ArtHandle art, hostsdk::ArtHandle* next);
// Sets the user attributes under mask to value on root and everything below it.
int32_t SetAttrOverTree(hostsdk::ArtHandle root, int32_t mask, int32_t value);
// SetAttrOverTree for every art of the list, in list order.
int32_t SetAttrOverArtList(const ArtList& list, int32_t mask, int32_t value);
// The list cleared, then every selected art that has a parent (layer groups
// left out), in selection order.
int32_t ListSelectedObjects(ArtList* list);
// The list cleared, then every selected path that has a parent.
int32_t ListSelectedPaths(ArtList* list);
// ListSelectedObjects as a vector, for the tools' own walks; "(raises)" its
// failure instead of returning it.
std::vector<hostsdk::ArtHandle> SelectedObjects();
// Whether a parent, grandparent, ... of art is in list (art itself does not count).
bool HasAncestorIn(hostsdk::ArtHandle art, const std::vector<hostsdk::ArtHandle>& list);

// The selection bracket around a host operation that rebuilds art: keeps the
// selection, runs the operation (a body that raises its failures), then tests
// for a user cancel (UserCanceled), tells the host the selection changed and
// selects again what survived. The kept set is disposed on every path.
int32_t KeepSelectionAround(void (*operation)(void* context), void* context);

template <class Body>
int32_t WithSelectionKept(Body&& body) {
    return KeepSelectionAround([](void* context) { (*static_cast<Body*>(context))(); }, &body);
}

}  // namespace plexant
