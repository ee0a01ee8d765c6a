// Saving and opening a survey project with real widgets (offscreen), small
// generated SU files and scripted prompts: the project records and both CSV
// tables, the reload of every table and state field, the recent list, the
// safety copy, the missing-file dialogs, refusals, and the layer-table
// spreadsheet round trip.

#include "common/GridCsv.h"
#include "common/PictureBox.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"
#include "tellurix/layers/LayerTableCsv.h"
#include "tellurix/project/Project.h"
#include "tellurix/project/ProjectFile.h"
#include "tellurix/project/ShotTable.h"
#include "tellurix/project/SyntheticSurvey.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tlx;
using suite::Answer;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// equal to an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Cuts at the first CRLF; with none, indexOf gives -1 and left returns the whole content.
QByteArray firstLine(const QString& path)
{
    const QByteArray all = readAll(path);
    return all.left(all.indexOf("\r\n"));
}

// Writes a synthetic survey at depths 10, 20 and 30 with 64 samples per trace and the given types,
// and reports whether the writer succeeded.
bool writeSu(const QString& path, std::vector<int> types)
{
    synth::Options o;
    o.depths = {10, 20, 30};
    o.types = std::move(types);
    o.ns = 64;
    return synth::writeSurvey(path.toStdString(), synth::Model::standard(), o);
}

// The main window's controls that the project commands touch, and the two
// controllers wired as the main window wires them.
struct Rig {
    // The window parents every widget made below, so they are deleted with it; declared first, it
    // is also destroyed last.
    QWidget window;
    Controls c;
    Program_State st;
    suite::ScriptedPrompts prompts;
    // The two controllers are declared after the state, controls and prompts they are built on, so
    // they are destroyed before them.
    std::unique_ptr<Project> project;
    std::unique_ptr<LayerTableCsv> layers;
    QStringList calls;            // hooks called, in order
    // The five actions are owned here and only lent by raw pointer; their texts are checked
    // against the recent list.
    std::unique_ptr<QAction> actions[5];

    Rig()
    {
        window.setObjectName(QStringLiteral("tellurix"));
        c.window = &window;
        c.grid = new QTableWidget(&window);
        c.grid2 = new QTableWidget(&window);
        auto edit = [this](const char* name) {
            auto* e = new QLineEdit(&window);
            e->setObjectName(QString::fromLatin1(name));
            return e;
        };
        c.Text4 = edit("Text4");
        c.Text18 = edit("Text18");
        c.Text10 = edit("Text10");
        c.Text9 = edit("Text9");
        c.Text6 = edit("Text6");
        auto button = [this](const char* name) {
            auto* b = new QPushButton(QString::fromLatin1(name), &window);
            // Every button starts disabled, so a test can see which ones a save or a load enables.
            b->setEnabled(false);
            return b;
        };
        c.Command1 = button("Command1");
        c.Command2 = button("Command2");
        c.Command3 = button("Command3");
        c.Command14 = button("Command14");
        c.Command15 = button("Command15");
        c.Command33 = button("Command33");
        c.Command25 = button("Command25");
        c.Command27 = button("Command27");
        c.Command35 = button("Command35");
        c.Accueil = new QLabel(&window);
        c.ecran1 = new suite::PictureBox(&window);
        c.EcranP = new suite::PictureBox(&window);
        c.EcranS = new suite::PictureBox(&window);
        c.VScroll3 = new QScrollBar(&window);
        // Hidden at the start, so a load can be seen to show it.
        c.VScroll3->hide();
        for (int i = 0; i < 5; ++i) {
            actions[i] = std::make_unique<QAction>();
            c.file[i] = actions[i].get();
        }
        // Cleared, so that a load must set the distance from the project file.
        st.Well_Distance = std::nullopt;

        // Both controllers share one state, one set of controls and one prompt script, so what one
        // writes the other and the tests see.
        project = std::make_unique<Project>(st, c, prompts);
        layers = std::make_unique<LayerTableCsv>(st, c, prompts);
        project->connectSignals();
        layers->connectSignals();
        // log builds a hook that appends its name to calls, logPath one that appends the name, a
        // blank and the path it receives; the tests compare calls to see which display steps ran
        // and in what order.
        auto log = [this](const QString& name) { return [this, name] { calls << name; }; };
        auto logPath = [this](const QString& name) {
            return [this, name](const QString& p) { calls << name + QLatin1Char(' ') + p; };
        };
        project->Display_Origine = logPath(QStringLiteral("Display_Origine"));
        project->Display_P = logPath(QStringLiteral("Display_P"));
        project->Display_S = logPath(QStringLiteral("Display_S"));
        project->Refused_P = logPath(QStringLiteral("Refused_P"));
        project->Refused_S = logPath(QStringLiteral("Refused_S"));
        // The shot grid gets its real setup; the other display steps are only logged.
        project->Init_Shot_Grid = [this] { tlx::Init_Shot_Grid(c.grid); };
        project->Scan_Depth_Range = log(QStringLiteral("Scan_Depth_Range"));
        project->affiche_grille2 = log(QStringLiteral("affiche_grille2"));
        project->display_diagram = log(QStringLiteral("display_diagram"));
        project->Display_Dromo_PS = log(QStringLiteral("Display_Dromo_PS"));
        project->Diagram_Tranche = log(QStringLiteral("Diagram_Tranche"));
        // The project reaches the layer table only through these two hooks.
        project->Load_Grid2 = [this](QString& p) { layers->Load_Grid2(p); };
        project->Save_Grid2 = [this](const QString& proposal) { layers->Save_Grid2(proposal); };
    }

