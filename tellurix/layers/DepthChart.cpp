/*
 * Keeps a retained model of one depth diagram (counts, shared depths, per-series values, styles,
 * axis settings) and turns it into Qt Charts objects only when asked. Setters write the model
 * only. refresh() marks the model pending and applies it at once if the view is visible. flush()
 * applies a pending refresh first; it is called by every read-back and by the view's Show event.
 * apply() runs ensureAxes, rebuildSeries, updateSeriesData and updateAxes in that order: axes must
 * exist before series attach to them, and series objects must exist before their points are
 * replaced. The free functions niceStep, tickInterval and niceScale pick the automatic axis ends
 * and grid spacing.
 */
#include "tellurix/layers/DepthChart.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace tlx {

namespace {

// Fills the gaps when setX or setY grows a vector, so a point whose depth or value was never set
// fails std::isfinite and modelPoints leaves it out.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Line pattern code to pen style: 1 draws nothing, 3 dashes, 4 dots, 5 dash-dots; 2 and any
// unknown code give a solid line.
Qt::PenStyle penStyleOf(int pattern)
{
    switch (pattern) {
    case 1: return Qt::NoPen;
    case 3: return Qt::DashLine;
    case 4: return Qt::DotLine;
    case 5: return Qt::DashDotLine;
    default: return Qt::SolidLine;
    }
}

// Symbol shape code to Qt marker; codes 2 and 10 both give a square, and unknown codes give a
// circle.
QScatterSeries::MarkerShape markerShapeOf(int shape)
{
    switch (shape) {
    case 2: case 10: return QScatterSeries::MarkerShapeRectangle;
    case 3: return QScatterSeries::MarkerShapeTriangle;
    case 4: return QScatterSeries::MarkerShapeRotatedRectangle;   // diamond
    case 5: return QScatterSeries::MarkerShapeStar;
    case 6: return QScatterSeries::MarkerShapePentagon;
    default: return QScatterSeries::MarkerShapeCircle;
    }
}

// Symbol size code to marker diameter in pixels.
qreal markerPixels(int size) { return std::clamp(size, 0, 50) * 2.0; }

// A size of 0 or below keeps the font's own point size.
QFont withPointSize(QFont f, int points)
{
    if (points > 0)
        f.setPointSize(points);
    return f;
}

} // namespace

// About eight grid steps over the span.
double niceStep(double span) { return niceStep(span, 8); }

// Rounds span/steps up to 1, 2, 5 or 10 times its power of ten. Span 37 with 8 steps gives raw
// 4.625, mag 1, f 4.625, step 5. Span 0.3 gives raw 0.0375, mag 0.01, f 3.75, step 0.05. Zero,
// negative, NaN or infinite spans give 1.
double niceStep(double span, int steps)
{
    if (!(span > 0.0) || !std::isfinite(span))
        return 1.0;
    const double raw = span / std::max(1, steps);
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / mag;
    const double m = f <= 1.0 ? 1.0 : f <= 2.0 ? 2.0 : f <= 5.0 ? 5.0 : 10.0;
    return m * mag;
}

// Example: 0 to 1000 with 8 steps gives niceStep 200, that is five intervals, well under
// kMaxTicks.
std::optional<double> tickInterval(double min, double max, int steps)
{
    const double span = max - min;
    if (!std::isfinite(span) || !(span > 0.0))
        return std::nullopt;
    double step = niceStep(span, steps);
    // The interval of a round step never gives more than kMaxTicks ticks;
    // a span the round steps do not fit (huge or tiny numbers) gets a plain
    // division instead.
    if (!(step > 0.0) || span / step > kMaxTicks)
        step = span / kMaxTicks;
    // Allows one tick beyond kMaxTicks for rounding in span / step, and rejects a step that is
    // still not positive or not finite.
    if (!(step > 0.0) || !std::isfinite(step) || span / step > kMaxTicks + 1)
        return std::nullopt;
    return step;
}

