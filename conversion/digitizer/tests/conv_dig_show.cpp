// Shows the conversion utility with its digitizer window open, for trying the
// digitizer by hand or under a virtual X server:
//   conv_dig_show [--quit-after MS] [PICTURE]
// PICTURE is shown at once, as if chosen with "Select  a  BMP".

#include "common/CommandLine.h"
#include "common/Prompts.h"
#include "conversion/digitizer/Digit.h"
#include "conversion/hub/Program.h"
#include "conversion/hub/Registry.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption quitAfter = suite::addQuitAfterOption(parser);
    parser.addPositionalArgument(QStringLiteral("picture"), QStringLiteral("A picture to show."));
    parser.process(app);

    suite::QtPrompts prompts;
    conv::Program program(prompts, conv::registerParts);
    prompts.setParent(&program.window());
    program.window().show();
    auto* window = qobject_cast<conv::digit*>(program.hub().registry().show(conv::target::digit));
    if (!window)
        return 1;
    if (!parser.positionalArguments().isEmpty()) {
        const QString path = parser.positionalArguments().front();
        program.hub().state().Current_File = path;
        window->Affiche_BMP(path);
    }
    suite::armQuitAfter(parser, quitAfter);
    return app.exec();
}
