// FormatC, AppendFormatC, WriteFixedC, ScanC and ReadPlainFloatC give exactly what the C library gives in
// the "C" locale, on the number writer's own path and on the library's.
#include "shell/c_locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace plexant {
namespace {

// The formats are the tests' literals, passed on (some without a value).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
template <class... Args>
void ExpectFormatsAsLibrary(const char* format, Args... args) {
    // The whole text has to stay below 2000 characters. The appended string has no such limit, so
    // a longer text would be compared with a cut one.
    char expected[2000];
    const int expectedCount = std::snprintf(expected, sizeof expected, format, args...);
    char actual[2000];
    EXPECT_EQ(FormatC(actual, sizeof actual, format, args...), expectedCount) << format;
    EXPECT_STREQ(actual, expected) << format;
    // The text already in the string must survive, so "x" has to stand in front of the formatted
    // part.
    std::string appended = "x";
    AppendFormatC(&appended, format, args...);
    EXPECT_EQ(appended, std::string("x") + expected) << format;
    // Cut short: the count is still the whole text's, the text ends at size-1.
    char small[5];
    // For "no conversion" the count is 13 although the buffer receives only "no c" and its
    // terminator.
    EXPECT_EQ(FormatC(small, sizeof small, format, args...), expectedCount) << format;
    EXPECT_EQ(std::string(small), std::string(expected).substr(0, sizeof small - 1)) << format;
}
#pragma GCC diagnostic pop

// WriteFixedC's text against the library's "%.*f".
void ExpectFixedAsLibrary(double value, int precision) {
    char expected[kFixedTextRoom];
    std::snprintf(expected, sizeof expected, "%.*f", precision, value);
    char actual[kFixedTextRoom];
    const size_t n = WriteFixedC(value, precision, actual);
    // The string is built from the returned length, so a wrong count fails as surely as a wrong
    // digit. A failed ASSERT leaves only this helper, and the calling loop goes on.
    ASSERT_EQ(std::string(actual, n), expected) << std::hexfloat << value << " at " << precision;
}

// Where ReadPlainFloatC reads the text, it reads what the library's %f reads
// and stops where it stops.
void ExpectPlainFloatAsLibrary(const char* text) {
    float value = -1;
    const char* end = nullptr;
    // A refused text is no failure here: the reader may leave a number to the library, and only
    // the texts it takes are compared.
    if (!ReadPlainFloatC(text, &value, &end)) return;
    float expected = -1;
    int consumed = -1;
    // %n stores how many characters were read so far and is not counted as a field, so one number
    // read gives 1.
    ASSERT_EQ(std::sscanf(text, "%f%n", &expected, &consumed), 1) << text;
    // Comparing the bytes tells -0.0 from 0.0, which == would take as equal, and lets a NaN match
    // itself.
    ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;
    ASSERT_EQ(end - text, consumed) << text;
}

TEST(CLocaleFormat, NumbersAsTheLibraryWritesThem) {
    const double inf = std::numeric_limits<double>::infinity();
    // Exact halves go to the even digit: 0.125 at two places is 0.12 and 0.375 is 0.38. 1.005 only
    // looks like a half, since the nearest double lies just below it and gives 1.00.
    const double values[] = {0,       -0.0,    0.125,   0.375,  2.5,    -2.5,      0.005,     1.005,
                             1e-7,    123456.789, -98765.4321, 1e22, 1.7976931348623157e308, 5e-324,
                             0.1 + 0.2, inf, -inf, std::nan("")};
    for (const double v : values) {
        ExpectFormatsAsLibrary("PD%.2f,%.2f;", v, -v);
        ExpectFormatsAsLibrary("%f", v);
        ExpectFormatsAsLibrary("JS%.0f,%.0f,%d;", v, v / 3, 7);
        ExpectFormatsAsLibrary("VS%.1f,%d;", v, -7);
        // The largest double has 309 digits before the point, so this line reaches 327 + 1 + 410 =
        // 738 characters.
        ExpectFormatsAsLibrary("%.17f|%.100f", v, v);
        for (const int precision : {0, 1, 2, 6, 17, 100}) ExpectFixedAsLibrary(v, precision);
    }
    // The largest coordinates and their neighbours, and halves of the last digit.
    for (const double v : {2147483647.0, -2147483647.0, 2147483646.995, 4503599627370495.5, 0.125, 0.625, 1.125})
        for (const int precision : {0, 2, 9}) ExpectFixedAsLibrary(v, precision);
    // The smallest int has no positive counterpart in int, so a writer that simply negates it
    // would overflow.
    ExpectFormatsAsLibrary("JD%d,%d,%d;", 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    ExpectFormatsAsLibrary("JM%hd;SP%hhd;%s,%ld;%lld", static_cast<short>(-32768), static_cast<signed char>(-128),
                           "name", -9000000000L, std::numeric_limits<long long>::min());
    ExpectFormatsAsLibrary("100%% %s%%", "");
    ExpectFormatsAsLibrary("no conversion");
}

TEST(CLocaleFormat, LongTextsAsTheLibraryWritesThem) {
    // Texts past the writer's 1 kB local buffer (and within the helper's 2 kB):
    // long literals, a long %s, several long numbers.
    const std::string literal(700, 'a');
    const std::string name(600, 'n');
    // 700 + 4 + 700 characters: the number's four digits and point stand between two literals that
    // fit 1 kB singly but not together.
    const std::string longFormat = literal + "%.2f" + literal;
    ExpectFormatsAsLibrary(longFormat.c_str(), 1.25);
    ExpectFormatsAsLibrary("%s|%s|%.1f", name.c_str(), name.c_str(), -3.75);
    ExpectFormatsAsLibrary("%.2f%s", 1.5, name.c_str());
    std::string numbers;
    // With the commas the four numbers take 411, 412, 103 and 412 characters. The first three end
    // at 926, and the fourth carries the text past 1 kB to 1338.
    for (int i = 0; i < 4; ++i) numbers += "%.100f,";
    const double big = 1.7976931348623157e308;
    ExpectFormatsAsLibrary(numbers.c_str(), big, -big, 0.5, -big);
}

TEST(CLocaleFormat, RandomValuesRoundAsTheLibraryRounds) {
    // Values on and beside halves of the last digit, and of every magnitude.
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 200000; ++i) {
        // Precision and magnitude run through cycles of 10 and 17, which share no factor, so 170
        // steps pair each precision with each power of ten from -4 to 12.
        const int precision = i % 10;
        double value = unit(random) * std::pow(10.0, static_cast<double>(i % 17) - 4);
        // Puts a 5 in the fourth decimal, 1.2344 becoming 1.2345. Such a value is seldom exact in
        // binary, so it mostly lies a hair above or below the half at three places.
        if (i % 3 == 0) value = (std::round(value * 1000) + 0.5) / 1000;
        // One representable step away from the random value, up for even i and down for odd.
        if (i % 3 == 1) value = std::nextafter(value, i % 2 == 0 ? 1e300 : -1e300);
        // The exponent is precision + 1, so an odd numerator ends in a 5 just one place past the
        // last digit written: at precision 2, 1/8 is 0.125. This replaces what the lines above
        // chose, so it must stay last.
        if (i % 7 == 2) value = std::ldexp(std::round(unit(random) * 4096), -(1 + i % 10));  // exact ties
        char expected[400];
        char actual[400];
        std::snprintf(expected, sizeof expected, "%.*f", precision, value);
        // Here the precision stands in the format text itself, while the library call above takes
        // it as an argument. The index is the precision, so the order of the entries matters.
        const char* formats[] = {"%.0f", "%.1f", "%.2f", "%.3f", "%.4f", "%.5f", "%.6f", "%.7f", "%.8f", "%.9f"};
        FormatC(actual, sizeof actual, formats[precision], value);
        ASSERT_STREQ(actual, expected) << std::hexfloat << value << " at " << precision;
        ExpectFixedAsLibrary(value, precision);
    }
}

// WriteFixedReadBackC writes WriteFixedC's text, and the value it tells is
// what ReadPlainFloatC reads from that text, or it says the reader leaves it.
TEST(CLocaleFormat, TheValueReadBackIsTheReadersOwn) {
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 200000; ++i) {
        const int precision = i % 12;
        double value = unit(random) * std::pow(10.0, static_cast<double>(i % 13) - 4);
        // A half of the second decimal: 1.23 becomes 1.235.
        if (i % 3 == 0) value = (std::round(value * 100) + 0.5) / 100;
        // A value of 3 becomes -0.000000003, which two places write as "-0.00". It must read back
        // as negative zero, and the byte comparison below sees the sign.
        if (i % 5 == 0) value = -std::round(value) / 1e9;         // -0.00 for most
        // A float holds each whole number only up to 2^24 = 16777216. The five values from
        // 167772.14 to 167772.18 have their digits, read as a whole number, on both sides of that
        // limit.
        if (i % 11 == 0) value = 167772.16 + (i % 5 - 2) * 0.01;  // about 2^24 hundredths
        // One more than the number's room, for the separator put behind it below.
        char written[kFixedTextRoom + 1];
        size_t length = 0;
        float readBack = -1;
        const bool known = WriteFixedReadBackC(value, precision, written, &length, &readBack);
        char expected[kFixedTextRoom];
        ASSERT_EQ(std::string(written, length), std::string(expected, WriteFixedC(value, precision, expected)));
        written[length] = ',';  // a separator ends the number, as in a command
        float read = -1;
        const char* end = nullptr;
        // The writer must promise a value just when the reader takes the text: a promise the
        // reader refuses fails, and so does a missing one for a text it reads.
        ASSERT_EQ(known, ReadPlainFloatC(written, &read, &end)) << std::string(written, length);
        if (known) {
            ASSERT_EQ(std::memcmp(&read, &readBack, sizeof read), 0) << std::string(written, length);
        }
    }
}

