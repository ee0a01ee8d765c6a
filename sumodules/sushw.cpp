// sushw: sets header words from the trace number.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/TraceStream.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "sushw - set header words from the trace number\n"
    "\n"
    "  sushw <in.su >out.su key=cdp,... a=0,... b=0,... c=0,... d=0,... j=0,...\n"
    "\n"
    "  key=cdp    header word(s) to set, a comma list\n"
    "  a=0        value on the first trace\n"
    "  b=0        increment within a group\n"
    "  c=0        increment from group to group\n"
    "  d=0        shift of the trace number (whole number)\n"
    "  j=0        traces per group (whole number; 0 = one unlimited group)\n"
    "\n"
    "  Trace i (the first trace is 0) gets, in each key,\n"
    "      val = a + b*((i+d) mod j) + c*((i+d) div j)\n"
    "  stored in the key's own type (integers cut toward zero). a, b, c, d and j\n"
    "  take one value per key when given. Nothing else in the traces changes.\n"
    "  Errors (message on standard error, exit status 1): an unknown key or\n"
    "  parameter, a malformed number, key=ns (it would change the trace length),\n"
    "  a value that does not fit its key, an empty input, a trace cut short\n"
    "  (a run stopped by an error after some traces went out ends its output\n"
    "  with one stray byte, so that the next module of a pipe fails as well).\n";

struct Setting {
    const sumod::HeaderWord* word;
    double a, b, c;
    std::int64_t d, j;
};

std::int64_t floorDiv(std::int64_t x, std::int64_t y) {
    std::int64_t q = x / y;
    if ((x % y != 0) && ((x < 0) != (y < 0))) --q;
    return q;
}

int run(int argc, char** argv) {
    sumod::Params params(argc, argv);
    params.checkKnown({"key", "a", "b", "c", "d", "j"});

    std::vector<std::string> keys = params.texts("key");
    if (keys.empty()) keys = {"cdp"};
    const auto a = params.reals("a");
    const auto b = params.reals("b");
    const auto c = params.reals("c");
    const auto d = params.integers("d");
    const auto j = params.integers("j");
    auto checkCount = [&](const char* name, std::size_t n) {
        if (n != 0 && n != keys.size())
            throw sumod::ModuleError(std::string(name) + "= has " + std::to_string(n) +
                                     " value(s) for " + std::to_string(keys.size()) + " key(s)");
    };
    checkCount("a", a.size());
    checkCount("b", b.size());
    checkCount("c", c.size());
    checkCount("d", d.size());
    checkCount("j", j.size());

    std::vector<Setting> settings;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const sumod::HeaderWord& w = sumod::headerWord(keys[k]);
        if (w.byte == sumod::kNsByte)
            throw sumod::ModuleError("key=ns is refused: it would change the trace length");
        Setting s{&w, a.empty() ? 0 : a[k], b.empty() ? 0 : b[k], c.empty() ? 0 : c[k],
                  d.empty() ? 0 : d[k], j.empty() ? 0 : j[k]};
        if (s.j < 0) throw sumod::ModuleError("j=" + std::to_string(s.j) + " is negative");
        settings.push_back(s);
    }

    sumod::TraceReader in;
    sumod::TraceWriter out;
    in.setRefillHook([&] { out.flush(); });
    in.start();
    const std::size_t sampleBytes = in.traceBytes() - sumod::kHeaderBytes;
    unsigned char h[sumod::kHeaderBytes];
    for (std::int64_t i = 0;; ++i) {
        const unsigned char* t = in.next();
        if (!t) break;
        std::memcpy(h, t, sumod::kHeaderBytes);
        for (const Setting& s : settings) {
            const std::int64_t n = i + s.d;
            double mod = static_cast<double>(n), div = 0;
            if (s.j > 0) {
                const std::int64_t q = floorDiv(n, s.j);
                div = static_cast<double>(q);
                mod = static_cast<double>(n - q * s.j);
            }
            sumod::setWord(h, *s.word, s.a + s.b * mod + s.c * div);
        }
        out.put(h, t + sumod::kHeaderBytes, sampleBytes);
    }
    out.finish();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return sumod::runModule("sushw", kUsage, argc, argv, run); }
