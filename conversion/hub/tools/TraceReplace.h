#pragma once
// Trace replacement: the ns samples of one trace of a source SU file are
// written over the samples of one trace of a target SU file, in place; the
// target trace keeps its header and every other byte stays as it was.

#include "conversion/hub/GlobalState.h"

#include <QString>

namespace conv::replace {

enum class Outcome {
    Replaced,
    SamplingDiffers,   // dt or ns of the two files differ: nothing written
    Refused,           // `error` says why (names the file): nothing written
};

struct Result {
    Outcome outcome = Outcome::Refused;
    QString error;
};

// Replaces the samples of trace `targetTrace` of `target` by those of trace
// `sourceTrace` of `source` (1-based). The target must pass the SU
// plausibility check; a trace number below 1 or past the whole traces of its
// file is refused, naming the file and its trace count. The two may be the
// same file. Sets SU_ns and SU_dt (the target's), Trace_Float (the samples)
// and SU_Trace_Pos (the target trace) in `g`.
Result replaceTrace(Global_State& g, const QString& target, qint32 targetTrace, const QString& source,
                    qint32 sourceTrace);

} // namespace conv::replace
