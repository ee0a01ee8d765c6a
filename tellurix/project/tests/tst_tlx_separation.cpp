// "Run Processing" driven offscreen on a generated survey: a real shot table,
// swd.sh written and run through the shared runner with our own susort and
// suwind, the component and sum files checked trace by trace.

#include "common/Prompts.h"
#include "common/SuFile.h"
#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"
#include "tellurix/project/Separation.h"
#include "tellurix/project/ShotTable.h"
#include "tellurix/project/SyntheticSurvey.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <map>
#include <memory>

using namespace tlx;
namespace sy = tlx::synth;
namespace su = suite::su;

namespace {

// Folder of the built modules; initTestCase checks that susort and suwind in it are executable,
// and most tests point the Separation at it.
const QString kBin = QStringLiteral(SUITE_BIN_DIR);

// Reads every trace until the reader yields nothing. A file that cannot be opened gives an empty
// vector, so size checks catch a missing output file.
std::vector<suite::SuTrace> readTraces(const QString& path) {
    std::vector<suite::SuTrace> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    suite::SuTraceReader r(f, path);
    while (auto t = r.next()) out.push_back(*t);
    return out;
}

// Whole file contents for byte-for-byte comparisons. A missing file gives an empty array, so
// comparing it with a real file fails.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One row of the shot table and what the separation must make of it.
struct Row {
    // Numeric depth, used only by expectedOrder to sort; the text cells below are what the grid
    // shows and what Separation parses.
    double depth;
    QString depthText;
    QString typeText;
};

// A minimal Controls with only the widgets the run touches, all parented to host so they are
// destroyed with it, wired to a Separation whose display callbacks are replaced by recorders.
struct Rig {
    QWidget host;
    Controls c;
    Program_State st;
    suite::ScriptedPrompts prompts;
    std::unique_ptr<Separation> sep;
    QStringList calls;
    QString program;   // program folder (swd.sh)

    explicit Rig(const QString& programFolder) : program(programFolder) {
        c.window = &host;
        c.SSTab1 = new QTabWidget(&host);
        // Seven tabs in this order, so index 1 is "P Waves"; the tests check that a successful run
        // switches there.
        for (const char* t : {"Field data", "P Waves", "S Waves", "Data", "Time depth",
                              "Young Poisson", "Shear Bulk"})
            c.SSTab1->addTab(new QWidget, QString::fromLatin1(t));
        c.grid = new QTableWidget(&host);
        c.grid2 = new QTableWidget(&host);
        // grid2 and Text5 start hidden, so a later isVisible() proves the run showed them.
        c.grid2->hide();
        c.Text4 = new QLineEdit(&host);
        c.Text5 = new QPlainTextEdit(&host);
        c.Text5->hide();
        c.Text9 = new QLineEdit(&host);
        c.Text6 = new QLineEdit(&host);
        c.Command3 = new QPushButton(QStringLiteral("Run Processing"), &host);
        c.Command14 = new QPushButton(QStringLiteral("Save a TLX file"), &host);
        // isVisible() needs every ancestor shown, so the host must be on screen for the visibility
        // checks to pass.
        host.show();

        sep = std::make_unique<Separation>(st, c, prompts);
        sep->connectSignals();
        sep->setModuleFolder(kBin);
        sep->setScriptFolder(program);
        sep->setBatchTimeout(60000);
        // Each callback appends a tagged entry, so a test can check both which redraws ran and
        // their order.
        sep->Display_P = [this](const QString& p) { calls << "Display_P " + p; };
        sep->Display_S = [this](const QString& s) { calls << "Display_S " + s; };
        sep->affiche_grille2 = [this] { calls << "affiche_grille2"; };
        sep->Calcul_Grid2 = [this] { calls << "Calcul_Grid2"; };
        sep->display_diagram = [this] { calls << "display_diagram"; };
    }

    // Row 0 is left to Init_Shot_Grid and data starts at table row 1. Column 1 stays empty, and
    // the first column numbers rows with a leading blank: 20 survey rows give 21 table rows, the
    // last labelled " 20".
    void fillGrid(const std::vector<Row>& rows) {
        // Clears items from an earlier fill so stale cells do not survive a refill.
        c.grid->clear();
        c.grid->setColumnCount(4);
        c.grid->setRowCount(static_cast<int>(rows.size()) + 1);
        Init_Shot_Grid(c.grid);
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            c.grid->setItem(i + 1, 0, new QTableWidgetItem(QStringLiteral(" %1").arg(i + 1)));
            c.grid->setItem(i + 1, 2, new QTableWidgetItem(rows[i].depthText));
            c.grid->setItem(i + 1, 3, new QTableWidgetItem(rows[i].typeText));
        }
    }

