// The viewer window offscreen: start-up, opening, paging, the factor keys,
// every display type, the mouse tools, and AGC and filtering through the real
// sugain and sufilter modules.
#include "common/PictureBox.h"
#include "common/Prompts.h"
#include "glissor/tests/GlissorFixtures.h"
#include "glissor/window/SU_Show.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <set>

using namespace gls;
using namespace gls_test;
using suite::ScriptedPrompts;

namespace {

int colourCount(const QImage& img)
{
    std::set<QRgb> c;
    for (int y = 2; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            c.insert(img.pixel(x, y));
    return int(c.size());
}

void click(SU_Show& w, const char* key)
{
    QAction* a = w.Toolbar1->findChild<QAction*>(QLatin1String(key));
    QVERIFY2(a, key);
    a->trigger();
}

// The real modules, reached from a program folder of the test's own.
void linkModules(const QString& folder)
{
    for (const char* m : {"sugain", "sufilter"})
        QVERIFY(QFile::link(QStringLiteral(SUITE_BIN_DIR "/") + QLatin1String(m),
                            folder + QLatin1Char('/') + QLatin1String(m)));
}

} // namespace

class TstGlissorWindow : public QObject {
    Q_OBJECT
private slots:
    void startWithAFileOpensTheDialogInItsFolder();
    void openPagesAndFactorKeys();
    void everyDisplayType();
    void mouseTools();
    void agcAndFilterWithTheModules();
    void moduleRefusalKeepsTheDisplay();
    void demoSurveyRecords();
};

void TstGlissorWindow::startWithAFileOpensTheDialogInItsFolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FIELD.SU"));
    QVERIFY(writeBytes(path, suBytes(records(1, 4, 10), 1000)));
    ScriptedPrompts p;
    p.files = {std::nullopt};
    SU_Show w(p, dir.path());
    w.Form_Load(path);
    QCOMPARE(p.asked, QStringList{QStringLiteral("open|File selection|") + dir.path() + QLatin1Char('/')});
    QVERIFY(w.state().SU_Path.isEmpty());
    QCOMPARE(w.windowTitle(), kViewerTitle);
    QCOMPARE(w.Combo1->count(), 8);
    QCOMPARE(w.Combo1->itemText(0), QStringLiteral("Wiggle  + area"));
    QCOMPARE(w.Text4->text(), QStringLiteral(" 1"));
    QVERIFY(w.Egalise1->isChecked());
    QVERIFY(!w.Save_SU->isEnabled());
    QCOMPARE(w.Toolbar1->findChild<QAction*>(QStringLiteral("stop"))->toolTip(),
             QStringLiteral("Exit Harrowmere SU_Viewer"));
    // without a file the commands do nothing
    click(w, "S_Right");
    click(w, "gain");
    click(w, "Filter");
    QCOMPARE(p.asked.size(), 1);
    QCOMPARE(w.displayCount(), 0);
}

void TstGlissorWindow::openPagesAndFactorKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Line1.su"));
    QVERIFY(writeBytes(path, suBytes(records(4, 24, 200), 1000) + suBytes(records(1, 4, 200, 5), 1000)));
    ScriptedPrompts p;
    p.files = {path};
    SU_Show w(p, dir.path());
    w.Form_Load(QString());
    QCOMPARE(w.state().SU_Path, path);
    QCOMPARE(w.Text1->text(), QStringLiteral("1"));
    QCOMPARE(w.Text2->text(), QStringLiteral("24"));
    QCOMPARE(w.Text3->text(), QStringLiteral("24"));
    QCOMPARE(w.Text6->text(), QStringLiteral("fldr= 1/ 4"));
    QVERIFY(w.windowTitle().startsWith(kViewerTitle + QStringLiteral(": ") + path + QStringLiteral("  20")));
    QVERIFY(colourCount(w.Ecran->image()) > 2);

    click(w, "S_Right");
    QCOMPARE(w.Text1->text(), QStringLiteral("25"));
    QCOMPARE(w.Text3->text(), QStringLiteral("48"));
    QCOMPARE(w.state().Window_First_Trace, 25);
    QCOMPARE(w.Text6->text(), QStringLiteral("fldr= 2/ 4"));
    for (int i = 0; i < 4; ++i)
        click(w, "S_Right");
    QCOMPARE(w.Text1->text(), QStringLiteral("77"));
    QCOMPARE(w.Text3->text(), QStringLiteral("100"));
    QTest::keyClick(w.Ecran, Qt::Key_Left);
    QCOMPARE(w.Text1->text(), QStringLiteral("53"));

    // a page typed into the page box
    w.Text7->setText(QStringLiteral("9"));
    QCOMPARE(w.Text1->text(), QStringLiteral("76"));
    QCOMPARE(w.Text3->text(), QStringLiteral("100"));

    QStringList factors;
    for (int i = 0; i < 3; ++i) {
        click(w, "minus");
        factors << w.Text4->text();
    }
    QCOMPARE(factors, QStringList({" .75", " .56", " .42"}));
    w.Text4->setText(QStringLiteral(" .56"));
    click(w, "plus");
    QCOMPARE(w.Text4->text(), QStringLiteral(" 1.1"));
    QCOMPARE(w.state().Amplitude_Factor, 1.1);
    QTest::keyClick(w.Ecran, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(w.Ecran, Qt::Key_M);
    QCOMPARE(w.state().Amplitude_Factor, 1.1 * 0.5625);
    QCOMPARE(w.Text4->text(), QStringLiteral(" 1.1"));   // the keys change the factor only

    // the trace boxes take digits only; Enter in the increment box displays
    w.Text1->clear();
    QTest::keyClicks(w.Text1, QStringLiteral("1a2"));
    QCOMPARE(w.Text1->text(), QStringLiteral("12"));
    const int before = w.displayCount();
    QTest::keyClick(w.Text2, Qt::Key_Return);
    QCOMPARE(w.displayCount(), before + 1);
    QCOMPARE(w.state().Window_First_Trace, 12);

    click(w, "reverse");
    QCOMPARE(w.state().Polarity, -1);
    p.answers = {suite::Answer::No};
    click(w, "stop");
    QVERIFY(p.asked.last().endsWith(QStringLiteral("Do you want really to quit Harrowmere SU_Viewer")));
}

