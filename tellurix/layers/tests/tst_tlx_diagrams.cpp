// The six depth diagrams drawn from a filled layer table, driven offscreen:
// series read back from the charts, sticky axis ends, guards, clipping and
// limit write-back, selector and menu handlers, tooltips, and rendered
// pictures of the three diagram tabs.

#include "common/NumberText.h"
#include "common/Prompts.h"
#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"
#include "tellurix/layers/Diagrams.h"

#include <QAction>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QValueAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace tlx;
using A = DepthChart::Axis;

namespace {

// One layer-table row as the table holds it after a computation.
struct Row {
    // Builds the controls the Diagrams object needs on a plain widget with seven tabs (the Rig),
    // writes Row records into the layer table as text, and checks what Diagrams draws on its six
    // DepthChart wrappers. Data flows from fixtureRows through fillGrid into grid2, and from
    // there, with the units and plot limits in Program_State, into the charts; expected() rebuilds
    // the (depth, value) pairs a chart should hold, and swapped() turns Qt's inverted series back
    // into that order. Later tests edit single cells with setCell and redraw through the
    // display_diagram, per-diagram and click handlers. Rendering tests show the window and count
    // coloured pixels in grabbed images.
    double depth, tp, ts, vp, vs, poisson, shear, young, bulk;
};

// Ten receivers every 10 m; row 3 has a negative shear modulus, row 5 a
// negative bulk modulus (both as a computation can leave them).
std::vector<Row> fixtureRows()
{
    // Row 1 is depth 10, Tp 8, Ts 16, Vp 2510, Vs 1205, Poisson 0.31, shear 3100, Young 8200, bulk
    // 6100; Ts is always twice Tp.
    std::vector<Row> rows;
    for (int i = 1; i <= 10; ++i) {
        const double tp = 4.0 + 4.0 * i;
        rows.push_back({10.0 * i, tp, 2.0 * tp, 2500.0 + 10 * i, 1200.0 + 5 * i, 0.30 + 0.01 * i,
                        3000.0 + 100 * i, 8000.0 + 200 * i, 6000.0 + 100 * i});
    }
    // Index 2 is the 30 m row and index 4 the 50 m row, the points the clipping checks look at.
    rows[2].shear = -50;
    rows[4].bulk = -800;
    return rows;
}

void fillGrid(QTableWidget* g, const std::vector<Row>& rows)
{
    // clear removes every item, so a shorter row list leaves no stale cells behind.
    g->clear();
    g->setColumnCount(12);
    g->setRowCount(int(rows.size()) + 1);
    // The header order fixes the column numbers used everywhere else: 1 depth, 3 Tp, 4 Ts, 5 Vp, 6
    // Vs, 8 Poisson, 9 shear, 10 Young, 11 bulk.
    const char* headers[] = {"", "Depth", "Layer", "Tp", "Ts", "Vp", "Vs", "Density",
                             "Poisson", "Shear M.", "Young M.", "Bulk M."};
    for (int c = 0; c < 12; ++c)
        g->setItem(0, c, new QTableWidgetItem(QString::fromLatin1(headers[c])));
    auto put = [g](int r, int c, const QString& t) { g->setItem(r, c, new QTableWidgetItem(t)); };
    for (int i = 0; i < int(rows.size()); ++i) {
        const Row& x = rows[size_t(i)];
        const int r = i + 1;
        put(r, 0, QString::number(r));
        put(r, 1, suite::plainNumberText(x.depth));
        // The layer column is filled with the row number, one layer per row.
        put(r, 2, suite::signedNumberText(r));
        put(r, 3, suite::signedNumberText(x.tp));
        put(r, 4, suite::signedNumberText(x.ts));
        put(r, 5, suite::plainNumberText(x.vp));
        put(r, 6, suite::plainNumberText(x.vs));
        put(r, 7, QStringLiteral("2.65"));
        put(r, 8, suite::signedNumberText(x.poisson));
        put(r, 9, suite::signedNumberText(x.shear));
        put(r, 10, suite::signedNumberText(x.young));
        put(r, 11, suite::signedNumberText(x.bulk));
    }
}

// Replaces the item, so a cell can be set even where fillGrid left none.
void setCell(QTableWidget* g, int row, int col, const QString& text)
{
    g->setItem(row, col, new QTableWidgetItem(text));
}

// The main window's controls that the diagrams use, on seven tabs.
struct Rig {
    // Diagrams keeps the state, the controls and the prompts it is given, so these members are
    // declared before it; being destroyed in reverse order, diagrams goes first.
    Program_State state;
    Controls controls;
    suite::ScriptedPrompts prompts;
    QWidget window;
    QTabWidget* tabs = nullptr;
    std::vector<Row> rows = fixtureRows();
    std::unique_ptr<Diagrams> diagrams;

