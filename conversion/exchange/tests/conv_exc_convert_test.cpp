// The Conversion window's mode table, input checks and module batches
// (SEG-D, SEG-Y and SU to SEG-Y) with the real modules on the sample files.

#include "ExchangeTestSupport.h"
#include "common/BatchScript.h"
#include "conversion/exchange/ConvertProcedures.h"
#include "conversion/exchange/ExchangeCommon.h"

#include <gtest/gtest.h>

using namespace exctest;
using conv::ConvertProcedures;
using conv::Outcome;

TEST(ConvertModes, CaptionsDialogsAndProposals)
{
    EXPECT_EQ(conv::convertCaption("KGSI2SU"), " Conversion KGS Integers to SU ");
    EXPECT_EQ(conv::convertCaption("KGS2SU"), " Conversion KGS-FPT to SU");
    EXPECT_EQ(conv::convertCaption("SU2KGS"), " Conversion SU to KGS_FPT");
    EXPECT_EQ(conv::convertCaption("SEGD2SU"), " Conversion SEG-D to SU ");
    EXPECT_EQ(conv::convertCaption("SEGY2SU"), " Conversion SEG-Y to SU");
    EXPECT_EQ(conv::convertCaption("SU2SEGY"), " Conversion SU to SEG-Y");
    EXPECT_EQ(conv::convertCaption("kgsi2su"), "");

    const auto kgsi = conv::inputChoiceFor("KGSI2SU");
    ASSERT_TRUE(kgsi);
    EXPECT_EQ(kgsi->title, "KGS Integer File selection");
    EXPECT_EQ(kgsi->filter, "KGS File |*.EVD|All files|*.*");
    EXPECT_EQ(kgsi->preset, "*.EVD");
    EXPECT_EQ(conv::proposedOutput("D:/data/LINE1.EVD", kgsi->cut, kgsi->extension), "D:/data/LINE1.SU");
    const auto su2kgs = conv::inputChoiceFor("SU2KGS");
    EXPECT_EQ(conv::proposedOutput("D:/data/line1.su", su2kgs->cut, su2kgs->extension), "D:/data/line1.DAT");
    const auto su2segy = conv::inputChoiceFor("SU2SEGY");
    EXPECT_EQ(conv::proposedOutput("/d/line1.su", su2segy->cut, su2segy->extension), "/d/line1.SGY");
    // The cut counts characters, not the extension.
    EXPECT_EQ(conv::proposedOutput("/d/a.segy", 3, "SU"), "/d/a.sSU");
    EXPECT_EQ(conv::inputChoiceFor("SEGD2SU")->title, "SEG-D File selection");
    EXPECT_FALSE(conv::inputChoiceFor("OTHER"));
}

TEST(ConvertChecks, MessagesInOrder)
{
    Rig r;
    ConvertProcedures p(r.hub);
    const QString in = r.work("in.EVD");
    ASSERT_TRUE(writeBytes(in, QByteArray(600, '\0')));
    const QString empty = r.work("empty.EVD");
    ASSERT_TRUE(writeBytes(empty, QByteArray()));
    ASSERT_TRUE(QDir().mkpath(r.work("sub")));
    const std::pair<std::pair<QString, QString>, QString> cases[] = {
        {{"", r.work("o.SU")}, "File name missing"},
        {{r.work("none.EVD"), r.work("o.SU")}, "Input file " + r.work("none.EVD") + " does not exist !"},
        {{r.work("sub"), r.work("o.SU")}, "Input file " + r.work("sub") + " does not exist !"},
        {{empty, r.work("o.SU")}, "Input file " + empty + " is empty !"},
        {{r.work("*.EVD"), r.work("o.SU")}, "Input file " + r.work("*.EVD") + " is empty !"},
        {{in, in}, "Same Input / Output"},
        {{in, r.work("sub/../in.EVD")}, "Same Input / Output"},
        {{in, " "}, "Output file name missing"},
        {{in, r.work("*.SU")}, "Output file " + r.work("*.SU") + " is not a valid file name !"},
    };
    for (const auto& [paths, text] : cases) {
        r.prompts.asked.clear();
        EXPECT_FALSE(p.inputChecks(paths.first, paths.second));
        EXPECT_EQ(r.prompts.asked, QStringList{"message|Varnel|" + text});
        EXPECT_EQ(r.hub.state().Input_File, paths.first);
        EXPECT_EQ(r.hub.state().Output_File, paths.second);
    }
    // Every conversion begins with them and writes nothing when they fail.
    r.prompts.asked.clear();
    for (const QString& code : {"KGSI2SU", "KGS2SU", "SU2KGS", "SEGD2SU", "SEGY2SU", "SU2SEGY"})
        EXPECT_EQ(p.run(code, in, in, true), Outcome::Stopped);
    EXPECT_EQ(r.prompts.asked, QStringList(6, "message|Varnel|Same Input / Output"));
    EXPECT_EQ(p.run("OTHER", in, r.work("o.SU"), true), Outcome::Stopped);
    EXPECT_EQ(r.prompts.asked.size(), 6);
    EXPECT_TRUE(r.strayFiles(r.workDir.path(), {"in.EVD", "empty.EVD"}).isEmpty());
}

