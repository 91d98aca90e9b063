// The document's control functions for plexhost and the tests: open and
// save the current document, and select as the user selects.
#include <functional>
#include <string>

#include "document.h"
#include "host_state.h"
#include "standin_host.h"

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
