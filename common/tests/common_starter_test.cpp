// Program name resolution in the program folder, detached starts and documents.

#include "common/ProgramStarter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

using namespace suite;

namespace {

// The statics keep argc and argv alive as long as the QCoreApplication that holds them. The
// application is created once and reused by every test.
void ensureApp()
{
    static int argc = 1;
    static char name[] = "common_starter_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// ASSERT_TRUE here returns only from this helper, so the calling test goes on. The executable flag
// adds owner execute bits to the existing permissions.
void writeFile(const QString& path, const QByteArray& data, bool executable)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

class StarterTest : public ::testing::Test {
protected:
    // Builds a program folder whose name holds a space. It gets executables at the top and in
    // Segd, a non-executable readme, and a document under manual, and name resolution is pointed
    // there.
    void SetUp() override
    {
        ensureApp();
        ASSERT_TRUE(tmp.isValid());
        prog = tmp.path() + "/Program Folder";
        ASSERT_TRUE(QDir().mkpath(prog + "/Segd"));
        ASSERT_TRUE(QDir().mkpath(prog + "/manual"));
        for (const char* p : {"conversion", "Glissor", "pressel3", "voltrin", "Segd/Tervolk"})
            writeFile(prog + "/" + p, "#!/bin/sh\n", true);
        writeFile(prog + "/readme", "text", false);
        writeFile(prog + "/manual/Tellurix.PDF", "%PDF-", false);
        setProgramFolder(prog);
    }
    // Clearing the folder makes programFolder fall back to the application's folder, as the last
    // test shows.
    void TearDown() override { setProgramFolder(QString()); }

    QTemporaryDir tmp;
    QString prog;
};

} // namespace

TEST_F(StarterTest, NamesResolveCaseInsensitivelyWithoutExe)
{
    // Backslashes, a leading slash, a Windows drive path and a .exe suffix of any case reduce to a
    // bare name matched without regard to case. pressel2 falls back to pressel3. An unfound name
    // still yields its folder path without .exe, with found false.
    const struct { QString name; QString path; bool found; } cases[] = {
        {"\\conversion.EXE", prog + "/conversion", true},
        {"CONVERSION", prog + "/conversion", true},
        {"/Conversion.exe", prog + "/conversion", true},
        {"glissor", prog + "/Glissor", true},
        {prog + "/GLISSOR.EXE", prog + "/Glissor", true},
        {"segd\\tervolk.EXE", prog + "/Segd/Tervolk", true},
        {"C:\\program files\\The Rename\\voltrin.exe", prog + "/voltrin", true},
        {"pressel2", prog + "/pressel3", true},
        {"\\PRESSEL2.EXE", prog + "/pressel3", true},
        {"hexmor", prog + "/hexmor", false},
        {"\\PINTACK.EXE", prog + "/PINTACK", false},
        {"manual", prog + "/manual", false},   // a folder is no program
    };
    for (const auto& c : cases) {
        // found starts opposite to the expectation, so the check proves resolveProgram set it.
        bool found = !c.found;
        EXPECT_EQ(resolveProgram(c.name, QString(), &found), c.path) << c.name.toStdString();
        EXPECT_EQ(found, c.found) << c.name.toStdString();
    }
    // A pressel2 of its own wins over the stand-in.
    writeFile(prog + "/Pressel2", "#!/bin/sh\n", true);
    EXPECT_EQ(resolveProgram("pressel2"), prog + "/Pressel2");
}

// The recording launcher takes the place of a real start. The argument with a space must arrive as
// one list item, with the program folder as the working folder.
TEST_F(StarterTest, StartsWithArgumentListInProgramFolder)
{
    RecordingLauncher rec;
    ScopedLauncher guard(rec);
    StartResult r = startProgram("\\Glissor.EXE", {"/data/a b.su"});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.path, prog + "/Glissor");
    ASSERT_EQ(rec.starts.size(), 1u);
    EXPECT_EQ(rec.starts[0].program, prog + "/Glissor");
    EXPECT_EQ(rec.starts[0].arguments, QStringList{"/data/a b.su"});
    EXPECT_EQ(rec.starts[0].workingFolder, prog);

