// Reading, scaling and saving SEG-2 films: the real sample films, a synthetic
// writer for the format cases, and the damaged-file cases.

#include "voltrin/film/FilmSamples.h"
#include "voltrin/film/FilmView.h"
#include "voltrin/film/Seg2File.h"
#include "voltrin/film/tests/FilmTestFiles.h"
#include "voltrin/film/tests/Seg2Builder.h"
#include "common/tests/ReplacementTestKit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

using namespace voltrin;
using voltrin_test::Seg2Builder;
using voltrin_test::k102;
using voltrin_test::k329;
using voltrin_test::k10690;
using voltrin_test::readAll;

namespace {

QString source(const QString& rel) { return voltrin_test::testdata(rel); }

QStringList texts(const FilmMessages& m)
{
    QStringList out;
    for (const FilmMessage& x : m)
        out << x.text;
    return out;
}

LoadResult load(const QByteArray& bytes)
{
    LoadResult r = readSeg2Film(bytes, 0.001);
    if (r.ok)
        NormaliseFilm(r.film, true, false);
    return r;
}

// A loaded synthetic film, written to `path` first.
Seg2Film loadFile(const QString& path, const Seg2Builder& b)
{
    EXPECT_TRUE(b.write(path));
    LoadResult r = LoadSeg2Film(path, 0.001);
    EXPECT_TRUE(r.ok) << texts(r.messages).join('\n').toStdString();
    NormaliseFilm(r.film, true, false);
    return r.film;
}

void killTrace(Seg2Film& f, int t)
{
    for (int j = 0; j < f.SampleCount; ++j)
        zeroDisplaySample(f, t, j);
    f.FilmUnchanged = false;
}

bool isRoot() { return ::geteuid() == 0; }

} // namespace

// ------------------------------------------------------------------ real films

TEST(VoltrinSeg2, RealFilmsLoadWithTheirShapeIntervalAndStrings)
{
    struct Case {
        QString file;
        int traces, samples;
        double interval;
        int strings;
        QString someString;
    };
    const Case cases[] = {
        {k102, 24, 4000, 0.000125, 28, QStringLiteral("SHOT_SEQUENCE_NUMBER 102")},
        {k329, 3, 4096, 0.0000625, 28, QStringLiteral("RAW_RECORD D:\\coppito_CH\\329.dat")},
        {k10690, 96, 2000, 0.00025, 25 + 22, QStringLiteral("PT_VOTE_PARAM 15")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QByteArray bytes = readAll(source(c.file));
        ASSERT_FALSE(bytes.isEmpty());
        const LoadResult r = readSeg2Film(bytes, 0.001);
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.messages.empty()) << texts(r.messages).join('\n').toStdString();
        EXPECT_EQ(r.film.TraceCount, c.traces);
        EXPECT_EQ(r.film.SampleCount, c.samples);
        EXPECT_EQ(r.film.DataFormat, 4);
        EXPECT_DOUBLE_EQ(r.film.SampleInterval, c.interval);
        EXPECT_EQ(r.film.Delay, 0.0f);
        EXPECT_EQ(r.film.Info.size(), c.strings);
        EXPECT_TRUE(r.film.Info.contains(c.someString));
        EXPECT_TRUE(r.film.readOnlyReason.isEmpty());
        // raw samples are the file's bytes, bit for bit
        for (int t = 1; t <= r.film.TraceCount; ++t) {
            const qint64 at = qint64(r.film.layout.descriptorOffset[t]) + r.film.layout.descriptorSize[t];
            ASSERT_EQ(r.film.RawTrace[t], bytes.mid(at, 4 * c.samples)) << "trace " << t;
        }
    }
}