void TstGlissorWindow::everyDisplayType()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("modes.su"));
    QVERIFY(writeBytes(path, suBytes(records(1, 30, 400), 2000)));
    ScriptedPrompts p;
    p.files = {path};
    SU_Show w(p, dir.path());
    w.Form_Load(QString());
    const int modes[] = {0, 6, 2, 5, 4, 3, 7, 8};
    for (int i = 0; i < 8; ++i) {
        w.Combo1->setCurrentIndex(i);
        w.Combo1_Click(i);
        QCOMPARE(w.state().Display_Mode, modes[i]);
        const QImage& img = w.Ecran->image();
        QVERIFY2(colourCount(img) >= 2, qPrintable(w.Combo1->itemText(i)));
        if (modes[i] == ModeBlackWhiteNegative)
            QCOMPARE(img.pixel(img.width() - 3, img.height() / 2), 0xFF000000u);
        if (modes[i] == ModeAmplitudeColor)
            QVERIFY(colourCount(img) > 8);
    }
    QVERIFY(w.Text7->isVisible());   // shown after an amplitude display
    w.set2->trigger();
    QCOMPARE(w.state().Display_Mode, int(ModeAmplitudeColor));
    QCOMPARE(w.Combo1->currentText(), QStringLiteral("B&W negative"));   // the list keeps its text
    QCOMPARE(w.state().Color_Set, colourSet2());
    w.egalise3->trigger();
    QCOMPARE(w.state().Equalisation_Mode, int(EqFirstQuarter));
    QVERIFY(w.egalise3->isChecked() && !w.Egalise1->isChecked());
    w.Egalise2->trigger();
    QCOMPARE(w.state().Equalisation_Mode, int(EqTrueAmplitude));
}

void TstGlissorWindow::mouseTools()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mouse.su"));
    QVERIFY(writeBytes(path, suBytes(records(1, 24, 1000), 250)));
    ScriptedPrompts p;
    p.files = {path};
    SU_Show w(p, dir.path());
    w.resize(1000, 700);
    w.Form_Load(QString());
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.VScroll1->isVisible());

    // drag on the time scale from sample 600 up to sample 200
    suite::PictureBox* e = w.echelle;
    const QPointF from = e->toPixel(QPointF(5, 600)), to = e->toPixel(QPointF(5, 200));
    QTest::mousePress(e, Qt::LeftButton, {}, from.toPoint());
    QTest::mouseMove(e, to.toPoint());
    QTest::mouseRelease(e, Qt::LeftButton, {}, to.toPoint());
    QVERIFY(std::abs(w.state().First_Sample - 200) <= 2);
    QVERIFY(std::abs(w.state().Last_Sample - 600) <= 2);
    QVERIFY(w.VScroll1->isVisible());
    const int length = w.state().Time_Window_Length;
    w.VScroll1->setValue(950);
    QCOMPARE(w.state().Last_Sample, 1000);
    QCOMPARE(w.state().First_Sample, 1000 - length);

    // a velocity line over the traces
    p.inputs = {QStringLiteral("5")};
    suite::PictureBox* c = w.Ecran;
    const QPoint a = c->toPixel(QPointF(2000 * 3 + 500, 700)).toPoint();
    const QPoint b = c->toPixel(QPointF(2000 * 13 + 500, 800)).toPoint();
    QTest::mousePress(c, Qt::LeftButton, {}, a);
    QTest::mouseMove(c, b);
    QVERIFY(c->toolTip().contains(QStringLiteral(" ms ,  Trace: ")));
    QTest::mouseRelease(c, Qt::LeftButton, {}, b);
    QVERIFY(p.asked.last().startsWith(QStringLiteral("message|Visual_RASK Trace Shift| ")));
    QVERIFY(p.asked.last().endsWith(QStringLiteral(" m/s")));
}

