// Register-mark filter (tagged marks and printer's corner marks) and tile
// mark boxes.
#include "plotdialog/plot_services.h"

#include <algorithm>

#include "engine/model_capabilities.h"
#include "engine/plot_transforms.h"
#include "shell/error_frames.h"
#include "shell/host_memory.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

// Decides whether a piece of art is a register mark, and measures and frees the tiles of a tiled
// plot. Art counts as a mark through one of the tags below or, when the flatbed mark search is on,
// by pairing with a neighbouring path to form a printer's crop mark. The pairing remembers its
// last partner in file-level state, so art must be judged one after another in sibling order. The
// tile functions work on the collected artwork in gSettings and widen a tile's bounds by its
// corner marks.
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

bool HasTag(hostsdk::ArtHandle art, const char* name) {
    char value[1];
    return sAITag->GetTag(art, name, value, sizeof value) == hostsdk::kNoError;
}

// The vertical axis points up here, so top takes the larger value and bottom the smaller.
void UniteRect(hostsdk::RealRect* into, const hostsdk::RealRect& r) {
    into->left = std::min(into->left, r.left);
    into->right = std::max(into->right, r.right);
    into->top = std::max(into->top, r.top);
    into->bottom = std::min(into->bottom, r.bottom);
}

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

// Walks the parent's children from the first, remembering the one before, so the cost grows with
// art's position. Null when art is the first child, or when a failed sibling lookup ends the walk
// before art is reached.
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
    // Only custom colours carry a handle, so the kind is tested before the handle is compared with
    // the registration colour.
    if (style.fillPaint || !style.strokePaint || style.stroke.color.kind != hostsdk::kCustomColor) return false;
    hostsdk::CustomColorHandle registration = nullptr;
    if (sAICustomColor->GetRegistrationColor(&registration) != hostsdk::kNoError || registration == nullptr ||
        style.stroke.color.custom.color != registration)
        return false;
    bool closed = true;
    if (sAIPath->GetPathClosed(art, &closed) != hostsdk::kNoError || closed) return false;
    // The count must be 2 or 3 before the read below, because the segment buffer holds three.
    if (sAIPath->GetPathSegmentCount(art, count) != hostsdk::kNoError || (*count != 2 && *count != 3)) return false;
    hostsdk::PathSegment segments[3];
    if (sAIPath->GetPathSegments(art, 0, *count, segments) != hostsdk::kNoError) return false;
    for (int16_t i = 0; i < *count; ++i)
        if (!IsDegenerateSegment(segments[i])) return false;
    return true;
}

}  // namespace

// Compares exactly, without tolerance: a handle even slightly off its anchor makes the segment a
// curve.
bool IsDegenerateSegment(const hostsdk::PathSegment& segment) {
    return segment.in.h == segment.p.h && segment.in.v == segment.p.v && segment.out.h == segment.p.h &&
           segment.out.v == segment.p.v;
}

bool IsRegisterMarkTag(hostsdk::ArtHandle art) {
    for (const char* tag : kRegisterMarkTags)
        if (HasTag(art, tag)) return true;
    return false;
}

