// suwind: passes the traces whose key word lies in a window, and cuts every passed
// trace to a time window.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/TraceStream.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kUsage =
    "suwind - window traces by a header word, and in time\n"
    "\n"
    "  suwind <in.su >out.su [key=tracl min= max= ...] [tmin= tmax= ...]\n"
    "\n"
    "  Trace selection:\n"
    "  key=tracl   header word to window on\n"
    "  min=, max=  smallest and largest value passed, inclusive (default: no limit)\n"
    "  abs=0       1: use the absolute value of the key\n"
    "  j=1, s=0    pass only keys with (key - s) mod j = 0\n"
    "  skip=0      leave out the first skip traces of the input\n"
    "  count=      stop after count passed traces\n"
    "  reject=     comma list of key values to drop\n"
    "  accept=     comma list of key values to pass even when otherwise dropped\n"
    "              (count still stops the run)\n"
    "  ordered=0   1: keys ascend, stop past max; -1: keys descend, stop past min\n"
    "  verbose=0   1: report the counts on standard error\n"
    "\n"
    "  Time gating (default: the whole trace, headers untouched):\n"
    "  dt=         sample interval in seconds (default: dt of the first trace / 1e6)\n"
    "  f1=         time of the first sample in s (default: delrt of the first trace/1000)\n"
    "  tmin=, tmax=    first and last time passed, to the nearest sample\n"
    "  itmin=, itmax=  first and last sample passed (0 = first sample)\n"
    "  nt=         number of samples passed\n"
    "  itmin beats tmin; itmax beats tmax beats nt. itmin < 0 or itmin > itmax is an\n"
    "  error. Samples past the end of a trace are zero. A gated trace gets ns = nt,\n"
    "  ntr = 0 and, when itmin > 0, delrt = round(itmin*dt[us]*0.001 + delrt).\n"
    "\n"
    "  Errors (message on standard error, exit status 1): an unknown key or\n"
    "  parameter, a malformed number, an impossible window, an empty input, a\n"
    "  trace cut short. A run stopped by an error after some traces went out ends\n"
    "  its output with one stray byte, so that the next module of a pipe fails too.\n";

// Sample indices beyond this are refused before any arithmetic on them.
constexpr std::int64_t kSampleLimit = 2147483647;

bool listed(const std::vector<double>& list, double v) {
    for (double x : list)
        if (x == v) return true;
    return false;
}

