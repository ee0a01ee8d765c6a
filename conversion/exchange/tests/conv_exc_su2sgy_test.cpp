// The SU to SEG-Y window's logic with the real segyhdrs and segywrite: the
// trace maximum of the input choice, the conversion against the Seismic Unix
// demo file, the overwrite question and the parameter boxes.

#include "ExchangeTestSupport.h"
#include "conversion/exchange/SuToSegyProcedures.h"

#include <gtest/gtest.h>

using namespace exctest;
using conv::SegyWriteBoxes;
using conv::SuToSegyProcedures;
using suite::Answer;

namespace {

QByteArray traces(int count, int ns, int dt)
{
    SuBuilder b;
    for (int i = 0; i < count; ++i)
        b.trace(ns, dt, nullptr, [i](int k) { return float(k + i); });
    return b.bytes;
}

} // namespace

TEST(SuToSegy, TraceMaximumOfTheInput)
{
    Rig r;
    SuToSegyProcedures p(r.hub);
    ASSERT_TRUE(writeBytes(r.work("a.su"), traces(48, 1000, 500)));
    ASSERT_TRUE(writeBytes(r.work("b.su"), traces(20, 10000, 250)));
    EXPECT_EQ(p.traceMaximum(r.work("a.su")), "48");
    EXPECT_EQ(r.hub.state().SU_dt, 500);
    EXPECT_EQ(p.traceMaximum(r.work("b.su")), "20");
    EXPECT_EQ(r.hub.state().SU_dt, 250);
    EXPECT_FALSE(p.traceMaximum(r.work("none.su")));
}

TEST(SuToSegy, TheTutorialDataAsTheDemoSegyFile)
{
    Rig r;
    SuToSegyProcedures p(r.hub);
    const QString in = r.copy(seisunix("su/tutorial/data.su"), "data.su");
    const QString out = r.work("data.SGY");
    r.hub.state().Input_File = in;
    ASSERT_TRUE(p.convert(in, out, SegyWriteBoxes{})) << r.prompts.messages().join('\n').toStdString();
    EXPECT_EQ(r.prompts.asked, QStringList{"message|Dodaror Uvav ador Ezarava 1.0| Conversion OK"});
    const QByteArray segy = bytesOf(out);
    QByteArray demo = bytesOf(seisunix("demos/Reading_Data/Segy_read_write/junk.sgy"));
    ASSERT_EQ(segy.size(), demo.size());
    // The demo file's last trace carries a delay that data.su does not.
    const qint64 delrt = 3600 + 31 * (240 + 4 * 64) + 108;
    EXPECT_NE(demo.mid(delrt, 2), segy.mid(delrt, 2));
    demo.replace(delrt, 2, segy.mid(delrt, 2));
    EXPECT_EQ(segy.mid(3200), demo.mid(3200));

    const QString script = QString::fromUtf8(bytesOf(r.program("convert.sh")));
    EXPECT_TRUE(script.contains("'" + r.programDir.path() + "/bin/segyhdrs' <" + in + " >/dev/null")) << script.toStdString();
    EXPECT_TRUE(script.contains("'" + r.programDir.path() + "/bin/segywrite' tape=")) << script.toStdString();
    EXPECT_TRUE(script.contains(" conv=1 trmin=1 trmax=10000 endian=0 buffer=1 errmax=0 <" + in));
    EXPECT_FALSE(script.contains("format="));
    EXPECT_TRUE(r.strayFiles(r.workDir.path(), {"data.su", "data.SGY"}).isEmpty());
}

TEST(SuToSegy, QuestionsAndBoxes)
{
    Rig r;
    SuToSegyProcedures p(r.hub);
    const QString in = r.work("line1.su");
    const QString out = r.work("line1.SGY");
    ASSERT_TRUE(writeBytes(in, traces(10, 100, 1000)));

    // No input chosen in any tool: nothing at all.
    EXPECT_FALSE(p.convert(in, out, {}));
    EXPECT_TRUE(r.prompts.asked.isEmpty());
    EXPECT_FALSE(QFile::exists(r.program("convert.sh")));

    // No keeps the old file and writes no batch.
    r.hub.state().Input_File = in;
    ASSERT_TRUE(writeBytes(out, "old"));
    r.prompts.answers = {Answer::No};
    EXPECT_FALSE(p.convert(in, out, {}));
    EXPECT_EQ(r.prompts.asked, QStringList{"message|Dodaror Uvav ador Ezarava 1.0|" + out + " already exists, delete this file ?"});
    EXPECT_EQ(bytesOf(out), "old");
    EXPECT_FALSE(QFile::exists(r.program("convert.sh")));

    // Yes, IEEE samples in this machine's order, traces 3 to 5.
    SegyWriteBoxes boxes;
    boxes.Text6 = "0";
    boxes.Text8 = "1";
    boxes.Text3 = "3";
    boxes.Text4 = "5";
    r.prompts.answers = {Answer::Yes};
    ASSERT_TRUE(p.convert(in, out, boxes)) << r.prompts.messages().join('\n').toStdString();
    const QByteArray segy = bytesOf(out);
    ASSERT_EQ(segy.size(), 3600 + 3 * 640);
    EXPECT_EQ(segy.mid(3200 + 24, 2), QByteArray::fromHex("0500"));
    EXPECT_EQ(segy.mid(3600 + 240, 400), bytesOf(in).mid(2 * 640 + 240, 400));
    EXPECT_TRUE(bytesOf(r.program("convert.sh")).contains(" conv=0 trmin=3 trmax=5 endian=1 buffer=1 errmax=0 format=5 <"));

    // A bad value reaches segywrite, which refuses it: the old file stays.
    boxes.Text3 = "0";
    r.prompts.answers = {Answer::Yes};
    EXPECT_FALSE(p.convert(in, out, boxes));
    EXPECT_EQ(bytesOf(out), segy);
    EXPECT_TRUE(r.prompts.messages().back().startsWith(" Conversion problem...verify parameters\r\n"));
    EXPECT_TRUE(r.prompts.messages().back().contains("trmin=0"));

    // The input must be an SU file of whole traces.
    ASSERT_TRUE(writeBytes(r.work("cut.su"), traces(2, 100, 1000).left(700)));
    EXPECT_FALSE(p.convert(r.work("cut.su"), r.work("cut.SGY"), {}));
    EXPECT_EQ(r.prompts.messages().back(), "Input file " + r.work("cut.su") + " is not an SU file of whole traces !");
    EXPECT_FALSE(p.convert(" ", r.work("x.SGY"), {}));
    EXPECT_EQ(r.prompts.messages().back(), "Input file   does not exist !");
    EXPECT_TRUE(r.strayFiles(r.workDir.path(), {"line1.su", "line1.SGY", "cut.su"}).isEmpty());
}

TEST(SuToSegy, Info)
{
    Rig r;
    SuToSegyProcedures(r.hub).info();
    const QStringList lines = r.prompts.messages().value(0).split("\r\n");
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], "Optional parameter:");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[8], " errmax=0   allowable number of consecutive tape IO errors");
    EXPECT_EQ(lines[9], "");
}
