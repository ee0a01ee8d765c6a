/*
 * Turns one Bison-2 record into SU traces by reading, in order, the text header, every channel
 * header, the two gap bytes, and then one sample block per channel. Field ends in the fixed-size
 * headers are zeroed in place, so each field can be cut out as a zero-ended string and parsed. The
 * parsed header is checked before any trace is written. One 240-byte SU header is built once and
 * shared by all traces, with only its trace numbers patched per channel. After the source first
 * runs short, every later sample is written as 0.
 */
#include "quellmar/Bison2Decoder.h"

#include "sumodules/lib/HeaderWords.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <locale.h>

namespace quellmar {

namespace {

// Bytes of the text header that end its fields; the record carries other bytes there.
constexpr int kTextFieldEnds[] = {6,   20,  32,  114, 124, 138, 142, 146, 154,
                                  160, 174, 188, 202, 216, 222, 236, 244, 250,
                                  256, 268, 280, 290, 372, 454, 536};
// Bytes of a channel header that end its fields.
constexpr int kChannelFieldEnds[] = {4, 10, 16, 22, 28, 34, 40, 46};

// Where the fields start.
enum TextField : std::size_t {
    // Offsets point just past the preceding field end, so kRecordNumber (129) lies inside the
    // record name and kFormatLetter (145) is the second byte of the data-format text.
    kJob = 8,
    kDateTime = 22,
    kManufacturer = 116,
    kRecordName = 126,
    kRecordNumber = 129,
    kHeaderType = 140,
    kDataFormat = 144,
    kFormatLetter = 145,
    kChannels = 218,
    kSamples = 238,
    kRate = 246,
    kDelay = 252,
    kOffset = 374,
};

// The first vsnprintf call only measures the length. va_copy keeps a fresh list for the second
// call, because the first call consumes args. Writing size()+1 bytes is allowed because the
// string's terminator slot follows its data. A negative n (encoding error) yields "".
std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, again);
    va_end(again);
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The low 16 / 32 bits of a parsed value, as the record's fields hold them.
std::int16_t low16(std::int64_t v) {
    // Keeps the value modulo 2^16, so 40000 becomes 40000-65536 = -25536 and -1 stays -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}
std::int32_t low32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

int wordByte(const char* name) { return sumod::headerWord(name).byte; }

bool knownFormat(char letter) { return letter == 'W' || letter == 'S' || letter == 'F'; }

}  // namespace

void swap_short(std::int16_t* value) {
    const auto u = static_cast<std::uint16_t>(*value);
    *value = static_cast<std::int16_t>(static_cast<std::uint16_t>((u >> 8) | (u << 8)));
}

void swap_int(std::int32_t* value) {
    const auto u = static_cast<std::uint32_t>(*value);
    *value = static_cast<std::int32_t>((u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) |
                                       (u << 24));
}

std::int64_t parseInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::uint64_t kLimit = std::numeric_limits<std::int64_t>::max();
    std::uint64_t magnitude = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // magnitude*10+digit stays ≤ kLimit exactly when magnitude ≤ (kLimit-digit)/10, so the
        // check fires before any overflow. Once saturated, the loop still consumes the remaining
        // digits and only the sign is kept.
        if (saturated || magnitude > (kLimit - digit) / 10) saturated = true;
        else magnitude = magnitude * 10 + digit;
    }
    if (saturated)
        return negative ? std::numeric_limits<std::int64_t>::min()
                        : std::numeric_limits<std::int64_t>::max();
    return negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

double parseNumber(const std::string& text) {
    // Built once and kept for the process's life, so strtod_l always reads '.' as the decimal
    // point, even after setlocale changes the process locale.
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return ::strtod_l(text.c_str(), nullptr, cLocale);
}

std::string fieldText(const unsigned char* bytes, std::size_t size, std::size_t first) {
    if (first >= size) return {};
    // The search is bounded by size, so a field with no zero byte ends at the buffer's end instead
    // of running past it.
    const void* end = std::memchr(bytes + first, 0, size - first);
    const std::size_t n =
        end ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - bytes) - first
            : size - first;
    return std::string(reinterpret_cast<const char*>(bytes + first), n);
}

