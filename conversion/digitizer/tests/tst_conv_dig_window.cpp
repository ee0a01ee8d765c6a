// The digitizer window `digit` driven offscreen: settings, pictures, the
// user scale, key filters, scrolling, digitizing runs and their files.

#include "DigitTestSupport.h"

#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/Wmf.h"
#include "conversion/digitizer/Digit.h"
#include "conversion/digitizer/DigitImage.h"
#include "conversion/digitizer/DigitRun.h"
#include "conversion/hub/Hub.h"
#include "conversion/hub/Registry.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace conv {
// registerDigitizer is declared here for theRegistryKeepsOneWindow, which uses it to add the
// digitizer to the hub's registry before asking that registry for the window.
void registerDigitizer(Registry& registry);
}

using conv::digit;
using suite::Answer;
using namespace digtest;

namespace {

// Holds one digitizer window and everything it depends on. Each test builds a fresh Fixture, so
// state such as scripted answers, quit counts and temporary files does not leak between tests.
struct Fixture {
    QTemporaryDir dir;   // pictures and run files
    // Scripted prompts answer from queues that a test fills in advance: inputs, files, answers and
    // colors, where std::nullopt stands for a cancel. The asked list records each prompt as
    // "kind|title|text|default", and later tests compare against that format.
    suite::ScriptedPrompts prompts;
    // Must stay declared after prompts, because members are built in declaration order and the hub
    // is handed the prompts object.
    conv::Hub hub{prompts};
    // Incremented by the quit handler, so a test can check how often the window asked the hub to
    // quit; aRunOutlivesClosingAndEndKeepsEveryLine expects exactly 1 after the fin action.
    int quits = 0;
    // Declared last so it is destroyed first, before the hub and prompts it was built with.
    std::unique_ptr<digit> w;

    // Passing false leaves w empty, for a test that gets its window through the registry instead.
    explicit Fixture(bool open = true)
    {
        // The handler is installed before any window exists, so every quit request from the window
        // lands in the counter.
        hub.setQuitHandler([this] { ++quits; });
        if (open)
            make();
    }
    void make()
    {
        w = std::make_unique<digit>(hub);
        // The editor lookup is stubbed to find nothing. Only endOfRunAndTheEditor replaces it to
        // make a run's file open in a program.
        w->findAssociatedProgram = [](const QString&) { return QString(); };
        // The window is shown so geometry, grabs and mouse clicks act on a laid-out widget.
        w->show();
    }
    conv::Global_State& g() { return hub.state(); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // A picture file made from testImage(w, h) in `format` ("WMF" through the suite's writer).
    QString picture(const QString& name, int width = 200, int height = 100, const char* format = "BMP")
    {
        // The file goes into the fixture's temporary folder, so it is removed with the fixture.
        const QString p = path(name);
        const QImage img = testImage(width, height);
        // The "WMF" format is written by the suite's placeable-metafile writer; any other format
        // name goes to QImage::save.
        const bool ok = QByteArray(format) == "WMF" ? suite::writePlaceableWmf(p, img) : img.save(p, format);
        // A failed write only warns. The failure then surfaces when the picture is shown and
        // Affiche_BMP returns false.
        if (!ok)
            qWarning() << "cannot write" << p;
        return p;
    }
    // QVERIFY in a helper returns only from the helper. The calling test keeps running after a
    // failed load, with the failure already recorded.
    void show(const QString& picture) { QVERIFY(w->Affiche_BMP(picture)); }
    // A run started with the answer `z` to the start prompt.
    void startRun(const QString& z = QStringLiteral("100"))
    {
        // The answer must be queued before Image2_Click, because the click prompts for the
        // elevation at once. The default "100" matches the prompt's own default text.
        prompts.inputs.push_back(z);
        w->Image2_Click();
    }
    // Calls the mouse-down handler directly with float coordinates and no modifiers, bypassing Qt
    // event delivery, so fractional positions can be fed in.
    void point(float x, float y) { w->Image2_MouseDown(Qt::LeftButton, {}, x, y); }
    // A right click ends a run after the "Save the data ?" question, so callers queue an Answer
    // first.
    void rightClick() { QTest::mouseClick(w->Image2, Qt::RightButton, {}, QPoint(5, 5)); }
    void leftClick(QPoint pixel) { QTest::mouseClick(w->Image2, Qt::LeftButton, {}, pixel); }
};

QString settingsPath()
{
    // The folder comes from TELLURIX_CONFIG_DIR, which initTestCase points at a temporary
    // directory.
    return QDir(qEnvironmentVariable("TELLURIX_CONFIG_DIR")).filePath(QStringLiteral("quillet.ini"));
}

// Splits a run file on CRLF and drops the empty piece after a final CRLF. For example,
// "a\r\nb\r\n" gives ["a","b",""] and then ["a","b"]; an empty file gives [""] and then an empty
// list.
QStringList fileLines(const QString& path)
{
    QString text = QString::fromUtf8(bytesOf(path));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString iniValue(const QString& key)
{
    for (const QByteArray& line : bytesOf(settingsPath()).split('\n'))
        if (line.startsWith(key.toLatin1() + "="))
            return QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
    return QStringLiteral("<none>");
}

} // namespace

// Each private slot is one test; QtTest calls init before each of them. settings_ lives for the
// whole class, so all tests share one settings folder.
class TestDigit : public QObject {
    Q_OBJECT

