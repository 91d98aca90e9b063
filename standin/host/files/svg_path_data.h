// The SVG reader's path data: every command of the path syntax, arcs and
// quadratics as cubics, each subpath with the smoothness of its anchors.
#pragma once
#include <string>
#include <vector>

#include "host/document/document.h"

namespace standin::svg {

// Room for the points of a small subpath (four curves), so most never regrow.
inline constexpr size_t kSubpathReserve = 13;

// Subpaths in user space as cubic pieces, before the matrix.
struct Subpath {
    std::vector<Point> points;  // p0, then (c1, c2, p) per curve
    std::vector<bool> smooth;   // per anchor: the path runs smoothly through it
    bool closed = false;
};

// The subpaths of a path's d attribute up to its first error, which `error`
// then names (empty when there is none), as SVG draws a path in error.
std::vector<Subpath> ParsePathDataUpToError(const std::string& d, std::string* error);
// The subpaths of a path's d attribute; SvgElementError at its first error.
std::vector<Subpath> ParsePathData(const std::string& d);

}  // namespace standin::svg