    // A processed survey in `folder`: field, P and S files, a shot table of
    // three P and three S11 traces and a layer table of three rows.
    void makeSurvey(const QString& folder)
    {
        // The field file holds P and S11 traces, the P and S files one type each.
        st.Raw_SU_File = folder + QStringLiteral("/rec.su");
        st.P_SU_File = folder + QStringLiteral("/rec_P.su");
        st.S_SU_File = folder + QStringLiteral("/rec_S1.su");
        QVERIFY(writeSu(st.Raw_SU_File, {synth::P, synth::S11}));
        QVERIFY(writeSu(st.P_SU_File, {synth::P}));
        QVERIFY(writeSu(st.S_SU_File, {synth::S11}));
        c.Text4->setText(st.Raw_SU_File);
        // The distance 50 typed here is what the project file records as " 50 ".
        c.Text18->setText(QStringLiteral("50"));

        QList<QStringList> shots = {{QStringLiteral("Channel"), QStringLiteral("Rec./Trace"),
                                     QStringLiteral("Depth"), QStringLiteral("Channel")}};
        // Six traces alternate P and S11, and 10 * ((k + 1) / 2) pairs their depths: k = 1 and 2
        // give 10, 3 and 4 give 20, 5 and 6 give 30.
        for (int k = 1; k <= 6; ++k)
            shots << QStringList{QStringLiteral(" %1").arg(k), QStringLiteral("S1000G%1").arg(k),
                                 QStringLiteral(" %1").arg(10 * ((k + 1) / 2)),
                                 k % 2 ? QStringLiteral("P") : QStringLiteral("S11")};
        // Row 0 holds the captions, so the shot grid has seven rows.
        suite::setGridCells(*c.grid, shots);

        QList<QStringList> layerRows;
        layerRows << QStringList{QString(), QStringLiteral("Depth"), QStringLiteral("Layer"), QStringLiteral("Tp"),
                                 QStringLiteral("Ts"), QStringLiteral("Vp"), QStringLiteral("Vs"),
                                 QStringLiteral("Density"), QStringLiteral("Poisson"), QStringLiteral("Shear M."),
                                 QStringLiteral("Young M."), QStringLiteral("Bulk M.")};
        // The layer table's header starts with an empty cell; rows 1 to 3 sit at depths 10, 20 and
        // 30 with Tp 5.5, 10.5 and 15.5 and Ts 20, 40 and 60.
        for (int i = 1; i <= 3; ++i)
            layerRows << QStringList{QString::number(i), QString::number(10 * i), QStringLiteral(" 1"),
                                     QStringLiteral(" %1.5").arg(5 * i), QStringLiteral(" %1").arg(20 * i),
                                     QStringLiteral("1600"), QStringLiteral("400"), QStringLiteral("2.65"),
                                     QStringLiteral("0.47"), QStringLiteral("424"), QStringLiteral("1246"),
                                     QStringLiteral("6218")};
        suite::setGridCells(*c.grid2, layerRows);
    }

    // "Save a TLX file" accepting every proposal.
    void saveAs(const QString& tlx, const QString& shots, const QString& layerTable)
    {
        // The scripted file answers are used in order: project name, shot table, then layer table.
        prompts.files = {tlx, shots, layerTable};
        project->Command14_Click();
    }

    // What a fresh start of the program holds.
    void forget()
    {
        // Only the recent list and the project name survive the reset; the grids and the boxes are
        // emptied, and so are the call log and the asked prompts, so later checks see only what
        // the reload did.
        const auto recent = st.Recent_Files;
        const QString tlx = st.TLX_File;
        st = Program_State();
        st.Recent_Files = recent;
        st.TLX_File = tlx;
        c.grid->setRowCount(0);
        c.grid->setColumnCount(0);
        c.grid2->setRowCount(0);
        c.grid2->setColumnCount(0);
        for (QLineEdit* e : {c.Text4, c.Text18, c.Text9, c.Text6, c.Text10})
            e->clear();
        calls.clear();
        prompts.asked.clear();
    }
};

QString saveLine(const QString& title, const QString& proposed)
{
    // The line the scripted prompts record for a save dialog: kind, title and proposed path,
    // joined with bars.
    return QStringLiteral("save|") + title + QLatin1Char('|') + proposed;
}

bool isRed(const QPushButton* b)
{
    // A button counts as red only when it fills its background and its Button colour is pure red.
    return b->autoFillBackground() && b->palette().color(QPalette::Button) == QColor(255, 0, 0);
}

} // namespace

