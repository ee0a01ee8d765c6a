#pragma once
// Small file, key and program helpers shared by the suite's windows.

#include <QString>

#include <functional>

class QIODevice;
#include <QtGlobal>

class QKeyEvent;
class QObject;

namespace suite {

class Prompts;

// 1 when `path` names an existing regular file (a link to one counts), else 0.
// The test is literal: folders, missing paths and patterns such as "*.SU"
// (which a cancelled file dialog leaves behind) give 0.
// Reads up to count bytes into dst, as many read calls as it takes; fewer
// only at the end of the data or on a read error. Gives the bytes read.
qint64 readUpTo(QIODevice& in, char* dst, qint64 count);

int FileExists(const QString& path);

// True when two paths name the same file: links and relative parts resolved,
// also for a file that does not exist yet (through its folder). An empty path
// names no file.
bool sameFile(const QString& a, const QString& b);

// How FileExists reads its path.
//   Literal: as above. Use it before opening, deleting or overwriting a file.
//   Pattern: the conversion utility's test, for a caller that only asks
//            whether something is there: a file-name part with '*' or '?'
//            counts when a file of the folder matches it (letter case
//            ignored: "d/*.su" finds "d/x.SU"); folders and hidden files
//            (names starting with '.') count as absent, also when named
//            literally; an empty path, wildcards in the folder part and a
//            failing look-up give 0.
enum class FileMatch { Literal, Pattern };
int FileExists(const QString& path, FileMatch match);

// The folder of an existing file: when FileExists(path, Pattern) gives 0,
// `folder` keeps its value; otherwise it becomes `path` up to and including
// its last '/' (its first two characters when it holds none), with doubled
// slashes made single. A folder holding a blank is returned all the same,
// after the box <folder> + " path name contain a space, RASK module cannot
// work properly, you must correct it using WINDOWS tools " (critical icon,
// OK) under `title`.
void Check_Folder_Name(const QString& path, QString& folder, Prompts& prompts,
                       const QString& title);

// Writes the bytes of `first` and then those of `second` into `output`,
// streamed (no whole-file buffers). output == first appends `second` to
// `first` in place; when that fails, `first` is cut back to its old length.
// Another output is written through a temporary file beside it that replaces
// it only on success (so it holds exactly the two inputs). output == second
// is refused. False with a message naming the file in *error on any failure;
// the files are then as they were.
bool Append_Files(const QString& first, const QString& second, const QString& output,
                  QString* error = nullptr);

// The path less the last `count` characters of its file name, followed by
// `suffix` ("d/shot.su", 3, "_ext.su" -> "d/shot_ext.su"; "d/x.sgy", 3,
// "_sub.su" -> "d/x._sub.su"). Only the file name is shortened: a name shorter
// than `count` characters is kept whole, and the folder never changes.
QString replaceTail(const QString& path, int count, const QString& suffix);
inline QString replaceTail3(const QString& path, const QString& suffix) { return replaceTail(path, 3, suffix); }

// The 16-bit value with its two bytes exchanged (0x1234 -> 0x3412, -2 -> -257).
inline qint16 Swap_Bytes16(qint16 value)
{
    const quint16 u = static_cast<quint16>(value);
    return static_cast<qint16>(static_cast<quint16>((u >> 8) | (u << 8)));
}

// Key filter of numeric boxes and grid cells. Returns `key` when its upper-case
// form is among the upper-case `allowed` characters, or when it is backspace (8)
// and `backspace` is true; otherwise sounds the beep through `prompts` and
// returns 0 (the caller drops the key). With a non-empty `title` a refused key
// also shows the box "Only integer value..." (critical icon, OK) with that
// title, as the main program does; with an empty title it only beeps, as the
// conversion utility does.
int Key_Filter(int key, const QString& allowed, bool backspace, Prompts& prompts,
               const QString& title = QString());

// The character code a key press types, as Key_Filter sees it: 8 for
// backspace, 0 for keys that type nothing (arrows, Enter, Tab, Escape, Delete,
// control keys), which pass the filters untouched.
int typedKeyCode(const QKeyEvent* event);

// Passes every key typed into `box` (its typedKeyCode; keys that type nothing
// pass untouched) to `keep`; a key for which `keep` returns false is dropped.
// The filter lives as long as the box.
void filterTypedKeys(QObject* box, std::function<bool(int code)> keep);

// Replaces every occurrence of `find` (case-sensitive) in `text`; the next search
// starts at the match position plus the length of `find`, counted in the changed
// text, so three blanks with "  " -> " " give two blanks and four backslashes
// with "\\" -> "\" give three. When the replacement is longer than `find` the
// next search starts behind the replacement, so the text inserted is never
// searched again (no endless loop). An empty `find` leaves the text unchanged.
void Replace_All(QString& text, const QString& find, const QString& replace);

// The program the desktop opens files with the extension `ext` (no dot, any
// case: "CSV", "pdf") with: the MIME type of "x.<ext>", its default application
// from `xdg-mime query default`, and that application's Exec program resolved
// to a full path when possible (else the .desktop id). Empty when no
// application is registered or a step fails. Creates no files.
QString Find_Associated_Program(const QString& ext);

} // namespace suite
