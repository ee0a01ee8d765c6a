#pragma once
// The settings file VOLTRIN.INI: tools and options read at every film load
// and written at quit; an automatic option is also written alone as soon as
// it is toggled.

#include <QString>

#include <optional>

namespace voltrin {

// Values as stored. A missing key reads as its default; a stray value reads
// as "no change" (nullopt) except Gain and Zoom_Size, which are clamped.
struct VoltrinSettings {
    // [Tools]
    int Gain = 10;                 // 1..999
    bool Zoom = false;
    bool Limited_Area = false;
    std::optional<int> Polarity = 0;          // 0..3
    // [Options]
    std::optional<int> Zoom_Window_Size = 1;  // 0 Big, 1 Small
    int Zoom_Size = 2;                        // 2..10
    bool Zoom_Vertical_Axe = true;
    std::optional<int> Display = 2;           // 1, 2 or 5
    std::optional<int> Film_Ratio = 2;        // 1 Each Trace, 2 All Film
    bool Save_FBP_Auto = false;
    bool Save_Film_Auto = false;
    bool Kill_Traces_Auto = false;
};

inline const QString kSettingsFileName = QStringLiteral("VOLTRIN.INI");

// The automatic options of Options > Automatic.
enum class AutoOption { SaveFbp, SaveFilm, KillTraces };
// Its key in [Options].
QString autoOptionKey(AutoOption option);

// Reads the file (missing file or keys: defaults).
VoltrinSettings readSettings(const QString& path);
// Writes every key in the program's order; false with *error when the file
// cannot be written.
bool writeSettings(const QString& path, const VoltrinSettings& s, QString* error = nullptr);
// Writes one automatic option's key and leaves every other line as it is (a
// missing file is created with that key only); false with *error when the
// file cannot be written.
bool writeAutoOption(const QString& path, AutoOption option, bool on, QString* error = nullptr);

} // namespace voltrin
