#pragma once
// The layer table as plain data, and every computation on it that needs no
// widget: the rebuild from depths and picks, edit propagation, layer reset,
// 3-point smoothing of the picks, the layer check, the least-squares layer
// velocities, the single-row average velocities, Poisson's ratio and the
// shear, Young's and bulk moduli.
//
// The table holds the cells of the data rows as texts, exactly as the grid
// `grid2` shows them (row 0, the header row, is not held here; column 0 is the
// row number). Computations read a cell by the suite's reading rule and write
// numbers back as plain number text, signed number text or two-decimal text
// (common/NumberText.h). LayerTableGrid copies the grid into a LayerTable,
// runs these functions and copies the texts (and layer-cell colours) back.
//
// A quantity that cannot be computed (a fit range with fewer than two picked
// rows at different depths, a missing S pick, equal P and S velocities, a
// Poisson's ratio of 0.5 in the bulk modulus) is written as an empty cell, and
// every quantity computed from it is empty too. No cell keeps a value of an
// earlier row, range or computation in its place.

#include "tellurix/ProgramState.h"

#include <QRgb>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tlx {

// Columns of the layer table (and of the layer-table CSV).
enum LayerColumn : int {
    ColRowNumber = 0,   // fixed column: row number
    ColDepth = 1,       // receiver depth, or shot-to-receiver distance after a distance change
    ColLayer = 2,       // layer number (whole number)
    ColTp = 3,          // P first-break time, ms
    ColTs = 4,          // S first-break time, ms
    ColVp = 5,          // P velocity, depth units per second
    ColVs = 6,          // S velocity
    ColDensity = 7,     // density (g/cm3 gives the moduli in MPa)
    ColPoisson = 8,
    ColShear = 9,
    ColYoung = 10,
    ColBulk = 11,
    LayerColumnCount = 12
};

// Header texts of row 0 (entry 0, the row-number column, is empty).
const std::array<QString, LayerColumnCount>& layerHeaderTexts();
// Column widths in twips ("Layer" 1540, the other data columns 1100; column 0: 0 = as designed).
int layerColumnWidthTwips(int column);
// Twips to pixels at 15 twips per pixel, rounded.
inline int twipsToPixels(int twips) { return (twips + 7) / 15; }

// The density written into an empty density cell.
inline const QString& defaultDensityText() { static const QString t = QStringLiteral("2.65"); return t; }

// Background of a layer cell as a computation sets it.
struct CellColour {
    enum Kind : unsigned char { Keep, Rgb, ButtonFace } kind = Keep;
    QRgb rgb = 0;
    static CellColour fromRgb(int r, int g, int b) { return {Rgb, qRgb(r, g, b)}; }
    static CellColour buttonFace() { return {ButtonFace, 0}; }
    bool operator==(const CellColour&) const = default;
};

// One data row: the twelve cell texts and the colour the last operation gave its layer cell.
struct LayerRow {
    std::array<QString, LayerColumnCount> cells;
    CellColour layerColour;   // Keep: the operation did not touch the colour

    QString& operator[](int c) { return cells[c]; }
    const QString& operator[](int c) const { return cells[c]; }
};

// Data rows 1..n, addressed with the grid's 1-based row numbers.
struct LayerTable {
    std::vector<LayerRow> rows;   // rows[i - 1] is table row i

    int count() const { return static_cast<int>(rows.size()); }
    LayerRow& row(int i) { return rows[static_cast<size_t>(i - 1)]; }
    const LayerRow& row(int i) const { return rows[static_cast<size_t>(i - 1)]; }
    QString& cell(int i, int c) { return row(i)[c]; }
    const QString& cell(int i, int c) const { return row(i)[c]; }
    // The cell read by the reading rule (0 when it holds no number).
    double number(int i, int c) const;
    // The cell read as a whole number (halves to the even neighbour; 0 when no number).
    int whole(int i, int c) const;
    // Forget the colours set by an earlier operation.
    void clearColours();
};

// One data row as numbers, for the depth diagrams. Every field is the cell
// read by the reading rule; std::nullopt when the cell is empty or holds no
// number (a quantity that could not be computed). Read value_or(0) where a
// diagram treats an empty cell as 0.
struct LayerValues {
    int row = 0;                          // table row, 1-based
    std::optional<double> depth;          // column 1 (depth or shot-to-receiver distance)
    std::optional<double> layer;          // column 2
    std::optional<double> tp, ts;         // columns 3, 4: first-break times, ms
    std::optional<double> vp, vs;         // columns 5, 6
    std::optional<double> density;        // column 7
    std::optional<double> poisson;        // column 8
    std::optional<double> shear;          // column 9
    std::optional<double> young;          // column 10
    std::optional<double> bulk;           // column 11
};
std::vector<LayerValues> layerValues(const LayerTable& table);

