// The main window Utility offscreen: its controls as shipped, the registry's
// windows and actions behind the options and buttons, the dispatcher, the
// program starts, the hover help, the Info tab and Quit.

#include "ConvHubTestSupport.h"
#include "common/IniFile.h"
#include "common/ProgramStarter.h"
#include "conversion/hub/Program.h"
#include "conversion/hub/Registry.h"
#include "conversion/hub/RunBatch.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace convtest;
using suite::Answer;

namespace {

const QString kTitle = QStringLiteral("Dodaror Uvav ador Ezarava 1.0");
const QString kNotAvailable = QStringLiteral("Not available in this version");

// A whole program on scripted prompts and a recording launcher, in a program
// folder and settings folder of its own, with stand-in windows for some targets.
struct TestProgram {
    QTemporaryDir programDir;
    QTemporaryDir settingsDir;
    suite::ScriptedPrompts prompts;
    suite::RecordingLauncher launcher;
    suite::ScopedLauncher scopedLauncher{launcher};
    QHash<QString, int> made;      // window factory calls by name
    QStringList actionsRun;
    bool quitCalled = false;
    std::unique_ptr<conv::Program> program;

    explicit TestProgram(const QStringList& windows = {}, const QStringList& actions = {})
    {
        suite::setProgramFolder(programDir.path());
        qputenv("TELLURIX_CONFIG_DIR", settingsDir.path().toUtf8());
        program = std::make_unique<conv::Program>(prompts, [&](conv::Registry& r) {
            for (const QString& name : windows)
                r.registerWindow(name, [this, name](conv::Hub&) {
                    ++made[name];
                    auto* w = new QWidget;
                    w->setWindowTitle(name);
                    return w;
                });
            for (const QString& name : actions)
                r.registerAction(name, [this, name](conv::Hub&) { actionsRun << name; });
        });
        hub().setQuitHandler([this] { quitCalled = true; });
        window().show();
    }
    ~TestProgram()
    {
        program.reset();
        suite::setProgramFolder(QString());
        qunsetenv("TELLURIX_CONFIG_DIR");
    }
    conv::Hub& hub() { return program->hub(); }
    conv::Utility& window() { return program->window(); }
    template <class T = QAbstractButton>
    T* get(const char* name)
    {
        T* w = qobject_cast<T*>(window().control(QString::fromLatin1(name)));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QString path(const QString& name) const { return programDir.path() + "/" + name; }
    void makeProgram(const QString& name) { QVERIFY(writeScript(path(name), "exit 0\n")); }
    // Selects one option of Frame1 (and the invisible ones elsewhere) and runs the dispatcher.
    void dispatch(const char* option)
    {
        get("Option21")->setChecked(true);
        get("Option22")->setChecked(true);
        get(option)->setChecked(true);
        window().Lance();
    }
};

// A mouse move onto a widget (two moves: the first may only enter the window).
void hoverOver(QWidget* w, QPoint at = QPoint())
{
    if (at.isNull())
        at = w->rect().center();
    QTest::mouseMove(w, at + QPoint(1, 1));
    QTest::qWait(20);
    QTest::mouseMove(w, at);
    QTest::qWait(20);
}

// A click on an option's indicator (a radio button takes clicks on its label only).
void clickOption(QAbstractButton* option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

} // namespace

class TestUtility : public QObject {
    Q_OBJECT

private slots:
    void opensAsShipped()
    {
        TestProgram t({conv::target::SEGY, conv::target::vibroseis});
        conv::Utility& w = t.window();
        QCOMPARE(w.windowTitle(), QStringLiteral("SU file utilities 1.2"));
        QCOMPARE(w.SSTab1()->currentIndex(), int(conv::Utility::FieldRecordConversion));
        QCOMPARE(w.SSTab1()->tabText(0), QStringLiteral("  General modules"));
        QCOMPARE(w.SSTab1()->tabText(1), QStringLiteral("Field record conversion"));
        QCOMPARE(w.SSTab1()->tabText(2), QStringLiteral("Info"));
        QCOMPARE(t.hub().state().Line_Break, QStringLiteral("\r\n"));
        for (const char* frame : {"Frame2", "Frame3", "Frame4"})
            QVERIFY(!t.get<QGroupBox>(frame)->isVisibleTo(&w));
        QVERIFY(t.get<QGroupBox>("Frame1")->isVisible());
        QVERIFY(t.get("Option21")->isChecked());
        QVERIFY(!t.get("Option21")->isVisibleTo(&w));
        QVERIFY(!t.get("Command4")->isVisibleTo(&w));
        QCOMPARE(t.get("Commandp21")->width(), 249);   // 3735 twips

        // registered: enabled; unregistered: disabled with the tool tip;
        // shipped disabled: disabled even when registered
        QVERIFY(t.get("Option2")->isEnabled());
        QVERIFY(!t.get("Option5")->isEnabled());
        QCOMPARE(t.get("Option5")->toolTip(), kNotAvailable);
        QVERIFY(!t.get("Commandp9")->isEnabled());
        QVERIFY(t.get("Commandp9")->toolTip().isEmpty());
        QVERIFY(!t.get("Option31")->isEnabled());
        for (const char* own : {"Option1", "Option29", "Commandp6", "Commandp21", "Commandp22", "Command3", "Command2"})
            QVERIFY2(t.get(own)->isEnabled(), own);
        QCOMPARE(t.get("Command2")->toolTip(), QStringLiteral("Click here when conversion is done"));
        QVERIFY(!t.get("Option23")->isEnabled());   // neither ASCII converter is registered

        // a later registration enables its control
        t.hub().registry().registerWindow(conv::target::abem, [](conv::Hub&) { return new QWidget; });
        QVERIFY(t.get("Option5")->isEnabled());
        QVERIFY(t.get("Option5")->toolTip().isEmpty());
    }

