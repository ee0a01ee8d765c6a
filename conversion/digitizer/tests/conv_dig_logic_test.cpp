// The digitizer's logic without its window: settings file, user scale,
// truncation, the run's file name and lines, pictures and metafiles.

#include "DigitTestSupport.h"

#include "common/Wmf.h"
#include "conversion/digitizer/DigitPicture.h"
#include "conversion/digitizer/DigitRun.h"
#include "conversion/digitizer/DigitScale.h"
#include "conversion/digitizer/DigitSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace conv;
using namespace digtest;

namespace {

QString iniWith(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("quillet.ini"));
    EXPECT_TRUE(writeBytes(path, text));
    return path;
}

} // namespace

// --- settings -------------------------------------------------------------------

TEST(ConvDigSettings, MissingFileGivesTheDefaults)
{
    QTemporaryDir dir;
    DigitBoxes b;
    b.recent = {"x", "y", "z"};
    b.xMax = "7";
    Global_State g;
    EXPECT_TRUE(Load_Digit_Settings(dir.filePath("quillet.ini"), b, g));
    EXPECT_EQ(b.recent, QStringList(3, QStringLiteral("c:\\rask\\data\\aire.bmp")));
    EXPECT_EQ(b.xMin, "0");
    EXPECT_EQ(b.xMax, "100");
    EXPECT_EQ(b.yMin, "0");
    EXPECT_EQ(b.yMax, "100");
    EXPECT_EQ(g.Digit_Decimals, 3);
    EXPECT_EQ(g.Digit_Line_Width, 2);
    EXPECT_EQ(g.Digit_Line_Color, 0);
}

TEST(ConvDigSettings, ReadingStopsAtTheFirstValueThatDoesNotConvert)
{
    struct Case {
        const char* values;   // P6, P7, P8 lines
        bool complete;
        qint16 decimals, width;
        qint32 color;
    };
    const Case cases[] = {
        {"P6=abc\nP7=5\nP8=255\n", false, 0, 0, 0},
        {"P6=\nP7=5\nP8=255\n", false, 0, 0, 0},            // empty is not a number
        {"P6=4.5\nP7=70000\nP8=255\n", false, 4, 0, 0},     // halves to even; width beyond 16 bits
        {"P6= 2 \nP7=-3\nP8=3000000000\n", false, 2, -3, 0},   // colour beyond 32 bits
        {"P6=1\nP7=5abc\nP8=255\n", false, 1, 0, 0},        // a number must be the whole text
        {"P6=1\nP7=5\nP8=16777215\n", true, 1, 5, 16777215},
        {"P6=7\n", true, 7, 2, 0},                          // missing keys: defaults
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = iniWith(dir, QByteArray("[Digitizalisation]\nF1=/a.bmp\nP2=-5\nP5=x\n") + c.values);
        DigitBoxes b;
        Global_State g;
        EXPECT_EQ(Load_Digit_Settings(path, b, g), c.complete) << c.values;
        EXPECT_EQ(g.Digit_Decimals, c.decimals) << c.values;
        EXPECT_EQ(g.Digit_Line_Width, c.width) << c.values;
        EXPECT_EQ(g.Digit_Line_Color, c.color) << c.values;
        EXPECT_EQ(b.recent.value(0), "/a.bmp");   // read before the stop
        EXPECT_EQ(b.xMin, "-5");
        EXPECT_EQ(b.yMax, "x");
    }
}

TEST(ConvDigSettings, ValuesAreCutToTheirReadLengths)
{
    QTemporaryDir dir;
    const QByteArray longPath = "/" + QByteArray(150, 'p');
    const QString path = iniWith(dir, "[digitizalisation]\nf2=" + longPath + "\np4=" + QByteArray(60, '9') + "\n");
    DigitBoxes b;
    Global_State g;
    Load_Digit_Settings(path, b, g);
    EXPECT_EQ(b.recent.value(1).size(), 99);
    EXPECT_EQ(b.xMax.size(), 49);
}

