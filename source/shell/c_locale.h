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

// Room WriteFixedC needs at out.
constexpr size_t kFixedTextRoom = 512;

// The text of value under "%.<precision>f" as FormatC writes it, into out
// (kFixedTextRoom bytes, not NUL-terminated); precision 0 to 100. The length
// written. For call sites that write their numbers straight, without a format
// to read on every call.
size_t WriteFixedC(double value, int precision, char* out);

// Reads [-]digits[.digits] at text exactly as ScanC's %f (float) conversion
// reads it when the conversion starts there, and sets *end past it. False,
// with nothing stored, for any text it cannot be sure of (a sign '+', space,
// an exponent, more digits than a float holds exactly, no digits): ScanC then
// decides.
bool ReadPlainFloatC(const char* text, float* value, const char** end);

// WriteFixedC's text of value into out, its length in *length, and in
// *readBack the value ReadPlainFloatC reads from that text when a byte that
// cannot continue a number follows it: true, or false (with *readBack 0) for
// a text that the reader leaves to ScanC (more digits than a float holds
// exactly). For writers of a text that is read back, who need the value read
// without reading it.
bool WriteFixedReadBackC(double value, int precision, char* out, size_t* length, float* readBack);

// sscanf as in the "C" locale; returns the count of converted fields, or EOF
// when the text ends before the first.
int ScanC(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

}  // namespace plexant
