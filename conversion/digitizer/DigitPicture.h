#pragma once
// Pictures for the digitizer: BMP, JPG and PNG through Qt's image readers,
// and Windows metafiles (WMF).
//
// A placeable metafile whose drawing is one bitmap, as the suite's metafile
// writer makes them, is read here: key, metafile header, every record length
// checked against the file, one META_STRETCHDIB or META_DIBSTRETCHBLT record
// holding an uncompressed device-independent bitmap besides only window,
// viewport and mode records. The bitmap is decoded as a BMP file (a 14-byte
// file header put in front) and shown at the metafile's natural size: its
// bounding box at its units per inch, on a 96-dpi screen. Its pixels come
// back exactly as written.
//
// Every other metafile (vector shapes, texts, several bitmaps, compressed
// bitmaps, no placeable header) is drawn by libwmf: WmfPlayer.h.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <utility>

namespace conv {

// The largest picture the digitizer shows, in pixels (a metafile's natural
// size included).
constexpr qint64 kMaxPicturePixels = 40'000'000;

// A picture as the digitizer shows it: `image` drawn over `size` pixels, the
// picture's natural size. That is the image's own size, except for a
// metafile's bitmap that the natural size enlarges.
struct Picture {
    Picture() = default;
    Picture(QImage shown) : image(std::move(shown)), size(image.size()) {}   // at its own size
    Picture(QImage shown, QSize natural) : image(std::move(shown)), size(natural) {}
    bool isNull() const { return image.isNull(); }

    QImage image;
    QSize size;
};

// The picture of a placeable one-bitmap metafile; a null picture with *error
// saying why otherwise.
Picture readWmfBitmap(const QByteArray& bytes, QString* error = nullptr);

// The picture in `path` at its natural size: a metafile (by its placeable key
// or metafile header, or a name ending in .wmf) through readWmfBitmap, else
// playWmf; anything else through Qt's readers by its content. A null picture
// with *error otherwise.
Picture loadPicture(const QString& path, QString* error = nullptr);

} // namespace conv
