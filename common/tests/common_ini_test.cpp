// INI files with the private-profile rules, and the settings folder.

#include "common/IniFile.h"
#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace suite;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const QByteArray kSample =
    "; settings of the suite\r\n"
    "[Tellurix]\r\n"
    "Data_Folder = /data/line 1\\shots\r\n"
    "List=1,2,3\r\n"
    "Semi=a;b\r\n"
    "Lead=   padded value   \r\n"
    "Quoted=\"hello, world\"\r\n"
    "Single='x'\r\n"
    "Twice=\"\"x\"\"\r\n"
    "Mixed=\"x'\r\n"
    ";Commented=1\r\n"
    "\r\n"
    "[Unknown Section]\r\n"
    "  ; indented comment\r\n"
    "Spaced Key = v = w\r\n"
    "\r\n"
    "[tellurix]\r\n"
    "List=second section is never read\r\n";

} // namespace

class IniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("Tellurix.INI");
        writeAll(path, kSample);
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(IniTest, ValuesReadBackExactly)
{
    IniFile ini(path);
    struct Case { const char* section; const char* key; const char* value; } cases[] = {
        {"Tellurix", "Data_Folder", "/data/line 1\\shots"},
        {"TELLURIX", "data_folder", "/data/line 1\\shots"},   // letter case ignored
        {"Tellurix", "List", "1,2,3"},                        // first match wins
        {"Tellurix", "Semi", "a;b"},
        {"Tellurix", "Lead", "padded value"},
        {"Tellurix", "Quoted", "hello, world"},
        {"Tellurix", "Single", "x"},
        {"Tellurix", "Twice", "\"x\""},                        // one pair only
        {"Tellurix", "Mixed", "\"x'"},                         // quotes must match
        {"unknown section", "spaced key", "v = w"},            // text after the first '='
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "DEF").toStdString(), c.value)
            << c.section << "/" << c.key;

    EXPECT_EQ(ini.readString("Tellurix", "Commented", "DEF"), "DEF");   // ';' at line start
    EXPECT_EQ(ini.readString("Tellurix", "Missing", "DEF"), "DEF");
    EXPECT_EQ(ini.readString("Nowhere", "List", "DEF"), "DEF");
    EXPECT_EQ(ini.readString("Tellurix", "Data_Folder", "", 5), "/data");  // length cap
    EXPECT_FALSE(ini.contains("Tellurix", "Commented"));
    EXPECT_TRUE(ini.contains("tellurix", "SEMI"));
    EXPECT_EQ(ini.sections(), (QStringList{"Tellurix", "Unknown Section"}));
    EXPECT_EQ(ini.keys("Unknown Section"), QStringList{"Spaced Key"});
}

TEST_F(IniTest, WritingOneKeyKeepsEverythingElse)
{
    IniFile ini(path);
    // a value with backslashes, commas, semicolons and inner blanks goes in verbatim
    ASSERT_TRUE(ini.writeString("TELLURIX", "list", "C:\\a\\b, c; d"));
    QByteArray expected = kSample;
    expected.replace("List=1,2,3\r\n", "List=C:\\a\\b, c; d\r\n");
    EXPECT_EQ(readAll(path).toStdString(), expected.toStdString());

    // a new key goes to the end of its section's keys
    ASSERT_TRUE(ini.writeString("unknown section", "New", "1"));
    expected.replace("Spaced Key = v = w\r\n", "Spaced Key = v = w\r\nNew=1\r\n");
    EXPECT_EQ(readAll(path).toStdString(), expected.toStdString());

    // a new section goes to the end of the file
    ASSERT_TRUE(ini.writeString("Added", "Key", "x"));
    expected += "[Added]\r\nKey=x\r\n";
    EXPECT_EQ(readAll(path).toStdString(), expected.toStdString());

    // the kept spelling and spacing of an existing key line
    ASSERT_TRUE(ini.writeString("Tellurix", "DATA_FOLDER", "/other"));
    expected.replace("Data_Folder = /data/line 1\\shots", "Data_Folder = /other");
    EXPECT_EQ(readAll(path).toStdString(), expected.toStdString());

    IniFile again(path);
    EXPECT_EQ(again.readString("tellurix", "list"), "C:\\a\\b, c; d");
    EXPECT_EQ(again.readString("Added", "key"), "x");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Tellurix.INI"});  // no temp left
}

