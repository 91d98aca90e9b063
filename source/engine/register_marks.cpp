// Register marks in the collected art: the filter that keeps marks out of
// the plot (tagged marks and printer's corner marks), the corner-mark
// searches, the mark areas and the pattern id.
//
// Divisions: the mark filter; the corner-mark search; mark areas; pattern id.
#include "engine/register_marks.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "art/art_access.h"
#include "art/plot_units.h"
#include "engine/plot_transforms.h"
#include "engine/rects.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;
using hostsdk::RealRect;

// clang-format off
constexpr const char* kRegisterMarkTags[] = {
    "OrventoPlexantTomboTag",
    "OrventoPlexantSquareTomboTag",
    "OrventoPlexantCircleTomboTag",
    "OrventoPlexantSquareSepTomboTag",
    "OrventoPlexantCircleSepTomboTag",
    "OrventoPlexantMidReviseTomboTag",
    "OrventoPlexantTomboIDTag",
    "OrventoPlexantSquareTomboLinTag",
    "OrventoPlexantCircleTomboLinTag",
    "OrventoPlexantTomboRoundTag",
};
// clang-format on


// The corner-mark pair matcher's state, kept from one call to the next: the
// sibling of the last art judged, and whether it is the second path of a
// pair already decided.
hostsdk::ArtHandle gCornerPairSibling = nullptr;
bool gCornerPairPending = false;

hostsdk::ArtHandle NextSibling(hostsdk::ArtHandle art) {
    hostsdk::ArtHandle sibling = nullptr;
    if (sAIArt->GetArtSibling(art, &sibling) != hostsdk::kNoError) return nullptr;
    return sibling;
}

hostsdk::ArtHandle PriorSibling(hostsdk::ArtHandle art) {
    hostsdk::ArtHandle parent = nullptr, child = nullptr;
    if (sAIArt->GetArtParent(art, &parent) != hostsdk::kNoError || parent == nullptr) return nullptr;
    if (sAIArt->GetArtFirstChild(parent, &child) != hostsdk::kNoError) return nullptr;
    hostsdk::ArtHandle prior = nullptr;
    while (child != nullptr && child != art) {
        prior = child;
        child = NextSibling(child);
    }
    return child == art ? prior : nullptr;
}

// An open path of 2 or 3 anchors without handles, stroked in the document's
// registration colour and not filled: one line of a printer's crop mark.
bool IsCropMarkLine(hostsdk::ArtHandle art, int16_t* count) {
    int16_t type = hostsdk::kUnknownArt;
    if (sAIArt->GetArtType(art, &type) != hostsdk::kNoError || type != hostsdk::kPathArt) return false;
    hostsdk::PathStyle style{};
    if (sAIPathStyle->GetPathStyle(art, &style) != hostsdk::kNoError) return false;
    if (style.fillPaint || !style.strokePaint || style.stroke.color.kind != hostsdk::kCustomColor) return false;
    hostsdk::CustomColorHandle registration = nullptr;
    if (sAICustomColor->GetRegistrationColor(&registration) != hostsdk::kNoError || registration == nullptr ||
        style.stroke.color.custom.color != registration)
        return false;
    bool closed = true;
    if (sAIPath->GetPathClosed(art, &closed) != hostsdk::kNoError || closed) return false;
    if (sAIPath->GetPathSegmentCount(art, count) != hostsdk::kNoError || (*count != 2 && *count != 3)) return false;
    hostsdk::PathSegment segments[3];
    if (sAIPath->GetPathSegments(art, 0, *count, segments) != hostsdk::kNoError) return false;
    for (int16_t i = 0; i < *count; ++i)
        if (!IsDegenerateSegment(segments[i])) return false;
    return true;
}

// The paths the register-mark search walks: the items of every colour entry
// (by colour) or layer entry (by layer); none for tiles.
template <class Visit>
void ForEachMarkCandidate(Visit&& visit) {
    const CollectedArtwork& c = gSettings->collected;
    auto walk = [&](auto* entries, int count) {
        for (int e = 0; e < count; ++e) {
            const auto* items = static_cast<const PlotArtItem*>(entries[e].items);
            for (int32_t k = 0; k < entries[e].itemCount; ++k) visit(items[k].art);
        }
    };
    if (SeparationIsColor() && c.colors != nullptr) walk(static_cast<const ColorEntry*>(c.colors), c.colorCount);
    if (SeparationIsLayer() && c.layers != nullptr) walk(static_cast<const LayerEntry*>(c.layers), c.layerCount);
}

