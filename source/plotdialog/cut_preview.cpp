// The cut preview's art: RunCutPreview with its two passes through the plot
// job and the importer, and the point lists of the imported paths fitted to
// the preview item.
//
// Divisions: module state; the passes; the preview; fitting; point lists.
#include "plotdialog/cut_preview.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "art/art_sets.h"
#include "art/host_art_operations.h"
#include "art/path_geometry.h"
#include "art/plot_units.h"
#include "engine/layout_model.h"
#include "engine/plot_job.h"
#include "plotdialog/cut_simulation_dialog.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/host_memory.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"

namespace plexant {

using hostsdk::ArtHandle;
using hostsdk::IntPoint;
using hostsdk::IntRect;
using hostsdk::LayerHandle;
using hostsdk::PathSegment;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;
using hostsdk::RealRect;

// ---- Module state ----------------------------------------------------------------------

PreviewPathArray gPreviewCutPaths;
PreviewPathArray gPreviewOriginalPaths;
CutPreviewState gCutPreviewState{};

namespace {

// Both are set by RunCutPreview before the dialog opens, read by ResetCutSimulation during the
// dialog's init, and set back to null by DeletePreviewLayers.
LayerHandle gCutPathPreviewLayer = nullptr;
LayerHandle gOriginalPreviewLayer = nullptr;

constexpr float kPageMargin = 56.692913f;  // 2 cm in points
// Kept free on each side of the preview item, so the art gets 20 px less than the item in both
// directions.
constexpr float kItemMargin = 10.0f;

}  // namespace

// ---- The passes ------------------------------------------------------------------------

float PreviewDeliveryStep(float availableWidth, float availableHeight) {
    const SettingsBlock& s = *gSettings;
    // The tighter direction decides. With 500 by 700 available and a layout of 1000 by 1000
    // including its origin, the ratios are 0.5 and 0.7, and the step becomes 0.0125 mm. A layout
    // that already fits has a ratio of 1 or more and keeps the full step, so it is not enlarged.
    const float ratio = std::fmin(availableHeight / (s.totalHeight + s.originY),
                                  availableWidth / (s.totalWidth + s.originX));
    // A layout reaching below its origin, or a page smaller than the margin,
    // gives no usable ratio: the importer would mirror or explode the art.
    if (!std::isfinite(ratio) || !(ratio > 0) || ratio >= 1) return kPreviewStepMm;
    return kPreviewStepMm * ratio;
}

// Plots one copy into the preview file with temporary settings, works out the import step from
// that layout, puts the user's settings back, and then has the importer read the file onto the
// layer.
int32_t MakePreviewArt(int32_t pass, LayerHandle layer) {
    SettingsBlock& s = *gSettings;
    // Copies of the user's values, taken before anything is overwritten. The restore lambda refers
    // to them, so they must outlive both of its calls.
    char stepSize[sizeof s.stepSize];
    char approximation[sizeof s.approximation];
    CopyUtf8Cut(stepSize, sizeof stepSize, s.stepSize);
    CopyUtf8Cut(approximation, sizeof approximation, s.approximation);
    const int32_t copiesX = s.copiesX;
    const int32_t copiesY = s.copiesY;
    // The three output flags go to 0 rather than to a saved value; the rest comes back from the
    // copies. The layout is recalculated last because it has to follow the restored copy counts. A
    // second call writes the same values again.
    auto restore = [&] {
        s.previewOutput = s.outputToFile = s.previewPass = 0;
        s.copiesX = copiesX;
        s.copiesY = copiesY;
        CopyUtf8Cut(s.stepSize, sizeof s.stepSize, stepSize);
        CopyUtf8Cut(s.approximation, sizeof s.approximation, approximation);
        RecalcPlotLayout(kRecalcGeneral);
    };
    const int32_t code = CatchErrors([&] {
        CopyUtf8Cut(s.stepSize, sizeof s.stepSize, "0.025mm");
        CopyUtf8Cut(s.approximation, sizeof s.approximation, "<kLineApproximation>");
        // One copy is enough for the preview, and it also makes the layout size measured below
        // that of a single copy.
        s.copiesX = s.copiesY = 1;
        s.outputToFile = s.previewOutput = 1;
        s.previewPass = pass;
        RaiseIfError(RunPlot());

        RealPoint page{};
        RaiseIfError(sAIDocument->GetDocumentPageSize(&page));
        float width = page.h - kPageMargin;
        float height = page.v - kPageMargin;
        // With the origin on the right the layout lies turned by a quarter on the page, so its
        // width has to be compared with the page height.
        if (OriginIsRight() != 0) std::swap(width, height);
        // PreviewDeliveryStep reads the layout size from the settings, so it must be recalculated
        // while the single copy is still set. Calling restore() any earlier would give the step
        // for the user's number of copies.
        RecalcPlotLayout(kRecalcGeneral);
        const float step = PreviewDeliveryStep(width, height);
        restore();

        // The importer is started through a menu command that carries no arguments, so step, file
        // and the hidden dialog reach it as preferences, written before the command runs.
        RaiseIfError(sAIPreference->PutRealPreference(kImporterPrefix, "DeliveryStepSize", step));
        RaiseIfError(sAIPreference->PutStringPreference(kImporterPrefix, "DeliveryFilePath", s.previewFilePath));
        RaiseIfError(sAIPreference->PutBooleanPreference(kImporterPrefix, "HideDialog", true));
        // The menu command is not told a layer either; the current layer is what directs the art.
        RaiseIfError(sAILayer->SetCurrentLayer(layer));
        RaiseIfError(InvokeHostMenuCommand(kImporterMenuName, hostsdk::kCallerMenu, hostsdk::kSelectorGo));
        RaiseIfError(sAIPreference->PutBooleanPreference(kImporterPrefix, "HideDialog", false));
        // Removed only after the import has run, since the importer reads the plot from this file.
        std::remove(s.previewFilePath);
    });
    // An error before the inner restore() leaves the temporary settings in place, so they are put
    // back here. After a later error this only repeats the work.
    if (code != 0) restore();
    return code;
}

// ---- The preview -----------------------------------------------------------------------

namespace {

void DeletePreviewLayers() {
    // Clearing each handle makes a second call do nothing, and the null test covers a run that
    // failed before both layers existed.
    for (LayerHandle* layer : {&gOriginalPreviewLayer, &gCutPathPreviewLayer}) {
        if (*layer != nullptr) sAILayer->DeleteLayer(*layer);
        *layer = nullptr;
    }
}

// The run state after the dialog, however it ended: no timer, no point lists.
void EndCutSimulation() {
    // The timer goes first: a tick moves the slider, which asks for a redraw from the lists freed
    // next.
    StopCutPreviewTimer();
    FreePreviewPointLists(&gPreviewCutPaths);
    FreePreviewPointLists(&gPreviewOriginalPaths);
}

}  // namespace

int32_t RunCutPreview() {
    const int32_t code = CatchErrors([] {
        RaiseIfError(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &gCutPathPreviewLayer));
        RaiseIfError(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &gOriginalPreviewLayer));
        // Both passes must be finished before the dialog opens, because its init fits and collects
        // the art of the two layers.
        RaiseIfError(MakePreviewArt(0, gCutPathPreviewLayer));
        RaiseIfError(MakePreviewArt(1, gOriginalPreviewLayer));
        const int32_t closedBy = sADMDialog->DialogModal(gSettings->pluginRef, kCutPreviewDialogName,
                                                         kCutPreviewDialogResource, 0, InitCutPreviewDialog, nullptr);
        // Closed by its close box (or by the host), it keeps what the user set, as Close does.
        if (closedBy != kCutPreviewClosedItem) ReportUnlessCanceled(StoreCutPreviewSettings());
        // The lists may already be empty and the timer stopped when Close ended the dialog;
        // repeating both has no effect then.
        EndCutSimulation();
        DeletePreviewLayers();
    });
    if (code != 0) {
        EndCutSimulation();
        DeletePreviewLayers();
        // MakePreviewArt switches this back only after a successful import. Left true after a
        // failed one, it would keep the importer's dialog hidden when the user starts it later.
        sAIPreference->PutBooleanPreference(kImporterPrefix, "HideDialog", false);
    }
    return code;
}

