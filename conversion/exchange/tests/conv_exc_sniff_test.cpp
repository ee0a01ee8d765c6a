// The SEG-Y sniffer on the real sample files and on records made here: byte
// order, samples per trace, sample interval, trace count and what it refuses.

#include "ExchangeTestSupport.h"
#include "conversion/exchange/SegySniff.h"

#include <gtest/gtest.h>

using namespace exctest;
using conv::SegySniff;
using conv::sniffSegyFile;

namespace {

struct Expect {
    const char* file;
    int endian;
    qint64 ns;
    int dt;
    qint64 traces;
    bool probe;
    bool badDt;
    bool cut;
    bool refused;
};

SegySniff sniffBytes(const QByteArray& bytes)
{
    return conv::sniffSegy([&](qint64 offset, qint64 n) { return bytes.mid(offset, n); }, bytes.size());
}

// A record of `count` traces of `ns` 4-byte samples: binary words and the
// first trace's ns and dt in the given byte order (no trace: the reel header alone).
QByteArray record(bool bigEndian, int format, int hns, int traceNs, int traceDt, int count, int ns)
{
    QByteArray b(3600 + count * (240 + 4 * ns), '\0');
    auto put = [&](int at, int v) {
        const auto u = quint16(qint16(v));
        b[at] = char(bigEndian ? u >> 8 : u & 0xff);
        b[at + 1] = char(bigEndian ? u & 0xff : u >> 8);
    };
    put(3216, 1000);
    put(3220, hns);
    put(3224, format);
    if (count > 0) {
        put(3600 + 114, traceNs);
        put(3600 + 116, traceDt);
    }
    return b;
}

} // namespace

TEST(SegySniff, RealFiles)
{
    const Expect cases[] = {
        {"multiformats/Format1msb.sgy", 0, 75, 4000, 414, false, false, false, false},
        {"multiformats/Format1lsb.sgy", 1, 75, 4000, 414, false, false, false, false},
        {"multiformats/Format2msb.sgy", 0, 75, 4000, 414, false, false, false, false},
        {"multiformats/Format3msb.sgy", 0, 75, 4000, 414, false, false, false, false},
        {"multiformats/Format5lsb.sgy", 1, 75, 4000, 414, false, false, false, false},
        {"multiformats/Format8lsb.sgy", 1, 75, 4000, 414, false, false, false, false},
        {"small.sgy", 0, 50, 4000, 25, true, true, false, false},
        {"small-lsb.sgy", 1, 50, 4000, 25, true, true, false, false},
        {"long.sgy", 0, 60000, 1000, 3, true, true, false, true},
        {"multi-text.sgy", 0, 1, 4000, 1, true, true, false, false},
        {"broken.sgy", 0, 4, 1000, 3, true, true, true, false},
        {"interval-pos-bin-neg-trace.sgy", 0, 1, 2000, 1, true, true, false, false},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.file);
        const SegySniff s = sniffSegyFile(segyio(QString::fromLatin1(e.file)));
        EXPECT_TRUE(s.readable);
        EXPECT_EQ(s.endian, e.endian);
        EXPECT_EQ(s.ns, e.ns);
        EXPECT_EQ(s.dt, e.dt);
        EXPECT_EQ(s.traceCount, e.traces);
        EXPECT_EQ(s.needsProbe, e.probe);
        EXPECT_EQ(s.traceDtBad, e.badDt);
        EXPECT_EQ(s.cut, e.cut);
        EXPECT_EQ(s.refused, e.refused) << s.problem.toStdString();
    }
    // The trace headers of the F3 crop say 462 samples; the binary header's 75 fit.
    EXPECT_EQ(sniffSegyFile(segyio("multiformats/Format1msb.sgy")).words.traceNs, 462);
    EXPECT_EQ(sniffSegyFile(segyio("multi-text.sgy")).dataStart, 3600 + 4 * 3200);
    EXPECT_EQ(sniffSegyFile(segyio("long.sgy")).problem,
              "60000 samples per trace: more than 32767 cannot be converted");
}

TEST(SegySniff, OrderAndSamplesWhenTheCodeSaysNothing)
{
    // Code 0 in both orders: the order whose ns fits wins, then which ns fits.
    const SegySniff le = sniffBytes(record(false, 0, 100, 100, 500, 3, 100));
    EXPECT_EQ(le.endian, 1);
    EXPECT_EQ(le.ns, 100);
    EXPECT_EQ(le.traceCount, 3);
    const SegySniff traceOnly = sniffBytes(record(true, 1, 77, 100, 500, 5, 100));
    EXPECT_EQ(traceOnly.endian, 0);
    EXPECT_EQ(traceOnly.ns, 100);
    EXPECT_EQ(traceOnly.traceCount, 5);
    EXPECT_FALSE(traceOnly.cut);
    const SegySniff neither = sniffBytes(record(false, 0, 7, 9, 500, 3, 100));
    EXPECT_EQ(neither.endian, 0);
    EXPECT_TRUE(neither.cut);
}

TEST(SegySniff, ShortAndEmptyFilesAreRefused)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray(3599, 'x')}) {
        const SegySniff s = sniffBytes(bytes);
        EXPECT_TRUE(s.refused);
        EXPECT_FALSE(s.readable);
        EXPECT_TRUE(s.problem.contains("shorter than the 3600-byte reel header"));
    }
    const SegySniff missing = sniffSegyFile(segyio("no-such-file.sgy"));
    EXPECT_TRUE(missing.refused);
    EXPECT_TRUE(missing.problem.startsWith("cannot be read"));
    // A reel header without any trace: the probe has to find ns.
    const SegySniff bare = sniffBytes(record(true, 1, 50, 0, 0, 0, 50));
    EXPECT_FALSE(bare.refused);
    EXPECT_TRUE(bare.needsProbe);
    EXPECT_EQ(bare.traceCount, 0);
}
