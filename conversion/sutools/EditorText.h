#pragma once
// The text editor's text rules: the line count, Find from the caret and
// Replace in one pass, and the line ends a file is saved with.

#include <QByteArray>
#include <QString>

namespace sutools {

// The number of the line that holds the end of the text, counted from 1 (a
// final line break starts one more line; an empty text has 1 line).
qint64 lineCount(const QString& text);

// The first exact (case-sensitive) match of `needle` that starts after the
// caret position `caret` (0-based: the search starts at caret + 1), without
// wrapping; -1 when there is none or the needle is empty.
qint64 findAfter(const QString& text, const QString& needle, qint64 caret);

// Every occurrence of `find` replaced by `replacement`, left to right, in the
// text as it stood (inserted text is never searched again); an empty `find`
// changes nothing.
QString replaceEvery(const QString& text, const QString& find, const QString& replacement);

// The line end a file uses: CR LF when it holds one, else LF.
QString lineEndOf(const QByteArray& bytes);

// `text` (line ends '\n') with the given line end.
QString withLineEnds(const QString& text, const QString& lineEnd);

} // namespace sutools
