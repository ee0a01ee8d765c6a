// The field-record screen drawn offscreen from generated records: header
// rules, the trace window, lobe colours at the expected pixels, clipping,
// mouse gain and read-out, and the drawing time of a large record.
#include "FieldTestRig.h"

#include "tellurix/project/FieldScreenPaint.h"

#include <algorithm>
#include <cmath>

namespace sy = tlx::synth;

namespace {

sy::Options survey() {
    // Five depths with five types each give 25 traces of 400 samples at 250 µs.
    sy::Options o;
    o.depths = {10, 20, 30, 40, 50};
    o.ns = 400;
    o.dtMicro = 250;
    return o;
}

// Returns the first image row holding a pure black pixel and sets maxRow to the last one; both are
// −1 when there is none. The break moves on to the next row after the first black pixel found.
int blackRowsMin(const QImage& img, int& maxRow) {
    int minRow = -1;
    maxRow = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == qRgb(0, 0, 0)) {
                if (minRow < 0) minRow = y;
                maxRow = y;
                break;
            }
    return minRow;
}

// Counts pixels that are neither pure white nor pure black, which are the lobe fill colours.
int countFill(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (p != qRgb(255, 255, 255) && p != qRgb(0, 0, 0)) ++n;
        }
    return n;
}

} // namespace

class TstTlxFieldScreen : public QObject {
    Q_OBJECT
private slots:
    void elevationScalarRepaired();
    void sampleLimit();
    void lobesInTypeColours();
    void clipAt160();
    void mouseGainAndReadOut();
    void traceWindow();
    void largeRecordDrawsWhole();
    void cutLastTraceDrawsTheOthers();
    void implausibleRecordToldOnce();
};

void TstTlxFieldScreen::elevationScalarRepaired() {
    FieldTestRig rig;
    sy::Options o = survey();
    // A nonzero scalel of 100 together with a selev of 77 triggers the repair.
    o.scalel = 100;
    o.selev = 77;
    const QString F = rig.make("scalel.su", o);
    rig.st.Raw_SU_File = F;
    rig.table->Affiche_grille();
    rig.screen->Display_Origine(F);
    // The message is compared character for character, including the double blank and the missing
    // blank before "but".
    QCOMPARE(rig.prompts.asked, QStringList{"message|Tellurix 5|Scalar elevation is  100but must be set to ZERO"});
    QCOMPARE(rig.prompts.icons.back(), suite::Icon::Critical);
    for (int k = 1; k <= 25; ++k) {
        // The repair is written back to the file: every trace's scalel and selev become 0.
        QCOMPARE(word16(F, k, suite::su::Scalel), qint16(0));
        QCOMPARE(word32(F, k, suite::su::Selev), 0);
    }
    QCOMPARE(rig.st.SU_ntr, 25);
    QVERIFY(countNotWhite(rig.c.ecran1->image()) > 0);
    rig.screen->Display_Origine(F);
    // Once repaired, the file raises no message on a second draw.
    QCOMPARE(rig.prompts.asked.size(), 1);
}

void TstTlxFieldScreen::sampleLimit() {
    FieldTestRig rig;
    sy::Options o = survey();
    o.depths = {10};
    o.types = {sy::P, sy::S11};
    o.ns = 7000;
    const QString ok = rig.make("n7000.su", o);
    // Three table rows for the two traces (P and S11) of one depth.
    rig.c.grid->setRowCount(3);
    rig.st.Traces_To_Display = 1;
    // 7000 samples is the most accepted; this record draws without any message.
    rig.screen->Display_Origine(ok);
    QVERIFY(rig.prompts.asked.isEmpty());
    const QImage drawn = rig.c.ecran1->image();
    QVERIFY(countFill(drawn) > 0);

    o.ns = 7001;
    // scalel 3 shows that the elevation repair runs, and writes the file, before the sample limit
    // refuses the record.
    o.scalel = 3;
    const QString tooLong = rig.make("n7001.su", o);
    rig.screen->Display_Origine(tooLong);
    QCOMPARE(rig.prompts.messages(),
             (QStringList{"Scalar elevation is  3but must be set to ZERO",
                          "Too many samples/ traces, only 7000 Samples allowed, use UTILITY/RESAMPLE "
                          "RECORD to reduce sample number"}));
    QCOMPARE(word16(tooLong, 2, suite::su::Scalel), qint16(0));   // repaired before the refusal
    QCOMPARE(rig.c.ecran1->image(), drawn);                       // previous picture kept
}

