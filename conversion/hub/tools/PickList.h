#pragma once
// Record pick lists: the first-break picks of an SU file as text, one list per
// field record (x.SU -> x1.FBP, x2.FBP ...), one line per trace: the channel
// index in one print zone, then the pick in seconds ("###0.0000") or
// milliseconds ("###0.0"). A negative word is listed as 0. CR LF line ends.

#include "conversion/hub/GlobalState.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace conv {
class Hub;
}

namespace conv::picklist {

// The list of record n: the SU path less its last 3 characters, then n and ".FBP".
QString listPath(const QString& suPath, qint64 record);

// The pick of a first-break word: word / 10000 as "###0.0000" in seconds,
// word / 10 as "###0.0" in milliseconds; a negative word as 0.
QString pickText(qint16 word, bool seconds);
// One line (CR LF included): " 1" + 12 blanks + "0.1234".
QString listLine(qint64 channel, qint16 word, bool seconds);

// The shared dialog as the pick lists and the Rayfract table open it ("SU
// File selection"); the chosen path, empty when cancelled.
QString choosePickedFile(Hub& hub);

struct Result {
    bool ok = false;
    QString error;        // names the file and the trace
    QStringList lists;    // written, in order
};

// Called with the record number as each list is started.
using Progress = std::function<void(qint64 record)>;

// Reads the first-break words of traces 1 .. `traces` of `suPath` (headers
// only; a trace that cannot be read stops everything before a list is
// written), then writes one list per run of `channels` traces (all traces in
// list 1 when `channels` is 0); no list after the last record. Each list is
// written beside its name and replaces it when complete. Sets SU_Trace_Pos.
Result writeLists(Global_State& g, const QString& suPath, qint64 traces, qint16 channels, bool seconds,
                  const Progress& progress = {});

} // namespace conv::picklist
