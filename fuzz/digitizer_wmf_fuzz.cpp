// The digitizer's metafile picture reader on arbitrary bytes: it must refuse
// or give a picture, never read past the buffer nor make a picture larger
// than it allows, and never build the pixels of an enlargement (those are
// scaled when drawn).

#include "conversion/digitizer/DigitPicture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const conv::Picture picture = conv::readWmfBitmap(bytes, &error);
    const QImage& image = picture.image;
    if (!image.isNull()) {
        if (qint64(picture.size.width()) * picture.size.height() > conv::kMaxPicturePixels
            || picture.size.isEmpty()
            || qint64(image.width()) * image.height() > qint64(picture.size.width()) * picture.size.height())
            std::abort();
        (void)image.pixel(image.width() - 1, image.height() - 1);
    } else if (error.isEmpty()) {
        std::abort();
    }
    return 0;
}
