// The art side's style suites over the current document: path styles and
// spot colours, colour conversion, opacity and blending, and matching-art
// queries.
// Divisions: colours between the document and the host's records; the Path
// Style suite; the Custom Color suite; the Color Conversion suite; the Blend
// Style suite; the Matching Art suite; the records.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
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
using detail::FindArt;
using detail::ReadArt;
using detail::ToHandle;
using detail::ToId;

// Names of patterns and gradients handed out as handles. PaintHandle appends to the list and
// PaintName looks a handle up in it. Entries must keep their places, because a handle is nothing
// but a position.
struct StyleSideState {
    std::vector<std::string> paintNames;  // pattern and gradient handles are index + 1
};
// The state is built at the first call, so no static initialiser elsewhere can meet it unbuilt.
StyleSideState& Side() {
    static StyleSideState state;
    return state;
}

// ---- Colours between the document and the host's records -----------------------

hostsdk::CustomColorHandle SpotHandle(size_t index) {
    // The index here counts from 1, so the first spot colour's handle differs from null. A handle
    // carries no document: it is looked up in whichever document is current at the time of the
    // call.
    return reinterpret_cast<hostsdk::CustomColorHandle>(static_cast<uintptr_t>(index));
}
// Null for a null handle or one past the end. The result points into the document's vector, so it
// must not be kept across a call that may add a spot colour, such as ToHost or AddCustomColor.
const SpotColor* FindSpot(hostsdk::CustomColorHandle handle) {
    const auto index = reinterpret_cast<uintptr_t>(handle);
    const auto& spots = CurrentDocument().spots;
    return index == 0 || index > spots.size() ? nullptr : &spots[index - 1];
}

// Replaces kind, spot flag and values but leaves the name alone. A kind other than RGB is read as
// process inks, which is why NewCustomColor and SetCustomColor check the kind before they get
// here.
void Define(SpotColor* spot, const hostsdk::CustomColor& definition, bool isSpot) {
    spot->rgb = definition.kind == hostsdk::kCustomRGBDefinition;
    spot->spot = isSpot;
    if (spot->rgb) {
        spot->values[0] = definition.rgb.red;
        spot->values[1] = definition.rgb.green;
        spot->values[2] = definition.rgb.blue;
        // RGB has no fourth value. Zeroing it keeps the black of an earlier process definition
        // from staying behind when a colour is redefined.
        spot->values[3] = 0;
    } else {
        spot->values[0] = definition.process.cyan;
        spot->values[1] = definition.process.magenta;
        spot->values[2] = definition.process.yellow;
        spot->values[3] = definition.process.black;
    }
}

// The colour of that name, made with the definition when the document has
// none; its index + 1.
size_t AddCustomColor(const std::string& name, const hostsdk::CustomColor& definition, bool isSpot) {
    Document& doc = CurrentDocument();
    // A colour already there keeps its own definition, and the one passed in is ignored.
    if (const size_t existing = doc.FindSpot(name); existing != 0) return existing;
    SpotColor spot;
    spot.name = name;
    Define(&spot, definition, isSpot);
    doc.spots.push_back(spot);
    return doc.spots.size();
}

// Gives the same name the same handle each time: two new names get 1 and 2, and asking for the
// first again gives 1. Patterns and gradients share the list, so a pattern and a gradient of one
// name have equal handle values and the colour's kind tells them apart.
uintptr_t PaintHandle(const std::string& name) {
    auto& names = Side().paintNames;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return i + 1;
    }
    names.push_back(name);
    return names.size();
}
// The reverse of PaintHandle, with null for a handle it did not give out. The pointer holds until
// PaintHandle adds another name, as that may move the strings.
const std::string* PaintName(const void* handle) {
    const auto index = reinterpret_cast<uintptr_t>(handle);
    const auto& names = Side().paintNames;
    return index == 0 || index > names.size() ? nullptr : &names[index - 1];
}

// Narrows the values to float and turns names into handles. It can change the document: a spot
// colour the document does not list yet is added to it, so even GetPathStyle may lengthen the spot
// list.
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
            // The host's record refers to a spot colour by handle, and a handle needs an entry in
            // the list. The entry is built from the definition the paint carries with it.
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
            // An unnamed pattern keeps the null handle from the zeroed record, which FromHost
            // accepts on the way back.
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

