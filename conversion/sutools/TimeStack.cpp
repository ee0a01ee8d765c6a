#include "conversion/sutools/TimeStack.h"

#include "common/BatchScript.h"
#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/ReplacementFile.h"
#include "common/SuFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace sutools {

std::optional<StackLayout> readStackLayout(const QString& path, QString* error)
{
    suite::SuFile f;
    if (!openSuInput(path, f, error))
        return std::nullopt;
    StackLayout s;
    s.ns = f.ns();
    s.dt = f.dt();
    s.firstRecord = f.readInt32(1, suite::su::Fldr).value_or(0);
    s.traces = f.traceCount();
    const qint64 whole = f.fileSize() / f.traceLength();
    qint64 highest = 0;
    s.channels = whole;
    for (qint64 k = 1; k <= whole; ++k) {
        const auto tracf = f.readInt32(k, suite::su::Tracf);
        if (!tracf)
            break;
        if (*tracf < highest) {
            s.channels = k - 1;
            break;
        }
        highest = *tracf;
    }
    return s;
}

QString stackLimitMessage(qint64 samples)
{
    if (samples >= 36000)
        return QStringLiteral("Impossible > 36000samples!");
    if (samples > 32767)
        return QStringLiteral("Impossible > 32767samples!");
    return QString();
}

QString stackTimeText(double seconds)
{
    QString t = suite::signedNumberText(seconds);
    if (t.startsWith(QLatin1Char(' ')))
        t.remove(0, 1);
    return t;
}

std::optional<QString> refuseStack(const StackRun& run)
{
    if (auto why = refuseInputOutput(run.input, run.output))
        return why;
    if (run.channels < 1 || run.records < 1 || run.ns < 1)
        return QStringLiteral("Channels / record, Number of records and Number of samples / trace must be 1 or more");
    if (run.dt < 1 || run.dt > 32767)
        return QStringLiteral("The sample rate must be from 0.001 to 32.767 ms");
    if (run.kept() < 1 || run.overlap < 0)
        return QStringLiteral("The overlap must be 0 or more and less than the samples per trace");
    return std::nullopt;
}

namespace {

// The long trace of one channel: the input's first header with fldr, tracf
// (16-bit at byte 12), ns and dt set, then the first `kept` samples of each of
// the first `records` traces of the channel file, read at each trace's own ns.
bool joinChannel(const StackRun& run, const QByteArray& firstHeader, const QString& channelFile, int channel,
                 QIODevice& out, QString& error)
{
    QFile in(channelFile);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 cannot be read (%2)").arg(channelFile, in.errorString());
        return false;
    }
    QByteArray header = firstHeader;
    suite::putInt32LE(header, suite::su::Fldr, run.firstRecord);
    suite::putInt16LE(header, suite::su::Tracf, qint16(channel));
    suite::putInt16LE(header, suite::su::Ns, qint16(run.joinedSamples()));
    suite::putInt16LE(header, suite::su::Dt, qint16(run.dt));
    if (out.write(header) != header.size()) {
        error = out.errorString();
        return false;
    }
    const qint64 keptBytes = 4 * qint64(run.kept());
    QByteArray traceHeader(suite::su::HeaderBytes, Qt::Uninitialized);
    QByteArray samples(keptBytes, Qt::Uninitialized);
    qint64 offset = 0;
    for (int r = 1; r <= run.records; ++r) {
        if (!in.seek(offset) || in.read(traceHeader.data(), suite::su::HeaderBytes) != suite::su::HeaderBytes) {
            error = QStringLiteral("Channel %1 has only %2 traces for %3 records: nothing has been written")
                        .arg(channel).arg(r - 1).arg(run.records);
            return false;
        }
        const int ns = suite::getInt16LE(traceHeader, suite::su::Ns);
        if (ns < run.kept() || in.read(samples.data(), keptBytes) != keptBytes) {
            error = QStringLiteral("Channel %1, record %2: the trace holds %3 samples, %4 expected")
                        .arg(channel).arg(r).arg(ns).arg(run.kept());
            return false;
        }
        if (out.write(samples) != keptBytes) {
            error = out.errorString();
            return false;
        }
        offset += suite::suTraceLength(ns);
    }
    return true;
}

} // namespace

