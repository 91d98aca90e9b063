// The print-and-cut export: the cut part and the print part of the prepared
// document, each written by the host as EPS and handed to the RIP's hot
// folder as a job file; the register marks the job carries; the colours
// that name the cut conditions.
#pragma once
#include <cstdint>
#include <string>

#include "hostsdk/hostsdk.h"
#include "ripexport/hot_folder.h"

namespace plexant {

// The register marks of the job, valid while gRipLayerTable.registerMarksOn.
struct RipMarkInfo {
    int16_t markType = 0;          // 0 corner marks within 4 mm of their corner, 1 longer arms
    float markLength = 0;          // pt: a mark's arm
    float markLineWidth = 0;       // pt: its stroke
    hostsdk::RealRect marksRect{};  // pt, y upwards, document coordinates: the marks' corners
    hostsdk::RealRect marksBox{};   // marksRect with the used bounds' lower-left corner as origin
};

extern RipMarkInfo gRipMarkInfo;

// The export of the prepared document, run by the output dialog's OK; the
// dialog's preview stops drawing. HotFolderNotFound, DocumentPathTooLong,
// JobNameTaken (a thousand stamps taken), TomboNotInPrintLayer and
// TooManyTombo arise before the document changes. The host's EPS files are
// staged in ExportStagingFolder, which notes the hot folder, and removed; a
// file that cannot be written is named with its folder (the host's EPS as
// the host's failure). On any failure no job file is left in the hot folder
// and the document's file format is back. (frame)
int32_t ExportRipJobs(hostsdk::DialogRef dialog);

// Claims the stamp of a job ("YYYYMMDDhhmmssmmm") in the hot folder: makes
// its claim (JobClaimName) for *stamp, or when a print or cut job of that
// stamp and pair ("01" or "02"), a part of one or the claim of another
// export is there, for the first stamp after it, a millisecond on by the
// calendar, that is free. The caller removes the claim once its jobs are
// published. (frame) JobNameTaken when a thousand are taken; the hot
// folder's FileWriteFailure of a claim that cannot be made.
int32_t ClaimJobStamp(const HotFolder& hot, const char* pair, std::string* stamp);
// HotFolderNotFound when the hot folder is not open (dylOutputPath empty
// or no folder) or no file can be made in it.
int32_t CheckHotFolder(const HotFolder& hot);
// The union of the print bounds of printed records and the cut bounds of
// cut-only records; empty rectangles are left out; all zero when none is used.
void UnionOfUsedBounds(hostsdk::RealRect* bounds);
// Fills gRipMarkInfo and registerMarksOn from the tagged corner marks of the
// used layers: exactly four give the job its register marks. (frame)
int32_t CollectRipRegisterMarks(const hostsdk::RealRect& used, bool hasPrint, bool hasCut);
// Names each cut layer's colour ("KRW_CD_<record index>") and strokes its
// paths in it; register-mark art leaves the cut copy, and a copy left
// without paths gets no colour (cutName ""). (frame)
int32_t ColourCutLayers();
// The marks rectangle in "OrventoTomboBoundingBox", on top of all art. (frame)
int32_t AddMarksBoundingBox();
// An unpainted rectangle on top inside the layer, so both parts span it. (frame)
int32_t AddBoundsRectangle(hostsdk::LayerHandle layer, const hostsdk::RealRect& rect);
// Moves the "CutContour" strokes of the print part onto a new non-printing
// layer "CutContour" (*layer; null when none was found) and drops
// "CutContour" fills. NoDataError2 when nothing printable is left; the new
// layer counts only when it stays (not layerGoes). (frame)
int32_t SeparateCutContour(hostsdk::LayerHandle* layer, bool* found, bool layerGoes);
// Whether the colour is the custom colour named "CutContour" (exactly).
int32_t IsCutContourColor(const hostsdk::Color& color, bool* result);
// The custom colour of that name, made as a spot colour of the given process
// values when the document has none; a colour of it at full tint. (frame)
int32_t FindOrMakeSpotColor(const char* name, float cyan, float magenta, float yellow, float black,
                            hostsdk::Color* color);
// True while the handle is one of the document's layers.
bool IsDocumentLayer(hostsdk::LayerHandle layer);

}  // namespace plexant
