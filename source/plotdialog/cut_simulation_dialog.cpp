// The cut preview dialog: its init, check boxes, colour swatches, play
// buttons and timer, Close with its settings, and the drawing of the
// simulation.
//
// Divisions: helpers; init; notifications; timer; drawing.
#include "plotdialog/cut_simulation_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shell/dialog_builder.h"
#include "shell/dialog_ids/cut_preview.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "ui/dialog_painters.h"

namespace plexant {
namespace {

using hostsdk::DialogRef;
using hostsdk::DrawerRef;
using hostsdk::IntPoint;
using hostsdk::IntRect;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;

// Runs the cut preview dialog and draws the simulated cut up to a tool position measured in pixels
// along the cut paths. Controls write straight into the global settings and then notify the
// preview item to redraw it. The slider is the one route for position changes: buttons and timer
// set it, and its notification stores the position that drawing and timer read. The init must run
// first, because it records the dialog, collects the point lists and attaches the handlers.
// Closing stops the timer before those lists are freed.
DialogRef gPreviewDialog = nullptr;

// ---- Helpers ---------------------------------------------------------------------------

ItemRef PreviewItem(int32_t id) {
    // Null before the init has recorded the dialog; the callers here that use the item directly
    // test for it.
    return gPreviewDialog != nullptr ? sADMDialog->DialogGetItem(gPreviewDialog, id) : nullptr;
}

void NotifyPreviewItem(int32_t id) {
    if (ItemRef item = PreviewItem(id)) sADMItem->ItemNotify(item, nullptr);
}

void Invalidate(int32_t id) {
    if (ItemRef item = PreviewItem(id)) sADMItem->ItemInvalidate(item);
}

// The flag of a check box, and the colour of a swatch (check box + 1, or the two of the cut direction).
int32_t* CheckField(int32_t id) {
    SettingsBlock& s = *gSettings;
    switch (id) {
        case kCutDirectionItem: return &s.pvCutDirection;
        case kArrowItem: return &s.pvArrow;
        case kStartPositionItem: return &s.pvStartPosition;
        case kEndPositionItem: return &s.pvEndPosition;
        case kToolUpItem: return &s.pvToolUp;
        case kCutOrderItem: return &s.pvCutOrder;
        case kToolPositionItem: return &s.pvToolPosition;
        case kOriginalItem: return &s.pvOriginal;
        // Null tells OnCutPreviewCheckNotify that the item is none of its check boxes. The init
        // dereferences the result without a test, so its lists may only hold ids named here.
        default: return nullptr;
    }
}

ColourRGB16* SwatchField(int32_t id) {
    SettingsBlock& s = *gSettings;
    switch (id) {
        case kCounterClockwiseColorItem: return &s.pvCCWColor;
        case kClockwiseColorItem: return &s.pvCWColor;
        case kArrowColorItem: return &s.pvArrowColor;
        case kStartPositionColorItem: return &s.pvStartPositionColor;
        case kEndPositionColorItem: return &s.pvEndPositionColor;
        case kToolUpColorItem: return &s.pvToolUpColor;
        case kCutOrderColorItem: return &s.pvCutOrderColor;
        case kToolPositionColorItem: return &s.pvToolPositionColor;
        case kOriginalColorItem: return &s.pvOriginalColor;
        // Null makes the colour handler do nothing and the drawing fall back to the disabled look.
        default: return nullptr;
    }
}

void SetColour(DrawerRef drawer, const ColourRGB16& colour) {
    const hostsdk::DialogRGB rgb{colour.red, colour.green, colour.blue};
    sADMDrawer->DrawerSetRGBColour(drawer, &rgb);
}

void SetSlider(float value) {
    if (ItemRef slider = PreviewItem(kSliderItem)) {
        sADMItem->ItemSetFloatValue(slider, value);
        // The notification is what moves the simulation: OnCutPreviewPositionNotify copies the
        // slider's value into the state and redraws. Setting the value alone would leave the
        // state's position as it was.
        sADMItem->ItemNotify(slider, nullptr);
    }
}

void ShowPlayButton(bool playing) {
    if (ItemRef play = PreviewItem(kPlayItem)) {
        // Each look is a pair of normal and pressed picture: 421 and 422 to start, 423 and 424 to
        // stop.
        sADMItem->ItemSetPictureID(play, playing ? 423 : 421);
        sADMItem->ItemSetSelectedPictureID(play, playing ? 424 : 422);
        sADMItem->ItemSetTipString(play, Localize(playing ? "<kCPStopButtonTip>" : "<kCPStartButtonTip>"));
    }
}

int32_t AnswerTrue(ItemRef, hostsdk::TrackerRef) noexcept { return 1; }

}  // namespace

// ---- Init ------------------------------------------------------------------------------

int32_t CutPreviewRate() { return std::clamp(gSettings->pvRate, 1, 10); }

// An error is reported but the result stays 0. The dialog must be built before its preview
// rectangle can be measured, and the point lists must exist before the slider gets its range.
hostsdk::HostError InitCutPreviewDialog(DialogRef dialog) noexcept {
    // Set before anything else, since PreviewItem finds each item through it.
    gPreviewDialog = dialog;
    ReportUnlessCanceled(CatchErrors([dialog] {
        SettingsBlock& s = *gSettings;
        CutPreviewState& state = gCutPreviewState;
        // RunCutPreview can run several times and the state is global, so what an earlier run left
        // is cleared.
        state.totalLength = state.position = 0;
        state.timer = nullptr;
        BuildDialog(dialog, kCutPreviewLayout);
        IntRect local{};
        sADMItem->ItemGetLocalRect(PreviewItem(kCutPreviewItem), &local);
        RaiseIfError(ResetCutSimulation(local, &state));
        // Starts at the end of the path, so the finished cut is visible as soon as the dialog
        // opens.
        state.position = state.totalLength;

        ShowItem(PreviewItem(kCutPreviewDefaultItem), false);
        ShowItem(PreviewItem(kCutPreviewCancelItem), false);
        // The pressed picture follows the normal one: 419 goes with 420, 421 with 422, 425 with
        // 426.
        for (const auto& [id, picture] : {std::pair{kRewindItem, 419}, {kPlayItem, 421}, {kToEndItem, 425}})
            if (ItemRef button = PreviewItem(id)) {
                sADMItem->ItemSetPictureID(button, picture);
                sADMItem->ItemSetSelectedPictureID(button, picture + 1);
            }
        for (int32_t id : {kCutDirectionItem, kArrowItem, kStartPositionItem, kEndPositionItem, kToolUpItem,
                           kCutOrderItem, kOriginalItem, kToolPositionItem})
            SetItemBool(PreviewItem(id), *CheckField(id));
        // Written back, so a stored rate outside 1 to 10 is corrected in the settings as well as
        // in the field.
        s.pvRate = CutPreviewRate();
        if (ItemRef rate = PreviewItem(kRateItem)) {
            sADMItem->ItemSetUnits(rate, 0);
            sADMItem->ItemSetMinIntValue(rate, 1);
            sADMItem->ItemSetMaxIntValue(rate, 10);
            sADMItem->ItemSetIntValue(rate, s.pvRate);
            sADMItem->ItemSetNotifyProc(rate, OnCutPreviewRateNotify);
        }
        if (ItemRef slider = PreviewItem(kSliderItem)) {
            sADMItem->ItemSetMinFloatValue(slider, 0);
            // The slider counts in pixels of cut length, so its value can be used as the position
            // without conversion.
            sADMItem->ItemSetMaxFloatValue(slider, state.totalLength);
            sADMItem->ItemSetFloatValue(slider, state.position);
            sADMItem->ItemSetNotifyProc(slider, OnCutPreviewPositionNotify);
            sADMItem->ItemSetTrackProc(slider, CutPreviewDefaultTrack);
            sADMItem->ItemSetMask(slider, 0x40006);
        }

        SetItemNotify(PreviewItem(kCutPreviewDefaultItem), DefaultNotifyOnly);
        SetItemNotify(PreviewItem(kCutPreviewCancelItem), DefaultNotifyOnly);
        SetItemNotify(PreviewItem(kCutPreviewCloseItem), CloseCutPreview);
        if (ItemRef view = PreviewItem(kCutPreviewItem)) {
            sADMItem->ItemSetNotifyProc(view, RedrawOnChange);
            sADMItem->ItemSetDrawProc(view, DrawCutPreviewItem);
        }
        for (int32_t id : {kCutDirectionItem, kArrowItem, kStartPositionItem, kEndPositionItem, kToolUpItem,
                           kCutOrderItem, kToolPositionItem, kOriginalItem})
            SetItemNotify(PreviewItem(id), OnCutPreviewCheckNotify);
        // Relies on the swatch ids lying two apart from the first to the last. A new swatch
        // outside this spacing would get neither its handler nor its drawing.
        for (int32_t id = kCounterClockwiseColorItem; id <= kOriginalColorItem; id += 2)
            if (ItemRef swatch = PreviewItem(id)) {
                sADMItem->ItemSetNotifyProc(swatch, OnCutPreviewColorNotify);
                sADMItem->ItemSetDrawProc(swatch, DrawCutPreviewColorButton);
                sADMItem->ItemSetTrackProc(swatch, AnswerTrue);
                sADMItem->ItemSetMask(swatch, 4);
            }
        for (int32_t id : {kRewindItem, kPlayItem, kToEndItem})
            if (ItemRef button = PreviewItem(id)) {
                sADMItem->ItemSetNotifyProc(button, OnCutPreviewPlayNotify);
                sADMItem->ItemSetDrawProc(button, DrawIconButton);
            }
        // Notifying each check box once brings the dependent items into the right state. The
        // handler reads the box back into its setting, so the boxes must have been filled from the
        // settings before. The arrow box comes before the cut direction: its own handler enables
        // the arrow colour by the arrow flag alone, and the direction's handler then also requires
        // the direction to be on.
        for (int32_t id : {kArrowItem, kCutDirectionItem, kStartPositionItem, kEndPositionItem, kToolUpItem,
                           kCutOrderItem, kOriginalItem, kToolPositionItem})
            NotifyPreviewItem(id);
    }));
    return 0;
}

// ---- Notifications ---------------------------------------------------------------------

void OnCutPreviewCheckNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        const SettingsBlock& s = *gSettings;
        const int32_t id = sADMItem->ItemGetID(item);
        int32_t* field = CheckField(id);
        if (field == nullptr) return;
        *field = ItemBool(item);
        // The cut direction has two swatches instead of one, and the arrows depend on it too, so
        // it cannot use the general rule at the end.
        if (id == kCutDirectionItem) {
            for (int32_t dependent : {kCounterClockwiseTextItem, kCounterClockwiseColorItem, kClockwiseTextItem,
                                      kClockwiseColorItem, kArrowItem})
                EnableItem(PreviewItem(dependent), s.pvCutDirection != 0);
            // The arrow colour needs both flags; switching the direction back on must not enable
            // it while the arrows are off.
            EnableItem(PreviewItem(kArrowColorItem), s.pvCutDirection != 0 && s.pvArrow != 0);
            for (int32_t swatch : {kCounterClockwiseColorItem, kClockwiseColorItem, kArrowColorItem})
                Invalidate(swatch);
        } else if (id == kArrowItem) {
            // The arrow flag is enough here, because the arrow box itself is disabled while the
            // direction is off.
            EnableItem(PreviewItem(kArrowColorItem), s.pvArrow != 0);
            Invalidate(kArrowColorItem);
        } else {
            // For the remaining boxes the swatch has the id right after the box, and the ids must
            // keep this order.
            EnableItem(PreviewItem(id + 1), *field != 0);
            Invalidate(id + 1);
        }
        NotifyPreviewItem(kCutPreviewItem);
    });
}

void OnCutPreviewColorNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        ColourRGB16* field = SwatchField(sADMItem->ItemGetID(item));
        if (field == nullptr) return;
        IntRect bounds{};
        sADMItem->ItemGetLocalRect(item, &bounds);
        // The chooser takes a screen position, so the swatch's upper left corner is converted from
        // item coordinates.
        IntPoint corner{bounds.left, bounds.top};
        sADMItem->ItemLocalToScreenPoint(item, &corner);
        const hostsdk::DialogRGB seed{field->red, field->green, field->blue};
        hostsdk::DialogRGB chosen = seed;
        // Zero means that no colour was chosen; the setting and the preview stay as they are.
        if (sADMBasic->ChooseColour(corner.h, corner.v, &seed, &chosen) == 0) return;
        *field = ColourRGB16{chosen.red, chosen.green, chosen.blue};
        sADMItem->ItemInvalidate(item);
        NotifyPreviewItem(kCutPreviewItem);
    });
}

void OnCutPreviewPositionNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        gCutPreviewState.position = sADMItem->ItemGetFloatValue(item);
        NotifyPreviewItem(kCutPreviewItem);
    });
}

void OnCutPreviewRateNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        // Clamped here as well as by the limits of the field, because the timer multiplies its
        // step by this value.
        gSettings->pvRate = std::clamp(sADMItem->ItemGetIntValue(item), 1, 10);
    });
}

void OnCutPreviewPlayNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        CutPreviewState& state = gCutPreviewState;
        switch (sADMItem->ItemGetID(item)) {
            case kRewindItem: SetSlider(0); break;
            case kPlayItem:
                // The same button starts and stops, and a timer in the state means that the
                // simulation is playing. The button's picture is changed back by the timer's abort
                // procedure.
                if (state.timer != nullptr) {
                    StopCutPreviewTimer();
                    break;
                }
                ShowPlayButton(true);
                // Playing from the end would stop at the first tick, so it starts over.
                if (state.position >= state.totalLength) SetSlider(0);
                state.timer = sADMItem->ItemCreateTimer(item, 100, 0, CutPreviewTimerTick, CutPreviewTimerAbort);
                // Without a timer no abort would come to change the button back, so that is done
                // before the error is raised.
                if (state.timer == nullptr) {
                    ShowPlayButton(false);
                    RaiseIfError(UnknownError);
                }
                break;
            // The timer is not stopped here: while playing, the next tick finds the end reached
            // and stops it.
            case kToEndItem: SetSlider(state.totalLength); break;
            default: break;
        }
    });
}

void CloseCutPreview(ItemRef item, NotifierRef notifier) noexcept {
    sADMItem->ItemDefaultNotify(item, notifier);
    // The timer must stop before the lists are freed, as a tick leads to a redraw from them.
    StopCutPreviewTimer();
    // The failure is kept until the dialog has been ended, so that a setting that cannot be stored
    // does not hold the dialog open.
    const int32_t failure = StoreCutPreviewSettings();
    FreePreviewPointLists(&gPreviewCutPaths);
    FreePreviewPointLists(&gPreviewOriginalPaths);
    // This result tells RunCutPreview that the settings are stored already; with another one it
    // stores them itself.
    if (gPreviewDialog != nullptr) sADMDialog->DialogEndModal(gPreviewDialog, kCutPreviewClosedItem);
    ReportUnlessCanceled(failure);
}

