#pragma once
// Channel reversal within shots ("Reverse channels"): in every shot of a range
// the samples of a range of geophones are mirrored (the first trace of the
// range takes the samples of the last, and so on); the trace headers stay
// where they are. Shot s is the s-th run of `channels` consecutive traces,
// geophone g of shot s the trace (s - 1) x channels + g.

#include "conversion/sutools/ToolChecks.h"

#include <QString>

#include <optional>

namespace sutools {

// What the reading shows: sampling, trace count, channels per shot (the scan
// of tracf: the highest value before one falls below it; 0 when the fifth
// trace repeats the first's) and the number of shots.
struct ShotLayout {
    int ns = 0;
    int dt = 0;
    qint64 traces = 0;
    qint64 channels = 0;
    qint64 shots = 0;   // traces / channels, rounded (0 without channels)
};
std::optional<ShotLayout> readShotLayout(const QString& path, QString* error = nullptr);

struct ReversalRange {
    qint64 channels = 0;
    qint64 firstGeophone = 0;
    qint64 lastGeophone = 0;
    qint64 firstShot = 0;
    qint64 lastShot = 0;
};

// The first missing value's message, in the window's order ("Channel number
// missing", "First trace number missing", "Last trace number missing",
// "1st shot number missing", "Last shot number missing"); empty when none.
QString missingReversalValue(const ReversalRange& range);

struct ReversalResult {
    bool ok = false;
    QString error;
    int ns = 0;
    int dt = 0;
};

// The reversal, through a temporary file that replaces the file at the end.
// Refused, the file unchanged, when it is no plausible SU file of whole traces
// or a shot or geophone of the range lies beyond it. A first geophone above
// the last changes nothing in a shot; a first shot above the last, nothing.
ReversalResult reverseChannels(const QString& path, const ReversalRange& range, const Progress& progress = {});

} // namespace sutools
