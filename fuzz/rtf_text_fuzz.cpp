// The RTF text reader (manuals and help files) on any bytes.
#include "common/RtfText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = suite::rtfToPlainText(bytes);
    (void)suite::looksLikeRtf(bytes);
    if (text.size() > bytes.size())
        __builtin_trap();   // never more characters than the input has bytes
    return 0;
}
