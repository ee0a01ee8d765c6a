#pragma once
// Key filters of the exchange windows' text boxes: a typed key outside the
// allowed characters beeps and is dropped (Key_Filter, backspace allowed), and
// a pasted or dropped text holding one is refused, so the box only ever holds
// allowed characters.

#include <QString>

class QLineEdit;

namespace conv {

class Hub;

void filterKeys(QLineEdit* box, Hub& hub, const QString& allowed);

// The digits "0123456789" and the two digits "01".
inline const QString kDigits = QStringLiteral("0123456789");
inline const QString kZeroOne = QStringLiteral("01");

} // namespace conv
