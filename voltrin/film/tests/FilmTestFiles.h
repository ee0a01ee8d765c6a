#pragma once
// Files of the voltrin tests: the real films of testdata/ and whole-file
// reads and writes.

#include <QByteArray>
#include <QFile>
#include <QString>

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

} // namespace voltrin_test
