/*
 * Writes a synthetic SU survey. A layered Model gives straight-ray travel times, and layout orders
 * the traces by depth or by type and numbers their records and channels. traceSamples places
 * Ricker wavelets at the arrivals, with optional spreading loss and noise, and traceHeader packs
 * the fields into a 240-byte header. writeSurvey checks the Options, then writes header and
 * samples of each trace in layout order, with every integer and float written low byte first.
 */
#include "tellurix/project/SyntheticSurvey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>

namespace tlx::synth {

namespace {

void put16(std::vector<std::uint8_t>& h, int at, int v) {
    // Casting through int16_t keeps the low 16 bits as two's complement: -1 gives the bytes ff ff.
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    h[at] = static_cast<std::uint8_t>(u & 0xff);
    h[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

void put32(std::vector<std::uint8_t>& h, int at, std::uint32_t u) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xff);
}

void putFloat(std::vector<std::uint8_t>& h, int at, float f) {
    std::uint32_t u = 0;
    // Copies the float's bit pattern unchanged, so readers get the exact value back.
    std::memcpy(&u, &f, 4);
    put32(h, at, u);
}

// Small deterministic generator (same numbers on every machine).
struct Lcg {
    std::uint32_t s;
    double next() {   // uniform in [-1, 1)
        s = s * 1664525u + 1013904223u;
        // s >> 8 keeps the top 24 bits (0 to 2^24 - 1); dividing by 2^23 gives [0, 2), and the
        // minus 1 shifts this to [-1, 1).
        return (s >> 8) / double(1u << 23) - 1.0;
    }
};

// Counts every code from S11 to S22 inclusive as an S trace.
bool isS(int type) { return type >= S11 && type <= S22; }

} // namespace

Model Model::standard() {
    Model m;
    m.layers = {{0.0, 1600.0, 400.0, 1.90},
                {10.0, 2200.0, 800.0, 2.10},
                {25.0, 3000.0, 1500.0, 2.40},
                {40.0, 4000.0, 2200.0, 2.60}};
    m.wellDistance = 5.0;
    return m;
}

int Model::layerAt(double z) const {
    int k = 0;
    // Takes the last layer whose top lies at or above z, so tops must rise in order; a z above the
    // first top gives layer 0.
    for (int i = 0; i < int(layers.size()); ++i)
        if (z >= layers[i].top) k = i;
    return k;
}

double Model::verticalTimeMs(double z, bool sWave) const {
    double t = 0.0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const double top = layers[i].top;
        // The last layer reaches down to z itself, and min/max clip each layer to the part above
        // z. Example with the standard model, P at z = 30: 10/1600 + 15/2200 + 5/3000 s, about
        // 14.73 ms. Layers with a velocity of 0 add nothing.
        const double bottom = i + 1 < layers.size() ? layers[i + 1].top : z;
        const double h = std::max(0.0, std::min(z, bottom) - top);
        const double v = sWave ? layers[i].vs : layers[i].vp;
        if (h > 0 && v > 0) t += h / v;
    }
    return t * 1000.0;
}

double Model::travelTimeMs(double z, bool sWave) const {
    if (layers.empty()) return 0.0;
    // At or above the surface only the horizontal path to the well is timed in the first layer: 5
    // / 1600 s, or 3.125 ms, for P in the standard model.
    if (z <= 0.0) {
        const double v = sWave ? layers.front().vs : layers.front().vp;
        return v > 0 ? wellDistance / v * 1000.0 : 0.0;
    }
    const double r = std::sqrt(z * z + wellDistance * wellDistance);
    // Stretches the vertical time by the slant-to-depth ratio: at z = 10, r is about 11.18 and
    // 6.25 ms becomes about 6.99 ms.
    return verticalTimeMs(z, sWave) * r / z;
}

std::vector<double> Options::depthRange(double start, double step, int count) {
    std::vector<double> d;
    // A count of 0 or less gives an empty vector.
    d.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i) d.push_back(start + step * i);
    return d;
}

