#pragma once
// Small file, key and program helpers shared by the suite's windows.

#include <QString>

class QKeyEvent;

namespace suite {

class Prompts;

// 1 when `path` names an existing regular file (a link to one counts), else 0.
// The test is literal: folders, missing paths and patterns such as "*.SU"
// (which a cancelled file dialog leaves behind) give 0.
int FileExists(const QString& path);

// True when two paths name the same file: links and relative parts resolved,
// also for a file that does not exist yet (through its folder). An empty path
// names no file.
bool sameFile(const QString& a, const QString& b);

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