void TstTlxFieldScreen::lobesInTypeColours() {
    FieldTestRig rig(QSize(800, 1000));
    const sy::Options o = survey();
    const QString F = rig.make("colours.su", o);
    rig.st.Raw_SU_File = F;
    rig.table->Affiche_grille();
    // The window holds Traces_To_Display + 1 traces, so 24 shows traces 1..25.
    rig.st.Traces_To_Display = 24;
    rig.screen->Display_Origine(F);
    QCOMPARE(rig.st.First_Trace_Shown, 1);
    QCOMPARE(rig.st.Last_Trace_Shown, 25);
    QCOMPARE(rig.st.Last_Sample_Shown, 400);
    // Each trace has a band of 400 units, so 25 traces span 10000 units.
    QCOMPARE(tlx::num(rig.st.Trace_Width), 400.0 * 25);

    const QImage& img = rig.c.ecran1->image();
    const double W = img.width(), H = img.height();
    const auto traces = sy::layout(sy::Model::standard(), o);
    for (const auto& t : traces) {
        const auto s = sy::traceSamples(sy::Model::standard(), o, t);
        int jMax = 0, jMin = 0;
        for (int j = 0; j < int(s.size()); ++j) {
            if (s[j] > s[jMax]) jMax = j;
            if (s[j] < s[jMin]) jMin = j;
        }
        const int band = t.index - 1;
        auto yOf = [&](double a) { return int(std::lround((400.0 * band + 200 + a) * H / (400.0 * 25))); };
        // Sample 0 is at the left edge and sample 399 at the right edge.
        auto xOf = [&](int j) { return int(std::lround(j * W / 399.0)); };
        // The test takes the largest sample to reach 200 units, the full half band.
        const int x = xOf(jMax), y0 = yOf(0), yPeak = yOf(200);
        const QColor want = tlx::fieldFillColour(t.type);
        // Halfway between the zero line and the peak must be the type's fill colour, and the peak
        // itself black.
        QCOMPARE(img.pixelColor(x, (y0 + yPeak) / 2), want);
        if (yPeak < H) QCOMPARE(img.pixelColor(x, yPeak), QColor(Qt::black));
        // Negative lobes stay unfilled (looked at within the trace's own half band:
        // a strong negative lobe reaches into the band above).
        const double aMin = s[jMin] * 200.0 / s[jMax];
        QVERIFY(aMin < -80);
        // The check uses −60 units, so it stays inside this trace's upper half band.
        QCOMPARE(img.pixelColor(xOf(jMin), yOf(-60)), QColor(Qt::white));
    }
}

void TstTlxFieldScreen::clipAt160() {
    FieldTestRig rig(QSize(600, 1000));
    const QString F = rig.make("clip.su", survey());
    rig.st.Raw_SU_File = F;
    rig.table->Affiche_grille();
    // 0 shows a single trace, so its band spans the whole 1000 pixels: 2.5 pixels per unit with
    // the zero line at y 500. Then 160 units lands at y 900 and 200 units at y 1000.
    rig.st.Traces_To_Display = 0;                 // one trace fills the screen
    rig.screen->gainBox()->setText("4");
    rig.c.A_Clik->setChecked(true);
    rig.screen->Display_Origine(F);
    QCOMPARE(rig.st.First_Trace_Shown, rig.st.Last_Trace_Shown);
    // At the trace's largest sample the wiggle is cut to 160 units (y 900 of
    // 1000): filled above, white below. Amplitudes up to 200 are kept as they are.
    const sy::Options o = survey();
    const auto s = sy::traceSamples(sy::Model::standard(), o, sy::layout(sy::Model::standard(), o)[0]);
    const int jMax = int(std::max_element(s.begin(), s.end()) - s.begin());
    // The screen is 600 pixels wide, so sample j maps to j × 600/399.
    const int x = int(std::lround(jMax * 600.0 / 399.0));
    const QImage& img = rig.c.ecran1->image();
    QCOMPARE(img.pixelColor(x, 900), QColor(Qt::black));
    QCOMPARE(img.pixelColor(x, 880), tlx::fieldFillColour(sy::P));
    QCOMPARE(img.pixelColor(x, 950), QColor(Qt::white));
    int maxRow = 0;
    const int minRow = blackRowsMin(img, maxRow);   // amplitudes from 160 to 200 are kept
    QVERIFY2(minRow < 100 && maxRow >= 900, qPrintable(QString("%1 %2").arg(minRow).arg(maxRow)));

    rig.c.A_Clik->setChecked(false);
    rig.screen->Display_Origine(F);
    // Without the clip, gain 4 carries the fill past y 950.
    QCOMPARE(rig.c.ecran1->image().pixelColor(x, 950), tlx::fieldFillColour(sy::P));   // gain 4 runs off the screen
}

