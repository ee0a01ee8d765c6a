#pragma once
// The layer table `grid2` of the "Data" tab: shows and edits the table, and
// runs the computations of LayerTable.h on its cells.
//
//   row 0      fixed header row ("Depth", "Layer", "Tp", ... "Bulk M.")
//   column 0   fixed row-number column
//   rows 1..n  one per trace of the P component file
//
// Wiring (done by the main window):
//   - after a pick, the separation and a project load: affiche_grille2(), then
//     Calcul_Grid2() where the caller computes;
//   - onComputed: display_diagram (redraws the six depth diagrams). Called at
//     the end of every Calcul_Grid2 that passed the layer check, and once more
//     by "Compute";
//   - the diagrams read the table through values() (numbers per row).
// The controller connects its own controls (grid2, Text18, Command12,
// Command28, Command36, Check12) in its constructor.

#include "tellurix/ProgramState.h"
#include "tellurix/layers/LayerTable.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QTableWidget;

namespace suite { class Prompts; }

namespace tlx {

struct Controls;

class LayerTableGrid : public QObject {
    Q_OBJECT
public:
    LayerTableGrid(Program_State& state, Controls& controls, suite::Prompts& prompts,
                   QObject* parent = nullptr);

    // display_diagram of the main window; a no-op until set.
    std::function<void()> onComputed = [] {};

    // --- Table contents -------------------------------------------------------
    // The data rows of grid2 as texts (colours not read).
    LayerTable table() const;
    // Writes the texts of every data row into grid2 (row count set to n + 1,
    // at least 12 columns) and the layer-cell colours the rows carry.
    void setTable(const LayerTable& table);
    // The computed table as numbers, one entry per data row in table order:
    // depth (column 1), layer, Tp and Ts (ms), Vp, Vs, density, Poisson's ratio,
    // shear, Young's and bulk moduli. An empty or non-numeric cell (a quantity
    // that could not be computed) is std::nullopt; read value_or(0) where an
    // empty cell plots at 0. Reads grid2 as it stands (also after a CSV load).
    std::vector<LayerValues> values() const;
    // Vertical receiver depths (sdepth / 100) of the last rebuild, by row
    // (index i - 1); empty before the first rebuild that read a P file.
    // Correct_Depth uses them only while P_SU_File still names the file they
    // were read from (another survey's depths never reach this table).
    const std::vector<std::optional<double>>& rebuildDepths() const { return rebuildDepths_; }

    // --- Procedures -----------------------------------------------------------
    // Rebuild from the P component file (depths) and FBP_P / FBP_S (picks).
    void affiche_grille2();
    // Shot-to-receiver distances into column 1; well_distance := Text18.
    void Correct_Depth(Variant& well_distance);
    // Layer check, colours, computation, redraw (onComputed).
    void Calcul_Grid2();
    void Calcul_Grid2_XLayer();
    void Calcul_Grid2_OneLayer();
    void Regress_Velocities(int first, int last);
    // After the user finished editing cell (row, col) of grid2.
    void grid2_PropagateEdit(int row, int col);
    // Key filters: the key code to keep, 0 to drop it.
    int grid2_KeyFilter(int key);
    int Text18_KeyPress(int key);
    // Header row texts and column widths.
    void writeHeaderRow();

public slots:
    void Text18_Change();
    void Check12_Click();
    void Command36_Click();   // "Reset Layers"
    void Command12_Click();   // "Compute"
    void Command28_Click();   // "Info"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectSignals();
    void applyLayerColour(int row, const CellColour& colour);
    void setCellText(int row, int col, const QString& text);
    QWidget* windowChild(const char* name) const;
    double readDistanceBox() const;

    Program_State& state_;
    Controls& controls_;
    suite::Prompts& prompts_;
    std::vector<std::optional<double>> rebuildDepths_;
    QString rebuildDepthsFile_;   // the P component file the depths were read from
};

} // namespace tlx
