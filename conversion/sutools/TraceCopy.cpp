#include "conversion/sutools/TraceCopy.h"

#include "common/NumberText.h"
#include "common/ReplacementFile.h"
#include "common/SuFile.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace sutools {

qint64 TraceSelection::selected() const
{
    qint64 n = 0;
    for (char f : flags_)
        n += f ? 1 : 0;
    return n;
}

bool TraceSelection::regrid(qint64 first, qint64 step)
{
    if (step < 1)
        return false;
    std::fill(flags_.begin(), flags_.end(), 0);
    // 128-bit steps: a series of any first trace and step ends without overflow
    const __int128 s = step, n = count();
    __int128 i = first;
    if (i < 1)   // the first member inside the list
        i += ((1 - i + s - 1) / s) * s;
    for (; i <= n; i += s)
        flags_[size_t(i - 1)] = 1;
    return true;
}

qint64 boxWholeNumber(const QString& text)
{
    const double v = suite::roundHalfEven(suite::readNumber(text));
    if (std::isnan(v))
        return 0;
    if (v >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

std::optional<SuSize> readSuSize(const QString& path, QString* error)
{
    suite::SuFile f;
    if (!openSuInput(path, f, error, false))
        return std::nullopt;
    SuSize s;
    s.ns = f.ns();
    s.dt = f.dt();
    s.traces = f.ns() >= 1 ? f.traceCount() : 0;
    return s;
}

namespace {

// Opens the input for a copy: present, plausible, not the output. Fills the
// result's ns and trace count (whole traces only).
bool openInput(const QString& input, const QString& output, QFile& in, CopyResult& r)
{
    if (auto why = refuseInputOutput(input, output)) {
        r.error = *why;
        return false;
    }
    suite::SuFile probe;
    // A copy of whole traces needs no sample interval: dt 0 is accepted.
    if (!probe.open(input) || !probe.plausible(suite::DtUse::NotNeeded)) {
        r.error = probe.errorString();
        return false;
    }
    r.ns = probe.ns();
    r.traceCount = probe.fileSize() / probe.traceLength();
    in.setFileName(input);
    if (!in.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("%1 cannot be read (%2)").arg(input, in.errorString());
        return false;
    }
    return true;
}

// Copies the runs of consecutive traces [from, to] (1-based) given by `next`
// into a replacement of the output.
template <class NextRun>
bool copyRuns(QFile& in, const QString& output, CopyResult& r, const Progress& progress, NextRun next)
{
    suite::ReplacementFile out(output);
    if (!out.open(&r.error))
        return false;
    const qint64 length = suite::suTraceLength(r.ns);
    qint64 from = 0, to = 0;
    while (next(from, to)) {
        if (!in.seek((from - 1) * length)
            || !suite::copyBytes(in, out.device(), (to - from + 1) * length, &r.error)) {
            if (r.error.isEmpty())
                r.error = QStringLiteral("%1 cannot be read at trace %2").arg(in.fileName()).arg(from);
            return false;
        }
        r.copied += to - from + 1;
        if (progress)
            progress(to, r.traceCount);
    }
    r.outputBytes = out.device().size();
    return out.commit(&r.error);
}

} // namespace

CopyResult copyFlaggedTraces(const QString& input, const QString& output, const std::vector<char>& flags,
                             const Progress& progress)
{
    CopyResult r;
    QFile in;
    if (!openInput(input, output, in, r))
        return r;
    if (r.traceCount != qint64(flags.size())) {
        r.error = QStringLiteral("%1 holds %2 traces but the list %3: load the input file again")
                      .arg(input).arg(r.traceCount).arg(flags.size());
        return r;
    }
    qint64 row = 0;
    const qint64 n = qint64(flags.size());
    r.ok = copyRuns(in, output, r, progress, [&](qint64& from, qint64& to) {
        while (row < n && !flags[size_t(row)])
            ++row;
        if (row >= n)
            return false;
        from = row + 1;
        while (row < n && flags[size_t(row)])
            ++row;
        to = row;
        return true;
    });
    return r;
}

CopyResult copyTraceRange(const QString& input, const QString& output, qint64 first, qint64 last,
                          const Progress& progress)
{
    CopyResult r;
    QFile in;
    if (!openInput(input, output, in, r))
        return r;
    if (first <= last && (first < 1 || last > r.traceCount)) {
        r.error = QStringLiteral("Traces %1 to %2 are outside the file, which holds traces 1 to %3")
                      .arg(first).arg(last).arg(r.traceCount);
        return r;
    }
    bool done = first > last;
    r.ok = copyRuns(in, output, r, progress, [&](qint64& from, qint64& to) {
        if (done)
            return false;
        from = first;
        to = last;
        done = true;
        return true;
    });
    return r;
}

} // namespace sutools
