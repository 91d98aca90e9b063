// The artwork analysis: prepares the open document and gathers its plottable
// paths into the plot model (gSettings->collected), frees the model again,
// and answers the bounds of what will be plotted. Also the colour naming,
// comparison and swatch conversion shared with the plot dialog and trapping.
#pragma once
#include <cstdint>

#include "shell/plot_model.h"

namespace plexant {

// Fills the plot model from the document (or, with plotSelectionOnly, from
// the selection) and makes the two working layers. UserCanceled when the user
// cancels a caution or the progress. A failed analysis leaves a partly filled
// model for FreeCollectedArtwork.
int32_t AnalyzeArtwork();

// Frees the layer, colour and tile entries with their items and deletes the
// working layers.
int32_t FreeCollectedArtwork();
int32_t FreeLayerEntries();
int32_t FreeColorEntries();

// Lists the paths of one working layer as PlotArtItems of their entries
// (EntryKind: 0 colours, 1 layers, 2 tiles).
int32_t CollectEntryItems(int32_t kind);

// Bounds of what will be plotted, in document points (top >= bottom); all 0
// when nothing counts.
void PlotBounds(hostsdk::RealRect* bounds);

// Same kind and equal values (pattern, gradient and none: the kind decides).
bool ColorsEqual(const hostsdk::Color& a, const hostsdk::Color& b);

// The colour as 16-bit red, green, blue for list swatches; false (black) for
// pattern, gradient and none.
bool ColorToRgb16(const hostsdk::Color& colour, uint16_t rgb[3]);

// The display names of a colour entry's fill and stroke.
void MakeColorEntryNames(ColorEntry* entry);

// Selects every art of the layer that the host still reports valid.
int32_t SelectArtOfLayer(hostsdk::LayerHandle layer);

// Preparation steps of the analysis: every layer and art made editable
// (hidden layers shown for the change and hidden again), and every layer and
// art made visible.
int32_t UnlockAllArt();
int32_t ShowAllLayers();

}  // namespace plexant
