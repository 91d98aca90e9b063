// Art operations run through the host: another plug-in's menu command by
// its internal name, a new layer with a numbered title, the preparation steps
// that turn appearances, plug-in art, symbols, text and clip groups into plain
// paths, the visibility test, and the offset of the selected paths.
//
// Every operation returns an error code (0 on success); a selectedOnly of 1
// works on the selected art, 0 on all art of the document. None of them shows
// a message or undoes anything: their callers do.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// A message header with all four words zero.
hostsdk::MessageData NewHostMessageHeader();

// Sends (caller, selector) with a menu message for the item to the plug-in
// that owns the host menu item of that internal name (exact, case-sensitive);
// that plug-in's result, or FileNotFound when no item has the name.
int32_t InvokeHostMenuCommand(const char* name, const char* caller, const char* selector);

// A new visible, not printed layer titled baseTitle followed by the first
// number from 1 that no layer title uses ("%s%d"), above all layers when
// aboveAll is 1, else below all.
int32_t NewNumberedLayer(const char* baseTitle, int32_t aboveAll, hostsdk::LayerHandle* layer);

// Blending modes reset to normal and art styles expanded, on visible art.
int32_t ExpandArtStyles(int32_t selectedOnly);
// Visible plug-in art and symbol instances expanded; *count is how many were
// expanded in this pass (callers repeat until it is 0).
int32_t ExpandPluginAndSymbolArt(int32_t selectedOnly, int32_t* count);
// Visible text (legacy text first converted) replaced by its outlines; with
// selectedOnly the outlines are selected.
int32_t ConvertTextToOutlines(int32_t selectedOnly);
// Nested clipping released, the paint of clipping paths split off into plain
// copies, redundant single-member groups removed and clip groups resolved.
int32_t SplitFillStrokeAndFlattenClipGroups(int32_t selectedOnly);

// True when the art's layer is visible and neither the art nor any ancestor
// is hidden. Raises a host failure into the caller's error frame.
bool IsArtVisible(hostsdk::ArtHandle art);

// Adds offset copies of the selected paths through the host's offset action
// (offset in points, positive grows outward; 0 is taken as 0.001), joined as
// joinKey says ("<kMiterJoinType>", "<kRoundJoinType>", otherwise bevel).
int32_t OffsetSelection(float offset, const char* joinKey, float miterLimit);

}  // namespace plexant
