#include "sumodules/lib/SegyFormat.h"

#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace sumod {

static_assert(std::endian::native == std::endian::little,
              "samples are written in the machine's order, which must be little-endian");

const unsigned char kEbcdicToAscii[256] = {
    0x00, 0x01, 0x02, 0x03, 0x9c, 0x09, 0x86, 0x7f, 0x97, 0x8d, 0x8e, 0x0b,
    0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x9d, 0x85, 0x08, 0x87,
    0x18, 0x19, 0x92, 0x8f, 0x1c, 0x1d, 0x1e, 0x1f, 0x80, 0x81, 0x82, 0x83,
    0x84, 0x0a, 0x17, 0x1b, 0x88, 0x89, 0x8a, 0x8b, 0x8c, 0x05, 0x06, 0x07,
    0x90, 0x91, 0x16, 0x93, 0x94, 0x95, 0x96, 0x04, 0x98, 0x99, 0x9a, 0x9b,
    0x14, 0x15, 0x9e, 0x1a, 0x20, 0xa0, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6,
    0xa7, 0xa8, 0xd5, 0x2e, 0x3c, 0x28, 0x2b, 0x7c, 0x26, 0xa9, 0xaa, 0xab,
    0xac, 0xad, 0xae, 0xaf, 0xb0, 0xb1, 0x21, 0x24, 0x2a, 0x29, 0x3b, 0x7e,
    0x2d, 0x2f, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xcb, 0x2c,
    0x25, 0x5f, 0x3e, 0x3f, 0xba, 0xbb, 0xbc, 0xbd, 0xbe, 0xbf, 0xc0, 0xc1,
    0xc2, 0x60, 0x3a, 0x23, 0x40, 0x27, 0x3d, 0x22, 0xc3, 0x61, 0x62, 0x63,
    0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9,
    0xca, 0x6a, 0x6b, 0x6c, 0x6d, 0x6e, 0x6f, 0x70, 0x71, 0x72, 0x5e, 0xcc,
    0xcd, 0xce, 0xcf, 0xd0, 0xd1, 0xe5, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78,
    0x79, 0x7a, 0xd2, 0xd3, 0xd4, 0x5b, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xdb,
    0xdc, 0xdd, 0xde, 0xdf, 0xe0, 0xe1, 0xe2, 0xe3, 0xe4, 0x5d, 0xe6, 0xe7,
    0x7b, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0xe8, 0xe9,
    0xea, 0xeb, 0xec, 0xed, 0x7d, 0x4a, 0x4b, 0x4c, 0x4d, 0x4e, 0x4f, 0x50,
    0x51, 0x52, 0xee, 0xef, 0xf0, 0xf1, 0xf2, 0xf3, 0x5c, 0x9f, 0x53, 0x54,
    0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xfa, 0xfb,
    0xfc, 0xfd, 0xfe, 0xff,
};

const unsigned char kAsciiToEbcdic[256] = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2d, 0x2e, 0x2f, 0x16, 0x05, 0x25, 0x0b,
    0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x3c, 0x3d, 0x32, 0x26,
    0x18, 0x19, 0x3f, 0x27, 0x1c, 0x1d, 0x1e, 0x1f, 0x40, 0x5a, 0x7f, 0x7b,
    0x5b, 0x6c, 0x50, 0x7d, 0x4d, 0x5d, 0x5c, 0x4e, 0x6b, 0x60, 0x4b, 0x61,
    0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0x7a, 0x5e,
    0x4c, 0x7e, 0x6e, 0x6f, 0x7c, 0xc1, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7,
    0xc8, 0xc9, 0xd1, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xad, 0xe0, 0xbd, 0x9a, 0x6d,
    0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92,
    0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6,
    0xa7, 0xa8, 0xa9, 0xc0, 0x4f, 0xd0, 0x5f, 0x07, 0x20, 0x21, 0x22, 0x23,
    0x24, 0x15, 0x06, 0x17, 0x28, 0x29, 0x2a, 0x2b, 0x2c, 0x09, 0x0a, 0x1b,
    0x30, 0x31, 0x1a, 0x33, 0x34, 0x35, 0x36, 0x08, 0x38, 0x39, 0x3a, 0x3b,
    0x04, 0x14, 0x3e, 0xe1, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,
    0x49, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x62, 0x63,
    0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75,
    0x76, 0x77, 0x78, 0x80, 0x8a, 0x8b, 0x8c, 0x8d, 0x8e, 0x8f, 0x90, 0x6a,
    0x9b, 0x9c, 0x9d, 0x9e, 0x9f, 0xa0, 0xaa, 0xab, 0xac, 0x4a, 0xae, 0xaf,
    0xb0, 0xb1, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xbb,
    0xbc, 0xa1, 0xbe, 0xbf, 0xca, 0xcb, 0xcc, 0xcd, 0xce, 0xcf, 0xda, 0xdb,
    0xdc, 0xdd, 0xde, 0xdf, 0xea, 0xeb, 0xec, 0xed, 0xee, 0xef, 0xfa, 0xfb,
    0xfc, 0xfd, 0xfe, 0xff,
};

