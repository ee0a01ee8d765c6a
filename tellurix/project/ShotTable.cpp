/*
 * Fills and edits the shot table QTableWidget held in Controls, through references to the shared
 * Program_State and prompt service. Affiche_grille reads an SU field record through suite::SuFile,
 * renumbering its records first if needed, and writes one row per trace. Typed keys reach
 * grid_KeyFilter because ShotCellDelegate installs the ShotTable as event filter on each cell
 * editor, and filteringKey_ is set during that filter so the delegate keeps the edit open despite
 * the focus loss. connectSignals must run before editing for the delegate and handlers to be in
 * place. Command33_Click sends the table to a spreadsheet and reloads the project through
 * Load_TLX.
 */
#include "tellurix/project/ShotTable.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/ProgramStarter.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "common/GridCsv.h"
#include "tellurix/project/FieldRecordHeaders.h"
#include "tellurix/project/ProjectFile.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

namespace tlx {

using suite::Icon;

namespace {

// Widths below are given in twips and divided by this: 1500 twips give 100 pixels, 1000 twips give
// 66 after integer division.
constexpr int kTwipsPerPixel = 15;

const QColor kWhite(255, 255, 255);
const QColor kGrey(192, 192, 192);
const QColor kLightYellow(255, 255, 128);
const QColor kLightCyan(128, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);

// Creates and stores an empty item where the cell has none, so callers can always set text, colour
// and flags; the grid takes ownership through setItem.
QTableWidgetItem* cellAt(QTableWidget* grid, int row, int col) {
    QTableWidgetItem* item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, col, item);
    }
    return item;
}

// Clears only the editable flag; selection and the other flags stay as they were.
void setFixed(QTableWidgetItem* item) { item->setFlags(item->flags() & ~Qt::ItemIsEditable); }

// Cell editors of the shot table pass every key through the table's filter.
// A refused key shows a message box, which takes the focus from the editor:
// that is no end of the edit, so the focus loss commits nothing and the
// editor stays open.
class ShotCellDelegate final : public QStyledItemDelegate {
public:
    ShotCellDelegate(ShotTable* table, QObject* parent) : QStyledItemDelegate(parent), table_(table) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Each editor gets the table as event filter so its typed keys pass through
        // ShotTable::eventFilter before the editor sees them.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) editor->installEventFilter(table_);
        return editor;
    }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override {
        // Returning false here skips the base class's handling of the focus loss, which would
        // commit the data and close the editor.
        if (event->type() == QEvent::FocusOut && table_->filteringKey()) return false;
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    ShotTable* table_;
};

} // namespace

QString shotTypeText(int duse) {
    // The numbers are duse header values; filling writes "Null" in mixed case, while the toggle
    // cycle writes "NULL", and both compare equal in capitals.
    switch (duse) {
    case 0: return QStringLiteral("Null");
    case 1: return QStringLiteral("P");
    case 2: return QStringLiteral("S11");
    case 3: return QStringLiteral("S12");
    case 4: return QStringLiteral("S21");
    case 5: return QStringLiteral("S22");
    default: return QString();
    }
}

QColor shotTypeColour(const QString& text) {
    // Compared in capitals, so "Null", "NULL" and any other unknown text all fall through to
    // white.
    const QString t = text.toUpper();
    if (t == QLatin1String("P")) return kGrey;
    if (t == QLatin1String("S11") || t == QLatin1String("S12")) return kLightYellow;
    if (t == QLatin1String("S21") || t == QLatin1String("S22")) return kLightCyan;
    return kWhite;
}

QString nextShotType(const QString& text) {
    static const QStringList cycle{QStringLiteral("NULL"), QStringLiteral("S11"),
                                   QStringLiteral("S12"),  QStringLiteral("S21"),
                                   QStringLiteral("S22"),  QStringLiteral("P")};
    // Example: "p" becomes "P" at index 5, and (5 + 1) % 6 gives 0, so the next text is "NULL";
    // results are always in capitals.
    const int i = int(cycle.indexOf(text.toUpper()));
    return i < 0 ? QString() : cycle[(i + 1) % cycle.size()];
}

QString shotLabel(qint32 fldr, qint32 tracf) {
    // Numbers keep their sign: fldr 0 and tracf 7 give "S0G7".
    return QStringLiteral("S%1G%2").arg(fldr).arg(tracf);
}

