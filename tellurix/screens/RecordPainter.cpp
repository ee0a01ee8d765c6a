/*
 * Rasterises a record screen's traces into a QImage through a ScanlineRaster. The constructor
 * fixes the scale from the trace and sample windows, and clear, drawTimeLines and drawTrace then
 * paint into that same image, one drawTrace call per trace. drawTrace scales the samples, gathers
 * each pixel row's covered x range in lo_/hi_ and marks lobe rows in fill_, then draws one
 * horizontal span per row. The row runs from buildRuns are reused while the sample window stays
 * the same, and resetLine clears only the rows the previous trace touched. The normalising factor
 * carries from trace to trace, which is why the drawing order matters.
 */
#include "tellurix/screens/RecordPainter.h"

#include "common/FiniteSamples.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tlx {

namespace {
using suite::roundEvenFast;
// Rounds half to even, the rule the header gives for every pixel position.
inline int roundEven(double v) { return roundEvenFast(v); }
inline int toPixel(double v, int limit) { return suite::pixelCoordinate(v, limit); }
} // namespace

RecordPainter::RecordPainter(QImage& image, const RecordView& view)
    : image_(image), view_(view), raster_(image)
{
    W_ = raster_.width();
    H_ = raster_.height();
    // The trace window is inclusive, while the sample span counts intervals: samples 0..1000 on
    // 500 rows give v 2.
    const long long traces = static_cast<long long>(view_.lastTrace) - view_.firstTrace + 1;
    const long long span = static_cast<long long>(view_.lastSample) - view_.firstSample;
    // An empty window or image leaves valid_ false and the row buffers empty, and drawTimeLines
    // and drawTrace then return at once.
    if (W_ <= 0 || H_ <= 0 || traces <= 0 || span <= 0)
        return;
    // Each trace owns 400 x units: 10 traces on 800 pixels give u 5, so one trace band is 80
    // pixels wide.
    u_ = 400.0 * static_cast<double>(traces) / W_;
    v_ = static_cast<double>(span) / H_;
    invU_ = 1.0 / u_;
    invV_ = 1.0 / v_;
    valid_ = true;
    // lo INT_MAX above hi INT_MIN marks a row the line does not cover.
    lo_.assign(H_, INT_MAX);
    hi_.assign(H_, INT_MIN);
    fill_.assign(H_, 0);
}

int RecordPainter::pixelRow(double sample) const
{
    if (!valid_)
        return 0;
    return toPixel((sample - view_.firstSample) * invV_, H_);
}

int RecordPainter::pixelColumn(double offsetUnits) const
{
    if (!valid_)
        return 0;
    return toPixel(offsetUnits * invU_, W_);
}

void RecordPainter::clear()
{
    raster_.fill(qRgb(255, 255, 255));
}

void RecordPainter::drawTimeLines()
{
    if (!valid_ || view_.dt <= 0 || view_.timeLineSpacing == 0)
        return;
    // Spacing in samples, halves to even. A spacing that rounds to no sample
    // (or a negative one) draws no lines rather than looping forever.
    const double step = std::nearbyint(1000.0 / view_.dt * view_.timeLineSpacing);
    if (step < 1.0)
        return;
    const QRgb c = screen_colors::timeLine().rgb();
    // Lines go up to one pixel's worth of samples past the window, and never past ns.
    const double last = std::min<double>(view_.ns, view_.lastSample + v_);
    // The first line lies at the first multiple of step at or after firstSample, never at sample
    // 0: with step 20, firstSample 0 starts at 20 and firstSample 45 starts at 60.
    double y = std::max(1.0, std::ceil(view_.firstSample / step)) * step;
    for (; y <= last; y += step)
        hline(pixelRow(y), 0, W_ - 1, c);
}

void RecordPainter::buildRuns(int jFrom, int jTo)
{
    // The runs depend only on the sample window and v, so they are rebuilt only when jFrom or jTo
    // change.
    if (jFrom == runsFrom_ && jTo == runsTo_)
        return;
    runs_.clear();
    for (int j = jFrom; j <= jTo; ++j) {
        // With v 2 and firstSample 0, samples 1, 2, 3 and 4 fall on rows 0, 1, 2 and 2 (0.5 and
        // 1.5 round to even), giving the runs row 0: 1, row 1: 2, row 2: 3-4.
        const int r = roundEven((j - view_.firstSample) * invV_);
        if (!runs_.empty() && runs_.back().row == r)
            runs_.back().jEnd = j;
        else
            runs_.push_back({r, j, j});
    }
    runsFrom_ = jFrom;
    runsTo_ = jTo;
}