void TstTlxFieldScreen::mouseGainAndReadOut() {
    FieldTestRig rig;
    const QString F = rig.make("gain.su", survey());
    rig.st.Raw_SU_File = F;
    rig.table->Affiche_grille();
    rig.st.Traces_To_Display = 4;
    rig.screen->Display_Origine(F);
    const int fill1 = countFill(rig.c.ecran1->image());

    // Each left click multiplies the gain by 2/3: 1 → 0.666666666666667 → 0.444…
    QTest::mouseClick(rig.c.ecran1, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(rig.screen->gainBox()->text(), QStringLiteral("0.666666666666667"));
    QTest::mouseClick(rig.c.ecran1, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(rig.screen->gainBox()->text().startsWith(QStringLiteral("0.44444444444444")));
    const int fillLow = countFill(rig.c.ecran1->image());
    QVERIFY2(fillLow < fill1, qPrintable(QString("%1 %2").arg(fillLow).arg(fill1)));
    // A right click doubles the gain: 0.444… → 0.888…; from 1, two right clicks give 2, then 4.
    QTest::mouseClick(rig.c.ecran1, Qt::RightButton, {}, QPoint(20, 20));
    QVERIFY(rig.screen->gainBox()->text().startsWith(QStringLiteral("0.8888888888888")));
    rig.screen->gainBox()->setText("1");
    QTest::mouseClick(rig.c.ecran1, Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseClick(rig.c.ecran1, Qt::RightButton, {}, QPoint(20, 20));
    QCOMPARE(rig.screen->gainBox()->text(), QStringLiteral("4"));
    QVERIFY(countFill(rig.c.ecran1->image()) > fill1);

    // Read-out: sample 400 at 250 us is 100 ms; y = 400 * 3 + 10 is trace 3.
    rig.screen->ecran1_MouseMove(Qt::NoButton, {}, QPointF(400, 1210));
    QCOMPARE(rig.c.ecran1->toolTip(), QStringLiteral(" 100ms ,Trace: 3"));
    QCOMPARE(tlx::num(rig.st.Cursor_Line_X), 400.0);
    QCOMPARE(tlx::num(rig.st.Click_X), 400.0);
    // Through the widget: the position arrives in user units.
    QTest::mouseMove(rig.c.ecran1, QPoint(400, 200));
    QTRY_VERIFY(std::fabs(tlx::num(rig.st.Cursor_Line_X) - 200.5) < 1.0);
}

void TstTlxFieldScreen::traceWindow() {
    FieldTestRig rig;
    sy::Options o = survey();
    // Six depths give 30 traces and a table of 31 rows.
    o.depths = {10, 20, 30, 40, 50, 60};       // 30 traces, table of 31 rows
    const QString F = rig.make("win.su", o);
    rig.st.Raw_SU_File = F;
    rig.table->Affiche_grille();
    QCOMPARE(rig.c.grid->rowCount(), 31);
    rig.screen->Display_Origine(F);
    // The default window of 51 traces ends at the last trace and so starts at 30 − 51 + 1 = −20.
    QCOMPARE(rig.st.First_Trace_Shown, -20);
    QCOMPARE(rig.st.Last_Trace_Shown, 30);
    // The scroll maximum follows the table's 31 rows.
    QCOMPARE(rig.c.VScroll3->maximum(), 31);
    // Band of trace -20 (the top one): a flat black line through its zero line.
    const QImage& img = rig.c.ecran1->image();
    // The zero line of the top band is 200 of the 400 × 51 units from the top. That band has no
    // trace, so it is drawn flat across the whole width.
    const int y0 = int(std::lround(200.0 * img.height() / (400.0 * 51)));
    for (int x = 0; x < img.width(); x += 50) QCOMPARE(img.pixelColor(x, y0), QColor(Qt::black));

    // Longer record: traces 1 to 51; the scroll bar moves the window.
    o.depths = sy::Options::depthRange(2, 2, 20);   // 100 traces
    const QString G = rig.make("long.su", o);
    rig.st.Raw_SU_File = G;
    rig.table->Affiche_grille();
    rig.screen->Display_Origine(G);
    QCOMPARE(rig.st.First_Trace_Shown, 1);
    QCOMPARE(rig.st.Last_Trace_Shown, 51);
    // Scroll value 30 makes trace 30 the first shown; with 51 traces the window ends at 80.
    rig.c.VScroll3->setValue(30);                   // VScroll3_Change redraws
    QCOMPARE(rig.st.First_Trace_Shown, 30);
    QCOMPARE(rig.st.Last_Trace_Shown, 80);

    // "Number of trace to display": 0 shows one trace.
    rig.prompts.inputs = {QStringLiteral("0")};
    // The action proposes the current count, 50. The answer 0 leaves a single trace shown.
    rig.window.findChild<QAction*>("nt2d")->trigger();
    QCOMPARE(rig.prompts.asked.last(), QStringLiteral("input|Tellurix 5|Enter the trace number to display |50"));
    QCOMPARE(rig.st.Traces_To_Display, qint16(0));
    QCOMPARE(rig.st.First_Trace_Shown, rig.st.Last_Trace_Shown);
}

void TstTlxFieldScreen::largeRecordDrawsWhole() {
    FieldTestRig rig(QSize(1000, 600));
    sy::Options o;
    // 200 depths × 5 types make 1000 traces; at 4000 samples of 125 µs each trace is 0.5 s long.
    o.depths = sy::Options::depthRange(1, 0.25, 200);   // 200 depths x 5 types = 1000 traces
    o.ns = 4000;
    o.dtMicro = 125;
    o.noise = 0.05;                                    // many small lobes
    o.pOnS = 0.3;
    const QString F = rig.make("big.su", o);
    rig.st.Raw_SU_File = F;
    rig.c.grid->setRowCount(1001);
    // 999 gives a window of 1000 traces, the whole record.
    rig.st.Traces_To_Display = 999;
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        rig.screen->Display_Origine(F);
        // The fastest of three draws is kept, so the logged time is less affected by one slow run.
        best = std::min(best, rig.screen->lastDrawMs());
    }
    QCOMPARE(rig.st.Last_Trace_Shown - rig.st.First_Trace_Shown + 1, 1000);
    // Redraw time is measured by tools/bench_screens, not asserted here.
    qInfo("1000 traces x 4000 samples drawn in %.1f ms", best);
    QVERIFY(countNotWhite(rig.c.ecran1->image()) > 100000);
}

void TstTlxFieldScreen::cutLastTraceDrawsTheOthers() {
    // 25 whole traces and 0.6 of a 26th (counted by the rounded trace count):
    // the whole traces are drawn as in the uncut record, the cut one flat.
    FieldTestRig rig;
    const QString F = rig.make("whole.su", survey());
    const QString G = rig.dir.filePath("cut.su");
    QVERIFY(QFile::copy(F, G));
    {
        QFile f(G);
        QVERIFY(f.open(QIODevice::Append));
        // 0.6 × (240 + 1600) = 1104 bytes of junk are added after the 25 whole traces.
        f.write(QByteArray(int(0.6 * (240 + 4 * 400)), '\x11'));
    }
    // 27 rows: one more than the 26 traces counted for the cut file.
    rig.c.grid->setRowCount(27);
    rig.screen->Display_Origine(F);
    const QImage whole = rig.c.ecran1->image().copy();
    QVERIFY(countNotWhite(whole) > 1000);
    rig.screen->Display_Origine(G);
    // 25.6 traces round to 26, so the cut trace still gets a band.
    QCOMPARE(rig.st.Last_Trace_Shown, 26);
    // The image must match the uncut record's exactly, and no prompt may be raised.
    QCOMPARE(rig.c.ecran1->image(), whole);
    QVERIFY(rig.prompts.asked.isEmpty());
}


// A record whose dt is 0 is refused without drawing; the repeated redraws of
// the layout (every resize) do not repeat the message, another file does.
void TstTlxFieldScreen::implausibleRecordToldOnce() {
    FieldTestRig rig;
    sy::Options o = survey();
    const QString bad = rig.make("bad.su", o);
    {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Bytes 116..117 of the first header are zeroed.
        f.seek(116);
        const char zero[2] = {0, 0};
        f.write(zero, 2);
    }
    // One table row per trace, plus one.
    rig.c.grid->setRowCount(int(o.depths.size() * 5) + 1);
    const QImage before = rig.c.ecran1->image();
    rig.screen->Display_Origine(bad);
    // Drawing the same bad file again adds no second message.
    rig.screen->Display_Origine(bad);
    QCOMPARE(rig.prompts.messages().size(), 1);
    QCOMPARE(rig.c.ecran1->image(), before);
    const QString good = rig.make("good.su", o);
    rig.screen->Display_Origine(good);
    // After another file has been drawn, the bad file is reported once more.
    rig.screen->Display_Origine(bad);
    QCOMPARE(rig.prompts.messages().size(), 2);
}

QTEST_MAIN(TstTlxFieldScreen)
#include "tst_tlx_fieldscreen.moc"