int run(int argc, char** argv) {
    sumod::Params params(argc, argv);
    params.checkKnown({"key", "min", "max", "abs", "j", "s", "skip", "count", "reject",
                       "accept", "ordered", "verbose", "dt", "f1", "tmin", "tmax", "itmin",
                       "itmax", "nt"});

    const sumod::HeaderWord& key = sumod::headerWord(params.text("key").value_or("tracl"));
    const double minV = params.real("min").value_or(-std::numeric_limits<double>::infinity());
    const double maxV = params.real("max").value_or(std::numeric_limits<double>::infinity());
    const std::int64_t absFlag = params.integer("abs").value_or(0);
    const std::int64_t j = params.integer("j").value_or(1);
    const std::int64_t s = params.integer("s").value_or(0);
    const std::int64_t skip = params.integer("skip").value_or(0);
    const std::optional<std::int64_t> count = params.integer("count");
    const std::vector<double> reject = params.reals("reject");
    const std::vector<double> accept = params.reals("accept");
    const std::int64_t ordered = params.integer("ordered").value_or(0);
    const std::int64_t verbose = params.integer("verbose").value_or(0);
    const std::optional<double> dtParam = params.real("dt");
    const std::optional<double> f1Param = params.real("f1");
    const std::optional<double> tmin = params.real("tmin");
    const std::optional<double> tmax = params.real("tmax");
    const std::optional<std::int64_t> itminParam = params.integer("itmin");
    const std::optional<std::int64_t> itmaxParam = params.integer("itmax");
    const std::optional<std::int64_t> ntParam = params.integer("nt");

    using sumod::ModuleError;
    auto flag = [](const char* name, std::int64_t v) {
        if (v != 0 && v != 1)
            throw ModuleError(std::string(name) + "=" + std::to_string(v) + " must be 0 or 1");
    };
    flag("abs", absFlag);
    flag("verbose", verbose);
    if (j < 1) throw ModuleError("j=" + std::to_string(j) + " must be at least 1");
    if (skip < 0) throw ModuleError("skip=" + std::to_string(skip) + " is negative");
    if (count && *count < 1)
        throw ModuleError("count=" + std::to_string(*count) + " must be at least 1");
    if (ordered < -1 || ordered > 1)
        throw ModuleError("ordered=" + std::to_string(ordered) + " must be -1, 0 or 1");
    if (minV > maxV)
        throw ModuleError("min=" + sumod::numberText(minV) + " is larger than max=" +
                          sumod::numberText(maxV));
    if (ntParam && *ntParam < 1)
        throw ModuleError("nt=" + std::to_string(*ntParam) + " must be at least 1");
    for (const auto& [name, v] : {std::pair{"itmin", itminParam}, std::pair{"itmax", itmaxParam},
                                  std::pair{"nt", ntParam}})
        if (v && std::llabs(*v) > kSampleLimit)
            throw ModuleError(std::string(name) + "=" + std::to_string(*v) + " is out of range");
    if (dtParam && *dtParam <= 0)
        throw ModuleError("dt=" + sumod::numberText(*dtParam) + " must be positive");

    const bool gate = tmin || tmax || itminParam || itmaxParam || ntParam;

    sumod::TraceReader in;
    sumod::TraceWriter out;
    in.start();
    const int nsIn = in.ns();

    // The time gate, from the first trace.
    std::int64_t itmin = 0, itmax = nsIn - 1;
    double dtSeconds = 0;
    if (gate) {
        const unsigned char* h = in.firstHeader();
        dtSeconds = dtParam ? *dtParam : sumod::getU16(h + sumod::kDtByte) / 1e6;
        const double f1 = f1Param ? *f1Param : sumod::getI16(h + sumod::kDelrtByte) / 1000.0;
        auto sampleOf = [&](const char* name, double t) {
            if (dtSeconds <= 0)
                throw ModuleError(std::string(name) +
                                  "= needs the sample interval, but dt is 0 in the first "
                                  "trace header (give dt= in seconds)");
            const double x = std::round((t - f1) / dtSeconds);
            if (std::fabs(x) > kSampleLimit)
                throw ModuleError(std::string(name) + "=" + sumod::numberText(t) + " is out of range");
            return static_cast<std::int64_t>(x);
        };
        if (itminParam) itmin = *itminParam;
        else if (tmin) itmin = sampleOf("tmin", *tmin);
        if (itmaxParam) itmax = *itmaxParam;
        else if (tmax) itmax = sampleOf("tmax", *tmax);
        else if (ntParam) itmax = itmin + *ntParam - 1;
        if (itmin < 0)
            throw ModuleError("itmin=" + std::to_string(itmin) +
                              " is before the first sample (itmin must be 0 or more)");
        if (itmin > itmax)
            throw ModuleError("itmin=" + std::to_string(itmin) + " is past itmax=" +
                              std::to_string(itmax));
        if (itmax - itmin + 1 > 65535)
            throw ModuleError("the time window holds " + std::to_string(itmax - itmin + 1) +
                              " samples; ns is at most 65535");
    }
    const std::int64_t ntOut = itmax - itmin + 1;
    const std::int64_t kept = std::min<std::int64_t>(ntOut, std::max<std::int64_t>(0, nsIn - itmin));

    in.setRefillHook([&] { out.flush(); });
    unsigned char h[sumod::kHeaderBytes];
    std::int64_t passed = 0, seen = 0;
    while (const unsigned char* t = in.next()) {
        if (seen++ < skip) continue;
        double v = sumod::getWord(t, key);
        if (absFlag) v = std::fabs(v);
        if (ordered == 1 && v > maxV) break;
        if (ordered == -1 && v < minV) break;
        const bool inWindow = v >= minV && v <= maxV && std::fmod(v - double(s), double(j)) == 0 &&
                              !listed(reject, v);
        if (!inWindow && !listed(accept, v)) continue;

        const unsigned char* samples = t + sumod::kHeaderBytes;
        if (!gate) {
            out.putWhole(t, in.traceBytes());
        } else {
            std::memcpy(h, t, sumod::kHeaderBytes);
            sumod::putU16(h + sumod::kNsByte, static_cast<std::uint16_t>(ntOut));
            sumod::putI32(h + sumod::kNtrByte, 0);
            if (itmin > 0) {
                const double delrt = std::round(double(itmin) * dtSeconds * 1e6 * 0.001 +
                                                sumod::getI16(t + sumod::kDelrtByte));
                if (delrt < -32768 || delrt > 32767)
                    throw ModuleError("trace " + std::to_string(seen) + ": the new delrt " +
                                      sumod::numberText(delrt) + " does not fit 16 bits");
                sumod::putI16(h + sumod::kDelrtByte, static_cast<std::int16_t>(delrt));
            }
            out.put(h, kept > 0 ? samples + 4 * itmin : samples, 4 * static_cast<std::size_t>(kept),
                    4 * static_cast<std::size_t>(ntOut - kept));
        }
        ++passed;
        if (count && passed >= *count) break;
    }
    out.finish();
    if (verbose)
        std::fprintf(stderr, "suwind: %lld of %lld traces read passed\n",
                     static_cast<long long>(passed), static_cast<long long>(seen));
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return sumod::runModule("suwind", kUsage, argc, argv, run); }
