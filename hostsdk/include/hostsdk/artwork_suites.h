// The host's artwork operations: the pathfinder effects, shape construction
// and the document's swatch list.
#pragma once
#include <cstdint>

#include "hostsdk/suites.h"

namespace hostsdk {

struct MessageData;

// ---- Pathfinder ---------------------------------------------------------------

// The record every pathfinder effect reads. With an art list (artCount > 0)
// the effect works on those arts, otherwise on the selection.
struct PathfinderData {
    float precision;                // calculation precision
    int32_t removeRedundantPoints;  // flag
    int32_t secondOption;           // flag; the host's own meaning
    float softMixRatio;             // 0..1
    int32_t trapConvertCustom;      // trap: custom colours taken as process
    float trapThickness;            // trap: width of the band, pt
    float trapAspect;               // trap: height over width of the band
    float trapTintReduction;        // trap: 0..1
    float trapMaxTint;              // trap: 0..1
    float trapTintTolerance;        // trap: 0..1
    int32_t trapReverse;            // trap: flag; the darker colour spreads instead of the lighter
    int32_t reserved1;
    ArtHandle* artList;             // null: the selection
    int32_t artCount;
    int32_t reserved2;
};
using PathfinderEffect = HostError (*)(PathfinderData* data, MessageData* message);
// Thirteen effects in the host's order. Each replaces the arts it works on by
// its results in their place and leaves the results selected.
struct AIPathfinderSuite {
    HOSTSDK_SUITE("AI Pathfinder Suite", 6);
    PathfinderEffect DoUniteEffect;           // 0
    PathfinderEffect DoIntersectEffect;       // 1
    PathfinderEffect DoExcludeEffect;         // 2
    PathfinderEffect DoBackMinusFrontEffect;  // 3
    PathfinderEffect DoFrontMinusBackEffect;  // 4
    PathfinderEffect DoDivideEffect;          // 5
    PathfinderEffect DoOutlineEffect;         // 6
    PathfinderEffect DoTrimEffect;            // 7
    PathfinderEffect DoMergeEffect;           // 8
    PathfinderEffect DoCropEffect;            // 9
    PathfinderEffect DoHardMixEffect;         // 10
    PathfinderEffect DoSoftMixEffect;         // 11
    PathfinderEffect DoTrapEffect;            // 12
};
inline constexpr int32_t kPathfinderEffectCount = 13;

// ---- Shape construction -----------------------------------------------------------

// New closed paths of corner anchors (handles on their anchors), placed above
// all art of the current layer and styled with the document's default style.
struct AIShapeConstructionSuite {
    HOSTSDK_SUITE("AI Shape Construction Suite", 7);
    // A rectangle of width x height centred on (centerX, centerY), anchors from
    // the top-left clockwise; reversed runs them counter-clockwise. constrained
    // makes it a square of the smaller side.
    HostError (*NewPointSizeRect)(float centerX, float centerY, float height, float width, bool reversed,
                                  bool constrained, ArtHandle* rect);
    // A regular polygon of `sides` anchors (3 or more) on a circle of `radius`
    // about (centerX, centerY), the first anchor straight above the centre,
    // the others clockwise; reversed runs them counter-clockwise.
    HostError (*NewRegularPolygon)(int16_t sides, float centerX, float centerY, float radius, bool reversed,
                                   ArtHandle* polygon);
};

// ---- Swatches ------------------------------------------------------------------------

using SwatchListHandle = struct SwatchListOpaque*;
using SwatchHandle = struct SwatchOpaque*;
// The swatches of a document in list order. Swatch handles stay comparable
// after the swatch is gone and then answer kBadParameterError.
struct AISwatchListSuite {
    HOSTSDK_SUITE("AI Swatch List Suite", 7);
    // The current document's list (the document argument is reserved: null).
    HostError (*GetSwatchList)(void* document, SwatchListHandle* list);
    HostError (*CountSwatches)(SwatchListHandle list, int32_t* count);
    HostError (*GetNthSwatch)(SwatchListHandle list, int32_t index, SwatchHandle* swatch);
    // The first swatch of that name (exact bytes); kNoError with null when none has it.
    HostError (*GetSwatchByName)(SwatchListHandle list, const char* name, SwatchHandle* swatch);
    // A new swatch at index (0 .. count; count or -1 appends), unnamed and
    // painting no colour until set.
    HostError (*InsertNthSwatch)(SwatchListHandle list, int32_t index, SwatchHandle* swatch);
    HostError (*RemoveSwatch)(SwatchListHandle list, SwatchHandle swatch);
    HostError (*GetSwatchColor)(SwatchHandle swatch, Color* color);
    HostError (*SetSwatchColor)(SwatchHandle swatch, const Color* color);
    // UTF-8, cut to size-1 and NUL-terminated.
    HostError (*GetSwatchName)(SwatchHandle swatch, char* name, size_t size);
    HostError (*SetSwatchName)(SwatchHandle swatch, const char* name);
};

}  // namespace hostsdk
