// Redraw times of the record screens on a large record.
//
//   bench_screens [TRACES] [SAMPLES]      (default 1000 x 4000)
//
// Writes a synthetic record of TRACES traces of SAMPLES samples into a
// temporary folder, opens the main program offscreen with the window sized so
// that the screens are about 1000 pixels wide, and prints the best of five
// redraws of the field-record screen (Display_Origine) and the P screen
// (Display_P). The target is under 50 ms for 1000 x 4000.

#include "common/Prompts.h"
#include "tools/BenchTiming.h"
#include "tellurix/project/FieldScreen.h"
#include "tellurix/project/SyntheticSurvey.h"
#include "tellurix/screens/RecordScreens.h"
#include "tellurix/window/Tellurix.h"
#include "tools/ToolArgs.h"
#include "tools/ToolStart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

int main(int argc, char* argv[])
{
    const tools::ToolStart start;
    QApplication app(argc, argv);

    tools::ToolArgs args("bench_screens", "usage: bench_screens [TRACES] [SAMPLES]      (default 1000 x 4000)\n",
                         argc, argv, 2);
    const int traces = args.integer(0, "TRACES", 5, 100000, 1000);
    const int samples = args.integer(1, "SAMPLES", 10, 32767, 4000);
    if (args.exitStatus())
        return *args.exitStatus();

    QTemporaryDir dir;
    const QString path = dir.path() + "/bench.su";
    namespace sy = tlx::synth;
    sy::Options o;
    o.depths = sy::Options::depthRange(1.0, 0.25, (traces + 4) / 5);
    o.ns = samples;
    o.dtMicro = 125;
    o.noise = 0.05;
    std::string error;
    if (!sy::writeSurvey(path.toStdString(), sy::Model::standard(), o, &error)) {
        std::fprintf(stderr, "bench_screens: %s\n", error.c_str());
        return 1;
    }

    suite::ScriptedPrompts prompts;
    tlx::Tellurix program(prompts);
    tlx::MainWindow& w = program.window();
    w.resize(1200 + 9000 / 15, 800);
    w.show();
    QCoreApplication::processEvents();

    tlx::Program_State& st = program.state();
    st.Raw_SU_File = path;
    st.P_SU_File = path;
    st.Traces_To_Display = static_cast<int16_t>(std::min(traces, 32000));
    program.controls().grid->setRowCount(traces + 1);

    w.controls().SSTab1->setCurrentIndex(tlx::TabField);
    QCoreApplication::processEvents();
    const double field = bench::bestOf(5, [&] { program.fieldScreen().Display_Origine(path); });

    w.controls().SSTab1->setCurrentIndex(tlx::TabP);
    QCoreApplication::processEvents();
    const double p = bench::bestOf(5, [&] { program.screens().Display_P(path); });

    std::printf("record %d traces x %d samples\n", traces, samples);
    std::printf("field-record screen: %.1f ms (%d traces shown)\n", field,
                st.Last_Trace_Shown - st.First_Trace_Shown + 1);
    std::printf("P screen:            %.1f ms\n", p);
    return 0;
}
