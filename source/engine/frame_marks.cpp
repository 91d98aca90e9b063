// The layout frame with its marks, and the tile frame. Texts are built in
// growable strings: a frame's coordinates, or the boxes of a large tile, may
// need any number of digits.
#include "engine/frame_marks.h"

#include <utility>

#include "art/plot_units.h"
#include "engine/plot_files.h"
#include "engine/plot_job_state.h"
#include "engine/plot_transforms.h"
#include "engine/rects.h"
#include "engine/spool_replay.h"
#include "engine/step_size.h"
#include "engine/tile_entries.h"
#include "engine/tool_commands.h"
#include "shell/error_frames.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"

namespace plexant {
namespace {

using hostsdk::RealMatrix;
using hostsdk::RealRect;

// Empty text is skipped, and a failed write is raised as an error, so this may only be called
// inside a CatchErrors block.
void Spool(const std::string& text) {
    if (!text.empty()) RaiseIfError(WriteSpool(text.data(), static_cast<int>(text.size())));
}

// Moves and draws to points in document points, written in steps.
class Outline {
public:
    // Keeps only the pointer and appends through it, so the string must outlive the outline. One
    // Outline may serve many shapes, as in WriteFrameAndMarks.
    Outline(std::string* text, CommandColumn column) : text_(text), column_(column) {}
    Outline& M(float x, float y) { return Add(CmdMoveTo, x, y); }
    Outline& D(float x, float y) { return Add(CmdDrawTo, x, y); }

private:
    // Each point is converted to steps on its own from document points, so rounding does not add
    // up along an outline and a repeated start point closes it exactly.
    Outline& Add(int row, float x, float y) {
        *text_ += FormatCommand(CommandFormatIn(column_, row), static_cast<double>(PointsToSteps(x)),
                                static_cast<double>(PointsToSteps(y)));
        return *this;
    }
    std::string* text_;
    CommandColumn column_;
};

}  // namespace

int32_t WriteFrameAndMarks(CommandColumn column) {
    if (gSettings->frame == 0) return 0;
    return CatchErrors([&] {
        std::string tool;
        RaiseIfError(MakeToolConditionCommand(nullptr, 0, &tool));
        Spool(tool);

        const SettingsBlock& s = *gSettings;
        const float m = s.markSize;
        // A mark as large as its margin still fits. A corner mark needs both margins: size 10 with
        // margins 8 and 12 gives none.
        const bool fitsW = m <= s.frameMarginWidth;
        const bool fitsH = m <= s.frameMarginHeight;
        float x0 = PlotOriginX() + s.originX;
        float y0 = PlotOriginY() + s.originY;
        // The far corner lies one scaled copy plus a margin on both sides beyond the origin. A
        // selection 200 wide at 50 % with margins of 10 puts x1 at x0 + 120.
        float x1 = PlotOriginX() + s.originX + s.selectionWidth * s.scaleX / 100.0f + 2.0f * s.frameMarginWidth;
        float y1 = PlotOriginY() + s.originY + s.selectionHeight * s.scaleY / 100.0f + 2.0f * s.frameMarginHeight;
        // With the origin on the right the two axes change places. Both corners are swapped before
        // the midpoints are taken, so everything drawn below follows.
        if (OriginIsRight()) {
            std::swap(x0, y0);
            std::swap(x1, y1);
        }
        const float midX = x0 + (x1 - x0) * 0.5f;
        const float midY = y0 + (y1 - y0) * 0.5f;

        std::string text;
        Outline o(&text, column);
        if (!SeparationIsTiles()) {
            const bool center = s.centerMark != 0;
            const bool corner = s.cornerMark != 0 && fitsW && fitsH;
            // The marks go once round the frame from the middle of the x1 side and finish at the
            // corner (x1, y0), where the frame begins.
            if (center && fitsH) o.M(x1, midY).D(x1 - m, midY - m).D(x1 - m, midY + m).D(x1, midY);
            // Two strokes that form a square with the frame's own corner. With x1 = 100, y1 = 80
            // and m = 5 they run (95, 80), (95, 75), (100, 75).
            if (corner) o.M(x1 - m, y1).D(x1 - m, y1 - m).D(x1, y1 - m);
            if (center && fitsW) o.M(midX, y1).D(midX - m, y1 - m).D(midX + m, y1 - m).D(midX, y1);
            if (corner) o.M(x0, y1 - m).D(x0 + m, y1 - m).D(x0 + m, y1);
            if (center && fitsH) o.M(x0, midY).D(x0 + m, midY - m).D(x0 + m, midY + m).D(x0, midY);
            if (corner) o.M(x0, y0 + m).D(x0 + m, y0 + m).D(x0 + m, y0);
            if (center && fitsW) o.M(midX, y0).D(midX - m, y0 + m).D(midX + m, y0 + m).D(midX, y0);
            if (corner) o.M(x1 - m, y0).D(x1 - m, y0 + m).D(x1, y0 + m);
        }
        // The frame last, from (x1, y0) round to it; the final move lifts the tool.
        o.M(x1, y0).D(x1, y1).D(x0, y1).D(x0, y0).D(x1, y0).M(x1, y0);
        Spool(text);
    });
}

void FormatRectangle(const RealRect& corner, std::string* text, const RealMatrix& m, CommandColumn column) {
    if (!RectIsSet(corner)) return;
    RealRect box{};
    MarkBoxFromCorner(corner, &box);
    RealRect r{};
    TransformRect(m, box, &r);
    // The first corner is repeated to close the box. The tool stays down after the last draw, so
    // the caller has to lift it or go on with a move.
    Outline(text, column).M(r.left, r.top).D(r.right, r.top).D(r.right, r.bottom).D(r.left, r.bottom).D(r.left, r.top);
}

int32_t WriteTileFrame(const RealMatrix& m, CommandColumn column) {
    if (!SeparationIsTiles() || gSettings->tilMark == 0) return 0;
    return CatchErrors([&] {
        std::string text;
        RaiseIfError(MakeToolConditionCommand(nullptr, 0, &text));
        Spool(text);
        const CollectedArtwork& c = gSettings->collected;
        // Without a valid current tile no box is written, but the tool command and the closing
        // pen-up still are.
        if (c.tiles != nullptr && c.currentTile >= 0 && c.currentTile < c.tileCount) {
            const TileEntry& tile = static_cast<const TileEntry*>(c.tiles)[c.currentTile];
            for (const RealRect& corner : tile.markCorners) FormatRectangle(corner, &text, m, column);
        }
        text += CommandFormatIn(column, CmdPenUp);
        Spool(text);
    });
}

}  // namespace plexant
