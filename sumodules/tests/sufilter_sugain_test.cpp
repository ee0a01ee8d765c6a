// sufilter and sugain run as real processes on generated SU files, alone and
// chained in a script written by the suite's batch builder; their results are
// compared with references computed here from the documented formulas.
#include <gtest/gtest.h>

#include "common/BatchRunner.h"
#include "common/BatchScript.h"
#include "common/SuFile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Folder of the built module programs; the first test checks that each module is also found in its
// bin subfolder, the two places the batch runner puts first on PATH.
const QString kBin = QStringLiteral(SUITE_BIN_DIR);
constexpr double kPi = 3.14159265358979323846;
// Byte offsets into the 240-byte SU header that only these tests write: trid as a 16-bit word, d1
// as a float and mark as a 16-bit word.
constexpr int kTrid = 28;
constexpr int kD1 = 180;
constexpr int kMark = 208;

// Result of one process run; status is the exit code, or -2 when the process did not end normally,
// so a crash never reads as exit code 0 or 1.
struct Outcome {
    int status = -1;
    QByteArray out;
    QString err;
};

// Scratch folder for one test or case: every name given to its methods resolves inside a fresh
// QTemporaryDir, removed with the Work, so cases never see each other's files.
class Work {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Traces with the given samples, dt in microseconds, optional header edits.
    void writeTraces(const QString& name, const std::vector<std::vector<float>>& traces, int dt,
                     const std::function<void(suite::SuTrace&, int)>& edit = {}) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // ns comes from each trace's own sample count, so one call can write traces of different
        // lengths; dt is in microseconds and applies to every trace.
        suite::SuTraceWriter w(f);
        for (std::size_t k = 0; k < traces.size(); ++k) {
            suite::SuTrace t;
            t.setInt32(suite::su::Tracl, int(k + 1));
            t.setInt16(suite::su::Ns, qint16(traces[k].size()));
            t.setInt16(suite::su::Dt, qint16(dt));
            // Delrt is set to the trace index so each header differs, which lets the header checks
            // catch a module that swaps or rewrites headers.
            t.setInt16(suite::su::Delrt, qint16(k));  // something to see pass through
            // The edit runs after the default words are set, so it can override tracl, ns, dt or
            // delrt; samples are assigned afterwards, so the edit cannot change them.
            if (edit) edit(t, int(k));
            t.samples = traces[k];
            ASSERT_TRUE(w.write(t));
        }
    }
    // Raw bytes with no SU framing, used for the cut-short and empty inputs that the trace writer
    // would not produce.
    void writeBytes(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray bytes(const QString& name) const {
        QFile f(path(name));
        // A missing file yields a visible marker, not an empty array, so a file that was never
        // written cannot pass a check that expects empty output.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // One module, standard input from a file of this folder.
    Outcome module(const QString& name, const QStringList& args, const QString& input) const {
        // No working directory is set, so the module runs in the test's own directory; only its
        // standard input comes from the scratch folder.
        QProcess p;
        p.setStandardInputFile(path(input));
        p.start(kBin + "/" + name, args);
        p.waitForFinished(120000);
        Outcome r;
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = p.readAllStandardOutput();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // A script of the suite's builder, run by /bin/sh as the batch runner runs it.
    Outcome script(const suite::BatchScript& s) const {
        // A script that cannot be written is reported but the run still goes ahead, and the
        // failing run then shows up in the status.
        QString why;
        EXPECT_TRUE(s.write(path("run.sh"), &why)) << why.toStdString();
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        // The environment comes from the batch runner, so the script finds the modules on PATH the
        // way a real batch would.
        p.setProcessEnvironment(suite::BatchRunner::environment());
        p.start("/bin/sh", {path("run.sh")});
        // Standard input is closed at once; the script reads and writes only the files it names,
        // which is also why standard output is not collected here.
        p.closeWriteChannel();
        p.waitForFinished(120000);
        Outcome r;
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private:
    QTemporaryDir dir_;
};

// The samples of every trace of an SU byte image.
std::vector<std::vector<float>> samplesOf(const QByteArray& bytes) {
    // ns is read from the first header and used for every trace; a byte image shorter than one
    // header gives no traces.
    std::vector<std::vector<float>> out;
    if (bytes.size() < 240) return out;
    const int ns = suite::getInt16LE(bytes, suite::su::Ns);
    const qint64 len = suite::suTraceLength(ns);
    // A trailing partial record is skipped because the loop needs a whole record; for 500 samples
    // each record is 240 + 2000 bytes.
    for (qint64 at = 0; at + len <= bytes.size(); at += len) {
        std::vector<float> s(ns);
        for (int j = 0; j < ns; ++j) s[j] = suite::getFloatLE(bytes, at + 240 + 4 * j);
        out.push_back(s);
    }
    return out;
}

std::vector<float> sine(double hz, int ns, double dt) {
    std::vector<float> s(ns);
    // dt is in seconds; the 0.3 rad phase keeps sample 0 off zero.
    for (int j = 0; j < ns; ++j) s[j] = float(std::sin(2 * kPi * hz * j * dt + 0.3));
    return s;
}

std::vector<float> randomTrace(int ns, unsigned seed, double scale = 1.0) {
    // Seeded generator, so the same seed always gives the same trace; scale is the standard
    // deviation.
    std::mt19937 gen(seed);
    std::normal_distribution<float> d(0.0f, float(scale));
    std::vector<float> s(ns);
    for (float& v : s) v = d(gen);
    return s;
}

// RMS over the half-open range [from, to); from must be below to, or the division is by zero.
double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t j = from; j < to; ++j) sum += double(s[j]) * s[j];
    return std::sqrt(sum / double(to - from));
}

// ---- the filter response, bin by bin, from its definition -------------------------

// Value of bin i: the first amp up to the first corner bin, the last amp past the
// last one, and in between the last of the pairs, in order, that writes bin i (a
// taper writes k_j .. k_j+1, a flat pair k_j + 1 .. k_j+1).
double responseAt(std::size_t i, const std::vector<double>& f, const std::vector<double>& a,
                  double dt, std::size_t L) {
    std::vector<long> k;
    // Each corner frequency becomes the nearest bin round(f * L * dt), capped at the Nyquist bin
    // L/2; with f = 50 Hz, dt = 0.001 s and L = 1000 this is bin 50.
    for (double fj : f) k.push_back(std::min<long>(long(std::floor(fj * L * dt + 0.5)), long(L / 2)));
    const long b = long(i);
    // Start value before the pairs: bins at or below the first corner take the first amp, all
    // others the last amp; pairs then overwrite in order, so a corner bin shared by two pairs ends
    // with the later pair's value.
    double v = b <= k.front() ? a.front() : a.back();
    for (std::size_t j = 0; j + 1 < f.size(); ++j) {
        const long k1 = k[j], k2 = k[j + 1];
        // The taper step spreads a quarter period over k2 - k1 + 2 steps and counts from 1, so
        // sin² never reaches exactly 0 or 1 at the corners; with k1 = 50 and k2 = 75, c =
        // (pi/2)/27.
        const double c = (kPi / 2) / double(k2 - k1 + 2);
        if (a[j] == a[j + 1]) {
            // A flat pair leaves its lower corner alone, so a taper that ends on that bin keeps
            // its value there.
            if (b > k1 && b <= k2) v = a[j];
        } else if (b >= k1 && b <= k2) {
            // A rising taper counts from the lower corner and a falling one from the upper; for
            // corners 30,30 with amps 2,1 on one bin b, c = pi/4 and the value is 1 + (2 - 1) *
            // sin²(pi/4) = 1.5.
            v = a[j + 1] > a[j] ? a[j] + (a[j + 1] - a[j]) * std::pow(std::sin(c * double(b - k1 + 1)), 2)
                                : a[j + 1] + (a[j] - a[j + 1]) * std::pow(std::sin(c * double(k2 - b + 1)), 2);
        }
    }
    return v;
}

// The length-L inverse real transform of the response, at lag m.
std::vector<double> impulseResponse(const std::vector<double>& f, const std::vector<double>& a,
                                    double dt, std::size_t L) {
    // The response is real and zero-phase, so only bins 0 .. L/2 are needed; L must be even for
    // bin L/2 to be the single Nyquist term.
    std::vector<double> H(L / 2 + 1);
    for (std::size_t i = 0; i <= L / 2; ++i) H[i] = responseAt(i, f, a, dt, L);
    std::vector<double> h(L);
    for (std::size_t m = 0; m < L; ++m) {
        // Bin 0 and the Nyquist bin appear once, the Nyquist term as (-1)^m; every other bin
        // stands for itself and its mirror, hence the factor 2 below.
        double s = H[0] + H[L / 2] * ((m % 2) ? -1.0 : 1.0);
        // i * m is reduced modulo L before the cosine so the argument stays small and keeps its
        // precision on long transforms.
        for (std::size_t i = 1; i < L / 2; ++i) s += 2 * H[i] * std::cos(2 * kPi * double(i * m % L) / double(L));
        // The result is symmetric in lag: negative lags wrap to the end of h, as a circular
        // convolution needs.
        h[m] = s / double(L);
    }
    return h;
}

// The transform length a run reports with verbose=1.
std::size_t reportedLength(const QString& err) {
    // Returns 0 when the line is absent, which then fails the check that L is at least ns.
    const auto m = QRegularExpression("transform length L = (\\d+)").match(err);
    return m.hasMatch() ? m.captured(1).toULongLong() : 0;
}

// ---- AGC reference: single-precision sums taken afresh for every window ------------

std::vector<double> agcReference(const std::vector<float>& x, std::size_t h) {
    // h is the half-window in samples; h = 0 gives all zeros, as the wagc=.001 case expects.
    const std::size_t N = x.size();
    std::vector<double> y(N, 0.0);
    if (h == 0) return y;
    auto meanSquare = [&](std::size_t lo, std::size_t hi, double divisor) {
        // The sum is kept in float and rebuilt for every window, so rounding from samples that
        // left the window never carries over; a NaN makes the sum NaN and an infinity makes it
        // infinite.
        float s = 0;
        for (std::size_t j = lo; j <= hi; ++j) s += x[j] * x[j];
        return double(s) / divisor;
    };
    for (std::size_t i = 0; i < N; ++i) {
        double ms;
        double v = x[i];
        if (i == 0) {
            // Sample 0 is scaled by the mean square of samples 0 .. h-1 but takes the value of
            // sample h; for the ramp 1 .. 10 with h = 2: (1 + 4) / 2 = 2.5 and 3 / sqrt(2.5) =
            // 1.897367.
            ms = meanSquare(0, h - 1, double(h));
            v = x[h];
        } else if (i < h) {
            // Growing window 0 .. i+h-1 divided by h + i; ramp, i = 1: (1 + 4 + 9) / 3 = 4.667 and
            // 2 / 2.160 = 0.925820.
            ms = meanSquare(0, i + h - 1, double(h + i));
        } else if (i < N - h) {
            ms = meanSquare(i - h, i + h - 1, double(2 * h));
        } else {
            // Tail windows run to the last sample with divisor N - i + h - 1; for ten samples of 2
            // with h = 2, i = 8 gives 16 / 3 and 0.866025, i = 9 gives 12 / 2 and 0.816497.
            ms = meanSquare(i - h, N - 1, double(N - i + h - 1));
        }
        // An all-zero window gives 0 rather than a division by zero; an infinite one gives v / inf
        // = 0, or NaN when v is itself infinite.
        y[i] = ms == 0 ? 0.0 : v / std::sqrt(ms);
    }
    return y;
}

void expectValues(const std::vector<float>& got, const std::vector<double>& want, double tol,
                  const std::string& what) {
    // Absolute tolerance per sample; a size mismatch ends the check at once so the loop never
    // reads past either vector.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t j = 0; j < got.size(); ++j)
        EXPECT_NEAR(got[j], want[j], tol) << what << ", sample " << j;
}

}  // namespace

