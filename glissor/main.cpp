// The trace display program.
//   glissor [--quit-after MS] [SU path]
// The arguments, joined by blanks, name an SU file whose folder becomes the
// start folder of the file dialog; the file itself is not opened. The file
// dialog opens at once. --quit-after ends the program after MS milliseconds
// (smoke tests, screenshots).

#include "common/Prompts.h"
#include "glissor/window/SU_Show.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("glissor"));

    QStringList args = QCoreApplication::arguments().mid(1);
    int quitAfter = -1;
    const int q = int(args.indexOf(QStringLiteral("--quit-after")));
    if (q >= 0 && q + 1 < args.size()) {
        bool ok = false;
        quitAfter = args[q + 1].toInt(&ok);
        if (!ok)
            quitAfter = -1;
        args.remove(q, 2);
    }
    if (quitAfter >= 0)
        QTimer::singleShot(quitAfter, &app, [] { QCoreApplication::exit(0); });

    suite::QtPrompts prompts;
    gls::SU_Show window(prompts);
    prompts.setParent(&window);
    QTimer::singleShot(0, &window, [&] { window.Form_Load(args.join(QLatin1Char(' '))); });
    return app.exec();
}
