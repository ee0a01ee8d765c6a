// The tool windows on a real film: kill and invert with strip selections,
// Mute Y and Mute Poly drawn with the mouse, the zoom window, check pointing,
// printing, the automatic picker, the Fourier window and the filter dialog.

#include "voltrin/film/FilmSamples.h"
#include "voltrin/film/Seg2File.h"
#include "voltrin/window/Dialogs.h"
#include "voltrin/window/FourierWindows.h"
#include "voltrin/window/ToolWindows.h"
#include "voltrin/window/ZoomCheck.h"
#include "voltrin/window/tests/VoltrinWindowFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

using namespace voltrin;
using namespace voltrin_test;
using suite::Answer;

namespace {

// Opaque red in Qt's ARGB QRgb layout. The tests count pixels of exactly this value to find drawn
// mute rectangles, polygon outlines and the zoom and check-pointing lines, so a blended or
// antialiased red would not be counted.
constexpr QRgb kRed = 0xFFFF0000;

// Builds the expected contents of a fully killed trace: n samples, all zero. The kill test
// compares whole 4000-sample traces against it.
std::vector<qint16> zeros(std::size_t n) { return std::vector<qint16>(n, 0); }

} // namespace

// Each slot runs against a fresh fixture. init() fills it with film k102 shown in display mode 1,
// and cleanup() tears it down, so no picks, selections or open boxes carry over from one slot to
// the next.
class TstVoltrinTools : public QObject {
    Q_OBJECT

    WindowFixture f_;
    // These are shorthands into the fixture. They give the main window, its picking state, and the
    // scripted prompts that record every question asked and hand out queued answers and file
    // names.
    TPointeur& w() { return *f_.w; }
    PickingState& st() { return f_.st(); }
    suite::ScriptedPrompts& prompts() { return *f_.prompts; }
    // Pixel width of one trace column. Trace t, counted from 1, starts at x = (t - 1) * s(), so 2
    // * s() + 3 lies inside trace 3 and 4 * s() + 3 inside trace 5.
    int s() { return st().TraceSpacing; }

    // True when a tool window has taken over the main window: the tool and trace groups, the load
    // item, the Options menu and the kill item are all disabled. withScroll says the tool also
    // disables the scroll bar, as Mute Y and Mute Poly do. With false, the scroll bar must stay
    // enabled, as for Kill and Invert.
    bool locked(bool withScroll)
    {
        return !w().Grpoutil->isEnabled() && !w().Grptrace->isEnabled() && !w().mCharger->isEnabled()
               && !w().MOptions->menuAction()->isEnabled() && !w().mKillTrace->isEnabled()
               && w().ScrollImg->isEnabled() == !withScroll;
    }
    // The state after a tool window closes. It checks fewer items than locked(): the Options menu
    // is not looked at.
    bool unlocked()
    {
        return w().Grpoutil->isEnabled() && w().Grptrace->isEnabled() && w().mCharger->isEnabled()
               && w().mKillTrace->isEnabled() && w().ScrollImg->isEnabled();
    }

private slots:
    // A failed load fails the slot here, before any test body runs.
    void init()
    {
        f_.setUp();
        f_.load(testdata(k102));
        w().mAfficher1Click();
        QVERIFY(st().film.loaded());
    }
    void cleanup() { f_.tearDown(); }

    // Shows each of the four tool boxes in turn and checks its buttons, plus the Mute Poly text
    // label where the box has one. Each must lie inside the box and be either wholly inside or
    // wholly clear of the text frame Cadre. No two may overlap; each pair is tested once because j
    // starts after i.
    void toolWindowControlsDoNotCoverEachOther()
    {
        for (ToolBox* box : std::initializer_list<ToolBox*>{w().KillBox, w().InverseBox, w().MuteYBox, w().MutePBox}) {
            box->show();
            const QRect frame = box->Cadre->geometry();
            QList<QWidget*> controls;
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                controls << b;
            if (auto* t = box->findChild<QLabel*>(QStringLiteral("MPolAfficheTxt")))
                controls << t;
            for (int i = 0; i < controls.size(); ++i) {
                const QRect r = controls[i]->geometry();
                const QString what = box->objectName() + QLatin1Char('.') + controls[i]->objectName();
                QVERIFY2(box->rect().contains(r), qPrintable(what));
                // inside the text frame or clear of it
                QVERIFY2(frame.contains(r) || !frame.intersects(r), qPrintable(what));
                for (int j = i + 1; j < controls.size(); ++j)
                    QVERIFY2(!r.intersects(controls[j]->geometry()),
                             qPrintable(what + QLatin1Char('/') + controls[j]->objectName()));
            }
            // OK must hide each box before the next one is shown, so the boxes are checked one at
            // a time.
            box->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            QVERIFY(!box->isVisible());
        }
    }

