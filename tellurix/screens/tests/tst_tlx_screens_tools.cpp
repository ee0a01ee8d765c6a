// The mouse tools of the record screens driven by real drags offscreen: zoom
// box, spectral-analysis window, read-out, velocity line and the time-window
// drag on the time scales. Screens of 300 x 400 pixels over the 3 traces of
// the fixture (100 pixels per trace band, x = 400 + 4 * px) and samples 1..201
// (y = 1 + row / 2).

#include "ScreensRig.h"

#include "common/ProgramStarter.h"
#include "tellurix/screens/ToolLayer.h"
#include "tellurix/window/Tellurix.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace tlx;
namespace fx = screens_fixture;
using namespace screens_rig;

namespace {

// A pointer move with no button held (hover).
void hover(QWidget* w, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// The band is the image ANDed with its colour: every white pixel of the
// image inside `r` shows `colour`, every black one stays black.
void expectMaskedBand(suite::PictureBox* box, QRect r, QRgb colour)
{
    const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& image = box->image();
    int white = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb under = image.pixel(x, y) & 0xffffff;
            const QRgb want = under & colour & 0xffffff;
            QCOMPARE(shown.pixel(x, y) & 0xffffff, want);
            white += under == 0xffffff;
        }
    QVERIFY(white > 100);
}

void drag(QWidget* w, QPoint from, QPoint to)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(w, (from + to) / 2);
    QTest::mouseMove(w, to);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
}

QString message(const QString& title, const QString& text)
{
    return QStringLiteral("message|") + title + QLatin1Char('|') + text;
}

} // namespace

class TstScreensTools : public QObject {
    Q_OBJECT
private slots:
    void init() { qputenv("TELLURIX_CONFIG_DIR", config_.path().toUtf8()); }
    void zoomBandFollowsThePointerAndTheZoomRedraws();
    void zoomOfOneTraceIsRefused();
    void pressesPickUnlessADragToolIsOn();
    void spectralWindowStartsTheProgram_data();
    void spectralWindowStartsTheProgram();
    void readoutAsksForTheSpacingOnce();
    void velocityLineFromADrag();
    void timeWindowDragOnTheScales_data();
    void timeWindowDragOnTheScales();
    void mainWindowStartsTheVelocityLine();

private:
    QTemporaryDir config_;
};

void TstScreensTools::zoomBandFollowsThePointerAndTheZoomRedraws()
{
    QTemporaryDir dir;
    Rig r(fx::makeSurvey(dir.path()));
    r.st.Measure_Spacing = 1.0;
    r.rs->Display_P(r.st.P_SU_File);
    r.rs->Display_S(r.st.S_SU_File);
    r.st.Zoom_Mode = 1;

    // Press in the left half of trace 2, release in the right half of trace 3.
    const QPoint from(110, 100), to(280, 300);
    QTest::mousePress(r.c.EcranP, Qt::LeftButton, Qt::NoModifier, from);
    QCOMPARE(num(r.st.Drag_Points[0]), 840.0);
    QCOMPARE(num(r.st.Drag_Points[1]), 51.0);
    QTest::mouseMove(r.c.EcranP, QPoint(200, 200));
    // The band tints the screen (white AND pale yellow) without touching its image.
    expectMaskedBand(r.c.EcranP, QRect(112, 102, 86, 96), qRgb(255, 255, 128));
    QCOMPARE(r.c.EcranP->grab().toImage().pixel(250, 250), r.c.EcranP->image().pixel(250, 250));
    QCOMPARE(countColour(r.c.EcranP->image(), r.c.EcranP->rect(), qRgb(255, 255, 128)), 0);
    QCOMPARE(r.picked, 0);

    QTest::mouseMove(r.c.EcranP, to);
    QTest::mouseRelease(r.c.EcranP, Qt::LeftButton, Qt::NoModifier, to);
    // Traces 2..3 over samples 51..151 drawn; the sample window of before is back.
    QCOMPARE(r.st.First_Trace_Shown, 2);
    QCOMPARE(r.st.Last_Trace_Shown, 3);
    QCOMPARE(r.c.EcranP->userScale(), QRectF(800, 51, 800, 100));
    QCOMPARE(r.st.First_Sample_Shown, 1);
    QCOMPARE(r.st.Last_Sample_Shown, 201);
    QCOMPARE(r.st.Zoom_Mode, int16_t(0));
    QCOMPARE(r.st.Zoom_Done, int16_t(1));
    QCOMPARE(num(r.st.Drag_Points[0]), 0.0);
    QVERIFY(!ToolLayer::of(r.c.EcranP)->hasBand());
    // Only the dragged screen was redrawn.
    QCOMPARE(r.c.EcranS->userScale(), QRectF(400, 1, 1200, 200));

    // A later pick redraws the zoomed traces over the window of before.
    click(r.c.EcranP, Qt::LeftButton, QPoint(50, 200));
    QCOMPARE(r.picked, 1);
    QCOMPARE(r.c.EcranP->userScale(), QRectF(800, 1, 800, 200));
    QCOMPARE(fx::wordOf(r.st.P_SU_File, 2), qint16(252));   // y 101: 25.25 ms
    // The other screen takes the zoomed traces at its next redraw.
    r.rs->Display_S(r.st.S_SU_File);
    QCOMPARE(r.c.EcranS->userScale(), QRectF(800, 1, 800, 200));
}