    void dispatcherShowsOrRaisesWindows()
    {
        TestProgram t({conv::target::SEGY, conv::target::Convert, conv::target::Add_SU_files},
                      {conv::target::Convert_2_X_Y_Z});
        conv::Registry& r = t.hub().registry();
        clickOption(t.get("Option2"));
        QCOMPARE(t.hub().state().Conversion_Code, QStringLiteral("SEGY2SU"));
        QWidget* segy = r.window(conv::target::SEGY);
        QVERIFY(segy && segy->isVisible());
        QCOMPARE(segy->objectName(), QStringLiteral("SEGY"));

        clickOption(t.get("Option3"));
        QCOMPARE(t.hub().state().Conversion_Code, QStringLiteral("KGSI2SU"));
        QVERIFY(r.window(conv::target::Convert)->isVisible());
        QVERIFY(segy->isVisible());

        clickOption(t.get("Option2"));   // shown again: raised, not made again
        QCOMPARE(r.window(conv::target::SEGY), segy);
        QCOMPARE(t.made.value(conv::target::SEGY), 1);

        // the two options of the hidden frame act crosswise to their captions
        t.dispatch("Option21");
        t.get("Option32")->setChecked(true);
        t.window().Lance();
        QVERIFY(r.window(conv::target::Add_SU_files));
        QVERIFY(t.actionsRun.isEmpty());
        t.get("Option33")->setChecked(true);
        t.window().Lance();
        QCOMPARE(t.actionsRun, QStringList{conv::target::Convert_2_X_Y_Z});

        // a closed window is made again on the next show
        segy->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!r.window(conv::target::SEGY));
        t.dispatch("Option2");
        QCOMPARE(t.made.value(conv::target::SEGY), 2);
        QVERIFY(t.prompts.asked.isEmpty());
    }

