#include "tellurix/project/FieldScreenPaint.h"

#include "common/FiniteSamples.h"

#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tlx {

QColor fieldFillColour(int duse) {
    switch (duse) {
    case 0: return QColor(255, 255, 255);
    case 1: return QColor(192, 192, 192);
    case 2:
    case 3: return QColor(255, 255, 0);
    case 4:
    case 5: return QColor(128, 255, 255);
    default: return QColor(0, 0, 0);
    }
}

namespace {

// Nearest whole pixel, halves away from zero (as lround), kept in int range;
// NaN gives 0.
inline int px(double v) {
    if (!(v == v)) return 0;
    v = v < -1e9 ? -1e9 : v;
    v = v > 1e9 ? 1e9 : v;
    return int(v + std::copysign(0.5, v));
}

// The lobe and line builder of one drawing; the lobe state runs on from one
// trace to the next, as the drawing of consecutive traces does.
struct Builder {
    QPainter& p;
    FieldPaintStats& stats;
    std::vector<QPoint> lobe;
    std::vector<QPoint> line;
    double aPrev = 0.0;
    bool open = false;
    int y0 = 0;

    void step(bool first, double a, int x, int y) {
        if (first && a > 0) lobe.emplace_back(x, y0);
        if (a > 0 && aPrev <= 0) {
            lobe.emplace_back(x, y0);
            open = true;
        }
        if (open && a > 0) lobe.emplace_back(x, y);
        if (a <= 0 && aPrev > 0) {
            lobe.emplace_back(x, y0);
            open = false;
            if (lobe.size() >= 3) {
                p.drawPolygon(lobe.data(), int(lobe.size()));
                ++stats.polygons;
            }
            lobe.clear();
        }
        aPrev = a;
    }
};

// Decimated drawing straight into a 32-bit image: per pixel column the wiggle
// is the vertical span from the column's smallest to its largest amplitude
// (joined to the column before), a lobe the span from the zero line to the
// column's largest amplitude, with the same lobe rules as the point-by-point
// drawing. This is what the polyline and polygons through the per-column
// extremes draw, at a fraction of the cost.
struct SpanCanvas {
    QRgb* bits;
    qsizetype stride;   // in pixels
    int W, H;

