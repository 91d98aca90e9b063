// Placing a line's chunks: a chunk's alignment, and each glyph set at its
// character's position (visual order of the bidi levels, dx and dy,
// letter- and word-spacing, justification, the anchor, baseline-shift and
// the dominant baseline, rotate, a path's length and angle) with the
// decoration lines drawn under its spans.
#include "text_parts.h"

namespace standin::text {
namespace {

// A cluster of a chunk, where it goes.
struct Piece {
    const Span* span = nullptr;
    const Span::Cluster* cluster = nullptr;
    double width = 0, spacing = 0;
    double left = 0;  // its glyphs' visual start from the chunk's
};

}  // namespace

Align AlignmentOf(const TextStyle& style, bool rtl, bool useTextAlign) {
    if (useTextAlign) {
        switch (style.textAlign) {
            case TextAlign::Left: return Align::Left;
            case TextAlign::Right: return Align::Right;
            case TextAlign::Center: return Align::Center;
            case TextAlign::Justify: return Align::Full;
            case TextAlign::End: return rtl ? Align::Left : Align::Right;
            case TextAlign::Unset:
            case TextAlign::Start: return rtl ? Align::Right : Align::Left;
        }
    }
    if (style.anchor == 1) return Align::Center;
    if (style.anchor == 2) return rtl ? Align::Left : Align::Right;
    return rtl ? Align::Right : Align::Left;
}

double Placer::Place(const Paragraph& para, const Chunk& chunk) {
    if (chunk.last <= chunk.first) return 0;
    const std::vector<TextCharacter>& chars = input.characters;
    const TextSource& head = *sources[chars[chunk.first].source].text;
    TextPathLine* path = head.path >= 0 && static_cast<size_t>(head.path) < input.paths.size()
                             ? input.paths[static_cast<size_t>(head.path)].line
                             : nullptr;
    // The spans and their clusters in logical order: those of the chunk found by halving.
    std::vector<Piece> pieces;
    const auto spans = std::partition_point(para.spans.begin(), para.spans.end(),
                                            [&chunk](const Span& s) { return s.last <= chunk.first; });
    for (auto span = spans; span != para.spans.end() && span->first < chunk.last; ++span) {
        const auto clusters = std::partition_point(span->clusters.begin(), span->clusters.end(),
                                                   [&chunk](const Span::Cluster& c) { return c.first < chunk.first; });
        for (auto cl = clusters; cl != span->clusters.end() && cl->first < chunk.last; ++cl) {
            Piece p{&*span, &*cl};
            for (size_t i = cl->first; i < cl->last; ++i) {
                p.width += info[i].advance;
                p.spacing += info[i].spacing;
            }
            pieces.push_back(p);
        }
    }
    const size_t lastSpaced = LastSpaced(chunk);
    for (Piece& p : pieces) {
        if (lastSpaced >= p.cluster->first && lastSpaced < p.cluster->last) p.spacing -= LastLetterSpacing(chunk);
    }
    double width = TextWidth(para, chunk);
    const Align align = AlignmentOf(head.style, para.rtl, flowed && input.inlineSize <= 0);
    // Justified lines: the room left shared by their white spaces.
    double perWhite = 0;
    if (align == Align::Full && chunk.runWidth > 0 && !chunk.endsParagraph) {
        int whites = 0;
        for (size_t i = chunk.first; i < chunk.last; ++i) whites += info[i].white ? 1 : 0;
        if (chunk.trailingWhite > 0) --whites;
        if (whites > 0) perWhite = (chunk.runWidth - width) / whites;
    }
    // Visual order: runs of higher levels reversed, the highest first.
    std::vector<size_t> order(pieces.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    int highest = 0, lowestOdd = 1000;
    for (const Piece& p : pieces) {
        highest = std::max(highest, p.span->level);
        if ((p.span->level & 1) != 0) lowestOdd = std::min(lowestOdd, p.span->level);
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t i = 0; i < order.size();) {
            if (pieces[order[i]].span->level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && pieces[order[j]].span->level >= level) ++j;
            std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
            i = j;
        }
    }
    // Each cluster's spacing follows it in reading order: right of a
    // left-to-right cluster, left of a right-to-left one.
    double pen = 0;
    for (const size_t v : order) {
        Piece& p = pieces[v];
        for (size_t i = p.cluster->first; i < p.cluster->last; ++i) p.spacing += info[i].white ? perWhite : 0;
        if ((p.span->level & 1) != 0) {
            pen += p.spacing;
            p.left = pen;
            pen += p.width;
        } else {
            p.left = pen;
            pen += p.width + p.spacing;
        }
    }
    if (perWhite != 0) width = chunk.runWidth;
    double left = chunk.x;
    if (chunk.runWidth > 0) {
        if (align == Align::Right) left = chunk.x + chunk.runWidth - width;
        else if (align == Align::Center) left = chunk.x + (chunk.runWidth - width) / 2;
    } else if (align == Align::Right) {
        left = chunk.x - width;
    } else if (align == Align::Center) {
        left = chunk.x - width / 2;
    }
    // A right-to-left line is set from its right end; the white space it
    // ends with hangs past its left end.
    if (para.rtl) left -= Shifts(chunk) + chunk.trailingWhite;
    // dx and dy move a character and all after it in reading order.
    std::vector<double> along(chunk.last - chunk.first), cross(chunk.last - chunk.first);
    double shift = 0, crossing = yOffset;
    for (size_t i = chunk.first; i < chunk.last; ++i) {
        shift += Shift(i);
        crossing += Cross(i);
        along[i - chunk.first] = shift;
        cross[i - chunk.first] = crossing;
    }
    const double vscale = input.lengthAdjustGlyphs && multiplier != 1 ? 1 / multiplier : 1;
    struct Decorated {
        const Span* span = nullptr;
        double x0 = 1e300, x1 = -1e300, baseline = 0, leftmost = 1e300;
    };
    std::vector<Decorated> decorated;
    for (const Piece& p : pieces) {
        const size_t c = p.cluster->first;
        const TextSource& src = *sources[chars[c].source].text;
        const double size = src.fontSize * multiplier;
        const double rotate = std::isnan(chars[c].rotate) ? 0 : chars[c].rotate * kPi / 180;
        const double at = left + p.left + along[c - chunk.first];
        const FaceMetrics& fm = p.span->face->metrics;
        Baseline dominant = head.style.dominantBaseline;
        if (dominant == Baseline::Auto) dominant = vertical ? Baseline::Central : Baseline::Alphabetic;
        const double base = fm.baselines[static_cast<int>(dominant)];
        const double baseline = lineY + cross[c - chunk.first] +
                                (vertical ? src.style.baselineShift : size * base - src.style.baselineShift);
        if (src.style.decoration != 0 && src.visible && path == nullptr && !vertical) {
            if (decorated.empty() || decorated.back().span != p.span) decorated.push_back(Decorated{p.span});
            Decorated& d = decorated.back();
            const bool rtl = (p.span->level & 1) != 0;
            d.x0 = std::min(d.x0, at - (rtl ? p.spacing : 0));
            d.x1 = std::max(d.x1, at + p.width + (rtl ? 0 : p.spacing));
            if (at < d.leftmost) {
                d.leftmost = at;
                d.baseline = baseline;
            }
        }
        double offset = 0;  // the glyphs before this one in the cluster
        for (const Shaped& s : p.cluster->glyphs) {
            const double glyphAdvance = s.width * multiplier;
            double inlinePos = at + offset + s.xOffset * multiplier;
            offset += glyphAdvance;
            if (s.empty || !src.visible) continue;
            double crossPos = baseline + s.yOffset * multiplier;
            double angle = rotate;
            if (vertical) {
                if (p.span->upright) {
                    // Pango's offset across a vertical line runs the other way:
                    // the glyph centred on the line.
                    crossPos -= 2 * s.yOffset * multiplier;
                    crossPos -= size * (base - fm.baselines[static_cast<int>(Baseline::Central)]);
                } else {
                    angle += kPi / 2;
                    crossPos -= size * base;
                }
            }
            PlacedGlyph g;
            g.source = chars[c].source;
            g.outline = OutlineAccess::OutlineOf(faces.outlines(), *s.face, s.glyph);
            if (OutlineAccess::Empty(*faces.outlines(), g.outline)) continue;
            const double k = s.scale * multiplier, cs = std::cos(angle), sn = std::sin(angle);
            g.m[0] = k * cs;
            g.m[1] = k * sn;
            g.m[2] = k * sn;
            g.m[3] = -k * cs * vscale;
            g.m[4] = vertical ? crossPos : inlinePos;
            g.m[5] = vertical ? inlinePos : crossPos;
            if (path != nullptr) {
                // Set along the path at the middle of its advance, turned with it.
                const double half = glyphAdvance / 2;
                Point mid;
                double turn = 0;
                if (!path->At(inlinePos + half, &mid, &turn)) continue;
                const double pc = std::cos(turn), ps = std::sin(turn);
                const double a = g.m[0], b = g.m[1], cc = g.m[2], d = g.m[3];
                const double ex = -half, ey = crossPos;
                g.m[0] = pc * a - ps * b;
                g.m[1] = ps * a + pc * b;
                g.m[2] = pc * cc - ps * d;
                g.m[3] = ps * cc + pc * d;
                g.m[4] = mid.h + pc * ex - ps * ey;
                g.m[5] = mid.v + ps * ex + pc * ey;
            }
            out->glyphs.push_back(g);
        }
    }
    for (const Decorated& d : decorated) Decorate(d.span, d.x0, d.x1, d.baseline);
    if (!cross.empty()) yOffset = cross.back();
    return width;
}

void Placer::Decorate(const Span* span, double x0, double x1, double baseline) {
    const uint32_t source = input.characters[span->first].source;
    const TextSource& src = *sources[source].text;
    const FaceMetrics& fm = span->face->metrics;
    const double size = src.fontSize * multiplier;
    if (!(size > 0) || !(x1 > x0)) return;  // a line of no size draws nothing
    const double thickness = std::clamp(fm.underlineThickness, 1.0 / 30, 1.0 / 10) * size;
    auto add = [&](double above) {
        const double y0 = baseline - above * size - thickness / 2, y1 = y0 + thickness;
        // The span before drew three lines at the most.
        const size_t n = out->decorations.size();
        for (size_t k = n > 3 ? n - 3 : 0; k < n; ++k) {
            auto& q = out->decorations[k].corners;
            if (std::fabs(q[0].v - y0) < 1e-9 && std::fabs(q[2].v - y1) < 1e-9 && std::fabs(q[1].h - x0) < 1e-6 &&
                input.sources[out->decorations[k].source].paint == src.paint) {
                q[1].h = q[2].h = x1;
                return;
            }
        }
        out->decorations.push_back(PlacedDecoration{{Point{x0, y0}, Point{x1, y0}, Point{x1, y1}, Point{x0, y1}},
                                                    source});
    };
    if ((src.style.decoration & kUnderline) != 0) add(-fm.underlinePosition);
    if ((src.style.decoration & kOverline) != 0) add(fm.ascent - fm.underlinePosition + thickness / size);
    if ((src.style.decoration & kLineThrough) != 0) add(fm.lineThroughPosition);
}

}  // namespace standin::text
