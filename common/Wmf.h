#pragma once
// A small writer of placeable Windows metafiles (WMF) that hold one picture:
// the placeable header (key 0x9AC6CDD7, bounding box, units per inch and the
// XOR checksum of its first ten words), the metafile header, the window
// origin and extent, one META_STRETCHDIB record with the picture as a
// bottom-up 24-bit device-independent bitmap, and the end-of-file record.
// All numbers little-endian, as the format has them.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace suite {

namespace wmf {
constexpr quint32 PlaceableKey = 0x9AC6CDD7u;
constexpr quint16 SetWindowOrg = 0x020B;
constexpr quint16 SetWindowExt = 0x020C;
constexpr quint16 StretchDib = 0x0F43;
constexpr quint16 Eof = 0x0000;
constexpr quint32 SrcCopy = 0x00CC0020u;
// The largest side a picture may have: the format counts in signed 16 bits.
constexpr int MaxSide = 32767;
} // namespace wmf

// The bytes of a placeable metafile showing `image` at `unitsPerInch` logical
// units per inch (96: one unit per pixel of a 96-dpi screen). Empty when the
// image is null or a side exceeds wmf::MaxSide.
QByteArray placeableWmf(const QImage& image, int unitsPerInch = 96);

// Writes placeableWmf(image) to `path` through a temporary file that replaces
// the target only when complete. False when the image cannot be encoded or
// the file cannot be written; an existing file then stays as it was.
bool writePlaceableWmf(const QString& path, const QImage& image, int unitsPerInch = 96);

} // namespace suite
