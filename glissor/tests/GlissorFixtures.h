#pragma once
// SU files made by the glissor tests: traces with chosen header words and
// samples, written little-endian.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace gls_test {

struct Trace {
    std::vector<std::pair<int, qint32>> int32s;   // byte, value
    std::vector<std::pair<int, qint16>> int16s;
    std::vector<float> samples;
};

inline QByteArray suBytes(const std::vector<Trace>& traces, int dt)
{
    QByteArray out;
    for (const Trace& t : traces) {
        QByteArray h(240, '\0');
        qToLittleEndian<qint16>(qint16(t.samples.size()), h.data() + 114);
        qToLittleEndian<qint16>(qint16(dt), h.data() + 116);
        for (auto [b, v] : t.int32s)
            qToLittleEndian<qint32>(v, h.data() + b);
        for (auto [b, v] : t.int16s)
            qToLittleEndian<qint16>(v, h.data() + b);
        out += h;
        for (float s : t.samples) {
            quint32 bits;
            std::memcpy(&bits, &s, 4);
            char b[4];
            qToLittleEndian<quint32>(bits, b);
            out.append(b, 4);
        }
    }
    return out;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(bytes) == bytes.size();
}

// A record set: `records` records of `channels` traces (fldr r, tracf 1..n),
// each trace `ns` samples of a decaying sine.
inline std::vector<Trace> records(int records, int channels, int ns, int fldrBase = 1,
                                  const std::function<float(int, int)>& sample = {})
{
    std::vector<Trace> out;
    for (int r = 0; r < records; ++r)
        for (int c = 1; c <= channels; ++c) {
            Trace t;
            t.int32s = {{8, fldrBase + r}, {12, c}};
            t.samples.resize(std::size_t(ns));
            for (int j = 0; j < ns; ++j)
                t.samples[std::size_t(j)] =
                    sample ? sample(int(out.size()) + 1, j + 1) : float(std::sin(j * 0.2 + c) * 100.0);
            out.push_back(t);
        }
    return out;
}

inline QString sourceFile(const char* rel) { return QStringLiteral(SUITE_SOURCE_DIR "/") + QLatin1String(rel); }

} // namespace gls_test
