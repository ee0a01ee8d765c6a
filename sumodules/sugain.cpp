// sugain: automatic gain control and trace balancing, trace by trace or over the
// whole panel of traces joined end to end.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/Samples.h"
#include "sumodules/lib/TraceStream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

const char* const kUsage =
    "sugain - automatic gain control (AGC) and trace balancing\n"
    "\n"
    "  sugain <in.su >out.su [agc=0] [wagc=0.5] [pbal=0] [panel=0]\n"
    "\n"
    "  agc=0     1: divide every sample by the RMS of a window around it\n"
    "  wagc=0.5  AGC window in seconds: n = wagc/dt samples (rounded; 1 to ns)\n"
    "  pbal=0    1: after AGC, divide by the RMS of the whole series (unless 0)\n"
    "  panel=0   0: trace by trace, a trace whose mark word is not 0 passes\n"
    "            unchanged; 1: all traces joined end to end as one series (the\n"
    "            windows and the balance cross trace boundaries), written back in\n"
    "            order with their own headers\n"
    "\n"
    "  The AGC window of sample i spans the h = n div 2 samples before it, the\n"
    "  sample itself and h - 1 after it, cut at the ends of the series; there the\n"
    "  mean square divides by the window length less 1, and the first output\n"
    "  sample takes the value of sample h, as Seismic Unix does. A window whose\n"
    "  mean square is 0 gives 0; n = 1 gives zeros. The sample interval is dt of\n"
    "  the first trace (0 is an error when agc=1).\n"
    "\n"
    "  Follows Seismic Unix release 4426 for these parameters; its other gain\n"
    "  parameters are not supported.\n"
    "\n"
    "  Errors (message on standard error, exit status 1): an unknown parameter, a\n"
    "  malformed number, a flag other than 0 or 1, a window shorter than one\n"
    "  sample or longer than the trace, dt = 0 with agc=1, an empty input, a trace\n"
    "  cut short or with another ns. A run stopped by an error after some traces\n"
    "  went out ends its output with one stray byte, so that the next module of a\n"
    "  pipe fails as well.\n";

constexpr int kMarkByte = 208;

// The sum of squares over a sliding window of a series, kept as a running sum in
// double precision. With `Finite` false, NaN and infinite samples are counted
// apart, so that they leave the window cleanly. The sum is taken afresh when its
// rounding error could reach a noticeable part of it (after large samples have
// left the window).
template <bool Finite>
class WindowSum {
public:
    explicit WindowSum(const float* x) : x_(x) {}

    void add(std::size_t i) {
        const double v = x_[i];
        if (!Finite && !std::isfinite(v)) {
            ++(std::isnan(v) ? nan_ : inf_);
            return;
        }
        sum_ += v * v;  // a float's square is exact in double
        err_ += kUnit * sum_;
    }
    void remove(std::size_t i) {
        const double v = x_[i];
        if (!Finite && !std::isfinite(v)) {
            --(std::isnan(v) ? nan_ : inf_);
            return;
        }
        err_ += kUnit * sum_;
        sum_ -= v * v;
    }
    // Mean square of x[lo .. hi] divided by `divisor`, refreshed when needed.
    double meanSquare(std::size_t lo, std::size_t hi, double divisor) {
        if (err_ > kTolerance * sum_) refresh(lo, hi);
        if (!Finite && nan_ > 0) return std::numeric_limits<double>::quiet_NaN();
        if (!Finite && inf_ > 0) return std::numeric_limits<double>::infinity();
        return sum_ / divisor;
    }
    void refresh(std::size_t lo, std::size_t hi) {
        sum_ = 0;
        for (std::size_t i = lo; i <= hi; ++i) {
            const double v = x_[i];
            if (Finite || std::isfinite(v)) sum_ += v * v;
        }
        err_ = 0;  // only the running updates since count
    }

private:
    static constexpr double kUnit = std::numeric_limits<double>::epsilon();
    static constexpr double kTolerance = 1e-10;
    const float* x_;
    double sum_ = 0, err_ = 0;
    std::int64_t nan_ = 0, inf_ = 0;
};

// x / sqrt(meanSquare), 0 where the mean square is 0. In single precision where
// the mean square is a normal float (ample for the result), else in double.
float scaled(float x, double meanSquare) {
    if (meanSquare == 0) return 0.0f;
    if (meanSquare >= std::numeric_limits<float>::min() && meanSquare <= std::numeric_limits<float>::max())
        return x / std::sqrt(static_cast<float>(meanSquare));
    return static_cast<float>(x / std::sqrt(meanSquare));
}

template <bool Finite>
void agcWindows(const float* x, float* y, std::size_t N, std::size_t h) {
    WindowSum<Finite> w(x);
    w.refresh(0, h - 1);
    // The first output takes sample h, as Seismic Unix does.
    y[0] = scaled(x[h], w.meanSquare(0, h - 1, static_cast<double>(h)));
    std::size_t i = 1;
    for (; i < h; ++i) {  // window x[0 .. i+h-1]
        w.add(i + h - 1);
        y[i] = scaled(x[i], w.meanSquare(0, i + h - 1, static_cast<double>(h + i)));
    }
    const double full = static_cast<double>(2 * h);
    for (; i < N - h; ++i) {  // window x[i-h .. i+h-1]
        w.add(i + h - 1);
        if (i > h) w.remove(i - h - 1);
        y[i] = scaled(x[i], w.meanSquare(i - h, i + h - 1, full));
    }
    for (; i < N; ++i) {  // window x[i-h .. N-1], divided by its length less 1
        if (i + h - 1 < N) w.add(i + h - 1);
        if (i > h) w.remove(i - h - 1);
        y[i] = scaled(x[i], w.meanSquare(i - h, N - 1, static_cast<double>(N - i + h - 1)));
    }
}

