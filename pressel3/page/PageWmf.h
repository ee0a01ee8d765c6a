#pragma once
// The page as a placeable Windows metafile of vector records: 1440 units per
// inch, so that coordinates are twips (a paper side over 32767 twips divides
// every coordinate by the smallest whole factor that brings it within the
// format's 16-bit range). Pens have flat ends and are created once per
// distinct colour and width, brushes once per colour and style, fonts once
// per face, size and weight (height -20 x size, weight 700 bold or 400).
// Background transparent, texts anchored at their top-left corner in black,
// polygons filled odd-even; shapes clipped to the paper; repeated points
// dropped; runs of bars of one colour in one column are one rectangle.

#include "pressel3/page/PageDocument.h"

#include <QByteArray>
#include <QString>

namespace p3 {

struct PageMetafile {
    QByteArray bytes;        // empty on failure
    int errorCode = 0;       // 6: a shape of more points than the format holds
    QString error;
    bool ok() const { return errorCode == 0; }
};

// The scale divisor of a paper: 1 up to 32767 twips a side.
int metafileDivisor(double paperWidth, double paperHeight);

PageMetafile pageMetafile(const PageDocument& page);

} // namespace p3
