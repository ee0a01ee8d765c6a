#include "sumodules/lib/HeaderWords.h"

#include "sumodules/lib/ModuleError.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace sumod {

namespace {
constexpr WordType I = WordType::Int32;
constexpr WordType H = WordType::Int16;
constexpr WordType U = WordType::UInt16;
constexpr WordType F = WordType::Float32;

// sdepth is a 32-bit integer here as in the published layout; the suite keeps a
// float in it, whose bit pattern orders the same way for non-negative depths.
const std::vector<HeaderWord> kWords = {
    {"tracl", 0, I},    {"tracr", 4, I},    {"fldr", 8, I},     {"tracf", 12, I},
    {"ep", 16, I},      {"cdp", 20, I},     {"cdpt", 24, I},    {"trid", 28, H},
    {"nvs", 30, H},     {"nhs", 32, H},     {"duse", 34, H},    {"offset", 36, I},
    {"gelev", 40, I},   {"selev", 44, I},   {"sdepth", 48, I},  {"gdel", 52, I},
    {"sdel", 56, I},    {"swdep", 60, I},   {"gwdep", 64, I},   {"scalel", 68, H},
    {"scalco", 70, H},  {"sx", 72, I},      {"sy", 76, I},      {"gx", 80, I},
    {"gy", 84, I},      {"counit", 88, H},  {"wevel", 90, H},   {"swevel", 92, H},
    {"sut", 94, H},     {"gut", 96, H},     {"sstat", 98, H},   {"gstat", 100, H},
    {"tstat", 102, H},  {"laga", 104, H},   {"lagb", 106, H},   {"delrt", 108, H},
    {"muts", 110, H},   {"mute", 112, H},   {"ns", 114, U},     {"dt", 116, U},
    {"gain", 118, H},   {"igc", 120, H},    {"igi", 122, H},    {"corr", 124, H},
    {"sfs", 126, H},    {"sfe", 128, H},    {"slen", 130, H},   {"styp", 132, H},
    {"stas", 134, H},   {"stae", 136, H},   {"tatyp", 138, H},  {"afilf", 140, H},
    {"afils", 142, H},  {"nofilf", 144, H}, {"nofils", 146, H}, {"lcf", 148, H},
    {"hcf", 150, H},    {"lcs", 152, H},    {"hcs", 154, H},    {"year", 156, H},
    {"day", 158, H},    {"hour", 160, H},   {"minute", 162, H}, {"sec", 164, H},
    {"timbas", 166, H}, {"trwf", 168, H},   {"grnors", 170, H}, {"grnofr", 172, H},
    {"grnlof", 174, H}, {"gaps", 176, H},   {"otrav", 178, H},  {"d1", 180, F},
    {"f1", 184, F},     {"d2", 188, F},     {"f2", 192, F},     {"ungpow", 196, F},
    {"unscale", 200, F}, {"ntr", 204, I},   {"mark", 208, H},   {"shortpad", 210, H},
};

std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}
}  // namespace

const std::vector<HeaderWord>& headerWords() { return kWords; }

const HeaderWord* findHeaderWord(std::string_view name) {
    for (const HeaderWord& w : kWords)
        if (name == w.name) return &w;
    return nullptr;
}

std::string closestName(std::string_view name, const std::vector<std::string_view>& candidates) {
    std::string best;
    std::size_t bestDist = 3;
    for (std::string_view c : candidates) {
        const std::size_t d = editDistance(name, c);
        if (d < bestDist) {
            bestDist = d;
            best = std::string(c);
        }
    }
    return best;
}

const HeaderWord& headerWord(std::string_view name) {
    if (const HeaderWord* w = findHeaderWord(name)) return *w;
    std::vector<std::string_view> names;
    for (const HeaderWord& w : kWords) names.emplace_back(w.name);
    std::string text = "unknown header word '" + std::string(name) + "'";
    const std::string near = closestName(name, names);
    if (!near.empty()) text += " (did you mean '" + near + "'?)";
    throw ModuleError(text);
}

const char* typeText(WordType type) {
    switch (type) {
    case WordType::Int32: return "32-bit integer";
    case WordType::Int16: return "16-bit integer";
    case WordType::UInt16: return "16-bit unsigned integer";
    case WordType::Float32: return "32-bit float";
    }
    return "?";
}

std::int32_t getI32(const unsigned char* p) {
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                     std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
}
std::uint16_t getU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::int16_t getI16(const unsigned char* p) { return static_cast<std::int16_t>(getU16(p)); }

void putI32(unsigned char* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}
float getF32(const unsigned char* p) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(getI32(p)));
}
void putF32(unsigned char* p, float v) {
    putI32(p, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v)));
}
void putU16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void putI16(unsigned char* p, std::int16_t v) { putU16(p, static_cast<std::uint16_t>(v)); }

double getWord(const unsigned char* header, const HeaderWord& word) {
    const unsigned char* p = header + word.byte;
    switch (word.type) {
    case WordType::Int32: return getI32(p);
    case WordType::Int16: return getI16(p);
    case WordType::UInt16: return getU16(p);
    case WordType::Float32:
        return getF32(p);
    }
    return 0;
}

std::string numberText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

void setWord(unsigned char* header, const HeaderWord& word, double v) {
    unsigned char* p = header + word.byte;
    auto refuse = [&](const char* why) {
        throw ModuleError("value " + numberText(v) + " " + why + " header word " + word.name +
                          " (" + typeText(word.type) + ")");
    };
    if (!std::isfinite(v)) refuse("cannot be stored in");
    if (word.type == WordType::Float32) {
        if (std::fabs(v) > std::numeric_limits<float>::max()) refuse("does not fit");
        putF32(p, static_cast<float>(v));
        return;
    }
    const double t = std::trunc(v);
    switch (word.type) {
    case WordType::Int32:
        if (t < -2147483648.0 || t > 2147483647.0) refuse("does not fit");
        putI32(p, static_cast<std::int32_t>(t));
        break;
    case WordType::Int16:
        if (t < -32768.0 || t > 32767.0) refuse("does not fit");
        putI16(p, static_cast<std::int16_t>(t));
        break;
    case WordType::UInt16:
        if (t < 0.0 || t > 65535.0) refuse("does not fit");
        putU16(p, static_cast<std::uint16_t>(t));
        break;
    case WordType::Float32: break;
    }
}

}  // namespace sumod
