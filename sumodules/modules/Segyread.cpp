// segyread: SEG-Y file to SU traces, with the reel header written beside.
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/modules/Modules.h"
#include "sumodules/modules/SegyToSu.h"

#include <memory>
#include <string>
#include <utility>

namespace sumod {

namespace {

const char* const kUsage =
    "segyread - read a SEG-Y file into SU traces\n"
    "\n"
    "  segyread tape=file.sgy >out.su [endian=0 conv=1 over=0 ns= trmin= trmax= ...]\n"
    "\n"
    "  tape=       the SEG-Y file (default: standard input)\n"
    "  endian=0    0: the file is big-endian: the binary header, trace header words\n"
    "              0-179 and the samples are swapped; 1: nothing is swapped\n"
    "  conv=1      1: samples of codes 1 (IBM), 2, 3, 5 (IEEE) and 8 become floats\n"
    "              (2, 3 and 8 scaled by 2^-trwf); 0: codes 1 and 5 are only swapped,\n"
    "              2 and 8 still converted, 3 kept as 16-bit samples with trid 202\n"
    "  over=0      1: format= replaces the binary header's code, and any other code\n"
    "              is read as 4-byte samples kept as they are (swapped with endian=0,\n"
    "              not converted); 0: such a code is an error\n"
    "  format=     sample code used with over=1\n"
    "  ns=         samples per trace (default: the binary header's, unsigned)\n"
    "  trmin=1, trmax=  first and last trace written (1 = first trace of the file)\n"
    "  hfile=header    the 40 text cards in ASCII (as dd conv=ascii cbs=80)\n"
    "  bfile=binary    the 400-byte binary header: its 27 words of bytes 0-59 in this\n"
    "                  machine's byte order, hns = the ns used; bytes 60-399 zero\n"
    "  xfile=xhdrs     the extended text headers (count at binary byte 304), if any;\n"
    "                  not written, nor checked, when there are none\n"
    "  verbose=0   not 0: the number of traces on standard error\n"
    "\n"
    "  Words 180-239 of each trace header are copied as they are; ns is the ns used.\n"
    "  The named files are written as segywrite writes its tape (a device or pipe\n"
    "  straight, a link's target replaced, a descriptor of its own written through);\n"
    "  one that is the SEG-Y file, standard output (the traces) or the same file as\n"
    "  another of them is refused before anything is written, and so is standard\n"
    "  output on the SEG-Y file.\n"
    "  Errors (message on standard error, exit status 1): an unknown sample code\n"
    "  without over=1, ns 0, a reel header cut short, an unwritable header file (no\n"
    "  trace written); a trace cut short (the header files are written by then,\n"
    "  and the whole traces before it, followed by one stray byte, so that the next\n"
    "  module of a pipe fails too);\n"
    "  an unknown parameter or a malformed number.\n";

int run(ModuleIo& io) {
    const Params params(io);
    params.checkKnown({"tape", "endian", "conv", "over", "format", "ns", "trmin", "trmax",
                       "hfile", "bfile", "xfile", "verbose", "buff"});
    SegyToSuOptions o;
    // endian=0, the default, means the file is big-endian, so its words get swapped.
    o.swap = params.integer("endian").value_or(0) == 0;
    o.convert = params.integer("conv").value_or(1) != 0;
    o.override = params.integer("over").value_or(0) != 0;
    // format= is stored whatever over= is set to; segyToSu only reads it when override is set.
    if (const auto f = params.integer("format")) o.format = static_cast<int>(*f);
    // ns= is range-checked here as well, so a bad value fails before the tape is opened.
    if (const auto ns = params.integer("ns")) {
        if (*ns < 1 || *ns > 65535)
            throw ModuleError("ns=" + std::to_string(*ns) + " must be 1 to 65535");
        o.ns = static_cast<int>(*ns);
    }
    o.trmin = params.integer("trmin").value_or(1);
    // Without trmax= the limit stays at the largest int64, so every trace from trmin on is
    // written.
    o.trmax = params.integer("trmax").value_or(o.trmax);
    // Both checks come before any file is opened or claimed.
    if (o.trmin < 1) throw ModuleError("trmin=" + std::to_string(o.trmin) + " must be at least 1");
    if (o.trmax < o.trmin)
        throw ModuleError("trmax=" + std::to_string(o.trmax) + " is below trmin=" +
                          std::to_string(o.trmin));
    o.headerFile = params.text("hfile").value_or("header");
    o.binaryFile = params.text("bfile").value_or("binary");
    // xfile gets its default but is not claimed below; segyToSu claims it only when the binary
    // header counts some extended text headers.
    o.extendedFile = params.text("xfile").value_or("xhdrs");

    // tapeFile owns the opened tape, so it lives until segyToSu returns; in points either to it or
    // to standard input.
    std::unique_ptr<InStream> tapeFile;
    InStream* in = &io.in;
    if (const auto tape = params.text("tape")) {
        tapeFile = io.files.openRead(*tape, "tape=" + *tape);
        in = tapeFile.get();
    } else if (io.in.isTerminal()) {
        // With neither tape= nor a redirected input there is no SEG-Y data to read, so the run
        // stops here.
        throw ModuleError("no tape= and standard input is a terminal: give tape=file.sgy");
    } else {
        // Registering standard input as read lets the later claims detect a header file that is
        // the input.
        io.files.readsStandardInput();
    }
    // None of the header files may be the SEG-Y file, standard output (the traces) or
    // another of them. The extended text headers are claimed once the binary header
    // tells there are some (segyToSu), as no file is written without them.
    io.files.writesStandardOutput();
    // key is a const char*, so the parentheses make "=" + path a std::string before the two are
    // joined. An empty path is not claimed, which matches segyToSu, since it writes nothing for an
    // empty path.
    for (const auto& [key, path] : {std::pair{"hfile", o.headerFile}, {"bfile", o.binaryFile}})
        if (!path.empty()) io.files.claimOutput(path, key + ("=" + path));
    // segyToSu writes the header files first and then the traces; written counts only the traces
    // from trmin to trmax.
    const std::int64_t written = segyToSu(o, *in, io.out, io.files);
    // A nonzero verbose= reports the count on standard error once all traces are out.
    if (params.integer("verbose").value_or(0) != 0)
        io.err.write("segyread: " + std::to_string(written) + " traces\n");
    return 0;
}

}  // namespace

const ModuleInfo kSegyread{"segyread", kUsage, run};

}  // namespace sumod
