#include "voltrin/canvas/ToolCanvas.h"

#include <QFileInfo>

#include <algorithm>

namespace voltrin {

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);
constexpr QRgb kBlack = 0xFF000000;

QRgb pixelAt(const QImage& img, int x, int y)
{
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return kBlack;   // outside counts as a border
    return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x] | 0xFF000000;
}

// A silver picture with a navy frame.
void clearSilver(QImage& image)
{
    QPainter p(&image);
    p.fillRect(image.rect(), kSilver);
    p.setPen(QColor(0, 0, 0x80));
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
}

void zeroLine(QImage& image, int cx, int y0, int y1)
{
    notXorLine(image, {cx, y0}, {cx, y1}, Qt::blue);
}

void polyline(QImage& image, const std::vector<QPoint>& pts, QColor color = Qt::black)
{
    if (pts.empty())
        return;
    QPainter p(&image);
    p.setPen(QPen(color, 1));
    if (pts.size() == 1)
        p.drawPoint(pts[0]);
    else
        p.drawPolyline(pts.data(), int(pts.size()));
}

// The polarity fill of a vertical wiggle around cx over the silver surface.
void fillLobes(QImage& image, const std::vector<QPoint>& samplePoints, int cx, Polarity pol, int maxRow)
{
    const bool positive = pol == Polarity::Positive || pol == Polarity::All;
    const bool negative = pol == Polarity::Negative || pol == Polarity::All;
    const QRgb silver = kSilver.rgb();
    for (const QPoint& pt : samplePoints) {
        if (positive && pt.x() > cx && pixelAt(image, cx + 1, pt.y()) != kBlack)
            floodFillSurface(image, {cx + 1, pt.y()}, silver, kBlack, maxRow);
        if (negative && pt.x() < cx && pixelAt(image, cx - 1, pt.y()) != kBlack)
            floodFillSurface(image, {cx - 1, pt.y()}, silver, kBlack, maxRow);
    }
}

void redLine(QImage& image, int y)
{
    QPainter p(&image);
    p.setPen(Qt::red);
    p.drawLine(0, y, image.width(), y);
}

} // namespace

void paintZoom(QImage& image, const ZoomView& view, Polarity polarity, bool withZeroLine)
{
    clearSilver(image);
    const int cx = image.width() / 2;
    const bool fill = polarity != Polarity::None;
    const bool line = withZeroLine || fill;
    if (line)
        zeroLine(image, cx, 1, image.height() - 1);
    polyline(image, view.points);
    if (fill && view.points.size() > 1) {
        const std::vector<QPoint> samples(view.points.begin(), view.points.end() - 1);
        fillLobes(image, samples, cx, polarity, image.height() - 1);
        if (!withZeroLine)
            zeroLine(image, cx, 1, image.height() - 1);
    }
    redLine(image, view.markRow);
}

void paintCheck(QImage& image, const CheckView& view, Polarity polarity)
{
    clearSilver(image);
    const int cx = image.width() / 2;
    zeroLine(image, cx, 0, image.height());
    polyline(image, view.points);
    if (polarity != Polarity::None && !view.points.empty())
        fillLobes(image, view.points, cx, polarity, view.points.back().y());
    redLine(image, view.pickRow);
}

void paintSpectrum(QImage& image, const std::vector<QPoint>& points)
{
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setPen(Qt::blue);
        for (int x = 50; x <= 250; x += 50)
            p.drawLine(x, 0, x, image.height());
    }
    polyline(image, points);
}

void paintSamples(QImage& image, const std::vector<QPoint>& points)
{
    image.fill(Qt::white);
    polyline(image, points);
}

namespace {

QFont pageFont(int pointSize, bool underline = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(pointSize);
    font.setUnderline(underline);
    return font;
}

} // namespace