int32_t StoreCutPreviewSettings() {
    return StoreEverySetting({
        "PVCutDirection", "PVCCWColor", "PVCWColor",
        "PVArrow", "PVArrowColor",
        "PVStartPosition", "PVStartPositionColor",
        "PVEndPosition", "PVEndPositionColor",
        "PVToolUp", "PVToolUpColor",
        "PVCutOrder", "PVCutOrderColor",
        "PVToolPosition", "PVToolPositionColor",
        "PVOriginal", "PVOriginalColor",
        "PVRate",
    });
}

// ---- Timer -----------------------------------------------------------------------------

int32_t CutPreviewDefaultTrack(ItemRef item, hostsdk::TrackerRef tracker) noexcept {
    sADMItem->ItemDefaultTrack(item, tracker);
    return 1;
}

int32_t CutPreviewTimerTick(ItemRef, hostsdk::TimerRef) noexcept {
    CutPreviewState& state = gCutPreviewState;
    // A rate of 3 moves the tool 30 px per tick. SetSlider updates state.position through the
    // slider's notification, so the test below sees the new position.
    SetSlider(state.position + 10.0f * static_cast<float>(CutPreviewRate()));
    // 1 keeps the timer running and 0 ends it.
    if (state.position < state.totalLength) return 1;
    StopCutPreviewTimer();
    return 0;
}