TEST(SuFilterGain, ReachableFromTheProgramFolderAndItsBinSubfolder) {
    for (const char* m : {"sufilter", "sugain"}) {
        EXPECT_TRUE(QFileInfo(kBin + "/" + m).isExecutable()) << m;
        EXPECT_TRUE(QFileInfo(kBin + "/bin/" + m).isExecutable()) << m;
    }
}

// ---- sufilter ---------------------------------------------------------------------

TEST(SuFilter, DefaultCornersAreTheShareOfNyquistAndHeadersPass) {
    // At dt = 1 ms Nyquist is 500 Hz, so the explicit corners 50,75,225,250 are 10, 15, 45 and 50
    // percent of it; the bare run must give identical bytes.
    Work w;
    w.writeTraces("in.su", {randomTrace(500, 1), randomTrace(500, 2), randomTrace(500, 3)}, 1000);
    const Outcome bare = w.module("sufilter", {}, "in.su");
    ASSERT_EQ(bare.status, 0) << bare.err.toStdString();
    const Outcome given = w.module("sufilter", {"f=50,75,225,250"}, "in.su");
    ASSERT_EQ(given.status, 0) << given.err.toStdString();
    EXPECT_TRUE(bare.out == given.out);

    const QByteArray in = w.bytes("in.su");
    ASSERT_EQ(bare.out.size(), in.size());
    for (int k = 0; k < 3; ++k) {
        // Records of 500 samples are 240 + 2000 bytes long: headers must come back byte for byte
        // while the samples must change.
        const qint64 at = qint64(k) * (240 + 2000);
        EXPECT_EQ(bare.out.mid(at, 240), in.mid(at, 240)) << "header of trace " << k + 1;
        EXPECT_NE(bare.out.mid(at + 240, 2000), in.mid(at + 240, 2000)) << "trace " << k + 1;
    }
}

