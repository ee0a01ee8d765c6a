// The streaming SU reader and writer (SuTraceReader, SuTraceWriter) on
// arbitrary bytes through an in-memory device: every trace read is written
// back, and what is written must be exactly the input's whole traces.
#include "fuzz/FuzzSupport.h"

#include "common/SuFile.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    suite::SuTraceReader reader(in, QStringLiteral("fuzz"));
    suite::SuTraceWriter writer(out, QStringLiteral("fuzz"));
    suite::SuTrace t;
    while (reader.next(t)) {
        FUZZ_CHECK(t.header.size() == suite::su::HeaderBytes);
        FUZZ_CHECK(qint64(t.samples.size()) == reader.ns());
        FUZZ_CHECK(writer.write(t));
    }
    FUZZ_CHECK(writer.tracesWritten() == reader.tracesRead());
    // The traces read are the input's leading whole traces, byte for byte
    // (a NaN sample keeps its bits).
    FUZZ_CHECK(written == bytes.left(written.size()));
    if (!reader.hasError())
        FUZZ_CHECK(written.size() == bytes.size());
    else
        FUZZ_CHECK(!reader.errorString().isEmpty());
    return 0;
}
