// The SVG reader's numbers: its two errors, the matrix of user spaces,
// numbers as the path syntax writes them, lengths with their units and
// relative bases, number lists and the transform attribute.
#pragma once
#include <pugixml.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/document/document.h"
#include "svg_names.h"

namespace standin::svg {

// Deeper nesting than any drawing needs; it bounds the reader's recursion.
inline constexpr int kMaxDepth = 200;
// Points per px (user unit of a root without a viewBox).
inline constexpr double kPointsPerPx = 0.75;

// The file cannot be taken: it is refused whole.
struct SvgError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The element is in error: it is not drawn (with its content), the rest is,
// as SVG has it; the warning names it. At the root, it refuses the file.
struct SvgElementError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A value that is not read (a word where a number or colour stands, an unknown
// unit): in a style property it is dropped, in an attribute its element is in error.
struct SvgValueError : SvgElementError {
    using SvgElementError::SvgElementError;
};

// x' = a*x + c*y + e, y' = b*x + d*y + f
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Point Apply(double x, double y) const { return Point{a * x + c * y + e, b * x + d * y + f}; }
    Matrix Then(const Matrix& m) const {  // this, then m
        return Matrix{m.a * a + m.c * b, m.b * a + m.d * b,       m.a * c + m.c * d,
                      m.b * c + m.d * d, m.a * e + m.c * f + m.e, m.b * e + m.d * f + m.f};
    }
};

bool Near(const Point& a, const Point& b);

const char* SkipSeparators(const char* s, const char* end);
// v, or an SvgElementError naming `where` and the value when it is not
// finite or beyond kMaxSvgNumber: the element is left out, as for a number
// that cannot be read.
double CheckedNumber(double v, const std::string& where);
// Reads one number at s (after separators); false when there is none. One
// beyond `limit` (or beyond a double) is an SvgElementError naming `where`
// and the number; one nearer to zero than a double holds is zero.
bool NextNumber(const char*& s, const char* end, double* value, const std::string& where, double limit = kMaxSvgNumber);
// A number with an absolute unit after it, as the number and the points per unit.
double NumberAndUnit(const std::string& text, const std::string& where, double* pointsPerUnit);
// A number in user units (px): unitless, or in an absolute unit.
double Number(const std::string& text, const std::string& where);

// What a relative length is relative to: the font size (em, ex) and the
// viewport's size in user units (%).
enum class Axis { X, Y, Other };
struct LengthBase {
    double fontSize = 16;
    double viewportWidth = 0, viewportHeight = 0;
};
// A length in user units: absolute units as Number, em and ex of the font
// size, % of the viewport's width, height or normalised diagonal.
// SvgValueError for a word or an unknown unit.
double Length(const std::string& text, const std::string& where, Axis axis, const LengthBase& base);
// A length attribute in user units; `fallback` when the element has none.
double AttrNumber(const pugi::xml_node& node, const char* name, double fallback, Axis axis, const LengthBase& base);
// Every number of a list; SvgValueError when one cannot be read.
std::vector<double> NumberList(const std::string& text, const std::string& where, double limit = kMaxSvgNumber);
// The numbers of a list up to the first that cannot be read; false when one could not.
bool NumberListUpToError(const std::string& text, const std::string& where, std::vector<double>* out,
                         double limit = kMaxSvgNumber);

// The transform attribute; SvgValueError when it cannot be read, SvgElementError
// for a number beyond the reader's range.
Matrix ParseTransform(const std::string& text);

}  // namespace standin::svg
