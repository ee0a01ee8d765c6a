#pragma once
// One drawn window of traces: the settling of the trace and time windows from
// the viewer's boxes, the amplitude colour and grey displays (modes 3, 4, 7),
// the wiggle, area and colour-lobe displays (modes 0, 2, 5, 6, 8, 10) with
// their pick marks, and the time scale beside the traces.
//
// The displays build the point lists of the state (Area_Points, Line_Points,
// Negative_Points) in pixels and hand every lobe and line to a scanline
// raster that paints the back buffer of the picture directly.
//
//   TraceDisplay d(state);
//   DisplayResult r = d.Display_Traces({text1, text3}, ecranImage, echelleImage);
//   if (r.drawn) { caption = r.caption; text6 = r.Text6; ... }

#include "glissor/viewer/ViewerState.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace suite { class ScanlineRaster; }

namespace gls {

class TraceFile;

struct DisplayBoxes {
    QString Text1;   // first trace
    QString Text3;   // last trace
};

struct DisplayResult {
    bool drawn = false;            // false: no file, or an empty trace window
    QString caption;               // the window caption
    QString Text6;                 // "fldr= 3/ 5"
    std::optional<QString> Text4;  // the factor box, when the factor was reset
    bool scrollVisible = false;
    int scrollMin = 1;
    int scrollMax = 1;
    int scrollStep = 1;            // small and large change
    bool text7Shown = false;       // an amplitude display shows the page box afterwards
    QRectF ecranScale;             // user scale of the trace picture
    QRectF echelleScale;           // user scale of the time scale
};

// Colours of the displays (QRgb).
namespace colours {
constexpr quint32 black = 0xFF000000;
constexpr quint32 white = 0xFFFFFFFF;
constexpr quint32 grey = 0xFF808080;
constexpr quint32 red = 0xFFFF0000;
constexpr quint32 staticRows = 0xFFE0E0E0;
// the caption colour of an active window: the colour of the time lines
constexpr quint32 timeLine = 0xFF99B4D1;
} // namespace colours

// One label of the time scale.
struct TimeLabel {
    int sample = 0;    // tick at this sample
    int ms = 0;        // its time, rounded
    QString text;      // " 100"
};

// The labels for the window first .. last at dt µs: none when dt is 0.
std::vector<TimeLabel> timeScaleLabels(int firstSample, int lastSample, int dt);

// Where a label of the time scale goes in a box `height` rows high that shows
// the samples first .. last: its tick at the sample's row, its text (of
// `textHeight` rows) centred on the tick and whole inside the box.
struct TimeLabelPlace {
    int tickY = 0;
    int textTop = 0;
};
TimeLabelPlace timeLabelPlace(int sample, int firstSample, int lastSample, int height, int textHeight);

// Samples between time lines of the amplitude displays (0: no lines).
int amplitudeTimeLineStep(double intervalMs, int dt, int ns);

// Amplitude class colours. Colour-set classes 1 .. 16 for a sample v under the
// reference maximum m; the grey value of mode 4.
int colourClass(double v, double m);
quint32 greyOfClass(int cls);
// The default colour set of mode 3, entries 1 .. 16 (entry 0 unused).
const std::array<WinColor, 17>& defaultColourSet();
const std::array<WinColor, 17>& colourSet1();
const std::array<WinColor, 17>& colourSet2();

class TraceDisplay {
public:
    explicit TraceDisplay(Viewer_State& state) : st_(state) {}

    DisplayResult Display_Traces(const DisplayBoxes& boxes, QImage& ecran, QImage& echelle);
    void Draw_Amplitude_Rows(QImage& ecran, TraceFile& file);
    void Draw_Wiggle_Traces(QImage& ecran, TraceFile& file);
    void Draw_Time_Scale(QImage& echelle);
    void Draw_Time_Mark(QImage& ecran);

    // Tests: every polygon and polyline handed to the raster, in order.
    struct Shape {
        bool polygon = false;
        std::vector<QPoint> points;
        quint32 pen = 0;     // QRgb
        quint32 brush = 0;   // QRgb (polygons)
    };
    void recordShapes(std::vector<Shape>* into) { shapes_ = into; }

private:
    void polygon(suite::ScanlineRaster& r, const std::vector<QPoint>& pts, quint32 pen, quint32 brush);
    void polyline(suite::ScanlineRaster& r, const std::vector<QPoint>& pts, quint32 pen);
    double referenceMaximum(const std::vector<float>& samples, int mode) const;
    int rowOf(double sample) const;

    Viewer_State& st_;
    std::vector<Shape>* shapes_ = nullptr;
};

} // namespace gls