// ---- Fitting ---------------------------------------------------------------------------

bool PreviewMatrixFor(const RealRect& art, bool originRight, const IntRect& rect, RealMatrix* m) {
    // Builds the matrix step by step: the art's lower left corner to the origin, a quarter turn if
    // needed, the scale with y flipped, then margin and centring. Each step works on the result of
    // the one before, so their order matters.
    sAIRealMath->SetMatrixIdentity(m);
    float artWidth = art.right - art.left;
    float artHeight = art.top - art.bottom;
    sAIRealMath->ConcatTranslate(m, -art.left, -art.bottom);
    if (originRight) {
        sAIRealMath->ConcatRotate(m, kQuarterTurn);
        // The turn leaves the art to the left of the origin, from minus its height to 0. Shifting
        // by the height brings it back to start at 0, and the extents change places.
        sAIRealMath->ConcatTranslate(m, art.top - art.bottom, 0);
        std::swap(artWidth, artHeight);
    }
    const float itemWidth = static_cast<float>(rect.right - rect.left) - 2 * kItemMargin;
    const float itemHeight = static_cast<float>(rect.bottom - rect.top) - 2 * kItemMargin;
    // One zero extent leaves the other to decide; none leaves nothing to fit.
    const float sy = artHeight > 0 ? itemHeight / artHeight : INFINITY;
    const float sx = artWidth > 0 ? itemWidth / artWidth : INFINITY;
    // The smaller scale fits both directions. If both extents are zero it is infinite, and if the
    // item is smaller than its margins it is not positive; the check below refuses both.
    const float scale = std::fmin(sx, sy);
    if (!std::isfinite(scale) || !(scale > 0)) {
        sAIRealMath->SetMatrixIdentity(m);
        return false;
    }
    // Art coordinates grow upwards and item pixels downwards, hence the negative vertical scale.
    sAIRealMath->ConcatScale(m, scale, -scale);
    sAIRealMath->ConcatTranslate(m, kItemMargin, kItemMargin);
    // After the flip the art lies above y = 0, so it is moved down by its own height plus half of
    // the free space. Art of 400 by 100 in an item of 220 by 120 has 200 by 100 to use and a scale
    // of 0.5, so it is 50 high. It moves down by 100 - 25 = 75 plus the margin of 10, and covers y
    // 35 to 85.
    sAIRealMath->ConcatTranslate(m, (itemWidth - scale * artWidth) / 2,
                                 itemHeight - (itemHeight - scale * artHeight) / 2);
    return true;
}

