// Load and first-paint times of a SEG-2 film in each display mode.
//   bench_film [FILM] [WIDTH HEIGHT]
// Default film: testdata's File010690.dat (96 traces x 2000 samples), film
// area 1378 x 800 pixels (a maximised window on a 1400 x 900 screen), every
// trace in view. Each figure is the best of 5 runs of reading the file,
// scaling the display samples and painting the film (no fill, then the "All"
// polarity fill). Target: under 100 ms per mode.

#include "voltrin/canvas/FilmCanvas.h"
#include "voltrin/film/FilmSamples.h"
#include "voltrin/film/FilmView.h"
#include "voltrin/film/Seg2File.h"
#include "tools/ToolArgs.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

using namespace voltrin;

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tools::ToolArgs args("bench_film", "usage: bench_film [FILM] [WIDTH HEIGHT]      (default film area 1378 x 800)\n",
                         argc, argv, 3);
    if (args.positional().size() == 2)
        args.refuse("WIDTH needs HEIGHT");
    const int width = args.integer(1, "WIDTH", 16, 20000, 1378);
    const int height = args.integer(2, "HEIGHT", 16, 20000, 800);
    if (args.exitStatus())
        return *args.exitStatus();
    const QString film = !args.positional().empty()
                             ? QString::fromLocal8Bit(args.positional()[0].c_str())
                             : QStringLiteral(SUITE_SOURCE_DIR)
                                   + QStringLiteral("/testdata/JohnWStockwellJr__SeisUnix/src/"
                                                    "Third_Party/seg2segy/File010690.dat");

    const struct {
        const char* name;
        DisplayMode mode;
    } modes[] = {{"1 Sample of 1", DisplayMode::OneOfOne},
                 {"1 Sample of 2", DisplayMode::OneOfTwo},
                 {"Fit in Window", DisplayMode::FitInWindow}};
    std::printf("%s, film area %d x %d\n", qPrintable(film), width, height);
    const int gain = qEnvironmentVariableIntValue("BENCH_GAIN") > 0 ? qEnvironmentVariableIntValue("BENCH_GAIN") : 10;
    for (Polarity pol : {Polarity::None, Polarity::All}) {
        for (const auto& m : modes) {
            qint64 best = -1;
            int traces = 0;
            for (int run = 0; run < 5; ++run) {
                QElapsedTimer clock;
                clock.start();
                PickingState st;
                LoadResult r = LoadSeg2Film(film, 0.001);
                if (!r.ok) {
                    std::fprintf(stderr, "cannot load %s\n", qPrintable(film));
                    return 1;
                }
                st.film = std::move(r.film);
                NormaliseFilm(st.film, true, false);
                st.TracesInView = tracesInViewAfterLoad(st, st.film.TraceCount, false);
                st.TraceSpacing = spacingFor(width, st.TracesInView);
                const int h = std::min(st.film.SampleCount, height);
                applyDisplayMode(st, m.mode, h);
                QImage image(st.TraceSpacing * st.TracesInView, h, QImage::Format_RGB32);
                PaintOptions o;
                o.gain = gain;
                o.polarity = pol;
                o.fitInWindow = m.mode == DisplayMode::FitInWindow;
                ImagePaint(image, st, o);
                const qint64 ms = clock.nsecsElapsed() / 1000;
                best = best < 0 ? ms : std::min(best, ms);
                traces = st.film.TraceCount;
            }
            std::printf("  %-14s %-9s %3d traces: %7.1f ms\n", m.name,
                        pol == Polarity::None ? "no fill" : "fill All", traces, best / 1000.0);
        }
    }
    return 0;
}
