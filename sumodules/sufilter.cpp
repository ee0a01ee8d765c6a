// sufilter: zero-phase frequency filter whose amplitude response is a polygon of
// corner frequencies and amplitudes, with sin^2 tapers between the corners.
#include "sumodules/lib/FilterLength.h"
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/ModuleIo.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/Samples.h"
#include "sumodules/lib/TraceStream.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The usage text, handed to moduleMain with the module's name and body.
const char* const kUsage =
    "sufilter - zero-phase frequency filter: a polygon of amplitudes over frequencies\n"
    "\n"
    "  sufilter <in.su >out.su [f=f1,f2,...] [amps=a1,a2,...] [dt=] [verbose=0]\n"
    "\n"
    "  f=.10,.15,.45,.50 x Nyquist   corner frequencies in Hz (>= 0, non-decreasing)\n"
    "  amps=0,1,...,1,0              amplitude at each corner: as many as f, none\n"
    "                                negative, not all 0 (default 0 at both ends, 1\n"
    "                                between)\n"
    "  dt=      sample interval in s, read only when the first trace has none: its\n"
    "           dt/1000000 when its trid is 0 to 17 or 109, else its d1, is 0\n"
    "           (0.004 when dt= is not given either)\n"
    "  verbose=0  1: report the sample interval and the transform length on\n"
    "           standard error\n"
    "\n"
    "  Band pass f=f1,f2,f3,f4; band reject the same with amps=1,0,0,1; low cut\n"
    "  f=f1,f2 amps=0,1; high cut f=f1,f2 amps=1,0.\n"
    "  The response holds the first amp below the first corner and the last amp\n"
    "  above the last; between two corners it goes from one amp to the next over a\n"
    "  sin^2 taper, on the frequency bins of the transform (corner bin = f / df,\n"
    "  rounded, df = 1 / (L dt)), both corner bins included. Every trace is padded\n"
    "  with zeros to the transform length L, transformed, multiplied by the\n"
    "  response (zero phase), transformed back, and its first ns samples are kept.\n"
    "  Headers pass unchanged.\n"
    "  L is Seismic Unix's: the cheapest length of its prime-factor transform\n"
    "  between ns and 2 ns (70 for 64 samples, 80 for 75, 2016 for 2000), so the\n"
    "  filter's ringing wraps around both ends of a trace as there; the response is\n"
    "  built as there, in single precision.\n"
    "\n"
    "  Errors (message on standard error, exit status 1): an unknown parameter, a\n"
    "  malformed number, f negative or decreasing, amps of another count than f, a\n"
    "  negative amp, all amps 0, traces of 65521 samples or more (padded length\n"
    "  65535 or more), an empty input, a trace cut short or with another ns,\n"
    "  standard output on the file of the input (nothing written). A run stopped\n"
    "  by an error after some traces went out ends its output with one stray\n"
    "  byte, so that the next module of a pipe fails as well.\n";

constexpr double kPi = 3.14159265358979323846;