StackResult runStack(const StackRun& run, const StackHooks& hooks)
{
    using suite::ModuleCall;
    StackResult r;
    if (auto why = refuseStack(run)) {
        r.error = *why;
        return r;
    }
    QByteArray firstHeader;
    {
        QFile in(run.input);
        if (in.open(QIODevice::ReadOnly))
            firstHeader = in.read(suite::su::HeaderBytes);
        if (firstHeader.size() != suite::su::HeaderBytes) {
            r.error = QStringLiteral("%1 cannot be read").arg(run.input);
            return r;
        }
    }
    const qint64 inputTraces = wholeTraceCount(run.input);
    const QFileInfo in(run.input);
    QTemporaryDir work(in.absolutePath() + QStringLiteral("/.stack-XXXXXX"));
    if (!work.isValid()) {
        r.error = QStringLiteral("Cannot make a working folder in %1 (%2)").arg(in.absolutePath(), work.errorString());
        return r;
    }
    const QString base = work.path() + QLatin1Char('/') + suite::replaceTail3(in.fileName(), QString());
    const QString cut = base + QStringLiteral("_new.su");
    const QString sorted = base + QStringLiteral("_sort.su");
    const QString channelFile = base + QStringLiteral("_temp.su");

    // One batch line in work.sh, run and awaited; its output checked.
    const auto step = [&](const suite::BatchScript& script, const QString& result, qint64 traces) {
        const ModuleStep m = runModuleStep(script, run.scriptPath, hooks.runBatch, result, traces);
        r.reported = m.reported;
        r.error = m.error;
        return m.ok;
    };

    suite::BatchScript overlap(run.moduleFolder);
    overlap.module(ModuleCall(QStringLiteral("suwind")).input(run.input).output(cut)
                       .param(QStringLiteral("tmin"), 0)
                       .param(QStringLiteral("tmax"), stackTimeText(run.dt / 1000.0 * run.kept() / 1000.0)));
    if (!step(overlap, cut, inputTraces))
        return r;
    if (hooks.onStepDone)
        hooks.onStepDone(1);

    suite::BatchScript sort(run.moduleFolder);
    sort.module(ModuleCall(QStringLiteral("susort")).input(cut).output(sorted)
                    .arg(QStringLiteral("tracf")).arg(QStringLiteral("fldr")));
    if (!step(sort, sorted, inputTraces))
        return r;
    if (hooks.onStepDone)
        hooks.onStepDone(2);

    const QString limit = stackLimitMessage(run.joinedSamples());
    if (!limit.isEmpty()) {
        r.error = limit;
        return r;
    }
    suite::ReplacementFile out(run.output);
    if (!out.open(&r.error))
        return r;
    for (int c = 1; c <= run.channels; ++c) {
        if (hooks.onChannel)
            hooks.onChannel(c);
        QFile::remove(channelFile);
        suite::BatchScript window(run.moduleFolder);
        window.module(ModuleCall(QStringLiteral("suwind")).input(sorted).output(channelFile)
                          .param(QStringLiteral("key"), QStringLiteral("tracf"))
                          .param(QStringLiteral("min"), c).param(QStringLiteral("max"), c));
        if (!step(window, channelFile, 1)) {
            if (!r.reported)
                r.error = QStringLiteral("Channel %1: %2").arg(c).arg(r.error);
            return r;
        }
        if (!joinChannel(run, firstHeader, channelFile, c, out.device(), r.error))
            return r;
    }
    if (!out.commit(&r.error))
        return r;
    r.ok = true;
    return r;
}

} // namespace sutools
