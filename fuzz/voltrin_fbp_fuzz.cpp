// Pick files: the text of a ".fbp" file read for a film of 1..120 traces.
#include "common/TextFile.h"
#include "voltrin/film/PickFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int traces = 1 + data[0] % 120;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const voltrin::PickFileRead r = voltrin::parsePickFile(suite::decodeText(bytes), traces, 2.5f);
    if (r.ok && int(r.picks.size()) != traces)
        __builtin_trap();
    return 0;
}
