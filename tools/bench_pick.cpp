// Time of the picking cycle of the main program on a large survey.
//
//   bench_pick [DEPTHS] [--modules FOLDER]     (default 500 depths)
//
// Writes a synthetic borehole record of DEPTHS receiver depths (five traces
// each) into a temporary folder and drives the main program through it
// offscreen as a user does: "Load a SU file", "Run Processing" (the Seismic
// Unix modules of FOLDER, default the build's program folder), so that the P
// component file holds DEPTHS traces and the layer table DEPTHS rows. Then it
// clicks first breaks on the P screen, trace after trace, and times each
// click: the pick written into the headers of the P file and of the field
// record, the P screen redrawn, the layer table rebuilt and computed (one
// layer per row, the most work), the six depth diagrams redrawn. It prints
// the median, best and worst of the picks. Target: under 30 ms per pick for
// 500 depths.

#include "common/PictureBox.h"
#include "common/SuFile.h"
#include "tellurix/Controls.h"
#include "tellurix/layers/Diagrams.h"
#include "tellurix/layers/LayerTableGrid.h"
#include "tellurix/project/SyntheticSurvey.h"
#include "tellurix/screens/RecordScreens.h"
#include "tellurix/window/SurveyDriver.h"
#include "tellurix/window/Tellurix.h"
#include "tools/ToolStart.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tlx;

namespace {

int failed(const QString& text) { return tools::failed("bench_pick", text); }

} // namespace

int main(int argc, char* argv[])
{
    const tools::ToolStart start;
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Time of the picking cycle"));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption modulesOption(QStringLiteral("modules"),
                                           QStringLiteral("Folder of the Seismic Unix modules."),
                                           QStringLiteral("folder"), QStringLiteral(SUITE_BIN_DIR));
    parser.addOption(modulesOption);
    parser.addPositionalArgument(QStringLiteral("depths"), QStringLiteral("Receiver depths (default 500)."));
    // --help and refusals return from here, so that the settings folder of
    // ToolStart is removed (QCommandLineParser::process would exit at once).
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "bench_pick: %s\n%s", qPrintable(parser.errorText()), qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    const QStringList words = parser.positionalArguments();
    bool number = true;
    const int depths = words.isEmpty() ? 500 : words.first().toInt(&number);
    if (words.size() > 1 || !number || depths < 3 || depths > 5000) {
        std::fprintf(stderr, "bench_pick: DEPTHS must be one whole number from 3 to 5000\n%s",
                     qPrintable(parser.helpText()));
        return 2;
    }

    QTemporaryDir dir;
    const QString field = dir.filePath(QStringLiteral("bench.su"));
    const synth::Model model = synth::Model::standard();
    synth::Options o;
    o.depths = synth::Options::depthRange(1.0, 0.25, depths);
    o.ns = 1000;
    o.dtMicro = 250;
    std::string why;
    if (!synth::writeSurvey(field.toStdString(), model, o, &why))
        return failed(QString::fromStdString(why));

    SurveyDriver d;
    d.setModuleFolder(parser.value(modulesOption));
    d.setScriptFolder(dir.path());
    std::vector<ShotEntry> shots;
    for (const synth::TraceInfo& t : synth::layout(model, o))
        shots.push_back({t.depth, QString::fromLatin1(synth::typeText(t.type))});
    MainWindow& w = d.program().window();
    w.resize(1200, 800);
    w.show();
    QApplication::processEvents();
    if (!d.loadFieldRecord(field, QStringLiteral("5")) || !d.setShotTable(shots) || !d.runProcessing())
        return failed(d.error());
    const Program_State& st = d.state();
    const auto pSampling = suite::readSuSampling(st.P_SU_File);
    if (!pSampling || pSampling->traceCount != depths)
        return failed(QStringLiteral("the P component file does not hold %1 traces").arg(depths));

    // The picks: each trace shown on the P screen at its model time, then
    // again 1 ms later, so that every click changes a pick.
    d.selectTab(TabP);
    d.showWholeRecord();
    suite::PictureBox* screen = d.controls().EcranP;
    const std::vector<double> times = d.modelTimes(PickScreen::P, model);
    std::vector<double> ms;
    for (int round = 0; round < 2; ++round) {
        for (int k = st.First_Trace_Shown; k <= st.Last_Trace_Shown; ++k) {
            const double t = times[size_t(k - 1)] + round;
            const double sample = t * 1000.0 / pSampling->dt;
            const QPointF at = screen->toPixel(QPointF(400.0 * k + 200.0, sample));
            QElapsedTimer clock;
            clock.start();
            SurveyDriver::click(screen, at.toPoint());
            ms.push_back(clock.nsecsElapsed() / 1e6);
        }
    }
    const QTableWidget* grid2 = d.controls().grid2;
    if (ms.empty() || grid2->rowCount() != depths + 1 || d.prompts().unscripted != 0)
        return failed(QStringLiteral("the picks did not reach the layer table"));

    // The parts of the cycle, each the best of five runs on its own.
    auto bestOf5 = [](const std::function<void()>& f) {
        double best = 1e12;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer clock;
            clock.start();
            f();
            QApplication::processEvents();
            best = std::min(best, clock.nsecsElapsed() / 1e6);
        }
        return best;
    };
    Tellurix& program = d.program();
    const double redraw = bestOf5([&] { program.screens().Display_P(st.P_SU_File); });
    const double rebuild = bestOf5([&] { program.layers().affiche_grille2(); });
    program.layers().onComputed = [] {};
    const double compute = bestOf5([&] { program.layers().Calcul_Grid2(); });
    const double diagrams = bestOf5([&] { program.diagrams().display_diagram(); });

    std::sort(ms.begin(), ms.end());
    std::printf("P file %d traces x %d samples, layer table %d rows, %zu picks\n", depths, o.ns, depths,
                ms.size());
    std::printf("pick cycle: median %.1f ms, best %.1f ms, worst %.1f ms\n", ms[ms.size() / 2], ms.front(),
                ms.back());
    std::printf("  parts (best of 5): P screen %.1f ms, layer table rebuild %.1f ms, computation %.1f ms, "
                "six diagrams %.1f ms\n",
                redraw, rebuild, compute, diagrams);
    return 0;
}
