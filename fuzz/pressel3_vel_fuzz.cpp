// The VEL table reader of pressel3's velocity panel on arbitrary bytes, and
// Dix's formula on the values it gives.

#include "pressel3/section/VelocityModel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const p3::VelTable t = p3::readVelTable(bytes);
    for (const auto& row : t)
        for (int j = 2; j < 9; ++j) {
            const p3::DixResult d = p3::DIX(row[size_t(j + 9)], row[size_t(j + 10)], row[size_t(j - 1)],
                                            row[size_t(j)]);
            (void)p3::panelValue(d.vint.value_or(row[size_t(j)]));
        }
    return 0;
}
