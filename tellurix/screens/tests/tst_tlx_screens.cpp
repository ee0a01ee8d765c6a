// The P and S record screens driven offscreen: drawing checked by pixels,
// picks and polarity inversion by mouse clicks checked in the files.

#include "ScreensRig.h"

#include "common/PictureBox.h"
#include "common/Prompts.h"
#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"
#include "tellurix/screens/RecordPainter.h"
#include "tellurix/screens/RecordScreens.h"
#include "tellurix/screens/TimeScale.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tlx;
namespace fx = screens_fixture;
using namespace screens_rig;


class TstScreens : public QObject {
    Q_OBJECT
private slots:
    void drawsTheWindowTheWordsAndTheMarks();
    void viewOptionsRedraw();
    void countBoxAndScrollSelectTheWindow();
    void picksByButtonOnBothScreens();
    void pickTooLateIsRefusedAndKeepsTheOldPick();
    void clicksThatMustNotWrite();
    void inversionNegatesOneTrace();
    void sScreenOverdrawAndClear();
    void redrawOfALargeRecordDrawsEveryTrace();
    void timeLabelsLieWhollyInsideTheScale();
};

// The labels at both ends of a time scale are drawn whole: the last one (250
// ms at the last sample of a 1000-sample record) has as many dark pixels as
// the same text drawn on its own.
void TstScreens::timeLabelsLieWhollyInsideTheScale()
{
    for (const int height : {365, 140}) {
        QImage scale(47, height, QImage::Format_RGB32);
        paintTimeScale(scale, 1, 1000, 250);
        const int textLeft = int(std::nearbyint(3 * scale.width() / 10.0)) + 1;
        auto dark = [](const QImage& img, const QRect& area) {
            int n = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    n += qGray(img.pixel(x, y)) < 128 ? 1 : 0;
            return n;
        };
        QImage alone(200, 60, QImage::Format_RGB32);
        alone.fill(Qt::white);
        {
            QPainter p(&alone);
            QFont f = p.font();
            f.setPointSizeF(7);
            p.setFont(f);
            p.drawText(QPoint(10, 30), timeLabelText(250));
        }
        const int whole = dark(alone, alone.rect());
        QVERIFY(whole > 10);
        // The rows of one line of text at the bottom: the last label only.
        QFont f;
        f.setPointSizeF(7);
        const int rows = QFontMetrics(f, &scale).height() + 1;
        const QRect bottom(textLeft, height - rows, scale.width() - textLeft, rows);
        QCOMPARE(dark(scale, bottom), whole);
    }
}