    // A menu bar is only passed when a test needs the background items, which are looked up in it.
    explicit Rig(QMenuBar* menuBar = nullptr)
    {
        controls.menuBar = menuBar;
        // The units keep their leading spaces, giving axis titles such as "depth  m.".
        state.Depth_Unit = QStringLiteral("  m.");
        state.Velocity_Unit = QStringLiteral("  m/s");
        window.resize(1200, 700);
        auto* lay = new QVBoxLayout(&window);
        tabs = new QTabWidget;
        lay->addWidget(tabs);
        const char* captions[] = {"Field data", "P Waves", "S Waves", "Data", "Time depth",
                                  "Young Poisson", "Shear Bulk"};
        // Pages are addressed by the tab constants, so the captions are listed in the order those
        // constants index them.
        QWidget* pages[7];
        for (int i = 0; i < 7; ++i) {
            pages[i] = new QWidget;
            tabs->addTab(pages[i], QString::fromLatin1(captions[i]));
        }
        controls.window = &window;
        controls.SSTab1 = tabs;
        controls.grid2 = new QTableWidget(pages[TabData]);
        controls.grid2->setObjectName("grid2");
        fillGrid(controls.grid2, rows);

        // Each view is parented to its page and added to the row of charts, where the two views of
        // a tab share the width.
        auto chartView = [](QWidget* page, QHBoxLayout* h, const char* name) {
            auto* v = new QChartView(page);
            v->setObjectName(name);
            h->addWidget(v);
            return v;
        };
        auto box = [](QWidget* page, QLayout* l, const char* name, const char* text) {
            auto* e = new QLineEdit(QString::fromLatin1(text), page);
            e->setObjectName(name);
            l->addWidget(e);
            return e;
        };
        {   // "Time depth"
            auto* v = new QVBoxLayout(pages[TabTimeDepth]);
            auto* h = new QHBoxLayout;
            v->addLayout(h, 1);
            controls.Chart2D1 = chartView(pages[TabTimeDepth], h, "Chart2D1");
            controls.Chart2D4 = chartView(pages[TabTimeDepth], h, "Chart2D4");
            auto* row = new QHBoxLayout;
            v->addLayout(row);
            controls.Combo3 = new QComboBox(pages[TabTimeDepth]);
            controls.Combo3->setObjectName("Combo3");
            // Editable, so a typed text that is none of the three items can be tried.
            controls.Combo3->setEditable(true);
            controls.Combo3->addItems({"P+S", "P", "S"});
            controls.Combo3->setCurrentIndex(0);
            row->addWidget(controls.Combo3);
            // The title box starts as a single space, which becomes the charts' header " "; the
            // symbol-size box starts at 5.
            controls.Text10 = box(pages[TabTimeDepth], row, "Text10", " ");
            controls.Text1 = box(pages[TabTimeDepth], row, "Text1", "5");
        }
        {   // "Young Poisson"
            auto* v = new QVBoxLayout(pages[TabYoungPoisson]);
            auto* h = new QHBoxLayout;
            v->addLayout(h, 1);
            controls.Chart2D2 = chartView(pages[TabYoungPoisson], h, "Chart2D2");
            controls.Chart2D3 = chartView(pages[TabYoungPoisson], h, "Chart2D3");
            auto* row = new QHBoxLayout;
            v->addLayout(row);
            // The limit boxes start empty, and the first drawing writes the largest plotted value
            // into each.
            controls.Text12 = box(pages[TabYoungPoisson], row, "Text12", "");
            controls.Text13 = box(pages[TabYoungPoisson], row, "Text13", "");
            controls.Text15 = box(pages[TabYoungPoisson], row, "Text15", "5");
            controls.Command32 = new QPushButton("Re-display", pages[TabYoungPoisson]);
            row->addWidget(controls.Command32);
        }
        {   // "Shear Bulk"
            auto* v = new QVBoxLayout(pages[TabShearBulk]);
            auto* h = new QHBoxLayout;
            v->addLayout(h, 1);
            controls.Chart2D5 = chartView(pages[TabShearBulk], h, "Chart2D5");
            controls.Chart2D6 = chartView(pages[TabShearBulk], h, "Chart2D6");
            auto* row = new QHBoxLayout;
            v->addLayout(row);
            controls.Text11 = box(pages[TabShearBulk], row, "Text11", "");
            controls.Text14 = box(pages[TabShearBulk], row, "Text14", "");
            controls.Text16 = box(pages[TabShearBulk], row, "Text16", "5");
            controls.Command29 = new QPushButton("Re-Display", pages[TabShearBulk]);
            row->addWidget(controls.Command29);
        }
        // Built last, once every control it reads has been assigned.
        diagrams = std::make_unique<Diagrams>(state, controls, prompts);
    }

    DepthChart& chart(int n) { return diagrams->chart(n); }
    QTableWidget* grid() { return controls.grid2; }
};

// The pointer to member picks the column; with a clip function each value passes through it, e.g.
// atLeastZero turns the -50 shear at 30 m into 0.
QList<QPointF> expected(const std::vector<Row>& rows, double Row::*value,
                        double (*clip)(double) = nullptr)
{
    QList<QPointF> out;
    for (const Row& r : rows)
        out << QPointF(r.depth, clip ? clip(r.*value) : r.*value);
    return out;
}

double atLeastZero(double v) { return v < 0 ? 0 : v; }

// The (depth, value) pairs of a Qt line series of an inverted chart.
QList<QPointF> swapped(const QList<QPointF>& qtPoints)
{
    QList<QPointF> out;
    for (const QPointF& p : qtPoints)
        out << QPointF(p.y(), p.x());
    return out;
}

// Both bounds are inclusive, as QRect's right and bottom are.
int countPixels(const QImage& img, const QRect& area, bool (*match)(QRgb))
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += match(img.pixel(x, y)) ? 1 : 0;
    return n;
}
// Wide thresholds let the antialiased edges of lines and symbols count.
bool isBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 80 && qGreen(c) < 80; }
bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }
// An exact match: the grey background is filled with this one colour.
bool isGreyBackground(QRgb c) { return QColor(c) == QColor(236, 233, 216); }

} // namespace

class TstTlxDiagrams : public QObject {
    Q_OBJECT
private slots:
    void seriesHoldTheTableValues();
    void axisEndsAreSticky();
    void largeValueJumpKeepsTheTicksFew();
    void legendsLeaveThePlotItsWidth();
    void barsOfUnevenDepthsTouch();
    void guardKeepsTheChartsUnchanged();
    void limitBoxesClipAndTakeTheMaximum();
    void selectorChoosesTheCurves();
    void travelTimesLeaveOutUnpickedRowsAndScaleSmallTimes();
    void symbolSizeTitleAndUnits();
    void backgroundChoice();
    void plotModelItemsRedrawBothCurves();
    void tooltipsShowDataUnderTheMouse();
    void rendersTheCurvesOnEachTab();
};

