/*
 * Keeps a back-buffer image the size of the widget, draws it unscaled at the origin and lays an
 * overlay of lines and one rectangle over it, both given in user units and mapped to pixels when
 * painted. Mouse events leave as signals with their positions turned into user units. A resize
 * refills the buffer with the background before `resized` is emitted, so drawing code has to paint
 * again after that signal.
 */
#include "common/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace suite {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    // Without tracking, move events, and so `mouseMoved`, would arrive only while a button is
    // held.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resizeBuffer();
}

void PictureBox::resizeBuffer() {
    // The 1×1 floor keeps the image valid for a widget of zero size. The fill runs even when the
    // size is unchanged, so every call clears what was drawn.
    const QSize s = size().expandedTo(QSize(1, 1));
    if (image_.size() != s) image_ = QImage(s, QImage::Format_RGB32);
    image_.fill(background_);
}

void PictureBox::clear() { image_.fill(background_); update(); }

void PictureBox::setBackground(const QColor& c) { background_ = c; }

QPointF PictureBox::toUser(const QPointF& p) const {
    // A null scale means pixels. Example: scale (0, 0, 100, 50) on a widget 200 px wide maps pixel
    // x = 50 to 0 + 50 × 100 / 200 = 25.
    if (scale_.isNull() || width() <= 0 || height() <= 0) return p;
    return {scale_.left() + p.x() * scale_.width() / width(),
            scale_.top() + p.y() * scale_.height() / height()};
}

QPointF PictureBox::toPixel(const QPointF& u) const {
    // The zero checks keep a degenerate scale from dividing by zero; such a scale leaves positions
    // as they are.
    if (scale_.isNull() || scale_.width() == 0 || scale_.height() == 0) return u;
    return {(u.x() - scale_.left()) * width() / scale_.width(),
            (u.y() - scale_.top()) * height() / scale_.height()};
}

void PictureBox::setOverlayLines(const QVector<QLineF>& l) { overlayLines_ = l; update(); }
void PictureBox::setOverlayRect(const QRectF& r) { overlayRect_ = r; update(); }
void PictureBox::clearOverlay() { overlayLines_.clear(); overlayRect_ = QRectF(); update(); }

void PictureBox::setOverlayPen(const QPen& pen, bool multiply) {
    overlayPen_ = pen;
    overlayMultiply_ = multiply;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
    // The pen and the composition mode are set only here, so they affect the overlay and not the
    // image.
    if (!overlayLines_.isEmpty() || !overlayRect_.isNull()) {
        p.setPen(overlayPen_);
        if (overlayMultiply_) p.setCompositionMode(QPainter::CompositionMode_Multiply);
        for (const QLineF& l : overlayLines_) p.drawLine(toPixel(l.p1()), toPixel(l.p2()));
        if (!overlayRect_.isNull())
            p.drawRect(QRectF(toPixel(overlayRect_.topLeft()), toPixel(overlayRect_.bottomRight())));
    }
}

// The buffer is already resized and cleared when listeners hear `resized`.
void PictureBox::resizeEvent(QResizeEvent*) { resizeBuffer(); emit resized(); }

void PictureBox::mousePressEvent(QMouseEvent* e) {
    // Press and release pass on the one button that changed; a move passes on every button held.
    emit mousePressed(e->button(), e->modifiers(), toUser(e->position()));
}
void PictureBox::mouseMoveEvent(QMouseEvent* e) {
    emit mouseMoved(e->buttons(), e->modifiers(), toUser(e->position()));
}
void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    emit mouseReleased(e->button(), e->modifiers(), toUser(e->position()));
}
void PictureBox::mouseDoubleClickEvent(QMouseEvent* e) { emit doubleClicked(toUser(e->position())); }

} // namespace suite
