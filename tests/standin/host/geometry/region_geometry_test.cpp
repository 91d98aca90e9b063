// The host's polygon geometry checked by properties over tables of shapes:
// areas against closed forms, outline counts, bounds, points inside and
// outside, the distance of every result vertex from its source, and GEOS
// (python3-shapely) as an outside oracle for round and bevel joins and the
// three caps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "host/geometry/parallel.h"
#include "host/geometry/region_geometry.h"

namespace {

using namespace standin;
namespace geo = standin::geometry;

constexpr double kPi = 3.14159265358979323846;

struct P {
    double x, y;
};

// Polyline and Rings hold integer grid points, while the tables are written in points, so every
// shape passes through ToGrid here. A closed line carries only the flag: its first point is not
// repeated at the end.
geo::Polyline Line(const std::vector<P>& points, bool closed) {
    geo::Polyline line;
    line.closed = closed;
    for (const P& p : points) line.points.push_back(geo::ToGrid(Point{p.x, p.y}));
    return line;
}

// Uniting with nothing turns raw rings into a proper region, whichever way the outer ones run:
// overlaps are resolved and outer rings come out positive. A ring cuts a hole only if it runs
// against the ring around it; one that runs the same way is swallowed.
geo::Rings RegionOf(const std::vector<std::vector<P>>& rings) {
    geo::Rings out;
    for (const auto& ring : rings) out.push_back(Line(ring, true).points);
    return geo::Unite(out, {});
}

// Corners run clockwise with y upwards, so the ring's signed area is negative: Square(0, 0, 10)
// gives -100. Tests that need a hole reverse this ring or write its corners the other way round.
std::vector<P> Square(double left, double bottom, double side) {
    return {{left, bottom}, {left, bottom + side}, {left + side, bottom + side}, {left + side, bottom}};
}

// A star of `points` tips between radii outer and inner about the origin.
std::vector<P> Star(int points, double outer, double inner) {
    std::vector<P> out;
    for (int i = 0; i < 2 * points; ++i) {
        // Tips and notches alternate, so the step is half the angle between tips: 5 tips give 10
        // points 36 degrees apart, starting with a tip straight up. The angle grows, so a star
        // runs counter-clockwise, against the direction of Square.
        const double r = i % 2 == 0 ? outer : inner, a = kPi / 2 + kPi * i / points;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

// A wavy circle of n points: radius r, waves of amplitude a, as a flattened
// curve of a drawing gives (many points, each edge shorter than a wide stroke).
std::vector<P> Wavy(int n, double r, double a) {
    std::vector<P> out;
    for (int i = 0; i < n; ++i) {
        // The factor 40 puts 40 waves round the circle. With n = 5000, r = 200 and a = 8 the edges
        // are roughly 0.24 to 0.47 pt long, against a stroke 28 pt wide, so each offset edge
        // overlaps a great many others.
        const double t = 2 * kPi * i / n, radius = r + a * std::sin(40 * t);
        out.push_back({radius * std::cos(t), radius * std::sin(t)});
    }
    return out;
}

// The shortest distance, in points, from q to the edges of the lines, or infinity when there is no
// edge. An open line must hold at least one point, because its edge count is an unsigned n - 1.
double DistanceToLines(const Point& q, const std::vector<geo::Polyline>& lines) {
    double best = std::numeric_limits<double>::infinity();
    for (const geo::Polyline& line : lines) {
        const size_t n = line.points.size();
        const size_t edges = line.closed ? n : n - 1;
        for (size_t i = 0; i < edges; ++i) {
            // The modulo matters for closed lines only, where the last edge runs from the last
            // point back to the first.
            const Point a = geo::FromGrid(line.points[i]), b = geo::FromGrid(line.points[(i + 1) % n]);
            const double dx = b.h - a.h, dy = b.v - a.v, len2 = dx * dx + dy * dy;
            // t is where q projects onto the edge, as a fraction of its length. Clamping makes an
            // end point the nearest one when q projects beyond it, and an edge of zero length
            // takes t = 0 rather than dividing by zero.
            const double t = len2 == 0 ? 0 : std::clamp(((q.h - a.h) * dx + (q.v - a.v) * dy) / len2, 0.0, 1.0);
            best = std::min(best, std::hypot(q.h - a.h - dx * t, q.v - a.v - dy * t));
        }
    }
    return best;
}

// ---- Offsets -------------------------------------------------------------------

struct OffsetCase {
    const char* name;
    std::vector<std::vector<P>> region;  // rings, non-zero
    // In points; a positive distance grows the region and a negative one shrinks it. Growing the
    // region narrows its holes.
    double distance;
    LineJoin join;
    double area;     // of the result; NAN: not checked by a closed form
    // Holes count as outlines too, so a frame with a hole has two.
    size_t outlines;
};

TEST(RegionGeometry, OffsetsKeepEveryVertexAtTheDistanceForRoundAndBevelJoins) {
    // Each side adds a strip of 10 x 2 = 20, and each beveled corner a triangle with legs of 2 and
    // an area of 2, which gives 100 + 80 + 8 = 188.
    const double bevelSquare = 100 + 4 * 10 * 2 + 4 * 2;  // 10 pt square, 2 pt: strips and corner triangles
    // It runs against Square, so the winding inside it is zero and RegionOf leaves it open.
    const std::vector<P> hole = {{3, 3}, {7, 3}, {7, 7}, {3, 7}};  // counter-clockwise
    const std::vector<P> frameHole = {{5, 5}, {25, 5}, {25, 25}, {5, 25}};
    // Areas come from moving each edge. With the hole grown by 1, the outside is 12 x 12 = 144
    // less four corner triangles of 0.5, and the 4 pt hole shrinks to 2 x 2 = 4. In the frame
    // grown by 2, the hole goes from 20 to 16 pt and the island from 6 to 10 pt, so 3 pt still
    // part them and three outlines remain. The two squares 3 pt apart do merge, since both grow by
    // 2. Shrinking by 5.5 exceeds half the side of 10, so nothing is left.
    const OffsetCase cases[] = {
        {"square bevel out", {Square(0, 0, 10)}, 2, LineJoin::Bevel, bevelSquare, 1},
        {"square round out", {Square(0, 0, 10)}, 2, LineJoin::Round, 100 + 80 + kPi * 4, 1},
        {"square in", {Square(0, 0, 10)}, -2, LineJoin::Bevel, 36, 1},
        {"square with a hole out", {Square(0, 0, 10), hole}, 1, LineJoin::Bevel, 144 - 2 - 4, 2},
        {"concave star bevel out", {Star(5, 30, 12)}, 3, LineJoin::Bevel, NAN, 1},
        {"concave star round in", {Star(5, 30, 12)}, -2, LineJoin::Round, NAN, 1},
        {"square shrunk past nothing", {Square(0, 0, 10)}, -5.5, LineJoin::Bevel, 0, 0},
        // Several outlines in reach of one another.
        {"squares 3 pt apart grown into one", {Square(0, 0, 10), Square(13, 0, 10)}, 2, LineJoin::Round, NAN, 1},
        {"island in a frame's hole grown", {Square(0, 0, 30), frameHole, Square(12, 12, 6)}, 2, LineJoin::Round,
         (900 + 240 + 4 * kPi) - 16 * 16 + (36 + 48 + 4 * kPi), 3},
        {"island in a frame's hole shrunk", {Square(0, 0, 30), frameHole, Square(12, 12, 6)}, -1, LineJoin::Round,
         28 * 28 - (400 + 80 + kPi) + 4 * 4, 3},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const geo::Rings source = RegionOf(c.region);
        const geo::Rings result = geo::OutlinesOfUnion(geo::OffsetRegion(source, c.distance, c.join, 4));
        EXPECT_EQ(result.size(), c.outlines);
        if (!std::isnan(c.area)) {
            // Round parts lie within the arc tolerance inside the true arcs:
            // up to 0.04 pt^2 for each outline's full turn of arcs.
            const double tolerance = c.join == LineJoin::Round ? 0.04 * std::max<size_t>(c.outlines, 1) : 0.01;
            EXPECT_NEAR(geo::Area(result), -c.area, tolerance) << "outer outlines run clockwise";
        }
        // Source rings leave out the closing point, so they are marked closed here; otherwise the
        // edge from last to first would be missing from the distance check.
        std::vector<geo::Polyline> boundary;
        for (const geo::Ring& ring : source) boundary.push_back(geo::Polyline{ring, true});
        // Where two flattened arcs cross, within the arc tolerance inside both.
        const double near = c.join == LineJoin::Round ? geo::kArcTolerance : 0.002;
        for (const geo::Ring& ring : result) {
            for (const auto& q : ring) {
                // This holds for vertices, not for every point of the outline: the middle of a
                // bevel lies nearer to the corner than its two ends do. A miter tip lies farther
                // away than the distance, which is why this table has no miter joins. Holes and
                // outer rings are checked alike, as the distance is taken to the nearest source
                // edge.
                EXPECT_NEAR(DistanceToLines(geo::FromGrid(q), boundary), std::fabs(c.distance), near);
            }
        }
        // Grown regions hold their source, shrunk ones lie inside it.
        if (c.distance > 0) {
            EXPECT_NEAR(geo::Area(geo::Subtract(source, result)), 0, 1e-6);
        } else {
            EXPECT_NEAR(geo::Area(geo::Subtract(result, source)), 0, 1e-6);
        }
    }
}

TEST(RegionGeometry, MiterTipsReachTheirLimitAndNoFurther) {
    // Square corners: the miter is sqrt(2) times the distance.
    for (const double limit : {1.0, 1.41, 1.42, 4.0}) {
        SCOPED_TRACE(limit);
        const geo::Rings result = geo::OffsetRegion(RegionOf({Square(0, 0, 10)}), 2, LineJoin::Miter, limit);
        // With tips the square becomes 14 x 14 = 196; beveled, it loses a triangle of 2 at each
        // corner and has 188.
        const double sharp = 14 * 14, beveled = 100 + 80 + 8;
        EXPECT_NEAR(-geo::Area(geo::Outlines(result)), limit >= std::sqrt(2.0) ? sharp : beveled, 0.01);
    }
}

// ---- Strokes against GEOS --------------------------------------------------------

struct StrokeCase {
    const char* name;
    std::vector<P> line;
    bool closed;
    double halfWidth;
    LineCap cap;
    LineJoin join;
};

// These words are written into the JSON for the oracle as well as into trace messages, so changing
// one changes what the oracle is asked.
const char* Word(LineCap cap) { return cap == LineCap::Butt ? "butt" : cap == LineCap::Round ? "round" : "square"; }
const char* Word(LineJoin join) {
    return join == LineJoin::Miter ? "miter" : join == LineJoin::Round ? "round" : "bevel";
}

std::string Json(const std::vector<P>& points) {
    // 17 significant digits are enough to give back the same double, so the oracle sees the exact
    // coordinates and rounding adds nothing to the difference.
    std::ostringstream out;
    out.precision(17);
    out << "[";
    for (size_t i = 0; i < points.size(); ++i) out << (i ? "," : "") << "[" << points[i].x << "," << points[i].y << "]";
    out << "]";
    return out.str();
}

// Writes a list of components, each a list of rings with the outer one first. An outer ring
// (negative area) opens a new component and any other ring joins the current one: outer A, hole h,
// outer B become [[A,h],[B]]. So the first ring must be an outer one, and holes must follow the
// outline they belong to, as in the results of Outlines. No rings give [].
std::string Json(const geo::Rings& outlines) {
    std::ostringstream out;
    out.precision(17);
    out << "[";
    bool firstComponent = true;
    for (const geo::Ring& ring : outlines) {
        const bool outer = ClipperLib::Area(ring) < 0;
        if (outer) out << (firstComponent ? "[" : "],[");
        else out << ",";
        firstComponent = false;
        std::vector<P> points;
        for (const auto& q : ring) points.push_back({geo::FromGrid(q).h, geo::FromGrid(q).v});
        out << Json(points);
    }
    out << (outlines.empty() ? "]" : "]]");
    return out.str();
}

// Runs the oracle on the cases; one (symmetric difference, GEOS area) pair each.
std::vector<std::pair<double, double>> AskGeos(const std::string& cases) {
    // The running test's name keeps the input files of different tests apart. It also means this
    // can be called only while a test is running.
    const std::string input = ::testing::TempDir() + "stroke_cases_" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
    FILE* file = std::fopen(input.c_str(), "w");
    // Failure here and below is reported as an empty or short list. Callers must compare the
    // number of answers with the number of cases before they use any.
    if (file == nullptr) return {};
    std::fputs(cases.c_str(), file);
    std::fclose(file);
    // The cases go in on standard input, so their size is not bound by the length limit of a
    // command line; the long wavy strokes make them large.
    const std::string command =
        "/usr/bin/python3 " PLEXANT_SOURCE_DIR "/tests/standin/host/geometry/stroke_oracle.py < '" + input + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::pair<double, double>> out;
    if (pipe == nullptr) return out;
    // Reading stops at the end of the output or at the first thing that is not a pair of numbers,
    // so a script that breaks off midway leaves fewer pairs than cases.
    double difference = 0, area = 0;
    while (std::fscanf(pipe, "%lf %lf", &difference, &area) == 2) out.emplace_back(difference, area);
    pclose(pipe);
    return out;
}

TEST(RegionGeometry, StrokeRegionsMatchGeosForRoundAndBevelJoinsAndEveryCap) {
    const std::vector<P> zigzag = {{0, 0}, {20, 10}, {40, -5}, {60, 15}, {62, 40}};
    const std::vector<P> hook = {{0, 0}, {50, 0}, {50, 30}, {10, 30}, {10, 10}};  // turns one way, then back
    const std::vector<P> spike = {{0, 0}, {50, 4}, {0, 8}};                      // a sharp turn
    // Caps are varied on open lines only, as a closed line has no ends. The order matters: results
    // and answers are matched to this table by index.
    const StrokeCase cases[] = {
        {"zigzag butt bevel", zigzag, false, 2, LineCap::Butt, LineJoin::Bevel},
        {"zigzag square bevel", zigzag, false, 2, LineCap::Square, LineJoin::Bevel},
        {"zigzag round round", zigzag, false, 2, LineCap::Round, LineJoin::Round},
        {"hook butt round", hook, false, 3, LineCap::Butt, LineJoin::Round},
        {"hook square bevel", hook, false, 1.5, LineCap::Square, LineJoin::Bevel},
        {"spike round bevel", spike, false, 1, LineCap::Round, LineJoin::Bevel},
        {"closed star bevel", Star(5, 30, 12), true, 2, LineCap::Butt, LineJoin::Bevel},
        {"closed star round", Star(5, 30, 12), true, 2, LineCap::Butt, LineJoin::Round},
        {"closed square bevel", Square(0, 0, 10), true, 1, LineCap::Butt, LineJoin::Bevel},
        // Long lines, swept a run at a time.
        {"long closed wavy round", Wavy(5000, 200, 8), true, 14, LineCap::Butt, LineJoin::Round},
        {"long open wavy round round", Wavy(5000, 200, 8), false, 14, LineCap::Round, LineJoin::Round},
        {"long open wavy butt round", Wavy(5000, 200, 8), false, 14, LineCap::Butt, LineJoin::Round},
    };
    std::string json = "[";
    std::vector<geo::Rings> results;
    for (const StrokeCase& c : cases) {
        geo::StrokeShape shape;
        shape.halfWidth = c.halfWidth;
        shape.cap = c.cap;
        shape.join = c.join;
        // Outlines puts the rings into the form that Json splits into components: clockwise outer
        // rings, each with its holes after it.
        results.push_back(geo::Outlines(geo::StrokeRegion({Line(c.line, c.closed)}, shape)));
        std::vector<P> line = c.line;
        // The oracle's line must end where it began to have its last edge, while geo::Polyline
        // closes itself through its flag.
        if (c.closed) line.push_back(line.front());
        // The string starts as a lone bracket, so a size above 1 means that a case is already in
        // it and a comma is due. Here "polygon" is false because the line itself is stroked, not
        // the area it encloses.
        json += std::string(json.size() > 1 ? "," : "") + "{\"line\":" + Json(line) + ",\"closed\":" +
                (c.closed ? "true" : "false") + ",\"polygon\":false,\"halfWidth\":" + std::to_string(c.halfWidth) +
                ",\"cap\":\"" + Word(c.cap) + "\",\"join\":\"" + Word(c.join) + "\",\"miterLimit\":4,\"result\":" +
                Json(results.back()) + "}";
    }
    json += "]";
    const auto answers = AskGeos(json);
    // A missing oracle fails the test rather than skipping it, and the assertion stops before the
    // loop indexes cases and results by answer.
    ASSERT_EQ(answers.size(), std::size(cases)) << "python3-shapely is needed (scripts/setup.sh installs it)";
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto [difference, area] = answers[i];
        EXPECT_GT(area, 0);
        // Flattened arcs on both sides differ by a sliver along each round part.
        EXPECT_LT(difference, 0.002 * area + 0.05);
        // The difference above was measured by the oracle on the rings as sent; this one also
        // holds geo::Area and the clockwise direction to the oracle's figure.
        EXPECT_NEAR(-geo::Area(results[i]), area, 0.002 * area + 0.05);
    }
}

TEST(RegionGeometry, OffsetRegionsMatchGeosForBevelAndRoundJoins) {
    struct Case {
        const char* name;
        std::vector<P> polygon;
        double distance;
        LineJoin join;
    } cases[] = {
        {"star out bevel", Star(6, 40, 15), 4, LineJoin::Bevel},
        {"star in bevel", Star(6, 40, 15), -2, LineJoin::Bevel},
        {"star out round", Star(6, 40, 15), 4, LineJoin::Round},
        {"square out bevel", Square(0, 0, 10), 2, LineJoin::Bevel},
    };
    std::string json = "[";
    std::vector<geo::Rings> results;
    for (const Case& c : cases) {
        results.push_back(geo::Outlines(geo::OffsetRegion(RegionOf({c.polygon}), c.distance, c.join, 4)));
        // With "polygon" true the oracle offsets the enclosed area, and "halfWidth" carries the
        // signed offset, negative when shrinking. Unlike in the stroke test, the first point is
        // not repeated at the end.
        json += std::string(json.size() > 1 ? "," : "") + "{\"line\":" + Json(c.polygon) +
                ",\"closed\":true,\"polygon\":true,\"halfWidth\":" + std::to_string(c.distance) + ",\"cap\":\"butt\"," +
                "\"join\":\"" + Word(c.join) + "\",\"miterLimit\":4,\"result\":" + Json(results.back()) + "}";
    }
    json += "]";
    const auto answers = AskGeos(json);
    ASSERT_EQ(answers.size(), std::size(cases)) << "python3-shapely is needed (scripts/setup.sh installs it)";
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_LT(answers[i].first, 0.002 * answers[i].second + 0.05);
    }
}

// A flattened curve has many short edges, each shorter than the stroke is
// wide: every join's wedge must become one with the edges beside it, never a
// sliver of its own (which a plotter would cut as a speck beside the line).
TEST(RegionGeometry, CurvedStrokesAreOnePieceForEveryJoinAndMatchGeos) {
    struct Curve {
        const char* name;
        std::vector<Segment> segments;
        bool closed;
    };
    // A segment lists its anchor followed by its two control points. At the ends of the open
    // curves the control point that faces no neighbour lies on the anchor.
    const Curve curves[] = {
        {"s-curve", {Segment{{50, 300}, {50, 300}, {100, 250}, 1}, Segment{{200, 300}, {150, 350}, {200, 300}, 1}},
         false},
        {"tight arc", {Segment{{0, 0}, {0, 0}, {0, 11}, 1}, Segment{{20, 0}, {20, 11}, {20, 0}, 1}}, false},
        {"closed blob",
         {Segment{{0, 0}, {-10, -10}, {10, 10}, 1}, Segment{{40, 0}, {30, 20}, {50, -20}, 1}},
         true},
    };
    std::string json = "[";
    std::vector<geo::Rings> results;
    for (const Curve& curve : curves) {
        Art art;
        art.type = ArtType::Path;
        art.closed = curve.closed;
        art.segments.edit() = curve.segments;
        geo::Polyline line;
        // The oracle is given these same flattened points, so the comparison measures the stroking
        // alone and not how finely the curve was flattened.
        ASSERT_TRUE(geo::FlattenPath(art, &line));
        std::vector<P> points;
        for (const auto& q : line.points) points.push_back({geo::FromGrid(q).h, geo::FromGrid(q).v});
        if (curve.closed) points.push_back(points.front());
        for (const LineJoin join : {LineJoin::Miter, LineJoin::Bevel, LineJoin::Round}) {
            SCOPED_TRACE(std::string(curve.name) + " " + Word(join));
            geo::StrokeShape shape;
            shape.halfWidth = 1;
            shape.join = join;
            results.push_back(geo::Outlines(geo::StrokeRegion({line}, shape)));
            // Only negative rings are counted, because the closed blob's stroke also has a hole:
            // one piece, but more than one ring.
            const size_t outers = std::count_if(results.back().begin(), results.back().end(),
                                                [](const geo::Ring& r) { return ClipperLib::Area(r) < 0; });
            EXPECT_EQ(outers, 1u) << "one stroke, one piece";
            json += std::string(json.size() > 1 ? "," : "") + "{\"line\":" + Json(points) + ",\"closed\":" +
                    (curve.closed ? "true" : "false") + ",\"polygon\":false,\"halfWidth\":1,\"cap\":\"butt\"," +
                    "\"join\":\"" + Word(join) + "\",\"miterLimit\":4,\"result\":" + Json(results.back()) + "}";
        }
    }
    json += "]";
    // One run of the oracle answers for all nine results, three joins for each of three curves.
    const auto answers = AskGeos(json);
    ASSERT_EQ(answers.size(), results.size()) << "python3-shapely is needed (scripts/setup.sh installs it)";
    for (size_t i = 0; i < answers.size(); ++i) {
        // The index is three times the curve plus the join, in the order miter, bevel, round: 4 is
        // the tight arc with a bevel.
        SCOPED_TRACE(i);
        EXPECT_LT(answers[i].first, 0.002 * answers[i].second + 0.05);
    }
}

// ---- Dashes, odd shapes ----------------------------------------------------------------

TEST(RegionGeometry, DashesCutTheStrokeIntoItsDashes) {
    geo::StrokeShape shape;
    shape.halfWidth = 1;
    shape.dash = {10, 5};
    // 100 pt: dashes at 0-10, 15-25, ..., 90-100: seven dashes, 70 pt of line.
    const geo::Rings dashed = geo::Outlines(geo::StrokeRegion({Line({{0, 0}, {100, 0}}, false)}, shape));
    EXPECT_EQ(dashed.size(), 7u);
    // Dash ends add nothing with the shape's default cap, so each dash is a plain 10 x 2
    // rectangle.
    EXPECT_NEAR(-geo::Area(dashed), 70 * 2, 1e-3);
    EXPECT_TRUE(geo::Contains(dashed, Point{5, 0}));
    EXPECT_FALSE(geo::Contains(dashed, Point{12, 0}));
    // Starting 12 pt into the pattern: a 3 pt gap first, then 10-on from 3.
    shape.dashOffset = 12;
    const geo::Rings shifted = geo::Outlines(geo::StrokeRegion({Line({{0, 0}, {100, 0}}, false)}, shape));
    EXPECT_FALSE(geo::Contains(shifted, Point{1, 0}));
    EXPECT_TRUE(geo::Contains(shifted, Point{4, 0}));
}

TEST(RegionGeometry, OddPathsGiveSoundRegions) {
    // The edges (0,0)-(10,10) and (10,0)-(0,10) cross at (5,5), leaving triangles of 25 on the
    // left and right. They are wound in opposite directions, so the path's own signed area is 0;
    // the expected 50 needs both turned the same way.
    Art bowtie;
    bowtie.type = ArtType::Path;
    bowtie.closed = true;
    for (const P& p : std::vector<P>{{0, 0}, {10, 10}, {10, 0}, {0, 10}}) {
        bowtie.segments.edit().push_back(Segment{{p.x, p.y}, {p.x, p.y}, {p.x, p.y}, 1});
    }
    Document doc;
    const LayerId layer = doc.InsertLayer(0, "L");
    const ArtId id = doc.NewArt(ArtType::Path, layer, 0);
    *doc.GetArt(id) = bowtie;
    // The assignment above replaced the whole record, including the links NewArt had set, so layer
    // and parent have to be put back before the document is used.
    doc.GetArt(id)->layer = layer;
    doc.GetArt(id)->parent = doc.GetLayer(layer)->root;
    geo::Rings region;
    ASSERT_TRUE(geo::FillRegion(doc, id, &region));
    EXPECT_EQ(geo::Outlines(region).size(), 2u) << "a self-intersecting path fills two triangles";
    EXPECT_NEAR(std::fabs(geo::Area(region)), 50, 1e-6);

    // A path along a straight line encloses nothing, and its stroke is a plain strip.
    Art& flat = *doc.GetArt(id);
    // Two points of a path that is still closed: it runs out to (10,0) and back over itself.
    flat.segments.edit().resize(2);
    flat.segments.edit()[1] = Segment{{10, 0}, {10, 0}, {10, 0}, 1};
    // region still holds the bowtie, so finding it empty also shows that FillRegion replaces the
    // old contents. An empty fill counts as success, not failure.
    ASSERT_TRUE(geo::FillRegion(doc, id, &region));
    EXPECT_TRUE(region.empty());
    geo::StrokeShape shape;
    shape.halfWidth = 0.5;
    // Out and back cover the same strip, which counts once: 10 long and 2 x 0.5 wide gives 10.
    EXPECT_NEAR(-geo::Area(geo::Outlines(geo::StrokeRegion({Line({{0, 0}, {10, 0}}, true)}, shape))), 10, 1e-3);

    // A lone point shows only through round or square caps.
    for (const auto& [cap, area] : {std::pair{LineCap::Butt, 0.0}, std::pair{LineCap::Square, 4.0},
                                    std::pair{LineCap::Round, kPi}}) {
        // With a half width of 1 the square cap gives 2 x 2 = 4 and the round one a circle of area
        // pi; the 0.03 allows for that circle being flattened into a polygon. The width is set
        // again because the strip above used 0.5.
        shape.halfWidth = 1;
        shape.cap = cap;
        EXPECT_NEAR(-geo::Area(geo::Outlines(geo::StrokeRegion({Line({{5, 5}}, false)}, shape))), area, 0.03);
    }
}

// Compound paths of rings that do not cross, nested or apart, turned either
// way, by both fill rules; and rings that touch or cross, which take the
// Boolean way: each fills the area its rule gives, its rings turned the way
// a union's run (outer ones positive), and holds or leaves the probe points.
TEST(RegionGeometry, FillRegionsOfCompoundPathsFollowTheirFillRule) {
    // Works on its own copy, so the ring passed in keeps its direction.
    const auto reversed = [](std::vector<P> ring) {
        std::reverse(ring.begin(), ring.end());
        return ring;
    };
    struct Case {
        const char* name;
        std::vector<std::vector<P>> rings;
        bool evenOdd;
        double area;
        std::vector<P> in, out;
    };
    // Where squares run the same way the winding inside the inner one is 2: non-zero fills it
    // (100), even-odd leaves it open (100 - 16 = 84). The island case lists its innermost ring
    // first, so the result must not depend on the order. The hole that touches the outline shares
    // part of the left edge and becomes a notch. The crossing squares overlap in 5 x 5, which
    // even-odd takes from both: 200 - 2 x 25 = 150.
    const std::vector<Case> cases{
        {"one square turned back", {reversed(Square(0, 0, 10))}, false, 100, {{5, 5}}, {{11, 5}}},
        {"a hole the same way, non-zero", {Square(0, 0, 10), Square(3, 3, 4)}, false, 100, {{5, 5}}, {}},
        {"a hole the same way, even-odd", {Square(0, 0, 10), Square(3, 3, 4)}, true, 84, {{1, 1}}, {{5, 5}}},
        {"a hole turned back, non-zero", {Square(0, 0, 10), reversed(Square(3, 3, 4))}, false, 84, {{1, 1}}, {{5, 5}}},
        {"apart, one turned back",
         {Square(0, 0, 10), reversed(Square(20, 0, 10))},
         false,
         200,
         {{5, 5}, {25, 5}},
         {{15, 5}}},
        {"three nested, even-odd",
         {Square(0, 0, 10), Square(2, 2, 6), Square(4, 4, 2)},
         true,
         100 - 36 + 4,
         {{1, 1}, {5, 5}},
         {{3, 3}}},
        {"an island in a hole, non-zero",
         {Square(4, 4, 2), reversed(Square(2, 2, 6)), Square(0, 0, 10)},
         false,
         100 - 36 + 4,
         {{1, 1}, {5, 5}},
         {{3, 3}}},
        {"two sharing an edge", {Square(0, 0, 10), Square(10, 0, 10)}, false, 200, {{5, 5}, {15, 5}}, {{25, 5}}},
        {"a hole touching the outline", {Square(0, 0, 10), reversed(Square(0, 3, 4))}, false, 84, {{6, 5}}, {{2, 5}}},
        {"two crossing, even-odd", {Square(0, 0, 10), Square(5, 5, 10)}, true, 150, {{2, 2}, {12, 12}}, {{7, 7}}},
    };
    for (const Case& c : cases) {
        Document doc;
        const LayerId layer = doc.InsertLayer(0, "L");
        const ArtId compound = doc.NewArt(ArtType::CompoundPath, layer, 0);
        // The fill rule is set on the compound, not on the paths within it, and FillRegion is
        // asked about the compound as a whole.
        doc.GetArt(compound)->style.edit().evenOdd = c.evenOdd;
        for (const std::vector<P>& ring : c.rings) {
            Art* path = doc.GetArt(doc.NewArt(ArtType::Path, layer, compound));
            path->closed = true;
            for (const P& p : ring) path->segments.edit().push_back(Segment{{p.x, p.y}, {p.x, p.y}, {p.x, p.y}, 1});
        }
        geo::Rings region;
        ASSERT_TRUE(geo::FillRegion(doc, compound, &region)) << c.name;
        // The area is signed, so this checks the direction of the rings along with the amount.
        EXPECT_NEAR(geo::Area(region), c.area, 1e-6) << c.name;
        // Uniting must change nothing. If the non-zero case of 100 were returned as both of its
        // squares, the areas would add up to 116 while the union stayed at 100.
        EXPECT_NEAR(geo::Area(geo::Unite(region, {})), c.area, 1e-6) << c.name << ": no ring counts twice";
        for (const P& p : c.in)
            EXPECT_TRUE(geo::Contains(region, Point{p.x, p.y})) << c.name << " " << p.x << " " << p.y;
        for (const P& p : c.out)
            EXPECT_FALSE(geo::Contains(region, Point{p.x, p.y})) << c.name << " " << p.x << " " << p.y;
    }
}

// Rings cut to a box keep what they fill inside it: a cluster of
// overlapping stars, some turned the other way round, and a ring with a
// hole, against boxes across, inside and around them.
TEST(RegionGeometry, RingsCutToABoxFillTheSameInsideIt) {
    geo::Rings rings;
    for (int i = 0; i < 12; ++i) {
        std::vector<P> star = Star(5 + i % 4, 6 + i % 3, 2.5);
        // Four columns 4 pt apart and three rows 3 pt apart; with tips 6 to 8 pt out, neighbours
        // overlap heavily.
        for (P& p : star) p = {p.x + 4 * (i % 4), p.y + 3 * (i / 4)};
        // Stars 0, 5 and 10 run against the rest, so where they overlap the others the windings
        // cancel instead of adding up.
        if (i % 5 == 0) std::reverse(star.begin(), star.end());
        rings.push_back(Line(star, true).points);
    }
    for (const geo::Ring& ring : RegionOf({Square(-12, -12, 40), Square(-4, -4, 20)})) rings.push_back(ring);
    // The box from (5, -20) reaches up only to y = -16, below every ring, so it covers the case
    // where nothing is left inside.
    const std::vector<std::vector<P>> boxes{Square(0, 0, 5),   Square(-3, 2, 9),  Square(5, -20, 4),
                                            Square(-30, -30, 80), Square(7.3, 4.1, 0.7), Square(-13, 10, 6)};
    for (const std::vector<P>& corners : boxes) {
        geo::Box box;
        box.Add(Line(corners, true).points);
        // Box and frame are built from the same grid points, so the box that cuts and the ring
        // that measures share their edges exactly.
        const geo::Rings frame{Line(corners, true).points};
        const geo::Rings cut = geo::CutToBox(rings, box);
        for (const geo::Ring& ring : cut) {
            for (const ClipperLib::IntPoint& q : ring) {
                // top is the smaller Y and bottom the larger, and points on the border count as
                // inside.
                EXPECT_TRUE(q.X >= box.left && q.X <= box.right && q.Y >= box.top && q.Y <= box.bottom);
            }
        }
        const double whole = geo::Area(geo::Intersect(rings, frame));
        EXPECT_NEAR(geo::Area(geo::Intersect(cut, frame)), whole, 1e-3) << corners[0].x << " " << corners[0].y;
        // The part of the box left unfilled must match too, so both what the cut keeps and what it
        // leaves open are compared.
        EXPECT_NEAR(geo::Area(geo::Subtract(frame, cut)), geo::Area(geo::Subtract(frame, rings)), 1e-3);
    }
}

// A mesh of overlapping stars, 30 by 30 (a hole between every four), and
// with `band` a wavy band of one long ring across all of them.
geo::Rings StarMesh(bool band) {
    geo::Rings pieces;
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < 30; ++column) {
            // Even the notches, at a radius of 2.2, reach past halfway to the next star (2 x 2.2 =
            // 4.4 against a spacing of 4.1), so neighbours always overlap. Tips vary over 2.6, 2.9
            // and 3.2, and odd rows are shifted by 0.7 to keep the mesh from being regular.
            std::vector<P> star = Star(16, 2.6 + 0.3 * ((row * 7 + column) % 3), 2.2);
            for (P& p : star) p = {p.x + 4.1 * column + 0.7 * (row % 2), p.y + 3.9 * row};
            pieces.push_back(Line(star, true).points);
        }
    }
    if (band) {
        std::vector<P> ring;
        constexpr int kSteps = 3000;
        // The ring goes left to right along the upper edge and comes back 0.6 pt lower, 2 x 3001 =
        // 6002 points in all. It runs from x = -4 to 126, past the mesh on both sides.
        for (int i = 0; i <= kSteps; ++i) {
            const double x = -4 + 130.0 * i / kSteps;
            ring.push_back({x, 55 + 40 * std::sin(x / 7)});
        }
        for (int i = kSteps; i >= 0; --i) {
            const double x = -4 + 130.0 * i / kSteps;
            ring.push_back({x, 54.4 + 40 * std::sin(x / 7)});
        }
        pieces.push_back(Line(ring, true).points);
    }
    return pieces;
}

