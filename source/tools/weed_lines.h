// Weed lines ("Plexant Weed Tool", "Plexant Weed Remove"): a frame round the
// selected artwork and straight horizontal and vertical lines across it that
// divide the waste film into strips for weeding. The user lays the lines out
// in the Weed Tool dialog (tools/weed_dialog.h); on OK every line is trimmed
// away where it crosses the artwork, and the frame, the line pieces and the
// user's objects are grouped under the weed tag, which Weed Remove finds
// again.
//
// The layout operations keep the frame and the lines in the document while
// the dialog runs; the command is one host undo step, so a cancel or a
// failure reverts all of it.
#pragma once
#include <cstdint>
#include <vector>

#include "art/plot_units.h"
#include "hostsdk/hostsdk.h"
#include "shell/settings_block.h"

namespace plexant {

inline constexpr const char* kWeedTag = "OrventoPlexantWeedTag";
inline constexpr const char* kWeedDialogName = "Plexant Weed Tool Dialog";
inline constexpr int32_t kWeedDialogResource = 16069;
inline constexpr int32_t kWeedLayout = 20;

// Weed types (weedType).
inline constexpr int32_t kWeedFree = 0;
inline constexpr int32_t kWeedDivide = 1;
inline constexpr int32_t kWeedDistance = 2;

// The dialog's ranges, which the settings are also held to before use.
inline constexpr float kWeedLargestOffset = 2834.6458f;    // 1000 mm
inline constexpr int32_t kWeedLeastDivide = 1;
inline constexpr int32_t kWeedLargestDivide = 100;
inline constexpr float kWeedLeastDistance = kMillimetrePt;
inline constexpr float kWeedLargestDistance = 2834.6458f;  // 1000 mm
// At most this many lines in one direction (1 mm apart over 10 m).
inline constexpr int32_t kWeedMostLines = 10000;
// A distance line closer than this to the far edge would double the frame's cut.
inline constexpr double kWeedEdgeClearance = 0.01;  // pt

// Path style kinds of WeedPathStyle.
inline constexpr int32_t kWeedPreviewStyle = 0;   // white fill, black hairline: preview art, new frame and lines
inline constexpr int32_t kWeedArtworkStyle = 2;   // cyan: artwork while trimming
inline constexpr int32_t kWeedLineStyle = 3;      // black fill, white stroke: lines while trimming
inline constexpr int32_t kWeedFrameStyle = 4;     // unfilled black hairline: the frame in the result

// One run of the Weed Tool command (the command is modal).
struct WeedWork {
    std::vector<hostsdk::ArtHandle> sourceObjects;    // the user's selected objects, left as they are
    std::vector<hostsdk::ArtHandle> artwork;          // paths of the prepared copy, which the lines are trimmed by
    hostsdk::RealRect artBounds{};                    // union of the bounds of artwork (pt, top > bottom)
    hostsdk::ArtHandle frame = nullptr;               // the weed frame; null before it is made
    std::vector<hostsdk::ArtHandle> horizontalLines;  // weed lines from left to right edge
    std::vector<hostsdk::ArtHandle> verticalLines;    // weed lines from top to bottom edge
    hostsdk::ArtHandle lineParent = nullptr;          // frontmost artwork path; new lines go directly below it
    // The dialog's preview.
    hostsdk::IntRect previewRect{};                   // the preview item's local rectangle (pixels)
    hostsdk::ArtHandle dragLine = nullptr;            // the line being dragged; null when none
    bool dragVertical = false;                        // dragLine is a vertical line
    bool strokeCautionAsked = false;                  // caution 19 was asked in this command
};
extern WeedWork gWeed;

// The weed settings held to the dialog's ranges; a value that is not a
// finite number takes its factory value.
void ClampWeedSettings(SettingsBlock* settings);

// Where the lines of one direction lie, as distances from the top edge
// (horizontal lines) or the left edge (vertical lines) of a frame `size`
// long: divide n gives the n - 1 inner division points k * size / n,
// distance d the multiples k * d that stay kWeedEdgeClearance short of the
// far edge. A count or step that is not a finite positive number gives no
// line; never more than kWeedMostLines.
std::vector<double> WeedLinePositions(double size, int32_t weedType, int32_t divide, double distance);

// ---- The commands -----------------------------------------------------------------

// Both are menu commands that report their own failures and revert the document on one.
int32_t WeedToolCommand();
int32_t WeedRemoveCommand();

// ---- The layout, used by the dialog -------------------------------------------------

// The complete style of a kind (kWeed...Style).
hostsdk::PathStyle WeedPathStyle(int32_t kind);
// Every path of the list gets the kind's style and opacity 1; other art is skipped.
int32_t SetWeedPathStyles(const std::vector<hostsdk::ArtHandle>& list, int32_t kind);
// The union of the bounds of gWeed.artwork; *bounds unchanged when there is none.
int32_t WeedArtworkBounds(hostsdk::RealRect* bounds);
// The art of the list painted last (in front of the others); the first when
// the list has one member; null for an empty list.
int32_t FrontmostArt(const std::vector<hostsdk::ArtHandle>& list, hostsdk::ArtHandle* art);
// A new frame round artBounds with the margins, at the top of the current
// layer's group (the old one disposed).
int32_t MakeWeedFrame();
// The lines of the weed type: divide and distance lay them out again from
// scratch; free keeps the user's lines and fits them to the frame
// (ClipWeedLinesToFrame). UnknownError when the frame is gone.
int32_t ComputeWeedLines();
// Free lines stretched to the frame; those on or outside its edges disposed.
int32_t ClipWeedLinesToFrame();
// A line through the point (art coordinates) across the frame, horizontal
// for direction 0, else vertical; nothing when the point is not strictly
// inside the frame.
int32_t AddWeedLine(const hostsdk::RealPoint& point, int32_t direction);
// Moves a line to the point's x (vertical) or y (horizontal); *left tells
// whether it now lies on or outside the frame's edges. UnknownError for a
// line that is gone.
int32_t MoveWeedLine(hostsdk::ArtHandle line, const hostsdk::RealPoint& point, bool vertical, bool* left);
// Disposes a line of either list; UnknownError for a line in neither.
int32_t DeleteWeedLine(hostsdk::ArtHandle line);
// Disposes every line.
int32_t ClearWeedLines();
// The first line of the list within 3 pixels across it of the preview point
// (matrix: art to preview pixels); null when none.
hostsdk::ArtHandle HitWeedLine(const hostsdk::RealMatrix& m, const std::vector<hostsdk::ArtHandle>& lines,
                               const hostsdk::IntPoint& point);

// ---- The steps of the command ---------------------------------------------------------

// Closed (or closed-looking) unfilled selected paths that are no clipping
// paths get a gray 0 fill, so that they count as areas; the first stroked
// path asks caution 19, once in a command (Cancel: UserCanceled).
int32_t FillUnfilledClosedPaths();
// True when the path is closed, or has two anchors or more and its ends are equal.
int32_t IsClosedOrEndsMeet(hostsdk::ArtHandle path, bool* result);
// The lines cut where they cross the artwork, one direction at a time.
int32_t TrimWeedLinesAroundArtwork();
// Of the selection, the artwork pieces a trim left (process or RGB colours,
// or nothing painted) deleted; groups inside others dissolved.
int32_t DeleteArtworkPieces();
// The frame, the line pieces and the user's objects in one tagged group above
// the first user object, selected.
int32_t GroupWeedResult();

}  // namespace plexant