    QTemporaryDir settings_;

private slots:
    void initTestCase()
    {
        QVERIFY(settings_.isValid());
        // Set before any window is built, so every Fixture reads and writes its settings inside
        // the temporary folder.
        qputenv("TELLURIX_CONFIG_DIR", settings_.path().toUtf8());
    }
    // Removing the file makes each test start from the built-in defaults, unless the test writes
    // its own settings file first.
    void init() { QFile::remove(settingsPath()); }

    void defaultsWithoutSettingsFile()
    {
        Fixture f;
        QCOMPARE(f.w->windowTitle(), QStringLiteral("Harrowmere Digitizing tool "));
        QCOMPARE(f.w->objectName(), QStringLiteral("digit"));
        // All three recent-picture actions start on the same default path.
        for (QAction* a : {f.w->f1, f.w->f2, f.w->f3})
            QCOMPARE(a->text(), QStringLiteral("c:\\rask\\data\\aire.bmp"));
        QCOMPARE(f.w->TextX2->text(), QStringLiteral("0"));
        QCOMPARE(f.w->TextX4->text(), QStringLiteral("100"));
        QCOMPARE(f.w->TextX3->text(), QStringLiteral("0"));
        QCOMPARE(f.w->TextX5->text(), QStringLiteral("100"));
        QCOMPARE(f.g().Digit_Decimals, qint16(3));
        QCOMPARE(f.g().Digit_Line_Width, qint16(2));
        QCOMPARE(f.g().Digit_Line_Color, 0);
        // the form's controls and menus under their names
        for (const char* name : {"Commandx1", "TextX1", "TextX6", "Label1", "TextX2", "Label2", "TextX4", "Label3",
                                 "TextX3", "Label4", "TextX5", "CommandX2", "CheckX1", "TextX7", "Datum",
                                 "HXScroll1", "VXScroll1", "Image1", "Image2"})
            QVERIFY2(f.w->findChild<QWidget*>(QLatin1String(name)), name);
        for (const char* name : {"f1", "f2", "f3", "fin", "dec", "lw", "L_color", "h"})
            QVERIFY2(f.w->findChild<QAction*>(QLatin1String(name)), name);
        // "X min=" shows its whole text beside its box
        QVERIFY(f.w->Label1->fontMetrics().horizontalAdvance(f.w->Label1->text()) <= f.w->Label1->width());
        QVERIFY(!f.w->Label1->geometry().intersects(f.w->TextX2->geometry()));
        QCOMPARE(f.w->Commandx1->text(), QStringLiteral("Select  a  BMP"));
        QCOMPARE(f.w->TextX7->toolTip(), QStringLiteral("Z value will be substracted from the datum value"));
        QVERIFY(f.w->TextX1->isReadOnly());
        QVERIFY(!f.w->CheckX1->isChecked());
        QCOMPARE(f.w->HXScroll1->minimum(), -1000);
        QCOMPARE(f.w->HXScroll1->pageStep(), 100);
        QCOMPARE(f.w->Image2->size(), QSize(57, 57));
        QCOMPARE(f.w->size(), QSize(717, 517));
        // 1000 twips at 15 twips per pixel is 66.7, which gives the 67-pixel gap.
        QCOMPARE(f.w->Image1->width(), 717 - 67);   // 1000 twips narrower than the window
    }

    // P6=abc is not a number, so reading stops there: Digit_Decimals (P6) and Digit_Line_Width
    // (P7) both end at 0, even though P7=4 is valid. On close, keys already present are rewritten
    // in place. Missing keys (F2, F3, P3, P4, P8) are appended at the end of the section, before
    // [Other]. The comment line and the other section are kept as they were.
    void readingStopsAtABadValueAndClosingKeepsTheFile()
    {
        QVERIFY(writeBytes(settingsPath(), "; mine\r\n[Digitizalisation]\r\nF1=/pics/a.bmp\r\nP2=-5\r\nP5=20\r\n"
                                           "P6=abc\r\nP7=4\r\n[Other]\r\nK=v\r\n"));
        Fixture f;
        QCOMPARE(f.w->f1->text(), QStringLiteral("/pics/a.bmp"));
        QCOMPARE(f.w->TextX2->text(), QStringLiteral("-5"));
        QCOMPARE(f.w->TextX5->text(), QStringLiteral("20"));
        QCOMPARE(f.g().Digit_Decimals, qint16(0));
        QCOMPARE(f.g().Digit_Line_Width, qint16(0));
        QCOMPARE(f.g().Digit_Line_Color, 0);
        // P4 holds the X max box, so this edit must appear as P4=50 in the saved file.
        f.w->TextX4->setText(QStringLiteral("50"));
        f.w->close();
        QVERIFY(!f.w->isVisible());
        QCOMPARE(bytesOf(settingsPath()),
                 QByteArray("; mine\r\n[Digitizalisation]\r\nF1=/pics/a.bmp\r\nP2=-5\r\nP5=20\r\nP6=0\r\nP7=0\r\n"
                            "F2=c:\\rask\\data\\aire.bmp\r\nF3=c:\\rask\\data\\aire.bmp\r\nP3=0\r\nP4=50\r\nP8=0\r\n"
                            "[Other]\r\nK=v\r\n"));
    }

