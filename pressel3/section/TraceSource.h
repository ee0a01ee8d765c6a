#pragma once
// Random access to the traces of the SU file being drawn: each trace read
// whole (header and samples) in one piece. Whatever lies beyond the end of
// the file reads 0 (a cut last trace, a range past the trace count), and
// samples that are not finite numbers read 0.

#include "common/SuFile.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace p3 {

class TraceSource {
public:
    // `ns` samples per trace, as the first header says.
    TraceSource(const QString& path, qint32 ns);

    bool isOpen() const { return file_.isOpen(); }
    qint32 ns() const { return ns_; }

    // Reads the trace at file position `position` (counted from 1); false
    // when it lies wholly outside the file (everything then reads 0).
    bool read(qint64 position);

    // Words of the trace read last.
    qint16 int16At(int byte) const;
    qint32 int32At(int byte) const;
    // Its samples (index 0 = sample 1); ns values.
    const std::vector<float>& samples() const { return samples_; }

    // One header word of any trace, without reading its samples.
    qint16 int16Of(qint64 position, int byte);
    qint32 int32Of(qint64 position, int byte);

private:
    QByteArray rawAt(qint64 offset, qint64 count);

    suite::SuFile file_;
    qint32 ns_ = 0;
    qint64 size_ = 0;
    QByteArray buf_;
    std::vector<float> samples_;
};

} // namespace p3
