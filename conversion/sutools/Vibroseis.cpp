#include "conversion/sutools/Vibroseis.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/ReplacementFile.h"
#include "common/SuFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <iterator>

namespace sutools {

std::optional<VibroseisHeader> readVibroseisHeader(const QString& path, QString* error)
{
    suite::SuFile f;
    if (!f.open(path)) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    VibroseisHeader h;
    h.ns = f.ns();
    h.dt = f.dt();
    const auto fldr = f.readRaw(suite::su::Fldr, 4);
    const auto d1 = f.readRaw(180, 4);
    if (!fldr || !d1) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    h.firstRecord = suite::getInt32LE(*fldr, 0);
    if (h.dt == 0) {
        const double v = std::round(double(suite::getFloatLE(*d1, 0)));
        h.dt = std::isfinite(v) && v >= 1 && v <= 32767 ? int(v) : 1;
    }
    if (h.dt < 1)
        h.dt = 1;
    h.traceCount = h.ns >= 1 ? f.traceCount() : 0;
    if (h.traceCount >= 1) {
        h.lastTraceOffset = f.traceOffset(h.traceCount);
        const auto last = f.readRaw(h.lastTraceOffset + suite::su::Fldr, 4);
        h.lastRecord = last ? suite::getInt32LE(*last, 0) : h.firstRecord;
    } else {
        h.lastRecord = h.firstRecord;
    }
    return h;
}

qint64 sweepSamples(double sweepMs, int dt)
{
    return dt > 0 ? qint64(suite::roundHalfEven(sweepMs / dt * 1000.0)) : 0;
}

qint64 keptSamples(double keptMs, int dt)
{
    return dt > 0 ? qint64(suite::roundHalfEven(keptMs / (dt / 1000.0))) : 0;
}

std::optional<std::set<qint32>> recordNumbers(const QString& path, QString* error)
{
    // dt of the run comes from the window (dt, or d1 when dt is 0): the file's
    // own dt may be 0.
    suite::SuFile f;
    if (!f.open(path) || !f.plausible(suite::DtUse::NotNeeded)) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    std::set<qint32> records;
    const qint64 n = f.fileSize() / f.traceLength();
    for (qint64 k = 1; k <= n; ++k) {
        const auto fldr = f.readInt32(k, suite::su::Fldr);
        if (!fldr) {
            if (error)
                *error = f.errorString();
            return std::nullopt;
        }
        records.insert(*fldr);
    }
    return records;
}

suite::BatchScript correlationScript(const QString& moduleFolder, const QString& input,
                                     const QString& workFolder, qint32 record, int gather,
                                     qint64 sweep, qint64 kept)
{
    using suite::ModuleCall;
    const QString w = workFolder.endsWith(QLatin1Char('/')) ? workFolder : workFolder + QLatin1Char('/');
    const QString tempo = w + QStringLiteral("tempo.su");
    const QString pilot = w + QStringLiteral("sweep.su");
    const QString data = w + QStringLiteral("uncorrel.su");
    const QString result = w + QStringLiteral("korrelated.su");
    suite::BatchScript s(moduleFolder);
    s.module(ModuleCall(QStringLiteral("suwind")).input(input).output(tempo)
                 .param(QStringLiteral("key"), QStringLiteral("fldr"))
                 .param(QStringLiteral("min"), record).param(QStringLiteral("max"), record));
    s.module(ModuleCall(QStringLiteral("suwind")).input(tempo).output(pilot)
                 .param(QStringLiteral("key"), QStringLiteral("tracf"))
                 .param(QStringLiteral("min"), 1).param(QStringLiteral("max"), 1));
    s.module(ModuleCall(QStringLiteral("suwind")).input(tempo).output(data)
                 .param(QStringLiteral("key"), QStringLiteral("tracf"))
                 .param(QStringLiteral("min"), 2).param(QStringLiteral("max"), gather));
    s.pipeline({ModuleCall(QStringLiteral("suxcor")).input(data).param(QStringLiteral("sufile"), pilot),
                ModuleCall(QStringLiteral("suwind")).param(QStringLiteral("itmin"), static_cast<long long>(sweep))
                    .param(QStringLiteral("itmax"), static_cast<long long>(sweep + kept)),
                ModuleCall(QStringLiteral("sushw")).param(QStringLiteral("key"), QStringLiteral("delrt"))
                    .param(QStringLiteral("a"), 0),
                ModuleCall(QStringLiteral("sushw")).output(result)
                    .param(QStringLiteral("key"), QStringLiteral("tracf"))
                    .param(QStringLiteral("a"), 1).param(QStringLiteral("b"), 1)});
    return s;
}

std::optional<QString> refuseCorrelation(const CorrelationRun& run)
{
    if (auto why = refuseInputOutput(run.input, run.output))
        return why;
    if (run.first > run.last)
        return QStringLiteral("The first record (%1) is above the last record (%2): nothing to correlate")
            .arg(run.first).arg(run.last);
    if (run.gather < 2)
        return QStringLiteral("Traces on a gather must be 2 or more (the pilot and a data trace)");
    if (run.sweep > kMaxSweepSamples)
        return QStringLiteral(" SUXCOR does not accept more than 16'000 samples/trace");
    if (run.sweep < 0 || run.kept < 0)
        return QStringLiteral("The sweep length and the correlated length must not be negative");
    return std::nullopt;
}

CorrelationResult runCorrelation(const CorrelationRun& run, const CorrelationHooks& hooks)
{
    CorrelationResult r;
    if (auto why = refuseCorrelation(run)) {
        r.error = *why;
        return r;
    }
    const auto records = recordNumbers(run.input, &r.error);
    if (!records)
        return r;

    const QFileInfo in(run.input);
    QTemporaryDir work(in.absolutePath() + QStringLiteral("/.vibroseis-XXXXXX"));
    if (!work.isValid()) {
        r.error = QStringLiteral("Cannot make a working folder in %1 (%2)").arg(in.absolutePath(), work.errorString());
        return r;
    }
    const QString w = work.path() + QLatin1Char('/');
    const QStringList temporaries = {w + QStringLiteral("sweep.su"), w + QStringLiteral("korrelated.su"),
                                     w + QStringLiteral("uncorrel.su"), w + QStringLiteral("tempo.su")};
    suite::ReplacementFile out(run.output);
    if (!out.open(&r.error))
        return r;

    // The records of the range that the input holds, in record order.
    const auto from = records->lower_bound(run.first);
    const auto to = records->upper_bound(run.last);
    const qint64 present = std::distance(from, to);
    r.recordsSkipped = static_cast<int>(qMin<qint64>(qint64(run.last) - run.first + 1 - present, INT32_MAX));
    qint64 k = 0;
    for (auto it = from; it != to; ++it) {
        const qint32 record = *it;
        ++k;
        const suite::BatchScript script =
            correlationScript(run.moduleFolder, run.input, w, record, run.gather, run.sweep, run.kept);
        if (hooks.onRecord)
            hooks.onRecord(k, present, record, script.lines());
        const QString result = w + QStringLiteral("korrelated.su");
        const ModuleStep m = runModuleStep(script, run.scriptPath, hooks.runBatch, result);
        if (hooks.onBatchEnd && m.ran)
            hooks.onBatchEnd(record, m.batch);
        if (!m.ok) {
            r.reported = m.reported;
            r.error = m.ran && !m.reported ? QStringLiteral("Record %1 was not correlated: %2").arg(record).arg(m.error)
                                           : m.error;
            return r;
        }
        QFile part(result);
        if (!part.open(QIODevice::ReadOnly) || !suite::copyBytes(part, out.device(), -1, &r.error)) {
            if (r.error.isEmpty())
                r.error = QStringLiteral("%1 cannot be read").arg(result);
            return r;
        }
        part.close();
        for (const QString& t : temporaries)
            QFile::remove(t);
        ++r.recordsDone;
    }
    if (r.recordsDone == 0) {
        r.error = QStringLiteral("%1 holds no record from %2 to %3; nothing has been written")
                      .arg(run.input).arg(run.first).arg(run.last);
        return r;
    }
    if (!out.commit(&r.error))
        return r;
    r.ok = true;
    return r;
}

} // namespace sutools
