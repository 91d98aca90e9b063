// Tile numbering, overlap, outline with notches, and tile marks.
#include "plotdialog/tile_geometry.h"

#include <algorithm>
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

void TileOutline(int32_t column, int32_t row, TileShape* shape) {
    const SettingsBlock& s = *gSettings;
    *shape = TileShape{};
    const double x0 = TileCellStart(1, column), x1 = CellEnd(1, column);
    const double y0 = TileCellStart(0, row), y1 = CellEnd(0, row);
    const int32_t c = TileRank(1, column), r = TileRank(0, row);
    const int32_t nV = DivisionLineCount(1), nH = DivisionLineCount(0);
    const TileOverlap o = TileOverlapSizes();
    const double dx = o.dx, dy = o.dy;
    const bool fx = o.growsPositiveX, fy = o.growsPositiveY;

    const double left = fx ? x0 : x0 + dx, right = fx ? x1 + dx : x1;
    const double bottom = fy ? y0 : y0 + dy, top = fy ? y1 + dy : y1;

    // Notch candidates: the growth-side x with the far y, and the far x with the growth-side y.
    auto notched = [&](double x, double y) {
        const bool column = x == x0 ? c >= 1 : c < nV;
        const bool rowSide = y == y0 ? r >= 1 : r < nH;
        return column && rowSide;
    };
    const double xg = fx ? x1 : x0, yn = fy ? y0 : y1;
    const double xn = fx ? x0 : x1, yg = fy ? y1 : y0;
    struct Notch {
        double x, y;
        bool on;
    };
    const Notch notches[2] = {{xg, yn, notched(xg, yn)}, {xn, yg, notched(xn, yg)}};
    for (const Notch& n : notches)
        if (n.on)
            shape->tileNotchBoxes[shape->notchCount++] = hostsdk::RealRect{
                static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.x + dx),
                static_cast<float>(n.y + dy)};

    // The grown rectangle walked TL, TR, BR, BL; a notched corner becomes the
    // notch square's other three corners in the same walking direction.
    const double corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    int32_t count = 0;
    auto add = [&](double x, double y) {
        shape->polygon.points[count][0] = x;
        shape->polygon.points[count][1] = y;
        ++count;
    };
    for (int32_t i = 0; i < 4; ++i) {
        const double px = corners[i][0], py = corners[i][1];
        // The notch square sharing this corner, and its corner opposite it.
        double qx = 0, qy = 0;
        bool hit = false;
        for (const Notch& n : notches) {
            if (!n.on) continue;
            const double xs[2] = {n.x, n.x + dx}, ys[2] = {n.y, n.y + dy};
            for (int32_t a = 0; a < 2 && !hit; ++a)
                for (int32_t b = 0; b < 2 && !hit; ++b)
                    if (xs[a] == px && ys[b] == py) {
                        hit = true;
                        qx = xs[1 - a];
                        qy = ys[1 - b];
                    }
        }
        if (!hit) {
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
        shape->polygon.points[i][0] = shape->polygon.points[count - 1][0];
        shape->polygon.points[i][1] = shape->polygon.points[count - 1][1];
    }
    const double endX = s.originX + s.totalWidth, endY = s.originY + s.totalHeight;
    for (auto& p : shape->polygon.points) {
        p[0] = std::clamp(p[0], 0.0, endX);
        p[1] = std::clamp(p[1], 0.0, endY);
    }

    // Marks: on the inner edge of the overlap strips they share with the neighbours.
    const double xa = c == 0 ? x0 : x0 + dx, xb = c == nV ? x1 : x1 + dx;
    const double yt = r == nH ? y1 : y1 + dy, yb = r == 0 ? y0 : y0 + dy;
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
    const bool lastC = c == nV, firstC = c == 0, lastR = r == nH, firstR = r == 0;
    if (!fx && !fy) {
        sx[0] = -1, sy[0] = lastR ? 1 : -1;
        sx[1] = lastR ? -1 : (lastC ? 1 : -1), sy[1] = lastR ? 1 : -1;
        sx[2] = lastC ? 1 : -1, sy[2] = -1;
        sx[3] = -1, sy[3] = -1;
        if (c < nV && r < nH) set[1] = false;
    } else if (!fx && fy) {
        sx[0] = -1, sy[0] = 1;
        sx[1] = lastC ? 1 : -1, sy[1] = 1;
        sx[2] = firstR ? -1 : (lastC ? 1 : -1), sy[2] = firstR ? -1 : 1;
        sx[3] = -1, sy[3] = firstR ? -1 : 1;
        if (c < nV && r > 0) set[2] = false;
    } else if (fx && !fy) {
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
    for (int32_t i = 0; i < 4; ++i) {
        if (!set[i]) continue;
        const float px = static_cast<float>(at[i][0]), py = static_cast<float>(at[i][1]);
        shape->marks[i] = hostsdk::RealRect{px, py, px + sx[i] * kTileMarkDirectionLength,
                                            py + sy[i] * kTileMarkDirectionLength};
    }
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
