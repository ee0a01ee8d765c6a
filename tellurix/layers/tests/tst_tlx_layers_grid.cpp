// The layer table on real widgets (offscreen): rebuild from a P/S component
// file pair and the pick arrays, computation, layer-check messages, edits
// through the cell editor, key filters, the distance box, smoothing, "Compute",
// "Info" and "Reset Layers".

#include "common/Prompts.h"
#include "common/SuFile.h"
#include "tellurix/Controls.h"
#include "tellurix/ProgramState.h"
#include "tellurix/layers/LayerTableGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace tlx;

namespace {

// One SU file: a trace per depth, sdepth = depth x 100 as a float.
bool writeComponentFile(const QString& path, const std::vector<double>& depths)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Each trace gets a 1-based tracl, 10 samples at dt 250, and ten zero samples. The rebuild
    // test later reads SU_ns back as 10. A depth of 100 is stored as sdepth 10000, and the rebuilt
    // table shows it as 100 again.
    suite::SuTraceWriter w(f, path);
    for (size_t k = 0; k < depths.size(); ++k) {
        suite::SuTrace t;
        t.setInt32(suite::su::Tracl, int(k + 1));
        t.setInt16(suite::su::Ns, 10);
        t.setInt16(suite::su::Dt, 250);
        t.setFloat(suite::su::Sdepth, float(depths[k] * 100.0));
        t.samples.assign(10, 0.0f);
        // The first failed write returns false, and the traces written before it stay in the file.
        if (!w.write(t))
            return false;
    }
    return true;
}

// Picks are 1-based so that pick k lines up with trace k and table row k. For example, picks({50,
// 100}) has size 3, with an empty entry 0.
std::vector<Variant> picks(std::initializer_list<double> ms)
{
    std::vector<Variant> v{std::nullopt};   // index 0 unused
    for (double t : ms)
        v.emplace_back(t);
    return v;
}

// The controls of the "Data" tab and what the controller reaches beyond it.
struct Window {
    QWidget window;
    // Only tabs, Command17 and Command18 get window as parent here. The other widgets become its
    // children when the constructor adds them to layouts.
    QTabWidget* tabs = new QTabWidget(&window);
    QTableWidget* grid2 = new QTableWidget;
    QLineEdit* Text18 = new QLineEdit;
    QPushButton* Command12 = new QPushButton(QStringLiteral("Compute"));
    QPushButton* Command28 = new QPushButton(QStringLiteral("Info"));
    QPushButton* Command36 = new QPushButton(QStringLiteral("Reset Layers"));
    QPushButton* Command39 = new QPushButton(QStringLiteral("Ends picking limits"));
    QPushButton* Command17 = new QPushButton(QStringLiteral("Save as BMP"), &window);
    QPushButton* Command18 = new QPushButton(QStringLiteral("+"), &window);
    QCheckBox* Check12 = new QCheckBox(QStringLiteral("Smooth data (FB)"));
    Controls c;
    Program_State s;
    suite::ScriptedPrompts p;
    std::unique_ptr<LayerTableGrid> g;
    // Counts calls of g's onComputed callback, so tests can tell whether and how often a
    // computation reported completion.
    int computed = 0;

    Window()
    {
        window.resize(1000, 600);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(tabs);
        // Insertion order fixes each tab's index. The tests compare currentIndex with TabField,
        // TabData and TabTimeDepth, so these seven tabs must keep this order.
        for (const char* caption : {"Field data", "P Waves", "S Waves"})
            tabs->addTab(new QWidget, QString::fromLatin1(caption));
        auto* data = new QWidget;
        auto* dl = new QVBoxLayout(data);
        for (QWidget* w : std::initializer_list<QWidget*>{grid2, Text18, Command12, Command28,
                                                          Command36, Check12})
            dl->addWidget(w);
        tabs->addTab(data, QStringLiteral("Data"));
        auto* timeDepth = new QWidget;
        (new QVBoxLayout(timeDepth))->addWidget(Command39);
        tabs->addTab(timeDepth, QStringLiteral("Time depth"));
        tabs->addTab(new QWidget, QStringLiteral("Young Poisson"));
        tabs->addTab(new QWidget, QStringLiteral("Shear Bulk"));
        // Command17 and Command18 are never assigned to c; they are only named and parented to
        // window. Even so, the tests see a rebuild enable Command17, and a distance edit leaves
        // Command18 disabled.
        Command17->setObjectName(QStringLiteral("Command17"));
        Command18->setObjectName(QStringLiteral("Command18"));
        // Starts disabled so that the rebuild test can observe it becoming enabled.
        Command17->setEnabled(false);

        c.window = &window;
        c.SSTab1 = tabs;
        c.grid2 = grid2;
        c.Text18 = Text18;
        c.Command12 = Command12;
        c.Command28 = Command28;
        c.Command36 = Command36;
        c.Command39 = Command39;
        c.Check12 = Check12;
        // Built only after every Controls field is set. Because g is declared after c, s and p, it
        // is destroyed before them.
        g = std::make_unique<LayerTableGrid>(s, c, p);
        g->onComputed = [this] { ++computed; };
    }

