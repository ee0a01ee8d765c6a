#include "common/FileHelpers.h"

#include "common/Prompts.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace suite {

int FileExists(const QString& path)
{
    if (path.isEmpty())
        return 0;
    const QFileInfo fi(path);
    return fi.isFile() ? 1 : 0;  // follows links; folders and patterns are not files
}

namespace {
QString resolvedPath(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.exists())
        return fi.canonicalFilePath();
    const QString folder = QDir(fi.absolutePath()).canonicalPath();
    if (!folder.isEmpty())
        return folder + QLatin1Char('/') + fi.fileName();
    return QDir::cleanPath(fi.absoluteFilePath());
}
} // namespace

bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return resolvedPath(a) == resolvedPath(b);
}

int Key_Filter(int key, const QString& allowed, bool backspace, Prompts& prompts, const QString& title)
{
    if (key == 8 && backspace)
        return key;
    if (key > 0 && key <= 0xFFFF) {
        const QString typed = QString(QChar(char16_t(key))).toUpper();
        if (allowed.toUpper().contains(typed))
            return key;
    }
    prompts.beep();
    if (!title.isEmpty())
        prompts.message(title, QStringLiteral("Only integer value..."), Icon::Critical, Buttons::Ok);
    return 0;
}

void Replace_All(QString& text, const QString& find, const QString& replace)
{
    if (find.isEmpty())
        return;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(find, from, Qt::CaseSensitive);
        if (at < 0)
            return;
        text.replace(at, find.size(), replace);
        // the next search starts at the match position plus the length of the
        // searched text, counted in the changed text; never inside a longer
        // replacement, which could otherwise be matched again without end
        from = at + qMax(find.size(), replace.size());
        if (from > text.size())
            return;
    }
}

namespace {

// The Exec program of a .desktop file, resolved to a full path; empty when none.
QString execProgram(const QString& desktopFile)
{
    QFile f(desktopFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&f);
    bool inEntry = false;
    QString exec;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(QLatin1String("Exec="))) {
            exec = line.mid(5).trimmed();
            break;
        }
    }
    if (exec.isEmpty())
        return QString();
    // words of the command line, honouring double quotes
    QStringList words;
    QString cur;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c == QLatin1Char('\\') && quoted && i + 1 < exec.size()) {
            cur += exec[++i];
        } else if (c.isSpace() && !quoted) {
            if (any || !cur.isEmpty())
                words << cur;
            cur.clear();
            any = false;
        } else {
            cur += c;
        }
    }
    if (any || !cur.isEmpty())
        words << cur;
    // "env VAR=value program ..." names the program after the assignments
    qsizetype w = 0;
    if (w < words.size() && QFileInfo(words[w]).fileName() == QLatin1String("env")) {
        ++w;
        while (w < words.size() && (words[w].contains(QLatin1Char('=')) || words[w].startsWith('-')))
            ++w;
    }
    if (w >= words.size())
        return QString();
    const QString prog = words[w];
    if (QFileInfo(prog).isAbsolute())
        return QFileInfo(prog).isFile() ? prog : QString();
    return QStandardPaths::findExecutable(prog);
}

} // namespace

QString Find_Associated_Program(const QString& ext)
{
    const QString e = ext.trimmed();
    if (e.isEmpty() || e.contains(QLatin1Char('/')))
        return QString();
    const QMimeType mime =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + e, QMimeDatabase::MatchExtension);
    if (!mime.isValid() || mime.isDefault())
        return QString();

    QProcess proc;
    proc.setProgram(QStringLiteral("xdg-mime"));
    proc.setArguments({QStringLiteral("query"), QStringLiteral("default"), mime.name()});
    proc.setStandardInputFile(QProcess::nullDevice());
    proc.start();
    if (!proc.waitForStarted(5000))
        return QString();
    if (!proc.waitForFinished(10000)) {
        proc.kill();
        proc.waitForFinished(1000);
        return QString();
    }
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
        return QString();
    const QString id = QString::fromUtf8(proc.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    if (id.isEmpty())
        return QString();

    // the .desktop file: by id, or with the id's dashes as sub-folders (kde-foo.desktop)
    QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    if (file.isEmpty() && id.contains(QLatin1Char('-'))) {
        QString sub = id;
        sub.replace(QLatin1Char('-'), QLatin1Char('/'));
        file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, sub);
    }
    const QString program = file.isEmpty() ? QString() : execProgram(file);
    return program.isEmpty() ? id : program;
}

int typedKeyCode(const QKeyEvent* e)
{
    if (!e)
        return 0;
    if (e->key() == Qt::Key_Backspace)
        return 8;
    const QString text = e->text();
    if (text.isEmpty())
        return 0;
    const int code = text.at(0).unicode();
    return code < 32 || code == 127 ? 0 : code;
}

} // namespace suite
