// The text stack (the font map and the context every layout uses, under one
// lock) and the font families it sets text in: which families of a
// font-family list the system has, installed or as an alias, each looked up
// once a process, and the font description a style asks for.
// Divisions: the text stack; font families.
#include <fontconfig/fontconfig.h>

#include <cctype>

#include "text_parts.h"

namespace standin::text {

// ---- The text stack ------------------------------------------------------------

TextStack::TextStack() {
    // This creates a separate font map instead of using Pango's per-thread default, so the thread
    // that calls has no bearing on which map a layout gets.
    fontMap = pango_cairo_font_map_new();
    context = pango_font_map_create_context(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting off here and glyph positions left unrounded below, advances stay fractional.
    // Text measured at one size then scales evenly to another, without jumps from pixel snapping.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    // Pango keeps its own copy of the options, so this one can be freed at once.
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

// No function in this file takes the lock itself. The stack and the family index are each one
// shared object, and a family lookup can change the index's maps, so calls from several threads
// must be serialised by the caller.
std::mutex& StackLock() {
    static std::mutex lock;
    return lock;
}

TextStack& Stack() {
    static TextStack* stack = new TextStack();  // lives as long as the process: fontconfig keeps it
    return *stack;
}

// ---- Font families ------------------------------------------------------------

namespace {

// A family name as fontconfig compares names: without case or blanks.
std::string FamilyKey(std::string_view name) {
    std::string key;
    for (const char c : name) {
        // "DejaVu Sans" and "dejavusans" both give "dejavusans". The cast to unsigned char matters
        // because std::tolower is undefined for negative values, which UTF-8 bytes can be in a
        // signed char.
        if (c != ' ' && c != '\t') key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return key;
}

// The names of a font-family list (TextStyle::family), each without the blanks around it.
std::vector<std::string_view> NamesOf(const std::string& list) {
    // The views point into list, which has to outlive them.
    std::vector<std::string_view> names;
    // "Arial, ,Noto Sans" yields "Arial" and "Noto Sans", since a blank entry is dropped. An empty
    // list takes one round and yields nothing.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string_view name(list.data() + start, end - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!name.empty()) names.push_back(name);
        start = end + 1;
    }
    return names;
}

}  // namespace

// Fills names_ ahead of Resolved for many lists at once, so that fontconfig's substitution runs
// once for a batch of unknown names instead of once for each. Lists already resolved are passed
// over.
void FamilyIndex::Look(const std::vector<const std::string*>& lists) {
    if (installed_.empty()) Index();
    if (names_.size() >= kMostKept) names_.clear();
    if (lists_.size() >= kMostKept) lists_.clear();
    std::vector<std::string> pending;
    std::set<std::string> seen;
    for (const std::string* list : lists) {
        if (lists_.count(*list) != 0) continue;
        for (const std::string_view name : NamesOf(*list)) {
            std::string key = FamilyKey(name);
            if (Generic(key) || installed_.count(key) != 0 || names_.count(key) != 0) continue;
            // Duplicates are judged by key, but the name is queued as written, so "Arial" and
            // "arial" make one entry in the first spelling.
            if (seen.insert(key).second) pending.emplace_back(name);
        }
    }
    for (size_t at = 0; at < pending.size(); at += kBatch)
        LookBatch(pending.data() + at, std::min(kBatch, pending.size() - at));
}

// Keeps the names the system has, in their order and spelling: with Arial installed, "Nosuch,
// Arial , serif" becomes "Arial,serif". An empty result is cached too. The reference returned
// holds only until lists_ is cleared, which a later call here or to Look may do.
const std::string& FamilyIndex::Resolved(const std::string& list) {
    const auto found = lists_.find(list);
    if (found != lists_.end()) return found->second;
    if (lists_.size() >= kMostKept) lists_.clear();
    std::string resolved;
    for (const std::string_view name : NamesOf(list)) {
        if (Has(name)) resolved += (resolved.empty() ? "" : ",") + std::string(name);
    }
    return lists_.emplace(list, std::move(resolved)).first->second;
}

// Expects a key from FamilyKey, so case is already gone. Hyphens are kept: "Sans-Serif" matches,
// while "sans serif" becomes "sansserif" and does not.
bool FamilyIndex::Generic(const std::string& key) {
    static const char* const kGeneric[] = {"serif",    "sans-serif", "sans",          "monospace",    "mono",
                                           "cursive",  "fantasy",    "system-ui",     "emoji",        "math",
                                           "fangsong", "ui-serif",   "ui-sans-serif", "ui-monospace", "ui-rounded"};
    return std::any_of(std::begin(kGeneric), std::end(kGeneric), [&key](const char* g) { return key == g; });
}

bool FamilyIndex::Has(std::string_view name) {
    std::string key = FamilyKey(name);
    if (Generic(key)) return true;
    // The index must be filled before Aliased runs, because an alias counts only if it leads to an
    // installed family.
    if (installed_.empty()) Index();
    if (installed_.count(key) != 0) return true;
    const auto found = names_.find(key);
    if (found != names_.end()) return found->second;
    if (names_.size() >= kMostKept) names_.clear();
    const bool aliased = Aliased(std::string(name));
    names_.emplace(std::move(key), aliased);
    return aliased;
}

// Returns the keys of the families fontconfig has after its configured rules ran over names, in
// order, each with whether its binding is strong. Names added here start out strong; a family
// added by a rule is strong only if the rule says so or passes on the binding of the name it
// matched.
std::vector<std::pair<std::string, bool>> FamilyIndex::Substituted(const std::string* names, size_t count) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) throw std::bad_alloc();
    for (size_t i = 0; i < count; ++i)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(names[i].c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    std::vector<std::pair<std::string, bool>> families;
    FcValue value;
    FcValueBinding binding;
    for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        if (value.type == FcTypeString)
            families.emplace_back(FamilyKey(reinterpret_cast<const char*>(value.u.s)), binding == FcValueBindingStrong);
    }
    FcPatternDestroy(pattern);
    return families;
}

// Expects names that are not installed, as Look queues them. If the strong families come back
// exactly as given, no rule touched them and all are recorded as absent after one substitution.
// Given "Foo" and "Bar", a result of foo, baz, bar differs, and as it does not tell which name
// brought baz, each is then asked alone.
void FamilyIndex::LookBatch(const std::string* names, size_t count) {
    std::vector<std::string> strong;
    for (const auto& [family, isStrong] : Substituted(names, count)) {
        if (isStrong) strong.push_back(family);
    }
    bool untouched = strong.size() == count;
    for (size_t i = 0; untouched && i < count; ++i) untouched = strong[i] == FamilyKey(names[i]);
    for (size_t i = 0; i < count; ++i) names_[FamilyKey(names[i])] = !untouched && Aliased(names[i]);
}

// A name counts as an alias when a rule strongly adds another family that is installed, or when
// the name itself is no longer among the strong ones because a rule replaced it. Weak families are
// mere fallbacks and are ignored.
bool FamilyIndex::Aliased(const std::string& name) const {
    const std::string key = FamilyKey(name);
    bool named = false, aliased = false;
    for (const auto& [family, strong] : Substituted(&name, 1)) {
        if (!strong) continue;
        if (family == key) named = true;
        else if (installed_.count(family) != 0) aliased = true;
    }
    return aliased || !named;
}

// Look and Has call this only while installed_ is empty, so they do not notice fonts added after
// that.
void FamilyIndex::Index() {
    FcFontSet* const sets[] = {FcConfigGetFonts(nullptr, FcSetSystem), FcConfigGetFonts(nullptr, FcSetApplication)};
    for (FcFontSet* set : sets) {
        for (int f = 0; set != nullptr && f < set->nfont; ++f) {
            FcChar8* family = nullptr;
            // One font can carry several family names, such as localised ones, and each is
            // indexed.
            for (int i = 0; FcPatternGetString(set->fonts[f], FC_FAMILY, i, &family) == FcResultMatch; ++i)
                installed_.insert(FamilyKey(reinterpret_cast<const char*>(family)));
        }
    }
    if (installed_.empty()) installed_.insert(std::string());  // no fonts: indexed all the same
}

FamilyIndex& Families() {
    static FamilyIndex* index = new FamilyIndex();  // as long as the process, as the stack
    return *index;
}

const std::string& FamilyOf(const TextStyle& style) {
    // Static because a reference to it is returned.
    static const std::string kFallback = "sans-serif";
    const std::string& resolved = Families().Resolved(style.family);
    return resolved.empty() ? kFallback : resolved;
}

// The caller owns the description and frees it with pango_font_description_free.
PangoFontDescription* Describe(const TextStyle& style) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, FamilyOf(style).c_str());
    pango_font_description_set_weight(d, static_cast<PangoWeight>(std::clamp(style.weight, 100, 1000)));
    pango_font_description_set_style(d, style.style == 1   ? PANGO_STYLE_ITALIC
                                        : style.style == 2 ? PANGO_STYLE_OBLIQUE
                                                           : PANGO_STYLE_NORMAL);
    pango_font_description_set_stretch(d, static_cast<PangoStretch>(std::clamp(style.stretch, 0, 8)));
    // Every style is described at the same kLayoutSize, in device units rather than points, so the
    // resolution does not enter into it.
    pango_font_description_set_absolute_size(d, kLayoutSize * PANGO_SCALE);
    return d;
}

}  // namespace standin::text
