// The stand-in host's document: ordered layers, each holding an art tree of
// groups, paths (Bezier segments with corner flags), compound paths and
// opaque text and placed art; path styles, user attributes, art tags and
// bounds. Art and layers are reached through generation-checked ids, so a
// handle of disposed art is detectably invalid, never dangling.
// Coordinates are document points with v growing upward; the SVG reader and
// writer flip against the document's height.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace standin {

enum class ArtType : int32_t { Group = 1, Path = 2, CompoundPath = 3, Text = 4, Placed = 5 };

// User attributes of art (bit flags).
inline constexpr uint32_t kArtSelected = 1u << 0;
inline constexpr uint32_t kArtLocked = 1u << 1;
inline constexpr uint32_t kArtHidden = 1u << 2;

struct Point {
    double h = 0;
    double v = 0;
    bool operator==(const Point&) const = default;
};

// One anchor of a path with its two control points; `corner` is false where
// the path runs smoothly through the anchor.
struct Segment {
    Point p;
    Point in;
    Point out;
    bool corner = true;
    bool operator==(const Segment&) const = default;
};

struct Color {
    enum class Kind : int32_t { Grey, RGB, Process, Spot };
    Kind kind = Kind::Grey;
    // Grey: values[0] is the black amount 0..1 (0 white). RGB: red, green,
    // blue 0..1. Process and spot: cyan, magenta, yellow, black 0..1.
    double values[4] = {1, 0, 0, 0};
    std::string name;  // spot colours only
    bool operator==(const Color&) const = default;
};

struct PathStyle {
    bool fill = true;
    Color fillColor;
    bool stroke = false;
    Color strokeColor;
    double strokeWidth = 1;  // pt
    bool operator==(const PathStyle&) const = default;
};

struct Bounds {
    double left = 0, top = 0, right = 0, bottom = 0;  // top >= bottom (v upward)
    bool empty = true;
};

// An art id: slot index + 1 in the low 32 bits, the slot's generation above.
using ArtId = uint64_t;
using LayerId = uint64_t;

struct Art {
    ArtType type = ArtType::Group;
    ArtId parent = 0;                 // 0: the root group of its layer
    LayerId layer = 0;
    std::vector<ArtId> children;      // groups and compound paths, in paint order
    std::vector<Segment> segments;    // paths
    bool closed = false;              // paths
    PathStyle style;                  // paths and compound paths
    uint32_t attributes = 0;          // kArtSelected, kArtLocked, kArtHidden
    std::map<std::string, std::string> tags;
    std::string opaque;               // text and placed art: their SVG element as written
};

struct Layer {
    std::string title;
    bool visible = true;
    bool locked = false;
    bool printable = true;
    ArtId root = 0;  // the layer's group
};

class Document {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;

    double width = 612;   // pt
    double height = 792;  // pt

    // ---- Layers, top first
    LayerId InsertLayer(int index, const std::string& title);  // index clamped to 0..count
    int LayerCount() const { return static_cast<int>(order_.size()); }
    LayerId NthLayer(int index) const;  // 0 when out of range
    Layer* GetLayer(LayerId id);        // nullptr when invalid
    const Layer* GetLayer(LayerId id) const;
    LayerId FindLayer(const std::string& title) const;
    void DisposeLayer(LayerId id);

    // ---- Art
    // Appends new art as the last child of `parent` (a group or compound path),
    // or of the layer's group when parent is 0. 0 when the place is invalid.
    ArtId NewArt(ArtType type, LayerId layer, ArtId parent);
    Art* GetArt(ArtId id);  // nullptr when invalid or disposed
    const Art* GetArt(ArtId id) const;
    bool IsValid(ArtId id) const { return GetArt(id) != nullptr; }
    // Disposes the art and everything inside it.
    void DisposeArt(ArtId id);
    ArtId FirstChild(ArtId id) const;
    ArtId NextSibling(ArtId id) const;
    Bounds ArtBounds(ArtId id) const;  // exact extent of the curves

    // Every art of every layer, depth first in paint order (groups before
    // their children), layer roots excluded.
    std::vector<ArtId> AllArt() const;
    std::vector<ArtId> LayerArt(LayerId layer) const;

private:
    struct ArtSlot {
        uint32_t generation = 1;
        bool live = false;
        Art art;
    };
    struct LayerSlot {
        uint32_t generation = 1;
        bool live = false;
        Layer layer;
    };
    ArtId AllocateArt();
    void Collect(ArtId id, std::vector<ArtId>* out) const;

    std::vector<ArtSlot> art_;
    std::vector<LayerSlot> layers_;
    std::vector<LayerId> order_;  // live layers, top first
};

// Equal layers, trees, geometry (within 1e-6 pt), styles, attributes and tags.
bool SameDocument(const Document& a, const Document& b, std::string* difference);

// ---- SVG ---------------------------------------------------------------------

// Replaces `doc` with the SVG text's content; false with a message for people
// when the text cannot be taken (the document is then left empty).
bool ReadSvg(const std::string& text, Document* doc, std::string* error);
bool ReadSvgFile(const std::string& path, Document* doc, std::string* error);
std::string WriteSvg(const Document& doc);
// Writes to a temporary file beside `path` and renames it over `path`.
bool WriteSvgFile(const Document& doc, const std::string& path, std::string* error);

// The stand-in host's current document (created empty on first use; ResetHost
// leaves a fresh one).
Document& CurrentDocument();
void ResetCurrentDocument();

}  // namespace standin
