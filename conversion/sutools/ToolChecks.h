#pragma once
// Checks the SU file tools make before they touch a file, and the checks of a
// module's output after a batch, with the messages they show.

#include "common/BatchRunner.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace suite {
class BatchScript;
class SuFile;
} // namespace suite

namespace sutools {

// A progress report: done out of total (called now and then, not per byte).
using Progress = std::function<void(qint64 done, qint64 total)>;

// "<path> does not exists !" when the path names no file (an empty path
// included); std::nullopt when it does.
std::optional<QString> missingInput(const QString& path);

// Opens an existing SU file to read its headers: false, with the message in
// *error, when the path names no file, the file cannot be read that far,
// (with `needSamples`) ns of the first trace is below 1, or the shared SU
// probe refuses it (not one whole trace, big-endian; dt is not asked for).
bool openSuInput(const QString& path, suite::SuFile& f, QString* error, bool needSamples = true);

// The refusals every run starts with: a missing input, an empty output box,
// an output naming the input ("Same Input / Output").
std::optional<QString> refuseInputOutput(const QString& input, const QString& output);

// True when the output names one of the inputs (links, relative parts and
// other spellings resolved).
bool namesAnInput(const QString& output, const QStringList& inputs);

// A module's SU output: present, ns >= 1 and a whole number of traces of that
// length (at least `minTraces`). std::nullopt when sound, else why not.
std::optional<QString> checkWholeTraces(const QString& path, qint64 minTraces = 1);

// One module step of a run: the script written to `scriptPath`, run and
// awaited through `run`, its output `result` checked for at least `minTraces`
// whole traces. `reported` tells that the runner has shown a failure already.
struct ModuleStep {
    bool ok = false;
    bool ran = false;        // the script was written and run
    bool reported = false;
    QString error;
    suite::BatchResult batch;
};
using BatchRun = std::function<suite::BatchResult(const QString& scriptPath)>;
ModuleStep runModuleStep(const suite::BatchScript& script, const QString& scriptPath, const BatchRun& run,
                         const QString& result, qint64 minTraces = 1);

// The trace count of a sound SU output (checkWholeTraces passed), else 0.
qint64 wholeTraceCount(const QString& path);

} // namespace sutools
