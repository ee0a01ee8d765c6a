// Bison-2 seismograph records turned into SU traces, in one pass.
//
// A record is, in this order: a 538-byte text header, one 48-byte header per
// channel, two bytes that carry nothing, then one sample block per channel. The
// text header holds its fields as text, each ended by a zero byte that the
// decoder writes itself (the record's own bytes there are not zero). Sample
// blocks hold 16-bit integers ("W"), 32-bit integers ("S") or groups of four
// 16-bit mantissas with one exponent word ("F"), little-endian unless the
// record is read swapped (big-endian).
//
// The pieces are plain functions on byte buffers; convertRecord() drives them
// over a byte source and a trace sink, holding one channel's block at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quellmar {

inline constexpr std::size_t kTextHeaderBytes = 538;
inline constexpr std::size_t kChannelHeaderBytes = 48;
inline constexpr std::size_t kGapBytes = 2;           // between the channel headers and the samples
inline constexpr std::int64_t kMaxSamples = 8192;     // per channel
inline constexpr int kMinInterval = 1;                // microseconds, what dt can carry
inline constexpr int kMaxInterval = 32767;

// Exit statuses of the program.
enum Status : int {
    kConverted = 0,   // every trace written with all its samples
    kRefused = 1,     // nothing (or, after a failed write, not everything) written
    kIncomplete = 2,  // every trace written, but samples are missing (zeros in their place)
};

// Exchange the two bytes of a 16-bit value / reverse the four bytes of a 32-bit
// value, in place.
void swap_short(std::int16_t* value);
void swap_int(std::int32_t* value);

// A decimal integer as the standard conversion reads it: leading blanks, an
// optional sign, then digits up to the first other character; no digits give 0.
// The value saturates at the 64-bit limits instead of overflowing.
std::int64_t parseInteger(const std::string& text);

// A decimal number (optional fraction and exponent) read in the C locale,
// whatever the process locale; no number gives 0.
double parseNumber(const std::string& text);

// The text of a field: from `first` up to the next zero byte (or the end).
std::string fieldText(const unsigned char* bytes, std::size_t size, std::size_t first);

struct TextHeader {
    std::string job;           // bytes 8-19
    std::string dateTime;      // bytes 22-31
    std::string manufacturer;  // bytes 116-123
    std::string recordName;    // bytes 126-137
    std::string headerType;    // bytes 140-141
    std::string dataFormat;    // bytes 144-145
    char format = 0;           // byte 145: 'W', 'S' or 'F'
    std::string rateText;      // bytes 246-249, as written
    std::int64_t nsValue = 0;  // samples per channel before the 16-bit cut
    std::int16_t channels = 0;
    std::int16_t ns = 0;
    float rate = 0;            // milliseconds
    std::int16_t delay = 0;
    std::int32_t offset = 0;
    std::int32_t fldr = 0;     // the integer from byte 129 (inside the record name)
};

// Zeroes the field ends of the 538 header bytes (in place), then reads the fields.
TextHeader readTextHeader(unsigned char* bytes);

// Zeroes the field ends of one 48-byte channel header (in place) and returns
// its stacked-trace count as text (bytes 0-3).
std::string readChannelHeader(unsigned char* bytes);

// The summary printed on standard error: ten lines, each ended by '\n'.
std::string summaryText(const TextHeader& header);

// The sample interval in microseconds: the float rate times 1000 (formed in
// double) cut toward zero; 0 when it does not fit kMinInterval .. kMaxInterval.
int sampleInterval(float rateMs);

// Why the record cannot be converted (samples per channel, sample rate, channel
// count), or "" when it can.
std::string refusal(const TextHeader& header);

// Bytes of one channel's sample block: 2·ns ("W"), 4·ns ("S"), 10·⌈ns/4⌉ ("F");
// 0 for any other letter.
std::size_t blockBytes(char format, int ns);

// Decodes a channel's block into `out` (which must hold 4·⌈ns/4⌉ values): every
// sample whose bytes lie in the first `available` bytes of `block`; the others
// are 0. Returns the number of samples decoded, at most ns.
int decodeBlock(char format, const unsigned char* block, std::size_t available, int ns,
                bool swapped, float* out);

// The 240-byte SU header shared by every trace of the record (tracr and tracf
// are set per trace). `stackedCount` is the last channel header's count text.
std::array<unsigned char, 240> traceHeader(const TextHeader& header, const std::string& stackedCount);
void setTraceNumber(unsigned char* traceHeader, std::int32_t k);

// Where the record comes from: read() fills up to n bytes and returns how many,
// fewer only at the end of the record. Throws on a read error.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::size_t read(unsigned char* dst, std::size_t n) = 0;
};

// Where the traces go: one call per trace, 240 header bytes and ns little-endian
// floats. Throws when the trace cannot be written.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void write(const unsigned char* header, const unsigned char* samples,
                       std::size_t sampleBytes) = 0;
};

// A record held in memory.
class MemorySource final : public ByteSource {
public:
    MemorySource(const void* data, std::size_t size)
        : data_(static_cast<const unsigned char*>(data)), size_(size) {}
    std::size_t read(unsigned char* dst, std::size_t n) override;

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Converts one record: summary and messages on `messages`, traces into `sink`.
// Returns a Status. Errors of the source or sink propagate as exceptions.
int convertRecord(ByteSource& in, TraceSink& sink, std::ostream& messages, bool swapped);

}  // namespace quellmar
