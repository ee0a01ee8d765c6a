/*
 * Builds, on first use, a table of 513 rows of 8 float coefficients, and maps a time to the first
 * of the 8 input samples and a table row. Each row between the first and last solves a symmetric
 * Toeplitz system of sinc values by Levinson's recursion. The table sits in a function-local
 * static, so it is built once.
 */
#include "sumodules/lib/Interpolation.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace sumod {

const double kInterpolationBand = 0.066 + 0.265 * std::log(8.0);

namespace {

// Returns the limit 1 at zero, where sin(px)/px would be 0/0.
double sinc(double x) {
    if (x == 0) return 1;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

class Table {
public:
    Table() {
        rows_[0] = {0, 0, 0, 1, 0, 0, 0, 0};
        rows_[kInterpolationSteps] = {0, 0, 0, 0, 1, 0, 0, 0};
        double r[kInterpolationTaps], c[kInterpolationTaps], s[kInterpolationTaps];
        // r is the first row of A: A[m][n] depends only on m - n and sinc is even, so this one row
        // fixes the whole matrix.
        for (int m = 0; m < kInterpolationTaps; ++m) r[m] = sinc(kInterpolationBand * m);
        for (int j = 1; j < kInterpolationSteps; ++j) {
            const float d = static_cast<float>(j) / static_cast<float>(kInterpolationSteps);
            for (int m = 0; m < kInterpolationTaps; ++m)
                c[m] = sinc(kInterpolationBand * (3.0 - m + d));
            solveSymmetricToeplitz(r, c, s, kInterpolationTaps);  // positive definite
            for (int m = 0; m < kInterpolationTaps; ++m) rows_[j][m] = static_cast<float>(s[m]);
        }
    }
    // There is no bounds check, so j must lie in 0 .. 512.
    const InterpolationRow& row(int j) const { return rows_[j]; }

private:
    std::array<InterpolationRow, kInterpolationSteps + 1> rows_{};
};

}  // namespace

bool solveSymmetricToeplitz(const double* r, const double* c, double* x, int n) {
    if (n < 1 || r[0] == 0) return false;
    // f solves T_k f = e_1; its reverse solves T_k b = e_k (T is symmetric).
    std::vector<double> f(static_cast<std::size_t>(n)), g(static_cast<std::size_t>(n));
    f[0] = 1 / r[0];
    x[0] = c[0] / r[0];
    for (int k = 1; k < n; ++k) {
        // T_{k+1} [f; 0] = [1, 0 ... 0, e]^T and T_{k+1} [0; b] = [e, 0 ... 0, 1]^T.
        double e = 0;
        for (int i = 0; i < k; ++i) e += r[k - i] * f[static_cast<std::size_t>(i)];
        // With g = (f - e b)/d, T_{k+1} g = [1 - e*e, 0 ... 0, e - e]/d = e_1, so d must be 1 -
        // e*e; a zero d means T_{k+1} is singular.
        const double d = 1 - e * e;
        if (d == 0) return false;
        for (int i = 0; i <= k; ++i) {
            const double fi = i < k ? f[static_cast<std::size_t>(i)] : 0;
            const double bi = i > 0 ? f[static_cast<std::size_t>(k - i)] : 0;
            g[static_cast<std::size_t>(i)] = (fi - e * bi) / d;
        }
        f.swap(g);
        // T_{k+1} [x; 0] = [c_0 ... c_{k-1}, ex]^T: add the missing part along b.
        double ex = 0;
        for (int i = 0; i < k; ++i) ex += r[k - i] * x[i];
        x[k] = 0;
        const double q = c[k] - ex;
        // After the swap, f reversed solves T_{k+1} b = e_{k+1}, so adding (c_k - ex) b corrects
        // only the last entry.
        for (int i = 0; i <= k; ++i) x[i] += q * f[static_cast<std::size_t>(k - i)];
    }
    return true;
}

const InterpolationRow& interpolationRow(int j) {
    static const Table table;
    return table.row(j);
}

InterpolationGrid::InterpolationGrid(float t0, float dt) : s_(1.0f / dt), b_(8.0f - t0 * s_) {}

InterpolationGrid::Point InterpolationGrid::at(float x) const {
    const float u = b_ + x * s_;
    // Beyond this the 8 samples lie far outside any trace (ns is at most 65535).
    if (!(u > -1e9f && u < 1e9f)) return {0, 0, true};
    const int i = static_cast<int>(u);
    const float f = u - static_cast<float>(i);
    const int row = f >= 0 ? static_cast<int>(f * 512.0f + 0.5f)
                           : static_cast<int>((f + 1.0f) * 512.0f - 0.5f);
    // For example, x = t0 + 2.5 dt gives u = 10.5, i = 10, first = -1, f = 0.5 and row 256, so
    // input samples 2 and 3 are the middle pair.
    return {static_cast<std::int64_t>(i) - 11, row, false};
}

}  // namespace sumod