    void killWindowSelectsKillsAndUndoes()
    {
        // A copy of every trace's display samples taken before any tool acts. Undo must bring back
        // exactly this.
        const auto before = st().film.DisplayTrace;
        w().mKillTrace->trigger();
        QVERIFY(w().KillBox->isVisible());
        QVERIFY(st().TraceSelectMode && st().KillBoxShown);
        QVERIFY(locked(false));
        QCOMPARE(w().Image->cursor().shape(), Qt::ArrowCursor);
        // a press on the film does nothing now
        f_.clickFilm(s() + 3, 50);
        // The press at s() + 3 lies over trace 2, whose pick stays zero because selection mode
        // ignores film presses.
        QCOMPARE(st().Pick[2], 0.0f);
        // KILL with nothing selected: no sample changes, the film is changed
        w().KillBox->Kill->click();
        // KILL with no trace selected leaves every sample as it was, yet the next check still
        // expects the film to be marked changed.
        QCOMPARE(st().film.DisplayTrace, before);
        QVERIFY(!st().film.FilmUnchanged);
        f_.clickStrip(2 * s() + 3);   // trace 3
        QVERIFY(st().TraceSelected[3]);
        // A selected trace is painted red in the strip. The pixel at x = 2 * s() + 4, row 12, lies
        // inside trace 3's column.
        QCOMPARE(w().TrSelect->image().pixel(2 * s() + 4, 12), qRgb(255, 0, 0));
        w().KillBox->Kill->click();
        QCOMPARE(st().film.DisplayTrace[3], zeros(4000));
        f_.clickStrip(4 * s() + 3);   // trace 5 as well: a larger kill
        w().KillBox->Kill->click();
        QCOMPARE(st().film.DisplayTrace[5], zeros(4000));
        // One Undo reverts both kills at once. It also closes the box, unlocks the window,
        // restores the cross cursor and leaves selection mode.
        w().KillBox->UndoBtn->click();
        QVERIFY(!w().KillBox->isVisible());
        QCOMPARE(st().film.DisplayTrace, before);
        QVERIFY(unlocked());
        QCOMPARE(w().Image->cursor().shape(), Qt::CrossCursor);
        QVERIFY(!st().TraceSelectMode && !st().KillBoxShown);
        // the selection survives and acts in the invert window
        w().mInverser->trigger();
        QVERIFY(w().InverseBox->isVisible() && st().TraceSelectMode);
        QCOMPARE(w().TrSelect->image().pixel(2 * s() + 4, 12), qRgb(255, 0, 0));
        // traceValues reads the film's values, which differ from the qint16 display samples.
        // Inversion must negate both at the same index: here sample 100 of trace 3.
        const std::vector<double> raw = traceValues(st().film, 3);
        w().InverseBox->Inverse->click();
        QCOMPARE(st().film.DisplayTrace[3][100], qint16(-before[3][100]));
        QCOMPARE(traceValues(st().film, 3)[100], -raw[100]);
        w().InverseBox->OKBtn->click();
        QVERIFY(!w().InverseBox->isVisible() && unlocked());
    }