void TstScreensTools::zoomOfOneTraceIsRefused()
{
    QTemporaryDir dir;
    Rig r(fx::makeSurvey(dir.path()));
    r.st.Measure_Spacing = 1.0;
    r.rs->Display_P(r.st.P_SU_File);
    r.st.Zoom_Mode = 1;
    drag(r.c.EcranP, QPoint(110, 50), QPoint(190, 300));   // inside trace 2
    QCOMPARE(r.prompts.asked, QStringList({message(kScreensTitle, "1 trace, display not Possible")}));
    QCOMPARE(r.st.Zoom_Mode, int16_t(0));
    QCOMPARE(r.st.Zoom_Done, int16_t(0));
    QCOMPARE(r.st.First_Trace_Shown, 1);
    QCOMPARE(r.st.Last_Trace_Shown, 3);
    QCOMPARE(r.c.EcranP->userScale(), QRectF(400, 1, 1200, 200));
    QCOMPARE(fx::bytesOf(r.st.P_SU_File).size(), QFile(r.st.P_SU_File).size());
    QCOMPARE(r.picked, 0);
}

void TstScreensTools::pressesPickUnlessADragToolIsOn()
{
    QTemporaryDir dir;
    Rig r(fx::makeSurvey(dir.path()));
    r.st.Measure_Spacing = 1.0;
    r.rs->Display_P(r.st.P_SU_File);
    suite::RecordingLauncher launcher;
    suite::ScopedLauncher scoped(launcher);

    // Spectral mode after a zoom: the press picks and its release starts nothing.
    r.st.Zoom_Done = 1;
    r.st.Spectrum_Mode = 1;
    drag(r.c.EcranP, QPoint(150, 100), QPoint(250, 300));
    QCOMPARE(r.picked, 1);
    QCOMPARE(fx::wordOf(r.st.P_SU_File, 2), qint16(127));   // y 51: 12.75 ms
    QVERIFY(launcher.starts.empty());
    QVERIFY(r.prompts.asked.isEmpty());
    QCOMPARE(r.st.Spectrum_Mode, int16_t(1));

    // Spectral mode without a zoom: a drag, no pick.
    r.st.Zoom_Done = 0;
    drag(r.c.EcranP, QPoint(150, 200), QPoint(250, 300));
    QCOMPARE(r.picked, 1);
    QCOMPARE(fx::wordOf(r.st.P_SU_File, 2), qint16(127));
    QCOMPARE(r.st.Spectrum_Mode, int16_t(0));
}

