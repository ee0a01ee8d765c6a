// The SEG-Y window's procedures with the real modules through real scripts:
// record selection, sniff and probe, the scripts, the conversion of one and of
// several records, the quick conversion and the test conversion.

#include "ExchangeTestSupport.h"
#include "conversion/exchange/ExchangeCommon.h"
#include "conversion/exchange/ExchangeScripts.h"
#include "conversion/exchange/SegyProcedures.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace exctest;
using conv::SegyBoxes;
using conv::SegyProcedures;
using suite::Answer;

namespace {

const QString kTitle = QStringLiteral("Dodaror Uvav ador Ezarava 1.0");
const QString kF1 = QStringLiteral("multiformats/Format1msb.sgy");
constexpr qint64 kF1Record = 414 * 540;   // 414 traces of 75 samples as SU

struct SegyRig : Rig {
    SegyBoxes boxes;
    SegyProcedures procedures{hub, boxes};

    // Selects `records` through the dialog.
    bool select(const QStringList& records)
    {
        prompts.fileLists.push_back(records);
        return procedures.Command1_Click();
    }
    // The SU traces that segyread endian=E conv=1 | segyclean makes of a record.
    QByteArray reference(const QString& record, bool littleEndian = false)
    {
        const QString out = work("reference.su");
        const auto r = conv::runScript(hub, conv::scripts::segyToSu(programDir.path(), record, littleEndian, out),
                                       work("reference.sh"), workDir.path());
        EXPECT_TRUE(r.ok()) << r.describe().toStdString();
        const QByteArray bytes = bytesOf(out);
        QFile::remove(out);
        QFile::remove(work("reference.sh"));
        for (const char* f : {"header", "binary"})
            QFile::remove(work(QString::fromLatin1(f)));
        return bytes;
    }
};

} // namespace

TEST(SegySelection, OneBigEndianRecord)
{
    SegyRig r;
    const QString a = r.copy(segyio(kF1), "a.sgy");
    ASSERT_TRUE(r.select({a}));
    EXPECT_EQ(r.boxes.List1, QStringList{a});
    EXPECT_EQ(r.boxes.Text11, "1");
    EXPECT_EQ(r.boxes.Text2, r.work("a.SU"));
    EXPECT_EQ(r.boxes.Text4, "75");
    EXPECT_EQ(r.boxes.Text12, "4000");
    EXPECT_EQ(r.boxes.Text5, "414");
    EXPECT_EQ(r.boxes.Text3, "414");
    EXPECT_EQ(r.boxes.Text6, "1");
    EXPECT_EQ(r.boxes.Text7, "0");
    EXPECT_EQ(r.boxes.Text8, "0");
    EXPECT_EQ(r.hub.state().SU_dt, 4000);
    EXPECT_EQ(r.hub.state().SU_ntr, 414);
    EXPECT_EQ(r.hub.state().Input_File, a);
    EXPECT_TRUE(r.prompts.messages().isEmpty());
    EXPECT_FALSE(QFile::exists(SegyProcedures::probeScript()));   // no probe

    // The dialog as the record selection shows it.
    EXPECT_EQ(r.prompts.asked.front(), "openFiles|SEG-Y file selection|");
    EXPECT_EQ(r.hub.dialog().Flags, 512);
}

TEST(SegySelection, ByteOrderAndSampleCodes)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"multiformats/Format1lsb.sgy", {"75", "414", "1"}},
        {"multiformats/Format3msb.sgy", {"75", "414", "0"}},
        {"multiformats/Format8lsb.sgy", {"75", "414", "1"}},
    };
    for (const auto& [file, expected] : cases) {
        SegyRig r;
        ASSERT_TRUE(r.select({r.copy(segyio(QString::fromLatin1(file)), "x.sgy")})) << file;
        EXPECT_EQ(QStringList({r.boxes.Text4, r.boxes.Text5, r.boxes.Text8}), expected) << file;
    }
}