// The reverse of ToHost. The target is reset first, so after a false return it no longer holds its
// old colour. Callers that must leave art unchanged on failure convert into a local, as
// SetPathStyle does.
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
            const SpotColor* spot = FindSpot(h.custom.color);
            if (spot == nullptr) return false;
            c->kind = Color::Kind::Spot;
            // Paint takes a copy of the definition along with the name, so it can be shown without
            // a lookup. The price is that SetCustomColor must renew each copy.
            c->name = spot->name;
            c->spotRgb = spot->rgb;
            set(spot->values[0], spot->values[1], spot->values[2], spot->values[3]);
            // The record's tint is brought into range, not refused: 1.3 is stored as 1.
            c->tint = std::clamp(static_cast<double>(h.custom.tint), 0.0, 1.0);
            return true;
        }
        case hostsdk::kPatternColor:
        case hostsdk::kGradientColor: {
            const void* handle = h.kind == hostsdk::kPatternColor ? static_cast<const void*>(h.pattern)
                                                                   : static_cast<const void*>(h.gradient);
            // A null handle stands for an unnamed pattern or gradient.
            const std::string* name = PaintName(handle);
            // A null handle passes here, while a handle outside the name list is an error.
            if (name == nullptr && handle != nullptr) return false;
            c->kind = h.kind == hostsdk::kPatternColor ? Color::Kind::Pattern : Color::Kind::Gradient;
            set(0, 0, 0, 0);
            // A named pattern or gradient borrows the colour of the document's paint server of
            // that name, giving ColorToScreen something to show. Without such a server it stays at
            // the zeros set above.
            if (name != nullptr) {
                c->name = *name;
                const auto& servers = CurrentDocument().paintServers;
                if (const auto it = servers.find(*name); it != servers.end())
                    set(it->second.rgb[0], it->second.rgb[1], it->second.rgb[2], 0);
            }
            return true;
        }
        case hostsdk::kNoneColor: c->kind = Color::Kind::None; return true;
        default: return false;
    }
}

// Tests for null as well, so callers can pass a lookup result straight in and refuse missing art
// and art of the wrong type together.
bool Styled(const Art* art) {
    return art != nullptr && (art->type == ArtType::Path || art->type == ArtType::CompoundPath);
}

// ---- Path Style suite -------------------------------------------------------------

HostError GetPathStyle(hostsdk::ArtHandle art, hostsdk::PathStyle* style) {
    // Cleared before the checks, so an error return leaves a default style in the record, not the
    // caller's old content. The other getters here clear their results first for the same reason.
    if (style) *style = hostsdk::PathStyle{};
    STANDIN_ENTER("AI Path Style Suite.GetPathStyle");
    const Art* a = ReadArt(art);
    if (!Styled(a) || style == nullptr) return kBadParameterError;
    const PathStyle& s = a->style;
    auto f = [](double v) { return static_cast<float>(v); };
    // The paint flags travel apart from the colours: a colour is converted even when its fill or
    // stroke is switched off, so it survives a read and a write back.
    style->fillPaint = s.fill;
    style->fill.color = ToHost(s.fillColor);
    style->fill.overprint = s.fillOverprint;
    style->strokePaint = s.stroke;
    style->stroke.color = ToHost(s.strokeColor);
    style->stroke.overprint = s.strokeOverprint;
    style->stroke.width = f(s.strokeWidth);
    // The document keeps any number of dashes; the record takes the first six.
    const size_t dashes = std::min(s.dash.get().size(), static_cast<size_t>(hostsdk::kMaxDashEntries));
    // With eight dashes the length is 6 and the last two are left out, so writing this record back
    // stores six. With fewer than six, the unused entries keep the zeros from the clearing above.
    style->stroke.dash.length = static_cast<int16_t>(dashes);
    style->stroke.dash.offset = f(s.dashOffset);
    for (size_t i = 0; i < dashes; ++i) style->stroke.dash.array[i] = f(s.dash.get()[i]);
    // Cap and join cross as plain numbers here and in StrokeShapeFromHost, so the enumerators of
    // LineCap and LineJoin must keep the values of the host's codes.
    style->stroke.cap = static_cast<int16_t>(s.cap);
    style->stroke.join = static_cast<int16_t>(s.join);
    style->stroke.miterLimit = f(s.miterLimit);
    style->clip = s.clip;
    style->lockClip = s.lockClip;
    style->evenOdd = s.evenOdd;
    style->resolution = f(s.resolution);
    return kNoError;
}

