// tellurix's text editor on a real X server with openbox (tools/x11-test.sh):
// "Replace text" asks two questions in a row; both boxes belong to the
// editor, and the editor is the active, topmost window again afterwards, in
// front of the larger main window. The user works with real mouse clicks and
// key presses.

#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/tests/X11User.h"
#include "conversion/sutools/windows/editor.h"
#include "tellurix/window/MainWindow.h"
#include "tellurix/window/Tellurix.h"
#include "tellurix/window/TellurixToolHost.h"
#include "tellurix/window/frmSplash.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

class TestEditorInFront : public QObject {
    Q_OBJECT
    QTemporaryDir config_;
    QTemporaryDir data_;

private slots:
    void initTestCase()
    {
        if (!x11test::onX11())
            QSKIP("needs an X server with a window manager: run through tools/x11-test.sh");
        qputenv("TELLURIX_CONFIG_DIR", config_.path().toUtf8());
        suite::setProgramFolder(data_.path());
    }
    void cleanupTestCase() { suite::setProgramFolder(QString()); }

    void replaceTextKeepsTheEditorInFront()
    {
        suite::QtPrompts prompts;
        tlx::Tellurix app(prompts);
        tlx::MainWindow& w = app.window();
        prompts.setParent(&w);
        w.Form_Load();
        if (QWidget* start = w.splash())
            start->close();
        w.move(20, 20);
        QVERIFY(x11test::showActive(&w));
        app.state().Data_Folder = data_.path();
        const QString history = data_.filePath(QStringLiteral("TLX_History.rtf"));
        QVERIFY(QFile::copy(QStringLiteral(SUITE_SOURCE_DIR "/tellurix/help/TLX_History.rtf"), history));

        w.menuItem(QStringLiteral("file"))->trigger();   // "History"
        sutools::editor* ed = app.suTools().textEditor();
        QVERIFY(ed);
        QVERIFY(QTest::qWaitForWindowActive(ed, 10000));
        QTRY_VERIFY2_WITH_TIMEOUT(x11test::inFront(ed), qPrintable(x11test::describe(ed)), 10000);

        // Utility > Replace text, with the mouse
        QAction* utility = nullptr;
        for (QAction* a : ed->Menu->actions())
            if (a->text() == QStringLiteral("Utility"))
                utility = a;
        QVERIFY(utility && utility->menu());
        x11test::click(ed->Menu, ed->Menu->actionGeometry(utility).center());
        QMenu* menu = utility->menu();
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 10000);
        QAction* replace = menu->findChild<QAction*>(QStringLiteral("Replacement"));
        QVERIFY(replace);
        QTest::qWait(200);
        x11test::DialogUser user({{QStringLiteral("Enter text to be replaced"), QStringLiteral("Tellurix")},
                                  {QStringLiteral("Enter new text"), QStringLiteral("TELLURIX")}});
        x11test::click(menu, menu->actionGeometry(replace).center());
        QTRY_VERIFY_WITH_TIMEOUT(user.finished(), 60000);
        QVERIFY2(user.problems.isEmpty(), qPrintable(user.problems.join(QLatin1Char('\n'))));
        QCOMPARE(user.seen.size(), 2);
        QVERIFY(ed->plainText().contains(QStringLiteral("TELLURIX")));
        QTRY_VERIFY2_WITH_TIMEOUT(x11test::inFront(ed), qPrintable(x11test::describe(ed)), 10000);
        QTest::qWait(500);
        QVERIFY2(x11test::inFront(ed), qPrintable(x11test::describe(ed)));
        for (const auto& owner : user.owners)
            QCOMPARE(owner.data(), static_cast<QWidget*>(ed));
        ed->close();
    }
};

QTEST_MAIN(TestEditorInFront)
#include "x11_tlx_editor.moc"
