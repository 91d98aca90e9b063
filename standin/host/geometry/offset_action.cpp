// The host's offset-path action "ai_plugin_offset", done for real on the
// current document's selection: the region every selected path and compound
// path fills is offset with exact joins (region_geometry.h), and each offset
// region comes back as new closed polyline art placed directly below its
// source.
//
// What the action defines, as the host's own action would:
// - Parameters: 'ofst' the distance in points (positive grows the region),
//   'mitr' the miter limit (the miter's length over the distance; a corner
//   whose miter would be longer is beveled), 'jntp' the join (0 round,
//   1 bevel, 2 miter). All three must be present and finite; any other join
//   is kBadParameterError.
// - Units: every selected path that is not inside a compound path is one
//   unit, and so is every compound path of which the compound itself or any
//   member is selected. Selected groups alone contribute nothing.
// - Regions: by the unit's fill rule (even-odd, or non-zero winding). An open
//   path counts as closed by a straight line from its last anchor to its
//   first, the way its fill is drawn; a path that encloses no area (a
//   straight line, a single anchor) gives no result.
// - Results: a path whose offset region has one outline gives one path; a
//   path whose region splits into several outlines, and every compound path,
//   give one compound path holding every outline (each outer outline followed
//   by its holes). A region offset past nothing gives no result. Outlines
//   run the host's way: outer ones clockwise, holes counter-clockwise. Every
//   anchor is a corner without handles.
// - Placement: the result goes directly below its source, in the same
//   layer, with the source's path style, no tags, and selected (a compound
//   result with all its members). Sources are left exactly as they are.
// - Limits: an outline of more anchors than a path can count (32767) is
//   kTooManySegmentsError; coordinates outside the grid's range are
//   kBadParameterError. On any error the document is left unchanged.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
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

constexpr int32_t kJoinRound = 0;
constexpr int32_t kJoinBevel = 1;
constexpr int32_t kJoinMiter = 2;

struct OffsetRequest {
    double distance = 0;    // pt, positive outward
    double miterLimit = 4;  // the miter's length over the distance
    LineJoin join = LineJoin::Round;
};

const hostsdk::ActionValue* FindValue(const hostsdk::ActionParameters& parameters, int32_t key) {
    const int32_t count = std::clamp<int32_t>(parameters.count, 0, 8);
    for (int32_t i = 0; i < count; ++i) {
        if (static_cast<int32_t>(parameters.values[i].key) == key) return &parameters.values[i];
    }
    return nullptr;
}

std::optional<double> NumberOf(const hostsdk::ActionValue* value) {
    if (value == nullptr) return std::nullopt;
    if (value->type == hostsdk::kActionRealValue) return value->real;
    if (value->type == hostsdk::kActionIntegerValue) return static_cast<double>(value->integer);
    return std::nullopt;
}

HostError ReadRequest(const hostsdk::ActionParameters* parameters, OffsetRequest* request) {
    if (parameters == nullptr) return kBadParameterError;
    const std::optional<double> distance = NumberOf(FindValue(*parameters, hostsdk::FourCC("ofst")));
    const std::optional<double> miter = NumberOf(FindValue(*parameters, hostsdk::FourCC("mitr")));
    const std::optional<double> join = NumberOf(FindValue(*parameters, hostsdk::FourCC("jntp")));
    if (!distance || !miter || !join) return kBadParameterError;
    if (!std::isfinite(*distance) || std::fabs(*distance) > geo::kMaxCoordinate) return kBadParameterError;
    if (!std::isfinite(*miter) || *miter < 0) return kBadParameterError;
    request->distance = *distance;
    request->miterLimit = *miter;
    if (*join == kJoinRound) {
        request->join = LineJoin::Round;
    } else if (*join == kJoinBevel) {
        request->join = LineJoin::Bevel;
    } else if (*join == kJoinMiter) {
        request->join = LineJoin::Miter;
    } else {
        return kBadParameterError;
    }
    return kNoError;
}

// One selected unit and what its offset gives.
struct Unit {
    ArtId source = 0;
    bool compound = false;
    geo::Rings outlines;  // outer then its holes, host directions
};

HostError OffsetUnit(const Document& doc, const OffsetRequest& request, Unit* unit) {
    geo::Rings region;
    if (!geo::FillRegion(doc, unit->source, &region)) return kBadParameterError;
    if (region.empty()) return kNoError;
    unit->outlines =
        geo::OutlinesOfUnion(geo::OffsetRegion(region, request.distance, request.join, request.miterLimit));
    return geo::FitsPaths(unit->outlines) ? kNoError : hostsdk::kTooManySegmentsError;
}

// The selected units in walk order, each once.
std::vector<Unit> SelectedUnits(const Document& doc) {
    std::vector<Unit> units;
    for (ArtId shape : detail::SelectedShapes(doc)) {
        Unit u;
        u.source = shape;
        u.compound = doc.GetArt(shape)->type == ArtType::CompoundPath;
        units.push_back(std::move(u));
    }
    return units;
}

HostError PlaceResult(Document& doc, const Unit& unit) {
    if (unit.outlines.empty()) return kNoError;
    const PathStyle style = doc.GetArt(unit.source)->style;
    return geo::PlaceRegion(doc, Document::Place::Below, unit.source, unit.outlines, style, unit.compound) != 0
               ? kNoError
               : kBadParameterError;
}

}  // namespace

namespace detail {

HostError PlayOffsetAction(const hostsdk::ActionParameters* parameters) {
    OffsetRequest request;
    if (const HostError error = ReadRequest(parameters, &request); error != kNoError) return error;
    Document& doc = CurrentDocument();
    std::vector<Unit> units = SelectedUnits(doc);
    // Everything is computed before the document changes, so that a failure
    // leaves it as it was.
    try {
        std::vector<HostError> errors(units.size(), kNoError);
        const Document& source = doc;
        ForEachIndex(units.size(), [&](size_t k) { errors[k] = OffsetUnit(source, request, &units[k]); });
        for (const HostError error : errors) {
            if (error != kNoError) return error;
        }
    } catch (const std::bad_alloc&) {
        return hostsdk::kOutOfMemoryError;
    } catch (const ClipperLib::clipperException&) {
        return kBadParameterError;  // coordinates outside the grid's range
    }
    for (const Unit& unit : units) {
        if (const HostError error = PlaceResult(doc, unit); error != kNoError) return error;
    }
    return kNoError;
}

}  // namespace detail
}  // namespace standin
