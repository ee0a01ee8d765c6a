// Options and outputs of the depth diagrams, on the whole main program driven
// offscreen with scripted answers: units that change the axis titles and are
// written at exit, plot limits that reach the chart axes, symbol-size and
// title boxes, printing to PDF through the print routine, metafiles under the
// proposed names, and the double-click copy to the clipboard.

#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/Wmf.h"
#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"
#include "tellurix/layers/DiagramExport.h"
#include "tellurix/layers/DiagramOptions.h"
#include "tellurix/layers/Diagrams.h"
#include "tellurix/layers/DiagramsLimits.h"
#include "tellurix/window/MainWindow.h"
#include "tellurix/window/SurveyDriver.h"
#include "tellurix/window/Tellurix.h"

#include <QAction>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tlx;
using suite::Answer;
using A = DepthChart::Axis;

namespace {

// Runs the whole program offscreen through a SurveyDriver whose scripted prompts record every
// message, question, input box and save dialog as a '|'-joined string headed by the window title
// held here, and answer them from queued lists. Each test starts from init, which points the
// configuration folder at a fresh temporary directory, shows the main window, fills the layer
// table and selects the time-depth tab. Checks then read the effects back from Program_State, the
// chart wrappers' axis ranges, titles and series styles, the menu items' captions, the clipboard
// and the files written under a second temporary directory. cleanup releases the driver before the
// two directories it points at.
const QString kTitle = QStringLiteral("Tellurix 5.1");
// Builds the record the scripted prompts log for a plain message box, "message|<title>|<text>", so
// expected lists can be written from the message text alone.
QString msg(const QString& text) { return QStringLiteral("message|") + kTitle + QLatin1Char('|') + text; }

// Ten receivers every 10 m with times, velocities and moduli.
void fillLayerTable(QTableWidget* g)
{
    // Row 0 is left for headers and rows 1 to 10 hold the receivers. Columns 0, 2 and 7 stay
    // empty; column 2 later receives the layer numbers that layerColumn reads.
    g->setColumnCount(12);
    g->setRowCount(11);
    for (int i = 1; i <= 10; ++i) {
        // Captures the row index so each call only names the column and the value; every cell is
        // written with plainNumberText.
        const auto put = [g, i](int c, double v) {
            g->setItem(i, c, new QTableWidgetItem(suite::plainNumberText(v)));
        };
        put(1, 10.0 * i);
        // P times run 8, 12, ... 44 ms over depths 10 to 100 m, i.e. 4 ms per 10 m or 0.4 ms per
        // metre, which a layer refit turns into 1 / 0.0004 = 2500 m/s.
        put(3, 4.0 + 4.0 * i);
        put(4, 8.0 + 8.0 * i);
        put(5, 2500 + 10 * i);
        put(6, 1200 + 5 * i);
        put(8, 0.3 + 0.01 * i);
        put(9, 3000 + 100 * i);
        put(10, 8000 + 200 * i);
        put(11, 6000 + 100 * i);
    }
}

// An unreadable or missing file gives an empty array, so the size and header checks that follow
// fail rather than throw.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Little-endian reads with no bounds check; metafilePicture tests the size first. dword puts the
// first word in the low half.
quint16 word(const QByteArray& b, int at) { return quint16(uchar(b[at]) | (uchar(b[at + 1]) << 8)); }
qint32 dword(const QByteArray& b, int at) { return qint32(word(b, at) | (quint32(word(b, at + 2)) << 16)); }

// Size of the bitmap a metafile of ours holds (placeable header 22 bytes,
// metafile header 18, two window records of 10, then the bitmap record whose
// DIB header starts 28 bytes in).
QSize metafilePicture(const QByteArray& b)
{
    // Anything shorter than 100 bytes, without the placeable key, or whose fourth record does not
    // carry the stretch-DIB function gives an empty QSize, which never equals a view's size. The
    // function word sits 4 bytes into that record, after its 32-bit size.
    if (b.size() < 100 || quint32(dword(b, 0)) != suite::wmf::PlaceableKey || word(b, 22 + 18 + 20 + 4) != suite::wmf::StretchDib)
        return {};
    // The DIB header begins at byte 88; its width is read at 92 and its height at 96, ending at
    // byte 100, which is why shorter input is refused above.
    const int dib = 22 + 18 + 20 + 28;
    return QSize(dword(b, dib + 4), dword(b, dib + 8));
}

} // namespace

