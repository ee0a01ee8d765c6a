// The view-option panels of the P and S record screens driven offscreen: the
// controls as shipped, which of them redraw, gain steps and presses, the
// drawing options seen in pixels, Display / Full display, the load buttons,
// the bitmap export and the time-line spacing menu item.

#include "ScreensRig.h"

#include "tellurix/screens/RecordPainter.h"
#include "tellurix/window/Tellurix.h"

#include <QCheckBox>
#include <QDir>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <optional>

using namespace tlx;
using namespace screens_rig;
namespace fx = screens_fixture;

namespace {

using OptText = std::optional<QString>;

// Data-driven Qt Test cases that build a fixture survey in a temporary folder, wrap it in a Rig,
// act on one named widget (a click, a scroll step, typed text, a mouse press or a menu action) and
// then check the picture boxes' pixels, the shared state fields and the prompts recorded. Answers
// to dialogs are queued on the scripted prompts before the action, and the list of asked questions
// is read afterwards. drawAndWipe leaves both screens white, so any non-white pixel proves a
// redraw. initTestCase points TELLURIX_CONFIG_DIR at a temporary folder before any case builds a
// Rig or a Tellurix window.
const QRgb kWhite = qRgb(255, 255, 255);

// Compares the count of white pixels over the full rect against width times height, so a single
// pixel of any other colour makes it false.
bool blank(const QImage& img) { return countColour(img, img.rect(), kWhite) == img.width() * img.height(); }

// Both screens drawn, then wiped, so that a later redraw shows.
void drawAndWipe(Rig& r, const fx::Survey& sv)
{
    r.rs->Display_P(sv.p);
    r.rs->Display_S(sv.s);
    // The screens are cleared only after drawing, so a later check for non-white pixels detects a
    // redraw caused by the test's own action rather than by this setup.
    r.c.EcranP->clear();
    r.c.EcranS->clear();
}

// "<dir>/" in a text stands for the test folder.
QString inDir(QString text, const QString& dir)
{
    // text is taken by value, so the caller's string is left as it was; e.g. "<dir>/shot.bmp" with
    // dir "/tmp/x" gives "/tmp/x/shot.bmp", while a bare name such as "near.Bmp" has no "<dir>/"
    // and comes back unchanged.
    return text.replace(QStringLiteral("<dir>/"), dir + QLatin1Char('/'));
}

// Used to prove that a case wrote either no bitmap or exactly the one expected; each of the three
// patterns covers one spelling of the extension that the rows write, and the list is sorted by
// name.
QStringList bmpFiles(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral("*.bmp"), QStringLiteral("*.BMP"), QStringLiteral("*.Bmp")},
                               QDir::Files, QDir::Name);
}

} // namespace

// Registers std::optional<QString> so it can be a QTest data column; the rows use an empty
// optional for a cancelled dialog and a present one for the text typed or chosen.
Q_DECLARE_METATYPE(OptText)

class TstScreensOptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void controlsAsShipped_data();
    void controlsAsShipped();
    void redrawsItsScreenOrNone_data();
    void redrawsItsScreenOrNone();
    void gainButtonsAndPresses_data();
    void gainButtonsAndPresses();
    void drawingOptionsInPixels_data();
    void drawingOptionsInPixels();
    void displayAndFullDisplay_data();
    void displayAndFullDisplay();
    void loadButtons_data();
    void loadButtons();
    void bitmapExport_data();
    void bitmapExport();
    void timeLineSpacing_data();
    void timeLineSpacing();
    void mainWindowCarriesThePanelsAndTheMenuItem();
    void typedKeysOfTheGainAndProcessingBoxes_data();
    void typedKeysOfTheGainAndProcessingBoxes();

private:
    // Lives for the whole test run and is removed with the test object, so configuration read or
    // written under TELLURIX_CONFIG_DIR stays out of the user's own folders.
    QTemporaryDir config_;
};

void TstScreensOptions::initTestCase()
{
    QVERIFY(config_.isValid());
    // initTestCase runs before every other slot, so each Rig and Tellurix built later already sees
    // this variable.
    qputenv("TELLURIX_CONFIG_DIR", config_.path().toUtf8());
}

// ---------------------------------------------------------------- the panels