void TstTlxDiagrams::seriesHoldTheTableValues()
{
    Rig rig;
    rig.diagrams->display_diagram();

    // Travel times, both curves, read back from the Qt series themselves.
    DepthChart& tt = rig.chart(1);
    QCOMPARE(tt.seriesCount(), 2);
    // Read from the Qt series rather than from the wrapper, so the values really reached the
    // chart.
    QCOMPARE(swapped(tt.lineSeries(1)->points()), expected(rig.rows, &Row::tp));
    QCOMPARE(swapped(tt.lineSeries(2)->points()), expected(rig.rows, &Row::ts));
    QCOMPARE(swapped(tt.symbolSeries(1)->points()), expected(rig.rows, &Row::tp));
    QCOMPARE(tt.lineSeries(1)->name(), QString("P_Waves"));
    QCOMPARE(tt.lineSeries(2)->name(), QString("S_Waves"));
    QCOMPARE(tt.lineSeries(1)->pen().color(), QColor(0, 0, 255));
    QCOMPARE(tt.lineSeries(2)->pen().color(), QColor(255, 0, 0));
    QCOMPARE(tt.symbolSeries(1)->markerShape(), QScatterSeries::MarkerShapeRotatedRectangle);
    QCOMPARE(tt.symbolSeries(2)->markerShape(), QScatterSeries::MarkerShapeTriangle);
    QCOMPARE(tt.axisTitle(A::Depth), QString("depth  m."));
    QCOMPARE(tt.axisTitle(A::Value), QString("times (ms)"));
    QCOMPARE(tt.headerText(), QString(" "));
    QVERIFY(!tt.legendShown());
    QCOMPARE(tt.chart()->title(), QString(" "));
    QCOMPARE(tt.chart()->titleFont().pointSize(), 12);

    // Interval velocities: one bar per row at its depth, P and S overlapping.
    DepthChart& iv = rig.chart(4);
    QCOMPARE(iv.chartType(), DepthChart::Type::Bar);
    QCOMPARE(iv.points(1), expected(rig.rows, &Row::vp));
    QCOMPARE(iv.points(2), expected(rig.rows, &Row::vs));
    QCOMPARE(iv.axisTitle(A::Depth), QString("Depth  m."));
    QCOMPARE(iv.axisTitle(A::Value), QString("Velocity   m/s"));
    QVERIFY(iv.barSeries(1) && iv.barSeries(2));
    QCOMPARE(iv.chart()->series().size(), 2);
    // Each bar is four corners in the area series' upper line. With 10 m spacing a bar spans 5 m
    // either side, e.g. the 30 m row covers 25 to 35 m.
    const QList<QPointF> outline = iv.barSeries(1)->upperSeries()->points();
    QCOMPARE(outline.size(), 4 * int(rig.rows.size()));
    for (const Row& r : rig.rows) {       // the bar of each row spans its 10 m band
        QVERIFY2(outline.contains(QPointF(r.vp, r.depth - 5)), qPrintable(QString::number(r.depth)));
        QVERIFY(outline.contains(QPointF(r.vp, r.depth + 5)));
    }
    QCOMPARE(iv.barSeries(1)->brush().color(), QColor(0, 0, 255));
    QCOMPARE(iv.barSeries(2)->brush().color(), QColor(255, 0, 0));

    // Elastic quantities: every row, clipped as each diagram says.
    QCOMPARE(swapped(rig.chart(2).lineSeries(1)->points()), expected(rig.rows, &Row::young, atLeastZero));
    QCOMPARE(swapped(rig.chart(3).lineSeries(1)->points()), expected(rig.rows, &Row::poisson, atLeastZero));
    QCOMPARE(swapped(rig.chart(5).lineSeries(1)->points()), expected(rig.rows, &Row::shear, atLeastZero));
    QCOMPARE(swapped(rig.chart(6).lineSeries(1)->points()), expected(rig.rows, &Row::bulk));
    // The bulk diagram keeps -800 at 50 m while the shear diagram draws the -50 at 30 m as 0.
    QCOMPARE(rig.chart(6).points(1).at(4), QPointF(50, -800));   // bulk keeps negatives
    QCOMPARE(rig.chart(5).points(1).at(2), QPointF(30, 0));      // shear raises them to 0

    // Header, curve colour and legend of each elastic diagram; the header strings are compared
    // exactly, trailing space included.
    const struct { int n; const char* header; QColor colour; bool legend; } looks[] = {
        {2, "Young modulus ", QColor(0, 0, 255), true},  {3, "Poisson Modulus", QColor(255, 0, 0), false},
        {5, "Shear Modulus", QColor(255, 0, 0), true},   {6, "Bulk Modulus", QColor(0, 0, 255), false}};
    for (const auto& l : looks) {
        DepthChart& c = rig.chart(l.n);
        QCOMPARE(c.headerText(), QString(l.header));
        QCOMPARE(c.lineSeries(1)->pen().color(), l.colour);
        QCOMPARE(c.legendShown(), l.legend);
        QCOMPARE(c.axisTitle(A::Depth), QString("depth  m."));
        QVERIFY(c.chart()->axes(Qt::Vertical).first()->isReverse());   // depth grows downward
    }
}

