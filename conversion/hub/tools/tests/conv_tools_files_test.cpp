// SEG-Y trace extraction, ZIP archiving with the real zip, and trace
// replacement.

#include "ToolsTestSupport.h"
#include "conversion/hub/tools/HubTools.h"
#include "conversion/hub/tools/SegyExtract.h"
#include "conversion/hub/tools/TraceReplace.h"
#include "conversion/hub/tools/ZipArchive.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace toolstest;
using suite::Answer;

namespace {

const QString kTitle = QStringLiteral("Dodaror Uvav ador Ezarava 1.0");

// The five answers of a SEG-Y extraction run.
void scriptExtraction(Fixture& fx, const QString& in, const QString& out, const QString& traces, const QString& ns)
{
    fx.prompts.answers = {Answer::Ok};
    fx.prompts.files = {in, out};
    fx.prompts.inputs = {traces, ns};
}

// unzip reads its archive argument as a pattern: it gets a copy of a plain name.
QString plainCopy(const QString& archive)
{
    const QString copy = QFileInfo(archive).absolutePath() + "/check.zip";
    QFile::remove(copy);
    return QFile::copy(archive, copy) ? copy : QString();
}

// Every member's bytes (the archives hold one member each).
QByteArray unzipped(const QString& archive)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), plainCopy(archive)});
    p.waitForFinished(20000);
    return p.readAllStandardOutput();
}

QStringList zipNames(const QString& archive)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), plainCopy(archive)});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(SegyExtract, RealFilesAndTheSize)
{
    EXPECT_EQ(conv::segyx::extractSize(120, 1024), 3600 + 120 * 4336);
    EXPECT_EQ(conv::segyx::extractSize(10, 8132), 3600 + 10 * 32768);

    Fixture fx;
    const QString in = sample("equinor__segyio/test-data/small-lsb.sgy");
    const QString out = fx.program("head.sgy");
    scriptExtraction(fx, in, out, "10", "50");
    conv::Command11_Click(fx.hub);
    ASSERT_EQ(fx.prompts.asked.size(), 7) << fx.prompts.asked.join('\n').toStdString();
    EXPECT_TRUE(fx.prompts.asked[0].startsWith("message|" + kTitle + "|You can extract some traces from any SEG-Y file "
                                                                      "with this module\r\nin order to perform"));
    EXPECT_EQ(fx.prompts.asked[1], "open|SEG-Y file selection|");
    EXPECT_EQ(fx.prompts.asked[2], "message|" + kTitle + "|Select an output SEG-Y file");
    EXPECT_EQ(fx.prompts.asked[3].section('|', 0, 1), "save|SEG-Y file selection");
    EXPECT_EQ(fx.prompts.asked[4], "input|SEG-Y file extractor| How many traces would you extract from " + in + "|120");
    EXPECT_EQ(fx.prompts.asked[5], "input|SEG-Y file extractor| How many samples per trace in " + in + "|1024");
    EXPECT_EQ(fx.prompts.messages().last(), out + " has been recorded");
    EXPECT_EQ(bytesOf(out), bytesOf(in).left(8000));

    // a cut file gives its header and the whole traces it holds
    const QString broken = sample("equinor__segyio/test-data/broken.sgy");
    scriptExtraction(fx, broken, out, "25", "50");
    conv::Command11_Click(fx.hub);
    EXPECT_EQ(bytesOf(out), bytesOf(broken).left(10640));
    EXPECT_EQ(fx.prompts.messages().last(),
              out + " has been recorded\r\n" + broken
                  + " holds only 16 whole traces of 50 samples: the file header and 16 traces (10640 bytes) have "
                    "been copied.");
}

