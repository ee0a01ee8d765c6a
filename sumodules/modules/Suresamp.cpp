// suresamp: resamples traces to another sample interval and count.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/TraceStream.h"
#include "sumodules/modules/Modules.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace sumod {

namespace {

const char* const kUsage =
    "suresamp - resample traces in time\n"
    "\n"
    "  suresamp <in.su >out.su [nt= dt= tmin=]\n"
    "\n"
    "  nt=         samples per output trace (default: ns of the first trace)\n"
    "  dt=         output sample interval in seconds (default: the first trace's)\n"
    "  tmin=       time of the first output sample in seconds (default: the first\n"
    "              trace's delrt)\n"
    "\n"
    "  Output sample i is the input at tmin + i*dt (computed in single precision),\n"
    "  interpolated by an 8-point least-squares sinc at the nearest of\n"
    "  513 shifts between two input samples; input outside the trace counts as 0.\n"
    "  Each trace gets ns = nt and dt = dt in microseconds; delrt = tmin in ms only\n"
    "  when tmin= is given.\n"
    "  Errors (message on standard error, exit status 1): nt outside 1-65535, dt not\n"
    "  positive or above 65535 us, an input dt of 0, an empty or cut input, an\n"
    "  unknown parameter or a malformed number.\n";

constexpr int kTaps = 8;
constexpr int kShifts = 512;  // table rows 0..512

// Interpolation coefficients for a point `shift`/512 of the way from sample 3 to
// sample 4 of 8: the least-squares fit, over frequencies up to kBand of Nyquist, of
// a delay by that much with 8 taps (errors about 2e-4 of the amplitude up to 0.4 of
// Nyquist).
class SincTable {
public:
    SincTable() {
        for (int k = 0; k <= kShifts; ++k) rows_[k] = solve(static_cast<double>(k) / kShifts);
        rows_[0] = {0, 0, 0, 1, 0, 0, 0, 0};
        rows_[kShifts] = {0, 0, 0, 0, 1, 0, 0, 0};
    }
    const std::array<float, kTaps>& row(int k) const { return rows_[k]; }

private:
    static constexpr double kBand = 0.5;

    // ∫_{-W}^{W} cos(w d) dw / 2
    static double integral(double d) {
        const double w = kBand * std::numbers::pi;
        return std::fabs(d) < 1e-12 ? w : std::sin(w * d) / d;
    }

    static std::array<float, kTaps> solve(double f) {
        double a[kTaps][kTaps + 1];
        for (int m = 0; m < kTaps; ++m) {
            for (int n = 0; n < kTaps; ++n) a[m][n] = integral(m - n);
            a[m][kTaps] = integral(f - (m - 3));
        }
        for (int c = 0; c < kTaps; ++c) {  // the matrix is positive definite: no pivoting
            for (int r = c + 1; r < kTaps; ++r) {
                const double q = a[r][c] / a[c][c];
                for (int k = c; k <= kTaps; ++k) a[r][k] -= q * a[c][k];
            }
        }
        std::array<double, kTaps> x{};
        for (int r = kTaps - 1; r >= 0; --r) {
            double s = a[r][kTaps];
            for (int k = r + 1; k < kTaps; ++k) s -= a[r][k] * x[k];
            x[r] = s / a[r][r];
        }
        std::array<float, kTaps> out{};
        for (int m = 0; m < kTaps; ++m) out[m] = static_cast<float>(x[m]);
        return out;
    }

    std::array<std::array<float, kTaps>, kShifts + 1> rows_;
};

const SincTable& sincTable() {
    static const SincTable table;
    return table;
}

int run(ModuleIo& io) {
    const Params params(io);
    params.checkKnown({"nt", "dt", "tmin"});
    const auto ntParam = params.integer("nt");
    const auto dtParam = params.real("dt");
    const auto tminParam = params.real("tmin");
    if (ntParam && (*ntParam < 1 || *ntParam > 65535))
        throw ModuleError("nt=" + std::to_string(*ntParam) + " must be 1 to 65535");
    if (dtParam && !(*dtParam > 0 && *dtParam * 1e6 < 65535.5))
        throw ModuleError("dt=" + numberText(*dtParam) +
                          " must be positive and at most 0.065535 s (65535 us)");
    if (tminParam && std::fabs(*tminParam * 1000) > 32767)
        throw ModuleError("tmin=" + numberText(*tminParam) + " does not fit delrt (ms, 16 bits)");

    TraceReader in(io.in);
    TraceWriter out(io.out);
    in.start();
    const unsigned char* first = in.firstHeader();
    const int ns = in.ns();
    const float dtIn = static_cast<float>(getU16(first + kDtByte) / 1e6);
    const float t0 = static_cast<float>(getI16(first + kDelrtByte) / 1000.0);
    if (!(dtIn > 0)) throw ModuleError("the first trace has dt = 0: its samples have no times");
    const std::size_t nt = static_cast<std::size_t>(ntParam.value_or(ns));
    const float dt = dtParam ? static_cast<float>(*dtParam) : dtIn;
    const float tmin = tminParam ? static_cast<float>(*tminParam) : t0;
    const auto dtUs = static_cast<std::uint16_t>(std::lround(static_cast<double>(dt) * 1e6));

    // Where each output sample falls: the input sample before it and the shift.
    std::vector<std::int64_t> base(nt);
    std::vector<int> shift(nt);
    for (std::size_t i = 0; i < nt; ++i) {
        const float t = tmin + static_cast<float>(i) * dt;
        const double x = static_cast<double>((t - t0) / dtIn);
        const double whole = std::floor(x);
        int k = static_cast<int>(std::lround((x - whole) * kShifts));
        base[i] = std::isfinite(x) && std::fabs(x) < 1e15 ? static_cast<std::int64_t>(whole)
                                                           : -(std::int64_t{1} << 40);
        if (k == kShifts) {
            ++base[i];
            k = 0;
        }
        shift[i] = k;
    }

    const SincTable& table = sincTable();
    std::vector<float> x(static_cast<std::size_t>(ns)), y(nt);
    unsigned char h[kHeaderBytes];
    while (const unsigned char* trace = in.next()) {
        std::memcpy(x.data(), trace + kHeaderBytes, x.size() * 4);
        for (std::size_t i = 0; i < nt; ++i) {
            const auto& c = table.row(shift[i]);
            const std::int64_t from = base[i] - 3;
            float s = 0;
            if (from >= 0 && from + kTaps <= ns) {
                for (int m = 0; m < kTaps; ++m) s += c[m] * x[static_cast<std::size_t>(from + m)];
            } else {
                for (int m = 0; m < kTaps; ++m) {
                    const std::int64_t j = from + m;
                    if (j >= 0 && j < ns) s += c[m] * x[static_cast<std::size_t>(j)];
                }
            }
            y[i] = s;
        }
        std::memcpy(h, trace, kHeaderBytes);
        putU16(h + kNsByte, static_cast<std::uint16_t>(nt));
        putU16(h + kDtByte, dtUs);
        if (tminParam)
            putI16(h + kDelrtByte, static_cast<std::int16_t>(std::lround(*tminParam * 1000)));
        out.put(h, reinterpret_cast<const unsigned char*>(y.data()), 4 * nt);
        out.flush();  // y is reused for the next trace
    }
    out.finish();
    return 0;
}

}  // namespace

const ModuleInfo kSuresamp{"suresamp", kUsage, run};

}  // namespace sumod