    // Closing the registered window only hides it; it also saves settings. A second show through
    // the registry returns the same widget.
    void theRegistryKeepsOneWindow()
    {
        Fixture f(false);
        conv::registerDigitizer(f.hub.registry());
        QWidget* first = f.hub.registry().show(conv::target::digit);
        QVERIFY(qobject_cast<digit*>(first));
        // The QPointer becomes null if the widget is deleted, which is how the test tells hiding
        // from deletion.
        QPointer<QWidget> alive(first);
        first->close();
        QCoreApplication::processEvents();
        QVERIFY(alive);                     // hidden, not deleted
        QVERIFY(!first->isVisible());
        QVERIFY(QFileInfo::exists(settingsPath()));   // saved at close
        QCOMPARE(f.hub.registry().show(conv::target::digit), first);
        QVERIFY(first->isVisible());
    }

    void pictureDialog()
    {
        Fixture f;
        const QString bmp = f.picture("map.bmp");
        f.g().Work_Folder = f.dir.path() + "/";
        // A cancelled file dialog leaves the path box at its single-space text and Current_File
        // empty.
        f.prompts.files.push_back(std::nullopt);   // cancelled: nothing changes
        QTest::mouseClick(f.w->Commandx1, Qt::LeftButton);
        QCOMPARE(f.w->TextX1->text(), QStringLiteral(" "));
        QCOMPARE(f.g().Current_File, QString());
        QCOMPARE(f.w->Image2->size(), QSize(57, 57));

        f.prompts.files.push_back(bmp);
        QTest::mouseClick(f.w->Commandx1, Qt::LeftButton);
        // The open prompt is titled "BMP File selection" and starts in Work_Folder. The filter
        // also offers PNG.
        QCOMPARE(f.prompts.asked.last(), "open|BMP File selection|" + f.dir.path() + "/");
        QVERIFY(f.hub.dialog().Filter.contains(QStringLiteral("|*.PNG|")));
        QCOMPARE(f.w->TextX1->text(), bmp);
        QCOMPARE(f.g().Current_File, bmp);
        QCOMPARE(f.g().Work_Folder, f.dir.path() + "/");
        QCOMPARE(f.w->Image2->size(), QSize(200, 100));
        // Scroll ranges are the picture size in twips, both ways: 200 px * 15 = 3000, so the
        // horizontal range is -3000..3000, and 100 px * 15 = 1500 vertically.
        QCOMPARE(f.w->HXScroll1->maximum(), 3000);   // twips
        QCOMPARE(f.w->HXScroll1->minimum(), -3000);
        QCOMPARE(f.w->VXScroll1->maximum(), 1500);
        // A shown picture goes to the front of the recent list and onto f1.
        QCOMPARE(f.w->recentPictures().value(0), bmp);
        QCOMPARE(f.w->f1->text(), bmp);
        QCOMPARE(f.w->Image2->cursor().shape(), Qt::CrossCursor);
    }

    void picturesShowAtNaturalSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("exact");
        QTest::newRow("BMP") << "a.BMP" << QByteArray("BMP") << true;
        QTest::newRow("PNG") << "a.png" << QByteArray("PNG") << true;
        // JPG is lossy, so only the size is checked for it. The other formats must match testImage
        // pixel for pixel.
        QTest::newRow("JPG") << "a.jpg" << QByteArray("JPG") << false;
        QTest::newRow("WMF") << "a.wmf" << QByteArray("WMF") << true;
    }
    void picturesShowAtNaturalSize()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(bool, exact);
        Fixture f;
        f.show(f.picture(name, 123, 45, format.constData()));
        QCOMPARE(f.w->Image2->size(), QSize(123, 45));
        if (exact)
            QCOMPARE(f.w->Image2->picture().convertToFormat(QImage::Format_RGB32), testImage(123, 45));
        QCOMPARE(f.prompts.messages(), QStringList());
    }

