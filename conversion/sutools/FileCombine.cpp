#include "conversion/sutools/FileCombine.h"

#include "common/FileHelpers.h"
#include "common/ReplacementFile.h"
#include "common/SuFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace sutools {

std::optional<QString> refuseCombine(const CombineRequest& q)
{
    if (suite::FileExists(q.file1) == 0)
        return QStringLiteral("Input file 1 does not exists");
    if (suite::FileExists(q.file2) == 0)
        return QStringLiteral("Input file 2 does not exists");
    if (QFileInfo(q.file1).size() != QFileInfo(q.file2).size())
        return QStringLiteral("File1 must have the same size as File2");
    if (q.output.trimmed().isEmpty())
        return QStringLiteral("No output file selected");
    if (namesAnInput(q.output, {q.file1, q.file2}))
        return QStringLiteral("Same Input / Output");
    suite::SuFile probe;
    if (!probe.open(q.file1) || !probe.plausible())
        return probe.errorString();
    return std::nullopt;
}

CombineResult combineFiles(const CombineRequest& q, const Progress& progress)
{
    CombineResult r;
    if (auto why = refuseCombine(q)) {
        r.error = *why;
        return r;
    }
    int ns = 0;
    {
        suite::SuFile probe;
        probe.open(q.file1);
        ns = probe.ns();
    }
    r.ns = ns;
    QFile one(q.file1), two(q.file2);
    if (!one.open(QIODevice::ReadOnly) || !two.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("%1 cannot be read").arg(one.isOpen() ? q.file2 : q.file1);
        return r;
    }
    const qint64 length = suite::suTraceLength(ns);
    const qint64 whole = one.size() / length;
    const double s1 = q.invert1 ? -1.0 : 1.0;
    const double s2 = q.invert2 ? -1.0 : 1.0;
    const double sign = q.operation == Combine::Subtract ? -s2 : s2;

    suite::ReplacementFile out(q.output);
    if (!out.open(&r.error))
        return r;
    // Blocks of whole traces, about 4 MB each.
    const qint64 perBlock = std::max<qint64>(1, (qint64(4) << 20) / length);
    QByteArray a, b;
    for (qint64 k = 0; k < whole; k += perBlock) {
        const qint64 n = std::min(perBlock, whole - k);
        const qint64 bytes = n * length;
        a.resize(bytes);
        b.resize(bytes);
        if (one.read(a.data(), bytes) != bytes || two.read(b.data(), bytes) != bytes) {
            r.error = QStringLiteral("%1 or %2 cannot be read at trace %3").arg(q.file1, q.file2).arg(k + 1);
            return r;
        }
        for (qint64 t = 0; t < n; ++t) {
            char* pa = a.data() + t * length + suite::su::HeaderBytes;
            const char* pb = b.constData() + t * length + suite::su::HeaderBytes;
            for (int j = 0; j < ns; ++j) {
                const float x = qFromLittleEndian<float>(pa + 4 * j);
                const float y = qFromLittleEndian<float>(pb + 4 * j);
                qToLittleEndian<float>(float(s1 * double(x) + sign * double(y)), pa + 4 * j);
            }
        }
        if (out.device().write(a.constData(), bytes) != bytes) {
            r.error = out.device().errorString();
            return r;
        }
        if (progress)
            progress(k + n, whole);
    }
    // A part trace at the end of file 1 stays as it is.
    if (!suite::copyBytes(one, out.device(), -1, &r.error) || !out.commit(&r.error))
        return r;
    r.traces = whole;
    r.lastTraceOffset = whole > 0 ? (whole - 1) * length + suite::su::HeaderBytes : 0;
    r.ok = true;
    return r;
}

} // namespace sutools
