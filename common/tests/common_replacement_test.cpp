// Outputs replaced through suite::ReplacementFile: links followed and kept,
// FIFOs written straight into, permissions kept or taken from the umask, and
// failed writes told with their reason while the original stays.

#include "common/ReplacementFile.h"
#include "common/SuFile.h"
#include "common/SuRewrite.h"
#include "common/tests/ReplacementTestKit.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

using namespace suite;
using namespace replacement_test;

namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool link(const QString& target, const QString& at)
{
    return ::symlink(encoded(target).constData(), encoded(at).constData()) == 0;
}

// Hidden files left in a folder (temporary files of a replacement).
QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList(QStringList{QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
}

// Writes `bytes` to `target` through a ReplacementFile, by this program or,
// with `byName`, as another program does (by the temporary file's name).
bool replace(const QString& target, const QByteArray& bytes, bool byName, QString* error)
{
    ReplacementFile out(target);
    if (!byName)
        return out.open(error) && out.device().write(bytes) == bytes.size() && out.commit(error);
    if (!out.openForProgram(error))
        return false;
    return put(out.path(), bytes) && out.commit(error);
}

class Replace : public ::testing::TestWithParam<bool> {
protected:
    QTemporaryDir dir;
    QString at(const QString& name) const { return dir.filePath(name); }
};

} // namespace

// What is at the target decides where the bytes go; the links stay links.
TEST_P(Replace, LinksAreFollowedAndKept)
{
    const bool byName = GetParam();
    ASSERT_TRUE(QDir().mkpath(at("data")) && QDir().mkpath(at("work")));
    struct Case {
        const char* name;
        std::function<bool()> setUp;
        QString target, destination;
    };
    const std::vector<Case> cases{
        {"a new file", [] { return true; }, at("work/new.su"), at("work/new.su")},
        {"an existing file", [&] { return put(at("work/old.su"), "old"); }, at("work/old.su"), at("work/old.su")},
        {"a relative link into another folder",
         [&] { return put(at("data/real.su"), "old") && link("../data/real.su", at("work/rel.su")); },
         at("work/rel.su"), at("data/real.su")},
        {"a chain of links",
         [&] {
             return put(at("data/deep.su"), "old") && link(at("data/deep.su"), at("data/mid.su"))
                 && link("../data/mid.su", at("work/chain.su"));
         },
         at("work/chain.su"), at("data/deep.su")},
        {"a link to nothing yet", [&] { return link(at("data/later.su"), at("work/later.su")); },
         at("work/later.su"), at("data/later.su")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.setUp());
        const char kind = kindOf(c.target);
        QString error;
        ASSERT_TRUE(replace(c.target, "new bytes", byName, &error)) << s(error);
        EXPECT_EQ(bytesOf(c.destination), "new bytes");
        EXPECT_EQ(kindOf(c.target), kind == 0 ? 'f' : kind);   // a link stays a link
        EXPECT_EQ(kindOf(c.destination), 'f');
    }
    EXPECT_TRUE(leftovers(at("work")).isEmpty()) << s(leftovers(at("work")).join(' '));
    EXPECT_TRUE(leftovers(at("data")).isEmpty()) << s(leftovers(at("data")).join(' '));

    // a loop of links names no file: refused, nothing made
    ASSERT_TRUE(link(at("work/loop2"), at("work/loop1")) && link(at("work/loop1"), at("work/loop2")));
    QString error;
    EXPECT_FALSE(replace(at("work/loop1"), "x", byName, &error));
    EXPECT_EQ(s(error), s(at("work/loop1") + ": cannot be written (" + QString::fromLocal8Bit(std::strerror(ELOOP))
                          + "); no file was created."));
}