void TstScreensOptions::controlsAsShipped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("p");          // in Frame4, else Frame5
    QTest::addColumn<QString>("caption"); // check box or button caption; text of a text box
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("ticked");

    const QString keep = QStringLiteral("If checked the computed velocity line will be displayed");
    const QString count = QStringLiteral("Number of traces to display on screen");
    const QString plus = QStringLiteral("click here to enlarge trace size");
    const QString minus = QStringLiteral("click here to reduce trace size");
    const QString redisplay = QStringLiteral("Re Display without zoom !");
    // Each row holds the object name, whether the widget must sit under Frame4 (P) or Frame5 (S),
    // its caption or initial text, its tool tip (empty when it has none) and, for check boxes,
    // whether it starts ticked.
    struct Row { const char* name; bool p; QString caption, tip; bool ticked; };
    const Row rows[] = {
        {"Check1", true, "Wiggle only", {}, false},
        {"clip", true, "Clip amplitudes", {}, false},
        {"Check3", true, "Trace egalization", {}, true},
        {"Check6", true, "Rev.polarity", {}, false},
        {"Check9", true, "Keep velocity line", keep, true},
        {"Text7", true, "1", "Enter a scale factor or click with the mouse", false},
        {"Command21", true, "+", plus, false},
        {"Command20", true, "-", minus, false},
        {"Text28", true, "", count, false},
        {"Command4", true, "Display", redisplay, false},
        {"Command23", true, "Full display", {}, false},
        {"Command11", true, "Load SU file", {}, false},
        {"Command17", true, "Save as BMP", {}, false},
        {"Command34", true, "BMP", {}, false},
        {"Check5", false, "Wiggle only", {}, false},
        {"Check4", false, "Clip amplitudes", {}, false},
        {"Check2", false, "Trace egalization", {}, true},
        {"Check7", false, "Rev.polarity", {}, false},
        {"Check8", false, "Overdraw", "If checked, traces will be overdrawn", false},
        {"Check10", false, "Keep velocity line", keep, true},
        {"Check13", false, "Blue", {}, false},
        {"Check14", false, "Red", {}, false},
        {"Text8", false, "1", {}, false},
        {"Command18", false, "+", plus, false},
        {"Command19", false, "-", minus, false},
        {"Text27", false, "", count, false},
        {"Command5", false, "Display", redisplay, false},
        {"Command22", false, "Full display", {}, false},
        {"Command6", false, "Load SU File", "Select here another S-Wave record if necessary", false},
        {"Text6", false, "", "Name of the displayed SU file", false},
        {"Command13", false, "Clear display", {}, false},
        {"Command38", false, "Save as BMP", {}, false},
        {"Command24", false, "BMP", {}, false},
    };
    // The object name doubles as the row tag, so a failing row names the widget directly.
    for (const Row& r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.name) << r.p << r.caption << r.tip << r.ticked;
}

void TstScreensOptions::controlsAsShipped()
{
    QFETCH(QString, name);
    QFETCH(bool, p);
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    QFETCH(bool, ticked);
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);
    // findChildren is used rather than findChild so that a duplicated object name fails the count
    // check instead of silently matching the first one.
    const QList<QWidget*> found = r.host.findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QWidget* w = found.first();
    // Placement is checked through ancestry, so the widget may be nested at any depth inside its
    // frame.
    QVERIFY((p ? r.c.Frame4 : r.c.Frame5)->isAncestorOf(w));
    QCOMPARE(w->toolTip(), tip);
    // Dispatch by widget type: check boxes compare caption and tick, push buttons compare caption
    // only, and anything else must be a QLineEdit whose text equals the caption column, e.g. "1"
    // for Text7 and an empty text for Text28.
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        QCOMPARE(c->text(), caption);
        QCOMPARE(c->isChecked(), ticked);
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        QCOMPARE(b->text(), caption);
    } else {
        auto* e = qobject_cast<QLineEdit*>(w);
        QVERIFY(e);
        QCOMPARE(e->text(), caption);
    }
}