// The amplitude response on bins 0 .. L/2, times 1/L (the inverse transform is not
// normalised), in single precision: df = (1/L)/dt, each corner on bin round(f/df)
// (at most L/2); below the first corner the first amp, above the last the last; a
// rising or falling segment a sin^2 taper over its bins, both corners included; a
// flat segment from the bin after its first corner.
std::vector<float> response(const std::vector<double>& f, const std::vector<double>& a,
                            float dt, std::size_t L) {
    // The response covers only the L/2 + 1 bins of the real-to-complex transform; half is the
    // Nyquist bin.
    const std::size_t half = L / 2;
    const auto onfft = static_cast<float>(1.0 / static_cast<double>(L));
    // Example: L = 70 and dt = 0.004 give onfft = 1/70 and df = 1/(70 * 0.004), about 3.571 Hz.
    const float df = onfft / dt;
    std::vector<std::size_t> k(f.size());
    for (std::size_t j = 0; j < f.size(); ++j) {
        // Rounds f/df half up; with df = 3.571 Hz a corner of 20 Hz gives 5.6 + 0.5 = 6.1, so bin
        // 6.
        const double bin = static_cast<double>(sumod::singlePrecision(f[j]) / df) + 0.5;
        // A corner at or past Nyquist, and a NaN quotient, lands on bin half, so h is never
        // indexed past L/2.
        k[j] = !(bin < static_cast<double>(half)) ? half : static_cast<std::size_t>(bin);
    }
    std::vector<float> amp;
    for (double v : a) amp.push_back(sumod::singlePrecision(v));
    // Every bin starts at the last amp, which is what the bins above the last corner keep.
    std::vector<float> h(half + 1, amp.back());
    // Bins below the first corner, and the corner bin itself, take the first amp.
    for (std::size_t i = 0; i < k.front(); ++i) h[i] = amp.front();
    if (k.front() <= half) h[k.front()] = amp.front();
    constexpr float kHalfPi = 1.57079632679489661923f;
    for (std::size_t j = 0; j + 1 < f.size(); ++j) {
        const std::size_t k1 = k[j], k2 = k[j + 1];
        const float a1 = amp[j], a2 = amp[j + 1];
        // A flat segment leaves its first corner bin as the previous step set it and fills the
        // bins after it up to the second corner.
        if (a1 == a2) {
            for (std::size_t i = k1 + 1; i <= k2; ++i) h[i] = a1;
            continue;
        }
        // The sine argument runs over steps 1 .. k2 - k1 + 1 of k2 - k1 + 2, so the taper never
        // reaches either amp exactly. Example: a rise from 0 to 1 over bins 2 .. 4 gives about
        // 0.146, 0.5 and 0.854; equal corner bins give the midpoint 0.5.
        const float c = kHalfPi / static_cast<float>(k2 - k1 + 2);
        for (std::size_t i = k1; i <= k2; ++i) {
            if (a2 > a1) {
                // The angle is formed in float, the sine taken in double and rounded back, so the
                // response stays in single precision.
                const auto s = static_cast<float>(std::sin(double{c * static_cast<float>(i - k1 + 1)}));
                h[i] = a1 + (a2 - a1) * s * s;
            } else {
                const auto s = static_cast<float>(std::sin(double{c * static_cast<float>(k2 - i + 1)}));
                h[i] = a2 + (a1 - a2) * s * s;
            }
        }
    }
    // Folds the 1/L of the unnormalised inverse transform into the response, so each trace needs
    // just one multiplication per bin.
    for (float& v : h) v *= onfft;
    return h;
}

template <class T>
struct FftwFree {
    void operator()(T* p) const { fftwf_free(p); }
};
template <class T>
using FftwBuffer = std::unique_ptr<T, FftwFree<T>>;