    void vspan(int x, int ya, int yb, QRgb c) {
        if (x < 0 || x >= W) return;
        if (ya > yb) std::swap(ya, yb);
        ya = std::max(ya, 0);
        yb = std::min(yb, H - 1);
        QRgb* p = bits + qsizetype(ya) * stride + x;
        for (int y = ya; y <= yb; ++y, p += stride) *p = c;
    }
    void dot(int x, int y, QRgb c) {
        if (x >= 0 && x < W && y >= 0 && y < H) bits[qsizetype(y) * stride + x] = c;
    }
};

void paintSpans(QImage& image, const FieldWindow& w, const FieldTraceSource& source,
                FieldPaintStats& stats) {
    const int W = image.width(), H = image.height();
    SpanCanvas cv{reinterpret_cast<QRgb*>(image.bits()), image.bytesPerLine() / 4, W, H};
    const QRgb black = qRgb(0, 0, 0);
    const int fs = w.firstSample, ls = w.lastSample;
    const double xScale = ls > fs ? double(W) / double(ls - fs) : 0.0;
    const qint64 bands = w.lastTrace - w.firstTrace + 1;
    const double yScale = double(H) / (400.0 * double(bands));
    const double gain = suite::finiteOrZero(w.gain);

    // The samples of each pixel column: column j holds samples bounds[j] ..
    // bounds[j + 1] - 1, at x = colX[j]. The same for every trace.
    std::vector<int> bounds, colX;
    bounds.reserve(std::size_t(W) + 3);
    colX.reserve(std::size_t(W) + 2);
    for (int k = fs; k <= ls; ++k) {
        const int x = px((k - fs) * xScale);
        if (colX.empty() || x != colX.back()) {
            bounds.push_back(k);
            colX.push_back(x);
        }
    }
    bounds.push_back(ls + 1);
    const std::size_t nCols = colX.size();

    // Per column: the smallest and largest amplitude, and the wiggle span.
    std::vector<double> lo(nCols), hi(nCols);
    std::vector<int> wy0(nCols), wy1(nCols), wyTop(nCols);

    std::vector<float> s;
    double f = 0.0, aPrev = 0.0;
    for (qint64 i = w.firstTrace; i <= w.lastTrace; ++i) {
        ++stats.traces;
        int duse = 0;
        if (i < 1 || !source(i, s, duse)) {
            s.clear();
            duse = 0;
        }
        suite::zeroNonFinite(s.data(), s.size());
        const QRgb fill = fieldFillColour(duse).rgb();
        const int n = int(s.size());
        const bool inside = fs >= 1 && ls <= n;   // every shown sample exists

        // Raw extremes per column; the largest sample of the trace comes with them
        // when the window covers the whole trace.
        float m = 0.0f;
        if (inside) {
            const float* d = s.data();
            for (std::size_t j = 0; j < nCols; ++j) {
                const float* p = d + (bounds[j] - 1);
                const int cnt = bounds[j + 1] - bounds[j];
                float vmin = p[0], vmax = p[0];
                for (int q = 1; q < cnt; ++q) {
                    vmin = p[q] < vmin ? p[q] : vmin;
                    vmax = p[q] > vmax ? p[q] : vmax;
                }
                lo[j] = vmin;
                hi[j] = vmax;
                m = vmax > m ? vmax : m;
            }
            if (fs != 1 || ls != n) {
                m = 0.0f;
                for (float v : s) m = v > m ? v : m;
            }
        } else {
            for (float v : s) m = v > m ? v : m;
        }
        if (m != 0.0f) f = 200.0 / double(m);
        const double factor = f * gain;

        // Clipping, when on, works sample by sample: the columns then hold
        // scaled amplitudes; otherwise raw ones, scaled below.
        double scale = factor;
        if (!inside || w.clip) {
            scale = 1.0;
            auto amp = [&](int k) {
                double a = (k >= 1 && k <= n) ? suite::finiteOrZero(double(s[std::size_t(k - 1)]) * factor) : 0.0;
                if (w.clip && (a > 200.0 || a < -200.0)) a = a > 0 ? 160.0 : -160.0;
                return a;
            };
            for (std::size_t j = 0; j < nCols; ++j) {
                double a = amp(bounds[j]), l = a, h = a;
                for (int k = bounds[j] + 1; k < bounds[j + 1]; ++k) {
                    a = amp(k);
                    l = a < l ? a : l;
                    h = a > h ? a : h;
                }
                lo[j] = l;
                hi[j] = h;
            }
        }
        const double first = [&] {
            double a = (fs >= 1 && fs <= n) ? suite::finiteOrZero(double(s[std::size_t(fs - 1)]) * factor) : 0.0;
            if (w.clip && (a > 200.0 || a < -200.0)) a = a > 0 ? 160.0 : -160.0;
            return a;
        }();

        const double by = (400.0 * double(i - w.firstTrace) + 200.0) * yScale;
        const int y0 = px(by);
        auto yOf = [&](double a) { return px(by + a * yScale); };

        // Lobes (each drawn when it closes) and the wiggle spans; each span
        // reaches to the span before it, so the wiggle stays connected. A lobe
        // is a run of consecutive columns; one still open from the trace above
        // goes on from this trace's first column.
        int prevLo = yOf(first), prevHi = prevLo;
        std::size_t lobeStart = 0;
        for (std::size_t j = 0; j < nCols; ++j) {
            double l = suite::finiteOrZero(lo[j] * scale), h = suite::finiteOrZero(hi[j] * scale);
            if (l > h) std::swap(l, h);
            const int yLo = yOf(l), yHi = yOf(h);
            const double rep = h > 0 ? h : l;
            if (rep > 0 && aPrev <= 0) lobeStart = j;
            if (rep <= 0 && aPrev > 0) {
                for (std::size_t q = lobeStart; q < j; ++q) {
                    const int x = colX[q], y = wyTop[q];
                    cv.vspan(x, y0, y, fill);
                    cv.dot(x, y, black);
                    cv.dot(x, y0, black);
                }
                ++stats.polygons;
            }
            aPrev = rep;
            wyTop[j] = yHi;
            wy0[j] = yLo > prevHi ? prevHi : yLo;
            wy1[j] = yHi < prevLo ? prevLo : yHi;
            prevLo = yLo;
            prevHi = yHi;
        }
        for (std::size_t j = 0; j < nCols; ++j) cv.vspan(colX[j], wy0[j], wy1[j], black);
    }
}

} // namespace