void TstScreensOptions::redrawsItsScreenOrNone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("redraws");   // "P", "S" or ""
    // The P panel's controls, including both scroll bars, each repaint only EcranP; the S list
    // mirrors them one for one on EcranS.
    for (const char* n : {"Check1", "clip", "Check3", "Check6", "Text7", "Command21", "Command20", "HScroll1",
                          "VScroll1", "Command4", "Command23"})
        QTest::newRow(n) << QString::fromLatin1(n) << QStringLiteral("P");
    for (const char* n : {"Check5", "Check4", "Check2", "Check7", "Text8", "Command18", "Command19", "HScroll2",
                          "VScroll2", "Command5", "Command22"})
        QTest::newRow(n) << QString::fromLatin1(n) << QStringLiteral("S");
    // No event, or a step that ends without touching the screens (cancelled
    // dialogs, the options read only by the next drawing).
    for (const char* n : {"Check9", "Check10", "Check8", "Check13", "Check14", "Text28", "Text27", "Command11",
                          "Command6", "Command17", "Command38", "Command34", "Command24"})
        QTest::newRow(n) << QString::fromLatin1(n) << QString();
}

void TstScreensOptions::redrawsItsScreenOrNone()
{
    QFETCH(QString, name);
    QFETCH(QString, redraws);
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);
    r.rs->Text28->setText(QStringLiteral("2"));   // room for the scroll bars to move
    r.rs->Text27->setText(QStringLiteral("2"));
    drawAndWipe(r, sv);

    QWidget* w = r.host.findChild<QWidget*>(name);
    QVERIFY(w);
    // Each widget type gets the smallest action that fires its handler: a click for any button or
    // check box, one step up for a scroll bar, and the text "3" for a line edit (Text28, for
    // instance, goes from "2" to "3").
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->click();
    else if (auto* s = qobject_cast<QScrollBar*>(w))
        s->setValue(s->value() + 1);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(QStringLiteral("3"));
    // Comparing both screens catches a control that redraws the wrong panel as well as one that
    // redraws nothing; at most one screen may show non-white pixels.
    QCOMPARE(!blank(r.c.EcranP->image()), redraws == QLatin1String("P"));
    QCOMPARE(!blank(r.c.EcranS->image()), redraws == QLatin1String("S"));
    // No dialog was answered: nothing written beside the survey.
    QVERIFY(bmpFiles(dir.path()).isEmpty());
}

// ---------------------------------------------------------------- gain

void TstScreensOptions::gainButtonsAndPresses_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("action");    // a button name, or "left" / "right" / "middle"
    QTest::addColumn<QString>("expected");

    // Taken together, the rows expect + to double (1→2, 2→4, 1.5→3), - to halve (1→0.5, 0.2→0.1,
    // with 0.5 written back as "0.2"), a left press to multiply by 1.5 (2→3, 0.1→0.15) and right
    // or middle presses to halve (2→1); 0 and a box holding only "." both give "0", and the two
    // overflow rows keep their text.
    QTest::newRow("P + 1") << "Text7" << "1" << "Command21" << "2";
    QTest::newRow("P + 2") << "Text7" << "2" << "Command21" << "4";
    QTest::newRow("P + 0") << "Text7" << "0" << "Command21" << "0";
    QTest::newRow("P + no number") << "Text7" << "." << "Command21" << "0";
    QTest::newRow("P - 0.5") << "Text7" << "0.5" << "Command20" << "0.2";
    QTest::newRow("P + overflow") << "Text7" << "2000" << "Command21" << "2000";
    QTest::newRow("S - 1") << "Text8" << "1" << "Command19" << "0.5";
    QTest::newRow("S - 0.2") << "Text8" << "0.2" << "Command19" << "0.1";
    QTest::newRow("S + 1.5") << "Text8" << "1.5" << "Command18" << "3";
    QTest::newRow("S - overflow") << "Text8" << "7000" << "Command19" << "7000";
    QTest::newRow("P left press") << "Text7" << "2" << "left" << "3";
    QTest::newRow("P right press") << "Text7" << "2" << "right" << "1";
    QTest::newRow("S middle press") << "Text8" << "2" << "middle" << "1";
    QTest::newRow("S left press 0.1") << "Text8" << "0.1" << "left" << "0.15";
}

