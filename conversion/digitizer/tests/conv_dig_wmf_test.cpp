// The digitizer's metafile player (libwmf): a drawing exported by another
// program, the frame that keeps points in place, the settings libwmf's
// SaveDC loses, damaged files, and a file that would keep libwmf busy for
// minutes.

#include "DigitTestSupport.h"

#include "conversion/digitizer/DigitPicture.h"
#include "conversion/digitizer/WmfPlayer.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <initializer_list>

using namespace conv;
using namespace digtest;

namespace {

// A metafile written record by record.
class Metafile {
public:
    void rec(quint16 function, std::initializer_list<int> words)
    {
        put32(quint32(3 + words.size()));
        put16(function);
        for (int w : words)
            put16(quint16(qint16(w)));
    }
    // TextOut of `s` at (x, y).
    void text(int x, int y, const QByteArray& s)
    {
        QByteArray padded = s;
        if (padded.size() % 2)
            padded.append('\0');
        put32(quint32(3 + 1 + padded.size() / 2 + 2));
        put16(0x0521);
        put16(quint16(s.size()));
        body_.append(padded);
        put16(quint16(qint16(y)));
        put16(quint16(qint16(x)));
    }
    // CreateFontIndirect: height (negative: character height), face.
    void font(int height, const QByteArray& face)
    {
        QByteArray f = face.left(31);
        f.resize(32, '\0');
        put32(quint32(3 + 9 + 16));
        put16(0x02FB);
        put16(quint16(qint16(height)));
        for (int i = 0; i < 3; ++i)
            put16(0);                       // width, escapement, orientation
        put16(400);                         // weight
        for (int i = 0; i < 4; ++i)
            put16(0);                       // italic ... pitch and family
        body_.append(f);
    }
    // The file: placeable header (unless `inch` is 0 and `placeable` false),
    // metafile header, the records and, when `end`, the end record.
    QByteArray file(int left, int top, int right, int bottom, int inch, int objects = 4, bool end = true,
                    bool placeable = true) const
    {
        QByteArray body = body_;
        if (end)
            body.append(QByteArray::fromHex("030000000000"));
        QByteArray out;
        auto u16 = [&out](int v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
        if (placeable) {
            out.append(QByteArray::fromHex("d7cdc69a0000"));
            for (int v : {left, top, right, bottom, inch, 0, 0})
                u16(v);
            quint16 sum = 0;
            for (int i = 0; i < 10; ++i)
                sum ^= qFromLittleEndian<quint16>(out.constData() + 2 * i);
            u16(sum);
        }
        const int words = int(9 + body.size() / 2);
        for (int v : {1, 9, 0x0300, words & 0xFFFF, words >> 16, objects, 0x4000, 0, 0})
            u16(v);
        return out + body;
    }

private:
    void put16(quint16 v) { body_.append(char(v & 0xFF)).append(char(v >> 8)); }
    void put32(quint32 v)
    {
        put16(quint16(v & 0xFFFF));
        put16(quint16(v >> 16));
    }
    QByteArray body_;
};

bool dark(const QImage& img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 100;
}
int darkIn(const QImage& img, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += dark(img, x, y);
    return n;
}

QImage played(const QByteArray& bytes, QString* error = nullptr)
{
    QString why;
    const QImage img = playWmf(bytes, &why);
    if (error)
        *error = why;
    return img;
}

} // namespace

// A drawing LibreOffice Draw exported as a metafile: shown at the size its
// header gives, shapes and colours in place, and its texts on their baseline
// (the file sets the alignment once, before many SaveDC).
TEST(ConvDigWmf, DrawingExportedByLibreOffice)
{
    convtest::ensureApp();
    QString error;
    const QImage img = loadPicture(QStringLiteral(SUITE_SOURCE_DIR "/testdata/digitizer/libreoffice-draw.wmf"), &error).image;
    ASSERT_FALSE(img.isNull()) << error.toStdString();
    EXPECT_EQ(img.size(), QSize(565, 363));   // 14940 x 9607 units at 2540 per inch
    int red = 0, orange = 0, blue = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
            orange += c.red() > 200 && c.green() > 130 && c.green() < 190 && c.blue() < 90;
            blue += c.blue() > 150 && c.red() < 60 && c.green() < 60;
        }
    EXPECT_GT(red, 800);                       // the disc, 18 units round
    EXPECT_GT(orange, 15000);                  // the pentagon
    EXPECT_GT(blue, 800);                      // the curve
    EXPECT_EQ(img.pixelColor(141, 100), QColor(208, 32, 32));   // the disc's centre
    // The "0" of the Y axis stands on its baseline (row 337.7) left of the axis.
    EXPECT_GT(darkIn(img, QRect(QPoint(17, 326), QPoint(27, 337))), 10);
    EXPECT_EQ(darkIn(img, QRect(QPoint(17, 339), QPoint(27, 347))), 0);
}

