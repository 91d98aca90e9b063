// The artwork analysis. The document's own art is never plotted: every
// accepted path is duplicated into two working layers below all document
// layers, once grouped by its document layer and once by its fill and stroke
// colours, and each copy is listed as a PlotArtItem of its entry.
//
// Divisions: judging art; entries; colours; preparation; the analysis.
#include "engine/artwork_analysis.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "art/selection_preparation.h"
#include "engine/rects.h"
#include "engine/register_marks.h"
#include "engine/tile_entries.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/host_memory.h"
#include "shell/localize.h"
#include "shell/preferences.h"
#include "shell/progress.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::LayerHandle;

constexpr const char* kWeedTag = "OrventoPlexantWeedTag";


constexpr int32_t kProgressSteps = 5;
constexpr float kWorkingStrokeWidth = 0.001f;

// Bytes a layer title or spot name is read into before it is cut to its field.
constexpr size_t kHostTextSize = 1024;

// The cautions still to be shown in this analysis.
struct RunFlags {
    bool openPath;
    bool lineWidth;
    bool otherCheck;
};
RunFlags gRun{};

CollectedArtwork& Model() { return gSettings->collected; }

void TestCancel() {
    if (IsProgressCancelled()) RaiseIfError(UserCanceled);
}

std::vector<ArtHandle> MatchingArt(int32_t whichAttr, int32_t attr) {
    const hostsdk::MatchingArtSpec spec{hostsdk::kAnyArt, whichAttr, attr};
    return ArtOfSet([&](hostsdk::ArtSetHandle set) { return sAIArtSet->MatchingArtSet(&spec, 1, set); });
}

