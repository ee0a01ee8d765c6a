// The exchange windows offscreen, opened through the conversion utility's own
// main window: the Conversion window's captions, dialogs, mode switch and
// result box; the SEG-Y window's boxes, key filters, test display and read-out;
// the SU to SEG-Y window's dialogs and key filters.

#include "ExchangeTestSupport.h"
#include "common/PictureBox.h"
#include "conversion/exchange/SegyProcedures.h"
#include "conversion/exchange/window/Convert.h"
#include "conversion/exchange/window/RegisterExchange.h"
#include "conversion/exchange/window/SEGY.h"
#include "conversion/exchange/window/SU2SGY.h"
#include "conversion/hub/Program.h"
#include "conversion/hub/Registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

using namespace exctest;

namespace {

// Scripted prompts whose timed box is the real one.
class RealTimedBox final : public suite::Prompts {
public:
    explicit RealTimedBox(suite::ScriptedPrompts& script) : s_(script) {}
    suite::Answer message(const QString& t, const QString& x, suite::Icon i, suite::Buttons b) override
    {
        return s_.message(t, x, i, b);
    }
    std::optional<QString> input(const QString& t, const QString& p, const QString& v) override
    {
        return s_.input(t, p, v);
    }
    std::optional<QString> openFile(const QString& t, const QString& f, const QString& x) override
    {
        return s_.openFile(t, f, x);
    }
    std::optional<QString> saveFile(const QString& t, const QString& p, const QString& x) override
    {
        return s_.saveFile(t, p, x);
    }
    std::optional<QStringList> openFiles(const QString& t, const QString& f, const QString& x) override
    {
        return s_.openFiles(t, f, x);
    }
    std::optional<QColor> color(const QString& t, const QColor& c) override { return s_.color(t, c); }
    std::optional<QFont> font(const QString& t, const QFont& f) override { return s_.font(t, f); }
    bool printSetup(const QString& t, QPrinter& p) override { return s_.printSetup(t, p); }
    void timedMessage(const QString& t, const QString& x, int ms, suite::Icon i) override
    {
        s_.timedMessage(t, x, ms, i);
        real_.timedMessage(t, x, ms, i);
    }
    void beep() override { s_.beep(); }

private:
    suite::ScriptedPrompts& s_;
    suite::QtPrompts real_;
};

// The whole program with the exchange windows registered.
struct App {
    QTemporaryDir programDir;
    QTemporaryDir settingsDir;
    QTemporaryDir workDir;
    suite::ScriptedPrompts prompts;
    RealTimedBox realTimed{prompts};
    std::unique_ptr<conv::Program> program;

    explicit App(bool realTimedBox = false)
    {
        suite::setProgramFolder(programDir.path());
        qputenv("TELLURIX_CONFIG_DIR", settingsDir.path().toUtf8());
        linkModules(programDir.path());
        program = std::make_unique<conv::Program>(realTimedBox ? static_cast<suite::Prompts&>(realTimed)
                                                               : static_cast<suite::Prompts&>(prompts),
                                                  conv::registerExchange);
    }
    ~App()
    {
        program.reset();
        suite::setProgramFolder(QString());
        qunsetenv("TELLURIX_CONFIG_DIR");
    }
    conv::Hub& hub() { return program->hub(); }
    QString work(const QString& name) const { return workDir.path() + "/" + name; }
    // Clicks an option of the main window.
    void click(const char* control)
    {
        auto* b = qobject_cast<QAbstractButton*>(program->window().control(QString::fromLatin1(control)));
        QVERIFY(b);
        QVERIFY(b->isEnabled());
        b->click();
    }
    template <class W>
    W* window(const QString& name)
    {
        return qobject_cast<W*>(hub().registry().window(name));
    }
};

QByteArray kgsInteger(int count, int ns)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        QByteArray t(240 + 2 * ns, '\0');
        suite::putInt16LE(t, 114, qint16(ns));
        suite::putInt16LE(t, 116, 1000);
        for (int k = 0; k < ns; ++k)
            suite::putInt16LE(t, 240 + 2 * k, qint16(k));
        bytes += t;
    }
    return bytes;
}

// Pixels of an image that are not the background.
int inked(const QImage& image, const QRect& area, QRgb background)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != background)
                ++n;
    return n;
}

void typeKey(QWidget* w, char c)
{
    QTest::keyClick(w, c);
}

} // namespace

