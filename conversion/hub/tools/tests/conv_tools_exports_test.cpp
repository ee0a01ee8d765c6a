// The SU to text exports on the tutorial file data.su (32 traces of 64
// samples, 4 ms) and on small made files.

#include "ToolsTestSupport.h"
#include "conversion/hub/tools/TextExports.h"

#include <gtest/gtest.h>

using namespace toolstest;
using suite::Answer;
namespace text = conv::text;

namespace {

const QString kTitle = QStringLiteral("Dodaror Uvav ador Ezarava 1.0");
const QString kData = QStringLiteral("JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su");

QString zones(const QStringList& fields)
{
    QString line;
    for (const QString& f : fields) {
        line += f;
        if (&f != &fields.last())
            line = line.leftJustified(((line.size() + 13) / 14) * 14, ' ');
    }
    return line;
}

} // namespace

TEST(TextExports, NamesRangesAndNumbers)
{
    EXPECT_EQ(text::traceFileName("/d/x.SU", 1, 3), "/d/x.01");
    EXPECT_EQ(text::traceFileName("/d/x.SU", 100, 100), "/d/x.00");
    EXPECT_EQ(text::traceFileName("/d/x.SU", 1, 101), "/d/x.001");
    EXPECT_EQ(text::traceFileName("/d/x.SU", 1000, 1000), "/d/x.000");
    EXPECT_EQ(text::traceFileName("/d/x.SU", 7, 1001), "/d/x.0007");

    const struct {
        qint64 first, last, count, wantFirst, wantLast;
    } ranges[] = {{30, 10, 32, 10, 30}, {0, 5, 32, 1, 5}, {1, 99, 32, 1, 32}, {-3, -9, 32, 1, -3}};
    for (const auto& r : ranges) {
        const text::Range got = text::correctRange(r.first, r.last, r.count);
        EXPECT_EQ(got.first, r.wantFirst);
        EXPECT_EQ(got.last, r.wantLast);
    }
    EXPECT_EQ(text::correctRange(-3, -9, 32).size(), 0);

    EXPECT_EQ(text::exponentText(0.5f), "5.00000000E-01");
    EXPECT_EQ(text::exponentText(-1234.5f), "-1.23450000E+03");
    EXPECT_EQ(text::exponentText(0.0f), "0.00000000E+00");
    EXPECT_EQ(text::xyzLine(12, 1, 500, -0.25f), zones({" 12 ", "-.5 ", "-.25 "}) + "\r\n");
    EXPECT_EQ(text::xyzLine(-3, 3, 500, 1e-3f), zones({"-3 ", "-1.5 ", " .001 "}) + "\r\n");
}

