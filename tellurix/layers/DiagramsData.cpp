/*
 * Reads the layer grid into rows of numbers and derives what the depth diagrams plot from them.
 * These are travel-time series with a factor chosen from the first kept time, modulus curves
 * clipped against a limit along with their largest positive value, a symbol size and a tooltip
 * text. Only readDiagramTable touches a widget; the rest works on the copied rows.
 */
#include "tellurix/layers/DiagramsData.h"

#include "common/NumberText.h"

#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace tlx {

namespace {

// Layer-table columns the diagrams read.
namespace col {
// Columns 2 (layer number) and 7 (density) are not read; column 0 holds the fixed cells.
constexpr int Depth = 1, Tp = 3, Ts = 4, Vp = 5, Vs = 6, Poisson = 8, Shear = 9, Young = 10,
              Bulk = 11;
}

// A cell without an item reads 0, like one whose text holds no number.
double cell(const QTableWidget* g, int row, int col)
{
    const QTableWidgetItem* it = g->item(row, col);
    return it ? suite::readNumber(it->text()) : 0.0;
}

} // namespace

DiagramTable readDiagramTable(const QTableWidget* g)
{
    DiagramTable rows;
    if (!g)
        return rows;
    // Row 0 is the fixed header, so rows 1..rowCount-1 are read; a grid with no rows gives n = -1
    // and an empty table.
    const int n = g->rowCount() - 1;
    rows.reserve(size_t(std::max(n, 0)));
    for (int r = 1; r <= n; ++r) {
        DiagramRow d;
        d.depth = cell(g, r, col::Depth);
        d.tp = cell(g, r, col::Tp);
        d.ts = cell(g, r, col::Ts);
        d.vp = cell(g, r, col::Vp);
        d.vs = cell(g, r, col::Vs);
        d.poisson = cell(g, r, col::Poisson);
        d.shear = cell(g, r, col::Shear);
        d.young = cell(g, r, col::Young);
        d.bulk = cell(g, r, col::Bulk);
        rows.push_back(d);
    }
    return rows;
}

// The match is exact and case-sensitive, so "p" or " P" gives both curves.
Curves curvesOf(const QString& selector)
{
    if (selector == QLatin1String("P"))
        return Curves::P;
    if (selector == QLatin1String("S"))
        return Curves::S;
    return Curves::PS;
}

TravelTimes travelTimes(const DiagramTable& rows, Curves curves)
{
    TravelTimes t;
    t.curves = curves;
    t.timeTitle = QStringLiteral("times (ms)");
    auto useFactor10 = [&t] {
        t.factor = 10;
        t.timeTitle = QStringLiteral("times (ms X 10)");
    };
    if (curves == Curves::PS) {
        // Both times must be there; only table row 1 can choose the factor,
        // and only by its P time.
        for (size_t r = 0; r < rows.size(); ++r) {
            const DiagramRow& row = rows[r];
            if (!(row.tp > 0.0 && row.ts > 0.0))
                continue;
            // Here r indexes table rows, so only row 1 holding both times can switch the factor,
            // and it does so before its own point is stored: tp 0.5 and ts 0.9 plot as 5 and 9. If
            // row 1 lacks its S time, a later tp of 0.4 keeps factor 1.
            if (r == 0 && row.tp < 1.0)
                useFactor10();
            t.depth.push_back(row.depth);
            t.first.push_back(row.tp * t.factor);
            t.second.push_back(row.ts * t.factor);
        }
        return t;
    }
    for (const DiagramRow& row : rows) {
        const double time = curves == Curves::P ? row.tp : row.ts;
        if (!(time > 0.0))
            continue;
        // Times 0, 0.8 and 2 keep 0.8 first, so factor 10 plots 8 and 20; once a point is stored
        // the factor no longer changes.
        if (time < 1.0 && t.depth.empty())        // the first kept time decides
            useFactor10();
        t.depth.push_back(row.depth);
        t.first.push_back(time * t.factor);
    }
    return t;
}

bool hasSecondPick(const DiagramTable& rows)
{
    // Any non-zero P time in table row 2 passes, negatives included; fewer than two rows fails.
    return rows.size() >= 2 && rows[1].tp != 0.0;
}

double quantityOf(const DiagramRow& row, Quantity q)
{
    switch (q) {
    case Quantity::Young: return row.young;
    case Quantity::Poisson: return row.poisson;
    case Quantity::Shear: return row.shear;
    case Quantity::Bulk: return row.bulk;
    }
    return 0.0;
}

double clipValue(Quantity q, double v, double limit)
{
    switch (q) {
    case Quantity::Young:
    case Quantity::Poisson:
        if (limit > 0.0 && v > limit)
            v = limit;
        if (v < 0.0)
            v = 0.0;
        break;
    case Quantity::Shear:
        // A negative limit also caps every larger value, so with limit -5 a value of 3 becomes -5
        // and then 0.
        if (limit != 0.0 && v > limit)
            v = limit;
        if (v < 0.0)
            v = 0.0;
        break;
    case Quantity::Bulk:
        // Limit 50 turns 80 into 50 and -80 into -50.
        if (limit != 0.0 && v > limit)
            v = limit;
        if (limit != 0.0 && v < -limit)
            v = -limit;
        break;
    }
    return v;
}

ModulusCurve modulusCurve(const DiagramTable& rows, Quantity q, double limit)
{
    ModulusCurve c;
    c.depth.reserve(rows.size());
    c.value.reserve(rows.size());
    for (const DiagramRow& row : rows) {
        const double v = clipValue(q, quantityOf(row, q), limit);
        c.depth.push_back(row.depth);
        c.value.push_back(v);
        // The maximum starts empty and only a value above 0 sets it: clipped values 3, 7, 5 give
        // 7, and all values at or below 0 leave it empty.
        if (v > c.maximum.value_or(0.0))
            c.maximum = v;
    }
    return c;
}

int symbolSizeOf(const QString& text)
{
    // "2.5" gives 2 and "3.5" gives 4; no number, or a value of 0 or below, gives 0; sizes cap at
    // 1000.
    const double v = suite::roundHalfEven(suite::readNumber(text));
    if (!(v > 0.0))
        return 0;
    return int(std::min(v, 1000.0));
}

QString depthTipText(double depth, const QString& depthUnit, double value, const QString& valueUnit)
{
    // Both numbers round down, so a depth of -2.3 shows as -3.
    return suite::signedNumberText(std::floor(depth)) + depthUnit + QStringLiteral("  ")
         + suite::signedNumberText(std::floor(value)) + valueUnit;
}

} // namespace tlx
