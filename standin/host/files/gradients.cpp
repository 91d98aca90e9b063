// A gradient the document keeps (a PaintServer record) as the writers paint
// it: its geometry in a space of its own, the matrix from that space to
// document points (the painted art's user space, its box for bounding-box
// units, the gradient's transform), its spread and its stops.
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <string>

#include "room.h"
#include "svg_numbers.h"
#include "svg_paint.h"

namespace standin {
namespace {

// A coordinate of the gradient: a fraction (a number, or a percentage) in
// bounding-box units, else a length in user units (a percentage of the
// viewport, which the record does not keep, taken as of 0).
double Coordinate(const pugi::xml_node& node, const char* name, double fallback, bool box) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    std::string text = a.value();
    if (box && !text.empty() && text.back() == '%') {
        text.pop_back();
        return svg::Number(text, name) / 100;
    }
    return svg::Length(text, name, svg::Axis::Other, svg::LengthBase{});
}

}  // namespace

bool ReadGradient(const PaintServer& server, Gradient* gradient) {
    *gradient = Gradient{};
    if (!server.element) return false;
    pugi::xml_document parsed;
    if (!parsed.load_string(server.element->c_str())) return false;
    const pugi::xml_node node = parsed.first_child();
    const bool radial = std::strcmp(node.name(), "radialGradient") == 0;
    if (!radial && std::strcmp(node.name(), "linearGradient") != 0) return false;
    gradient->radial = radial;
    const bool box = std::strcmp(node.attribute("gradientUnits").value(), "userSpaceOnUse") != 0;
    try {
        if (radial) {
            const double cx = Coordinate(node, "cx", 0.5, box), cy = Coordinate(node, "cy", 0.5, box);
            const double r = Coordinate(node, "r", 0.5, box);
            const double values[6] = {Coordinate(node, "fx", cx, box),
                                      Coordinate(node, "fy", cy, box),
                                      Coordinate(node, "fr", 0, box),
                                      cx,
                                      cy,
                                      r};
            std::copy(values, values + 6, gradient->coords);
            if (r <= 0) return false;
        } else {
            const double values[4] = {Coordinate(node, "x1", 0, box), Coordinate(node, "y1", 0, box),
                                      Coordinate(node, "x2", box ? 1 : 0, box), Coordinate(node, "y2", 0, box)};
            std::copy(values, values + 4, gradient->coords);
        }
        svg::Matrix m = svg::ParseTransform(node.attribute("gradientTransform").value());
        if (box) {
            const double* b = server.box;
            if (!(b[2] > 0) || !(b[3] > 0)) return false;  // a box of no area: painted in its colour
            m = m.Then(svg::Matrix{b[2], 0, 0, b[3], b[0], b[1]});
        }
        const double* p = server.matrix;
        m = m.Then(svg::Matrix{p[0], p[1], p[2], p[3], p[4], p[5]});
        const double matrix[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
        std::copy(matrix, matrix + 6, gradient->matrix);
        const std::string spread = node.attribute("spreadMethod").value();
        gradient->spread = spread == "reflect" ? 1 : spread == "repeat" ? 2 : 0;
        double last = 0;
        for (const pugi::xml_node stop : node.children("stop")) {
            GradientStop s;
            std::string offset = stop.attribute("offset").value();
            const bool percent = !offset.empty() && offset.back() == '%';
            if (percent) offset.pop_back();
            s.offset = offset.empty() ? 0 : svg::Number(offset, "offset") / (percent ? 100 : 1);
            s.offset = std::max(last, std::clamp(s.offset, 0.0, 1.0));
            last = s.offset;
            const Color c = svg::ParseColor(stop.attribute("stop-color").as_string("#000000"));
            std::copy(c.values, c.values + 3, s.rgb);
            s.opacity = std::clamp(stop.attribute("stop-opacity").as_double(1), 0.0, 1.0);
            gradient->stops.push_back(s);
        }
    } catch (const svg::SvgElementError&) {
        return false;
    } catch (const svg::SvgError&) {
        return false;
    }
    return gradient->stops.size() >= 2;
}

}  // namespace standin