void TstScreens::drawsTheWindowTheWordsAndTheMarks()
{
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);
    r.rs->Display_P(sv.p);

    QCOMPARE(r.rs->Text28->text(), QStringLiteral("3"));
    QCOMPARE(r.c.HScroll1->minimum(), 1);
    QCOMPARE(r.c.HScroll1->maximum(), 1);
    QCOMPARE(r.st.First_Trace_Shown, 1);
    QCOMPARE(r.st.Last_Trace_Shown, 3);
    QCOMPARE(*r.st.Trace_Width, 1200.0);
    QCOMPARE(r.st.SU_ns, qint16(fx::kNs));
    QCOMPARE(r.st.SU_dt, qint16(fx::kDt));
    QCOMPARE(r.st.FBP_P.size(), size_t(4));
    QCOMPARE(num(r.st.FBP_P[2]), 12.5);
    QCOMPARE(num(r.st.FBP_P[1]), 0.0);

    // Numbering words rewritten, cdp kept.
    suite::SuFile f;
    QVERIFY(f.open(sv.p));
    const int cdp[] = {1, 6, 11};
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(*f.readInt32(i, suite::su::Tracl), i);
        QCOMPARE(*f.readInt32(i, suite::su::Tracr), i);
        QCOMPARE(*f.readInt32(i, suite::su::Fldr), 1);
        QCOMPARE(*f.readInt32(i, suite::su::Tracf), i);
        QCOMPARE(*f.readInt32(i, suite::su::Cdp), cdp[i - 1]);
    }

    const QImage img = r.c.EcranP->image();
    const QRgb blue = rgb(screen_colors::unpicked()), black = rgb(screen_colors::picked()),
               red = rgb(screen_colors::pickMark()), line = rgb(screen_colors::timeLine()),
               white = qRgb(255, 255, 255);
    // Unpicked traces blue, the picked trace 2 black.
    for (int band = 0; band < 3; ++band) {
        const QRect area(band * 100 + 1, 110, 98, 290);   // a lobe may reach the next band's edge
        const bool pickedBand = band == 1;
        QVERIFY2(countColour(img, area, pickedBand ? black : blue) > 50, qPrintable(QString::number(band)));
        QCOMPARE(countColour(img, area, pickedBand ? blue : black), 0);
    }
    // The pick mark of 12.5 ms (sample 50) on pixel row (50 - 1) * 2 = 98,
    // across trace 2's band only.
    QCOMPARE(img.pixel(105, 98), red);
    QCOMPARE(img.pixel(195, 98), red);
    QCOMPARE(countColour(img, QRect(0, 98, 99, 1), red), 0);
    QCOMPARE(countColour(img, QRect(0, 0, 300, 400), red), countColour(img, QRect(0, 98, 300, 1), red));
    // Time lines every 25 ms = 100 samples: samples 100 and 200, rows 198 and 398.
    QCOMPARE(img.pixel(10, 198), line);
    QCOMPARE(img.pixel(10, 398), line);
    QCOMPARE(img.pixel(10, 197), white);
    QCOMPARE(img.pixel(10, 199), white);
    QCOMPARE(countColour(img, QRect(0, 0, 300, 400), line), countColour(img, QRect(0, 198, 300, 1), line)
                                                               + countColour(img, QRect(0, 398, 300, 1), line));

    // Time scale: 50 ms shown, labels every 10 ms; the 10 ms tick at sample
    // 38, pixel row (38 - 1) * 400 / 200 = 74, from x = 4 to 12.
    const QImage scale = r.c.Echelle_P->image();
    for (int sample : {38, 78, 118, 158, 198}) {
        const int row = (sample - 1) * 2;
        QCOMPARE(scale.pixel(8, row), black);
        QCOMPARE(scale.pixel(8, row + 1), white);
    }
    QCOMPARE(scale.pixel(8, 100), white);

    // A spacing of 0 draws no time lines.
    r.st.Time_Line_Spacing = 0;
    r.rs->Display_P(sv.p);
    QCOMPARE(countColour(r.c.EcranP->image(), QRect(0, 0, 300, 400), line), 0);
}

void TstScreens::viewOptionsRedraw()
{
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);
    r.rs->Display_P(sv.p);
    const QRect all(0, 0, 300, 400);
    const QRgb blue = rgb(screen_colors::unpicked()), black = rgb(screen_colors::picked());
    const int blueBefore = countColour(r.c.EcranP->image(), all, blue);

    // Wiggle only: every trace a black line, nothing blue, fewer dark pixels.
    r.rs->Check1->setChecked(true);
    QCOMPARE(countColour(r.c.EcranP->image(), all, blue), 0);
    QVERIFY(countColour(r.c.EcranP->image(), all, black) < blueBefore);
    r.rs->Check1->setChecked(false);
    QCOMPARE(countColour(r.c.EcranP->image(), all, blue), blueBefore);

    // "+" doubles the gain: wider lobes.
    r.rs->Command21->click();
    QCOMPARE(r.rs->Text7->text(), QStringLiteral("2"));
    QVERIFY(countColour(r.c.EcranP->image(), all, blue) > blueBefore);
    // "-" three times from 1: 0.5, 0.2, 0.1.
    r.rs->Text7->setText(QStringLiteral("1"));
    QStringList gains;
    for (int i = 0; i < 3; ++i) {
        r.rs->Command20->click();
        gains << r.rs->Text7->text();
    }
    QCOMPARE(gains, QStringList({"0.5", "0.2", "0.1"}));
    // A typed letter is refused with a beep.
    QTest::keyClick(r.rs->Text7, Qt::Key_A);
    QCOMPARE(r.rs->Text7->text(), QStringLiteral("0.1"));
    QCOMPARE(r.prompts.beeps, 1);
    // Keys that type nothing pass untouched: Delete edits the box, no beep.
    r.rs->Text7->setCursorPosition(0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(r.rs->Text7, &del);
    QCOMPARE(r.rs->Text7->text(), QStringLiteral(".1"));
    QCOMPARE(r.prompts.beeps, 1);

    // "Red" and "Blue" exclude each other; "Wiggle only" on S clears both.
    r.rs->Check13->setChecked(true);
    r.rs->Check14->setChecked(true);
    QVERIFY(!r.rs->Check13->isChecked());
    r.rs->Check5->setChecked(true);
    QVERIFY(!r.rs->Check13->isChecked() && !r.rs->Check14->isChecked());
}

