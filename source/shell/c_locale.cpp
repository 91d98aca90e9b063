// "C"-locale formatting and scanning. The conversions plotter commands, spool
// lines and stored texts use (%d with its length modifiers, %f with a
// precision, %s, %%) are written with std::to_chars and read with
// std::from_chars, which know no locale, producing exactly what the C
// library gives in the "C" locale. Anything else (flags, widths, other
// conversions, number texts the two might read differently) goes to the C
// library under the calling thread's "C" numeric locale.
//
// Divisions: printf conversions; formatting; scanning; the C library's
// path; exported functions.
#include "shell/c_locale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string>
#include <type_traits>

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

namespace {

// ---- printf conversions ----------------------------------------------------------

// One conversion of a format: '%' [.precision] [length] letter.
struct Conversion {
    int precision = -1;  // -1: none given
    char length = 0;     // 0, 'h' (h), 'H' (hh), 'l' (l), 'L' (ll)
    char letter = 0;
    const char* end = nullptr;  // just past the letter
};

// Reads the conversion that starts after a '%'; false for a flag, a width,
// a '*' or a length modifier other than h, hh, l and ll.
// Inlined: it is read once per conversion of every command formatted or scanned.
[[gnu::always_inline]] inline bool ReadConversion(const char* p, Conversion* c) {
    if (*p == '.') {
        ++p;
        int precision = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            precision = precision * 10 + (*p - '0');
            if (precision > 100) return false;
        }
        c->precision = precision;
    }
    if (p[0] == 'h') {
        c->length = p[1] == 'h' ? 'H' : 'h';
        p += p[1] == 'h' ? 2 : 1;
    } else if (p[0] == 'l') {
        c->length = p[1] == 'l' ? 'L' : 'l';
        p += p[1] == 'l' ? 2 : 1;
    }
    c->letter = *p;
    c->end = p + 1;
    return *p != '\0';
}

// ---- Formatting -------------------------------------------------------------------

// snprintf's output: at most size-1 bytes and a NUL kept, every byte counted.
class BufferSink {
public:
    BufferSink(char* buffer, size_t size) : buffer_(buffer), size_(size) {}
    void Append(const char* text, size_t n) {
        if (size_ > 0 && count_ < size_ - 1) std::memcpy(buffer_ + count_, text, std::min(n, size_ - 1 - count_));
        count_ += n;
    }
    int Finish() {
        if (size_ > 0) buffer_[std::min(count_, size_ - 1)] = '\0';
        return static_cast<int>(count_);
    }

private:
    char* buffer_;
    size_t size_;
    size_t count_ = 0;
};

class StringSink {
public:
    explicit StringSink(std::string* text) : text_(text) {}
    void Append(const char* text, size_t n) { text_->append(text, n); }
    int Finish() { return static_cast<int>(text_->size()); }

private:
    std::string* text_;
};

// Whether the conversion is one the number writer makes.
bool IsPlainConversion(const Conversion& c) {
    switch (c.letter) {
        case '%': return c.precision < 0 && c.length == 0;
        case 'd': case 'i': return c.precision < 0;
        case 'f': return c.length != 'h' && c.length != 'H' && c.length != 'L';
        case 's': return c.precision < 0 && c.length == 0;
        default: return false;
    }
}

