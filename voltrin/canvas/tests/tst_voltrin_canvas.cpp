// Painting the film and the trace strip: real pixels of the back buffers.

#include "voltrin/canvas/FilmCanvas.h"
#include "voltrin/canvas/ToolCanvas.h"
#include "voltrin/film/FilmView.h"
#include "voltrin/film/tests/FilmTestFiles.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace voltrin;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

template <class F>
PickingState film(int traces, int samples, F f)
{
    return voltrin_test::displayFilm(traces, samples, f);
}

QImage canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Pixels of a rectangle (the whole image when null) that pass `test`.
template <class Test>
int countIf(const QImage& img, QRect r, Test test)
{
    if (r.isNull())
        r = img.rect();
    int n = 0;
    for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), img.height() - 1); ++y)
        for (int x = std::max(r.left(), 0); x <= std::min(r.right(), img.width() - 1); ++x)
            n += test(img.pixel(x, y) | 0xFF000000);
    return n;
}

int count(const QImage& img, QRgb c, QRect r = QRect())
{
    return countIf(img, r, [c](QRgb p) { return p == c; });
}

double sine(int j, int period = 100) { return std::sin(2 * M_PI * j / period); }

} // namespace

class TstVoltrinCanvas : public QObject {
    Q_OBJECT
private slots:
    void limitedAreaClipsToHalfAColumn()
    {
        PickingState st = film(6, 200, [](int, int j) { return 10000 * sine(j, 40); });
        st.TraceSpacing = 7;
        QImage img = canvas(42, 200);
        PaintOptions o;
        o.gain = 999;
        o.limitedArea = true;
        ImagePaint(img, st, o);
        // every black pixel inside the border lies within 3 px of its column's centre
        for (int y = 1; y < 199; ++y)
            for (int x = 1; x < 41; ++x)
                if (img.pixel(x, y) == kBlack) {
                    const int k = x / 7 + 1;
                    QVERIFY2(std::abs(x - columnCentre(k, 7)) <= 3, qPrintable(QString("%1,%2").arg(x).arg(y)));
                }
        // without the clip the wiggles run far out of their columns
        o.limitedArea = false;
        QImage wide = canvas(42, 200);
        ImagePaint(wide, st, o);
        QVERIFY(count(wide, kBlack, QRect(1, 1, 40, 198)) < count(img, kBlack, QRect(1, 1, 40, 198)) * 3);
        QVERIFY(wide != img);
    }

    void positiveFillFillsOnlyRightLobes()
    {
        // trace 1 only goes left of its centre, trace 2 is a sine
        PickingState st = film(2, 100, [](int t, int j) {
            return t == 1 ? -std::fabs(8000 * sine(j)) : 8000 * sine(j);
        });
        st.TraceSpacing = 60;
        PaintOptions o;
        o.gain = 3;   // 24 px
        QImage none = canvas(120, 100);
        ImagePaint(none, st, o);
        o.polarity = Polarity::Positive;
        QImage pos = canvas(120, 100);
        ImagePaint(pos, st, o);
        // column 1 has no right excursion: no fill (the helper line leaves the
        // wiggle's pixels on the centre line dark grey); the silver line is gone
        const QRect col1(1, 1, 58, 98);
        QCOMPARE(count(pos, kBlack, col1) + count(pos, qRgb(0x3F, 0x3F, 0x3F), col1), count(none, kBlack, col1));
        QCOMPARE(count(pos, kWhite, col1), count(none, kWhite, col1));
        QCOMPARE(count(pos, qRgb(0xC0, 0xC0, 0xC0)), 0);
        // column 2: the right lobe at its peak (row 25) is solid from the centre out
        const int x0 = columnCentre(2, 60);
        for (int x = x0 + 1; x < x0 + 23; ++x)
            QCOMPARE(pos.pixel(x, 25), kBlack);
        QCOMPARE(pos.pixel(x0 - 10, 75), kWhite);   // left lobe stays open
        QCOMPARE(pos.pixel(x0 + 10, 75), kWhite);
        o.polarity = Polarity::All;
        QImage all = canvas(120, 100);
        ImagePaint(all, st, o);
        QCOMPARE(all.pixel(x0 - 10, 75), kBlack);
        QCOMPARE(all.pixel(x0 + 10, 25), kBlack);
    }