int32_t FitPreviewMatrix(LayerHandle cut, LayerHandle original, RealMatrix* matrix, const IntRect& rect,
                         bool* hasExtent) {
    return CatchErrors([&] {
        RealRect all{};
        bool any = false;
        for (LayerHandle layer : {cut, original}) {
            if (layer == nullptr) continue;
            // An empty layer's group has zero bounds at the origin: left out.
            hostsdk::ArtSetHandle set = nullptr;
            RaiseIfError(sAIArtSet->NewArtSet(&set));
            int32_t count = 0;
            // The codes are collected instead of raised at once, so that the set is disposed of on
            // failure as well.
            int32_t code = sAIArtSet->LayerArtSet(layer, set);
            if (code == 0) code = sAIArtSet->CountArtSet(set, &count);
            DisposeArtSet(&set);
            RaiseIfError(code);
            if (count == 0) continue;
            ArtHandle group = nullptr;
            RaiseIfError(sAILayer->GetFirstArtOfLayer(layer, &group));
            RealRect bounds{};
            RaiseIfError(sAIArt->GetArtBounds(group, &bounds));
            if (!any) {
                all = bounds;
            } else {
                // The union takes the larger top and the smaller bottom, because y still grows
                // upwards here.
                all.left = std::fmin(all.left, bounds.left);
                all.right = std::fmax(all.right, bounds.right);
                all.top = std::fmax(all.top, bounds.top);
                all.bottom = std::fmin(all.bottom, bounds.bottom);
            }
            any = true;
        }
        *hasExtent = any && PreviewMatrixFor(all, OriginIsRight() != 0, rect, matrix);
        // PreviewMatrixFor sets the matrix itself when it runs; without any art it is not called,
        // and the matrix would stay unset.
        if (!any) sAIRealMath->SetMatrixIdentity(matrix);
    });
}

