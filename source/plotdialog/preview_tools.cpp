// The layout preview's mouse tools.
//
// Divisions: tool state; common steps (points, items, refresh); picking and
// moving paths; the zoom, hand, select and layout tools; the item procedures.
#include "plotdialog/preview_tools.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/artwork_analysis.h"
#include "engine/layout_model.h"
#include "engine/plot_transforms.h"
#include "plotdialog/layout_items.h"
#include "plotdialog/layout_preview.h"
#include "plotdialog/preview_view.h"
#include "plotdialog/tiling_page.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "ui/plot_items.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::DialogPoint;
using hostsdk::IntRect;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;
using hostsdk::RealPoint;
using hostsdk::RealRect;
using hostsdk::TrackerRef;

constexpr float kLimitMargin = 0.02f;  // points left below 51 m when a drag reaches it

// ---- Tool state: from one press to the next ----------------------------------------------

struct ZoomToolState {
    RealPoint press{};  // sheet points
};
struct HandToolState {
    bool dragging = false;
    double scrollX = 0, scrollY = 0;
    double scaleX = 1, scaleY = -1;  // a and d of the sheet preview matrix
    DialogPoint start{};
};
struct SelectToolState {
    RealPoint press{};        // document points
    RealRect bounds{};        // plotted bounds in sheet points, smaller values in left and top
    float originX = 0, originY = 0;
    bool picking = false, dragging = false;
    RealPoint applied{};      // offset moved so far
};
struct LayoutToolState {
    LayoutHandle handle = LayoutHandle::None;
    DialogPoint press{};
    float originX = 0, originY = 0, totalWidth = 0, totalHeight = 0;
    float scaleX = 100, scaleY = 100;
    int32_t lineAxis = -1;  // a division line dragged: its axis, index and value at the press
    int32_t lineIndex = 0;
    float lineStart = 0;
};

ZoomToolState gZoomTool;
HandToolState gHandTool;
SelectToolState gSelectTool;
LayoutToolState gLayoutTool;

// ---- Common steps -------------------------------------------------------------------------------

struct ItemSpan {
    PlotArtItem* items = nullptr;
    int32_t count = 0;
    bool included = false;
};

template <class Entry>
std::vector<ItemSpan> SpansOf(hostsdk::HostBlock block, int32_t count) {
    std::vector<ItemSpan> spans;
    auto* entries = static_cast<Entry*>(block);
    for (int32_t i = 0; i < count && entries != nullptr; ++i)
        spans.push_back({static_cast<PlotArtItem*>(entries[i].items), entries[i].items ? entries[i].itemCount : 0,
                         entries[i].included != 0});
    return spans;
}
// 0 colours, 1 layers; tiles have no items the select tool works on.
std::vector<ItemSpan> SeparationSpans(int32_t separation) {
    const CollectedArtwork& m = gSettings->collected;
    if (separation == 0) return SpansOf<ColorEntry>(m.colors, m.colorCount);
    if (separation == 1) return SpansOf<LayerEntry>(m.layers, m.layerCount);
    return {};
}

// Every item of every layer entry, then of every colour entry.
template <class Visit>
void ForEveryItem(Visit&& visit) {
    for (int32_t separation : {1, 0})
        for (const ItemSpan& span : SeparationSpans(separation))
            for (int32_t k = 0; k < span.count; ++k) visit(span.items[k]);
}

PlotArtItem* FindItem(int32_t separation, ArtHandle art) {
    if (art == nullptr) return nullptr;
    for (const ItemSpan& span : SeparationSpans(separation))
        for (int32_t k = 0; k < span.count; ++k)
            if (span.items[k].art == art) return &span.items[k];
    return nullptr;
}

// The item of the current separation and its cross item in the other.
void MarkOne(ArtHandle art) {
    const int32_t separation = gSettings->separation;
    PlotArtItem* item = FindItem(separation, art);
    if (item == nullptr) return;
    item->moved = 1;
    if (PlotArtItem* cross = FindItem(separation == 0 ? 1 : 0, item->crossArt)) cross->moved = 1;
}

bool StrictlyInside(const IntRect& r, DialogPoint p) {
    return gSettings->nothingIncluded == 0 && r.left < p.h && p.h < r.right && r.top < p.v && p.v < r.bottom;
}

RealPoint PreviewPointToSheet(DialogPoint p) {
    RealPoint out{};
    InverseTransformPoint(gSettings->sheetPreviewMatrix, RealPoint{static_cast<float>(p.h), static_cast<float>(p.v)},
                          &out);
    return out;
}