void TstTlxDiagrams::axisEndsAreSticky()
{
    Rig rig;
    rig.diagrams->display_diagram();
    // Before any limit the depth axes are scaled to the data (10..100 m).
    for (int n : {1, 2, 3, 4, 5, 6}) {
        // The data run from 10 to 100 m, so an automatic scale covers them with some margin below
        // 150.
        QVERIFY(rig.chart(n).axisRange(A::Depth).min <= 10);
        QVERIFY(rig.chart(n).axisRange(A::Depth).max >= 100);
        QVERIFY(rig.chart(n).axisRange(A::Depth).max < 150);
    }
    const double autoVelocityMax = rig.chart(4).axisRange(A::Value).max;
    QVERIFY(autoVelocityMax >= 2600 && autoVelocityMax < 4000);

    // Limits set directly in the state take effect at the next drawing; the bulk chart keeps its
    // automatic scale.
    rig.state.Max_Plot_Depth = 150.0;
    rig.state.Max_Plot_Velocity = 4000;
    rig.diagrams->display_diagram();
    for (int n : {1, 2, 3, 4, 5})
        QCOMPARE(rig.chart(n).axisRange(A::Depth).max, 150.0);
    QVERIFY(rig.chart(6).axisRange(A::Depth).max < 150);           // bulk ignores the limits
    QCOMPARE(rig.chart(4).axisRange(A::Value).max, 4000.0);

    // Setting the limits back to 0 leaves the ends where they were.
    rig.state.Max_Plot_Depth = 0.0;
    rig.state.Max_Plot_Velocity = 0;
    rig.diagrams->display_diagram();
    for (int n : {1, 2, 3, 4, 5})
        QCOMPARE(rig.chart(n).axisRange(A::Depth).max, 150.0);
    QCOMPARE(rig.chart(4).axisRange(A::Value).max, 4000.0);

    // A negative minimum is applied to the travel-time and moduli diagrams only.
    rig.state.Min_Plot_Depth = -20.0;
    rig.diagrams->display_diagram();
    for (int n : {1, 2, 3, 5})
        QCOMPARE(rig.chart(n).axisRange(A::Depth).min, -20.0);
    QVERIFY(rig.chart(4).axisRange(A::Depth).min > -20);
    QVERIFY(rig.chart(6).axisRange(A::Depth).min > -20);

    // A negative maximum is not applied to the interval velocities.
    Rig fresh;
    fresh.state.Max_Plot_Depth = -5.0;
    fresh.diagrams->display_diagram();
    QCOMPARE(fresh.chart(1).axisRange(A::Depth).max, -5.0);
    QVERIFY(fresh.chart(1).axisRange(A::Depth).min < -5.0);
    QVERIFY(fresh.chart(4).axisRange(A::Depth).max >= 100);
}

// Moduli that grow from below 1 to 50000 between two drawings (a first pick
// that gives moduli): at no moment may an axis hold the new range with the
// tick interval of the old one, since the chart lays out one item per tick
// the moment its range changes.
void TstTlxDiagrams::largeValueJumpKeepsTheTicksFew()
{
    Rig rig;
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    rig.tabs->setCurrentIndex(TabYoungPoisson);
    // Young's moduli of 0.1 to 1.0 give an axis that ends at most at 1.5.
    for (int r = 1; r <= int(rig.rows.size()); ++r)
        setCell(rig.grid(), r, 10, suite::signedNumberText(0.1 * r));
    rig.diagrams->Diagram_Young();
    QApplication::processEvents();
    QVERIFY(rig.chart(2).axisRange(A::Value).max <= 1.5);

    // Every axis change is watched: the ticks the chart would lay out then.
    double mostTicks = 0;
    const auto axes = rig.chart(2).chart()->axes();
    QCOMPARE(axes.size(), 2);
    for (QAbstractAxis* a : axes) {
        auto* v = qobject_cast<QValueAxis*>(a);
        QVERIFY(v);
        auto count = [v, &mostTicks] {
            const double ticks = v->tickType() == QValueAxis::TicksDynamic
                                     ? (v->max() - v->min()) / v->tickInterval()
                                     : double(v->tickCount());
            mostTicks = std::max(mostTicks, ticks);
        };
        connect(v, &QValueAxis::rangeChanged, this, count);
        connect(v, &QValueAxis::tickIntervalChanged, this, count);
        connect(v, &QValueAxis::tickTypeChanged, this, count);
        connect(v, &QValueAxis::tickCountChanged, this, count);
    }
    // Row 1 stays at 1 and the others go to 10000 through 50000.
    for (int r = 1; r <= int(rig.rows.size()); ++r)
        setCell(rig.grid(), r, 10, suite::signedNumberText(r == 1 ? 1 : 5000.0 * r));
    // The first drawing wrote 1 into the Young limit box; left there, it would clip the new values
    // at 1 instead of rescaling.
    rig.controls.Text12->clear();   // the limit written back by the first drawing
    QElapsedTimer clock;
    clock.start();
    rig.diagrams->Diagram_Young();
    QApplication::processEvents();
    const QImage shown = rig.controls.Chart2D2->grab().toImage();
    // The elapsed time is only printed; no check depends on it.
    qInfo("moduli of 1 to 50000 drawn in %lld ms", qlonglong(clock.elapsed()));
    QVERIFY(rig.chart(2).axisRange(A::Value).max >= 50000);
    QVERIFY(rig.chart(2).axisRange(A::Value).max < 100000);
    QVERIFY2(mostTicks > 0 && mostTicks <= kMaxTicks, qPrintable(QString::number(mostTicks)));
    QVERIFY(!shown.isNull());
}

