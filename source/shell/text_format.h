// Formatting of texts whose format comes from outside the program (the
// language file): the format is used only when its conversions are exactly
// the ones the caller passes, and the result is bounded by the buffer.
#pragma once
#include <cstddef>

namespace plexant {

// True when format's conversions, in order, are exactly `expected`: one
// letter per conversion, 'd' for an int, 'f' for a double, 's' for a text.
// "%%" is not a conversion; flags, width and precision digits are allowed.
bool FormatHasConversions(const char* format, const char* expected);

// snprintf of one int into text (always NUL-terminated, cut at textSize-1)
// when format holds exactly one int conversion; otherwise the format is copied
// as it stands.
void FormatWithInt(char* text, size_t textSize, const char* format, int value);

}  // namespace plexant
