// Times Append_Files against cat on a 49 MB file and prints the ratios
// (limit 1.5): a 49 MB file and a 1 MB file joined into a third file
// (cat a b > out), and the 49 MB file appended in place to a 1 MB file
// (cat a >> b).
//
//   build/tools/bench_append [runs]        (default 7 runs, the best one counts)
//
// Exit status 1 when a ratio is over the limit.

#include "common/FileHelpers.h"
#include "tools/BenchTiming.h"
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

namespace {

bool writeRandom(const QString& path, qint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    QRandomGenerator gen(7);
    for (qint64 done = 0; done < bytes; done += block.size()) {
        gen.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        const qint64 n = std::min<qint64>(block.size(), bytes - done);
        if (f.write(block.constData(), n) != n)
            return false;
    }
    return true;
}

double best(int runs, const std::function<void()>& prepare, const std::function<bool()>& step)
{
    return bench::fastestMs("bench_append", runs, prepare, step);
}

bool shell(const QString& line)
{
    return QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line}) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    tools::ToolArgs args("bench_append", "usage: bench_append [RUNS]      (default 7 runs, the best one counts)\n", argc,
                         argv, 1);
    const int runs = args.integer(0, "RUNS", 1, 1000, 7);
    if (args.exitStatus())
        return *args.exitStatus();
    QTemporaryDir dir;
    const QString big = dir.filePath("big.su"), small = dir.filePath("small.su"), out = dir.filePath("out.su");
    const QString work = dir.filePath("work.su");
    if (!writeRandom(big, 49LL << 20) || !writeRandom(small, 1LL << 20)) {
        std::fprintf(stderr, "bench_append: cannot write the test files in %s\n", qPrintable(dir.path()));
        return 2;
    }
    const QString q = QStringLiteral("'%1'");
    const auto nothing = [] {};
    const auto fresh = [&] {
        QFile::remove(work);
        QFile::copy(small, work);
    };

    const double catJoin = best(runs, nothing, [&] {
        return shell(QStringLiteral("cat %1 %2 > %3").arg(q.arg(big), q.arg(small), q.arg(out)));
    });
    const double ourJoin = best(runs, nothing, [&] { return suite::Append_Files(big, small, out); });
    const double catAppend = best(runs, fresh, [&] {
        return shell(QStringLiteral("cat %1 >> %2").arg(q.arg(big), q.arg(work)));
    });
    const double ourAppend = best(runs, fresh, [&] { return suite::Append_Files(work, big, work); });

    const double joinRatio = ourJoin / catJoin, appendRatio = ourAppend / catAppend;
    std::printf("join 49 MB + 1 MB into a new file: cat %.1f ms, Append_Files %.1f ms, ratio %.2f\n", catJoin,
                ourJoin, joinRatio);
    std::printf("append 49 MB to 1 MB in place:     cat %.1f ms, Append_Files %.1f ms, ratio %.2f\n",
                catAppend, ourAppend, appendRatio);
    const bool ok = joinRatio <= 1.5 && appendRatio <= 1.5;
    std::printf("%s (limit 1.5)\n", ok ? "within the limit" : "OVER THE LIMIT");
    return ok ? 0 : 1;
}