TEST(SuFilter, ImpulseComesBackAsTheInverseTransformOfTheResponse) {
    struct Case {
        QStringList args;
        std::vector<double> f, a;
    };
    // Cases cover the default band, its inverse, one rising and one falling taper, and repeated
    // corners 30,30 and 100,100 that make a one-bin step.
    const std::vector<Case> cases{
        {{}, {50, 75, 225, 250}, {0, 1, 1, 0}},
        {{"amps=1,0,0,1"}, {50, 75, 225, 250}, {1, 0, 0, 1}},
        {{"f=20,40", "amps=0,1"}, {20, 40}, {0, 1}},
        {{"f=100,150", "amps=1,0"}, {100, 150}, {1, 0}},
        {{"f=10,30,30,60,90", "amps=0.5,2,1,1,0"}, {10, 30, 30, 60, 90}, {0.5, 2, 1, 1, 0}},
        {{"f=100,100,200,700", "amps=0,1,1,0.25"}, {100, 100, 200, 700}, {0, 1, 1, 0.25}},
    };
    const int ns = 1000, t0 = 400;
    std::vector<float> impulse(ns, 0.0f);
    impulse[t0] = 1.0f;
    Work w;
    w.writeTraces("in.su", {impulse}, 1000);
    for (const Case& c : cases) {
        const std::string what = c.args.join(' ').toStdString();
        // verbose=1 makes the module print its transform length, which the reference must use to
        // wrap the same way.
        const Outcome r = w.module("sufilter", c.args + QStringList{"verbose=1"}, "in.su");
        ASSERT_EQ(r.status, 0) << what << ": " << r.err.toStdString();
        const std::size_t L = reportedLength(r.err);
        ASSERT_GE(L, std::size_t(ns)) << what << ": " << r.err.toStdString();
        EXPECT_EQ(L % 2, 0u) << what;
        const std::vector<double> h = impulseResponse(c.f, c.a, 0.001, L);
        std::vector<double> want(ns);
        double peak = 0;
        for (int t = 0; t < ns; ++t) {
            // A unit spike at t0 comes back as the impulse response shifted by t0 and wrapped
            // modulo L: want[t] = h[(t - t0) mod L].
            want[t] = h[std::size_t((t - t0 + long(L)) % long(L))];
            peak = std::max(peak, std::fabs(want[t]));
        }
        // The tolerance scales with the largest expected value, so cases with small gains are held
        // to the same relative precision.
        expectValues(samplesOf(r.out).at(0), want, 1e-6 * peak, what);
    }
}

