#pragma once
// The arithmetic and file work behind the view-option panel of the record
// screens: gain steps, the proposed picture names, the time-line spacing
// answer and the bitmap export of a screen.

#include <QImage>
#include <QString>

#include <optional>

namespace tlx {

// The gain buttons: "+" multiplies the gain by 20, "-" by 5, the product is
// rounded to a whole number (halves to even) that must fit a signed 16-bit
// value, then divided by 10: 1 -> 2 -> 4, 1 -> 0.5 -> 0.2 -> 0.1, 0 stays 0.
// std::nullopt when the product does not fit (the box keeps its text).
inline constexpr double kGainUp = 20.0;
inline constexpr double kGainDown = 5.0;
std::optional<double> steppedGain(double gain, double factor);

// A press on a gain box: the left button gives gain x 1.5, any other x 0.5.
// std::nullopt when the result is not a finite number.
std::optional<double> clickedGain(double gain, bool leftButton);

// True when `name` ends in ".bmp" in any letter case.
bool hasBmpExtension(const QString& name);

// The picture name proposed for the file shown in a name box: the box text
// without its last two characters, then "bmp" ("rec_P.su" -> "rec_P.bmp");
// with `complete`, ".bmp" is appended when the result does not end in ".bmp".
QString proposedBmpName(const QString& fileBox, bool complete);

// The answer to the time-line question: its leading number rounded to whole
// milliseconds (halves to even); an empty answer or Cancel gives 0.
// std::nullopt when the number does not fit a signed 16-bit value.
std::optional<qint16> timeLineSpacingFrom(const std::optional<QString>& answer);

// Writes `image` as a Windows bitmap under `path`. The picture goes into a
// temporary file beside it that replaces `path` only when complete, so a
// failed write leaves an existing file as it was. On failure `error` gets the
// reason.
bool writeBmp(const QImage& image, const QString& path, QString* error = nullptr);

} // namespace tlx