// (raises) The plotted bounds in sheet points, the smaller values in left and top.
RealRect PlotBoundsOnSheet() {
    RealRect document{}, sheet{};
    PlotBounds(&document);
    RaiseIfError(DocumentRectToSheet(document, &sheet));
    NormalizeRealRect(&sheet);
    return sheet;
}

void SetCursor(ItemRef item, int32_t cursor) { sADMItem->ItemSetCursorID(item, gSettings->pluginRef, cursor); }

bool IsDrag(TrackerRef tracker) {
    return sADMTracker->TrackerIsDragging != nullptr && sADMTracker->TrackerIsDragging(tracker) != 0;
}

// The layout items after a change by the mouse; the scales too for the layout tool.
void RefreshLayout(bool scales) {
    const SettingsBlock& s = *gSettings;
    SetPlotItemFloat(kOriginXItem, s.originX);
    SetPlotItemFloat(kOriginYItem, s.originY);
    if (scales) {
        ShowLayoutSizes();
    } else {
        SetPlotItemFloat(kObjectWidthItem, SingleWidth());
        SetPlotItemFloat(kObjectHeightItem, SingleHeight());
        SetPlotItemFloat(kTotalWidthItem, s.totalWidth);
        SetPlotItemFloat(kTotalHeightItem, s.totalHeight);
    }
    ShowLayoutChange();
}

void RedrawPreview() {
    if (ItemRef preview = PlotItem(kPreviewItem)) sADMItem->ItemInvalidate(preview);
}

// ---- The zoom tool ----------------------------------------------------------------------------

void TrackZoomTool(ItemRef item, TrackerRef tracker, int32_t action, DialogPoint p) {
    SettingsBlock& s = *gSettings;
    const bool out = (sADMTracker->TrackerGetModifiers(tracker) & hostsdk::kModShift) != 0;
    const bool atLimit = out ? s.previewZoom <= kMinPreviewZoom : s.previewZoom >= kMaxPreviewZoom;
    SetCursor(item, atLimit ? kCursorZoomLimit : out ? kCursorZoomOut : kCursorZoomIn);
    if (action == hostsdk::kTrackLeftDown) {
        sADMItem->ItemActivate(item);  // the zoom field gives up the keyboard
        gZoomTool.press = PreviewPointToSheet(p);
        s.marqueeShown = 1;
        s.marqueeRect = IntRect{p.h, p.v, p.h, p.v};
        RedrawPreview();
        return;
    }
    if (IsDrag(tracker)) {
        s.marqueeRect.right = p.h;
        s.marqueeRect.bottom = p.v;
        RedrawPreview();
        return;
    }
    if (action != hostsdk::kTrackLeftUp) return;
    s.marqueeShown = 0;
    RedrawPreview();
    const RealPoint release = PreviewPointToSheet(p);
    const double dx = std::fabs(release.h - gZoomTool.press.h), dy = std::fabs(release.v - gZoomTool.press.v);
    RealPoint centre = gZoomTool.press;
    double zoom = 0;
    if (!out && (dx > 0 || dy > 0)) {
        // An axis without extent leaves the other to decide (x / 0 is infinite).
        zoom = std::clamp(std::min(s.previewPaneWidth / dx, s.previewPaneHeight / dy), kMinPreviewZoom,
                          kMaxPreviewZoom);
        centre = RealPoint{static_cast<float>((release.h + gZoomTool.press.h) / 2),
                           static_cast<float>((release.v + gZoomTool.press.v) / 2)};
    } else {
        if (atLimit) return;
        // A field that does not hold a number (typed, not yet confirmed) counts as the zoom itself.
        double current = 0;
        if (!ZoomFieldPercent(&current)) current = s.previewZoom * 100.0;
        double preset = 0;
        if (!NextZoomPreset(current, 0, !out, &preset)) return;
        zoom = preset / 100.0;
    }
    s.previewZoom = zoom;
    ShowZoomField(true);
    SetScrollRanges();
    const double x = std::clamp(centre.h - s.previewPaneWidth / 2.0 / zoom, 0.0, ScrollBarMaximum(181));
    const double y = std::clamp(centre.v - s.previewPaneHeight / 2.0 / zoom, 0.0, ScrollBarMaximum(182));
    ScrollViewTo(x, y);
}

