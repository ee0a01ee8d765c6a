#pragma once
// Files joined end to end, byte for byte: the SU appending window (its inputs
// deleted afterwards on request) and the trace-range window's addition list.
// The output is written to a temporary file beside it and replaces it only
// when every input was copied whole.

#include "conversion/sutools/ToolChecks.h"

#include <QString>
#include <QStringList>

namespace sutools {

struct JoinResult {
    bool ok = false;
    QString error;
    qint64 outputBytes = 0;
    QStringList deleted;     // inputs removed after the join
    QStringList notDeleted;  // inputs that could not be removed (named in `error` when any)
};

// Joins `inputs` in order into `output`. Refused, with nothing touched, when
// the list is empty, an input is missing or the output names an input. With
// `deleteInputs` the inputs are removed only after the output is in place and
// its length is the sum of theirs. `progress` gets the input number (1-based).
JoinResult joinFiles(const QStringList& inputs, const QString& output, bool deleteInputs,
                     const Progress& progress = {});

// The addition list "folder name1 name2 ..." (pieces separated by single
// blanks, at most 20 taken): the folder and the names, as the trace-range
// window keeps them.
struct AdditionList {
    QStringList names;   // piece 1 .. 20 (the folder first), empty pieces kept
    QStringList paths;   // folder/name for each name up to the first empty one
};
AdditionList splitAdditionList(const QString& list);

} // namespace sutools
