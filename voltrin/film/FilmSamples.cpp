#include "voltrin/film/FilmSamples.h"

#include "common/NumberText.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace voltrin {

namespace {

const uchar* bytesOf(const QByteArray& block)
{
    return reinterpret_cast<const uchar*>(block.constData());
}

// One 20-bit sample of a code-3 group: exponent nibble and mantissa position.
struct PackedSlot {
    int exponentByte;   // byte of the group holding the exponent
    bool highNibble;
    int mantissaByte;
};
constexpr PackedSlot kPacked[4] = {{1, false, 2}, {1, true, 4}, {0, false, 6}, {0, true, 8}};

} // namespace

qint64 Seg2Film::sampleBytes(int format, int sampleCount)
{
    const qint64 n = std::max(sampleCount, 0);
    switch (format) {
    case 1: return 2 * n;
    case 2: return 4 * n;
    case 3: return (n / 4) * 10;
    case 4: return 4 * n;
    case 5: return 8 * n;
    default: return 0;
    }
}

bool knownFormat(int code)
{
    return code >= 1 && code <= 5;
}

std::vector<double> traceValues(const Seg2Film& film, int trace, int* nonFinite)
{
    const int n = film.SampleCount;
    std::vector<double> v(std::size_t(std::max(n, 0)), 0.0);
    if (trace < 1 || trace >= int(film.RawTrace.size()))
        return v;
    const QByteArray& block = film.RawTrace[std::size_t(trace)];
    const qint64 need = Seg2Film::sampleBytes(film.DataFormat, n);
    if (block.size() < need)
        return v;
    const uchar* b = bytesOf(block);
    int bad = 0;
    switch (film.DataFormat) {
    case 1:
        for (int j = 0; j < n; ++j)
            v[j] = qFromLittleEndian<qint16>(b + 2 * j);
        break;
    case 2:
        for (int j = 0; j < n; ++j)
            v[j] = qFromLittleEndian<qint32>(b + 4 * j);
        break;
    case 3:
        for (int g = 0; g < n / 4; ++g) {
            const uchar* grp = b + 10 * g;
            for (int k = 0; k < 4; ++k) {
                const PackedSlot& s = kPacked[k];
                const int e = s.highNibble ? grp[s.exponentByte] >> 4 : grp[s.exponentByte] & 0x0F;
                const qint16 m = qFromLittleEndian<qint16>(grp + s.mantissaByte);
                // single precision, as the packed values are held
                v[4 * g + k] = double(float(m) / float(1 << e));
            }
        }
        break;
    case 4:
        for (int j = 0; j < n; ++j) {
            const float f = qFromLittleEndian<float>(b + 4 * j);
            if (std::isfinite(f))
                v[j] = f;
            else
                ++bad;
        }
        break;
    case 5:
        for (int j = 0; j < n; ++j) {
            const double d = qFromLittleEndian<double>(b + 8 * j);
            if (std::isfinite(d))
                v[j] = d;
            else
                ++bad;
        }
        break;
    default:
        break;
    }
    if (nonFinite)
        *nonFinite += bad;
    return v;
}

int NormaliseFilm(Seg2Film& film, bool fromLoad, bool eachTrace)
{
    const int traces = film.TraceCount;
    if (!fromLoad)
        for (int t = 1; t <= traces; ++t)
            ApplyTraceEdits(film, t);
    film.DisplayTrace.resize(std::size_t(traces + 1));
    int nonFinite = 0;
    std::vector<std::vector<double>> values(std::size_t(traces + 1));
    for (int t = 1; t <= traces; ++t)
        values[t] = traceValues(film, t, &nonFinite);

    auto largest = [](const std::vector<double>& v) {
        double m = 0;
        for (double x : v)
            m = std::max(m, std::fabs(x));
        return m;
    };
    double filmMax = 0;
    if (!eachTrace)
        for (int t = 1; t <= traces; ++t)
            filmMax = std::max(filmMax, largest(values[t]));

    for (int t = 1; t <= traces; ++t) {
        const double m = eachTrace ? largest(values[t]) : filmMax;
        const double f = m != 0 ? kDisplayMax / m : 0.0;
        // a largest value below 10000 / DBL_MAX (denormal data) would make f
        // infinite: such films scale through the quotient instead
        const bool tiny = !std::isfinite(f);
        std::vector<qint16>& d = film.DisplayTrace[t];
        d.assign(values[t].size(), 0);
        for (std::size_t j = 0; j < d.size(); ++j) {
            const double v = tiny ? values[t][j] / m * kDisplayMax : values[t][j] * f;
            d[j] = qint16(std::clamp(suite::roundHalfEven(v), double(-kDisplayMax), double(kDisplayMax)));
        }
    }
    return nonFinite;
}

void ApplyTraceEdits(Seg2Film& film, int trace)
{
    if (trace < 1 || trace > film.TraceCount || trace >= int(film.EditMask.size())
        || trace >= int(film.DisplayTrace.size()) || trace >= int(film.RawTrace.size()))
        return;
    const std::vector<quint8>& mask = film.EditMask[trace];
    const std::vector<qint16>& disp = film.DisplayTrace[trace];
    QByteArray& block = film.RawTrace[trace];
    const int n = film.SampleCount;
    if (block.size() < Seg2Film::sampleBytes(film.DataFormat, n))
        return;
    char* b = block.data();
    const int format = film.DataFormat;
    const int width = format == 1 ? 2 : format == 2 || format == 4 ? 4 : format == 5 ? 8 : 0;
    const int usable = format == 3 ? (n / 4) * 4 : n;
    for (int j = 0; j < usable && j < int(mask.size()) && j < int(disp.size()); ++j) {
        if (!mask[j] || disp[j] != 0)
            continue;
        if (width > 0) {
            std::memset(b + qsizetype(j) * width, 0, std::size_t(width));
        } else if (format == 3) {
            char* grp = b + 10 * qsizetype(j / 4);
            const PackedSlot& s = kPacked[j % 4];
            grp[s.mantissaByte] = 0;
            grp[s.mantissaByte + 1] = 0;
            uchar e = uchar(grp[s.exponentByte]);
            e = s.highNibble ? uchar(e & 0x0F) : uchar(e & 0xF0);
            grp[s.exponentByte] = char(e);
        }
    }
}

void zeroDisplaySample(Seg2Film& film, int trace, int sample)
{
    if (trace < 1 || trace > film.TraceCount || sample < 0 || sample >= film.SampleCount)
        return;
    if (film.EditMask.size() < film.DisplayTrace.size())
        film.EditMask.resize(film.DisplayTrace.size());
    std::vector<quint8>& mask = film.EditMask[trace];
    if (int(mask.size()) < film.SampleCount)
        mask.resize(std::size_t(film.SampleCount), 0);
    mask[sample] = 1;
    film.DisplayTrace[trace][sample] = 0;
}

} // namespace voltrin
