// The SEG-Y sniffer on any bytes: the reel header, the extended text header
// count, the first trace header and the trace count from the file size.
#include "conversion/exchange/SegySniff.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const conv::SegySniff s = conv::sniffSegy([&](qint64 offset, qint64 n) { return bytes.mid(offset, n); },
                                              bytes.size());
    if (s.readable && (s.endian < 0 || s.endian > 1 || s.traceCount < 0 || s.ns < 0))
        __builtin_trap();
    if (s.whole && s.traceCount * (240 + s.ns * s.sampleBytes) + s.dataStart != bytes.size())
        __builtin_trap();   // a whole count fills the file exactly
    return 0;
}