    void segTwoStart()
    {
        TestProgram t;
        t.makeProgram("PINTACK");
        const QString well = t.programDir.path() + "/s/well 3/";
        QVERIFY(QDir().mkpath(well));
        QVERIFY(writeBytes(well + "w3.tlx", "project"));
        const QString ini = t.settingsDir.path() + "/Tellurix.INI";
        const QByteArray iniBytes = "[tellurix]\r\nfiles1=" + (well + "w3.tlx").toUtf8() + "\r\ndata=x\r\n";
        QVERIFY(writeBytes(ini, iniBytes));

        t.dispatch("Option1");
        QCOMPARE(t.hub().state().Current_File, well + "w3.tlx");
        QCOMPARE(t.prompts.messages(),
                 QStringList{well + " path name contain a space, RASK module cannot work properly, you must correct "
                                    "it using WINDOWS tools "});
        QCOMPARE(int(t.launcher.starts.size()), 1);
        QCOMPARE(t.launcher.starts[0].program, t.path("PINTACK"));
        QCOMPARE(t.launcher.starts[0].arguments, QStringList{well});
        QCOMPARE(t.launcher.starts[0].workingFolder, t.programDir.path());
        QCOMPARE(bytesOf(ini), iniBytes);

        // no settings, no demonstration project: an empty argument
        QVERIFY(QFile::remove(ini));
        t.dispatch("Option1");
        QCOMPARE(t.hub().state().Current_File, t.path("data/demo1.tlx"));
        QCOMPARE(t.launcher.starts[1].arguments, QStringList{QString()});
        QVERIFY(!QFile::exists(ini));

        // no converter
        QVERIFY(QFile::remove(t.path("PINTACK")));
        t.dispatch("Option1");
        QCOMPARE(t.prompts.asked.last(), "message|" + kTitle + "|" + t.path("PINTACK") + "is missing");
        QCOMPARE(t.prompts.icons.back(), suite::Icon::Critical);
    }

    void programStartsAndMissingPrograms()
    {
        TestProgram t({conv::target::Add_SU_files});
        t.makeProgram("voltrin");
        QTest::mouseClick(t.get("Commandp21"), Qt::LeftButton);
        QCOMPARE(int(t.launcher.starts.size()), 1);
        QCOMPARE(t.launcher.starts[0].program, t.path("voltrin"));
        QVERIFY(t.launcher.starts[0].arguments.isEmpty());

        QTest::mouseClick(t.get("Commandp22"), Qt::LeftButton);
        QCOMPARE(t.prompts.asked.last(), "message|Varnel|Unable to shell application:" + t.path("VOLTRINY"));

        t.dispatch("Option29");
        QCOMPARE(t.prompts.asked.last(), QStringLiteral("message|Varnel|BRAMOLD.EXE must be in the RASK folder"));

        // segd/Tervolk missing: the dispatcher stops there
        t.get("Option32")->setChecked(true);
        t.dispatch("Option31");
        QCOMPARE(t.prompts.asked.last(), "message|Varnel|" + t.path("segd/Tervolk") + " option is not available");
        QVERIFY(!t.hub().registry().window(conv::target::Add_SU_files));

        // the viewers of the hidden frame
        emit t.get("Option26")->clicked();
        QCOMPARE(t.prompts.asked.last(),
                 "message|" + kTitle + "|Download TAPE.EXE from web and put this file in SEGD folder");
        QVERIFY(QDir().mkpath(t.path("segd")));
        t.makeProgram("segd/Tape");
        const int before = int(t.launcher.starts.size());
        emit t.get("Option26")->clicked();
        QCOMPARE(int(t.launcher.starts.size()), before + 1);
        QCOMPARE(t.launcher.starts.back().program, t.path("segd/Tape"));

        // the rename tool
        t.prompts.answers = {Answer::Yes, Answer::No};
        QTest::mouseClick(t.get("Commandp6"), Qt::LeftButton);
        QCOMPARE(t.prompts.asked.last(),
                 QStringLiteral("message|Varnel|RENAME must be in the c:\\program files\\The Rename folder"));
        QTest::mouseClick(t.get("Commandp6"), Qt::LeftButton);
        QCOMPARE(t.prompts.asked.last(), "message|" + kTitle + "|Install RENAME from CD-ROM...");

        QTest::mouseClick(t.get("Command3"), Qt::LeftButton);
        QVERIFY(t.prompts.asked.last().startsWith("message|" + kTitle + "|Select the type of file and press on CONVERT\r\n"));
        QVERIFY(t.prompts.asked.last().endsWith(" This module can convert nearly all type of seismic file \r\n"));
    }

