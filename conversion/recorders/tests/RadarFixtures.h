#pragma once
// Small radar files made from the formats' layouts, and the real sample
// files of testdata/. Each writer follows the layout as the decoders' header
// (RadarDecoders.h) gives it and shares no code with the decoders.

#include "RecordFixtures.h"

#include <QFile>
#include <QString>

#include <optional>

namespace radartest {

using rectest::putI16;
using rectest::putI32;

// Sample k (from 0) of trace i (from 1): distinct, signed, 16-bit.
inline int pattern(qint64 i, qint64 k)
{
    return int((i * 977 + k * 31) % 30011) - 15000;
}

// EKKO DT1: per trace a 128-byte header (filled with 0x5A) and ns int16 samples.
inline QByteArray dt1File(int traces, int ns)
{
    const qsizetype block = 128 + 2 * qsizetype(ns);
    QByteArray b(traces * block, '\x5A');
    for (int i = 1; i <= traces; ++i)
        for (int k = 0; k < ns; ++k)
            putI16(b, (i - 1) * block + 128 + 2 * k, pattern(i, k));
    return b;
}

// RAMAC rd3: ns int16 samples per trace, nothing else.
inline QByteArray ramacFile(int traces, int ns)
{
    QByteArray b(2 * qsizetype(traces) * ns, '\0');
    for (int i = 1; i <= traces; ++i)
        for (int k = 0; k < ns; ++k)
            putI16(b, 2 * (qsizetype(i - 1) * ns + k), pattern(i, k));
    return b;
}

// The DZT header fields the converters read.
struct DztFields {
    qint16 constant = 1024, samples = 16, bits = 16, channels = 1;
    float scansPerSecond = 100, scansPerMetre = 50, window = 48;
};

// GSSI DZT: a 1024-byte header, then traces of ns samples of bits / 8 bytes;
// `raw(i, k)` gives the stored (unsigned for 8 and 16 bits) value.
inline QByteArray dztFile(const DztFields& f, int traces, const std::function<qint64(int i, int k)>& raw)
{
    const int w = f.bits / 8;
    QByteArray b(1024 + qsizetype(traces) * f.samples * w, '\0');
    putI16(b, 2, f.constant);
    putI16(b, 4, f.samples);
    putI16(b, 6, f.bits);
    rectest::putF32(b, 10, f.scansPerSecond);
    rectest::putF32(b, 14, f.scansPerMetre);
    rectest::putF32(b, 26, f.window);
    putI16(b, 52, f.channels);
    for (int i = 1; i <= traces; ++i)
        for (int k = 0; k < f.samples; ++k) {
            const qsizetype at = 1024 + (qsizetype(i - 1) * f.samples + k) * w;
            const qint64 v = raw(i, k);
            if (w == 1)
                b[at] = char(quint8(v));
            else if (w == 2)
                putI16(b, at, int(qint16(quint16(v))));
            else
                putI32(b, at, qint32(v));
        }
    return b;
}

// 4 KB of fixed pseudo-random bytes.
inline QByteArray garbage(quint32 seed = 12345)
{
    QByteArray b(4096, '\0');
    for (char& c : b) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    return b;
}

// The real sample files (testdata/).
inline QString sample(const char* relative)
{
    return QStringLiteral(SUITE_SOURCE_DIR "/testdata/") + QLatin1String(relative);
}
inline const char* const kDt1 = "NSGeophysics__GPRPy/gprpy/exampledata/SnS/WARR/XLINE00.DT1";
inline const char* const kDt1Header = "NSGeophysics__GPRPy/gprpy/exampledata/SnS/WARR/XLINE00.HD";
inline const char* const kDzt = "NSGeophysics__GPRPy/gprpy/exampledata/GSSI/FILE____032.DZT";
inline const char* const kRamac = "JohnWStockwellJr__SeisUnix/src/demos/Reading_Data/Ramac2su/DAT_1251_A1.rd3";
inline const char* const kRamacHeader = "JohnWStockwellJr__SeisUnix/src/demos/Reading_Data/Ramac2su/DAT_1251_A1.rad";

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline qint16 i16At(const QByteArray& b, qint64 at)
{
    return qFromLittleEndian<qint16>(b.constData() + at);
}
inline quint16 u16At(const QByteArray& b, qint64 at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

} // namespace radartest
