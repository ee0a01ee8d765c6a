#include "conversion/hub/tools/TraceReplace.h"

#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/tools/HubTools.h"

#include <QFileInfo>

namespace conv {

namespace replace {

namespace {

// The trace exists among the whole traces of the file.
bool checkTrace(suite::SuFile& f, qint32 k, QString& error)
{
    const qint64 whole = f.traceLength() > 0 ? f.fileSize() / f.traceLength() : 0;
    if (k >= 1 && k <= whole)
        return true;
    error = QStringLiteral("Trace %1 does not exist: %2 holds %3 traces").arg(k).arg(f.path()).arg(whole);
    return false;
}

} // namespace

Result replaceTrace(Global_State& g, const QString& target, qint32 targetTrace, const QString& source,
                    qint32 sourceTrace)
{
    Result r;
    suite::SuFile to;
    suite::SuFile from;
    if (!to.open(target, suite::SuFile::ReadWrite)) {
        r.error = to.errorString();
        return r;
    }
    if (!from.open(source)) {
        r.error = from.errorString();
        return r;
    }
    g.SU_ns = to.ns();
    g.SU_dt = static_cast<qint16>(to.dt());
    if (to.ns() != from.ns() || to.dt() != from.dt()) {
        r.outcome = Outcome::SamplingDiffers;
        return r;
    }
    if (!to.plausible()) {
        r.error = to.errorString();
        return r;
    }
    if (!checkTrace(to, targetTrace, r.error) || !checkTrace(from, sourceTrace, r.error))
        return r;
    g.SU_Trace_Pos = from.traceOffset(sourceTrace);
    if (!from.readSamples(sourceTrace, g.Trace_Float)) {
        r.error = from.errorString();
        return r;
    }
    from.close();
    g.SU_Trace_Pos = to.traceOffset(targetTrace);
    if (!to.writeSamples(targetTrace, g.Trace_Float)) {
        r.error = to.errorString();
        return r;
    }
    r.outcome = Outcome::Replaced;
    return r;
}

} // namespace replace

namespace {

QString chooseSu(Hub& hub, const QString& title)
{
    return tools::showDialog(hub, {title, QStringLiteral("Seismic Unix (SU)|*.SU|All files|*.*|"), QStringLiteral("*.SU"),
                                   hub.state().Work_Folder, CmDialog2::Flag_FileMustExist, 1});
}

// Asks until the answer is a number other than 0; 0 when cancelled.
qint32 askTrace(Hub& hub, const QString& prompt)
{
    for (;;) {
        const auto answer = hub.prompts().input(kMessageTitle, prompt, QStringLiteral("0"));
        if (!answer)
            return 0;
        if (const qint32 k = suite::roundToInt32(suite::readNumber(*answer)).value_or(0))
            return k;
    }
}

} // namespace

void Command6_Click(Hub& hub)
{
    suite::Prompts& p = hub.prompts();
    if (p.message(kMessageTitle,
                  QStringLiteral("This module allow you to import a trace from a SU file to replace an existing "
                                 "trace on another SU file"),
                  suite::Icon::None, suite::Buttons::OkCancel)
        != suite::Answer::Ok)
        return;
    const QString target = chooseSu(hub, QStringLiteral("Visual_RASK File where to IMPORT a new trace"));
    if (target.isEmpty())
        return;
    const QString source = chooseSu(hub, QStringLiteral("Visual_RASK File where to EXTRACT a  trace"));
    if (source.isEmpty())
        return;
    const qint32 targetTrace = askTrace(hub, QStringLiteral(" Enter the trace number to be changed in ") + target);
    if (targetTrace == 0)
        return;
    const qint32 sourceTrace = askTrace(hub, QStringLiteral(" Enter the trace number to be extracted from ") + source);
    if (sourceTrace == 0)
        return;
    const replace::Result r = replace::replaceTrace(hub.state(), target, targetTrace, source, sourceTrace);
    switch (r.outcome) {
    case replace::Outcome::Replaced:
        p.message(kMessageTitle,
                  QStringLiteral("Trace ") + suite::signedNumberText(targetTrace) + QStringLiteral(" of file ") + target
                      + QStringLiteral("has been replaced by trace n°") + suite::signedNumberText(sourceTrace)
                      + QStringLiteral(" of the file ") + source,
                  suite::Icon::Information);
        return;
    case replace::Outcome::SamplingDiffers:
        p.message(kMessageTitle, QStringLiteral("Samplerate or number of sample are not equals"), suite::Icon::Critical);
        return;
    case replace::Outcome::Refused:
        tools::showFailure(hub, r.error);
        return;
    }
}

} // namespace conv