// Example: data 3 to 97 gives a margin of 1.88, so lo 1.12 and hi 98.88; niceStep(97.76) is 20, so
// the ends are 0 and 100 with step 20.
NiceScale niceScale(double lo, double hi)
{
    // Non-finite input gets a fixed scale of 0 to 1 with step 0.2.
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return {0.0, 1.0, 0.2};
    if (lo > hi)
        std::swap(lo, hi);
    // A single value 5 becomes 4.5 to 5.5 and ends as 4.4 to 5.6 with step 0.2; the value 0
    // becomes -1 to 1.
    if (hi - lo <= 0.0) {                          // a single value: centre it
        const double pad = lo != 0.0 ? std::abs(lo) * 0.1 : 1.0;
        lo -= pad;
        hi += pad;
    }
    // A little room beyond the data, so that end symbols are not cut in half,
    // but never across 0 (bars and positive quantities start at the axis end).
    const double margin = (hi - lo) * 0.02;
    // Data starting at 0.5 with a margin of 2 starts at 0, not at -1.5; data already below 0 just
    // widens.
    lo = lo >= 0.0 ? std::max(lo - margin, 0.0) : lo - margin;
    hi = hi <= 0.0 ? std::min(hi + margin, 0.0) : hi + margin;
    const double step = niceStep(hi - lo);
    // The ends are rounded outward to multiples of the step, so they fall on grid lines anchored
    // at 0.
    return {std::floor(lo / step) * step, std::ceil(hi / step) * step, step};
}

// Mouse events are watched on the viewport, where they arrive, and the Show event on the view
// itself; mouse tracking reports moves even without a pressed button.
DepthChart::DepthChart(QChartView* view, QObject* parent) : QObject(parent), view_(view)
{
    // With the inverted chart area this makes depth grow downward.
    depthAxis_.reversed = true;
    if (!view_)
        return;
    view_->viewport()->setMouseTracking(true);
    view_->viewport()->installEventFilter(this);
    view_->installEventFilter(this);
    QChart* c = view_->chart();
    c->setBackgroundRoundness(0);
    c->setMargins(QMargins(6, 6, 10, 6));   // a half-width diagram needs its width for the plot
    c->legend()->setVisible(false);
}

DepthChart::~DepthChart() = default;

QChart* DepthChart::chart() const
{
    // Flushes first so the caller gets a chart that matches the model.
    flush();
    return view_ ? view_->chart() : nullptr;
}

void DepthChart::setLegend(bool shown, int placement)
{
    legendShown_ = shown;
    legendPlacement_ = placement;
}

void DepthChart::setBarCluster(int widthPercent, int overlapPercent)
{
    // Kept within 1 to 100 because barBand scales each band by it.
    barWidthPercent_ = std::clamp(widthPercent, 1, 100);
    barOverlapPercent_ = overlapPercent;
}

// A count above MaxSeries (2) becomes 2, and a negative one becomes 0.
void DepthChart::setSeriesCount(int n) { seriesCount_ = std::clamp(n, 0, MaxSeries); }

void DepthChart::setPointCount(int s, int n)
{
    // Series outside 1..MaxSeries are ignored, and a negative count is stored as 0. The count
    // limits which points modelPoints shows; points set beyond it stay stored.
    if (validSeries(s))
        series_[s - 1].pointCount = std::max(0, n);
}

int DepthChart::pointCount(int s) const { return validSeries(s) ? series_[s - 1].pointCount : 0; }

// Depths are shared by all series. Point numbers start at 1, and setting point 5 first leaves
// points 1 to 4 as NaN, that is unset.
void DepthChart::setX(int p, double depth)
{
    if (p < 1)
        return;
    if (x_.size() < size_t(p))
        x_.resize(size_t(p), kNaN);
    x_[size_t(p) - 1] = depth;
}

// Each series grows its own value vector the same way; series outside 1..MaxSeries and point
// numbers below 1 are ignored.
void DepthChart::setY(int s, int p, double value)
{
    if (!validSeries(s) || p < 1)
        return;
    auto& y = series_[s - 1].y;
    if (y.size() < size_t(p))
        y.resize(size_t(p), kNaN);
    y[size_t(p) - 1] = value;
}

void DepthChart::setSeriesStyle(int s, const SeriesStyle& style)
{
    if (validSeries(s))
        series_[s - 1].style = style;
}

SeriesStyle DepthChart::seriesStyle(int s) const
{
    return validSeries(s) ? series_[s - 1].style : SeriesStyle{};
}