TextHeader readTextHeader(unsigned char* bytes) {
    // The zeroes must be written before any field is read, since each field's text runs to the
    // next zero. The largest end, 536, is inside the 538 bytes.
    for (int at : kTextFieldEnds) bytes[at] = 0;
    auto text = [&](std::size_t first) { return fieldText(bytes, kTextHeaderBytes, first); };
    TextHeader h;
    h.job = text(kJob);
    h.dateTime = text(kDateTime);
    h.manufacturer = text(kManufacturer);
    h.recordName = text(kRecordName);
    h.headerType = text(kHeaderType);
    h.dataFormat = text(kDataFormat);
    // Read raw rather than from the zero-ended text, so it is the second byte of the data-format
    // field even when that text is shorter.
    h.format = static_cast<char>(bytes[kFormatLetter]);
    h.fldr = low32(parseInteger(text(kRecordNumber)));
    h.channels = low16(parseInteger(text(kChannels)));
    // The full value is kept so that refusal() sees counts past 16 bits: 70000 would become ns
    // 4464, but it is refused as more than 8192.
    h.nsValue = parseInteger(text(kSamples));
    h.ns = low16(h.nsValue);
    h.rateText = text(kRate);
    h.rate = static_cast<float>(parseNumber(h.rateText));
    h.delay = low16(parseInteger(text(kDelay)));
    h.offset = low32(parseInteger(text(kOffset)));
    return h;
}

std::string readChannelHeader(unsigned char* bytes) {
    // The zero at byte 4 limits the returned text to bytes 0-3; 46 is the last index written of
    // 48.
    for (int at : kChannelFieldEnds) bytes[at] = 0;
    return fieldText(bytes, kChannelHeaderBytes, 0);
}

std::string summaryText(const TextHeader& h) {
    return format("Job number :%s\n", h.job.c_str()) +
           format("Date + time :%s\n", h.dateTime.c_str()) +
           format("Manufacturer code :%s\n", h.manufacturer.c_str()) +
           format("Record name :%s\n", h.recordName.c_str()) +
           format("Header type :%s\n", h.headerType.c_str()) +
           format("Data format :%s\n", h.dataFormat.c_str()) +
           format("Number of channels :%d\n", h.channels) + format("Samples :%d\n", h.ns) +
           format("Sample rate :%f msec\n", static_cast<double>(h.rate)) +
           format("Delay :%d\n", h.delay);
}

int sampleInterval(float rateMs) {
    const double us = static_cast<double>(rateMs) * 1000.0;
    // The negated test also rejects NaN. Because the range is open at kMaxInterval+1, truncation
    // can never exceed 32767. For example, 0.25 ms gives 250, while 0.0005 ms gives 0.5 µs and
    // returns 0.
    if (!(us >= kMinInterval && us < kMaxInterval + 1.0)) return 0;
    return static_cast<int>(us);
}

std::string refusal(const TextHeader& h) {
    // Checks run in the order channels, sample count, rate, and only the first failure is
    // reported. A sample count of 0 passes.
    if (h.channels <= 0)
        return format("the record has no channels (number of channels %d): nothing to convert",
                      h.channels);
    if (h.nsValue < 0 || h.nsValue > kMaxSamples)
        return format("%lld samples per channel: the converter takes 0 to %lld",
                      static_cast<long long>(h.nsValue), static_cast<long long>(kMaxSamples));
    if (sampleInterval(h.rate) == 0)
        return format("sample rate \"%s\" ms: the sample interval must be %d to %d microseconds",
                      h.rateText.c_str(), kMinInterval, kMaxInterval);
    return {};
}

std::size_t blockBytes(char format, int ns) {
    if (ns <= 0) return 0;
    const auto n = static_cast<std::size_t>(ns);
    switch (format) {
    case 'W': return 2 * n;
    case 'S': return 4 * n;
    // Each group of four samples takes 8 mantissa bytes plus a 2-byte exponent word; ns = 5 needs
    // 2 groups, so 20 bytes.
    case 'F': return 10 * ((n + 3) / 4);
    default: return 0;
    }
}

