// Formatting and scanning of numbers that leave the program (plotter
// commands, files, stored texts): always with a decimal point, whatever the
// user's locale. Only the calling thread's locale is switched.
#pragma once
#include <locale.h>

#include <cstddef>

namespace plexant {

// The numeric category of the calling thread is "C" for the scope's life; the
// other categories and other threads keep theirs. Without memory for the
// locale, the thread's locale is left as it is.
class NumericCLocale {
public:
    NumericCLocale();
    ~NumericCLocale();
    NumericCLocale(const NumericCLocale&) = delete;
    NumericCLocale& operator=(const NumericCLocale&) = delete;

private:
    locale_t numeric_ = static_cast<locale_t>(nullptr);
    locale_t previous_ = static_cast<locale_t>(nullptr);
};

// vsnprintf under the "C" numeric locale; the text is cut at size-1 and
// always NUL-terminated. Returns the count vsnprintf returns.
int FormatC(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// vsscanf under the "C" numeric locale; returns the count of converted fields.
int ScanC(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

}  // namespace plexant