int run(sumod::ModuleIo& io) {
    using sumod::ModuleError;
    const sumod::Params params(io);
    params.checkKnown({"f", "amps", "dt", "verbose"});
    std::vector<double> f = params.reals("f");
    std::vector<double> amps = params.reals("amps");
    // Read only when the first trace carries no sample interval of its own.
    const std::optional<double> dtParam = params.real("dt");
    const std::int64_t verbose = params.integer("verbose").value_or(0);
    if (verbose != 0 && verbose != 1)
        throw ModuleError("verbose=" + std::to_string(verbose) + " must be 0 or 1");
    if (dtParam && !(*dtParam > 0))
        throw ModuleError("dt=" + sumod::numberText(*dtParam) + " must be positive");

    sumod::TraceReader in(io.in);
    in.start();
    const std::size_t ns = static_cast<std::size_t>(in.ns());

    // The sample interval: the first trace's own, else dt=, else 4 ms.
    double dt = 0;
    {
        const unsigned char* h = in.firstHeader();
        // Byte 28 is the header's trid; it selects whether the interval comes from dt or from d1.
        const int trid = sumod::getI16(h + 28);
        const bool seismic = (trid >= 0 && trid <= 17) || trid == 109;
        if (seismic) {
            // The header dt is in microseconds.
            dt = sumod::getU16(h + sumod::kDtByte) / 1e6;
        } else {
            // Negative or non-finite d1 is rejected below; 0 falls through to dt= or the 4 ms
            // default.
            dt = sumod::getWord(h, sumod::headerWord("d1"));
            if (!(dt >= 0) || !std::isfinite(dt))
                throw ModuleError("d1 = " + sumod::numberText(dt) +
                                  " of the first trace is no sample interval");
        }
        // A header dt of 0 also reaches this step.
        if (dt == 0) dt = dtParam.value_or(0.004);
    }
    const float dtf = sumod::singlePrecision(dt);
    // A positive double interval can round to 0 in float, and the response divides by it.
    if (!(dtf > 0)) throw ModuleError("the sample interval " + sumod::numberText(dt) + " s is too small");
    // Kept in double only for the verbose report.
    const double nyquist = 0.5 / dt;

    // The default corners in single precision, as the response takes every corner.
    const float nyq = sumod::singlePrecision(0.5 / static_cast<double>(dtf));
    // With dt = 0.004 the default corners are 12.5, 18.75, 56.25 and 62.5 Hz.
    if (f.empty())
        for (double part : {0.10, 0.15, 0.45, 0.50}) f.push_back(sumod::singlePrecision(part * nyq));
    // The check covers the default corners as well as those given by f=.
    for (std::size_t j = 0; j < f.size(); ++j) {
        if (f[j] < 0) throw ModuleError("f=" + sumod::numberText(f[j]) + " is negative");
        if (j > 0 && f[j] < f[j - 1])
            throw ModuleError("f must not decrease: " + sumod::numberText(f[j - 1]) + " is followed by " +
                              sumod::numberText(f[j]));
    }
    // Default amps are 0 at both ends and 1 between; with a single corner both ends are the same
    // amp, so it is 0 and the check below fails.
    if (amps.empty()) {
        amps.assign(f.size(), 1.0);
        amps.front() = 0;
        amps.back() = 0;
    } else if (amps.size() != f.size()) {
        throw ModuleError("amps= has " + std::to_string(amps.size()) + " values, f= has " +
                          std::to_string(f.size()) + ": give one amp per frequency");
    }
    bool anyAmp = false;
    for (double a : amps) {
        if (a < 0) throw ModuleError("amps=" + sumod::numberText(a) + " is negative");
        anyAmp = anyAmp || a > 0;
    }
    if (!anyAmp) throw ModuleError("all amps are 0: the filter would remove everything");

    // The padded length grows with ns, so the limit test bounds every later buffer and the int
    // transform length.
    const std::size_t L = sumod::filterTransformLength(ns);
    if (L >= sumod::kFilterLengthLimit)
        throw ModuleError("padded nt=" + std::to_string(L) + " -- too big: traces of " +
                          std::to_string(ns) + " samples cannot be filtered (at most 65520)");
    const std::vector<float> H = response(f, amps, dtf, L);
    if (verbose) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "sufilter: dt = %g s, Nyquist = %g Hz, ns = %zu, transform length L = %zu\n", dt,
                      nyquist, ns, L);
        io.err.write(std::string_view(line));
    }

    // A real transform of length L has L/2 + 1 complex bins, the same count as the response.
    const std::size_t bins = L / 2 + 1;
    FftwBuffer<float> x(fftwf_alloc_real(L));
    FftwBuffer<fftwf_complex> X(fftwf_alloc_complex(bins));
    // The FFTW allocators return null on failure rather than throwing.
    if (!x || !X) throw std::bad_alloc();
    const int n = static_cast<int>(L);
    fftwf_plan forward = fftwf_plan_dft_r2c_1d(n, x.get(), X.get(), FFTW_ESTIMATE);
    fftwf_plan inverse = fftwf_plan_dft_c2r_1d(n, X.get(), x.get(), FFTW_ESTIMATE);
    if (!forward || !inverse) throw ModuleError("cannot plan a transform of length " + std::to_string(L));
    // Destroys both plans on every way out of run, the exceptions of the trace loop included.
    struct Plans {
        fftwf_plan a, b;
        ~Plans() {
            fftwf_destroy_plan(a);
            fftwf_destroy_plan(b);
        }
    } plans{forward, inverse};

    const std::size_t sampleBytes = 4 * ns;
    sumod::TraceWriter out(io.out);
    // Each output trace takes its sample bytes from this block before it is put.
    sumod::SampleBlock block(out, sampleBytes);
    float* xs = x.get();
    fftwf_complex* Xs = X.get();
    while (const unsigned char* t = in.next()) {
        // Only the first ns of the L reals hold the trace.
        sumod::loadSamples(t + sumod::kHeaderBytes, xs, ns);
        // The pad has to be cleared for each trace, since the inverse transform of the previous
        // trace left filtered samples there.
        std::fill(xs + ns, xs + L, 0.0f);
        fftwf_execute(forward);
        for (std::size_t i = 0; i < bins; ++i) {
            // Scaling real and imaginary parts by the same real factor leaves each bin's phase as
            // it was, which is what makes the filter zero phase.
            Xs[i][0] *= H[i];
            Xs[i][1] *= H[i];
        }
        fftwf_execute(inverse);
        unsigned char* samples = block.take();
        // Keeps the first ns samples; ringing past them within the L samples wraps onto the start
        // of the trace.
        sumod::storeSamples(xs, samples, ns);
        // The input header goes out with the filtered samples, unchanged.
        out.put(t, samples, sampleBytes);
    }
    out.finish();
    return 0;
}

}  // namespace

// The module runs as a program of its own through moduleMain.
int main(int argc, char** argv) {
    return sumod::moduleMain(sumod::ModuleInfo{"sufilter", kUsage, run}, argc, argv);
}