    void asciiQuestion_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("window");
        QTest::newRow("1") << QVariant(QStringLiteral("1")) << conv::target::XASCII2SU;
        QTest::newRow("2") << QVariant(QStringLiteral("2")) << conv::target::ASCII2SU;
        QTest::newRow("empty") << QVariant(QString()) << conv::target::ASCII2SU;
        QTest::newRow("letter") << QVariant(QStringLiteral("x")) << conv::target::ASCII2SU;
        QTest::newRow("cancel") << QVariant() << conv::target::ASCII2SU;
    }
    void asciiQuestion()
    {
        QFETCH(QVariant, answer);
        QFETCH(QString, window);
        TestProgram t({conv::target::XASCII2SU, conv::target::ASCII2SU});
        QVERIFY(t.get("Option23")->isEnabled());
        t.prompts.inputs.push_back(answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt);
        clickOption(t.get("Option23"));
        QCOMPARE(t.prompts.asked.value(0),
                 "input|" + kTitle
                     + "|Type 1 to convert many ASCII file with 1 channel/ file, >1 for one ASCII file merging many "
                       "channels|1");
        QCOMPARE(t.made.keys(), QStringList{window});
    }

    void hoverHelp()
    {
        TestProgram t({conv::target::reversex, conv::target::Add_SU_files});
        conv::Utility& w = t.window();
        w.SSTab1()->setCurrentIndex(conv::Utility::GeneralModules);
        QAbstractButton* reverse = t.get("Commandp12");
        QCOMPARE(reverse->text(), QStringLiteral("Reverse channel order in selected SU file"));
        hoverOver(reverse);
        QTRY_VERIFY(reverse->font().bold());
        QCOMPARE(reverse->text(), QStringLiteral("Reverse channel in selected SU file"));
        QVERIFY(w.Text1()->toPlainText().startsWith(
            "Use this module to reverse one or many selected channels\nof one or all SU field records\n"));
        QVERIFY(w.Text1()->toPlainText().endsWith("Press REVERSE to modify the SU file"));

        hoverOver(t.get("Commandp4"));                // the next button: both stay bold
        QTRY_VERIFY(t.get("Commandp4")->font().bold());
        QVERIFY(reverse->font().bold());
        QVERIFY(w.Text1()->toPlainText().startsWith("How to append files\n"));

        QWidget* page = w.SSTab1()->currentWidget();         // the tab surface turns them back
        hoverOver(page, QPoint(page->width() - 5, page->height() - 5));
        QTRY_VERIFY(!reverse->font().bold());
        QVERIFY(!t.get("Commandp4")->font().bold());
        QCOMPARE(reverse->text(), QStringLiteral("Reverse channel in selected SU file"));   // the caption stays
        QVERIFY(w.Text1()->toPlainText().startsWith("How to append files"));                 // and the help

        const QString help = w.Text1()->toPlainText();
        hoverOver(t.get("Commandp3"));                // disabled: no hover help
        QTest::qWait(50);
        QVERIFY(!t.get("Commandp3")->font().bold());
        QCOMPARE(w.Text1()->toPlainText(), help);

        // options and their frame
        w.SSTab1()->setCurrentIndex(conv::Utility::FieldRecordConversion);
        QAbstractButton* sac = t.get("Option29");
        hoverOver(sac);
        QTRY_VERIFY(sac->font().bold());
        QCOMPARE(sac->text(), QStringLiteral("SAC/ASCII to SU"));
        auto* frame1 = t.get<QGroupBox>("Frame1");
        hoverOver(frame1, QPoint(frame1->width() - 4, frame1->height() - 4));
        QTRY_VERIFY(!sac->font().bold());
        QCOMPARE(w.Text1()->toPlainText(), help);            // options never touch the help box
    }