TEST(CLocaleFormat, OtherConversionsGoToTheLibrary) {
    // The last field shows width, zero fill and rounding at once: -2.25 is a half at one place,
    // goes to -2.2 and is filled to "-02.2".
    ExpectFormatsAsLibrary("%5d|%-6.2f|%+d|%x|%e|%g|%c|%.3s|%05.1f", 42, 1.5, 3, 255u, 1234.5, 0.0001, 'k', "abcdef",
                           -2.25);
    // A long double may be passed differently from a double, so it has to reach the library with
    // its own type.
    ExpectFormatsAsLibrary("%u %lu %.2Lf", 7u, 8ul, 1.125L);
}

TEST(CLocaleScan, ReadsAsTheLibraryReads) {
    struct Case {
        const char* text;
    };
    // Some texts part the two types: 3.4028236e38 is infinite as a float but finite as a double,
    // 16777217 is a half between two floats, and 9007199254740993 (2^53 + 1) one between two
    // doubles.
    const Case cases[] = {{"1.5,2"},     {"  -3.25, +4"}, {"1e5,2"},    {"1e,2"},        {"0x1p3,1"},  {"inf,1"},
                          {"infinity,1"}, {"infx,1"},     {"nan,2"},    {"nan(12),2"},   {","},        {""},
                          {"   "},       {"abc"},         {"1.,.5"},    {"+-1,2"},       {"-,2"},      {"1.5"},
                          {"1e400,1e-400"}, {"3.4028236e38,1"}, {"007,-0"}, {"1.5;2"}, {"12345678901234567890,1"},
                          {"-.5,1."},    {"16777217,9007199254740993"}, {"0.00000000001,1.5e"}, {"1inf,2"}, {"-0.00,-"},
                          {"0000000000000000000012.5,-00000000000000000000.25"}, {"16777216,-16777216.0"}};
    for (const Case& c : cases) {
        // The -1 marks a field the scan did not reach, so the comparisons also catch a write to a
        // field past the point of failure.
        float f[2] = {-1, -1}, lf[2] = {-1, -1};
        double d[2] = {-1, -1}, ld[2] = {-1, -1};
        const int libraryFloats = std::sscanf(c.text, "%f,%f", &lf[0], &lf[1]);
        EXPECT_EQ(ScanC(c.text, "%f,%f", &f[0], &f[1]), libraryFloats) << c.text;
        const int libraryDoubles = std::sscanf(c.text, "%lf,%lf", &ld[0], &ld[1]);
        EXPECT_EQ(ScanC(c.text, "%lf,%lf", &d[0], &d[1]), libraryDoubles) << c.text;
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(std::memcmp(&f[k], &lf[k], sizeof f[k]), 0) << c.text << " float " << k;
            EXPECT_EQ(std::memcmp(&d[k], &ld[k], sizeof d[k]), 0) << c.text << " double " << k;
        }
        ExpectPlainFloatAsLibrary(c.text);
        int i[2] = {-1, -1}, li[2] = {-1, -1};
        // On "1.5,2" the integer scan takes 1, meets the point where the format wants a comma, and
        // returns 1.
        EXPECT_EQ(ScanC(c.text, "%d,%d", &i[0], &i[1]), std::sscanf(c.text, "%d,%d", &li[0], &li[1])) << c.text;
        // 12345678901234567890 does not fit an int and C leaves the result undefined, so for that
        // text only the count is compared.
        if (std::string(c.text).find("1234567890") == std::string::npos) {  // the library's overflow is its own
            EXPECT_EQ(i[0], li[0]) << c.text;
            EXPECT_EQ(i[1], li[1]) << c.text;
        }
    }
    short h = 0;
    long l = 0;
    EXPECT_EQ(ScanC("JM-12;x", "JM%hd;", &h), 1);
    EXPECT_EQ(h, -12);
    // The number skips the blank before it by itself; the blank before the comma is taken by the
    // one in the format.
    EXPECT_EQ(ScanC("ZC 4 ,-9000000000", "ZC%hd ,%ld", &h, &l), 2);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(l, -9000000000L);
    // The text runs out inside the literal before any field, which is EOF. A differing character,
    // as in the next check, is a mismatch and gives 0.
    EXPECT_EQ(ScanC("J", "JM%hd", &h), EOF);
    EXPECT_EQ(ScanC("JX1", "JM%hd", &h), 0);
}

