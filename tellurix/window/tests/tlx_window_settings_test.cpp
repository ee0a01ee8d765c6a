// Settings file of the main program without a window: the reading of space,
// defaults of a missing file, the data key written alone, and writing into a
// file that others share.

#include "common/IniFile.h"
#include "common/ProgramStarter.h"
#include "tellurix/project/Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("TELLURIX_CONFIG_DIR", dir_.path().toUtf8());
        suite::setProgramFolder(QStringLiteral("/opt/tlx"));
    }
    void TearDown() override { suite::setProgramFolder(QString()); }

    QString ini() const { return dir_.filePath(QStringLiteral("Tellurix.INI")); }
    void write(const QByteArray& bytes)
    {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read() const
    {
        QFile f(ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

TEST_F(Settings, SpacingReadingRule)
{
    const struct { const char* text; int expected; } cases[] = {
        {"25", 25}, {" 12.6", 13}, {"12.5", 12}, {"13.5", 14}, {"wide", 0}, {"", 0},
        {"40ms", 40}, {"-7", -7}, {"99999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tlx::Spacing_From_Text(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST_F(Settings, MissingFileGivesDefaultsAndFallbacksFillEmptyUnits)
{
    tlx::Program_State s;
    tlx::Load_Settings(s);
    EXPECT_EQ(s.Recent_Files[0], QStringLiteral("/opt/tlx/data/demo1.tlx"));
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(s.Recent_Files[i].isEmpty());
    EXPECT_TRUE(s.Data_Folder.isEmpty());
    EXPECT_EQ(s.Time_Line_Spacing, 25);
    EXPECT_EQ(s.Velocity_Unit, QStringLiteral(" m/s"));
    EXPECT_EQ(s.Depth_Unit, QStringLiteral("  m."));

    write("[TELLURIX]\r\nUNIT=\r\nunit2=\r\nSpace=0\r\n");   // names found in any case
    tlx::Load_Settings(s);
    tlx::Apply_Settings_Fallbacks(s);
    EXPECT_EQ(s.Time_Line_Spacing, 25);
    EXPECT_EQ(s.Velocity_Unit, QStringLiteral("  m/s"));
    EXPECT_EQ(s.Depth_Unit, QStringLiteral(" m. "));
}

TEST_F(Settings, SaveRewritesInPlaceAndKeepsOtherSections)
{
    write("[other]\r\nkey=a;b\r\n[tellurix]\r\nspace=30\r\nfiles1=C:\\old\\x.tlx\r\n");
    tlx::Program_State s;
    tlx::Load_Settings(s);
    EXPECT_EQ(s.Recent_Files[0], QStringLiteral("C:\\old\\x.tlx"));
    s.Recent_Files[0] = QStringLiteral("/data/a b,c;d.tlx");
    s.Time_Line_Spacing = -5;
    ASSERT_TRUE(tlx::Save_Settings(s));
    EXPECT_EQ(read(), QByteArray("[other]\r\nkey=a;b\r\n[tellurix]\r\nspace=-5\r\n"
                                 "files1=/data/a b,c;d.tlx\r\nfiles2=\r\nfiles3=\r\nfiles4=\r\n"
                                 "files5=\r\ndata=\r\nUnit=\" m/s\"\r\nUnit2=\"  m.\"\r\n"));
    tlx::Program_State back;
    tlx::Load_Settings(back);
    EXPECT_EQ(back.Recent_Files[0], s.Recent_Files[0]);
    EXPECT_EQ(back.Time_Line_Spacing, -5);
}

// The unit labels keep their blanks from one run to the next: a value with
// blanks at either end (or one in quotes) is written in double quotes, which
// the reader removes; a file written without them reads as before.
TEST_F(Settings, ValuesKeepTheirBlanksThroughSaveAndLoad)
{
    const QString labels[][2] = {{" m/s", "  m."}, {"  m/s", " m. "}, {" f/s", "  feet"}};
    for (const auto& [velocity, depth] : labels) {
        tlx::Program_State s;
        s.Velocity_Unit = velocity;
        s.Depth_Unit = depth;
        s.Recent_Files[1] = QStringLiteral("\"quoted\"");
        s.Data_Folder = QStringLiteral("/data/ with blank /");
        ASSERT_TRUE(tlx::Save_Settings(s));
        tlx::Program_State back;
        tlx::Load_Settings(back);
        EXPECT_EQ(back.Velocity_Unit, velocity);
        EXPECT_EQ(back.Depth_Unit, depth);
        EXPECT_EQ(back.Recent_Files[1], s.Recent_Files[1]);
        EXPECT_EQ(back.Data_Folder, s.Data_Folder);
    }
    EXPECT_TRUE(read().contains("\r\nUnit2=\"  feet\"\r\n")) << read().constData();
    EXPECT_TRUE(read().contains("\r\ndata=/data/ with blank /\r\n")) << read().constData();

    write("[tellurix]\r\nUnit=  m/s\r\nUnit2=  m.\r\n");
    tlx::Program_State old;
    tlx::Load_Settings(old);
    EXPECT_EQ(old.Velocity_Unit, QStringLiteral("m/s"));
    EXPECT_EQ(old.Depth_Unit, QStringLiteral("m."));
}

TEST_F(Settings, DataFolderAloneTouchesNoOtherKey)
{
    write("[tellurix]\r\nspace=40\r\n");
    tlx::Program_State s;
    s.Data_Folder = QStringLiteral("/field/2024/");
    ASSERT_TRUE(tlx::Save_Data_Folder(s));
    EXPECT_EQ(read(), QByteArray("[tellurix]\r\nspace=40\r\ndata=/field/2024/\r\n"));
}

} // namespace
