// The page layer: compact storage, the shapes every output shares (bars,
// clipping), the vector metafile read back record by record, the rendered
// pixels and the one-page PDF.

#include "common/TextFile.h"
#include "common/Wmf.h"
#include "pressel3/page/PageDocument.h"
#include "pressel3/page/PageRenderer.h"
#include "pressel3/page/PageShapes.h"
#include "pressel3/page/PageWmf.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace p3;
using suite::WmfPicture;
using suite::WmfRecord;

namespace {

// Text rendering needs a GUI application (offscreen in the tests).
struct App {
    App()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char arg0[] = "pressel3_page_test";
            static char* argv[] = {arg0, nullptr};
            qputenv("QT_QPA_PLATFORM", "offscreen");
            new QGuiApplication(argc, argv);
        }
    }
};

WmfPicture parsed(const PageDocument& page)
{
    const PageMetafile mf = pageMetafile(page);
    EXPECT_TRUE(mf.ok()) << mf.error.toStdString();
    QString error;
    const std::optional<WmfPicture> pic = suite::parsePlaceableWmf(mf.bytes, &error);
    EXPECT_TRUE(pic.has_value()) << error.toStdString();
    return pic.value_or(WmfPicture());
}

std::vector<WmfRecord> recordsOf(const WmfPicture& pic, quint16 function)
{
    std::vector<WmfRecord> out;
    for (const WmfRecord& r : pic.records)
        if (r.function == function)
            out.push_back(r);
    return out;
}

QVector<QPoint> polyPoints(const WmfRecord& r)
{
    QVector<QPoint> pts;
    for (int i = 0; i < r.word(0); ++i)
        pts << QPoint(r.word(1 + 2 * i), r.word(2 + 2 * i));
    return pts;
}

} // namespace

TEST(Pressel3Page, StorageStatesAndPages)
{
    PageDocument page;
    EXPECT_EQ(page.paperWidth(), kA4Width);
    EXPECT_EQ(page.marginLeft(), 1440);
    page.drawLine(0, 0, 10, 10);                  // no document: ignored
    EXPECT_TRUE(page.items().empty());
    page.clear();                                 // start and end at once
    EXPECT_EQ(page.pageCount(), 0);

    page.startDoc();
    for (int i = 0; i < 1000; ++i) {
        page.setPenColor(i % 2 ? 0xFF : 0xFF00);
        page.setPenWidth(5);
        page.drawLine(100, 100 + 5 * i, 200, 100 + 5 * i);
    }
    page.drawPolyline(QPolygonF(QList<QPointF>{{1, 1}}));       // one point: nothing
    page.setTextX(1440);
    page.setTextY(850.5);
    page.setFontSize(14);
    page.printText(QStringLiteral("title"));
    EXPECT_EQ(page.pageCount(), 0);
    page.endDoc();
    EXPECT_EQ(page.pageCount(), 1);
    EXPECT_EQ(page.items().size(), 1001u);
    EXPECT_EQ(page.states().size(), 3u);           // two bar colours, the text's font size
    EXPECT_EQ(page.points().size(), 2001u);
    EXPECT_EQ(sizeof(PageItem), 12u);
    EXPECT_EQ(page.textPosition(page.items().back()), QPointF(1440, 850.5));
    EXPECT_EQ(page.itemText(page.items().back()), "title");
}

TEST(Pressel3Page, BarsMergeIntoRunsOfOneColour)
{
    struct Sink final : PageShapeSink {
        QList<QPair<QRectF, bool>> bars;
        int others = 0;
        void bar(const QRectF& r, const PageState&, bool tiled) override { bars << qMakePair(r, tiled); }
        void line(const QPointF&, const QPointF&, const PageState&) override { ++others; }
        void polyline(const QPolygonF&, const PageState&) override { ++others; }
        void polygon(const QPolygonF&, const PageState&) override { ++others; }
        void text(const QPointF&, const QString&, const PageState&) override { ++others; }
    };
    PageDocument page;
    page.startDoc();
    page.setPenWidth(10);
    const int colours[] = {1, 1, 1, 2, 2, 1};
    for (int j = 0; j < 6; ++j) {
        page.setPenColor(colours[j]);
        page.drawLine(1000, 2000 + 10 * j, 1100, 2000 + 10 * j);
    }
    page.setPenWidth(20);                          // a lone tick down the page
    page.drawLine(3000, 3000, 3000, 2900);
    page.setPenWidth(0);                           // the thinnest line is no bar
    page.drawLine(10, 10, 500, 10);
    page.endDoc();
    Sink sink;
    walkPage(page, page.paperRect(), sink);
    ASSERT_EQ(sink.bars.size(), 4);
    EXPECT_EQ(sink.bars[0].first, QRectF(QPointF(1000, 1995), QPointF(1100, 2025)));
    EXPECT_EQ(sink.bars[1].first, QRectF(QPointF(1000, 2025), QPointF(1100, 2045)));
    EXPECT_EQ(sink.bars[2].first, QRectF(QPointF(1000, 2045), QPointF(1100, 2055)));
    EXPECT_TRUE(sink.bars[2].second);
    EXPECT_EQ(sink.bars[3].first, QRectF(QPointF(2990, 2900), QPointF(3010, 3000)));
    EXPECT_FALSE(sink.bars[3].second);
    EXPECT_EQ(sink.others, 1);
}

