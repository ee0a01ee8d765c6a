#include "voltrin/film/FilmSeries.h"

namespace voltrin {

FilmNumber filmNumber(const QString& path)
{
    FilmNumber fn;
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.indexOf(QLatin1Char('.'), nameStart);
    if (dot < 0)
        return fn;
    qsizetype first = dot;
    while (first > nameStart && path[first - 1].isDigit() && path[first - 1].unicode() < 128)
        --first;
    const qsizetype count = dot - first;
    if (count == 0 || count > 18)
        return fn;
    fn.start = int(first + 1);
    fn.digits = int(count);
    fn.text = path.mid(first, count);
    fn.number = fn.text.toLongLong();
    return fn;
}

QString filmStepPath(const QString& path, const FilmNumber& number, qint64 n)
{
    if (number.digits <= 0)
        return QString();
    QString digits = QString::number(n).rightJustified(number.digits, QLatin1Char('0'));
    digits.truncate(number.digits);
    QString out = path;
    out.replace(number.start - 1, number.digits, digits);
    return out;
}

FilmNumber steppedNumber(const FilmNumber& number, qint64 n)
{
    FilmNumber fn = number;
    fn.text = QString::number(n).rightJustified(number.digits, QLatin1Char('0')).left(number.digits);
    fn.number = fn.text.toLongLong();
    return fn;
}

void shiftSelection(PickingState& st, bool next)
{
    const int n = std::min(st.film.TraceCount, kTraceSlots);
    if (n < 1)
        return;
    if (next) {
        for (int j = 1; j <= n - 1; ++j)
            st.TraceSelected[j] = st.TraceSelected[j + 1];
        st.TraceSelected[n] = false;
    } else {
        for (int j = n; j >= 2; --j)
            st.TraceSelected[j] = st.TraceSelected[j - 1];
        st.TraceSelected[1] = false;
    }
}

} // namespace voltrin
