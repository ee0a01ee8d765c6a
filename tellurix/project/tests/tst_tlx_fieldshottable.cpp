// The shot table filled from generated headers and driven like a user would:
// double clicks, typed keys, mouse presses, the spreadsheet button.
#include "FieldTestRig.h"

#include "common/NumberText.h"
#include "common/ProgramStarter.h"
#include "common/TextFile.h"
#include "tellurix/project/FieldRecordHeaders.h"

#include <QHeaderView>
#include <QPointer>
#include <QTimer>

namespace sy = tlx::synth;

namespace {

// Gives the centre of a cell's on-screen rectangle in viewport coordinates, which is where the
// mouse helpers below aim their events; the cell must already hold an item, since the rectangle is
// taken from that item.
QPoint cellCentre(QTableWidget* g, int row, int col) {
    return g->visualItemRect(g->item(row, col)).center();
}

} // namespace

// Each slot builds its own local rig and survey file, so no grid contents, prompts or beeps carry
// over from one slot to the next.
class TstTlxFieldShotTable : public QObject {
    Q_OBJECT
private slots:
    void filledFromHeaders();
    void longTracesAddressedWithoutWrap();
    void labelColumnFitsLongLabels();
    void missingRecordNumbers_data();
    void missingRecordNumbers();
    void typeCycleByDoubleClick();
    void polarityColumn();
    void depthKeyFilter();
    void refusedKeyUnderARealMessageBoxKeepsEditing();
    void editGuard();
    void spreadsheetRoundTrip();
    void scanDepthRange();
};

void TstTlxFieldShotTable::filledFromHeaders() {
    FieldTestRig rig;
    sy::Options o;
    // Two depths and six types make twelve traces, and the types run through all six at each
    // depth, so row 7 is the first trace at 12.5. With three channels from record 12, trace k is
    // labelled record 12 + (k - 1) / 3, channel (k - 1) % 3 + 1: trace 4 gives S13G1 and trace 12
    // gives S15G3.
    o.depths = {0.5, 12.5};
    o.ns = 100;
    o.types = {sy::P, sy::S11, sy::S12, sy::S21, sy::S22, sy::Null};
    o.firstRecord = 12;
    o.channels = 3;
    const QString F = rig.make("table.su", o);
    {   // a duse outside 0..5 leaves its type cell alone
        suite::SuFile f;
        // The file object ends with the block, before the table reads any header.
        QVERIFY(f.open(F, suite::SuFile::ReadWrite));
        QVERIFY(f.writeInt16(12, suite::su::Duse, 9));
    }
    // The grid starts with 13 rows, 5 columns and a text at (12, 3); after the fill it has four
    // columns and that cell still holds its text.
    rig.c.grid->setRowCount(13);
    rig.c.grid->setColumnCount(5);
    rig.c.grid->setItem(12, 3, new QTableWidgetItem("kept"));
    // Disabled first, so the check below shows that a successful fill enables it.
    rig.c.Command2->setEnabled(false);
    rig.st.Raw_SU_File = F;
    rig.table->Affiche_grille();

    QTableWidget* g = rig.c.grid;
    // No question is asked here because the headers carry record numbers; the missing-record case
    // below starts from record 0 and is asked two.
    QCOMPARE(rig.prompts.asked.size(), 0);
    QCOMPARE(g->rowCount(), 13);
    QCOMPARE(g->columnCount(), 4);
    QCOMPARE(rig.st.Grid_Rows, qint16(13));
    QVERIFY(rig.c.Command2->isEnabled());
    // Row 0 holds the captions, with "Channel" in both the first and the last column.
    const QStringList head{"Channel", "Rec./Trace", "Depth", "Channel"};
    for (int c = 0; c < 4; ++c) QCOMPARE(g->item(0, c)->text(), head[c]);
    // Channel numbers are written with a leading blank, as the depths are.
    QCOMPARE(g->item(1, 0)->text(), QStringLiteral(" 1"));
    QCOMPARE(g->item(1, 1)->text(), QStringLiteral("S12G1"));
    QCOMPARE(g->item(4, 1)->text(), QStringLiteral("S13G1"));
    QCOMPARE(g->item(12, 1)->text(), QStringLiteral("S15G3"));
    // sdepth 50.0 -> depth .5 with its leading blank; 1250.0 -> 12.5.
    QCOMPARE(word32(F, 1, suite::su::Sdepth), 0x42480000);
    QCOMPARE(g->item(1, 2)->text(), QStringLiteral(" .5"));
    // The leading blank does not stop the text from being read back as a number.
    QCOMPARE(suite::readNumber(g->item(1, 2)->text()), 0.5);
    QCOMPARE(g->item(7, 2)->text(), QStringLiteral(" 12.5"));
    const QStringList types{"P", "S11", "S12", "S21", "S22", "Null"};
    const QList<QColor> colours{QColor(192, 192, 192), QColor(255, 255, 128), QColor(255, 255, 128),
                                QColor(128, 255, 255), QColor(128, 255, 255), QColor(255, 255, 255)};
    // Rows 1 to 11 run through the six types, (r - 1) % 6 picking both name and colour: row 7 is P
    // again in grey, the S1x types share a pale yellow and the S2x types a pale cyan.
    for (int r = 1; r <= 11; ++r) {
        QCOMPARE(g->item(r, 3)->text(), types[(r - 1) % 6]);
        QCOMPARE(g->item(r, 3)->background().color(), colours[(r - 1) % 6]);
        QCOMPARE(g->item(r, 3)->textAlignment(), int(Qt::AlignCenter));
    }
    // The duse of 9 written above leaves row 12's type cell with the text placed there before the
    // fill.
    QCOMPARE(g->item(12, 3)->text(), QStringLiteral("kept"));
    // 1000 twips, or what the column's texts need (its caption "Rec./Trace").
    QCOMPARE(g->columnWidth(1),
             std::max(1000 / 15, static_cast<QAbstractItemView*>(g)->sizeHintForColumn(1)));
    // The depth column gets a fixed 100 pixels whatever its texts.
    QCOMPARE(g->columnWidth(2), 100);
    // The channel-number column cannot be edited.
    QVERIFY(!(g->item(1, 0)->flags() & Qt::ItemIsEditable));
}