// The tag's value: false when the art has none; any other failure raised.
// A value longer than the buffer is cut.
bool TagValueOf(ArtHandle art, const char* tag, std::string* value) {
    char text[256] = {};
    const int32_t code = sAITag->GetTag(art, tag, text, sizeof text);
    if (code == hostsdk::kTagNotFoundError) return false;
    RaiseIfError(code);
    *value = text;
    return true;
}

// The mid-revise direction and count of a corner mark's value: "" gives
// 0 and 0, else "direction:count" with direction 0 or 1 and count 2..10.
void ReadMidSeparation(const std::string& value, int16_t* direction, int16_t* count) {
    *direction = *count = 0;
    if (value.empty()) return;
    const size_t colon = value.find(':');
    int d = 0, c = 0;
    if (colon == std::string::npos || !ParseDecimal(value.substr(0, colon), &d) ||
        !ParseDecimal(value.substr(colon + 1), &c) || (d != 0 && d != 1) || c < 2 || c > 10)
        RaiseIfError(TomboInvalid);
    *direction = static_cast<int16_t>(d);
    *count = static_cast<int16_t>(c);
}

RealPoint CentreOf(ArtHandle art) {
    RealRect b{};
    RaiseIfError(sAIArt->GetArtBounds(art, &b));
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

void UnitePoint(RealRect* rect, const RealPoint& point, bool first) {
    const RealRect at{point.h, point.v, point.h, point.v};
    if (first) *rect = at;
    else UniteRect(rect, at);
}

// Marks on one point or one line span no sheet: the plotter would get zero distances.
void RequireArea(const RealRect& rect) {
    if (!(rect.right - rect.left > 0) || !(rect.top - rect.bottom > 0)) RaiseIfError(TomboInvalid);
}

// Calls visit for the items of every layer entry, whatever the separation.
template <class Visit>
void ForEachLayerItem(Visit&& visit) {
    const CollectedArtwork& c = gSettings->collected;
    if (c.layers == nullptr) return;
    const auto* entries = static_cast<const LayerEntry*>(c.layers);
    for (int e = 0; e < c.layerCount; ++e) {
        const auto* items = static_cast<const PlotArtItem*>(entries[e].items);
        for (int32_t k = 0; items != nullptr && k < entries[e].itemCount; ++k) visit(items[k].art);
    }
}

// The y of the art's first anchor, or of its lowest edge when it is not a path.
float ArtLowY(ArtHandle art) {
    if (ArtTypeOf(art) == hostsdk::kPathArt && SegmentCountOf(art) > 0) return SegmentOf(art, 0).p.v;
    RealRect bounds{};
    RaiseIfError(sAIArt->GetArtBounds(art, &bounds));
    return std::min(bounds.top, bounds.bottom);
}

// Which way the preview runs along a document axis: +1 when the preview
// shows increasing document values (along horizontal `axis` 0, vertical 1)
// in its reading order (x to the right, y upwards on the screen), else -1;
// and whether the axis lies horizontally in the preview.
void PreviewDirectionOf(int axis, bool* horizontal, int* sign) {
    RealMatrix m{};
    RealRect bounds{};
    BuildArtPreviewMatrix(&m, &bounds);
    const RealPoint o{0, 0}, unit = axis == 0 ? RealPoint{1, 0} : RealPoint{0, 1};
    RealPoint a{}, b{};
    sAIRealMath->TransformPoint(&m, &o, &a);
    sAIRealMath->TransformPoint(&m, &unit, &b);
    const float dx = b.h - a.h, dy = b.v - a.v;
    *horizontal = std::fabs(dx) >= std::fabs(dy);
    // Preview x ascending; preview y descending (pixels grow downwards).
    *sign = *horizontal ? (dx > 0 ? 1 : -1) : (dy < 0 ? 1 : -1);
}

}  // namespace