TEST(SegyExtract, EndsAndRefusals)
{
    Fixture fx;
    const QString in = fx.program("in.sgy");
    ASSERT_TRUE(writeBytes(in, QByteArray(5000, 'a')));
    const QString out = fx.program("out.sgy");
    ASSERT_TRUE(writeBytes(out, "old"));

    fx.prompts.answers = {Answer::Cancel};
    conv::Command11_Click(fx.hub);
    EXPECT_EQ(fx.prompts.asked.size(), 1);

    for (const char* zero : {"0", "", "abc", "3000000000"}) {
        scriptExtraction(fx, in, out, zero, "50");
        conv::Command11_Click(fx.hub);
    }
    scriptExtraction(fx, in, out, "3", "0");
    conv::Command11_Click(fx.hub);
    scriptExtraction(fx, in, fx.program("a.sg"), "3", "5");   // a name shorter than 7 characters
    fx.prompts.files = {in, "a.sgy"};
    conv::Command11_Click(fx.hub);
    EXPECT_EQ(bytesOf(out), "old");
    EXPECT_EQ(fx.prompts.messages().filter("has been recorded").size(), 0);

    scriptExtraction(fx, in, in, "1", "10");
    conv::Command11_Click(fx.hub);
    EXPECT_EQ(fx.prompts.messages().last(), in + ": the output file is the input file\r\nNothing has been written.");

    const QString small = fx.program("small.sgy");
    ASSERT_TRUE(writeBytes(small, QByteArray(3000, 'b')));
    scriptExtraction(fx, small, out, "1", "10");
    conv::Command11_Click(fx.hub);
    EXPECT_TRUE(fx.prompts.messages().last().startsWith(small + ": 3000 bytes, shorter than the 3600-byte"));
    EXPECT_EQ(bytesOf(out), "old");
}

TEST(ZipArchive, ArchiveNamesAndArguments)
{
    EXPECT_EQ(conv::zipper::archivePath("/d/x.SU"), "/d/x.ZIP");
    EXPECT_EQ(conv::zipper::archivePath("/d/x.tar.gz"), "/d/x.ZIP");
    EXPECT_EQ(conv::zipper::archivePath("/d.old/notes"), "/d.old/notes.ZIP");   // a dotted folder does not count
    EXPECT_EQ(conv::zipper::archivePath("/d/-a b[1].su"), "/d/-a b[1].ZIP");
    EXPECT_EQ(conv::zipper::zipArguments("/d/x.ZIP", "/d/x.SU"),
              (QStringList{"-q", "-j", "-nw", "/d/x.ZIP", "--", "/d/x.SU"}));
}

TEST(ZipArchive, WithoutZipOnThePath)
{
    Fixture fx;
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toUtf8());
    conv::Command5_Click(fx.hub);
    qputenv("PATH", path);
    EXPECT_EQ(fx.prompts.asked, QStringList{"message|" + kTitle + "|You must install WINZIP "});
    EXPECT_EQ(fx.prompts.icons.front(), suite::Icon::Critical);
}

