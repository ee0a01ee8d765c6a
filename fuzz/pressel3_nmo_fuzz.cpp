// The NMO parameter line parser of pressel3's velocity panel on arbitrary
// text: every write stays inside the 20 x 100 table; the table's VEL text
// is made from whatever came out.

#include "pressel3/section/VelocityModel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString line = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    p3::NmoTable table{};
    p3::parseNmoLine(line, table);
    const QByteArray vel = p3::velTableText(table);
    (void)vel;
    return 0;
}