std::vector<TraceInfo> layout(const Model& model, const Options& o) {
    std::vector<TraceInfo> out;
    const std::size_t nTypes = o.types.size();
    out.reserve(o.depths.size() * nTypes);
    auto add = [&](double depth, int type) {
        TraceInfo t;
        // Indexes are 1-based in write order and later give tracl, tracr, fldr and tracf.
        t.index = int(out.size()) + 1;
        t.depth = depth;
        t.type = type;
        t.arrivalMs = model.travelTimeMs(depth, isS(type));
        // dt is in microseconds and is clamped to at least 1 to avoid a division by zero: 6.99 ms
        // with delrt 0 and dt 250 gives sample 27.95.
        t.arrivalSample = (t.arrivalMs + o.delrtMs) * 1000.0 / std::max(o.dtMicro, 1);
        switch (o.duse) {
        case DuseMode::Types: t.duse = type; break;
        case DuseMode::AllP: t.duse = 1; break;
        case DuseMode::Zero: t.duse = 0; break;
        }
        out.push_back(t);
    };
    if (o.order == Order::ByDepth) {
        for (double d : o.depths)
            for (int ty : o.types) add(d, ty);
    } else {
        for (int ty : o.types)
            for (double d : o.depths) add(d, ty);
    }
    // Without a set channel count, each record holds one trace per type.
    const int channels = o.channels > 0 ? o.channels : std::max<int>(int(nTypes), 1);
    for (TraceInfo& t : out) {
        const int k = t.index - 1;
        t.tracf = k % channels + 1;
        // Example with 3 channels and firstRecord 1: index 4 gives k = 3, tracf 1 and fldr 2. A
        // firstRecord of 0 leaves every fldr at 0, which Affiche_grille takes as an unnumbered
        // record.
        t.fldr = o.firstRecord == 0 ? 0 : o.firstRecord + k / channels;
    }
    return out;
}

std::vector<float> traceSamples(const Model& model, const Options& o, const TraceInfo& t) {
    std::vector<float> s(std::max(o.ns, 0), 0.0f);
    const double dtMs = o.dtMicro / 1000.0;
    const double pi2 = std::numbers::pi * std::numbers::pi;
    auto addWavelet = [&](double arrivalMs, double f, double amp) {
        if (f <= 0) return;
        const double periodMs = 1000.0 / f;
        const double first = (arrivalMs + o.delrtMs) / dtMs;
        const int j0 = std::max(0, int(std::ceil(first)));
        // Each wavelet spans two periods from the arrival plus delrt, with its peak one period
        // later, and is clipped to the trace's samples.
        const int j1 = std::min(o.ns - 1, int(std::floor(first + 2 * periodMs / dtMs)));
        for (int j = j0; j <= j1; ++j) {
            const double tau = (j * dtMs - o.delrtMs - arrivalMs - periodMs) / 1000.0;
            const double a = pi2 * f * f * tau * tau;
            s[j] += float(amp * (1.0 - 2.0 * a) * std::exp(-a));
        }
    };
    // An unknown type falls back to code 1 so the polarity lookup stays within 0..5.
    const int code = (t.type >= 0 && t.type <= 5) ? t.type : 1;
    double amp = o.amplitude * o.polarity[code];
    if (o.spreading) {
        const double r = std::sqrt(t.depth * t.depth + model.wellDistance * model.wellDistance);
        // Spreading divides by the slant distance, only where it exceeds 1 m, so short paths never
        // amplify.
        if (r > 1.0) amp /= r;
    }
    if (isS(code)) {
        addWavelet(t.arrivalMs, o.fS, amp);
        // An S trace may also carry a scaled P arrival at the P travel time.
        if (o.pOnS > 0) addWavelet(model.travelTimeMs(t.depth, false), o.fP, amp * o.pOnS);
    } else {
        addWavelet(t.arrivalMs, o.fP, amp);
    }
    if (o.noise > 0) {
        // The seed mixes in the trace index, so each trace gets its own noise, and the same on
        // every run.
        Lcg g{o.seed * 2654435761u + std::uint32_t(t.index)};
        for (float& v : s) v += float(o.noise * g.next());
    }
    return s;
}

