// suxcor: cross-correlates every trace with the first trace of another file.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/Samples.h"
#include "sumodules/lib/TraceStream.h"
#include "sumodules/modules/Modules.h"

#include <fftw3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace sumod {

namespace {

const char* const kUsage =
    "suxcor - correlate traces with a filter trace\n"
    "\n"
    "  suxcor <in.su >out.su sufile=filter.su [first=1 vibroseis= panel=0]\n"
    "\n"
    "  sufile=     SU file whose first trace is the filter f (nf samples); required\n"
    "  first=1     1: out[k] = sum over j of f[j] * x[j + k - nf + 1]; 0: the same\n"
    "              with f and the input trace x (nt samples) swapped; k = 0 ..\n"
    "              nt + nf - 2, so lag 0 is output sample nf - 1 (nt - 1 with first=0)\n"
    "  vibroseis=  N: only lags 0 .. N-1 (from the sample of lag 0 on), delrt = 0\n"
    "  panel=0     1 (a panel of filter traces) is not supported\n"
    "\n"
    "  Each output trace keeps its input header, with ns = the output length.\n"
    "  Samples outside a trace count as 0. Sums in double precision, directly or,\n"
    "  where that is cheaper (long traces and filters), through a transform.\n"
    "  sufile= is read through as any SU input: every trace whole, of one ns,\n"
    "  little-endian.\n"
    "  Errors (message on standard error, exit status 1): no sufile=, panel=1, an\n"
    "  output longer than 65535 samples, an empty, cut, big-endian or unequal input\n"
    "  or filter file, standard output on the file of the input or of sufile=\n"
    "  (nothing written), an unknown parameter or a malformed number.\n";

// The smallest length >= n whose only prime factors are 2, 3, 5 and 7.
std::size_t fastLength(std::size_t n) {
    for (std::size_t m = std::max<std::size_t>(n, 1);; ++m) {
        std::size_t r = m;
        for (std::size_t p : {2, 3, 5, 7})
            while (r % p == 0) r /= p;
        if (r == 1) return m;
    }
}

template <class T>
struct FftwFree {
    void operator()(T* p) const { fftw_free(p); }
};
template <class T>
using FftwBuffer = std::unique_ptr<T, FftwFree<T>>;

// c[l] = sum over j of f[j] * x[j + l] for every lag l of -(nf - 1) .. nx - 1, through
// a transform of length L >= nf + nx - 1 (no lag wraps onto another): the spectrum of
// the filter is kept, each trace costs one transform forth and one back.
class FftCorrelator {
public:
    FftCorrelator(const std::vector<double>& f, std::size_t nx)
        : L_(fastLength(f.size() + nx - 1)), bins_(L_ / 2 + 1),
          x_(fftw_alloc_real(L_)), X_(fftw_alloc_complex(bins_)), F_(bins_) {
        if (!x_ || !X_) throw std::bad_alloc();
        const int n = static_cast<int>(L_);
        forward_ = fftw_plan_dft_r2c_1d(n, x_.get(), X_.get(), FFTW_ESTIMATE);
        inverse_ = fftw_plan_dft_c2r_1d(n, X_.get(), x_.get(), FFTW_ESTIMATE);
        if (!forward_ || !inverse_) {
            if (forward_) fftw_destroy_plan(forward_);
            if (inverse_) fftw_destroy_plan(inverse_);
            throw ModuleError("cannot plan a transform of length " + std::to_string(L_));
        }
        // The filter's spectrum, conjugated and scaled by 1/L (the inverse transform
        // is not normalised).
        std::fill(x_.get(), x_.get() + L_, 0.0);
        std::copy(f.begin(), f.end(), x_.get());
        fftw_execute(forward_);
        const double scale = 1.0 / static_cast<double>(L_);
        for (std::size_t i = 0; i < bins_; ++i)
            F_[i] = {X_.get()[i][0] * scale, -X_.get()[i][1] * scale};
    }
    ~FftCorrelator() {
        if (forward_) fftw_destroy_plan(forward_);
        if (inverse_) fftw_destroy_plan(inverse_);
    }
    FftCorrelator(const FftCorrelator&) = delete;
    FftCorrelator& operator=(const FftCorrelator&) = delete;