// The Young's and shear diagrams show a legend; at the width a chart has in
// the smallest main window and in a wide one, the plot keeps most of the
// chart's width and the legend shows its whole name.
void TstTlxDiagrams::legendsLeaveThePlotItsWidth()
{
    // 620 is the width a chart gets in the smallest main window, 1200 a wide one.
    for (const int width : {620, 1200}) {
        Rig rig;
        rig.window.resize(width, 600);
        rig.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        for (const int tab : {int(TabYoungPoisson), int(TabShearBulk)}) {
            rig.tabs->setCurrentIndex(tab);
            rig.diagrams->display_diagram();
            QApplication::processEvents();
            const int n = tab == TabYoungPoisson ? 2 : 5;
            QChart* chart = rig.chart(n).chart();
            QVERIFY(rig.chart(n).legendShown());
            // Grabbing forces the layout, without which the plot area and legend geometry are not
            // final.
            rig.chart(n).view()->grab();   // lays the chart out
            QApplication::processEvents();
            const double plot = chart->plotArea().width();
            const double whole = chart->size().width();
            QVERIFY2(plot > 0.55 * whole, qPrintable(QStringLiteral("chart %1 at %2: plot %3 of %4")
                                                       .arg(n).arg(width).arg(plot).arg(whole)));
            const QRectF legend = chart->legend()->geometry();
            QVERIFY2(chart->rect().contains(legend), qPrintable(QStringLiteral("legend of chart %1").arg(n)));
            const auto markers = chart->legend()->markers();
            QVERIFY(!markers.isEmpty());
            const QString name = rig.chart(n).headerText().trimmed();
            // The header's name, trimmed, must fit in the legend's width in the legend's own font.
            QVERIFY(legend.width() >= QFontMetricsF(chart->legend()->font()).horizontalAdvance(name));
        }
    }
}

// Shot-to-receiver distances are unevenly spaced: each bar reaches half way
// to its neighbours, so the log has no gaps and no overlaps.
void TstTlxDiagrams::barsOfUnevenDepthsTouch()
{
    Rig rig;
    // Uneven gaps between receivers: 1.48 m at the top, growing to 2.45 m at the bottom.
    const double depths[] = {5.59, 7.07, 9.01, 11.18, 13.46, 15.81, 18.2, 20.62, 23.05, 25.5};
    for (int r = 1; r <= 10; ++r)
        setCell(rig.grid(), r, 1, suite::plainNumberText(depths[r - 1]));
    rig.diagrams->Diagram_Tranche();
    const QList<QPointF> outline = rig.chart(4).barSeries(1)->upperSeries()->points();
    QCOMPARE(outline.size(), 40);
    for (int i = 0; i < 10; ++i) {
        // Corners 0 and 2 of each four-point bar are its top and bottom; each top must equal the
        // previous bar's bottom, half way between the two depths.
        const double top = outline[4 * i].y(), bottom = outline[4 * i + 2].y();
        QVERIFY(top < depths[i] && depths[i] < bottom);
        if (i > 0)
            QVERIFY(qFuzzyCompare(top, outline[4 * (i - 1) + 2].y()));
    }
    // The first bar reaches up half the first gap: 5.59 - (7.07 - 5.59) / 2 = 4.85.
    QVERIFY(qFuzzyCompare(outline[0].y(), depths[0] - (depths[1] - depths[0]) / 2));
}

void TstTlxDiagrams::guardKeepsTheChartsUnchanged()
{
    Rig rig;
    rig.diagrams->display_diagram();
    QList<QPointF> before[7];
    for (int n = 2; n <= 6; ++n)
        before[n] = rig.chart(n).points(1);

    // Row 2 loses its P pick; everything else changes too.
    setCell(rig.grid(), 2, 3, "");
    for (int r = 1; r <= 10; ++r)
        for (int c : {5, 6, 8, 9, 10, 11})
            setCell(rig.grid(), r, c, " 1");
    rig.diagrams->display_diagram();
    for (int n = 2; n <= 6; ++n)
        QCOMPARE(rig.chart(n).points(1), before[n]);
    // The S bars also keep the original Vs values, not the " 1" now in column 6.
    QCOMPARE(rig.chart(4).points(2), expected(rig.rows, &Row::vs));
    // The travel-time diagram has no such guard: row 2 leaves both curves.
    QCOMPARE(rig.chart(1).pointCount(1), 9);

    // A one-row table has no second row: nothing is drawn either.
    Rig one;
    // A one-row table has no second row, so charts 2 to 6 draw no series, while the travel-time
    // chart shows its single point.
    one.rows.resize(1);
    fillGrid(one.grid(), one.rows);
    one.diagrams->display_diagram();
    for (int n = 2; n <= 6; ++n)
        QCOMPARE(one.chart(n).seriesCount(), 0);
    QCOMPARE(one.chart(1).points(1), expected(one.rows, &Row::tp));
}

