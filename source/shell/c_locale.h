// Formatting and scanning of numbers that leave the program (plotter
// commands, spool lines, files, stored texts): always with a decimal point,
// whatever the user's locale. The common conversions are done without any
// locale; the rest under the calling thread's "C" locale, no other thread's.
#pragma once
#include <locale.h>

#include <cstddef>
#include <string>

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

// snprintf as in the "C" locale; the text is cut at size-1 and always
// NUL-terminated. Returns the count snprintf returns.
int FormatC(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// FormatC's text appended to *text, of any length.
void AppendFormatC(std::string* text, const char* format, ...) __attribute__((format(printf, 2, 3)));

// sscanf as in the "C" locale; returns the count of converted fields, or EOF
// when the text ends before the first.
int ScanC(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

}  // namespace plexant