namespace {

void swap2(unsigned char* p) { std::swap(p[0], p[1]); }
void swap4(unsigned char* p) {
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
}

// Start bytes of the 32-bit and of the 16-bit SEG-Y words of a trace header.
struct WordPlan {
    std::vector<int> wide, narrow;
    WordPlan() {
        for (const HeaderWord& w : headerWords()) {
            if (w.byte >= kSegyWordsEnd) break;
            (w.type == WordType::Int32 || w.type == WordType::Float32 ? wide : narrow)
                .push_back(w.byte);
        }
    }
};

const WordPlan& wordPlan() {
    static const WordPlan plan;
    return plan;
}

std::uint32_t load32(const unsigned char* p, bool bigEndian) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return bigEndian ? __builtin_bswap32(v) : v;
}
std::uint16_t load16(const unsigned char* p, bool bigEndian) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return bigEndian ? __builtin_bswap16(v) : v;
}

template <bool BigEndian>
void decodeIbm(const unsigned char* __restrict in, std::size_t n, float* __restrict out) {
    for (std::size_t i = 0; i < n; ++i) out[i] = ibmToFloat(load32(in + 4 * i, BigEndian));
}

template <bool BigEndian>
void decodeIeee(const unsigned char* __restrict in, std::size_t n, float* __restrict out) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = std::bit_cast<float>(load32(in + 4 * i, BigEndian));
}

}  // namespace

void swapTraceHeaderWords(unsigned char* header) {
    const WordPlan& plan = wordPlan();
    for (int at : plan.wide) swap4(header + at);
    for (int at : plan.narrow) swap2(header + at);
}

void swapBinaryHeader(unsigned char* binary) {
    for (int at : {kBinJobid, kBinLino, kBinReno}) swap4(binary + at);
    for (std::size_t at = 12; at < kBinaryHeaderBytes; at += 2) swap2(binary + at);
}

std::string textHeaderToAscii(const unsigned char* text) {
    std::string out;
    out.reserve(kTextHeaderBytes + 40);
    for (std::size_t card = 0; card < kTextHeaderBytes; card += 80) {
        std::size_t len = 80;
        while (len > 0 && kEbcdicToAscii[text[card + len - 1]] == ' ') --len;
        for (std::size_t i = 0; i < len; ++i) out += static_cast<char>(kEbcdicToAscii[text[card + i]]);
        out += '\n';
    }
    return out;
}

