// "AI Pathfinder Suite": the host's unite, trim, merge and trap effects, done
// for real on the fill regions of paths and compound paths (region_geometry.h).
// The other nine effects of the record answer kPathfinderEffectNotServed.
//
// What the effects define, as the host's own would:
// - Operands: the arts of the record's art list, or else the selected art;
//   a path inside a compound path stands for its compound path, a group for
//   every path and compound path inside it. They are taken front to back,
//   looked for under the deepest art that holds every listed one.
// - Regions: each operand's fill region by its own fill rule (open paths
//   whose ends meet count as closed; other open paths
//   closed by a straight line); between operands regions add up (non-zero).
// - Unite: one result of the union of every operand, with the style of the
//   frontmost operand and the tags of all (the frontmost's where two carry
//   the same tag), placed where the frontmost was.
// - Trim: from front to back each closed filled operand keeps what the
//   operands in front of it leave visible; an open filled path keeps the
//   pieces of its line outside them. Unfilled operands take no part and are
//   left as they are. Results lose their stroke, keep their fill and tags,
//   and replace their source in its place (no wrapping group); a source with
//   nothing visible is disposed.
// - Merge: trim, then the visible pieces of equal fill colour (the rules of
//   the plot engine's colour test) are united; each connected piece is one
//   result, styled and placed as its frontmost source, carrying the tags of
//   all its sources. Every operand inside clip groups is first cut to what
//   the clipping paths of all the clip groups around it leave visible (open
//   filled paths as lines); an unfilled one there is cut as the line its
//   stroke follows, keeping its style, and stays as it is when nothing of it
//   lies outside. The clipping paths among the operands are disposed, and
//   their groups are no longer clipped.
// - Trap: for each pair of fill colours in contact, the band where the
//   lighter colour's region grown by the trap thickness lies over the darker
//   (the other way round with trapReverse) becomes a new path filled with the
//   lighter colour, placed above the frontmost operand. The operands stay.
//   A height/width ratio other than 1 is kBadParameterError.
// - Results are selected; operands left in place keep their selection.
//   Everything is computed before the document changes, so an error leaves it
//   as it was.
//
// Divisions: operands and their fill regions; results placed and sources
// replaced; fills compared; the effects (Unite; Trim and the visible pieces;
// Merge; Trap); the suite's prologue and record.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include "host/document/art_handles.h"
#include "host/document/document.h"
#include "host/runtime/host_state.h"
#include "parallel.h"
#include "region_geometry.h"
#include "room.h"

