// Batch scripts written by BatchScript and run by BatchRunner through a real
// /bin/sh, with plain shell tools standing in for the modules.

#include "common/BatchRunner.h"
#include "common/BatchScript.h"
#include "common/ProgramStarter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMultiHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

using namespace suite;

namespace {

void ensureApp()
{
    // argc and argv are static because QCoreApplication keeps references to them for its whole
    // life; the application is created only once, so every later test reuses the first one.
    static int argc = 1;
    static char name[] = "common_batch_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A missing file and an empty one both give an empty array, so the checks below cannot tell
    // them apart.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data, bool executable = false)
{
    QFile f(path);
    // ASSERT_TRUE in a void helper only leaves this helper; the calling test goes on and fails
    // later on the missing content.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
    f.close();
    // Owner execute bits let the file run as a program through its "#!/bin/sh" line.
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// True once no process of the group is left (zombies are reaped by init).
bool groupGone(qint64 pgid, int waitMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < waitMs) {
        // Signal 0 to a negative id probes the whole process group without sending anything; only
        // ESRCH counts as gone, so any other error such as EPERM keeps the loop waiting until
        // waitMs runs out.
        if (::kill(-static_cast<pid_t>(pgid), 0) == -1 && errno == ESRCH)
            return true;
        // Pending events are handled for at most 20 ms per round so the runner's signals still
        // arrive while the group is polled.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
}

// Living (not zombie) descendants of a process, from /proc.
QList<qint64> descendants(qint64 root)
{
    // Maps each parent pid to its child pids, built from one pass over every numeric /proc entry.
    QMultiHash<qint64, qint64> children;
    for (const QString& e : QDir("/proc").entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = e.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QByteArray stat = readAll("/proc/" + e + "/stat");
        // The command name in parentheses may itself hold spaces or ')', so the last ')' marks its
        // end; after ") " field 0 is the state letter and field 1 the parent pid.
        const int close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> f = stat.mid(close + 2).split(' ');
        // Zombie entries are left out, so a stage that has already ended is not reported as
        // running.
        if (f.size() > 1 && f[0] != "Z")
            children.insert(f[1].toLongLong(), pid);
    }
    QList<qint64> found;
    QList<qint64> todo{root};
    // Depth-first walk from root: shell 100 with children 101 and 102, and 102 with child 103,
    // gives 102, 103, 101; each pid has one parent, so none is listed twice.
    while (!todo.isEmpty()) {
        const qint64 p = todo.takeLast();
        for (qint64 c : children.values(p)) {
            found << c;
            todo << c;
        }
    }
    return found;
}

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApp();
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        // A working folder and a program folder, both with awkward names.
        work = root + "/work dir";
        // The space and the single quote make any unquoted use of these folders split or break the
        // generated shell line.
        prog = root + "/prog 'x'";
        ASSERT_TRUE(QDir().mkpath(work));
        ASSERT_TRUE(QDir().mkpath(prog + "/bin"));
        // EnvironmentPutsProgramFolderFirst checks that this folder and its bin subfolder then
        // lead PATH.
        setProgramFolder(prog);
    }
    // Cleared so later tests do not inherit a program folder that the temporary directory has
    // already removed.
    void TearDown() override { setProgramFolder(QString()); }

    BatchResult run(const BatchScript& s, int timeoutMs = 20000)
    {
        const QString path = work + "/batch.sh";
        QString err;
        // EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that
        // returns a value; a failed write still goes on to run.
        EXPECT_TRUE(s.write(path, &err)) << err.toStdString();
        BatchRunner runner;
        // Runs synchronously with the working folder as the shell's current directory, so the
        // relative names in the tests resolve inside work.
        return runner.runAndWait(path, work, timeoutMs);
    }

    QTemporaryDir tmp;
    QString root, work, prog;
};

} // namespace

