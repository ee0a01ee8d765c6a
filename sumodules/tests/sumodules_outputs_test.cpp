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

#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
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

// Every file of the folder (hidden ones too) with its bytes; links as "-> target".
std::map<QString, std::string> snapshot(const Folder& dir) {
    std::map<QString, std::string> files;
    const QDir d(dir.path(""));
    for (const QFileInfo& f :
         d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        files[f.fileName()] = f.isSymLink() ? "-> " + f.symLinkTarget().toStdString()
                                            : dir.read(f.fileName());
    return files;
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
    ASSERT_TRUE(QFile::link("x.sgy", dir.path("l.sgy")));
    ASSERT_TRUE(QFile::link("g.su", dir.path("gl.su")));
    ASSERT_EQ(runModule(dir, "segyhdrs", {}, "g.su").status, 0);  // header, binary
    const std::map<QString, std::string> before = snapshot(dir);

    struct Case { QString module; QStringList args; QString in; std::string message; };
    const Case cases[] = {
        {"segyread", {"tape=x.sgy", "hfile=x.sgy"}, "", "tape=x.sgy and hfile=x.sgy"},
        {"segyread", {"tape=x.sgy", "bfile=l.sgy"}, "", "tape=x.sgy and bfile=l.sgy"},
        {"segyread", {"tape=l.sgy", "xfile=x.sgy"}, "", "tape=l.sgy and xfile=x.sgy"},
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