namespace standin {
namespace {

using hostsdk::HostError;
using hostsdk::kBadParameterError;
using hostsdk::kNoError;
namespace geo = geometry;

using geo::kNoArea;

// ---- Operands and their fill regions -------------------------------------------

// Pieces of one fill united at a time before their unions are (see Merge).
constexpr size_t kPiecesPerRun = 32;
constexpr double kCoverForRuns = 8;

struct Operand {
    ArtId art = 0;
    bool filled = false;
    bool open = false;                 // an open path: trimmed as a line
    geo::Rings region;                 // fill region, cut to what the clips around it leave visible
    const geo::Rings* clip = nullptr;  // what the clip groups around it leave visible, if any
};

bool IsShape(const Art* art) {
    return art != nullptr && (art->type == ArtType::Path || art->type == ArtType::CompoundPath);
}

// The fill region of every art, in the list's order; false when one cannot be taken.
bool FillRegions(const Document& doc, const std::vector<ArtId>& arts, std::vector<geo::Rings>* regions) {
    regions->assign(arts.size(), {});
    std::vector<char> taken(arts.size(), 0);
    ForEachIndex(arts.size(), [&](size_t i) { taken[i] = geo::FillRegion(doc, arts[i], &(*regions)[i]); });
    return std::all_of(taken.begin(), taken.end(), [](char t) { return t != 0; });
}

// The art and its ancestors, the top-level layer's group first.
std::vector<ArtId> ChainTo(const Document& doc, ArtId id) {
    std::vector<ArtId> up;
    for (ArtId at = id; at != 0; at = doc.GetArt(at)->parent) up.push_back(at);
    std::reverse(up.begin(), up.end());
    return up;
}

// The operands front to back, each once. Listed arts are looked for only
// under the deepest art that holds them all, so that an effect on one group
// costs that group's size, not the document's.
std::vector<ArtId> OperandArts(const Document& doc, const hostsdk::PathfinderData& data) {
    if (data.artList == nullptr || data.artCount <= 0) return detail::SelectedShapes(doc);
    std::vector<ArtId> listed;  // sorted, each once, to be looked up
    for (int32_t i = 0; i < data.artCount; ++i) {
        const ArtId id = detail::ToId(data.artList[i]);
        const Art* art = doc.GetArt(id);
        if (art != nullptr) listed.push_back(IsShape(art) ? detail::ShapeOf(doc, id) : id);
    }
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    if (listed.empty()) return {};
    std::vector<ArtId> common = ChainTo(doc, listed.front());
    for (ArtId id : listed) {
        const std::vector<ArtId> chain = ChainTo(doc, id);
        size_t n = 0;
        while (n < common.size() && n < chain.size() && common[n] == chain[n]) ++n;
        common.resize(n);
    }
    const auto isListed = [&](ArtId id) { return std::binary_search(listed.begin(), listed.end(), id); };
    std::vector<ArtId> ordered;
    if (common.empty()) {
        // In different layers: the document in paint order, each art taken
        // when it or an art around it is listed.
        for (ArtId id : doc.AllArt()) {
            if (!IsShape(doc.GetArt(id)) || detail::ShapeOf(doc, id) != id) continue;
            for (ArtId at = id; at != 0; at = doc.GetArt(at)->parent) {
                if (isListed(at)) {
                    ordered.push_back(id);
                    break;
                }
            }
        }
        return ordered;
    }
    // Depth first from the deepest art around them all, top first, with
    // whether a listed art lies around each.
    const ArtId top = common.back();
    bool topInside = false;
    for (ArtId at = top; at != 0 && !topInside; at = doc.GetArt(at)->parent) topInside = isListed(at);
    std::vector<std::pair<ArtId, bool>> pending{{top, topInside}};
    while (!pending.empty()) {
        const auto [id, inside] = pending.back();
        pending.pop_back();
        if (IsShape(doc.GetArt(id))) {
            if (inside) ordered.push_back(id);
            continue;
        }
        const std::vector<ArtId> children = doc.Children(id);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(*child, inside || isListed(*child));
    }
    return ordered;
}

bool IsClipGroup(const Art* art) { return art != nullptr && art->type == ArtType::Group && art->clipGroup; }

// The clipping paths of a clip group: its clip-flagged shapes, else its first child.
std::vector<ArtId> ClippingPathsOf(const Document& doc, ArtId group) {
    std::vector<ArtId> out;
    for (ArtId child = doc.FirstChild(group); child != 0; child = doc.NextSibling(child)) {
        const Art* c = doc.GetArt(child);
        if (IsShape(c) && c->style->clip) out.push_back(child);
    }
    if (out.empty() && doc.FirstChild(group) != 0) out.push_back(doc.FirstChild(group));
    return out;
}

// The innermost clip group around the art, 0 when none.
ArtId ClipGroupAround(const Document& doc, ArtId id) {
    for (ArtId up = doc.GetArt(id)->parent; up != 0; up = doc.GetArt(up)->parent) {
        if (IsClipGroup(doc.GetArt(up))) return up;
    }
    return 0;
}

// What each clip group leaves visible: the intersection of its clipping
// paths and those of every clip group around it, taken once per group.
class VisibleThroughClips {
public:
    explicit VisibleThroughClips(const Document& doc) : doc_(doc) {}

    // Null when no clip group lies around the art, or when a clipping path's
    // region cannot be taken (then failed() is true).
    const geo::Rings* Around(ArtId id) {
        const ArtId group = ClipGroupAround(doc_, id);
        return group == 0 ? nullptr : Of(group);
    }
    bool failed() const { return failed_; }

private:
    const geo::Rings* Of(ArtId group) {
        if (auto found = shown_.find(group); found != shown_.end()) return &found->second;
        geo::Rings region;
        bool first = true;
        for (ArtId clipping : ClippingPathsOf(doc_, group)) {
            geo::Rings own;
            if (!geo::FillRegion(doc_, clipping, &own)) {
                failed_ = true;
                return nullptr;
            }
            region = first ? std::move(own) : geo::Intersect(region, own);
            first = false;
        }
        if (const ArtId outer = ClipGroupAround(doc_, group); outer != 0) {
            const geo::Rings* around = Of(outer);
            if (around == nullptr) return nullptr;
            region = geo::Intersect(region, *around);
        }
        return &shown_.emplace(group, std::move(region)).first->second;
    }