    // A missing item reads as an empty string, so columns that are never computed compare equal to
    // empty entries.
    QString cell(int r, int col) const
    {
        const QTableWidgetItem* it = grid2->item(r, col);
        return it ? it->text() : QString();
    }
    // Starts at row 1 because row 0 is the header row. A column therefore lists only the data
    // rows.
    QStringList column(int col) const
    {
        QStringList out;
        for (int r = 1; r < grid2->rowCount(); ++r)
            out << cell(r, col);
        return out;
    }
    // Expects the layer item to exist, which holds after a rebuild or fill.
    QColor layerBackground(int r) const { return grid2->item(r, ColLayer)->background().color(); }

    // A table typed in directly: depth, layer, Tp, Ts per row.
    void fill(const QStringList& depth, const QStringList& layer, const QStringList& tp,
              const QStringList& ts)
    {
        // Rows are addressed 1-based, from 1 to count. Density is fixed at 2.65, and velocity and
        // modulus columns stay empty until a computation. Each list must have at least as many
        // entries as depth.
        LayerTable t;
        t.rows.resize(size_t(depth.size()));
        for (int i = 1; i <= t.count(); ++i) {
            t.cell(i, ColRowNumber) = QString::number(i);
            t.cell(i, ColDepth) = depth[i - 1];
            t.cell(i, ColLayer) = layer[i - 1];
            t.cell(i, ColTp) = tp[i - 1];
            t.cell(i, ColTs) = ts[i - 1];
            t.cell(i, ColDensity) = QStringLiteral("2.65");
        }
        g->setTable(t);
        g->writeHeaderRow();
    }
};

// Spaces are kept, so " 1, 2" gives " 1" and " 2". A lone comma gives two empty strings, which
// matches two empty cells.
QStringList split(const char* s) { return QString::fromLatin1(s).split(','); }

} // namespace

class TstTlxLayersGrid : public QObject {
    Q_OBJECT

private:
    // Holds the config directory and every SU file for the whole run.
    QTemporaryDir dir_;

    // A survey as the separation leaves it: P and S component files, picks.
    void loadSurvey(Window& w)
    {
        // P and S files share depths 100 to 400. The S picks are larger than the P picks, giving
        // Vs below Vp.
        const QString p = dir_.filePath(QStringLiteral("rec_P.su"));
        const QString s = dir_.filePath(QStringLiteral("rec_S.su"));
        QVERIFY(writeComponentFile(p, {100, 200, 300, 400}));
        QVERIFY(writeComponentFile(s, {100, 200, 300, 400}));
        w.s.P_SU_File = p;
        w.s.S_SU_File = s;
        w.s.FBP_P = picks({50, 100, 140, 180});
        w.s.FBP_S = picks({100, 200, 280, 360});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Set before any Window is built, so every test uses the temporary directory as its config
        // location.
        qputenv("TELLURIX_CONFIG_DIR", dir_.path().toUtf8());
    }