// A new file gets the umask's permissions, a replaced one keeps its own;
// what this user may not write is refused with the system's reason.
TEST_P(Replace, PermissionsAreKeptOrTakenFromTheUmask)
{
    const bool byName = GetParam();
    QString error;
    {
        const UmaskScope mask(027);
        ASSERT_TRUE(replace(at("a.su"), "a", byName, &error)) << s(error);
        EXPECT_EQ(modeOf(at("a.su")), 0640);
    }
    const UmaskScope mask(077);
    ASSERT_TRUE(replace(at("b.su"), "b", byName, &error)) << s(error);
    EXPECT_EQ(modeOf(at("b.su")), 0600);

    ASSERT_TRUE(put(at("shared.su"), "old") && ::chmod(encoded(at("shared.su")).constData(), 0664) == 0);
    ASSERT_TRUE(link(at("shared.su"), at("via.su")));
    ASSERT_TRUE(replace(at("via.su"), "new", byName, &error)) << s(error);
    EXPECT_EQ(modeOf(at("shared.su")), 0664);
    EXPECT_EQ(bytesOf(at("shared.su")), "new");

    ASSERT_TRUE(QDir().mkpath(at("folder.su")));
    EXPECT_FALSE(replace(at("folder.su"), "x", byName, &error));
    EXPECT_EQ(s(error), s(at("folder.su") + ": cannot be written (" + QString::fromLocal8Bit(std::strerror(EISDIR))
                          + ")."));

    if (isRoot())
        return;   // root writes read-only files
    ASSERT_TRUE(::chmod(encoded(at("shared.su")).constData(), 0444) == 0);
    EXPECT_FALSE(replace(at("via.su"), "newer", byName, &error));
    EXPECT_EQ(s(error), s(at("via.su") + ": cannot be written (" + QString::fromLocal8Bit(std::strerror(EACCES))
                          + "); the original is unchanged."));
    EXPECT_EQ(bytesOf(at("shared.su")), "new");
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
}

// A FIFO is written straight into, never replaced; one that no program reads
// is refused at once instead of waited for.
TEST_P(Replace, FifosAreWrittenStraightInto)
{
    const bool byName = GetParam();
    QByteArray payload(40000, '\0');
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 7);
    Fifo fifo(at("pipe.su"));
    ASSERT_TRUE(fifo.ok());
    ASSERT_TRUE(link(at("pipe.su"), at("to-pipe.su")));
    for (const QString& target : {at("pipe.su"), at("to-pipe.su")}) {
        SCOPED_TRACE(s(target));
        QString error;
        ASSERT_TRUE(replace(target, payload, byName, &error)) << s(error);
        EXPECT_EQ(fifo.readAll(), payload);
        EXPECT_EQ(kindOf(at("pipe.su")), 'p');
    }
    EXPECT_EQ(kindOf(at("to-pipe.su")), 'l');
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());

    // the reader goes away after the opening: the write fails, the program lives on
    {
        ReplacementFile out(at("pipe.su"));
        ASSERT_TRUE(byName ? out.openForProgram() : out.open());
        fifo.closeReader();
        if (byName)
            ASSERT_TRUE(put(out.path(), payload));
        else
            out.device().write(payload);
        QString error;
        EXPECT_FALSE(out.commit(&error));
        EXPECT_EQ(s(error), s(at("pipe.su") + ": cannot be written (" + QString::fromLocal8Bit(std::strerror(EPIPE))
                              + ")."));
    }

    // nobody reads
    QElapsedTimer clock;
    clock.start();
    QString error;
    EXPECT_FALSE(replace(at("pipe.su"), payload, byName, &error));
    EXPECT_EQ(s(error), s(at("pipe.su") + ": cannot be written (no program reads from this pipe)."));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(kindOf(at("pipe.su")), 'p');
}