// Record 1000 with 12 channels: "S1000G12" is shown whole, the column wider
// than its 1000 twips.
void TstTlxFieldShotTable::labelColumnFitsLongLabels() {
    FieldTestRig rig;
    sy::Options o;
    // With 12 channels and one type, row 12 holds the last channel of record 1000, the longest
    // label in the table.
    o.depths = sy::Options::depthRange(1, 1, 12);
    o.types = {sy::P};
    o.ns = 20;
    o.firstRecord = 1000;
    o.channels = 12;
    rig.st.Raw_SU_File = rig.make("long.su", o);
    rig.table->Affiche_grille();
    QTableWidget* g = rig.c.grid;
    QCOMPARE(g->item(12, 1)->text(), QStringLiteral("S1000G12"));
    // More than the 66 pixels that 1000 twips give.
    QVERIFY(g->columnWidth(1) > 1000 / 15);
    // What the view itself needs for the column's texts.
    QVERIFY2(g->columnWidth(1) >= static_cast<QAbstractItemView*>(g)->sizeHintForColumn(1),
             qPrintable(QStringLiteral("%1 < %2").arg(g->columnWidth(1))
                            .arg(static_cast<QAbstractItemView*>(g)->sizeHintForColumn(1))));
}

void TstTlxFieldShotTable::longTracesAddressedWithoutWrap() {
    // 240 + 4 * 9000 bytes per trace: past what a 16-bit trace length holds.
    FieldTestRig rig;
    // Each trace takes 36240 bytes, above 32767; the sixth trace lies five whole traces, 181200
    // bytes, past the first, so its header is only reached when offsets are not held in 16 bits.
    sy::Options o;
    o.depths = {10, 20, 30};
    o.types = {sy::P, sy::S22};
    o.ns = 9000;
    rig.st.Raw_SU_File = rig.make("long.su", o);
    rig.table->Affiche_grille();
    // Three depths by two types give six traces, plus the caption row.
    QCOMPARE(rig.c.grid->rowCount(), 7);
    // Row 6 is the last trace, so its label, depth and type all come from the furthest header.
    QCOMPARE(rig.c.grid->item(6, 1)->text(), QStringLiteral("S1002G2"));
    QCOMPARE(rig.c.grid->item(6, 2)->text(), QStringLiteral(" 30"));
    QCOMPARE(rig.c.grid->item(6, 3)->text(), QStringLiteral("S22"));
}