// A rectangle drawn in the middle of a picture lands there however the file
// maps its coordinates: the frame is the window set before the drawing, or
// the bounding box.
TEST(ConvDigWmf, FrameKeepsTheDrawingInPlace)
{
    convtest::ensureApp();
    struct Case {
        const char* name;
        int left, top;        // bounding box origin (size 1440 x 720 at 1440 per inch)
        bool anisotropic;
        int ox, oy, wx, wy;   // window (wx 0: none set)
        double scale;         // of the rectangle's coordinates
        bool strayRestore, end;
    };
    const Case cases[] = {
        {"window = box, anisotropic", 0, 0, true, 0, 0, 1440, 720, 1, false, true},
        {"no window, no map mode", 0, 0, false, 0, 0, 0, 0, 1, false, true},
        {"box and window off the origin", 100, 50, true, 100, 50, 1440, 720, 1, false, true},
        {"window twice the box", 0, 0, true, 0, 0, 2880, 1440, 2, false, true},
        {"RestoreDC with nothing saved", 0, 0, true, 0, 0, 1440, 720, 1, true, true},
        {"no end record", 0, 0, true, 0, 0, 1440, 720, 1, false, false},
    };
    for (const Case& c : cases) {
        Metafile m;
        if (c.strayRestore)
            m.rec(0x0127, {-1});
        if (c.anisotropic)
            m.rec(0x0103, {8});
        if (c.wx) {
            m.rec(0x020B, {c.oy, c.ox});
            m.rec(0x020C, {c.wy, c.wx});
        }
        m.rec(0x02FA, {5, 0, 0, 0, 0});            // null pen
        m.rec(0x012D, {0});
        m.rec(0x02FC, {0, 0, 0, 0});               // black brush
        m.rec(0x012D, {1});
        auto at = [&](int v, int origin) { return int(origin + v * c.scale); };
        // x 720..1080, y 360..540 of the 1440 x 720 box: pixels 48..72, 24..36
        m.rec(0x041B, {at(540, c.oy), at(1080, c.ox), at(360, c.oy), at(720, c.ox)});
        const QByteArray bytes = m.file(c.left, c.top, c.left + 1440, c.top + 720, 1440, 4, c.end);
        QString error;
        const QImage img = played(bytes, &error);
        ASSERT_FALSE(img.isNull()) << c.name << ": " << error.toStdString();
        EXPECT_EQ(img.size(), QSize(96, 48)) << c.name;
        for (QPoint inside : {QPoint(50, 26), QPoint(60, 30), QPoint(70, 34)})
            EXPECT_TRUE(dark(img, inside.x(), inside.y())) << c.name << " " << inside.x() << "," << inside.y();
        for (QPoint outside : {QPoint(45, 30), QPoint(75, 30), QPoint(60, 21), QPoint(60, 39), QPoint(0, 0),
                               QPoint(95, 47)})
            EXPECT_FALSE(dark(img, outside.x(), outside.y())) << c.name << " " << outside.x() << "," << outside.y();
    }
}