void TstScreens::countBoxAndScrollSelectTheWindow()
{
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);
    r.rs->Text28->setText(QStringLiteral("2"));
    r.rs->Display_P(sv.p);
    QCOMPARE(r.c.HScroll1->maximum(), 2);
    QCOMPARE(r.st.Last_Trace_Shown, 2);
    r.c.HScroll1->setValue(2);   // redraws
    QCOMPARE(r.st.First_Trace_Shown, 2);
    QCOMPARE(r.st.Last_Trace_Shown, 3);
    QCOMPARE(*r.st.Trace_Width, 800.0);
    // A count above the trace count is lowered to it.
    r.rs->Text28->setText(QStringLiteral("9"));
    r.rs->Display_P(sv.p);
    QCOMPARE(r.rs->Text28->text(), QStringLiteral("3"));
    QCOMPARE(r.st.First_Trace_Shown, 1);
    // The S screen keeps the shared window and names its file.
    r.st.First_Trace_Shown = 2;
    r.st.Last_Trace_Shown = 3;
    r.st.Trace_Width = 800.0;
    r.rs->Display_S(sv.s);
    QCOMPARE(r.st.First_Trace_Shown, 2);
    QCOMPARE(r.st.Last_Trace_Shown, 3);
    QCOMPARE(r.rs->Text6->text(), sv.s);
    QCOMPARE(r.rs->Text27->text(), QStringLiteral("3"));
}

void TstScreens::picksByButtonOnBothScreens()
{
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);
    r.rs->Display_P(sv.p);
    r.rs->Display_S(sv.s);

    // Pixel row 97 is y = 49.5, 12.375 ms: the pick 12.37 ms, written 123 by
    // the P screen (truncated) and 124 by the S screen (rounded).
    struct Step {
        bool p;
        Qt::MouseButton button;
        int trace;
        qint16 word;        // expected in the component file
        int fieldTrace;     // the field trace it must reach
    };
    const Step steps[] = {
        {true, Qt::LeftButton, 2, 123, 6},
        {true, Qt::RightButton, 2, 0, 6},
        {true, Qt::LeftButton, 1, 123, 1},
        {true, Qt::MiddleButton, 1, 0, 1},     // middle clears on P
        {false, Qt::LeftButton, 2, 124, 7},    // sum trace 2 -> S11 trace 2 -> field 7
        {false, Qt::MiddleButton, 3, 124, 12}, // middle picks on S
        {false, Qt::RightButton, 2, 0, 7},
    };
    int n = 0;
    for (const Step& s : steps) {
        click(s.p ? r.c.EcranP : r.c.EcranS, s.button, QPoint(100 * (s.trace - 1) + 50, 97));
        ++n;
        const QString comp = s.p ? sv.p : sv.s;
        QCOMPARE(fx::wordOf(comp, s.trace), s.word);
        QCOMPARE(fx::wordOf(sv.raw, s.fieldTrace), s.word);
        QCOMPARE(r.picked, n);
    }
    // The sum files' own positions name no field trace: traces 2 and 3 of the
    // field record (S11 and S12 of the first depth) were never written.
    QCOMPARE(fx::wordOf(sv.raw, 2), qint16(0));
    QCOMPARE(fx::wordOf(sv.raw, 3), qint16(0));
    QCOMPARE(fx::wordOf(sv.s, 3), qint16(124));
    QVERIFY(r.prompts.asked.isEmpty());
    // The redraw reloaded the picks as written.
    QCOMPARE(num(r.st.FBP_S[3]), 12.4);
    QCOMPARE(num(r.st.FBP_P[1]), 0.0);
}

