// "AI Swatch List Suite": the current document's swatches, named colours in
// list order. Swatch handles carry the swatch's id, which the document never
// hands out twice, so a removed swatch's handle stays detectably invalid.
#include <algorithm>

#include "art_handles.h"
#include "document.h"
#include "host/runtime/host_state.h"
#include "room.h"

namespace standin {
namespace {

using hostsdk::HostError;
using hostsdk::kBadParameterError;
using hostsdk::kNoError;

// The one list the stand-in's document has.
hostsdk::SwatchListHandle TheList() { return reinterpret_cast<hostsdk::SwatchListHandle>(uintptr_t{1}); }
// The list handle is the bare number 1, compared but not dereferenced here, so a null list fails
// the test. It names no particular document: the functions below look up the current document at
// each call, so the handle still passes after another document is opened.
bool IsTheList(hostsdk::SwatchListHandle list) { return list == TheList(); }

hostsdk::SwatchHandle ToHandle(uint64_t id) {
    return reinterpret_cast<hostsdk::SwatchHandle>(static_cast<uintptr_t>(id));
}

// Searches the list from the front and gives null for an id that is not in it. The pointer leads
// into the document's own storage, so use it before anything inserts or removes a swatch.
Swatch* FindSwatch(hostsdk::SwatchHandle handle) {
    auto& swatches = CurrentDocument().swatches;
    const auto id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
    auto it = std::find_if(swatches.begin(), swatches.end(), [id](const Swatch& s) { return s.id == id; });
    return it == swatches.end() ? nullptr : &*it;
}

// Only a null document is accepted; any other value is a bad parameter and leaves the list handle
// null.
HostError GetSwatchList(void* document, hostsdk::SwatchListHandle* list) {
    if (list) *list = nullptr;
    STANDIN_ENTER("AI Swatch List Suite.GetSwatchList");
    if (document != nullptr || list == nullptr) return kBadParameterError;
    *list = TheList();
    return kNoError;
}

HostError CountSwatches(hostsdk::SwatchListHandle list, int32_t* count) {
    if (count) *count = 0;
    STANDIN_ENTER("AI Swatch List Suite.CountSwatches");
    if (!IsTheList(list) || count == nullptr) return kBadParameterError;
    *count = static_cast<int32_t>(CurrentDocument().swatches.size());
    return kNoError;
}

// Indexes start at 0: with three swatches, 2 gives the last one, while 3 and -1 are rejected with
// a null handle.
HostError GetNthSwatch(hostsdk::SwatchListHandle list, int32_t index, hostsdk::SwatchHandle* swatch) {
    if (swatch) *swatch = nullptr;
    STANDIN_ENTER("AI Swatch List Suite.GetNthSwatch");
    const auto& swatches = CurrentDocument().swatches;
    if (!IsTheList(list) || swatch == nullptr || index < 0 || static_cast<size_t>(index) >= swatches.size()) {
        return kBadParameterError;
    }
    *swatch = ToHandle(swatches[static_cast<size_t>(index)].id);
    return kNoError;
}

// A name that is not found is no error: the call returns kNoError with a null handle, so callers
// must test the handle too. When several swatches share a name, the first in list order is given.
HostError GetSwatchByName(hostsdk::SwatchListHandle list, const char* name, hostsdk::SwatchHandle* swatch) {
    if (swatch) *swatch = nullptr;
    STANDIN_ENTER("AI Swatch List Suite.GetSwatchByName");
    if (!IsTheList(list) || name == nullptr || swatch == nullptr) return kBadParameterError;
    for (const Swatch& s : CurrentDocument().swatches) {
        if (s.name == name) {
            *swatch = ToHandle(s.id);
            break;
        }
    }
    return kNoError;
}

HostError InsertNthSwatch(hostsdk::SwatchListHandle list, int32_t index, hostsdk::SwatchHandle* swatch) {
    if (swatch) *swatch = nullptr;
    STANDIN_ENTER("AI Swatch List Suite.InsertNthSwatch");
    Document& doc = CurrentDocument();
    const auto count = static_cast<int32_t>(doc.swatches.size());
    // Both -1 and the current count append. With three swatches, 1 puts the new one second and
    // moves the old second and third down, -1 or 3 puts it last, and 4 is rejected.
    if (!IsTheList(list) || swatch == nullptr || index < -1 || index > count) return kBadParameterError;
    Swatch made;
    // The id is taken only after the checks, so a rejected call uses none up.
    made.id = doc.nextSwatchId++;
    made.color.kind = Color::Kind::None;
    doc.swatches.insert(doc.swatches.begin() + (index < 0 ? count : index), made);
    *swatch = ToHandle(made.id);
    return kNoError;
}

HostError RemoveSwatch(hostsdk::SwatchListHandle list, hostsdk::SwatchHandle swatch) {
    STANDIN_ENTER("AI Swatch List Suite.RemoveSwatch");
    const Swatch* found = FindSwatch(swatch);
    if (!IsTheList(list) || found == nullptr) return kBadParameterError;
    auto& swatches = CurrentDocument().swatches;
    // The pointer's distance from the start of the storage is the swatch's index, which erase
    // needs as an iterator. Later swatches move up one place, so their indexes change but their
    // handles still work.
    swatches.erase(swatches.begin() + (found - swatches.data()));
    return kNoError;
}

HostError GetSwatchColor(hostsdk::SwatchHandle swatch, hostsdk::Color* color) {
    if (color) *color = hostsdk::Color{};
    STANDIN_ENTER("AI Swatch List Suite.GetSwatchColor");
    const Swatch* s = FindSwatch(swatch);
    if (s == nullptr || color == nullptr) return kBadParameterError;
    *color = detail::ColorToHost(s->color);
    return kNoError;
}

HostError SetSwatchColor(hostsdk::SwatchHandle swatch, const hostsdk::Color* color) {
    STANDIN_ENTER("AI Swatch List Suite.SetSwatchColor");
    Swatch* s = FindSwatch(swatch);
    Color taken;
    // The null test must come before the conversion, which dereferences the colour. Converting
    // into a local first means a colour that is refused leaves the swatch as it was.
    if (s == nullptr || color == nullptr || !detail::ColorFromHost(*color, &taken)) return kBadParameterError;
    s->color = taken;
    return kNoError;
}

HostError GetSwatchName(hostsdk::SwatchHandle swatch, char* name, size_t size) {
    // The terminator is written only if the buffer has room for it, and an unknown swatch then
    // leaves an empty name.
    if (name && size) name[0] = '\0';
    STANDIN_ENTER("AI Swatch List Suite.GetSwatchName");
    const Swatch* s = FindSwatch(swatch);
    if (s == nullptr) return kBadParameterError;
    return detail::CopyText(s->name, name, size);
}

// Names are not checked for duplicates, so a renamed swatch can hide a later one of the same name
// from GetSwatchByName.
HostError SetSwatchName(hostsdk::SwatchHandle swatch, const char* name) {
    STANDIN_ENTER("AI Swatch List Suite.SetSwatchName");
    Swatch* s = FindSwatch(swatch);
    if (s == nullptr || name == nullptr) return kBadParameterError;
    s->name = name;
    return kNoError;
}

// The entries are matched to the suite's members by position. GetNthSwatch and InsertNthSwatch
// have the same signature, so swapping them would still compile.
constexpr hostsdk::AISwatchListSuite kSwatchListSuite{GetSwatchList,  CountSwatches,  GetNthSwatch,  GetSwatchByName,
                                                      InsertNthSwatch, RemoveSwatch,  GetSwatchColor, SetSwatchColor,
                                                      GetSwatchName,   SetSwatchName};

}  // namespace

namespace detail {
// The record has static storage, so the pointer the host registers stays valid through every
// reset.
const hostsdk::AISwatchListSuite* SwatchListSuiteRecord() { return &kSwatchListSuite; }
}  // namespace detail

}  // namespace standin
