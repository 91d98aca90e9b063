// The text layout (room.h), as the drawing program lays text out:
// each paragraph itemized by Pango over its whole text (fonts, scripts and
// bidi levels), cut into spans (one source, one item, no change of
// position inside, so that kerning and ligatures are the font's within a
// span and not across one), each span shaped by HarfBuzz; the spans then
// set in lines (one a paragraph, or wrapped in frames) and chunks (runs from
// one absolute position to the next), every glyph placed at its
// character's position (dx, dy, letter- and word-spacing, textLength, the
// chunk's anchor, baseline-shift and the dominant baseline, rotate, a
// path's length and angle), and outlined unhinted from the font's own glyph
// data, without synthetic emboldening or slant. Fonts are laid out at one
// large size and each glyph scaled to its own, so that Pango's integer
// units cost no precision at small sizes.
#include "text_parts.h"

namespace standin {
namespace text {
namespace {

struct Layouter {
    const TextInput& input;
    FontFaces faces;
    TextLayout out;
    std::vector<Source> sources;
    std::vector<CharInfo> info;
    bool vertical = false, rl = true, flowed = false;

    // The first font of each description the sources give, by its family list as resolved.
    std::map<std::tuple<std::string, int, int, int>, PangoFont*> fonts;

    Layouter(const TextInput& in, GlyphOutlines* outlines) : input(in), faces(outlines) {}
    ~Layouter() {
        for (auto& [key, font] : fonts) {
            if (font != nullptr) g_object_unref(font);
        }
    }
    Layouter(const Layouter&) = delete;
    Layouter& operator=(const Layouter&) = delete;

    // The text's first position along and across its lines.
    double FirstAlong() const {
        const TextCharacter& c = input.characters.front();
        const double v = vertical ? c.y : c.x;
        return std::isnan(v) ? 0 : v;
    }
    double FirstAcross() const {
        const TextCharacter& c = input.characters.front();
        const double v = vertical ? c.x : c.y;
        return std::isnan(v) ? 0 : v;
    }

    std::vector<Paragraph> Shape(double multiplier) {
        info.assign(input.characters.size(), CharInfo{});
        Shaper shaper{input, sources, faces, vertical, flowed, info};
        std::vector<Paragraph> paras;
        for (size_t begin = 0;;) {
            size_t end = begin;
            while (end < input.characters.size() && input.characters[end].code != '\n') ++end;
            paras.push_back(shaper.Shape(begin, end));
            if (end >= input.characters.size()) break;
            begin = end + 1;
        }
        for (CharInfo& ci : info) ci.advance *= multiplier;
        return paras;
    }

    // Letter- and word-spacing and textLength's increment of each character
    // (after the last one too, which an anchor at the end or middle counts,
    // as the drawing program counts it).
    void Space(double multiplier, double increment) {
        for (size_t i = 0; i < input.characters.size(); ++i) {
            CharInfo& ci = info[i];
            const TextStyle& style = sources[input.characters[i].source].text->style;
            ci.spacing = 0;
            if (ci.span < 0) continue;
            if (ci.cursor) ci.spacing += style.letterSpacing * multiplier;
            if (ci.white) ci.spacing += style.wordSpacing * multiplier;
            if (ci.cursor) ci.spacing += increment;
        }
    }

    // A paragraph's chunks without frames: from each absolute position, and where a path begins or ends.
    std::vector<Chunk> ChunksOf(const Paragraph& para) const {
        const std::vector<TextCharacter>& chars = input.characters;
        std::vector<Chunk> chunks;
        for (size_t first = para.begin; first < para.end;) {
            size_t last = first + 1;
            while (last < para.end && std::isnan(chars[last].x) && std::isnan(chars[last].y) &&
                   sources[chars[last].source].text->path == sources[chars[first].source].text->path)
                ++last;
            Chunk c;
            c.first = first;
            c.last = last;
            chunks.push_back(c);
            first = last;
        }
        return chunks;
    }