TEST(Pressel3Page, ClippingKeepsWhatLiesOnThePaper)
{
    const QRectF paper(0, 0, 1000, 1000);
    QPointF a(-500, 500), b(1500, 500);
    ASSERT_TRUE(clipSegment(a, b, paper));
    EXPECT_EQ(a, QPointF(0, 500));
    EXPECT_EQ(b, QPointF(1000, 500));
    QPointF c(-5, -5), d(-1, -100);
    EXPECT_FALSE(clipSegment(c, d, paper));

    // a wiggle leaving the paper and coming back: two visible runs
    const QList<QPolygonF> runs =
        clipPolyline(QPolygonF(QList<QPointF>{{100, 100}, {2000, 200}, {100, 300}, {200, 400}}), paper);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].first(), QPointF(100, 100));
    EXPECT_EQ(runs[1].last(), QPointF(200, 400));

    const QPolygonF cut = clipPolygon(QPolygonF(QList<QPointF>{{500, 500}, {5000, 500}, {5000, 600}, {500, 600}}), paper);
    EXPECT_EQ(cut.boundingRect(), QRectF(QPointF(500, 500), QPointF(1000, 600)));
}

TEST(Pressel3Page, MetafileReadsBackAtTwips)
{
    App app;
    PageDocument page;
    page.startDoc();
    page.setBrushStyle(1);
    const QPointF box[4] = {{100, 200}, {900, 200}, {900, 700}, {100, 700}};
    page.drawPolygon(std::span<const QPointF>(box, 4));
    page.drawLine(100, 400, 900, 400);
    page.drawPolygon(std::span<const QPointF>(box, 4));     // same pen and brush: no new object
    page.setFontSize(8);
    page.setFontBold(true);
    page.setTextX(300);
    page.setTextY(-50);
    page.printText(QStringLiteral("Profondité é"));
    page.drawPolyline(QPolygonF(QList<QPointF>{{10, 10}, {10, 10}, {20, 10}, {90000, 10}}));   // off the paper
    page.endDoc();

    const WmfPicture pic = parsed(page);
    EXPECT_TRUE(pic.checksumOk);
    EXPECT_EQ(pic.left, 0);
    EXPECT_EQ(pic.top, 0);
    EXPECT_EQ(pic.right, 11906);
    EXPECT_EQ(pic.bottom, 16838);
    EXPECT_EQ(pic.unitsPerInch, 1440);

    const auto polys = recordsOf(pic, suite::wmf::Polygon);
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polyPoints(polys[0]), QVector<QPoint>({{100, 200}, {900, 200}, {900, 700}, {100, 700}}));
    const auto moves = recordsOf(pic, suite::wmf::MoveTo);
    const auto lines = recordsOf(pic, suite::wmf::LineTo);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(QPoint(moves[0].word(1), moves[0].word(0)), QPoint(100, 400));
    EXPECT_EQ(QPoint(lines[0].word(1), lines[0].word(0)), QPoint(900, 400));

    // one pen (flat ends, thinnest, black), one hollow brush, one font
    const auto pens = recordsOf(pic, suite::wmf::CreatePenIndirect);
    ASSERT_EQ(pens.size(), 1u);
    EXPECT_EQ(pens[0].uword(0), suite::wmf::PenEndcapFlat);
    EXPECT_EQ(pens[0].word(1), 0);
    const auto brushes = recordsOf(pic, suite::wmf::CreateBrushIndirect);
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(brushes[0].uword(0), suite::wmf::BrushNull);
    const auto fonts = recordsOf(pic, suite::wmf::CreateFontIndirect);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].word(0), -160);
    EXPECT_EQ(fonts[0].word(4), 700);
    EXPECT_EQ(fonts[0].params.mid(18, 5), QByteArray("Arial"));
    EXPECT_EQ(pic.objects, 3);

    const auto texts = recordsOf(pic, suite::wmf::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    const int n = texts[0].word(0);
    EXPECT_EQ(texts[0].params.mid(2, n), suite::encodeWindows1252(QStringLiteral("Profondité é")));
    const int after = 1 + (n + 1) / 2;
    EXPECT_EQ(texts[0].word(after), -50);          // y
    EXPECT_EQ(texts[0].word(after + 1), 300);      // x

    const auto polylines = recordsOf(pic, suite::wmf::Polyline);
    ASSERT_EQ(polylines.size(), 1u);                // repeated point dropped, cut at the edge
    EXPECT_EQ(polyPoints(polylines[0]), QVector<QPoint>({{10, 10}, {20, 10}, {11906, 10}}));

    // device context: transparent background, top-left texts in black, odd-even fill
    EXPECT_EQ(recordsOf(pic, suite::wmf::SetBkMode).at(0).word(0), suite::wmf::Transparent);
    EXPECT_EQ(recordsOf(pic, suite::wmf::SetPolyFillMode).at(0).word(0), suite::wmf::Alternate);
    EXPECT_EQ(recordsOf(pic, suite::wmf::SetTextAlign).at(0).word(0), 0);
}

