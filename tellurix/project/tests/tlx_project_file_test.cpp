// The project file's records and the names derived from a project: the
// number form of the distance, whole-line reading (commas, quotes, blanks,
// backslashes, truncated files) and the proposal, backup and copy names.

#include "tellurix/project/ProjectFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tlx;

namespace {

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ProjectFile, DistanceRecordHasThePrintFormOfANumber)
{
    const struct { double v; const char* text; } cases[] = {
        {50, " 50 "}, {12.5, " 12.5 "}, {-3, "-3 "}, {0.5, " .5 "}, {-0.25, "-.25 "}, {0, " 0 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(distanceRecord(c.v), QString::fromLatin1(c.text)) << c.v;
}

TEST(ProjectFile, WritesFiveCrLfRecordsAndReadsThemBack)
{
    QTemporaryDir dir;
    Program_State s;
    s.TLX_File = dir.filePath(QStringLiteral("rec.TLX"));
    s.Raw_SU_File = QStringLiteral("/data/line 1, shot A/rec.su");   // a comma in a folder name
    s.P_SU_File = QStringLiteral("/data/rec_P.su");
    s.S_SU_File = QStringLiteral("/data/rec_S1.su");
    s.Shot_Grid_File = QStringLiteral("/data/rec.CSV");
    s.Well_Distance = 12.5;
    ASSERT_TRUE(Write_Project_File(s));
    EXPECT_EQ(readAll(s.TLX_File),
              QByteArray("/data/line 1, shot A/rec.su\r\n/data/rec_P.su\r\n/data/rec_S1.su\r\n"
                         "/data/rec.CSV\r\n 12.5 \r\n"));
    const auto r = readProjectRecords(s.TLX_File);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->field, s.Raw_SU_File);
    EXPECT_EQ(r->p, s.P_SU_File);
    EXPECT_EQ(r->s, s.S_SU_File);
    EXPECT_EQ(r->shotGrid, s.Shot_Grid_File);
    EXPECT_EQ(r->distance, 12.5);
}

TEST(ProjectFile, ReadsRecordsWrittenByOtherHands)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.tlx"));
    // LF ends, blanks around records, a quoted path, Windows separators, a negative distance.
    writeAll(path, QByteArray("  C:\\Data\\rec.su  \n\"C:\\Data\\a,b_P.su\"\nC:\\Data\\rec_S.su\n"
                              "C:\\Data\\rec.CSV\n-3 \n"));
    auto r = readProjectRecords(path);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->field, QStringLiteral("C:/Data/rec.su"));
    EXPECT_EQ(r->p, QStringLiteral("C:/Data/a,b_P.su"));
    EXPECT_EQ(r->distance, -3.0);

    // A truncated file gives the records it holds; the rest stay unread.
    writeAll(path, QByteArray("/d/rec.su\r\n/d/rec_P.su\r\n"));
    r = readProjectRecords(path);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->p, QStringLiteral("/d/rec_P.su"));
    EXPECT_FALSE(r->s.has_value());
    EXPECT_FALSE(r->distance.has_value());

    // A distance that is not a number reads by the reading rule; the text is kept.
    writeAll(path, QByteArray("a\r\nb\r\nc\r\nd\r\n 25 m\r\n"));
    r = readProjectRecords(path);
    EXPECT_EQ(r->distance, 25.0);
    EXPECT_EQ(r->distanceText, QStringLiteral("25 m"));

    EXPECT_FALSE(readProjectRecords(dir.filePath(QStringLiteral("missing.TLX"))).has_value());
}

// Records without a folder name files beside the project file, wherever it
// lies; full paths and drive paths stay as written.
TEST(ProjectFile, RelativeRecordsNameFilesBesideTheProject)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("survey.tlx"));
    writeAll(path, QByteArray("rec.su\r\nsub/rec_P.su\r\n/d/rec_S.su\r\nC:\\Data\\rec.CSV\r\n 5 \r\n"));
    const auto r = readProjectRecords(path);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->field, dir.filePath(QStringLiteral("rec.su")));
    EXPECT_EQ(r->p, dir.filePath(QStringLiteral("sub/rec_P.su")));
    EXPECT_EQ(r->s, QStringLiteral("/d/rec_S.su"));
    EXPECT_EQ(r->shotGrid, QStringLiteral("C:/Data/rec.CSV"));
    EXPECT_EQ(r->distance, 5.0);
}

TEST(ProjectFile, DerivedNamesChangeOnlyTheFileName)
{
    EXPECT_EQ(proposedProjectPath(QStringLiteral("/Data/rec.su"), QString()), QStringLiteral("/Data/rec.TLX"));
    EXPECT_EQ(proposedProjectPath(QString(), QStringLiteral("/x/cur.TLX")), QStringLiteral("/x/cur.TLX"));
    EXPECT_EQ(withTlxExtension(QStringLiteral("/Data/rec.tlx")), QStringLiteral("/Data/rec.tlx"));
    EXPECT_EQ(withTlxExtension(QStringLiteral("/Data/rec.tlx.bak")), QStringLiteral("/Data/rec.tlx.bak.TLX"));
    EXPECT_EQ(withTlxExtension(QStringLiteral("/Data/rec.TLX")), QStringLiteral("/Data/rec.TLX"));
    EXPECT_EQ(withTlxExtension(QStringLiteral("/Data/rec")), QStringLiteral("/Data/rec.TLX"));
    EXPECT_EQ(defaultShotGridPath(QStringLiteral("/Data/rec.TLX")), QStringLiteral("/Data/rec.CSV"));
    EXPECT_EQ(overwriteBackupPath(QStringLiteral("/Data/rec.TLX")), QStringLiteral("/Data/rec.BAK"));
    EXPECT_EQ(layerGridPathForProject(QStringLiteral("/nowhere/rec.TLX"), QString()),
              QStringLiteral("/nowhere/rec_Data.CSV"));
    EXPECT_EQ(layerGridPathForProject(QStringLiteral("abc"), QStringLiteral("kept.csv")), QStringLiteral("kept.csv"));
    EXPECT_EQ(safetyCopyPath(QStringLiteral("/Survey/Data/Rec.TLX")), QStringLiteral("/Survey/Data/rec_back.tlx"));
    EXPECT_EQ(safetyCopyPath(QStringLiteral("/S/My.Tlx.tlx")), QStringLiteral("/S/my_back.tlx_back.tlx"));
    EXPECT_EQ(safetyCopyPath(QStringLiteral("/S/rec.txt")), QStringLiteral("/S/rec.txt_back.tlx"));
    EXPECT_EQ(folderWithSlash(QStringLiteral("/Survey/Data/Rec.TLX")), QStringLiteral("/Survey/Data/"));
    EXPECT_EQ(folderWithSlash(QStringLiteral("Rec.TLX")), QString());
}