void TstScreensOptions::gainButtonsAndPresses()
{
    QFETCH(QString, box);
    QFETCH(QString, start);
    QFETCH(QString, action);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);
    auto* gain = r.host.findChild<QLineEdit*>(box);
    gain->setText(start);
    drawAndWipe(r, sv);

    // The three named mouse actions are sent to the gain box itself at a point inside it; any
    // other action names a push button on either panel.
    if (action == QLatin1String("left") || action == QLatin1String("right") || action == QLatin1String("middle")) {
        const Qt::MouseButton b = action == QLatin1String("left")    ? Qt::LeftButton
                                  : action == QLatin1String("right") ? Qt::RightButton
                                                                     : Qt::MiddleButton;
        // Both press and release are sent, so the box receives the full click whichever of the two
        // events it acts on.
        QTest::mousePress(gain, b, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(gain, b, Qt::NoModifier, QPoint(5, 5));
    } else {
        r.host.findChild<QPushButton*>(action)->click();
    }
    // The text is compared as a string, so the number format, such as "0.2" rather than "0.25", is
    // part of the check.
    QCOMPARE(gain->text(), expected);
    // Redrawn even when the box kept its text.
    suite::PictureBox* screen = box == QLatin1String("Text7") ? r.c.EcranP : r.c.EcranS;
    QVERIFY(!blank(screen->image()));
    // No prompt may be raised, not even for the overflow or non-numeric rows.
    QVERIFY(r.prompts.asked.isEmpty());
}

// ---------------------------------------------------------------- pixels

void TstScreensOptions::drawingOptionsInPixels_data()
{
    // P trace 1: zero line at pixel 50, a positive half-sine peaking at sample
    // 65 (pixel row 128, 200 units = 50 pixels at gain 1), a negative one
    // peaking at sample 75 (row 148). Variable area fills the positive lobe
    // from the zero line to the curve.
    QTest::addColumn<bool>("wiggle");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("clipped");
    QTest::addColumn<QString>("gain");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("filled");

    // Worked numbers: 200 units span 50 pixels, so 4 units make one pixel. At gain 1 the positive
    // lobe reaches column 50+50=100, so (75,128) lies in the fill. At gain 3 it would reach
    // 50+150=200, covering (140,128), unless clipping at 250 units stops it at 50+62.5, about
    // column 112, which still covers (110,128). Reversing the polarity swaps which lobe lies right
    // of the zero line.
    QTest::newRow("positive lobe filled") << false << false << false << "1" << QPoint(75, 128) << true;
    QTest::newRow("negative lobe not filled") << false << false << false << "1" << QPoint(25, 148) << false;
    QTest::newRow("wiggle only: no fill") << true << false << false << "1" << QPoint(75, 128) << false;
    QTest::newRow("reversed: first lobe empty") << false << true << false << "1" << QPoint(75, 128) << false;
    QTest::newRow("reversed: second lobe filled") << false << true << false << "1" << QPoint(75, 148) << true;
    QTest::newRow("gain 3 reaches past the band") << false << false << false << "3" << QPoint(140, 128) << true;
    QTest::newRow("gain 3 clipped at 250 units") << false << false << true << "3" << QPoint(140, 128) << false;
    QTest::newRow("gain 3 clipped, inside") << false << false << true << "3" << QPoint(110, 128) << true;
}

void TstScreensOptions::drawingOptionsInPixels()
{
    QFETCH(bool, wiggle);
    QFETCH(bool, reverse);
    QFETCH(bool, clipped);
    QFETCH(QString, gain);
    QFETCH(QPoint, at);
    QFETCH(bool, filled);
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);
    // Options are set straight on the controls before the single drawing, so no redraw from the
    // controls' own handlers is relied upon.
    r.rs->Check1->setChecked(wiggle);
    r.rs->Check6->setChecked(reverse);
    r.rs->clip->setChecked(clipped);
    r.rs->Text7->setText(gain);
    r.rs->Display_P(sv.p);
    const QImage img = r.c.EcranP->image();
    // Filled pixels carry the unpicked-trace colour, and every other pixel that is checked must
    // stay white.
    QCOMPARE(img.pixel(at), filled ? rgb(screen_colors::unpicked()) : kWhite);
    // With wiggle only, no pixel anywhere may carry the fill colour, and the curve must leave more
    // than 20 wiggle-coloured pixels in the 100 by 100 square from (0,100), which spans both lobes
    // at rows 128 and 148.
    if (wiggle) {
        QCOMPARE(countColour(img, img.rect(), rgb(screen_colors::unpicked())), 0);
        QVERIFY(countColour(img, QRect(0, 100, 100, 100), rgb(screen_colors::wiggle())) > 20);
    }
}

