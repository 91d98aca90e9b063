// The host's own plug-ins that other plug-ins drive by their menu items: the
// outline-stroke command and the knife. Each is a made-up plug-in reference
// with a main entry that the interface suite sends its messages to, and a
// menu item the host installs at every reset.
//
// Outline stroke ("OffsetPath v22" on hosts 14 and later, "OffsetPath2"
// before), on ("AI Menu", "AI Go"): every selected path or compound path
// with a painted stroke of some width is replaced, in its place, by the
// region its stroke covers (its caps, joins, miter limit and dashes) filled
// with the stroke's colour and overprint, carrying the source's tags. A
// source that is also filled becomes a group of a fill-only copy of it below
// the outline. Results are selected; unstroked art is left as it is.
//
// Knife ("Knife Tool2"), on ("AI Menu", "AI Go"): the first selected closed
// path is the cutter. Every path and compound path below it in paint order
// that the user could edit (shown, unlocked, on a visible, unlocked layer)
// and that overlaps the cutter's region is divided along the cutter: closed
// art into the part inside and the part outside, each connected piece one
// path (a compound path where it has holes), open paths into their line
// pieces; a piece without area (a sliver along the cutter's edge, thinner on
// average than the 0.001 pt the geometry holds) is no piece and is dropped.
// Pieces keep the source's style, tags and parent, take its place,
// and are selected; so is art lying wholly inside the cutter. The cutter is
// disposed when it divided something, else it stays selected. The answer is
// 0; no cutter does nothing.
#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "host/dialogs/room.h"
#include "host/document/art_handles.h"
#include "host/document/document.h"
#include "host/geometry/parallel.h"
#include "host/geometry/region_geometry.h"
#include "host/runtime/host_state.h"
#include "room.h"