TEST(SuFilter, PassesAndStopsSines) {
    const int ns = 1000;
    const double dt = 0.001;
    Work w;
    w.writeTraces("in.su", {sine(20, ns, dt), sine(150, ns, dt), sine(400, ns, dt)}, 1000);
    // The 20 dB limit is a tenth of the input RMS; RMS is taken on samples 250 .. 750 to keep away
    // from the trace ends, where wrap-around rings.
    const double input = rms(sine(150, ns, dt), 250, 750);
    const double db20 = input / 10;

    // The default band 75 .. 225 Hz keeps 150 Hz to within 1 percent and brings 20 Hz and 400 Hz
    // below the limit; amps=1,0,0,1 below does the reverse.
    const Outcome pass = w.module("sufilter", {}, "in.su");
    ASSERT_EQ(pass.status, 0) << pass.err.toStdString();
    auto out = samplesOf(pass.out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_LT(rms(out[0], 250, 750), db20);
    EXPECT_NEAR(rms(out[1], 250, 750), input, 0.01 * input);
    EXPECT_LT(rms(out[2], 250, 750), db20);

    const Outcome reject = w.module("sufilter", {"amps=1,0,0,1"}, "in.su");
    ASSERT_EQ(reject.status, 0) << reject.err.toStdString();
    out = samplesOf(reject.out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NEAR(rms(out[0], 250, 750), rms(sine(20, ns, dt), 250, 750), 0.01 * input);
    EXPECT_LT(rms(out[1], 250, 750), db20);
    EXPECT_NEAR(rms(out[2], 250, 750), rms(sine(400, ns, dt), 250, 750), 0.01 * input);
}

TEST(SuFilter, SampleIntervalFromTheHeader) {
    // dt= counts only where the trace's own interval is 0.
    struct Case {
        qint16 trid;
        qint16 dt;
        float d1;
        QStringList args;
        const char* seconds;
    };
    // Each case gives the interval the module reports: trid 1 and 0 take dt, other trids take d1,
    // a header value of 0 falls back to dt= and otherwise to 0.004 s.
    const Case cases[] = {
        {1, 2000, 0.0f, {}, "0.002"},    // seismic trace: dt
        {0, 500, 0.25f, {}, "0.0005"},   // trid 0 counts as seismic
        {109, 250, 0.5f, {}, "0.00025"},
        {30, 1000, 0.0005f, {}, "0.0005"},  // other trace ids: d1
        {30, 1000, 0.0f, {}, "0.004"},      // 0 gives 0.004
        {1, 0, 0.001f, {}, "0.004"},
        {1, 4000, 0.0f, {"dt=0.002"}, "0.004"},   // a header value wins over dt=
        {30, 1000, 0.0005f, {"dt=0.002"}, "0.0005"},
        {1, 0, 0.001f, {"dt=0.002"}, "0.002"},    // none in the header: dt=
        {30, 1000, 0.0f, {"dt=0.00025"}, "0.00025"},
    };
    for (const Case& c : cases) {
        Work w;
        // One 64-sample trace per case with trid and d1 written over the defaults; dt comes from
        // the case.
        w.writeTraces("in.su", {randomTrace(64, 5)}, c.dt, [&](suite::SuTrace& t, int) {
            t.setInt16(kTrid, c.trid);
            t.setFloat(kD1, c.d1);
        });
        const Outcome r = w.module("sufilter", c.args + QStringList{"verbose=1"}, "in.su");
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("dt = %1 s").arg(c.seconds)))
            << "trid " << c.trid << ": " << r.err.toStdString();
    }
    // dt=0.002 on a header dt of 4000 us changes nothing.
    Work w;
    w.writeTraces("in.su", {randomTrace(300, 8), randomTrace(300, 9)}, 4000);
    const Outcome plain = w.module("sufilter", {"f=10,20,40,60"}, "in.su");
    const Outcome given = w.module("sufilter", {"f=10,20,40,60", "dt=0.002"}, "in.su");
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    EXPECT_TRUE(plain.out == given.out);
}