TEST(SegySelection, SeveralRecordsSniffTheSecond)
{
    SegyRig r;
    const QStringList records = {r.copy(segyio(kF1), "r1.sgy"), r.copy(segyio("small.sgy"), "r2.sgy"),
                                 r.copy(segyio(kF1), "r3.sgy")};
    r.prompts.answers = {Answer::Ok, Answer::Ok, Answer::Ok};
    ASSERT_TRUE(r.select(records));
    EXPECT_EQ(r.boxes.List1, records);
    EXPECT_EQ(r.boxes.Text11, "3");
    EXPECT_EQ(r.boxes.Text2, r.work("r1.SU"));
    EXPECT_EQ(r.boxes.Text4, "50");   // r2, probed
    EXPECT_EQ(r.boxes.Text5, "25");
    EXPECT_EQ(r.boxes.Text3, "75");

    // A second selection replaces the list.
    ASSERT_TRUE(r.select({records[0]}));
    EXPECT_EQ(r.boxes.List1, QStringList{records[0]});
    EXPECT_EQ(r.boxes.Text11, "1");
}

TEST(SegySelection, ARecordWithoutTraceNsIsProbed)
{
    SegyRig r;
    const QString s = r.copy(segyio("small.sgy"), "small.sgy");
    ASSERT_TRUE(r.select({s}));
    EXPECT_EQ(r.boxes.Text4, "50");
    EXPECT_EQ(r.boxes.Text5, "25");
    EXPECT_EQ(r.boxes.Text12, "4000");
    EXPECT_EQ(r.boxes.Text6, "1");
    EXPECT_EQ(r.boxes.Text7, "0");
    EXPECT_EQ(r.boxes.Text8, "0");
    const QStringList m = r.prompts.messages();
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[0].startsWith(s + ": its first trace header gives the sample interval 0"));
    EXPECT_EQ(m[1], s + " Bytes are swapped, endian must be set at zero");
    EXPECT_EQ(r.hub.state().Batch_File, SegyProcedures::probeScript());
    const QString probe = QString::fromUtf8(bytesOf(SegyProcedures::probeScript()));
    EXPECT_TRUE(probe.contains("/segyread' tape=" + s + " endian=0 conv=1 over=0 trmax=1 >"
                               + SegyProcedures::probeOutput()))
        << probe.toStdString();
    EXPECT_FALSE(probe.contains("ns="));
    EXPECT_EQ(suite::readSuSampling(SegyProcedures::probeOutput())->traceCount, 1);

    // The little-endian copy is probed without the byte-swap message.
    SegyRig l;
    ASSERT_TRUE(l.select({l.copy(segyio("small-lsb.sgy"), "small-lsb.sgy")}));
    EXPECT_EQ(l.boxes.Text8, "1");
    EXPECT_EQ(l.boxes.Text4, "50");
    EXPECT_EQ(l.prompts.messages().size(), 1);

    // Unloading deletes the probe's files and nothing else.
    ASSERT_TRUE(writeBytes(r.program("tmp.txt"), "keep"));
    SegyProcedures::removeProbeFiles();
    EXPECT_FALSE(QFile::exists(SegyProcedures::probeScript()));
    EXPECT_FALSE(QFile::exists(SegyProcedures::probeOutput()));
    EXPECT_TRUE(QFile::exists(r.program("tmp.txt")));
}

TEST(SegySelection, AFailedProbeSetsConvAndOver)
{
    SegyRig r;
    // hns 0 and no trace ns: segyread cannot read it.
    QByteArray bytes = bytesOf(segyio("small.sgy"));
    bytes[3220] = 0;
    bytes[3221] = 0;
    const QString z = r.work("zero.sgy");
    ASSERT_TRUE(writeBytes(z, bytes));
    ASSERT_TRUE(r.select({z}));
    EXPECT_EQ(r.boxes.Text6, "0");
    EXPECT_EQ(r.boxes.Text7, "1");
    EXPECT_EQ(r.boxes.Text8, "0");
    EXPECT_TRUE(r.prompts.messages().back().contains("The byte-order probe of " + z + " failed"));
    EXPECT_TRUE(r.prompts.messages().back().contains("0 samples per trace"));
}

