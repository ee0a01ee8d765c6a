// Times the EKKO DT1 conversion of a 200 MB synthetic profile (50 800 traces
// of 2000 samples, 128-byte trace headers) into SU against cat copying that
// output, and prints the ratio (limit 3).
//
//   build/tools/bench_radar [runs]     (default 3 runs, the best one counts)
//
// Exit status 1 when the ratio is over the limit.

#include "conversion/recorders/RadarConversion.h"
#include "tools/BenchTiming.h"
#include "tools/ToolArgs.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 kTraces = 50800;
constexpr int kSamples = 2000;

bool writeProfile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(128 + 2 * kSamples, '\0');
    for (qint64 i = 1; i <= kTraces; ++i) {
        qToLittleEndian<qint32>(qint32(i), block.data());
        for (int k = 0; k < kSamples; ++k)
            qToLittleEndian<qint16>(qint16((i * 977 + k * 31) % 30011 - 15000), block.data() + 128 + 2 * k);
        if (f.write(block) != block.size())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    tools::ToolArgs args("bench_radar", "usage: bench_radar [RUNS]      (default 3 runs, the best one counts)\n", argc,
                         argv, 1);
    const int runs = args.integer(0, "RUNS", 1, 1000, 3);
    if (args.exitStatus())
        return *args.exitStatus();
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("LINE00.DT1"));
    if (!writeProfile(data)) {
        std::fprintf(stderr, "bench_radar: cannot write %s\n", qPrintable(data));
        return 2;
    }
    const QString output = dir.filePath(QStringLiteral("LINE00.SU"));
    const QString copy = dir.filePath(QStringLiteral("copy.su"));

    const rec::Dt1Decoder decoder;
    conv::ProfileJob job;
    job.decoder = &decoder;
    job.params.traces = kTraces;
    job.params.samples = kSamples;
    job.params.timeZero = 20;
    job.params.interval = 400;
    job.params.spacing = 0.1;
    job.input = data;
    job.output = output;
    qint64 last = 0;
    job.progress = [&](qint64 i) { last = i; };
    // both write a new file: the old one is removed first, untimed
    const double convert = bench::fastestMs("bench_radar", runs, [&] { QFile::remove(output); },
                                            [&] { return conv::runProfileConversion(job).ok && last == kTraces; });
    const double cat = bench::fastestMs("bench_radar", runs, [&] { QFile::remove(copy); }, [&] {
        QProcess p;
        p.setStandardOutputFile(copy);
        p.start(QStringLiteral("cat"), {output});
        return p.waitForFinished(-1) && p.exitCode() == 0;
    });
    const double inMb = QFile(data).size() / 1e6;
    const double outMb = QFile(output).size() / 1e6;
    const double ratio = convert / cat;
    std::printf("EKKO DT1 of %.1f MB (%lld traces x %d samples) to %.1f MB of SU: %.1f ms; cat of the output: "
                "%.1f ms; ratio %.2f (limit 3)\n",
                inMb, static_cast<long long>(kTraces), kSamples, outMb, convert, cat, ratio);
    return ratio <= 3.0 ? 0 : 1;
}
