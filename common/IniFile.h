#pragma once
// INI files with the Windows private-profile rules (not QSettings):
// - sections and keys are found ignoring letter case; the first match wins;
// - the value is the text after the first '=', trimmed; one pair of matching
//   enclosing quotes ('...' or "...") is removed; no escapes: backslashes,
//   commas and semicolons inside a value are kept as they are;
// - ';' starts a comment only at the start of a line;
// - writing one key rewrites only that line (or adds the key at the end of its
//   section, or a new section at the end of the file) and keeps every other
//   byte: comments, blank lines, order, unknown sections and the line ends.
// Files are read as UTF-8, or Windows-1252 when not valid UTF-8, and saved in
// the encoding they had, through a temporary file renamed over the original.
//
//   suite::IniFile ini(suite::settingsFile("Tellurix.INI"));
//   QString folder = ini.readString("Tellurix", "Data_Folder", "");
//   ini.writeString("Tellurix", "Data_Folder", folder);

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace suite {

// The settings folder ("the Windows folder" of bare INI names):
// $TELLURIX_CONFIG_DIR when set, else $XDG_CONFIG_HOME/tellurix (default
// ~/.config/tellurix). Created when missing.
QString settingsFolder();

// The path of a settings file in that folder: an existing file whose name
// matches `name` ignoring letter case, else the folder plus `name` as spelled.
QString settingsFile(const QString& name);

class IniFile {
public:
    // Loads the file at once (a missing file reads as empty).
    explicit IniFile(const QString& path);

    QString path() const { return path_; }

    // Reads the file again from disk.
    void reload();

    // The value of `key` in `section`, or `defaultValue` when either is missing.
    // maxLength >= 0 cuts the value to at most that many characters (the
    // buffer-size limit of the original callers).
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString(), int maxLength = -1) const;
    // The leading number of the value as the number-reading rule takes it
    // (0 when none); `defaultValue` when the key is missing.
    double readNumber(const QString& section, const QString& key, double defaultValue = 0) const;
    bool contains(const QString& section, const QString& key) const;
    // The section names, and the key names of one section, in file order.
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Sets one key and saves the file at once. The file is read again from disk
    // first, so edits by others since the load are kept. False with *error when
    // the file cannot be written (the file on disk is then unchanged).
    bool writeString(const QString& section, const QString& key, const QString& value,
                     QString* error = nullptr);

private:
    struct Line {
        QString text;      // without its line end
        QByteArray eol;    // "\r\n", "\n" or empty for a last line without one
    };
    void parse(const QByteArray& bytes);
    QByteArray serialize() const;
    int findSection(const QString& section) const;             // index of its header line, -1
    int sectionEnd(int headerLine) const;                      // index after the section's last line
    int findKey(int headerLine, const QString& key) const;     // index of the key line, -1

    QString path_;
    QVector<Line> lines_;
    QByteArray bom_;
    QByteArray eol_ = "\r\n";   // the line end for new lines
    bool latin_ = false;        // the file is Windows-1252
};

} // namespace suite