// ---------------------------------------------------------------- display buttons

void TstScreensOptions::displayAndFullDisplay_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("p");
    QTest::addColumn<bool>("full");
    QTest::newRow("P Display") << "Command4" << true << false;
    QTest::newRow("P Full display") << "Command23" << true << true;
    QTest::newRow("S Display") << "Command5" << false << false;
    QTest::newRow("S Full display") << "Command22" << false << true;
}

void TstScreensOptions::displayAndFullDisplay()
{
    QFETCH(QString, button);
    QFETCH(bool, p);
    QFETCH(bool, full);
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);
    // The window must be active for the final hasFocus check to hold.
    r.host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&r.host));
    r.rs->Display_P(sv.p);
    r.rs->Display_S(sv.s);
    // A zoomed window and a drag started.
    r.st.Zoom_Done = 1;
    r.st.First_Trace_Shown = 2;
    r.st.Last_Trace_Shown = 3;
    r.st.First_Sample_Shown = 50;
    r.st.Last_Sample_Shown = 150;
    r.st.Drag_Points = {5.0, 6.0, 7.0, 8.0};
    suite::PictureBox* screen = p ? r.c.EcranP : r.c.EcranS;
    suite::PictureBox* scale = p ? r.c.Echelle_P : r.c.Echelle_S;
    screen->clear();
    scale->clear();

    r.host.findChild<QPushButton*>(button)->click();
    // Display keeps the zoomed sample window 50..150, while Full display widens it to 1..fx::kNs;
    // in both cases the trace window 2..3 and Zoom_Done stay as they were set.
    QCOMPARE(r.st.First_Sample_Shown, full ? 1 : 50);
    QCOMPARE(r.st.Last_Sample_Shown, full ? fx::kNs : 150);
    QCOMPARE(r.st.First_Trace_Shown, 2);
    QCOMPARE(r.st.Last_Trace_Shown, 3);
    QCOMPARE(r.st.Zoom_Done, qint16(1));
    // Only the first pair of drag points is reset to zero; the second pair (7, 8) must survive the
    // redraw.
    QCOMPARE(num(r.st.Drag_Points[0]), 0.0);
    QCOMPARE(num(r.st.Drag_Points[1]), 0.0);
    QCOMPARE(num(r.st.Drag_Points[2]), 7.0);
    QCOMPARE(num(r.st.Drag_Points[3]), 8.0);
    QVERIFY(!blank(screen->image()));
    QVERIFY(!blank(scale->image()));
    // The user scale has x origin and width 800 and spans the samples shown, e.g. top 50 and
    // height 100 after Display.
    QCOMPARE(screen->userScale(), QRectF(800, r.st.First_Sample_Shown, 800,
                                         r.st.Last_Sample_Shown - r.st.First_Sample_Shown));
    // QTRY_VERIFY polls, because focus is delivered through the event loop after the click
    // returns.
    QTRY_VERIFY(screen->hasFocus());
}

// ---------------------------------------------------------------- load buttons

void TstScreensOptions::loadButtons_data()
{
    QTest::addColumn<bool>("p");
    QTest::addColumn<OptText>("answer");   // "<dir>/..." in the test folder
    QTest::addColumn<bool>("redrawn");

    // Each panel gets a cancel, a file that the survey folder holds and a path that does not
    // exist.
    QTest::newRow("P cancelled") << true << OptText() << false;
    QTest::newRow("P chosen") << true << OptText("<dir>/rec_S11.su") << true;
    QTest::newRow("P missing file refused, the earlier one kept") << true << OptText("<dir>/gone_P.su") << false;
    QTest::newRow("S cancelled") << false << OptText() << false;
    QTest::newRow("S chosen") << false << OptText("<dir>/rec_S11.su") << true;
    QTest::newRow("S missing file refused, the earlier one kept") << false << OptText("<dir>/gone_S.su") << false;
}

