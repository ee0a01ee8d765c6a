#include "sumodules/modules/SegyToSu.h"

#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/SegyFormat.h"
#include "sumodules/lib/TraceStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace sumod {

namespace {

constexpr std::size_t kOutBuffer = 512u << 10;
constexpr std::int16_t kShortSamplesTrid = 202;  // 16-bit samples kept as they are

// What becomes of the samples of one sample code.
struct SamplePlan {
    int inBytes = 4;        // bytes per sample in the file
    int outBytes = 4;       // bytes per sample in the SU trace
    bool decode = false;    // to float through decodeSamples
    bool shortTrid = false; // 16-bit samples kept: trid 202
};

SamplePlan planFor(int format, const SegyToSuOptions& o) {
    SamplePlan p;
    const int bytes = sampleBytes(format);
    if (bytes == 0) {
        if (!o.override)
            throw ModuleError("sample format " + std::to_string(format) +
                              " is not supported (1, 2, 3, 5 or 8; over=1 reads any other "
                              "code as raw 4-byte samples)");
        return p;  // raw 4-byte samples
    }
    p.inBytes = bytes;
    if (o.convert || format == kInt32 || format == kInt8) {
        p.decode = true;
    } else if (format == kInt16) {
        p.outBytes = 2;
        p.shortTrid = true;
    }
    return p;
}

void writeFile(FileAccess& files, const std::string& path, const std::string& key,
               const void* data, std::size_t n) {
    if (!path.empty()) writeWholeFile(files, path, key + "=" + path, data, n);
}

}  // namespace

std::int64_t segyToSu(const SegyToSuOptions& o, InStream& in, OutStream& out,
                      FileAccess& files) {
    BufferedInput input(in);
    if (!input.fill(kReelHeaderBytes)) {
        if (input.available() == 0) throw ModuleError("no input: the SEG-Y file is empty");
        throw ModuleError("the SEG-Y file ends inside its reel header (" +
                          std::to_string(input.available()) + " of 3600 bytes)");
    }
    const std::string text = textHeaderToAscii(input.data());
    unsigned char binary[kBinaryHeaderBytes];
    std::memcpy(binary, input.data() + kTextHeaderBytes, kBinaryHeaderBytes);
    input.consume(kReelHeaderBytes);
    if (o.swap) swapBinaryHeader(binary);

    const int format = o.override && o.format ? *o.format : getI16(binary + kBinFormat);
    const int ns = o.ns ? *o.ns : getU16(binary + kBinHns);
    if (ns <= 0 || ns > 65535)
        throw ModuleError(o.ns ? "ns=" + std::to_string(ns) + " must be 1 to 65535"
                               : std::string("the binary header has 0 samples per trace "
                                             "(give ns=)"));
    const SamplePlan plan = planFor(format, o);
    putU16(binary + kBinHns, static_cast<std::uint16_t>(ns));

    // Extended text headers follow the reel header; they are kept, not decoded.
    const int extended = getI16(binary + kBinExtendedTextHeaders);
    std::vector<unsigned char> extendedBytes;
    if (extended > 0) {
        const std::size_t n = static_cast<std::size_t>(extended) * kTextHeaderBytes;
        if (!input.fill(n))
            throw ModuleError("the SEG-Y file ends inside its " + std::to_string(extended) +
                              " extended text header(s) (" + std::to_string(input.available()) +
                              " of " + std::to_string(n) + " bytes)");
        extendedBytes.assign(input.data(), input.data() + n);
        input.consume(n);
        // Only now is it known that this file is written: claimed before any is.
        if (!o.extendedFile.empty())
            files.claimOutput(o.extendedFile, "xfile=" + o.extendedFile);
    }
    writeFile(files, o.headerFile, "hfile", text.data(), text.size());
    // The binary file holds the 27 words of bytes 0-59; the rest, revision, fixed
    // length and extended header count among them, is zero: the traces as written
    // follow no extended headers and need no later revision.
    unsigned char binaryOut[kBinaryHeaderBytes] = {};
    std::memcpy(binaryOut, binary, kBinaryWordsBytes);
    writeFile(files, o.binaryFile, "bfile", binaryOut, kBinaryHeaderBytes);
    if (!extendedBytes.empty())
        writeFile(files, o.extendedFile, "xfile", extendedBytes.data(), extendedBytes.size());

    const std::size_t nsz = static_cast<std::size_t>(ns);
    const std::size_t inTrace = kHeaderBytes + nsz * static_cast<std::size_t>(plan.inBytes);
    const std::size_t outSamples = nsz * static_cast<std::size_t>(plan.outBytes);
    // Converted samples wait here until the writer has written them; the buffer grows
    // from a few traces to kOutBuffer as a long file goes on.
    const std::size_t outAligned = (outSamples + 3) & ~std::size_t{3};
    Scratch<float> samples(std::min(std::max(kOutBuffer, outAligned), 8 * outAligned) / 4);
    std::size_t used = 0;
    TraceWriter writer(out);
    unsigned char h[kHeaderBytes];
    std::int64_t written = 0;
    for (std::int64_t number = 1; number <= o.trmax; ++number) {
        if (!input.fill(inTrace)) {
            if (input.available() == 0) break;
            writer.flush();
            throw ModuleError("trace " + std::to_string(number) + " is cut short: " +
                              std::to_string(input.available()) + " of " +
                              std::to_string(inTrace) + " bytes (truncated file)");
        }
        const unsigned char* t = input.data();
        if (number >= o.trmin) {
            std::memcpy(h, t, kHeaderBytes);
            if (o.swap) swapTraceHeaderWords(h);
            putU16(h + kNsByte, static_cast<std::uint16_t>(ns));
            if (plan.shortTrid) putI16(h + kTridByte, kShortSamplesTrid);
            if (o.clean) std::memset(h + kSegyWordsEnd, 0, 30);
            if (4 * samples.size() - used < outAligned) {
                writer.flush();
                used = 0;
                if (4 * samples.size() < kOutBuffer) samples.resize(2 * samples.size());
            }
            unsigned char* s = reinterpret_cast<unsigned char*>(samples.data()) + used;
            if (plan.decode) {
                decodeSamples(format, o.swap, t + kHeaderBytes, nsz, getI16(h + kTrwfByte),
                              samples.data() + used / 4);
            } else {
                std::memcpy(s, t + kHeaderBytes, outSamples);
                if (o.swap) swapSamples(s, nsz, plan.outBytes);
            }
            used += outAligned;
            writer.put(h, s, outSamples);
            ++written;
        }
        input.consume(inTrace);
    }
    writer.finish();
    return written;
}

}  // namespace sumod
