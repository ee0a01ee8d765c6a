#pragma once
// The conversion utility's shared module `global`: the file helpers every
// window of the program uses, bound to the program's titles and prompts, and
// the SU file probes and byte helpers.
//
// Helpers that need no state are the suite's own (common/FileHelpers.h):
// Replace_All, Find_Associated_Program, Append_Files, Swap_Bytes16.

#include "common/FileHelpers.h"
#include "conversion/hub/Hub.h"

#include <QString>

#include <optional>

namespace conv {

using suite::Append_Files;
using suite::Find_Associated_Program;
using suite::Replace_All;
using suite::Swap_Bytes16;

// 1 when a file matches `path`, else 0: wildcards count when any file of the
// folder matches (letter case ignored), folders and hidden files are absent,
// an empty path gives 0. For a caller that only asks whether something is
// there; before opening, deleting or overwriting use suite::FileExists(path)
// (the literal test).
inline int FileExists(const QString& path)
{
    return suite::FileExists(path, suite::FileMatch::Pattern);
}

// Keeps a typed key when its upper-case form is among the allowed characters
// (or it is backspace, 8, and `backspace` is true); otherwise beeps and gives 0.
int Key_Filter(Hub& hub, int key, const QString& allowed, bool backspace);

// The folder of an existing file, ending with '/' (see suite::Check_Folder_Name),
// with the blank warning under the program's title.
void Check_Folder_Name(Hub& hub, const QString& path, QString& folder);

// --- SU file probes: header words of the first traces only ------------------
// Each opens and closes only its own file and returns whether it read it.

// SU_ns (sign-extended ns of the first trace) and SU_dt; then an SU_ns of 0
// becomes 1024 and an SU_dt of 0 becomes 1. A file that cannot be read gives
// SU_ns = 1024 and leaves SU_dt (1 when it was 0).
bool Read_SU_Sampling(Hub& hub, const QString& path);

// SU_ns, SU_dt, SU_ntr (file length / trace length, rounded) and Nb_Channels
// (through Check_Record_Channels); then an SU_dt of 0 becomes 1000. False, with
// the fields it had not reached unchanged, when the file cannot be read.
bool Read_SU_Geometry(Hub& hub, const QString& path);

// How the traces are grouped into field records. Sets SU_ns, SU_Trace_Pos and
// the outputs: traceCount (file length / trace length, rounded), channels
// (the highest tracf of the leading run of increasing channel numbers in the
// first 150 traces; 0 when the fifth trace repeats the first's tracf or fewer
// than 3 were found; 100 when the path holds "sort" or "nmo") and stacked (2
// when an nhs of 2 or more is among the first traces, then channels 0).
// Warns once when fldr of the first trace is 0. A file that cannot be read
// is named in a message; traceCount is left, channels and stacked are 0.
bool Check_Record_Channels(Hub& hub, const QString& path, qint32& traceCount, qint16& channels,
                           qint16& stacked);

// The number after `key` in a text header (radar header files): `header` is
// upper-cased in place, the key found in upper case; from behind the key up to
// 60 characters from the key's start, digits and points are gathered (a '-'
// directly before the first digit or point is kept as the sign; other
// characters are passed over) until a line end (CR or LF) or the end of the
// text. No key: a beep and no value; no line end within reach: no value.
std::optional<double> Read_Key_Value(Hub& hub, QString& header, const QString& key);

} // namespace conv
