// The main window driven offscreen: loading films, picking with the mouse,
// range and display controls, pick files, film series with the automatic
// options, the settings file, quitting and help.

#include "common/ProgramStarter.h"
#include "voltrin/film/FilmSamples.h"
#include "voltrin/film/PickFile.h"
#include "voltrin/film/tests/Seg2Builder.h"
#include "voltrin/window/Dialogs.h"
#include "voltrin/window/ZoomCheck.h"
#include "voltrin/window/tests/VoltrinWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace voltrin;
using suite::Answer;

using voltrin_test::countColor;
using voltrin_test::k102;
using voltrin_test::k10690;
using voltrin_test::msg;
using voltrin_test::readAll;
using voltrin_test::send;
using voltrin_test::testdata;

namespace {
// Opaque blue in Qt's ARGB QRgb layout. The pick marks are found by counting pixels of exactly
// this value.
constexpr QRgb kBlue = 0xFF0000FF;
} // namespace

// Each slot starts with a new window and no film, and loads whatever it needs.
class TstVoltrinWindow : public QObject {
    Q_OBJECT

    voltrin_test::WindowFixture f_;
    // References into the fixture let the slots read and set the end counter, the dialog hook and
    // the work folder directly. They are declared after f_, so f_ is built before they bind to it.
    int& ended_ = f_.ended;
    std::function<int(QDialog&)>& dialogAction_ = f_.dialogAction;

    TPointeur& w() { return *f_.w; }
    PickingState& st() { return f_.st(); }
    suite::ScriptedPrompts& prompts() { return *f_.prompts; }
    QString work(const QString& name) const { return f_.file(name); }
    QString ini() const { return f_.ini(); }
    std::unique_ptr<QTemporaryDir>& work_ = f_.work;
    // QVERIFY returns from the enclosing function, so a failed write leaves only this helper. The
    // calling slot goes on, and the failure is still recorded.
    void writeIni(const QByteArray& text) { QVERIFY(voltrin_test::writeAll(ini(), text)); }
    void load(const QString& path) { f_.load(path); }
    void clickFilm(int x, int y) { f_.clickFilm(x, y); }

private slots:
    void init() { f_.setUp(); }

    // Clears the program folder that the help test sets, so later slots use the default.
    void cleanup()
    {
        f_.tearDown();
        suite::setProgramFolder(QString());
    }

    void startsWithoutAFilm()
    {
        QCOMPARE(w().windowTitle(), QStringLiteral("Voltrin 1.1"));
        QVERIFY(!w().Grptrace->isEnabled());
        QVERIFY(!w().Grpoutil->isEnabled());
        QVERIFY(!w().ScrollImg->isEnabled());
        QVERIFY(!w().mSauver->isEnabled());
        QVERIFY(!w().MOptions->menuAction()->isEnabled());
        QVERIFY(w().mCharger->isEnabled());
        QVERIFY(!w().mPointageAuto->isVisible() && !w().mPointageAuto->isEnabled());
        QVERIFY(!w().mFiltre->isVisible() && !w().mFiltre->isEnabled());
        QCOMPARE(w().Intervedit->text(), QStringLiteral("12"));
        // F3 is the load shortcut. Ctrl+F2 below reaches a disabled item and records no prompt.
        QCOMPARE(w().mCharger->shortcut(), QKeySequence(Qt::Key_F3));
        // the items of the closed menus do not answer their shortcuts
        QVERIFY(!w().mSauveFBP->isEnabled() && !w().mZoom->isEnabled() && !w().mKillTrace->isEnabled());
        QTest::keyClick(&w(), Qt::Key_F2, Qt::ControlModifier);
        QCOMPARE(prompts().asked, QStringList());
        // a press with no film does nothing
        send(w().Image, QEvent::MouseButtonPress, 10, 10, Qt::LeftButton);
        QCOMPARE(st().Pick[1], 0.0f);
    }