    void rebuildAndComputeFromComponentFiles()
    {
        Window w;
        loadSurvey(w);
        w.g->affiche_grille2();

        // Four traces give one header row plus four data rows.
        QCOMPARE(w.grid2->rowCount(), 5);
        QCOMPARE(w.grid2->columnCount(), 12);
        QCOMPARE(w.cell(0, 1), QStringLiteral("Depth"));
        QCOMPARE(w.cell(0, 11), QStringLiteral("Bulk M."));
        // Widths are converted at 15 twips per pixel and rounded: 1100/15 = 73.3 gives 73, and
        // 1540/15 = 102.7 gives 103.
        QCOMPARE(w.grid2->columnWidth(1), 73);    // 1100 twips
        QCOMPARE(w.grid2->columnWidth(2), 103);   // 1540 twips
        QCOMPARE(w.column(0), split("1,2,3,4"));
        QCOMPARE(w.column(ColDepth), split("100,200,300,400"));
        // Before computation, layer and pick cells carry a leading space. Computation rewrites the
        // layer cells without it.
        QCOMPARE(w.column(ColLayer), split(" 1, 2, 3, 4"));
        QCOMPARE(w.column(ColTp), split(" 50, 100, 140, 180"));
        QCOMPARE(w.column(ColDensity), split("2.65,2.65,2.65,2.65"));
        QCOMPARE(w.layerBackground(3), QColor(255, 255, 224));
        QCOMPARE(w.layerBackground(2), QColor(255, 255, 255));
        QVERIFY(!(w.grid2->item(1, 0)->flags() & Qt::ItemIsEditable));
        QCOMPARE(int(w.s.Grid_Rows), 4);
        QCOMPARE(int(w.s.SU_ns), 10);
        QVERIFY(w.Command17->isEnabled());

        w.g->Calcul_Grid2();
        QCOMPARE(w.computed, 1);
        QCOMPARE(w.column(ColVp), split("2222,2500,2500,2500"));
        QCOMPARE(w.column(ColVs), split("1111,1250,1250,1250"));
        QCOMPARE(w.layerBackground(3), QColor(128, 128, 128));
        QCOMPARE(w.column(ColLayer), split("1,2,3,4"));

        // values() is 0-based, so v[1] is table row 2.
        const auto v = w.g->values();
        QCOMPARE(int(v.size()), 4);
        QCOMPARE(v[1].depth, std::optional<double>(200));
        QCOMPARE(v[1].vp, std::optional<double>(2500));
        // Row 1 has Vp/Vs = 2222/1111 = 2. Poisson is (4 - 2) / (2 × (4 - 1)) = 1/3, which appears
        // as 0.33.
        QCOMPARE(v[0].poisson, std::optional<double>(0.33));
        QVERIFY(v[0].shear && v[0].young && v[0].bulk);

        // The user groups the layers and changes a density; a new pick
        // rebuilds the table and keeps them.
        w.grid2->item(3, ColLayer)->setText(QStringLiteral("2"));
        // Setting row 3 to layer 2 renumbers the rows after it, and the density edit on row 2
        // reaches every row of layer 2. The rebuild after the changed pick keeps both the layers
        // and the densities.
        w.g->grid2_PropagateEdit(3, ColLayer);
        w.grid2->item(2, ColDensity)->setText(QStringLiteral("2.7"));
        w.g->grid2_PropagateEdit(2, ColDensity);
        w.s.FBP_P[4] = 190.0;
        w.g->affiche_grille2();
        QCOMPARE(w.column(ColLayer), split("1,2,2,2"));
        QCOMPARE(w.column(ColDensity), split("2.65,2.7,2.7,2.7"));
        QCOMPARE(w.cell(4, ColTp), QStringLiteral(" 190"));
        QCOMPARE(w.cell(1, ColVp), QStringLiteral("2222"));   // computed columns wait for the next computation
    }

    // When the P file does not exist, the rebuild keeps the typed table as it is and creates no
    // file.
    void missingPFileLeavesTable()
    {
        Window w;
        w.fill(split("10,20"), split("1,2"), split("5,10"), split("10,20"));
        w.s.P_SU_File = dir_.filePath(QStringLiteral("missing_P.su"));
        w.g->affiche_grille2();
        QCOMPARE(w.column(ColDepth), split("10,20"));
        QVERIFY(!QFile::exists(w.s.P_SU_File));
    }

    void layerCheckMessages_data()
    {
        QTest::addColumn<QString>("layers");
        QTest::addColumn<QString>("message");
        // The two cases differ only in the placement of spaces in the message, which the
        // comparison checks exactly.
        QTest::newRow("jump") << " 1, 3" << " Check your layer number ";
        QTest::newRow("decrease") << " 2, 1" << "Check your layer number  ";
    }

