// Opening an SU file: the scan of channel numbers, the name checks, refused
// and damaged files, the real sample files.
#include "common/Prompts.h"
#include "glissor/tests/GlissorFixtures.h"
#include "glissor/viewer/SuOpening.h"
#include "glissor/viewer/TraceFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace gls;
using namespace gls_test;
using suite::Answer;
using suite::ScriptedPrompts;

namespace {
QString msg(const QString& text, const QString& title = kViewerTitle)
{
    return QStringLiteral("message|") + title + QLatin1Char('|') + text;
}
} // namespace

TEST(GlissorScan, ChannelNumbersAndWholeFileRecords)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        std::vector<Trace> traces;
        qint64 channels, perRecord;
    };
    std::vector<Trace> zero = records(1, 10, 8);
    for (Trace& t : zero)
        t.int32s = {{8, 1}, {12, 0}};
    std::vector<Trace> summed = records(3, 24, 8);
    summed[0].int16s = {{32, 5}};   // nhs
    const std::vector<Case> cases = {
        {"tracf 1..24, 1..", records(4, 24, 8), 24, 24},
        {"tracf 0", zero, 0, 10},
        {"nhs", summed, 0, 72},
        {"one record", records(1, 12, 8), 12, 12},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("scan.su"));
        ASSERT_TRUE(writeBytes(path, suBytes(c.traces, 1000)));
        const SuScan sc = scanSuFile(path);
        ASSERT_TRUE(sc.ok) << c.what;
        EXPECT_EQ(sc.traceCount, qint64(c.traces.size())) << c.what;
        EXPECT_EQ(sc.channels, c.channels) << c.what;
        EXPECT_EQ(sc.tracesPerRecord, c.perRecord) << c.what;
        EXPECT_FALSE(sc.cut) << c.what;
    }
}

// A file of 96-trace records: the scan reads the first header and one
// channel word of traces 1 to 97, nothing else.
TEST(GlissorScan, ReadsHeaderWordsOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.su"));
    ASSERT_TRUE(writeBytes(path, suBytes(records(20, 96, 500), 250)));
    const SuScan sc = scanSuFile(path);
    ASSERT_TRUE(sc.ok);
    EXPECT_EQ(sc.tracesPerRecord, 96);
    EXPECT_EQ(sc.bytesRead, 240 + 97 * 4);
}

TEST(GlissorOpen, OpensTheFirstRecordAndWarnsOnceForAMissingFldr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Line1.SU"));
    ASSERT_TRUE(writeBytes(path, suBytes(records(3, 24, 100, 0), 1000)));
    Viewer_State st;
    ScriptedPrompts p;
    p.files = {path};
    SuOpening open(st, p);
    ASSERT_TRUE(open.Open_SU_File());
    EXPECT_EQ(p.asked, QStringList({QStringLiteral("open|File selection|"),
                                    msg(QStringLiteral("You must verify the Field Record Number (FLDR), "
                                                       "this value is missing."))}));
    EXPECT_EQ(st.SU_Path, path);   // the case is kept
    EXPECT_EQ(st.Start_Folder, dir.path() + QLatin1Char('/'));
    EXPECT_EQ(st.Trace_Count, 72);
    EXPECT_EQ(st.Traces_Per_Record, 24);
    EXPECT_EQ(st.Samples_Per_Trace, 100);
    EXPECT_EQ(st.Window_First_Trace, 1);
    EXPECT_EQ(st.Window_Last_Trace, 24);
}