void TstTlxDiagrams::limitBoxesClipAndTakeTheMaximum()
{
    Rig rig;
    rig.diagrams->display_diagram();
    // Empty boxes take the largest plotted value.
    QCOMPARE(rig.controls.Text12->text(), QString("10000"));      // Young, row 10
    QCOMPARE(rig.controls.Text13->text(), QString("0.4"));        // Poisson
    QCOMPARE(rig.controls.Text11->text(), QString("4000"));       // shear
    QCOMPARE(rig.controls.Text14->text(), QString("7000"));       // bulk
    const QList<QPointF> young = rig.chart(2).points(1);
    rig.diagrams->display_diagram();
    QCOMPARE(rig.chart(2).points(1), young);                        // a second drawing, same picture

    // A larger value plots at the old maximum until the box is cleared.
    setCell(rig.grid(), 4, 10, " 15000");
    rig.diagrams->Command32_Click();
    QCOMPARE(rig.chart(2).points(1).at(3), QPointF(40, 10000));
    rig.controls.Text12->clear();
    rig.diagrams->Command32_Click();
    QCOMPARE(rig.chart(2).points(1).at(3), QPointF(40, 15000));
    QCOMPARE(rig.controls.Text12->text(), QString("15000"));

    // Bulk limit 500: -800 plots at -500 and 6000 and up at 500.
    rig.controls.Text14->setText("500");
    setCell(rig.grid(), 1, 11, " 650");
    rig.diagrams->Command29_Click();
    QCOMPARE(rig.chart(6).points(1).at(0), QPointF(10, 500));
    QCOMPARE(rig.chart(6).points(1).at(4), QPointF(50, -500));
    QCOMPARE(rig.controls.Text14->text(), QString("500"));

    // Negative limits: Young ignores one, shear plots everything at 0,
    // bulk plots everything at the limit's opposite.
    rig.controls.Text12->setText("-5");
    rig.controls.Text11->setText("-5");
    rig.controls.Text14->setText("-5");
    rig.diagrams->display_diagram();
    QCOMPARE(rig.chart(2).points(1).at(3), QPointF(40, 15000));
    for (const QPointF& p : rig.chart(5).points(1))
        QCOMPARE(p.y(), 0.0);
    for (const QPointF& p : rig.chart(6).points(1))
        QCOMPARE(p.y(), 5.0);
    QCOMPARE(rig.controls.Text11->text(), QString("-5"));          // a limit is never rewritten

    // Nothing above 0 leaves the box empty.
    for (int r = 1; r <= 10; ++r)
        setCell(rig.grid(), r, 9, "-3");
    rig.controls.Text11->setText("0");
    rig.diagrams->Diagram_Shear();
    QCOMPARE(rig.controls.Text11->text(), QString());
}

void TstTlxDiagrams::selectorChoosesTheCurves()
{
    Rig rig;
    rig.diagrams->display_diagram();
    QCOMPARE(rig.chart(1).seriesCount(), 2);

    // Index 2 is "S"; the click redraws the travel times and the interval velocities with that
    // curve only.
    rig.controls.Combo3->setCurrentIndex(2);                        // "S"
    rig.diagrams->Combo3_Click();
    DepthChart& tt = rig.chart(1);
    QCOMPARE(tt.seriesCount(), 1);
    // The single curve is two Qt series, its line and its symbols.
    QCOMPARE(tt.chart()->series().size(), 2);                       // one line, its symbols
    QCOMPARE(tt.lineSeries(1)->name(), QString("S_Waves"));
    QCOMPARE(tt.lineSeries(1)->pen().color(), QColor(255, 0, 0));
    QCOMPARE(tt.points(1), expected(rig.rows, &Row::ts));
    DepthChart& iv = rig.chart(4);
    QCOMPARE(iv.seriesCount(), 1);
    // The P bars are removed from the Qt chart, not just hidden.
    QCOMPARE(iv.chart()->series().size(), 1);                       // no trace of the P bars
    QCOMPARE(iv.points(1), expected(rig.rows, &Row::vs));
    QCOMPARE(iv.barSeries(1)->brush().color(), QColor(255, 0, 0));

    // "P" survives a redraw of all diagrams (a new pick).
    rig.controls.Combo3->setCurrentIndex(1);
    rig.diagrams->display_diagram();
    QCOMPARE(tt.seriesCount(), 1);
    QCOMPARE(tt.lineSeries(1)->name(), QString("P_Waves"));
    QCOMPARE(tt.points(1), expected(rig.rows, &Row::tp));
    QCOMPARE(iv.points(1), expected(rig.rows, &Row::vp));

    // A typed text: the selector's click does nothing, a redraw shows both.
    rig.controls.Combo3->setEditText("PS");
    setCell(rig.grid(), 1, 3, " 7");
    rig.diagrams->Combo3_Click();
    QCOMPARE(tt.seriesCount(), 1);
    QCOMPARE(tt.points(1).at(0), QPointF(10, 8));
    rig.diagrams->display_diagram();
    QCOMPARE(tt.seriesCount(), 2);
    QCOMPARE(tt.points(1).at(0), QPointF(10, 7));
}

void TstTlxDiagrams::travelTimesLeaveOutUnpickedRowsAndScaleSmallTimes()
{
    Rig rig;
    rig.rows.resize(4);
    fillGrid(rig.grid(), rig.rows);
    rig.diagrams->display_diagram();
    QCOMPARE(rig.chart(1).pointCount(1), 4);

    // Picks on rows 1, 2 and 4 only: three points, no stale fourth one.
    setCell(rig.grid(), 3, 3, " 0");
    rig.diagrams->Display_Dromo_P();
    QCOMPARE(rig.chart(1).lineSeries(1)->points().size(), 3);
    QCOMPARE(rig.chart(1).points(1),
             (QList<QPointF>{{10, rig.rows[0].tp}, {20, rig.rows[1].tp}, {40, rig.rows[3].tp}}));

    // A first kept time of 0.8 ms multiplies every time by ten.
    setCell(rig.grid(), 1, 3, " .8");
    rig.diagrams->Display_Dromo_P();
    QCOMPARE(rig.chart(1).axisTitle(A::Value), QString("times (ms X 10)"));
    QCOMPARE(rig.chart(1).points(1),
             (QList<QPointF>{{10, 8}, {20, rig.rows[1].tp * 10}, {40, rig.rows[3].tp * 10}}));
    // The S times start at 16 ms, so the S drawing goes back to the plain title.
    rig.diagrams->Display_Dromo_S();
    QCOMPARE(rig.chart(1).axisTitle(A::Value), QString("times (ms)"));
}