void TstScreens::pickTooLateIsRefusedAndKeepsTheOldPick()
{
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);
    r.rs->Display_P(sv.p);
    const QByteArray p = fx::bytesOf(sv.p), field = fx::bytesOf(sv.raw);
    r.rs->Text25->setText(QStringLiteral("3300"));
    click(r.c.EcranP, Qt::LeftButton, QPoint(150, 97));
    QCOMPARE(fx::wordOf(sv.p, 2), qint16(125));
    QCOMPARE(fx::bytesOf(sv.p), p);
    QCOMPARE(fx::bytesOf(sv.raw), field);
    QCOMPARE(r.picked, 0);
    QCOMPARE(r.prompts.asked.size(), 1);
    QVERIFY(r.prompts.asked[0].startsWith(QStringLiteral("message|Tellurix 5|A first break at 3312.37 ms")));
}

void TstScreens::clicksThatMustNotWrite()
{
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);
    // A zoomed window wider than the file: bands 4 and 5 hold no trace.
    r.st.Zoom_Done = 1;
    r.st.First_Trace_Shown = 1;
    r.st.Last_Trace_Shown = 5;
    r.rs->Display_P(sv.p);
    const QByteArray p = fx::bytesOf(sv.p), field = fx::bytesOf(sv.raw);
    click(r.c.EcranP, Qt::LeftButton, QPoint(290, 97));   // band of trace 5
    r.st.Inverse_Mode = 1;
    click(r.c.EcranP, Qt::LeftButton, QPoint(230, 97));   // trace 4
    QCOMPARE(fx::bytesOf(sv.p), p);
    QCOMPARE(fx::bytesOf(sv.raw), field);
    QVERIFY(r.prompts.asked.isEmpty());
    QCOMPARE(r.picked, 0);

    // A read-only file: inversion gives its message, a pick is refused; no byte changes.
    QFile::setPermissions(sv.p, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    click(r.c.EcranP, Qt::LeftButton, QPoint(30, 97));
    QCOMPARE(r.prompts.asked, QStringList({"message|Tellurix 5|Not possible with read only file"}));
    r.st.Inverse_Mode = 0;
    click(r.c.EcranP, Qt::LeftButton, QPoint(30, 97));
    QCOMPARE(r.prompts.asked.size(), 2);
    QVERIFY(r.prompts.asked[1].contains(QStringLiteral("read-only")));
    QCOMPARE(fx::bytesOf(sv.p), p);
    QCOMPARE(fx::bytesOf(sv.raw), field);
    QCOMPARE(r.picked, 0);

    // While a processing step rewrites the survey files, a pick is refused.
    QFile::setPermissions(sv.p, QFile::ReadOwner | QFile::WriteOwner);
    r.st.Busy = true;
    click(r.c.EcranP, Qt::LeftButton, QPoint(30, 97));
    QCOMPARE(r.prompts.asked.size(), 3);
    QVERIFY(r.prompts.asked[2].contains(QStringLiteral("processing step")));
    QCOMPARE(fx::bytesOf(sv.p), p);
    QCOMPARE(fx::bytesOf(sv.raw), field);
    QCOMPARE(r.picked, 0);
}

