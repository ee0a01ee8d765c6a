#include "sumodules/lib/ModuleIo.h"

#include "sumodules/lib/ModuleError.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sumod {

namespace {

[[noreturn]] void fail(const std::string& what, const char* doing) {
    throw ModuleError(std::string(doing) + " " + what + ": " + std::strerror(errno));
}

// A named output on disk. An existing target that is not a regular file (a device,
// a pipe, a socket) is written straight; a symbolic link is followed to the file it
// names; a regular file, or a new name, is written as a temporary file in its own
// folder and renamed over it by commit(), keeping the old file's permissions (a new
// file gets the umask's).
class DiskOutFile final : public OutFile {
public:
    DiskOutFile(const std::string& path, std::string what) : what_(std::move(what)) {
        const OutputTarget target = outputTarget(path, what_);
        path_ = target.path;
        if (target.direct) {
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (fd_ < 0) fail(what_, "cannot write");
            return;
        }
        temp_ = path_ + ".XXXXXX";
        fd_ = ::mkstemp(temp_.data());
        if (fd_ < 0) {
            temp_.clear();
            fail(what_, "cannot write");
        }
        mode_t mode = target.mode;
        if (!target.exists) {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(fd_, mode);
    }
    ~DiskOutFile() override {
        if (fd_ >= 0) ::close(fd_);
        if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
    }
    DiskOutFile(const DiskOutFile&) = delete;
    DiskOutFile& operator=(const DiskOutFile&) = delete;

    void write(const iovec* iov, int count) override {
        FdOutStream(fd_, what_).write(iov, count);
    }
    using OutStream::write;

    void commit() override {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) fail(what_, "cannot write");
        if (!temp_.empty() && ::rename(temp_.c_str(), path_.c_str()) != 0)
            fail(what_, "cannot write");
        committed_ = true;
    }

private:
    std::string path_, what_, temp_;  // temp_ empty: written straight
    int fd_ = -1;
    bool committed_ = false;
};

class MemoryOutFile final : public OutFile {
public:
    MemoryOutFile(MemoryFiles& files, std::string path, std::size_t limit)
        : files_(files), path_(std::move(path)), out_(bytes_, limit) {}
    void write(const iovec* iov, int count) override { out_.write(iov, count); }
    using OutStream::write;
    void commit() override { files_.files[path_] = bytes_; }

private:
    MemoryFiles& files_;
    std::string path_, bytes_;
    StringOutStream out_;
};

}  // namespace

// ---- named outputs -------------------------------------------------------------------

OutputTarget outputTarget(const std::string& path, const std::string& what) {
    std::string p = path;
    for (int hop = 0;; ++hop) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno != ENOENT) fail(what, "cannot write");
            return {p, false, false, 0};  // a new file (its folder is checked on creation)
        }
        if (S_ISLNK(st.st_mode)) {
            if (hop == 40)
                throw ModuleError("cannot write " + what + ": too many levels of symbolic links");
            std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
            const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
            if (n < 0) fail(what, "cannot write");
            if (static_cast<std::size_t>(n) >= link.size())
                throw ModuleError("cannot write " + what + ": the symbolic link changed while it was read");
            link.resize(static_cast<std::size_t>(n));
            // A relative link names a file from the link's own folder.
            const auto slash = p.rfind('/');
            if (link.empty() || link.front() == '/' || slash == std::string::npos) p = link;
            else p = p.substr(0, slash + 1) + link;
            continue;
        }
        if (S_ISDIR(st.st_mode)) throw ModuleError("cannot write " + what + ": it is a folder");
        if (!S_ISREG(st.st_mode)) return {p, true, true, 0};
        // A read-only file stays as it is, as it would when it were opened for writing.
        if (::access(p.c_str(), W_OK) != 0) fail(what, "cannot write");
        return {p, false, true, static_cast<mode_t>(st.st_mode & 07777)};
    }
}

// ---- streams -------------------------------------------------------------------------

void InStream::readAt(std::uint64_t, unsigned char*, std::size_t) {
    throw ModuleError("the input cannot be read out of order");
}

void OutStream::write(const void* data, std::size_t n) {
    const iovec one{const_cast<void*>(data), n};
    write(&one, 1);
}

FdInStream::FdInStream(int fd, bool owned, std::string what)
    : fd_(fd), owned_(owned), what_(std::move(what)) {}

FdInStream::~FdInStream() {
    if (owned_) ::close(fd_);
}

std::size_t FdInStream::read(unsigned char* into, std::size_t n) {
    while (true) {
        const ssize_t got = ::read(fd_, into, std::min<std::size_t>(n, SSIZE_MAX));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) fail(what_, "cannot read");
    }
}

bool FdInStream::isTerminal() const { return ::isatty(fd_) == 1; }

std::optional<std::uint64_t> FdInStream::randomAccessSize() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    start_ = at > 0 ? static_cast<std::uint64_t>(at) : 0;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    return size > start_ ? size - start_ : 0;
}