void TstTlxDiagrams::symbolSizeTitleAndUnits()
{
    Rig rig;
    // An empty size box gives size 0 and hides the symbols; an empty title box gives an empty
    // header rather than " ".
    rig.controls.Text1->setText("");
    rig.controls.Text10->setText("");
    rig.controls.Text15->setText("2.5");
    rig.diagrams->display_diagram();
    QCOMPARE(rig.chart(1).seriesStyle(1).symbolSize, 0);
    QVERIFY(!rig.chart(1).symbolSeries(1)->isVisible());
    QCOMPARE(rig.chart(1).headerText(), QString());
    QCOMPARE(rig.chart(4).headerText(), QString());
    // "2.5" gives size 2 on both Young and Poisson charts; the shear-bulk box keeps its default 5.
    QCOMPARE(rig.chart(2).seriesStyle(1).symbolSize, 2);
    QCOMPARE(rig.chart(3).seriesStyle(1).symbolSize, 2);
    QCOMPARE(rig.chart(5).seriesStyle(1).symbolSize, 5);
    QVERIFY(rig.chart(5).symbolSeries(1)->isVisible());

    rig.controls.Text10->setText("Well 3");
    rig.state.Depth_Unit = QStringLiteral("  feet");
    rig.state.Velocity_Unit = QStringLiteral(" f/s");
    rig.diagrams->display_diagram();
    QCOMPARE(rig.chart(1).headerText(), QString("Well 3"));
    QCOMPARE(rig.chart(4).headerText(), QString("Well 3"));
    QCOMPARE(rig.chart(1).axisTitle(A::Depth), QString("depth  feet"));
    QCOMPARE(rig.chart(4).axisTitle(A::Value), QString("Velocity  f/s"));
    QCOMPARE(rig.chart(6).axisTitle(A::Depth), QString("depth  feet"));
    // Unit changes rename the axes only; the plotted velocities are the table's numbers.
    QCOMPARE(rig.chart(4).points(1), expected(rig.rows, &Row::vp));   // values not converted
}

void TstTlxDiagrams::backgroundChoice()
{
    // The items are found in the menu bar by their names.
    QMenuBar bar;
    QMenu* colour = bar.addMenu("Configuration")->addMenu("Background color");
    QAction& white = *colour->addAction("White");
    QAction& grey = *colour->addAction("Grey");
    // The Rig finds the two items through these object names in the menu bar it is given.
    white.setObjectName("bk_white");
    grey.setObjectName("Bk_Grey");
    Rig rig(&bar);
    // The grey item is checked as soon as Diagrams is built.
    QVERIFY(grey.isChecked() && !white.isChecked());

    rig.diagrams->display_diagram();
    for (int n = 1; n <= 6; ++n)
        QCOMPARE(rig.chart(n).chart()->backgroundBrush().color(), QColor(236, 233, 216));

    // No to the question keeps the grey item checked and the grey fill.
    rig.prompts.answers = {suite::Answer::No};
    rig.diagrams->Back_Color_Choice();
    QCOMPARE(rig.prompts.asked,
             QStringList{"message|Tellurix 5.1|Do you can have a white background for all plots ?"});
    QVERIFY(grey.isChecked());
    QCOMPARE(rig.chart(1).chart()->backgroundBrush().color(), QColor(236, 233, 216));

    // Yes checks White, unchecks Grey and repaints all six charts white.
    rig.prompts.answers = {suite::Answer::Yes};
    rig.diagrams->Back_Color_Choice();
    QVERIFY(white.isChecked() && !grey.isChecked());
    for (int n = 1; n <= 6; ++n)
        QCOMPARE(rig.chart(n).chart()->backgroundBrush().color(), QColor(255, 255, 255));

    rig.prompts.asked.clear();
    // When white is already chosen the choice returns without asking.
    rig.diagrams->Back_Color_Choice();                              // white already: no question
    QVERIFY(rig.prompts.asked.isEmpty());

    // Triggering the grey item repaints the charts grey, down to chart 6.
    grey.trigger();                                                 // the menu item
    QVERIFY(grey.isChecked() && !white.isChecked());
    QCOMPARE(rig.chart(6).chart()->backgroundBrush().color(), QColor(236, 233, 216));
}

void TstTlxDiagrams::plotModelItemsRedrawBothCurves()
{
    Rig rig;
    QAction white("White"), grey("Grey"), line("Line plot"), surface("Surface plot");
    // The four actions are handed to Diagrams directly, without a menu bar.
    rig.diagrams->setMenuItems(&white, &grey, &line, &surface);
    rig.controls.Combo3->setCurrentIndex(1);                        // "P"
    rig.diagrams->display_diagram();
    QCOMPARE(rig.chart(1).seriesCount(), 1);

    // Triggering the same item again leaves it checked instead of toggling it off.
    for (int i = 0; i < 2; ++i) {                                   // twice: stays checked
        line.trigger();
        QVERIFY(line.isChecked() && !surface.isChecked());
    }
    // Both plot-model items draw both travel-time curves even with "P" selected, and the same bar
    // chart of velocities.
    QCOMPARE(rig.chart(1).seriesCount(), 2);                        // both curves, whatever the selector
    QCOMPARE(rig.chart(4).chartType(), DepthChart::Type::Bar);      // same bar chart as "Surface plot"
    QCOMPARE(rig.chart(4).points(1), expected(rig.rows, &Row::vp));

    // A later full redraw goes back to the selector's single curve.
    rig.diagrams->display_diagram();
    QCOMPARE(rig.chart(1).seriesCount(), 1);
    surface.trigger();
    QVERIFY(surface.isChecked() && !line.isChecked());
    QCOMPARE(rig.chart(1).seriesCount(), 2);
}