void DepthChart::setSeriesName(int s, const QString& name)
{
    if (validSeries(s))
        series_[s - 1].name = name;
}

QString DepthChart::seriesName(int s) const { return validSeries(s) ? series_[s - 1].name : QString(); }

QList<QPointF> DepthChart::modelPoints(int s) const
{
    QList<QPointF> out;
    // Only series within the current series count give points.
    if (!validSeries(s) || s > seriesCount_)
        return out;
    const SeriesModel& m = series_[s - 1];
    out.reserve(m.pointCount);
    for (int p = 0; p < m.pointCount; ++p) {
        // A point is kept only when both its depth and its value exist and are finite, so the list
        // can be shorter than pointCount but stays in point order.
        if (size_t(p) >= x_.size() || size_t(p) >= m.y.size())
            continue;
        const double d = x_[size_t(p)], v = m.y[size_t(p)];
        if (std::isfinite(d) && std::isfinite(v))
            out.append(QPointF(d, v));
    }
    return out;
}

QList<QPointF> DepthChart::points(int s) const { return modelPoints(s); }

QPointF DepthChart::toQt(double depth, double value) const
{
    // Model points are (depth, value); the inverted area puts the value on the horizontal Qt axis,
    // so the two swap.
    return inverted_ ? QPointF(value, depth) : QPointF(depth, value);
}

// The depth band of a bar: from half way to the plotted depth above to half
// way to the one below (the first and last bars as deep as their neighbour's
// half), times the cluster width; so bars of unevenly spaced depths touch
// without covering each other. A single depth gets a band 1 deep.
DepthChart::Band DepthChart::barBand(const std::vector<double>& depths, double d) const
{
    // depths must be sorted and unique and must hold d, as plottedDepths gives them; lower_bound
    // then lands on d itself.
    const auto it = std::lower_bound(depths.begin(), depths.end(), d);
    const bool first = it == depths.begin();
    const bool last = it == depths.end() || std::next(it) == depths.end();
    double above = first ? 0.0 : (d - *std::prev(it)) / 2.0;
    double below = last ? 0.0 : (*std::next(it) - d) / 2.0;
    if (first)
        above = below;
    if (last)
        below = above;
    // Only a lone depth has both halves 0; it gets 0.5 on each side.
    if (above <= 0.0 && below <= 0.0)
        above = below = 0.5;
    // Example with depths {10, 12, 16} at width 100: d = 12 gives above 1 and below 2, band 11 to
    // 14. The first depth, 10, borrows its lower half, band 9 to 11. The last, 16, gives 14 to 18.
    // At width 50, d = 12 gives 11.5 to 13.
    const double f = barWidthPercent_ / 100.0;
    return {d - above * f, d + below * f};
}

// Every plotted depth once, in order.
std::vector<double> DepthChart::plottedDepths() const
{
    std::vector<double> depths;
    // Collected over all series, so the bars of every series share one band per depth and cover
    // each other fully.
    for (int s = 1; s <= seriesCount_; ++s)
        for (const QPointF& p : modelPoints(s))
            depths.push_back(p.x());
    std::sort(depths.begin(), depths.end());
    depths.erase(std::unique(depths.begin(), depths.end()), depths.end());
    return depths;
}

void DepthChart::ensureAxes()
{
    QChart* c = view_->chart();
    // Existing axes are reused unless the orientation has changed since they were built, because
    // their alignments depend on it.
    if (qDepth_ && builtInverted_ == inverted_)
        return;
    if (qDepth_) {                         // orientation changed: attach anew
        c->removeAxis(qDepth_);
        c->removeAxis(qValue_);
        delete qDepth_;
        delete qValue_;
        // Clearing built_ makes rebuildSeries recreate the series and attach them to the new axes.
        built_ = false;
    }
    qDepth_ = new QValueAxis;
    qValue_ = new QValueAxis;
    c->addAxis(qDepth_, inverted_ ? Qt::AlignLeft : Qt::AlignBottom);
    c->addAxis(qValue_, inverted_ ? Qt::AlignBottom : Qt::AlignLeft);
    builtInverted_ = inverted_;
    for (QValueAxis* a : {qDepth_, qValue_}) {
        a->setLabelFormat(QStringLiteral("%.10g"));
        a->setTickType(QValueAxis::TicksDynamic);
        // Anchoring at 0 puts dynamic ticks on multiples of the interval counted from 0.
        a->setTickAnchor(0.0);
    }
}

