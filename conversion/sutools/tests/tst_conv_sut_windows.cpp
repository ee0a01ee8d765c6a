// The SU tool windows of the conversion utility, driven offscreen with
// scripted prompts: what they show, the texts of their boxes and the files
// their buttons write.

#include "SuToolsTestSupport.h"
#include "conversion/hub/Registry.h"
#include "conversion/sutools/windows/Add_SU_files.h"
#include "conversion/sutools/windows/Add_file.h"
#include "conversion/sutools/windows/Extract.h"
#include "conversion/sutools/windows/FileSize.h"
#include "conversion/sutools/windows/Stack_Time.h"
#include "conversion/sutools/windows/reversex.h"
#include "conversion/sutools/windows/spliter.h"
#include "conversion/sutools/windows/pick.h"
#include "conversion/sutools/windows/rezize.h"
#include "conversion/sutools/windows/substract.h"
#include "conversion/sutools/windows/vibro.h"
#include "conversion/sutools/windows/vibroseis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace suttest;
using namespace sutools;

class TstConvSutWindows : public QObject {
    Q_OBJECT
private slots:
    void explorer();
    void sweepWords();
    void extraction();
    void traceRange();
    void appending();
    void subtraction();
    void resize();
    void vibroseisBoxes();
    void registeredOncePerRun();
    void timeStacking();
    void channelReversal();
    void fileSize();
    void splitter();
};

void TstConvSutWindows::explorer()
{
    Fixture fx;
    const QString su = fx.data("ns1000.su");
    QVERIFY(writeBytes(su, suBytes(1, 1000, 500)));
    fx.hub.state().Current_File = su;
    pick w(fx.host);
    w.Form_Load();
    QCOMPARE(w.Text1->text(), su);
    QCOMPARE(w.Text4->text(), QStringLiteral("4240"));
    QCOMPARE(w.Combo1->count(), 79);
    QCOMPARE(w.Combo1->currentText(), QStringLiteral("39  Number of samples in this trace."));
    QVERIFY(!w.Command4->isEnabled());   // no editor window in this build yet
    w.Command2_Click();
    QCOMPARE(w.Text3->text(), QStringLiteral(" 1000"));
    QCOMPARE(w.Text2->text(), QStringLiteral(" 115"));

    w.Combo1->setCurrentIndex(73);
    w.Command2_Click();
    QCOMPARE(fx.prompts.asked.last(), QStringLiteral("message|Varnel|Not possible"));
    QCOMPARE(w.Text3->text(), QStringLiteral(" 1000"));   // as it was
    w.Combo1->setEditText(QStringLiteral("typed"));
    w.Command2_Click();
    QCOMPARE(fx.prompts.messages().size(), 2);

    w.Option3->click();
    QVERIFY(w.Frame2->isEnabled());
    QVERIFY(!w.Combo1->isEnabled());
    QVERIFY(!w.Text2->isReadOnly());
    w.Text2->setText(QStringLiteral("5"));
    w.Option5->setChecked(true);
    w.Command2_Click();
    QCOMPARE(w.Text3->text(), QStringLiteral(" 1"));
    w.Text2->setText(QStringLiteral("99999"));
    w.Command2_Click();
    QVERIFY(fx.prompts.messages().last().contains("99999"));
    w.Text1->setText(QStringLiteral("abc"));
    const int before = fx.prompts.asked.size();
    w.Command2_Click();
    QCOMPARE(fx.prompts.asked.size(), before);

    // A cancelled dialog changes nothing; a chosen file becomes Current_File.
    fx.prompts.files = {std::nullopt, su};
    w.Command1_Click();
    QCOMPARE(w.Text1->text(), QStringLiteral("abc"));
    fx.hub.state().Current_File.clear();
    w.Command1_Click();
    QCOMPARE(fx.hub.state().Current_File, su);
    QVERIFY(fx.prompts.asked.last().startsWith("open|Visual_RASK File selection|"));
}

