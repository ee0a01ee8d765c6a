// Shows the conversion utility with one of the windows that its shipped main
// window cannot reach (the radar frame is hidden), for trying them by hand or
// under a virtual X server:
//   conv_radar_show [--quit-after MS] [WINDOW]     WINDOW: DT1 (default), Radar_F, DZT2, DZT

#include "common/CommandLine.h"
#include "common/Prompts.h"
#include "conversion/hub/Program.h"
#include "conversion/hub/Registry.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption quitAfter = suite::addQuitAfterOption(parser);
    parser.addPositionalArgument(QStringLiteral("window"), QStringLiteral("DT1, Radar_F, DZT2 or DZT."));
    parser.process(app);

    suite::QtPrompts prompts;
    conv::Program program(prompts, conv::registerParts);
    prompts.setParent(&program.window());
    program.window().show();
    const QString name = parser.positionalArguments().value(0, conv::target::DT1);
    if (!program.hub().registry().show(name))
        return 1;
    suite::armQuitAfter(parser, quitAfter);
    return app.exec();
}
