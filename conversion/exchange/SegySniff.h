#pragma once
// A first look into a SEG-Y record: byte order, samples per trace, sample
// interval and trace count, from its binary reel header and its first trace
// header, before any module reads it.
//
// Layout read: bytes 0-3199 text header (not read), 3200-3599 binary header
// (hdt at 3216, hns at 3220 read unsigned, the sample code at 3224, the
// number of extended text headers at 3504), then the extended text headers
// (3200 bytes each), then traces of a 240-byte header (ns at 114, dt at 116)
// and ns samples of the code's size (4 bytes for 1, 2 and 5, 2 for 3, 1 for 8;
// 4 for an unknown code).
//
// The byte order is the one in which the sample code is 1, 2, 3, 5 or 8; when
// neither is, the one in which hns or the trace's ns gives a whole number of
// traces; else big-endian. ns is hns unless only the trace header's ns gives a
// whole number of traces. All size arithmetic is 64-bit.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace conv {

constexpr qint64 kSegyReelBytes = 3600;
constexpr qint64 kSegyTextBytes = 3200;
constexpr int kSegyMaxNs = 32767;

// Bytes per sample of a SEG-Y sample code; 0 for an unknown code.
int segySampleBytes(int format);
// A code the modules convert: 1, 2, 3, 5 or 8.
bool knownSegyFormat(int format);

// The words of the reel header and first trace header in one byte order.
struct SegyWords {
    int format = 0;          // binary 3224
    qint64 binaryNs = 0;     // binary 3220, unsigned
    int binaryDt = 0;        // binary 3216, signed
    int extendedHeaders = 0; // binary 3504, 0 when negative
    bool hasTraceHeader = false;
    int traceNs = 0;         // trace header 114, signed
    int traceDt = 0;         // trace header 116, signed
};

struct SegySniff {
    bool readable = false;     // a whole reel header was read
    bool refused = false;      // the record cannot be converted (reason in `problem`)
    QString problem;
    qint64 fileSize = 0;
    int endian = 0;            // 0 big-endian, 1 little-endian (segyread's endian=)
    SegyWords words;           // in that byte order
    int sampleBytes = 4;
    qint64 dataStart = kSegyReelBytes;   // first trace header
    qint64 ns = 0;             // samples per trace used
    int dt = 0;                // the trace's dt when positive, else the binary hdt
    bool whole = false;        // ns gives a whole number of traces
    qint64 traceCount = 0;     // traces (rounded, half to even, when not whole)
    bool needsProbe = false;   // the trace header's ns is 0 or negative
    bool traceDtBad = false;   // the trace header's dt is 0 or negative
    bool cut = false;          // neither ns gives a whole number of traces
};

// Reads `n` bytes at `offset` (fewer at the end of the data).
using ByteSource = std::function<QByteArray(qint64 offset, qint64 n)>;

// Sniffs a record of `fileSize` bytes.
SegySniff sniffSegy(const ByteSource& read, qint64 fileSize);
// Sniffs a file; an unreadable file gives readable = false and the reason.
SegySniff sniffSegyFile(const QString& path);

// The reel and first trace header words of a record in a given byte order
// (0 big-endian, 1 little-endian).
SegyWords segyWords(const ByteSource& read, qint64 fileSize, int endian);

// Traces of `ns` samples of `sampleBytes` after `dataStart` in a file of
// `fileSize` bytes: exact when `whole` is set, else rounded half to even.
qint64 segyTraceCount(qint64 fileSize, qint64 dataStart, qint64 ns, int sampleBytes, bool* whole = nullptr);

} // namespace conv