// Each row gives the answer to the traces-per-record question and the labels expected in rows 1,
// 12, 13 and 24.
void TstTlxFieldShotTable::missingRecordNumbers_data() {
    QTest::addColumn<QString>("perRecord");
    QTest::addColumn<QStringList>("labels");   // rows 1, 12, 13, 24
    QTest::newRow("12 per record") << "12" << QStringList{"S1G1", "S1G12", "S2G1", "S2G12"};
    // With 12 per record the 24 traces split into records 1 and 2 of channels 1 to 12; with the
    // answer empty each trace becomes its own one-channel record, numbered from 2, so row 24 is
    // S25G1.
    QTest::newRow("none given") << "" << QStringList{"S2G1", "S13G1", "S14G1", "S25G1"};
}

void TstTlxFieldShotTable::missingRecordNumbers() {
    QFETCH(QString, perRecord);
    QFETCH(QStringList, labels);
    FieldTestRig rig;
    sy::Options o;
    o.depths = sy::Options::depthRange(1, 1, 24);
    o.types = {sy::P};
    o.ns = 50;
    // With record 0 in the headers the fill asks the two questions checked below.
    o.firstRecord = 0;
    const QString F = rig.make("zero.su", o);
    rig.st.Raw_SU_File = F;
    // The scripted answers are handed out in order: "2" to the record question, then the row's
    // value to the traces question.
    rig.prompts.inputs = {QStringLiteral("2"), perRecord};
    rig.table->Affiche_grille();
    // Each prompt is recorded as kind, title, text and default, joined with bars; both questions
    // propose 0.
    QCOMPARE(rig.prompts.asked,
             (QStringList{"input|Tellurix 5|Enter the total number of record (shot)|0",
                          "input|Tellurix 5|Enter the total number traces per record (shot)|0"}));
    const int rows[] = {1, 12, 13, 24};
    for (int i = 0; i < 4; ++i) QCOMPARE(rig.c.grid->item(rows[i], 1)->text(), labels[i]);
}

void TstTlxFieldShotTable::typeCycleByDoubleClick() {
    FieldTestRig rig;
    sy::Options o;
    o.depths = {10};
    o.types = {sy::Null, sy::P};
    o.ns = 50;
    rig.st.Raw_SU_File = rig.make("cycle.su", o);
    rig.table->Affiche_grille();
    QTableWidget* g = rig.c.grid;
    QCOMPARE(g->item(1, 3)->text(), QStringLiteral("Null"));

    // From Null each double click moves one step: S11, S12, S21, S22, P, and after P the text
    // becomes NULL in capitals, a different string from the Null the fill wrote.
    const QStringList want{"S11", "S12", "S21", "S22", "P", "NULL"};
    const QList<QColor> colours{QColor(255, 255, 128), QColor(255, 255, 128), QColor(128, 255, 255),
                                QColor(128, 255, 255), QColor(192, 192, 192), QColor(255, 255, 255)};
    for (int i = 0; i < 6; ++i) {
        // A real double click: press, release, double click, release.
        const QPoint at = cellCentre(g, 1, 3);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(g->item(1, 3)->text(), want[i]);
        QCOMPARE(g->item(1, 3)->background().color(), colours[i]);
    }
    QVERIFY(!g->isPersistentEditorOpen(g->item(1, 3)));
    // A text outside the cycle is left alone; other columns do not toggle.
    g->item(2, 3)->setText("x");
    // grid_ToggleCell acts on the current cell, so each direct call is preceded by setCurrentCell.
    g->setCurrentCell(2, 3);
    rig.table->grid_ToggleCell();
    QCOMPARE(g->item(2, 3)->text(), QStringLiteral("x"));
    g->setCurrentCell(2, 2);
    const QString depth = g->item(2, 2)->text();
    rig.table->grid_ToggleCell();
    QCOMPARE(g->item(2, 2)->text(), depth);
    // None of the toggles asks or tells the user anything.
    QVERIFY(rig.prompts.asked.isEmpty());
}

