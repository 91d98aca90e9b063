// The document view, hit tests and annotated paths of the two tools.
#include "tools/tool_view.h"

#include <algorithm>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "shell/error_frames.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::DocumentViewHandle;
using hostsdk::IntPoint;
using hostsdk::IntRect;
using hostsdk::RealPoint;
using hostsdk::RealRect;

// The view the tools invalidate in: the front view.
constexpr int32_t kFrontView = 0;

DocumentViewHandle FrontView() {
    DocumentViewHandle view = nullptr;
    RaiseIfError(sAIDocumentView->GetNthDocumentView(kFrontView, &view));
    return view;
}

// Redraws the artwork rectangle's annotations in the front view.
void InvalidateArtworkRect(const RealRect& rect) {
    const DocumentViewHandle view = FrontView();
    IntRect r = ArtworkRectToViewRect(view, rect);
    // Grown after the conversion to pixels, so the margin keeps its size on screen at any zoom.
    // This relies on the rectangle being ordered: with left and right swapped, the same steps
    // would shrink it.
    r.left -= kAnnotationMargin;
    r.top -= kAnnotationMargin;
    r.right += kAnnotationMargin;
    r.bottom += kAnnotationMargin;
    RaiseIfError(sAIAnnotator->InvalidateAnnotationRect(view, &r));
}

bool LayerShownAndEditable(hostsdk::LayerHandle layer) {
    bool visible = false, editable = false;
    RaiseIfError(sAILayer->GetLayerVisible(layer, &visible));
    if (!visible) return false;
    RaiseIfError(sAILayer->GetLayerEditable(layer, &editable));
    return editable;
}

bool PathShownAndEditable(ArtHandle path) {
    // Both attributes must be clear; the layer is asked only then.
    return UserAttrOf(path, hostsdk::kArtLocked | hostsdk::kArtHidden) == 0 && LayerShownAndEditable(LayerOf(path));
}

}  // namespace

void RequireToolSuites() {
    // Callers use these suite pointers without a null check of their own, so a suite newly used by
    // the tools belongs in this list.
    const void* suites[] = {sAIArt,          sAIArtSet,   sAILayer,     sAIPath,
                            sAIDocumentView, sAIHitTest,  sAIAnnotator, sAIAnnotatorDrawer,
                            sAIPathConstruction};
    for (const void* suite : suites)
        if (suite == nullptr) RaiseIfError(hostsdk::kSuiteNotFoundError);
}

IntPoint ArtworkPointToViewPixel(DocumentViewHandle view, const RealPoint& point) {
    IntPoint pixel{};
    RaiseIfError(sAIDocumentView->ArtworkPointToViewPoint(view, &point, &pixel));
    return pixel;
}

IntRect ArtworkRectToViewRect(DocumentViewHandle view, const RealRect& rect) {
    // Two opposite corners are enough, but the vertical axes of artwork and view may run opposite
    // ways, so the result is sorted: pixels (10, 80) and (60, 20) give left 10, top 20, right 60,
    // bottom 80.
    const IntPoint a = ArtworkPointToViewPixel(view, RealPoint{rect.left, rect.top});
    const IntPoint b = ArtworkPointToViewPixel(view, RealPoint{rect.right, rect.bottom});
    return IntRect{std::min(a.h, b.h), std::min(a.v, b.v), std::max(a.h, b.h), std::max(a.v, b.v)};
}

int32_t InvalidateArtAnnotation(ArtHandle art) {
    return CatchErrors([&] {
        RequireToolSuites();
        RealRect bounds{};
        // The bounds are read at the time of the call, so a caller that changes the art calls this
        // afterwards.
        RaiseIfError(sAIArt->GetArtBounds(art, &bounds));
        InvalidateArtworkRect(bounds);
    });
}

int32_t InvalidateViewAnnotation() {
    return CatchErrors([&] {
        RequireToolSuites();
        RealRect bounds{};
        RaiseIfError(sAIDocumentView->GetDocumentViewBounds(FrontView(), &bounds));
        InvalidateArtworkRect(bounds);
    });
}

PathHit HitEditablePathAt(const RealPoint& point, int32_t request) {
    hostsdk::HitHandle hit = nullptr;
    RaiseIfError(sAIHitTest->HitTest(nullptr, &point, request, &hit));
    hostsdk::HitData data{};
    // The code is held back until the hit is released; raising it at once would skip ReleaseHit
    // and leak the hit.
    const int32_t read = sAIHitTest->GetHitData(hit, &data);
    RaiseIfError(sAIHitTest->ReleaseHit(hit));
    RaiseIfError(read);
    // A click on text, a placed image or any other art is no error: nothing to do.
    if (data.type == hostsdk::kNoHitType || data.object == nullptr || ArtTypeOf(data.object) != hostsdk::kPathArt ||
        !PathShownAndEditable(data.object)) {
        return PathHit{};
    }
    return PathHit{data.object, data.segment};
}

int32_t ForEachAnnotatedPath(const std::function<void(ArtHandle path)>& visit) {
    // Declared outside the caught block, so that the disposal below still reaches the set when a
    // step or visit raises.
    hostsdk::ArtSetHandle set = nullptr;
    const int32_t code = CatchErrors([&] {
        RequireToolSuites();
        RaiseIfError(sAIArtSet->NewArtSet(&set));
        // The second field picks the attributes to test and the third gives their wanted values:
        // locked and hidden must both be 0.
        const hostsdk::MatchingArtSpec spec{hostsdk::kPathArt, hostsdk::kArtLocked | hostsdk::kArtHidden, 0};
        RaiseIfError(sAIArtSet->MatchingArtSet(&spec, 1, set));
        int32_t count = 0;
        RaiseIfError(sAIArtSet->CountArtSet(set, &count));
        for (int32_t i = 0; i < count; ++i) {
            ArtHandle path = nullptr;
            RaiseIfError(sAIArtSet->IndexArtSet(set, i, &path));
            // The spec tests only the art's own attributes, so the layer is checked here path by
            // path. visit runs inside this catch frame, and the paths after one that raises are
            // not visited.
            if (LayerShownAndEditable(LayerOf(path))) visit(path);
        }
    });
    DisposeArtSet(&set);
    return code;
}

}  // namespace plexant
