#include "common/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace suite {

namespace {

// A finite value as significant decimal digits: value = 0.d1d2d3... x 10^(exp + 1),
// i.e. exp is the power of ten of the first digit. Trailing zeros removed;
// zero gives digits "0", exp 0.
struct Decimal {
    bool negative = false;
    QByteArray digits;
    int exp = 0;
};

Decimal toDecimal(double v, int significant)
{
    Decimal d;
    d.negative = std::signbit(v) && v != 0.0;
    if (v == 0.0) {
        d.digits = "0";
        return d;
    }
    // std::to_chars ignores the C locale (printf would write a decimal comma
    // under LC_NUMERIC=de_DE, which QCoreApplication takes from the environment)
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                                   significant - 1);
    // buf: d.ddddde[+-]xx
    const QByteArray s(buf, res.ptr - buf);
    const qsizetype ePos = s.indexOf('e');
    QByteArray mant = s.left(ePos);
    mant.replace(".", "");
    d.exp = s.mid(ePos + 1).toInt();
    while (mant.size() > 1 && mant.endsWith('0'))
        mant.chop(1);
    d.digits = mant;
    return d;
}

// Fixed notation of the digits, with a zero before the point when the value is
// below 1 ("0.25"), without fraction part when there is none.
QString fixedForm(const Decimal& d)
{
    QString out;
    const int n = int(d.digits.size());
    if (d.exp >= 0) {
        for (int i = 0; i <= d.exp; ++i)
            out += i < n ? QChar(d.digits[i]) : QChar('0');
        if (n > d.exp + 1) {
            out += QLatin1Char('.');
            out += QString::fromLatin1(d.digits.mid(d.exp + 1));
        }
    } else {
        out = QStringLiteral("0.");
        out += QString(-d.exp - 1, QLatin1Char('0'));
        out += QString::fromLatin1(d.digits);
    }
    return out;
}

QString exponentForm(const Decimal& d)
{
    QString out(QChar(d.digits[0]));
    if (d.digits.size() > 1) {
        out += QLatin1Char('.');
        out += QString::fromLatin1(d.digits.mid(1));
    }
    out += QLatin1Char('E');
    out += d.exp < 0 ? QLatin1Char('-') : QLatin1Char('+');
    out += QStringLiteral("%1").arg(std::abs(d.exp), 2, 10, QLatin1Char('0'));
    return out;
}

// Unsigned text of |v| and whether it is in exponent form.
QString magnitudeText(double v, Precision p)
{
    const int sig = int(p);
    const Decimal d = toDecimal(v, sig);
    if (d.digits == "0")
        return QStringLiteral("0");
    if (d.exp >= sig || d.exp < -4)
        return exponentForm(d);
    return fixedForm(d);
}

QString nonFinite(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    return v < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
}

} // namespace

QString plainNumberText(double v, Precision p)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    if (p == Precision::Single)
        v = double(float(v));
    const QString m = magnitudeText(v, p);
    return (v < 0 && m != QLatin1String("0")) ? QLatin1Char('-') + m : m;
}

QString signedNumberText(double v, Precision p)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    if (p == Precision::Single)
        v = double(float(v));
    QString m = magnitudeText(v, p);
    if (m.startsWith(QLatin1String("0.")))
        m.remove(0, 1);
    return ((v < 0 && m != QLatin1String("0")) ? QLatin1Char('-') : QLatin1Char(' ')) + m;
}

