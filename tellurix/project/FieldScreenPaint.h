#pragma once
// Drawing of the field-record screen: the record laid out sideways, time from
// left to right, one band of 400 units per trace, each trace a black wiggle
// whose positive lobes are filled in the colour of its trace type.
//
// Pixel mapping (W x H image, trace window ft..lt, sample window fs..ls):
//   x = round((k - fs) * W / (ls - fs))
//   y = round((400 * (i - ft) + 200 + a) * H / (400 * (lt - ft + 1)))
// a positive amplitude moves the point down. Per trace the largest positive
// sample reaches 200 units at gain 1; a trace without a positive sample keeps
// the factor of the trace above it. With clipping on, |a| > 200 becomes +-160.
// A NaN or infinite sample is drawn as 0, a gain that is not finite as 0, and
// so is an amplitude whose scaling overflows (as on the record screens).
//
// When a trace has more samples than the image has pixel columns, the samples
// of each column are reduced to their smallest and largest amplitude (the
// wiggle goes through both; a lobe follows the column's largest amplitude), so
// the cost of a drawing does not grow with the sample count.

#include <QColor>
#include <QImage>

#include <functional>
#include <vector>

namespace tlx {

// Fill colour of a trace type code (duse): 0 white, 1 light grey, 2-3 yellow,
// 4-5 light cyan, any other value black.
QColor fieldFillColour(int duse);

struct FieldWindow {
    qint64 firstTrace = 1;    // may be below 1: such bands are flat
    qint64 lastTrace = 1;
    int firstSample = 1;      // 1-based
    int lastSample = 1;
    double gain = 1.0;
    bool clip = false;
};

// Supplies trace i (1-based): its samples and its duse. False when the trace
// does not exist or cannot be read (drawn flat).
using FieldTraceSource = std::function<bool(qint64 i, std::vector<float>& samples, int& duse)>;

struct FieldPaintStats {
    qint64 traces = 0;        // bands drawn
    qint64 polygons = 0;      // lobes filled
    bool decimated = false;
};

// Clears `image` to `background` and draws the window.
FieldPaintStats paintFieldRecord(QImage& image, const FieldWindow& window,
                                 const FieldTraceSource& source,
                                 const QColor& background = Qt::white);

} // namespace tlx
