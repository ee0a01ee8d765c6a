#pragma once
// Samples and coordinates as every painter of the suite takes them.
//
// SEG-D files and files from other sources can carry NaN or infinite samples,
// and a gain typed as "1e999" reads as infinity. A painter treats such a
// sample as 0, takes such a gain as 0 (what a text without a number reads as),
// and never converts a non-finite value to an integer (suite::pixelCoordinate
// of ScanlineRaster.h takes NaN as 0):
//
//   const float* s = suite::finiteSamples(samples, ns, scratch_);   // before the scale pass
//   const double g = suite::finiteOrZero(view.gain);
//   const double a = suite::finiteOrZero(s[k] * g * scale);          // an overflowing scale

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace suite {

// False for NaN and for both infinities.
inline bool isFiniteSample(float v) { return std::fabs(v) <= std::numeric_limits<float>::max(); }

inline float finiteOrZero(float v) { return isFiniteSample(v) ? v : 0.0f; }
inline double finiteOrZero(double v) { return std::fabs(v) <= std::numeric_limits<double>::max() ? v : 0.0; }

// Replaces every non-finite sample of s[0..n) by 0, in place.
inline void zeroNonFinite(float* s, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        s[i] = finiteOrZero(s[i]);
}

// The samples s[0..n) with every non-finite one as 0: s itself when all are
// finite (the usual case costs one pass), else a copy in `scratch`.
inline const float* finiteSamples(const float* s, std::size_t n, std::vector<float>& scratch)
{
    std::size_t i = 0;
    while (i < n && isFiniteSample(s[i]))
        ++i;
    if (i == n)
        return s;
    scratch.assign(s, s + n);
    zeroNonFinite(scratch.data() + i, n - i);
    return scratch.data();
}

} // namespace suite
