#pragma once
// The digitizer's user scale: the picture's left edge is X min, its right
// edge X max, its top edge Y min and its bottom edge Y max. A point p pixels
// right of the left edge and q pixels below the top edge of a picture W x H
// pixels is
//   X = X min + p (X max - X min) / W,   Y = Y min + q (Y max - Y min) / H,
// as 32-bit floats (so Y grows upward when Y max is below Y min, and equal
// min and max give that value everywhere).

#include <QPointF>
#include <QSize>
#include <QString>

namespace conv {

class DigitScale {
public:
    // The four values; each box counts as the number at the start of its text
    // (0 when there is none).
    void set(double xMin, double yMin, double xMax, double yMax);
    void setBoxes(const QString& xMin, const QString& yMin, const QString& xMax, const QString& yMax);
    // The picture's size in pixels.
    void setPictureSize(QSize pixels) { size_ = pixels; }

    double xMin() const { return xMin_; }
    double yMin() const { return yMin_; }
    double xMax() const { return xMax_; }
    double yMax() const { return yMax_; }
    QSize pictureSize() const { return size_; }

    // Pixel position -> user values (each rounded to a 32-bit float).
    QPointF toUser(const QPointF& pixel) const;
    // User values -> pixel position; an axis whose min equals its max (or a
    // picture without that side) gives 0 there.
    QPointF toPixel(const QPointF& user) const;

    // The cursor text "X= 25  Y= 25": each value rounded to a whole number
    // (halves to even) with its sign place.
    static QString cursorText(const QPointF& user);

private:
    double xMin_ = 0, yMin_ = 0, xMax_ = 100, yMax_ = 100;
    QSize size_;
};

} // namespace conv
