#include "voltrin/canvas/FilmCanvas.h"

#include "voltrin/film/FilmView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace voltrin {

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
const QColor kSilver(0xC0, 0xC0, 0xC0);

inline QRgb rgbAt(const QImage& img, int x, int y)
{
    return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x] | 0xFF000000;
}

// A line that covers its first point and not its last.
void lineTo(QPainter& p, QPoint a, QPoint b)
{
    if (a == b)
        return;
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    const int n = std::max(std::abs(dx), std::abs(dy));
    // the point one step before b on the line
    const QPoint last(a.x() + int(std::lround(double(dx) * (n - 1) / n)),
                      a.y() + int(std::lround(double(dy) * (n - 1) / n)));
    if (last == a)
        p.drawPoint(a);
    else
        p.drawLine(a, last);
}

QPainter& notXor(QPainter& p, QColor color)
{
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    return p;
}

// One strip cell: its rectangle and, with fewer than 25 traces in view, its number.
void paintCell(QPainter& p, const PickingState& st, int c, const QColor& brush, int height)
{
    const int s = st.TraceSpacing;
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(brush);
    const QRect r(QPoint(c * s + 1, 1), QPoint((c + 1) * s - 1, height - 1));
    p.drawRect(r);
    if (st.TracesInView < 25) {
        p.setPen(Qt::black);
        p.drawText(QRect(c * s + s / 2 - 9, 2, s + 40, height), Qt::AlignLeft | Qt::AlignTop,
                   QString::number(st.FirstTrace + c));
    }
}

} // namespace

qint64 floodFillSurface(QImage& img, QPoint seed, QRgb surface, QRgb fill, int maxRow)
{
    const int w = img.width();
    const int h = std::min(img.height(), maxRow + 1);
    if (seed.x() < 0 || seed.y() < 0 || seed.x() >= w || seed.y() >= h)
        return 0;
    surface |= 0xFF000000;
    fill |= 0xFF000000;
    if (surface == fill || rgbAt(img, seed.x(), seed.y()) != surface)
        return 0;
    qint64 filled = 0;
    std::vector<QPoint> stack{seed};
    while (!stack.empty()) {
        const QPoint s = stack.back();
        stack.pop_back();
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(s.y()));
        if ((row[s.x()] | 0xFF000000) != surface)
            continue;
        int l = s.x();
        while (l > 0 && (row[l - 1] | 0xFF000000) == surface)
            --l;
        int r = s.x();
        while (r < w - 1 && (row[r + 1] | 0xFF000000) == surface)
            ++r;
        for (int x = l; x <= r; ++x)
            row[x] = fill;
        filled += r - l + 1;
        // seed each run of surface pixels above and below the span
        for (int ny : {s.y() - 1, s.y() + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            const QRgb* nrow = reinterpret_cast<const QRgb*>(img.constScanLine(ny));
            bool inRun = false;
            for (int x = l; x <= r; ++x) {
                const bool on = (nrow[x] | 0xFF000000) == surface;
                if (on && !inRun)
                    stack.emplace_back(x, ny);
                inRun = on;
            }
        }
    }
    return filled;
}