void RecordPainter::resetLine()
{
    // Only the rows the previous trace touched are cleared, which keeps the cost of each trace to
    // its own rows.
    for (int r = std::max(top_, 0); r <= std::min(bottom_, H_ - 1); ++r) {
        lo_[r] = INT_MAX;
        hi_[r] = INT_MIN;
        fill_[r] = 0;
    }
    // top_ above bottom_ marks that no rows are in use.
    top_ = 0;
    bottom_ = -1;
}

// Adds the rows a straight segment from a to b (a.y < b.y) passes through.
// On each row the segment covers the x range between its crossings of the
// row's upper and lower half-pixel edges.
void RecordPainter::coverSegment(Point a, Point b)
{
    // The half-pixel edges below assume that a lies above b.
    if (a.y > b.y)
        std::swap(a, b);
    if (a.y == b.y) {
        cover(a.y, a.x, b.x);
        return;
    }
    const double dx = static_cast<double>(b.x) - a.x;
    // For rows one apart, a.x 10 and b.x 15 split at 12 (12.5 rounds to even), so row a.y covers
    // 10..12 and row b.y covers 12..15.
    if (b.y == a.y + 1) {
        // Neighbouring rows meet halfway.
        const int mid = roundEven(a.x + dx * 0.5);
        cover(a.y, a.x, mid);
        cover(b.y, mid, b.x);
        return;
    }
    const double dy = b.y - a.y;
    // Rows outside the image are skipped, but the interpolation still uses the unclipped
    // endpoints.
    const int r0 = std::max(a.y, 0);
    const int r1 = std::min(b.y, H_ - 1);
    for (int r = r0; r <= r1; ++r) {
        // Each row takes the part of the segment between its edges r-0.5 and r+0.5, cut to the
        // segment's own ends: from (0,0) to (8,4), row 0 spans x 0 to 1 and row 1 spans x 1 to 3.
        const double t1 = std::max(r - 0.5, static_cast<double>(a.y));
        const double t2 = std::min(r + 0.5, static_cast<double>(b.y));
        const double x1 = a.x + dx * (t1 - a.y) / dy;
        const double x2 = a.x + dx * (t2 - a.y) / dy;
        cover(r, toPixel(std::min(x1, x2), W_), toPixel(std::max(x1, x2), W_));
    }
}

