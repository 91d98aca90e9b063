// The layer table of the hot-folder output: one record per document layer
// the user may print or cut, with its cut copy, its cut colour and its
// bounds, and the layout values both job files carry. The output command
// fills it; the export and the job file writer read it.
#pragma once
#include <cstdint>
#include <vector>

#include "conditions/condition_files.h"
#include "hostsdk/hostsdk.h"

namespace plexant {

// clang-format off
constexpr int kRipTitleSize = 100;        // length byte + at most 99 bytes
constexpr int kRipCutNameSize = 32;       // "KRW_CD_<index>"
// A media or tool name: every name a condition list holds fits whole.
constexpr int kRipConditionNameSize = kConditionNameMax + 1;

struct RipLayerRecord {
    unsigned char title[kRipTitleSize] = {};  // the layer's title, length-prefixed
    hostsdk::LayerHandle layer = nullptr;     // the document layer
    char cutName[kRipCutNameSize] = {};       // its cut colour, once the export named it; "" before
    int32_t printFlag = 0;                    // 1: the layer goes into the print job
    int32_t cutFlag = 0;                      // 1: its cut copy goes into the cut job
    char conditionName[kRipConditionNameSize] = {};  // media (mode 1) or tool (mode 2) name
    hostsdk::LayerHandle cutLayer = nullptr;  // the layer holding the cut copy; null until made
    hostsdk::RealRect printBounds{};          // pt, y upwards: the printed art
    hostsdk::RealRect cutBounds{};            // pt, y upwards: the cut copy
};

struct RipLayerTable {
    std::vector<RipLayerRecord> records;  // in the order of the document's layers, top first
    int32_t conditionMode = 0;  // 0 no condition, 1 a media per record, 2 a tool per record
    int32_t rotation = 0;       // degrees: 0, 90, 180 or 270
    int32_t mirror = 0;         // 1: mirrored
    float objectWidth = 0;      // pt: the used art, rotated
    float objectHeight = 0;     // pt
    float totalWidth = 0;       // pt: every copy with the margins between
    float totalHeight = 0;      // pt
    float offsetX = 0;          // pt: the layout origin on the sheet
    float offsetY = 0;          // pt
    int32_t registerMarksOn = 0;  // 1: the export found four register marks (RipMarkInfo is valid)
    int32_t ripCopiesX = 1;     // copies across, for this run only
    int32_t ripCopiesY = 1;     // copies down, for this run only
    hostsdk::LayerHandle currentLayer = nullptr;  // the current layer the command saved; null when none
};
// clang-format on

// The table of the output command under way.
extern RipLayerTable gRipLayerTable;

// Makes every sublayer below the layer printed. (frame)
int32_t MarkSubLayersPrinted(hostsdk::LayerHandle layer);
// The union of the bounds of the layer's shown art, a clip group counting
// with its clipping paths' bounds only, grown by 0.5 mm; all zero for an
// empty layer. Hidden art and hidden sublayers, which the print part does
// not show, are left out. (frame)
int32_t LayerPrintBounds(hostsdk::LayerHandle layer, hostsdk::RealRect* rect);
// A cut copy of the layer on a new bottom layer: art styles, plug-in art and
// text expanded, unpainted paths and non-path art gone, strokes off, opacity
// 1; its paths' bounds grown by 0.5 mm. Shows its five steps as progress; a
// cancel gives UserCanceled. On failure no new layer is left. (frame)
int32_t MakeCutLayer(hostsdk::LayerHandle layer, hostsdk::LayerHandle* cutLayer, hostsdk::RealRect* cutBounds);
// The table from the document's visible layers with art, after the
// "CutContour" lines moved to a layer of their own: printed layers start
// printed, the others cut (with their cut copy). Each record gets an entry of
// the list (when there is one) with its title. (frame)
int32_t BuildRipLayerTable(hostsdk::ListRef list);
// dylOutputPath to the front of the stored history of hot folders, once.
void UpdateHotFolderHistory();

// The five states of a top-level layer the output command saves and puts back.
struct RipLayerState {
    hostsdk::LayerHandle layer = nullptr;  // the states go back to this layer only
    bool visible = true, preview = true, editable = true, printed = true, isTemplate = false;
};
// The states of every top-level layer, top first. (raises)
std::vector<RipLayerState> SaveRipLayerStates();
// Puts each saved state back on its own layer when that layer is a document
// layer again; a layer the undo did not bring back is skipped, so no layer
// gets another's states. Failures are ignored.
void RestoreRipLayerStates(const std::vector<RipLayerState>& states);
// Readies a layer for the output: a hidden layer is deleted (NoDataError2
// when it is the only one); else it is made editable and shown in preview,
// its sublayers printed, its hidden art removed and its locked art unlocked.
// (frame)
int32_t PrepareRipLayer(hostsdk::LayerHandle layer);

}  // namespace plexant