// ---- The mark filter ------------------------------------------------------------------------

bool IsDegenerateSegment(const hostsdk::PathSegment& segment) {
    return segment.in.h == segment.p.h && segment.in.v == segment.p.v && segment.out.h == segment.p.h &&
           segment.out.v == segment.p.v;
}

bool IsRegisterMarkTag(hostsdk::ArtHandle art) {
    // Only an absent tag is no tag: a host failure is raised, not read as "not a mark".
    for (const char* tag : kRegisterMarkTags)
        if (ArtHasTag(art, tag)) return true;
    return false;
}

bool MatchCornerMarkPair(hostsdk::ArtHandle art, hostsdk::RealPoint* corner, bool* matched, int32_t usePrior) {
    *matched = false;
    if (gCornerPairPending && art == gCornerPairSibling) {
        gCornerPairPending = false;
        return true;
    }
    // A pending pair whose second path never came (filtered out) is forgotten.
    gCornerPairPending = false;
    gCornerPairSibling = usePrior != 0 ? PriorSibling(art) : NextSibling(art);
    if (gCornerPairSibling == nullptr) return false;
    hostsdk::ArtHandle sibling = gCornerPairSibling;
    int16_t count = 0;
    if (!IsCropMarkLine(art, &count)) return false;
    int16_t siblingCount = 0;
    if (!IsCropMarkLine(sibling, &siblingCount) || siblingCount != count) return false;

    hostsdk::PathSegment a[3], b[3];
    if (sAIPath->GetPathSegments(art, 0, count, a) != hostsdk::kNoError ||
        sAIPath->GetPathSegments(sibling, 0, count, b) != hostsdk::kNoError)
        return false;
    hostsdk::RealRect boxA{}, boxS{};
    if (sAIArt->GetArtBounds(art, &boxA) != hostsdk::kNoError ||
        sAIArt->GetArtBounds(sibling, &boxS) != hostsdk::kNoError)
        return false;
    const float wA = boxA.right - boxA.left, wS = boxS.right - boxS.left;
    const bool overlap = boxA.left <= boxS.right && boxS.left <= boxA.right && boxA.bottom <= boxS.top &&
                         boxS.bottom <= boxA.top;
    if (overlap && count == 2) {
        gCornerPairPending = true;
        return true;
    }
    if (overlap) {
        *corner = wS >= wA ? hostsdk::RealPoint{b[1].p.h, a[1].p.v} : hostsdk::RealPoint{a[1].p.h, b[1].p.v};
    } else if (count == 2) {
        *corner = wS >= wA ? hostsdk::RealPoint{a[0].p.h, b[0].p.v} : hostsdk::RealPoint{b[0].p.h, a[0].p.v};
    } else {
        return false;
    }
    *matched = true;
    gCornerPairPending = true;
    return true;
}

void ResetCornerMarkPairs() {
    gCornerPairSibling = nullptr;
    gCornerPairPending = false;
}

bool IsRegisterMarkArt(hostsdk::ArtHandle art, int32_t usePrior) {
    if (IsRegisterMarkTag(art)) return true;
    if (UsesFlatbedMarkSearch() == 0) return false;
    hostsdk::RealPoint corner{};
    bool matched = false;
    return MatchCornerMarkPair(art, &corner, &matched, usePrior);
}

// ---- The corner-mark search ----------------------------------------------------------------

int32_t ExtendBoundsByMark(ArtHandle mark, int count, RealRect* rect) {
    return CatchErrors([&] {
        if (ArtTypeOf(mark) != hostsdk::kPathArt || SegmentCountOf(mark) != 3) RaiseIfError(TomboInvalid);
        UnitePoint(rect, SegmentOf(mark, 1).p, count == 0);
    });
}