// ---- The hand tool -------------------------------------------------------------------------------

void TrackHandTool(ItemRef item, TrackerRef tracker, int32_t action, DialogPoint p) {
    SettingsBlock& s = *gSettings;
    HandToolState& h = gHandTool;
    const bool drag = IsDrag(tracker);
    // The press starts the drag: the first move already carries the pointer away from it.
    if (!drag && action != hostsdk::kTrackLeftDown) {
        SetCursor(item, kCursorOpenHand);
        h.dragging = false;
        return;
    }
    SetCursor(item, kCursorClosedHand);
    if (sADMItem->ItemIsEnabled(item) == 0) return;
    if (!h.dragging || action == hostsdk::kTrackLeftDown) {
        h = HandToolState{true, s.previewScrollX, s.previewScrollY, s.sheetPreviewMatrix.a, s.sheetPreviewMatrix.d, p};
        return;
    }
    // The bars keep the view within their range.
    ScrollViewTo(h.scrollX - (p.h - h.start.h) / h.scaleX, h.scrollY - (p.v - h.start.v) / h.scaleY);
}

// ---- The select tool -----------------------------------------------------------------------------

void TrackSelectTool(ItemRef item, TrackerRef tracker, int32_t action, DialogPoint p) {
    SettingsBlock& s = *gSettings;
    SelectToolState& t = gSelectTool;
    SetCursor(item, kCursorWhiteArrow);
    if (action == hostsdk::kTrackLeftDown) {
        t = SelectToolState{};
        t.press = PreviewPointToDocument(p);
        t.bounds = PlotBoundsOnSheet();
        t.originX = s.originX;
        t.originY = s.originY;
        ArtHandle art = nullptr;
        int32_t moved = 0;
        if (HitTestPreviewArt(t.press, &art, &moved)) {
            t.dragging = true;
            // A path already marked keeps the marks: a group picked earlier moves together.
            if (moved == 0) {
                ClearMovedMarks();
                MarkArtForMove(art);
            }
        } else {
            t.picking = true;
        }
        s.marqueeShown = 1;
        s.marqueeRect = IntRect{p.h, p.v, p.h, p.v};
        RedrawPreview();
        return;
    }
    if (IsDrag(tracker)) {
        if (t.dragging) {
            const RealPoint q = PreviewPointToDocument(p);
            const RealPoint total{q.h - t.press.h, q.v - t.press.v};
            MoveMarkedArt(RealPoint{total.h - t.applied.h, total.v - t.applied.v});
            t.applied = total;
            // The origin follows the corner of the bounds, so that the paths
            // that did not move keep their place on the sheet.
            const RealRect now = PlotBoundsOnSheet();
            s.originX = t.originX + now.left - t.bounds.left;
            s.originY = t.originY + now.top - t.bounds.top;
            RecalcPlotLayout(kSelectToolItem);
            RefreshLayout(false);
        } else if (t.picking) {
            s.marqueeRect.right = p.h;
            s.marqueeRect.bottom = p.v;
            RedrawPreview();
        }
        return;
    }
    if (action != hostsdk::kTrackLeftUp) return;
    if (t.picking) {
        const RealPoint q = PreviewPointToDocument(p);
        ClearMovedMarks();
        MarkArtInRect(RealRect{std::min(t.press.h, q.h), std::max(t.press.v, q.v), std::max(t.press.h, q.h),
                               std::min(t.press.v, q.v)});
        t.picking = false;
    }
    t.dragging = false;
    s.marqueeShown = 0;
    RedrawPreview();
}

// ---- The layout tool -----------------------------------------------------------------------------

bool NearX(LayoutHandle h) {
    const bool left = h == LayoutHandle::TopLeft || h == LayoutHandle::BottomLeft || h == LayoutHandle::Left;
    const bool right = h == LayoutHandle::TopRight || h == LayoutHandle::BottomRight || h == LayoutHandle::Right;
    return OriginIsLeft() != 0 ? left : right;
}
bool FarX(LayoutHandle h) {
    const bool sideways = h == LayoutHandle::TopLeft || h == LayoutHandle::BottomLeft || h == LayoutHandle::Left ||
                          h == LayoutHandle::TopRight || h == LayoutHandle::BottomRight || h == LayoutHandle::Right;
    return sideways && !NearX(h);
}
bool BottomSide(LayoutHandle h) {
    return h == LayoutHandle::BottomLeft || h == LayoutHandle::BottomRight || h == LayoutHandle::Bottom;
}
bool IsCorner(LayoutHandle h) {
    return h == LayoutHandle::TopLeft || h == LayoutHandle::TopRight || h == LayoutHandle::BottomLeft ||
           h == LayoutHandle::BottomRight;
}