TEST(ConvDigSettings, SavingWritesTheTenKeysInOrderAndKeepsTheRest)
{
    QTemporaryDir dir;
    const QString path = iniWith(dir, "; my settings\r\n[Other]\r\nA=1;2\r\n\r\n[Digitizalisation]\r\nP4=50\r\nZ=keep\r\n");
    DigitBoxes b;
    b.recent = {"/data/c.bmp", "/data/b & c.bmp", "c:\\rask\\data\\aire.bmp"};
    b.xMin = "-2.5";
    b.yMin = "0";
    b.xMax = "100";
    b.yMax = "20";
    Global_State g;
    g.Digit_Decimals = 3;
    g.Digit_Line_Width = 2;
    g.Digit_Line_Color = 255;
    ASSERT_TRUE(Save_Digit_Settings(path, b, g));
    EXPECT_EQ(bytesOf(path), QByteArray("; my settings\r\n[Other]\r\nA=1;2\r\n\r\n[Digitizalisation]\r\n"
                                        "P4=100\r\nZ=keep\r\nF1=/data/c.bmp\r\nF2=/data/b & c.bmp\r\n"
                                        "F3=c:\\rask\\data\\aire.bmp\r\nP2=-2.5\r\nP3=0\r\nP5=20\r\n"
                                        "P6=3\r\nP7=2\r\nP8=255\r\n"));
    // and it reads back as it was
    DigitBoxes back;
    Global_State g2;
    EXPECT_TRUE(Load_Digit_Settings(path, back, g2));
    EXPECT_EQ(back.recent, b.recent);
    EXPECT_EQ(g2.Digit_Line_Color, 255);

    // a new file gets them in order
    const QString fresh = dir.filePath("new.ini");
    ASSERT_TRUE(Save_Digit_Settings(fresh, b, g));
    const QList<QByteArray> lines = bytesOf(fresh).split('\n');
    QStringList keys;
    for (const QByteArray& l : lines)
        if (l.contains('='))
            keys << QString::fromUtf8(l.left(l.indexOf('=')));
    EXPECT_EQ(keys, QStringList({"F1", "F2", "F3", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}));
}

