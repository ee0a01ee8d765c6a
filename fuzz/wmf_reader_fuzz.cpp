// The placeable-metafile reader (common/Wmf) on arbitrary bytes: it must
// refuse or read, never read past the buffer; what it reads is walked whole.

#include "common/Wmf.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const std::optional<suite::WmfPicture> pic = suite::parsePlaceableWmf(bytes, &error);
    if (pic) {
        int sum = 0;
        for (const suite::WmfRecord& r : pic->records)
            for (int i = 0; i <= r.wordCount(); ++i)
                sum += r.word(i);
        (void)sum;
    }
    return 0;
}