void TstScreensTools::spectralWindowStartsTheProgram_data()
{
    QTest::addColumn<bool>("sScreen");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<QStringList>("arguments");   // empty: no start
    QTest::addColumn<QString>("lastMessage");
    const QString info = QStringLiteral(" First Trace=%1 Last Trace=%2 Start Time= 12.5ms End Time= 25ms");
    // Press at trace 1 (px 50), row 98 (y 50); release at trace 3, row 198 (y 100).
    QTest::newRow("P counts traces from 0")
        << false << true << 198 << QStringList({"fpt=50", "lpt=100"}) << info.arg(0).arg(2);
    QTest::newRow("S counts traces from 1")
        << true << true << 198 << QStringList({"fpt=50", "lpt=100"}) << info.arg(1).arg(3);
    QTest::newRow("missing program") << false << false << 198 << QStringList() << QString("Unable to shell application:");
    QTest::newRow("same point") << false << true << 98 << QStringList() << QString("Same point, impossible");
}

void TstScreensTools::spectralWindowStartsTheProgram()
{
    QFETCH(bool, sScreen);
    QFETCH(bool, installed);
    QFETCH(int, toRow);
    QFETCH(QStringList, arguments);
    QFETCH(QString, lastMessage);
    QTemporaryDir dir, bin;
    Rig r(fx::makeSurvey(dir.path()));
    r.st.Measure_Spacing = 1.0;
    suite::setProgramFolder(bin.path());
    if (installed) {
        QFile program(bin.path() + "/Ombrelle");
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.close();
        program.setPermissions(program.permissions() | QFile::ExeOwner);
    }
    suite::RecordingLauncher launcher;
    suite::ScopedLauncher scoped(launcher);
    suite::PictureBox* screen = sScreen ? r.c.EcranS : r.c.EcranP;
    r.rs->Display_P(r.st.P_SU_File);
    r.rs->Display_S(r.st.S_SU_File);
    r.st.Spectrum_Mode = 1;

    QTest::mousePress(screen, Qt::LeftButton, Qt::NoModifier, QPoint(50, 98));
    QTest::mouseMove(screen, QPoint(250, 150));
    expectMaskedBand(screen, QRect(52, 100, 196, 48), qRgb(128, 255, 255));
    QTest::mouseRelease(screen, Qt::LeftButton, Qt::NoModifier, QPoint(250, toRow));
    suite::setProgramFolder(QString());

    QCOMPARE(r.st.Spectrum_Mode, int16_t(0));
    QCOMPARE(r.picked, 0);
    const QString file = sScreen ? r.st.S_SU_File : r.st.P_SU_File;
    if (arguments.isEmpty()) {
        QVERIFY(launcher.starts.empty());
    } else {
        QCOMPARE(launcher.starts.size(), size_t(1));
        QCOMPARE(QFileInfo(launcher.starts[0].program).fileName(), QStringLiteral("Ombrelle"));
        QCOMPARE(launcher.starts[0].workingFolder, bin.path());
        const qint64 ftr = sScreen ? 1 : 0;
        QCOMPARE(launcher.starts[0].arguments,
                 QStringList({"f=" + file, QString("ftr=%1").arg(ftr), QString("ltr=%1").arg(ftr + 2)}) + arguments);
        QCOMPARE(r.prompts.asked.last(), message(r.st.Program_Title, lastMessage));
        QCOMPARE(r.prompts.icons.back(), suite::Icon::Information);
        QCOMPARE(num(r.st.Drag_Points[0]), 0.0);
        return;
    }
    if (lastMessage.startsWith("Unable"))
        lastMessage += suite::resolveProgram(QStringLiteral("Ombrelle"), bin.path());
    QCOMPARE(r.prompts.asked, QStringList({message(kScreensTitle, lastMessage)}));
}

