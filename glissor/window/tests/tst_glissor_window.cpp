// The viewer window offscreen: start-up, opening, paging, the factor keys,
// every display type, the mouse tools, and AGC and filtering through the real
// sugain and sufilter modules.
#include "common/PictureBox.h"
#include "common/Prompts.h"
#include "glissor/tests/GlissorFixtures.h"
#include "glissor/window/SU_Show.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <set>

using namespace gls;
using namespace gls_test;
using suite::ScriptedPrompts;

namespace {

// Counts the distinct pixel colours from row 2 down, so the top two rows never count. A picture
// cleared to one colour gives 1, which is why the callers take more than 2 to mean traces were
// drawn.
int colourCount(const QImage& img)
{
    std::set<QRgb> c;
    for (int y = 2; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            c.insert(img.pixel(x, y));
    return int(c.size());
}

// Finds the toolbar action by its object name and triggers it, as a click on its button would. If
// the name is not found, QVERIFY2 records the failure and returns from this helper only, so the
// calling test goes on and fails at its next check.
void click(SU_Show& w, const char* key)
{
    QAction* a = w.Toolbar1->findChild<QAction*>(QLatin1String(key));
    QVERIFY2(a, key);
    a->trigger();
}

// The real modules, reached from a program folder of the test's own.
void linkModules(const QString& folder)
{
    // Links the built modules from SUITE_BIN_DIR into the test's own program folder, so the window
    // finds them where it also writes agc.sh and filter.sh. QFile::link fails if the link already
    // exists, which a fresh temporary folder rules out.
    for (const char* m : {"sugain", "sufilter"})
        QVERIFY(QFile::link(QStringLiteral(SUITE_BIN_DIR "/") + QLatin1String(m),
                            folder + QLatin1Char('/') + QLatin1String(m)));
}

} // namespace

// QtTest runs the private slots in the order declared. Each one builds its own window and scripted
// prompts, so no state passes from one test to the next.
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
    void eachFileStartsWithItsWholeTimeRange();
    void timeLabelsStandAtTheirTicks();
    void everyKeyOnTheTracesRedraws();
    void topLineShowsItsTextsWhole();
};

