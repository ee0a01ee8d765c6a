// The SU file tools' readers on any file: the header-word explorer, the
// vibroseis header reading and record scan, the sweep words, the resize scan,
// the size probe, and the layouts of the time stacking and channel reversal. The bytes are written to a temporary file first (the
// readers take paths).
#include "conversion/sutools/ChannelReversal.h"
#include "conversion/sutools/HeaderExplorer.h"
#include "conversion/sutools/Resize.h"
#include "conversion/sutools/SweepWords.h"
#include "conversion/sutools/TimeStack.h"
#include "conversion/sutools/TraceCopy.h"
#include "conversion/sutools/Vibroseis.h"

#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryFile file;
    static const bool opened = file.open();
    if (!opened)
        return 0;
    file.resize(0);
    file.seek(0);
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.flush();
    const QString path = file.fileName();

    const int n = size > 0 ? data[0] % 81 : 39;
    (void)sutools::readListWord(path, n, size > 1 && (data[1] & 1), size > 1 && (data[1] & 2));
    (void)sutools::readTypedWord(path, size > 2 ? data[2] : 1, sutools::ValueType(size > 3 ? data[3] % 4 : 0));
    (void)sutools::fileLengthText(path);
    (void)sutools::readVibroseisHeader(path);
    (void)sutools::recordNumbers(path);
    (void)sutools::readSweepWords(path);
    if (const auto scan = sutools::scanResize(path))
        (void)sutools::scanMessage(*scan);
    (void)sutools::readSuSize(path);
    (void)sutools::readStackLayout(path);
    (void)sutools::readShotLayout(path);
    return 0;
}