void TstScreensTools::readoutAsksForTheSpacingOnce()
{
    QTemporaryDir dir;
    Rig r(fx::makeSurvey(dir.path()));
    QTableWidget grid(5, 3);
    const char* depths[] = {"10", "12.5", "15"};
    for (int row = 1; row <= 3; ++row)
        grid.setItem(row, 1, new QTableWidgetItem(QString::fromLatin1(depths[row - 1])));
    r.c.grid2 = &grid;
    r.st.Start_Depth = 10.0;
    r.rs->Display_P(r.st.P_SU_File);

    // Cancelled: the spacing stays 0 and the next move asks again.
    const QString ask = QStringLiteral("input|Tellurix 5.1|Enter the average distance between two measurements, "
                                       "then press mouse, move and release| 2.5");
    hover(r.c.EcranP, QPoint(150, 200));
    QCOMPARE(r.prompts.asked, QStringList({ask}));
    QCOMPARE(num(r.st.Measure_Spacing), 0.0);
    r.prompts.inputs.push_back(QStringLiteral("2.5"));
    hover(r.c.EcranP, QPoint(250, 201));
    QCOMPARE(r.prompts.asked, QStringList({ask, ask}));
    QCOMPARE(num(r.st.Measure_Spacing), 2.5);
    // Trace 3 at depth 10 + 2 * 2.5; y = 101.5 samples of 250 us = 25.375 -> 25.4 ms.
    QCOMPARE(r.c.EcranP->toolTip(), QStringLiteral(" 25.4 ms Depth: 15"));
    hover(r.c.EcranP, QPoint(50, 0));
    QCOMPARE(r.prompts.asked.size(), 2);
    // y 1: 2.5 tenths of a ms, rounded half to even.
    QCOMPARE(r.c.EcranP->toolTip(), QStringLiteral(" .2 ms Depth: 10"));
    r.c.grid2 = nullptr;
}

void TstScreensTools::velocityLineFromADrag()
{
    QTemporaryDir dir;
    Rig r(fx::makeSurvey(dir.path()));
    r.st.Velocity_Unit = QStringLiteral("  m/s");
    r.rs->Display_P(r.st.P_SU_File);
    const QImage plain = r.c.EcranP->image().copy();

    r.prompts.inputs.push_back(QStringLiteral("2.5"));
    r.rs->Linear_Velocity();
    QVERIFY(r.st.Draw_Line_Mode);
    QCOMPARE(num(r.st.Measure_Spacing), 2.5);

    // x 480 (trace 1) to x 1320 (trace 3): 2.1 widths -> 3 spacings = 7.5;
    // y 51 to 91: 40 samples of 250 us = 0.01 s -> 750.
    QTest::mousePress(r.c.EcranP, Qt::LeftButton, Qt::NoModifier, QPoint(20, 100));
    QCOMPARE(r.picked, 0);
    QTest::mouseMove(r.c.EcranP, QPoint(230, 100));   // flat: no line, box unchanged
    QVERIFY(!ToolLayer::of(r.c.EcranP)->hasLine());
    QCOMPARE(r.rs->Text19->text(), QString());
    QTest::mouseMove(r.c.EcranP, QPoint(230, 180));
    QVERIFY(ToolLayer::of(r.c.EcranP)->hasLine());
    QVERIFY(countColour(r.c.EcranP->grab().toImage(), r.c.EcranP->rect(), qRgb(0, 0, 255)) > 100);
    QCOMPARE(r.rs->Text19->text(), QStringLiteral(" 750  m/s"));
    QTest::mouseRelease(r.c.EcranP, Qt::LeftButton, Qt::NoModifier, QPoint(230, 180));
    QCOMPARE(r.rs->Text19->text(), QStringLiteral(" 750  m/s"));
    QVERIFY(!r.st.Draw_Line_Mode);
    QCOMPARE(num(r.st.Drag_Points[0]), 0.0);
    QCOMPARE(r.st.P_Velocity_Line, (std::array<Variant, 4>{480.0, 1320.0, 51.0, 91.0}));
    QCOMPARE(r.picked, 0);
    QCOMPARE(r.c.EcranP->image(), plain);   // the release draws nothing

    // Kept at the next redraw while "Keep velocity line" is ticked.
    r.rs->Display_P(r.st.P_SU_File);
    QVERIFY(countColour(r.c.EcranP->image(), r.c.EcranP->rect(), qRgb(0, 0, 255)) > 100);
    r.rs->Check9->setChecked(false);   // read by the next redraw
    r.rs->Display_P(r.st.P_SU_File);
    QCOMPARE(r.c.EcranP->image(), plain);
    QCOMPARE(countColour(r.c.EcranS->image(), r.c.EcranS->rect(), qRgb(0, 0, 255)), 0);

    // A second line drawn the other way gives the same velocity on the S screen.
    r.rs->Display_S(r.st.S_SU_File);
    r.rs->Linear_Velocity();
    QCOMPARE(r.prompts.asked.size(), 1);   // the spacing is asked once
    drag(r.c.EcranS, QPoint(230, 180), QPoint(20, 100));
    QCOMPARE(r.rs->Text20->text(), QStringLiteral(" 750  m/s"));
    QCOMPARE(r.st.S_Velocity_Line, (std::array<Variant, 4>{1320.0, 480.0, 91.0, 51.0}));
}