// The record's stroke shape checked and taken over; false when it holds a
// code or number the host does not know.
bool StrokeShapeFromHost(const hostsdk::StrokeStyle& h, PathStyle* s) {
    const hostsdk::DashStyle& d = h.dash;
    // Written as !(x >= 0), the test refuses NaN as well as negative numbers, and isfinite refuses
    // infinity. The dash offset may be negative. The length is checked here so that the loop below
    // stays inside the array.
    if (h.cap < hostsdk::kButtCap || h.cap > hostsdk::kSquareCap || h.join < hostsdk::kMiterJoin ||
        h.join > hostsdk::kBevelJoin || !(h.miterLimit >= 0) || !std::isfinite(h.miterLimit) || d.length < 0 ||
        d.length > hostsdk::kMaxDashEntries || !std::isfinite(d.offset)) {
        return false;
    }
    for (int16_t i = 0; i < d.length; ++i) {
        // A dash of length 0 is allowed.
        if (!(d.array[i] >= 0) || !std::isfinite(d.array[i])) return false;
    }
    // Nothing is written until all checks have passed, so a false return leaves the style as it
    // was.
    s->cap = static_cast<LineCap>(h.cap);
    s->join = static_cast<LineJoin>(h.join);
    s->miterLimit = h.miterLimit;
    s->dash.set(std::vector<double>(d.array, d.array + d.length));
    // An offset means nothing without dashes, so length 0 with offset 5 is stored as offset 0.
    s->dashOffset = d.length > 0 ? d.offset : 0;
    return true;
}

// The path style SetPathStyle wrote last.
Shared<PathStyle> gLastWritten;

// Checks and converts the whole record into a local style before touching the art, so a refused
// call changes nothing. On a compound path the style also goes to the paths inside it.
HostError SetPathStyle(hostsdk::ArtHandle art, const hostsdk::PathStyle* style) {
    STANDIN_ENTER("AI Path Style Suite.SetPathStyle");
    Art* a = FindArt(art);
    // A width or resolution of 0 is accepted; negative, NaN and infinite ones are refused.
    if (!Styled(a) || style == nullptr || !(style->stroke.width >= 0) || !std::isfinite(style->stroke.width) ||
        !(style->resolution >= 0) || !std::isfinite(style->resolution)) {
        return kBadParameterError;
    }
    PathStyle s;
    // A handle that FromHost cannot find fails the whole call, even if that fill or stroke is
    // switched off.
    if (!FromHost(style->fill.color, &s.fillColor) || !FromHost(style->stroke.color, &s.strokeColor) ||
        !StrokeShapeFromHost(style->stroke, &s)) {
        return kBadParameterError;
    }
    s.fill = style->fillPaint;
    s.fillOverprint = style->fill.overprint;
    s.stroke = style->strokePaint;
    s.strokeOverprint = style->stroke.overprint;
    s.strokeWidth = style->stroke.width;
    s.clip = style->clip;
    s.lockClip = style->lockClip;
    s.evenOdd = style->evenOdd;
    s.resolution = style->resolution;
    // Art given the style last written shares it: a plot gives its working
    // copies one style, and they keep one between them.
    a->style.WriteSharing(std::move(s), &gLastWritten);
    if (a->type == ArtType::CompoundPath) {
        Document& doc = CurrentDocument();
        // A walk with its own stack, going down through all levels. Members that are not paths,
        // such as nested groups, are not styled themselves, but their children are still visited.
        std::vector<ArtId> pending = doc.Children(ToId(art));
        while (!pending.empty()) {
            const ArtId member = pending.back();
            pending.pop_back();
            // The type is read through the const document, so writable access is asked for just on
            // the paths that get the style.
            if (std::as_const(doc).GetArt(member)->type == ArtType::Path) doc.GetArt(member)->style = a->style;
            const std::vector<ArtId> inside = doc.Children(member);
            pending.insert(pending.end(), inside.begin(), inside.end());
        }
    }
    return kNoError;
}

// ---- Custom Color suite -------------------------------------------------------------

