// Layers and art as the SVG writer writes them: layers as layer groups with
// their flags in the project's own attributes, groups (in the user space of
// their markers, mask or filter where it is not the page's), clip groups with
// their clip paths, the attributes and tags every art carries, text and
// placed art as their elements were read inside a group that puts them back
// in place, and a <switch> whole, the children it did not draw as read.
#include <algorithm>
#include <cstring>
#include <exception>

#include "svg_numbers.h"
#include "svg_writer.h"

namespace standin::svg_writer {

void Writer::WriteLayer(int depth, LayerId id) {
    const Layer* layer = doc_.GetLayer(id);
    const Art& root = *doc_.GetArt(layer->root);
    Tag g(out_, depth, "g");
    g.Attr("inkscape:groupmode", "layer");
    g.Attr("inkscape:label", layer->title);
    std::string style = Effects(root);
    if (!layer->visible) style += style.empty() ? "display:none" : ";display:none";
    if (!style.empty()) g.Attr("style", style);
    double page[6];
    const bool space = SpaceOf(root, page);
    if (space) g.Attr("transform", ExactMatrixText(page));
    if (layer->locked) g.Own("locked", "1");
    if (!layer->printable) g.Own("printable", "0");
    if (!layer->preview) g.Own("preview", "0");
    if (layer->isTemplate) g.Own("template", "1");
    if (layer->color[0] != Layer{}.color[0] || layer->color[1] != Layer{}.color[1] ||
        layer->color[2] != Layer{}.color[2]) {
        g.Own("color", std::to_string(layer->color[0]) + " " + std::to_string(layer->color[1]) + " " +
                           std::to_string(layer->color[2]));
    }
    if (doc_.LastChild(layer->root) == 0) {
        g.Close();
        return;
    }
    g.Open();
    if (space) WriteChildrenInPage(depth + 1, layer->root, page);
    else WriteChildren(depth + 1, layer->root);
    g.Close();
}

// The children of art drawn in a user space of its own (`page` to the
// page's), inside a group that puts them back in the page's.
void Writer::WriteChildrenInPage(int depth, ArtId id, const double page[6]) {
    double back[6];
    Inverse(page, back);
    Tag g(out_, depth, "g");
    g.Own("leaf", "1");
    g.Attr("transform", ExactMatrixText(back));
    g.Open();
    WriteChildren(depth + 1, id);
    g.Close();
}

// The attributes of every art; its tags are children, written by Tags.
void Writer::Common(Tag& node, ArtId id, const Art& art) const {
    if (const auto it = artIds_.find(id); it != artIds_.end()) node.Attr("id", it->second);
    if (art.attributes & kArtHidden) node.Attr("display", "none");
    if (art.attributes & kArtSelected) node.Own("selected", "1");
    if (art.attributes & kArtLocked) node.Own("locked", "1");
    if (art.guide) node.Own("guide", "1");
    if (art.clipGroup || art.style->clip) node.Own("clip", "1");
    if (art.opacity != 1) node.Attr("opacity", Num(art.opacity));
    if (art.blendMode != 0) node.Own("blend", std::to_string(art.blendMode));
    if (art.isolated) node.Own("isolated", "1");
    const char* kind = nullptr;
    switch (art.type) {
        case ArtType::Plugin: kind = "plugin"; break;
        case ArtType::Symbol: kind = "symbol"; break;
        case ArtType::Raster: kind = "raster"; break;
        case ArtType::Mesh: kind = "mesh"; break;
        case ArtType::LegacyText: kind = "legacy-text"; break;
        case ArtType::MysteryPath: kind = "mystery-path"; break;
        case ArtType::Unknown: kind = "unknown"; break;
        default: break;
    }
    if (kind) node.Own("kind", kind);
}

void Writer::Tags(int depth, const Art& art) const {
    for (const auto& [name, value] : art.tags.get()) {
        Tag tag(out_, depth, OwnName("tag"));
        tag.Attr("name", name);
        tag.Attr("value", value);
        tag.Close();
    }
}

// SVG paints in document order: the lowest child first.
void Writer::WriteChildren(int depth, ArtId id, bool skipClipping) {
    for (ArtId child = doc_.LastChild(id); child != 0; child = doc_.PreviousSibling(child)) {
        if (skipClipping && IsClipping(*doc_.GetArt(child))) continue;
        WriteArt(depth, child);
    }
}

bool Writer::IsClipping(const Art& art) {
    return art.style->clip && (art.type == ArtType::Path || art.type == ArtType::CompoundPath);
}

// A clip group: its clipping paths as the clip path of the group, which
// holds the rest.
void Writer::WriteClipGroup(int depth, ArtId id, const Art& art) {
    std::string clip;
    Tag g(out_, depth, "g");
    bool clips = false;
    for (ArtId child = doc_.FirstChild(id); child != 0 && !clips; child = doc_.NextSibling(child))
        clips = IsClipping(*doc_.GetArt(child));
    if (clips) {
        clip = ids_.Take("clip");
        g.Attr("clip-path", "url(#" + clip + ")");
    }
    Common(g, id, art);
    g.Open();
    if (clips) {
        Tag clipPath(out_, depth + 1, "clipPath");
        clipPath.Attr("id", clip);
        clipPath.Attr("clipPathUnits", "userSpaceOnUse");
        clipPath.Open();
        for (ArtId child = doc_.LastChild(id); child != 0; child = doc_.PreviousSibling(child)) {
            const Art& path = *doc_.GetArt(child);
            if (!IsClipping(path)) continue;
            std::string d, corners;
            Outline(child, path, &d, &corners);
            Tag shape(out_, depth + 2, "path");
            shape.Attr("d", d);
            if (path.style->evenOdd) shape.Attr("clip-rule", "evenodd");
            shape.Close();
        }
        clipPath.Close();
    }
    Tags(depth + 1, art);
    WriteChildren(depth + 1, id, clips);
    g.Close();
}

// Text and placed art: their element as read, inside a group that puts
// it back in the user space it was read in and gives it what it inherited;
// our own attributes and tags on the element itself.
void Writer::WriteLeaf(int depth, ArtId id, const Art& art) {
    const LeafContent& leaf = art.leaf.get();
    pugi::xml_document fragment;
    pugi::xml_node element = KeptElement(leaf.opaque, &fragment);
    if (!element) return;
    element.remove_attribute("id");
    if (const auto it = artIds_.find(id); it != artIds_.end()) element.prepend_attribute("id") = it->second.c_str();
    Rewritten(element, true);
    if (art.attributes & kArtSelected) element.append_attribute(OwnName("selected").c_str()) = "1";
    if (art.attributes & kArtLocked) element.append_attribute(OwnName("locked").c_str()) = "1";
    if (art.guide) element.append_attribute(OwnName("guide").c_str()) = "1";
    if (art.opacity != 1 && !element.attribute("opacity"))
        element.append_attribute("opacity") = Num(art.opacity).c_str();
    if (art.blendMode != 0) element.append_attribute(OwnName("blend").c_str()) = art.blendMode;
    if (art.isolated) element.append_attribute(OwnName("isolated").c_str()) = "1";
    if (art.type == ArtType::Raster) element.append_attribute(OwnName("kind").c_str()) = "raster";
    if (art.type == ArtType::Mesh) element.append_attribute(OwnName("kind").c_str()) = "mesh";
    if (art.type == ArtType::LegacyText) element.append_attribute(OwnName("kind").c_str()) = "legacy-text";
    for (const auto& [name, value] : art.tags.get()) {
        pugi::xml_node tag = element.append_child(OwnName("tag").c_str());
        tag.append_attribute("name") = name.c_str();
        tag.append_attribute("value") = value.c_str();
    }
    // Document points to the file's user space (v down from the top) after the matrix it was read under.
    double page[6];
    ToPage(leaf.matrix, page);
    Tag g(out_, depth, "g");
    g.Own("leaf", "1");
    g.Attr("transform", MatrixText(page));
    if (!leaf.inherited.empty()) g.Attr("style", leaf.inherited);
    if (art.attributes & kArtHidden) g.Attr("display", "none");
    g.Open();
    WriteElement(depth + 1, element);
    g.Close();
}

// A switch as it was read: its own attributes; each child it did not
// draw in its place, in the group that puts it in the switch's user
// space (the document's matrix the switch was read under, then the
// group's own); and in the place of the child it drew its art, in a
// group the reader passes through where that child had conditions or
// the art is not one, so that the file chooses again where it is read.
void Writer::WriteSwitch(int depth, ArtId id, const Art& art) {
    const LeafContent& leaf = art.leaf.get();
    pugi::xml_document parsed;
    pugi::xml_node kept = KeptElement(leaf.opaque, &parsed);
    if (!kept) return;
    Rewritten(kept, true);
    // With effects in a user space of their own, the switch is written in it.
    double page[6], space[6];
    ToPage(leaf.matrix, page);
    const bool inSpace = SpaceOf(art, space);
    Tag node(out_, depth, "switch");
    Common(node, id, art);
    for (const pugi::xml_attribute a : kept.attributes()) node.Attr(a.name(), a.value());
    if (inSpace) node.Attr("transform", ExactMatrixText(space));
    if (!leaf.effects.empty()) node.Attr("style", Effects(art));
    node.Open();
    Tags(depth + 1, art);
    const std::string chosen = OwnName("chosen"), place = OwnName("leaf");
    for (pugi::xml_node child = kept.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (child.name() == chosen) {
            const ArtId first = doc_.FirstChild(id);
            const bool one = first != 0 && doc_.NextSibling(first) == 0;
            if (!inSpace && !child.first_attribute() && one) {
                WriteArt(depth + 1, first);
                continue;
            }
            Tag g(out_, depth + 1, "g");
            g.Own("leaf", "1");
            for (const pugi::xml_attribute a : child.attributes()) g.Attr(a.name(), a.value());
            if (inSpace) {
                double back[6];
                Inverse(space, back);
                g.Attr("transform", ExactMatrixText(back));
            }
            if (first != 0) {
                g.Open();
                WriteChildren(depth + 2, id);
            }
            g.Close();
            continue;
        }
        if (std::strcmp(child.name(), "g") == 0 && child.attribute(place.c_str())) {
            svg::Matrix own;
            try {
                own = svg::ParseTransform(child.attribute("transform").value());
            } catch (const std::exception&) {
            }
            const double relative[6] = {own.a, own.b, own.c, own.d, own.e, own.f};
            double placed[6];
            if (inSpace) std::copy(relative, relative + 6, placed);
            else Then(relative, page, placed);
            const double identity[6] = {1, 0, 0, 1, 0, 0};
            if (std::equal(placed, placed + 6, identity)) {
                child.remove_attribute("transform");
            } else {
                if (!child.attribute("transform"))
                    child.insert_attribute_after("transform", child.attribute(place.c_str()));
                child.attribute("transform").set_value(MatrixText(placed).c_str());
            }
        }
        WriteElement(depth + 1, child);
    }
    node.Close();
}

void Writer::WriteArt(int depth, ArtId id) {
    const Art& art = *doc_.GetArt(id);
    if (art.ownsLayer != 0) {
        WriteLayer(depth, art.ownsLayer);
        return;
    }
    switch (art.type) {
        case ArtType::Group:
        case ArtType::Plugin:
        case ArtType::Symbol:
        case ArtType::Unknown: {
            if (!art.leaf.get().opaque.empty()) {
                // An element kept as read: a switch, or a <use> of another file.
                if (art.leaf.get().opaque.rfind("<switch", 0) == 0) WriteSwitch(depth, id, art);
                else WriteLeaf(depth, id, art);
                return;
            }
            if (art.clipGroup) {
                WriteClipGroup(depth, id, art);
                return;
            }
            Tag g(out_, depth, "g");
            Common(g, id, art);
            double page[6];
            const bool space = SpaceOf(art, page);
            if (space) g.Attr("transform", ExactMatrixText(page));
            if (!art.leaf.get().effects.empty()) g.Attr("style", Effects(art));
            if (doc_.LastChild(id) == 0 && art.tags.get().empty()) {
                g.Close();
                return;
            }
            g.Open();
            Tags(depth + 1, art);
            if (space) WriteChildrenInPage(depth + 1, id, page);
            else WriteChildren(depth + 1, id);
            g.Close();
            return;
        }
        case ArtType::Path:
        case ArtType::MysteryPath:
        case ArtType::CompoundPath: WritePath(depth, id, art); return;
        case ArtType::Text:
        case ArtType::LegacyText:
        case ArtType::Placed:
        case ArtType::Raster:
        case ArtType::Mesh: WriteLeaf(depth, id, art); return;
    }
}

}  // namespace standin::svg_writer
