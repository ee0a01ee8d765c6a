/*
 * Finds a first-arrival sample on each trace and turns it into a pick. scanFilm flags difference
 * steps that stand out from the running spread of earlier steps; after three flags in a row it
 * tries ExponentialShapeTest and then PredictionOnsetTest, and keeps the first candidate that
 * passes. refineOnsets then moves each onset to the vertex of a parabola through the nearby
 * extreme, and writeAutoPicks converts the onsets into pick values. Every intermediate sum goes
 * through store, so it is rounded to float after each step.
 */
#include "voltrin/film/AutoPicker.h"

#include <cmath>

namespace voltrin {

namespace {

using ext = long double;   // the extended precision of products and quotients

// Rounds back to float. Sums are stored after every addition, so each partial result carries float
// rounding.
inline float store(ext v) { return float(v); }

// A spread: the root of a residue that rounding may leave slightly negative.
inline float rootOf(ext residue)
{
    return store(std::sqrt(residue > 0 ? residue : ext(0)));
}

// |v| > limit, true also when the comparison cannot be made (NaN).
inline bool beyond(ext v, ext limit)
{
    return !(std::fabs(v) <= limit);
}

constexpr int kWindow = 14;      // prediction window x[n-1 .. n+12]
constexpr int kMaxOrder = 12;

} // namespace

// Autocorrelation of the 14-sample window for lags 0..11, with r[0] raised by 0.1% to keep the
// recursion stable. A Levinson-style recursion then updates forward and backward coefficients
// until the forward error stops being positive or the order reaches 12. The result is a[0..k],
// where a[0] is unused and a[1] is 1.
std::vector<float> LevinsonPredictor(int n, const std::vector<float>& x)
{
    float r[kMaxOrder] = {};
    for (int lag = 0; lag < kMaxOrder; ++lag) {
        float sum = 0;
        for (int u = n - 1; u <= n + 12 - lag; ++u)
            sum = store(sum + ext(x[std::size_t(u)]) * x[std::size_t(u + lag)]);
        r[lag] = sum;
    }
    r[0] = store(ext(r[0]) * 1.001L);
    const float e0 = r[0] != 0 ? r[0] : 0.000001f;

    std::vector<float> a{0, 1};   // a[1..k]
    std::vector<float> b{0, 1};
    float pf = r[0], pb = r[0];
    int k = 1;
    while (true) {
        const ext q = ext(pf) / e0;
        // When the first error r[0] is zero, e0 is a tiny positive value, so q is 0 and the
        // predictor stays at order 1.
        if (!(q > 0) || k == kMaxOrder)
            break;
        ++k;
        float d = 0;
        for (int i = 1; i <= k - 1; ++i)
            d = store(d + ext(b[std::size_t(i)]) * r[i]);
        const float kf = store(ext(d) / pb);
        const float kb = store(ext(d) / pf);
        std::vector<float> na(std::size_t(k + 1), 0.0f), nb(std::size_t(k + 1), 0.0f);
        for (int i = 1; i <= k; ++i) {
            const float aOld = i <= k - 1 ? a[std::size_t(i)] : 0.0f;
            const float bShift = i >= 2 ? b[std::size_t(i - 1)] : 0.0f;   // (0, b[1..k-1])
            nb[std::size_t(i)] = store(ext(bShift) - ext(kb) * aOld);
            na[std::size_t(i)] = store(ext(aOld) - ext(kf) * bShift);
        }
        a = std::move(na);
        b = std::move(nb);
        pf = store(ext(pf) - ext(kf) * d);
        pb = store(ext(pb) - ext(kb) * d);
    }
    a.resize(std::size_t(k + 1));
    return a;
}

// Removes the window mean in place and fits the predictor. It then predicts x[n+13], which is
// outside the window, and reports whether that prediction error exceeds 1.65 times the spread of
// the errors inside the window. The window is shifted back by m before returning.
bool PredictionOnsetTest(int n, std::vector<float>& x)
{
    const int N = int(x.size());
    if (n - 1 < 0 || n + 13 > N - 1)
        return false;   // the test needs a sample outside the trace
    float sum = 0;
    for (int u = n - 1; u <= n + 12; ++u)
        sum = store(sum + ext(x[std::size_t(u)]));
    const float m = store(ext(sum) * (1.0L / kWindow));
    for (int u = n - 1; u <= n + 12; ++u)
        x[std::size_t(u)] = store(ext(x[std::size_t(u)]) - m);

    const std::vector<float> a = LevinsonPredictor(n, x);
    const int p = int(a.size()) - 1;
    auto error = [&](int t) {
        ext e = x[std::size_t(t)];
        for (int i = 2; i <= p; ++i)
            e += ext(a[std::size_t(i)]) * x[std::size_t(t - i + 1)];
        return e;
    };
    float se = 0, se2 = 0;
    // Starting at n+p-2 keeps the oldest sample read, t-p+1, at n-1 or later. This gives 15-p
    // errors; for p = 12, these are t = n+10..n+12.
    for (int t = n + p - 2; t <= n + 12; ++t) {
        const float e = store(error(t));
        se = store(se + ext(e));
        se2 = store(se2 + ext(e) * e);
    }
    const float mean = store(ext(se) / (15 - p));
    const float spread = rootOf((ext(se2) - ext(se) * mean) / (14 - p));
    // x[n+13] was not shifted by the loop above, so the mean is removed here.
    ext last = ext(x[std::size_t(n + 13)]) - m;
    for (int i = 2; i <= p; ++i)
        last += ext(a[std::size_t(i)]) * x[std::size_t(n + 14 - i)];
    const float eStar = store(last);

    for (int u = n - 1; u <= n + 12; ++u)
        x[std::size_t(u)] = store(ext(x[std::size_t(u)]) + m);
    return beyond(eStar, 1.65L * spread);
}

// The three samples x[n-4..n-2] must give two steps of the same sign with no shrinking. If they do
// not, the call counts a shape failure. Near the end of the trace, or when x[n+3] or x[n+4] is
// above 9000, the shape alone accepts.
bool ExponentialShapeTest(int n, const std::vector<float>& x, PickerRun& c)
{
    const int N = int(x.size());
    if (n - 4 < 0 || n - 2 > N - 1)
        return false;
    const float a = store(ext(x[std::size_t(n - 4)]) - x[std::size_t(n - 3)]);
    const float b = store(ext(x[std::size_t(n - 3)]) - x[std::size_t(n - 2)]);
    if (ext(a) * b < 0 || std::fabs(a) > std::fabs(b)) {
        ++c.shapeFailures;
        ++c.shapeTotal;
        return false;
    }
    if (n > N - 9 || x[std::size_t(n + 3)] > 9000 || x[std::size_t(n + 4)] > 9000)
        return true;
    float sb = 0, qb = 0, sa = 0, qa = 0;
    for (int j = 1; j <= 4; ++j) {
        const float before = x[std::size_t(n - j)];
        const float after = x[std::size_t(n + 5 - j)];
        sb = store(sb + ext(before));
        qb = store(qb + ext(before) * before);
        sa = store(sa + ext(after));
        qa = store(qa + ext(after) * after);
        // The divisor stays at 4 while values are added, so for j = 1 the spread is |v|/2. Only at
        // j = 4 is it the sample spread of four values.
        const float spreadBefore = rootOf((ext(qb) - ext(sb) * (ext(sb) * 0.25L)) * (1.0L / 3));
        const float spreadAfter = rootOf((ext(qa) - ext(sa) * (ext(sa) * 0.25L)) * (1.0L / 3));
        // One step is enough to accept, when the spread before the onset is at most half the
        // spread after it. It becomes a noise failure only if all four steps fail this.
        if (!(ext(spreadBefore) > 0.5L * spreadAfter))
            return true;
    }
    ++c.noiseFailures;
    ++c.noiseTotal;
    return false;
}

// Onsets are indexed by trace from 1; 0 means no onset was found. Traces shorter than SampleCount
// are skipped.
PickerRun scanFilm(const Seg2Film& film)
{
    PickerRun run;
    run.onset.assign(std::size_t(film.TraceCount + 1), 0);
    const int N = film.SampleCount;
    if (N <= 12)
        return run;   // too short for the first sums and one scan step
    std::vector<float> x(static_cast<std::size_t>(N));
    std::vector<quint8> flag(std::size_t(N), 0);
    for (int k = 1; k <= film.TraceCount && k < int(film.DisplayTrace.size()); ++k) {
        const std::vector<qint16>& trace = film.DisplayTrace[std::size_t(k)];
        if (int(trace.size()) < N)
            continue;
        for (int s = 0; s < N; ++s)
            x[std::size_t(s)] = float(trace[std::size_t(s)]);
        auto diff = [&](int m) { return store(ext(x[std::size_t(m - 1)]) - x[std::size_t(m)]); };
        float s1 = 0, s2 = 0;
        for (int m = 1; m <= 10; ++m) {
            const float d = diff(m);
            s1 = store(s1 + ext(d));
            s2 = store(s2 + ext(d) * d);
        }
        std::fill(flag.begin(), flag.end(), 0);
        // At step i, s1 and s2 hold the first c = i+9 differences. flag[i] marks diff(i+10), the
        // step from x[i+9] to x[i+10], against their mean and spread. Only after the test does
        // delta join the sums.
        for (int i = 1; i <= N - 12; ++i) {
            const int c = i + 9;
            const float mu = store(ext(s1) / c);
            const float sigma = rootOf((ext(s2) - ext(s1) * mu) / (c - 1));
            const float delta = diff(i + 10);
            flag[std::size_t(i)] = beyond(delta, 1.65L * sigma) ? 1 : 0;
            s1 = store(s1 + ext(delta));
            s2 = store(s2 + ext(delta) * delta);
            // Because of the short-circuit, PredictionOnsetTest runs only when the shape passes.
            // Its window for i-2 reaches x[i+11], which is within the trace since i ≤ N-12. For
            // the last i, the test at i-1 needs x[N] and so returns false.
            if (i >= 5 && flag[std::size_t(i - 3)] && flag[std::size_t(i - 2)] && flag[std::size_t(i - 1)]) {
                ++run.events;
                ++run.eventsTotal;
                if (ExponentialShapeTest(i + 10, x, run) && PredictionOnsetTest(i - 2, x)
                    && (PredictionOnsetTest(i - 3, x) || PredictionOnsetTest(i - 1, x))) {
                    ++run.accepted;
                    ++run.acceptedTotal;
                    run.onset[std::size_t(k)] = i + 7;
                    break;
                }
            }
        }
    }
    return run;
}

QString pickerMessage(const PickerRun& run)
{
    // The lines report events, then events less shape failures, then that less noise failures,
    // then accepted onsets.
    const quint8 shape = quint8(run.events - run.shapeFailures);
    const quint8 noise = quint8(shape - run.noiseFailures);
    return QStringLiteral("\tIdentified Evenements :\n\n%1 by Correlation Method\n"
                          "%2 by 'Exponential' Shape\n"
                          "%3 by Standard Deviation in signal different to noise\n"
                          "%4 by Linear Squar Prediction\n\n"
                          "Would you like to refine pointing ?\n")
        .arg(run.events)
        .arg(shape)
        .arg(noise)
        .arg(run.accepted);
}

// v[j] holds sample s+j-2, starting with v[1] = s-1. The walk follows direction g until the first
// sample that turns back, or until j reaches 10.
Refinement refineOnsets(PickerRun& run, const Seg2Film& film)
{
    Refinement r;
    const int N = film.SampleCount;
    for (int k = 1; k <= film.TraceCount && k < int(run.onset.size()); ++k) {
        const int s = run.onset[std::size_t(k)];
        if (s <= 1)
            continue;
        const std::vector<qint16>& trace = film.DisplayTrace[std::size_t(k)];
        auto y = [&](int i) { return float(trace[std::size_t(i)]); };
        if (s + 1 > N - 1) {
            ++r.unrefined;
            continue;
        }
        const float g = y(s + 1) < y(s) ? -1.0f : 1.0f;
        float v[11] = {};
        v[1] = y(s - 1);
        float level = store(-9000.0L * g);
        int j = 1;
        bool pastEnd = false;
        while (true) {
            if (j >= 10)
                break;
            if (g > 0 ? v[j] < level : v[j] > level)
                break;
            level = v[j];
            ++j;
            if (s + j - 2 > N - 1) {
                pastEnd = true;
                break;
            }
            v[j] = y(s + j - 2);
        }
        if (pastEnd || j < 3) {
            ++r.unrefined;   // the parabola would need values the walk has not read
            continue;
        }
        // num/den is the vertex of the parabola through v[j-2..j]. For example, with j = 3 and
        // values 0, 4, 0, num = -16 and den = -8, so u = 2 and t = s.
        const ext num = 0.5L * ((2 * j - 1) * ext(v[j - 2]) - 2 * (2 * j - 2) * ext(v[j - 1]) + (2 * j - 3) * ext(v[j]));
        const ext den = ext(v[j - 2]) - 2 * ext(v[j - 1]) + v[j];
        float u;
        // Collinear points have no vertex. They are refined to u = 0 only when num is also 0.
        if (den == 0) {
            if (num != 0) {
                ++r.unrefined;
                continue;
            }
            u = 0;
        } else {
            u = store(num / den);
        }
        const float t = store(ext(s - 2) + u);
        // shiftSum accumulates t - s over refined traces; refined counts them.
        r.shiftSum = store(ext(r.shiftSum) + (ext(t) - s));
        r.refined = store(ext(r.refined) + 1);
        run.onset[std::size_t(k)] = int(std::nearbyint(t));
    }
    return r;
}

void writeAutoPicks(PickingState& st, const PickerRun& run, float meanShift)
{
    for (int k = 1; k <= st.film.TraceCount && k < int(run.onset.size()); ++k) {
        const int p = run.onset[std::size_t(k)];
        // An onset of 0 leaves no pick. Other onsets are shifted by meanShift and multiplied by
        // the sample interval and 1000.
        st.Pick[k] = p == 0 ? 0.0f : store((ext(p) - meanShift) * st.film.SampleInterval * 1000);
    }
}

} // namespace voltrin
