#pragma once
// The arithmetic of the record screens' mouse tools, without widgets: the
// zoom box, the spectral-analysis window, the cursor read-out, the apparent
// velocity of a drawn line and the time window dragged on a time scale.
//
// Positions are screen units: x runs 400 units per trace band (trace k spans
// 400k .. 400k + 400), y is in samples.

#include <QString>
#include <QStringList>

#include <optional>

namespace tlx {

// Width of one shown trace band: traceWidth / |last - first + 1|; nullopt when
// it cannot be formed (no window drawn yet).
std::optional<double> shownTraceBand(std::optional<double> traceWidth, qint64 firstShown, qint64 lastShown);

struct ZoomWindow {
    bool oneTrace = false;      // the box holds less than two traces: no zoom
    qint64 firstTrace = 0;
    qint64 lastTrace = 0;
    qint32 firstSample = 0;
    qint32 lastSample = 0;
};

// The window of a zoom box from (x1, y1) to (x2, y2), dragged either way.
// Traces: the box begins at the trace in whose left half it begins (the next
// one from a right half) and ends at the trace in whose right half it ends
// (the one before from a left half), kept inside the shown traces. Samples:
// rounded halves to even, ordered, 0 .. nsLong.
ZoomWindow zoomWindow(double x1, double y1, double x2, double y2, double band,
                      qint64 firstShown, qint64 lastShown, qint64 nsLong);

struct SpectralWindow {
    qint64 firstTrace = 0;      // traces under the box (whole part of x / band)
    qint64 lastTrace = 0;
    bool cut = false;           // more than 75 traces: cut to first + 70
    qint64 firstSample = 0;     // rounded halves to even, ordered
    qint64 lastSample = 0;
};

SpectralWindow spectralWindow(double x1, double y1, double x2, double y2, double band);

// Arguments of the spectral-analysis program: "f=<file>", "ftr=..", "ltr=..",
// "fpt=..", "lpt=..", each one argument (a file name with blanks stays whole).
QStringList spectralArguments(const QString& file, qint64 ftr, qint64 ltr, qint64 fpt, qint64 lpt);

// " First Trace=11 Last Trace=24 Start Time= 30ms End Time= 160ms".
QString spectralInfoText(qint64 ftr, qint64 ltr, qint64 fpt, qint64 lpt, int dtMicro);

// The read-out under the pointer: " 203.1 ms Depth: 27.5". nullopt when the
// trace band cannot be formed.
std::optional<QString> readoutText(double x, double y, std::optional<double> band, double startDepth,
                                   double spacing, int dtMicro);

// Apparent velocity of a line from (x1, y1) to (x, y): (n x spacing) / time,
// n = whole trace bands spanned + 1, time = dt x |y - y1| in seconds; whole
// part. 0 when the time is 0 or the band cannot be formed.
double lineVelocity(double x1, double y1, double x, double y, std::optional<double> band, double spacing,
                    int dtMicro);

// The velocity box text: " 375" followed by the unit.
QString velocityText(double velocity, const QString& unit);

struct SampleWindow {
    qint32 first = 0;
    qint32 last = 0;
};

// The time window of a drag on a time scale from y1 to y: rounded halves to
// even, ordered, first at least 1, last at most nsLong.
SampleWindow timeWindow(double y1, double y, qint64 nsLong);

} // namespace tlx