    // First shows that OK alone clears FilmUnchanged. It then kills trace 1 (strip x = 3 lies in
    // its column), saves to copy.dat through the scripted file prompt, and reads the file back
    // with LoadSeg2Film.
    void okMarksTheFilmChangedAndASaveWritesTheKill()
    {
        const QString copy = f_.file(QStringLiteral("copy.dat"));
        st().film.FilmUnchanged = true;
        w().mKillTrace->trigger();
        w().KillBox->OKBtn->click();
        QVERIFY(!st().film.FilmUnchanged);
        w().mKillTrace->trigger();
        f_.clickStrip(3);
        w().KillBox->Kill->click();
        w().KillBox->OKBtn->click();
        prompts().files.push_back(copy);
        w().mSauver->trigger();
        const LoadResult r = voltrin::LoadSeg2Film(copy, 0.001);
        QVERIFY(r.ok);
        const std::vector<double> v = traceValues(r.film, 1);
        // The killed trace reads back with a largest value of 0. Trace 2 must read back equal to
        // the film in memory, so only the selected trace was changed on disk.
        QCOMPARE(*std::max_element(v.begin(), v.end()), 0.0);
        QCOMPARE(traceValues(r.film, 2), traceValues(st().film, 2));
    }

    void muteYDrawsAWindowAndMutes()
    {
        // Mute Y also disables the scroll bar, as locked(true) checks, and uses the
        // vertical-resize cursor.
        w().mMute->trigger();
        QVERIFY(w().MuteYBox->isVisible() && st().MuteYMode);
        QVERIFY(locked(true));
        QCOMPARE(w().Image->cursor().shape(), Qt::SizeVerCursor);
        const auto before = st().film.DisplayTrace;
        // MUTE before any rectangle: the first trace in view, rows 0..0
        st().MuteYTop = st().MuteYBottom = 0;
        w().MuteYBox->MuteY->click();
        QCOMPARE(st().film.DisplayTrace[1][0], 0);
        QCOMPARE(st().film.DisplayTrace[1][1], before[1][1]);
        // a rectangle dragged on trace 4 from row 100 to row 200
        const int x = 3 * s() + 5;
        // The move before the press tells the window which trace is under the mouse. The moves
        // while the button is held stretch the rectangle, and the release at row 200 fixes its
        // bottom.
        send(w().Image, QEvent::MouseMove, x, 100);
        send(w().Image, QEvent::MouseButtonPress, x, 100, Qt::LeftButton);
        send(w().Image, QEvent::MouseMove, x, 150);
        send(w().Image, QEvent::MouseMove, x, 200);
        send(w().Image, QEvent::MouseButtonRelease, x, 200, Qt::LeftButton);
        QCOMPARE(st().MuteYColumnX, 3 * s());
        QCOMPARE(st().MuteYTop, 100);
        QCOMPARE(st().MuteYBottom, 200);
        // More than half of row 100's pixels in the column are red, meaning the rectangle's top
        // edge is drawn. It must still be drawn after MUTE.
        QVERIFY(countColor(w().Image->image(), kRed, QRect(3 * s(), 100, s(), 1)) > s() / 2);
        w().MuteYBox->MuteY->click();
        // Rows 100 to 200 inclusive are zeroed, while row 99, just above the window, keeps its
        // value.
        for (int j = 100; j <= 200; ++j)
            QCOMPARE(st().film.DisplayTrace[4][j], 0);
        QCOMPARE(st().film.DisplayTrace[4][99], before[4][99]);
        QVERIFY(countColor(w().Image->image(), kRed, QRect(3 * s(), 100, s(), 1)) > s() / 2);
        // "Keep" on trace 6
        send(w().Image, QEvent::MouseMove, 5 * s() + 2, 50);
        send(w().Image, QEvent::MouseButtonPress, 5 * s() + 2, 50, Qt::LeftButton);
        send(w().Image, QEvent::MouseButtonRelease, 5 * s() + 2, 60, Qt::LeftButton);
        w().MuteYBox->GardeChx->setChecked(true);
        w().MuteYBox->MuteY->click();
        QCOMPARE(st().film.DisplayTrace[6][0], 0);
        QCOMPARE(st().film.DisplayTrace[6][55], before[6][55]);
        QCOMPARE(st().film.DisplayTrace[6][3999], 0);
        // Undo restores both traces and erases the rectangle
        w().MuteYBox->UndoBtn->click();
        QVERIFY(!w().MuteYBox->isVisible() && !st().MuteYMode && unlocked());
        QCOMPARE(st().film.DisplayTrace, before);
        // No red pixel is left anywhere on the image.
        QCOMPARE(countColor(w().Image->image(), kRed, w().Image->rect()), 0);
        // OK without MUTE marks the film changed
        st().film.FilmUnchanged = true;
        w().mMute->trigger();
        // OK on a Mute Y box where MUTE was never pressed still clears FilmUnchanged.
        w().MuteYBox->OKBtn->click();
        QVERIFY(!st().film.FilmUnchanged);
    }

