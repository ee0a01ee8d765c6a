#pragma once
// One depth diagram on a Qt chart view: the handful of chart operations that
// the six depth diagrams of the main window share (header, background, a depth
// axis that runs downward, axis ends that stay where they were last imposed,
// line or bar series with their styles and names, legend, mouse position to
// data values, tooltip).
//
// The facade keeps its own retained model, like a chart component does:
// the drawing procedures set values (series and point counts, X values shared
// by the series, Y values per series, styles, titles, imposed axis ends) and
// then call refresh(), which brings the Qt chart in line with the model.
// Whatever a drawing does not set stays as it was.
//
// Depth is always the chart's X value and the quantity its Y value. With the
// chart area inverted (as every depth diagram has it) depth runs vertically,
// so a Qt series point holds (value, depth).

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QChart;
class QPainter;
class QChartView;
class QValueAxis;
class QAbstractSeries;
class QLineSeries;
class QScatterSeries;
class QAreaSeries;

namespace tlx {

// Look of one series. The codes are those of the drawing procedures:
// symbol shape 3 is a triangle (S curves), 4 a diamond (P curves); line
// pattern 1 draws no line, 2 a solid line, 3 dashes, 4 dots.
struct SeriesStyle {
    QColor lineColor = Qt::black;
    QColor symbolColor = Qt::black;
    int symbolShape = 4;
    int symbolSize = 5;      // 0: no symbols
    int linePattern = 2;
};

class DepthChart : public QObject {
    Q_OBJECT
public:
    enum class Axis { Depth, Value };
    enum class Type { Line, Bar };
    static constexpr int MaxSeries = 2;

    // `view` may be null: every operation is then a no-op and reads give
    // empty answers, so a window without that chart still runs its drawings.
    explicit DepthChart(QChartView* view, QObject* parent = nullptr);
    ~DepthChart() override;

    QChartView* view() const { return view_; }
    QChart* chart() const;

    // --- Header, footer, background
    void setHeaderFontSize(int points) { headerFontSize_ = points; }
    void setHeaderText(const QString& text) { header_ = text; }
    void showHeader(bool shown = true) { headerShown_ = shown; }
    void setFooterFontSize(int points) { footerFontSize_ = points; }   // no footer text is drawn
    void setBackground(const QColor& c) { background_ = c; }

    // --- Chart area
    void invertChartArea(bool inverted = true) { inverted_ = inverted; }   // depth vertical
    void setFrame(bool shown) { frame_ = shown; }
    // The placement value is kept; every legend is drawn under the plot.
    void setLegend(bool shown, int placement);

    // --- Axes
    void setAxisTitle(Axis a, const QString& title) { axis(a).title = title; }
    void setAxisFontSize(Axis a, int points) { axis(a).fontSize = points; }
    void setAxisShown(Axis a, bool shown) { axis(a).shown = shown; }
    void setAutoGrid(Axis a) { axis(a).autoGrid = true; }
    void reverseAxis(Axis a, bool reversed = true) { axis(a).reversed = reversed; }
    // Fixes one end of an axis. An end never fixed is scaled to the data;
    // once fixed, it keeps its value until it is fixed again.
    void setAxisMinimum(Axis a, double v) { axis(a).fixedMin = v; }
    void setAxisMaximum(Axis a, double v) { axis(a).fixedMax = v; }

    // --- Data
    void setChartType(Type t) { type_ = t; }
    Type chartType() const { return type_; }
    // Bars: percentage of the available depth interval a bar fills, and how
    // far the bars of one depth overlap (only full overlap, 100, is drawn).
    void setBarCluster(int widthPercent, int overlapPercent);
    void setSeriesCount(int n);
    int seriesCount() const { return seriesCount_; }
    // Series and points are numbered from 1.
    void setPointCount(int series, int n);
    int pointCount(int series) const;
    void setX(int point, double depth);
    void setY(int series, int point, double value);
    void setSeriesStyle(int series, const SeriesStyle& style);
    SeriesStyle seriesStyle(int series) const;
    void setSeriesName(int series, const QString& name);
    QString seriesName(int series) const;

    // Brings the Qt chart in line with the model (series, axes, texts,
    // colours): at once while the view is shown, else when it is shown next
    // or anything is read back from it (a hidden diagram costs no chart
    // work on every pick).
    void refresh();

    // --- Reading back what the chart shows (after refresh())
    // The points of a series as (depth, value), in point order.
    QList<QPointF> points(int series) const;
    struct Range { double min = 0.0; double max = 0.0; };
    Range axisRange(Axis a) const;
    QString axisTitle(Axis a) const;
    QString headerText() const;            // as shown (empty while hidden)
    QColor background() const { return background_; }
    bool legendShown() const { return legendShown_; }
    // The Qt series that draw series s: the line (or bar outline) and the symbols.
    QLineSeries* lineSeries(int series) const;
    QScatterSeries* symbolSeries(int series) const;
    QAreaSeries* barSeries(int series) const;