TEST(VoltrinSeg2, NoteStringsWithLineFeedsStayOneEntry)
{
    const LoadResult r = readSeg2Film(readAll(source(k102)), 0.001);
    ASSERT_TRUE(r.ok);
    int notes = 0;
    for (const QString& s : r.film.Info)
        if (s.startsWith(QStringLiteral("NOTE"))) {
            ++notes;
            EXPECT_TRUE(s.contains(QLatin1Char('\n')));
        }
    EXPECT_EQ(notes, 2);
    EXPECT_EQ(r.film.Info.first(), QStringLiteral("ACQUISITION_DATE 10/Jul/2018"));
    // File010690: no terminator declared and none in the strings: nothing cut
    const LoadResult g = readSeg2Film(readAll(source(k10690)), 0.001);
    EXPECT_EQ(g.film.Info.first(), QStringLiteral("PT_VOTE_PARAM 15"));
    EXPECT_TRUE(g.film.StringTerminator.isEmpty());
}

// Seismic Unix's converter wrote the same samples, truncated to integers
// (329) and scaled by 10^6 before the truncation (File010690), big-endian.
TEST(VoltrinSeg2, SamplesAgreeWithTheSuConversions)
{
    struct Case {
        QString dat, su;
        double scale;
    };
    const QString su = QStringLiteral("JohnWStockwellJr__SeisUnix/src/Maketars/Third_Party/seg2segy/");
    const Case cases[] = {{k329, su + QStringLiteral("329.su"), 1.0},
                          {k10690, su + QStringLiteral("File010690.su"), 1e6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.su.toStdString());
        const LoadResult r = readSeg2Film(readAll(source(c.dat)), 0.001);
        ASSERT_TRUE(r.ok);
        const QByteArray s = readAll(source(c.su));
        const int ns = qFromBigEndian<qint16>(s.constData() + 114);
        ASSERT_EQ(ns, r.film.SampleCount);
        const qint64 traceBytes = 240 + 4 * qint64(ns);
        ASSERT_EQ(s.size() / traceBytes, r.film.TraceCount);
        int mismatches = 0;
        for (int t = 1; t <= r.film.TraceCount; ++t) {
            const std::vector<double> v = traceValues(r.film, t);
            for (int j = 0; j < ns; ++j) {
                const float want = qFromBigEndian<float>(s.constData() + (t - 1) * traceBytes + 240 + 4 * j);
                if (double(want) != std::trunc(v[j] * c.scale))
                    ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// ------------------------------------------------------------------ formats and scaling

TEST(VoltrinSeg2, Int16FilmScalesToTenThousandHalvesToEven)
{
    Seg2Builder b;
    b.traces = 1;
    b.samples = 3;
    b.blocks = {voltrin_test::int16Block({20000, 1, -3})};
    LoadResult r = load(b.build());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.film.DisplayTrace[1], (std::vector<qint16>{10000, 0, -2}));
}

TEST(VoltrinSeg2, PackedTwentyBitSamplesDecodeWholeGroupsOnly)
{
    Seg2Builder b;
    b.traces = 1;
    b.samples = 6;
    b.format = 3;
    QByteArray block(20, '\0');
    block[0] = char(0x32);
    block[1] = char(0x10);
    for (int k = 0; k < 4; ++k)
        qToLittleEndian<qint16>(100, block.data() + 2 + 2 * k);
    block[10] = char(0x11);   // the incomplete group: never decoded
    qToLittleEndian<qint16>(7, block.data() + 12);
    b.blocks = {block};
    const LoadResult r = readSeg2Film(b.build(), 0.001);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(traceValues(r.film, 1), (std::vector<double>{100, 50, 25, 12.5, 0, 0}));
    EXPECT_EQ(r.film.RawTrace[1].size(), 10);
}

TEST(VoltrinSeg2, DeadFilmsAndDeadTracesScaleToZero)
{
    Seg2Builder b;
    b.traces = 2;
    b.samples = 3;
    b.blocks = {voltrin_test::int16Block({0, 0, 0}), voltrin_test::int16Block({0, 0, 0})};
    for (bool each : {false, true}) {
        LoadResult r = readSeg2Film(b.build(), 0.001);
        NormaliseFilm(r.film, true, each);
        EXPECT_EQ(r.film.DisplayTrace[1], (std::vector<qint16>{0, 0, 0}));
        EXPECT_EQ(r.film.DisplayTrace[2], (std::vector<qint16>{0, 0, 0}));
    }
    b.blocks = {voltrin_test::int16Block({0, 0, 0}), voltrin_test::int16Block({5, -20, 10})};
    LoadResult r = readSeg2Film(b.build(), 0.001);
    NormaliseFilm(r.film, true, true);
    EXPECT_EQ(r.film.DisplayTrace[1], (std::vector<qint16>{0, 0, 0}));
    EXPECT_EQ(r.film.DisplayTrace[2], (std::vector<qint16>{2500, -10000, 5000}));
}

TEST(VoltrinSeg2, NonFiniteFloatsShowZeroWithAWarning)
{
    Seg2Builder b;
    b.traces = 1;
    b.samples = 3;
    b.format = 4;
    b.blocks = {voltrin_test::floatBlock({NAN, 2.0f, INFINITY})};
    LoadResult r = load(b.build());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.film.DisplayTrace[1], (std::vector<qint16>{0, 10000, 0}));
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].kind, MessageKind::Warning);
    EXPECT_TRUE(r.messages[0].text.startsWith(QStringLiteral("2 samples")));
}