TEST(SuFilter, TransformLengthDecidesTheWrapAroundAndHasALimit) {
    // Short traces: 64 samples are padded to 70, 75 to 80, and what rings past an end
    // of the trace comes back at the other after that many samples. Spikes at both
    // ends show it; the expected output is the circular convolution at that length.
    struct Case {
        int ns;
        std::size_t length;
    };
    const std::vector<double> f{30, 60, 120, 160}, a{0, 1, 1, 0};
    // Each case pairs ns with the transform length the module must report; the spikes at both ends
    // let wrap-around show at both ends.
    for (const Case c : {Case{64, 70}, Case{75, 80}, Case{1000, 1008}, Case{9, 16}, Case{11, 22}}) {
        std::vector<float> spikes(std::size_t(c.ns), 0.0f);
        spikes.front() = 1.0f;
        spikes.back() = -0.5f;
        Work w;
        w.writeTraces("in.su", {spikes}, 2000);
        const Outcome r = w.module("sufilter", {"f=30,60,120,160", "verbose=1"}, "in.su");
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        ASSERT_EQ(reportedLength(r.err), c.length) << c.ns;
        const std::vector<double> h = impulseResponse(f, a, 0.002, c.length);
        std::vector<double> want(std::size_t(c.ns));
        double peak = 0;
        for (int t = 0; t < c.ns; ++t) {
            const long L = long(c.length);
            // Circular convolution at length L: the spike of 1 at 0 plus -0.5 times h shifted to
            // ns - 1, both modulo L.
            want[t] = h[std::size_t(t % L)] - 0.5 * h[std::size_t((t - (c.ns - 1) + L) % L)];
            peak = std::max(peak, std::fabs(want[t]));
        }
        expectValues(samplesOf(r.out).at(0), want, 1e-5 * peak, "ns " + std::to_string(c.ns));
    }

    // Traces of 65521 samples or more would need a transform of 65535 or more.
    Work w;
    // 65521 samples must fail with exit 1, exactly this message and no output, while 65520 samples
    // still run with L = 65520.
    w.writeTraces("long.su", {randomTrace(65521, 4)}, 1000);
    Outcome r = w.module("sufilter", {}, "long.su");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "sufilter: padded nt=68640 -- too big: traces of 65521 samples cannot be "
                     "filtered (at most 65520)\n");
    EXPECT_TRUE(r.out.isEmpty());
    w.writeTraces("long.su", {randomTrace(65520, 4)}, 1000);
    r = w.module("sufilter", {"verbose=1"}, "long.su");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(reportedLength(r.err), 65520u);
}

TEST(SuFilter, RefusesBadParameters) {
    Work w;
    w.writeTraces("in.su", {randomTrace(100, 7)}, 1000);
    // Each case breaks one rule: falling corners, a count mismatch, all amps zero, a negative
    // frequency or amp, a non-number, an unknown key, and two corners against the four default
    // amps.
    const QStringList bad[] = {
        {"f=75,50,225,250"}, {"f=50,75", "amps=1,1,0,0"}, {"amps=0,0,0,0"},
        {"f=-5,10", "amps=0,1"}, {"amps=1,-1,1,1"}, {"f=50,75,x,250"}, {"fx=1"}, {"f=50,75"},
    };
    for (const QStringList& args : bad) {
        const Outcome r = w.module("sufilter", args, "in.su");
        // Every refusal must exit 1, write nothing to standard output and prefix its message with
        // the module name.
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("sufilter: ")) << r.err.toStdString();
    }
}

// ---- sugain -----------------------------------------------------------------------

