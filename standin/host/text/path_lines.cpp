// The lines text is set along (TextPathLine): a path's subpaths flattened
// piece by piece only as far as the text asks, and the point, direction and
// end at a distance along them.
#include "text_parts.h"

namespace standin {

TextPathLine::TextPathLine(std::vector<std::vector<Point>> subpaths, std::vector<bool> closed, double step)
    : subpaths_(std::move(subpaths)), closed_(std::move(closed)), step_(step > 0 ? step : 1) {
    closed_.resize(subpaths_.size());
}

void TextPathLine::FlattenNext() {
    const std::vector<Point>& sp = subpaths_[subpath_];
    auto add = [this](const Point& p, bool starts) {
        const double before = along_.empty() ? 0 : along_.back();
        const double piece = starts || points_.empty() ? 0 : std::hypot(p.h - points_.back().h, p.v - points_.back().v);
        points_.push_back(p);
        along_.push_back(before + piece);
        starts_.push_back(starts);
    };
    if (curve_ == 0) {
        if (sp.empty()) {
            ++subpath_;
            return;
        }
        add(sp[0], true);
    }
    const size_t i = 1 + 3 * curve_;
    if (i + 2 < sp.size()) {
        const Point &p0 = sp[i - 1], &c1 = sp[i], &c2 = sp[i + 1], &p1 = sp[i + 2];
        // Steps of at most `step` along the control polygon (256 at the most),
        // so that a glyph's place and angle follow the curve.
        const double span = std::hypot(c1.h - p0.h, c1.v - p0.v) + std::hypot(c2.h - c1.h, c2.v - c1.v) +
                            std::hypot(p1.h - c2.h, p1.v - c2.v);
        const int steps = static_cast<int>(std::clamp(std::ceil(span / step_), 1.0, 256.0));
        for (int k = 1; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps, u = 1 - t;
            add(Point{u * u * u * p0.h + 3 * u * u * t * c1.h + 3 * u * t * t * c2.h + t * t * t * p1.h,
                      u * u * u * p0.v + 3 * u * u * t * c1.v + 3 * u * t * t * c2.v + t * t * t * p1.v},
                false);
        }
        ++curve_;
        return;
    }
    if (closed_[subpath_]) add(sp[0], false);
    ++subpath_;
    curve_ = 0;
}

bool TextPathLine::At(double distance, Point* at, double* angle) {
    if (distance < 0 || !std::isfinite(distance)) return false;
    while (!Done() && (along_.empty() || along_.back() < distance)) FlattenNext();
    if (along_.empty() || distance > along_.back()) return false;
    // The first piece of length that reaches the distance.
    size_t i = static_cast<size_t>(std::lower_bound(along_.begin(), along_.end(), distance) - along_.begin());
    while (i < points_.size() && (i == 0 || starts_[i] || along_[i] == along_[i - 1])) {
        if (i > 0 && !starts_[i] && along_[i] >= distance && along_[i] > along_[i - 1]) break;
        ++i;
    }
    if (i >= points_.size()) return false;
    const Point &a = points_[i - 1], &b = points_[i];
    const double length = along_[i] - along_[i - 1], t = (distance - along_[i - 1]) / length;
    *at = Point{a.h + (b.h - a.h) * t, a.v + (b.v - a.v) * t};
    *angle = std::atan2(b.v - a.v, b.h - a.h);
    return true;
}

double TextPathLine::Length() {
    while (!Done()) FlattenNext();
    return along_.empty() ? 0 : along_.back();
}

Point TextPathLine::EndAfter(double distance) {
    Point at;
    double angle = 0;
    if (At(std::max(distance, 0.0), &at, &angle)) return at;
    Length();  // beyond its end: flattened to the end
    return points_.empty() ? Point{} : points_.back();
}

}  // namespace standin