TEST(SegySelection, RefusedAndCancelledSelectionsChangeNothing)
{
    SegyRig r;
    const SegyBoxes shipped = r.boxes;
    ASSERT_FALSE(r.select({r.copy(segyio("long.sgy"), "long.sgy")}));
    EXPECT_EQ(r.boxes.List1, shipped.List1);
    EXPECT_EQ(r.boxes.Text4, "1024");
    EXPECT_EQ(r.boxes.Text2, " ");
    EXPECT_EQ(r.prompts.messages(),
              QStringList{r.work("long.sgy") + ": 60000 samples per trace: more than 32767 cannot be converted"});
    r.prompts.fileLists.push_back(std::nullopt);
    EXPECT_FALSE(r.procedures.Command1_Click());
    EXPECT_EQ(r.boxes.Text4, "1024");
}

TEST(SegyScripts, LinesOfTheConversion)
{
    conv::scripts::SegyRead p;
    p.conv = 1;
    p.over = 0;
    p.endian = 1;
    p.ns = 1024;
    p.trmin = 1;
    p.trmax = 9999;
    const QStringList several = conv::scripts::severalRecords("m/", "/d/r2.sgy", p, "/p/tempo.su").lines();
    ASSERT_EQ(several.size(), 1);
    EXPECT_TRUE(several[0].contains(
        "{ 'm/segyread' tape=/d/r2.sgy conv=1 over=0 endian=1 ns=1024 trmin=1 trmax=9999 || echo \"1 $?\" >&9; } | "
        "{ 'm/segyclean' >/p/tempo.su || echo \"2 $?\" >&9; }"))
        << several[0].toStdString();
    EXPECT_EQ(conv::scripts::addRecord("/p/tempo.su", "/o/x.su", true).lines(),
              QStringList({"cat -- /p/tempo.su >>/o/x.su", "rm -f -- /p/tempo.su"}));
    EXPECT_EQ(conv::scripts::addRecord("/p/tempo.su", "/o/x.su", false).lines(),
              QStringList({"cat -- /p/tempo.su >>/o/x.su"}));

    p.ns = 0;
    p.trmin = 0;
    const QString one = conv::scripts::oneRecord("/P", "m/", "/d/r1.sgy", p, "/o/x.SU").lines().join('\n');
    EXPECT_TRUE(one.contains("'/P/bin/segyread' tape=/d/r1.sgy conv=1 over=0 endian=1 ||")) << one.toStdString();
    EXPECT_TRUE(one.contains("'m/segyclean' >/o/x.SU"));

    EXPECT_EQ(conv::scripts::test("/P", "/d/r 1.sgy", 0, 1, 0, "/P/conv_test.su").lines(),
              QStringList{"'/P/bin/segyread' tape='/d/r 1.sgy' conv=0 over=1 endian=0 >/P/conv_test.su"});
    EXPECT_EQ(conv::scripts::quick("/P/", "/d/line.sgy", "/d/line.su").lines(),
              QStringList{"'/P/rask/quickflip' </d/line.sgy >/d/line.su"});
}

TEST(SegyConversion, ThreeRecordsIntoOneFile)
{
    SegyRig r;
    const QStringList records = {r.copy(segyio(kF1), "r1.sgy"), r.copy(segyio(kF1), "r2.sgy"),
                                 r.copy(segyio(kF1), "r3.sgy")};
    ASSERT_TRUE(r.select(records));
    int refreshes = 0;
    r.procedures.setRefresh([&] { ++refreshes; });
    r.procedures.Command2_Click();
    const QString out = r.work("r1.SU");
    const QByteArray su = bytesOf(out);
    ASSERT_EQ(su.size(), 3 * kF1Record) << r.prompts.asked.join('\n').toStdString();
    const QByteArray one = r.reference(records[0]);
    EXPECT_EQ(su, one + one + one);
    EXPECT_EQ(r.prompts.asked.back(),
              "timed|Harrowmere File converter|" + out + " has been recorded OK size: 670680|3000");
    EXPECT_EQ(refreshes, 3);
    EXPECT_EQ(r.boxes.Text10, "Convert file  3");
    EXPECT_EQ(r.boxes.progressMax, 3);
    EXPECT_EQ(r.boxes.progressValue, 3);
    EXPECT_EQ(r.hub.state().Nb_Files, 3);
    EXPECT_EQ(r.hub.state().SU_Folder, r.programDir.path() + "/");
    // tempo.su keeps the last record without Check1.
    EXPECT_EQ(bytesOf(SegyProcedures::tempoFile()).size(), kF1Record);
    EXPECT_TRUE(r.strayFiles(r.workDir.path(), {"r1.sgy", "r2.sgy", "r3.sgy", "r1.SU"}).isEmpty());
}

