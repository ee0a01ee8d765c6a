#include "sumodules/lib/Samples.h"

#include "sumodules/lib/TraceStream.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace sumod {

namespace {
std::uint32_t swap32(std::uint32_t v) { return __builtin_bswap32(v); }
}  // namespace

void loadSamples(const unsigned char* bytes, float* x, std::size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(x, bytes, n * 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t v;
            std::memcpy(&v, bytes + 4 * i, 4);
            x[i] = std::bit_cast<float>(swap32(v));
        }
    }
}

void storeSamples(const float* x, unsigned char* bytes, std::size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, x, n * 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t v = swap32(std::bit_cast<std::uint32_t>(x[i]));
            std::memcpy(bytes + 4 * i, &v, 4);
        }
    }
}

SampleBlock::SampleBlock(TraceWriter& out, std::size_t sampleBytes, std::size_t traces)
    : out_(out), sampleBytes_(sampleBytes), traces_(traces < 1 ? 1 : traces),
      bytes_(sampleBytes_ * traces_) {}

unsigned char* SampleBlock::take() {
    if (used_ == traces_) {
        out_.flush();
        used_ = 0;
    }
    return bytes_.data() + sampleBytes_ * used_++;
}

}  // namespace sumod