    const Document& doc_;
    std::map<ArtId, geo::Rings> shown_;  // map: its nodes stay where they are
    bool failed_ = false;
};

// With clip, each operand is cut to what the clip groups around it leave
// visible, and the clipping paths among the operands are set apart.
HostError MakeOperands(const Document& doc, const std::vector<ArtId>& arts, bool clip, VisibleThroughClips* clips,
                       std::vector<Operand>* out, std::set<ArtId>* clippingPaths) {
    std::vector<geo::Rings> regions;
    if (!FillRegions(doc, arts, &regions)) return kBadParameterError;
    for (size_t k = 0; k < arts.size(); ++k) {
        const ArtId id = arts[k];
        Operand op;
        op.art = id;
        const Art* art = doc.GetArt(id);
        op.filled = art->style->fill;
        // A path whose ends meet encloses its area as a closed one does.
        const bool endsMeet = art->segments.size() >= 2 && art->segments.front().p.h == art->segments.back().p.h &&
                              art->segments.front().p.v == art->segments.back().p.v;
        op.open = art->type == ArtType::Path && !art->closed && !endsMeet;
        op.region = std::move(regions[k]);
        if (clip) {
            if (IsClipGroup(doc.GetArt(art->parent))) {
                const std::vector<ArtId> own = ClippingPathsOf(doc, art->parent);
                if (std::find(own.begin(), own.end(), id) != own.end()) {
                    clippingPaths->insert(id);
                    continue;
                }
            }
            op.clip = clips->Around(id);
            if (clips->failed()) return kBadParameterError;
            if (op.clip != nullptr) op.region = geo::Intersect(op.region, *op.clip);
        }
        out->push_back(std::move(op));
    }
    return kNoError;
}

// ---- Results placed and sources replaced ---------------------------------------

// Tags of every source, the first source's where two carry the same name.
ArtTags TagsOf(const Document& doc, const std::vector<ArtId>& sources) {
    ArtTags tags;
    for (ArtId id : sources) {
        for (const auto& [name, value] : doc.GetArt(id)->tags.get()) tags.emplace(name, value);
    }
    return tags;
}

PathStyle FillOnly(PathStyle style) {
    style.stroke = false;
    style.clip = false;
    return style;
}

// A result waiting to be placed: above `place`, with its sources' style and tags.
struct Result {
    ArtId place = 0;
    PathStyle style;
    ArtTags tags;
    geo::Rings outlines;              // closed results
    std::vector<geo::Polyline> lines;  // open results, one path each
};

HostError CheckFits(const std::vector<Result>& results) {
    for (const Result& r : results) {
        if (!geo::FitsPaths(r.outlines)) return hostsdk::kTooManySegmentsError;
        for (const geo::Polyline& line : r.lines) {
            if (line.points.size() > 32767) return hostsdk::kTooManySegmentsError;
        }
    }
    return kNoError;
}

// Places every result, then disposes the replaced sources and the clipping
// paths of the clip groups that were applied.
HostError Commit(Document& doc, const std::vector<Result>& results, const std::vector<ArtId>& replaced,
                 const std::set<ArtId>& clippingPaths) {
    if (const HostError error = CheckFits(results); error != kNoError) return error;
    for (const Result& r : results) {
        std::vector<ArtId> made;
        if (!r.outlines.empty())
            made.push_back(geo::PlaceRegion(doc, Document::Place::Above, r.place, r.outlines, r.style));
        for (const geo::Polyline& line : r.lines) {
            made.push_back(geo::PlacePolyline(doc, Document::Place::Above, r.place, line, r.style));
        }
        for (ArtId id : made) {
            if (Art* art = doc.GetArt(id)) art->tags.edit() = r.tags;
        }
    }
    for (ArtId clipping : clippingPaths) {
        const ArtId group = doc.GetArt(clipping)->parent;
        if (Art* g = doc.GetArt(group)) g->clipGroup = false;
        doc.DisposeArt(clipping);
    }
    for (ArtId id : replaced) doc.DisposeArt(id);
    return kNoError;
}

// ---- Fills compared ------------------------------------------------------------

// Fill colours as the plot engine compares them.
bool SameFill(const Color& a, const Color& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Color::Kind::Grey: return a.values[0] == b.values[0];
        case Color::Kind::RGB: return std::equal(a.values, a.values + 3, b.values);
        case Color::Kind::Process: return std::equal(a.values, a.values + 4, b.values);
        case Color::Kind::Spot:
            return a.tint == b.tint && a.name == b.name && a.spotRgb == b.spotRgb &&
                   std::equal(a.values, a.values + (a.spotRgb ? 3 : 4), b.values);
        default: return true;
    }
}

// Luminance 0 (black) .. 1 (white) of a fill.
double Lightness(const Color& c) {
    double r = 0.5, g = 0.5, b = 0.5;
    const double* v = c.values;
    const auto complement = [&](double cy, double ma, double ye, double k) {
        r = (1 - cy) * (1 - k);
        g = (1 - ma) * (1 - k);
        b = (1 - ye) * (1 - k);
    };
    switch (c.kind) {
        case Color::Kind::Grey: r = g = b = 1 - v[0]; break;
        case Color::Kind::RGB: r = v[0]; g = v[1]; b = v[2]; break;
        case Color::Kind::Process: complement(v[0], v[1], v[2], v[3]); break;
        case Color::Kind::Spot:
            if (c.spotRgb) {
                r = v[0]; g = v[1]; b = v[2];
            } else {
                complement(v[0], v[1], v[2], v[3]);
            }
            r = 1 - (1 - r) * (1 - c.tint);
            g = 1 - (1 - g) * (1 - c.tint);
            b = 1 - (1 - b) * (1 - c.tint);
            break;
        default: break;
    }
    return 0.3 * r + 0.59 * g + 0.11 * b;
}

// ---- The effects ---------------------------------------------------------------

HostError Unite(Document& doc, const hostsdk::PathfinderData& data) {
    const std::vector<ArtId> arts = OperandArts(doc, data);
    if (arts.empty()) return kNoError;
    std::vector<geo::Rings> regions;
    if (!FillRegions(doc, arts, &regions)) return kBadParameterError;
    geo::Rings all;
    for (const geo::Rings& region : regions) all.insert(all.end(), region.begin(), region.end());
    Result r;
    r.place = arts.front();
    r.style = doc.GetArt(arts.front())->style;
    r.tags = TagsOf(doc, arts);
    r.outlines = geo::Outlines(all);
    return Commit(doc, {r}, arts, {});
}

// Trim's pieces: for each closed filled operand its visible region, for each
// open filled one its visible lines; unfilled ones are left out.
struct Visible {
    const Operand* source = nullptr;
    geo::Rings region;
    std::vector<geo::Polyline> lines;
};

// Each piece is cut by the closed regions in front of it whose boxes meet
// its own, added up non-zero as one clip: the same as cutting by the union
// of everything in front, without building that union. With taggedOnly, a
// closed piece is cut only when its art carries tags, and is otherwise its
// whole region (see Merge).
std::vector<Visible> VisiblePieces(const Document& doc, const std::vector<Operand>& ops, bool taggedOnly,
                                   bool* failed) {
    std::vector<Visible> out;
    std::vector<std::vector<geo::Polyline>> lines(ops.size());
    std::vector<geo::Box> boxes(ops.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        const Operand& op = ops[i];
        if (!op.filled) continue;
        if (!op.open) {
            boxes[i] = geo::BoxOf(op.region);
            continue;
        }
        if (!geo::FlattenArt(doc, op.art, &lines[i])) {
            *failed = true;
            return {};
        }
        if (op.clip != nullptr) lines[i] = geo::ClipLines(lines[i], *op.clip, true);
        for (const geo::Polyline& line : lines[i]) boxes[i].Add(line.points);
    }
    // Which pieces go through the cut: all but the frontmost closed one.
    std::vector<size_t> filled;
    std::vector<char> cut;
    bool anyInFront = false;
    for (size_t i = 0; i < ops.size(); ++i) {
        const Operand& op = ops[i];
        if (!op.filled) continue;
        filled.push_back(i);
        cut.push_back(anyInFront && (!taggedOnly || op.open || !doc.GetArt(op.art)->tags.get().empty()));
        if (!op.open) anyInFront = anyInFront || !op.region.empty();
    }
    // Which closed pieces lie in front of each cut one, then every piece cut at
    // once. Pieces behind the last cut one are in front of none: not indexed.
    geo::BoxIndex front(boxes);
    std::vector<std::vector<size_t>> inFront(filled.size());
    size_t pastLastCut = cut.size();
    while (pastLastCut > 0 && !cut[pastLastCut - 1]) --pastLastCut;
    for (size_t f = 0; f < pastLastCut; ++f) {
        const size_t i = filled[f];
        if (cut[f]) inFront[f] = front.Overlapping(boxes[i]);
        if (!ops[i].open) front.Insert(i);
    }
    out.resize(filled.size());
    ForEachIndex(filled.size(), [&](size_t f) {
        const size_t i = filled[f];
        const Operand& op = ops[i];
        Visible& v = out[f];
        v.source = &op;
        geo::Rings cover;
        for (size_t k : inFront[f]) cover.insert(cover.end(), ops[k].region.begin(), ops[k].region.end());
        if (op.open) {
            v.lines = cut[f] ? geo::ClipLines(lines[i], cover, false) : std::move(lines[i]);
        } else {
            v.region = cut[f] ? geo::Subtract(op.region, cover) : op.region;
        }
    });
    return out;
}

HostError Trim(Document& doc, const hostsdk::PathfinderData& data) {
    std::vector<Operand> ops;
    std::set<ArtId> clipping;
    if (const HostError e = MakeOperands(doc, OperandArts(doc, data), false, nullptr, &ops, &clipping)) return e;
    bool failed = false;
    const std::vector<Visible> pieces = VisiblePieces(doc, ops, false, &failed);
    if (failed) return kBadParameterError;
    std::vector<Result> results;
    std::vector<ArtId> replaced;
    for (const Visible& v : pieces) {
        replaced.push_back(v.source->art);
        Result r;
        r.place = v.source->art;
        r.style = FillOnly(doc.GetArt(v.source->art)->style);
        r.tags = doc.GetArt(v.source->art)->tags.get();
        r.outlines = geo::OutlinesOfUnion(v.region);
        r.lines = v.lines;
        if (!r.outlines.empty() || !r.lines.empty()) results.push_back(std::move(r));
    }
    return Commit(doc, results, replaced, clipping);
}

// For each component of the union of the pieces (given front to back), the
// arts whose pieces cover more than kNoArea of it, front to back. Each
// connected part of a piece lies in one component: the smallest whose outer
// outline has every point of the part's outer outline inside or on it (else,
// for a point the union's rounding moved, the one that has the most).
std::vector<std::vector<ArtId>> SourcesOfComponents(const std::vector<Visible>& pieces,
                                                    const std::vector<size_t>& order,
                                                    const std::vector<geo::Rings>& components) {
    std::vector<geo::Box> boxes(components.size());
    std::vector<double> areas(components.size());
    std::vector<std::unique_ptr<geo::RingLocator>> locators(components.size());
    ForEachIndex(components.size(), [&](size_t c) {
        boxes[c].Add(components[c].front());
        areas[c] = std::fabs(ClipperLib::Area(components[c].front()));
        locators[c] = std::make_unique<geo::RingLocator>(components[c].front());
    });
    geo::BoxIndex index(boxes);
    for (size_t c = 0; c < components.size(); ++c) index.Insert(c);
    // What each piece covers of each component, the pieces at once.
    std::vector<std::map<size_t, double>> coveredBy(order.size());
    ForEachIndex(order.size(), [&](size_t o) {
        std::map<size_t, double>& covered = coveredBy[o];
        for (const geo::Rings& part : geo::ComponentsOfUnion(pieces[order[o]].region)) {
            const geo::Ring& outline = part.front();
            const geo::Box box = geo::BoxOf({outline});
            std::vector<size_t> around = index.Overlapping(box);
            std::stable_sort(around.begin(), around.end(), [&](size_t a, size_t b) { return areas[a] < areas[b]; });
            const auto inOrOn = [&](size_t c) {
                return [&, c](const ClipperLib::IntPoint& q) { return locators[c]->Locate(q) != 0; };
            };
            // A component is left at the part's first point outside it; only
            // when none holds the whole outline are the points counted. The
            // one component around is the part's when any point lies in it.
            size_t best = components.size();
            if (around.size() == 1) {
                if (std::any_of(outline.begin(), outline.end(), inOrOn(around.front()))) best = around.front();
                around.clear();
            }
            for (size_t c : around) {
                if (std::all_of(outline.begin(), outline.end(), inOrOn(c))) {
                    best = c;
                    break;
                }
            }
            if (best == components.size() && !around.empty()) {
                size_t most = 0;
                for (size_t c : around) {
                    const auto within = static_cast<size_t>(std::count_if(outline.begin(), outline.end(), inOrOn(c)));
                    if (within > most) {
                        best = c;
                        most = within;
                    }
                }
            }
            // Outlines run the host's way round, clockwise: their area counts negative.
            if (best < components.size()) covered[best] -= geo::Area(part);
        }
    });
    std::vector<std::vector<ArtId>> sources(components.size());
    for (size_t o = 0; o < order.size(); ++o) {
        for (const auto& [c, area] : coveredBy[o]) {
            if (area > kNoArea) sources[c].push_back(pieces[order[o]].source->art);
        }
    }
    return sources;
}

// Whether every filled operand is closed and all have one fill colour.
bool OneFillOfClosedOperands(const Document& doc, const std::vector<Operand>& ops) {
    const Color* fill = nullptr;
    for (const Operand& op : ops) {
        if (!op.filled) continue;
        if (op.open) return false;
        const Color& c = doc.GetArt(op.art)->style->fillColor;
        if (fill == nullptr) fill = &c;
        else if (!SameFill(c, *fill)) return false;
    }
    return true;
}

// The length of the polylines on the grid, closed ones round to their start.
double LengthOf(const std::vector<geo::Polyline>& lines) {
    double length = 0;
    for (const geo::Polyline& line : lines) {
        const geo::Ring& p = line.points;
        for (size_t k = 1; k < p.size(); ++k)
            length += std::hypot(static_cast<double>(p[k].X - p[k - 1].X), static_cast<double>(p[k].Y - p[k - 1].Y));
        if (line.closed && p.size() >= 2)
            length += std::hypot(static_cast<double>(p.front().X - p.back().X),
                                 static_cast<double>(p.front().Y - p.back().Y));
    }
    return length;
}

// Pieces where one ends where another starts joined into one line: a closed
// outline comes out of the cut opened at its first point.
std::vector<geo::Polyline> Joined(std::vector<geo::Polyline> pieces) {
    for (size_t a = 0; a < pieces.size(); ++a) {
        for (size_t b = 0; b < pieces.size(); ++b) {
            if (a == b || pieces[a].points.empty() || pieces[b].points.empty()) continue;
            if (!(pieces[a].points.back() == pieces[b].points.front())) continue;
            pieces[a].points.insert(pieces[a].points.end(), pieces[b].points.begin() + 1, pieces[b].points.end());
            pieces[b].points.clear();
            b = static_cast<size_t>(-1);  // look again from the start for what follows
        }
    }
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [](const geo::Polyline& p) { return p.points.empty(); }),
                 pieces.end());
    return pieces;
}

