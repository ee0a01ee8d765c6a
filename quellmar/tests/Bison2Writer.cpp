#include "quellmar/tests/Bison2Writer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace quellmar {

namespace {

// One text field of the 538-byte header: first byte and width (README.md).
struct Field {
    const char* name;
    std::size_t first;
    std::size_t width;
};
constexpr Field kJobField{"job number", 8, 12};
constexpr Field kDateField{"date and time", 22, 10};
constexpr Field kMakerField{"manufacturer code", 116, 8};
constexpr Field kNameField{"record name", 126, 12};
constexpr Field kHeaderTypeField{"header type", 140, 2};
constexpr Field kFormatField{"data format", 144, 2};
constexpr Field kChannelsField{"number of channels", 218, 4};
constexpr Field kSamplesField{"samples per channel", 238, 6};
constexpr Field kRateField{"sample rate", 246, 4};
constexpr Field kDelayField{"delay", 252, 4};
constexpr Field kOffsetField{"offset", 374, 80};

constexpr std::size_t kTextBytes = 538;
constexpr std::size_t kChannelBytes = 48;
constexpr char kFiller = '7';  // every byte outside the fields, field ends included

void put(std::string& bytes, const Field& f, const std::string& text, char pad) {
    if (text.size() > f.width)
        throw std::invalid_argument(std::string(f.name) + " \"" + text + "\" is wider than its " +
                                    std::to_string(f.width) + " bytes");
    bytes.replace(f.first, f.width, text + std::string(f.width - text.size(), pad));
}

void put16(std::string& out, std::int64_t v, bool big) {
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        throw std::invalid_argument("sample " + std::to_string(v) + " does not fit 16 bits");
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    const char lo = static_cast<char>(u & 0xff), hi = static_cast<char>(u >> 8);
    out += big ? hi : lo;
    out += big ? lo : hi;
}

void put32(std::string& out, std::int64_t v, bool big) {
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw std::invalid_argument("sample " + std::to_string(v) + " does not fit 32 bits");
    const auto u = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    for (int i = 0; i < 4; ++i) {
        const int shift = big ? 24 - 8 * i : 8 * i;
        out += static_cast<char>((u >> shift) & 0xff);
    }
}

std::string block(const RecordDescription& r, const ChannelDescription& c, std::size_t k) {
    if (!c.block.empty()) return c.block;
    if (c.samples.size() != static_cast<std::size_t>(std::max(r.ns, 0)))
        throw std::invalid_argument("channel " + std::to_string(k) + " has " +
                                    std::to_string(c.samples.size()) + " samples, not " +
                                    std::to_string(r.ns));
    std::string out;
    switch (r.format) {
    case 'W':
        for (std::int64_t v : c.samples) put16(out, v, r.bigEndian);
        break;
    case 'S':
        for (std::int64_t v : c.samples) put32(out, v, r.bigEndian);
        break;
    case 'F':
        for (std::size_t g = 0; 4 * g < c.samples.size(); ++g) {
            std::uint16_t exponents = 0;
            for (std::size_t i = 0; i < 4; ++i) {
                std::int16_t m = 0x2222;  // behind the last sample: must not be written
                int e = 1;
                if (4 * g + i < c.samples.size() && !encodeFloating(c.samples[4 * g + i], m, e))
                    throw std::invalid_argument("sample " + std::to_string(c.samples[4 * g + i]) +
                                                " is no 16-bit mantissa times 2^0..2^15");
                put16(out, m, r.bigEndian);
                exponents = static_cast<std::uint16_t>(exponents | (e << (12 - 4 * i)));
            }
            put16(out, static_cast<std::int16_t>(exponents), r.bigEndian);
        }
        break;
    default: break;  // no sample block
    }
    return out;
}

}  // namespace

bool encodeFloating(std::int64_t value, std::int16_t& mantissa, int& exponent) {
    exponent = 0;
    while (value != 0 && value % 2 == 0 && exponent < 15) {
        value /= 2;
        ++exponent;
    }
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return false;
    mantissa = static_cast<std::int16_t>(value);
    return true;
}

std::string writeBison2(const RecordDescription& r) {
    std::string text(kTextBytes, kFiller);
    put(text, kJobField, r.job, r.pad);
    put(text, kDateField, r.dateTime, r.pad);
    put(text, kMakerField, r.manufacturer, r.pad);
    put(text, kNameField, r.recordName, r.pad);
    put(text, kHeaderTypeField, r.headerType, r.pad);
    put(text, kFormatField, std::string("0") + r.format, r.pad);
    put(text, kChannelsField, r.channelsText.value_or(std::to_string(r.channels.size())), r.pad);
    put(text, kSamplesField, r.nsText.value_or(std::to_string(r.ns)), r.pad);
    put(text, kRateField, r.rate, r.pad);
    put(text, kDelayField, r.delayText.value_or(std::to_string(r.delay)), r.pad);
    put(text, kOffsetField, r.offsetText.value_or(std::to_string(r.offset)), r.pad);

    std::string out = text;
    for (std::size_t k = 0; k < r.channels.size(); ++k) {
        // Bytes 4-47 carry a channel label and filler that the converter must not use.
        std::string h = "CH" + std::to_string(k + 1) + "-";
        h.resize(kChannelBytes - 4, kFiller);
        const std::string& stacked = r.channels[k].stacked;
        if (stacked.size() > 4)
            throw std::invalid_argument("stacked count \"" + stacked + "\" is wider than 4 bytes");
        out += stacked + std::string(4 - stacked.size(), r.pad) + h;
    }
    out += "\xa5\x5a";  // the two bytes before the samples
    for (std::size_t k = 0; k < r.channels.size(); ++k) out += block(r, r.channels[k], k + 1);
    return out;
}

std::int64_t patternSample(char format, int k, int j) {
    const std::int64_t v = (static_cast<std::int64_t>(k) * 7919 + static_cast<std::int64_t>(j) * 104729) % 4001 - 2000;
    switch (format) {
    case 'S': return v * 4096 + k;       // up to about 2^23: every value is a float
    case 'F': return v * (std::int64_t{1} << (j % 12));
    default: return v * 16 + (j % 16);   // W
    }
}

}  // namespace quellmar
