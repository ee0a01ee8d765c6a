// The SU file tool windows as tellurix shows them: "Extract trace",
// "Add file", "Resample records" and the toolbar's "rezize" open their window
// once and bring it forward later; the windows carry the program's title,
// folder and progress strip, and work on the survey's field record.

#include "WindowTestSupport.h"

#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "tellurix/window/Tellurix.h"
#include "tellurix/window/TellurixToolHost.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace window_test;

namespace {

QByteArray suBytes(int count, int ns, int dt)
{
    const int length = 240 + 4 * ns;
    QByteArray b(count * length, '\0');
    for (int k = 0; k < count; ++k) {
        suite::putInt32LE(b, k * length + suite::su::Tracf, k + 1);
        suite::putInt16LE(b, k * length + suite::su::Ns, qint16(ns));
        suite::putInt16LE(b, k * length + suite::su::Dt, qint16(dt));
        for (int j = 0; j < ns; ++j)
            suite::putFloatLE(b, k * length + 240 + 4 * j, float(k + j));
    }
    return b;
}

} // namespace

class TstTlxSuTools : public QObject {
    Q_OBJECT
    QTemporaryDir config_;
    QTemporaryDir data_;

private slots:
    void initTestCase()
    {
        qputenv("TELLURIX_CONFIG_DIR", config_.path().toUtf8());
        suite::setProgramFolder(data_.path());
    }
    void cleanupTestCase() { suite::setProgramFolder(QString()); }

    void menusShowEachWindowOnce()
    {
        suite::ScriptedPrompts prompts;
        tlx::Tellurix app(prompts);
        tlx::MainWindow& w = app.window();
        w.Form_Load();   // the toolbar, the line break, the start window
        const QString raw = data_.filePath(QStringLiteral("field.su"));
        writeFile(raw, suBytes(12, 50, 250));
        app.state().Raw_SU_File = raw;
        app.state().Data_Folder = data_.path();

        w.menuItem(QStringLiteral("Extracte"))->trigger();
        sutools::Extract* extract = app.suTools().extract();
        QVERIFY(extract && extract->isVisible());
        QCOMPARE(extract->parentWidget(), &w);
        QCOMPARE(extract->Text1->text(), raw);
        QCOMPARE(extract->Text2->text(), data_.filePath(QStringLiteral("field_ext.su")));
        QCOMPARE(extract->Grid->objectName(), QStringLiteral("grid"));
        QCOMPARE(extract->Grid->model()->rowCount(), 12);
        QCOMPARE(app.state().SU_ns, int16_t(50));
        QCOMPARE(app.state().SU_dt, int16_t(250));
        QCOMPARE(app.state().SU_ntr, 12);
        QVERIFY(extract->findChild<QWidget*>(QStringLiteral("Progressbar1X")));
        QVERIFY(!extract->findChild<QProgressBar*>());
        // A cancelled input dialog keeps the survey's field file.
        extract->Command1_Click();
        QCOMPARE(prompts.asked.last(), "open|Seismic Unix File selection|" + data_.path());
        QCOMPARE(app.state().Raw_SU_File, raw);
        // The extraction, under the program's title, with the blue strip.
        extract->Text4->setText(QStringLiteral("1"));
        extract->Text3->setText(QStringLiteral("4"));
        extract->Command3_Click();
        QCOMPARE(prompts.asked.last(), msg(extract->Text2->text() + " 1320 has been created "));
        QCOMPARE(app.state().SU_ns_Long, 50);
        auto* strip = static_cast<sutools::ProgressDisplay*>(extract->findChild<QWidget*>(QStringLiteral("Progressbar1X")));
        QVERIFY(strip->value() > 0);
        QCOMPARE(strip->grab().toImage().pixelColor(2, strip->height() / 2), QColor(0, 0, 255));

        // A second click brings the same window forward, with its list.
        extract->Text1->setText(QStringLiteral("changed"));
        w.menuItem(QStringLiteral("Extracte"))->trigger();
        QCOMPARE(app.suTools().extract(), extract);
        QCOMPARE(extract->Text1->text(), QStringLiteral("changed"));

        w.menuItem(QStringLiteral("add"))->trigger();
        sutools::substract* sub = app.suTools().subtraction();
        QVERIFY(sub && sub->isVisible());
        QVERIFY(sub->Text1->text().isEmpty());   // no load step
        QCOMPARE(sub->Command5->text(), QStringLiteral("Substract File2 from File 1"));
        QCOMPARE(sub->Check1->toolTip(), QStringLiteral("Click here to reverse trace polarity"));
        sub->Command4_Click();
        QVERIFY(prompts.asked.last().startsWith(msg(" How to use SUBSTRACTION MODULE\n\r\n\r")));
        sub->Text1->setText(raw);
        sub->Text2->setText(raw);
        sub->Text3->setText(data_.filePath(QStringLiteral("field_sub.su")));
        sub->Command7_Click();
        QCOMPARE(prompts.asked.last(), msg(QStringLiteral("Substraction done !")));
        QCOMPARE(app.state().SU_ns_Long, 50);
        w.menuItem(QStringLiteral("add"))->trigger();
        QCOMPARE(app.suTools().subtraction(), sub);

        w.menuItem(QStringLiteral("resamp"))->trigger();
        sutools::rezize* rz = app.suTools().resize();
        QVERIFY(rz && rz->isVisible());
        QVERIFY(rz->Text1->text().isEmpty());   // waits for its input file
        QCOMPARE(rz->Text9->text(), QStringLiteral("1"));
        QCOMPARE(rz->Text10->text(), QStringLiteral("24"));
        w.toolButton(QStringLiteral("rezize"))->trigger();
        QCOMPARE(app.suTools().resize(), rz);
        prompts.files = {raw};
        rz->Command1_Click();
        QCOMPARE(rz->Text4->text(), QStringLiteral("12"));
        QCOMPARE(app.state().SU_ntr, 12);

        // Closed, a window is made afresh on the next click.
        extract->close();
        QTRY_VERIFY(!app.suTools().extract());
        w.menuItem(QStringLiteral("Extracte"))->trigger();
        QVERIFY(app.suTools().extract());
        QCOMPARE(app.suTools().extract()->Text1->text(), raw);
        QCOMPARE(prompts.unscripted, 1);   // the cancelled dialog
    }

