// "OK  Display" through the windows, and the colour scale editor, offscreen:
// the drawing's guard and stop, the boxes it writes back, and the editor's
// anchors, gradient, clamps and saving.

#include "common/IniFile.h"
#include "common/Prompts.h"
#include "pressel3/logic/tests/P3TestSupport.h"
#include "pressel3/section/AmplitudeColors.h"
#include "pressel3/window/Color_Choix.h"
#include "pressel3/window/PagePreview.h"
#include "pressel3/window/Parameters.h"
#include "pressel3/window/WindowKit.h"
#include "pressel3/window/frmPrint.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using p3::Color_Choix;
using p3::frmPrint;
using p3::Parameters;

// Each slot builds a fresh frmPrint on scripted prompts inside its own temporary folders, so
// settings written by one slot never reach the next.
class TstPressel3Drawing : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> config_, data_;
    std::unique_ptr<suite::ScriptedPrompts> prompts_;
    std::unique_ptr<frmPrint> w_;

    // The shared suite settings file lives in the folder that init points TELLURIX_CONFIG_DIR at,
    // so it does not exist until the colour editor saves it.
    QString suiteIni() const { return suite::settingsFile(QStringLiteral("Visual_RASK.ini")); }

    // Writes an SU file of `traces` traces whose samples follow a sine shifted by the trace number
    // k, so the traces differ. It then starts the window on that file. An existing file makes
    // Form_Load show Parameters. The prompts object is made before the window because frmPrint
    // keeps a reference to it.
    frmPrint& startWith(int traces)
    {
        const QString su = data_->filePath(QStringLiteral("line.su"));
        p3test::writeSu(su, traces, 100, 1000, [](suite::SuTrace& t, int k) {
            t.setInt32(52, 10);
            for (size_t i = 0; i < t.samples.size(); ++i)
                t.samples[i] = float(std::sin(0.3 * double(i) + k));
        });
        prompts_ = std::make_unique<suite::ScriptedPrompts>();
        w_ = std::make_unique<frmPrint>(*prompts_);
        w_->show();
        w_->Form_Load(su);
        return *w_;
    }

