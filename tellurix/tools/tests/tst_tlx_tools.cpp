// The record tools driven through their menu items with scripted prompts:
// launchers with a recording launcher, extraction and reversal through real
// scripts and real modules, pick removal on small files.

#include "tellurix/tools/Launchers.h"
#include "tellurix/tools/PickRemoval.h"
#include "tellurix/tools/RecordReversal.h"
#include "tellurix/tools/TraceExtraction.h"
#include "ToolFixtures.h"

#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/tests/ReplacementTestKit.h"
#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"
#include "tellurix/window/Tellurix.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace tlx;
using namespace tlxtest;

namespace {

// Folder of the built Seismic Unix modules, given by the build; tests that must see a real run
// point the tools here, the failure tests point them at an empty folder.
const QString kModules = QStringLiteral(SUITE_BIN_DIR);

// Stands in for the main window: a menu bar whose actions carry the object names of the real menu
// items, the Controls the tools read, a Program_State and scripted prompts. The actions and
// buttons are children of main, so they live as long as the Window.
struct Window {
    QWidget main;
    QMenuBar* bar = new QMenuBar(&main);
    Controls c;
    Program_State st;
    suite::ScriptedPrompts prompts;

    Window() {
        bar->setObjectName("menuBar");
        QMenu* m = bar->addMenu("Utility");
        // Each action's object name is set to its text, because trigger() looks actions up by
        // object name.
        for (const char* name : {"SEG2_2_SU", "hexmor", "divers", "DU_Dis", "SEG2", "SEGY", "su", "cfu",
                                 "filt", "resamp", "Extracte", "add", "file", "AbSu", "Extracted",
                                 "Inverse_SU", "RemFBP"})
            m->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
        c.window = &main;
        c.menuBar = bar;
        c.Command1 = new QPushButton("Seismograph file conversion to SU", &main);
        c.Command15 = new QPushButton("Load a SU file", &main);
        c.Command16 = new QPushButton("Info", &main);
    }
    // Only names from the list above can be found; the lookup result is used without a check.
    void trigger(const char* name) { bar->findChild<QAction*>(QString::fromLatin1(name))->trigger(); }
};

// Writes a small shell script with the owner execute bit set, enough for a launcher to find an
// executable file of that name in the program folder.
void makeProgram(const QString& folder, const QString& name)
{
    QFile f(folder + "/" + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

} // namespace

class TstTlxTools : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so every test reads and writes its configuration in this
    // object's temporary folder and not in the user's.
    void init() { qputenv("TELLURIX_CONFIG_DIR", config.path().toUtf8()); }
    void launchersStartTheirPrograms();
    void launchersReportMissingPrograms();
    void launchersHelpBoxes();
    void extractionRunsSuwind();
    void extractionAsksAgainAndCancels();
    void extractionFailureIsReported();
    void extractionMatchingNoChannelWritesNothing();
    void extractionIntoALinkAndAPipe();
    void reversalSortsRecords();
    void reversalCancelAndFailure();
    void pickRemovalAsksPerFile();
    void mainWindowWiresTheItems();

private:
    QTemporaryDir config;
};

// Each menu item and button must start its program from the program folder, in the working folder,
// with the field file as its only argument when one is set, and call the window callbacks in a
// fixed order.
void TstTlxTools::launchersStartTheirPrograms()
{
    QTemporaryDir prog;
    for (const char* p : {"conversion", "glissor", "voltrin", "PINTACK", "hexmor"})
        makeProgram(prog.path(), QString::fromLatin1(p));
    // The program folder is a process-wide setting; it is cleared at the end of the test so later
    // tests do not inherit it.
    suite::setProgramFolder(prog.path());
    suite::RecordingLauncher rec;
    suite::ScopedLauncher scoped(rec);

    Window w;
    Launchers l(w.st, w.c, w.prompts);
    QStringList calls;
    // The window callbacks are replaced with recorders, so the order of saves, grid refreshes and
    // editor openings can be compared.
    l.Save_Settings = [&] { calls << "save"; };
    l.Affiche_grille = [&] { calls << "grid"; };
    l.Show_Editor = [&] { calls << "editor:" + w.st.Editor_File; };
    l.Show_Filter = [&] { calls << "filtre"; };
    l.connectSignals();

    // Programs and their arguments; the settings are saved before the starts that need it.
    w.trigger("DU_Dis");                 // no field file: no argument
    // A blank in the folder name checks that the path reaches the program as one argument and is
    // not split.
    w.st.Raw_SU_File = prog.path() + "/my data/rec.su";
    w.trigger("DU_Dis");
    w.trigger("SEG2_2_SU");
    w.trigger("hexmor");
    w.trigger("SEG2");
    w.trigger("SEGY");
    QTest::mouseClick(w.c.Command1, Qt::LeftButton);
    w.trigger("divers");
    // Eight starts from the eight actions above, in the same order: DU_Dis twice, SEG2_2_SU,
    // hexmor, SEG2, SEGY, the conversion button, then divers.
    const QStringList expected{"glissor", "glissor", "PINTACK", "hexmor", "voltrin", "glissor",
                               "conversion", "conversion"};
    QCOMPARE(int(rec.starts.size()), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(QFileInfo(rec.starts[i].program).fileName(), expected[i]);
        QCOMPARE(rec.starts[i].workingFolder, prog.path());
    }
    QCOMPARE(rec.starts[0].arguments, QStringList());
    QCOMPARE(rec.starts[1].arguments, QStringList{w.st.Raw_SU_File});
    // The five callback calls made by those eight actions; the grid refresh comes fourth.
    QCOMPARE(calls, QStringList({"save", "save", "save", "grid", "save"}));
    // After these actions the Load button is expected to be painted red.
    QCOMPARE(w.c.Command15->palette().color(QPalette::Button), QColor(255, 0, 0));

    w.trigger("file");
    w.trigger("filt");
    // The first five entries are the launcher calls checked above; file opens the history file
    // from the program folder in the editor and filt shows the filter.
    QCOMPARE(calls.mid(5), QStringList({"editor:" + prog.path() + "/TLX_History.rtf", "filtre"}));
    QCOMPARE(w.prompts.asked, QStringList());
    suite::setProgramFolder(QString());
}

// With an empty program folder and no associated viewer, no start may happen and each failure must
// become a message box.
void TstTlxTools::launchersReportMissingPrograms()
{
    QTemporaryDir prog;
    suite::setProgramFolder(prog.path());
    suite::RecordingLauncher rec;
    suite::ScopedLauncher scoped(rec);
    Window w;
    Launchers l(w.st, w.c, w.prompts);
    int grid = 0;
    l.Affiche_grille = [&] { ++grid; };
    l.findAssociatedProgram = [](const QString&) { return QString(); };
    l.connectSignals();

    w.trigger("DU_Dis");
    w.trigger("SEGY");
    w.trigger("su");
    QTest::mouseClick(w.c.Command1, Qt::LeftButton);
    QTest::mouseClick(w.c.Command16, Qt::LeftButton);
    QVERIFY(rec.starts.empty());
    // The five actions give only three messages between them; the one grid refresh still happens.
    QCOMPARE(grid, 1);   // the shot table is refreshed although the start failed
    QCOMPARE(w.prompts.asked,
             QStringList({"message|Tellurix 5.1|c:\\tellurix\\glissor.exe is missing",
                          "message|Tellurix 5|Unable to shell application:" + prog.path() + "/conversion",
                          "message|Tellurix 5.1|You must install a POWER POINT viewer from the CD"}));
    suite::setProgramFolder(QString());
}

// The update check, the manual viewer and the about box.
void TstTlxTools::launchersHelpBoxes()
{
    QTemporaryDir prog;
    makeProgram(prog.path(), "ppsviewer");
    suite::setProgramFolder(prog.path());
    suite::RecordingLauncher rec;
    suite::ScopedLauncher scoped(rec);
    Window w;
    Launchers l(w.st, w.c, w.prompts);
    l.findAssociatedProgram = [&](const QString& ext) {
        return ext == "PPS" ? prog.path() + "/ppsviewer" : QString();
    };
    l.connectSignals();

    // No release page in the build configuration: the command says so and
    // opens nothing.
    QVERIFY(l.releaseAddress.isEmpty());
    w.trigger("cfu");
    QCOMPARE(w.prompts.asked,
             QStringList({"message|Tellurix 5|Your Tellurix 5.1 version is 5.1.14",
                          "message|Tellurix 5|Tellurix has no release page yet: updates cannot be checked, "
                          "nothing is opened."}));
    QVERIFY(rec.urls.empty());
    // With one, the question comes and Yes opens it.
    l.releaseAddress = "https://example.org/tellurix/releases";
    w.prompts.asked.clear();
    // A No answer to the update question must open no address.
    w.prompts.answers = {suite::Answer::No};
    w.trigger("cfu");
    QCOMPARE(w.prompts.asked,
             QStringList({"message|Tellurix 5|Your Tellurix 5.1 version is 5.1.14",
                          "message|Tellurix 5.1|Do you want to check for update ?"}));
    QVERIFY(rec.urls.empty());
    w.prompts.answers = {suite::Answer::Yes};
    w.trigger("cfu");
    QCOMPARE(int(rec.urls.size()), 1);
    QCOMPARE(rec.urls[0], QUrl("https://example.org/tellurix/releases"));

    QTest::mouseClick(w.c.Command16, Qt::LeftButton);
    QCOMPARE(int(rec.starts.size()), 1);
    // The associated viewer is started with the manual file from the program folder as its
    // argument.
    QCOMPARE(rec.starts[0].arguments, QStringList{prog.path() + "/manual/tellurix.PPS"});

    w.prompts.asked.clear();
    w.trigger("AbSu");
    // The about box is one message; only its start and end are compared.
    QCOMPARE(w.prompts.asked.size(), 1);
    const QString about = w.prompts.messages().last();
    QVERIFY(about.startsWith("Seismic Unix and Seismic Unix for Windows \n\r SU is a free seismic UNIX program from CWP\n\r"));
    QVERIFY(about.endsWith(" Tellurix program use few SU modules for filtering, gain etc... data \n\r"));
    suite::setProgramFolder(QString());
}

// Runs a real extraction through the generated script and the built modules, then checks the
// written traces.
void TstTlxTools::extractionRunsSuwind()
{
    // A folder name with double blanks and a quote stays one path in the script.
    QTemporaryDir tmp;
    const QString data = tmp.path() + "/my  field's data";
    QVERIFY(QDir().mkpath(data));
    const QString input = data + "/rec.su";
    // Two records of four channels each.
    const QByteArray bytes = suBytes(records(2, 4));
    QVERIFY(writeBytes(input, bytes));

    Window w;
    w.st.Data_Folder = data;
    TraceExtraction x(w.st, w.c, w.prompts);
    x.setModuleFolder(kModules);
    x.setScriptFolder(tmp.path());
    x.connectSignals();
    w.prompts.files = {input};
    w.prompts.inputs = {QString("2"), QString("3")};
    w.trigger("Extracted");

    // The output name is the input's base name with _extract.SU, in the input's folder.
    const QString output = data + "/rec_extract.SU";
    QCOMPARE(w.prompts.asked.first(), "open|Seismic Unix File selection|" + data);
    // The question boxes offer 1 and 3 as defaults whatever the answers will be.
    QCOMPARE(w.prompts.asked.mid(1, 2),
             QStringList({"input|Tellurix 5.1|Enter the first trace number to extract|1",
                          "input|Tellurix 5.1|Enter the Last trace number to extract|3"}));
    QCOMPARE(w.prompts.messages(), QStringList{output + " has been recorded"});
    const QByteArray out = readBytes(output);
    // Channels 2 to 3 of two records give four traces, each of the same size used in the other
    // extraction tests.
    QCOMPARE(out.size(), 4 * 272);
    // Channel numbers (tracf) of the written traces: channels 2 and 3 of the first record, then of
    // the second.
    const int channels[] = {2, 3, 2, 3};
    for (int k = 1; k <= 4; ++k)
        QCOMPARE(int32Of(out, k, suite::su::Tracf), channels[k - 1]);
    QCOMPARE(readBytes(input), bytes);   // the input is only read
    // The script is left in the script folder after the run.
    QVERIFY(QFile::exists(tmp.path() + "/SUWIND.sh"));
    QVERIFY(!w.st.Busy);
}

// Drives the trace-number questions with answers the tool must refuse, ending with a cancel.
void TstTlxTools::extractionAsksAgainAndCancels()
{
    QTemporaryDir tmp;
    Window w;
    TraceExtraction x(w.st, w.c, w.prompts);
    x.setScriptFolder(tmp.path());
    x.connectSignals();
    // Cancelled file dialog: no question, no script.
    w.trigger("Extracted");
    QCOMPARE(w.prompts.asked.size(), 1);
    // Refused answers bring the box back; Cancel ends the step.
    w.prompts.asked.clear();
    w.prompts.files = {tmp.path() + "/rec.su"};
    // The last answer, nullopt, is a Cancel.
    w.prompts.inputs = {QString("0"), QString(""), QString("abc"), QString("0.4"), QString("0.5"),
                        QString("40000"), QString("1.5"), std::nullopt};
    w.trigger("Extracted");
    // Seven first-trace boxes and one last-trace box consume all eight answers; neither a script
    // nor any message may follow.
    QCOMPARE(w.prompts.asked.filter("first trace").size(), 7);
    QCOMPARE(w.prompts.asked.filter("Last trace").size(), 1);
    QVERIFY(!QFile::exists(x.scriptPath()));
    QVERIFY(w.prompts.messages().isEmpty());
}

// A run whose modules are missing must report the failure, name the script, and remove any output
// left from an earlier run.
void TstTlxTools::extractionFailureIsReported()
{
    QTemporaryDir tmp, noModules;
    const QString input = tmp.path() + "/rec.su";
    QVERIFY(writeBytes(input, suBytes(records(1, 3))));
    const QString output = tmp.path() + "/rec_extract.SU";
    QVERIFY(writeBytes(output, "old output"));   // left by an earlier run
    Window w;
    TraceExtraction x(w.st, w.c, w.prompts);
    x.setModuleFolder(noModules.path());
    x.setScriptFolder(tmp.path());
    w.prompts.files = {input};
    w.prompts.inputs = {QString("1"), QString("2")};
    // Called directly: this test never connects the menu item.
    x.Extracted_Click();
    const QString msg = w.prompts.messages().value(0);
    QVERIFY2(msg.startsWith(output + " has NOT been recorded"), qPrintable(msg));
    QVERIFY2(msg.contains("SUWIND.sh"), qPrintable(msg));
    QVERIFY(!QFile::exists(output));
}

// Channels 6 to 10 of 5-channel records: suwind ends well with no trace, and
// the empty output is neither kept nor reported as recorded.
void TstTlxTools::extractionMatchingNoChannelWritesNothing()
{
    QTemporaryDir tmp;
    const QString input = tmp.path() + "/rec.su";
    const QByteArray bytes = suBytes(records(2, 5));
    QVERIFY(writeBytes(input, bytes));
    const QString output = tmp.path() + "/rec_extract.SU";
    Window w;
    TraceExtraction x(w.st, w.c, w.prompts);
    x.setModuleFolder(kModules);
    x.setScriptFolder(tmp.path());
    w.prompts.files = {input};
    w.prompts.inputs = {QString("6"), QString("10")};
    x.Extracted_Click();
    QCOMPARE(w.prompts.asked.mid(1, 2),
             QStringList({"input|Tellurix 5.1|Enter the first trace number to extract|1",
                          "input|Tellurix 5.1|Enter the Last trace number to extract|3"}));
    QCOMPARE(w.prompts.messages(),
             QStringList{output + " has NOT been recorded\n\rNo trace of " + input
                         + " has a channel number (tracf) from 6 to 10."});
    QVERIFY(!QFile::exists(output));
    QCOMPARE(readBytes(input), bytes);
    QVERIFY(!w.st.Busy);
}

// The extract goes into the file a link at the output names, or into a FIFO
// there; a failed run leaves both in place.
void TstTlxTools::extractionIntoALinkAndAPipe()
{
    QTemporaryDir tmp, elsewhere;
    const QString input = tmp.path() + "/rec.su";
    QVERIFY(writeBytes(input, suBytes(records(1, 3))));
    const QString output = tmp.path() + "/rec_extract.SU";
    const QString real = elsewhere.path() + "/kept.su";
    QVERIFY(writeBytes(real, "old"));
    QVERIFY(QFile::link(real, output));
    Window w;
    TraceExtraction x(w.st, w.c, w.prompts);
    x.setModuleFolder(kModules);
    x.setScriptFolder(tmp.path());
    auto extract = [&] {
        w.prompts.files = {input};
        w.prompts.inputs = {QString("1"), QString("2")};
        x.Extracted_Click();
        return w.prompts.messages().last();
    };
    QCOMPARE(extract(), output + " has been recorded");
    QCOMPARE(replacement_test::kindOf(output), 'l');
    // One record of three channels, channels 1 to 2, gives two traces written into the link's
    // target.
    QCOMPARE(readBytes(real).size(), 2 * 272);

    // A folder without modules makes the next run fail.
    x.setModuleFolder(tmp.path() + "/none");
    QVERIFY(extract().startsWith(output + " has NOT been recorded"));
    QCOMPARE(replacement_test::kindOf(output), 'l');

    QVERIFY(QFile::remove(output));
    replacement_test::Fifo fifo(output);
    QVERIFY(fifo.ok());
    x.setModuleFolder(kModules);
    QCOMPARE(extract(), output + " has been recorded");
    // The FIFO is read through the Fifo helper, which gets the two traces written by the run.
    QCOMPARE(fifo.readAll().size(), 2 * 272);
    QCOMPARE(replacement_test::kindOf(output), 'p');
}

// Reverses the record order of a file through a real sort and checks what happens to the input,
// its copy and the output.
void TstTlxTools::reversalSortsRecords()
{
    QTemporaryDir tmp;
    const QString input = tmp.path() + "/rec.su";
    // Three records of two channels each, so six traces.
    const QByteArray original = suBytes(records(3, 2));
    QVERIFY(writeBytes(input, original));
    Window w;
    RecordReversal r(w.st, w.c, w.prompts);
    r.setModuleFolder(kModules);
    r.setScriptFolder(tmp.path());
    r.connectSignals();

    w.prompts.answers = {suite::Answer::Ok};
    w.prompts.files = {input};
    w.trigger("Inverse_SU");
    const QString output = tmp.path() + "/rec_Reverse.su";
    QCOMPARE(w.prompts.messages().last(), output + " has been reversed, from deepest shot to surface shot");
    QCOMPARE(w.st.Raw_SU_File, input);
    QCOMPARE(w.st.SU_ntr, 6);
    // The input's contents before the run are kept in rec_Origin.su next to it.
    QCOMPARE(readBytes(tmp.path() + "/rec_Origin.su"), original);
    const QByteArray in = readBytes(input), out = readBytes(output);
    // After the run the input holds the records with negated record numbers (fldr), and the output
    // has them sorted from -3 up to -1.
    const int inFldr[] = {-1, -1, -2, -2, -3, -3};
    const int outFldr[] = {-3, -3, -2, -2, -1, -1};
    for (int k = 1; k <= 6; ++k) {
        QCOMPARE(int32Of(in, k, suite::su::Fldr), inFldr[k - 1]);
        QCOMPARE(int32Of(out, k, suite::su::Fldr), outFldr[k - 1]);
        // Within each record the channel order stays: 2 - k % 2 gives 1, 2, 1, 2, 1, 2 for k from
        // 1 to 6.
        QCOMPARE(int32Of(out, k, suite::su::Tracf), 2 - k % 2);
    }

    // A second run restores the numbers and sorts back to the first order.
    w.prompts.answers = {suite::Answer::Ok};
    w.prompts.files = {input};
    w.trigger("Inverse_SU");
    QCOMPARE(readBytes(input), original);
    // The copy now holds the negated input of the first run, while the output starts again with
    // record 1.
    QCOMPARE(int32Of(readBytes(tmp.path() + "/rec_Origin.su"), 1, suite::su::Fldr), -1);
    QCOMPARE(int32Of(readBytes(output), 1, suite::su::Fldr), 1);
}

// Cancelled steps and failed sorts must leave the state, the input and the folder unchanged.
void TstTlxTools::reversalCancelAndFailure()
{
    QTemporaryDir tmp, noModules;
    const QString input = tmp.path() + "/rec.su";
    const QByteArray original = suBytes(records(2, 2));
    QVERIFY(writeBytes(input, original));
    Window w;
    w.st.Raw_SU_File = "/before.su";
    RecordReversal r(w.st, w.c, w.prompts);
    r.setModuleFolder(noModules.path());
    r.setScriptFolder(tmp.path());

    // Cancel in the first box, then in the file dialog: nothing changes.
    r.Inverse_SU_Click();
    QCOMPARE(w.prompts.asked.size(), 1);
    w.prompts.answers = {suite::Answer::Ok};
    // Ok to the first box, but no file in the script, so the file dialog is cancelled.
    r.Inverse_SU_Click();
    QCOMPARE(w.st.Raw_SU_File, QString("/before.su"));
    QVERIFY(!QFile::exists(tmp.path() + "/rec_Origin.su"));

    // The sort fails: the input is as it was, the failure names the batch.
    w.prompts.answers = {suite::Answer::Ok};
    w.prompts.files = {input};
    r.Inverse_SU_Click();
    const QString msg = w.prompts.messages().last();
    QVERIFY2(msg.startsWith(input + " has NOT been reversed"), qPrintable(msg));
    QVERIFY2(msg.contains("batch.sh"), qPrintable(msg));
    QCOMPARE(readBytes(input), original);
    QCOMPARE(w.st.Raw_SU_File, QString("/before.su"));
    QVERIFY(!QFile::exists(tmp.path() + "/rec_Reverse.su"));

    // An implausible file is refused before anything is copied or written.
    QByteArray bad = original;
    // A zero sample interval makes the file implausible; the copy is deleted first so its absence
    // shows that no copy was made.
    suite::putInt16LE(bad, suite::su::Dt, 0);
    QVERIFY(writeBytes(input, bad));
    QFile::remove(tmp.path() + "/rec_Origin.su");
    w.prompts.answers = {suite::Answer::Ok};
    w.prompts.files = {input};
    r.Inverse_SU_Click();
    QVERIFY(w.prompts.messages().last().startsWith(input + " has NOT been reversed"));
    QCOMPARE(readBytes(input), bad);
    QVERIFY(!QFile::exists(tmp.path() + "/rec_Origin.su"));
}

// The tool asks once for each of the four pick files of the field file and clears first-break
// picks only where the answer is Yes.
void TstTlxTools::pickRemovalAsksPerFile()
{
    QTemporaryDir tmp;
    const QString field = tmp.path() + "/rec.su";
    // The four pick file names belonging to the field file; each starts as two records of two
    // channels.
    const QStringList names = pickFilesOf(field);
    const QByteArray picked = suBytes(records(2, 2));
    for (const QString& f : names)
        QVERIFY(writeBytes(f, picked));
    Window w;
    w.st.Raw_SU_File = field;
    PickRemoval p(w.st, w.c, w.prompts);
    p.connectSignals();

    // No to every question: nothing changes, no completion box.
    w.trigger("RemFBP");
    // With no scripted answers the four questions are all answered No; they are the only messages.
    QCOMPARE(w.prompts.messages().size(), 4);
    QCOMPARE(w.prompts.messages().first(), "Remove First Pick from " + names[0]);
    for (const QString& f : names)
        QCOMPARE(readBytes(f), picked);
    // The P file name is set in the state even when nothing is removed.
    QCOMPARE(w.st.P_SU_File, names[3]);

    // Yes for the P file only.
    w.prompts.asked.clear();
    w.prompts.answers = {suite::Answer::No, suite::Answer::No, suite::Answer::No, suite::Answer::Yes};
    // The second file is removed first; with No for it, its absence must go unmentioned.
    QFile::remove(names[1]);
    w.trigger("RemFBP");
    QCOMPARE(w.prompts.messages().last(), "First Pick have been  removed from " + names[3]);
    const QByteArray p2 = readBytes(names[3]);
    QCOMPARE(p2.size(), picked.size());
    // All four traces of the P file have a zero first-break pick and the file keeps its size.
    for (int k = 1; k <= 4; ++k)
        QCOMPARE(int16Of(p2, k, suite::su::FirstBreak), qint16(0));
    for (int i = 0; i < 3; ++i)
        if (i != 1)
            QCOMPARE(readBytes(names[i]), picked);
    QCOMPARE(w.st.SU_ntr, 4);

    // A missing file is reported and not created.
    w.prompts.asked.clear();
    // Yes for the missing second file: a message instead of a new file.
    w.prompts.answers = {suite::Answer::No, suite::Answer::Yes, suite::Answer::No, suite::Answer::No};
    w.trigger("RemFBP");
    QVERIFY(w.prompts.messages().contains(names[1] + " does not exist: no pick was removed from it"));
    QVERIFY(!QFile::exists(names[1]));
}

// The real application must connect the same items to these tools.
void TstTlxTools::mainWindowWiresTheItems()
{
    suite::ScriptedPrompts prompts;
    Tellurix app(prompts);
    MainWindow& w = app.window();
    w.menuItem("AbSu")->trigger();
    QVERIFY(prompts.messages().value(0).startsWith("Seismic Unix and Seismic Unix for Windows"));
    for (const char* name : {"Extracted", "Inverse_SU", "RemFBP"})
        w.menuItem(QString::fromLatin1(name))->trigger();
    // Cancelled dialogs and questions: nothing else happens.
    QCOMPARE(prompts.asked.mid(1, 2),
             QStringList({"open|Seismic Unix File selection|" + app.state().Data_Folder,
                          "message|Tellurix 5.1| This module will reverse SU records in order to have "
                          "first the deppest shot"}));
    // One about box, one file dialog, one reversal box and four pick questions make seven.
    QCOMPARE(prompts.asked.size(), 7);   // and the four pick questions
}

QTEST_MAIN(TstTlxTools)
#include "tst_tlx_tools.moc"
