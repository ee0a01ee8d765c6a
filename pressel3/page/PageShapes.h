#pragma once
// The shapes of a page as every output draws them (screen, printer, PDF,
// picture, metafile), so that all outputs agree:
// - a line wider than the thinnest that runs exactly across or down the page
//   is a filled rectangle (flat ends: no overhang); consecutive such bars of
//   the same colour and width that tile one column are merged into one
//   rectangle, and a rectangle that touches another bar above or below is
//   marked `tiled`;
// - every shape is clipped to a rectangle (the paper): lines and polylines
//   to their visible pieces, polygons to their visible outline;
// - texts keep their top-left position.

#include "pressel3/page/PageDocument.h"

#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <functional>

namespace p3 {

class PageShapeSink {
public:
    virtual ~PageShapeSink() = default;
    // A filled rectangle in the pen colour of `s` (a wide line across or down).
    virtual void bar(const QRectF& r, const PageState& s, bool tiled) = 0;
    virtual void line(const QPointF& a, const QPointF& b, const PageState& s) = 0;
    virtual void polyline(const QPolygonF& points, const PageState& s) = 0;
    virtual void polygon(const QPolygonF& points, const PageState& s) = 0;
    virtual void text(const QPointF& topLeft, const QString& text, const PageState& s) = 0;
};

// Walks the page's items in drawing order. `progress` (when set) is called
// every few thousand items with the items done and the total; it returns
// false to stop the walk (then walkPage returns false).
bool walkPage(const PageDocument& page, const QRectF& clip, PageShapeSink& sink,
              const std::function<bool(qsizetype, qsizetype)>& progress = {});

// Clipping helpers (twips).
// The visible piece of a segment; false when none.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& clip);
// The visible runs of a polyline, each with two points at least.
QList<QPolygonF> clipPolyline(const QPolygonF& points, const QRectF& clip);
// A polygon's outline cut to the rectangle (Sutherland-Hodgman); empty when
// nothing is left.
QPolygonF clipPolygon(const QPolygonF& points, const QRectF& clip);

} // namespace p3