std::vector<std::uint8_t> traceHeader(const Options& o, const TraceInfo& t) {
    std::vector<std::uint8_t> h(240, 0);
    put32(h, 0, std::uint32_t(t.index));             // tracl
    put32(h, 4, std::uint32_t(t.index));             // tracr
    put32(h, 8, std::uint32_t(t.fldr));              // fldr
    put32(h, 12, std::uint32_t(t.tracf));            // tracf
    put16(h, 34, t.duse);                            // duse
    put32(h, 44, std::uint32_t(o.selev));            // selev
    // Depth goes out times 100, the scale that Affiche_grille divides out again.
    if (o.writeDepth) putFloat(h, 48, float(t.depth * 100.0));   // sdepth (float)
    put16(h, 68, o.scalel);                          // scalel
    put16(h, 108, o.delrtMs);                        // delrt
    put16(h, 114, o.ns);                             // ns
    put16(h, 116, o.dtMicro);                        // dt
    return h;
}

bool writeSurvey(const std::string& path, const Model& model, const Options& o,
                 std::string* error) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    // These bounds keep ns, dt and delrt within the 16-bit header fields that put16 writes.
    if (o.ns < 1 || o.ns > 32767) return fail("ns must lie between 1 and 32767");
    if (o.dtMicro < 1 || o.dtMicro > 32767) return fail("dt must lie between 1 and 32767 microseconds");
    if (o.delrtMs < -32768 || o.delrtMs > 32767) return fail("delrt must fit a 16-bit word");
    if (o.depths.empty() || o.types.empty()) return fail("no depths or no trace types");
    for (int ty : o.types)
        if (ty < 0 || ty > 5) return fail("trace type codes lie between 0 and 5");
    if (model.layers.empty()) return fail("the model has no layers");

    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return fail("cannot create " + path);
    // One sample buffer is reused for every trace, since all traces have ns samples.
    std::vector<std::uint8_t> bytes(std::size_t(o.ns) * 4);
    for (const TraceInfo& t : layout(model, o)) {
        const auto h = traceHeader(o, t);
        f.write(reinterpret_cast<const char*>(h.data()), std::streamsize(h.size()));
        const auto s = traceSamples(model, o, t);
        for (std::size_t j = 0; j < s.size(); ++j) {
            std::uint32_t u = 0;
            std::memcpy(&u, &s[j], 4);
            for (int b = 0; b < 4; ++b) bytes[4 * j + b] = std::uint8_t((u >> (8 * b)) & 0xff);
        }
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    f.close();
    // A failed write leaves the stream failed, and this is caught only after close; the partial
    // file stays on disk.
    if (!f) return fail("cannot write " + path);
    return true;
}

const char* typeText(int code) {
    switch (code) {
    case Null: return "Null";
    case P: return "P";
    case S11: return "S11";
    case S12: return "S12";
    case S21: return "S21";
    case S22: return "S22";
    // Unknown codes give an empty text, so their type field in layoutTable is blank.
    default: return "";
    }
}

std::string layoutTable(const std::vector<TraceInfo>& traces) {
    std::ostringstream out;
    out << "index,depth,type,fldr,tracf,duse,arrival_ms,arrival_sample\n";
    char line[200];
    for (const TraceInfo& t : traces) {
        // Each line is cut to fit the 200-byte buffer; depth keeps 4 significant digits.
        std::snprintf(line, sizeof line, "%d,%.4g,%s,%d,%d,%d,%.4f,%.3f\n", t.index, t.depth,
                      typeText(t.type), t.fldr, t.tracf, t.duse, t.arrivalMs, t.arrivalSample);
        out << line;
    }
    return out.str();
}

} // namespace tlx::synth