int32_t ReadTaggedMark(RealRect* rect, int32_t* sizeMm, const char* tag) {
    return CatchErrors([&] {
        SettingsBlock& s = *gSettings;
        const bool centres = UsesFlatbedMarkSearch() != 0 && s.roundMarks != 0;
        int count = 0;
        ForEachMarkCandidate([&](ArtHandle art) {
            if (!ArtHasTag(art, tag)) return;
            if (count == 4) RaiseIfError(TooManyTombo);
            if (centres) UnitePoint(rect, CentreOf(art), count == 0);
            else RaiseIfError(ExtendBoundsByMark(art, count, rect));
            if (++count < 4) return;
            RealRect b{};
            RaiseIfError(sAIArt->GetArtBounds(art, &b));
            *sizeMm = static_cast<int32_t>(static_cast<float>(std::fabs(b.right - b.left) * kMmPerPoint) + 0.5f);
            if (SupportsMidRegisterMarks()) {
                std::string value;
                TagValueOf(art, tag, &value);
                ReadMidSeparation(value, &s.midMarkDirection, &s.midMarkRowCount);
            }
        });
        if (count < 4) RaiseIfError(TomboNotFound);
    });
}

bool FindRoundedMarks() {
    RealRect scratch{};
    int32_t size = 0;
    const int32_t saved = gSettings->roundMarks;
    gSettings->roundMarks = 1;  // read as round marks: their centres, any shape
    const bool found = ReadTaggedMark(&scratch, &size, "OrventoPlexantSquareTomboTag") != TomboNotFound ||
                       ReadTaggedMark(&scratch, &size, "OrventoPlexantCircleTomboTag") != TomboNotFound;
    gSettings->roundMarks = saved;
    return found;
}

int32_t FindTaggedRegisterMarks(RealRect* rect, int32_t* sizeMm) {
    return CatchErrors([&] {
        *sizeMm = 0;
        SettingsBlock& s = *gSettings;
        s.roundMarks = FindRoundedMarks() ? 1 : 0;
        if (UsesFlatbedMarkSearch() == 0 || s.roundMarks == 0) {
            RaiseIfError(ReadTaggedMark(rect, sizeMm, "OrventoPlexantTomboTag"));
        } else {
            const int32_t square = ReadTaggedMark(rect, sizeMm, "OrventoPlexantSquareTomboTag");
            RaiseIfError(square != TomboNotFound ? square
                                                 : ReadTaggedMark(rect, sizeMm, "OrventoPlexantCircleTomboTag"));
        }
        RequireArea(*rect);
    });
}

int32_t FindCornerMarks(RealRect* rect) {
    return CatchErrors([&] {
        RealPoint corners[4]{};
        int count = 0;
        ResetCornerMarkPairs();
        ForEachMarkCandidate([&](ArtHandle art) {
            RealPoint corner{};
            bool matched = false;
            if (!MatchCornerMarkPair(art, &corner, &matched, 0) || !matched) return;
            if (count == 4) RaiseIfError(TooManyTombo);
            corners[count++] = corner;
        });
        if (count < 4) RaiseIfError(TomboNotFound);
        for (int k = 0; k < 4; ++k) UnitePoint(rect, corners[k], k == 0);
        // Each of the rectangle's four corners must be one of the marks' corners.
        const RealPoint wanted[4] = {{rect->left, rect->top},
                                     {rect->left, rect->bottom},
                                     {rect->right, rect->bottom},
                                     {rect->right, rect->top}};
        for (const RealPoint& w : wanted) {
            bool found = false;
            for (const RealPoint& c : corners) found = found || sAIRealMath->EqualPoints(&w, &c);
            if (!found) RaiseIfError(TomboNotFound);
        }
        RequireArea(*rect);
    });
}

int32_t FindRegisterMarks(RealRect* rect, int32_t* sizeMm) {
    *sizeMm = 0;
    const int32_t code = FindTaggedRegisterMarks(rect, sizeMm);
    if (code != TomboNotFound || UsesFlatbedMarkSearch() == 0) return code;
    *sizeMm = 0;
    return FindCornerMarks(rect);
}

// ---- Mark areas -----------------------------------------------------------------------------

bool NearlyEqual(float a, float b) { return std::fabs(a - b) < 0.001f; }