void TstScreens::inversionNegatesOneTrace()
{
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);
    r.rs->Display_P(sv.p);
    const QByteArray before = fx::bytesOf(sv.p), field = fx::bytesOf(sv.raw);
    const QImage imgBefore = r.c.EcranP->image().copy();
    r.st.Inverse_Mode = 1;
    click(r.c.EcranP, Qt::RightButton, QPoint(250, 200));   // trace 3, any button
    const QByteArray after = fx::bytesOf(sv.p);
    QCOMPARE(after.size(), before.size());
    const qint64 from = suite::suTraceOffset(3, fx::kNs) + suite::su::HeaderBytes;
    QCOMPARE(after.left(from), before.left(from));
    for (qint64 j = 0; j < fx::kNs; ++j)
        QCOMPARE(suite::getFloatLE(after, from + 4 * j), -suite::getFloatLE(before, from + 4 * j));
    QCOMPARE(fx::bytesOf(sv.raw), field);
    QCOMPARE(r.picked, 0);
    // Redrawn: trace 3's band changed, trace 1's did not.
    const QImage img = r.c.EcranP->image();
    QVERIFY(img.copy(200, 0, 100, 400) != imgBefore.copy(200, 0, 100, 400));
    QCOMPARE(img.copy(0, 0, 100, 400), imgBefore.copy(0, 0, 100, 400));
    click(r.c.EcranP, Qt::LeftButton, QPoint(250, 200));
    QCOMPARE(fx::bytesOf(sv.p), before);

    // The name box names the field record (a field record loaded since, or a
    // project without a usable P file): only the file the screen shows is
    // ever inverted, so nothing is written.
    r.rs->Text9->setText(sv.raw);
    click(r.c.EcranP, Qt::LeftButton, QPoint(250, 200));
    r.rs->Display_P(dir.filePath("gone.su"));
    click(r.c.EcranP, Qt::LeftButton, QPoint(250, 200));
    QCOMPARE(fx::bytesOf(sv.p), before);
    QCOMPARE(fx::bytesOf(sv.raw), field);
    QCOMPARE(r.prompts.asked,
             QStringList({"message|Tellurix 5|No trace is inverted: the P screen shows " + sv.p + ", not " + sv.raw + ".",
                          "message|Tellurix 5|No trace is inverted: the P screen shows no file."}));
}

void TstScreens::sScreenOverdrawAndClear()
{
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);
    r.rs->Display_P(sv.p);
    r.rs->Display_S(sv.s);
    const QRect all(0, 0, 300, 400);
    const QRgb blue = rgb(screen_colors::unpicked());
    const int plain = countColour(r.c.EcranS->image(), all, blue);
    QVERIFY(plain > 0);
    r.rs->Check8->setChecked(true);
    r.rs->Check7->setChecked(true);   // reversed traces drawn over the earlier ones
    QVERIFY(countColour(r.c.EcranS->image(), all, blue) > plain);
    r.rs->Command13->click();
    QCOMPARE(countColour(r.c.EcranS->image(), all, qRgb(255, 255, 255)), 300 * 400);
}

void TstScreens::redrawOfALargeRecordDrawsEveryTrace()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/big_P.su";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        suite::SuTraceWriter w(f);
        for (int i = 1; i <= 1000; ++i) {
            suite::SuTrace t = fx::makeTrace(i, i, 1, 1, 1.0f, 4000, 250);
            for (int j = 0; j < 4000; ++j)
                t.samples[size_t(j)] = float(std::sin(j * 0.07 + i) * (1.0 + (j % 13) / 13.0));
            QVERIFY(w.write(t));
        }
    }
    fx::Survey sv;
    sv.raw = dir.path() + "/big.su";
    Rig r(sv, QSize(1000, 600));
    r.st.P_SU_File = path;
    r.st.First_Sample_Shown = 0;
    r.st.Last_Sample_Shown = 0;
    r.rs->Display_P(path);   // the first drawing also renumbers fldr
    QCOMPARE(r.st.Last_Trace_Shown, 1000);
    QCOMPARE(r.st.Last_Sample_Shown, 4000);
    qint64 best = 1 << 30;
    for (int k = 0; k < 3; ++k) {
        QElapsedTimer t;
        t.start();
        r.rs->Display_P(path);
        best = std::min(best, t.elapsed());
    }
    // Redraw time is measured by tools/bench_screens, not asserted here.
    qInfo("redraw of 1000 traces x 4000 samples: %lld ms", best);
    // The last trace is drawn too.
    QVERIFY(countColour(r.c.EcranP->image(), QRect(998, 0, 2, 600), rgb(screen_colors::unpicked())) > 0);
}

QTEST_MAIN(TstScreens)
#include "tst_tlx_screens.moc"