void TstGlissorWindow::startWithAFileOpensTheDialogInItsFolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FIELD.SU"));
    QVERIFY(writeBytes(path, suBytes(records(1, 4, 10), 1000)));
    ScriptedPrompts p;
    // A nullopt file answer acts as Cancel in the open dialog, so no file gets loaded.
    p.files = {std::nullopt};
    SU_Show w(p, dir.path());
    w.Form_Load(path);
    // The prompt record has the form kind|title|folder. The folder comes from the path on the
    // command line and keeps a trailing slash.
    QCOMPARE(p.asked, QStringList{QStringLiteral("open|File selection|") + dir.path() + QLatin1Char('/')});
    QVERIFY(w.state().SU_Path.isEmpty());
    QCOMPARE(w.windowTitle(), kViewerTitle);
    QCOMPARE(w.Combo1->count(), 8);
    QCOMPARE(w.Combo1->itemText(0), QStringLiteral("Wiggle  + area"));
    // The factor box keeps a leading blank, so " 1" and not "1" is the start value.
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
    // 24-trace records followed by a shorter one. The last page below ends at trace 100, which
    // shows the trace total.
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

    // One page is 24 traces wide: the window moves from 1-24 to 25-48, and the record box follows
    // it.
    click(w, "S_Right");
    QCOMPARE(w.Text1->text(), QStringLiteral("25"));
    QCOMPARE(w.Text3->text(), QStringLiteral("48"));
    QCOMPARE(w.state().Window_First_Trace, 25);
    QCOMPARE(w.Text6->text(), QStringLiteral("fldr= 2/ 4"));
    // Four more pages would pass the end. The window stays 24 wide and stops at the last trace
    // (77-100). Left then steps back 24, to 53.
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

    // Each minus multiplies the factor by 0.75, and the box shows two digits with no leading zero.
    // 0.75 gives " .75", 0.5625 gives " .56", and 0.421875 gives " .42".
    QStringList factors;
    for (int i = 0; i < 3; ++i) {
        click(w, "minus");
        factors << w.Text4->text();
    }
    QCOMPARE(factors, QStringList({" .75", " .56", " .42"}));
    // Plus doubles the factor taken from the box: .56 × 2 = 1.12, shown as " 1.1". The state then
    // holds exactly 1.1, the rounded value that is shown.
    w.Text4->setText(QStringLiteral(" .56"));
    click(w, "plus");
    QCOMPARE(w.Text4->text(), QStringLiteral(" 1.1"));
    QCOMPARE(w.state().Amplitude_Factor, 1.1);
    // Keypad minus and M each multiply by 0.75, so the factor becomes 1.1 × 0.5625. The box is
    // left as it was.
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
    // Answering No to the quit question keeps the window alive until the test ends. The question
    // is checked as the last prompt.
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
    // The list index is not the display mode: index 1 selects mode 6, and so on. The handler is
    // called with the index after the list is set.
    const int modes[] = {0, 6, 2, 5, 4, 3, 7, 8};
    for (int i = 0; i < 8; ++i) {
        w.Combo1->setCurrentIndex(i);
        w.Combo1_Click(i);
        QCOMPARE(w.state().Display_Mode, modes[i]);
        const QImage& img = w.Ecran->image();
        QVERIFY2(colourCount(img) >= 2, qPrintable(w.Combo1->itemText(i)));
        // In B&W negative, a pixel near the right edge at mid height is opaque black.
        if (modes[i] == ModeBlackWhiteNegative)
            QCOMPARE(img.pixel(img.width() - 3, img.height() / 2), 0xFF000000u);
        if (modes[i] == ModeAmplitudeColor)
            QVERIFY(colourCount(img) > 8);
    }
    QVERIFY(w.Text7->isVisible());   // shown after an amplitude display
    // set2 switches to the second colour set and to amplitude colour, while the display list keeps
    // the text of its last item.
    w.set2->trigger();
    QCOMPARE(w.state().Display_Mode, int(ModeAmplitudeColor));
    QCOMPARE(w.Combo1->currentText(), QStringLiteral("B&W negative"));   // the list keeps its text
    QCOMPARE(w.state().Color_Set, colourSet2());
    // The equalisation actions work as exclusive check marks: checking one unchecks the others.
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
    // A fixed window size gives a known layout, so the toPixel positions below land where the
    // tools expect.
    w.resize(1000, 700);
    w.Form_Load(QString());
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The scroll bar stays hidden while the whole time range is on screen.
    QVERIFY(!w.VScroll1->isVisible());

    // drag on the time scale from sample 600 up to sample 200
    suite::PictureBox* e = w.echelle;
    // toPixel maps (trace, sample) coordinates to pixels. Dragging upward from 600 to 200 still
    // gives First_Sample 200 and Last_Sample 600. The tolerance of 2 allows for pixel rounding.
    const QPointF from = e->toPixel(QPointF(5, 600)), to = e->toPixel(QPointF(5, 200));
    QTest::mousePress(e, Qt::LeftButton, {}, from.toPoint());
    QTest::mouseMove(e, to.toPoint());
    QTest::mouseRelease(e, Qt::LeftButton, {}, to.toPoint());
    QVERIFY(std::abs(w.state().First_Sample - 200) <= 2);
    QVERIFY(std::abs(w.state().Last_Sample - 600) <= 2);
    QVERIFY(w.VScroll1->isVisible());
    const int length = w.state().Time_Window_Length;
    // A value near the end moves the window so it stops at the last sample (1000), and the window
    // keeps its length.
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
    // While dragging, the tooltip shows the time and the trace under the pointer.
    QVERIFY(c->toolTip().contains(QStringLiteral(" ms ,  Trace: ")));
    QTest::mouseRelease(c, Qt::LeftButton, {}, b);
    // The result is shown as a message in m/s.
    QVERIFY(p.asked.last().startsWith(QStringLiteral("message|Visual_RASK Trace Shift| ")));
    QVERIFY(p.asked.last().endsWith(QStringLiteral(" m/s")));
}