    // A real press and release, so the run goes through the clicked signal that connectSignals
    // hooked up, not through a direct call.
    void click() { QTest::mouseClick(c.Command3, Qt::LeftButton); }
};

// A record of 20 traces, depths out of order, one trace of each type per
// depth; every duse 1 and sdepth 0 as the converters leave them.
std::vector<Row> writeSurvey(const QString& path) {
    // One trace per type at each of four depths, written in this unsorted order. ns and dtMicro
    // come back as SU_ns and SU_dt after the run.
    sy::Options o;
    o.depths = {30.5, 10.0, 20.25, 0.5};
    o.ns = 120;
    o.dtMicro = 250;
    o.duse = sy::DuseMode::AllP;
    o.writeDepth = false;
    o.noise = 0.05;
    std::string error;
    const bool ok = sy::writeSurvey(QFile::encodeName(path).toStdString(), sy::Model::standard(), o,
                                    &error);
    // Without the survey no test can mean anything, so a write failure aborts the whole run.
    if (!ok) qFatal("%s", error.c_str());
    std::vector<Row> rows;
    // Rows follow the same layout the writer used, so row i describes trace i+1 of the file. Depth
    // text carries a leading blank, as fillGrid's labels do.
    for (const sy::TraceInfo& t : sy::layout(sy::Model::standard(), o))
        rows.push_back({t.depth, QStringLiteral(" %1").arg(t.depth),
                        QString::fromLatin1(sy::typeText(t.type))});
    return rows;
}

// The field positions (1-based) of the traces of type `code`, in depth order.
std::vector<int> expectedOrder(const std::vector<Row>& rows, int code) {
    // Positions are collected in field order, then stable-sorted by depth, so traces at equal
    // depths keep their field order. For the unedited survey the P traces sit at positions 1, 6,
    // 11 and 16, at depths 30.5, 10, 20.25 and 0.5, so code 1 gives 16, 6, 11, 1.
    std::vector<int> idx;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (traceTypeCode(rows[i].typeText) == code) idx.push_back(i + 1);
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
        return rows[a - 1].depth < rows[b - 1].depth;
    });
    return idx;
}

} // namespace

class TstTlxSeparation : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

