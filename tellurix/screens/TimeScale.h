#pragma once
// The time scale beside a record screen: ticks and labels in whole
// milliseconds for the sample window firstSample..lastSample.
//
// Scale box units: x 0 (left) .. 10 (right), y firstSample (top) .. lastSample
// (bottom), sample j at y = j, standing for j * dt / 1000 ms.
//
// The span T (ms, halves to even) chooses the labelling:
//   T > 500       multiples of 100 ms (0 excluded), label 15 samples above the tick,
//                 next sample examined 16 after a label
//   101 .. 500    multiples of 50 ms (0 excluded), same offsets, next one 11 after
//   T <= 100      multiples of 10 ms, label 5 samples above the tick, next one 11 after
// Samples are walked from firstSample + 5; a sample is labelled when the text
// of its rounded time (a blank, then the number) ends in "00", "00"/"50" or
// "0" for the three modes.

#include <QImage>
#include <QString>

#include <vector>

namespace tlx {

enum class TimeScaleMode { None, Hundreds, Fifties, Tens };

struct TimeScaleLabel {
    int sample = 0;     // y of the tick
    int ms = 0;         // rounded time
    QString text;       // " 50"
    double labelY = 0;  // y of the label's top-left corner (scale units)
};

struct TimeScaleLayout {
    TimeScaleMode mode = TimeScaleMode::None;
    int spanMs = 0;
    std::vector<TimeScaleLabel> labels;
};

// The ticks and labels for a window; no labels when dt is 0 or the window is empty.
TimeScaleLayout timeScaleLayout(int firstSample, int lastSample, int dt);

// Clears `image` to white and draws the scale for the window. Tick i lies on
// the pixel row (i - firstSample) * H / (lastSample - firstSample).
void paintTimeScale(QImage& image, int firstSample, int lastSample, int dt);

// Text of a time label: a blank before a number that is not negative.
QString timeLabelText(int ms);

} // namespace tlx