void TstConvSutWindows::sweepWords()
{
    Fixture fx;
    const QString path = fx.data("vib.su");
    QByteArray bytes = suBytes(120, 4, 1000);
    suite::putInt16LE(bytes, 126, 0);
    suite::putInt16LE(bytes, 128, 40);
    QVERIFY(writeBytes(path, bytes));
    fx.hub.state().Current_File = path;
    auto* w = new vibro(fx.host);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<vibro> alive(w);
    w->Form_Load();
    w->show();
    QCOMPARE(w->words[1]->text(), QStringLiteral("10"));
    QCOMPARE(w->words[2]->text(), QStringLiteral("40"));

    // Keys: the sweep-type box takes 1, 2 and 3 only.
    w->words[4]->clear();
    QTest::keyClicks(w->words[4], QStringLiteral("4a-2"));
    QCOMPARE(w->words[4]->text(), QStringLiteral("2"));
    QCOMPARE(fx.prompts.beeps, 3);

    w->words[3]->setText(QStringLiteral("40000"));
    w->Command1_Click();
    QVERIFY(fx.prompts.messages().last().contains("above 32767"));
    QCOMPARE(bytesOf(path), bytes);

    w->words[3]->setText(QStringLiteral("7000"));
    bool notified = false;
    w->notify = [&] { notified = true; QVERIFY(alive && alive->isVisible()); };
    w->Command1_Click();
    QVERIFY(notified);
    QCOMPARE(fx.prompts.asked.last(),
             QStringLiteral("message|Dodaror Uvav ador Ezarava 1.0|Header update done done !"));
    QCOMPARE(w->Text9->text(), QStringLiteral(" 120/ 120"));
    QTRY_VERIFY(!alive);
    const QByteArray after = bytesOf(path);
    QCOMPARE(suite::getInt16LE(after, 256 * 119 + 130), qint16(7000));
    QCOMPARE(suite::getInt16LE(after, 256 * 119 + 132), qint16(2));
    QCOMPARE(fx.hub.state().SU_ntr, 120);

    // A missing file at opening: the message, the shipped values.
    fx.hub.state().Current_File = fx.data("gone.su");
    vibro v2(fx.host);
    v2.Form_Load();
    QCOMPARE(fx.prompts.messages().last(), fx.data("gone.su") + " does not exists!");
    QCOMPARE(v2.words[1]->text(), QStringLiteral("10"));
}

