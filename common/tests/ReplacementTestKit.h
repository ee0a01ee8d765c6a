#pragma once
// Helpers for tests of outputs replaced through suite::ReplacementFile: a
// file size limit for this process, a FIFO with its reading end, a umask for
// one scope, and the mode bits of a path.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace replacement_test {

inline QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// The permission bits of `path` (links followed), or -1.
inline int modeOf(const QString& path)
{
    struct stat st;
    return ::stat(encoded(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// What `path` is itself (links not followed): 'l' link, 'p' FIFO, 'f' file, 0 nothing.
inline char kindOf(const QString& path)
{
    struct stat st;
    if (::lstat(encoded(path).constData(), &st) != 0)
        return 0;
    return S_ISLNK(st.st_mode) ? 'l' : S_ISFIFO(st.st_mode) ? 'p' : S_ISREG(st.st_mode) ? 'f' : '?';
}

// This process may write files of at most `bytes` while the object lives.
// SIGXFSZ keeps its default action: the writer must hold it back itself.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ok_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
        rlimit now = old_;
        now.rlim_cur = bytes;
        ok_ = ok_ && ::setrlimit(RLIMIT_FSIZE, &now) == 0;
    }
    ~FileSizeLimit()
    {
        if (ok_)
            ::setrlimit(RLIMIT_FSIZE, &old_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    bool ok_ = false;
};

// The umask for one scope.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t old_;
};

// A FIFO at `path` whose reading end this test holds open (without waiting
// for a writer). Whatever is written while it is open stays in the pipe
// (up to its capacity, 64 KiB) until readAll().
class Fifo {
public:
    explicit Fifo(const QString& path, bool openReader = true)
    {
        made_ = ::mkfifo(encoded(path).constData(), 0644) == 0;
        if (made_ && openReader)
            fd_ = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ~Fifo() { closeReader(); }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;
    bool ok() const { return made_; }
    void closeReader()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // All that waits in the pipe.
    QByteArray readAll()
    {
        QByteArray all;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0)
                all.append(buf, n);
            else if (!(n < 0 && errno == EINTR))
                break;
        }
        return all;
    }

private:
    bool made_ = false;
    int fd_ = -1;
};

inline bool isRoot()
{
    return ::geteuid() == 0;
}

} // namespace replacement_test
