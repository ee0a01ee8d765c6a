#pragma once
// Helpers of the digitizer's tests: test pictures in every format the
// digitizer reads (and some it must refuse), and small file helpers.

#include "common/Wmf.h"
#include "conversion/hub/tests/ConvHubTestSupport.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QtEndian>

#include <vector>

namespace digtest {

// A picture with something to see in every corner (so that flips and shifts show).
inline QImage testImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 255) / qMax(1, w - 1), (y * 255) / qMax(1, h - 1), (x ^ y) & 0xFF));
    return img;
}

using convtest::bytesOf;
using convtest::writeBytes;

// A placeable metafile of the given records (function, parameter bytes),
// with a correct metafile header and end record: what other writers may make.
struct Record {
    quint16 function;
    QByteArray params;
};
inline QByteArray placeable(const std::vector<Record>& records, qint16 right, qint16 bottom, quint16 inch = 96)
{
    auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray& b, quint32 v) { u16(b, quint16(v & 0xFFFF)); u16(b, quint16(v >> 16)); };
    QByteArray body;
    quint32 largest = 3;
    for (const Record& r : records) {
        const quint32 words = quint32(3 + (r.params.size() + 1) / 2);
        largest = qMax(largest, words);
        u32(body, words);
        u16(body, r.function);
        body.append(r.params);
        if (r.params.size() % 2)
            body.append('\0');
    }
    u32(body, 3);
    u16(body, 0);
    QByteArray out;
    u32(out, suite::wmf::PlaceableKey);
    u16(out, 0);
    u16(out, 0);
    u16(out, 0);
    u16(out, quint16(right));
    u16(out, quint16(bottom));
    u16(out, inch);
    u32(out, 0);
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(out.constData() + 2 * i);
    u16(out, sum);
    u16(out, 1);
    u16(out, 9);
    u16(out, 0x0300);
    u32(out, quint32(9 + body.size() / 2));
    u16(out, 0);
    u32(out, largest);
    u16(out, 0);
    return out + body;
}

// A 1-bit DIB (two colours) of w x h pixels: left half the first colour.
inline QByteArray dib1(int w, int h, QRgb first, QRgb second)
{
    QByteArray d;
    auto u16 = [&](quint16 v) { d.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) { u16(quint16(v & 0xFFFF)); u16(quint16(v >> 16)); };
    const int stride = ((w + 31) / 32) * 4;
    u32(40);
    u32(quint32(w));
    u32(quint32(h));
    u16(1);
    u16(1);
    u32(0);
    u32(quint32(stride * h));
    u32(3780);
    u32(3780);
    u32(2);
    u32(0);
    for (QRgb c : {first, second}) {
        d.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
    }
    for (int y = 0; y < h; ++y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < w; ++x)
            if (x >= w / 2)
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        d.append(row);
    }
    return d;
}

// META_DIBSTRETCHBLT parameters: raster operation, the two rectangles, the DIB.
inline QByteArray dibStretchBltParams(int w, int h, const QByteArray& dib)
{
    QByteArray p;
    auto u16 = [&](quint16 v) { p.append(char(v & 0xFF)).append(char(v >> 8)); };
    u16(quint16(suite::wmf::SrcCopy & 0xFFFF));
    u16(quint16(suite::wmf::SrcCopy >> 16));
    for (int v : {h, w, 0, 0, h, w, 0, 0})
        u16(quint16(v));
    return p + dib;
}

} // namespace digtest