void TstConvSutWindows::extraction()
{
    Fixture fx;
    const QString in = fx.data("shot.su");
    QVERIFY(writeBytes(in, suBytes(10, 4020, 1000)));
    fx.hub.state().Current_File = in;   // the conversion utility's window names no file
    Extract w(fx.host);
    w.Form_Load();
    QCOMPARE(w.Grid->objectName(), QStringLiteral("Grid"));
    QCOMPARE(w.Grid->model()->rowCount(), 0);
    QVERIFY(w.Text1->text().isEmpty());
    QVERIFY(w.findChild<QProgressBar*>("ProgressBar1"));

    fx.prompts.files = {in};
    w.Command1_Click();
    QCOMPARE(fx.prompts.asked.last(), QStringLiteral("open|Eismic Unix File selection|"));
    QCOMPARE(w.Text2->text(), fx.data("shot_ext.su"));
    QCOMPARE(w.Grid->model()->rowCount(), 10);
    QCOMPARE(w.Grid->model()->index(3, 0).data().toString(), QStringLiteral("4"));
    QCOMPARE(w.Grid->model()->index(3, 1).data().toString(), QStringLiteral("no"));
    QCOMPARE(fx.hub.state().SU_dt, qint16(1000));

    w.Text4->setText(QStringLiteral("2"));
    QCOMPARE(w.Status->text(), QStringLiteral("Step must be 1 or more"));   // the shipped step 0
    w.Text3->setText(QStringLiteral("3"));
    QVERIFY(w.Status->text().isEmpty());
    QCOMPARE(w.selection().selected(), 3);
    QCOMPARE(w.Grid->model()->index(4, 1).data().toString(), QStringLiteral("yes"));
    QCOMPARE(w.Grid->model()->index(4, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    w.Grid_Click(0);
    w.Grid_Click(0);
    QVERIFY(!w.selection().isSet(0));
    w.Text3->setText(QStringLiteral("0"));   // flags stay as they are
    QCOMPARE(w.selection().selected(), 3);

    w.Command3_Click();
    QCOMPARE(fx.prompts.asked.last(), "message|Dodaror Uvav ador Ezarava 1.0|" + fx.data("shot_ext.su")
                                          + " 48960 has been created ");
    QCOMPARE(fx.hub.state().SU_ns, 4020);
}

void TstConvSutWindows::traceRange()
{
    Fixture fx;
    const QString in = fx.data("line1.su");
    const QByteArray bytes = suBytes(48, 8, 1000);
    QVERIFY(writeBytes(in, bytes));
    fx.hub.state().Current_File = in;
    auto* w = new Add_file(fx.host);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Add_file> alive(w);
    w->Form_Load();
    QCOMPARE(w->Text1->text(), in);
    QCOMPARE(w->Text2->text(), fx.data("lineX.SU"));
    QCOMPARE(w->Text3->text(), QStringLiteral("1"));
    QCOMPARE(w->Text4->text(), QStringLiteral("24"));
    QVERIFY(!w->Option1->isVisible() && w->Option2->isChecked());

    // The output by another spelling of the input: refused, nothing deleted.
    w->Text2->setText(fx.dataDir.path() + "/./line1.su");
    w->Command2_Click();
    QCOMPARE(fx.prompts.asked.last(), QStringLiteral("message|Varnel|Same Input / Output"));
    QCOMPARE(bytesOf(in), bytes);

    w->Text2->setText(fx.data("lineX.SU"));
    w->Text3->setText(QStringLiteral("7"));
    w->Text4->setText(QStringLiteral("6"));
    w->show();
    w->Command2_Click();
    QCOMPARE(fx.prompts.asked.last(), "message|Varnel|" + fx.data("lineX.SU") + "  has been recorded. Size:0");
    QCOMPARE(bytesOf(fx.data("lineX.SU")), QByteArray());
    QTRY_VERIFY(!alive);

    // The hidden addition mode.
    for (const char* name : {"a.su", "b.su", "c.su"})
        QVERIFY(writeBytes(fx.data(name), QByteArray(name)));
    Add_file add(fx.host);
    add.Option1->setChecked(true);
    add.Text1->setText(fx.dataDir.path() + " a.su b.su c.su");
    add.Text2->setText(fx.data("Addition.su"));
    add.Command2_Click();
    QCOMPARE(bytesOf(fx.data("Addition.su")), QByteArray("a.sub.suc.su"));
    QCOMPARE(fx.hub.state().Addition_Paths.size(), 3);
}

void TstConvSutWindows::appending()
{
    Fixture fx;
    QStringList files;
    qint64 sum = 0;
    for (const char* name : {"a.su", "b.su", "c.su"}) {
        const QByteArray b = suBytes(name[0] - 'a' + 2, 12, 1000);
        QVERIFY(writeBytes(fx.data(name), b));
        files << fx.data(name);
        sum += b.size();
    }
    Add_SU_files w(fx.host);
    fx.prompts.fileLists = {std::nullopt, files};
    w.Command1_Click();   // cancelled: nothing
    QCOMPARE(w.List1->count(), 0);
    w.Command1_Click();
    QCOMPARE(w.List1->count(), 3);
    QCOMPARE(w.List1->item(2)->text(), fx.data("c.su"));
    QCOMPARE(w.Text2->toPlainText(), fx.data("a_raw.su"));
    QCOMPARE(w.Text9->text(), QStringLiteral("3"));
    QCOMPARE(w.Text4->text(), QStringLiteral("12"));
    QCOMPARE(w.Text5->text(), QStringLiteral("2"));
    QCOMPARE(fx.hub.state().Nb_SU_Files, qint16(3));

    // An existing output: No to the first question ends the run.
    QVERIFY(writeBytes(fx.data("a_raw.su"), "old"));
    fx.prompts.answers = {suite::Answer::No};
    w.Command2_Click();
    QCOMPARE(bytesOf(fx.data("a_raw.su")), QByteArray("old"));
    fx.prompts.answers = {suite::Answer::Yes, suite::Answer::Yes};
    w.Command2_Click();
    QCOMPARE(fx.prompts.asked.at(fx.prompts.asked.size() - 3),
             "message|Dodaror Uvav ador Ezarava 1.0|" + fx.data("a_raw.su") + " file already exists, append new files ?");
    QCOMPARE(fx.prompts.asked.last(), "message|Dodaror Uvav ador Ezarava 1.0|" + fx.data("a_raw.su")
                                          + " has been recorded OK size:" + QString::number(sum));
    QCOMPARE(QFileInfo(fx.data("a_raw.su")).size(), sum);
    for (const QString& f : files)
        QVERIFY(!QFileInfo::exists(f));

    // One chosen file is a list of one.
    QVERIFY(writeBytes(fx.data("d.su"), suBytes(2, 12, 1000)));
    fx.prompts.fileLists = {QStringList{fx.data("d.su")}};
    w.Command1_Click();
    QCOMPARE(w.List1->count(), 1);
    QCOMPARE(w.Text2->toPlainText(), fx.data("d_raw.su"));
}

void TstConvSutWindows::subtraction()
{
    Fixture fx;
    const QString one = fx.data("x.sgy");
    QVERIFY(writeBytes(one, suBytes(3, 6, 1000)));
    fx.hub.state().Current_File = one;
    substract w(fx.host);
    w.Form_Load();
    QCOMPARE(w.Text1->text(), one);
    QCOMPARE(w.Text3->text(), fx.data("x._sub.su"));
    QCOMPARE(fx.hub.state().Work_Folder, fx.dataDir.path() + "/");
    QCOMPARE(w.Command5->text(), QStringLiteral("Substract File2 from file 1"));
    QVERIFY(w.findChild<QProgressBar*>("ProgressBar1"));

    w.Text2->setText(fx.data("missing.su"));
    w.Command5_Click();
    QCOMPARE(fx.prompts.asked.last(), QStringLiteral("message|Dodaror Uvav ador Ezarava 1.0|Input file 2 does not exists"));

    // An existing output and No: nothing written.
    w.Text2->setText(one);
    QVERIFY(writeBytes(fx.data("x._sub.su"), "old"));
    fx.prompts.answers = {suite::Answer::No};
    w.Command5_Click();
    QCOMPARE(bytesOf(fx.data("x._sub.su")), QByteArray("old"));
    QCOMPARE(fx.prompts.asked.last(), "message|Dodaror Uvav ador Ezarava 1.0|" + fx.data("x._sub.su")
                                          + " This file already exists, overwrite ?");
    fx.prompts.answers = {suite::Answer::Yes};
    w.Command5_Click();
    QCOMPARE(fx.prompts.messages().mid(fx.prompts.messages().size() - 2),
             (QStringList{"Copying file, please wait", "Substraction done !"}));
    QCOMPARE(QFileInfo(fx.data("x._sub.su")).size(), QFileInfo(one).size());
    QCOMPARE(fx.hub.state().SU_ntr, 3);
}

void TstConvSutWindows::resize()
{
    Fixture fx;
    const QString in = fx.data("line.su");
    QVERIFY(writeBytes(in, suBytes(240, 1500, 1000, [](qint64 k, TraceSpec& t) { t.tracf = int((k - 1) % 24) + 1; })));
    fx.hub.state().Current_File = in;
    rezize w(fx.host);
    w.Form_Load();
    QCOMPARE(w.Text2->text(), fx.data("line_new.su"));
    QCOMPARE(w.Text3->text(), QStringLiteral("10"));
    QCOMPARE(w.Text4->text(), QStringLiteral("24"));
    QCOMPARE(w.Text7->text(), QStringLiteral("1500"));
    QCOMPARE(w.Text10->text(), QStringLiteral("24"));
    QCOMPARE(w.Text9->text(), QStringLiteral("1"));
    QCOMPARE(fx.hub.state().Nb_Channels, qint16(24));
    QVERIFY(!w.Command3->isEnabled());   // File info shown
    w.Text14->setText(QStringLiteral("500"));
    QCOMPARE(w.Text17->text(), QStringLiteral("750"));
    w.Text14->setText(QStringLiteral("40000"));
    QCOMPARE(w.Text17->text(), QStringLiteral("0"));

    w.SSTab1->setCurrentIndex(3);
    QVERIFY(w.Command3->isEnabled());
    w.Text9->setText(QStringLiteral("3"));
    w.Text10->setText(QStringLiteral("4"));
    w.Command3_Click();
    QCOMPARE(fx.prompts.asked.last(), "message|Dodaror Uvav ador Ezarava 1.0|Channels have been changed for file "
                                          + fx.data("line_new.su"));
    suite::SuFile f;
    QVERIFY(f.open(fx.data("line_new.su")));
    QCOMPARE(f.traceCount(), 20);
    QCOMPARE(*f.readInt32(2, suite::su::Tracf), 4);
    QVERIFY(bytesOf(fx.program("batch.sh")).contains("key=tracf min=3 max=4"));

    // A failing module: the runner's message, the old output kept.
    QVERIFY(writeBytes(fx.data("line_new.su"), "old"));
    w.Text9->setText(QStringLiteral("9"));
    w.Text10->setText(QStringLiteral("4"));   // no channel in range: suwind writes nothing
    w.Command3_Click();
    QVERIFY(!fx.prompts.messages().last().startsWith("Channels have been changed"));
    QCOMPARE(bytesOf(fx.data("line_new.su")), QByteArray("old"));
}

void TstConvSutWindows::vibroseisBoxes()
{
    Fixture fx;
    const QString in = fx.data("vib.su");
    QVERIFY(writeBytes(in, suBytes(120, 2000, 500, [](qint64 k, TraceSpec& t) {
        t.fldr = qint32(5 + (k - 1) / 60);
        t.tracf = int((k - 1) % 60) + 1;
    })));
    fx.hub.state().Current_File = in;
    vibroseis w(fx.host);
    w.Form_Load();
    QCOMPARE(w.Text2->text(), fx.data("vib_corr.su"));
    QCOMPARE(w.Text4->text(), QStringLiteral("60"));
    QCOMPARE(w.Text5->text(), QStringLiteral("1000"));
    QCOMPARE(w.Text6->text(), QStringLiteral("100"));
    QCOMPARE(w.Text8->text(), QStringLiteral("5"));
    QCOMPARE(w.Text9->text(), QStringLiteral("6"));
    QCOMPARE(w.Text10->text(), QStringLiteral("2000"));

    w.Text8->setText(QStringLiteral("6"));
    w.Text9->setText(QStringLiteral("5"));
    w.Command3_Click();
    QVERIFY(fx.prompts.messages().last().contains("(6)") && fx.prompts.messages().last().contains("(5)"));
    w.Text8->setText(QStringLiteral("5"));
    w.Text5->setText(QStringLiteral("8000.5"));   // 16001 samples at 500 us
    w.Command3_Click();
    QCOMPARE(fx.prompts.messages().last(), QStringLiteral(" SUXCOR does not accept more than 16'000 samples/trace"));
    QVERIFY(!QFileInfo::exists(fx.program("correlation.sh")));
    QVERIFY(!QFileInfo::exists(fx.data("vib_corr.su")));
    QCOMPARE(fx.hub.state().SU_ns, 16001);
}

void TstConvSutWindows::registeredOncePerRun()
{
    Fixture fx;
    conv::registerSuTools(fx.hub.registry());
    for (const QString& name : {conv::target::pick, conv::target::vibroseis, conv::target::vibro,
                                conv::target::Add_file, conv::target::Add_SU_files, conv::target::substract,
                                conv::target::rezize, conv::target::Stack_Time, conv::target::reversex,
                                conv::target::FileSize, conv::target::spliter, conv::target::editor}) {
        QWidget* first = fx.hub.registry().show(name);
        QVERIFY2(first, qPrintable(name));
        QCOMPARE(first->objectName(), name);
        QCOMPARE(fx.hub.registry().show(name), first);
    }
    fx.hub.registry().closeAll();
}

void TstConvSutWindows::timeStacking()
{
    Fixture fx;
    const QString in = fx.data("rec.su");
    QVERIFY(writeBytes(in, suBytes(288, 1024, 500, [](qint64 k, TraceSpec& t) {
        t.fldr = qint32(7 + (k - 1) / 24);
        t.tracf = int((k - 1) % 24) + 1;
    })));
    Stack_Time w(fx.host);
    QCOMPARE(w.Text1->text(), QStringLiteral(" "));
    fx.prompts.files = {std::nullopt, in};
    w.Command3_Click();   // cancelled: nothing
    QCOMPARE(w.Text1->text(), QStringLiteral(" "));
    w.Command3_Click();
    QCOMPARE(w.Text2->text(), fx.data("rec_stack.su"));
    QCOMPARE(w.Text8->text(), QStringLiteral("24"));
    QCOMPARE(w.Text7->text(), QStringLiteral("12"));
    QCOMPARE(w.Text3->text(), QStringLiteral("1024"));
    QCOMPARE(w.Text4->text(), QStringLiteral("0.5"));
    QCOMPARE(w.Text5->text(), QStringLiteral("512"));
    QCOMPARE(w.Text9->text(), QStringLiteral("7"));
    QCOMPARE(fx.hub.state().Nb_Channels, qint16(24));
    w.Text10->setText(QStringLiteral("24"));
    QCOMPARE(w.Text6->text(), QStringLiteral("12"));
    w.Text6->setText(QStringLiteral("5"));
    QCOMPARE(w.Text10->text(), QStringLiteral("10"));

    // 36001 samples: the question; Cancel ends with nothing run, the old output kept.
    QVERIFY(writeBytes(fx.data("rec_stack.su"), "old"));
    w.Text10->setText(QStringLiteral("0"));
    w.Text7->setText(QStringLiteral("36"));
    w.Text3->setText(QStringLiteral("1001"));   // 36 x 1001 = 36036
    fx.prompts.inputs = {std::nullopt};
    w.Command1_Click();
    QVERIFY(fx.prompts.asked.last().startsWith("input|Dodaror Uvav ador Ezarava 1.0|You have more then 36'000 traces"));
    QVERIFY(!QFileInfo::exists(fx.program("work.sh")));
    QCOMPARE(bytesOf(fx.data("rec_stack.su")), QByteArray("old"));

    // Exactly 36000: no question; stops after the sort with the message.
    w.Text3->setText(QStringLiteral("1024"));
    w.Text10->setText(QStringLiteral("24"));
    w.Text7->setText(QStringLiteral("36"));
    w.Command1_Click();
    const QStringList m = fx.prompts.messages();
    QCOMPARE(m.mid(m.size() - 3), (QStringList{"Overlap samples have been removed from then Input file",
                                               "Shortened Input file has been sorted by trace number !",
                                               "Impossible > 36000samples!"}));
    QCOMPARE(bytesOf(fx.data("rec_stack.su")), QByteArray("old"));
}

void TstConvSutWindows::channelReversal()
{
    Fixture fx;
    const QString path = fx.data("shots.su");
    const QByteArray bytes = suBytes(240, 8, 1000, [](qint64 k, TraceSpec& t) { t.tracf = int((k - 1) % 24) + 1; });
    QVERIFY(writeBytes(path, bytes));
    fx.hub.state().Current_File = path;
    reversex w(fx.host);
    w.Form_Load();
    QCOMPARE(w.Text2->text(), QStringLiteral("24"));
    QCOMPARE(w.Combo1->count(), 10);
    QCOMPARE(w.Combo1->currentText(), QStringLiteral(" 1"));
    QCOMPARE(w.Combo4->currentText(), QStringLiteral(" 10"));
    QCOMPARE(w.Combo3->currentText(), QStringLiteral(" 24"));
    w.Command3_Click();
    QCOMPARE(fx.prompts.asked.last(), "message|Dodaror Uvav ador Ezarava 1.0|" + path + " has been updated");
    QCOMPARE(fx.hub.state().Last_Trace, 24);
    QVERIFY(bytesOf(path) != bytes);
    w.Command3_Click();
    QCOMPARE(bytesOf(path), bytes);

    w.Combo4->setEditText(QStringLiteral("11"));
    w.Command3_Click();
    QVERIFY(fx.prompts.messages().last().contains("beyond"));
    QCOMPARE(bytesOf(path), bytes);

    // tracf 0 everywhere: no channels, "Channel number missing"; a short path reads nothing.
    fx.hub.state().Current_File = sample("JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su");
    reversex d(fx.host);
    d.Form_Load();
    QCOMPARE(d.Text2->text(), QStringLiteral("0"));
    QCOMPARE(d.Combo1->count(), 0);
    d.Command3_Click();
    QCOMPARE(fx.prompts.asked.last(), QStringLiteral("message|Varnel|Channel number missing"));
    d.Text1->setText(QStringLiteral("*.SU"));
    d.lecture_XFichier();
    QCOMPARE(d.Text2->text(), QStringLiteral("0"));
}

void TstConvSutWindows::fileSize()
{
    Fixture fx;
    FileSize w(fx.host);
    w.Form_Load();   // no current file: ns and dt 0, one channel
    QCOMPARE(w.Text4->text(), QStringLiteral("0"));
    QCOMPARE(w.Text1->text(), QStringLiteral("1"));
    QCOMPARE(fx.hub.state().Nb_Channels, qint16(1));
    w.Text1->setText(QStringLiteral("24"));
    w.Text4->setText(QStringLiteral("1024"));
    w.Text6->setText(QStringLiteral("1"));
    QCOMPARE(w.Text5->text(), QStringLiteral("1248768"));
    QCOMPARE(w.Label7->text(), QStringLiteral("Recording time=  1.024 s"));
    QCOMPARE(w.Label8->text(), QStringLiteral("Nyquist frequency= 500 Hz"));
    w.Option2->click();
    QCOMPARE(w.Text5->text(), QStringLiteral("1252368"));
    w.Text3->clear();
    QTest::keyClicks(w.Text3, QStringLiteral("3"));
    QCOMPARE(fx.prompts.beeps, 1);
    QTest::keyClicks(w.Text3, QStringLiteral("8"));
    QCOMPARE(w.Text3->text(), QStringLiteral("8"));
    w.Text6->setText(QStringLiteral("0"));
    QCOMPARE(w.Label8->text(), QStringLiteral("Nyquist frequency= Hz"));
}

void TstConvSutWindows::splitter()
{
    Fixture fx;
    spliter w(fx.host);
    w.Form_Load();
    QCOMPARE(w.Combo1->currentText(), QStringLiteral("1440000"));
    QVERIFY(w.Text2->toPlainText().startsWith(" Use this small program"));
    const QString source = fx.data("a.doc");
    QByteArray bytes(2000000, 'x');
    for (int i = 0; i < bytes.size(); i += 997)
        bytes[i] = char(i % 251);
    QVERIFY(writeBytes(source, bytes));
    w.Text1->setText(source);
    w.Command5_Click();
    QCOMPARE(fx.prompts.asked.last(),
             "message|Fendrel|" + source + "  2000000 bytes has been splitted into  2 files");
    QCOMPARE(w.List2->count(), 2);

    // Sizes below 500000 ask; 21 pieces ask with " 21".
    w.Combo1->setEditText(QStringLiteral("360000"));
    fx.prompts.answers = {suite::Answer::No};
    w.Command5_Click();
    QCOMPARE(fx.prompts.asked.last(), QStringLiteral("message|Fendrel|He! are you sure to make so small files ?"));
    w.Combo1->setEditText(QStringLiteral("500000"));
    const int asked = fx.prompts.asked.size();
    fx.prompts.answers = {suite::Answer::No};   // the first piece exists: keep it
    w.Command5_Click();
    QCOMPARE(fx.prompts.asked.size(), asked + 1);
    QCOMPARE(fx.prompts.asked.last(), "message|Fendrel|" + fx.data("a_01_doc.spt") + "file already exists, overwrite ?");
    w.Combo1->setEditText(QStringLiteral("95239"));   // 21 pieces
    fx.prompts.answers = {suite::Answer::Yes, suite::Answer::No};   // small pieces: yes; 21 files: no
    w.Command5_Click();
    QCOMPARE(fx.prompts.asked.at(fx.prompts.asked.size() - 1), QStringLiteral("message|Fendrel|He! are you sure to make  21 files ?"));
    w.Combo1->setEditText(QStringLiteral("1440000"));
    w.Text1->setText(fx.data("small.doc"));
    QVERIFY(writeBytes(fx.data("small.doc"), "tiny"));
    w.Command5_Click();
    QCOMPARE(fx.prompts.messages().last(), QStringLiteral("He! This file is smaller than the request file !"));

    // The join: pieces in sorted order, the output proposed from the first.
    fx.prompts.fileLists = {QStringList{fx.data("a_02_doc.spt"), fx.data("a_01_doc.spt")}};
    w.Command2_Click();
    QCOMPARE(w.Text4->text(), QStringLiteral("2"));
    QCOMPARE(w.List1->item(0)->text(), fx.data("a_01_doc.spt"));
    QCOMPARE(w.Text3->text(), fx.data("a.doc"));
    w.Text3->setText(fx.data("b.doc"));
    w.Command4_Click();
    QCOMPARE(fx.prompts.asked.last(), "message|Fendrel|" + fx.data("b.doc") + "  2000000 bytes has been recorded from  2 files");
    QCOMPARE(bytesOf(fx.data("b.doc")), bytes);

    // A missing piece: named, no output written, the old one kept.
    QVERIFY(writeBytes(fx.data("b.doc"), "old"));
    QFile::remove(fx.data("a_02_doc.spt"));
    w.Command4_Click();
    QCOMPARE(fx.prompts.asked.last(), "message|Fendrel|" + fx.data("a_02_doc.spt") + " does not exists !");
    QCOMPARE(bytesOf(fx.data("b.doc")), QByteArray("old"));
}

QTEST_MAIN(TstConvSutWindows)
#include "tst_conv_sut_windows.moc"