void RecordPainter::drawTrace(int trace, const float* samples, int ns, int firstBreakWord)
{
    if (!valid_ || samples == nullptr || ns <= 0)
        return;
    // Non-finite samples are replaced by 0 through finite_, so the max pass and the run scans
    // below see only finite values.
    samples = suite::finiteSamples(samples, static_cast<std::size_t>(ns), finite_);
    // The word is in tenths of a ms, so 123 gives 12.3 ms; a zero word selects the unpicked
    // colour.
    const double pick = firstBreakWord / 10.0;
    const QRgb traceColour =
        (view_.wiggleOnly ? screen_colors::wiggle()
                          : pick == 0.0 ? screen_colors::unpicked() : screen_colors::picked())
            .rgb();

    // Normalisation: the largest signed sample of the whole trace (0 when
    // none is above 0). With equalisation every trace that has one gets its
    // own factor, else it keeps the previous trace's; without, the first drawn
    // trace fixes the factor for the whole window.
    float m = 0.0f;
    for (int j = 0; j < ns; ++j)
        m = samples[j] > m ? samples[j] : m;
    if (view_.equalise) {
        if (m != 0.0f)
            factor_ = 200.0 / m;
    } else if (!factorSet_) {
        if (m != 0.0f)
            factor_ = 200.0 / m + 0.00001;
        factorSet_ = true;
    }
    // Reverse polarity and gain fold into the single multiplier k; a non-finite gain makes k 0.
    const double k = (view_.reversePolarity ? -1.0 : 1.0) * factor_ * suite::finiteOrZero(view_.gain);
    const bool clip = view_.clip;
    auto amplitude = [k, clip](float sample) {
        double a = k * sample;
        // The negated test also catches NaN, for which every comparison is false.
        if (!(std::fabs(a) <= 1e300))
            a = 0.0;   // NaN or infinite
        if (clip && std::fabs(a) > 200.0)
            a = a > 0 ? 250.0 : -250.0;
        return a;
    };
    // The trace's zero line in units from the window's left edge: trace 12 in a window starting at
    // 10 lies at 1000.
    const double d0 = (static_cast<double>(trace) - view_.firstTrace) * 400.0 + 200.0;
    const int x0 = pixelColumn(d0);
    // Columns are clamped to a few image widths before rounding, so a huge amplitude stays within
    // int.
    const double bound = 4.0 * W_ + 10000.0;
    const double invU = invU_;
    auto column = [d0, invU, bound](double a) { return roundEven(std::clamp((d0 + a) * invU, -bound, bound)); };

    // Samples are 1-based, so the window is cut to 1..ns before samples[j-1] is indexed.
    const int jFrom = std::max(view_.firstSample, 1);
    const int jTo = std::min(view_.lastSample, ns);
    if (jFrom <= jTo) {
        buildRuns(jFrom, jTo);
        resetLine();
        // Rows never decrease along the trace: the line touches the rows
        // from the first run's to the last run's.
        top_ = std::max(runs_.front().row, 0);
        bottom_ = std::min(runs_.back().row, H_ - 1);
        // Positive samples after the last non-positive one form a lobe that
        // is still open at the end of the window.
        int lastNonPositive = jFrom - 1;
        // Scanning from the end finds the last sample at or below zero; if every sample is
        // positive, lastNonPositive stays jFrom-1 and no lobe counts as closing.
        for (int j = jTo; j >= jFrom; --j)
            if (!(amplitude(samples[j - 1]) > 0)) {
                lastNonPositive = j;
                break;
            }
        const bool area = !view_.wiggleOnly;
        Point prev{0, 0};
        double prevA = 0.0;
        int prevEnd = 0;
        bool first = true;
        for (const Run& run : runs_) {
            float lo = samples[run.jBegin - 1], hi = lo;
            for (int j = run.jBegin; j < run.jEnd; ++j) {
                const float s = samples[j];
                lo = s < lo ? s : lo;
                hi = s > hi ? s : hi;
            }
            // lo and hi are raw samples and a negative k swaps their order, so the amplitudes are
            // sorted again.
            const double a1 = amplitude(lo), a2 = amplitude(hi);
            const double aLo = std::min(a1, a2), aHi = std::max(a1, a2);
            const double aFirst = amplitude(samples[run.jBegin - 1]);
            const double aLast = amplitude(samples[run.jEnd - 1]);
            const Point start{column(aFirst), run.row};
            cover(run.row, column(aLo), column(aHi));
            // Joins the previous run's last sample to this run's first, so the line has no gaps
            // between rows.
            if (!first)
                coverSegment(prev, start);
            if (area) {
                // A row is filled when it has a positive amplitude and a non-positive sample still
                // follows in the window, or when the line drops to zero or below here after a
                // positive run.
                const bool closedLobe = aHi > 0 && run.jBegin < lastNonPositive;
                const bool closes = !first && prevA > 0 && aFirst <= 0;
                if ((closedLobe || closes) && run.row >= 0 && run.row < H_)
                    fill_[run.row] = 1;
                // Rows skipped between two runs (v below 1) are filled when the lobe coming from
                // the previous run will close.
                if (!first && prevA > 0 && prevEnd < lastNonPositive)
                    for (int r = std::max(prev.y + 1, 0); r < std::min(run.row, H_); ++r)
                        fill_[r] = 1;
            }
            prev = Point{column(aLast), run.row};
            prevA = aLast;
            prevEnd = run.jEnd;
            first = false;
        }
        for (int r = std::max(top_, 0); r <= std::min(bottom_, H_ - 1); ++r) {
            if (lo_[r] > hi_[r])
                continue;
            // A filled row spans from the zero line to the far end of the line's cover on that
            // row, on whichever side it lies.
            if (fill_[r])
                hline(r, std::min(lo_[r], x0), std::max(hi_[r], x0), traceColour);
            else
                hline(r, lo_[r], hi_[r], traceColour);
        }
    }

    // A pick of zero or below draws no mark.
    if (pick > 0 && view_.dt > 0) {
        // The pick in ms divided by dt in ms gives the sample: 12.3 ms at 500 µs is 24.6, drawn at
        // row 25.
        const double yPick = std::nearbyint(pick / (view_.dt / 1000.0));
        const double left = (static_cast<double>(trace) - view_.firstTrace) * 400.0;
        // The mark crosses the whole 400-unit trace band, starting just inside its left edge.
        hline(pixelRow(yPick), pixelColumn(left + 1), pixelColumn(left + 401),
              screen_colors::pickMark().rgb());
    }
}

} // namespace tlx
