#include "voltrin/film/PickFile.h"

#include "common/NumberText.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace voltrin {

QString fbpPath(const QString& filmPath)
{
    const qsizetype slash = filmPath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = filmPath.lastIndexOf(QLatin1Char('.'));
    if (dot > slash)
        return filmPath.left(dot) + QStringLiteral(".fbp");
    return filmPath + QStringLiteral(".fbp");
}

QStringList pickFileLines(const PickingState& st)
{
    QStringList lines;
    const float delay = st.film.Delay;
    for (int i = 1; i <= st.film.TraceCount; ++i)
        lines << suite::fixedText(double(st.Pick[i]) - double(delay), 1);
    return lines;
}

PickFileRead parsePickFile(const QString& text, int traceCount, float delay, const QString& fileName)
{
    PickFileRead r;
    const QStringList lines = suite::splitLines(text);
    const QString name = fileName.isEmpty() ? QStringLiteral("The pick file")
                                            : QStringLiteral("The pick file ") + fileName;
    qsizetype line = 0;
    while (int(r.picks.size()) < traceCount) {
        while (line < lines.size() && lines[line].trimmed().isEmpty())
            ++line;
        if (line >= lines.size()) {
            r.messages.push_back({MessageKind::Warning,
                                  QStringLiteral("%1 holds picks for %2 of the %3 traces; the "
                                                 "other traces have no pick.")
                                      .arg(name)
                                      .arg(r.picks.size())
                                      .arg(traceCount)});
            r.picks.resize(std::size_t(traceCount), 0.0f);
            break;
        }
        const std::optional<double> v = suite::leadingNumber(lines[line]);
        if (!v) {
            r.picks.clear();
            r.messages = {{MessageKind::Error, QStringLiteral("%1: line %2 holds no number (\"%3\"); "
                                                              "the picks are unchanged.")
                                                   .arg(name)
                                                   .arg(line + 1)
                                                   .arg(lines[line].left(40))}};
            return r;
        }
        r.picks.push_back(float(*v + double(delay)));
        ++line;
    }
    r.ok = true;
    return r;
}

bool SaveFbpFile(const QString& path, const PickingState& st, FilmMessages& messages)
{
    QString error;
    if (suite::writeTextLines(path, pickFileLines(st), &error))
        return true;
    messages.push_back({MessageKind::Error, error});
    return false;
}

bool LoadFbpFile(const QString& path, PickingState& st, FilmMessages& messages)
{
    QString error;
    const std::optional<QString> text = suite::readTextFile(path, &error);
    if (!text) {
        messages.push_back({MessageKind::Error, error});
        return false;
    }
    PickFileRead r = parsePickFile(*text, st.film.TraceCount, st.film.Delay,
                                   QDir::toNativeSeparators(path));
    messages.insert(messages.end(), r.messages.begin(), r.messages.end());
    if (!r.ok)
        return false;
    for (int i = 1; i <= st.film.TraceCount; ++i)
        st.Pick[i] = r.picks[std::size_t(i - 1)];
    return true;
}

} // namespace voltrin
