#pragma once
// Print_State: what the windows and drawing steps of pressel3 share for the
// program's run: the SU file's values, the settings, the page geometry of the
// last drawing and the amplitude colours. One instance, owned by the preview
// window (frmPrint) and handed by reference to whatever needs it.

#include <QString>

#include <array>
#include <vector>

namespace p3 {

inline const QString kTitle = QStringLiteral("Visual_RASK Printer 3.3");   // titled boxes
inline const QString kProgramTitle = QStringLiteral("Pressel3");           // untitled boxes

struct Print_State {
    QString SU_File;                 // full path of the SU file to print
    qint32 SU_ntr = 0;               // trace count
    qint16 SU_dt = 0;                // sample interval, microseconds
    qint32 SU_ns = 0;                // samples per trace
    QString Language;                // letter of Visual_RASK.ini's Langue
    std::vector<float> Trace_Samples;   // samples of the trace being drawn (index 0 = sample 1)
    QString Display_Type;            // "normal", "wiggle", "area", "color", "grey", "wa"
    QString Graphical_Prog;          // the graphics program the preview window starts
    float Max_Amplitude = 0;         // reference amplitude of the section
    float Max_Deflection = 0;        // Trace_Spacing / 1.6
    double Label_Spacing = 0;
    qint16 First_Drawn_Sample = 0;
    qint16 Line_Width = 0;           // fold, statics and elevation lines
    qint16 Topo_Line_Width = 0;
    double Enlarge = 0;              // trace size factor
    qint32 Plot_Width = 0;           // twips
    qint32 Plot_Height = 0;          // twips
    double Time_Plot = 0;            // ms
    double Time_Line = 0;            // ms
    qint32 First_Printed_Trace = 0;
    qint32 Last_Printed_Trace = 0;
    qint16 Samples_To_Draw = 0;
    double Trace_Spacing = 0;        // twips per trace
    double Elevation_Scale = 0;      // multiplier of the header elevations
    std::array<std::array<qint16, 100>, 20> NMO_Table{};   // [row][column], both from 0
    QString SU_File_Folder;          // folder of SU_File, ending in '/'
    QString Orient_Left;
    QString Orient_Right;
    QString Velocity_File;
    qint32 Topo_Color = 0;
    qint32 Static_Color = 0;
    qint32 Fold_Line_Color = 0;
    qint32 Fold_Fill_Color = 0;
    qint32 First_Label = 0;
    qint16 Fold_Top = 0;
    qint16 Elevation_Top = 0;
    qint16 Statics_Top = 0;
    qint16 Section_Top = 0;
    std::array<qint32, 16> Amplitude_Colors{};   // classes 1 to 16 at 0 to 15
};

} // namespace p3
