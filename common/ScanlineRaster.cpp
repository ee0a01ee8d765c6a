#include "common/ScanlineRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace suite {

int pixelCoordinate(double v, int limit)
{
    if (!(v == v))
        return 0;
    const double bound = 4.0 * limit + 10000.0;
    return roundEvenFast(std::clamp(v, -bound, bound));
}

namespace {
// The pixel holding a coordinate (its whole part), pulled in from far away.
inline int wholePixel(double v, int limit)
{
    const double bound = 4.0 * limit + 10000.0;
    return static_cast<int>(std::floor(std::clamp(v, -bound, bound) + 1e-9));
}
} // namespace

ScanlineRaster::ScanlineRaster(QImage& image) : image_(image)
{
    if (image_.format() != QImage::Format_RGB32 && image_.format() != QImage::Format_ARGB32
        && image_.format() != QImage::Format_ARGB32_Premultiplied)
        image_ = image_.convertToFormat(QImage::Format_RGB32);
    W_ = image_.width();
    H_ = image_.height();
    bits_ = image_.bits();   // detached once, here
    bpl_ = image_.bytesPerLine();
}

void ScanlineRaster::fill(QRgb c)
{
    for (int y = 0; y < H_; ++y)
        std::fill(row(y), row(y) + W_, c);
}

void ScanlineRaster::hline(int y, int x1, int x2, QRgb c)
{
    if (y < 0 || y >= H_)
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, W_ - 1);
    if (x1 > x2)
        return;
    QRgb* r = row(y);
    std::fill(r + x1, r + x2 + 1, c);
}

// One pixel per step along the longer axis, both ends included; the other
// coordinate is the whole part of the exact one (as QPainter's aliased
// cosmetic lines mostly have it). A segment of no length draws nothing.
void ScanlineRaster::segment(QPoint a, QPoint b, QRgb c)
{
    const long long dx = static_cast<long long>(b.x()) - a.x();
    const long long dy = static_cast<long long>(b.y()) - a.y();
    if (dx == 0 && dy == 0)
        return;
    if (dy == 0) {
        hline(a.y(), a.x(), b.x(), c);
        return;
    }
    if (dx == 0) {
        if (a.x() < 0 || a.x() >= W_)
            return;
        const int y1 = std::max(std::min(a.y(), b.y()), 0);
        const int y2 = std::min(std::max(a.y(), b.y()), H_ - 1);
        for (int y = y1; y <= y2; ++y)
            row(y)[a.x()] = c;
        return;
    }
    if (std::llabs(dy) >= std::llabs(dx)) {
        if (dy < 0)
            std::swap(a, b);
        const double slope = (static_cast<double>(b.x()) - a.x()) / (static_cast<double>(b.y()) - a.y());
        const int y1 = std::max(a.y(), 0);
        const int y2 = std::min(b.y(), H_ - 1);
        for (int y = y1; y <= y2; ++y) {
            const int x = wholePixel(a.x() + (static_cast<double>(y) - a.y()) * slope, W_);
            if (x >= 0 && x < W_)
                row(y)[x] = c;
        }
    } else {
        if (dx < 0)
            std::swap(a, b);
        const double slope = (static_cast<double>(b.y()) - a.y()) / (static_cast<double>(b.x()) - a.x());
        const int x1 = std::max(a.x(), 0);
        const int x2 = std::min(b.x(), W_ - 1);
        for (int x = x1; x <= x2; ++x) {
            const int y = wholePixel(a.y() + (static_cast<double>(x) - a.x()) * slope, H_);
            if (y >= 0 && y < H_)
                row(y)[x] = c;
        }
    }
}

void ScanlineRaster::line(QPoint a, QPoint b, QRgb c, int width)
{
    if (width <= 1) {
        segment(a, b, c);
        return;
    }
    const int before = (width - 1) / 2;
    if (std::llabs(static_cast<long long>(b.y()) - a.y()) < std::llabs(static_cast<long long>(b.x()) - a.x())
        || a.y() == b.y()) {
        for (int k = -before; k < width - before; ++k)
            segment(QPoint(a.x(), a.y() + k), QPoint(b.x(), b.y() + k), c);
    } else {
        for (int k = -before; k < width - before; ++k)
            segment(QPoint(a.x() + k, a.y()), QPoint(b.x() + k, b.y()), c);
    }
}

void ScanlineRaster::polyline(const QPoint* pts, int n, QRgb c)
{
    for (int i = 1; i < n; ++i)
        segment(pts[i - 1], pts[i], c);
}

void ScanlineRaster::fillPolygon(const QPoint* pts, int n, QRgb c)
{
    if (n < 3 || W_ <= 0 || H_ <= 0)
        return;
    edges_.clear();
    int yMin = H_, yMax = -1;
    for (int i = 0; i < n; ++i) {
        QPoint p = pts[i];
        QPoint q = pts[i + 1 < n ? i + 1 : 0];
        if (p.y() == q.y())
            continue;   // crosses no row centre
        if (p.y() > q.y())
            std::swap(p, q);
        // rows whose centre y + 0.5 lies in [p.y, q.y)
        Edge e;
        e.yTop = p.y();
        e.yEnd = q.y();
        e.dxdy = (static_cast<double>(q.x()) - p.x()) / (static_cast<double>(q.y()) - p.y());
        e.x = p.x() + 0.5 * e.dxdy;   // at the centre of row yTop
        edges_.push_back(e);
        yMin = std::min(yMin, e.yTop);
        yMax = std::max(yMax, e.yEnd - 1);
    }
    yMin = std::max(yMin, 0);
    yMax = std::min(yMax, H_ - 1);
    if (yMin > yMax)
        return;
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
    active_.clear();
    std::size_t next = 0;
    for (int y = yMin; y <= yMax; ++y) {
        while (next < edges_.size() && edges_[next].yTop <= y)
            active_.push_back(static_cast<int>(next++));
        cross_.clear();
        std::size_t keep = 0;
        for (std::size_t a = 0; a < active_.size(); ++a) {
            const Edge& e = edges_[active_[a]];
            if (e.yEnd <= y)
                continue;
            active_[keep++] = active_[a];
            cross_.push_back(e.x + (static_cast<double>(y) - e.yTop) * e.dxdy);
        }
        active_.resize(keep);
        if (cross_.size() < 2)
            continue;
        if (cross_.size() == 2) {
            if (cross_[0] > cross_[1])
                std::swap(cross_[0], cross_[1]);
        } else {
            std::sort(cross_.begin(), cross_.end());
        }
        for (std::size_t k = 0; k + 1 < cross_.size(); k += 2) {
            // pixels whose centre x + 0.5 lies in [xa, xb)
            const double xa = std::clamp(cross_[k], -1.0, W_ + 1.0);
            const double xb = std::clamp(cross_[k + 1], -1.0, W_ + 1.0);
            const int x1 = static_cast<int>(std::ceil(xa - 0.5));
            const int x2 = static_cast<int>(std::ceil(xb - 0.5)) - 1;
            if (x1 <= x2)
                hline(y, x1, x2, c);
        }
    }
}

void ScanlineRaster::polygon(const QPoint* pts, int n, QRgb pen, QRgb brush)
{
    if (n <= 0)
        return;
    fillPolygon(pts, n, brush);
    polyline(pts, n, pen);
    if (n > 2)
        segment(pts[n - 1], pts[0], pen);
}

} // namespace suite
