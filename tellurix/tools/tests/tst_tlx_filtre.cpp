// The filter window "Filter module" driven with scripted prompts: its load step,
// check boxes and file choices, the checks of a start in their order, the four
// command shapes, and real runs of sufilter and sugain through its batch script.

#include "tellurix/tools/filtre.h"
#include "ToolFixtures.h"

#include "common/NumberText.h"
#include "common/Prompts.h"
#include "tellurix/ProgramState.h"
#include "tellurix/window/Tellurix.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace tlx;
using namespace tlxtest;

namespace {

const QString kModules = QStringLiteral(SUITE_BIN_DIR);

// An SU file of `traces` traces of ns samples at dt microseconds, samples varied.
void writeSu(const QString& path, int dt, int ns = 200, int traces = 6)
{
    QByteArray b = suBytes(records(1, traces), ns);
    const qint64 len = 240 + 4 * qint64(ns);
    for (int k = 0; k < traces; ++k) {
        suite::putInt16LE(b, k * len + suite::su::Dt, qint16(dt));
        for (int j = 0; j < ns; ++j)
            suite::putFloatLE(b, k * len + 240 + 4 * j, float(std::sin(0.37 * j * (k + 1)) * (1 + j % 7)));
    }
    QVERIFY(writeBytes(path, b));
}

// An executable script standing in for a module.
void fakeModule(const QString& folder, const QString& name, const QByteArray& body)
{
    QFile f(folder + "/" + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

struct Rig {
    QTemporaryDir dir;
    Program_State st;
    suite::ScriptedPrompts prompts;
    tools::ToolFolders folders;
    std::unique_ptr<filtre> w;

    explicit Rig(const QString& modules = kModules) {
        folders.moduleFolder = modules;
        folders.scriptFolder = dir.path();
        st.Data_Folder = dir.path();
        w = std::make_unique<filtre>(st, prompts, folders);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // A 1 ms record as the survey's field file, and the window loaded on it.
    QString loadRecord(int dt = 1000) {
        const QString in = path("rec.su");
        writeSu(in, dt);
        st.Raw_SU_File = in;
        w->Form_Load();
        return in;
    }
    void start() { QTest::mouseClick(w->Command1, Qt::LeftButton); }
    bool waitEnd() {
        QSignalSpy spy(w.get(), &filtre::processingEnded);
        return spy.wait(60000);
    }
    QString lastAsked() const { return prompts.asked.value(prompts.asked.size() - 1); }
};

QStringList corners(const filtre& w)
{
    return {w.Text3->text(), w.Text4->text(), w.Text5->text(), w.Text6->text()};
}

// A module run by hand: stdin from a file, stdout to a file.
bool runByHand(const QString& module, const QStringList& args, const QString& in, const QString& out)
{
    QProcess p;
    p.setStandardInputFile(in);
    p.setStandardOutputFile(out);
    p.start(kModules + "/" + module, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TstTlxFiltre : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("TELLURIX_CONFIG_DIR", config.path().toUtf8()); }
    void nyquistAndCorners_data();
    void nyquistAndCorners();
    void defaultAgcWindow_data();
    void defaultAgcWindow();
    void agcSeconds();
    void loadStep();
    void checkBoxes();
    void fileChoices();
    void startChecks_data();
    void startChecks();
    void commandShapes_data();
    void commandShapes();
    void workedExampleRunsForReal();
    void failuresAreReported();
    void secondStartRefusedAndCloseStops();
    void batchNamePrompt();
    void shownFromTheMainProgram();

private:
    QTemporaryDir config;
};

void TstTlxFiltre::nyquistAndCorners_data()
{
    QTest::addColumn<int>("dt");
    QTest::addColumn<int>("nyquist");
    QTest::addColumn<QStringList>("corners");
    QTest::newRow("1 ms") << 1000 << 500 << QStringList{"50", "75", "225", "250"};
    QTest::newRow("250 us") << 250 << 2000 << QStringList{"200", "300", "900", "1000"};
    QTest::newRow("8 ms, 62.5 to even") << 8000 << 62 << QStringList{"6.2", "9.3", "27.9", "31"};
    // 2 x dt beyond 16 bits, a negative word and 0: the old frequency stays.
    QTest::newRow("16384 keeps") << 16384 << 700 << QStringList{"70", "105", "315", "350"};
    QTest::newRow("40000 keeps") << 40000 << 700 << QStringList{"70", "105", "315", "350"};
    QTest::newRow("0 keeps") << 0 << 700 << QStringList{"70", "105", "315", "350"};
    // A record too short to hold dt: the interval last read (1 ms) gives the frequency.
    QTest::newRow("unreadable keeps dt") << -1 << 500 << QStringList{"50", "75", "225", "250"};
}

void TstTlxFiltre::nyquistAndCorners()
{
    QFETCH(int, dt);
    QFETCH(int, nyquist);
    QFETCH(QStringList, corners);
    Rig r;
    r.st.Nyquist_Freq = 700;
    r.st.SU_dt = 1000;
    const QString in = r.path("rec.su");
    if (dt >= 0)
        writeSu(in, dt);
    else
        QVERIFY(writeBytes(in, QByteArray(100, '\1')));   // too short for dt
    r.st.Raw_SU_File = in;
    r.w->Form_Load();
    QCOMPARE(int(r.st.Nyquist_Freq), nyquist);
    QCOMPARE(::corners(*r.w), corners);
    QCOMPARE(int(r.st.SU_dt), dt >= 0 ? int(qint16(dt)) : 1000);
}

void TstTlxFiltre::defaultAgcWindow_data()
{
    QTest::addColumn<int>("dt");
    QTest::addColumn<int>("ns");
    QTest::addColumn<QString>("window");
    QTest::newRow("1000 ms") << 250 << 4000 << "500";
    QTest::newRow("1001 ms: 500.5 to even") << 1000 << 1001 << "500";
    QTest::newRow("3 ms: 1.5 to even") << 1000 << 3 << "2";
    QTest::newRow("over 32767 ms") << 1000 << 40000 << "0";
}

void TstTlxFiltre::defaultAgcWindow()
{
    QFETCH(int, dt);
    QFETCH(int, ns);
    QFETCH(QString, window);
    QCOMPARE(tlx::defaultAgcWindow(qint16(dt), ns), window);
    // The window takes dt from its input and ns from what the main program last read.
    Rig r;
    r.st.SU_ns_Long = ns;
    r.loadRecord(dt);
    QCOMPARE(r.w->Text7->text(), window);
}

void TstTlxFiltre::agcSeconds()
{
    const std::pair<double, const char*> cases[] = {
        {500, ".5"}, {1500, "1.5"}, {20, ".02"}, {0, "0"}, {-500, ".5"}, {125, ".125"}};
    for (const auto& [ms, text] : cases)
        QCOMPARE(tlx::agcSeconds(ms), QString::fromLatin1(text));
}

void TstTlxFiltre::loadStep()
{
    Rig r;
    r.st.SU_ns_Long = 1000;
    const QString in = r.loadRecord();
    QCOMPARE(r.w->windowTitle(), QStringLiteral("Filter module"));
    QCOMPARE(r.w->Text1->text(), in);
    QCOMPARE(r.w->Text2->text(), r.path("rec_flt.su"));
    QCOMPARE(r.w->Text8->text(), QStringLiteral("filtre.sh"));
    QCOMPARE(r.w->Text7->text(), QStringLiteral("500"));
    QCOMPARE(r.w->filterType(), int(BandPass));
    QVERIFY(r.w->Check1->isChecked());
    QCOMPARE(r.w->Text2->toolTip(), QStringLiteral("Double Click here to select the file to filter"));
    // Tab order of the focusable controls.
    QStringList chain;
    for (QWidget* f = r.w->Text1; chain.size() < 16; f = f->nextInFocusChain())
        if (f->focusPolicy() & Qt::TabFocus)
            chain << f->objectName();
    QCOMPARE(chain, QStringList({"Text1", "Text2", "Command1", "END", "Text3", "Text4", "Text5", "Text6",
                                 "Check1", "Check2", "Check3", "Check4", "Text7", "Text8", "Command2",
                                 "Command3"}));

    // A field file name shorter than three characters, or none: no output name.
    for (const QString& raw : {QString(), QStringLiteral("ab")}) {
        Rig s;
        s.st.Raw_SU_File = raw;
        s.w->Form_Load();
        QCOMPARE(s.w->Text2->text(), QString());
        s.start();
        QCOMPARE(s.prompts.messages(), QStringList{"File name missing"});
        QCOMPARE(s.lastAsked(), QStringLiteral("message|Tellurix 5|File name missing"));
    }
}

void TstTlxFiltre::checkBoxes()
{
    Rig r;
    r.loadRecord();
    filtre& w = *r.w;
    const auto shown = [&] {
        QString s;
        for (QLineEdit* e : {w.Text3, w.Text4, w.Text5, w.Text6})
            s += e->isHidden() ? '-' : '+';
        return s;
    };
    const auto checked = [&] {
        QString s;
        for (QCheckBox* c : {w.Check1, w.Check2, w.Check3, w.Check4})
            s += c->isChecked() ? 'x' : '.';
        return s;
    };
    w.Check3->click();
    QCOMPARE(checked(), QStringLiteral("..x."));
    QCOMPARE(w.filterType(), int(LowCut));
    QCOMPARE(shown(), QStringLiteral("++--"));
    w.Check4->click();
    QCOMPARE(checked(), QStringLiteral("...x"));
    QCOMPARE(w.filterType(), int(HighCut));
    QCOMPARE(shown(), QStringLiteral("--++"));
    w.Check4->click();   // unchecked: the type and the boxes stay
    QCOMPARE(checked(), QStringLiteral("...."));
    QCOMPARE(w.filterType(), int(HighCut));
    QCOMPARE(shown(), QStringLiteral("--++"));
    w.Check2->click();
    QCOMPARE(checked(), QStringLiteral(".x.."));
    QCOMPARE(w.filterType(), int(BandReject));
    QCOMPARE(shown(), QStringLiteral("++++"));
}

void TstTlxFiltre::fileChoices()
{
    Rig r;
    r.loadRecord();
    filtre& w = *r.w;
    const QString other = r.path("fast.su");
    writeSu(other, 250);
    const QStringList oneMs{"50", "75", "225", "250"};

    // "Input File": input and output, the corners stay.
    r.prompts.files = {other};
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    QCOMPARE(w.Text1->text(), other);
    QCOMPARE(w.Text2->text(), r.path("fast_flt.su"));
    QCOMPARE(corners(w), oneMs);
    QCOMPARE(r.lastAsked(), "open|Eismic Unix File selection|" + r.dir.path());

    // Double-click on the input box: the input only.
    w.Text2->setText("kept");
    r.prompts.files = {r.path("rec.su")};
    QTest::mouseDClick(w.Text1, Qt::LeftButton);
    QCOMPARE(w.Text1->text(), r.path("rec.su"));
    QCOMPARE(w.Text2->text(), QStringLiteral("kept"));
    QCOMPARE(r.lastAsked(), "open|SU File selection|" + r.dir.path());

    // Double-click on the output box: input, batch beside it, corners, output.
    QTemporaryDir elsewhere;
    const QString far = elsewhere.filePath("line 2.su");
    writeSu(far, 250);
    r.prompts.files = {far};
    QTest::mouseDClick(w.Text2, Qt::LeftButton);
    QCOMPARE(w.Text1->text(), far);
    QCOMPARE(w.Text2->text(), elsewhere.filePath("line 2_flt.su"));
    QCOMPARE(w.Text8->text(), elsewhere.filePath("filtre.sh"));
    QCOMPARE(corners(w), QStringList({"200", "300", "900", "1000"}));
    QCOMPARE(int(r.st.SU_dt), 250);

    // A cancelled choice changes nothing.
    const QStringList before{w.Text1->text(), w.Text2->text(), w.Text8->text()};
    for (QWidget* target : {static_cast<QWidget*>(w.Command2), static_cast<QWidget*>(w.Text1),
                            static_cast<QWidget*>(w.Text2)}) {
        r.prompts.files = {std::nullopt};
        if (target == w.Command2)
            QTest::mouseClick(w.Command2, Qt::LeftButton);
        else
            QTest::mouseDClick(target, Qt::LeftButton);
        QCOMPARE(QStringList({w.Text1->text(), w.Text2->text(), w.Text8->text()}), before);
    }
}

void TstTlxFiltre::startChecks_data()
{
    // Boxes: input, output, LL, LR, HL, HR; <IN> stands for the record, <OUT> for
    // its _flt.su name, <DIR> for its folder. The expected message, or "confirm"
    // when the start passes the checks and asks for confirmation (answered No).
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("expected");
    const QStringList ok{"<IN>", "<OUT>", "50", "75", "225", "250"};
    const auto with = [&](int i, const QString& v) {
        QStringList b = ok;
        b[i] = v;
        return b;
    };
    QTest::newRow("both names empty") << QStringList{"", "", "x", "y", "z", "w"} << "File name missing";
    QTest::newRow("output blank") << with(1, "  ") << "File name missing";
    QTest::newRow("input empty") << with(0, "") << "File name missing";
    QTest::newRow("missing input") << with(0, "<DIR>/none.su") << "Input file <DIR>/none.su does not exist !";
    QTest::newRow("empty input") << with(0, "<DIR>/empty.su") << "Input file <DIR>/empty.su is empty !";
    QTest::newRow("HR at Nyquist") << with(5, "500") << "confirm";
    QTest::newRow("HR over Nyquist") << with(5, "501") << "High Cut value > Nyquist frequency  500 Hz";
    QTest::newRow("Nyquist before order") << QStringList{"<IN>", "<OUT>", "90", "80", "225", "501"}
                                          << "High Cut value > Nyquist frequency  500 Hz";
    QTest::newRow("LL over LR") << with(2, "80") << "Wrong filter parameters";
    QTest::newRow("HL over HR") << with(4, "260") << "Wrong filter parameters";
    QTest::newRow("LR over HL") << with(3, "300") << "confirm";
    QTest::newRow("output is input") << with(1, "<IN>") << "Output file <IN> is the input file !";
    QTest::newRow("output is input by a link") << with(1, "<DIR>/link/rec.su")
                                               << "Output file <DIR>/link/rec.su is the input file !";
}

void TstTlxFiltre::startChecks()
{
    QFETCH(QStringList, boxes);
    QFETCH(QString, expected);
    Rig r;
    const QString in = r.loadRecord();
    QVERIFY(writeBytes(r.path("empty.su"), QByteArray()));
    QVERIFY(QFile::link(r.dir.path(), r.path("link")));
    const auto fill = [&](QString s) {
        return s.replace("<IN>", in).replace("<OUT>", r.path("rec_flt.su")).replace("<DIR>", r.dir.path());
    };
    QLineEdit* edits[] = {r.w->Text1, r.w->Text2, r.w->Text3, r.w->Text4, r.w->Text5, r.w->Text6};
    for (int i = 0; i < 6; ++i)
        edits[i]->setText(fill(boxes[i]));
    r.prompts.answers = {suite::Answer::No};
    r.start();
    if (expected == "confirm")
        QVERIFY(r.lastAsked().startsWith("message|Run batch processing|'" + kModules + "/sufilter' <"));
    else
        QCOMPARE(r.prompts.asked, QStringList{"message|Tellurix 5|" + fill(expected)});
    // Nothing is written or started before a Yes.
    QVERIFY(!QFile::exists(r.path("filtre.sh")));
    QVERIFY(!QFile::exists(r.path("rec_flt.su")));
    QVERIFY(!r.w->isRunning());
}

void TstTlxFiltre::commandShapes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("ll");
    QTest::addColumn<QString>("agc");
    QTest::addColumn<QString>("line");   // S = module folder, <IN>, <OUT>
    QTest::newRow("band pass and gain") << 1 << "50" << "500"
        << "'S/sufilter' <<IN> f=50,75,225,250 | 'S/sugain' ><OUT> pbal=1 agc=1 wagc=.5";
    QTest::newRow("band pass alone") << 1 << "50" << "0" << "'S/sufilter' <<IN> ><OUT> f=50,75,225,250";
    QTest::newRow("band reject and gain") << 2 << "50" << "1500"
        << "'S/sufilter' <<IN> f=50,75,225,250 amps=1,0,0,1 | 'S/sugain' ><OUT> pbal=1 agc=1 wagc=1.5";
    QTest::newRow("low cut") << 3 << "50" << "0" << "'S/sufilter' <<IN> ><OUT> f=50,75 amps=0,1";
    QTest::newRow("high cut and gain") << 4 << "50" << "20"
        << "'S/sufilter' <<IN> f=225,250 amps=1,0 | 'S/sugain' ><OUT> pbal=1 agc=1 wagc=.02";
    QTest::newRow("typed texts read as numbers") << 1 << " 50abc" << "-500x"
        << "'S/sufilter' <<IN> f=50,75,225,250 | 'S/sugain' ><OUT> pbal=1 agc=1 wagc=.5";
    QTest::newRow("no filtering, gain") << 4 << "0" << "500"
        << "'S/sugain' <<IN> ><OUT> agc=1 panel=1 pbal=1 wagc=.5";
    QTest::newRow("balance only") << 1 << "x" << "0" << "'S/sugain' <<IN> ><OUT> panel=1 agc=0 pbal=1";
}

void TstTlxFiltre::commandShapes()
{
    QFETCH(int, type);
    QFETCH(QString, ll);
    QFETCH(QString, agc);
    QFETCH(QString, line);
    Rig r;
    const QString in = r.loadRecord();
    QCheckBox* boxes[] = {r.w->Check1, r.w->Check2, r.w->Check3, r.w->Check4};
    if (type != 1)
        boxes[type - 1]->click();
    r.w->Text3->setText(ll);
    r.w->Text7->setText(agc);
    r.prompts.answers = {suite::Answer::No};
    r.start();
    line.replace("S/", kModules + "/").replace("<IN>", in).replace("<OUT>", r.path("rec_flt.su"));
    QCOMPARE(r.lastAsked(), "message|Run batch processing|" + line);
}

void TstTlxFiltre::workedExampleRunsForReal()
{
    Rig r;
    const QString in = r.path("rec.su");
    writeSu(in, 1000, 600, 12);
    r.st.Raw_SU_File = in;
    r.w->Form_Load();
    r.w->Text7->setText("500");
    const QString out = r.path("rec_flt.su");
    r.prompts.answers = {suite::Answer::Yes};
    r.start();
    QVERIFY(r.w->isRunning());
    QVERIFY(r.waitEnd());
    QCOMPARE(r.prompts.messages().value(1), "Filtering OK, filtered file is " + out);
    QCOMPARE(r.prompts.messages().value(0),
             "'" + kModules + "/sufilter' <" + in + " f=50,75,225,250 | '" + kModules + "/sugain' >" + out
                 + " pbal=1 agc=1 wagc=.5");
    QCOMPARE(r.w->batchPath(), r.path("filtre.sh"));
    QVERIFY(readBytes(r.path("filtre.sh")).startsWith("#!/bin/sh"));

    // The same two modules run by hand through a file.
    QVERIFY(runByHand("sufilter", {"f=50,75,225,250"}, in, r.path("mid.su")));
    QVERIFY(runByHand("sugain", {"pbal=1", "agc=1", "wagc=.5"}, r.path("mid.su"), r.path("hand.su")));
    const QByteArray result = readBytes(out);
    QCOMPARE(result.size(), readBytes(in).size());
    QVERIFY(result == readBytes(r.path("hand.su")));
}

void TstTlxFiltre::failuresAreReported()
{
    {
        // A module error: the runner's message, and an output of an earlier run is gone.
        Rig r;
        r.loadRecord();
        const QString out = r.path("rec_flt.su");
        QVERIFY(writeBytes(out, "an earlier result"));
        r.w->Text3->setText("-5");
        r.prompts.answers = {suite::Answer::Yes};
        r.start();
        QVERIFY(r.waitEnd());
        const QString shown = r.prompts.messages().value(1);
        QVERIFY2(shown.startsWith("Filtering failed, " + out + " was not written.\n"), qPrintable(shown));
        QVERIFY2(shown.contains("sufilter: f=-5 is negative"), qPrintable(shown));
        QCOMPARE(r.prompts.icons.back(), suite::Icon::Critical);
        QVERIFY(!QFile::exists(out));
    }
    {
        // A module that ends well with a cut output: not a result either.
        QTemporaryDir fake;
        fakeModule(fake.path(), "sufilter", "head -c 1000");
        fakeModule(fake.path(), "sugain", "cat");
        Rig r(fake.path());
        r.loadRecord();
        r.prompts.answers = {suite::Answer::Yes};
        r.start();
        QVERIFY(r.waitEnd());
        const QString out = r.path("rec_flt.su");
        QCOMPARE(r.prompts.messages().value(1),
                 "Filtering failed: " + out + " is incomplete: 1000 bytes, where the 6 traces of the input make 6240.");
        QVERIFY(!QFile::exists(out));
    }
}

void TstTlxFiltre::secondStartRefusedAndCloseStops()
{
    QTemporaryDir fake;
    fakeModule(fake.path(), "sufilter", "sleep 1; cat");
    fakeModule(fake.path(), "sugain", "cat");
    Rig r(fake.path());
    r.loadRecord();
    const QString out = r.path("rec_flt.su");
    r.prompts.answers = {suite::Answer::Yes, suite::Answer::Yes};
    r.start();
    QVERIFY(r.w->isRunning());
    r.start();
    QCOMPARE(r.prompts.messages().value(1),
             "Filtering of " + out + " is still running: start again when it has ended.");
    QVERIFY(r.waitEnd());
    QCOMPARE(r.prompts.messages().value(2), "Filtering OK, filtered file is " + out);
    QCOMPARE(r.prompts.answers.size(), size_t(1));   // the second start asked nothing

    // Closing the window stops a run and leaves no output.
    fakeModule(fake.path(), "sufilter", "cat; sleep 20");
    r.start();
    QVERIFY(r.w->isRunning());
    QTRY_VERIFY(QFile::exists(out));
    QElapsedTimer clock;
    clock.start();
    r.w.reset();
    QVERIFY(clock.elapsed() < 10000);
    QVERIFY(!QFile::exists(out));
}

void TstTlxFiltre::batchNamePrompt()
{
    Rig r;
    r.loadRecord();
    r.w->Text8->setText("");
    // Cancelled or empty: nothing is written or started.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>("  ")}) {
        r.prompts.answers = {suite::Answer::Yes};
        r.prompts.inputs = {answer};
        r.start();
        QCOMPARE(r.lastAsked(), QStringLiteral("input|Type the batch file name|Save batch|filtre.sh"));
        QVERIFY(!r.w->isRunning());
    }
    QCOMPARE(QDir(r.dir.path()).entryList({"*.sh"}, QDir::Files), QStringList());
    QCOMPARE(r.prompts.messages().size(), 2);   // the two confirmations only

    // A name for this start only, written in the script folder.
    r.prompts.answers = {suite::Answer::Yes};
    r.prompts.inputs = {QStringLiteral("mine.sh")};
    r.start();
    QVERIFY(r.waitEnd());
    QCOMPARE(r.w->batchPath(), r.path("mine.sh"));
    QVERIFY(QFile::exists(r.path("mine.sh")));
    QCOMPARE(r.w->Text8->text(), QString());
    QCOMPARE(r.prompts.messages().back(), "Filtering OK, filtered file is " + r.path("rec_flt.su"));
}

void TstTlxFiltre::shownFromTheMainProgram()
{
    suite::ScriptedPrompts prompts;
    Tellurix app(prompts);
    QTemporaryDir data;
    writeSu(data.filePath("field.su"), 250);
    app.state().Raw_SU_File = data.filePath("field.su");
    MainWindow& main = app.window();
    const auto windows = [&] { return main.findChildren<filtre*>(); };

    main.Toolbar1_ButtonClick("filtre");
    QCOMPARE(windows().size(), 1);
    filtre* first = windows().front();
    QVERIFY(first->isVisible());
    QCOMPARE(first->Text1->text(), data.filePath("field.su"));
    QCOMPARE(int(app.state().Nyquist_Freq), 2000);
    first->Text7->setText("typed");
    main.menuItem("filt")->trigger();   // brought forward, not loaded again
    QCOMPARE(windows().size(), 1);
    QCOMPARE(first->Text7->text(), QStringLiteral("typed"));

    QTest::mouseClick(first->END, Qt::LeftButton);
    QTRY_COMPARE(windows().size(), 0);
    main.Toolbar1_ButtonClick("filtre");
    QCOMPARE(windows().size(), 1);
    QVERIFY(windows().front()->Text7->text() != QStringLiteral("typed"));
    QCOMPARE(prompts.asked, QStringList());
}

QTEST_MAIN(TstTlxFiltre)
#include "tst_tlx_filtre.moc"
