#pragma once
// The automatic first-break picker. Each trace's display samples are scanned
// for the first onset that passes four tests in turn: three successive
// sample-to-sample differences beyond 1.65 times the spread of the
// differences so far, an exponential-growth shape with a quiet stretch before
// it, and a linear-prediction error beyond 1.65 times the prediction spread
// of the window before it. A run counts its candidates per stage (8-bit
// counters, as the message shows them), and can shift every onset by the mean
// sub-sample correction of a parabolic refinement.
//
// Sums, means and spreads are kept in single precision; each product or
// quotient is formed in extended precision and rounded when stored. A
// comparison that cannot be made counts as passed; a negative rounding
// residue under a root counts 0; a test that needs a sample outside the trace
// fails.

#include "voltrin/film/PickingState.h"

#include <QString>

#include <vector>

namespace voltrin {

struct PickerRun {
    std::vector<int> onset;   // [1..TraceCount] sample index of the onset, 0 = none
    quint8 events = 0;        // candidates of the difference stage
    quint8 shapeFailures = 0;
    quint8 noiseFailures = 0;
    quint8 accepted = 0;
    int eventsTotal = 0;      // the same counts without the 8-bit wrap
    int shapeTotal = 0;
    int noiseTotal = 0;
    int acceptedTotal = 0;
};

// Scans every trace of the film.
PickerRun scanFilm(const Seg2Film& film);

// The counters box: what each stage kept, and the refinement question.
QString pickerMessage(const PickerRun& run);

struct Refinement {
    float shiftSum = 0;
    float refined = 0;     // refined traces
    int unrefined = 0;     // traces with an onset the refinement had to leave
    float meanShift() const { return refined != 0 ? shiftSum / refined : 0.0f; }
};
// Parabolic refinement of every onset (Yes in the box): moves run.onset.
Refinement refineOnsets(PickerRun& run, const Seg2Film& film);

// Pick[k] = (onset - meanShift) * SampleInterval * 1000 for the traces with
// an onset; the others get 0.
void writeAutoPicks(PickingState& st, const PickerRun& run, float meanShift);

// The tests themselves, on a single-precision copy x of one trace.
bool ExponentialShapeTest(int n, const std::vector<float>& x, PickerRun& counters);
bool PredictionOnsetTest(int n, std::vector<float>& x);
// The prediction-error filter a[1..p] (a[0] unused, a[1] = 1) of the centred
// window x[n-1 .. n+12].
std::vector<float> LevinsonPredictor(int n, const std::vector<float>& x);

} // namespace voltrin
