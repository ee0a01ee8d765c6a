// Placeable WMF writer: the bytes are read back field by field (header key and
// checksum, record sizes that walk exactly to the end, the bitmap record's
// sizes and the DIB's pixels) and the file writer keeps an old file on failure.

#include "common/Wmf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace suite;

namespace {

// A little-endian cursor over the bytes under test: `u16` joins two bytes low first, so 0x34 0x12
// reads as 0x1234, and `u32` joins two such halves low first. A read that would pass the end sets
// `ok` to false, returns 0 and leaves `at` where it was.
struct Reader {
    const QByteArray& b;
    qsizetype at = 0;
    bool ok = true;
    quint16 u16()
    {
        if (at + 2 > b.size()) {
            ok = false;
            return 0;
        }
        const quint16 v = quint16(uchar(b[at]) | (uchar(b[at + 1]) << 8));
        at += 2;
        return v;
    }
    qint16 i16() { return qint16(u16()); }
    quint32 u32()
    {
        const quint32 lo = u16();
        return lo | (quint32(u16()) << 16);
    }
    qint32 i32() { return qint32(u32()); }
};

// Values gathered by `parse` for the test to compare. `checksumComputed` is worked out from the
// bytes and set against `checksumRead`, and `largestSeen` is the biggest record size met while
// walking, set against the header's `maxRecord`.
struct Parsed {
    quint16 checksumRead = 0, checksumComputed = 0;
    qint16 box[4] = {};
    quint16 inch = 0;
    quint32 headerWords = 0, maxRecord = 0, largestSeen = 0;
    QList<quint16> functions;
    qint16 srcW = 0, srcH = 0, dstW = 0, dstH = 0;
    qint32 dibW = 0, dibH = 0;
    quint16 bits = 0;
    quint32 rop = 0;
    QImage pixels;                     // decoded from the DIB
    bool walkedToEnd = false;
};

// Reads the 22-byte placeable header, then the 18-byte metafile header, then walks the records by
// their size fields. Each fixed field is checked with EXPECT as it is read, so one bad field does
// not stop the walk.
Parsed parse(const QByteArray& b)
{
    Parsed p;
    Reader r{b};
    EXPECT_EQ(r.u32(), wmf::PlaceableKey);
    // The checksum is the XOR of the first ten 16-bit words, bytes 0 to 19: the whole placeable
    // header before the checksum word itself.
    for (int i = 0; i < 10; ++i)
        p.checksumComputed ^= quint16(uchar(b[2 * i]) | (uchar(b[2 * i + 1]) << 8));
    EXPECT_EQ(r.u16(), 0);             // handle
    for (qint16& v : p.box)
        v = r.i16();
    p.inch = r.u16();
    EXPECT_EQ(r.u32(), 0u);
    p.checksumRead = r.u16();
    // Key 4 + handle 2 + box 8 + inch 2 + reserved 4 + checksum 2 = 22 bytes.
    EXPECT_EQ(r.at, 22);

    EXPECT_EQ(r.u16(), 1);             // memory metafile
    EXPECT_EQ(r.u16(), 9);             // header words
    EXPECT_EQ(r.u16(), 0x0300);
    p.headerWords = r.u32();
    EXPECT_EQ(r.u16(), 0);
    p.maxRecord = r.u32();
    EXPECT_EQ(r.u16(), 0);

    // Each record starts with its size in 16-bit words (32 bits) and a 16-bit function number; the
    // size is what moves the cursor on.
    while (r.ok && r.at < b.size()) {
        const qsizetype start = r.at;
        const quint32 words = r.u32();
        const quint16 fn = r.u16();
        p.functions << fn;
        p.largestSeen = std::max(p.largestSeen, words);
        // The bitmap record's fields are read in stored order: raster operation, colour use,
        // source height and width, source origin, destination height and width, destination
        // origin, then a 40-byte bitmap header.
        if (fn == wmf::StretchDib) {
            p.rop = r.u32();
            EXPECT_EQ(r.u16(), 0);     // RGB colours
            p.srcH = r.i16();
            p.srcW = r.i16();
            EXPECT_EQ(r.i16(), 0);
            EXPECT_EQ(r.i16(), 0);
            p.dstH = r.i16();
            p.dstW = r.i16();
            EXPECT_EQ(r.i16(), 0);
            EXPECT_EQ(r.i16(), 0);
            EXPECT_EQ(r.u32(), 40u);
            p.dibW = r.i32();
            p.dibH = r.i32();
            EXPECT_EQ(r.u16(), 1);
            p.bits = r.u16();
            EXPECT_EQ(r.u32(), 0u);    // BI_RGB
            const quint32 imageBytes = r.u32();
            // Skips the bitmap header's last four 32-bit fields, which the test does not check.
            r.at += 16;
            // 24-bit rows are padded to a multiple of 4 bytes: width 37 gives 111 bytes, stored as
            // 112; width 1 gives 3, stored as 4.
            const int stride = ((p.dibW * 3) + 3) & ~3;
            EXPECT_EQ(imageBytes, quint32(stride * p.dibH));
            EXPECT_GE(b.size(), r.at + qsizetype(imageBytes));
            p.pixels = QImage(p.dibW, p.dibH, QImage::Format_RGB32);
            // Rows are stored bottom-up and each pixel as blue, green, red, so row 0 fills the
            // image's last line. A row that would run past the end is not read.
            for (int row = 0; row < p.dibH && r.at + stride <= b.size(); ++row) {
                const char* d = b.constData() + r.at + qsizetype(row) * stride;
                for (int x = 0; x < p.dibW; ++x)
                    p.pixels.setPixel(x, p.dibH - 1 - row,
                                      qRgb(uchar(d[3 * x + 2]), uchar(d[3 * x + 1]), uchar(d[3 * x])));
            }
        }
        // Jumping to start + size × 2 skips any bytes the branch above did not read, so the next
        // record is found by its size alone.
        r.at = start + qsizetype(words) * 2;
        if (fn == wmf::Eof) {
            // True only when the end-of-file record finishes on the very last byte.
            p.walkedToEnd = r.at == b.size();
            break;
        }
    }
    return p;
}

// A picture with a colour in each corner, odd width so that rows need padding.
QImage corners(int w, int h)
{
    // With width 1 and height 1 all four corners fall on one pixel, and the last colour, (10, 20,
    // 30), wins.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(w - 1, 0, qRgb(0, 255, 0));
    img.setPixel(0, h - 1, qRgb(0, 0, 255));
    img.setPixel(w - 1, h - 1, qRgb(10, 20, 30));
    return img;
}

} // namespace