// An unfilled operand inside clip groups is cut as the line its stroke
// follows, keeping its style: the pieces inside, in its place. False when it
// cannot be flattened; *whole when nothing of it lies outside (it stays).
bool ClippedLine(const Document& doc, const Operand& op, std::vector<geo::Polyline>* pieces, bool* whole) {
    std::vector<geo::Polyline> lines;
    if (!geo::FlattenArt(doc, op.art, &lines)) return false;
    *pieces = Joined(geo::ClipLines(lines, *op.clip, true));
    // Cutting a line moves nothing but its crossings, by a grid unit at most.
    *whole = LengthOf(*pieces) >= LengthOf(lines) - 2.0 * static_cast<double>(pieces->size() + 1);
    return true;
}

HostError Merge(Document& doc, const hostsdk::PathfinderData& data) {
    std::vector<Operand> ops;
    std::set<ArtId> clipping;
    VisibleThroughClips clips(doc);
    if (const HostError e = MakeOperands(doc, OperandArts(doc, data), true, &clips, &ops, &clipping)) return e;
    // Where every filled operand is closed and of one fill, the union of the
    // visible pieces is that of the whole regions, and the frontmost art
    // with area in a component lies whole in it: only what the pieces of
    // tagged arts behind it cover decides anything the cut changes.
    bool failed = false;
    const std::vector<Visible> pieces = VisiblePieces(doc, ops, OneFillOfClosedOperands(doc, ops), &failed);
    if (failed) return kBadParameterError;
    std::vector<Result> results;
    std::vector<ArtId> replaced;
    std::vector<bool> done(pieces.size(), false);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (done[i]) continue;
        const Art* first = doc.GetArt(pieces[i].source->art);
        replaced.push_back(pieces[i].source->art);
        if (pieces[i].source->open) {
            Result r{pieces[i].source->art, FillOnly(first->style), first->tags.get(), {}, pieces[i].lines};
            if (!r.lines.empty()) results.push_back(std::move(r));
            continue;
        }
        // Every closed piece of the same fill colour, front to back.
        std::vector<size_t> colour{i};
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            if (done[j] || pieces[j].source->open) continue;
            if (SameFill(doc.GetArt(pieces[j].source->art)->style->fillColor, first->style->fillColor)) {
                colour.push_back(j);
                done[j] = true;
                replaced.push_back(pieces[j].source->art);
            }
        }
        // The union taken by runs of pieces next to one another in paint
        // order, then by runs of those unions, and so on: neighbours (the
        // side faces of one outline) overlap most, and each run's union has
        // far fewer rings and crossings than its pieces, where one union of
        // every piece meets every crossing of every long face. Only where
        // the pieces' boxes cover the box of all many times over: scattered
        // pieces gain nothing from it, and take the one union.
        std::vector<geo::Rings> level;
        geo::Box all;
        double boxes = 0;
        for (size_t k : colour) {
            level.push_back(pieces[k].region);
            const geo::Box b = geo::BoxOf(pieces[k].region);
            if (b.Empty()) continue;
            all.Add(b);
            boxes += std::fabs(static_cast<double>(b.right - b.left) * static_cast<double>(b.bottom - b.top));
        }
        const bool runs = !all.Empty() && boxes > kCoverForRuns * std::fabs(static_cast<double>(all.right - all.left) *
                                                     static_cast<double>(all.bottom - all.top));
        if (!runs) {
            geo::Rings every;
            for (const geo::Rings& r : level) every.insert(every.end(), r.begin(), r.end());
            level = {geo::UniteMany(every)};
        }
        while (level.size() > 1) {
            std::vector<geo::Rings> next((level.size() + kPiecesPerRun - 1) / kPiecesPerRun);
            ForEachIndex(next.size(), [&](size_t r) {
                geo::Rings run;
                for (size_t k = r * kPiecesPerRun; k < std::min(level.size(), (r + 1) * kPiecesPerRun); ++k)
                    run.insert(run.end(), level[k].begin(), level[k].end());
                next[r] = geo::UniteMany(run);
            });
            level = std::move(next);
        }
        // Where runs were united first, the rounding of their crossings
        // leaves slivers of a few grid units between them: none is kept.
        geo::Rings& united = level.front();
        if (runs && colour.size() > kPiecesPerRun) {
            const double least = kNoArea * geo::kGridPerPoint * geo::kGridPerPoint;
            united.erase(std::remove_if(united.begin(), united.end(),
                                        [&](const geo::Ring& r) { return std::fabs(ClipperLib::Area(r)) < least; }),
                         united.end());
        }
        // One result per connected piece: an outer outline with its holes.
        const std::vector<geo::Rings> components = geo::ComponentsOfUnion(united);
        const std::vector<std::vector<ArtId>> found = SourcesOfComponents(pieces, colour, components);
        for (size_t c = 0; c < components.size(); ++c) {
            const geo::Rings& component = components[c];
            std::vector<ArtId> sources = found[c];
            if (sources.empty()) sources.push_back(pieces[colour.front()].source->art);
            const Art* front = doc.GetArt(sources.front());
            results.push_back(Result{sources.front(), FillOnly(front->style), TagsOf(doc, sources), component, {}});
        }
    }
    for (const Operand& op : ops) {
        if (op.filled || op.clip == nullptr) continue;
        std::vector<geo::Polyline> pieces;
        bool whole = false;
        if (!ClippedLine(doc, op, &pieces, &whole)) return kBadParameterError;
        if (whole) continue;
        replaced.push_back(op.art);
        const Art* art = doc.GetArt(op.art);
        Result r;
        r.place = op.art;
        r.style = art->style;
        r.tags = art->tags.get();
        r.lines = std::move(pieces);
        if (!r.lines.empty()) results.push_back(std::move(r));
    }
    return Commit(doc, results, replaced, clipping);
}