    void fillStopsWhereTheFilmEnds()
    {
        // the trace ends while it is right of its centre: the fill must not run on
        PickingState st = film(2, 30, [](int, int) { return 5000; });
        st.TraceSpacing = 50;
        PaintOptions o;
        o.gain = 2;   // 10 px
        o.polarity = Polarity::Positive;
        QImage img = canvas(100, 120);
        ImagePaint(img, st, o);
        QCOMPARE(img.pixel(30, 10), kBlack);
        QCOMPARE(count(img, kBlack, QRect(1, 31, 98, 88)), 0);   // nothing below the film
    }

    void rowsPastTheLastSampleAndTallAreas()
    {
        PickingState st = film(1, 3000, [](int, int j) { return j % 2 ? 4000 : -4000; });
        st.TraceSpacing = 40;
        PaintOptions o;
        o.gain = 2;
        QImage img = canvas(40, 2500);
        ImagePaint(img, st, o);
        QVERIFY(count(img, kBlack, QRect(1, 2400, 38, 98)) > 0);   // no 2000-row cap
        st.FirstSample = 2990;
        ImagePaint(img, st, o);
        QVERIFY(count(img, kBlack, QRect(1, 1, 38, 9)) > 0);
        QCOMPARE(count(img, kBlack, QRect(1, 11, 38, 2488)), 0);
    }

    void pickMarksAndNotXorMarks()
    {
        PickingState st = film(2, 100, [](int, int) { return 0; });
        st.TraceSpacing = 30;
        st.Pick[2] = 40;
        st.Pick[1] = 1;   // row 1: above FirstSample + 2 rows, not drawn
        st.CursorMarkX = 5;
        QImage img = canvas(60, 100);
        ImagePaint(img, st, PaintOptions{});
        QCOMPARE(st.CursorMarkX, -1);
        QCOMPARE(count(img, qRgb(0, 0, 255), QRect(30, 40, 30, 1)), 30);
        QCOMPARE(count(img, qRgb(0, 0, 255)), 30);

        // a not-xor mark on white is its colour, drawn twice it is gone
        const QImage before = img;
        notXorLine(img, QPoint(0, 60), QPoint(30, 60), Qt::red);
        QCOMPARE(count(img, qRgb(255, 0, 0)), 28);   // 0..29 less the border and the wiggle
        notXorLine(img, QPoint(0, 60), QPoint(30, 60), Qt::red);
        QCOMPARE(img, before);
        // removing the painted pick mark with the blue pen
        notXorLine(img, QPoint(30, 40), QPoint(60, 40), Qt::blue);
        QCOMPARE(count(img, qRgb(0, 0, 255)), 0);
        notXorFrame(img, QPoint(5, 5), QPoint(25, 50), Qt::red);
        notXorFrame(img, QPoint(5, 5), QPoint(25, 50), Qt::red);
        notXorLine(img, QPoint(30, 40), QPoint(60, 40), Qt::blue);
        QCOMPARE(img, before);
    }

    void stripNumbersAndLights()
    {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(14);
        font.setBold(true);
        PickingState st = film(30, 10, [](int, int) { return 0; });
        st.TraceSpacing = 40;
        QImage strip = canvas(40 * 30, 24);
        auto inner = [&](int c) { return QRect(c * 40 + 3, 3, 34, 18); };
        st.TracesInView = 24;
        TrSelectPaint(strip, st, font);
        QVERIFY(count(strip, kBlack, inner(0)) > 0);   // "1"
        st.TracesInView = 25;
        TrSelectPaint(strip, st, font);
        QCOMPARE(count(strip, kBlack, inner(0)), 0);

        st.TraceSelectMode = true;
        st.TraceSelected[3] = true;
        TrSelectPaint(strip, st, font);
        QCOMPARE(strip.pixel(2 * 40 + 5, 12), qRgb(255, 0, 0));
        TrSelectLight(strip, st, 4, -1, false, font);
        QCOMPARE(strip.pixel(4 * 40 + 5, 12), qRgb(0, 255, 255));
        TrSelectLight(strip, st, -1, 4, false, font);
        QCOMPARE(strip.pixel(4 * 40 + 5, 12), kWhite);
        TrSelectLight(strip, st, -1, 2, false, font);   // a selected cell goes back to red
        QCOMPARE(strip.pixel(2 * 40 + 5, 12), qRgb(255, 0, 0));
    }

