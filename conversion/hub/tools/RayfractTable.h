#pragma once
// The Rayfract ASC table: first-break picks and station geometry of an SU
// file as the semicolon-separated input table of the Rayfract refraction
// program. A heading line, then one line per exported trace:
//   shot number;shot station;receiver station;first break (s);receiver elevation;shot elevation
// with every blank removed. Stations are the 32-bit words at bytes 228 and
// 232 of the header. CR LF line ends.

#include "conversion/hub/GlobalState.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace conv::rayfract {

// The table's first line, exactly.
QString heading();

// The divisor of the elevation scalar scalel: 0 -> 1, -1 -> 10, -2 -> 100,
// -3 -> 1000, -4 -> 10000; std::nullopt for any other (elevations left empty).
std::optional<double> elevationDivisor(qint16 scalel);

// The first-break field of a word (tenths of a ms) and a shift (ms) in
// seconds: -1 when the word is 0 or less, else word / 10000 + shift / 1000.
double firstBreakSeconds(qint16 word, qint16 shiftMs);

// One table line (CR LF included) from a trace header: `shot` is the shot
// number written (the running record number, or fldr); the first break is 0
// when the two station texts are equal.
QString tableLine(qint32 shot, const QByteArray& header, qint16 shiftMs, std::optional<double> divisor);

struct Options {
    qint64 step = 1;         // every step-th record
    qint16 shiftMs = 0;      // added to every pick
    bool renumber = false;   // shot number = running record number, else fldr
    qint16 channels = 0;     // traces per record (>= 1)
};

struct Result {
    bool ok = false;
    QString error;           // names the file and the trace
    qint64 lines = 0;        // trace lines written
    qint64 records = 0;      // records exported
    qint64 marked = 0;       // dead traces given the first break -1 in the SU file
};

// Writes the table of `suPath` into `output`: records r = 0, step, 2 step ...
// below R = traces / channels (rounded, halves to even), traces past the end
// of the file skipped; the elevation scalar is read from trace 1. Every
// exported trace whose trid is above 1 gets the first-break word -1 in the SU
// file (through suite::rewriteHeaders; the file is not touched when none
// changes). The table replaces `output` only when it and the SU file's marks
// are written. Sets SU_ns, SU_ntr and SU_Trace_Pos in `g`.
Result writeTable(Global_State& g, const QString& suPath, const QString& output, const Options& options);

} // namespace conv::rayfract
