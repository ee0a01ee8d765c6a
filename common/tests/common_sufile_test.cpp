// SU trace file access: layout arithmetic, bounds-checked words and samples,
// streaming, and the safe whole-file rewrite.

#include "common/SuFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace suite;

namespace {

// A file of `ntr` traces of `ns` samples; sample j of trace k = k * 1000 + j,
// tracl = k, first-break = 10 * k. `extraBytes` are appended (or cut when < 0).
QString makeSu(const QTemporaryDir& dir, const QString& name, int ntr, int ns, int dt = 250,
               qint64 extraBytes = 0)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    SuTraceWriter w(f, path);
    for (int k = 1; k <= ntr; ++k) {
        SuTrace t;
        t.setInt32(su::Tracl, k);
        t.setInt16(su::Ns, qint16(ns));
        t.setInt16(su::Dt, qint16(dt));
        t.setInt16(su::FirstBreak, qint16(10 * k));
        for (int j = 1; j <= ns; ++j)
            t.samples.push_back(float(k * 1000 + j));
        EXPECT_TRUE(w.write(t)) << w.errorString().toStdString();
    }
    if (extraBytes > 0)
        f.write(QByteArray(extraBytes, '\x7f'));
    f.close();
    if (extraBytes < 0)
        QFile::resize(path, QFileInfo(path).size() + extraBytes);
    return path;
}

} // namespace

TEST(SuLayout, TenTracesOfThousandSamples)
{
    EXPECT_EQ(suTraceLength(1000), 4240);
    EXPECT_EQ(10 * suTraceLength(1000), 42400);
    EXPECT_EQ(suTraceOffset(3, 1000), 8480);
    EXPECT_EQ(suTraceOffset(3, 1000) + su::FirstBreak, 8702);

    QTemporaryDir dir;
    const QString path = makeSu(dir, "ten.su", 10, 1000);
    EXPECT_EQ(QFileInfo(path).size(), 42400);
    SuFile f;
    ASSERT_TRUE(f.open(path)) << f.errorString().toStdString();
    EXPECT_EQ(f.ns(), 1000);
    EXPECT_EQ(f.dt(), 250);
    EXPECT_EQ(f.traceCount(), 10);
    EXPECT_EQ(f.traceOffset(3), 8480);
    EXPECT_EQ(f.readInt16(3, su::FirstBreak).value_or(-1), 30);
    // the word really lies at byte 8702
    EXPECT_EQ(f.readRaw(8702, 2).value_or(QByteArray()), QByteArray("\x1e\x00", 2));
}