TEST(SuGain, WorkedValues) {
    struct Case {
        std::vector<std::vector<float>> in;
        QStringList args;
        std::vector<double> want;  // every output sample, traces one after the other
    };
    const std::vector<float> two(10, 2.0f);
    std::vector<float> ramp(10);
    for (int j = 0; j < 10; ++j) ramp[j] = float(j + 1);
    // At dt = 1 ms, wagc=.004 is 4 samples, so h = 2. pbal on {3, 4}: RMS sqrt(12.5) = 3.536 and 3
    // / 3.536 = 0.848528. With panel=1 the RMS over both traces is sqrt(5), giving 0.447214 and
    // 1.341641; without it each trace is balanced alone to 1.
    const std::vector<Case> cases{
        {{two}, {"agc=1", "wagc=.004"}, {1, 1, 1, 1, 1, 1, 1, 1, 0.866025, 0.816497}},
        {{{3, 4}}, {"pbal=1"}, {0.848528, 1.131371}},
        {{std::vector<float>(5, 1.0f), std::vector<float>(5, 3.0f)},
         {"panel=1", "agc=0", "pbal=1"},
         {0.447214, 0.447214, 0.447214, 0.447214, 0.447214, 1.341641, 1.341641, 1.341641, 1.341641,
          1.341641}},
        {{std::vector<float>(5, 1.0f), std::vector<float>(5, 3.0f)},
         {"pbal=1"},
         std::vector<double>(10, 1.0)},
        {{two}, {"agc=1", "wagc=.001"}, std::vector<double>(10, 0.0)},  // n = 1: h = 0
    };
    for (const Case& c : cases) {
        Work w;
        w.writeTraces("in.su", c.in, 1000);
        const Outcome r = w.module("sugain", c.args, "in.su");
        const std::string what = c.args.join(' ').toStdString();
        ASSERT_EQ(r.status, 0) << what << ": " << r.err.toStdString();
        std::vector<float> all;
        for (const auto& t : samplesOf(r.out)) all.insert(all.end(), t.begin(), t.end());
        expectValues(all, c.want, 1e-5, what);
        const QByteArray in = w.bytes("in.su");
        // Every trace in a case has the same ns, so the file splits evenly into records.
        const qint64 len = in.size() / qint64(c.in.size());
        for (qint64 k = 0; k < qint64(c.in.size()); ++k)
            EXPECT_EQ(r.out.mid(k * len, 240), in.mid(k * len, 240)) << what << ": header " << k + 1;
    }

    // The ramp 1 .. 10 with a window of 4 samples.
    Work w;
    w.writeTraces("in.su", {ramp}, 1000);
    const Outcome r = w.module("sugain", {"agc=1", "wagc=.004"}, "in.su");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const auto y = samplesOf(r.out).at(0);
    EXPECT_NEAR(y[0], 1.897367, 1e-5);
    EXPECT_NEAR(y[1], 0.925820, 1e-5);
    // The first two samples are also given as literal numbers so a fault shared by module and
    // reference still shows.
    expectValues(y, agcReference(ramp, 2), 1e-5, "ramp");
}

TEST(SuGain, MarkedTracePassesUnlessThePanelIsBalanced) {
    Work w;
    w.writeTraces("in.su", {{3, 4}, {1, 2}}, 1000,
                  [](suite::SuTrace& t, int k) { t.setInt16(kMark, qint16(k == 0 ? 1 : 0)); });
    const QByteArray in = w.bytes("in.su");
    const qint64 len = 240 + 8;

    Outcome r = w.module("sugain", {"pbal=1"}, "in.su");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Without panel the marked trace passes byte for byte; the other, {1, 2}, is scaled by its RMS
    // sqrt(2.5), giving 0.632456 and 1.264911.
    EXPECT_EQ(r.out.left(len), in.left(len));
    auto out = samplesOf(r.out);
    expectValues(out.at(1), {0.632456, 1.264911}, 1e-5, "unmarked trace");

    r = w.module("sugain", {"pbal=1", "panel=1"}, "in.su");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    out = samplesOf(r.out);
    // With panel=1 the marked trace is scaled too, by the RMS of all four samples, sqrt(30 / 4) =
    // 2.739, while its header still passes unchanged.
    const double panelRms = std::sqrt((9 + 16 + 1 + 4) / 4.0);
    expectValues(out.at(0), {3 / panelRms, 4 / panelRms}, 1e-5, "marked trace in a panel");
    EXPECT_EQ(r.out.left(240), in.left(240));
}

