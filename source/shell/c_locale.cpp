// "C"-numeric formatting and scanning through a per-thread locale.
#include "shell/c_locale.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

namespace plexant {

NumericCLocale::NumericCLocale() {
    const locale_t base = duplocale(uselocale(static_cast<locale_t>(nullptr)));
    if (base != static_cast<locale_t>(nullptr)) {
        numeric_ = newlocale(LC_NUMERIC_MASK, "C", base);
        if (numeric_ == static_cast<locale_t>(nullptr)) freelocale(base);
    }
    if (numeric_ != static_cast<locale_t>(nullptr)) previous_ = uselocale(numeric_);
}

NumericCLocale::~NumericCLocale() {
    if (numeric_ == static_cast<locale_t>(nullptr)) return;
    uselocale(previous_);
    freelocale(numeric_);
}

int FormatC(char* buffer, size_t size, const char* format, ...) {
    const NumericCLocale locale;
    va_list args;
    va_start(args, format);
    const int count = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    return count;
}

int ScanC(const char* text, const char* format, ...) {
    const NumericCLocale locale;
    va_list args;
    va_start(args, format);
    const int count = std::vsscanf(text, format, args);
    va_end(args);
    return count;
}

}  // namespace plexant
