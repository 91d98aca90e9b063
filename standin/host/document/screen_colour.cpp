// The colour of the document's paint as the screen shows it.
#include "document.h"

namespace standin {

// Writes three screen channels for one document colour, starting from black, so a colour of kind
// None stays 0, 0, 0. Grey counts as ink, so 0.25 shows as 0.75. Inks multiply with black: cyan
// 0.2 under black 0.5 gives red 0.8 * 0.5 = 0.4. Results are not clamped.
void ColorToScreen(const Color& c, double rgb[3]) {
    double& r = rgb[0];
    double& g = rgb[1];
    double& b = rgb[2];
    r = g = b = 0;
    switch (c.kind) {
        case Color::Kind::Grey: r = g = b = 1 - c.values[0]; break;
        case Color::Kind::RGB:
            r = c.values[0];
            g = c.values[1];
            b = c.values[2];
            break;
        case Color::Kind::Spot:
            if (c.spotRgb) {
                r = c.values[0];
                g = c.values[1];
                b = c.values[2];
            } else {
                r = (1 - c.values[0]) * (1 - c.values[3]);
                g = (1 - c.values[1]) * (1 - c.values[3]);
                b = (1 - c.values[2]) * (1 - c.values[3]);
            }
            // Tint moves a spot colour towards white: 0 leaves it whole and 1 gives white. A
            // channel of 0.2 at tint 0.25 becomes 1 - 0.8 * 0.75 = 0.4.
            r = 1 - (1 - r) * (1 - c.tint);
            g = 1 - (1 - g) * (1 - c.tint);
            b = 1 - (1 - b) * (1 - c.tint);
            break;
        case Color::Kind::Process:
            r = (1 - c.values[0]) * (1 - c.values[3]);
            g = (1 - c.values[1]) * (1 - c.values[3]);
            b = (1 - c.values[2]) * (1 - c.values[3]);
            break;
        case Color::Kind::Pattern:
        case Color::Kind::Gradient:
            r = c.values[0];
            g = c.values[1];
            b = c.values[2];
            break;
        case Color::Kind::None: break;
    }
}

}  // namespace standin
