#pragma once
// Numbers as text, the way the suite writes and reads them. The decimal
// separator is always '.', whatever the locale.

#include <QString>
#include <QStringList>

#include <cmath>
#include <optional>

namespace suite {

// How many significant digits a value carries: 15 for double values, 7 for
// single-precision values (depths, samples).
enum class Precision { Double = 15, Single = 7 };

// Plain number text: the shortest decimal form, '-' before a negative value,
// a zero before the point of a value between -1 and 1; magnitudes from 1E15 up
// and below 0.0001 in exponent form.  12.5 -> "12.5", 0.25 -> "0.25", 3 -> "3",
// 0.00001 -> "1E-05", 1E15 -> "1E+15", 0 -> "0".
QString plainNumberText(double v, Precision p = Precision::Double);

// Signed number text: a blank before a value that is not negative, '-' before a
// negative one, no zero before the point.  0 -> " 0", 1 -> " 1", 0.5 -> " .5",
// 0.012 -> " .012", -0.5 -> "-.5", 12.5 -> " 12.5".
QString signedNumberText(double v, Precision p = Precision::Double);

// Fixed-decimals text: at least one digit before the point and exactly
// `decimals` after it, rounded half away from zero, no thousands separator.
// 12.345 -> "12.35" (2), 0 -> "0.00" (2), -1.5 -> "-2" (0).
QString fixedText(double v, int decimals);
// The two-decimal text "######0.00".
inline QString twoDecimalText(double v) { return fixedText(v, 2); }

// Number patterns: '0' a digit always written, '#' a digit written only when
// needed, '.' the decimal point, "E+00" / "E-00" an exponent (its sign always /
// only when negative, at least as many digits as zeros). Values are rounded
// half away from zero to the digits shown; '-' before a negative value that
// does not round to zero.
//   formatNumber(0.1234, "###0.0000") -> "0.1234"
//   formatNumber(123.44, "###0.0")    -> "123.4"
//   formatNumber(2.5, "####0")        -> "3"
//   formatNumber(0.5, "0.00000000E+00")     -> "5.00000000E-01"
//   formatNumber(-1234.5, "0.00000000E+00") -> "-1.23450000E+03"
QString formatNumber(double v, const QString& pattern);

// Print-zone lines: each field starts at the next zone start (columns 1, 15,
// 29 ... : zones of kPrintZoneWidth characters); a field that reaches past its
// zone pushes the next one to the following zone start. The line ends with
// CR LF.  printZoneLine({zoneNumber(5), zoneNumber(-.5), zoneNumber(.25)})
// == " 5" + 12 blanks + "-.5" + 11 blanks + " .25 " + "\r\n".
constexpr int kPrintZoneWidth = 14;
// A number field: signedNumberText (blank before a value that is not
// negative, no zero before the point) followed by one blank.
inline QString zoneNumber(double v, Precision p = Precision::Double)
{
    return signedNumberText(v, p) + QLatin1Char(' ');
}
// Text fields are written as they are.
QString printZoneLine(const QStringList& fields);

// The reading rule: the leading number of a text. Blanks, tabs, CR and LF are
// skipped; then an optional sign, digits with at most one '.', and an optional
// exponent (E or D, optional sign, digits) are taken; reading stops at the first
// character that cannot continue the number. A text without a number reads 0.
// "25abc" -> 25, "abc" -> 0, " -1.5E-2x" -> -0.015, ".5" -> 0.5, "1e" -> 1.
double readNumber(const QString& text);
// Same, but std::nullopt when the text holds no number at all.
std::optional<double> leadingNumber(const QString& text);

// Rounding to a whole number, halves to the even neighbour (12.5 -> 12,
// 13.5 -> 14, -2.5 -> -2). std::nullopt on overflow (outside the type's range
// after rounding) and for NaN.
std::optional<qint16> roundToInt16(double v);
std::optional<qint32> roundToInt32(double v);
// Half-to-even rounding without a range check.
double roundHalfEven(double v);

// "Int" of the original: the whole part towards minus infinity (-1.5 -> -2).
inline double intPart(double v) { return std::floor(v); }

} // namespace suite