int decodeBlock(char format, const unsigned char* block, std::size_t available, int ns,
                bool swapped, float* out) {
    if (ns <= 0) return 0;
    const std::size_t groups = (static_cast<std::size_t>(ns) + 3) / 4;
    // The whole padded output is zeroed first, so samples beyond the bytes available come out as
    // 0.
    std::fill(out, out + 4 * groups, 0.0f);
    // Clamped so that a longer buffer never decodes past this channel's block.
    available = std::min(available, blockBytes(format, ns));
    std::size_t decoded = 0;
    switch (format) {
    case 'W':
        decoded = available / 2;
        for (std::size_t i = 0; i < decoded; ++i) {
            std::int16_t v = sumod::getI16(block + 2 * i);
            if (swapped) swap_short(&v);
            out[i] = v;
        }
        break;
    case 'S':
        decoded = available / 4;
        for (std::size_t i = 0; i < decoded; ++i) {
            std::int32_t v = sumod::getI32(block + 4 * i);
            if (swapped) swap_int(&v);
            out[i] = static_cast<float>(v);  // the nearest float beyond 2^24
        }
        break;
    case 'F': {
        const std::size_t whole = available / 10;
        for (std::size_t g = 0; g < whole; ++g) {
            const unsigned char* p = block + 10 * g;
            std::int16_t e = sumod::getI16(p + 8);
            if (swapped) swap_short(&e);
            const auto exponents = static_cast<std::uint16_t>(e);
            for (int k = 0; k < 4; ++k) {
                std::int16_t m = sumod::getI16(p + 2 * k);
                if (swapped) swap_short(&m);
                // Sample k takes one nibble of the exponent word, from the top down: k=0 uses bits
                // 12-15 and k=3 uses bits 0-3. With exponents 0x2100 and m=3 at k=0, the shift is
                // 2 and the value is 12.
                const int shift = (exponents >> (12 - 4 * k)) & 0xf;
                // A shift of at most 15 keeps the product within int32: 32767·32768 < 2^31.
                out[4 * g + k] = static_cast<float>(std::int32_t{m} * (std::int32_t{1} << shift));
            }
        }
        // A trailing partial group of fewer than 10 bytes decodes nothing.
        decoded = 4 * whole;
        break;
    }
    default: break;
    }
    // For 'F', whole groups can run past ns: ns=5 with 20 bytes decodes 8 slots, but 5 is
    // returned.
    return static_cast<int>(std::min(decoded, static_cast<std::size_t>(ns)));
}

std::array<unsigned char, 240> traceHeader(const TextHeader& h, const std::string& stackedCount) {
    // Every word not set below stays 0 from this value-initialisation.
    std::array<unsigned char, 240> t{};
    unsigned char* p = t.data();
    sumod::putI32(p + wordByte("tracl"), 1);
    sumod::putI32(p + wordByte("fldr"), h.fldr);
    sumod::putI32(p + wordByte("ep"), 0);
    sumod::putI16(p + wordByte("nhs"), 1);
    // The stacked count text is parsed and cut to 16 bits like the text header's numbers.
    sumod::putI16(p + wordByte("duse"), low16(parseInteger(stackedCount)));
    sumod::putI32(p + wordByte("offset"), h.offset);
    sumod::putI16(p + wordByte("counit"), 1);
    sumod::putI16(p + wordByte("laga"), h.delay);
    sumod::putI16(p + sumod::kNsByte, h.ns);
    // refusal() has already ensured this is nonzero for any record that reaches trace writing.
    sumod::putI16(p + sumod::kDtByte, static_cast<std::int16_t>(sampleInterval(h.rate)));
    // year, day, hour, minute and sec stay 0: the record's date field has no known split.
    sumod::putI16(p + wordByte("timbas"), 1);
    return t;
}

void setTraceNumber(unsigned char* traceHeader, std::int32_t k) {
    // Both trace numbers receive the same channel number k.
    sumod::putI32(traceHeader + sumod::kTracrByte, k);
    sumod::putI32(traceHeader + wordByte("tracf"), k);
}