FieldPaintStats paintFieldRecord(QImage& image, const FieldWindow& w, const FieldTraceSource& source,
                                 const QColor& background) {
    FieldPaintStats stats;
    image.fill(background);
    const qint64 bands = w.lastTrace - w.firstTrace + 1;
    if (bands < 1 || image.isNull()) return stats;
    const int W = image.width();
    const int H = image.height();
    const int fs = w.firstSample, ls = w.lastSample;
    const int shown = ls - fs + 1;
    if (shown < 1) return stats;
    const double xScale = ls > fs ? double(W) / double(ls - fs) : 0.0;
    const double yScale = double(H) / (400.0 * double(bands));
    const bool decimate = shown > W;
    stats.decimated = decimate;
    const QImage::Format fmt = image.format();
    if (decimate && (fmt == QImage::Format_RGB32 || fmt == QImage::Format_ARGB32 ||
                     fmt == QImage::Format_ARGB32_Premultiplied)) {
        paintSpans(image, w, source, stats);
        return stats;
    }

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 0));
    Builder b{p, stats, {}, {}};
    b.lobe.reserve(std::size_t(decimate ? 2 * W + 4 : shown + 4));
    b.line.reserve(std::size_t(decimate ? 2 * W + 4 : shown + 2));

    const double gain = suite::finiteOrZero(w.gain);
    std::vector<float> s;
    double f = 0.0;
    for (qint64 i = w.firstTrace; i <= w.lastTrace; ++i) {
        ++stats.traces;
        int duse = 0;
        if (i < 1 || !source(i, s, duse)) {
            s.clear();
            duse = 0;
        }
        suite::zeroNonFinite(s.data(), s.size());
        p.setBrush(fieldFillColour(duse));
        float m = 0.0f;
        for (float v : s)
            if (v > m) m = v;
        if (m != 0.0f) f = 200.0 / double(m);
        const double factor = f * gain;
        const double base = 400.0 * double(i - w.firstTrace) + 200.0;
        b.y0 = px(base * yScale);
        b.lobe.clear();
        b.line.clear();
        const int n = int(s.size());
        auto amp = [&](int k) {   // k 1-based
            const double v = (k >= 1 && k <= n) ? double(s[std::size_t(k - 1)]) : 0.0;
            double a = suite::finiteOrZero(v * factor);
            if (w.clip && std::fabs(a) > 200.0) a = a > 0 ? 160.0 : -160.0;
            return a;
        };
        auto yOf = [&](double a) { return px((base + a) * yScale); };

        if (!decimate) {
            for (int k = fs; k <= ls; ++k) {
                const double a = amp(k);
                const int x = px((k - fs) * xScale);
                const int y = yOf(a);
                b.step(k == fs, a, x, y);
                b.line.emplace_back(x, y);
            }
        } else {
            int col = px(0.0);
            double lo = 0, hi = 0;
            int kLo = 0, kHi = 0;
            bool firstCol = true, any = false;
            auto flush = [&] {
                const double rep = hi > 0 ? hi : lo;
                b.step(firstCol, rep, col, yOf(rep));
                firstCol = false;
                if (lo == hi) {
                    b.line.emplace_back(col, yOf(lo));
                } else if (kLo < kHi) {
                    b.line.emplace_back(col, yOf(lo));
                    b.line.emplace_back(col, yOf(hi));
                } else {
                    b.line.emplace_back(col, yOf(hi));
                    b.line.emplace_back(col, yOf(lo));
                }
            };
            for (int k = fs; k <= ls; ++k) {
                const double a = amp(k);
                const int x = px((k - fs) * xScale);
                if (!any || x != col) {
                    if (any) flush();
                    col = x;
                    lo = hi = a;
                    kLo = kHi = k;
                    any = true;
                } else {
                    if (a < lo) { lo = a; kLo = k; }
                    if (a > hi) { hi = a; kHi = k; }
                }
            }
            if (any) flush();
        }
        if (b.line.size() >= 2) p.drawPolyline(b.line.data(), int(b.line.size()));
    }
    return stats;
}

} // namespace tlx
