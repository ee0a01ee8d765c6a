// The whole program (main window, start window, every chart and screen) made
// and deleted again leaves no Qt object behind. Objects that are lost but
// still reachable (a chart view's first chart once it was given another one)
// escape the leak checker; following every object through Qt's object hooks
// finds them, by class.

#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "tellurix/window/MainWindow.h"
#include "tellurix/window/Tellurix.h"

#include <QElapsedTimer>
#include <QGraphicsObject>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <mutex>

// Qt's object hooks (the table debugging tools use): slot 0 its version,
// 1 its size, 3 and 4 the calls on every QObject made and destroyed.
extern "C" Q_DECL_IMPORT quintptr qtHookData[];

namespace {

// The objects made since the count started and not destroyed yet (objects
// may be made in Qt's own threads too).
std::mutex survivorsLock;
QSet<QObject*>* survivors = nullptr;
void objectMade(QObject* o)
{
    const std::lock_guard<std::mutex> hold(survivorsLock);
    if (survivors)
        survivors->insert(o);
}
void objectGone(QObject* o)
{
    const std::lock_guard<std::mutex> hold(survivorsLock);
    if (survivors)
        survivors->remove(o);
}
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

    // The classes of the widgets and graphics objects (charts and their
    // parts) made by a whole program run that outlive it. Qt's own helpers
    // (pooled threads, gestures kept for reuse) may rightly stay; what a window
    // builds may not. Objects that go with a little delay are waited for.
    static QStringList objectsLeftByOneRun()
    {
        QSet<QObject*> made;
        {
            const std::lock_guard<std::mutex> hold(survivorsLock);
            survivors = &made;
        }
        makeAndDeleteProgram();
        const auto left = [&made] {
            const std::lock_guard<std::mutex> hold(survivorsLock);
            QStringList names;
            for (QObject* o : std::as_const(made))
                if (o->isWidgetType() || qobject_cast<QGraphicsObject*>(o))
                    names << QString::fromLatin1(o->metaObject()->className());
            names.sort();
            return names;
        };
        QElapsedTimer clock;
        clock.start();
        while (!left().isEmpty() && clock.elapsed() < 5000) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        const QStringList names = left();
        const std::lock_guard<std::mutex> hold(survivorsLock);
        survivors = nullptr;
        return names;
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
        const QStringList second = objectsLeftByOneRun();
        const QStringList third = objectsLeftByOneRun();

        qtHookData[kAddObject] = 0;
        qtHookData[kRemoveObject] = 0;
        suite::setProgramFolder(QString());
        QVERIFY2(second.isEmpty(), qPrintable(QStringLiteral("left: ") + second.join(QStringLiteral(", "))));
        QVERIFY2(third.isEmpty(), qPrintable(QStringLiteral("left: ") + third.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TstTlxWindowLeaks)
#include "tst_tlx_window_leaks.moc"