// Every refusal leaves the state as it was.
TEST(GlissorOpen, RefusedOpensChangeNothing)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.su"));
    ASSERT_TRUE(writeBytes(empty, QByteArray()));
    const QString sgy = dir.filePath(QStringLiteral("x.sgy"));
    ASSERT_TRUE(writeBytes(sgy, suBytes(records(1, 2, 10), 1000)));
    const QString noSamples = dir.filePath(QStringLiteral("ns0.su"));
    ASSERT_TRUE(writeBytes(noSamples, QByteArray(480, '\0')));
    const QString bigEndian = sourceFile("testdata/equinor__segyio/test-data/small.su");
    // Read little-endian it is 164 traces of ns 16 and a cut one: named
    // big-endian, not shown as a cut file.
    const QString r329 = sourceFile("testdata/JohnWStockwellJr__SeisUnix/src/Maketars/Third_Party/seg2segy/329.su");
    struct Case {
        std::optional<QString> chosen;
        QString expected;   // the last message, empty: none
    };
    const std::vector<Case> cases = {
        {std::nullopt, QString()},
        {sgy, msg(QStringLiteral("Extension must be SU"), kProgramTitle)},
        {dir.filePath(QStringLiteral("missing.su")),
         msg(QStringLiteral(" Input file ") + dir.filePath(QStringLiteral("missing.su")) + QStringLiteral(" does not exist !"),
             kProgramTitle)},
        {empty, msg(QStringLiteral("Input file ") + empty + QStringLiteral(" is empty !"), kProgramTitle)},
        {noSamples, msg(QStringLiteral("Input file ") + noSamples
                        + QStringLiteral(" cannot be shown: its first trace gives ns = 0, no samples."))},
        {bigEndian, msg(QStringLiteral("Input file ") + bigEndian
                        + QStringLiteral(" cannot be shown: its first trace gives ns = 12800, more than its 11000 "
                                         "bytes hold. The file seems to be big-endian (ns = 50 read the other way "
                                         "round); SU files are read little-endian here and are not swapped."))},
        {r329, msg(QStringLiteral("Input file ") + r329
                   + QStringLiteral(" cannot be shown: its first trace gives ns = 16, which leaves a cut last "
                                    "trace. The file seems to be big-endian (ns = 4096 read the other way "
                                    "round); SU files are read little-endian here and are not swapped."))},
    };
    for (const Case& c : cases) {
        Viewer_State st;
        st.SU_Path = QStringLiteral("/before/A.su");
        st.Start_Folder = QStringLiteral("/before/");
        st.Trace_Count = 7;
        ScriptedPrompts p;
        p.files = {c.chosen};
        SuOpening open(st, p);
        EXPECT_FALSE(open.Open_SU_File());
        EXPECT_EQ(st.SU_Path, QStringLiteral("/before/A.su"));
        EXPECT_EQ(st.Start_Folder, QStringLiteral("/before/"));
        EXPECT_EQ(st.Trace_Count, 7);
        EXPECT_EQ(p.asked.size() > 1 ? p.asked.last() : QString(), c.expected);
    }
    EXPECT_TRUE(QFileInfo::exists(empty));   // reported, not deleted
}

TEST(GlissorOpen, BlankInTheFileNameIsRemovedOnlyOnYesAndNeverOverAFile)
{
    QTemporaryDir dir;
    const QByteArray bytes = suBytes(records(1, 4, 10), 1000);
    const QString blank = dir.filePath(QStringLiteral("LINE 1.su"));
    const QString fixed = dir.filePath(QStringLiteral("LINE1.su"));
    const QString question = blank + QStringLiteral(" file name contains a space, correct it ? (FOR DIRECTORY DO "
                                                    "NOT CORRECT HERE ! ) ");
    {   // No: the name stays
        ASSERT_TRUE(writeBytes(blank, bytes));
        ScriptedPrompts p;
        p.answers = {Answer::No};
        QString path = blank;
        Check_File_Name(path, QStringLiteral("SU"), p);
        EXPECT_EQ(path, blank);
        EXPECT_EQ(p.asked, QStringList{msg(question)});
    }
    {   // the name without blank exists: reported, kept
        ASSERT_TRUE(writeBytes(fixed, "other"));
        ScriptedPrompts p;
        p.answers = {Answer::Yes};
        QString path = blank;
        Check_File_Name(path, QStringLiteral("SU"), p);
        EXPECT_EQ(path, blank);
        EXPECT_EQ(p.asked.last(), msg(fixed + QStringLiteral(" already exists: LINE 1.su keeps its name")));
        QFile f(fixed);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("other"));
        QFile::remove(fixed);
    }
    {   // Yes: renamed
        ScriptedPrompts p;
        p.answers = {Answer::Yes};
        QString path = blank;
        Check_File_Name(path, QStringLiteral("SU"), p);
        EXPECT_EQ(path, fixed);
        EXPECT_TRUE(QFileInfo::exists(fixed));
        EXPECT_FALSE(QFileInfo::exists(blank));
    }
    {   // a blank in the folder only: no question, but the folder message of the open
        QDir(dir.path()).mkdir(QStringLiteral("my data"));
        const QString inFolder = dir.filePath(QStringLiteral("my data/A.su"));
        ASSERT_TRUE(writeBytes(inFolder, bytes));
        Viewer_State st;
        ScriptedPrompts p;
        SuOpening open(st, p);
        ASSERT_TRUE(open.openPath(inFolder));
        EXPECT_EQ(p.asked.first(),
                  msg(dir.filePath(QStringLiteral("my data/"))
                      + QStringLiteral(" path name contain a space, RASK module cannot work properly, you must "
                                       "correct it using WINDOWS tools ")));
    }
}

