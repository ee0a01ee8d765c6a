/*
 * Writes a file by building its new contents apart and swapping them in: a regular target gets a
 * hidden temporary beside it that is renamed over it on commit, so the old file stays whole until
 * the new bytes are complete, while FIFOs, devices and files reached only through a system link
 * are written in place as streams. ReplacementFile::open or openForProgram runs prepare (follow
 * links, stat, open a stream) and then makeTemporary, and both hand their descriptor to an
 * OutputDevice, a buffered QIODevice that callers write into. commit flushes it, may fsync,
 * restores owner, group and mode, and renames; discard, also run by the destructor, removes the
 * temporary. replaceFileWith and rewriteFile wrap that open-write-commit order.
 */
#include "common/ReplacementFile.h"

#include "common/HeldWriteSignals.h"
#include "common/OutputLinks.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suite {

namespace {

// Buffer limit of 64 KiB: smaller writes are gathered until the buffer would pass it, and a write
// this large or larger goes straight to the descriptor after a flush.
constexpr qint64 kBufferBytes = qint64(1) << 16;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString decoded(const QByteArray& path)
{
    return QFile::decodeName(path);
}

// Parent folder of a byte path: "a/b" gives "a", "/b" gives "/", and "b" with no slash gives ".".
QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// With no slash lastIndexOf gives -1, so mid(0) keeps the whole path.
QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Follows `path` through its chain of symbolic links to the name written
// (see OutputLinks.h); `unnamed`: a regular file reached only through a link
// of the system's, written in place. 0, or the error number.
int followLinks(QByteArray& path, bool& unnamed)
{
    OutputLinkEnd end;
    if (const int e = followOutputLinks(path.toStdString(), end))
        return e;
    path = QByteArray::fromStdString(end.path);
    unnamed = end.unnamed;
    return 0;
}

// EINTR also counts as success, because the descriptor is already gone and closing it again could
// hit a descriptor opened meanwhile.
bool closeChecked(int fd)
{
    // Linux releases the descriptor even when close reports an error; never retry.
    return ::close(fd) == 0 || errno == EINTR;
}

} // namespace

QString writeErrorText(int errnum)
{
    return QString::fromLocal8Bit(writeErrorWords(errnum));
}

QString replaceFailureMessage(const QString& target, const QString& reason, TargetLeft left)
{
    return QString::fromStdString(writeFailureWords(target.toStdString(), reason.toStdString(), left));
}

// ---- OutputDevice ----

OutputDevice::OutputDevice(QString target, TargetLeft onFailure)
    : target_(std::move(target))
    , onFailure_(onFailure)
{
}

// Closes a descriptor still held, for example when commit never released it; any error from that
// close is dropped.
OutputDevice::~OutputDevice()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Resets the error, buffer and counters, so a device reused for another descriptor starts with no
// failure.
bool OutputDevice::attach(int fd, bool stream)
{
    fd_ = fd;
    stream_ = stream;
    errno_ = 0;
    buffer_.clear();
    written_ = end_ = 0;
    return QIODevice::open(QIODevice::WriteOnly);
}

// Returns the descriptor without closing or flushing it (-1 when none), so callers flush first, as
// commit does.
int OutputDevice::release()
{
    const int fd = fd_;
    fd_ = -1;
    QIODevice::close();
    return fd;
}

bool OutputDevice::isSequential() const
{
    return stream_;
}

qint64 OutputDevice::size() const
{
    return end_;
}

// Streams cannot seek; pending bytes are flushed at the old position before the descriptor moves,
// so they land where they were written.
bool OutputDevice::seek(qint64 pos)
{
    if (stream_ || pos < 0 || !flush())
        return false;
    if (::lseek(fd_, off_t(pos), SEEK_SET) < 0) {
        fail(errno);
        return false;
    }
    return QIODevice::seek(pos);
}

// Once a failure is recorded every flush fails, so a later success cannot hide it; the buffer is
// cleared even when the write fails.
bool OutputDevice::flush()
{
    if (errno_ != 0)
        return false;
    if (buffer_.isEmpty())
        return true;
    const bool ok = writeAll(buffer_.constData(), buffer_.size());
    buffer_.clear();
    return ok;
}

qint64 OutputDevice::readData(char*, qint64)
{
    return -1;
}

