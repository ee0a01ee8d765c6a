#include "conversion/sutools/ToolChecks.h"

#include "common/BatchScript.h"
#include "common/FileHelpers.h"
#include "common/SuFile.h"

namespace sutools {

std::optional<QString> missingInput(const QString& path)
{
    if (suite::FileExists(path) == 1)
        return std::nullopt;
    return path + QStringLiteral(" does not exists !");
}

bool openSuInput(const QString& path, suite::SuFile& f, QString* error, bool needSamples)
{
    QString why;
    if (auto missing = missingInput(path))
        why = *missing;
    else if (!f.open(path))
        why = f.errorString();
    else if (needSamples && f.ns() < 1)
        why = QStringLiteral("%1: ns is %2 in the first trace, no SU file").arg(path).arg(f.ns());
    else if (!f.plausible(suite::DtUse::NotNeeded))   // big-endian, not one whole trace
        why = f.errorString();
    if (why.isEmpty())
        return true;
    if (error)
        *error = why;
    return false;
}

std::optional<QString> refuseInputOutput(const QString& input, const QString& output)
{
    if (auto missing = missingInput(input))
        return missing;
    if (output.trimmed().isEmpty())
        return QStringLiteral("No output file selected");
    if (namesAnInput(output, {input}))
        return QStringLiteral("Same Input / Output");
    return std::nullopt;
}

bool namesAnInput(const QString& output, const QStringList& inputs)
{
    for (const QString& in : inputs)
        if (suite::sameFile(output, in))
            return true;
    return false;
}

std::optional<QString> checkWholeTraces(const QString& path, qint64 minTraces)
{
    suite::SuFile f;
    if (suite::FileExists(path) != 1)
        return path + QStringLiteral(" has not been written");
    if (!f.open(path))
        return f.errorString();
    if (f.ns() < 1)
        return QStringLiteral("%1: ns is %2 in the first trace").arg(path).arg(f.ns());
    const qint64 size = f.fileSize();
    const qint64 length = f.traceLength();
    if (size % length != 0)
        return QStringLiteral("%1: %2 bytes are no whole number of traces of %3 samples")
            .arg(path).arg(size).arg(f.ns());
    if (size / length < minTraces)
        return QStringLiteral("%1 holds %2 traces, %3 expected").arg(path).arg(size / length).arg(minTraces);
    return std::nullopt;
}

ModuleStep runModuleStep(const suite::BatchScript& script, const QString& scriptPath, const BatchRun& run,
                         const QString& result, qint64 minTraces)
{
    ModuleStep m;
    if (!script.write(scriptPath, &m.error))
        return m;
    m.batch = run(scriptPath);
    m.ran = true;
    if (!m.batch.ok()) {
        m.reported = true;
        m.error = m.batch.describe();
        return m;
    }
    if (auto bad = checkWholeTraces(result, minTraces)) {
        m.error = *bad;
        return m;
    }
    m.ok = true;
    return m;
}

qint64 wholeTraceCount(const QString& path)
{
    if (checkWholeTraces(path, 0))
        return 0;
    suite::SuFile f;
    return f.open(path) ? f.traceCount() : 0;
}

} // namespace sutools
