// Plain logic of the field-record load: the synthetic survey generator, the
// derived names, the in-place header repairs and the delay-removal batch text.
#include "common/SuFile.h"
#include "tellurix/project/FieldRecordHeaders.h"
#include "tellurix/project/SyntheticSurvey.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace tlx;
namespace sy = tlx::synth;

namespace {

// A failed write is recorded with a non-fatal EXPECT and the path is still returned, so the test
// goes on and fails at its own checks.
QString writeRecord(const QTemporaryDir& dir, const QString& name, const sy::Options& o,
                    const sy::Model& m = sy::Model::standard()) {
    const QString path = dir.filePath(name);
    std::string error;
    EXPECT_TRUE(sy::writeSurvey(QFile::encodeName(path).toStdString(), m, o, &error)) << error;
    return path;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// With D = 5 m and z = 20 m, R/z = 20.616/20 = 1.0308; tv_P = 6.25 + 4.545 = 10.795 ms gives
// 11.127 ms.
TEST(TlxFieldSynth, TravelTimesFollowTheStraightSlantRay) {
    const sy::Model m = sy::Model::standard();
    // z = 20 m, D = 5 m: tv_P = 10/1600 + 10/2200 s, t = tv * sqrt(425)/20.
    const double rz = std::sqrt(425.0) / 20.0;
    EXPECT_NEAR(m.verticalTimeMs(20, false), 1000 * (10 / 1600.0 + 10 / 2200.0), 1e-9);
    EXPECT_NEAR(m.travelTimeMs(20, false), 1000 * (10 / 1600.0 + 10 / 2200.0) * rz, 1e-9);
    EXPECT_NEAR(m.travelTimeMs(20, true), 1000 * (10 / 400.0 + 10 / 800.0) * rz, 1e-9);
    EXPECT_NEAR(m.travelTimeMs(20, false), 11.127, 1e-3);
    EXPECT_NEAR(m.travelTimeMs(20, true), 38.654, 1e-3);
    // At the surface: the horizontal path through the first layer; below the last top: on.
    EXPECT_NEAR(m.travelTimeMs(0, false), 5 / 1600.0 * 1000, 1e-9);
    // 50 m lies below the last top (40 m), so the last layer takes the remaining 10 m at 2200 m/s;
    // layerAt puts a depth equal to a top in the layer that starts there.
    EXPECT_NEAR(m.verticalTimeMs(50, true),
                1000 * (10 / 400.0 + 15 / 800.0 + 15 / 1500.0 + 10 / 2200.0), 1e-9);
    EXPECT_EQ(m.layerAt(24.9), 1);
    EXPECT_EQ(m.layerAt(25), 2);
}

// Five default types at two depths give 10 traces; with channels 0 a record has 5 traces, so the
// sixth trace opens record 1001 with tracf 1.
TEST(TlxFieldSynth, LayoutNumbersRecordsAndOrdersTraces) {
    sy::Options o;
    o.depths = {10, 20};
    sy::Model m = sy::Model::standard();
    auto t = sy::layout(m, o);
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[0].type, sy::P);
    EXPECT_EQ(t[4].type, sy::S22);
    EXPECT_EQ(t[5].depth, 20);
    EXPECT_EQ(t[5].fldr, 1001);   // one record of 5 channels per depth
    EXPECT_EQ(t[5].tracf, 1);

    // By type, P at 10 m and P at 20 m come before S11 at 10 m; with 3 channels the tenth trace
    // has tracf (10 - 1) % 3 + 1 = 1.
    o.order = sy::Order::ByType;
    o.channels = 3;
    o.firstRecord = 0;            // leaves fldr 0
    t = sy::layout(m, o);
    EXPECT_EQ(t[1].type, sy::P);
    EXPECT_EQ(t[1].depth, 20);
    EXPECT_EQ(t[2].type, sy::S11);
    EXPECT_EQ(t[9].fldr, 0);
    EXPECT_EQ(t[9].tracf, 1);     // 10th trace, 3 channels per record
}

TEST(TlxFieldSynth, WrittenFileHoldsHeadersAndWaveletsAtTheArrivals) {
    QTemporaryDir dir;
    sy::Options o;
    o.depths = {0.5, 20};
    o.ns = 600;
    o.dtMicro = 250;
    o.delrtMs = 12;
    const QString path = writeRecord(dir, "rec.su", o);
    // Ten traces of 240 header bytes plus 600 four-byte samples: 26400 bytes, with no file header.
    EXPECT_EQ(QFile(path).size(), 10 * (240 + 4 * 600));

    suite::SuFile f;
    ASSERT_TRUE(f.open(path));
    EXPECT_EQ(f.ns(), 600);
    EXPECT_EQ(f.dt(), 250);
    EXPECT_EQ(f.traceCount(), 10);
    // Trace numbers are 1-based: trace 7 is the S11 trace at 20 m, the second trace of record
    // 1001.
    EXPECT_EQ(*f.readInt16(1, suite::su::Delrt), 12);
    EXPECT_EQ(*f.readInt16(2, suite::su::Duse), sy::S11);
    EXPECT_EQ(*f.readInt32(7, suite::su::Fldr), 1001);
    EXPECT_EQ(*f.readInt32(7, suite::su::Tracf), 2);
    // A depth of 0.5 is the float 50.0 in sdepth: bytes 00 00 48 42.
    EXPECT_EQ(f.readRaw(48, 4)->toHex(), QByteArray("00004842"));

    const sy::Model m = sy::Model::standard();
    const auto traces = sy::layout(m, o);
    // For the P trace: (11.127 + 12) / 0.25 = 92.51, so the first non-zero sample is 93 and the
    // peak sample is lround(92.51 + 26.67) = 119; 0.18 of a sample off centre at 150 Hz leaves
    // about 0.9987, above the 0.99 bound.
    for (int k : {6, 7, 9}) {   // P, S11, S21 at 20 m
        const auto& t = traces[k - 1];
        const auto s = *f.readSamples(k);
        int firstNonZero = -1;
        for (int j = 0; j < int(s.size()); ++j)
            if (s[j] != 0.0f) { firstNonZero = j; break; }
        EXPECT_EQ(firstNonZero, int(std::ceil(t.arrivalSample))) << k;
        // With the delay the arrival lies delrt/dt samples later.
        EXPECT_NEAR(t.arrivalSample, (t.arrivalMs + 12) / 0.25, 1e-9);
        // The main lobe peaks 1/f after the arrival, with the type's sign.
        const double f0 = t.type == sy::P ? o.fP : o.fS;
        const int peak = int(std::lround(t.arrivalSample + 1000.0 / f0 / 0.25));
        const float sign = t.type == sy::S21 ? -1.0f : 1.0f;
        EXPECT_GT(sign * s[peak], 0.99f) << k;
    }
}

// The same error string is reused; ns = 0 must name ns, a type code of 7 lies outside 0..5, and a
// folder that does not exist cannot be written.
TEST(TlxFieldSynth, RefusesUnusableOptions) {
    QTemporaryDir dir;
    sy::Options o;
    o.depths = {10};
    std::string error;
    o.ns = 0;
    EXPECT_FALSE(sy::writeSurvey(dir.filePath("a.su").toStdString(), sy::Model::standard(), o, &error));
    EXPECT_NE(error.find("ns"), std::string::npos);
    o.ns = 100;
    o.types = {7};
    EXPECT_FALSE(sy::writeSurvey(dir.filePath("a.su").toStdString(), sy::Model::standard(), o, &error));
    o.types = {sy::P};
    EXPECT_FALSE(sy::writeSurvey("/nonexistent-folder/x/a.su", sy::Model::standard(), o, &error));
}

TEST(TlxFieldSynth, MakeSurveyToolWritesRecordAndTable) {
    const QString tool = QStringLiteral(SUITE_BIN_DIR "/make_survey");
    if (!QFile::exists(tool)) GTEST_SKIP() << "make_survey is not built (tools/ not in the build)";
    QTemporaryDir dir;
    const QString out = dir.filePath("demo.su");
    QProcess p;
    p.start(tool,
            {out, "depths=5,5,4", "types=P,S11", "ns=500", "delrt=8", "fldr=0", "table=-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    // Eight traces from two types means the depths argument gives four depths, the first at 5 m.
    EXPECT_EQ(QFile(out).size(), 8 * (240 + 4 * 500));
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    ASSERT_GE(lines.size(), 9);
    EXPECT_TRUE(lines[1].startsWith("1,5,P,0,1,1,")) << lines[1].constData();

    QProcess bad;
    bad.start(tool, {out, "bogus=1"});
    ASSERT_TRUE(bad.waitForFinished(20000));
    EXPECT_NE(bad.exitCode(), 0);
}

TEST(TlxFieldNames, DerivedPaths) {
    struct Case { QString in, bak, delrt, blankFree, folder; };
    const Case cases[] = {
        {"/data/rec1.su", "/data/rec1_BAK.SU", "/data/rec1_delrt.SU", "/data/rec1.su", "/data/"},
        {"/my data/line 2.SU", "/my data/line 2_BAK.SU", "/my data/line 2_delrt.SU",
         "/my data/line2.SU", "/my data/"},
        {"/my data/rec.su", "/my data/rec_BAK.SU", "/my data/rec_delrt.SU", "/my data/rec.su",
         "/my data/"},
        {"rec.su", "rec_BAK.SU", "rec_delrt.SU", "rec.su", ""},
        {"/d/ab", "/d/_BAK.SU", "/d/_delrt.SU", "/d/ab", "/d/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(backupCopyPath(c.in), c.bak);
        EXPECT_EQ(delayCopyPath(c.in), c.delrt);
        EXPECT_EQ(blankFreePath(c.in), c.blankFree);
        EXPECT_EQ(folderOfPath(c.in), c.folder);
    }
}

// 24 traces, 12 channels from 1000: trace 13 opens record 1001 with tracf (13 - 1) % 12 + 1 = 1.
TEST(TlxFieldRepair, RenumbersEveryTraceWithoutWrap) {
    QTemporaryDir dir;
    sy::Options o;
    o.depths = sy::Options::depthRange(1, 1, 24);
    o.types = {sy::P};
    o.ns = 10;
    o.firstRecord = 0;
    const QString path = writeRecord(dir, "r.su", o);
    QString error;
    ASSERT_EQ(renumberRecords(path, 12, 1000, &error).value_or(-1), 24) << error.toStdString();
    suite::SuFile f;
    ASSERT_TRUE(f.open(path));
    for (int k = 1; k <= 24; ++k) {
        EXPECT_EQ(*f.readInt32(k, suite::su::Fldr), k <= 12 ? 1000 : 1001);
        EXPECT_EQ(*f.readInt32(k, suite::su::Tracf), (k - 1) % 12 + 1);
    }
    f.close();
    // A channel count of 0: every trace a record of its own, numbered from first + 1.
    ASSERT_TRUE(renumberRecords(path, 0, 1));
    ASSERT_TRUE(f.open(path));
    EXPECT_EQ(*f.readInt32(1, suite::su::Fldr), 2);
    EXPECT_EQ(*f.readInt32(24, suite::su::Fldr), 25);
    EXPECT_EQ(*f.readInt32(24, suite::su::Tracf), 1);
    f.close();

    // More traces than a 16-bit counter holds are all renumbered.
    o.depths = sy::Options::depthRange(1, 1, 40000);
    o.ns = 1;
    o.fP = 0;   // no wavelet: plain headers
    const QString big = writeRecord(dir, "big.su", o);
    ASSERT_EQ(renumberRecords(big, 24, 1).value_or(-1), 40000);
    ASSERT_TRUE(f.open(big));
    EXPECT_EQ(*f.readInt32(40000, suite::su::Fldr), 1667);   // ceil(40000 / 24)
    EXPECT_EQ(*f.readInt32(40000, suite::su::Tracf), 16);
    EXPECT_EQ(*f.readInt32(32768, suite::su::Fldr), 1366);
}

// Three depths by five types give 15 traces; fldr 1000 + (k - 1) / 5 shows the repair left the
// other headers unchanged.
TEST(TlxFieldRepair, ElevationScalarClearedInEveryTrace) {
    QTemporaryDir dir;
    sy::Options o;
    o.depths = {10, 20, 30};
    o.ns = 50;
    o.scalel = 100;
    o.selev = -250;
    const QString path = writeRecord(dir, "s.su", o);
    ASSERT_EQ(clearElevationScalar(path).value_or(-1), 15);
    suite::SuFile f;
    ASSERT_TRUE(f.open(path));
    for (int k = 1; k <= 15; ++k) {
        EXPECT_EQ(*f.readInt16(k, suite::su::Scalel), 0);
        EXPECT_EQ(*f.readInt32(k, suite::su::Selev), 0);
        EXPECT_EQ(*f.readInt32(k, suite::su::Fldr), 1000 + (k - 1) / 5);   // nothing else moved
    }
}

// 2000 zero bytes read as a first trace with ns = 0; after both refused repairs the file must
// still match these bytes exactly.
TEST(TlxFieldRepair, ImplausibleFilesAreNeverWritten) {
    QTemporaryDir dir;
    QByteArray junk(2000, '\0');           // ns = 0 in the "first trace"
    junk[8] = 0;
    const QString path = dir.filePath("junk.su");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    QString error;
    EXPECT_FALSE(renumberRecords(path, 12, 1000, &error));
    EXPECT_TRUE(error.contains("ns")) << error.toStdString();
    EXPECT_FALSE(clearElevationScalar(path, &error));
    EXPECT_EQ(bytesOf(path), junk);
    EXPECT_FALSE(renumberRecords(dir.filePath("missing.su"), 12, 1000, &error));
}

// 1000 samples at 250 microseconds give 0.25 s; answers at or below the 12 ms delay (0.012, 0.01)
// are refused, as are empty, non-numeric and negative ones.
TEST(TlxFieldDelay, RecordingTimeAnswerAndNumbers) {
    EXPECT_DOUBLE_EQ(proposedRecordingTime(1000, 250), 0.25);
    EXPECT_DOUBLE_EQ(proposedRecordingTime(4000, 1000), 4.0);
    struct Case { const char* answer; int delrt; std::optional<double> want; };
    const Case cases[] = {{"0.25", 12, 0.25}, {" 1.5", 12, 1.5}, {".5s", 0, 0.5},
                          {"", 12, std::nullopt},  {"abc", 12, std::nullopt},
                          {"0.012", 12, std::nullopt}, {"0.01", 12, std::nullopt},
                          {"-1", 12, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(recordingTimeAnswer(QString::fromLatin1(c.answer), c.delrt), c.want) << c.answer;
    EXPECT_EQ(delayNumberText(0.012), ".012");
    EXPECT_EQ(delayNumberText(1.5), "1.5");
    EXPECT_EQ(delayNumberText(0.25), ".25");
}

// Every path is single-quoted because each holds a blank; suwind must come before the last sushw,
// so delrt is set to 0 only after the window from .012 to .25 s is cut.
TEST(TlxFieldDelay, BatchLineQuotesPathsAndClearsDelrtAfterTheWindow) {
    const suite::BatchScript s =
        delayRemovalScript("/opt/su bin", "/d/my rec_delrt.SU", "/d/.my rec.su.AbC123", 12, 0.25);
    ASSERT_TRUE(s.isValid()) << s.problem().toStdString();
    ASSERT_EQ(s.lineCount(), 1);
    const QString line = s.lines().first();
    EXPECT_TRUE(line.contains("'/opt/su bin/sushw'")) << line.toStdString();
    EXPECT_TRUE(line.contains("'/d/my rec_delrt.SU'"));
    EXPECT_TRUE(line.contains("'/d/.my rec.su.AbC123'"));
    EXPECT_TRUE(line.contains("key=delrt a=0 b=0 c=0"));
    EXPECT_TRUE(line.contains("tmin=.012 tmax=.25"));
    EXPECT_LT(line.indexOf("suwind"), line.lastIndexOf("sushw"));
}