void TstTlxFieldShotTable::polarityColumn() {
    FieldTestRig rig;
    QTableWidget* g = rig.c.grid;
    // This grid is built by hand, without a survey file: four rows and five columns, so that
    // column 4 exists.
    g->setRowCount(4);
    g->setColumnCount(5);
    g->setItem(1, 4, new QTableWidgetItem("Normal"));
    g->setItem(2, 4, new QTableWidgetItem("other"));
    g->setCurrentCell(1, 4);
    // "Normal" with a capital toggles to inverse on red; inverse then goes back to normal on
    // yellow, in lower case.
    rig.table->grid_ToggleCell();
    QCOMPARE(g->item(1, 4)->text(), QStringLiteral("inverse"));
    QCOMPARE(g->item(1, 4)->background().color(), QColor(255, 0, 0));
    rig.table->grid_ToggleCell();
    QCOMPARE(g->item(1, 4)->text(), QStringLiteral("normal"));
    QCOMPARE(g->item(1, 4)->background().color(), QColor(255, 255, 0));
    g->setCurrentCell(2, 4);
    rig.table->grid_ToggleCell();
    // Any other text in the column becomes normal on the first toggle.
    QCOMPARE(g->item(2, 4)->text(), QStringLiteral("normal"));
}

void TstTlxFieldShotTable::depthKeyFilter() {
    FieldTestRig rig;
    sy::Options o;
    o.depths = {10, 20};
    o.types = {sy::P};
    o.ns = 50;
    rig.st.Raw_SU_File = rig.make("keys.su", o);
    rig.table->Affiche_grille();
    QTableWidget* g = rig.c.grid;
    // The grid needs the focus for the simulated keys to reach it; each key is sent after a 10 ms
    // delay.
    g->setFocus();
    g->setCurrentCell(1, 2);
    // A comma: beep, the message, the key dropped.
    QTest::keyClick(g, ',', {}, 10);
    QCOMPARE(rig.prompts.beeps, 1);
    QCOMPARE(rig.prompts.asked, QStringList{"message|Tellurix 5.1|Only integer value..."});
    // Escape goes to whatever holds the focus, closing any editor the comma may have opened
    // without committing it; the short wait lets the event loop settle before the cell is read.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::qWait(20);
    QCOMPARE(g->item(1, 2)->text(), QStringLiteral(" 10"));
    // Digits and the point pass.
    g->setFocus();
    g->setCurrentCell(2, 2);
    QTest::keyClick(g, Qt::Key_7, {}, 10);          // opens the editor with the key
    QTest::keyClicks(QApplication::focusWidget(), ".5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The editor commits through the event loop, so the value is polled until it shows; the typed
    // text replaces " 20" whole, with no leading blank.
    QTRY_COMPARE(g->item(2, 2)->text(), QStringLiteral("7.5"));   // committed from the event loop
    QCOMPARE(rig.prompts.beeps, 1);
    // The filter itself: depth column, column 5, other columns.
    QCOMPARE(rig.table->grid_KeyFilter(1, 2, '-'), 0);
    // 8 is the backspace code and passes in the depth column, where the minus sign is dropped.
    QCOMPARE(rig.table->grid_KeyFilter(1, 2, 8), 8);
    // In column 5, 3 passes and 4 is dropped; column 3 lets any key through.
    QCOMPARE(rig.table->grid_KeyFilter(1, 5, '3'), int('3'));
    QCOMPARE(rig.table->grid_KeyFilter(1, 5, '4'), 0);
    QCOMPARE(rig.table->grid_KeyFilter(1, 3, 'x'), int('x'));
    // Two more beeps, one for each dropped key: the minus sign and the 4.
    QCOMPARE(rig.prompts.beeps, 3);
}

// With real message boxes: the box of a refused key takes the focus from the
// cell editor, which must neither commit nor close. "1", ",", "2", Enter
// gives 12.
void TstTlxFieldShotTable::refusedKeyUnderARealMessageBoxKeepsEditing() {
    FieldTestRig rig;
    sy::Options o;
    o.depths = {10, 20};
    o.types = {sy::P};
    o.ns = 50;
    rig.st.Raw_SU_File = rig.make("keys.su", o);
    // This slot builds its own ShotTable on the rig's state and controls but with prompts that
    // open real message boxes over the rig's window.
    suite::QtPrompts real(&rig.window);
    tlx::ShotTable table(rig.st, rig.c, real);
    table.connectSignals();
    table.Affiche_grille();
    QTableWidget* g = rig.c.grid;
    // The window must be active for the key events and the modal box to behave as for a user; the
    // test stops here if it never becomes active.
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    g->setFocus();
    g->setCurrentCell(2, 2);
    QTest::keyClick(g, Qt::Key_1, {}, 10);   // opens the editor with the key
    // Held in a QPointer, the editor reads as null once it is deleted, which the later checks rely
    // on.
    const QPointer<QWidget> editor = QApplication::focusWidget();
    QVERIFY(editor && editor != g);

    QStringList shown;
    // The box is modal, so keyClick returns only after it has closed; the timer fires inside the
    // box's own event loop, copies its text from the label Qt names qt_msgbox_label, and closes
    // it.
    QTimer::singleShot(200, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shown << box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            box->close();
        }
    });
    QTest::keyClick(editor, ',');
    QCOMPARE(shown, QStringList{QStringLiteral("Only integer value...")});
    // The wait gives any deferred commit or close of the editor time to happen before the checks.
    QTest::qWait(50);
    QVERIFY(editor);
    QCOMPARE(g->indexWidget(g->model()->index(2, 2)), editor.data());   // still editing that cell
    QCOMPARE(g->item(2, 2)->text(), QStringLiteral(" 20"));   // nothing committed
    QCOMPARE(rig.window.focusWidget(), editor.data());   // the window's focus stays in the cell
    // The editor still holds "1"; with the comma dropped, "2" and Enter give 12.
    QTest::keyClick(editor, Qt::Key_2);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(g->item(2, 2)->text(), QStringLiteral("12"));
}

