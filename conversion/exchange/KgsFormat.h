#pragma once
// The KGS trace formats and their conversions to and from SU, on streams.
//
// KGS integer file (.EVD): no file header; traces one after another, each a
// 240-byte header of 120 signed 16-bit little-endian words followed by ns
// signed 16-bit little-endian samples. ns is the word at byte 114 of the first
// trace and holds for every trace.
//
// KGS floating file (.DAT, "KGS-FPT"): the same headers followed by ns 32-bit
// IEEE little-endian floats, so a trace is as long as an SU trace. The files
// this program writes carry 21930 (hex 55AA) at byte 118.
//
// The trace count of both is the file length / trace length. A file that
// does not hold a whole number of traces is refused, naming the trace it ends
// in: converting it would give a last trace with made-up samples.
//
// Every read is bounds-checked; nothing here touches a file by name or shows
// anything: the conversions read one device and write another.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QIODevice;

namespace conv::kgs {

constexpr int kHeaderBytes = 240;
// 4 ns + 240 must fit a signed 16-bit value.
constexpr int kMaxIntegerNs = 8131;
constexpr qint16 kFloatMarker = 21930;
// The position written into byte 26 of a KGS floating header is 16-bit.
constexpr qint64 kMaxKgsTraces = 32767;

// How a file is cut into traces.
struct Layout {
    int ns = 0;              // samples per trace
    qint64 traceBytes = 0;   // header + samples
    qint64 traceCount = 0;
    qint16 channels = 0;     // KGS integer: the word at byte 16 of the first trace
};

// Progress: trace i of n (called with i = 1 .. n, not necessarily every one).
using Progress = std::function<void(qint64 i, qint64 n)>;

// --- KGS integer -----------------------------------------------------------

// The layout of a KGS integer file from its first bytes (at least 116) and its
// length. std::nullopt with *error when ns is outside 1 .. 8131, the file
// holds no trace or ends inside one.
std::optional<Layout> integerLayout(const QByteArray& head, qint64 fileSize, QString* error);

// The SU header of one KGS integer header (240 bytes); ns is written as `ns`.
QByteArray integerHeaderToSu(const QByteArray& kgsHeader, int ns, qint32 sourceDepth);

// KGS integer traces of `in` (positioned at its start) to SU traces on `out`.
bool integerToSu(QIODevice& in, QIODevice& out, const Layout& layout, qint32 sourceDepth,
                 const Progress& progress, QString* error);

// --- KGS floating ----------------------------------------------------------

// The layout of a KGS floating (or SU) file: ns of the first trace, 0 taken
// as 1024. std::nullopt with *error for a negative ns, a file shorter than
// the ns word, one that holds no trace or one that ends inside a trace.
std::optional<Layout> floatLayout(const QByteArray& head, qint64 fileSize, QString* error);

// The SU header of one KGS floating header (240 bytes).
QByteArray floatHeaderToSu(const QByteArray& kgsHeader, int ns, qint32 sourceDepth);

// KGS floating traces to SU traces: samples as they are, headers rewritten.
bool floatToSu(QIODevice& in, QIODevice& out, const Layout& layout, qint32 sourceDepth,
               const Progress& progress, QString* error);

// --- SU to KGS floating ----------------------------------------------------

// The answers the SU header does not hold.
struct Answers {
    qint16 dataType = 0;      // byte 0: 0 raw field, 1 CDP gather, 2 CDP stacked, ...
    qint16 recordWord = 12;   // byte 4
    qint16 traceWord = 0;     // byte 6
    qint16 direction = 1;     // byte 8: 1 ascending, -1 descending
};

// The KGS floating header of one SU header, trace `position` (from 1);
// std::nullopt with *error naming the word and its value when a value does
// not fit a 16-bit word.
std::optional<QByteArray> suHeaderToFloat(const QByteArray& suHeader, const Answers& answers,
                                          qint16 channels, qint64 position, QString* error);

// Checks every trace header of `in` first (a value that does not fit, more
// than 32767 traces: *error names the trace and nothing is written), then
// writes the KGS floating traces on `out`. `in` must be seekable.
bool suToFloat(QIODevice& in, QIODevice& out, const Layout& layout, const Answers& answers,
               qint16 channels, const Progress& progress, QString* error);

} // namespace conv::kgs
