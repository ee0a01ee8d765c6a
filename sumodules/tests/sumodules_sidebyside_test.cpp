// Modules run side by side in one folder, as a batch converts several tapes at once,
// and modules stopped part-way by a signal, as Ctrl-C stops a long conversion. Run
// as real processes on the disk.
#include "sumodules/tests/SuProcessKit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sutest;

namespace {

const std::string kTutorial = "JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su";
const std::string kJunk = "JohnWStockwellJr__SeisUnix/src/demos/Reading_Data/Segy_read_write/junk.sgy";
const std::string kMultiText = "equinor__segyio/test-data/multi-text.sgy";

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Replaces `name` of the folder with a new file of `bytes`, as a run that finishes
// renames its temporary file over it: the old file's inode is freed.
void replaceFile(const Folder& dir, const QString& name, const std::string& bytes) {
    dir.write(".new", bytes);
    ASSERT_EQ(::rename(QFile::encodeName(dir.path(".new")).constData(),
                       QFile::encodeName(dir.path(name)).constData()), 0);
}

// Makes new files in the folder until one gets the inode number `inode` (freed a
// moment ago, as another run's rename frees it), and gives that file `bytes` and the
// name `name`; the other files made are removed again. False when none got it.
bool newFileWithNumber(const Folder& dir, ino_t inode, const QString& name, const std::string& bytes) {
    std::vector<QString> made;
    bool found = false;
    for (int i = 0; i < 2000 && !found; ++i) {
        const QString candidate = dir.path(".candidate" + QString::number(i));
        QFile f(candidate);
        if (!f.open(QIODevice::WriteOnly)) break;
        f.close();
        if (inodeOf(candidate) == inode) {
            dir.write(QFileInfo(candidate).fileName(), bytes);
            found = ::rename(QFile::encodeName(candidate).constData(),
                             QFile::encodeName(dir.path(name)).constData()) == 0;
        } else {
            made.push_back(candidate);
        }
    }
    for (const QString& path : made) QFile::remove(path);
    return found;
}

// A module started in a folder with standard input a pipe that the test feeds, its
// standard output into a file of the folder (or /dev/null) and its error text into
// a pipe, so that the test can hold it where it waits for its input.
class HeldModule {
public:
    HeldModule(const Folder& dir, const QString& module, const QStringList& args, const QString& out,
               bool ignoreInterrupt = false) {
        int in[2], err[2];
        EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
        const QByteArray outPath = out.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(dir.path(out));
        const int outFd = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_GE(outFd, 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        // A signal ignored here is ignored in the module too, as a shell leaves
        // SIGINT for a job it starts in the background.
        struct sigaction ignore {}, was {};
        ignore.sa_handler = SIG_IGN;
        if (ignoreInterrupt) ::sigaction(SIGINT, &ignore, &was);
        pid_ = spawnInFolder(dir, module, args, actions);
        if (ignoreInterrupt) ::sigaction(SIGINT, &was, nullptr);
        ::close(in[0]);
        ::close(err[1]);
        ::close(outFd);
        in_ = in[1];
        err_ = err[0];
    }
    ~HeldModule() {
        if (in_ >= 0) ::close(in_);
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(err_);
    }
    HeldModule(const HeldModule&) = delete;
    HeldModule& operator=(const HeldModule&) = delete;

    pid_t pid() const { return pid_; }

    // True once the module waits in a read of its standard input: all it does before
    // its first read (its named outputs claimed, its header files read) is done.
    bool waitUntilReadingInput() const {
        const std::string syscall = "/proc/" + std::to_string(pid_) + "/syscall";
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            std::ifstream f(syscall);
            std::string number, fd;
            if (f >> number >> fd && number == "0" && fd == "0x0") return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    void feed(const std::string& bytes) {
        for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t put = ::write(in_, bytes.data() + at, bytes.size() - at);
            ASSERT_GT(put, 0) << std::strerror(errno);
            at += static_cast<std::size_t>(put);
        }
    }
    void endInput() {
        ::close(in_);
        in_ = -1;
    }

    // Waits for the module; its wait status and error text.
    int finish(std::string* err) {
        endInput();
        char buf[4096];
        ssize_t n;
        while ((n = ::read(err_, buf, sizeof buf)) > 0) err->append(buf, static_cast<std::size_t>(n));
        int status = 0;
        EXPECT_EQ(::waitpid(pid_, &status, 0), pid_);
        status_ = status;
        return status;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, err_ = -1;
    int status_ = -1;
};

// Whether this system tells which call a process waits in (not every kernel does).
bool systemTellsCalls() {
    std::ifstream f("/proc/self/syscall");
    std::string number;
    return static_cast<bool>(f >> number);
}

// A script that runs `line` `runs` times at once, `rounds` times over, in the folder
// of runScript(). In `line` and `check`, $i is the run's number. Any error text of a
// run, and any line `check` prints, goes to the script's error output.
std::string sideBySide(int rounds, int runs, const std::string& line, const std::string& check) {
    std::ostringstream s;
    s << "r=0\n"
      << "while [ $r -lt " << rounds << " ]; do\n"
      << "  r=$((r + 1)); i=0\n"
      << "  while [ $i -lt " << runs << " ]; do i=$((i + 1)); " << line << " 2> e$i.txt & done\n"
      << "  wait; i=0\n"
      << "  while [ $i -lt " << runs << " ]; do i=$((i + 1))\n"
      << "    if [ -s e$i.txt ]; then echo \"round $r, run $i: $(cat e$i.txt)\" >&2; fi\n"
      << "    " << check << "\n"
      << "  done\n"
      << "done\n";
    return s.str();
}

}  // namespace

// Several runs in one folder write their header files under the same names, each
// renaming its finished file over the last one's: a file removed so frees its inode
// number for the next new file. No run may take two different files for one because
// they carried the same number at two moments, and every output is whole. One file
// under two names is still refused.
TEST(SuModulesSideBySide, RunsInOneFolderTellTheirFilesApart) {
    Folder dir;
    dir.write("x.sgy", testData(kJunk));
    dir.write("m.sgy", testData(kMultiText));
    std::string big;
    for (int i = 0; i < 20; ++i) big += testData(kTutorial);
    dir.write("a.su", big);
    // What one run alone writes: the references.
    ASSERT_EQ(runScript(dir, "segyread tape=x.sgy > x.ref && mv header x.header && mv binary x.binary && "
                             "segyread tape=m.sgy > m.ref && mv header m.header && mv binary m.binary && "
                             "mv xhdrs m.xhdrs && "
                             "segyhdrs < a.su > /dev/null && cp header a.header && cp binary a.binary && "
                             "segywrite tape=a.ref < a.su\n").status, 0);
    for (const char* name : {"x.ref", "m.ref", "m.xhdrs", "a.ref"}) ASSERT_GT(dir.read(name).size(), 240u) << name;

    struct Rows {
        const char* what;
        int rounds, runs;
        std::string line, check;
        std::string setup;  // before the first round
    };
    const std::string traces = "cmp -s o$i.su x.ref || echo \"round $r, run $i: o$i.su differs\" >&2";
    const auto same = [](const std::string& file, const std::string& ref) {
        return "cmp -s " + file + " " + ref + " || echo \"round $r: " + file + " differs\" >&2";
    };
    const Rows rows[] = {
        {"segyread, default header names", 30, 4, "segyread tape=x.sgy > o$i.su",
         traces + "; " + same("header", "x.header") + "; " + same("binary", "x.binary")},
        {"segyread, extended text headers", 15, 8, "segyread tape=m.sgy > o$i.su",
         "cmp -s o$i.su m.ref || echo \"o$i.su differs\" >&2; " + same("header", "m.header") + "; " +
             same("binary", "m.binary") + "; " + same("xhdrs", "m.xhdrs")},
        {"segyread, its own name and a shared one", 15, 8, "segyread tape=x.sgy hfile=h$i bfile=b > o$i.su",
         traces + "; " + same("h$i", "x.header") + "; " + same("b", "x.binary")},
        {"segyhdrs", 30, 4, "segyhdrs hfile=h bfile=b < a.su > /dev/null",
         same("h", "a.header") + "; " + same("b", "a.binary")},
        // Two tapes written while the header files they read are written again.
        {"segywrite", 30, 2, "{ segywrite tape=out.sgy < a.su; segyhdrs < a.su > /dev/null; }",
         same("out.sgy", "a.ref") + "; " + same("header", "a.header") + "; " + same("binary", "a.binary"),
         "cp a.header header && cp a.binary binary\n"},
    };
    for (const Rows& row : rows) {
        SCOPED_TRACE(row.what);
        const Result r = runScript(dir, row.setup + sideBySide(row.rounds, row.runs, row.line, row.check));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err.substr(0, 2000), "");
    }

