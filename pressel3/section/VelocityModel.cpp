#include "pressel3/section/VelocityModel.h"

#include "common/NumberText.h"

#include <cmath>

namespace p3 {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
        || c == QLatin1Char('\n');
}

qint16 r16(double v)
{
    return suite::roundToInt16(v).value_or(0);
}

} // namespace

QStringList listValues(const QString& text)
{
    QStringList out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && isBlank(text[i]))
            ++i;
        if (i >= n)
            break;
        if (text[i] == QLatin1Char(',')) {       // an empty value
            out << QString();
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && !isBlank(text[i]) && text[i] != QLatin1Char(','))
            ++i;
        out << text.mid(start, i - start);
        while (i < n && isBlank(text[i]))
            ++i;
        if (i < n && text[i] == QLatin1Char(','))
            ++i;                                   // the separator after a value
    }
    return out;
}

int parseNmoLine(const QString& firstLine, NmoTable& table)
{
    for (auto& row : table)
        for (int c = 0; c < 31; ++c)
            row[size_t(c)] = 0;
    QString line = firstLine;
    const qsizetype eol = line.indexOf(QLatin1Char('\r'));
    if (eol >= 0)
        line.truncate(eol);
    const qsizetype lf = line.indexOf(QLatin1Char('\n'));
    if (lf >= 0)
        line.truncate(lf);

    // The CDP list runs from "cdp=" to " tnmo="; the rest begins with "tnmo=".
    const qsizetype p1 = line.indexOf(QLatin1String("cdp="), 0, Qt::CaseInsensitive);
    const qsizetype p2 = line.indexOf(QLatin1String(" tnmo="), std::max<qsizetype>(p1, 0), Qt::CaseInsensitive);
    QString cdpList;
    QString rest;
    if (p1 >= 0) {
        cdpList = p2 >= 0 ? line.mid(p1 + 4, p2 - p1 - 4) : line.mid(p1 + 4);
    }
    if (p2 >= 0)
        rest = line.mid(p2 + 1);

    QStringList cdps = listValues(cdpList);
    if (cdps.isEmpty())
        cdps << QString();                         // an empty list still reads one 0
    const int n = int(cdps.size());
    for (int r = 0; r < n && r < 20; ++r)
        table[size_t(r)][0] = r16(suite::readNumber(cdps[r]));

    // Rows past the 20th are counted but not kept: their lists need no reading.
    for (int r = 0; r < n && r < 20; ++r) {
        if (rest.startsWith(QLatin1String("nmo")))
            rest.prepend(QLatin1Char('t'));
        const qsizetype q1 = rest.indexOf(QLatin1String("tnmo="), 0, Qt::CaseInsensitive);
        if (q1 >= 0) {
            const qsizetype q2 = rest.indexOf(QLatin1String(" vnmo="), q1, Qt::CaseInsensitive);
            const QString times = q2 >= 0 ? rest.mid(q1 + 5, q2 - q1 - 5) : rest.mid(q1 + 5);
            rest = q2 >= 0 ? rest.mid(q2 + 1) : QString();
            const QStringList values = listValues(times);
            for (int k = 0; k < values.size(); ++k)
                if (k + 1 < 100)
                    table[size_t(r)][size_t(k + 1)] = r16(1000 * suite::readNumber(values[k]));
        }
        const qsizetype q3 = rest.indexOf(QLatin1String("tnmo="), 0, Qt::CaseInsensitive);
        const QString velocities = q3 < 0 ? rest.mid(5) : rest.mid(5, std::max<qsizetype>(0, q3 - 6));
        if (r == n - 1)
            rest = rest.mid(5);
        const QStringList values = listValues(velocities);
        for (int k = 0; k < values.size(); ++k)
            if (k + 11 < 100)
                table[size_t(r)][size_t(k + 11)] = r16(suite::readNumber(values[k]));
    }
    return n;
}

QByteArray velTableText(const NmoTable& table)
{
    QByteArray out;
    for (const auto& row : table) {
        for (int c = 0; c < 31; ++c) {
            const qint16 v = row[size_t(c)];
            if (v >= 0)
                out += ' ';
            out += QByteArray::number(v);
            out += ' ';
        }
        out += "\r\n";
    }
    return out;
}

VelTable readVelTable(const QByteArray& bytes)
{
    VelTable t{};
    const QStringList values = listValues(QString::fromLatin1(bytes));
    for (int i = 0; i < 620 && i < values.size(); ++i)
        t[size_t(i / 31)][size_t(i % 31)] = suite::readNumber(values[i]);
    return t;
}

DixResult DIX(double v1, double v2, double t1, double t2)
{
    DixResult r;
    if (t1 > t2) {
        r.message = QStringLiteral(" Times interval must be increasing...");
        return r;
    }
    if (t2 == t1) {
        r.message = QStringLiteral("Division by zero This low velocity is impossible...");
        return r;
    }
    const double under = (t2 * v2 * v2 - t1 * v1 * v1) / (t2 - t1);
    if (under < 0 || !std::isfinite(under)) {
        r.message = QStringLiteral("Invalid square root This low velocity is impossible...");
        return r;
    }
    r.vint = std::floor(std::sqrt(under));
    return r;
}

QString panelValue(double v)
{
    const QString t = suite::signedNumberText(v);
    static const int pad[] = {0, 8, 6, 4, 2};
    const int n = int(t.size());
    return QString(n >= 1 && n <= 4 ? pad[n] : 0, QLatin1Char(' ')) + t;
}

} // namespace p3
