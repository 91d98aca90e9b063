// The tiling grid and the tile geometry: the grid queries, the numbering in
// every order, and the outlines' cover of the plotted area with their notches
// and shared marks, over grids of one to four cells per axis, every order and
// both origin sides.
#include "plotdialog/tile_geometry.h"
#include "plotdialog/tiling_page.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <set>
#include <utility>
#include <vector>

#include "shell/errors.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "support/dialog_fixture.h"

namespace plexant::testing {
namespace {

constexpr float kTileMm = 2.834645669291339f;

// The grid lives in gSettings and not in the fixture, so a second Grid call within a test replaces
// the first.
class TileGridTest : public DialogTest {
protected:
    // Lines at steps of w x h from the sheet origin over an area from the origin.
    static void Grid(float w, float h, float originX, float width, float originY, float height) {
        SettingsBlock& s = *gSettings;
        s.tileWidth = w;
        s.tileHeight = h;
        s.originX = originX;
        s.originY = originY;
        s.totalWidth = width;
        s.totalHeight = height;
        // Comes last because the lines are computed from the tile sizes just stored; called
        // earlier, it would leave the lines of the previous grid.
        SetEqualDivision();
    }
};

TEST_F(TileGridTest, QueriesAnswerOverTheArea) {
    const float step = 1300 * kTileMm;
    const struct {
        const char* name;
        float origin, width;
        int32_t count;
        std::vector<int32_t> cellsIn;  // of -1..19
    } rows[] = {
        {"3000 mm from 0", 0, 3000 * kTileMm, 2, {-1, 0, 1}},
        {"exactly two steps", 0, 2 * step, 1, {-1, 0}},
        {"from 1500 mm", 1500 * kTileMm, 1500 * kTileMm, 2, {0, 1}},
        {"line 0 beyond the end", 0, 1000 * kTileMm, 0, {-1}},
        {"twenty valid lines", 0, 21 * step - 1, 20, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Grid(step, step, row.origin, row.width, 0, 100);
        EXPECT_EQ(DivisionLineCount(1), row.count);
        for (int32_t i = 0; i < kTileLineCount; ++i) EXPECT_EQ(DivisionLineValid(1, i), i < row.count) << i;
        // With all twenty lines valid, the last cell has no line after it to close it, so cell 19
        // is asked for directly and the row's empty list is not compared.
        if (row.count == 20) {
            EXPECT_TRUE(TileCellInArea(1, 19));
            continue;
        }
        std::vector<int32_t> in;
        for (int32_t k = -1; k < kTileLineCount; ++k)
            if (TileCellInArea(1, k)) in.push_back(k);
        EXPECT_EQ(in, row.cellsIn);
    }
    Grid(step, step, 0, 3000 * kTileMm, 0, 100);
    // The search is strictly beyond the given position: asked at a line, it answers with the
    // following one. The last case starts at 3250 mm, already past the area, and still gets the
    // end at 3000 mm.
    EXPECT_FLOAT_EQ(NextDivisionLine(1, 0), step);
    EXPECT_FLOAT_EQ(NextDivisionLine(1, step), 2 * step);
    EXPECT_FLOAT_EQ(NextDivisionLine(1, 2 * step), 3000 * kTileMm);  // at the last valid line: the end
    EXPECT_FLOAT_EQ(NextDivisionLine(1, 2.5f * step), 3000 * kTileMm);
}

// Every order numbers the 3 x 2 grid 1..6, starting where its reading says.
TEST_F(TileGridTest, NumberingIsAPermutationStartingWhereTheOrderReads) {
    SettingsBlock& s = *gSettings;
    Grid(100, 100, 0, 250, 0, 150);  // 3 columns, 2 rows
    // Cell (k, j) of rank (c, r); first = the cell numbered 1 with the origin on the left / not.
    const struct {
        int32_t order;
        // In the table, odd orders start at the far column when the origin is on the left, and
        // orders 2, 3, 6 and 7 start in row 0 instead of row -1. Orders 0 to 3 number along a row
        // first, 4 to 7 along a column. With the origin not on the left, the starting column is
        // mirrored and the row stays.
        std::pair<int32_t, int32_t> firstLeft, firstRight, secondLeft;
    } rows[] = {
        {0, {-1, -1}, {1, -1}, {0, -1}}, {1, {1, -1}, {-1, -1}, {0, -1}}, {2, {-1, 0}, {1, 0}, {0, 0}},
        {3, {1, 0}, {-1, 0}, {0, 0}},    {4, {-1, -1}, {1, -1}, {-1, 0}}, {5, {1, -1}, {-1, -1}, {1, 0}},
        {6, {-1, 0}, {1, 0}, {-1, -1}},  {7, {1, 0}, {-1, 0}, {1, -1}},
    };
    for (const auto& row : rows) {
        s.tilBuildOrder = row.order;
        for (int32_t left : {1, 0}) {
            SCOPED_TRACE(::testing::Message() << "order " << row.order << " originOnLeft " << left);
            s.originOnLeft = left;
            std::set<int32_t> numbers;
            for (int32_t k = -1; k <= 1; ++k)
                for (int32_t j = -1; j <= 0; ++j) numbers.insert(TileNumber(k, j));
            // Six cells are numbered, so a duplicate would shrink the set and a number out of
            // range would change it; equality proves that each of 1 to 6 is used once.
            EXPECT_EQ(numbers, (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
            const auto first = left ? row.firstLeft : row.firstRight;
            EXPECT_EQ(TileNumber(first.first, first.second), 1);
            if (left) {
                EXPECT_EQ(TileNumber(row.secondLeft.first, row.secondLeft.second), 2);
            }
        }
    }
}

// Even-odd test: a ray from the point towards larger x flips the answer at each edge it meets.
// Index j trails i and starts at 9, which closes the outline from the last point to the first.
bool Inside(const TileOutlinePolygon& p, double x, double y) {
    bool in = false;
    for (int32_t i = 0, j = 9; i < 10; j = i++) {
        const double xi = p.points[i][0], yi = p.points[i][1], xj = p.points[j][0], yj = p.points[j][1];
        // The first condition skips horizontal edges and repeated points, so yj - yi is never zero
        // in the division.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// Proper crossings of two non-adjacent edges.
bool Simple(const TileOutlinePolygon& p) {
    std::vector<std::pair<double, double>> v;
    // Repeated points are dropped first, because a zero-length edge would stand between two real
    // neighbours and make them look non-adjacent.
    for (const auto& q : p.points)
        if (v.empty() || v.back() != std::make_pair(q[0], q[1])) v.emplace_back(q[0], q[1]);
    if (v.size() > 1 && v.front() == v.back()) v.pop_back();
    const size_t n = v.size();
    auto cross = [](auto a, auto b, auto c) {
        return (b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first);
    };
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // The first and last edges share point 0, so they are neighbours although their
            // indices are far apart.
            if (i == 0 && j == n - 1) continue;
            auto a = v[i], b = v[(i + 1) % n], c = v[j], d = v[(j + 1) % n];
            const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
            // Both pairs of signs must differ strictly. Edges that merely touch or lie on one line
            // give a zero and are not reported.
            if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
                return false;
        }
    return true;
}

TEST_F(TileGridTest, OutlinesCoverTheAreaOnceOutsideOverlapsAndShareTheirMarks) {
    SettingsBlock& s = *gSettings;
    s.tilOverlap = 10;
    for (int32_t cols = 1; cols <= 4; ++cols)
        for (int32_t rows = 1; rows <= 3; ++rows)
            for (int32_t order = 0; order < 8; ++order)
                for (int32_t left : {1, 0}) {
                    SCOPED_TRACE(::testing::Message()
                                 << cols << "x" << rows << " order " << order << " originOnLeft " << left);
                    s.tilBuildOrder = order;
                    s.originOnLeft = left;
                    // The last column is 60 wide and the last row 70 high, so the area never ends
                    // on a line: 4 columns give a width of 360 with lines at 100, 200 and 300.
                    const float width = 100.0f * cols - 40, height = 100.0f * rows - 30;
                    Grid(100, 100, 0, width, 0, height);
                    std::vector<TileShape> shapes;
                    for (int32_t k = -1; k < kTileLineCount; ++k)
                        for (int32_t j = -1; j < kTileLineCount; ++j)
                            if (TileCellInArea(1, k) && TileCellInArea(0, j)) {
                                shapes.emplace_back();
                                TileOutline(k, j, &shapes.back());
                            }
                    ASSERT_EQ(shapes.size(), static_cast<size_t>(cols * rows));
                    for (const TileShape& t : shapes) {
                        EXPECT_LE(t.notchCount, 2);
                        EXPECT_TRUE(Simple(t.polygon));
                    }
                    for (double x = 1.3; x < width; x += 3.7)
                        for (double y = 1.1; y < height; y += 3.9) {
                            int32_t in = 0;
                            for (const TileShape& t : shapes) in += Inside(t.polygon, x, y) ? 1 : 0;
                            ASSERT_GE(in, 1) << x << "," << y;
                            // Two is the limit even where four cells meet. Plain rectangles
                            // widened by the overlap would lie four deep there, so the notches
                            // have to take the surplus away.
                            ASSERT_LE(in, 2) << x << "," << y;
                        }
                    // Marks: each corner point is shared, with the same box, by at least two tiles.
                    std::map<std::pair<float, float>, std::vector<hostsdk::RealRect>> marks;
                    for (const TileShape& t : shapes)
                        for (const hostsdk::RealRect& m : t.marks)
                            if (m.left != 0 || m.top != 0 || m.right != 0 || m.bottom != 0)
                                marks[{m.left, m.top}].push_back(m);
                    for (const auto& [at, list] : marks) {
                        SCOPED_TRACE(::testing::Message() << "mark at " << at.first << "," << at.second);
                        EXPECT_GE(list.size(), 2u);
                        for (const hostsdk::RealRect& m : list) {
                            EXPECT_EQ(m.right, list[0].right);
                            EXPECT_EQ(m.bottom, list[0].bottom);
                        }
                        const bool outerX = at.first == 0 || at.first == width;
                        const bool outerY = at.second == 0 || at.second == height;
                        // A mark may lie on one outer edge, where two tiles meet, but not at a
                        // corner of the whole area.
                        EXPECT_FALSE(outerX && outerY);
                    }
                }
}

TEST_F(TileGridTest, AnOverlapNotNarrowerThanAMiddleCellIsRefused) {
    SettingsBlock& s = *gSettings;
    Grid((10 * kTileMm), (10 * kTileMm), 0, 4 * (10 * kTileMm) - 1, 0,
         4 * (10 * kTileMm) - 1);
    // The cells are 10 mm wide, four per axis, so two of them are middle cells. An overlap of 30
    // mm exceeds them and 9 mm still fits.
    s.tilOverlap = 30 * kTileMm;
    EXPECT_EQ(CheckTileOverlap(), TillingError);
    s.tilOverlap = 9 * kTileMm;
    EXPECT_EQ(CheckTileOverlap(), 0);
    // Two cells per axis have no middle cell.
    Grid(10 * kTileMm, 10 * kTileMm, 0, 15 * kTileMm, 0, 15 * kTileMm);
    s.tilOverlap = 30 * kTileMm;
    EXPECT_EQ(CheckTileOverlap(), 0);
}

TEST_F(TileGridTest, TheTitleTakesOnlyAFormatOfOneNumber) {
    const std::string longName(200, 'x');
    // clang-format off
    const struct {
        const char* text;
        // When the text is anything but a format for one integer, the title is the bare number.
        // The last literal is split in two because the digit 7 would otherwise be read as part of
        // the hex escape.
        std::string title;
    } rows[] = {
        {"Tile %d", "Tile 7"},
        {"%s", "7"},
        {"%d %d", "7"},
        {"%n", "7"},
        {"\xC3\xA9%d", "\xC3\xA9" "7"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        UseLanguage({MakeEntry("[MESSAGES]", "<kTileIDText>", row.text)});
        char title[kTileEntryTitleWidth];
        TileTitle(7, title, sizeof title);
        EXPECT_EQ(std::string(title), row.title);
    }
    // Cut to 103 bytes, never inside a character.
    UseLanguage({MakeEntry("[MESSAGES]", "<kTileIDText>", std::string(102, 'a') + "\xC3\xA9%d")});
    char title[kTileEntryTitleWidth];
    TileTitle(7, title, sizeof title);
    // The full title would take 105 bytes: 102 letters, two for the accented character and one
    // digit. Byte 103 is only the first half of that character, so it goes entirely and 102 bytes
    // remain.
    EXPECT_EQ(std::string(title), std::string(102, 'a'));
}

}  // namespace
}  // namespace plexant::testing