    void layerCheckMessages()
    {
        QFETCH(QString, layers);
        QFETCH(QString, message);
        Window w;
        w.fill(split("100,200"), layers.split(','), split("50,100"), split("100,200"));
        // Starting on another tab makes the switch back to the Data tab observable. A failed check
        // computes nothing and leaves Vp empty.
        w.tabs->setCurrentIndex(TabField);
        w.g->Calcul_Grid2();
        QCOMPARE(w.p.messages(), QStringList{message});
        QVERIFY(w.p.asked.first().startsWith(QStringLiteral("message|Tellurix 5.1|")));
        QCOMPARE(w.p.icons.front(), suite::Icon::Critical);
        QCOMPARE(w.tabs->currentIndex(), int(TabData));
        QCOMPARE(w.computed, 0);
        QCOMPARE(w.column(ColVp), split(","));
    }

    void editsThroughTheCellEditor()
    {
        Window w;
        w.fill(split("1,2,3,4,5"), split("1,2,3,4,5"), split("1,2,3,4,5"), split("1,2,3,4,5"));
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.tabs->setCurrentIndex(TabData);
        w.grid2->setFocus();
        w.grid2->setCurrentCell(3, ColLayer);
        // The keypress opens an editor that takes the focus. "A" is refused with a beep and a
        // message, while the "2" is kept.
        QTest::keyClick(w.grid2, Qt::Key_2, Qt::NoModifier);   // typing starts the editor
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != w.grid2);
        QTest::keyClick(editor, Qt::Key_A);                    // refused by the key filter
        QTest::keyClick(editor, Qt::Key_Return);                 // commits after a queued call
        // QTRY is needed because the commit runs through a queued call after Return.
        QTRY_COMPARE(w.column(ColLayer), split("1,2,2,2,2"));
        QCOMPARE(w.p.beeps, 1);
        QCOMPARE(w.p.messages(), QStringList{QStringLiteral("Only integer value...")});