class TestExchangeWindows : public QObject {
    Q_OBJECT
private slots:
    void convertOpensInItsMode();
    void convertDialogs();
    void convertModeSwitchKeepsTheCaption();
    void resultBoxClosesItselfAndTheWindow();
    void resultBoxConfirmedEarly();
    void segyWindowAsShipped();
    void segyKeyFiltersHoldAgainstPaste();
    void segyTestDrawsAndEnablesConvert();
    void segyDisplayCases();
    void su2sgyWindow();
};

void TestExchangeWindows::convertOpensInItsMode()
{
    App app;
    app.hub().state().Input_File = "/last/input.su";
    app.click("Option3");
    auto* w = app.window<conv::Convert>("Convert");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral(" Conversion KGS Integers to SU "));
    QCOMPARE(w->Text1->text(), QStringLiteral("/last/input.su"));
    QCOMPARE(w->Text2->text(), QStringLiteral(" "));
    QVERIFY(!w->Frame1->isVisible());
    QVERIFY(w->Option1->isChecked());
    QCOMPARE(w->size(), QSize(328, 150));
    for (const char* name : {"Command3", "Text1", "Command4", "Text2", "Frame1", "Option1", "Option2",
                             "ProgressBar1", "Command1", "Command2"})
        QVERIFY2(w->findChild<QWidget*>(QString::fromLatin1(name)), name);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Current_File first; "SEGY2SU" shows the byte-order frame; an empty input says so.
    app.hub().state().Current_File = "/handed/on.sgy";
    app.hub().state().Conversion_Code = "SEGY2SU";
    auto* y = qobject_cast<conv::Convert*>(app.hub().registry().show("Convert"));
    QCOMPARE(y->windowTitle(), QStringLiteral(" Conversion SEG-Y to SU"));
    QCOMPARE(y->Text1->text(), QStringLiteral("/handed/on.sgy"));
    QVERIFY(y->Frame1->isVisible());
    y->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.hub().state().Current_File.clear();
    app.hub().state().Input_File.clear();
    app.click("Option13");
    auto* d = app.window<conv::Convert>("Convert");
    QCOMPARE(d->windowTitle(), QStringLiteral(" Conversion SEG-D to SU "));
    QCOMPARE(d->Text1->text(), QString());
    d->Command2->click();
    QCOMPARE(app.prompts.messages(), QStringList{"File name missing"});
    QVERIFY(d->isVisible());
}

void TestExchangeWindows::convertDialogs()
{
    App app;
    app.hub().state().Work_Folder = app.workDir.path() + "/";
    app.click("Option3");
    auto* w = app.window<conv::Convert>("Convert");
    app.prompts.files = {QStringLiteral("/data/LINE1.EVD")};
    w->Command3->click();
    QCOMPARE(w->Text1->text(), QStringLiteral("/data/LINE1.EVD"));
    QCOMPARE(w->Text2->text(), QStringLiteral("/data/LINE1.SU"));
    QCOMPARE(app.prompts.asked.back(), "open|KGS Integer File selection|" + app.workDir.path() + "/");
    // Cancel changes nothing.
    app.prompts.files = {std::nullopt};
    QTest::mouseDClick(w->Text1, Qt::LeftButton);
    QCOMPARE(app.prompts.asked.size(), 2);
    QCOMPARE(w->Text1->text(), QStringLiteral("/data/LINE1.EVD"));
    // The output dialog is the same in every mode.
    app.hub().state().Conversion_Code = "SU2KGS";
    app.prompts.files = {QStringLiteral("/data/out.DAT")};
    QTest::mouseDClick(w->Text2, Qt::LeftButton);
    QCOMPARE(app.prompts.asked.back(), "save|KGS Integer File selection|" + app.workDir.path() + "/");
    QCOMPARE(w->Text2->text(), QStringLiteral("/data/out.DAT"));
    QCOMPARE(app.hub().dialog().Filter, QStringLiteral("SU File |*.SU|All files|*.*"));
    app.prompts.files = {QStringLiteral("/data/line1.su")};
    w->Command3->click();
    QCOMPARE(w->Text2->text(), QStringLiteral("/data/line1.DAT"));
    QCOMPARE(app.prompts.asked.back(), "open|SU File selection|" + app.workDir.path() + "/");
}

