/*
 * Shows a picture at the widget's size, with the traced lines painted over it, and passes the
 * mouse on as signals in pixels. A picture whose image is smaller than the widget is enlarged
 * while painting, and only the part being repainted. `clicked` fires only when a left press and
 * its release both land inside the widget, and a double click adds no second point.
 */
#include "conversion/digitizer/DigitImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace conv {

DigitImage::DigitImage(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(p);
    // Tracking makes `mouseMoved` fire even when no button is held.
    setMouseTracking(true);
}

void DigitImage::setPicture(const Picture& picture)
{
    picture_ = picture.image;
    lines_.clear();
    // The widget takes the natural size, which can differ from the image's size; paintEvent then
    // scales the image.
    resize(picture.size);
    update();
}

void DigitImage::addLine(const QLineF& pixels, const QColor& color, int width)
{
    lines_.push_back({pixels, color, qMax(1, width)});
    // The pen width plus two pixels covers the round caps, which reach half the width past each
    // end.
    const int pad = qMax(1, width) + 2;
    update(QRectF(pixels.p1(), pixels.p2()).normalized().toAlignedRect().adjusted(-pad, -pad, pad, pad));
}

void DigitImage::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setClipRegion(event->region());
    if (picture_.size() == size()) {
        p.drawImage(0, 0, picture_);
    } else if (!picture_.isNull() && !size().isEmpty()) {
        // Enlarged: the whole source pixels under the part to paint, one more
        // on each side for the smoothing, drawn over their place.
        const double sx = double(picture_.width()) / width(), sy = double(picture_.height()) / height();
        const QRect area = event->rect() & rect();
        // For an image 100 pixels wide on a 200-pixel widget, sx = 0.5; an area spanning x 50 to
        // 99 gives source left int(25) - 1 = 24 and width 50 - 25 + 3 = 28, clipped to the image.
        const QRect source = QRect(int(area.left() * sx) - 1, int(area.top() * sy) - 1,
                                   int((area.right() + 1) * sx) - int(area.left() * sx) + 3,
                                   int((area.bottom() + 1) * sy) - int(area.top() * sy) + 3)
                             & picture_.rect();
        // Maps the source back into widget coordinates, so each source pixel is painted over its
        // place.
        const QRectF target(source.left() / sx, source.top() / sy, source.width() / sx, source.height() / sy);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, picture_, QRectF(source));
    }
    for (const Trace& t : std::as_const(lines_)) {
        p.setPen(QPen(t.color, t.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(t.line);
    }
}

void DigitImage::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        leftDown_ = true;
    emit mousePressed(e->button(), e->modifiers(), e->position());
}

void DigitImage::mouseMoveEvent(QMouseEvent* e)
{
    emit mouseMoved(e->buttons(), e->modifiers(), e->position());
}

void DigitImage::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // A press that began outside the widget, or a release dragged off it, emits no click.
    const bool click = leftDown_ && rect().contains(e->position().toPoint());
    leftDown_ = false;
    if (click)
        emit clicked(e->position());
}

void DigitImage::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Clearing the flag makes the release after a double click emit no `clicked`.
    leftDown_ = false;
    e->accept();
}

} // namespace conv
