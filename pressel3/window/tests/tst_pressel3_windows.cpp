// pressel3's preview and Parameters windows offscreen, driven through
// scripted prompts: start-up with and without a file, settings in and out,
// the box rules, the menus, zoom, paper setups, printing, the metafile, the
// clipboard, the graphics program and the pressel2 link.

#include "common/IniFile.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/Wmf.h"
#include "pressel3/logic/tests/P3TestSupport.h"
#include "pressel3/page/PageWmf.h"
#include "pressel3/window/PagePreview.h"
#include "pressel3/window/Parameters.h"
#include "pressel3/window/WindowKit.h"
#include "pressel3/window/frmPrint.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using p3::frmPrint;
using p3::Parameters;
using suite::Answer;

namespace {

// The title carried by the window's own messages and inputs. Some reports use "Pressel3" instead,
// which callers pass to msg explicitly.
const QString kTitle = QStringLiteral("Visual_RASK Printer 3.3");

// Builds the record that ScriptedPrompts keeps for a message box, "message|title|text", for
// comparing against prompts_->asked.
QString msg(const QString& text, const QString& title = kTitle)
{
    return QStringLiteral("message|") + title + QLatin1Char('|') + text;
}

// The tutorial SU file from the source tree. The tests read it as 32 traces of 64 samples with a
// dt of 4000.
QString dataSu()
{
    return QStringLiteral(SUITE_SOURCE_DIR) + QStringLiteral("/testdata/JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su");
}

// Adds one finished page holding a line and a text, so pageCount() is 1 and there is something to
// print, save or clear.
void drawSomething(p3::PageDocument& page)
{
    page.startDoc();
    page.drawLine(1440, 2000, 6000, 2000);
    page.setTextX(1440);
    page.setTextY(850.5);
    page.printText(QStringLiteral("line"));
    page.endDoc();
}

// An absent or unreadable file reads as empty bytes, so callers can compare the result directly.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each slot drives a fresh frmPrint through ScriptedPrompts. Answers are queued beforehand, and
// every prompt shown is logged in `asked` in order.
class TstPressel3Windows : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> config_, data_;
    std::unique_ptr<suite::ScriptedPrompts> prompts_;
    std::unique_ptr<frmPrint> w_;

    QString ini() const { return suite::settingsFile(QStringLiteral("PRESSEL3.ini")); }
    QString file(const QString& name) const { return data_->filePath(name); }