    void mutePolyClosesMutesAndShowsTheOldPolygon()
    {
        // Mute Poly locks the window with the scroll bar disabled too. Its show-polygon label is
        // grey while no closed polygon exists.
        w().mMutePoly->trigger();
        QVERIFY(w().MutePBox->isVisible() && st().PolyMode);
        QVERIFY(locked(true));
        QCOMPARE(w().MutePBox->MPolAfficheTxt->styleSheet(), QStringLiteral("color: rgb(128, 128, 128)"));
        const auto before = st().film.DisplayTrace;
        // a triangle over traces 2..6: corners at rows 100, 300, 100
        f_.clickFilm(1 * s() + 2, 100);
        f_.clickFilm(3 * s() + 2, 300);
        w().MutePBox->PolyCloseClick();   // two corners: nothing
        // ButtonHeld stays true and nothing is shown, because closing needs at least three
        // corners.
        QVERIFY(st().ButtonHeld && !st().PolyShown);
        f_.clickFilm(5 * s() + 2, 100);
        QCOMPARE(st().PolyPointCount, 3);
        // Closing ends drawing and shows the polygon, and the label turns black to say there is a
        // polygon to redisplay.
        w().MutePBox->PolyCloseClick();
        QVERIFY(st().PolyShown && !st().ButtonHeld);
        QCOMPARE(w().MutePBox->MPolAfficheTxt->styleSheet(), QStringLiteral("color: black"));
        QCOMPARE(st().PolyCrossings[3].CrossingCount, 3);   // the middle corner's column: two rows
        w().MutePBox->MutePolyClick();
        // Row 200 of trace 4 lies inside the triangle, whose edges run between rows 100 and 300,
        // so it is zeroed. Row 50, above the triangle, keeps its value.
        QCOMPARE(st().film.DisplayTrace[4][200], 0);
        QCOMPARE(st().film.DisplayTrace[4][50], before[4][50]);
        QVERIFY(st().film.FilmUnchanged);   // MUTE does not mark the film
        // The red pixel count of the whole outline. It is reused below to show that redisplay
        // draws the same polygon.
        const int outline = countColor(w().Image->image(), kRed, w().Image->rect());
        QVERIFY(outline > 100);
        // Undo: samples back, the polygon hidden but kept
        w().MutePBox->UndoBtnClick();
        QCOMPARE(st().film.DisplayTrace, before);
        QCOMPARE(countColor(w().Image->image(), kRed, w().Image->rect()), 0);
        w().mMutePoly->trigger();
        QCOMPARE(w().MutePBox->MPolAfficheTxt->styleSheet(), QStringLiteral("color: black"));
        // MPolAfficheClick toggles the kept polygon. The first click draws exactly as many red
        // pixels as before, and the second erases them all.
        w().MutePBox->MPolAfficheClick();
        QCOMPARE(countColor(w().Image->image(), kRed, w().Image->rect()), outline);
        w().MutePBox->MPolAfficheClick();
        QCOMPARE(countColor(w().Image->image(), kRed, w().Image->rect()), 0);
        // the hundredth corner replaces the 99th
        for (int i = 0; i < 100; ++i)
            f_.clickFilm((i % 3) * s() + 2, 10 + i);
        // The count stops at kMaxPolyPoints. The last click, i = 99 at row 10 + 99 = 109, ends up
        // in slot kMaxPolyPoints.
        QCOMPARE(st().PolyPointCount, kMaxPolyPoints);
        QCOMPARE(st().PolyPoint[kMaxPolyPoints].y(), 109);
        // hiding while drawing wipes the unfinished outline; OK marks the film changed
        st().film.FilmUnchanged = true;
        // OK while a polygon is still being drawn clears FilmUnchanged, leaves Mute Poly mode and
        // unlocks the window.
        w().MutePBox->OKBtnClick();
        QVERIFY(!st().film.FilmUnchanged && !st().PolyMode && unlocked());
    }

