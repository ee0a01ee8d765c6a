// The tools in the main window, offscreen: the buttons as shipped, the two
// a user reaches (pick editing, ZIP) clicked on real files, and the progress
// of the record pick lists in Text1 with the window's commands disabled.

#include "ToolsTestSupport.h"
#include "conversion/hub/Program.h"
#include "conversion/hub/Registry.h"
#include "conversion/hub/tools/HubTools.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace toolstest;
using suite::Answer;

namespace {

struct ToolsProgram {
    QTemporaryDir programDir;
    QTemporaryDir settingsDir;
    suite::ScriptedPrompts prompts;
    std::unique_ptr<conv::Program> program;

    ToolsProgram()
    {
        suite::setProgramFolder(programDir.path());
        qputenv("TELLURIX_CONFIG_DIR", settingsDir.path().toUtf8());
        program = std::make_unique<conv::Program>(prompts, conv::registerHubTools);
        program->hub().setQuitHandler([] {});
        program->window().show();
        program->window().SSTab1()->setCurrentIndex(conv::Utility::GeneralModules);
    }
    ~ToolsProgram()
    {
        program.reset();
        suite::setProgramFolder(QString());
        qunsetenv("TELLURIX_CONFIG_DIR");
    }
    conv::Hub& hub() { return program->hub(); }
    QAbstractButton* button(const char* name)
    {
        auto* b = qobject_cast<QAbstractButton*>(program->window().control(QString::fromLatin1(name)));
        if (!b)
            qFatal("no button %s", name);
        return b;
    }
    QString file(const QString& name) const { return programDir.path() + "/" + name; }
};

} // namespace

class TestToolsWindow : public QObject {
    Q_OBJECT

private slots:
    void buttonsAsShipped()
    {
        ToolsProgram t;
        QVERIFY(t.button("Command8")->isEnabled());
        QVERIFY(t.button("Command5")->isEnabled());
        for (const char* off : {"Command19", "Command21", "Command11", "Command6", "Commandp2", "Commandp3"})
            QVERIFY2(!t.button(off)->isEnabled(), off);
        const conv::Registry& r = t.hub().registry();
        for (const QString& name : {conv::target::Command19_Click, conv::target::Command21_Click,
                                    conv::target::Command11_Click, conv::target::Command5_Click,
                                    conv::target::Command6_Click, conv::target::Command8_Click,
                                    conv::target::Commandp2_Click, conv::target::Commandp3_Click,
                                    conv::target::Convert_2_X_Y_Z, conv::target::su2ascii2, conv::target::su2Ascii})
            QVERIFY2(r.hasAction(name), qPrintable(name));
    }

    void pickEditingFromItsButton()
    {
        ToolsProgram t;
        const QString path = t.file("line.SU");
        QVERIFY(writeBytes(path, suFile(3, 4, 1000, [](qint64 k, TraceSpec& s) {
            s.i16(suite::su::FirstBreak, qint16(30 * k));
        })));
        t.prompts.files = {path};
        t.prompts.inputs = {"1", "5"};
        QTest::mouseClick(t.button("Command8"), Qt::LeftButton);
        QCOMPARE(t.prompts.messages(), QStringList{"OK, done"});
        const QByteArray after = bytesOf(path);
        QCOMPARE(suite::getInt16LE(after, 222), qint16(0));
        QCOMPARE(suite::getInt16LE(after, 256 + 222), qint16(60));   // 6 ms: kept
        QCOMPARE(suite::getInt16LE(after, 512 + 222), qint16(90));
    }

    void zipFromItsButton()
    {
        ToolsProgram t;
        const QString path = copySample("equinor__segyio/test-data/small-lsb.su", t.file("small.SU"));
        QVERIFY(!path.isEmpty());
        t.prompts.fileLists = {QStringList{path}};
        QTest::mouseClick(t.button("Command5"), Qt::LeftButton);
        QCOMPARE(t.prompts.messages(), QStringList{path + " has been zipped"});
        QVERIFY(QFileInfo(t.file("small.ZIP")).size() > 0);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void progressDisablesTheWindowsCommands()
    {
        ToolsProgram t;
        QPlainTextEdit* text1 = t.program->window().Text1();
        QAbstractButton* quit = t.button("Command2");
        QVERIFY(quit->isEnabled());
        {
            conv::tools::WindowProgress progress(t.hub());
            QVERIFY(!quit->isEnabled());
            QVERIFY(!t.button("Command8")->isEnabled());
            QVERIFY(!t.button("Option1")->isEnabled());
            QVERIFY(t.hub().isBusy());
            progress.show(QStringLiteral("Processing file  1"));
            QCOMPARE(text1->toPlainText(), QStringLiteral("Processing file  1"));
        }
        QVERIFY(quit->isEnabled());
        QVERIFY(t.button("Command8")->isEnabled());
        QVERIFY(!t.button("Command19")->isEnabled());   // shipped disabled: stays so
        QVERIFY(text1->toPlainText().isEmpty());
        QVERIFY(!t.hub().isBusy());

        // the record pick lists report their records there
        const QString path = t.file("x.SU");
        QVERIFY(writeBytes(path, suFile(48, 4, 1000, [](qint64 k, TraceSpec& s) { recordWords(k, s, 24); })));
        t.prompts.files = {path};
        t.prompts.inputs = {"2"};
        QStringList seen;
        QObject::connect(text1, &QPlainTextEdit::textChanged, text1, [&] { seen << text1->toPlainText(); });
        QVERIFY(t.hub().registry().run(conv::target::Commandp2_Click));
        QCOMPARE(seen, (QStringList{"Processing file  1", "Processing file  2", ""}));
        QCOMPARE(t.prompts.messages(), QStringList{"FBP files are recorded"});
        QVERIFY(quit->isEnabled());
    }

    void shortMessagesKeepRoomForTheirTitle()
    {
        // "OK, done" under the long program title: the box is as wide as the title needs
        suite::QtPrompts prompts;
        int width = 0, titleWidth = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                width = box->width();
                titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll.start(10);
        prompts.message(QStringLiteral("Dodaror Uvav ador Ezarava 1.0"), QStringLiteral("OK, done"), suite::Icon::Warning);
        QVERIFY2(width >= titleWidth + 100, qPrintable(QStringLiteral("%1 / %2").arg(width).arg(titleWidth)));
    }
};

QTEST_MAIN(TestToolsWindow)
#include "tst_conv_tools_window.moc"
