/*
 * Turns a picture file into a Picture: an image plus the natural size it is shown at. A Windows
 * metafile is first tried as a placeable file holding exactly one DIB bitmap beside device-context
 * setup records, which is decoded directly. Failing that, it is played by playWmf. Any other file
 * goes through QImageReader. Every path refuses pictures above kMaxPicturePixels. `failed` stores
 * the reason and returns an empty result.
 */
#include "conversion/digitizer/DigitPicture.h"

#include "common/Wmf.h"
#include "conversion/digitizer/WmfPlayer.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cmath>
#include <limits>
#include <optional>

namespace conv {

namespace {

constexpr quint16 kDibStretchBlt = 0x0B41;   // META_DIBSTRETCHBLT
constexpr quint16 kSetViewportOrg = 0x020D;
constexpr quint16 kSetViewportExt = 0x020E;
constexpr quint16 kSetRop2 = 0x0104;
constexpr quint16 kSetRelAbs = 0x0105;
constexpr quint16 kSetStretchBltMode = 0x0107;

// Records that only set up the device context: allowed beside the bitmap.
bool isSetupRecord(quint16 function)
{
    // Any other record that is not the bitmap makes readWmfBitmap refuse the file.
    switch (function) {
    case suite::wmf::SetWindowOrg:
    case suite::wmf::SetWindowExt:
    case kSetViewportOrg:
    case kSetViewportExt:
    case suite::wmf::SetMapMode:
    case suite::wmf::SetBkMode:
    case kSetRop2:
    case kSetRelAbs:
    case suite::wmf::SetPolyFillMode:
    case kSetStretchBltMode:
        return true;
    default:
        return false;
    }
}

// The error is written only when a pointer is given; the null image becomes the empty result where
// a Picture is returned.
QImage failed(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return {};
}

// These reads do no bounds check, so every caller checks the buffer size first.
quint16 u16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// An uncompressed DIB (info header, colour table, rows) as a BMP file.
QImage decodeDib(const QByteArray& dib, QString* error)
{
    if (dib.size() < 40)
        return failed(error, QStringLiteral("the bitmap is cut off"));
    const quint32 headerSize = u32(dib, 0);
    // Only the 40-, 108- and 124-byte info headers are accepted.
    if (headerSize != 40 && headerSize != 108 && headerSize != 124)
        return failed(error, QStringLiteral("unknown bitmap header (%1 bytes)").arg(headerSize));
    if (dib.size() < qsizetype(headerSize))
        return failed(error, QStringLiteral("the bitmap is cut off"));
    // Both fields are signed, and a negative height means top-down rows. The most negative value
    // is refused because std::abs of it would overflow.
    const qint64 width = qint32(u32(dib, 4));
    const qint64 height = qint32(u32(dib, 8));
    const int bits = u16(dib, 14);
    const quint32 compression = u32(dib, 16);
    const quint32 colorsUsed = u32(dib, 32);
    if (width <= 0 || height == 0 || height == std::numeric_limits<qint32>::min())
        return failed(error, QStringLiteral("bitmap of %1 x %2 pixels").arg(width).arg(height));
    // The product is computed in 64 bits, so a huge width times height cannot wrap.
    if (width * std::abs(height) > kMaxPicturePixels)
        return failed(error, QStringLiteral("bitmap of %1 x %2 pixels is too large").arg(width).arg(height));
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return failed(error, QStringLiteral("%1 bits per pixel").arg(bits));
    // BI_RGB, or BI_BITFIELDS (masks, no compression) for 16 and 32 bits
    const bool bitfields = compression == 3 && (bits == 16 || bits == 32);
    if (compression != 0 && !bitfields)
        return failed(error, QStringLiteral("compressed bitmap (compression %1)").arg(compression));
    // At 8 bits or fewer, a count of 0 or one too large means the full table. For example, 4 bits
    // with 0 gives 16 entries, or 64 bytes.
    qint64 colors = colorsUsed;
    if (bits <= 8) {
        if (colors == 0 || colors > (qint64(1) << bits))
            colors = qint64(1) << bits;
    } else if (colors > 256) {
        return failed(error, QStringLiteral("colour table of %1 entries").arg(colors));
    }
    // With a 40-byte header, the BI_BITFIELDS masks follow it as three 4-byte words.
    const qint64 masks = (bitfields && headerSize == 40) ? 12 : 0;
    const qint64 offset = headerSize + masks + 4 * colors;
    // Rows are padded to 4 bytes: a row 10 pixels wide at 24 bits is 240 bits, giving (240 + 31) /
    // 32 = 8 words, or 32 bytes.
    const qint64 stride = ((width * bits + 31) / 32) * 4;
    if (offset + stride * std::abs(height) > dib.size())
        return failed(error, QStringLiteral("the bitmap is cut off"));

    // A 14-byte file header, with the total size at offset 2 and the pixel-data offset at 10, lets
    // Qt's BMP reader decode the DIB.
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + dib.size()), file.data() + 2);
    qToLittleEndian<quint32>(quint32(14 + offset), file.data() + 10);
    file.append(dib);
    QImage image;
    if (!image.loadFromData(file, "BMP"))
        return failed(error, QStringLiteral("the bitmap cannot be decoded"));
    return image;
}

} // namespace