// AGC of x[0 .. N) into y with half window h (N >= 2h).
void agcSeries(const float* x, float* y, std::size_t N, std::size_t h) {
    if (h == 0) {
        std::fill(y, y + N, 0.0f);
        return;
    }
    bool finite = true;
    for (std::size_t i = 0; i < N; ++i) finite &= std::isfinite(x[i]);
    if (finite) agcWindows<true>(x, y, N, h);
    else agcWindows<false>(x, y, N, h);
}

// Divides y[0 .. N) by its RMS unless that is 0.
void balance(float* y, std::size_t N) {
    double part[4] = {0, 0, 0, 0};
    std::size_t i = 0;
    for (; i + 4 <= N; i += 4)
        for (int k = 0; k < 4; ++k) part[k] += static_cast<double>(y[i + k]) * y[i + k];
    for (; i < N; ++i) part[0] += static_cast<double>(y[i]) * y[i];
    const double sum = (part[0] + part[1]) + (part[2] + part[3]);
    if (sum == 0 || N == 0) return;
    const double inverse = 1.0 / std::sqrt(sum / static_cast<double>(N));
    for (i = 0; i < N; ++i) y[i] = static_cast<float>(y[i] * inverse);
}

struct Gain {
    bool agc = false, pbal = false;
    std::size_t half = 0;  // h of the AGC window

    // y from x (both N samples, not overlapping).
    void apply(const float* x, float* y, std::size_t N) const {
        if (agc) agcSeries(x, y, N, half);
        else std::copy(x, x + N, y);
        if (pbal) balance(y, N);
    }
};

bool flag(const sumod::Params& params, const char* name) {
    const std::int64_t v = params.integer(name).value_or(0);
    if (v != 0 && v != 1)
        throw sumod::ModuleError(std::string(name) + "=" + std::to_string(v) + " must be 0 or 1");
    return v == 1;
}

int run(int argc, char** argv) {
    using sumod::ModuleError;
    sumod::Params params(argc, argv);
    params.checkKnown({"agc", "wagc", "pbal", "panel"});
    Gain gain;
    gain.agc = flag(params, "agc");
    gain.pbal = flag(params, "pbal");
    const bool panel = flag(params, "panel");
    const double wagc = params.real("wagc").value_or(0.5);

    sumod::TraceReader in;
    in.start();
    const std::size_t ns = static_cast<std::size_t>(in.ns());
    if (gain.agc) {
        const int dtMicro = sumod::getU16(in.firstHeader() + sumod::kDtByte);
        if (dtMicro == 0) throw ModuleError("dt = 0 in the first trace header: no AGC window");
        const double n = std::floor(wagc / (dtMicro / 1e6) + 0.5);
        if (!(n >= 1) || n > static_cast<double>(ns))
            throw ModuleError("wagc=" + sumod::numberText(wagc) + " s is " + sumod::numberText(n) +
                              " samples at dt = " + std::to_string(dtMicro) +
                              " us; the window must hold 1 to ns = " + std::to_string(ns) + " samples");
        gain.half = static_cast<std::size_t>(n) / 2;
    }

    sumod::TraceWriter out;
    const std::size_t sampleBytes = 4 * ns;
    if (!panel) {
        sumod::SampleBlock block(out, sampleBytes);
        in.setRefillHook([&] { out.flush(); });  // marked traces are queued from the input
        std::vector<float> x(ns), y(ns);
        while (const unsigned char* t = in.next()) {
            if (sumod::getI16(t + kMarkByte) != 0) {
                out.putWhole(t, in.traceBytes());
                continue;
            }
            sumod::loadSamples(t + sumod::kHeaderBytes, x.data(), ns);
            gain.apply(x.data(), y.data(), ns);
            unsigned char* samples = block.take();
            sumod::storeSamples(y.data(), samples, ns);
            out.put(t, samples, sampleBytes);
        }
        out.finish();
        return 0;
    }

    // The whole panel: every trace is read before anything is written.
    // Headers are kept as they came; the samples of all traces form one series.
    const std::size_t traceBytes = in.traceBytes();
    std::vector<unsigned char> headers;
    std::vector<float> x;
    struct stat st {};
    if (::fstat(0, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const auto expected = static_cast<std::size_t>(st.st_size) / traceBytes + 1;
        headers.reserve(expected * sumod::kHeaderBytes);
        x.reserve(expected * ns);
    }
    while (const unsigned char* t = in.next()) {
        headers.insert(headers.end(), t, t + sumod::kHeaderBytes);
        const std::size_t at = x.size();
        x.resize(at + ns);
        sumod::loadSamples(t + sumod::kHeaderBytes, x.data() + at, ns);
    }
    const std::size_t N = x.size();
    const std::unique_ptr<float[]> y(new float[N]);
    gain.apply(x.data(), y.get(), N);
    x = std::vector<float>();
    sumod::SampleBlock block(out, sampleBytes);
    for (std::size_t k = 0; k < N / ns; ++k) {
        unsigned char* samples = block.take();
        sumod::storeSamples(y.get() + k * ns, samples, ns);
        out.put(headers.data() + k * sumod::kHeaderBytes, samples, sampleBytes);
    }
    out.finish();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return sumod::runModule("sugain", kUsage, argc, argv, run);
}