TEST(ZipArchive, RealZipArchivesEachFileAlone)
{
    Fixture fx;
    ASSERT_FALSE(conv::zipper::findZip().isEmpty()) << "zip is needed (tools/deps.sh)";
    QTemporaryDir dir;
    const QString d = dir.path();
    const QString x = copySample("equinor__segyio/test-data/small-lsb.su", d + "/x.SU");
    ASSERT_FALSE(x.isEmpty());
    fx.prompts.fileLists = {QStringList{x}};
    conv::Command5_Click(fx.hub);
    EXPECT_EQ(fx.prompts.asked.value(0), "openFiles|ZIP files|");
    EXPECT_EQ(fx.prompts.messages(), QStringList{x + " has been zipped"});
    EXPECT_EQ(fx.hub.state().Input_File, x);
    EXPECT_EQ(zipNames(d + "/x.ZIP"), QStringList{"x.SU"});
    EXPECT_EQ(unzipped(d + "/x.ZIP"), bytesOf(x));
    EXPECT_TRUE(QFileInfo::exists(x));

    // names that a shell or zip could take for patterns or options
    const QStringList odd = {d + "/a b.SU", d + "/*.SU", d + "/c[1].SU", d + "/-m.SU"};
    for (const QString& f : odd)
        ASSERT_TRUE(writeBytes(f, f.toUtf8()));
    fx.prompts.asked.clear();
    fx.prompts.fileLists = {odd};
    conv::Command5_Click(fx.hub);
    QStringList expected;
    for (const QString& f : odd)
        expected << f + " has been zipped";
    EXPECT_EQ(fx.prompts.messages().mid(1), expected);
    EXPECT_EQ(zipNames(d + "/a b.ZIP"), QStringList{"a b.SU"});
    EXPECT_EQ(zipNames(d + "/*.ZIP"), QStringList{"*.SU"});
    EXPECT_EQ(zipNames(d + "/c[1].ZIP"), QStringList{"c[1].SU"});
    EXPECT_EQ(zipNames(d + "/-m.ZIP"), QStringList{"-m.SU"});
    EXPECT_EQ(unzipped(d + "/-m.ZIP"), (d + "/-m.SU").toUtf8());
    for (const QString& f : odd)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();

    // a file zip cannot read: named, with zip's message
    fx.prompts.fileLists = {QStringList{d + "/gone.SU"}};
    conv::Command5_Click(fx.hub);
    const QString failed = fx.prompts.messages().last();
    EXPECT_TRUE(failed.startsWith(d + "/gone.SU has not been zipped:\r\n")) << failed.toStdString();
    EXPECT_TRUE(failed.contains("exit code")) << failed.toStdString();

    // Cancel: nothing
    const qsizetype asked = fx.prompts.asked.size();
    conv::Command5_Click(fx.hub);
    EXPECT_EQ(fx.prompts.asked.size(), asked + 1);
}

namespace {

// a.SU and b.SU of 10 traces each; trace k of b has samples 100 k + j.
struct ReplaceFiles {
    Fixture fx;
    QString a = fx.program("a.SU");
    QString b = fx.program("b.SU");
    ReplaceFiles(int nsA = 20, int dtA = 500, int nsB = 20, int dtB = 500)
    {
        writeBytes(a, suFile(10, nsA, dtA, [](qint64 k, TraceSpec& t) {
            t.i32(suite::su::Cdp, qint32(k));
            for (size_t j = 0; j < t.samples.size(); ++j)
                t.samples[j] = -float(k);
        }));
        writeBytes(b, suFile(10, nsB, dtB, [](qint64 k, TraceSpec& t) {
            t.i32(suite::su::Cdp, qint32(1000 + k));
            for (size_t j = 0; j < t.samples.size(); ++j)
                t.samples[j] = float(100 * k + qint64(j));
        }));
    }
    void script(const QString& target, const QString& source, const QStringList& numbers)
    {
        fx.prompts.answers = {Answer::Ok};
        fx.prompts.files = {target, source};
        fx.prompts.inputs.clear();
        for (const QString& n : numbers)
            fx.prompts.inputs.push_back(n);
    }
};

} // namespace