// Outlines of many overlapping pieces (united in columns past a size, and
// joined again along the cuts) are those of the plain union: the same area,
// outlines, holes and points, on one thread or on several.
TEST(RegionGeometry, OutlinesOfManyPiecesAreThoseOfTheirUnion) {
    for (const bool band : {false, true}) {
        SCOPED_TRACE(band ? "crossed by a band" : "stars alone");
        const geo::Rings pieces = StarMesh(band);
        // The thread count outlives this test, so it is kept here and put back before the first
        // check; the assertion further down may leave the test early.
        const size_t threads = WorkingThreads();
        SetWorkingThreads(1);
        const geo::Rings alone = geo::Outlines(pieces);
        SetWorkingThreads(4);
        const geo::Rings outlines = geo::Outlines(pieces);
        SetWorkingThreads(threads);
        // Equality covers the order of the rings and the point each one starts at, not just the
        // shape, so the work of several threads must be put together in a fixed order.
        EXPECT_EQ(outlines, alone) << "the same rings whatever the threads";
        const geo::Rings united = geo::Unite(pieces, {});
        // The sign picks which rings are holes, as the two results run opposite ways: positive
        // rings are holes among the outlines, negative ones in the union.
        const auto holes = [](const geo::Rings& rings, double sign) {
            return std::count_if(rings.begin(), rings.end(),
                                 [&](const geo::Ring& r) { return sign * ClipperLib::Area(r) > 0; });
        };
        const auto points = [](const geo::Rings& rings) {
            size_t n = 0;
            for (const geo::Ring& r : rings) n += r.size();
            return n;
        };
        ASSERT_GT(holes(united, -1), 100) << "a mesh with holes";
        EXPECT_NEAR(-geo::Area(outlines), geo::Area(united), 1e-3);
        EXPECT_EQ(outlines.size(), united.size());
        EXPECT_EQ(holes(outlines, 1), holes(united, -1)) << "outlines run clockwise, holes the other way";
        // A point left behind where two columns were joined would change neither area nor ring
        // count; it shows only here.
        EXPECT_EQ(points(outlines), points(united));
        // Taking one from the other shows only what is missing; together with the equal areas
        // above it means both cover the same.
        EXPECT_NEAR(geo::Area(geo::Subtract(united, geo::Unite(outlines, {}))), 0, 1e-3) << "and they cover the same";
    }
}

