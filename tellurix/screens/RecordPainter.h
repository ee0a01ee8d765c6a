#pragma once
// Paints the traces of a record screen (P or S) into an image, trace by trace.
//
// Screen units: trace i owns the x band 400*i .. 400*i + 400 (zero line at
// 400*i + 200); sample j sits at y = j. The image shows the trace window
// firstTrace..lastTrace across its width and the sample window
// firstSample..lastSample down its height. A point at trace-relative offset d
// (x units from the left edge) and sample j lies at the pixel
// (round(d / u), round((j - firstSample) / v)) with u = x units per pixel and
// v = samples per pixel, rounded half to even.
//
// Traces are rasterised row by row straight into the image (no antialiasing).
// The samples of one pixel row collapse into their smallest and largest value
// (scaling and clipping keep the order), so the wiggle line covers, on each
// row, the span between them plus the segment that joins the row to the next
// one; a positive lobe is filled from the zero line to the line on every row
// from where it opens to where it closes (a lobe still open at the last sample
// of the window is not filled). The cost is one min/max pass over the samples
// and a few operations per pixel row.
//
// A NaN or infinite sample is drawn as 0, a gain that is not finite as 0.

#include "common/ScanlineRaster.h"

#include <QColor>
#include <QImage>

#include <cstdint>
#include <utility>
#include <vector>

namespace tlx {

struct RecordView {
    int firstTrace = 0;
    int lastTrace = 0;
    int firstSample = 0;
    int lastSample = 0;
    int dt = 0;                 // microseconds
    int ns = 0;                 // samples per trace of the drawn file
    bool wiggleOnly = false;    // wiggle lines only (black), else variable area
    bool clip = false;          // |a| > 200 units drawn at +-250
    bool equalise = true;       // every trace scaled by its own largest sample
    bool reversePolarity = false;
    double gain = 1.0;
    int timeLineSpacing = 0;    // ms; 0: no time lines
};

// Colours of the record screens.
namespace screen_colors {
inline QColor unpicked() { return QColor(0, 0, 255); }
inline QColor picked() { return QColor(0, 0, 0); }
inline QColor wiggle() { return QColor(0, 0, 0); }
inline QColor pickMark() { return QColor(255, 0, 0); }
// The caption colour of an active window, the colour of the time lines.
inline QColor timeLine() { return QColor(153, 180, 209); }
} // namespace screen_colors

class RecordPainter {
public:
    // `image` must stay alive while the painter is used; it is painted in place.
    RecordPainter(QImage& image, const RecordView& view);

    // False when the window cannot be mapped to the image (empty trace or
    // sample window, image of no size); nothing is drawn then.
    bool valid() const { return valid_; }

    // Fills the image white.
    void clear();
    // The horizontal time lines every timeLineSpacing ms, up to sample ns.
    void drawTimeLines();
    // One trace: `samples` holds the trace's ns samples (sample j at index j-1);
    // `firstBreakWord` is the trace's first-break word (tenths of a ms).
    // Call in trace order: without equalisation the first trace's scale holds
    // for the following ones.
    void drawTrace(int trace, const float* samples, int ns, int firstBreakWord);

    // Pixel of a sample row and of a trace-relative x offset (for tests and marks).
    int pixelRow(double sample) const;
    int pixelColumn(double offsetUnits) const;
    double unitsPerPixel() const { return u_; }
    double samplesPerPixel() const { return v_; }

private:
    struct Point { int x; int y; };
    struct Run { int row; int jBegin; int jEnd; };   // samples jBegin..jEnd on one pixel row
    void buildRuns(int jFrom, int jTo);
    void cover(int r, int x1, int x2)
    {
        if (r < 0 || r >= H_)
            return;
        if (x1 > x2)
            std::swap(x1, x2);
        lo_[r] = x1 < lo_[r] ? x1 : lo_[r];
        hi_[r] = x2 > hi_[r] ? x2 : hi_[r];
    }
    void coverSegment(Point a, Point b);
    void resetLine();
    void hline(int y, int x1, int x2, QRgb c) { raster_.hline(y, x1, x2, c); }

    QImage& image_;
    RecordView view_;
    bool valid_ = false;
    suite::ScanlineRaster raster_;
    int W_ = 0;
    int H_ = 0;
    double u_ = 0.0;
    double v_ = 0.0;
    double invU_ = 0.0;
    double invV_ = 0.0;

    // Without equalisation, the factor of the first drawn trace.
    double factor_ = 0.0;
    bool factorSet_ = false;

    // Pixel rows of the sample window, shared by all traces.
    std::vector<Run> runs_;
    int runsFrom_ = 0, runsTo_ = -1;

    // The current trace with its non-finite samples as 0, when it has any.
    std::vector<float> finite_;

    // Coverage of the current trace's line, and the rows its lobes fill.
    std::vector<int> lo_, hi_;
    std::vector<char> fill_;
    int top_ = 0, bottom_ = -1;
};

} // namespace tlx
