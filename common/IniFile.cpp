/*
 * Reads and writes INI settings files line by line, keeping every line's text and line ending so
 * that a save reproduces everything it did not change. parse turns the file's bytes into a list of
 * lines, noting the encoding, any UTF-8 byte-order mark and the first line ending; serialize turns
 * them back into bytes. Lookups scan that list with the line classifiers in the anonymous
 * namespace, where a section runs from its header to the next header. writeString reloads from
 * disk, edits one line or inserts lines, may switch the encoding to UTF-8, and saves through
 * replaceFileWith.
 */
#include "common/IniFile.h"

#include "common/NumberText.h"
#include "common/ReplacementFile.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace suite {

// ---------------------------------------------------------------- settings folder

QString settingsFolder()
{
    QString dir = qEnvironmentVariable("TELLURIX_CONFIG_DIR");
    if (dir.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
        // A relative XDG_CONFIG_HOME is treated like an unset one.
        if (base.isEmpty() || QDir::isRelativePath(base))
            base = QDir::homePath() + QStringLiteral("/.config");
        dir = base + QStringLiteral("/tellurix");
    }
    QDir().mkpath(dir);
    return QDir::cleanPath(dir);
}

QString settingsFile(const QString& name)
{
    const QString folder = settingsFolder();
    const QDir dir(folder);
    // The exact spelling is tried first, so the directory is only listed when it is missing.
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    // Sorted by name, so when several case variants exist the first in QDir's name order wins.
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return dir.filePath(name);
}

// ---------------------------------------------------------------- line kinds

namespace {

// Leading blanks and tabs are skipped; an empty or blank line is not a comment.
bool isComment(const QString& line)
{
    for (QChar c : line) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        return c == QLatin1Char(';');
    }
    return false;
}

// The name of a section header line, or a null string for other lines.
QString sectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    // Without ']' the rest of the line is the name; text after ']' is ignored.
    const QString name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    // An empty name stays non-null, so "[]" still counts as a header and ends the section before
    // it.
    return name.trimmed().isNull() ? QStringLiteral("") : name.trimmed();
}

// Key and raw value of a key line; false for lines that are not key lines.
bool splitKey(const QString& line, QString* key, QString* value)
{
    // Headers and comments are ruled out first, so "[a=b]" and ";x=1" are not key lines.
    if (isComment(line) || !sectionName(line).isNull())
        return false;
    // The first '=' splits, so a value may itself contain '='.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    if (key)
        *key = line.left(eq).trimmed();
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

QString unquote(const QString& v)
{
    // A lone quote character is kept; "'a\"" is left as it is because the ends differ.
    if (v.size() >= 2) {
        const QChar f = v.front();
        if ((f == QLatin1Char('"') || f == QLatin1Char('\'')) && v.back() == f)
            return v.mid(1, v.size() - 2);
    }
    return v;
}

} // namespace

// ---------------------------------------------------------------- IniFile

IniFile::IniFile(const QString& path) : path_(path)
{
    reload();
}

void IniFile::reload()
{
    QFile f(path_);
    // An unreadable file reads as empty, like a missing one.
    if (f.open(QIODevice::ReadOnly))
        parse(f.readAll());
    else
        parse(QByteArray());
}

void IniFile::parse(const QByteArray& bytes)
{
    lines_.clear();
    bom_.clear();
    // Stays CR LF when the file has no line end at all.
    eol_ = "\r\n";
    TextEncoding enc = TextEncoding::Utf8;
    const QString text = decodeText(bytes, &enc);
    latin_ = enc == TextEncoding::Windows1252;
    if (!latin_ && bytes.startsWith("\xEF\xBB\xBF"))
        bom_ = QByteArray("\xEF\xBB\xBF");

    bool eolSeen = false;
    qsizetype start = 0;
    // A final '\n' adds no empty line: "a=1\n" gives one line with eol "\n", "a=1" one line with
    // empty eol.
    while (start < text.size()) {
        const qsizetype nl = text.indexOf(QLatin1Char('\n'), start);
        Line line;
        if (nl < 0) {
            line.text = text.mid(start);
            start = text.size();
        } else {
            line.text = text.mid(start, nl - start);
            line.eol = "\n";
            // Only a CR right before the LF belongs to the ending; other CRs stay in the text.
            if (line.text.endsWith(QLatin1Char('\r'))) {
                line.text.chop(1);
                line.eol = "\r\n";
            }
            start = nl + 1;
            // The first line ending found is used for every line added later.
            if (!eolSeen) {
                eol_ = line.eol;
                eolSeen = true;
            }
        }
        lines_.push_back(line);
    }
}

QByteArray IniFile::serialize() const
{
    QString text;
    for (const Line& l : lines_) {
        text += l.text;
        // Each line gets back its own ending, so mixed endings survive a save.
        text += QString::fromLatin1(l.eol);
    }
    // Windows-1252 files are written without a byte-order mark.
    if (latin_)
        return encodeWindows1252(text);
    return bom_ + text.toUtf8();
}

int IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < lines_.size(); ++i) {
        // The first matching header wins; a later header with the same name starts a separate
        // section that lookups never enter.
        const QString name = sectionName(lines_[i].text);
        if (!name.isNull() && name.compare(section.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int headerLine) const
{
    for (int i = headerLine + 1; i < lines_.size(); ++i)
        if (!sectionName(lines_[i].text).isNull())
            return i;
    return int(lines_.size());
}

int IniFile::findKey(int headerLine, const QString& key) const
{
    const int end = sectionEnd(headerLine);
    const QString want = key.trimmed();
    for (int i = headerLine + 1; i < end; ++i) {
        QString k;
        if (splitKey(lines_[i].text, &k, nullptr) && k.compare(want, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue,
                            int maxLength) const
{
    QString value = defaultValue;
    const int h = findSection(section);
    if (h >= 0) {
        const int k = findKey(h, key);
        if (k >= 0) {
            // The key line is known to split here; the value is trimmed and then unquoted, so `
            // "a b"  ` gives `a b`.
            splitKey(lines_[k].text, nullptr, &value);
            value = unquote(value);
        }
    }
    // The cut applies to the default as well: maxLength 3 turns "abcdef" into "abc".
    if (maxLength >= 0 && value.size() > maxLength)
        value.truncate(maxLength);
    return value;
}

double IniFile::readNumber(const QString& section, const QString& key, double defaultValue) const
{
    // A missing key gives the default, but a present value without a number reads 0.
    if (!contains(section, key))
        return defaultValue;
    return suite::readNumber(readString(section, key));
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    const int h = findSection(section);
    return h >= 0 && findKey(h, key) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Line& l : lines_) {
        const QString name = sectionName(l.text);
        // Duplicates are dropped ignoring case; the first spelling is kept.
        if (!name.isNull() && !out.contains(name, Qt::CaseInsensitive))
            out << name;
    }
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    const int h = findSection(section);
    if (h < 0)
        return out;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i) {
        QString k;
        if (splitKey(lines_[i].text, &k, nullptr) && !out.contains(k, Qt::CaseInsensitive))
            out << k;
    }
    return out;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value,
                          QString* error)
{
    auto refuse = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("%1: [%2] %3 not written: %4").arg(path_, section, key, why);
        return false;
    };
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    // Anything that would change the structure of the file is refused.
    if (sec.isEmpty() || sec.contains(QLatin1Char(']')) || sec.contains(QLatin1Char('\n'))
        || sec.contains(QLatin1Char('\r')))
        return refuse(QStringLiteral("bad section name"));
    // A key starting with ';' would read back as a comment, one starting with '[' as a header, and
    // an '=' would move the split.
    if (k.isEmpty() || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char(';'))
        || k.startsWith(QLatin1Char('[')) || k.contains(QLatin1Char('\n'))
        || k.contains(QLatin1Char('\r')))
        return refuse(QStringLiteral("bad key name"));
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return refuse(QStringLiteral("the value holds a line break"));

    // Others may have changed the file since it was loaded.
    if (QFileInfo::exists(path_)) {
        QFile f(path_);
        if (!f.open(QIODevice::ReadOnly))
            return refuse(f.errorString());
        // lines_ is replaced by the disk's content, so this object also picks up others' edits; if
        // the read fails, nothing is written.
        parse(f.readAll());
    } else {
        parse(QByteArray());
    }

    auto endLastLine = [&] {
        // Gives the last line an ending so that appended text does not join onto it.
        if (!lines_.isEmpty() && lines_.last().eol.isEmpty())
            lines_.last().eol = eol_;
    };

    const int h = findSection(sec);
    if (h < 0) {
        endLastLine();
        lines_.push_back({QLatin1Char('[') + sec + QLatin1Char(']'), eol_});
        lines_.push_back({k + QLatin1Char('=') + value, eol_});
    } else if (const int at = findKey(h, k); at >= 0) {
        // keep the key's spelling and the spacing around '='
        QString& text = lines_[at].text;
        // Cuts just past the '=' and the blanks after it: "Name = old" with value "new" becomes
        // "Name = new".
        qsizetype cut = text.indexOf(QLatin1Char('=')) + 1;
        while (cut < text.size() && (text[cut] == QLatin1Char(' ') || text[cut] == QLatin1Char('\t')))
            ++cut;
        text = text.left(cut) + value;
    } else {
        // The new key goes after the section's last key line, so trailing blank lines and comments
        // stay below it; with no keys it goes right after the header.
        int pos = h + 1;
        const int end = sectionEnd(h);
        for (int i = h + 1; i < end; ++i)
            if (splitKey(lines_[i].text, nullptr, nullptr))
                pos = i + 1;
        if (pos == lines_.size())
            endLastLine();
        else if (lines_[pos - 1].eol.isEmpty())
            lines_[pos - 1].eol = eol_;
        // The value is written without quotes, so a value that itself starts and ends with the
        // same quote reads back without them.
        lines_.insert(pos, Line{k + QLatin1Char('=') + value, eol_});
    }

    if (latin_) {
        bool ok = true;
        QString all;
        for (const Line& l : lines_)
            all += l.text;
        encodeWindows1252(all, &ok);
        // A character outside Windows-1252, or Windows-1252 bytes that would
        // read back as UTF-8 (the bytes that were not UTF-8 went with the old
        // value): the file becomes UTF-8, with the same text.
        TextEncoding reads = TextEncoding::Windows1252;
        // The whole file is checked, because Windows-1252 bytes can happen to form valid UTF-8 and
        // would then be read as UTF-8.
        if (ok)
            decodeText(serialize(), &reads);
        if (!ok || reads == TextEncoding::Utf8)
            latin_ = false;
    }

    QString why;
    // lines_ already holds the new value even when saving fails, so later reads on this object see
    // it though the disk does not.
    if (!replaceFileWith(path_, serialize(), &why)) {
        if (error)
            *error = QStringLiteral("[%1] %2 not written: %3").arg(section, key, why);
        return false;
    }
    return true;
}

} // namespace suite