TEST(ConvertBatches, SegyToSuInEitherByteOrder)
{
    Rig r;
    ConvertProcedures p(r.hub);
    r.hub.state().Work_Folder = r.workDir.path() + "/";
    const QString in = r.copy(seisunix("demos/Shaping/segy/data.sgy"), "data.sgy");
    const QString out = r.work("data.SU");
    ASSERT_EQ(p.Convert_SEGY_2_SU(in, out, false), Outcome::Done) << r.prompts.messages().join('\n').toStdString();
    EXPECT_EQ(r.prompts.messages(), QStringList{out + " Conversion OK"});
    // The same samples as the Seismic Unix SU file of the demo (which is big-endian).
    const QByteArray su = bytesOf(out);
    const QByteArray reference = bytesOf(seisunix("demos/Shaping/data.su"));
    ASSERT_EQ(su.size(), reference.size());
    for (int i = 0; i < 10; ++i)
        for (int k = 0; k < 201; ++k) {
            const qint64 at = i * 1044 + 240 + 4 * k;
            const QByteArray be = reference.mid(at, 4);
            QByteArray le(4, '\0');
            for (int j = 0; j < 4; ++j)
                le[j] = be[3 - j];
            ASSERT_EQ(su.mid(at, 4), le) << "trace " << i + 1 << " sample " << k + 1;
        }
    const QString script = QString::fromUtf8(bytesOf(r.work("convert.sh")));
    EXPECT_TRUE(script.contains("'" + r.programDir.path() + "/segyread' tape=" + in + " endian=0 ||")) << script.toStdString();
    EXPECT_TRUE(QFile::exists(r.work("header")));   // segyread ran in the script's folder

    // "Little Endian" on this big-endian file: segyread refuses the sample code; the old output stays.
    ASSERT_TRUE(writeBytes(out, "earlier"));
    EXPECT_EQ(p.Convert_SEGY_2_SU(in, out, true), Outcome::Stopped);
    EXPECT_EQ(bytesOf(out), "earlier");
    EXPECT_TRUE(r.prompts.messages().back().startsWith("SEGYREAD error\n" + r.work("convert.sh")));
    EXPECT_TRUE(r.prompts.messages().back().contains("sample format 256"));
    EXPECT_TRUE(r.strayFiles(r.workDir.path(), {"data.sgy", "data.SU", "convert.sh", "header", "binary"}).isEmpty());
}

TEST(ConvertBatches, SegdToSu)
{
    Rig r;
    ConvertProcedures p(r.hub);
    const QString in = r.copy(seisunix("demos/Reading_Data/Segdread/3stomp_test.segd"), "shot12.SGD");
    const QString out = r.work("shot12.SU");
    ASSERT_EQ(p.Convert_SEGD_2_SU(in, out), Outcome::Done) << r.prompts.messages().join('\n').toStdString();
    const auto sampling = suite::readSuSampling(out);
    ASSERT_TRUE(sampling);
    EXPECT_EQ(sampling->traceCount, 6);
    EXPECT_EQ(sampling->fileSize % (240 + 4 * sampling->ns), 0);
    // Work_Folder empty: convert.sh lies in the program folder.
    EXPECT_TRUE(bytesOf(r.program("convert.sh")).contains("/segdread' tape=" + in.toUtf8() + " >"));

    // A file that is not SEG-D: "SEGDREAD error" with the module's message, no output.
    const QString bad = r.copy(seisunix("su/tutorial/data.su"), "bad.SGD");
    EXPECT_EQ(p.Convert_SEGD_2_SU(bad, r.work("bad.SU")), Outcome::Stopped);
    EXPECT_FALSE(QFile::exists(r.work("bad.SU")));
    EXPECT_TRUE(r.prompts.messages().back().startsWith("SEGDREAD error\n"));
}

TEST(ConvertBatches, SuToSegyReadsBackByteForByte)
{
    Rig r;
    ConvertProcedures p(r.hub);
    const QString in = r.copy(seisunix("su/tutorial/data.su"), "line4.su");
    const QString out = r.work("line4.SGY");
    ASSERT_EQ(p.Convert_SU_2_SEGY(in, out), Outcome::Closed) << r.prompts.messages().join('\n').toStdString();
    // The batch text first, then the result box.
    const QStringList shownTexts = r.prompts.messages().filter("segyhdrs");
    ASSERT_EQ(shownTexts.size(), 1);
    const QString shown = shownTexts[0];
    EXPECT_EQ(shown.split("\r\n").size(), 2);
    EXPECT_TRUE(shown.contains("/segyhdrs' ns=64 dt=4000 bfile=binary hfile=header format=5 <" + in)) << shown.toStdString();
    EXPECT_TRUE(shown.contains("cat -- " + r.programDir.path() + "/header " + r.programDir.path() + "/binary " + in
                               + " >" + out));
    EXPECT_EQ(r.prompts.asked.back(), "timed|Harrowmere File converter|Conversion OK|3000");
    EXPECT_EQ(r.hub.state().SU_ns, 64);
    EXPECT_EQ(r.hub.state().SU_ntr, 32);

    const QByteArray segy = bytesOf(out);
    ASSERT_EQ(segy.size(), 3600 + 15872);
    EXPECT_EQ(segy.mid(3200 + 24, 2), QByteArray::fromHex("0500"));   // sample code 5, little-endian

    // Read back with segyread endian=1: the input, byte for byte.
    suite::BatchScript back;
    back.module(suite::ModuleCall("segyread").folder(r.programDir.path())
                    .param("tape", out).param("endian", 1).output(r.work("back.su")));
    const auto result = conv::runScript(r.hub, back, r.work("back.sh"), r.workDir.path());
    ASSERT_TRUE(result.ok()) << result.describe().toStdString();
    EXPECT_EQ(bytesOf(r.work("back.su")), bytesOf(in));
}
