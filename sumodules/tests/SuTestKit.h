// Small SU records built and read by fixed byte offsets, and module bodies run in
// memory, for the module tests.
#pragma once

#include "sumodules/lib/ModuleIo.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace sutest {

struct Trace {
    std::array<unsigned char, 240> h{};
    std::vector<float> s;
};

inline void putI32(Trace& t, int at, std::int32_t v) { std::memcpy(&t.h[at], &v, 4); }
inline void putI16(Trace& t, int at, std::int16_t v) { std::memcpy(&t.h[at], &v, 2); }
inline void putU16(Trace& t, int at, std::uint16_t v) { std::memcpy(&t.h[at], &v, 2); }
inline void putF32(Trace& t, int at, float v) { std::memcpy(&t.h[at], &v, 4); }

template <typename T>
T read(std::string_view f, std::size_t at) {
    T v{};
    if (at + sizeof v <= f.size()) std::memcpy(&v, f.data() + at, sizeof v);
    return v;
}
inline std::int32_t i32(std::string_view f, std::size_t at) { return read<std::int32_t>(f, at); }
inline std::int16_t i16(std::string_view f, std::size_t at) { return read<std::int16_t>(f, at); }
inline std::uint16_t u16(std::string_view f, std::size_t at) { return read<std::uint16_t>(f, at); }
inline float f32(std::string_view f, std::size_t at) { return read<float>(f, at); }

// Byte offsets of the words the tests look at.
enum : int { TRACL = 0, TRACR = 4, FLDR = 8, TRACF = 12, CDP = 20, TRID = 28, DUSE = 34,
             SDEPTH = 48, SX = 72, DELRT = 108, NS = 114, DT = 116, YEAR = 156, DAY = 158,
             HOUR = 160, MINUTE = 162, SEC = 164, TRWF = 168, D1 = 180, F1 = 184, NTR = 204,
             MARK = 208, SHORTPAD = 210, FIRST_BREAK = 222 };

// Trace `index` (0-based): a header of varied bytes with tracl = tracr = index + 1,
// trid 1, ns, dt and delrt 0; samples index * 10000 + j.
inline Trace makeTrace(int index, int ns, int dt = 1000) {
    Trace t;
    for (int b = 0; b < 240; ++b) t.h[b] = static_cast<unsigned char>((index * 7 + b * 13) & 0xff);
    putI32(t, TRACL, index + 1);
    putI32(t, TRACR, index + 1);
    putI16(t, TRID, 1);
    putU16(t, NS, static_cast<std::uint16_t>(ns));
    putU16(t, DT, static_cast<std::uint16_t>(dt));
    putI16(t, DELRT, 0);
    t.s.resize(ns);
    for (int j = 0; j < ns; ++j) t.s[j] = static_cast<float>(index * 10000 + j);
    return t;
}

inline std::string bytesOf(const std::vector<Trace>& traces) {
    std::string out;
    for (const Trace& t : traces) {
        out.append(reinterpret_cast<const char*>(t.h.data()), 240);
        out.append(reinterpret_cast<const char*>(t.s.data()), t.s.size() * 4);
    }
    return out;
}

inline std::string traceAt(std::string_view file, int ns, int i) {
    const std::size_t len = 240 + 4 * static_cast<std::size_t>(ns);
    return std::string(file.substr(i * len, len));
}

// A module body run on a memory input, with its files in memory.
struct MemoryRun {
    int status = -1;
    std::string out, err;
    sumod::MemoryFiles files;
};

inline MemoryRun runInMemory(const sumod::ModuleInfo& module, std::vector<std::string> args,
                             std::string_view input,
                             std::map<std::string, std::string> files = {}) {
    MemoryRun r;
    r.files.files = std::move(files);
    sumod::MemoryInStream in(input);
    sumod::StringOutStream out(r.out), err(r.err);
    sumod::ModuleIo io{module.name, std::move(args), in, out, err, r.files};
    r.status = sumod::runModule(module, io);
    return r;
}

// The value of a 32-bit word (`at`) in every trace of an SU stream of ns samples.
inline std::vector<std::int32_t> wordOfEach(std::string_view file, int ns, int at) {
    std::vector<std::int32_t> v;
    const std::size_t len = 240 + 4 * static_cast<std::size_t>(ns);
    for (std::size_t p = 0; p + len <= file.size(); p += len) v.push_back(i32(file, p + at));
    return v;
}

}  // namespace sutest