void TstScreensOptions::loadButtons()
{
    QFETCH(bool, p);
    QFETCH(OptText, answer);
    QFETCH(bool, redrawn);
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);
    // The open dialog is expected to start in Data_Folder, which the first recorded prompt is
    // checked against below.
    r.st.Data_Folder = dir.path();
    drawAndWipe(r, sv);
    // Taken as a reference, so the assertions after the click see the state as the load left it.
    QString& stateFile = p ? r.st.P_SU_File : r.st.S_SU_File;
    QLineEdit* nameBox = p ? r.rs->Text9 : r.rs->Text6;
    const QString fileBefore = stateFile, boxBefore = nameBox->text();
    // Exactly one answer is queued for the file dialog; "<dir>/" is expanded only when an answer
    // is present.
    r.prompts.files.push_back(answer ? OptText(inDir(*answer, dir.path())) : OptText());

    (p ? r.rs->Command11 : r.rs->Command6)->click();
    // The first prompt is recorded as "open|title|start folder"; the two panels use different
    // titles.
    QCOMPARE(r.prompts.asked.first(), QStringLiteral("open|%1|%2")
                                          .arg(p ? QStringLiteral("Seismic Unix File selection")
                                                 : QStringLiteral("Eismic Unix File selection"),
                                               dir.path()));
    // A file the SU probe refuses is named, and the screen keeps its file.
    const bool taken = answer && QFile::exists(inDir(*answer, dir.path()));
    // A refused file adds exactly one message, which names the path followed by ": no such file"
    // and, after "which keeps ", the file still in use.
    QCOMPARE(r.prompts.asked.size(), answer && !taken ? 2 : 1);
    if (answer && !taken)
        QVERIFY2(r.prompts.asked.last().contains(inDir(*answer, dir.path()) + QStringLiteral(": no such file"))
                     && r.prompts.asked.last().contains(QStringLiteral("which keeps ") + fileBefore),
                 qPrintable(r.prompts.asked.last()));
    const QString expected = taken ? inDir(*answer, dir.path()) : fileBefore;
    QCOMPARE(stateFile, expected);
    QCOMPARE(nameBox->text(), taken ? expected : boxBefore);
    // Only a taken file redraws its own screen; the other screen stays white in every row.
    QCOMPARE(!blank((p ? r.c.EcranP : r.c.EcranS)->image()), redrawn);
    QVERIFY(blank((p ? r.c.EcranS : r.c.EcranP)->image()));
}

// ---------------------------------------------------------------- bitmaps

void TstScreensOptions::bitmapExport_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("p");
    QTest::addColumn<QString>("question");   // the question asked, "<dir>/" for the test folder
    QTest::addColumn<OptText>("answer");
    QTest::addColumn<QString>("written");    // file name in the test folder, or empty
    QTest::addColumn<bool>("message");

    // A save dialog is recorded as "save|title|default path", and the input-box form ends with the
    // same default path, rec_P.bmp or rec_S.bmp in the test folder.
    const QString dialogP = QStringLiteral("save|BMP File selection|<dir>/rec_P.bmp");
    const QString dialogS = QStringLiteral("save|BMP File selection|<dir>/rec_S.bmp");
    const QString input = QStringLiteral("input|Save screen display as BMP|BMP File name (without extension)|");
    QTest::newRow("P dialog") << "Command17" << true << dialogP << OptText("<dir>/shot.bmp") << "shot.bmp" << false;
    QTest::newRow("S dialog") << "Command38" << false << dialogS << OptText("<dir>/s.BMP") << "s.BMP" << false;
    QTest::newRow("dialog cancelled") << "Command17" << true << dialogP << OptText() << "" << false;
    // Worked cases: "a.bm" writes nothing and asks nothing more; a path inside a missing folder
    // writes nothing and adds a message; "shot" in the input box becomes shot.bmp; a bare
    // "near.Bmp" lands in the test folder with its spelling kept; an empty or cancelled input
    // writes nothing.
    QTest::newRow("dialog, 4 characters") << "Command38" << false << dialogS << OptText("a.bm") << "" << false;
    QTest::newRow("dialog, folder missing") << "Command17" << true << dialogP << OptText("<dir>/none/x.bmp") << ""
                                            << true;
    QTest::newRow("S input box") << "Command24" << false << input + "<dir>/rec_S.bmp" << OptText("<dir>/shot")
                                 << "shot.bmp" << false;
    QTest::newRow("P input box, bare name") << "Command34" << true << input + "<dir>/rec_P.bmp"
                                            << OptText("near.Bmp") << "near.Bmp" << false;
    QTest::newRow("input box empty") << "Command24" << false << input + "<dir>/rec_S.bmp" << OptText("") << ""
                                     << false;
    QTest::newRow("input box cancelled") << "Command34" << true << input + "<dir>/rec_P.bmp" << OptText() << ""
                                         << false;
}

