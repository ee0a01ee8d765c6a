#include "pressel3/page/PageRenderer.h"

#include "pressel3/page/PageShapes.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace p3 {

namespace {

class PainterSink final : public PageShapeSink {
public:
    PainterSink(const PageDocument& page, QPainter& p, const PageTransform& t)
        : page_(page), p_(p), t_(t)
    {
    }

    QPointF map(const QPointF& q) const
    {
        return {t_.offset.x() + q.x() * t_.sx, t_.offset.y() + q.y() * t_.sy};
    }

    QPolygonF map(const QPolygonF& poly) const
    {
        QPolygonF out(poly.size());
        for (qsizetype i = 0; i < poly.size(); ++i)
            out[i] = map(poly[i]);
        return out;
    }

    // Device pixel rows (or columns) whose centres lie inside [a, b): the
    // tiling rule, so that bars of one column never overlap or leave gaps.
    static void span(double a, double b, bool atLeastOne, int& first, int& end)
    {
        first = int(std::ceil(a - 0.5));
        end = int(std::ceil(b - 0.5));
        if (end <= first && atLeastOne) {
            first = int(std::floor((a + b) / 2));
            end = first + 1;
        }
    }

    void bar(const QRectF& r, const PageState& s, bool tiled) override
    {
        const QPointF a = map(r.topLeft()), b = map(r.bottomRight());
        int x0, x1, y0, y1;
        span(a.x(), b.x(), true, x0, x1);
        span(a.y(), b.y(), !tiled, y0, y1);
        if (x1 <= x0 || y1 <= y0)
            return;
        p_.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), windowsColor(s.penColor));
    }

    void setPen(const PageState& s)
    {
        const double w = s.penWidth > 0 ? s.penWidth * (t_.sx + t_.sy) / 2 : 0;
        QPen pen(windowsColor(s.penColor), w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (!(w > 0))
            pen.setCosmetic(true);
        p_.setPen(pen);
    }

    void line(const QPointF& a, const QPointF& b, const PageState& s) override
    {
        setPen(s);
        p_.drawLine(map(a), map(b));
    }

    void polyline(const QPolygonF& points, const PageState& s) override
    {
        setPen(s);
        p_.drawPolyline(map(points));
    }

    void polygon(const QPolygonF& points, const PageState& s) override
    {
        setPen(s);
        if (s.brushStyle == 0)
            p_.setBrush(windowsColor(s.brushColor));
        else
            p_.setBrush(Qt::NoBrush);
        p_.drawPolygon(map(points), Qt::OddEvenFill);
        p_.setBrush(Qt::NoBrush);
    }

    void text(const QPointF& topLeft, const QString& text, const PageState& s) override
    {
        // Fonts are sized in twips (a point is 20 twips) and drawn through the
        // page's scale, so that the text keeps its size at any resolution.
        QFont font(page_.fontNames().value(s.font));
        font.setPixelSize(std::max(1, int(std::lround(s.fontSize * kTwipsPerPoint))));
        font.setBold(s.bold);
        const QFontMetricsF fm(font);
        p_.save();
        p_.setTransform(QTransform(t_.sx, 0, 0, t_.sy, t_.offset.x(), t_.offset.y()), true);
        p_.setFont(font);
        p_.setPen(Qt::black);
        p_.drawText(QPointF(topLeft.x(), topLeft.y() + fm.ascent()), text);
        p_.restore();
    }

private:
    const PageDocument& page_;
    QPainter& p_;
    PageTransform t_;
};

} // namespace

bool renderPage(const PageDocument& page, QPainter& painter, const PageTransform& t,
                const std::function<bool(qsizetype, qsizetype)>& progress)
{
    painter.save();
    const QRectF paper = page.paperRect();
    painter.setClipRect(QRectF(t.offset, QSizeF(paper.width() * t.sx, paper.height() * t.sy)),
                        Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PainterSink sink(page, painter, t);
    // Shapes are cut a little outside the paper, so that their clipped ends
    // stay under the painter's own clip.
    const double m = 200;
    const bool done = walkPage(page, paper.adjusted(-m, -m, m, m), sink, progress);
    painter.restore();
    return done;
}

QImage renderPageImage(const PageDocument& page, double dpiX, double dpiY)
{
    const int w = std::max(1, int(std::lround(page.paperWidth() * dpiX / kTwipsPerInch)));
    const int h = std::max(1, int(std::lround(page.paperHeight() * dpiY / kTwipsPerInch)));
    if (qint64(w) * h > 400'000'000LL)
        return {};
    QImage img(w, h, QImage::Format_RGB32);
    if (img.isNull())
        return {};
    img.setDotsPerMeterX(int(std::lround(dpiX / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpiY / 0.0254)));
    img.fill(Qt::white);
    QPainter p(&img);
    PageTransform t;
    t.sx = double(w) / page.paperWidth();
    t.sy = double(h) / page.paperHeight();
    renderPage(page, p, t);
    return img;
}

namespace {

// The printer set to one sheet of the page's paper, drawn from the sheet's corner.
void fitPrinter(const PageDocument& page, QPrinter& printer)
{
    const double w = page.paperWidth() / kTwipsPerPoint, h = page.paperHeight() / kTwipsPerPoint;
    const bool landscape = w > h;
    const QPageSize size(landscape ? QSizeF(h, w) : QSizeF(w, h), QPageSize::Point);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Point));
}

} // namespace

bool printPage(const PageDocument& page, QPrinter& printer, QString* error,
               const std::function<bool(qsizetype, qsizetype)>& progress)
{
    fitPrinter(page, printer);
    QPainter p;
    if (!p.begin(&printer)) {
        if (error)
            *error = QStringLiteral("the printer does not start");
        return false;
    }
    const double dpi = printer.resolution();
    PageTransform t;
    t.sx = t.sy = dpi / kTwipsPerInch;
    const bool done = renderPage(page, p, t, progress);
    if (!done)
        printer.abort();
    p.end();
    return done;
}

bool writePagePdf(const PageDocument& page, const QString& path, QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return printPage(page, printer, error);
}

bool writePagePng(const PageDocument& page, const QString& path, double dpi, QString* error)
{
    const QImage img = renderPageImage(page, dpi, dpi);
    if (img.isNull()) {
        if (error)
            *error = QStringLiteral("the picture is too large");
        return false;
    }
    if (!img.save(path, "PNG")) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

} // namespace p3
