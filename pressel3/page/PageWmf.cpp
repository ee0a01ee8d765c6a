#include "pressel3/page/PageWmf.h"

#include "common/Wmf.h"
#include "pressel3/page/PageShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace p3 {

namespace {

quint32 colorref(qint32 windowsColor)
{
    return quint32(windowsColor) & 0xFFFFFF;
}

class WmfSink final : public PageShapeSink {
public:
    WmfSink(const PageDocument& page, suite::WmfRecorder& rec, int divisor)
        : page_(page), rec_(rec), div_(divisor)
    {
    }

    int u(double twips) const { return int(std::lround(twips / div_)); }
    QPoint map(const QPointF& p) const { return {u(p.x()), u(p.y())}; }

    // The points in metafile units, repeated points dropped.
    QVector<QPoint> map(const QPolygonF& poly) const
    {
        QVector<QPoint> out;
        out.reserve(poly.size());
        for (const QPointF& p : poly) {
            const QPoint q = map(p);
            if (out.isEmpty() || out.last() != q)
                out << q;
        }
        return out;
    }

    void pen(const PageState& s)
    {
        rec_.selectPen(suite::wmf::PenSolid | suite::wmf::PenEndcapFlat,
                       s.penWidth > 0 ? u(s.penWidth) : 0, colorref(s.penColor));
    }

    void fail(int code, const QString& text)
    {
        if (errorCode == 0) {
            errorCode = code;
            error = text;
        }
    }

    // Bars of one column (one trace) never overlap one another: they are
    // written grouped by colour, each colour's brush selected once.
    struct Bar {
        int l, t, r, b;
        quint32 color;
    };

    void bar(const QRectF& r, const PageState& s, bool) override
    {
        const int l = u(r.left()), t = u(r.top()), rt = u(r.right()), b = u(r.bottom());
        if (rt <= l || b <= t)
            return;
        if (!column_.empty() && (column_.front().l != l || column_.front().r != rt))
            flushBars();
        column_.push_back({l, t, rt, b, colorref(s.penColor)});
    }

    void flushBars()
    {
        if (column_.empty())
            return;
        std::stable_sort(column_.begin(), column_.end(),
                         [](const Bar& a, const Bar& b) { return a.color < b.color; });
        rec_.selectPen(suite::wmf::PenNull, 0, 0);
        for (const Bar& b : column_) {
            rec_.selectBrush(suite::wmf::BrushSolid, b.color);
            rec_.rectangle(b.l, b.t, b.r, b.b);
        }
        column_.clear();
    }

    void line(const QPointF& a, const QPointF& b, const PageState& s) override
    {
        flushBars();
        pen(s);
        rec_.line(map(a), map(b));
    }

    void polyline(const QPolygonF& points, const PageState& s) override
    {
        flushBars();
        const QVector<QPoint> pts = map(points);
        if (pts.size() < 2)
            return;
        pen(s);
        if (!rec_.polyline(pts))
            fail(6, rec_.error());
    }

    void polygon(const QPolygonF& points, const PageState& s) override
    {
        flushBars();
        QVector<QPoint> pts = map(points);
        if (pts.size() > 1 && pts.first() == pts.last())
            pts.removeLast();
        if (pts.size() < 2)
            return;
        pen(s);
        rec_.selectBrush(s.brushStyle == 0 ? suite::wmf::BrushSolid : suite::wmf::BrushNull,
                         colorref(s.brushColor));
        if (!rec_.polygon(pts))
            fail(6, rec_.error());
    }

    void text(const QPointF& topLeft, const QString& text, const PageState& s) override
    {
        flushBars();
        rec_.selectFont(int(std::lround(-kTwipsPerPoint * s.fontSize / div_)), s.bold ? 700 : 400,
                        page_.fontNames().value(s.font));
        rec_.text(u(topLeft.x()), u(topLeft.y()), text);
    }

    int errorCode = 0;
    QString error;

private:
    const PageDocument& page_;
    suite::WmfRecorder& rec_;
    int div_;
    std::vector<Bar> column_;
};

} // namespace

int metafileDivisor(double paperWidth, double paperHeight)
{
    const double side = std::max(paperWidth, paperHeight);
    int f = 1;
    while (std::lround(side / f) > suite::wmf::MaxSide)
        ++f;
    return f;
}

PageMetafile pageMetafile(const PageDocument& page)
{
    const int f = metafileDivisor(page.paperWidth(), page.paperHeight());
    suite::WmfRecorder rec(int(std::lround(page.paperWidth() / f)),
                           int(std::lround(page.paperHeight() / f)),
                           int(std::lround(kTwipsPerInch / f)));
    rec.setBkMode(suite::wmf::Transparent);
    rec.setTextAlign(suite::wmf::AlignTopLeft);
    rec.setTextColor(0);
    rec.setPolyFillMode(suite::wmf::Alternate);

    WmfSink sink(page, rec, f);
    walkPage(page, page.paperRect(), sink);
    sink.flushBars();
    PageMetafile out;
    out.errorCode = sink.errorCode;
    out.error = sink.error;
    if (out.ok())
        out.bytes = rec.finish();
    return out;
}

} // namespace p3
