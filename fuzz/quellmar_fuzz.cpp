// The Bison-2 decoder on arbitrary bytes: the whole conversion of one record,
// read little-endian and swapped, into a sink that only counts the bytes.
#include "quellmar/Bison2Decoder.h"

#include <cstddef>
#include <cstdint>
#include <sstream>

namespace {
class CountingSink final : public quellmar::TraceSink {
public:
    void write(const unsigned char* header, const unsigned char* samples,
               std::size_t sampleBytes) override {
        bytes += 240 + sampleBytes;
        if (sampleBytes > 0) last ^= samples[sampleBytes - 1];
        last ^= header[0];
    }
    std::size_t bytes = 0;
    unsigned char last = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (bool swapped : {false, true}) {
        quellmar::MemorySource in(data, size);
        CountingSink sink;
        std::ostringstream messages;
        quellmar::convertRecord(in, sink, messages, swapped);
    }
    return 0;
}
