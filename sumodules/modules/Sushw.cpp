// sushw: sets header words from the trace number.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/TraceStream.h"
#include "sumodules/modules/Modules.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace sumod {

namespace {

// Writes computed values into chosen header words of every trace. run parses the comma lists into
// one Setting per key and checks them against each other and against their limits before any input
// is read. Then, for trace number i, each Setting evaluates a + b*(n mod j) + c*(n div j) with n =
// i + d, and setWord stores the result in the trace's own header. The trace then goes out whole.
const char* const kUsage =
    "sushw - set header words from the trace number\n"
    "\n"
    "  sushw <in.su >out.su key=cdp,... a=0,... b=0,... c=0,... d=0,... j=0,...\n"
    "\n"
    "  key=        header word(s) to set, a comma list\n"
    "  a=0         value on the first trace\n"
    "  b=0         increment within a group\n"
    "  c=0         increment from group to group\n"
    "  d=0         shift of the trace number (whole number)\n"
    "  j=0         traces per group (whole number; 0 = one unlimited group)\n"
    "\n"
    "  Trace i (the first trace is 0) gets, in each key, with n = i + d,\n"
    "      val = a + b*(n mod j) + c*(n div j)\n"
    "  where n div j is cut toward zero and n mod j is never negative (n = -5,\n"
    "  j = 3: div -1, mod 1), as Seismic Unix computes it. The value is stored in\n"
    "  the key's own type (integers cut toward zero). a, b, c, d and j take one\n"
    "  value per key when given. Whole numbers drop a decimal fraction (d=1.5 is 1).\n"
    "  Without key= and without values the traces pass unchanged.\n"
    "\n"
    "  Errors (message on standard error, exit status 1): a, b, c, d or j without\n"
    "  key=, an unknown key or parameter, a malformed number, key=ns (it would\n"
    "  change the trace length), a value that does not fit its key, |d| or j above\n"
    "  2^53 (trace numbers must stay exact), an empty input, a trace cut short,\n"
    "  standard output on the file of the input (nothing written).\n"
    "  Stricter than Seismic Unix on purpose: malformed numbers, unknown parameters,\n"
    "  key=ns and values that do not fit are refused (Seismic Unix reads 0, warns,\n"
    "  wraps or corrupts); j=0 is one group (Seismic Unix crashes); an empty or cut\n"
    "  input fails (a run stopped by an error after some traces went out ends its\n"
    "  output with one stray byte, so that the next module of a pipe fails too); a\n"
    "  big-endian file fails, named so, before any trace goes out.\n";

// Trace numbers (and so every group count and remainder) stay within 2^53, where
// they are exact in both 64-bit integers and doubles.
constexpr std::int64_t kIndexLimit = std::int64_t{1} << 53;

// Holds one key with its own coefficients. d and j are integers because they take part in integer
// division and remainder.
struct Setting {
    const HeaderWord* word;
    double a, b, c;
    std::int64_t d, j;
};

int run(ModuleIo& io) {
    const Params params(io);
    params.checkKnown({"key", "a", "b", "c", "d", "j"});

    const std::vector<std::string> keys = params.texts("key");
    const auto a = params.reals("a");
    const auto b = params.reals("b");
    const auto c = params.reals("c");
    const auto d = params.integers("d");
    const auto j = params.integers("j");
    // Values given without keys have nothing to be applied to, so they are refused.
    if (keys.empty() && !(a.empty() && b.empty() && c.empty() && d.empty() && j.empty()))
        throw ModuleError("a=, b=, c=, d= or j= given without key=: name the header words");
    // Each list must be empty, which means 0 for every key, or hold exactly one value per key. For
    // example, key=cdp,offset a=1 is refused: 1 value for 2 keys.
    auto checkCount = [&](const char* name, std::size_t n) {
        if (n != 0 && n != keys.size())
            throw ModuleError(std::string(name) + "= has " + std::to_string(n) +
                              " value(s) for " + std::to_string(keys.size()) + " key(s)");
    };
    checkCount("a", a.size());
    checkCount("b", b.size());
    checkCount("c", c.size());
    checkCount("d", d.size());
    checkCount("j", j.size());

    std::vector<Setting> settings;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const HeaderWord& w = headerWord(keys[k]);
        if (w.byte == kNsByte)
            throw ModuleError("key=ns is refused: it would change the trace length");
        Setting s{&w, a.empty() ? 0 : a[k], b.empty() ? 0 : b[k], c.empty() ? 0 : c[k],
                  d.empty() ? 0 : d[k], j.empty() ? 0 : j[k]};
        // j=0 is allowed and means a single group: mod stays n and div stays 0 below.
        if (s.j < 0) throw ModuleError("j=" + std::to_string(s.j) + " is negative");
        if (s.j > kIndexLimit)
            throw ModuleError("j=" + std::to_string(s.j) + " is too large (at most 2^53 = " +
                              std::to_string(kIndexLimit) + ")");
        // Together with the per-trace check below, this keeps n within 2^53, so converting it to
        // double loses nothing.
        if (s.d < -kIndexLimit || s.d > kIndexLimit)
            throw ModuleError("d=" + std::to_string(s.d) +
                              " is too large: the shifted trace numbers would not stay exact "
                              "(|d| at most 2^53 = " + std::to_string(kIndexLimit) + ")");
        settings.push_back(s);
    }

    TraceReader in(io.in);
    TraceWriter out(io.out);
    // The writer is flushed whenever the reader refills. The traces passed to putWhole are the
    // ones handed out by nextMutable.
    in.setRefillHook([&] { out.flush(); });
    in.start();
    // i counts from 0, so the first trace gets n = d.
    for (std::int64_t i = 0;; ++i) {
        unsigned char* h = in.nextMutable();
        if (!h) break;
        for (const Setting& s : settings) {
            const std::int64_t n = i + s.d;  // |i| < 2^62, |d| <= 2^53: no overflow
            if (std::llabs(n) > kIndexLimit)
                throw ModuleError("trace " + std::to_string(i + 1) + ": the shifted trace number " +
                                  std::to_string(n) + " is beyond 2^53");
            // Without groups, val is a + b*n. With j > 0, C++ division truncates toward zero, and
            // the remainder is moved into 0..j-1. For example, n=-5 and j=3 give div -1 and mod
            // (-2+3)%3 = 1.
            std::int64_t mod = n, div = 0;
            if (s.j > 0) {
                div = n / s.j;
                mod = (n % s.j + s.j) % s.j;
            }
            setWord(h, *s.word, s.a + s.b * static_cast<double>(mod) +
                                    s.c * static_cast<double>(div));
        }
        // The whole trace goes out; the only changes are the words set above.
        out.putWhole(h, in.traceBytes());
    }
    out.finish();
    return 0;
}

}  // namespace

const ModuleInfo kSushw{"sushw", kUsage, run};

}  // namespace sumod
