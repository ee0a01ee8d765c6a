#pragma once
// Vibroseis correlation: the header values proposed for an uncorrelated file
// and the record-by-record run. Each record n (the traces of one fldr) goes
// through one batch of modules: its pilot (tracf 1) and data traces
// (tracf 2 .. G) are cut out, the data traces cross-correlated with the pilot
// (suxcor), samples S .. S + C kept (suwind), delrt set to 0 and tracf
// renumbered 1, 2 ... (sushw). The correlated records are gathered, in record
// order, into the output.

#include "common/BatchRunner.h"
#include "common/BatchScript.h"
#include "conversion/sutools/ToolChecks.h"

#include <QString>

#include <functional>
#include <optional>
#include <set>

namespace sutools {

// What the header reading takes from the first and last trace.
struct VibroseisHeader {
    qint32 firstRecord = 0;   // fldr of the first trace
    qint32 lastRecord = 0;    // fldr of the last trace
    int ns = 0;
    int dt = 0;               // dt, else d1 rounded, at least 1
    qint64 traceCount = 0;
    qint64 lastTraceOffset = 0;
};
std::optional<VibroseisHeader> readVibroseisHeader(const QString& path, QString* error = nullptr);

// The sweep length in samples: sweepMs / dt x 1000, rounded (half to even).
qint64 sweepSamples(double sweepMs, int dt);
// The kept length in samples: keptMs / (dt / 1000), rounded.
qint64 keptSamples(double keptMs, int dt);
constexpr qint64 kMaxSweepSamples = 16000;

// The record numbers (fldr) an SU file holds, read from every trace header.
std::optional<std::set<qint32>> recordNumbers(const QString& path, QString* error = nullptr);

// The batch of record n: the input I, the working folder W (temporary files
// tempo.su, sweep.su, uncorrel.su, korrelated.su), modules from `moduleFolder`.
suite::BatchScript correlationScript(const QString& moduleFolder, const QString& input,
                                     const QString& workFolder, qint32 record, int gather,
                                     qint64 sweep, qint64 kept);

struct CorrelationRun {
    QString input;
    QString output;
    QString moduleFolder;   // the modules (program folder + "/bin")
    QString scriptPath;     // correlation.sh (program folder)
    qint32 first = 1;
    qint32 last = 1;
    int gather = 60;        // G: traces on a gather, pilot included
    qint64 sweep = 0;       // S
    qint64 kept = 0;        // C
};

struct CorrelationResult {
    bool ok = false;
    bool reported = false;  // the batch runner has shown the failure already
    QString error;
    int recordsDone = 0;
    int recordsSkipped = 0;  // records of the range the input does not hold
};

// Refusals before anything runs (missing input, empty output, output naming
// the input, first above last, sweep too long); std::nullopt when it may run.
std::optional<QString> refuseCorrelation(const CorrelationRun& run);

// Hooks of a run: the batch runner (awaited), and a report before each record
// (k counts the records processed, from 1, of `total` the input holds in the
// range) with the script's command lines.
struct CorrelationHooks {
    BatchRun runBatch;
    std::function<void(qint64 k, qint64 total, qint32 record, const QStringList& lines)> onRecord;
    std::function<void(qint32 record, const suite::BatchResult& result)> onBatchEnd;
};

// The run: temporary files in a private folder inside the input's folder
// (removed at the end), records the input lacks skipped without a batch, each
// record's batch awaited and its output checked, the records gathered into a
// temporary file that replaces the output only after the last record. A
// failing record stops the run; the old output is then kept.
CorrelationResult runCorrelation(const CorrelationRun& run, const CorrelationHooks& hooks);

} // namespace sutools
