// Writes Bison-2 records from a description, for tests and for make_bison2.
// The byte layout it writes is the table in README.md beside this file; it is
// written out here on its own (no code shared with the converter), so that the
// converter's tests check the converter against the table, not against itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quellmar {

struct ChannelDescription {
    std::string stacked = "1";          // stacked-trace count text, bytes 0-3 of its header
    std::vector<std::int64_t> samples;  // ns values (not used when `block` is set)
    std::string block;                  // when not empty: the sample block, written as it is
};

struct RecordDescription {
    std::string job = "JOB1";
    std::string dateTime = "2401151230";
    std::string manufacturer = "BISON2";
    std::string recordName = "REC1";    // the converter's fldr is the number from its 4th byte on
    std::string headerType = "02";
    char format = 'W';                  // 'W', 'S' or 'F' (any other letter is written too)
    int ns = 0;
    std::string rate = "0.5";           // milliseconds, as text
    int delay = 0;
    std::int64_t offset = 0;
    std::vector<ChannelDescription> channels;
    bool bigEndian = false;             // sample data big-endian (converted with "swap")
    char pad = '\0';                    // fills text fields behind their text
    // Texts written in the number fields instead of the numbers above.
    std::optional<std::string> channelsText, nsText, delayText, offsetText;
};

// The record's bytes. Throws std::invalid_argument when a text is wider than its
// field or a sample cannot be written in the record's format (W: 16-bit, S:
// 32-bit, F: a 16-bit mantissa times 2^0 .. 2^15), or a channel has not ns samples.
std::string writeBison2(const RecordDescription& record);

// The F encoding of one value: the mantissa and exponent (0..15) with the
// exponent as large as the value allows (an odd mantissa where possible).
// False when the value has no such form.
bool encodeFloating(std::int64_t value, std::int16_t& mantissa, int& exponent);

// The sample pattern of make_bison2: sample j (from 0) of channel k (from 1), in
// the range of the format and exactly a float.
std::int64_t patternSample(char format, int k, int j);

}  // namespace quellmar