void TstScreensOptions::bitmapExport()
{
    QFETCH(QString, button);
    QFETCH(bool, p);
    QFETCH(QString, question);
    QFETCH(OptText, answer);
    QFETCH(QString, written);
    QFETCH(bool, message);
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);
    r.rs->Display_P(sv.p);
    r.rs->Display_S(sv.s);
    const OptText given = answer ? OptText(inDir(*answer, dir.path())) : OptText();
    // The two "Save as BMP" buttons take a queued file answer, the two "BMP" buttons a queued text
    // answer.
    if (button == QLatin1String("Command17") || button == QLatin1String("Command38"))
        r.prompts.files.push_back(given);
    else
        r.prompts.inputs.push_back(given);
    suite::PictureBox* screen = p ? r.c.EcranP : r.c.EcranS;
    // A copy of the shown picture is taken before the click, so the comparison below does not
    // depend on any painting done by the export.
    const QImage shown = screen->image().copy();

    r.host.findChild<QPushButton*>(button)->click();
    QCOMPARE(r.prompts.asked.value(0), inDir(question, dir.path()));
    // The folder must hold exactly the expected file, with the case of its name as given, or no
    // bitmap at all.
    QCOMPARE(bmpFiles(dir.path()), written.isEmpty() ? QStringList() : QStringList({written}));
    QCOMPARE(r.prompts.asked.size(), message ? 2 : 1);
    // The extra message must quote the path given, e.g. the path in the missing folder.
    if (message)
        QVERIFY(r.prompts.asked[1].contains(*given));
    // A relative answer such as "a.bm" must not create a file in the working directory either.
    QVERIFY(!QFile::exists(QStringLiteral("a.bm")));
    if (written.isEmpty())
        return;
    // A Windows bitmap of the screen's size with the back buffer's pixels.
    QImageReader reader(dir.filePath(written));
    // The file must read back as bmp, with the screen widget's size and, once both images are in
    // RGB32 so that depth differences drop out, the same pixels as the shown copy.
    QCOMPARE(reader.format(), QByteArray("bmp"));
    const QImage saved = reader.read();
    QCOMPARE(saved.size(), screen->size());
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
    // More than 100 fill-coloured pixels rules out both images being blank and still comparing
    // equal.
    QVERIFY(countColour(saved, saved.rect(), rgb(screen_colors::unpicked())) > 100);
}

// ---------------------------------------------------------------- time lines

void TstScreensOptions::timeLineSpacing_data()
{
    QTest::addColumn<OptText>("answer");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QList<int>>("rows");   // pixel rows of the time lines at the next drawing
    QTest::addColumn<bool>("refused");

    // dt 250 us: a spacing of s ms puts a line every 4 s samples; sample y
    // lies on pixel row 2 (y - 1) in the window 1..201.
    QTest::newRow("25 ms") << OptText("25") << 25 << QList<int>{198, 398} << false;
    QTest::newRow("12.5 rounds to 12") << OptText("12.5") << 12 << QList<int>{94, 190, 286, 382} << false;
    QTest::newRow("50 ms") << OptText("50") << 50 << QList<int>{398} << false;
    QTest::newRow("empty: none") << OptText("") << 0 << QList<int>{} << false;
    QTest::newRow("cancelled: none") << OptText() << 0 << QList<int>{} << false;
    QTest::newRow("beyond 32767 refused") << OptText("40000") << 25 << QList<int>{198, 398} << true;
}