    void loadsARealFilm()
    {
        const QString path = testdata(k102);
        load(path);
        // The only prompt recorded is the open-file request.
        QCOMPARE(prompts().asked, QStringList{QStringLiteral("open|Open File|")});
        QCOMPARE(w().windowTitle(), QStringLiteral("Voltrin 1.1 - ") + path);
        QVERIFY(w().imageReady());
        QCOMPARE(st().film.TraceCount, 24);
        QCOMPARE(st().TracesInView, 24);
        QCOMPARE(w().Intervedit->text(), QStringLiteral("24"));
        QCOMPARE(w().FilmNo->text(), QStringLiteral("102"));
        QVERIFY(w().Filmd->isEnabled());
        QVERIFY(w().Grptrace->isEnabled() && w().mSauver->isEnabled());
        QVERIFY(w().MOptions->menuAction()->isEnabled());
        QVERIFY(w().mKillTrace->isEnabled() && w().mImpression->isEnabled());
        // The image is one column of TraceSpacing pixels per trace plus one pixel, and the
        // selection strip has the same width.
        QCOMPARE(w().Image->width(), st().TraceSpacing * 24 + 1);
        QCOMPARE(w().TrSelect->width(), w().Image->width());
        QVERIFY(w().Image->height() <= 4000);
        QCOMPARE(w().GainEdit->value(), 10);   // the settings file's default
        // something is drawn
        QVERIFY(countColor(w().Image->image(), 0xFF000000, w().Image->rect()) > 1000);

        // The hook accepts only the information box and rejects any other dialog.
        dialogAction_ = [&](QDialog& d) {
            auto* box = qobject_cast<TInfoBox*>(&d);
            return box ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        w().mInformations->trigger();
        // The film holds 28 header strings, and the box text must include the sample interval.
        QCOMPARE(st().film.Info.size(), 28);
        QVERIFY(w().InfoBox->Info->toPlainText().contains(QStringLiteral("SAMPLE_INTERVAL 0.000125")));
    }

    void picksFollowTheReadOut()
    {
        load(testdata(k10690));   // 0.25 ms
        w().mAfficher1->trigger();
        // One sample per pixel row, so a row's time is (FirstSample + row) * 0.25 ms.
        QCOMPARE(st().SampleStep, 1);
        const int s = st().TraceSpacing;
        const int x = 3 * s + 2;   // trace 4
        // a press before any move: the read-out names no trace
        send(w().Image, QEvent::MouseButtonPress, x, 8, Qt::LeftButton);
        // The press leaves Pick[4] at zero.
        QCOMPARE(st().Pick[4], 0.0f);

        // Row 8 reads 8 * 0.25 = 2.0 ms on trace 4. The cursor mark snaps to the column's left
        // edge, 3 * s.
        send(w().Image, QEvent::MouseMove, x, 8);
        QCOMPARE(w().AffTemps->text(), QStringLiteral("2.0"));
        QCOMPARE(w().AffTrace->text(), QStringLiteral("4"));
        QCOMPARE(st().CursorMarkX, 3 * s);
        send(w().Image, QEvent::MouseButtonPress, x, 8, Qt::LeftButton);
        // The press stores the time shown in the read-out.
        QCOMPARE(st().Pick[4], 2.0f);
        send(w().Image, QEvent::MouseMove, x, 20);   // the cursor mark leaves the pick mark
        // The whole of trace 4's column, used below to count every blue pixel in it.
        const QRect column(3 * s, 0, s, w().Image->height());
        // After the cursor mark moves away, the pick mark at row 8 still covers at least s - 3 of
        // the column's pixels.
        QVERIFY(countColor(w().Image->image(), kBlue, QRect(3 * s, 8, s, 1)) >= s - 3);  // less the wiggle
        // a second click on the same trace leaves one pick and one mark
        clickFilm(x, 40);
        QCOMPARE(st().Pick[4], 10.0f);
        send(w().Image, QEvent::MouseMove, x, 60);
        QCOMPARE(countColor(w().Image->image(), kBlue, QRect(3 * s, 8, s, 1)), 0);
        QVERIFY(countColor(w().Image->image(), kBlue, QRect(3 * s, 40, s, 1)) >= s - 3);
        QVERIFY(countColor(w().Image->image(), kBlue, column) <= s);
        // a repaint draws the pick again from Pick
        w().ImagePaint();
        QVERIFY(countColor(w().Image->image(), kBlue, QRect(3 * s, 40, s, 1)) >= s - 3);

        // after a scroll to FirstSample 100, row 8 reads 27.0 ms
        st().FirstSample = 100;
        w().ImagePaint();
        // With FirstSample at 100, row 8 is sample 108, and 108 * 0.25 = 27.0 ms.
        clickFilm(x, 8);
        QCOMPARE(st().Pick[4], 27.0f);

        // the last pixel column changes nothing
        const QString before = w().AffTemps->text();
        // A move on the last pixel column leaves the time read-out as it was.
        send(w().Image, QEvent::MouseMove, w().Image->width() - 1, 99);
        QCOMPARE(w().AffTemps->text(), before);
        // selection mode: presses do nothing
        st().TraceSelectMode = true;
        send(w().Image, QEvent::MouseButtonPress, x, 60, Qt::LeftButton);
        // In selection mode the pick stays at 27.0.
        QCOMPARE(st().Pick[4], 27.0f);
    }

    void rangeEntriesAndResizes()
    {
        load(testdata(k102));
        prompts().asked.clear();
        // "ab" is not a number, so the range error is shown and the field goes back to 24.
        w().Intervedit->setText(QStringLiteral("ab"));
        QTest::keyClick(w().Intervedit, Qt::Key_Return);
        QCOMPARE(prompts().asked, QStringList{msg("Error", "The Range must be between 1 and 999")});
        QCOMPARE(w().Intervedit->text(), QStringLiteral("24"));
        // 30 is more than the film's 24 traces. The range stays 24 and the field shows 24 again.
        w().Intervedit->setText(QStringLiteral("30"));
        QTest::keyClick(w().Intervedit, Qt::Key_Return);
        QCOMPARE(st().TracesInView, 24);
        QCOMPARE(w().Intervedit->text(), QStringLiteral("24"));
        w().Intervedit->setText(QStringLiteral("6"));
        // A range of 6 traces makes the image 6 columns wide, with no extra pixel.
        QTest::keyClick(w().Intervedit, Qt::Key_Return);
        QCOMPARE(st().TracesInView, 6);
        const int spacing = st().TraceSpacing;
        QCOMPARE(w().Image->width(), spacing * 6);
        // The next-group button moves the first trace from 1 to 7, one range of 6 further on.
        w().TracedClick();
        QCOMPARE(st().FirstTrace, 7);
        // Shrinking the window narrows the trace spacing. QTRY_VERIFY waits for the resize events
        // to be handled, and afterwards the image and strip keep a width of spacing times 6.
        w().resize(900, 700);
        QTRY_VERIFY(st().TraceSpacing < spacing);
        QCOMPARE(w().Image->width(), st().TraceSpacing * 6);
        QCOMPARE(w().TrSelect->width(), w().Image->width());
    }

    void displayModesAndScroll()
    {
        load(testdata(k102));
        w().mFitInWindowClick();
        QVERIFY(w().mFitInWindow->isChecked() && !w().mAfficher2->isChecked());
        QVERIFY(!w().ScrollImg->isEnabled());
        // Fit in window maps the last sample index, 3999, onto the image height.
        QCOMPARE(st().VerticalScale, 3999.0 / w().Image->height());
        const double scale = st().VerticalScale;
        w().mFitInWindowClick();   // already checked: nothing
        QCOMPARE(st().VerticalScale, scale);
        w().mAfficher1Click();
        QVERIFY(w().ScrollImg->isEnabled());
        QCOMPARE(st().FirstSample, 0);
        // Display mode 1 is one sample per row at the film's 0.125 ms per sample, and the scroll
        // bar is enabled again.
        QCOMPARE(st().MsPerPixel, 0.125);
        // A scroll value of 100 puts the last sample on the bottom row: FirstSample = 3999 -
        // height.
        w().ScrollImg->setValue(100);
        QCOMPARE(st().FirstSample, 3999 - w().Image->height());
        // Each Trace rescales every trace to 10000
        w().mNormalise1Click();
        QVERIFY(w().mNormalise1->isChecked() && !w().mNormalise2->isChecked());
        // The loop reads DisplayTrace[1] to DisplayTrace[24], because traces are numbered from 1.
        for (int t = 1; t <= 24; ++t) {
            int m = 0;
            for (qint16 v : st().film.DisplayTrace[t])
                m = std::max(m, std::abs(int(v)));
            QCOMPARE(m, 10000);
        }
    }

    void modalBoxesComeInFrontOfTheZoomWindow()
    {
        load(testdata(k102));
        w().Zoom->click();
        QVERIFY(w().ZoomBox->isVisible());
        QVERIFY(w().ZoomBox->windowFlags() & Qt::WindowStaysOnTopHint);
        // a modal box (the zoom options, the quit question, any message) hides
        // the window that stays on top; it comes back when the box closes
        QDialog box(&w());
        // An application-modal box. QTRY_VERIFY waits, because the zoom window hides and returns
        // only once the events are handled.
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QTRY_VERIFY(!w().ZoomBox->isVisible());
        box.close();
        QTRY_VERIFY(w().ZoomBox->isVisible());
        // not when the zoom was turned off meanwhile
        box.show();
        QTRY_VERIFY(!w().ZoomBox->isVisible());
        w().Zoom->setChecked(false);
        box.close();
        // qWait lets pending events run before checking that the zoom window stayed hidden.
        QTest::qWait(50);
        QVERIFY(!w().ZoomBox->isVisible());

        // confirmed options act on the shown zoom window at once
        w().Zoom->click();
        QVERIFY(w().ZoomBox->isVisible());
        // The hook picks the big size and accepts. The shown zoom window resizes at once to 396 by
        // 272, with 272 / 2 lines at the default magnification.
        dialogAction_ = [](QDialog& d) {
            qobject_cast<TZOption*>(&d)->setTailleBoxIndex(0);
            return int(QDialog::Accepted);
        };
        w().mZoomClick();
        QCOMPARE(w().ZoomBox->size(), QSize(396, 272));
        QCOMPARE(st().ZoomLines, 272 / 2);
    }

    void quitAsksOnce()
    {
        // the real end: leaving the event loop closes the windows once more
        w().endProgram = [] { QCoreApplication::quit(); };
        prompts().answers = {Answer::Yes, Answer::No};
        // Quit is triggered once exec starts running the loop.
        QTimer::singleShot(0, &w(), [this] { w().mQuitter->trigger(); });
        QTimer guard;   // a refused close would keep the loop running
        guard.setSingleShot(true);
        // If the loop keeps running after 5 s, exit(1) makes exec return 1, so the test fails
        // instead of hanging.
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(prompts().asked, QStringList{msg("Confirm", "Are you sure you want to quit ?")});
        QVERIFY(!w().isVisible());
        // The window is gone and quitting has written the settings file.
        QVERIFY(QFile::exists(ini()));
    }

    void zoomOptionsOkAndCancel()
    {
        dialogAction_ = [](QDialog& d) {
            auto* z = qobject_cast<TZOption*>(&d);
            z->Grosschx->setValue(5);
            z->setTailleBoxIndex(0);
            return int(QDialog::Accepted);
        };
        // Accepted: magnification 5 and the big size take effect, giving ZoomLines = 272 / 5 = 54
        // in integer division.
        w().mZoomClick();
        QCOMPARE(st().ZoomSize, 5);
        QCOMPARE(st().ZoomLines, 272 / 5);
        dialogAction_ = [](QDialog& d) {
            auto* z = qobject_cast<TZOption*>(&d);
            z->Grosschx->setValue(9);
            z->setTailleBoxIndex(1);
            z->ZAxe->setChecked(false);
            return int(QDialog::Rejected);
        };
        // Rejected: nothing is stored, and the dialog's controls go back to 5, size index 0 and
        // the vertical axis ticked.
        w().mZoomClick();
        QCOMPARE(st().ZoomSize, 5);
        QCOMPARE(w().ZOption->Grosschx->value(), 5);
        QCOMPARE(w().ZOption->TailleBoxIndex(), 0);
        QVERIFY(w().ZOption->ZAxe->isChecked());
    }

    void settingsComeBackAtEveryLoadAndAreWrittenAtQuit()
    {
        // The settings file uses CRLF lines. Display=5 is expected to show as fit in window, with
        // gain 30 and zoom magnification 4.
        writeIni("[Options]\r\nDisplay=5\r\nZoom_Size=4\r\n[Tools]\r\nGain=30\r\nPolarity=2\r\n");
        load(testdata(k102));
        QVERIFY(w().mFitInWindow->isChecked());
        QCOMPARE(w().GainEdit->value(), 30);
        QCOMPARE(w().ZOption->Grosschx->value(), 4);
        w().GainEdit->setValue(50);
        // Every load reads the file again, so the gain set to 50 goes back to 30.
        load(testdata(k102));
        QCOMPARE(w().GainEdit->value(), 30);
        // not while a selection box is shown
        st().TraceSelectMode = true;
        w().GainEdit->setValue(50);
        load(testdata(k102));
        // While selection mode is on, the load skips the settings and the gain stays 50.
        QCOMPARE(w().GainEdit->value(), 50);
        st().TraceSelectMode = false;

        // Switching to mode 1 and then quitting with Yes writes Display=1 and Gain=50. The checks
        // below keep the keys in their fixed order.
        w().mAfficher1Click();
        prompts().answers = {Answer::Yes};
        QVERIFY(w().mQuitterClick());
        QCOMPARE(ended_, 1);
        const QByteArray text = readAll(ini());
        QVERIFY(text.contains("Display=1\r\n"));
        QVERIFY(text.contains("Gain=50\r\n"));
        QVERIFY(text.indexOf("Zoom_Size=") < text.indexOf("Zoom_Vertical_Axe="));
        QVERIFY(text.indexOf("Film_Ratio=") < text.indexOf("Save_FBP_Auto="));
    }

    void quitNeedsYes()
    {
        prompts().answers = {Answer::No};
        // No returns false, does not end the program and writes no settings file.
        QVERIFY(!w().mQuitterClick());
        QCOMPARE(prompts().asked, QStringList{msg("Confirm", "Are you sure you want to quit ?")});
        QCOMPARE(ended_, 0);
        QVERIFY(!QFile::exists(ini()));
        prompts().answers = {Answer::No};
        // Closing the window with No keeps it open.
        w().close();
        QVERIFY(w().isVisible());
        QCOMPARE(ended_, 0);
        // Save FBP Auto before any film: no pick file
        w().mSauveFBPAutoClick();
        // The red label shows the option is on.
        QCOMPARE(w().AFBPTxt->styleSheet(), QStringLiteral("color: red"));
        prompts().answers = {Answer::Yes};
        // Yes on close ends the program once and stores Save_FBP_Auto=1. The settings file exists,
        // yet the work folder holds no file, so the settings file lies elsewhere and no pick file
        // was written.
        w().close();
        QCOMPARE(ended_, 1);
        QVERIFY(readAll(ini()).contains("Save_FBP_Auto=1"));
        QCOMPARE(QDir(work_->path()).entryList(QDir::Files).size(), 0);
    }

    void pickFilesCarryTheDelay()
    {
        // A 3-trace, 50-sample SEG-2 film whose traces carry a 1 ms interval and a DELAY of 5.
        voltrin_test::Seg2Builder b;
        b.traces = 3;
        b.samples = 50;
        b.traceStrings = {QStringLiteral("SAMPLE_INTERVAL 0.001"), QStringLiteral("DELAY 5")};
        const QString film = work(QStringLiteral("d.dat"));
        QVERIFY(b.write(film));
        load(film);
        QCOMPARE(w().Filmd->isEnabled(), false);   // no number in "d"
        prompts().files.push_back(work(QStringLiteral("d.fbp")));
        prompts().asked.clear();
        w().mSauveFBPClick();
        QCOMPARE(prompts().asked, QStringList{QStringLiteral("save|Save FBP|") + work(QStringLiteral("d.fbp"))});
        // Unpicked traces are saved as minus the delay, -5.0, one CRLF line per trace.
        QCOMPARE(readAll(work(QStringLiteral("d.fbp"))), QByteArray("-5.0\r\n-5.0\r\n-5.0\r\n"));
        st().Pick[2] = 7;
        prompts().files.push_back(work(QStringLiteral("d.fbp")));
        // Pick file values are shifted by the delay when read: -5.0 + 5 = 0, so trace 2's pick of
        // 7 becomes 0.
        w().mChargerFBPClick();
        QCOMPARE(st().Pick[2], 0.0f);
        // a film with a pick file beside it gets its picks at loading
        QVERIFY(voltrin_test::writeAll(work(QStringLiteral("d.fbp")), "1\r\n2.5\r\n"));
        prompts().asked.clear();
        load(film);
        // Loading the film reads d.fbp beside it, giving trace 2 the value 2.5 + 5 = 7.5. Trace 3
        // has no line and stays 0, and a message reports picks for 2 of the 3 traces.
        QCOMPARE(st().Pick[2], 7.5f);
        QCOMPARE(st().Pick[3], 0.0f);
        QVERIFY(prompts().messages().join(' ').contains(QStringLiteral("holds picks for 2 of the 3 traces")));
    }

    void filmSeriesWithTheAutomaticOptions()
    {
        for (const char* name : {"shot007.dat", "shot008.dat"})
            QVERIFY(QFile::copy(testdata(k102), work(QString::fromLatin1(name))));
        // the options as the settings file holds them (every load reads it again)
        writeIni("[Options]\r\nSave_FBP_Auto=1\r\nSave_Film_Auto=1\r\nKill_Traces_Auto=1\r\n");
        load(work(QStringLiteral("shot007.dat")));
        // The film number 7 comes from the name, and its three digits are kept so the field reads
        // "007".
        QCOMPARE(st().FilmNumber, 7);
        QCOMPARE(st().FilmNumberDigits, 3);
        QCOMPARE(w().FilmNo->text(), QStringLiteral("007"));
        QVERIFY(w().mSauveFBPAuto->isChecked() && w().mSauveFilmAuto->isChecked());
        QCOMPARE(w().AKillTxt->styleSheet(), QStringLiteral("color: red"));
        // Edits made before the step: trace 3 selected, trace 1 picked at 12.5 ms, trace 2 zeroed,
        // and the film marked changed.
        st().TraceSelected[3] = true;
        st().Pick[1] = 12.5f;
        for (int j = 0; j < st().film.SampleCount; ++j)
            zeroDisplaySample(st().film, 2, j);
        st().film.FilmUnchanged = false;

        // the previous film does not exist: nothing happens
        w().FilmgClick();
        QVERIFY(w().windowTitle().endsWith(QStringLiteral("shot007.dat")));

        prompts().asked.clear();
        // The step forward asks nothing. The automatic saves write shot007.fbp starting with 12.5
        // and 0.0 and write the edited shot007.dat back, and shot008 loads with no picks and trace
        // 2 selected instead of 3.
        w().FilmdClick();
        QCOMPARE(prompts().asked, QStringList());
        QVERIFY(w().windowTitle().endsWith(QStringLiteral("shot008.dat")));
        QCOMPARE(w().FilmNo->text(), QStringLiteral("008"));
        QCOMPARE(st().FilmNumber, 8);
        QVERIFY(readAll(work(QStringLiteral("shot007.fbp"))).startsWith("12.5\r\n0.0\r\n"));
        QVERIFY(readAll(work(QStringLiteral("shot007.dat"))) != readAll(testdata(k102)));
        QCOMPARE(st().Pick[1], 0.0f);   // shot008 has no pick file
        QVERIFY(st().TraceSelected[2] && !st().TraceSelected[3]);
        // the unedited film is not written back; its picks are
        w().FilmgClick();
        QVERIFY(w().windowTitle().endsWith(QStringLiteral("shot007.dat")));
        QCOMPARE(readAll(work(QStringLiteral("shot008.dat"))), readAll(testdata(k102)));
        QVERIFY(QFile::exists(work(QStringLiteral("shot008.fbp"))));
        // Stepping back reloads shot007's saved pick of 12.5, and trace 3 is selected again.
        QCOMPARE(st().Pick[1], 12.5f);
        QVERIFY(st().TraceSelected[3]);

        // a failed automatic save stops the step
        QVERIFY(QDir().mkdir(work(QStringLiteral("shot007.fbp.dir"))));
        QFile::remove(work(QStringLiteral("shot007.fbp")));
        QVERIFY(QDir().rename(work(QStringLiteral("shot007.fbp.dir")), work(QStringLiteral("shot007.fbp"))));
        w().FilmdClick();
        QVERIFY(w().windowTitle().endsWith(QStringLiteral("shot007.dat")));
        QCOMPARE(prompts().icons.back(), suite::Icon::Critical);
    }

    // " Save FBP Auto" ticked from its menu on the first film of a series:
    // every load reads the settings file again, yet the option stays on and
    // each film's picks are saved on the step, even when the settings file
    // cannot be written (then a warning says so once).
    void saveFbpAutoHoldsThroughASeries_data()
    {
        // One run has a writable settings file. The other puts a folder at the settings path so
        // the file cannot be written.
        QTest::addColumn<bool>("writable");
        QTest::newRow("settings file writable") << true;
        QTest::newRow("settings file not writable") << false;
    }

    void saveFbpAutoHoldsThroughASeries()
    {
        QFETCH(bool, writable);
        for (const char* name : {"101.dat", "102.dat", "103.dat"})
            QVERIFY(QFile::copy(testdata(k102), work(QString::fromLatin1(name))));
        if (!writable)
            QVERIFY(QDir().mkdir(ini()));   // a folder where the file should be
        load(work(QStringLiteral("101.dat")));
        QVERIFY(!w().mSauveFBPAuto->isChecked());
        prompts().asked.clear();
        // Ticking the item writes a new file holding only this key, or shows one warning naming
        // the settings path.
        w().mSauveFBPAuto->trigger();
        QVERIFY(w().mSauveFBPAuto->isChecked());
        if (writable) {
            QCOMPARE(prompts().asked, QStringList());
            QCOMPARE(readAll(ini()), QByteArray("[Options]\r\nSave_FBP_Auto=1\r\n"));
        } else {
            QCOMPARE(prompts().asked.size(), 1);
            QVERIFY2(prompts().asked[0].startsWith(
                         msg("Warning", "\"Save FBP Auto\" stays on until you quit, but it could not be stored:\n")
                         + ini()),
                     qPrintable(prompts().asked[0]));
            QCOMPARE(prompts().icons.back(), suite::Icon::Warning);
        }

        const int s = st().TraceSpacing;
        QStringList picked[2];
        // Two steps: trace 2 picked at row 30 on 101.dat, then trace 5 at row 50 on 102.dat. Each
        // film's expected pick file lines are taken just before its step.
        for (int i = 0; i < 2; ++i) {
            const int trace = 2 + 3 * i;
            clickFilm((trace - 1) * s + 2, 30 + 20 * i);
            QVERIFY(st().Pick[trace] > 0);
            picked[i] = pickFileLines(st());
            prompts().asked.clear();
            w().FilmdClick();
            QCOMPARE(prompts().asked, QStringList());
            QCOMPARE(st().Pick[trace], 0.0f);   // the next film has no picks yet
        }
        QVERIFY(w().windowTitle().endsWith(QStringLiteral("103.dat")));
        QVERIFY(w().mSauveFBPAuto->isChecked());
        QCOMPARE(w().AFBPTxt->styleSheet(), QStringLiteral("color: red"));
        // Each pick file holds those lines joined by CRLF with a final CRLF. 103.dat was never
        // left, so it has no pick file.
        QCOMPARE(readAll(work(QStringLiteral("101.fbp"))), (picked[0].join("\r\n") + "\r\n").toLatin1());
        QCOMPARE(readAll(work(QStringLiteral("102.fbp"))), (picked[1].join("\r\n") + "\r\n").toLatin1());
        QVERIFY(picked[0] != picked[1]);
        QVERIFY(!QFile::exists(work(QStringLiteral("103.fbp"))));
    }

    // The other two options, toggled from their items, hold after a load and
    // are stored at once: as the only key of a new settings file, or in place
    // in a file holding other settings, which still come back at every load.
    void automaticOptionsHoldAfterALoad_data()
    {
        // item and label are the object names of the menu action and its status label. before is
        // the file written before loading; ticked is the whole file expected after ticking.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QByteArray>("before");   // the settings file; empty: none
        QTest::addColumn<QByteArray>("ticked");   // the settings file once ticked
        QTest::newRow("Kill Trace Auto, no settings file")
            << "mKillTraceAuto" << "AKillTxt" << QByteArray() << QByteArray("[Options]\r\nKill_Traces_Auto=1\r\n");
        QTest::newRow("Save Film Auto, settings file with other keys")
            << "mSauveFilmAuto" << "AFilmTxt"
            << QByteArray("; mine\r\n[Tools]\r\nGain=30\r\n[Options]\r\nSave_Film_Auto=0\r\nZoom_Size=4\r\n")
            << QByteArray("; mine\r\n[Tools]\r\nGain=30\r\n[Options]\r\nSave_Film_Auto=1\r\nZoom_Size=4\r\n");
    }

    void automaticOptionsHoldAfterALoad()
    {
        QFETCH(QString, item);
        QFETCH(QString, label);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, ticked);
        // An empty before means no settings file exists at the start.
        if (!before.isEmpty())
            writeIni(before);
        load(testdata(k102));
        auto* action = w().findChild<QAction*>(item);
        auto* text = w().findChild<QLabel*>(label);
        QVERIFY(action && text);
        QVERIFY(!action->isChecked());
        const int gain = w().GainEdit->value();

        // Ticking rewrites the file at once. After a reload, the option stays on, its label turns
        // red, and the gain changed by 5 is read back from the file.
        action->trigger();
        QCOMPARE(readAll(ini()), ticked);
        w().GainEdit->setValue(gain + 5);
        load(testdata(k102));
        QVERIFY(action->isChecked());
        QCOMPARE(text->styleSheet(), QStringLiteral("color: red"));
        QCOMPARE(w().GainEdit->value(), gain);   // a setting not toggled is read again

        // Unticking writes the same file with Auto=0. After a reload, the option is off, the label
        // is grey and no message was shown.
        action->trigger();
        QCOMPARE(readAll(ini()), QByteArray(ticked).replace("Auto=1", "Auto=0"));
        load(testdata(k102));
        QVERIFY(!action->isChecked());
        QCOMPARE(text->styleSheet(), QStringLiteral("color: gray"));
        QCOMPARE(prompts().messages(), QStringList());
    }