// Example: with 60000 bytes buffered, a 10000-byte write passes 65536, so the buffer is flushed
// and the 10000 are appended; a 70000-byte write flushes and then goes out directly. pos() is
// still the start of this write, so pos()+size is where it ends.
qint64 OutputDevice::writeData(const char* data, qint64 size)
{
    if (errno_ != 0)
        return -1;
    if (buffer_.size() + size > kBufferBytes && !flush())
        return -1;
    if (size >= kBufferBytes) {
        if (!writeAll(data, size))
            return -1;
    } else {
        buffer_.append(data, size);
    }
    end_ = std::max(end_, (stream_ ? written_ + buffer_.size() : pos() + size));
    return size;
}

// write may take only part of the bytes, so this loops, sends at most 1 GiB per call, retries
// EINTR and treats zero progress as EIO; written_ lets fail tell an empty stream from a partly
// written one.
bool OutputDevice::writeAll(const char* data, qint64 size)
{
    if (fd_ < 0) {
        fail(EBADF);
        return false;
    }
    const HeldWriteSignals held;
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size_t(std::min<qint64>(size, qint64(1) << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
            return false;
        }
        if (n == 0) {
            fail(EIO);
            return false;
        }
        data += n;
        size -= n;
        written_ += n;
    }
    return true;
}

// Only the first error is kept. A file reports what prepare set in onFailure_; a stream reports
// whether any byte had already gone out.
void OutputDevice::fail(int errnum)
{
    if (errno_ != 0)
        return;
    errno_ = errnum;
    TargetLeft left = onFailure_;
    if (stream_)
        left = written_ > 0 ? TargetLeft::Incomplete : TargetLeft::NothingWritten;
    setErrorString(replaceFailureMessage(target_, writeErrorText(errnum), left));
}

// ---- ReplacementFile ----

ReplacementFile::ReplacementFile(const QString& target, Sync sync)
    : target_(target)
    , destination_(target)
    , sync_(sync)
    , device_(new OutputDevice(target, TargetLeft::NotCreated))
{
}

ReplacementFile::~ReplacementFile()
{
    if (!done_)
        discard();
}

// For a stream, ENXIO comes from the non-blocking open of a FIFO that no program reads.
bool ReplacementFile::failed(int errnum, QString* error)
{
    QString reason = writeErrorText(errnum);
    TargetLeft left = exists_ ? TargetLeft::Unchanged : TargetLeft::NotCreated;
    if (stream_) {
        left = TargetLeft::NothingWritten;
        if (errnum == ENXIO)
            reason = QStringLiteral("no program reads from this pipe");
    }
    error_ = replaceFailureMessage(target_, reason, left);
    if (error)
        *error = error_;
    return false;
}

// Finds what the target is and opens the FIFO or device that it may be.
bool ReplacementFile::prepare(QString* error)
{
    // A second open on the same object, or an empty name, is refused before anything on disk is
    // touched.
    if (opened_) {
        error_ = QStringLiteral("%1: already open").arg(target_);
        if (error)
            *error = error_;
        return false;
    }
    if (target_.isEmpty()) {
        error_ = QStringLiteral("No file name was given.");
        if (error)
            *error = error_;
        return false;
    }
    // Relative names are resolved against the current folder and links are followed first, so
    // destination_ is the final file and the rename replaces it rather than the link.
    QByteArray path = encoded(QDir::isAbsolutePath(target_) ? target_ : QDir::current().absoluteFilePath(target_));
    bool unnamed = false;
    if (const int e = followLinks(path, unnamed))
        return failed(e, error);
    destination_ = decoded(path);

    struct stat st;
    if (::stat(path.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error_ = replaceFailureMessage(target_, writeErrorText(EISDIR), TargetLeft::NothingWritten);
            if (error)
                *error = error_;
            return false;
        }
        // An existing regular file keeps its mode bits, owner and group for commit, and its write
        // permission is checked now so a refusal comes before any temporary exists; FIFOs, devices
        // and unnamed files become streams.
        if (S_ISREG(st.st_mode) && !unnamed) {
            exists_ = true;
            mode_ = unsigned(st.st_mode & 07777);
            owner_ = unsigned(st.st_uid);
            group_ = unsigned(st.st_gid);
            if (::access(path.constData(), W_OK) != 0)
                return failed(errno, error);
        } else {
            stream_ = true;
        }
    } else if (errno != ENOENT) {
        return failed(errno, error);
    }
    device_->onFailure_ = exists_ ? TargetLeft::Unchanged : TargetLeft::NotCreated;

    if (stream_) {
        // Not waited for: a FIFO without a reader fails at once (ENXIO). A file
        // without a name of its own is written over in place.
        const int truncate = unnamed ? O_TRUNC : 0;
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | truncate);
        if (fd < 0)
            return failed(errno, error);
        // O_NONBLOCK was only for the open; clearing it makes later writes wait for the reader
        // instead of failing.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
            const int e = errno;
            ::close(fd);
            return failed(e, error);
        }
        device_->attach(fd, true);
    }
    return true;
}

