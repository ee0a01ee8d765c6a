// Times the conversion utility's built-in SU tools on a 49 MB SU file (6000
// traces of 2000 samples) and prints each figure:
//   16-bit compression (peak scan + SU2 file) against cat     limit 3.0
//   pick editing (every first-break word shifted) against cat limit 3.0
//   su2Ascii on 250, 500 and 1000 traces: time per value, which must stay
//   about constant (the export grows with traces x samples; limit: the
//   largest per-value time within 1.5 x the smallest)
// cat copies the same file (cat in > out).
//
//   build/tools/bench_hubtools [runs]        (default 5 runs, the best one counts)
//
// Exit status 1 when a figure is over its limit.

#include "tools/BenchTiming.h"
#include "common/SuFile.h"
#include "conversion/hub/GlobalState.h"
#include "conversion/hub/tools/PickEdit.h"
#include "conversion/hub/tools/SuCompression.h"
#include "conversion/hub/tools/TextExports.h"
#include "tools/ToolArgs.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTraces = 6000;
constexpr int kSamples = 2000;

bool writeSu(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const qint64 length = suite::suTraceLength(kSamples);
    QByteArray trace(length, '\0');
    QRandomGenerator gen(19);
    for (int k = 1; k <= kTraces; ++k) {
        std::fill(trace.begin(), trace.begin() + 240, '\0');
        suite::putInt32LE(trace, suite::su::Tracl, k);
        suite::putInt32LE(trace, suite::su::Fldr, 1 + (k - 1) / 24);
        suite::putInt32LE(trace, suite::su::Tracf, 1 + (k - 1) % 24);
        suite::putInt16LE(trace, suite::su::Ns, kSamples);
        suite::putInt16LE(trace, suite::su::Dt, 250);
        suite::putInt16LE(trace, suite::su::FirstBreak, qint16(gen.bounded(1, 3000)));
        for (int j = 0; j < kSamples; ++j)
            suite::putFloatLE(trace, 240 + 4 * j, float(gen.generateDouble() * 2 - 1));
        if (f.write(trace) != length)
            return false;
    }
    return true;
}

[[noreturn]] void fail(const char* what, const QString& error)
{
    std::fprintf(stderr, "bench_hubtools: %s failed: %s\n", what, qPrintable(error));
    std::exit(2);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    tools::ToolArgs args("bench_hubtools", "usage: bench_hubtools [RUNS]      (default 5 runs, the best one counts)\n", argc,
                         argv, 1);
    const int runs = args.integer(0, "RUNS", 1, 1000, 5);
    if (args.exitStatus())
        return *args.exitStatus();
    QTemporaryDir dir;
    const QString big = dir.filePath("big.SU");
    const QString copy = dir.filePath("copy.SU");
    if (!writeSu(big)) {
        std::fprintf(stderr, "bench_hubtools: cannot write %s\n", qPrintable(big));
        return 2;
    }
    const double mb = QFile(big).size() / 1048576.0;
    const QString q = QStringLiteral("'%1'");
    const double cat = bench::bestOf(runs, [&] {
        QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("cat %1 > %2").arg(q.arg(big), q.arg(copy))});
    });

    conv::Global_State g;
    QString error;
    const double compression = bench::bestOf(runs, [&] {
        const auto s = conv::su2::readSampling(big, 4, error);
        if (!s)
            fail("compression", error);
        const auto peak = conv::su2::scanPeak(big, *s, error);
        if (!peak)
            fail("compression", error);
        const auto r = conv::su2::compress(g, big, dir.filePath("big.SU2"), *s, conv::su2::proposedFactor(*peak));
        if (!r.ok)
            fail("compression", r.error);
    });

    bool up = true;
    const double picks = bench::bestOf(runs, [&] {
        // every word changes (up, then down again), so the whole file is rewritten
        const auto r = conv::fbp::editPicks(g, big, conv::fbp::Choice::Shift, up ? 1.0 : -1.0);
        if (!r.ok || r.changed != kTraces)
            fail("pick editing", r.error);
        up = !up;
    });

    std::printf("SU file of %d traces x %d samples (%.1f MB); cat %.1f ms\n", kTraces, kSamples, mb, cat);
    const double compressionRatio = compression / cat, picksRatio = picks / cat;
    std::printf("compression (scan + SU2):  %8.1f ms, ratio %.2f (limit 3.0)\n", compression, compressionRatio);
    std::printf("pick editing (all words):  %8.1f ms, ratio %.2f (limit 3.0)\n", picks, picksRatio);

    double smallest = 1e30, largest = 0;
    for (const int traces : {250, 500, 1000}) {
        const double ms = bench::bestOf(std::min(runs, 2), [&] {
            const auto r = conv::text::writeColumns(g, big, dir.filePath("columns.txt"), {1, traces});
            if (!r.ok)
                fail("su2Ascii", r.error);
        });
        const double perValue = ms * 1e6 / (double(traces) * kSamples);   // ns per value
        smallest = std::min(smallest, perValue);
        largest = std::max(largest, perValue);
        std::printf("su2Ascii %4d traces:       %8.1f ms, %.0f ns per value\n", traces, ms, perValue);
    }
    const double growth = largest / smallest;
    std::printf("su2Ascii per-value spread:  %.2f (limit 1.5: time grows with traces x samples)\n", growth);

    const bool ok = compressionRatio <= 3.0 && picksRatio <= 3.0 && growth <= 1.5;
    std::printf("%s\n", ok ? "within the limits" : "OVER A LIMIT");
    return ok ? 0 : 1;
}