TEST(Wmf, BytesParseBackWithCheckedHeaderRecordsAndPixels)
{
    // 37 × 21 needs one padding byte per row, 640 × 400 is a larger picture, and 1 × 1 folds the
    // four corners into one pixel.
    for (const QSize size : {QSize(37, 21), QSize(640, 400), QSize(1, 1)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        const QImage img = corners(size.width(), size.height());
        const QByteArray b = placeableWmf(img);
        ASSERT_FALSE(b.isEmpty());
        // Metafile sizes are counted in 16-bit words, so the byte length must be even.
        EXPECT_EQ(b.size() % 2, 0);
        const Parsed p = parse(b);
        EXPECT_EQ(p.checksumRead, p.checksumComputed);
        EXPECT_EQ(p.box[0], 0);
        EXPECT_EQ(p.box[1], 0);
        EXPECT_EQ(p.box[2], size.width());
        EXPECT_EQ(p.box[3], size.height());
        EXPECT_EQ(p.inch, 96);
        // The metafile's total size covers every byte after the 22-byte placeable header.
        EXPECT_EQ(qsizetype(p.headerWords) * 2, b.size() - 22);   // whole metafile after the placeable header
        EXPECT_EQ(p.maxRecord, p.largestSeen);
        EXPECT_TRUE(p.walkedToEnd);
        EXPECT_EQ(p.functions, QList<quint16>({wmf::SetWindowOrg, wmf::SetWindowExt, wmf::StretchDib, wmf::Eof}));
        EXPECT_EQ(p.rop, wmf::SrcCopy);
        EXPECT_EQ(p.bits, 24);
        EXPECT_EQ(QSize(p.srcW, p.srcH), size);
        EXPECT_EQ(QSize(p.dstW, p.dstH), size);
        EXPECT_EQ(QSize(p.dibW, p.dibH), size);
        // The bitmap holds no alpha, so the pixels are compared with the picture converted to
        // RGB32.
        EXPECT_EQ(p.pixels, img.convertToFormat(QImage::Format_RGB32));
    }
}

TEST(Wmf, RefusesWhatTheFormatCannotHold)
{
    // A null picture, a side over `wmf::MaxSide` and a zero second argument must each give no
    // bytes at all.
    EXPECT_TRUE(placeableWmf(QImage()).isEmpty());
    EXPECT_TRUE(placeableWmf(QImage(wmf::MaxSide + 1, 2, QImage::Format_RGB32)).isEmpty());
    EXPECT_TRUE(placeableWmf(QImage(4, 4, QImage::Format_RGB32), 0).isEmpty());
}

TEST(Wmf, FileWriterReplacesOnlyOnSuccess)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart_Dromo.wmf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // A failed write must leave the existing file's "old" bytes in place.
    EXPECT_FALSE(writePlaceableWmf(path, QImage()));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    kept.close();

    const QImage img = corners(9, 5);
    EXPECT_TRUE(writePlaceableWmf(path, img));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), placeableWmf(img));
    // No temporary file may be left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("chart_Dromo.wmf")}));

    // A target whose folder does not exist must fail.
    EXPECT_FALSE(writePlaceableWmf(dir.filePath(QStringLiteral("missing/folder/x.wmf")), img));
}
