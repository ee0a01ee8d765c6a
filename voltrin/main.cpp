// voltrin: the SEG-2 first-break picking program.
//   voltrin [--quit-after MS]
// --quit-after ends the program after MS milliseconds without the quit
// question and without saving the settings (smoke tests, screenshots).

#include "common/Prompts.h"
#include "voltrin/window/Pointeur.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("voltrin"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("First-break picking on SEG-2 films"));
    parser.addHelpOption();
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("End after <ms> milliseconds."), QStringLiteral("ms"));
    parser.addOption(quitAfter);
    parser.process(app);

    suite::QtPrompts prompts;
    voltrin::TPointeur window(prompts);
    prompts.setParent(&window);
    window.showMaximized();

    if (parser.isSet(quitAfter)) {
        bool ok = false;
        const int ms = parser.value(quitAfter).toInt(&ok);
        if (ok && ms >= 0)
            QTimer::singleShot(ms, &app, [] { QCoreApplication::exit(0); });
    }
    return app.exec();
}
