#include "sumodules/lib/ModuleIo.h"

#include "common/HeldWriteSignals.h"
#include "common/OutputLinks.h"
#include "sumodules/lib/ModuleError.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sumod {

namespace {

// ---- stopped by a signal -------------------------------------------------------------

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary files being written, for the handler of the stop signals: each slot
// holds a path or nothing, set and cleared with those signals held. A module writes
// a few files at a time at most.
std::atomic<const char*> gTemporaryFiles[32];

// Notes a temporary file; the slot, or -1 when every slot is taken.
int noteTemporaryFile(const char* path) {
    for (std::size_t i = 0; i < std::size(gTemporaryFiles); ++i) {
        const char* none = nullptr;
        if (gTemporaryFiles[i].compare_exchange_strong(none, path)) return static_cast<int>(i);
    }
    return -1;
}

void forgetTemporaryFile(int slot) {
    if (slot >= 0) gTemporaryFiles[slot].store(nullptr);
}

extern "C" void removeTemporaryFilesAndStop(int sig) {
    const int saved = errno;
    for (std::atomic<const char*>& slot : gTemporaryFiles)
        if (const char* path = slot.load()) ::unlink(path);
    // Ended by the signal itself, as without this handler.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(sig, &byDefault, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    ::sigprocmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(sig);
    errno = saved;
}

[[noreturn]] void fail(const std::string& what, const char* doing) {
    throw ModuleError(std::string(doing) + " " + what + ": " + std::strerror(errno));
}

// Writes every byte of the gather list to fd, counting the bytes written in
// `written`. 0, or the error number of the failed write (-1: the system wrote
// nothing and reported no error).
int writeGather(int fd, const iovec* iov, int count, std::uint64_t& written) {
    std::vector<iovec> rest;  // only when a write comes back short
    while (count > 0) {
        const ssize_t put = ::writev(fd, iov, std::min(count, IOV_MAX));
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (put == 0) return -1;
        written += static_cast<std::uint64_t>(put);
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
    return 0;
}

// A named output on disk, where outputTarget() says: one of the module's own
// descriptors is written through a copy of it; an existing target that is not a
// regular file (a device, a pipe, a socket), or a file without a name of its own, is
// written straight; a regular file, or a new name, is written as a temporary file in
// its own folder and renamed over it by commit(), keeping the old file's permissions
// (a new file gets the umask's). A failure says what became of the target; one
// written straight that is dropped after part of it went out, for another reason,
// is added to `leftIncomplete`.
class DiskOutFile final : public OutFile {
public:
    DiskOutFile(const OutputTarget& target, std::string what, std::vector<std::string>& leftIncomplete)
        : what_(std::move(what)), leftIncomplete_(leftIncomplete) {
        path_ = target.path;
        exists_ = target.exists;
        if (target.direct) {
            if (target.descriptor >= 0)
                fd_ = ::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 3);
            else
                fd_ = clearOfStandardStreams(::open(
                    path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (target.inPlace ? O_TRUNC : 0)));
            if (fd_ < 0) failed(errno);
            return;
        }
        temp_ = path_ + ".XXXXXX";
        int e = 0;
        {
            // Made and noted at once: a stop signal removes it.
            const StopSignalsHeld held;
            const int made = ::mkstemp(temp_.data());
            fd_ = clearOfStandardStreams(made);
            e = errno;
            if (fd_ >= 0)
                slot_ = noteTemporaryFile(temp_.c_str());
            else if (made >= 0)
                ::unlink(temp_.c_str());
        }
        if (fd_ < 0) {
            temp_.clear();
            failed(e, false);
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
        if (!committed_ && !temp_.empty()) {
            const StopSignalsHeld held;
            ::unlink(temp_.c_str());
            forgetTemporaryFile(slot_);
        }
        if (!committed_ && temp_.empty() && written_ > 0 && !told_) leftIncomplete_.push_back(what_);
    }
    DiskOutFile(const DiskOutFile&) = delete;
    DiskOutFile& operator=(const DiskOutFile&) = delete;

    void write(const iovec* iov, int count) override {
        int e = 0;
        {
            // A FIFO whose reader went away, or the file size limit, fails the write
            // (and is told) instead of ending the module.
            const suite::HeldWriteSignals held;
            e = writeGather(fd_, iov, count, written_);
        }
        if (e != 0) failed(e > 0 ? e : EIO);
    }
    using OutStream::write;

    void commit() override {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) failed(errno);
        if (!temp_.empty()) {
            const StopSignalsHeld held;
            if (::rename(temp_.c_str(), path_.c_str()) != 0) failed(errno);
            forgetTemporaryFile(slot_);
        }
        committed_ = true;
    }

private:
    // Throws the message of a failed write: a file written straight holds what got
    // there; a replaced one is as it was (the temporary file is removed when the
    // object goes).
    [[noreturn]] void failed(int errnum, bool straight = true) {
        using suite::TargetLeft;
        told_ = true;
        TargetLeft left = exists_ ? TargetLeft::Unchanged : TargetLeft::NotCreated;
        if (straight && temp_.empty())
            left = written_ > 0 ? TargetLeft::Incomplete : TargetLeft::NothingWritten;
        throw writeFailure(what_, errnum, left);
    }

    std::string path_, what_, temp_;  // temp_ empty: written straight
    int fd_ = -1;
    int slot_ = -1;  // of the temporary file's note for the stop signals
    bool exists_ = false;
    bool committed_ = false;
    bool told_ = false;  // a failed write has said what the target holds
    std::uint64_t written_ = 0;
    std::vector<std::string>& leftIncomplete_;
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

// ---- stop signals and descriptors -----------------------------------------------------

StopSignalsHeld::StopSignalsHeld() {
    sigset_t stop;
    sigemptyset(&stop);
    for (int sig : kStopSignals) sigaddset(&stop, sig);
    pthread_sigmask(SIG_BLOCK, &stop, &old_);
}

StopSignalsHeld::~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

void removeTemporaryFilesWhenStopped() {
    struct sigaction stop {};
    stop.sa_handler = removeTemporaryFilesAndStop;
    sigemptyset(&stop.sa_mask);
    for (int sig : kStopSignals) sigaddset(&stop.sa_mask, sig);
    for (int sig : kStopSignals) {
        // One ignored at the start (nohup, a background job of a script) stays so.
        struct sigaction was {};
        if (::sigaction(sig, nullptr, &was) == 0 && was.sa_handler != SIG_IGN)
            ::sigaction(sig, &stop, nullptr);
    }
}

int clearOfStandardStreams(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    const int e = errno;
    ::close(fd);
    errno = e;
    return moved;
}

// ---- named outputs -------------------------------------------------------------------

ModuleError writeFailure(const std::string& what, int errnum, suite::TargetLeft left) {
    return ModuleError(suite::writeFailureWords(what, suite::writeErrorWords(errnum), left));
}

OutputTarget outputTarget(const std::string& path, const std::string& what,
                          const std::vector<int>& started) {
    using suite::TargetLeft;
    suite::OutputLinkEnd end;
    if (const int e = suite::followOutputLinks(path, end))
        throw writeFailure(what, e, TargetLeft::NotCreated);
    OutputTarget target;
    target.path = end.path;
    struct stat& st = target.st;
    if (end.descriptor >= 0) {
        // One of the module's own descriptors, written as the caller set it up.
        if (!std::binary_search(started.begin(), started.end(), end.descriptor))
            throw RefusedOutput(writeFailure(what, EBADF, TargetLeft::NothingWritten).what());
        if (::fstat(end.descriptor, &st) != 0)
            throw writeFailure(what, errno, TargetLeft::NothingWritten);
        if (S_ISDIR(st.st_mode)) throw writeFailure(what, EISDIR, TargetLeft::NothingWritten);
        target.exists = true;
        target.direct = true;
        target.descriptor = end.descriptor;
        return target;
    }
    // The end is no link, or a link of the system's that leads to its file.
    if (::stat(target.path.c_str(), &st) != 0) {
        if (errno != ENOENT) throw writeFailure(what, errno, TargetLeft::NotCreated);
        return target;  // a new file (its folder is checked on creation)
    }
    target.exists = true;
    if (S_ISDIR(st.st_mode)) throw writeFailure(what, EISDIR, TargetLeft::NothingWritten);
    if (!S_ISREG(st.st_mode) || end.unnamed) {
        target.direct = true;
        target.inPlace = S_ISREG(st.st_mode);
        return target;
    }
    // A read-only file stays as it is, as it would when it were opened for writing.
    if (::access(target.path.c_str(), W_OK) != 0)
        throw writeFailure(what, errno, TargetLeft::Unchanged);
    target.mode = static_cast<mode_t>(st.st_mode & 07777);
    return target;
}

void FileAccess::claimOutput(const std::string&, const std::string&) {}

std::optional<DiskFiles::Identity> DiskFiles::identityOf(const struct stat& st,
                                                         const std::string& what) {
    Identity id;
    id.what = what;
    id.isFile = S_ISREG(st.st_mode);
    id.isSocket = S_ISSOCK(st.st_mode);
    id.isStream = S_ISFIFO(st.st_mode) || id.isSocket;
    if (!id.isFile && !id.isStream) return std::nullopt;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    return id;
}

std::optional<DiskFiles::Identity> DiskFiles::identityOf(int fd, const std::string& what) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return identityOf(st, what);
}

bool DiskFiles::sameFile(const Identity& a, const Identity& b) {
    return ((a.isFile && b.isFile) || (a.isStream && b.isStream)) && a.dev == b.dev && a.ino == b.ino;
}

bool DiskFiles::readsBack(const Identity& in, const Identity& out) {
    return sameFile(in, out) && !out.isSocket;
}

void DiskFiles::checkAgainstStandardOutput(const Identity& in) {
    if (!standardOutput_ || !readsBack(in, *standardOutput_)) return;
    outRefused_ = in.what + " and standard output are the same file";
    throw RefusedOutput(outRefused_);
}

// A standard stream closed at the start is none, whatever the module has opened
// under its number since.
bool DiskFiles::startedWith(int fd) const {
    return std::binary_search(started_.begin(), started_.end(), fd);
}

void DiskFiles::readsStandardInput() {
    if (inNoted_) return;
    inNoted_ = true;
    if (!startedWith(in_)) return;
    if (auto id = identityOf(in_, "standard input")) {
        inputs_.push_back(std::move(*id));
        checkAgainstStandardOutput(inputs_.back());
    }
}

void DiskFiles::writesStandardOutput() {
    if (!outRefused_.empty()) throw RefusedOutput(outRefused_);
    if (outNoted_) return;
    outNoted_ = true;
    if (startedWith(out_)) standardOutput_ = identityOf(out_, "standard output");
    for (const Identity& in : inputs_) checkAgainstStandardOutput(in);
}

void DiskFiles::claimOutput(const std::string& path, const std::string& what) {
    try {
        claim(path, what);
    } catch (const RefusedOutput&) {
        throw;
    } catch (const ModuleError&) {
        // told when the file is written
    }
}

DiskFiles::~DiskFiles() {
    for (int fd : held_) ::close(fd);
}

std::optional<struct stat> DiskFiles::heldStat(const std::string& path, int flags) {
    const int fd = clearOfStandardStreams(::open(path.c_str(), O_PATH | O_CLOEXEC | flags));
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    held_.push_back(fd);
    return st;
}

OutputTarget DiskFiles::claim(const std::string& path, const std::string& what) {
    OutputTarget target = outputTarget(path, what, started_);
    Identity id;
    id.what = what;
    // Taken from the file as it is now and kept open, so that what it is compared
    // with, now or later in the run, is alive at the same time: one descriptor of the
    // module's own stays open anyway.
    if (target.exists) {
        const std::optional<struct stat> now =
            target.descriptor >= 0 ? std::optional<struct stat>(target.st) : heldStat(target.path);
        if (now)
            if (auto existing = identityOf(*now, what)) id = std::move(*existing);
    }
    // The name in its folder tells two outputs apart that do not exist yet.
    if (!target.direct)
        if (const auto folder = heldStat(suite::outputlinks::folderOf(target.path), O_DIRECTORY)) {
            id.inFolder = true;
            id.folderDev = folder->st_dev;
            id.folderIno = folder->st_ino;
            id.name = suite::outputlinks::nameOf(target.path);
        }
    auto refuse = [&](const Identity& other) {
        throw RefusedOutput(other.what + " and " + what + " are the same file");
    };
    for (const Identity& in : inputs_)
        if (readsBack(in, id)) refuse(in);
    // Standard output is written all along, so it shares no pipe; named outputs may
    // share one, or a device (/dev/null): each is written whole in its turn.
    if (standardOutput_ && sameFile(id, *standardOutput_)) refuse(*standardOutput_);
    for (const Identity& out : outputs_) {
        if (out.what == what) continue;
        if ((sameFile(id, out) && !id.isStream) ||
            (id.inFolder && out.inFolder && id.folderDev == out.folderDev &&
             id.folderIno == out.folderIno && id.name == out.name))
            refuse(out);
    }
    const auto known = std::find_if(outputs_.begin(), outputs_.end(),
                                    [&](const Identity& out) { return out.what == what; });
    if (known == outputs_.end()) outputs_.push_back(std::move(id));
    return target;
}

std::vector<int> openDescriptors() {
    std::vector<int> fds;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder) {
        // No descriptor names without /proc either: the standard streams are enough.
        for (int fd = 0; fd <= 2; ++fd)
            if (::fcntl(fd, F_GETFD) >= 0) fds.push_back(fd);
        return fds;
    }
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long n = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && n >= 0 && n <= INT_MAX && n != own)
            fds.push_back(static_cast<int>(n));
    }
    ::closedir(folder);
    std::sort(fds.begin(), fds.end());
    return fds;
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
    std::uint64_t written = 0;
    const int e = writeGather(fd_, iov, count, written);
    if (e < 0) throw ModuleError("cannot write " + what_ + ": nothing was written");
    if (e > 0) {
        errno = e;
        fail(what_, "cannot write");
    }
}

