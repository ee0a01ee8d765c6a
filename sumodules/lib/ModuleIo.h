// Where a module reads and writes: its standard input and output, its error text and
// the files its parameters name (tape=, sufile=, hfile= ...). The programs use file
// descriptors and the disk; tests and fuzz targets run the same module bodies on
// memory buffers.
#pragma once

#include "common/WriteFailureText.h"
#include "sumodules/lib/ModuleError.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <csignal>

#include <sys/stat.h>
#include <sys/uio.h>

namespace sumod {

class InStream {
public:
    virtual ~InStream() = default;
    // Reads up to n bytes into `into`; 0 only at the end of the input. Throws
    // ModuleError on a read error.
    virtual std::size_t read(unsigned char* into, std::size_t n) = 0;
    virtual bool isTerminal() const { return false; }
    // The number of bytes left when the input can be read at any position (a regular
    // file, a memory buffer), else nothing.
    virtual std::optional<std::uint64_t> randomAccessSize() { return std::nullopt; }
    // Reads n bytes at offset `at` of what was left when randomAccessSize() was asked.
    virtual void readAt(std::uint64_t at, unsigned char* into, std::size_t n);
};

class OutStream {
public:
    virtual ~OutStream() = default;
    // Writes every byte of the gather list; throws ModuleError on failure.
    virtual void write(const iovec* iov, int count) = 0;
    void write(const void* data, std::size_t n);
    void write(std::string_view text) { write(text.data(), text.size()); }
    virtual bool isTerminal() const { return false; }
    // True when the output goes to a file or pipe (not a terminal or device).
    virtual bool isFileOrPipe() const { return true; }
};

// A file being written under its final name: the bytes go to a temporary file beside
// it, which commit() renames over the name; dropped without commit() it is removed.
// On disk an existing device or pipe is written straight instead (see outputTarget).
class OutFile : public OutStream {
public:
    virtual void commit() = 0;
};

class FileAccess {
public:
    virtual ~FileAccess() = default;
    // Throws ModuleError naming `what` (such as "tape=x.sgy") when the file cannot be read.
    virtual std::unique_ptr<InStream> openRead(const std::string& path, const std::string& what) = 0;
    virtual std::unique_ptr<OutFile> create(const std::string& path, const std::string& what) = 0;
    // Refuses (RefusedOutput "<input> and <what> are the same file") a named output
    // that is the same file as an input of the run or as another named output, or
    // that names a descriptor the module was not started with; create() checks the
    // same. A socket's two directions are apart, so a socket that is an input may be
    // an output too. A module that writes more than one file, or writes standard
    // output before its files, claims them all before it writes anything.
    virtual void claimOutput(const std::string& path, const std::string& what);
    // The module reads its standard input, or writes its standard output: from then
    // on that stream counts in claimOutput() as an input or as an output (a regular
    // file, a pipe or a socket open when the module started; a device never does).
    // Standard output is refused (RefusedOutput "<input> and standard output are the
    // same file") where it is the file or pipe of an input: the module would read
    // back what it writes, after ">>" until the disk is full. Whichever of the two
    // comes second is refused, and standard output stays refused from then on.
    // Only the first call of each counts; a later one refuses a refused standard
    // output again and does nothing else.
    virtual void readsStandardInput() {}
    virtual void writesStandardOutput() {}
    // The named outputs written straight (through a descriptor, into a pipe or a
    // device) that got part of their bytes before the run stopped, without a failed
    // write of their own that said so.
    virtual std::vector<std::string> leftIncomplete() const { return {}; }
};

// Writes a whole file through create() and commit().
void writeWholeFile(FileAccess& files, const std::string& path, const std::string& what,
                    const void* data, std::size_t n);
// Reads a whole file through openRead().
std::string readWholeFile(FileAccess& files, const std::string& path, const std::string& what);

// ---- the programs: file descriptors and the disk ------------------------------------

// Where a module writes the file it is given by name (tape=, hfile= ...): a symbolic
// link is followed to the file it names (a relative link from the link's folder; a
// link of the system's, such as /dev/stdout or /dev/fd/3, as the system opens it:
// see common/OutputLinks.h). A name of one of the module's own descriptors
// (/dev/stdout, /dev/fd/3, /proc/self/fd/3) is written through a copy of that
// descriptor (`descriptor`), whatever it holds: a file there is written from where
// the shell left it, appended to after ">>", and what the caller writes there later
// follows it. Otherwise an existing target that is not a regular file (a device, a
// pipe, a socket) is written straight (`direct`); so is a regular file that has no
// name of its own (`inPlace`: deleted, reached through another process's descriptor),
// over its old bytes; a regular file or a new name is written through a temporary
// file in the target's folder, renamed over it, with the old file's `mode` when it
// `exists`; `st` is what the system says of the existing target. `started` lists,
// sorted, the descriptors the module was started with: a descriptor name means the
// descriptor as the module was started, so one not among them (closed then, or a
// number the module has opened since) is refused (RefusedOutput). Throws ModuleError
// for a folder, a read-only file, a link loop or a link that cannot be read, worded
// as a failed write (see writeFailure).
struct OutputTarget {
    std::string path;
    bool direct = false;
    bool exists = false;
    unsigned mode = 0;
    int descriptor = -1;
    bool inPlace = false;
    struct stat st {};
};
OutputTarget outputTarget(const std::string& path, const std::string& what,
                          const std::vector<int>& started);

// A named output refused before anything is written: the same file as an input or
// as another output, or a descriptor the module was not started with.
class RefusedOutput : public ModuleError {
public:
    using ModuleError::ModuleError;
};

// The descriptors this process has open, sorted (only the standard streams are
// looked for when /proc is not there).
std::vector<int> openDescriptors();

// A descriptor the module opened, moved above the standard streams (a copy that is
// closed on exec) when it got the number of one that was closed at the start: the
// module would read or write it as that stream. -1 stays -1, with errno.
int clearOfStandardStreams(int fd);

// From here on SIGINT, SIGTERM and SIGHUP (those not ignored at the start) remove
// the temporary files the module is writing and then end it by the signal as
// before. SIGKILL cannot be caught: it leaves them.
void removeTemporaryFilesWhenStopped();

// Holds back SIGINT, SIGTERM and SIGHUP on this thread while it lives, so that a
// temporary file is made or removed together with the note that tells the signal
// handler about it.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t old_;
};

