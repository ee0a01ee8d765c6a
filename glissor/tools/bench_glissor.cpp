// Display times of the trace display program on a large file.
//
//   bench_glissor [TRACES] [SAMPLES]      (default 1000 x 4000)
//
// Writes a file of TRACES traces of SAMPLES samples into a temporary folder,
// opens it in the viewer window offscreen with the trace picture 1000 pixels
// wide, and prints the best of five displays of the whole file in each of the
// nine display modes (target: under 50 ms each for 1000 x 4000). Then makes a
// 1 GB file of 96-trace records (sparse: only the first record is written),
// opens it and shows its first record, and prints the bytes read.

#include "common/PictureBox.h"
#include "common/Prompts.h"
#include "tools/BenchTiming.h"
#include "tools/ToolArgs.h"
#include "glissor/viewer/SuOpening.h"
#include "glissor/viewer/TraceFile.h"
#include "glissor/window/SU_Show.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

QByteArray trace(int fldr, int tracf, int ns, int dt, int k)
{
    QByteArray t(240 + 4 * ns, '\0');
    char* h = t.data();
    qToLittleEndian<qint32>(fldr, h + 8);
    qToLittleEndian<qint32>(tracf, h + 12);
    qToLittleEndian<qint16>(qint16(ns), h + 114);
    qToLittleEndian<qint16>(qint16(dt), h + 116);
    qToLittleEndian<qint16>(qint16(200 + 3 * tracf), h + 222);
    for (int j = 0; j < ns; ++j) {
        const float v = float(std::sin(j * 0.05 + k * 0.1) * std::exp(-j / double(ns)) * 1000.0);
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        qToLittleEndian<quint32>(bits, h + 240 + 4 * j);
    }
    return t;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tools::ToolArgs args("bench_glissor", "usage: bench_glissor [TRACES] [SAMPLES]      (default 1000 x 4000)\n",
                         argc, argv, 2);
    const int traces = args.integer(0, "TRACES", 5, 100000, 1000);
    const int samples = args.integer(1, "SAMPLES", 10, 32767, 4000);
    if (args.exitStatus())
        return *args.exitStatus();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.su"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "bench_glissor: cannot write %s\n", qPrintable(path));
            return 1;
        }
        for (int k = 1; k <= traces; ++k)
            f.write(trace(1, k, samples, 250, k));
    }

    suite::ScriptedPrompts prompts;
    prompts.files = {path};
    gls::SU_Show w(prompts, dir.path());
    w.resize(1000 + 180, 760);
    w.Form_Load(QString());
    QCoreApplication::processEvents();
    w.Text1->setText(QStringLiteral("1"));
    w.Text3->setText(QString::number(traces));
    std::printf("file %d traces x %d samples, trace picture %d x %d pixels\n", traces, samples,
                w.Ecran->width(), w.Ecran->height());
    const struct {
        int mode;
        const char* name;
    } modes[] = {{0, "Wiggle + area"}, {6, "Wiggle"}, {2, "Color"}, {5, "Positive only"},
                 {4, "Amplitude grey"}, {3, "Amplitude color"}, {7, "Amplitude color + wiggle"},
                 {8, "B&W negative"}, {10, "internal (mode 10)"}};
    for (const auto& m : modes) {
        const double ms = bench::bestOf(5, [&] {
            w.state().Display_Mode = m.mode;
            w.Display_Traces();
        });
        std::printf("mode %2d %-26s %6.1f ms\n", m.mode, m.name, ms);
    }

    // 1 GB of 96-trace records, only the first record written
    const QString big = dir.filePath(QStringLiteral("big.su"));
    const int ns = 1000;
    const qint64 size = qint64(1) << 30;
    {
        QFile f(big);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(size)) {
            std::fprintf(stderr, "bench_glissor: cannot make %s\n", qPrintable(big));
            return 1;
        }
        for (int k = 1; k <= 97; ++k)
            f.write(trace(1 + (k - 1) / 96, (k - 1) % 96 + 1, ns, 500, k));
    }
    gls::TraceFile::resetTotal();
    prompts.files = {big};
    QElapsedTimer t;
    t.start();
    w.Open_SU_File();
    const double ms = t.nsecsElapsed() / 1e6;
    const qint64 record = 96 * (240 + 4 * qint64(ns));
    std::printf("1 GB file (%lld traces in records of %lld): opened and first record shown in %.1f ms,\n"
                "  %lld bytes read (the first record is %lld bytes)\n",
                static_cast<long long>(w.state().Trace_Count),
                static_cast<long long>(w.state().Traces_Per_Record), ms,
                static_cast<long long>(gls::TraceFile::totalBytesRead()),
                static_cast<long long>(record));
    return 0;
}