int32_t ArrangeMarkAreas(RealPoint* points, int count) {
    return CatchErrors([&] {
        SettingsBlock& s = *gSettings;
        s.midMarkPairCount = 0;
        for (RealRect& area : s.markRowRects) area = RealRect{};
        if (count == 4) return;
        if (count % 2 != 0) RaiseIfError(TomboInvalid);
        // Rows are told in document points, so that the preview's zoom cannot change them.
        constexpr float kSameRow = 0.01f;
        int sameX = 0, sameY = 0;
        for (int k = 1; k < count; ++k) {
            if (std::fabs(points[k].v - points[0].v) < kSameRow) ++sameY;
            if (std::fabs(points[k].h - points[0].h) < kSameRow) ++sameX;
        }
        const int rowLength = count / 2;
        if (std::min(sameX, sameY) != 1 || std::max(sameX, sameY) != rowLength - 1 || rowLength - 1 < 2)
            RaiseIfError(TomboInvalid);
        if (rowLength - 1 > kMarkRowCount) RaiseIfError(TooManyTombo);
        // Ordered along the rows the way the preview shows them.
        const int axis = sameY > sameX ? 0 : 1;
        bool horizontal = true;
        int sign = 1;
        PreviewDirectionOf(axis, &horizontal, &sign);
        auto key = [&](const RealPoint& p) { return sign * (axis == 0 ? p.h : p.v); };
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j)
                if (key(points[j]) < key(points[i])) std::swap(points[i], points[j]);
        s.midMarkPairCount = rowLength - 1;
        for (int k = 0; k < s.midMarkPairCount; ++k) {
            RealRect& area = s.markRowRects[k];
            for (int i = 0; i < 4; ++i) UnitePoint(&area, points[2 * k + i], i == 0);
        }
    });
}

int32_t FindSeparatedMarks() {
    return CatchErrors([&] {
        const RealRect& r = gSettings->markRect;
        RealPoint points[14] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.top}, {r.right, r.bottom}};
        int count = 4;
        ForEachMarkCandidate([&](ArtHandle art) {
            if (ArtHasTag(art, "OrventoPlexantSquareSepTomboTag") ||
                ArtHasTag(art, "OrventoPlexantCircleSepTomboTag")) {
                if (count >= 12) RaiseIfError(TooManyTombo);
                points[count++] = CentreOf(art);
            } else if (ArtHasTag(art, "OrventoPlexantMidReviseTomboTag")) {
                if (ArtTypeOf(art) != hostsdk::kPathArt || SegmentCountOf(art) < 1) RaiseIfError(TomboInvalid);
                const RealPoint p = SegmentOf(art, static_cast<int16_t>(SegmentCountOf(art) / 2)).p;
                for (int k = 4; k < count; ++k)
                    if (NearlyEqual(points[k].h, p.h) && NearlyEqual(points[k].v, p.v)) return;
                if (count >= 13) RaiseIfError(TooManyTombo);
                points[count++] = p;
            }
        });
        RaiseIfError(ArrangeMarkAreas(points, count));
    });
}

// ---- Pattern id -----------------------------------------------------------------------------

bool ParseDecimal(const std::string& text, int* value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX) return false;
    *value = static_cast<int>(parsed);
    return true;
}

int ReadMarkPatternId(std::string* text) {
    text->clear();
    bool found = false;
    ForEachLayerItem([&](ArtHandle art) {
        std::string value;
        if (found || !TagValueOf(art, kTomboIdTag, &value)) return;
        const std::string id = value.substr(0, value.find('_'));
        if (id.empty()) return;
        *text = id;
        found = true;
    });
    return found ? 1 : 0;
}

int ReadMarkIdNumber() {
    bool found = false;
    float lowest = std::numeric_limits<float>::max();
    int number = 0;
    ForEachLayerItem([&](ArtHandle art) {
        std::string value;
        if (!TagValueOf(art, kTomboIdTag, &value)) return;
        const size_t cut = value.find('_');
        int parsed = 0;
        if (cut == std::string::npos || !ParseDecimal(value.substr(cut + 1), &parsed)) return;
        const float y = ArtLowY(art);
        if (!found || y < lowest) {
            lowest = y;
            number = parsed % 360;
            found = true;
        }
    });
    const long angle = (static_cast<long>(number) + gSettings->rotation % 360) % 360;
    return static_cast<int>(angle < 0 ? angle + 360 : angle);
}

}  // namespace plexant