// Each test gets a new driver, window and configuration folder through init and cleanup, so
// nothing a test changes reaches the next one.
class TstTlxDiagOpts : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> config_, out_;
    std::unique_ptr<SurveyDriver> driver_;

    Tellurix& program() { return driver_->program(); }
    Controls& c() { return driver_->controls(); }
    Program_State& st() { return driver_->state(); }
    suite::ScriptedPrompts& prompts() { return driver_->prompts(); }
    // Charts are numbered 1 to 6 as the Diagrams object numbers them: 1 travel times, 4 interval
    // velocities, 6 bulk modulus among them.
    DepthChart& chart(int n) { return program().diagrams().chart(n); }
    // Menu actions are found by their object names, such as "ms", "fs", "V_max", "Plot_max" and
    // "mpd".
    QAction* item(const char* name) { return program().window().menuItem(QLatin1String(name)); }

    // A press on the travel-time chart at a depth (the pixel nearest to it);
    // returns the depth and time the chart reads under that pixel.
    QPointF pressAtDepth(double depth)
    {
        // The time 20 ms only places the pixel somewhere on the chart; the pick reads the depth.
        // An empty optional means the depth is outside the axis, and then nothing is pressed and a
        // null point is returned.
        const auto pixel = chart(1).dataToPixel(depth, 20.0);
        if (!pixel)
            return {};
        // Press and release go to the viewport, the widget a chart view receives its mouse events
        // on.
        QTest::mousePress(c().Chart2D1->viewport(), Qt::LeftButton, Qt::NoModifier, *pixel);
        QTest::mouseRelease(c().Chart2D1->viewport(), Qt::LeftButton, Qt::NoModifier, *pixel);
        // Returns the data under the rounded pixel rather than the requested depth, so callers
        // compare stored picks with what the chart really read.
        return chart(1).pixelToData(*pixel).value_or(QPointF());
    }
    QStringList layerColumn()
    {
        QStringList out;
        // A missing item gives an empty string, so two lists can be compared before any layer
        // numbers exist.
        for (int r = 1; r < c().grid2->rowCount(); ++r)
            out << (c().grid2->item(r, 2) ? c().grid2->item(r, 2)->text() : QString());
        return out;
    }