private slots:
    void initTestCase() {
        // Points the program's configuration at a temporary folder, so the runs neither read nor
        // change a real user's settings.
        qputenv("TELLURIX_CONFIG_DIR", config_.path().toUtf8());
        for (const char* m : {"susort", "suwind"})
            QVERIFY2(QFileInfo(kBin + "/" + QLatin1String(m)).isExecutable(),
                     qPrintable(kBin + "/" + QLatin1String(m) + " has not been built"));
    }

    void runProcessingMakesComponentAndSumFiles() {
        QTemporaryDir tmp;
        // Blanks in the folder and file names make the script quote its paths; the "/susort' "
        // counts below depend on that quoting.
        QVERIFY(QDir(tmp.path()).mkpath("survey data"));
        QVERIFY(QDir(tmp.path()).mkpath("prog"));
        const QString field = tmp.filePath("survey data/well 7.su");
        std::vector<Row> rows = writeSurvey(field);
        const std::vector<suite::SuTrace> original = readTraces(field);
        QCOMPARE(original.size(), rows.size());
        // Cells as a user types them: lower case counts, a trailing blank does not.
        rows[7].typeText = "s12";    // depth 10, S12
        rows[10].typeText = "P ";    // depth 20.25, P: no component file
        rows[19].typeText = "Null";  // depth 0.5, S22: S22 is one trace short
        rows[15].depthText = "0.5";  // depth 0.5 as typed, P

        Rig rig(tmp.filePath("prog"));
        rig.fillGrid(rows);
        rig.c.Text4->setText(field);

        // A second click while the batch runs is refused.
        bool busyDuringRun = false;
        // A zero timer fires only when an event loop runs. The first click must keep processing
        // events while the batch runs, or this would see Busy false and the refusal would never
        // happen.
        QTimer::singleShot(0, &rig.host, [&] {
            busyDuringRun = rig.st.Busy;
            rig.click();
        });
        rig.click();

        // Exactly one message proves the second click was refused and the first run finished
        // without any prompt of its own.
        QVERIFY(busyDuringRun);
        QCOMPARE(rig.prompts.messages().size(), 1);
        QVERIFY(rig.prompts.messages().front().contains("still running"));
        QVERIFY(!rig.st.Busy);

        // Expected names of every output, derived from the field path alone.
        const ComponentFiles files = ComponentFiles::forField(field);
        QCOMPARE(rig.st.Raw_SU_File, field);
        QCOMPARE(rig.st.P_SU_File, files.p);
        QCOMPARE(rig.st.S_SU_File, files.s);
        QCOMPARE(rig.st.S1_SU_File, files.s1);
        QCOMPARE(rig.st.S2_SU_File, files.s2);
        QCOMPARE(rig.st.Sorted_SU_File, files.sorted);
        QCOMPARE(rig.st.Processed_Flag, int16_t(1));
        QCOMPARE(rig.st.SU_ns, int16_t(120));
        QCOMPARE(rig.st.SU_dt, int16_t(250));

        // The field record: depth x 100 as a float, type code, own position.
        const std::vector<suite::SuTrace> updated = readTraces(field);
        QCOMPARE(updated.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The field file itself is rewritten: each header gets the depth and type parsed from
            // its grid row, while the samples stay untouched.
            QCOMPARE(updated[i].floatAt(su::Sdepth), depthWord(rows[i].depthText));
            QCOMPARE(int(updated[i].int16At(su::Duse)), int(traceTypeCode(rows[i].typeText)));
            // cdp holds the 1-based field position; the component checks use it to trace each
            // sorted trace back to its source.
            QCOMPARE(updated[i].int32At(su::Cdp), qint32(i + 1));
            QCOMPARE(updated[i].samples, original[i].samples);
        }
        // Checks the raw header bytes for the depth typed "0.5", so the on-disk byte layout is
        // fixed and not only the value read back.
        QCOMPARE(updated[15].header.mid(su::Sdepth, 4), QByteArray::fromHex("00004842"));

        // Each component file: its own traces in depth order, every header word kept
        // (tracl and tracr are renumbered by the sort).
        const QStringList comps{files.p, files.s11, files.s12, files.s21, files.s22};
        std::map<int, std::vector<suite::SuTrace>> byType;
        // Codes 1 to 5 index comps in the order P, S11, S12, S21, S22.
        for (int code = 1; code <= 5; ++code) {
            const std::vector<int> want = expectedOrder(rows, code);
            const std::vector<suite::SuTrace> got = readTraces(comps[code - 1]);
            QCOMPARE(got.size(), want.size());
            for (std::size_t j = 0; j < want.size(); ++j) {
                const suite::SuTrace& f = updated[static_cast<std::size_t>(want[j] - 1)];
                QCOMPARE(got[j].int32At(su::Cdp), want[j]);
                // Skips the first 8 bytes, tracl and tracr, which the sort renumbers; everything
                // after must match the updated field trace.
                QCOMPARE(got[j].header.mid(8), f.header.mid(8));
                QCOMPARE(got[j].samples, f.samples);
            }
            byType[code] = got;
        }
        QCOMPARE(byType[1].size(), std::size_t(3));   // "P " left out
        QCOMPARE(byType[3].size(), std::size_t(4));   // "s12" counted
        QCOMPARE(byType[5].size(), std::size_t(3));   // "Null" left out
        // The sorted file keeps all 20 traces, including those whose type was not recognised.
        QCOMPARE(readTraces(files.sorted).size(), rows.size());

        // The sums, with zeros for the missing fourth S22 trace.
        const auto S = readTraces(files.s), S1 = readTraces(files.s1), S2 = readTraces(files.s2);
        QCOMPARE(S.size(), std::size_t(4));
        QCOMPARE(S1.size(), std::size_t(4));
        QCOMPARE(S2.size(), std::size_t(4));
        // Sums pair the i-th trace of each component file by position. S22 has only three traces,
        // so the fourth S2 trace is S21 alone.
        for (std::size_t i = 0; i < 4; ++i) {
            for (std::size_t j = 0; j < 120; ++j) {
                const float a = byType[2][i].samples[j] + byType[3][i].samples[j];
                const float b = byType[4][i].samples[j] + (i < 3 ? byType[5][i].samples[j] : 0.0f);
                QCOMPARE(S1[i].samples[j], a);
                QCOMPARE(S2[i].samples[j], b);
                QCOMPARE(S[i].samples[j], a - b);
            }
            for (const auto* sum : {&S, &S1, &S2}) {
                const suite::SuTrace& t = (*sum)[i];
                // Sum headers are renumbered 1..4 in every counter word, with fldr 1, duse 2, and
                // the depth of the matching S11 trace.
                for (int word : {su::Tracl, su::Tracr, su::Tracf, su::Cdp})
                    QCOMPARE(t.int32At(word), qint32(i + 1));
                QCOMPARE(t.int32At(su::Fldr), 1);
                QCOMPARE(int(t.int16At(su::Duse)), 2);
                QCOMPARE(t.floatAt(su::Sdepth), byType[2][i].floatAt(su::Sdepth));
            }
        }

        // Texts, redraws, tab and the red save button.
        QCOMPARE(rig.c.Text5->toPlainText(),
                 QStringLiteral("3/3 S11+S12 and S21+S22 have been added  ") + files.s);
        QVERIFY(rig.c.Text5->isVisible());
        QCOMPARE(rig.c.Text9->text(), files.p);
        QCOMPARE(rig.c.Text6->text(), files.s);
        QCOMPARE(rig.calls, QStringList({"Display_P " + files.p, "Display_S " + files.s,
                                         "affiche_grille2", "Calcul_Grid2", "display_diagram"}));
        QCOMPARE(rig.c.SSTab1->currentIndex(), 1);
        QCOMPARE(rig.c.SSTab1->tabText(1), QStringLiteral("P Waves"));
        QVERIFY(rig.c.grid2->isVisible());
        QCOMPARE(rig.c.Command14->palette().color(QPalette::Button), QColor(255, 0, 0));
        // The palette alone does not prove the button is drawn red, so a pixel inside the rendered
        // button is checked too.
        QVERIFY(rig.c.Command14->grab().toImage().pixelColor(3, 3).red() > 200);

        // swd.sh in the program folder; run by hand it makes the same files.
        const QString script = rig.program + "/swd.sh";
        const QString text = QString::fromUtf8(bytesOf(script));
        // One sort and five windows, one per component file; each module path appears quoted.
        QCOMPARE(text.count("/susort' "), 1);
        QCOMPARE(text.count("/suwind' "), 5);
        QMap<QString, QByteArray> made;
        // Outputs are saved and deleted first, so rerunning the script by hand has to recreate
        // each one to match.
        for (const QString& p : files.batchOutputs()) {
            made[p] = bytesOf(p);
            QVERIFY(QFile::remove(p));
        }
        QProcess sh;
        // The script is started by its relative name, so the working directory must be the program
        // folder.
        sh.setWorkingDirectory(rig.program);
        sh.start("sh", {"swd.sh"});
        QVERIFY(sh.waitForFinished(60000));
        QCOMPARE(sh.exitCode(), 0);
        for (auto it = made.cbegin(); it != made.cend(); ++it)
            QVERIFY2(bytesOf(it.key()) == it.value(), qPrintable(it.key()));
    }

    void failingModuleStopsWithoutSums() {
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkpath("prog"));
        QVERIFY(QDir(tmp.path()).mkpath("mods"));
        // A module folder with susort but no suwind.
        QVERIFY(QFile::link(kBin + "/susort", tmp.filePath("mods/susort")));
        const QString field = tmp.filePath("rec.su");
        const std::vector<Row> rows = writeSurvey(field);
        const std::vector<suite::SuTrace> original = readTraces(field);
        // Files of an earlier run.
        const ComponentFiles files = ComponentFiles::forField(field);
        // Stale outputs from an "earlier run" let the test check that a failed run removes them
        // all, not just the files it had started.
        for (const QString& p : files.all()) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytesOf(field));
        }

        Rig rig(tmp.filePath("prog"));
        rig.sep->setModuleFolder(tmp.filePath("mods"));
        rig.fillGrid(rows);
        rig.c.Text4->setText(field);
        rig.click();

        QCOMPARE(rig.prompts.messages().size(), 1);
        const QString msg = rig.prompts.messages().front();
        QVERIFY2(msg.contains("step 2 of") && msg.contains("suwind") && msg.contains(files.p),
                 qPrintable(msg));
        QCOMPARE(rig.prompts.icons.front(), suite::Icon::Critical);
        // After the failure no output remains, no redraw ran, the tab did not change and Busy is
        // cleared.
        for (const QString& p : files.all()) QVERIFY2(!QFile::exists(p), qPrintable(p));
        QVERIFY(!rig.c.Text5->toPlainText().startsWith("3/3"));
        QVERIFY(rig.calls.isEmpty());
        QCOMPARE(rig.c.SSTab1->currentIndex(), 0);
        QVERIFY(!rig.st.Busy);
        const std::vector<suite::SuTrace> after = readTraces(field);
        QCOMPARE(after.size(), original.size());
        // Only samples are compared, since headers may already have been rewritten before the
        // failing step.
        for (std::size_t i = 0; i < after.size(); ++i) QCOMPARE(after[i].samples, original[i].samples);
    }

    void pathIsTakenAsTyped() {
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkpath("MyData"));
        QVERIFY(QDir(tmp.path()).mkpath("prog"));
        const QString other = tmp.filePath("MyData/rec.su");
        writeSurvey(other);
        const QByteArray before = bytesOf(other);

        Rig rig(tmp.filePath("prog"));
        // "My Data" differs from the existing "MyData" only by a blank; the path must be used
        // exactly as typed, not matched to a similar folder.
        const QString typed = tmp.filePath("My Data/rec.su");
        rig.c.Text4->setText(typed);
        rig.click();
        // The run stops before writing swd.sh or touching the similarly named record.
        QCOMPARE(rig.prompts.messages(), QStringList{typed + " does not exists !"});
        QCOMPARE(bytesOf(other), before);
        QVERIFY(!QFile::exists(rig.program + "/swd.sh"));
        QVERIFY(!QFile::exists(tmp.filePath("MyData/rec_P.su")));
    }

    void shortShotTableAsksBeforeGoingOn() {
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkpath("prog"));
        const QString field = tmp.filePath("rec.su");
        std::vector<Row> rows = writeSurvey(field);
        // 15 rows for 20 traces: the five depth 0.5 traces have no row.
        rows.resize(15);   // the depth 0.5 traces have no row
        const QByteArray before = bytesOf(field);

        Rig rig(tmp.filePath("prog"));
        rig.fillGrid(rows);
        rig.c.Text4->setText(field);
        // The scripted prompt gives this answer to the warning; No must leave the field file and
        // program folder untouched.
        rig.prompts.answers = {suite::Answer::No};
        rig.click();
        QCOMPARE(rig.prompts.messages().size(), 1);
        QVERIFY(rig.prompts.messages().front().contains("15 rows"));
        QCOMPARE(rig.prompts.icons.front(), suite::Icon::Warning);
        QCOMPARE(bytesOf(field), before);
        QVERIFY(!QFile::exists(rig.program + "/swd.sh"));

        rig.prompts.answers = {suite::Answer::Yes};
        rig.click();
        QCOMPARE(rig.prompts.messages().size(), 2);
        const ComponentFiles files = ComponentFiles::forField(field);
        const auto p = readTraces(files.p);
        // Going on uses only the rows present: the depth 0.5 P trace at position 16 is left out.
        QCOMPARE(p.size(), std::size_t(3));
        for (const auto& t : p) QVERIFY(t.int32At(su::Cdp) <= 15);
        const auto updated = readTraces(field);
        // Traces without a row get type code 0 but still their field position in cdp.
        for (std::size_t i = 15; i < updated.size(); ++i) {
            QCOMPARE(int(updated[i].int16At(su::Duse)), 0);
            QCOMPARE(updated[i].int32At(su::Cdp), qint32(i + 1));
        }
        // Only three depths have traces, so only three sums are made.
        QCOMPARE(readTraces(files.s).size(), std::size_t(3));
    }

    void withoutS11NoSumsAreMade() {
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkpath("prog"));
        const QString field = tmp.filePath("rec.su");
        std::vector<Row> rows = writeSurvey(field);
        for (Row& r : rows)
            if (r.typeText == "S11") r.typeText = "Null";

        Rig rig(tmp.filePath("prog"));
        rig.fillGrid(rows);
        rig.c.Text4->setText(field);
        rig.click();
        const ComponentFiles files = ComponentFiles::forField(field);
        QCOMPARE(rig.prompts.messages().size(), 1);
        QVERIFY(rig.prompts.messages().front().startsWith("No S11 traces"));
        for (const QString& p : {files.s, files.s1, files.s2}) QVERIFY(!QFile::exists(p));
        // Component files are still made when the sums are skipped.
        QCOMPARE(readTraces(files.s21).size(), std::size_t(4));
        QVERIFY(!rig.c.Text5->toPlainText().startsWith("3/3"));
        // All five redraw callbacks still run, though the "3/3" sum message never appears.
        QCOMPARE(rig.calls.size(), 5);
    }
};

// Generates a main that creates the application object the widgets need and runs every private
// slot in order.
QTEST_MAIN(TstTlxSeparation)
#include "tst_tlx_separation.moc"
