// voltrin: the SEG-2 first-break picking program.
//   voltrin [--quit-after MS]
// --quit-after ends the program after MS milliseconds without the quit
// question and without saving the settings (smoke tests, screenshots).

#include "common/CommandLine.h"
#include "common/Prompts.h"
#include "voltrin/window/Pointeur.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("voltrin"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("First-break picking on SEG-2 films"));
    parser.addHelpOption();
    const QCommandLineOption quitAfter = suite::addQuitAfterOption(parser);
    parser.process(app);

    suite::QtPrompts prompts;
    voltrin::TPointeur window(prompts);
    prompts.setParent(&window);
    window.showMaximized();

    suite::armQuitAfter(parser, quitAfter);
    return app.exec();
}
