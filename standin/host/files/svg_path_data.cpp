// The SVG reader's path data (svg_path_data.h): arcs as cubics, then the
// commands of the path syntax.
#include "svg_path_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "svg_numbers.h"

namespace standin::svg {
namespace {

// Appends the arc to sp, which must already end at p0: three points and one smooth flag for each
// cubic. With the midpoint of the ends as origin and the axes turned by -angle, the ellipse lies
// straight; its centre is found there and turned back, and the sweep is cut into pieces. Ends that
// coincide add nothing.
void ArcToCubics(Subpath* sp, Point p0, double rx, double ry, double angle, bool large, bool sweep, Point p1) {
    if (Near(p0, p1)) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx < 1e-12 || ry < 1e-12) {
        sp->points.insert(sp->points.end(), {p0, p1, p1});
        sp->smooth.push_back(false);
        return;
    }
    const double phi = angle * M_PI / 180;
    const double cs = std::cos(phi), sn = std::sin(phi);
    const double dx = (p0.h - p1.h) / 2, dy = (p0.v - p1.v) / 2;
    const double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    // Above 1 the radii are too short to span the two ends, so both grow until they just do. Radii
    // of 5 with ends 20 apart give lambda 4 and radii of 10.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After that scaling num is zero but for rounding, which can leave it just below; max keeps
    // the root from being NaN.
    double coef = std::sqrt(std::max(0.0, num / den));
    // Two ellipses pass through both ends, and the sign picks the centre. From 0,0 to 10,10 with
    // radii of 10 and sweep set, the small arc has coef 1 and centre 0,10, the large one coef -1
    // and centre 10,0.
    if (large == sweep) coef = -coef;
    const double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
    const double cx = cs * cx1 - sn * cy1 + (p0.h + p1.h) / 2;
    const double cy = sn * cx1 + cs * cy1 + (p0.v + p1.v) / 2;
    auto angleOf = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double t1 = angleOf(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double dt = angleOf((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // atan2 gives the shorter turn, so a full turn is added or taken away when its direction is
    // not the one sweep asks for. The large arc above goes from -pi/2 to 3*pi/2.
    if (!sweep && dt > 0) dt -= 2 * M_PI;
    if (sweep && dt < 0) dt += 2 * M_PI;
    // One cubic for each quarter turn or part of one, so 3*pi/2 gives 3. The small subtraction
    // keeps a quarter turn that rounding has pushed just over from becoming two pieces.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(dt) / (M_PI / 2) - 1e-9)));
    const double step = dt / pieces;
    // The handle length as a share of the derivative, about 0.5523 for a quarter turn. It takes
    // the sign of step, so the handles also point the right way when t decreases.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto at = [&](double t) {
        return Point{cx + rx * std::cos(t) * cs - ry * std::sin(t) * sn,
                     cy + rx * std::cos(t) * sn + ry * std::sin(t) * cs};
    };
    auto deriv = [&](double t) {
        return Point{-rx * std::sin(t) * cs - ry * std::cos(t) * sn, -rx * std::sin(t) * sn + ry * std::cos(t) * cs};
    };
    double t = t1;
    Point from = p0;
    for (int i = 0; i < pieces; ++i) {
        const double t2 = t + step;
        const Point d1 = deriv(t), d2 = deriv(t2);
        // The last piece ends on p1 itself, so rounding leaves no gap before the next segment.
        const Point to = i == pieces - 1 ? p1 : at(t2);
        sp->points.push_back(Point{from.h + k * d1.h, from.v + k * d1.v});
        sp->points.push_back(Point{to.h - k * d2.h, to.v - k * d2.v});
        sp->points.push_back(to);
        sp->smooth.push_back(i + 1 < pieces);  // the joins inside one arc are smooth
        from = to;
        t = t2;
    }
}

}  // namespace

// Each turn of the loop reads one command with one set of its numbers. A subpath holds its start
// and then three points per segment, lines included, with one smooth flag per anchor. cur is the
// current point, start the one a closepath returns to, and lastCtrl the one S and T reflect.
std::vector<Subpath> ParsePathDataUpToError(const std::string& d, std::string* error) {
    error->clear();
    std::vector<Subpath> out;
    const char* s = d.c_str();
    const char* end = s + d.size();
    const std::string where = "path data";
    Point cur, start, lastCtrl;
    char prev = 0;
    char cmd = 0;
    auto current = [&]() -> Subpath& {
        if (out.empty() || out.back().closed) {
            // Drawing on after a close starts a new subpath at the closing point.
            out.push_back(Subpath{});
            out.back().points.reserve(kSubpathReserve);
            out.back().points.push_back(cur);
            out.back().smooth.push_back(false);
            start = cur;
        }
        return out.back();
    };
    auto num = [&]() {
        double v = 0;
        if (!NextNumber(s, end, &v, where))
            throw SvgElementError("missing number in path data after '" + std::string(1, cmd) + "'");
        return v;
    };
    auto flag = [&]() {
        // Flags are read as single characters because they may be written without separators:
        // "0110" holds the flags 0 and 1, and leaves 10 as the next number.
        s = SkipSeparators(s, end);
        if (s >= end || (*s != '0' && *s != '1')) throw SvgElementError("bad arc flag in path data");
        return *s++ == '1';
    };
    // smoothStart: an S or T command, whose reflected control point makes the
    // anchor it starts from smooth.
    auto cubic = [&](Point c1, Point c2, Point p, bool smoothStart) {
        // current() has to run before cur moves, as it may open a subpath there.
        Subpath& sp = current();
        if (smoothStart) sp.smooth.back() = true;
        sp.points.insert(sp.points.end(), {c1, c2, p});
        sp.smooth.push_back(false);
        lastCtrl = c2;
        cur = p;
    };
    // What comes before the first error is drawn, as SVG draws it.
    try {
        while (true) {
            s = SkipSeparators(s, end);
            if (s >= end) break;
            // A letter sets the command; anything else repeats the last one, so "M0 0 10 0 10 10"
            // is a moveto and two linetos.
            if (std::isalpha(static_cast<unsigned char>(*s))) {
                cmd = *s++;
            } else if (cmd == 0) {
                throw SvgElementError("path data does not start with a command");
            } else if (cmd == 'M') {
                cmd = 'L';  // numbers after a moveto are linetos
            } else if (cmd == 'm') {
                cmd = 'l';
            } else if (cmd == 'Z' || cmd == 'z') {
                throw SvgElementError("numbers after a closepath in path data");
            }
            const bool rel = std::islower(static_cast<unsigned char>(cmd));
            const Point base = rel ? cur : Point{0, 0};
            const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
            if (prev == 0 && upper != 'M') throw SvgElementError("path data does not start with a moveto");
            switch (upper) {
                case 'M': {
                    // Declarators run left to right, while the order of arguments in a function
                    // call is not fixed. The numbers are also read before anything is added, so a
                    // command cut short adds no points.
                    const double x = num(), y = num();
                    cur = Point{base.h + x, base.v + y};
                    out.push_back(Subpath{});
                    out.back().points.reserve(kSubpathReserve);
                    out.back().points.push_back(cur);
                    out.back().smooth.push_back(false);
                    start = cur;
                    break;
                }
                case 'L': {
                    const double x = num(), y = num();
                    const Point p{base.h + x, base.v + y};
                    cubic(cur, p, p, false);
                    break;
                }
                case 'H': {
                    const Point p{base.h + num(), cur.v};
                    cubic(cur, p, p, false);
                    break;
                }
                case 'V': {
                    const Point p{cur.h, (rel ? cur.v : 0) + num()};
                    cubic(cur, p, p, false);
                    break;
                }
                case 'C': {
                    const double x1 = num(), y1 = num(), x2 = num(), y2 = num(), x = num(), y = num();
                    cubic({base.h + x1, base.v + y1}, {base.h + x2, base.v + y2}, {base.h + x, base.v + y}, false);
                    break;
                }
                case 'S': {
                    const char p = static_cast<char>(std::toupper(static_cast<unsigned char>(prev)));
                    // Only a C or S just before gives a point to reflect. With cur at 10,0 and
                    // lastCtrl at 8,4 the result is 12,-4.
                    const Point c1 =
                        (p == 'C' || p == 'S') ? Point{2 * cur.h - lastCtrl.h, 2 * cur.v - lastCtrl.v} : cur;
                    const double x2 = num(), y2 = num(), x = num(), y = num();
                    cubic(c1, {base.h + x2, base.v + y2}, {base.h + x, base.v + y}, true);
                    break;
                }
                case 'Q':
                case 'T': {
                    Point q;
                    const char p = static_cast<char>(std::toupper(static_cast<unsigned char>(prev)));
                    if (upper == 'Q') {
                        const double x1 = num(), y1 = num();
                        q = Point{base.h + x1, base.v + y1};
                    } else {
                        q = (p == 'Q' || p == 'T') ? Point{2 * cur.h - lastCtrl.h, 2 * cur.v - lastCtrl.v} : cur;
                    }
                    const double x = num(), y = num();
                    const Point to{base.h + x, base.v + y};
                    const Point from = cur;
                    // The same curve as a cubic: each control point lies two thirds of the way
                    // from its end to q. From 0,0 by 3,3 to 6,0 they are 2,2 and 4,2. cubic()
                    // stores the second in lastCtrl, so q is put there afterwards.
                    cubic({from.h + 2.0 / 3 * (q.h - from.h), from.v + 2.0 / 3 * (q.v - from.v)},
                          {to.h + 2.0 / 3 * (q.h - to.h), to.v + 2.0 / 3 * (q.v - to.v)}, to, upper == 'T');
                    lastCtrl = q;  // reflection of T works on the quadratic control point
                    break;
                }
                case 'A': {
                    const double rx = num(), ry = num(), angle = num();
                    const bool large = flag(), sweep = flag();
                    const double x = num(), y = num();
                    const Point to{base.h + x, base.v + y};
                    ArcToCubics(&current(), cur, rx, ry, angle, large, sweep, to);
                    cur = to;
                    lastCtrl = cur;
                    break;
                }
                case 'Z': {
                    // A second closepath in a row finds the subpath closed and changes nothing.
                    if (!out.empty() && !out.back().closed) {
                        out.back().closed = true;
                        cur = start;
                    }
                    break;
                }
                default: throw SvgElementError("unknown path command '" + std::string(1, cmd) + "'");
            }
            prev = cmd;
        }
    } catch (const SvgElementError& e) {
        *error = e.what();
    }
    return out;
}

std::vector<Subpath> ParsePathData(const std::string& d) {
    std::string error;
    std::vector<Subpath> out = ParsePathDataUpToError(d, &error);
    // One error discards the subpaths before it too; a caller that wants those uses
    // ParsePathDataUpToError.
    if (!error.empty()) throw SvgElementError(error);
    return out;
}

}  // namespace standin::svg
