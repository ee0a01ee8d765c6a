// The conversion utility: the main window "SU file utilities 1.2".
//   conversion [--tab N] [--quit-after MS]
// --tab N selects tab N (0 "  General modules", 1 "Field record conversion",
// 2 "Info") after start-up; --quit-after ends the program after MS
// milliseconds (smoke tests, screenshots).

#include "common/Prompts.h"
#include "conversion/hub/Program.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTabWidget>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("conversion"));
    QApplication::setApplicationVersion(QStringLiteral("1.2.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Field recordings and seismic formats to and from SU files"));
    parser.addHelpOption();
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("End after <ms> milliseconds."), QStringLiteral("ms"));
    const QCommandLineOption tab(QStringLiteral("tab"), QStringLiteral("Select tab <n> (0 to 2)."),
                                 QStringLiteral("n"));
    parser.addOption(quitAfter);
    parser.addOption(tab);
    parser.process(app);

    suite::QtPrompts prompts;
    conv::Program program(prompts, conv::registerParts);
    conv::Utility& window = program.window();
    prompts.setParent(&window);
    window.show();

    if (parser.isSet(tab)) {
        bool ok = false;
        const int n = parser.value(tab).toInt(&ok);
        if (ok && n >= 0 && n < window.SSTab1()->count())
            window.SSTab1()->setCurrentIndex(n);
    }
    if (parser.isSet(quitAfter)) {
        bool ok = false;
        const int ms = parser.value(quitAfter).toInt(&ok);
        if (ok && ms >= 0)
            QTimer::singleShot(ms, &app, [] { QCoreApplication::exit(0); });
    }
    return app.exec();
}