// A fresh file ".<name>.XXXXXX" in `folder`, created with the umask's
// permissions; its descriptor goes to the device.
bool ReplacementFile::makeTemporary(const QString& folder, QString* error)
{
    // Example: target "/home/u/a.txt" gives a name like "/home/u/.a.txt." plus six random letters;
    // O_EXCL never reuses an existing name, and sizeof minus one leaves out the terminating NUL. A
    // stream keeps only the name, for the other program to fill.
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QByteArray stem = encoded(folder) + "/." + nameOf(encoded(destination_)) + '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = stem;
        for (int i = 0; i < 6; ++i)
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return failed(errno, error);
        }
        temp_ = decoded(name);
        if (!stream_)
            device_->attach(fd, false);
        else
            ::close(fd);
        return true;
    }
    return failed(EEXIST, error);
}

bool ReplacementFile::open(QString* error)
{
    if (!prepare(error))
        return false;
    // A stream writes straight to the descriptor prepare opened; a file's temporary sits in the
    // target's folder so the final rename stays on one filesystem.
    if (!stream_ && !makeTemporary(decoded(folderOf(encoded(destination_))), error))
        return false;
    opened_ = true;
    return true;
}

bool ReplacementFile::openForProgram(QString* error)
{
    if (!prepare(error))
        return false;
    // a stream's bytes wait in the temporary folder; a file's beside it
    const QString folder = stream_ ? QDir::tempPath() : decoded(folderOf(encoded(destination_)));
    if (!makeTemporary(folder, error)) {
        // Closes a stream descriptor prepare may already hold and marks the object done.
        discard();
        return false;
    }
    byProgram_ = true;
    opened_ = true;
    return true;
}

