// segyclean: clears the header words that SU keeps after the SEG-Y words.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/TraceStream.h"

#include <cstring>

namespace {

const char* const kUsage =
    "segyclean - zero the SU words after the SEG-Y trace header words\n"
    "\n"
    "  segyclean <in.su >out.su\n"
    "\n"
    "  Sets d1, f1, d2, f2, ungpow, unscale, ntr and mark (bytes 180-209) to 0 in\n"
    "  every trace, for traces whose spare words were used by another program.\n"
    "  Nothing else changes (the words from byte 210 on, such as the first-break\n"
    "  word at byte 222, stay). No parameters.\n"
    "  Errors (message on standard error, exit status 1): any parameter, an empty\n"
    "  input, a trace cut short.\n"
    "  A run stopped by an error after some traces went out ends its output with\n"
    "  one stray byte, so that the next module of a pipe fails as well.\n";

constexpr int kFirstByte = 180;  // d1
constexpr int kEndByte = 210;    // after mark

int run(int argc, char** argv) {
    sumod::Params params(argc, argv);
    params.checkKnown({});
    sumod::TraceReader in;
    sumod::TraceWriter out;
    in.setRefillHook([&] { out.flush(); });
    unsigned char h[sumod::kHeaderBytes];
    while (const unsigned char* t = in.next()) {
        std::memcpy(h, t, sumod::kHeaderBytes);
        std::memset(h + kFirstByte, 0, kEndByte - kFirstByte);
        out.put(h, t + sumod::kHeaderBytes, in.traceBytes() - sumod::kHeaderBytes);
    }
    out.finish();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return sumod::runModule("segyclean", kUsage, argc, argv, run);
}