FilmPageLayout filmPageLayout(const QPaintDevice* device, QSize page, const PickingState& st,
                              const PrintInputs& inputs, const QString& filmPath)
{
    PrintInputs in = inputs;
    in.pageWidth = page.width();
    in.pageHeight = page.height();
    const PrintGeometry g = printGeometry(st, in);
    const int m = kPrintMargin;
    FilmPageLayout l;

    const QFontMetrics title(pageFont(12, true), device);
    l.fileNameX = m + title.horizontalAdvance(QStringLiteral("File Name :   "));
    l.title = QRect(m, 10, l.fileNameX - m + title.horizontalAdvance(QFileInfo(filmPath).fileName().toUpper()),
                    title.height());

    const QFontMetrics cells(pageFont(9), device);
    const int hA = cells.height();
    l.cellTop = 490 - hA;
    l.cells = QRect(QPoint(m, l.cellTop), QPoint(m + g.W, m));
    l.frame = QRect(QPoint(m, m), QPoint(m + g.W, m + g.H));
    l.labelHeight = hA;   // the time labels are written in the cells' font
    l.labelX = 460 - cells.horizontalAdvance(QStringLiteral("1000"));
    l.ticks = timeTicks(st, g, in.imageHeight, hA);
    for (const TimeTick& t : l.ticks)
        l.timeLabels.push_back(QRect(l.labelX, m + t.y - hA / 2,
                                     cells.horizontalAdvance(QString::number(t.label)), hA));

    // "Time [ms]" heads the time scale in the corner left of the trace cells,
    // below the title. Where the device's resolution leaves no room there
    // (the fonts grow with it, the margins do not), it goes below the scale.
    const QFontMetrics small(pageFont(7), device);
    const QSize caption(small.horizontalAdvance(QStringLiteral("Time [ms]")), small.height());
    const int gap = std::max(2, small.height() / 6);
    auto free = [&](const QRect& r) {
        if (r.left() < 0 || r.top() < 0 || r.right() >= page.width() || r.bottom() >= page.height())
            return false;
        const QRect padded = r.adjusted(-gap, -gap, gap, gap);
        if (padded.intersects(l.title) || padded.intersects(l.cells) || padded.intersects(l.frame))
            return false;
        for (const QRect& t : l.timeLabels)
            if (padded.intersects(t))
                return false;
        return true;
    };
    const QRect top(QPoint(10, std::max(100, l.title.bottom() + 1 + gap)), caption);
    int below = l.frame.bottom() + 1 + gap;
    for (const QRect& t : l.timeLabels)
        below = std::max(below, t.bottom() + 1 + gap);
    l.caption = free(top) ? top : QRect(QPoint(10, below), caption);
    return l;
}

void paintFilmPage(QPainter& p, QSize page, const PickingState& st, const PrintInputs& inputs,
                   Polarity polarity, const QString& filmPath)
{
    PrintInputs in = inputs;
    in.pageWidth = page.width();
    in.pageHeight = page.height();
    const PrintGeometry g = printGeometry(st, in);
    const FilmPageLayout l = filmPageLayout(p.device(), page, st, inputs, filmPath);
    const int m = kPrintMargin;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);

    auto textAt = [&](int x, int y, const QString& s) {
        p.drawText(QRect(x, y, page.width(), page.height()), Qt::AlignLeft | Qt::AlignTop, s);
    };
    p.setFont(pageFont(12, true));
    textAt(m, 10, QStringLiteral("File Name :"));
    p.setFont(pageFont(12));
    textAt(l.fileNameX, 10, QFileInfo(filmPath).fileName().toUpper());

    p.setFont(pageFont(7));
    textAt(l.caption.left(), l.caption.top(), QStringLiteral("Time [ms]"));

    p.setFont(pageFont(9));
    const int hA = l.labelHeight;
    p.setPen(QPen(Qt::black, 4));
    for (int c = 0; c < st.TracesInView; ++c) {
        p.drawRect(QRect(QPoint(m + c * g.cw, 490 - hA), QPoint(m + (c + 1) * g.cw, 500)));
        if (st.TracesInView < 25)
            textAt(m + c * g.cw + g.cw / 2 - 10, 495 - hA, QString::number(c + st.FirstTrace));
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(l.frame);

    // time scale, in film time
    p.setPen(QPen(Qt::black, 3));
    for (std::size_t i = 0; i < l.ticks.size(); ++i) {
        p.drawLine(470, m + l.ticks[i].y, 500, m + l.ticks[i].y);
        textAt(l.timeLabels[i].left(), l.timeLabels[i].top(), QString::number(l.ticks[i].label));
    }

    // traces
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    for (int c = 1; c <= st.TracesInView; ++c) {
        const int t = c + st.FirstTrace - 1;
        std::vector<QPoint> pts = printPoints(st, g, in, c);
        if (pts.empty())
            continue;
        const int x0 = m + int(std::nearbyint((c - 0.5) * g.cw));
        switch (polarity) {
        case Polarity::None:
        case Polarity::All: {
            std::vector<QPoint> all = pts;
            all.resize(std::size_t(kPrintMaxPoints), pts.back());   // every trace has 2001 points
            if (polarity == Polarity::None)
                p.drawPolyline(all.data(), int(all.size()));
            else
                p.drawPolygon(all.data(), int(all.size()));
            break;
        }
        case Polarity::Positive:
        case Polarity::Negative:
            for (std::size_t i = 1; i < pts.size(); ++i) {
                const LobeShape s = lobeShape(pts[i - 1], pts[i], x0, polarity == Polarity::Positive);
                if (s.filled)
                    p.drawPolygon(s.points.data(), int(s.points.size()));
                else
                    p.drawLine(s.points[0], s.points[1]);
            }
            break;
        }
        if (const std::optional<int> y = printPickY(st, g, t, in.imageHeight)) {
            const int left = m + (t - st.FirstTrace) * g.cw;
            p.drawLine(left, *y, left + g.cw, *y);
        }
    }
    p.restore();
}

} // namespace voltrin