// Brings the start picture back when the timer is aborted, so StopCutPreviewTimer does not touch
// the button itself.
void CutPreviewTimerAbort(ItemRef, hostsdk::TimerRef, int32_t) noexcept { ShowPlayButton(false); }

void StopCutPreviewTimer() {
    CutPreviewState& state = gCutPreviewState;
    if (state.timer == nullptr) return;
    const hostsdk::TimerRef timer = state.timer;
    // Cleared before the abort, so that a call arriving while the abort runs finds no timer and
    // returns at once.
    state.timer = nullptr;
    if (ItemRef play = PreviewItem(kPlayItem)) sADMItem->ItemAbortTimer(play, timer);
}

// ---- Drawing ---------------------------------------------------------------------------

void DrawCutPreviewColorButton(ItemRef item, DrawerRef drawer) noexcept {
    const ColourRGB16* field = SwatchField(sADMItem->ItemGetID(item));
    IntRect r{};
    sADMItem->ItemGetLocalRect(item, &r);
    // The chosen colour shows only while the swatch is enabled; otherwise it gets a framed box in
    // interface colours.
    if (field != nullptr && sADMItem->ItemIsEnabled(item) != 0) {
        SetColour(drawer, *field);
        sADMDrawer->DrawerFillRect(drawer, &r);
        return;
    }
    sADMDrawer->DrawerSetColour(drawer, 5);
    sADMDrawer->DrawerFillRect(drawer, &r);
    sADMDrawer->DrawerSetColour(drawer, 6);
    sADMDrawer->DrawerFrameRect(drawer, &r);
}

// Draws everything into an offscreen image and copies it to the item in one go, so that the steps
// of a redraw during playback do not show.
void DrawCutPreviewItem(ItemRef item, DrawerRef drawer) noexcept {
    hostsdk::ImageRef image = nullptr;
    DrawerRef imageDrawer = nullptr;
    const int32_t code = CatchErrors([&] {
        IntRect r{};
        sADMItem->ItemGetLocalRect(item, &r);
        image = sADMImage->ImageCreate(r.right - r.left, r.bottom - r.top);
        if (image == nullptr) RaiseIfError(UnknownError);
        imageDrawer = sADMImage->ImageBeginDrawer(image);
        if (imageDrawer == nullptr) RaiseIfError(UnknownError);
        // The image has its own origin, so the rectangle starts at 0, 0 whatever the item's local
        // rectangle says.
        const IntRect whole{0, 0, r.right - r.left, r.bottom - r.top};
        sADMDrawer->DrawerSetColour(imageDrawer, 1);
        sADMDrawer->DrawerFillRect(imageDrawer, &whole);
        sADMDrawer->DrawerSetColour(imageDrawer, 6);
        sADMDrawer->DrawerFrameRect(imageDrawer, &whole);
        // The original shapes go first, so that the simulated cut lies on top of them.
        if (gSettings->pvOriginal != 0) RaiseIfError(DrawCutSimulation(1, imageDrawer, gPreviewOriginalPaths));
        RaiseIfError(DrawCutSimulation(0, imageDrawer, gPreviewCutPaths));
        sADMImage->ImageEndDrawer(image);
        // Marks the drawer as ended, so that the clean-up below ends it only after an error in
        // between.
        imageDrawer = nullptr;
        const IntPoint origin{0, 0};
        sADMDrawer->DrawerDrawImage(drawer, image, &origin);
    });
    // The drawer has to be ended before its image is destroyed.
    if (imageDrawer != nullptr) sADMImage->ImageEndDrawer(image);
    if (image != nullptr) sADMImage->ImageDestroy(image);
    ReportUnlessCanceled(code);
}