TEST(VoltrinSeg2, TooManyTracesAndSamplesAreCut)
{
    Seg2Builder b;
    b.traces = 150;
    b.samples = 2;
    const LoadResult r = readSeg2Film(b.build(), 0.001);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.film.TraceCount, 120);
    EXPECT_EQ(texts(r.messages), QStringList{QStringLiteral("Too much Traces (Max. 120)")});

    Seg2Builder s;
    s.traces = 1;
    s.samples = 9000;
    const LoadResult q = readSeg2Film(s.build(), 0.001);
    ASSERT_TRUE(q.ok);
    EXPECT_EQ(q.film.SampleCount, 8000);
    EXPECT_EQ(q.film.DataBlockSize, 16000);
    EXPECT_EQ(q.film.RawTrace[1].size(), 16000);
    EXPECT_EQ(texts(q.messages), QStringList{QStringLiteral("Too much Samples (Max. 8000)")});
}

TEST(VoltrinSeg2, SampleIntervalAndDelayComeFromTheStrings)
{
    struct Case {
        QStringList strings;
        double interval;
        float delay;
        bool warned;
    };
    const Case cases[] = {
        {{"SAMPLE_INTERVAL 0.00025"}, 0.00025, 0, false},
        {{"SAMPLE_INTERVAL 0.5", "SAMPLE_INTERVAL 0.002"}, 0.002, 0, false},   // last wins
        {{"SAMPLE_INTERVAL 0.00025", "DELAY -12.5"}, 0.00025, -12.5f, false},
        {{"SAMPLE_INTERVAL 0.00025", "XDELAY 7.5"}, 0.00025, 7.5f, false},     // inside a longer key
        {{"SAMPLE_INTERVAL 0.00025", "DELAY none"}, 0.00025, 0, false},
        {{"DELAY 3"}, 0.004, 3, true},                                         // no interval: kept
        {{"SAMPLE_INTERVAL 0"}, 0.004, 0, true},
        {{"SAMPLE_INTERVAL abc"}, 0.004, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strings.join(',').toStdString());
        Seg2Builder b;
        b.traceStrings = c.strings;
        const LoadResult r = readSeg2Film(b.build(), 0.004);
        ASSERT_TRUE(r.ok);
        EXPECT_DOUBLE_EQ(r.film.SampleInterval, c.interval);
        EXPECT_EQ(r.film.Delay, c.delay);
        EXPECT_EQ(r.messages.size(), c.warned ? 1u : 0u);
    }
    PickingState st;
    Seg2Builder b;
    st.film = readSeg2Film(b.build(), 0.001).film;
    applyDisplayMode(st, DisplayMode::OneOfOne, 500);
    EXPECT_DOUBLE_EQ(st.MsPerPixel, 0.25);
}

// ------------------------------------------------------------------ damaged files