    // --- Mouse and tooltip
    // Data values under a position of the view's viewport, in pixels:
    // x() = depth, y() = value. Empty when the chart has no plot area yet.
    std::optional<QPointF> pixelToData(const QPoint& pixel) const;
    // The viewport pixel of a data point (depth, value); the inverse of the above.
    std::optional<QPoint> dataToPixel(double depth, double value) const;
    void setToolTip(const QString& text);
    QString toolTip() const;

    // The chart drawn into an image of the given size (the view's size when empty).
    QImage renderImage(QSize size = QSize()) const;
    // The chart as the view shows it, drawn as vectors into `target` of a
    // painter (printer, PDF), its proportions kept. False without a view.
    bool render(QPainter& painter, const QRectF& target) const;

signals:
    void mouseMoved(QPoint pixel);
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pixel);
    void doubleClicked(QPoint pixel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct AxisModel {
        QString title;
        int fontSize = 9;
        bool shown = true;
        bool autoGrid = true;
        bool reversed = false;
        std::optional<double> fixedMin;
        std::optional<double> fixedMax;
        Range shownRange{0.0, 1.0};
    };
    struct SeriesModel {
        std::vector<double> y;         // by point, NaN where never set
        int pointCount = 0;
        SeriesStyle style;
        QString name;
    };
    struct QtSeries {                  // the Qt objects of one model series
        QLineSeries* line = nullptr;
        QScatterSeries* symbols = nullptr;
        QAreaSeries* bars = nullptr;
        QLineSeries* barUpper = nullptr;
        QLineSeries* barLower = nullptr;
    };

    AxisModel& axis(Axis a) { return a == Axis::Depth ? depthAxis_ : valueAxis_; }
    const AxisModel& axis(Axis a) const { return a == Axis::Depth ? depthAxis_ : valueAxis_; }
    QValueAxis* qtAxis(Axis a) const { return a == Axis::Depth ? qDepth_ : qValue_; }
    bool validSeries(int s) const { return s >= 1 && s <= MaxSeries; }
    QPointF toQt(double depth, double value) const;
    // Visible (depth, value) pairs of series s, points without a Y value left out.
    QList<QPointF> modelPoints(int s) const;
    struct Band { double top; double bottom; };
    Band barBand(const std::vector<double>& depths, double depth) const;
    std::vector<double> plottedDepths() const;
    void ensureAxes();
    void rebuildSeries();
    void updateSeriesData();
    void updateAxes();
    void applyAxis(Axis a, double dataMin, double dataMax, bool haveData);
    void apply();
    void flush() const;   // apply() when a refresh is pending

    QChartView* view_ = nullptr;
    QString header_;
    bool headerShown_ = false;
    int headerFontSize_ = 12;
    int footerFontSize_ = 12;
    QColor background_ = Qt::white;
    bool inverted_ = true;
    bool frame_ = true;
    bool legendShown_ = false;
    int legendPlacement_ = 32;
    AxisModel depthAxis_;
    AxisModel valueAxis_;
    Type type_ = Type::Line;
    int barWidthPercent_ = 100;
    int barOverlapPercent_ = 100;
    int seriesCount_ = 0;
    std::vector<double> x_;            // depths by point, NaN where never set
    SeriesModel series_[MaxSeries];
    QtSeries qt_[MaxSeries];
    Type builtType_ = Type::Line;
    int builtCount_ = 0;
    bool built_ = false;
    QValueAxis* qDepth_ = nullptr;
    QValueAxis* qValue_ = nullptr;
    bool builtInverted_ = true;
    QString toolTip_;
    bool pending_ = false;
};

// Axis scaling used for ends the data decides: the data range, with a little
// room, widened to whole multiples of a round step (1, 2 or 5 times a power of
// ten), and that step as grid spacing. Exposed for the tests.
struct NiceScale { double min; double max; double step; };
NiceScale niceScale(double dataMin, double dataMax);
double niceStep(double span);
// The same with about `steps` grid steps over the span.
double niceStep(double span, int steps);
// Most ticks an axis with automatic grid spacing gets.
inline constexpr int kMaxTicks = 40;
// The grid interval of an axis from min to max with about `steps` steps:
// a round step, never more than kMaxTicks ticks over the range; empty when
// the range has no usable width (the axis then shows a fixed few ticks).
std::optional<double> tickInterval(double min, double max, int steps);

} // namespace tlx
