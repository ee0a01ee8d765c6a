#pragma once
// What the section drawing reads of the Parameters window: the texts of its
// boxes, the values of its check boxes (0 clear, 1 ticked, 2 greyed) and the
// display-type list's index. The drawing writes back into Text4 and Text5
// (sizes asked for), Text21 (the velocity model in use) and combo1 (the first
// entry when none was chosen); the window takes those back.

#include <QString>

namespace p3 {

struct ParameterBoxes {
    QString Text1;            // plot title
    QString Text2 = QStringLiteral("1"), Text3 = QStringLiteral("24");   // trace range
    QString Text4, Text5;     // plot width and height (mm)
    QString Text6, Text7;     // total time, time-line spacing (ms)
    QString Text9;            // section distance (mm)
    QString Text10;           // label spacing
    QString Text12;           // trace size factor
    QString Text13, Text14;   // end labels
    QString Text15;           // fold maximum
    QString Text17;           // datum
    QString Text18, Text19, Text20, Text23;   // fold, elevation, statics, history distances (mm)
    QString Text21;           // velocity model file
    QString Text22;           // first label
    int combo1 = -1;          // display type, -1 none
    int Egal = 1, prn = 0, Inverse_trace = 0, CDP = 1, fold = 0, velocity = 0, topo = 0,
        Station = 0, Dead = 1, Alti = 0, time = 1, Statik = 0;
};

} // namespace p3