void TestExchangeWindows::convertModeSwitchKeepsTheCaption()
{
    App app;
    app.click("Option3");
    auto* w = app.window<conv::Convert>("Convert");
    app.click("Option9");
    QCOMPARE(app.window<conv::Convert>("Convert"), w);
    QCOMPARE(w->windowTitle(), QStringLiteral(" Conversion KGS Integers to SU "));
    // The floating conversion runs: a KGS integer file read as floats of 500 samples.
    const QString in = app.work("a.DAT");
    SuBuilder b;
    for (int i = 0; i < 3; ++i)
        b.trace(500, 1000, nullptr, [](int k) { return float(k); });
    QVERIFY(writeBytes(in, b.bytes));
    w->Text1->setText(in);
    w->Text2->setText(app.work("a.SU"));
    app.prompts.inputs = {QStringLiteral("1")};
    QPointer<conv::Convert> guard(w);
    w->Command2->click();
    QCOMPARE(bytesOf(app.work("a.SU")).size(), b.bytes.size());
    QCOMPARE(app.prompts.asked.back(), QStringLiteral("timed|Harrowmere File converter|Conversion OK|3000"));
    QCOMPARE(w->ProgressBar1->maximum(), 3);
    QCOMPARE(w->ProgressBar1->value(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);   // closed after the result box
    // Loaded afresh: the caption of the mode in force.
    app.click("Option9");
    QCOMPARE(app.window<conv::Convert>("Convert")->windowTitle(), QStringLiteral(" Conversion KGS-FPT to SU"));
}

void TestExchangeWindows::resultBoxClosesItselfAndTheWindow()
{
    App app(true);
    app.click("Option3");
    auto* w = app.window<conv::Convert>("Convert");
    QVERIFY(writeBytes(app.work("a.EVD"), kgsInteger(4, 100)));
    w->Text1->setText(app.work("a.EVD"));
    w->Text2->setText(app.work("a.SU"));
    app.prompts.inputs = {QStringLiteral("1")};
    QPointer<conv::Convert> guard(w);
    bool boxSeen = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()
                && box->windowTitle() == "Harrowmere File converter" && box->text() == "Conversion OK")
                boxSeen = true;
    });
    probe.start(50);
    QElapsedTimer clock;
    clock.start();
    w->Command2->click();
    const qint64 elapsed = clock.elapsed();
    probe.stop();
    QVERIFY(boxSeen);
    QVERIFY2(elapsed >= 2800 && elapsed < 6000, qPrintable(QString::number(elapsed)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

void TestExchangeWindows::resultBoxConfirmedEarly()
{
    App app(true);
    app.click("Option3");
    auto* w = app.window<conv::Convert>("Convert");
    QVERIFY(writeBytes(app.work("a.EVD"), kgsInteger(2, 50)));
    w->Text1->setText(app.work("a.EVD"));
    w->Text2->setText(app.work("a.SU"));
    app.prompts.inputs = {QStringLiteral("1")};
    QPointer<conv::Convert> guard(w);
    QTimer::singleShot(300, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
                box->button(QMessageBox::Ok)->click();
    });
    QElapsedTimer clock;
    clock.start();
    w->Command2->click();
    QVERIFY(clock.elapsed() < 2500);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

void TestExchangeWindows::segyWindowAsShipped()
{
    App app;
    QVERIFY(QDir().mkpath(app.programDir.path() + "/manual"));
    QVERIFY(writeBytes(app.programDir.path() + "/manual/seg.rtf", "{\\rtf1\\ansi {\\b SEG-Y} help\\par second line}"));
    app.click("Option2");
    QCOMPARE(app.hub().state().Conversion_Code, QStringLiteral("SEGY2SU"));
    auto* w = app.window<conv::SEGY>("SEGY");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("SEG-Y to SU"));
    QCOMPARE(w->size(), QSize(477, 443));
    QCOMPARE(w->SSTab1->currentIndex(), 0);
    QCOMPARE(w->SSTab1->tabText(2), QStringLiteral("SEG-Y info"));
    QCOMPARE(w->RichTextBox1->toPlainText(), QStringLiteral("SEG-Y help\nsecond line"));
    QVERIFY(!w->Command2->isEnabled());
    QVERIFY(w->Text11->isReadOnly());
    QCOMPARE(w->Text4->text(), QStringLiteral("1024"));
    QCOMPARE(w->Text8->text(), QStringLiteral("1"));
    QCOMPARE(w->Text2->text(), QStringLiteral(" "));
    QCOMPARE(w->Check1->text(), QStringLiteral("Delete  single SU file"));
    for (const char* name : {"Command1", "List1", "Frame1", "Text4", "Text12", "Text5", "Text9", "Text1", "Text3",
                             "Text11", "Text6", "Text7", "Text8", "Check1", "Command4", "Text2", "Command5",
                             "Command2", "Command3", "ProgressBar1", "Text10", "ecran", "Text13", "Label12",
                             "RichTextBox1"})
        QVERIFY2(w->findChild<QWidget*>(QString::fromLatin1(name)), name);

    // A selection fills the list and the boxes.
    const QString a = app.work("a.sgy");
    QVERIFY(copyFile(segyio("multiformats/Format1lsb.sgy"), a));
    app.prompts.fileLists = {QStringList{a}};
    w->Command1->click();
    QCOMPARE(w->List1->count(), 1);
    QCOMPARE(w->List1->item(0)->text(), a);
    QCOMPARE(w->Text4->text(), QStringLiteral("75"));
    QCOMPARE(w->Text5->text(), QStringLiteral("414"));
    QCOMPARE(w->Text8->text(), QStringLiteral("1"));
    QCOMPARE(w->Text2->text(), app.work("a.SU"));
    // The output dialog.
    app.prompts.files = {app.work("out.su")};
    w->Command4->click();
    QCOMPARE(w->Text2->text(), app.work("out.su"));
    QCOMPARE(app.prompts.asked.back(), QStringLiteral("save|SU File name selection|"));

    // Closing deletes the probe's files.
    QVERIFY(writeBytes(conv::SegyProcedures::probeScript(), "x"));
    QVERIFY(writeBytes(conv::SegyProcedures::probeOutput(), "x"));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!QFile::exists(conv::SegyProcedures::probeScript()));
    QVERIFY(!QFile::exists(conv::SegyProcedures::probeOutput()));
}

