#include "glissor/viewer/TraceFile.h"

#include <QtEndian>

#include <atomic>
#include <cmath>
#include <cstring>

namespace gls {

namespace {
std::atomic<qint64> g_total{0};
}

qint64 TraceFile::totalBytesRead() { return g_total.load(); }
void TraceFile::resetTotal() { g_total = 0; }
void TraceFile::countBytes(qint64 n) { g_total += n; }

bool TraceFile::open(const QString& path, int ns, qint64 traceCount)
{
    file_.close();
    file_.setFileName(path);
    ns_ = ns;
    traceCount_ = traceCount;
    bytesRead_ = 0;
    if (ns <= 0 || !file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    size_ = file_.size();
    return true;
}

bool TraceFile::readAt(qint64 offset, char* dst, qint64 count)
{
    if (!file_.isOpen() || offset < 0 || count < 0 || offset > size_ - count)
        return false;
    if (!file_.seek(offset))
        return false;
    qint64 got = 0;
    while (got < count) {
        const qint64 r = file_.read(dst + got, count - got);
        if (r <= 0)
            break;
        got += r;
    }
    bytesRead_ += got;
    g_total += got;
    return got == count;
}

std::optional<qint16> TraceFile::int16At(qint64 k, int byte)
{
    char b[2];
    if (!inFile(k) || !readAt(offsetOf(k) + byte, b, 2))
        return std::nullopt;
    return qFromLittleEndian<qint16>(b);
}

std::optional<qint32> TraceFile::int32At(qint64 k, int byte)
{
    char b[4];
    if (!inFile(k) || !readAt(offsetOf(k) + byte, b, 4))
        return std::nullopt;
    return qFromLittleEndian<qint32>(b);
}

void samplesFromBytes(const char* src, float* dst, int n)
{
    for (int j = 0; j < n; ++j) {
        const quint32 bits = qFromLittleEndian<quint32>(src + 4 * j);
        float v;
        std::memcpy(&v, &bits, 4);
        dst[j] = std::isfinite(v) ? v : 0.0f;
    }
}

bool TraceFile::samples(qint64 k, std::vector<float>& out)
{
    out.assign(std::size_t(std::max(ns_, 0)), 0.0f);
    const qint64 bytes = 4 * qint64(ns_);
    raw_.resize(bytes);
    if (ns_ <= 0 || !inFile(k) || !readAt(offsetOf(k) + 240, raw_.data(), bytes)) {
        std::fill(out.begin(), out.end(), 0.0f);
        return false;
    }
    samplesFromBytes(raw_.constData(), out.data(), ns_);
    return true;
}

bool TraceFile::trace(qint64 k, QByteArray& header, std::vector<float>& out)
{
    out.assign(std::size_t(std::max(ns_, 0)), 0.0f);
    header.fill('\0', 240);
    const qint64 bytes = 240 + 4 * qint64(ns_);
    raw_.resize(bytes);
    if (ns_ <= 0 || !inFile(k) || !readAt(offsetOf(k), raw_.data(), bytes)) {
        std::fill(out.begin(), out.end(), 0.0f);
        return false;
    }
    std::memcpy(header.data(), raw_.constData(), 240);
    samplesFromBytes(raw_.constData() + 240, out.data(), ns_);
    return true;
}

} // namespace gls
