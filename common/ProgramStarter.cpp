/*
 * Turns program names, spelled as older Windows-style callers spelled them, into files under the
 * program folder. Each path component is matched without regard to case, and one alias is tried
 * when the name is not found. The program is then started detached through a launcher that can be
 * replaced. Document texts and web addresses become a QUrl and go to the same launcher. The folder
 * override and the current launcher are function-local statics that every call shares; the
 * launcher pointer is not owned.
 */
#include "common/ProgramStarter.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace suite {

namespace {

QString& folderOverride()
{
    // An empty text means no override is set.
    static QString folder;
    return folder;
}

QString withoutTrailingSlash(QString path)
{
    // The size check keeps a lone "/" as the root. Example: "/opt/x//" becomes "/opt/x".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Names the original programs started that are answered by another program.
QString aliasFor(const QString& lowerName)
{
    // Only "pressel2" has an alias; any other name gets an empty text, which means none.
    if (lowerName == QLatin1String("pressel2"))
        return QStringLiteral("pressel3");
    return QString();
}

// One entry of `dir` whose name equals `name` ignoring case; the exact
// spelling wins. Empty when there is none.
QString matchEntry(const QDir& dir, const QString& name)
{
    // "." and ".." pass through unchanged, and the later cleanPath resolves them.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return name;
    // The exact spelling is checked first, so the folder is listed only when it is missing. The
    // listing is sorted by name, so among entries that differ only by case the first in name order
    // wins.
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return QString();
}

// Follows `components` from `base` (empty = the root), each matched
// case-insensitively. On
// success returns the path on disk and sets ok; otherwise returns the path as
// spelled (with the matched leading part) and clears ok.
QString followCaseInsensitive(const QString& base, const QStringList& components, bool* ok)
{
    QString path = base;
    bool matched = true;
    // After the first component that does not match, `matched` stays false, and the rest are
    // appended as spelled without further lookups. Example: base "/p" with ["segd", "Tervolk"] and
    // "SEGD/tervolk" on disk gives "/p/SEGD/tervolk".
    for (int i = 0; i < components.size(); ++i) {
        const QString& c = components[i];
        QString hit;
        if (matched) {
            const QDir dir(path.isEmpty() ? QStringLiteral("/") : path);
            hit = dir.exists() ? matchEntry(dir, c) : QString();
            if (hit.isEmpty())
                matched = false;
        }
        path += QLatin1Char('/') + (hit.isEmpty() ? c : hit);
    }
    *ok = matched;
    return QDir::cleanPath(path);
}

bool hasDrive(const QString& path)
{
    // This accepts "C:" alone or "C:/…", but not "C:x". The check expects slashes, so backslashes
    // must already be replaced.
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter()
           && (path.size() == 2 || path[2] == QLatin1Char('/'));
}

// The one DesktopLauncher, used whenever no other launcher is set.
DesktopLauncher& desktopLauncher()
{
    static DesktopLauncher l;
    return l;
}

Launcher*& currentLauncher()
{
    // Not owned: setLauncher() only stores the caller's pointer.
    static Launcher* l = nullptr;
    return l;
}

} // namespace

// ---------------------------------------------------------------------------

QString programFolder()
{
    const QString& over = folderOverride();
    if (!over.isEmpty())
        return over;
    if (QCoreApplication::instance())
        return withoutTrailingSlash(QCoreApplication::applicationDirPath());
    // No application object (a plain tool or an early call): the folder of
    // the running executable.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

void setProgramFolder(const QString& folder)
{
    QString f = folder;
    // Backslashes become slashes before cleanPath, which only knows "/".
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    folderOverride() = f.isEmpty() ? QString() : withoutTrailingSlash(QDir::cleanPath(f));
}

bool programFolderWritable()
{
    // The probe needs the right to create a file. QTemporaryFile removes its file again when it
    // leaves scope.
    QTemporaryFile probe(programFolder() + QStringLiteral("/.write-test-XXXXXX"));
    return probe.open();
}

QString resolveProgram(const QString& name, const QString& folder, bool* found)
{
    QString base = withoutTrailingSlash(folder.isEmpty() ? programFolder() : folder);
    QString n = name.trimmed();
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: "Conversion.EXE" becomes "Conversion", since the check ignores case.
    if (n.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        n.chop(4);

    // Example: "C:/any/where/rename" keeps only "rename", which is then looked up in the base
    // folder.
    if (hasDrive(n)) {
        // A Windows folder has no counterpart here: look for the program by
        // its file name in the program folder.
        n = n.section(QLatin1Char('/'), -1);
    } else if (n.startsWith(QLatin1Char('/'))) {
        const QString cleaned = QDir::cleanPath(n);
        // A path inside the base becomes relative to it. Example: base "/p" and "/p/segd/x" give
        // "segd/x".
        if (cleaned.startsWith(base + QLatin1Char('/'))) {
            n = cleaned.mid(base.size() + 1);
        } else {
            const QFileInfo fi(cleaned);
            const QString dir = fi.absolutePath();
            // A name whose folder is the root, such as "/conversion", stays as spelled, and
            // splitting below drops the slash so it is looked up in the base.
            if (dir != QLatin1String("/") && QFileInfo(dir).isDir()) {
                base = dir;
                n = fi.fileName();
            }
            // else: "\name" spelled relative to the program folder
        }
    }

    // Skipping empty parts drops the leading slash and any doubled slashes.
    const QStringList components = n.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool ok = false;
    // An empty name leaves the base folder as the path and never counts as found.
    QString path = components.isEmpty() ? base : followCaseInsensitive(base, components, &ok);
    // A folder that matches does not count; only an existing file does.
    ok = ok && !components.isEmpty() && QFileInfo(path).isFile();

    // The alias replaces only the last component and is tried only when the name itself was not
    // found.
    if (!ok && !components.isEmpty()) {
        const QString alias = aliasFor(components.last().toLower());
        if (!alias.isEmpty()) {
            QStringList other = components;
            other.last() = alias;
            bool aliasOk = false;
            const QString aliasPath = followCaseInsensitive(base, other, &aliasOk);
            if (aliasOk && QFileInfo(aliasPath).isFile()) {
                path = aliasPath;
                ok = true;
            }
        }
    }
    if (found)
        *found = ok;
    return path;
}

// ---------------------------------------------------------------------------

bool DesktopLauncher::startDetached(const QString& program, const QStringList& arguments,
                                    const QString& workingFolder)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setWorkingDirectory(workingFolder);
    // The started program reads its input from the null device instead of the caller's.
    p.setStandardInputFile(QProcess::nullDevice());
    return p.startDetached();
}

bool DesktopLauncher::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool RecordingLauncher::startDetached(const QString& program, const QStringList& arguments,
                                      const QString& workingFolder)
{
    // Every start is recorded, even when the preset answer is a failure.
    starts.push_back({program, arguments, workingFolder});
    return startResult;
}

bool RecordingLauncher::openUrl(const QUrl& url)
{
    urls.push_back(url);
    return openResult;
}

Launcher& launcher()
{
    Launcher* l = currentLauncher();
    // With no launcher set, the shared DesktopLauncher serves.
    return l ? *l : desktopLauncher();
}

Launcher* setLauncher(Launcher* l)
{
    Launcher* previous = currentLauncher();
    currentLauncher() = l;
    return previous;
}

// ---------------------------------------------------------------------------

StartResult startProgram(const QString& name, const QStringList& arguments)
{
    bool found = false;
    StartResult r;
    // A name that is not found, or is not executable, returns with ok false, and the path looked
    // for is kept for the caller's message.
    r.path = resolveProgram(name, QString(), &found);
    if (!found || !QFileInfo(r.path).isExecutable())
        return r;
    r.ok = launcher().startDetached(r.path, arguments, programFolder());
    return r;
}

QUrl documentUrl(const QString& pathOrUrl)
{
    const QString t = pathOrUrl.trimmed();
    if (t.isEmpty())
        return QUrl();
    // The scheme needs at least two characters, so a drive such as "C:" falls through to the path
    // handling below.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch m = scheme.match(t);
    if (m.hasMatch()) {   // two letters at least: "C:" is a drive, not a scheme
        const QString s = m.captured(1).toLower();
        // Any scheme other than "file" is passed on as written, in tolerant mode.
        if (s != QLatin1String("file"))
            return QUrl(t, QUrl::TolerantMode);
        // A "file:" URL goes to a local path and back, which gives the same form as the paths
        // built below.
        return QUrl::fromLocalFile(QUrl(t).toLocalFile());
    }
    if (t.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + t, QUrl::TolerantMode);

    QString path = t;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: "C:\docs\a.pdf" becomes "/docs/a.pdf", and "help/x.pdf" then becomes "<program
    // folder>/help/x.pdf".
    if (hasDrive(path))
        path = path.mid(2);   // keep the folders below the drive
    if (!path.startsWith(QLatin1Char('/')))
        path = programFolder() + QLatin1Char('/') + path;
    return QUrl::fromLocalFile(QDir::cleanPath(path));
}

StartResult openDocument(const QString& pathOrUrl)
{
    StartResult r;
    const QUrl url = documentUrl(pathOrUrl);
    r.path = pathOrUrl;
    // A text that yields no URL returns ok false, with `path` kept as the text given.
    if (!url.isValid() || url.isEmpty())
        return r;
    QUrl target = url;
    if (url.isLocalFile()) {
        QString path = url.toLocalFile();
        r.path = path;
        // A missing local file is looked up again from the root, matching each component without
        // regard to case. If any component fails, nothing is opened and ok stays false.
        if (!QFileInfo::exists(path)) {
            // Shipped documents are found whatever the case of their name.
            const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            bool ok = false;
            const QString onDisk = followCaseInsensitive(QString(), parts, &ok);
            if (!ok)
                return r;
            path = onDisk;
            r.path = path;
            target = QUrl::fromLocalFile(path);
        }
    }
    r.ok = launcher().openUrl(target);
    return r;
}

} // namespace suite
