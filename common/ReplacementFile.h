#pragma once
// A new version of a file, put in place only when everything succeeded: the
// target keeps its old bytes (or stays absent) on any failure, and never holds
// a stale tail of an earlier, longer version.
//
//   suite::ReplacementFile out(path);
//   if (!out.open(&error)) ...
//   out.device().write(...);            // or copyBytes(in, out.device(), n, &error)
//   if (!out.commit(&error)) ...        // puts it in place
//
// What the target is decides how it is written:
// - a regular file, or no file yet: a temporary file beside it (a hidden
//   ".<name>.XXXXXX"), renamed over it on commit. A replaced file keeps its
//   permissions (and its group where allowed), a new one gets the umask's.
// - a symbolic link (a chain of them too): the file the last link names is
//   replaced, in its own folder; the links stay.
// - a FIFO or a character or block device: written straight into, without a
//   temporary file; nothing is truncated or renamed. A FIFO that no program
//   reads is refused at once rather than waited for.
// A folder, or an existing file this user may not write, is refused.
//
// Nothing is synced to disk unless asked (a sync triples the time of a large
// copy); the rename is atomic all the same.
//
// Every failure is told by one message (replaceFailureMessage): the system's
// own reason, in plain words for a full disk and a file size limit, and what
// became of the target.

#include "common/WriteFailureText.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

namespace suite {

// The system's text for an error number, in plain words for the usual ones
// of a write ("the disk is full", "the file size limit was reached").
QString writeErrorText(int errnum);

// The one message of a failed write: "<target>: cannot be written (<reason>)"
// followed by what became of the target.
QString replaceFailureMessage(const QString& target, const QString& reason, TargetLeft left);

// The writing end of a ReplacementFile: buffered writes into a file
// descriptor, each failure kept with its error number. errorString() is the
// whole message (replaceFailureMessage), naming the target.
class OutputDevice : public QIODevice {
public:
    ~OutputDevice() override;
    bool isSequential() const override;
    qint64 size() const override;
    bool seek(qint64 pos) override;
    // Writes what waits in the buffer; false after any failed write.
    bool flush();
    // The name the output was asked for (for messages).
    QString fileName() const { return target_; }
    // The error number of the first failed write (0 while none failed).
    int errorNumber() const { return errno_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    friend class ReplacementFile;
    OutputDevice(QString target, TargetLeft onFailure);
    bool attach(int fd, bool stream);
    bool writeAll(const char* data, qint64 size);
    void fail(int errnum);
    int release();

    QString target_;
    TargetLeft onFailure_;
    int fd_ = -1;
    bool stream_ = false;
    int errno_ = 0;
    QByteArray buffer_;
    qint64 written_ = 0;   // bytes handed to the system
    qint64 end_ = 0;       // size of the output so far
};

class ReplacementFile {
public:
    enum class Sync { None, ToDisk };

    explicit ReplacementFile(const QString& target, Sync sync = Sync::None);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Prepares the output for writes through device(); false with the message.
    bool open(QString* error = nullptr);
    // For another program that writes the output by name (a module in a batch
    // file): path() is a fresh temporary file for it to write, replacing the
    // target on commit; what this program writes through device() comes first
    // (flush it before the program runs). A FIFO or device target is opened
    // now and gets the temporary file's bytes on commit, after what was
    // written could be checked.
    bool openForProgram(QString* error = nullptr);
    OutputDevice& device() { return *device_; }
    // The file another program writes (openForProgram).
    QString path() const { return temp_; }
    const QString& target() const { return target_; }
    // The file written in the end (where the links lead).
    const QString& destination() const { return destination_; }
    // A FIFO or device, written straight into.
    bool isStream() const { return stream_; }

    // Puts the output in place. False with the message; the target as it was.
    bool commit(QString* error = nullptr);
    // Drops what was written (also done by the destructor when not committed).
    void discard();
    // The message of the last failure.
    QString errorString() const { return error_; }

private:
    bool prepare(QString* error);
    bool makeTemporary(const QString& folder, QString* error);
    bool failed(int errnum, QString* error);

    QString target_;
    QString destination_;
    Sync sync_;
    std::unique_ptr<OutputDevice> device_;
    QString temp_;
    QString error_;
    bool exists_ = false;
    bool stream_ = false;
    bool byProgram_ = false;
    bool opened_ = false;
    bool done_ = false;
    unsigned mode_ = 0;      // of the replaced file
    unsigned owner_ = 0, group_ = 0;
};

// Copies `count` bytes (all that is left when count < 0) from `in` to `out` in
// large blocks. False with a message naming the file when a read comes short
// (count given) or fails, or a write fails.
bool copyBytes(QIODevice& in, QIODevice& out, qint64 count = -1, QString* error = nullptr);

// The file name of a device for messages (its path when it is a file).
QString deviceName(const QIODevice& device);

// The message for a failed write to `device`: an OutputDevice's own message,
// else "<name>: cannot be written (<the device's error>)".
QString writeFailure(const QIODevice& device, const QString& name);

// Replaces `target` with `bytes` through a ReplacementFile, synced to disk
// before it takes the target's place unless told otherwise (settings, tables
// and other small documents). False with the message.
bool replaceFileWith(const QString& target, const QByteArray& bytes, QString* error = nullptr,
                     ReplacementFile::Sync sync = ReplacementFile::Sync::ToDisk);

// Whether rewriteFile waits for the new file to reach the disk before it
// replaces the target (ToDisk), or only renames it (NoSync: much faster for
// large outputs; the rename is still atomic, a crash of the machine may leave
// the old file or an empty new one).
enum class RewriteSync { ToDisk, NoSync };

// Rewrites a whole file through a ReplacementFile: `write` fills it (false +
// error text to abandon, the target unchanged).
bool rewriteFile(const QString& target, const std::function<bool(QIODevice& out, QString& error)>& write,
                 QString* error = nullptr, RewriteSync sync = RewriteSync::ToDisk);

} // namespace suite