void TstScreensTools::timeWindowDragOnTheScales_data()
{
    QTest::addColumn<bool>("sScale");
    QTest::addColumn<int>("lastShown");   // before the drag
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // Rows: y = 1 + row / 2 for the window 1..201; y = 1 + row * 399 / 400 for 1..400.
    QTest::newRow("upwards on P") << false << 201 << 398 << 100 << 51 << 200;
    QTest::newRow("downwards on S") << true << 201 << 100 << 398 << 51 << 200;
    QTest::newRow("above the top") << false << 201 << 200 << -50 << 1 << 101;
    QTest::newRow("below the bottom") << false << 400 << 100 << 450 << 101 << 400;
}

void TstScreensTools::timeWindowDragOnTheScales()
{
    QFETCH(bool, sScale);
    QFETCH(int, lastShown);
    QFETCH(int, fromRow);
    QFETCH(int, toRow);
    QFETCH(int, first);
    QFETCH(int, last);
    QTemporaryDir dir;
    Rig r(fx::makeSurvey(dir.path()));
    r.st.Measure_Spacing = 1.0;
    r.st.Last_Sample_Shown = lastShown;
    r.rs->Display_P(r.st.P_SU_File);
    r.rs->Display_S(r.st.S_SU_File);
    const QRectF otherScale = (sScale ? r.c.EcranP : r.c.EcranS)->userScale();
    suite::PictureBox* scale = sScale ? r.c.Echelle_S : r.c.Echelle_P;
    suite::PictureBox* screen = sScale ? r.c.EcranS : r.c.EcranP;
    const QImage scaleBefore = scale->image().copy();

    QTest::mousePress(scale, Qt::LeftButton, Qt::NoModifier, QPoint(20, fromRow));
    QTest::mouseMove(scale, QPoint(20, (fromRow + std::clamp(toRow, 0, 399)) / 2));
    // A blue band across the scale from the press to the pointer, over the image.
    QVERIFY(ToolLayer::of(scale)->hasBand());
    QVERIFY(countColour(scale->grab().toImage(), scale->rect(), qRgb(0, 0, 255)) > 100);
    QCOMPARE(scale->image(), scaleBefore);
    QTest::mouseRelease(scale, Qt::LeftButton, Qt::NoModifier, QPoint(20, toRow));

    QCOMPARE(r.st.First_Sample_Shown, first);
    QCOMPARE(r.st.Last_Sample_Shown, last);
    QCOMPARE(num(r.st.Drag_Points[1]), 0.0);
    QCOMPARE(screen->userScale(), QRectF(400, first, 1200, last - first));
    QCOMPARE(scale->userScale(), QRectF(0, first, 10, last - first));
    // Only the screen beside the scale is redrawn; the scale is drawn as usual.
    QCOMPARE((sScale ? r.c.EcranP : r.c.EcranS)->userScale(), otherScale);
    QVERIFY(!ToolLayer::of(scale)->hasBand());
    QCOMPARE(countColour(scale->grab().toImage(), scale->rect(), qRgb(0, 0, 255)), 0);
    QCOMPARE(r.picked, 0);
}

void TstScreensTools::mainWindowStartsTheVelocityLine()
{
    suite::ScriptedPrompts prompts;
    Tellurix app(prompts);
    app.state().Measure_Spacing = 3.0;
    app.window().Toolbar1_ButtonClick(QStringLiteral("DrawLine"));
    QVERIFY(app.state().Draw_Line_Mode);
    app.state().Draw_Line_Mode = false;
    auto* lv = app.window().findChild<QAction*>(QStringLiteral("LV"));
    QVERIFY(lv);
    lv->trigger();
    QVERIFY(app.state().Draw_Line_Mode);
    QVERIFY(prompts.asked.isEmpty());
}

QTEST_MAIN(TstScreensTools)
#include "tst_tlx_screens_tools.moc"