TEST(TraceReplace, OnlyTheSamplesOfTheTargetTraceChange)
{
    ReplaceFiles f;
    const QByteArray before = bytesOf(f.a);
    const QByteArray source = bytesOf(f.b);
    f.script(f.a, f.b, {"", "0", "5", "7"});   // 0 and empty ask again
    conv::Command6_Click(f.fx.hub);
    EXPECT_EQ(f.fx.prompts.asked.value(0), "message|" + kTitle
                                               + "|This module allow you to import a trace from a SU file to replace "
                                                 "an existing trace on another SU file");
    EXPECT_EQ(f.fx.prompts.asked.value(1).section('|', 0, 1), "open|Visual_RASK File where to IMPORT a new trace");
    EXPECT_EQ(f.fx.prompts.asked.value(2).section('|', 0, 1), "open|Visual_RASK File where to EXTRACT a  trace");
    EXPECT_EQ(f.fx.prompts.asked.value(3), "input|" + kTitle + "| Enter the trace number to be changed in " + f.a + "|0");
    EXPECT_EQ(f.fx.prompts.asked.value(6), "input|" + kTitle + "| Enter the trace number to be extracted from " + f.b + "|0");
    EXPECT_EQ(f.fx.prompts.messages().last(), "Trace  5 of file " + f.a + "has been replaced by trace n° 7 of the file " + f.b);
    const QByteArray after = bytesOf(f.a);
    const qint64 length = 240 + 4 * 20;
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(4 * length + 240), before.left(4 * length + 240));
    EXPECT_EQ(after.mid(4 * length + 240, 80), source.mid(6 * length + 240, 80));
    EXPECT_EQ(after.mid(5 * length), before.mid(5 * length));
    EXPECT_EQ(f.fx.hub.state().SU_Trace_Pos, 4 * length);
    EXPECT_EQ(f.fx.hub.state().Trace_Float.at(3), 703.0f);

    // the same file as source and target
    f.script(f.b, f.b, {"1", "2"});
    conv::Command6_Click(f.fx.hub);
    const QByteArray self = bytesOf(f.b);
    EXPECT_EQ(self.mid(240, 80), source.mid(length + 240, 80));
    EXPECT_EQ(self.mid(length), source.mid(length));
}

TEST(TraceReplace, DifferentSamplingAndBadNumbersChangeNothing)
{
    for (const auto& [nsB, dtB] : {std::pair{30, 500}, std::pair{20, 250}}) {
        ReplaceFiles f(20, 500, nsB, dtB);
        const QByteArray before = bytesOf(f.a);
        f.script(f.a, f.b, {"5", "7"});
        conv::Command6_Click(f.fx.hub);
        EXPECT_EQ(f.fx.prompts.messages().last(), "Samplerate or number of sample are not equals");
        EXPECT_EQ(f.fx.prompts.icons.back(), suite::Icon::Critical);
        EXPECT_EQ(bytesOf(f.a), before);
    }

    ReplaceFiles f;
    const QByteArray before = bytesOf(f.a);
    f.script(f.a, f.b, {"11", "1"});
    conv::Command6_Click(f.fx.hub);
    EXPECT_EQ(f.fx.prompts.messages().last(), "Trace 11 does not exist: " + f.a + " holds 10 traces\r\nNothing has been written.");
    f.script(f.a, f.b, {"1", "-2"});
    conv::Command6_Click(f.fx.hub);
    EXPECT_EQ(f.fx.prompts.messages().last(), "Trace -2 does not exist: " + f.b + " holds 10 traces\r\nNothing has been written.");

    // Cancel in a trace box ends the tool
    f.script(f.a, f.b, {});
    f.fx.prompts.inputs = {std::nullopt};
    const qsizetype count = f.fx.prompts.messages().size();
    conv::Command6_Click(f.fx.hub);
    EXPECT_EQ(f.fx.prompts.messages().size(), count + 1);   // the opening box only
    EXPECT_EQ(bytesOf(f.a), before);

    // a target that fails the plausibility check (dt 0)
    QByteArray zeroDt = before;
    for (qint64 k = 0; k < 10; ++k)
        suite::putInt16LE(zeroDt, k * 320 + 116, 0);
    ASSERT_TRUE(writeBytes(f.a, zeroDt));
    ASSERT_TRUE(writeBytes(f.b, zeroDt));
    f.script(f.a, f.b, {"1", "2"});
    conv::Command6_Click(f.fx.hub);
    EXPECT_TRUE(f.fx.prompts.messages().last().startsWith(f.a + ": not a plausible SU file: dt = 0"))
        << f.fx.prompts.messages().last().toStdString();
    EXPECT_EQ(bytesOf(f.a), zeroDt);
}
