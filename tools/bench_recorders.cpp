// Times the ABEM Mark 3 conversion of 99 records of 48 channels x 8192
// samples (about 157 MB of SU) against cat copying that output, and prints
// the ratio (limit 3).
//
//   build/tools/bench_recorders [runs]     (default 5 runs, the best one counts)
//
// Exit status 1 when the ratio is over the limit.

#include "common/Prompts.h"
#include "conversion/recorders/RecordConversion.h"
#include "conversion/recorders/decoders/SeismographDecoders.h"
#include "tools/BenchTiming.h"
#include "tools/ToolArgs.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Writes 99 synthetic ABEM record files into a temporary folder, each a short CRLF text header
// padded to 2048 bytes and followed by little-endian 16-bit samples. It then hands all of them,
// with the AbemDecoder and scripted prompts, to one RecordJob that converts them into a single SU
// file. That conversion is timed against cat copying its output, the best run of each counting,
// and the exit status comes from the ratio.
constexpr int kRecords = 99;
constexpr int kChannels = 48;
constexpr int kSamples = 8192;

bool writeRecord(const QString& path, int record)
{
    // Each record is 2048 + 2 × 48 × 8192 = 788,480 bytes, zero-filled, so whatever the header
    // leaves unwritten stays zero.
    QByteArray bytes(2048 + 2 * kChannels * kSamples, '\0');
    QByteArray header;
    for (int line = 1; line <= 113; ++line)
        header += line == 11 ? "3\r\n" : line == 113 ? QByteArray::number(kChannels) + "\r\n" : "\r\n";
    bytes.replace(0, header.size(), header);
    char* p = bytes.data() + 2048;
    for (int i = 0; i < kChannels * kSamples; ++i)
        qToLittleEndian<qint16>(qint16((i * 31 + record * 7) % 20001 - 10000), p + 2 * i);
    QFile f(path);
    // This returns false if the file cannot be opened or is written short.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    tools::ToolArgs args("bench_recorders", "usage: bench_recorders [RUNS]      (default 5 runs, the best one counts)\n", argc,
                         argv, 1);
    const int runs = args.integer(0, "RUNS", 1, 1000, 5);
    if (args.exitStatus())
        return *args.exitStatus();
    QTemporaryDir dir;
    QStringList records;
    for (int r = 1; r <= kRecords; ++r) {
        // The names run REC01.ABM to REC99.ABM, zero-padded to two digits.
        records << dir.filePath(QStringLiteral("REC%1.ABM").arg(r, 2, 10, QLatin1Char('0')));
        if (!writeRecord(records.last(), r)) {
            std::fprintf(stderr, "bench_recorders: cannot write %s\n", qPrintable(records.last()));
            return 2;
        }
    }
    const QString output = dir.filePath(QStringLiteral("line.su"));
    const QString copy = dir.filePath(QStringLiteral("copy.su"));

    suite::ScriptedPrompts prompts;
    const rec::AbemDecoder decoder;
    conv::RecordJob job;
    job.decoder = &decoder;
    job.entries = records;
    job.records = kRecords;
    job.params.channels = kChannels;
    job.params.samples = kSamples;
    job.params.interval = 200;
    job.output = output;
    // both write a new file: the old one is removed first, untimed
    const double convert = bench::fastestMs("bench_recorders", runs, [&] { QFile::remove(output); },
                                            [&] { return conv::runRecordConversion(job, prompts).ok; });
    // cat runs without a shell, with its stdout sent to the copy. The wait has no timeout, and a
    // nonzero exit counts as a failed run.
    const double cat = bench::fastestMs("bench_recorders", runs, [&] { QFile::remove(copy); }, [&] {
        QProcess p;
        p.setStandardOutputFile(copy);
        p.start(QStringLiteral("cat"), {output});
        return p.waitForFinished(-1) && p.exitCode() == 0;
    });
    // Sizes are decimal megabytes (1e6 bytes).
    const double mb = QFile(output).size() / 1e6;
    const double ratio = convert / cat;
    std::printf("99 ABEM records (%d x %d samples) to %.1f MB of SU: %.1f ms; cat of the output: %.1f ms; "
                "ratio %.2f (limit 3)\n",
                kChannels, kSamples, mb, convert, cat, ratio);
    return ratio <= 3.0 ? 0 : 1;
}
