/*
 * Owns six DepthChart objects, one per chart view in Controls, and draws them from a DiagramTable
 * read from the layer grid or from a source the program sets. display_diagram reads the table once
 * and keeps it in readOnce_, so every drawing's table() call gets the same rows, then runs all six
 * drawings with each one shielded from the others' exceptions. The travel-time chart (1) and the
 * bar chart of velocities (4) follow the P, S or P+S choice in Combo3. Charts 2, 3, 5 and 6 share
 * drawModulus, with their differences held in a ModulusLook. The background and line/surface
 * choices live in flags mirrored on checkable menu actions when those exist.
 */
#include "tellurix/layers/Diagrams.h"

#include "common/NumberText.h"
#include "common/Prompts.h"
#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"

#include <QAction>
#include <QChartView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

namespace tlx {

namespace {

// P curves are drawn in blue and S curves in red; the grey and white colours serve as the two
// chart backgrounds.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGrey(236, 233, 216);
const QColor kWhite(255, 255, 255);

// Point sizes and DepthChart style codes passed straight through to the charts.
constexpr int kHeaderPoints = 12;
constexpr int kAxisPoints = 9;
constexpr int kLegendPlacement = 32;
constexpr int kLinePattern = 2;
constexpr int kShapeP = 4;
constexpr int kShapeS = 3;

// A missing box reads as empty text, which the callers treat like an empty entry.
QString textOf(const QLineEdit* box) { return box ? box->text() : QString(); }

// Line and symbol share one colour, and every series gets the same line pattern.
SeriesStyle styleOf(const QColor& colour, int shape, int size)
{
    SeriesStyle s;
    s.lineColor = colour;
    s.symbolColor = colour;
    s.symbolShape = shape;
    s.symbolSize = size;
    s.linePattern = kLinePattern;
    return s;
}

// What differs between the four diagrams of the elastic quantities.
struct ModulusLook {
    int chart;                         // Chart2D<n>
    const char* header;
    // Pointers to Controls members, so the box is looked up in the current Controls each time a
    // chart is drawn.
    QLineEdit* Controls::*limitBox;
    QLineEdit* Controls::*sizeBox;
    QColor colour;
    int shape;
    bool legend;                       // legend flag set by the drawing
    bool depthLimits;                  // plot depth limits applied
};

// Young and Poisson share the Text15 size box, and Shear and Bulk share Text16; each quantity has
// a limit box of its own.
ModulusLook lookOf(Quantity q)
{
    switch (q) {
    case Quantity::Young:
        return {2, "Young modulus ", &Controls::Text12, &Controls::Text15, kBlue, kShapeP, true, true};
    case Quantity::Poisson:
        return {3, "Poisson Modulus", &Controls::Text13, &Controls::Text15, kRed, kShapeS, false, true};
    case Quantity::Shear:
        return {5, "Shear Modulus", &Controls::Text11, &Controls::Text16, kRed, kShapeS, true, true};
    case Quantity::Bulk:
        break;
    }
    // Bulk, and any value outside the listed cases, gets chart 6 with no legend and no depth
    // limits.
    return {6, "Bulk Modulus", &Controls::Text14, &Controls::Text16, kBlue, kShapeP, false, false};
}

} // namespace

Diagrams::Diagrams(Program_State& state, Controls& controls, suite::Prompts& prompts, QObject* parent)
    : QObject(parent), state_(state), controls_(controls), prompts_(prompts)
{
    // Chart n wraps Chart2D<n>, so chart(1) to chart(6) match the form's numbering.
    QChartView* views[6] = {controls.Chart2D1, controls.Chart2D2, controls.Chart2D3,
                            controls.Chart2D4, controls.Chart2D5, controls.Chart2D6};
    for (int i = 0; i < 6; ++i)
        charts_[size_t(i)] = std::make_unique<DepthChart>(views[i], this);

    // activated fires only on a user's choice, not when code changes the selection.
    if (controls.Combo3)
        connect(controls.Combo3, &QComboBox::activated, this, [this](int) { Combo3_Click(); });
    if (controls.Command32)
        connect(controls.Command32, &QPushButton::clicked, this, &Diagrams::Command32_Click);
    if (controls.Command29)
        connect(controls.Command29, &QPushButton::clicked, this, &Diagrams::Command29_Click);
    // Only the travel-time and velocity charts show data tooltips while the mouse moves over them.
    connect(&chart(1), &DepthChart::mouseMoved, this, &Diagrams::Chart2D1_ShowTip);
    connect(&chart(4), &DepthChart::mouseMoved, this, &Diagrams::Chart2D4_ShowTip);

    // The menu items, when the menu bar already holds them under their names.
    if (controls.menuBar) {
        QAction *white = controls.menuItem("bk_white"), *grey = controls.menuItem("Bk_Grey");
        QAction *line = controls.menuItem("LPlot"), *surface = controls.menuItem("SPlot");
        // setMenuItems is called only when at least one action was found, so a menu without them
        // leaves the plain flags in charge.
        if (white || grey || line || surface)
            setMenuItems(white, grey, line, surface);
    }
}

Diagrams::~Diagrams() = default;

void Diagrams::setTableSource(std::function<DiagramTable()> source) { source_ = std::move(source); }

// While display_diagram runs, every drawing gets the rows read at its start; outside it, each call
// reads again.
DiagramTable Diagrams::table() const
{
    if (readOnce_)
        return *readOnce_;
    return source_ ? source_() : readDiagramTable(controls_.grid2);
}

// Out-of-range numbers are clamped, so chart(0) gives chart 1 and chart(9) gives chart 6 rather
// than reading outside the array.
DepthChart& Diagrams::chart(int n) { return *charts_[size_t(std::clamp(n, 1, 6) - 1)]; }

void Diagrams::setMenuItems(QAction* bk_white, QAction* Bk_Grey, QAction* LPlot, QAction* SPlot)
{
    // The current choices are read before the actions change, so the new actions start with the
    // same background and plot model checked.
    const bool grey = greyBackground(), surface = surfacePlot();
    for (QAction* old : {bk_white_, Bk_Grey_, LPlot_, SPlot_})
        if (old)
            disconnect(old, nullptr, this, nullptr);
    bk_white_ = bk_white;
    Bk_Grey_ = Bk_Grey;
    LPlot_ = LPlot;
    SPlot_ = SPlot;
    for (QAction* a : {bk_white_, Bk_Grey_, LPlot_, SPlot_})
        if (a)
            a->setCheckable(true);
    setBackground(grey);
    setPlotModel(surface);
    if (bk_white_)
        connect(bk_white_, &QAction::triggered, this, &Diagrams::bk_white_Click, Qt::UniqueConnection);
    if (Bk_Grey_)
        connect(Bk_Grey_, &QAction::triggered, this, &Diagrams::Bk_Grey_Click, Qt::UniqueConnection);
    if (LPlot_)
        connect(LPlot_, &QAction::triggered, this, &Diagrams::LPlot_Click, Qt::UniqueConnection);
    if (SPlot_)
        connect(SPlot_, &QAction::triggered, this, &Diagrams::SPlot_Click, Qt::UniqueConnection);
}

// With no action the stored flag answers; with one, its checked state does, so a user's click
// counts even before a handler runs.
bool Diagrams::greyBackground() const { return Bk_Grey_ ? Bk_Grey_->isChecked() : grey_; }
bool Diagrams::surfacePlot() const { return SPlot_ ? SPlot_->isChecked() : surface_; }
QColor Diagrams::backgroundColor() const { return greyBackground() ? kGrey : kWhite; }

// Keeps the flag and both menu checks in step; the caller decides whether to redraw.
void Diagrams::setBackground(bool grey)
{
    grey_ = grey;
    if (Bk_Grey_)
        Bk_Grey_->setChecked(grey);
    if (bk_white_)
        bk_white_->setChecked(!grey);
}

void Diagrams::setPlotModel(bool surface)
{
    surface_ = surface;
    if (SPlot_)
        SPlot_->setChecked(surface);
    if (LPlot_)
        LPlot_->setChecked(!surface);
}

// ---------------------------------------------------------------------------
// Redrawing

void Diagrams::display_diagram()
{
    // The six drawings read the same table: it is read once for all of them.
    readOnce_ = source_ ? source_() : readDiagramTable(controls_.grid2);
    // The destructor clears readOnce_ when display_diagram leaves, even through an exception, so
    // later table() calls read fresh rows.
    struct Forget {
        std::optional<DiagramTable>& table;
        ~Forget() { table.reset(); }
    } forget{readOnce_};
    // Each drawing stands alone: one that fails must not keep the next from running.
    const auto run = [this](void (Diagrams::*draw)()) {
        // Any exception from one drawing is swallowed here, and the next drawing still runs.
        try {
            (this->*draw)();
        } catch (...) {
        }
    };
    run(&Diagrams::Diagram_Dromo);
    run(&Diagrams::Diagram_Tranche);
    run(&Diagrams::Diagram_Poisson);
    run(&Diagrams::Diagram_Young);
    run(&Diagrams::Diagram_Shear);
    run(&Diagrams::Diagram_Bulk);
}

void Diagrams::Diagram_Dromo()
{
    // The travel-time curves follow the selector text, mapped to P, S or PS by curvesOf.
    switch (curvesOf(controls_.Combo3 ? controls_.Combo3->currentText() : QString())) {
    case Curves::P: Display_Dromo_P(); break;
    case Curves::S: Display_Dromo_S(); break;
    case Curves::PS: Display_Dromo_PS(); break;
    }
}

void Diagrams::Display_Dromo_P() { drawTravelTimes(Curves::P); }
void Diagrams::Display_Dromo_S() { drawTravelTimes(Curves::S); }
void Diagrams::Display_Dromo_PS() { drawTravelTimes(Curves::PS); }

void Diagrams::drawTravelTimes(Curves curves)
{
    DepthChart& c = chart(1);
    using A = DepthChart::Axis;

    c.setHeaderFontSize(kHeaderPoints);
    c.setHeaderText(textOf(controls_.Text10));
    c.showHeader();
    c.setBackground(backgroundColor());

    // The symbol size comes from Text1, and the S style reuses the size worked out for P.
    const SeriesStyle p = styleOf(kBlue, kShapeP, symbolSizeOf(textOf(controls_.Text1)));
    const SeriesStyle s = styleOf(kRed, kShapeS, p.symbolSize);
    switch (curves) {
    case Curves::P: c.setSeriesName(1, QStringLiteral("P_Waves")); break;
    case Curves::S: c.setSeriesName(1, QStringLiteral("S_Waves")); break;
    case Curves::PS:
        c.setSeriesName(1, QStringLiteral("P_Waves"));
        c.setSeriesName(2, QStringLiteral("S_Waves"));
        break;
    }
    c.setLegend(false, kLegendPlacement);

    c.setAxisFontSize(A::Depth, kAxisPoints);
    c.setAxisShown(A::Depth, true);
    c.setAutoGrid(A::Depth);
    c.setAxisTitle(A::Depth, QStringLiteral("depth") + state_.Depth_Unit);
    c.reverseAxis(A::Depth);
    // A limit of zero leaves that end of the depth axis automatic.
    if (num(state_.Max_Plot_Depth) != 0.0)
        c.setAxisMaximum(A::Depth, num(state_.Max_Plot_Depth));
    if (num(state_.Min_Plot_Depth) != 0.0)
        c.setAxisMinimum(A::Depth, num(state_.Min_Plot_Depth));

    c.setAxisShown(A::Value, true);
    c.setAxisFontSize(A::Value, kAxisPoints);
    c.setAutoGrid(A::Value);

    // With S alone, series 1 takes the red S style; with P or PS it takes the blue P style.
    c.setSeriesStyle(1, curves == Curves::S ? s : p);
    if (curves == Curves::PS)
        c.setSeriesStyle(2, s);
    c.invertChartArea();
    c.setFrame(true);

    // n follows the depth list, so first, and second when both curves are drawn, must hold at
    // least as many values.
    const TravelTimes t = travelTimes(table(), curves);
    c.setAxisTitle(A::Value, t.timeTitle);
    const int n = int(t.depth.size());
    c.setSeriesCount(curves == Curves::PS ? 2 : 1);
    // Points are numbered from 1, so depth i lands at point i + 1.
    for (int i = 0; i < n; ++i) {
        c.setX(i + 1, t.depth[size_t(i)]);
        c.setY(1, i + 1, t.first[size_t(i)]);
        if (curves == Curves::PS)
            c.setY(2, i + 1, t.second[size_t(i)]);
    }
    c.setPointCount(1, n);
    if (curves == Curves::PS)
        c.setPointCount(2, n);
    c.refresh();
}

void Diagrams::Diagram_Tranche()
{
    const DiagramTable rows = table();
    // Without a second pick in the rows, the chart is left unchanged.
    if (!hasSecondPick(rows))
        return;                        // the chart keeps what it shows
    DepthChart& c = chart(4);
    using A = DepthChart::Axis;

    c.setFooterFontSize(kHeaderPoints);
    c.setHeaderFontSize(kHeaderPoints);
    c.showHeader();
    c.setHeaderText(textOf(controls_.Text10));

    c.setAxisTitle(A::Depth, QStringLiteral("Depth") + state_.Depth_Unit);
    c.reverseAxis(A::Depth);
    c.setAxisFontSize(A::Depth, kAxisPoints);
    // Unlike the travel-time chart, only a positive maximum depth is applied here, and no minimum
    // depth is.
    if (num(state_.Max_Plot_Depth) > 0.0)
        c.setAxisMaximum(A::Depth, num(state_.Max_Plot_Depth));

    c.setAxisShown(A::Value, true);
    c.setAxisTitle(A::Value, QStringLiteral("Velocity ") + state_.Velocity_Unit);
    c.setAutoGrid(A::Value);
    c.setAxisFontSize(A::Value, kAxisPoints);
    if (state_.Max_Plot_Velocity > 0)
        c.setAxisMaximum(A::Value, state_.Max_Plot_Velocity);
    c.setBackground(backgroundColor());

    c.invertChartArea();
    c.setFrame(true);
    c.setChartType(DepthChart::Type::Bar);
    // The chart is drawn as bars of depth against velocity.
    c.setBarCluster(100, 100);

    // Any other selector text keeps the styles and stores the depths only.
    const QString sel = controls_.Combo3 ? controls_.Combo3->currentText() : QString();
    const bool both = sel == QLatin1String("P+S");
    const bool onlyP = sel == QLatin1String("P");
    const bool onlyS = sel == QLatin1String("S");
    if (both) {
        // The symbol sizes already set on each series are kept; only colour, shape and line
        // pattern change.
        c.setSeriesStyle(2, styleOf(kRed, kShapeS, c.seriesStyle(2).symbolSize));
        c.setSeriesStyle(1, styleOf(kBlue, kShapeP, c.seriesStyle(1).symbolSize));
    } else if (onlyS) {
        c.setSeriesStyle(1, styleOf(kRed, kShapeP, c.seriesStyle(1).symbolSize));
    } else if (onlyP) {
        c.setSeriesStyle(1, styleOf(kBlue, kShapeP, c.seriesStyle(1).symbolSize));
    }

    const int n = int(rows.size());
    for (int r = 0; r < n; ++r) {
        const DiagramRow& row = rows[size_t(r)];
        c.setX(r + 1, row.depth);
        // Every row's depth is stored, but velocities are stored only for "P", "S" or "P+S"; for
        // any other selector text the point count is still set to the row count.
        if (onlyP || both)
            c.setY(1, r + 1, row.vp);
        else if (onlyS)
            c.setY(1, r + 1, row.vs);
        if (both)
            c.setY(2, r + 1, row.vs);
    }
    // P+S gives two series, P in series 1 and S in series 2; the other cases give one.
    c.setSeriesCount(both ? 2 : 1);
    c.setPointCount(1, n);
    if (both)
        c.setPointCount(2, n);
    c.refresh();
}

void Diagrams::Diagram_Young() { drawModulus(Quantity::Young); }
void Diagrams::Diagram_Poisson() { drawModulus(Quantity::Poisson); }
void Diagrams::Diagram_Shear() { drawModulus(Quantity::Shear); }
void Diagrams::Diagram_Bulk() { drawModulus(Quantity::Bulk); }

void Diagrams::drawModulus(Quantity q)
{
    // Every modulus chart keeps its drawing when the rows have no second pick, like the velocity
    // chart.
    const DiagramTable rows = table();
    if (!hasSecondPick(rows))
        return;                        // the chart keeps what it shows
    const ModulusLook look = lookOf(q);
    DepthChart& c = chart(look.chart);
    using A = DepthChart::Axis;
    // The limit box is read twice: first as the limit handed to modulusCurve, then to check
    // whether it should be filled in.
    QLineEdit* limitBox = controls_.*(look.limitBox);

    c.setHeaderFontSize(kHeaderPoints);
    c.setHeaderText(QString::fromLatin1(look.header));
    c.showHeader();
    if (look.legend)
        c.setLegend(true, kLegendPlacement);
    c.setBackground(backgroundColor());

    c.setAxisFontSize(A::Value, kAxisPoints);
    c.setAxisShown(A::Value, true);
    c.setAutoGrid(A::Value);

    c.setAxisFontSize(A::Depth, kAxisPoints);
    c.setAxisShown(A::Depth, true);
    c.setAutoGrid(A::Depth);
    c.setAxisTitle(A::Depth, QStringLiteral("depth") + state_.Depth_Unit);
    c.reverseAxis(A::Depth);
    // Only Bulk skips the depth limits, so its depth axis always fits the data.
    if (look.depthLimits) {
        if (num(state_.Max_Plot_Depth) != 0.0)
            c.setAxisMaximum(A::Depth, num(state_.Max_Plot_Depth));
        if (num(state_.Min_Plot_Depth) != 0.0)
            c.setAxisMinimum(A::Depth, num(state_.Min_Plot_Depth));
    }
    // The value-axis origin the Young's diagram sets has no visible effect here.
    c.invertChartArea();
    c.setFrame(true);
    c.setSeriesStyle(1, styleOf(look.colour, look.shape,
                                symbolSizeOf(textOf(controls_.*(look.sizeBox)))));

    // The curve must hold a depth and a value for each row, as the loop reads n entries from both.
    const ModulusCurve curve = modulusCurve(rows, q, suite::readNumber(textOf(limitBox)));
    const int n = int(rows.size());
    for (int i = 0; i < n; ++i) {
        c.setX(i + 1, curve.depth[size_t(i)]);
        c.setY(1, i + 1, curve.value[size_t(i)]);
    }
    // An empty (or zero) limit box takes the largest plotted value, which
    // from then on limits the later drawings.
    if (limitBox && suite::readNumber(limitBox->text()) == 0.0)
        limitBox->setText(curve.maximum ? suite::plainNumberText(*curve.maximum) : QString());
    c.setSeriesCount(1);
    c.setPointCount(1, n);
    c.refresh();
}

void Diagrams::showDiagramTab(int tabIndex)
{
    // Views missing from Controls are skipped; each present one is shown only when its number is
    // in the list.
    const auto show = [this](std::initializer_list<int> shown) {
        for (int n = 1; n <= 6; ++n)
            if (QChartView* v = chart(n).view())
                v->setVisible(std::find(shown.begin(), shown.end(), n) != shown.end());
    };
    switch (tabIndex) {
    case TabTimeDepth: show({1, 4}); break;
    case TabYoungPoisson: show({2, 3}); break;
    case TabShearBulk: show({5, 6}); break;
    // An unknown tab hides every chart and returns without redrawing.
    default: show({}); return;
    }
    // Redrawing all six charts, not only the visible ones, keeps the hidden tabs current as well.
    display_diagram();
}

// ---------------------------------------------------------------------------
// Handlers

void Diagrams::Combo3_Click()
{
    // Text outside "P", "S" and "P+S" changes nothing.
    const QString sel = controls_.Combo3 ? controls_.Combo3->currentText() : QString();
    if (sel == QLatin1String("P")) {
        Display_Dromo_P();
        Display_Dromo_P();
        Diagram_Tranche();
        Diagram_Tranche();
    } else if (sel == QLatin1String("S")) {
        Display_Dromo_S();
        Display_Dromo_S();
        Diagram_Tranche();
        Diagram_Tranche();
    } else if (sel == QLatin1String("P+S")) {
        redrawTimeDepthFourTimes();
    }
}

// Redraws the travel-time and velocity charts four times each, as P+S.
void Diagrams::redrawTimeDepthFourTimes()
{
    for (int i = 0; i < 2; ++i) {
        Display_Dromo_PS();
        Display_Dromo_PS();
        Diagram_Tranche();
        Diagram_Tranche();
    }
}

// The plot model is stored and the menu checks are updated before the redraw, so the redraw sees
// the new choice.
void Diagrams::LPlot_Click()
{
    setPlotModel(false);
    redrawTimeDepthFourTimes();
}

void Diagrams::SPlot_Click()
{
    setPlotModel(true);
    redrawTimeDepthFourTimes();
}

void Diagrams::Bk_Grey_Click()
{
    setBackground(true);
    display_diagram();
}

void Diagrams::bk_white_Click()
{
    setBackground(false);
    display_diagram();
}

// With a white background already set, nothing is asked; a "yes" turns every chart white and
// redraws all of them.
void Diagrams::Back_Color_Choice()
{
    if (!greyBackground())
        return;
    if (prompts_.yes(state_.Program_Title,
                     QStringLiteral("Do you can have a white background for all plots ?"),
                     suite::Icon::None)) {
        setBackground(false);
        display_diagram();
    }
}

// The Young/Poisson tab button redraws only those two charts, from a fresh read of the table each.
void Diagrams::Command32_Click()
{
    Diagram_Poisson();
    Diagram_Young();
}

void Diagrams::Command29_Click()
{
    // Redraws only the shear and bulk charts, each from a fresh read of the table.
    Diagram_Shear();
    Diagram_Bulk();
}

void Diagrams::Chart2D1_ShowTip(QPoint pixel)
{
    DepthChart& c = chart(1);
    // A pixel outside the plot gives no data point, and the previous tooltip stays.
    if (const auto d = c.pixelToData(pixel))
        c.setToolTip(depthTipText(d->x(), state_.Depth_Unit, d->y(), QStringLiteral(" ms")));
}

void Diagrams::Chart2D4_ShowTip(QPoint pixel)
{
    DepthChart& c = chart(4);
    // The value axis here carries velocity, so its unit comes from the state rather than the fixed
    // " ms" used for chart 1.
    if (const auto d = c.pixelToData(pixel))
        c.setToolTip(depthTipText(d->x(), state_.Depth_Unit, d->y(), state_.Velocity_Unit));
}

} // namespace tlx
