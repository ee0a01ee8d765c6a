/*
 * Inspects and edits SU files of shots recorded one after another: readShotLayout infers channels
 * per shot from the Tracf numbers, and reverseChannels swaps the sample blocks of a geophone range
 * within a shot range, in place. reverseChannels first checks for zero fields with
 * missingReversalValue, then probes the file for its trace length, then checks that the range fits
 * the file. Only then does it stream the input into a ReplacementFile: bytes before the first shot
 * are copied, each shot in the range is read into one buffer and reversed, and the rest is copied
 * before commit. Trace headers never move; only samples are exchanged.
 */
#include "conversion/sutools/ChannelReversal.h"

#include "common/NumberText.h"
#include "common/ReplacementFile.h"
#include "common/SuFile.h"

#include <QFile>

#include <algorithm>

namespace sutools {

std::optional<ShotLayout> readShotLayout(const QString& path, QString* error)
{
    suite::SuFile f;
    if (!openSuInput(path, f, error))
        return std::nullopt;
    ShotLayout s;
    s.ns = f.ns();
    s.dt = f.dt();
    s.traces = f.traceCount();
    const qint64 whole = f.fileSize() / f.traceLength();
    qint64 first = 0;
    // Tracf values rising from the first trace count the channels. For example, 1, 2, 3, 1 gives
    // 3, because the drop to 1 marks the next shot and ends the scan.
    for (qint64 i = 1; i <= whole; ++i) {
        const auto tracf = f.readInt32(i, suite::su::Tracf);
        if (!tracf)
            break;
        const qint64 v = *tracf;
        if (i == 1)
            first = v;
        if (v > s.channels)
            s.channels = v;
        // If the fifth trace repeats the first trace's Tracf, for instance all 1, the file has no
        // channel numbering, so channels and shots are reported as 0.
        if (i == 5 && v == first) {
            s.channels = 0;
            break;
        }
        if (v < s.channels)
            break;
    }
    // Shots are traces / channels rounded half to even, so 48 traces of 24 channels gives 2.
    s.shots = s.channels > 0 ? qint64(suite::roundHalfEven(double(s.traces) / double(s.channels))) : 0;
    return s;
}

QString missingReversalValue(const ReversalRange& r)
{
    if (r.channels == 0)
        return QStringLiteral("Channel number missing");
    if (r.firstGeophone == 0)
        return QStringLiteral("First trace number missing");
    if (r.lastGeophone == 0)
        return QStringLiteral("Last trace number missing");
    if (r.firstShot == 0)
        return QStringLiteral("1st shot number missing");
    if (r.lastShot == 0)
        return QStringLiteral("Last shot number missing");
    return QString();
}

ReversalResult reverseChannels(const QString& path, const ReversalRange& q, const Progress& progress)
{
    ReversalResult r;
    if (const QString missing = missingReversalValue(q); !missing.isEmpty()) {
        r.error = missing;
        return r;
    }
    suite::SuFile probe;
    if (!probe.open(path) || !probe.plausible()) {
        r.error = probe.errorString();
        return r;
    }
    r.ns = probe.ns();
    r.dt = probe.dt();
    const qint64 length = probe.traceLength();
    const qint64 size = probe.fileSize();
    probe.close();
    if (size % length != 0) {
        r.error = QStringLiteral("%1: the file does not hold a whole number of traces of %2 samples; nothing was changed")
                      .arg(path).arg(r.ns);
        return r;
    }
    const qint64 traces = size / length;
    // A range whose first value is above its last is not an error. It only skips the reversal, and
    // the file is still copied through and committed unchanged.
    const bool anyShot = q.firstShot <= q.lastShot;
    const bool anyTrace = q.firstGeophone <= q.lastGeophone;
    if (q.channels < 1 || q.firstGeophone < 1 || q.firstShot < 1 || q.lastGeophone > q.channels)
        r.error = QStringLiteral("Channels, geophones and shots must be 1 or more, and geophones at most the channels");
    else if (anyShot && anyTrace && (q.lastShot - 1) * q.channels + q.lastGeophone > traces)
        r.error = QStringLiteral("Shot %1, geophone %2 lies beyond %3, which holds %4 traces; nothing was changed")
                      .arg(q.lastShot).arg(q.lastGeophone).arg(path).arg(traces);
    if (!r.error.isEmpty())
        return r;

    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("%1 cannot be read (%2)").arg(path, in.errorString());
        return r;
    }
    suite::ReplacementFile out(path);
    if (!out.open(&r.error))
        return r;
    // Whole shots in one block; traces outside the shots of the range pass.
    const qint64 shotBytes = q.channels * length;
    QByteArray shot(shotBytes, Qt::Uninitialized);
    const qint64 sampleBytes = length - suite::su::HeaderBytes;
    if (anyShot && anyTrace && !suite::copyBytes(in, out.device(), (q.firstShot - 1) * shotBytes, &r.error))
        return r;
    for (qint64 s = q.firstShot; anyShot && anyTrace && s <= q.lastShot; ++s) {
        // The last shot may end early in the file, so only the bytes present are read and written
        // back.
        const qint64 present = std::min(shotBytes, size - (s - 1) * shotBytes);
        if (in.read(shot.data(), present) != present) {
            r.error = QStringLiteral("%1: shot %2 cannot be read").arg(path).arg(s);
            return r;
        }
        // Swapping from both ends inward reverses the range: for 1 to 4, the pairs are 1↔4 and
        // 2↔3, and the loop stops when a reaches b. The offset skips each trace's header.
        for (qint64 a = q.firstGeophone, b = q.lastGeophone; a < b; ++a, --b) {
            char* pa = shot.data() + (a - 1) * length + suite::su::HeaderBytes;
            char* pb = shot.data() + (b - 1) * length + suite::su::HeaderBytes;
            std::swap_ranges(pa, pa + sampleBytes, pb);
        }
        if (out.device().write(shot.constData(), present) != present) {
            r.error = out.device().errorString();
            return r;
        }
        if (progress)
            progress(s, q.lastShot);
    }
    // Everything after the last reversed shot, or the whole file when no range applied, is copied
    // before commit. Any failure before this returns with ok still false.
    if (!suite::copyBytes(in, out.device(), -1, &r.error))
        return r;
    in.close();
    if (!out.commit(&r.error))
        return r;
    r.ok = true;
    return r;
}

} // namespace sutools