void DepthChart::rebuildSeries()
{
    QChart* c = view_->chart();
    // Series objects are reused while the chart type and series count match those they were built
    // for; data and styles are set by updateSeriesData on every apply.
    if (built_ && builtType_ == type_ && builtCount_ == seriesCount_)
        return;
    for (QtSeries& q : qt_) {
        for (QAbstractSeries* s : std::initializer_list<QAbstractSeries*>{q.line, q.symbols, q.bars}) {
            if (s) {
                c->removeSeries(s);
                // Only these three are deleted; the bar outlines were created as children of the
                // area series.
                delete s;                  // a bar series owns its outline series
            }
        }
        q = QtSeries{};
    }
    // Each series is attached to both axes so that it follows their ranges.
    auto attach = [&](QAbstractSeries* s) {
        c->addSeries(s);
        s->attachAxis(qDepth_);
        s->attachAxis(qValue_);
    };
    for (int i = 0; i < seriesCount_; ++i) {
        QtSeries& q = qt_[i];
        if (type_ == Type::Bar) {
            q.bars = new QAreaSeries;
            q.barUpper = new QLineSeries(q.bars);
            q.barLower = new QLineSeries(q.bars);
            q.bars->setUpperSeries(q.barUpper);
            q.bars->setLowerSeries(q.barLower);
            attach(q.bars);
        } else {
            q.line = new QLineSeries;
            q.symbols = new QScatterSeries;
            attach(q.line);
            attach(q.symbols);
            // Symbols get no legend entry, so each series appears once in the legend, by its line.
            for (QLegendMarker* m : c->legend()->markers(q.symbols))
                m->setVisible(false);
        }
    }
    builtType_ = type_;
    builtCount_ = seriesCount_;
    built_ = true;
}

void DepthChart::updateSeriesData()
{
    const QString fallbackName = header_.trimmed();
    for (int i = 0; i < seriesCount_; ++i) {
        const SeriesModel& m = series_[i];
        QtSeries& q = qt_[i];
        const QList<QPointF> pts = modelPoints(i + 1);
        // A series without a name takes the trimmed header, and without that "Series N", counted
        // from 1.
        QString name = m.name;
        if (name.isEmpty())
            name = fallbackName.isEmpty() ? QStringLiteral("Series %1").arg(i + 1) : fallbackName;

        if (q.bars) {
            // One outline for all bars of the series: each bar runs from the
            // value 0 to its value over its depth band; the bars are walked
            // in depth order and a depth given twice keeps its longest bar.
            std::map<double, double> byDepth;
            // Values 3 and -4 at one depth keep -4.
            for (const QPointF& p : pts) {
                auto it = byDepth.find(p.x());
                if (it == byDepth.end() || std::abs(p.y()) > std::abs(it->second))
                    byDepth[p.x()] = p.y();
            }
            const std::vector<double> depths = plottedDepths();
            QList<QPointF> upper, lower;
            upper.reserve(qsizetype(byDepth.size()) * 4);
            // Example with depths 10 and 12, values 3 and -2, width 100 and no inversion: the
            // bands 9 to 11 and 11 to 13 give the outline (9,0) (9,3) (11,3) (11,0) (11,0) (11,-2)
            // (13,-2) (13,0).
            for (const auto& [d, v] : byDepth) {
                const Band b = barBand(depths, d);
                upper << toQt(b.top, 0.0) << toQt(b.top, v) << toQt(b.bottom, v) << toQt(b.bottom, 0.0);
            }
            // The lower edge is one straight line at value 0, from the first band's top to the
            // last band's bottom, so the area filled between the two edges is the bars.
            if (!byDepth.empty())
                lower << toQt(barBand(depths, byDepth.begin()->first).top, 0.0)
                      << toQt(barBand(depths, byDepth.rbegin()->first).bottom, 0.0);
            q.barUpper->replace(upper);
            q.barLower->replace(lower);
            q.bars->setName(name);
            QPen pen(m.style.lineColor);
            pen.setWidth(1);
            pen.setStyle(penStyleOf(m.style.linePattern));
            q.bars->setPen(pen);
            // Bars are filled in the line colour, and the 1-pixel pen draws their outline.
            q.bars->setBrush(m.style.lineColor);
        } else {
            QList<QPointF> qtPts;
            qtPts.reserve(pts.size());
            for (const QPointF& p : pts)
                qtPts << toQt(p.x(), p.y());
            q.line->replace(qtPts);
            q.symbols->replace(qtPts);
            q.line->setName(name);
            q.symbols->setName(name);
            QPen pen(m.style.lineColor);
            pen.setWidth(2);
            pen.setStyle(penStyleOf(m.style.linePattern));
            q.line->setPen(pen);
            q.symbols->setMarkerShape(markerShapeOf(m.style.symbolShape));
            // markerPixels turns size 5 into 10 pixels; the floor of 1 pixel still applies to size
            // 0, whose symbols are hidden below.
            q.symbols->setMarkerSize(std::max<qreal>(1.0, markerPixels(m.style.symbolSize)));
            q.symbols->setColor(m.style.symbolColor);
            q.symbols->setBorderColor(m.style.symbolColor);
            q.symbols->setVisible(m.style.symbolSize > 0);
        }
    }
}

