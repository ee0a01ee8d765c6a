#pragma once
// Synthetic borehole field records, for tests, the demo survey and the
// developer tool make_survey. Plain C++ (no Qt): the record is written trace by
// trace as an SU file (240-byte header + ns little-endian 32-bit floats, no file
// header).
//
// Geometry and travel times
// -------------------------
// The shots are at the surface (depth 0), at the horizontal distance D (the
// shot-to-well distance) from the well; the receiver is in the well at depth z.
// The ground is a stack of flat layers (tops in metres, top of the first = 0;
// the last layer extends downwards without end).
//
//   vertical time      tv(z) = sum over layers i of h_i(z) / v_i
//                      h_i(z) = thickness of layer i that lies above z
//                      (v = Vp for P waves, Vs for S waves)
//   straight slant ray t(z)  = tv(z) * sqrt(z^2 + D^2) / z          (z > 0)
//                      t(0)  = D / v_1
//
// That is the straight line from shot to receiver, split between the layers in
// the proportion of their vertical thicknesses (the vertical time corrected for
// offset). Times are in seconds in the formulas, milliseconds in the API.
//
// The standard model (Model::standard()):
//
//   layer  top (m)   Vp (m/s)  Vs (m/s)  density (g/cm3)
//     1       0        1600       400       1.90
//     2      10        2200       800       2.10
//     3      25        3000      1500       2.40
//     4      40        4000      2200       2.60
//   shot-to-well distance D = 5 m
//
// e.g. z = 20 m: tv_P = 10/1600 + 10/2200 = 10.795 ms, R/z = 1.0308, t_P = 11.128 ms;
//                tv_S = 10/400 + 10/800 = 37.5 ms, t_S = 38.654 ms.
//
// Traces and wavelets
// -------------------
// Per depth, one trace of each type of Options::types, in that order (default
// P, S11, S12, S21, S22), depths in the order given. With Order::ByType all
// traces of the first type come first (every depth), then the second type, ...
// A P trace (and a trace of type 0) carries a P arrival, the S traces an S arrival
// (plus, if pOnS > 0, a P arrival of that relative size). The wavelet is a
// Ricker wavelet of peak frequency f (fP for P, fS for S), cut to |tau| <= 1/f
// and delayed so that it starts exactly at the arrival time:
//
//   w(t) = A * s * r(t - t_arr - 1/f)   for t_arr <= t <= t_arr + 2/f, else 0
//   r(tau) = (1 - 2 pi^2 f^2 tau^2) exp(-pi^2 f^2 tau^2)
//
// so the first non-zero sample is the first one after the arrival (the expected
// first-break pick) and the positive peak lies 1/f after it. The sign s is +1
// for P, S11 and S12 and -1 for S21 and S22 (Options::polarity), so that the
// sum (S11 + S12) - (S21 + S22) adds up. A = Options::amplitude, times
// 1/R (R in metres, normalised to R = 1 m) when Options::spreading is on.
//
// Time axis and recording delay: sample j (counted from 0) holds the time
// j * dt - delrt after the shot, i.e. a record with a delay of d ms starts d ms
// before the shot instant, and removing the first d ms (what the delay removal
// of the field-record load does: delrt := 0, keep from tmin = d/1000 s) puts the
// arrivals at their travel times. An arrival lies at the sample (t + d) / dt.
//
// Headers written (little-endian): tracl, tracr (running number 1..n), fldr
// (records of Options::channels traces, numbered from Options::firstRecord; 0
// leaves fldr 0 in every trace), tracf (1..channels within the record), duse
// (per Options::duse), sdepth (float depth*100 when Options::writeDepth),
// scalel, selev, delrt, ns, dt. Every other word is 0.

#include <cstdint>
#include <string>
#include <vector>

namespace tlx::synth {

struct Layer {
    double top = 0.0;       // m
    double vp = 0.0;        // m/s
    double vs = 0.0;        // m/s
    double density = 0.0;   // g/cm3
};

struct Model {
    std::vector<Layer> layers;          // ordered by top, first top 0
    double wellDistance = 5.0;          // D, m

    static Model standard();

    // One-way vertical time (ms) from the surface down to z.
    double verticalTimeMs(double z, bool sWave) const;
    // Straight slant-ray travel time (ms) from the shot to the receiver at z.
    double travelTimeMs(double z, bool sWave) const;
    // The layer that holds depth z (index into layers).
    int layerAt(double z) const;
};

// Trace type codes as the duse word holds them.
enum TypeCode : int { Null = 0, P = 1, S11 = 2, S12 = 3, S21 = 4, S22 = 5 };

enum class Order { ByDepth, ByType };
enum class DuseMode { Types, AllP, Zero };   // real codes, 1 everywhere (as the converters), 0

struct Options {
    std::vector<double> depths;                  // receiver depths, m (order kept)
    std::vector<int> types{P, S11, S12, S21, S22};
    Order order = Order::ByDepth;
    int ns = 1000;
    int dtMicro = 250;                           // sample interval, microseconds
    int delrtMs = 0;                             // recording delay, ms
    int firstRecord = 1000;                      // fldr of the first record; 0 leaves fldr 0
    int channels = 0;                            // traces per record; 0 = types.size()
    DuseMode duse = DuseMode::Types;
    bool writeDepth = true;                      // sdepth = depth * 100 (float)
    int scalel = 0;                              // written into every trace
    int selev = 0;
    double fP = 150.0;                           // Ricker peak frequencies, Hz
    double fS = 80.0;
    double amplitude = 1.0;
    bool spreading = false;                      // divide by R (m)
    double pOnS = 0.0;                           // relative P arrival on S traces
    double noise = 0.0;                          // uniform noise amplitude
    unsigned seed = 1;

    // Sign of the wavelet per type code (index 0..5).
    double polarity[6] = {1, 1, 1, 1, -1, -1};

    static std::vector<double> depthRange(double start, double step, int count);
};

// What one trace of the record holds, for tests and tables of expected picks.
struct TraceInfo {
    int index = 0;          // 1-based position in the file
    double depth = 0.0;
    int type = 0;           // type code (0..5)
    int fldr = 0;
    int tracf = 0;
    int duse = 0;           // value written into duse
    double arrivalMs = 0.0; // travel time of the wave the trace carries (P or S)
    double arrivalSample = 0.0;   // 0-based fractional sample of that arrival, delay included
};

// The layout of the record: one entry per trace, in file order.
std::vector<TraceInfo> layout(const Model& model, const Options& options);

// The ns samples of one trace.
std::vector<float> traceSamples(const Model& model, const Options& options, const TraceInfo& t);

// The 240-byte header of one trace.
std::vector<std::uint8_t> traceHeader(const Options& options, const TraceInfo& t);

// Writes the whole record to path, trace by trace. Returns false with a message
// in *error when the options are unusable or the file cannot be written.
bool writeSurvey(const std::string& path, const Model& model, const Options& options,
                 std::string* error = nullptr);

// A CSV table of the layout: index,depth,type,fldr,tracf,duse,arrival_ms,arrival_sample
std::string layoutTable(const std::vector<TraceInfo>& traces);

// Type text as the shot table writes it ("Null", "P", "S11" ...).
const char* typeText(int code);

} // namespace tlx::synth
