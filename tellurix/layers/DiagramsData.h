#pragma once
// What the six depth diagrams read of the layer table, and the plain
// computations that turn it into plotted points: the travel-time series with
// their time factor, the clipping of the elastic quantities and the running
// maximum that is written back into a limit box. No widgets here.

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

class QTableWidget;

namespace tlx {

// One data row of the layer table, every cell read by the reading rule
// (an empty or non-numeric cell reads as 0).
struct DiagramRow {
    double depth = 0.0;     // column 1
    double tp = 0.0;        // column 3, ms
    double ts = 0.0;        // column 4, ms
    double vp = 0.0;        // column 5
    double vs = 0.0;        // column 6
    double poisson = 0.0;   // column 8
    double shear = 0.0;     // column 9
    double young = 0.0;     // column 10
    double bulk = 0.0;      // column 11
};
// Data rows 1..n of the table in order (index 0 holds row 1).
using DiagramTable = std::vector<DiagramRow>;

// Reads the data rows of a grid whose row 0 and column 0 are the fixed cells.
// A null grid gives an empty table.
DiagramTable readDiagramTable(const QTableWidget* grid2);

// --- Travel times

enum class Curves { P, S, PS };
// The curves of a selector text: "P" and "S" choose one, every other text both.
Curves curvesOf(const QString& selector);

struct TravelTimes {
    Curves curves = Curves::PS;
    int factor = 1;                    // 10 when the first kept time is below 1 ms
    QString timeTitle;                 // "times (ms)" or "times (ms X 10)"
    std::vector<double> depth;         // per point
    std::vector<double> first;         // series 1: P times (S times for Curves::S)
    std::vector<double> second;        // series 2 (Curves::PS only): S times
};
// Rows without a time (or, for both curves, without both times) are left out.
TravelTimes travelTimes(const DiagramTable& rows, Curves curves);

// --- Elastic quantities

enum class Quantity { Young, Poisson, Shear, Bulk };

// The guard of the velocity and moduli diagrams: a second data row whose
// P time reads non-zero.
bool hasSecondPick(const DiagramTable& rows);

double quantityOf(const DiagramRow& row, Quantity q);

// Clipping of a plotted value v against the limit L of the diagram's box:
// Young and Poisson: L > 0 lowers v to L, then negative values plot at 0;
// shear: L != 0 lowers v to L, then negative values plot at 0;
// bulk: L != 0 keeps v within [-L, L] (upper bound first); negatives stay.
double clipValue(Quantity q, double v, double limit);

struct ModulusCurve {
    std::vector<double> depth;         // one per data row
    std::vector<double> value;         // clipped
    std::optional<double> maximum;     // largest plotted value above 0, if any
};
ModulusCurve modulusCurve(const DiagramTable& rows, Quantity q, double limit);

// Symbol size from a box text: the number read, rounded half to even;
// 0 when the text holds no number; never negative.
int symbolSizeOf(const QString& text);

// Tooltip text of a depth diagram: whole depth and whole value (each rounded
// down, in signed number text) with their unit texts.
QString depthTipText(double depth, const QString& depthUnit, double value,
                     const QString& valueUnit);

} // namespace tlx
