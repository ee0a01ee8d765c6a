#pragma once
// The pick file (".fbp"): one line per trace of the film, trace 1 first, each
// the trace's pick minus the film's delay as "0.0" text, CR LF line ends.
// Reading takes the first number of each line (blank lines are skipped) and
// adds the delay.

#include "voltrin/film/PickingState.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace voltrin {

// The path with its extension changed to ".fbp" (added when it has none).
QString fbpPath(const QString& filmPath);

// The lines of the pick file of the state's film.
QStringList pickFileLines(const PickingState& st);

struct PickFileRead {
    bool ok = false;
    std::vector<float> picks;   // [0] = trace 1; TraceCount values when ok
    FilmMessages messages;      // an error (nothing read) or a warning (file too short)
};

// Reads the picks of `traceCount` traces from the text of a pick file.
PickFileRead parsePickFile(const QString& text, int traceCount, float delay,
                           const QString& fileName = QString());

// Writes the pick file; false with a message on an input/output error.
bool SaveFbpFile(const QString& path, const PickingState& st, FilmMessages& messages);
// Reads a pick file into Pick of traces 1..TraceCount; on an error the picks
// stay as they were.
bool LoadFbpFile(const QString& path, PickingState& st, FilmMessages& messages);

} // namespace voltrin