namespace {

// Pixel writers of the film painting (the film is drawn pixel by pixel: one
// column's wiggle, its fill and its marks before the next column).
class Pixels {
public:
    explicit Pixels(QImage& img) : img_(img), w_(img.width()), h_(img.height()) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    QRgb* row(int y) { return reinterpret_cast<QRgb*>(img_.scanLine(y)); }
    void set(int x, int y, QRgb c)
    {
        if (inside(x, y))
            row(y)[x] = c;
    }
    void notXor(int x, int y, QRgb c)
    {
        if (inside(x, y)) {
            QRgb& p = row(y)[x];
            p = ~(c ^ p) | 0xFF000000;
        }
    }
    // Cuts the segment a-b to the image (Liang-Barsky); false when it misses it.
    // Large gains put wiggle points far outside; only the visible part is walked.
    bool clip(QPoint& a, QPoint& b) const
    {
        if (inside(a.x(), a.y()) && inside(b.x(), b.y()))
            return true;
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        double t0 = 0, t1 = 1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {double(a.x()), double(w_ - 1 - a.x()), double(a.y()), double(h_ - 1 - a.y())};
        for (int k = 0; k < 4; ++k) {
            if (p[k] == 0) {
                if (q[k] < 0)
                    return false;
                continue;
            }
            const double r = q[k] / p[k];
            if (p[k] < 0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
            if (t0 > t1)
                return false;
        }
        const QPoint a0 = a;
        a = QPoint(int(std::lround(a0.x() + t0 * dx)), int(std::lround(a0.y() + t0 * dy)));
        b = QPoint(int(std::lround(a0.x() + t1 * dx)), int(std::lround(a0.y() + t1 * dy)));
        return true;
    }

    // Line from a to b, both ends covered (the points of a polyline).
    template <class Plot>
    static void line(QPoint a, QPoint b, Plot plot)
    {
        int x = a.x(), y = a.y();
        const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
        const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
        int err = dx + dy;
        while (true) {
            plot(x, y);
            if (x == b.x() && y == b.y())
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }

private:
    QImage& img_;
    int w_, h_;
};

} // namespace

void ImagePaint(QImage& image, PickingState& st, const PaintOptions& o)
{
    const int width = image.width();
    const int height = image.height();
    Pixels px(image);
    // white with a black border
    for (int y = 0; y < height; ++y) {
        QRgb* r = px.row(y);
        std::fill(r, r + width, kWhite);
        r[0] = r[width - 1] = kBlack;
    }
    std::fill(px.row(0), px.row(0) + width, kBlack);
    std::fill(px.row(height - 1), px.row(height - 1) + width, kBlack);

    const double g = o.gain * 0.001;
    const int half = st.TraceSpacing / 2;
    const int step = std::max(st.SampleStep, 1);
    const bool positive = o.polarity == Polarity::Positive || o.polarity == Polarity::All;
    const bool negative = o.polarity == Polarity::Negative || o.polarity == Polarity::All;
    const bool fill = o.polarity != Polarity::None;
    const QRgb silver = kSilver.rgb();
    std::vector<QPoint> points;
    points.reserve(std::size_t(height / step + 2));

    for (int k = 1; k <= st.TracesInView; ++k) {
        const int t = st.FirstTrace + k - 1;
        if (t < 1 || t > st.film.TraceCount || t >= int(st.film.DisplayTrace.size()))
            continue;
        const std::vector<qint16>& trace = st.film.DisplayTrace[t];
        const int x0 = columnCentre(k, st.TraceSpacing);
        points.clear();
        for (int i = 0; i <= height / step; ++i) {
            const int s = pointSample(st, i, o.fitInWindow);
            if (s < 0 || s >= int(trace.size()))
                break;   // rows past the last sample draw nothing
            int d = int(std::nearbyint(g * trace[std::size_t(s)]));   // halves to even
            if (o.limitedArea && std::abs(d) > half)
                d = d > 0 ? half : -half;
            points.emplace_back(x0 + d, i * step);
        }
        if (points.empty())
            continue;
        // a silver centre line bounds the fill; drawn again not-xor it goes
        if (fill)
            for (int y = 0; y < height; ++y)
                px.notXor(x0, y, silver);
        px.set(points[0].x(), points[0].y(), kBlack);
        for (std::size_t i = 1; i < points.size(); ++i) {
            QPoint a = points[i - 1], b = points[i];
            if (px.clip(a, b))
                Pixels::line(a, b, [&](int x, int y) { px.set(x, y, kBlack); });
        }
        if (fill) {
            const int lastRow = points.back().y();
            for (const QPoint& pt : points) {
                if (pt.y() >= height)
                    continue;
                if (positive && x0 < pt.x() && x0 + 1 < width && rgbAt(image, x0 + 1, pt.y()) != kBlack)
                    floodFillSurface(image, QPoint(x0 + 1, pt.y()), kWhite, kBlack, lastRow);
                if (negative && pt.x() < x0 && x0 >= 1 && rgbAt(image, x0 - 1, pt.y()) != kBlack)
                    floodFillSurface(image, QPoint(x0 - 1, pt.y()), kWhite, kBlack, lastRow);
            }
            for (int y = 0; y < height; ++y)
                px.notXor(x0, y, silver);
        }
        if (const std::optional<int> y = pickRow(st, t, height)) {
            const int left = (t - st.FirstTrace) * st.TraceSpacing;
            for (int x = left; x < left + st.TraceSpacing; ++x)
                px.set(x, *y, 0xFF0000FF);
        }
    }
    st.CursorMarkX = -1;
}

void TrSelectPaint(QImage& strip, const PickingState& st, const QFont& font)
{
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(strip.rect(), Qt::white);
    p.setFont(font);
    for (int c = 0; c < st.TracesInView; ++c) {
        const int t = st.FirstTrace + c;
        const bool selected = st.TraceSelectMode && t >= 1 && t <= kTraceSlots && st.TraceSelected[t];
        paintCell(p, st, c, selected ? Qt::red : Qt::white, strip.height());
    }
}

void TrSelectLight(QImage& strip, const PickingState& st, int newCell, int oldCell, bool red,
                   const QFont& font)
{
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(font);
    if (oldCell >= 0 && oldCell < st.TracesInView) {
        const int t = st.FirstTrace + oldCell;
        const bool selected = st.TraceSelectMode && t >= 1 && t <= kTraceSlots && st.TraceSelected[t];
        paintCell(p, st, oldCell, selected ? Qt::red : Qt::white, strip.height());
    }
    if (newCell >= 0 && newCell < st.TracesInView)
        paintCell(p, st, newCell, red ? Qt::red : Qt::cyan, strip.height());
}

void notXorLine(QImage& image, QPoint from, QPoint to, QColor color)
{
    QPainter p(&image);
    lineTo(notXor(p, color), from, to);
}

void notXorFrame(QImage& image, QPoint a, QPoint b, QColor color)
{
    const QRect r = QRect(a, b).normalized();
    if (r.width() < 2 || r.height() < 2)
        return;
    // the outline from a to b, b's row and column excluded
    QPainter p(&image);
    notXor(p, color).drawRect(r.adjusted(0, 0, -2, -2));
}

} // namespace voltrin