int32_t ResetCutSimulation(const IntRect& rect, CutPreviewState* state) {
    const int32_t code = CatchErrors([&] {
        RealMatrix matrix{};
        bool hasExtent = false;
        // One matrix serves both layers, so the cut paths and the original shapes stay in register
        // on the preview.
        RaiseIfError(FitPreviewMatrix(gCutPathPreviewLayer, gOriginalPreviewLayer, &matrix, rect, &hasExtent));
        FreePreviewPointLists(&gPreviewCutPaths);
        FreePreviewPointLists(&gPreviewOriginalPaths);
        state->totalLength = 0;
        if (!hasExtent) return;  // nothing to show but the background
        RaiseIfError(CollectPreviewPaths(&gPreviewCutPaths, gCutPathPreviewLayer, matrix));
        RaiseIfError(CollectPreviewPaths(&gPreviewOriginalPaths, gOriginalPreviewLayer, matrix));
        for (const PreviewPath& path : gPreviewCutPaths)
            for (int32_t i = 1; i < path.pointCount; ++i) {
                // The length is measured between the rounded pixel points, as DrawCutSimulation
                // does while drawing. Measuring the unrounded curves would make the end of the
                // slider and the end of the drawing disagree. Points (0, 0) and (3, 4) add 5.
                const IntPoint a = PreviewPoint(path, i - 1);
                const IntPoint b = PreviewPoint(path, i);
                const float dx = static_cast<float>(b.h - a.h);
                const float dy = static_cast<float>(b.v - a.v);
                state->totalLength += std::sqrt(dx * dx + dy * dy);
            }
    });
    // An error in the second collection would otherwise leave the cut paths without their original
    // shapes.
    if (code != 0) {
        FreePreviewPointLists(&gPreviewCutPaths);
        FreePreviewPointLists(&gPreviewOriginalPaths);
        state->totalLength = 0;
    }
    return code;
}

// ---- Point lists -----------------------------------------------------------------------

namespace {

// The points of the curve from pair[0] to pair[1], both on the preview
// already, as whole pixels after *xy: pieces of at most 10 px, 0.01 px from
// the curve, starting and ending at the anchors themselves.
int32_t AppendPreviewPoints(const PathSegment* pair, std::vector<int32_t>* xy) {
    int32_t pointCount = 0;
    RealPoint* points = nullptr;
    const int32_t flattened = sAIPathConstruction->CurvesToPoints(2, pair, 10.0f, 0.01f, &pointCount, &points,
                                                                  AllocBlockCallback, FreeBlockCallback);
    if (flattened != 0) return flattened;
    const int32_t code = CatchErrors([&] {
        if (pointCount < 1) return;
        // The first and last points are replaced by the anchors, so that neighbouring curves meet
        // in the same pixel.
        points[0] = pair[0].p;
        points[pointCount - 1] = pair[1].p;
        for (int32_t i = 0; i < pointCount; ++i) {
            // Adding a half before the cast rounds instead of cutting off: 3.4 gives 3 and 3.6
            // gives 4.
            xy->push_back(static_cast<int32_t>(points[i].h + 0.5f));
            xy->push_back(static_cast<int32_t>(points[i].v + 0.5f));
        }
    });
    // The point array belongs to this function once the flattening succeeded, so it is freed even
    // when growing the vector fails.
    FreeBlockCallback(points);
    return code;
}

}  // namespace

IntPoint PreviewPoint(const PreviewPath& path, int32_t i) {
    // Two integers per point: point 3 is at indexes 6 and 7.
    const int32_t* xy = static_cast<const int32_t*>(path.points) + 2 * i;
    return IntPoint{xy[0], xy[1]};
}