void TstGlissorWindow::agcAndFilterWithTheModules()
{
    QTemporaryDir program, data;
    linkModules(program.path());
    QDir(data.path()).mkdir(QStringLiteral("John's survey"));
    // LINE1.SU: a record of 24 traces of 4000 samples at 250 µs (1 s)
    const QString line = data.filePath(QStringLiteral("John's survey/LINE1.SU"));
    QVERIFY(writeBytes(line, suBytes(records(1, 24, 4000), 250)));
    ScriptedPrompts p;
    p.files = {line};
    SU_Show w(p, program.path());
    w.Form_Load(QString());
    QCOMPARE(w.state().SU_Path, line);

    p.inputs = {QStringLiteral("0.5")};
    click(w, "gain");
    const QString agc = data.filePath(QStringLiteral("John's survey/LINE1_agc.su"));
    QCOMPARE(p.messages().last(), QStringLiteral("Now, you can display the new SU file"));
    QCOMPARE(w.state().SU_Path, agc);
    QVERIFY(w.windowTitle().contains(QStringLiteral("LINE1_agc.su")));
    QFile script(program.filePath(QStringLiteral("agc.sh")));
    QVERIFY(script.open(QIODevice::ReadOnly));
    const QByteArray agcText = script.readAll();
    QVERIFY2(agcText.contains("/sugain' panel=1 agc=1 wagc=0.5 <"), agcText.constData());
    QCOMPARE(QFileInfo(agc).size(), QFileInfo(line).size());

    p.inputs = {std::nullopt};   // Cancel on the frequencies: nothing runs
    click(w, "Filter");
    QCOMPARE(w.state().SU_Path, agc);
    QVERIFY(!QFileInfo::exists(program.filePath(QStringLiteral("filter.sh"))));
    p.inputs = {QStringLiteral("5,15,50,60")};
    click(w, "Filter");
    QFile filter(program.filePath(QStringLiteral("filter.sh")));
    QVERIFY(filter.open(QIODevice::ReadOnly));
    QVERIFY(filter.readAll().contains("/sufilter' f=5,15,50,60 <"));
    QCOMPARE(w.state().SU_Path, data.filePath(QStringLiteral("John's survey/LINE1_agc_fil.su")));
    QVERIFY(colourCount(w.Ecran->image()) > 2);
}

void TstGlissorWindow::moduleRefusalKeepsTheDisplay()
{
    QTemporaryDir program, data;
    linkModules(program.path());
    const QString copy = data.filePath(QStringLiteral("small-lsb.su"));
    QVERIFY(QFile::copy(sourceFile("testdata/equinor__segyio/test-data/small-lsb.su"), copy));
    ScriptedPrompts p;
    p.files = {copy};
    SU_Show w(p, program.path());
    w.Form_Load(QString());
    QCOMPARE(w.displayCount(), 1);
    p.inputs = {QStringLiteral("0.5")};
    click(w, "gain");
    QCOMPARE(w.state().SU_Path, copy);
    QVERIFY2(p.messages().last().contains(QStringLiteral("agc.sh")), qPrintable(p.messages().last()));
    QVERIFY(!p.messages().contains(QStringLiteral("Now, you can display the new SU file")));
    QCOMPARE(QDir(data.path()).entryList(QDir::Files), QStringList{QStringLiteral("small-lsb.su")});
}

void TstGlissorWindow::demoSurveyRecords()
{
    const QString demo = QStringLiteral(SUITE_BIN_DIR "/data/demo1.su");
    if (!QFileInfo::exists(demo))
        QSKIP("the demo survey is made by the demo_survey target");
    ScriptedPrompts p;
    p.files = {demo};
    SU_Show w(p);
    w.Form_Load(QString());
    QCOMPARE(w.state().SU_Path, demo);
    const qint64 perRecord = w.state().Traces_Per_Record;
    QVERIFY(perRecord > 1 && perRecord < w.state().Trace_Count);
    click(w, "S_Right");
    QCOMPARE(w.state().Window_First_Trace, perRecord + 1);
    QVERIFY(colourCount(w.Ecran->image()) > 2);
}

QTEST_MAIN(TstGlissorWindow)
#include "tst_glissor_window.moc"
