#include "conversion/sutools/SweepWords.h"

#include "common/SuFile.h"
#include "common/SuRewrite.h"

namespace sutools {

std::optional<SweepWords> readSweepWords(const QString& path, QString* error)
{
    suite::SuFile f;
    if (!f.open(path)) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    const auto bytes = f.readRaw(0, kSweepWordBytes.back() + 2);
    if (!bytes) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    SweepWords words{};
    for (int i = 0; i < kSweepWordCount; ++i)
        words[size_t(i)] = suite::getInt16LE(*bytes, kSweepWordBytes[size_t(i)]);
    return words;
}

SweepWrite writeSweepWords(const QString& path, const SweepWords& words, const Progress& progress)
{
    SweepWrite w;
    qint64 total = 0;
    {
        suite::SuFile probe;
        if (probe.open(path) && probe.plausible())
            total = probe.fileSize() / probe.traceLength();
    }
    const suite::HeaderRewrite r = suite::rewriteTraces(path, [&](qint64 k, QByteArray& trace, QString&) {
        for (int i = 0; i < kSweepWordCount; ++i)
            suite::putInt16LE(trace, kSweepWordBytes[size_t(i)], words[size_t(i)]);
        if (progress && (k % 256 == 0 || k == total))
            progress(k, total);
        return true;
    });
    w.ok = r.ok;
    w.error = r.error;
    w.ns = r.ns;
    w.traces = r.traces;
    return w;
}

} // namespace sutools
