// The scanline raster against QPainter's aliased drawing of the same points.
#include "common/ScanlineRaster.h"

#include <QPainter>
#include <QPolygon>

#include <gtest/gtest.h>

#include <random>

using suite::ScanlineRaster;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kInk = 0xFF000000;

QImage blank(int w = 120, int h = 90)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kWhite);
    return img;
}

QImage byQPainter(const QPolygon& poly, bool filled, int w = 120, int h = 90)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor::fromRgb(kInk), 0));
    if (filled) {
        p.setBrush(QColor::fromRgb(kInk));
        p.drawPolygon(poly, Qt::OddEvenFill);
    } else {
        p.drawPolyline(poly);
    }
    return img;
}

QImage byRaster(const QPolygon& poly, bool filled, int w = 120, int h = 90)
{
    QImage img = blank(w, h);
    ScanlineRaster r(img);
    if (filled)
        r.polygon(poly.constData(), int(poly.size()), kInk, kInk);
    else
        r.polyline(poly.constData(), int(poly.size()), kInk);
    return img;
}

struct Difference {
    int differing = 0;   // pixels set in one picture and not in the other
    int far = 0;         // of those, pixels with no inked pixel of the other within one pixel
    int inked = 0;       // inked pixels of the reference
    int mineInked = 0;   // inked pixels of the raster's picture
};

Difference compare(const QImage& mine, const QImage& ref)
{
    Difference d;
    auto inkNear = [](const QImage& img, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int X = x + dx, Y = y + dy;
                if (X >= 0 && Y >= 0 && X < img.width() && Y < img.height() && img.pixel(X, Y) == kInk)
                    return true;
            }
        return false;
    };
    for (int y = 0; y < ref.height(); ++y)
        for (int x = 0; x < ref.width(); ++x) {
            const bool a = mine.pixel(x, y) == kInk, b = ref.pixel(x, y) == kInk;
            d.inked += b;
            d.mineInked += a;
            if (a == b)
                continue;
            ++d.differing;
            if (!(a ? inkNear(ref, x, y) : inkNear(mine, x, y)))
                ++d.far;
        }
    return d;
}

} // namespace

TEST(ScanlineRaster, AxisAlignedShapesMatchQPainterExactly)
{
    const QList<QPolygon> shapes = {
        QPolygon({QPoint(10, 10), QPoint(50, 10), QPoint(50, 40), QPoint(10, 40)}),
        QPolygon({QPoint(60, 5), QPoint(60, 80)}),
        QPolygon({QPoint(-20, 30), QPoint(200, 30)}),
        QPolygon({QPoint(5, 5), QPoint(5, 5)}),
    };
    for (const QPolygon& s : shapes)
        for (bool filled : {false, true}) {
            if (filled && s.size() < 3)
                continue;
            const Difference d = compare(byRaster(s, filled), byQPainter(s, filled));
            EXPECT_EQ(d.differing, 0) << "filled " << filled << " first point " << s[0].x();
        }
}

// Wiggle-like lobes (the shape the trace displays draw) and random polygons:
// every pixel that differs lies beside a pixel of the same shape in the
// other picture, and few differ.
TEST(ScanlineRaster, SlantedShapesMatchQPainterWithinAPixel)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> X(-10, 130), Y(-10, 100), N(3, 12);
    for (int round = 0; round < 60; ++round) {
        QPolygon poly;
        if (round % 2 == 0) {
            // a lobe: the zero line, the curve down the rows, back to the zero line
            const int z = 40 + round % 7;
            int y = 3 + round % 5;
            poly << QPoint(z, y);
            for (int k = 0; k < 20; ++k, y += 1 + (k % 3))
                poly << QPoint(z + int(30 * std::sin(k * 3.14159 / 19)), y);
            poly << QPoint(z, y);
        } else {
            for (int k = N(rng); k > 0; --k)
                poly << QPoint(X(rng), Y(rng));
        }
        for (bool filled : {false, true}) {
            const QImage ref = byQPainter(poly, filled);
            const Difference d = compare(byRaster(poly, filled), ref);
            EXPECT_EQ(d.far, 0) << "round " << round << " filled " << filled;
            // Fills agree but for a few edge pixels. A line may take the
            // neighbouring pixel where the exact line passes between two,
            // but it has as many pixels (one per step along its longer axis).
            if (filled)
                EXPECT_LE(d.differing, 2 + d.inked / (round % 2 == 0 ? 8 : 4)) << "round " << round;
            else
                EXPECT_NEAR(d.mineInked, d.inked, poly.size() + 2) << "round " << round;
        }
    }
}

TEST(ScanlineRaster, FarCoordinatesAndWidePensStayInside)
{
    QImage img = blank(40, 30);
    ScanlineRaster r(img);
    const QPoint far[] = {QPoint(-2000000000, 5), QPoint(2000000000, 25), QPoint(10, -2000000000)};
    r.polygon(far, 3, kInk, kInk);
    r.polyline(far, 3, kInk);
    r.line(QPoint(0, 0), QPoint(39, 0), kInk, 3);   // rows -1 .. 1, clipped
    EXPECT_EQ(img.pixel(20, 0), kInk);
    EXPECT_EQ(img.pixel(20, 1), kInk);
    EXPECT_EQ(suite::pixelCoordinate(std::nan(""), 40), 0);
    EXPECT_EQ(suite::pixelCoordinate(2.5, 40), 2);
    EXPECT_EQ(suite::pixelCoordinate(1e300, 40), 10160);
}