TEST(SuLayout, TraceCountRoundsToNearest)
{
    const qint64 len = suTraceLength(100);  // 640
    struct Case { qint64 bytes; qint64 count; } cases[] = {
        {0, 0}, {len, 1}, {2 * len + len * 4 / 10, 2}, {2 * len + len * 6 / 10, 3},
        {2 * len + len / 2, 2}, {3 * len + len / 2, 4},  // exact halves go to the even count
        {len / 2 - 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(suTraceCount(c.bytes, 100), c.count) << c.bytes << " bytes";
    EXPECT_EQ(suTraceCount(1000, -60), 0);  // trace length 0: no traces, no division by zero

    // the same on real files: 2.4 and 2.6 traces' worth of bytes
    QTemporaryDir dir;
    SuFile f;
    ASSERT_TRUE(f.open(makeSu(dir, "a.su", 2, 100, 250, len * 4 / 10)));
    EXPECT_EQ(f.traceCount(), 2);
    ASSERT_TRUE(f.open(makeSu(dir, "b.su", 2, 100, 250, len * 6 / 10)));
    EXPECT_EQ(f.traceCount(), 3);
    // the third trace is counted but cut: its header word is there, its samples are not
    EXPECT_TRUE(f.readInt16(3, su::Ns).has_value());
    EXPECT_FALSE(f.readSamples(3).has_value());
    EXPECT_TRUE(f.errorString().contains("trace 3")) << f.errorString().toStdString();
}

TEST(SuFileAccess, SdepthIsStoredAsFloat)
{
    QTemporaryDir dir;
    const QString path = makeSu(dir, "d.su", 3, 10);
    SuFile f;
    ASSERT_TRUE(f.open(path, SuFile::ReadWrite));
    ASSERT_TRUE(f.plausible());
    ASSERT_TRUE(f.writeFloat(2, su::Sdepth, float(0.5 * 100)));
    EXPECT_EQ(f.readRaw(suTraceOffset(2, 10) + su::Sdepth, 4).value_or(QByteArray()),
              QByteArray("\x00\x00\x48\x42", 4));
    EXPECT_FLOAT_EQ(f.readFloat(2, su::Sdepth).value_or(0), 50.0f);
    // the table gives its type
    const SuHeaderWord* w = findSuHeaderWord("SDEPTH");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->byte, 48);
    EXPECT_EQ(w->type, WordType::Float32);
    EXPECT_DOUBLE_EQ(f.readWord(2, w->byte, w->type).value_or(0), 50.0);
}

TEST(SuFileAccess, WordsAndSamplesRoundTripLittleEndian)
{
    QTemporaryDir dir;
    const QString path = makeSu(dir, "w.su", 4, 8);
    {
        SuFile f;
        ASSERT_TRUE(f.open(path, SuFile::ReadWrite));
        EXPECT_TRUE(f.writeInt16(4, su::Duse, -2));
        EXPECT_TRUE(f.writeInt32(4, su::Cdp, 0x01020304));
        std::vector<float> s(8, -1.5f);
        s[7] = 3.25f;
        EXPECT_TRUE(f.writeSamples(4, s));
    }
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray all = raw.readAll();
    const qint64 t4 = suTraceOffset(4, 8);
    EXPECT_EQ(all.mid(t4 + su::Duse, 2), QByteArray("\xfe\xff", 2));
    EXPECT_EQ(all.mid(t4 + su::Cdp, 4), QByteArray("\x04\x03\x02\x01", 4));
    EXPECT_EQ(all.mid(t4 + 240 + 28, 4), QByteArray("\x00\x00\x50\x40", 4));  // 3.25f

    SuFile f;
    ASSERT_TRUE(f.open(path));
    EXPECT_EQ(f.readInt16(4, su::Duse).value_or(0), -2);
    EXPECT_EQ(f.readInt32(4, su::Cdp).value_or(0), 0x01020304);
    const auto s = f.readSamples(4);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->size(), 8u);
    EXPECT_EQ((*s)[7], 3.25f);
    EXPECT_EQ(f.readSamples(2).value()[0], 2001.0f);  // untouched neighbours
    EXPECT_EQ(QFileInfo(path).size(), 4 * suTraceLength(8));
}

TEST(SuFileAccess, OutOfRangeAccessIsRefusedWithANamedError)
{
    QTemporaryDir dir;
    const QString path = makeSu(dir, "r.su", 3, 50);
    const qint64 size = QFileInfo(path).size();
    SuFile f;
    ASSERT_TRUE(f.open(path, SuFile::ReadWrite));

    EXPECT_FALSE(f.readInt16(4, su::FirstBreak).has_value());  // past the last trace
    EXPECT_TRUE(f.errorString().contains("trace 4")) << f.errorString().toStdString();
    EXPECT_TRUE(f.errorString().contains("r.su"));
    EXPECT_FALSE(f.readInt16(0, su::Ns).has_value());
    EXPECT_FALSE(f.readInt32(1, suTraceLength(50) - 2).has_value());  // word straddling the next trace
    EXPECT_FALSE(f.readRaw(size - 1, 2).has_value());
    EXPECT_FALSE(f.writeInt16(4, su::FirstBreak, 7));
    EXPECT_FALSE(f.writeSamples(1, std::vector<float>(49)));  // wrong sample count
    EXPECT_EQ(QFileInfo(path).size(), size);                  // nothing appended

    SuFile ro;
    ASSERT_TRUE(ro.open(path, SuFile::ReadOnly));
    EXPECT_FALSE(ro.writeInt16(1, su::FirstBreak, 7));
    EXPECT_TRUE(ro.errorString().contains("read-only"));
}

TEST(SuFileAccess, ImplausibleFilesAreNotWrittenInPlace)
{
    QTemporaryDir dir;
    struct Case { const char* name; int ntr; int ns; int dt; qint64 extra; } cases[] = {
        {"zero_ns.su", 2, 0, 250, 0},
        {"zero_dt.su", 2, 10, 0, 0},
        {"short.su", 1, 10, 250, -10},  // less than one trace
    };
    for (const Case& c : cases) {
        const QString path = makeSu(dir, c.name, c.ntr, c.ns, c.dt, c.extra);
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        SuFile f;
        ASSERT_TRUE(f.open(path, SuFile::ReadWrite)) << c.name;
        EXPECT_FALSE(f.plausible()) << c.name;
        EXPECT_TRUE(f.errorString().contains("plausible")) << f.errorString().toStdString();
        EXPECT_FALSE(f.writeInt16(1, su::Duse, 1)) << c.name;
        f.close();
        QFile g(path);
        g.open(QIODevice::ReadOnly);
        EXPECT_EQ(g.readAll(), before) << c.name;
    }
    // too short to hold ns and dt, or missing: open fails with a message
    QFile tiny(dir.filePath("tiny.su"));
    tiny.open(QIODevice::WriteOnly);
    tiny.write(QByteArray(100, '\0'));
    tiny.close();
    SuFile f;
    EXPECT_FALSE(f.open(dir.filePath("tiny.su")));
    EXPECT_TRUE(f.errorString().contains("too short"));
    EXPECT_FALSE(f.open(dir.filePath("missing.su"), SuFile::ReadWrite));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.su")));  // never created
    EXPECT_FALSE(readSuSampling(dir.filePath("missing.su")).has_value());
}