class TstProject : public QObject {
    Q_OBJECT
private slots:
    // Sets TELLURIX_CONFIG_DIR to the temporary directory before any test slot runs; the directory
    // lives as long as the test object.
    void initTestCase() { qputenv("TELLURIX_CONFIG_DIR", config_.path().toUtf8()); }
    void saveThenReopen();
    void recentListFollowsChosenProjectsOnly();
    void spreadsheetSemicolonsLoadTheSameShotTable();
    void saveEdgeCases();
    void overwriteKeepsABackupOfTheProjectSaved();
    void movedPFileIsAskedForAndRecorded();
    void safetyCopyChangesOnlyTheFileName();
    void projectNamingAFileThatIsNotSuIsRefused_data();
    void projectNamingAFileThatIsNotSuIsRefused();
    void layerTableCommands();
    void runningStepRefusesOpenAndSave();

private:
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir config_;
};

void TstProject::saveThenReopen()
{
    QTemporaryDir dir;
    const QString d = dir.path();
    Rig r;
    r.makeSurvey(d);
    const QList<QStringList> shots = suite::gridCells(*r.c.grid);
    const QList<QStringList> layerTable = suite::gridCells(*r.c.grid2);
    const QString tlx = d + QStringLiteral("/rec.TLX");

    // Three save dialogs, for project, shot table and layer table, each proposed name accepted.
    r.saveAs(tlx, d + QStringLiteral("/rec.CSV"), d + QStringLiteral("/rec_Data.CSV"));
    QCOMPARE(r.prompts.asked,
             QStringList({saveLine(QStringLiteral("Select a Tellurix file"), tlx),
                          saveLine(QStringLiteral("Select a Tellurix Grid file"), d + QStringLiteral("/rec.CSV")),
                          // proposed beside the project, where the project load looks
                          saveLine(QStringLiteral("Select a Data Grid (CSV file) "),
                                   d + QStringLiteral("/rec_Data.CSV"))}));
    // The project file is five CRLF-ended lines: field, P and S files, the shot table, and the
    // distance with a blank on each side.
    QCOMPARE(readAll(tlx), (d + "/rec.su\r\n" + d + "/rec_P.su\r\n" + d + "/rec_S1.su\r\n" + d
                            + "/rec.CSV\r\n 50 \r\n")
                               .toUtf8());
    QCOMPARE(firstLine(d + QStringLiteral("/rec.CSV")), QByteArray("Channel,Rec./Trace,Depth,Channel"));
    // Seven line ends: the caption row and six traces.
    QCOMPARE(readAll(d + QStringLiteral("/rec.CSV")).count("\r\n"), 7);
    QCOMPARE(firstLine(d + QStringLiteral("/rec_Data.CSV")),
             QByteArray(",Depth,Layer,Tp,Ts,Vp,Vs,Density,Poisson,Shear M.,Young M.,Bulk M."));
    QCOMPARE(r.st.TLX_File, tlx);
    QCOMPARE(r.st.Shot_Grid_File, d + QStringLiteral("/rec.CSV"));
    QCOMPARE(r.st.Grid2_File, d + QStringLiteral("/rec_Data.CSV"));
    QVERIFY(r.c.Command33->isEnabled());
    // After a save the save button is not red; after the load below it is.
    QVERIFY(!isRed(r.c.Command14));
    // The title holds the program name, two blanks, the project path and two more blanks.
    QVERIFY(r.window.windowTitle().startsWith(QStringLiteral("Tellurix 5.1:  ") + tlx + QStringLiteral("  ")));

    // The state is copied before forget, so the reload can be compared field by field.
    const Program_State saved = r.st;
    r.forget();
    r.prompts.files = {tlx};
    // The scripted answer to the open dialog is the project just saved.
    r.project->Command2_Click();

    // The state of the survey, the two tables and the boxes come back.
    QCOMPARE(r.st.Raw_SU_File, saved.Raw_SU_File);
    QCOMPARE(r.st.P_SU_File, saved.P_SU_File);
    QCOMPARE(r.st.S_SU_File, saved.S_SU_File);
    QCOMPARE(r.st.Shot_Grid_File, saved.Shot_Grid_File);
    QCOMPARE(r.st.Well_Distance, std::optional<double>(50.0));
    QCOMPARE(r.st.Grid2_File, d + QStringLiteral("/rec_Data.CSV"));
    // The data folder is the project's folder with a trailing slash.
    QCOMPARE(r.st.Data_Folder, d + QLatin1Char('/'));
    QCOMPARE(r.st.Processed_Flag, int16_t(1));
    QCOMPARE(suite::gridCells(*r.c.grid), shots);
    QCOMPARE(suite::gridCells(*r.c.grid2), layerTable);
    // One entry per layer-table row, the caption row included: entry 0 is empty and entry 2 holds
    // the second layer's 20.
    QCOMPARE(int(r.st.Grid2_Depths.size()), 4);
    QVERIFY(!r.st.Grid2_Depths[0].has_value());
    QCOMPARE(r.st.Grid2_Depths[2], std::optional<double>(20.0));
    QCOMPARE(r.c.Text18->text(), QStringLiteral("50"));
    QCOMPARE(r.c.Text4->text(), saved.Raw_SU_File);
    QCOMPARE(r.c.Text10->text(), saved.Raw_SU_File);
    QCOMPARE(r.c.Text9->text(), saved.P_SU_File);
    QCOMPARE(r.c.Text6->text(), saved.S_SU_File);
    // Type colours: P and S11 as the layer-table load paints them, column 0 grey.
    QCOMPARE(r.c.grid->item(1, 3)->background().color(), QColor(192, 192, 192));
    QCOMPARE(r.c.grid->item(2, 3)->background().color(), QColor(255, 255, 128));
    QCOMPARE(r.c.grid->item(0, 0)->background().color(), QColor(192, 192, 192));
    QCOMPARE(r.c.grid->item(2, 1)->textAlignment(), int(Qt::AlignCenter));

    // The load scans depths, shows the three files, rebuilds the layer table and draws the
    // diagram, then runs Display_Dromo_PS twice and Diagram_Tranche twice, and that pair of runs
    // once more.
    QCOMPARE(r.calls, QStringList({QStringLiteral("Scan_Depth_Range"),
                                   QStringLiteral("Display_Origine ") + saved.Raw_SU_File,
                                   QStringLiteral("Display_P ") + saved.P_SU_File,
                                   QStringLiteral("Display_S ") + saved.S_SU_File,
                                   QStringLiteral("affiche_grille2"), QStringLiteral("display_diagram"),
                                   QStringLiteral("Display_Dromo_PS"), QStringLiteral("Display_Dromo_PS"),
                                   QStringLiteral("Diagram_Tranche"), QStringLiteral("Diagram_Tranche"),
                                   QStringLiteral("Display_Dromo_PS"), QStringLiteral("Display_Dromo_PS"),
                                   QStringLiteral("Diagram_Tranche"), QStringLiteral("Diagram_Tranche")}));
    QVERIFY(isRed(r.c.Command14));
    // The load also enables the three commands that were disabled at the start.
    QVERIFY(r.c.Command3->isEnabled() && r.c.Command15->isEnabled() && r.c.Command1->isEnabled());
    QVERIFY(!r.c.VScroll3->isHidden());
    QVERIFY(r.c.Accueil->isHidden());
    QVERIFY(r.window.windowTitle().startsWith(QStringLiteral("Tellurix 5.1: ") + tlx));
    // Opening rec.TLX writes its safety copy rec_back.tlx beside it, and that is the only message.
    QCOMPARE(r.prompts.messages(),
             QStringList({d + QStringLiteral("/rec_back.tlx has been recorded for safety !")}));
    // Every prompt the load raised had a scripted answer.
    QCOMPARE(r.prompts.unscripted, 0);
}