// The message of a failed named write, worded as the suite's programs word theirs:
// "<what>: cannot be written (<reason>)" and what became of the target ("; the
// original is unchanged.", "; no file was created.", "; the output is incomplete.").
ModuleError writeFailure(const std::string& what, int errnum, suite::TargetLeft left);

class FdInStream : public InStream {
public:
    explicit FdInStream(int fd, bool owned = false, std::string what = "standard input");
    ~FdInStream() override;
    FdInStream(const FdInStream&) = delete;
    FdInStream& operator=(const FdInStream&) = delete;
    std::size_t read(unsigned char* into, std::size_t n) override;
    bool isTerminal() const override;
    std::optional<std::uint64_t> randomAccessSize() override;
    void readAt(std::uint64_t at, unsigned char* into, std::size_t n) override;

private:
    int fd_;
    bool owned_;
    std::string what_;
    std::uint64_t start_ = 0;
};

class FdOutStream : public OutStream {
public:
    explicit FdOutStream(int fd, std::string what = "standard output");
    void write(const iovec* iov, int count) override;
    using OutStream::write;
    bool isTerminal() const override;
    bool isFileOrPipe() const override;

private:
    int fd_;
    std::string what_;
};

// Files on disk; the files read (by name, or standard input once it is read), the
// named outputs and standard output once it is written are remembered for
// claimOutput(). A file or folder is remembered by its device and inode numbers,
// and kept open (a file read, or an O_PATH descriptor) until the run ends: a number
// tells two files apart only while both are alive, and another process may remove
// a remembered file and make a new one that gets its number (runs side by side
// that rename their `header` over each other's).
class DiskFiles : public FileAccess {
public:
    // The descriptors of standard input and output. Made before the module opens
    // anything: the descriptors open now are those it was started with.
    DiskFiles(int in = 0, int out = 1) : in_(in), out_(out), started_(openDescriptors()) {}
    ~DiskFiles() override;
    DiskFiles(const DiskFiles&) = delete;
    DiskFiles& operator=(const DiskFiles&) = delete;
    std::unique_ptr<InStream> openRead(const std::string& path, const std::string& what) override;
    std::unique_ptr<OutFile> create(const std::string& path, const std::string& what) override;
    void claimOutput(const std::string& path, const std::string& what) override;
    void readsStandardInput() override;
    void writesStandardOutput() override;
    std::vector<std::string> leftIncomplete() const override { return leftIncomplete_; }

private:
    struct Identity {
        std::string what;
        bool isFile = false;    // an existing regular file: dev/ino
        bool isStream = false;  // a pipe or socket: dev/ino
        bool isSocket = false;
        unsigned long long dev = 0, ino = 0;
        bool inFolder = false;  // a name in a folder: folderDev/folderIno and name
        unsigned long long folderDev = 0, folderIno = 0;
        std::string name;
    };
    // A regular file, pipe or socket; nothing for a device or a closed descriptor.
    static std::optional<Identity> identityOf(const struct stat& st, const std::string& what);
    static std::optional<Identity> identityOf(int fd, const std::string& what);
    // What the system says of the file or folder at `path` now, kept open until the
    // run ends (O_PATH, with `flags`); nothing when there is none.
    std::optional<struct stat> heldStat(const std::string& path, int flags = 0);
    // The same regular file, or the same pipe or socket.
    static bool sameFile(const Identity& a, const Identity& b);
    // True when what is written to `out` would be read back from `in`: the same
    // file, or the same pipe (a socket's two directions are apart).
    static bool readsBack(const Identity& in, const Identity& out);
    // Refuses standard output when it is the file or pipe of `in`.
    void checkAgainstStandardOutput(const Identity& in);
    bool startedWith(int fd) const;
    // claimOutput() for create(): the target, found once for the claim and the
    // write; every error is thrown.
    OutputTarget claim(const std::string& path, const std::string& what);
    int in_, out_;
    std::vector<int> started_;
    bool inNoted_ = false, outNoted_ = false;
    std::optional<Identity> standardOutput_;  // once noted
    std::string outRefused_;                  // why standard output was refused
    std::vector<Identity> inputs_, outputs_;  // outputs_: the named ones
    std::vector<std::string> leftIncomplete_;
    std::vector<int> held_;  // the files and folders kept open for their numbers
};

