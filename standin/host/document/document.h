// The stand-in host's document: ordered, nestable layers, each holding an art
// tree of groups, paths (Bezier segments with a corner flag word), compound
// paths and opaque leaf kinds (text, placed, raster, plug-in, mesh, symbol);
// path styles with spot colours, opacity and blending, user attributes, art
// tags and bounds. Art and layers are reached through generation-checked ids,
// so a handle of disposed art is detectably invalid, never dangling. Children
// are kept top first, as the host walks them: first child, then the next below,
// in linked lists, so that inserting, removing and reordering art costs the
// same in a document of any size. Coordinates are document points with v
// growing upward; the SVG reader and writer flip against the document's height.
//
// Undo: while an undo record is open (BeginUndo), the document keeps the state
// each slot had before its first change: the links of art that moves, the
// content of art handed out for change (GetArt on a non-const document) or
// disposed, and the small document-wide values. Read art through a const
// Document where nothing is changed, so that reading keeps nothing.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace standin {

enum class ArtType : int32_t {
    Group = 1,
    Path = 2,
    CompoundPath = 3,
    Text = 4,
    Placed = 5,
    Raster = 6,
    Plugin = 7,
    Mesh = 8,
    Symbol = 9,
    LegacyText = 10,
    MysteryPath = 11,  // a path held inside other art, not editable as a path
    Unknown = 0,       // art of a kind the host does not describe
};

// User attributes of art (bit flags).
inline constexpr uint32_t kArtSelected = 1u << 0;
inline constexpr uint32_t kArtLocked = 1u << 1;
inline constexpr uint32_t kArtHidden = 1u << 2;

struct Point {
    double h = 0;
    double v = 0;
    bool operator==(const Point&) const = default;
};

// One anchor of a path with its two control points. `corner` is 0 where the
// path runs smoothly through the anchor, 1 at a corner; a plug-in may keep
// flag bits of its own in it, which are kept as they are.
struct Segment {
    Point p;
    Point in;
    Point out;
    uint16_t corner = 1;
    bool operator==(const Segment&) const = default;
};

// Fields are ordered by size, so that every path's two colours waste no padding.
struct Color {
    enum class Kind : int32_t { Grey, RGB, Process, Spot, Pattern, Gradient, None };
    // Grey: values[0] is the black amount 0..1 (0 white). RGB: red, green,
    // blue 0..1. Process: cyan, magenta, yellow, black 0..1. Spot: the spot
    // colour's definition (process, or RGB when spotRgb is set).
    double values[4] = {1, 0, 0, 0};
    std::string name;   // spot colours: the spot colour; pattern and gradient: their name
    double tint = 0;    // spot colours: 0 full colour .. 1 white
    Kind kind = Kind::Grey;
    bool spotRgb = false;
    bool operator==(const Color&) const = default;
    static Color Rgb(double red, double green, double blue) {
        Color c;
        c.kind = Kind::RGB;
        c.values[0] = red;
        c.values[1] = green;
        c.values[2] = blue;
        return c;
    }
};