HostError NewCustomColor(const hostsdk::CustomColor* definition, const char* name, hostsdk::CustomColorHandle* color) {
    // Cleared first, so a refused call leaves a null handle.
    if (color) *color = nullptr;
    STANDIN_ENTER("AI Custom Color Suite.NewCustomColor");
    Document& doc = CurrentDocument();
    // A name in use is an error here, unlike in AddSpotColor, which returns the existing colour.
    // The null test on the name has to come before FindSpot, which needs a real string.
    if (definition == nullptr || name == nullptr || *name == '\0' || color == nullptr || doc.FindSpot(name) != 0) {
        return kBadParameterError;
    }
    // Define would take an unknown kind for process inks, so it is stopped here.
    if (definition->kind != hostsdk::kCustomProcessDefinition && definition->kind != hostsdk::kCustomRGBDefinition) {
        return kBadParameterError;
    }
    *color = SpotHandle(AddCustomColor(name, *definition, definition->spot));
    return kNoError;
}

HostError GetCustomColor(hostsdk::CustomColorHandle color, hostsdk::CustomColor* definition) {
    if (definition) *definition = hostsdk::CustomColor{};
    STANDIN_ENTER("AI Custom Color Suite.GetCustomColor");
    const SpotColor* spot = FindSpot(color);
    if (spot == nullptr || definition == nullptr) return kBadParameterError;
    auto f = [](double v) { return static_cast<float>(v); };
    // The kind decides which of the two value sets is filled, and callers must look at it before
    // reading either.
    if (spot->rgb) {
        definition->kind = hostsdk::kCustomRGBDefinition;
        definition->rgb = hostsdk::RGBColorValue{f(spot->values[0]), f(spot->values[1]), f(spot->values[2])};
    } else {
        definition->kind = hostsdk::kCustomProcessDefinition;
        definition->process = hostsdk::ProcessColorValue{f(spot->values[0]), f(spot->values[1]), f(spot->values[2]),
                                                         f(spot->values[3])};
    }
    definition->spot = spot->spot;
    return kNoError;
}

HostError FindCustomColor(const char* name, hostsdk::CustomColorHandle* color) {
    if (color) *color = nullptr;
    STANDIN_ENTER("AI Custom Color Suite.FindCustomColor");
    if (name == nullptr || color == nullptr) return kBadParameterError;
    // A name the document lacks is no error: the call returns kNoError with a null handle, so
    // callers must test the handle too.
    if (const size_t index = CurrentDocument().FindSpot(name); index != 0) *color = SpotHandle(index);
    return kNoError;
}

// Redefines a spot colour in place. Its handle and name stay the same, and paint that uses it
// takes the new values while keeping its own tint.
HostError SetCustomColor(hostsdk::CustomColorHandle color, const hostsdk::CustomColor* definition) {
    STANDIN_ENTER("AI Custom Color Suite.SetCustomColor");
    if (FindSpot(color) == nullptr || definition == nullptr ||
        (definition->kind != hostsdk::kCustomProcessDefinition && definition->kind != hostsdk::kCustomRGBDefinition)) {
        return kBadParameterError;
    }
    Document& doc = CurrentDocument();
    // Indexing is sound because FindSpot has just accepted the handle. The reference stays good to
    // the end, since nothing below adds a spot colour.
    SpotColor& spot = doc.spots[reinterpret_cast<uintptr_t>(color) - 1];
    Define(&spot, *definition, definition->spot);
    // Paint keeps a copy of its spot colour's definition: renew it everywhere.
    auto painted = [&spot](const Color& c) { return c.kind == Color::Kind::Spot && c.name == spot.name; };
    auto renew = [&spot, &painted](Color& c) {
        if (!painted(c)) return;
        c.spotRgb = spot.rgb;
        std::copy(std::begin(spot.values), std::end(spot.values), c.values);
    };
    for (ArtId id : doc.AllArt()) {
        // Looks through the const document first, so styles that do not use this colour are not
        // opened for editing.
        const PathStyle& seen = std::as_const(doc).GetArt(id)->style;
        if (!painted(seen.fillColor) && !painted(seen.strokeColor)) continue;
        PathStyle& style = doc.GetArt(id)->style.edit();
        // Both are offered, and renew tests again, so a style using the colour in its fill alone
        // keeps its stroke colour.
        renew(style.fillColor);
        renew(style.strokeColor);
    }
    // Swatches hold copies of the definition too, and would show the old colour if left out.
    for (Swatch& swatch : doc.swatches) renew(swatch.color);
    return kNoError;
}

