// The start window and the Help menu offscreen: labels, the four buttons, the
// red marking, the hover effect, and the manuals with and without a viewer or
// a file.

#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "tellurix/window/MainWindow.h"
#include "tellurix/window/frmSplash.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "WindowTestSupport.h"

#include <memory>

using suite::Answer;
using tlx::MainWindow;
using tlx::frmSplash;

using namespace window_test;

namespace {




} // namespace

// Each test starts from init(), which gives it its own settings and program folders, then builds a
// window through start(); cleanup() takes things down in the reverse order of building, so no test
// sees another's files or window.
class TstTlxSplash : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> config_, program_;
    // Collects the program starts and URLs the window asks for; the tests read them back from
    // starts and urls instead of anything being run or opened.
    std::unique_ptr<suite::RecordingLauncher> launcher_;
    std::unique_ptr<suite::ScopedLauncher> scoped_;
    std::unique_ptr<suite::ScriptedPrompts> prompts_;
    std::unique_ptr<MainWindow> w_;
    // Counts endProgram calls, so a test can check that the program ended exactly once while the
    // test process keeps running.
    int ended_ = 0;
    // The answer findAssociatedProgram gives for any extension; init() clears it, and the tests
    // with a cleared value expect the no-viewer messages.
    QString viewer_;
    // Hook calls in the order made, as "find:" plus the extension or "editor:" plus the editor
    // file.
    QStringList calls_;

    // The settings file in the temporary config folder; the tests use its presence to tell whether
    // settings were written.
    QString ini() const { return config_->filePath(QStringLiteral("Tellurix.INI")); }
    QString folder() const { return program_->path(); }

    // Every start gets fresh scripted prompts, and the hooks are set before Form_Load so that
    // anything start-up triggers already goes through them.
    MainWindow& start()
    {
        prompts_ = std::make_unique<suite::ScriptedPrompts>();
        w_ = std::make_unique<MainWindow>(*prompts_);
        w_->endProgram = [this] { ++ended_; };
        w_->findAssociatedProgram = [this](const QString& ext) {
            calls_ << "find:" + ext;
            return viewer_;
        };
        w_->hooks.Show_Editor = [this] { calls_ << "editor:" + w_->state().Editor_File; };
        w_->Form_Load();
        return *w_;
    }

