#pragma once
// The edit tools of the film: killing and inverting whole traces, muting a
// time window of one trace (Mute Y) or the inside or outside of a polygon
// (Mute Poly), and the undo copy the kill and mute windows take when shown.
// Kills and mutes change display samples only (marked in the edit mask, so a
// save writes those samples as raw zeros); an inversion changes display and
// raw samples at once.

#include "voltrin/film/PickingState.h"

#include <QLine>

#include <vector>

namespace voltrin {

// The display samples (and edit marks) of every trace when a tool was shown.
struct UndoCopy {
    std::vector<std::vector<qint16>> display;
    std::vector<std::vector<quint8>> mask;
    bool empty() const { return display.empty(); }
};
UndoCopy takeUndoCopy(const Seg2Film& film);
void restoreUndoCopy(Seg2Film& film, const UndoCopy& copy);

// KILL: every display sample of the selected traces becomes 0; the film is
// marked changed even when nothing is selected.
void killSelected(PickingState& st);

// INVERT of one trace: display samples negated (16-bit two's complement, so
// -32768 stays), the raw block negated per format: codes 1 and 2 each integer
// (the most negative value stays as it is), code 3 the mantissas of the whole
// groups, codes 4 and 5 the sign bit; other codes keep the raw block.
void invertTrace(Seg2Film& film, int trace);
void invertSelected(PickingState& st);

// Zeroes display samples first..last of a trace, clipped to 0..N-1.
void zeroSamples(Seg2Film& film, int trace, int first, int last);

// Mute Y: the trace of the rectangle's column and its sample window
// s1 = trunc(VerticalScale * MuteYTop) + FirstSample, s2 likewise for MuteYBottom.
struct MuteYWindow {
    int trace = 0;
    int s1 = 0;
    int s2 = 0;
};
MuteYWindow muteYWindow(const PickingState& st);
// MUTE: zeroes s1..s2 of the trace, or with keep everything outside s1..s2
// (the two boundary samples included); ranges clipped to the trace.
void applyMuteY(PickingState& st, bool keep);

// Mute Poly CLOSE: closes the outline of PolyPoint[1..PolyPointCount] and
// builds PolyCrossings. False (nothing done) with fewer than 3 corners.
struct PolyMarks {
    std::vector<QLine> ticks;       // corner ticks (blue)
    std::vector<QLine> crossings;   // crossing marks of every trace column (blue)
};
bool closePolygon(PickingState& st, PolyMarks* marks = nullptr);
// The crossing marks of the trace columns 1..TraceCount, as CLOSE and the
// show/hide command draw them.
std::vector<QLine> crossingMarks(const PickingState& st);
// The outline through PolyPoint[1..PolyPointCount].
std::vector<QLine> polygonOutline(const PickingState& st);
// Mute Poly MUTE: inside the polygon, or with keep everything outside it
// (traces right of the view included); `imageHeight` is the film area's height.
// False (nothing done) while a polygon is being drawn or none is shown.
bool applyMutePoly(PickingState& st, bool keep, int imageHeight);

} // namespace voltrin