    // Correlates the trace xs (nx samples); lag(l) reads the result.
    void run(const float* xs, std::size_t nx) {
        double* x = x_.get();
        std::copy(xs, xs + nx, x);
        std::fill(x + nx, x + L_, 0.0);
        fftw_execute(forward_);
        fftw_complex* X = X_.get();
        for (std::size_t i = 0; i < bins_; ++i) {
            const double re = X[i][0], im = X[i][1];
            X[i][0] = re * F_[i][0] - im * F_[i][1];
            X[i][1] = re * F_[i][1] + im * F_[i][0];
        }
        fftw_execute(inverse_);
    }
    // Lags from -(nf - 1) to nx - 1 only.
    double lag(std::int64_t l) const {
        return x_.get()[l >= 0 ? static_cast<std::size_t>(l)
                               : L_ - static_cast<std::size_t>(-l)];
    }
    std::size_t length() const { return L_; }

private:
    std::size_t L_, bins_;
    FftwBuffer<double> x_;
    FftwBuffer<fftw_complex> X_;
    std::vector<std::array<double, 2>> F_;
    fftw_plan forward_ = nullptr, inverse_ = nullptr;
};

// Multiply-adds of the direct sum per output trace, and the work of the transforms
// (two of length L and the product), in about the same unit: the transform is
// chosen where it is cheaper.
bool transformIsCheaper(std::size_t na, std::size_t nb, std::size_t nOut, std::size_t lag0) {
    // Output samples the direct sum fills, each from up to min(na, nb) products.
    const std::size_t lags = std::min(nOut, na + nb - 1 - std::min(lag0, na + nb - 1));
    const double direct = static_cast<double>(std::min(na, nb)) * static_cast<double>(lags);
    const double L = static_cast<double>(fastLength(na + nb - 1));
    return direct > 6.0 * L * std::log2(std::max(L, 2.0)) + 64;
}

// The filter: the first trace of an SU file, which is read through as any SU input
// (every trace whole, of one ns, little-endian).
std::vector<double> readFilter(ModuleIo& io, const std::string& path) {
    const std::unique_ptr<InStream> file = io.files.openRead(path, "sufile=" + path);
    TraceReader reader(*file, "sufile=" + path);
    const unsigned char* t = reader.next();
    std::vector<float> f(static_cast<std::size_t>(reader.ns()));
    std::memcpy(f.data(), t + kHeaderBytes, 4 * f.size());
    while (reader.next()) {
    }
    return std::vector<double>(f.begin(), f.end());
}

int run(ModuleIo& io) {
    const Params params(io);
    params.checkKnown({"sufile", "first", "vibroseis", "panel"});
    const auto sufile = params.text("sufile");
    if (!sufile) throw ModuleError("sufile= is missing: name the SU file of the filter trace");
    if (params.integer("panel").value_or(0) != 0)
        throw ModuleError("panel=1 is not supported: the filter is the first trace of sufile=");
    const bool filterFirst = params.integer("first").value_or(1) != 0;
    const auto vibroseis = params.integer("vibroseis");
    if (vibroseis && (*vibroseis < 1 || *vibroseis > 65535))
        throw ModuleError("vibroseis=" + std::to_string(*vibroseis) + " must be 1 to 65535");

    const std::vector<double> filter = readFilter(io, *sufile);

    TraceReader in(io.in);
    TraceWriter out(io.out);
    in.start();
    const std::size_t nf = filter.size(), nt = static_cast<std::size_t>(in.ns());
    const std::size_t full = nt + nf - 1;
    const std::size_t nOut = vibroseis ? static_cast<std::size_t>(*vibroseis) : full;
    if (nOut > 65535)
        throw ModuleError("the correlation has " + std::to_string(nOut) +
                          " samples; an SU trace holds at most 65535 (give vibroseis=)");

    // out[k] = sum_j a[j] b[j + k - na + 1]: lag l = k - (na - 1) of the correlation
    // of a with b. With first=1 a is the filter, with first=0 the trace; the
    // correlation of the trace with the filter is that of the filter with the trace,
    // lags reversed.
    const std::size_t na = filterFirst ? nf : nt, nb = filterFirst ? nt : nf;
    const std::size_t lag0 = vibroseis ? na - 1 : 0;  // output sample 0 is k = lag0
    std::unique_ptr<FftCorrelator> fft;
    if (transformIsCheaper(na, nb, nOut, lag0)) fft = std::make_unique<FftCorrelator>(filter, nt);

    std::vector<double> x(nt), acc(nOut);
    std::vector<float> xs(nt), y(nOut);
    SampleBlock block(out, 4 * nOut, std::max<std::size_t>(1, (256u << 10) / (4 * nOut)));
    unsigned char h[kHeaderBytes];
    while (const unsigned char* t = in.next()) {
        std::memcpy(xs.data(), t + kHeaderBytes, 4 * nt);
        if (fft) {
            fft->run(xs.data(), nt);
            // Lag l of a with b; f with x is computed, x with f is its lag -l.
            const std::int64_t lo = -static_cast<std::int64_t>(na - 1);
            const std::int64_t hi = static_cast<std::int64_t>(nb) - 1;
            for (std::size_t o = 0; o < nOut; ++o) {
                const std::int64_t l = static_cast<std::int64_t>(o + lag0) -
                                       static_cast<std::int64_t>(na - 1);
                y[o] = l < lo || l > hi ? 0.0f
                                        : static_cast<float>(fft->lag(filterFirst ? l : -l));
            }
        } else {
            std::copy(xs.begin(), xs.end(), x.begin());
            const std::vector<double>& a = filterFirst ? filter : x;
            const std::vector<double>& b = filterFirst ? x : filter;
            std::fill(acc.begin(), acc.end(), 0.0);
            for (std::size_t j = 0; j < na; ++j) {
                // b[i] lands on k = i + na - 1 - j, that is output index i + na - 1 - j - lag0.
                const std::int64_t offset = static_cast<std::int64_t>(na - 1 - j) -
                                            static_cast<std::int64_t>(lag0);
                const std::int64_t from = std::max<std::int64_t>(0, -offset);
                const std::int64_t to = std::min<std::int64_t>(
                    static_cast<std::int64_t>(nb), static_cast<std::int64_t>(nOut) - offset);
                const double aj = a[j];
                double* o = acc.data();
                const double* bi = b.data();
                for (std::int64_t i = from; i < to; ++i) o[i + offset] += aj * bi[i];
            }
            std::copy(acc.begin(), acc.end(), y.begin());
        }
        std::memcpy(h, t, kHeaderBytes);
        putU16(h + kNsByte, static_cast<std::uint16_t>(nOut));
        if (vibroseis) putI16(h + kDelrtByte, 0);
        unsigned char* samples = block.take();
        storeSamples(y.data(), samples, nOut);
        out.put(h, samples, 4 * nOut);
    }
    out.finish();
    return 0;
}

}  // namespace

const ModuleInfo kSuxcor{"suxcor", kUsage, run};

}  // namespace sumod