std::vector<unsigned char> cardsToEbcdic(std::string_view text, const std::string& what) {
    std::vector<unsigned char> out(kTextHeaderBytes, kAsciiToEbcdic[static_cast<unsigned char>(' ')]);
    std::size_t card = 0;
    while (card < 40 && !text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        for (std::size_t i = 0; i < line.size() && i < 80; ++i)
            out[card * 80 + i] = kAsciiToEbcdic[static_cast<unsigned char>(line[i])];
        ++card;
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    if (card < 40)
        throw ModuleError(what + " holds " + std::to_string(card) +
                          " card(s); a SEG-Y text header needs 40");
    return out;
}

float ibmToFloat(std::uint32_t ibm) {
    // ibm = sign, 7-bit base-16 exponent biased by 64, 24-bit fraction:
    // value = fraction * 2^(4 * exponent - 280). The fraction converts to float
    // exactly; the power of two goes into the float's exponent field.
    const std::uint32_t fraction = ibm & 0x00ffffffu;
    const auto exponent = static_cast<std::int32_t>((ibm >> 24) & 0x7fu);
    const std::uint32_t f = std::bit_cast<std::uint32_t>(static_cast<float>(
        static_cast<std::int32_t>(fraction)));
    const std::int32_t biased = static_cast<std::int32_t>(f >> 23) + 4 * exponent - 280;
    std::uint32_t r = (f & 0x007fffffu) | (static_cast<std::uint32_t>(biased) << 23);
    r = biased > 254 ? 0x7f7fffffu : r;
    r = (biased < 1 || fraction == 0) ? 0u : r;
    return std::bit_cast<float>(r | (ibm & 0x80000000u));
}

std::uint32_t floatToIbm(float value) {
    const std::uint32_t b = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t sign = b & 0x80000000u;
    std::int32_t biased = static_cast<std::int32_t>((b >> 23) & 0xffu);
    std::uint32_t mantissa = b & 0x007fffffu;
    if (biased == 255) return mantissa != 0 ? 0u : (sign | 0x7fffffffu);
    if (biased == 0) {
        if (mantissa == 0) return sign;
        biased = 1;  // subnormal: no hidden bit
    } else {
        mantissa |= 0x00800000u;
    }
    // value = mantissa * 2^(biased - 150); as IBM: (mantissa >> s) * 2^(4 * e - 280)
    // with 4 * e = biased + 130 + s, s in 0..3.
    const std::int32_t t = biased + 130;
    const std::int32_t s = (4 - t % 4) % 4;
    const auto exponent = static_cast<std::uint32_t>((t + s) / 4);
    const std::uint32_t fraction = mantissa >> s;
    if (fraction == 0) return sign;
    return sign | exponent << 24 | fraction;
}

int sampleBytes(int format) {
    switch (format) {
    case kIbmFloat:
    case kInt32:
    case kIeeeFloat: return 4;
    case kInt16: return 2;
    case kInt8: return 1;
    default: return 0;
    }
}

void decodeSamples(int format, bool bigEndian, const unsigned char* in, std::size_t n, int trwf,
                   float* out) {
    switch (format) {
    case kIbmFloat:
        if (bigEndian) decodeIbm<true>(in, n, out);
        else decodeIbm<false>(in, n, out);
        return;
    case kIeeeFloat:
        if (bigEndian) decodeIeee<true>(in, n, out);
        else decodeIeee<false>(in, n, out);
        return;
    case kInt32:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<float>(static_cast<std::int32_t>(load32(in + 4 * i, bigEndian)));
        break;
    case kInt16:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<float>(static_cast<std::int16_t>(load16(in + 2 * i, bigEndian)));
        break;
    case kInt8:
        for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>(static_cast<std::int8_t>(in[i]));
        break;
    default: throw ModuleError("sample format " + std::to_string(format) + " cannot be decoded");
    }
    if (trwf != 0)
        for (std::size_t i = 0; i < n; ++i) out[i] = std::ldexp(out[i], -trwf);
}

void encodeSamples(bool ibm, bool bigEndian, const float* in, std::size_t n, unsigned char* out) {
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t v = ibm ? floatToIbm(in[i]) : std::bit_cast<std::uint32_t>(in[i]);
        if (bigEndian) v = __builtin_bswap32(v);
        std::memcpy(out + 4 * i, &v, 4);
    }
}

void swapSamples(unsigned char* p, std::size_t n, int width) {
    if (width == 4)
        for (std::size_t i = 0; i < n; ++i) swap4(p + 4 * i);
    else if (width == 2)
        for (std::size_t i = 0; i < n; ++i) swap2(p + 2 * i);
}

}  // namespace sumod