private slots:
    void init()
    {
        config_ = std::make_unique<QTemporaryDir>();
        out_ = std::make_unique<QTemporaryDir>();
        // The variable has to be set before the driver is built, since the program reads and
        // writes its settings in that folder.
        qputenv("TELLURIX_CONFIG_DIR", config_->path().toUtf8());
        driver_ = std::make_unique<SurveyDriver>();
        MainWindow& w = program().window();
        w.resize(1200, 800);
        w.show();
        // Waiting for the window to be exposed gives the charts their laid-out sizes, which pixel
        // mapping and image sizes depend on.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        fillLayerTable(c().grid2);
        driver_->selectTab(TabTimeDepth);
        // Forgets whatever the startup asked, so each test's prompt list holds only its own steps.
        prompts().asked.clear();
    }

    void cleanup()
    {
        // The driver goes first, while the folders it was given still exist.
        driver_.reset();
        out_.reset();
        config_.reset();
    }

    void unitsChangeAxisTitlesAtTheNextRedrawAndAreSavedAtExit()
    {
        QVERIFY(item("ms")->isChecked());
        QVERIFY(!item("fs")->isChecked());
        const DepthChart::Range before = chart(1).axisRange(A::Depth);

        item("fs")->trigger();
        QCOMPARE(st().Velocity_Unit, QStringLiteral(" f/s"));
        QCOMPARE(st().Depth_Unit, QStringLiteral("  feet"));
        QVERIFY(item("fs")->isChecked());
        QVERIFY(!item("ms")->isChecked());
        // The unit item changes the state at once, but the axis title keeps the metre text until
        // the diagrams are drawn again.
        QCOMPARE(chart(1).axisTitle(A::Depth), QStringLiteral("depth  m."));   // no redraw yet

        program().diagrams().display_diagram();
        QCOMPARE(chart(1).axisTitle(A::Depth), QStringLiteral("depth  feet"));
        QCOMPARE(chart(2).axisTitle(A::Depth), QStringLiteral("depth  feet"));
        QCOMPARE(chart(4).axisTitle(A::Depth), QStringLiteral("Depth  feet"));
        QCOMPARE(chart(4).axisTitle(A::Value), QStringLiteral("Velocity  f/s"));
        // Only the titles follow the unit; the depth range stays the same numbers, with no
        // conversion.
        QCOMPARE(chart(1).axisRange(A::Depth).min, before.min);           // numbers unchanged
        QCOMPARE(chart(1).axisRange(A::Depth).max, before.max);

        item("ms")->trigger();
        QCOMPARE(st().Velocity_Unit, QStringLiteral("  m/s"));
        QCOMPARE(st().Depth_Unit, QStringLiteral("  m."));
        QVERIFY(item("ms")->isChecked() && !item("fs")->isChecked());

        item("fs")->trigger();
        program().window().fin_Click();                 // File "End" writes the settings
        // Lines are split on '\n' and stripped of '\r' so the check holds whatever line ends the
        // settings file uses.
        QStringList lines = QString::fromUtf8(readAll(config_->filePath(QStringLiteral("Tellurix.INI"))))
                                .split(QLatin1Char('\n'));
        for (QString& l : lines)
            l.remove(QLatin1Char('\r'));
        // The stored values keep the leading spaces of the unit strings, inside the quotes.
        QVERIFY2(lines.contains(QStringLiteral("Unit=\" f/s\"")), qPrintable(lines.join('|')));
        QVERIFY2(lines.contains(QStringLiteral("Unit2=\"  feet\"")), qPrintable(lines.join('|')));
        QVERIFY(prompts().asked.isEmpty());
    }

    // One survey session through the three limit items, each step read back
    // from the state, the item's caption and the chart axes.
    void plotLimitsReachTheChartAxes()
    {
        struct Step {
            const char* item;
            // Each step triggers one menu item, queues its single answer and then checks the
            // state, the caption and the chart axes it should leave behind.
            std::optional<QString> answer;      // nullopt: the box is cancelled
            const char* prompt;
            const char* preset;
            int16_t velocity;
            double minDepth, maxDepth;
            const char* caption;
            double axisVelocityMax;             // NaN: scaled by the chart
            double axisDepthMin, axisDepthMax;  // NaN: scaled by the chart
        };
        // NaN marks a value the chart scales by itself; such checks are skipped through qIsNaN,
        // since NaN compares unequal to everything.
        const double kAuto = qQNaN();
        const char* vPrompt = "Enter the maximum P velocity for all plots ";
        const char* dPrompt = "Enter the depth for all plots ";
        // Traced: 40000 does not fit the int16_t velocity, so 3000 stays while the caption shows
        // the answer; 2800.5 is kept as 2800; a cancelled box leaves all as it was; a maximum
        // depth of 0 is stored but the axis keeps its end at 80; a minimum of -5 moves the axis
        // minimum while the maximum stays 80.
        const Step steps[] = {
            {"V_max", QStringLiteral("3000"), vPrompt, "2000", 3000, 0, 0, "Maximum plot velocity=3000", 3000, kAuto, kAuto},
            {"V_max", QStringLiteral("40000"), vPrompt, "2000", 3000, 0, 0, "Maximum plot velocity=40000", 3000, kAuto, kAuto},
            {"V_max", QStringLiteral("2800.5"), vPrompt, "2000", 2800, 0, 0, "Maximum plot velocity=2800.5", 2800, kAuto, kAuto},
            {"V_max", std::nullopt, vPrompt, "2000", 2800, 0, 0, "Maximum plot velocity=2800.5", 2800, kAuto, kAuto},
            {"Plot_max", QStringLiteral("80"), dPrompt, "100", 2800, 0, 80, "Maximum plot depth=80", 2800, kAuto, 80},
            {"mpd", QStringLiteral("15"), dPrompt, "1", 2800, 15, 80, "Minimum plot depth=15", 2800, 15, 80},
            {"Plot_max", QStringLiteral("0"), dPrompt, "100", 2800, 15, 0, "Maximum plot depth=0", 2800, 15, 80},
            {"Plot_max", std::nullopt, dPrompt, "100", 2800, 15, 0, "Maximum plot depth=0", 2800, 15, 80},
            {"mpd", QStringLiteral("-5"), dPrompt, "1", 2800, -5, 0, "Minimum plot depth=-5", 2800, -5, 80},
        };
        int n = 0;
        for (const Step& s : steps) {
            const QString where = QStringLiteral("step %1 (%2)").arg(++n).arg(QLatin1String(s.item));
            prompts().asked.clear();
            prompts().inputs = {s.answer};
            item(s.item)->trigger();
            // Each item opens exactly one input box whose preset is fixed per item ("2000", "100"
            // or "1"), whatever value is current.
            QCOMPARE(prompts().asked, QStringList({QStringLiteral("input|") + kTitle + QLatin1Char('|')
                                                   + QLatin1String(s.prompt) + QLatin1Char('|')
                                                   + QLatin1String(s.preset)}));
            QVERIFY2(st().Max_Plot_Velocity == s.velocity, qPrintable(where));
            QVERIFY2(num(st().Min_Plot_Depth) == s.minDepth, qPrintable(where));
            QVERIFY2(num(st().Max_Plot_Depth) == s.maxDepth, qPrintable(where));
            QVERIFY2(item(s.item)->text() == QLatin1String(s.caption), qPrintable(where + ": " + item(s.item)->text()));

            QVERIFY2(chart(4).axisRange(A::Value).max == s.axisVelocityMax, qPrintable(where));
            // Chart 4 is left out here and has only its maximum checked below, since the
            // interval-velocity chart does not take a negative minimum depth.
            for (int k : {1, 2, 3, 5}) {                   // the bulk diagram ignores the depth limits
                const DepthChart::Range r = chart(k).axisRange(A::Depth);
                if (!qIsNaN(s.axisDepthMax))
                    QVERIFY2(r.max == s.axisDepthMax, qPrintable(where + QStringLiteral(" chart %1").arg(k)));
                if (!qIsNaN(s.axisDepthMin))
                    QVERIFY2(r.min == s.axisDepthMin, qPrintable(where + QStringLiteral(" chart %1").arg(k)));
            }
            if (!qIsNaN(s.axisDepthMax))
                QCOMPARE(chart(4).axisRange(A::Depth).max, s.axisDepthMax);
            const DepthChart::Range bulk = chart(6).axisRange(A::Depth);
            // The bulk chart still spans the table's 10 to 100 m whatever limits are set.
            QVERIFY2(bulk.max > 100 && bulk.min < 10, qPrintable(where));   // the whole table
        }
    }

    void symbolSizeAndTitleBoxes()
    {
        // Text1 and Text16 take digits and backspace only.
        QTest::keyClick(c().Text1, Qt::Key_A);
        // The refused letter leaves the text as it was, costs one beep and one "Only integer
        // value..." message.
        QCOMPARE(c().Text1->text(), QStringLiteral("5"));
        QCOMPARE(prompts().beeps, 1);
        QCOMPARE(prompts().asked, QStringList({msg(QStringLiteral("Only integer value..."))}));
        c().Text1->setFocus();
        // The cursor goes to the end, so the backspace removes the 5 and the 8 makes "8"; each
        // accepted key redraws the travel-time symbols.
        c().Text1->end(false);
        QTest::keyClick(c().Text1, Qt::Key_Backspace);
        QTest::keyClick(c().Text1, Qt::Key_8);
        QCOMPARE(c().Text1->text(), QStringLiteral("8"));
        QCOMPARE(chart(1).seriesStyle(1).symbolSize, 8);
        QCOMPARE(chart(1).seriesStyle(2).symbolSize, 8);

        c().Text16->end(false);
        QTest::keyClick(c().Text16, Qt::Key_Minus);
        // A minus sign is refused like a letter; the following 3 is appended to "5", giving 53 on
        // both charts of the shear-bulk tab.
        QCOMPARE(c().Text16->text(), QStringLiteral("5"));
        QCOMPARE(prompts().beeps, 2);
        QTest::keyClick(c().Text16, Qt::Key_3);
        QCOMPARE(chart(5).seriesStyle(1).symbolSize, 53);
        QCOMPARE(chart(6).seriesStyle(1).symbolSize, 53);

        // Text15 takes any key and redraws at each one.
        c().Text15->end(false);
        QTest::keyClick(c().Text15, Qt::Key_Backspace);
        // Backspace empties the box, and an empty box gives symbol size 0.
        QCOMPARE(chart(2).seriesStyle(1).symbolSize, 0);
        QTest::keyClicks(c().Text15, QStringLiteral("x"));
        QCOMPARE(c().Text15->text(), QStringLiteral("x"));
        QCOMPARE(prompts().beeps, 2);
        QTest::keyClick(c().Text15, Qt::Key_Home);
        QTest::keyClick(c().Text15, Qt::Key_4);
        // Home then 4 makes "4x", and that text gives size 4 on both Young and Poisson charts.
        QCOMPARE(chart(2).seriesStyle(1).symbolSize, 4);
        QCOMPARE(chart(3).seriesStyle(1).symbolSize, 4);

        // The title reaches the travel-time diagram when its box loses the
        // focus, as the selector says; the velocity diagram at its next redraw.
        c().Text10->setText(QStringLiteral("Well 3"));
        QCOMPARE(chart(1).headerText(), QStringLiteral(" "));
        // Losing the focus because another window was activated does not carry the title to the
        // chart.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);   // another window activated
        QApplication::sendEvent(c().Text10, &away);
        QCOMPARE(chart(1).headerText(), QStringLiteral(" "));
        // The selector is set first so that the redraw caused by the tab focus-out also shows that
        // only the S curve is drawn.
        c().Combo3->setCurrentText(QStringLiteral("S"));
        QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(c().Text10, &tab);
        QCOMPARE(chart(1).headerText(), QStringLiteral("Well 3"));
        QCOMPARE(chart(1).seriesCount(), 1);
        QCOMPARE(chart(1).seriesName(1), QStringLiteral("S_Waves"));
        QCOMPARE(chart(4).headerText(), QStringLiteral(" "));
        // The interval-velocity chart takes the new title only when all diagrams are drawn again.
        program().diagrams().display_diagram();
        QCOMPARE(chart(4).headerText(), QStringLiteral("Well 3"));
    }

    void printAsksThenPrintsEachChartAsAPdfPage_data()
    {
        QTest::addColumn<QString>("button");
        // Each letter becomes one scripted Yes or No in the order the questions are asked; an N to
        // the first question means a grey background.
        QTest::addColumn<QString>("answers");        // Y/N: background, first, second
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QList<int>>("printed");
        const QString bg = QStringLiteral("Do you can have a white background for all plots ?");
        // "printed" lists the charts expected on paper; only its length is compared, as the number
        // of print jobs opened.
        QTest::newRow("Time depth: both") << "Command7" << "NYY"
            << QStringList{bg, " Do you want to print the travel time ", " Do you want to print the velocity chart "}
            << QList<int>{1, 4};
        QTest::newRow("Time depth: none, grey asked first") << "Command7" << "NNN"
            << QStringList{bg, " Do you want to print the travel time ", " Do you want to print the velocity chart "}
            << QList<int>{};
        QTest::newRow("Young Poisson: Poisson only") << "Command9" << "NNY"
            << QStringList{bg, " Do you want to print the young modulus diagram ?", " Do you want to print the Poisson diagram ? "}
            << QList<int>{3};
        QTest::newRow("Shear Bulk: white first, shear") << "Command30" << "YYN"
            << QStringList{bg, " Do you want to print the shear modulus diagram ?", " Do you want to print the Bulk modulus diagram ?"}
            << QList<int>{5};
    }

    void printAsksThenPrintsEachChartAsAPdfPage()
    {
        QFETCH(QString, button);
        QFETCH(QString, answers);
        QFETCH(QStringList, questions);
        QFETCH(QList<int>, printed);
        QStringList files;
        // Every call opens a new high-resolution PDF printer in the output folder; the name is
        // added to files before returning, so jobs are numbered job1, job2, ... in the order they
        // are opened.
        program().diagramOptions().openPrinter = [&]() -> std::unique_ptr<QPagedPaintDevice> {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            files << out_->filePath(QStringLiteral("job%1.pdf").arg(files.size() + 1));
            p->setOutputFileName(files.last());
            return p;
        };
        for (QChar a : answers)
            prompts().answers.push_back(a == QLatin1Char('Y') ? Answer::Yes : Answer::No);
        QPushButton* b = c().window->findChild<QPushButton*>(button);
        // The button's own tab is selected first, so the charts it prints are on screen.
        driver_->selectTab(b == c().Command7 ? TabTimeDepth : b == c().Command9 ? TabYoungPoisson : TabShearBulk);
        prompts().asked.clear();
        b->click();

        QStringList expected;
        for (const QString& q : questions)
            expected << msg(q);
        QCOMPARE(prompts().asked, expected);
        // Every question found a scripted answer.
        QCOMPARE(prompts().unscripted, 0);
        QCOMPARE(files.size(), printed.size());
        for (const QString& f : files) {
            const QByteArray pdf = readAll(f);
            QVERIFY2(pdf.startsWith("%PDF-"), qPrintable(f));
            QVERIFY2(pdf.size() > 5000, qPrintable(QString::number(pdf.size())));
        }
        // "Yes" to the background question prints on white.
        QCOMPARE(program().diagrams().greyBackground(), answers.at(0) == QLatin1Char('N'));
    }

    void printWithoutAPrinterSaysSo()
    {
        // A null device stands for no printer. Answers: No to the background, Yes to the travel
        // time, No to the velocity chart, so the failure message is the third record and the
        // velocity question follows it as the fourth.
        program().diagramOptions().openPrinter = [] { return std::unique_ptr<QPagedPaintDevice>(); };
        prompts().answers = {Answer::No, Answer::Yes, Answer::No};
        c().Command7->click();
        QCOMPARE(prompts().asked.value(2), msg(QStringLiteral("No printer is available: the diagram is not printed.")));
        QCOMPARE(prompts().asked.size(), 4);
    }

    void printPageLayoutKeepsTheChartProportions()
    {
        // A 400x1000 chart on an 800x1000 page fits by height, keeps width 400 and is centred at x
        // 200. A 600x300 chart on 800x1000 at (10,20) fits by width with scale 4/3, giving height
        // 400, and keeps the page's top edge.
        QCOMPARE(chartPageRect(QSizeF(400, 1000), QRectF(0, 0, 800, 1000)), QRectF(200, 0, 400, 1000));
        QCOMPARE(chartPageRect(QSizeF(600, 300), QRectF(10, 20, 800, 1000)), QRectF(10, 20, 800, 400));
        QCOMPARE(proposedPictureName(QStringLiteral("/data/well3.su"), QStringLiteral("_Young.wmf")),
                 QStringLiteral("/data/well3_Young.wmf"));
        // A name too short to hold a stem gives no proposal.
        QCOMPARE(proposedPictureName(QStringLiteral("ab"), QStringLiteral("_Young.wmf")), QString());
    }

    void exportWritesMetafilesUnderTheChosenNames()
    {
        // The proposed names are the field file's path with its extension replaced by each
        // diagram's suffix, such as "_Young.wmf".
        const QString base = out_->filePath(QStringLiteral("well3"));
        st().Raw_SU_File = base + QStringLiteral(".su");
        st().Data_Folder = out_->path();

        // "Young Poisson": background question, the first name taken, the second cancelled.
        driver_->selectTab(TabYoungPoisson);
        prompts().asked.clear();
        prompts().answers = {Answer::No};
        // One entry per save dialog, in order: the first returns the proposed name, nullopt
        // cancels the second.
        prompts().files = {base + QStringLiteral("_Young.wmf"), std::nullopt};
        c().Command10->click();
        QCOMPARE(prompts().asked,
                 QStringList({msg(QStringLiteral("Do you can have a white background for all plots ?")),
                              "save|Select a Windows Meta File name for Young Modulus WMF|" + base + "_Young.wmf",
                              "save|Select a Windows Meta File name for Poisson WMF|" + base + "_Poisson.wmf"}));
        // The metafile holds a bitmap the size of the chart view it was taken from.
        QCOMPARE(metafilePicture(readAll(base + QStringLiteral("_Young.wmf"))), c().Chart2D2->size());
        QVERIFY(!QFile::exists(base + QStringLiteral("_Poisson.wmf")));

        // "Shear Bulk" never asks about the background; a cancelled first
        // dialog still offers the second; an existing file is replaced.
        driver_->selectTab(TabShearBulk);
        // A three-byte file already stands under the name; metafilePicture would reject it, so a
        // passing check shows it was overwritten.
        QFile old(base + QStringLiteral("_bulk.wmf"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        prompts().asked.clear();
        prompts().files = {std::nullopt, base + QStringLiteral("_bulk.wmf")};
        c().Command31->click();
        QCOMPARE(prompts().asked,
                 QStringList({"save|Select a Windows Meta File name for shear modulus WMF|" + base + "_shear.wmf",
                              "save|Select a Windows Meta File name for Bulk modulus WMK|" + base + "_bulk.wmf"}));
        QCOMPARE(metafilePicture(readAll(base + QStringLiteral("_bulk.wmf"))), c().Chart2D6->size());
        QVERIFY(!QFile::exists(base + QStringLiteral("_shear.wmf")));

        // Without a field file the dialog opens in the data folder.
        st().Raw_SU_File.clear();
        prompts().asked.clear();
        prompts().answers = {Answer::No};
        prompts().files = {std::nullopt, std::nullopt};
        c().Command8->click();
        // Record 0 is the background question; with no field file both dialogs propose the data
        // folder itself.
        QCOMPARE(prompts().asked.value(1), "save|Select a Windows Meta File name for travel time|" + out_->path());
        QCOMPARE(prompts().asked.value(2), "save|Select a Windows Meta File name for depth/velocity graph|" + out_->path());
    }

    void velocityLimitsPickedOnTheChartNumberTheLayers()
    {
        QPushButton* b = c().Command39;
        VelocityLimits& limits = program().velocityLimits();
        // Outside the picking mode a press on the chart neither asks nor stores anything.
        pressAtDepth(30);                                        // off: ignored
        QVERIFY(prompts().asked.isEmpty());

        // Zoom the depth axis so that one pixel holds a few centimetres.
        prompts().inputs = {QStringLiteral("60"), QStringLiteral("20")};
        item("Plot_max")->trigger();
        item("mpd")->trigger();
        prompts().asked.clear();

        b->click();
        QCOMPARE(b->text(), QStringLiteral("Ends picking limits"));
        QVERIFY(limits.picking());
        QCOMPARE(c().window->cursor().shape(), Qt::CrossCursor);

        const QPointF first = pressAtDepth(30.6);
        QVERIFY(qAbs(first.x() - 30.6) < 0.1);
        // The message shows the picked depth cut down to a tenth, for instance 30.6 for a read of
        // 30.63.
        QCOMPARE(prompts().asked.value(0),
                 msg(QStringLiteral("Pick  1  =") + suite::signedNumberText(std::floor(10 * first.x()) / 10)
                     + QStringLiteral(" meter")));
        prompts().asked.clear();
        // 30.85 reads below 31 and so shares the whole metre 30 of the first pick, and 30.3 lies
        // above it; both are refused with one message each.
        QVERIFY(pressAtDepth(30.85).x() < 31);                  // whole part 30: refused
        pressAtDepth(30.3);
        QCOMPARE(prompts().asked, QStringList({msg(QStringLiteral(" Depth limits must be increasing")),
                                               msg(QStringLiteral(" Depth limits must be increasing"))}));
        const QPointF second = pressAtDepth(52);
        QCOMPARE(int(st().Velocity_Limits.size()), 2);
        // Stored depths and times are cut down to hundredths of what the chart read.
        QCOMPARE(st().Velocity_Limits[0].depth, std::floor(100 * first.x()) / 100);
        QCOMPARE(st().Velocity_Limits[0].time, std::floor(100 * first.y()) / 100);
        QCOMPARE(st().Velocity_Limits[1].depth, std::floor(100 * second.x()) / 100);

        // Cancel: the mode ends, the layers stay, the limits are kept.
        const QStringList layersBefore = layerColumn();
        prompts().asked.clear();
        // Cancel answers the confirmation; its message lists one "Depth=... Time=..." line per
        // limit, each closed by the state's line break.
        prompts().answers = {Answer::Cancel};
        b->click();
        QCOMPARE(b->text(), QStringLiteral("Start picking velocity limits"));
        QCOMPARE(layerColumn(), layersBefore);
        QCOMPARE(int(st().Velocity_Limits.size()), 2);
        const QString lb = st().Line_Break;
        const auto line = [&](const VelocityLimit& l) {
            return QStringLiteral("Depth=") + suite::signedNumberText(l.depth) + QStringLiteral("    Time=")
                   + suite::signedNumberText(l.time) + lb;
        };
        QCOMPARE(prompts().asked,
                 QStringList({msg(line(st().Velocity_Limits[0]) + line(st().Velocity_Limits[1]))}));
        pressAtDepth(60);                                        // off again: ignored
        QCOMPARE(int(st().Velocity_Limits.size()), 2);

        // Again, confirmed: depths 10..30 layer 1, 40, 50 layer 2, 60.. layer 3,
        // the table recomputed and the diagrams redrawn. Eleven presses keep ten.
        b->click();
        // Starting the mode again drops the earlier limits.
        QVERIFY(st().Velocity_Limits.empty());
        pressAtDepth(30.6);
        pressAtDepth(52);
        QCOMPARE(int(st().Velocity_Limits.size()), 2);
        prompts().asked.clear();
        prompts().answers = {Answer::Ok};
        b->click();
        QCOMPARE(prompts().asked.size(), 1);                     // the confirmation only
        // Limits at about 30.6 and 52 m put depths 10 to 30 in layer 1, 40 and 50 in layer 2, 60
        // to 100 in layer 3; every layer keeps 0.4 ms per metre, hence 2500 m/s on each row.
        for (int r = 1; r <= 10; ++r)                            // refitted: 0.4 ms per metre throughout
            QCOMPARE(c().grid2->item(r, 5)->text(), QStringLiteral("2500"));
        QCOMPARE(layerColumn(), QStringList({"1", "1", "1", "2", "2", "3", "3", "3", "3", "3"}));
        QCOMPARE(c().SSTab1->currentIndex(), int(TabTimeDepth));

        b->click();
        double tenth = 0;
        // Ten presses at 21, 24.5, ... 52.5 m have ten different, increasing whole metres, so each
        // is accepted.
        for (int k = 0; k < 10; ++k)
            tenth = pressAtDepth(21 + 3.5 * k).x();
        prompts().asked.clear();
        // A press past the tenth limit is dropped without a message and the tenth stays the last.
        pressAtDepth(57);
        QVERIFY(prompts().asked.isEmpty());
        QCOMPARE(int(st().Velocity_Limits.size()), kMaxVelocityLimits);
        QCOMPARE(st().Velocity_Limits.back().depth, std::floor(100 * tenth) / 100);
    }

    void doubleClickCopiesTheChartToTheClipboard()
    {
        QClipboard* clip = QGuiApplication::clipboard();
        for (QChartView* view : {c().Chart2D1, c().Chart2D4}) {
            clip->clear();
            prompts().asked.clear();
            // A double click puts both a bitmap and a metafile of the view's size on the clipboard
            // and says so in a message.
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->viewport()->rect().center());
            const QMimeData* data = clip->mimeData();
            QVERIFY(data && data->hasImage());
            const QImage img = qvariant_cast<QImage>(data->imageData());
            QCOMPARE(img.size(), view->size());
            QCOMPARE(metafilePicture(data->data(QString::fromLatin1(kWmfMimeType))), view->size());
            QCOMPARE(prompts().asked, QStringList({msg(QStringLiteral("You can now paste the graph in your app!"))}));
        }
        // The bulk-modulus chart has no copy.
        driver_->selectTab(TabShearBulk);
        clip->clear();
        prompts().asked.clear();
        // The bulk-modulus view copies nothing and says nothing.
        QTest::mouseDClick(c().Chart2D6->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QVERIFY(!clip->mimeData() || !clip->mimeData()->hasImage());
        QVERIFY(prompts().asked.isEmpty());
    }
};

QTEST_MAIN(TstTlxDiagOpts)
#include "tst_tlx_diagopts.moc"
