// Formatting of texts whose format comes from outside the program (the
// language file): the format is used only when its conversions are exactly
// the ones the caller passes, and the result is bounded.
#pragma once
#include <cstddef>
#include <string>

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

// The text of format with the ints when its conversions are exactly one int
// conversion per value; otherwise the format as it stands.
template <class... Ints>
std::string FormatWithInts(const char* format, Ints... values) {
    static constexpr char kIntConversions[] = {((void)sizeof(Ints), 'd')..., '\0'};
    if (!FormatHasConversions(format, kIntConversions)) return format;
    std::string text;
    // The format was checked against the values just above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    AppendFormatC(&text, format, static_cast<int>(values)...);
#pragma GCC diagnostic pop
    return text;
}

}  // namespace plexant
