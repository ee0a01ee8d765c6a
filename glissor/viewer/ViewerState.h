#pragma once
// The whole working state of the trace display program: the open SU file and
// its header values, the trace and time windows, the display settings, the
// working fields of the drawing procedures and the mouse tools' fields.
// One instance per program run, owned by the viewer window.

#include <QPoint>
#include <QString>

#include <array>
#include <vector>

namespace gls {

// Titles of the program's boxes.
inline const QString kViewerTitle = QStringLiteral("Harrowmere SU_Viewer");   // its own boxes
inline const QString kProgramTitle = QStringLiteral("Visual_RASK Trace Shift"); // boxes without a title

// Display types (Display_Mode).
enum DisplayMode {
    ModeWiggleArea = 0,
    ModeColor = 2,
    ModeAmplitudeColor = 3,
    ModeAmplitudeGrey = 4,
    ModePositiveOnly = 5,
    ModeWiggle = 6,
    ModeAmplitudeColorWiggle = 7,
    ModeBlackWhiteNegative = 8,
    ModeInternal = 10,   // a file whose first trace has trid above 2
};

// Equalisation_Mode.
enum EqualisationMode {
    EqTrueAmplitude = 0,
    EqTrace = 1,
    EqAverage = 2,
    EqFirstQuarter = 3,
};

// A Windows colour value &HBBGGRR.
using WinColor = quint32;
inline WinColor winColor(int r, int g, int b) { return WinColor(r) | (WinColor(g) << 8) | (WinColor(b) << 16); }
inline quint32 winToRgb(WinColor c)  // as a QRgb, opaque
{
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

struct Viewer_State {
    // File and header values
    QString SU_Path;             // the file shown; empty while none is open
    QString Start_Folder;        // folder of the current file, ending in "/"
    qint64 Trace_Count = 0;
    qint64 Traces_Per_Record = 0;
    int Samples_Per_Trace = 0;   // ns of trace 1
    qint64 Trace_Bytes = 0;      // 240 + 4 ns
    int Sample_Interval = 0;     // dt (µs) of the window's first trace
    qint32 Window_FLDR = 0;

    // Trace window and time window
    qint64 Window_First_Trace = 0;
    qint64 Window_Last_Trace = 0;
    int First_Sample = 0;
    int Last_Sample = 0;
    qint64 Trace_Step = 0;
    int Sample_Step = 0;
    int Row_Width = 0;

    // Display settings
    int Display_Mode = ModeWiggleArea;
    int Equalisation_Mode = EqTrueAmplitude;
    double Amplitude_Factor = 0;   // a Number: 0 counts as empty
    int Polarity = 0;
    int Clip_On = 0;
    WinColor Positive_Color = 0;
    WinColor Negative_Color = 0;
    std::array<WinColor, 17> Color_Set{};   // entries 1 .. 16
    double Time_Line_Interval = 0;          // ms; 0 = empty
    double Time_Mark = 0;                   // ms; nothing sets it, 0 = no mark

    // Working fields of the drawing procedures
    float Normalisation = 0;
    float Max_Amplitude = 0;
    float Sample_Value = 0;
    float Sample_Position = 0;
    float Trace_X = 0;
    float X_Left = 0;
    float X_Right = 0;
    double Window_Width = 0;
    double Samples_Per_Pixel = 0;
    double Units_Per_Pixel_X = 0;
    qint64 Trace_Offset = 0;
    std::vector<float> Trace_Samples;
    std::vector<QPoint> Area_Points;
    std::vector<QPoint> Line_Points;
    std::vector<QPoint> Negative_Points;

    // Mouse tools
    int Scale_Drag_Y = 0;
    int Time_Window_Length = 0;
    int Line_Start_X = 0;
    int Line_Start_Y = 0;
    float Geophone_Spacing = 0;

    // Defaults of the viewer window's start-up.
    void setStartDefaults();
};

} // namespace gls
