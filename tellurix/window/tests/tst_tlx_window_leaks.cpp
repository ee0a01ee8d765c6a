// The whole program (main window, start window, every chart and screen) made
// and deleted again leaves no Qt object behind. Objects that are lost but
// still reachable (a chart view's first chart once it was given another one)
// escape the leak checker; counting live objects through Qt's object hooks
// finds them.

#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "tellurix/window/MainWindow.h"
#include "tellurix/window/Tellurix.h"

#include <QTemporaryDir>
#include <QtTest>

// Qt's object hooks (the table debugging tools use): slot 0 its version,
// 1 its size, 3 and 4 the calls on every QObject made and destroyed.
extern "C" Q_DECL_IMPORT quintptr qtHookData[];

namespace {

qint64 liveObjects = 0;
void objectMade(QObject*) { ++liveObjects; }
void objectGone(QObject*) { --liveObjects; }
constexpr int kAddObject = 3;
constexpr int kRemoveObject = 4;

} // namespace

class TstTlxWindowLeaks : public QObject {
    Q_OBJECT

    static void makeAndDeleteProgram()
    {
        suite::ScriptedPrompts prompts;
        {
            tlx::Tellurix program(prompts);
            program.window().Form_Load();
            program.window().show();
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

private slots:
    void programLeavesNoObjectBehind()
    {
        if (qtHookData[1] <= quintptr(kRemoveObject))
            QSKIP("this Qt has no object hooks");
        QTemporaryDir config, folder;
        qputenv("TELLURIX_CONFIG_DIR", config.path().toUtf8());
        suite::setProgramFolder(folder.path());
        qtHookData[kAddObject] = reinterpret_cast<quintptr>(&objectMade);
        qtHookData[kRemoveObject] = reinterpret_cast<quintptr>(&objectGone);

        makeAndDeleteProgram();   // Qt's own objects made once per process
        const qint64 after1 = liveObjects;
        makeAndDeleteProgram();
        const qint64 after2 = liveObjects;
        makeAndDeleteProgram();
        const qint64 after3 = liveObjects;

        qtHookData[kAddObject] = 0;
        qtHookData[kRemoveObject] = 0;
        suite::setProgramFolder(QString());
        QCOMPARE(after2 - after1, qint64(0));
        QCOMPARE(after3 - after2, qint64(0));
    }
};

QTEST_MAIN(TstTlxWindowLeaks)
#include "tst_tlx_window_leaks.moc"