void TstTlxDiagrams::tooltipsShowDataUnderTheMouse()
{
    Rig rig;
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    rig.tabs->setCurrentIndex(TabTimeDepth);
    // Draws the diagrams of the tab now shown, so the charts have points and a layout to map
    // pixels on.
    rig.diagrams->showDiagramTab(TabTimeDepth);
    QCoreApplication::processEvents();

    DepthChart& tt = rig.chart(1);
    // The pixel of a series point agrees with Qt's own mapping, and maps back.
    const QPointF qtPos = tt.chart()->mapToPosition(tt.lineSeries(1)->at(4), tt.lineSeries(1));
    const QPoint viaQt = tt.view()->mapFromScene(tt.chart()->mapToScene(qtPos));
    const QPoint mine = *tt.dataToPixel(rig.rows[4].depth, rig.rows[4].tp);
    QVERIFY2((viaQt - mine).manhattanLength() <= 2,
             qPrintable(QString("%1,%2 vs %3,%4").arg(viaQt.x()).arg(viaQt.y()).arg(mine.x()).arg(mine.y())));

    // A real mouse move over the chart sets the tooltip.
    const QPoint p = *tt.dataToPixel(50.5, 30.5);
    QMouseEvent move(QEvent::MouseMove, QPointF(p), tt.view()->viewport()->mapToGlobal(QPointF(p)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tt.view()->viewport(), &move);
    QCOMPARE(tt.toolTip(), QString(" 50  m.   30 ms"));
    QCOMPARE(tt.view()->toolTip(), tt.toolTip());

    DepthChart& iv = rig.chart(4);
    const QPoint q = *iv.dataToPixel(62.5, 1520.5);
    QMouseEvent move2(QEvent::MouseMove, QPointF(q), iv.view()->viewport()->mapToGlobal(QPointF(q)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(iv.view()->viewport(), &move2);
    // The velocity axis spans thousands of m/s, so one pixel is worth several of them; the tooltip
    // is checked against the floored data at the pixel actually hit.
    const auto d = iv.pixelToData(q);
    QVERIFY(d && std::abs(d->x() - 62.5) < 0.5 && std::abs(d->y() - 1520.5) < 15);
    QCOMPARE(iv.toolTip(), suite::signedNumberText(std::floor(d->x())) + "  m.  "
                               + suite::signedNumberText(std::floor(d->y())) + "  m/s");
    QVERIFY(iv.toolTip().startsWith(" 62  m.   15"));
}

void TstTlxDiagrams::rendersTheCurvesOnEachTab()
{
    Rig rig;
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));

    // Before anything is computed (row 2 without a P time) the moduli charts stay empty.
    setCell(rig.grid(), 2, 3, " 0");
    rig.tabs->setCurrentIndex(TabYoungPoisson);
    rig.diagrams->showDiagramTab(TabYoungPoisson);
    QCoreApplication::processEvents();
    {
        const QImage img = rig.controls.Chart2D2->grab().toImage();
        QCOMPARE(countPixels(img, img.rect(), isBlue), 0);
    }
    // Refilling restores row 2 before the tabs are drawn.
    fillGrid(rig.grid(), rig.rows);

    struct Expect { int tab; QChartView* left; QChartView* right;
                    bool leftBlue, leftRed, rightBlue, rightRed; };
    // Expected colours: both tabs' charts of the time-depth tab show blue P and red S; Young is
    // blue and Poisson red; shear is red and bulk blue.
    const Expect expects[] = {
        {TabTimeDepth, rig.controls.Chart2D1, rig.controls.Chart2D4, true, true, true, true},
        {TabYoungPoisson, rig.controls.Chart2D2, rig.controls.Chart2D3, true, false, false, true},
        {TabShearBulk, rig.controls.Chart2D5, rig.controls.Chart2D6, false, true, true, false},
    };
    for (const Expect& e : expects) {
        rig.tabs->setCurrentIndex(e.tab);
        rig.diagrams->showDiagramTab(e.tab);
        QCoreApplication::processEvents();
        QVERIFY(e.left->isVisible() && e.right->isVisible());
        const QImage page = rig.tabs->widget(e.tab)->grab().toImage();
        const QRect left(e.left->geometry()), right(e.right->geometry());
        const QString tag = rig.tabs->tabText(e.tab);
        auto check = [&](const QRect& r, bool blue, bool red, const char* side) {
            const int nb = countPixels(page, r, isBlue), nr = countPixels(page, r, isRed);
            const QString msg = QString("%1 %2: blue %3 red %4").arg(tag, side).arg(nb).arg(nr);
            // An expected colour needs more than 150 pixels and an unexpected one none; over a
            // third of each view must be the grey background.
            QVERIFY2(blue ? nb > 150 : nb == 0, qPrintable(msg));
            QVERIFY2(red ? nr > 150 : nr == 0, qPrintable(msg));
            QVERIFY2(countPixels(page, r, isGreyBackground) > r.width() * r.height() / 3, qPrintable(msg));
        };
        check(left, e.leftBlue, e.leftRed, "left");
        check(right, e.rightBlue, e.rightRed, "right");
    }

    // The velocity log is filled: most of the plot area's P side is blue.
    const QImage bars = rig.controls.Chart2D4->grab().toImage();
    const QRectF plot = rig.chart(4).chart()->plotArea();
    // The bars are filled areas, so blue and red together cover more than a third of the plot
    // area.
    QVERIFY(countPixels(bars, plot.toRect(), isBlue) + countPixels(bars, plot.toRect(), isRed)
            > plot.width() * plot.height() / 3);
}

QTEST_MAIN(TstTlxDiagrams)
#include "tst_tlx_diagrams.moc"
