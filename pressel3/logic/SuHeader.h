#pragma once
// The SU file to print: the values of its first trace header that the
// Parameters window and the drawing need, and the label of the first printed
// trace. Messages and prompts go through suite::Prompts.

#include <QString>

#include <optional>

namespace suite { class Prompts; }

namespace p3 {

struct SuHeaderValues {
    qint32 ns = 0;
    qint16 dt = 0;                 // dt, or d1 x 1000 when dt is 0
    double elevationScale = 1;     // from scalel
    qint32 datum = 0;              // from sdel/gdel, or asked
    qint32 ntr = 0;                // trace count (asked when below half a trace)
    bool countGiven = true;        // false: the count prompt was cancelled
};

// Reads the first trace header of `path`.
// - An unreadable file: " Visual_RASK cannot access to " + path; std::nullopt.
// - Under 240 bytes or ns <= 0: a message naming the file and ns; std::nullopt.
// - A big-endian file (the shared SU probe): a message saying so; std::nullopt.
// - Not a whole number of traces: a warning naming the cut trace and the
//   spare bytes (missing samples of a cut trace read 0 when drawn), then the
//   values.
// - dt, or d1 x 1000 when dt is 0, not positive: a warning that the section
//   cannot be drawn (noIntervalText), then the values.
// - gdel = sdel = 0: "Datum elevation ?" (proposing 0; empty or cancelled: 0).
// - Fewer than half a trace: "Traces number to print ?" (proposing 1) until a
//   number other than 0 is typed; Cancel stops asking (countGiven false).
std::optional<SuHeaderValues> readSuHeaderValues(const QString& path, suite::Prompts& prompts);

// The message for a file the shared SU probe names big-endian; std::nullopt
// for any other file (a file shorter than one trace is printed).
std::optional<QString> refusedSuFile(const QString& path);

// Why a section cannot be drawn without a sample interval.
QString noIntervalText(const QString& path, qint16 dt, float d1);

// The label of trace `trace` (counted from 1): its cdp (byte 20) when `cdp`,
// else its tracl (byte 0). 0 when the trace lies outside the file;
// std::nullopt when the file cannot be read at all or ns is not positive.
std::optional<qint32> readFirstLabel(const QString& path, qint32 ns, qint64 trace, bool cdp);

} // namespace p3
