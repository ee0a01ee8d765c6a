// The digitizer's metafile player on arbitrary bytes: the record check and
// rewrite must refuse with a reason or give a copy that passes the check
// again; the player, run as the digitizer runs it (libwmf in a child
// process, here with a one-second limit), must give a picture within the
// size limit or a reason, whatever libwmf does with the file.

#include "conversion/digitizer/DigitPicture.h"
#include "conversion/digitizer/WmfPlayer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    conv::PreparedWmf prepared;
    QString why;
    if (conv::prepareWmf(bytes, &prepared, &why)) {
        conv::PreparedWmf again;
        if (!conv::prepareWmf(prepared.file, &again, &why) || again.placeable != prepared.placeable
            || again.width != prepared.width || again.height != prepared.height)
            std::abort();
        if (prepared.placeable
            && (prepared.width <= 0 || prepared.height <= 0
                || qint64(prepared.width) * prepared.height > conv::kMaxPicturePixels))
            std::abort();
        if (!prepared.frameFile.isEmpty() && !conv::prepareWmf(prepared.frameFile, &again, &why))
            std::abort();
    } else if (why.isEmpty()) {
        std::abort();
    }

    conv::WmfPlayLimits limits;
    limits.seconds = 1;
    QString error;
    const QImage image = conv::playWmf(bytes, &error, limits);
    if (image.isNull()) {
        if (error.isEmpty())
            std::abort();
    } else if (qint64(image.width()) * image.height() > conv::kMaxPicturePixels
               || (prepared.placeable && image.size() != QSize(prepared.width, prepared.height))) {
        std::abort();
    }
    return 0;
}
