#include "pressel3/page/PageShapes.h"

#include <cmath>

namespace p3 {

namespace {

// A wide line exactly across or down the page, as its rectangle.
struct Bar {
    QRectF r;
    quint32 state = 0;
    bool across = false;        // horizontal
};

bool asBar(const PageDocument& page, const PageItem& item, Bar& bar)
{
    if (item.kind() != ItemKind::Line)
        return false;
    const PageState& s = page.states()[item.state()];
    if (!(s.penWidth > 0))
        return false;
    const PagePoint& a = page.points()[item.first];
    const PagePoint& b = page.points()[item.first + 1];
    const double w = s.penWidth;
    if (a.y == b.y && a.x != b.x) {
        bar.r = QRectF(QPointF(std::min(a.x, b.x), a.y - w / 2), QPointF(std::max(a.x, b.x), a.y + w / 2));
        bar.across = true;
    } else if (a.x == b.x && a.y != b.y) {
        bar.r = QRectF(QPointF(a.x - w / 2, std::min(a.y, b.y)), QPointF(a.x + w / 2, std::max(a.y, b.y)));
        bar.across = false;
    } else {
        return false;
    }
    bar.state = item.state();
    return true;
}

bool inside(const QPointF& p, const QRectF& r)
{
    return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-3 * std::max(1.0, std::fabs(a));
}

// b continues a's column straight below it (same left and right edges).
bool abutsBelow(const Bar& a, const Bar& b)
{
    return a.across && b.across && near(a.r.left(), b.r.left()) && near(a.r.right(), b.r.right())
        && near(a.r.bottom(), b.r.top());
}

} // namespace

bool clipSegment(QPointF& a, QPointF& b, const QRectF& clip)
{
    // Liang-Barsky.
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - clip.left(), clip.right() - a.x(), a.y() - clip.top(),
                         clip.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    const QPointF start = a;
    if (t1 < 1)
        b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    if (t0 > 0)
        a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    return true;
}

QList<QPolygonF> clipPolyline(const QPolygonF& points, const QRectF& clip)
{
    QList<QPolygonF> runs;
    bool all = true;
    for (const QPointF& p : points)
        if (!inside(p, clip)) {
            all = false;
            break;
        }
    if (all) {
        if (points.size() >= 2)
            runs << points;
        return runs;
    }
    QPolygonF run;
    for (qsizetype i = 1; i < points.size(); ++i) {
        QPointF a = points[i - 1], b = points[i];
        if (!clipSegment(a, b, clip)) {
            if (run.size() >= 2)
                runs << run;
            run.clear();
            continue;
        }
        if (run.isEmpty() || run.last() != a) {
            if (run.size() >= 2)
                runs << run;
            run.clear();
            run << a;
        }
        run << b;
        if (b != points[i]) {          // left the rectangle
            runs << run;
            run.clear();
        }
    }
    if (run.size() >= 2)
        runs << run;
    return runs;
}

QPolygonF clipPolygon(const QPolygonF& points, const QRectF& clip)
{
    bool all = true;
    for (const QPointF& p : points)
        if (!inside(p, clip)) {
            all = false;
            break;
        }
    if (all)
        return points;
    QPolygonF out = points;
    // One pass per edge: keep what lies inside, add the crossings.
    for (int edge = 0; edge < 4 && !out.isEmpty(); ++edge) {
        auto inside = [&](const QPointF& p) {
            switch (edge) {
            case 0: return p.x() >= clip.left();
            case 1: return p.x() <= clip.right();
            case 2: return p.y() >= clip.top();
            default: return p.y() <= clip.bottom();
            }
        };
        auto cross = [&](const QPointF& a, const QPointF& b) {
            double t = 0;
            switch (edge) {
            case 0: t = (clip.left() - a.x()) / (b.x() - a.x()); break;
            case 1: t = (clip.right() - a.x()) / (b.x() - a.x()); break;
            case 2: t = (clip.top() - a.y()) / (b.y() - a.y()); break;
            default: t = (clip.bottom() - a.y()) / (b.y() - a.y()); break;
            }
            QPointF p = a + t * (b - a);
            // exact on the edge despite rounding
            if (edge == 0) p.setX(clip.left());
            else if (edge == 1) p.setX(clip.right());
            else if (edge == 2) p.setY(clip.top());
            else p.setY(clip.bottom());
            return p;
        };
        const QPolygonF in = out;
        out.clear();
        for (qsizetype i = 0; i < in.size(); ++i) {
            const QPointF& cur = in[i];
            const QPointF& prev = in[(i + in.size() - 1) % in.size()];
            const bool ci = inside(cur), pi = inside(prev);
            if (ci) {
                if (!pi)
                    out << cross(prev, cur);
                out << cur;
            } else if (pi) {
                out << cross(prev, cur);
            }
        }
    }
    if (out.size() < 2)
        return {};
    return out;
}

bool walkPage(const PageDocument& page, const QRectF& clip, PageShapeSink& sink,
              const std::function<bool(qsizetype, qsizetype)>& progress)
{
    const auto& items = page.items();
    const qsizetype n = qsizetype(items.size());
    const std::vector<PageState>& states = page.states();

    Bar run, prev, cur, next;
    bool haveRun = false, runTiled = false;
    bool havePrev = false;
    auto flush = [&] {
        if (!haveRun)
            return;
        const QRectF r = run.r.intersected(clip);
        if (!r.isEmpty())
            sink.bar(r, states[run.state], runTiled);
        haveRun = false;
    };

    for (qsizetype i = 0; i < n; ++i) {
        if (progress && (i & 0xFFF) == 0 && i > 0 && !progress(i, n))
            return false;
        const PageItem& item = items[size_t(i)];
        const PageState& s = states[item.state()];

        if (asBar(page, item, cur)) {
            const bool afterPrev = havePrev && abutsBelow(prev, cur);
            const bool beforeNext = i + 1 < n && asBar(page, items[size_t(i + 1)], next)
                && abutsBelow(cur, next);
            const bool tiled = afterPrev || beforeNext;
            if (haveRun && afterPrev && cur.state == run.state) {
                run.r.setBottom(cur.r.bottom());
                runTiled = true;
            } else {
                flush();
                run = cur;
                haveRun = true;
                runTiled = tiled;
            }
            prev = cur;
            havePrev = true;
            continue;
        }
        flush();
        havePrev = false;

        switch (item.kind()) {
        case ItemKind::Line: {
            const PagePoint& pa = page.points()[item.first];
            const PagePoint& pb = page.points()[item.first + 1];
            QPointF a(pa.x, pa.y), b(pb.x, pb.y);
            if (clipSegment(a, b, clip))
                sink.line(a, b, s);
            break;
        }
        case ItemKind::Polyline:
            for (const QPolygonF& part : clipPolyline(page.itemPoints(item), clip))
                sink.polyline(part, s);
            break;
        case ItemKind::Polygon: {
            const QPolygonF poly = clipPolygon(page.itemPoints(item), clip);
            if (!poly.isEmpty())
                sink.polygon(poly, s);
            break;
        }
        case ItemKind::Text: {
            const QPointF p = page.textPosition(item);
            // a text starting well off the paper shows nothing of itself
            if (clip.adjusted(-clip.width(), -clip.height(), 0, 0).contains(p))
                sink.text(p, page.itemText(item), s);
            break;
        }
        }
    }
    flush();
    return true;
}

} // namespace p3