void TstTlxFieldShotTable::editGuard() {
    FieldTestRig rig;
    QTableWidget* g = rig.c.grid;
    g->setRowCount(4);
    g->setColumnCount(6);
    // Every cell holds an item, so each click lands on a cell with text.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) g->setItem(r, c, new QTableWidgetItem("x"));
    // A click in row 1, column 1 passes without a message, while the same column in row 2 is
    // refused with a critical one.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 1, 1));
    QVERIFY(rig.prompts.asked.isEmpty());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 2, 1));
    QCOMPARE(rig.prompts.asked, QStringList{"message|Tellurix 5|No correction here"});
    QCOMPARE(rig.prompts.icons.back(), suite::Icon::Critical);
    rig.prompts.asked.clear();
    // grid_GuardEdit takes row and column; these three cells of row 3 together produce exactly the
    // two messages below, in that order.
    rig.table->grid_GuardEdit(3, 0);
    rig.table->grid_GuardEdit(3, 5);
    rig.table->grid_GuardEdit(3, 2);
    QCOMPARE(rig.prompts.asked, (QStringList{"message|Tellurix 5|No correction here",
                                            "message|Tellurix 5|No correction here, change channel column!"}));
}

void TstTlxFieldShotTable::spreadsheetRoundTrip() {
    FieldTestRig rig;
    // The recording launcher, put in place for this scope by ScopedLauncher, keeps the URLs it is
    // asked to open; setting openResult to false makes it report a failed open.
    suite::RecordingLauncher launcher;
    suite::ScopedLauncher scoped(launcher);
    int reloads = 0;
    // The reload and the program lookup are hooks here: reloads counts reload calls, and only the
    // extension CSV finds a program.
    rig.table->Load_TLX = [&] { ++reloads; };
    rig.table->findAssociatedProgram = [](const QString& ext) {
        return ext == "CSV" ? QStringLiteral("/usr/bin/calc") : QString();
    };
    sy::Options o;
    o.depths = {10, 20};
    o.types = {sy::P};
    o.ns = 50;
    rig.st.Raw_SU_File = rig.make("sheet.su", o);
    rig.table->Affiche_grille();

    // Never saved: no table file, nothing is lost or launched.
    QTest::mouseClick(rig.c.Command33, Qt::LeftButton);
    // Without a table file name only a message appears.
    QVERIFY(rig.prompts.messages().last().startsWith("The shot table has no file yet. Save the project first"));
    QVERIFY(launcher.urls.empty());
    QCOMPARE(reloads, 0);

    // With a table file named, the button writes it with semicolons and CRLF line ends, hands it
    // to the launcher and asks for a reload.
    rig.st.Shot_Grid_File = rig.dir.filePath("sheet.CSV");
    rig.prompts.asked.clear();
    QTest::mouseClick(rig.c.Command33, Qt::LeftButton);
    const auto lines = suite::readTextLines(rig.st.Shot_Grid_File);
    QVERIFY(lines);
    // The caption row and one row per trace: with one type, records 1000 and 1001 at depths 10 and
    // 20.
    QCOMPARE(*lines, (QStringList{"Channel;Rec./Trace;Depth;Channel", " 1;S1000G1; 10;P",
                                  " 2;S1001G1; 20;P"}));
    QVERIFY(fileBytes(rig.st.Shot_Grid_File).contains("\r\n"));
    QCOMPARE(launcher.urls.size(), std::size_t(1));
    QCOMPARE(launcher.urls[0].toLocalFile(), rig.st.Shot_Grid_File);
    QCOMPARE(rig.prompts.asked, QStringList{"message|Tellurix 5|You must now re-load TLX file !"});
    QCOMPARE(reloads, 1);

    // The shell cannot open it: the message names the program, the reload still follows.
    launcher.openResult = false;
    // A failed launch names the program and is still followed by the reload message and the
    // reload.
    rig.prompts.asked.clear();
    rig.table->Command33_Click();
    QCOMPARE(rig.prompts.asked, (QStringList{"message|Tellurix 5|Unable to launch /usr/bin/calc",
                                            "message|Tellurix 5|You must now re-load TLX file !"}));
    QCOMPARE(reloads, 2);

    // No program for CSV files.
    rig.table->findAssociatedProgram = [](const QString&) { return QString(); };
    // Without a program only the install message is shown, and no reload is made.
    rig.prompts.asked.clear();
    rig.table->Command33_Click();
    QCOMPARE(rig.prompts.asked, QStringList{"message|Tellurix 5|You must install a EXCEL"});
    QCOMPARE(reloads, 2);
}