void TestExchangeWindows::segyKeyFiltersHoldAgainstPaste()
{
    App app;
    app.click("Option2");
    auto* w = app.window<conv::SEGY>("SEGY");
    w->Text4->clear();
    for (char c : {'1', 'a', '2', '.'})
        typeKey(w->Text4, c);
    QCOMPARE(w->Text4->text(), QStringLiteral("12"));
    QCOMPARE(app.prompts.beeps, 2);
    typeKey(w->Text6, '2');
    QCOMPARE(w->Text6->text(), QStringLiteral("1"));
    QCOMPARE(app.prompts.beeps, 3);
    QTest::keyClick(w->Text6, Qt::Key_Backspace);
    typeKey(w->Text6, '0');
    QCOMPARE(w->Text6->text(), QStringLiteral("0"));
    // Pasted text with a refused character does not get in.
    QApplication::clipboard()->setText(QStringLiteral("3x4"));
    w->Text4->paste();
    QCOMPARE(w->Text4->text(), QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("34"));
    w->Text4->paste();
    QCOMPARE(w->Text4->text(), QStringLiteral("1234"));
    // Boxes without a filter take any key.
    w->Text1->clear();
    typeKey(w->Text1, 'x');
    QCOMPARE(w->Text1->text(), QStringLiteral("x"));
    QCOMPARE(app.prompts.beeps, 3);
}

void TestExchangeWindows::segyTestDrawsAndEnablesConvert()
{
    App app;
    app.click("Option2");
    auto* w = app.window<conv::SEGY>("SEGY");
    // A failed test enables Convert all the same.
    w->Command5->click();
    QVERIFY(w->Command2->isEnabled());
    QCOMPARE(app.prompts.messages().back(), QStringLiteral("Select the SEG-Y records to convert first"));

    const QString a = app.work("a.sgy");
    QVERIFY(copyFile(segyio("multiformats/Format1msb.sgy"), a));
    app.prompts.fileLists = {QStringList{a}};
    w->Command1->click();
    w->Text5->setText("24");
    w->Command5->click();
    QCOMPARE(w->SSTab1->currentIndex(), 1);
    const QRgb background = w->ecran->background().rgb();
    const QImage drawn = w->ecran->image();
    QVERIFY(inked(drawn, drawn.rect(), background) > 2000);
    // Each of the 24 columns holds its trace.
    const int column = drawn.width() / 24;
    for (int i = 0; i < 24; ++i)
        QVERIFY2(inked(drawn, QRect(i * column, 0, column, drawn.height()), background) > 50, qPrintable(QString::number(i)));
    // The read-out: the column of the trace and the time under the pointer.
    QMouseEvent move(QEvent::MouseMove, QPointF(column * 2.5, drawn.height() / 2.0), QPointF(), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->ecran, &move);
    QVERIFY2(w->ecran->toolTip().endsWith(" ms Trace= 3"), qPrintable(w->ecran->toolTip()));
    QVERIFY(w->ecran->toolTip().startsWith(" 15"));   // sample 38 of 75 at 4 ms

    // The scale box redraws at every change; an empty one draws every trace flat.
    w->Text13->clear();
    const QImage flat = w->ecran->image();
    QVERIFY(inked(flat, flat.rect(), background) < inked(drawn, drawn.rect(), background) / 2);
    QVERIFY(inked(flat, flat.rect(), background) > 0);
    w->Text13->setText("2");
    QCOMPARE(w->ecran->image(), drawn);

    // Convert now runs.
    w->Command2->click();
    QCOMPARE(bytesOf(app.work("a.SU")).size(), 414 * 540);
    QCOMPARE(app.prompts.messages().back(), QStringLiteral(" Conversion OK"));
}

