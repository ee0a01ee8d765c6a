#pragma once
// The amplitude spectrum of a time window of one trace (direct Fourier sums
// over the display samples) and the window-by-window band and notch filter
// built on the same sums. Times use the film's ms per sample.

#include "voltrin/film/PickingState.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace voltrin {

constexpr int kMaxSteps = 500;   // frequency steps of one window

struct Spectrum {
    int trace = 0;
    int s1 = 0;
    int s2 = 0;
    float T = 0;   // seconds
    int N = 0;     // frequency steps
    std::array<float, kMaxSteps + 1> Re{};
    std::array<float, kMaxSteps + 1> Im{};
    std::array<float, kMaxSteps + 1> A{};
};

// Re[k], Im[k] (k = 1..N) of the 2N + 1 display samples from `first` of a
// trace over a window of duration T: sum of cos (sin)(2 pi k j dt / T) *
// 0.01 * x_j, divided by T; a sample past the trace reads 0. The angles come
// from `table` when it is given (cos and sin of 2 pi m / (2N + 1)).
struct TrigTable {
    int M = 0;
    std::vector<long double> c, s;
};
TrigTable trigTable(int M);
void spectrumSums(Spectrum& sp, const std::vector<qint16>& trace, int first, double msPerSample,
                  const TrigTable* table = nullptr);

struct FourierResult {
    bool ok = false;
    QString error;       // why the selection cannot be analysed
    Spectrum spectrum;   // A scaled to `plotHeight` (its largest value at the top)
    QStringList labels;  // the axis values at 0.2, 0.4, 0.6, 0.8 and 1 of N / T Hz
};
// The analysis of the Mute Y selection (trace of MuteYColumnX, rows MuteYTop
// and MuteYBottom).
FourierResult fourierAnalysis(const PickingState& st, double msPerSample, int plotHeight);

// Plot points: the spectrum from (0, bottom) through (k * 250 / N, bottom - A[k]);
// the samples from the right end of the zero line through
// (s, height / 2 - gain * x / 1000) for s = 1..s2 - s1.
std::vector<QPoint> spectrumPoints(const Spectrum& sp, int height);
std::vector<QPoint> samplePoints(const PickingState& st, const Spectrum& sp, int gain, int width, int height);

// ------------------------------------------------------------------ filter

enum class FilterType { Normal, HighCut, LowCut };
struct FilterEntries {
    QString window;   // ms
    QString f1, f2, f3, f4, notch;
    FilterType type = FilterType::Normal;
};
struct FilterPlan {
    bool ok = false;
    QString error;
    int L = 0;        // window in samples
    int f1 = 0, f2 = 0, f3 = 0, f4 = 0, notch = 0;
    FilterType type = FilterType::Normal;
};
FilterPlan checkFilter(const FilterEntries& e, double msPerSample, int sampleCount);

// Shapes Re and Im of one window (steps outside 0..N untouched).
void shapeSpectrum(Spectrum& sp, const FilterPlan& plan);

// Filters every whole window of every trace; returns the windows filtered per
// trace. Zeros written are marked in the edit mask; the film is neither marked
// changed nor repainted.
int applyFilter(Seg2Film& film, const FilterPlan& plan, double msPerSample);

} // namespace voltrin
