#pragma once
// A picture box: a widget that shows a back-buffer image, with an optional
// user coordinate system (left, top, width, height) for mouse positions.
// Drawing code paints into image() and calls update(); the same image serves
// the screen, image export and printing.

#include <QImage>
#include <QPen>
#include <QRectF>
#include <QWidget>

namespace suite {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The back buffer, always the widget's size. resizeBuffer() makes it so
    // (cleared to the background colour) and is called on every resize.
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    void resizeBuffer();
    void clear();                       // fill with background colour

    void setBackground(const QColor& c);
    QColor background() const { return background_; }

    // User scale: the rectangle of user units that the widget shows.
    // A null rectangle means pixels.
    void setUserScale(const QRectF& r) { scale_ = r; }
    QRectF userScale() const { return scale_; }
    QPointF toUser(const QPointF& pixel) const;
    QPointF toPixel(const QPointF& user) const;

    // Overlay drawn above the image without touching it (cursor lines, rubber bands).
    void setOverlayLines(const QVector<QLineF>& userLines);
    void setOverlayRect(const QRectF& userRect);   // null rect: none
    void clearOverlay();
    // The pen of the overlay (a red dashed line unless set); with `multiply`
    // the overlay is laid with the multiply mode, so it darkens what lies
    // under it like a mask pen.
    void setOverlayPen(const QPen& pen, bool multiply = false);

signals:
    // Positions in user units; buttons as Qt gives them.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPointF pos);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, QPointF pos);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPointF pos);
    void doubleClicked(QPointF pos);
    void resized();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    QImage image_;
    QColor background_ = Qt::white;
    QRectF scale_;
    QVector<QLineF> overlayLines_;
    QRectF overlayRect_;
    QPen overlayPen_ = QPen(Qt::red, 1, Qt::DashLine);
    bool overlayMultiply_ = false;
};

} // namespace suite