namespace layers {

// "Int" of the computations: the whole part towards minus infinity, taken
// after a nudge of 1e-12 relative so that a value whose decimal form is a
// whole number (1019.9999999999999 for 100 x 10.2) is not cut one below.
double intPart(double v);
// Int(100 v) / 100 with the same nudge.
double truncHundredths(double v);

// --- Rebuild ---------------------------------------------------------------
// The table rebuilt for n traces: rows beyond n are dropped, new rows added.
// Row i: column 0 the row number; the layer cell coloured (light yellow for
// multiples of 3, white for even rows, button face otherwise) and, when empty,
// given the signed number text of i; an empty density cell "2.65"; Tp and Ts
// the signed number texts of fbpP[i] and fbpS[i] (0 for an empty or missing
// entry); the depth the plain number text (single precision) of depths[i - 1]
// when that entry holds a value, else the cell keeps its text. Columns 5, 6 and
// 8 to 11 are not touched.
void rebuild(LayerTable& table, int n, const std::vector<std::optional<float>>& depths,
             const std::vector<Variant>& fbpP, const std::vector<Variant>& fbpS);

// --- Edits -----------------------------------------------------------------
// After the user edited cell (row, column): a layer edit in row 1 becomes 1;
// a layer edit in row r > 1 is copied (as a whole number) to rows r..n; a
// density edit in row r > 1 is copied (as a number) to rows r..n.
void propagateEdit(LayerTable& table, int row, int column);
// "Reset Layers": layer of row i := i.
void resetLayers(LayerTable& table);
// "Smooth data (FB)": 3-point average of Tp and Ts, rows 2..n, top down,
// with the zero-neighbour rules; truncated to hundredths.
void smoothPicks(LayerTable& table);
// The shot-to-receiver distances sqrt(D^2 + z^2) as two-decimal texts, from the
// vertical depths given per row (index i - 1); rows without a depth keep their text.
void correctDepths(LayerTable& table, double wellDistance,
                   const std::vector<std::optional<double>>& verticalDepths);

// --- Computation ------------------------------------------------------------
enum class LayerCheck {
    Grouped,      // passed; two or more rows: layer velocities
    Single,       // passed; fewer than two rows: average velocities of one row
    ZeroLayer,    // a layer reads 0 in a row but the last: stop without a message
    Decreasing,   // "Check your layer number  "
    Jump          // " Check your layer number "
};
// The message of a failed check ("" for the others).
QString layerCheckMessage(LayerCheck c);

// The layer check with its colours: rows 2..n coloured and renumbered as they
// are checked (red 255,15,14 / white / button face), then, when the check
// passes, every row in the three greys. A stop leaves what was checked so far.
LayerCheck checkLayers(LayerTable& table);

// Least-squares fit of one velocity over rows first..last from the time column
// (ColTp or ColTs): depth against time over the picked rows (time > 0), the
// velocity between the fitted times of the first and the last row, as a whole
// number. *picked receives the number of picked rows. std::nullopt when the
// velocity cannot be computed.
std::optional<double> fitVelocity(const LayerTable& table, int first, int last, int timeColumn,
                                  int* picked = nullptr);
// Regress_Velocities: the P and S fits of rows first..last written into
// columns 5 and 6 of every row of the range (empty when not computable; a range
// without any P pick gets neither velocity).
void Regress_Velocities(LayerTable& table, int first, int last);

// Poisson_Ratio from vp and vs: 0 when either is 0, else
// (a^2 - 2b^2) / (2(a^2 - b^2)) with a = vp/1000, b = vs/1000, truncated to
// hundredths; std::nullopt when a velocity is missing or vp = vs.
std::optional<double> Poisson_Ratio(std::optional<double> vp, std::optional<double> vs);

struct Moduli {
    std::optional<double> poisson, shear, young, bulk;
};
// nu = Poisson_Ratio; mu = Int(rho vs^2 / 1000); E = Int(2 mu (1 + nu));
// K = Int(100 (1/3) E / (1 - 2 nu)) / 100. Each empty when what it needs is.
Moduli computeModuli(std::optional<double> vp, std::optional<double> vs, double density);
// Columns 8 to 11 of a row from the moduli (signed number texts, empty when missing).
void writeModuli(LayerRow& row, const Moduli& m);

// Calcul_Grid2_XLayer: ranges per layer boundary, fits, then the moduli of every row.
void Calcul_Grid2_XLayer(LayerTable& table);
// Calcul_Grid2_OneLayer: average velocities of row 1 from the shot at distance D.
void Calcul_Grid2_OneLayer(LayerTable& table, double wellDistance);
// The fit ranges Calcul_Grid2_XLayer uses, in order (first, last).
std::vector<std::pair<int, int>> fitRanges(const LayerTable& table);

// Check, then the computation the check chooses. Returns the check result.
LayerCheck Calcul_Grid2(LayerTable& table, double wellDistance);

} // namespace layers
} // namespace tlx