TEST(SuGain, AgreesWithSumsTakenAfreshOverAWideRange) {
    // A strong arrival between weak noise: the running sums must not keep the
    // rounding error of the large samples once they have left the window.
    std::vector<std::vector<float>> traces;
    for (int k = 0; k < 3; ++k) {
        // Noise of standard deviation 1e-3 carries a 60-sample burst of standard deviation 1e4 at
        // a different place in each trace, plus one exact zero at sample 500.
        std::vector<float> t = randomTrace(600, 10 + k, 1e-3);
        const std::vector<float> burst = randomTrace(60, 20 + k, 1e4);
        std::copy(burst.begin(), burst.end(), t.begin() + 100 + 50 * k);
        t[500] = 0;
        traces.push_back(t);
    }
    std::vector<float> panel;
    for (const auto& t : traces) panel.insert(panel.end(), t.begin(), t.end());
    Work w;
    w.writeTraces("in.su", traces, 1000);
    for (const char* wagc : {"0.003", "0.02", "0.151", "0.6"}) {
        // Window length in samples is wagc / dt rounded: 3, 20, 151 and 600, so h = n / 2 is 1,
        // 10, 75 and 300.
        const std::size_t n = std::size_t(std::floor(std::atof(wagc) / 0.001 + 0.5));
        for (bool whole : {false, true}) {
            QStringList args{"agc=1", QStringLiteral("wagc=%1").arg(wagc)};
            if (whole) args << "panel=1";
            const Outcome r = w.module("sugain", args, "in.su");
            const std::string what = args.join(' ').toStdString();
            ASSERT_EQ(r.status, 0) << what << ": " << r.err.toStdString();
            const auto out = samplesOf(r.out);
            ASSERT_EQ(out.size(), traces.size()) << what;
            const auto check = [&](const std::vector<float>& got, const std::vector<double>& want) {
                ASSERT_EQ(got.size(), want.size());
                for (std::size_t j = 0; j < got.size(); ++j)
                    ASSERT_NEAR(got[j], want[j], 1e-4 * std::max(1.0, std::fabs(want[j])))
                        << what << ", sample " << j;
            };
            if (whole) {
                std::vector<float> got;
                for (const auto& t : out) got.insert(got.end(), t.begin(), t.end());
                // With panel=1 the reference runs over the three traces joined into one sequence
                // of 1800 samples, so windows cross trace boundaries.
                check(got, agcReference(panel, n / 2));
            } else {
                for (std::size_t k = 0; k < traces.size(); ++k) check(out[k], agcReference(traces[k], n / 2));
            }
        }
    }
}

TEST(SuGain, NanAndInfiniteSamplesReachOnlyTheirOwnWindows) {
    // A NaN makes every window that holds it NaN, an infinity (without a NaN)
    // scales its windows' samples to 0; windows on either side are as if
    // neither were there. Windows of 20 samples: several blocks of sums, the
    // NaN in one, the infinity across two.
    std::vector<float> t = randomTrace(300, 31, 5.0);
    t[95] = std::numeric_limits<float>::quiet_NaN();
    t[160] = std::numeric_limits<float>::infinity();
    t[161] = -std::numeric_limits<float>::infinity();
    Work w;
    w.writeTraces("in.su", {t}, 1000);
    const Outcome r = w.module("sugain", {"agc=1", "wagc=0.02"}, "in.su");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const auto got = samplesOf(r.out).at(0);
    // Windows of 20 samples, h = 10: a middle window of i covers i-10 .. i+9, so the NaN at 95
    // reaches samples 86 .. 105, 20 of them.
    const auto want = agcReference(t, 10);
    ASSERT_EQ(got.size(), want.size());
    int nans = 0, zeros = 0;
    for (std::size_t j = 0; j < got.size(); ++j) {
        if (std::isnan(want[j])) {
            EXPECT_TRUE(std::isnan(got[j])) << "sample " << j;
            ++nans;
        } else {
            ASSERT_NEAR(got[j], want[j], 1e-4 * std::max(1.0, std::fabs(want[j]))) << "sample " << j;
            // Windows holding sample 160 or 161 cover samples 151 .. 171, which output 0; of the
            // counted range 151 .. 170, the two infinities are NaN (inf / inf), leaving 18 zeros.
            zeros += (j >= 151 && j <= 170 && got[j] == 0);
        }
    }
    EXPECT_EQ(nans, 20 + 2);  // the windows of samples 86 .. 105, and the infinities themselves
    EXPECT_EQ(zeros, 18);
}

TEST(SuGain, RefusesBadParametersAndInput) {
    Work w;
    w.writeTraces("in.su", {std::vector<float>(10, 2.0f)}, 1000);
    w.writeTraces("nodt.su", {std::vector<float>(10, 2.0f)}, 0);
    struct Case {
        QStringList args;
        const char* input;
    };
    // 0.02 s is 20 samples against ns 10, 0.0004 s rounds to 0 samples, nodt.su has dt 0 with AGC
    // on, agc=2 is out of range and pbl is an unknown key.
    const Case bad[] = {
        {{"agc=1", "wagc=.02"}, "in.su"},     // 20 samples > ns
        {{"agc=1", "wagc=.0004"}, "in.su"},   // 0 samples
        {{"agc=1", "wagc=.004"}, "nodt.su"},  // dt 0
        {{"agc=2"}, "in.su"},
        {{"panel=1", "pbl=1"}, "in.su"},
    };
    for (const Case& c : bad) {
        const Outcome r = w.module("sugain", c.args, c.input);
        EXPECT_EQ(r.status, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("sugain: ")) << r.err.toStdString();
    }
    // Without AGC the sample interval is not needed.
    EXPECT_EQ(w.module("sugain", {"pbal=1"}, "nodt.su").status, 0);
}