QString fixedText(double v, int decimals)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    decimals = qBound(0, decimals, 30);
    // 15 significant digits first, so that 2.675 (stored as 2.67499999...) is
    // rounded as the decimal number it was typed as
    Decimal d = toDecimal(v, 15);
    QByteArray digits = d.digits;
    int exp = d.exp;
    if (digits == "0") {
        exp = 0;
    } else {
        const int keep = exp + 1 + decimals;  // digits before the rounding position
        if (keep < 0) {
            digits = "0";
            exp = 0;
        } else if (keep < digits.size()) {
            const bool up = digits[keep] >= '5';
            digits.truncate(keep);
            if (up) {
                int i = keep - 1;
                while (i >= 0 && digits[i] == '9') {
                    digits[i] = '0';
                    --i;
                }
                if (i >= 0) {
                    digits[i] = char(digits[i] + 1);
                } else {
                    digits.prepend('1');
                    ++exp;
                }
            }
            if (digits.isEmpty()) {
                digits = "0";
                exp = 0;
            }
        }
    }
    // integer part and exactly `decimals` fraction digits
    QString intPartText, frac;
    const int n = int(digits.size());
    auto digitAt = [&](int pos) -> QChar {  // pos: power-of-ten index from the first digit
        return (pos >= 0 && pos < n) ? QChar(digits[pos]) : QChar('0');
    };
    if (exp >= 0) {
        for (int i = 0; i <= exp; ++i)
            intPartText += digitAt(i);
    } else {
        intPartText = QStringLiteral("0");
    }
    for (int j = 1; j <= decimals; ++j)
        frac += digitAt(exp + j);
    const bool allZero = digits.count('0') == digits.size();
    QString out = intPartText;
    if (decimals > 0)
        out += QLatin1Char('.') + frac;
    if (d.negative && !allZero)
        out.prepend(QLatin1Char('-'));
    return out;
}

namespace {

struct NumberPattern {
    int intZeros = 0;        // '0' before the point: integer digits always written
    int fracZeros = 0;       // '0' after the point: decimals always written
    int fracHashes = 0;      // '#' after the point: decimals written when not 0
    bool exponent = false;
    bool exponentPlus = false;  // "E+": the exponent's sign always
    int exponentDigits = 0;
};

NumberPattern parsePattern(const QString& pattern)
{
    NumberPattern p;
    qsizetype e = pattern.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    const QString mantissa = e < 0 ? pattern : pattern.left(e);
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    for (qsizetype i = 0; i < mantissa.size(); ++i) {
        const bool frac = point >= 0 && i > point;
        if (mantissa[i] == QLatin1Char('0'))
            ++(frac ? p.fracZeros : p.intZeros);
        else if (mantissa[i] == QLatin1Char('#') && frac)
            ++p.fracHashes;
    }
    if (e >= 0) {
        p.exponent = true;
        const QString tail = pattern.mid(e + 1);
        p.exponentPlus = tail.startsWith(QLatin1Char('+'));
        p.exponentDigits = int(tail.count(QLatin1Char('0')));
    }
    return p;
}

// |v| with the pattern's decimals, the optional ones dropped when they are 0,
// and the integer part padded to the pattern's zeros (left out when the
// pattern has none and it is 0).
QString mantissaText(double magnitude, const NumberPattern& p)
{
    QString t = fixedText(magnitude, p.fracZeros + p.fracHashes);
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        qsizetype keep = t.size();
        while (keep > point + 1 + p.fracZeros && t[keep - 1] == QLatin1Char('0'))
            --keep;
        if (keep == point + 1)
            --keep;   // no decimals left: no point either
        t.truncate(keep);
    }
    QString intPart = t.section(QLatin1Char('.'), 0, 0);
    const QString rest = t.mid(intPart.size());
    if (p.intZeros == 0 && intPart == QLatin1String("0"))
        intPart.clear();
    while (intPart.size() < p.intZeros)
        intPart.prepend(QLatin1Char('0'));
    return intPart + rest;
}

} // namespace

QString formatNumber(double v, const QString& pattern)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    const NumberPattern p = parsePattern(pattern);
    const double magnitude = std::fabs(v);
    QString text;
    if (!p.exponent) {
        text = mantissaText(magnitude, p);
    } else {
        // the exponent that leaves max(1, intZeros) digits before the point
        const int lead = qMax(1, p.intZeros);
        int exp = 0;
        QString m;
        if (magnitude != 0.0) {
            const Decimal d = toDecimal(magnitude, 15);
            exp = d.exp - (lead - 1);
            for (int round = 0; round < 2; ++round) {
                m = mantissaText(magnitude / std::pow(10.0, exp), p);
                // rounding up may give one digit more (9.99 -> 10.0): one more power of ten
                if (m.section(QLatin1Char('.'), 0, 0).size() <= lead)
                    break;
                ++exp;
            }
        } else {
            m = mantissaText(0.0, p);
        }
        QString digits = QString::number(std::abs(exp));
        while (digits.size() < p.exponentDigits)
            digits.prepend(QLatin1Char('0'));
        text = m + QLatin1Char('E') + (exp < 0 ? QStringLiteral("-") : p.exponentPlus ? QStringLiteral("+") : QString())
               + digits;
    }
    bool zero = true;
    for (QChar c : text.section(QLatin1Char('E'), 0, 0))
        if (c.isDigit() && c != QLatin1Char('0'))
            zero = false;
    return (v < 0 && !zero) ? QLatin1Char('-') + text : text;
}

