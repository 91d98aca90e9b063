// Register marks in the collected art: the filter that keeps marks out of
// the plot (tagged marks and printer's corner marks), and the reading of the
// tagged marks' rectangle for the flatbed frame-cut pass.
//
// Divisions: the mark filter; reading the tagged marks.
#include "engine/register_marks.h"

#include <algorithm>
#include <cmath>

#include "engine/model_capabilities.h"
#include "engine/plot_model.h"
#include "engine/plot_units.h"
#include "engine/rects.h"
#include "shell/art_access.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::RealPoint;
using hostsdk::RealRect;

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


// The corner-mark pair matcher's state, kept from one call to the next: the
// sibling of the last art judged, and whether it is the second path of a
// pair already decided.
hostsdk::ArtHandle cornerPairSibling = nullptr;
bool cornerPairPending = false;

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

// The four marks carrying `tag`: the rectangle over their points (the centre
// of each mark's bounds for round marks, else the corner anchor of the
// L-shaped mark), the size of the last in whole millimetres.
int32_t ReadTaggedMarks(const char* tag, bool roundMarks, RealRect* rect, int32_t* sizeMm) {
    return CatchErrors([&] {
        int count = 0;
        ForEachMarkCandidate([&](ArtHandle art) {
            if (!ArtHasTag(art, tag)) return;
            if (count == 4) RaiseIfError(TooManyTombo);
            RealRect b{};
            RaiseIfError(sAIArt->GetArtBounds(art, &b));
            if (roundMarks) {
                const RealPoint point{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
                const RealRect at{point.h, point.v, point.h, point.v};
                if (count == 0) *rect = at;
                else UniteRect(rect, at);
            } else {
                RaiseIfError(ExtendBoundsByMark(art, count, rect));
            }
            if (++count == 4)
                *sizeMm = static_cast<int32_t>(
                    static_cast<float>(std::fabs(b.right - b.left) * kMmPerPoint) + 0.5f);
        });
        if (count < 4) RaiseIfError(TomboNotFound);
        // Marks on one point or one line span no sheet: the plotter would get zero distances.
        if (rect->right == rect->left || rect->top == rect->bottom) RaiseIfError(TomboInvalid);
    });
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
    if (cornerPairPending && art == cornerPairSibling) {
        cornerPairPending = false;
        return true;
    }
    cornerPairSibling = usePrior != 0 ? PriorSibling(art) : NextSibling(art);
    if (cornerPairSibling == nullptr) return false;
    hostsdk::ArtHandle sibling = cornerPairSibling;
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
        cornerPairPending = true;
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
    cornerPairPending = true;
    return true;
}

bool IsRegisterMarkArt(hostsdk::ArtHandle art, int32_t usePrior) {
    if (IsRegisterMarkTag(art)) return true;
    if (UsesFlatbedMarkSearch() == 0) return false;
    hostsdk::RealPoint corner{};
    bool matched = false;
    return MatchCornerMarkPair(art, &corner, &matched, usePrior);
}

// ---- Reading the tagged marks ---------------------------------------------------------------

int32_t ExtendBoundsByMark(ArtHandle mark, int count, RealRect* rect) {
    return CatchErrors([&] {
        if (ArtTypeOf(mark) != hostsdk::kPathArt || SegmentCountOf(mark) != 3) RaiseIfError(TomboInvalid);
        const RealPoint point = SegmentOf(mark, 1).p;
        const RealRect at{point.h, point.v, point.h, point.v};
        if (count == 0) *rect = at;
        else UniteRect(rect, at);
    });
}

int32_t FindTaggedMarks(RealRect* rect, int32_t* sizeMm) {
    *sizeMm = 0;
    if (UsesFlatbedMarkSearch()) {
        RealRect scratch{};
        int32_t size = 0;
        const int32_t square = ReadTaggedMarks("OrventoPlexantSquareTomboTag", true, &scratch, &size);
        const int32_t circle =
            square == TomboNotFound ? ReadTaggedMarks("OrventoPlexantCircleTomboTag", true, &scratch, &size) : square;
        if (square != TomboNotFound || circle != TomboNotFound) {
            const int32_t code = ReadTaggedMarks("OrventoPlexantSquareTomboTag", true, rect, sizeMm);
            return code != TomboNotFound ? code : ReadTaggedMarks("OrventoPlexantCircleTomboTag", true, rect, sizeMm);
        }
    }
    return ReadTaggedMarks("OrventoPlexantTomboTag", false, rect, sizeMm);
}

int32_t FindRegisterMarkRect(RealRect* rect, int32_t* sizeMm) { return FindTaggedMarks(rect, sizeMm); }

}  // namespace plexant
