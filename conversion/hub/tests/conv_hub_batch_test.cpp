// Run_Batch, its normalised text, Find_SU_Folder and the Bison-2 front end's
// convert.sh, with real scripts run by /bin/sh.

#include "ConvHubTestSupport.h"
#include "common/BatchScript.h"
#include "common/IniFile.h"
#include "conversion/hub/RunBatch.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace convtest;

TEST(NormalizeBatch, ModuleNamesAndSqueezes)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"P/BIN/SUWIND < In.su > Out.su key= tracf", "P/BIN/suwind <In.su >Out.su key =tracf"},
        {"C:\\PROG\\BIN\\SUWIND <In.su >Out.su KEY=tracf MIN=1 MAX=1",
         "C:\\PROG\\BIN\\suwind <In.su >Out.su KEY=tracf MIN=1 MAX=1"},
        {"suwind < in.su > out.su", "suwind <in.su >out.su"},
        {"SUWIND   key=x", "suwind  key=x"},                      // three blanks become two
        {"SUWIND <A.su | SUSHW key=Tracl |SUGAIN >B.su", "suwind <A.su | sushw key=Tracl |sugain >B.su"},
        {"cp 'My  Data/X.su' \"Y  Z.su\"  out", "cp 'My  Data/X.su' \"Y  Z.su\" out"},   // quoted words kept
        {"'P/BIN/SUWIND' key=x", "'P/BIN/SUWIND' key=x"},             // a quoted module name is left
        {"a \\ b / c", "a\\b / c"},                                    // backslashes only
        {"# don't  touch > this\r\nSUWIND  <x", "# don't  touch > this\nsuwind <x"},
        {"echo it\\'s  SUWIND", "echo it\\'s SUWIND"},                 // an escaped quote opens nothing
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(conv::normalizeBatchText(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(RunBatch, RunsTheNormalisedCopyAndKeepsTheGivenFile)
{
    Fixture fx;
    ASSERT_TRUE(QDir().mkpath(fx.program("my  data")));
    const QString in = fx.program("my  data/x.su"), out = fx.program("my  data/y.su");
    ASSERT_TRUE(writeBytes(in, "twelve bytes"));
    suite::BatchScript script;
    script.copy(in, out);
    script.pipeline({suite::ModuleCall::program("cat").input(in),
                     suite::ModuleCall::program("cat").output(fx.program("my  data/z.su"))});
    const QString given = fx.program("work.sh");
    ASSERT_TRUE(script.write(given));
    const QByteArray givenBytes = bytesOf(given);

    fx.hub.setBusy(true);   // the caller's hourglass
    const suite::BatchResult r = conv::Run_Batch(fx.hub, given, QString(), 1);
    EXPECT_TRUE(r.ok()) << r.describe().toStdString();
    EXPECT_EQ(r.script, fx.program("batch.sh"));
    EXPECT_EQ(bytesOf(out), "twelve bytes");
    EXPECT_EQ(bytesOf(fx.program("my  data/z.su")), "twelve bytes");
    EXPECT_EQ(bytesOf(given), givenBytes);
    EXPECT_EQ(QString::fromUtf8(bytesOf(fx.program("batch.sh"))), fx.hub.workspace().text());
    EXPECT_TRUE(fx.hub.workspace().text().contains("'" + in + "'"));
    EXPECT_FALSE(fx.hub.isBusy());   // the arrow afterwards
    EXPECT_TRUE(fx.prompts.asked.isEmpty());
}

TEST(RunBatch, FailuresAreReported)
{
    Fixture fx;
    const QString given = fx.program("fail.sh");
    ASSERT_TRUE(writeBytes(given, "echo the module said no >&2\r\nexit 3\r\n"));
    suite::BatchResult r = conv::Run_Batch(fx.hub, given, QString(), 0);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.exitCode, 3);
    ASSERT_EQ(fx.prompts.messages().size(), 1);
    EXPECT_TRUE(fx.prompts.messages()[0].contains(fx.program("batch.sh")));
    EXPECT_TRUE(fx.prompts.messages()[0].contains("the module said no"));

    r = conv::Run_Batch(fx.hub, fx.program("missing.sh"), QString(), 0);
    EXPECT_FALSE(r.started);
    ASSERT_EQ(fx.prompts.messages().size(), 2);
    EXPECT_TRUE(fx.prompts.messages()[1].contains(fx.program("missing.sh")));

    // a second run while one runs is refused
    ASSERT_TRUE(fx.hub.runner().startDirect("sleep", {"5"}));
    r = conv::Run_Batch(fx.hub, given, QString(), 0);
    EXPECT_FALSE(r.started);
    ASSERT_EQ(fx.prompts.messages().size(), 3);
    EXPECT_TRUE(fx.prompts.messages()[2].startsWith("A batch is still running"));
    fx.hub.runner().kill();
}

TEST(RunBatch, ParametersBecomeScriptArguments)
{
    Fixture fx;
    const QString given = fx.program("args.sh");
    ASSERT_TRUE(writeBytes(given, "printf '%s|' \"$@\" > args.txt\n"));
    EXPECT_TRUE(conv::Run_Batch(fx.hub, given, "one two", 2).ok());
    EXPECT_EQ(bytesOf(fx.program("args.txt")), "one|two|");
}

TEST(FindSuFolder, ConfiguredFolderOrTheProgramFolder)
{
    Fixture fx;
    QString& folder = fx.hub.state().SU_Folder;
    conv::Find_SU_Folder(fx.hub);                        // no INI, no C:\corvane\segyread
    EXPECT_EQ(folder, fx.programDir.path() + "/");
    EXPECT_FALSE(QFile::exists(fx.settings("Corvane32.INI")));

    const QString su = fx.settings("su");
    ASSERT_TRUE(QDir().mkpath(su));
    ASSERT_TRUE(writeBytes(su + "/SEGYREAD.EXE", "x"));
    QString windowsForm = su + "/";
    windowsForm.replace('/', '\\');
    ASSERT_TRUE(suite::IniFile(fx.settings("corvane32.ini")).writeString("CORVANE", "Directory1", windowsForm));
    conv::Find_SU_Folder(fx.hub);
    EXPECT_EQ(folder, su + "/");

    ASSERT_TRUE(suite::IniFile(fx.settings("corvane32.ini")).writeString("CORVANE", "Directory1", su));
    conv::Find_SU_Folder(fx.hub);                        // no closing '/': ".../susegyread" is not there
    EXPECT_EQ(folder, fx.programDir.path() + "/");
}

TEST(RunQuellmar, ConvertShOnPathsWithBlanks)
{
    Fixture fx;
    ASSERT_TRUE(writeScript(fx.program("quellmar"), "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\ncat\n"));
    ASSERT_TRUE(QDir().mkpath(fx.program("field data")));
    const QString record = fx.program("field data/rec 1.b2"), output = fx.program("field data/rec 1.su");
    ASSERT_TRUE(writeBytes(record, "bison-2 record"));
    for (const QString& moduleFolder : {QString(), fx.programDir.path() + "/"}) {
        fx.hub.state().SU_Folder = moduleFolder;
        const suite::BatchResult r = conv::Run_Quellmar(fx.hub, record, output, true);
        ASSERT_TRUE(r.ok()) << r.describe().toStdString();
        EXPECT_EQ(r.script, fx.program("convert.sh"));
        EXPECT_EQ(bytesOf(fx.program("args.txt")), "swap\n");
        EXPECT_EQ(bytesOf(output), "bison-2 record");
    }
    EXPECT_TRUE(conv::Run_Quellmar(fx.hub, record, output, false).ok());
    EXPECT_EQ(bytesOf(fx.program("args.txt")), "\n");
}