void Init_Shot_Grid(QTableWidget* grid) {
    if (!grid) return;
    // The grid only grows here to the one row and four columns the header needs; it is never
    // shrunk.
    if (grid->rowCount() < 1) grid->setRowCount(1);
    if (grid->columnCount() < 4) grid->setColumnCount(4);
    const QStringList head{QStringLiteral("Channel"), QStringLiteral("Rec./Trace"),
                           QStringLiteral("Depth"), QStringLiteral("Channel")};
    for (int c = 0; c < 4; ++c) {
        QTableWidgetItem* item = cellAt(grid, 0, c);
        item->setText(head[c]);
        item->setTextAlignment(Qt::AlignCenter);
        setFixed(item);
    }
}

void fitShotColumn(QTableWidget* grid, int col, int width) {
    if (!grid || col < 0 || col >= grid->columnCount()) return;
    // The widest text of the column (every row: a survey can have thousands),
    // then the room the view needs for that cell, grid line included.
    const QFontMetrics fm(grid->font());
    int widest = 0, widestRow = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (const QTableWidgetItem* item = grid->item(r, col)) {
            const int w = fm.horizontalAdvance(item->text());
            if (w > widest) {
                widest = w;
                widestRow = r;
            }
        }
    // Only the widest text's cell is measured by gridCellWidth, and the given width is a floor:
    // with no items the column gets exactly width.
    if (widestRow >= 0)
        width = std::max(width, suite::gridCellWidth(*grid, widestRow, col));
    grid->setColumnWidth(col, width);
}

ShotTable::ShotTable(Program_State& state, Controls& controls, suite::Prompts& prompts,
                     QObject* parent)
    : QObject(parent), st_(state), c_(controls), prompts_(prompts) {
    // The default looks up the program associated with an extension; tests may replace it before
    // Command33_Click runs.
    findAssociatedProgram = [](const QString& ext) { return suite::Find_Associated_Program(ext); };
}

void ShotTable::connectSignals() {
    if (c_.grid) {
        // A double click is left out of the edit triggers because onDoubleClick decides per column
        // whether to toggle or to open an editor.
        c_.grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
        // The grid parents the delegate, so the grid owns it; a second call of connectSignals
        // would make every connection twice.
        c_.grid->setItemDelegate(new ShotCellDelegate(this, c_.grid));
        connect(c_.grid, &QTableWidget::cellDoubleClicked, this, &ShotTable::onDoubleClick);
        connect(c_.grid, &QTableWidget::cellPressed, this, &ShotTable::grid_GuardEdit);
    }
    if (c_.Command33)
        connect(c_.Command33, &QPushButton::clicked, this, &ShotTable::Command33_Click);
}

void ShotTable::Init_Shot_Grid() { tlx::Init_Shot_Grid(c_.grid); }