TEST(SegyConversion, ATraceRangePerRecordAndCheck1)
{
    SegyRig r;
    const QStringList records = {r.copy(segyio(kF1), "r1.sgy"), r.copy(segyio(kF1), "r2.sgy"),
                                 r.copy(segyio(kF1), "r3.sgy")};
    ASSERT_TRUE(r.select(records));
    r.boxes.Text1 = "3";
    r.boxes.Text3 = "5";
    r.boxes.Check1 = true;
    r.procedures.Command2_Click();
    const QByteArray su = bytesOf(r.work("r1.SU"));
    ASSERT_EQ(su.size(), 9 * 540) << r.prompts.messages().join('\n').toStdString();
    const QByteArray all = r.reference(records[0]);
    EXPECT_EQ(su.left(3 * 540), all.mid(2 * 540, 3 * 540));
    EXPECT_TRUE(r.prompts.asked.back().contains("has been recorded OK size: 4860"));
    EXPECT_FALSE(QFile::exists(SegyProcedures::tempoFile()));
    EXPECT_EQ(bytesOf(SegyProcedures::addScript()).contains("rm -f -- "), true);
}

TEST(SegyConversion, AFailingRecordStopsTheRunAndKeepsTheOldOutput)
{
    SegyRig r;
    const QStringList records = {r.copy(segyio(kF1), "r1.sgy"), r.copy(segyio(kF1), "r2.sgy"),
                                 r.copy(segyio("broken.sgy"), "broken.sgy")};
    ASSERT_TRUE(r.select(records));
    const QString out = r.work("r1.SU");
    ASSERT_TRUE(writeBytes(out, "earlier output"));
    r.prompts.answers = {Answer::Yes};
    r.procedures.Command2_Click();
    EXPECT_EQ(bytesOf(out), "earlier output");
    ASSERT_FALSE(r.prompts.messages().isEmpty());
    const QString failure = r.prompts.messages().back();
    EXPECT_TRUE(failure.startsWith(" Conversion problem...verify parameters\r\n" + records[2])) << failure.toStdString();
    EXPECT_TRUE(failure.contains("cut short")) << failure.toStdString();
    EXPECT_TRUE(r.prompts.asked.contains("message|" + kTitle + "|Outfile name already exists, kill this file ?"));
    EXPECT_TRUE(r.strayFiles(r.workDir.path(), {"r1.sgy", "r2.sgy", "broken.sgy", "r1.SU"}).isEmpty());
}

TEST(SegyConversion, KeptNameAppendsAfterTheOldContent)
{
    SegyRig r;
    const QStringList records = {r.copy(segyio(kF1), "r1.sgy"), r.copy(segyio(kF1), "r2.sgy")};
    ASSERT_TRUE(r.select(records));
    const QString out = r.work("r1.SU");
    const QByteArray old = r.reference(records[0]).left(540 * 2);
    ASSERT_TRUE(writeBytes(out, old));
    r.prompts.answers = {Answer::No, Answer::Ok};
    r.prompts.inputs = {out};
    r.procedures.Command2_Click();
    const QByteArray su = bytesOf(out);
    ASSERT_EQ(su.size(), old.size() + 2 * kF1Record) << r.prompts.messages().join('\n').toStdString();
    EXPECT_EQ(su.left(old.size()), old);
    EXPECT_TRUE(r.prompts.asked.contains("input|Enter a new output file name||" + out));
    EXPECT_TRUE(r.prompts.asked.contains("message|" + kTitle + "|Output file name already exists, new file will be appended ?"));
    EXPECT_TRUE(r.prompts.asked.back().contains("has been recorded OK size: " + QString::number(su.size())));

    // Cancel to the append question, or an empty new name, ends it with nothing written.
    for (const auto& [answers, name] :
         {std::pair{std::deque<Answer>{Answer::No, Answer::Cancel}, std::optional<QString>(out)},
          std::pair{std::deque<Answer>{Answer::No}, std::optional<QString>(" ")}}) {
        r.prompts.answers = answers;
        r.prompts.inputs = {name};
        r.procedures.Command2_Click();
        EXPECT_EQ(bytesOf(out), su);
    }
}

