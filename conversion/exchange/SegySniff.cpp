/*
 * Reads a SEG-Y record's binary reel header and first trace header in both byte orders through a
 * ByteSource, then derives the byte order, ns, dt, the start of the trace data and the trace
 * count. segyWords reads the words for one order, segyTraceCount does the size arithmetic, and
 * sniffSegy combines them. sniffSegyFile supplies a QFile as the ByteSource.
 */
#include "conversion/exchange/SegySniff.h"

#include <QFile>

namespace conv {

namespace {

constexpr qint64 kTraceHeaderBytes = 240;

qint64 u16(const QByteArray& b, qint64 at, int endian)
{
    // A read past either end of the buffer gives 0, so a short or empty buffer reads as zero words
    // instead of failing.
    if (at < 0 || at + 2 > b.size())
        return 0;
    const auto x = static_cast<unsigned char>(b[at]);
    const auto y = static_cast<unsigned char>(b[at + 1]);
    // Order 0 puts the first byte high (big-endian). For example, bytes 0x01 0x02 give 258 in
    // order 0 and 513 in order 1.
    return endian == 0 ? (x << 8) | y : (y << 8) | x;
}

int i16(const QByteArray& b, qint64 at, int endian)
{
    // The same 16 bits are taken as signed, so 0xFFFF gives -1 here but 65535 from u16.
    return static_cast<qint16>(static_cast<quint16>(u16(b, at, endian)));
}

} // namespace

int segySampleBytes(int format)
{
    switch (format) {
    case 1: case 2: case 5: return 4;
    case 3: return 2;
    case 8: return 1;
    default: return 0;
    }
}

bool knownSegyFormat(int format)
{
    return segySampleBytes(format) != 0;
}

qint64 segyTraceCount(qint64 fileSize, qint64 dataStart, qint64 ns, int sampleBytes, bool* whole)
{
    if (whole)
        *whole = false;
    const qint64 rest = fileSize - dataStart;
    if (ns <= 0 || rest <= 0 || sampleBytes <= 0)
        return 0;
    // For example, ns 1000 of 4-byte samples makes each trace 240 + 4000 = 4240 bytes.
    const qint64 length = kTraceHeaderBytes + ns * sampleBytes;
    const qint64 n = rest / length;
    const qint64 r = rest % length;
    if (r == 0) {
        if (whole)
            *whole = true;
        return n;
    }
    // A remainder over half a trace rounds up, and exactly half rounds to the even count. With
    // length 4240 and rest 3·4240 + 2120, n is 3 (odd), so the result is 4. `whole` stays false.
    if (2 * r > length || (2 * r == length && n % 2 == 1))
        return n + 1;
    return n;
}

SegyWords segyWords(const ByteSource& read, qint64 fileSize, int endian)
{
    SegyWords w;
    // Offsets in `binary` count from byte 3200, so 16 here is file byte 3216.
    const QByteArray binary = read(kSegyTextBytes, kSegyReelBytes - kSegyTextBytes);
    w.binaryDt = i16(binary, 16, endian);
    w.binaryNs = u16(binary, 20, endian);
    w.format = i16(binary, 24, endian);
    w.extendedHeaders = qMax(0, i16(binary, 304, endian));
    const qint64 start = kSegyReelBytes + kSegyTextBytes * w.extendedHeaders;
    // The trace words are read only when a whole first trace header fits in the file. Otherwise
    // traceNs stays 0, which later sets needsProbe.
    if (start + kTraceHeaderBytes <= fileSize) {
        const QByteArray trace = read(start + 114, 4);
        if (trace.size() == 4) {
            w.hasTraceHeader = true;
            w.traceNs = i16(trace, 0, endian);
            w.traceDt = i16(trace, 2, endian);
        }
    }
    return w;
}

SegySniff sniffSegy(const ByteSource& read, qint64 fileSize)
{
    SegySniff s;
    s.fileSize = fileSize;
    if (fileSize < kSegyReelBytes || read(0, kSegyReelBytes).size() < kSegyReelBytes) {
        s.problem = QStringLiteral("%1 bytes: shorter than the 3600-byte reel header of a SEG-Y file").arg(fileSize);
        s.refused = true;
        return s;
    }
    s.readable = true;

    const SegyWords order[2] = {segyWords(read, fileSize, 0), segyWords(read, fileSize, 1)};
    // An unknown sample code is sized as 4 bytes, so the fit tests still have a trace length.
    auto bytesOf = [](const SegyWords& w) { return knownSegyFormat(w.format) ? segySampleBytes(w.format) : 4; };
    auto startOf = [](const SegyWords& w) { return kSegyReelBytes + kSegyTextBytes * w.extendedHeaders; };
    auto wholeFor = [&](const SegyWords& w, qint64 ns) {
        bool whole = false;
        segyTraceCount(fileSize, startOf(w), ns, bytesOf(w), &whole);
        return whole;
    };

    const bool known[2] = {knownSegyFormat(order[0].format), knownSegyFormat(order[1].format)};
    // When exactly one order gives a known code, that order wins. Otherwise the fit test decides,
    // and when both or neither fit, big-endian is kept.
    if (known[0] != known[1]) {
        s.endian = known[0] ? 0 : 1;
    } else {
        auto fits = [&](const SegyWords& w) { return wholeFor(w, w.binaryNs) || wholeFor(w, w.traceNs); };
        s.endian = (!fits(order[0]) && fits(order[1])) ? 1 : 0;
    }
    const SegyWords& w = order[s.endian];
    s.words = w;
    s.sampleBytes = bytesOf(w);
    s.dataStart = startOf(w);

    if (wholeFor(w, w.binaryNs)) {
        s.ns = w.binaryNs;
    } else if (wholeFor(w, w.traceNs)) {
        s.ns = w.traceNs;
    } else {
        // When neither ns fits, the binary ns is kept and the trace count below is the rounded
        // one.
        s.ns = w.binaryNs;
        s.cut = true;
    }
    s.traceCount = segyTraceCount(fileSize, s.dataStart, s.ns, s.sampleBytes, &s.whole);
    s.dt = w.traceDt > 0 ? w.traceDt : w.binaryDt;
    s.traceDtBad = w.traceDt <= 0;
    s.needsProbe = w.traceNs <= 0;
    // The refusal comes after every field is filled, so the caller still sees the sniffed values.
    if (s.ns > kSegyMaxNs) {
        s.refused = true;
        s.problem = QStringLiteral("%1 samples per trace: more than %2 cannot be converted").arg(s.ns).arg(kSegyMaxNs);
    }
    return s;
}

SegySniff sniffSegyFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        SegySniff s;
        s.refused = true;
        s.problem = QStringLiteral("cannot be read (%1)").arg(f.errorString());
        return s;
    }
    const qint64 size = f.size();
    return sniffSegy(
        [&f](qint64 offset, qint64 n) {
            // A negative offset, a count of zero or less, or a failed seek gives an empty array,
            // which the size check in sniffSegy treats as a short file.
            if (offset < 0 || n <= 0 || !f.seek(offset))
                return QByteArray();
            return f.read(n);
        },
        size);
}

} // namespace conv
