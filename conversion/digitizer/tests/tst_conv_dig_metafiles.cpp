// The digitizer on metafiles of vector drawings: pressel3's section page,
// saved as a metafile by pressel3's own code and as a bitmap of the same
// page, digitized with the same clicks; and a drawing another program
// exported as a metafile.

#include "DigitTestSupport.h"

#include "common/Prompts.h"
#include "common/SuFile.h"
#include "conversion/digitizer/Digit.h"
#include "conversion/digitizer/DigitImage.h"
#include "conversion/hub/Hub.h"
#include "pressel3/logic/PrintState.h"
#include "pressel3/page/PageDocument.h"
#include "pressel3/page/PageRenderer.h"
#include "pressel3/page/PageWmf.h"
#include "pressel3/section/HistoryText.h"
#include "pressel3/section/ParameterBoxes.h"
#include "pressel3/section/SectionDrawing.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using conv::digit;
using namespace digtest;

namespace {

// A section of 30 traces x 600 samples (1 ms): dipping reflectors.
bool writeSection(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    suite::SuTraceWriter out(f);
    suite::SuTrace t;
    t.samples.resize(600);
    for (int k = 1; k <= 30; ++k) {
        t.setInt32(suite::su::Tracl, k);
        t.setInt32(suite::su::Cdp, k);
        t.setInt16(suite::su::Ns, 600);
        t.setInt16(suite::su::Dt, 1000);
        t.setInt16(suite::su::Nhs, 1);
        for (int j = 0; j < 600; ++j) {
            double v = 0;
            for (int r = 1; r <= 3; ++r) {
                const double t0 = 0.15 * r + 0.001 * k * (r - 2);
                const double tt = j * 0.001 - t0;
                v += std::exp(-tt * tt / 0.0002) * std::cos(2 * M_PI * 30 * tt);
            }
            t.samples[size_t(j)] = float(v);
        }
        if (!out.write(t))
            return false;
    }
    return true;
}

// pressel3's page of `su`: wiggle and variable area, 180 x 250 mm on A4.
bool drawPage(const QString& su, p3::PageDocument& page)
{
    p3::Print_State st;
    st.SU_File = su;
    st.SU_ns = 600;
    st.SU_dt = 1000;
    st.Language = QStringLiteral("E");
    st.Display_Type = QStringLiteral("normal");
    st.Line_Width = 1;
    st.Topo_Line_Width = 1;
    suite::ScriptedPrompts prompts;
    prompts.inputs = {QString()};
    p3::PlainHistoryText history;
    p3::ParameterBoxes b;
    b.Text1 = QStringLiteral("Line 7");
    b.Text2 = QStringLiteral("1");
    b.Text3 = QStringLiteral("30");
    b.Text4 = QStringLiteral("180");
    b.Text5 = QStringLiteral("250");
    b.Text6 = QStringLiteral("600");
    b.Text7 = QStringLiteral("100");
    b.Text9 = QStringLiteral("20");
    b.Text10 = QStringLiteral("50");
    b.Text12 = QStringLiteral("1");
    b.Text17 = QStringLiteral("0");
    b.Text22 = QStringLiteral("1");
    b.Text13 = QStringLiteral("West");
    b.Text14 = QStringLiteral("East");
    b.combo1 = 0;
    b.CDP = 1;
    p3::SectionDrawing drawing(st, page, prompts, history);
    return drawing.DoDocument(b) == p3::SectionDrawing::Outcome::Drawn;
}

bool dark(const QImage& img, int x, int y)
{
    return QRect(QPoint(), img.size()).contains(x, y) && qGray(img.pixel(x, y)) < 96;
}

// Rows (or columns) crossed by a long dark line: more than `share` of the
// span dark.
QVector<int> darkRows(const QImage& img, double share)
{
    QVector<int> rows;
    for (int y = 0; y < img.height(); ++y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += dark(img, x, y);
        if (n > share * img.width())
            rows << y;
    }
    return rows;
}
QVector<int> darkColumns(const QImage& img, double share)
{
    QVector<int> cols;
    for (int x = 0; x < img.width(); ++x) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            n += dark(img, x, y);
        if (n > share * img.height())
            cols << x;
    }
    return cols;
}

// Of the dark pixels of `a`, the share with a dark pixel of `b` within one pixel.
double darkCover(const QImage& a, const QImage& b)
{
    qint64 all = 0, met = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!dark(a, x, y))
                continue;
            ++all;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = dark(b, x + dx, y + dy);
            met += near;
        }
    return all ? double(met) / double(all) : 0.0;
}

struct Window {
    suite::ScriptedPrompts prompts;
    conv::Hub hub{prompts};
    std::unique_ptr<digit> w;
    Window()
    {
        hub.setQuitHandler([] {});
        w = std::make_unique<digit>(hub);
        w->findAssociatedProgram = [](const QString&) { return QString(); };
        w->show();
    }
    // Shows `picture`, sets the user scale, digitizes `clicks` (pixels) as run
    // `z` and ends the run; the lines of the run's file.
    QStringList digitize(const QString& picture, const QVector<QPoint>& clicks, const QString& z)
    {
        if (!w->Affiche_BMP(picture))
            return {};
        w->TextX2->setText(QStringLiteral("1"));      // X min: trace 1 at the left edge
        w->TextX4->setText(QStringLiteral("31"));     // X max
        w->TextX3->setText(QStringLiteral("0"));      // Y min: time at the top edge
        w->TextX5->setText(QStringLiteral("1123"));   // Y max
        prompts.inputs.push_back(z);
        w->Image2_Click();
        for (const QPoint& p : clicks)
            QTest::mouseClick(w->Image2, Qt::LeftButton, {}, p);
        prompts.answers.push_back(suite::Answer::Yes);   // "Save the data ?"
        QTest::mouseClick(w->Image2, Qt::RightButton, {}, QPoint(5, 5));
        const QString text = QString::fromUtf8(bytesOf(hub.state().Digit_XYZ_File));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

} // namespace

class TestDigitMetafiles : public QObject {
    Q_OBJECT

