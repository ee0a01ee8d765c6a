// SU file access (SuFile) on arbitrary bytes: opening, the layout figures,
// header words, samples and raw reads of the first, a middle, the last and
// past-the-end traces, and header and sample writes into a plausible file.
// Checks that every refused access leaves the file as it was, and that a
// write lands in exactly its bytes.
#include "fuzz/FuzzSupport.h"

#include "common/SuFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t word = in.byte();
    const int16_t value = in.i16();
    const QByteArray bytes = in.rest();
    const QString path = fuzz::scratchFile(bytes);

    (void)suite::readSuSampling(path);
    suite::SuFile f;
    if (!f.open(path, suite::SuFile::ReadWrite))
        return 0;
    const bool plausible = f.plausible();
    const qint64 n = f.traceCount();
    const auto& words = suite::suHeaderWords();
    const suite::SuHeaderWord& w = words[word % words.size()];
    for (qint64 k : {qint64(0), qint64(1), n / 2, n, n + 1}) {
        (void)f.readHeader(k);
        (void)f.readSamples(k);
        (void)f.readWord(k, w.byte, w.type);
        (void)f.readInt16(k, 240 - 2);
        (void)f.readFloat(k, 240 + 4 * f.ns() - 4);   // the last sample, through the word reader
        (void)f.readRaw(f.traceOffset(k), f.traceLength());
    }

    // Writes: only into a plausible file, only the word's bytes.
    const qint64 k = n > 0 ? 1 + qint64(value & 0x7fff) % n : 1;
    const bool wrote = f.writeInt16(k, w.byte, value);
    const qint64 at = f.traceOffset(k) + w.byte;
    f.close();
    QByteArray expected = bytes;
    if (wrote) {
        FUZZ_CHECK(plausible);
        FUZZ_CHECK(at + 2 <= expected.size());
        suite::putInt16LE(expected, at, value);
    }
    FUZZ_CHECK(fuzz::readAll(path) == expected);

    // The write above may have changed ns: the layout is taken again.
    if (f.open(path, suite::SuFile::ReadWrite) && f.plausible()) {
        const qint64 last = f.traceCount();
        std::vector<float> s(size_t(f.ns()), 1.5f);
        const bool ok = f.writeSamples(last, s);
        FUZZ_CHECK(ok == (f.fileSize() >= f.traceOffset(last) + f.traceLength()));
        if (ok)
            FUZZ_CHECK(*f.readSamples(last) == s);
        FUZZ_CHECK(f.fileSize() == bytes.size());
    }
    return 0;
}