// ---- the two chained in a script --------------------------------------------------

TEST(SuFilterGain, PipelineEqualsTheTwoRunsThroughAFile) {
    Work w;
    std::vector<std::vector<float>> traces;
    // 40 traces of 700 samples at 500 microseconds; the piped and two-step runs must give
    // identical bytes of the same size as the input.
    for (int k = 0; k < 40; ++k) traces.push_back(randomTrace(700, 100 + k));
    w.writeTraces("in.su", traces, 500);
    const QString folder = kBin;

    suite::BatchScript piped(folder);
    piped.pipeline({suite::ModuleCall("sufilter").input(w.path("in.su")).param("f", "50,75,225,250"),
                    suite::ModuleCall("sugain").output(w.path("piped.su")).param("pbal", 1)
                        .param("agc", 1).param("wagc", ".05")});
    Outcome r = w.script(piped);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    suite::BatchScript twoSteps(folder);
    twoSteps.module(suite::ModuleCall("sufilter").input(w.path("in.su")).output(w.path("mid.su"))
                        .param("f", "50,75,225,250"));
    twoSteps.module(suite::ModuleCall("sugain").input(w.path("mid.su")).output(w.path("two.su"))
                        .param("pbal", 1).param("agc", 1).param("wagc", ".05"));
    r = w.script(twoSteps);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    const QByteArray piped_ = w.bytes("piped.su");
    EXPECT_EQ(piped_.size(), w.bytes("in.su").size());
    EXPECT_TRUE(piped_ == w.bytes("two.su"));
}

TEST(SuFilterGain, CutOrEmptyInputFailsWithoutWritingTheBadPart) {
    Work w;
    std::vector<std::vector<float>> traces;
    for (int k = 0; k < 300; ++k) traces.push_back(randomTrace(1000, 300 + k));
    w.writeTraces("whole.su", traces, 1000);
    const QByteArray whole = w.bytes("whole.su");
    // One record is 240 + 4000 bytes; dropping the last 1000 bytes cuts trace 300 short.
    const qint64 len = 240 + 4000;
    w.writeBytes("cut.su", whole.left(whole.size() - 1000));  // the last trace cut short
    w.writeBytes("empty.su", QByteArray());

    const auto pipeline = [&](const QString& input) {
        suite::BatchScript s(kBin);
        s.pipeline({suite::ModuleCall("sufilter").input(w.path(input)),
                    suite::ModuleCall("sugain").output(w.path("out.su")).param("agc", 1)
                        .param("wagc", ".05")});
        return s;
    };
    Outcome ref = w.script(pipeline("whole.su"));
    ASSERT_EQ(ref.status, 0) << ref.err.toStdString();
    const QByteArray good = w.bytes("out.su");

    Outcome r = w.script(pipeline("cut.su"));
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains("sufilter: trace 300 is cut short")) << r.err.toStdString();
    QByteArray out = w.bytes("out.su");
    // Whole good traces, then the stray byte that marks the cut.
    EXPECT_EQ(out.size() % len, 1) << out.size();
    EXPECT_LT(out.size() / len, 300);
    EXPECT_TRUE(out.left(out.size() - 1) == good.left(out.size() - 1));

    // out.su still holds the earlier run's output at this point, so an empty file shows this run
    // rewrote it.
    r = w.script(pipeline("empty.su"));
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains("sufilter: no input")) << r.err.toStdString();
    EXPECT_TRUE(w.bytes("out.su").isEmpty());

    // Each module alone: the good traces, then the stray byte; a panel writes nothing.
    const struct {
        const char* module;
        QStringList args;
        bool streams;
    } alone[] = {{"sufilter", {}, true}, {"sugain", {"pbal=1"}, true}, {"sugain", {"panel=1", "pbal=1"}, false}};
    for (const auto& a : alone) {
        const Outcome cut = w.module(a.module, a.args, "cut.su");
        EXPECT_EQ(cut.status, 1) << a.module;
        EXPECT_TRUE(cut.err.contains("is cut short")) << cut.err.toStdString();
        if (a.streams) {
            EXPECT_EQ(cut.out.size() % len, 1) << a.module;
            EXPECT_GT(cut.out.size(), 1) << a.module;
            const Outcome full = w.module(a.module, a.args, "whole.su");
            // The streamed part must match the start of the run on the whole input, byte for byte,
            // up to the stray byte.
            EXPECT_TRUE(cut.out.left(cut.out.size() - 1) == full.out.left(cut.out.size() - 1)) << a.module;
        } else {
            EXPECT_TRUE(cut.out.isEmpty()) << a.module;
        }
    }
}
