// The main window offscreen: start-up with and without a settings file, the
// exit paths and what they write, the recent-project items, the tab guard, the
// layout rules and the hover effect.

#include "common/IniFile.h"
#include "common/PictureBox.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "tellurix/project/Settings.h"
#include "tellurix/window/MainWindow.h"
#include "tellurix/window/Twips.h"
#include "tellurix/window/frmSplash.h"

#include <QAction>
#include <QChartView>
#include <QComboBox>
#include <QScrollBar>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "WindowTestSupport.h"

#include <memory>

using suite::Answer;
using tlx::MainWindow;

using namespace window_test;

namespace {



// Reads the settings file as UTF-8 text and splits it on CRLF only, so a file with bare LF line
// ends would come back as one long line. It returns an empty list when the file cannot be opened,
// which is how the tests see that nothing was written.
QStringList iniLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    // The final CRLF leaves an empty last item, as in "a\r\nb\r\n" giving "a", "b", "". Dropping
    // it lets a test compare against exactly the written lines, with no trailing empty string.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}


} // namespace

// Qt Test runs init before and cleanup after every private slot, so each test gets new temporary
// config and program folders and a window built by start(). Tests drive the window through its
// controls, menu items and tool buttons, then check the prompts asked, the hook log in calls_ and
// the settings file.
class TstTlxMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> config_, program_;
    // scoped_ is built from a reference to *launcher_, so cleanup resets scoped_ before launcher_.
    std::unique_ptr<suite::RecordingLauncher> launcher_;
    std::unique_ptr<suite::ScopedLauncher> scoped_;
    // The fixture owns prompts_ and w_ as raw pointers. The window is built on a reference to
    // *prompts_, so cleanup deletes the window first.
    suite::ScriptedPrompts* prompts_ = nullptr;
    MainWindow* w_ = nullptr;
    // Counts the calls the window makes to its endProgram hook; a finished exit path raises it to
    // 1.
    int ended_ = 0;
    // Log of hook calls, each entry being the hook name or "name:argument" in call order.
    QStringList calls_;

    // The settings file lives in the temporary config folder, which init exports as
    // TELLURIX_CONFIG_DIR before any window exists.
    QString ini() const { return config_->filePath(QStringLiteral("Tellurix.INI")); }
    // The temporary program folder that init passes to setProgramFolder. The default first recent
    // file (data/demo1.tlx) and the paths of started programs are expected under it.
    QString folder() const { return program_->path(); }

    // A fresh window on the current settings folder, started.
    MainWindow& start()
    {
        // Every hook and endProgram is replaced before Form_Load runs, so calls made while loading
        // are logged as well.
        prompts_ = new suite::ScriptedPrompts;
        w_ = new MainWindow(*prompts_);
        w_->endProgram = [this] { ++ended_; };
        // No associated program is ever found in these tests.
        w_->findAssociatedProgram = [](const QString&) { return QString(); };
        auto& h = w_->hooks;
        h.Display_Origine = [this](const QString& p) { calls_ << "Display_Origine:" + p; };
        h.Display_P = [this](const QString& p) { calls_ << "Display_P:" + p; };
        h.Display_S = [this](const QString& p) { calls_ << "Display_S:" + p; };
        h.display_diagram = [this] { calls_ << "display_diagram"; };
        h.Save_TLX = [this] { calls_ << "Save_TLX"; };
        // The dialog logs TLX_File as it stands when called and reports acceptance. recentProjects
        // later swaps in a version that returns false.
        h.Open_Project_Dialog = [this] { calls_ << "Open_Project_Dialog:" + w_->state().TLX_File; return true; };
        // Logging TLX_File at load time shows which project was chosen before loading began.
        h.Load_TLX = [this] { calls_ << "Load_TLX:" + w_->state().TLX_File; };
        h.Reset_All = [this] { calls_ << "Reset_All"; };
        w_->Form_Load();
        return *w_;
    }