TEST(ShellQuote, OneWordEachAndQuotedOnlyWhenNeeded)
{
    // Words made only of letters, digits and characters such as /_-+,:=. stay bare; anything else
    // is put in single quotes. The empty string becomes '' so it stays one word, and a quote
    // inside is closed, escaped and reopened: it's gives 'it'\''s'.
    const struct { const char* in; const char* out; } cases[] = {
        {"plain.su", "plain.su"},
        {"/data/line_1/a-b+c,d:e=f.su", "/data/line_1/a-b+c,d:e=f.su"},
        {"", "''"},
        {"a b", "'a b'"},
        {"it's", "'it'\\''s'"},
        {"$(rm -rf x)", "'$(rm -rf x)'"},
        {"`id`;&|<>*?~#", "'`id`;&|<>*?~#'"},
        {"caf\xc3\xa9", "'caf\xc3\xa9'"},
        {"line\nbreak", "'line\nbreak'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shellQuote(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(BatchScriptText, ModuleLinesLowerCaseNameWithFolder)
{
    BatchScript s(QStringLiteral("/opt/su mods/"));
    s.module(ModuleCall("SUWIND").param("KEY", "tracf").param("min", 1).param("max", 4)
                 .input("In put.su").output("out.su"));
    s.module(ModuleCall("SUGAIN").folder(QString()).param("scale", 2.5).param("tpow", QStringList{"1", "2"}));
    s.module(ModuleCall("Quellmar").folder("C:\\Corvane\\").arg("swap").param("x", "a b"));
    s.module(ModuleCall::program("/usr/bin/My Tool"));
    ASSERT_TRUE(s.isValid());
    // The command word is always quoted while plain parameters and redirections stay bare; the
    // folder keeps its case, the name is lowercased, a list value is joined with commas, and the
    // backslashes of a folder become forward slashes.
    EXPECT_EQ(s.lines(), (QStringList{
        "'/opt/su mods/suwind' KEY=tracf min=1 max=4 <'In put.su' >out.su",
        "'sugain' scale=2.5 tpow=1,2",
        "'C:/Corvane/quellmar' swap x='a b'",
        "'/usr/bin/My Tool'",
    }));
    EXPECT_TRUE(s.text().startsWith("#!/bin/sh\n"));
    EXPECT_TRUE(s.text().contains("\nset -e\n"));
    EXPECT_EQ(modulePath(QString(), "SUSHW"), "sushw");
    // A "/" folder gives "/sushw", not a doubled slash.
    EXPECT_EQ(modulePath("/", "SUSHW"), "/sushw");
}

TEST(BatchScriptText, MisbuiltLinesAreRefused)
{
    QTemporaryDir tmp;
    BatchScript s;
    // An output redirection on a stage that is not the last makes the script invalid.
    s.pipeline({ModuleCall("suwind").output("early.su"), ModuleCall("sushw")});
    EXPECT_FALSE(s.isValid());
    QString err;
    EXPECT_FALSE(s.write(tmp.path() + "/batch.sh", &err));
    EXPECT_FALSE(err.isEmpty());
    // A refused script leaves no file behind, so an older batch.sh cannot be run by mistake.
    EXPECT_FALSE(QFile::exists(tmp.path() + "/batch.sh"));
    BatchScript t;
    // An empty copy source also makes the script invalid.
    t.copy("", "b");
    EXPECT_FALSE(t.isValid());
}

// A file name and a typed value full of shell syntax reach the command as
// plain words; none of the injected commands runs.
TEST_F(BatchTest, HostileNamesAreOnlyNames)
{
    // Every INJn marker is a file the shell would create only if that part of a name were run as
    // code.
    const QString evil = "in put 'q' \"dq\" ; touch INJ1 ; $(touch INJ2) `touch INJ3` & touch INJ4 #.su";
    const QString evilDir = work + "/d $(touch INJ5);&";
    ASSERT_TRUE(QDir().mkpath(evilDir));
    const QString in = evilDir + "/" + evil;
    const QString out = evilDir + "/out 'o' $(touch INJ6).su";
    const QString args = work + "/args.txt";
    writeFile(in, "hello world\n");

    BatchScript s;
    s.pipeline({ModuleCall::program("cat").input(in),
                ModuleCall::program("tr").arg("a-z").arg("A-Z").output(out)});
    // printf prints each word on its own line: every value is exactly one word.
    s.module(ModuleCall::program("printf").arg("%s\\n").param("key", "x; touch INJ7")
                 .param("v", "$(touch INJ8)").arg("`touch INJ9`").arg("").output(args));
    s.copy(in, evilDir + "/copy ; touch INJ10");
    s.concat({in, evilDir + "/copy ; touch INJ10"}, evilDir + "/joined & touch INJ11");
    s.append({in}, evilDir + "/joined & touch INJ11");
    s.remove(evilDir + "/copy ; touch INJ10");
    s.marker(evilDir + "/mark $(touch INJ12).tmp");
    s.echo("done; $(touch INJ13) 'x'");
    const BatchResult r = run(s);

    ASSERT_TRUE(r.ok()) << r.describe().toStdString();
    EXPECT_EQ(readAll(out), "HELLO WORLD\n");
    // The format is reused once per argument, so each value prints as one line and the empty
    // argument gives the last, empty line.
    EXPECT_EQ(readAll(args), "key=x; touch INJ7\nv=$(touch INJ8)\n`touch INJ9`\n\n");
    // concat writes the input and its copy, and append adds the input once more: three lines.
    EXPECT_EQ(readAll(evilDir + "/joined & touch INJ11"), "hello world\nhello world\nhello world\n");
    EXPECT_FALSE(QFile::exists(evilDir + "/copy ; touch INJ10"));
    EXPECT_TRUE(QFile::exists(evilDir + "/mark $(touch INJ12).tmp"));
    // The text given to echo comes back as the output tail, with no trailing newline.
    EXPECT_EQ(r.outputTail, "done; $(touch INJ13) 'x'");
    // No injected command ran anywhere.
    for (const QString& dir : {work, evilDir, root, prog}) {
        const QStringList injected = QDir(dir).entryList({"INJ*"}, QDir::AllEntries);
        EXPECT_TRUE(injected.isEmpty()) << dir.toStdString() << ": "
                                        << injected.join(' ').toStdString();
    }
}

// Module names are found in the program folder or its bin subfolder through
// PATH when the module folder is empty, and through the folder prefix otherwise.
TEST_F(BatchTest, ModulesFoundThroughFolderOrPath)
{
    // sufake sits in prog/bin and suother in prog itself, so the first two lines find them only
    // through PATH with bare lowercased names.
    writeFile(prog + "/bin/sufake", "#!/bin/sh\ntr a-z A-Z\n", true);
    // Each argument is printed with a '|' after it, so "k=v w|" shows the value arrived as one
    // argument.
    writeFile(prog + "/suother", "#!/bin/sh\nprintf '%s|' \"$@\"\n", true);
    writeFile(work + "/in.su", "abc");

    BatchScript s;   // empty module folder: bare names
    s.module(ModuleCall("SUFAKE").input("in.su").output("a.su"));
    s.module(ModuleCall("SuOther").param("k", "v w").output("b.txt"));
    // With a folder set, the module is run by its full path instead of through PATH.
    s.module(ModuleCall("SUFAKE").folder(prog + "/bin/").input("in.su").output("c.su"));
    const BatchResult r = run(s);
    ASSERT_TRUE(r.ok()) << r.describe().toStdString();
    EXPECT_EQ(readAll(work + "/a.su"), "ABC");
    EXPECT_EQ(readAll(work + "/b.txt"), "k=v w|");
    EXPECT_EQ(readAll(work + "/c.su"), "ABC");
}

// A failure anywhere in a pipeline, or on any line, ends the script with a
// non-zero status, and the error output reaches the caller.
TEST_F(BatchTest, FailuresReachTheCaller)
{
    const auto fails = [](int code, const QString& msg) {
        // The stage writes its message to stderr and reads its input to the end before it exits
        // with the given code.
        return ModuleCall::program("sh").arg("-c").arg(QString("echo '%1' >&2; cat >/dev/null; exit %2").arg(msg).arg(code));
    };
    const ModuleCall cat = ModuleCall::program("cat");
    struct Case {
        const char* what;
        BatchScript script;
        int code;
        const char* inTail;
    };
    std::vector<Case> cases;
    {
        BatchScript s;
        s.pipeline({fails(3, "first broke"), cat, ModuleCall(cat).output("o1")});
        s.marker("reached1");
        cases.push_back({"first stage", s, 3, "first broke"});
    }
    {
        BatchScript s;
        s.pipeline({ModuleCall::program("echo").arg("x"), fails(4, "middle broke"), ModuleCall(cat).output("o2")});
        s.marker("reached2");
        // For a failed middle stage, the error tail is expected to hold the report naming the
        // stage and its status rather than the stage's own message.
        cases.push_back({"middle stage", s, 4, "stage 2 of the pipeline failed with exit status 4"});
    }
    {
        BatchScript s;
        s.module(fails(5, "single broke"));
        s.marker("reached3");
        cases.push_back({"single line", s, 5, "single broke"});
    }
    {
        BatchScript s;
        s.pipeline({ModuleCall("sunotthere").input("missing.su"), ModuleCall(cat).output("o4")});
        s.marker("reached4");
        cases.push_back({"missing input file", s, 2, "missing.su"});
    }
    {
        BatchScript s;
        s.pipeline({ModuleCall::program("echo").arg("x"), ModuleCall("sunotthere").output("o5")});
        s.marker("reached5");
        // 127 is the shell's status for a command that cannot be found.
        cases.push_back({"missing module", s, 127, "sunotthere"});
    }
    {
        BatchScript s;
        s.copy("nofile", "o6");
        s.marker("reached6");
        cases.push_back({"failed copy", s, 1, "nofile"});
    }
    // n follows the order of the cases, so case n checks the marker reachedn that its own script
    // writes only after the failing line.
    int n = 0;
    for (auto& c : cases) {
        ++n;
        const BatchResult r = run(c.script);
        EXPECT_TRUE(r.started) << c.what;
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.exitCode, c.code) << c.what << ": " << r.describe().toStdString();
        EXPECT_TRUE(r.errorTail.contains(c.inTail)) << c.what << ": " << r.errorTail.toStdString();
        EXPECT_TRUE(r.describe().contains("batch.sh")) << c.what;
        // The marker is missing only if the script stopped at the failing line.
        EXPECT_FALSE(QFile::exists(work + QString("/reached%1").arg(n))) << c.what;
    }
}

TEST_F(BatchTest, EarlyEndOfALaterStageIsNoFailure)
{
    // yes is ended by SIGPIPE when head has read its line: not a failure.
    BatchScript s;
    // head exits after two lines; the test expects the runner to accept the end of the earlier
    // stage that follows.
    s.pipeline({ModuleCall::program("yes"), ModuleCall::program("head").arg("-n").arg("2").output("two")});
    const BatchResult r = run(s);
    EXPECT_TRUE(r.ok()) << r.describe().toStdString();
    EXPECT_EQ(readAll(work + "/two"), "y\ny\n");
}

TEST_F(BatchTest, ErrorTailIsTheLastTwoKilobytesInWholeLines)
{
    BatchScript s;
    s.module(ModuleCall::program("sh").arg("-c").arg(
        "i=0; while [ $i -lt 500 ]; do echo \"error line $i\" >&2; i=$((i+1)); done; exit 9"));
    const BatchResult r = run(s);
    EXPECT_EQ(r.exitCode, 9);
    // The tail stays within kErrorTailBytes, still holds over 1500 characters, begins at the start
    // of a whole line and loses the final newline.
    EXPECT_LE(r.errorTail.toUtf8().size(), BatchRunner::kErrorTailBytes);
    EXPECT_GT(r.errorTail.size(), 1500);
    EXPECT_TRUE(r.errorTail.startsWith("error line ")) << r.errorTail.left(40).toStdString();
    EXPECT_TRUE(r.errorTail.endsWith("error line 499"));
}

// kill() ends every process of the pipeline, not only the shell.
TEST_F(BatchTest, KillEndsTheWholePipeline)
{
    BatchScript s;
    // Three stages that run until stopped, so only kill() can end them.
    s.pipeline({ModuleCall::program("sleep").arg("37"), ModuleCall::program("sleep").arg("38"),
                ModuleCall::program("cat").output("never")});
    s.marker("reached");
    ASSERT_TRUE(s.write(work + "/batch.sh"));

    BatchRunner runner;
    QSignalSpy done(&runner, &BatchRunner::finished);
    ASSERT_TRUE(runner.start(work + "/batch.sh", work));
    EXPECT_TRUE(runner.isBusy());
    EXPECT_FALSE(runner.start(work + "/batch.sh", work));   // refused while busy
    // While a run is going, runAndWait does not start another and returns a result with started
    // false.
    EXPECT_FALSE(runner.runAndWait(work + "/batch.sh", work).started);
    // processId is used below as the process group id, both for kill(-pgid, 0) and as the root of
    // the descendant walk.
    const qint64 pgid = runner.processId();
    ASSERT_GT(pgid, 0);
    // Wait until the pipeline stages run: the shell's descendants.
    QElapsedTimer t;
    t.start();
    QList<qint64> stages;
    // Polls for up to 5 s until /proc shows two sleep stages and one cat below the shell.
    while (t.elapsed() < 5000) {
        stages = descendants(pgid);
        QStringList programs;
        for (qint64 pid : stages)
            programs << QString::fromUtf8(readAll(QString("/proc/%1/comm").arg(pid))).trimmed();
        if (programs.count("sleep") == 2 && programs.count("cat") == 1)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_GE(stages.size(), 3);

    runner.kill();
    ASSERT_TRUE(done.wait(5000));
    // The BatchResult is the first argument of the first finished signal.
    const BatchResult r = done.front().front().value<BatchResult>();
    EXPECT_TRUE(r.killed);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(runner.isBusy());
    EXPECT_TRUE(groupGone(pgid, 5000)) << "processes of the group are left";
    for (qint64 pid : stages) {
        const bool gone = ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
        const QByteArray stat = readAll(QString("/proc/%1/stat").arg(pid));
        // A stage that is only a zombie has ended and counts as gone.
        EXPECT_TRUE(gone || stat.contains(") Z ")) << "stage " << pid << " still runs";
        if (!gone)
            ::kill(static_cast<pid_t>(pid), SIGKILL);   // do not leave it behind
    }
    // The marker after the pipeline must not be reached once the pipeline is killed.
    EXPECT_FALSE(QFile::exists(work + "/reached"));
}

TEST_F(BatchTest, TimeoutKillsAndKeepsTheEventLoopRunning)
{
    BatchScript s;
    s.module(ModuleCall::program("sleep").arg("30"));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // The 20 ms ticker counts how often the event loop runs while runAndWait blocks.
    ticker.start(20);
    QElapsedTimer t;
    t.start();
    const BatchResult r = run(s, 400);
    // Returning well before sleep's 30 s shows the 400 ms timeout ended the run.
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(r.timedOut);
    EXPECT_TRUE(r.killed);
    EXPECT_FALSE(r.ok());
    // Around 20 ticks fit in 400 ms; more than 5 shows runAndWait keeps handling events while it
    // waits.
    EXPECT_GT(ticks, 5);
}

TEST_F(BatchTest, FailedStartsAreReportedAsynchronously)
{
    BatchScript s;
    s.marker("m");
    ASSERT_TRUE(s.write(work + "/batch.sh"));
    // One case has a working folder that does not exist and one a script that does not exist;
    // start() accepts both and reports the failure later.
    const struct { QString script, folder; } cases[] = {
        {work + "/batch.sh", root + "/no such folder"},
        {work + "/missing.sh", work},
    };
    for (const auto& c : cases) {
        BatchRunner runner;
        QSignalSpy done(&runner, &BatchRunner::finished);
        ASSERT_TRUE(runner.start(c.script, c.folder));
        EXPECT_EQ(done.count(), 0);   // never inside start()
        ASSERT_TRUE(done.wait(5000));
        const BatchResult r = done.front().front().value<BatchResult>();
        EXPECT_FALSE(r.started);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.startError.isEmpty());
        EXPECT_TRUE(r.describe().contains("could not be started"));
        EXPECT_FALSE(runner.isBusy());
    }
    // A relative script path is taken from the working folder.
    BatchRunner runner;
    // "batch.sh" is looked up in work, where the first case wrote it.
    const BatchResult ok = runner.runAndWait("batch.sh", work, 10000);
    EXPECT_TRUE(ok.ok()) << ok.describe().toStdString();
    EXPECT_TRUE(QFile::exists(work + "/m"));
}

TEST_F(BatchTest, EnvironmentPutsProgramFolderFirst)
{
    const QString path = BatchRunner::environment().value("PATH");
    EXPECT_TRUE(path.startsWith(prog + ":" + prog + "/bin:")) << path.toStdString();
}

TEST_F(BatchTest, DestroyingARunningRunnerEndsItsGroup)
{
    BatchScript s;
    s.pipeline({ModuleCall::program("sleep").arg("39"), ModuleCall::program("cat")});
    ASSERT_TRUE(s.write(work + "/batch.sh"));
    qint64 pgid = 0;
    {
        BatchRunner runner;
        QSignalSpy started(&runner, &BatchRunner::started);
        ASSERT_TRUE(runner.start(work + "/batch.sh", work));
        ASSERT_TRUE(started.wait(5000));
        pgid = runner.processId();
        // The started signal carries the same id that processId returns.
        EXPECT_EQ(started.front().front().toLongLong(), pgid);
    }
    ASSERT_GT(pgid, 0);
    // Leaving the scope destroys the runner while sleep still runs, and its whole group is
    // expected to end.
    EXPECT_TRUE(groupGone(pgid, 5000));
}
