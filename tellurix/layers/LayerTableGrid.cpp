/*
 * Binds the on-screen layer table `grid2` to the widget-free computations of the layer table.
 * Every operation follows one pattern: `table()` copies the grid's data rows into a `LayerTable`,
 * a `layers::` function changes it, and `setTable()` writes texts and layer-cell colours back.
 * Cell edits pass through a delegate that routes keys to the key filter and runs edit propagation
 * after each commit. `affiche_grille2` rebuilds the table from the P component SU file and keeps
 * its depths, tagged with the file name, for `Correct_Depth`. The distance box `Text18` drives
 * `Correct_Depth` only once `Command12_Click` has enabled it.
 */
#include "tellurix/layers/LayerTableGrid.h"

#include "common/FileHelpers.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/SuFile.h"
#include "tellurix/Controls.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <climits>

namespace tlx {

namespace {

// The character set handed to `Key_Filter` for both the table cells and the distance box.
const QString kDigits = QStringLiteral(".0123456789");

// Editors of grid2 pass their keys through the table's key filter, and a
// committed edit runs the edit propagation.
class LayerCellDelegate final : public QStyledItemDelegate {
public:
    LayerCellDelegate(LayerTableGrid* owner, QObject* parent)
        : QStyledItemDelegate(parent), owner_(owner) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The editor gets the owner as event filter, so keys typed while a cell is being edited
        // reach `eventFilter` and `grid2_KeyFilter` just as keys typed on the table do.
        if (editor)
            editor->installEventFilter(owner_);
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        QStyledItemDelegate::setModelData(editor, model, index);
        // Propagation runs after the base class has stored the editor's text, so `table()` already
        // reads the new value. It runs on every commit, including one that leaves the text
        // unchanged.
        owner_->grid2_PropagateEdit(index.row(), index.column());
    }

private:
    LayerTableGrid* owner_;
};


} // namespace

LayerTableGrid::LayerTableGrid(Program_State& state, Controls& controls, suite::Prompts& prompts,
                               QObject* parent)
    : QObject(parent), state_(state), controls_(controls), prompts_(prompts)
{
    // The box starts at "0" and disabled; `Text18_Change` ignores it until `Command12_Click`
    // enables it. The signal is connected only afterwards in `connectSignals`, so this `setText`
    // triggers nothing.
    if (QLineEdit* box = controls_.Text18) {
        box->setText(QStringLiteral("0"));
        box->setEnabled(false);
        box->setToolTip(QStringLiteral(
            "Distance Well - Shot point, the real Shot-Receiver distance will be automatically "
            "taken in account"));
    }
    if (controls_.Check12)
        controls_.Check12->setToolTip(
            QStringLiteral("Check this box to make an average of 3 FB to smooth curves"));
    if (controls_.Command12)
        controls_.Command12->setToolTip(
            QStringLiteral("Click here to compute  the grid and redisplay diagrams"));
    if (QTableWidget* g = controls_.grid2) {
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        // The delegate is parented to the table, so it is destroyed together with it.
        g->setItemDelegate(new LayerCellDelegate(this, g));
    }
    connectSignals();
}

void LayerTableGrid::connectSignals()
{
    // The table's own filter catches keys typed while no cell editor is open.
    if (controls_.grid2)
        controls_.grid2->installEventFilter(this);
    if (QLineEdit* box = controls_.Text18) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &LayerTableGrid::Text18_Change);
    }
    if (controls_.Check12)
        connect(controls_.Check12, &QCheckBox::clicked, this, &LayerTableGrid::Check12_Click);
    if (controls_.Command36)
        connect(controls_.Command36, &QPushButton::clicked, this, &LayerTableGrid::Command36_Click);
    if (controls_.Command12)
        connect(controls_.Command12, &QPushButton::clicked, this, &LayerTableGrid::Command12_Click);
    if (controls_.Command28)
        connect(controls_.Command28, &QPushButton::clicked, this, &LayerTableGrid::Command28_Click);
}

bool LayerTableGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Events other than key presses go to the base implementation untouched.
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const int code = suite::typedKeyCode(static_cast<QKeyEvent*>(event));
    // A key for which `typedKeyCode` returns 0 is never filtered and always passes through.
    if (code == 0)
        return false;
    int kept = code;
    if (watched == controls_.Text18)
        kept = Text18_KeyPress(code);
    else
        kept = grid2_KeyFilter(code);   // the table or one of its cell editors
    // A filter result of 0 means the key is rejected, so the event is consumed; any other result
    // lets it through.
    return kept == 0;
}