    void aFailedLoadLeavesNoFilm()
    {
        load(testdata(k102));
        const QString bad = work(QStringLiteral("bad012.dat"));
        QVERIFY(voltrin_test::writeAll(bad, "not a film at all"));
        prompts().asked.clear();
        load(bad);
        // A non-SEG-2 file gives this error and leaves no film, with saving disabled. FilmPath and
        // the number 12 taken from "bad012" are still set.
        QCOMPARE(prompts().asked.last(), msg("Error", "This is not a SEG-2 File"));
        QVERIFY(!w().imageReady());
        QVERIFY(!st().film.loaded());
        QVERIFY(!w().mSauver->isEnabled());
        QCOMPARE(st().FilmPath, bad);
        QCOMPARE(st().FilmNumber, 12);
        // nothing names the film shown before
        QCOMPARE(w().windowTitle(), QStringLiteral("Voltrin 1.1"));
        QCOMPARE(w().FilmNo->text(), QString());
        // Moving and pressing on the image draws nothing: it holds no black pixel.
        send(w().Image, QEvent::MouseMove, 30, 30);
        send(w().Image, QEvent::MouseButtonPress, 30, 30, Qt::LeftButton);
        QCOMPARE(countColor(w().Image->image(), 0xFF000000, w().Image->rect()), 0);
        // automatic saves are skipped; quitting still works
        w().mSauveFBPAutoClick();
        prompts().answers = {Answer::Yes};
        QVERIFY(w().mQuitterClick());
        QVERIFY(!QFile::exists(work(QStringLiteral("bad012.fbp"))));
    }