// The far x edge stays where it was for a near-x handle, the top edge for a
// bottom one, also when the recalculation raised a size to its minimum.
void KeepFarEdges(LayoutHandle h) {
    SettingsBlock& s = *gSettings;
    const LayoutToolState& t = gLayoutTool;
    if (NearX(h)) s.originX = t.originX + t.totalWidth - s.totalWidth;
    if (BottomSide(h)) s.originY = t.originY + t.totalHeight - s.totalHeight;
}

// A new total width (code kObjectWidthItem) or height (kObjectHeightItem) from a handle.
void DragSize(LayoutHandle h, int32_t code, float size) {
    (code == kObjectWidthItem ? gSettings->totalWidth : gSettings->totalHeight) = size;
    RecalcPlotLayout(code);
    KeepFarEdges(h);
    ApplyLayoutDrag(code);
    KeepFarEdges(h);
}
void DragWidth(LayoutHandle h, float width) { DragSize(h, kObjectWidthItem, width); }
void DragHeight(LayoutHandle h, float height) { DragSize(h, kObjectHeightItem, height); }

// One drag event of the layout tool by (dx, dy) points, dx away from the
// plotter's origin and dy upwards. In register-mark mode the body still moves
// the origin; the next general recalculation puts it back on the marks.
void DragLayout(LayoutHandle h, float dx, float dy, bool linked) {
    SettingsBlock& s = *gSettings;
    const LayoutToolState& t = gLayoutTool;
    if (h == LayoutHandle::Body) {
        s.originX = t.originX + dx;
        ApplyLayoutDrag(kOriginXItem);
        s.originY = t.originY + dy;
        ApplyLayoutDrag(kOriginYItem);
        return;
    }
    const float width = NearX(h) ? t.totalWidth - dx : t.totalWidth + dx;
    const float height = BottomSide(h) ? t.totalHeight - dy : t.totalHeight + dy;
    if (IsCorner(h)) {
        bool applyWidth = true, applyHeight = true;
        if (linked) {
            // The stronger pull decides; a tie goes to the height.
            const float across = (NearX(h) ? -dx : dx) * s.scaleX;
            const float along = (BottomSide(h) ? -dy : dy) * s.scaleY;
            applyWidth = along < across;
            applyHeight = !applyWidth;
        }
        if (applyWidth) DragWidth(h, width);
        if (applyHeight) DragHeight(h, height);
        return;
    }
    if (NearX(h) || FarX(h)) {
        DragWidth(h, width);
        if (!linked) DragHeight(h, t.totalHeight);
    } else {
        if (!linked) DragWidth(h, t.totalWidth);
        DragHeight(h, height);
    }
}

// One drag event of division line `index` of the axis by `offset` points:
// in equal division the tile size follows (through its item, which rebuilds
// the lines), else the line alone moves, kept 1 cm from its neighbours and
// from the sheet origin.
void DragDivisionLine(int32_t axis, int32_t index, float start, float offset) {
    SettingsBlock& s = *gSettings;
    if (s.tileEqualDivision != 0) {
        const int32_t id = axis == 1 ? kTileWidthItem : kTileHeightItem;
        if (ItemRef size = PlotItem(id)) {
            sADMItem->ItemSetFloatValue(size, (start + offset) / static_cast<float>(index + 1));
            NotifyPlotItem(id);
        }
        return;
    }
    float* lines = axis == 1 ? s.verticalTileLines : s.horizontalTileLines;
    float value = start + offset;
    if (index + 1 < kTileLineCount) value = std::min(value, lines[index + 1] - kCentimetrePt);
    value = std::max(value, (index > 0 ? lines[index - 1] : 0.0f) + kCentimetrePt);
    lines[index] = value;
}

// The division line under the point as (axis, index); axis -1 for none.
std::pair<int32_t, int32_t> DivisionLineAt(DialogPoint p) {
    int32_t index = 0;
    for (int32_t axis : {1, 0})
        if (HitDivisionLine(axis, p, &index)) return {axis, index};
    return {-1, 0};
}

