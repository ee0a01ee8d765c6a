#include "conversion/hub/CmDialog2.h"

#include "common/Prompts.h"

#include <QFileInfo>

namespace conv {

namespace {

bool isPattern(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// "*.su" -> "*.su *.SU"; "*.*" -> "*".
QStringList casePatterns(const QString& patterns)
{
    QStringList out;
    for (QString p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (p.isEmpty())
            continue;
        if (p == QLatin1String("*.*"))
            p = QStringLiteral("*");
        for (const QString& q : {p, p.toLower(), p.toUpper()})
            if (!out.contains(q))
                out << q;
    }
    return out;
}

} // namespace

QString CmDialog2::qtFilter(const QString& filter, int filterIndex)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        const QStringList patterns = casePatterns(parts[i + 1]);
        if (patterns.isEmpty())
            continue;
        // the patterns in parentheses at the end are the ones Qt reads
        if (text.endsWith(QLatin1Char(')')) && text.contains(QLatin1Char('(')))
            text = text.left(text.lastIndexOf(QLatin1Char('('))).trimmed();
        if (text.isEmpty())
            text = patterns.join(QLatin1Char(' '));
        entries << text + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    if (filterIndex >= 1 && filterIndex <= entries.size())
        entries.move(filterIndex - 1, 0);
    return entries.join(QStringLiteral(";;"));
}

QString CmDialog2::startFolder() const
{
    if (!FileName.isEmpty() && !isPattern(FileName) && FileName.contains(QLatin1Char('/')))
        return FileName;
    return InitDir;
}

void CmDialog2::takeAnswer(const QStringList& paths)
{
    FileNames = paths;
    FileName = paths.value(0);
    FileTitle = QFileInfo(FileName).fileName();
}

bool CmDialog2::ShowOpen()
{
    const QString filter = qtFilter(Filter, FilterIndex);
    if (Flags & Flag_MultiSelect) {
        const auto paths = prompts_.openFiles(DialogTitle, startFolder(), filter);
        if (!paths || paths->isEmpty())
            return false;
        takeAnswer(*paths);
        return true;
    }
    const auto path = prompts_.openFile(DialogTitle, startFolder(), filter);
    if (!path || path->isEmpty())
        return false;
    takeAnswer({*path});
    return true;
}

bool CmDialog2::ShowSave()
{
    QString proposed = startFolder();
    if (!FileName.isEmpty() && !isPattern(FileName) && !FileName.contains(QLatin1Char('/')))
        proposed = InitDir.isEmpty() ? FileName
                                     : (InitDir.endsWith(QLatin1Char('/')) ? InitDir : InitDir + QLatin1Char('/'))
                                           + FileName;
    const auto path = prompts_.saveFile(DialogTitle, proposed, qtFilter(Filter, FilterIndex));
    if (!path || path->isEmpty())
        return false;
    takeAnswer({*path});
    return true;
}

bool CmDialog2::ShowColor()
{
    const auto c = prompts_.color(DialogTitle, Color.isValid() ? Color : QColor(Qt::black));
    if (!c)
        return false;
    Color = *c;
    return true;
}

bool CmDialog2::Action(int action)
{
    switch (action) {
    case 1:
        return ShowOpen();
    case 2:
        return ShowSave();
    case 3:
        return ShowColor();
    default:
        return false;
    }
}

} // namespace conv