void TstProject::recentListFollowsChosenProjectsOnly()
{
    QTemporaryDir dir;
    Rig r;
    // Five names fill the list before either project is opened.
    r.st.Recent_Files = {QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3"), QStringLiteral("r4"),
                         QStringLiteral("r5")};
    const QString a = dir.filePath(QStringLiteral("A.TLX"));
    const QString b = dir.filePath(QStringLiteral("B.TLX"));
    // The two projects exist but are empty; only the dialog's effect on the list and the project
    // name is checked.
    for (const QString& p : {a, b}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    r.prompts.files = {a};
    QVERIFY(r.project->Open_Project_Dialog());
    r.prompts.files = {b};
    QVERIFY(r.project->Open_Project_Dialog());
    const int messages = int(r.prompts.messages().size());
    r.prompts.files = {std::nullopt};
    // With the dialog cancelled Open_Project_Dialog returns false.
    QVERIFY(!r.project->Open_Project_Dialog());

    // B comes first, then A, then an empty entry, then r2 and r3; r1, r4 and r5 are gone.
    const std::array<QString, 5> expected{b, a, QString(), QStringLiteral("r2"), QStringLiteral("r3")};
    QCOMPARE(r.st.Recent_Files, expected);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(r.c.file[i]->text(), expected[size_t(i)]);
    QCOMPARE(r.st.TLX_File, b);
    QCOMPARE(int(r.prompts.messages().size()), messages);   // no safety message for the cancel

    // "Load a TLX file" cancelled: nothing changes, nothing is loaded.
    r.prompts.files = {std::nullopt};
    r.project->Command2_Click();
    QCOMPARE(r.st.Recent_Files, expected);
    QVERIFY(r.calls.isEmpty());
    // Save stays disabled after a cancelled load.
    QVERIFY(!r.c.Command14->isEnabled());
}

void TstProject::spreadsheetSemicolonsLoadTheSameShotTable()
{
    QTemporaryDir dir;
    const QString d = dir.path();
    Rig r;
    r.makeSurvey(d);
    const QList<QStringList> shots = suite::gridCells(*r.c.grid);
    const QString tlx = d + QStringLiteral("/rec.TLX");
    r.saveAs(tlx, d + QStringLiteral("/rec.CSV"), d + QStringLiteral("/rec_data.csv"));
    // The spreadsheet saved both tables with semicolons.
    QVERIFY(Commas_To_Semicolons(d + QStringLiteral("/rec.CSV")));
    QVERIFY(Commas_To_Semicolons(d + QStringLiteral("/rec_data.csv")));
    QVERIFY(readAll(d + QStringLiteral("/rec.CSV")).startsWith("Channel;Rec./Trace;"));
    const QList<QStringList> layerTable = suite::gridCells(*r.c.grid2);

    r.forget();
    r.st.TLX_File = tlx;
    // Load_TLX opens the project named in the state without a dialog; no file answer is scripted.
    QVERIFY(r.project->Load_TLX());
    QCOMPARE(suite::gridCells(*r.c.grid), shots);
    QCOMPARE(suite::gridCells(*r.c.grid2), layerTable);
    // Loading writes the shot table back with commas.
    QVERIFY(readAll(d + QStringLiteral("/rec.CSV")).startsWith("Channel,Rec./Trace,"));
}

void TstProject::saveEdgeCases()
{
    QTemporaryDir dir;
    const QString d = dir.path();
    Rig r;
    r.makeSurvey(d);

    // A cancelled save dialog writes nothing and changes nothing.
    r.prompts.files = {std::nullopt};
    QVERIFY(!r.project->Save_TLX());
    QVERIFY(r.st.TLX_File.isEmpty());
    // Neither a project nor a CSV file appears in the folder.
    QVERIFY(QDir(d).entryList({QStringLiteral("*.TLX"), QStringLiteral("*.CSV")}).isEmpty());
    // Cancel at the shot-table name: the project is not written either.
    r.prompts.files = {d + QStringLiteral("/rec.TLX"), std::nullopt};
    // The project name was given, but with the shot-table dialog cancelled no project file is
    // written.
    QVERIFY(!r.project->Save_TLX());
    QVERIFY(!QFile::exists(d + QStringLiteral("/rec.TLX")));

    // "rec.tlx" typed: the extension counts in any letter case, the name is
    // kept; the shot table proposed after it.
    r.prompts.asked.clear();
    // A negative distance is written with its sign in place of the leading blank: -3 followed by
    // one blank.
    r.c.Text18->setText(QStringLiteral("-3"));
    r.saveAs(d + QStringLiteral("/rec.tlx"), d + QStringLiteral("/rec.CSV"), d + QStringLiteral("/rec_data.csv"));
    QCOMPARE(r.st.TLX_File, d + QStringLiteral("/rec.tlx"));
    // value(1) is the second prompt, the shot-table dialog; it gives an empty string if fewer
    // prompts were recorded.
    QCOMPARE(r.prompts.asked.value(1),
             saveLine(QStringLiteral("Select a Tellurix Grid file"), d + QStringLiteral("/rec.CSV")));
    QVERIFY(readAll(r.st.TLX_File).endsWith("\r\n-3 \r\n"));
    QVERIFY(QFile::exists(d + QStringLiteral("/rec.CSV")));

    // 12.5 in the distance box.
    r.st.Shot_Grid_File = d + QStringLiteral("/second.CSV");
    r.c.Text18->setText(QStringLiteral("12.5"));
    r.saveAs(d + QStringLiteral("/second.TLX"), d + QStringLiteral("/second.CSV"), d + QStringLiteral("/x.csv"));
    QVERIFY(readAll(d + QStringLiteral("/second.TLX")).endsWith("\r\n 12.5 \r\n"));
    // The save also takes the box's distance into the state as 12.5.
    QCOMPARE(r.st.Well_Distance, std::optional<double>(12.5));
}

void TstProject::overwriteKeepsABackupOfTheProjectSaved()
{
    QTemporaryDir dir;
    const QString d = dir.path();
    Rig r;
    r.makeSurvey(d);
    const QString tlx = d + QStringLiteral("/rec.TLX");
    r.saveAs(tlx, d + QStringLiteral("/rec.CSV"), d + QStringLiteral("/rec_data.csv"));
    const QByteArray first = readAll(tlx);
    r.st.Recent_Files[0] = d + QStringLiteral("/other.TLX");   // the backup is named after the project saved

    // Cancel at the question: nothing written.
    r.c.Text18->setText(QStringLiteral("75"));
    // The overwrite question is answered Cancel, so Save_TLX returns false, the project keeps its
    // first bytes and no BAK file appears.
    r.prompts.answers = {Answer::Cancel};
    r.prompts.files = {tlx, d + QStringLiteral("/rec.CSV")};
    QVERIFY(!r.project->Save_TLX());
    QCOMPARE(readAll(tlx), first);
    QVERIFY(!QFile::exists(d + QStringLiteral("/rec.BAK")));
    QVERIFY(r.prompts.messages().contains(tlx + QStringLiteral(" already exists, overwrite ?")));

    // OK: the old project goes to rec.BAK, the new one replaces it.
    r.prompts.answers = {Answer::Ok};
    r.saveAs(tlx, d + QStringLiteral("/rec.CSV"), d + QStringLiteral("/rec_data.csv"));
    // The backup takes the project's name with the BAK extension and holds the first save's bytes.
    QCOMPARE(readAll(d + QStringLiteral("/rec.BAK")), first);
    QVERIFY(readAll(tlx).endsWith("\r\n 75 \r\n"));
    // No backup is named after the first recent entry.
    QVERIFY(!QFile::exists(d + QStringLiteral("/other.BAK")));
}

void TstProject::movedPFileIsAskedForAndRecorded()
{
    QTemporaryDir dir;
    const QString d = dir.path();
    Rig r;
    r.makeSurvey(d);
    const QString tlx = d + QStringLiteral("/rec.TLX");
    r.saveAs(tlx, d + QStringLiteral("/rec.CSV"), d + QStringLiteral("/rec_data.csv"));
    // The P file moves into a subfolder, so the project names a path that no longer exists.
    const QString oldP = r.st.P_SU_File;
    QVERIFY(QDir().mkdir(d + QStringLiteral("/moved")));
    const QString newP = d + QStringLiteral("/moved/rec_P.su");
    QVERIFY(QFile::rename(oldP, newP));

    r.forget();
    r.st.TLX_File = tlx;
    r.prompts.files = {newP};
    QVERIFY(r.project->Load_TLX());
    // The open dialog for the missing P file proposes its old path.
    QCOMPARE(r.prompts.asked.value(0), QStringLiteral("open|Select a SU file (P waves)|") + oldP);
    QCOMPARE(r.st.P_SU_File, newP);
    // The new path is written back as the project's second line.
    QCOMPARE(QString::fromUtf8(readAll(tlx)).split(QStringLiteral("\r\n")).value(1), newP);
    QVERIFY(r.calls.contains(QStringLiteral("Display_P ") + newP));

    // A cancelled missing-file dialog keeps the old path: the survey opens without it.
    QVERIFY(QFile::remove(newP));
    r.forget();
    r.st.TLX_File = tlx;
    r.prompts.files = {std::nullopt};
    QVERIFY(r.project->Load_TLX());
    // The missing path stays in the state, and the survey still opens.
    QCOMPARE(r.st.P_SU_File, newP);
    QVERIFY(r.calls.contains(QStringLiteral("Display_Origine ") + r.st.Raw_SU_File));
    QVERIFY(!r.calls.contains(QStringLiteral("affiche_grille2")));   // needs all three files
}

void TstProject::safetyCopyChangesOnlyTheFileName()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("Data"))));
    // Mixed case in both the folder and the file name shows which part the copy changes.
    const QString tlx = dir.path() + QStringLiteral("/Data/Rec.TLX");
    {
        QFile f(tlx);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A five-line project whose first four lines name no real files; opening it still makes
        // the copy.
        f.write("a\r\nb\r\nc\r\nd\r\n 5 \r\n");
    }
    Rig r;
    r.st.TLX_File = dir.path() + QStringLiteral("/before.TLX");
    r.prompts.files = {tlx};
    QVERIFY(r.project->Open_Project_Dialog());
    // Rec.TLX gives rec_back.tlx in the same Data folder: the name lower-cased with _back added,
    // the folder untouched.
    const QString copy = dir.path() + QStringLiteral("/Data/rec_back.tlx");
    QCOMPARE(readAll(copy), readAll(tlx));
    QCOMPARE(r.prompts.asked.last(),
             QStringLiteral("message|Tellurix 5.1|") + copy + QStringLiteral(" has been recorded for safety !"));
    QCOMPARE(r.st.Recent_Files[0], tlx);
    // The project open before moves to the second place in the list.
    QCOMPARE(r.st.Recent_Files[1], dir.path() + QStringLiteral("/before.TLX"));

    // A copy that cannot be written is named in a warning, not reported as recorded.
    QVERIFY(QFile::remove(copy));
    QVERIFY(QDir().mkdir(copy));   // a folder stands where the copy would go
    r.prompts.files = {tlx};
    QVERIFY(r.project->Open_Project_Dialog());
    // Open_Project_Dialog still succeeds, and the warning names the copy.
    QVERIFY(r.prompts.messages().last().startsWith(QStringLiteral("The safety copy ") + copy
                                                   + QStringLiteral(" could not be written.")));
}

