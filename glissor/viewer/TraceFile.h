#pragma once
// Read access to the SU file on display, counting every byte it reads.
// Offsets follow the layout of the file's first trace: trace k (1-based)
// starts at (k - 1) * (240 + 4 ns). A read that reaches past the end of the
// file, or a trace outside 1 .. the count given at open, fails and reads
// nothing; the caller then draws the trace flat.

#include <QFile>
#include <QString>

#include <optional>
#include <vector>

namespace gls {

class TraceFile {
public:
    // `ns` and `traceCount` as the header scan found them.
    bool open(const QString& path, int ns, qint64 traceCount);
    void close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }

    std::optional<qint16> int16At(qint64 k, int byte);
    std::optional<qint32> int32At(qint64 k, int byte);
    // The ns samples of trace k into `out` (resized to ns). On failure `out`
    // holds ns zeros.
    bool samples(qint64 k, std::vector<float>& out);
    // Header and samples of trace k in one read (the header's 240 bytes into
    // `header`). On failure header and samples are zeros.
    bool trace(qint64 k, QByteArray& header, std::vector<float>& out);

    qint64 bytesRead() const { return bytesRead_; }
    qint64 fileSize() const { return size_; }

    // The whole-file byte counter of every TraceFile of the process.
    static qint64 totalBytesRead();
    static void resetTotal();
    // Bytes read outside a TraceFile (the first header of a scan).
    static void countBytes(qint64 n);

private:
    bool readAt(qint64 offset, char* dst, qint64 count);
    bool inFile(qint64 k) const { return k >= 1 && k <= traceCount_; }
    qint64 offsetOf(qint64 k) const { return (k - 1) * (240 + 4 * qint64(ns_)); }

    QFile file_;
    int ns_ = 0;
    qint64 traceCount_ = 0;
    qint64 size_ = 0;
    qint64 bytesRead_ = 0;
    QByteArray raw_;
};

// Little-endian floats to native, with every non-finite value made 0.
void samplesFromBytes(const char* src, float* dst, int n);

} // namespace gls