// Text colour, background mode and alignment set before a SaveDC still hold
// after it (libwmf's SaveDC resets them): red text on a black ground, no
// white box, standing on its baseline.
TEST(ConvDigWmf, SettingsSurviveSaveDC)
{
    convtest::ensureApp();
    Metafile m;
    m.rec(0x0103, {8});
    m.rec(0x020B, {0, 0});
    m.rec(0x020C, {720, 1440});
    m.rec(0x0209, {0x00FF, 0});                    // text colour red
    m.rec(0x0102, {1});                            // transparent background
    m.rec(0x012E, {24});                           // TA_BASELINE
    m.rec(0x001E, {});                             // SaveDC
    m.rec(0x02FC, {0, 0, 0, 0});                   // black brush over everything
    m.rec(0x012D, {0});
    m.rec(0x041B, {720, 1440, 0, 0});
    m.font(-300, "Helvetica");
    m.rec(0x012D, {1});
    m.text(300, 480, "HHH");                       // baseline at pixel row 32
    m.rec(0x0127, {-1});
    QString error;
    const QImage img = played(m.file(0, 0, 1440, 720, 1440), &error);
    ASSERT_FALSE(img.isNull()) << error.toStdString();
    int red = 0, redBelow = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const bool isRed = c.red() > 150 && c.green() < 100;
            red += isRed;
            redBelow += isRed && y > 33;
        }
    EXPECT_GT(red, 30);
    EXPECT_EQ(redBelow, 0);
    // inside the first letter's cell, above and below its bar: the black
    // ground, not an opaque white background
    for (const QRect& cell : {QRect(29, 18, 11, 4), QRect(29, 26, 11, 5)})
        EXPECT_EQ(darkIn(img, cell), cell.width() * cell.height());
}

// A bitmap among vector shapes (not the one-bitmap case): stretched onto
// its place, its rows bottom-up, beside a shape.
TEST(ConvDigWmf, BitmapAmongShapes)
{
    convtest::ensureApp();
    Metafile m;
    m.rec(0x0103, {8});
    m.rec(0x020C, {720, 1440});
    // StretchDIB of a 2 x 2 24-bit bitmap onto the left half: bottom row red,
    // blue; top row green, black
    m.rec(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 720, 720, 0, 0,
                   40, 0, 2, 0, 2, 0, 1, 24, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                   0x0000, -1, 0, 0, -256, 0, 0, 0});
    m.rec(0x02FC, {0, 0x00FF, 0, 0});              // red brush, right half's middle
    m.rec(0x012D, {0});
    m.rec(0x041B, {540, 1260, 180, 900});
    QString error;
    const QImage img = played(m.file(0, 0, 1440, 720, 1440), &error);
    ASSERT_FALSE(img.isNull()) << error.toStdString();
    // libwmf stretches smoothly: near each corner its pixel's colour
    auto near = [&img](int x, int y, QColor c) {
        const QColor p = img.pixelColor(x, y);
        return std::abs(p.red() - c.red()) < 40 && std::abs(p.green() - c.green()) < 40
            && std::abs(p.blue() - c.blue()) < 40;
    };
    EXPECT_TRUE(near(2, 2, QColor(0, 255, 0)));
    EXPECT_TRUE(near(45, 2, QColor(0, 0, 0)));
    EXPECT_TRUE(near(2, 45, QColor(255, 0, 0)));
    EXPECT_TRUE(near(45, 45, QColor(0, 0, 255)));
    EXPECT_EQ(img.pixelColor(72, 24), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(90, 5), QColor(255, 255, 255));
}

// A metafile without the placeable header is drawn at the size libwmf
// estimates for what it draws.
TEST(ConvDigWmf, MetafileWithoutPlaceableHeader)
{
    convtest::ensureApp();
    Metafile m;
    m.rec(0x02FC, {0, 0, 0, 0});
    m.rec(0x012D, {0});
    m.rec(0x041B, {100, 200, 0, 0});
    QString error;
    const QImage img = played(m.file(0, 0, 0, 0, 0, 4, true, false), &error);
    ASSERT_FALSE(img.isNull()) << error.toStdString();
    EXPECT_NEAR(double(img.width()) / img.height(), 2.0, 0.05);
    EXPECT_TRUE(dark(img, img.width() / 2, img.height() / 2));
}