// Every layer, sublayers included, top first.
std::vector<LayerHandle> AllLayers() {
    std::vector<LayerHandle> layers;
    int32_t count = 0;
    RaiseIfError(sAILayer->CountLayers(&count));
    std::vector<LayerHandle> pending;
    for (int32_t i = count - 1; i >= 0; --i) {
        LayerHandle layer = nullptr;
        RaiseIfError(sAILayer->GetNthLayer(i, &layer));
        pending.push_back(layer);
    }
    while (!pending.empty()) {
        LayerHandle layer = pending.back();
        pending.pop_back();
        layers.push_back(layer);
        std::vector<LayerHandle> children;
        LayerHandle child = nullptr;
        RaiseIfError(sAILayer->GetLayerFirstChild(layer, &child));
        while (child != nullptr) {
            children.push_back(child);
            RaiseIfError(sAILayer->GetNextLayer(child, &child));
        }
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return layers;
}

// Asks a caution with its show-again box bound to the setting keyed `key`
// (its field *setting); the answer to the box is stored even on Cancel, which
// ends the analysis.
void AskBoundCaution(int32_t number, int32_t* setting, const char* key) {
    bool showAgain = *setting != 0;
    const bool ok = AskCautionWithDontShow(number, &showAgain, true);
    *setting = showAgain ? 1 : 0;
    StoreSetting(key);
    if (!ok) RaiseIfError(UserCanceled);
}

// ---- Judging art -------------------------------------------------------------

bool AcceptOpenPath(ArtHandle path) {
    bool closed = false;
    RaiseIfError(sAIPath->GetPathClosed(path, &closed));
    if (closed || !gRun.openPath) return true;
    int16_t count = 0;
    RaiseIfError(sAIPath->GetPathSegmentCount(path, &count));
    if (count >= 2) {
        hostsdk::PathSegment first{}, last{};
        RaiseIfError(sAIPath->GetPathSegments(path, 0, 1, &first));
        RaiseIfError(sAIPath->GetPathSegments(path, static_cast<int16_t>(count - 1), 1, &last));
        if (first.p.h == last.p.h && first.p.v == last.p.v) {
            first.in = first.p;
            RaiseIfError(sAIPath->SetPathSegments(path, 0, 1, &first));
            RaiseIfError(sAIPath->SetPathClosed(path, true));
            return true;
        }
    }
    gRun.openPath = false;
    AskBoundCaution(kOpenPathCaution, &gSettings->openPath, "OpenPath");
    return true;
}

// Judges one art of the layer pass; `type` is its art type and *style gets
// its path style when it is a path or compound path.
bool AcceptArtForPlot(ArtHandle art, int16_t type, ArtVisibility* visibility, hostsdk::PathStyle* style) {
    if (gSettings->dispLayerOnly != 0 && !visibility->Visible(art)) return false;
    if (Model().plotSelectionOnly != 0 && UserAttrOf(art, hostsdk::kArtSelected) == 0) return false;
    if (type == hostsdk::kPlacedArt || type == hostsdk::kRasterArt || type == hostsdk::kPluginArt ||
        type == hostsdk::kMeshArt) {
        if (gRun.otherCheck) {
            gRun.otherCheck = false;
            AskBoundCaution(kOtherObjectCaution, &gSettings->otherCheck, "OtherCheck");
        }
        return false;
    }
    if (type != hostsdk::kPathArt && type != hostsdk::kCompoundPathArt) return true;

    RaiseIfError(sAIPathStyle->GetPathStyle(art, style));
    if (!style->fillPaint && !style->strokePaint) return false;
    if (IsRegisterMarkArt(art, 0)) return true;
    if (ArtHasTagQuietly(art, kWeedTag)) return true;
    if (gRun.lineWidth) {
        if (ArtHasTagQuietly(art, kExtractFrameTag)) return true;
        if (style->strokePaint) {
            gRun.lineWidth = false;
            AskBoundCaution(kLineWidthCaution, &gSettings->lineWidth, "LineWidth");
        }
    }
    if (type == hostsdk::kCompoundPathArt) return true;
    bool guide = false;
    RaiseIfError(sAIPath->GetPathGuide(art, &guide));
    if (guide) return false;
    return AcceptOpenPath(art);
}

// Depth first through groups (and art of unknown type with children);
// compound paths are not entered. Null at the end of the layer's tree.
// `type` is the art type of art.
ArtHandle NextAnalyzedArt(ArtHandle art, int16_t type) {
    if (type == hostsdk::kGroupArt || type == hostsdk::kUnknownArt) {
        ArtHandle child = FirstChildOf(art);
        if (child != nullptr) return child;
    }
    for (ArtHandle current = art; current != nullptr; current = ParentOf(current)) {
        ArtHandle sibling = NextSiblingOf(current);
        if (sibling != nullptr) return sibling;
    }
    return nullptr;
}

// ---- Entries -------------------------------------------------------------------

ArtHandle NewEntryGroup(LayerHandle workingLayer) {
    ArtHandle group = nullptr;
    RaiseIfError(sAIArt->NewArt(hostsdk::kGroupArt, hostsdk::kPlaceInsideOnBottom, LayerGroupOf(workingLayer), &group));
    return group;
}

ArtHandle AddLayerEntry(LayerHandle layer) {
    LayerEntry entry{};
    char title[kHostTextSize];
    RaiseIfError(sAILayer->GetLayerTitle(layer, title, sizeof title));
    CopyUtf8Cut(entry.title, sizeof entry.title, title);
    hostsdk::LayerColor colour{};
    RaiseIfError(sAILayer->GetLayerColor(layer, &colour));
    entry.colour[0] = colour.red;
    entry.colour[1] = colour.green;
    entry.colour[2] = colour.blue;
    entry.included = 1;
    entry.group = NewEntryGroup(Model().layerCopyLayer);
    RaiseIfError(AppendToBlockArray(&entry, &Model().layers, sizeof entry, Model().layerCount));
    ++Model().layerCount;
    return entry.group;
}

// The group of the colour entry of path, whose path style is read into *style.
ArtHandle FindOrAddColorEntry(ArtHandle path, hostsdk::PathStyle* styleOut) {
    hostsdk::PathStyle& style = *styleOut;
    RaiseIfError(sAIPathStyle->GetPathStyle(path, &style));
    auto* colors = static_cast<ColorEntry*>(Model().colors);
    for (int32_t i = 0; i < Model().colorCount; ++i) {
        const ColorEntry& entry = colors[i];
        if (entry.fillOn == (style.fillPaint ? 1 : 0) && entry.strokeOn == (style.strokePaint ? 1 : 0) &&
            ColorsEqual(entry.fillColor, style.fill.color) && ColorsEqual(entry.strokeColor, style.stroke.color))
            return entry.group;
    }
    ColorEntry entry{};
    entry.fillOn = style.fillPaint ? 1 : 0;
    entry.strokeOn = style.strokePaint ? 1 : 0;
    entry.fillColor = style.fill.color;
    entry.strokeColor = style.stroke.color;
    entry.included = 1;
    MakeColorEntryNames(&entry);
    entry.group = NewEntryGroup(Model().colorCopyLayer);
    RaiseIfError(AppendToBlockArray(&entry, &Model().colors, sizeof entry, Model().colorCount));
    ++Model().colorCount;
    return entry.group;
}

// Duplicates document art of the layer pass into group, shown and, for a path,
// not clipping; `type` and `style` are the art's own, which the duplicate has.
ArtHandle CopyIntoGroup(ArtHandle art, int16_t type, const hostsdk::PathStyle& style, ArtHandle group) {
    ArtHandle copy = nullptr;
    RaiseIfError(sAIArt->DuplicateArt(art, hostsdk::kPlaceInsideOnBottom, group, &copy));
    RaiseIfError(sAIArt->SetArtUserAttr(copy, hostsdk::kArtHidden, 0));
    if (type == hostsdk::kPathArt && style.clip) {
        hostsdk::PathStyle shown = style;
        shown.clip = false;
        RaiseIfError(sAIPathStyle->SetPathStyle(copy, &shown));
    }
    return copy;
}

// Duplicates a layer copy into group. The layer copy is already shown and
// not clipping, and so is its duplicate.
ArtHandle CopyLayerCopyIntoGroup(ArtHandle layerCopy, ArtHandle group) {
    ArtHandle copy = nullptr;
    RaiseIfError(sAIArt->DuplicateArt(layerCopy, hostsdk::kPlaceInsideOnBottom, group, &copy));
    return copy;
}

void LayerPass() {
    int32_t n = 0;
    RaiseIfError(sAILayer->CountLayers(&n));
    for (int32_t i = 0; i < n - 2; ++i) {
        LayerHandle layer = nullptr;
        RaiseIfError(sAILayer->GetNthLayer(i, &layer));
        ArtHandle group = nullptr;  // made on the layer's first copied path
        if (gSettings->dispLayerOnly != 0) {
            bool visible = true;
            RaiseIfError(sAILayer->GetLayerVisible(layer, &visible));
            if (!visible) continue;
        }
        ArtVisibility visibility;
        for (ArtHandle art = LayerGroupOf(layer); art != nullptr;) {
            TestCancel();
            const int16_t type = ArtTypeOf(art);
            hostsdk::PathStyle style{};
            if (AcceptArtForPlot(art, type, &visibility, &style) &&
                (type == hostsdk::kPathArt || type == hostsdk::kCompoundPathArt)) {
                if (group == nullptr) group = AddLayerEntry(layer);
                CopyIntoGroup(art, type, style, group);
            }
            art = NextAnalyzedArt(art, type);
        }
    }
}

// The path whose colour classes a compound path: its first leaf, first
// children followed down through groups; null when that leaf is no path.
ArtHandle FirstMemberPath(ArtHandle compound) {
    ArtHandle art = FirstChildOf(compound);
    while (art != nullptr && ArtTypeOf(art) == hostsdk::kGroupArt) art = FirstChildOf(art);
    if (art != nullptr && ArtTypeOf(art) == hostsdk::kPathArt) return art;
    return nullptr;
}

// Colour copies of paths, each with the layer copy it duplicates, sorted by
// the colour copy.
using CopySources = std::vector<std::pair<ArtHandle, ArtHandle>>;

template <class Value>
const Value* FindSorted(const std::vector<std::pair<ArtHandle, Value>>& sorted, ArtHandle art) {
    auto found = std::lower_bound(sorted.begin(), sorted.end(), art,
                                  [](const std::pair<ArtHandle, Value>& e, ArtHandle a) { return e.first < a; });
    return found != sorted.end() && found->first == art ? &found->second : nullptr;
}

CopySources ColorPass() {
    CopySources sources;
    for (ArtHandle art = LayerGroupOf(Model().layerCopyLayer); art != nullptr;) {
        TestCancel();
        const int16_t type = ArtTypeOf(art);
        hostsdk::PathStyle style{};
        if (type == hostsdk::kPathArt) {
            sources.emplace_back(CopyLayerCopyIntoGroup(art, FindOrAddColorEntry(art, &style)), art);
        } else if (type == hostsdk::kCompoundPathArt) {
            ArtHandle member = FirstMemberPath(art);
            if (member != nullptr) CopyLayerCopyIntoGroup(art, FindOrAddColorEntry(member, &style));
        }
        art = NextAnalyzedArt(art, type);
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

// A path's geometry as the host's equal-paths test compares it: the closed
// flag, then the anchor and both control points of every segment.
using Geometry = std::vector<float>;

// The geometry of a path into *geometry (its memory used again); false when a
// value is not a number, which equals nothing. -0 is stored as 0.
bool ReadGeometry(ArtHandle path, Geometry* geometry, std::vector<hostsdk::PathSegment>* segments) {
    bool closed = false;
    RaiseIfError(sAIPath->GetPathClosed(path, &closed));
    int16_t count = 0;
    RaiseIfError(sAIPath->GetPathSegmentCount(path, &count));
    segments->resize(static_cast<size_t>(std::max<int16_t>(count, 0)));
    if (!segments->empty()) RaiseIfError(sAIPath->GetPathSegments(path, 0, count, segments->data()));
    geometry->clear();
    geometry->push_back(closed ? 1.0f : 0.0f);
    for (const hostsdk::PathSegment& s : *segments)
        for (float value : {s.p.h, s.p.v, s.in.h, s.in.v, s.out.h, s.out.v}) {
            if (std::isnan(value)) return false;
            geometry->push_back(value + 0.0f);
        }
    return true;
}

// What tells geometries apart first: the closed flag, the segment count and
// the first anchor of a geometry ReadGeometry read. Equal geometries have
// equal digests.
struct GeometryDigest {
    uint32_t size = 0;  // values of the geometry
    uint32_t closed = 0;
    uint32_t h = 0;  // the first anchor's bits
    uint32_t v = 0;
    friend bool operator==(const GeometryDigest&, const GeometryDigest&) = default;
    friend auto operator<=>(const GeometryDigest&, const GeometryDigest&) = default;
};

GeometryDigest DigestOf(const Geometry& g) {
    GeometryDigest d;
    d.size = static_cast<uint32_t>(g.size());
    d.closed = g[0] != 0.0f ? 1 : 0;
    if (g.size() >= 3) {
        std::memcpy(&d.h, &g[1], sizeof d.h);
        std::memcpy(&d.v, &g[2], sizeof d.v);
    }
    return d;
}

// A colour item under its geometry's digest.
struct DigestedItem {
    GeometryDigest digest;
    uint32_t order;  // the item's place in entry and item order
    PlotArtItem* item;
    ArtHandle source;  // the layer copy the item's art duplicates, or null
};

// Each layer item is linked with the first colour item of the same geometry
// that is not linked yet, so that identical paths (a double cut) pair up one
// to one. The colour items are grouped by a digest of their geometry, so a
// layer item meets only candidates of its own digest, whose whole geometry is
// compared; the host's equal-paths test still decides. A layer copy that a
// grouped colour copy duplicates has that copy's geometry, so its group is
// known without reading it, and so is its equality with that copy.
void CrossLinkItems(CopySources sources) {
    auto* layers = static_cast<LayerEntry*>(Model().layers);
    auto* colors = static_cast<ColorEntry*>(Model().colors);
    Geometry geometry, other;
    std::vector<hostsdk::PathSegment> segments;
    std::vector<DigestedItem> items;
    size_t colorItems = 0;
    for (int32_t ce = 0; ce < Model().colorCount; ++ce) colorItems += static_cast<size_t>(colors[ce].itemCount);
    items.reserve(colorItems);
    for (int32_t ce = 0; ce < Model().colorCount; ++ce) {
        auto* colorItems = static_cast<PlotArtItem*>(colors[ce].items);
        for (int32_t ci = 0; ci < colors[ce].itemCount; ++ci)
            if (ReadGeometry(colorItems[ci].art, &geometry, &segments))
                items.push_back({DigestOf(geometry), static_cast<uint32_t>(items.size()), &colorItems[ci], nullptr});
    }
    std::sort(items.begin(), items.end(), [](const DigestedItem& a, const DigestedItem& b) {
        return a.digest != b.digest ? a.digest < b.digest : a.order < b.order;
    });
    // Each group's first item not yet linked, kept at the group's start; the
    // layer copies a grouped colour copy duplicates, with the group's start.
    std::vector<uint32_t> front(items.size());
    std::vector<std::pair<ArtHandle, uint32_t>> sourceGroups;  // sorted by the layer copy
    sourceGroups.reserve(std::min(items.size(), sources.size()));
    for (uint32_t k = 0, group = 0; k < items.size(); ++k) {
        if (items[k].digest != items[group].digest) group = k;
        front[group] = group;
        if (const ArtHandle* source = FindSorted(sources, items[k].item->art)) {
            items[k].source = *source;
            sourceGroups.emplace_back(*source, group);
        }
    }
    // The copies' sources are in the items now: their memory goes before the layer items are read.
    CopySources().swap(sources);
    std::sort(sourceGroups.begin(), sourceGroups.end());
    const auto byDigest = [](const DigestedItem& a, const GeometryDigest& d) { return a.digest < d; };
    for (int32_t le = 0; le < Model().layerCount; ++le) {
        auto* layerItems = static_cast<PlotArtItem*>(layers[le].items);
        for (int32_t li = 0; li < layers[le].itemCount; ++li) {
            TestCancel();
            PlotArtItem& layerItem = layerItems[li];
            const uint32_t* known = FindSorted(sourceGroups, layerItem.art);
            bool read = false;  // the layer item's geometry is in `geometry`
            uint32_t group = 0;
            if (known != nullptr) {
                group = *known;
            } else {
                if (!ReadGeometry(layerItem.art, &geometry, &segments)) continue;
                read = true;
                const GeometryDigest digest = DigestOf(geometry);
                const auto found = std::lower_bound(items.begin(), items.end(), digest, byDigest);
                if (found == items.end() || found->digest != digest) continue;
                group = static_cast<uint32_t>(found - items.begin());
            }
            uint32_t& first = front[group];
            while (first < items.size() && items[first].digest == items[group].digest &&
                   items[first].item->crossArt != nullptr)
                ++first;
            for (uint32_t k = first; k < items.size() && items[k].digest == items[group].digest; ++k) {
                PlotArtItem& colorItem = *items[k].item;
                if (colorItem.crossArt != nullptr) continue;
                if (items[k].source != layerItem.art) {
                    if (!read && !ReadGeometry(layerItem.art, &geometry, &segments)) break;
                    read = true;
                    if (!ReadGeometry(colorItem.art, &other, &segments) || other != geometry) continue;
                }
                bool equal = false;
                RaiseIfError(sAIPath->PathsEqual(layerItem.art, colorItem.art, &equal));
                if (!equal) continue;
                layerItem.crossArt = colorItem.art;
                colorItem.crossArt = layerItem.art;
                break;
            }
        }
    }
}

void Progress(int32_t step) { UpdateProgress(step, kProgressSteps); }

// Frees one entry array with its items and its saved copy, and deletes its
// working layer.
template <class Entry>
int32_t FreeEntries(hostsdk::HostBlock* entries, int32_t* count, hostsdk::HostBlock* saved,
                    hostsdk::LayerHandle* workingLayer) {
    int32_t first = FreeEntryArray<Entry>(entries, count);
    auto keep = [&first](int32_t code) {
        if (first == 0) first = code;
    };
    keep(FreeBlock(*saved));
    *saved = nullptr;
    if (*workingLayer != nullptr) {
        const int32_t code = sAILayer->DeleteLayer(*workingLayer);
        keep(code);
        if (code == 0) *workingLayer = nullptr;
    }
    return first;
}

// The first rectangle taken as it is, the later ones united with it.
void TakeOrUnite(hostsdk::RealRect* into, const hostsdk::RealRect& r, bool* any) {
    if (*any) {
        UniteRect(into, r);
        return;
    }
    *into = r;
    *any = true;
}

template <class Entry>
void UniteEntryGroups(const hostsdk::HostBlock block, int32_t count, hostsdk::RealRect* bounds, bool* any) {
    const auto* entries = static_cast<const Entry*>(block);
    for (int32_t i = 0; i < count && entries != nullptr; ++i) {
        if (entries[i].included == 0 && gSettings->originLock == 0) continue;
        hostsdk::RealRect r{};
        RaiseIfError(sAIArt->GetArtBounds(entries[i].group, &r));
        TakeOrUnite(bounds, r, any);
    }
}

int32_t ToUnit(float value) {
    if (value <= 0) return 0;
    if (value >= 1) return 65535;
    return static_cast<int32_t>(value * 65535.0f);
}

bool SpotName(const hostsdk::Color& colour, char* name, size_t size) {
    return sAICustomColor->GetCustomColorName(colour.custom.color, name, size) == hostsdk::kNoError;
}

void SideName(int32_t on, const hostsdk::Color& colour, char* field, size_t size) {
    if (on == 0) {
        CopyUtf8Cut(field, size, Localize("<kNoneMsg>"));
        return;
    }
    char text[kHostTextSize] = "";
    switch (colour.kind) {
        case hostsdk::kGrayColor:
            std::snprintf(text, sizeof text, "Gray=%.0f", colour.gray.gray * 100.0);
            break;
        case hostsdk::kProcessColor:
            std::snprintf(text, sizeof text, "C=%.0f M=%.0f Y=%.0f K=%.0f", colour.process.cyan * 100.0,
                          colour.process.magenta * 100.0, colour.process.yellow * 100.0,
                          colour.process.black * 100.0);
            break;
        case hostsdk::kPatternColor: std::snprintf(text, sizeof text, "Pattern"); break;
        case hostsdk::kCustomColor:
            if (!SpotName(colour, text, sizeof text)) text[0] = '\0';
            break;
        case hostsdk::kGradientColor: std::snprintf(text, sizeof text, "Gradient"); break;
        case hostsdk::kRGBColor:
            std::snprintf(text, sizeof text, "R=%.0f G=%.0f B=%.0f", colour.rgb.red * 255.0,
                          colour.rgb.green * 255.0, colour.rgb.blue * 255.0);
            break;
        default: break;  // a painted colour of the none kind has no name
    }
    CopyUtf8Cut(field, size, text);
}

}  // namespace

// ---- Colours --------------------------------------------------------------------

bool ColorsEqual(const hostsdk::Color& a, const hostsdk::Color& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case hostsdk::kGrayColor: return a.gray.gray == b.gray.gray;
        case hostsdk::kProcessColor:
            return a.process.cyan == b.process.cyan && a.process.magenta == b.process.magenta &&
                   a.process.yellow == b.process.yellow && a.process.black == b.process.black;
        case hostsdk::kRGBColor:
            return a.rgb.red == b.rgb.red && a.rgb.green == b.rgb.green && a.rgb.blue == b.rgb.blue;
        case hostsdk::kCustomColor: {
            if (a.custom.tint != b.custom.tint) return false;
            if (a.custom.color == b.custom.color) return true;
            char nameA[kHostTextSize], nameB[kHostTextSize];
            RaiseIfError(sAICustomColor->GetCustomColorName(a.custom.color, nameA, sizeof nameA));
            RaiseIfError(sAICustomColor->GetCustomColorName(b.custom.color, nameB, sizeof nameB));
            if (std::strcmp(nameA, nameB) != 0) return false;
            hostsdk::CustomColor defA{}, defB{};
            RaiseIfError(sAICustomColor->GetCustomColor(a.custom.color, &defA));
            RaiseIfError(sAICustomColor->GetCustomColor(b.custom.color, &defB));
            if (defA.kind != defB.kind) return false;
            if (defA.kind == hostsdk::kCustomRGBDefinition)
                return defA.rgb.red == defB.rgb.red && defA.rgb.green == defB.rgb.green &&
                       defA.rgb.blue == defB.rgb.blue;
            return defA.process.cyan == defB.process.cyan && defA.process.magenta == defB.process.magenta &&
                   defA.process.yellow == defB.process.yellow && defA.process.black == defB.process.black;
        }
        default: return true;  // pattern, gradient, none: the kind decides
    }
}

bool ColorToRgb16(const hostsdk::Color& colour, uint16_t rgb[3]) {
    rgb[0] = rgb[1] = rgb[2] = 0;
    hostsdk::RGBColorValue value{};
    switch (colour.kind) {
        case hostsdk::kGrayColor:
            RaiseIfError(sAIColorConversion->GrayToRGB(colour.gray.gray, &value));
            value = {1 - value.red, 1 - value.green, 1 - value.blue};
            break;
        case hostsdk::kProcessColor: RaiseIfError(sAIColorConversion->CMYKToRGB(&colour.process, &value)); break;
        case hostsdk::kCustomColor: {
            hostsdk::CustomColor definition{};
            RaiseIfError(sAICustomColor->GetCustomColor(colour.custom.color, &definition));
            if (definition.kind == hostsdk::kCustomRGBDefinition) {
                value = definition.rgb;
            } else {
                RaiseIfError(sAIColorConversion->CMYKToRGB(&definition.process, &value));
            }
            const float tint = colour.custom.tint;
            value = {1 - (1 - value.red) * (1 - tint), 1 - (1 - value.green) * (1 - tint),
                     1 - (1 - value.blue) * (1 - tint)};
            break;
        }
        case hostsdk::kRGBColor: value = colour.rgb; break;
        default: return false;
    }
    rgb[0] = static_cast<uint16_t>(ToUnit(value.red));
    rgb[1] = static_cast<uint16_t>(ToUnit(value.green));
    rgb[2] = static_cast<uint16_t>(ToUnit(value.blue));
    return true;
}

void MakeColorEntryNames(ColorEntry* entry) {
    SideName(entry->fillOn, entry->fillColor, entry->fillName, sizeof entry->fillName);
    SideName(entry->strokeOn, entry->strokeColor, entry->strokeName, sizeof entry->strokeName);
}

// ---- Preparation -------------------------------------------------------------------

int32_t UnlockAllArt() {
    return CatchErrors([] {
        for (LayerHandle layer : AllLayers()) {
            bool editable = true;
            RaiseIfError(sAILayer->GetLayerEditable(layer, &editable));
            if (!editable) RaiseIfError(sAILayer->SetLayerEditable(layer, true));
        }
        for (ArtHandle art : MatchingArt(hostsdk::kArtLocked, hostsdk::kArtLocked)) {
            if (!sAIArt->ValidArt(art)) continue;
            LayerHandle layer = nullptr;
            RaiseIfError(sAIArt->GetArtLayer(art, &layer));
            bool visible = true;
            RaiseIfError(sAILayer->GetLayerVisible(layer, &visible));
            if (!visible) RaiseIfError(sAILayer->SetLayerVisible(layer, true));
            RaiseIfError(sAIArt->SetArtUserAttr(art, hostsdk::kArtLocked, 0));
            if (!visible) RaiseIfError(sAILayer->SetLayerVisible(layer, false));
        }
    });
}

int32_t ShowAllLayers() {
    return CatchErrors([] {
        for (LayerHandle layer : AllLayers()) {
            bool visible = true;
            RaiseIfError(sAILayer->GetLayerVisible(layer, &visible));
            if (!visible) RaiseIfError(sAILayer->SetLayerVisible(layer, true));
        }
        for (ArtHandle art : MatchingArt(hostsdk::kArtHidden, hostsdk::kArtHidden))
            if (sAIArt->ValidArt(art)) RaiseIfError(sAIArt->SetArtUserAttr(art, hostsdk::kArtHidden, 0));
    });
}

int32_t SelectArtOfLayer(LayerHandle layer) {
    return CatchErrors([&] {
        for (ArtHandle art :
             ArtOfSet([&](hostsdk::ArtSetHandle set) { return sAIArtSet->LayerArtSet(layer, set); }))
            if (sAIArt->ValidArt(art))
                RaiseIfError(sAIArt->SetArtUserAttr(art, hostsdk::kArtSelected, hostsdk::kArtSelected));
    });
}

// ---- The analysis ----------------------------------------------------------------

namespace {

// The bytes of every field of a path style and of an opacity, without the
// padding between them: equal for looks whose fields are equal bit by bit. A
// field added to the style record is added here.
class StyleBytes {
public:
    explicit StyleBytes(const ItemLook& look) {
        const hostsdk::PathStyle& s = look.style;
        Put(s.fillPaint);
        Put(s.fill.color);
        Put(s.fill.overprint);
        Put(s.strokePaint);
        Put(s.stroke.color);
        Put(s.stroke.overprint);
        Put(s.stroke.width);
        Put(s.stroke.dash.length);
        Put(s.stroke.dash.offset);
        for (float length : s.stroke.dash.array) Put(length);
        Put(s.stroke.cap);
        Put(s.stroke.join);
        Put(s.stroke.miterLimit);
        Put(s.clip);
        Put(s.lockClip);
        Put(s.evenOdd);
        Put(s.resolution);
        Put(look.opacity);
    }
    std::string_view View() const { return {bytes_, size_}; }

private:
    template <class T>
    void Put(const T& value) {
        static_assert(std::is_arithmetic_v<T> || std::is_pointer_v<T>);
        std::memcpy(bytes_ + size_, &value, sizeof value);
        size_ += sizeof value;
    }
    void Put(const hostsdk::Color& c) {
        Put(c.kind);
        Put(c.gray.gray);
        for (float value : {c.process.cyan, c.process.magenta, c.process.yellow, c.process.black}) Put(value);
        for (float value : {c.rgb.red, c.rgb.green, c.rgb.blue}) Put(value);
        Put(c.custom.color);
        Put(c.custom.tint);
        Put(c.pattern);
        Put(c.gradient);
    }
    char bytes_[sizeof(ItemLook)];
    size_t size_ = 0;
};

// The places of looks in the model's item styles, each appended when it is
// new. Paths styled alike mostly come one after the other: the last look is
// looked at first.
class ItemStyles {
public:
    ItemStyles() {
        const CollectedArtwork& model = Model();
        const auto* looks = static_cast<const ItemLook*>(model.itemStyles);
        for (int32_t k = 0; k < model.itemStyleCount; ++k) places_.emplace(StyleBytes(looks[k]).View(), k);
    }
    int32_t PlaceOf(const ItemLook& look) {
        const StyleBytes bytes(look);
        if (last_ >= 0 && bytes.View() == lastBytes_) return last_;
        CollectedArtwork& model = Model();
        lastBytes_.assign(bytes.View());
        const auto [place, added] = places_.try_emplace(lastBytes_, model.itemStyleCount);
        if (added) {
            RaiseIfError(AppendToBlockArray(&look, &model.itemStyles, sizeof look, model.itemStyleCount));
            ++model.itemStyleCount;
        }
        last_ = place->second;
        return last_;
    }

private:
    std::unordered_map<std::string, int32_t> places_;  // by their bytes
    std::string lastBytes_;
    int32_t last_ = -1;
};

// Lists the paths of one working layer as items of their entries (see
// CollectEntryItems). A colour copy in `sources` has the bounds and opacity of
// the layer copy it duplicates, whose item tells them without asking again.
void CollectItems(int32_t kind, const CopySources* sources) {
    CollectedArtwork& model = Model();
    LayerHandle layer = kind == kLayerEntries   ? model.layerCopyLayer
                        : kind == kColorEntries ? model.colorCopyLayer
                                                : model.tileCopyLayer;
    if (kind != kLayerEntries && kind != kColorEntries && kind != kTileEntries)
        RaiseIfError(hostsdk::kBadParameterError);
    if (layer == nullptr) return;
    // The layer items by their art, for the colour copies that duplicate them.
    std::vector<std::pair<ArtHandle, const PlotArtItem*>> layerItems;
    if (sources != nullptr && kind == kColorEntries) {
        const auto* entries = static_cast<const LayerEntry*>(model.layers);
        for (int32_t e = 0; e < model.layerCount; ++e)
            for (int32_t i = 0; i < entries[e].itemCount; ++i) {
                const PlotArtItem& layerItem = static_cast<const PlotArtItem*>(entries[e].items)[i];
                layerItems.emplace_back(layerItem.art, &layerItem);
            }
        std::sort(layerItems.begin(), layerItems.end());
    }
    ItemStyles styles;
    ArtHandle root = LayerGroupOf(layer);
    for (ArtHandle art :
         ArtOfSet([&](hostsdk::ArtSetHandle set) { return sAIArtSet->LayerArtSet(layer, set); })) {
        TestCancel();
        if (ArtTypeOf(art) != hostsdk::kPathArt) continue;
        ArtHandle group = art;
        for (ArtHandle parent = ParentOf(group); parent != nullptr && parent != root; parent = ParentOf(group))
            group = parent;
        hostsdk::HostBlock* items = nullptr;
        int32_t* itemCount = nullptr;
        if (kind == kLayerEntries) {
            auto* entries = static_cast<LayerEntry*>(model.layers);
            for (int32_t i = 0; i < model.layerCount && items == nullptr; ++i)
                if (entries[i].group == group) items = &entries[i].items, itemCount = &entries[i].itemCount;
        } else if (kind == kColorEntries) {
            auto* entries = static_cast<ColorEntry*>(model.colors);
            for (int32_t i = 0; i < model.colorCount && items == nullptr; ++i)
                if (entries[i].group == group) items = &entries[i].items, itemCount = &entries[i].itemCount;
        } else {
            auto* entries = static_cast<TileEntry*>(model.tiles);
            for (int32_t i = 0; i < model.tileCount && items == nullptr; ++i)
                if (entries[i].group == group) items = &entries[i].items, itemCount = &entries[i].itemCount;
        }
        if (items == nullptr) continue;

        PlotArtItem item{};
        item.art = art;
        ItemLook look{};
        RaiseIfError(sAIPathStyle->GetPathStyle(art, &look.style));
        look.style.stroke.width = kWorkingStrokeWidth;
        RaiseIfError(sAIPathStyle->SetPathStyle(art, &look.style));
        const ArtHandle* source = sources != nullptr ? FindSorted(*sources, art) : nullptr;
        const PlotArtItem* const* sourceItem = source != nullptr ? FindSorted(layerItems, *source) : nullptr;
        if (sourceItem != nullptr) {
            item.origLeft = (*sourceItem)->origLeft;
            item.origTop = (*sourceItem)->origTop;
            look.opacity = ItemOpacity(model, **sourceItem);
        } else {
            hostsdk::RealRect bounds{};
            RaiseIfError(sAIArt->GetArtBounds(art, &bounds));
            item.origLeft = bounds.left;
            item.origTop = bounds.top;
            RaiseIfError(sAIBlendStyle->GetOpacity(art, &look.opacity));
        }
        item.styleIndex = styles.PlaceOf(look);
        RaiseIfError(sAIBlendStyle->SetBlendingMode(art, hostsdk::kNormalBlendMode));
        RaiseIfError(AppendToBlockArray(&item, items, sizeof item, *itemCount));
        ++*itemCount;
    }
}

// A group flagged selected while nothing inside it is, taken with all it
// holds: the host selects a group with its members, and a member selected
// inside a group marks it selected in part, which this leaves as it is.
void SelectMembersOfBareSelectedGroups() {
    for (ArtHandle group : ArtOfTypes({hostsdk::kGroupArt}, 1)) {
        if (!sAIArt->ValidArt(group) || ParentOf(group) == nullptr) continue;
        bool holdsSelection = false;
        for (ArtHandle child = FirstChildOf(group); child != nullptr && !holdsSelection; child = NextSiblingOf(child))
            holdsSelection = UserAttrOf(child, hostsdk::kArtSelected) != 0;
        if (!holdsSelection) RaiseIfError(SetAttrOverTree(group, hostsdk::kArtSelected, hostsdk::kArtSelected));
    }
}

}  // namespace

int32_t AnalyzeArtwork() {
    const int32_t code = CatchErrors([] {
        CollectedArtwork& model = Model();
        const int32_t selectedOnly = model.plotSelectionOnly != 0 ? 1 : 0;
        RaiseIfError(UnlockAllArt());
        if (gSettings->dispLayerOnly == 0) RaiseIfError(ShowAllLayers());

        if (selectedOnly != 0) SelectMembersOfBareSelectedGroups();
        RaiseIfError(ExpandSelectionToPlainArt(selectedOnly));
        RaiseIfError(SplitFillStrokeAndFlattenClipGroups(selectedOnly, ClippedStrokes::kAsLines));

        gRun = RunFlags{gSettings->openPath != 0, gSettings->lineWidth != 0, gSettings->otherCheck != 0};

        model.layerCount = 0;
        model.colorCount = 0;
        RaiseIfError(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceBelowAll, &model.layerCopyLayer));
        RaiseIfError(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceBelowAll, &model.colorCopyLayer));

        BeginProgress();
        SetProgressText(Localize("<kDataAnalyzeProgressMsg>"));
        Progress(0);
        ResetCornerMarkPairs();
        LayerPass();
        Progress(1);
        ResetCornerMarkPairs();
        CopySources sources = ColorPass();
        Progress(2);
        RaiseIfError(CollectEntryItems(kLayerEntries));
        Progress(3);
        CollectItems(kColorEntries, &sources);
        Progress(4);
        CrossLinkItems(std::move(sources));
        Progress(5);
        RaiseIfError(DeselectAll());
    });
    EndProgress();
    return code;
}

