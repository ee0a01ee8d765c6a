// quickflip: a whole big-endian SEG-Y file on standard input to SU traces.
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/modules/Modules.h"
#include "sumodules/modules/SegyToSu.h"

namespace sumod {

namespace {

const char* const kUsage =
    "quickflip - big-endian SEG-Y on standard input to clean SU traces\n"
    "\n"
    "  quickflip <file.sgy >out.su\n"
    "\n"
    "  Drops the reel header (3200 + 400 bytes and any extended text headers),\n"
    "  swaps every trace from big-endian and converts its samples to floats: the\n"
    "  output equals that of  segyread endian=0 conv=1 | segyclean  without the\n"
    "  header files. No parameters.\n"
    "  Errors (message on standard error, exit status 1): a sample code other than\n"
    "  1, 2, 3, 5 or 8 (or a little-endian file, whose code then reads wrong), ns 0\n"
    "  in the binary header, a reel header cut short, standard output on the file\n"
    "  of the input (nothing written); a trace cut short (the whole traces before\n"
    "  it are written, followed by one stray byte).\n";

int run(ModuleIo& io) {
    const Params params(io);
    params.checkKnown({});
    if (io.in.isTerminal())
        throw ModuleError("standard input is a terminal: give the SEG-Y file with <file.sgy");
    SegyToSuOptions o;
    o.clean = true;
    segyToSu(o, io.in, io.out, io.files);
    return 0;
}

}  // namespace

const ModuleInfo kQuickflip{"quickflip", kUsage, run};

}  // namespace sumod
