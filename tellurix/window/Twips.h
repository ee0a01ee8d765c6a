#pragma once
// Layout sizes are given in twips: 1440 per logical inch, 15 per pixel at 96 dpi.

#include <QRect>
#include <QtGlobal>

namespace tlx {

inline constexpr double kTwipsPerPixel = 15.0;

inline int px(double twips) { return qRound(twips / kTwipsPerPixel); }
inline double twips(int pixels) { return pixels * kTwipsPerPixel; }
inline QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

} // namespace tlx