// ---- memory -----------------------------------------------------------------------

class MemoryInStream : public InStream {
public:
    explicit MemoryInStream(std::string_view bytes) : bytes_(bytes) {}
    std::size_t read(unsigned char* into, std::size_t n) override;
    std::optional<std::uint64_t> randomAccessSize() override;
    void readAt(std::uint64_t at, unsigned char* into, std::size_t n) override;

private:
    std::string_view bytes_;
    std::size_t at_ = 0, base_ = 0;
};

// Appends to a string; beyond `limit` bytes the rest is counted but not kept.
class StringOutStream : public OutStream {
public:
    explicit StringOutStream(std::string& into, std::size_t limit = SIZE_MAX)
        : into_(into), limit_(limit) {}
    void write(const iovec* iov, int count) override;
    using OutStream::write;
    std::uint64_t total() const { return total_; }

private:
    std::string& into_;
    std::size_t limit_;
    std::uint64_t total_ = 0;
};

// Files kept in a map by path; create() stores a file when it is committed.
class MemoryFiles : public FileAccess {
public:
    std::map<std::string, std::string> files;
    std::size_t limit = SIZE_MAX;  // bytes kept of each written file
    std::unique_ptr<InStream> openRead(const std::string& path, const std::string& what) override;
    std::unique_ptr<OutFile> create(const std::string& path, const std::string& what) override;
};

// ---- a module's run ------------------------------------------------------------------

struct ModuleIo {
    const char* name;               // for messages: "<name>: ..."
    std::vector<std::string> args;  // the parameters, without the program name
    InStream& in;
    OutStream& out;
    OutStream& err;
    FileAccess& files;

    // "<name>: warning: <text>" on the error output.
    void warn(const std::string& text) const;
};

// A module: its name, its usage text and its body.
struct ModuleInfo {
    const char* name;
    const char* usage;
    int (*body)(ModuleIo& io);
};

// Runs a module's body: the usage text on the error output (status 1) when it has no
// parameters while its input is a terminal; a ModuleError becomes "<name>: <text>"
// and status 1.
int runModule(const ModuleInfo& module, ModuleIo& io);

// The program's main: standard input, output and error, and the disk.
int moduleMain(const ModuleInfo& module, int argc, char** argv);

}  // namespace sumod