void TrackLayoutTool(ItemRef item, TrackerRef tracker, int32_t action, DialogPoint p) {
    SettingsBlock& s = *gSettings;
    LayoutToolState& t = gLayoutTool;
    const bool tiles = s.separation == 2;
    const bool drag = IsDrag(tracker);
    const auto [lineAxis, lineIndex] = tiles ? std::pair<int32_t, int32_t>{-1, 0} : DivisionLineAt(p);
    if (!drag) {
        const LayoutHandle hover = tiles ? LayoutHandle::None : HitLayoutHandle(p);
        SetCursor(item, lineAxis == 1   ? kCursorVerticalLine
                        : lineAxis == 0 ? kCursorHorizontalLine
                                        : LayoutHandleCursor(hover));
    }
    if (action == hostsdk::kTrackLeftDown) {
        LayoutHandle handle = lineAxis >= 0 ? LayoutHandle::None : HitLayoutHandle(p);
        if (tiles && handle != LayoutHandle::Body) handle = LayoutHandle::None;
        t = LayoutToolState{handle, p, s.originX, s.originY, s.totalWidth, s.totalHeight, s.scaleX, s.scaleY};
        if (lineAxis >= 0) {
            t.lineAxis = lineAxis;
            t.lineIndex = lineIndex;
            t.lineStart = (lineAxis == 1 ? s.verticalTileLines : s.horizontalTileLines)[lineIndex];
        }
        if (handle == LayoutHandle::Body) SetCursor(item, kCursorClosedHand);
        return;
    }
    if (!drag || (t.handle == LayoutHandle::None && t.lineAxis < 0)) return;
    const double zoom = s.previewZoom;
    const auto dx = static_cast<float>((OriginIsLeft() != 0 ? p.h - t.press.h : t.press.h - p.h) / zoom);
    const auto dy = static_cast<float>((t.press.v - p.v) / zoom);
    if (t.lineAxis >= 0) {
        DragDivisionLine(t.lineAxis, t.lineIndex, t.lineStart, t.lineAxis == 1 ? dx : dy);
        RefreshLayout(true);
        RedrawPreview();
        return;
    }
    // Control links the scales for this event, at the ratio of the press.
    const bool control =
        (sADMTracker->TrackerGetModifiers(tracker) & (hostsdk::kModControl | hostsdk::kModControl2)) != 0;
    const int32_t unlinked = s.scaleUnlinked;
    const float ratio = s.scaleRatio;
    if (control && unlinked != 0) {
        s.scaleUnlinked = 0;
        if (t.scaleY != 0) s.scaleRatio = t.scaleX / t.scaleY;
    }
    const int32_t code = CatchErrors([&] { DragLayout(t.handle, dx, dy, s.scaleUnlinked == 0); });
    s.scaleUnlinked = unlinked;
    s.scaleRatio = ratio;
    RaiseIfError(code);
    RefreshLayout(true);
}

}  // namespace

// ---- Exported: the tools' parts ------------------------------------------------------------------

RealPoint PreviewPointToDocument(DialogPoint p) {
    RealPoint out{};
    InverseTransformPoint(gSettings->artPreviewMatrix, RealPoint{static_cast<float>(p.h), static_cast<float>(p.v)},
                          &out);
    return out;
}

bool HitDivisionLine(int32_t axis, DialogPoint p, int32_t* index) {
    *index = -1;
    if (IsTilingMode() == 0) return false;
    const int32_t d = kHandleTolerance;
    for (int32_t i = 0; i < kTileLineCount; ++i) {
        if (!DivisionLineValid(axis, i)) continue;
        const float at = (axis == 1 ? gSettings->verticalTileLines : gSettings->horizontalTileLines)[i];
        const RealRect segment =
            axis == 1 ? RealRect{at, 0, at, kPlotAreaExtent} : RealRect{0, at, kPlotAreaExtent, at};
        RealRect r{};
        TransformRect(gSettings->sheetPreviewMatrix, segment, &r);
        NormalizeRealRect(&r);
        const bool vertical = axis == 1;
        const float left = r.left - (vertical ? d : 0), right = r.right + (vertical ? d : 0);
        const float top = r.top - (vertical ? 0 : d), bottom = r.bottom + (vertical ? 0 : d);
        if (p.h >= left && p.h <= right && p.v >= top && p.v <= bottom) {
            *index = i;
            return true;
        }
    }
    return false;
}

