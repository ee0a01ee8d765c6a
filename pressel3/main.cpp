// pressel3, the section printing program.
//   pressel3 [--quit-after MS] [SU file]
// The SU file to print is the rest of the command line, its words joined by
// blanks (a path with blanks may come unquoted). --quit-after ends the
// program after MS milliseconds without saving the settings (smoke tests,
// screenshots). The program folder also answers to "pressel2".

#include "common/CommandLine.h"
#include "common/Prompts.h"
#include "pressel3/window/frmPrint.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pressel3"));
    QApplication::setApplicationVersion(QStringLiteral("3.3"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Section printing program"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption quitAfter = suite::addQuitAfterOption(parser);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The SU file to print."));
    parser.process(app);

    suite::QtPrompts prompts;
    p3::frmPrint window(prompts);
    prompts.setParent(&window);
    window.show();
    // The quit timer runs first and the window loads from the event loop, so
    // that a quit also ends a prompt shown while it loads ("Datum elevation ?").
    suite::armQuitAfter(parser, quitAfter);
    const QString file = parser.positionalArguments().join(QLatin1Char(' '));
    QTimer::singleShot(0, &window, [&window, file] { window.Form_Load(file); });
    return app.exec();
}