int LayerTableGrid::grid2_KeyFilter(int key)
{
    return suite::Key_Filter(key, kDigits, true, prompts_, state_.Program_Title);
}

int LayerTableGrid::Text18_KeyPress(int key)
{
    return suite::Key_Filter(key, kDigits, true, prompts_, state_.Program_Title);
}

// --- Table contents -------------------------------------------------------------

LayerTable LayerTableGrid::table() const
{
    LayerTable t;
    const QTableWidget* g = controls_.grid2;
    if (!g)
        return t;
    // Row 0 is the header, so n data rows need n + 1 grid rows. An empty grid gives n = -1, which
    // the resize clamps to 0 rows.
    const int n = g->rowCount() - 1;
    // At most twelve columns are read, and cells without an item stay empty strings.
    const int columns = std::min(g->columnCount(), int(LayerColumnCount));
    t.rows.resize(static_cast<size_t>(std::max(n, 0)));
    for (int i = 1; i <= n; ++i)
        for (int c = 0; c < columns; ++c)
            if (const QTableWidgetItem* item = g->item(i, c))
                t.cell(i, c) = item->text();
    return t;
}

void LayerTableGrid::setCellText(int row, int col, const QString& text)
{
    // The caller must already have checked that `grid2` exists; this function dereferences it
    // without a check.
    QTableWidget* g = controls_.grid2;
    QTableWidgetItem* item = g->item(row, col);
    if (!item) {
        // An empty text never creates an item, so empty cells stay without items.
        if (text.isEmpty())
            return;
        item = new QTableWidgetItem(text);
        // A new cell in row 0 or column 0 is made read-only and given the button colour of the
        // palette.
        if (row == 0 || col == 0) {   // the fixed cells: not editable, shaded like buttons
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setBackground(g->palette().color(QPalette::Button));
        }
        g->setItem(row, col, item);
        return;
    }
    // An existing fixed cell that is still editable loses that flag, whichever way it was created.
    if ((row == 0 || col == 0) && (item->flags() & Qt::ItemIsEditable))
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    // Only a text that differs is written.
    if (item->text() != text)
        item->setText(text);
}

void LayerTableGrid::applyLayerColour(int row, const CellColour& colour)
{
    // `Keep` means the last operation did not touch the colour, so the grid's colour stays.
    if (colour.kind == CellColour::Keep)
        return;
    QTableWidget* g = controls_.grid2;
    QTableWidgetItem* item = g->item(row, ColLayer);
    // An item is created when missing, so that an empty layer cell can still show its colour.
    if (!item) {
        item = new QTableWidgetItem;
        g->setItem(row, ColLayer, item);
    }
    const QColor c = colour.kind == CellColour::ButtonFace ? g->palette().color(QPalette::Button)
                                                           : QColor(colour.rgb);
    item->setBackground(c);
}

void LayerTableGrid::setTable(const LayerTable& t)
{
    QTableWidget* g = controls_.grid2;
    if (!g)
        return;
    // The column count only ever grows. The row count is set exactly, which drops grid rows beyond
    // the table while keeping the header row.
    if (g->columnCount() < LayerColumnCount)
        g->setColumnCount(LayerColumnCount);
    g->setRowCount(t.count() + 1);
    for (int i = 1; i <= t.count(); ++i) {
        for (int c = 0; c < LayerColumnCount; ++c)
            setCellText(i, c, t.cell(i, c));
        applyLayerColour(i, t.row(i).layerColour);
    }
}

std::vector<LayerValues> LayerTableGrid::values() const
{
    return layerValues(table());
}

// Column 0 keeps its header text and width. Width example: 1100 twips give (1100 + 7) / 15 = 73
// pixels, and 1540 give 103.
void LayerTableGrid::writeHeaderRow()
{
    QTableWidget* g = controls_.grid2;
    if (!g)
        return;
    if (g->columnCount() < LayerColumnCount)
        g->setColumnCount(LayerColumnCount);
    if (g->rowCount() < 1)
        g->setRowCount(1);
    const auto& texts = layerHeaderTexts();
    for (int c = 1; c < LayerColumnCount; ++c) {
        setCellText(0, c, texts[c]);
        g->setColumnWidth(c, twipsToPixels(layerColumnWidthTwips(c)));
    }
}