    void zoomWindowFollowsTheMouse()
    {
        w().Zoom->click();
        QVERIFY(w().ZoomBox->isVisible());
        // The zoom shows paint height divided by magnification lines. The default small window
        // gives 136 / 2 = 68, and the big one at magnification 4 gives 272 / 4 = 68.
        QCOMPARE(w().ZoomBox->ZPaint->size(), QSize(198, 136));
        QCOMPARE(st().ZoomLines, 68);
        // The mouse is over trace 3 at row 300, and the window title names the trace under the
        // mouse.
        send(w().Image, QEvent::MouseMove, 2 * s() + 3, 300);
        QCOMPARE(w().ZoomBox->windowTitle(), QStringLiteral("Zoom - 3"));
        // A full-width red line sits at row 68, the middle of the 136 rows, marking the mouse row.
        QVERIFY(countColor(w().ZoomBox->ZPaint->image(), kRed, QRect(0, 68, 198, 1)) == 198);
        w().Zoom->click();
        QVERIFY(!w().ZoomBox->isVisible());
        // the big window with magnification 4
        w().ZOption->setTailleBoxIndex(0);
        w().ZOption->Grosschx->setValue(4);
        w().Zoom->click();
        QCOMPARE(w().ZoomBox->ZPaint->size(), QSize(396, 272));
        QCOMPARE(st().ZoomSize, 4);
        QCOMPARE(st().ZoomLines, 68);
    }

    void checkPointingPlaysThePicks()
    {
        // Trace 2 gets a pick at 20 before the check-pointing box opens.
        st().Pick[2] = 20;
        TChkPoint* c = w().ChkPoint;
        // The hook replaces the fixture's modal run of dialogs. Showing the box and returning at
        // once lets the test press its buttons and call its timer slot itself.
        f_.dialogAction = [](QDialog& d) {
            d.show();   // shown, not run: the test drives it
            return int(QDialog::Accepted);
        };
        w().mCheckPointing->trigger();
        {
            QVERIFY(c->isVisible());
            // The player starts on trace 1 with a 500 ms timer. Play starts the timer and relabels
            // the button Stop.
            QCOMPARE(c->CheckTrace, 1);
            QCOMPARE(c->PlayBtn->text(), QStringLiteral("&Play"));
            QCOMPARE(c->CTimer->interval(), 500);
            c->PlayBtn->click();
            QVERIFY(c->CTimer->isActive());
            QCOMPARE(c->PlayBtn->text(), QStringLiteral("&Stop"));
            // One tick is called directly instead of waiting for the interval, and it moves to
            // trace 2.
            c->CTimerTimer();
            QCOMPARE(c->CheckTrace, 2);   // the first tick shows trace 2
            QCOMPARE(c->windowTitle(), QStringLiteral("Check Pointing - 2"));
            // A red line runs across all 317 columns at row 160 minus CheckWindowStart, so its row
            // follows where the shown window starts.
            QCOMPARE(countColor(c->CPaint->image(), kRed, QRect(0, 160 - c->CheckWindowStart, 317, 1)), 317);
            // The slider at 0 gives the shortest interval, 1 ms, and the speed label reads 100.
            c->SpeedBar->setValue(0);
            QCOMPARE(c->CTimer->interval(), 1);
            QCOMPARE(c->Speed->text(), QStringLiteral("100"));
            // Closing stops the timer, and the box is hidden once the dialog call returns.
            c->CloseBtn->click();
            QVERIFY(!c->CTimer->isActive());
        }
        QVERIFY(!c->isVisible());
    }