    LineBox BoxOfLine(const Placer& placer, const Paragraph& para) const {
        LineBox box;
        for (const Span& s : para.spans)
            box.Max(placer.BoxOf(*sources[input.characters[s.first].source].text, *s.face));
        if (box.Height() <= 0 && para.begin < input.characters.size()) {
            const Source& s = sources[input.characters[para.begin].source];
            if (s.font != nullptr) box = placer.BoxOf(*s.text, OutlineAccess::FaceOf(faces.outlines(), s.font));
        }
        return box;
    }

    // Text not flowed: a line each paragraph, a chunk from each absolute
    // position; a chunk without one goes on where the one before it ended.
    void PlaceUnflowed(const std::vector<Paragraph>& paras, Placer& placer) {
        const std::vector<TextCharacter>& chars = input.characters;
        placer.lineY = FirstAcross();
        double along = FirstAlong();
        Point pathEnd;
        bool afterPath = false;
        for (size_t p = 0; p < paras.size(); ++p) {
            const Paragraph& para = paras[p];
            if (p > 0) {
                // A forced line break: the next line a line box further, back at the text's start.
                const double height = BoxOfLine(placer, paras[p - 1]).Height();
                placer.lineY += vertical && rl ? -height : height;
                placer.yOffset = 0;
                along = FirstAlong();
            }
            for (Chunk chunk : ChunksOf(para)) {
                const TextCharacter& c = chars[chunk.first];
                const TextSource& src = *sources[c.source].text;
                const double ax = vertical ? c.y : c.x, ay = vertical ? c.x : c.y;
                if (src.path >= 0) {
                    const TextPathUse use = static_cast<size_t>(src.path) < input.paths.size()
                                                ? input.paths[static_cast<size_t>(src.path)]
                                                : TextPathUse{};
                    TextPathLine* line = use.line;
                    chunk.x = use.startOffset;
                    const double savedLine = placer.lineY;
                    placer.lineY = 0;
                    placer.yOffset = 0;
                    const double width = placer.Place(para, chunk);
                    placer.lineY = savedLine;
                    if (line != nullptr) {
                        const Align a = AlignmentOf(src.style, para.rtl, false);
                        const double start = chunk.x - (a == Align::Right ? width : a == Align::Center ? width / 2 : 0);
                        pathEnd = line->EndAfter(start + placer.Advance(chunk) + placer.Shifts(chunk));
                        afterPath = true;
                    }
                    continue;
                }
                if (afterPath) {
                    // After a path the text goes on at its end.
                    along = vertical ? pathEnd.v : pathEnd.h;
                    placer.lineY = vertical ? pathEnd.h : pathEnd.v;
                    placer.yOffset = 0;
                    afterPath = false;
                }
                if (!std::isnan(ax)) along = ax;
                if (!std::isnan(ay)) {
                    placer.lineY = ay;
                    placer.yOffset = 0;
                }
                chunk.x = along;
                along = chunk.x + placer.Place(para, chunk);
            }
        }
    }

    // The width a character adds to a line, for fitting.
    double Width(size_t i, double multiplier) const {
        return info[i].advance + info[i].spacing + input.characters[i].dx * multiplier;
    }

    void Overflow(size_t from) {
        for (size_t k = from; k < input.characters.size(); ++k)
            out.overflow += input.characters[k].code != '\n' ? 1 : 0;
    }