void TstGlissorWindow::agcAndFilterWithTheModules()
{
    // The modules and scripts go in the program folder. The data sits in a folder whose name holds
    // a blank and an apostrophe, which the written scripts must pass intact to the modules.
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

    // A 0.5 s AGC window. The output is written next to the input with _agc added before the
    // extension, and the window then shows that new file.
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
    // AGC keeps the trace count and length, so the output file is the same size in bytes as the
    // input.
    QCOMPARE(QFileInfo(agc).size(), QFileInfo(line).size());

    // Cancel on the frequency prompt returns before filter.sh is written, and the current file
    // stays the AGC output.
    p.inputs = {std::nullopt};   // Cancel on the frequencies: nothing runs
    click(w, "Filter");
    QCOMPARE(w.state().SU_Path, agc);
    QVERIFY(!QFileInfo::exists(program.filePath(QStringLiteral("filter.sh"))));
    // The four frequencies go to sufilter as f=. _fil is added to the current name, giving
    // _agc_fil.su.
    p.inputs = {QStringLiteral("5,15,50,60")};
    click(w, "Filter");
    QFile filter(program.filePath(QStringLiteral("filter.sh")));
    QVERIFY(filter.open(QIODevice::ReadOnly));
    QVERIFY(filter.readAll().contains("/sufilter' f=5,15,50,60 <"));
    QCOMPARE(w.state().SU_Path, data.filePath(QStringLiteral("John's survey/LINE1_agc_fil.su")));
    QVERIFY(colourCount(w.Ecran->image()) > 2);
}

// The module does not produce an output for this copied sample file. The error message names
// agc.sh, the display stays on the original, and no new file appears beside it.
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

// The demo file is made by another build target, so the test skips when it is absent. This window
// uses the default program folder.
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
    // The demo has several records, so S_Right moves by exactly one record of traces.
    QVERIFY(perRecord > 1 && perRecord < w.state().Trace_Count);
    click(w, "S_Right");
    QCOMPARE(w.state().Window_First_Trace, perRecord + 1);
    QVERIFY(colourCount(w.Ecran->image()) > 2);
}

// Three files are queued: the first opens at load, and each Read_M_Click takes the next one.
void TstGlissorWindow::eachFileStartsWithItsWholeTimeRange()
{
    QTemporaryDir dir;
    const QString tutorial = sourceFile("testdata/JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su");
    const QString longer = dir.filePath(QStringLiteral("long.su"));
    QVERIFY(writeBytes(longer, suBytes(records(1, 12, 2000), 1000)));
    ScriptedPrompts p;
    p.files = {tutorial, longer, tutorial};
    SU_Show w(p, dir.path());
    w.resize(1000, 700);
    w.Form_Load(QString());
    // The tutorial file has 64 samples, so its whole range ends at 64.
    QCOMPARE(w.state().Last_Sample, 64);

    // a longer file after a short one: its whole 2 s, not the first 64 samples
    w.Read_M_Click();
    QCOMPARE(w.state().SU_Path, longer);
    QCOMPARE(w.state().First_Sample, 1);
    QCOMPARE(w.state().Last_Sample, 2000);
    QVERIFY(!w.VScroll1->isVisible());

    // a window 100-200 ms on it, then a file that ends before 100 ms
    w.state().First_Sample = 100;
    w.state().Last_Sample = 200;
    w.Display_Traces();
    QVERIFY(w.VScroll1->isVisible());
    // The 64-sample file ends before sample 100, so opening it resets the window to 1-64 and hides
    // the scroll bar.
    w.Read_M_Click();
    QCOMPARE(w.state().SU_Path, tutorial);
    QCOMPARE(w.state().First_Sample, 1);
    QCOMPARE(w.state().Last_Sample, 64);
    QVERIFY(!w.VScroll1->isVisible());
    QVERIFY(colourCount(w.Ecran->image()) > 2);
}

