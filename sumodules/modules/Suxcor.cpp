// suxcor: cross-correlates every trace with the first trace of another file.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/TraceStream.h"
#include "sumodules/modules/Modules.h"

#include <algorithm>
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
    "  Samples outside a trace count as 0.\n"
    "  Errors (message on standard error, exit status 1): no sufile=, panel=1, an\n"
    "  output longer than 65535 samples, an empty or cut input or filter file, an\n"
    "  unknown parameter or a malformed number.\n";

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

    std::vector<double> filter;
    {
        const std::unique_ptr<InStream> file = io.files.openRead(*sufile, "sufile=" + *sufile);
        TraceReader reader(*file);
        try {
            const unsigned char* t = reader.next();
            std::vector<float> f(static_cast<std::size_t>(reader.ns()));
            std::memcpy(f.data(), t + kHeaderBytes, 4 * f.size());
            filter.assign(f.begin(), f.end());
        } catch (const ModuleError& e) {
            throw ModuleError("sufile=" + *sufile + ": " + e.what());
        }
    }

    TraceReader in(io.in);
    TraceWriter out(io.out);
    in.start();
    const std::size_t nf = filter.size(), nt = static_cast<std::size_t>(in.ns());
    const std::size_t full = nt + nf - 1;
    const std::size_t nOut = vibroseis ? static_cast<std::size_t>(*vibroseis) : full;
    if (nOut > 65535)
        throw ModuleError("the correlation has " + std::to_string(nOut) +
                          " samples; an SU trace holds at most 65535 (give vibroseis=)");

    std::vector<double> x(nt), acc(nOut);
    std::vector<float> xs(nt), y(nOut);
    unsigned char h[kHeaderBytes];
    while (const unsigned char* t = in.next()) {
        std::memcpy(xs.data(), t + kHeaderBytes, 4 * nt);
        std::copy(xs.begin(), xs.end(), x.begin());
        // out[k] = sum_j a[j] b[j + k - na + 1]; lag l = k - (na - 1).
        const std::vector<double>& a = filterFirst ? filter : x;
        const std::vector<double>& b = filterFirst ? x : filter;
        const std::size_t na = a.size(), nb = b.size();
        const std::size_t lag0 = vibroseis ? na - 1 : 0;  // output sample 0 is k = lag0
        std::fill(acc.begin(), acc.end(), 0.0);
        for (std::size_t j = 0; j < na; ++j) {
            // b[i] lands on k = i + na - 1 - j, that is output index i + na - 1 - j - lag0.
            const std::int64_t offset = static_cast<std::int64_t>(na - 1 - j) -
                                        static_cast<std::int64_t>(lag0);
            const std::int64_t from = std::max<std::int64_t>(0, -offset);
            const std::int64_t to = std::min<std::int64_t>(static_cast<std::int64_t>(nb),
                                                           static_cast<std::int64_t>(nOut) - offset);
            const double aj = a[j];
            double* o = acc.data();
            const double* bi = b.data();
            for (std::int64_t i = from; i < to; ++i) o[i + offset] += aj * bi[i];
        }
        std::copy(acc.begin(), acc.end(), y.begin());
        std::memcpy(h, t, kHeaderBytes);
        putU16(h + kNsByte, static_cast<std::uint16_t>(nOut));
        if (vibroseis) putI16(h + kDelrtByte, 0);
        out.put(h, reinterpret_cast<const unsigned char*>(y.data()), 4 * nOut);
        out.flush();  // y is reused for the next trace
    }
    out.finish();
    return 0;
}

}  // namespace

const ModuleInfo kSuxcor{"suxcor", kUsage, run};

}  // namespace sumod
