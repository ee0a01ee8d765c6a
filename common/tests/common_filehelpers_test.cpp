// FileExists, Key_Filter, Replace_All and Find_Associated_Program.

#include "common/FileHelpers.h"
#include "common/Prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace suite;

namespace {
void touch(const QString& path, const QByteArray& content = "x")
{
    QFile f(path);
    // ASSERT in a void helper only leaves the helper; the test goes on with a missing file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Sets an environment variable for the lifetime of the object.
struct EnvGuard {
    // name and the old value are copied so they outlive the const char* given to the constructor.
    QByteArray name, old;
    bool had;
    // had records whether the variable existed at all, since an empty value is not the same as an
    // unset one.
    EnvGuard(const char* n, const QByteArray& value) : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n))
    {
        qputenv(n, value);
    }
    ~EnvGuard()
    {
        if (had)
            qputenv(name.constData(), old);
        else
            qunsetenv(name.constData());
    }
};
} // namespace

TEST(FileExists, OnlyExistingRegularFiles)
{
    QTemporaryDir dir;
    touch(dir.filePath("shot1.SU"));
    // A symbolic link to a regular file also counts as existing.
    QFile::link(dir.filePath("shot1.SU"), dir.filePath("link.su"));
    QDir(dir.path()).mkdir("folder.su");
    struct Case { QString path; int expected; } cases[] = {
        {dir.filePath("shot1.SU"), 1},
        {dir.filePath("link.su"), 1},
        {dir.filePath("missing.su"), 0},
        {dir.filePath("folder.su"), 0},
        {dir.path(), 0},
        {dir.filePath("*.SU"), 0},   // the pattern of a cancelled dialog is no file
        {dir.filePath("shot?.SU"), 0},
        {QString(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileExists(c.path), c.expected) << c.path.toStdString();
}

TEST(KeyFilter, AllowedSetAndRefusals)
{
    const QString title = "Tellurix 5.1";
    // A permitted key is returned unchanged and a refused one gives 0; backspace (8) is permitted
    // here because the third argument is true. Letters match in either case: 'b' against "ABC"
    // returns 98, the code of 'b'.
    struct Case { const char* allowed; int key; int result; } cases[] = {
        {".0123456789", '7', '7'},
        {".0123456789", '.', '.'},
        {".0123456789", 8, 8},
        {".0123456789", 'a', 0},
        {".0123456789", ',', 0},
        {".0123456789", '-', 0},
        {"0123456789", '8', 56},
        {"0123456789", 13, 0},          // Enter
        {"ABC", 'b', 98},               // either letter case
        {"abc", 'B', 'B'},
        {"-0123456789", '-', '-'},
        {"0123", '4', 0},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        EXPECT_EQ(Key_Filter(c.key, c.allowed, true, prompts, title), c.result)
            << c.allowed << " key " << c.key;
        const bool refused = c.result == 0;
        EXPECT_EQ(prompts.beeps, refused ? 1 : 0) << c.key;
        // Each refused key beeps once and shows one message with the given title; a permitted key
        // does neither.
        EXPECT_EQ(prompts.asked,
                  refused ? QStringList{"message|Tellurix 5.1|Only integer value..."} : QStringList{})
            << c.key;
    }

    // backspace only with the flag; without a title only the beep
    ScriptedPrompts quiet;
    // Without the flag, backspace is refused even though nothing else about it changes.
    EXPECT_EQ(Key_Filter(8, "0123456789", false, quiet), 0);
    EXPECT_EQ(Key_Filter('x', "0123456789", true, quiet), 0);
    // Both refusals beep, but with no title no message is shown.
    EXPECT_EQ(quiet.beeps, 2);
    EXPECT_TRUE(quiet.asked.isEmpty());
}

TEST(ReplaceAll, SearchGoesOnBehindTheMatch)
{
    struct Case { const char* text; const char* find; const char* repl; const char* result; } cases[] = {
        {"a   b", "  ", " ", "a  b"},                // three blanks become two, not one
        {"x\\\\\\\\y", "\\\\", "\\", "x\\\\\\y"},   // four backslashes become three
        {"no match here", "zz", "y", "no match here"},
        {"a b c", " ", "", "abc"},
        {"prog > out", "> ", ">", "prog >out"},
        {"a= b", "= ", " =", "a =b"},
        {"aaa", "a", "aa", "aaaaaa"},               // a longer replacement is not searched again
        {"CaSe case", "case", "X", "CaSe X"},      // case-sensitive
    };
    for (const Case& c : cases) {
        QString t = QString::fromUtf8(c.text);
        Replace_All(t, QString::fromUtf8(c.find), QString::fromUtf8(c.repl));
        EXPECT_EQ(t.toStdString(), c.result) << c.text;
    }
    QString t = "abc";
    // An empty search string leaves the text unchanged.
    Replace_All(t, QString(), "x");
    EXPECT_EQ(t, "abc");
}

TEST(FindAssociatedProgram, DesktopDefaultApplication)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath("bin");
    const QString apps = dir.filePath("data/applications");
    QDir().mkpath(bin);
    QDir().mkpath(apps);
    const QString tmp = dir.filePath("tmp");
    QDir().mkpath(tmp);

    // a stand-in for xdg-mime that knows CSV (with a desktop file) and PDF (without)
    touch(bin + "/xdg-mime",
          "#!/bin/sh\n"
          "[ \"$1 $2\" = \"query default\" ] || exit 2\n"
          "case \"$3\" in\n"
          "  text/csv) echo sheet.desktop ;;\n"
          "  application/pdf) echo ghost-reader.desktop ;;\n"
          "esac\n");
    QFile::setPermissions(bin + "/xdg-mime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    touch(bin + "/fakesheet", "#!/bin/sh\n");
    QFile::setPermissions(bin + "/fakesheet", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only the Exec line of the [Desktop Entry] group is expected to be used; the env LANG=C
    // prefix and %U are skipped, and fakesheet is resolved to its full path.
    touch(apps + "/sheet.desktop",
          "[Desktop Entry]\nType=Application\nName=Sheet\nExec=env LANG=C fakesheet --calc %U\n"
          "[Desktop Action new]\nExec=other\n");

    EnvGuard path("PATH", (bin + ":" + qEnvironmentVariable("PATH")).toUtf8());
    // XDG_DATA_HOME points the desktop-file lookup at data/applications here.
    EnvGuard data("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    EnvGuard tmpdir("TMPDIR", tmp.toUtf8());

    EXPECT_EQ(Find_Associated_Program("CSV"), bin + "/fakesheet");
    EXPECT_EQ(Find_Associated_Program("csv"), bin + "/fakesheet");
    EXPECT_EQ(Find_Associated_Program("PDF"), "ghost-reader.desktop");  // no desktop file: its id
    EXPECT_EQ(Find_Associated_Program("PPS"), "");                        // nothing registered
    EXPECT_EQ(Find_Associated_Program("qqzzyy"), "");                     // no MIME type
    EXPECT_EQ(Find_Associated_Program(""), "");
    // TMPDIR must be empty again, so the lookup leaves no temporary file behind.
    EXPECT_TRUE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(FindAssociatedProgram, NoXdgMimeGivesEmpty)
{
    QTemporaryDir dir;
    // PATH holds only an empty folder, so xdg-mime cannot be found and the lookup returns an empty
    // string.
    EnvGuard path("PATH", dir.path().toUtf8());  // xdg-mime cannot be found
    EXPECT_EQ(Find_Associated_Program("CSV"), "");
}
