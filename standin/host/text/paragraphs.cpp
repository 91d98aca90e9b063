// A paragraph shaped into spans: itemized by Pango over its whole text
// (fonts, scripts, bidi levels, small capitals), its break opportunities
// noted, and each item cut where the source or a position changes into
// spans shaped by HarfBuzz, their clusters in logical order.
#include "text_parts.h"

namespace standin::text {

Paragraph Shaper::Shape(size_t begin, size_t end) {
    Paragraph para;
    para.begin = begin;
    para.end = end;
    const std::vector<TextCharacter>& chars = input.characters;
    para.rtl = input.rtl;
    const std::vector<bool> kept = KeptControls(chars, begin, end);
    // The paragraph's text in UTF-8: where each character starts, and the
    // characters Pango is given.
    std::string text;
    std::vector<size_t> byteOf(end - begin + 1, 0);
    std::vector<size_t> charAt;
    for (size_t i = begin; i < end; ++i) {
        byteOf[i - begin] = text.size();
        if (!kept[i - begin]) continue;
        // A code that is no character is shaped as the replacement character.
        const char32_t c = chars[i].code;
        const gunichar u = c != 0 && g_unichar_validate(static_cast<gunichar>(c)) ? static_cast<gunichar>(c) : 0xFFFD;
        char utf8[6];
        text.append(utf8, static_cast<size_t>(g_unichar_to_utf8(u, utf8)));
        charAt.push_back(i);
    }
    byteOf[end - begin] = text.size();
    if (text.empty()) return para;
    // One font attribute for each run of one source; small capitals where asked for.
    PangoAttrList* attributes = pango_attr_list_new();
    for (size_t i = begin; i < end;) {
        size_t j = i + 1;
        while (j < end && chars[j].source == chars[i].source) ++j;
        const TextStyle& style = sources[chars[i].source].text->style;
        PangoFontDescription* d = Describe(style);
        PangoAttribute* a = pango_attr_font_desc_new(d);
        pango_font_description_free(d);
        a->start_index = static_cast<guint>(byteOf[i - begin]);
        a->end_index = static_cast<guint>(byteOf[j - begin]);
        pango_attr_list_insert(attributes, a);
        if (style.smallCaps) {
            PangoAttribute* v = pango_attr_variant_new(PANGO_VARIANT_SMALL_CAPS);
            v->start_index = a->start_index;
            v->end_index = a->end_index;
            pango_attr_list_insert(attributes, v);
        }
        i = j;
    }
    GList* items = pango_itemize_with_base_dir(Stack().context, para.rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR,
                                               text.c_str(), 0, static_cast<int>(text.size()), attributes, nullptr);
    pango_attr_list_unref(attributes);
    std::vector<PangoLogAttr> logAttrs(charAt.size() + 1);
    pango_get_log_attrs(text.c_str(), static_cast<int>(text.size()), -1, nullptr, logAttrs.data(),
                        static_cast<int>(logAttrs.size()));
    for (size_t k = 0; k < charAt.size(); ++k) {
        CharInfo& ci = info[charAt[k]];
        ci.white = logAttrs[k].is_white;
        ci.breakBefore = logAttrs[k].is_line_break;
        ci.charBreakBefore = logAttrs[k].is_char_break;
        ci.cursor = logAttrs[k].is_cursor_position && !IsBidiControl(chars[charAt[k]].code);
    }
    // The spans of each item: cut where the source or a position changes.
    PangoGlyphString* glyphs = pango_glyph_string_new();
    try {
        size_t k = 0;
        for (GList* l = items; l != nullptr; l = l->next) {
            auto* item = static_cast<PangoItem*>(l->data);
            const auto itemEnd = static_cast<size_t>(item->offset + item->length);
            while (k < charAt.size() && byteOf[charAt[k] - begin] < itemEnd) {
                size_t m = k + 1;
                while (m < charAt.size() && byteOf[charAt[m] - begin] < itemEnd && !StartsSpan(charAt[m])) ++m;
                AddSpan(&para, item, text, byteOf, charAt, k, m, glyphs);
                k = m;
            }
        }
    } catch (...) {
        pango_glyph_string_free(glyphs);
        g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
        throw;
    }
    pango_glyph_string_free(glyphs);
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
    return para;
}

void Shaper::AddSpan(Paragraph* para, PangoItem* item, const std::string& text, const std::vector<size_t>& byteOf,
                     const std::vector<size_t>& charAt, size_t k, size_t m, PangoGlyphString* glyphs) {
    const size_t begin = para->begin;
    const size_t startByte = byteOf[charAt[k] - begin];
    const size_t endByte = m < charAt.size() ? byteOf[charAt[m] - begin] : text.size();
    pango_shape_with_flags(text.c_str() + startByte, static_cast<int>(endByte - startByte), text.c_str(),
                           static_cast<int>(text.size()), &item->analysis, glyphs, PANGO_SHAPE_NONE);
    Span span;
    span.first = charAt[k];
    span.last = m < charAt.size() ? charAt[m] : para->end;
    span.level = item->analysis.level;
    const TextSource& source = *sources[input.characters[span.first].source].text;
    const double factor = source.fontSize / kLayoutSize;
    span.upright =
        vertical && source.style.orientation != TextOrientation::Sideways &&
        (source.style.orientation == TextOrientation::Upright || item->analysis.gravity != PANGO_GRAVITY_SOUTH);
    PangoFont* font = item->analysis.font;
    span.face = &faces.Of(font);
    // The item's font is smaller than the layout size for emulated small capitals.
    PangoFontDescription* described = pango_font_describe_with_absolute_size(font);
    const double fontPx = pango_font_description_get_size(described) / static_cast<double>(PANGO_SCALE);
    pango_font_description_free(described);
    const double scale = fontPx / span.face->upem * factor;
    // A glyph's cluster byte -> the index of its character among Pango's.
    auto characterOf = [&](int cluster) {
        const size_t byte = startByte + static_cast<size_t>(std::max(cluster, 0));
        size_t lo = k, hi = m;
        while (hi - lo > 1) {
            const size_t mid = (lo + hi) / 2;
            if (byteOf[charAt[mid] - begin] <= byte) lo = mid;
            else hi = mid;
        }
        return lo;
    };
    std::vector<std::pair<size_t, Shaped>> found;
    found.reserve(static_cast<size_t>(glyphs->num_glyphs));
    for (int g = 0; g < glyphs->num_glyphs; ++g) {
        const PangoGlyphInfo& gi = glyphs->glyphs[g];
        Shaped s;
        s.face = span.face;
        s.glyph = gi.glyph;
        s.width = gi.geometry.width / static_cast<double>(PANGO_SCALE) * factor;
        s.xOffset = gi.geometry.x_offset / static_cast<double>(PANGO_SCALE) * factor;
        s.yOffset = gi.geometry.y_offset / static_cast<double>(PANGO_SCALE) * factor;
        s.scale = scale;
        s.empty = (gi.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 || gi.glyph == PANGO_GLYPH_EMPTY;
        found.emplace_back(characterOf(glyphs->log_clusters[g]), s);
    }
    if ((span.level & 1) != 0) {
        // Pango's string is in visual order: its clusters reversed, glyphs kept within each.
        std::vector<std::pair<size_t, Shaped>> logical;
        logical.reserve(found.size());
        for (size_t g = found.size(); g > 0;) {
            size_t start = g - 1;
            while (start > 0 && found[start - 1].first == found[g - 1].first) --start;
            logical.insert(logical.end(), found.begin() + static_cast<long>(start),
                           found.begin() + static_cast<long>(g));
            g = start;
        }
        found = std::move(logical);
    }
    for (size_t g = 0; g < found.size();) {
        Span::Cluster cluster;
        const size_t at = found[g].first;
        cluster.first = charAt[at];
        while (g < found.size() && found[g].first == at) cluster.glyphs.push_back(found[g++].second);
        span.clusters.push_back(std::move(cluster));
    }
    for (size_t c = 0; c < span.clusters.size(); ++c)
        span.clusters[c].last = c + 1 < span.clusters.size() ? span.clusters[c + 1].first : span.last;
    const int index = static_cast<int>(para->spans.size());
    for (size_t i = span.first; i < span.last; ++i) info[i].span = index;
    // Each glyph advances the line by what Pango shaped: kerned, and for upright
    // vertical text the face's vertical advance.
    for (const Span::Cluster& cl : span.clusters) {
        for (const Shaped& s : cl.glyphs) info[cl.first].advance += s.width;
    }
    para->spans.push_back(std::move(span));
}

}  // namespace standin::text