QWidget* LayerTableGrid::windowChild(const char* name) const
{
    // Looks a control up by object name; callers check the result for null.
    return controls_.find<QWidget>(name);
}

double LayerTableGrid::readDistanceBox() const
{
    return controls_.Text18 ? suite::readNumber(controls_.Text18->text()) : 0.0;
}

// --- Rebuild ----------------------------------------------------------------------

void LayerTableGrid::affiche_grille2()
{
    // Without a P file name or a table, nothing is read and the table stays as it is.
    if (state_.P_SU_File.isEmpty() || !controls_.grid2)
        return;
    suite::SuFile file;
    // No P component file that the shared SU probe accepts (a big-endian one
    // would give garbage depths): the table stays as it is.
    if (!file.open(state_.P_SU_File) || !file.plausible(suite::DtUse::NotNeeded))
        return;
    // `ns`, `dt` and `Grid_Rows` are kept as 16-bit values, so larger counts are cut; `Grid_Rows`
    // is capped at `INT16_MAX`.
    state_.SU_ns = static_cast<int16_t>(file.ns());
    state_.SU_ns_Long = file.ns();
    state_.SU_dt = static_cast<int16_t>(file.dt());
    const qint64 count = file.traceCount();
    state_.SU_ntr = static_cast<int32_t>(count);
    state_.Grid_Rows = static_cast<int16_t>(std::min<qint64>(count, INT16_MAX));
    const int n = static_cast<int>(std::min<qint64>(count, INT32_MAX - 1));

    std::vector<std::optional<float>> depths(static_cast<size_t>(n));
    for (int j = 1; j <= n; ++j) {
        // `SU_Trace_Pos` is left at the offset of the last trace read.
        state_.SU_Trace_Pos = file.traceOffset(j);
        // A trace without a readable depth word keeps `nullopt`, and `rebuild` then leaves that
        // row's depth cell as it is. A readable value is divided by 100.
        if (const auto sdepth = file.readFloat(j, suite::su::Sdepth))
            depths[static_cast<size_t>(j - 1)] = *sdepth / 100.0f;
    }
    file.close();

    // The depths are stored with the name of the file they came from, so `Correct_Depth` uses them
    // only while that P file is current.
    rebuildDepthsFile_ = state_.P_SU_File;
    rebuildDepths_.assign(depths.size(), std::nullopt);
    for (size_t k = 0; k < depths.size(); ++k)
        if (depths[k])
            rebuildDepths_[k] = double(*depths[k]);

    LayerTable t = table();
    layers::rebuild(t, n, depths, state_.FBP_P, state_.FBP_S);
    // A survey shot away from the well keeps its shot-to-receiver distances
    // (those of Correct_Depth, from the depths just read): its velocities
    // then follow its picks and distance only, not the last rebuild.
    const double distance = readDistanceBox();
    // A distance of 0 keeps the depths just read; any other distance turns them at once into
    // shot-to-receiver distances.
    if (distance != 0.0)
        layers::correctDepths(t, distance, rebuildDepths_);
    setTable(t);
    writeHeaderRow();
    if (controls_.grid2->parentWidget())
        controls_.grid2->setVisible(true);

    if (QWidget* saveBmp = windowChild("Command17"))
        saveBmp->setEnabled(true);
}

// --- Distance -----------------------------------------------------------------------

void LayerTableGrid::Correct_Depth(Variant& well_distance)
{
    // The state's distance is taken from the box, or 0 when the form has no box.
    well_distance = readDistanceBox();
    // Vertical depths: those of the last rebuild of this survey's P file; the
    // depths kept by a layer-table CSV load only when that file was not read
    // (the depths of a survey opened before never reach this table).
    std::vector<std::optional<double>> vertical;
    if (!rebuildDepthsFile_.isEmpty() && rebuildDepthsFile_ == state_.P_SU_File)
        vertical = rebuildDepths_;
    // The fallback skips entry 0 of `Grid2_Depths`, so index i - 1 stands for table row i, as
    // `correctDepths` expects.
    if (vertical.empty()) {
        for (size_t i = 1; i < state_.Grid2_Depths.size(); ++i)
            vertical.push_back(state_.Grid2_Depths[i]);
    }
    LayerTable t = table();
    layers::correctDepths(t, num(well_distance), vertical);
    setTable(t);
    if (QWidget* plus = windowChild("Command18"))
        plus->setEnabled(false);
}

