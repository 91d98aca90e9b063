// Value types of the host's geometry: document points, y growing upward as
// the host's artboard coordinates do.
#pragma once
#include <cstdint>

namespace hostsdk {

struct RealPoint {
    float h;
    float v;
};

struct RealRect {
    float left;
    float top;
    float right;
    float bottom;
};

// Affine matrix: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct RealMatrix {
    float a, b, c, d, tx, ty;
};

struct IntPoint {
    int32_t h;
    int32_t v;
};

struct IntRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

}  // namespace hostsdk