LayoutHandle HitLayoutHandle(DialogPoint p) {
    const IntRect& r = gSettings->previewPlotRect;
    const int32_t d = kHandleTolerance;
    const struct {
        LayoutHandle handle;
        IntRect area;
    } areas[] = {
        {LayoutHandle::Body, {r.left + d, r.top + d, r.right - d, r.bottom - d}},
        {LayoutHandle::TopLeft, {r.left - d, r.top - d, r.left + d, r.top + d}},
        {LayoutHandle::TopRight, {r.right - d, r.top - d, r.right + d, r.top + d}},
        {LayoutHandle::BottomLeft, {r.left - d, r.bottom - d, r.left + d, r.bottom + d}},
        {LayoutHandle::BottomRight, {r.right - d, r.bottom - d, r.right + d, r.bottom + d}},
        {LayoutHandle::Left, {r.left - d, r.top + d, r.left + d, r.bottom - d}},
        {LayoutHandle::Right, {r.right - d, r.top + d, r.right + d, r.bottom - d}},
        {LayoutHandle::Top, {r.left + d, r.top - d, r.right - d, r.top + d}},
        {LayoutHandle::Bottom, {r.left + d, r.bottom - d, r.right - d, r.bottom + d}},
    };
    for (const auto& a : areas)
        if (StrictlyInside(a.area, p)) return a.handle;
    return LayoutHandle::None;
}

int32_t LayoutHandleCursor(LayoutHandle handle) {
    switch (handle) {
        case LayoutHandle::TopLeft:
        case LayoutHandle::BottomRight: return kCursorDiagonalFalling;
        case LayoutHandle::TopRight:
        case LayoutHandle::BottomLeft: return kCursorDiagonalRising;
        case LayoutHandle::Left:
        case LayoutHandle::Right: return kCursorHorizontal;
        case LayoutHandle::Top:
        case LayoutHandle::Bottom: return kCursorVertical;
        default: return kCursorArrow;
    }
}

bool HitTestPreviewArt(RealPoint p, ArtHandle* art, int32_t* moved) {
    *art = nullptr;
    *moved = 0;
    if (gSettings->nothingIncluded != 0) return false;
    for (const ItemSpan& span : SeparationSpans(gSettings->separation)) {
        if (!span.included) continue;
        for (int32_t k = 0; k < span.count; ++k) {
            RealRect b{};
            RaiseIfError(sAIArt->GetArtBounds(span.items[k].art, &b));
            // Document bounds: top is the larger y.
            if (b.left < p.h && p.h < b.right && b.bottom < p.v && p.v < b.top) {
                *art = span.items[k].art;
                *moved = span.items[k].moved;
                return true;
            }
        }
    }
    return false;
}

void MarkArtForMove(ArtHandle art) {
    MarkOne(art);
    ArtHandle parent = nullptr;
    int16_t type = 0;
    if (sAIArt->GetArtParent(art, &parent) != 0 || parent == nullptr) return;
    if (sAIArt->GetArtType(parent, &type) != 0 || type != hostsdk::kCompoundPathArt) return;
    // The members are marked directly: each would find the same compound path again.
    ArtHandle child = nullptr;
    if (sAIArt->GetArtFirstChild(parent, &child) != 0) return;
    while (child != nullptr) {
        if (child != art) MarkOne(child);
        ArtHandle next = nullptr;
        if (sAIArt->GetArtSibling(child, &next) != 0) break;
        child = next;
    }
}

void MarkArtInRect(const RealRect& r) {
    const float minX = std::min(r.left, r.right), maxX = std::max(r.left, r.right);
    const float minY = std::min(r.top, r.bottom), maxY = std::max(r.top, r.bottom);
    std::vector<ArtHandle> picked;
    for (const ItemSpan& span : SeparationSpans(gSettings->separation)) {
        if (!span.included) continue;
        for (int32_t k = 0; k < span.count; ++k) {
            RealRect b{};
            RaiseIfError(sAIArt->GetArtBounds(span.items[k].art, &b));
            if (maxX >= b.left && minX <= b.right && maxY >= b.top && minY <= b.bottom)
                picked.push_back(span.items[k].art);
        }
    }
    for (ArtHandle art : picked) MarkArtForMove(art);
}

void ClearMovedMarks() {
    ForEveryItem([](PlotArtItem& item) { item.moved = 0; });
}