void TstTlxFieldShotTable::scanDepthRange() {
    FieldTestRig rig;
    sy::Options o;
    o.depths = {10, 20, 30};
    o.types = {sy::P};
    o.ns = 50;
    // The P file holds three traces and the field file six, so the scan looks only at rows 4 to 6,
    // those after the P block.
    rig.st.P_SU_File = rig.make("scan_P.su", o);
    o.depths = {10, 20, 30, 40, 50, 60};
    rig.st.Raw_SU_File = rig.make("scan.su", o);
    rig.table->Affiche_grille();
    QTableWidget* g = rig.c.grid;
    g->item(1, 2)->setText("1");      // inside the P block: not looked at
    g->item(5, 2)->setText(" 7.5");
    // Start_Depth is the smallest depth in rows 4 to 6: 40, 7.5 and 60 give 7.5.
    rig.table->Scan_Depth_Range();
    QCOMPARE(tlx::num(rig.st.Start_Depth), 7.5);
    QCOMPARE(rig.st.SU_ntr, 3);
    QCOMPARE(rig.st.SU_ns, qint16(50));
    // The empty cell reads as 0, which then is the smallest.
    g->item(6, 2)->setText("");       // an empty cell counts as 0
    rig.table->Scan_Depth_Range();
    QCOMPARE(tlx::num(rig.st.Start_Depth), 0.0);
    // With the P file equal to the field file, the P block covers all six rows and the scan has
    // nothing to read; Start_Depth then comes out as 999.
    rig.st.P_SU_File = rig.st.Raw_SU_File;   // no row after the P block
    rig.table->Scan_Depth_Range();
    QCOMPARE(tlx::num(rig.st.Start_Depth), 999.0);
}

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstTlxFieldShotTable)
#include "tst_tlx_fieldshottable.moc"
