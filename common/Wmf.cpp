#include "common/Wmf.h"

#include <QSaveFile>

namespace suite {

namespace {

class Writer {
public:
    void u16(quint16 v)
    {
        bytes_.append(char(v & 0xFF));
        bytes_.append(char(v >> 8));
    }
    void i16(qint16 v) { u16(quint16(v)); }
    void u32(quint32 v)
    {
        u16(quint16(v & 0xFFFF));
        u16(quint16(v >> 16));
    }
    void i32(qint32 v) { u32(quint32(v)); }
    void raw(const QByteArray& b) { bytes_.append(b); }
    qsizetype size() const { return bytes_.size(); }
    QByteArray& bytes() { return bytes_; }

private:
    QByteArray bytes_;
};

// A bottom-up 24-bit DIB: BITMAPINFOHEADER and the rows, each padded to
// four bytes, blue-green-red.
QByteArray dib24(const QImage& source)
{
    const QImage img = source.convertToFormat(QImage::Format_RGB888);
    const int w = img.width(), h = img.height();
    const int stride = ((w * 3) + 3) & ~3;
    Writer d;
    d.u32(40);                          // biSize
    d.i32(w);
    d.i32(h);                           // positive: bottom-up rows
    d.u16(1);                           // planes
    d.u16(24);                          // bits per pixel
    d.u32(0);                           // BI_RGB
    d.u32(quint32(stride) * quint32(h));
    d.i32(3780);                        // 96 dpi in pixels per metre
    d.i32(3780);
    d.u32(0);                           // colours used
    d.u32(0);                           // colours important
    QByteArray row(stride, '\0');
    for (int y = h - 1; y >= 0; --y) {
        const uchar* line = img.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = char(line[3 * x + 2]);
            row[3 * x + 1] = char(line[3 * x + 1]);
            row[3 * x + 2] = char(line[3 * x]);
        }
        d.raw(row);
    }
    return d.bytes();
}

} // namespace

QByteArray placeableWmf(const QImage& image, int unitsPerInch)
{
    if (image.isNull() || image.width() > wmf::MaxSide || image.height() > wmf::MaxSide
        || unitsPerInch <= 0 || unitsPerInch > 0xFFFF)
        return {};
    const qint16 w = qint16(image.width()), h = qint16(image.height());

    // Placeable header: 22 bytes, its checksum the XOR of the ten words before it.
    Writer out;
    out.u32(wmf::PlaceableKey);
    out.u16(0);                         // metafile handle, 0 on disk
    out.i16(0);                         // bounding box left, top, right, bottom
    out.i16(0);
    out.i16(w);
    out.i16(h);
    out.u16(quint16(unitsPerInch));
    out.u32(0);                         // reserved
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= quint16(uchar(out.bytes()[2 * i]) | (uchar(out.bytes()[2 * i + 1]) << 8));
    out.u16(checksum);

    // The records, counted in 16-bit words.
    const QByteArray dib = dib24(image);
    Writer rec;
    rec.u32(5);                         // window origin 0, 0
    rec.u16(wmf::SetWindowOrg);
    rec.i16(0);                         // y
    rec.i16(0);                         // x
    rec.u32(5);                         // window extent: one unit per pixel
    rec.u16(wmf::SetWindowExt);
    rec.i16(h);
    rec.i16(w);
    const quint32 stretchWords = quint32(14 + dib.size() / 2);
    rec.u32(stretchWords);
    rec.u16(wmf::StretchDib);
    rec.u32(wmf::SrcCopy);
    rec.u16(0);                         // DIB_RGB_COLORS
    rec.i16(h);                         // source height, width, y, x
    rec.i16(w);
    rec.i16(0);
    rec.i16(0);
    rec.i16(h);                         // destination height, width, y, x
    rec.i16(w);
    rec.i16(0);
    rec.i16(0);
    rec.raw(dib);                       // even length: header 40 bytes, rows padded to 4
    rec.u32(3);                         // end of file
    rec.u16(wmf::Eof);

    // Metafile header: 9 words; size of the whole metafile (header included)
    // and of the largest record, in words.
    const quint32 totalWords = quint32(9 + rec.size() / 2);
    out.u16(1);                         // memory metafile
    out.u16(9);
    out.u16(0x0300);                    // version
    out.u32(totalWords);
    out.u16(0);                         // objects
    out.u32(stretchWords);
    out.u16(0);                         // unused
    out.raw(rec.bytes());
    return out.bytes();
}

bool writePlaceableWmf(const QString& path, const QImage& image, int unitsPerInch)
{
    const QByteArray bytes = placeableWmf(image, unitsPerInch);
    if (bytes.isEmpty())
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace suite
