#pragma once
// Subtraction and addition of two SU files of the same length, sample by
// sample, on the layout of file 1: the output keeps the trace headers of
// file 1, and sample j of a trace becomes s1 a - s2 b (subtraction) or
// s1 a + s2 b (addition), s1 and s2 being -1 for an inverted file, else +1,
// computed in double precision and stored as 32-bit floats.

#include "conversion/sutools/ToolChecks.h"

#include <QString>

#include <optional>

namespace sutools {

enum class Combine { Subtract, Add };

struct CombineRequest {
    QString file1;
    QString file2;
    QString output;
    Combine operation = Combine::Subtract;
    bool invert1 = false;
    bool invert2 = false;
};

// The refusals before the overwrite question, with the window's texts:
// "Input file 1 does not exists", "Input file 2 does not exists",
// "File1 must have the same size as File2", an output naming an input, a
// file 1 that is no plausible SU file. std::nullopt when the run may go on.
std::optional<QString> refuseCombine(const CombineRequest& request);

struct CombineResult {
    bool ok = false;
    QString error;
    int ns = 0;
    qint64 traces = 0;
    qint64 lastTraceOffset = 0;   // byte offset of the last trace's first sample
};

// The run (after refuseCombine): whole traces combined; bytes of file 1 past
// its last whole trace are copied as they are. The output is written beside
// its place and replaces it at the end.
CombineResult combineFiles(const CombineRequest& request, const Progress& progress = {});

} // namespace sutools
