// The files a module writes by name (tape=, hfile=, bfile=): a pipe is written
// through, a symbolic link keeps pointing at the file that now holds the output, a
// replaced file keeps its permissions. Run as real processes on the disk.
#include "sumodules/tests/SuProcessKit.h"
#include "sumodules/tests/SuTestKit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <string>

#include <fcntl.h>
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

}  // namespace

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
