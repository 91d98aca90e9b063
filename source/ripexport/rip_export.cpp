// The print-and-cut export. Divisions: spot colours and layers; the hot
// folder and the used bounds; register marks; the cut part's colours, marks
// rectangle and bounds rectangle; the print part's CutContour separation;
// the export itself.
//
// The host writes each part's EPS into a staging folder of this process's
// own. Both job files are written under hidden temporary names in the hot
// folder and given their final names, never over another file, only when
// both are complete, the cut job first, so the RIP never sees half a job;
// what an export cut short left, the next export or start-up mends. The
// document's file format is put back whatever happens.
#include "ripexport/rip_export.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "art/selection_preparation.h"
#include "engine/plot_files.h"
#include "engine/register_marks.h"
#include "os/local_time.h"
#include "os/user_folders.h"
#include "ripexport/export_leftovers.h"
#include "ripexport/hot_folder.h"
#include "ripexport/job_file_writer.h"
#include "ripexport/rip_layer_table.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/length_prefixed.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "ui/dialog_painters.h"

namespace plexant {

RipMarkInfo gRipMarkInfo;

namespace {

using hostsdk::ArtHandle;
using hostsdk::LayerHandle;
using hostsdk::RealRect;

constexpr const char* kEpsFormatName = "Adobe Illustrator EPSF";
constexpr const char* kCutContourName = "CutContour";
constexpr const char* kMarksBoxColorName = "OrventoTomboBoundingBox";
constexpr const char* kTomboTag = "OrventoPlexantTomboTag";
constexpr float kMarksBoxStrokeWidth = 0.17638889f;  // pt
constexpr float kLongMarkReach = 11.338583f;         // pt: 4 mm beyond the corner rectangle
constexpr int16_t kRipPreviewItem = 72;
constexpr int32_t kHostCancel = 129;
constexpr int kStampTries = 1000;

bool IsEmptyRect(const RealRect& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

void Unite(RealRect* into, const RealRect& r, bool first) {
    if (first) {
        *into = r;
        return;
    }
    into->left = std::fmin(into->left, r.left);
    into->right = std::fmax(into->right, r.right);
    into->bottom = std::fmin(into->bottom, r.bottom);
    into->top = std::fmax(into->top, r.top);
}

LayerHandle TopLayer() {
    LayerHandle top = nullptr;
    RaiseIfError(sAILayer->GetNthLayer(0, &top));
    return top;
}

std::vector<ArtHandle> LayerArt(LayerHandle layer) {
    return ArtOfSet([layer](hostsdk::ArtSetHandle set) { return sAIArtSet->LayerArtSet(layer, set); });
}

bool IsPathKind(ArtHandle art) {
    const int16_t type = ArtTypeOf(art);
    return type == hostsdk::kPathArt || type == hostsdk::kCompoundPathArt;
}

// A new closed path of the rectangle's corners, (left, bottom) first, on
// top inside the layer's group; its style as the host gives it.
ArtHandle NewRectanglePath(LayerHandle layer, const RealRect& r) {
    ArtHandle path = nullptr;
    RaiseIfError(sAIArt->NewArt(hostsdk::kPathArt, hostsdk::kPlaceInsideOnTop, LayerGroupOf(layer), &path));
    const hostsdk::RealPoint corners[4] = {{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}};
    hostsdk::PathSegment segments[4];
    for (int i = 0; i < 4; ++i) segments[i] = hostsdk::PathSegment{corners[i], corners[i], corners[i], 1};
    RaiseIfError(sAIPath->SetPathSegmentCount(path, 4));
    RaiseIfError(sAIPath->SetPathSegments(path, 0, 4, segments));
    RaiseIfError(sAIPath->SetPathClosed(path, true));
    return path;
}

// The job's temporary EPS paths, job names and the names of its files in the hot folder.
struct JobPaths {
    std::string stamp;
    std::string claim;  // the stamp's claim, once made
    std::string cutTemp, printTemp;
    std::string cutName, printName;
    std::string cutJob, printJob;
    std::string cutPart, printPart;  // the job files under their temporary names
};

std::string FormatStamp(int year, int month, int day, int hour, int minute, int second, int milliseconds) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d%03d", year, month, day, hour, minute, second,
                  milliseconds);
    return stamp;
}

std::string TimeStamp() {
    uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
    GetLocalDateTime(&year, &month, &day, &hour, &minute, &second, &milliseconds);
    return FormatStamp(year, month, day, hour, minute, second, milliseconds);
}

// The stamp one millisecond after stamp, by the calendar.
std::string NextStamp(const std::string& stamp) {
    std::tm t{};
    int milliseconds = 0;
    if (std::sscanf(stamp.c_str(), "%4d%2d%2d%2d%2d%2d%3d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                    &t.tm_sec, &milliseconds) != 7)
        RaiseIfError(UnknownError);
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    if (++milliseconds == 1000) {
        milliseconds = 0;
        ++t.tm_sec;
    }
    const std::time_t at = ::timegm(&t);  // the fields as a calendar reckons them, without a time zone
    ::gmtime_r(&at, &t);
    return FormatStamp(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, milliseconds);
}

std::string PrintJobName(const char* pair, const std::string& stamp) {
    return std::string("KRW_PR_") + pair + "_" + stamp;
}
std::string CutJobName(const char* pair, const std::string& stamp) {
    return std::string("KRW_CU_") + pair + "_" + stamp;
}
std::string PrintJobFile(const std::string& name) { return name + ".tvxpps"; }
std::string CutJobFile(const std::string& name) { return name + ".tvxcps"; }

// The document's file name as the host shows it, without its folders.
std::string DocumentTitle() {
    hostsdk::PlatformFileSpec file{};
    // The host refuses the record only for a path that does not fit it.
    const int32_t code = sAIDocument->GetDocumentFileSpec(&file);
    if (code == hostsdk::kBadParameterError) RaiseIfError(DocumentPathTooLong);
    RaiseIfError(code);
    const char* slash = std::strrchr(file.path, '/');
    return slash != nullptr ? slash + 1 : file.path;
}

// The host's file format of that name; null when it has none.
hostsdk::FileFormatHandle FindFileFormat(const char* name) {
    int32_t count = 0;
    RaiseIfError(sAIFileFormat->CountFileFormats(&count));
    for (int32_t i = 0; i < count; ++i) {
        hostsdk::FileFormatHandle format = nullptr;
        const char* formatName = nullptr;
        RaiseIfError(sAIFileFormat->GetNthFileFormat(i, &format));
        RaiseIfError(sAIFileFormat->GetFileFormatName(format, &formatName));
        if (formatName != nullptr && std::strcmp(formatName, name) == 0) return format;
    }
    return nullptr;
}

void WriteDocumentAsEps(const std::string& path) {
    hostsdk::PlatformFileSpec file{};
    if (path.size() >= sizeof file.path) RaiseIfError(UnknownError);
    std::memcpy(file.path, path.c_str(), path.size() + 1);
    const int32_t code = sAIDocument->WriteDocument(&file, kEpsFormatName, false);
    // The host says only that it could not write the file: the message names it, and guesses no cause.
    RaiseIfError(code == hostsdk::kCantWriteFileError ? HostWriteFailure(path.c_str()) : code);
}

bool RecordTitleIs(const RipLayerRecord& record, const char* title) {
    const unsigned char length = record.title[0];
    return std::strlen(title) == length && std::memcmp(record.title + 1, title, length) == 0;
}

void CutPart(const HotFolder& hot, const RipLayerTable& table, const RealRect& used, JobPaths* paths,
             const std::string& title) {
    RipLayerTable& t = gRipLayerTable;
    for (size_t i = t.records.size(); i-- > 0;) {
        const RipLayerRecord& record = t.records[i];
        if (!record.cutFlag || record.cutLayer == nullptr || TopLayer() == record.cutLayer) continue;
        RaiseIfError(sAIArt->ReorderArt(LayerGroupOf(record.cutLayer), hostsdk::kPlaceAbove, LayerGroupOf(TopLayer())));
    }
    for (const RipLayerRecord& record : t.records) {
        if (IsDocumentLayer(record.layer)) RaiseIfError(sAILayer->DeleteLayer(record.layer));
    }
    for (RipLayerRecord& record : t.records) {
        if (record.cutFlag || record.cutLayer == nullptr) continue;
        if (IsDocumentLayer(record.cutLayer)) RaiseIfError(sAILayer->DeleteLayer(record.cutLayer));
        record.cutLayer = nullptr;
    }
    RaiseIfError(ColourCutLayers());
    bool cuts = false;
    for (const RipLayerRecord& record : t.records) cuts = cuts || (record.cutFlag && record.cutName[0] != '\0');
    if (!cuts) RaiseIfError(NoDataError2);
    if (table.registerMarksOn) RaiseIfError(AddMarksBoundingBox());
    RaiseIfError(AddBoundsRectangle(TopLayer(), used));
    WriteDocumentAsEps(paths->cutTemp);
    RaiseIfError(WriteJobFilePart(paths->cutTemp.c_str(), hot, paths->cutJob, 0, paths->cutName.c_str(), title.c_str(),
                                  &paths->cutPart));
}

void PrintPart(const HotFolder& hot, const RealRect& used, JobPaths* paths, const std::string& title) {
    const RipLayerTable& t = gRipLayerTable;
    for (const RipLayerRecord& record : t.records) {
        if (!IsDocumentLayer(record.layer)) continue;
        RaiseIfError(sAILayer->SetLayerVisible(record.layer, record.printFlag != 0));
        RaiseIfError(sAILayer->SetLayerEditable(record.layer, true));
        RaiseIfError(sAILayer->SetLayerPrintable(record.layer, true));
    }
    RaiseIfError(ConvertTextToOutlines(0));
    bool dropContourLayer = false;
    for (const RipLayerRecord& record : t.records) {
        if (RecordTitleIs(record, kCutContourName) && !record.printFlag) dropContourLayer = true;
    }
    LayerHandle contour = nullptr;
    bool found = false;
    RaiseIfError(SeparateCutContour(&contour, &found, dropContourLayer));
    if (found && dropContourLayer && contour != nullptr) RaiseIfError(sAILayer->DeleteLayer(contour));
    int32_t count = 0;
    RaiseIfError(sAILayer->CountLayers(&count));
    for (int32_t i = count; i-- > 0;) {
        LayerHandle layer = nullptr;
        bool visible = false;
        RaiseIfError(sAILayer->GetNthLayer(i, &layer));
        RaiseIfError(sAILayer->GetLayerVisible(layer, &visible));
        if (!visible) RaiseIfError(sAILayer->DeleteLayer(layer));
        else RaiseIfError(MarkSubLayersPrinted(layer));
    }
    RaiseIfError(AddBoundsRectangle(TopLayer(), used));
    WriteDocumentAsEps(paths->printTemp);
    RaiseIfError(WriteJobFilePart(paths->printTemp.c_str(), hot, paths->printJob, 1, paths->printName.c_str(),
                                  title.c_str(), &paths->printPart));
}

}  // namespace

// ---- Spot colours and layers ------------------------------------------------------------------

int32_t IsCutContourColor(const hostsdk::Color& color, bool* result) {
    *result = false;
    if (color.kind != hostsdk::kCustomColor) return 0;
    char name[64] = "";
    const int32_t code = sAICustomColor->GetCustomColorName(color.custom.color, name, sizeof name);
    if (code == 0) *result = std::strcmp(name, kCutContourName) == 0;
    return code;
}

int32_t FindOrMakeSpotColor(const char* name, float cyan, float magenta, float yellow, float black,
                            hostsdk::Color* color) {
    *color = hostsdk::Color{};
    return CatchErrors([&] {
        hostsdk::CustomColorHandle handle = nullptr;
        RaiseIfError(sAICustomColor->FindCustomColor(name, &handle));
        if (handle == nullptr) {
            hostsdk::CustomColor definition{};
            definition.kind = hostsdk::kCustomProcessDefinition;
            definition.process = {cyan, magenta, yellow, black};
            definition.spot = true;
            RaiseIfError(sAICustomColor->NewCustomColor(&definition, name, &handle));
        }
        color->kind = hostsdk::kCustomColor;
        color->custom = {handle, 0};
    });
}

bool IsDocumentLayer(LayerHandle layer) {
    if (layer == nullptr) return false;
    // Every layer, top first, each followed by its sublayers.
    std::vector<LayerHandle> pending;
    int32_t count = 0;
    if (sAILayer->CountLayers(&count) != 0) return false;
    for (int32_t i = count; i-- > 0;) {
        LayerHandle top = nullptr;
        if (sAILayer->GetNthLayer(i, &top) == 0) pending.push_back(top);
    }
    while (!pending.empty()) {
        LayerHandle current = pending.back();
        pending.pop_back();
        if (current == layer) return true;
        LayerHandle child = nullptr;
        if (sAILayer->GetLayerFirstChild(current, &child) != 0) continue;
        std::vector<LayerHandle> children;
        for (; child != nullptr;) {
            children.push_back(child);
            if (sAILayer->GetNextLayer(child, &child) != 0) break;
        }
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return false;
}

// ---- Hot folder and used bounds ---------------------------------------------------------------

int32_t CheckHotFolder(const HotFolder& hot) {
    if (!hot.IsOpen()) return HotFolderNotFound;
    // The folder noted first, as an export notes it before its parts: a probe
    // left by a process killed meanwhile is a part of an ended process there,
    // which the next start's tidy-up removes.
    std::string staging;
    if (const int32_t code = ExportStagingFolder(&staging); code != 0) return code;
    if (MakeFolders(staging) != 0) return InWriteFolder(FolderFailure(staging), WriteFolder::kUserData);
    if (const int32_t code = RecordStagedHotFolder(staging, hot.Path()); code != 0) {
        RemoveStagingFolder(staging);
        return code;
    }
    // A probe of our own: never a user's file of a fixed name, and hidden from the RIP.
    std::string probe;
    const int fd = hot.CreateUnique(JobPartPrefix("plexant-probe"), &probe);
    if (fd >= 0) {
        ::close(fd);
        hot.Remove(probe);
    }
    RemoveStagingFolder(staging);
    return fd < 0 ? HotFolderNotFound : 0;
}

void UnionOfUsedBounds(RealRect* bounds) {
    *bounds = RealRect{};
    bool first = true;
    for (const RipLayerRecord& record : gRipLayerTable.records) {
        // An empty cut copy has no bounds: it must not stretch the union to the origin.
        const RealRect* r = record.printFlag ? &record.printBounds : record.cutFlag ? &record.cutBounds : nullptr;
        if (r == nullptr || IsEmptyRect(*r)) continue;
        Unite(bounds, *r, first);
        first = false;
    }
}

// ---- Register marks -----------------------------------------------------------------------------

int32_t CollectRipRegisterMarks(const RealRect& used, bool hasPrint, bool hasCut) {
    gRipLayerTable.registerMarksOn = 0;
    RipMarkInfo marks;
    return CatchErrors([&] {
        int count = 0;
        RealRect outer{};
        for (const RipLayerRecord& record : gRipLayerTable.records) {
            if (!record.printFlag && !record.cutFlag) continue;
            for (ArtHandle art : LayerArt(record.layer)) {
                if (ArtTypeOf(art) != hostsdk::kPathArt || !ArtHasTagQuietly(art, kTomboTag)) continue;
                if (hasPrint && hasCut && !record.printFlag) RaiseIfError(TomboNotInPrintLayer);
                if (count == 4) RaiseIfError(TooManyTombo);
                RealRect b{};
                RaiseIfError(sAIArt->GetArtBounds(art, &b));
                if (count == 0) {
                    hostsdk::PathStyle style{};
                    RaiseIfError(sAIPathStyle->GetPathStyle(art, &style));
                    marks.markLineWidth = style.stroke.width;
                    marks.markLength = std::fabs(b.right - b.left) - marks.markLineWidth * 0.5f;
                }
                Unite(&outer, b, count == 0);
                RaiseIfError(ExtendBoundsByMark(art, count, &marks.marksRect));
                ++count;
            }
        }
        if (count != 4) return;
        marks.markType = std::fabs(marks.marksRect.right - marks.marksRect.left) + kLongMarkReach <
                                 std::fabs(outer.right - outer.left)
                             ? 1
                             : 0;
        marks.marksBox = {marks.marksRect.left - used.left, marks.marksRect.top - used.bottom,
                          marks.marksRect.right - used.left, marks.marksRect.bottom - used.bottom};
        gRipMarkInfo = marks;
        gRipLayerTable.registerMarksOn = 1;
    });
}

// ---- Cut part ---------------------------------------------------------------------------------------

int32_t ColourCutLayers() {
    return CatchErrors([] {
        std::vector<RipLayerRecord>& records = gRipLayerTable.records;
        for (size_t i = 0; i < records.size(); ++i) {
            RipLayerRecord& record = records[i];
            record.cutName[0] = '\0';
            if (record.cutLayer == nullptr || !IsDocumentLayer(record.cutLayer)) continue;
            std::vector<ArtHandle> paths;
            for (ArtHandle art : LayerArt(record.cutLayer)) {
                if (!sAIArt->ValidArt(art) || !IsPathKind(art)) continue;
                // Every piece of a register mark stays out of the cut, not only the corner lines.
                if (IsRegisterMarkTag(art)) RaiseIfError(sAIArt->DisposeArt(art));
                else paths.push_back(art);
            }
            // A copy left with nothing to cut gets no colour, so no cut condition names one the job lacks.
            if (paths.empty()) continue;
            std::snprintf(record.cutName, sizeof record.cutName, "KRW_CD_%d", static_cast<int>(i));
            hostsdk::Color color{};
            RaiseIfError(FindOrMakeSpotColor(record.cutName, 0, 0, 0, 1.0f, &color));
            for (ArtHandle art : paths) {
                hostsdk::PathStyle style{};
                style.fillPaint = false;
                style.fill.color.kind = hostsdk::kNoneColor;
                style.strokePaint = true;
                style.stroke.color = color;
                style.stroke.overprint = false;
                style.stroke.width = 1.0f;
                style.stroke.dash.length = 0;
                style.stroke.cap = hostsdk::kButtCap;
                style.stroke.join = hostsdk::kBevelJoin;
                style.stroke.miterLimit = 4.0f;
                style.clip = false;
                style.evenOdd = false;
                style.resolution = 800.0f;
                RaiseIfError(sAIPathStyle->SetPathStyle(art, &style));
            }
        }
    });
}

int32_t AddMarksBoundingBox() {
    return CatchErrors([] {
        hostsdk::Color color{};
        RaiseIfError(FindOrMakeSpotColor(kMarksBoxColorName, 0, 0, 0, 1.0f, &color));
        const ArtHandle path = NewRectanglePath(TopLayer(), gRipMarkInfo.marksRect);
        hostsdk::PathStyle style{};
        RaiseIfError(sAIPathStyle->GetPathStyle(path, &style));
        style.fillPaint = false;
        style.strokePaint = true;
        style.stroke.color = color;
        style.stroke.width = kMarksBoxStrokeWidth;
        RaiseIfError(sAIPathStyle->SetPathStyle(path, &style));
    });
}

int32_t AddBoundsRectangle(LayerHandle layer, const RealRect& rect) {
    return CatchErrors([&] {
        const ArtHandle path = NewRectanglePath(layer, rect);
        hostsdk::PathStyle style{};
        RaiseIfError(sAIPathStyle->GetPathStyle(path, &style));
        style.fillPaint = false;
        style.strokePaint = false;
        RaiseIfError(sAIPathStyle->SetPathStyle(path, &style));
    });
}

// ---- Print part ---------------------------------------------------------------------------------

int32_t SeparateCutContour(LayerHandle* layer, bool* found, bool layerGoes) {
    *layer = nullptr;
    *found = false;
    LayerHandle contour = nullptr;
    const int32_t code = CatchErrors([&] {
        RaiseIfError(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceBelowAll, &contour));
        RaiseIfError(sAILayer->SetLayerTitle(contour, kCutContourName));
        RaiseIfError(sAILayer->SetLayerPrintable(contour, false));
        const ArtHandle contourGroup = LayerGroupOf(contour);
        std::vector<hostsdk::MatchingArtSpec> specs = {
            {hostsdk::kPathArt, hostsdk::kArtHidden | hostsdk::kArtLocked, 0}};
        const std::vector<ArtHandle> paths = ArtOfSet([&](hostsdk::ArtSetHandle set) {
            return sAIArtSet->MatchingArtSet(specs.data(), static_cast<int16_t>(specs.size()), set);
        });
        for (ArtHandle path : paths) {
            bool visible = false;
            RaiseIfError(sAILayer->GetLayerVisible(LayerOf(path), &visible));
            if (!visible || LayerOf(path) == contour) continue;
            hostsdk::PathStyle style{};
            RaiseIfError(sAIPathStyle->GetPathStyle(path, &style));
            bool isContour = false;
            if (style.fillPaint && (RaiseIfError(IsCutContourColor(style.fill.color, &isContour)), isContour)) {
                if (!style.strokePaint) {
                    RaiseIfError(sAIArt->DisposeArt(path));
                    continue;
                }
                style.fillPaint = false;
                RaiseIfError(sAIPathStyle->SetPathStyle(path, &style));
            }
            if (style.strokePaint && (RaiseIfError(IsCutContourColor(style.stroke.color, &isContour)), isContour)) {
                ArtHandle copy = nullptr;
                RaiseIfError(sAIArt->DuplicateArt(path, hostsdk::kPlaceInsideOnTop, contourGroup, &copy));
                hostsdk::PathStyle copyStyle = style;
                copyStyle.fillPaint = false;
                RaiseIfError(sAIPathStyle->SetPathStyle(copy, &copyStyle));
                if (!style.fillPaint) {
                    RaiseIfError(sAIArt->DisposeArt(path));
                } else {
                    style.strokePaint = false;
                    RaiseIfError(sAIPathStyle->SetPathStyle(path, &style));
                }
                *found = true;
            }
        }
        if (!*found) {
            RaiseIfError(sAILayer->DeleteLayer(contour));
            contour = nullptr;
        }
        // What the print part still paints; the contour lines count only when their layer stays.
        int count = 0;
        const std::vector<ArtHandle> all = ArtOfTypes({hostsdk::kAnyArt}, 0);
        for (size_t i = all.size(); i-- > 0;) {
            const ArtHandle art = all[i];
            if (!sAIArt->ValidArt(art) || UserAttrOf(art, hostsdk::kArtHidden | hostsdk::kArtLocked) != 0) continue;
            bool visible = false;
            RaiseIfError(sAILayer->GetLayerVisible(LayerOf(art), &visible));
            if (!visible || (layerGoes && contour != nullptr && LayerOf(art) == contour)) continue;
            const int16_t type = ArtTypeOf(art);
            if (type == hostsdk::kGroupArt || type == hostsdk::kCompoundPathArt) {
                if (FirstChildOf(art) == nullptr && ParentOf(art) != nullptr) RaiseIfError(sAIArt->DisposeArt(art));
                continue;
            }
            ++count;
        }
        if (count == 0) RaiseIfError(NoDataError2);
    });
    if (code == 0) *layer = contour;
    return code;
}

// ---- The export -------------------------------------------------------------------------------------

int32_t ClaimJobStamp(const HotFolder& hot, const char* pair, std::string* stamp) {
    return CatchErrors([&] {
        // Parts of exports that made no claim, as an older version's, take their stamps too.
        std::set<std::string> partStems;
        for (const std::string& name : hot.RegularFiles()) {
            JobPart part;
            if (ParseJobPart(name, &part)) partStems.insert(part.stem);
        }
        const std::string mark = ExportOwnerMark();
        for (int tries = 0;; ++tries) {
            const std::string print = PrintJobName(pair, *stamp), cut = CutJobName(pair, *stamp);
            const bool free = !hot.Has(PrintJobFile(print)) && !hot.Has(CutJobFile(cut)) &&
                              partStems.count(print) == 0 && partStems.count(cut) == 0;
            const std::string claim = JobClaimName(pair, *stamp);
            // Made only where none is: of two exports of one stamp, one makes it and the other moves on. It
            // appears with the mark, on the disk before a part is published, which tells the tidy-up whose it
            // is; its draft is named as a part of the stamp, which the tidy-up removes when the export ended.
            const std::string draft = JobPartPrefix(std::string("KRW_") + pair + "_" + *stamp);
            const int error = free ? hot.CreateWhole(claim, mark, draft) : EEXIST;
            if (error == 0) return;
            if (error != EEXIST)
                RaiseIfError(FileWriteFailure(hot.PathOf(claim).c_str(), error, WriteFolder::kHotFolder));
            if (tries == kStampTries) RaiseIfError(JobNameTaken);
            *stamp = NextStamp(*stamp);
        }
    });
}

int32_t ExportRipJobs(hostsdk::DialogRef dialog) {
    // Opened once: a folder moved away meanwhile is the one the jobs go to and the one cleaned.
    const HotFolder hot(gSettings->dylOutputPath);
    if (const int32_t code = CheckHotFolder(hot); code != 0) return code;
    TidyHotFolder(hot);
    TidyStagingFolders();
    JobPaths paths;
    std::string staging;
    hostsdk::FileFormatHandle savedFormat = nullptr;
    bool formatSaved = false;
    int32_t code = CatchErrors([&] {
        RipLayerTable& t = gRipLayerTable;
        const std::string title = JobFileTitle(DocumentTitle());

        bool hasPrint = false, hasCut = false;
        for (const RipLayerRecord& record : t.records) {
            hasPrint = hasPrint || record.printFlag;
            hasCut = hasCut || record.cutFlag;
        }
        const char* pair = hasPrint && hasCut ? "01" : "02";
        RaiseIfError(ExportStagingFolder(&staging));
        if (MakeFolders(staging) != 0) RaiseIfError(InWriteFolder(FolderFailure(staging), WriteFolder::kUserData));
        // Noted before the claim: an export cut short from here on is mended where it wrote.
        RaiseIfError(RecordStagedHotFolder(staging, hot.Path()));
        // Claimed before the parts, which carry it, are written.
        paths.stamp = TimeStamp();
        RaiseIfError(ClaimJobStamp(hot, pair, &paths.stamp));
        paths.claim = JobClaimName(pair, paths.stamp);
        paths.printName = PrintJobName(pair, paths.stamp);
        paths.cutName = CutJobName(pair, paths.stamp);
        paths.printJob = PrintJobFile(paths.printName);
        paths.cutJob = CutJobFile(paths.cutName);
        paths.cutTemp = JoinPath(staging, paths.stamp + ".tvxcps");
        paths.printTemp = JoinPath(staging, paths.stamp + ".tvxpps");

        RaiseIfError(sAIDocument->GetDocumentFileFormat(&savedFormat));
        formatSaved = true;
        if (hostsdk::FileFormatHandle eps = FindFileFormat(kEpsFormatName))
            RaiseIfError(sAIDocument->SetDocumentFileFormat(eps));

        RealRect used{};
        UnionOfUsedBounds(&used);
        RaiseIfError(CollectRipRegisterMarks(used, hasPrint, hasCut));
        // The changing document is not drawn any more.
        if (dialog != nullptr && sADMDialog != nullptr && sADMItem != nullptr) {
            if (hostsdk::ItemRef preview = sADMDialog->DialogGetItem(dialog, kRipPreviewItem))
                sADMItem->ItemSetDrawProc(preview, DrawNothing);
        }

        if (hasCut) CutPart(hot, t, used, &paths, title);
        if (t.currentLayer != nullptr && IsDocumentLayer(t.currentLayer))
            RaiseIfError(sAILayer->SetCurrentLayer(t.currentLayer));
        RaiseIfError(sAIUndo->UndoChanges());
        if (hasPrint) PrintPart(hot, used, &paths, title);

        if (!paths.cutPart.empty()) {
            RaiseIfError(PublishJobFile(hot, paths.cutPart, paths.cutJob));
            paths.cutPart.clear();
        }
        if (!paths.printPart.empty()) {
            const int32_t published = PublishJobFile(hot, paths.printPart, paths.printJob);
            paths.printPart.clear();
            if (published != 0) {
                hot.Remove(paths.cutJob);  // no cut job without its print partner
                RaiseIfError(published);
            }
        }
    });
    DiscardJobFile(hot, &paths.cutPart);
    DiscardJobFile(hot, &paths.printPart);
    hot.Remove(paths.claim);  // once both jobs are published, or none is
    if (!paths.cutTemp.empty()) ::unlink(paths.cutTemp.c_str());
    if (!paths.printTemp.empty()) ::unlink(paths.printTemp.c_str());
    if (!staging.empty()) RemoveStagingFolder(staging);
    if (formatSaved) {
        const int32_t restored = sAIDocument->SetDocumentFileFormat(savedFormat);
        if (code == 0) code = restored;
    }
    return code == kHostCancel ? UserCanceled : code;
}

}  // namespace plexant