    void floodFillStaysInsideItsSurface()
    {
        QImage img = canvas(20, 20);
        for (int i = 0; i < 20; ++i)
            img.setPixel(10, i, kBlack);
        QCOMPARE(floodFillSurface(img, QPoint(2, 2), kWhite, kBlack, 19), qint64(200));
        QCOMPARE(img.pixel(15, 5), kWhite);
        QCOMPARE(floodFillSurface(img, QPoint(15, 5), kWhite, kBlack, 9), qint64(90));
        QCOMPARE(img.pixel(15, 15), kWhite);
        QCOMPARE(floodFillSurface(img, QPoint(10, 5), kWhite, kBlack, 19), qint64(0));
    }
};

// ---------------------------------------------------------------- tool pictures

namespace {

const QRgb kZeroOnSilver = qRgb(0x3F, 0x3F, 0xC0);   // the blue not-xor line on silver

int darkIn(const QImage& img, QRect r)
{
    return countIf(img, r, [](QRgb p) { return qGray(p) < 100; });
}

} // namespace

class TstVoltrinToolCanvas : public QObject {
    Q_OBJECT
private slots:
    void zoomZeroLineAndFill()
    {
        PickingState st = film(1, 400, [](int, int j) { return 4000 * sine(j, 40); });
        st.ZoomSize = 2;
        st.ZoomLines = 68;
        const ZoomView v = zoomView(st, 1, 200, 0.02, 198, 136);
        QImage img(198, 136, QImage::Format_RGB32);
        paintZoom(img, v, Polarity::None, true);
        QVERIFY(count(img, kZeroOnSilver) > 100);
        QCOMPARE(count(img, qRgb(255, 0, 0), QRect(0, v.markRow, 198, 1)), 198);
        // fill without the vertical axe: no zero line left, lobes filled
        paintZoom(img, v, Polarity::All, false);
        QCOMPARE(count(img, kZeroOnSilver), 0);
        QVERIFY(count(img, kBlack) > 1000);
        paintZoom(img, v, Polarity::None, false);
        QCOMPARE(count(img, kZeroOnSilver), 0);
    }

    void checkPictureKeepsItsZeroLine()
    {
        PickingState st = film(1, 1000, [](int, int j) { return 6000 * sine(j, 60); });
        st.Pick[1] = 500;
        const CheckView v = checkView(st, 1, 0.01, 317, 229);
        QImage img(317, 229, QImage::Format_RGB32);
        paintCheck(img, v, Polarity::Positive);
        QVERIFY(count(img, kBlack) > 500);
        QVERIFY(count(img, kZeroOnSilver) > 50);
        QCOMPARE(count(img, qRgb(255, 0, 0), QRect(0, v.pickRow, 317, 1)), 317);
        // the positive side is filled, the negative side only has its line
        QVERIFY(count(img, kBlack, QRect(159, 1, 157, 227)) > 3 * count(img, kBlack, QRect(1, 1, 157, 227)));
    }