TEST(CLocaleScan, RandomNumbersReadAsTheLibraryReads) {
    // Coordinates as the spool holds them, and numbers past the short reading's limits.
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 100000; ++i) {
        const double value = unit(random) * std::pow(10.0, static_cast<double>(i % 13) - 3);
        char text[400];
        // The first number has 0 to 11 decimals and the second, of opposite sign, 25 down to 0, so
        // short and very long fractions meet in one text.
        std::snprintf(text, sizeof text, "%.*f,%.*f;", i % 12, value, 25 - i % 26, -value / 7);
        float f[2] = {-1, -1}, lf[2] = {-1, -1};
        double d[2] = {-1, -1}, ld[2] = {-1, -1};
        ASSERT_EQ(ScanC(text, "%f,%f;", &f[0], &f[1]), std::sscanf(text, "%f,%f;", &lf[0], &lf[1])) << text;
        ASSERT_EQ(ScanC(text, "%lf,%lf;", &d[0], &d[1]), std::sscanf(text, "%lf,%lf;", &ld[0], &ld[1])) << text;
        ASSERT_EQ(std::memcmp(f, lf, sizeof f), 0) << text;
        ASSERT_EQ(std::memcmp(d, ld, sizeof d), 0) << text;
        ExpectPlainFloatAsLibrary(text);
    }
}

