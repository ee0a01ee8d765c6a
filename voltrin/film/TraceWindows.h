#pragma once
// The vertical wiggles of the zoom window (a magnified stretch around the
// sample under the mouse) and of the check-pointing playback (230 samples
// around a trace's pick): which samples they show and their points.

#include "voltrin/film/PickingState.h"

#include <QPoint>

#include <vector>

namespace voltrin {

// First sample of a window of `lines` sample steps around sample `centre`:
// centre - half, raised to 0, lowered to N - 1 - lines, and never below 0
// (a film shorter than the window starts at 0).
int traceWindowStart(int centre, int half, int lines, int sampleCount);

// Points of a vertical wiggle: for i = 0..lines the display sample start + i
// (points stop at the last sample of the trace) at x = cx + rnd(g * v), or 500
// (0) when v passes +500/g (-500/g), y = i * yStep.
std::vector<QPoint> wigglePoints(const std::vector<qint16>& trace, int start, int lines, int yStep,
                                 int cx, double g);

struct ZoomView {
    int start = 0;       // first sample shown
    int markRow = 0;     // row of the red line (the mouse's sample)
    std::vector<QPoint> points;   // the wiggle, then the last x at the bottom row
};
// The zoom window of trace t around sample s, gain g (pixels per display unit),
// in a paint area width x height.
ZoomView zoomView(const PickingState& st, int t, int s, double g, int width, int height);

struct CheckView {
    int start = 0;
    int pickRow = 0;
    std::vector<QPoint> points;
};
// The check-pointing window of trace t (its pick at the centre), gain g, in a
// paint area width x height (one sample per row, height + 1 points).
CheckView checkView(const PickingState& st, int t, double g, int width, int height);
// The trace after `trace` in the playback (back to 1 after the last).
int nextCheckTrace(int trace, int traceCount);
// Timer interval (ms) and speed label for a speed-bar position.
int checkInterval(int position);
int checkSpeedLabel(int position);

} // namespace voltrin
