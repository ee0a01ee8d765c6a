#pragma once
// The main program's settings file "Tellurix.INI" in the settings folder:
// one section "tellurix" with the five recent projects, the data folder, the
// time-line spacing and the two unit labels. Read once at start, written at
// exit and before another program of the suite is started.

#include "tellurix/ProgramState.h"

#include <QString>

namespace tlx {

inline constexpr const char* kSettingsFileName = "Tellurix.INI";
inline constexpr const char* kSettingsSection = "tellurix";

// The path of the settings file in the settings folder.
QString Settings_Path();

// The default of files1: the demo project of the program folder.
QString Default_Recent_Project();

// Reads the nine keys in their order into the state: Recent_Files 1..5,
// Data_Folder, Time_Line_Spacing, Velocity_Unit, Depth_Unit. Missing keys (or
// file) give the defaults; values are read whole.
void Load_Settings(Program_State& s);

// Writes the nine keys in their order from the state, creating the file, the
// section or a key when missing. False when the file cannot be written.
bool Save_Settings(const Program_State& s);

// Writes the key data alone (the field-record load does so when it learns the
// data folder). False when the file cannot be written.
bool Save_Data_Folder(const Program_State& s);

// The value of the key space as a spacing: the leading number of the text,
// rounded half to even; 0 when there is none or it does not fit 16 bits.
int16_t Spacing_From_Text(const QString& text);

// The start-up fallbacks: a spacing of 0 becomes 25, an empty velocity unit
// "  m/s", an empty depth unit " m. ".
void Apply_Settings_Fallbacks(Program_State& s);

} // namespace tlx