void MoveMarkedArt(RealPoint offset) {
    hostsdk::RealMatrix step{}, back{};
    sAIRealMath->SetMatrixTranslate(&step, offset.h, offset.v);
    sAIRealMath->SetMatrixTranslate(&back, -offset.h, -offset.v);
    std::vector<ArtHandle> moved;
    int32_t failure = 0;
    ForEveryItem([&](PlotArtItem& item) {
        if (failure != 0 || item.moved == 0) return;
        failure = sAITransformArt->TransformArt(item.art, &step, 1.0f, hostsdk::kTransformObjects);
        if (failure == 0) moved.push_back(item.art);
    });
    if (failure == 0) return;
    // Half a move would change what is plotted relative to the rest.
    for (ArtHandle art : moved) sAITransformArt->TransformArt(art, &back, 1.0f, hostsdk::kTransformObjects);
    RaiseIfError(failure);
}

void ApplyLayoutDrag(int32_t code) {
    SettingsBlock& s = *gSettings;
    if (!CheckPlotSizeLimit(false, 0)) {
        auto fitWidth = [&s] {
            s.totalWidth = kMaxPlotLength - s.originX - kLimitMargin;
            RecalcPlotLayout(kObjectWidthItem);
        };
        auto fitHeight = [&s] {
            s.totalHeight = kMaxPlotLength - s.originY - kLimitMargin;
            RecalcPlotLayout(kObjectHeightItem);
        };
        switch (code) {
            case kObjectWidthItem:
                fitWidth();
                if (!CheckPlotSizeLimit(false, 0)) fitHeight();
                break;
            case kObjectHeightItem:
                fitHeight();
                if (!CheckPlotSizeLimit(false, 0)) fitWidth();
                break;
            case kOriginXItem: s.originX = kMaxPlotLength - s.totalWidth; break;
            case kOriginYItem: s.originY = kMaxPlotLength - s.totalHeight; break;
            default: break;
        }
    }
    // An origin that started before the sheet may stay there, but goes no further.
    auto keepOrigin = [](float* origin, float atPress) {
        if (*origin < 0) *origin = atPress >= 0 ? 0 : std::max(*origin, atPress);
    };
    if (code == kOriginXItem) keepOrigin(&s.originX, gLayoutTool.originX);
    if (code == kOriginYItem) keepOrigin(&s.originY, gLayoutTool.originY);
}

// ---- Exported: procedures of the items ------------------------------------------------------------

void OnPreviewToolNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        const int32_t tool = sADMItem->ItemGetID(item) - kLayoutToolItem;
        if (tool < 0 || tool > 3) return;
        s.previewTool = static_cast<int16_t>(tool);
        for (int32_t k = 0; k < 4; ++k) SetPlotItemBool(kLayoutToolItem + k, k == tool ? 1 : 0);
        NotifyPlotItem(kPreviewItem);
    });
}

int32_t TrackPreview(ItemRef item, TrackerRef tracker) noexcept {
    const int32_t action = sADMTracker->TrackerGetAction(tracker);
    DialogPoint p{};
    sADMTracker->TrackerGetPoint(tracker, &p);
    const int16_t tool = gSettings->previewTool;
    const int32_t code = CatchErrors([&] {
        switch (tool) {
            case 0: TrackLayoutTool(item, tracker, action, p); break;
            case 1: TrackSelectTool(item, tracker, action, p); break;
            case 2: TrackHandTool(item, tracker, action, p); break;
            case 3: TrackZoomTool(item, tracker, action, p); break;
            default: break;
        }
    });
    // The select tool ends a failed event without a report.
    if (tool != 1) ReportUnlessCanceled(code);
    return 1;
}

void RestoreMovedObjects(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        SettingsBlock& s = *gSettings;
        const RealRect before = PlotBoundsOnSheet();
        ForEveryItem([](PlotArtItem& item) {
            item.moved = 0;
            RealRect b{};
            RaiseIfError(sAIArt->GetArtBounds(item.art, &b));
            hostsdk::RealMatrix m{};
            sAIRealMath->SetMatrixTranslate(&m, item.origLeft - b.left, item.origTop - b.top);
            RaiseIfError(sAITransformArt->TransformArt(item.art, &m, 1.0f, hostsdk::kTransformObjects));
        });
        // The origin takes back what the moves made it compensate, so that the
        // plot lands where it was before anything moved.
        const RealRect after = PlotBoundsOnSheet();
        s.originX += after.left - before.left;
        s.originY += after.top - before.top;
        RecalcPlotLayout(kOriginalLayoutItem);
        RefreshLayout(false);
    });
}

}  // namespace plexant