namespace standin {
namespace {

using hostsdk::HostError;
using hostsdk::kBadParameterError;
using hostsdk::kNoError;
namespace geo = geometry;

using geo::kNoArea;
// A region thinner than this on average (pt) is nothing either: the
// geometry's results hold 0.001 pt.
constexpr double kNoWidth = 0.001;
// The host's menu its own plug-ins' items stand in.
constexpr const char* kHostPluginMenu = "Object Path";

char gOutlineAnchor, gKnifeAnchor;
const char* OutlineItemFor(int32_t hostMajor) { return hostMajor >= 14 ? "OffsetPath v22" : "OffsetPath2"; }
hostsdk::PluginRef OutlineRef() { return reinterpret_cast<hostsdk::PluginRef>(&gOutlineAnchor); }
hostsdk::PluginRef KnifeRef() { return reinterpret_cast<hostsdk::PluginRef>(&gKnifeAnchor); }

struct Faults {
    std::map<std::string, HostError> answers;  // by menu item
    std::string knifeDeletesLayer;             // title; empty: none
    bool knifeRemoved = false;
    bool knifeKeepsSlivers = false;
};
Faults& TheFaults() {
    static Faults faults;
    return faults;
}

bool IsGo(const char* caller, const char* selector) {
    return caller != nullptr && selector != nullptr && std::string(caller) == hostsdk::kCallerMenu &&
           std::string(selector) == hostsdk::kSelectorGo;
}

void SelectTree(Document& doc, ArtId id) {
    doc.GetArt(id)->attributes |= kArtSelected;
    for (ArtId child = doc.FirstChild(id); child != 0; child = doc.NextSibling(child)) SelectTree(doc, child);
}

// ---- Outline stroke ---------------------------------------------------------------

struct StrokeOutline {
    ArtId source;
    geo::Rings outlines;
};

HostError OutlineStrokes(Document& doc) {
    std::vector<StrokeOutline> work;
    for (ArtId id : detail::SelectedShapes(doc)) {
        const Art* art = doc.GetArt(id);
        if (art->style->stroke && art->style->strokeWidth > 0) work.push_back(StrokeOutline{id, {}});
    }
    // Every outline is made before the document changes; the first failure in
    // selection order is the answer.
    std::vector<HostError> errors(work.size(), kNoError);
    const Document& source = doc;
    ForEachIndex(work.size(), [&](size_t k) {
        StrokeOutline& o = work[k];
        std::vector<geo::Polyline> lines;
        if (!geo::FlattenArt(source, o.source, &lines)) {
            errors[k] = kBadParameterError;
            return;
        }
        o.outlines = geo::OutlinesOfUnion(geo::StrokeRegion(lines, geo::StrokeShapeOf(source.GetArt(o.source)->style)));
        if (!geo::FitsPaths(o.outlines)) errors[k] = hostsdk::kTooManySegmentsError;
    });
    for (const HostError error : errors) {
        if (error != kNoError) return error;
    }
    for (const StrokeOutline& o : work) {
        const Art source = *doc.GetArt(o.source);
        PathStyle style = source.style;
        style.fill = true;
        style.fillColor = source.style->strokeColor;
        style.fillOverprint = source.style->strokeOverprint;
        style.stroke = false;
        style.evenOdd = false;
        ArtId place = o.source;
        Document::Place where = Document::Place::Above;
        if (source.style->fill) {
            // A group of the fill below the outline, where the path was.
            const ArtId group = doc.NewArtAt(ArtType::Group, Document::Place::Above, o.source);
            if (group == 0) return kBadParameterError;
            const ArtId fill = doc.DuplicateArt(o.source, Document::Place::InsideOnTop, group);
            if (fill == 0) return kBadParameterError;
            doc.GetArt(fill)->style.edit().stroke = false;
            SelectTree(doc, group);
            place = group;
            where = Document::Place::InsideOnTop;
        }
        if (!o.outlines.empty()) {
            const ArtId outline = geo::PlaceRegion(doc, where, place, o.outlines, style);
            if (outline == 0) return kBadParameterError;
            doc.GetArt(outline)->tags = source.tags;
            SelectTree(doc, outline);
        }
        doc.DisposeArt(o.source);
    }
    return kNoError;
}

// ---- Knife ----------------------------------------------------------------------------

// The connected pieces of the region that have area: more than kNoArea, and
// on average (twice the area over the length of the outlines) at least
// kNoWidth wide. A cut along an edge of the art leaves slivers that are neither.
std::vector<geo::Rings> PiecesWithArea(const geo::Rings& region) {
    std::vector<geo::Rings> kept;
    for (geo::Rings& piece : geo::ComponentsOfUnion(region)) {
        const double area = std::fabs(geo::Area(piece));
        double length = 0;
        for (const geo::Ring& ring : piece) {
            for (size_t i = 0; i < ring.size(); ++i) {
                const Point a = geo::FromGrid(ring[i]), b = geo::FromGrid(ring[(i + 1) % ring.size()]);
                length += std::hypot(b.h - a.h, b.v - a.v);
            }
        }
        const bool sliver = 2 * area < kNoWidth * length && !TheFaults().knifeKeepsSlivers;
        if (area > kNoArea && !sliver) kept.push_back(std::move(piece));
    }
    return kept;
}

struct Division {
    ArtId target;
    std::vector<geo::Rings> pieces;       // closed art
    std::vector<geo::Polyline> lines;     // open art
    bool divided = false;                 // else it lies wholly inside the cutter
};

HostError Cut(Document& doc) {
    ArtId cutter = 0;
    for (ArtId id : detail::SelectedShapes(doc)) {
        const Art* art = doc.GetArt(id);
        if (art->type == ArtType::Path && art->closed) {
            cutter = id;
            break;
        }
    }
    if (cutter == 0) return kNoError;
    geo::Rings blade;
    if (!geo::FillRegion(doc, cutter, &blade)) return kBadParameterError;
    std::vector<Division> work;
    std::set<ArtId> seen;
    for (ArtId id : doc.AllArt()) {
        const ArtId unit = detail::ShapeOf(doc, id);
        if (unit == 0 || unit == cutter || !seen.insert(unit).second || !detail::UserCanEdit(doc, unit) ||
            detail::ArtOrder(doc, unit, cutter) != hostsdk::kArtOrderBefore) {
            continue;
        }
        Division d{unit, {}, {}, false};
        const Art* target = doc.GetArt(unit);
        if (target->type == ArtType::Path && !target->closed) {
            std::vector<geo::Polyline> lines;
            if (!geo::FlattenArt(doc, unit, &lines)) return kBadParameterError;
            std::vector<geo::Polyline> inside = geo::ClipLines(lines, blade, true);
            std::vector<geo::Polyline> outside = geo::ClipLines(lines, blade, false);
            if (inside.empty()) continue;
            d.divided = !outside.empty();
            d.lines = std::move(inside);
            d.lines.insert(d.lines.end(), outside.begin(), outside.end());
        } else {
            geo::Rings region;
            if (!geo::FillRegion(doc, unit, &region)) return kBadParameterError;
            d.pieces = PiecesWithArea(geo::Intersect(region, blade));
            if (d.pieces.empty()) continue;
            std::vector<geo::Rings> outside = PiecesWithArea(geo::Subtract(region, blade));
            d.divided = !outside.empty();
            for (geo::Rings& piece : outside) d.pieces.push_back(std::move(piece));
        }
        for (const geo::Rings& piece : d.pieces) {
            if (!geo::FitsPaths(piece)) return hostsdk::kTooManySegmentsError;
        }
        work.push_back(std::move(d));
    }
    bool dividedAny = false;
    for (const Division& d : work) {
        if (!d.divided) {
            SelectTree(doc, d.target);
            continue;
        }
        dividedAny = true;
        const Art source = *doc.GetArt(d.target);
        std::vector<ArtId> made;
        for (const geo::Rings& piece : d.pieces) {
            made.push_back(geo::PlaceRegion(doc, Document::Place::Above, d.target, piece, source.style));
        }
        for (const geo::Polyline& line : d.lines) {
            made.push_back(geo::PlacePolyline(doc, Document::Place::Above, d.target, line, source.style));
        }
        for (ArtId id : made) {
            if (Art* piece = doc.GetArt(id)) piece->tags = source.tags;
        }
        doc.DisposeArt(d.target);
    }
    if (dividedAny) doc.DisposeArt(cutter);
    return kNoError;
}

// ---- Entries ---------------------------------------------------------------------------

HostError Guarded(HostError (*work)(Document&)) {
    try {
        return work(CurrentDocument());
    } catch (const std::bad_alloc&) {
        return hostsdk::kOutOfMemoryError;
    } catch (const ClipperLib::clipperException&) {
        return kBadParameterError;  // coordinates outside the grid's range
    }
}

int32_t OutlineMain(const char* caller, const char* selector, void*) noexcept {
    if (!IsGo(caller, selector)) return kNoError;
    const auto fault = TheFaults().answers.find(OutlineStrokeMenuItem());
    if (fault != TheFaults().answers.end()) return fault->second;
    return Guarded(OutlineStrokes);
}

int32_t KnifeMain(const char* caller, const char* selector, void*) noexcept {
    if (!IsGo(caller, selector)) return kNoError;
    Faults& faults = TheFaults();
    const auto fault = faults.answers.find(kKnifeMenuItem);
    if (fault != faults.answers.end()) return fault->second;
    if (!faults.knifeDeletesLayer.empty()) {
        Document& doc = CurrentDocument();
        if (const LayerId layer = doc.FindLayer(faults.knifeDeletesLayer)) doc.DisposeLayer(layer);
    }
    return Guarded(Cut);
}

}  // namespace

namespace detail {

void InstallHostPlugins(HostState& state) {
    state.pluginMains[OutlineRef()] = OutlineMain;
    state.pluginMains[KnifeRef()] = KnifeMain;
    RemoveHostMenuItems(OutlineRef());
    RemoveHostMenuItems(KnifeRef());
    AddHostMenuItem(OutlineRef(), OutlineItemFor(state.hostMajor), kHostPluginMenu);
    if (!TheFaults().knifeRemoved) AddHostMenuItem(KnifeRef(), kKnifeMenuItem, kHostPluginMenu);
}

void ResetHostPlugins() { TheFaults() = Faults{}; }

}  // namespace detail

const char* OutlineStrokeMenuItem() { return OutlineItemFor(HostMajorVersion()); }

void FailHostPlugin(const char* menuItem, hostsdk::HostError code) {
    if (menuItem == nullptr) return;
    if (code == kNoError) {
        TheFaults().answers.erase(menuItem);
    } else {
        TheFaults().answers[menuItem] = code;
    }
}

void KnifeDeletesLayer(const std::string& title) { TheFaults().knifeDeletesLayer = title; }

void KnifeKeepsSlivers(bool keep) { TheFaults().knifeKeepsSlivers = keep; }

void RemoveKnife() {
    TheFaults().knifeRemoved = true;
    detail::RemoveHostMenuItems(KnifeRef());
}

}  // namespace standin
