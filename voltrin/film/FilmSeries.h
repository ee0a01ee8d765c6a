#pragma once
// Numbered film series: the film number is the run of digits that stands just
// before the first '.' of the film's file name (the folder part of the path
// is never read, so "run2.old/shot007.dat" is film 7 of "shot###.dat").

#include "voltrin/film/PickingState.h"

#include <QString>

namespace voltrin {

struct FilmNumber {
    int start = 0;       // 1-based position of the first digit in the path (0: none)
    int digits = 0;
    qint64 number = 0;   // 0: no usable number
    QString text;        // the digits as they stand in the path
};

FilmNumber filmNumber(const QString& path);

// The path of film n: the number's digit positions replaced by n written
// right-aligned in a field of that many digits with leading zeros; a number
// longer than the field keeps only its first digits. Empty when the path has
// no number.
QString filmStepPath(const QString& path, const FilmNumber& number, qint64 n);

// The number a path made by filmStepPath carries (its digits read back).
FilmNumber steppedNumber(const FilmNumber& number, qint64 n);

// Carries the kill selection to the next (or previous) film of a series,
// shifted by one trace: selection j takes j + 1 (next) or j - 1 (previous).
void shiftSelection(PickingState& st, bool next);

} // namespace voltrin
