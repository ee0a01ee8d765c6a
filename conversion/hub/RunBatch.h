#pragma once
// Module batches of the conversion utility: the shared runner Run_Batch, the
// module folder (Find_SU_Folder) and the Bison-2 front end's convert.sh.
//
// Batch files are POSIX sh scripts written with suite::BatchScript (every path
// one quoted word) and run awaited on the Hub's runner, with the program
// folder and its "bin" subfolder first on PATH.

#include "common/BatchRunner.h"

#include <QString>

namespace conv {

class Hub;

// The text Run_Batch runs, made from a batch text:
// - line ends become LF;
// - module names are lower-cased: the last path part ('/' or '\') of each
//   line's first word and of each word after '|', when that word is not quoted;
//   folders, keys, values and quoted words keep their case;
// - outside quoted words ('...', "...") and comments, in this order, each on
//   the whole text with Replace_All: "  " -> " ", "> " -> ">", "< " -> "<",
//   "= " -> " =", "\ " -> "\", " \" -> "\" (the last two act on backslashes
//   only, never on '/').
// "P/BIN/SUWIND < In.su > Out.su key= tracf" -> "P/BIN/suwind <In.su >Out.su key =tracf".
QString normalizeBatchText(const QString& text);

// Runs a batch file written just before: its text, normalised, is written as
// "batch.sh" in the program folder, shown in the workspace (the Info tab; with
// showMode 1 the tab comes forward) and run there, awaited, on the Hub's
// runner, with `parameters` (blank-separated words) as the script's arguments.
// The given file keeps its bytes. Refused with a message while another batch
// runs; stops with a message when the file cannot be read or batch.sh cannot
// be written; a failed start ("Unable to shell application:" + batch.sh) or a
// failed run (the script and its error tail) is reported in a message box. The
// mouse pointer is the arrow afterwards. Returns the run's result.
// showMode: 0 hidden, 1 normal, 2 minimised (only 1 shows the batch text at once).
suite::BatchResult Run_Batch(Hub& hub, const QString& batchFile, const QString& parameters,
                             int showMode);

// Sets SU_Folder: key Directory1 of section CORVANE of "Corvane32.INI" (in the
// settings folder; default "C:\corvane\", at most 89 characters, '\' read as
// '/'), when a module "segyread" (any letter case, with or without ".exe") is
// in it, written directly after that value; else the program folder + "/".
// Reads only; shows nothing.
void Find_SU_Folder(Hub& hub);

// The Bison-2 front end's batch: "convert.sh" in the program folder holding
// one line `<SU_Folder>quellmar [swap] <record >output`, run awaited on the
// Hub's runner. Failures are reported by the caller from the result.
suite::BatchResult Run_Quellmar(Hub& hub, const QString& record, const QString& output, bool swap);

} // namespace conv