    // The script fills the answer queues before the window is made, because Form_Load can prompt
    // at once, as with the datum question of a real file. The prompts object must also exist
    // before the window, which keeps a reference to it.
    frmPrint& start(const QString& commandLine = QString(),
                    const std::function<void(suite::ScriptedPrompts&)>& script = {})
    {
        prompts_ = std::make_unique<suite::ScriptedPrompts>();
        if (script)
            script(*prompts_);
        w_ = std::make_unique<frmPrint>(*prompts_);
        w_->show();
        w_->Form_Load(commandLine);
        return *w_;
    }
    Parameters& params() { return w_->parameters(); }
    // Called before start() so that Form_Load reads the file. A failing QVERIFY here only returns
    // from this helper.
    void writeIni(const QByteArray& text)
    {
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    // Every slot gets fresh settings and data folders, found through TELLURIX_CONFIG_DIR. The
    // clipboard is emptied so only this run's copies are seen.
    void init()
    {
        config_ = std::make_unique<QTemporaryDir>();
        data_ = std::make_unique<QTemporaryDir>();
        qputenv("TELLURIX_CONFIG_DIR", config_->path().toUtf8());
        QApplication::clipboard()->clear();
    }

    void cleanup()
    {
        // The window goes before the prompts it refers to.
        w_.reset();
        prompts_.reset();
    }

    void startsWithoutSettingsOrFile()
    {
        // With no INI and no file, defaults fill every box and Parameters stays hidden.
        frmPrint& w = start();
        Parameters& p = params();
        QVERIFY(!p.isVisible());
        QCOMPARE(w.Text1->text(), QString());
        QCOMPARE(w.state().SU_File, QString());
        QCOMPARE(p.Text4->text(), QStringLiteral("35"));
        QCOMPARE(p.Text5->text(), QStringLiteral("35"));
        QCOMPARE(p.Text18->text(), QStringLiteral("65"));
        QCOMPARE(p.Text19->text(), QStringLiteral("40"));
        QCOMPARE(p.Text20->text(), QStringLiteral("25"));
        QCOMPARE(p.Text9->text(), QStringLiteral("125"));
        QCOMPARE(p.Text6->text(), QStringLiteral("0"));
        QCOMPARE(p.Text7->text(), QStringLiteral("100"));
        QCOMPARE(p.Text10->text(), QStringLiteral("5"));
        QCOMPARE(p.Text22->text(), QStringLiteral("10"));
        QCOMPARE(p.Text13->text(), QStringLiteral("West"));
        QCOMPARE(p.Text14->text(), QStringLiteral("East"));
        QCOMPARE(p.Text8->text(), QStringLiteral("25"));
        QCOMPARE(p.Text11->text(), QStringLiteral(" 210 x  297"));
        QCOMPARE(p.combo1->currentText(), QStringLiteral("Wiggle  + Area"));
        QCOMPARE(w.state().Display_Type, QStringLiteral("normal"));
        QCOMPARE(w.state().Section_Top, qint16(8528));    // 125 mm + the inch of the top margin
        // Of the twelve check boxes, only Egal starts ticked.
        for (const char* name : {"Egal", "prn", "Inverse_trace", "CDP", "fold", "velocity", "topo",
                                 "Station", "Dead", "Alti", "time", "Statik"})
            QCOMPARE(p.checkBox(QString::fromLatin1(name))->value(), qstrcmp(name, "Egal") == 0 ? 1 : 0);
        QCOMPARE(p.Label18->text(), QStringLiteral("English"));
        QCOMPARE(w.Text2->text(), w.printerName());
        QCOMPARE(w.vp->zoom(), 25);
        QVERIFY(w.ListePolices->count() > 0);
        QCOMPARE(w.ListePolices->currentText(), QStringLiteral("Arial"));
        // Nothing is asked when the window starts without a file.
        QCOMPARE(prompts_->asked, QStringList());

        // ending without a drawing writes the sizes read at start back
        w.Command3_Click();
        // All 33 keys of the section are written, including the 2000 plot sizes read at start and
        // left untouched.
        const suite::IniFile saved(ini());
        QCOMPARE(saved.readString("Draw_Parameter", "Large_plot"), QStringLiteral("2000"));
        QCOMPARE(saved.readString("Draw_Parameter", "Haut_plot"), QStringLiteral("2000"));
        QCOMPARE(saved.readString("Draw_Parameter", "egal"), QStringLiteral("1"));
        QCOMPARE(saved.keys("Draw_Parameter").size(), 33);
    }

    void settingsComeInThroughTheBoxRules()
    {
        const QByteArray prog = "/opt/graphics/some/rather/long/folder/name/bin/drawing-tools";
        // The section and keys are upper-case with CRLF line ends. Reading ignores case, and
        // saving keeps the comment line.
        writeIni("[DRAW_PARAMETER]\r\n; kept comment\r\nLINE1=7\r\nGraphical_Prog=" + prog
                 + "\r\ntype_display=fancy\r\nLarge_plot=5670\r\ntime_plot=250.4\r\nfold=2\r\ncdp=7\r\n"
                   "Orient1=Nord\r\nFIRST_LABEL=12.5\r\n");
        {
            QFile f(suite::settingsFile(QStringLiteral("Visual_RASK.ini")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[VISUAL_RASK]\nLangue=F\n");
        }
        frmPrint& w = start();
        Parameters& p = params();
        QCOMPARE(w.state().Line_Width, qint16(7));
        QCOMPARE(w.state().Graphical_Prog, QString::fromUtf8(prog));
        // "fancy" matches no combo entry, so the combo has no selection. The state keeps the text,
        // and it is saved back as read.
        QCOMPARE(p.combo1->currentIndex(), -1);
        QCOMPARE(w.state().Display_Type, QStringLiteral("fancy"));
        QCOMPARE(p.Text4->text(), QStringLiteral("100"));
        QCOMPARE(w.state().Plot_Width, 5670);
        // The box shows 250, while the unedited 250.4 is saved back unchanged.
        QCOMPARE(p.Text6->text(), QStringLiteral("250"));
        QCOMPARE(p.fold->value(), 2);
        QCOMPARE(p.fold->checkState(), Qt::PartiallyChecked);
        QCOMPARE(p.CDP->value(), 1);                      // 7 refused: the design value stays
        QCOMPARE(p.Text13->text(), QStringLiteral("Nord"));
        QCOMPARE(w.state().Orient_Left, QStringLiteral("Nord"));
        QCOMPARE(p.Text22->text(), QStringLiteral("12.5"));
        // 12.5 becomes 12 here, while 15.5 becomes 16 in boxRules: halves go to the even number.
        QCOMPARE(w.state().First_Label, 12);
        // Langue=F in the shared file switches this label.
        QCOMPARE(p.Label18->text(), QStringLiteral("Français"));

        QTest::mouseClick(p.fold, Qt::LeftButton);         // a greyed box clicks to 1, then 0
        QCOMPARE(p.fold->value(), 1);
        QTest::mouseClick(p.fold, Qt::LeftButton);
        QCOMPARE(p.fold->value(), 0);

        // Closing the window writes the INI.
        w.close();
        const suite::IniFile saved(ini());
        QCOMPARE(saved.readString("Draw_Parameter", "Graphical_Prog"), QString::fromUtf8(prog));
        QCOMPARE(saved.readString("Draw_Parameter", "Type_Display"), QStringLiteral("fancy"));
        QCOMPARE(saved.readString("Draw_Parameter", "Large_plot"), QStringLiteral("5670"));
        QCOMPARE(saved.readString("Draw_Parameter", "Time_plot"), QStringLiteral("250.4"));
        QCOMPARE(saved.readString("Draw_Parameter", "First_Label"), QStringLiteral("12.5"));
        QCOMPARE(saved.readString("Draw_Parameter", "cdp"), QStringLiteral("1"));
        QCOMPARE(saved.readString("Draw_Parameter", "Couleur3"), QStringLiteral("8388608"));
        QVERIFY(readAll(ini()).contains("; kept comment"));
        QVERIFY(!p.isVisible());
    }

    void boxRules()
    {
        frmPrint& w = start();
        Parameters& p = params();
        p.show();
        // Text4 takes digits only, so a refused key beeps once and leaves the text alone.
        QTest::keyClick(p.Text4, '.');                      // refused with a beep
        QCOMPARE(prompts_->beeps, 1);
        QCOMPARE(p.Text4->text(), QStringLiteral("35"));
        QTest::keyClick(p.Text12, '.');                     // a real number is allowed here
        QCOMPARE(prompts_->beeps, 1);
        // A paste goes through the box rule too, but it rounds instead of refusing: 12.7 becomes
        // 13.
        QApplication::clipboard()->setText(QStringLiteral("12.7"));
        p.Text4->selectAll();
        QTest::keyClick(p.Text4, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(p.Text4->text(), QStringLiteral("13"));

        // Setting the text rounds it, 12.4 to 12, and moves the page margin at 56.7 per mm: 12 ×
        // 56.7 = 680.4.
        p.Text8->setText(QStringLiteral("12.4"));
        QCOMPARE(p.Text8->text(), QStringLiteral("12"));
        QCOMPARE(w.page().marginLeft(), 12 * 56.7);
        // The section top is the value in mm converted at 56.7 per mm, plus the 1440 top margin:
        // 30 × 56.7 = 1701, plus 1440 gives 3141.
        p.Text9->setText(QStringLiteral("30"));
        QCOMPARE(w.state().Section_Top, qint16(3141));
        p.Text22->setText(QStringLiteral("15.5"));
        QCOMPARE(w.state().First_Label, 16);
        p.Text14->setText(QStringLiteral("Est"));
        QCOMPARE(w.state().Orient_Right, QStringLiteral("Est"));
        p.combo1->setCurrentIndex(3);
        QCOMPARE(w.state().Display_Type, QStringLiteral("color"));

        // Text11 is read-only. A key there only reports that the paper size belongs to the main
        // module.
        QTest::keyClick(p.Text11, 'a');
        QCOMPARE(prompts_->messages(),
                 QStringList(QStringLiteral("You must correct paper size in the main PRESSEL module")));
        QCOMPARE(p.Text11->text(), QStringLiteral(" 210 x  297"));

        // the File menu does nothing
        for (const char* item : {"File1", "file2", "file3", "END"})
            p.findChild<QAction*>(QString::fromLatin1(item))->trigger();
        QVERIFY(p.isVisible());
        // The window's minimum size, checked while it is shown.
        QCOMPARE(p.minimumSize(), QSize(460, 553));
    }

    void keyRulesOfEveryBox()
    {
        // What each box keeps of a typed letter, digit, point and minus:
        // "*" every key, "1" digits only, "1." digits and the point, "" none.
        struct Rule {
            const char* box;
            const char* keeps;
        };
        // A Text box added to Parameters without a row here makes the count below fail.
        const Rule rules[] = {
            {"Text1", "*"},  {"Text2", "*"},   {"Text3", "*"},  {"Text13", "*"}, {"Text14", "*"},
            {"Text21", "*"}, {"Text12", "1."}, {"Text4", "1"},  {"Text5", "1"},
            {"Text6", "1"},  {"Text7", "1"},   {"Text8", "1"},  {"Text9", "1"},  {"Text10", "1"},
            {"Text15", "1"}, {"Text17", "1"},  {"Text18", "1"}, {"Text19", "1"}, {"Text20", "1"},
            {"Text22", "1"}, {"Text23", "1"},  {"Text11", ""},  {"Text16", ""},
        };
        start();
        Parameters& p = params();
        p.show();
        int lineEdits = 0;
        for (QLineEdit* e : p.findChildren<QLineEdit*>())
            lineEdits += e->objectName().startsWith(QLatin1String("Text")) ? 1 : 0;
        QCOMPARE(lineEdits, int(std::size(rules)));   // every box of the window is in the table

        int refusedByFilter = 0, paperNotices = 0;
        for (const Rule& r : rules) {
            QLineEdit* e = p.findChild<QLineEdit*>(QLatin1String(r.box));
            QVERIFY2(e, r.box);
            const QString keeps = QLatin1String(r.keeps);
            // Each key is typed at the end of the box, and it counts as kept when the text
            // changed.
            for (const QChar ch : QStringLiteral("a1.-")) {
                e->end(false);
                const QString before = e->text();
                const int beeps = prompts_->beeps;
                QTest::keyClick(e, ch.toLatin1());
                const bool kept = e->text() != before;
                const bool expected = keeps == QLatin1String("*") || keeps.contains(ch);
                QVERIFY2(kept == expected, qPrintable(QStringLiteral("%1 '%2': %3 -> %4")
                                                          .arg(QLatin1String(r.box), ch, before, e->text())));
                // Read-only boxes refuse silently. Only filtered boxes beep, once per refused key.
                if (!expected && !e->isReadOnly())
                    ++refusedByFilter;
                // Every key on Text11, even a digit, brings the paper notice, so there are four
                // notices in all.
                if (r.box == QLatin1String("Text11"))
                    ++paperNotices;
                QCOMPARE(prompts_->beeps - beeps, !expected && !e->isReadOnly() ? 1 : 0);
            }
        }
        QCOMPARE(prompts_->beeps, refusedByFilter);
        QCOMPARE(prompts_->messages().count(QStringLiteral("You must correct paper size in the main PRESSEL module")),
                 paperNotices);
        // a double click on the title still opens the file dialog
        prompts_->files.push_back(std::nullopt);
        QTest::mouseDClick(p.Text1, Qt::LeftButton);
        QVERIFY(prompts_->asked.last().startsWith(QLatin1String("open|")));
    }

    void widthPrompt_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<int>("width");
        // The rows cover these cases: 250 comes back as 100, -5 is kept, an empty answer gives 1,
        // 12.5 gives 12, and a cancel keeps the INI's 3.
        QTest::newRow("250") << "line_width" << std::optional<QString>("250") << 100;
        QTest::newRow("-5") << "line_width" << std::optional<QString>("-5") << -5;
        QTest::newRow("empty") << "line_width" << std::optional<QString>("") << 1;
        QTest::newRow("12.5") << "topo_width" << std::optional<QString>("12.5") << 12;
        QTest::newRow("cancel") << "topo_width" << std::optional<QString>() << 3;
    }

    void widthPrompt()
    {
        QFETCH(QString, item);
        QFETCH(std::optional<QString>, answer);
        QFETCH(int, width);
        // line1 and line2 set both widths to 3. The prompt shows that default as " 3", with a
        // leading blank.
        writeIni("[Draw_Parameter]\nline1=3\nline2=3\n");
        frmPrint& w = start(QString(), [&](suite::ScriptedPrompts& s) { s.inputs = {answer}; });
        params().findChild<QAction*>(item)->trigger();
        const bool topo = item == QLatin1String("topo_width");
        QCOMPARE(int(topo ? w.state().Topo_Line_Width : w.state().Line_Width), width);
        QCOMPARE(prompts_->asked.last(),
                 QStringLiteral("input|") + kTitle + QLatin1Char('|')
                     + (topo ? QStringLiteral("Enter the topo line with (1=thin 50=thick)")
                             : QStringLiteral("Enter the line with (1=thin 50=thick)"))
                     + QStringLiteral("| 3"));
    }

    void colourMenus()
    {
        frmPrint& w = start(QString(), [](suite::ScriptedPrompts& s) {
            s.colors = {QColor(1, 2, 3), std::nullopt};
        });
        params().findChild<QAction*>("topo_color")->trigger();
        // Colours compose as red + 256 × green + 65536 × blue, so (1, 2, 3) gives 197121.
        QCOMPARE(w.state().Topo_Color, 1 + 256 * 2 + 65536 * 3);
        params().findChild<QAction*>("fold_fill")->trigger();     // cancelled: unchanged
        QCOMPARE(w.state().Fold_Fill_Color, 8421504);
        // Each colour dialog opens on the current colour.
        QCOMPARE(prompts_->asked,
                 QStringList({"color|Top line Color selection|#008000",
                              "color|Fold fill Color selection|#808080"}));
    }

    void startsWithTheRealFile()
    {
        // The tutorial record has no datum, so Form_Load asks with a default of 0. The 12 answered
        // lands in Text17.
        frmPrint& w = start(dataSu(), [](suite::ScriptedPrompts& s) { s.inputs = {QStringLiteral("12")}; });
        Parameters& p = params();
        QVERIFY(p.isVisible());
        QCOMPARE(prompts_->asked, QStringList(QStringLiteral("input|") + kTitle + QStringLiteral("|Datum elevation ?|0")));
        QCOMPARE(w.state().SU_ns, 64);
        QCOMPARE(w.state().SU_dt, qint16(4000));
        QCOMPARE(w.state().SU_ntr, 32);
        QCOMPARE(p.Text17->text(), QStringLiteral("12"));
        QCOMPARE(p.Text3->text(), QStringLiteral("32"));
        // Text6 is the record length in ms: 64 samples × 4 ms (dt 4000 µs) = 256.
        QCOMPARE(p.Text6->text(), QStringLiteral("256"));
        QCOMPARE(p.Text16->text(), dataSu());
        QCOMPARE(p.Text1->text(), dataSu());
        QCOMPARE(w.Text1->text(), dataSu());
        QCOMPARE(p.Label20->text(), QStringLiteral("1st trace Nb"));
        QCOMPARE(p.Text22->text(), QStringLiteral("1"));
        // The folder keeps its trailing slash.
        QVERIFY(w.state().SU_File_Folder.endsWith(QStringLiteral("/tutorial/")));
    }

    void startsWithAMissingFile()
    {
        const QString missing = file(QStringLiteral("none.su"));
        // A missing start file is remembered, but nothing is opened or asked.
        frmPrint& w = start(missing);
        QVERIFY(!params().isVisible());
        QCOMPARE(w.state().SU_File, missing);
        QCOMPARE(w.Text1->text(), missing);
        QCOMPARE(prompts_->asked, QStringList());
    }

    void openTheSuFile()
    {
        const QString cdps = file(QStringLiteral("cdps.su"));
        // 48 traces of 10 samples at dt 2000, with cdp 1000 + k. The expected 1001 and 1048 show
        // that k counts from 1. The 3 set by setInt32(56, 3) reaches Text17 without a datum
        // prompt.
        QVERIFY(p3test::writeSu(cdps, 48, 10, 2000, [](suite::SuTrace& t, int k) {
            t.setInt32(suite::su::Cdp, 1000 + k);
            t.setInt32(56, 3);
        }));
        const QString empty = file(QStringLiteral("empty.su"));
        // Creates an empty file.
        QFile(empty).open(QIODevice::WriteOnly);
        const QString missing = file(QStringLiteral("gone.su"));

        // The open dialog answers in order: cancel, the missing file, the empty file, then the CDP
        // file.
        frmPrint& w = start(QString(), [&](suite::ScriptedPrompts& s) {
            s.files = {std::nullopt, missing, empty, cdps};
        });
        Parameters& p = params();
        drawSomething(w.page());

        p.Command2_Click();                               // cancelled: nothing at all
        QCOMPARE(w.page().pageCount(), 1);
        QCOMPARE(w.state().SU_File, QString());
        QCOMPARE(prompts_->messages(), QStringList());

        // A missing file is still taken. The path is set, the main box shows only the file name,
        // the preview is cleared, and a not-found message is given.
        p.Command2_Click();
        QCOMPARE(w.state().SU_File, missing);
        QCOMPARE(p.Text16->text(), missing);
        QCOMPARE(w.Text1->text(), QStringLiteral("gone.su"));
        QCOMPARE(w.page().pageCount(), 0);                 // the preview is cleared
        p.Command2_Click();
        QCOMPARE(prompts_->messages(),
                 QStringList({" Input file " + missing + " does not exist !", "Input file " + empty + " is empty !"}));
        // asked[0] and asked[1] are the two open dialogs. The not-found message uses the
        // "Pressel3" title.
        QCOMPARE(prompts_->asked.at(2), msg(" Input file " + missing + " does not exist !", "Pressel3"));

        // CDP numbering with inverse traces: the first label is the cdp of the last trace
        p.CDP->setValue(1);
        p.Inverse_trace->setValue(1);
        p.Text2->setText(QStringLiteral("1"));
        // With CDP and Inverse_trace ticked, the first label is the last trace's cdp, 1048. Text6
        // is 10 × 2 ms = 20.
        p.Command2_Click();
        QCOMPARE(w.state().SU_File_Folder, data_->path() + QLatin1Char('/'));
        QCOMPARE(p.Text17->text(), QStringLiteral("3"));
        QCOMPARE(p.Text3->text(), QStringLiteral("48"));
        QCOMPARE(p.Text6->text(), QStringLiteral("20"));
        QCOMPARE(p.Text22->text(), QStringLiteral("1048"));
        QCOMPARE(p.Label20->text(), QStringLiteral("1st CDP Nb"));
        // Unticking CDP switches to trace numbering, counted from the last of the 48 traces.
        QTest::mouseClick(p.CDP, Qt::LeftButton);
        QCOMPARE(p.Text22->text(), QStringLiteral("48"));
        QCOMPARE(p.Label20->text(), QStringLiteral("1st trace Nb"));
        p.Inverse_trace->setValue(2);                       // greyed counts as ticked
        p.CDP->setValue(1);
        QCOMPARE(p.Text22->text(), QStringLiteral("1048"));
        p.Inverse_trace->setValue(0);
        QCOMPARE(p.Text22->text(), QStringLiteral("1001"));

        // the velocity model dialog: cancel keeps the box
        prompts_->files = {std::nullopt, file(QStringLiteral("model.nmo"))};
        p.Command4_Click();
        QCOMPARE(p.Text21->text(), QString());
        p.Command4_Click();
        QCOMPARE(p.Text21->text(), file(QStringLiteral("model.nmo")));
        QCOMPARE(w.state().Velocity_File, file(QStringLiteral("model.nmo")));
        // Every prompt shown had an answer queued.
        QCOMPARE(prompts_->unscripted, 0);
    }

    void quitQuestion()
    {
        frmPrint& w = start(QString(), [](suite::ScriptedPrompts& s) {
            s.answers = {Answer::Cancel, Answer::Ok};
        });
        w.Display_Click();
        Parameters& p = params();
        QVERIFY(p.isVisible());
        // The first answer, Cancel, keeps Parameters open, and the second, Ok, hides it.
        QTest::mouseClick(p.Command3, Qt::LeftButton);
        QVERIFY(p.isVisible());
        QTest::mouseClick(p.Command3, Qt::LeftButton);
        QVERIFY(!p.isVisible());
        QCOMPARE(prompts_->asked.first(), msg(QStringLiteral("Quit parameters module ?")));
        QCOMPARE(prompts_->icons.front(), suite::Icon::Question);
    }

    void zoomGuidesAndPaper()
    {
        frmPrint& w = start(QString(), [](suite::ScriptedPrompts& s) {
            // The page setup is first cancelled, then set to A5 landscape with 10 mm and 20 mm
            // margins. The printer setup is accepted once.
            s.pageLayouts = {std::nullopt,
                             QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape,
                                         QMarginsF(10, 20, 10, 20), QPageLayout::Millimeter)};
            s.printers = {true};
        });
        QCOMPARE(w.vp->pagePicture().width(), 198);           // 25 % of A4 at 96 dpi
        // Mode index 3 is whole page and disables the percent list. Going back to index 0 uses
        // cmbPercent, whose index 3 is 100 %.
        w.cmbZoomMode->setCurrentIndex(3);
        w.cmbZoomMode_Click();
        QVERIFY(!w.cmbPercent->isEnabled());
        QCOMPARE(w.vp->zoomMode(), int(p3::PagePreview::WholePage));
        w.cmbPercent->setCurrentIndex(3);
        w.cmbZoomMode->setCurrentIndex(0);
        w.cmbZoomMode_Click();
        QVERIFY(w.cmbPercent->isEnabled());
        QCOMPARE(w.vp->zoomMode(), int(p3::PagePreview::Percentage));
        QCOMPARE(w.vp->zoom(), 100);
        // Guides and physical page start ticked, so one click turns each off.
        QTest::mouseClick(w.chkShowGuides, Qt::LeftButton);
        QVERIFY(!w.vp->showGuides());
        QTest::mouseClick(w.chkPhysicalPage, Qt::LeftButton);
        QVERIFY(!w.vp->physicalPage());

        drawSomething(w.page());
        w.cmdPageSetup_Click();                              // cancelled: nothing changes
        QCOMPARE(w.page().pageCount(), 1);
        QCOMPARE(params().Text11->text(), QStringLiteral(" 210 x  297"));
        // A5 landscape shows as 210 x 148, each number padded to four places. The 10 mm left
        // margin becomes 567, and the preview is cleared.
        w.cmdPageSetup_Click();
        QCOMPARE(params().Text11->text(), QStringLiteral(" 210 x  148"));
        QCOMPARE(params().Text8->text(), QStringLiteral("10"));
        QCOMPARE(w.page().marginLeft(), 567.0);
        QCOMPARE(w.page().pageCount(), 0);
        drawSomething(w.page());
        // Accepting the printer setup also clears the preview but keeps the paper text.
        w.cmdPrinterSetup_Click();
        QCOMPARE(w.page().pageCount(), 0);
        QCOMPARE(params().Text11->text(), QStringLiteral(" 210 x  148"));
        QCOMPARE(w.Text2->text(), w.printerName());
    }

    void printing()
    {
        const QString pdf = file(QStringLiteral("printed.pdf"));
        frmPrint& w = start(QString(), [&](suite::ScriptedPrompts& s) {
            s.printers = {true};
            s.printFiles = {pdf};
        });
        // Without a page, nothing is prompted at all.
        w.cmdPrint_Click();                                  // no page: nothing
        QCOMPARE(prompts_->asked, QStringList());
        drawSomething(w.page());
        // This runs only where the default printer has no name.
        if (w.printer().printerName().isEmpty()) {
            w.cmdPrint_Click();                              // no printer: told so
            QCOMPARE(prompts_->messages().size(), 1);
            QVERIFY(prompts_->messages().first().startsWith(QStringLiteral("No printer")));
        }
        // printFiles makes the scripted printer dialog aim at a PDF file.
        w.cmdPrinterSetup_Click();                           // the dialog chose a PDF file
        drawSomething(w.page());
        w.cmdPrint_Click();
        const QByteArray bytes = readAll(pdf);
        QVERIFY(bytes.startsWith("%PDF-"));
        // The \b keeps /Pages from matching, so exactly one page object is counted.
        QCOMPARE(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 1);
        // After printing, the printer has one-inch margins, 72 points on each side.
        QCOMPARE(w.printer().pageLayout().margins(QPageLayout::Point), QMarginsF(72, 72, 72, 72));
    }

    void metafileAndClipboard()
    {
        const QString su = file(QStringLiteral("line.SU"));
        const QString wmf = file(QStringLiteral("line.wmf"));
        frmPrint& w = start(QString(), [&](suite::ScriptedPrompts& s) {
            // The inputs are three names for the first three saves, a cancel, and then a path in a
            // folder that does not exist. The answers to the replace question are No, then Yes.
            s.inputs = {wmf, wmf, wmf, std::nullopt, file(QStringLiteral("no/such/folder/x.wmf"))};
            s.answers = {Answer::No, Answer::Yes};
        });
        w.state().SU_File = su;
        drawSomething(w.page());

        w.Record_WMF_Click();
        // The name prompt offers the SU name with a .wmf ending as its default.
        QCOMPARE(prompts_->asked.at(0), QStringLiteral("input|WMF file option|Enter the file name|") + wmf);
        const QByteArray written = readAll(wmf);
        QVERIFY(!written.isEmpty());
        // The size is reported in Kb, as bytes / 1000 rounded.
        QCOMPARE(prompts_->asked.at(1),
                 msg(wmf + QStringLiteral(" ") + QString::number(qRound(written.size() / 1000.0))
                         + QStringLiteral(" Kb has been recorded"),
                     QStringLiteral("Pressel3")));
        const auto pic = suite::parsePlaceableWmf(written);
        QVERIFY(pic.has_value());
        QCOMPARE(pic->right, qint16(11906));
        // Saving also puts the picture on the clipboard, as an image plus the same metafile bytes
        // under image/x-wmf.
        const QMimeData* clip = QApplication::clipboard()->mimeData();
        QVERIFY(clip->hasImage());
        QCOMPARE(clip->data(QStringLiteral("image/x-wmf")), written);

        QFile::remove(wmf);
        // Writes a three-byte file that the replace question must protect.
        QVERIFY(QFile(wmf).open(QIODevice::WriteOnly));     // an old file of someone's
        {
            QFile f(wmf);
            f.open(QIODevice::WriteOnly);
            f.write("old");
        }
        w.Record_WMF_Click();                                // No: kept, nothing saved
        QCOMPARE(readAll(wmf), QByteArray("old"));
        QCOMPARE(prompts_->asked.at(3), msg(wmf + QStringLiteral(" alreday exists, replace this file ?")));
        w.Record_WMF_Click();                                // Yes: replaced
        QCOMPARE(readAll(wmf), written);
        const int before = prompts_->asked.size();
        // A cancelled name adds only the name prompt itself to asked.
        w.Record_WMF_Click();                                // cancelled name: nothing
        QCOMPARE(prompts_->asked.size(), before + 1);
        // A failed write is reported as error number 75 with its description.
        w.Record_WMF_Click();                                // an unwritable place
        QVERIFY(prompts_->messages().last().startsWith(QStringLiteral("Error nb  75  ")));
        QVERIFY(prompts_->messages().last().endsWith(QStringLiteral(" happens")));

        QApplication::clipboard()->clear();
        // Copying gives an image 794 px wide, which is A4's 210 mm at 96 dpi (793.7 rounded), plus
        // the same metafile bytes.
        w.Command1_Click();
        clip = QApplication::clipboard()->mimeData();
        QVERIFY(clip->hasImage());
        QCOMPARE(qvariant_cast<QImage>(clip->imageData()).width(), 794);
        QCOMPARE(clip->data(QStringLiteral("image/x-wmf")), written);
    }

    void graphicsProgram()
    {
        // The name contains a blank, to show that the path is passed whole rather than split.
        const QString tool = file(QStringLiteral("draw tool"));
        {
            QFile f(tool);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // RecordingLauncher, installed by ScopedLauncher for this scope, records each start
        // instead of running the program.
        suite::RecordingLauncher launcher;
        suite::ScopedLauncher scoped(launcher);
        frmPrint& w = start(QString(), [&](suite::ScriptedPrompts& s) { s.files = {std::nullopt, tool}; });

        w.Command4_Click();                                  // none set: asked for; cancelled
        QCOMPARE(prompts_->asked.at(0), msg(QStringLiteral("You must locate your program")));
        QVERIFY(prompts_->asked.at(1).startsWith(QStringLiteral("open|Graphical tool selection|")));
        QVERIFY(launcher.starts.empty());
        QCOMPARE(w.state().Graphical_Prog, QString());
        w.Command4_Click();                                  // chosen: started as one path
        QCOMPARE(w.state().Graphical_Prog, tool);
        QCOMPARE(launcher.starts.size(), size_t(1));
        QCOMPARE(launcher.starts[0].program, tool);
        QCOMPARE(launcher.starts[0].arguments, QStringList());
        QCOMPARE(launcher.starts[0].workingFolder, suite::programFolder());
        const int asked = prompts_->asked.size();
        w.Command4_Click();                                  // set: started at once
        QCOMPARE(launcher.starts.size(), size_t(2));
        QCOMPARE(prompts_->asked.size(), asked);
        // A remembered path that no longer exists leads back to the locate message.
        w.state().Graphical_Prog = file(QStringLiteral("vanished"));
        w.Command4_Click();                                  // missing: asked for again
        QCOMPARE(prompts_->asked.at(asked), msg(QStringLiteral("You must locate your program")));
    }

    void previewErrorEvent()
    {
        frmPrint& w = start();
        // The preview's error code is reported in a message titled "Pressel3".
        w.vp_Error(2);
        QCOMPARE(prompts_->asked,
                 QStringList(msg(QStringLiteral("The VSPrinter control raised the Error event with the 2 code."),
                                 QStringLiteral("Pressel3"))));
    }

    void pressel2StartsPressel3()
    {
        bool found = false;
        // resolveProgram looks pressel2 up in the build's bin folder. Its --version output must
        // read as pressel3 3.3.
        const QString resolved = suite::resolveProgram(QStringLiteral("pressel2"), QStringLiteral(SUITE_BIN_DIR), &found);
        QVERIFY(found);
        QProcess proc;
        proc.start(resolved, {QStringLiteral("--version")});
        QVERIFY(proc.waitForFinished(20000));
        QCOMPARE(proc.exitCode(), 0);
        QVERIFY(proc.readAllStandardOutput().startsWith("pressel3 3.3"));
    }

    // --quit-after ends the program even while the start-up file asks for its
    // datum (no gdel or sdel in the tutorial record): the timer runs first.
    void quitAfterEndsThePromptOfTheStartFile()
    {
        const QString file = QStringLiteral(SUITE_SOURCE_DIR "/testdata/JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su");
        QProcess proc;
        proc.setProcessChannelMode(QProcess::ForwardedChannels);
        // A 1500 ms quit timer, then the tutorial file, whose datum prompt would otherwise wait
        // for an answer.
        proc.start(QStringLiteral(SUITE_BIN_DIR "/pressel3"), {QStringLiteral("--quit-after"), QStringLiteral("1500"), file});
        QVERIFY(proc.waitForStarted(30000));
        // Generous for a loaded machine and the sanitizer build; before the
        // fix the program waited on the prompt for ever.
        const bool ended = proc.waitForFinished(90000);
        // A hung process is killed so it does not outlive the test.
        if (!ended) {
            proc.kill();
            proc.waitForFinished(5000);
        }
        QVERIFY2(ended, "still running: the prompt was not ended");
        QCOMPARE(proc.exitStatus(), QProcess::NormalExit);
        QCOMPARE(proc.exitCode(), 0);
    }
};

QTEST_MAIN(TstPressel3Windows)
#include "tst_pressel3_windows.moc"