    // Flowed text: lines filled greedily in the frames' runs (or within the
    // inline size), broken where Pango allows a line break; what does not
    // fit the last frame overflows.
    void PlaceFlowed(const std::vector<Paragraph>& paras, Placer& placer) {
        const std::vector<TextCharacter>& chars = input.characters;
        const Source& firstSource = sources[chars.front().source];
        const LineBox strut =
            firstSource.font != nullptr
                ? placer.BoxOf(*firstSource.text, OutlineAccess::FaceOf(faces.outlines(), firstSource.font))
                : LineBox{};
        const bool unbounded = input.frames.empty();
        size_t frame = 0;
        double y = 0;  // the top of the next line's band
        Run wrap;
        if (unbounded) {
            const double x = FirstAlong(), w = input.inlineSize;
            const Align a = AlignmentOf(firstSource.text->style, input.rtl, false);
            wrap.x0 = a == Align::Left ? x : a == Align::Right ? x - w : x - w / 2;
            wrap.x1 = wrap.x0 + w;
            y = FirstAcross() - strut.ascent;
        } else {
            y = FrameExtent(input.frames[0]).first;
        }
        // A bound on the lines: one that fits nothing moves down a line, and a frame has a bottom.
        size_t lines = 0, maxLines = chars.size() * 2 + 64;
        for (const Paragraph& para : paras) {
            size_t pos = para.begin;
            do {
                if (++lines > maxLines) {
                    Overflow(pos);
                    return;
                }
                // The line's box: the strut, and the text that may go on it.
                LineBox box = strut;
                std::vector<Run> runs;
                for (int attempt = 0;; ++attempt) {
                    if (unbounded) {
                        runs = {wrap};
                    } else {
                        bool anyInside = false;
                        const auto [top, bottom] = FrameExtent(input.frames[frame]);
                        runs = y <= bottom ? Runs(input.frames[frame], std::max(y, top), box.Height(), &anyInside)
                                           : std::vector<Run>{};
                        if (y < top) y = top;
                        if (runs.empty() && !anyInside) {
                            if (++frame >= input.frames.size()) {
                                Overflow(pos);
                                return;
                            }
                            y = FrameExtent(input.frames[frame]).first;
                            continue;
                        }
                    }
                    if (attempt > 0) break;
                    // A taller span on the line makes its band taller: fitted again once.
                    LineBox need = box;
                    double room = 0;
                    for (const Run& r : runs) room += r.x1 - r.x0;
                    double used = 0;
                    for (size_t i = pos; i < para.end && used <= room; ++i) {
                        used += Width(i, placer.multiplier);
                        if (info[i].span < 0) continue;
                        const Span& s = para.spans[static_cast<size_t>(info[i].span)];
                        need.Max(placer.BoxOf(*sources[chars[i].source].text, *s.face));
                    }
                    if (need.Height() <= box.Height() + 1e-9) break;
                    box = need;
                }
                if (para.rtl) std::reverse(runs.begin(), runs.end());
                std::vector<Chunk> chunks;
                for (const Run& run : runs) {
                    if (pos >= para.end) break;
                    const double room = run.x1 - run.x0;
                    double width = 0;
                    size_t breakAt = pos, emergency = pos, i = pos;
                    for (; i < para.end; ++i) {
                        if (i > pos && info[i].breakBefore) breakAt = i;
                        else if (i > pos && info[i].charBreakBefore) emergency = i;
                        width += Width(i, placer.multiplier);
                        const double test =
                            width - sources[chars[i].source].text->style.letterSpacing * placer.multiplier;
                        if (test > room && !info[i].white) break;
                    }
                    size_t end = i >= para.end ? para.end : breakAt;
                    // A word longer than a wide line is broken between its letters.
                    if (end == pos && i < para.end && room >= 4 * box.Height()) end = emergency;
                    if (end == pos && unbounded) end = std::max(emergency, pos + 1);
                    if (end == pos) continue;
                    Chunk chunk;
                    chunk.first = pos;
                    chunk.last = end;
                    chunk.x = run.x0;
                    chunk.runWidth = room;
                    chunk.endsParagraph = end >= para.end;
                    if (info[end - 1].white) chunk.trailingWhite = Width(end - 1, placer.multiplier);
                    chunks.push_back(chunk);
                    pos = end;
                }
                placer.lineY = y + box.ascent;
                placer.yOffset = 0;
                for (const Chunk& chunk : chunks) placer.Place(para, chunk);
                y += box.Height();
            } while (pos < para.end);
        }
    }