int32_t CollectEntryItems(int32_t kind) {
    return CatchErrors([&] { CollectItems(kind, nullptr); });
}

int32_t FreeLayerEntries() {
    CollectedArtwork& model = Model();
    return FreeEntries<LayerEntry>(&model.layers, &model.layerCount, &model.savedLayers, &model.layerCopyLayer);
}

int32_t FreeColorEntries() {
    CollectedArtwork& model = Model();
    return FreeEntries<ColorEntry>(&model.colors, &model.colorCount, &model.savedColors, &model.colorCopyLayer);
}

int32_t FreeCollectedArtwork() {
    const int32_t layers = FreeLayerEntries();
    const int32_t colors = FreeColorEntries();
    const int32_t tiles = FreeTileEntries();
    CollectedArtwork& model = Model();
    const int32_t styles = FreeBlock(model.itemStyles);
    model.itemStyles = nullptr;
    model.itemStyleCount = 0;
    return layers != 0 ? layers : colors != 0 ? colors : tiles != 0 ? tiles : styles;
}

void PlotBounds(hostsdk::RealRect* bounds) {
    *bounds = hostsdk::RealRect{0, 0, 0, 0};
    const CollectedArtwork& model = Model();
    bool any = false;
    switch (gSettings->separation) {
        case 1: UniteEntryGroups<LayerEntry>(model.layers, model.layerCount, bounds, &any); break;
        case 0: UniteEntryGroups<ColorEntry>(model.colors, model.colorCount, bounds, &any); break;
        case 2: {
            if (model.currentTile != -1) {
                TileBoundsWithMarks(model.currentTile, bounds);
                break;
            }
            const auto* tiles = static_cast<const TileEntry*>(model.tiles);
            const bool sideways = gSettings->rotation == 90 || gSettings->rotation == 270;
            float width = 0, height = 0;
            for (int32_t i = 0; i < model.tileCount && tiles != nullptr; ++i) {
                if (tiles[i].included == 0) continue;
                hostsdk::RealRect r{};
                TileBoundsWithMarks(i, &r);
                const float w = r.right - r.left, h = r.top - r.bottom;
                if (sideways) {
                    width += w;
                    height = std::max(height, h);
                } else {
                    height += h;
                    width = std::max(width, w);
                }
                any = true;
            }
            if (any) *bounds = hostsdk::RealRect{0, height, width, 0};
            break;
        }
        default: break;
    }
}

}  // namespace plexant
