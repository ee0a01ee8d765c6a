// Times the SU file tools against cat on a 49 MB SU file (6000 traces of 2000
// samples) and prints each ratio with its limit:
//   extraction of every trace (Extract window)          2.0
//   subtraction of the file from itself (substract)     3.0
//   appending three files (Add_SU_files)                1.5
//   splitting into 10 MB pieces (spliter)               2.0
//   joining the pieces again (spliter)                  2.0
//   channel reversal of every shot (reversex)           3.0
// cat copies the same bytes in each case (cat in > out, cat a b c > out; for
// the split and the reversal, cat in > out: the split writes the same bytes
// into its pieces, the reversal rewrites the whole file).
//
//   build/tools/bench_sutools [runs]        (default 5 runs, the best one counts)
//
// Exit status 1 when a ratio is over its limit.

#include "common/SuFile.h"
#include "conversion/sutools/ChannelReversal.h"
#include "conversion/sutools/FileCombine.h"
#include "conversion/sutools/FileJoin.h"
#include "conversion/sutools/Splitter.h"
#include "conversion/sutools/TraceCopy.h"
#include "tools/ToolArgs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kTraces = 6000;
constexpr int kSamples = 2000;

bool writeSu(const QString& path, int traces)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const qint64 length = suite::suTraceLength(kSamples);
    QByteArray trace(length, '\0');
    QRandomGenerator gen(11);
    for (int k = 1; k <= traces; ++k) {
        std::fill(trace.begin(), trace.begin() + 240, '\0');
        suite::putInt32LE(trace, suite::su::Tracl, k);
        suite::putInt32LE(trace, suite::su::Fldr, 1000 + (k - 1) / 24);
        suite::putInt32LE(trace, suite::su::Tracf, 1 + (k - 1) % 24);
        suite::putInt16LE(trace, suite::su::Ns, kSamples);
        suite::putInt16LE(trace, suite::su::Dt, 250);
        for (int j = 0; j < kSamples; ++j)
            suite::putFloatLE(trace, 240 + 4 * j, float(gen.generateDouble() * 2 - 1));
        if (f.write(trace) != length)
            return false;
    }
    return true;
}

double best(int runs, const std::function<bool()>& step)
{
    double fastest = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!step()) {
            std::fprintf(stderr, "bench_sutools: a run failed\n");
            std::exit(2);
        }
        fastest = std::min(fastest, t.nsecsElapsed() / 1e6);
    }
    return fastest;
}

bool shell(const QString& line)
{
    return QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line}) == 0;
}

struct Row {
    const char* what;
    double cat;
    double ours;
    double limit;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    tools::ToolArgs args("bench_sutools", "usage: bench_sutools [RUNS]      (default 5 runs, the best one counts)\n", argc,
                         argv, 1);
    const int runs = args.integer(0, "RUNS", 1, 1000, 5);
    if (args.exitStatus())
        return *args.exitStatus();
    QTemporaryDir dir;
    const QString big = dir.filePath("big.su"), out = dir.filePath("out.su");
    const QString a = dir.filePath("a.su"), b = dir.filePath("b.su"), c = dir.filePath("c.su");
    if (!writeSu(big, kTraces) || !writeSu(a, kTraces / 3) || !writeSu(b, kTraces / 3) || !writeSu(c, kTraces / 3)) {
        std::fprintf(stderr, "bench_sutools: cannot write the test files in %s\n", qPrintable(dir.path()));
        return 2;
    }
    const QString q = QStringLiteral("'%1'");
    const auto cat = [&](const QStringList& inputs) {
        QStringList quoted;
        for (const QString& in : inputs)
            quoted << q.arg(in);
        return best(runs, [&] { return shell(QStringLiteral("cat %1 > %2").arg(quoted.join(' '), q.arg(out))); });
    };

    sutools::TraceSelection all;
    all.reset(kTraces);
    all.regrid(1, 1);
    std::vector<Row> rows;
    rows.push_back({"extraction of every trace", cat({big}),
                    best(runs, [&] { return sutools::copyFlaggedTraces(big, out, all.flags()).ok; }), 2.0});
    rows.push_back({"subtraction of the file from itself", cat({big}),
                    best(runs, [&] {
                        return sutools::combineFiles({big, big, out, sutools::Combine::Subtract, false, false}).ok;
                    }),
                    3.0});
    rows.push_back({"appending three files", cat({a, b, c}),
                    best(runs, [&] { return sutools::joinFiles({a, b, c}, out, false).ok; }), 1.5});

    // Pieces of 10 MB: five pieces of the 49 MB file.
    constexpr qint64 kPiece = 10LL << 20;
    const qint64 bigBytes = QFile(big).size();
    QStringList pieces;
    for (qint64 k = 1; (k - 1) * kPiece < bigBytes; ++k)
        pieces << sutools::pieceName(big, k);
    const double catSplit = cat({big});   // the same bytes copied once
    const double ourSplit = best(runs, [&] {
        return sutools::splitFile(big, kPiece, {[](const QString&) { return true; }, {}}).ok;
    });
    rows.push_back({"splitting into 10 MB pieces", catSplit, ourSplit, 2.0});
    rows.push_back({"joining the pieces", cat(pieces),
                    best(runs, [&] { return sutools::joinFiles(pieces, out, false).ok; }), 2.0});

    const QString work = dir.filePath("work.su");
    const double catCopy = best(runs, [&] { return shell(QStringLiteral("cat %1 > %2").arg(q.arg(big), q.arg(work))); });
    const double ourReverse = best(runs, [&] {
        return sutools::reverseChannels(work, {24, 1, 24, 1, kTraces / 24}).ok;
    });
    rows.push_back({"channel reversal of every shot", catCopy, ourReverse, 3.0});

    bool ok = true;
    for (const Row& r : rows) {
        const double ratio = r.ours / r.cat;
        std::printf("%-38s cat %7.1f ms, ours %7.1f ms, ratio %.2f (limit %.1f)%s\n", r.what, r.cat, r.ours, ratio,
                    r.limit, ratio <= r.limit ? "" : "  OVER THE LIMIT");
        ok = ok && ratio <= r.limit;
    }
    return ok ? 0 : 1;
}
