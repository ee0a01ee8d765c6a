// bench_pressel3 [TRACES SAMPLES [TYPES]]: the section page of pressel3 on a
// generated SU file (default 1000 traces of 2000 samples): for each display
// type, the time of the layout (DoDocument: reading, scaling, every shape
// into the page), of the preview picture at the start zoom (25 %) and at
// 100 %, and the size and time of the page's metafile. Target: layout plus
// the 25 % preview under 1 s for every type.

#include "common/Prompts.h"
#include "common/SuFile.h"
#include "pressel3/logic/PrintState.h"
#include "pressel3/page/PageDocument.h"
#include "pressel3/page/PageRenderer.h"
#include "pressel3/page/PageWmf.h"
#include "pressel3/section/HistoryText.h"
#include "pressel3/section/ParameterBoxes.h"
#include "pressel3/section/SectionDrawing.h"
#include "tools/ToolArgs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

// Writes a generated SU file, one trace at a time, and returns false when the file cannot be
// opened or any trace write fails. Trace k (counting from 1) gets k in Tracl and Cdp, the sample
// count in Ns, 1000 in Dt, and 1 + k % 12 in Nhs; for example, k = 11 gives 12 and k = 12 gives 1.
bool writeSection(const QString& path, int traces, int samples)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    suite::SuTraceWriter out(f);
    // A single trace object is reused for every trace: its samples are sized once, and its header
    // fields and values are overwritten on each pass.
    suite::SuTrace t;
    t.samples.resize(size_t(samples));
    for (int k = 1; k <= traces; ++k) {
        t.setInt32(suite::su::Tracl, k);
        t.setInt32(suite::su::Cdp, k);
        t.setInt16(suite::su::Ns, qint16(samples));
        t.setInt16(suite::su::Dt, 1000);
        t.setInt16(suite::su::Nhs, qint16(1 + k % 12));
        for (int j = 0; j < samples; ++j) {
            // a few dipping reflectors under a decaying ringing
            const double tt = j * 0.001;
            double v = 0;
            for (int r = 1; r <= 6; ++r) {
                // Six reflectors sit at 0.25 s steps, from 0.25 s to 1.5 s, and each is shifted by
                // 0.0002·k·(r % 3 − 1). For r = 1 and 4 the factor is 0, so those stay flat; r = 2
                // and 5 deepen with k, and r = 3 and 6 rise. At k = 1000 the shift is ±0.2 s.
                const double t0 = 0.25 * r + 0.0002 * k * (r % 3 - 1);
                // Each reflector is a 30 Hz cosine under a Gaussian envelope 0.02 s wide, and its
                // sign alternates: odd r is positive, even r is negative.
                v += std::exp(-std::pow((tt - t0) / 0.02, 2)) * std::cos(2 * M_PI * 30 * (tt - t0)) * (r % 2 ? 1 : -1);
            }
            // A low-level sine across samples and traces, fading as exp(−tt), is added under the
            // reflectors.
            v += 0.2 * std::sin(0.05 * j + 0.3 * k) * std::exp(-tt);
            t.samples[size_t(j)] = float(v);
        }
        if (!out.write(t))
            return false;
    }
    return true;
}