TEST(CLocaleScan, ConversionsPastTheReaderAfterPlainOnesReadAsTheLibraryReads) {
    // The plain fields come first; the scan goes to the library at the first
    // conversion the reader does not take, or ends before it.
    struct Case {
        const char* format;
        const char* text;
    };
    // In "1.5;2.25;" the comma already fails, so the scan returns 1 without reaching %5f. %*d
    // reads a number without storing it, so "1,2,3" stores 1 and 3 and returns 2.
    const Case cases[] = {{"%f,%5f;", "1.5,2.25;"}, {"%f,%5f;", "1.5;2.25;"}, {"%f,%5f;", "x"},
                          {"%d,%x;", "7,ff;"},      {"%d,%x;", "7;ff;"},      {"%f%%%d", "2.5%3"},
                          {"%f,%e", "1,2e3"},       {"%f,%e", ""},            {"PU%f,%.2f;", "PU1,2;"},
                          {"PU%f,%3d;", "PD1,2;"},  {"%f,%*d,%d", "1,2,3"},   {"%hd,%hhd,%g", "4,5,6.5"}};
    for (const Case& c : cases) {
        float f[2] = {-1, -1}, lf[2] = {-1, -1};
        int i[2] = {-1, -1}, li[2] = {-1, -1};
        short h = -1, lh = -1;
        signed char b = -1, lb = -1;
        float g = -1, lg = -1;
        int expected = 0, actual = 0;
        const std::string format = c.format;
        // The pointers passed must have the types the format names, in its order. A new format has
        // to land in a branch that fits it, or the scan writes through a pointer of the wrong
        // type.
        if (format[1] == 'h') {
            expected = std::sscanf(c.text, c.format, &lh, &lb, &lg);
            actual = ScanC(c.text, c.format, &h, &b, &g);
        } else if (format.find("%d,%x") != std::string::npos) {
            expected = std::sscanf(c.text, c.format, &li[0], &li[1]);
            actual = ScanC(c.text, c.format, &i[0], &i[1]);
        } else if (format.find("%*d") != std::string::npos || format.find("%%") != std::string::npos ||
                   format.find("%3d") != std::string::npos) {
            expected = std::sscanf(c.text, c.format, &lf[0], &li[0]);
            actual = ScanC(c.text, c.format, &f[0], &i[0]);
        } else {
            expected = std::sscanf(c.text, c.format, &lf[0], &lf[1]);
            actual = ScanC(c.text, c.format, &f[0], &f[1]);
        }
        EXPECT_EQ(actual, expected) << c.format << " on \"" << c.text << '"';
        // All variables are compared whichever branch ran; those it did not pass still hold -1 on
        // both sides.
        EXPECT_EQ(std::memcmp(f, lf, sizeof f), 0) << c.format << " on \"" << c.text << '"';
        EXPECT_EQ(std::memcmp(i, li, sizeof i), 0) << c.format << " on \"" << c.text << '"';
        EXPECT_EQ(h, lh) << c.format;
        EXPECT_EQ(b, lb) << c.format;
        EXPECT_EQ(g, lg) << c.format;
    }
}

TEST(CLocaleScan, TextBeforeTheFirstFieldMatchesAsTheLibraryMatches) {
    // A command read with another command's row, on the plain path and the library's.
    const char* texts[] = {"", "P", "PD1.5,2;", "PU1.5,2;", " PU1.5,2;", "PU", "PU ", "P\xC3\xA9"};
    // The width in %5f takes the second format off the plain path. The blank in "PU %f" matches
    // any number of blanks, none included, so "PU1.5,2;" still reads.
    const char* formats[] = {"PU%f,%f;", "PU%5f,%f;", "PU %f,%f", "P\xC3\xA9%f,%f"};
    for (const char* format : formats) {
        for (const char* text : texts) {
            float a[2] = {-1, -1}, la[2] = {-1, -1};
            EXPECT_EQ(ScanC(text, format, &a[0], &a[1]), std::sscanf(text, format, &la[0], &la[1]))
                << format << " on \"" << text << '"';
            EXPECT_EQ(a[0], la[0]) << format << " on \"" << text << '"';
        }
    }
}

}  // namespace
}  // namespace plexant