TEST(RegionGeometry, ComponentsKeepEveryHoleWithTheOutlineAroundIt) {
    // A frame with two holes, an island in each: whichever hole comes second
    // follows the first one's island.
    const auto reversed = [](std::vector<P> ring) {
        std::reverse(ring.begin(), ring.end());
        return ring;
    };
    const geo::Rings region = RegionOf({Square(0, 0, 30), reversed(Square(2, 2, 10)), Square(4, 4, 4),
                                        reversed(Square(16, 16, 10)), Square(18, 18, 4)});
    const std::vector<geo::Rings> components = geo::Components(region);
    ASSERT_EQ(components.size(), 3u);
    // Sorted, because the order of components is not part of what is checked. Were the second hole
    // given to the first hole's island, the areas would be |16 - 100| = 84 and 800 instead of 16
    // and 700.
    std::vector<double> areas;
    for (const geo::Rings& component : components) areas.push_back(std::fabs(geo::Area(component)));
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], 16, 1e-6);
    EXPECT_NEAR(areas[1], 16, 1e-6);
    EXPECT_NEAR(areas[2], 900 - 2 * 100, 1e-6) << "the frame with both its holes";
}

// Shapes that meet edge to edge unite as shapes that overlap do: four bars
// round a hole (in every order, run either way) give one outline and its
// hole, two squares that meet at a corner two outlines, and no ring passes
// a point twice.
TEST(RegionGeometry, ShapesThatMeetEdgeToEdgeUniteIntoOutlinesAndHoles) {
    const auto bar = [](double left, double bottom, double right, double top) {
        return std::vector<P>{{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    };
    struct Case {
        const char* name;
        std::vector<std::vector<P>> shapes;
        std::vector<double> areas;  // each component's area, largest first
        size_t rings;
    };
    // The bars frame a square of 100 x 100. Edge to edge they leave a hole of 50 x 50 = 2500;
    // overlapping by a point, one of 48 x 48 = 2304. The two squares share only the point (10, 10)
    // and must stay two rings rather than one that passes it twice.
    const Case cases[] = {
        {"four bars meeting edge to edge",
         {bar(250, 50, 350, 75), bar(250, 125, 350, 150), bar(250, 75, 275, 125), bar(325, 75, 350, 125)},
         {10000 - 2500},
         2},
        {"four bars overlapping by a point",
         {bar(250, 50, 350, 76), bar(250, 124, 350, 150), bar(250, 75, 276, 125), bar(324, 75, 350, 125)},
         {10000 - 2304},
         2},
        {"two squares meeting at a corner", {Square(0, 0, 10), Square(10, 10, 10)}, {100, 100}, 2},
    };
    for (const Case& c : cases) {
        std::vector<size_t> order(c.shapes.size());
        // The order has to start sorted, since next_permutation ends after the last arrangement
        // and would miss those before its start. Four bars give 24 orders, each run both ways.
        std::iota(order.begin(), order.end(), 0);
        do {
            for (const bool reversed : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (reversed ? ", run the other way" : ""));
                geo::Rings pieces;
                for (size_t k : order) {
                    pieces.push_back(Line(c.shapes[k], true).points);
                    // All pieces of a run are turned together, so their windings still add up and
                    // never cancel.
                    if (reversed) ClipperLib::ReversePath(pieces.back());
                }
                const geo::Rings united = geo::UniteMany(pieces);
                ASSERT_EQ(united.size(), c.rings);
                for (const geo::Ring& ring : united) {
                    // Sorting a copy brings equal points side by side for adjacent_find, while the
                    // ring itself keeps its order for ComponentsOfUnion below. The comparison must
                    // use both X and Y, or equal points could end up apart.
                    geo::Ring sorted = ring;
                    std::sort(sorted.begin(), sorted.end(),
                              [](const auto& a, const auto& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
                    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
                        << "a ring passes a point twice";
                }
                const std::vector<geo::Rings> components = geo::ComponentsOfUnion(united);
                std::vector<double> areas;
                for (const geo::Rings& component : components) areas.push_back(std::fabs(geo::Area(component)));
                // Sorting through reverse iterators puts the largest first, the order in which the
                // table lists its areas.
                std::sort(areas.rbegin(), areas.rend());
                ASSERT_EQ(areas.size(), c.areas.size());
                for (size_t k = 0; k < areas.size(); ++k) EXPECT_NEAR(areas[k], c.areas[k], 1e-6);
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

}  // namespace