void TstProject::projectNamingAFileThatIsNotSuIsRefused_data()
{
    QTest::addColumn<int>("record");   // 1 field record, 2 P file, 3 S file
    QTest::newRow("field record") << 1;
    QTest::newRow("P file") << 2;
    QTest::newRow("S file") << 3;
}

// A project whose field record is not an SU file is refused as a whole and
// changes nothing; one whose P or S file is not opens without that file: one
// message names it, its screen is only blanked, the layer table is not
// rebuilt, and the survey keeps its name. The file is never written.
void TstProject::projectNamingAFileThatIsNotSuIsRefused()
{
    QFETCH(int, record);
    QTemporaryDir dir;
    const QString d = dir.path();
    Rig r;
    r.makeSurvey(d);
    const QString tlx = d + QStringLiteral("/rec.TLX");
    r.saveAs(tlx, d + QStringLiteral("/rec.CSV"), d + QStringLiteral("/rec_data.csv"));
    const QList<QStringList> shots = suite::gridCells(*r.c.grid);
    // A second project, one of whose SU files is a text file.
    const QString bad = d + QStringLiteral("/bad.TLX");
    const QString notSu = d + QStringLiteral("/notes.su");
    {
        QFile f(notSu);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("these are my field notes\n");
    }
    const QByteArray notSuBytes = readAll(notSu);
    // writeProjectRecords and projectLines build a second project directly, with the text file in
    // the chosen place and 5.0 as the distance.
    QVERIFY(writeProjectRecords(bad, projectLines(record == 1 ? notSu : r.st.Raw_SU_File,
                                                  record == 2 ? notSu : r.st.P_SU_File,
                                                  record == 3 ? notSu : r.st.S_SU_File,
                                                  d + QStringLiteral("/rec.CSV"), 5.0)));
    r.st.Processed_Flag = 0;   // a field record loaded, not yet processed
    // A velocity line set here must come through a refused open unchanged.
    r.st.P_Velocity_Line = {1.0, 2.0, 3.0, 4.0};
    const Program_State before = r.st;
    r.calls.clear();
    r.prompts.files = {bad};
    // Messages already shown are counted, so only those raised by the open are looked at.
    const qsizetype told = r.prompts.messages().size();
    r.project->Command2_Click();
    QCOMPARE(readAll(notSu), notSuBytes);
    if (record != 1) {
        const QStringList now = r.prompts.messages().mid(told);
        // Exactly one new message names the text file.
        QCOMPARE(now.filter(notSu).size(), 1);
        QVERIFY2(now.filter(notSu).first().startsWith(QStringLiteral("The project ") + bad
                                                      + QStringLiteral(" is opened without a component file")),
                 qPrintable(now.filter(notSu).first()));
        QCOMPARE(r.st.TLX_File, bad);
        QCOMPARE(record == 2 ? r.st.P_SU_File : r.st.S_SU_File, notSu);
        const QString refused = record == 2 ? QStringLiteral("Refused_P ") : QStringLiteral("Refused_S ");
        QVERIFY2(r.calls.contains(refused + notSu), qPrintable(r.calls.join(QLatin1Char('\n'))));
        QVERIFY(!r.calls.contains(QStringLiteral("Display_P ") + notSu));
        QVERIFY(!r.calls.contains(QStringLiteral("Display_S ") + notSu));
        QVERIFY(!r.calls.contains(QStringLiteral("affiche_grille2")));
        // The box for the refused file still shows its path.
        QCOMPARE((record == 2 ? r.c.Text9 : r.c.Text6)->text(), notSu);
        return;
    }
    // A bad field record is refused with one message, and the flag, velocity line, names, distance
    // and shot grid all stay as they were; no hook runs.
    QVERIFY(r.prompts.messages().last().startsWith(notSu + QStringLiteral(" is not a valid SU file")));
    QCOMPARE(r.st.Processed_Flag, int16_t(0));
    QCOMPARE(r.st.P_Velocity_Line, before.P_Velocity_Line);
    QCOMPARE(r.st.TLX_File, before.TLX_File);
    QCOMPARE(r.st.P_SU_File, before.P_SU_File);
    QCOMPARE(r.st.Well_Distance, before.Well_Distance);
    QVERIFY(r.calls.isEmpty());
    QCOMPARE(suite::gridCells(*r.c.grid), shots);
    QCOMPARE(readAll(notSu), notSuBytes);
}

