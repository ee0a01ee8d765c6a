#pragma once
// Sample values of a film's raw blocks, the display samples made from them,
// and edits carried back into the raw blocks.

#include "voltrin/film/PickingState.h"

#include <vector>

namespace voltrin {

// The sample values of one trace (1-based) as the data format gives them:
// code 1 int16, 2 int32, 3 20-bit packed (mantissa / 2^exponent, whole groups
// only; the samples of an incomplete last group read 0), 4 float32, 5 float64;
// another code gives all 0. Values that are not finite read 0 and are counted
// in *nonFinite.
std::vector<double> traceValues(const Seg2Film& film, int trace, int* nonFinite = nullptr);

// Whether the film's data format code is one this program decodes (1..5).
bool knownFormat(int code);

// Recomputes every display sample from the raw samples: the largest magnitude
// of each trace (eachTrace) or of the whole film becomes 10000, values are
// rounded half to even. With fromLoad false the edit tools' zeros are first
// carried into the raw blocks of every trace. Returns the count of samples
// that are not finite numbers (they show 0).
int NormaliseFilm(Seg2Film& film, bool fromLoad, bool eachTrace);

// Writes 0 into every raw sample of one trace that an edit tool set to 0
// (code 3: in whole groups only, mantissa and its exponent nibble).
void ApplyTraceEdits(Seg2Film& film, int trace);

// Marks one display sample as zeroed by an edit tool (and sets it to 0).
void zeroDisplaySample(Seg2Film& film, int trace, int sample);

} // namespace voltrin
