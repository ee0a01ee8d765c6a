// The 8-point interpolator of suresamp: a table of 513 rows of 8 coefficients, row j
// for the point j/512 of the way from input sample 3 to input sample 4 of the 8, each
// the least-squares best approximation, up to kInterpolationBand of Nyquist, of the
// ideal (sinc) interpolator; and the single-precision arithmetic that picks, for a
// time, the first of the 8 samples and the row.
#pragma once

#include <array>
#include <cstdint>

namespace sumod {

inline constexpr int kInterpolationTaps = 8;
inline constexpr int kInterpolationSteps = 512;  // rows 0 .. 512
// 0.066 + 0.265 ln 8: the band, as a fraction of Nyquist, that an 8-point
// interpolator fits best (about 0.617).
extern const double kInterpolationBand;

using InterpolationRow = std::array<float, kInterpolationTaps>;

// Row j (0 .. 512). Rows 0 and 512 pick sample 3 and sample 4 alone; row j between
// solves, in double precision, the symmetric Toeplitz system A s = c with
// A[m][n] = sinc(band (m - n)) and c[m] = sinc(band (3 - m + j/512)),
// sinc(x) = sin(pi x) / (pi x), and keeps s as floats. The rows lie one after the
// other: &interpolationRow(0) + j is row j.
const InterpolationRow& interpolationRow(int j);

// Where the input samples lie: sample n at time t0 + n dt.
class InterpolationGrid {
public:
    InterpolationGrid(float t0, float dt);
    struct Point {
        std::int64_t first;  // index of the first of the 8 input samples
        int row;             // table row
        bool far;            // so far outside the input that no sample counts
    };
    // The 8 samples and the row for time x, in single precision as written:
    // u = (8 - t0/dt) + x/dt (with 1/dt and t0/dt as products by the reciprocal),
    // i = (int)u, first = i - 11, f = u - i, row = f >= 0 ? (int)(512 f + 0.5)
    // : (int)(512 (f + 1) - 0.5).
    Point at(float x) const;

private:
    float s_, b_;
};

// Solves the symmetric Toeplitz system whose matrix has first row r (n values) for
// the right-hand side c, into x, by Levinson's recursion. Returns false when a
// leading submatrix is singular.
bool solveSymmetricToeplitz(const double* r, const double* c, double* x, int n);

}  // namespace sumod
