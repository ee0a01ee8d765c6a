#pragma once
// The digitizer's settings file quillet.ini, section [Digitizalisation]:
//   F1, F2, F3  the three recent pictures, newest first (read with at most 99
//               characters; default "c:\rask\data\aire.bmp")
//   P2 ... P5   the texts of X min, Y min, X max, Y max (at most 49 characters;
//               defaults 0, 0, 100, 100)
//   P6, P7, P8  decimals, line width, line colour (R + 256 G + 65536 B) as
//               whole numbers (defaults 3, 2, 0)
// Keys are read in that order; reading stops at the first of P6 to P8 whose
// text is not a number or whose number, rounded, does not fit its field
// (16 bits, 16 bits, 32 bits): that field and the ones after it keep their
// values. Writing sets the ten keys in the same order and keeps every other
// line of the file.

#include "conversion/hub/GlobalState.h"

#include <QString>
#include <QStringList>

namespace conv {

inline const QString kDigitSettingsFile = QStringLiteral("quillet.ini");
inline const QString kDigitSection = QStringLiteral("Digitizalisation");
inline const QString kDefaultRecentPicture = QStringLiteral("c:\\rask\\data\\aire.bmp");

// What the window shows of the settings: the recent-picture items and the
// four scale boxes.
struct DigitBoxes {
    QStringList recent{kDefaultRecentPicture, kDefaultRecentPicture, kDefaultRecentPicture};
    QString xMin = QStringLiteral("0");     // TextX2
    QString yMin = QStringLiteral("0");     // TextX3
    QString xMax = QStringLiteral("100");   // TextX4
    QString yMax = QStringLiteral("100");   // TextX5
};

// The settings file in the settings folder.
QString digitSettingsPath();

// Reads `path` into `boxes` and the Digit_Decimals, Digit_Line_Width and
// Digit_Line_Color fields of `state`. False when it stopped at a value that
// does not convert (the fields from there on unchanged).
bool Load_Digit_Settings(const QString& path, DigitBoxes& boxes, Global_State& state);

// Writes the ten keys into `path`. False with *error when the file cannot be
// written.
bool Save_Digit_Settings(const QString& path, const DigitBoxes& boxes, const Global_State& state,
                         QString* error = nullptr);

// A picture shown: it goes first and the others move down one place (the
// last one drops out). A path already in the list is not looked for.
void pushRecentPicture(QStringList& recent, const QString& path);

} // namespace conv