void LayerTableGrid::Text18_Change()
{
    // Changes made while the box is disabled, including those made by code, change nothing.
    if (controls_.Text18 && controls_.Text18->isEnabled())
        Correct_Depth(state_.Well_Distance);
}

// --- Edits ---------------------------------------------------------------------------

void LayerTableGrid::grid2_PropagateEdit(int row, int col)
{
    LayerTable t = table();
    layers::propagateEdit(t, row, col);
    setTable(t);
}

void LayerTableGrid::Command36_Click()
{
    LayerTable t = table();
    layers::resetLayers(t);
    setTable(t);
}

void LayerTableGrid::Check12_Click()
{
    if (!controls_.Check12 || !controls_.Check12->isChecked())
        return;
    if (!prompts_.yes(state_.Program_Title,
                      QStringLiteral("Do you want to perform a smoothing (average of 3 values) of the FBP ?")))
        return;
    LayerTable t = table();
    layers::smoothPicks(t);
    setTable(t);
}

// --- Computation ----------------------------------------------------------------------

void LayerTableGrid::Calcul_Grid2()
{
    LayerTable t = table();
    // The check's colours and renumbering are written back before the switch, so a failed check
    // still shows what it had checked.
    const layers::LayerCheck check = layers::checkLayers(t);
    setTable(t);
    switch (check) {
    // A layer of 0 in a row other than the last stops the computation without a message and
    // without calling `onComputed`.
    case layers::LayerCheck::ZeroLayer:
        return;
    case layers::LayerCheck::Decreasing:
    case layers::LayerCheck::Jump:
        prompts_.message(state_.Program_Title, layers::layerCheckMessage(check),
                         suite::Icon::Critical, suite::Buttons::Ok);
        // After a failed check, the data tab is brought forward so the layer column can be
        // corrected.
        if (controls_.SSTab1)
            controls_.SSTab1->setCurrentIndex(TabData);
        return;
    case layers::LayerCheck::Grouped:
        Calcul_Grid2_XLayer();
        break;
    case layers::LayerCheck::Single:
        Calcul_Grid2_OneLayer();
        break;
    }
    // The callback runs only when a computation ran. When called from `Command12_Click`, which
    // calls it again, it runs twice.
    if (onComputed)
        onComputed();
}

void LayerTableGrid::Calcul_Grid2_XLayer()
{
    // The distance is read from the box into the state before the per-layer computation, although
    // the shown call does not use it.
    state_.Well_Distance = readDistanceBox();
    LayerTable t = table();
    layers::Calcul_Grid2_XLayer(t);
    setTable(t);
}

void LayerTableGrid::Calcul_Grid2_OneLayer()
{
    state_.Well_Distance = readDistanceBox();
    LayerTable t = table();
    // The single-row computation gets the distance just read, turned into a number.
    layers::Calcul_Grid2_OneLayer(t, num(state_.Well_Distance));
    setTable(t);
}

void LayerTableGrid::Regress_Velocities(int first, int last)
{
    LayerTable t = table();
    layers::Regress_Velocities(t, first, last);
    setTable(t);
}

void LayerTableGrid::Command12_Click()
{
    Calcul_Grid2();
    // The header row and column widths are rewritten after every computation, whether the check
    // passed or not.
    writeHeaderRow();
    if (onComputed)
        onComputed();
    if (controls_.Command39)
        controls_.Command39->setText(QStringLiteral("Start picking velocity limits"));
    if (controls_.SSTab1)
        controls_.SSTab1->setCurrentIndex(TabTimeDepth);
    // Enabling the box here arms `Text18_Change`, so later distance edits recompute the
    // shot-to-receiver distances.
    if (controls_.Text18)
        controls_.Text18->setEnabled(true);
}

void LayerTableGrid::Command28_Click()
{
    const QString& lb = state_.Line_Break;
    // The help text is shown as written, with its line breaks taken from the state.
    prompts_.message(state_.Program_Title,
                     QStringLiteral(" How to compute Modulus")
                         + QStringLiteral("  By default, all factors are computed for each depth ") + lb
                         + QStringLiteral("  You can mofify column 2 and group depth to form a layer") + lb
                         + QStringLiteral("  by example for tree layers 1,1,1,1,1,2,2,2,2,2,3,3,3,3,3,3")
                         + lb,
                     suite::Icon::Information, suite::Buttons::Ok);
}

} // namespace tlx
