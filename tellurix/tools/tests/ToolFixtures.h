#pragma once
// Small SU files for the record-tool tests.

#include "common/SuFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

namespace tlxtest {

struct TraceInfo {
    qint32 fldr = 1;
    qint32 tracf = 1;
    qint16 pick = 0;
};

// Traces of ns samples, dt 1000 us; sample j of trace k holds k * 100 + j.
inline QByteArray suBytes(const std::vector<TraceInfo>& traces, int ns = 8)
{
    QByteArray all;
    int k = 0;
    for (const TraceInfo& t : traces) {
        ++k;
        QByteArray h(suite::su::HeaderBytes, '\0');
        suite::putInt32LE(h, suite::su::Tracl, k);
        suite::putInt32LE(h, suite::su::Fldr, t.fldr);
        suite::putInt32LE(h, suite::su::Tracf, t.tracf);
        suite::putInt16LE(h, suite::su::Ns, static_cast<qint16>(ns));
        suite::putInt16LE(h, suite::su::Dt, 1000);
        suite::putInt16LE(h, suite::su::FirstBreak, t.pick);
        QByteArray s(4 * ns, '\0');
        for (int j = 0; j < ns; ++j)
            suite::putFloatLE(s, 4 * j, static_cast<float>(k * 100 + j));
        all += h + s;
    }
    return all;
}

// Records numbered 1..records, channels 1..channels each.
inline std::vector<TraceInfo> records(int records, int channels)
{
    std::vector<TraceInfo> v;
    for (int r = 1; r <= records; ++r)
        for (int c = 1; c <= channels; ++c)
            v.push_back({r, c, static_cast<qint16>(r * 10 + c)});
    return v;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A header word of trace k (1-based) of a byte image.
inline qint32 int32Of(const QByteArray& b, int k, int byte, int ns = 8)
{
    return suite::getInt32LE(b, (k - 1) * (240 + 4 * ns) + byte);
}
inline qint16 int16Of(const QByteArray& b, int k, int byte, int ns = 8)
{
    return suite::getInt16LE(b, (k - 1) * (240 + 4 * ns) + byte);
}

} // namespace tlxtest