HostError GetCustomColorName(hostsdk::CustomColorHandle color, char* name, size_t size) {
    // With a size of 0 there is no room even for the terminator, so the buffer is left alone.
    if (name && size) name[0] = '\0';
    STANDIN_ENTER("AI Custom Color Suite.GetCustomColorName");
    const SpotColor* spot = FindSpot(color);
    if (spot == nullptr) return kBadParameterError;
    return detail::CopyText(spot->name, name, size);
}

// Counts the whole list, including process colours made by NewCustomColor and entries that ToHost
// added.
HostError CountCustomColors(int32_t* count) {
    if (count) *count = 0;
    STANDIN_ENTER("AI Custom Color Suite.CountCustomColors");
    if (count == nullptr) return kBadParameterError;
    *count = static_cast<int32_t>(CurrentDocument().spots.size());
    return kNoError;
}

HostError GetNthCustomColor(int32_t index, hostsdk::CustomColorHandle* color) {
    if (color) *color = nullptr;
    STANDIN_ENTER("AI Custom Color Suite.GetNthCustomColor");
    // Positions count from 0 while handles count from 1, so index 0 yields the handle with value
    // 1, and an index equal to the count is refused.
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
    // As in FindCustomColor, a document without it gives a null handle and kNoError.
    if (const size_t index = CurrentDocument().FindSpot("Registration"); index != 0) *color = SpotHandle(index);
    return kNoError;
}

// ---- Color Conversion suite ----------------------------------------------------------

float Unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// Gray counts as light here, 0 black to 1 white. Unit brings out-of-range input into 0 to 1 and
// turns NaN into 0, so odd numbers are not an error.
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
    // The share of light that black lets through, which scales all three channels. Magenta 0.25
    // with black 0.2 gives green 0.75 * 0.8 = 0.6.
    const float k = 1 - Unit(cmyk->black);
    *rgb =
        hostsdk::RGBColorValue{(1 - Unit(cmyk->cyan)) * k, (1 - Unit(cmyk->magenta)) * k, (1 - Unit(cmyk->yellow)) * k};
    return kNoError;
}

// The press's total ink limit (cyan + magenta + yellow + black).
constexpr double kTotalInkLimit = 2.8;

// The 0 for an unknown space serves twice in ConvertSampleColor: it makes the clearing of the
// output write nothing, and it marks the space as a bad parameter.
int ChannelCount(int16_t space) {
    switch (space) {
        case hostsdk::kGraySpace: return 1;
        case hostsdk::kRGBSpace: return 3;
        case hostsdk::kCMYKSpace: return 4;
        default: return 0;
    }
}

