#pragma once
// The sixteen amplitude classes of the colour and grey displays: their
// colours in Visual_RASK.ini ([VISUAL_RASK] Amplitude1..16), the class of a
// deflection, and the three-colour gradient of the colour scale editor.
// Colours are Windows values: red + 256 green + 65536 blue.

#include <QString>

#include <array>

namespace p3 {

using ClassColors = std::array<qint32, 16>;

// The defaults of the section drawing and of the colour editor (they differ
// for classes 13 to 16), and the built-in set that replaces the classes
// whenever class 6 is below 1000.
const ClassColors& drawingDefaultColors();
const ClassColors& editorDefaultColors();
const ClassColors& builtInColors();

// The sixteen keys of Visual_RASK.ini with `defaults` for missing ones; a
// value's leading number rounded (0 when none); a value beyond 32 bits
// leaves that class as it was in `colors`.
void readClassColors(const QString& suiteIniPath, const ClassColors& defaults, ClassColors& colors);
// Writes all sixteen keys, each with one blank before its number.
void writeClassColors(const QString& suiteIniPath, const ClassColors& colors);

// The class colour (keyword "color") or grey level (any other keyword) of
// a deflection, Recherche_couleur: a = 10 x amplitude is compared with the
// eighths of maxAmplitude (single precision). Replaces `colors` by the
// built-in set first when class 6 is below 1000. `amplitude` comes back as
// |10 x amplitude| (or 10 x amplitude when positive).
qint32 Recherche_couleur(double& amplitude, float maxAmplitude, bool colorKeyword, ClassColors& colors);
// The class (1 to 16) that Recherche_couleur picks.
int amplitudeClass(double a, float maxAmplitude);

// The classes of the gradient top (class 1), middle (8 and 9) and bottom
// (16), each component separately, rounded halves to even.
struct Rgb {
    int r = 0, g = 0, b = 0;
};
ClassColors gradientColors(const Rgb& top, const Rgb& middle, const Rgb& bottom);
// A colour from components (above 255 counts 255, below 0 counts 0).
qint32 composeColor(const Rgb& c);
Rgb components(qint32 color);

} // namespace p3
