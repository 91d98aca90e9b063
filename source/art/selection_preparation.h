// The steps that turn the user's selection (or all visible art) into plain
// painted paths a cutter can follow: appearances, plug-in and symbol art,
// text, images, clip groups; the pipeline that runs them for the overlap
// removal and the extract frame; and the small services the art-making tools
// share: a numbered layer, copying the selection into a layer, releasing
// compound paths, the step counter of the progress text, the tagging of
// extract frames.
//
// Every operation returns an error code (0 on success); selectedOnly 1 works
// on the selected art, 0 on all art of the document. None of them asks or
// shows anything (except the pipeline's caution when nothing is left) or
// undoes anything: their callers do.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "hostsdk/hostsdk.h"

namespace plexant {

// The tag extract frames carry (an empty text value).
inline constexpr const char* kExtractFrameTag = "OrventoPlexantExtractFrameTag";

// ---- The pipeline ---------------------------------------------------------------

// Expands, outlines text, (outline mode) replaces images by their bounds,
// checks convertibility by the error mode (0: ImpossibleArtErr for
// unconvertible kinds; 1: ImpossibleArt2Err, also for transparency, patterns
// and gradients), resolves clip groups, outlines strokes and merges the
// selection; outside outline mode the unpainted leftovers are deleted.
// Nothing left to cut: caution 21 and the silent UserCanceled. Two progress steps.
int32_t PrepareAndMergeSelection(int32_t errorMode, int32_t outlineMode);

// The progress text "<kProgressTextShori> (step / total) ": the count starts
// again at 0 of total, and each step counts one up and shows it.
void SetProgressSteps(int16_t total);
void StepProgress();

// ---- The steps ------------------------------------------------------------------

// Blending modes reset to normal and art styles expanded, on visible art.
int32_t ExpandArtStyles(int32_t selectedOnly);
// Visible plug-in art and symbol instances expanded; *count is how many were
// expanded in this pass.
int32_t ExpandPluginAndSymbolArt(int32_t selectedOnly, int32_t* count);
// Passes of ExpandPluginAndSymbolArt until one expands nothing. A host whose
// expansions keep leaving such art ends it with UnknownError, not a hang.
int32_t ExpandPluginAndSymbolArtFully(int32_t selectedOnly);
// Visible text (legacy text first converted) replaced by its outlines; with
// selectedOnly the outlines are selected.
int32_t ConvertTextToOutlines(int32_t selectedOnly);
// The first steps of every preparation: art styles expanded, plug-in and
// symbol art expanded fully, the art styles that expansion brought expanded
// in turn, then text outlined.
int32_t ExpandSelectionToPlainArt(int32_t selectedOnly);
// Selected placed and raster art replaced by a selected rectangle of its
// bounds; unknown, mystery-path and mesh art removed.
int32_t ReplaceImagesWithBounds();
// ImpossibleArtErr (errorMode 0) or ImpossibleArt2Err (1) at the first
// selected art that cannot be cut; errorMode 1 also refuses patterns,
// gradients and opacity below 1 (the art's own times its groups').
int32_t CheckSelectionConvertible(int32_t errorMode);
// What the clip-group pass does with the strokes of clipped art before the
// clip applies. kAsLines: the art is clipped as it is, an unfilled or open
// path along its line (a cutter cuts the line, not the stroke's outline).
// kOutlined: the strokes of the selected paths inside the clip groups become
// filled outlines first, so the clip cuts the ink that shows (the tools that
// work on areas).
enum class ClippedStrokes { kAsLines, kOutlined };

// The paint of clipping paths split off into plain copies, redundant
// single-member groups removed, and the clip groups applied by the host's
// merge from the innermost outward, each on its own tree: art ends cut to
// every clip around it. A clip group that is partly selected cuts its
// selected art and stays clipped. The host is told of the selection after.
int32_t SplitFillStrokeAndFlattenClipGroups(int32_t selectedOnly, ClippedStrokes strokes);
// Selected paths without fill, stroke or clip deselected, or disposed.
int32_t DeselectUnpaintedPaths();
int32_t DeleteUnpaintedPaths();

// ---- Shared services ----------------------------------------------------------------

// True when the art's layer is visible and neither the art nor any ancestor
// is hidden. Raises a host failure into the caller's error frame.
bool IsArtVisible(hostsdk::ArtHandle art);

// The same judgement for many art of one pass over an unchanging tree, asking
// the host about each parent once: the art of one group shares its parents.
// Made with remember false it keeps nothing and judges every art afresh, for
// passes that change the tree (IsArtVisible).
class ArtVisibility {
public:
    explicit ArtVisibility(bool remember = true) : remember_(remember) {}
    bool Visible(hostsdk::ArtHandle art);

private:
    // True when art and all its parents are not hidden.
    bool ShownWithParents(hostsdk::ArtHandle art);

    bool remember_;
    std::unordered_map<hostsdk::ArtHandle, bool> known_;
    std::vector<hostsdk::ArtHandle> chain_;
};

// A new visible, not printed layer titled baseTitle followed by the first
// number from 1 that no layer title uses ("%s%d"), above all layers when
// aboveAll is 1, else below all. A base that leaves the number no room in a
// title of 255 bytes is cut before it, between characters.
int32_t NewNumberedLayer(const char* baseTitle, int32_t aboveAll, hostsdk::LayerHandle* layer);
// The selection duplicated into the layer: the copies are selected, the
// user's art deselected and left as it was.
int32_t CopySelectionToLayer(hostsdk::LayerHandle layer);
// The set's topmost members (those whose parent is not in the set)
// duplicated into the group in their stacking order, the copies selected.
int32_t DuplicateSelectionInto(hostsdk::ArtSetHandle set, hostsdk::ArtHandle group);
// True when the art is not a layer's group and its parent is not in the set.
// Kept as part of the module's interface; nothing calls it yet, since
// DuplicateSelectionInto asks the same of each member against the set read once.
bool TopLevelSelectedAncestor(hostsdk::ArtHandle art, hostsdk::ArtSetHandle set);
// Every compound path whose first member is selected released into its
// member paths, which are selected.
int32_t UngroupSelection();
// Every member of the set that still exists and is not a group disposed.
int32_t DisposeNonGroupArt(hostsdk::ArtSetHandle set);
// Every selected path made an extract frame: an unfilled black hairline
// (0.001 pt) carrying kExtractFrameTag.
int32_t TagExtractFrames();

}  // namespace plexant
