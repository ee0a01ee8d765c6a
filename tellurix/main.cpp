// The main program: the main window with its start window.
//   tellurix [--quit-after MS] [--open PROJECT] [--tab N] [--no-splash]
// --quit-after ends the program after MS milliseconds without saving the
// settings (smoke tests, screenshots); --open loads the survey project PROJECT
// (a TLX file) as the recent-project menu does; --tab N selects tab N after
// start-up (and after the project load); --no-splash closes the start window
// after start-up.

#include "common/CommandLine.h"
#include "common/Prompts.h"
#include "tellurix/Version.h"
#include "tellurix/project/Project.h"
#include "tellurix/window/MainWindow.h"
#include "tellurix/window/Tellurix.h"
#include "tellurix/window/frmSplash.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTabWidget>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tellurix"));
    QApplication::setApplicationVersion(tlx::programVersion());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Borehole seismic surveys"));
    parser.addHelpOption();
    const QCommandLineOption quitAfter = suite::addQuitAfterOption(parser);
    const QCommandLineOption tab(QStringLiteral("tab"), QStringLiteral("Select tab <n> (0 to 6)."),
                                 QStringLiteral("n"));
    const QCommandLineOption noSplash(QStringLiteral("no-splash"),
                                      QStringLiteral("Close the start window after start-up."));
    parser.addOption(tab);
    const QCommandLineOption open(QStringLiteral("open"),
                                  QStringLiteral("Load the survey project <project> (a TLX file)."),
                                  QStringLiteral("project"));
    parser.addOption(noSplash);
    parser.addOption(open);
    parser.process(app);

    suite::QtPrompts prompts;
    tlx::Tellurix program(prompts);
    tlx::MainWindow& window = program.window();
    prompts.setParent(&window);
    window.Form_Load();

    if (parser.isSet(noSplash))
        if (QWidget* start = window.splash())
            start->close();
    // The quit timer runs first and the project loads from the event loop, so
    // that a quit also ends a message box shown while the project loads.
    suite::armQuitAfter(parser, quitAfter);
    QTimer::singleShot(0, &window, [&] {
        if (parser.isSet(open)) {
            window.state().TLX_File = QFileInfo(parser.value(open)).absoluteFilePath();
            program.project().Load_TLX();
        }
        if (const auto n = suite::intOption(parser, tab, 0, window.controls().SSTab1->count() - 1))
            window.controls().SSTab1->setCurrentIndex(*n);
    });
    return app.exec();
}