TEST_F(IniTest, LineEndsAndEncodingAreKept)
{
    // LF file without a final line end
    const QString lf = dir.filePath("lf.ini");
    writeAll(lf, "[A]\nx=1\n\n[B]\ny=2");
    IniFile a(lf);
    ASSERT_TRUE(a.writeString("B", "z", "3"));
    ASSERT_TRUE(a.writeString("A", "x", "9"));
    EXPECT_EQ(readAll(lf), QByteArray("[A]\nx=9\n\n[B]\ny=2\nz=3\n"));

    // Windows-1252 file: read as such, written back in it
    const QString ansi = dir.filePath("ansi.ini");
    writeAll(ansi, "[S]\r\nName=caf\xe9\r\nEuro=\x80\r\n");
    IniFile b(ansi);
    EXPECT_EQ(b.readString("S", "Name"), QString::fromUtf8("café"));
    EXPECT_EQ(b.readString("S", "Euro"), QString::fromUtf8("€"));
    ASSERT_TRUE(b.writeString("S", "Name", QString::fromUtf8("thé")));
    EXPECT_EQ(readAll(ansi), QByteArray("[S]\r\nName=th\xe9\r\nEuro=\x80\r\n"));

    // A Windows-1252 file whose only byte that is not UTF-8 goes with the
    // written value: its other text would read back as UTF-8 ("\xC3\xA9" as
    // "\u00e9" instead of "\u00c3\u00a9"), so it becomes UTF-8, text unchanged.
    const QString mixed = dir.filePath("mixed.ini");
    writeAll(mixed, "[S]\r\nName=caf\xe9\r\nOdd=\xC3\xA9t\xC3\xA9\r\n");
    IniFile m(mixed);
    const QString odd = m.readString("S", "Odd");
    EXPECT_EQ(odd, QString::fromUtf8("\u00c3\u00a9t\u00c3\u00a9"));
    ASSERT_TRUE(m.writeString("S", "Name", "tea"));
    EXPECT_EQ(IniFile(mixed).readString("S", "Odd"), odd);
    EXPECT_EQ(IniFile(mixed).readString("S", "Name"), QStringLiteral("tea"));

    // UTF-8 with a byte-order mark
    const QString utf = dir.filePath("utf.ini");
    writeAll(utf, "\xEF\xBB\xBF[S]\r\nName=caf\xC3\xA9\r\n");
    IniFile c(utf);
    EXPECT_EQ(c.readString("s", "name"), QString::fromUtf8("café"));
    ASSERT_TRUE(c.writeString("S", "Other", "1"));
    EXPECT_EQ(readAll(utf), QByteArray("\xEF\xBB\xBF[S]\r\nName=caf\xC3\xA9\r\nOther=1\r\n"));
}

TEST_F(IniTest, NewFileAndRefusedWrites)
{
    const QString fresh = dir.filePath("new.ini");
    IniFile ini(fresh);
    EXPECT_EQ(ini.readString("A", "b", "none"), "none");
    ASSERT_TRUE(ini.writeString("A", "b", "1"));
    EXPECT_EQ(readAll(fresh), QByteArray("[A]\r\nb=1\r\n"));

    QString err;
    EXPECT_FALSE(ini.writeString("A", "b", "two\nlines", &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(ini.writeString("A", "k=v", "1"));
    EXPECT_FALSE(ini.writeString("A]", "k", "1"));
    EXPECT_EQ(readAll(fresh), QByteArray("[A]\r\nb=1\r\n"));

    // writes into a folder that does not exist fail and say so
    IniFile lost(dir.filePath("no/such/folder/x.ini"));
    EXPECT_FALSE(lost.writeString("A", "b", "1", &err));
    EXPECT_TRUE(err.contains("x.ini"));
}

TEST_F(IniTest, WriteKeepsEditsMadeByOthers)
{
    IniFile ini(path);
    QByteArray changed = kSample;
    changed.replace("Semi=a;b", "Semi=changed");
    writeAll(path, changed);
    ASSERT_TRUE(ini.writeString("Tellurix", "List", "4"));
    EXPECT_TRUE(readAll(path).contains("Semi=changed\r\n"));
    EXPECT_EQ(ini.readString("Tellurix", "Semi"), "changed");
}

TEST(SettingsFolder, FromEnvironmentAndCaseInsensitiveNames)
{
    QTemporaryDir dir;
    const QByteArray oldConfig = qgetenv("TELLURIX_CONFIG_DIR");
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");

    const QString cfg = dir.filePath("cfg/sub");
    qputenv("TELLURIX_CONFIG_DIR", cfg.toUtf8());
    EXPECT_EQ(settingsFolder(), cfg);
    EXPECT_TRUE(QFileInfo(cfg).isDir());  // created on demand
    writeAll(cfg + "/tellurix.ini", "[A]\r\n");
    EXPECT_EQ(settingsFile("Tellurix.INI"), cfg + "/tellurix.ini");
    EXPECT_EQ(settingsFile("VOLTRIN.INI"), cfg + "/VOLTRIN.INI");  // spelling kept when new

    qunsetenv("TELLURIX_CONFIG_DIR");
    qputenv("XDG_CONFIG_HOME", dir.filePath("xdg").toUtf8());
    EXPECT_EQ(settingsFolder(), dir.filePath("xdg/tellurix"));

    if (oldConfig.isNull()) qunsetenv("TELLURIX_CONFIG_DIR"); else qputenv("TELLURIX_CONFIG_DIR", oldConfig);
    if (oldXdg.isNull()) qunsetenv("XDG_CONFIG_HOME"); else qputenv("XDG_CONFIG_HOME", oldXdg);
}

TEST(TextFile, CrLfWrittenLfAndCrLfReadAnsiFallback)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("t.csv");
    ASSERT_TRUE(writeTextLines(p, {"a,b", QString::fromUtf8("é")}));
    EXPECT_EQ(readAll(p), QByteArray("a,b\r\n\xC3\xA9\r\n"));
    EXPECT_EQ(readTextLines(p).value(), (QStringList{"a,b", QString::fromUtf8("é")}));

    writeAll(p, "x\ny\r\nz\xe9");  // mixed line ends, Windows-1252 byte
    EXPECT_EQ(readTextLines(p).value(), (QStringList{"x", "y", QString::fromUtf8("zé")}));
    QString err;
    EXPECT_FALSE(readTextLines(dir.filePath("missing.txt"), &err).has_value());
    EXPECT_TRUE(err.contains("missing.txt"));
}
