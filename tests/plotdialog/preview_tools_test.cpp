// The plot dialog's preview on the stand-in host's headless dialog manager,
// under the mouse tools: the layout tool's handles and drags, the zoom and
// hand tools, picking and moving paths, and the restore of moved paths.
#include <algorithm>
#include <string>

#include "engine/layout_model.h"
#include "plotdialog/layout_items.h"
#include "plotdialog/preview_tools.h"
#include "plotdialog/preview_view.h"
#include "preview_fixture.h"
#include "shell/dialog_ids/plot.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"

namespace plexant::testing {
namespace {

using hostsdk::DialogPoint;
using hostsdk::IntRect;
using hostsdk::RealPoint;
using hostsdk::RealRect;

// Sends scripted mouse actions to a headless plot dialog and checks what they leave in gSettings
// and in the bounds and moved marks of the art. Each test opens a sample document with InDialog,
// picks a tool by clicking its item, and drags or clicks on item 180, the preview. Scripted
// positions are pixels with y running down, while art and scroll positions are points with y
// running up. Tests that take a press position from the plot rectangle or from the art call Paint
// first, then keep the values from before the action to compare against.
class PreviewToolsTest : public PreviewFixture {};

// The plot rectangle is set by hand, so no Paint is needed here. A handle reaches 2 pixels from
// its edge: 102,102 is the top left corner, while 103,125 is 3 pixels in and hits nothing. The
// body starts at 4 pixels, as 104,104 shows. Opposite corners share a cursor, and the body has the
// same one as a miss.
TEST_F(PreviewToolsTest, TheLayoutHandlesHitWithStrictEdges) {
    InDialog(kTwoLayers, [] {
        SettingsBlock& s = *gSettings;
        s.previewPlotRect = IntRect{100, 100, 200, 150};
        // clang-format off
        const struct {
            DialogPoint at;
            LayoutHandle handle;
            int32_t cursor;
        } rows[] = {
            {{102, 102}, LayoutHandle::TopLeft, 134},  {{104, 104}, LayoutHandle::Body, 128},
            {{100, 125}, LayoutHandle::Left, 136},     {{150, 98}, LayoutHandle::Top, 135},
            {{200, 150}, LayoutHandle::BottomRight, 134}, {{198, 102}, LayoutHandle::TopRight, 133},
            {{103, 125}, LayoutHandle::None, 128},     {{250, 250}, LayoutHandle::None, 128},
        };
        // clang-format on
        for (const auto& row : rows) {
            EXPECT_EQ(HitLayoutHandle(row.at), row.handle) << row.at.h << "," << row.at.v;
            EXPECT_EQ(LayoutHandleCursor(row.handle), row.cursor);
        }
        // The same point hit the body above, so only the flag can turn it into a miss.
        s.nothingIncluded = 1;
        EXPECT_EQ(HitLayoutHandle({104, 104}), LayoutHandle::None);
        s.nothingIncluded = 0;
    });
}

// Drags of the layout tool at 100 %: a pixel is a point.
TEST_F(PreviewToolsTest, LayoutDragsMoveAndResizeWithinTheLimits) {
    // One drag: the origin is typed into item 21 before the press, dx and dy are pixels, and
    // modifiers is appended to the action as it stands, so it needs its leading space. With
    // unlinked set, item 76 is clicked first to part width and height.
    struct Row {
        const char* name;
        ModelKey model;
        float originAtPress;
        LayoutHandle handle;
        int32_t dx, dy;
        const char* modifiers;
        bool unlinked;
    };
    const Row rows[] = {
        {"body left stops at 0", ModelKey::Tarn, 0, LayoutHandle::Body, -10, 0, "", false},
        {"a negative origin stays", ModelKey::Tarn, -5, LayoutHandle::Body, -10, 0, "", false},
        {"left edge on the right origin", ModelKey::Rova, 0, LayoutHandle::Left, -10, 0, "", false},
        {"far corner linked", ModelKey::Tarn, 0, LayoutHandle::TopRight, 10, -4, "", false},
        {"control links", ModelKey::Tarn, 0, LayoutHandle::TopRight, 10, -4, " control", true},
        {"near edge past the far one", ModelKey::Tarn, 20, LayoutHandle::Left, 400, 0, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetModel(row.model);
        InDialog(kTwoLayers, [&row] {
            SettingsBlock& s = *gSettings;
            Act("set 21 " + std::to_string(row.originAtPress));
            if (row.unlinked) Act("click 76");
            ASSERT_EQ(s.scaleUnlinked, row.unlinked ? 1 : 0);
            Paint();
            const IntRect r = s.previewPlotRect;
            // The expected values are relative to the layout at the press, so they are kept before
            // the drag changes it.
            const float x0 = s.originX, w0 = s.totalWidth, h0 = s.totalHeight;
            DialogPoint at{};
            switch (row.handle) {
                case LayoutHandle::Body: at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; break;
                case LayoutHandle::Left: at = {r.left, (r.top + r.bottom) / 2}; break;
                case LayoutHandle::TopRight: at = {r.right, r.top}; break;
                default: break;
            }
            // Makes sure the press lands on the handle the row is about; otherwise the drag would
            // test another one.
            ASSERT_EQ(HitLayoutHandle(at), row.handle);
            Act("drag 180 " + std::to_string(at.h) + " " + std::to_string(at.v) + " " + std::to_string(at.h + row.dx) +
                " " + std::to_string(at.v + row.dy) + row.modifiers);
            switch (row.handle) {
                case LayoutHandle::Body:
                    // Dragging 10 pixels left from origin 0 leaves 0, and from -5 leaves -5: the
                    // limit is 0 or the origin at the press, whichever is lower.
                    EXPECT_FLOAT_EQ(s.originX, std::min(0.0f, x0)) << "never further left than at the press";
                    break;
                case LayoutHandle::Left:
                    // The Rova measures from the right, so moving the left edge out by 10 widens
                    // the plot and leaves the origin alone. On the Tarn that edge is the origin,
                    // so origin and width change together and their sum stays.
                    if (row.model == ModelKey::Rova) {
                        EXPECT_NEAR(s.totalWidth, w0 + 10, 0.01) << "the left edge is the far one here";
                        EXPECT_FLOAT_EQ(s.originX, x0);
                    } else {
                        EXPECT_NEAR(s.originX + s.totalWidth, x0 + w0, 0.01) << "the far edge stays";
                        EXPECT_LT(s.totalWidth, w0);
                    }
                    break;
                default:
                    EXPECT_NEAR(s.totalWidth, w0 + 10, 0.01);
                    // The 4 pixels upward do not count. A plot of 200 x 100 would become 210 x
                    // 105, not 210 x 104.
                    EXPECT_NEAR(s.totalHeight, h0 * (w0 + 10) / w0, 0.05) << "the height follows the width";
                    EXPECT_FLOAT_EQ(s.originX, x0);
                    EXPECT_EQ(s.scaleUnlinked, row.unlinked ? 1 : 0) << "Control links for the drag only";
                    break;
            }
        });
    }
}

// At 0.2 % one pixel stands for 500 points, so the 200 pixel drag asks for 100000 more points of
// width.
TEST_F(PreviewToolsTest, ADragToTheLimitLeavesTheWidthJustBelowIt) {
    InDialog(kTwoLayers, [] {
        SettingsBlock& s = *gSettings;
        Act("click 76");  // unlinked: the height stays
        Act("set 26 60000");
        Act("set 28 60000");
        Act("set 186 0.2%");
        Paint();
        const IntRect r = s.previewPlotRect;
        const DialogPoint at{r.right, (r.top + r.bottom) / 2};
        ASSERT_EQ(HitLayoutHandle(at), LayoutHandle::Right);
        Act("drag 180 " + std::to_string(at.h) + " " + std::to_string(at.v) + " " + std::to_string(at.h + 200) + " " +
            std::to_string(at.v));
        // The limit applies to origin plus width, so the origin is taken off. The tolerance is
        // wider than the 0.02 gap, so it takes the size check that follows to show that the result
        // is within the limit.
        EXPECT_NEAR(s.totalWidth, kMaxPlotLength - s.originX - 0.02f, 0.05f);
        EXPECT_TRUE(CheckPlotSizeLimit(false, 0));
    });
}

TEST_F(PreviewToolsTest, TheZoomToolZoomsOnThePointOrTheRectangle) {
    InDialog(kTwoLayers, [] {
        SettingsBlock& s = *gSettings;
        Act("click 177");
        ASSERT_EQ(s.previewTool, 3);
        Act("set 186 100");
        Act("set 186 1000");  // somewhere in the middle of the bars' range
        Act("set 186 100");
        // Scrolled into the sheet so that the centring is not held by the bars.
        ScrollViewTo(300, 300);
        Paint();
        const DialogPoint click{100, 200};
        // The sheet point under the click, worked out before the click changes zoom and scroll.
        // The vertical pixel is taken from the pane's height because the sheet's y runs up. After
        // zooming, this point has to be in the middle of the pane.
        const RealPoint sheet{static_cast<float>(s.previewScrollX + click.h / s.previewZoom),
                              static_cast<float>(s.previewScrollY + (s.previewPaneHeight - click.v) / s.previewZoom)};
        Act("click 180 100 200");
        EXPECT_NEAR(s.previewZoom, 2, 1e-9);
        Paint();
        const DialogPoint middle = SheetToPreview(sheet);
        EXPECT_NEAR(middle.h, s.previewPaneWidth / 2, 2);
        EXPECT_NEAR(middle.v, s.previewPaneHeight / 2, 2);
        EXPECT_EQ(s.marqueeShown, 0);
        // Shift halves the zoom where a plain click doubles it: 2 to 1, then 1 to 0.5.
        Act("click 180 100 200 shift");
        EXPECT_NEAR(s.previewZoom, 1, 1e-9);
        Act("click 180 100 200 shift");
        EXPECT_NEAR(s.previewZoom, 0.5, 1e-9);

        // 6400 % is the top of the range: doubling would give 128, but the zoom stays at 64.
        Act("set 186 6400");
        Act("click 180 100 200");
        EXPECT_EQ(s.previewZoom, 64);
        EXPECT_EQ(s.marqueeShown, 0);

        Act("set 186 100");
        Paint();
        Act("drag 180 20 300 120 350");  // 100 x 50 points
        // A drag zooms by its rectangle instead of doubling: 100 points now span about 284 pixels,
        // and 50 points about 142.
        EXPECT_NEAR(s.previewZoom, 2.84, 0.01);

        // A field that does not hold a number counts as the zoom itself.
        Act("set 186 100");
        sADMItem->ItemSetText(PlotItem(186), "abc");
        Act("click 180 100 200");
        EXPECT_NEAR(s.previewZoom, 2, 1e-9);
    });
}

// At 200 % a drag of 50 pixels right and 30 down is 25 and 15 points. The scroll falls by 25 on
// the Tarn and rises by 25 on the Rova, whose horizontal axis runs the other way; the vertical
// scroll rises by 15 on both.
TEST_F(PreviewToolsTest, TheHandToolDragsTheSheetWithThePointer) {
    for (ModelKey model : {ModelKey::Tarn, ModelKey::Rova}) {
        SetModel(model);
        InDialog(kTwoLayers, [model] {
            SettingsBlock& s = *gSettings;
            Act("click 176");
            Act("set 186 200");
            ScrollViewTo(1000, 1000);
            Paint();
            const double x0 = s.previewScrollX, y0 = s.previewScrollY;
            Act("drag 180 100 100 150 130 steps 5");
            const double sign = model == ModelKey::Tarn ? -1 : 1;
            EXPECT_NEAR(s.previewScrollX - x0, sign * 25, 1);
            EXPECT_NEAR(s.previewScrollY - y0, 15, 1);
        });
    }
}

TEST_F(PreviewToolsTest, PickingByRectangleNeedsTheWholeHeightAndACompoundMovesTogether) {
    InDialog(kPieces, [] {
        SettingsBlock& s = *gSettings;
        Act("click 175");
        Paint();
        PlotArtItem* tall = ItemAtLeft(100);
        ASSERT_NE(tall, nullptr);
        const RealRect b = Bounds(tall->art);
        const RealPoint mid = Centre(b);
        // Across half the height, then across all of it over part of its width.
        ClearMovedMarks();
        // Only the height has to be enclosed. For a path from 100 to 130 across and 50 to 80 up,
        // the rectangle 95 to 115 by 45 to 66 leaves it unmarked, while 95 to 115 by 49 to 81
        // marks it although half its width is outside.
        MarkArtInRect(RealRect{b.left - 5, mid.v + 1, mid.h, b.bottom - 5});
        EXPECT_EQ(tall->moved, 0);
        MarkArtInRect(RealRect{b.left - 5, b.top + 1, mid.h, b.bottom - 1});
        EXPECT_EQ(tall->moved, 1);
        ClearMovedMarks();

        // A press on one ring of the compound path marks both rings and their
        // copies in the colour separation.
        PlotArtItem* ring = ItemAtLeft(200);
        ASSERT_NE(ring, nullptr);
        const RealRect rb = Bounds(ring->art);
        const DialogPoint at = ToPreview({rb.left + 3, Centre(rb).v});
        Act("click 180 " + std::to_string(at.h) + " " + std::to_string(at.v));
        int marked = 0;
        // The moved marks are 0 or 1, so their sum is the number of marked items.
        for (int32_t k = 0; k < Layers()[0].itemCount; ++k) marked += ItemsOf(0)[k].moved;
        EXPECT_EQ(marked, 2);
        int crossMarked = 0;
        // The colour separation keeps item records of its own, each with its own moved mark, so
        // marking the layer's items alone would leave this sum at 0.
        auto* colours = static_cast<ColorEntry*>(s.collected.colors);
        for (int32_t i = 0; i < s.collected.colorCount; ++i)
            for (int32_t k = 0; k < colours[i].itemCount; ++k)
                crossMarked += static_cast<PlotArtItem*>(colours[i].items)[k].moved;
        EXPECT_EQ(crossMarked, 2);
    });
}

// Moving the leftmost path left lowers the origin by as much, so the others
// stay on the sheet; item 73 puts the path back and the origin with it.
TEST_F(PreviewToolsTest, MovedPathsKeepTheOthersInPlaceAndComeBackWithTheOrigin) {
    InDialog(kPieces, [] {
        SettingsBlock& s = *gSettings;
        // Starting well in from 0 leaves the origin room to fall by 20.
        Act("set 21 100");
        Act("click 175");
        Paint();
        PlotArtItem* left = ItemAtLeft(10);
        ASSERT_NE(left, nullptr);
        const RealRect before = Bounds(left->art);
        const float origin = s.originX;
        const DialogPoint at = ToPreview(Centre(before));
        // In points, the path's left goes from 10 to -10 and the origin from 100 to 80. A path at
        // 100 was 90 from the leftmost edge and is now 110 from it, so it stays at 190 on the
        // sheet.
        Act("drag 180 " + std::to_string(at.h) + " " + std::to_string(at.v) + " " + std::to_string(at.h - 20) + " " +
            std::to_string(at.v) + " steps 4");
        EXPECT_NEAR(Bounds(left->art).left, before.left - 20, 0.01);
        EXPECT_NEAR(s.originX, origin - 20, 0.01);
        EXPECT_EQ(left->moved, 1);

        Act("click 73");
        EXPECT_NEAR(Bounds(left->art).left, before.left, 0.01);
        EXPECT_NEAR(s.originX, origin, 0.01) << "the plot lands where it was before the move";
        EXPECT_EQ(left->moved, 0);
    });
    // Checked after the dialog has closed, so an alert raised on closing counts too.
    EXPECT_EQ(ErrorAlerts(), 0);
}

TEST_F(PreviewToolsTest, AMoveThatFailsHalfWayPutsBackWhatItMoved) {
    InDialog(kPieces, [] {
        ClearMovedMarks();
        PlotArtItem* a = ItemAtLeft(10);
        PlotArtItem* b = ItemAtLeft(100);
        ASSERT_TRUE(a != nullptr && b != nullptr);
        a->moved = b->moved = 1;
        const float leftA = Bounds(a->art).left, leftB = Bounds(b->art).left;
        // The second transform fails, when one of the two marked paths has already been moved by
        // 15. The error must still reach the caller, and both paths must be back at their old left
        // edges.
        standin::FailCall("AI Transform Art Suite.TransformArt", hostsdk::kBadParameterError, 2);
        EXPECT_NE(CatchErrors([] { MoveMarkedArt(RealPoint{15, 0}); }), 0);
        EXPECT_FLOAT_EQ(Bounds(a->art).left, leftA);
        EXPECT_FLOAT_EQ(Bounds(b->art).left, leftB);
        ClearMovedMarks();
    });
}

}  // namespace
}  // namespace plexant::testing