TEST(GlissorOpen, ReplaceAllStartsAgainOneCharacterAfterTheMatch)
{
    const std::vector<std::tuple<QString, QString, QString, QString>> cases = {
        {"////", "//", "/", "//"},         // matches at 0 and 1, then the text is too short
        {"a//b///c", "//", "/", "a/b//c"},
        {"LINE 1 .su", " ", "", "LINE1.su"},
        {"aaa", "a", "aa", "aaaaaa"},      // a replacement holding the text ends all the same
    };
    for (const auto& [text, find, repl, expected] : cases) {
        QString t = text;
        Replace_All(t, find, repl);
        EXPECT_EQ(t, expected) << text.toStdString();
    }
}

TEST(GlissorOpen, CutFileIsWarnedOnceAndItsCutTraceReadsFlat)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.su"));
    QByteArray bytes = suBytes(records(1, 3, 100), 1000);
    bytes.chop(100);   // 2.75 traces: three, the last one cut
    ASSERT_TRUE(writeBytes(path, bytes));
    Viewer_State st;
    ScriptedPrompts p;
    SuOpening open(st, p);
    ASSERT_TRUE(open.openPath(path));
    EXPECT_EQ(st.Trace_Count, 3);
    EXPECT_EQ(p.messages().filter(QStringLiteral("is cut")).size(), 1);
    EXPECT_EQ(p.messages().filter(QStringLiteral("its last trace, trace 3, is cut short")).size(), 1);
    TraceFile f;
    ASSERT_TRUE(f.open(path, 100, 3));
    std::vector<float> s;
    EXPECT_TRUE(f.samples(2, s));
    EXPECT_NE(s[5], 0.0f);
    EXPECT_FALSE(f.samples(3, s));
    EXPECT_EQ(std::count(s.begin(), s.end(), 0.0f), 100);
    EXPECT_FALSE(f.samples(4, s));   // outside the file
    EXPECT_FALSE(f.samples(0, s));
}

TEST(GlissorOpen, RealSampleFiles)
{
    {   // no channel numbers, no FLDR: warned, shown as one record of 32 traces
        Viewer_State st;
        ScriptedPrompts p;
        SuOpening open(st, p);
        ASSERT_TRUE(open.openPath(sourceFile("testdata/JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su")));
        EXPECT_EQ(p.messages(), QStringList{QStringLiteral("You must verify the Field Record Number (FLDR), this "
                                                           "value is missing.")});
        EXPECT_EQ(st.Trace_Count, 32);
        EXPECT_EQ(st.Traces_Per_Record, 32);
        EXPECT_EQ(st.Samples_Per_Trace, 64);
    }
    {
        Viewer_State st;
        ScriptedPrompts p;
        SuOpening open(st, p);
        ASSERT_TRUE(open.openPath(sourceFile("testdata/equinor__segyio/test-data/small-lsb.su")));
        EXPECT_EQ(st.Trace_Count, 25);
        EXPECT_EQ(st.Samples_Per_Trace, 50);
    }
}

TEST(GlissorOpen, StartFolderFromTheCommandLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("A.su"));
    ASSERT_TRUE(writeBytes(path, "x"));
    QString folder = QStringLiteral("keep/");
    Recherche_Repertoire(dir.filePath(QStringLiteral("none.su")), folder);
    EXPECT_EQ(folder, QStringLiteral("keep/"));
    Recherche_Repertoire(QString(), folder);
    EXPECT_EQ(folder, QStringLiteral("keep/"));
    Recherche_Repertoire(path, folder);
    EXPECT_EQ(folder, dir.path() + QLatin1Char('/'));
}