private slots:
    // A fresh pair of folders means no settings file exists unless the test writes one. Assigning
    // a new QTemporaryDir also deletes the previous test's folder.
    void init()
    {
        config_ = std::make_unique<QTemporaryDir>();
        program_ = std::make_unique<QTemporaryDir>();
        qputenv("TELLURIX_CONFIG_DIR", config_->path().toUtf8());
        suite::setProgramFolder(program_->path());
        launcher_ = std::make_unique<suite::RecordingLauncher>();
        scoped_ = std::make_unique<suite::ScopedLauncher>(*launcher_);
        ended_ = 0;
        calls_.clear();
    }

    // Order matters: the window goes before the prompts it refers to, and the scoped launcher
    // before the launcher it wraps. The program folder is cleared so no test inherits it.
    void cleanup()
    {
        delete w_;
        w_ = nullptr;
        delete prompts_;
        prompts_ = nullptr;
        scoped_.reset();
        launcher_.reset();
        suite::setProgramFolder(QString());
    }

    // With no settings file, start-up uses defaults: file1 is the demo project under the program
    // folder, the other four items are empty and hidden, and the spacing is 25.
    void firstStartThenQuitYesNoWritesTheNineKeys()
    {
        MainWindow& w = start();
        const tlx::Controls& c = w.controls();
        QCOMPARE(w.windowTitle(), kTitle);
        QCOMPARE(w.objectName(), QStringLiteral("tellurix"));
        QCOMPARE(c.SSTab1->currentIndex(), 0);
        QCOMPARE(c.SSTab1->tabText(0), QStringLiteral("Field data"));
        QVERIFY(w.splash());
        QVERIFY(w.splash()->isVisible());
        QCOMPARE(c.file[0]->text(), folder() + QStringLiteral("/data/demo1.tlx"));
        for (int i = 1; i < 5; ++i) {
            QCOMPARE(c.file[i]->text(), QString());
            QVERIFY(!c.file[i]->isVisible());
        }
        QCOMPARE(w.state().Time_Line_Spacing, int16_t(25));
        QCOMPARE(w.state().Velocity_Unit, QStringLiteral(" m/s"));
        QCOMPARE(w.state().Depth_Unit, QStringLiteral("  m."));
        QCOMPARE(w.state().Processed_Flag, int16_t(1));
        QCOMPARE(w.state().Line_Break, QStringLiteral("\n\r"));
        QCOMPARE(c.Combo3->count(), 3);
        QCOMPARE(c.Combo3->currentText(), QStringLiteral("P+S"));
        QVERIFY(prompts_->asked.isEmpty());          // writable program folder: no warning
        QVERIFY(!QFile::exists(ini()));              // nothing written at start

        // Answers are used in order: Yes to the quit question, No to the save question.
        prompts_->answers = {Answer::Yes, Answer::No};
        QTest::mouseClick(c.Command26, Qt::LeftButton);
        QCOMPARE(prompts_->asked,
                 QStringList({msg(QStringLiteral("Did you want to Quit  Tellurix 5.1")),
                              msg(QStringLiteral("Did you want to save your data Tellurix 5.1"))}));
        // The save answer was No, so the project save hook never ran, yet the settings were still
        // written.
        QVERIFY(!calls_.contains(QStringLiteral("Save_TLX")));
        QCOMPARE(ended_, 1);
        QVERIFY(!w.splash());

        // The written file holds the section and then the nine keys: files1 to files5, data,
        // space, Unit and Unit2. The unit values appear in quotes.
        QCOMPARE(iniLines(ini()),
                 QStringList({QStringLiteral("[tellurix]"),
                              QStringLiteral("files1=") + folder() + QStringLiteral("/data/demo1.tlx"),
                              QStringLiteral("files2="), QStringLiteral("files3="),
                              QStringLiteral("files4="), QStringLiteral("files5="),
                              QStringLiteral("data="), QStringLiteral("space=25"),
                              QStringLiteral("Unit=\" m/s\""), QStringLiteral("Unit2=\"  m.\"")}));
    }

    // Yes to both questions saves the project exactly once, writes the settings and ends.
    void quitYesYesSavesTheProjectFirst()
    {
        MainWindow& w = start();
        prompts_->answers = {Answer::Yes, Answer::Yes};
        w.Command26_Click();
        QCOMPARE(calls_.filter(QStringLiteral("Save_TLX")).size(), 1);
        QVERIFY(QFile::exists(ini()));
        QCOMPARE(ended_, 1);
    }

    // Hiding the welcome picture first lets the test see that a No brings it back. No settings are
    // written, and the open project stays as set.
    void quitNoOnlyShowsTheWelcomePicture()
    {
        MainWindow& w = start();
        w.controls().Accueil->hide();
        w.state().TLX_File = QStringLiteral("/survey/a.tlx");
        prompts_->answers = {Answer::No};
        w.Command26_Click();
        QCOMPARE(prompts_->asked, QStringList({msg(QStringLiteral("Did you want to Quit  Tellurix 5.1"))}));
        QVERIFY(!w.controls().Accueil->isHidden());
        QVERIFY(w.isVisible());
        QVERIFY(!w.isEnding());
        QCOMPARE(ended_, 0);
        QVERIFY(!QFile::exists(ini()));
        QCOMPARE(w.state().TLX_File, QStringLiteral("/survey/a.tlx"));
    }

    // Each row names an exit route and the answers, as letters, for any questions it asks.
    void otherExitPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("answers");   // "Y"/"N" per question
        QTest::addColumn<bool>("ends");
        // Only the toolbar stop asks a question. File End and the close box end at once.
        QTest::newRow("File End: no question") << "fin" << QStringList() << true;
        QTest::newRow("close box") << "close" << QStringList() << true;
        QTest::newRow("toolbar stop, Yes") << "stop" << QStringList({"Y"}) << true;
        QTest::newRow("toolbar stop, No") << "stop" << QStringList({"N"}) << false;
    }

    void otherExitPaths()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, answers);
        QFETCH(bool, ends);
        MainWindow& w = start();
        // The letters become Answer values in row order.
        for (const QString& a : answers)
            prompts_->answers.push_back(a == QLatin1String("Y") ? Answer::Yes : Answer::No);
        if (path == QLatin1String("fin"))
            w.menuItem(QStringLiteral("fin"))->trigger();
        else if (path == QLatin1String("close"))
            w.close();
        else
            w.toolButton(QStringLiteral("stop"))->trigger();
        if (path == QLatin1String("stop"))
            QCOMPARE(prompts_->asked.value(0), msg(QStringLiteral("This will end your Tellurix session !")));
        else
            QVERIFY(prompts_->asked.isEmpty());
        QCOMPARE(ended_, ends ? 1 : 0);
        // The settings file exists exactly when the session ended, so writing it is part of every
        // finished exit.
        QCOMPARE(QFile::exists(ini()), ends);
        if (path == QLatin1String("close") || path == QLatin1String("stop"))
            QCOMPARE(w.splash() == nullptr, ends);   // the exit sequence closes the start window
    }

    void settingsValuesAtStart_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("unit2");
        // Spacing rounds half to even, so 12.6 gives 13 and 12.5 gives 12. A non-number or 0 falls
        // back to 25, a negative value is kept, and empty unit keys give "  m/s" and " m. ", not
        // the defaults used when the keys are missing.
        QTest::newRow("12.6 rounds to 13") << QByteArray("space=12.6\r\n") << 13 << " m/s" << "  m.";
        QTest::newRow("12.5 rounds to even") << QByteArray("space=12.5\r\n") << 12 << " m/s" << "  m.";
        QTest::newRow("a word gives 25") << QByteArray("space=wide\r\n") << 25 << " m/s" << "  m.";
        QTest::newRow("0 gives 25") << QByteArray("space=0\r\n") << 25 << " m/s" << "  m.";
        QTest::newRow("negative kept") << QByteArray("space=-10\r\n") << -10 << " m/s" << "  m.";
        QTest::newRow("empty units")
            << QByteArray("space=50\r\nUnit=\r\nUnit2=\r\n") << 50 << "  m/s" << " m. ";
        QTest::newRow("feet") << QByteArray("Unit=f/s\r\nUnit2=feet\r\n") << 25 << "f/s" << "feet";
    }

    void settingsValuesAtStart()
    {
        QFETCH(QByteArray, lines);
        QFETCH(int, spacing);
        QFETCH(QString, unit);
        QFETCH(QString, unit2);
        // The section header is added here, so each row lists only keys. The file must exist
        // before start() so that Form_Load reads it.
        writeFile(ini(), "[tellurix]\r\n" + lines);
        MainWindow& w = start();
        QCOMPARE(int(w.state().Time_Line_Spacing), spacing);
        QCOMPARE(w.state().Velocity_Unit, unit);
        QCOMPARE(w.state().Depth_Unit, unit2);
    }

    void longPathsReadWholeAndWrittenBack()
    {
        QString p50 = QStringLiteral("/d/");
        // "/d/" is 3 characters, so 50 - 3 - 4 = 43 'a's plus ".tlx" give exactly 50. Likewise
        // "/surveys/" is 9, so 107 'b's give 120.
        p50 += QString(50 - p50.size() - 4, QLatin1Char('a')) + QStringLiteral(".tlx");
        QString p120 = QStringLiteral("/surveys/");
        p120 += QString(120 - p120.size() - 4, QLatin1Char('b')) + QStringLiteral(".tlx");
        QCOMPARE(p50.size(), 50);
        QCOMPARE(p120.size(), 120);
        // The file starts with a comment line and spells the section "[Tellurix]", and both long
        // paths must come back whole.
        writeFile(ini(), ("; kept comment\r\n[Tellurix]\r\nfiles1=" + p50 + "\r\nfiles2=" + p120
                          + "\r\ndata=" + p120 + "\r\n").toUtf8());
        MainWindow& w = start();
        QCOMPARE(w.controls().file[0]->text(), p50);
        QCOMPARE(w.controls().file[1]->text(), p120);
        QCOMPARE(w.state().Data_Folder, p120);
        w.fin_Click();
        const QStringList lines = iniLines(ini());
        QCOMPARE(lines.value(0), QStringLiteral("; kept comment"));
        QCOMPARE(lines.value(2), QStringLiteral("files1=") + p50);
        QCOMPARE(lines.value(3), QStringLiteral("files2=") + p120);
        const suite::IniFile file(ini());
        // Keys already in the file keep their order (files1, files2, data), and the missing ones
        // follow in the writer's order.
        QCOMPARE(file.keys(QStringLiteral("tellurix")),
                 QStringList({"files1", "files2", "data", "files3", "files4", "files5", "space",
                              "Unit", "Unit2"}));
    }

    void recentProjects()
    {
        const QString existing = folder() + QStringLiteral("/rec1.tlx");
        const QString deleted = folder() + QStringLiteral("/gone.tlx");
        // Only rec1.tlx is created, so gone.tlx stands for a project deleted since it was listed.
        // files5 points at the existing file too.
        writeFile(existing, "x\r\n");
        writeFile(ini(), ("[tellurix]\r\nfiles1=" + existing + "\r\nfiles2=" + deleted
                          + "\r\nfiles5=" + existing + "\r\n").toUtf8());
        MainWindow& w = start();
        // A known open project shows whether a click replaces it.
        w.state().TLX_File = QStringLiteral("/current/now.tlx");
        // Drops the hook calls made during start-up.
        calls_.clear();

        // A deleted project: message, nothing changes.
        w.menuItem(QStringLiteral("file2"))->trigger();
        // The message is the path followed by " does not exists". No hook runs and the list item
        // keeps its text.
        QCOMPARE(prompts_->asked, QStringList({msg(deleted + QStringLiteral(" does not exists"))}));
        QCOMPARE(w.state().TLX_File, QStringLiteral("/current/now.tlx"));
        QCOMPARE(w.controls().file[1]->text(), deleted);
        QVERIFY(calls_.isEmpty());

        // An existing one becomes TLX_File and is loaded; the list stays.
        w.menuItem(QStringLiteral("file1"))->trigger();
        QCOMPARE(w.state().TLX_File, existing);
        // The load hook saw the new path, so TLX_File was set before loading.
        QCOMPARE(calls_, QStringList({"Load_TLX:" + existing}));
        QCOMPARE(w.state().Recent_Files[0], existing);
        QCOMPARE(w.state().Recent_Files[1], deleted);

        // file5 runs the open dialog before loading.
        calls_.clear();
        w.file5_Click();
        // Both hooks saw the file5 path, so it became TLX_File before the dialog opened.
        QCOMPARE(calls_, QStringList({"Open_Project_Dialog:" + existing, "Load_TLX:" + existing}));

        // A cancelled dialog of file5 loads nothing and keeps the open project.
        calls_.clear();
        w.state().TLX_File = QStringLiteral("/current/now.tlx");
        // A dialog that returns false stands for the user cancelling it.
        w.hooks.Open_Project_Dialog = [] { return false; };
        w.file5_Click();
        QVERIFY(calls_.isEmpty());
        QCOMPARE(w.state().TLX_File, QStringLiteral("/current/now.tlx"));
    }

    // Seven tabs are checked. Start-up sets Processed_Flag to 1, and with it every tab opens
    // without a message.
    void tabGuard()
    {
        MainWindow& w = start();
        QTabWidget* tabs = w.controls().SSTab1;
        const QString refused = msg(QStringLiteral("First, you must run PROCESSING before to display records"));

        // Right after start every tab can be shown.
        for (int i = 0; i < 7; ++i)
            tabs->setCurrentIndex(i);
        QCOMPARE(tabs->currentIndex(), 6);
        QVERIFY(prompts_->asked.isEmpty());

        tabs->setCurrentIndex(0);
        calls_.clear();
        w.state().Processed_Flag = 0;   // a field record was loaded
        // With Processed_Flag at 0, tabs 1, 2, 4, 5 and 6 each ask the refusal once and leave the
        // current index at 0.
        for (int i : {1, 2, 4, 5, 6}) {
            prompts_->asked.clear();
            tabs->setCurrentIndex(i);
            QCOMPARE(prompts_->asked, QStringList({refused}));
            QCOMPARE(tabs->currentIndex(), 0);
        }
        prompts_->asked.clear();
        // Tab 3 opens without any message.
        tabs->setCurrentIndex(3);
        QVERIFY(prompts_->asked.isEmpty());
        QCOMPARE(tabs->currentIndex(), 3);
        tabs->setCurrentIndex(4);
        // From tab 3, tab 4 is still refused and the index stays at 3.
        QCOMPARE(tabs->currentIndex(), 3);
        // "Field data" is reported but stays reachable (shot table, Run Processing).
        prompts_->asked.clear();
        tabs->setCurrentIndex(0);
        QCOMPARE(prompts_->asked, QStringList({refused}));
        QCOMPARE(tabs->currentIndex(), 0);
        // No chart tab opened during the guard checks, so no diagram was drawn.
        QVERIFY(!calls_.contains(QStringLiteral("display_diagram")));
    }

    void tabsShowTheirChartsAndClearZoom()
    {
        MainWindow& w = start();
        const tlx::Controls& c = w.controls();
        QChartView* charts[] = {c.Chart2D1, c.Chart2D2, c.Chart2D3, c.Chart2D4, c.Chart2D5, c.Chart2D6};
        // Lists the object names of the chart views not hidden, in array order.
        auto shown = [&] {
            QStringList names;
            for (QChartView* v : charts)
                if (!v->isHidden())
                    names << v->objectName();
            return names;
        };
        QVERIFY(shown().isEmpty());
        c.SSTab1->setCurrentIndex(tlx::TabTimeDepth);
        QCOMPARE(shown(), QStringList({"Chart2D1", "Chart2D4"}));
        c.SSTab1->setCurrentIndex(tlx::TabYoungPoisson);
        QCOMPARE(shown(), QStringList({"Chart2D2", "Chart2D3"}));
        c.SSTab1->setCurrentIndex(tlx::TabShearBulk);
        QCOMPARE(shown(), QStringList({"Chart2D5", "Chart2D6"}));
        // Each of the three chart tabs drew the diagram once.
        QCOMPARE(calls_.filter(QStringLiteral("display_diagram")).size(), 3);
        w.state().Zoom_Mode = 1;
        w.state().Zoom_Done = 1;
        // Leaving for tab S hides all six charts and resets both zoom values to 0.
        c.SSTab1->setCurrentIndex(tlx::TabS);
        QVERIFY(shown().isEmpty());
        QCOMPARE(w.state().Zoom_Mode, int16_t(0));
        QCOMPARE(w.state().Zoom_Done, int16_t(0));
        // The toolbar key dromo selects "Time depth".
        w.toolButton(QStringLiteral("dromo"))->trigger();
        QCOMPARE(c.SSTab1->currentIndex(), int(tlx::TabTimeDepth));
    }

    void layoutRules()
    {
        MainWindow& w = start();
        const tlx::Controls& c = w.controls();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The frame size is the outer size less the client size. Subtracting it below makes the
        // outer width exactly k.width and the outer height 700.
        const QSize frame = w.frameGeometry().size() - w.size();

        // Too small: grows back to 10500 x 8000 twips.
        w.resize(300, 200);
        QCoreApplication::processEvents();
        QVERIFY(w.frameGeometry().width() >= tlx::px(10500));
        QVERIFY(w.frameGeometry().height() >= tlx::px(8000));

        struct Case { int width; bool wide; };
        // An outer width of 1150 pixels gives a tab wider than 15000 twips; 900 does not.
        for (const Case k : {Case{1150, true}, Case{900, false}}) {
            calls_.clear();
            w.resize(k.width - frame.width(), 700 - frame.height());
            QCoreApplication::processEvents();
            const double W = tlx::twips(w.frameGeometry().width());
            const double TW = tlx::twips(c.SSTab1->width());
            const double TH = tlx::twips(c.SSTab1->height());
            // The tab is 600 twips narrower and 1400 twips shorter than the outer frame.
            QCOMPARE(c.SSTab1->width(), tlx::px(W - 600));
            QCOMPARE(c.SSTab1->height(), tlx::px(tlx::twips(w.frameGeometry().height()) - 1400));
            QCOMPARE(TW > 15000, k.wide);
            // On a wide tab grid2 keeps a fixed 14640 twips; otherwise it is the tab width less
            // 1500.
            QCOMPARE(c.grid2->width(), tlx::px(k.wide ? 14640 : TW - 1500));
            QCOMPARE(c.grid2->height(), tlx::px(TH - 1500));
            QCOMPARE(c.EcranP->size(), QSize(tlx::px(TW - 1600), tlx::px(TH - 2200)));
            QCOMPARE(c.HScroll1->width(), c.EcranP->width());
            QCOMPARE(c.VScroll1->height(), c.EcranP->height());
            QCOMPARE(c.Echelle_P->x(), c.EcranP->x() + c.EcranP->width() + tlx::px(10));
            QCOMPARE(c.Echelle_S->height(), c.EcranS->height());
            // The field screen: T.W - 9000 wide, less what it needs to stay on
            // its tab beside the shot table.
            QCOMPARE(c.ecran1->height(), tlx::px(TH - 2000));
            // Pixel rounding and the room beside the shot table allow ecran1 up to 16 pixels less
            // than TW - 9000 twips.
            QVERIFY(c.ecran1->width() <= tlx::px(TW - 9000));
            QVERIFY(c.ecran1->width() >= tlx::px(TW - 9000) - 16);
            QVERIFY(c.ecran1->geometry().right() < c.ecran1->parentWidget()->width());
            QVERIFY(c.ecran1->x() > c.grid->geometry().right());
            QCOMPARE(c.Accueil->size(), QSize(tlx::px(TW - 3800), tlx::px(TH - 1300)));
            QCOMPARE(c.Label1->y(), c.Accueil->y() + c.Accueil->height() - tlx::px(400));
            // The first chart starts at 500 twips and the second at half + 500, so the pair ends
            // at 500 + (TW - 1000) = TW - 500, leaving 500 twips on each side.
            const double half = (TW - 1000) / 2;
            const QPair<QWidget*, QWidget*> pairs[] = {
                {c.Chart2D1, c.Chart2D4}, {c.Chart2D2, c.Chart2D3}, {c.Chart2D5, c.Chart2D6}};
            for (const auto& p : pairs) {
                QCOMPARE(p.first->x(), tlx::px(500));
                QCOMPARE(p.first->width(), tlx::px(half));
                QCOMPARE(p.first->height(), tlx::px(TH - 1500));
                QCOMPARE(p.second->x(), tlx::px(half + 500));
                QCOMPARE(p.second->width(), p.first->width());
                QCOMPARE(p.second->height(), tlx::px(TH - 1500));
            }
            // Every resize redraws the three screens, in the rule order.
            QVERIFY(calls_.size() >= 3);
            QCOMPARE(calls_.mid(calls_.size() - 3),
                     QStringList({"Display_Origine:", "Display_P:", "Display_S:"}));
        }
    }

    void hoverMakesButtonsBoldUntilTheTabControl()
    {
        MainWindow& w = start();
        const tlx::Controls& c = w.controls();
        auto bold = [&] {
            QStringList names;
            for (QPushButton* b : {c.Command1, c.Command2, c.Command14, c.Command15, c.Command16,
                                   c.Command3, c.Command33, c.Command26})
                if (b->font().bold())
                    names << b->objectName();
            return names;
        };
        // A button stays bold when the pointer moves on to the next one. Only a move onto the tab
        // page clears them all.
        moveOver(c.Command2);
        moveOver(c.Command14);
        QCOMPARE(bold(), QStringList({"Command2", "Command14"}));
        moveOver(c.Command16);
        QCOMPARE(bold().size(), 3);
        moveOver(c.SSTab1->widget(0));
        QVERIFY(bold().isEmpty());

        // Every bold caption is shown whole, and the normal one comes back as it was.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (QPushButton* b : {c.Command1, c.Command2, c.Command14, c.Command15, c.Command16,
                               c.Command3, c.Command33, c.Command26}) {
            // The font is kept before hovering so the one restored after can be compared to it.
            const QFont normal = b->font();
            // The caption fits its button both before and after it turns bold.
            QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->text()));
            moveOver(b);
            QVERIFY(b->font().bold());
            QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->text()));
            moveOver(c.SSTab1->widget(0));
            QCOMPARE(b->font(), normal);
        }
        // The two buttons of the launchers carry their tooltips.
        QCOMPARE(c.Command1->toolTip(), QStringLiteral("Click here to convert your field data to SU"));
        QCOMPARE(c.Command16->toolTip(), QStringLiteral("How to use Tellurix"));
    }

    void toolbarModesAndStarts()
    {
        MainWindow& w = start();
        auto key = [&](const char* k) { w.toolButton(QString::fromLatin1(k))->trigger(); };
        QCOMPARE(w.toolButton(QStringLiteral("stop"))->toolTip(), QStringLiteral("Exit Tellurix 5.1"));
        QCOMPARE(w.toolButton(QStringLiteral("save"))->toolTip(), QStringLiteral("Save all data "));

        // loupe1 turns zoom on.
        key("loupe1");
        QCOMPARE(w.state().Zoom_Mode, int16_t(1));
        w.state().Zoom_Done = 1;
        w.state().P_SU_File = QStringLiteral("/s/a_P.su");
        w.state().S_SU_File = QStringLiteral("/s/a_S.su");
        calls_.clear();
        // loupe2 clears both zoom values and redraws the P and S screens from their SU files.
        key("loupe2");
        QCOMPARE(w.state().Zoom_Mode, int16_t(0));
        QCOMPARE(w.state().Zoom_Done, int16_t(0));
        QCOMPARE(calls_, QStringList({"Display_P:/s/a_P.su", "Display_S:/s/a_S.su"}));
        key("herz");
        QCOMPARE(w.state().Spectrum_Mode, int16_t(1));

        // Polarity inversion: one message on, none off.
        key("inverse");
        QCOMPARE(w.state().Inverse_Mode, 1);
        QCOMPARE(w.controls().EcranP->cursor().shape(), Qt::SizeHorCursor);
        key("inverse");
        QCOMPARE(w.state().Inverse_Mode, 0);
        QCOMPARE(w.controls().EcranS->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(prompts_->asked, QStringList({msg(QStringLiteral("Click the INVERSE icon again to end this tool"))}));

        // Program starts: a missing program is reported with its path.
        prompts_->asked.clear();
        // No pressel2 exists in the program folder, so print reports the full path, with "Tellurix
        // 5" as the second argument of msg.
        key("print");
        QCOMPARE(prompts_->asked,
                 QStringList({msg(QStringLiteral("Unable to shell application:") + folder()
                                      + QStringLiteral("/pressel2"),
                                  QStringLiteral("Tellurix 5"))}));
        // An owner-executable script makes glissor startable. It goes to the recording launcher
        // with no arguments and the program folder as working folder.
        writeFile(folder() + QStringLiteral("/glissor"), "#!/bin/sh\n");
        QFile::setPermissions(folder() + QStringLiteral("/glissor"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        key("EcranSu");
        // The failed print start left no entry, so the glissor start is the only one.
        QCOMPARE(launcher_->starts.size(), size_t(1));
        QCOMPARE(launcher_->starts[0].program, folder() + QStringLiteral("/glissor"));
        QCOMPARE(launcher_->starts[0].arguments, QStringList());
        QCOMPARE(launcher_->starts[0].workingFolder, folder());

        // tosu writes the settings before it starts the conversion utility.
        key("tosu");
        // tosu wrote the settings file even though no exit ran. Its conversion program is absent,
        // so its message is the last one asked.
        QVERIFY(QFile::exists(ini()));
        QCOMPARE(prompts_->asked.last(),
                 msg(QStringLiteral("Unable to shell application:") + folder() + QStringLiteral("/conversion"),
                     QStringLiteral("Tellurix 5")));
    }
};

// The fixture class is declared in this source file, so its moc output is included here for
// Q_OBJECT.
QTEST_MAIN(TstTlxMainWindow)
#include "tst_tlx_mainwindow.moc"
