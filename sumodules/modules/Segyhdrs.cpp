// segyhdrs: writes the reel header files (text cards and binary header) that
// segywrite puts in front of the traces.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/SegyFormat.h"
#include "sumodules/lib/TraceStream.h"
#include "sumodules/modules/Modules.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace sumod {

namespace {

const char* const kUsage =
    "segyhdrs - make the SEG-Y reel header files for segywrite\n"
    "\n"
    "  segyhdrs <in.su [>copy.su] [ns= dt= bfile=binary hfile=header format=1]\n"
    "\n"
    "  ns=         samples per trace (default: ns of the first trace)\n"
    "  dt=         sample interval in microseconds (default: dt of the first trace)\n"
    "  hfile=header    40 text cards of 79 characters and a line end each\n"
    "  bfile=binary    the 400-byte binary header in this machine's byte order:\n"
    "                  job, line and reel number 1, hdt = dt, hns = ns, the sample\n"
    "                  code (1, IBM floating point, or format=), all else 0\n"
    "  format=1    sample code written into the binary header\n"
    "\n"
    "  Reads the whole input, and copies it to standard output when that is a file\n"
    "  or a pipe. The header files are written once the input has been read, as\n"
    "  segywrite writes its tape (a device or pipe straight, a link's target\n"
    "  replaced, a descriptor of its own written through).\n"
    "  Errors (message on standard error, exit status 1): an empty or cut input, ns\n"
    "  or dt out of range, an unwritable header file, a header file that is the\n"
    "  input, standard output (the copy) or the other header file, standard output\n"
    "  on the file of the input (refused before anything is written), an unknown\n"
    "  parameter or a malformed number.\n";

// Gives the name of a sample code for card 8; any code other than the five listed gives UNKNOWN,
// since format= accepts anything from 1 to 32767.
const char* codeName(int format) {
    switch (format) {
    case kIbmFloat: return "IBM FLOATING POINT";
    case kInt32: return "4-BYTE INTEGER";
    case kInt16: return "2-BYTE INTEGER";
    case kIeeeFloat: return "IEEE FLOATING POINT";
    case kInt8: return "1-BYTE INTEGER";
    default: return "UNKNOWN";
    }
}

// The 40 cards: "C nn " and a line of the form, each 79 characters.
std::string cards(int ns, int dt, int format) {
    // Only the first twelve cards carry text; cards 13 to 39 hold just their number and blanks.
    // With dt=4000 and ns=1001, card 7 reads SAMPLE INTERVAL (US): 4000      SAMPLES/TRACE: 1001.
    const std::vector<std::string> lines = {
        "SEG-Y REEL HEADER MADE BY SEGYHDRS FROM SEISMIC UNIX TRACES",
        "CLIENT:                        COMPANY:                     CREW:",
        "LINE:                          AREA:                        MAP ID:",
        "JOB: 1      LINE: 1      REEL: 1      DATE:                 OBSERVER:",
        "INSTRUMENT:                    MODEL:                       SERIAL NO:",
        "DATA TRACES/RECORD:            AUXILIARY TRACES/RECORD:     CDP FOLD:",
        "SAMPLE INTERVAL (US): " + std::to_string(dt) + "      SAMPLES/TRACE: " +
            std::to_string(ns),
        "SAMPLE CODE: " + std::to_string(format) + " (" + codeName(format) +
            ")      BYTES/SAMPLE: " + std::to_string(sampleBytes(format)),
        "TRACE HEADER BYTES 1-180: SEG-Y REV 0 WORDS   BYTES 181-240: SU WORDS",
        "GAIN TYPE:                     FILTERS:",
        "SOURCE:                        GEOPHONES:",
        "PROCESSING:",
    };
    std::string out;
    for (int card = 1; card <= 40; ++card) {
        // The number takes three characters either way: card 5 starts "C 5 " and card 12 starts
        // "C12 ", so the text lines up on every card.
        std::string line = card < 10 ? "C " + std::to_string(card) : "C" + std::to_string(card);
        line += ' ';
        if (card <= static_cast<int>(lines.size())) line += lines[card - 1];
        // Card 40 has no entry in lines, so it holds only its number and END EBCDIC.
        if (card == 40) line += "END EBCDIC";
        // Padding or cutting to 79 characters, plus the line end, makes each card 80 bytes, or
        // 3200 for all 40.
        line.resize(79, ' ');
        out += line + '\n';
    }
    return out;
}

int run(ModuleIo& io) {
    const Params params(io);
    params.checkKnown({"ns", "dt", "bfile", "hfile", "format"});
    // Reads an optional integer parameter: an absent one gives nullopt, a value outside lo to hi
    // throws naming the parameter, and any other value is returned as an int.
    auto ranged = [&](const char* name, std::int64_t lo, std::int64_t hi) -> std::optional<int> {
        const auto v = params.integer(name);
        if (v && (*v < lo || *v > hi))
            throw ModuleError(std::string(name) + "=" + std::to_string(*v) + " must be " +
                              std::to_string(lo) + " to " + std::to_string(hi));
        if (!v) return std::nullopt;
        return static_cast<int>(*v);
    };
    const std::optional<int> nsParam = ranged("ns", 1, 65535);
    // dt may be 0, unlike ns.
    const std::optional<int> dtParam = ranged("dt", 0, 65535);
    // Without format= the code is 1, IBM floating point.
    const int format = ranged("format", 1, 32767).value_or(kIbmFloat);
    const std::string hfile = params.text("hfile").value_or("header");
    const std::string bfile = params.text("bfile").value_or("binary");

    // Neither header file may be the input, standard output (the trace copy) or the
    // other one.
    io.files.readsStandardInput();
    // All four registrations come before any trace is read, so a clash between the input, the copy
    // and the two header files fails with nothing written.
    io.files.writesStandardOutput();
    io.files.claimOutput(hfile, "hfile=" + hfile);
    io.files.claimOutput(bfile, "bfile=" + bfile);

    TraceReader in(io.in);
    TraceWriter out(io.out);
    in.setRefillHook([&] { out.flush(); });
    // start reads the first trace, which in.ns() and firstHeader() below depend on.
    in.start();
    // ns= only changes what the headers say; the copied traces keep their own ns.
    const int ns = nsParam.value_or(in.ns());
    const int dt = dtParam.value_or(getU16(in.firstHeader() + kDtByte));
    // When standard output is neither a file nor a pipe, the traces are still read to the end but
    // are not copied.
    const bool copy = io.out.isFileOrPipe();
    while (const unsigned char* t = in.next())
        if (copy) out.putWhole(t, in.traceBytes());
    // The copy is finished before either header file is written.
    out.finish();

    // Only the job, line and reel numbers, hdt, hns and the sample code are set; every other byte
    // of the 400 stays zero.
    unsigned char binary[kBinaryHeaderBytes] = {};
    putI32(binary + kBinJobid, 1);
    putI32(binary + kBinLino, 1);
    putI32(binary + kBinReno, 1);
    // Both values fit in 16 bits when given as parameters, because ranged checked them against 0
    // to 65535 and 1 to 65535.
    putU16(binary + kBinHdt, static_cast<std::uint16_t>(dt));
    putU16(binary + kBinHns, static_cast<std::uint16_t>(ns));
    putI16(binary + kBinFormat, static_cast<std::int16_t>(format));
    const std::string text = cards(ns, dt, format);
    // The cards go out here as ASCII lines; segywrite turns them into EBCDIC.
    writeWholeFile(io.files, hfile, "hfile=" + hfile, text.data(), text.size());
    writeWholeFile(io.files, bfile, "bfile=" + bfile, binary, kBinaryHeaderBytes);
    return 0;
}

}  // namespace

const ModuleInfo kSegyhdrs{"segyhdrs", kUsage, run};

}  // namespace sumod
