#pragma once
// Copies of whole traces of an SU file into a new SU file: the traces flagged
// in a yes/no list (the Extract window) or a range from a first to a last
// trace (the trace-range window). Records are copied unaltered, in file order,
// in long runs; the output is written to a temporary file beside it that
// replaces it only when the copy succeeded.

#include "conversion/sutools/ToolChecks.h"

#include <QString>

#include <optional>
#include <vector>

namespace sutools {

// The yes/no list of the Extract window: one flag per trace (row k - 1 is
// trace k).
class TraceSelection {
public:
    void reset(qint64 count) { flags_.assign(size_t(qMax<qint64>(0, count)), 0); }
    qint64 count() const { return qint64(flags_.size()); }
    bool isSet(qint64 row) const { return row >= 0 && row < count() && flags_[size_t(row)]; }
    void set(qint64 row, bool yes) { if (row >= 0 && row < count()) flags_[size_t(row)] = yes ? 1 : 0; }
    void toggle(qint64 row) { set(row, !isSet(row)); }
    qint64 selected() const;
    const std::vector<char>& flags() const { return flags_; }

    // Marks the series first, first + step, ... : every flag is cleared, then
    // the members inside 1 .. count are set. A step below 1 changes nothing
    // and returns false (the series would not end).
    bool regrid(qint64 first, qint64 step);

private:
    std::vector<char> flags_;
};

// The leading whole number of a box's text, rounded half to even (0 when it
// holds none; clamped to the 64-bit range).
qint64 boxWholeNumber(const QString& text);

struct CopyResult {
    bool ok = false;
    QString error;
    int ns = 0;
    qint64 traceCount = 0;    // traces of the input
    qint64 copied = 0;        // traces written
    qint64 outputBytes = 0;   // length of the output
};

// The sampling and trace count of an input, as the windows show them; the
// error names the file when it cannot be read.
struct SuSize {
    int ns = 0;
    int dt = 0;
    qint64 traces = 0;   // length / (240 + 4 ns), rounded
};
std::optional<SuSize> readSuSize(const QString& path, QString* error = nullptr);

// The flagged traces of `input` into `output`. Refused (nothing written)
// when the input is missing or implausible, the output names the input, or
// the input's trace count differs from the list's.
CopyResult copyFlaggedTraces(const QString& input, const QString& output, const std::vector<char>& flags,
                             const Progress& progress = {});

// Traces first .. last of `input` into `output`; first > last writes an empty
// output. Refused when the input is missing or implausible, the output names
// the input, or a non-empty range reaches outside 1 .. trace count.
CopyResult copyTraceRange(const QString& input, const QString& output, qint64 first, qint64 last,
                          const Progress& progress = {});

} // namespace sutools
