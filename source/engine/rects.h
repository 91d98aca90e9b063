// Rectangles of document points as the host gives them (top above bottom):
// the tests and unions the engine and the plot dialog share.
#pragma once
#include <algorithm>

#include "hostsdk/types.h"

namespace plexant {

// The rectangle with left <= right and top >= bottom.
inline hostsdk::RealRect NormalizedRect(const hostsdk::RealRect& r) {
    return hostsdk::RealRect{std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right),
                             std::min(r.top, r.bottom)};
}

// Grows `into` (normalised) so that it takes in r (normalised) as well.
inline void UniteRect(hostsdk::RealRect* into, const hostsdk::RealRect& r) {
    into->left = std::min(into->left, r.left);
    into->right = std::max(into->right, r.right);
    into->top = std::max(into->top, r.top);
    into->bottom = std::min(into->bottom, r.bottom);
}

// The host's rectangle-in-rectangle test, edges inclusive, on normalised rectangles.
inline bool RectInsideRect(const hostsdk::RealRect& inner, const hostsdk::RealRect& outer) {
    const hostsdk::RealRect a = NormalizedRect(inner);
    const hostsdk::RealRect b = NormalizedRect(outer);
    return a.left >= b.left && a.right <= b.right && a.bottom >= b.bottom && a.top <= b.top;
}

// False only when all four values are exactly 0.
inline bool RectIsSet(const hostsdk::RealRect& rect) {
    return rect.left != 0 || rect.top != 0 || rect.right != 0 || rect.bottom != 0;
}

}  // namespace plexant
