#pragma once
// Painting the film area and the trace strip into RGB32 images, and the marks
// drawn on them between repaints. Marks are drawn in not-xor mode
// (~(pen ^ pixel)): drawing the same mark twice restores the picture.
// Lines follow the drawing rule of the original canvas: a line from a to b
// covers a but not b.

#include "voltrin/film/PickingState.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>

namespace voltrin {

enum class Polarity { None = 0, Positive = 1, Negative = 2, All = 3 };

struct PaintOptions {
    int gain = 1;                 // the "Gain" value; the factor is gain * 0.001
    bool limitedArea = false;     // offsets clipped to half a column
    Polarity polarity = Polarity::None;
    bool fitInWindow = false;
};

// Paints the whole film area (white, black border, every column's wiggle,
// variable-area fill and pick mark) and forgets the cursor mark.
void ImagePaint(QImage& image, PickingState& st, const PaintOptions& options);

// Paints the trace strip: one cell per column, numbered while fewer than 25
// traces are in view; selected cells red while a selection box is shown.
void TrSelectPaint(QImage& strip, const PickingState& st, const QFont& font);
// Redraws strip cells: oldCell (>= 0) back to red (selected) or white, then
// newCell (>= 0) red or aqua.
void TrSelectLight(QImage& strip, const PickingState& st, int newCell, int oldCell, bool red,
                   const QFont& font);

// Not-xor marks.
void notXorLine(QImage& image, QPoint from, QPoint to, QColor color);
// The outline of a rectangle (clear brush) from corner a to corner b.
void notXorFrame(QImage& image, QPoint a, QPoint b, QColor color);

// Fills the 4-connected run of pixels of colour `surface` around `seed` with
// `fill`, within rows 0..maxRow. Returns the pixels filled.
qint64 floodFillSurface(QImage& image, QPoint seed, QRgb surface, QRgb fill, int maxRow);

} // namespace voltrin