namespace {

void FillSquare(DrawerRef drawer, IntPoint at, int32_t half) {
    const IntRect r{at.h - half, at.v - half, at.h + half, at.v + half};
    sADMDrawer->DrawerFillRect(drawer, &r);
}

void DrawArrowhead(DrawerRef drawer, IntPoint a, IntPoint b, float d) {
    // The vector from the tip b back towards a, shortened to 5 px. The caller must pass a length d
    // above 0.
    const float u = static_cast<float>(a.h - b.h) * 5 / d;
    const float v = static_cast<float>(a.v - b.v) * 5 / d;
    // Turned by 45 degrees to either side, in radians. For a = (0, 0), b = (10, 0) and d = 10 the
    // strokes run from the tip to (6, -3) and (6, 4).
    for (float theta : {0.7853982f, -0.7853982f}) {
        const IntPoint end{
            static_cast<int32_t>(static_cast<float>(b.h) + std::cos(theta) * u - std::sin(theta) * v + 0.5f),
            static_cast<int32_t>(static_cast<float>(b.v) + std::sin(theta) * u + std::cos(theta) * v + 0.5f)};
        sADMDrawer->DrawerDrawLine(drawer, &b, &end);
    }
}

float SegmentLength(IntPoint a, IntPoint b) {
    const float dx = static_cast<float>(b.h - a.h);
    const float dy = static_cast<float>(b.v - a.v);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// Mode 0 plays the cut up to the tool position with all its marks; any other mode draws each path
// whole in the colour of the original shapes. The length drawn so far is carried across paths and
// compared with the position to decide where to stop.
int32_t DrawCutSimulation(int32_t mode, DrawerRef drawer, const PreviewPathArray& paths) {
    return CatchErrors([&] {
        const SettingsBlock& s = *gSettings;
        const CutPreviewState& state = gCutPreviewState;
        const bool simulate = mode == 0;
        float drawn = 0;
        const PreviewPath* lastDrawn = nullptr;  // the last path with points that was drawn
        IntPoint tool{};
        bool hasTool = false;
        std::vector<hostsdk::DialogPoint> line;
        for (size_t index = 0; index < paths.size(); ++index) {
            const PreviewPath& path = paths[index];
            // Counted from the index, so paths without points use up a number as well.
            const int32_t k = static_cast<int32_t>(index) + 1;
            // At position 0 this leaves before the first path, and nothing of the cut is drawn.
            if (simulate && drawn >= state.position) break;
            // A path without points only takes its number.
            if (path.pointCount < 1) continue;
            const IntPoint first = PreviewPoint(path, 0);
            if (simulate && s.pvToolUp != 0 && lastDrawn != nullptr) {
                // The travel with the tool up runs from the last point drawn to the start of this
                // path; paths without points are passed over.
                const IntPoint from = PreviewPoint(*lastDrawn, lastDrawn->pointCount - 1);
                SetColour(drawer, s.pvToolUpColor);
                sADMDrawer->DrawerDrawLine(drawer, &from, &first);
            }
            if (!simulate) {
                SetColour(drawer, s.pvOriginalColor);
            } else {
                // A path gets its end mark only when the next one begins, since only then is it
                // certain that it was cut to its end. The last path is handled after the loop.
                if (s.pvEndPosition != 0 && lastDrawn != nullptr) {
                    SetColour(drawer, s.pvEndPositionColor);
                    FillSquare(drawer, PreviewPoint(*lastDrawn, lastDrawn->pointCount - 1), 2);
                }
                if (s.pvCutDirection == 0) sADMDrawer->DrawerSetColour(drawer, 0);
                else SetColour(drawer, path.clockwise != 0 ? s.pvCWColor : s.pvCCWColor);
            }
            int32_t n = path.pointCount;
            if (simulate) {
                int32_t added = 0;
                for (int32_t i = 1; i < path.pointCount; ++i) {
                    // Tested before each piece, so a piece once begun is drawn whole. With pieces
                    // of 10 px and a position of 25, three are drawn, drawn becomes 30 and n is 4.
                    if (drawn >= state.position) break;
                    drawn += SegmentLength(PreviewPoint(path, i - 1), PreviewPoint(path, i));
                    ++added;
                }
                // One point more than pieces; a path of a single point still gives n = 1, so
                // line.back() below has something to return.
                n = added + 1;
            }
            line.clear();
            for (int32_t i = 0; i < n; ++i) line.push_back(PreviewPoint(path, i));
            sADMDrawer->DrawerFramePolygon(drawer, line.data(), n);
            lastDrawn = &path;
            if (!simulate) continue;
            // The tool stands at the end of the last whole piece, which can be slightly ahead of
            // the slider's position.
            tool = line.back();
            hasTool = true;
            if (s.pvCutDirection != 0 && s.pvArrow != 0) {
                SetColour(drawer, s.pvArrowColor);
                // Starting at 80 puts the first arrowhead about 20 px into the path, so short
                // paths get one too; later ones follow at least 100 px apart.
                float run = 80.0f;
                for (int32_t i = 1; i < n; ++i) {
                    const float d = SegmentLength(line[i - 1], line[i]);
                    run += d;
                    // The run is below 100 before each piece, so only a piece with a length above
                    // 0 can reach the limit. The repeated points where curves join therefore do
                    // not make DrawArrowhead divide by 0.
                    if (run >= 100.0f) {
                        DrawArrowhead(drawer, line[i - 1], line[i], d);
                        run = 0;
                    }
                }
            }
            if (s.pvStartPosition != 0) {
                SetColour(drawer, s.pvStartPositionColor);
                FillSquare(drawer, first, 3);
            }
            if (s.pvCutOrder != 0) {
                char number[16];
                std::snprintf(number, sizeof number, "%d", k);
                SetColour(drawer, s.pvCutOrderColor);
                // Five pixels above the start point, so that the number does not cover the start
                // mark.
                const IntPoint at{first.h, first.v - 5};
                sADMDrawer->DrawerDrawText(drawer, number, &at);
            }
        }
        if (!simulate) return;
        // The last path counts as finished within 1 px of the total, which leaves room for
        // rounding in the slider's value and in the sums.
        if (s.pvEndPosition != 0 && lastDrawn != nullptr && drawn >= state.totalLength - 1) {
            SetColour(drawer, s.pvEndPositionColor);
            FillSquare(drawer, PreviewPoint(*lastDrawn, lastDrawn->pointCount - 1), 2);
        }
        // With the tool at the very start no path has been drawn, and there is no point to put the
        // marker on.
        if (s.pvToolPosition != 0 && state.position > 0 && hasTool) {
            SetColour(drawer, s.pvToolPositionColor);
            const IntRect r{tool.h - 4, tool.v - 4, tool.h + 4, tool.v + 4};
            sADMDrawer->DrawerFillOval(drawer, &r);
        }
    });
}

}  // namespace plexant
