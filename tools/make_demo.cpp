// make_demo: makes the demo survey of the program folder (data/demo1.tlx) by
// running the main program itself, offscreen, through the whole road of a
// survey with scripted answers. The build runs it after the modules are built.
//
//   make_demo [--out FOLDER] [--modules FOLDER]
//
//   --out      where the survey is written (default: <program folder>/data)
//   --modules  folder of the Seismic Unix modules (default: the program folder)
//
// The field record is the standard layered model of
// tellurix/project/SyntheticSurvey.h (four layers, tops 0, 10, 25 and 40 m,
// Vp 1600/2200/3000/4000 m/s, Vs 400/800/1500/2200 m/s, shots 5 m from the
// well): 20 receiver depths from 2.5 m to 50 m every 2.5 m, five traces per
// depth (P, S11, S12, S21, S22), 1000 samples of 250 microseconds, depths and
// trace types in the headers. Everything after the field record is made by
// the program's own procedures, driven as a user drives them:
//
//   1. "Load a SU file" on demo1.su, the shot table filled from the headers,
//      shot-to-well distance 5;
//   2. "Run Processing" (susort and suwind through the batch file, the S sums);
//   3. every S and P trace picked by a mouse click on its screen at the model's
//      travel time (the pick is written into the component file and the field
//      record, the layer table and the diagrams follow each pick);
//   4. the layer numbers typed into the layer table so that each model layer
//      is one layer, "Compute", the distance 5 typed into the distance box
//      (shot-to-receiver distances), "Compute" again;
//   5. "Save a TLX file": demo1.tlx, the shot table demo1.CSV and the layer
//      table demo1_Data.CSV; demo1.tlx then names its files without a folder
//      (the program finds them beside the project file).
//
// The settings are kept in a temporary folder: the user's settings are never
// touched. Files of an earlier demo (demo1*) in the output folder are removed
// first.

#include "common/ProgramStarter.h"
#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"
#include "tellurix/layers/LayerTable.h"
#include "tellurix/project/ProjectFile.h"
#include "tellurix/project/SyntheticSurvey.h"
#include "tellurix/window/SurveyDriver.h"
#include "tools/ToolStart.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace tlx;

namespace {

int failed(const QString& text) { return tools::failed("make_demo", text); }

} // namespace

int main(int argc, char* argv[])
{
    const tools::ToolStart start;
    if (!start.valid())
        return failed(QStringLiteral("no temporary folder for the settings"));

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("make_demo"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes the demo survey data/demo1.tlx"));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Output folder."),
                                       QStringLiteral("folder"));
    const QCommandLineOption modulesOption(QStringLiteral("modules"),
                                           QStringLiteral("Folder of the Seismic Unix modules."),
                                           QStringLiteral("folder"));
    parser.addOption(outOption);
    parser.addOption(modulesOption);
    // --help and refusals return from here, so that the settings folder of
    // ToolStart is removed (QCommandLineParser::process would exit at once).
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "make_demo: %s\n%s", qPrintable(parser.errorText()), qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "make_demo: unexpected argument %s\n%s",
                     qPrintable(parser.positionalArguments().first()), qPrintable(parser.helpText()));
        return 2;
    }

    const QString programFolder = suite::programFolder();
    const QString out = QDir(parser.isSet(outOption) ? parser.value(outOption)
                                                     : programFolder + QStringLiteral("/data"))
                            .absolutePath();
    const QString modules = QDir(parser.isSet(modulesOption) ? parser.value(modulesOption)
                                                             : programFolder)
                                .absolutePath();
    if (!QDir().mkpath(out))
        return failed(out + QStringLiteral(" cannot be created"));
    QDir outDir(out);
    for (const QString& name : outDir.entryList({QStringLiteral("demo1*")}, QDir::Files))
        if (!outDir.remove(name))
            return failed(outDir.filePath(name) + QStringLiteral(" of an earlier demo cannot be removed"));
    QTemporaryDir scripts;
    if (!scripts.isValid())
        return failed(QStringLiteral("no temporary folder for the batch files"));

    // The field record.
    const synth::Model model = synth::Model::standard();
    synth::Options options;
    options.depths = synth::Options::depthRange(2.5, 2.5, 20);
    options.ns = 1000;
    options.dtMicro = 250;
    const QString field = outDir.filePath(QStringLiteral("demo1.su"));
    std::string why;
    if (!synth::writeSurvey(field.toStdString(), model, options, &why))
        return failed(QString::fromStdString(why));
    std::vector<ShotEntry> shots;
    for (const synth::TraceInfo& t : synth::layout(model, options))
        shots.push_back({t.depth, QString::fromLatin1(synth::typeText(t.type))});

    // The road.
    SurveyDriver d;
    d.setModuleFolder(modules);
    d.setScriptFolder(scripts.path());
    const QString distance = QStringLiteral("5");
    const bool ok = d.loadFieldRecord(field, distance)
                    && d.setShotTable(shots)
                    && d.runProcessing()
                    && d.pickAll(model)
                    && d.groupLayers(model)
                    && d.compute()
                    && d.typeWellDistance(distance)
                    && d.compute()
                    && d.saveProject(outDir.filePath(QStringLiteral("demo1.tlx")),
                                     outDir.filePath(QStringLiteral("demo1.CSV")),
                                     outDir.filePath(QStringLiteral("demo1_Data.CSV")));
    if (!ok)
        return failed(d.error());

    // The project file names its files without a folder: the program finds
    // them beside the project file, so the demo works wherever the program
    // folder is copied or installed.
    {
        const Program_State& st = d.state();
        const QString files[4] = {st.Raw_SU_File, st.P_SU_File, st.S_SU_File, st.Shot_Grid_File};
        QString names[4];
        for (int i = 0; i < 4; ++i) {
            const QFileInfo fi(files[i]);
            if (fi.absoluteDir() != outDir || !fi.isFile())
                return failed(files[i] + QStringLiteral(" is not a file of ") + out);
            names[i] = fi.fileName();
        }
        QString why;
        if (!writeProjectRecords(st.TLX_File,
                                 projectLines(names[0], names[1], names[2], names[3], st.Well_Distance), &why))
            return failed(why);
    }

    // What the layer table came to.
    const QTableWidget* grid2 = d.controls().grid2;
    auto text = [grid2](int r, int c) {
        const QTableWidgetItem* item = grid2->item(r, c);
        return item ? item->text().trimmed() : QString();
    };
    std::printf("make_demo: %s\n", qPrintable(d.state().TLX_File));
    std::printf("  depth  layer     Tp     Ts     Vp     Vs\n");
    for (int r = 1; r < grid2->rowCount(); ++r)
        std::printf("  %5s  %5s  %5s  %5s  %5s  %5s\n", qPrintable(text(r, ColDepth)),
                    qPrintable(text(r, ColLayer)), qPrintable(text(r, ColTp)), qPrintable(text(r, ColTs)),
                    qPrintable(text(r, ColVp)), qPrintable(text(r, ColVs)));
    return 0;
}
