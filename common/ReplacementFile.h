#pragma once
// A new version of a file, written beside it and put in its place only when
// everything succeeded: the target keeps its old bytes (or stays absent) on
// any failure, and never holds a stale tail of an earlier, longer version.
//
//   suite::ReplacementFile out(path);
//   if (!out.open(&error)) ...
//   out.device().write(...);            // or copyBytes(in, out.device(), n, &error)
//   if (!out.commit(&error)) ...        // renames it over the target
//
// Unlike QSaveFile nothing is synced to disk (a sync triples the time of a
// large copy); the rename is atomic all the same. The temporary file is a
// hidden file in the target's folder and is removed when not committed.

#include <QFile>
#include <QString>
#include <QTemporaryFile>

namespace suite {

class ReplacementFile {
public:
    explicit ReplacementFile(const QString& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file; false with a message naming the target.
    bool open(QString* error = nullptr);
    QFileDevice& device() { return temp_; }
    const QString& target() const { return target_; }

    // Flushes and renames the temporary file over the target; a replaced
    // target keeps its permissions. False with a message (the target as it was).
    bool commit(QString* error = nullptr);
    // Drops what was written (also done by the destructor when not committed).
    void discard();

private:
    QString target_;
    QTemporaryFile temp_;
    bool committed_ = false;
};

// Copies `count` bytes (all that is left when count < 0) from `in` to `out` in
// large blocks. False with a message naming the file when a read comes short
// (count given) or fails, or a write fails.
bool copyBytes(QIODevice& in, QIODevice& out, qint64 count = -1, QString* error = nullptr);

// The file name of a device for messages (its path when it is a file).
QString deviceName(const QIODevice& device);

} // namespace suite