    void fourCommandsShowOneEditor()
    {
        suite::ScriptedPrompts prompts;
        tlx::Tellurix app(prompts);
        tlx::MainWindow& w = app.window();
        w.Form_Load();
        app.state().Data_Folder = data_.path();
        const QString history = data_.filePath(QStringLiteral("TLX_History.rtf"));
        QFile::remove(history);
        QVERIFY(QFile::copy(QStringLiteral(SUITE_SOURCE_DIR "/tellurix/help/TLX_History.rtf"), history));

        w.menuItem(QStringLiteral("file"))->trigger();   // "History"
        sutools::editor* ed = app.suTools().textEditor();
        QVERIFY(ed && ed->isVisible());
        QCOMPARE(ed->windowTitle(), "Harrowmere editor: " + history);
        QVERIFY(!ed->Label3);
        QVERIFY(ed->plainText().startsWith(QStringLiteral("Tellurix 5.1")));
        const QString shown = ed->plainText();

        // "edit", "Edit TLX file" and "How to zoom" raise the same window with its text.
        const QString tlx = data_.filePath(QStringLiteral("survey.tlx"));
        writeFile(tlx, "a\r\nb\r\n");
        app.state().TLX_File = tlx;
        w.toolButton(QStringLiteral("edit"))->trigger();
        w.menuItem(QStringLiteral("EditTLX"))->trigger();
        QCOMPARE(app.state().Editor_File, tlx);
        w.menuItem(QStringLiteral("HTZ"))->trigger();
        QCOMPARE(app.suTools().textEditor(), ed);
        QCOMPARE(ed->plainText(), shown);

        // The menu's Open does nothing; the toolbar's opens in Data_Folder and sets the caption.
        const int asked = prompts.asked.size();
        ed->open_Click();
        QCOMPARE(prompts.asked.size(), asked);
        prompts.files = {tlx};
        ed->Toolbar1_ButtonClick(QStringLiteral("open"));
        QCOMPARE(prompts.asked.last(), "open|Text selection|" + data_.path());
        QCOMPARE(ed->windowTitle(), "Harrowmere editor: " + tlx);
        // Both Saves: the toolbar's with no folder, the menu's as RTF selection; CR LF kept.
        const QString copy = data_.filePath(QStringLiteral("copy.tlx"));
        prompts.files = {copy, std::nullopt};
        ed->Toolbar1_ButtonClick(QStringLiteral("save"));
        QCOMPARE(prompts.asked.last(), "save|Save file|" + tlx);
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("a\r\nb\r\n"));
        QCOMPARE(app.state().Editor_File, copy);
        QCOMPARE(ed->windowTitle(), "Harrowmere editor: " + copy);
        ed->save_Click();
        QCOMPARE(prompts.asked.last(), "save|RTF selection|" + copy);

        // Closed, the next load of a missing file is silent.
        ed->close();
        QTRY_VERIFY(!app.suTools().textEditor());
        app.state().Editor_File = data_.filePath(QStringLiteral("gone.txt"));
        const int before = prompts.asked.size();
        w.toolButton(QStringLiteral("edit"))->trigger();
        QCOMPARE(prompts.asked.size(), before);
        QCOMPARE(app.suTools().textEditor()->windowTitle(), QStringLiteral("Harrowmere text editor"));
        QVERIFY(app.suTools().textEditor()->plainText().isEmpty());
    }

    void busyProgramRefusesARun()
    {
        suite::ScriptedPrompts prompts;
        tlx::Tellurix app(prompts);
        const QString raw = data_.filePath(QStringLiteral("busy.su"));
        writeFile(raw, suBytes(3, 10, 250));
        app.state().Raw_SU_File = raw;
        app.suTools().Show_Extract();
        sutools::Extract* extract = app.suTools().extract();
        extract->Text4->setText(QStringLiteral("1"));
        extract->Text3->setText(QStringLiteral("1"));
        app.state().Busy = true;
        extract->Command3_Click();
        QVERIFY(prompts.asked.last().contains(QStringLiteral("still running")));
        QVERIFY(!QFile::exists(extract->Text2->text()));
        app.state().Busy = false;
    }
};

QTEST_MAIN(TstTlxSuTools)
#include "tst_tlx_sutools.moc"