HostError Trap(Document& doc, const hostsdk::PathfinderData& data) {
    if (data.trapAspect != 1.0f) return kBadParameterError;
    if (!(data.trapThickness >= 0) || !std::isfinite(data.trapThickness)) return kBadParameterError;
    std::vector<Operand> ops;
    std::set<ArtId> clipping;
    const std::vector<ArtId> arts = OperandArts(doc, data);
    if (const HostError e = MakeOperands(doc, arts, false, nullptr, &ops, &clipping)) return e;
    // The operands' regions by fill colour, in the order colours first occur.
    struct ColourRegion {
        Color color;
        geo::Rings region;
    };
    std::vector<ColourRegion> colours;
    for (const Operand& op : ops) {
        if (!op.filled || op.open) continue;
        const Color& fill = doc.GetArt(op.art)->style->fillColor;
        auto it = std::find_if(colours.begin(), colours.end(),
                               [&](const ColourRegion& c) { return SameFill(c.color, fill); });
        if (it == colours.end()) {
            colours.push_back(ColourRegion{fill, op.region});
        } else {
            it->region.insert(it->region.end(), op.region.begin(), op.region.end());
        }
    }
    // Each colour's regions added up non-zero, united at once.
    ForEachIndexLargestFirst(
        colours.size(), [&](size_t c) { return colours[c].region.size(); },
        [&](size_t c) { colours[c].region = geo::UniteMany(colours[c].region); });
    // Every pair of colours, the spreading one first.
    struct Pair {
        size_t spread, under;
    };
    std::vector<Pair> pairs;
    std::vector<char> spreads(colours.size(), 0);
    for (size_t i = 0; i < colours.size(); ++i) {
        for (size_t j = i + 1; j < colours.size(); ++j) {
            // Equal lightness: the colour met first counts as the lighter.
            const bool iLighter = Lightness(colours[i].color) >= Lightness(colours[j].color);
            const bool iSpreads = iLighter != (data.trapReverse != 0);
            pairs.push_back(iSpreads ? Pair{i, j} : Pair{j, i});
            spreads[pairs.back().spread] = 1;
        }
    }
    // Each spreading colour's region grown by the trap thickness.
    std::vector<geo::Rings> grown(colours.size());
    ForEachIndex(colours.size(), [&](size_t c) {
        if (spreads[c]) grown[c] = geo::OffsetRegion(colours[c].region, data.trapThickness, LineJoin::Round, 4);
    });
    // The covered colour's pieces first: each is met by the grown rings
    // cut to its box, where the grown region is one crowded group.
    std::vector<geo::Rings> bands(pairs.size());
    ForEachIndex(pairs.size(), [&](size_t p) {
        const Pair& pair = pairs[p];
        bands[p] =
            geo::Subtract(geo::Intersect(colours[pair.under].region, grown[pair.spread]), colours[pair.spread].region);
        if (geo::Area(bands[p]) <= kNoArea) bands[p].clear();
        else bands[p] = geo::OutlinesOfUnion(bands[p]);
    });
    std::vector<Result> results;
    for (size_t p = 0; p < pairs.size(); ++p) {
        if (bands[p].empty()) continue;
        Result r;
        r.place = arts.front();
        r.style.fill = true;
        r.style.fillColor = colours[pairs[p].spread].color;
        r.style.stroke = false;
        r.outlines = std::move(bands[p]);
        results.push_back(std::move(r));
    }
    return Commit(doc, results, {}, {});
}