// The system's descriptor names reach what the descriptor holds: a file by its
// own name, a deleted file in place, a pipe straight; never a file named after
// the link's text ("pipe:[123]", "x.su (deleted)").
TEST_P(Replace, DescriptorNamesReachWhatTheDescriptorHolds)
{
    const bool byName = GetParam();
    const auto descriptorName = [](int fd) { return QStringLiteral("/dev/fd/%1").arg(fd); };
    QString error;

    ASSERT_TRUE(put(at("named.su"), "old"));
    const int named = ::open(encoded(at("named.su")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(named, 0);
    ASSERT_TRUE(replace(descriptorName(named), "new bytes", byName, &error)) << s(error);
    ::close(named);
    EXPECT_EQ(bytesOf(at("named.su")), "new bytes");

    ASSERT_TRUE(put(at("gone.su"), "earlier bytes, longer than the new ones"));
    const int gone = ::open(encoded(at("gone.su")).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(gone, 0);
    ASSERT_TRUE(QFile::remove(at("gone.su")));
    ASSERT_TRUE(replace(descriptorName(gone), "new bytes", byName, &error)) << s(error);
    QByteArray inPlace(64, '\0');
    inPlace.resize(qsizetype(::pread(gone, inPlace.data(), size_t(inPlace.size()), 0)));
    ::close(gone);
    EXPECT_EQ(inPlace, "new bytes");

    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    ASSERT_TRUE(replace(descriptorName(pipe[1]), "new bytes", byName, &error)) << s(error);
    ::close(pipe[1]);
    QByteArray piped(64, '\0');
    piped.resize(qsizetype(::read(pipe[0], piped.data(), size_t(piped.size()))));
    ::close(pipe[0]);
    EXPECT_EQ(piped, "new bytes");

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"named.su"});
}

INSTANTIATE_TEST_SUITE_P(ByThisProgramAndByName, Replace, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ByName" : "ByThisProgram"; });

// A write that fails says why, the same for every way in, and leaves the
// original as it was. The file size limit stands in for a full disk; SIGXFSZ
// keeps its default action, which would end the test program.
TEST(ReplacementFailure, TheReasonAndTheOriginalAreTold)
{
    QTemporaryDir dir;
    const QString old = dir.filePath("old.su");
    const QString fresh = dir.filePath("fresh.su");
    ASSERT_TRUE(put(old, "original bytes"));
    const QByteArray big(1 << 20, 'x');
    const QString limit = writeErrorText(EFBIG);
    const QString keptOld = old + ": cannot be written (" + limit + "); the original is unchanged.";
    const QString noFresh = fresh + ": cannot be written (" + limit + "); no file was created.";
    {
        const FileSizeLimit cap(64 * 1024);
        ASSERT_TRUE(cap.ok());

        ReplacementFile out(old);
        ASSERT_TRUE(out.open());
        EXPECT_EQ(out.device().write(big), -1);
        EXPECT_EQ(s(out.device().errorString()), s(keptOld));
        QString error;
        EXPECT_FALSE(out.commit(&error));
        EXPECT_EQ(s(error), s(keptOld));

        // a write whose failure the caller did not look at still stops the commit
        ReplacementFile unchecked(fresh);
        ASSERT_TRUE(unchecked.open());
        unchecked.device().write(big);
        EXPECT_FALSE(unchecked.commit(&error));
        EXPECT_EQ(s(error), s(noFresh));

        // rewriteFile: the writer's own words give way to the reason
        EXPECT_FALSE(rewriteFile(old, [&](QIODevice& o, QString& why) {
            if (o.write(big) != big.size()) {
                why = "writing failed";
                return false;
            }
            return true;
        }, &error, RewriteSync::NoSync));
        EXPECT_EQ(s(error), s(keptOld));

        EXPECT_FALSE(replaceFileWith(old, big, &error));
        EXPECT_EQ(s(error), s(keptOld));

        QBuffer source;
        source.setData(big);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        ReplacementFile copy(old);
        ASSERT_TRUE(copy.open());
        EXPECT_FALSE(copyBytes(source, copy.device(), -1, &error));
        EXPECT_EQ(s(error), s(keptOld));
    }
    EXPECT_EQ(bytesOf(old), "original bytes");
    EXPECT_FALSE(QFileInfo::exists(fresh));

    // a header rewrite of an SU file says the same
    const QString su = dir.filePath("line.su");
    QByteArray traces;
    for (int k = 0; k < 4; ++k) {
        QByteArray t(su::HeaderBytes + 4 * 8, '\0');
        putInt16LE(t, su::Ns, 8);
        putInt16LE(t, su::Dt, 1000);
        traces += t;
    }
    ASSERT_TRUE(put(su, traces));
    HeaderRewrite r;
    {
        const FileSizeLimit cap(600);
        r = rewriteHeaders(su, [](QByteArray& h) { putInt16LE(h, su::Fldr, 7); }, false);
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(s(r.error), s(su + ": cannot be written (" + limit + "); the original is unchanged."));
    EXPECT_EQ(bytesOf(su), traces);
    EXPECT_TRUE(leftovers(dir.path()).isEmpty()) << s(leftovers(dir.path()).join(' '));

    // the words for the usual reasons; the system's text for the others
    EXPECT_EQ(s(writeErrorText(ENOSPC)), "the disk is full");
    EXPECT_EQ(s(writeErrorText(EFBIG)), "the file size limit was reached");
    EXPECT_EQ(s(writeErrorText(EIO)), std::strerror(EIO));
}
