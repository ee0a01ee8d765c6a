// The SU trace header, word by word: name, byte offset and stored type, as in the
// published Seismic Unix layout (SEG-Y rev 0 trace header words, then the package's
// extension words). All words are little-endian in the stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sumod {

inline constexpr std::size_t kHeaderBytes = 240;

enum class WordType { Int32, Int16, UInt16, Float32 };

struct HeaderWord {
    const char* name;
    int byte;
    WordType type;
};

// Every named word, in header order.
const std::vector<HeaderWord>& headerWords();

// The word of that name, or nullptr.
const HeaderWord* findHeaderWord(std::string_view name);

// The word of that name; throws ModuleError naming the unknown word (and a close
// name when there is one).
const HeaderWord& headerWord(std::string_view name);

// "32-bit integer", "16-bit integer", "16-bit unsigned integer", "32-bit float".
const char* typeText(WordType type);

// Reads the word from a 240-byte header. Every type fits a double exactly.
double getWord(const unsigned char* header, const HeaderWord& word);

// Stores v into the word in its own type: integers are cut toward zero. Throws
// ModuleError when v is not finite or does not fit the type.
void setWord(unsigned char* header, const HeaderWord& word, double v);

// Little-endian helpers for fixed offsets.
std::int32_t getI32(const unsigned char* p);
std::int16_t getI16(const unsigned char* p);
std::uint16_t getU16(const unsigned char* p);
void putI32(unsigned char* p, std::int32_t v);
void putI16(unsigned char* p, std::int16_t v);
void putU16(unsigned char* p, std::uint16_t v);
float getF32(const unsigned char* p);
void putF32(unsigned char* p, float v);

// Byte offsets the modules use directly.
inline constexpr int kTraclByte = 0;
inline constexpr int kTracrByte = 4;
inline constexpr int kDelrtByte = 108;
inline constexpr int kNsByte = 114;
inline constexpr int kDtByte = 116;
inline constexpr int kD1Byte = 180;
inline constexpr int kF1Byte = 184;
inline constexpr int kNtrByte = 204;

// Plain number text without trailing zeros ("6400", "0.012").
std::string numberText(double v);

// A name of `candidates` within edit distance 2 of `name`, or "".
std::string closestName(std::string_view name, const std::vector<std::string_view>& candidates);

}  // namespace sumod
