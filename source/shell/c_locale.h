// Formatting and scanning of numbers that leave the program (plotter
// commands, files, stored texts): always with a decimal point, whatever the
// user's locale. Only the calling thread's locale is switched.
#pragma once
#include <cstddef>

namespace plexant {

// vsnprintf under the "C" numeric locale; the text is cut at size-1 and
// always NUL-terminated. Returns the count vsnprintf returns.
int FormatC(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// vsscanf under the "C" numeric locale; returns the count of converted fields.
int ScanC(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

}  // namespace plexant
