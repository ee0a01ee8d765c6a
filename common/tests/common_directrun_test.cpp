// BatchRunner's direct mode (a program with an argument list, no shell) and
// script arguments.

#include "common/BatchRunner.h"
#include "common/ProgramStarter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

using namespace suite;

namespace {

void ensureApp()
{
    static int argc = 1;
    static char name[] = "common_directrun_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

void writeScript(const QString& path, const QByteArray& body)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The "#!/bin/sh" line is added in front of the body, and the owner execute bits let the file
    // run directly.
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ProgramFolderGuard {
    // The folder is cleared again when the guard leaves scope, also after a failed ASSERT returns
    // early.
    explicit ProgramFolderGuard(const QString& f) { setProgramFolder(f); }
    ~ProgramFolderGuard() { setProgramFolder(QString()); }
};

} // namespace

TEST(DirectRun, ArgumentsArriveAsTheyAre)
{
    ensureApp();
    QTemporaryDir tmp;
    const QString echo = tmp.filePath("show args");
    // Each argument is printed in brackets on its own line, and the working folder goes to stderr.
    writeScript(echo, "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; pwd >&2\n");
    const QStringList args = {"my  data/x.su", "a;b", "$(touch pwned)", "`id`", "'q'", ""};
    BatchRunner runner;
    const BatchResult r = runner.runDirectAndWait(echo, args, tmp.path(), 20000);
    ASSERT_TRUE(r.ok()) << r.describe().toStdString();
    // Double spaces, quotes and the empty argument come back unchanged, one bracketed line each,
    // and nothing in them is run.
    EXPECT_EQ(r.outputTail, "[my  data/x.su]\n[a;b]\n[$(touch pwned)]\n[`id`]\n['q']\n[]");
    EXPECT_EQ(r.errorTail, tmp.path());
    EXPECT_FALSE(QFile::exists(tmp.filePath("pwned")));
}

TEST(DirectRun, FoundInTheProgramFolderThenOnPath)
{
    ensureApp();
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir().mkpath(tmp.filePath("bin")));
    writeScript(tmp.filePath("bin/mytool"), "echo from-bin \"$1\"\n");
    ProgramFolderGuard guard(tmp.path());
    BatchRunner runner;
    // The bin subfolder of the program folder is searched before the normal PATH.
    BatchResult r = runner.runDirectAndWait("mytool", {"x"}, tmp.path(), 20000);
    ASSERT_TRUE(r.ok()) << r.describe().toStdString();
    EXPECT_EQ(r.outputTail, "from-bin x");

    r = runner.runDirectAndWait("sh", {"-c", "exit 3"}, tmp.path(), 20000);   // the usual PATH
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 3);

    r = runner.runDirectAndWait("no-such-program-here", {}, tmp.path(), 20000);
    EXPECT_FALSE(r.started);
    // A program that cannot be found is reported by name and leaves the runner free.
    EXPECT_TRUE(r.describe().contains("no-such-program-here")) << r.describe().toStdString();
    EXPECT_FALSE(runner.isBusy());
}

TEST(DirectRun, OneRunAtATimeAndScriptArguments)
{
    ensureApp();
    QTemporaryDir tmp;
    const QString script = tmp.filePath("args.sh");
    writeScript(script, "printf '%s|' \"$@\" > out.txt\n");
    BatchRunner runner;
    ASSERT_TRUE(runner.startDirect("sleep", {"5"}, tmp.path()));
    EXPECT_FALSE(runner.startDirect("sleep", {"1"}, tmp.path()));
    EXPECT_FALSE(runner.runAndWait(script, tmp.path(), 1000).started);
    runner.kill();
    // Waits up to 500 rounds of 10 ms, 5 s in all, for the killed run to finish.
    for (int i = 0; i < 500 && runner.isBusy(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_FALSE(runner.isBusy());

    // Script arguments reach the script as separate words: "a b" stays one argument.
    const BatchResult r = runner.runAndWait(script, tmp.path(), 20000, {"a b", "c"});
    ASSERT_TRUE(r.ok()) << r.describe().toStdString();
    EXPECT_EQ(readAll(tmp.filePath("out.txt")), "a b|c|");
}
