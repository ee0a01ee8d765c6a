#pragma once
// The one record of shared state of the main program: survey file names,
// sampling of the SU file last read, the displayed trace and sample window,
// mouse modes, pick arrays, units, plot limits and the settings.
// Owned by the main window and handed by reference to the logic that needs it.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tlx {

// An empty-able number: empty reads as 0 in arithmetic (value_or(0)).
using Variant = std::optional<double>;
inline double num(const Variant& v) { return v.value_or(0.0); }

struct VelocityLimit {          // depth limits picked on the travel-time chart
    double depth = 0.0;
    int    series = 0;
    double time = 0.0;          // value-axis reading at the pick, shown only
};

struct Program_State {
    QString Program_Title = QStringLiteral("Tellurix 5.1");
    std::vector<Variant> Grid2_Depths;          // depths loaded from a layer-table CSV
    QString Sorted_SU_File;
    int16_t SU_ns = 0;
    int16_t SU_dt = 0;
    int32_t SU_ntr = 0;
    int64_t SU_Trace_Pos = 0;
    Variant Trace_Width;                        // 400 x traces shown, screen drawn last
    int32_t Last_Trace_Shown = 0;
    int32_t First_Trace_Shown = 0;
    int16_t Processed_Flag = 1;
    int16_t Nyquist_Freq = 0;
    Variant Well_Distance;
    QString Line_Break = QStringLiteral("\n\r");   // LF then CR, as the messages use it
    QString S1_SU_File;
    QString S2_SU_File;
    // First-break times in ms by trace number (index 0 unused); sized by the
    // trace count of the displayed component file.
    std::vector<Variant> FBP_P;
    std::vector<Variant> FBP_S;
    int16_t Grid_Rows = 0;
    QString Editor_File;
    int32_t SU_ns_Long = 0;
    int32_t First_Sample_Shown = 0;
    int32_t Last_Sample_Shown = 0;
    QString Velocity_Unit;                      // " m/s", "  m/s" or " f/s"
    QString Depth_Unit;                         // "  m.", " m. " or "  feet"
    int16_t Spectrum_Mode = 0;
    std::array<Variant, 4> Drag_Points{};       // x1, y1, x2, y2
    QString TLX_File;
    QString Grid2_File;
    std::array<QString, 5> Recent_Files{};      // settings keys files1..files5
    QString Data_Folder;
    int32_t Inverse_Mode = 0;
    Variant Click_X;
    int16_t Zoom_Mode = 0;
    int16_t Zoom_Done = 0;
    int16_t Time_Line_Spacing = 0;              // ms between time lines
    QString Raw_SU_File;                        // field record (project record 1)
    QString Shot_Grid_File;                     // shot-table CSV (project record 4)
    Variant Start_Depth;
    std::vector<VelocityLimit> Velocity_Limits;
    bool Draw_Line_Mode = false;
    Variant Measure_Spacing;
    std::array<Variant, 4> S_Velocity_Line{};   // x1, x2, y1, y2
    std::array<Variant, 4> P_Velocity_Line{};
    int16_t Max_Plot_Velocity = 0;
    Variant Max_Plot_Depth;
    Variant Min_Plot_Depth;
    int16_t Traces_To_Display = 50;
    Variant Cursor_Line_X = 0.0;
    QString P_SU_File;                          // project record 2
    QString S_SU_File;                          // project record 3
    // True while a step that rewrites survey files runs (separation, delay
    // removal); commands that touch the same files refuse to start meanwhile.
    bool Busy = false;
};

// Trace type codes kept in the duse header word.
enum TraceType : int16_t { TypeNone = 0, TypeP = 1, TypeS11 = 2, TypeS12 = 3, TypeS21 = 4, TypeS22 = 5 };

} // namespace tlx
