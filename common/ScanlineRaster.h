#pragma once
// Aliased drawing straight into a 32-bit QImage, row by row, without QPainter:
// horizontal spans, lines, polylines and filled polygons in whole pixels.
// It draws what QPainter draws with antialiasing off for the same points
// (a pixel or so may differ along slanted edges), at a fraction of the cost
// when a picture is made of hundreds of thousands of small shapes.
//
//   suite::ScanlineRaster r(image);            // RGB32 / ARGB32 images
//   r.polygon(points, n, black, black);        // outline and odd-even fill
//   r.polyline(points, n, black);              // every segment, both ends
//
// Everything is clipped to the image; coordinates far outside it are safe.

#include <QImage>
#include <QPoint>

#include <vector>

namespace suite {

// Nearest whole number, halves to even, for |v| < 2^51, without a library call
// (adding and removing 1.5 * 2^52 rounds in the default rounding mode).
inline int roundEvenFast(double v)
{
    constexpr double magic = 6755399441055744.0;
    const double t = v + magic;
    return static_cast<int>(t - magic);
}

// A coordinate as a whole pixel: nearest, halves to even; NaN gives 0 and
// values far outside 0 .. limit are pulled in so that they stay outside the
// image but fit an int.
int pixelCoordinate(double v, int limit);

class ScanlineRaster {
public:
    // `image` must outlive the raster; it is converted to RGB32 first when it
    // has another format.
    explicit ScanlineRaster(QImage& image);

    int width() const { return W_; }
    int height() const { return H_; }

    void fill(QRgb c);
    void setPixel(int x, int y, QRgb c)
    {
        if (x >= 0 && x < W_ && y >= 0 && y < H_)
            row(y)[x] = c;
    }
    // Pixels x1 .. x2 (either order, both included) of row y.
    void hline(int y, int x1, int x2, QRgb c);
    // A line from a to b, both ends included (cosmetic one-pixel pen). A pen
    // wider than one pixel draws horizontal and vertical lines as bands of
    // `width` rows or columns centred on the line, others as that many
    // neighbouring parallel lines.
    void line(QPoint a, QPoint b, QRgb c, int width = 1);
    // Segments between consecutive points.
    void polyline(const QPoint* pts, int n, QRgb c);
    // The interior under the odd-even rule: the pixels whose centres lie
    // inside the closed polygon (the centre of pixel (x, y) is x + 0.5, y + 0.5).
    void fillPolygon(const QPoint* pts, int n, QRgb c);
    // Fill, then the closed outline with a one-pixel pen (GDI's Polygon).
    void polygon(const QPoint* pts, int n, QRgb pen, QRgb brush);

private:
    QRgb* row(int y) { return reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * bpl_); }
    void segment(QPoint a, QPoint b, QRgb c);

    QImage& image_;
    uchar* bits_ = nullptr;
    qsizetype bpl_ = 0;
    int W_ = 0;
    int H_ = 0;

    struct Edge {
        int yTop;      // first row whose centre the edge crosses
        int yEnd;      // one past the last such row
        double x;      // crossing of the current row's centre
        double dxdy;
    };
    std::vector<Edge> edges_;
    std::vector<int> active_;
    std::vector<double> cross_;
};

} // namespace suite