// Runs one effect with the suite's prologue and failure rules.
HostError Run(const char* name, hostsdk::PathfinderData* data,
              HostError (*effect)(Document&, const hostsdk::PathfinderData&)) {
    STANDIN_ENTER(name);
    if (data == nullptr || data->artCount < 0 || (data->artCount > 0 && data->artList == nullptr)) {
        return kBadParameterError;
    }
    try {
        return effect(CurrentDocument(), *data);
    } catch (const std::bad_alloc&) {
        return hostsdk::kOutOfMemoryError;
    } catch (const ClipperLib::clipperException&) {
        return kBadParameterError;  // coordinates outside the grid's range
    }
}

// ---- The suite's prologue and record -------------------------------------------

HostError DoUnite(hostsdk::PathfinderData* data, hostsdk::MessageData*) {
    return Run("AI Pathfinder Suite.DoUniteEffect", data, Unite);
}
HostError DoTrim(hostsdk::PathfinderData* data, hostsdk::MessageData*) {
    return Run("AI Pathfinder Suite.DoTrimEffect", data, Trim);
}
HostError DoMerge(hostsdk::PathfinderData* data, hostsdk::MessageData*) {
    return Run("AI Pathfinder Suite.DoMergeEffect", data, Merge);
}
HostError DoTrap(hostsdk::PathfinderData* data, hostsdk::MessageData*) {
    return Run("AI Pathfinder Suite.DoTrapEffect", data, Trap);
}
HostError NotServed(hostsdk::PathfinderData*, hostsdk::MessageData*) { return kPathfinderEffectNotServed; }

constexpr hostsdk::AIPathfinderSuite kPathfinderSuite{DoUnite,   NotServed, NotServed, NotServed, NotServed,
                                                      NotServed, NotServed, DoTrim,    DoMerge,   NotServed,
                                                      NotServed, NotServed, DoTrap};

}  // namespace

namespace detail {
const hostsdk::AIPathfinderSuite* PathfinderSuiteRecord() { return &kPathfinderSuite; }
}  // namespace detail

}  // namespace standin