    // One file under two names is still one file; two names of one new file too.
    // (descriptor 3 is opened on h by the shell: "3>> h")
    Folder one;
    one.write("x.sgy", testData(kJunk));
    one.write("h", "earlier\n");
    ASSERT_TRUE(QFile::link("h", one.path("hl")));
    ASSERT_EQ(::link(QFile::encodeName(one.path("h")).constData(), QFile::encodeName(one.path("hh")).constData()), 0);
    struct Refused {
        std::string args, err;
    };
    const Refused refused[] = {
        {"hfile=h bfile=./h", "hfile=h and bfile=./h"},
        {"hfile=h bfile=hl", "hfile=h and bfile=hl"},
        {"hfile=hl bfile=hh", "hfile=hl and bfile=hh"},
        {"hfile=h bfile=/dev/fd/3 3>> h", "hfile=h and bfile=/dev/fd/3"},
        {"hfile=new.txt bfile=./new.txt", "hfile=new.txt and bfile=./new.txt"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.args);
        std::map<QString, std::string> expected = filesOf(one);
        const Result r = runScript(one, "segyread tape=x.sgy " + c.args + " > o.su\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "segyread: " + c.err + " are the same file\n");
        expected["o.su"] = "";  // made by the shell, left empty
        EXPECT_TRUE(filesOf(one) == expected);
    }
    // No extended headers on this tape: xfile= counts for nothing.
    Result r = runScript(one, "segyread tape=x.sgy hfile=h xfile=h bfile=b > o.su\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(one.read("h"), dir.read("x.header"));
    QFile::remove(one.path("b"));
    QFile::remove(one.path("o.su"));
    // Two different names: both written whole.
    r = runScript(one, "segyread tape=x.sgy hfile=h bfile=hb > o.su\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(one.read("h"), dir.read("x.header"));
    EXPECT_EQ(one.read("hl"), dir.read("x.header"));
    EXPECT_EQ(one.read("hb"), dir.read("x.binary"));
    EXPECT_EQ(one.read("hh"), "earlier\n");  // the hard link keeps the old file
}

// The same, held where it goes wrong: a run waits for its input (a pipe the test
// feeds) after it has claimed or read its files; meanwhile the files are renamed
// over, as another run would, and the freed numbers are given to the very files the
// run compares next. The run still writes every file whole.
TEST(SuModulesSideBySide, ARunHeldWhileItsFilesAreReplacedWritesThemWhole) {
    if (!systemTellsCalls()) GTEST_SKIP() << "/proc/<pid>/syscall cannot be read here";
    Folder ref;
    ref.write("x.sgy", testData(kJunk));
    ref.write("m.sgy", testData(kMultiText));
    ref.write("a.su", testData(kTutorial));
    ASSERT_EQ(runScript(ref, "segyread tape=x.sgy > x.ref && mv header x.header && mv binary x.binary && "
                             "segyread tape=m.sgy > m.ref && mv xhdrs m.xhdrs && "
                             "segyhdrs < a.su > /dev/null && segywrite tape=a.ref < a.su\n").status, 0);

    struct Held {
        const char* what;
        QString module;
        QStringList args;
        QString tape;  // what the test feeds
        QString out;   // standard output, a file of the folder
        QString freed, takenBy;  // the file renamed over, and the new file that gets its number
        std::map<QString, std::string> whole;  // what the folder then holds
    };
    const std::string header = ref.read("header"), binary = ref.read("binary");
    const Held held[] = {
        {"segyread claims header and binary, then reads the tape", "segyread", {}, "x.sgy", "o.su",
         "header", "binary",
         {{"o.su", ref.read("x.ref")}, {"header", ref.read("x.header")}, {"binary", ref.read("x.binary")}}},
        {"segyread claims xhdrs once the tape shows extended text headers", "segyread", {}, "m.sgy", "o.su",
         "header", "xhdrs",
         {{"o.su", ref.read("m.ref")}, {"xhdrs", ref.read("m.xhdrs")}}},
        {"segyhdrs claims its files, then reads the traces", "segyhdrs", {}, "a.su", "",
         "binary", "header", {{"header", header}, {"binary", binary}}},
        {"segywrite reads header and binary, then the traces", "segywrite", {"tape=out.sgy"}, "a.su", "",
         "header", "out.sgy", {{"out.sgy", ref.read("a.ref")}}},
    };
    int numbersTaken = 0;
    for (const Held& c : held) {
        SCOPED_TRACE(c.what);
        Folder dir;
        dir.write("header", header);
        dir.write("binary", binary);
        dir.write("out.sgy", "an earlier tape\n");
        const ino_t inode = inodeOf(dir.path(c.freed));
        HeldModule run(dir, c.module, c.args, c.out);
        ASSERT_TRUE(run.waitUntilReadingInput());
        replaceFile(dir, c.freed, dir.read(c.freed));
        if (newFileWithNumber(dir, inode, c.takenBy, "another run's " + c.takenBy.toStdString() + "\n"))
            ++numbersTaken;
        run.feed(ref.read(c.tape));
        std::string err;
        const int status = run.finish(&err);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(err, "");
        const std::map<QString, std::string> now = snapshot(dir);
        for (const auto& [name, bytes] : c.whole) {
            const std::string got = now.count(name) ? now.at(name) : "<missing>";
            EXPECT_TRUE(got == bytes) << name.toStdString() << ": " << got.size() << " bytes, not " << bytes.size();
        }
    }
    // A run keeps the files it compares alive until it ends: none of their numbers
    // can go to another file meanwhile.
    EXPECT_EQ(numbersTaken, 0);
}

// Standard input closed: every module says so in the same words.
TEST(SuModulesSideBySide, StandardInputClosedIsToldAlike) {
    Folder dir;
    dir.write("b.su", testData(kTutorial));
    ASSERT_EQ(runScript(dir, "segyhdrs < b.su > /dev/null\n").status, 0);  // for segywrite
    const char* lines[] = {"sushw key=tracl a=1", "suwind key=tracl min=1", "susort", "segyclean",
                           "sufilter", "sugain agc=1", "segyread", "quickflip", "segyhdrs",
                           "segywrite tape=t.sgy", "segdread", "suresamp nt=10 dt=0.004",
                           "suxcor sufile=b.su"};
    for (const std::string line : lines) {
        SCOPED_TRACE(line);
        const Result r = runScript(dir, line + " <&- > o.su\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, line.substr(0, line.find(' ')) + ": cannot read standard input: Bad file descriptor\n");
    }
}

// A module stopped by SIGINT, SIGTERM or SIGHUP part-way through a tape removes its
// temporary file and ends by the signal; the tape it was replacing stays as it was,
// in the folder of a link's target too. A signal ignored when the module started
// stays ignored.
TEST(SuModulesSideBySide, AStoppedModuleLeavesNoTemporaryFile) {
    if (!systemTellsCalls()) GTEST_SKIP() << "/proc/<pid>/syscall cannot be read here";
    Folder ref;
    ref.write("a.su", testData(kTutorial));
    std::string many;  // 4.8 MB: more than one write of the tape goes out before the stop
    for (int i = 0; i < 300; ++i) many += ref.read("a.su");
    ref.write("many.su", many);
    ASSERT_EQ(runScript(ref, "segyhdrs < a.su > /dev/null && segywrite tape=many.sgy < many.su\n").status, 0);

    struct Stop {
        int sig;
        bool link;  // tape= a link to a tape in another folder
        bool ignored = false;
    };
    const Stop stops[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGINT, true},
                          {SIGTERM, true}, {SIGINT, false, true}};
    for (const Stop& c : stops) {
        SCOPED_TRACE(std::string(strsignal(c.sig)) + (c.link ? ", through a link" : "") +
                     (c.ignored ? ", ignored" : ""));
        Folder dir, other;
        dir.write("header", ref.read("header"));
        dir.write("binary", ref.read("binary"));
        const std::string earlier = "an earlier tape\n";
        QString tape = dir.path("out.sgy");
        if (c.link) {
            tape = other.path("out.sgy");
            ASSERT_TRUE(QFile::link(tape, dir.path("out.sgy")));
        }
        {
            QFile f(tape);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(earlier.data(), static_cast<qint64>(earlier.size()));
        }
        const std::map<QString, std::string> before = snapshot(dir), beforeOther = snapshot(other);
        const QString target = QFileInfo(tape).absolutePath();

        HeldModule run(dir, "segywrite", {"tape=out.sgy"}, "", c.ignored);
        run.feed(many.substr(0, many.size() / 2));
        // Held by its input: it has written part of the tape into its temporary file.
        ASSERT_TRUE(run.waitUntilReadingInput());
        const auto temporary = [&] {
            return QDir(target).entryList({"out.sgy.*"}, QDir::Files | QDir::Hidden);
        };
        ASSERT_EQ(temporary().size(), 1);
        EXPECT_GT(QFileInfo(target + "/" + temporary().front()).size(), 0);
        ASSERT_EQ(::kill(run.pid(), c.sig), 0);
        std::string err;
        if (c.ignored) {
            // Going on with the rest of its input, it writes the whole tape.
            run.feed(many.substr(many.size() / 2));
            const int status = run.finish(&err);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(err, "");
            QFile f(tape);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll().toStdString() == ref.read("many.sgy"));
            EXPECT_EQ(temporary().size(), 0);
            continue;
        }
        const int status = run.finish(&err);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << status;
        EXPECT_EQ(err, "");
        EXPECT_TRUE(snapshot(dir) == before);
        EXPECT_TRUE(snapshot(other) == beforeOther);
        EXPECT_EQ(temporary().size(), 0);
    }
}
