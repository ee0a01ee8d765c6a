#pragma once
// The window's box arithmetic: record paging through the trace boxes, the
// page box, and the amplitude factor kept as the text of a box.

#include <QString>

namespace gls {

// The boxes paging reads and writes: Text2 the increment, Text1 the first
// trace, Text3 the last, Text7 the page number.
struct PageBoxes {
    QString Text1;
    QString Text2;
    QString Text3;
    QString Text7;
};

// Previous and next record: false (and nothing changed) when the increment
// is below 1. Text7 takes the page number and Text7_Change follows, as in the
// window.
bool Move_Left(PageBoxes& b, qint64 traceCount);
bool Move_Right(PageBoxes& b, qint64 traceCount);
// The page number typed into Text7 sets the trace boxes. Nothing happens with
// an increment below 1.
void Text7_Change(PageBoxes& b, qint64 traceCount);

// The factor text of the "plus" and "minus" keys: the first four characters
// of the factor's number text (" .5625" -> " .56").
QString factorBoxText(double factor);
// "plus" doubles the number of the factor box, "minus" takes three quarters
// (0 or less becomes 0.0001); the new box text.
QString factorPlus(const QString& text4);
QString factorMinus(const QString& text4);

// The factor keys on the picture (keypad minus or M: three quarters, keypad
// plus or P: double; 0 or less becomes 0.0001). The factor only, not the box.
double factorAfterKey(double factor, int windowsKeyCode);

} // namespace gls
