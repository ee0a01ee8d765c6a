/*
 * Keeps one overlay widget per picture box and paints the tool marks over the box's image from
 * stored state. of() reuses the box's direct ToolLayer child or creates one, and an event filter
 * on the box keeps the layer's geometry equal to the box rect. setBand and setLine store points in
 * user units and schedule a repaint. paintEvent converts the points with toPixel on every paint,
 * so the marks use the box's mapping at paint time.
 */
#include "tellurix/screens/ToolLayer.h"

#include "common/PictureBox.h"

#include <QEvent>
#include <QPainter>

namespace tlx {

ToolLayer* ToolLayer::of(suite::PictureBox* box)
{
    if (!box)
        return nullptr;
    // Only direct children are searched, so repeated calls for the same box return the same layer.
    if (auto* layer = box->findChild<ToolLayer*>(QString(), Qt::FindDirectChildrenOnly))
        return layer;
    return new ToolLayer(box);
}

ToolLayer::ToolLayer(suite::PictureBox* box) : QWidget(box), box_(box)
{
    setObjectName(QStringLiteral("ToolLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setGeometry(box->rect());
    // The filter is how later resizes of the box reach this layer.
    box->installEventFilter(this);
    show();
}

bool ToolLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_ && event->type() == QEvent::Resize)
        setGeometry(box_->rect());
    // The event is never consumed here; the box still handles it.
    return QWidget::eventFilter(watched, event);
}

void ToolLayer::setBand(const QPointF& from, const QPointF& to, const QColor& fill, const QColor& outline)
{
    hasBand_ = true;
    bandFrom_ = from;
    bandTo_ = to;
    fill_ = fill;
    outline_ = outline;
    update();
}

void ToolLayer::setLine(const QPointF& from, const QPointF& to, const QColor& colour, int width)
{
    hasLine_ = true;
    lineFrom_ = from;
    lineTo_ = to;
    lineColour_ = colour;
    lineWidth_ = width;
    update();
}

void ToolLayer::clear()
{
    // Skips the repaint when nothing is shown.
    if (!hasBand_ && !hasLine_)
        return;
    hasBand_ = hasLine_ = false;
    update();
}

void ToolLayer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (hasBand_) {
        // The band may reach one pixel past the image on each side, while source keeps only the
        // part inside the image for copying.
        const QRect r = QRectF(box_->toPixel(bandFrom_), box_->toPixel(bandTo_))
                            .normalized()
                            .toRect()
                            .intersected(box_->image().rect().adjusted(-1, -1, 1, 1));
        const QRect source = r.intersected(box_->image().rect());
        if (!source.isEmpty()) {
            // The patch is copied from the box image and ANDed with the fill, so white pixels take
            // the fill colour and black trace pixels stay black.
            QImage patch = box_->image().copy(source);
            QPainter mask(&patch);
            mask.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            mask.fillRect(patch.rect(), fill_);
            mask.setPen(outline_);
            mask.setBrush(Qt::NoBrush);
            // The outline is placed relative to the patch, and any part outside it is clipped. Its
            // size is reduced by one because a 1-pixel pen on a QRect covers width + 1 pixels.
            mask.drawRect(QRect(r.topLeft() - source.topLeft(), r.size() - QSize(1, 1)));
            mask.end();
            p.drawImage(source.topLeft(), patch);
        }
    }
    if (hasLine_) {
        // The line is drawn plainly, not masked like the band.
        p.setPen(QPen(lineColour_, lineWidth_));
        p.drawLine(box_->toPixel(lineFrom_), box_->toPixel(lineTo_));
    }
}

} // namespace tlx
