#pragma once
// First-break pick editing: the first-break word (16-bit at byte 222, tenths
// of a millisecond, 0 for no pick) of every trace of an SU file is edited in
// place: picks below a time limit removed, all picks scaled, or all shifted.
// Also the shared writer of first-break words (the Rayfract table marks dead
// traces with it).

#include "conversion/hub/GlobalState.h"

#include <QString>

#include <utility>
#include <vector>

namespace conv::fbp {

enum class Choice {
    None,          // any answer but "1", "2", "3": nothing changes
    RemoveBelow,   // "1": words below the limit (ms) become 0
    Scale,         // "2": words times the factor
    Shift,         // "3": words plus the time (ms)
};

// The answer to the choice box, compared exactly with "1", "2" and "3".
Choice choiceFrom(const QString& answer);
// The choice box's prompt, one line per digit.
QString choicePrompt();
// The value box's prompt for a choice; for None the choice prompt again.
QString valuePrompt(Choice choice);

// The new word for a word w and a value:
//   RemoveBelow  0 when w / 10 < value, else w
//   Scale        value x w rounded (halves to even)
//   Shift        w + 10 x value rounded (halves to even)
// A scaled or shifted result outside the 16-bit range keeps w; then a
// negative result becomes 0. Words of 0 and -1 are treated like any other.
qint16 editWord(Choice choice, double value, qint16 w);

// New first-break words by trace (1-based), in increasing trace order.
using WordChanges = std::vector<std::pair<qint64, qint16>>;

struct EditResult {
    bool ok = false;
    QString error;        // names the file (and the trace)
    qint64 traces = 0;    // whole traces looked at
    qint64 changed = 0;   // words written
};

// Writes the words through suite::rewriteHeaders (a plausible file of whole
// traces, replaced only when complete). No changes: the file is not touched.
EditResult writeFirstBreaks(const QString& path, const WordChanges& changes);

// The whole edit of a plausible SU file of whole traces: every first-break
// word edited in one pass through suite::rewriteHeaders (the file replaced
// only when complete). Choice::None touches nothing. Sets SU_ns, SU_ntr and
// SU_Trace_Pos (the last trace).
EditResult editPicks(Global_State& g, const QString& path, Choice choice, double value);

} // namespace conv::fbp
