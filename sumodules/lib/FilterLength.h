// The transform length of sufilter: the cheapest length of a prime-factor transform
// between ns and 2 ns, as Seismic Unix chooses it. Every trace is padded with zeros
// to that length, so it decides how the filter's ringing wraps around a trace.
#pragma once

#include <cstddef>

namespace sumod {

// The length for traces of ns samples (1 to 65535).
std::size_t filterTransformLength(std::size_t ns);

// Transforms of this length or longer are refused (ns 65521 and above reach it).
inline constexpr std::size_t kFilterLengthLimit = 65535;

}  // namespace sumod
