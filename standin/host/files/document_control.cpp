// The document's control functions for plexhost and the tests: open and
// save the current document, and select as the user selects; and the
// document's file as "AI Document Suite" answers it.
#include <cstring>
#include <functional>
#include <string>

#include "host/document/document.h"
#include "host/document/room.h"
#include "host/runtime/host_state.h"
#include "room.h"

namespace standin {
namespace {

void SetSelection(const std::function<bool(const Document&, const Art&)>& wanted) {
    Document& doc = CurrentDocument();
    for (ArtId id : doc.AllArt()) {
        Art* art = doc.GetArt(id);
        art->attributes &= ~kArtSelected;
        if (art->ownsLayer == 0 && wanted(doc, *art)) art->attributes |= kArtSelected;
    }
}

// Art the user could select: in a visible, unlocked layer, not locked or hidden itself.
bool Selectable(const Document& doc, const Art& art) {
    const Layer* layer = doc.GetLayer(art.layer);
    return layer->visible && !layer->locked && !(art.attributes & (kArtLocked | kArtHidden));
}

}  // namespace

bool OpenDocument(const std::string& path, std::string* error) {
    Document doc;
    if (!ReadSvgFile(path, &doc, error)) return false;
    detail::ResetDocumentState();
    detail::ResetDocumentSideState();
    doc.filePath = path;
    CurrentDocument() = std::move(doc);
    return true;
}

bool SaveDocument(const std::string& path, std::string* error) {
    if (!WriteSvgFile(CurrentDocument(), path, error)) return false;
    CurrentDocument().filePath = path;
    return true;
}

namespace detail {

hostsdk::HostError GetDocumentFileSpec(hostsdk::PlatformFileSpec* file) {
    if (file != nullptr) file->path[0] = '\0';
    STANDIN_ENTER("AI Document Suite.GetDocumentFileSpec");
    if (file == nullptr) return hostsdk::kBadParameterError;
    const std::string& path = CurrentDocument().filePath;
    const std::string shown = path.empty() ? "Untitled-1" : path;
    if (shown.size() >= sizeof file->path) return hostsdk::kBadParameterError;  // never a cut path
    std::memcpy(file->path, shown.c_str(), shown.size() + 1);
    return hostsdk::kNoError;
}

}  // namespace detail

void SelectAll() { SetSelection(Selectable); }
void SelectNone() {
    SetSelection([](const Document&, const Art&) { return false; });
}

bool SelectLayer(const std::string& title) {
    Document& doc = CurrentDocument();
    const LayerId layer = doc.FindLayer(title);
    if (layer == 0) return false;
    // The layer's own art and that of its sublayers.
    auto within = [layer](const Document& d, LayerId id) {
        for (; id != 0; id = d.GetLayer(id)->parent) {
            if (id == layer) return true;
        }
        return false;
    };
    SetSelection([&](const Document& d, const Art& art) { return within(d, art.layer) && Selectable(d, art); });
    return true;
}

}  // namespace standin