QString printZoneLine(const QStringList& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            const qsizetype next = (line.size() + kPrintZoneWidth - 1) / kPrintZoneWidth * kPrintZoneWidth;
            line += QString(next - line.size(), QLatin1Char(' '));
        }
        line += fields[i];
    }
    return line + QStringLiteral("\r\n");
}

namespace {

// The common case without allocations: the text's leading number has no
// exponent and at most 60 characters, so it cannot overflow or underflow, and
// std::from_chars rounds it exactly as QString::toDouble does. Empty when the
// text needs the general path below.
std::optional<std::optional<double>> plainLeadingNumber(const QString& text)
{
    char buf[64];
    int n = 0;
    int mantDigits = 0;
    bool point = false;
    bool signed_ = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == ' ' || u == '\t' || u == '\n' || u == '\r')
            continue;
        const bool digit = u >= '0' && u <= '9';
        const bool sign = (u == '+' || u == '-') && n == 0 && !signed_;
        const bool dot = u == '.' && !point;
        if (u == 'e' || u == 'E' || u == 'd' || u == 'D')
            return std::nullopt;   // a possible exponent: the general path
        if (!digit && !sign && !dot)
            break;
        if (n == int(sizeof buf))
            return std::nullopt;
        point = point || dot;
        signed_ = signed_ || sign;
        mantDigits += digit ? 1 : 0;
        if (u != '+')
            buf[n++] = char(u);
    }
    if (mantDigits == 0)
        return std::optional<double>();
    double v = 0.0;
    const auto [end, ec] = std::from_chars(buf, buf + n, v);
    if (ec != std::errc() || end != buf + n)
        return std::nullopt;
    return std::optional<double>(v);
}

} // namespace

std::optional<double> leadingNumber(const QString& text)
{
    if (const auto plain = plainLeadingNumber(text))
        return *plain;
    // blanks, tabs and line ends anywhere are skipped
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')
            && c != QLatin1Char('\r'))
            s += c;

    qsizetype i = 0;
    const qsizetype n = s.size();
    QString num;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        num += s[i++];
    int mantDigits = 0;
    while (i < n && s[i].unicode() >= '0' && s[i].unicode() <= '9') {
        num += s[i++];
        ++mantDigits;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        num += s[i++];
        while (i < n && s[i].unicode() >= '0' && s[i].unicode() <= '9') {
            num += s[i++];
            ++mantDigits;
        }
    }
    if (mantDigits == 0)
        return std::nullopt;
    if (i < n) {
        const QChar e = s[i].toUpper();
        if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
            qsizetype j = i + 1;
            QString ex = QStringLiteral("e");
            if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
                ex += s[j++];
            int expDigits = 0;
            while (j < n && s[j].unicode() >= '0' && s[j].unicode() <= '9') {
                ex += s[j++];
                ++expDigits;
            }
            if (expDigits > 0)
                num += ex;
        }
    }
    bool ok = false;
    double v = num.toDouble(&ok);
    if (!ok && !std::isinf(v))
        return std::nullopt;
    return v;
}

double readNumber(const QString& text)
{
    return leadingNumber(text).value_or(0.0);
}

double roundHalfEven(double v)
{
    if (!std::isfinite(v))
        return v;
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff > 0.5)
        return f + 1;
    if (diff < 0.5)
        return f;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1;
}

std::optional<qint16> roundToInt16(double v)
{
    const double r = roundHalfEven(v);
    if (std::isnan(r) || r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(r);
}

std::optional<qint32> roundToInt32(double v)
{
    const double r = roundHalfEven(v);
    if (std::isnan(r) || r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return static_cast<qint32>(r);
}

} // namespace suite