bool ReplacementFile::commit(QString* error)
{
    if (!opened_ || done_) {
        error_ = QStringLiteral("%1: nothing to write").arg(target_);
        if (error)
            *error = error_;
        return false;
    }
    OutputDevice& out = *device_;
    // Prefers the device's own message, which already says what the target holds; discard then
    // removes the temporary and closes any descriptor.
    auto abandon = [&](int errnum) {
        if (out.errorNumber() != 0)
            error_ = out.errorString();
        else
            failed(errnum, nullptr);
        if (error)
            *error = error_;
        discard();
        return false;
    };

    if (stream_) {
        if (byProgram_) {
            // what this program wrote comes first, then what the program wrote
            if (!out.flush())
                return abandon(out.errorNumber());
            QFile part(temp_);
            if (!part.open(QIODevice::ReadOnly))
                return abandon(EIO);
            // A 1 MiB block copies the program's temporary into the stream after this program's
            // own bytes.
            QByteArray block(kBufferBytes * 16, Qt::Uninitialized);
            for (;;) {
                const qint64 n = part.read(block.data(), block.size());
                if (n < 0)
                    return abandon(EIO);
                if (n == 0)
                    break;
                if (!out.writeAll(block.constData(), n))
                    return abandon(out.errorNumber());
            }
        }
        if (!out.flush())
            return abandon(out.errorNumber());
        // A failing close can still report a lost write, so it is checked like a write.
        if (!closeChecked(out.release()))
            return abandon(errno);
        if (byProgram_)
            QFile::remove(temp_);
        done_ = true;
        return true;
    }

    const QByteArray temp = encoded(temp_);
    if (!out.flush())
        return abandon(out.errorNumber());
    int fd = out.release();
    if (byProgram_) {
        // the program may have put another file under the temporary name: reopen it
        if (fd >= 0 && !closeChecked(fd))
            return abandon(errno);
        fd = ::open(temp.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return abandon(errno);
    }
    const auto closeAndAbandon = [&](int errnum) {
        ::close(fd);
        return abandon(errnum);
    };
    // Syncing before the rename puts the data on disk before the target name shows it.
    if (sync_ == Sync::ToDisk && ::fsync(fd) != 0)
        return closeAndAbandon(errno);
    if (exists_) {
        // another owner or group may not be this user's to give: the file then becomes this user's
        if (::fchown(fd, owner_, group_) != 0 && ::fchown(fd, uid_t(-1), group_) != 0) {
        }
        // The mode is set after the owner change, since a change of owner can clear set-user and
        // set-group bits.
        if (::fchmod(fd, mode_t(mode_)) != 0)
            return closeAndAbandon(errno);
    }
    if (!closeChecked(fd))
        return abandon(errno);
    // rename replaces the destination in one step; if it fails, abandon unlinks the temporary and
    // the old file is left as it was.
    if (::rename(temp.constData(), encoded(destination_).constData()) != 0)
        return abandon(errno);
    done_ = true;
    return true;
}

// Runs at most once: later calls, and the destructor after commit, do nothing.
void ReplacementFile::discard()
{
    if (done_)
        return;
    const int fd = device_->release();
    if (fd >= 0)
        ::close(fd);
    if (!temp_.isEmpty())
        ::unlink(encoded(temp_).constData());
    temp_.clear();
    opened_ = false;
    done_ = true;
}

// ---- helpers ----

QString deviceName(const QIODevice& device)
{
    // OutputDevice is checked before QFileDevice, so a replacement's file name is used.
    if (const auto* o = dynamic_cast<const OutputDevice*>(&device))
        return o->fileName();
    if (const auto* f = qobject_cast<const QFileDevice*>(&device))
        return f->fileName();
    return QStringLiteral("the data");
}

QString writeFailure(const QIODevice& device, const QString& name)
{
    // An OutputDevice message already names the target and what it holds, so it is not wrapped
    // again.
    if (dynamic_cast<const OutputDevice*>(&device))
        return device.errorString();
    return QStringLiteral("%1: cannot be written (%2)").arg(name, device.errorString());
}

// A negative count copies until the input ends; otherwise exactly count bytes, and an early end is
// an error. Example: 3000000 bytes are read as 1048576, 1048576 and then 902848.
bool copyBytes(QIODevice& in, QIODevice& out, qint64 count, QString* error)
{
    constexpr qint64 kBlock = qint64(1) << 20;
    QByteArray buf(kBlock, Qt::Uninitialized);
    qint64 left = count;
    while (count < 0 || left > 0) {
        const qint64 want = count < 0 ? kBlock : std::min(kBlock, left);
        const qint64 n = in.read(buf.data(), want);
        if (n < 0 || (n == 0 && count >= 0)) {
            if (error)
                *error = n < 0 ? QStringLiteral("%1: cannot be read (%2)").arg(deviceName(in), in.errorString())
                               : QStringLiteral("%1: ends before the bytes expected").arg(deviceName(in));
            return false;
        }
        if (n == 0)
            return true;
        if (out.write(buf.constData(), n) != n) {
            if (error)
                *error = writeFailure(out, deviceName(out));
            return false;
        }
        left -= n;
    }
    return true;
}

bool replaceFileWith(const QString& target, const QByteArray& bytes, QString* error, ReplacementFile::Sync sync)
{
    ReplacementFile out(target, sync);
    if (!out.open(error))
        return false;
    // Returning without commit lets the destructor discard the temporary, so the target is left as
    // it was.
    if (out.device().write(bytes) != bytes.size()) {
        if (error)
            *error = out.device().errorString();
        return false;
    }
    return out.commit(error);
}

bool rewriteFile(const QString& target, const std::function<bool(QIODevice& out, QString& error)>& write,
                 QString* error, RewriteSync sync)
{
    ReplacementFile out(target, sync == RewriteSync::ToDisk ? ReplacementFile::Sync::ToDisk
                                                            : ReplacementFile::Sync::None);
    if (!out.open(error))
        return false;
    QString why;
    // The error is the device's own when it failed, else the callback's reason, else a generic
    // "not rewritten".
    if (!write(out.device(), why)) {
        if (error)
            *error = out.device().errorNumber() != 0 ? out.device().errorString()
                     : why.isEmpty()                 ? QStringLiteral("%1: not rewritten").arg(target)
                                                     : why;
        return false;   // the temporary file goes with `out`
    }
    return out.commit(error);
}

} // namespace suite