void ShotTable::Affiche_grille() {
    QTableWidget* grid = c_.grid;
    // 1.
    if (st_.Raw_SU_File.isEmpty() || !grid) return;
    const QString path = st_.Raw_SU_File;
    suite::SuFile f;
    // If the record cannot be opened, the method returns before any row or state field changes.
    if (!f.open(path)) return;   // an unreadable record leaves the table as it is
    if (!f.plausible()) {
        prompts_.message(kApplicationTitle,
                         f.errorString() + st_.Line_Break + QStringLiteral("The shot table is not filled."),
                         Icon::Critical);
        return;
    }
    // ns and dt are kept both as 16-bit copies and, for ns, in full, and the trace count is capped
    // at INT32_MAX.
    st_.SU_ns = qint16(f.ns());
    st_.SU_ns_Long = f.ns();
    st_.SU_dt = qint16(f.dt());
    qint64 ntr = f.traceCount();
    st_.SU_ntr = qint32(qMin<qint64>(ntr, INT32_MAX));

    // 2. Missing record numbers (a cancelled box leaves them as they are).
    if (f.readInt32(1, suite::su::Fldr).value_or(-1) == 0) {
        f.close();
        // Cancelling the first box skips the second, and with either box cancelled nothing is
        // renumbered.
        const std::optional<QString> records = prompts_.input(
            kApplicationTitle, QStringLiteral("Enter the total number of record (shot)"), QStringLiteral("0"));
        const std::optional<QString> perRecord =
            records ? prompts_.input(kApplicationTitle,
                                     QStringLiteral("Enter the total number traces per record (shot)"),
                                     QStringLiteral("0"))
                    : std::nullopt;
        if (perRecord) {
            // A text with no number gives 0 channels, which goes to renumberRecords as it is.
            const qint32 channels = suite::roundToInt32(suite::readNumber(*perRecord)).value_or(0);
            QString error;
            if (!renumberRecords(path, channels, 1, &error))
                prompts_.message(kApplicationTitle, error, Icon::Critical);
        }
        if (!f.open(path)) return;
    }

    // 3.
    grid->setUpdatesEnabled(false);
    // One extra row for the header. Grid_Rows stops at 32767 while the view takes the full count:
    // 40000 traces give 40001 rows but a Grid_Rows of 32767.
    const qint64 rows = ntr + 1;
    st_.Grid_Rows = qint16(qMin<qint64>(rows, 32767));
    grid->setColumnCount(4);
    grid->setRowCount(int(qMin<qint64>(rows, INT32_MAX)));
    grid->show();
    if (c_.Command2) c_.Command2->setEnabled(true);
    grid->setColumnWidth(shotcol::Depth, 1500 / kTwipsPerPixel);
    grid->setColumnWidth(shotcol::Type, 1500 / kTwipsPerPixel);

    // 4.
    Init_Shot_Grid();

    // 5. One row per trace.
    const QColor fixedColour = grid->palette().color(QPalette::Button);
    // The loop stops at the first header that cannot be read, leaving the rows after it as they
    // were.
    for (qint64 k = 1; k <= ntr && k < rows; ++k) {
        const std::optional<QByteArray> h = f.readHeader(k);
        if (!h) break;
        const int row = int(k);
        const qint32 fldr = suite::getInt32LE(*h, suite::su::Fldr);
        const qint32 tracf = suite::getInt32LE(*h, suite::su::Tracf);
        const float sdepth = suite::getFloatLE(*h, suite::su::Sdepth);
        const qint16 duse = suite::getInt16LE(*h, suite::su::Duse);

        QTableWidgetItem* c0 = cellAt(grid, row, shotcol::Channel);
        c0->setText(suite::signedNumberText(double(k)));
        c0->setBackground(fixedColour);
        setFixed(c0);
        QTableWidgetItem* c1 = cellAt(grid, row, shotcol::Label);
        c1->setText(shotLabel(fldr, tracf));
        c1->setBackground(kWhite);
        QTableWidgetItem* c2 = cellAt(grid, row, shotcol::Depth);
        // sdepth holds the depth times 100, as the synthetic writer stores it, so 1250.0 shows as
        // 12.5.
        c2->setText(suite::signedNumberText(double(sdepth / 100.0f), suite::Precision::Single));
        QTableWidgetItem* c3 = cellAt(grid, row, shotcol::Type);
        const QString type = shotTypeText(duse);
        // For a duse outside 0..5 the type cell is not touched and keeps whatever text and colour
        // it had.
        if (!type.isEmpty()) {
            c3->setText(type);
            c3->setBackground(shotTypeColour(type));
        }
        for (QTableWidgetItem* item : {c0, c1, c2, c3}) item->setTextAlignment(Qt::AlignCenter);
    }

    // 6. The label column 1000 twips wide, wider where a label needs it.
    fitShotColumn(grid, shotcol::Label, 1000 / kTwipsPerPixel);
    grid->show();
    grid->setUpdatesEnabled(true);
}

void ShotTable::onDoubleClick(int row, int col) {
    QTableWidget* grid = c_.grid;
    if (!grid) return;
    // The current cell is moved first because grid_ToggleCell works on the current cell, not on
    // the clicked one.
    if (grid->currentRow() != row || grid->currentColumn() != col) grid->setCurrentCell(row, col);
    if (col == shotcol::Type || col == shotcol::Polarity) {
        grid_ToggleCell();
        return;
    }
    // Other data cells open their editor, as a double click does in any grid.
    if (row >= 1 && col >= 1) {
        QTableWidgetItem* item = cellAt(grid, row, col);
        if (item->flags() & Qt::ItemIsEditable) grid->editItem(item);
    }
}

void ShotTable::grid_ToggleCell() {
    QTableWidget* grid = c_.grid;
    if (!grid) return;
    const int row = grid->currentRow(), col = grid->currentColumn();
    if (row < 1) return;   // the fixed header row is never a data cell
    if (col == shotcol::Type) {
        QTableWidgetItem* item = cellAt(grid, row, col);
        const QString next = nextShotType(item->text());
        if (next.isEmpty()) return;
        item->setText(next);
        item->setBackground(shotTypeColour(next));
    } else if (col == shotcol::Polarity) {
        QTableWidgetItem* item = cellAt(grid, row, col);
        // Any text other than "normal", an empty cell included, turns into "normal" on yellow.
        if (item->text().toLower() == QLatin1String("normal")) {
            item->setText(QStringLiteral("inverse"));
            item->setBackground(kRed);
        } else {
            item->setText(QStringLiteral("normal"));
            item->setBackground(kYellow);
        }
    }
}

int ShotTable::grid_KeyFilter(int, int col, int keyAscii) {
    if (col == shotcol::Depth)
        return suite::Key_Filter(keyAscii, QStringLiteral(".0123456789"), true, prompts_, st_.Program_Title);
    if (col == 5)
        return suite::Key_Filter(keyAscii, QStringLiteral("0123"), true, prompts_, st_.Program_Title);
    return keyAscii;
}