// Judges art together with its next sibling, or its previous one when usePrior is nonzero. The
// return value says whether art belongs to a mark; matched says whether corner was written, so a
// true result alone doesn't make corner valid.
bool MatchCornerMarkPair(hostsdk::ArtHandle art, hostsdk::RealPoint* corner, bool* matched, int32_t usePrior) {
    *matched = false;
    // The partner of a pair already decided is accepted without a new test. matched stays false,
    // so each corner is reported once, with the first path.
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
    // Both lines need the same number of anchors; a two-anchor line never pairs with a
    // three-anchor one.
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
    // Boxes that merely touch at an edge count as overlapping.
    const bool overlap = boxA.left <= boxS.right && boxS.left <= boxA.right && boxA.bottom <= boxS.top &&
                         boxS.bottom <= boxA.top;
    // Two straight lines that touch or cross are accepted as a mark but give no corner.
    if (overlap && count == 2) {
        cornerPairPending = true;
        return true;
    }
    // The narrower path counts as the upright one, and equal widths treat art as such. Separate
    // straight lines take h from the upright and v from the flat one: an upright at h 10 and a
    // flat line at v 50 give (10, 50). Overlapping three-anchor paths use their middle anchors the
    // other way round, h from the wider and v from the narrower.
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

// The tag test comes first and applies in either mode; a tagged piece never reaches the pair
// matcher or changes its state.
bool IsRegisterMarkArt(hostsdk::ArtHandle art, int32_t usePrior) {
    if (IsRegisterMarkTag(art)) return true;
    if (UsesFlatbedMarkSearch() == 0) return false;
    hostsdk::RealPoint corner{};
    bool matched = false;
    return MatchCornerMarkPair(art, &corner, &matched, usePrior);
}

// An all-zero rectangle stands for "no mark"; a single nonzero side is enough to count as set.
bool RectIsSet(const hostsdk::RealRect& rect) {
    return rect.left != 0 || rect.top != 0 || rect.right != 0 || rect.bottom != 0;
}

// The corner's left and top fix one point of the box, while right and bottom give only the
// direction in which it grows. With left 100, right 90, top 50, bottom 60 and a mark 10 by 10, the
// box spans 90 to 100 across and 50 to 60 up.
void MarkBoxFromCorner(const TileMarkCorner& corner, hostsdk::RealRect* box) {
    float w = 0, h = 0;
    SheetLengthToDocument(gSettings->tilMarkSize, &w, &h);
    const float sx = corner.right < corner.left ? -1.0f : 1.0f;
    const float sy = corner.bottom < corner.top ? -1.0f : 1.0f;
    const float x0 = corner.left, y0 = corner.top;
    const float x1 = corner.left + w * sx, y1 = corner.top + h * sy;
    box->left = std::min(x0, x1);
    box->right = std::max(x0, x1);
    box->top = std::max(y0, y1);
    box->bottom = std::min(y0, y1);
}

// An index out of range or a missing tile list leaves bounds all zero. Without tile marks the
// bounds are read from the tile's group, and a failure there is raised as an error.
void TileBoundsWithMarks(int32_t index, hostsdk::RealRect* bounds) {
    *bounds = hostsdk::RealRect{0, 0, 0, 0};
    const CollectedArtwork& model = gSettings->collected;
    if (index < 0 || index >= model.tileCount || model.tiles == nullptr) return;
    const TileEntry& tile = static_cast<const TileEntry*>(model.tiles)[index];
    if (gSettings->tilMark == 0) {
        RaiseIfError(sAIArt->GetArtBounds(tile.group, bounds));
        return;
    }
    *bounds = tile.bounds;
    for (const TileMarkCorner& corner : tile.markCorners) {
        // An unset corner has to be skipped, or its box at the origin would stretch the bounds to
        // there.
        if (!RectIsSet(corner)) continue;
        hostsdk::RealRect box{};
        MarkBoxFromCorner(corner, &box);
        UniteRect(bounds, box);
    }
}

// Carries on after a failure so that the remaining blocks are still released, and returns the
// first nonzero code.
int32_t FreeTileEntries() {
    CollectedArtwork& model = gSettings->collected;
    int32_t first = 0;
    auto keep = [&first](int32_t code) {
        if (first == 0) first = code;
    };
    auto* tiles = static_cast<TileEntry*>(model.tiles);
    for (int16_t i = 0; i < model.tileCount && tiles != nullptr; ++i) {
        // Each item list goes before the tile array, which holds the only pointers used here to
        // reach them.
        keep(FreeBlock(tiles[i].items));
        tiles[i].items = nullptr;
        tiles[i].itemCount = 0;
    }
    model.tileCount = 0;
    keep(FreeBlock(model.tiles));
    model.tiles = nullptr;
    if (model.tileCopyLayer != nullptr) {
        const int32_t code = sAILayer->DeleteLayer(model.tileCopyLayer);
        keep(code);
        // The layer handle is kept when deletion fails, so a later call tries again.
        if (code == 0) model.tileCopyLayer = nullptr;
    }
    return first;
}

}  // namespace plexant