// A value kept on the heap once it is written, so that the many records
// that never hold one pay a pointer for it: an unwritten box reads as T's
// default, and copies copy the value.
template <class T>
class Boxed {
public:
    Boxed() = default;
    Boxed(const Boxed& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    Boxed& operator=(const Boxed& other) {
        if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(Boxed&&) noexcept = default;
    const T& get() const {
        static const T unwritten{};
        return value_ ? *value_ : unwritten;
    }
    T& edit() {
        if (!value_) value_ = std::make_unique<T>();
        return *value_;
    }
    // Writes the value; T's default leaves the box unwritten.
    void set(T value) {
        if (value == T{}) value_.reset();
        else edit() = std::move(value);
    }
    bool operator==(const Boxed& other) const { return get() == other.get(); }

private:
    std::unique_ptr<T> value_;
};

// A value the copies of a record share until one of them changes it: a copy
// shares the value, edit() gives the record that changes it its own first.
// An unwritten one reads as T's default. Equality compares the values. The
// value and its count of sharers live in one node that the record points to,
// so that every copy of a path pays one pointer for its segments and one for
// its style; the count is atomic, as records are copied on several threads.
template <class T>
class Shared {
public:
    Shared() = default;
    explicit Shared(T value) : node_(new Node(std::move(value))) {}
    Shared(const Shared& other) noexcept : node_(other.node_) { Hold(); }
    Shared(Shared&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    Shared& operator=(const Shared& other) noexcept {
        Shared(other).Swap(*this);
        return *this;
    }
    Shared& operator=(Shared&& other) noexcept {
        Shared(std::move(other)).Swap(*this);
        return *this;
    }
    ~Shared() { Release(); }
    Shared& operator=(T value) {
        if (node_ && SoleOwner()) node_->value = std::move(value);
        else Shared(std::move(value)).Swap(*this);
        return *this;
    }
    const T& get() const {
        static const T unwritten{};
        return node_ ? node_->value : unwritten;
    }
    const T* operator->() const { return &get(); }
    const T& operator*() const { return get(); }
    operator const T&() const { return get(); }  // NOLINT: read where a T is read
    T& edit() {
        if (!node_) node_ = new Node(T{});
        else if (!SoleOwner()) Shared(T(node_->value)).Swap(*this);
        return node_->value;
    }
    // Writes value, as `last` holds it when the two are equal, so that
    // records written alike one after another keep one value between them;
    // `last` then holds what was written.
    void WriteSharing(T value, Shared* last) {
        if (last->get() == value) {
            *this = *last;
            return;
        }
        *this = std::move(value);
        *last = *this;
    }
    bool operator==(const Shared& other) const { return node_ == other.node_ || get() == other.get(); }
    bool operator==(const T& value) const { return get() == value; }

private:
    struct Node {
        explicit Node(T v) : value(std::move(v)) {}
        std::atomic<size_t> sharers{1};
        T value;
    };
    void Swap(Shared& other) noexcept { std::swap(node_, other.node_); }
    void Hold() noexcept {
        if (node_) node_->sharers.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() noexcept {
        if (node_ && node_->sharers.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node_;
        node_ = nullptr;
    }
    bool SoleOwner() const { return node_->sharers.load(std::memory_order_acquire) == 1; }
    Node* node_ = nullptr;
};

// A path's segments, shared by its copies until one of them changes them:
// read as a const vector, changed through edit().
class SegmentList : public Shared<std::vector<Segment>> {
public:
    using Shared::Shared;
    using Shared::operator=;
    size_t size() const { return get().size(); }
    bool empty() const { return get().empty(); }
    const Segment& operator[](size_t i) const { return get()[i]; }
    const Segment& front() const { return get().front(); }
    const Segment& back() const { return get().back(); }
    std::vector<Segment>::const_iterator begin() const { return get().begin(); }
    std::vector<Segment>::const_iterator end() const { return get().end(); }
};

enum class LineCap : int16_t { Butt = 0, Round = 1, Square = 2 };
enum class LineJoin : int16_t { Miter = 0, Round = 1, Bevel = 2 };

// The colour as the screen shows it, red, green and blue from 0 to 1: grey
// and process colours by the host's simple conversion, spot colours by their
// definition lightened by the tint; patterns and gradients in the colour
// their values hold as red, green and blue (the SVG reader's mean of their
// stops or their first shape's fill), none as black.
void ColorToScreen(const Color& color, double rgb[3]);

// Fields are ordered by size, so that every copy of a path wastes no padding.
struct PathStyle {
    Color fillColor;
    Color strokeColor;
    double strokeWidth = 1;     // pt
    Boxed<std::vector<double>> dash;  // dash and gap lengths in pt, in turn; empty: solid
    double dashOffset = 0;      // pt into the pattern where the stroke starts
    double miterLimit = 4;      // miter length over stroke width beyond which a miter is beveled
    double resolution = 800;    // dpi the path is flattened for on output
    bool fill = true;
    bool fillOverprint = false;
    bool stroke = false;
    bool strokeOverprint = false;
    bool clip = false;          // a clipping path
    bool lockClip = false;      // a clipping path the user cannot release
    bool evenOdd = false;       // fill rule even-odd; else non-zero winding
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    bool operator==(const PathStyle&) const = default;
};

// A spot colour of the document, found by its name.
struct SpotColor {
    std::string name;
    bool rgb = false;  // defined by red, green, blue; else by cyan, magenta, yellow, black
    double values[4] = {0, 0, 0, 0};
    bool spot = true;  // printed on a plate of its own; else a global process colour
};

// A swatch of the document's swatch list: a named colour.
struct Swatch {
    uint64_t id = 0;   // stable for the document's life, never reused
    std::string name;
    Color color;       // kind None until set
};

// A gradient or pattern that colours of the Gradient or Pattern kind name
// (Color::name), as an SVG file gave it, for a writer to write back.
struct PaintServer {
    // The SVG element, whole in itself: what it took through its href chain
    // (attributes, stops, content) merged in, its stops' colours as attributes.
    std::shared_ptr<const std::string> element;
    // From the user space of the art it paints to document points (a, b, c, d, e, f).
    double matrix[6] = {1, 0, 0, 1, 0, 0};
    // Where its units are objectBoundingBox: the painted art's box in that user
    // space (x, y, width, height), which they are fractions of; else zeros.
    double box[4] = {0, 0, 0, 0};
    double rgb[3] = {0, 0, 0};  // what the host draws and prints it in (the colour's values)
};

// The colour model of the document (the host's codes).
enum class ColorModel : int16_t { Gray = 0, RGB = 1, CMYK = 2 };

struct Bounds {
    double left = 0, top = 0, right = 0, bottom = 0;  // top >= bottom (v upward)
    bool empty = true;
};

// An art id: slot index + 1 in the low 32 bits, the slot's generation above.
using ArtId = uint64_t;
using LayerId = uint64_t;

// A glyph of a text's outline: its closed contours in document points.
using GlyphContours = std::vector<std::vector<Segment>>;

// How glyphs of a text are painted: their span's fill and stroke, and the
// opacity of that paint (the fill's where it is filled, else the stroke's).
struct GlyphPaint {
    PathStyle style;
    double opacity = 1;
    bool operator==(const GlyphPaint&) const = default;
};

// What text, placed, raster and mesh art hold beside what every art holds;
// for other art, what the host leaves out of it (Art::leftOut) and a writer
// writes back.
struct LeafContent {
    std::string opaque;     // text and placed art: their SVG element as written
    // The matrix (a, b, c, d, e, f) from the user space `opaque` is drawn in to
    // document points: the element is written back under it, so that it
    // stays where it was; transforming the art changes it. For art with
    // `effects`, the user space they are drawn in.
    double matrix[6] = {1, 0, 0, 1, 0, 0};
    // Paths and groups: the markers, mask and filter SVG draws them with, as a
    // style value ("marker-end:url(#arrow);filter:url(#blur)"); empty for none.
    std::string effects;
    std::string inherited;  // text: the font and spacing its element inherits, as a style property
    Bounds frame;           // placed, raster and mesh art: the image's rectangle
    std::string text;       // text art: its characters (UTF-8)
    std::vector<GlyphContours> glyphs;  // text art: the outline of each glyph, in reading order
    std::vector<GlyphPaint> paints;     // text art: how its glyphs are painted
    // Text art: each glyph's paint, an index into `paints`; where it is
    // empty, the glyphs are painted in the art's style at its opacity.
    std::vector<uint32_t> glyphPaints;
};


// Found by the caller's text without making a string of it.
using ArtTags = std::map<std::string, std::string, std::less<>>;

// The document keeps `parent` and `layer` as the art moves; the art's children
// (groups, compound paths, plug-in and symbol art) are reached through
// Document::FirstChild / NextSibling or Document::Children. A plot makes
// several copies of every path, so a path's record holds what paths need:
// its segments and style are shared with its copies until one of them is
// changed; tags and the other kinds' content are boxed apart. Fields are
// ordered by size, so that no copy wastes padding.
struct Art {
    ArtType type = ArtType::Group;
    uint32_t attributes = 0;          // kArtSelected, kArtLocked, kArtHidden
    ArtId parent = 0;                 // 0: the root group of a top-level layer
    LayerId layer = 0;
    LayerId ownsLayer = 0;            // the layer whose group this is; 0 for other art
    SegmentList segments;             // paths
    Shared<PathStyle> style;          // paths and compound paths
    Boxed<ArtTags> tags;
    Boxed<LeafContent> leaf;          // text, placed, raster and mesh art; what other art keeps of leftOut
    Boxed<std::string> name;          // the id of the element it was read from; empty for none
    double opacity = 1;
    int16_t blendMode = 0;            // 0 normal
    bool closed = false;              // paths
    bool guide = false;               // paths
    bool clipGroup = false;           // groups
    bool isolated = false;            // isolated blending
    uint8_t leftOut = 0;              // kArtMask, kArtFilter, kArtMarkers: what the file gave it that is not drawn
};

// Glyphs [first, last) of a text, painted alike.
struct GlyphRun {
    size_t first = 0, last = 0;
    const PathStyle* style = nullptr;
    double opacity = 1;  // beside the art's own
};
// A text art's glyphs in reading order, in runs of one paint each.
std::vector<GlyphRun> GlyphRuns(const Art& text);

// What a drawing's element had that the host neither draws nor prints (Art::leftOut).
inline constexpr uint8_t kArtMask = 1u << 0;
inline constexpr uint8_t kArtFilter = 1u << 1;
inline constexpr uint8_t kArtMarkers = 1u << 2;

// Moves text and placed art by the matrix m (h' = a*h + c*v + e, v' = b*h + d*v + f):
// its glyphs, its frame (the bounds of the moved rectangle) and the matrix it is written under.
void TransformLeaf(Art* art, const double m[6]);

struct Layer {
    std::string title;
    bool visible = true;
    bool locked = false;
    bool printable = true;
    bool preview = true;     // false: shown as outlines
    bool isTemplate = false; // a template layer: dimmed, never printed
    uint16_t color[3] = {0x4F00, 0x8000, 0xFF00};  // red, green, blue as the layers panel shows it
    LayerId parent = 0;  // 0 for a top-level layer
    ArtId root = 0;      // the layer's group; a sublayer's group lies among its parent's art
};

namespace detail {
// Art and layer ids: the slot's generation in the high 32 bits, its index + 1
// in the low 32 (0 is no id).
constexpr uint32_t IdSlotNumber(uint64_t id) { return static_cast<uint32_t>(id & 0xFFFFFFFFu); }
constexpr uint32_t IdGeneration(uint64_t id) { return static_cast<uint32_t>(id >> 32); }
constexpr uint64_t MakeSlotId(size_t index, uint32_t generation) {
    return (static_cast<uint64_t>(generation) << 32) | static_cast<uint64_t>(index + 1);
}

// A table of slots kept in blocks of a fixed count: a slot stays where it is
// as the table grows, so growing neither moves the slots nor holds the old
// room beside the new one, as a doubling vector does. Slots past the size are
// in their first state.
template <class Slot>
class SlotBlocks {
public:
    SlotBlocks() = default;
    explicit SlotBlocks(size_t count) { resize(count); }
    // A table moved from is empty, as a moved-from vector is.
    SlotBlocks(SlotBlocks&& other) noexcept : blocks_(std::move(other.blocks_)), size_(std::exchange(other.size_, 0)) {}
    SlotBlocks& operator=(SlotBlocks&& other) noexcept {
        blocks_ = std::move(other.blocks_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    size_t size() const { return size_; }
    Slot& operator[](size_t index) { return blocks_[index >> kBlockBits][index & kBlockMask]; }
    const Slot& operator[](size_t index) const { return blocks_[index >> kBlockBits][index & kBlockMask]; }
    void emplace_back() { resize(size_ + 1); }
    void resize(size_t count) {
        for (size_t i = count; i < size_; ++i) (*this)[i] = Slot{};
        while (blocks_.size() << kBlockBits < count) blocks_.push_back(std::make_unique<Slot[]>(kBlockSlots));
        size_ = count;
    }

private:
    static constexpr size_t kBlockBits = 11;
    static constexpr size_t kBlockSlots = size_t{1} << kBlockBits;
    static constexpr size_t kBlockMask = kBlockSlots - 1;
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    size_t size_ = 0;
};
}  // namespace detail

class Document {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;

    double width = 612;   // pt
    double height = 792;  // pt
    ColorModel colorModel = ColorModel::RGB;
    int16_t rulerUnits = 3;        // the units lengths are shown in, as the host numbers them (3: points)
    std::vector<Swatch> swatches;  // list order
    uint64_t nextSwatchId = 1;
    std::string filePath;  // the file it was opened from or saved to; empty while untitled
    int fileFormat = 0;    // index of the host's file format the document is saved in (0: its own)
    // The layer new art goes to, as the layers panel marks it; 0 or a deleted
    // layer: the top layer (CurrentLayer answers which).
    LayerId currentLayer = 0;
    LayerId CurrentLayer() const;

    // ---- Layers, top first
    LayerId InsertLayer(int index, const std::string& title);  // index clamped to 0..count
    // A sublayer inside `parent`, on top of its art or at the bottom.
    LayerId InsertSublayer(LayerId parent, bool onTop, const std::string& title);
    int LayerCount() const { return static_cast<int>(order_.size()); }  // top-level layers
    LayerId NthLayer(int index) const;  // 0 when out of range
    std::vector<LayerId> Sublayers(LayerId id) const;  // top first
    // Every layer, top first, each followed by its sublayers.
    std::vector<LayerId> AllLayers() const;
    Layer* GetLayer(LayerId id);        // nullptr when invalid
    const Layer* GetLayer(LayerId id) const;
    LayerId FindLayer(const std::string& title) const;
    void DisposeLayer(LayerId id);

    // ---- Art
    // Appends new art as the last (lowest) child of `parent` (a group or
    // compound path), or of the layer's group when parent is 0. 0 when the
    // place is invalid. A reader that appends in paint order (lowest first)
    // calls ReverseChildren once at the end.
    ArtId NewArt(ArtType type, LayerId layer, ArtId parent);
    void ReverseChildren();
    // nullptr when invalid or disposed. The art stays where it is while it
    // lives, whatever else is made or disposed. The non-const form is for
    // changing the art: an open undo record keeps its content first.
    Art* GetArt(ArtId id);
    const Art* GetArt(ArtId id) const;
    bool IsValid(ArtId id) const { return GetArt(id) != nullptr; }
    // Disposes the art and everything inside it (sublayers too).
    void DisposeArt(ArtId id);
    // Where new or moved art goes: on top of or at the bottom inside a group
    // or compound path, or just above or below an art.
    enum class Place { InsideOnTop, InsideOnBottom, Above, Below };
    ArtId NewArtAt(ArtType type, Place place, ArtId reference);
    // A deep copy (tags, styles, attributes) placed as NewArtAt places. A
    // layer's group is copied as a new layer (title and states alike) with
    // the copies of its art and sublayers, and goes only where layers lie:
    // inside a layer's group or beside art of one, never beside a top-level
    // layer's group.
    ArtId DuplicateArt(ArtId id, Place place, ArtId reference);
    // Moves the art with its content; false when the place lies inside the art itself.
    bool MoveArt(ArtId id, Place place, ArtId reference);
    // Moves a layer as its group art moves: beside another top-level
    // layer's group it becomes a top-level layer there; inside a layer's
    // group, or beside a sublayer's group, it becomes a sublayer there.
    // False when the place lies inside the layer itself or holds no layers.
    bool MoveLayer(LayerId id, Place place, ArtId reference);
    ArtId FirstChild(ArtId id) const;  // 0 when none (or the id is invalid)
    ArtId LastChild(ArtId id) const;
    ArtId NextSibling(ArtId id) const;  // the art below it
    ArtId PreviousSibling(ArtId id) const;  // the art above it
    std::vector<ArtId> Children(ArtId id) const;  // top first
    // The art's extent as the host gives it: the curves with the ink of their
    // stroke (half its width to each side, further where a miter or a square
    // cap reaches; a clipping path paints none), images by their frame.
    Bounds ArtBounds(ArtId id) const;
    // The exact extent of the curves alone.
    Bounds CurveBounds(ArtId id) const;

    // Every art of every layer, depth first in paint order (groups before
    // their children), layer roots excluded.
    std::vector<ArtId> AllArt() const;
    std::vector<ArtId> LayerArt(LayerId layer) const;

    // ---- Spot colours: ids are index + 1 and stay valid for the document's life
    std::vector<SpotColor> spots;
    // ---- The gradients and patterns colours name, by name
    std::map<std::string, PaintServer, std::less<>> paintServers;
    // ---- What kept SVG elements (text, images, paint servers) refer to by id:
    // the elements of a file that draw nothing by themselves there (the path
    // of a text on a path, a flowed text's frame, gradients, patterns, clip
    // paths, markers, filters), each as its SVG element text, by its id.
    std::map<std::string, std::string, std::less<>> definitions;
    // The namespaces of other programs a file declared, by prefix, which kept
    // elements may use.
    std::map<std::string, std::string, std::less<>> namespaces;
    size_t FindSpot(const std::string& name) const;  // 0 when none has the name

    // ---- Undo record. BeginUndo opens a new record (dropping the last one);
    // Undo puts the document back as it was then and keeps the record open,
    // empty, from that state. After Undo, art and layers that lived then are
    // valid under their old ids; every id made since is invalid and will
    // never be handed out again. Undo is false when no record is open.
    void BeginUndo();
    bool Undo();
    // What the open record holds: slots whose links or place were kept, and
    // art whose content was kept.
    struct UndoRecordSize {
        size_t links = 0;
        size_t contents = 0;
    };
    UndoRecordSize UndoSize() const;

    // ---- A deep copy, and restoring one (as Undo restores; the undo record
    // is closed).
    Document Snapshot() const;
    void Restore(const Document& snapshot);

private:
    Bounds Extent(ArtId id, bool ink) const;
    // Slot index + 1 of linked art; 0 for none.
    using Link = uint32_t;
    // `highest` is the largest generation the slot ever had, kept across
    // undo so that no id is handed out twice. The art lives on the heap, so
    // it stays put while the slot table grows (as the slots do); a free slot holds none.
    struct ArtSlot {
        uint32_t generation = 1;
        uint32_t highest = 1;
        Link first = 0, last = 0;  // children, top first
        Link previous = 0, next = 0;  // siblings: above, below
        uint32_t linksKept = 0;    // the undo record that kept this slot's links and place
        uint32_t contentKept = 0;  // the undo record that kept (or needs no copy of) its content
        std::unique_ptr<Art> art;  // null while the slot is free
    };
    struct LayerSlot {
        uint32_t generation = 1;
        uint32_t highest = 1;
        bool live = false;
        uint32_t kept = 0;  // the undo record that kept this slot
        Layer layer;
    };
    // The state of an art slot before the record's first change to its links or place.
    struct KeptLinks {
        uint32_t index;
        uint32_t generation;
        bool live;
        Link first, last, previous, next;
        ArtId parent;
        LayerId layer;
    };
    struct KeptContent {
        uint32_t index;
        std::unique_ptr<Art> art;
    };
    struct KeptLayer {
        uint32_t index;
        LayerSlot slot;
    };
    struct UndoRecord {
        uint32_t serial = 0;  // 0: no record open
        double width = 0, height = 0;
        ColorModel colorModel = ColorModel::RGB;
        std::vector<Swatch> swatches;
        uint64_t nextSwatchId = 1;
        std::string filePath;
        LayerId currentLayer = 0;
        std::vector<SpotColor> spots;
        std::vector<LayerId> order;
        size_t artSlots = 0;     // art slots when the record was opened
        size_t freeLow = 0;      // free list entries below this were never taken out
        std::vector<uint32_t> freeTaken;  // entries taken from below the mark, top first
        std::vector<KeptLinks> links;
        std::vector<KeptContent> contents;
        std::vector<KeptLayer> layers;
    };

    static Link LinkOf(uint32_t index) { return index + 1; }
    ArtId IdOf(Link link) const;
    ArtId Linked(ArtId id, Link ArtSlot::*link) const;  // the art the slot's link names; 0 when none or invalid
    ArtSlot* Slot(ArtId id);  // nullptr when invalid
    const ArtSlot* Slot(ArtId id) const;
    void KeepLinks(uint32_t index);
    void KeepContent(uint32_t index);
    void KeepLayer(uint32_t index);
    uint32_t TakeFreeSlot();
    LayerId NewLayerSlot(const std::string& title);
    void FreeSlot(uint32_t index);
    ArtId AllocateArt(const Art* copyOf = nullptr);  // new art, or a copy of that art
    void Collect(ArtId id, std::vector<ArtId>* out) const;
    bool Attach(ArtId id, Place place, ArtId reference);  // links detached art in
    void Detach(ArtId id);
    void SetLayerOf(ArtId id, LayerId layer);  // the art and everything inside it, down to sublayers
    ArtId CopyTree(ArtId id);  // detached copy; a layer's group with a new layer
    bool HoldsLayers(Place place, ArtId reference) const;  // art placed there lies in a layer's group

    detail::SlotBlocks<ArtSlot> art_;
    std::vector<LayerSlot> layers_;
    std::vector<LayerId> order_;  // live top-level layers, top first
    std::vector<uint32_t> freeArt_;  // free art slots
    UndoRecord undo_;
    uint32_t undoSerial_ = 0;  // the last record opened
};

// Every suite call finds its art through these two, so they are inline.
inline const Document::ArtSlot* Document::Slot(ArtId id) const {
    const size_t index = detail::IdSlotNumber(id) - size_t{1};  // wraps around for index 0
    if (index >= art_.size()) return nullptr;
    const ArtSlot& s = art_[index];
    if (!s.art || s.generation != detail::IdGeneration(id)) return nullptr;
    return &s;
}

inline const Art* Document::GetArt(ArtId id) const {
    const ArtSlot* s = Slot(id);
    return s == nullptr ? nullptr : s->art.get();
}

// The tree walks make an id of every link they follow.
inline ArtId Document::IdOf(Link link) const {
    return link == 0 ? 0 : detail::MakeSlotId(link - 1, art_[link - 1].generation);
}

// Equal layers, trees, geometry (within 1e-6 pt), styles, attributes and tags.
bool SameDocument(const Document& a, const Document& b, std::string* difference);

// The stand-in host's current document (created empty on first use; ResetHost
// leaves a fresh one). Inline: every suite call reaches it.
namespace detail {
// At namespace scope, constant initialised: a function's static would cost a guard test each time.
inline std::unique_ptr<Document> gCurrentDocument;
Document& NewCurrentDocument();
}  // namespace detail
inline Document& CurrentDocument() {
    if (!detail::gCurrentDocument) [[unlikely]] return detail::NewCurrentDocument();
    return *detail::gCurrentDocument;
}
void ResetCurrentDocument();

}  // namespace standin
