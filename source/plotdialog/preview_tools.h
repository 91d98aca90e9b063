// The layout preview's four mouse tools, chosen with the radio buttons 174
// to 177: the layout tool moves the plot and resizes it with eight handles;
// the select tool picks working copies of the plotted paths and moves them
// relative to the others (item 73 puts them back); the hand tool scrolls;
// the zoom tool zooms on a point or a dragged rectangle. The moved paths are
// the plot model's working copies, never the user's art.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr int32_t kHandleTolerance = 3;  // pixels around the plot outline

// Cursors of the tools (plug-in resources).
enum PreviewCursor : int32_t {
    kCursorArrow = 128,
    kCursorWhiteArrow = 129,
    kCursorOpenHand = 131,
    kCursorClosedHand = 132,
    kCursorDiagonalRising = 133,   // top-right and bottom-left corners
    kCursorDiagonalFalling = 134,  // top-left and bottom-right corners
    kCursorVertical = 135,         // top and bottom edges
    kCursorHorizontal = 136,       // left and right edges
    kCursorZoomIn = 137,
    kCursorZoomOut = 138,
    kCursorZoomLimit = 139,
    kCursorVerticalLine = 140,    // over a vertical tile division line
    kCursorHorizontalLine = 141,  // over a horizontal tile division line
};

// What a point of the preview hits of the plot outline.
enum class LayoutHandle : int32_t {
    None,
    Body,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Left,
    Right,
    Top,
    Bottom,
};

// ---- Procedures of the items ------------------------------------------------------------

// Items 174 to 177: the tool of the button.
void OnPreviewToolNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
// Track procedure of item 180: the current tool's; always true.
int32_t TrackPreview(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept;
// Item 73: every moved path back where it was collected.
void RestoreMovedObjects(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

// ---- The tools' parts -------------------------------------------------------------------------

// (raises) Through the inverse of the art preview matrix as last drawn.
hostsdk::RealPoint PreviewPointToDocument(hostsdk::DialogPoint p);
// The first valid tile division line of the axis (1 vertical, 0
// horizontal) whose mapped segment, widened by the handle tolerance,
// contains the point; only while the Tiling tab is open without tiles.
bool HitDivisionLine(int32_t axis, hostsdk::DialogPoint p, int32_t* index);
// The handle under a point of the preview: the strict inside tests of the
// outline previewPlotRect with the handle tolerance; None while nothing is included.
LayoutHandle HitLayoutHandle(hostsdk::DialogPoint p);
int32_t LayoutHandleCursor(LayoutHandle handle);
// (raises) The first item of the current separation's included entries (list
// order) whose art bounds hold the document point strictly inside.
bool HitTestPreviewArt(hostsdk::RealPoint p, hostsdk::ArtHandle* art, int32_t* moved);
// The item whose art is `art` and its cross item; the members of a compound
// path it belongs to are marked with theirs, without repeating the rule.
void MarkArtForMove(hostsdk::ArtHandle art);
// (raises) Marks every item of the included entries that a document
// rectangle crosses horizontally and spans over its whole height.
void MarkArtInRect(const hostsdk::RealRect& rect);
void ClearMovedMarks();
// (raises) Translates every marked item of the layer and colour entries; on a
// failure those already moved are moved back before the raise.
void MoveMarkedArt(hostsdk::RealPoint offset);
// (raises) The 51 m limit and the origin rule after a layout drag of `code`
// (26 width, 28 height, 21 origin x, 23 origin y).
void ApplyLayoutDrag(int32_t code);

}  // namespace plexant
