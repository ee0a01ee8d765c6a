/*
 * Holds file, path, key and program helpers used across the suite. File tests come in a literal
 * form and a pattern form; the pattern form scans one folder with its own wildcard matcher.
 * sameFile compares resolved paths, and Append_Files uses it to choose between appending in place
 * and writing a replacement file. Key filtering turns key events into typed codes through
 * typedKeyCode. Find_Associated_Program asks xdg-mime for a desktop id, then reads that id's
 * .desktop file.
 */
#include "common/FileHelpers.h"

#include "common/Prompts.h"
#include "common/ReplacementFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace suite {

int FileExists(const QString& path)
{
    // An empty path is answered as absent at once, before any QFileInfo look-up.
    if (path.isEmpty())
        return 0;
    const QFileInfo fi(path);
    return fi.isFile() ? 1 : 0;  // follows links; folders and patterns are not files
}

namespace {
// An existing path resolves fully. A missing file resolves through its folder, so "d/../d/new.su"
// and "d/new.su" give the same string. When the folder is missing too, only the "." and ".." parts
// are cleaned.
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

namespace {

bool hasWildcard(const QString& s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

// '*' any run of characters, '?' one character, letter case ignored.
bool wildcardMatch(const QString& pattern, const QString& name)
{
    // Greedy match that backtracks to the last '*': starP is where that star sits in the pattern,
    // and starN is where its run in the name ends. Trace "*.su" on "a.SU": the star is recorded,
    // '.' fails on 'a', the star takes 'a', then ".su" matches ".SU" by case folding.
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size()
            && (pattern[p] == QLatin1Char('?')
                || (pattern[p] != QLatin1Char('*')
                    && pattern[p].toCaseFolded() == name[n].toCaseFolded()))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace

int FileExists(const QString& path, FileMatch match)
{
    if (match == FileMatch::Literal)
        return FileExists(path);
    if (path.isEmpty())
        return 0;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
    // These cases are decided without touching the disk: a path ending in '/' has an empty name.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || hasWildcard(folder))
        return 0;
    if (!hasWildcard(name))
        return QFileInfo(path).isFile() ? 1 : 0;
    // Only this one folder is scanned, not its sub-folders, and the first matching entry ends the
    // scan.
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot);   // no hidden files
    while (it.hasNext()) {
        it.next();
        const QString candidate = it.fileName();
        // Names starting with '.' are skipped here as well, so a hidden file never matches,
        // whatever the iterator lists.
        if (!candidate.startsWith(QLatin1Char('.')) && wildcardMatch(name, candidate))
            return 1;
    }
    return 0;
}

void Check_Folder_Name(const QString& path, QString& folder, Prompts& prompts, const QString& title)
{
    if (FileExists(path, FileMatch::Pattern) == 0)
        return;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // With no slash, the first two characters are kept: "C:x.su" gives "C:".
    folder = slash < 0 ? path.left(2) : path.left(slash + 1);
    Replace_All(folder, QStringLiteral("//"), QStringLiteral("/"));
    if (folder.contains(QLatin1Char(' ')))
        prompts.message(title,
                        folder + QStringLiteral(" path name contain a space, RASK module cannot work "
                                                "properly, you must correct it using WINDOWS tools "),
                        Icon::Critical, Buttons::Ok);
}

namespace {

bool openToRead(QFile& f, QString* error)
{
    // Tested before open, so the message tells a missing file or a folder apart from a file that
    // cannot be opened.
    if (!QFileInfo(f.fileName()).isFile()) {
        if (error)
            *error = QStringLiteral("%1: no such file").arg(f.fileName());
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: cannot open (%2)").arg(f.fileName(), f.errorString());
        return false;
    }
    return true;
}

} // namespace

bool Append_Files(const QString& first, const QString& second, const QString& output, QString* error)
{
    // Refused before anything is opened, since the file being read as `second` would also be the
    // one written.
    if (sameFile(output, second)) {
        if (error)
            *error = QStringLiteral("%1: the output cannot be the file appended").arg(output);
        return false;
    }
    QFile two(second);
    if (!openToRead(two, error))
        return false;

    // In-place append: `first` is opened for appending, and its old size is kept so a failed copy
    // can be undone.
    if (sameFile(output, first)) {
        QFile out(first);
        // Taken before open, because opening for writing creates a missing file; on failure such a
        // file is removed instead of cut back.
        const bool existed = QFileInfo(first).isFile();
        if (!out.open(QIODevice::WriteOnly | QIODevice::Append)) {
            if (error)
                *error = QStringLiteral("%1: cannot write (%2)").arg(first, out.errorString());
            return false;
        }
        const qint64 oldSize = out.size();
        if (copyBytes(two, out, -1, error) && out.flush())
            return true;
        // A message that copyBytes already set is kept; only a failure that left *error empty gets
        // the write error.
        if (error && error->isEmpty())
            *error = QStringLiteral("%1: cannot write (%2)").arg(first, out.errorString());
        // Closed before the resize or remove, so the handle no longer writes to the file being
        // restored.
        out.close();
        if (existed)
            QFile::resize(first, oldSize);
        else
            QFile::remove(first);
        return false;
    }

    QFile one(first);
    if (!openToRead(one, error))
        return false;
    // The && chain stops at the first failing step, so commit is reached only after both inputs
    // were copied.
    ReplacementFile out(output);
    return out.open(error) && copyBytes(one, out.device(), -1, error)
        && copyBytes(two, out.device(), -1, error) && out.commit(error);
}

QString replaceTail(const QString& path, int count, const QString& suffix)
{
    const qsizetype nameLength = QFileInfo(path).fileName().size();
    // Trace "a/ab" with count 3: the name "ab" has 2 characters, so cut is 0 and the result is
    // "a/ab" plus the suffix.
    const qsizetype cut = nameLength >= count ? count : 0;
    return path.left(path.size() - cut) + suffix;
}

int Key_Filter(int key, const QString& allowed, bool backspace, Prompts& prompts, const QString& title)
{
    // Backspace is tested apart from `allowed`, so only the flag lets it through.
    if (key == 8 && backspace)
        return key;
    // Zero, negative and above-16-bit codes cannot form one QChar and fall through to the refusal.
    if (key > 0 && key <= 0xFFFF) {
        // Upper-casing both sides lets `allowed` "0123456789E" accept a typed 'e' (101).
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
        // Trace find "a", replace "aa" on "aa": the first match gives "aaa" and from 2, which
        // skips the inserted pair; the original second 'a' gives "aaaa".
        const qsizetype at = text.indexOf(find, from, Qt::CaseSensitive);
        if (at < 0)
            return;
        text.replace(at, find.size(), replace);
        // the next search starts at the match position plus the length of the
        // searched text, counted in the changed text; never inside a longer
        // replacement, which could otherwise be matched again without end
        from = at + qMax(find.size(), replace.size());
        // A match at the very end leaves from equal to the size, and one more search finds
        // nothing.
        if (from > text.size())
            return;
    }
}

namespace {

// The Exec program of a .desktop file, resolved to a full path; empty when none.
QString execProgram(const QString& desktopFile)
{
    // Only the [Desktop Entry] group counts: every other group header clears inEntry, so Exec=
    // lines of action groups are skipped.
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
        // A quote also marks the word as present, so "" yields an empty word rather than none.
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
    // Trace "env LANG=C -i foo %f": LANG=C holds '=' and -i starts with '-', so both are skipped
    // and "foo" is the program.
    if (w < words.size() && QFileInfo(words[w]).fileName() == QLatin1String("env")) {
        ++w;
        while (w < words.size() && (words[w].contains(QLatin1Char('=')) || words[w].startsWith('-')))
            ++w;
    }
    if (w >= words.size())
        return QString();
    const QString prog = words[w];
    // An absolute program must be an existing file. A bare name is looked up in the executable
    // search path and is empty when not found.
    if (QFileInfo(prog).isAbsolute())
        return QFileInfo(prog).isFile() ? prog : QString();
    return QStandardPaths::findExecutable(prog);
}

} // namespace

QString Find_Associated_Program(const QString& ext)
{
    // "x." plus the extension lets the MIME look-up decide by extension alone; a '/' would turn
    // the text into a path.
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
    // Standard input comes from the null device, so xdg-mime never waits on input.
    proc.setStandardInputFile(QProcess::nullDevice());
    proc.start();
    // Waits are bounded (5 s to start, 10 s to finish); a query that hangs is killed and treated
    // as having no answer.
    if (!proc.waitForStarted(5000))
        return QString();
    if (!proc.waitForFinished(10000)) {
        proc.kill();
        proc.waitForFinished(1000);
        return QString();
    }
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
        return QString();
    // Only the first line of the output is taken as the desktop id.
    const QString id = QString::fromUtf8(proc.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    if (id.isEmpty())
        return QString();

    // the .desktop file: by id, or with the id's dashes as sub-folders (kde-foo.desktop)
    QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    // Every dash is turned into a folder separator: "a-b-c.desktop" is also tried as
    // "a/b/c.desktop".
    if (file.isEmpty() && id.contains(QLatin1Char('-'))) {
        QString sub = id;
        sub.replace(QLatin1Char('-'), QLatin1Char('/'));
        file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, sub);
    }
    const QString program = file.isEmpty() ? QString() : execProgram(file);
    // When no program resolves, the id itself is given, so the caller gets a non-empty answer
    // whenever xdg-mime named an application.
    return program.isEmpty() ? id : program;
}

namespace {

class TypedKeyFilter final : public QObject {
public:
    // Parented to the box, so Qt deletes the filter together with it.
    TypedKeyFilter(QObject* box, std::function<bool(int)> keep) : QObject(box), keep_(std::move(keep)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int code = typedKeyCode(static_cast<QKeyEvent*>(event));
            // Keys that type nothing (code 0) always pass, and returning true consumes the event
            // before the box sees it.
            if (code != 0 && !keep_(code))
                return true;   // dropped
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(int)> keep_;
};

} // namespace

void filterTypedKeys(QObject* box, std::function<bool(int code)> keep)
{
    box->installEventFilter(new TypedKeyFilter(box, std::move(keep)));
}

int typedKeyCode(const QKeyEvent* e)
{
    if (!e)
        return 0;
    // Backspace is tested by key, since its text is a control character that would otherwise give
    // 0.
    if (e->key() == Qt::Key_Backspace)
        return 8;
    const QString text = e->text();
    if (text.isEmpty())
        return 0;
    const int code = text.at(0).unicode();
    // Only the first UTF-16 unit of the text counts. Control characters and DEL (127) give 0.
    return code < 32 || code == 127 ? 0 : code;
}

} // namespace suite

qint64 suite::readUpTo(QIODevice& in, char* dst, qint64 count)
{
    // A single read may return fewer bytes than asked, so the loop asks again. A result of 0 (end)
    // or below 0 (error) stops it and keeps the partial count.
    qint64 got = 0;
    while (got < count) {
        const qint64 r = in.read(dst + got, count - got);
        if (r <= 0)
            break;
        got += r;
    }
    return got;
}
