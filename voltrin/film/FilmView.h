#pragma once
// The geometry of the film area: trace columns, pixel rows and their samples
// and times, pick rows, the trace range and its buttons, the vertical scroll
// and the display modes. rnd = nearest, halves to even; div truncates.

#include "voltrin/film/PickingState.h"

#include <QString>

#include <optional>

namespace voltrin {

enum class DisplayMode { OneOfOne = 1, OneOfTwo = 2, FitInWindow = 5 };

// Centre line of column k (1-based): rnd((k - 0.5) * spacing).
int columnCentre(int k, int spacing);
// Trace under pixel column x.
int traceAtX(const PickingState& st, int x);
// Left edge of the column holding x.
int columnLeft(const PickingState& st, int x);

// Sample index drawn at point i of a column (row i * SampleStep), or -1 when
// it lies past the last sample (nothing is drawn there).
int pointSample(const PickingState& st, int i, bool fit);
// Time in ms of pixel row y, as the read-out shows it.
double rowTime(const PickingState& st, int y);
// The "0.0" text of that time (the pick a click stores).
QString rowTimeText(const PickingState& st, int y);
// The film-area row of a trace's pick mark, nullopt when not drawn (no pick,
// or above FirstSample + 2 rows, or at or below the bottom row).
std::optional<int> pickRow(const PickingState& st, int trace, int height);
// Sample index under row y for the zoom window: rnd(VerticalScale * y + FirstSample).
int rowSampleIndex(const PickingState& st, int y);

// Trace range buttons.
void previousTraces(PickingState& st);   // TracegClick
void nextTraces(PickingState& st);       // TracedClick

// A range typed into "Range": a whole number 1..99; above TraceCount it
// becomes TraceCount, and FirstTrace moves so that the window stays inside
// the film. nullopt when the text is not such a number.
std::optional<int> parseRange(const QString& text);
void setRange(PickingState& st, int range);

// Column width for the width available right of the film area's left edge
// (at least 1).
int spacingFor(int availableWidth, int tracesInView);
// Traces in view after a load (keepRange: a step of a film series).
int tracesInViewAfterLoad(const PickingState& st, int traceCount, bool keepRange);

// FirstSample for a scroll position (at least 0).
int scrollFirstSample(int sampleCount, int height, int position, int range);

// Display modes: VerticalScale, MsPerPixel, SampleStep (and FirstSample for
// "Fit in Window") for a film area `height` rows high.
void applyDisplayMode(PickingState& st, DisplayMode mode, int height);
// MsPerPixel from the film's interval and the vertical scale.
void updateMsPerPixel(PickingState& st);

} // namespace voltrin
