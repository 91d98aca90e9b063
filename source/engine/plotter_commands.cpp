// The command table of both dialect columns, reproduced byte for byte.
#include "engine/plotter_commands.h"

#include <array>

#include "shell/model_capabilities.h"

namespace plexant {

// ETX (0x03), CR (0x0D) and SOH (0x01) are written as escapes.
const char* const PlotterCommandTable[kPlotterCommandCount][kCommandColumnCount] = {
    /*  0 */ {"IN;IP0,0,1,1;", "=\x03\x03"},
    /*  1 */ {"ZB1;", ""},
    /*  2 */ {"PU%.2f,%.2f;", "M%.2f,%.2f\x03"},
    /*  3 */ {"PU%f,%f;", "M%f,%f\x03"},
    /*  4 */ {"PD%.2f,%.2f;", "D%.2f,%.2f\x03"},
    /*  5 */ {"PD%f,%f;", "D%f,%f\x03"},
    /*  6 */ {"OH;", "=\r\rU"},
    /*  7 */ {"!PG%.2f;", ""},
    /*  8 */ {";", "\x03"},
    /*  9 */ {"JO;", ""},
    /* 10 */ {"JS%.0f,%.0f;", ""},
    /* 11 */ {"JS%.0f,%.0f,%d;", ""},
    /* 12 */ {"JC;", ""},
    /* 13 */ {"JD%d,%d;", ""},
    /* 14 */ {"JR%d,%d,%d;", ""},
    /* 15 */ {"JI%d,%d;", ""},
    /* 16 */ {"SP%d;", ""},
    /* 17 */ {"SP%hd;", ""},
    /* 18 */ {"VS%d,%d;", ""},
    /* 19 */ {"VS%hd,%hd;", ""},
    /* 20 */ {"ZF%d,%d;", ""},
    /* 21 */ {"ZF%hd,%hd;", ""},
    /* 22 */ {"ZO%.2f;", ""},
    /* 23 */ {"ZO%f;", ""},
    /* 24 */ {"ZX%.2f;", ""},
    /* 25 */ {"ZC%.2f,%.2f,%.2f,%.2f;", "*%d,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f\x03"},
    /* 26 */ {"ZC%f,%f,%f,%f;", "*%d,%f,%f,%f,%f,%f,%f\x03"},
    /* 27 */ {"PU;", "O0,0\x03"},
    /* 28 */ {"PD;", "E0,0\x03"},
    /* 29 */ {"PA;", ""},
    /* 30 */ {"PR;", ""},
    /* 31 */ {"JA%d,%d;", ""},
    /* 32 */ {"JP%.2f;", ""},
    /* 33 */ {"JE;", ""},
    /* 34 */ {"PR;PU0,0;SP0", ""},
    /* 35 */ {"AA%.2f,%.2f,%.2f;", ""},
    /* 36 */ {"AA%f,%f,%f;", ""},
    /* 37 */ {"ZCAA%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf;", "ZCAA%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf\x03"},
    /* 38 */ {"IW%.2f,%.2f,%.2f,%.2f;", ""},
    /* 39 */ {"ZS%.2f,%.2f,%.2f,%.2f,%.2f,%.2f;", ""},
    /* 40 */ {"ZS%f,%f,%f,%f,%f,%f;", ""},
    /* 41 */ {"ZD0,%.1f;", ""},
    /* 42 */ {"ZD0,%f;", ""},
    /* 43 */ {"OI;", ""},
    /* 44 */ {"ZI;", ""},
    /* 45 */ {"ZG%.1f,%d;", ""},
    /* 46 */ {"ZG%f,%hd;", ""},
    /* 47 */ {"DF1;", ""},
    /* 48 */ {"JZ%d;", ""},
    /* 49 */ {"JZ%hd;", ""},
    /* 50 */ {"JM%d;", ""},
    /* 51 */ {"JM%hd;", ""},
    /* 52 */ {"JW%d;", ""},
    /* 53 */ {"JW%hd;", ""},
    /* 54 */ {"JH;", ""},
    /* 55 */ {"VS%.1f,%d;", ""},
    /* 56 */ {"VS%f,%hd;", ""},
    /* 57 */ {"NR-1;", ""},
    /* 58 */ {"JV%d;", ""},
    /* 59 */ {"JV%hd;", ""},
    /* 60 */ {"GT\x01\x80", ""},
    /* 61 */ {"GT\x01", ""},  // the 4th byte is the NUL
    /* 62 */ {"JL;", ""},
    /* 63 */ {"JD%d,%d,%d;", ""},
    /* 64 */ {"JD%d,%d,%d,%d,%d,%d,%d;", ""},
    /* 65 */ {"JE%d;", ""},
    /* 66 */ {"JE%d,%d;", ""},
    /* 67 */ {"VS%.1f,%d;", ""},
    /* 68 */ {"VS%f,%hd;", ""},
};

// The setting can change between two calls, so code that needs one dialect for a whole exchange
// takes the column once and passes it to CommandFormatIn or PointRowIn.
CommandColumn CurrentCommandColumn() { return IsKorvel1Language() ? EtxColumn : SemicolonColumn; }

const char* CommandFormat(int row) { return CommandFormatIn(CurrentCommandColumn(), row); }

const char* CommandFormatIn(CommandColumn column, int row) {
    // A bad index gives the same "" as a row the dialect lacks, so callers need one test only, on
    // the first character. Row 9 in EtxColumn, for instance, gives "" from the table itself, and
    // row 69 gives it from here.
    if (row < 0 || row >= kPlotterCommandCount || column < 0 || column >= kCommandColumnCount) return "";
    return PlotterCommandTable[row][column];
}

namespace {

// The range from tab to CR, with the space, is the white space of the C locale, which a scan
// format would match against any run of blanks. ETX (0x03) passes, so the rows of EtxColumn can be
// split too. The cast matters where char is signed: without it a byte of 0x80 or more would be
// negative and slip through.
bool IsPlainText(std::string_view text) {
    for (const char c : text)
        if (c == '%' || c == ' ' || (c >= '\t' && c <= '\r') || static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Reads "%f" or "%.<digits>f" at text[*at]; false for anything else.
bool ReadRealConversion(std::string_view text, size_t* at, int* precision) {
    // The scan works on a copy, so *at and *precision keep their values when the conversion is
    // refused.
    size_t p = *at;
    if (p >= text.size() || text[p] != '%') return false;
    ++p;
    // A bare "%f" prints six decimals in printf, and "%.f" prints none, which is why the value
    // restarts at 0 after the point.
    int value = 6;
    if (p < text.size() && text[p] == '.') {
        value = 0;
        for (++p; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
            value = value * 10 + (text[p] - '0');
            // Checked after each digit, so the value cannot overflow however many digits follow:
            // at most 100 * 10 + 9 is ever computed.
            if (value > 100) return false;
        }
    }
    if (p >= text.size() || text[p] != 'f') return false;
    *at = p + 1;
    *precision = value;
    return true;
}

// For "PD%.2f,%.2f;" the first '%' is at 2 and its conversion ends at 6, the second '%' is at 7
// and ends at 11. That leaves "PD", "," and ";" with precisions 2 and 2. The pieces are views into
// the table's literals, so nothing is copied. A refused row may already have a precision filled
// in, so valid must be tested before any other field is used.
PointRow SplitPointRow(std::string_view text) {
    PointRow row;
    const size_t first = text.find('%');
    if (first == std::string_view::npos) return row;
    size_t at = first;
    if (!ReadRealConversion(text, &at, &row.precision[0])) return row;
    const size_t second = text.find('%', at);
    if (second == std::string_view::npos) return row;
    const size_t separatorStart = at;
    at = second;
    if (!ReadRealConversion(text, &at, &row.precision[1])) return row;
    row.prefix = text.substr(0, first);
    row.separator = text.substr(separatorStart, second - separatorStart);
    row.suffix = text.substr(at);
    // A third conversion is caught here: "AA%.2f,%.2f,%.2f;" leaves ",%.2f;" as its suffix, and
    // the '%' makes that text fail. An empty separator is refused because two numbers printed with
    // nothing between them could not be told apart when read back.
    row.valid = !row.separator.empty() && IsPlainText(row.prefix) && IsPlainText(row.separator) &&
                IsPlainText(row.suffix) &&
                row.prefix.size() + row.separator.size() + row.suffix.size() <= kPointRowTextRoom;
    return row;
}

using PointRows = std::array<std::array<PointRow, kCommandColumnCount>, kPlotterCommandCount>;

PointRows SplitPointRows() {
    PointRows rows;
    for (int r = 0; r < kPlotterCommandCount; ++r)
        for (int c = 0; c < kCommandColumnCount; ++c) rows[r][c] = SplitPointRow(PlotterCommandTable[r][c]);
    return rows;
}

// The table is constant-initialised, so it is whole before this is made.
const PointRows kPointRows = SplitPointRows();
// Has static lifetime because PointRowIn returns it by reference.
const PointRow kNoPointRow;

}  // namespace

const PointRow& PointRowIn(CommandColumn column, int row) {
    if (row < 0 || row >= kPlotterCommandCount || column < 0 || column >= kCommandColumnCount) return kNoPointRow;
    return kPointRows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

}  // namespace plexant
