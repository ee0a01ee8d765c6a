/*
 * Holds the layer table as rows of cell texts and does its arithmetic. Calcul_Grid2 first checks
 * the layer numbers, normalising and colouring them, then either fits a time-depth line per layer
 * range or divides a single row's slant distance by its times to get Vp and Vs. Poisson's ratio
 * and the shear, Young's and bulk moduli follow from the velocities and density. Results are
 * written back as text, with empty text for a value that could not be computed.
 */
#include "tellurix/layers/LayerTable.h"

#include "common/NumberText.h"

#include <algorithm>
#include <cmath>

namespace tlx {

using suite::plainNumberText;
using suite::signedNumberText;

const std::array<QString, LayerColumnCount>& layerHeaderTexts()
{
    static const std::array<QString, LayerColumnCount> texts{
        QString(),
        QStringLiteral("Depth"), QStringLiteral("Layer"), QStringLiteral("Tp"),
        QStringLiteral("Ts"), QStringLiteral("Vp"), QStringLiteral("Vs"),
        QStringLiteral("Density"), QStringLiteral("Poisson"), QStringLiteral("Shear M."),
        QStringLiteral("Young M."), QStringLiteral("Bulk M.")};
    return texts;
}

int layerColumnWidthTwips(int column)
{
    if (column <= ColRowNumber || column >= LayerColumnCount)
        return 0;
    return column == ColLayer ? 1540 : 1100;
}

double LayerTable::number(int i, int c) const
{
    return suite::readNumber(cell(i, c));
}

int LayerTable::whole(int i, int c) const
{
    // A cell for which roundToInt32 gives no value reads as 0.
    return suite::roundToInt32(number(i, c)).value_or(0);
}

void LayerTable::clearColours()
{
    for (auto& r : rows)
        r.layerColour = CellColour{};
}

std::vector<LayerValues> layerValues(const LayerTable& table)
{
    std::vector<LayerValues> out;
    out.reserve(table.rows.size());
    for (int i = 1; i <= table.count(); ++i) {
        const LayerRow& r = table.row(i);
        auto n = [&](int c) { return suite::leadingNumber(r[c]); };
        LayerValues v;
        v.row = i;
        v.depth = n(ColDepth);
        v.layer = n(ColLayer);
        v.tp = n(ColTp);
        v.ts = n(ColTs);
        v.vp = n(ColVp);
        v.vs = n(ColVs);
        v.density = n(ColDensity);
        v.poisson = n(ColPoisson);
        v.shear = n(ColShear);
        v.young = n(ColYoung);
        v.bulk = n(ColBulk);
        out.push_back(v);
    }
    return out;
}

namespace layers {

namespace {

QString optionalSigned(const std::optional<double>& v)
{
    return v ? signedNumberText(*v) : QString();
}

QString optionalPlain(const std::optional<double>& v)
{
    return v ? plainNumberText(*v) : QString();
}

// Indexed directly by the 1-based table row number; an index outside the list reads 0.
double entry(const std::vector<Variant>& picks, int i)
{
    if (i < 0 || static_cast<size_t>(i) >= picks.size())
        return 0.0;
    return num(picks[static_cast<size_t>(i)]);
}

// Rebuild colours of a layer cell by row number; check colours by layer number.
CellColour rebuildColour(int i)
{
    if (i % 3 == 0)
        return CellColour::fromRgb(255, 255, 224);
    if (i % 2 == 0)
        return CellColour::fromRgb(255, 255, 255);
    return CellColour::buttonFace();
}

CellColour checkColour(int layer)
{
    if (layer % 3 == 0)
        return CellColour::fromRgb(255, 15, 14);
    if (layer % 2 == 0)
        return CellColour::fromRgb(255, 255, 255);
    return CellColour::buttonFace();
}

CellColour greyColour(int layer)
{
    if (layer % 3 == 0)
        return CellColour::fromRgb(128, 128, 128);
    if (layer % 2 == 0)
        return CellColour::fromRgb(192, 192, 192);
    return CellColour::fromRgb(224, 224, 224);
}

} // namespace

double intPart(double v)
{
    if (!std::isfinite(v))
        return v;
    // Adding 1e-12 times the magnitude (at least 1) lifts rounding error before flooring, so 100 *
    // 0.29, computed as 28.999999999999996, gives 29. Negatives still round down (-1.5 gives -2);
    // NaN and infinities pass through.
    return std::floor(v + std::max(std::abs(v), 1.0) * 1e-12);
}

double truncHundredths(double v)
{
    // Cuts toward minus infinity: -0.123 becomes -0.13.
    return intPart(100.0 * v) / 100.0;
}

// --- Rebuild ------------------------------------------------------------------

void rebuild(LayerTable& table, int n, const std::vector<std::optional<float>>& depths,
             const std::vector<Variant>& fbpP, const std::vector<Variant>& fbpS)
{
    n = std::max(n, 0);
    // Resizing drops rows past n or appends empty ones.
    table.rows.resize(static_cast<size_t>(n));
    table.clearColours();
    for (int i = 1; i <= n; ++i) {
        LayerRow& r = table.row(i);
        r[ColRowNumber] = plainNumberText(i);
        r.layerColour = rebuildColour(i);
        // Layer and density are filled only when empty, so entered values survive a rebuild, while
        // the times are always overwritten from the picks.
        if (r[ColLayer].isEmpty())
            r[ColLayer] = signedNumberText(i);
        if (r[ColDensity].isEmpty())
            r[ColDensity] = defaultDensityText();
        r[ColTp] = signedNumberText(entry(fbpP, i));
        r[ColTs] = signedNumberText(entry(fbpS, i));
        // Depths are 0-based (row i reads depths[i-1]), while picks are read at index i; a row
        // with no depth keeps its text.
        const size_t k = static_cast<size_t>(i - 1);
        if (k < depths.size() && depths[k])
            r[ColDepth] = plainNumberText(double(*depths[k]), suite::Precision::Single);
    }
}

// --- Edits --------------------------------------------------------------------

void propagateEdit(LayerTable& table, int row, int column)
{
    if (row < 1 || row > table.count())
        return;
    // Row 1 is always layer 1. An edit further down copies its whole value to every row below:
    // "3.6" typed in row 4 writes 4 into rows 4 to the last.
    if (column == ColLayer && row == 1) {
        table.cell(1, ColLayer) = plainNumberText(1);
    } else if (column == ColLayer) {
        const QString text = plainNumberText(table.whole(row, ColLayer));
        for (int i = row; i <= table.count(); ++i)
            table.cell(i, ColLayer) = text;
    } else if (column == ColDensity && row > 1) {
        const QString text = plainNumberText(table.number(row, ColDensity));
        for (int i = row; i <= table.count(); ++i)
            table.cell(i, ColDensity) = text;
    }
}

void resetLayers(LayerTable& table)
{
    for (int i = 1; i <= table.count(); ++i)
        table.cell(i, ColLayer) = plainNumberText(i);
}

void smoothPicks(LayerTable& table)
{
    const int n = table.count();
    // Row 1 keeps its times. Rows are rewritten in place, so a is the already smoothed value, and
    // the last row uses itself as the next value.
    for (int i = 2; i <= n; ++i) {
        for (int c : {int(ColTp), int(ColTs)}) {
            const double a = table.number(i - 1, c);
            const double b = table.number(i, c);
            const double cc = i < n ? table.number(i + 1, c) : b;
            double m = (a + b + cc) / 3.0;
            // The zero tests apply in order and the last true one wins: 10, 12, 17 give 13, while
            // 0, 12, 0 give (0 + 12) / 2 = 6.
            if (a == 0)
                m = (b + cc) / 2.0;
            if (b == 0)
                m = (a + cc) / 2.0;
            if (cc == 0)
                m = (a + b) / 2.0;
            table.cell(i, c) = signedNumberText(truncHundredths(m));
        }
    }
}

void correctDepths(LayerTable& table, double wellDistance,
                   const std::vector<std::optional<double>>& verticalDepths)
{
    for (int i = 1; i <= table.count(); ++i) {
        const size_t k = static_cast<size_t>(i - 1);
        if (k >= verticalDepths.size() || !verticalDepths[k])
            continue;
        const double z = *verticalDepths[k];
        // A well distance of 3 and a depth of 4 write 5.00.
        table.cell(i, ColDepth) = suite::twoDecimalText(std::sqrt(wellDistance * wellDistance + z * z));
    }
}

// --- Computation ---------------------------------------------------------------

QString layerCheckMessage(LayerCheck c)
{
    switch (c) {
    case LayerCheck::Decreasing: return QStringLiteral("Check your layer number  ");
    case LayerCheck::Jump: return QStringLiteral(" Check your layer number ");
    default: return QString();
    }
}

LayerCheck checkLayers(LayerTable& table)
{
    const int n = table.count();
    // On an early return, the rows visited so far keep their check colour and normalised text, and
    // the rest stay uncoloured.
    table.clearColours();
    bool grouped = false;
    for (int i = 1; i <= n - 1; ++i) {
        const int l1 = table.whole(i, ColLayer);
        if (l1 == 0)
            return LayerCheck::ZeroLayer;
        // Row 1 cannot hold layer 0 here, since that returned above, so it always sets grouped. A
        // table of two or more rows that passes is therefore Grouped, and only a one-row or empty
        // table is Single.
        if (l1 != i - 1)
            grouped = true;
        const int l2 = table.whole(i + 1, ColLayer);
        table.row(i + 1).layerColour = checkColour(l2);
        table.cell(i + 1, ColLayer) = plainNumberText(l2);
        // Layers 1, 1, 2, 4 stop with Jump, and 1, 2, 1 with Decreasing.
        if (l1 > l2)
            return LayerCheck::Decreasing;
        if (l2 > l1 + 1)
            return LayerCheck::Jump;
    }
    for (int i = 1; i <= n; ++i) {
        const int l = table.whole(i, ColLayer);
        table.row(i).layerColour = greyColour(l);
        table.cell(i, ColLayer) = plainNumberText(l);
    }
    return grouped ? LayerCheck::Grouped : LayerCheck::Single;
}

std::optional<double> fitVelocity(const LayerTable& table, int first, int last, int timeColumn,
                                  int* picked)
{
    double sz = 0, st = 0, szz = 0, szt = 0;
    int m = 0;
    // Least squares of time against depth over rows with a positive time; picked receives their
    // count.
    for (int i = first; i <= last; ++i) {
        const double t = table.number(i, timeColumn);
        if (!(t > 0))
            continue;
        const double z = table.number(i, ColDepth);
        sz += z;
        st += t;
        szz += z * z;
        szt += z * t;
        ++m;
    }
    if (picked)
        *picked = m;
    if (m == 0)
        return std::nullopt;
    // This is zero with a single pick or with all picks at one depth.
    const double denominator = szz - sz * sz / m;
    if (denominator == 0)
        return std::nullopt;
    const double b = (szt - sz * st / m) / denominator;
    const double a = st / m - b * sz / m;
    const double zFirst = table.number(first, ColDepth);
    const double zLast = table.number(last, ColDepth);
    const double tFirst = a + b * zFirst;
    const double tLast = a + b * zLast;
    const double dt = std::abs(tLast - tFirst);
    if (dt == 0)
        return std::nullopt;
    // Uses the fitted times at the first and last rows' depths, even when those rows are unpicked,
    // which amounts to 1000 / |slope|. Depths 10 and 20 with times 5 and 10 give 1000 * 10 / 5 =
    // 2000.
    const double v = intPart(1000.0 * std::abs(zLast - zFirst) / dt);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

void Regress_Velocities(LayerTable& table, int first, int last)
{
    first = std::max(first, 1);
    last = std::min(last, table.count());
    // When clamping leaves an empty range, nothing is written.
    if (first > last)
        return;
    int pickedP = 0;
    const auto vp = fitVelocity(table, first, last, ColTp, &pickedP);
    // A range without any P pick gets no S velocity either.
    const auto vs = pickedP > 0 ? fitVelocity(table, first, last, ColTs) : std::nullopt;
    const QString vpText = optionalPlain(vp);
    const QString vsText = optionalPlain(vs);
    for (int i = first; i <= last; ++i) {
        table.cell(i, ColVp) = vpText;
        table.cell(i, ColVs) = vsText;
    }
}

std::optional<double> Poisson_Ratio(std::optional<double> vp, std::optional<double> vs)
{
    if (!vp || !vs)
        return std::nullopt;
    // A missing velocity gives no ratio, and a velocity of 0 gives 0.
    if (*vp == 0 || *vs == 0)
        return 0.0;
    const double a = *vp / 1000.0;
    const double b = *vs / 1000.0;
    const double denominator = 2.0 * (a * a - b * b);
    if (denominator == 0)
        return std::nullopt;
    // vp 2000 and vs 1000 give (4 - 2) / (2 * 3) = 0.333, cut to 0.33; equal velocities give no
    // ratio.
    const double nu = (a * a - 2.0 * b * b) / denominator;
    if (!std::isfinite(nu))
        return std::nullopt;
    return truncHundredths(nu);
}

Moduli computeModuli(std::optional<double> vp, std::optional<double> vs, double density)
{
    Moduli m;
    m.poisson = Poisson_Ratio(vp, vs);
    if (vs) {
        // Shear needs only Vs: a density of 2 with vs 1000 gives 2000.
        const double mu = intPart(density * *vs * *vs / 1000.0);
        if (std::isfinite(mu))
            m.shear = mu;
    }
    if (m.shear && m.poisson) {
        // Shear 2000 with ratio 0.33 gives 5320, then 5320 / (3 * 0.34) cut to 5215.68; a ratio of
        // 0.5 leaves bulk empty.
        m.young = intPart(2.0 * *m.shear * (1.0 + *m.poisson));
        const double denominator = 1.0 - 2.0 * *m.poisson;
        if (denominator != 0) {
            const double k = (1.0 / 3.0) * *m.young / denominator;
            if (std::isfinite(k))
                m.bulk = truncHundredths(k);
        }
    }
    return m;
}

void writeModuli(LayerRow& row, const Moduli& m)
{
    row[ColPoisson] = optionalSigned(m.poisson);
    row[ColShear] = optionalSigned(m.shear);
    row[ColYoung] = optionalSigned(m.young);
    row[ColBulk] = optionalSigned(m.bulk);
}

std::vector<std::pair<int, int>> fitRanges(const LayerTable& table)
{
    std::vector<std::pair<int, int>> ranges;
    const int n = table.count();
    if (n < 1)
        return ranges;
    // When the last row is layer 1, the whole table forms one range.
    if (table.whole(n, ColLayer) == 1) {
        ranges.emplace_back(1, n);
        return ranges;
    }
    int first = 1;
    for (int i = 1; i <= n - 1; ++i) {
        // A range closes at each layer change and at the second-to-last row, reaching one row past
        // it. The next range starts at row i, so neighbours share rows: layers 1, 1, 2, 2, 3 give
        // (1, 3) and (2, 5). A one-row table not on layer 1 gives no range.
        if (i == n - 1 || table.whole(i, ColLayer) != table.whole(i + 1, ColLayer)) {
            ranges.emplace_back(first, i + 1);
            first = i;
        }
    }
    return ranges;
}

void Calcul_Grid2_XLayer(LayerTable& table)
{
    // Ranges are fitted in order, so a row shared by two ranges keeps the later range's
    // velocities.
    for (const auto& [first, last] : fitRanges(table))
        Regress_Velocities(table, first, last);
    for (int i = 1; i <= table.count(); ++i) {
        LayerRow& r = table.row(i);
        // The moduli read the velocity texts just written, so empty text gives empty moduli.
        const auto vp = suite::leadingNumber(r[ColVp]);
        const auto vs = suite::leadingNumber(r[ColVs]);
        writeModuli(r, computeModuli(vp, vs, table.number(i, ColDensity)));
    }
}

void Calcul_Grid2_OneLayer(LayerTable& table, double wellDistance)
{
    if (table.count() < 1)
        return;
    LayerRow& r = table.row(1);
    const double tpMs = table.number(1, ColTp);
    const double tsMs = table.number(1, ColTs);
    std::optional<double> vp, vs;
    // Vs is computed only when Tp is non-zero. A well distance of 30 and a depth of 40 give 50,
    // and tp 25 ms then gives 2000.
    if (tpMs != 0) {
        const double z = table.number(1, ColDepth);
        const double distance = std::sqrt(wellDistance * wellDistance + z * z);
        const double tp = tpMs / 1000.0;
        const double ts = tsMs / 1000.0;
        if (tp > 0)
            vp = distance / tp;
        if (ts > 0)
            vs = distance / ts;
    }
    r[ColVp] = vp ? plainNumberText(intPart(*vp)) : QString();
    r[ColVs] = vs ? plainNumberText(intPart(*vs)) : QString();
    if (vp && vs && *vp > 0 && *vs > 0)
        writeModuli(r, computeModuli(vp, vs, table.number(1, ColDensity)));
    else
        writeModuli(r, Moduli{});
}

LayerCheck Calcul_Grid2(LayerTable& table, double wellDistance)
{
    const LayerCheck check = checkLayers(table);
    // ZeroLayer, Decreasing and Jump leave velocities and moduli as they were; layerCheckMessage
    // has texts for the last two.
    if (check == LayerCheck::Grouped)
        Calcul_Grid2_XLayer(table);
    else if (check == LayerCheck::Single)
        Calcul_Grid2_OneLayer(table, wellDistance);
    return check;
}

} // namespace layers
} // namespace tlx
