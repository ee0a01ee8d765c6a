// segywrite: SU traces and the reel header files of segyhdrs to a SEG-Y file.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/SegyFormat.h"
#include "sumodules/lib/TraceStream.h"
#include "sumodules/modules/Modules.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace sumod {

namespace {

const char* const kUsage =
    "segywrite - write SU traces to a SEG-Y file\n"
    "\n"
    "  segywrite <in.su tape=out.sgy [conv=1 endian=0 trmin=1 trmax= format= ...]\n"
    "\n"
    "  tape=       the SEG-Y file written (required)\n"
    "  hfile=header    the text cards (as segyhdrs writes them): each line becomes\n"
    "                  an 80-character EBCDIC card (padded with blanks or cut);\n"
    "                  at least 40 lines\n"
    "  bfile=binary    the 400-byte binary header in this machine's byte order; its\n"
    "                  sample code is kept (conv= does not change it); ntrpr 0\n"
    "                  becomes 1\n"
    "  conv=1      1: samples as IBM floating point (mantissa truncated); 0: IEEE\n"
    "  endian=0    0: the file is big-endian; 1: this machine's byte order\n"
    "  trmin=1, trmax=  first and last input trace written (1 = first trace)\n"
    "  format=     sample code written instead of the binary header's\n"
    "  buff=, buffer=, errmax=  accepted and ignored (tape-drive settings)\n"
    "\n"
    "  tracr is renumbered 1, 2, 3 ... over the input; trace header words 0-179 are\n"
    "  written as SEG-Y words, bytes 180-239 as they are.\n"
    "  A regular file is written under a temporary name in its folder and renamed\n"
    "  when complete (keeping an earlier file's permissions): a failed run leaves\n"
    "  an earlier file of that name as it was. A symbolic link is followed and the\n"
    "  file it names replaced so; a device or pipe is written straight; a name of\n"
    "  one of its own descriptors (/dev/stdout, /dev/fd/3) is written through that\n"
    "  descriptor as it was set up (after \">>\" appended to the file).\n"
    "  Errors (message on standard error, exit status 1; a tape file written by\n"
    "  name is left as it was; one written straight, a descriptor of its own\n"
    "  included, keeps what got there, and the message ends \"tape=...: the output\n"
    "  is incomplete.\" where that is part of it): the binary or header file\n"
    "  missing, hns 0 or fewer than 40 cards (checked before the tape is touched);\n"
    "  trmin < 1 or trmax < trmin; a trace whose ns is not hns (Seismic Unix pads\n"
    "  it with stale bytes); an empty or cut input; a tape that is the input,\n"
    "  hfile= or bfile=; an unknown parameter or a malformed number.\n";

// This is how many bytes are gathered before a write to the tape; the buffer starts with the
// 3600-byte reel header and goes out once it reaches this size.
constexpr std::size_t kOutBuffer = 1u << 20;

int run(ModuleIo& io) {
    const Params params(io);
    params.checkKnown({"tape", "conv", "endian", "trmin", "trmax", "format", "hfile", "bfile",
                       "buff", "buffer", "errmax", "verbose"});
    const auto tape = params.text("tape");
    // tape= has no default, unlike hfile= and bfile=.
    if (!tape) throw ModuleError("tape= is missing: name the SEG-Y file to write");
    // Any nonzero conv= picks IBM and 0 picks IEEE; this does not change the binary header's
    // sample code.
    const bool ibm = params.integer("conv").value_or(1) != 0;
    const bool bigEndian = params.integer("endian").value_or(0) == 0;
    const std::int64_t trmin = params.integer("trmin").value_or(1);
    const std::int64_t trmax =
        params.integer("trmax").value_or(std::numeric_limits<std::int64_t>::max());
    const auto format = params.integer("format");
    const std::string hfile = params.text("hfile").value_or("header");
    const std::string bfile = params.text("bfile").value_or("binary");
    if (trmin < 1) throw ModuleError("trmin=" + std::to_string(trmin) + " must be at least 1");
    if (trmax < trmin)
        throw ModuleError("trmax=" + std::to_string(trmax) + " is below trmin=" +
                          std::to_string(trmin));
    // format=, when given, must fit the 16-bit code word it replaces.
    if (format && (*format < 1 || *format > 32767))
        throw ModuleError("format=" + std::to_string(*format) + " must be 1 to 32767");

    // The reel header, checked before the tape is touched.
    const std::vector<unsigned char> text =
        cardsToEbcdic(readWholeFile(io.files, hfile, "hfile=" + hfile), "hfile=" + hfile);
    // hfile= is read and converted before bfile=, so its errors are reported first.
    const std::string binaryFile = readWholeFile(io.files, bfile, "bfile=" + bfile);
    // Exactly 400 bytes are required; a shorter or longer file is refused.
    if (binaryFile.size() != kBinaryHeaderBytes)
        throw ModuleError("bfile=" + bfile + " holds " + std::to_string(binaryFile.size()) +
                          " bytes; a binary header has 400");
    unsigned char binary[kBinaryHeaderBytes];
    std::memcpy(binary, binaryFile.data(), kBinaryHeaderBytes);
    // hns is read here, in this machine's order, before the header is swapped below; 0 is refused,
    // and any other value must match the ns of trace 1.
    const int hns = getU16(binary + kBinHns);
    if (hns == 0) throw ModuleError("bfile=" + bfile + " has hns = 0 samples per trace");
    if (format) putI16(binary + kBinFormat, static_cast<std::int16_t>(*format));
    // A zero ntrpr word becomes 1; a nonzero one is kept.
    if (getI16(binary + kBinNtrpr) == 0) putI16(binary + kBinNtrpr, 1);

    io.files.readsStandardInput();
    TraceReader in(io.in);
    in.start();
    // Only trace 1 is compared with hns here, and this happens before the tape is created, so a
    // mismatch leaves any file named by tape= untouched.
    if (in.ns() != hns)
        throw ModuleError("trace 1 has ns = " + std::to_string(in.ns()) + ", bfile=" + bfile +
                          " has hns = " + std::to_string(hns));

    // The tape is created only after every check on the reel header and the first trace has
    // passed.
    std::unique_ptr<OutFile> file = io.files.create(*tape, "tape=" + *tape);
    // The swap comes after hns has been read, since binary is not read again; with endian=1 the
    // header keeps this machine's order.
    if (bigEndian) swapBinaryHeader(binary);
    std::vector<unsigned char> buffer;
    // Because the buffer is flushed at kOutBuffer, it never holds more than that plus one trace,
    // which is the amount reserved here.
    buffer.reserve(kOutBuffer + in.traceBytes());
    buffer.insert(buffer.end(), text.begin(), text.end());
    buffer.insert(buffer.end(), binary, binary + kBinaryHeaderBytes);
    const std::size_t ns = static_cast<std::size_t>(hns);
    std::vector<float> samples(ns);
    // number counts input traces whether they are written or not; traces before trmin are read and
    // skipped, and the loop stops after trmax or at the end of the input.
    for (std::int64_t number = 1; number <= trmax; ++number) {
        const unsigned char* t = in.next();
        if (!t) break;
        if (number < trmin) continue;
        const std::size_t at = buffer.size();
        buffer.resize(at + in.traceBytes());
        unsigned char* h = buffer.data() + at;
        std::memcpy(h, t, kHeaderBytes);
        // tracr becomes the trace's place in the input and is set in machine order before the
        // swap: with trmin=5, the first trace written has tracr 5.
        putI32(h + kTracrByte, static_cast<std::int32_t>(number));
        if (bigEndian) swapTraceHeaderWords(h);
        // The samples are copied into a float array, so encodeSamples gets typed floats rather
        // than reading them through the byte pointer.
        std::memcpy(samples.data(), t + kHeaderBytes, 4 * ns);
        // encodeSamples writes ns 4-byte samples, IBM or IEEE, in the chosen byte order, straight
        // after the header in the buffer.
        encodeSamples(ibm, bigEndian, samples.data(), ns, h + kHeaderBytes);
        if (buffer.size() >= kOutBuffer) {
            file->write(buffer.data(), buffer.size());
            buffer.clear();
        }
    }
    file->write(buffer.data(), buffer.size());
    // commit follows the last write, so an error from any earlier step leaves the tape
    // uncommitted.
    file->commit();
    return 0;
}

}  // namespace

const ModuleInfo kSegywrite{"segywrite", kUsage, run};

}  // namespace sumod