bool FdOutStream::isTerminal() const { return ::isatty(fd_) == 1; }

bool FdOutStream::isFileOrPipe() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 && (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) ||
                                      S_ISSOCK(st.st_mode));
}

std::unique_ptr<InStream> DiskFiles::openRead(const std::string& path, const std::string& what) {
    const int fd = clearOfStandardStreams(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd < 0) fail(what, "cannot open");
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw ModuleError("cannot open " + what + ": it is a folder");
    }
    auto in = std::make_unique<FdInStream>(fd, true, what);
    if (auto id = identityOf(fd, what)) {
        // A file read is kept open for its number after it has been read (segywrite's
        // header files); a pipe is not, so that its writer is not held up.
        if (id->isFile) {
            const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
            if (copy >= 0) held_.push_back(copy);
        }
        inputs_.push_back(std::move(*id));
        checkAgainstStandardOutput(inputs_.back());
    }
    return in;
}

std::unique_ptr<OutFile> DiskFiles::create(const std::string& path, const std::string& what) {
    return std::make_unique<DiskOutFile>(claim(path, what), what, leftIncomplete_);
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
        std::string line = std::string(module.name) + ": " + text;
        for (const std::string& what : io.files.leftIncomplete())
            line += "; " + what + ": the output is incomplete.";
        try {
            io.err.write(line + "\n");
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

namespace {

// A program's standard input and output, which tell the files of every read and
// write (the same-file rule counts them from the first; a refused standard output
// stays refused and writes nothing, not even a cut stream's stray byte).
class StandardInput final : public FdInStream {
public:
    explicit StandardInput(FileAccess& files) : FdInStream(0), files_(files) {}
    std::size_t read(unsigned char* into, std::size_t n) override {
        files_.readsStandardInput();
        return FdInStream::read(into, n);
    }
    void readAt(std::uint64_t at, unsigned char* into, std::size_t n) override {
        files_.readsStandardInput();
        FdInStream::readAt(at, into, n);
    }

private:
    FileAccess& files_;
};

class StandardOutput final : public FdOutStream {
public:
    explicit StandardOutput(FileAccess& files) : FdOutStream(1), files_(files) {}
    void write(const iovec* iov, int count) override {
        files_.writesStandardOutput();
        FdOutStream::write(iov, count);
    }
    using OutStream::write;

private:
    FileAccess& files_;
};

}  // namespace

int moduleMain(const ModuleInfo& module, int argc, char** argv) {
    DiskFiles files(0, 1);
    removeTemporaryFilesWhenStopped();
    StandardInput in(files);
    StandardOutput out(files);
    FdOutStream err(2, "standard error");
    ModuleIo io{module.name, std::vector<std::string>(argv + std::min(argc, 1), argv + argc),
                in, out, err, files};
    return runModule(module, io);
}

}  // namespace sumod
