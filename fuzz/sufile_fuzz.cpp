// SU file access (SuFile) on arbitrary bytes: opening, the layout figures,
// header words, samples and raw reads of the first, a middle, the last and
// past-the-end traces, and header and sample writes into a plausible file;
// the shared plausibility probe and its verdicts.
// Checks that every refused access leaves the file as it was, that a write
// lands in exactly its bytes, and that nothing is written into a refused or
// cut file.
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
    {
        using V = suite::SuProbe::Verdict;
        const suite::SuProbe p = suite::probeSuFile(path);
        const bool readable = p.verdict == V::Cut || p.verdict == V::Whole;
        FUZZ_CHECK(p.readable(suite::DtUse::NotNeeded) == readable);
        FUZZ_CHECK(p.readable(suite::DtUse::Needed) == (readable && p.dt > 0));
        FUZZ_CHECK(p.refusal(suite::DtUse::NotNeeded).isEmpty() == readable);
        FUZZ_CHECK(p.cutWarning().isEmpty() == (p.verdict != V::Cut));
        if (readable) {
            FUZZ_CHECK(p.ns >= 1 && p.wholeTraces() >= 1);
            FUZZ_CHECK((p.spareBytes() != 0) == (p.verdict == V::Cut));
        }
        if (p.verdict == V::BigEndian)
            FUZZ_CHECK(p.nsSwapped >= 1 && p.swappedWholeTraces() >= 1
                       && p.refusal().contains(QLatin1String("looks big-endian")));
        FUZZ_CHECK(p.bytesRead <= 240 + 4);   // the first header, two ns words
    }
    suite::SuFile f;
    if (!f.open(path, suite::SuFile::ReadWrite))
        return 0;
    const bool plausible = f.plausible();
    const bool cut = f.isCut();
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
        FUZZ_CHECK(plausible && !cut);
        FUZZ_CHECK(at + 2 <= expected.size());
        suite::putInt16LE(expected, at, value);
    }
    FUZZ_CHECK(fuzz::readAll(path) == expected);

    // The write above may have changed ns: the layout is taken again.
    if (f.open(path, suite::SuFile::ReadWrite) && f.plausible()) {
        const qint64 last = f.traceCount();
        std::vector<float> s(size_t(f.ns()), 1.5f);
        const bool ok = f.writeSamples(last, s);
        FUZZ_CHECK(ok == (!f.isCut() && f.fileSize() >= f.traceOffset(last) + f.traceLength()));
        if (ok)
            FUZZ_CHECK(*f.readSamples(last) == s);
        FUZZ_CHECK(f.fileSize() == bytes.size());
    }
    return 0;
}