// Gives the elapsed time in milliseconds without restarting the timer, so callers call restart()
// between the phases they time.
double ms(QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform must be set before QGuiApplication is built, so that the benchmark
    // runs with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tools::ToolArgs args("bench_pressel3",
                         "usage: bench_pressel3 [TRACES SAMPLES [TYPES]]      (default 1000 2000 012345;\n"
                         "       TYPES: the display types to time, digits 0 to 5)\n",
                         argc, argv, 3);
    const int traces = args.integer(0, "TRACES", 1, 1000000, 1000);
    // The sample count is capped at 32767 because writeSection stores it in the 16-bit Ns field.
    const int samples = args.integer(1, "SAMPLES", 1, 32767, 2000);
    const QString types = args.positional().size() > 2 ? QString::fromStdString(args.positional()[2])
                                                        : QStringLiteral("012345");
    // TYPES may repeat digits or list them in any order; the loop below always runs types 0 to 5
    // in turn and keeps those whose digit appears.
    if (types.isEmpty() || types.contains(QRegularExpression(QStringLiteral("[^0-5]"))))
        args.refuse("TYPES must be digits 0 to 5");
    if (args.exitStatus())
        return *args.exitStatus();

    QTemporaryDir dir;
    // The configuration directory is pointed at the temporary directory. That directory, together
    // with bench.su, is removed when dir is destroyed at the end of main.
    qputenv("TELLURIX_CONFIG_DIR", dir.path().toUtf8());
    const QString su = dir.filePath(QStringLiteral("bench.su"));
    if (!writeSection(su, traces, samples)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(su));
        return 1;
    }
    std::printf("pressel3 section page: %d traces x %d samples, A4, 180 x 250 mm\n", traces, samples);
    std::printf("%-24s %9s %10s %10s %11s %11s %9s %9s\n", "display type", "shapes", "layout ms", "redraw ms",
                "25% ms", "100% ms", "WMF ms", "WMF MB");
    const char* names[6] = {"0 wiggle + area", "1 wiggle", "2 positive only", "3 colour", "4 grey",
                            "5 colour + wiggle"};
    bool ok = true;
    // Each display type gets a fresh state, page, prompts and parameter boxes, so no type's
    // results carry into the next.
    for (int type = 0; type < 6; ++type) {
        if (!types.contains(QChar(u'0' + type)))
            continue;
        p3::Print_State st;
        st.SU_File = su;
        st.SU_ns = samples;
        // This matches the Dt of 1000 written into every trace header.
        st.SU_dt = 1000;
        st.Language = QStringLiteral("E");
        st.Display_Type = QStringLiteral("normal");
        st.Line_Width = 1;
        st.Topo_Line_Width = 1;
        p3::PageDocument page;
        suite::ScriptedPrompts prompts;
        prompts.inputs = {QString()};
        p3::PlainHistoryText history;
        p3::ParameterBoxes b;
        b.Text2 = QStringLiteral("1");
        // The trace count, the 180 × 250 size printed in the heading and the sample count are
        // passed through the boxes as text.
        b.Text3 = QString::number(traces);
        b.Text4 = QStringLiteral("180");
        b.Text5 = QStringLiteral("250");
        b.Text6 = QString::number(samples);
        b.Text7 = QStringLiteral("100");
        b.Text9 = QStringLiteral("20");
        b.Text10 = QStringLiteral("50");
        b.Text12 = QStringLiteral("1");
        b.Text17 = QStringLiteral("0");
        b.Text22 = QStringLiteral("1");
        b.Text13 = QStringLiteral("West");
        b.Text14 = QStringLiteral("East");
        b.combo1 = type;
        b.CDP = 1;

        QElapsedTimer clock;
        clock.start();
        // Constructing the drawing is counted in the layout time.
        p3::SectionDrawing drawing(st, page, prompts, history);
        auto outcome = drawing.DoDocument(b);
        const double layout = ms(clock);
        // The scripted answers are reset to one empty input so that the second call gets the same
        // input as the first.
        prompts.inputs = {QString()};
        clock.restart();
        // The outcome of the first call is overwritten, so only the redraw's outcome is checked
        // below.
        outcome = drawing.DoDocument(b);              // a redraw: the page's storage is there
        const double again = ms(clock);
        clock.restart();
        // The two resolution pairs, 24 and 96, stand in the 25 : 100 ratio of the preview zooms
        // timed in the table.
        const QImage preview = p3::renderPageImage(page, 24, 24);
        const double quarter = ms(clock);
        clock.restart();
        const QImage full = p3::renderPageImage(page, 96, 96);
        const double real = ms(clock);
        clock.restart();
        const p3::PageMetafile wmf = p3::pageMetafile(page);
        const double wmfMs = ms(clock);
        // P3_WMF_OUT is used as a prefix; for example, "/tmp/p" gives /tmp/p3.wmf for type 3. A
        // failed open is skipped silently.
        if (qEnvironmentVariableIsSet("P3_WMF_OUT")) {
            QFile out(qEnvironmentVariable("P3_WMF_OUT") + QString::number(type) + QStringLiteral(".wmf"));
            if (out.open(QIODevice::WriteOnly))
                out.write(wmf.bytes);
        }
        std::printf("%-24s %9zu %10.0f %10.0f %11.0f %11.0f %9.0f %9.2f%s\n", names[type], page.items().size(),
                    layout, again, quarter, real, wmfMs, wmf.bytes.size() / 1e6,
                    layout + quarter < 1000 ? "" : "  (over 1 s)");
        // Any failing type makes the exit status 1, but the remaining types are still timed and
        // printed.
        ok = ok && outcome == p3::SectionDrawing::Outcome::Drawn && !preview.isNull() && !full.isNull()
            && wmf.ok();
    }
    return ok ? 0 : 1;
}
