#pragma once
// SU2 files: SU traces with 16-bit samples. Each trace is the 240-byte SU
// trace header of the source trace, byte for byte (ns at byte 114 and dt at
// byte 116 keep their meaning; nothing marks the file as compressed), then ns
// signed 16-bit integers, each the source sample times the compression factor
// rounded to the nearest integer (halves to even). Little-endian, no file
// header; the factor is not stored and decompression does not divide it out.

#include "conversion/hub/GlobalState.h"

#include <QString>

#include <optional>
#include <vector>

namespace conv::su2 {

// x.SU -> x.SU2, x.sgy -> x.sSU2 (the name less its last 2 characters, + "SU2").
QString compressedName(const QString& path);
// x.SU2 -> x.SU (the name less its last 3 characters, + "SU").
QString decompressedName(const QString& path);

// ns and dt of the first trace (ns 0 taken as 1024), the file length and the
// trace count: length / (240 + sampleBytes x ns), rounded (halves to even).
struct Sampling {
    int ns = 0;
    int dt = 0;            // as stored (0 stays 0)
    qint64 bytes = 0;
    qint64 traces = 0;
    int sampleBytes = 4;
    qint64 traceLength() const { return 240 + qint64(sampleBytes) * ns; }
};
// std::nullopt with `error` naming the file when it cannot be read that far,
// ns is negative, or it holds no trace.
std::optional<Sampling> readSampling(const QString& path, int sampleBytes, QString& error);

// The traces the peak scan reads: 1, 1 + s, 1 + 2s ... up to `count`, with
// s = 10 below 100 traces, 50 below 1000, else 500.
std::vector<qint64> scanTraces(qint64 count);

// The greatest positive sample of the scanned traces (0 when none is
// positive). std::nullopt with `error` (file and trace) when one cannot be read.
// `lastOffset` receives the byte offset of the last trace read.
std::optional<double> scanPeak(const QString& path, const Sampling& s, QString& error, qint64* lastOffset = nullptr);

// 10000 / peak rounded (halves to even); 0 when the peak is 0 or the
// quotient is outside the 16-bit range.
qint16 proposedFactor(double peak);

// The factor an answer gives: its leading number rounded (halves to even);
// outside the 16-bit range the proposal; then 0 (also from an empty answer, a
// text without a number, or Cancel) becomes 1.
qint16 factorFromAnswer(const std::optional<QString>& answer, qint16 proposal);

// One sample scaled to 16 bits: factor x sample (exact in double precision)
// rounded, halves to even. A value outside the 16-bit range is saturated
// (NaN gives 0); `saturated` is then set.
qint16 scaleSample(qint16 factor, float sample, bool& saturated);

struct Result {
    bool ok = false;
    QString error;           // names the file and the trace
    qint64 traces = 0;
    qint64 saturated = 0;    // samples saturated (compression)
    qint64 outputBytes = 0;
};

// Writes the SU2 file of `input` (sampling `s`, 4-byte samples) into
// `output`, through a temporary file that replaces it only when complete.
// Leaves in `g`: SU_Trace_Pos (offset of the last trace read), Header_Bytes,
// Trace_Float and Trace_Int16 (that trace).
Result compress(Global_State& g, const QString& input, const QString& output, const Sampling& s, qint16 factor);

// Writes the SU file of the SU2 file `input` (sampling `s`, 2-byte samples):
// each 16-bit value becomes a float of the same value; headers unchanged.
// Leaves SU_Trace_Pos, Header_Bytes, Trace_Int16 and Trace_Float in `g`.
Result decompress(Global_State& g, const QString& input, const QString& output, const Sampling& s);

// R = output length / input length cut to two decimals, written as the
// closing message shows it: " .77", " .5", " 0", " 1".
QString ratioText(qint64 outputBytes, qint64 inputBytes);

} // namespace conv::su2
