// Formatting of texts whose format comes from outside the program (the
// language file): the format is used only when its conversions are exactly
// the ones the caller passes, and the result is bounded.
#pragma once
#include <cstddef>
#include <string>
#include <type_traits>

#include "shell/c_locale.h"

namespace plexant {

// Digits a width or a precision may have: a text is never padded beyond 99
// characters a conversion, however it was translated.
constexpr int kMaxFieldDigits = 2;

// True when format's conversions, in order, are exactly `expected`: one
// letter per conversion, 'd' for an int, 'f' for a double, 's' for a text.
// "%%" is not a conversion; flags are allowed, and a width and a precision
// of at most kMaxFieldDigits digits each.
bool FormatHasConversions(const char* format, const char* expected);

// snprintf of one int into text (always NUL-terminated, cut at textSize-1)
// when format holds exactly one int conversion; otherwise the format is copied
// as it stands.
void FormatWithInt(char* text, size_t textSize, const char* format, int value);

// The conversion letter FormatHasConversions expects for a value passed as T.
template <class T>
constexpr char ConversionLetter() {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, double> || std::is_same_v<T, const char*>,
                  "a localised text takes ints, doubles and texts");
    return std::is_same_v<T, int> ? 'd' : std::is_same_v<T, double> ? 'f' : 's';
}

// The text of format with the values when its conversions are exactly the
// values' ('d' for an int, 'f' for a double, 's' for a text); otherwise the
// format as it stands.
template <class... Args>
std::string FormatLocalized(const char* format, Args... values) {
    static constexpr char kConversions[] = {ConversionLetter<Args>()..., '\0'};
    if (!FormatHasConversions(format, kConversions)) return format;
    std::string text;
    // The format was checked against the values just above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    AppendFormatC(&text, format, values...);
#pragma GCC diagnostic pop
    return text;
}

}  // namespace plexant