// Real records written big-endian by Seismic Unix: the refusal says so; the
// little-endian records and the refusals of other faults do not.
TEST(SuFileAccess, BigEndianRecordsAreNamedAsSuch)
{
    const QString data = QStringLiteral(SUITE_SOURCE_DIR "/testdata/");
    struct Case { const char* file; bool plausible; bool bigEndian; } cases[] = {
        {"JohnWStockwellJr__SeisUnix/src/Maketars/Third_Party/seg2segy/File010690.su", false, true},
        {"JohnWStockwellJr__SeisUnix/src/Maketars/Third_Party/seg2segy/329.su", false, true},
        {"JohnWStockwellJr__SeisUnix/src/demos/Shaping/data.su", false, true},
        {"equinor__segyio/test-data/small.su", false, true},          // dt 0 in either order
        {"equinor__segyio/test-data/small-lsb.su", false, false},     // little-endian, dt 0
        {"JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su", true, false},
    };
    for (const Case& c : cases) {
        SuFile f;
        ASSERT_TRUE(f.open(data + QString::fromLatin1(c.file))) << f.errorString().toStdString();
        EXPECT_EQ(f.plausible(), c.plausible) << c.file;
        EXPECT_EQ(f.errorString().contains("looks big-endian"), c.bigEndian) << f.errorString().toStdString();
    }
}

