// suresamp: resamples traces to another sample interval and count.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/Interpolation.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/Samples.h"
#include "sumodules/lib/SegyFormat.h"
#include "sumodules/lib/TraceStream.h"
#include "sumodules/modules/Modules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sumod {

namespace {

// Resamples every trace onto a new time grid with an 8-tap table interpolator. run checks the
// parameters, then reads the first trace to fix the input grid: dt and delrt for a seismic id, d1
// and f1 for any other. The output grid is the same for every trace, so each output sample's first
// input sample and coefficient row are computed once. Each trace is then loaded, filtered sample
// by sample, given a rewritten header, and handed to the writer through a SampleBlock.
const char* const kUsage =
    "suresamp - resample traces in time\n"
    "\n"
    "  suresamp <in.su >out.su [nt= dt= tmin=]\n"
    "\n"
    "  nt=         samples per output trace (default: ns of the first trace)\n"
    "  dt=         output sample interval in seconds (default: the first trace's)\n"
    "  tmin=       time of the first output sample in seconds (default: the first\n"
    "              trace's)\n"
    "\n"
    "  The first trace decides the input's sampling: for a seismic trace id (trid\n"
    "  0-17 or 109) its interval is dt/1e6 and its first time delrt/1000, for any\n"
    "  other id d1 and f1.\n"
    "  Output sample i is the input at tmin + i*dt, interpolated by 8 input samples\n"
    "  with the nearest of 513 coefficient sets between two input samples (the\n"
    "  least-squares best fit of the ideal interpolator up to 0.617 of Nyquist);\n"
    "  times, positions and sums in single precision; input outside the trace\n"
    "  counts as 0.\n"
    "  Each trace gets ns = nt; a seismic trace dt = dt in microseconds and, when\n"
    "  tmin= is given, delrt = tmin in ms; any other trace d1 = dt and, when tmin=\n"
    "  is given, f1 = tmin (its dt and delrt are kept).\n"
    "  Errors (message on standard error, exit status 1): nt outside 1-65535, dt not\n"
    "  positive (for a seismic trace at most 0.065535 s, 65535 us), a tmin beyond\n"
    "  delrt's 16 bits, an input interval of 0, an empty or cut input, standard\n"
    "  output on the file of the input (nothing written), an unknown parameter or a\n"
    "  malformed number.\n";

constexpr int kTaps = kInterpolationTaps;

int run(ModuleIo& io) {
    const Params params(io);
    params.checkKnown({"nt", "dt", "tmin"});
    const auto ntParam = params.integer("nt");
    const auto dtParam = params.real("dt");
    const auto tminParam = params.real("tmin");
    // ns is written back as a 16-bit word (putU16 below), so nt has to fit 1 to 65535.
    if (ntParam && (*ntParam < 1 || *ntParam > 65535))
        throw ModuleError("nt=" + std::to_string(*ntParam) + " must be 1 to 65535");
    // The test applies to the single-precision value that is actually used, so a tiny dt that
    // rounds to 0 or a huge one that becomes infinity is refused. The negated form also refuses
    // NaN.
    if (dtParam && !(singlePrecision(*dtParam) > 0 && std::isfinite(singlePrecision(*dtParam))))
        throw ModuleError("dt=" + numberText(*dtParam) + " must be positive");
    if (tminParam && !std::isfinite(singlePrecision(*tminParam)))
        throw ModuleError("tmin=" + numberText(*tminParam) + " is out of range");

    TraceReader in(io.in);
    TraceWriter out(io.out);
    // start must come before firstHeader and ns, which describe the first trace it reads.
    in.start();
    const unsigned char* first = in.firstHeader();
    const int ns = in.ns();
    const int trid = getI16(first + kTridByte);
    const bool seismic = (trid >= 0 && trid <= 17) || trid == 109;
    // dtUs is rounded with lround, so the bound sits half a microsecond above 65535: 0.065535 s
    // gives 65535 us, while 0.0655355 s would round to 65536 and not fit 16 bits.
    if (seismic && dtParam && !(*dtParam * 1e6 < 65535.5))
        throw ModuleError("dt=" + numberText(*dtParam) +
                          " must be positive and at most 0.065535 s (65535 us)");
    if (seismic && tminParam && std::fabs(*tminParam * 1000) > 32767)
        throw ModuleError("tmin=" + numberText(*tminParam) + " does not fit delrt (ms, 16 bits)");
    // A seismic dt is stored in microseconds and delrt in milliseconds. For example, dt=4000 and
    // delrt=-20 give dtIn 0.004 s and t0 -0.02 s.
    const float dtIn = seismic ? static_cast<float>(getU16(first + kDtByte) / 1e6)
                               : getF32(first + kD1Byte);
    const float t0 = seismic ? static_cast<float>(getI16(first + kDelrtByte) / 1000.0)
                             : getF32(first + kF1Byte);
    // A header interval of 0 leaves the input samples without positions, so no output sample could
    // be located.
    if (!(dtIn > 0) || !std::isfinite(dtIn) || !std::isfinite(t0))
        throw ModuleError(seismic ? std::string("the first trace has dt = 0: its samples have no times")
                                  : "the first trace (trid " + std::to_string(trid) + ") has d1 = " +
                                        numberText(dtIn) + ", f1 = " + numberText(t0) +
                                        ": its samples have no positions");
    const std::size_t nt = static_cast<std::size_t>(ntParam.value_or(ns));
    const float dt = dtParam ? singlePrecision(*dtParam) : dtIn;
    const float tmin = tminParam ? singlePrecision(*tminParam) : t0;
    // Only seismic headers use dtUs. It is computed once for all traces and is in range because of
    // the check above.
    const auto dtUs = static_cast<std::uint16_t>(std::lround(static_cast<double>(dt) * 1e6));

    // Where each output sample falls: its first input sample and table row.
    const InterpolationGrid grid(t0, dtIn);
    std::vector<std::int64_t> from(nt);
    std::vector<int> row(nt);
    for (std::size_t i = 0; i < nt; ++i) {
        // The output time is formed in single precision, as the usage text states. For example,
        // tmin 0.1 with dt 0.002 puts sample 5 at 0.11.
        const InterpolationGrid::Point p = grid.at(tmin + static_cast<float>(i) * dt);
        // A point whose 8 samples all lie outside the trace gives 0.
        from[i] = p.far || p.first <= -kTaps || p.first >= ns ? std::int64_t{-kTaps} : p.first;
        row[i] = p.row;
    }

    const InterpolationRow* table = &interpolationRow(0);  // rows 0 .. 512 in a row
    std::vector<float> x(static_cast<std::size_t>(ns)), y(nt);
    // The second argument is the number of output traces that fit in 256 KiB, with a minimum of 1.
    // For example, nt=1000 means 4000 bytes per trace and 65 traces.
    SampleBlock block(out, 4 * nt, std::max<std::size_t>(1, (256u << 10) / (4 * nt)));
    unsigned char h[kHeaderBytes];
    while (const unsigned char* trace = in.next()) {
        loadSamples(trace + kHeaderBytes, x.data(), x.size());
        for (std::size_t i = 0; i < nt; ++i) {
            const InterpolationRow& c = table[row[i]];
            const std::int64_t k = from[i];
            float sum = 0;
            // The fast path runs only when all 8 taps fall inside the trace. Otherwise each tap is
            // checked and taps outside the trace count as 0.
            if (k >= 0 && k + kTaps <= ns) {
                const float* xk = x.data() + k;
                for (int m = 0; m < kTaps; ++m) sum += xk[m] * c[m];
            } else {
                for (int m = 0; m < kTaps; ++m) {
                    const std::int64_t j = k + m;
                    if (j >= 0 && j < ns) sum += x[static_cast<std::size_t>(j)] * c[m];
                }
            }
            y[i] = sum;
        }
        // Only ns, dt or d1, and (with tmin=) delrt or f1 are rewritten; every other header word
        // is copied from the input trace.
        std::memcpy(h, trace, kHeaderBytes);
        putU16(h + kNsByte, static_cast<std::uint16_t>(nt));
        if (seismic) {
            putU16(h + kDtByte, dtUs);
            if (tminParam)
                putI16(h + kDelrtByte, static_cast<std::int16_t>(std::lround(*tminParam * 1000)));
        } else {
            putF32(h + kD1Byte, dt);
            if (tminParam) putF32(h + kF1Byte, tmin);
        }
        // block.take supplies this trace's sample bytes, which out.put receives together with the
        // header.
        unsigned char* samples = block.take();
        storeSamples(y.data(), samples, nt);
        out.put(h, samples, 4 * nt);
    }
    out.finish();
    return 0;
}

}  // namespace

// This entry pairs the module name with its usage text and run.
const ModuleInfo kSuresamp{"suresamp", kUsage, run};

}  // namespace sumod