void TstScreensOptions::timeLineSpacing()
{
    QFETCH(OptText, answer);
    QFETCH(int, spacing);
    QFETCH(QList<int>, rows);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const fx::Survey sv = fx::makeSurvey(dir.path());
    Rig r(sv);   // spacing 25 ms
    drawAndWipe(r, sv);
    // The single queued answer feeds the time line input box that the menu item opens.
    r.prompts.inputs.push_back(answer);

    r.timeLineItem()->trigger();
    // The prompt is recorded as "kind|title|question|default".
    QCOMPARE(r.prompts.asked.value(0),
             QStringLiteral("input|Tellurix 5.1|Enter the time line spacing (ms) |50"));
    QCOMPARE(int(r.st.Time_Line_Spacing), spacing);
    // A refused value adds one message with the program's title; any other row asks only the one
    // question.
    QCOMPARE(r.prompts.asked.size(), refused ? 2 : 1);
    if (refused)
        QVERIFY(r.prompts.asked[1].startsWith(QStringLiteral("message|Tellurix 5.1|")));
    // Not redrawn now; the next drawing shows the new spacing.
    QVERIFY(blank(r.c.EcranP->image()));
    QVERIFY(blank(r.c.EcranS->image()));
    r.rs->Display_P(sv.p);
    const QImage img = r.c.EcranP->image();
    QList<int> seen;
    // Only column 10 is sampled, top to bottom, so each expected row is a time line that crosses
    // that column.
    for (int y = 0; y < img.height(); ++y)
        if (img.pixel(10, y) == rgb(screen_colors::timeLine()))
            seen << y;
    QCOMPARE(seen, rows);
}

// ---------------------------------------------------------------- main program

void TstScreensOptions::mainWindowCarriesThePanelsAndTheMenuItem()
{
    // Builds the whole program rather than a Rig, to check that the main window itself holds both
    // panels' buttons and the time line menu item.
    suite::ScriptedPrompts prompts;
    Tellurix program(prompts);
    Controls& c = program.controls();
    for (const char* name : {"Command4", "Command23", "Command11", "Command17", "Command34"})
        QVERIFY2(c.Frame4->findChild<QPushButton*>(name), name);
    // Command13 ("Clear display") exists on the S panel only.
    for (const char* name : {"Command5", "Command22", "Command6", "Command38", "Command24", "Command13"})
        QVERIFY2(c.Frame5->findChild<QPushButton*>(name), name);
    QAction* item = program.window().menuItem(QStringLiteral("time_line"));
    QVERIFY(item);
    prompts.inputs.push_back(QStringLiteral("40"));
    item->trigger();
    // The answer "40" is stored as a qint16, and exactly one prompt is asked, with no refusal
    // message.
    QCOMPARE(program.state().Time_Line_Spacing, qint16(40));
    QCOMPARE(prompts.asked, QStringList({"input|Tellurix 5.1|Enter the time line spacing (ms) |50"}));
}

// The gain boxes keep digits and the point, the processing message box of
// the "Field data" tab digits only; each refused key beeps and shows
// "Only integer value...".
void TstScreensOptions::typedKeysOfTheGainAndProcessingBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("refused");

    // Typed after the box's own text has been removed: "a1,.2-x" and a backspace at the end.
    QTest::newRow("P gain") << "Text7" << "1." << 4;
    QTest::newRow("S gain") << "Text8" << "1." << 4;
    QTest::newRow("processing box") << "Text5" << "1" << 5;
}

void TstScreensOptions::typedKeysOfTheGainAndProcessingBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, kept);
    QFETCH(int, refused);
    suite::ScriptedPrompts prompts;
    Tellurix program(prompts);
    QWidget* w = program.window().findChild<QWidget*>(box);
    QVERIFY(w);
    // The processing box is a QPlainTextEdit and the gain boxes are QLineEdits; the lambda reads
    // whichever kind the widget is.
    auto text = [w] {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        return qobject_cast<QPlainTextEdit*>(w)->toPlainText();
    };
    // The box is cleared through its API rather than by keys, so clearing counts toward neither
    // beeps nor messages.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->clear();
    else
        qobject_cast<QPlainTextEdit*>(w)->clear();
    QTest::keyClicks(w, QStringLiteral("a1,.2-x"));
    QTest::keyClick(w, Qt::Key_Backspace);
    QCOMPARE(text(), kept);
    QCOMPARE(prompts.beeps, refused);
    // One identical message is expected per refused key, e.g. four for a gain box.
    QCOMPARE(prompts.messages(), QStringList(refused, QStringLiteral("Only integer value...")));
}

QTEST_MAIN(TstScreensOptions)
#include "tst_tlx_screens_options.moc"
