/*
 * Rewrites an SU file trace by trace into a ReplacementFile beside it. The private rewrite() first
 * gets ns from an SuFile used only for the plausibility check, then reopens the file as a plain
 * QFile. Each whole trace goes through one reused buffer, the caller's edit and the output, and
 * any spare bytes at the end go to the tail function. rewriteHeaders wraps a header-only edit in
 * this walk, and rewriteTraces passes no tail, so a cut file is refused.
 */
#include "common/SuRewrite.h"

#include "common/ReplacementFile.h"
#include "common/SuFile.h"

#include <QFile>

#include <algorithm>

namespace suite {

namespace {

// The shared walk: probes the file, then streams it trace by trace through
// `edit` into its replacement. A part trace at the end goes to `tail` (when
// given) or refuses the file.
HeaderRewrite rewrite(const QString& path,
                      const std::function<bool(qint64 k, QByteArray& trace, QString& why)>& edit,
                      const std::function<void(QByteArray& rest)>& tail)
{
    HeaderRewrite r;
    {
        // The probe sits in its own block so its SuFile is closed before the file is opened again
        // below; plausible() with the default DtUse::Needed also refuses dt <= 0.
        SuFile probe;
        if (!probe.open(path, SuFile::ReadOnly) || !probe.plausible()) {
            r.error = probe.errorString();
            return r;
        }
        r.ns = probe.ns();
    }
    const qint64 length = suTraceLength(r.ns);
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("%1: cannot be read (%2)").arg(path, in.errorString());
        return r;
    }
    const qint64 size = in.size();
    // Example: ns = 100 gives 640-byte traces, so a 1500-byte file holds 2 whole traces and 220
    // spare bytes.
    const qint64 whole = size / length;
    const qint64 rest = size - whole * length;
    if (rest != 0 && !tail) {
        r.error = QStringLiteral("%1: the file does not hold a whole number of traces of %2 samples "
                                 "(%3 bytes after trace %4); nothing was changed.")
                      .arg(path).arg(r.ns).arg(rest).arg(whole);
        return r;
    }
    ReplacementFile out(path);
    // Every early return from here on leaves before commit(), so the target keeps its old bytes.
    if (!out.open(&r.error))
        return r;
    QByteArray block(length, Qt::Uninitialized);
    for (qint64 k = 1; k <= whole; ++k) {
        if (in.read(block.data(), length) != length) {
            r.error = QStringLiteral("%1: trace %2 could not be read").arg(path).arg(k);
            return r;
        }
        QString why;
        if (!edit(k, block, why)) {
            r.error = why.isEmpty() ? QStringLiteral("%1: trace %2 was not rewritten").arg(path).arg(k) : why;
            return r;
        }
        if (out.device().write(block.constData(), length) != length) {
            r.error = out.device().errorString();
            return r;
        }
    }
    if (rest > 0) {
        QByteArray bytes = in.read(rest);
        if (bytes.size() != rest) {
            r.error = QStringLiteral("%1: the end of the file could not be read").arg(path);
            return r;
        }
        tail(bytes);
        if (out.device().write(bytes) != rest) {
            r.error = out.device().errorString();
            return r;
        }
    }
    in.close();
    if (!out.commit(&r.error))
        return r;
    r.ok = true;
    r.traces = whole;
    r.tailBytes = rest;
    return r;
}

} // namespace

HeaderRewrite rewriteHeaders(const QString& path, const std::function<void(QByteArray& header)>& edit,
                             bool allowTail)
{
    const auto editTrace = [&](qint64, QByteArray& trace, QString&) {
        QByteArray header = trace.left(su::HeaderBytes);
        edit(header);
        trace.replace(0, su::HeaderBytes, header);
        return true;
    };
    std::function<void(QByteArray&)> tail;
    if (allowTail)
        tail = [&](QByteArray& rest) {
            const qint64 headerPart = std::min<qint64>(rest.size(), su::HeaderBytes);
            QByteArray header = rest.left(headerPart);
            edit(header);
            if (header.size() == headerPart)
                rest.replace(0, headerPart, header);
        };
    return rewrite(path, editTrace, tail);
}

HeaderRewrite rewriteTraces(const QString& path,
                            const std::function<bool(qint64 k, QByteArray& trace, QString& why)>& edit)
{
    // An empty tail function makes rewrite() refuse any file with spare bytes after the last whole
    // trace.
    return rewrite(path, edit, {});
}

} // namespace suite
