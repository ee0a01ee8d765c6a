#pragma once
// Files of the voltrin tests: the real films of testdata/ and whole-file
// reads and writes.

#include "voltrin/film/PickingState.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cmath>

namespace voltrin_test {

// A file under testdata/ of the source tree (SUITE_SOURCE_DIR).
inline QString testdata(const QString& rel)
{
    const QByteArray env = qgetenv("SUITE_SOURCE_DIR");
    return (env.isEmpty() ? QStringLiteral(SUITE_SOURCE_DIR) : QString::fromLocal8Bit(env))
           + QStringLiteral("/testdata/") + rel;
}

inline const QString k102 = QStringLiteral("tonianr__graphSEG2/exampledata/102.dat");
inline const QString k329 = QStringLiteral("JohnWStockwellJr__SeisUnix/src/Third_Party/seg2segy/329.dat");
inline const QString k10690 = QStringLiteral("JohnWStockwellJr__SeisUnix/src/Third_Party/seg2segy/File010690.dat");

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A film of display samples f(trace, sample) at 1 ms per sample, every trace
// in view, one sample per pixel row.
template <class F>
voltrin::PickingState displayFilm(int traces, int samples, F f)
{
    voltrin::PickingState st;
    st.film.TraceCount = traces;
    st.film.SampleCount = samples;
    st.film.SampleInterval = 0.001;
    st.film.DisplayTrace.assign(std::size_t(traces + 1), {});
    for (int t = 1; t <= traces; ++t)
        for (int j = 0; j < samples; ++j)
            st.film.DisplayTrace[std::size_t(t)].push_back(qint16(std::lround(f(t, j))));
    st.TracesInView = traces;
    st.FirstTrace = 1;
    st.SampleStep = 1;
    st.VerticalScale = 1;
    st.MsPerPixel = 1;
    return st;
}

} // namespace voltrin_test