void DepthChart::applyAxis(Axis a, double lo, double hi, bool haveData)
{
    AxisModel& m = axis(a);
    QValueAxis* q = qtAxis(a);
    // Without data the automatic ends are 0 and 1.
    const NiceScale auto_ = haveData ? niceScale(lo, hi) : NiceScale{0.0, 1.0, 0.2};
    // A fixed end replaces the automatic one only on its own side.
    double min = m.fixedMin.value_or(auto_.min);
    double max = m.fixedMax.value_or(auto_.max);
    if (!(min < max)) {
        // An imposed end on the wrong side of the data: keep the imposed end
        // and give the other one room on the right side of it.
        const double room = std::max(auto_.max - auto_.min, 1.0);
        if (m.fixedMax && !m.fixedMin)
            min = max - room;
        else if (m.fixedMin && !m.fixedMax)
            max = min + room;
        else {
            if (min > max)
                std::swap(min, max);
            if (min == max)
                max = min + 1.0;
        }
    }
    // axisRange returns this when no Qt axis exists.
    m.shownRange = {min, max};
    // The value axis runs across a half-width chart: fewer labels, so that
    // four- and five-digit moduli and velocities are not cut short.
    int steps = 8;
    // A 450-pixel view gives 5 steps and 5 fixed ticks; a 100-pixel view gives 2 steps and 3 fixed
    // ticks.
    if (a == Axis::Value && view_ && view_->width() > 0)
        steps = std::clamp(view_->width() / 90, 2, 8);
    const int fixedCount = std::min(5, steps + 1);
    // Without automatic grid the interval stays empty, and the axis keeps the fixed tick count.
    const std::optional<double> interval = m.autoGrid ? tickInterval(min, max, steps) : std::nullopt;
    // The chart lays an axis out, one item per tick, the moment its range,
    // interval or tick type changes. So the range never meets an interval
    // made for another range: the ticks are a fixed few while the range
    // changes, and the interval of the new range is set before the ticks
    // follow it again.
    q->setTickCount(fixedCount);
    q->setTickType(QValueAxis::TicksFixed);
    q->setRange(min, max);
    if (interval) {
        q->setTickInterval(*interval);
        q->setTickType(QValueAxis::TicksDynamic);
    }
    // Replaces the %.10g set by ensureAxes, so labels show at most five significant digits.
    q->setLabelFormat(QStringLiteral("%.5g"));
    q->setReverse(m.reversed);
    q->setTitleText(m.title);
    q->setTitleFont(withPointSize(q->titleFont(), m.fontSize));
    q->setLabelsFont(withPointSize(q->labelsFont(), m.fontSize));
    q->setVisible(m.shown);
}