private slots:
    // The environment variable and program folder must point at the new temporary folders before
    // start() builds the window, or it would read the previous test's settings.
    void init()
    {
        config_ = std::make_unique<QTemporaryDir>();
        program_ = std::make_unique<QTemporaryDir>();
        qputenv("TELLURIX_CONFIG_DIR", config_->path().toUtf8());
        suite::setProgramFolder(program_->path());
        launcher_ = std::make_unique<suite::RecordingLauncher>();
        scoped_ = std::make_unique<suite::ScopedLauncher>(*launcher_);
        ended_ = 0;
        viewer_.clear();
        calls_.clear();
    }

    void cleanup()
    {
        // The window goes before the prompts it was built from, and the program folder is reset so
        // later tests do not inherit it.
        w_.reset();
        prompts_.reset();
        scoped_.reset();
        launcher_.reset();
        suite::setProgramFolder(QString());
    }

    void versionText()
    {
        // Each part loses its leading zeros and a missing third part reads as 0: "2.03.0007" gives
        // 2.3.7, "5.1" gives 5.1.0.
        QCOMPARE(frmSplash::Version_Text(QStringLiteral("2.03.0007")), QStringLiteral("Version 2.3.7"));
        QCOMPARE(frmSplash::Version_Text(QStringLiteral("5.1")), QStringLiteral("Version 5.1.0"));
    }

    void labelsAndProgramDate()
    {
        writeFile(folder() + QStringLiteral("/tellurix"), "#!/bin/sh\n", true);
        MainWindow& w = start();
        frmSplash* s = w.splash();
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral(" "));
        QCOMPARE(s->lblProductName->text(), QStringLiteral("Tellurix"));
        QCOMPARE(s->lblProductName2->text(), QStringLiteral("Tellurix"));
        // The second product name is placed to the left of and below the first.
        QVERIFY(s->lblProductName2->x() < s->lblProductName->x());
        QVERIFY(s->lblProductName2->y() > s->lblProductName->y());
        // One version: the one "Check for Update" tells.
        QCOMPARE(s->lblVersion->text(), QStringLiteral("Version 5.1.14"));
        QCOMPARE(s->lblPlatform->text(), QStringLiteral("for Windows  32 - 64 bits"));
        QVERIFY(!s->Label4->text().isEmpty());
        QCOMPARE(s->Command1->toolTip(), QStringLiteral("Click here to start a new seismic line"));
        QVERIFY(!s->isModal());
    }

    // A fixed tool window: title and close button only, one size.
    void fixedToolWindow()
    {
        MainWindow& w = start();
        frmSplash* s = w.splash();
        QVERIFY(s);
        const Qt::WindowFlags f = s->windowFlags();
        // The masked window type must equal Tool itself, not merely share bits with it.
        QCOMPARE(f & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(f.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(f.testFlag(Qt::WindowTitleHint));
        QVERIFY(f.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!f.testFlag(Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes make the window one fixed size.
        QCOMPARE(s->minimumSize(), s->maximumSize());
        QCOMPARE(s->size(), s->minimumSize());
        QCOMPARE(s->parentWidget(), &w);
    }

    void exitEndsWithoutWritingSettings()
    {
        MainWindow& w = start();
        // Command3 is the exit: the program ends once, the start window goes, and neither settings
        // nor a prompt are written.
        QTest::mouseClick(w.splash()->Command3, Qt::LeftButton);
        QCOMPARE(ended_, 1);
        QVERIFY(!w.splash());
        QVERIFY(!QFile::exists(ini()));
        QVERIFY(prompts_->asked.isEmpty());
    }

    void startTellurixMarksTheLoadButtons()
    {
        MainWindow& w = start();
        // Tab 3 is chosen first so that finding tab 0 afterwards shows the click itself switched
        // tabs.
        w.controls().SSTab1->setCurrentIndex(3);
        QTest::mouseClick(w.splash()->Command2, Qt::LeftButton);
        QVERIFY(!w.splash());
        QCOMPARE(w.controls().SSTab1->currentIndex(), 0);
        QVERIFY(MainWindow::Is_Red(w.controls().Command2));
        QVERIFY(MainWindow::Is_Red(w.controls().Command15));
        QVERIFY(!MainWindow::Is_Red(w.controls().Command14));
        // The next start-up returns them to the button face.
        w.Form_Load();
        QVERIFY(!MainWindow::Is_Red(w.controls().Command2));
        QVERIFY(!MainWindow::Is_Red(w.controls().Command15));
    }

    void convertStartsTheConversionUtility()
    {
        MainWindow& w = start();
        // Missing: the failure message, and "Load a SU file" is marked all the same.
        QTest::mouseClick(w.splash()->Command1, Qt::LeftButton);
        QVERIFY(!w.splash());
        QCOMPARE(prompts_->asked,
                 QStringList({msg(QStringLiteral("Unable to shell application:") + folder()
                                      + QStringLiteral("/CONVERSION"),
                                  QStringLiteral("Tellurix 5"))}));
        QVERIFY(MainWindow::Is_Red(w.controls().Command15));
        QVERIFY(QFile::exists(ini()));   // settings written before the start

        // Present: started without argument in the program folder.
        writeFile(folder() + QStringLiteral("/conversion"), "#!/bin/sh\n", true);
        prompts_->asked.clear();
        // informat_Click brings the start window back for the second attempt with the utility
        // present.
        w.informat_Click();
        QVERIFY(w.splash());
        QTest::mouseClick(w.splash()->Command1, Qt::LeftButton);
        QVERIFY(prompts_->asked.isEmpty());
        // Exactly one start is recorded, with the lower-case file name that was written.
        QCOMPARE(launcher_->starts.size(), size_t(1));
        QCOMPARE(launcher_->starts[0].program, folder() + QStringLiteral("/conversion"));
        QCOMPARE(launcher_->starts[0].arguments, QStringList());
        QCOMPARE(launcher_->starts[0].workingFolder, folder());
    }

    void userManual()
    {
        MainWindow& w = start();
        const QString pdf = folder() + QStringLiteral("/manual/tellurix.pdf");

        // No PDF viewer: the start window goes, "Field data" shows, then the message.
        w.controls().SSTab1->setCurrentIndex(2);
        QTest::mouseClick(w.splash()->Command4, Qt::LeftButton);
        QVERIFY(!w.splash());
        QCOMPARE(w.controls().SSTab1->currentIndex(), 0);
        QCOMPARE(prompts_->asked, QStringList({msg(QStringLiteral("You must intstall ACROBAT READER from the CD-ROM"))}));

        // A viewer but no manual: the full missing path.
        viewer_ = QStringLiteral("/usr/bin/pdfviewer");
        prompts_->asked.clear();
        // The "help" tool button takes the same route to the manual as Command4, now past the
        // viewer check.
        w.toolButton(QStringLiteral("help"))->trigger();
        QCOMPARE(prompts_->asked,
                 QStringList({msg(QStringLiteral("You must install ") + pdf + QStringLiteral(" from the CD-ROM"))}));
        // With the manual missing, nothing is opened.
        QVERIFY(launcher_->urls.empty());

        // Both: the document opens with the desktop's application.
        QDir(folder()).mkdir(QStringLiteral("manual"));
        writeFile(pdf, "%PDF-1.4\n");
        prompts_->asked.clear();
        // The "manualx" menu item is a third route to the same document, which now opens without a
        // prompt.
        w.menuItem(QStringLiteral("manualx"))->trigger();
        QVERIFY(prompts_->asked.isEmpty());
        QCOMPARE(launcher_->urls.size(), size_t(1));
        QCOMPARE(launcher_->urls[0], QUrl::fromLocalFile(pdf));

        // The field-recording paper, found whatever the letter case on disk.
        writeFile(folder() + QStringLiteral("/manual/shearwaves2.PDF"), "%PDF-1.4\n");
        // "HT" finds the paper even though its extension on disk is upper case.
        w.menuItem(QStringLiteral("HT"))->trigger();
        QCOMPARE(launcher_->urls.size(), size_t(2));
        QCOMPARE(launcher_->urls[1], QUrl::fromLocalFile(folder() + QStringLiteral("/manual/shearwaves2.PDF")));
        // The menu text starts with this phrase and continues with more in brackets.
        QVERIFY(w.menuItem(QStringLiteral("HT"))->text().startsWith(QStringLiteral("How to record data (")));
    }

    void slideShowAndZoomText()
    {
        MainWindow& w = start();
        w.menuItem(QStringLiteral("pw_process"))->trigger();
        QCOMPARE(prompts_->asked, QStringList({msg(QStringLiteral("You must install a POWER POINT viewer from the CD"))}));
        // The first hook call is the viewer lookup for the PPS extension.
        QCOMPARE(calls_.first(), QStringLiteral("find:PPS"));

        // With a viewer it starts even without the slide-show file.
        viewer_ = QStringLiteral("/usr/bin/slides");
        prompts_->asked.clear();
        // The slide-show file was never written, yet its URL is still opened.
        w.pw_process_Click();
        QVERIFY(prompts_->asked.isEmpty());
        QCOMPARE(launcher_->urls.size(), size_t(1));
        QCOMPARE(launcher_->urls[0], QUrl::fromLocalFile(folder() + QStringLiteral("/manual/tellurix.PPS")));

        calls_.clear();
        w.menuItem(QStringLiteral("HTZ"))->trigger();
        // "HTZ" reaches the Show_Editor hook, which logs state().Editor_File, here the zoom notes
        // in the program folder.
        QCOMPARE(calls_, QStringList({"editor:" + folder() + QStringLiteral("/how_to_zoom.rtf")}));
        w.state().TLX_File = QStringLiteral("/s/a.tlx");
        // "EditTLX" hands the current TLX_File to the editor.
        w.menuItem(QStringLiteral("EditTLX"))->trigger();
        QCOMPARE(calls_.last(), QStringLiteral("editor:/s/a.tlx"));
    }

    void hoverLeavesOneButtonBold()
    {
        MainWindow& w = start();
        frmSplash* s = w.splash();
        // Names the bold buttons in a fixed order, so the comparisons below also show that only
        // one is bold.
        auto bold = [&] {
            QStringList names;
            for (QPushButton* b : {s->Command1, s->Command2, s->Command3, s->Command4})
                if (b->font().bold())
                    names << b->objectName();
            return names;
        };
        moveOver(s->Command1);
        QCOMPARE(bold(), QStringList({"Command1"}));
        moveOver(s->Command2);
        QCOMPARE(bold(), QStringList({"Command2"}));
        QCOMPARE(s->Command2->text(), QStringLiteral("Start Tellurix"));
        // Moving onto the frame, off every button, leaves none of the four bold.
        moveOver(s->Frame1);
        QVERIFY(bold().isEmpty());
    }

    void closeBoxClosesTheStartWindowToo()
    {
        MainWindow& w = start();
        QVERIFY(w.splash());
        // Closing the main window also removes the start window and ends the program once, but
        // unlike the Command3 exit it writes the settings.
        w.close();
        QVERIFY(!w.splash());
        QCOMPARE(ended_, 1);
        QVERIFY(QFile::exists(ini()));
    }
};

QTEST_MAIN(TstTlxSplash)
#include "tst_tlx_splash.moc"