bool ShotTable::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && c_.grid) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // A code of 0 is passed on without filtering.
        const int code = suite::typedKeyCode(ke);
        if (code != 0) {
            // QPointer turns null if the editor is deleted while the filter's message box is open,
            // so the refocus below never touches a deleted widget.
            const QPointer<QWidget> editor = qobject_cast<QWidget*>(watched);
            // The flag spans the filter call, during which the message box may take the focus from
            // the editor; ShotCellDelegate reads it to ignore that focus loss.
            filteringKey_ = true;
            const int kept = grid_KeyFilter(c_.grid->currentRow(), c_.grid->currentColumn(), code);
            filteringKey_ = false;
            if (kept == 0) {
                // The key is dropped; typing goes on in the same editor.
                if (editor && editor != c_.grid && editor->isVisible()) editor->setFocus();
                // Returning true consumes the key, so the editor never receives it.
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void ShotTable::grid_GuardEdit(int row, int col) {
    // Rows 0 and 1 are passed without a warning. The message only warns about the cell and does
    // not stop an edit.
    if (row == 1 || row < 1) return;
    if (col == shotcol::Channel || col == shotcol::Label)
        prompts_.message(kApplicationTitle, QStringLiteral("No correction here"), Icon::Critical);
    else if (col == 5)
        prompts_.message(kApplicationTitle, QStringLiteral("No correction here, change channel column!"),
                         Icon::Critical);
}

bool ShotTable::saveShotGrid(const QString& path, QString* error) {
    // Comma text with the fixed cells, then every comma becomes a semicolon
    // for the spreadsheet.
    if (!c_.grid || !suite::saveGridCsv(*c_.grid, path, error)) return false;
    // Reached only when the comma file was written; the result is the conversion's success.
    return Commas_To_Semicolons(path);
}

void ShotTable::Command33_Click() {
    // A survey that was never saved has no table file: the table would be lost.
    if (st_.Shot_Grid_File.isEmpty()) {
        prompts_.message(kApplicationTitle,
                         QStringLiteral("The shot table has no file yet. Save the project first "
                                        "(\"Save a TLX file\"), then edit the table with the "
                                        "spreadsheet."),
                         Icon::Information);
        return;
    }
    // 1.
    QString error;
    if (!saveShotGrid(st_.Shot_Grid_File, &error)) {
        prompts_.message(kApplicationTitle,
                         st_.Shot_Grid_File + QStringLiteral(" could not be written. ") + error,
                         Icon::Critical);
        return;
    }
    // 2.
    const QString program = findAssociatedProgram ? findAssociatedProgram(QStringLiteral("CSV")) : QString();
    if (program.isEmpty()) {
        prompts_.message(kApplicationTitle, QStringLiteral("You must install a EXCEL"), Icon::Critical);
        return;
    }
    // 3.
    if (!suite::openDocument(st_.Shot_Grid_File).ok)
        prompts_.message(kApplicationTitle, QStringLiteral("Unable to launch ") + program);
    // 4.
    prompts_.message(kApplicationTitle, QStringLiteral("You must now re-load TLX file !"), Icon::Information);
    // Load_TLX is an empty std::function until the window sets it, so it is checked before the
    // call.
    if (Load_TLX) Load_TLX();
}

void ShotTable::Scan_Depth_Range() {
    // 1.
    qint64 nP = 0;
    // nP counts the traces of the P file; a missing or unreadable file leaves 0, and SU_ntr takes
    // this count, not the field record's.
    if (const auto p = suite::readSuSampling(st_.P_SU_File)) nP = p->traceCount;
    st_.SU_ntr = qint32(qMin<qint64>(nP, INT32_MAX));
    qint64 nF = 0;
    if (const auto r = suite::readSuSampling(st_.Raw_SU_File)) {
        st_.SU_ns = qint16(r->ns);
        st_.SU_ns_Long = r->ns;
        st_.SU_dt = qint16(r->dt);
        nF = r->traceCount;
    }
    // 2. The smallest depth after the P block.
    double start = 999.0;
    if (c_.grid) {
        // Example: with nP = 3 and nF = 10, rows 4 to 10 are scanned, and never past the grid's
        // last row. A missing item is read as an empty text.
        for (qint64 k = nP + 1; k <= nF && k < c_.grid->rowCount(); ++k) {
            const QTableWidgetItem* item = c_.grid->item(int(k), shotcol::Depth);
            const double v = suite::readNumber(item ? item->text() : QString());
            if (v < start) start = v;
        }
    }
    // If no row was scanned, Start_Depth stays 999.
    st_.Start_Depth = start;
}

} // namespace tlx
