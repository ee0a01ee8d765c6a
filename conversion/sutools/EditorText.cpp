#include "conversion/sutools/EditorText.h"

namespace sutools {

qint64 lineCount(const QString& text)
{
    return text.count(QLatin1Char('\n')) + 1;
}

qint64 findAfter(const QString& text, const QString& needle, qint64 caret)
{
    if (needle.isEmpty() || caret + 1 > text.size())
        return -1;
    return text.indexOf(needle, caret + 1, Qt::CaseSensitive);
}

QString replaceEvery(const QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return text;
    QString out = text;
    out.replace(find, replacement, Qt::CaseSensitive);
    return out;
}

QString lineEndOf(const QByteArray& bytes)
{
    return bytes.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

QString withLineEnds(const QString& text, const QString& lineEnd)
{
    if (lineEnd == QLatin1String("\n"))
        return text;
    QString out = text;
    out.replace(QLatin1Char('\n'), lineEnd);
    return out;
}

} // namespace sutools