    void printsThroughThePrinterFactory()
    {
        QStringList files;
        // openPrinter is the factory the print item calls. Each call here makes a PDF QPrinter
        // that writes job1.pdf, job2.pdf and so on in the work folder and records the name, so
        // files counts the jobs that reached the printer.
        w().openPrinter = [&]() -> std::unique_ptr<QPagedPaintDevice> {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            files << f_.file(QStringLiteral("job%1.pdf").arg(files.size() + 1));
            p->setOutputFileName(files.last());
            return p;
        };
        // Cancel at the confirm question means the factory is never called.
        prompts().answers = {Answer::Cancel};
        w().mImpression->trigger();
        QVERIFY(files.isEmpty());
        QCOMPARE(prompts().asked.last(), msg("Confirm", "Print current Film ?"));
        prompts().answers = {Answer::Ok};
        w().mImpression->trigger();
        QCOMPARE(files.size(), 1);
        // A finished job is a real PDF file, and the window is enabled again afterwards.
        QVERIFY(readAll(files[0]).startsWith("%PDF-"));
        QVERIFY(w().isEnabled());
        // no printer
        w().openPrinter = [] { return std::unique_ptr<QPagedPaintDevice>(); };
        prompts().answers = {Answer::Ok};
        w().mImpression->trigger();
        QCOMPARE(prompts().asked.last(), msg("Error", "No printer is available"));
        // a printer that cannot start the document
        w().openPrinter = [&]() -> std::unique_ptr<QPagedPaintDevice> {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(f_.file(QStringLiteral("no/such/folder/job.pdf")));
            return p;
        };
        prompts().answers = {Answer::Ok};
        w().mImpression->trigger();
        QVERIFY(prompts().asked.last().startsWith(msg("Error", "The film could not be printed")));
        QVERIFY(w().isEnabled());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void automaticPickerAnswers()
    {
        // The automatic picker's item is hidden and disabled, so the slot is called directly.
        QVERIFY(!w().mPointageAuto->isVisible() && !w().mPointageAuto->isEnabled());
        st().Pick[1] = 77;
        // A copy of the image, used to show that Cancel changes nothing drawn.
        const QImage before = w().Image->image();
        prompts().answers = {Answer::Cancel};
        w().mPointageAutoClick();
        // The report begins with the count of identified events. After Cancel, trace 1's pick and
        // the image stay as they were.
        QVERIFY(prompts().asked.last().startsWith(msg("Information", "\tIdentified Evenements :\n\n139 by")));
        QCOMPARE(st().Pick[1], 77.0f);
        QCOMPARE(w().Image->image(), before);
        // After No, trace 1 holds 4.625, trace 19 gets no pick, and the film stays unchanged.
        // After Yes, trace 19 still has none and trace 1 keeps a nonzero pick.
        prompts().answers = {Answer::No};
        w().mPointageAutoClick();
        QCOMPARE(st().Pick[1], 4.625f);
        QCOMPARE(st().Pick[19], 0.0f);
        QVERIFY(st().film.FilmUnchanged);
        prompts().answers = {Answer::Yes};
        w().mPointageAutoClick();
        QCOMPARE(st().Pick[19], 0.0f);
        QVERIFY(st().Pick[1] != 0.0f);
    }

    void fourierWindowAnalysesTheSelection()
    {
        // The filter item is hidden and disabled, so its slot is called directly. The Fourier
        // window opens in Mute Y mode, so its time window is dragged like a Mute Y rectangle.
        QVERIFY(!w().mFiltre->isVisible() && !w().mFiltre->isEnabled());
        w().mFiltreClick();
        QVERIFY(w().Form1->isVisible() && st().MuteYMode);
        // "Select" before any selection: our message, plots unchanged
        const QImage empty = w().Form1->PaintBox1->image();
        // MuteYColumnX at -1 means no window has been drawn. Select then refuses with an error and
        // leaves the plot as it was.
        st().MuteYColumnX = -1;
        w().Form1->Button2->click();
        QVERIFY(prompts().asked.last().startsWith(msg("Error", "Select a time window")));
        QCOMPARE(w().Form1->PaintBox1->image(), empty);
        // 400 rows of trace 2 at 0.125 ms per sample: T = 50 ms, N = 200
        send(w().Image, QEvent::MouseMove, s() + 3, 100);
        send(w().Image, QEvent::MouseButtonPress, s() + 3, 100, Qt::LeftButton);
        send(w().Image, QEvent::MouseButtonRelease, s() + 3, 500, Qt::LeftButton);
        w().Form1->Button2->click();
        // The spectrum is taken from trace 2, the column under x = s() + 3, with N = 200 samples.
        QCOMPARE(w().Form1->lastSpectrum.trace, 2);
        QCOMPARE(w().Form1->lastSpectrum.N, 200);
        QCOMPARE(w().Form1->Label[7]->text(), QStringLiteral("4000"));
        QVERIFY(w().Form1->PaintBox1->image() != empty);
        // Button1 closes the window and leaves Mute Y mode.
        w().Form1->Button1->click();
        QVERIFY(!w().Form1->isVisible() && !st().MuteYMode);
    }

    void filterDialogChecksAndFilters()
    {
        TFiltre* d = w().Filtre;
        QVERIFY(!d->isVisible());
        // HCut disables Flt[1] and enables Flt[3]. LCut enables Flt[1] and disables Flt[4]. NCut
        // is pressed before all four fields are filled.
        d->HCut->click();
        QVERIFY(!d->Flt[1]->isEnabled() && d->Flt[3]->isEnabled());
        d->LCut->click();
        QVERIFY(d->Flt[1]->isEnabled() && !d->Flt[4]->isEnabled());
        d->NCut->click();
        d->WindowFlt->setText(QStringLiteral("501"));   // 4000 samples of 0.125 ms: 500 ms
        // OKBtnClick returns false on rejected input and shows the error, with 500 as the upper
        // limit of the window.
        QVERIFY(!d->OKBtnClick());
        QCOMPARE(prompts().asked.last(), msg("Error", "The window must be between 0 and 500"));
        d->WindowFlt->setText(QStringLiteral("25"));
        // Flt[1] = 10 above Flt[2] = 5 is rejected. The ascending values 1, 2, 30 and 40 below are
        // accepted.
        d->Flt[1]->setText(QStringLiteral("10"));
        d->Flt[2]->setText(QStringLiteral("5"));
        QVERIFY(!d->OKBtnClick());
        QCOMPARE(prompts().asked.last(), msg("Error", "Wrong Filter Value"));
        d->Flt[1]->setText(QStringLiteral("1"));
        d->Flt[2]->setText(QStringLiteral("2"));
        d->Flt[3]->setText(QStringLiteral("30"));
        d->Flt[4]->setText(QStringLiteral("40"));
        const auto before = st().film.DisplayTrace;
        const QImage shown = w().Image->image();
        // Filtering changes the display samples, but FilmUnchanged stays set and the shown image
        // is not redrawn.
        QVERIFY(d->OKBtnClick());
        QVERIFY(st().film.DisplayTrace != before);
        QVERIFY(st().film.FilmUnchanged);
        QCOMPARE(w().Image->image(), shown);   // not repainted
    }

    void killTraceAutoShowsTheKillWindowOnAStep()
    {
        // Two numbered copies of the film, so that stepping forward from 007 finds 008.
        for (const char* name : {"shot007.dat", "shot008.dat"})
            QVERIFY(QFile::copy(testdata(k102), f_.file(QString::fromLatin1(name))));
        // The settings file turns on Kill Traces Auto, and the load below reads it.
        QVERIFY(writeAll(f_.ini(), "[Options]\r\nKill_Traces_Auto=1\r\n"));
        f_.load(f_.file(QStringLiteral("shot007.dat")));
        // Trace 4 is selected before the step. After the step to shot008, the kill box is shown
        // with trace 3 selected and trace 4 not.
        st().TraceSelected[4] = true;
        w().FilmdClick();
        QVERIFY(w().windowTitle().endsWith(QStringLiteral("shot008.dat")));
        QVERIFY(w().KillBox->isVisible());
        QVERIFY(st().TraceSelected[3] && !st().TraceSelected[4]);
        // quitting by the close button while the kill window is shown
        prompts().answers = {Answer::Yes};
        w().close();
        // ended counts the fixture's end-of-program calls, so one close ends the program once.
        QCOMPARE(f_.ended, 1);
    }
};

// QTEST_MAIN supplies main with a QApplication. The moc include is needed because this Q_OBJECT
// class is declared in the .cpp.
QTEST_MAIN(TstVoltrinTools)
#include "tst_voltrin_tools.moc"
