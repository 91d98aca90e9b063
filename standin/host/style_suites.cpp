// The art side's style suites over the current document: path styles and
// spot colours, colour conversion, opacity and blending, and matching-art
// queries.
#include <cmath>
#include <string_view>
#include <vector>

#include "art_handles.h"
#include "document.h"
#include "host_state.h"

namespace standin {
namespace {

using hostsdk::HostError;
using hostsdk::kBadParameterError;
using hostsdk::kNoError;
using detail::FindArt;
using detail::ToHandle;
using detail::ToId;

// Holds the names behind the pattern and gradient handles given out so far. A handle is a position
// in this list, so names are only ever appended: removing or reordering one would make handles a
// plug-in still keeps point at other paints.
struct StyleSideState {
    std::vector<std::string> paintNames;  // pattern and gradient handles are index + 1
};
// One record for the whole process, made on first use. It does not belong to a document, so a
// paint handle keeps its meaning when the current document changes, until ResetStyleSideState
// drops the list.
StyleSideState& Side() {
    static StyleSideState state;
    return state;
}

// ---- Colours between the document and the host's records -----------------------

hostsdk::CustomColorHandle SpotHandle(size_t index) {
    // The handle is a number dressed as a pointer and must never be dereferenced. Positions count
    // from 1, so that 0, the null handle, can mean "no spot colour".
    return reinterpret_cast<hostsdk::CustomColorHandle>(static_cast<uintptr_t>(index));
}
// Turns a handle back into the spot at that position of the current document, or null for a null
// handle or one past the end. With 3 spots, handles 1 to 3 give spots[0] to spots[2] and handle 4
// gives null. The same number names another spot once another document is current, and the pointer
// holds only until the spots vector grows.
const SpotColor* FindSpot(hostsdk::CustomColorHandle handle) {
    const auto index = reinterpret_cast<uintptr_t>(handle);
    const auto& spots = CurrentDocument().spots;
    return index == 0 || index > spots.size() ? nullptr : &spots[index - 1];
}

// Finds the name's handle, or gives it the next one, so that equal names always share a handle.
// Patterns and gradients draw from the same list: a pattern "Dots" and a gradient "Dots" both get
// the same number, and only the colour's kind tells them apart.
uintptr_t PaintHandle(const std::string& name) {
    auto& names = Side().paintNames;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return i + 1;
    }
    names.push_back(name);
    // After the append the size is the new name's index + 1: the first name ever added gets handle
    // 1, the second 2.
    return names.size();
}
// The reverse of PaintHandle; null for a null handle and for a number not given out yet. The
// pointer is good only until PaintHandle appends another name.
const std::string* PaintName(const void* handle) {
    const auto index = reinterpret_cast<uintptr_t>(handle);
    const auto& names = Side().paintNames;
    return index == 0 || index > names.size() ? nullptr : &names[index - 1];
}

// Builds the host's record for a document colour. This is not a pure conversion: a spot colour
// missing from the current document is added to it, and a new pattern or gradient name is added to
// the side state, because the record can carry only a handle.
hostsdk::Color ToHost(const Color& c) {
    hostsdk::Color h{};
    auto f = [](double v) { return static_cast<float>(v); };
    switch (c.kind) {
        case Color::Kind::Grey:
            h.kind = hostsdk::kGrayColor;
            h.gray.gray = f(c.values[0]);
            break;
        case Color::Kind::RGB:
            h.kind = hostsdk::kRGBColor;
            h.rgb = hostsdk::RGBColorValue{f(c.values[0]), f(c.values[1]), f(c.values[2])};
            break;
        case Color::Kind::Process:
            h.kind = hostsdk::kProcessColor;
            h.process = hostsdk::ProcessColorValue{f(c.values[0]), f(c.values[1]), f(c.values[2]), f(c.values[3])};
            break;
        case Color::Kind::Spot: {
            Document& doc = CurrentDocument();
            size_t index = doc.FindSpot(c.name);
            // The colour carries its spot's name, colour model and components, so the spot can be
            // rebuilt here when the document has none of that name. When one exists, it is used as
            // it stands, even if its components differ from the colour's.
            if (index == 0) {
                SpotColor spot;
                spot.name = c.name;
                spot.rgb = c.spotRgb;
                std::copy(std::begin(c.values), std::end(c.values), spot.values);
                doc.spots.push_back(spot);
                index = doc.spots.size();
            }
            h.kind = hostsdk::kCustomColor;
            h.custom = hostsdk::CustomColorValue{SpotHandle(index), f(c.tint)};
            break;
        }
        case Color::Kind::Pattern:
            h.kind = hostsdk::kPatternColor;
            // An unnamed pattern keeps the null handle from the value-initialised record; FromHost
            // reads null back as unnamed.
            if (!c.name.empty()) h.pattern = reinterpret_cast<hostsdk::PatternHandle>(PaintHandle(c.name));
            break;
        case Color::Kind::Gradient:
            h.kind = hostsdk::kGradientColor;
            if (!c.name.empty()) h.gradient = reinterpret_cast<hostsdk::GradientHandle>(PaintHandle(c.name));
            break;
        case Color::Kind::None: h.kind = hostsdk::kNoneColor; break;
    }
    return h;
}

// Reads a host record into a document colour. False means a kind it does not know or a handle that
// leads nowhere; *c has been reset by then, so callers must not use it. SetPathStyle therefore
// converts into a local style first.
bool FromHost(const hostsdk::Color& h, Color* c) {
    *c = Color{};
    auto set = [c](double a, double b, double cc, double d) {
        c->values[0] = a;
        c->values[1] = b;
        c->values[2] = cc;
        c->values[3] = d;
    };
    switch (h.kind) {
        case hostsdk::kGrayColor:
            c->kind = Color::Kind::Grey;
            set(h.gray.gray, 0, 0, 0);
            return true;
        case hostsdk::kRGBColor:
            c->kind = Color::Kind::RGB;
            set(h.rgb.red, h.rgb.green, h.rgb.blue, 0);
            return true;
        case hostsdk::kProcessColor:
            c->kind = Color::Kind::Process;
            set(h.process.cyan, h.process.magenta, h.process.yellow, h.process.black);
            return true;
        case hostsdk::kCustomColor: {
            // The spot's definition is copied along with its name, so the colour no longer depends
            // on the handle and ToHost can add the spot again where it is absent.
            const SpotColor* spot = FindSpot(h.custom.color);
            if (spot == nullptr) return false;
            c->kind = Color::Kind::Spot;
            c->name = spot->name;
            c->spotRgb = spot->rgb;
            set(spot->values[0], spot->values[1], spot->values[2], spot->values[3]);
            // The tint is held to 0 to 1 rather than refused: a tint of 1.5 is stored as 1.
            c->tint = std::clamp(static_cast<double>(h.custom.tint), 0.0, 1.0);
            return true;
        }
        case hostsdk::kPatternColor:
        case hostsdk::kGradientColor: {
            const void* handle = h.kind == hostsdk::kPatternColor ? static_cast<const void*>(h.pattern)
                                                                   : static_cast<const void*>(h.gradient);
            // A null handle stands for an unnamed pattern or gradient.
            const std::string* name = PaintName(handle);
            // Refuses only a handle that is set but was never given out. A null one passes and
            // leaves the name empty.
            if (name == nullptr && handle != nullptr) return false;
            c->kind = h.kind == hostsdk::kPatternColor ? Color::Kind::Pattern : Color::Kind::Gradient;
            if (name != nullptr) c->name = *name;
            return true;
        }
        case hostsdk::kNoneColor: c->kind = Color::Kind::None; return true;
        default: return false;
    }
}

// Also covers null, so callers can hand over the result of FindArt unchecked. Art of other types
// has no path style to read or set.
bool Styled(const Art* art) { return art != nullptr && (art->type == ArtType::Path || art->type == ArtType::CompoundPath); }

// ---- Path Style suite -------------------------------------------------------------

HostError GetPathStyle(hostsdk::ArtHandle art, hostsdk::PathStyle* style) {
    // The output is cleared before STANDIN_ENTER, which may return at once with an injected fault;
    // the caller then finds a blank record and not stale data. The other getters here keep the
    // same order.
    if (style) *style = hostsdk::PathStyle{};
    STANDIN_ENTER("AI Path Style Suite.GetPathStyle");
    const Art* a = FindArt(art);
    if (!Styled(a) || style == nullptr) return kBadParameterError;
    const PathStyle& s = a->style;
    style->fillPaint = s.fill;
    // Both colours are converted whether or not fill and stroke are painted, so even this read can
    // add a missing spot colour to the document.
    style->fill.color = ToHost(s.fillColor);
    style->strokePaint = s.stroke;
    style->stroke.color = ToHost(s.strokeColor);
    style->stroke.width = static_cast<float>(s.strokeWidth);
    style->clip = s.clip;
    return kNoError;
}

HostError SetPathStyle(hostsdk::ArtHandle art, const hostsdk::PathStyle* style) {
    STANDIN_ENTER("AI Path Style Suite.SetPathStyle");
    Art* a = FindArt(art);
    // Written as a negated >= so that a NaN width is refused along with the negative ones; `width
    // < 0` would let NaN through.
    if (!Styled(a) || style == nullptr || !(style->stroke.width >= 0)) return kBadParameterError;
    PathStyle s;
    // Both colours must convert before the art is touched, so a bad handle in either leaves the
    // old style whole.
    if (!FromHost(style->fill.color, &s.fillColor) || !FromHost(style->stroke.color, &s.strokeColor)) {
        return kBadParameterError;
    }
    s.fill = style->fillPaint;
    s.stroke = style->strokePaint;
    s.strokeWidth = style->stroke.width;
    s.clip = style->clip;
    a->style = s;
    // A compound path passes its style on to the paths inside it, at any depth. The walk keeps a
    // stack of ids still to visit, starting from a copy of the child list so that the document's
    // own list is not consumed. Art that is not a path keeps its own style, but its children are
    // still visited: in compound > group > path, the path is styled and the group is not.
    if (a->type == ArtType::CompoundPath) {
        Document& doc = CurrentDocument();
        std::vector<ArtId> pending = a->children;
        while (!pending.empty()) {
            Art* m = doc.GetArt(pending.back());
            pending.pop_back();
            if (m->type == ArtType::Path) m->style = s;
            pending.insert(pending.end(), m->children.begin(), m->children.end());
        }
    }
    return kNoError;
}

// ---- Custom Color suite -------------------------------------------------------------

HostError NewCustomColor(const hostsdk::CustomColor* definition, const char* name, hostsdk::CustomColorHandle* color) {
    if (color) *color = nullptr;
    STANDIN_ENTER("AI Custom Color Suite.NewCustomColor");
    Document& doc = CurrentDocument();
    // A name already in use is an error here, whereas AddSpotColor would quietly answer the
    // existing spot. The name must also not be empty.
    if (definition == nullptr || name == nullptr || *name == '\0' || color == nullptr || doc.FindSpot(name) != 0) {
        return kBadParameterError;
    }
    // AddSpotColor takes any kind other than RGB for a process colour, so an unknown kind has to
    // be stopped here.
    if (definition->kind != hostsdk::kCustomProcessDefinition && definition->kind != hostsdk::kCustomRGBDefinition) {
        return kBadParameterError;
    }
    *color = AddSpotColor(name, *definition);
    return kNoError;
}

HostError GetCustomColor(hostsdk::CustomColorHandle color, hostsdk::CustomColor* definition) {
    if (definition) *definition = hostsdk::CustomColor{};
    STANDIN_ENTER("AI Custom Color Suite.GetCustomColor");
    const SpotColor* spot = FindSpot(color);
    if (spot == nullptr || definition == nullptr) return kBadParameterError;
    auto f = [](double v) { return static_cast<float>(v); };
    // The flag decides which member of the definition is filled and how many components are read:
    // three for RGB, four for process.
    if (spot->rgb) {
        definition->kind = hostsdk::kCustomRGBDefinition;
        definition->rgb = hostsdk::RGBColorValue{f(spot->values[0]), f(spot->values[1]), f(spot->values[2])};
    } else {
        definition->kind = hostsdk::kCustomProcessDefinition;
        definition->process = hostsdk::ProcessColorValue{f(spot->values[0]), f(spot->values[1]), f(spot->values[2]),
                                                         f(spot->values[3])};
    }
    return kNoError;
}

HostError GetCustomColorName(hostsdk::CustomColorHandle color, char* name, size_t size) {
    // With a size of 0 there is no room even for the terminator, so nothing is written.
    if (name && size) name[0] = '\0';
    STANDIN_ENTER("AI Custom Color Suite.GetCustomColorName");
    const SpotColor* spot = FindSpot(color);
    if (spot == nullptr) return kBadParameterError;
    return detail::CopyText(spot->name, name, size);
}

HostError CountCustomColors(int32_t* count) {
    if (count) *count = 0;
    STANDIN_ENTER("AI Custom Color Suite.CountCustomColors");
    if (count == nullptr) return kBadParameterError;
    *count = static_cast<int32_t>(CurrentDocument().spots.size());
    return kNoError;
}

// The index counts from 0 while handles count from 1: index 2 answers handle 3, and with 3 spots
// index 3 is refused.
HostError GetNthCustomColor(int32_t index, hostsdk::CustomColorHandle* color) {
    if (color) *color = nullptr;
    STANDIN_ENTER("AI Custom Color Suite.GetNthCustomColor");
    if (color == nullptr || index < 0 || static_cast<size_t>(index) >= CurrentDocument().spots.size()) {
        return kBadParameterError;
    }
    *color = SpotHandle(static_cast<size_t>(index) + 1);
    return kNoError;
}

// The stand-in's documents keep their registration colour as the spot colour
// named "Registration".
HostError GetRegistrationColor(hostsdk::CustomColorHandle* color) {
    if (color) *color = nullptr;
    STANDIN_ENTER("AI Custom Color Suite.GetRegistrationColor");
    if (color == nullptr) return kBadParameterError;
    // A document without that spot colour is no error: the call succeeds and *color stays null, so
    // a caller has to check the handle as well as the code.
    if (const size_t index = CurrentDocument().FindSpot("Registration"); index != 0) *color = SpotHandle(index);
    return kNoError;
}

// ---- Color Conversion suite ----------------------------------------------------------

float Unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

HostError GrayToRGB(float gray, hostsdk::RGBColorValue* rgb) {
    if (rgb) *rgb = hostsdk::RGBColorValue{};
    STANDIN_ENTER("AI Color Conversion Suite.GrayToRGB");
    if (rgb == nullptr) return kBadParameterError;
    const float g = Unit(gray);
    *rgb = hostsdk::RGBColorValue{g, g, g};
    return kNoError;
}

HostError CMYKToRGB(const hostsdk::ProcessColorValue* cmyk, hostsdk::RGBColorValue* rgb) {
    if (rgb) *rgb = hostsdk::RGBColorValue{};
    STANDIN_ENTER("AI Color Conversion Suite.CMYKToRGB");
    if (cmyk == nullptr || rgb == nullptr) return kBadParameterError;
    // Black scales all three channels by what it leaves over. Cyan 0.5, magenta 0, yellow 0 and
    // black 0.2 give k = 0.8, so red is 0.5 * 0.8 = 0.4 and green and blue are 0.8. Inputs outside
    // 0 to 1 are clamped first, which keeps the results in that range too.
    const float k = 1 - Unit(cmyk->black);
    *rgb = hostsdk::RGBColorValue{(1 - Unit(cmyk->cyan)) * k, (1 - Unit(cmyk->magenta)) * k, (1 - Unit(cmyk->yellow)) * k};
    return kNoError;
}

// ---- Blend Style suite ----------------------------------------------------------------

HostError GetOpacity(hostsdk::ArtHandle art, float* opacity) {
    if (opacity) *opacity = 0;
    STANDIN_ENTER("AI Blend Style Suite.GetOpacity");
    const Art* a = FindArt(art);
    if (a == nullptr || opacity == nullptr) return kBadParameterError;
    *opacity = static_cast<float>(a->opacity);
    return kNoError;
}

HostError SetOpacity(hostsdk::ArtHandle art, float opacity) {
    STANDIN_ENTER("AI Blend Style Suite.SetOpacity");
    Art* a = FindArt(art);
    // Unlike the colour conversions, which clamp, this refuses a value out of range; the negated
    // form refuses NaN as well.
    if (a == nullptr || !(opacity >= 0 && opacity <= 1)) return kBadParameterError;
    a->opacity = opacity;
    return kNoError;
}

HostError GetBlendingMode(hostsdk::ArtHandle art, int16_t* mode) {
    if (mode) *mode = 0;
    STANDIN_ENTER("AI Blend Style Suite.GetBlendingMode");
    const Art* a = FindArt(art);
    if (a == nullptr || mode == nullptr) return kBadParameterError;
    *mode = a->blendMode;
    return kNoError;
}

HostError SetBlendingMode(hostsdk::ArtHandle art, int16_t mode) {
    STANDIN_ENTER("AI Blend Style Suite.SetBlendingMode");
    Art* a = FindArt(art);
    // Only modes 0 to 15 are stored; a refused mode leaves the art's present one in place.
    if (a == nullptr || mode < 0 || mode > 15) return kBadParameterError;
    a->blendMode = mode;
    return kNoError;
}

// ---- Matching Art suite ------------------------------------------------------------------

HostError ArtList(const std::vector<ArtId>& found, hostsdk::ArtHandle** matches, int32_t* count) {
    if (found.empty()) return kNoError;
    hostsdk::HostBlock block = nullptr;
    // The array comes from the host's own block suite, so it belongs to the caller, who must
    // dispose of it there; until then it counts as a live host block.
    const HostError e = detail::HostBlockSuiteRecord()->AllocateBlock(found.size() * sizeof(hostsdk::ArtHandle), &block);
    if (e != kNoError) return e;
    auto* list = static_cast<hostsdk::ArtHandle*>(block);
    for (size_t i = 0; i < found.size(); ++i) list[i] = ToHandle(found[i]);
    *matches = list;
    *count = static_cast<int32_t>(found.size());
    return kNoError;
}

HostError GetMatchingArt(const hostsdk::MatchingArtSpec* specs, int16_t numSpecs, hostsdk::ArtHandle** matches,
                         int32_t* count) {
    if (matches) *matches = nullptr;
    if (count) *count = 0;
    STANDIN_ENTER("AI Matching Art Suite.GetMatchingArt");
    if (specs == nullptr || numSpecs <= 0 || matches == nullptr || count == nullptr) return kBadParameterError;
    return ArtList(detail::MatchingArt(specs, numSpecs), matches, count);
}

HostError GetSelectedArt(hostsdk::ArtHandle** matches, int32_t* count) {
    if (matches) *matches = nullptr;
    if (count) *count = 0;
    STANDIN_ENTER("AI Matching Art Suite.GetSelectedArt");
    if (matches == nullptr || count == nullptr) return kBadParameterError;
    // Selection is asked for as a single spec, any art with the selected attribute, so both
    // functions of this suite share one search and one way of answering.
    const hostsdk::MatchingArtSpec selected{hostsdk::kAnyArt, hostsdk::kArtSelected, hostsdk::kArtSelected};
    return ArtList(detail::MatchingArt(&selected, 1), matches, count);
}

// The records are filled by position, so the functions must stand in the order of the members that
// hostsdk declares; the same goes for the records below.
constexpr hostsdk::AIPathStyleSuite kPathStyleSuite{GetPathStyle, SetPathStyle};
constexpr hostsdk::AICustomColorSuite kCustomColorSuite{NewCustomColor, GetCustomColor, GetCustomColorName,
                                                        CountCustomColors, GetNthCustomColor,
                                                        GetRegistrationColor};
constexpr hostsdk::AIColorConversionSuite kColorConversionSuite{GrayToRGB, CMYKToRGB};
constexpr hostsdk::AIBlendStyleSuite kBlendStyleSuite{GetOpacity, SetOpacity, GetBlendingMode, SetBlendingMode};
constexpr hostsdk::AIMatchingArtSuite kMatchingArtSuite{GetMatchingArt, GetSelectedArt};

}  // namespace