    void pageToImageAndPdf()
    {
        // only trace 3 moves: its excursions stay within half a column
        PickingState st = film(30, 2000, [](int t, int j) { return t == 3 ? 8000 * sine(j, 80) : 0.0; });
        st.TracesInView = 24;
        st.TraceSpacing = 40;
        st.Pick[3] = 100;    // printed
        st.Pick[4] = 0.5f;   // above the first rows: not printed
        PrintInputs in;
        in.imageHeight = 600;
        in.gain = 999;
        in.limitedArea = true;
        QImage page(2480, 3508, QImage::Format_RGB32);   // A4 at 300 dpi
        page.setDotsPerMeterX(11811);
        page.setDotsPerMeterY(11811);
        page.fill(Qt::white);
        {
            QPainter p(&page);
            paintFilmPage(p, page.size(), st, in, Polarity::All, QStringLiteral("/x/shot007.dat"));
        }
        const PrintGeometry g = printGeometry(st, PrintInputs{2480, 3508, 600, 999, true, false});
        // Limited Area: nothing dark beyond half a column, between columns 3 and 4
        const int x0 = 500 + int(std::nearbyint(2.5 * g.cw));
        QVERIFY(darkIn(page, QRect(x0 + g.cw / 2 - 4, 600, 3, 1500)) > 500);
        QCOMPARE(darkIn(page, QRect(x0 + g.cw / 2 + 2, 600, g.cw / 2 - 6, 1500)), 0);
        QCOMPARE(darkIn(page, QRect(x0 - g.cw + 3, 600, g.cw / 2 - 6, 1500)), 0);
        // the pick line of trace 3, none for trace 4
        const int y3 = *printPickY(st, g, 3, 600);
        QVERIFY(darkIn(page, QRect(500 + 2 * g.cw + 2, y3, g.cw - 4, 1)) >= g.cw - 6);
        // the title is written
        QVERIFY(darkIn(page, QRect(500, 10, 1200, 60)) > 100);
        // numbered cells under 25 traces only
        const int hA = QFontMetrics(QFont(QStringLiteral("Arial"), 9), &page).height();
        const QRect cell(500 + g.cw / 2 - 14, 495 - hA + 4, 40, hA - 10);
        const int withNumbers = darkIn(page, cell);
        st.TracesInView = 25;
        page.fill(Qt::white);
        {
            QPainter p(&page);
            paintFilmPage(p, page.size(), st, in, Polarity::None, QStringLiteral("/x/shot007.dat"));
        }
        const PrintGeometry g25 = printGeometry(st, PrintInputs{2480, 3508, 600, 999, true, false});
        QVERIFY(withNumbers > 20);
        QCOMPARE(darkIn(page, QRect(500 + g25.cw / 2 - 14, 495 - hA + 4, 30, hA - 10)), 0);

        // the same routine on a PDF printer
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("film.pdf")));
        QPainter p;
        QVERIFY(p.begin(&printer));
        paintFilmPage(p, printer.pageLayout().paintRectPixels(printer.resolution()).size(), st, in,
                      Polarity::Positive, QStringLiteral("/x/shot007.dat"));
        QVERIFY(p.end());
        QFile f(dir.filePath(QStringLiteral("film.pdf")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF-"));
    }

    void printedCaptionsStandApart()
    {
        // the fonts grow with the printer's resolution, the margins do not:
        // "Time [ms]" keeps clear of the title, the cells, the frame and the
        // time labels at every resolution
        PickingState st = film(30, 2000, [](int, int) { return 0.0; });
        st.TracesInView = 24;
        PrintInputs in;
        in.imageHeight = 600;
        in.gain = 10;
        const QString path = QStringLiteral("/x/shot007.dat");
        for (const int dpi : {300, 600, 1200}) {
            QImage device(8, 8, QImage::Format_RGB32);
            device.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
            device.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
            const QSize page(int(8.27 * dpi), int(11.69 * dpi));   // A4
            const FilmPageLayout l = filmPageLayout(&device, page, st, in, path);
            const QString at = QString::number(dpi) + QStringLiteral(" dpi");
            QVERIFY2(QRect(QPoint(0, 0), page).contains(l.caption), qPrintable(at));
            QVERIFY2(!l.caption.intersects(l.title), qPrintable(at));
            QVERIFY2(!l.caption.intersects(l.cells), qPrintable(at));
            QVERIFY2(!l.caption.intersects(l.frame), qPrintable(at));
            QVERIFY(!l.timeLabels.empty());
            for (const QRect& t : l.timeLabels)
                QVERIFY2(!l.caption.intersects(t), qPrintable(at));
            if (dpi == 300)
                QCOMPARE(l.caption.topLeft(), QPoint(10, 100));   // where it fits, the corner below the title

            // and the page puts its ink there: a band of the page around the caption
            QImage band(page.width(), l.caption.height() + 40, QImage::Format_RGB32);
            band.setDotsPerMeterX(device.dotsPerMeterX());
            band.setDotsPerMeterY(device.dotsPerMeterY());
            band.fill(Qt::white);
            {
                QPainter p(&band);
                p.translate(0, 20 - l.caption.top());
                paintFilmPage(p, page, st, in, Polarity::None, path);
            }
            QVERIFY2(darkIn(band, l.caption.translated(0, 20 - l.caption.top())) > 20, qPrintable(at));
        }
    }

    void fourierPlots()
    {
        QImage img(228, 58, QImage::Format_RGB32);
        paintSpectrum(img, {{0, 58}, {50, 0}, {250, 58}});
        QVERIFY(count(img, qRgb(0, 0, 255)) > 150);
        QVERIFY(count(img, kBlack) > 100);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstVoltrinCanvas a;
    TstVoltrinToolCanvas b;
    return QTest::qExec(&a, argc, argv) | QTest::qExec(&b, argc, argv);
}
#include "tst_voltrin_canvas.moc"
