// suwind: passes the traces whose key word lies in a window, and cuts every passed
// trace to a time window.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/SegyFormat.h"
#include "sumodules/lib/TraceStream.h"
#include "sumodules/modules/Modules.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sumod {

namespace {

// Selects traces by a header-key window and optionally gates them in time. run parses and checks
// every parameter, then streams the traces. skip drops the leading traces, and the first trace
// after them fixes a Gate (sample range and seismic flag) through gateOf. Each trace's key is
// reduced to an integer by rawKey and, with abs=, absKey, then tested against min and max, j and
// s, reject and accept. A passed trace goes out whole, or with a rewritten header and its sample
// window padded with zeros. ordered and count can end the loop early, and a skip that leaves no
// trace is reported afterwards.
const char* const kUsage =
    "suwind - window traces by a header word, and in time\n"
    "\n"
    "  suwind <in.su >out.su [key=tracl min= max= ...] [tmin= tmax= ...]\n"
    "\n"
    "  Trace selection:\n"
    "  key=tracl   header word to window on\n"
    "  min=, max=  smallest and largest value passed, inclusive (default: no limit);\n"
    "              whole numbers (min=1.5 is 1). A float key (d1, f1 ...) is cut\n"
    "              toward zero first (key=d1 min=0 max=1 passes -1 < d1 < 2).\n"
    "              min larger than max passes no trace.\n"
    "  abs=0       not 0: window on the absolute value of the key, in the key's own\n"
    "              integer width (a 16-bit -32768 stays -32768)\n"
    "  j=1, s=0    pass only keys with (key - s) mod j = 0\n"
    "  skip=0      leave out the first skip traces of the input\n"
    "  count=0     stop after count passed traces (0: no limit)\n"
    "  reject=     comma list of key values to drop (the key as stored, also with abs;\n"
    "              a float key and the values compared as single-precision floats,\n"
    "              so reject=2.0000001 is 2)\n"
    "  accept=     comma list of key values to pass even when otherwise dropped\n"
    "              (compared as reject=; count still stops the run)\n"
    "  ordered=0   1: keys ascend, stop past max; -1: keys descend, stop past min\n"
    "  verbose=0   not 0: report the counts on standard error\n"
    "\n"
    "  Time gating (default: the whole trace):\n"
    "  dt=         sample interval in seconds (default: from the first trace)\n"
    "  f1=         time of the first sample in s (default: from the first trace)\n"
    "  tmin=, tmax=    first and last time passed, to the nearest sample (computed in\n"
    "                  single precision: a time half a sample off the grid rounds as\n"
    "                  in Seismic Unix)\n"
    "  itmin=, itmax=  first and last sample passed (0 = first sample)\n"
    "  nt=         number of samples passed\n"
    "  The first trace read after any skip decides: for a seismic trace id (trid\n"
    "  0-17 or 109) dt and the first time come from dt/1e6 and delrt/1000, for any\n"
    "  other id from d1 and f1. itmin beats tmin; itmax beats tmax beats nt.\n"
    "  itmin < 0 or itmin > itmax is an error. Samples past the end of a trace are\n"
    "  zero. A gated trace gets ns = nt and, for a seismic id,\n"
    "  delrt = round(delrt + itmin*dt/1000) with its own header dt, otherwise\n"
    "  f1 = f1 + itmin*d1 with its own d1.\n"
    "  Every passed trace gets ntr = 0.\n"
    "\n"
    "  Errors (message on standard error, exit status 1): skip= at or beyond the\n"
    "  number of traces, an unknown key or parameter, a malformed number, an\n"
    "  impossible time window, a new delrt beyond 16 bits, an empty input, a trace\n"
    "  cut short or of another ns than the first, a big-endian input (one that\n"
    "  reads as whole traces byte-swapped: named so, before any trace goes out),\n"
    "  standard output on the file of the input (nothing written).\n"
    "  Stricter than Seismic Unix on purpose: malformed numbers, unknown parameters\n"
    "  and values that do not fit their header word are refused (Seismic Unix reads\n"
    "  0, warns or wraps); an empty, cut or big-endian input fails, and a run\n"
    "  stopped by an error after some traces went out ends its output with one\n"
    "  stray byte, so that the next module of a pipe fails too; dt = 0 is accepted\n"
    "  when only the key is windowed (Seismic Unix refuses it).\n";

// Sample indices beyond this are refused before any arithmetic on them.
constexpr std::int64_t kSampleLimit = 2147483647;

// A float as a 32-bit integer, cut toward zero; NaN and values beyond the range
// give the most negative integer, as the processor's conversion does.
std::int64_t floatToInt(float f) {
    // The range is checked before the cast, because converting an out-of-range float to an integer
    // is undefined in C++. The negated test also sends NaN to the minimum.
    if (!(f > -2147483649.0f && f < 2147483648.0f)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(f);
}

// The key as stored, as an integer.
std::int64_t rawKey(const unsigned char* h, const HeaderWord& w) {
    const unsigned char* p = h + w.byte;
    switch (w.type) {
    case WordType::Int32: return getI32(p);
    case WordType::Int16: return getI16(p);
    case WordType::UInt16: return getU16(p);
    // A float key is cut toward zero. For example, d1=-1.7 gives -1 and 1.9 gives 1.
    case WordType::Float32: return floatToInt(getF32(h + w.byte));
    }
    // Reached only for a type outside the four cases above.
    return 0;
}

// |key| in the key's own width: the most negative value stays as it is.
std::int64_t absKey(std::int64_t v, const HeaderWord& w) {
    switch (w.type) {
    // -32768 has no positive 16-bit counterpart, so it stays negative.
    case WordType::Int16: return v == -32768 ? v : std::llabs(v);
    // An unsigned 16-bit value is never negative.
    case WordType::UInt16: return v;
    case WordType::Int32:
    case WordType::Float32:
        // A float key has already been turned into a 32-bit integer by rawKey, so it follows the
        // Int32 rule. This includes the minimum that rawKey gives for NaN.
        return v == std::numeric_limits<std::int32_t>::min() ? v : std::llabs(v);
    }
    return v;
}

// The values of reject= or accept=, and the test of a key against them: an integer
// key as an integer (a fraction dropped), a float key as stored against the values
// rounded to single precision.
class KeyList {
public:
    // For a float key the values are rounded to single precision once, here. For example,
    // reject=2.0000001 becomes 2.0f and matches a stored 2.
    KeyList(const Params& params, const char* name, const HeaderWord& key) : key_(key) {
        if (key.type == WordType::Float32) {
            for (double v : params.reals(name)) floats_.push_back(singlePrecision(v));
        } else {
            ints_ = params.integers(name);
        }
    }
    bool holds(const unsigned char* h) const {
        // A float key is compared as stored, not cut to an integer as the window test does. A
        // stored NaN matches no value.
        if (key_.type == WordType::Float32) {
            const float v = getF32(h + key_.byte);
            for (float x : floats_)
                if (x == v) return true;
            return false;
        }
        // An integer key is compared through rawKey, so abs= does not affect reject= or accept=.
        const std::int64_t v = rawKey(h, key_);
        for (std::int64_t x : ints_)
            if (x == v) return true;
        return false;
    }

private:
    const HeaderWord& key_;
    std::vector<std::int64_t> ints_;
    std::vector<float> floats_;
};

// Nearest sample of a time, in single precision: (int)((t - t0)/dt + 0.5).
std::int64_t sampleOf(const char* name, double t, float t0, float dt) {
    // The quotient is formed in single precision. For example, t0=0, dt=0.004 and t=0.1 give 25,
    // plus 0.5 is 25.5, and the cast gives sample 25.
    const float x = (static_cast<float>(t) - t0) / dt;
    // Non-finite or huge quotients are refused before the conversion to an integer.
    if (!std::isfinite(x) || std::fabs(x) > static_cast<float>(kSampleLimit))
        throw ModuleError(std::string(name) + "=" + numberText(t) + " is out of range");
    // Adding half a sample before truncating rounds halves away from zero, for negative values
    // too.
    const float y = x >= 0 ? x + 0.5f : x - 0.5f;
    return static_cast<std::int64_t>(y);
}

struct Gate {
    bool seismic = true;
    std::int64_t itmin = 0, itmax = 0;
};

int run(ModuleIo& io) {
    const Params params(io);
    params.checkKnown({"key", "min", "max", "abs", "j", "s", "skip", "count", "reject",
                       "accept", "ordered", "verbose", "dt", "f1", "tmin", "tmax", "itmin",
                       "itmax", "nt"});

    const HeaderWord& key = headerWord(params.text("key").value_or("tracl"));
    // The extreme int64 values stand for no limit, and every key value lies within them.
    const std::int64_t minV = params.integer("min").value_or(std::numeric_limits<std::int64_t>::min());
    const std::int64_t maxV = params.integer("max").value_or(std::numeric_limits<std::int64_t>::max());
    const bool absFlag = params.integer("abs").value_or(0) != 0;
    const std::int64_t j = params.integer("j").value_or(1);
    const std::int64_t s = params.integer("s").value_or(0);
    const std::int64_t skip = params.integer("skip").value_or(0);
    const std::int64_t count = params.integer("count").value_or(0);
    const KeyList reject(params, "reject", key);
    const KeyList accept(params, "accept", key);
    const std::int64_t ordered = params.integer("ordered").value_or(0);
    const bool verbose = params.integer("verbose").value_or(0) != 0;
    const std::optional<double> dtParam = params.real("dt");
    const std::optional<double> f1Param = params.real("f1");
    const std::optional<double> tmin = params.real("tmin");
    const std::optional<double> tmax = params.real("tmax");
    const std::optional<std::int64_t> itminParam = params.integer("itmin");
    const std::optional<std::int64_t> itmaxParam = params.integer("itmax");
    const std::optional<std::int64_t> ntParam = params.integer("nt");

    if (j < 1) throw ModuleError("j=" + std::to_string(j) + " must be at least 1");
    if (skip < 0) throw ModuleError("skip=" + std::to_string(skip) + " is negative");
    if (count < 0) throw ModuleError("count=" + std::to_string(count) + " is negative");
    if (ordered < -1 || ordered > 1)
        throw ModuleError("ordered=" + std::to_string(ordered) + " must be -1, 0 or 1");
    if (ntParam && *ntParam < 1)
        throw ModuleError("nt=" + std::to_string(*ntParam) + " must be at least 1");
    for (const auto& [name, v] : {std::pair{"itmin", itminParam}, std::pair{"itmax", itmaxParam},
                                  std::pair{"nt", ntParam}})
        if (v && std::llabs(*v) > kSampleLimit)
            throw ModuleError(std::string(name) + "=" + std::to_string(*v) + " is out of range");
    if (dtParam && *dtParam <= 0)
        throw ModuleError("dt=" + numberText(*dtParam) + " must be positive");

    // dt= and f1= on their own do not gate: they only feed time conversions.
    const bool gating = tmin || tmax || itminParam || itmaxParam || ntParam;

    TraceReader in(io.in);
    TraceWriter out(io.out);
    in.start();
    const int nsIn = in.ns();

    // The time gate, from the first trace after the skip.
    auto gateOf = [&](const unsigned char* h) {
        Gate g;
        // Without gating the gate covers samples 0..nsIn-1, the whole trace.
        g.itmax = nsIn - 1;
        const int trid = getI16(h + kTridByte);
        g.seismic = (trid >= 0 && trid <= 17) || trid == 109;
        // Without gating the interval is never read, which is why dt = 0 is accepted when only the
        // key is windowed.
        if (!gating) return g;
        // dt= and f1= override the first trace's header values.
        const float dt = dtParam ? static_cast<float>(*dtParam)
                                 : g.seismic ? static_cast<float>(getU16(h + kDtByte) / 1e6)
                                             : getF32(h + kD1Byte);
        const float t0 = f1Param ? static_cast<float>(*f1Param)
                                 : g.seismic ? static_cast<float>(getI16(h + kDelrtByte) / 1000.0)
                                             : getF32(h + kF1Byte);
        auto sample = [&](const char* name, double t) {
            // The interval is checked only when a time actually has to be converted to a sample.
            if (!(dt > 0))
                throw ModuleError(std::string(name) + "= needs the sample interval, but " +
                                  (g.seismic ? "dt" : "d1") +
                                  " is not positive in the first trace header (give dt= in "
                                  "seconds)");
            return sampleOf(name, t, t0, dt);
        };
        // An explicit sample index beats a time, and for the end nt= comes last. For example,
        // itmin=10 with nt=5 gives itmax=14.
        if (itminParam) g.itmin = *itminParam;
        else if (tmin) g.itmin = sample("tmin", *tmin);
        if (itmaxParam) g.itmax = *itmaxParam;
        else if (tmax) g.itmax = sample("tmax", *tmax);
        else if (ntParam) g.itmax = g.itmin + *ntParam - 1;
        if (g.itmin < 0)
            throw ModuleError("itmin=" + std::to_string(g.itmin) +
                              " is before the first sample (itmin must be 0 or more)");
        if (g.itmin > g.itmax)
            throw ModuleError("itmin=" + std::to_string(g.itmin) + " is past itmax=" +
                              std::to_string(g.itmax));
        // The window's length becomes ns, a 16-bit word.
        if (g.itmax - g.itmin + 1 > 65535)
            throw ModuleError("the time window holds " + std::to_string(g.itmax - g.itmin + 1) +
                              " samples; ns is at most 65535");
        return g;
    };

    // The writer is flushed whenever the reader refills. Ungated traces passed to putWhole are the
    // ones nextMutable returned.
    in.setRefillHook([&] { out.flush(); });
    std::optional<Gate> gate;
    std::int64_t ntOut = nsIn, kept = nsIn;
    unsigned char h[kHeaderBytes];
    std::int64_t passed = 0, seen = 0;
    while (unsigned char* t = in.nextMutable()) {
        // seen counts every trace read, skipped ones included, and trace numbers in messages use
        // it.
        if (seen++ < skip) continue;
        if (!gate) {
            // The gate is computed once, from the first trace after the skip, and holds for all
            // later traces.
            gate = gateOf(t);
            ntOut = gate->itmax - gate->itmin + 1;
            // kept is the number of window samples that exist in the input; the rest are padded
            // with zeros. For example, nsIn=100 and samples 90..109 give ntOut 20 and kept 10. An
            // itmin at or past nsIn gives kept 0.
            kept = std::min<std::int64_t>(ntOut, std::max<std::int64_t>(0, nsIn - gate->itmin));
        }
        const std::int64_t raw = rawKey(t, key);
        const std::int64_t v = absFlag ? absKey(raw, key) : raw;
        // The ordered stops use the key after abs=, and they are tested before the window, reject
        // or accept.
        if (ordered == 1 && v > maxV) break;
        if (ordered == -1 && v < minV) break;
        // The 128-bit difference keeps v - s from overflowing at the int64 extremes. A negative
        // remainder is still nonzero, so the test is unaffected.
        const bool inWindow = v >= minV && v <= maxV &&
                              (static_cast<__int128>(v) - s) % j == 0 && !reject.holds(t);
        // accept= can bring back a trace that the window, j and s, or reject= dropped.
        if (!inWindow && !accept.holds(t)) continue;

        // An ungated trace is changed in place and goes out whole.
        if (!gating) {
            putI32(t + kNtrByte, 0);
            out.putWhole(t, in.traceBytes());
        } else {
            std::memcpy(h, t, kHeaderBytes);
            putI32(h + kNtrByte, 0);
            const unsigned char* samples = t + kHeaderBytes;
            putU16(h + kNsByte, static_cast<std::uint16_t>(ntOut));
            // With itmin 0 the first time stays the same, so delrt and f1 are left as they are.
            if (gate->itmin > 0) {
                if (gate->seismic) {
                    // Each trace uses its own header dt in microseconds and its own delrt. For
                    // example, itmin=25, dt=4000 and delrt=0 give 25*4000*0.001 = 100 ms.
                    const double delrt = std::round(double(gate->itmin) * getU16(t + kDtByte) *
                                                        0.001 + getI16(t + kDelrtByte));
                    if (delrt < -32768 || delrt > 32767)
                        throw ModuleError("trace " + std::to_string(seen) + ": the new delrt " +
                                          numberText(delrt) + " does not fit 16 bits");
                    putI16(h + kDelrtByte, static_cast<std::int16_t>(delrt));
                } else {
                    const float f1 = getF32(t + kF1Byte) +
                                     static_cast<float>(gate->itmin) * getF32(t + kD1Byte);
                    putF32(h + kF1Byte, f1);
                }
            }
            // out.put receives the kept sample bytes and the number of zero bytes that follow
            // them. With kept 0 the pointer is not moved, so it never points past the trace.
            out.put(h, kept > 0 ? samples + 4 * gate->itmin : samples,
                    4 * static_cast<std::size_t>(kept), 4 * static_cast<std::size_t>(ntOut - kept));
        }
        ++passed;
        // Only passed traces count toward count=.
        if (count > 0 && passed >= count) break;
    }
    // seen <= skip means the input ran out before any trace followed the skip.
    if (skip > 0 && seen <= skip)
        throw ModuleError("skip=" + std::to_string(skip) + " leaves no trace: the input holds " +
                          std::to_string(seen));
    out.finish();
    // The counts are reported only after finish has succeeded.
    if (verbose)
        io.err.write("suwind: " + std::to_string(passed) + " of " + std::to_string(seen) +
                     " traces read passed\n");
    return 0;
}

}  // namespace

const ModuleInfo kSuwind{"suwind", kUsage, run};

}  // namespace sumod
