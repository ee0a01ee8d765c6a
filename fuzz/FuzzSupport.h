#pragma once
// Small helpers the fuzz targets share: a scratch file for readers that take a
// path, and a cursor that takes parameters from the front of the input.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

// A folder for the run (in memory when /dev/shm exists), removed at exit.
inline QString scratchFolder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/suite-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/suite-fuzz-XXXXXX"));
    if (!dir.isValid())
        std::abort();
    return dir.path();
}

// Writes `bytes` to the file `name` of the scratch folder (replacing it) and
// returns its path.
inline QString scratchFile(const QByteArray& bytes, const QString& name = QStringLiteral("input"))
{
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
    return path;
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes small parameters from the front of the input; what is left is the
// data. Reading past the end gives zeros.
class Input {
public:
    Input(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    uint8_t byte() { return n_ ? (--n_, *p_++) : 0; }
    uint16_t u16() { return uint16_t(byte() | (byte() << 8)); }
    int16_t i16() { return int16_t(u16()); }
    uint32_t u32() { return uint32_t(u16()) | (uint32_t(u16()) << 16); }
    float f32() { const uint32_t u = u32(); float f; std::memcpy(&f, &u, 4); return f; }
    double f64() { const uint64_t u = uint64_t(u32()) | (uint64_t(u32()) << 32); double d; std::memcpy(&d, &u, 8); return d; }
    bool flag() { return byte() & 1; }
    // A number in [lo, hi].
    int range(int lo, int hi) { return lo + int(u16() % unsigned(hi - lo + 1)); }
    QByteArray rest() const { return QByteArray(reinterpret_cast<const char*>(p_), qsizetype(n_)); }
    size_t left() const { return n_; }

private:
    const uint8_t* p_;
    size_t n_;
};

// A check of the target's own (a broken promise of the code under test):
// stops the run with the message, so libFuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                   \
    do {                                                                                   \
        if (!(cond)) {                                                                     \
            fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            abort();                                                                       \
        }                                                                                  \
    } while (0)

} // namespace fuzz
