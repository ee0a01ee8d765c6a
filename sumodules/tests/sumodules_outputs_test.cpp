// The files a module writes by name (tape=, hfile=, bfile=): a pipe is written
// through, a symbolic link keeps pointing at the file that now holds the output, a
// replaced file keeps its permissions; one that is the input is refused; a failed
// write says what became of the target. Run as real processes on the disk.
#include "sumodules/tests/SuProcessKit.h"
#include "sumodules/tests/SuTestKit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sutest;

namespace {

const std::string kTutorial = "JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su";
const std::string kJunk = "JohnWStockwellJr__SeisUnix/src/demos/Reading_Data/Segy_read_write/junk.sgy";

bool isFifo(const QString& path) {
    struct stat st {};
    return ::lstat(path.toLocal8Bit().constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

unsigned modeOf(const QString& path) {
    struct stat st {};
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A module run in the folder while the test reads the FIFO `fifo` of that folder:
// the read end is opened first, without waiting for a writer, and read until the
// module has ended. Returns what came through the FIFO.
std::string readFifoDuring(const Folder& dir, const QString& fifo, const QString& module,
                           const QStringList& args, const QString& in, Result* result) {
    const int fd = ::open(dir.path(fifo).toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(fd, 0);
    QProcess p;
    startModule(p, dir, module, args, in);
    std::string got;
    char buf[4096];
    QElapsedTimer clock;
    clock.start();
    while (fd >= 0 && clock.elapsed() < 60000) {
        const bool ended = p.state() == QProcess::NotRunning;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            got.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0 && ended) break;  // no writer left, and the module is done
        p.waitForFinished(5);
    }
    if (fd >= 0) ::close(fd);
    p.waitForFinished(60000);
    result->status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    result->err = p.readAllStandardError().toStdString();
    return got;
}

// A module run as runModule() does, with a file size limit of `bytes` set in the child.
Result runWithSizeLimit(const Folder& dir, const QString& module, const QStringList& args,
                        const QString& in, rlim_t bytes) {
    QProcess p;
    p.setChildProcessModifier([bytes] {
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    startModule(p, dir, module, args, in);
    p.waitForFinished(60000);
    Result r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.err = p.readAllStandardError().toStdString();
    return r;
}

}  // namespace

TEST(SuModulesOutputs, ANamedOutputThatIsAnInputIsRefusedBeforeAnythingIsWritten) {
    Folder dir;
    dir.write("x.sgy", testData(kJunk));
    dir.write("g.su", testData(kTutorial));
    dir.write("m.sgy", testData("equinor__segyio/test-data/multi-text.sgy"));
    ASSERT_TRUE(QFile::link("x.sgy", dir.path("l.sgy")));
    ASSERT_TRUE(QFile::link("m.sgy", dir.path("ml.sgy")));
    ASSERT_TRUE(QFile::link("g.su", dir.path("gl.su")));
    ASSERT_EQ(runModule(dir, "segyhdrs", {}, "g.su").status, 0);  // header, binary
    const std::map<QString, std::string> before = snapshot(dir);

    struct Case { QString module; QStringList args; QString in; std::string message; };
    const Case cases[] = {
        {"segyread", {"tape=x.sgy", "hfile=x.sgy"}, "", "tape=x.sgy and hfile=x.sgy"},
        {"segyread", {"tape=x.sgy", "bfile=l.sgy"}, "", "tape=x.sgy and bfile=l.sgy"},
        // (xfile= counts for a tape with extended text headers only)
        {"segyread", {"tape=ml.sgy", "xfile=m.sgy"}, "", "tape=ml.sgy and xfile=m.sgy"},
        {"segyread", {"hfile=l.sgy"}, "x.sgy", "standard input and hfile=l.sgy"},
        {"segyread", {"bfile=x.sgy"}, "l.sgy", "standard input and bfile=x.sgy"},
        // two outputs of one name, not there yet: neither is made
        {"segyread", {"tape=x.sgy", "hfile=h.txt", "bfile=./h.txt"}, "", "hfile=h.txt and bfile=./h.txt"},
        {"segyhdrs", {"hfile=g.su"}, "g.su", "standard input and hfile=g.su"},
        {"segyhdrs", {"bfile=gl.su"}, "g.su", "standard input and bfile=gl.su"},
        {"segywrite", {"tape=gl.su"}, "g.su", "standard input and tape=gl.su"},
        {"segywrite", {"tape=header"}, "g.su", "hfile=header and tape=header"},
    };
    for (const Case& c : cases) {
        const Result r = runModule(dir, c.module, c.args, c.in);
        const std::string what = c.module.toStdString() + " " + c.args.join(' ').toStdString();
        EXPECT_EQ(r.status, 1) << what;
        EXPECT_EQ(r.err, c.module.toStdString() + ": " + c.message + " are the same file\n") << what;
        EXPECT_TRUE(r.out.empty()) << what;  // not one trace either
        EXPECT_TRUE(snapshot(dir) == before) << what;
    }
    // Devices are no files of their own: both header files may go to /dev/null.
    const Result r = runModule(dir, "segyread", {"tape=x.sgy", "hfile=/dev/null", "bfile=/dev/null"}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.size(), testData(kJunk).size() - 3600);  // every trace
}

TEST(SuModulesOutputs, AFailedNamedWriteSaysWhatBecameOfTheTarget) {
    Folder dir;
    dir.write("x.sgy", testData(kJunk));
    std::vector<Trace> traces;
    for (int i = 0; i < 100; ++i) traces.push_back(makeTrace(i, 250));
    dir.write("big.su", bytesOf(traces));  // 124 000 bytes: more than a pipe holds
    ASSERT_EQ(runModule(dir, "segyhdrs", {}, "big.su").status, 0);
    dir.write("old.txt", "an earlier header");
    dir.write("old.sgy", "an earlier tape");
    const std::map<QString, std::string> before = snapshot(dir);

    // A file size limit of 1000 bytes: a new file is not made, an earlier one stays.
    const std::string limit = "cannot be written (the file size limit was reached)";
    struct Case { QString module; QStringList args; QString in; std::string message; };
    const Case cases[] = {
        {"segyread", {"tape=x.sgy", "hfile=new.txt"}, "", "hfile=new.txt: " + limit + "; no file was created."},
        {"segyread", {"tape=x.sgy", "hfile=old.txt"}, "", "hfile=old.txt: " + limit + "; the original is unchanged."},
        {"segyhdrs", {"hfile=new.txt"}, "big.su", "hfile=new.txt: " + limit + "; no file was created."},
        {"segywrite", {"tape=new.sgy"}, "big.su", "tape=new.sgy: " + limit + "; no file was created."},
        {"segywrite", {"tape=old.sgy"}, "big.su", "tape=old.sgy: " + limit + "; the original is unchanged."},
    };
    for (const Case& c : cases) {
        const Result r = runWithSizeLimit(dir, c.module, c.args, c.in, 1000);
        const std::string what = c.module.toStdString() + " " + c.args.join(' ').toStdString();
        EXPECT_EQ(r.status, 1) << what;
        EXPECT_EQ(r.err, c.module.toStdString() + ": " + c.message + "\n") << what;
        EXPECT_TRUE(snapshot(dir) == before) << what;  // no temporary file left either
    }

    // Written straight: a device that takes nothing, a FIFO whose reader leaves after
    // the first byte.
    Result r = runModule(dir, "segywrite", {"tape=/dev/full"}, "big.su");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "segywrite: tape=/dev/full: cannot be written (the disk is full).\n");
    const QByteArray fifo = QFile::encodeName(dir.path("t.fifo"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    std::thread reader([&] {
        const int fd = ::open(fifo.constData(), O_RDONLY);
        char one;
        if (fd >= 0 && ::read(fd, &one, 1) >= 0) ::close(fd);
    });
    r = runModule(dir, "segywrite", {"tape=t.fifo"}, "big.su");
    // Should the module never open the FIFO, the reader's wait is ended here.
    const int release = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
    if (release >= 0) ::close(release);
    reader.join();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "segywrite: tape=t.fifo: cannot be written (" + std::string(std::strerror(EPIPE)) +
                         "); the output is incomplete.\n");
}

TEST(SuModulesOutputs, SegyreadHeaderFilesThroughAPipeAndALink) {
    Folder dir;
    dir.write("junk.sgy", testData(kJunk));
    // The reference: both files written plainly.
    Result r = runModule(dir, "segyread", {"tape=junk.sgy", "hfile=h.txt", "bfile=b.bin"}, "");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string header = dir.read("h.txt"), binary = dir.read("b.bin");
    ASSERT_EQ(binary.size(), 400u);

    // hfile= a FIFO, bfile= a link (relative, into a subfolder) to a file of mode 0640.
    ASSERT_EQ(::mkfifo(dir.path("h.fifo").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path("")).mkdir("sub"));
    dir.write("sub/real.bin", "an older binary header");
    ASSERT_EQ(::chmod(dir.path("sub/real.bin").toLocal8Bit().constData(), 0640), 0);
    ASSERT_TRUE(QFile::link("sub/real.bin", dir.path("b.link")));
    const std::string piped = readFifoDuring(dir, "h.fifo", "segyread",
                                             {"tape=junk.sgy", "hfile=h.fifo", "bfile=b.link"}, "", &r);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(piped, header);
    EXPECT_TRUE(isFifo(dir.path("h.fifo")));
    EXPECT_TRUE(QFileInfo(dir.path("b.link")).isSymLink());
    EXPECT_EQ(QFileInfo(dir.path("b.link")).symLinkTarget(), dir.path("sub/real.bin"));
    EXPECT_EQ(dir.read("sub/real.bin"), binary);
    EXPECT_EQ(modeOf(dir.path("sub/real.bin")), 0640u);
    // Nothing else appeared: no temporary file beside the link or the file.
    EXPECT_EQ(QDir(dir.path("")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size(), 5);
    EXPECT_EQ(QDir(dir.path("sub")).entryList(QDir::Files).size(), 1);
}

TEST(SuModulesOutputs, SegywriteTapeAndSegyhdrsFilesThroughPipesAndLinks) {
    Folder dir;
    dir.write("data.su", testData(kTutorial));
    Result r = runScript(dir, "segyhdrs <data.su\nsegywrite <data.su tape=plain.sgy\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string plain = dir.read("plain.sgy"), header = dir.read("header"),
                      binary = dir.read("binary");
    ASSERT_EQ(plain.size(), 3600u + 32 * 496);

    // tape= a FIFO: its reader gets the SEG-Y file.
    ASSERT_EQ(::mkfifo(dir.path("t.fifo").toLocal8Bit().constData(), 0600), 0);
    const std::string piped = readFifoDuring(dir, "t.fifo", "segywrite", {"tape=t.fifo"}, "data.su", &r);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(piped == plain) << piped.size();
    EXPECT_TRUE(isFifo(dir.path("t.fifo")));

    // tape= a link to an existing file: the file is replaced, the link stays.
    dir.write("old.sgy", "an earlier tape");
    ASSERT_TRUE(QFile::link(dir.path("old.sgy"), dir.path("t.link")));
    r = runModule(dir, "segywrite", {"tape=t.link"}, "data.su");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(QFileInfo(dir.path("t.link")).isSymLink());
    EXPECT_TRUE(dir.read("old.sgy") == plain);

    // segyhdrs: hfile= a link to a file not there yet (made where the link points),
    // bfile= a FIFO.
    ASSERT_TRUE(QFile::link("new-header", dir.path("h.link")));
    ASSERT_EQ(::mkfifo(dir.path("b.fifo").toLocal8Bit().constData(), 0600), 0);
    const std::string bin = readFifoDuring(dir, "b.fifo", "segyhdrs", {"hfile=h.link", "bfile=b.fifo"},
                                           "data.su", &r);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(bin, binary);
    EXPECT_TRUE(QFileInfo(dir.path("h.link")).isSymLink());
    EXPECT_EQ(dir.read("new-header"), header);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(modeOf(dir.path("new-header")), 0666u & ~mask);
}

namespace {

// A descriptor a module is started with, as a shell would set it up.
struct Fd {
    enum Kind { Pipe, Socket, File, Input, Deleted, Null, SameAs0, SameAs1 } kind = Pipe;
    QString name;  // File (truncated, as "> name"), Input, Deleted (made, then removed)
    std::string feed;  // Socket: sent to the module, then its sending side shut
};

struct SpawnResult {
    int status = -1;
    std::map<int, std::string> got;  // what each pipe, socket or deleted file received
};

// Starts a module in the folder with the descriptors `fds` (0, 1, 2, 3 ...); its
// error text goes to a pipe (descriptor 2) unless `fds` says otherwise. Reads every
// pipe and socket to its end, waits for the module, and reads back each deleted file.
SpawnResult spawnModule(const Folder& dir, const QString& module, const QStringList& args,
                        std::map<int, Fd> fds) {
    if (!fds.count(2)) fds[2] = Fd{};
    if (!fds.count(0)) fds[0] = Fd{Fd::Null, {}};
    SpawnResult r;
    std::map<int, int> childEnd, parentEnd, deleted;
    for (const auto& [n, fd] : fds) {
        int pair[2] = {-1, -1};
        const QByteArray path = QFile::encodeName(dir.path(fd.name));
        switch (fd.kind) {
        case Fd::Pipe:
            EXPECT_EQ(::pipe2(pair, O_CLOEXEC), 0);
            childEnd[n] = pair[1];
            parentEnd[n] = pair[0];
            break;
        case Fd::Socket:
            EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
            childEnd[n] = pair[1];
            parentEnd[n] = pair[0];
            break;
        case Fd::File:
            childEnd[n] = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            break;
        case Fd::Input:
            childEnd[n] = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            break;
        case Fd::Deleted: {
            childEnd[n] = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            const std::string earlier(5000, 'e');  // longer than what replaces it
            EXPECT_EQ(::write(childEnd[n], earlier.data(), earlier.size()), ssize_t(earlier.size()));
            EXPECT_EQ(::unlink(path.constData()), 0);
            deleted[n] = childEnd[n];
            break;
        }
        case Fd::Null:
            childEnd[n] = ::open("/dev/null", O_RDWR | O_CLOEXEC);
            break;
        case Fd::SameAs0:  // one socket both ways, as an inetd-style start
            childEnd[n] = ::fcntl(childEnd.at(0), F_DUPFD_CLOEXEC, 0);
            break;
        case Fd::SameAs1:  // as "2>&1"
            childEnd[n] = ::fcntl(childEnd.at(1), F_DUPFD_CLOEXEC, 0);
            break;
        }
        EXPECT_GE(childEnd[n], 0) << n;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The descriptors are set from copies above the range, so that none is
    // overwritten before it is copied.
    for (const auto& [n, fd] : childEnd) {
        posix_spawn_file_actions_adddup2(&actions, fd, 100 + n);
    }
    for (const auto& [n, fd] : childEnd) {
        posix_spawn_file_actions_adddup2(&actions, 100 + n, n);
        posix_spawn_file_actions_addclose(&actions, 100 + n);
    }
    const pid_t pid = spawnInFolder(dir, module, args, actions);
    for (const auto& [n, fd] : childEnd)
        if (!deleted.count(n)) ::close(fd);
    // What a socket feeds the module is sent beside the reading, so that neither
    // side waits for the other.
    std::vector<std::thread> feeders;
    std::vector<int> fed;  // closed once their feeder is done
    for (const auto& [n, fd] : fds)
        if (fd.kind == Fd::Socket && !fd.feed.empty())
            fed.push_back(parentEnd.at(n)), feeders.emplace_back([end = parentEnd.at(n), bytes = fd.feed] {
                for (std::size_t at = 0; at < bytes.size();) {
                    const ssize_t put = ::send(end, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
                    if (put <= 0) break;
                    at += static_cast<std::size_t>(put);
                }
                ::shutdown(end, SHUT_WR);
            });
    // Every pipe and socket read to its end.
    std::vector<pollfd> open;
    for (const auto& [n, fd] : parentEnd) open.push_back({fd, POLLIN, 0});
    char buf[65536];
    while (!open.empty()) {
        if (::poll(open.data(), open.size(), 60000) <= 0) break;
        for (auto it = open.begin(); it != open.end();) {
            if (it->revents == 0) {
                ++it;
                continue;
            }
            const ssize_t n = ::read(it->fd, buf, sizeof buf);
            if (n > 0) {
                for (const auto& [k, fd] : parentEnd)
                    if (fd == it->fd) r.got[k].append(buf, static_cast<std::size_t>(n));
                ++it;
            } else {
                if (std::find(fed.begin(), fed.end(), it->fd) == fed.end()) ::close(it->fd);
                it = open.erase(it);
            }
        }
    }
    for (std::thread& t : feeders) t.join();
    for (const int fd : fed) ::close(fd);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid)
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    for (const auto& [n, fd] : deleted) {
        struct stat st {};
        ::fstat(fd, &st);
        std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
        EXPECT_EQ(::pread(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
        r.got[n] = bytes;
        ::close(fd);
    }
    return r;
}

}  // namespace

// A named output that is standard output is refused, as is one that is an input;
// the system's descriptor names reach what the descriptor holds: a pipe, a socket,
// a file or a deleted file; standard input counts only when the module reads it.
TEST(SuModulesOutputs, StandardStreamsAndDescriptorNames) {
    Folder dir;
    dir.write("x.sgy", testData(kJunk));
    dir.write("data.su", testData(kTutorial));
    // The references: every output written into a plain file.
    Result plain = runModule(dir, "segyread", {"tape=x.sgy", "hfile=h.ref", "bfile=b.ref"}, "");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string traces = plain.out, header = dir.read("h.ref"), binary = dir.read("b.ref");
    plain = runModule(dir, "segyhdrs", {"hfile=hh.ref", "bfile=hb.ref"}, "data.su");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string copy = plain.out, cards = dir.read("hh.ref");
    ASSERT_EQ(runModule(dir, "segywrite", {"tape=t.ref", "hfile=hh.ref", "bfile=hb.ref"}, "data.su").status, 0);
    const std::string tape = dir.read("t.ref");
    ASSERT_EQ(traces.size(), testData(kJunk).size() - 3600);
    ASSERT_EQ(copy, testData(kTutorial));
    dir.write("h", "an earlier header");

    using Fds = std::map<int, Fd>;
    const Fd pipe{Fd::Pipe, {}}, socket{Fd::Socket, {}}, null{Fd::Null, {}};
    struct Case {
        const char* what;
        QString module;
        QStringList args;
        Fds fds;
        std::string message;                // refused: "<module>: <message>" on standard error
        std::map<int, std::string> got;     // what pipes, sockets and deleted files received
        std::map<QString, std::string> files;  // files of the folder afterwards
    };
    const std::string same = " are the same file\n";
    const Case cases[] = {
        // standard output's own file or pipe: refused, nothing written anywhere
        {"hfile=/dev/stdout > out.su", "segyread", {"tape=x.sgy", "hfile=/dev/stdout", "bfile=/dev/null"},
         Fds{{1, {Fd::File, "out.su"}}}, "standard output and hfile=/dev/stdout", {}, {{"out.su", ""}}},
        {"segyhdrs < data.su > header", "segyhdrs", {}, Fds{{0, {Fd::Input, "data.su"}}, {1, {Fd::File, "header"}}},
         "standard output and hfile=header", {}, {{"header", ""}}},
        {"bfile=/proc/self/fd/1 > out.su", "segyhdrs", {"hfile=/dev/null", "bfile=/proc/self/fd/1"},
         Fds{{0, {Fd::Input, "data.su"}}, {1, {Fd::File, "out.su"}}},
         "standard output and bfile=/proc/self/fd/1", {}, {{"out.su", ""}}},
        {"hfile=/dev/stdout | cat", "segyread", {"tape=x.sgy", "hfile=/dev/stdout", "bfile=/dev/null"},
         Fds{{1, pipe}}, "standard output and hfile=/dev/stdout", {{1, ""}}, {}},
        {"bfile=/dev/fd/1 | cat", "segyread", {"tape=x.sgy", "hfile=/dev/null", "bfile=/dev/fd/1"},
         Fds{{1, pipe}}, "standard output and bfile=/dev/fd/1", {{1, ""}}, {}},
        {"hfile=/dev/stderr 2>&1 | cat", "segyread", {"tape=x.sgy", "hfile=/dev/stderr", "bfile=/dev/null"},
         Fds{{1, pipe}, {2, {Fd::SameAs1, {}}}}, "standard output and hfile=/dev/stderr", {}, {}},
        // an input reached through a descriptor name
        {"hfile=/dev/fd/3 3< x.sgy", "segyread", {"tape=x.sgy", "hfile=/dev/fd/3", "bfile=/dev/null"},
         Fds{{1, pipe}, {3, {Fd::Input, "x.sgy"}}}, "tape=x.sgy and hfile=/dev/fd/3", {{1, ""}}, {}},
        {"hfile=/dev/stdin < data.su", "segyhdrs", {"hfile=/dev/stdin", "bfile=/dev/null"},
         Fds{{0, {Fd::Input, "data.su"}}, {1, pipe}}, "standard input and hfile=/dev/stdin", {{1, ""}}, {}},
        // written straight into a pipe or socket behind the name
        {"hfile=/dev/stderr 2>&1 >out.su | cat", "segyread", {"tape=x.sgy", "hfile=/dev/stderr", "bfile=/dev/null"},
         Fds{{1, {Fd::File, "out.su"}}, {2, pipe}}, "", {{2, header}}, {{"out.su", traces}}},
        {"hfile=/dev/fd/3 (a pipe) bfile=/proc/self/fd/4 (a socket)", "segyread",
         {"tape=x.sgy", "hfile=/dev/fd/3", "bfile=/proc/self/fd/4"}, Fds{{1, pipe}, {3, pipe}, {4, socket}}, "",
         {{1, traces}, {3, header}, {4, binary}}, {}},
        {"segywrite tape=/dev/stdout | cat", "segywrite", {"tape=/dev/stdout", "hfile=hh.ref", "bfile=hb.ref"},
         Fds{{0, {Fd::Input, "data.su"}}, {1, pipe}}, "", {{1, tape}}, {}},
        {"segyhdrs hfile=/dev/fd/3 (a socket) | cat", "segyhdrs", {"hfile=/dev/fd/3", "bfile=/dev/null"},
         Fds{{0, {Fd::Input, "data.su"}}, {1, pipe}, {3, socket}}, "", {{1, copy}, {3, cards}}, {}},
        // a file behind the name: written through the descriptor, where it stands
        {"hfile=/dev/fd/3, a deleted file", "segyread", {"tape=x.sgy", "hfile=/dev/fd/3", "bfile=/dev/null"},
         Fds{{1, pipe}, {3, {Fd::Deleted, "gone.txt"}}}, "", {{1, traces}, {3, std::string(5000, 'e') + header}}, {}},
        {"hfile=/dev/fd/3 3> named.txt", "segyread", {"tape=x.sgy", "hfile=/dev/fd/3", "bfile=/dev/null"},
         Fds{{1, pipe}, {3, {Fd::File, "named.txt"}}}, "", {{1, traces}}, {{"named.txt", header}}},
        // standard input that is not read is no input
        {"tape=x.sgy hfile=h < h", "segyread", {"tape=x.sgy", "hfile=h", "bfile=/dev/null"},
         Fds{{0, {Fd::Input, "h"}}, {1, pipe}}, "", {{1, traces}}, {{"h", header}}},
        // devices are shared
        {"hfile=/dev/null bfile=/dev/null > /dev/null", "segyread",
         {"tape=x.sgy", "hfile=/dev/null", "bfile=/dev/null"}, Fds{{1, null}}, "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::map<QString, std::string> before = snapshot(dir);
        const SpawnResult r = spawnModule(dir, c.module, c.args, c.fds);
        // The error text: on its own pipe, or on standard output's after "2>&1".
        const int errFd = c.fds.count(2) ? 1 : 2;
        const std::string err = r.got.count(errFd) ? r.got.at(errFd) : "";
        if (c.message.empty()) {
            EXPECT_EQ(r.status, 0) << err;
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(err, c.module.toStdString() + ": " + c.message + same);
        }
        for (const auto& [n, bytes] : c.got) {
            const std::string got = r.got.count(n) ? r.got.at(n) : "";
            EXPECT_TRUE(got == bytes) << "descriptor " << n << ": " << got.size() << " bytes, not " << bytes.size();
        }
        // The folder: the files named changed as said, every other one as it was,
        // and nothing new (no temporary file, no file named after a link's text).
        std::map<QString, std::string> expected = before;
        for (const auto& [name, bytes] : c.files) expected[name] = bytes;
        std::map<QString, std::string> after = snapshot(dir);
        EXPECT_TRUE(after == expected);
        for (const auto& [name, bytes] : after)
            if (!expected.count(name)) ADD_FAILURE() << "new file " << name.toStdString();
        // Files the case made for its descriptors are not carried to the next.
        for (const auto& [n, fd] : c.fds)
            if (fd.kind == Fd::File) QFile::remove(dir.path(fd.name));
    }
}

namespace {

// The inode of every file of the folder: a file written through a descriptor keeps
// its own, where a replaced one would get a new one.
std::map<QString, ino_t> inodes(const Folder& dir) {
    std::map<QString, ino_t> found;
    for (const QString& name : QDir(dir.path("")).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(dir.path(name)).constData(), &st) == 0) found[name] = st.st_ino;
    }
    return found;
}

}  // namespace

// A name of one of the module's own descriptors is written through that descriptor
// as the shell set it up (after ">>" appended, what the group writes later after it,
// no right on the folder needed); segyread's extended header file is counted only
// when this tape has some; one socket may be read and written; a descriptor not open
// at the start is told as such, whatever the module has opened under its number.
TEST(SuModulesOutputs, OwnDescriptorsAreWrittenAsTheCallerSetThemUp) {
    const std::string junk = testData(kJunk), data = testData(kTutorial);
    const std::string multi = testData("equinor__segyio/test-data/multi-text.sgy");
    const std::string broken = testData("equinor__segyio/test-data/broken.sgy");
    // The references, each output written into a plain file.
    Folder ref;
    ref.write("x.sgy", junk);
    ref.write("cut.sgy", broken);
    ref.write("data.su", data);
    Result r = runModule(ref, "segyread", {"tape=x.sgy", "hfile=h", "bfile=b", "verbose=1"}, "");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string traces = r.out, header = ref.read("h"), reel = ref.read("b"), count = r.err;
    ASSERT_EQ(count.rfind("segyread: ", 0), 0u);
    r = runModule(ref, "segyread", {"tape=cut.sgy", "hfile=ch", "bfile=/dev/null"}, "");
    ASSERT_EQ(r.status, 1);
    const std::string cutTraces = r.out, cutHeader = ref.read("ch"), cutMessage = r.err;
    ASSERT_EQ(cutMessage, "segyread: trace 4 is cut short: 68 of 256 bytes (truncated file)\n");
    ASSERT_EQ(runModule(ref, "segyhdrs", {"hfile=hh", "bfile=hb"}, "data.su").status, 0);
    const std::string cards = ref.read("hh"), binary = ref.read("hb");
    ASSERT_EQ(runModule(ref, "segywrite", {"tape=t.sgy", "hfile=hh", "bfile=hb"}, "data.su").status, 0);
    const std::string tape = ref.read("t.sgy");
    ASSERT_EQ(tape.size(), 3600u + 32 * 496);
    r = runModule(ref, "sushw", {"key=tracf", "a=7"}, "data.su");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string renumbered = r.out;

    // Each line runs in a folder of its own holding the inputs and `files`; afterwards
    // the folder holds exactly `files` changed by `after`, every file that was there
    // keeps its inode (none replaced), and the line's error text is `err`.
    const std::map<QString, std::string> inputs = {
        {"x.sgy", junk}, {"cut.sgy", broken}, {"multi.sgy", multi}, {"data.su", data}, {"hh", cards}, {"hb", binary}};
    const std::string earlier = "what the file held before\n";
    const std::string writeTape = "segywrite tape=/dev/stdout hfile=hh bfile=hb < data.su";
    struct Line {
        const char* script;
        int status;
        std::string err;
        std::map<QString, std::string> files, after;
        bool readOnlyFolder = false;  // ro/o.sgy, writable, in a folder that is not
    };
    const Line lines[] = {
        // the controls: a file or a pipe on standard output gets what tape=file gets
        {"segywrite tape=t.sgy hfile=hh bfile=hb < data.su", 0, "", {}, {{"t.sgy", tape}}},
        {"segywrite tape=/dev/stdout hfile=hh bfile=hb < data.su > o.sgy", 0, "", {{"o.sgy", earlier}}, {{"o.sgy", tape}}},
        {"segywrite tape=/dev/stdout hfile=hh bfile=hb < data.su | cat > o.sgy", 0, "", {}, {{"o.sgy", tape}}},
        // appended after ">>", what the group writes later follows it
        {"{ segywrite tape=/dev/stdout hfile=hh bfile=hb < data.su; echo TRAILER; } >> o.sgy", 0, "",
         {{"o.sgy", earlier}}, {{"o.sgy", earlier + tape + "TRAILER\n"}}},
        {"{ echo HEAD; segywrite tape=/dev/fd/3 hfile=hh bfile=hb < data.su 3>&1; echo TAIL; } > o.sgy", 0, "",
         {{"o.sgy", earlier}}, {{"o.sgy", "HEAD\n" + tape + "TAIL\n"}}},
        // the log keeps what it held, the header, then the module's own words
        {"segyread tape=cut.sgy hfile=/dev/stderr bfile=/dev/null xfile=/dev/null > o.su 2>> log", 1, "", {{"log", earlier}},
         {{"o.su", cutTraces}, {"log", earlier + cutHeader + cutMessage}}},
        {"segyread tape=x.sgy hfile=/dev/stderr bfile=/dev/null verbose=1 > o.su 2>> log", 0, "", {{"log", earlier}},
         {{"o.su", traces}, {"log", earlier + header + count}}},
        // the same descriptor seen through the module's thread
        {"{ segyread tape=x.sgy hfile=/proc/thread-self/fd/3 bfile=/dev/null > /dev/null; echo MARK >&3; } 3>> t", 0, "",
         {{"t", earlier}}, {{"t", earlier + header + "MARK\n"}}},
        // a file whose folder may not be written
        {"segywrite tape=/dev/stdout hfile=hh bfile=hb < data.su > ro/o.sgy", 0, "", {}, {}, true},
        // segyread's extended header file: not counted where none is written ...
        {"segyread tape=x.sgy > xhdrs", 0, "", {}, {{"xhdrs", traces}, {"header", header}, {"binary", reel}}},
        // ... refused, before anything is written, where it would be
        {"segyread tape=multi.sgy > xhdrs", 1, "segyread: standard output and xfile=xhdrs are the same file\n", {}, {{"xhdrs", ""}}},
        // a descriptor not open at the start, though the tape took its number since
        {"segyread tape=x.sgy hfile=/dev/fd/3 bfile=b > o.su 3>&-", 1,
         "segyread: hfile=/dev/fd/3: cannot be written (" + std::string(std::strerror(EBADF)) + ").\n", {}, {{"o.su", ""}}},
        {"segyread tape=x.sgy hfile=h bfile=/dev/fd/3 > o.su 3>&-", 1,
         "segyread: bfile=/dev/fd/3: cannot be written (" + std::string(std::strerror(EBADF)) + ").\n", {}, {{"o.su", ""}}},
        {"segyread tape=x.sgy hfile=/dev/fd/9 bfile=b > o.su", 1,
         "segyread: hfile=/dev/fd/9: cannot be written (" + std::string(std::strerror(EBADF)) + ").\n", {}, {{"o.su", ""}}},
        {"segywrite tape=/dev/fd/3 hfile=hh bfile=hb < data.su 3>&-", 1,
         "segywrite: tape=/dev/fd/3: cannot be written (" + std::string(std::strerror(EBADF)) + ").\n", {}, {}},
        // a pipe or FIFO that is read and written stays refused
        {"cat data.su | segywrite tape=/dev/stdin hfile=hh bfile=hb", 1,
         "segywrite: standard input and tape=/dev/stdin are the same file\n", {}, {}},
        {"mkfifo f.fifo && segyhdrs hfile=f.fifo bfile=/dev/null 0<>f.fifo; s=$?; rm f.fifo; exit $s", 1,
         "segyhdrs: standard input and hfile=f.fifo are the same file\n", {}, {}},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.script);
        Folder dir;
        for (const auto& [name, bytes] : inputs) dir.write(name, bytes);
        for (const auto& [name, bytes] : line.files) dir.write(name, bytes);
        const QByteArray ro = QFile::encodeName(dir.path("ro"));
        ino_t roInode = 0;
        if (line.readOnlyFolder) {
            ASSERT_TRUE(QDir(dir.path("")).mkdir("ro"));
            dir.write("ro/o.sgy", earlier);
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(dir.path("ro/o.sgy")).constData(), &st), 0);
            roInode = st.st_ino;
            ASSERT_EQ(::chmod(ro.constData(), 0555), 0);
        }
        std::map<QString, std::string> expected = snapshot(dir);
        const std::map<QString, ino_t> before = inodes(dir);
        const Result run = runScript(dir, std::string(line.script) + "\n");
        EXPECT_EQ(run.status, line.status);
        EXPECT_EQ(run.err, line.err);
        for (const auto& [name, bytes] : line.after) expected[name] = bytes;
        std::map<QString, std::string> after = snapshot(dir);
        expected.erase("run.sh");
        after.erase("run.sh");
        for (const auto& [name, bytes] : after)
            if (!expected.count(name)) ADD_FAILURE() << "new file " << name.toStdString();
        for (const auto& [name, bytes] : expected) {
            const std::string got = after.count(name) ? after.at(name) : "<missing>";
            EXPECT_TRUE(got == bytes) << name.toStdString() << ": " << got.size() << " bytes, not " << bytes.size();
        }
        const std::map<QString, ino_t> now = inodes(dir);
        for (const auto& [name, inode] : before)
            if (name != "run.sh" && now.count(name)) EXPECT_EQ(now.at(name), inode) << name.toStdString() << " was replaced";
        if (line.readOnlyFolder) {
            struct stat st {};
            EXPECT_EQ(::stat(QFile::encodeName(dir.path("ro/o.sgy")).constData(), &st), 0);
            EXPECT_EQ(st.st_ino, roInode);
            EXPECT_TRUE(dir.read("ro/o.sgy") == tape);
            EXPECT_EQ(QDir(dir.path("ro")).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
            ::chmod(ro.constData(), 0755);
        }
    }

    // One socket as standard input and output, as an inetd-style start: its two
    // directions are apart, so a module may write a named output into it; standard
    // output's own direction still takes no named output.
    Folder dir;
    for (const auto& [name, bytes] : inputs) dir.write(name, bytes);
    using Fds = std::map<int, Fd>;
    const auto socketWith = [](const std::string& feed) { return Fds{{0, {Fd::Socket, {}, feed}}, {1, {Fd::SameAs0, {}}}}; };
    struct OverSocket {
        QString module;
        QStringList args;
        std::string feed;
        int status;
        std::string back, err;  // what came back through the socket; the error text
    };
    const OverSocket overSocket[] = {
        {"segywrite", {"tape=/dev/stdout", "hfile=hh", "bfile=hb"}, data, 0, tape, ""},
        {"sushw", {"key=tracf", "a=7"}, data, 0, renumbered, ""},
        {"segyread", {"hfile=/dev/null", "bfile=/dev/null"}, junk, 0, traces, ""},
        {"segyhdrs", {"hfile=/dev/stdout", "bfile=/dev/null"}, data, 1, "",
         "segyhdrs: standard output and hfile=/dev/stdout are the same file\n"},
    };
    for (const OverSocket& c : overSocket) {
        SCOPED_TRACE(c.module.toStdString() + " " + c.args.join(' ').toStdString());
        const std::map<QString, std::string> before = snapshot(dir);
        const SpawnResult got = spawnModule(dir, c.module, c.args, socketWith(c.feed));
        EXPECT_EQ(got.status, c.status);
        const std::string back = got.got.count(0) ? got.got.at(0) : "";
        EXPECT_TRUE(back == c.back) << back.size() << " bytes, not " << c.back.size();
        EXPECT_EQ(got.got.count(2) ? got.got.at(2) : "", c.err);
        EXPECT_TRUE(snapshot(dir) == before);
    }
}

namespace {

// The tutorial's traces 200 times over: 3.2 MB, more than one read of a module.
std::string manyTraces() {
    std::string bytes;
    for (int i = 0; i < 200; ++i) bytes += testData(kTutorial);
    return bytes;
}

// Removes every file of the folder that `keep` does not hold.
void removeAllBut(const Folder& dir, const std::map<QString, std::string>& keep) {
    for (const auto& [name, bytes] : filesOf(dir))
        if (!keep.count(name)) QFile::remove(dir.path(name));
}

}  // namespace

// Standard output on the file of an input the module reads is refused before
// anything is written: the module would read back what it writes, after ">>" until
// the disk is full. A file size limit keeps a line that is not refused from filling
// the disk. Each refused line runs again appending to another file, which then holds
// what the line writes into a fresh one. Devices, standard output that the module
// does not write, and one socket on both streams are no such file.
TEST(SuModulesOutputs, StandardOutputOnAnInputIsRefusedBeforeTheModuleReadsItsOwnOutput) {
    Folder dir;
    const std::string many = manyTraces();
    dir.write("a.su", many);
    dir.write("b.su", testData(kTutorial));
    dir.write("r.segd", testData("JohnWStockwellJr__SeisUnix/src/demos/Reading_Data/Segdread/3stomp_test.segd"));
    ASSERT_TRUE(QFile::link("a.su", dir.path("al.su")));
    ASSERT_EQ(runScript(dir, "segyhdrs hfile=hh bfile=hb < b.su > /dev/null && "
                             "segywrite tape=a.sgy hfile=hh bfile=hb < a.su\n").status, 0);
    const std::map<QString, std::string> inputs = filesOf(dir);
    const std::string limit = "ulimit -f 16384\n";  // 8 MB
    const std::string earlier = "what the file held before\n";

    struct Refused {
        std::string line;    // the module and its input, standard output not yet set
        std::string target;  // appended to: the file of an input
        std::string inputs;  // "<input> and standard output are the same file"
    };
    const std::string stdinToo = "standard input";
    const Refused refused[] = {
        {"sushw key=tracl a=1 b=1 < a.su", "a.su", stdinToo},
        {"sushw key=tracl a=1 b=1 < al.su", "a.su", stdinToo},
        {"segyclean < a.su", "a.su", stdinToo},
        {"sufilter < a.su", "a.su", stdinToo},
        {"sugain agc=1 wagc=0.1 < a.su", "a.su", stdinToo},
        {"suwind key=tracl min=2 < a.su", "a.su", stdinToo},
        {"susort < a.su", "a.su", stdinToo},
        {"suresamp nt=32 dt=0.008 < a.su", "a.su", stdinToo},
        {"suxcor sufile=b.su < a.su", "a.su", stdinToo},
        {"suxcor sufile=a.su < b.su", "a.su", "sufile=a.su"},
        {"segyhdrs hfile=h bfile=b < a.su", "a.su", stdinToo},
        {"quickflip < a.sgy", "a.sgy", stdinToo},
        {"segyread tape=a.sgy hfile=h bfile=b", "a.sgy", "tape=a.sgy"},
        {"segyread hfile=h bfile=b < a.sgy", "a.sgy", stdinToo},
        {"segdread tape=r.segd", "r.segd", "tape=r.segd"},
        {"segdread < r.segd", "r.segd", stdinToo},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.line + " >> " + c.target);
        const std::string module = c.line.substr(0, c.line.find(' '));
        Result r = runScript(dir, limit + c.line + " >> " + c.target + "\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, module + ": " + c.inputs + " and standard output are the same file\n");
        EXPECT_TRUE(filesOf(dir) == inputs);  // every file byte for byte, none made
        // The same line appending to another file.
        dir.write("c.out", earlier);
        r = runScript(dir, limit + c.line + " > fresh.out && " + c.line + " >> c.out\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::string fresh = dir.read("fresh.out");
        EXPECT_FALSE(fresh.empty());
        EXPECT_TRUE(dir.read("c.out") == earlier + fresh);
        const std::map<QString, std::string> now = filesOf(dir);
        for (const auto& [name, bytes] : inputs)
            EXPECT_TRUE(now.count(name) && now.at(name) == bytes) << name.toStdString();
        removeAllBut(dir, inputs);
    }

    // Devices are shared; standard output that the module does not write counts for
    // nothing.
    struct Line {
        std::string script;
        int status;
        std::string err;
        std::map<QString, std::string> after;  // files changed or made
    };
    const Line lines[] = {
        {"sushw < /dev/zero > /dev/zero", 1, "sushw: first trace header has ns = 0: not an SU trace stream\n", {}},
        {"sushw 0<>/dev/null 1>&0", 1, "sushw: no input: standard input is empty\n", {}},
        {"segyread tape=a.sgy hfile=/dev/null bfile=/dev/null > /dev/null", 0, "", {}},
        {"segywrite tape=t.sgy hfile=hh bfile=hb < a.su >> a.su", 0, "", {{"t.sgy", inputs.at("a.sgy")}}},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.script);
        const Result r = runScript(dir, limit + line.script + "\n");
        EXPECT_EQ(r.status, line.status);
        EXPECT_EQ(r.err, line.err);
        std::map<QString, std::string> expected = inputs;
        for (const auto& [name, bytes] : line.after) expected[name] = bytes;
        EXPECT_TRUE(filesOf(dir) == expected);
        removeAllBut(dir, inputs);
    }

    // One socket as standard input and output: the traces come back through it.
    for (const QStringList& args : {QStringList{"key=tracl", "a=1", "b=1"}, QStringList{}}) {
        const QString module = args.isEmpty() ? "segyclean" : "sushw";
        SCOPED_TRACE(module.toStdString());
        const Result ref = runModule(dir, module, args, "a.su");
        ASSERT_EQ(ref.status, 0) << ref.err;
        using Fds = std::map<int, Fd>;
        const SpawnResult got = spawnModule(dir, module, args, Fds{{0, {Fd::Socket, {}, many}}, {1, {Fd::SameAs0, {}}}});
        EXPECT_EQ(got.status, 0);
        const std::string back = got.got.count(0) ? got.got.at(0) : "";
        EXPECT_TRUE(back == ref.out) << back.size() << " bytes, not " << ref.out.size();
        EXPECT_EQ(got.got.count(2) ? got.got.at(2) : "", "");
    }
    EXPECT_TRUE(filesOf(dir) == inputs);
}

// A tape written straight that the run leaves with part of its bytes says so, as a
// full disk does; a tape written by name is left as it was.
TEST(SuModulesOutputs, ATapeWrittenInPartIsToldIncomplete) {
    Folder dir;
    // 6400 traces of 64 samples, then two of 50: more than one write goes out first.
    const std::string many = manyTraces();
    std::string odd = testData(kTutorial).substr(0, 240);
    odd[114] = 50;
    odd[115] = 0;
    odd += std::string(200, '\0');
    dir.write("a.su", many);
    dir.write("bad.su", many + odd + odd);
    dir.write("b.su", testData(kTutorial));
    ASSERT_EQ(runScript(dir, "segyhdrs hfile=hh bfile=hb < b.su > /dev/null && "
                             "segywrite tape=a.sgy hfile=hh bfile=hb < a.su\n").status, 0);
    const std::string tape = dir.read("a.sgy");
    const std::map<QString, std::string> inputs = filesOf(dir);
    const std::string earlier = "what the file held before\n";
    const std::string cause = "segywrite: trace 6401 has ns = 50, the first trace has ns = 64";
    const std::string incomplete = "; tape=/dev/stdout: the output is incomplete.\n";

    struct Line {
        std::string script;
        int status;  // the pipeline's: that of its last command
        std::string err;
        bool part;  // o.sgy holds the first part of the tape, else what it held
    };
    const Line lines[] = {
        {"segywrite tape=/dev/stdout hfile=hh bfile=hb < bad.su > o.sgy", 1, cause + incomplete, true},
        {"segywrite tape=/dev/stdout hfile=hh bfile=hb < bad.su | cat > o.sgy", 0, cause + incomplete, true},
        {"segywrite tape=o.sgy hfile=hh bfile=hb < bad.su", 1, cause + "\n", false},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.script);
        dir.write("o.sgy", earlier);
        const Result r = runScript(dir, line.script + "\n");
        EXPECT_EQ(r.status, line.status);
        EXPECT_EQ(r.err, line.err);
        const std::string got = dir.read("o.sgy");
        if (line.part) {
            EXPECT_GT(got.size(), 3600u);
            EXPECT_LT(got.size(), tape.size());
            EXPECT_TRUE(tape.compare(0, got.size(), got) == 0) << "not the tape's first " << got.size() << " bytes";
        } else {
            EXPECT_EQ(got, earlier);
        }
        std::map<QString, std::string> expected = inputs;
        expected["o.sgy"] = got;
        EXPECT_TRUE(filesOf(dir) == expected);  // no temporary file left
    }
}