namespace {

// Rows of the time scale: the ticks (dark at the tick's middle) and the rows
// holding text ink right of the ticks.
struct ScaleRows {
    // Rows where the tick column is dark, with gray below 64.
    std::vector<int> ticks;
    // Rows holding any ink with gray below 128, right of the ticks.
    std::vector<int> text;
};

ScaleRows scaleRows(const QImage& img)
{
    ScaleRows r;
    // Ticks are sampled at 20% of the width, and text is scanned from 30% of the width plus 2. For
    // a width of 50, that is column 10 and columns 17 onward.
    const int tickMid = int(std::lround(2 * img.width() / 10.0));
    const int textFrom = int(std::lround(3 * img.width() / 10.0)) + 2;
    for (int y = 0; y < img.height(); ++y) {
        if (qGray(img.pixel(tickMid, y)) < 64)
            r.ticks.push_back(y);
        for (int x = textFrom; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                r.text.push_back(y);
                break;
            }
    }
    return r;
}

// Text rows grouped into labels (runs of rows less than 3 apart): first, last row.
std::vector<std::pair<int, int>> labelBands(const std::vector<int>& rows)
{
    // Rows {10,11,12,20,21} give the bands (10,12) and (20,21): 20 − 12 = 8 is more than 2, so a
    // new band starts there.
    std::vector<std::pair<int, int>> bands;
    for (int y : rows) {
        if (bands.empty() || y - bands.back().second > 2)
            bands.push_back({y, y});
        else
            bands.back().second = y;
    }
    return bands;
}

} // namespace

void TstGlissorWindow::timeLabelsStandAtTheirTicks()
{
    QTemporaryDir dir;
    const QString tutorial = sourceFile("testdata/JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su");
    const QString short1 = dir.filePath(QStringLiteral("short1.su"));   // 25 samples of 1 ms
    const QString short4 = dir.filePath(QStringLiteral("short4.su"));   // 25 samples of 4 ms: 100 ms at the bottom
    QVERIFY(writeBytes(short1, suBytes(records(1, 6, 25), 1000)));
    QVERIFY(writeBytes(short4, suBytes(records(1, 6, 25), 4000)));
    ScriptedPrompts p;
    p.files = {tutorial, short1, short4};
    SU_Show w(p, dir.path());
    w.resize(1000, 700);
    w.Form_Load(QString());
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // One case for each queued file, in the same order as the dialog's answers.
    struct Case {
        const char* name;
        int labels;   // labels expected on the scale
    };
    const Case cases[] = {{"tutorial: 100 and 200 ms", 2}, {"25 samples of 1 ms: 10 ms", 1},
                          {"25 samples of 4 ms: 20 and 100 ms", 2}};
    for (const Case& c : cases) {
        // Comparing addresses skips the first case, whose file Form_Load already opened.
        if (&c != &cases[0])
            w.Read_M_Click();   // the next file of the dialog's answers
        const QImage img = w.echelle->image();
        const ScaleRows rows = scaleRows(img);
        const auto bands = labelBands(rows.text);
        // There is one tick for each label, and one ink band for each label.
        QVERIFY2(int(rows.ticks.size()) == c.labels, c.name);
        QVERIFY2(int(bands.size()) == c.labels, c.name);
        for (std::size_t i = 0; i < bands.size(); ++i) {
            // each label's ink stands across its own tick (a bottom label may sit just above it)
            const int tick = rows.ticks[i];
            // A tick within the last two rows is at the bottom. Its label can only sit above it,
            // so the lower bound is not checked.
            const bool atBottom = tick >= img.height() - 2;
            QVERIFY2(bands[i].first <= tick + 1 && (atBottom || bands[i].second >= tick - 1),
                     qPrintable(QStringLiteral("%1: label rows %2-%3, tick %4")
                                    .arg(QLatin1String(c.name)).arg(bands[i].first).arg(bands[i].second).arg(tick)));
            QVERIFY2(bands[i].second < img.height() - 1 || !atBottom, c.name);
            // every label shows its whole height: the bottom one is not cut
            QVERIFY2(std::abs((bands[i].second - bands[i].first) - (bands[0].second - bands[0].first)) <= 1, c.name);
        }
    }
}