Picture readWmfBitmap(const QByteArray& bytes, QString* error)
{
    QString why;
    const std::optional<suite::WmfPicture> pic = suite::parsePlaceableWmf(bytes, &why);
    if (!pic)
        return failed(error, why);

    const suite::WmfRecord* bitmap = nullptr;
    for (const suite::WmfRecord& r : pic->records) {
        if (r.function == suite::wmf::StretchDib || r.function == kDibStretchBlt) {
            if (bitmap)
                return failed(error, QStringLiteral("more than one bitmap"));
            bitmap = &r;
        } else if (!isSetupRecord(r.function)) {
            return failed(error, QStringLiteral("a drawing record (function 0x%1) other than one bitmap")
                                     .arg(r.function, 4, 16, QLatin1Char('0')));
        }
    }
    if (!bitmap)
        return failed(error, QStringLiteral("no bitmap"));

    // META_STRETCHDIB: raster operation, colour usage, 8 words of rectangles;
    // META_DIBSTRETCHBLT: raster operation, 8 words of rectangles.
    qsizetype dibAt = 20;
    if (bitmap->function == suite::wmf::StretchDib) {
        if (bitmap->params.size() < 22)
            return failed(error, QStringLiteral("the bitmap record is cut off"));
        // The parameters hold the raster operation (4 bytes), then the colour usage at offset 4,
        // then 16 bytes of rectangles, so the DIB starts at 22. Without the usage word it starts
        // at 20. A nonzero usage is refused.
        if (u16(bitmap->params, 4) != 0)
            return failed(error, QStringLiteral("a bitmap with palette indices"));
        dibAt = 22;
    }
    QImage image = decodeDib(bitmap->params.mid(dibAt), error);
    if (image.isNull())
        return image;

    // natural size: the bounding box at its units per inch, 96 pixels per inch
    if (pic->unitsPerInch == 0)
        return failed(error, QStringLiteral("no units per inch"));
    // A box 1440 units wide at 1440 units per inch gives 96 pixels.
    const double w = std::abs(double(pic->right) - double(pic->left)) * 96.0 / pic->unitsPerInch;
    const double h = std::abs(double(pic->bottom) - double(pic->top)) * 96.0 / pic->unitsPerInch;
    const qint64 nw = qRound64(w), nh = qRound64(h);
    if (nw <= 0 || nh <= 0)
        return failed(error, QStringLiteral("an empty bounding box"));
    if (nw * nh > kMaxPicturePixels)
        return failed(error, QStringLiteral("a picture of %1 x %2 pixels is too large").arg(nw).arg(nh));
    const QSize natural{int(nw), int(nh)};
    if (image.size() == natural)
        return image;
    // Scaled down here, where the cost is that of the bitmap the file holds;
    // an enlargement is only drawn (the part on screen), in a format the
    // painter scales without converting first.
    if (qint64(image.width()) * image.height() >= nw * nh)
        return image.scaled(natural, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // An enlargement keeps the bitmap's pixels and carries the natural size, so DigitImage scales
    // it while painting.
    return {image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32),
            natural};
}

Picture loadPicture(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return failed(error, f.errorString());
    // Peeking leaves the position at the start, so the reader below still sees the whole file.
    const QByteArray head = f.peek(18);
    const bool metafile = looksLikeWmf(head);
    // A file named .wmf whose content is not a metafile is refused rather than handed to
    // QImageReader.
    if (metafile || path.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive)) {
        if (!metafile)
            return failed(error, QStringLiteral("not a Windows metafile"));
        if (f.size() > 4 * kMaxPicturePixels + 4096)
            return failed(error, QStringLiteral("the metafile is too large"));
        const QByteArray bytes = f.readAll();
        // The direct bitmap attempt reports no error. On any failure the file is played instead,
        // and only playWmf's error reaches the caller.
        if (bytes.size() >= 4 && u32(bytes, 0) == suite::wmf::PlaceableKey) {
            Picture bitmap = readWmfBitmap(bytes);
            if (!bitmap.isNull())
                return bitmap;
        }
        return playWmf(bytes, error);
    }
    QImageReader reader(&f);
    // The format comes from the bytes, not from the file's extension.
    reader.setDecideFormatFromContent(true);
    // The size comes from the header, so an oversized picture is refused before its pixels are
    // decoded.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        return failed(error, QStringLiteral("a picture of %1 x %2 pixels is too large")
                                 .arg(size.width()).arg(size.height()));
    QImage image = reader.read();
    if (image.isNull())
        return failed(error, reader.errorString());
    return image;
}

} // namespace conv
