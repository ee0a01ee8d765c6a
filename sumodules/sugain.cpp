// sugain: automatic gain control and trace balancing, trace by trace or over the
// whole panel of traces joined end to end.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/ModuleIo.h"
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
    "  cut short or with another ns, standard output on the file of the input\n"
    "  (nothing written). A run stopped by an error after some traces went out\n"
    "  ends its output with one stray byte, so that the next module of a pipe\n"
    "  fails as well.\n";

constexpr int kMarkByte = 208;

// AGC: every sample divided by the RMS of the window around it. Sample i < h
// has the window x[0 .. i+h-1] (sample 0 the window x[0 .. h-1], applied to
// x[h], as Seismic Unix does), a middle sample x[i-h .. i+h-1], a sample of the
// last h the window x[i-h .. N-1]; the mean square divides the sum by h + i,
// 2h, and the window's length less 1 there.
//
// The window sums are taken in double precision without a running sum (whose
// rounding error would stay behind after large samples have left the window):
// a middle window of length L = 2h starting at a, inside the block of L samples
// [b, b+L) that holds a, is the sum of x[a .. b+L-1] (a suffix sum of that
// block) and x[b+L .. a+L-1] (a prefix sum of the next block). Both sums hold
// only samples of the window, so each is exact to a few units of rounding of
// the window's own sum; the head and tail windows are prefix and suffix sums of
// the trace. NaN and infinite samples need no care: a window holding a NaN sums
// to NaN, one holding an infinity (and no NaN) to infinity.
inline double square(float v) {
    const double d = v;
    return d * d;  // a float's square is exact in double
}

// y[k] = x[k] / sqrt(sum[k] / divisor[k]) for k < n, 0 where the sum is 0; in
// double precision, rounded once to float. The divisors come as reciprocals:
// the sum times a reciprocal differs from the quotient by at most a unit of
// double rounding, far below the float result's. Built also for wider vector units,
// picked at run time where the processor has them.
__attribute__((target_clones("avx512f", "avx2", "default")))
void agcScale(const float* x, const double* sum, const double* inverse, float* y, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        const double q = x[k] / std::sqrt(sum[k] * inverse[k]);
        y[k] = static_cast<float>(sum[k] == 0 ? 0.0 : q);
    }
}
// The same with one divisor for all (the middle of a trace).
__attribute__((target_clones("avx512f", "avx2", "default")))
void agcScale(const float* x, const double* sum, double divisor, float* y, std::size_t n) {
    const double inverse = 1.0 / divisor;
    for (std::size_t k = 0; k < n; ++k) {
        const double q = x[k] / std::sqrt(sum[k] * inverse);
        y[k] = static_cast<float>(sum[k] == 0 ? 0.0 : q);
    }
}

// AGC of x[0 .. N) into y with half window h (N >= 2h). buf is scratch room,
// kept from trace to trace: the reciprocals of the head's and the tail's
// divisors depend on h alone and are taken once.
void agcSeries(const float* x, float* y, std::size_t N, std::size_t h, std::vector<double>& buf) {
    if (h == 0) {
        std::fill(y, y + N, 0.0f);
        return;
    }
    const std::size_t L = 2 * h;
    if (buf.size() != 5 * L) {
        buf.assign(5 * L, 0.0);
        for (std::size_t i = 0; i < h; ++i) {
            buf[4 * L + i] = 1.0 / static_cast<double>(h + i);          // sample i < h
            buf[4 * L + h + i] = 1.0 / static_cast<double>(L - 1 - i);  // sample N - h + i
        }
    }
    double* sum = buf.data();
    const double* headInverse = sum + 4 * L;
    const double* tailInverse = headInverse + h;

    // Head and tail, side by side: prefix sums of the trace (sample i < h takes
    // x[0 .. i+h-1]) and suffix sums (sample N - h + k takes x[N-L+k .. N-1]).
    double* tail = sum + 3 * L;
    double p = 0, q = 0;
    for (std::size_t j = 0; j + 1 < h; ++j) {
        p += square(x[j]);
        q += square(x[N - 1 - j]);
    }
    q += square(x[N - h]);
    for (std::size_t i = 0; i < h; ++i) {
        p += square(x[i + h - 1]);
        sum[i] = p;
        q += square(x[N - h - 1 - i]);
        tail[h - 1 - i] = q;
    }
    agcScale(x, sum, headInverse, y, h);
    y[0] = sum[0] == 0 ? 0.0f : static_cast<float>(x[h] / std::sqrt(sum[0] / static_cast<double>(h)));

    // Middle: window starts a in [0, N - L), block by block. The suffix sums of
    // the next block are taken in the same loop as the prefix sums of the
    // current one's windows: two independent running sums side by side.
    const std::size_t starts = N - L;
    double* next = sum + 2 * L;
    if (starts > 0) {
        double q = 0;
        for (std::size_t t = L; t-- > 0;) {
            q += square(x[t]);
            next[t] = q;
        }
    }
    for (std::size_t b = 0; b < starts; b += L) {
        std::swap(sum, next);
        double r = 0;
        if (b + L < starts) {  // a whole block, and a next one
            const float* ahead = x + b + L;
            double q = 0;
            for (std::size_t t = 0; t + 1 < L; ++t) {
                r += square(ahead[t]);
                sum[t + 1] += r;
                q += square(ahead[L - 1 - t]);
                next[L - 1 - t] = q;
            }
            next[0] = q + square(ahead[0]);
            agcScale(x + b + h, sum, static_cast<double>(L), y + b + h, L);
        } else {
            const std::size_t n = starts - b;
            for (std::size_t t = 1; t < n; ++t) {
                r += square(x[b + L + t - 1]);
                sum[t] += r;
            }
            agcScale(x + b + h, sum, static_cast<double>(L), y + b + h, n);
        }
    }

    agcScale(x + N - h, tail, tailInverse, y + N - h, h);
}

// Divides y[0 .. N) by its RMS unless that is 0.
__attribute__((target_clones("avx512f", "avx2", "default")))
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
    mutable std::vector<double> windowSums;  // scratch room of the AGC

    // y from x (both N samples, not overlapping).
    void apply(const float* x, float* y, std::size_t N) const {
        if (agc) agcSeries(x, y, N, half, windowSums);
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

int run(sumod::ModuleIo& io) {
    using sumod::ModuleError;
    const sumod::Params params(io);
    params.checkKnown({"agc", "wagc", "pbal", "panel"});
    Gain gain;
    gain.agc = flag(params, "agc");
    gain.pbal = flag(params, "pbal");
    const bool panel = flag(params, "panel");
    const double wagc = params.real("wagc").value_or(0.5);

    sumod::TraceReader in(io.in);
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

    sumod::TraceWriter out(io.out);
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
    return sumod::moduleMain(sumod::ModuleInfo{"sugain", kUsage, run}, argc, argv);
}