        // Refused on the table itself too: no editor opens for a minus sign.
        w.grid2->setFocus();
        // A minus sign is refused on the table itself, so the focus stays on grid2 and no editor
        // opens.
        w.grid2->setCurrentCell(4, ColDensity);
        QTest::keyClick(w.grid2, Qt::Key_Minus);
        QCOMPARE(w.p.beeps, 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.grid2));

        // Row 1 always starts layer 1.
        w.grid2->item(1, ColLayer)->setText(QStringLiteral("4"));
        // Whatever is typed into row 1's layer cell, it is put back to 1. "Reset Layers" then
        // restores one layer per row.
        w.g->grid2_PropagateEdit(1, ColLayer);
        QCOMPARE(w.cell(1, ColLayer), QStringLiteral("1"));

        w.Command36->click();
        QCOMPARE(w.column(ColLayer), split("1,2,3,4,5"));
    }

    void computeAndDistance()
    {
        Window w;
        loadSurvey(w);
        w.g->affiche_grille2();
        QVERIFY(!w.Text18->isEnabled());
        // The distance box is disabled after a rebuild, and a text change before the first
        // "Compute" leaves the depths as they are.
        w.Text18->setText(QStringLiteral("30"));   // before the first "Compute": no effect
        QCOMPARE(w.column(ColDepth), split("100,200,300,400"));

        w.Command12->click();
        // onComputed fires once inside Calcul_Grid2 and once more on the button path, so one click
        // counts 2.
        QCOMPARE(w.computed, 2);                    // inside Calcul_Grid2 and once more
        QCOMPARE(w.tabs->currentIndex(), int(TabTimeDepth));
        QCOMPARE(w.Command39->text(), QStringLiteral("Start picking velocity limits"));
        QCOMPARE(w.cell(0, 2), QStringLiteral("Layer"));
        QVERIFY(w.Text18->isEnabled());
        QCOMPARE(w.s.Well_Distance, Variant(30.0));

        // Going through "3" and then back to "30" changes the text twice. The depths are checked
        // after the final "30".
        w.Text18->setText(QStringLiteral("3"));
        w.Text18->setText(QStringLiteral("30"));
        // Depths follow sqrt(depth² + distance²). For example, sqrt(100² + 30²) = 104.40 and
        // sqrt(400² + 30²) = 401.12. Each value comes from the unadjusted depth, which is why
        // retyping gives the same numbers.
        QCOMPARE(w.column(ColDepth), split("104.40,202.24,301.50,401.12"));
        QCOMPARE(w.s.Well_Distance, Variant(30.0));
        QVERIFY(!w.Command18->isEnabled());
        w.Text18->setText(QStringLiteral("30"));   // retyping never compounds
        QCOMPARE(w.column(ColDepth), split("104.40,202.24,301.50,401.12"));

        // The key filter of the box.
        w.window.show();
        // The key filter needs a shown window with keyboard focus. On "30", "x" is refused with a
        // beep and "5" is appended, giving "305".
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.tabs->setCurrentIndex(TabData);
        w.Text18->setFocus();
        w.Text18->end(false);
        QTest::keyClicks(w.Text18, QStringLiteral("x5"));
        QCOMPARE(w.Text18->text(), QStringLiteral("305"));
        QCOMPARE(w.p.beeps, 1);
    }

    void distanceFromLoadedDepthsWithoutPFile()
    {
        Window w;
        w.fill(split("50.00,7"), split("1,2"), split("5,10"), split("10,20"));
        // Row 1 takes its loaded depth of 40, and sqrt(40² + 30²) = 50.00. Row 2 has no loaded
        // depth and keeps "7".
        w.s.Grid2_Depths = {std::nullopt, 40.0};   // entry 0 unused; row 2 has none
        w.Text18->setEnabled(true);
        w.Text18->setText(QStringLiteral("30"));
        QCOMPARE(w.column(ColDepth), split("50.00,7"));

        // Another survey was rebuilt before, then a project whose P file is
        // missing was opened: its loaded depths count, never the old survey's.
        Window v;
        // The earlier survey's depths of 100 and 200 are ignored. Only the loaded 40 and 80 count,
        // and 80 gives sqrt(80² + 30²) = 85.44.
        loadSurvey(v);
        v.g->affiche_grille2();
        v.s.P_SU_File = dir_.filePath(QStringLiteral("gone_P.su"));
        v.g->affiche_grille2();                      // no P file: the table stays
        v.fill(split("45,60"), split("1,2"), split("5,10"), split("10,20"));
        v.s.Grid2_Depths = {std::nullopt, 40.0, 80.0};
        v.Text18->setEnabled(true);
        v.Text18->setText(QStringLiteral("30"));
        QCOMPARE(v.column(ColDepth), split("50.00,85.44"));
    }

    void smoothing()
    {
        Window w;
        w.fill(split("1,2,3,4"), split("1,2,3,4"), split("10,20,30,40"), split("10,20,30,40"));
        // With "No", the Tp column is left unchanged. Unchecking the box asks nothing, so the
        // prompt count stays at 1.
        w.p.answers = {suite::Answer::No};
        w.Check12->click();
        QCOMPARE(w.column(ColTp), split("10,20,30,40"));
        QCOMPARE(w.p.asked.size(), 1);
        QCOMPARE(w.p.messages().first(),
                 QStringLiteral("Do you want to perform a smoothing (average of 3 values) of the FBP ?"));
        w.Check12->click();   // unchecking asks nothing
        QCOMPARE(w.p.asked.size(), 1);
        w.p.answers = {suite::Answer::Yes};
        // With "Yes", Tp and Ts are smoothed alike and only the last row's value changes.
        // Smoothing triggers no computation, so computed stays 0.
        w.Check12->click();
        QCOMPARE(w.column(ColTp), split("10, 20, 30, 36.66"));
        QCOMPARE(w.column(ColTs), split("10, 20, 30, 36.66"));
        QCOMPARE(w.computed, 0);
    }

    void info()
    {
        Window w;
        w.Command28->click();
        // Every line of the info message ends with "\n\r", including the last one, and the message
        // is shown with the information icon.
        const QString lb = QStringLiteral("\n\r");
        QCOMPARE(w.p.messages(),
                 QStringList{QStringLiteral(" How to compute Modulus  By default, all factors are "
                                            "computed for each depth ")
                             + lb + QStringLiteral("  You can mofify column 2 and group depth to form a layer")
                             + lb + QStringLiteral("  by example for tree layers 1,1,1,1,1,2,2,2,2,2,3,3,3,3,3,3")
                             + lb});
        QCOMPARE(w.p.icons.front(), suite::Icon::Information);
    }
};

// QTEST_MAIN creates the application object that the widgets need. The moc include that follows is
// required because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TstTlxLayersGrid)
#include "tst_tlx_layers_grid.moc"