    // Missing, not executable, or refused by the platform: failures with the path.
    r = startProgram("\\hexmor.exe");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.path, prog + "/hexmor");
    // readme exists but is not executable. It fails before the launcher is asked, so the start
    // count stays at one.
    r = startProgram("readme");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(rec.starts.size(), 1u);
    rec.startResult = false;
    r = startProgram("voltrin");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.path, prog + "/voltrin");
}

// A real detached start: the program sees its arguments as separate words and
// runs in the program folder.
TEST_F(StarterTest, RealDetachedStart)
{
    // The script writes to a .part file and renames it. This way the poll below never reads a
    // half-written result.
    const QString out = tmp.path() + "/started.txt";
    writeFile(prog + "/conversion",
              "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$OUT.part\"\n"
              "mv \"$OUT.part\" \"$OUT\"\n",
              true);
    qputenv("OUT", out.toUtf8());
    // The shell-looking argument and the empty one must reach the program unchanged as separate
    // words.
    const StartResult r = startProgram("\\conversion.EXE", {"a b", "$(touch x)", ""});
    qunsetenv("OUT");
    ASSERT_TRUE(r.ok) << r.path.toStdString();
    QElapsedTimer t;
    t.start();
    // The start is detached, so wait up to five seconds for the output.
    while (!QFile::exists(out) && t.elapsed() < 5000)
        QThread::msleep(20);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), prog + "\n[a b]\n[$(touch x)]\n[]\n");
    // No x file means the arguments never passed through a shell.
    EXPECT_FALSE(QFile::exists(prog + "/x"));
}

TEST_F(StarterTest, DocumentsAndWebAddresses)
{
    RecordingLauncher rec;
    ScopedLauncher guard(rec);
    const struct { QString text; bool ok; QUrl url; } cases[] = {
        {prog + "/manual/Tellurix.PDF", true, QUrl::fromLocalFile(prog + "/manual/Tellurix.PDF")},
        {prog + "\\manual\\tellurix.pdf", true, QUrl::fromLocalFile(prog + "/manual/Tellurix.PDF")},
        {"manual/TELLURIX.pdf", true, QUrl::fromLocalFile(prog + "/manual/Tellurix.PDF")},
        {"http://www.example.org/a?b=c", true, QUrl("http://www.example.org/a?b=c")},
        {"www.example.org", true, QUrl("http://www.example.org")},
        {"mailto:someone@example.org", true, QUrl("mailto:someone@example.org")},
        {prog + "/manual/missing.pps", false, QUrl()},
        {"", false, QUrl()},
    };
    for (const auto& c : cases) {
        rec.urls.clear();
        const StartResult r = openDocument(c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text.toStdString();
        if (c.ok) {
            ASSERT_EQ(rec.urls.size(), 1u) << c.text.toStdString();
            EXPECT_EQ(rec.urls[0], c.url) << c.text.toStdString();
        } else {
            EXPECT_TRUE(rec.urls.empty()) << c.text.toStdString();
        }
    }
    rec.openResult = false;
    EXPECT_FALSE(openDocument("www.example.org").ok);
}

// The writability check must leave no .write-test file behind.
TEST_F(StarterTest, ProgramFolderOverrideAndWritableCheck)
{
    EXPECT_EQ(programFolder(), prog);
    EXPECT_TRUE(programFolderWritable());
    EXPECT_TRUE(QDir(prog).entryList({".write-test*"}, QDir::Hidden | QDir::Files).isEmpty());
    setProgramFolder(QString());
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());
    // Removing write permission makes the check fail for anyone but root. The trailing slash is
    // dropped from the stored folder.
    QFile::setPermissions(prog, QFile::ReadOwner | QFile::ExeOwner);
    setProgramFolder(prog + "/");
    EXPECT_EQ(programFolder(), prog);
    if (::geteuid() != 0)   // root writes anywhere
        EXPECT_FALSE(programFolderWritable());
    // Restores write permission so the temporary folder can be deleted.
    QFile::setPermissions(prog, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