void TstProject::layerTableCommands()
{
    QTemporaryDir dir;
    const QString d = dir.path();
    Rig r;
    r.makeSurvey(d);
    const QList<QStringList> table = suite::gridCells(*r.c.grid2);
    r.st.TLX_File = d + QStringLiteral("/rec.TLX");

    // "Save Grid": proposed after the field record, message after the save.
    r.prompts.files = {d + QStringLiteral("/rec_data.csv")};
    r.layers->Command27_Click();
    QCOMPARE(r.prompts.asked.value(0),
             saveLine(QStringLiteral("Select a Data Grid (CSV file) "), d + QStringLiteral("/rec_data.csv")));
    QCOMPARE(r.prompts.messages().last(),
             d + QStringLiteral("/rec_data.csv has been saved with all grid values"));
    // The caption row and three layers: four CRLF line ends.
    QCOMPARE(readAll(d + QStringLiteral("/rec_data.csv")).count("\r\n"), 4);
    // Cancelled: no message, nothing changed.
    const int count = int(r.prompts.asked.size());
    r.prompts.files = {std::nullopt};
    r.layers->Command27_Click();
    // The dialog was asked once more, and no message follows it.
    QCOMPARE(int(r.prompts.asked.size()), count + 1);

    // "Edit Grid with EXCEL" without a spreadsheet program: the file keeps semicolons.
    r.layers->findAssociatedProgram = [](const QString&) { return QString(); };
    suite::RecordingLauncher launcher;
    suite::ScopedLauncher guard(launcher);
    r.layers->Command35_Click();
    QCOMPARE(r.prompts.messages().last(), QStringLiteral("You must install a EXCEL"));
    QVERIFY(readAll(d + QStringLiteral("/rec_data.csv")).startsWith(";Depth;Layer;"));
    // With one: the CSV file is handed over.
    r.layers->findAssociatedProgram = [](const QString&) { return QStringLiteral("/usr/bin/calc"); };
    r.layers->Command35_Click();
    // One URL, the layer table's file.
    QCOMPARE(int(launcher.urls.size()), 1);
    QCOMPARE(launcher.urls[0].toLocalFile(), d + QStringLiteral("/rec_data.csv"));
    // Only CSV files go to the spreadsheet.
    r.st.Grid2_File = d + QStringLiteral("/rec.su");
    r.layers->Command35_Click();
    QCOMPARE(int(launcher.urls.size()), 1);
    // No new URL, and the SU file still holds more than one 240-byte trace header.
    QVERIFY(readAll(d + QStringLiteral("/rec.su")).size() > 240);   // not overwritten

    // "Load a grid data": proposed as "_Data.CSV", found as "_data.csv"; the
    // semicolons become commas and the table comes back.
    r.c.grid2->setRowCount(0);
    r.prompts.asked.clear();
    r.prompts.files = {d + QStringLiteral("/rec_data.csv")};
    r.layers->Command25_Click();
    // The open dialog proposes the name that exists on disk.
    QCOMPARE(r.prompts.asked.value(0),
             QStringLiteral("open|Select a Tellurix grid file|") + d + QStringLiteral("/rec_data.csv"));
    QCOMPARE(suite::gridCells(*r.c.grid2), table);
    // The loaded file is written back with commas.
    QVERIFY(readAll(d + QStringLiteral("/rec_data.csv")).startsWith(",Depth,Layer,"));
    QCOMPARE(int(r.st.Grid2_Depths.size()), 4);
    // Entry 3 holds the third layer's depth, 30.
    QCOMPARE(r.st.Grid2_Depths[3], std::optional<double>(30.0));

    // Shot-table type colours: s21 light cyan, Null unchanged.
    r.c.grid->item(1, 3)->setText(QStringLiteral("s21"));
    r.c.grid->item(2, 3)->setText(QStringLiteral("Null"));
    r.c.grid->item(2, 3)->setBackground(QColor(1, 2, 3));
    // Load_Grid2 takes its path by non-const reference, so it needs a named variable.
    QString missing = d + QStringLiteral("/none.csv");
    // With the file missing it returns false and leaves the layer table, yet repaints the shot
    // table's type colours: s21 in lower case gets the S2x cyan, and Null keeps the colour set
    // here.
    QVERIFY(!r.layers->Load_Grid2(missing));
    QCOMPARE(suite::gridCells(*r.c.grid2), table);   // a missing file leaves the table
    QCOMPARE(r.c.grid->item(1, 3)->background().color(), QColor(128, 255, 255));
    QCOMPARE(r.c.grid->item(2, 3)->background().color(), QColor(1, 2, 3));
}