TEST(ConvDigSettings, UnwritableFileIsReported)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(Save_Digit_Settings(dir.filePath("no/such/folder/quillet.ini"), DigitBoxes(), Global_State(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ConvDigSettings, RecentPicturesShiftDown)
{
    QStringList recent(3, QStringLiteral("c:\\rask\\data\\aire.bmp"));
    for (const char* p : {"A", "B", "C"})
        pushRecentPicture(recent, QString::fromLatin1(p));
    EXPECT_EQ(recent, QStringList({"C", "B", "A"}));
    pushRecentPicture(recent, "B");   // already listed: not looked for
    EXPECT_EQ(recent, QStringList({"B", "C", "B"}));
}

// --- user scale -------------------------------------------------------------------

TEST(ConvDigScale, PixelsToUserValues)
{
    struct Case {
        double xMin, yMin, xMax, yMax;
        QPointF pixel, user;
    };
    const Case cases[] = {
        {0, 0, 100, 100, {50, 25}, {25, 25}},
        {0, 100, 100, 0, {50, 25}, {25, 75}},        // Y max below Y min: Y grows upward
        {10, 5, 10, 5, {50, 25}, {10, 5}},           // equal min and max: a constant
        {-100, 0, 100, 1, {0, 100}, {-100, 1}},      // the far edges
        {0, 0, 1, 1, {1, 0}, {double(float(0.005)), 0}},   // 32-bit floats
    };
    for (const Case& c : cases) {
        DigitScale s;
        s.set(c.xMin, c.yMin, c.xMax, c.yMax);
        s.setPictureSize(QSize(200, 100));
        EXPECT_EQ(s.toUser(c.pixel), c.user) << c.xMin << " " << c.yMin << " " << c.xMax << " " << c.yMax;
        if (c.xMin != c.xMax && c.yMin != c.yMax) {
            EXPECT_NEAR(s.toPixel(c.user).x(), c.pixel.x(), 1e-4);
            EXPECT_NEAR(s.toPixel(c.user).y(), c.pixel.y(), 1e-4);
        }
    }
}

TEST(ConvDigScale, BoxesCountAsTheirLeadingNumbers)
{
    DigitScale s;
    s.setBoxes("25abc", "abc", " -1.5E1", "");
    EXPECT_EQ(s.xMin(), 25);
    EXPECT_EQ(s.yMin(), 0);
    EXPECT_EQ(s.xMax(), -15);
    EXPECT_EQ(s.yMax(), 0);
}

TEST(ConvDigScale, CursorText)
{
    EXPECT_EQ(DigitScale::cursorText({25, 25}), "X= 25  Y= 25");
    EXPECT_EQ(DigitScale::cursorText({-3.4, 12.5}), "X=-3  Y= 12");   // halves to even
    EXPECT_EQ(DigitScale::cursorText({-0.2, 13.5}), "X= 0  Y= 14");
}

// --- the run's numbers and file -----------------------------------------------------

TEST(ConvDigRun, TruncateDecimals)
{
    struct Case {
        float value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {12.3456f, 3, 12.345}, {0.123456f, 3, 0.1234}, {-12.3456f, 3, -12.345},
        {12.7f, 0, 12},        {-12.7f, 0, -12},        {1234.5678f, 2, 1234.56},
        {-9.5f, 0, -9.5},      // the lower whole part has one digit more: one decimal more stays
        {-0.25f, 1, -0.25},    // between -1 and 1: one decimal more stays
        {25.0f, 3, 25},        {0.0f, 3, 0},
        {12.3456f, -2, 12},    // a negative count counts as 0
        {12.3456f, 20, 12.3456},
        {15000000.0f, 3, 15000000}, {1.234e-5f, 6, 0.000012}, {-1.234e-5f, 3, 0},   // exponent texts
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Truncate_Decimals(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
}

TEST(ConvDigRun, FileNames)
{
    EXPECT_EQ(xyzFileName(100), "100.dat");
    EXPECT_EQ(xyzFileName(12.5), "12.5.dat");
    EXPECT_EQ(xyzFileName(0.5), "0.5.dat");
    EXPECT_EQ(xyzFileName(-3), "-3.dat");
    EXPECT_EQ(xyzFileName(-0.5), "-.5.dat");
    EXPECT_EQ(xyzFileName(0), "0.dat");
}

TEST(ConvDigRun, LinesUsePrintZones)
{
    const QString a = xyzLine(5, 10, 100);
    const QString b = xyzLine(17.25, 20.5, 100);
    EXPECT_EQ(a, " 5" + QString(12, ' ') + " 10" + QString(11, ' ') + " 100 \r\n");
    EXPECT_EQ(b, " 17.25" + QString(8, ' ') + " 20.5" + QString(9, ' ') + " 100 \r\n");
    for (const QString& line : {a, b}) {   // numbers start in columns 2, 16 and 30
        EXPECT_NE(line[1], ' ');
        EXPECT_NE(line[15], ' ');
        EXPECT_NE(line[29], ' ');
        EXPECT_EQ(line[14], ' ');
        EXPECT_EQ(line[28], ' ');
    }
    EXPECT_EQ(xyzLine(-0.5, 0.25, -12345678901234.5), "-.5" + QString(11, ' ') + " .25" + QString(10, ' ')
                                                         + "-12345678901234.5 \r\n");
}

TEST(ConvDigRun, PointsAreWrittenAtOnceAndJoined)
{
    QTemporaryDir dir;
    Global_State g;
    g.Work_Folder = dir.path() + "/";
    g.Digit_Decimals = 3;
    DigitRun run(g);
    const QString path = run.outputPath(100);
    EXPECT_EQ(path, dir.filePath("100.dat"));
    ASSERT_TRUE(run.start(100, path));
    EXPECT_EQ(g.Digit_Running, 1);
    EXPECT_EQ(g.Digit_XYZ_File, path);

    const DigitRun::Point p1 = run.add(5, 10, 100);
    EXPECT_FALSE(p1.draw);
    EXPECT_EQ(bytesOf(path), xyzLine(5, 10, 100).toUtf8());   // on disk at once
    const DigitRun::Point p2 = run.add(0, 20.5f, 100);        // x exactly 0: no line
    EXPECT_FALSE(p2.draw);
    const DigitRun::Point p3 = run.add(17.25f, 20.5f, 7);     // the line starts from the 0 point
    EXPECT_TRUE(p3.draw);
    EXPECT_EQ(p3.line, QLineF(0, 20.5, 17.25, 20.5));
    EXPECT_EQ(p3.n, 3);
    EXPECT_EQ(g.Digit_Z_Value, 7);
    EXPECT_EQ(g.Digit_Points.size(), 3u);
    EXPECT_EQ(g.Digit_Points[2], QPointF(17.25, 20.5));

    for (int i = 4; i <= 1500; ++i)   // no limit on the number of points
        run.add(float(i), 1.5f, 7);
    EXPECT_EQ(g.Digit_Count, 1500);
    EXPECT_EQ(run.end(), path);
    EXPECT_EQ(g.Digit_Running, 0);
    const QByteArray text = bytesOf(path);
    EXPECT_EQ(text.count("\r\n"), 1500);
    EXPECT_TRUE(text.endsWith(xyzLine(1500, 1.5, 7).toUtf8()));
}

TEST(ConvDigRun, AFileThatCannotBeCreatedChangesNothing)
{
    QTemporaryDir dir;
    Global_State g;
    g.Work_Folder = dir.path() + "/missing/";
    g.Digit_XYZ_File = "/earlier.dat";
    DigitRun run(g);
    QString error;
    EXPECT_FALSE(run.start(5, run.outputPath(5), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(g.Digit_Running, 0);
    EXPECT_EQ(g.Digit_XYZ_File, "/earlier.dat");
    EXPECT_FALSE(run.isOpen());
}

TEST(ConvDigRun, WithoutAPictureTheFileGoesIntoTheCurrentFolder)
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    Global_State g;   // no Work_Folder yet
    DigitRun run(g);
    EXPECT_TRUE(run.start(3, run.outputPath(3)));
    run.end();
    QDir::setCurrent(before);
    EXPECT_EQ(g.Digit_XYZ_File, QFileInfo(dir.filePath("3.dat")).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("3.dat")));
}

TEST(ConvDigRun, ANewRunEmptiesItsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("1.dat");
    ASSERT_TRUE(writeBytes(path, "old lines\r\n"));
    Global_State g;
    DigitRun run(g);
    ASSERT_TRUE(run.start(1, path));
    run.add(1, 2, 1);
    run.end();
    EXPECT_EQ(bytesOf(path), xyzLine(1, 2, 1).toUtf8());
}

// --- pictures ------------------------------------------------------------------------

TEST(ConvDigPicture, WriterMetafilesReadBackPixelIdentical)
{
    convtest::ensureApp();
    for (QSize size : {QSize(1, 1), QSize(3, 2), QSize(200, 100), QSize(37, 91)}) {
        const QImage source = testImage(size.width(), size.height());
        QString error;
        const Picture back = readWmfBitmap(suite::placeableWmf(source), &error);
        ASSERT_FALSE(back.isNull()) << error.toStdString();
        EXPECT_EQ(back.size, size);
        EXPECT_EQ(back.image.convertToFormat(QImage::Format_RGB32), source) << size.width() << "x" << size.height();
    }
}

// Reduced, the bitmap is scaled once; enlarged, it is kept as it is and
// scaled where it is drawn.
TEST(ConvDigPicture, MetafileNaturalSizeFollowsItsUnitsPerInch)
{
    convtest::ensureApp();
    const QImage source = testImage(80, 40);
    const Picture reduced = readWmfBitmap(suite::placeableWmf(source, 192));
    EXPECT_EQ(reduced.size, QSize(40, 20));
    EXPECT_EQ(reduced.image.size(), QSize(40, 20));
    const Picture enlarged = readWmfBitmap(suite::placeableWmf(source, 48));
    EXPECT_EQ(enlarged.size, QSize(160, 80));
    EXPECT_EQ(enlarged.image.convertToFormat(QImage::Format_RGB32), source);
}

// A metafile of 136 bytes (found by fuzzing) that stretches a bitmap of 8 x 2
// pixels over 96 x 288768: the picture has that size, but only the bitmap's
// 16 pixels are built.
TEST(ConvDigPicture, AnEnlargedBitmapIsNotBuiltPixelByPixel)
{
    convtest::ensureApp();
    QString error;
    const Picture p = loadPicture(QStringLiteral(SUITE_SOURCE_DIR "/testdata/digitizer/enlarged-tiny-bitmap.wmf"), &error);
    ASSERT_FALSE(p.isNull()) << error.toStdString();
    EXPECT_EQ(p.size, QSize(96, 288768));   // 8 x 24064 units at 8 per inch
    ASSERT_EQ(p.image.size(), QSize(8, 2));
    const QRgb blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0);   // 4 + 4 pixels a row, bottom row first
    EXPECT_EQ(p.image.pixel(0, 0), blue);
    EXPECT_EQ(p.image.pixel(3, 0), blue);
    EXPECT_EQ(p.image.pixel(4, 0), red);
    EXPECT_EQ(p.image.pixel(0, 1), red);
    EXPECT_EQ(p.image.pixel(7, 1), blue);
}

TEST(ConvDigPicture, DibStretchBltWithAPalette)
{
    convtest::ensureApp();
    const QByteArray dib = dib1(10, 4, qRgb(255, 0, 0), qRgb(0, 0, 255));
    const QByteArray file = placeable({{suite::wmf::SetMapMode, QByteArray("\x08\x00", 2)},
                                       {0x0B41, dibStretchBltParams(10, 4, dib)}},
                                      10, 4);
    QString error;
    const QImage img = readWmfBitmap(file, &error).image;
    ASSERT_FALSE(img.isNull()) << error.toStdString();
    EXPECT_EQ(img.size(), QSize(10, 4));
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(9, 3), qRgb(0, 0, 255));
}

TEST(ConvDigPicture, OtherMetafilesAreRefused)
{
    convtest::ensureApp();
    const QByteArray good = suite::placeableWmf(testImage(20, 10));
    suite::WmfRecorder vector(100, 100, 96);
    vector.selectPen(suite::wmf::PenSolid, 1, 0);
    vector.line({0, 0}, {50, 50});
    const QByteArray dib = dib1(4, 4, qRgb(0, 0, 0), qRgb(255, 255, 255));
    const QByteArray twoBitmaps = placeable({{0x0B41, dibStretchBltParams(4, 4, dib)},
                                             {0x0B41, dibStretchBltParams(4, 4, dib)}}, 4, 4);
    const QByteArray noBitmap = placeable({{suite::wmf::SetMapMode, QByteArray("\x08\x00", 2)}}, 4, 4);
    QByteArray cutDib = dibStretchBltParams(4, 4, dib);
    cutDib.chop(8);
    const QByteArray shortBitmap = placeable({{0x0B41, cutDib}}, 4, 4);
    QByteArray rle = dib;
    rle[16] = 1;   // BI_RLE8
    const QByteArray compressed = placeable({{0x0B41, dibStretchBltParams(4, 4, rle)}}, 4, 4);
    const QByteArray hugeBox = placeable({{0x0B41, dibStretchBltParams(4, 4, dib)}}, 32767, 32767, 1);
    const QByteArray noInch = placeable({{0x0B41, dibStretchBltParams(4, 4, dib)}}, 4, 4, 0);

    const std::pair<const char*, QByteArray> cases[] = {
        {"vector drawing", vector.finish()},
        {"two bitmaps", twoBitmaps},
        {"no bitmap", noBitmap},
        {"cut file", good.left(good.size() - 40)},
        {"bitmap rows cut", shortBitmap},
        {"compressed bitmap", compressed},
        {"huge natural size", hugeBox},
        {"no units per inch", noInch},
        {"not placeable", good.mid(22)},
        {"empty", QByteArray()},
    };
    for (const auto& [name, bytes] : cases) {
        QString error;
        EXPECT_TRUE(readWmfBitmap(bytes, &error).isNull()) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
}

TEST(ConvDigPicture, FilesOfEveryFormat)
{
    convtest::ensureApp();
    QTemporaryDir dir;
    const QImage source = testImage(200, 100);
    ASSERT_TRUE(source.save(dir.filePath("a.bmp"), "BMP"));
    ASSERT_TRUE(source.save(dir.filePath("a.png"), "PNG"));
    ASSERT_TRUE(source.save(dir.filePath("a.JPG"), "JPG"));
    ASSERT_TRUE(suite::writePlaceableWmf(dir.filePath("a.WMF"), source));
    ASSERT_TRUE(source.save(dir.filePath("png-named.bmp"), "PNG"));   // read by content
    for (const char* name : {"a.bmp", "a.png", "a.WMF", "png-named.bmp"}) {
        QString error;
        const Picture p = loadPicture(dir.filePath(name), &error);
        EXPECT_EQ(p.size, source.size()) << name;
        EXPECT_EQ(p.image.convertToFormat(QImage::Format_RGB32), source) << name << " " << error.toStdString();
    }
    EXPECT_EQ(loadPicture(dir.filePath("a.JPG")).size, QSize(200, 100));

    // without the placeable header: drawn by libwmf at the size it estimates
    ASSERT_TRUE(writeBytes(dir.filePath("plain.wmf"), suite::placeableWmf(source).mid(22)));
    QString plainError;
    const QImage plain = loadPicture(dir.filePath("plain.wmf"), &plainError).image;
    EXPECT_FALSE(plain.isNull()) << plainError.toStdString();
    EXPECT_NEAR(double(plain.width()) / plain.height(), 2.0, 0.05);

    ASSERT_TRUE(writeBytes(dir.filePath("text.bmp"), "not a picture\r\n"));
    ASSERT_TRUE(writeBytes(dir.filePath("text.wmf"), "not a metafile either\r\n"));
    for (const char* name : {"text.bmp", "text.wmf", "missing.png"}) {
        QString error;
        EXPECT_TRUE(loadPicture(dir.filePath(name), &error).isNull()) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
}
