#include "voltrin/film/Fourier.h"

#include "common/NumberText.h"
#include "voltrin/film/FilmSamples.h"
#include "voltrin/film/FilmEdits.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace voltrin {

namespace {

using ext = long double;
constexpr ext kTwoPi = 2 * std::numbers::pi_v<long double>;

std::optional<int> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

TrigTable trigTable(int M)
{
    TrigTable t;
    t.M = M;
    t.c.resize(std::size_t(M));
    t.s.resize(std::size_t(M));
    for (int m = 0; m < M; ++m) {
        t.c[std::size_t(m)] = std::cos(kTwoPi * m / M);
        t.s[std::size_t(m)] = std::sin(kTwoPi * m / M);
    }
    return t;
}

void spectrumSums(Spectrum& sp, const std::vector<qint16>& trace, int first, double msPerSample,
                  const TrigTable* table)
{
    const int count = 2 * sp.N + 1;
    for (int k = 1; k <= sp.N; ++k) {
        float re = 0, im = 0;
        for (int j = 0; j < count; ++j) {
            const int s = first + j;
            const ext x = s >= 0 && s < int(trace.size()) ? ext(trace[std::size_t(s)]) : 0;
            ext c, sn;
            if (table && table->M > 0) {
                const int m = int((qint64(k) * j) % table->M);
                c = table->c[std::size_t(m)];
                sn = table->s[std::size_t(m)];
            } else {
                const ext tau = ext(msPerSample) * j * 0.001L;
                const ext angle = kTwoPi * k * tau / sp.T;
                c = std::cos(angle);
                sn = std::sin(angle);
            }
            re = float(re + c * 0.01L * x / sp.T);
            im = float(im + sn * 0.01L * x / sp.T);
        }
        sp.Re[std::size_t(k)] = re;
        sp.Im[std::size_t(k)] = im;
        sp.A[std::size_t(k)] = float(std::sqrt(ext(re) * re + ext(im) * im));
    }
}

FourierResult fourierAnalysis(const PickingState& st, double msPerSample, int plotHeight)
{
    FourierResult r;
    Spectrum& sp = r.spectrum;
    const MuteYWindow w = muteYWindow(st);
    sp.trace = w.trace;
    sp.s1 = w.s1;
    sp.s2 = w.s2;
    const Seg2Film& f = st.film;
    if (st.MuteYColumnX < 0 || sp.s2 - sp.s1 < 2) {
        r.error = QStringLiteral("Select a time window of at least two samples on a trace first: "
                                 "press at its top, drag down and release at its bottom.");
        return r;
    }
    if (sp.trace < 1 || sp.trace > f.TraceCount || sp.s1 < 0 || sp.s2 > f.SampleCount - 1) {
        r.error = QStringLiteral("The selected window lies outside the film.");
        return r;
    }
    sp.T = float(ext(msPerSample) * (sp.s2 - sp.s1) * 0.001L);
    sp.N = std::min((sp.s2 - sp.s1) / 2, kMaxSteps);
    spectrumSums(sp, f.DisplayTrace[std::size_t(sp.trace)], sp.s1, msPerSample);
    float m = 0;
    for (int k = 1; k <= sp.N; ++k)
        m = std::max(m, sp.A[std::size_t(k)]);
    if (m == 0) {
        r.error = QStringLiteral("The selected window holds only zero samples: it has no spectrum.");
        return r;
    }
    for (int k = 1; k <= sp.N; ++k)
        sp.A[std::size_t(k)] = float(ext(sp.A[std::size_t(k)]) * plotHeight / m);
    for (double part : {0.2, 0.4, 0.6, 0.8, 1.0})
        r.labels << suite::fixedText(part * sp.N / double(sp.T), 0);
    sp.Re[0] = float(ext(sp.T) / sp.N * 250);
    r.ok = true;
    return r;
}

std::vector<QPoint> spectrumPoints(const Spectrum& sp, int height)
{
    std::vector<QPoint> pts{{0, height}};
    for (int k = 1; k <= sp.N; ++k)
        pts.emplace_back(int(suite::roundHalfEven(k * double(sp.Re[0]) / sp.T)),
                         int(suite::roundHalfEven(height - double(sp.A[std::size_t(k)]))));
    return pts;
}

std::vector<QPoint> samplePoints(const PickingState& st, const Spectrum& sp, int gain, int width, int height)
{
    std::vector<QPoint> pts{{width, height / 2}, {0, height / 2}};
    const std::vector<qint16>& trace = st.film.DisplayTrace[std::size_t(sp.trace)];
    for (int s = 1; s <= sp.s2 - sp.s1; ++s) {
        const qint32 gx = qint32(gain) * trace[std::size_t(sp.s1 + s)];
        pts.emplace_back(s, int(suite::roundHalfEven(height * 0.5 - gx * 0.001)));
    }
    return pts;
}

// ------------------------------------------------------------------ filter

FilterPlan checkFilter(const FilterEntries& e, double msPerSample, int sampleCount)
{
    FilterPlan p;
    const std::optional<int> w = wholeNumber(e.window);
    const int L = w && msPerSample > 0 ? int(suite::roundHalfEven(*w / msPerSample)) : 0;
    if (!w || L <= 0 || L > sampleCount) {
        p.error = QStringLiteral("The window must be between 0 and ")
                  + suite::fixedText(msPerSample * sampleCount, 0);
        return p;
    }
    const QString* texts[5] = {&e.f1, &e.f2, &e.f3, &e.f4, &e.notch};
    int v[5];
    for (int i = 0; i < 5; ++i) {
        const std::optional<int> n = wholeNumber(*texts[i]);
        if (!n) {
            p.error = QStringLiteral("Wrong Filter Value");
            return p;
        }
        v[i] = *n;
    }
    if (v[0] > v[1] || v[2] > v[3]) {
        p.error = QStringLiteral("Wrong Filter Value");
        return p;
    }
    p.ok = true;
    p.L = L;
    p.f1 = v[0];
    p.f2 = v[1];
    p.f3 = v[2];
    p.f4 = v[3];
    p.notch = v[4];
    p.type = e.type;
    return p;
}

void shapeSpectrum(Spectrum& sp, const FilterPlan& p)
{
    const int N = sp.N;
    auto scale = [&](int k, ext factor) {
        if (k < 0 || k > N)
            return;
        sp.Re[std::size_t(k)] = float(sp.Re[std::size_t(k)] * factor);
        sp.Im[std::size_t(k)] = float(sp.Im[std::size_t(k)] * factor);
    };
    if (p.type != FilterType::HighCut) {
        for (int k = 0; k <= std::min(p.f1 - 1, N); ++k)
            scale(k, 0);
        for (int k = std::max(p.f1, 0); k < p.f2 && k <= N; ++k)
            scale(k, ext(k - p.f1) / (p.f2 - p.f1));
    }
    if (p.type != FilterType::LowCut) {
        for (int k = std::max(p.f4 + 1, 0); k <= N - 1; ++k)
            scale(k, 0);
        for (int k = std::max(p.f3 + 1, 0); k <= std::min(p.f4, N); ++k)
            scale(k, ext(p.f4 - k) / (p.f4 - p.f3));
    }
    scale(p.notch, 0);
}

int applyFilter(Seg2Film& film, const FilterPlan& p, double msPerSample)
{
    if (!p.ok || p.L <= 0)
        return 0;
    const int windows = film.SampleCount / p.L;
    const int N = std::min(p.L / 2, kMaxSteps);
    const int M = 2 * N + 1;
    const TrigTable table = trigTable(M);   // one table for the whole run
    const ext T = ext(M) * msPerSample * 0.001L;
    const ext scaleBack = 200.0L * T / M;
    const int rebuilt = std::min(2 * N, p.L - 1);
    for (int t = 1; t <= film.TraceCount; ++t) {
        std::vector<qint16>& trace = film.DisplayTrace[std::size_t(t)];
        for (int w = 1; w <= windows; ++w) {
            const int b = (w - 1) * p.L;
            Spectrum sp;
            sp.N = N;
            sp.T = float(T);
            spectrumSums(sp, trace, b, msPerSample, &table);
            shapeSpectrum(sp, p);
            for (int s = 0; s <= rebuilt; ++s) {
                ext x = 0;
                for (int k = 1; k <= N; ++k) {
                    const int m = int((qint64(k) * s) % M);
                    x += ext(sp.Re[std::size_t(k)]) * table.c[std::size_t(m)]
                         + ext(sp.Im[std::size_t(k)]) * table.s[std::size_t(m)];
                }
                const ext v = std::clamp<ext>(std::nearbyint(x * scaleBack), -32767, 32767);
                const int at = b + s;
                if (at >= int(trace.size()))
                    break;
                if (v == 0)
                    zeroDisplaySample(film, t, at);
                else
                    trace[std::size_t(at)] = qint16(v);
            }
        }
    }
    return windows;
}

} // namespace voltrin
