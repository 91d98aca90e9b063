// The plot dialog's layout preview (item 180): the sheet on the 51 m
// plotting area, the art of every included entry drawn by the host once per
// visible copy with temporary path styles (very many small copies: drawn
// once and set down at each), the frames with their marks, the
// dashed outline of the whole plot, the register-mark cut area and the rubber
// band, composed in an image and drawn into the item in one step. Painting
// also stores the matrices and the plot outline the mouse tools work from.
#pragma once
#include <cstdint>
#include <vector>

#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr int32_t kPreviewDashLength = 2;         // pixels, plot outline and rubber band
constexpr float kPreviewStrokePixels = 0.4f;       // stroke width of the drawn paths
constexpr int32_t kCutAreaPictureBase = 400;      // + the cut area number
constexpr float kPlotAreaExtent = 144566.921875f;  // the largest plot area, both axes (points)
constexpr hostsdk::DialogRGB kPreviewPaneColour{0, 0xA000, 0xA000};
constexpr hostsdk::DialogRGB kPreviewAreaColour{0xA000, 0xA000, 0xA000};
constexpr hostsdk::DialogRGB kPreviewOutlineColour{0x5000, 0x8000, 0xFF00};  // dashed outline of the plot

// The draw procedure of item 180: paints the preview under its own catch
// point; a preview that cannot be painted is reported and closes the dialog.
void DrawPreviewItem(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;

// (raises) The tile preview for the tile separation, else the layout preview.
void DrawLayoutPreview(hostsdk::DrawerRef drawer);
// (raises) The whole layout picture into the drawer; the image and the port
// it uses are released on every path.
void RenderLayoutPreview(hostsdk::DrawerRef drawer);

// What a paint holds while it runs: the image, its drawer and the art port.
struct PaintResources {
    hostsdk::ImageRef image = nullptr;
    hostsdk::DrawerRef imageDrawer = nullptr;
    hostsdk::DrawPortHandle port = nullptr;
    // (raises) A new image of width x height with its drawer begun; the drawer.
    hostsdk::DrawerRef BeginImage(int32_t width, int32_t height);
    // (raises) Disposes of the art port, which is no longer held.
    void DisposePort();
    // Releases whatever is held; the port's disposal code.
    int32_t Release();
};
// The rubber band over the image when it is shown, then the image, its
// drawer ended, into drawer at the pane's corner.
void ShowPreviewImage(hostsdk::DrawerRef drawer, PaintResources* res);
// (raises) The port's covered pixels (first byte not 0) replace the image's,
// within `clip` (pixels).
void CopyPortIntoImage(hostsdk::DrawPortHandle port, hostsdk::ImageRef image, int32_t width, int32_t height,
                       const hostsdk::IntRect& clip);
// What a paint lays out: the preview matrices and the plot outline (stored
// in the settings, as the mouse tools use them), the matrix the art is drawn
// through, the first copy's cell with its frame and the copy pitch (pixels).
struct PreviewLayout {
    hostsdk::RealMatrix drawing{};
    hostsdk::RealRect first{};
    hostsdk::RealPoint pitch{};
};
PreviewLayout BuildPreviewLayout();
// The pane's ground: `ground` (the pane's colour, or the mark mode's) where
// neither the plot area (when `area` is given) nor the sheet lies, the
// area grey, the sheet white; each pixel filled once.
void FillPreviewGround(hostsdk::DrawerRef drawer, const hostsdk::IntRect& pane, const hostsdk::DialogRGB& ground,
                       const hostsdk::IntRect* area, const hostsdk::IntRect& sheet);
// A rectangle through the matrix, normalised the pixel way (top <= bottom).
hostsdk::RealRect MappedNormalised(const hostsdk::RealMatrix& m, const hostsdk::RealRect& r);
// The sheet rectangle 0..width x 0..height in preview pixels, negative values 0.
hostsdk::IntRect SheetRectInPreview(float width, float height);

// Every included entry of the separation, last to first, drawn into the port
// through `drawing` (art with y down to port pixels) once per copy that can
// show in `pane`; pitch: the copy pitch in pixels (x across, y along). Each
// entry's working copies get their styles back on every path.
int32_t DrawPreviewEntries(const hostsdk::RealMatrix& drawing, hostsdk::RealPoint pitch, hostsdk::DrawPortHandle port,
                           const hostsdk::IntRect& pane);
// One entry's group, once per copy whose bounds overlap the pane.
int32_t DrawEntryArt(hostsdk::ArtHandle group, const hostsdk::RealMatrix& drawing, hostsdk::RealPoint pitch,
                     hostsdk::DrawPortHandle port, const hostsdk::IntRect& pane);
// The preview's styles on the entry's working copies, and their saved styles back.
int32_t SetPreviewPathStyles(int32_t entry, float strokeWidth);
int32_t RestorePreviewPathStyles(int32_t entry);
// 0.4 pixels in document units: divided by the larger geometric scale of m,
// so that a quarter turn (a and d near 0) draws as thin as no turn.
float PreviewStrokeWidth(const hostsdk::RealMatrix& m);

// The copies i (0 <= i < copiesX) and j (0 <= j < copiesY) whose rectangle,
// `first` shifted by (i * pitch.h, -j * pitch.v), overlaps the pane.
struct CopyRange {
    int32_t firstX = 0, endX = 0;  // i in [firstX, endX)
    int32_t firstY = 0, endY = 0;  // j in [firstY, endY)
    bool Empty() const { return firstX >= endX || firstY >= endY; }
};
CopyRange VisibleCopies(const hostsdk::RealRect& first, hostsdk::RealPoint pitch, const hostsdk::IntRect& pane);

// Many copies. Above one visible copy per kStampedCopyPixels pixels of the
// pane (copy cells of about 4 x 4 pixels or less), each entry's art is drawn
// once at each of kStampPhases x kStampPhases places within a pixel and that
// picture of the nearest place is set down at every copy: the same picture to
// a fraction of a pixel, at a cost bound by the pane instead of the copies.
// The frames, whole pixels already, are set down as drawn.
constexpr int64_t kStampedCopyPixels = 16;
constexpr int32_t kStampPhases = 16;
// Whether the copies in `range` of the cell `first` (pixels) are painted so.
bool PaintsCopiesAsStamps(const hostsdk::RealRect& first, const CopyRange& range, const hostsdk::IntRect& pane);
// The places i * pitch.h and -j * pitch.v of the copies in the range, in
// 1/kStampPhases of a pixel rounded down, each once, in the order of drawing.
struct CopyPlaces {
    std::vector<int64_t> x, y;
};
CopyPlaces VisibleCopyPlaces(const CopyRange& range, hostsdk::RealPoint pitch);
// A covered pixel of a picture (pane pixels) and its colour.
struct StampPixel {
    int32_t x, y;
    uint8_t rgb[3];
};
// One copy's pictures: `phases` x `phases` of them, pictures[qy * phases + qx]
// drawn qx / phases and qy / phases of a pixel right and down of the copy.
struct CopyStamp {
    int32_t phases = 1;
    std::vector<std::vector<StampPixel>> pictures;
};
// At every place, y outer and x inner, the picture of its phase at its whole
// pixels, into the image (RGB, width x height) within `clip`.
void StampIntoImage(const CopyStamp& stamp, const CopyPlaces& places, hostsdk::ImageRef image, int32_t width,
                    int32_t height, const hostsdk::IntRect& clip);
// (frame) Every included entry as DrawPreviewEntries draws it, each entry's
// pictures drawn into a port of their own and stamped into the image.
int32_t StampPreviewEntries(const hostsdk::RealMatrix& drawing, const CopyPlaces& places, hostsdk::ImageRef image,
                            int32_t width, int32_t height, const hostsdk::IntRect& pane);
// (raises) The frames with their marks of the copies in the range, as
// DrawFrames draws them: each size of frame drawn once into an image of its
// own and set down at every frame of that size.
void StampFrames(const hostsdk::RealRect& first, hostsdk::RealPoint pitch, const CopyRange& range,
                 hostsdk::ImageRef image, int32_t width, int32_t height, const hostsdk::IntRect& pane);

// Every copy's frame that shows, with its marks, one by one.
void DrawFrames(hostsdk::DrawerRef drawer, const hostsdk::RealRect& first, hostsdk::RealPoint pitch,
                const hostsdk::IntRect& pane);
// The marks of one copy's frame, in the drawer's colour.
void DrawCenterAndCornerMarks(hostsdk::DrawerRef drawer, const hostsdk::IntRect& frame);
// A dashed outline: along the top and bottom edges from left to right, then
// the left and right edges from top to bottom, segments of `dash` pixels
// every 2 x dash, the last cut at the corner.
// Dashes that lie wholly outside `visible` (null: nowhere) are not drawn.
void DrawDashedRect(hostsdk::DrawerRef drawer, const hostsdk::IntRect& rect, int32_t dash,
                    const hostsdk::IntRect* visible = nullptr);
// The outline of the whole plot (copies, spacing, frames) in preview pixels
// from the single copy's art bounds in preview pixels (normalised).
void ComputePreviewTransform(const hostsdk::RealRect& artBounds, hostsdk::IntRect* plotRect);

}  // namespace plexant