TEST(VoltrinSeg2, DamagedFilesAreRefusedOrLoadedReadOnly)
{
    Seg2Builder good;
    good.samples = 4;
    const QByteArray bytes = good.build();
    const quint32 d2 = qFromLittleEndian<quint32>(bytes.constData() + 36);

    struct Case {
        const char* name;
        QByteArray bytes;
        bool ok;
        QString message;   // start of the deciding message
        bool readOnly;
    };
    QByteArray pointerOut = bytes;
    Seg2Builder::put32(pointerOut, 36, quint32(bytes.size() + 10));
    QByteArray badId = bytes;
    badId[qsizetype(d2)] = 0;
    QByteArray cutBlock = bytes.left(bytes.size() - 3);
    QByteArray unlike = bytes;
    Seg2Builder::put32(unlike, d2 + 8, 5);
    QByteArray unknown = bytes;
    unknown[qsizetype(qFromLittleEndian<quint32>(bytes.constData() + 32) + 12)] = 9;
    QByteArray pointerCut = bytes.left(34);

    const Case cases[] = {
        {"not SEG-2", QByteArray("MZ plus text"), false, "This is not a SEG-2 File", false},
        {"empty", QByteArray(), false, "This is not a SEG-2 File", false},
        {"header cut", bytes.left(20), false, "File Reading Error", false},
        {"pointer outside", pointerOut, false, "File Reading Error (trace 2)", false},
        {"pointer table cut", pointerCut, false, "File Reading Error (trace 1)", false},
        {"descriptor id", badId, false, "File Reading Error (trace 2)", false},
        {"block past end", cutBlock, true, "Trace 2: its data block runs past", true},
        {"unlike trace 1", unlike, true, "Trace 2: its block size, sample count or format", true},
        {"unknown format", unknown, true, "Unknown data format code 9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult r = load(c.bytes);
        EXPECT_EQ(r.ok, c.ok);
        ASSERT_FALSE(r.messages.empty());
        // a refusal ends with its error; a read-only load starts with its warning
        const FilmMessage& m = c.ok ? r.messages.front() : r.messages.back();
        EXPECT_TRUE(m.text.startsWith(c.message)) << m.text.toStdString();
        EXPECT_EQ(m.kind, c.ok ? MessageKind::Warning : MessageKind::Error);
        EXPECT_EQ(!r.film.readOnlyReason.isEmpty(), c.readOnly);
    }
    // the missing bytes of a cut block read as 0
    const LoadResult r = load(cutBlock);
    EXPECT_EQ(r.film.RawTrace[2].right(3), QByteArray(3, '\0'));
}

TEST(VoltrinSeg2, StringListsEndAtTheFileAndTellMissingTerminators)
{
    Seg2Builder b;
    b.terminate = false;
    b.terminator = QByteArray(1, ';');
    b.fileStrings = {QStringLiteral("A 1"), QStringLiteral("B 2;")};
    b.traceStrings = {QStringLiteral("SAMPLE_INTERVAL 0.001")};
    LoadResult r = readSeg2Film(b.build(), 0.001);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.film.Info, (QStringList{"A 1", "B 2", "SAMPLE_INTERVAL 0.001"}));
    ASSERT_EQ(r.messages.size(), 2u);   // both lists lack the terminator somewhere
    EXPECT_TRUE(r.messages[0].text.contains(QStringLiteral("terminator")));

    // a declared terminator length of 0 drops nothing and warns nothing
    b.terminator.clear();
    r = readSeg2Film(b.build(), 0.001);
    EXPECT_EQ(r.film.Info, (QStringList{"A 1", "B 2;", "SAMPLE_INTERVAL 0.001"}));
    EXPECT_TRUE(r.messages.empty());

    // an entry running past the file ends the list
    QByteArray bytes = Seg2Builder{}.build();
    const int at = 32 + 8;
    Seg2Builder::put16(bytes, at, 60000);
    r = readSeg2Film(bytes, 0.001);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.film.Info.contains(QStringLiteral("COMPANY Test")));
    EXPECT_TRUE(texts(r.messages).join(' ').contains(QStringLiteral("run past the end")));
}

// ------------------------------------------------------------------ saving

class VoltrinSeg2Save : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(VoltrinSeg2Save, CopyAfterOneKilledTraceDiffersOnlyThere)
{
    const QString original = path(QStringLiteral("102.dat"));
    ASSERT_TRUE(QFile::copy(source(k102), original));
    LoadResult r = LoadSeg2Film(original, 0.001);
    ASSERT_TRUE(r.ok);
    Seg2Film& f = r.film;
    NormaliseFilm(f, true, false);

