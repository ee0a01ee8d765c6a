#pragma once
// Reading and writing SEG-2 films.
//
// Reading takes the file descriptor (identifier 0x3A55, trace pointers, string
// terminator), the free-format strings of the file and of trace 1, and each
// trace's descriptor (identifier 0x4422, block size) and data block, all
// little-endian and bounds-checked. Trace 1's descriptor gives the data block
// size, sample count and format of every trace. A save copies the loaded file
// and rewrites the data blocks in place, through a temporary file.

#include "voltrin/film/PickingState.h"

#include <QByteArray>
#include <QString>

namespace voltrin {

struct LoadResult {
    bool ok = false;       // false: no film (a message says why)
    Seg2Film film;         // the new film when ok; its Info as far as it was read otherwise
    FilmMessages messages; // in the order they arise
};

// Reads a film from the bytes of a SEG-2 file. `previousInterval` is the
// sample interval kept when the film gives no usable SAMPLE_INTERVAL.
// Display samples are not computed here (NormaliseFilm).
LoadResult readSeg2Film(const QByteArray& bytes, double previousInterval);

// Reads the file at path (an input/output error is reported with its text).
LoadResult LoadSeg2Film(const QString& path, double previousInterval);

// The value of the last informations line holding `keyword`, read from the
// character at `from` (1-based) as a leading number; nullopt when no line holds
// the keyword or the last one holds no number there.
struct KeywordValue {
    bool found = false;        // some line holds the keyword
    bool readable = false;     // the last such line gives a number
    double value = 0;
};
KeywordValue keywordValue(const QStringList& info, const QString& keyword, int from);

enum class SaveOutcome { NothingToSave, Saved, Failed };
struct SaveResult {
    SaveOutcome outcome = SaveOutcome::NothingToSave;
    FilmMessages messages;
};

// Writes the edited film to `target` (the loaded file itself or another one).
// Nothing is written while the film is unchanged. The loaded file is read
// again and must still have the pointers and block sizes it had at loading;
// the edits are carried into the raw blocks (ApplyTraceEdits), the blocks
// written at their places in a copy of that file, and the copy replaces the
// target. A read-only film stays read-only (and a copy of it is made
// read-only); another read-only target is refused.
SaveResult SaveSeg2Film(Seg2Film& film, const QString& filmPath, const QString& target);

// The same-file test of a save: both paths name one existing file.
bool sameFile(const QString& a, const QString& b);

} // namespace voltrin
