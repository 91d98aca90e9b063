// Checked formatting of texts from the language file.
#include "shell/text_format.h"

#include <cstdio>
#include <cstring>

#include "shell/text_copy.h"

namespace plexant {

// The conversion letter class a printf conversion belongs to, or 0 when the
// conversion is one the program never passes (%n, %p, length modifiers ...).
static char ConversionClass(char letter) {
    switch (letter) {
        case 'd': case 'i': return 'd';
        case 'f': case 'g': case 'e': return 'f';
        case 's': return 's';
        default: return 0;
    }
}

// Moves past the digits of a width or precision; false when there are more
// than kMaxFieldDigits of them.
static bool SkipFieldDigits(const char** p) {
    int digits = 0;
    for (; **p >= '0' && **p <= '9'; ++*p)
        if (++digits > kMaxFieldDigits) return false;
    return true;
}

bool FormatHasConversions(const char* format, const char* expected) {
    size_t found = 0;
    const size_t wanted = std::strlen(expected);
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
        if (!SkipFieldDigits(&p)) return false;
        if (*p == '.') {
            ++p;
            if (!SkipFieldDigits(&p)) return false;
        }
        const char kind = ConversionClass(*p);
        if (kind == 0 || found >= wanted || kind != expected[found]) return false;
        ++found;
    }
    return found == wanted;
}

void FormatWithInt(char* text, size_t textSize, const char* format, int value) {
    if (textSize == 0) return;
    if (FormatHasConversions(format, "d")) {
        std::snprintf(text, textSize, format, value);
    } else {
        CopyUtf8Cut(text, textSize, format);
    }
}

}  // namespace plexant