TEST(SegyConversion, AMissingRecordIsSkipped)
{
    SegyRig r;
    const QStringList records = {r.copy(segyio(kF1), "r1.sgy"), r.copy(segyio(kF1), "r2.sgy"),
                                 r.copy(segyio(kF1), "r3.sgy")};
    ASSERT_TRUE(r.select(records));
    QFile::remove(records[1]);
    r.procedures.Command2_Click();
    EXPECT_EQ(bytesOf(r.work("r1.SU")).size(), 2 * kF1Record);
    EXPECT_TRUE(r.prompts.asked.contains("message|Varnel|" + records[1] + " does not exist, squip to next file"));
    EXPECT_TRUE(r.prompts.asked.back().contains("has been recorded OK size: " + QString::number(2 * kF1Record)));
}

TEST(SegyConversion, OneRecord)
{
    SegyRig r;
    const QString a = r.copy(segyio("multiformats/Format5lsb.sgy"), "a.sgy");
    ASSERT_TRUE(r.select({a}));
    r.procedures.Command2_Click();
    EXPECT_EQ(r.prompts.messages().back(), " Conversion OK");
    EXPECT_EQ(bytesOf(r.work("a.SU")), r.reference(a, true));
    const QString script = QString::fromUtf8(bytesOf(SegyProcedures::convertScript()));
    EXPECT_TRUE(script.contains("'" + r.programDir.path() + "/bin/segyread' tape=" + a
                                + " conv=1 over=0 endian=1 ns=75 trmin=1 trmax=414 ||"))
        << script.toStdString();

    // Wrong parameters: a failure naming the record, no output.
    SegyRig w;
    const QString b = w.copy(segyio(kF1), "b.sgy");
    ASSERT_TRUE(w.select({b}));
    w.boxes.Text8 = "1";
    w.procedures.Command2_Click();
    EXPECT_FALSE(QFile::exists(w.work("b.SU")));
    EXPECT_TRUE(w.prompts.messages().back().startsWith(" Conversion problem...verify parameters\r\n" + b));
    EXPECT_TRUE(w.strayFiles(w.workDir.path(), {"b.sgy"}).isEmpty());
}

TEST(SegyConversion, OutputChecksBeforeAnyRun)
{
    SegyRig r;
    const QString a = r.copy(segyio(kF1), "a.sgy");
    ASSERT_TRUE(r.select({a}));
    r.boxes.Text2 = "   ";
    r.procedures.Command2_Click();   // a blank name ends it silently
    EXPECT_TRUE(r.prompts.messages().isEmpty());
    r.boxes.Text2 = a;
    r.prompts.answers = {Answer::Yes};
    r.procedures.Command2_Click();
    EXPECT_EQ(r.prompts.messages().back(), "Same Input / Output");
    EXPECT_EQ(bytesOf(a), bytesOf(segyio(kF1)));
    r.boxes.Text2 = r.work("*.SU");
    r.procedures.Command2_Click();
    EXPECT_EQ(r.prompts.messages().back(), "Output file " + r.work("*.SU") + " is not a valid file name !");
}