void TstProject::runningStepRefusesOpenAndSave()
{
    QTemporaryDir dir;
    const QString d = dir.path();
    Rig r;
    r.makeSurvey(d);
    const QString tlx = d + QStringLiteral("/rec.TLX");
    r.saveAs(tlx, d + QStringLiteral("/rec.CSV"), d + QStringLiteral("/rec_data.csv"));
    const QByteArray saved = readAll(tlx);
    const Program_State before = r.st;

    // While the separation rewrites the survey files, neither save nor open starts.
    r.st.Busy = true;
    r.calls.clear();
    r.prompts.asked.clear();
    // One file answer is scripted; any dialog shown would use it up.
    r.prompts.files = {d + QStringLiteral("/other.TLX")};
    r.c.Text18->setText(QStringLiteral("99"));
    QVERIFY(!r.project->Save_TLX());
    r.project->Command2_Click();
    r.st.TLX_File = d + QStringLiteral("/other.TLX");   // as a recent-project item sets it
    QVERIFY(!r.project->Load_TLX());

    // Each refusal is this prefix followed by the advice for save or for open.
    const QString refused = QStringLiteral("A step that rewrites the survey files is still running; ");
    QCOMPARE(r.prompts.messages(),
             QStringList({refused + QStringLiteral("save the project when it has ended."),
                          refused + QStringLiteral("open the project when it has ended."),
                          refused + QStringLiteral("open the project when it has ended.")}));
    QCOMPARE(int(r.prompts.files.size()), 1);   // no dialog was shown
    QCOMPARE(readAll(tlx), saved);
    QCOMPARE(r.st.TLX_File, tlx);
    QCOMPARE(r.st.Recent_Files, before.Recent_Files);
    QCOMPARE(r.st.Well_Distance, before.Well_Distance);
    // No display hook ran.
    QVERIFY(r.calls.isEmpty());
}

// QTEST_MAIN supplies main; the moc include builds the meta-object code for TstProject, declared
// in this source file.
QTEST_MAIN(TstProject)
#include "tst_tlx_project.moc"
