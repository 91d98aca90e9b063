// Tile numbering, overlap, outline with notches, and tile marks.
#include "plotdialog/tile_geometry.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "plotdialog/tiling_page.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/settings_block.h"
#include "shell/text_copy.h"
#include "shell/text_format.h"

namespace plexant {

namespace {

const float* Lines(int32_t axis) {
    return axis == 1 ? gSettings->verticalTileLines : gSettings->horizontalTileLines;
}

// The cell's far edge.
float CellEnd(int32_t axis, int32_t index) { return NextDivisionLine(axis, TileCellStart(axis, index)); }

}  // namespace

int32_t TileRank(int32_t axis, int32_t index) {
    if (index < 0) return 0;
    const float* lines = Lines(axis);
    int32_t rank = 1;
    for (int32_t i = 0; i < kTileLineCount; ++i)
        if (i != index && lines[i] < lines[index]) ++rank;
    return rank;
}

int32_t TileNumber(int32_t column, int32_t row) {
    const SettingsBlock& s = *gSettings;
    const int32_t nV = DivisionLineCount(1), nH = DivisionLineCount(0);
    const int32_t c = TileRank(1, column), r = TileRank(0, row);
    const int32_t cp = s.originOnLeft == 1 ? nV - c : c;
    const int32_t n = nV + 1, m = nH + 1;
    switch (s.tilBuildOrder) {
        case 1: return r * n + 1 + cp;
        case 2: return (nH - r) * n + (n - cp);
        case 3: return (nH - r) * n + 1 + cp;
        case 4: return (nV - cp) * m + 1 + r;
        case 5: return cp * m + 1 + r;
        case 6: return (nV - cp) * m + 1 + (nH - r);
        case 7: return cp * m + 1 + (nH - r);
        default: return r * n + (n - cp);
    }
}

void TileTitle(int32_t number, char* title, size_t titleSize) {
    const char* format = Localize("<kTileIDText>");
    if (!FormatHasConversions(format, "d")) format = "%d";
    char text[512];
    std::snprintf(text, sizeof text, format, number);
    CopyUtf8Cut(title, titleSize, text);
}

TileOverlap TileOverlapSizes() {
    const SettingsBlock& s = *gSettings;
    const bool odd = (s.tilBuildOrder & 1) != 0;
    const bool positiveX = odd ? s.originOnLeft != 1 : s.originOnLeft == 1;
    const int32_t o = s.tilBuildOrder;
    const bool positiveY = o == 0 || o == 1 || o == 4 || o == 5;
    return TileOverlap{positiveX ? s.tilOverlap : -s.tilOverlap, positiveY ? s.tilOverlap : -s.tilOverlap, positiveX,
                       positiveY};
}

namespace {

// A tile's cell: its edges in sheet points, its ranks among the division
// lines and the lines' counts (c and nV along x, r and nH along y), and the
// signed overlap it grows by, towards positive x and y or not.
struct TileCell {
    double x0, x1, y0, y1;
    int32_t c, r, nV, nH;
    double dx, dy;
    bool fx, fy;
};

TileCell CellOf(int32_t column, int32_t row) {
    const TileOverlap o = TileOverlapSizes();
    TileCell t{};
    t.x0 = TileCellStart(1, column), t.x1 = CellEnd(1, column);
    t.y0 = TileCellStart(0, row), t.y1 = CellEnd(0, row);
    t.c = TileRank(1, column), t.r = TileRank(0, row);
    t.nV = DivisionLineCount(1), t.nH = DivisionLineCount(0);
    t.dx = o.dx, t.dy = o.dy;
    t.fx = o.growsPositiveX, t.fy = o.growsPositiveY;
    return t;
}

// A notch: the overlap square with a corner at (x, y), cut out of the tile
// where it is on.
struct Notch {
    double x, y;
    bool on;
};

// The notch candidates: the growth-side x with the far y, and the far x with
// the growth-side y; each is cut where the tile has a neighbour beyond both
// its x and its y.
std::array<Notch, 2> NotchesOf(const TileCell& t) {
    auto notched = [&t](double x, double y) {
        const bool column = x == t.x0 ? t.c >= 1 : t.c < t.nV;
        const bool rowSide = y == t.y0 ? t.r >= 1 : t.r < t.nH;
        return column && rowSide;
    };
    const double xg = t.fx ? t.x1 : t.x0, yn = t.fy ? t.y0 : t.y1;
    const double xn = t.fx ? t.x0 : t.x1, yg = t.fy ? t.y1 : t.y0;
    return {Notch{xg, yn, notched(xg, yn)}, Notch{xn, yg, notched(xn, yg)}};
}

void AddNotchBoxes(const TileCell& t, const std::array<Notch, 2>& notches, TileShape* shape) {
    for (const Notch& n : notches)
        if (n.on)
            shape->tileNotchBoxes[shape->notchCount++] =
                hostsdk::RealRect{static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.x + t.dx),
                                  static_cast<float>(n.y + t.dy)};
}

// The corner opposite (px, py) of the first notch square on with a corner
// there; false where none has one.
bool OppositeNotchCorner(const TileCell& t, const std::array<Notch, 2>& notches, double px, double py, double* qx,
                         double* qy) {
    for (const Notch& n : notches) {
        if (!n.on) continue;
        const double xs[2] = {n.x, n.x + t.dx}, ys[2] = {n.y, n.y + t.dy};
        for (int32_t a = 0; a < 2; ++a)
            for (int32_t b = 0; b < 2; ++b)
                if (xs[a] == px && ys[b] == py) {
                    *qx = xs[1 - a];
                    *qy = ys[1 - b];
                    return true;
                }
    }
    return false;
}

// The grown rectangle walked TL, TR, BR, BL; a notched corner becomes the
// notch square's other three corners in the same walking direction. The
// points the walk leaves over repeat its last one.
void WalkOutline(const TileCell& t, const std::array<Notch, 2>& notches, TileOutlinePolygon* polygon) {
    const double left = t.fx ? t.x0 : t.x0 + t.dx, right = t.fx ? t.x1 + t.dx : t.x1;
    const double bottom = t.fy ? t.y0 : t.y0 + t.dy, top = t.fy ? t.y1 + t.dy : t.y1;
    const double corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    int32_t count = 0;
    auto add = [&](double x, double y) {
        polygon->points[count][0] = x;
        polygon->points[count][1] = y;
        ++count;
    };
    for (int32_t i = 0; i < 4; ++i) {
        const double px = corners[i][0], py = corners[i][1];
        double qx = 0, qy = 0;
        if (!OppositeNotchCorner(t, notches, px, py, &qx, &qy)) {
            add(px, py);
        } else if (corners[(i + 3) % 4][0] == px) {  // arriving along a vertical edge
            add(px, qy);
            add(qx, qy);
            add(qx, py);
        } else {
            add(qx, py);
            add(qx, qy);
            add(px, qy);
        }
    }
    for (int32_t i = count; i < 10; ++i) {
        polygon->points[i][0] = polygon->points[count - 1][0];
        polygon->points[i][1] = polygon->points[count - 1][1];
    }
}

// The outline held to the plot's area, from the sheet's origin to the far
// edge of the layout.
void ClampToPlotArea(TileOutlinePolygon* polygon) {
    const SettingsBlock& s = *gSettings;
    const double endX = s.originX + s.totalWidth, endY = s.originY + s.totalHeight;
    for (auto& p : polygon->points) {
        p[0] = std::clamp(p[0], 0.0, endX);
        p[1] = std::clamp(p[1], 0.0, endY);
    }
}

// Which way each mark's direction point lies from its corner (TL, TR, BR,
// BL), by the way the tiles grow and where the cell lies in the grid; the
// corner the neighbours' overlap covers gets no mark.
void MarkDirections(const TileCell& t, int32_t sx[4], int32_t sy[4], bool set[4]) {
    const int32_t c = t.c, r = t.r, nV = t.nV, nH = t.nH;
    const bool lastC = c == nV, firstC = c == 0, lastR = r == nH, firstR = r == 0;
    if (!t.fx && !t.fy) {
        sx[0] = -1, sy[0] = lastR ? 1 : -1;
        sx[1] = lastR ? -1 : (lastC ? 1 : -1), sy[1] = lastR ? 1 : -1;
        sx[2] = lastC ? 1 : -1, sy[2] = -1;
        sx[3] = -1, sy[3] = -1;
        if (c < nV && r < nH) set[1] = false;
    } else if (!t.fx && t.fy) {
        sx[0] = -1, sy[0] = 1;
        sx[1] = lastC ? 1 : -1, sy[1] = 1;
        sx[2] = firstR ? -1 : (lastC ? 1 : -1), sy[2] = firstR ? -1 : 1;
        sx[3] = -1, sy[3] = firstR ? -1 : 1;
        if (c < nV && r > 0) set[2] = false;
    } else if (t.fx && !t.fy) {
        sx[0] = lastR ? 1 : (firstC ? -1 : 1), sy[0] = lastR ? 1 : -1;
        sx[1] = 1, sy[1] = lastR ? 1 : -1;
        sx[2] = 1, sy[2] = -1;
        sx[3] = firstC ? -1 : 1, sy[3] = -1;
        if (c > 0 && r < nH) set[0] = false;
    } else {
        sx[0] = firstC ? -1 : 1, sy[0] = 1;
        sx[1] = 1, sy[1] = 1;
        sx[2] = 1, sy[2] = firstR ? -1 : 1;
        sx[3] = firstR ? 1 : (firstC ? -1 : 1), sy[3] = firstR ? -1 : 1;
        if (c > 0 && r > 0) set[3] = false;
    }
}

// Marks: on the inner edge of the overlap strips the tile shares with its
// neighbours, each its corner and a direction point.
void SetTileMarks(const TileCell& t, TileShape* shape) {
    const int32_t c = t.c, r = t.r, nV = t.nV, nH = t.nH;
    const double xa = c == 0 ? t.x0 : t.x0 + t.dx, xb = c == nV ? t.x1 : t.x1 + t.dx;
    const double yt = r == nH ? t.y1 : t.y1 + t.dy, yb = r == 0 ? t.y0 : t.y0 + t.dy;
    const double at[4][2] = {{xa, yt}, {xb, yt}, {xb, yb}, {xa, yb}};
    bool set[4] = {true, true, true, true};
    // The grid's outer corners get no mark; with one column both sides are outer.
    if (c == 0) {
        if (r == 0) set[3] = false;
        if (r == nH) set[0] = false;
    }
    if (c == nV) {
        if (r == 0) set[2] = false;
        if (r == nH) set[1] = false;
    }
    int32_t sx[4], sy[4];
    MarkDirections(t, sx, sy, set);
    for (int32_t i = 0; i < 4; ++i) {
        if (!set[i]) continue;
        const float px = static_cast<float>(at[i][0]), py = static_cast<float>(at[i][1]);
        shape->marks[i] = hostsdk::RealRect{px, py, px + sx[i] * kTileMarkDirectionLength,
                                            py + sy[i] * kTileMarkDirectionLength};
    }
}

}  // namespace

void TileOutline(int32_t column, int32_t row, TileShape* shape) {
    *shape = TileShape{};
    const TileCell cell = CellOf(column, row);
    const std::array<Notch, 2> notches = NotchesOf(cell);
    AddNotchBoxes(cell, notches, shape);
    WalkOutline(cell, notches, &shape->polygon);
    ClampToPlotArea(&shape->polygon);
    SetTileMarks(cell, shape);
}

int32_t CheckTileOverlap() {
    const float overlap = gSettings->tilOverlap;
    for (int32_t axis : {1, 0}) {
        const int32_t n = DivisionLineCount(axis);
        for (int32_t k = -1; k < kTileLineCount; ++k) {
            if (!TileCellInArea(axis, k)) continue;
            const int32_t rank = TileRank(axis, k);
            if (rank < 1 || rank >= n) continue;
            if (overlap >= CellEnd(axis, k) - TileCellStart(axis, k)) return TillingError;
        }
    }
    return 0;
}

}  // namespace plexant
