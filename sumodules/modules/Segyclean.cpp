// segyclean: clears the header words that SU keeps after the SEG-Y words.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/TraceStream.h"
#include "sumodules/modules/Modules.h"

#include <cstring>

namespace sumod {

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
    "  Errors (message on standard error, exit status 1): any key=value word, an\n"
    "  empty input, a trace cut short or of another ns than the first, standard\n"
    "  output on the file of the input (nothing written).\n"
    "  Stricter than Seismic Unix on purpose: an empty, cut or big-endian input\n"
    "  fails (one that reads as whole traces byte-swapped is named big-endian,\n"
    "  before any trace goes out), and a run\n"
    "  stopped by an error after some traces went out ends its output with one\n"
    "  stray byte, so that the next module of a pipe fails as well.\n";

// The cleared span is bytes 180 up to but not including 210, 30 bytes in all, from d1 through
// mark.
constexpr int kFirstByte = 180;  // d1
constexpr int kEndByte = 210;    // after mark

// No parameter is accepted: checkKnown gets an empty list, so any key=value word is an error.
int run(ModuleIo& io) {
    const Params params(io);
    params.checkKnown({});
    TraceReader in(io.in);
    TraceWriter out(io.out);
    // Before the reader refills its input, the writer flushes what it holds, so pending output
    // goes out before the reader's buffer changes.
    in.setRefillHook([&] { out.flush(); });
    while (unsigned char* t = in.nextMutable()) {
        // Each trace is changed in place through the pointer nextMutable returns and then written
        // whole; the loop ends when that pointer is null.
        std::memset(t + kFirstByte, 0, kEndByte - kFirstByte);
        out.putWhole(t, in.traceBytes());
    }
    // finish ends the output once every trace has been put.
    out.finish();
    return 0;
}

}  // namespace

const ModuleInfo kSegyclean{"segyclean", kUsage, run};

}  // namespace sumod