// Damaged files give a message, never a picture.
TEST(ConvDigWmf, DamagedFilesAreNamed)
{
    convtest::ensureApp();
    Metafile m;
    m.rec(0x0103, {8});
    m.rec(0x020C, {720, 1440});
    m.rec(0x0325, {2, 0, 0, 1440, 720});
    const QByteArray good = m.file(0, 0, 1440, 720, 1440);
    ASSERT_FALSE(played(good).isNull());

    QByteArray shortRecord = good;
    shortRecord[40] = 1;                           // the first record: 1 word
    QByteArray longRecord = good;
    longRecord[40 + 10] = char(0x40);              // the second record: 64 words, past the end
    QByteArray badHeader = good;
    badHeader[22] = 7;                             // metafile type 7
    Metafile objects;
    objects.rec(0x012D, {9});                      // selects object 9 of 4
    Metafile hugeBitmap;                           // StretchDIB of a 40000 x 40000 bitmap header
    hugeBitmap.rec(0x0F43, {0x0020, 0x00CC, 0, 4, 4, 0, 0, 720, 1440, 0, 0,
                            40, 0, 0x9C40, 0, 0x9C40, 0, 1, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Metafile deep;
    for (int i = 0; i < 1025; ++i)
        deep.rec(0x001E, {});                      // SaveDC beyond libwmf's 1024
    const std::pair<const char*, QByteArray> cases[] = {
        {"cut in a record", good.left(good.size() - 9)},
        {"record of 1 word", shortRecord},
        {"record past the end", longRecord},
        {"damaged header", badHeader},
        {"no units per inch", m.file(0, 0, 1440, 720, 0)},
        {"empty bounding box", m.file(10, 10, 10, 720, 1440)},
        {"huge picture", m.file(0, 0, 32767, 32767, 1)},
        {"object out of range", objects.file(0, 0, 1440, 720, 1440)},
        {"1025 nested SaveDC", deep.file(0, 0, 1440, 720, 1440)},
        {"bitmap of 40000 x 40000 pixels", hugeBitmap.file(0, 0, 1440, 720, 1440)},
        {"header only", good.left(40)},
        {"text", QByteArray("not a metafile at all\r\n")},
        {"empty", QByteArray()},
    };
    for (const auto& [name, bytes] : cases) {
        QString error;
        EXPECT_TRUE(played(bytes, &error).isNull()) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
}

// One text record in a giant font keeps libwmf busy for minutes (and then
// crashes it): the drawing is stopped at the time limit with a message.
TEST(ConvDigWmf, AFileThatKeepsThePlayerBusyIsStopped)
{
    convtest::ensureApp();
    Metafile m;
    m.rec(0x0103, {8});
    m.rec(0x020C, {1000, 1000});
    m.font(-30000, "Helvetica");
    m.rec(0x012D, {0});
    m.text(0, 0, "WMWMWMWMWMWMWMWMWMWM");
    QElapsedTimer clock;
    clock.start();
    QString error;
    WmfPlayLimits limits;
    limits.seconds = 2;
    EXPECT_TRUE(playWmf(m.file(0, 0, 1000, 1000, 96), &error, limits).isNull());
    EXPECT_EQ(error, QStringLiteral("drawing the metafile took longer than 2 s"));
    EXPECT_LT(clock.elapsed(), 6000);
}

// A metafile on which libwmf's text drawing crashes (found by fuzzing): the
// child process dies, the program names it.
TEST(ConvDigWmf, AFileThatCrashesThePlayerIsNamed)
{
    convtest::ensureApp();
    QString error;
    EXPECT_TRUE(loadPicture(QStringLiteral(SUITE_SOURCE_DIR "/testdata/digitizer/libwmf-crash.wmf"), &error).isNull());
    EXPECT_EQ(error, QStringLiteral("the metafile player stopped on this file (signal 11)"));
}
