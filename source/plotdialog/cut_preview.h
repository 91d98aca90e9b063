// The cut preview's art: the plot job written twice into the preview spool
// (as cut, and as the original shapes), imported back by the sibling importer
// onto two temporary layers, and read as integer point lists in the pixels of
// the preview item, which the cut simulation dialog draws and plays.
#pragma once
#include <cstdint>
#include <vector>

#include "hostsdk/hostsdk.h"

namespace plexant {

// One imported path in preview pixels: points is a host block of pointCount
// pairs of int32 (x, y); clockwise is only ever set for closed paths.
struct PreviewPath {
    int32_t pointCount;
    hostsdk::HostBlock points;
    int32_t clockwise;
};
using PreviewPathArray = std::vector<PreviewPath>;

struct CutPreviewState {
    float totalLength;      // summed polyline length of the cut paths, pixels
    float position;         // tool position along that length, pixels
    hostsdk::TimerRef timer;  // the play timer; null while stopped
};

extern PreviewPathArray gPreviewCutPaths;       // drawn as the simulation, in cut order
extern PreviewPathArray gPreviewOriginalPaths;  // drawn as the original shapes
extern CutPreviewState gCutPreviewState;

// The importer sibling's menu item and its preference prefix.
constexpr const char* kImporterMenuName = "Plexant Import Plot File";
constexpr const char* kImporterPrefix = "OrventoImportPlotFile";
constexpr const char* kCutPreviewDialogName = "Plexant Cut Preview Dialog";
constexpr int32_t kCutPreviewDialogResource = 16072;
constexpr float kPreviewStepMm = 0.025f;

// The whole preview: layers, both passes, the dialog, the clean-up (layers
// deleted, timer stopped, point lists freed whatever ended the dialog).
int32_t RunCutPreview();
// One pass (0 as cut, 1 the original shapes) imported onto layer; the
// settings it changes are restored whatever happens.
int32_t MakePreviewArt(int32_t pass, hostsdk::LayerHandle layer);
// The delivery step for the layout: 0.025 mm, reduced so that the layout fits
// the available page; a ratio that is not finite and positive keeps 0.025.
float PreviewDeliveryStep(float availableWidth, float availableHeight);
// Both point lists for an item rectangle; totalLength set. Both freed on failure.
int32_t ResetCutSimulation(const hostsdk::IntRect& rect, CutPreviewState* state);
// The matrix that centres the union of both layers' art in rect with a 10 px
// margin, y down. *hasExtent false (matrix identity) when the art has no area
// to fit (nothing imported, or only a dot).
int32_t FitPreviewMatrix(hostsdk::LayerHandle cut, hostsdk::LayerHandle original, hostsdk::RealMatrix* matrix,
                         const hostsdk::IntRect& rect, bool* hasExtent);
// The matrix for art bounds (points) in an item rectangle; false without extent.
bool PreviewMatrixFor(const hostsdk::RealRect& art, bool originRight, const hostsdk::IntRect& rect,
                      hostsdk::RealMatrix* matrix);
// Frees the old blocks, then fills array with the layer's paths, last art first.
int32_t CollectPreviewPaths(PreviewPathArray* array, hostsdk::LayerHandle layer, const hostsdk::RealMatrix& matrix);
// The flattened curve between two segments appended to block as rounded points.
int32_t CollectPreviewPoints(const hostsdk::PathSegment* twoSegments, const hostsdk::RealMatrix& matrix,
                             hostsdk::HostBlock* block, int32_t* count);
void FreePreviewPointLists(PreviewPathArray* array);
// The point i of a path (no check).
hostsdk::IntPoint PreviewPoint(const PreviewPath& path, int32_t i);

}  // namespace plexant