namespace detail {
const hostsdk::AIPathStyleSuite* PathStyleSuiteRecord() { return &kPathStyleSuite; }
const hostsdk::AICustomColorSuite* CustomColorSuiteRecord() { return &kCustomColorSuite; }
const hostsdk::AIColorConversionSuite* ColorConversionSuiteRecord() { return &kColorConversionSuite; }
const hostsdk::AIBlendStyleSuite* BlendStyleSuiteRecord() { return &kBlendStyleSuite; }
const hostsdk::AIMatchingArtSuite* MatchingArtSuiteRecord() { return &kMatchingArtSuite; }

// Empties the paint names, so numbering starts again at 1 and a handle from before may later name
// another paint. Spot colours live in the document and are not touched.
void ResetStyleSideState() { Side() = StyleSideState{}; }
}  // namespace detail

// Answers the handle of the spot with this name, adding it to the current document if needed. An
// existing spot keeps its own definition and the one passed in is ignored.
hostsdk::CustomColorHandle AddSpotColor(const std::string& name, const hostsdk::CustomColor& definition) {
    Document& doc = CurrentDocument();
    if (const size_t existing = doc.FindSpot(name); existing != 0) return SpotHandle(existing);
    SpotColor spot;
    spot.name = name;
    // Every kind but RGB is read as process, so the definition's kind should be checked
    // beforehand, as NewCustomColor does.
    spot.rgb = definition.kind == hostsdk::kCustomRGBDefinition;
    if (spot.rgb) {
        spot.values[0] = definition.rgb.red;
        spot.values[1] = definition.rgb.green;
        spot.values[2] = definition.rgb.blue;
    } else {
        spot.values[0] = definition.process.cyan;
        spot.values[1] = definition.process.magenta;
        spot.values[2] = definition.process.yellow;
        spot.values[3] = definition.process.black;
    }
    doc.spots.push_back(spot);
    return SpotHandle(doc.spots.size());
}

}  // namespace standin