void DepthChart::updateAxes()
{
    double dLo = 0, dHi = 0, vLo = 0, vHi = 0;
    bool have = false;
    // The ranges span the points of every shown series together.
    for (int s = 1; s <= seriesCount_; ++s) {
        for (const QPointF& p : modelPoints(s)) {
            if (!have) {
                dLo = dHi = p.x();
                vLo = vHi = p.y();
                have = true;
            }
            dLo = std::min(dLo, p.x());
            dHi = std::max(dHi, p.x());
            vLo = std::min(vLo, p.y());
            vHi = std::max(vHi, p.y());
        }
    }
    // Depths 10 and 12 widen to 9 to 13, and values 3 to 8 become 0 to 8.
    if (have && type_ == Type::Bar) {      // whole bars, from the value 0
        const std::vector<double> depths = plottedDepths();
        dLo = barBand(depths, dLo).top;
        dHi = barBand(depths, dHi).bottom;
        vLo = std::min(vLo, 0.0);
        vHi = std::max(vHi, 0.0);
    }
    applyAxis(Axis::Depth, dLo, dHi, have);
    applyAxis(Axis::Value, vLo, vHi, have);
}

void DepthChart::refresh()
{
    // Stays set while the view is hidden, until flush or the next visible refresh runs apply,
    // which clears it.
    pending_ = true;
    if (view_ && view_->isVisible())
        apply();
}

void DepthChart::flush() const
{
    if (pending_)
        const_cast<DepthChart*>(this)->apply();
}

void DepthChart::apply()
{
    pending_ = false;
    QChart* c = view_ ? view_->chart() : nullptr;
    if (!c)
        return;
    // ensureAxes may clear built_, and rebuildSeries must see that before any series is filled.
    ensureAxes();
    rebuildSeries();
    updateSeriesData();
    updateAxes();

    // A hidden header sets an empty title, which is what headerText then reads.
    c->setTitle(headerShown_ ? header_ : QString());
    c->setTitleFont(withPointSize(c->titleFont(), headerFontSize_));
    c->setBackgroundBrush(background_);
    c->setBackgroundPen(Qt::NoPen);
    view_->setBackgroundBrush(background_);
    c->setPlotAreaBackgroundBrush(Qt::NoBrush);
    c->setPlotAreaBackgroundPen(QPen(Qt::darkGray, 1));
    c->setPlotAreaBackgroundVisible(frame_);
    c->legend()->setVisible(legendShown_);
    // The legend sits under the plot whatever its placement value: beside a
    // half-width diagram it would take the plot's width.
    c->legend()->setAlignment(Qt::AlignBottom);
    // Symbol legend markers are hidden again on every apply, as they were on creation.
    for (const QtSeries& q : qt_)
        if (q.symbols)
            for (QLegendMarker* m : c->legend()->markers(q.symbols))
                m->setVisible(false);
}

QLineSeries* DepthChart::lineSeries(int s) const
{
    flush();
    if (!validSeries(s) || s > builtCount_)
        return nullptr;
    // A bar chart has no line series, so the upper outline of its bars is returned instead; series
    // beyond the built count give null.
    return qt_[s - 1].line ? qt_[s - 1].line : qt_[s - 1].barUpper;
}

QScatterSeries* DepthChart::symbolSeries(int s) const
{
    flush();
    // Null for bar charts, which build no symbol series.
    return validSeries(s) && s <= builtCount_ ? qt_[s - 1].symbols : nullptr;
}

QAreaSeries* DepthChart::barSeries(int s) const
{
    flush();
    // Null for line charts, which build no area series.
    return validSeries(s) && s <= builtCount_ ? qt_[s - 1].bars : nullptr;
}

DepthChart::Range DepthChart::axisRange(Axis a) const
{
    flush();
    // The Qt axis is read once it exists; before that, the model's stored range, 0 to 1 at first.
    if (QValueAxis* q = qtAxis(a))
        return {q->min(), q->max()};
    return axis(a).shownRange;
}

QString DepthChart::axisTitle(Axis a) const
{
    flush();
    QValueAxis* q = qtAxis(a);
    return q ? q->titleText() : QString();
}

QString DepthChart::headerText() const
{
    // chart() flushes before the title is read.
    QChart* c = chart();
    return c ? c->title() : QString();
}