    // The family lists of the characters' sources that the system has none of, each once.
    void NameMissingFamilies() {
        std::set<MissingFamily> missing;
        for (size_t i = 0; i < sources.size(); ++i) {
            const std::string& families = input.sources[i].style.family;
            if (sources[i].font == nullptr || families.empty() || !Families().Resolved(families).empty()) continue;
            PangoFontDescription* d = pango_font_describe(sources[i].font);
            const char* family = pango_font_description_get_family(d);
            missing.insert(MissingFamily{families, family != nullptr ? family : ""});
            pango_font_description_free(d);
        }
        out.missing.assign(missing.begin(), missing.end());
    }

    void LayOut() {
        if (input.characters.empty()) return;
        const TextStyle& head = input.sources[input.characters.front().source].style;
        vertical = head.writingMode != WritingMode::HorizontalTb;
        rl = head.writingMode == WritingMode::VerticalRl;
        flowed = !vertical && (!input.frames.empty() || input.inlineSize > 0);
        TextStack& stack = Stack();
        pango_context_set_base_gravity(stack.context, vertical ? PANGO_GRAVITY_EAST : PANGO_GRAVITY_AUTO);
        pango_context_set_gravity_hint(stack.context, vertical && head.orientation == TextOrientation::Upright
                                                          ? PANGO_GRAVITY_HINT_STRONG
                                                          : PANGO_GRAVITY_HINT_NATURAL);
        sources.resize(input.sources.size());
        // The family lists of the sources the characters take, looked up together.
        std::vector<bool> used(sources.size());
        for (const TextCharacter& c : input.characters) used[c.source] = true;
        std::vector<const std::string*> lists;
        for (size_t i = 0; i < sources.size(); ++i) {
            if (used[i]) lists.push_back(&input.sources[i].style.family);
        }
        Families().Look(lists);
        for (size_t i = 0; i < sources.size(); ++i) {
            const TextStyle& style = input.sources[i].style;
            sources[i].text = &input.sources[i];
            if (!used[i]) continue;  // a source left without characters is not shaped
            PangoFont*& font = fonts[{FamilyOf(style), style.weight, style.style, style.stretch}];
            if (font == nullptr) {
                PangoFontDescription* d = Describe(style);
                font = pango_font_map_load_font(stack.fontMap, stack.context, d);
                pango_font_description_free(d);
            }
            sources[i].font = font;
        }
        NameMissingFamilies();
        double multiplier = 1, increment = 0;
        std::vector<Paragraph> paras = Shape(1);
        Space(1, 0);
        Placer placer{input, sources, info, faces, &out, vertical, flowed};
        if (!flowed && !std::isnan(input.textLength) && input.textLength >= 0) {
            // textLength: the text's length as laid out (each chunk's advance
            // and shifts), then spaced or stretched to it.
            double actual = 0;
            for (const Paragraph& para : paras) {
                for (const Chunk& c : ChunksOf(para)) actual += placer.Advance(c) + placer.Shifts(c);
            }
            if (actual > 0) {
                if (input.lengthAdjustGlyphs) {
                    multiplier = input.textLength / actual;
                    paras = Shape(multiplier);
                } else {
                    const auto n = static_cast<size_t>(std::count_if(info.begin(), info.end(), [](const CharInfo& ci) {
                        return ci.span >= 0 && ci.cursor;
                    }));
                    increment = (input.textLength - actual) / static_cast<double>(n <= 1 ? 1 : n - 1);
                }
            }
        }
        Space(multiplier, increment);
        placer.multiplier = multiplier;
        if (flowed) PlaceFlowed(paras, placer);
        else PlaceUnflowed(paras, placer);
    }
};

}  // namespace
}  // namespace text

TextLayout LayOutText(const TextInput& input, GlyphOutlines* outlines) {
    std::lock_guard<std::mutex> hold(text::StackLock());
    text::Layouter layouter(input, outlines);
    layouter.LayOut();
    return std::move(layouter.out);
}

}  // namespace standin
