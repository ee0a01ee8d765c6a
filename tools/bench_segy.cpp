// Helper of tools/bench_modules.sh for the SEG-Y case.
//
//   bench_segy make FILE      writes a big-endian format-1 (IBM) SEG-Y file of 20,000
//                             traces of 2,000 samples at 250 us (about 165 MB)
//   bench_segy convert FILE   prints the seconds that the IBM-to-IEEE conversion of the
//                             file's samples alone takes in memory (best of 5 runs)
//   bench_segy --help
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/SegyFormat.h"
#include "tools/ToolArgs.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Builds and times a big-endian SEG-Y test file. make writes a reel header whose text part is
// filled with EBCDIC blanks and whose binary part holds dt, ns and format 1, then kTraces traces
// with a few header words and IBM-float samples. convert loads the whole file into memory and
// decodes every trace's samples with decodeSamples five times, printing the fastest pass in
// seconds. Disk I/O is left out of the timing. main chooses between the two from the first
// positional word.
constexpr int kTraces = 20000;
constexpr int kNs = 2000;

void putBe(unsigned char* p, std::uint32_t v, int width) {
    // Writes the low width bytes of v, most significant first: 250 with width 2 becomes 0x00 0xFA.
    for (int i = 0; i < width; ++i) p[i] = static_cast<unsigned char>(v >> (8 * (width - 1 - i)));
}

int make(const char* path) {
    std::ofstream out(path, std::ios::binary);
    std::vector<unsigned char> reel(sumod::kReelHeaderBytes, 0);
    std::fill(reel.begin(), reel.begin() + sumod::kTextHeaderBytes, 0x40);  // EBCDIC blanks
    unsigned char* bin = reel.data() + sumod::kTextHeaderBytes;
    putBe(bin + sumod::kBinHdt, 250, 2);
    putBe(bin + sumod::kBinHns, kNs, 2);
    putBe(bin + sumod::kBinFormat, 1, 2);
    out.write(reinterpret_cast<const char*>(reel.data()), static_cast<std::streamsize>(reel.size()));
    std::vector<unsigned char> trace(sumod::kHeaderBytes + 4 * kNs);
    for (int i = 0; i < kTraces; ++i) {
        std::fill(trace.begin(), trace.begin() + sumod::kHeaderBytes, 0);
        putBe(trace.data() + sumod::kTraclByte, static_cast<std::uint32_t>(i + 1), 4);
        // Bytes 8 and 12 get 1000 + i/24 and 1 + i%24, so traces come in groups of 24: index 25
        // gives 1001 and 2.
        putBe(trace.data() + 8, static_cast<std::uint32_t>(1000 + i / 24), 4);
        putBe(trace.data() + 12, static_cast<std::uint32_t>(1 + i % 24), 4);
        putBe(trace.data() + sumod::kNsByte, kNs, 2);
        putBe(trace.data() + sumod::kDtByte, 250, 2);
        for (int j = 0; j < kNs; ++j) {
            // A decaying sine with amplitude at most 1000, its phase shifted by the trace index so
            // traces differ.
            const float v = static_cast<float>(1000.0 * std::sin(0.01 * j + i) * std::exp(-0.001 * j));
            putBe(trace.data() + sumod::kHeaderBytes + 4 * j, sumod::floatToIbm(v), 4);
        }
        out.write(reinterpret_cast<const char*>(trace.data()), static_cast<std::streamsize>(trace.size()));
    }
    // The stream state is checked once, after every write, so any failed write gives status 1.
    return out ? 0 : 1;
}

int convert(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (file.size() < sumod::kReelHeaderBytes) return 1;
    const std::size_t traceBytes = sumod::kHeaderBytes + 4 * kNs;
    // Integer division drops a trailing partial trace, and a file of only the reel header yields
    // zero traces.
    const std::size_t traces = (file.size() - sumod::kReelHeaderBytes) / traceBytes;
    std::vector<float> out(kNs);
    double best = 1e9, sink = 0;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < traces; ++i) {
            const unsigned char* t = file.data() + sumod::kReelHeaderBytes + i * traceBytes;
            // Each call overwrites out with the next trace's kNs decoded samples.
            sumod::decodeSamples(sumod::kIbmFloat, true, t + sumod::kHeaderBytes, kNs, 0, out.data());
            // One decoded value per trace goes into sink so the decoding results are read and the
            // work is not discarded as unused.
            sink += out[static_cast<std::size_t>(i) % kNs];
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    // The sink comparison makes the printed figure depend on the decoded values while adding
    // nothing in practice.
    std::printf("%.4f\n", best + (sink == 12345.678 ? 1e-9 : 0));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // At most two positional words are accepted, a command and a file.
    tools::ToolArgs args("bench_segy", "usage: bench_segy make FILE | bench_segy convert FILE\n", argc, argv, 2);
    if (args.exitStatus()) return *args.exitStatus();
    const std::vector<std::string>& words = args.positional();
    if (words.size() == 2 && words[0] == "make") return make(words[1].c_str());
    if (words.size() == 2 && words[0] == "convert") return convert(words[1].c_str());
    // Any other form is refused, and the status ToolArgs then holds becomes the exit status.
    args.refuse(words.empty() ? "no command" : "unknown command " + words[0]);
    return *args.exitStatus();
}
