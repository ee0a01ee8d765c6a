#include "pressel3/section/TraceSource.h"

#include "common/SuFile.h"

#include <cmath>
#include <cstring>

namespace p3 {

TraceSource::TraceSource(const QString& path, qint32 ns) : ns_(std::max(0, ns))
{
    if (file_.open(path))
        size_ = file_.fileSize();
    samples_.assign(size_t(ns_), 0.0f);
    buf_.fill('\0', suite::su::HeaderBytes);
}

QByteArray TraceSource::rawAt(qint64 offset, qint64 count)
{
    QByteArray out(count, '\0');
    if (!file_.isOpen() || offset < 0 || offset >= size_ || count <= 0)
        return out;
    const qint64 n = std::min(count, size_ - offset);    // the part inside the file
    if (const std::optional<QByteArray> got = file_.readRaw(offset, n))
        std::memcpy(out.data(), got->constData(), size_t(n));
    return out;
}

bool TraceSource::read(qint64 position)
{
    const qint64 length = suite::suTraceLength(ns_);
    const qint64 offset = (position - 1) * length;
    const bool inside = position >= 1 && offset < size_;
    buf_ = inside ? rawAt(offset, length) : QByteArray(length, '\0');
    for (qint32 j = 0; j < ns_; ++j) {
        const float v = suite::getFloatLE(buf_, suite::su::HeaderBytes + 4 * qint64(j));
        samples_[size_t(j)] = std::isfinite(v) ? v : 0.0f;
    }
    return inside;
}

qint16 TraceSource::int16At(int byte) const
{
    return byte >= 0 && byte + 2 <= buf_.size() ? suite::getInt16LE(buf_, byte) : qint16(0);
}

qint32 TraceSource::int32At(int byte) const
{
    return byte >= 0 && byte + 4 <= buf_.size() ? suite::getInt32LE(buf_, byte) : 0;
}

qint16 TraceSource::int16Of(qint64 position, int byte)
{
    if (position < 1)
        return 0;
    return suite::getInt16LE(rawAt((position - 1) * suite::suTraceLength(ns_) + byte, 2), 0);
}

qint32 TraceSource::int32Of(qint64 position, int byte)
{
    if (position < 1)
        return 0;
    return suite::getInt32LE(rawAt((position - 1) * suite::suTraceLength(ns_) + byte, 4), 0);
}

} // namespace p3