private slots:
    void init()
    {
        config_ = std::make_unique<QTemporaryDir>();
        data_ = std::make_unique<QTemporaryDir>();
        qputenv("TELLURIX_CONFIG_DIR", config_->path().toUtf8());
    }

    void cleanup()
    {
        // The window is destroyed first because it still refers to the prompts object.
        w_.reset();
        prompts_.reset();
    }

    void okDisplayDrawsAndHides()
    {
        frmPrint& w = startWith(12);
        Parameters& p = w.parameters();
        QVERIFY(p.isVisible());
        // An empty display type and a zero width make the drawing fall back. The combo comes back
        // at index 0, and the queued 150 ends up in Text4.
        p.combo1->setCurrentIndex(-1);
        p.Text4->setText(QStringLiteral("0"));
        prompts_->inputs = {QStringLiteral("150")};
        QTest::mouseClick(p.Command1, Qt::LeftButton);
        QCOMPARE(w.page().pageCount(), 1);
        QVERIFY(!p.isVisible());
        QVERIFY(!p.ProgressBar1->isVisible());
        QCOMPARE(p.Text4->text(), QStringLiteral("150"));
        QCOMPARE(p.combo1->currentIndex(), 0);
        // Plot_Width is in units of 56.7 per mm: 150 × 56.7 = 8505.
        QCOMPARE(w.state().Plot_Width, 8505);
        QVERIFY(w.page().items().size() > 12);
        QVERIFY(!w.vp->pagePicture().isNull());
    }

    void secondStartRefusedAndStopOnClose()
    {
        // 300 traces keep the drawing running long enough for zero-delay timers to fire inside it.
        // This works only because the drawing lets events through.
        frmPrint& w = startWith(300);
        Parameters& p = w.parameters();
        int clicks = 0;
        // This fires during the first drawing. The nested start must be refused with exactly one
        // beep and must leave a single page.
        QTimer::singleShot(0, &p, [&] {
            ++clicks;
            p.Command1_Click();                      // while the first one runs
        });
        p.Command1_Click();
        QCOMPARE(clicks, 1);
        QCOMPARE(prompts_->beeps, 1);
        QCOMPARE(w.page().pageCount(), 1);
        QVERIFY(!p.isDrawing());

        // The item count of a full run, against which the interrupted run is measured.
        const qsizetype full = qsizetype(w.page().items().size());
        // Closing while the drawing runs must stop it, leaving fewer items, and must still write
        // PRESSEL3.ini.
        QTimer::singleShot(0, &w, [&] { w.close(); });
        p.Command1_Click();                          // closing stops the drawing, then saves
        QVERIFY(qsizetype(w.page().items().size()) < full);
        QVERIFY(!w.page().isDrawing());
        QVERIFY(QFile::exists(suite::settingsFile(QStringLiteral("PRESSEL3.ini"))));
    }

    void colourEditorAnchorsGradientAndSave()
    {
        frmPrint& w = startWith(2);
        Parameters& p = w.parameters();
        QAction* amp = p.findChild<QAction*>(QStringLiteral("amp"));
        amp->trigger();
        amp->trigger();                              // brought forward, not made again
        QCOMPARE(p.findChildren<Color_Choix*>().size(), 1);
        Color_Choix* e = p.colorEditor();
        QVERIFY(e && e->isVisible());
        QCOMPARE(e->windowTitle(), QStringLiteral("Visual_RASK Amplitude Color selection"));
        // Boxes 20 to 28 hold the anchors' components as text. The checks below show that 20 and
        // 22 are the red and blue of the first anchor, and 28 is the blue of the last anchor.
        const QStringList anchors = {"150", "16", "1", "249", "250", "255", "16", "64", "254"};
        for (int n = 20; n <= 28; ++n)
            QCOMPARE(e->box(n)->text(), anchors[n - 20]);
        QCOMPARE(e->boxColor(13), 16662544);          // the editor's own default

        // The colour answers are used in order. The first cancels the pick for box 5, then black,
        // white and blue go to anchor boxes 17, 18 and 19.
        prompts_->colors = {std::nullopt, QColor(0, 0, 0), QColor(255, 255, 255), QColor(0, 0, 255)};
        QTest::mouseClick(e->box(5), Qt::LeftButton);   // cancelled: unchanged
        QCOMPARE(e->boxColor(5), 10463743);
        QTest::mouseClick(e->box(17), Qt::LeftButton);
        QTest::mouseClick(e->box(18), Qt::LeftButton);
        QTest::mouseClick(e->box(19), Qt::LeftButton);
        // Boxes 1 to 8 run linearly from box 17's black to box 18's white, rounded. For example,
        // 255 × 1/7 ≈ 36.4 gives 36, and 255 × 2/7 ≈ 72.9 gives 73.
        const int greys[8] = {0, 36, 73, 109, 146, 182, 219, 255};
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(e->boxColor(n), p3::composeColor({greys[n - 1], greys[n - 1], greys[n - 1]}));
        // Boxes 9 to 16 run from that white to box 19's blue. Red and green fall by about 36.4 per
        // box while blue stays at 255.
        const int blues[7] = {255, 219, 182, 146, 109, 73, 36};
        for (int n = 9; n <= 15; ++n)
            QCOMPARE(e->boxColor(n), p3::composeColor({blues[n - 9], blues[n - 9], 255}));
        QCOMPARE(e->boxColor(16), p3::composeColor({0, 0, 255}));
        // Box 19 shows its colour as the composed number, here 255 × 65536 for pure blue.
        QCOMPARE(e->box(19)->text(), QString::number(255 * 65536));
        // The state's table is zero-based, so Amplitude_Colors[1] is box 2.
        QCOMPARE(w.state().Amplitude_Colors[1], p3::composeColor({36, 36, 36}));
        // the dialog starts from the anchor's colour
        QCOMPARE(prompts_->asked.last(), QStringLiteral("color|Visual RASK color selection|#1040fe"));

        // Sends a focus-out event so the box's leave handling runs without moving focus by hand.
        auto leave = [](QLineEdit* box) {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(box, &out);
        };
        e->box(20)->setText(QStringLiteral("300"));
        leave(e->box(20));                            // leaving the red box clamps and recomputes
        QCOMPARE(e->box(20)->text(), QStringLiteral("255"));
        QCOMPARE(e->boxColor(1), p3::composeColor({255, 0, 0}));
        e->box(28)->setText(QStringLiteral("-40"));  // a negative component counts 0
        leave(e->box(28));
        QCOMPARE(e->boxColor(16), p3::composeColor({0, 0, 0}));
        // No focus-out is sent here, so the clamp must come from the click alone.
        e->box(22)->setText(QStringLiteral("999"));
        QTest::mouseClick(e->box(22), Qt::LeftButton);   // the top blue box answers a click
        QCOMPARE(e->box(22)->text(), QStringLiteral("255"));

        QVERIFY(!QFile::exists(suiteIni()));
        QTest::mouseClick(e->Command1, Qt::LeftButton);
        // QTRY polls because the editor may go away after the click has returned.
        QTRY_VERIFY(!p.colorEditor());
        const suite::IniFile ini(suiteIni());
        // One key is written per colour box, 1 to 16.
        QCOMPARE(ini.keys(QStringLiteral("VISUAL_RASK")).size(), 16);
        QCOMPARE(ini.readString(QStringLiteral("VISUAL_RASK"), QStringLiteral("Amplitude16")),
                 QString::number(p3::composeColor({0, 0, 0})));
        QFile f(suiteIni());
        f.open(QIODevice::ReadOnly);
        // The raw file keeps a blank after '='. Box 1 ends as (255, 0, 255) because boxes 20 and
        // 22, its red and blue, were both clamped to 255.
        QVERIFY(f.readAll().contains("Amplitude1= " + QByteArray::number(p3::composeColor({255, 0, 255}))));
    }

    void colourEditorClosedWritesNothing()
    {
        frmPrint& w = startWith(2);
        Parameters& p = w.parameters();
        p.findChild<QAction*>(QStringLiteral("amp"))->trigger();
        Color_Choix* e = p.colorEditor();
        prompts_->colors = {QColor(1, 2, 3)};
        QTest::mouseClick(e->box(17), Qt::LeftButton);
        // Closing skips the save that OK does. Yet the state already holds the picked colour,
        // since box 17 feeds Amplitude_Colors[0].
        e->close();
        QVERIFY(!QFile::exists(suiteIni()));
        QCOMPARE(w.state().Amplitude_Colors[0], p3::composeColor({1, 2, 3}));   // kept until a colour run
    }
};

QTEST_MAIN(TstPressel3Drawing)
#include "tst_pressel3_drawing.moc"
