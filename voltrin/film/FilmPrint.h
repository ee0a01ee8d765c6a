#pragma once
// The printed page of the film window: geometry in the printer's pixels, the
// time scale, each trace's points and its variable-area lobes.

#include "voltrin/film/PickingState.h"

#include <QPoint>
#include <QRect>

#include <optional>

#include <vector>

namespace voltrin {

constexpr int kPrintMargin = 500;        // left and top
constexpr int kPrintMaxPoints = 2001;    // points per printed trace

struct PrintInputs {
    int pageWidth = 0;
    int pageHeight = 0;
    int imageHeight = 1;       // rows of the film area on screen
    int gain = 1;              // the "Gain" value
    bool limitedArea = false;
    bool fitInWindow = false;
};

struct PrintGeometry {
    int H = 0;          // trace area height
    int cw = 1;         // column width
    int W = 0;          // trace area width
    float vs = 1;       // printer pixels per screen row (single precision)
    double ga = 0;      // printer pixels per display unit
};
PrintGeometry printGeometry(const PickingState& st, const PrintInputs& in);

struct TimeTick {
    int y;         // below the top of the frame
    int label;     // film time in ms
};
// Ticks every 50 ms of film time, or every 100 ms when 50 ms marks lie
// closer than twice the label height; from FirstSample * MsPerPixel to the
// bottom of the film window.
std::vector<TimeTick> timeTicks(const PickingState& st, const PrintGeometry& g, int imageHeight,
                                int labelHeight);
int timeStep(const PickingState& st, const PrintGeometry& g, int labelHeight);

// The points of column c (1-based) of the view: one per drawn screen row, at
// most 2001, rows past the last sample not drawn.
std::vector<QPoint> printPoints(const PickingState& st, const PrintGeometry& g, const PrintInputs& in,
                                int c);

// A filled lobe (polygon) or a plain segment of a trace's variable area.
struct LobeShape {
    bool filled = false;
    std::vector<QPoint> points;
};
// The shapes of the pair of successive points a, b around the zero line x0
// (positive: the right side is filled, else the left side).
LobeShape lobeShape(QPoint a, QPoint b, int x0, bool positive);

// The y of a trace's pick line, nullopt when the pick lies outside the rows
// shown (at or above FirstSample + 1, at or below the bottom row).
std::optional<int> printPickY(const PickingState& st, const PrintGeometry& g, int trace, int imageHeight);

} // namespace voltrin