    void unreadablePicturesChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        suite::WmfRecorder vector(100, 100, 96);
        vector.selectPen(suite::wmf::PenSolid, 1, 0);
        vector.line({0, 0}, {50, 50});
        QByteArray damaged = vector.finish();
        damaged[40] = 1;                                  // the first record's size: 1 word
        const QByteArray wmf = suite::placeableWmf(testImage(30, 30));
        QTest::newRow("damaged vector metafile") << "v.wmf" << damaged;
        QTest::newRow("no metafile header") << "np.wmf" << wmf.mid(40);
        QTest::newRow("cut metafile") << "cut.wmf" << wmf.left(wmf.size() / 2);
        QTest::newRow("text named .bmp") << "t.bmp" << QByteArray("just text\r\n");
    }
    // A picture that fails to load gives exactly one message. It leaves the previous picture, its
    // scroll range (80 * 15 = 1200 twips), the user scale, Work_Folder and the recent list as they
    // were.
    void unreadablePicturesChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        Fixture f;
        const QString good = f.picture("good.png", 80, 60, "PNG");
        f.show(good);
        const QString bad = f.path(name);
        QVERIFY(writeBytes(bad, bytes));
        // A marker folder, so any change made by the failed load would show.
        f.g().Work_Folder = QStringLiteral("/kept/");
        // Set before the failed load. yMax then shows that the user scale still reads the boxes
        // and was not rebuilt from the bad file.
        f.w->TextX5->setText(QStringLiteral("50"));
        const QStringList recent = f.w->recentPictures();

        f.prompts.files.push_back(bad);
        QTest::mouseClick(f.w->Commandx1, Qt::LeftButton);
        QCOMPARE(f.prompts.messages().size(), 1);
        QVERIFY(f.prompts.messages().front().startsWith(bad + " cannot be read as a picture"));
        QCOMPARE(f.w->TextX1->text(), good);
        QCOMPARE(f.g().Work_Folder, QStringLiteral("/kept/"));
        QCOMPARE(f.w->recentPictures(), recent);
        QCOMPARE(f.w->Image2->size(), QSize(80, 60));
        QCOMPARE(f.w->HXScroll1->maximum(), 80 * 15);
        QCOMPARE(f.w->userScale().pictureSize(), QSize(80, 60));
        QCOMPARE(f.w->userScale().yMax(), 50.0);
    }

    // The recent list is newest first and holds three entries. Reopening B through f2 puts it in
    // front again even though it is already listed, and A, the oldest, drops off: {c,b,a} becomes
    // {b,c,b}.
    void recentPictures()
    {
        Fixture f;
        const QString a = f.picture("A.bmp"), b = f.picture("B.bmp", 50, 40), c = f.picture("C.png", 20, 10, "PNG");
        for (const QString& p : {a, b, c})
            f.show(p);
        QCOMPARE(f.w->recentPictures(), QStringList({c, b, a}));
        f.w->f2->trigger();   // B again: listed twice
        QCOMPARE(f.w->recentPictures(), QStringList({b, c, b}));
        QCOMPARE(f.w->TextX1->text(), b);
        QCOMPARE(f.w->Image2->size(), QSize(50, 40));
        QCOMPARE(f.w->f3->text(), b);

        // Unlike an unreadable picture, a missing file raises no message. Only Current_File takes
        // the path, while the picture, the path box and the list stay.
        QFile::remove(c);     // a missing entry changes only Current_File
        f.w->f2->trigger();
        QCOMPARE(f.g().Current_File, c);
        QCOMPARE(f.w->TextX1->text(), b);
        QCOMPARE(f.w->recentPictures(), QStringList({b, c, b}));
        QCOMPARE(f.prompts.messages(), QStringList());
    }

    // The cursor position maps linearly from picture pixels to the box ranges. With the defaults,
    // X runs 0..100 over 200 px and Y runs 0..100 over 100 px, with Y min at the top row. So pixel
    // (50,25) gives X = 50 * 100 / 200 = 25 and Y = 25.
    void cursorPositionInTheUserScale()
    {
        Fixture f;
        f.show(f.picture("s.bmp", 200, 100));
        auto move = [&](QPointF p) {
            QMouseEvent e(QEvent::MouseMove, p, f.w->Image2->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(f.w->Image2, &e);
        };
        move({50, 25});
        QCOMPARE(f.w->TextX6->text(), QStringLiteral("X= 25  Y= 25"));
        f.w->TextX3->setText(QStringLiteral("100"));   // Y min 100, Y max 0: Y grows upward
        f.w->TextX5->setText(QStringLiteral("0"));
        f.w->TextX2->setText(QStringLiteral("-100"));
        // With X -100..100 and Y 100..0, pixel (50,25) gives X = -100 + 200 * 50 / 200 = -50 and Y
        // = 100 - 100 * 25 / 100 = 75.
        move({50, 25});
        QCOMPARE(f.w->TextX6->text(), QStringLiteral("X=-50  Y= 75"));
        f.w->TextX4->setText(QStringLiteral("-100"));  // equal: a constant
        // With X min equal to X max, every pixel maps to -100.
        move({150, 25});
        QCOMPARE(f.w->TextX6->text(), QStringLiteral("X=-100  Y= 75"));
    }

    // The Y min and X max boxes accept digits and Backspace only, with one beep per rejected key:
    // in "1a2-.5", the keys 'a', '-' and '.' give 3 beeps. X min has no filter, and the user scale
    // reads "-1.5e" as -1.5.
    void digitsOnlyInYMinAndXMax()
    {
        Fixture f;
        for (QLineEdit* box : {f.w->TextX3, f.w->TextX4}) {
            box->clear();
            const int before = f.prompts.beeps;
            QTest::keyClicks(box, QStringLiteral("1a2-.5"));
            QCOMPARE(box->text(), QStringLiteral("125"));
            QCOMPARE(f.prompts.beeps - before, 3);
            QTest::keyClick(box, Qt::Key_Backspace);
            QCOMPARE(box->text(), QStringLiteral("12"));
        }
        const int before = f.prompts.beeps;
        f.w->TextX2->clear();
        QTest::keyClicks(f.w->TextX2, QStringLiteral("-1.5e"));
        QCOMPARE(f.w->TextX2->text(), QStringLiteral("-1.5e"));
        QCOMPARE(f.prompts.beeps, before);
        QCOMPARE(f.w->userScale().xMin(), -1.5);
    }

    // Scroll values are in twips, and the picture moves the opposite way by value / 15 pixels: 150
    // gives x = -10, and -300 gives y = +20. The 900 px picture's maximum of 13500 gives x = -900.
    void scrollingAndResizing()
    {
        Fixture f;
        f.show(f.picture("big.png", 900, 700, "PNG"));
        f.w->HXScroll1->setValue(150);
        QCOMPARE(f.w->Image2->pos(), QPoint(-10, 0));
        f.w->VXScroll1->setValue(-300);
        QCOMPARE(f.w->Image2->pos(), QPoint(-10, 20));
        f.w->HXScroll1->setValue(f.w->HXScroll1->maximum());
        QCOMPARE(f.w->Image2->x(), -900);
        // showing a picture brings its corner back
        f.show(f.picture("b2.bmp", 40, 30));
        QCOMPARE(f.w->Image2->pos(), QPoint(0, 0));
        QCOMPARE(f.w->HXScroll1->value(), 0);

        // After a resize, the picture area keeps its 67-pixel gap to the window width, and the
        // scroll bars follow that area's width and height.
        f.w->resize(900, 600);
        QCoreApplication::processEvents();
        QCOMPARE(f.w->Image1->width(), 900 - 67);
        QCOMPARE(f.w->HXScroll1->width(), f.w->Image1->width());
        QCOMPARE(f.w->VXScroll1->height(), f.w->Image1->height());
        QVERIFY(f.w->Image1->geometry().bottom() < f.w->centralWidget()->height());
        QVERIFY(f.w->Image1->height() > 400);
    }

    // The run file is named after the answer read as a number: "12abc" gives 12 and an empty
    // answer gives 0, while 12.5 and -3 keep their text.
    void runFileNames_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("file");
        QTest::newRow("100") << "100" << "100.dat";
        QTest::newRow("12.5") << "12.5" << "12.5.dat";
        QTest::newRow("-3") << "-3" << "-3.dat";
        QTest::newRow("0.5") << "0.5" << "0.5.dat";
        QTest::newRow("empty") << "" << "0.dat";
        QTest::newRow("text") << "12abc" << "12.dat";
    }
    void runFileNames()
    {
        QFETCH(QString, answer);
        QFETCH(QString, file);
        Fixture f;
        f.show(f.picture("map.bmp"));
        // No input is queued for this prompt, and the scripted prompts treat that as a cancel. So
        // no run starts.
        f.leftClick({10, 10});   // the press finds no run; the click starts one
        QCOMPARE(f.prompts.asked.last(), "input|Dodaror Uvav ador Ezarava 1.0|Enter the elevation or line number|100");
        QCOMPARE(f.g().Digit_Running, qint16(0));   // unscripted: cancelled
        f.startRun(answer);
        QCOMPARE(f.g().Digit_Running, qint16(1));
        QCOMPARE(f.g().Digit_Count, 0);
        QCOMPARE(f.g().Digit_XYZ_File, f.path(file));
        QVERIFY(QFileInfo::exists(f.path(file)));
        QVERIFY(f.w->runFileOpen());
        // While a run's file is open, a second start is ignored, so no 55.dat appears.
        f.startRun("55");   // a run is open: no second one
        QVERIFY(!QFileInfo::exists(f.path("55.dat")));
    }

    void runStartRefusals()
    {
        Fixture f;
        f.show(f.picture("map.bmp"));
        f.prompts.inputs.push_back(std::nullopt);   // cancel: no run, no file
        f.w->Image2_Click();
        QCOMPARE(f.g().Digit_Running, qint16(0));
        QVERIFY(!QFileInfo::exists(f.path("100.dat")));

        // an existing file is never emptied silently
        QVERIFY(writeBytes(f.path("7.dat"), "keep me\r\n"));
        // Answering No to the replace question leaves both the file's bytes and the running flag
        // untouched. Yes empties the file and starts the run.
        f.prompts.answers.push_back(Answer::No);
        f.startRun("7");
        QCOMPARE(f.prompts.messages().last(), f.path("7.dat") + " already exists, replace it ?");
        QCOMPARE(f.g().Digit_Running, qint16(0));
        QCOMPARE(bytesOf(f.path("7.dat")), QByteArray("keep me\r\n"));
        f.prompts.answers.push_back(Answer::Yes);
        f.startRun("7");
        QCOMPARE(f.g().Digit_Running, qint16(1));
        QCOMPARE(bytesOf(f.path("7.dat")), QByteArray());
        // Ends run 7, so the next start is not blocked by an open run.
        f.prompts.answers.push_back(Answer::Yes);
        f.rightClick();

        // an unwritable folder: a message, no run
        f.g().Work_Folder = f.path("no/such/") ;
        f.startRun("9");
        QCOMPARE(f.g().Digit_Running, qint16(0));
        // An uncreatable file gives a message and no run. Digit_XYZ_File keeps the last file that
        // did open.
        QVERIFY(f.prompts.messages().last().startsWith("The file " + f.path("no/such/9.dat") + " cannot be created"));
        QCOMPARE(f.g().Digit_XYZ_File, f.path("7.dat"));
    }

    // Each line holds three fields of 14 characters: a sign column (a space when positive), then
    // the digits, then padding. The Z value ends the line with a trailing space. The click at
    // pixel (10,10) on 200x100 with default boxes gives X = 10 * 100 / 200 = 5 and Y = 10.
    void pointsAreWrittenInColumns()
    {
        Fixture f;
        f.show(f.picture("map.bmp", 200, 100));
        f.startRun("100");
        f.leftClick({10, 10});             // X 5, Y 10 through a real click
        f.point(17.25f, 20.5f);
        const QStringList lines = fileLines(f.path("100.dat"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], " 5" + QString(12, ' ') + " 10" + QString(11, ' ') + " 100 ");
        for (const QString& l : lines) {
            // With fields at columns 0, 14 and 28, positions 1, 15 and 29 hold each value's first
            // digit.
            QVERIFY(l[1] != ' ' && l[15] != ' ' && l[29] != ' ');
            QCOMPARE(l[0], QLatin1Char(' '));
        }
        QCOMPARE(f.g().Digit_Count, 2);

        // 0 decimals cut X and Y to whole numbers
        f.g().Digit_Decimals = 0;
        f.point(12.7f, -12.7f);
        QCOMPARE(fileLines(f.path("100.dat")).last(), " 12" + QString(11, ' ') + "-12" + QString(11, ' ') + " 100 ");
    }

    // A press, release, double click and release at one spot counts as a single click. The first
    // such gesture starts the run with one prompt; the second adds exactly one point. Pixel
    // (40,30) gives X = 20 and Y = 30.
    void aDoubleClickIsOneClick()
    {
        Fixture f;
        f.show(f.picture("map.bmp", 200, 100));
        auto send = [&](QEvent::Type type) {
            const QPointF p(40, 30);
            QMouseEvent e(type, p, f.w->Image2->mapToGlobal(p), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.w->Image2, &e);
        };
        auto doubleClick = [&] {
            for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                   QEvent::MouseButtonRelease})
                send(t);
        };
        f.prompts.inputs.push_back(QStringLiteral("100"));
        doubleClick();   // starts the run, as the help says; asks once
        QCOMPARE(f.g().Digit_Running, qint16(1));
        QCOMPARE(f.prompts.asked.size(), 1);
        doubleClick();   // one point
        QCOMPARE(f.g().Digit_Count, 1);
        QCOMPARE(fileLines(f.path("100.dat")), QStringList{" 20" + QString(11, ' ') + " 30" + QString(11, ' ') + " 100 "});
    }

    // With CheckX1 ticked, each point prompts for Z, numbered from the current count plus one.
    // With a datum of 250 the stored Z is 250 - 12 = 238; with a datum of 0 the answer is taken as
    // it is.
    void askForZ()
    {
        Fixture f;
        f.show(f.picture("map.bmp"));
        f.startRun("100");
        f.w->CheckX1->setChecked(true);
        f.w->TextX7->setText(QStringLiteral("250"));
        f.prompts.inputs.push_back(QStringLiteral("12"));
        f.point(1, 1);
        QCOMPARE(f.prompts.asked.last(), QStringLiteral("input|Dodaror Uvav ador Ezarava 1.0|Enter the Z value for point  1|"));
        QCOMPARE(f.g().Digit_Z_Value, 238.0);
        f.w->TextX7->setText(QStringLiteral("0"));
        f.prompts.inputs.push_back(QStringLiteral("12"));
        f.point(2, 2);
        QCOMPARE(f.g().Digit_Z_Value, 12.0);
        // A cancelled Z prompt adds no point, so the count stays at 2.
        f.prompts.inputs.push_back(std::nullopt);   // cancel: no point
        f.point(3, 3);
        QCOMPARE(f.g().Digit_Count, 2);
        // With the box unticked, no prompt is shown and the last Z (12) is written again for point
        // 4.
        f.w->CheckX1->setChecked(false);            // unticked: Z kept
        f.point(4, 4);
        const QStringList lines = fileLines(f.path("100.dat"));
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith(" 238 "));
        QVERIFY(lines[1].endsWith(" 12 "));
        QVERIFY(lines[2].endsWith(" 12 "));
        QVERIFY(lines[2].startsWith(" 4 "));
    }

    void endOfRunAndTheEditor()
    {
        Fixture f;
        f.show(f.picture("map.bmp"));
        // The scoped launcher records program starts instead of running them. The editor file is a
        // real executable script, so it exists when the window looks it up.
        suite::RecordingLauncher launcher;
        suite::ScopedLauncher scoped(launcher);
        const QString editor = f.path("editor");
        QVERIFY(writeBytes(editor, "#!/bin/sh\n"));
        QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Before any run has a file, Yes asks the question but launches nothing.
        f.prompts.answers.push_back(Answer::Yes);   // Yes before any run opens nothing
        f.rightClick();
        QVERIFY(launcher.starts.empty());
        QCOMPARE(f.prompts.messages(), QStringList{"Save the data ?"});

        f.startRun("100");
        f.point(1, 1);
        f.prompts.answers.push_back(Answer::No);   // No: the run goes on
        f.rightClick();
        QCOMPARE(f.g().Digit_Running, qint16(1));
        f.point(2, 2);
        QCOMPARE(f.g().Digit_Count, 2);

        // The run's .dat file is opened with whatever program the lookup returns for "txt".
        f.w->findAssociatedProgram = [&](const QString& ext) { return ext == "txt" ? editor : QString(); };
        f.prompts.answers.push_back(Answer::Yes);
        // The middle button also ends the run: the file is closed and, after Yes, the editor is
        // started with the file as its only argument.
        QTest::mouseClick(f.w->Image2, Qt::MiddleButton, {}, QPoint(3, 3));
        QCOMPARE(f.g().Digit_Running, qint16(0));
        QVERIFY(!f.w->runFileOpen());
        QCOMPARE(launcher.starts.size(), size_t(1));
        QCOMPARE(launcher.starts[0].program, editor);
        QCOMPARE(launcher.starts[0].arguments, QStringList{f.path("100.dat")});
        QCOMPARE(fileLines(f.path("100.dat")).size(), 2);

        f.prompts.answers.push_back(Answer::Yes);   // after a run: that run's file again
        f.rightClick();
        QCOMPARE(launcher.starts.size(), size_t(2));
        QCOMPARE(launcher.starts[1].arguments, QStringList{f.path("100.dat")});

        // With no program found, the answer produces a message ending in the file path instead of
        // a launch.
        f.w->findAssociatedProgram = [](const QString&) { return QString(); };   // no editor
        f.prompts.answers.push_back(Answer::Yes);
        f.rightClick();
        QCOMPARE(launcher.starts.size(), size_t(2));
        QVERIFY(f.prompts.messages().last().endsWith(f.path("100.dat")));
        // unscripted stays 0 only if every prompt in the test found a queued answer.
        QCOMPARE(f.prompts.unscripted, 0);
    }

    // A metafile that stretches a bitmap of 8 x 2 pixels over 96 x 288768
    // (found by fuzzing) shows at that size, in its scroll ranges and user
    // scale, while only the bitmap is held: each part is scaled as it is
    // painted, and parts painted apart meet without a seam.
    void enlargedMetafileBitmapsAreScaledWherePainted()
    {
        Fixture f;
        const QString huge = f.path(QStringLiteral("enlarged.wmf"));
        QVERIFY(QFile::copy(QStringLiteral(SUITE_SOURCE_DIR "/testdata/digitizer/enlarged-tiny-bitmap.wmf"), huge));
        f.show(huge);
        // The size comes from the metafile's frame, while picture() still holds the 8x2 bitmap.
        // The scroll range is 288768 * 15 twips.
        QCOMPARE(f.w->Image2->size(), QSize(96, 288768));
        QCOMPARE(f.w->Image2->picture().size(), QSize(8, 2));
        QCOMPARE(f.w->userScale().pictureSize(), QSize(96, 288768));
        QCOMPARE(f.w->VXScroll1->maximum(), 288768 * 15);
        const QRgb blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0);
        const QImage top = f.w->Image2->grab(QRect(0, 0, 96, 40)).toImage();
        QCOMPARE(top.pixel(6, 20), blue);                 // the bitmap's pixel (0, 0): 12 x 144384 here
        QCOMPARE(top.pixel(90, 20), red);
        // This grab is the last 40 rows: 288768 - 40 = 288728.
        const QImage bottom = f.w->Image2->grab(QRect(0, 288728, 96, 40)).toImage();
        QCOMPARE(bottom.pixel(6, 20), red);
        QCOMPARE(bottom.pixel(90, 20), blue);

        const QString small = f.path(QStringLiteral("small.wmf"));
        QVERIFY(writeBytes(small, suite::placeableWmf(testImage(20, 10), 48)));
        f.show(small);
        // The 20x10 bitmap shows at 40x20 here. Grabbing columns 0..16 and 17..39 separately must
        // give the same pixels as the same parts of one whole grab.
        QCOMPARE(f.w->Image2->size(), QSize(40, 20));
        const QImage whole = f.w->Image2->grab().toImage();
        const QImage left = f.w->Image2->grab(QRect(0, 0, 17, 20)).toImage();
        const QImage right = f.w->Image2->grab(QRect(17, 0, 23, 20)).toImage();
        QCOMPARE(left, whole.copy(0, 0, 17, 20));
        QCOMPARE(right, whole.copy(17, 0, 23, 20));
    }

    // The color prompt returns pure red, stored as R + 256 * G + 65536 * B = 255. A line is added
    // from each point to the next, so the first point draws nothing.
    void linesAreDrawnAndKept()
    {
        Fixture f;
        f.show(f.picture("white.png", 200, 100, "PNG"));
        f.prompts.colors.push_back(QColor(255, 0, 0));
        f.w->L_color->trigger();
        QCOMPARE(f.g().Digit_Line_Color, 255);
        f.g().Digit_Line_Width = 3;
        f.startRun("1");
        f.leftClick({20, 20});
        QVERIFY(f.w->Image2->lines().isEmpty());   // the first point draws nothing
        f.leftClick({120, 70});
        QCOMPARE(f.w->Image2->lines().size(), 1);
        const QImage shot = f.w->Image2->grab().toImage();
        // The line from (20,20) to (120,70) has slope 0.5, so at x = 70 it sits at y = 45. With
        // width 3, rows 45 and 46 are red and row 49 is not.
        QCOMPARE(QColor(shot.pixel(70, 45)), QColor(255, 0, 0));
        QCOMPARE(QColor(shot.pixel(70, 46)), QColor(255, 0, 0));   // three pixels wide
        QVERIFY(QColor(shot.pixel(70, 49)) != QColor(255, 0, 0));
        f.point(0, 50);                             // x exactly 0: no line to it
        QCOMPARE(f.w->Image2->lines().size(), 1);
        f.leftClick({100, 10});                     // but the next line starts from it
        QCOMPARE(f.w->Image2->lines().size(), 2);
        QCOMPARE(f.w->Image2->lines().last().line, QLineF(0, 50, 100, 10));
        f.w->Image2->repaint();
        QCOMPARE(f.w->Image2->lines().size(), 2);   // kept over repaints
        f.show(f.picture("other.bmp"));
        QVERIFY(f.w->Image2->lines().isEmpty());    // until another picture
    }

    // Closing the window only hides it, and the open run survives. After 1500 points plus one
    // more, all 1501 lines are in the file while it is still open. The fin action quits once,
    // closes the file and saves the settings, including the X min edited just before.
    void aRunOutlivesClosingAndEndKeepsEveryLine()
    {
        Fixture f;
        f.show(f.picture("map.bmp"));
        f.startRun("5");
        for (int i = 1; i <= 1500; ++i)
            f.point(float(i) / 10, 2);
        f.w->close();
        QVERIFY(!f.w->isVisible());
        QVERIFY(f.w->runFileOpen());
        f.w->show();
        f.point(1, 1);
        QCOMPARE(f.g().Digit_Count, 1501);
        QCOMPARE(fileLines(f.path("5.dat")).size(), 1501);   // every line on disk at once
        f.w->TextX2->setText(QStringLiteral("-7"));
        f.w->fin->trigger();
        QCOMPARE(f.quits, 1);
        QVERIFY(!f.w->runFileOpen());
        QCOMPARE(fileLines(f.path("5.dat")).size(), 1501);
        QCOMPARE(iniValue("P2"), QStringLiteral("-7"));
        QCOMPARE(iniValue("F1"), f.path("map.bmp"));
    }

    // Each step gives an input answer, the value expected afterwards, and whether a refusal
    // message must follow. Decimals: cancel keeps the value, -1 and 40000 are refused, "2.5" is
    // cut to 2 and "" gives 0. Widths: 70000 keeps 4 without a check on messages, and "7.5" rounds
    // up to 8.
    void settingsPrompts()
    {
        Fixture f;
        const QString title = QStringLiteral("Dodaror Uvav ador Ezarava 1.0");
        struct Step {
            std::optional<QString> answer;
            qint16 expected;
            bool refused;
        };
        const Step decimals[] = {{"5", 5, false},          {std::nullopt, 5, false}, {"-1", 5, true},
                                 {"40000", 5, true},       {"2.5", 2, false},        {"", 0, false}};
        for (const Step& s : decimals) {
            const int before = f.prompts.messages().size();
            f.prompts.inputs.push_back(s.answer);
            f.w->dec->trigger();
            // When a refusal message follows, the input prompt is the second-to-last entry in
            // asked.
            QCOMPARE(f.prompts.asked.last().startsWith("message|") ? f.prompts.asked[f.prompts.asked.size() - 2]
                                                                   : f.prompts.asked.last(),
                     "input|" + title + "|Enter the number of decimale|2");
            QCOMPARE(f.g().Digit_Decimals, s.expected);
            QCOMPARE(f.prompts.messages().size() - before, s.refused ? 1 : 0);
        }
        const Step widths[] = {{"4", 4, false}, {"70000", 4, false}, {std::nullopt, 4, false}, {"7.5", 8, false}};
        for (const Step& s : widths) {
            f.prompts.inputs.push_back(s.answer);
            f.w->lw->trigger();
            QCOMPARE(f.prompts.asked.last(), "input|" + title + "|Enter the line width (1-10)|2");
            QCOMPARE(f.g().Digit_Line_Width, s.expected);
        }
        f.prompts.colors.push_back(QColor(1, 2, 3));
        f.w->L_color->trigger();
        QCOMPARE(f.prompts.asked.last(), QStringLiteral("color|Visual_RASK Dead trace Color selection|#000000"));
        // The color is packed as R + 256 * G + 65536 * B: 1 + 512 + 196608 = 197121.
        QCOMPARE(f.g().Digit_Line_Color, 1 + 256 * 2 + 65536 * 3);
        f.prompts.colors.push_back(std::nullopt);   // cancel keeps it
        f.w->L_color->trigger();
        QCOMPARE(f.g().Digit_Line_Color, 1 + 256 * 2 + 65536 * 3);
        // Closing saves the last accepted values: P6 = 0 from the empty answer, P7 = 8 and P8 =
        // 197121.
        f.w->close();
        QCOMPARE(iniValue("P6"), QStringLiteral("0"));
        QCOMPARE(iniValue("P7"), QStringLiteral("8"));
        QCOMPARE(iniValue("P8"), QString::number(1 + 256 * 2 + 65536 * 3));
    }

    // A PromptsOwner makes its widget the parent of Qt prompts while it lives, and puts the
    // previous parent back when destroyed. Scripted prompts are also accepted by it.
    void dialogsComeUpOverTheDigitizer()
    {
        QWidget main;
        suite::QtPrompts qt(&main);
        {
            QWidget tool;
            const suite::PromptsOwner owner(qt, &tool);
            QCOMPARE(qt.parent(), &tool);
        }
        QCOMPARE(qt.parent(), &main);
        suite::ScriptedPrompts scripted;   // scripted prompts are left alone
        const suite::PromptsOwner owner(scripted, &main);
    }

    void helpText()
    {
        Fixture f;
        const QString text = QStringLiteral(
            " How to use RUZEVADU Module\r\nLoad any BMP or JPG file  \r\nEnter X min and max, Y min and max  \r\n"
            "Then double click to start digitalization  \r\nThen click on the point you need X,Y coordinates  \r\n"
            "Press right mouse button to end\r\n  \r\n");
        // The help menu action and the CommandX2 button show the same text, so two identical
        // messages are expected, shown as information.
        f.w->h->trigger();
        QTest::mouseClick(f.w->CommandX2, Qt::LeftButton);
        QCOMPARE(f.prompts.messages(), QStringList({text, text}));
        QCOMPARE(f.prompts.asked.last(), "message|Dodaror Uvav ador Ezarava 1.0|" + text);
        QCOMPARE(f.prompts.icons.back(), suite::Icon::Information);
        QCOMPARE(f.g().Line_Break, QStringLiteral("\r\n"));
    }
};

// QTEST_MAIN creates the application and runs every slot. The .moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestDigit)
#include "tst_conv_dig_window.moc"
