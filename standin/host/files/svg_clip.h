// The SVG reader's bounds in a user space: the exact box of cubic subpaths
// and of art mapped back into the user space it was read in, as
// objectBoundingBox units (clip paths, gradients, patterns) are fractions of.
#pragma once
#include <limits>
#include <vector>

#include "host/document/document.h"
#include "svg_numbers.h"
#include "svg_path_data.h"

namespace standin::svg {

struct UserBox {
    double left = std::numeric_limits<double>::infinity(), top = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity(), bottom = -std::numeric_limits<double>::infinity();
    bool Empty() const { return left > right; }
    void Add(const Point& p);
    // The curve's exact extent, not its control points'.
    void AddCubic(const Point& p0, const Point& c1, const Point& c2, const Point& p1);
    void Add(const UserBox& b);
};

// The box of subpaths as they are (in their own user space).
UserBox SubpathsBox(const std::vector<Subpath>& subpaths);
// The box of art and what it holds (paths, glyphs, image frames) in the user
// space that `toDocument` maps into document points; empty when the matrix
// cannot be inverted.
UserBox ArtBox(const Document& doc, ArtId id, const Matrix& toDocument);

}  // namespace standin::svg