    void infoTabAndBatchText()
    {
        TestProgram t;
        conv::Utility& w = t.window();
        QVERIFY(QDir().mkpath(t.path("manual")));
        QVERIFY(writeBytes(t.path("manual/utility.rtf"), "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Our manual\\par}"));
        w.SSTab1()->setCurrentIndex(conv::Utility::Info);
        QCOMPARE(w.RichTextBox1()->toPlainText(), QStringLiteral("Our manual\n"));

        w.SSTab1()->setCurrentIndex(conv::Utility::GeneralModules);
        QVERIFY(writeBytes(t.path("mine.sh"), "true\n"));
        QVERIFY(conv::Run_Batch(t.hub(), t.path("mine.sh"), QString(), 1).ok());
        QCOMPARE(w.SSTab1()->currentIndex(), int(conv::Utility::Info));   // show mode 1: the batch comes forward
        QCOMPARE(w.RichTextBox1()->toPlainText(), QStringLiteral("true\n"));

        w.SSTab1()->setCurrentIndex(conv::Utility::GeneralModules);
        w.SSTab1()->setCurrentIndex(conv::Utility::Info);                 // chosen again: the manual
        QCOMPARE(w.RichTextBox1()->toPlainText(), QStringLiteral("Our manual\n"));

        QVERIFY(QFile::remove(t.path("manual/utility.rtf")));
        QVERIFY(conv::Run_Batch(t.hub(), t.path("mine.sh"), QString(), 0).ok());
        w.SSTab1()->setCurrentIndex(conv::Utility::GeneralModules);
        w.SSTab1()->setCurrentIndex(conv::Utility::Info);                 // no manual: the batch text stays
        QCOMPARE(w.RichTextBox1()->toPlainText(), QStringLiteral("true\n"));
    }

    void quitClosesEveryWindow()
    {
        TestProgram t({conv::target::SEGY, conv::target::spliter});
        t.dispatch("Option2");
        QTest::mouseClick(t.get("Commandp5"), Qt::LeftButton);
        QWidget* segy = t.hub().registry().window(conv::target::SEGY);
        QWidget* spliter = t.hub().registry().window(conv::target::spliter);
        QVERIFY(segy->isVisible() && spliter->isVisible());
        QTest::mouseClick(t.get("Command2"), Qt::LeftButton);
        QVERIFY(t.quitCalled);
        QVERIFY(!t.window().isVisible());
        QVERIFY(!segy->isVisible());
        QVERIFY(!spliter->isVisible());
    }

    void cmDialogIsSticky()
    {
        TestProgram t;
        conv::CmDialog2& d = t.hub().dialog();
        d.DialogTitle = "Select SU file";
        d.Filter = "SU files (*.su)|*.su|All files (*.*)|*.*";
        d.FileName = "*.su";
        d.InitDir = "/data/";
        t.prompts.files.push_back(std::nullopt);
        QVERIFY(!d.ShowOpen());
        QCOMPARE(d.FileName, QStringLiteral("*.su"));             // a cancel changes nothing
        t.prompts.files.push_back(QStringLiteral("/data/a.su"));
        QVERIFY(d.Action(1));
        QCOMPARE(d.FileName, QStringLiteral("/data/a.su"));
        QCOMPARE(d.FileTitle, QStringLiteral("a.su"));
        QCOMPARE(t.prompts.asked.value(1), QStringLiteral("open|Select SU file|/data/"));

        d.Flags = conv::CmDialog2::Flag_MultiSelect;              // the next user keeps title and filter
        t.prompts.fileLists.push_back(QStringList{"/d/my file 1.su", "/d/b.su"});
        QVERIFY(d.ShowOpen());
        QCOMPARE(d.FileNames, (QStringList{"/d/my file 1.su", "/d/b.su"}));
        QCOMPARE(t.prompts.asked.value(2), QStringLiteral("openFiles|Select SU file|/data/a.su"));

        QCOMPARE(conv::CmDialog2::qtFilter("SU files (*.su)|*.su|All files (*.*)|*.*"),
                 QStringLiteral("SU files (*.su *.SU);;All files (*)"));
        QCOMPARE(conv::CmDialog2::qtFilter("SEG-Y|*.sgy;*.SEGY|SU|*.su", 2),
                 QStringLiteral("SU (*.su *.SU);;SEG-Y (*.sgy *.SGY *.SEGY *.segy)"));
    }
};

QTEST_MAIN(TestUtility)
#include "tst_conv_hub_utility.moc"