    // unedited: nothing written
    EXPECT_EQ(SaveSeg2Film(f, original, path(QStringLiteral("copy.dat"))).outcome, SaveOutcome::NothingToSave);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("copy.dat"))));

    killTrace(f, 5);
    const SaveResult s = SaveSeg2Film(f, original, path(QStringLiteral("copy.dat")));
    ASSERT_EQ(s.outcome, SaveOutcome::Saved) << texts(s.messages).join('\n').toStdString();
    const QByteArray before = readAll(original);
    const QByteArray after = readAll(path(QStringLiteral("copy.dat")));
    ASSERT_EQ(before.size(), after.size());
    const qint64 at = qint64(f.layout.descriptorOffset[5]) + f.layout.descriptorSize[5];
    EXPECT_EQ(after.mid(at, 16000), QByteArray(16000, '\0'));
    EXPECT_EQ(after.left(at), before.left(at));
    EXPECT_EQ(after.mid(at + 16000), before.mid(at + 16000));
    EXPECT_EQ(readAll(source(k102)), before);   // the loaded file is untouched
}

TEST_F(VoltrinSeg2Save, RoundingToZeroKeepsRawValuesEditedSamplesBecomeZero)
{
    Seg2Builder b;
    b.samples = 3;
    b.blocks = {voltrin_test::int16Block({20000, 1, -3}), voltrin_test::int16Block({7, 8, 9})};
    const QString p = path(QStringLiteral("f.dat"));
    Seg2Film f = loadFile(p, b);
    EXPECT_EQ(f.DisplayTrace[1], (std::vector<qint16>{10000, 0, -2}));
    killTrace(f, 2);
    ASSERT_EQ(SaveSeg2Film(f, p, p).outcome, SaveOutcome::Saved);
    LoadResult back = LoadSeg2Film(p, 0.001);
    EXPECT_EQ(traceValues(back.film, 1), (std::vector<double>{20000, 1, -3}));
    EXPECT_EQ(traceValues(back.film, 2), (std::vector<double>{0, 0, 0}));
}

TEST_F(VoltrinSeg2Save, EditedSamplesBecomeRawZerosInEveryFormat)
{
    for (int format : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(format);
        Seg2Builder b;
        b.traces = 1;
        b.samples = 6;
        b.format = quint8(format);
        QByteArray block(qsizetype(b.effectiveBlockSize()), '\0');
        for (qsizetype k = 0; k < block.size(); ++k)
            block[k] = char(0x11 + k);   // small non-zero values everywhere
        b.blocks = {block};
        const QString p = path(QStringLiteral("fmt%1.dat").arg(format));
        Seg2Film f = loadFile(p, b);
        zeroDisplaySample(f, 1, 1);
        zeroDisplaySample(f, 1, 5);   // code 3: in the incomplete group, never written
        f.FilmUnchanged = false;
        ASSERT_EQ(SaveSeg2Film(f, p, p).outcome, SaveOutcome::Saved);
        const LoadResult back = LoadSeg2Film(p, 0.001);
        const std::vector<double> v = traceValues(back.film, 1);
        EXPECT_EQ(v[1], 0.0);
        EXPECT_NE(v[0], 0.0);
        EXPECT_NE(v[2], 0.0);
        const QByteArray after = readAll(p);
        const QByteArray was = b.build();
        if (format == 3) {
            // sample 1: its mantissa and the high nibble of the group's byte 1
            const qsizetype at = was.size() - 20;
            EXPECT_EQ(after.mid(at + 4, 2), QByteArray(2, '\0'));
            EXPECT_EQ(uchar(after[at + 1]), uchar(was[at + 1]) & 0x0F);
            EXPECT_EQ(after.mid(at + 10), was.mid(at + 10));   // incomplete group untouched
        } else {
            EXPECT_EQ(v[5], 0.0);
            EXPECT_NE(v[4], 0.0);
        }
    }
}

