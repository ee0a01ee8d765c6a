#include "pressel3/logic/SuHeader.h"

#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "pressel3/logic/PrintState.h"

#include <QFileInfo>

#include <limits>

namespace p3 {

namespace {

qint32 rounded32(double v)
{
    return suite::roundToInt32(v).value_or(0);
}

} // namespace

std::optional<QString> refusedSuFile(const QString& path)
{
    const suite::SuProbe probe = suite::probeSuFile(path);
    if (probe.verdict != suite::SuProbe::Verdict::BigEndian)
        return std::nullopt;
    return QStringLiteral("The file %1 cannot be printed: it seems to be big-endian (ns = %2 and %3 whole "
                          "traces read the other way round, ns = %4 as it is); SU files are read "
                          "little-endian here and are not swapped.")
        .arg(path)
        .arg(probe.nsSwapped)
        .arg(probe.swappedWholeTraces())
        .arg(probe.ns);
}

QString noIntervalText(const QString& path, qint16 dt, float d1)
{
    return QStringLiteral("The file %1 gives no positive sample interval (dt = %2, d1 = %3 ms): "
                          "its section cannot be drawn.")
        .arg(path)
        .arg(dt)
        .arg(double(d1));
}

std::optional<SuHeaderValues> readSuHeaderValues(const QString& path, suite::Prompts& prompts)
{
    auto noAccess = [&] {
        prompts.message(kTitle, QStringLiteral(" Visual_RASK cannot access to ") + path, suite::Icon::Critical);
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return noAccess();
    // The shared SU probe first: a big-endian file is named as such, whatever
    // its ns reads as little-endian. A file shorter than one trace is printed
    // all the same, with the trace count asked below.
    if (const std::optional<QString> why = refusedSuFile(path)) {
        prompts.message(kTitle, *why, suite::Icon::Critical);
        return std::nullopt;
    }
    suite::SuFile file;
    const bool opened = file.open(path);      // refuses a file too short for ns and dt
    const qint64 length = info.size();
    const qint32 ns = opened ? file.ns() : 0;
    if (length < suite::su::HeaderBytes || ns <= 0) {
        prompts.message(kTitle,
                        QStringLiteral("The file %1 cannot be printed: it holds %2 bytes and ns = %3.")
                            .arg(path)
                            .arg(length)
                            .arg(ns),
                        suite::Icon::Critical);
        return std::nullopt;
    }
    const std::optional<QByteArray> header = file.readRaw(0, suite::su::HeaderBytes);
    if (!header)
        return noAccess();
    const QByteArray& head = *header;

    SuHeaderValues v;
    v.ns = ns;
    v.dt = suite::getInt16LE(head, suite::su::Dt);
    const float d1 = suite::getFloatLE(head, 180);
    if (v.dt == 0)
        v.dt = suite::roundToInt16(double(d1) * 1000).value_or(0);
    if (v.dt <= 0)
        prompts.message(kTitle, noIntervalText(path, suite::getInt16LE(head, suite::su::Dt), d1),
                        suite::Icon::Warning);

    const qint16 scalel = suite::getInt16LE(head, suite::su::Scalel);
    v.elevationScale = scalel < 0 ? 1.0 / -double(scalel) : scalel > 0 ? double(scalel) : 1.0;

    qint32 gdel = suite::getInt32LE(head, 52);
    qint32 sdel = suite::getInt32LE(head, 56);
    if (sdel == 0)
        sdel = gdel;
    if (gdel == 0)
        gdel = sdel;
    if (gdel != 0) {
        v.datum = rounded32(v.elevationScale * sdel);
    } else {
        const std::optional<QString> answer =
            prompts.input(kTitle, QStringLiteral("Datum elevation ?"), QStringLiteral("0"));
        v.datum = rounded32(v.elevationScale * suite::readNumber(answer.value_or(QString())));
    }

    const qint64 traceBytes = suite::suTraceLength(ns);
    const qint64 spare = length % traceBytes;
    if (spare != 0)
        prompts.message(kTitle,
                        QStringLiteral("The file %1 does not hold whole traces: its last trace, trace %5, "
                                       "is cut: %2 bytes are left after %3 traces of %4 bytes; missing "
                                       "samples read 0.")
                            .arg(path)
                            .arg(spare)
                            .arg(length / traceBytes)
                            .arg(traceBytes)
                            .arg(length / traceBytes + 1),
                        suite::Icon::Warning);
    const qint64 count = suite::suTraceCount(length, ns);
    v.ntr = count > std::numeric_limits<qint32>::max() ? 0 : qint32(count);
    while (v.ntr == 0) {
        const std::optional<QString> answer =
            prompts.input(kTitle, QStringLiteral("Traces number to print ?"), QStringLiteral("1"));
        if (!answer) {
            v.countGiven = false;
            break;
        }
        v.ntr = rounded32(suite::readNumber(*answer));
    }
    return v;
}

std::optional<qint32> readFirstLabel(const QString& path, qint32 ns, qint64 trace, bool cdp)
{
    if (ns <= 0)
        return std::nullopt;
    suite::SuFile file;
    if (!file.open(path))
        return std::nullopt;
    if (trace < 1)
        return 0;
    const qint64 at = suite::suTraceOffset(trace, ns) + (cdp ? suite::su::Cdp : suite::su::Tracl);
    const std::optional<QByteArray> word = file.readRaw(at, 4);   // outside the file: no word
    return word ? suite::getInt32LE(*word, 0) : 0;
}

} // namespace p3