int32_t CollectPreviewPaths(PreviewPathArray* array, LayerHandle layer, const RealMatrix& matrix) {
    FreePreviewPointLists(array);
    hostsdk::ArtSetHandle set = nullptr;
    const int32_t made = sAIArtSet->NewArtSet(&set);
    if (made != 0) return made;
    std::vector<PathSegment> segments;
    std::vector<int32_t> xy;  // the path's points, x then y
    const int32_t code = CatchErrors([&] {
        RaiseIfError(sAIArtSet->LayerArtSet(layer, set));
        int32_t artCount = 0;
        RaiseIfError(sAIArtSet->CountArtSet(set, &artCount));
        // The set is walked from its last art to its first, and this order becomes the cut order
        // and the numbers drawn beside the paths.
        for (int32_t n = artCount - 1; n >= 0; --n) {
            ArtHandle art = nullptr;
            RaiseIfError(sAIArtSet->IndexArtSet(set, n, &art));
            int16_t type = 0;
            RaiseIfError(sAIArt->GetArtType(art, &type));
            if (type != hostsdk::kPathArt) continue;
            bool closed = false;
            RaiseIfError(sAIPath->GetPathClosed(art, &closed));
            PreviewPath path{0, nullptr, closed && IsClockwise(art) ? 1 : 0};
            int16_t count = 0;
            RaiseIfError(sAIPath->GetPathSegmentCount(art, &count));
            // Every segment read and put on the preview once; a closed path's
            // closing curve is left out: the importer repeats its first point.
            xy.clear();
            // A path with a single anchor has no curve and gets no points, but it is still added
            // below, so that it keeps its number in the cut order.
            if (count > 1) {
                segments.resize(static_cast<size_t>(count));
                RaiseIfError(sAIPath->GetPathSegments(art, 0, count, segments.data()));
                for (PathSegment& segment : segments)
                    for (RealPoint* p : {&segment.p, &segment.in, &segment.out}) {
                        const RealPoint in = *p;
                        sAIRealMath->TransformPoint(&matrix, &in, p);
                    }
                // Segments i and i + 1 share a curve, so count segments give count - 1 curves. An
                // inner anchor ends one curve and starts the next and is therefore stored twice;
                // the zero distance adds nothing to the length.
                for (int16_t i = 0; i + 1 < count; ++i) RaiseIfError(AppendPreviewPoints(&segments[i], &xy));
            }
            if (!xy.empty()) {
                RaiseIfError(sAIBlock->AllocateBlock(xy.size() * sizeof xy[0], &path.points));
                std::memcpy(path.points, xy.data(), xy.size() * sizeof xy[0]);
                path.pointCount = static_cast<int32_t>(xy.size() / 2);
            }
            // Until push_back succeeds the array does not own the block, and FreePreviewPointLists
            // would not find it, so a failure frees it here.
            const int32_t kept = CatchErrors([&] { array->push_back(path); });
            if (kept != 0) FreeBlock(path.points);
            RaiseIfError(kept);
        }
    });
    DisposeArtSet(&set);
    return code;
}

int32_t CollectPreviewPoints(const PathSegment* twoSegments, const RealMatrix& matrix, hostsdk::HostBlock* block,
                             int32_t* count) {
    // Transformed in a copy, so the caller's segments keep their art coordinates.
    PathSegment pair[2] = {twoSegments[0], twoSegments[1]};
    for (PathSegment& segment : pair)
        for (RealPoint* p : {&segment.p, &segment.in, &segment.out}) {
            const RealPoint in = *p;
            sAIRealMath->TransformPoint(&matrix, &in, p);
        }
    std::vector<int32_t> xy;
    const int32_t flattened = AppendPreviewPoints(pair, &xy);
    if (flattened != 0) return flattened;
    return CatchErrors([&] {
        for (size_t i = 0; i < xy.size(); i += 2) {
            RaiseIfError(AppendToBlockArray(&xy[i], block, 2 * sizeof xy[0], *count));
            // Raised after each successful append, so that after a failure count still matches the
            // points in the block.
            ++*count;
        }
    });
}

void FreePreviewPointLists(PreviewPathArray* array) {
    // The array elements hold plain handles without a destructor, so clearing alone would leak the
    // blocks. An emptied array makes further calls do nothing, which the several clean-up paths
    // rely on.
    for (PreviewPath& path : *array) FreeBlock(path.points);
    array->clear();
}

}  // namespace plexant