TEST(Pressel3Page, MetafileOfBigPaperAndOfTooLongShapes)
{
    PageDocument page;
    page.setPaper(23811, 33676);                     // A2 portrait: over 32767 twips
    EXPECT_EQ(metafileDivisor(page.paperWidth(), page.paperHeight()), 2);
    page.startDoc();
    page.setPenWidth(40);
    page.setPenColor(0x0000FF);
    page.drawLine(1000, 2000, 3000, 2000);           // a bar: a rectangle with a null pen
    page.endDoc();
    const WmfPicture pic = parsed(page);
    EXPECT_EQ(pic.right, 11906);
    EXPECT_EQ(pic.bottom, 16838);
    EXPECT_EQ(pic.unitsPerInch, 720);
    const auto rects = recordsOf(pic, suite::wmf::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].word(3), 500);                // left
    EXPECT_EQ(rects[0].word(2), 990);                // top
    EXPECT_EQ(rects[0].word(1), 1500);               // right
    EXPECT_EQ(rects[0].word(0), 1010);               // bottom
    const auto brushes = recordsOf(pic, suite::wmf::CreateBrushIndirect);
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(brushes[0].uword(1), 0x00FF);          // the pen's colour fills the bar

    PageDocument longShape;
    longShape.startDoc();
    QPolygonF many;
    for (int i = 0; i < 40000; ++i)
        many << QPointF(1000 + (i % 2) * 100, 1000 + i * 0.25);
    longShape.drawPolygon(many);
    longShape.endDoc();
    const PageMetafile mf = pageMetafile(longShape);
    EXPECT_EQ(mf.errorCode, 6);
    EXPECT_TRUE(mf.bytes.isEmpty());
}

TEST(Pressel3Page, RenderedPixelsTileAndFill)
{
    App app;
    PageDocument page;
    page.setPaper(1440, 1440);                       // one inch: 96 pixels at 96 dpi
    page.startDoc();
    page.setPenWidth(15);                            // bars one pixel high, alternating colours
    for (int j = 0; j < 20; ++j) {
        page.setPenColor(j % 2 ? 0x0000FF : 0xFF0000);
        page.drawLine(150, 307.5 + 15 * j, 450, 307.5 + 15 * j);
    }
    page.setPenWidth(0);
    page.setPenColor(0);
    page.setBrushColor(0);
    page.setBrushStyle(0);
    page.drawPolygon(QPolygonF(QList<QPointF>{{900, 300}, {1200, 300}, {1200, 600}, {900, 600}}));
    page.setBrushStyle(1);
    page.drawPolygon(QPolygonF(QList<QPointF>{{900, 900}, {1200, 900}, {1200, 1200}, {900, 1200}}));
    page.endDoc();

    const QImage img = renderPageImage(page, 96, 96);
    ASSERT_EQ(img.size(), QSize(96, 96));
    for (int row = 20; row < 40; ++row)              // every row its own bar, no gap
        EXPECT_EQ(img.pixelColor(20, row), (row - 20) % 2 ? QColor(255, 0, 0) : QColor(0, 0, 255)) << row;
    EXPECT_EQ(img.pixelColor(20, 19), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(20, 40), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(70, 30), QColor(Qt::black));     // filled
    EXPECT_EQ(img.pixelColor(70, 70), QColor(Qt::white));     // hollow
    EXPECT_TRUE(img.pixelColor(60, 70) == QColor(Qt::black)
                || img.pixelColor(59, 70) == QColor(Qt::black));   // its outline
}

TEST(Pressel3Page, PdfIsOnePageOfThePaper)
{
    App app;
    QTemporaryDir dir;
    PageDocument page;
    page.setPaper(16838, 11906);                     // A4 landscape
    page.startDoc();
    page.setTextX(1440);
    page.setTextY(1440);
    page.printText(QStringLiteral("section"));
    page.drawLine(1440, 2000, 8000, 2000);
    page.endDoc();
    const QString pdf = dir.filePath("page.pdf");
    QString error;
    ASSERT_TRUE(writePagePdf(page, pdf, &error)) << error.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 1);
    const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(bytes));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR(m.captured(1).toDouble(), 841.9, 1.0);
    EXPECT_NEAR(m.captured(2).toDouble(), 595.3, 1.0);

    const QString png = dir.filePath("page.png");
    ASSERT_TRUE(writePagePng(page, png, 48));
    EXPECT_EQ(QImage(png).size(), QSize(561, 397));
}