TEST_F(VoltrinSeg2Save, OnlyTheFirst120BlocksAreRewritten)
{
    Seg2Builder b;
    b.traces = 150;
    b.samples = 2;
    for (int i = 0; i < 150; ++i)
        b.blocks.push_back(voltrin_test::int16Block({qint16(i + 1), qint16(-i - 1)}));
    const QString p = path(QStringLiteral("many.dat"));
    Seg2Film f = loadFile(p, b);
    ASSERT_EQ(f.TraceCount, 120);
    killTrace(f, 120);
    ASSERT_EQ(SaveSeg2Film(f, p, p).outcome, SaveOutcome::Saved);
    // trace 120's two samples become 0; blocks 121-150 stay as they were
    QByteArray want = b.build();
    const qint64 at = qint64(f.layout.descriptorOffset[120]) + f.layout.descriptorSize[120];
    want.replace(qsizetype(at), 4, QByteArray(4, '\0'));
    EXPECT_EQ(readAll(p), want);
}

TEST_F(VoltrinSeg2Save, LargeDescriptorBlockIsReadAndWrittenUnsigned)
{
    Seg2Builder b;
    b.traces = 1;
    b.samples = 2;
    b.descriptorSize = 32800;
    b.blocks = {voltrin_test::int16Block({300, -600})};
    const QString p = path(QStringLiteral("big.dat"));
    Seg2Film f = loadFile(p, b);
    EXPECT_EQ(traceValues(f, 1), (std::vector<double>{300, -600}));
    zeroDisplaySample(f, 1, 0);
    f.FilmUnchanged = false;
    ASSERT_EQ(SaveSeg2Film(f, p, p).outcome, SaveOutcome::Saved);
    const QByteArray now = readAll(p);
    const qint64 d = f.layout.descriptorOffset[1];
    EXPECT_EQ(now.mid(d + 32800, 4), voltrin_test::int16Block({0, -600}));
}

TEST_F(VoltrinSeg2Save, ReadOnlyFilmsSameFileSpellingsAndRefusals)
{
    Seg2Builder b;
    b.samples = 2;
    const QString p = path(QStringLiteral("x.dat"));
    Seg2Film f = loadFile(p, b);
    killTrace(f, 1);
    const auto ro = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

    // in place through another spelling of the same path: intact and saved
    const QString spelled = dir.path() + QStringLiteral("/./x.dat");
    EXPECT_TRUE(sameFile(p, spelled));
    ASSERT_EQ(SaveSeg2Film(f, p, spelled).outcome, SaveOutcome::Saved);
    EXPECT_EQ(readAll(p).size(), b.build().size());

    // in place on a read-only film: saved, still read-only
    ASSERT_TRUE(QFile::setPermissions(p, ro));
    ASSERT_EQ(SaveSeg2Film(f, p, p).outcome, SaveOutcome::Saved);
    EXPECT_EQ(QFile::permissions(p) & QFileDevice::WriteOwner, 0);

    // a copy of a read-only film is made read-only; the film's bits stay
    const QString copy = path(QStringLiteral("copy.dat"));
    ASSERT_EQ(SaveSeg2Film(f, p, copy).outcome, SaveOutcome::Saved);
    EXPECT_EQ(QFile::permissions(copy) & QFileDevice::WriteOwner, 0);
    EXPECT_EQ(QFile::permissions(p) & QFileDevice::WriteOwner, 0);

    // another read-only target is refused
    ASSERT_TRUE(QFile::setPermissions(p, ro | QFileDevice::WriteOwner));
    const QByteArray copyBytes = readAll(copy);
    const SaveResult refused = SaveSeg2Film(f, p, copy);
    EXPECT_EQ(refused.outcome, SaveOutcome::Failed);
    EXPECT_TRUE(refused.messages[0].text.contains(QStringLiteral("is read-only")));
    EXPECT_EQ(readAll(copy), copyBytes);

    // a film changed on disk since the load is refused
    QByteArray changed = readAll(p);
    Seg2Builder::put16(changed, qsizetype(f.layout.descriptorOffset[2]) + 2, 200);
    ASSERT_TRUE(voltrin_test::writeAll(p, changed));
    const SaveResult moved = SaveSeg2Film(f, p, p);
    EXPECT_EQ(moved.outcome, SaveOutcome::Failed);
    EXPECT_TRUE(moved.messages[0].text.contains(QStringLiteral("has changed since it was loaded")));
    EXPECT_EQ(readAll(p), changed);
}