std::size_t MemorySource::read(unsigned char* dst, std::size_t n) {
    // n is clamped to the bytes left, so the end of the data gives 0 and at_ never passes size_.
    n = std::min(n, size_ - at_);
    if (n > 0) std::memcpy(dst, data_ + at_, n);
    at_ += n;
    return n;
}

int convertRecord(ByteSource& in, TraceSink& sink, std::ostream& messages, bool swapped) {
    std::uint64_t total = 0;
    // Every byte received is counted in total, which the cut messages report; zero-length reads
    // never reach the source.
    auto readPart = [&](unsigned char* dst, std::size_t n) {
        const std::size_t got = n > 0 ? in.read(dst, n) : 0;
        total += got;
        return got;
    };
    auto refuse = [&](const std::string& why) {
        messages << "quellmar: " << why << '\n';
        return kRefused;
    };
    auto cut = [&](const std::string& where) {
        return refuse("the record is cut " + where + " (" + std::to_string(total) +
                      " bytes read): nothing converted");
    };

    std::array<unsigned char, kTextHeaderBytes> text{};
    // An input with no bytes at all is reported differently from one that stops part-way through
    // the header.
    if (readPart(text.data(), text.size()) < text.size())
        return total == 0 ? refuse("no input: standard input is empty")
                          : cut("inside its text header of " + std::to_string(kTextHeaderBytes) +
                                " bytes");
    const TextHeader h = readTextHeader(text.data());
    // The summary is printed before the checks, so a refused record still shows its header.
    messages << summaryText(h);
    if (const std::string why = refusal(h); !why.empty()) return refuse(why);

    std::array<unsigned char, kChannelHeaderBytes> channel{};
    std::string stacked;
    // Each channel header is read and printed, but stacked is overwritten, so only the last one
    // reaches the trace header.
    for (int k = 1; k <= h.channels; ++k) {
        if (readPart(channel.data(), channel.size()) < channel.size())
            return cut("inside the header of channel " + std::to_string(k));
        stacked = readChannelHeader(channel.data());
        messages << "Number of stacked traces :" << stacked << '\n';
    }
    std::array<unsigned char, kGapBytes> gap{};
    if (readPart(gap.data(), gap.size()) < gap.size()) return cut("before its samples");

    std::array<unsigned char, 240> header = traceHeader(h, stacked);
    const int ns = h.ns;
    // For an unknown format letter this is empty and never read.
    std::vector<unsigned char> block(blockBytes(h.format, ns));
    // Padded to a multiple of four, the size decodeBlock() needs for its zero-fill.
    std::vector<float> values(4 * ((static_cast<std::size_t>(ns) + 3) / 4));
    std::vector<unsigned char> samples(4 * static_cast<std::size_t>(ns));
    const bool known = knownFormat(h.format);
    bool ended = false;
    int status = kConverted;
    for (int k = 1; k <= h.channels; ++k) {
        setTraceNumber(header.data(), k);
        if (!known) {
            messages << "Error\n";
            std::fill(values.begin(), values.end(), 0.0f);
            status = kIncomplete;
        } else {
            // After the first short read, no more reads happen; decoding 0 bytes then yields an
            // all-zero trace and decoded 0.
            const std::size_t got = ended ? 0 : readPart(block.data(), block.size());
            const int decoded = decodeBlock(h.format, block.data(), got, ns, swapped, values.data());
            // The !ended test makes the cut message appear only once, at the channel where the
            // data ran out.
            if (!ended && decoded < ns) {
                ended = true;
                status = kIncomplete;
                messages << "quellmar: the record is cut inside the samples of channel " << k
                         << " at sample " << decoded + 1 << " of " << ns << " (" << total
                         << " bytes read): the samples from there on are written as 0\n";
            }
        }
        for (int j = 0; j < ns; ++j)
            sumod::putI32(samples.data() + 4 * j, std::bit_cast<std::int32_t>(values[j]));
        // A trace is written for every channel, even after the data has ended or the format is
        // unknown.
        sink.write(header.data(), samples.data(), samples.size());
    }
    if (!known)
        messages << "quellmar: data format \"" << h.dataFormat
                 << "\": the sample format is not W, S or F, every sample is written as 0\n";
    return status;
}

}  // namespace quellmar