void FdInStream::readAt(std::uint64_t at, unsigned char* into, std::size_t n) {
    while (n > 0) {
        const ssize_t got = ::pread(fd_, into, n, static_cast<off_t>(start_ + at));
        if (got > 0) {
            into += got;
            at += static_cast<std::uint64_t>(got);
            n -= static_cast<std::size_t>(got);
        } else if (got == 0) {
            throw ModuleError("the input file shrank while it was read");
        } else if (errno != EINTR) {
            fail(what_, "cannot read");
        }
    }
}

FdOutStream::FdOutStream(int fd, std::string what) : fd_(fd), what_(std::move(what)) {}

void FdOutStream::write(const iovec* iov, int count) {
    std::vector<iovec> rest;  // only when a write comes back short
    while (count > 0) {
        const ssize_t put = ::writev(fd_, iov, std::min(count, IOV_MAX));
        if (put < 0) {
            if (errno == EINTR) continue;
            fail(what_, "cannot write");
        }
        if (put == 0) throw ModuleError("cannot write " + what_ + ": nothing was written");
        auto done = static_cast<std::size_t>(put);
        while (count > 0 && done >= iov->iov_len) {
            done -= iov->iov_len;
            ++iov;
            --count;
        }
        if (done > 0) {
            std::vector<iovec> left(iov, iov + count);  // iov may point into rest
            left[0].iov_base = static_cast<char*>(left[0].iov_base) + done;
            left[0].iov_len -= done;
            rest.swap(left);
            iov = rest.data();
        }
    }
}

bool FdOutStream::isTerminal() const { return ::isatty(fd_) == 1; }

bool FdOutStream::isFileOrPipe() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 && (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) ||
                                      S_ISSOCK(st.st_mode));
}

std::unique_ptr<InStream> DiskFiles::openRead(const std::string& path, const std::string& what) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(what, "cannot open");
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw ModuleError("cannot open " + what + ": it is a folder");
    }
    return std::make_unique<FdInStream>(fd, true, what);
}

std::unique_ptr<OutFile> DiskFiles::create(const std::string& path, const std::string& what) {
    return std::make_unique<DiskOutFile>(path, what);
}

std::size_t MemoryInStream::read(unsigned char* into, std::size_t n) {
    n = std::min(n, bytes_.size() - at_);
    if (n > 0) std::memcpy(into, bytes_.data() + at_, n);
    at_ += n;
    return n;
}

std::optional<std::uint64_t> MemoryInStream::randomAccessSize() {
    base_ = at_;
    return bytes_.size() - at_;
}

void MemoryInStream::readAt(std::uint64_t at, unsigned char* into, std::size_t n) {
    if (at > bytes_.size() - base_ || n > bytes_.size() - base_ - at)
        throw ModuleError("the input file shrank while it was read");
    std::memcpy(into, bytes_.data() + base_ + at, n);
}

void StringOutStream::write(const iovec* iov, int count) {
    for (int i = 0; i < count; ++i) {
        total_ += iov[i].iov_len;
        const std::size_t room = limit_ - std::min(limit_, into_.size());
        into_.append(static_cast<const char*>(iov[i].iov_base), std::min(room, iov[i].iov_len));
    }
}

std::unique_ptr<InStream> MemoryFiles::openRead(const std::string& path, const std::string& what) {
    const auto it = files.find(path);
    if (it == files.end())
        throw ModuleError("cannot open " + what + ": No such file or directory");
    return std::make_unique<MemoryInStream>(it->second);
}

std::unique_ptr<OutFile> MemoryFiles::create(const std::string& path, const std::string&) {
    return std::make_unique<MemoryOutFile>(*this, path, limit);
}

void writeWholeFile(FileAccess& files, const std::string& path, const std::string& what,
                    const void* data, std::size_t n) {
    std::unique_ptr<OutFile> f = files.create(path, what);
    f->write(data, n);
    f->commit();
}

std::string readWholeFile(FileAccess& files, const std::string& path, const std::string& what) {
    std::unique_ptr<InStream> in = files.openRead(path, what);
    std::string bytes;
    std::vector<unsigned char> buf(64u << 10);
    while (const std::size_t got = in->read(buf.data(), buf.size()))
        bytes.append(reinterpret_cast<const char*>(buf.data()), got);
    return bytes;
}

// ---- running a module ----------------------------------------------------------------

void ModuleIo::warn(const std::string& text) const {
    err.write(std::string(name) + ": warning: " + text + "\n");
}

int runModule(const ModuleInfo& module, ModuleIo& io) {
    auto report = [&](const std::string& text) {
        try {
            io.err.write(std::string(module.name) + ": " + text + "\n");
        } catch (const std::exception&) {
        }
    };
    try {
        if (io.args.empty() && io.in.isTerminal()) {
            io.err.write(module.usage);
            return 1;
        }
        return module.body(io);
    } catch (const ModuleError& e) {
        report(e.what());
    } catch (const std::bad_alloc&) {
        report("out of memory");
    } catch (const std::exception& e) {
        report(std::string("internal error: ") + e.what());
    }
    return 1;
}

int moduleMain(const ModuleInfo& module, int argc, char** argv) {
    FdInStream in(0);
    FdOutStream out(1);
    FdOutStream err(2, "standard error");
    DiskFiles files;
    ModuleIo io{module.name, std::vector<std::string>(argv + std::min(argc, 1), argv + argc),
                in, out, err, files};
    return runModule(module, io);
}

}  // namespace sumod
