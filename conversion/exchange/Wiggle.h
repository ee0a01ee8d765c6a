#pragma once
// The SEG-Y window's test display: SU traces drawn as variable-area wiggles.
//
// Picture units: 20 across per trace column (trace i's zero line at
// 20 i - 10) and one down per sample (sample k at k). A point of u units
// across and v down lies at pixel x = u / (20 nch / W) and y = v / ((ns - 1) / H),
// each rounded, for a picture of W x H pixels showing nch traces.
//
// Each trace is normalised to 10 units at its largest positive sample (a trace
// with no positive sample keeps the previous trace's factor, 0 before the
// first) and multiplied by the scale: with scale 2 the largest sample reaches
// one column right of the zero line. Positive lobes are filled; a lobe still
// open after the last sample is not. A scale that is not a finite number
// counts 0 (every trace flat), as a box holding no number does; non-finite
// samples count 0. The last amplitude and the open-lobe mark
// carry over from one trace to the next.

#include <QPoint>
#include <QPolygon>
#include <QString>

#include <vector>

class QPainter;

namespace conv {

struct WiggleTrace {
    QPolygon line;                  // the wiggle line, one point per sample
    std::vector<QPolygon> lobes;    // the closed positive lobes
};

// The pixel mapping of one display.
struct WiggleFrame {
    int width = 0;    // W
    int height = 0;   // H
    int channels = 0; // nch
    int ns = 0;
    double unitsPerPixelX() const;
    double unitsPerPixelY() const;
    QPoint pixel(double u, double v) const;
    // The picture units under a pixel (the read-out).
    double unitsX(int x) const { return x * unitsPerPixelX(); }
    double unitsY(int y) const { return y * unitsPerPixelY(); }
};

// What carries from one trace to the next.
struct WiggleCarry {
    double normalisation = 0;
    double previousA = 0;
    bool lobeOpen = false;
};

// The points of trace i (from 1).
WiggleTrace wiggleTrace(const std::vector<float>& samples, int i, const WiggleFrame& frame, double scale,
                        WiggleCarry& carry);

// Draws one trace: lobes grey with a black outline, the line black.
void paintWiggle(QPainter& painter, const WiggleTrace& trace);

// The read-out text for a pointer at picture units (X, Y):
// " <time> ms Trace= <trace>" (time = dt Y / 1000, trace = the whole part of X / 20).
QString wiggleReadout(double x, double y, int dt);

} // namespace conv