HostError ConvertSampleColor(int16_t sourceSpace, const float* in, int16_t targetSpace, float* out, bool* inGamut) {
    if (inGamut) *inGamut = false;
    // The output needs room for as many floats as the target space has channels. It is zeroed
    // before the input is read, so the two arrays must not overlap.
    if (out) std::fill(out, out + ChannelCount(targetSpace), 0.0f);
    STANDIN_ENTER("AI Color Conversion Suite.ConvertSampleColor");
    const int inCount = ChannelCount(sourceSpace), outCount = ChannelCount(targetSpace);
    if (in == nullptr || out == nullptr || inGamut == nullptr || inCount == 0 || outCount == 0) {
        return kBadParameterError;
    }
    // Through RGB, in doubles.
    double rgb[3];
    // Each pair of spaces takes this route, even equal ones, so CMYK to CMYK can change the inks:
    // 0.5, 0.5, 0.5, 0 passes through a mid grey and comes back as 0, 0, 0, 0.5.
    if (sourceSpace == hostsdk::kGraySpace) {
        rgb[0] = rgb[1] = rgb[2] = Unit(in[0]);
    } else if (sourceSpace == hostsdk::kRGBSpace) {
        for (int i = 0; i < 3; ++i) rgb[i] = Unit(in[i]);
    } else {
        const double k = 1.0 - Unit(in[3]);
        for (int i = 0; i < 3; ++i) rgb[i] = (1.0 - Unit(in[i])) * k;
    }
    bool fits = true;
    double result[4] = {0, 0, 0, 0};
    if (targetSpace == hostsdk::kGraySpace) {
        // The weights add up to 1, so a grey keeps its value, while pure red gives 0.3.
        result[0] = 0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2];
    } else if (targetSpace == hostsdk::kRGBSpace) {
        std::copy(rgb, rgb + 3, result);
    } else {
        // Black takes over all the darkness the three inks have in common, leaving at least one of
        // them at 0. RGB 0.2, 0.4, 0.8 gives black 0.2, then cyan 0.6 / 0.8 = 0.75, magenta 0.4 /
        // 0.8 = 0.5 and yellow 0.
        const double k = 1.0 - std::max({rgb[0], rgb[1], rgb[2]});
        // Full black would divide by zero here, so its colour inks are set to 0.
        for (int i = 0; i < 3; ++i) result[i] = k >= 1.0 ? 0.0 : (1.0 - rgb[i] - k) / (1.0 - k);
        result[3] = k;
        const double total = result[0] + result[1] + result[2] + result[3];
        // RGB 0.1, 0, 0 gives magenta 1, yellow 1 and black 0.9, a total of 2.9. All inks are then
        // scaled by 2.8 / 2.9, which keeps their proportions, and the colour is reported out of
        // gamut though the call succeeds. The small margin keeps rounding from failing a colour
        // right at the limit.
        if (total > kTotalInkLimit + 1e-9) {
            fits = false;
            for (double& ink : result) ink *= kTotalInkLimit / total;
        }
    }
    for (int i = 0; i < outCount; ++i) out[i] = static_cast<float>(std::clamp(result[i], 0.0, 1.0));
    *inGamut = fits;
    return kNoError;
}

// ---- Blend Style suite ----------------------------------------------------------------

HostError GetOpacity(hostsdk::ArtHandle art, float* opacity) {
    // An opacity of 0 is also a valid answer, so callers must go by the error code.
    if (opacity) *opacity = 0;
    STANDIN_ENTER("AI Blend Style Suite.GetOpacity");
    const Art* a = ReadArt(art);
    if (a == nullptr || opacity == nullptr) return kBadParameterError;
    *opacity = static_cast<float>(a->opacity);
    return kNoError;
}

HostError SetOpacity(hostsdk::ArtHandle art, float opacity) {
    STANDIN_ENTER("AI Blend Style Suite.SetOpacity");
    Art* a = FindArt(art);
    // Put this way round, the test refuses NaN too, since NaN fails both comparisons.
    if (a == nullptr || !(opacity >= 0 && opacity <= 1)) return kBadParameterError;
    a->opacity = opacity;
    return kNoError;
}

HostError GetBlendingMode(hostsdk::ArtHandle art, int16_t* mode) {
    if (mode) *mode = 0;
    STANDIN_ENTER("AI Blend Style Suite.GetBlendingMode");
    const Art* a = ReadArt(art);
    if (a == nullptr || mode == nullptr) return kBadParameterError;
    *mode = a->blendMode;
    return kNoError;
}

HostError GetIsolated(hostsdk::ArtHandle art, bool* isolated) {
    if (isolated) *isolated = false;
    STANDIN_ENTER("AI Blend Style Suite.GetIsolated");
    const Art* a = ReadArt(art);
    if (a == nullptr || isolated == nullptr) return kBadParameterError;
    *isolated = a->isolated;
    return kNoError;
}

HostError SetIsolated(hostsdk::ArtHandle art, bool isolated) {
    STANDIN_ENTER("AI Blend Style Suite.SetIsolated");
    Art* a = FindArt(art);
    if (a == nullptr) return kBadParameterError;
    a->isolated = isolated;
    return kNoError;
}

HostError SetBlendingMode(hostsdk::ArtHandle art, int16_t mode) {
    STANDIN_ENTER("AI Blend Style Suite.SetBlendingMode");
    Art* a = FindArt(art);
    // Codes 0 to 15 are accepted, both ends included. GetBlendingMode returns the stored number as
    // it is, so this check guards what it hands out.
    if (a == nullptr || mode < 0 || mode > 15) return kBadParameterError;
    a->blendMode = mode;
    return kNoError;
}