TEST(QuickConversion, StripsAndFlips)
{
    SegyRig r;
    const QString line = r.copy(segyio(kF1), "line.sgy");
    r.prompts.files = {line};
    r.procedures.Command3_Click();
    EXPECT_EQ(r.prompts.messages(),
              QStringList({" This module remove the SEGY File Header (3200 + 400 bytes)  and swap all bytes",
                           r.work("line.su") + " Conversion OK"}));
    EXPECT_EQ(bytesOf(r.work("line.su")), r.reference(line));
    EXPECT_EQ(r.prompts.asked[1], "open|File to be splitted|");
    EXPECT_EQ(r.hub.dialog().Flags, 4096);
    EXPECT_TRUE(bytesOf(SegyProcedures::convertScript()).contains("/rask/quickflip' <"));

    const QString x = r.copy(segyio(kF1), "x.segy");
    r.prompts.files = {x};
    r.procedures.Command3_Click();
    EXPECT_TRUE(QFile::exists(r.work("x..su")));

    const QString small = r.work("tiny.sgy");
    ASSERT_TRUE(writeBytes(small, bytesOf(segyio(kF1)).left(3600)));
    r.prompts.files = {small};
    r.procedures.Command3_Click();
    EXPECT_FALSE(QFile::exists(r.work("tiny.su")));
    EXPECT_TRUE(r.prompts.messages().back().contains("nothing follows its 3600-byte reel header"));

    // Cancelled: only the first message.
    const int asked = int(r.prompts.asked.size());
    r.prompts.files = {std::nullopt};
    r.procedures.Command3_Click();
    EXPECT_EQ(r.prompts.asked.size(), asked + 2);
    EXPECT_TRUE(r.strayFiles(r.workDir.path(), {"line.sgy", "line.su", "x.segy", "x..su", "tiny.sgy"}).isEmpty());
}

TEST(TestConversion, FirstRecordWithoutNsOrRange)
{
    SegyRig r;
    const QString a = r.copy(segyio(kF1), "a.sgy");
    ASSERT_TRUE(r.select({a, r.copy(segyio(kF1), "b.sgy")}));
    r.boxes.Text1 = "5";   // no range in the test
    EXPECT_TRUE(r.procedures.Command5_Click());
    // segyread alone: as segyread | segyclean but for header bytes 180-209.
    QByteArray test = bytesOf(SegyProcedures::testOutput());
    ASSERT_EQ(test.size(), kF1Record);
    for (int i = 0; i < 414; ++i)
        test.replace(i * 540 + 180, 30, QByteArray(30, '\0'));
    EXPECT_EQ(test, r.reference(a));
    const QString script = QString::fromUtf8(bytesOf(SegyProcedures::convertScript()));
    EXPECT_TRUE(script.contains("'" + r.programDir.path() + "/bin/segyread' tape=" + a + " conv=1 over=0 endian=0 >"))
        << script.toStdString();
    EXPECT_FALSE(script.contains("ns=") || script.contains("trmin="));

    r.boxes.Text8 = "1";   // a big-endian record read as little-endian
    EXPECT_FALSE(r.procedures.Command5_Click());
    EXPECT_FALSE(QFile::exists(SegyProcedures::testOutput()));
    EXPECT_TRUE(r.prompts.messages().back().startsWith(
        " Conversion problem... modify ENDIAN, OVER or CONV parameters and re run"));
}

TEST(SegyInfo, EightLines)
{
    SegyRig r;
    r.procedures.Info_Conversion();
    const QStringList lines = r.prompts.messages().value(0).split("\r\n");
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "SEG-Y to SEISMIC UNIX file conversion");
    EXPECT_EQ(lines[7], "SU file size = nb_traces *( 240 + (number_of_sample_per_trace * 4))");
    EXPECT_EQ(lines[8], "");
}

TEST(SegyConversion, RefusedWhileABatchRuns)
{
    SegyRig r;
    const QString a = r.copy(segyio(kF1), "a.sgy");
    ASSERT_TRUE(r.select({a}));
    ASSERT_TRUE(writeBytes(r.work("slow.sh"), "sleep 5\n"));
    ASSERT_TRUE(r.hub.runner().start(r.work("slow.sh"), r.workDir.path()));
    r.procedures.Command2_Click();
    r.procedures.Command3_Click();
    EXPECT_FALSE(r.procedures.Command5_Click());
    EXPECT_EQ(r.prompts.messages(), QStringList(3, "A batch is still running; try again when it has ended."));
    EXPECT_FALSE(QFile::exists(r.work("a.SU")));
    r.hub.runner().kill();
}