std::optional<QPointF> DepthChart::pixelToData(const QPoint& pixel) const
{
    QChart* c = chart();
    if (!c || !qDepth_)
        return std::nullopt;
    const QRectF area = c->plotArea();
    if (area.width() <= 0 || area.height() <= 0)
        return std::nullopt;
    // The pixel goes from viewport to scene to chart coordinates, the frame plotArea uses; fx and
    // fy are then fractions across and down the plot.
    const QPointF pos = c->mapFromScene(view_->mapToScene(pixel));
    const double fx = (pos.x() - area.left()) / area.width();
    const double fy = (pos.y() - area.top()) / area.height();
    QValueAxis* horiz = inverted_ ? qValue_ : qDepth_;
    QValueAxis* vert = inverted_ ? qDepth_ : qValue_;
    // A reversed horizontal axis has its maximum at the left edge; an unreversed vertical axis has
    // its maximum at the top. Inverted, with depth 0 to 100 reversed on the vertical axis, a pixel
    // a quarter of the way down gives depth 25.
    const double h = horiz->isReverse() ? horiz->max() - fx * (horiz->max() - horiz->min())
                                        : horiz->min() + fx * (horiz->max() - horiz->min());
    const double v = vert->isReverse() ? vert->min() + fy * (vert->max() - vert->min())
                                       : vert->max() - fy * (vert->max() - vert->min());
    // Swapped back so that x() is always depth.
    return inverted_ ? QPointF(v, h) : QPointF(h, v);
}

std::optional<QPoint> DepthChart::dataToPixel(double depth, double value) const
{
    QChart* c = chart();
    if (!c || !qDepth_)
        return std::nullopt;
    const QRectF area = c->plotArea();
    if (area.width() <= 0 || area.height() <= 0)
        return std::nullopt;
    QValueAxis* horiz = inverted_ ? qValue_ : qDepth_;
    QValueAxis* vert = inverted_ ? qDepth_ : qValue_;
    const double hv = inverted_ ? value : depth;
    const double vv = inverted_ ? depth : value;
    // Each value becomes a fraction of its axis range, flipped as in pixelToData, then placed in
    // the plot area and mapped through the scene back to the viewport.
    double fx = (hv - horiz->min()) / (horiz->max() - horiz->min());
    double fy = (vv - vert->min()) / (vert->max() - vert->min());
    if (horiz->isReverse())
        fx = 1.0 - fx;
    if (!vert->isReverse())
        fy = 1.0 - fy;
    const QPointF pos(area.left() + fx * area.width(), area.top() + fy * area.height());
    return view_->mapFromScene(c->mapToScene(pos));
}

void DepthChart::setToolTip(const QString& text)
{
    toolTip_ = text;
    if (!view_)
        return;
    view_->setToolTip(text);
    view_->chart()->setToolTip(text);     // the scene shows the tip of the item under the mouse
}

QString DepthChart::toolTip() const { return toolTip_; }

QImage DepthChart::renderImage(QSize size) const
{
    flush();
    if (!view_)
        return QImage();
    // The view is grabbed at its own size and only then scaled, ignoring aspect ratio, so a size
    // of another shape stretches the image.
    QImage img = view_->grab().toImage();
    if (size.isValid() && !size.isEmpty() && img.size() != size)
        img = img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return img;
}

bool DepthChart::render(QPainter& painter, const QRectF& target) const
{
    flush();
    if (!view_ || !painter.isActive())
        return false;
    // The whole viewport is drawn; a painter that is not active or an empty viewport gives false.
    const QRect source = view_->viewport()->rect();
    if (source.isEmpty())
        return false;
    view_->render(&painter, target, source, Qt::KeepAspectRatio);
    return true;
}

bool DepthChart::eventFilter(QObject* watched, QEvent* event)
{
    // Applies a refresh that was deferred while the view was hidden.
    if (view_ && watched == view_ && event->type() == QEvent::Show)
        flush();
    if (view_ && watched == view_->viewport()) {
        switch (event->type()) {
        case QEvent::MouseMove:
            // Positions are viewport pixels, as pixelToData takes them.
            emit mouseMoved(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            emit mousePressed(me->button(), me->modifiers(), me->position().toPoint());
            break;
        }
        case QEvent::MouseButtonDblClick:
            emit doubleClicked(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        default:
            break;
        }
    }
    // Events are only observed and passed on, so the view still handles them.
    return QObject::eventFilter(watched, event);
}

} // namespace tlx