TEST(TextExports, TimeCdpAmplitudeOfDataSu)
{
    Fixture fx;
    const QString path = copySample(kData, fx.program("data.su"));
    fx.hub.state().Current_File = path;
    fx.prompts.answers = {Answer::Yes};
    fx.prompts.files = {path};
    fx.prompts.inputs = {"1", "32"};
    conv::Convert_2_X_Y_Z(fx.hub);
    EXPECT_EQ(fx.prompts.asked.value(0),
              "message|" + kTitle
                  + "|Use this module to export to a text file TIME(Ms) / CDP / AMPLITUDE . Continue ? This file can be "
                    "edited using any spread sheet ");
    EXPECT_EQ(fx.prompts.asked.value(1).section('|', 0, 1), "open|SU file to export ");
    EXPECT_EQ(fx.prompts.asked.value(2), "input|" + kTitle + "|First trace to export|1");
    EXPECT_EQ(fx.prompts.asked.value(3), "input|" + kTitle + "|Last trace to export|32");
    const QString out = fx.program("data.txt");
    EXPECT_EQ(fx.prompts.messages().last(), out + " has been recorded");
    const QStringList lines = crlfLines(out);
    ASSERT_EQ(lines.size(), 2048);
    EXPECT_EQ(lines[0], zones({" 0 ", "-4 ", " 0 "}));
    EXPECT_EQ(lines[63], zones({" 0 ", "-256 ", " 0 "}));
    EXPECT_EQ(lines[3 * 64 + 7], zones({" 0 ", "-32 ", " 1 "}));   // trace 4, sample 8
    EXPECT_EQ(fx.hub.state().SU_dt, 4000);
    EXPECT_EQ(fx.hub.state().First_Trace, 1);
    EXPECT_EQ(fx.hub.state().Last_Trace, 32);

    // No ends; a cancelled range box ends with nothing written
    QFile::remove(out);
    fx.prompts.answers = {Answer::No};
    conv::Convert_2_X_Y_Z(fx.hub);
    fx.prompts.answers = {Answer::Yes};
    fx.prompts.files = {path};
    fx.prompts.inputs = {"1", std::nullopt};
    conv::Convert_2_X_Y_Z(fx.hub);
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST(TextExports, TracesSideBySide)
{
    Fixture fx;
    const QString path = copySample(kData, fx.program("data.su"));
    fx.prompts.answers = {Answer::Yes};
    fx.prompts.files = {path};
    fx.prompts.inputs = {"1", "32"};
    conv::su2Ascii(fx.hub);
    const QString out = fx.program("data.txt");
    QStringList lines = crlfLines(out);
    ASSERT_EQ(lines.size(), 64);
    for (const QString& line : lines) {
        ASSERT_EQ(line.count(','), 32);
        ASSERT_TRUE(line.endsWith(','));
        ASSERT_FALSE(line.contains(' '));
    }
    EXPECT_EQ(lines[7].split(',')[3], "1.00000000E+00");   // trace 4, sample 8
    EXPECT_EQ(lines[7].split(',')[0], "0.00000000E+00");

    // first 30, last 10: traces 10 to 30
    fx.prompts.answers = {Answer::Yes};
    fx.prompts.files = {path};
    fx.prompts.inputs = {"30", "10"};
    conv::su2Ascii(fx.hub);
    lines = crlfLines(out);
    ASSERT_EQ(lines.size(), 64);
    EXPECT_EQ(lines[0].count(','), 21);
    EXPECT_EQ(lines[19].split(',')[0], "1.00000000E+00");   // trace 10 has its spike at sample 20
    EXPECT_EQ(fx.hub.state().First_Trace, 10);
    EXPECT_EQ(fx.hub.state().Last_Trace, 30);
}

TEST(TextExports, OneFilePerTrace)
{
    Fixture fx;
    const QString path = copySample(kData, fx.program("x.SU"));
    fx.prompts.answers = {Answer::Ok};
    fx.prompts.files = {path};
    fx.prompts.inputs = {"5", "7"};
    conv::su2ascii2(fx.hub);
    EXPECT_EQ(fx.prompts.asked.value(0),
              "message|" + kTitle + "| This module writes one file per channel in ASCII format of the current data  ");
    EXPECT_EQ(fx.prompts.asked.value(1).section('|', 0, 1), "open|Seismic Unix File selection");
    EXPECT_EQ(fx.prompts.asked.value(2), "input|" + kTitle + "|First channel to print|1");
    EXPECT_EQ(fx.prompts.asked.value(3), "input|" + kTitle + "|Last channel to print| 0");   // no tracf: 0 channels
    EXPECT_EQ(fx.prompts.messages().last(), "Conversion OK");
    EXPECT_EQ(fx.hub.state().Current_File, path);
    for (const char* name : {"x.01", "x.02", "x.03"}) {
        const QStringList lines = crlfLines(fx.program(name));
        ASSERT_EQ(lines.size(), 64) << name;
    }
    EXPECT_EQ(crlfLines(fx.program("x.01"))[9], "1.00000000E+00");   // trace 5, sample 10
    EXPECT_FALSE(QFileInfo::exists(fx.program("x.04")));

    // past 100 traces the names take three digits
    const QString many = fx.program("m.SU");
    ASSERT_TRUE(writeBytes(many, suFile(101, 1, 1000, [](qint64 k, TraceSpec& t) { t.samples[0] = float(k); })));
    fx.prompts.answers = {Answer::Ok};
    fx.prompts.files = {many};
    fx.prompts.inputs = {"1", "200"};
    conv::su2ascii2(fx.hub);
    EXPECT_EQ(crlfLines(fx.program("m.001")), QStringList{"1.00000000E+00"});
    EXPECT_EQ(crlfLines(fx.program("m.101")), QStringList{"1.01000000E+02"});
    EXPECT_FALSE(QFileInfo::exists(fx.program("m.01")));
}

TEST(TextExports, CutFilesAreNamedAndWriteNothing)
{
    Fixture fx;
    const QString path = fx.program("cut.SU");
    QByteArray bytes = suFile(4, 10, 500);
    bytes.chop(100);   // trace 4 counted but cut
    ASSERT_TRUE(writeBytes(path, bytes));
    fx.prompts.answers = {Answer::Yes};
    fx.prompts.files = {path};
    fx.prompts.inputs = {"1", "4"};
    conv::su2Ascii(fx.hub);
    EXPECT_TRUE(fx.prompts.messages().last().startsWith("Trace 4: " + path)) << fx.prompts.messages().last().toStdString();
    fx.prompts.answers = {Answer::Yes};
    fx.prompts.files = {path};
    fx.prompts.inputs = {"1", "4"};
    conv::Convert_2_X_Y_Z(fx.hub);
    EXPECT_TRUE(fx.prompts.messages().last().startsWith(path + ": trace 4")) << fx.prompts.messages().last().toStdString();
    EXPECT_EQ(QDir(fx.programDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cut.SU"});
}