    void saveFilmAsksBeforeReplacing()
    {
        const QString film = work(QStringLiteral("x.dat"));
        QVERIFY(QFile::copy(testdata(k102), film));
        load(film);
        // unchanged: nothing written, the user is told
        prompts().files.push_back(work(QStringLiteral("y.dat")));
        prompts().asked.clear();
        // An unchanged film is not written, and an information message says so.
        w().mSauverClick();
        QVERIFY(!QFile::exists(work(QStringLiteral("y.dat"))));
        QCOMPARE(prompts().asked.last(), msg("Information", "The film is unchanged: nothing was written."));
        // Zeroing trace 1 and marking the film changed lets the save write y.dat.
        for (int j = 0; j < st().film.SampleCount; ++j)
            zeroDisplaySample(st().film, 1, j);
        st().film.FilmUnchanged = false;
        prompts().files.push_back(work(QStringLiteral("y.dat")));
        w().mSauverClick();
        QVERIFY(QFile::exists(work(QStringLiteral("y.dat"))));
        // an existing target: No keeps it
        const QByteArray y = readAll(work(QStringLiteral("y.dat")));
        // Choosing an existing file, here the loaded film itself, asks before replacing it. No
        // leaves both files untouched.
        prompts().files.push_back(film);
        prompts().answers = {Answer::No};
        w().mSauverClick();
        QCOMPARE(readAll(film), readAll(testdata(k102)));
        QCOMPARE(prompts().asked.last(), msg("Save File", "x.dat already exists.\nDo you want to replace it?"));
        QCOMPARE(readAll(work(QStringLiteral("y.dat"))), y);
    }

