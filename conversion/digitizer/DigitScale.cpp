#include "conversion/digitizer/DigitScale.h"

#include "common/NumberText.h"

namespace conv {

namespace {

// The value as a 32-bit float. Through a volatile: GCC 12's vectoriser drops
// the double -> float -> double round trip when two values take it side by
// side (x and y), and the values would keep their 64-bit digits.
double asSingle(double v)
{
    volatile float f = float(v);
    return double(f);
}

} // namespace

void DigitScale::set(double xMin, double yMin, double xMax, double yMax)
{
    xMin_ = xMin;
    yMin_ = yMin;
    xMax_ = xMax;
    yMax_ = yMax;
}

void DigitScale::setBoxes(const QString& xMin, const QString& yMin, const QString& xMax,
                          const QString& yMax)
{
    set(suite::readNumber(xMin), suite::readNumber(yMin), suite::readNumber(xMax),
        suite::readNumber(yMax));
}

QPointF DigitScale::toUser(const QPointF& pixel) const
{
    const double w = size_.width() > 0 ? size_.width() : 1;
    const double h = size_.height() > 0 ? size_.height() : 1;
    return {asSingle(xMin_ + pixel.x() * (xMax_ - xMin_) / w),
            asSingle(yMin_ + pixel.y() * (yMax_ - yMin_) / h)};
}

QPointF DigitScale::toPixel(const QPointF& user) const
{
    const double dx = xMax_ - xMin_, dy = yMax_ - yMin_;
    const double px = dx != 0 ? (user.x() - xMin_) * size_.width() / dx : 0;
    const double py = dy != 0 ? (user.y() - yMin_) * size_.height() / dy : 0;
    return {px, py};
}

QString DigitScale::cursorText(const QPointF& user)
{
    return QStringLiteral("X=") + suite::signedNumberText(suite::roundHalfEven(user.x()))
        + QStringLiteral("  Y=") + suite::signedNumberText(suite::roundHalfEven(user.y()));
}

} // namespace conv