void TestExchangeWindows::segyDisplayCases()
{
    App app;
    app.click("Option2");
    auto* w = app.window<conv::SEGY>("SEGY");
    const QRgb background = w->ecran->background().rgb();
    // 24 traces with Channels 30: the 24 fill the picture.
    SuBuilder b;
    for (int i = 0; i < 24; ++i)
        b.trace(200, 1000, nullptr, [](int k) { return float((k % 20) - 10); });
    QVERIFY(writeBytes(app.work("t24.su"), b.bytes));
    w->Text5->setText("30");
    w->glissor(app.work("t24.su"));
    const QImage image = w->ecran->image();
    const int column = image.width() / 24;
    QVERIFY(inked(image, QRect(23 * column, 0, column, image.height()), background) > 50);
    // 12000 samples per trace.
    SuBuilder l;
    for (int i = 0; i < 2; ++i)
        l.trace(12000, 250, nullptr, [](int k) { return std::sin(k * 0.05f); });
    QVERIFY(writeBytes(app.work("long.su"), l.bytes));
    w->glissor(app.work("long.su"));
    QVERIFY(inked(w->ecran->image(), w->ecran->image().rect(), background) > 1000);
    // A file whose ns is 0 leaves the picture as it was.
    const QImage before = w->ecran->image();
    QVERIFY(writeBytes(app.work("zero.su"), QByteArray(480, '\0')));
    w->glissor(app.work("zero.su"));
    QCOMPARE(w->ecran->image(), before);
}

void TestExchangeWindows::su2sgyWindow()
{
    App app;
    // The option ships hidden: the window is opened by its name.
    auto* w = qobject_cast<conv::SU2SGY*>(app.hub().registry().show("SU2SGY"));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("SU to SEGY "));
    QCOMPARE(w->Text4->text(), QStringLiteral("10000"));
    QCOMPARE(w->size(), QSize(331, 277));
    // every box and label of the parameter frame lies inside it, the last one too
    w->show();
    auto* frame = w->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    QVERIFY(frame);
    const QList<QWidget*> inFrame = frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(inFrame.size(), 12);
    for (QWidget* c : inFrame)
        QVERIFY2(frame->contentsRect().contains(c->geometry()), qPrintable(c->objectName()));
    SuBuilder b;
    for (int i = 0; i < 48; ++i)
        b.trace(1000, 500, nullptr, nullptr);
    const QString in = app.work("line1.su");
    QVERIFY(writeBytes(in, b.bytes));
    app.prompts.files = {in};
    w->Command3->click();
    QCOMPARE(w->Text1->text(), in);
    QCOMPARE(w->Text2->text(), app.work("line1.SGY"));
    QCOMPARE(w->Text4->text(), QStringLiteral("48"));
    QCOMPARE(app.hub().state().Input_File, in);
    QCOMPARE(app.hub().state().SU_dt, qint16(500));
    QCOMPARE(w->CmDialog1().DialogTitle, QStringLiteral("SU file selection"));
    QCOMPARE(app.hub().dialog().DialogTitle, QString());   // the window's own dialog
    // "2" and letters beep in the 0/1 boxes; digits only in the others.
    for (QLineEdit* box : {w->Text5, w->Text6, w->Text8}) {
        const QString before = box->text();
        typeKey(box, '2');
        typeKey(box, 'a');
        QCOMPARE(box->text(), before);
    }
    QCOMPARE(app.prompts.beeps, 6);
    typeKey(w->Text7, 'x');
    QCOMPARE(app.prompts.beeps, 7);
    // Convert.
    w->Command2->click();
    QCOMPARE(bytesOf(app.work("line1.SGY")).size(), 3600 + 48 * 4240);
    if (const QString shots = qEnvironmentVariable("EXC_SHOT_DIR"); !shots.isEmpty())
        w->grab().save(shots + "/su2sgy.png");
    QCOMPARE(app.prompts.messages().back(), QStringLiteral(" Conversion OK"));
    w->Command5->click();
    QVERIFY(app.prompts.messages().back().startsWith("Optional parameter:"));
}

QTEST_MAIN(TestExchangeWindows)
#include "tst_conv_exc_windows.moc"