void TstGlissorWindow::everyKeyOnTheTracesRedraws()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keys.su"));
    // Two records of 12 traces, so a page is 12 traces wide.
    QVERIFY(writeBytes(path, suBytes(records(2, 12, 200), 1000)));
    ScriptedPrompts p;
    p.files = {path};
    SU_Show w(p, dir.path());
    w.Form_Load(QString());
    QCOMPARE(w.state().SU_Path, path);

    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double factor;   // the amplitude factor afterwards, from 1
    };
    // Every key listed redraws, even where nothing else changes. Only P and keypad plus (× 2) and
    // M and keypad minus (× 0.75) change the factor. Plain plus and minus leave it alone.
    const KeyCase keys[] = {
        {Qt::Key_5, {}, 1},           {Qt::Key_F5, {}, 1},        {Qt::Key_Space, {}, 1},
        {Qt::Key_Return, {}, 1},      {Qt::Key_Escape, {}, 1},    {Qt::Key_Home, {}, 1},
        {Qt::Key_Up, {}, 1},          {Qt::Key_Equal, {}, 1},     {Qt::Key_Period, {}, 1},
        {Qt::Key_Shift, {}, 1},       {Qt::Key_Minus, {}, 1},     {Qt::Key_Plus, {}, 1},
        {Qt::Key_A, {}, 1},           {Qt::Key_P, {}, 2},         {Qt::Key_M, {}, 0.75},
        {Qt::Key_Plus, Qt::KeypadModifier, 2}, {Qt::Key_Minus, Qt::KeypadModifier, 0.75},
        {Qt::Key_5, Qt::KeypadModifier, 1},
    };
    for (const KeyCase& k : keys) {
        // The factor is reset before each key, so each expected value is measured from 1.
        w.state().Amplitude_Factor = 1;
        const int before = w.displayCount();
        QTest::keyClick(w.Ecran, k.key, k.modifiers);
        QVERIFY2(w.displayCount() == before + 1, qPrintable(QKeySequence(k.key).toString()));
        QVERIFY2(w.state().Amplitude_Factor == k.factor, qPrintable(QKeySequence(k.key).toString()));
    }
    // the arrows page; Tab only moves the focus
    QTest::keyClick(w.Ecran, Qt::Key_Right);
    QCOMPARE(w.state().Window_First_Trace, 13);
    const int before = w.displayCount();
    // Tab moves the focus without a redraw, so the display count stays the same.
    QTest::keyClick(w.Ecran, Qt::Key_Tab);
    QCOMPARE(w.displayCount(), before);
}

void TstGlissorWindow::topLineShowsItsTextsWhole()
{
    ScriptedPrompts p;
    // No file is opened, so only the layout of the empty window is checked.
    p.files = {std::nullopt};
    SU_Show w(p);
    w.Form_Load(QString());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // every display type fits the list's text field
    QStyleOptionComboBox opt;
    opt.initFrom(w.Combo1);
    const QRect field = w.Combo1->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField,
                                                          w.Combo1);
    for (int i = 0; i < w.Combo1->count(); ++i)
        QVERIFY2(w.Combo1->fontMetrics().horizontalAdvance(w.Combo1->itemText(i)) <= field.width(),
                 qPrintable(w.Combo1->itemText(i)));
    // the boxes of the top line stand apart, inside their frame, also at the smallest width
    w.resize(100, 400);
    // The short wait lets the layout follow the resize before the geometries are read.
    QTest::qWait(50);
    const QList<QWidget*> line = {w.Combo1, w.Text8, w.Text2, w.Text13, w.Text1, w.Text11, w.Text3, w.Text6};
    for (int i = 0; i < line.size(); ++i) {
        // Frame2's rect() is in its own coordinates, and geometry() is in the parent's
        // coordinates. This comparison holds only while the boxes are direct children of Frame2.
        QVERIFY2(w.Frame2->rect().contains(line[i]->geometry()), qPrintable(line[i]->objectName()));
        for (int j = i + 1; j < line.size(); ++j)
            QVERIFY2(!line[i]->geometry().intersects(line[j]->geometry()),
                     qPrintable(line[i]->objectName() + QLatin1Char('/') + line[j]->objectName()));
    }
    // The frame's right edge stays inside the central widget.
    QVERIFY(w.Frame2->geometry().right() < w.central->width());
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstGlissorWindow)
#include "tst_glissor_window.moc"