// ---- Matching Art suite ------------------------------------------------------------------

HostError ArtList(const std::vector<ArtId>& found, hostsdk::ArtHandle** matches, int32_t* count) {
    // No matches is a success without an allocated block. The results stay as the callers set
    // them, null and 0, so both must be cleared before this call.
    if (found.empty()) return kNoError;
    hostsdk::HostBlock block = nullptr;
    const HostError e =
        detail::HostBlockSuiteRecord()->AllocateBlock(found.size() * sizeof(hostsdk::ArtHandle), &block);
    // On a failed allocation the results are likewise still null and 0.
    if (e != kNoError) return e;
    // The block comes from the host's block suite and goes to the suite's caller. Nothing here
    // keeps a pointer to it or frees it.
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
    // At least one spec is required; an empty query is an error, not a match for everything.
    if (specs == nullptr || numSpecs <= 0 || matches == nullptr || count == nullptr) return kBadParameterError;
    return ArtList(detail::MatchingArt(specs, numSpecs), matches, count);
}

HostError GetSelectedArt(hostsdk::ArtHandle** matches, int32_t* count) {
    if (matches) *matches = nullptr;
    if (count) *count = 0;
    STANDIN_ENTER("AI Matching Art Suite.GetSelectedArt");
    if (matches == nullptr || count == nullptr) return kBadParameterError;
    // The flag stands twice, first as the attribute to look at and then as the value it must have,
    // so this asks for art of any type that is selected.
    const hostsdk::MatchingArtSpec selected{hostsdk::kAnyArt, hostsdk::kArtSelected, hostsdk::kArtSelected};
    return ArtList(detail::MatchingArt(&selected, 1), matches, count);
}

// ---- The records ---------------------------------------------------------------

constexpr hostsdk::AIPathStyleSuite kPathStyleSuite{GetPathStyle, SetPathStyle};
// Filled by position, so the order must be that of the suite record, not that of the functions
// above.
constexpr hostsdk::AICustomColorSuite kCustomColorSuite{NewCustomColor, GetCustomColor, GetCustomColorName,
                                                        CountCustomColors, GetNthCustomColor,
                                                        GetRegistrationColor, FindCustomColor, SetCustomColor};
constexpr hostsdk::AIColorConversionSuite kColorConversionSuite{GrayToRGB, CMYKToRGB, ConvertSampleColor};
constexpr hostsdk::AIBlendStyleSuite kBlendStyleSuite{GetOpacity,      SetOpacity,  GetBlendingMode,
                                                      SetBlendingMode, GetIsolated, SetIsolated};
constexpr hostsdk::AIMatchingArtSuite kMatchingArtSuite{GetMatchingArt, GetSelectedArt};

}  // namespace

namespace detail {
// The records are constants that last as long as the program, so callers may hold on to these
// pointers.
const hostsdk::AIPathStyleSuite* PathStyleSuiteRecord() { return &kPathStyleSuite; }
const hostsdk::AICustomColorSuite* CustomColorSuiteRecord() { return &kCustomColorSuite; }
const hostsdk::AIColorConversionSuite* ColorConversionSuiteRecord() { return &kColorConversionSuite; }
const hostsdk::AIBlendStyleSuite* BlendStyleSuiteRecord() { return &kBlendStyleSuite; }
const hostsdk::AIMatchingArtSuite* MatchingArtSuiteRecord() { return &kMatchingArtSuite; }

// Pattern and gradient handles given out earlier must not be used after this: they find nothing,
// or find whatever name has since taken their number.
void ResetStyleSideState() { Side() = StyleSideState{}; }
// ToHost under a name other files can reach, with the same side effect of adding a missing spot
// colour to the document.
hostsdk::Color ColorToHost(const Color& color) { return ToHost(color); }
bool ColorFromHost(const hostsdk::Color& color, Color* out) { return FromHost(color, out); }
}  // namespace detail

// When the name exists, its handle comes back and the definition is not applied; changing a colour
// is the work of SetCustomColor. A new colour is flagged as spot whatever the definition's own
// flag says.
hostsdk::CustomColorHandle AddSpotColor(const std::string& name, const hostsdk::CustomColor& definition) {
    return SpotHandle(AddCustomColor(name, definition, true));
}

}  // namespace standin
