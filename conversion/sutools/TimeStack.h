#pragma once
// Joining short records into long traces ("Append traces"): the records of an
// SU file (one after another, the same channels and sample count each) are
// joined channel by channel into one long trace per channel, after the last
// samples of every record (the overlap with the next record) were cut off.
// Three module steps, each awaited and checked: suwind cuts every trace to
// tmin=0 tmax=T, susort orders the cut file by tracf then fldr, and per
// channel suwind takes that channel's traces, which the own code joins.

#include "common/BatchRunner.h"
#include "conversion/sutools/ToolChecks.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace sutools {

// What "Input file" reads: sampling, trace count, the first record number and
// the channels (traces before tracf first falls below the highest value met;
// every trace when it never does).
struct StackLayout {
    int ns = 0;
    int dt = 0;
    qint32 firstRecord = 0;
    qint64 traces = 0;
    qint64 channels = 0;
};
std::optional<StackLayout> readStackLayout(const QString& path, QString* error = nullptr);

// The joined trace's limits: 36000 samples or more, and 32768 .. 35999 (ns is
// a signed 16-bit word), stop the run.
constexpr qint64 kStackAskAbove = 36000;
// The message of a joined trace too long for an SU trace, empty when it fits.
QString stackLimitMessage(qint64 samples);

// The batch text of T seconds: a leading blank's place dropped, no zero
// before the point (0.5 -> ".5").
QString stackTimeText(double seconds);

struct StackRun {
    QString input;
    QString output;
    QString moduleFolder;   // the modules (program folder + "/bin")
    QString scriptPath;     // work.sh (program folder)
    int channels = 0;
    int records = 0;
    int ns = 0;
    int dt = 0;             // microseconds
    int overlap = 0;        // samples cut from the end of every record
    qint32 firstRecord = 0;
    int kept() const { return ns - overlap; }
    qint64 joinedSamples() const { return qint64(records) * kept(); }
};

// Refusals before anything runs (missing input, empty output or one naming
// the input, counts below 1, an overlap that keeps no sample).
std::optional<QString> refuseStack(const StackRun& run);

struct StackHooks {
    BatchRun runBatch;
    // After the overlap removal and after the sort (the window's two messages).
    std::function<void(int step)> onStepDone;
    std::function<void(int channel)> onChannel;
};

struct StackResult {
    bool ok = false;
    bool reported = false;   // the batch runner has shown the failure already
    QString error;
};

// The run. Working files live in a private folder beside the input and are
// removed on every end; the output is written to a temporary file and
// replaces the old one only at the end. The sample limits are checked after
// the sort, before the first channel.
StackResult runStack(const StackRun& run, const StackHooks& hooks);

} // namespace sutools