    QTemporaryDir settings_;

private slots:
    void initTestCase()
    {
        QVERIFY(settings_.isValid());
        qputenv("TELLURIX_CONFIG_DIR", settings_.path().toUtf8());
    }

    // pressel3's page as its metafile and as the bitmap of the same page:
    // same size, the same lines at the same pixels, and four clicks on the
    // section's corners give the same X Y Z lines.
    void pressel3PageDigitizedAsOnItsBitmap()
    {
        QTemporaryDir dir;
        const QString su = dir.filePath(QStringLiteral("line7.su"));
        QVERIFY(writeSection(su));
        p3::PageDocument page;
        QVERIFY(drawPage(su, page));
        const p3::PageMetafile mf = p3::pageMetafile(page);
        QVERIFY(mf.ok());
        // each in its own folder: the runs' files go beside the pictures
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("wmf")) && QDir(dir.path()).mkdir(QStringLiteral("bmp")));
        const QString wmf = dir.filePath(QStringLiteral("wmf/line7.wmf"));
        const QString bmp = dir.filePath(QStringLiteral("bmp/line7.bmp"));
        QVERIFY(writeBytes(wmf, mf.bytes));
        QVERIFY(p3::renderPageImage(page, 96, 96).save(bmp, "BMP"));

        Window win;
        QVERIFY(win.w->Affiche_BMP(wmf));
        const QImage fromWmf = win.w->Image2->picture();
        QVERIFY(win.w->Affiche_BMP(bmp));
        const QImage fromBmp = win.w->Image2->picture();
        QCOMPARE(win.prompts.messages(), QStringList());
        QCOMPARE(fromWmf.size(), QSize(794, 1123));   // A4 at 96 dpi
        QCOMPARE(fromWmf.size(), fromBmp.size());

        // The drawing lands where the bitmap has it: nearly every dark pixel
        // of each has one of the other within a pixel.
        QVERIFY2(darkCover(fromBmp, fromWmf) > 0.98, qPrintable(QString::number(darkCover(fromBmp, fromWmf))));
        QVERIFY2(darkCover(fromWmf, fromBmp) > 0.98, qPrintable(QString::number(darkCover(fromWmf, fromBmp))));

        // The section's frame: its left and right edges and its top and
        // bottom lines, found in the bitmap, are lines of the metafile too.
        const QVector<int> cols = darkColumns(fromBmp, 0.5), rows = darkRows(fromBmp, 0.5);
        QVERIFY2(cols.size() >= 2 && rows.size() >= 2, "no section frame in the bitmap");
        const int left = cols.first(), right = cols.last(), top = rows.first(), bottom = rows.last();
        QVERIFY(right - left > 400 && bottom - top > 600);
        for (int x : {left, right})
            QVERIFY2(darkColumns(fromWmf, 0.5).contains(x) || darkColumns(fromWmf, 0.5).contains(x + 1)
                         || darkColumns(fromWmf, 0.5).contains(x - 1),
                     qPrintable(QString::number(x)));
        for (int y : {top, bottom})
            QVERIFY2(darkRows(fromWmf, 0.5).contains(y) || darkRows(fromWmf, 0.5).contains(y + 1)
                         || darkRows(fromWmf, 0.5).contains(y - 1),
                     qPrintable(QString::number(y)));

        const QVector<QPoint> corners = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        for (const QPoint& c : corners)
            QVERIFY(dark(fromWmf, c.x(), c.y()) || dark(fromWmf, c.x() + 1, c.y()) || dark(fromWmf, c.x(), c.y() + 1)
                    || dark(fromWmf, c.x() - 1, c.y()) || dark(fromWmf, c.x(), c.y() - 1));
        const QStringList onWmf = win.digitize(wmf, corners, QStringLiteral("5"));
        const QStringList onBmp = win.digitize(bmp, corners, QStringLiteral("5"));
        QCOMPARE(onWmf.size(), 4);
        QCOMPARE(onWmf, onBmp);
        // X = 1 + p * 30 / 794 (3 decimals kept), Y = q * 1123 / 1123, Z 5
        for (int i = 0; i < 4; ++i) {
            const QStringList xyz = onWmf[i].simplified().split(QLatin1Char(' '));
            QCOMPARE(xyz.size(), 3);
            QVERIFY(std::abs(xyz[0].toDouble() - (1 + corners[i].x() * 30.0 / 794)) < 0.001);
            QCOMPARE(xyz[1].toDouble(), double(corners[i].y()));
            QCOMPARE(xyz[2], QStringLiteral("5"));
        }
    }
};

QTEST_MAIN(TestDigitMetafiles)
#include "tst_conv_dig_metafiles.moc"