TEST_F(VoltrinSeg2Save, UnwritableFolderLeavesTheOriginal)
{
    if (isRoot())
        GTEST_SKIP() << "root writes into read-only folders";
    Seg2Builder b;
    b.samples = 2;
    const QString sub = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString p = sub + QStringLiteral("/f.dat");
    Seg2Film f = loadFile(p, b);
    killTrace(f, 1);
    ASSERT_TRUE(QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const SaveResult r = SaveSeg2Film(f, p, p);
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(r.outcome, SaveOutcome::Failed);
    ASSERT_FALSE(r.messages.empty());
    EXPECT_EQ(readAll(p), b.build());
}

// A film opened through a link is saved into the file the link names; a FIFO
// gets the film's bytes; a save the disk cannot take says so and keeps the film.
TEST_F(VoltrinSeg2Save, LinksPipesAndAFullDisk)
{
    namespace rt = replacement_test;
    Seg2Builder b;
    b.samples = 200;
    for (int t = 0; t < b.traces; ++t) {
        QByteArray block(400, '\0');
        for (int j = 0; j < 200; ++j)
            qToLittleEndian<qint16>(qint16(100 * t + j + 1), block.data() + 2 * j);
        b.blocks.push_back(block);
    }
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("films"))));
    const QString real = path(QStringLiteral("films/7.dat"));
    ASSERT_TRUE(b.write(real));
    const QString shot = path(QStringLiteral("shot.dat"));
    ASSERT_TRUE(QFile::link(QStringLiteral("films/7.dat"), shot));
    Seg2Film f = loadFile(shot, b);
    killTrace(f, 1);
    SaveResult r = SaveSeg2Film(f, shot, shot);
    ASSERT_EQ(r.outcome, SaveOutcome::Saved) << texts(r.messages).join('\n').toStdString();
    EXPECT_EQ(rt::kindOf(shot), 'l');
    const QByteArray saved = readAll(real);
    EXPECT_NE(saved, b.build());
    EXPECT_EQ(saved.size(), b.build().size());

    rt::Fifo fifo(path(QStringLiteral("pipe.dat")));
    ASSERT_TRUE(fifo.ok());
    ASSERT_LT(saved.size(), 60000);   // the pipe holds it all without a reader thread
    r = SaveSeg2Film(f, shot, path(QStringLiteral("pipe.dat")));
    ASSERT_EQ(r.outcome, SaveOutcome::Saved) << texts(r.messages).join('\n').toStdString();
    EXPECT_EQ(fifo.readAll(), saved);
    EXPECT_EQ(rt::kindOf(path(QStringLiteral("pipe.dat"))), 'p');

    killTrace(f, 2);
    {
        const rt::FileSizeLimit cap(512);
        ASSERT_TRUE(cap.ok());
        r = SaveSeg2Film(f, shot, shot);
    }
    EXPECT_EQ(r.outcome, SaveOutcome::Failed);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text.toStdString(),
              (shot + ": cannot be written (the file size limit was reached); the original is unchanged.")
                  .toStdString());
    EXPECT_EQ(readAll(real), saved);
    EXPECT_EQ(QDir(path(QStringLiteral("films"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(VoltrinSeg2Save, FilmsLoadedReadOnlyAreNotSaved)
{
    Seg2Builder b;
    b.samples = 4;
    const QString p = path(QStringLiteral("cut.dat"));
    ASSERT_TRUE(voltrin_test::writeAll(p, b.build().chopped(2)));
    LoadResult r = LoadSeg2Film(p, 0.001);
    ASSERT_TRUE(r.ok);
    NormaliseFilm(r.film, true, false);
    killTrace(r.film, 1);
    const QByteArray before = readAll(p);
    const SaveResult s = SaveSeg2Film(r.film, p, p);
    EXPECT_EQ(s.outcome, SaveOutcome::Failed);
    EXPECT_TRUE(s.messages[0].text.startsWith(QStringLiteral("This film was loaded read-only")));
    EXPECT_EQ(readAll(p), before);
}
