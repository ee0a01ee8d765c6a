#pragma once
// The 86 trace-header words of the header editor: where each lies, how its
// value is read, shown, converted and written. The table itself is the suite's
// header-word table (suite::suHeaderWords()); word number w is its entry w - 1.
//
// A word at byte b of trace t (counted from 1) lies at file offset
// (t - 1) * (240 + 4 * ns) + b, with ns the first trace's ns taken when the
// file was chosen. Every 16-bit word is signed (a stored 40000 reads -25536).

#include "common/SuFile.h"

#include <QString>

#include <array>
#include <optional>

namespace tlx {

constexpr int Header_Word_Count = suite::SuHeaderWordCount;  // 86

// Word number 1 to 86 -> caption, byte, type; nullptr outside 1 to 86.
const suite::SuHeaderWord* Header_Word_Table(int word);

// One stored value with its type; integer words hold whole numbers.
struct HeaderValue {
    suite::WordType type = suite::WordType::Int32;
    double value = 0;
};
// Indexed by word number 1 to 86 (element 0 unused); nothing = not read.
using HeaderTraceWords = std::array<std::optional<HeaderValue>, Header_Word_Count + 1>;

// File offset of word `word` of trace `trace`.
qint64 headerWordOffset(qint64 trace, qint64 ns, int word);

// Reads the 86 words of one trace from an open file. Words whose bytes lie
// past the end of the file stay empty; then false with *error naming the file
// and the trace (a cut file). Nothing is read past the end.
bool readHeaderTrace(suite::SuFile& file, qint64 trace, qint64 ns, HeaderTraceWords& out,
                     QString* error = nullptr);

// Converts v to the word's type and writes only those 2 or 4 bytes into trace
// `trace` of the file at `path`. Refused (false, *error set, file unchanged)
// when the word number is outside 1 to 86, the value does not fit the type,
// the file is missing, its first trace no longer has
// the ns the caller took, the trace lies outside 1 to min(traceCount, ntr),
// or ns is negative and the trace is not the first
// or past the end of the file.
bool writeHeaderWord(const QString& path, qint64 trace, qint64 ns, qint64 ntr, int word,
                     double v, QString* error = nullptr);

// The grid's text of a stored value: integers in decimal, floats with at most
// 7 significant digits ("." as point), nothing -> empty text.
QString headerValueText(const std::optional<HeaderValue>& value);

// The value of a cell text: its leading number, 0 when it has none.
double headerTextValue(const QString& text);

} // namespace tlx