// "00" to "99" back to back.
struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text() {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr DigitPairs kDigitPairs;

// Puts the two digits of pair (below 100) just before p; the new start.
char* PutTwoDigits(char* p, uint64_t pair) {
    p -= 2;
    std::memcpy(p, kDigitPairs.text + 2 * pair, 2);
    return p;
}

// The digits of a value scaled by 10^precision, as text with a point before
// the last `precision` digits, written back from p; the new start. The
// digits from the last one back, two at a time: the fraction, the point, the
// whole part.
template <class Digits>
char* PutFixedDigits(char* p, Digits digits, int precision) {
    int fraction = precision;
    for (; fraction >= 2; fraction -= 2, digits /= 100) p = PutTwoDigits(p, digits % 100);
    if (fraction == 1) {
        *--p = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    if (precision > 0) *--p = '.';
    for (; digits >= 100; digits /= 100) p = PutTwoDigits(p, digits % 100);
    if (digits >= 10)
        p = PutTwoDigits(p, digits);
    else
        *--p = static_cast<char>('0' + digits);
    return p;
}

// Writes a finite value at a precision of 0..9 whose digits stay below 2^52
// into out, rounded from its exact binary value with ties to even as the C
// library rounds; the length written, or 0 for any other value (which
// to_chars writes). Plotter coordinates are all such values, and this is
// several times quicker than the general conversion. *written gets the digits
// of the text as one integer (the value scaled by 10^precision and rounded).
size_t WriteShortFixed(double value, int precision, char* out, uint64_t* written) {
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (precision < 0 || precision > 9 || !std::isfinite(value)) return 0;
    const double scale = kPowers[precision];
    const double scaled = value * scale;
    const double magnitude = std::fabs(scaled);
    if (!(magnitude < 0x1p52)) return 0;
    // Below 2^52, adding and taking away 2^52 rounds to an integer with ties to even.
    double nearest = (magnitude + 0x1p52) - 0x1p52;
    const double offset = magnitude - nearest;
    // Only a scaled value on a half can round the other way: the exact value
    // lies just past the half, or on it (a tie, which was kept even). value *
    // scale is exactly scaled + error; below 2^52 scaled - nearest is exact.
    if (std::fabs(offset) == 0.5) {
        const double error = std::signbit(scaled) ? -std::fma(value, scale, -scaled) : std::fma(value, scale, -scaled);
        if (offset == 0.5 && error > 0) nearest += 1;
        if (offset == -0.5 && error < 0) nearest -= 1;
    }
    const auto digits = static_cast<uint64_t>(nearest);
    *written = digits;
    // The text is built back from text + 24 and copied in one 24-byte block
    // (the longest is 17 bytes): out needs room for a sign and 24 bytes.
    char text[48] = {};
    char* const end = text + 24;
    // Most coordinates' digits fit 32 bits, whose divisions by 100 are cheaper.
    char* const p = digits <= UINT32_MAX ? PutFixedDigits(end, static_cast<uint32_t>(digits), precision)
                                         : PutFixedDigits(end, digits, precision);
    char* to = out;
    if (std::signbit(value)) *to++ = '-';
    std::memcpy(to, p, 24);
    return static_cast<size_t>(to - out) + static_cast<size_t>(end - p);
}

constexpr size_t kNumberRoom = kFixedTextRoom;  // the longest fixed text of a double at precision 100, and more

// Formats the format when every conversion is plain (see IsPlainConversion);
// false, with part of the text given to the sink, at the first one that is
// not, or at a %s of a null pointer: both are left to the C library. The text
// is gathered in a local buffer and given to the sink in a few large pieces.
template <class Sink>
bool FormatPlain(Sink* sink, const char* format, va_list args) {
    char buffer[2 * kNumberRoom];
    size_t used = 0;
    const auto flush = [&] {
        if (used > 0) sink->Append(buffer, used);
        used = 0;
    };
    const char* p = format;
    for (;;) {
        for (; *p != '\0' && *p != '%'; ++p) {
            if (used == sizeof buffer) flush();
            buffer[used++] = *p;
        }
        if (*p == '\0') break;
        Conversion c;
        if (!ReadConversion(p + 1, &c) || !IsPlainConversion(c)) return false;
        p = c.end;
        if (sizeof buffer - used < kNumberRoom) flush();
        char* const number = buffer + used;
        switch (c.letter) {
            case '%': buffer[used++] = '%'; break;
            case 'f': {
                const double value = va_arg(args, double);
                used += WriteFixedC(value, c.precision < 0 ? 6 : c.precision, number);
                break;
            }
            case 's': {
                const char* text = va_arg(args, const char*);
                if (text == nullptr) return false;
                const size_t n = std::strlen(text);
                if (n <= sizeof buffer - used) {
                    std::memcpy(number, text, n);
                    used += n;
                } else {
                    flush();
                    sink->Append(text, n);
                }
                break;
            }
            default: {  // d, i
                long long value = 0;
                switch (c.length) {
                    case 'H': value = static_cast<signed char>(va_arg(args, int)); break;
                    case 'h': value = static_cast<short>(va_arg(args, int)); break;
                    case 'l': value = va_arg(args, long); break;
                    case 'L': value = va_arg(args, long long); break;
                    default: value = va_arg(args, int); break;
                }
                const auto r = std::to_chars(number, number + kNumberRoom, value);
                used += static_cast<size_t>(r.ptr - number);
                break;
            }
        }
    }
    flush();
    return true;
}

// ---- Scanning ------------------------------------------------------------------------

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// Whether the C library may go on reading a number where a short reading
// stopped: an exponent, "inf"/"infinity", hex digits or "nan(...)".
bool ReadsOn(char c) {
    switch (c) {
        case 'e': case 'E': case 'i': case 'I': case 'x': case 'X': case '(': return true;
        default: return false;
    }
}

constexpr int kScanElsewhere = -2;  // the text needs the C library's reading

// Powers of ten that a float and a double hold exactly.
constexpr float kFloatPowers[] = {1, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr double kDoublePowers[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Reads [-]digits[.digits] whose digits make an integer that T holds exactly,
// with no more fraction digits than T has exact powers of ten: the one
// division of two exact values is the correctly rounded value from_chars
// gives. False, with nothing stored, for any other text (an exponent, more
// digits, no digits) and for a number that the C library may read on.
template <class T>
bool ReadShortDecimal(const char* start, T* value, const char** end) {
    constexpr bool narrow = std::is_same_v<T, float>;
    constexpr uint64_t kLargestExact = narrow ? uint64_t{1} << 24 : uint64_t{1} << 53;
    constexpr int kMostFractionDigits = narrow ? 10 : 22;
    const char* p = start;
    const bool minus = *p == '-';
    if (minus) ++p;
    uint64_t mantissa = 0;
    // The count of digits read on, or -1 once the mantissa passes the exact
    // range (it never grows near 2^64).
    const auto readDigits = [&p, &mantissa]() -> ptrdiff_t {
        const char* const first = p;
        for (; static_cast<unsigned char>(*p - '0') < 10; ++p) {
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
            if (mantissa > kLargestExact) return -1;
        }
        return p - first;
    };
    const ptrdiff_t whole = readDigits();
    if (whole < 0) return false;
    ptrdiff_t fraction = 0;
    if (*p == '.') {
        ++p;
        fraction = readDigits();
        if (fraction < 0) return false;
    }
    if (whole + fraction == 0 || fraction > kMostFractionDigits) return false;
    if (ReadsOn(*p)) return false;
    T v = 0;
    if constexpr (narrow)
        v = static_cast<float>(mantissa) / kFloatPowers[fraction];
    else
        v = static_cast<double>(mantissa) / kDoublePowers[fraction];
    *value = minus ? -v : v;
    *end = p;
    return true;
}

// Whether the conversion is one the number reader takes: %d with its length
// modifiers, %f and %lf, without a precision.
bool IsPlainScanConversion(const Conversion& c) {
    if (c.precision >= 0) return false;
    if (c.letter == 'f') return c.length == 0 || c.length == 'l';
    return c.letter == 'd';
}

// Reads the format as vsscanf does: the count of fields stored, EOF when the
// text ends before the first one, or kScanElsewhere at the first conversion
// the number reader does not take (see IsPlainScanConversion) and for a number
// text the C library may read otherwise (hex, an exponent without digits, a
// partial "infinity", a value out of range). Directives are taken one after
// the other, as the C library takes them, so that a scan that stops before
// such a conversion stops where the library's stops too.
int ScanPlain(const char* text, const char* format, va_list args) {
    const char* in = text;
    int stored = 0;
    const auto inputEnded = [&stored] { return stored == 0 ? EOF : stored; };
    for (const char* f = format; *f != '\0';) {
        if (IsSpace(*f)) {
            while (IsSpace(*in)) ++in;
            ++f;
            continue;
        }
        if (*f != '%') {
            if (*in == '\0') return inputEnded();
            if (*in != *f) return stored;
            ++in;
            ++f;
            continue;
        }
        Conversion c;
        if (!ReadConversion(f + 1, &c) || !IsPlainScanConversion(c)) return kScanElsewhere;
        f = c.end;
        while (IsSpace(*in)) ++in;
        if (*in == '\0') return inputEnded();
        const char* digits = *in == '+' || *in == '-' ? in + 1 : in;
        if (c.letter == 'd') {
            const char* end = digits;
            while (*end >= '0' && *end <= '9') ++end;
            if (end == digits) return stored;
            if (end - digits > 18) return kScanElsewhere;  // may not fit: the C library's overflow rules
            long long value = 0;
            for (const char* d = digits; d != end; ++d) value = value * 10 + (*d - '0');
            if (*in == '-') value = -value;
            if (c.length == 'h')
                *va_arg(args, short*) = static_cast<short>(value);
            else if (c.length == 'H')
                *va_arg(args, signed char*) = static_cast<signed char>(value);
            else if (c.length == 'l')
                *va_arg(args, long*) = static_cast<long>(value);
            else if (c.length == 'L')
                *va_arg(args, long long*) = value;
            else
                *va_arg(args, int*) = static_cast<int>(value);
            in = end;
        } else {
            // from_chars takes no '+'; it reads the digits, a minus sign its own way.
            const char* start = *in == '+' ? in + 1 : in;
            if (*in == '+' && *start == '-') return stored;
            double wide = 0;
            float narrow = 0;
            const char* end = nullptr;
            if (c.length == 'l' ? ReadShortDecimal(start, &wide, &end) : ReadShortDecimal(start, &narrow, &end)) {
                if (c.length == 'l')
                    *va_arg(args, double*) = wide;
                else
                    *va_arg(args, float*) = narrow;
                in = end;
                ++stored;
                continue;
            }
            const char* stop = start + std::strlen(start);
            const std::from_chars_result r = c.length == 'l' ? std::from_chars(start, stop, wide)
                                                             : std::from_chars(start, stop, narrow);
            if (r.ec == std::errc::invalid_argument) return stored;
            if (r.ec != std::errc()) return kScanElsewhere;
            // The C library reads "nan(...)" its own way, and goes on reading an exponent,
            // "inity" or hex digits where from_chars stopped.
            if (std::memchr(start, '(', static_cast<size_t>(r.ptr - start)) != nullptr) return kScanElsewhere;
            if (ReadsOn(*r.ptr)) return kScanElsewhere;
            if (c.length == 'l')
                *va_arg(args, double*) = wide;
            else
                *va_arg(args, float*) = narrow;
            in = r.ptr;
        }
        ++stored;
    }
    return stored;
}

// ---- The C library's path -----------------------------------------------------------

int LibraryFormat(char* buffer, size_t size, const char* format, va_list args) {
    const NumericCLocale locale;
    return std::vsnprintf(buffer, size, format, args);
}

}  // namespace

// ---- Exported functions ------------------------------------------------------------------

int FormatC(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int count = -1;
    va_list plain;
    va_copy(plain, args);
    BufferSink sink(buffer, size);
    if (FormatPlain(&sink, format, plain)) count = sink.Finish();
    va_end(plain);
    if (count < 0) count = LibraryFormat(buffer, size, format, args);
    va_end(args);
    return count;
}

void AppendFormatC(std::string* text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const size_t start = text->size();
    va_list plain;
    va_copy(plain, args);
    StringSink sink(text);
    const bool done = FormatPlain(&sink, format, plain);
    va_end(plain);
    if (!done) {
        va_list measure;
        va_copy(measure, args);
        const int length = LibraryFormat(nullptr, 0, format, measure);
        va_end(measure);
        const size_t n = length > 0 ? static_cast<size_t>(length) : 0;
        text->resize(start + n + 1);
        if (n > 0) LibraryFormat(text->data() + start, n + 1, format, args);
        text->resize(start + n);
    }
    va_end(args);
}

size_t WriteFixedC(double value, int precision, char* out) {
    precision = std::clamp(precision, 0, 100);
    uint64_t digits = 0;
    const size_t n = WriteShortFixed(value, precision, out, &digits);
    if (n != 0) return n;
    const auto r = std::to_chars(out, out + kNumberRoom, value, std::chars_format::fixed, precision);
    return static_cast<size_t>(r.ptr - out);
}

bool ReadPlainFloatC(const char* text, float* value, const char** end) {
    return ReadShortDecimal(text, value, end);
}

bool WriteFixedReadBackC(double value, int precision, char* out, size_t* length, float* readBack) {
    precision = std::clamp(precision, 0, 100);
    uint64_t digits = 0;
    *length = WriteShortFixed(value, precision, out, &digits);
    // The digits are the reader's mantissa and the precision its fraction:
    // it divides the two exactly as below when both are within its range.
    if (*length != 0 && digits <= uint64_t{1} << 24 && precision < static_cast<int>(std::size(kFloatPowers))) {
        const float v = static_cast<float>(digits) / kFloatPowers[precision];
        *readBack = std::signbit(value) ? -v : v;
        return true;
    }
    *readBack = 0;
    if (*length != 0) return false;
    // The general conversion's text, read as the reader reads it.
    *length = WriteFixedC(value, precision, out);
    std::string text(out, *length);
    const char* end = nullptr;
    return ReadShortDecimal(text.c_str(), readBack, &end);
}

int ScanC(const char* text, const char* format, ...) {
    // Ordinary characters before the first directive either match the text or
    // end the scan before any field, whatever the conversions: a command read
    // with another command's row ends here.
    for (const char *f = format, *in = text; *f != '%' && *f != '\0' && !IsSpace(*f) && IsAscii(*f); ++f, ++in) {
        if (*in == '\0') return EOF;
        if (*in != *f) return 0;
    }
    va_list args;
    va_start(args, format);
    va_list plain;
    va_copy(plain, args);
    int count = ScanPlain(text, format, plain);
    va_end(plain);
    if (count == kScanElsewhere) {
        const NumericCLocale locale;
        count = std::vsscanf(text, format, args);
    }
    va_end(args);
    return count;
}

}  // namespace plexant