// The one plausibility rule over real files of both byte orders, cut copies
// of them and a file too short for a header: the verdict, whether a caller
// that uses dt and one that does not may read it, and the trace a warning names.
TEST(SuProbeRule, RealFilesCutCopiesAndScraps)
{
    using V = SuProbe::Verdict;
    const QString data = QStringLiteral(SUITE_SOURCE_DIR "/testdata/");
    const QString seisUnix = data + QStringLiteral("JohnWStockwellJr__SeisUnix/src/");
    const QString segyio = data + QStringLiteral("equinor__segyio/test-data/");
    const QString tutorial = seisUnix + QStringLiteral("su/tutorial/data.su");           // LE 32 x 64, 4 ms
    const QString r329 = seisUnix + QStringLiteral("Maketars/Third_Party/seg2segy/329.su");  // BE 3 x 4096
    const QString f0690 = seisUnix + QStringLiteral("Maketars/Third_Party/seg2segy/File010690.su");
    const QString shaping = seisUnix + QStringLiteral("demos/Shaping/data.su");           // BE 10 x 201
    const QString small = segyio + QStringLiteral("small.su");                            // BE 25 x 50, dt 0
    const QString smallLsb = segyio + QStringLiteral("small-lsb.su");                     // LE 25 x 50, dt 0

    QTemporaryDir dir;
    // A copy of the first `bytes` bytes of a file.
    auto cutCopy = [&](const QString& from, qint64 bytes, const QString& name) {
        QFile in(from);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(in.read(bytes));
        return path;
    };
    const qint64 t64 = suTraceLength(64);   // 496
    struct Case {
        QString path;
        V verdict;
        bool withDt, withoutDt;   // readable by callers that use dt / do not
        qint64 cutTrace;          // the trace the warning names, 0: none
    } cases[] = {
        {tutorial, V::Whole, true, true, 0},
        {smallLsb, V::Whole, false, true, 0},
        {r329, V::BigEndian, false, false, 0},       // reads as 164 traces of ns 16 and a cut one
        {f0690, V::BigEndian, false, false, 0},
        {shaping, V::BigEndian, false, false, 0},
        {small, V::BigEndian, false, false, 0},
        {cutCopy(tutorial, 31 * t64 + 100, "tutorial-cut.su"), V::Cut, true, true, 32},
        {cutCopy(smallLsb, 11000 - 7, "small-lsb-cut.su"), V::Cut, false, true, 25},
        {cutCopy(tutorial, t64 - 1, "tutorial-short.su"), V::TooShort, false, false, 0},
        {cutCopy(r329, 40000, "329-cut.su"), V::BigEndian, false, false, 0},        // 2 whole BE traces
        {cutCopy(r329, 30000, "329-cut-one.su"), V::BigEndian, false, false, 0},    // 1 whole BE trace
        {cutCopy(shaping, 5000, "shaping-cut.su"), V::BigEndian, false, false, 0},
        {cutCopy(small, 4000, "small-cut.su"), V::BigEndian, false, false, 0},
        {cutCopy(f0690, 100000, "0690-cut.su"), V::BigEndian, false, false, 0},
        {cutCopy(tutorial, 6, "six.su"), V::Unreadable, false, false, 0},
    };
    for (const Case& c : cases) {
        const std::string name = QFileInfo(c.path).fileName().toStdString();
        const SuProbe p = probeSuFile(c.path);
        EXPECT_EQ(int(p.verdict), int(c.verdict)) << name << ": " << p.refusal().toStdString();
        EXPECT_EQ(p.readable(DtUse::Needed), c.withDt) << name;
        EXPECT_EQ(p.readable(DtUse::NotNeeded), c.withoutDt) << name;
        EXPECT_EQ(p.refusal(DtUse::NotNeeded).contains("looks big-endian"), c.verdict == V::BigEndian)
            << p.refusal().toStdString();
        if (c.cutTrace) {
            EXPECT_TRUE(p.cutWarning().contains(QStringLiteral("trace %1, is cut").arg(c.cutTrace)))
                << p.cutWarning().toStdString();
        } else {
            EXPECT_TRUE(p.cutWarning().isEmpty()) << name;
        }

        // SuFile gives the same answer; it writes in place only into a file of
        // whole traces with dt > 0, and a refused or cut file keeps its bytes.
        const QString copy = dir.filePath(QStringLiteral("w-") + QFileInfo(c.path).fileName());
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(c.path, copy));
        QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
        const QByteArray before = [&] { QFile f(copy); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        SuFile f;
        if (!f.open(copy, SuFile::ReadWrite)) {
            EXPECT_EQ(c.verdict, V::Unreadable) << name;
            continue;
        }
        EXPECT_EQ(f.plausible(DtUse::NotNeeded), c.withoutDt) << name;
        EXPECT_EQ(f.isCut(), c.cutTrace != 0) << name;
        EXPECT_EQ(f.plausible(), c.withDt) << name;
        const bool written = f.writeInt32(1, su::Tracl, 7777);
        EXPECT_EQ(written, c.withDt && !c.cutTrace) << name << ": " << f.errorString().toStdString();
        f.close();
        if (!written) {
            QFile g(copy);
            ASSERT_TRUE(g.open(QIODevice::ReadOnly));
            EXPECT_EQ(g.readAll(), before) << name;
        }
    }
}

TEST(SuStreaming, ReaderStopsCleanlyOrReportsACutTrace)
{
    QTemporaryDir dir;
    const QString whole = makeSu(dir, "s.su", 5, 20);
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QBuffer copy;
    copy.open(QIODevice::WriteOnly);
    SuTraceReader r(in, whole);
    SuTraceWriter w(copy);
    SuTrace t;
    while (r.next(t))
        ASSERT_TRUE(w.write(t));
    EXPECT_FALSE(r.hasError());
    EXPECT_EQ(r.tracesRead(), 5);
    EXPECT_EQ(r.ns(), 20);
    in.seek(0);
    EXPECT_EQ(copy.data(), in.readAll());  // byte-identical round trip

    const QString cut = makeSu(dir, "cut.su", 3, 20, 250, -7);
    QFile c(cut);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    SuTraceReader rc(c, cut);
    int n = 0;
    while (auto tr = rc.next())
        ++n;
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(rc.hasError());
    EXPECT_TRUE(rc.errorString().contains("trace 3 is cut short")) << rc.errorString().toStdString();
}

TEST(SuRewrite, TargetReplacedOnlyOnSuccess)
{
    QTemporaryDir dir;
    const QString path = makeSu(dir, "x.su", 2, 10);
    const qint64 size = QFileInfo(path).size();
    QString err;
    EXPECT_FALSE(rewriteFile(path, [](QIODevice& out, QString& e) {
        out.write("partial");
        e = "stopped";
        return false;
    }, &err));
    EXPECT_EQ(err, "stopped");
    EXPECT_EQ(QFileInfo(path).size(), size);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"x.su"});  // no temp left

    EXPECT_TRUE(rewriteFile(path, [](QIODevice& out, QString&) { return out.write("new") == 3; }, &err));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"x.su"});
}
