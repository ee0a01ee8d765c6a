#pragma once
// Image2 of the digitizer: the picture at its natural size, the lines traced
// between digitized points painted over it (until another picture is shown),
// and the mouse as the window's handlers want it (positions in pixels). A
// picture whose image is smaller than its natural size is scaled as it is
// painted, only the part to be painted.

#include "conversion/digitizer/DigitPicture.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QVector>
#include <QWidget>

namespace conv {

class DigitImage : public QWidget {
    Q_OBJECT
public:
    explicit DigitImage(QWidget* parent = nullptr);

    // Shows `picture` and takes its size; the traced lines go.
    void setPicture(const Picture& picture);
    // The image shown (over the whole widget).
    const QImage& picture() const { return picture_; }

    struct Trace {
        QLineF line;   // pixels
        QColor color;
        int width = 1;
    };
    void addLine(const QLineF& pixels, const QColor& color, int width);
    const QVector<Trace>& lines() const { return lines_; }

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF pixel);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF pixel);
    // A left press and release on the picture.
    void clicked(QPointF pixel);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    // The second press of a double click is no new press (no second point).
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    QImage picture_;
    QVector<Trace> lines_;
    bool leftDown_ = false;
};

} // namespace conv
