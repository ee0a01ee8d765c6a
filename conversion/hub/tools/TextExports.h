#pragma once
// SU samples as text, and the channel count of an SU file.
//
//   Convert_2_X_Y_Z  x.SU -> x.txt: one print-zone line per sample of each
//                    exported trace: cdp, time (-j x dt / 1000 ms), amplitude
//   su2ascii2        x.SU -> x.01, x.02 ...: one file per trace, one value a
//                    line ("0.00000000E+00")
//   su2Ascii         x.SU -> x.txt: one line per sample, the exported traces
//                    side by side, each value followed by ","
//   Calcul_Channel   the channels per field record, and whether the data
//                    are stacked
//
// Text files end their lines with CR LF.

#include "conversion/hub/GlobalState.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace conv {

class Hub;

// Sets SU_ns and SU_dt from `fichier`, `Traces` to its trace count (length /
// (240 + 4 ns), rounded), `Type_Data` to 2 when an nhs of 2 or more is among
// the first quarter of the traces (then `Channel` 0), else 0 and `Channel` to
// the highest tracf of the run of traces before tracf first falls (0 when
// below 2). SU_Trace_Pos is left at the last trace read. A file that cannot be
// read (or has ns below 1) is named in a message box; false then, with
// Channel and Type_Data 0.
bool Calcul_Channel(Hub& hub, const QString& fichier, qint32& Traces, qint16& Channel, qint16& Type_Data);

void Convert_2_X_Y_Z(Hub& hub);
void su2ascii2(Hub& hub);
void su2Ascii(Hub& hub);

namespace text {

struct ChannelCount {
    int ns = 0;
    int dt = 0;
    qint64 traces = 0;       // rounded trace count
    qint16 channels = 0;
    qint16 type = 0;         // 2: stacked
    qint64 lastOffset = 0;   // byte offset of the last trace read
};
// Calcul_Channel's logic; std::nullopt with `error` naming the file.
std::optional<ChannelCount> countChannels(const QString& path, QString& error);

// A trace range as the exports correct it: swapped when the last is below the
// first, the first at least 1, the last at most `count`.
struct Range {
    qint64 first = 0;
    qint64 last = 0;
    qint64 size() const { return last >= first ? last - first + 1 : 0; }
};
Range correctRange(qint64 first, qint64 last, qint64 count);

// "0.00000000E+00": 0.5 -> "5.00000000E-01".
QString exponentText(float v);
// One Convert_2_X_Y_Z line (CR LF included): cdp, -j x dt / 1000, the sample.
QString xyzLine(qint32 cdp, qint64 j, int dt, float sample);
// The file of the i-th exported trace (1-based) of `count`: the SU path less
// its last 2 characters, then the last digits of 10^w + i, w = 2 digits up to
// 100 traces and as many as needed beyond (x.SU: x.01 ... x.99, x.00; past 100
// traces x.001 ...), so that no two traces share a file.
QString traceFileName(const QString& path, qint64 i, qint64 count);

struct ExportResult {
    bool ok = false;
    QString error;        // names the file and the trace
    QStringList files;    // written
};

// Called now and then during a long export (keeps a window alive).
using Tick = std::function<void()>;

// The three exports of traces `range` of the SU file `path`. Each output is
// written beside its name and replaces it only when complete. They set
// SU_Trace_Pos and Trace_Float (the last trace read) in `g`.
ExportResult writeXyz(Global_State& g, const QString& path, const QString& output, Range range,
                      const Tick& tick = {});
ExportResult writeColumns(Global_State& g, const QString& path, const QString& output, Range range,
                          const Tick& tick = {});
ExportResult writeTraceFiles(Global_State& g, const QString& path, Range range, const Tick& tick = {});

} // namespace text
} // namespace conv
