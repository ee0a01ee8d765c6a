// SEG-Y rev 0 as the modules read and write it: the 3200-byte text header (EBCDIC
// cards), the 400-byte binary header, trace headers whose words 0-179 are the SEG-Y
// words of the SU layout, and the sample codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sumod {

inline constexpr std::size_t kTextHeaderBytes = 3200;
inline constexpr std::size_t kBinaryHeaderBytes = 400;
inline constexpr std::size_t kReelHeaderBytes = kTextHeaderBytes + kBinaryHeaderBytes;
inline constexpr int kSegyWordsEnd = 180;  // trace header bytes 180-239 are SU's own

// Byte offsets within the binary header.
inline constexpr int kBinJobid = 0;
inline constexpr int kBinLino = 4;
inline constexpr int kBinReno = 8;
inline constexpr int kBinNtrpr = 12;
inline constexpr int kBinHdt = 16;
inline constexpr int kBinHns = 20;
inline constexpr int kBinFormat = 24;
inline constexpr int kBinExtendedTextHeaders = 304;  // rev 1: count of 3200-byte headers
// The binary header's 27 assigned words of rev 0 (3 of 32 bits, 24 of 16 bits).
inline constexpr std::size_t kBinaryWordsBytes = 60;

// Trace header offsets the SEG-Y modules use besides those of HeaderWords.h.
inline constexpr int kTridByte = 28;
inline constexpr int kTrwfByte = 168;

// Reverses the byte order of the SEG-Y words of a trace header (bytes 0-179), each
// word by its own width; bytes 180-239 are left as they are.
void swapTraceHeaderWords(unsigned char* header);
// Reverses the byte order of the binary header's words: three 32-bit words, then
// 16-bit words to the end (the unassigned area counts as 16-bit words).
void swapBinaryHeader(unsigned char* binary);

// The conversion tables of POSIX dd: conv=ascii and conv=ebcdic.
extern const unsigned char kEbcdicToAscii[256];
extern const unsigned char kAsciiToEbcdic[256];

// The text header as `dd conv=ascii cbs=80` writes it: each 80-byte card converted to
// ASCII, its trailing blanks removed and a line end added.
std::string textHeaderToAscii(const unsigned char* text);
// 3200 EBCDIC bytes from card lines (LF or CR LF ends), each padded with blanks or cut
// to 80 characters; lines past the 40th are ignored. Throws ModuleError naming
// `what` when there are fewer than 40 lines.
std::vector<unsigned char> cardsToEbcdic(std::string_view text, const std::string& what);

// IBM System/360 single precision to IEEE: exact where IEEE has the value, ±FLT_MAX
// beyond its range, 0 below its normal range.
float ibmToFloat(std::uint32_t ibm);
// IEEE to IBM by truncating the mantissa; infinities become the largest IBM value,
// NaN 0.
std::uint32_t floatToIbm(float f);

// Sample codes of the binary header.
enum SampleFormat : int { kIbmFloat = 1, kInt32 = 2, kInt16 = 3, kIeeeFloat = 5, kInt8 = 8 };
// Bytes per sample of a code, 0 for a code the modules do not know.
int sampleBytes(int format);

// Decodes n samples of `format` (1, 2, 3, 5 or 8) stored big-endian (`bigEndian`)
// or in the machine's order into floats; integer codes are scaled by 2^-trwf.
void decodeSamples(int format, bool bigEndian, const unsigned char* in, std::size_t n,
                   int trwf, float* out);
// Encodes n floats as IBM (`ibm`) or IEEE samples, big-endian or in the machine's order.
void encodeSamples(bool ibm, bool bigEndian, const float* in, std::size_t n, unsigned char* out);
// Reverses the byte order of n samples of `width` bytes in place.
void swapSamples(unsigned char* p, std::size_t n, int width);

}  // namespace sumod