    void helpOpensThePageBesideTheProgram()
    {
        QTemporaryDir prog;
        // The program folder becomes an empty temporary folder. The recording launcher keeps every
        // URL opened while use is in scope.
        suite::setProgramFolder(prog.path());
        suite::RecordingLauncher rec;
        suite::ScopedLauncher use(rec);
        w().mAideClick();
        // With no page there, the error gives the full expected path.
        QCOMPARE(prompts().asked.last(),
                 msg("Error", QStringLiteral("The help file %1/help/voltrin.html is missing.").arg(prog.path())));
        QVERIFY(QDir(prog.path()).mkdir(QStringLiteral("help")));
        QVERIFY(voltrin_test::writeAll(prog.filePath(QStringLiteral("help/voltrin.html")), "<html></html>"));
        w().mAideClick();
        // Once the page exists, exactly one URL is opened, a local-file URL to that page.
        QCOMPARE(rec.urls.size(), std::size_t(1));
        QCOMPARE(rec.urls[0].toLocalFile(), prog.filePath(QStringLiteral("help/voltrin.html")));
    }

    void stripHighlightsTheTraceUnderTheMouse()
    {
        load(testdata(k102));
        const int s = st().TraceSpacing;
        // Hovering over trace 5 names it in the read-out and paints its strip cell cyan.
        send(w().TrSelect, QEvent::MouseMove, 4 * s + 3, 5);
        QCOMPARE(w().AffTrace->text(), QStringLiteral("5"));
        QCOMPARE(w().TrSelect->image().pixel(4 * s + 4, 12), qRgb(0, 255, 255));
        // strip clicks select only while a selection box is shown
        send(w().TrSelect, QEvent::MouseButtonPress, 4 * s + 3, 5, Qt::LeftButton);
        send(w().TrSelect, QEvent::MouseButtonRelease, 4 * s + 3, 5, Qt::LeftButton);
        QVERIFY(!st().TraceSelected[5]);
        // Once selection mode is on, the same click selects trace 5 and paints it red.
        st().TraceSelectMode = true;
        send(w().TrSelect, QEvent::MouseButtonPress, 4 * s + 3, 5, Qt::LeftButton);
        send(w().TrSelect, QEvent::MouseButtonRelease, 4 * s + 3, 5, Qt::LeftButton);
        QVERIFY(st().TraceSelected[5]);
        QCOMPARE(w().TrSelect->image().pixel(4 * s + 4, 12), qRgb(255, 0, 0));
    }
};

// QTEST_MAIN supplies main with a QApplication. The moc include is needed because this Q_OBJECT
// class is declared in the .cpp.
QTEST_MAIN(TstVoltrinWindow)
#include "tst_voltrin_window.moc"
