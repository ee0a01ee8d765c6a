#pragma once
// Helpers of the main window tools' tests: SU files made trace by trace, the
// real sample files, and the hub fixture with scripted prompts.

#include "conversion/hub/tests/ConvHubTestSupport.h"

#include <QFileInfo>

#include <functional>
#include <ostream>
#include <vector>

// Readable QStrings in GoogleTest's failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace toolstest {

using convtest::bytesOf;
using convtest::Fixture;
using convtest::writeBytes;

// One trace being made: its header (ns and dt already set) and its samples.
struct TraceSpec {
    QByteArray header;
    std::vector<float> samples;
    void i16(int byte, qint16 v) { suite::putInt16LE(header, byte, v); }
    void i32(int byte, qint32 v) { suite::putInt32LE(header, byte, v); }
};

// An SU file of `count` traces of ns samples; `fill(k, trace)` sets trace k
// (1-based). Samples start at 0, tracl is k.
inline QByteArray suFile(qint64 count, int ns, int dt, const std::function<void(qint64, TraceSpec&)>& fill = {})
{
    QByteArray out;
    out.reserve(int(count * (240 + 4 * qint64(ns))));
    for (qint64 k = 1; k <= count; ++k) {
        TraceSpec t{QByteArray(240, '\0'), std::vector<float>(size_t(ns), 0.0f)};
        t.i32(suite::su::Tracl, qint32(k));
        t.i16(suite::su::Ns, qint16(ns));
        t.i16(suite::su::Dt, qint16(dt));
        if (fill)
            fill(k, t);
        out += t.header;
        QByteArray samples(4 * ns, '\0');
        for (int j = 0; j < ns; ++j)
            suite::putFloatLE(samples, 4 * j, t.samples[size_t(j)]);
        out += samples;
    }
    return out;
}

// Records of `channels` traces: fldr = record number, tracf = channel.
inline void recordWords(qint64 k, TraceSpec& t, int channels)
{
    t.i32(suite::su::Fldr, qint32(1 + (k - 1) / channels));
    t.i32(suite::su::Tracf, qint32(1 + (k - 1) % channels));
}

// A file of the repository's sample data.
inline QString sample(const QString& relative)
{
    return QStringLiteral(SUITE_SOURCE_DIR "/testdata/") + relative;
}

inline QString copySample(const QString& relative, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(sample(relative), to) ? to : QString();
}

// The lines of a CR LF text file (the last, empty piece dropped).
inline QStringList crlfLines(const QString& path)
{
    QStringList lines = QString::fromLatin1(bytesOf(path)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

inline qint16 i16At(const QByteArray& file, qint64 offset)
{
    return suite::getInt16LE(file, offset);
}

} // namespace toolstest
